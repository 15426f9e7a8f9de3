/*
 * Exercises the NSAP address class, which takes a text with a count of fields and turns it into
 * octets or into a zero-padded digit string. Encode sends a text through ValidateNSAPAndConvert
 * and turns the octets into hex with GetOSIAddress, or returns the negative error code, so each
 * table row is one string comparison. Further tests cover the padded text form, status and length
 * after CheckNsap, equality, the preset subclasses and their field counts, and the archive layout.
 */
#include "common/common.h"
#include "testing/archivebytes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The encoding of a text with a field count, as hexadecimal, or the error.
std::string Encode(const char* text, BYTE fields)
{
    CNSAP nsap;
    nsap.SetNsapAddress(CString(text), fields);
    // Sized to the class's largest octet count and zeroed, so unused octets hold known values.
    BYTE octets[CNSAP::MaxOctets] = {};
    // A nonnegative result is the number of octets written, and that count is passed on to
    // GetOSIAddress.
    int result = nsap.ValidateNSAPAndConvert(octets);
    if (result < 0)
        return std::to_string(result);
    return std::string(CNSAP::GetOSIAddress(octets, result));
}

TEST(NSAP, Encodings)
{
    struct Case
    {
        const char* text;
        BYTE fields;
        const char* expected; // octets in hexadecimal, or the error code
    };
    // A colon after the AFI starts the field form, where the count limits how many fields may
    // follow and extra text gives -14; IDI digits are padded, so 39 with 840 gains an F nibble,
    // while 45 and 59 pad on the left with 0 and 1 digits before the F.
    const Case cases[] = {
        {"49::00-01:02-00-00-12-34-56:21", 6, "49000102000012345621"},
        {"49::00-01:02-00-00-12-34-56:21", 4, "-14"},
        {"49::00-01", 4, "490001"},
        {"49::00-01:", 4, "490001"},
        {"39:840:8000-0001:02-00-00-12-34-56:21", 6,
         "39840F80000001020000123456"
         "21"},
        {"45:123:0001:02-00-00-12-34-56:21", 6,
         "45000000000000123F0001020000123456"
         "21"},
        {"59:123:0001:02-00-00-12-34-56:21", 6,
         "59111111111111123F0001020000123456"
         "21"},
        {"39:84:0001:02-00-00-12-34-56:21", 6, "-5"},
        {"39:84123:0001", 6, "-5"}, // more IDI digits than the format has
        {"4A:0001", 6, "-3"},
        {"39:840", 2, "-2"}, // the IDI must be closed by a colon
        {"39:840:", 2, "39840F"},
        {"39:840:x", 2, "-14"},
        {"49", 1, "-1"}, // no colon: the plain form, too short
        {"49:", 1, "49"},
        {"49:1", 1, "-14"},
        {"49::00-01:0000-0000-0000-1:21", 6, "-1"}, // a 13-digit system identifier
        {"49::12:020000123456", 6, "-1"},           // prefix with area shorter than 4 digits
        {"49::0102030405060708090A0B0C0D:02", 6, "-11"},
        {"49::0102030405060708090A0B0C:02", 6, "490102030405060708090A0B0C00000000000200"},
        {"49::0102030405060708090A0B0C0D0E0F1011121314", 3, "-10"},
        {"49::01020304", 3, "4901020304"},
        {"49::123", 3, "490123"}, // an odd count gets a leading 0
        {"49::00-01:0200:21", 6, "49000100000000020021"},
        {"49::00-01:020000123456", 5, "490001020000123456"},
        {"49::00-01:020000123456:", 5, "490001020000123456"},
        {"49::00-01:020000123456:21", 5, "-14"},
        {"49::00-01:020000123456:2", 6, "49000102000012345602"},
        {"49::00-01:020000123456:123", 6, "-1"},
        {"49::00-01:020000123456:21:", 6, "-14"},
        {"49::00-01:020000123456:2x", 6, "-2"},
        {"49::00x01", 6, "-2"},
        {"39:8a0:0001", 6, "-2"},
        {"4", 6, "-1"},               // plain form: too short
        {"x4900010A", 3, "4900010A"}, // plain form: the marker is not read
        {"x49000", 3, "-8"},
        {"x49G0", 3, "-2"},
        {"x", 0, "-2"},
        {"", 3, "-1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Encode(c.text, c.fields), c.expected) << c.text << " fields " << int(c.fields);
    // Beyond the 30 octets of the buffer.
    EXPECT_EQ(Encode(("x" + std::string(62, '1')).c_str(), 0), "-1");
    // Sixty digits fill the 30 octets exactly, while 62 exceed them and fail with -1.
    EXPECT_EQ(Encode(("x" + std::string(60, '1')).c_str(), 0), std::string(60, '1'));
}

TEST(NSAP, PaddedForm)
{
    struct Case
    {
        const char* text;
        BYTE fields;
        std::string expected;
    };
    const Case cases[] = {
        // The fields the count leaves out are zero digits: area, system
        // identifier and selector are 18, system identifier and selector 14,
        // the selector 2.
        {"49::00-01", 4, "490001" + std::string(14, '0')},
        {"49::00-01:02-00-00-12-34-56:21", 6, "49000102000012345621"},
        {"49:", 1, "49" + std::string(18, '0')},
        {"39:", 1, "39" + std::string(3 + 1 + 18, '0')}, // with the IDI and its F nibble
        {"39:840:", 2, "39840F" + std::string(18, '0')},
        {"49::0001", 3, "490001" + std::string(18, '0')},
        {"49::00-01:020000123456", 5, "49000102000012345600"},
    };
    for (const Case& c : cases)
    {
        CNSAP nsap;
        nsap.SetNsapAddress(CString(c.text), c.fields);
        CString out = "unchanged";
        // ValidateNSAP returns 0 and writes the padded digits on success.
        EXPECT_EQ(nsap.ValidateNSAP(out), 0) << c.text;
        EXPECT_EQ(std::string(out), c.expected) << c.text;
    }
    // On failure the error code is returned and the output text is left as it was.
    CNSAP bad(CString("4A:0001"));
    CString out = "unchanged";
    EXPECT_EQ(bad.ValidateNSAP(out), -3);
    EXPECT_STREQ(out, "unchanged");
}

TEST(NSAP, LengthAndCheck)
{
    CNSAP nsap(CString("49::00-01:02-00-00-12-34-56:21"));
    // A text given without a count gets six fields.
    EXPECT_EQ(nsap.GetNsapFields(), 6);
    EXPECT_EQ(nsap.GetNsapAddressStatus(), 0); // setting the text does not validate
    // The length is the octet count of the encoding: one AFI, two area, six system identifier and
    // one selector octet make 10.
    EXPECT_EQ(nsap.GetNsapLength(), 10);
    // CheckNsap validates the text and records the outcome in the status, 1 on success.
    EXPECT_EQ(nsap.CheckNsap(), 1);
    EXPECT_EQ(nsap.GetNsapAddressStatus(), 1);
    // Assigning a text resets the status; an empty text has length 0 and fails the check.
    nsap = CString("");
    EXPECT_EQ(nsap.GetNsapLength(), 0);
    EXPECT_EQ(nsap.CheckNsap(), 0);
    EXPECT_EQ(nsap.GetNsapAddressStatus(), 0);
}

TEST(NSAP, Equality)
{
    CNSAP withDashes(CString("49::00-01:02-00-00-12-34-56:21"));
    CNSAP without(CString("49::0001:020000123456:21"));
    // Dashes only separate digits, so both texts give the same octets.
    EXPECT_TRUE(withDashes == without);
    EXPECT_FALSE(withDashes != without);
    CNSAP other(CString("49::0001:020000123456:22"));
    EXPECT_FALSE(withDashes == other);
    EXPECT_TRUE(withDashes != other);
    CNSAP invalid(CString("4A:0001"));
    // When either side is invalid both == and != are false, even for an address compared with
    // itself.
    EXPECT_FALSE(withDashes == invalid);
    EXPECT_FALSE(withDashes != invalid);
    EXPECT_FALSE(invalid == invalid);
    EXPECT_FALSE(invalid != invalid);
}

TEST(NSAP, Presets)
{
    // Each preset subclass fixes a field count: 3, 4 and 5.
    EXPECT_EQ(CNSAPPREDSP().GetNsapFields(), 3);
    EXPECT_EQ(CNSAPAREA().GetNsapFields(), 4);
    EXPECT_EQ(CNSAPNET().GetNsapFields(), 5);
    CNSAPAREA area(CString("49::00-01"));
    EXPECT_EQ(area.GetNsapFields(), 4);
    EXPECT_EQ(area.GetNsapLength(), 3);
    CNSAP full(CString("49::00-01:020000123456:21"));
    full.CheckNsap();
    // Building from a CNSAP keeps the checked status but takes the subclass's count of 5.
    CNSAPNET net(full);
    EXPECT_EQ(net.GetNsapFields(), 5);
    EXPECT_EQ(net.GetNsapAddressStatus(), 1);
    CNSAPNET copy(net);
    EXPECT_EQ(copy.GetNsapFields(), 5);
    copy.SetNsapFields(6);
    CNSAPNET copyOfCopy(copy);
    EXPECT_EQ(copyOfCopy.GetNsapFields(), 6); // a copy keeps the source's count

    const BYTE octets[] = {0x49, 0x00, 0x01, 0xab};
    // These helpers print the given number of octets as uppercase hex, and a count of 0 gives an
    // empty text.
    EXPECT_STREQ(area.GetArea(octets, 4), "490001AB");
    EXPECT_STREQ(CNSAPPREDSP().GetPrefix(octets, 2), "4900");
    EXPECT_STREQ(net.GetNet(octets, 0), "");
    BYTE many[40] = {};
    // GetOSIAddress prints at most 30 octets, 60 digits, even when 40 are passed.
    EXPECT_EQ(CNSAP::GetOSIAddress(many, 40).GetLength(), 60);
}

TEST(NSAP, ArchiveForm)
{
    CNSAPAREA area(CString("49::00-01"));
    area.CheckNsap();
    // Serialize writes a stamp, the text, then the status and field-count bytes; the converted
    // octets are not stored.
    std::vector<BYTE> expected = Bytes({{0x01, 0x00, 0xA2, 0xAA}, ArchiveString("49::00-01"), {0x01, 0x04}});
    EXPECT_EQ(StoreToBytes([&](CArchive& ar) { area.Serialize(ar); }), expected);

    CNSAP loaded;
    LoadFromBytes(expected, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_STREQ(loaded.GetNsapAddress(), "49::00-01");
    EXPECT_EQ(loaded.GetNsapAddressStatus(), 1);
    EXPECT_EQ(loaded.GetNsapFields(), 4);

    std::vector<BYTE> wrongVersion = expected;
    // A different stamp byte throws, and the message names CNSAP even when a CNSAPNET is loaded.
    wrongVersion[0] = 2;
    CString message;
    EXPECT_TRUE(ThrowsException<CAppException>(
        [&]
        {
            CNSAPNET other;
            LoadFromBytes(wrongVersion, [&](CArchive& ar) { other.Serialize(ar); });
        },
        &message));
    EXPECT_STREQ(message, "CNSAP Invalid Class Version");
}
} // namespace
