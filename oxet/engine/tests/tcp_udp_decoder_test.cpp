// TCP and UDP headers, their checksums and ports, and the applications of the well-known ports.
#include "protocol_test_support.h"

namespace oxet_test
{
namespace
{

using Lines = std::vector<std::string>;

// Looks the packet type up by name and decodes the hex bytes with it. The setup defaults to an
// empty DecodeSetup.
Decoded Decode(const char* type, const std::string& hex, DecodeSetup setup = {})
{
    return DecodeLines(packet_type_lookup(type, nullptr), Hex(hex), setup);
}

std::vector<FieldLine> Fields(const char* type, const std::string& hex)
{
    return FieldLines(Decode(type, hex).lines);
}

// Builds a UDP datagram in hex: big-endian source and destination ports, the length as 8 header
// bytes plus the data's byte count, a zero checksum, and then the data. For example, Udp(520, 520,
// "02 02 00 00") gives "02 08 02 08 00 0C 00 00 02 02 00 00".
std::string Udp(int source, int destination, const std::string& data)
{
    return oxet_format("%02X %02X %02X %02X %02X %02X 00 00 ", source >> 8, source & 255, destination >> 8,
                       destination & 255, (8 + static_cast<int>(Hex(data).size())) >> 8,
                       (8 + static_cast<int>(Hex(data).size())) & 255) +
           data;
}

// The expected headings use the source port when it names an application and the destination port
// otherwise. So (520, 69) gives RIP, (69, 520) gives TFTP, (1025, 69) falls through to TFTP on the
// destination, and two unknown ports give UnknownPort.
TEST(TcpUdpDecoder, PortSelection)
{
    struct
    {
        int source;
        int destination;
        const char* heading;
    } cases[] = {
        {1025, 69, "UDP port: TFTP"}, {520, 69, "UDP port: RIP"},
        {69, 520, "UDP port: TFTP"},  {4000, 161, "UDP port: SNMP"},
        {68, 67, "UDP port: BOOTPC"}, {4000, 4001, "UDP port: UnknownPort"},
        {521, 521, "UDP port: RIP6"}, {137, 4000, "UDP port: netbios-name service"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.heading);
        // The four data bytes give the application decoder something to read. Only the first
        // heading, the port choice, is compared.
        Lines headings = Headings(Decode("UDP", Udp(test.source, test.destination, "00 01 00 00")).lines);
        ASSERT_FALSE(headings.empty());
        EXPECT_EQ(test.heading, headings[0]);
    }
    // The source port 0x006E is 110, so POP3 again comes from the source port. Byte 12 is 0x50, a
    // 20-byte header, which leaves 2B 4F 4B ("+OK") as data.
    EXPECT_EQ("TCP port: POP3",
              Headings(Decode("TCP", "00 6E 04 03 00 00 00 01 00 00 00 00 50 18 10 00 00 00 00 00 "
                                     "2B 4F 4B")
                           .lines)[0]);
}

TEST(TcpUdpDecoder, TcpHeaderUnderIp)
{
    // Data offset 5: 20 bytes before the application; byte 12 = 0x50 shows 20.
    const std::string segment =
        "45 00 00 2B 1C 46 40 00 40 06 9B 18 C0 A8 01 0A C0 A8 01 14 04 01 00 17 01 02 03 04 "
        "0A 0B 0C 0D 50 18 20 00 29 C2 00 00 61 62 63";
    // The IP header byte 0x45 gives a 20-byte header, 0x2B is a total length of 43, and protocol 6
    // is TCP. The TCP header starts at byte 20 with ports 0x0401 and 0x0017.
    Decoded decoded = Decode("IP", segment);
    std::vector<FieldLine> fields = FieldLines(decoded.lines);
    EXPECT_EQ("0x29C2", FieldValue(fields, "Verified TCP checksum"));
    EXPECT_EQ("20", FieldValue(fields, "TCP header length"));
    EXPECT_EQ("0x18 PSH, ACK", FieldValue(fields, "TCP flags"));
    // Port 23 has no name in the decoder's port table, so it is shown as an unknown value.
    EXPECT_EQ("Unknown value 23", FieldValue(fields, "Destination port"));
    // Offset 40 is the first data byte after the 20-byte IP header and the 20-byte TCP header. The
    // third visible line from the end is the message for that offset.
    EXPECT_EQ("At offset 40 into the packet the value 0x0 was unmatched",
              decoded.Visible()[decoded.Visible().size() - 3]);
    // A wrong checksum: stored and computed values.
    std::string bad = segment;
    // Only the stored bytes change. The decoder still computes 0x29C2 and reports both values.
    bad.replace(bad.find("29 C2"), 5, "28 C3");
    EXPECT_EQ("Packet=0x28C3, Correct=0x29C2", FieldValue(Fields("IP", bad), "*** BAD CHECKSUM ***"));
    // The datagram cut short: the checksum cannot be verified.
    EXPECT_EQ("0x29C2",
              FieldValue(Fields("IP", segment.substr(0, segment.size() - 9)), "Unverified checksum"));
}

TEST(TcpUdpDecoder, UdpChecksumZeroIsVerified)
{
    // The datagram carries ports 0x1388 and 0x1389, a length of 0x0D (8 header bytes plus
    // "hello"), and a stored checksum of 00 00. The test expects that zero reported as verified.
    EXPECT_EQ("0x0000",
              FieldValue(Fields("IP", "45 00 00 21 1C 46 40 00 40 11 9B 17 C0 A8 01 0A C0 A8 01 14 13 88 13 "
                                      "89 00 0D 00 00 68 65 6C 6C 6F"),
                         "Verified UDP checksum"));
}

TEST(TcpUdpDecoder, Rip)
{
    // Command 1, version 1, with one entry of address family 0 and metric 0x10 (16) is decoded as
    // a request for the whole table.
    EXPECT_EQ(
        "Full network request",
        FieldValue(Fields("RIP", "01 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 10"),
                   "RIP Networks..."));
    std::string response = "02 01 00 00";
    for (int route = 1; route <= 3; ++route)
    {
        response +=
            oxet_format(" 00 02 00 00 0A %02X 00 00 00 00 00 00 00 00 00 00 00 00 00 %02X", route, route);
    }
    std::vector<FieldLine> fields = Fields("RIP", response);
    EXPECT_EQ("3", FieldValue(fields, "RIP Networks..."));
    for (int route = 0; route < 3; ++route)
    {
        // The third argument picks the nth field with that label, one per route.
        EXPECT_EQ(oxet_format("10.%d.0.0 @ %d", route + 1, route + 1),
                  FieldValue(fields, "network @ metric", route));
    }
    // A version other than 1 on the RIP port.
    EXPECT_EQ("(packet contains 0x02 expected 0x01)",
              FieldValue(Fields("UDP", Udp(520, 520, "02 02 00 00")), "unrecognized RIP version"));
}

TEST(TcpUdpDecoder, DhcpOptions)
{
    std::string bootp =
        "02 01 06 00 39 03 F3 26 00 00 80 00 00 00 00 00 C0 A8 01 32 C0 A8 01 01 00 00 00 00 00 1B "
        "21 3A 4F 5E";
    // Pads the rest of chaddr (10 bytes), sname (64) and file (128), so the options begin at byte
    // 236.
    for (int index = 0; index < 10 + 64 + 128; ++index)
    {
        bootp += " 00";
    }
    std::string options =
        " 63 82 53 63 35 01 05 01 04 FF FF FF 00 33 04 00 01 51 80 00 0C 05 68 6F 73 74 31 C8 02 AB "
        "CD FF 35 01 01";
    std::vector<FieldLine> fields = Fields("UDP", Udp(67, 68, bootp + options));
    EXPECT_EQ("DHCPack", FieldValue(fields, "Message"));
    EXPECT_EQ("255.255.255.0", FieldValue(fields, "Subnet Mask Value"));
    EXPECT_EQ("1 00:00:00", FieldValue(fields, "IP Address Lease Time"));
    EXPECT_EQ("host1", FieldValue(fields, "Hostname string"));
    EXPECT_EQ("ABCD", FieldValue(fields, "Unassigned in RFC1533"));
    EXPECT_EQ("", FieldValue(fields, "End of options"));
    // A second "Message" line would appear only if decoding carried on past option 255 into the
    // trailing option 53.
    EXPECT_EQ(1, std::count_if(fields.begin(), fields.end(),
                               [](const FieldLine& field) { return field.label == "Message"; }))
        << "nothing after the end option";
    // Neither 0 nor the magic cookie: unmatched.
    Decoded other = Decode("UDP", Udp(67, 68, bootp + " 01 02 03 04"));
    // The second-to-last visible line names the field where matching stopped.
    EXPECT_EQ("Decoding Magic Identifier within BOOTPS", other.Visible()[other.Visible().size() - 2]);
}

TEST(TcpUdpDecoder, VrcAddresses)
{
    std::vector<FieldLine> fields =
        Fields("UDP", Udp(247, 247, "02 01 01 02 00 00 1E 00 00 00 64 0A 00 00 01 0A 00 00 02"));
    EXPECT_EQ("10.0.0.1 (0x0A000001)", FieldValue(fields, "IP address", 0));
    EXPECT_EQ("10.0.0.2 (0x0A000002)", FieldValue(fields, "IP address", 1));
    EXPECT_EQ("00:00:30", FieldValue(fields, "Hold time"));
}

TEST(TcpUdpDecoder, Tftp)
{
    // A read request: opcode 1, then the filename "boot.img" and the mode "octet", each ending in
    // a zero byte.
    EXPECT_EQ("boot.img",
              FieldValue(Fields("TFTP", "00 01 62 6F 6F 74 2E 69 6D 67 00 6F 63 74 65 74 00"), "Filename"));
    // An error packet: opcode 5, error code 1, then a message ending in a zero byte.
    std::vector<FieldLine> error = Fields("TFTP", "00 05 00 01 46 69 6C 65 20 6E 6F 74 20 66 6F 75 6E 64 00");
    EXPECT_EQ("1", FieldValue(error, "Error code"));
    EXPECT_EQ("File not found", FieldValue(error, "Error message"));
}

// ---- Goldens and the packet analyser ----------------------------------------------------------

class TcpUdpDecoderRun : public ProtocolDecodeTest
{
};

TEST_F(TcpUdpDecoderRun, Goldens)
{
    // The same frames file is decoded in verbose and brief form, and each result is compared with
    // its stored golden text.
    ExpectGolden("tcp-udp-verbose", FramesText("tcp_udp.frames", true));
    ExpectGolden("tcp-udp-brief", FramesText("tcp_udp.frames", false));
}

// Decodes each frame both here and with the external analyser, then compares the analyser's named
// fields with the labels this decoder prints.
TEST(TcpUdpDecoderAnalyser, FieldValues)
{
    int compared = 0;
    for (const Frame& frame : FramesOf("tcp_udp.frames"))
    {
        // Only frames of link type 1 are compared. The offsets below assume a 14-byte link header
        // in front of the IP header.
        if (frame.link != 1)
        {
            continue;
        }
        std::vector<AnalyserPair> pairs;
        // The IP header length comes from the low nibble of its first byte. For 0x45 the transport
        // header starts at 14 + 5 × 4 = 34.
        int transport = 14 + (frame.data[14] & 15) * 4;
        int source = frame.data[transport] << 8 | frame.data[transport + 1];
        int destination = frame.data[transport + 2] << 8 | frame.data[transport + 3];
        // Byte 23 is the IP protocol field (14 + 9). Protocol 6 is TCP, and every other value is
        // handled as UDP.
        if (frame.data[23] == 6)
        {
            pairs = {{"tcp.checksum", "Verified TCP checksum"}, {"tcp.seq_raw", "TCP sequence"},
                     {"tcp.ack_raw", "TCP acknowledge"},        {"tcp.hdr_len", "TCP header length"},
                     {"tcp.window_size_value", "TCP window"},   {"tcp.urgent_pointer", "Urgent pointer"}};
        }
        else
        {
            pairs = {{"udp.checksum", "Verified UDP checksum"}, {"udp.length", "UDP length"}};
            if (source == 520 && destination == 520)
            {
                pairs.push_back({"rip.version", "RIP version"});
                pairs.push_back({"rip.ip", "network @ metric"});
                pairs.push_back({"rip.ip", "network @ metric", 2, 2});
            }
            // DHCP traffic is recognised by source port 67 or 68. Frames from port 67 also compare
            // the server name, file and option fields.
            if (source == 67 || source == 68)
            {
                pairs.insert(pairs.end(), {{"dhcp.hw.len", "Hardware length"},
                                           {"dhcp.hops", "Hops"},
                                           {"dhcp.id", "XID"},
                                           {"dhcp.flags", "Flags"},
                                           {"dhcp.ip.your", "Your IP address"},
                                           {"dhcp.ip.relay", "Gateway IP address"},
                                           {"dhcp.hw.mac_addr", "Client hardware address"}});
                if (source == 67)
                {
                    pairs.insert(pairs.end(), {{"dhcp.server", "Server name"},
                                               {"dhcp.file", "File"},
                                               {"dhcp.option.subnet_mask", "Subnet Mask Value"},
                                               {"dhcp.option.dhcp_server_id", "DHCP Server Identification"},
                                               {"dhcp.option.hostname", "Hostname string"}});
                }
            }
            // transport + 9 is the second byte of the UDP payload (8 header bytes + 1). For TFTP
            // that is the low byte of the opcode: 1 compares the filename, 5 the error code, and
            // anything else the block number.
            int operation = frame.data[transport + 9];
            // Frames from port 520 are left out even when the other port is 69, because the port
            // choice gives them RIP, not TFTP.
            if ((source == 69 || destination == 69) && source != 520)
            {
                pairs.push_back(operation == 1   ? AnalyserPair{"tftp.source_file", "Filename"}
                                : operation == 5 ? AnalyserPair{"tftp.error.code", "Error code"}
                                                 : AnalyserPair{"tftp.block", "Block Number"});
            }
        }
        // The analyser is run with the TCP and UDP checksum checks on, so its checksum fields line
        // up with the verified checksums printed here.
        ExpectAnalyserAgrees(frame, pairs, "tcp.check_checksum:TRUE -o udp.check_checksum:TRUE");
        ++compared;
    }
    // At least nine frames must have been compared, so a frames file that has lost frames or
    // changed link type fails here.
    EXPECT_GE(compared, 9);
}

} // namespace
} // namespace oxet_test
