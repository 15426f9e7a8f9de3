/*
 * Exercises the IPv6 address class and its 16-byte value class through gtest. Each text is parsed
 * by constructing a CIPV6Address with a type, then checked through the validity flag, prefix
 * length, raw bytes and the class's own printed form. Host-typed addresses take no prefix and
 * report 128, while interface and unset types read a "/n" suffix. Table-driven rows cover accepted
 * and rejected host texts and prefix suffixes, and randomly generated texts are compared with
 * inet_pton. Further tests cover equality, defaults, copies and the exact byte layout written and
 * read by Serialize.
 */
#include "common/common.h"
#include "testing/archivebytes.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <random>
#include <string>

namespace
{
using Type = CIPV6AddressType;

// Parses under the host grammar, where a "/n" suffix makes the text invalid and the prefix stays
// fixed at 128.
CIPV6Address Host(const char* text)
{
    return CIPV6Address(CString(text), Type::IPV6_HOST_ADDRESS);
}

// Parses under the interface grammar, which needs a "/n" suffix; without one the address is marked
// invalid.
CIPV6Address Interface(const char* text)
{
    return CIPV6Address(CString(text), Type::IPV6_INTERFACE_ADDRESS);
}

// Writes the 16 bytes as 32 lowercase hex digits in index order, so tests compare raw values as
// plain strings; bytes 0x20 and 0x01 start the text with "2001".
std::string HexBytes(const CIPV6AddressVal& value)
{
    std::string text;
    // Two hex digits plus the terminating NUL that snprintf always writes.
    char digits[3];
    for (int i = 0; i < 16; ++i)
    {
        std::snprintf(digits, sizeof(digits), "%02x", value[i]);
        text += digits;
    }
    return text;
}

// Returns whatever the class prints, which is empty for an address that failed to parse.
CString Formatted(const CIPV6Address& address)
{
    CString text;
    address.CreateAddressString(text);
    return text;
}

TEST(IPV6Address, InterfaceAddressWithPrefix)
{
    CIPV6Address address = Interface("2001:DB8::1/64");
    EXPECT_EQ(address.GetValidAddress(), 1);
    EXPECT_EQ(address.GetIPPrefixVal(), 64);
    // Each group fills two bytes, high byte first; "::" here stands for five zero groups, since
    // three groups are written out.
    EXPECT_EQ(HexBytes(address.GetIPAddressVal()), "20010db8000000000000000000000001");
    // The printed form pads groups to four uppercase digits, keeps "::" for the zero run and
    // appends the prefix.
    EXPECT_STREQ(Formatted(address), "2001:0DB8::0001/64");
    // The original text is kept exactly as given, unlike the printed form above.
    EXPECT_STREQ(address.GetTempAddressStr(), "2001:DB8::1/64");
}

TEST(IPV6Address, GrammarByType)
{
    CIPV6Address asInterface = Interface("1:2:3:4:5:6:7:8");
    EXPECT_EQ(asInterface.GetValidAddress(), 0); // no prefix
    CIPV6Address asHost = Host("1:2:3:4:5:6:7:8");
    EXPECT_EQ(asHost.GetValidAddress(), 1);
    // A host address reports the full 128-bit prefix.
    EXPECT_EQ(asHost.GetIPPrefixVal(), 128);
    EXPECT_STREQ(Formatted(asHost), "0001:0002:0003:0004:0005:0006:0007:0008");
    CIPV6Address hostWithPrefix = Host("1::2/64");
    // The host grammar rejects the suffix, and the prefix stays 128 rather than taking 64.
    EXPECT_EQ(hostWithPrefix.GetValidAddress(), 0);
    EXPECT_EQ(hostWithPrefix.GetIPPrefixVal(), 128);
    // Type 0 reads addresses with a prefix, like an interface address.
    CIPV6Address untyped(CString("1::2/48"), Type::IPV6_ADDRESS_UNSET);
    EXPECT_EQ(untyped.GetValidAddress(), 1);
    EXPECT_EQ(untyped.GetIPPrefixVal(), 48);
}

TEST(IPV6Address, HostAddressTexts)
{
    struct Case
    {
        const char* text;
        const char* bytes; // empty: does not parse
        const char* formatted;
    };
    // Besides parsing, the rows show that the printer compresses only the longest zero run, takes
    // the first of equal runs, writes a single zero group out in full and prints some addresses
    // with a dotted IPv4 tail.
    const Case cases[] = {
        {"::FFFF:192.168.1.1", "00000000000000000000ffffc0a80101", "::FFFF:192.168.1.1"},
        {"::192.168.1.1", "000000000000000000000000c0a80101", "::192.168.1.1"},
        {"::", "00000000000000000000000000000000", "::0"},
        {"::1", "00000000000000000000000000000001", "::0001"},
        {"fe80::1", "fe800000000000000000000000000001", "FE80::0001"},
        {"1::", "00010000000000000000000000000000", "0001::0"},
        {"1:2:3:4::5:6:7:8", "00010002000300040005000600070008", "0001:0002:0003:0004:0005:0006:0007:0008"},
        {"1:0:0:2:0:0:0:3", "00010000000000020000000000000003", "0001:0000:0000:0002::0003"},
        {"1:0:0:2:0:0:3:4", "00010000000000020000000000030004", "0001::0002:0000:0000:0003:0004"},
        {"1:0:2:3:4:5:6:7", "00010000000200030004000500060007", "0001:0000:0002:0003:0004:0005:0006:0007"},
        {"1:2:3:4:5:6:1.2.3.4", "00010002000300040005000601020304",
         "0001:0002:0003:0004:0005:0006:0102:0304"},
        {"::1:2:3:4:5:6:7", "00000001000200030004000500060007", "0000:0001:0002:0003:0004:0005:0006:0007"},
        {"::01.02.003.4", "00000000000000000000000001020304", "::1.2.3.4"},
        {"ABCD:ef01::", "abcdef01000000000000000000000000", "ABCD:EF01::0"},
        // The longest address text: six groups, "::" standing for none, an IPv4 tail.
        {"1111:2222:3333:4444:5555:6666::255.255.255.255", "111122223333444455556666ffffffff",
         "1111:2222:3333:4444:5555:6666:FFFF:FFFF"},
        {"::FFFF:0:1", "00000000000000000000ffff00000001", "::FFFF:0.0.0.1"},
        {"::1:0:0", "00000000000000000000000100000000",
         "::0001:0000:0000"}, // only the longest run is compressed
        {"1.2.3.4", "", ""},
        {"1::2::3", "", ""},
        {":1::2", "", ""},
        {"1:2:3:4:5:6:7:8:9", "", ""},
        {"12345::1", "", ""},
        {"1:2:3:4:5:6:7:1.2.3.4", "", ""},
        {"::1.2.3.256", "", ""},
        {"::1.2.3", "", ""},
        {"::1.2.3.4.5", "", ""},
        {"::1.2.3.1234", "", ""},
        {"::1234.5.6.7", "", ""},
        {"::1.2.3.4:5", "", ""},
        {"1:2:3:4:5:6:7:", "", ""},
        {"1:2:3:4:5:6:7", "", ""},
        {":::", "", ""},
        {"", "", ""},
        {" ::1", "", ""},
        {"::g", "", ""},
        {"0001:0002:0003:0004:0005:0006:0007:0008:", "", ""},
        // Longer than any address text.
        {"0000:0000:0000:0000:0000:0000:0000:0000:0000:0000:0000:0000:0000:0000:0000:0000:0000:0000:0000:"
         "0000:0000:"
         "0000",
         "", ""},
    };
    for (const Case& c : cases)
    {
        CIPV6Address address = Host(c.text);
        // An empty bytes field marks a text that must be rejected.
        bool parses = c.bytes[0] != '\0';
        EXPECT_EQ(address.GetValidAddress(), parses ? 1 : 0) << c.text;
        // Rejected texts still report the host prefix of 128, so only these two checks apply to
        // them.
        EXPECT_EQ(address.GetIPPrefixVal(), 128) << c.text;
        if (!parses)
            continue;
        EXPECT_EQ(HexBytes(address.GetIPAddressVal()), c.bytes) << c.text;
        EXPECT_STREQ(Formatted(address), c.formatted) << c.text;
        // The printed form reads back to the same bytes.
        EXPECT_TRUE(Host(c.formatted).GetIPAddressVal() == address.GetIPAddressVal()) << c.formatted;
    }
}

TEST(IPV6Address, PrefixPart)
{
    struct Case
    {
        const char* text;
        BYTE valid;
        BYTE prefix;
    };
    // The suffix must be decimal digits only, with no space or sign, and within 0 to 128; leading
    // zeros pass and an empty suffix reads as 0, while any failure leaves a fresh interface
    // address at prefix 0.
    const Case cases[] = {
        {"1::/0", 1, 0},
        {"1::/128", 1, 128},
        {"1::/129", 0, 0},
        {"1::/-1", 0, 0},
        {"1::/ 64", 0, 0},
        {"1::/64 ", 0, 0},
        {"1::/", 1, 0},
        {"1::/00064", 1, 64},
        {"1::/6a", 0, 0},
        {"1::", 0, 0},
        {"1::2::3/64", 0, 0},
        {"1::/64/64", 0, 0},
        {"1::/99999999999999999999", 0, 0},
    };
    for (const Case& c : cases)
    {
        CIPV6Address address = Interface(c.text);
        EXPECT_EQ(address.GetValidAddress(), c.valid) << c.text;
        EXPECT_EQ(address.GetIPPrefixVal(), c.prefix) << c.text;
    }
}

TEST(IPV6Address, FailedParseKeepsBytesAndPrefix)
{
    CIPV6Address address = Interface("2001:db8::/32");
    // A rejected reparse clears only the validity flag: the earlier bytes and prefix remain, and
    // the printed form becomes empty.
    address.SetIPAddressStr("garbage/16");
    EXPECT_EQ(address.GetValidAddress(), 0);
    EXPECT_EQ(address.GetIPPrefixVal(), 32);
    EXPECT_EQ(HexBytes(address.GetIPAddressVal()), "20010db8000000000000000000000000");
    EXPECT_TRUE(Formatted(address).IsEmpty());
    EXPECT_STREQ(address.GetTempAddressStr(), "2001:db8::/32"); // the kept text is not changed
}

// Every address text that the C library accepts reads to the same bytes here.
TEST(IPV6Address, AgreesWithInetPton)
{
    // Fixed texts cover the common forms; any text inet_pton rejects is skipped below rather than
    // counted.
    std::vector<std::string> texts = {
        "::",
        "::1",
        "1::",
        "fe80::1",
        "2001:db8::8:800:200c:417a",
        "ff01::101",
        "::13.1.68.3",
        "::ffff:129.144.52.38",
        "1:2:3:4:5:6:7:8",
        "1:2:3:4:5:6:1.2.3.4",
        "1::5:6:7:8",
        "1:2:3:4:5:6:7::",
        "::2:3:4:5:6:7:8",
        "0:0:0:0:0:0:0:0",
        "ABCD:EF01:2345:6789:ABCD:EF01:2345:6789",
        "1:2::3:4",
        "1::2:3:4:1.2.3.4",
        "::0.0.0.0",
        "1:2:3:4:5::1.2.3.4",
        "0001:0002::",
    };
    // Random addresses written in the usual variations: lower and upper case,
    // leading zeros kept or dropped, the longest zero run compressed or not,
    // an IPv4 tail.
    std::mt19937 random(20240501);
    for (int n = 0; n < 2000; ++n)
    {
        WORD groups[8];
        for (WORD& group : groups)
        {
            // One group in four is zero and one in four is a single digit, so zero runs for
            // compression and short groups for leading-zero handling come up often.
            switch (random() % 4)
            {
            case 0:
                group = 0;
                break;
            case 1:
                group = static_cast<WORD>(random() % 16);
                break;
            default:
                group = static_cast<WORD>(random());
            }
        }
        bool upper = random() % 2;
        bool padded = random() % 2;
        bool ipv4Tail = random() % 5 == 0;
        int compressAt = static_cast<int>(random() % 9) - 1; // -1: no compression
        // A length of 0 means no compression even when the position matches.
        int compressLength = static_cast<int>(random() % 4);
        std::string text;
        // With an IPv4 tail only six hex groups are written, and groups 6 and 7 become the dotted
        // quad.
        int last = ipv4Tail ? 6 : 8;
        for (int i = 0; i < last; ++i)
        {
            if (i == compressAt && compressLength > 0)
            {
                // The run is clipped at the last hex group and compressed only when every group in
                // it is zero, so "::" never hides a nonzero group.
                int end = std::min(last, i + compressLength);
                bool allZero = true;
                for (int j = i; j < end; ++j)
                    allZero = allZero && groups[j] == 0;
                if (allZero)
                {
                    // At the start "::" is needed because no colon precedes; elsewhere the
                    // previous group already wrote a trailing colon, so one more colon forms "::".
                    text += i == 0 ? "::" : ":";
                    // Moves to the run's last group so that the loop increment steps past it.
                    i = end - 1;
                    compressAt = -2; // once only
                    continue;
                }
            }
            char group[8];
            std::snprintf(group, sizeof(group), padded ? (upper ? "%04X" : "%04x") : (upper ? "%X" : "%x"),
                          groups[i]);
            text += group;
            if (i != last - 1)
                text += ":";
        }
        if (ipv4Tail)
        {
            // Adds a separator unless the text already ends in a colon, as it does after a
            // trailing "::".
            if (!text.empty() && text.back() != ':')
                text += ":";
            char tail[16];
            // Splits groups 6 and 7 into high and low bytes, so 0xC0A8 and 0x0101 give
            // 192.168.1.1.
            std::snprintf(tail, sizeof(tail), "%u.%u.%u.%u", groups[6] >> 8, groups[6] & 0xff, groups[7] >> 8,
                          groups[7] & 0xff);
            text += tail;
        }
        texts.push_back(text);
    }

    int compared = 0;
    for (const std::string& text : texts)
    {
        unsigned char expected[16];
        // inet_pton returns 1 only when it accepts the text.
        if (inet_pton(AF_INET6, text.c_str(), expected) != 1)
            continue;
        ++compared;
        CIPV6Address address = Host(text.c_str());
        ASSERT_EQ(address.GetValidAddress(), 1) << text;
        EXPECT_EQ(std::memcmp(address.GetIPAddressVal().GetAddressPtr(), expected, 16), 0) << text;
        // The printed form reads back to the same bytes, here and in the C library.
        CString formatted = Formatted(address);
        unsigned char reread[16];
        // The class's printed form must also be accepted by inet_pton and give the same bytes.
        ASSERT_EQ(inet_pton(AF_INET6, formatted, reread), 1) << formatted;
        EXPECT_EQ(std::memcmp(reread, expected, 16), 0) << formatted;
    }
    // Ensures that skipping rejected texts did not leave most of the generated set untested; the
    // fixed seed makes the set the same on each run.
    EXPECT_GT(compared, 1000);
}

TEST(IPV6Address, EqualityIgnoresTypeAndText)
{
    CIPV6Address first = Interface("1::2/64");
    CIPV6Address second = Interface("0001:0:0::2/64");
    // Equality compares bytes and prefix, so two spellings of one address are equal.
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(first != second);
    CIPV6Address third = Interface("1::2/65");
    EXPECT_FALSE(first == third);
    EXPECT_TRUE(first != third);
    CIPV6Address host = Host("1::2");
    host.SetIPPrefixVal(64);
    // A host-typed address with its prefix set to 64 equals the interface one, so the type plays
    // no part.
    EXPECT_TRUE(first == host);
    host.SetValidAddress(0);
    // Clearing the validity flag alone makes otherwise equal addresses differ.
    EXPECT_FALSE(first == host);
}

TEST(IPV6Address, DefaultsAndCopies)
{
    CIPV6Address plain;
    // A default address is invalid with prefix 0, and IsPhaseIVAddress reports 1 for its value.
    EXPECT_EQ(plain.GetIPPrefixVal(), 0);
    EXPECT_EQ(plain.GetValidAddress(), 0);
    EXPECT_EQ(plain.IsPhaseIVAddress(), 1);
    // Constructing from a type alone sets the host prefix of 128 without any text.
    CIPV6Address host(Type::IPV6_HOST_ADDRESS);
    EXPECT_EQ(host.GetIPPrefixVal(), 128);
    EXPECT_TRUE(host.IsHostAddress());
    EXPECT_FALSE(host.IsInterfaceAddress());

    CIPV6Address source = Interface("2001::1/16");
    CIPV6Address copy(source);
    EXPECT_TRUE(copy.IsInterfaceAddress());
    EXPECT_STREQ(copy.GetTempAddressStr(), "2001::1/16");
    EXPECT_TRUE(copy == source);
    host = source;
    EXPECT_TRUE(host.IsInterfaceAddress());
    // InitDefaults clears validity, prefix and the kept text, leaving a default address.
    host.InitDefaults();
    EXPECT_EQ(host.GetValidAddress(), 0);
    EXPECT_EQ(host.GetIPPrefixVal(), 0);
    EXPECT_TRUE(host.GetTempAddressStr().IsEmpty());

    // Building from a value takes only the bytes and the given type's prefix; the value's printed
    // form carries no prefix.
    CIPV6Address fromValue(source.GetIPAddressVal(), Type::IPV6_HOST_ADDRESS);
    CString text;
    fromValue.GetIPAddressVal().CreateAddressString(text);
    EXPECT_STREQ(text, "2001::0001");
    EXPECT_EQ(fromValue.GetIPPrefixVal(), 128);
}

TEST(IPV6AddressVal, Bytes)
{
    CIPV6AddressVal value;
    EXPECT_EQ(value.GetLength(), 16);
    EXPECT_EQ(value.IsPhaseIVAddress(), 1);
    value.SetBuff("\x01\x02\x03", 14, 3); // kept within the 16 bytes
    // Only the first two of the three bytes fit after offset 14; the third is dropped.
    EXPECT_EQ(value[14], 1);
    EXPECT_EQ(value[15], 2);
    value.SetAt(0, 0xfe);
    // A nonzero first byte makes IsPhaseIVAddress report 0.
    EXPECT_EQ(value.IsPhaseIVAddress(), 0);
    CString printed;
    value.FormatPrint(printed);
    EXPECT_STREQ(printed, "fe,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0  0,  0,  0,  1,  2");
    // ZeroBuff is clipped to the buffer end as well, so bytes 10 to 15 become zero and byte 0 is
    // untouched.
    value.ZeroBuff(10, 100);
    EXPECT_EQ(value[15], 0);
    EXPECT_EQ(value[0], 0xfe);

    BYTE bytes[16];
    value.Get(bytes);
    CIPV6AddressVal other;
    EXPECT_TRUE(other != value);
    // Set copies the 16 bytes back, making the two values equal.
    other.Set(bytes);
    EXPECT_TRUE(other == value);
}

TEST(IPV6Address, ArchiveForm)
{
    CIPV6Address address = Interface("fe80::1/10");
    // Serialize writes a stamp, a validity byte, the prefix byte (0x0A for /10), the kept text, a
    // four-byte type and then the 16 address bytes.
    std::vector<BYTE> expected = Bytes({
        {0x01, 0x00, 0xA2, 0xAA}, // stamp
        {0x01, 0x0A},             // validity, prefix length
        ArchiveString("fe80::1/10"),
        {0x01, 0x00, 0x00, 0x00}, // type
        {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01},
    });
    EXPECT_EQ(StoreToBytes([&](CArchive& ar) { address.Serialize(ar); }), expected);

    CIPV6Address loaded;
    LoadFromBytes(expected, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_TRUE(loaded == address);
    EXPECT_TRUE(loaded.IsInterfaceAddress());
    EXPECT_STREQ(loaded.GetTempAddressStr(), "fe80::1/10");

    std::vector<BYTE> wrongVersion = expected;
    // A different first stamp byte makes loading throw an application exception that names the
    // class.
    wrongVersion[0] = 2;
    CString message;
    EXPECT_TRUE(ThrowsException<CAppException>(
        [&]
        {
            CIPV6Address other;
            LoadFromBytes(wrongVersion, [&](CArchive& ar) { other.Serialize(ar); });
        },
        &message));
    EXPECT_STREQ(message, "CIPV6Address Invalid Class Version");

    // Without the last three address bytes the archive itself throws on reading past the end.
    std::vector<BYTE> truncated(expected.begin(), expected.end() - 3);
    EXPECT_TRUE(ThrowsException<CArchiveException>(
        [&]
        {
            CIPV6Address other;
            LoadFromBytes(truncated, [&](CArchive& ar) { other.Serialize(ar); });
        }));

    CIPV6AddressVal value = address.GetIPAddressVal();
    EXPECT_EQ(StoreToBytes([&](CArchive& ar) { value.Serialize(ar); }),
              std::vector<BYTE>({0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01}));
    CIPV6AddressType type(Type::IPV6_HOST_ADDRESS);
    // The type is stored as a four-byte little-endian integer, 3 for host here and 1 for interface
    // above.
    EXPECT_EQ(StoreToBytes([&](CArchive& ar) { type.Serialize(ar); }), std::vector<BYTE>({3, 0, 0, 0}));
}
} // namespace
