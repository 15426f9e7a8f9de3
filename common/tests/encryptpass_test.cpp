/*
 * Tests encryptpass and EncryptPasswordLength, which scramble a password in place through
 * passwordscrambler. Scrambling n bytes takes n passes over them, and each byte is replaced by the
 * low byte of a running word that carries over from pass to pass. The result is then cut at its
 * first zero byte. Passwords of 256 characters or more are emptied, and their length is -1. Fixed
 * vectors pin the output, and the other tests rebuild it from StartValue and MixingStep.
 */
#include "common/common.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::string Hex(const CString& text)
{
    std::string hex;
    char digits[3];
    for (int i = 0; i < text.GetLength(); ++i)
    {
        // The cast to BYTE keeps characters above 0x7f from being sign-extended into more than two
        // hex digits.
        std::snprintf(digits, sizeof(digits), "%02x", static_cast<BYTE>(text[i]));
        hex += digits;
    }
    return hex;
}

TEST(EncryptPass, FixedVectors)
{
    struct Case
    {
        const char* password;
        const char* scrambled; // hexadecimal
    };
    const Case cases[] = {
        {"a", "a4"},
        {"secret", "a714efc14ef1"},
        {"Admin123", "5e97e9b181e1de3c"},
        {"xxxxxxxxxxxxxxxxxxxx", "d6f101d9bf29a1bbe5b62a5b181b118907afd944"},
    };
    for (const Case& c : cases)
    {
        CString password = c.password;
        encryptpass(password);
        // Compares the scrambled bytes, written in lowercase hex, with the expected vector.
        EXPECT_EQ(Hex(password), c.scrambled) << c.password;
    }
}

TEST(EncryptPass, EmptyPasswordIsUntouched)
{
    CString password;
    encryptpass(password);
    EXPECT_TRUE(password.IsEmpty());
    EXPECT_EQ(EncryptPasswordLength(password), 0);
}

TEST(EncryptPass, OneCharacterIsOneMixingStep)
{
    // For one character the scramble is a single mixing step on a word whose high byte is the low
    // byte of StartValue and whose low byte is the character. When the step's low byte is 0, the
    // zero cut leaves the string empty and the length 0.
    for (int c = 1; c < 256; ++c)
    {
        WORD running = passwordscrambler::MixingStep(
            static_cast<WORD>(((passwordscrambler::StartValue() & 0xff) << 8) | c));
        BYTE expected = static_cast<BYTE>(running & 0xff);
        CString password(static_cast<char>(c), 1);
        int length = EncryptPasswordLength(password);
        if (expected == 0)
        {
            EXPECT_EQ(length, 0) << c;
            EXPECT_TRUE(password.IsEmpty());
        }
        else
        {
            ASSERT_EQ(length, 1) << c;
            EXPECT_EQ(static_cast<BYTE>(password[0]), expected) << c;
        }
    }
}

TEST(EncryptPass, NCharactersAreNPasses)
{
    // n passes of n mixing steps, the running value carried throughout and
    // each pass reading what the previous one wrote.
    const std::string password = "Operator7";
    std::vector<BYTE> bytes(password.begin(), password.end());
    // Rebuilds ScrambleBytes by hand: each step feeds the running word's low byte and the current
    // byte into MixingStep, and writes the new low byte back in place.
    WORD running = passwordscrambler::StartValue();
    int steps = 0;
    for (std::size_t pass = 0; pass < bytes.size(); ++pass)
    {
        for (BYTE& byte : bytes)
        {
            running = passwordscrambler::MixingStep(static_cast<WORD>(((running & 0xff) << 8) | byte));
            byte = static_cast<BYTE>(running & 0xff);
            ++steps;
        }
    }
    // Nine characters take 9 passes of 9 steps, 81 in all.
    EXPECT_EQ(steps, 81);
    std::vector<BYTE> scrambled(password.begin(), password.end());
    // ScrambleBytes does not cut at zero bytes, so its output matches the whole hand-built buffer.
    passwordscrambler::ScrambleBytes(scrambled.data(), static_cast<int>(scrambled.size()));
    EXPECT_EQ(scrambled, bytes);
}

TEST(EncryptPass, ResultEndsAtTheFirstZeroByte)
{
    // With these constants "IF" scrambles to 73 00 and "lW" to 00 7f.
    BYTE raw[2] = {'I', 'F'};
    passwordscrambler::ScrambleBytes(raw, 2);
    ASSERT_EQ(raw[1], 0);
    CString cut = "IF";
    // ScrambleBytes kept the zero in place, while EncryptPasswordLength cuts the string before it
    // and keeps one byte.
    EXPECT_EQ(EncryptPasswordLength(cut), 1);
    EXPECT_EQ(Hex(cut), "73");

    CString empty = "lW";
    EXPECT_EQ(EncryptPasswordLength(empty), 0);
    EXPECT_TRUE(empty.IsEmpty());

    // A zero in the middle also drops the byte after it, so "bmv" keeps only its first scrambled
    // byte.
    CString middle = "bmv";
    EXPECT_EQ(EncryptPasswordLength(middle), 1); // 8f 00 c2
    EXPECT_EQ(Hex(middle), "8f");
}

TEST(EncryptPass, LongPasswords)
{
    CString longest(std::string(255, 'p').c_str());
    // At 255 characters the password is still scrambled, and the length returned is what survives
    // the zero cut, the same as the string's length.
    int length = EncryptPasswordLength(longest);
    EXPECT_GE(length, 0);
    EXPECT_EQ(longest.GetLength(), length);

    CString tooLong(std::string(256, 'p').c_str());
    // From 256 characters on, the length is -1 and the string is emptied, whether
    // EncryptPasswordLength or encryptpass is called.
    EXPECT_EQ(EncryptPasswordLength(tooLong), -1);
    EXPECT_TRUE(tooLong.IsEmpty()); // never left in clear
    CString alsoTooLong(std::string(300, 'p').c_str());
    encryptpass(alsoTooLong);
    EXPECT_TRUE(alsoTooLong.IsEmpty());
}
} // namespace
