// Inter-card packet descriptors (DME) and inter-card control messages (ICC).
#include "descriptor_test_support.h"

namespace oxet_test
{
namespace
{

using Lines = std::vector<std::string>;

// Frames in this file are picked by the line they start on, so each number passed to DecodeFrameAt
// below names one frame of intercard.frames.
constexpr const char* FILE_NAME = "intercard.frames";

// Decodes the frame at the given line and keeps only the label/value field lines, for tests that
// do not need headings or the leftover count.
std::vector<FieldLine> Fields(int line)
{
    return FieldLines(DecodeFrameAt(FILE_NAME, line).lines);
}

// Matches a whole output line exactly, not a substring, so expected strings must carry the
// decoder's column padding.
bool Contains(const Lines& lines, const std::string& wanted)
{
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

TEST(IntercardDecoder, DescriptorFields)
{
    Decoded decoded = DecodeFrameAt(FILE_NAME, 3);
    Lines headings = Headings(decoded.lines);
    ASSERT_FALSE(headings.empty());
    EXPECT_EQ("DME Packet kind: Ethernet", headings.front());
    std::vector<FieldLine> fields = FieldLines(decoded.lines);
    EXPECT_EQ("2", FieldValue(fields, "Queue number"));
    EXPECT_EQ("0", FieldValue(fields, "Bytes in last word"));
    EXPECT_EQ("0x000F", FieldValue(fields, "Final packet address"));
    EXPECT_EQ("120", FieldValue(fields, "Computed length"));
    EXPECT_EQ("0x80 Done", FieldValue(fields, "flags"));
    EXPECT_EQ("291", FieldValue(fields, "Timestamp"));
    EXPECT_EQ("0x0045", FieldValue(fields, "VLAN"));
    EXPECT_EQ("hubport", FieldValue(fields, "Rx Encapsulation"));
    EXPECT_EQ("hubport2", FieldValue(fields, "Dest Encapsulation"));
    EXPECT_EQ("Ethernet", FieldValue(fields, "Current Packet Type"));
    EXPECT_EQ("NI", FieldValue(fields, "Dest Packet Type"));
    EXPECT_EQ("0x0C Multicast, Strip CRC", FieldValue(fields, "rx to tx flags"));
    EXPECT_EQ("control buffer", FieldValue(fields, "Pool type"));
    EXPECT_EQ("2", FieldValue(fields, "Destination subtype"));
    EXPECT_EQ("3", FieldValue(fields, "Source subtype"));
    EXPECT_EQ("0x9A Source", FieldValue(fields, "sniff flags"));
    EXPECT_EQ("Copy unknown", FieldValue(fields, "SA operation"));
    EXPECT_EQ("10", FieldValue(fields, "Protocol Specifier"));
    EXPECT_EQ("9", FieldValue(fields, "Destination Specifier"));
}

TEST(IntercardDecoder, ComputedLength)
{
    // 0x8005 and 0x60: 5 x 8 + 3 - 8 = 35; end drops to 12 + 35, inside the
    // descriptor, which is then reported as cut short and dumped whole.
    Decoded cut = DecodeFrameAt(FILE_NAME, 6);
    std::vector<FieldLine> fields = FieldLines(cut.lines);
    EXPECT_EQ("35", FieldValue(fields, "Computed length"));
    EXPECT_EQ("0x0005", FieldValue(fields, "Final packet address"));
    EXPECT_EQ("0x80 Done", FieldValue(fields, "flags"));
    // One heading means the decoder stopped after the descriptor and did not try the frame behind
    // it.
    EXPECT_EQ(1u, Headings(cut.lines).size()) << "nothing is decoded behind the descriptor";
    EXPECT_TRUE(Contains(cut.Visible(),
                         "*** Incomplete packet, 68 bytes required only 47 remaining, decoding aborted ***"));
    // The undecoded remainder is still reported as a byte count.
    EXPECT_EQ(132u, cut.rest);
    // Top bits 0 in byte 2: a multiple of 8; reserved bits in the flags.
    std::vector<FieldLine> other = Fields(8);
    // 72 is a multiple of 8, so no bytes-in-last-word adjustment takes part.
    EXPECT_EQ("72", FieldValue(other, "Computed length"));
    EXPECT_EQ("0x40 Null", FieldValue(other, "flags"));
    // Flag bits without a name are not dropped silently but reported as reserved.
    EXPECT_EQ("0xE5 Strip CRC, Reverse Addr, Reserved bits set", FieldValue(other, "rx to tx flags"));
}

TEST(IntercardDecoder, MalformedDescriptors)
{
    EXPECT_TRUE(Contains(DecodeFrameAt(FILE_NAME, 10).Visible(),
                         "At offset 9 into the packet the value 0x5 was unmatched"));
    // A packet past the data: the truncated report, the frame dumped undecoded.
    Decoded past = DecodeFrameAt(FILE_NAME, 11);
    EXPECT_TRUE(
        Contains(past.Visible(),
                 "*** Incomplete packet, 172 bytes required only 132 remaining, decoding aborted ***"));
    EXPECT_EQ(1u, Headings(past.lines).size());
    EXPECT_EQ(64u, past.rest);
    // Here the remainder count equals the "remaining" figure in the message: all 30 bytes are left
    // undecoded.
    Decoded cut = DecodeFrameAt(FILE_NAME, 12);
    EXPECT_TRUE(Contains(cut.Visible(),
                         "*** Incomplete packet, 68 bytes required only 30 remaining, decoding aborted ***"));
    EXPECT_EQ(30u, cut.rest);
}

TEST(IntercardDecoder, FrameBehindTheDescriptorDecodesAlone)
{
    // The helper compares the trailing frame of the given line with a decode of that frame alone,
    // under the named packet type and byte count.
    ExpectFrameBehindDecodesAlone(FILE_NAME, 3, "CSMA-crc", 64);
    ExpectFrameBehindDecodesAlone(FILE_NAME, 5, "FDDI", 53);
}

TEST(IntercardDecoder, IccMessages)
{
    // One REQUEST frame carries two ICC messages, and both are expected among the visible lines.
    Decoded read = DecodeFrameAt(FILE_NAME, 14);
    EXPECT_EQ((Lines{"Function: REQUEST"}), Headings(read.lines));
    Lines lines = read.Visible();
    // On failure, PrintToString puts every visible line in the test log, which shows how the
    // padding differs.
    EXPECT_TRUE(
        Contains(lines, "ICC 5                         Status 0x00 Opcode RD_DLINK_GET_NIF parameter 010203"))
        << ::testing::PrintToString(lines);
    // Opcode 200 has no name and is printed as an unknown value; an empty parameter is shown in
    // words rather than as empty hex.
    EXPECT_TRUE(Contains(
        lines,
        "ICC 6                         Status 0x00 Opcode Unknown value 200 parameter Zero bytes of data"))
        << ::testing::PrintToString(lines);
}

TEST(IccDecoder, WriteForwardingEntry)
{
    Lines lines = DecodeFrameAt(FILE_NAME, 16).Visible();
    EXPECT_TRUE(Contains(lines, "ICC 7                         Write Forwarding Entry - Status 0x01"))
        << ::testing::PrintToString(lines);
    // The address reads as it was before its bits were reversed.
    EXPECT_TRUE(Contains(lines, "Write Forwarding Entry        Link 3 Link ID 4 flags 0x81 MAC address "
                                "00-1B-21-3A-4F-5E "))
        << ::testing::PrintToString(lines);
    // Index 255 of the word at +24 is limited to 16: "WILD"; the high byte 5 of +20: "filter".
    EXPECT_TRUE(Contains(lines, "Write Forwarding Entry        WILD filter DA service class 0x0042"))
        << ::testing::PrintToString(lines);
}

TEST(IccDecoder, WriteDomainClassTable)
{
    // The table declares two rules, and each one gives its own "Table entry" line.
    Lines lines = DecodeFrameAt(FILE_NAME, 18).Visible();
    EXPECT_TRUE(Contains(lines, "Write Domain Class Table      Link 2 Table 1 Number of Rules 2"))
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, "Table entry                   fwd_dynamic filter rou_ip rou_ctrl_ospf"))
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, "Table entry                   WILD WILD WILD filter"))
        << ::testing::PrintToString(lines);
    Lines none = DecodeFrameAt(FILE_NAME, 19).Visible();
    EXPECT_EQ(0, std::count_if(none.begin(), none.end(),
                               [](const std::string& line) { return line.rfind("Table entry", 0) == 0; }));
}

TEST(IccDecoder, FunctionsAndMalformedMessages)
{
    // A NAK function code alone becomes the frame's only heading.
    EXPECT_EQ((Lines{"Function: NAK_BAD_OPCODE"}), Headings(DecodeFrameAt(FILE_NAME, 21).lines));
    EXPECT_TRUE(Contains(DecodeFrameAt(FILE_NAME, 22).Visible(), "Decoding Function within Trace header"));
    // The second message's parameter length reaches past the data: the walk ends there.
    Lines past = DecodeFrameAt(FILE_NAME, 23).Visible();
    // The first message is still shown with its one parameter byte before the walk is abandoned.
    EXPECT_TRUE(
        Contains(past, "*** Incomplete packet, 108 bytes required only 10 remaining, decoding aborted ***"))
        << ::testing::PrintToString(past);
    EXPECT_TRUE(
        Contains(past, "ICC 5                         Status 0x00 Opcode RD_DLINK_GET_NIF parameter 01"));
}

class IntercardDecoderRun : public ProtocolDecodeTest
{
};

TEST_F(IntercardDecoderRun, Goldens)
{
    // Both verbose and brief renderings of every frame are compared with stored golden text.
    ExpectGolden("intercard-verbose", FramesText(FILE_NAME, true));
    ExpectGolden("intercard-brief", FramesText(FILE_NAME, false));
}

// The descriptor, then an Ethernet frame, as the command line shows it: the
// frame's lines are those of the frame alone.
TEST_F(IntercardDecoderRun, CommandLineShowsTheFrameBehindTheDescriptor)
{
    const Frame& frame = FrameAt(FILE_NAME, 3);
    std::string hex;
    for (std::uint8_t byte : frame.data)
    {
        hex += oxet_format("%02X", byte);
    }
    // The last 128 hex digits are the trailing 64 bytes, the frame without its descriptor.
    std::string alone = hex.substr(hex.size() - 128);
    // The same bytes reach the command line twice: whole under type DME, and the tail alone under
    // CSMA-crc.
    std::string whole = Output({"-H", "-P", "-v", "-T", "DME", hex});
    std::string frameOnly = Output({"-H", "-P", "-v", "-T", "CSMA-crc", alone});
    // Shows that the DME run really decoded the descriptor and not only the frame.
    EXPECT_NE(std::string::npos, whole.find("Computed length"));
    ASSERT_GE(whole.size(), frameOnly.size());
    // From the first "NI length" line to the end, both outputs must be identical, so the frame
    // decodes the same with or without the descriptor in front of it.
    EXPECT_EQ(frameOnly.substr(frameOnly.find("NI length")), whole.substr(whole.find("NI length")));
}

} // namespace
} // namespace oxet_test
