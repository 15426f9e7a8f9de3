// The ATM tracepoint records and the packet-memory descriptors in front of
// the frames that cards hand each other.
#include "descriptor_test_support.h"

namespace oxet_test
{
namespace
{

using Lines = std::vector<std::string>;

// Tests the ATM tracepoint and PRAM descriptor decoding by decoding single frames from one frames
// file, each picked by its line number there, and checking the headings, named field values, count
// of undecoded bytes left and visible text. Many cases also call ExpectFrameBehindDecodesAlone
// with a protocol name and a byte count, tying what follows the descriptor to a decode of that
// protocol on its own. Malformed frames check the abort report and how much stays undecoded. A
// last fixture test compares whole-file verbose and brief output, and the record text, with stored
// goldens.
constexpr const char* FILE_NAME = "atm_pram.frames";

// Output is verbose unless false is passed, as the brief check of frame 13 does.
Decoded Decode(int line, bool verbose = true)
{
    return DecodeFrameAt(FILE_NAME, line, verbose);
}

// Matches whole lines only, so each expected string must equal an entire visible line, not a
// fragment of one.
bool Contains(const Lines& lines, const std::string& wanted)
{
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

TEST(AtmDecoder, FunctionsAndContexts)
{
    // Word 1 0x25 (data) and word 0 7: no function or context heading, an IP packet.
    Lines data = Headings(Decode(3).lines);
    ASSERT_FALSE(data.empty());
    EXPECT_EQ("IP Packet: IP", data.front());
    ExpectFrameBehindDecodesAlone(FILE_NAME, 3, "IP", 28, false);
    // 0x12: control_response, the data left undecoded.
    Decoded control = Decode(5);
    EXPECT_EQ((Lines{"Function: control_response"}), Headings(control.lines));
    EXPECT_EQ(28u, control.rest);
    EXPECT_TRUE(Contains(Decode(6).Visible(), "Decoding Context within data"));
    ExpectFrameBehindDecodesAlone(FILE_NAME, 7, "CSMA-CD", 54, false);
    EXPECT_EQ((Lines{"Context: Command"}), Headings(Decode(8).lines));
    EXPECT_EQ((Lines{"Function: open"}), Headings(Decode(11).lines));
}

TEST(AtmDecoder, TransmitDataStartsWithTheDescriptor)
{
    // A "BRG" buffer in the ATM framing table: the descriptor skipped, an FDDI frame whatever byte 7 holds.
    Decoded bridge = Decode(10);
    Lines headings = Headings(bridge.lines);
    // The assertion ends the test before headings[1] is read, so a short result fails cleanly
    // instead of indexing past the end.
    ASSERT_GE(headings.size(), 2u);
    EXPECT_EQ("PRAM descriptor type: BRG", headings[0]);
    EXPECT_EQ("FDDI packet: FDDI", headings[1]);
    std::vector<FieldLine> fields = FieldLines(bridge.lines);
    EXPECT_EQ("0,2,15", FieldValue(fields, "Destination port set"));
    ExpectFrameBehindDecodesAlone(FILE_NAME, 10, "FDDI", 49);
}

TEST(PramDecoder, ForwardedIpBuffers)
{
    // Reason 0, low nibble 0 in byte 5: "MPC destination" and the reason, in brief output too.
    Lines brief = Decode(13, false).Visible();
    // Printing the lines on failure shows what brief output held when a wanted line is missing.
    EXPECT_TRUE(Contains(brief, "MPC destination")) << ::testing::PrintToString(brief);
    EXPECT_TRUE(Contains(brief, "unknown address")) << ::testing::PrintToString(brief);
    std::vector<FieldLine> mpc = FieldLines(Decode(13).lines);
    EXPECT_EQ("unknown address", FieldValue(mpc, "Reason for forwarding to MPC"));
    EXPECT_EQ("00-1B-21-3A-4F-5E ", FieldValue(mpc, "Source"));
    EXPECT_EQ("0x03", FieldValue(mpc, "card"));
    EXPECT_EQ("0x0102", FieldValue(mpc, "checksum modifier"));
    EXPECT_EQ("60", FieldValue(mpc, "length"));
    ExpectFrameBehindDecodesAlone(FILE_NAME, 13, "IP", 28);
    std::vector<FieldLine> card = FieldLines(Decode(15).lines);
    EXPECT_EQ("0x03", FieldValue(card, "Destination ring index"));
    EXPECT_EQ("08-00-2B-44-55-66 ", FieldValue(card, "Destination Address"));
    ExpectFrameBehindDecodesAlone(FILE_NAME, 15, "IP", 28);
    Lines options = Headings(Decode(16).lines);
    // Guards the read of options[2], the third heading.
    ASSERT_GE(options.size(), 3u);
    EXPECT_EQ("IP pram reason code: options present", options[2]);
    ExpectFrameBehindDecodesAlone(FILE_NAME, 16, "IP", 28);
}

TEST(PramDecoder, BridgeBuffersByLanType)
{
    ExpectFrameBehindDecodesAlone(FILE_NAME, 18, "CSMA-CD", 54);
    EXPECT_EQ("1,2,8", FieldValue(FieldLines(Decode(18).lines), "Destination port set"));
    // LAN type 99 uses the canonical table, type 3 the ordinary one.
    ExpectFrameBehindDecodesAlone(FILE_NAME, 19, "FDDIcanonical", 49);
    ExpectFrameBehindDecodesAlone(FILE_NAME, 20, "FDDI", 49);
    // Frame 19 takes the canonical FDDI table yet still reports its Control field.
    EXPECT_EQ("0x40", FieldValue(FieldLines(Decode(19).lines), "Control"));
    EXPECT_EQ((Lines{"memory: PRAM buffer", "PRAM descriptor type: BRG", "LAN type: token ring"}),
              Headings(Decode(21).lines));
}

TEST(PramDecoder, LearnedAddressesConsumeTheRest)
{
    Decoded addresses = Decode(23);
    EXPECT_EQ((Lines{"memory: PRAM buffer", "PRAM descriptor type: MAC Addrs"}), Headings(addresses.lines));
    std::vector<FieldLine> fields = FieldLines(addresses.lines);
    EXPECT_EQ("0x21", FieldValue(fields, "ATM channel"));
    EXPECT_EQ("00-00-0C-11-22-33  Source port 2", FieldValue(fields, "Learn Address"));
    // The last argument selects a repeated field by position: 1 is the second Learn Address line.
    EXPECT_EQ("08-00-2B-44-55-66  Source port 4", FieldValue(fields, "Learn Address", 1));
    // A rest of 0 shows the learned address list used every byte, leaving nothing to decode behind
    // it.
    EXPECT_EQ(0u, addresses.rest);
}

TEST(PramDecoder, FrameAfterTheDescriptorLength)
{
    ExpectFrameBehindDecodesAlone(FILE_NAME, 25, "CSMA-CD", 54);
    ExpectFrameBehindDecodesAlone(FILE_NAME, 26, "DLINK", 29);
    ExpectFrameBehindDecodesAlone(FILE_NAME, 27, "HDLC", 32);
    ExpectFrameBehindDecodesAlone(FILE_NAME, 29, "OSI", 33);
    ExpectFrameBehindDecodesAlone(FILE_NAME, 30, "OSI", 33);
    ExpectFrameBehindDecodesAlone(FILE_NAME, 31, "PhaseIV", 19);
    // Frames 29 and 30 both carry an OSI frame behind the descriptor, but only frame 30 is checked
    // for the ARE redirect fields.
    EXPECT_EQ("own address", FieldValue(FieldLines(Decode(29).lines), "Reason for forwarding to MPC"));
    std::vector<FieldLine> redirect = FieldLines(Decode(30).lines);
    EXPECT_EQ("0x0F", FieldValue(redirect, "ARE dest card"));
    EXPECT_EQ("0x3F FDDI packets, PhaseIV only, To Line Card", FieldValue(redirect, "ARE destination flags"));
    std::vector<FieldLine> phase4 = FieldLines(Decode(31).lines);
    EXPECT_EQ("0x01", FieldValue(phase4, "Short format"));
    EXPECT_EQ("(absent)", FieldValue(phase4, "Return to sender"));
    EXPECT_EQ("unknown address", FieldValue(phase4, "Reason for forwarding to MPC"));
    Lines llc = Headings(Decode(37).lines);
    ASSERT_GE(llc.size(), 2u);
    EXPECT_EQ("IEEE802.2 SAP: SNAP", llc[1]);
    ExpectFrameBehindDecodesAlone(FILE_NAME, 38, "CSMA-CD", 50);
}

TEST(PramDecoder, MalformedDescriptors)
{
    // Frame 33 ends before its descriptor type can be read, and the visible text names where
    // decoding stopped.
    EXPECT_TRUE(Contains(Decode(33).Visible(), "Decoding PRAM descriptor type within PRAM buffer"));
    // A buffer length past the data: the report, and nothing of the buffer decoded.
    Decoded length = Decode(34);
    EXPECT_TRUE(
        Contains(length.Visible(),
                 "*** Incomplete packet, 400 bytes required only 86 remaining, decoding aborted ***"));
    // Only the memory heading appears: with 400 bytes required against 86 remaining, the decoder
    // stops before printing a descriptor type.
    EXPECT_EQ((Lines{"memory: PRAM buffer"}), Headings(length.lines));
    // All 86 remaining bytes, the number in the report, are left undecoded.
    EXPECT_EQ(86u, length.rest);
    // A frame start past the data: the descriptor shown, the report, the rest dumped.
    Decoded start = Decode(35);
    EXPECT_TRUE(
        Contains(start.Visible(),
                 "*** Incomplete packet, 200 bytes required only 86 remaining, decoding aborted ***"));
    // Here the descriptor is shown first, yet the rest is still 86, the same count given in the
    // report.
    EXPECT_EQ(86u, start.rest);
}

// Empty subclass, so that Goldens runs as a TEST_F on ProtocolDecodeTest.
class AtmPramDecoderRun : public ProtocolDecodeTest
{
};

TEST_F(AtmPramDecoderRun, Goldens)
{
    // Verbose and brief frame output are each checked against their own golden.
    ExpectGolden("atm-pram-verbose", FramesText(FILE_NAME, true));
    ExpectGolden("atm-pram-brief", FramesText(FILE_NAME, false));
    // A single golden holds the verbose record text followed by the brief record text, so changing
    // either mode changes this file.
    ExpectGolden("atm-pram-records", RecordsText(FILE_NAME, true) + RecordsText(FILE_NAME, false));
}

} // namespace
} // namespace oxet_test
