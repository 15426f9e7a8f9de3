// cHDLC frames, SLARP, and the cHDLC tracepoint records.
#include "wan_test_support.h"

namespace oxet_test
{
namespace
{

using Lines = std::vector<std::string>;

// Decodes the frame at the given position in chdlc.frames. Verbose output is the default; callers
// pass false for brief output, as the Slarp test does for frame 8.
Decoded Decode(int line, bool verbose = true)
{
    return DecodeFrameAt("chdlc.frames", line, verbose);
}

TEST(ChdlcDecoder, ProtocolTypes)
{
    // An IP frame gives three headings, outermost first: the cHDLC packet, then IP, then the ICMP
    // echo request it carries.
    EXPECT_EQ((Lines{"chdlc packet: IP", "IP Packet: IP", "ICMP type: Echo Request"}),
              Headings(Decode(2).lines));
    // The zero bytes after 0xFEFE are consumed: the OSI decoder is entered at 0x81.
    Bytes frame = Hex("8F 00 FE FE 00 00 81 1B");
    // The context is filled in by hand so that len_skip_zeros can be called directly on the eight
    // bytes above, with no decode run first.
    decode_ctx_t context;
    context.data = frame.data();
    // Length and end are both the frame size, 8, so the call cannot look past the last byte, 0x1B.
    context.length = context.end = static_cast<int>(frame.size());
    context.base = 2;
    // The result 4 counts the two bytes FE FE named by the second argument plus the two zero bytes
    // after them. The count stops at 0x81, the byte the OSI decoder starts from.
    EXPECT_EQ(4u, len_skip_zeros(&context, 2));
    // FR encapsulation adds an MPI demultiplex level, and then the same IP and ICMP headings
    // follow.
    EXPECT_EQ((Lines{"chdlc packet: FR encapsulation", "MPI demultiplex: IP encapsulation", "IP Packet: IP",
                     "ICMP type: Echo Request"}),
              Headings(Decode(12).lines));
    // For the two bridge frames only the first heading is checked; that is enough to tell plain
    // Bridge from Bridge Hello.
    EXPECT_EQ("chdlc packet: Bridge", Headings(Decode(15).lines).front());
    EXPECT_EQ("chdlc packet: Bridge Hello", Headings(Decode(16).lines).front());
    // Frame 19 produces no heading at all.
    EXPECT_TRUE(Headings(Decode(19).lines).empty());
}

TEST(ChdlcDecoder, Slarp)
{
    // Frame 6 is decoded twice, once for its fields and once for its headings. The SLARP code
    // heading is the last heading.
    std::vector<FieldLine> request = FieldLines(Decode(6).lines);
    EXPECT_EQ("chdlc code: request", Headings(Decode(6).lines).back());
    EXPECT_EQ("10.0.0.1 (0x0A000001)", FieldValue(request, "IP address"));
    EXPECT_EQ("255.255.255.0 (0xFFFFFF00)", FieldValue(request, "IP address mask"));
    EXPECT_EQ("chdlc code: reply", Headings(Decode(7).lines).back());
    std::vector<FieldLine> check = FieldLines(Decode(8).lines);
    EXPECT_EQ("5", FieldValue(check, "Tx sequence"));
    EXPECT_EQ("4", FieldValue(check, "Last rx sequence"));
    EXPECT_EQ("65535", FieldValue(check, "Reliability"));
    // Brief output: both sequence numbers, not the reliability.
    EXPECT_EQ((Lines{"SLARP", "line check", "5", "4"}), Decode(8, false).Visible());
    // Frame 10 has no reliability field, so FieldValue returns "(absent)" in place of a value.
    EXPECT_EQ("(absent)", FieldValue(FieldLines(Decode(10).lines), "Reliability"));
}

TEST(ChdlcDecoder, TracepointRecords)
{
    // Context 0: upper-layer data from its protocol identifier; context 1: the whole frame.
    EXPECT_EQ("chdlc context: upper layer data", Headings(Decode(22).lines).front());
    // Context 0 goes on into the upper-layer decode, so the IP and ICMP headings follow the
    // context heading.
    EXPECT_EQ((Lines{"chdlc context: upper layer data", "IP Packet: IP", "ICMP type: Echo Request"}),
              Headings(Decode(23).lines));
    // Context 1 decodes the whole frame, so its headings match those of a plain IP frame.
    EXPECT_EQ((Lines{"chdlc packet: IP", "IP Packet: IP", "ICMP type: Echo Request"}),
              Headings(Decode(24).lines));
    // A function record has a single heading and no lower levels.
    EXPECT_EQ((Lines{"Function: lnkstr"}), Headings(Decode(25).lines));
    Lines change = Decode(27).Visible();
    // The visible lines begin with the empty line before the event heading. Labels are padded to a
    // common width so that the values line up.
    EXPECT_EQ((Lines{"", "Event type: data event", "Old State                     initial",
                     "New State                     opened"}),
              change);
    // Frame 28 ends with a single State line, not an Old/New pair. Frame 29 ends with New State.
    EXPECT_EQ("State                         failed", Decode(28).Visible().back());
    EXPECT_EQ("New State                     failed", Decode(29).Visible().back());
}

class ChdlcDecoderRun : public ProtocolDecodeTest
{
};

// Verbose and brief frame text are each compared with a golden. The records text in both modes is
// joined into a single golden.
TEST_F(ChdlcDecoderRun, Goldens)
{
    ExpectGolden("chdlc-verbose", FramesText("chdlc.frames", true));
    ExpectGolden("chdlc-brief", FramesText("chdlc.frames", false));
    ExpectGolden("chdlc-records", RecordsText("chdlc.frames", true) + RecordsText("chdlc.frames", false));
}

// Only frames of link 104 are compared. The fields to compare are picked from the 16-bit type held
// in bytes 2 and 3.
TEST(ChdlcDecoderAnalyser, FieldValues)
{
    // Counts the frames actually compared. Requiring at least 5 stops the test from passing when
    // every frame is skipped.
    int compared = 0;
    for (const Frame& frame : FramesOf("chdlc.frames"))
    {
        if (frame.link != 104)
        {
            continue;
        }
        std::vector<AnalyserPair> pairs = {{"chdlc.protocol", "(absent)"}};
        // The type is read big-endian: bytes 08 00 give 0x0800.
        unsigned type = frame.data[2] << 8 | frame.data[3];
        if (type == 0x8035)
        {
            // When byte 7 is 2, the sequence and reliability fields are compared. Any other value
            // compares the address and mask.
            if (frame.data[7] == 2)
            {
                pairs = {{"slarp.mysequence", "Tx sequence"},
                         {"slarp.yoursequence", "Last rx sequence"},
                         {"slarp.reliability", "Reliability"}};
            }
            else
            {
                pairs = {{"slarp.ptype", "(absent)"},
                         {"slarp.address", "IP address"},
                         {"slarp.netmask", "IP address mask"}};
                // After the erase, only the address and netmask pairs are left to compare.
                pairs.erase(pairs.begin());
            }
        }
        else if (type == 0x0800)
        {
            pairs = {{"ip.src", "Source Address"}, {"ip.dst", "Destination Address"}};
        }
        else if (type == 0x6558)
        {
            pairs = {{"eth.dst", "Destination Address"}, {"ip.src", "Source Address", 0, 1}};
        }
        else if (type == 0x4242)
        {
            pairs = {{"stp.root.hw", "Root Address"}, {"stp.forward", "Forward delay"}};
        }
        else
        {
            // Frames of any other type are skipped and not counted.
            continue;
        }
        ExpectAnalyserAgrees(frame, pairs);
        ++compared;
    }
    EXPECT_GE(compared, 5);
}

} // namespace
} // namespace oxet_test
