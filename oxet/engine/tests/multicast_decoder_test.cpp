// IGMP, DVMRP, PIM and multicast traceroute.
#include "protocol_test_support.h"

namespace oxet_test
{
namespace
{

using Lines = std::vector<std::string>;

// Finds the frame tagged with this line of multicast.frames and decodes its data with the decoder
// looked up from its type. A missing line records a failure and returns an empty Decoded, so the
// test goes on.
Decoded DecodeFrame(int line)
{
    for (const Frame& frame : FramesOf("multicast.frames"))
    {
        if (frame.source == "multicast.frames:" + std::to_string(line))
        {
            return DecodeLines(packet_type_lookup(frame.type.c_str(), nullptr), frame.data);
        }
    }
    ADD_FAILURE() << "no frame at line " << line;
    return {};
}

TEST(MulticastDecoder, IgmpAndDvmrp)
{
    Decoded query = DecodeFrame(2);
    EXPECT_EQ("IGMP: Host Membership Query", Headings(query.lines).back());
    // Index 1 picks the second field with this label.
    EXPECT_EQ("0xEEFF", FieldValue(FieldLines(query.lines), "Verified checksum", 1));
    Decoded report = DecodeFrame(5);
    std::vector<FieldLine> fields = FieldLines(report.lines);
    EXPECT_EQ("255.255.0.0", FieldValue(fields, "Networks using mask..."));
    // In the report, each network after a mask is a field with an empty label, fetched by
    // occurrence 0, 1 and 2.
    EXPECT_EQ((Lines{"10.1.0.0 @ 1", "10.2.0.0 @ 2", "10.3.4.0 @ 3"}),
              (Lines{FieldValue(fields, ""), FieldValue(fields, "", 1), FieldValue(fields, "", 2)}));
    EXPECT_EQ("255.255.255.0", FieldValue(fields, "Networks using mask...", 1));
    EXPECT_EQ("0x5269", FieldValue(fields, "Checksum (unverified)"));
}

TEST(MulticastDecoder, PimJoinPrune)
{
    // Version 1 with two groups: the second group follows the first's source entries.
    std::vector<FieldLine> version1 = FieldLines(DecodeFrame(8).lines);
    EXPECT_EQ("2", FieldValue(version1, "Multicast groups..."));
    EXPECT_EQ("239.2.0.0/ 16", FieldValue(version1, "  Group", 1));
    EXPECT_EQ("2", FieldValue(version1, "    Join...", 1));
    // For version 1, only the presence of the second checksum is checked, not its value.
    EXPECT_NE("(absent)", FieldValue(version1, "Verified checksum", 1));
    // Version nibble 2 and code 3: "Join/Prune" (35) with an RP.
    Decoded version2 = DecodeFrame(10);
    EXPECT_EQ("PIM: Join/Prune", Headings(version2.lines).back());
    std::vector<FieldLine> fields = FieldLines(version2.lines);
    EXPECT_EQ("1", FieldValue(fields, "    RP..."));
    EXPECT_EQ("10.0.0.5 ( RP, WC, S)", FieldValue(fields, "", 1));
    EXPECT_EQ("0x9792", FieldValue(fields, "Verified checksum", 1));
}

TEST(MulticastDecoder, PimRegisterCarriesADatagram)
{
    Decoded decoded = DecodeFrame(12);
    // The headings, in order, show the register message carrying a whole IP datagram, decoded down
    // to its ICMP echo.
    EXPECT_EQ((Lines{"IP Packet: IP", "IGMP: Router PIM Message", "PIM: Register", "IP Packet: IP",
                     "ICMP type: Echo Request"}),
              Headings(decoded.lines));
    EXPECT_EQ("0x38E7", FieldValue(FieldLines(decoded.lines), "Verified checksum", 1));
}

TEST(MulticastDecoder, TracerouteBlocksAndErrors)
{
    std::vector<FieldLine> fields = FieldLines(DecodeFrame(20).lines);
    // Frame 20 has two forwarding errors: a known code shown with its name and hex value, and an
    // unlisted one shown as ?.
    EXPECT_EQ("No room (0x81)", FieldValue(fields, "Forwarding error"));
    EXPECT_EQ("?", FieldValue(fields, "Forwarding error", 1));
    EXPECT_EQ("PIM", FieldValue(fields, "Routing protocol"));
    EXPECT_EQ("8", FieldValue(fields, "Hops"));
}

TEST(MulticastDecoder, ChecksumLengthPastTheData)
{
    // The checksum length reaches past the data, so the checksum stays unverified and no
    // bad-checksum line is shown.
    std::vector<FieldLine> fields = FieldLines(DecodeFrame(23).lines);
    EXPECT_EQ("0xFFFF", FieldValue(fields, "Checksum (unverified)"));
    EXPECT_EQ("(absent)", FieldValue(fields, "*** BAD CHECKSUM ***"));
}

// ---- Goldens and the packet analyser ----------------------------------------------------------

class MulticastDecoderRun : public ProtocolDecodeTest
{
};

TEST_F(MulticastDecoderRun, Goldens)
{
    // Compares the decoded text of every frame in the file, both verbose and brief, with the
    // stored goldens.
    ExpectGolden("multicast-verbose", FramesText("multicast.frames", true));
    ExpectGolden("multicast-brief", FramesText("multicast.frames", false));
}

// Compares our field values with the packet analyser's for frames of link type 1. The pairs to
// compare are chosen by the IGMP type.
TEST(MulticastDecoderAnalyser, FieldValues)
{
    int compared = 0;
    for (const Frame& frame : FramesOf("multicast.frames"))
    {
        if (frame.link != 1)
        {
            continue;
        }
        // The analyser knows IGMP version 1 and the traceroute; the router
        // messages (DVMRP and PIM of types 3 and 4) only as far as the IGMP header.
        std::vector<AnalyserPair> pairs;
        // Masking with 15 keeps the low four bits of the byte at offset 34. For example, 0x12
        // gives type 2, which compares the version, checksum and group address.
        int type = frame.data[34] & 15;
        if (type == 1 || type == 2)
        {
            pairs = {{"igmp.version", "version"},
                     {"igmp.checksum", "Verified checksum", 0, 1},
                     {"igmp.maddr", "Group address"}};
        }
        if (type == 14)
        {
            // Our response TTL and query id follow the older layout (TTL at 23), so they are not compared.
            pairs = {{"igmp.mtrace.saddr", "Source address"},
                     {"igmp.mtrace.raddr", "Destination address"},
                     {"igmp.mtrace.rspaddr", "Response address"},
                     {"igmp.mtrace.max_hops", "Hops"}};
        }
        // Frames of other types have nothing to compare and are not counted.
        if (pairs.empty())
        {
            continue;
        }
        ExpectAnalyserAgrees(frame, pairs);
        ++compared;
    }
    // At least three frames must be compared, so a frames file that loses its IGMP frames fails
    // here.
    EXPECT_GE(compared, 3);
}

} // namespace
} // namespace oxet_test
