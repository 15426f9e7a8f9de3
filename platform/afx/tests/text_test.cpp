/*
 * Checks the ASCII text helpers: hex digit values and digits, case folding of characters and
 * strings, and case-blind equality. Table cases print the failing input, so a broken case names
 * itself. One test switches LC_CTYPE to a UTF-8 locale and back, showing that bytes above 0x7F are
 * never folded.
 */
#include "platform/afx/afxtext.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(AsciiTextTest, HexDigitValues)
{
    struct Case
    {
        char ch;
        int value;
    };
    // Only 0-9, a-f and A-F have values; the neighbours of each range ('/', ':', '@', 'G', '`',
    // 'g') and high bytes give -1.
    const Case cases[] = {{'0', 0},  {'9', 9},   {'a', 10}, {'f', 15},    {'A', 10},   {'F', 15},
                          {'g', -1}, {'G', -1},  {'/', -1}, {':', -1},    {'@', -1},   {'`', -1},
                          {' ', -1}, {'\0', -1}, {'x', -1}, {'\xE9', -1}, {'\xC1', -1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.value, AfxHexDigitValue(c.ch)) << static_cast<int>(static_cast<unsigned char>(c.ch));
}

TEST(AsciiTextTest, HexDigitsOfTheLowFourBits)
{
    EXPECT_EQ('0', AfxHexDigit(0));
    EXPECT_EQ('a', AfxHexDigit(10));
    EXPECT_EQ('F', AfxHexDigit(15, true));
    EXPECT_EQ('3', AfxHexDigit(0x123)); // only the low four bits count
    // Every value 0..15 round-trips through both the lower-case and upper-case digit.
    for (unsigned value = 0; value < 16; ++value)
    {
        EXPECT_EQ(static_cast<int>(value), AfxHexDigitValue(AfxHexDigit(value)));
        EXPECT_EQ(static_cast<int>(value), AfxHexDigitValue(AfxHexDigit(value, true)));
    }
}

TEST(AsciiTextTest, CaseFoldingTouchesOnlyAsciiLetters)
{
    EXPECT_EQ("abcxyz09 [\\]^_`{}@", AfxLowerAscii("ABCxyz09 [\\]^_`{}@"));
    // Windows-1252 letters keep their case whatever the locale says.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    EXPECT_EQ("\xC9\xE9\xD6", AfxLowerAscii("\xC9\xE9\xD6"));
    std::setlocale(LC_CTYPE, "C");
    EXPECT_EQ('A', AfxToUpperAscii('a'));
    EXPECT_EQ('{', AfxToUpperAscii('{'));
    EXPECT_EQ('@', AfxToLowerAscii('@'));
    // A string_view with an embedded NUL is folded over its full length of 3.
    EXPECT_EQ(std::string("a\0b", 3), AfxLowerAscii(std::string_view("A\0B", 3)));
}

TEST(AsciiTextTest, CaseBlindEquality)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"", "", true},    {"Boot", "BOOT", true},  {"boot", "boot ", false},       {"[", "{", false},
        {"@", "`", false}, {"\xC9", "\xE9", false}, {"Section1", "section1", true}, {"abc", "abd", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.equal, AfxEqualNoCase(c.a, c.b)) << c.a << " / " << c.b;
}
