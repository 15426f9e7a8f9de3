/*
 * Tests the hex-number family: CHexNumber with a maximum of 16 digits, and CHex4Number,
 * CHex8Number and CHex12Number with 4, 8 and 12. Each object keeps digit text, a validity byte and
 * its maximum. Setters keep the old text when new text is too long, has blanks between digits or
 * has no hex digits. The numeric forms read the digits into words, double words or byte arrays.
 * The same file tests CCorvaneAddress, which packs an area and a node into one word, checks them
 * against bounds held in the object, and archives behind a class version stamp.
 */
#include "common/common.h"
#include "testing/archivebytes.h"

#include <gtest/gtest.h>

namespace
{
TEST(HexNumber, SetHexNumber)
{
    struct Case
    {
        const char* before;
        const char* text;
        const char* stored;
        BYTE valid;
    };
    // Rejected text leaves both the stored digits and the validity byte as they were. Only the
    // empty text clears them, and it also marks the number invalid. Accepted text is stored
    // exactly as given, blanks included.
    const Case cases[] = {
        {"", " 1A ", " 1A ", 1},  // stored with its blanks
        {"ab", "12345", "ab", 1}, // five digits: ignored
        {"ab", "", "", 0},        // the empty text clears
        {"ab", "1 2", "ab", 1},   // a blank between digits: ignored
        {"ab", "xyz", "ab", 1},   {"ab", "FFFF", "FFFF", 1},
    };
    for (const Case& c : cases)
    {
        CHex4Number number(CString(c.before));
        number.SetHexNumber(c.text);
        EXPECT_STREQ(number.GetHexNumber(), c.stored) << c.text;
        EXPECT_EQ(number.GetHexNumberStatus(), c.valid) << c.text;
    }
}

TEST(HexNumber, Defaults)
{
    EXPECT_EQ(CHexNumber().GetHexNumberMaxLength(), 16);
    EXPECT_EQ(CHex4Number().GetHexNumberMaxLength(), 4);
    EXPECT_EQ(CHex8Number().GetHexNumberMaxLength(), 8);
    EXPECT_EQ(CHex12Number().GetHexNumberMaxLength(), 12);
    // The base and 4-digit forms start invalid, while the 12-digit form starts valid.
    EXPECT_EQ(CHexNumber().GetHexNumberStatus(), 0);
    EXPECT_EQ(CHex4Number().GetHexNumberStatus(), 0);
    CHex12Number wide;
    EXPECT_EQ(wide.GetHexNumberStatus(), 1); // valid with no digits
    EXPECT_TRUE(wide.GetHexNumber().IsEmpty());
    // ValidateHexNumber judges the text again, so the empty 12-digit number fails it even though
    // its validity byte is 1.
    EXPECT_EQ(wide.ValidateHexNumber(), 0);
}

TEST(HexNumber, IsEqualComparesNumbers)
{
    struct Case
    {
        const char* first;
        const char* second;
        BOOL equal;
    };
    // Equality compares values, so leading zeros, blanks and letter case do not count and the
    // empty text equals 0. "0001" and "1000" are the values 1 and 0x1000, so they differ.
    const Case cases[] = {
        {"001a", "1A", TRUE}, {"0", "", TRUE},        {"10", "1", FALSE}, {"11", "1", FALSE},
        {" 0f", "F ", TRUE},  {"abcd", "ABCD", TRUE}, {"", "", TRUE},     {"0001", "1000", FALSE},
    };
    for (const Case& c : cases)
    {
        CHexNumber first(CString(c.first));
        CHexNumber second(CString(c.second));
        EXPECT_EQ(first.HexNumberIsEqual(first, second), c.equal) << c.first << " " << c.second;
        EXPECT_EQ(first == second, c.equal);
        EXPECT_EQ(first != second, !c.equal);
    }
}

TEST(HexNumber, TextComparisonsAreNegationsOfEachOther)
{
    // The text is read as a number of the same maximum: a text of more
    // digits than CHex4Number allows counts as no digits.
    struct Case
    {
        const char* digits;
        const char* text;
        BOOL equal;
    };
    // "000001a" has seven digits and "xyz" has no hex digits, so both compare as zero: equal to
    // the empty number and to "0", unequal to "1a".
    const Case cases[] = {
        {"1a", "001A", TRUE},  {"1a", "1b", FALSE},  {"1a", "000001a", FALSE},
        {"", "000001a", TRUE}, {"1a", "xyz", FALSE}, {"0", "xyz", TRUE},
    };
    for (const Case& c : cases)
    {
        CHex4Number number(CString(c.digits));
        EXPECT_EQ(number == CString(c.text), c.equal) << c.digits << " " << c.text;
        EXPECT_EQ(number != CString(c.text), !c.equal) << c.digits << " " << c.text;
    }
}

TEST(HexNumber, ValueComparisons)
{
    CHex4Number small(CString("abcd"));
    EXPECT_TRUE(small == WORD(0xabcd));
    EXPECT_FALSE(small != WORD(0xabcd));
    EXPECT_TRUE(small != WORD(0xabce));
    CHexNumber& base = small;
    EXPECT_TRUE(base == DWORD(0x1abcd)); // only the low 16 bits of a 4-digit number count
    CHex8Number wide(CString("0001234"));
    // The 8-digit form compares all 32 bits, so "0001234" is 0x1234 and differs from 0x12345.
    EXPECT_TRUE(wide == DWORD(0x1234));
    EXPECT_TRUE(wide != DWORD(0x12345));
}

TEST(HexNumber, ValueForms)
{
    // 43981 is 0xabcd. Building from a value writes lowercase digits, padded to the maximum, and
    // marks the number valid.
    CHex4Number fromValue(WORD(43981));
    EXPECT_STREQ(fromValue.GetHexNumber(), "abcd");
    EXPECT_EQ(fromValue.GetHexNumberStatus(), 1);
    EXPECT_EQ(CHex4Number(CString("AbCd")).HexNumberToInt(), 43981);
    EXPECT_EQ(CHex4Number(CString("1")).HexNumberToInt(), 1);
    EXPECT_EQ(CHex4Number(CString(" 1 ")).HexNumberToInt(), 1);

    CHex8Number eight(DWORD(0x1234));
    // 0x1234 is padded to eight digits.
    EXPECT_STREQ(eight.GetHexNumber(), "00001234");
    EXPECT_EQ(CHex8Number(CString("DEADBEEF")).HexNumberToInt(), 0xDEADBEEFu);

    CHex12Number twelve(CString("0A1B2C3D4E5F"));
    BYTE bytes[6] = {};
    // The twelve digits split into six bytes in text order, two digits per byte.
    twelve.GetHexNumberIntArray(bytes);
    const BYTE expected[6] = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bytes[i], expected[i]);
    // HexNumberToIntUp returns the first eight digits. HexNumberToIntLow puts the last four digits
    // in the upper half of the 32-bit result. HexNumberToInt(0) and HexNumberToInt(1) select those
    // same two parts.
    EXPECT_EQ(twelve.HexNumberToIntUp(), 0x0A1B2C3Du);
    EXPECT_EQ(twelve.HexNumberToIntLow(), 0x4E5F0000u);
    EXPECT_EQ(twelve.HexNumberToInt(1), 0x4E5F0000u);
    EXPECT_EQ(twelve.HexNumberToInt(0), 0x0A1B2C3Du);

    CHexNumber sixteen(CString("1"));
    BYTE longBytes[8];
    // A 16-digit number fills 8 bytes with its digits aligned to the right, so "1" lands in the
    // last byte and the first byte is 0.
    sixteen.GetHexNumberIntArray(longBytes);
    EXPECT_EQ(longBytes[0], 0);
    EXPECT_EQ(longBytes[7], 1);

    CString padded = " 1a ";
    // Trims the blanks and pads with leading zeros to the width given: " 1a " becomes "001a".
    CHexNumber::MakePaddedHexNumber(padded, 4);
    EXPECT_STREQ(padded, "001a");
}

TEST(HexNumber, Assignments)
{
    CHex12Number twelve(CString("abc"));
    twelve = DWORD(0); // a 32-bit value is not assigned to 12 digits
    EXPECT_STREQ(twelve.GetHexNumber(), "abc");
    CHex12Number blank(CString("12 34"));
    // Construction has no earlier digits to fall back on, so text with a blank between digits
    // leaves the text empty.
    EXPECT_TRUE(blank.GetHexNumber().IsEmpty());
    // A blank between the digits leaves a number that has digits unchanged.
    CHex12Number kept(CString("0A1B2C3D4E5F"));
    kept.SetHexNumber("12 34");
    EXPECT_STREQ(kept.GetHexNumber(), "0A1B2C3D4E5F");
    EXPECT_EQ(kept.GetHexNumberStatus(), 1);
    kept = CString("12 34");
    EXPECT_STREQ(kept.GetHexNumber(), "0A1B2C3D4E5F");

    CHexNumber sixteen(CString("5"));
    // The 16-digit form ignores a DWORD assignment as well and keeps "5".
    sixteen = DWORD(7);
    EXPECT_STREQ(sixteen.GetHexNumber(), "5");

    CHex4Number four(CString("1"));
    // A WORD is written as four lowercase digits: 0x12 becomes "0012".
    four = WORD(0x12);
    EXPECT_STREQ(four.GetHexNumber(), "0012");
    four = CHexNumber(CString("123456")); // more digits allowed: unchanged
    EXPECT_STREQ(four.GetHexNumber(), "0012");
    four = CString(" 1a  "); // longer than 4 before trimming: unchanged
    EXPECT_STREQ(four.GetHexNumber(), "0012");
    four = CString("");
    EXPECT_STREQ(four.GetHexNumber(), "0012");
    // " 1a " is four characters with its blanks, so it fits and is stored as given.
    four = CString(" 1a ");
    EXPECT_STREQ(four.GetHexNumber(), " 1a ");

    CHex8Number eight;
    eight = four; // fewer digits allowed: taken with its validity
    EXPECT_STREQ(eight.GetHexNumber(), " 1a ");
    EXPECT_EQ(eight.GetHexNumberStatus(), 1);
    eight = DWORD(0xFF);
    // DWORD 0xFF is padded to eight digits.
    EXPECT_STREQ(eight.GetHexNumber(), "000000ff");

    // The copy keeps the maximum of 4 and the blanks in the text.
    CHex4Number copy(four);
    EXPECT_EQ(copy.GetHexNumberMaxLength(), 4);
    EXPECT_STREQ(copy.GetHexNumber(), " 1a ");
}

TEST(HexNumber, DebugOutput)
{
    CString out;
    CHex4Number(CString("1a")).CHexNumberDebugOutput(out, "N");
    // The output is a heading line, then the digits, then the validity. A valid number shows TRUE;
    // an invalid one shows FALSE followed by a period. Each block ends with a blank line.
    EXPECT_STREQ(out, "N\r\nHex Number : 1a\r\nHex Number Status Field : TRUE\r\n\r\n");
    out.Empty();
    CHex4Number().CHexNumberDebugOutput(out, "N");
    EXPECT_STREQ(out, "N\r\nHex Number : \r\nHex Number Status Field : FALSE.\r\n\r\n");
}

TEST(HexNumber, ArchiveForm)
{
    CHex4Number number(CString("abcd"));
    // The archive form is the digit text as an archived string, then the validity byte, then the
    // maximum as a word, low byte first: 01 04 00 for a valid 4-digit number.
    std::vector<BYTE> expected = Bytes({ArchiveString("abcd"), {0x01, 0x04, 0x00}});
    EXPECT_EQ(StoreToBytes([&](CArchive& ar) { number.Serialize(ar); }), expected);

    // Digits, validity and maximum for every form.
    CHexNumber sixteen(CString("1f"));
    EXPECT_EQ(StoreToBytes([&](CArchive& ar) { sixteen.Serialize(ar); }),
              Bytes({ArchiveString("1f"), {0x01, 0x10, 0x00}}));
    CHex8Number eight(DWORD(0x1234));
    EXPECT_EQ(StoreToBytes([&](CArchive& ar) { eight.Serialize(ar); }),
              Bytes({ArchiveString("00001234"), {0x01, 0x08, 0x00}}));
    CHex12Number twelve;
    // The empty text of the 12-digit form archives as a single 00 length byte, followed by
    // validity 1 and maximum 0x0C.
    EXPECT_EQ(StoreToBytes([&](CArchive& ar) { twelve.Serialize(ar); }), Bytes({{0x00, 0x01, 0x0C, 0x00}}));

    CHex4Number loaded;
    LoadFromBytes(Bytes({ArchiveString("12"), {0x01, 0x04, 0x00}}),
                  [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_STREQ(loaded.GetHexNumber(), "12");
    EXPECT_EQ(loaded.GetHexNumberStatus(), 1);

    // A maximum that is not the number's would break its byte forms.
    CString message;
    EXPECT_TRUE(ThrowsException<CAppException>(
        []
        {
            CHex4Number wrong;
            // The stored maximum 0x10 (16) is not CHex4Number's 4, so the load throws.
            LoadFromBytes(Bytes({ArchiveString("12"), {0x01, 0x10, 0x00}}),
                          [&](CArchive& ar) { wrong.Serialize(ar); });
        },
        &message));
    EXPECT_STREQ(message, "CHexNumber Invalid maximum digit count");

    // Digits that outgrow the maximum keep the byte forms in bounds.
    CHex4Number damaged;
    LoadFromBytes(Bytes({ArchiveString("123456"), {0x01, 0x04, 0x00}}),
                  [&](CArchive& ar) { damaged.Serialize(ar); });
    // Of the six digits loaded, only the last four reach the 16-bit value: 0x3456.
    EXPECT_EQ(damaged.HexNumberToInt(), 0x3456);
}

TEST(CorvaneAddress, TextForms)
{
    struct Case
    {
        const char* text;
        WORD value;
        const char* shown;
    };
    // Every case starts from 77 with bounds 63 and 1023, and the value is area × 1024 + node:
    // "1.5" gives 1029, "63.1023" gives 65535. A node above 1023 carries into the area: "1.2000"
    // gives 3024, shown as "2.976". A second dot, a letter or a minus sign leaves 77. A missing
    // part counts as 0: "7" gives 7168 and ".5" gives 5. "64.1" gives 65537, which the word holds
    // as 1.
    const Case cases[] = {
        {"1.5", 1029, "1.5"},      {"63.1023", 65535, "63.1023"},
        {"1.2000", 3024, "2.976"}, {"1.2.3", 77, "0.77"},
        {"1a.2", 77, "0.77"},      {"7", 7168, "7.0"},
        {".5", 5, "0.5"},          {"", 0, "0.0"},
        {"64.1", 1, "0.1"},        {"1.-2", 77, "0.77"},
    };
    for (const Case& c : cases)
    {
        CCorvaneAddress address(WORD(77), 63, 1023);
        address.SetCorvaneAddressTxt(c.text);
        EXPECT_EQ(address.GetCorvaneAddressVal(), c.value) << c.text;
        EXPECT_EQ(address.GetCorvaneAddressTxt(), CString(c.shown)) << c.text;
    }
}

TEST(CorvaneAddress, Validity)
{
    struct Case
    {
        const char* text;
        BYTE valid;
    };
    // Area and node must both be non-zero and within 63 and 1023, so ".5", with area 0, is
    // invalid.
    const Case cases[] = {{"1.1", 1}, {"0.1", 0}, {"1.0", 0}, {"64.1", 0}, {".5", 0}, {"63.1023", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(CCorvaneAddress::ValidateCorvaneAddress(CString(c.text)), c.valid) << c.text;

    // The four-argument form checks area and node against the bounds given: area 5 is above 4, and
    // node 101 is above 100.
    EXPECT_EQ(CCorvaneAddress::ValidateCorvaneAddress(2, 10, 4, 100), 1);
    EXPECT_EQ(CCorvaneAddress::ValidateCorvaneAddress(5, 10, 4, 100), 0);
    EXPECT_EQ(CCorvaneAddress::ValidateCorvaneAddress(2, 101, 4, 100), 0);
    // Bounds are kept only when both are non-zero; bounds 0 are never valid.
    CCorvaneAddress unbounded(2, 10, 4, 0);
    EXPECT_EQ(unbounded.IsValid(), 0);
    EXPECT_EQ(unbounded.ValidateCorvaneAddress(), 0);
}

TEST(CorvaneAddress, PartsAndDefaults)
{
    CCorvaneAddress address;
    EXPECT_EQ(address.GetCorvaneAddressVal(), 0);
    EXPECT_EQ(address.IsValid(), 0);
    address.SetCorvaneArea(70);   // 70 & 63 = 6
    address.SetCorvaneNode(1030); // 1030 & 1023 = 6
    EXPECT_EQ(address.GetCorvaneArea(), 6);
    EXPECT_EQ(address.GetCorvaneNode(), 6);
    // 1 × 1024 + 5 gives 1029.
    EXPECT_EQ(CCorvaneAddress(1, 5, 63, 1023).GetCorvaneAddressVal(), 1029);
    address.InitDefaults();
    EXPECT_EQ(address.GetCorvaneAddressVal(), 0);
    address = CString("2.3");
    // 2 × 1024 + 3 gives 2051.
    EXPECT_EQ(address.GetCorvaneAddressVal(), 2051);
    address = WORD(9);
    EXPECT_EQ(address.GetCorvaneAddressVal(), 9);
}

TEST(CorvaneAddress, Equality)
{
    CCorvaneAddress bounded(1, 5, 63, 1023);
    CCorvaneAddress unbounded(1, 5, 0, 0);
    // An address built with zero bounds equals the bounded one of the same value, while bounds 10
    // and 100 make an equal value compare unequal.
    EXPECT_TRUE(bounded == unbounded);
    EXPECT_TRUE(bounded == CString("1.5"));
    EXPECT_TRUE(bounded == WORD(1029));
    EXPECT_TRUE(bounded != WORD(1030));
    CCorvaneAddress otherBounds(1, 5, 10, 100);
    EXPECT_FALSE(bounded == otherBounds);
    EXPECT_TRUE(bounded != otherBounds);
    CCorvaneAddress copy(otherBounds);
    EXPECT_TRUE(copy == otherBounds);
    copy = bounded;
    EXPECT_TRUE(copy == bounded);
}

TEST(CorvaneAddress, ArchiveForm)
{
    CCorvaneAddress address(1, 5, 63, 1023);
    // The archive form is the class version stamp (version 1, marker 0xAAA2), then the value, the
    // node bound and the area bound, each a word written low byte first: 05 04 is 1029, FF 03 is
    // 1023 and 3F 00 is 63.
    std::vector<BYTE> expected = {0x01, 0x00, 0xA2, 0xAA, 0x05, 0x04, 0xFF, 0x03, 0x3F, 0x00};
    EXPECT_EQ(StoreToBytes([&](CArchive& ar) { address.Serialize(ar); }), expected);

    CCorvaneAddress loaded;
    LoadFromBytes({0x01, 0x00, 0xA2, 0xAA, 0x0A, 0x08, 0x64, 0x00, 0x04, 0x00},
                  [&](CArchive& ar) { loaded.Serialize(ar); });
    // 0x080A is area 2 and node 10; the bounds read are node 100 and area 4.
    EXPECT_EQ(loaded.GetCorvaneAddressVal(), 0x080A);
    EXPECT_EQ(loaded.IsValid(), 1); // area 2 of 4, node 10 of 100

    CString message;
    EXPECT_TRUE(ThrowsException<CAppException>(
        []
        {
            CCorvaneAddress other;
            // Version 2 in the stamp is refused by CCorvaneAddress itself, with its own message.
            LoadFromBytes({0x02, 0x00, 0xA2, 0xAA, 0x0A, 0x08, 0x64, 0x00, 0x04, 0x00},
                          [&](CArchive& ar) { other.Serialize(ar); });
        },
        &message));
    EXPECT_STREQ(message, "CCorvaneAddress Invalid Class Version");
}
} // namespace
