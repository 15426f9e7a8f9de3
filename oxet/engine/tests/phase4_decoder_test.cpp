// The phase-IV routing layer: padding, data-packet headers, control messages,
// routing segments with their checksum, and the router list of a LAN hello.
#include "oxet/engine/decoders/phase4.h"
#include "protocol_test_support.h"

#include <algorithm>

namespace oxet_test
{
namespace
{

using Lines = std::vector<std::string>;

// Frames are named by their line in phase4.frames; this overload fixes that file name for the
// shared helper.
const Frame& FrameAt(int line)
{
    return oxet_test::FrameAt("phase4.frames", line);
}

// The decode table comes from the frame's own type name, and the setup can carry flags such as
// narrow display or brief output.
Decoded DecodeFrame(int line, DecodeSetup setup = {})
{
    const Frame& frame = FrameAt(line);
    return DecodeLines(packet_type_lookup(frame.type.c_str(), nullptr), frame.data, setup);
}

// Only whole lines match, so expected texts must carry their exact spacing, trailing spaces
// included.
bool Contains(const Lines& lines, const std::string& text)
{
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

TEST(Phase4Decoder, RoutingSegmentsInColumns)
{
    Lines lines = DecodeFrame(2).Visible();
    // Each DecodeFrame call decodes the frame afresh; the last heading names the routing message.
    EXPECT_EQ("PIV types: L1 routing", Headings(DecodeFrame(2).lines).back());
    // Four entries to a line; the bar marks the middle column; the empty segment (count 0) shows nothing.
    EXPECT_TRUE(Contains(lines, "L2 router Own address            1-3    Hops 1  Cost 1     |  "
                                "addr 4    Unreachable           10&11   Hops 2  Cost 2   "));
    EXPECT_TRUE(Contains(lines, "addr 20   Hops 3  Cost 5      addr 21   Hops 4  Cost 3     |  "
                                "addr 22   Hops 3  Cost 5      "));
    // The stored checksum of frame 2 agrees with the computed one, so it appears under the
    // verified label.
    EXPECT_EQ("0xC446", FieldValue(FieldLines(DecodeFrame(2).lines), "Verified Checksum"));
}

TEST(Phase4Decoder, WrongChecksumShowsTheExpectedValue)
{
    std::vector<FieldLine> fields = FieldLines(DecodeFrame(3).lines);
    EXPECT_EQ("(absent)", FieldValue(fields, "Verified Checksum"));
    // When the stored value differs, the computed value goes into the label and the received value
    // becomes the field. The verified label is then not written.
    EXPECT_EQ("0xC557", FieldValue(fields, "EXPECTED CHECKSUM 0xC446 GOT"));
}

TEST(Phase4Decoder, NarrowDisplayPutsTwoEntriesToALine)
{
    DecodeSetup narrow;
    narrow.flags = DECODE_NARROW_HEX;
    Lines lines = DecodeFrame(2, narrow).Visible();
    // With the narrow flag the same entries wrap two to a line, and no column bar appears.
    EXPECT_TRUE(Contains(lines, "L2 router Own address            1-3    Hops 1  Cost 1   "));
    EXPECT_TRUE(Contains(lines, "addr 4    Unreachable           10&11   Hops 2  Cost 2   "));
}

TEST(Phase4Decoder, PaddingIsSkippedBeforeTheFlags)
{
    Decoded decoded = DecodeFrame(5);
    // There is a single heading, so the padding bytes produce none of their own.
    EXPECT_EQ((Lines{"PIV types: L2 routing"}), Headings(decoded.lines));
    EXPECT_EQ("2.1", FieldValue(FieldLines(decoded.lines), "Source Address"));
    EXPECT_TRUE(Contains(decoded.Visible(), "area 1    Hops 1  Cost 3      area 2    Unreachable        |  "
                                            "area 3    Hops 1  Cost 3      "));
    EXPECT_EQ("0x880A", FieldValue(FieldLines(decoded.lines), "Verified Checksum"));
}

TEST(Phase4Decoder, TruncatedSegmentsAndCountsPastTheData)
{
    // The cut header is shown as it stands, and no checksum follows.
    std::vector<FieldLine> cut = FieldLines(DecodeFrame(7).lines);
    // The bytes of the cut header are shown in hex under the truncated-record label.
    EXPECT_EQ("020005", FieldValue(cut, "Truncated trace record"));
    EXPECT_EQ("(absent)", FieldValue(cut, "Verified Checksum"));
    // A count of 10 with two words present shows the two; nothing is left for a checksum.
    Decoded past = DecodeFrame(8);
    EXPECT_TRUE(Contains(past.Visible(), "addr 3    Hops 1  Cost 1      addr 4    Hops 1  Cost 2     |  "));
    // A label holding either spelling would mean a checksum had been read past the two words
    // present.
    for (const FieldLine& field : FieldLines(past.lines))
    {
        EXPECT_EQ(std::string::npos, field.label.find("Checksum")) << field.label;
        EXPECT_EQ(std::string::npos, field.label.find("CHECKSUM")) << field.label;
    }
}

TEST(Phase4Decoder, ControlMessages)
{
    std::vector<FieldLine> init = FieldLines(DecodeFrame(10).lines);
    EXPECT_EQ("L1 router", FieldValue(init, "Node type"));
    // A set flag shows its masked value in hex. An unset flag writes no line, which is why
    // blocking is absent.
    EXPECT_EQ("0x04", FieldValue(init, "Verification enabled"));
    EXPECT_EQ("(absent)", FieldValue(init, "Blocking requested"));
    EXPECT_EQ("1498", FieldValue(init, "Block size"));
    EXPECT_EQ("V2.0.0", FieldValue(init, "Version"));
    EXPECT_EQ("15", FieldValue(init, "Hello timer"));
    // Frames 11 and 12 carry a verification value and test data, each shown as hex digits.
    EXPECT_EQ("12345678", FieldValue(FieldLines(DecodeFrame(11).lines), "Verification"));
    EXPECT_EQ("AAAAAA", FieldValue(FieldLines(DecodeFrame(12).lines), "Test data"));
}

TEST(Phase4Decoder, RouterHelloListsItsRouters)
{
    Decoded decoded = DecodeFrame(14);
    Lines lines = decoded.Visible();
    EXPECT_TRUE(Contains(lines, "There are 2 adjacent routers listed ..."));
    std::vector<FieldLine> fields = FieldLines(decoded.lines);
    EXPECT_EQ("AA-00-04-00-06-04 [ 1.6 ] priority 64", FieldValue(fields, "router"));
    // Index 1 is the second router; its entry adds the one-way text after the priority.
    EXPECT_EQ("AA-00-04-00-07-04 [ 1.7 ] priority 64 ONE WAY connectivity", FieldValue(fields, "router", 1));
    EXPECT_EQ("Level 1 router", FieldValue(fields, "Source Node type"));
    EXPECT_EQ("15", FieldValue(fields, "Hello timer"));

    // One router reads in the singular; an empty list says 0 routers.
    Bytes one = FrameAt(14).data;
    // Byte 26 is the list length. Each entry is seven bytes, a six-byte address and a priority
    // byte, so cutting the frame to 27 + 7 = 34 bytes leaves exactly one router.
    one[26] = 7;
    one.resize(34);
    // The altered bytes are decoded from phase4_pad_table directly rather than through a frame's
    // type name.
    Lines single = DecodeLines(&phase4_pad_table, one).Visible();
    EXPECT_TRUE(Contains(single, "There is 1 adjacent router listed"));
    Bytes none = FrameAt(14).data;
    // A length of 0, with the frame cut just after that byte, gives an empty list that is still
    // worded in the plural.
    none[26] = 0;
    none.resize(27);
    EXPECT_TRUE(
        Contains(DecodeLines(&phase4_pad_table, none).Visible(), "There are 0 adjacent routers listed ..."));

    std::vector<FieldLine> endNode = FieldLines(DecodeFrame(15).lines);
    // An end-node hello names its designated router instead of listing routers.
    EXPECT_EQ("AA-00-04-00-05-04 [ 1.5 ]", FieldValue(endNode, "Designated router"));
    EXPECT_EQ("End Node", FieldValue(endNode, "Source Node type"));
    EXPECT_EQ("AAAA", FieldValue(endNode, "Test data"));
}

TEST(Phase4Decoder, DataPacketsLeadIntoTrask)
{
    Decoded shortData = DecodeFrame(17);
    EXPECT_EQ("PIV types: Short Format Data+RQR", Headings(shortData.lines).front());
    std::vector<FieldLine> fields = FieldLines(shortData.lines);
    EXPECT_EQ("0x08", FieldValue(fields, "Reqest return to sender"));
    EXPECT_EQ("(absent)", FieldValue(fields, "Return to sender"));
    EXPECT_EQ("0x20", FieldValue(fields, "Intra-Ethernet packet"));
    EXPECT_EQ("1.5", FieldValue(fields, "Destination Address"));
    EXPECT_EQ("1.6", FieldValue(fields, "Source Address"));
    EXPECT_EQ("0x03", FieldValue(fields, "Visit count"));

    std::vector<FieldLine> longData = FieldLines(DecodeFrame(18).lines);
    EXPECT_EQ("AA-00-04-00-05-04 [ 1.5 ]", FieldValue(longData, "Destination Address"));
    EXPECT_EQ("AA-00-04-00-06-04 [ 1.6 ]", FieldValue(longData, "Source Address"));
    EXPECT_EQ("0x02", FieldValue(longData, "Visit count"));

    // Brief output: the message name and the two addresses.
    DecodeSetup brief;
    brief.verbose = false;
    Lines briefLines = DecodeFrame(17, brief).lines;
    // This guards the slice below, since begin() + 3 on a shorter vector would run out of range.
    ASSERT_GE(briefLines.size(), 3u);
    EXPECT_EQ((Lines{"Short Format Data+RQR", "1.5", "1.6"}),
              Lines(briefLines.begin(), briefLines.begin() + 3));
}

TEST(Phase4Decoder, UndefinedMessageType)
{
    Lines lines = DecodeFrame(20).Visible();
    // Type 0x4 has no entry, so the decoder reports the unmatched value and names the table it was
    // decoding within.
    EXPECT_TRUE(Contains(lines, "At offset 0 into the packet the value 0x4 was unmatched"));
    EXPECT_TRUE(Contains(lines, "Decoding PIV types within No pad"));
}

// ---- Goldens and the packet analyser ----------------------------------------------------------

class Phase4DecoderRun : public ProtocolDecodeTest
{
};

TEST_F(Phase4DecoderRun, Goldens)
{
    ExpectGolden("phase4-verbose", FramesText("phase4.frames", true));
    ExpectGolden("phase4-brief", FramesText("phase4.frames", false));
}

TEST(Phase4DecoderAnalyser, FieldValues)
{
    // The router hello and the level-1 routing message on Ethernet.
    ExpectAnalyserAgrees(FrameAt(22), {{"dec_dna.ctl.id", "Source Address", 0, 1},
                                       {"dec_dna.ctl.blk_size", "Block size"},
                                       {"dec_dna.ctl.timer", "Hello timer"},
                                       {"dec_dna.ctl.router_id", "router", 0, 0},
                                       {"dec_dna.ctl.router_id", "router", 1, 1}});
    ExpectAnalyserAgrees(FrameAt(23), {{"dec_dna.ctl.checksum", "Verified Checksum"}});
}

} // namespace
} // namespace oxet_test
