// BER data element by element (ASN1), SNMP messages and CMIP PDUs, and the object-identifier names.
#include "protocol_test_support.h"

#include <cstdlib>
#include <filesystem>

namespace oxet_test
{
namespace
{

using Lines = std::vector<std::string>;

Decoded Decode(const char* type, const std::string& hex, DecodeSetup setup = {})
{
    return DecodeLines(packet_type_lookup(type, nullptr), Hex(hex), setup);
}

std::vector<FieldLine> Fields(const char* type, const std::string& hex)
{
    return FieldLines(Decode(type, hex).lines);
}

// The value of the one field line of a single element decoded as ASN1.
std::string Element(const std::string& hex)
{
    return FieldValue(Fields("ASN1", hex), "Tag at 0");
}

// The GetRequest for sysDescr.0 with community "public" and request id 17.
const std::string GET_REQUEST = "30 26 02 01 00 04 06 70 75 62 6C 69 63 A0 19 02 01 11 02 01 00 02 01 00 "
                                "30 0E 30 0C 06 08 2B 06 01 02 01 01 01 00 05 00";

TEST(Asn1Decoder, ElementsOneAfterAnother)
{
    Decoded decoded = Decode("ASN1", GET_REQUEST + " 02 01 05 9F 81 00 01 AB");
    EXPECT_EQ(
        (Lines{"ASN.1 encoding: Universal", "ASN.1 encoding: Universal", "ASN.1 encoding: Context Specific"}),
        Headings(decoded.lines));
    std::vector<FieldLine> fields = FieldLines(decoded.lines);
    EXPECT_EQ("Sequence contains - ", FieldValue(fields, "Tag at 0"));
    EXPECT_EQ("Integer 0", FieldValue(fields, "| Tag at 2"));
    EXPECT_EQ("OctetString public", FieldValue(fields, "| Tag at 5"));
    EXPECT_EQ("[Context specific 0]  contains - ", FieldValue(fields, "| Tag at 13"));
    EXPECT_EQ("Integer 17", FieldValue(fields, "| | Tag at 15"));
    EXPECT_EQ("ObjId system.sysDescr.0.", FieldValue(fields, "| | | | Tag at 28"));
    EXPECT_EQ("Null ", FieldValue(fields, "| | | | Tag at 38"));
    // Each element's offset counts from its own start.
    EXPECT_EQ("Integer 5", FieldValue(fields, "Tag at 0", 1));
    // A high tag number: 0x9F 0x81 0x00 is context-specific tag 128.
    EXPECT_EQ("[Context specific 128] Data AB", FieldValue(fields, "Tag at 0", 2));
    // Brief output: the description of each element's class.
    DecodeSetup brief;
    brief.verbose = false;
    EXPECT_EQ((Lines{"Universal", "Universal", "Context Specific"}),
              Decode("ASN1", GET_REQUEST + " 02 01 05 9F 81 00 01 AB", brief).Visible());
}

TEST(Asn1Decoder, UniversalValues)
{
    struct
    {
        const char* hex;
        const char* value;
    } cases[] = {
        {"02 01 FF", "Integer -1"},
        {"02 02 01 00", "Integer 256"},
        {"02 00", "Integer 0"},
        // Five bytes or more: hexadecimal after the universal value's blank, so two blanks.
        {"02 05 01 02 03 04 05", "Integer  0x0102030405"},
        {"04 03 61 0A 62", "OctetString a{0x0A}b"},
        {"01 01 FF", "Boolean  FF"},
        {"05 00", "Null "},
        {"0C 02 68 69", "Unknown value 12  68 69"},
        {"06 05 2B 06 01 02 01", "ObjId iso.org.dod.iab.mgmt.mib-2."},
        {"06 03 2B 63 01", "ObjId iso.org.99.1."},
        {"06 07 2B 06 01 04 01 02 06",
         "ObjId iso.org.dod.iab.private.enterprises.IBM (https://w3.ibm.com/standards ).6."},
        {"06 09 2B 06 01 02 01 02 02 01 0A", "ObjId interfaces.Table.Entry.InOctets."},
        {"06 08 2B 06 01 02 01 04 63 05", "ObjId ip.99.5."},
        {"06 0A 2B 06 01 02 01 63 81 00 01 02", "ObjId 99.128.1.2."},
        // A sub-identifier past 32 bits is reported, and what follows is numbered.
        {"06 09 2B 06 90 80 80 80 80 00 01", "ObjId iso.org.dod.(beyond 32 bits).1."},
        {"30 80 02 01 01 00 00", "Sequence contains - "},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.hex);
        EXPECT_EQ(test.value, Element(test.hex));
    }
}

TEST(Asn1Decoder, IndefiniteAndLongLengths)
{
    // Indefinite length counts as 0: the contents follow as elements of their own,
    // and the end-of-contents octets show as EndOfConstructor.
    std::vector<FieldLine> fields = Fields("ASN1", "30 80 02 01 01 00 00");
    EXPECT_EQ("Integer 1", FieldValue(fields, "Tag at 0", 1));
    EXPECT_EQ("EndOfConstructor ", FieldValue(fields, "Tag at 0", 2));
    // One and two length octets; three or more count as 0.
    EXPECT_EQ("OctetString abc", Element("04 81 03 61 62 63"));
    EXPECT_EQ("OctetString abc", Element("04 82 00 03 61 62 63"));
    fields = Fields("ASN1", "04 83 00 00 03 61");
    EXPECT_EQ("OctetString ", FieldValue(fields, "Tag at 0"));
    EXPECT_EQ("EndOfConstructor ", FieldValue(fields, "Tag at 0", 1));
}

TEST(Asn1Decoder, MalformedElements)
{
    // Contents past the data: what is there prints, marked truncated.
    EXPECT_EQ("OctetString ab *** truncated ***", Element("04 05 61 62"));
    EXPECT_EQ("Integer 1 *** truncated ***", Element("02 04 01"));
    // A child longer than its parent: its contents are bounded by the data only,
    // and the next element starts where the parent's contents end.
    std::vector<FieldLine> fields = Fields("ASN1", "30 03 04 05 61 62 63 02 01 07");
    EXPECT_EQ("OctetString abc{0x02}{0x01}", FieldValue(fields, "| Tag at 2"));
    EXPECT_EQ("[Application 2]  contains - ", FieldValue(fields, "Tag at 0", 1));
    // A header cut short.
    Decoded cut = Decode("ASN1", "30 04 02");
    EXPECT_EQ("*** Incomplete packet, 2 bytes required only 1 remaining, decoding aborted ***",
              FieldValue(FieldLines(cut.lines), "| Tag at 2"));
    Decoded cutLength = Decode("ASN1", "02 01 05 04 82 00");
    EXPECT_EQ("*** Incomplete packet, 4 bytes required only 3 remaining, decoding aborted ***",
              FieldValue(FieldLines(cutLength.lines), "Tag at 0", 1));
    // A tag number past 32 bits is reported, not wrapped.
    EXPECT_EQ("[Application tag beyond 32 bits] Data 01", Element("5F 90 80 80 80 00 01 01"));
    // Nesting past the limit is not walked.
    std::string deep;
    for (int level = 0; level < 40; ++level)
    {
        deep += oxet_format("30 %02X ", 2 * (40 - level) + 1);
    }
    deep += "05 00 00";
    Decoded nested = Decode("ASN1", deep);
    int nesting = 0;
    for (const std::string& line : nested.Visible())
    {
        nesting +=
            line.find("*** Nesting deeper than 24 levels, 33 bytes not decoded ***") != std::string::npos;
    }
    EXPECT_EQ(1, nesting);
}

TEST(Asn1Decoder, EnterpriseNamesAreTheGeneratedOnes)
{
    // The checked-in table is what the checked-in script makes of the registry's copy.
    const std::string registry = "/usr/share/wireshark/enterprises.tsv";
    if (!std::filesystem::exists(registry))
    {
        GTEST_SKIP() << registry << " is not installed (libwireshark-data)";
    }
    std::filesystem::path repository = std::filesystem::path(OXET_SITE_DATA).parent_path();
    TempDir dir;
    std::string generated = dir.Path("enterprises.cpp");
    std::string command = "python3 " + (repository / "scripts/gen-enterprise-names").string() + " " +
                          registry + " " + generated + " >/dev/null";
    ASSERT_EQ(0, std::system(command.c_str())) << command;
    EXPECT_EQ(ReadFile((repository / "oxet/engine/decoders/asn1_enterprises.cpp").string()),
              ReadFile(generated));
    EXPECT_EQ("ObjId iso.org.dod.iab.private.enterprises.Cellular Technical Services.",
              Element("06 07 2B 06 01 04 01 83 4D"));
    EXPECT_EQ("ObjId iso.org.dod.iab.private.enterprises.462.", Element("06 07 2B 06 01 04 01 83 4E"));
}

// ---- Goldens ----------------------------------------------------------------------------------

class Asn1DecoderRun : public ProtocolDecodeTest
{
};

TEST_F(Asn1DecoderRun, Goldens)
{
    ExpectGolden("asn1-verbose", FramesText("asn1.frames", true));
    ExpectGolden("asn1-brief", FramesText("asn1.frames", false));
}

} // namespace
} // namespace oxet_test
