// IP version 4, ICMP, ARP and the IP routing tracepoint's records.
#include "protocol_test_support.h"

namespace oxet_test
{
namespace
{

using Lines = std::vector<std::string>;

// Looks up the decoder by its type name, converts the hex text to bytes, and decodes with default
// settings unless a setup is given.
Decoded Decode(const char* type, const std::string& hex, DecodeSetup setup = {})
{
    return DecodeLines(packet_type_lookup(type, nullptr), Hex(hex), setup);
}

std::vector<FieldLine> Fields(const char* type, const std::string& hex, DecodeSetup setup = {})
{
    return FieldLines(Decode(type, hex, setup).lines);
}

// Matches whole lines exactly, so the SKIPPED labels below have to be the full labels.
bool Contains(const Lines& lines, const std::string& text)
{
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// An ICMP echo request from 192.168.1.10 to 192.168.1.20 with the given
// header-length nibble and options (the checksums are not what is tested here).
std::string EchoWithOptions(int words, const std::string& options)
{
    // The total is the IP header plus the 8-byte echo header; for example, words 6 gives 24 + 8 =
    // 32 and the header starts "46 00 00 20", leaving (6 - 5) × 4 = 4 option bytes.
    int total = words * 4 + 8;
    return oxet_format("4%X 00 00 %02X 1C 46 40 00 40 01 00 00 C0 A8 01 0A C0 A8 01 14 ", words, total) +
           options + " 08 00 F7 F7 00 07 00 01";
}

TEST(IpDecoder, Options)
{
    // Record route "07 0B 08" has length 11, so it holds (11 - 3) / 4 = 2 hops, and pointer 8
    // means (8 - 4) / 4 = 1 of them used; after the loose route of length 7, "99 04 AB CD" is
    // option 153 with 2 data bytes.
    struct
    {
        const char* name;
        int words;
        const char* options;
        Lines expected; // the field lines from the header length on, options included
    } cases[] = {
        {"NOP and End", 6, "01 00 00 00", {"IP header length (longwords) 6", "NOP option", "End option"}},
        {"record route, one hop",
         8,
         "07 0B 08 0A 00 00 01 00 00 00 00 01",
         {"IP header length (longwords) 8", "Route Record hops 1 used of 2", "Hop 10.0.0.1 (0x0A000001)",
          "NOP option"}},
        {"record route, no hop",
         8,
         "07 0B 04 00 00 00 00 00 00 00 00 01",
         {"IP header length (longwords) 8", "Route Record hops 0 used of 2", "NOP option"}},
        {"loose source route (copied flag set) and an unknown option",
         8,
         "83 07 04 0A 00 00 02 99 04 AB CD 00",
         {"IP header length (longwords) 8", "Loose Source route 040A000002",
          "2 bytes of unknown option 153 ABCD", "End option"}},
        {"timestamp",
         7,
         "44 08 05 00 00 00 00 00",
         {"IP header length (longwords) 7", "Timestamp 050000000000"}},
        {"length 0 ends the options", 6, "44 00 00 00", {"IP header length (longwords) 6"}},
        {"length 1 ends the options", 6, "01 07 01 00", {"IP header length (longwords) 6", "NOP option"}},
    };
    // The two "ends the options" cases show that an option length below 2 stops the walk rather
    // than looping or reading on.
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        Lines shown;
        for (const FieldLine& field : Fields("IP", EchoWithOptions(test.words, test.options)))
        {
            // Fixed-header and ICMP labels are dropped, so only the header length and the option
            // lines are compared.
            static const Lines SKIPPED{
                "Type of service", "Precedence",          "Total length", "Packet identifier",
                "don't fragment",  "Fragment offset",     "Time to live", "*** BAD CHECKSUM ***",
                "Source Address",  "Destination Address", "Protocol",     "Identifier",
                "Sequence number", "Verified checksum"};
            if (!Contains(SKIPPED, field.label))
            {
                // A line with an empty value is kept as its label alone, as the NOP and End lines
                // are.
                shown.push_back(field.value.empty() ? field.label : field.label + " " + field.value);
            }
        }
        EXPECT_EQ(test.expected, shown);
    }
}

TEST(IpDecoder, FragmentsStopAtTheHeader)
{
    // Fragment offset 0xB9: the IP fields and nothing of the TCP header inside.
    Decoded second =
        Decode("IP", "45 00 00 2C 42 42 00 B9 40 06 00 00 C0 A8 01 0A C0 A8 01 14 04 01 00 17 01 02 03 "
                     "04 0A 0B 0C 0D 50 18 20 00 00 00 00 00 61 62 63 64");
    EXPECT_EQ(Lines{"IP Packet: IP"}, Headings(second.lines));
    EXPECT_EQ("0x00B9", FieldValue(FieldLines(second.lines), "Fragment offset"));
    // No bytes are reported as left over.
    EXPECT_EQ(0u, second.rest);
    // Brief output names the fragment.
    DecodeSetup brief;
    brief.verbose = false;
    // Same fragment with total length 0x18, in brief mode, where the fragment is named instead of
    // its fields being listed.
    Lines pieces =
        Decode("IP", "45 00 00 18 42 42 00 B9 40 06 00 00 C0 A8 01 0A C0 A8 01 14 04 01 00 17", brief).lines;
    EXPECT_TRUE(Contains(pieces, "IP fragment"));
}

TEST(IpDecoder, IcmpErrorsShowTheReturnedHeader)
{
    const std::string returned =
        "45 00 00 20 33 33 40 00 40 11 84 2B C0 A8 01 14 C0 A8 01 0A 04 02 00 35 00 0C 64 FC";
    Decoded unreachable = Decode("ICMP", "03 03 00 00 00 00 00 00 " + returned);
    EXPECT_EQ("port unreachable", FieldValue(FieldLines(unreachable.lines), "Unreachable reason"));
    EXPECT_EQ((Lines{"ICMP type: Destination Unreachable", "IP Packet: IP", "IP protocol: UDP",
                     "UDP port: UnknownPort"}),
              Headings(unreachable.lines));
    // Code 9 of type 3 is shown as "illegal", and type 5 (redirect) shows its 4 gateway bytes as
    // an address.
    EXPECT_EQ("illegal",
              FieldValue(Fields("ICMP", "03 09 00 00 00 00 00 00 " + returned), "Unreachable reason"));
    EXPECT_EQ("192.168.1.1 (0xC0A80101)",
              FieldValue(Fields("ICMP", "05 01 00 00 C0 A8 01 01 " + returned), "Gateway"));
}

TEST(IpDecoder, Arp)
{
    // ARP request: hardware type 1, protocol 0x0800, address lengths 6 and 4, operation 1.
    const std::string request =
        "00 01 08 00 06 04 00 01 08 00 2B 11 22 33 C0 A8 01 0A 00 00 00 00 00 00 C0 A8 01 14";
    std::vector<FieldLine> fields = Fields("ARP", request);
    EXPECT_EQ("Ethernet (10Mb)", FieldValue(fields, "Hardware type"));
    EXPECT_EQ("0x0800", FieldValue(fields, "Protocol type"));
    EXPECT_EQ("08-00-2B-11-22-33 ", FieldValue(fields, "Sender MAC address"));
    EXPECT_EQ("192.168.1.10", FieldValue(fields, "Sender IP address"));
    EXPECT_EQ("00-00-00-00-00-00 ", FieldValue(fields, "Target MAC address"));
    EXPECT_EQ("192.168.1.20", FieldValue(fields, "Target IP address"));
    // Brief output leaves the target hardware address out.
    DecodeSetup brief;
    brief.verbose = false;
    // Brief output is just the operation, the sender MAC, the sender IP and the target IP.
    EXPECT_EQ((Lines{"Request", "08-00-2B-11-22-33", "192.168.1.10", "192.168.1.20"}),
              Decode("ARP", request, brief).lines);
    // Hardware types 0 and 17 and above are "illegal"; inverse ARP has no hardware type.
    EXPECT_EQ("illegal", FieldValue(Fields("ARP", "00 11 08 00 06 04 00 02"), "Hardware type"));
    EXPECT_EQ("(absent)",
              FieldValue(Fields("ARP", "00 0F 08 00 02 04 00 08 18 41 C0 A8 01 0A 04 01 00 00 00 00"),
                         "Hardware type"));
}

TEST(IpDecoder, FrameRelayAddresses)
{
    // Two bytes "18 41": 0x18 >> 2 = 6 and 0x41 >> 4 = 4, so 6 × 16 + 4 = 100; four bytes "18 41
    // 02 04" give (100 << 13) + (1 << 6) + (0x04 >> 2) = 819265.
    struct
    {
        const char* address;
        const char* dlci;
    } cases[] = {
        {"61", "24"},             // one byte: byte >> 2
        {"18 41", "100"},         // two bytes
        {"18 41 02", "100"},      // three bytes, final byte without DLCI bits: 10 bits
        {"04 11 04", "1089"},     // three bytes: 16 bits
        {"18 41 02 03", "12801"}, // four bytes, final byte without DLCI bits: 17 bits
        {"18 41 02 04", "819265"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.address);
        std::string address = test.address;
        int length = static_cast<int>(Hex(address).size());
        // Hardware type 15, operation 8, with the address byte count as the hardware length and
        // the same address used as both sender and target.
        std::string packet = oxet_format("00 0F 08 00 %02X 04 00 08 ", length) + address + " C0 A8 01 0A " +
                             address + " 00 00 00 00";
        EXPECT_EQ(test.dlci, FieldValue(Fields("ARP", packet), "Sender FR address"));
    }
}

TEST(IpDecoder, RoutingTracepointRecords)
{
    // word0 = 3 selects the error record, whose two leading bytes come before the IP header.
    DecodeSetup setup;
    setup.word0 = 3;
    Decoded dropped = Decode("IP_ROUTING",
                             "09 00 45 00 00 1C 1C 46 40 00 00 01 00 00 C0 A8 01 0A C0 A8 01 14 08 00 F7 "
                             "F7 00 07 00 08",
                             setup);
    EXPECT_EQ((Lines{"routing context: IPerror", "IP error: ttl_expired", "IP Packet: IP",
                     "ICMP type: Echo Request"}),
              Headings(dropped.lines));
    // An unmatched word0 is reported at offset 0.
    setup.word0 = 9;
    EXPECT_TRUE(Contains(Decode("IP_ROUTING", "45 00", setup).Visible(),
                         "At offset 0 into the packet the value 0x9 was unmatched"));
}

TEST(IpDecoder, ChecksumAndTotalLength)
{
    // Total length 28 in a record of 40 bytes: the pad is not decoded as ICMP.
    Decoded decoded =
        Decode("IP", "45 00 00 1C 01 00 40 00 FF 01 F7 71 C0 A8 01 14 C0 A8 01 0A 08 00 F7 FD 00 01 00 "
                     "01 EE EE EE EE EE EE EE EE EE EE EE EE");
    std::vector<FieldLine> fields = FieldLines(decoded.lines);
    EXPECT_EQ("0xF771", FieldValue(fields, "Verified checksum"));
    EXPECT_EQ("0x0001", FieldValue(fields, "Sequence number"));
    EXPECT_EQ(12u, decoded.rest);
    // With a wrong stored checksum, the label changes and both the stored and the computed value
    // are shown.
    EXPECT_EQ("Packet=0xF772, Correct=0xF771",
              FieldValue(Fields("IP", "45 00 00 1C 01 00 40 00 FF 01 F7 72 C0 A8 01 14 C0 A8 01 0A"),
                         "*** BAD CHECKSUM ***"));
}

// ---- Goldens and the packet analyser ----------------------------------------------------------

class IpDecoderRun : public ProtocolDecodeTest
{
};

TEST_F(IpDecoderRun, Goldens)
{
    ExpectGolden("ip-verbose", FramesText("ip.frames", true));
    ExpectGolden("ip-brief", FramesText("ip.frames", false));
}

// Each link-1 frame's field values are checked against an external packet analyser; in every pair
// the two numbers choose which analyser occurrence and which of our labelled lines are compared,
// counting from 0.
TEST(IpDecoderAnalyser, FieldValues)
{
    int compared = 0;
    for (const Frame& frame : FramesOf("ip.frames"))
    {
        if (frame.link != 1)
        {
            continue;
        }
        std::vector<AnalyserPair> pairs;
        // Bytes 12 and 13 hold the EtherType 0x0806, so the frame is ARP; otherwise the IP header
        // starts at byte 14.
        if (frame.data[12] == 0x08 && frame.data[13] == 0x06)
        {
            pairs = {
                {"arp.proto.type", "Protocol type", 0, 1},     {"arp.hw.size", "Hardware address length"},
                {"arp.proto.size", "Protocol address length"}, {"arp.src.hw_mac", "Sender MAC address"},
                {"arp.src.proto_ipv4", "Sender IP address"},   {"arp.dst.hw_mac", "Target MAC address"},
                {"arp.dst.proto_ipv4", "Target IP address"}};
        }
        else
        {
            // Our first address lines are the Ethernet header's.
            pairs = {{"ip.len", "Total length"},
                     {"ip.id", "Packet identifier"},
                     {"ip.ttl", "Time to live"},
                     {"ip.checksum", "Verified checksum"},
                     {"ip.src", "Source Address", 0, 1}};
            if ((frame.data[14] & 15) == 5)
            {
                pairs.push_back(
                    {"ip.dst", "Destination Address", 0, 1}); // a source route changes the analyser's
            }
            // The header-length nibble at byte 14 places ICMP; for example, nibble 5 gives 14 + 20
            // = 34.
            int icmp = 14 + (frame.data[14] & 15) * 4;
            // Byte 23 is the IP protocol: 1 is ICMP, and 4 below is IP in IP, whose inner header
            // supplies the second addresses and checksum.
            if (frame.data[23] == 1 && (frame.data[icmp] == 0 || frame.data[icmp] == 8))
            {
                pairs.push_back({"icmp.ident", "Identifier"});
                pairs.push_back({"icmp.seq", "Sequence number"});
            }
            if (frame.data[23] == 1 && frame.data[icmp] == 5)
            {
                pairs.push_back({"icmp.redir_gw", "Gateway"});
            }
            if (frame.data[23] == 1 && frame.data[icmp] == 3)
            {
                // The returned header: the analyser's second occurrences, our second lines.
                pairs.push_back({"ip.src", "Source Address", 1, 2});
                pairs.push_back({"ip.dst", "Destination Address", 1, 2});
            }
            if (frame.data[23] == 4)
            {
                pairs.push_back({"ip.src", "Source Address", 1, 2});
                pairs.push_back({"ip.dst", "Destination Address", 1, 2});
                pairs.push_back({"ip.checksum", "Verified checksum", 1, 1});
            }
            if (frame.data[22] == 0 && frame.data[21] != 0)
            {
                pairs.push_back({"ip.frag_offset", "Fragment offset"});
            }
        }
        ExpectAnalyserAgrees(frame, pairs, "ip.check_checksum:TRUE");
        ++compared;
    }
    // Requires at least 8 compared frames, so the test cannot pass when few frames qualify.
    EXPECT_GE(compared, 8);
}

} // namespace
} // namespace oxet_test
