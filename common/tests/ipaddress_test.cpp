/*
 * Tests CIPAddress, CIPAddressMask and CMACAddress. CIPAddress keeps dotted text and a validity
 * byte: text that parses as four numbers is rewritten in plain decimal, and other text is stored
 * as typed and marked invalid. CIPAddressMask pairs two such addresses and judges the mask against
 * the address's class and the layout of its bits. CMACAddress strips dashes and colons and checks
 * for at most twelve hex digits. Each class archives its text followed by validity bytes, and
 * loading takes the stored values without checking them.
 */
#include "common/common.h"
#include "testing/archivebytes.h"

#include <gtest/gtest.h>

namespace
{
// One text case: the text given, the text stored after any rewrite, and the expected validity
// byte.
struct TextCase
{
    const char* typed;
    const char* stored;
    BYTE valid;
};

TEST(IPAddress, TextIsRewrittenAndValidated)
{
    const TextCase cases[] = {
        {"010.001.002.003", "10.1.2.3", 1},
        {"1.2.3.4.5", "1.2.3.4", 1},
        {"1.2.3", "1.2.3", 0},
        {"1.2.3.256", "1.2.3.256", 0},
        {"-1.2.3.4", "-1.2.3.4", 0},
        {"", "", 0},
        {"192.168.1.1", "192.168.1.1", 1},
        {"255.255.255.255", "255.255.255.255", 1},
        {" 1. 2.\t3.4", "1.2.3.4", 1},   // blanks before a number are skipped
        {"1 .2.3.4", "1 .2.3.4", 0},     // but a dot must follow at once
        {"+1.2.3.4", "1.2.3.4", 1},      // a sign belongs to the number
        {"1.2.3.4 extra", "1.2.3.4", 1}, // text after the fourth number is dropped
        {"1..2.3", "1..2.3", 0},
        {"a.b.c.d", "a.b.c.d", 0},
        {"4294967297.0.0.1", "2147483647.0.0.1", 0}, // too large for any octet
    };
    for (const TextCase& c : cases)
    {
        CIPAddress address(CString(c.typed));
        EXPECT_STREQ(address.GetIPAddress(), c.stored) << c.typed;
        EXPECT_EQ(address.GetIPAddressStatus(), c.valid) << c.typed;
        // The static check gives the same validity as the constructor in every case.
        EXPECT_EQ(CIPAddress::ValidateIPAddress(CString(c.typed)), c.valid) << c.typed;
    }
}

TEST(IPAddress, Defaults)
{
    CIPAddress address;
    EXPECT_STREQ(address.GetIPAddress(), "0.0.0.0");
    EXPECT_EQ(address.GetIPAddressStatus(), 0);
    EXPECT_EQ(address.ValidateIPAddress(), 0); // the text is fine, the validity byte is not
}

TEST(IPAddress, NumericForms)
{
    CIPAddress address;
    // The first octet comes from the top byte: 0xC0A80101 gives 192.168.1.1. Setting from a number
    // marks the address valid.
    address.SetIPAddressInt(0xC0A80101);
    EXPECT_STREQ(address.GetIPAddress(), "192.168.1.1");
    EXPECT_EQ(address.GetIPAddressStatus(), 1);
    EXPECT_EQ(address.GetIPAddressInt(), 0xC0A80101u);

    BYTE bytes[4] = {};
    EXPECT_EQ(address.GetIPAddressBytes(bytes), 1);
    EXPECT_EQ(bytes[0], 192);
    EXPECT_EQ(bytes[1], 168);
    EXPECT_EQ(bytes[2], 1);
    EXPECT_EQ(bytes[3], 1);
    EXPECT_EQ(address.GetIPAddressByteIndexed(0), 192);
    EXPECT_EQ(address.GetIPAddressByteIndexed(3), 1);
    // Indexes outside 0 to 3 return 0.
    EXPECT_EQ(address.GetIPAddressByteIndexed(4), 0);
    EXPECT_EQ(address.GetIPAddressByteIndexed(-1), 0);

    const BYTE other[4] = {10, 0, 255, 7};
    address.SetIPAddressBytes(other);
    EXPECT_STREQ(address.GetIPAddress(), "10.0.255.7");
    EXPECT_EQ(CIPAddress(DWORD(0x0A000001)).GetIPAddress(), CString("10.0.0.1"));

    // Numbers the text does not hold count as 0.
    EXPECT_EQ(CIPAddress(CString("1.2")).GetIPAddressInt(), 0x01020000u);
}

TEST(IPAddress, Equality)
{
    CIPAddress first;
    CIPAddress second;
    // Equality needs both addresses valid, so two default addresses are unequal, and clearing b's
    // validity below breaks an otherwise equal pair.
    EXPECT_FALSE(first == second); // two invalid addresses
    EXPECT_TRUE(first != second);

    CIPAddress a(CString("10.0.0.1"));
    CIPAddress b(CString("010.000.000.001"));
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a == CString("10.0.0.1"));
    EXPECT_TRUE(a == DWORD(0x0A000001));
    EXPECT_TRUE(a != DWORD(0x0A000002));
    EXPECT_FALSE(a != CString("10.0.0.1.")); // still 10.0.0.1, valid: equal
    EXPECT_FALSE(a == CString("10.0.0"));

    b.SetIPAddressStatus(0);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
}

TEST(IPAddress, CopyKeepsValidityByte)
{
    CIPAddress address(CString("10.0.0.1"));
    address.SetIPAddressStatus(0);
    // Copying and assigning take the validity byte as it is, even when the text would pass the
    // check.
    CIPAddress copy(address);
    EXPECT_STREQ(copy.GetIPAddress(), "10.0.0.1");
    EXPECT_EQ(copy.GetIPAddressStatus(), 0);
    CIPAddress assigned;
    assigned = copy;
    EXPECT_EQ(assigned.GetIPAddressStatus(), 0);
    assigned = CString("1.2.3.4");
    EXPECT_EQ(assigned.GetIPAddressStatus(), 1);
    assigned = DWORD(0);
    EXPECT_STREQ(assigned.GetIPAddress(), "0.0.0.0");
    EXPECT_EQ(assigned.GetIPAddressStatus(), 1);
}

TEST(IPAddress, DebugOutputAppends)
{
    CString out = "before:";
    // The debug text is appended after what the string already holds.
    CIPAddress(CString("1.2.3.4")).CIPAddressDebugOutput(out, "Heading");
    EXPECT_STREQ(out,
                 "before:Heading\r\nIP Address Field : 1.2.3.4\r\nIP Address Status Field : TRUE\r\n\r\n");
    out.Empty();
    CIPAddress().CIPAddressDebugOutput(out, "H");
    EXPECT_STREQ(out, "H\r\nIP Address Field : 0.0.0.0\r\nIP Address Status Field : FALSE.\r\n\r\n");
}

TEST(IPAddress, ArchiveForm)
{
    CIPAddress address(CString("10.1.2.3"));
    // The archive form is the text as an archived string followed by the validity byte.
    std::vector<BYTE> expected = Bytes({ArchiveString("10.1.2.3"), {0x01}});
    EXPECT_EQ(StoreToBytes([&](CArchive& ar) { address.Serialize(ar); }), expected);

    // Loading takes text and validity as stored, without checking.
    CIPAddress loaded;
    LoadFromBytes(Bytes({ArchiveString("300.1.1.1"), {0x01}}), [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_STREQ(loaded.GetIPAddress(), "300.1.1.1");
    EXPECT_EQ(loaded.GetIPAddressStatus(), 1);

    EXPECT_TRUE(ThrowsException<CArchiveException>(
        []
        {
            CIPAddress truncated;
            // Without the validity byte the load runs past the end and throws CArchiveException.
            LoadFromBytes(ArchiveString("10.1.2.3"), [&](CArchive& ar) { truncated.Serialize(ar); });
        }));
}

// One mask case: the address, the mask and the expected validity of the pair.
struct MaskCase
{
    const char* address;
    const char* mask;
    BYTE valid;
};

TEST(IPAddressMask, MaskRule)
{
    const MaskCase cases[] = {
        {"10.0.0.1", "255.0.0.0", 1},       {"10.0.0.1", "255.255.0.0", 1},
        {"10.0.0.1", "255.255.255.252", 1}, {"10.0.0.1", "255.192.0.0", 1},
        {"130.1.0.1", "255.0.0.0", 0},                                       // class B needs 255.255
        {"130.1.0.1", "255.255.128.0", 1},  {"200.1.1.1", "255.255.0.0", 0}, // class C needs 255.255.255
        {"200.1.1.1", "255.255.255.0", 1},  {"224.0.0.5", "255.0.0.0", 1},
        {"10.0.0.1", "255.0.255.0", 0},                                   // not contiguous
        {"10.0.0.1", "255.129.0.0", 0},     {"10.0.0.1", "254.0.0.0", 0}, // first octet must be 255
        {"10.0.0.1", "255.255.255.254", 0}, {"10.0.0.1", "255.255.255.255", 0},
        {"0.0.0.5", "255.255.255.255", 1}, // host address
        {"0.0.0.5", "255.255.255.0", 0},    {"0.0.0.0", "255.255.255.255", 1},
        {"1.2.3", "255.0.0.0", 0},  // invalid address
        {"10.0.0.1", "255.0.0", 0}, // invalid mask
    };
    for (const MaskCase& c : cases)
    {
        CIPAddressMask pair{CString(c.address), CString(c.mask)};
        EXPECT_EQ(pair.GetAddressMaskStatus(), c.valid) << c.address << " " << c.mask;
    }
    EXPECT_EQ(CIPAddressMask::CheckContiguousBits("255.255.0.0", "130.1.0.1"), 1);
    EXPECT_EQ(CIPAddressMask::CheckContiguousBits("255.0.0.0", "130.1.0.1"), 0);
}

TEST(IPAddressMask, Defaults)
{
    CIPAddressMask pair;
    EXPECT_STREQ(pair.GetIPAddress().GetIPAddress(), "0.0.0.0");
    EXPECT_EQ(pair.GetIPAddress().GetIPAddressStatus(), 1);
    EXPECT_EQ(pair.GetIPMask().GetIPAddressStatus(), 1);
    EXPECT_EQ(pair.GetAddressMaskStatus(), 0);
}

TEST(IPAddressMask, FromValuesTakesTheirValidity)
{
    CIPAddress address(CString("10.0.0.1"));
    CIPAddress mask(CString("255.0.0.0"));
    // Built from two addresses, the pair takes its validity from their validity bytes, so clearing
    // the mask's byte gives 0.
    EXPECT_EQ(CIPAddressMask(address, mask).GetAddressMaskStatus(), 1);
    mask.SetIPAddressStatus(0);
    EXPECT_EQ(CIPAddressMask(address, mask).GetAddressMaskStatus(), 0);

    // Assignment recomputes the pair's validity from the source's members.
    CIPAddressMask source(CString("10.0.0.1"), CString("255.0.0.0"));
    source.SetIPMask(CString("255.0.255.0")); // the pair's validity is not recomputed here
    EXPECT_EQ(source.GetAddressMaskStatus(), 1);
    CIPAddressMask target;
    target = source;
    EXPECT_EQ(target.GetAddressMaskStatus(), 0);
    // Copy construction recomputes the same way, so the mask whose bits are no longer contiguous
    // gives 0.
    EXPECT_EQ(CIPAddressMask(source).GetAddressMaskStatus(), 0);
}

TEST(IPAddressMask, EqualityLooksAtNumbersOnly)
{
    CIPAddressMask a(CString("10.0.0.1"), CString("255.0.0.0"));
    CIPAddressMask b(CString("10.0.0.1"), CString("255.255.0.0"));
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a == b);
    CIPAddressMask c(CString("10.0.0.1"), CString("255.0.0.0"));
    c.SetAddressMaskStatus(0);
    // Pair equality compares the address and mask values and ignores the pair's validity byte.
    EXPECT_TRUE(a == c);
    EXPECT_FALSE(a != c);
}

TEST(IPAddressMask, ArchiveForm)
{
    CIPAddressMask pair(CString("10.0.0.1"), CString("255.0.0.0"));
    // The archive form is the address text and its validity, then the mask text and its validity,
    // then the pair's validity byte.
    std::vector<BYTE> expected =
        Bytes({ArchiveString("10.0.0.1"), {0x01}, ArchiveString("255.0.0.0"), {0x01}, {0x01}});
    EXPECT_EQ(StoreToBytes([&](CArchive& ar) { pair.Serialize(ar); }), expected);

    CIPAddressMask loaded;
    // Loading keeps each stored byte as it is, even a mask validity of 0 beside a pair validity of
    // 1.
    LoadFromBytes(Bytes({ArchiveString("1.2.3.4"), {0x01}, ArchiveString("255.255.0.0"), {0x00}, {0x01}}),
                  [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_STREQ(loaded.GetIPAddress().GetIPAddress(), "1.2.3.4");
    EXPECT_STREQ(loaded.GetIPMask().GetIPAddress(), "255.255.0.0");
    EXPECT_EQ(loaded.GetIPMask().GetIPAddressStatus(), 0);
    EXPECT_EQ(loaded.GetAddressMaskStatus(), 1);
}

struct MacCase
{
    const char* typed;
    const char* stored;
    BYTE valid;
};

TEST(MACAddress, TextIsStrippedOfSeparatorsAndValidated)
{
    // Dashes and colons are removed and blanks are kept. Validity needs at most twelve hex digits
    // after trimming and nothing else, so an inner blank, a thirteenth digit or text left empty,
    // as "--" is, makes the address invalid.
    const MacCase cases[] = {
        {"00-11-22-33-44-55", "001122334455", 1},
        {"00:11:22:33:44:55", "001122334455", 1},
        {"001122334455", "001122334455", 1},
        {"0011223344556", "0011223344556", 0}, // thirteen digits
        {"00112233445G", "00112233445G", 0},
        {"aabbccddeeff", "aabbccddeeff", 1},
        {"ABC", "ABC", 1},       // fewer than twelve digits count as valid
        {" 0011 ", " 0011 ", 1}, // blanks kept, trimmed for the check
        {"00 11", "00 11", 0},
        {"", "", 0},
        {"--", "", 0},
    };
    for (const MacCase& c : cases)
    {
        CMACAddress address(CString(c.typed));
        EXPECT_STREQ(address.GetMACAddress(), c.stored) << c.typed;
        EXPECT_EQ(address.GetMACAddressStatus(), c.valid) << c.typed;
    }
}

TEST(MACAddress, EqualityIsExactText)
{
    CMACAddress lower(CString("aabbccddeeff"));
    CMACAddress upper(CString("AABBCCDDEEFF"));
    // Equality compares the stored text exactly, so letter case matters. Text on the right is
    // stripped of separators first.
    EXPECT_FALSE(lower == upper);
    EXPECT_TRUE(lower != upper);
    EXPECT_TRUE(upper == CString("AA-BB-CC-DD-EE-FF"));
    EXPECT_FALSE(upper != CString("AA:BB:CC:DD:EE:FF"));
    EXPECT_TRUE(CMACAddress() == CMACAddress()); // validity not looked at
}

TEST(MACAddress, ByteForms)
{
    const BYTE bytes[6] = {0x00, 0x1a, 0x2b, 0xc3, 0xd4, 0xff};
    CMACAddress address;
    address.SetMACAddress(bytes);
    // Setting from bytes writes uppercase digits and marks the address valid.
    EXPECT_STREQ(address.GetMACAddress(), "001A2BC3D4FF");
    EXPECT_EQ(address.GetMACAddressStatus(), 1);

    struct Case
    {
        const char* text;
        BYTE bytes[6];
    };
    const Case cases[] = {
        {"001a2bc3d4ff", {0x00, 0x1a, 0x2b, 0xc3, 0xd4, 0xff}},
        {"AABB", {0xaa, 0xbb, 0, 0, 0, 0}},   // missing bytes are 0
        {" AABB ", {0xaa, 0xbb, 0, 0, 0, 0}}, // blanks around the digits skipped
        {"ABC", {0xab, 0x0c, 0, 0, 0, 0}},    // a last single digit is its own byte
        {"", {0, 0, 0, 0, 0, 0}},
        {"AAXBB", {0xaa, 0, 0, 0, 0, 0}}, // the scan stops at a non-digit
    };
    for (const Case& c : cases)
    {
        // The output is prefilled with 1 to 6, so every byte checked below must have been written,
        // missing ones as 0.
        BYTE out[6] = {1, 2, 3, 4, 5, 6};
        CMACAddress(CString(c.text)).GetMACAddress(out);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(out[i], c.bytes[i]) << c.text << " byte " << i;
    }
}

TEST(MACAddress, SeparatedForms)
{
    CString dashes;
    CMACAddress().GetMACAddressWithDashes(dashes);
    // A default address gives six zero pairs.
    EXPECT_STREQ(dashes, "00-00-00-00-00-00");
    CString colons = "mac ";
    CMACAddress(CString("001A2BC3D4FF")).GetMACAddressWithColons(colons);
    EXPECT_STREQ(colons, "mac 00:1A:2B:C3:D4:FF");
    CString shortForm;
    CMACAddress(CString("ABCDE")).GetMACAddressWithDashes(shortForm);
    // The separated forms append to the string, pairing the digits and leaving a last odd digit on
    // its own.
    EXPECT_STREQ(shortForm, "AB-CD-E");
}

TEST(MACAddress, ArchiveForm)
{
    CMACAddress address(CString("00-1A-2B-C3-D4-FF"));
    EXPECT_EQ(StoreToBytes([&](CArchive& ar) { address.Serialize(ar); }),
              Bytes({ArchiveString("001A2BC3D4FF"), {0x01}}));
    CMACAddress loaded;
    // The load takes "xyz" and validity 1 as stored, without stripping or checking.
    LoadFromBytes(Bytes({ArchiveString("xyz"), {0x01}}), [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_STREQ(loaded.GetMACAddress(), "xyz");
    EXPECT_EQ(loaded.GetMACAddressStatus(), 1);
}
} // namespace
