// LAN framing and LLC: Ethernet and 802.3 (with and without the frame check),
// LLC, SNAP, FDDI, token ring and bridge protocol data units.
#include "oxet/engine/decoders/lan.h"
#include "protocol_test_support.h"

#include <tuple>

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

bool Contains(const Lines& lines, const std::string& text)
{
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

const std::string ADDRESSES = "00 1B 21 3A 4F 5E 08 00 2B 11 22 33 ";
const std::string SNAP_IP =
    "AA AA 03 00 00 00 08 00 45 00 00 1C 01 00 40 00 FF 01 F7 71 C0 A8 01 0A C0 A8 01 14 "
    "08 00 F7 FD 00 01 00 01";
const std::string ETHERNET_IP = ADDRESSES +
                                "08 00 45 00 00 1C 01 00 40 00 FF 01 F7 71 C0 A8 01 0A C0 A8 01 14 "
                                "08 00 F7 FD 00 01 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                                "00 00";

TEST(LanDecoder, TypeOrLengthBoundary)
{
    struct
    {
        const char* typeLength;
        const char* heading;
    } cases[] = {
        {"05 DC ", "NI length: IEEE 802.3"},
        {"05 DD ", "NI length: EthernetII"},
        {"06 00 ", "NI length: EthernetII"},
        {"00 00 ", "NI length: IEEE 802.3"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.typeLength);
        Lines headings = Headings(Decode("CSMA-CD", ADDRESSES + test.typeLength + SNAP_IP).lines);
        ASSERT_FALSE(headings.empty());
        EXPECT_EQ(test.heading, headings[0]);
    }
}

TEST(LanDecoder, LengthFieldEndsTheFrame)
{
    // A topology-change BPDU in an 802.3 frame of length 7 padded to 60 bytes:
    // the BPDU ends at the stated length and the 39 pad bytes are only dumped.
    std::string frame = ADDRESSES + "00 07 42 42 03 00 00 00 80";
    for (int index = 0; index < 39; ++index)
    {
        frame += " 00";
    }
    Decoded decoded = Decode("CSMA-CD", frame);
    EXPECT_EQ("7", FieldValue(FieldLines(decoded.lines), "length"));
    EXPECT_TRUE(Contains(Headings(decoded.lines), "802.1d types: Topology change notfication"));
    EXPECT_EQ(39u, decoded.rest);
}

TEST(LanDecoder, FrameCheckSequence)
{
    // The CRC-32 as transmitted, least significant byte first.
    std::string good = ETHERNET_IP + " 0E 2F B1 76";
    EXPECT_EQ("0x0E2FB176", FieldValue(Fields("CSMA-crc", good), "Verified CRC"));
    // One data bit flipped: both values, and decoding goes on.
    Bytes flipped = Hex(good);
    flipped[40] ^= 0x10;
    Decoded decoded = DecodeLines(&csma_crc_table, flipped);
    std::vector<FieldLine> fields = FieldLines(decoded.lines);
    EXPECT_EQ("(absent)", FieldValue(fields, "Verified CRC"));
    EXPECT_EQ("76B12F0E, expected 9677842B", FieldValue(fields, "*** BAD CRC ***"));
    EXPECT_EQ("Unknown value 2048", FieldValue(fields, "Protocol type"));
    // A record of the two addresses and the type only: the covered bytes are
    // the first 10; no record of 4 bytes or less gets a verdict.
    EXPECT_EQ("(absent)", FieldValue(Fields("CSMA-crc", "00 1B 21 3A"), "Verified CRC"));
}

TEST(LanDecoder, SnapHandsOnAtTheProtocolIdentifier)
{
    // 00-00-00 with 0x0800 reaches the IP decoder with base on the IP header.
    Decoded decoded = Decode("CSMA-CD", ADDRESSES + "00 24 " + SNAP_IP);
    EXPECT_EQ("0000000800", FieldValue(FieldLines(decoded.lines), "PID"));
    EXPECT_TRUE(Contains(Headings(decoded.lines), "IEEE802.2 SAP: SNAP"));
    // 08-00-07 with 0x809B reaches AppleTalk with base after the identifier.
    decoded = Decode("CSMA-CD", ADDRESSES + "00 0C AA AA 03 08 00 07 80 9B 01 02 03 04");
    EXPECT_EQ("080007809B", FieldValue(FieldLines(decoded.lines), "PID"));
    EXPECT_EQ(4u, decoded.rest);
    // An organisation code without an entry is reported as unmatched.
    decoded = Decode("CSMA-CD", ADDRESSES + "00 0C AA AA 03 00 00 01 80 9B 01 02 03 04");
    EXPECT_TRUE(Contains(decoded.Visible(), "At offset 17 into the packet the value 0x1 was unmatched"));
}

TEST(LanDecoder, TokenRingRoutingField)
{
    // Routing-information indicator set, routing field of 6 bytes: 20 bytes before the LLC header.
    Decoded decoded =
        Decode("TOKEN-RING", "10 40 40 00 12 34 56 78 90 00 5A 11 22 33 06 30 00 11 00 20 42 42 03 "
                             "00 00 00 80");
    EXPECT_TRUE(Contains(Headings(decoded.lines), "IEEE802.2 SAP: 802.1d"));
    EXPECT_TRUE(Contains(Headings(decoded.lines), "802.1d types: Topology change notfication"));
    // Without the indicator the LLC header follows the 14-byte header.
    decoded = Decode("TOKEN-RING", "10 40 40 00 12 34 56 78 10 00 5A 11 22 33 42 42 03 00 00 00 80");
    EXPECT_TRUE(Contains(Headings(decoded.lines), "802.1d types: Topology change notfication"));
    // A MAC frame (frame control 0x00) matches no entry.
    decoded = Decode("TOKEN-RING", "10 00 C0 00 00 00 00 01 10 00 5A 11 22 33");
    EXPECT_TRUE(Contains(decoded.Visible(), "At offset 1 into the packet the value 0x0 was unmatched"));
}

TEST(LanDecoder, OwnProtocolTypeLengthWord)
{
    // Type 0x6001 with a length word of 10 lowers end to 14 bytes after the
    // type field; the AppleTalk type has no length word.
    std::string frame = ADDRESSES + "60 01 0A 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10";
    Decoded decoded = Decode("CSMA-CD", frame);
    EXPECT_EQ("10", FieldValue(FieldLines(decoded.lines), "Length"));
    EXPECT_TRUE(Contains(Headings(decoded.lines), "Enet protocol: Pivel dump/load"));
    // The only "Length" is the datagram header's own, read right after the type.
    decoded = Decode("CSMA-CD", ADDRESSES + "80 9B 0A 00");
    EXPECT_EQ("2560", FieldValue(FieldLines(decoded.lines), "Length"));
    EXPECT_EQ("(absent)", FieldValue(FieldLines(decoded.lines), "Length", 1));
    EXPECT_TRUE(Contains(Headings(decoded.lines), "Enet protocol: Appletalk"));
}

TEST(LanDecoder, ConfigurationTestingProtocol)
{
    // Skip count 0, a forward function to a MAC address, then a reply.
    std::vector<FieldLine> fields =
        Fields("CSMA-CD", ADDRESSES + "90 00 00 00 02 00 08 00 2B 11 22 33 01 00 00 00");
    EXPECT_EQ("08-00-2B-11-22-33", FieldValue(fields, "Destination Address", 1).substr(0, 17));
    EXPECT_EQ("Reply", FieldValue(fields, "Next function"));
    // Skip count 8 jumps over the first function.
    fields = Fields("CSMA-CD", ADDRESSES + "90 00 08 00 02 00 08 00 2B 11 22 33 01 00 07 00");
    EXPECT_EQ("7", FieldValue(fields, "receipt number"));
}

TEST(LanDecoder, BridgeProtocolDataUnits)
{
    std::vector<FieldLine> hello =
        Fields("BRIDGE", "00 00 00 00 81 80 00 00 00 C0 12 34 56 00 00 00 13 80 01 00 AA "
                         "BB CC DD EE 80 02 01 00 14 00 02 00 0F 80");
    EXPECT_EQ("0x01", FieldValue(hello, "Topology change"));
    EXPECT_EQ("0x80", FieldValue(hello, "Topology change Ack"));
    EXPECT_EQ("(absent)", FieldValue(hello, "version"));
    EXPECT_EQ("32768", FieldValue(hello, "Root priority"));
    EXPECT_EQ("19", FieldValue(hello, "Root path cost"));
    EXPECT_EQ("1 seconds", FieldValue(hello, "Message age"));
    EXPECT_EQ("20 seconds", FieldValue(hello, "Max age"));
    EXPECT_EQ("2 seconds", FieldValue(hello, "Hello time"));
    EXPECT_EQ("15.500 seconds", FieldValue(hello, "Forward delay"));
    // A topology-change notification: the protocol identifier and a non-zero version only.
    std::vector<FieldLine> change = Fields("BRIDGE", "00 00 02 80");
    ASSERT_EQ(2u, change.size());
    EXPECT_EQ("Protocol ID", change[0].label);
    EXPECT_EQ("0x02", FieldValue(change, "version"));
    // The older hello: flags by name, unknown bits as "??".
    std::vector<FieldLine> older =
        Fields("BRIDGE", "E1 1B 01 43 00 80 AA 00 04 00 01 04 00 10 00 40 08 00 2B 11 22 "
                         "33 03 01 02 0F 14");
    EXPECT_EQ("0x43 TC, AF, ??", FieldValue(older, "Hello flags"));
    EXPECT_EQ("16", FieldValue(older, "Root cost"));
}

// ---- Goldens and the packet analyser ----------------------------------------------------------

class LanDecoderRun : public ProtocolDecodeTest
{
};

TEST_F(LanDecoderRun, Goldens)
{
    ExpectGolden("lan-verbose", FramesText("lan.frames", true));
    ExpectGolden("lan-brief", FramesText("lan.frames", false));
}

TEST(LanDecoderAnalyser, FieldValues)
{
    int compared = 0;
    for (const Frame& frame : FramesOf("lan.frames"))
    {
        if (frame.link < 0)
        {
            continue;
        }
        std::vector<AnalyserPair> pairs;
        std::string preferences;
        if (frame.type == "CSMA-CD" || frame.type == "CSMA-crc")
        {
            pairs = {{"eth.dst", "Destination Address"}, {"eth.src", "Source Address"}};
            if (frame.data[12] > 5)
            {
                pairs.push_back({"eth.type", "Protocol type"});
            }
            else
            {
                pairs.push_back({"eth.len", "length"});
                pairs.push_back({"llc.dsap", "destination SAP"});
            }
            if (frame.type == "CSMA-crc")
            {
                preferences = "eth.fcs:Always";
            }
            if (frame.data[14] == 0x42 && frame.data[20] == 0)
            {
                pairs.insert(pairs.end(), {{"stp.protocol", "Protocol ID"},
                                           {"stp.root.prio", "Root priority"},
                                           {"stp.root.hw", "Root Address"},
                                           {"stp.root.cost", "Root path cost"},
                                           {"stp.bridge.prio", "Bridge priority"},
                                           {"stp.bridge.hw", "Bridge Address"}});
            }
            if (frame.data[12] == 0x90)
            {
                pairs.push_back({"loop.forwarding_address", "Destination Address", 0, 1});
            }
        }
        else if (frame.type == "TOKEN-RING")
        {
            pairs = {{"tr.ac", "Access Control"},
                     {"tr.fc", "Frame Control"},
                     {"tr.dst", "Destination"},
                     {"tr.src", "Source"}};
        }
        else if (frame.type == "FDDI")
        {
            pairs = {{"fddi.fc", "Frame control"},
                     {"fddi.dst", "Destination MAC address"},
                     {"fddi.src", "Source MAC address"}};
        }
        ExpectAnalyserAgrees(frame, pairs, preferences);
        ++compared;
    }
    EXPECT_GE(compared, 7);
}

TEST(LanDecoderAnalyser, FrameCheckVerdicts)
{
    // The analyser's verdict on the frame check sequence (1 good, 0 bad) against ours.
    Bytes good = Hex(ETHERNET_IP + " 0E 2F B1 76");
    Bytes bad = good;
    bad[40] ^= 0x10;
    for (const auto& [frame, verdict, label] :
         {std::tuple{good, "1", "Verified CRC"}, {bad, "0", "*** BAD CRC ***"}})
    {
        std::vector<std::string> status =
            AnalyserFields(1, frame, {"eth.fcs.status"}, "eth.fcs:Always -o eth.check_fcs:TRUE");
        EXPECT_EQ(verdict, status[0]);
        EXPECT_NE("(absent)", FieldValue(FieldLines(DecodeLines(&csma_crc_table, frame).lines), label));
    }
}

} // namespace
} // namespace oxet_test
