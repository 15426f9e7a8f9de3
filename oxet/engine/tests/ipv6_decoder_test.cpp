// IPv6 headers and extension headers, ICMPv6 with neighbour discovery, address text and RIPng.
#include "protocol_test_support.h"

namespace oxet_test
{
namespace
{

using Lines = std::vector<std::string>;

// Finds the decoder table registered under type, turns the spaced hex text into bytes and returns
// the lines the decoder printed, along with what it left undecoded.
Decoded Decode(const char* type, const std::string& hex)
{
    return DecodeLines(packet_type_lookup(type, nullptr), Hex(hex));
}

// Keeps only the printed lines that parse as a label and a value, so a test can look a field up by
// its label.
std::vector<FieldLine> Fields(const char* type, const std::string& hex)
{
    return FieldLines(Decode(type, hex).lines);
}

const std::string SOURCE = "FE 80 00 00 00 00 00 00 02 00 5E FF FE 00 53 01 ";
const std::string ALL_NODES = "FF 02 00 00 00 00 00 00 00 00 00 00 00 00 00 01 ";

// Builds the fixed 40-byte header: version 6 with zero traffic class and flow label, then the
// payload length big-endian in two bytes, the next-header value and hop limit 0xFF, then SOURCE
// and ALL_NODES. For example, Header(40, 44) gives "60 00 00 00 00 28 2C FF" followed by the two
// addresses.
std::string Header(int payloadLength, int next)
{
    return oxet_format("60 00 00 00 %02X %02X %02X FF ", payloadLength >> 8, payloadLength & 255, next) +
           SOURCE + ALL_NODES;
}

TEST(Ipv6Decoder, AddressText)
{
    // The expected texts keep four digits per group, leading zeros included. Only the first run of
    // two or more zero groups becomes "::", so the lone zero in 0001:0000:0002 stays and the
    // second run in the 2001 case stays.
    struct
    {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"00 00 00 00 00 00 00 00 00 00 FF FF 0A 01 02 03", "::FFFF:10.1.2.3"},
        {"00 00 00 00 00 00 00 00 00 00 00 00 0A 01 02 03", "::10.1.2.3"},
        {"00 01 00 00 00 02 00 03 00 04 00 05 00 06 00 07", "0001:0000:0002:0003:0004:0005:0006:0007"},
        {"FE 80 00 00 00 00 00 00 02 00 5E FF FE 00 53 01", "FE80::0200:5EFF:FE00:5301"},
        {"00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01", "::0001"},
        {"FF 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "FF02::0"},
        {"20 01 0D B8 00 00 00 00 00 01 00 00 00 00 00 01", "2001:0DB8::0001:0000:0000:0001"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.text);
        // Payload length 0 and next header 0x3B, so only the header is decoded. test.bytes has no
        // trailing space, which is why one is added.
        std::string packet = "60 00 00 00 00 00 3B FF " + std::string(test.bytes) + " " + ALL_NODES;
        EXPECT_EQ(test.text, FieldValue(Fields("IPV6", packet), "Source Address"));
    }
    // Fewer than 16 bytes: no address line at all.
    EXPECT_EQ("(absent)",
              FieldValue(Fields("IPV6", "60 00 00 00 00 00 3B FF FE 80 00 00"), "Source Address"));
}

TEST(Ipv6Decoder, PayloadLengthEndsThePacket)
{
    // Payload length 0 with 60 bytes: all 60 decoded; payload length 8: end at 48.
    std::string echo = "80 00 00 00 00 01 00 01";
    // Twelve zero bytes after the 8-byte echo request (type 0x80) make 40 + 8 + 12 = 60 bytes in
    // all.
    std::string pad = " 00 00 00 00 00 00 00 00 00 00 00 00";
    // Printed when the echo decoder stops at offset 48 while bytes still belong to the packet.
    const std::string left = "No more decoding possible but 12 octets remain after offset 48";
    Lines shown = Decode("IPV6", Header(8, 58) + echo + pad).Visible();
    // Payload length 8 puts the end at 40 + 8 = 48, so the pad lies outside the packet and is not
    // reported.
    EXPECT_EQ(shown.end(), std::find(shown.begin(), shown.end(), left)) << "the pad lies past the end";
    shown = Decode("IPV6", Header(0, 58) + echo + pad).Visible();
    EXPECT_NE(shown.end(), std::find(shown.begin(), shown.end(), left)) << "all 60 bytes are the packet's";
}

TEST(Ipv6Decoder, ExtensionHeaders)
{
    // Next header 0 opens a hop-by-hop header with next 0x3A and length 0 (8 bytes). Its option
    // 0xC2 of 4 bytes holds 0x00011170 = 70000, and an echo reply (0x81) follows.
    Decoded hop = Decode("IPV6", Header(0, 0) + "3A 00 C2 04 00 01 11 70 81 00 00 00 12 34 00 02");
    std::vector<FieldLine> fields = FieldLines(hop.lines);
    EXPECT_EQ("Hop By Hop", FieldValue(fields, "Header Type"));
    EXPECT_EQ("70000", FieldValue(fields, "Jumbo Payload"));
    EXPECT_TRUE(std::find(hop.lines.begin(), hop.lines.end(), "") != hop.lines.end())
        << "an empty line opens it";
    // The hop-by-hop header adds no heading of its own.
    EXPECT_EQ((Lines{"IPV6 Headers: ICMPV6", "ICMPV6 Type: echo reply"}), Headings(hop.lines));
    // A fragment header, then UDP to port 521: RIPng.
    Decoded fragment =
        Decode("IPV6", Header(40, 44) + "11 00 00 00 00 00 12 34 02 09 02 09 00 20 00 00 02 01 00 00 "
                                        "3F FE 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 20 01");
    EXPECT_EQ((Lines{"IPV6 Headers: UDP", "UDP port: RIP6", "RIP6 command: Response"}),
              Headings(fragment.lines));
    // The entry's prefix 3FFE:0001::, tag 0, prefix length 0x20 = 32 and metric 1 print as one
    // value.
    EXPECT_EQ("3FFE:0001::0/32  1  0x0000", FieldValue(FieldLines(fragment.lines), "network metric tag"));
    // A routing header of type 2: printed, and the walk stops; the rest is dumped.
    Decoded routing =
        Decode("IPV6", Header(28, 43) + "06 02 02 01 00 00 00 00 20 01 0D B8 00 00 00 00 00 00 00 00 "
                                        "00 00 00 01 04 01 00 17");
    EXPECT_EQ("2", FieldValue(FieldLines(routing.lines), "Type"));
    EXPECT_EQ(4u, routing.rest);
    EXPECT_TRUE(Headings(routing.lines).empty());
}

TEST(Ipv6Decoder, NeighbourDiscoveryOptions)
{
    std::string target = "FE 80 00 00 00 00 00 00 00 00 00 00 00 00 00 02 ";
    // A neighbour advertisement (0x88) with flags byte 0xE0 and the target, then option type 2 of
    // length 1 (8 bytes). That gives 8 + 16 + 8 = 32.
    std::vector<FieldLine> advertisement =
        Fields("IPV6", Header(32, 58) + "88 00 00 00 E0 00 00 00 " + target + "02 01 00 00 5E 00 53 02");
    EXPECT_EQ("0xE0 R, S, O", FieldValue(advertisement, "Flags"));
    EXPECT_EQ("00-00-5E-00-53-02 ", FieldValue(advertisement, "Target Link-layer address"));
    // Type 7 of length 0 prints "illegal" and ends the options; so does length 0 of a known type.
    for (const char* option : {"07 00 00 00 00 00 00 00", "01 00 00 00 5E 00 53 01 01 01 00 00 5E 00 53 01"})
    {
        SCOPED_TRACE(option);
        // A neighbour solicitation (0x87) with its reserved bytes and the target, then the option
        // under test.
        std::vector<FieldLine> fields =
            Fields("IPV6", Header(32, 58) + "87 00 00 00 00 00 00 00 " + target + option);
        EXPECT_EQ("illegal", FieldValue(fields, "Option Type"));
        EXPECT_EQ("(absent)", FieldValue(fields, "Source Link-layer address"));
    }
    // A redirect's redirected header: a heading "IP Packet: IPV6" and the inner packet.
    std::string inner = "60 00 00 00 00 08 11 FF " + target + ALL_NODES + "04 02 00 35 00 08 00 00";
    // The inner packet is a 40-byte header with payload 8 and next header UDP, plus an 8-byte UDP
    // header. Option type 4 of length 7 spans 56 bytes: its 8-byte header and those 48. The outer
    // payload is 8 + 16 + 16 + 56 = 96.
    Decoded redirect = Decode("IPV6", Header(96, 58) + "89 00 00 00 00 00 00 00 " + target + ALL_NODES +
                                          "04 07 00 00 00 00 00 00 " + inner);
    EXPECT_EQ((Lines{"IPV6 Headers: ICMPV6", "ICMPV6 Type: Redirect", "IP Packet: IPV6", "IPV6 Headers: UDP",
                     "UDP port: UnknownPort"}),
              Headings(redirect.lines));
}

TEST(Ipv6Decoder, RedirectNestingIsBounded)
{
    // Redirects inside redirects, deeper than the nesting limit: dumped, not recursed.
    std::string target = "FE 80 00 00 00 00 00 00 00 00 00 00 00 00 00 02 ";
    std::string packet = "60 00 00 00 00 00 3B FF " + target + ALL_NODES;
    for (int level = 0; level < 12; ++level)
    {
        int size = static_cast<int>(Hex(packet).size());
        // Option length in 8-byte units, rounded up, counting the option's own 8-byte header. For
        // example, 40 bytes give (40 + 15) / 8 = 6 units.
        int units = (size + 8 + 7) / 8;
        std::string option = oxet_format("04 %02X 00 00 00 00 00 00 ", units) + packet;
        // Pads to whole units. Here each level adds 40 + 40 + 8 = 88 bytes from a start of 40, so
        // sizes stay multiples of 8 and no pad is ever added. After 12 levels the packet is 1096
        // bytes.
        while (static_cast<int>(Hex(option).size()) < units * 8)
        {
            option += " 00";
        }
        std::string icmp = "89 00 00 00 00 00 00 00 " + target + ALL_NODES + option;
        packet = Header(static_cast<int>(Hex(icmp).size()), 58) + icmp;
    }
    Decoded decoded = Decode("IPV6", packet);
    // Checks only that the decode returns and prints more than 10 lines.
    EXPECT_GT(decoded.lines.size(), 10u);
}

// ---- Goldens and the packet analyser ----------------------------------------------------------

class Ipv6DecoderRun : public ProtocolDecodeTest
{
};

TEST_F(Ipv6DecoderRun, Goldens)
{
    // Compares the verbose and brief renderings of the frames in ipv6.frames with stored golden
    // texts.
    ExpectGolden("ipv6-verbose", FramesText("ipv6.frames", true));
    ExpectGolden("ipv6-brief", FramesText("ipv6.frames", false));
}

TEST(Ipv6DecoderAnalyser, FieldValues)
{
    int compared = 0;
    for (const Frame& frame : FramesOf("ipv6.frames"))
    {
        // The offsets below assume a 14-byte Ethernet header, which is link type 1.
        if (frame.link != 1)
        {
            continue;
        }
        std::vector<AnalyserPair> pairs = {
            {"ipv6.plen", "Payload Length"}, {"ipv6.hlim", "Hop Limit"}, {"ipv6.flow", "Flow Label"}};
        // Offset 14 + 6 = 20 is the IPv6 next-header byte, and 58 is ICMPv6.
        if (frame.data[20] == 58)
        {
            pairs.insert(pairs.end(), {{"icmpv6.code", "Code"}, {"icmpv6.checksum", "Checksum"}});
            // Offset 14 + 40 = 54 is the ICMPv6 type: 128 echo request, 133 router solicitation,
            // 134 router advertisement, 135 neighbour solicitation, 136 neighbour advertisement.
            switch (frame.data[54])
            {
            case 128:
                pairs.insert(pairs.end(), {{"icmpv6.echo.identifier", "Identifier"},
                                           {"icmpv6.echo.sequence_number", "Sequence number"}});
                break;
            case 134:
                pairs.insert(pairs.end(), {{"icmpv6.nd.ra.cur_hop_limit", "Maximum Hop Limit"},
                                           {"icmpv6.nd.ra.router_lifetime", "Router Lifetime"},
                                           {"icmpv6.nd.ra.reachable_time", "Reachable Time"},
                                           {"icmpv6.nd.ra.retrans_timer", "Retrans Timer"},
                                           {"icmpv6.opt.mtu", "MTU"},
                                           {"icmpv6.opt.prefix.valid_lifetime", "Valid Lifetime"},
                                           {"icmpv6.opt.prefix.preferred_lifetime", "Preferred Lifetime"},
                                           {"icmpv6.opt.linkaddr", "Source Link-layer address"}});
                break;
            case 135:
            case 133:
                pairs.insert(pairs.end(), {{"icmpv6.opt.linkaddr", "Source Link-layer address"}});
                break;
            case 136:
                pairs.insert(pairs.end(), {{"icmpv6.opt.linkaddr", "Target Link-layer address"}});
                break;
            default:
                break;
            }
        }
        if (frame.data[20] == 44)
        {
            pairs.insert(pairs.end(),
                         {{"ipv6.fraghdr.ident", "Identification"}, {"ripng.version", "RIP6 version"}});
        }
        ExpectAnalyserAgrees(frame, pairs);
        ++compared;
    }
    // Fails if the filter skipped the frames, so the test cannot pass with nothing compared.
    EXPECT_GE(compared, 6);
}

} // namespace
} // namespace oxet_test
