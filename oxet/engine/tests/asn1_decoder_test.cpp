// BER data element by element (ASN1), SNMP messages and CMIP PDUs, and the object-identifier names.
#include "protocol_test_support.h"

#include <cstdlib>
#include <filesystem>
#include <map>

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
    // A child longer than its parent: its contents are cut where the parent's
    // end (so that no enclosing walk decodes a byte twice), and the next
    // element starts where the parent's contents end.
    std::vector<FieldLine> fields = Fields("ASN1", "30 03 04 05 61 62 63 02 01 07");
    EXPECT_EQ("OctetString a *** truncated ***", FieldValue(fields, "| Tag at 2"));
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

// ---- SNMP ---------------------------------------------------------------------------------------

std::string FieldText(const char* label, const char* value)
{
    return oxet_format("%-29s %s", label, value);
}

TEST(SnmpDecoder, GetRequestLineForLine)
{
    // A message whose sequence lengths overstate the contents by 4 bytes: the
    // walks stop at the data's end and the output is the same.
    Decoded decoded =
        Decode("SNMP", "30 2A 02 01 00 04 06 70 75 62 6C 69 63 A0 1D 02 01 11 02 01 00 02 01 00 "
                       "30 12 30 10 06 08 2B 06 01 02 01 01 01 00 05 00");
    EXPECT_EQ((Lines{
                  "",
                  "SNMP - ASN.1 encoding: Universal",
                  FieldText("SNMP message", "sequence contains - "),
                  FieldText("SNMP version", "Integer 0"),
                  FieldText("Community", "OctetString public"),
                  FieldText("PDU Type", "GetRequest  contains - "),
                  FieldText("RequestID", "Integer 17"),
                  FieldText("Error", "NoError "),
                  FieldText("Error index", "Integer 0"),
                  FieldText("| Tag at 24", "Sequence contains - "),
                  FieldText("| | Tag at 26", "Sequence contains - "),
                  FieldText("| | | Tag at 28", "ObjId system.sysDescr.0."),
                  FieldText("| | | Tag at 38", "Null "),
                  "",
              }),
              decoded.Visible());
    EXPECT_EQ("~HSNMP - ASN.1 encoding: Universal", decoded.lines[1]);
    DecodeSetup brief;
    brief.verbose = false;
    EXPECT_EQ((Lines{"Universal"}), Decode("SNMP", GET_REQUEST, brief).Visible());
}

// A version 1 message around a PDU of the given tag and contents.
std::string Message(int pdu, const std::string& contents)
{
    std::string inner = oxet_format("02 01 00 04 06 70 75 62 6C 69 63 %02X %02X ", 0xA0 + pdu,
                                    static_cast<int>(Hex(contents).size())) +
                        contents;
    return oxet_format("30 %02X ", static_cast<int>(Hex(inner).size())) + inner;
}

TEST(SnmpDecoder, ErrorStatus)
{
    struct
    {
        const char* status;
        const char* name;
    } cases[] = {{"00", "NoError "}, {"01", "tooBig "}, {"02", "noSuchName "}, {"05", "genErr "}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.status);
        std::vector<FieldLine> fields =
            Fields("SNMP", Message(2, std::string("02 01 11 02 01 ") + test.status + " 02 01 01 30 00"));
        EXPECT_EQ("GetResponse  contains - ", FieldValue(fields, "PDU Type"));
        EXPECT_EQ(test.name, FieldValue(fields, "Error"));
        EXPECT_EQ("Integer 1", FieldValue(fields, "Error index"));
        EXPECT_EQ("Sequence contains - ", FieldValue(fields, "| Tag at 24"));
    }
    // A version 2 error status (6 and above) has no name: the walk ends there,
    // without the error index and the variable bindings.
    std::vector<FieldLine> fields = Fields("SNMP", Message(2, "02 01 11 02 01 06 02 01 01 30 00"));
    EXPECT_EQ("Integer 17", FieldValue(fields, "RequestID"));
    EXPECT_EQ("(absent)", FieldValue(fields, "Error"));
    EXPECT_EQ("(absent)", FieldValue(fields, "Error index"));
    EXPECT_EQ("(absent)", FieldValue(fields, "| Tag at 24"));
}

TEST(SnmpDecoder, VariableBindingValues)
{
    // GetResponse bindings: an IpAddress, a Counter32, TimeTicks and a Gauge with a leading zero byte.
    std::string bindings = "30 0C 06 04 2B 06 01 04 40 04 C0 A8 01 01 "
                           "30 0D 06 08 2B 06 01 02 01 02 01 00 41 01 07 "
                           "30 10 06 08 2B 06 01 02 01 01 03 00 43 04 00 BC 61 4E "
                           "30 09 06 02 2B 06 42 03 00 FF FF";
    std::string pdu = "02 01 11 02 01 00 02 01 00 " +
                      oxet_format("30 %02X ", static_cast<int>(Hex(bindings).size())) + bindings;
    std::vector<FieldLine> fields = Fields("SNMP", Message(2, pdu));
    EXPECT_EQ("ObjId iso.org.dod.iab.private.", FieldValue(fields, "| | | Tag at 28"));
    EXPECT_EQ("ip_address [Application 0] 192.168.1.1", FieldValue(fields, "| | | Tag at 34"));
    EXPECT_EQ("ObjId interfaces.Number.0.", FieldValue(fields, "| | | Tag at 42"));
    EXPECT_EQ("Counter32 [Application 1] 7", FieldValue(fields, "| | | Tag at 52"));
    EXPECT_EQ("ObjId system.sysUpTime.0.", FieldValue(fields, "| | | Tag at 57"));
    EXPECT_EQ("TimeTicks [Application 3] 12345678", FieldValue(fields, "| | | Tag at 67"));
    EXPECT_EQ("Gauge [Application 2] 65535", FieldValue(fields, "| | | Tag at 79"));
}

TEST(SnmpDecoder, Trap)
{
    std::string pdu = "06 07 2B 06 01 04 01 09 01 40 04 0A 00 00 01 02 01 06 02 01 2A 43 02 30 39 30 00";
    std::vector<FieldLine> fields = Fields("SNMP", Message(4, pdu));
    EXPECT_EQ("Trap  contains - ", FieldValue(fields, "PDU Type"));
    EXPECT_EQ("ObjId iso.org.dod.iab.private.enterprises.ciscoSystems.1.",
              FieldValue(fields, "TrapGenerator"));
    EXPECT_EQ("10.0.0.1", FieldValue(fields, "TrapAgent"));
    EXPECT_EQ("6", FieldValue(fields, "Type"));
    EXPECT_EQ("42", FieldValue(fields, "Enterprise Type"));
    EXPECT_EQ("12345", FieldValue(fields, "TimeTicks"));
    EXPECT_EQ("Sequence contains - ", FieldValue(fields, "| Tag at 40"));
}

TEST(SnmpDecoder, MessagesThatDoNotFit)
{
    // Not a sequence: nothing but the heading and the separating line.
    Decoded decoded = Decode("SNMP", "02 01 00");
    EXPECT_TRUE(FieldLines(decoded.lines).empty());
    // A community cut short, and a header cut short.
    std::vector<FieldLine> fields = Fields("SNMP", "30 0D 02 01 00 04 06 70 75 62");
    EXPECT_EQ("OctetString pub *** truncated ***", FieldValue(fields, "Community"));
    decoded = Decode("SNMP", "30 0D 02 01 00 04");
    EXPECT_EQ("*** Incomplete packet, 2 bytes required only 1 remaining, decoding aborted ***",
              decoded.Visible()[decoded.Visible().size() - 2]);
    // A PDU type past the names ends the walk quietly.
    fields = Fields("SNMP", Message(7, "02 01 11"));
    EXPECT_EQ("(absent)", FieldValue(fields, "PDU Type"));
    EXPECT_EQ("OctetString public", FieldValue(fields, "Community"));
}

// ---- CMIP ---------------------------------------------------------------------------------------

// The fields of the frame of cmip.frames at that line.
std::vector<FieldLine> CmipFields(int line)
{
    for (const Frame& frame : FramesOf("cmip.frames"))
    {
        if (frame.source == "cmip.frames:" + std::to_string(line))
        {
            return FieldLines(DecodeLines(packet_type_lookup(frame.type.c_str(), nullptr), frame.data).lines);
        }
    }
    ADD_FAILURE() << "no frame at line " << line;
    return {};
}

TEST(CmipDecoder, InvokeGet)
{
    for (int line : {2, 23}) // as CMIP, and on TCP port 436
    {
        SCOPED_TRACE(line);
        std::vector<FieldLine> fields = CmipFields(line);
        EXPECT_EQ("invoke-PDU contains - ", FieldValue(fields, "PDU Type"));
        EXPECT_EQ("Get ", FieldValue(fields, "Operation"));
        EXPECT_EQ("node.ip.interface.", FieldValue(fields, "Entity Class"));
        // Two universal values run together on the one line.
        EXPECT_EQ("Integer 5.OctetString abc.", FieldValue(fields, "Entity Instance"));
        EXPECT_EQ("Status ", FieldValue(fields, "Attribute group"));
    }
}

TEST(CmipDecoder, EventReportValues)
{
    std::vector<FieldLine> fields = CmipFields(4);
    EXPECT_EQ("node.ospf.neighbor.", FieldValue(fields, "Entity Class"));
    EXPECT_EQ("eth0.", FieldValue(fields, "Entity Instance"));
    EXPECT_EQ("01020304-0506-0708-090A-0B0C0D0E0F10", FieldValue(fields, "UID"));
    EXPECT_EQ("00000000-0000-0000-0000-000000001234", FieldValue(fields, "EventUID"));
    EXPECT_EQ("FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFF9234", FieldValue(fields, "StreamUID"));
    EXPECT_EQ("7", FieldValue(fields, "Type value"));
    // A 2-byte ID widens to 6 bytes by its sign; 7 bytes print in hexadecimal.
    EXPECT_EQ("ID [Application 34] 00-00-00-00-12-34", FieldValue(fields, "| Tag at 84"));
    EXPECT_EQ("ID [Application 34] FF-FF-FF-FF-92-34", FieldValue(fields, "| Tag at 89"));
    EXPECT_EQ("ID [Application 34]  0x01020304050607", FieldValue(fields, "| Tag at 94"));
    // A bit string with 4 unused bits ends with its last byte's high nibble.
    EXPECT_EQ("AddressPrefix [Application 43] ABC", FieldValue(fields, "| Tag at 104"));
    EXPECT_EQ("SimpleName [Application 26] abc", FieldValue(fields, "| Tag at 110"));
}

TEST(CmipDecoder, ResultsAndReplies)
{
    std::vector<FieldLine> result = CmipFields(6);
    EXPECT_EQ("Get ", FieldValue(result, "Operation"));
    EXPECT_EQ("", FieldValue(result, "Response data"));
    EXPECT_EQ("node.ip.", FieldValue(result, "Entity Class"));
    EXPECT_EQ("[Context specific 11] Data 07", FieldValue(result, "| Tag at 31"));
    std::vector<FieldLine> action = CmipFields(7);
    EXPECT_EQ("2", FieldValue(action, "Action type"));
    EXPECT_EQ("Sequence contains - ", FieldValue(action, "| Tag at 36"));
    std::vector<FieldLine> linked = CmipFields(8);
    EXPECT_EQ("8", FieldValue(linked, "Linked Invoke ID"));
    EXPECT_EQ("linked get result  contains - ", FieldValue(linked, "Reply type"));
    EXPECT_EQ("node.ip.route.", FieldValue(linked, "Entity Class"));
}

TEST(CmipDecoder, Errors)
{
    std::vector<FieldLine> denied = CmipFields(10);
    EXPECT_EQ("AccessDenied ", FieldValue(denied, "Code"));
    EXPECT_EQ("", FieldValue(denied, "Parameter"));
    std::vector<FieldLine> filter = CmipFields(12);
    EXPECT_EQ("InvalidEntityFilter ", FieldValue(filter, "Code"));
    EXPECT_EQ("EQL  contains - ", FieldValue(filter, "Operator"));
    EXPECT_EQ("Single 3", FieldValue(filter, "Attribute"));
    EXPECT_EQ("invalidOperator ", FieldValue(filter, "Code", 1));
    // An unknown code ends the walk after the invoke id.
    std::vector<FieldLine> unknown = CmipFields(13);
    EXPECT_EQ("Integer 7", FieldValue(unknown, "Invoke ID"));
    EXPECT_EQ("(absent)", FieldValue(unknown, "Code"));
    EXPECT_EQ("(absent)", FieldValue(unknown, "Error parameters"));
    // An entity class that is the entity path and nothing more is named from the root.
    EXPECT_EQ("iso.org.ecma.member.QMK.architecture.entity.", FieldValue(CmipFields(16), "Entity Class"));
}

TEST(CmipDecoder, RejectPdu)
{
    Decoded decoded = Decode("CMIP", "A4 00");
    EXPECT_EQ((Lines{"", "CMIP - ASN.1 encoding: Context Specific",
                     FieldText("PDU Type", "reject-PDU contains - "), ""}),
              decoded.Visible());
}

// ---- The packet analyser ----------------------------------------------------------------------

// What follows the type word of a universal value ("Integer 17" -> "17").
std::string AfterType(const std::string& value)
{
    std::size_t blank = value.find(' ');
    return blank == std::string::npos ? "" : value.substr(blank + 1);
}

// The numeric arcs at the end of one of our object identifiers ("system.sysDescr.0." -> "0").
std::string NumericTail(std::string names)
{
    if (!names.empty() && names.back() == '.')
    {
        names.pop_back();
    }
    std::string tail;
    std::size_t end = names.size();
    while (end > 0)
    {
        std::size_t dot = names.rfind('.', end - 1);
        std::size_t start = dot == std::string::npos ? 0 : dot + 1;
        std::string arc = names.substr(start, end - start);
        if (arc.empty() || arc.find_first_not_of("0123456789") != std::string::npos)
        {
            break;
        }
        tail = tail.empty() ? arc : arc + "." + tail;
        end = dot == std::string::npos ? 0 : dot;
    }
    return tail;
}

// Ours names what it can: from the root ("iso.org" holds two arcs and its dot), or
// after the MIB-II prefix (six arcs); the arcs it could not name are numbers.
void ExpectSameObjectId(const std::string& theirs, const std::string& ours)
{
    std::string names = ours.rfind("ObjId ", 0) == 0 ? ours.substr(6) : ours;
    int arcs = static_cast<int>(std::count(names.begin(), names.end(), '.')) +
               (names.rfind("iso.org.", 0) == 0 ? 0 : 6);
    EXPECT_EQ(static_cast<int>(std::count(theirs.begin(), theirs.end(), '.')) + 1, arcs)
        << theirs << " / " << ours;
    std::string tail = NumericTail(names);
    EXPECT_TRUE(tail.empty() || (theirs.size() > tail.size() &&
                                 theirs.compare(theirs.size() - tail.size(), tail.size(), tail) == 0 &&
                                 theirs[theirs.size() - tail.size() - 1] == '.'))
        << theirs << " / " << ours;
}

std::string Joined(const std::vector<std::string>& values)
{
    std::string joined;
    for (const std::string& value : values)
    {
        joined += (joined.empty() ? "" : ",") + value;
    }
    return joined;
}

TEST(SnmpDecoderAnalyser, FieldValues)
{
    const std::vector<std::string> names = {
        "snmp.version",         "snmp.community",     "snmp.request_id",
        "snmp.error_status",    "snmp.error_index",   "snmp.name",
        "snmp.value.int",       "snmp.value.octets",  "snmp.value.ipv4",
        "snmp.value.timeticks", "snmp.value.counter", "snmp.value.g32",
        "snmp.enterprise",      "snmp.agent_addr",    "snmp.generic_trap",
        "snmp.specific_trap",   "snmp.time_stamp",
    };
    const std::map<std::string, std::string> statuses = {{"NoError", "0"},    {"tooBig", "1"},
                                                         {"noSuchName", "2"}, {"badValue", "3"},
                                                         {"readOnly", "4"},   {"genErr", "5"}};
    int compared = 0;
    for (const Frame& frame : FramesOf("snmp.frames"))
    {
        if (frame.link != 1)
        {
            continue;
        }
        SCOPED_TRACE(frame.source);
        std::vector<std::string> values = AnalyserFields(frame.link, frame.data, names);
        auto theirs = [&](const std::string& name)
        { return values[std::find(names.begin(), names.end(), name) - names.begin()]; };
        std::vector<FieldLine> fields =
            FieldLines(DecodeLines(packet_type_lookup(frame.type.c_str(), nullptr), frame.data).lines);
        EXPECT_EQ(theirs("snmp.version"), AfterType(FieldValue(fields, "SNMP version")));
        EXPECT_EQ(theirs("snmp.community"), AfterType(FieldValue(fields, "Community")));
        if (!theirs("snmp.request_id").empty())
        {
            EXPECT_EQ(theirs("snmp.request_id"), AfterType(FieldValue(fields, "RequestID")));
            std::string error = FieldValue(fields, "Error");
            if (std::stoi(theirs("snmp.error_status")) >= 6)
            {
                // No name for a version 2 status: the walk ends there.
                EXPECT_EQ("(absent)", error);
                EXPECT_EQ("(absent)", FieldValue(fields, "Error index"));
                ++compared;
                continue;
            }
            EXPECT_EQ(theirs("snmp.error_status"), statuses.at(error.substr(0, error.find(' '))));
            EXPECT_EQ(theirs("snmp.error_index"), AfterType(FieldValue(fields, "Error index")));
        }
        else
        {
            ExpectSameObjectId(theirs("snmp.enterprise"), FieldValue(fields, "TrapGenerator"));
            EXPECT_EQ(theirs("snmp.agent_addr"), FieldValue(fields, "TrapAgent"));
            EXPECT_EQ(theirs("snmp.generic_trap"), FieldValue(fields, "Type"));
            EXPECT_EQ(theirs("snmp.specific_trap"), FieldValue(fields, "Enterprise Type"));
            EXPECT_EQ(theirs("snmp.time_stamp"), FieldValue(fields, "TimeTicks"));
        }
        // The variable bindings: each name and the value after it, by value type.
        std::vector<std::string> objects;
        std::map<std::string, std::vector<std::string>> byType;
        for (std::size_t index = 0; index + 1 < fields.size(); ++index)
        {
            if (fields[index].label.rfind("| | | Tag at", 0) != 0 ||
                fields[index].value.rfind("ObjId ", 0) != 0)
            {
                continue;
            }
            objects.push_back(fields[index].value);
            const std::string& value = fields[index + 1].value;
            std::size_t bracket = value.find("] ");
            std::string type = value.substr(0, value.find(' '));
            std::string shown = bracket != std::string::npos ? value.substr(bracket + 2) : AfterType(value);
            if (type == "OctetString")
            {
                std::string hex;
                for (char character : shown)
                {
                    hex += oxet_format("%02x", static_cast<unsigned char>(character));
                }
                shown = hex;
            }
            byType[type].push_back(shown);
        }
        std::string theirNames = theirs("snmp.name");
        std::vector<std::string> theirObjects;
        for (std::size_t start = 0; !theirNames.empty() && start <= theirNames.size();)
        {
            std::size_t comma = theirNames.find(',', start);
            theirObjects.push_back(
                theirNames.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            start = comma == std::string::npos ? theirNames.size() + 1 : comma + 1;
        }
        ASSERT_EQ(theirObjects.size(), objects.size());
        for (std::size_t index = 0; index < objects.size(); ++index)
        {
            ExpectSameObjectId(theirObjects[index], objects[index]);
        }
        EXPECT_EQ(theirs("snmp.value.int"), Joined(byType["Integer"]));
        EXPECT_EQ(theirs("snmp.value.octets"), Joined(byType["OctetString"]));
        EXPECT_EQ(theirs("snmp.value.ipv4"), Joined(byType["ip_address"]));
        EXPECT_EQ(theirs("snmp.value.timeticks"), Joined(byType["TimeTicks"]));
        EXPECT_EQ(theirs("snmp.value.counter"), Joined(byType["Counter32"]));
        EXPECT_EQ(theirs("snmp.value.g32"), Joined(byType["Gauge"]));
        ++compared;
    }
    EXPECT_GE(compared, 7);
}

// ---- Goldens ----------------------------------------------------------------------------------

class Asn1DecoderRun : public ProtocolDecodeTest
{
};

TEST_F(Asn1DecoderRun, Goldens)
{
    ExpectGolden("asn1-verbose", FramesText("asn1.frames", true));
    ExpectGolden("asn1-brief", FramesText("asn1.frames", false));
    ExpectGolden("snmp-verbose", FramesText("snmp.frames", true));
    ExpectGolden("snmp-brief", FramesText("snmp.frames", false));
    ExpectGolden("cmip-verbose", FramesText("cmip.frames", true));
    ExpectGolden("cmip-brief", FramesText("cmip.frames", false));
}

} // namespace
} // namespace oxet_test
