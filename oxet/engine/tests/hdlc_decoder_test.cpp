// HDLC frame kinds, the data-link demultiplexing, XID groups and the HDLC
// tracepoint records.
#include "oxet/engine/decoders/hdlc.h"
#include "wan_test_support.h"

namespace oxet_test
{
namespace
{

using Lines = std::vector<std::string>;

// The argument is the line of hdlc.frames that holds the frame, so the numbers below follow that
// file's layout.
Decoded Decode(int line)
{
    return DecodeFrameAt("hdlc.frames", line);
}

// Matches whole lines only, so expected texts need their exact spacing.
bool Holds(const Lines& lines, const std::string& text)
{
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

TEST(HdlcDecoder, ControlByteSelectsTheFrameKind)
{
    struct Case
    {
        std::uint8_t control;
        std::uint32_t kind;
    };
    const Case cases[] = {{0x10, 0},    {0x32, 0},    {0x21, 1},    {0x05, 5},    {0x29, 9},
                          {0x3F, 0x2F}, {0x53, 0x43}, {0x73, 0x63}, {0x1F, 0x0F}, {0x7F, 0x6F},
                          {0x97, 0x87}, {0xBF, 0xAF}, {0x13, 0x03}};
    for (const Case& test : cases)
    {
        std::uint8_t frame[2] = {0x03, test.control};
        decode_ctx_t context;
        context.data = frame;
        context.length = 2;
        context.end = 2;
        // Offset 1 points at the control byte. The int cast makes the failure message print the
        // control as a number, not as a character.
        EXPECT_EQ(test.kind, sel_hdlc_control(&context, 1)) << int{test.control};
    }
}

TEST(HdlcDecoder, FramesAndDemultiplexing)
{
    // An I frame consumes three bytes; 0xCC one more, then IP.
    EXPECT_EQ((Lines{"dlink demultiplex: IP encapsulation", "IP Packet: IP", "ICMP type: Echo Request"}),
              Headings(Decode(2).lines));
    // Supervisory and unnumbered frames with no information field stop at the HDLC heading.
    EXPECT_EQ((Lines{"HDLC packet: RNR frame"}), Headings(Decode(7).lines));
    EXPECT_EQ((Lines{"HDLC packet: SABM frame"}), Headings(Decode(9).lines));
    // UI frames: 01 01 to Pivel, 00 31 to the bridged-frame table.
    Lines pivel = Decode(16).Visible();
    EXPECT_EQ("dlink UI demultiplex: Pivel", Headings(Decode(16).lines).front());
    EXPECT_EQ((Lines{"dlink UI demultiplex: BRIDGE", "MAC type: CSMA-CD", "NI length: EthernetII",
                     "IP Packet: IP", "ICMP type: Echo Request"}),
              Headings(Decode(17).lines));
}

TEST(HdlcDecoder, XidGroups)
{
    // An XID frame in which each of its three groups gets a heading of its own.
    Decoded decoded = Decode(19);
    EXPECT_EQ((Lines{"HDLC packet: XID frame", "XID section: Address group", "XID section: Parameter group",
                     "XID section: User data group"}),
              Headings(decoded.lines));
    Lines lines = decoded.Visible();
    // Parameters are matched as whole lines, trailing spaces included. The functions line lists
    // every function bit that is set, in a fixed order.
    for (const char* text :
         {"4 bytes of unique ID DEADBEEF", "Proposed address 0x05", "Proposed Classes Balanced_mode ",
          "Proposed functions REJ UI extended_address modulo_8 modulo_128 16_bit_CRC 32_bit_CRC ",
          "tx I field length  1024", "rx I field length  1024", "tx window 7", "rx window 7",
          "Protocol ID  0x0001", "version  V1.2-3", "interframe delay  0x00000064 ",
          "2 bytes of user data  ABCD", "1 byte of compression option  07"})
    {
        EXPECT_TRUE(Holds(lines, text)) << text;
    }
    std::vector<FieldLine> fields = FieldLines(decoded.lines);
    // Options the interpreter does not name are labelled with their number and shown in hex.
    // Option 9 holds 00 and option 0 holds 09, so a swap of identifier and value would show here.
    EXPECT_EQ("00", FieldValue(fields, "1 byte of unknown option 9"));
    EXPECT_EQ("09", FieldValue(fields, "1 byte of unknown option 0"));
}

TEST(HdlcDecoder, XidPastTheData)
{
    // An XID frame that claims more bytes than it holds stops with the report and shows no partial
    // group.
    EXPECT_TRUE(Holds(Decode(21).Visible(),
                      "*** Incomplete packet, 11 bytes required only 4 remaining, decoding aborted ***"));
    // A group longer than the data: its parameters up to the end, then the interpreter's report.
    Lines lines = Decode(22).Visible();
    EXPECT_TRUE(Holds(lines, "tx window 7"));
    EXPECT_TRUE(
        Holds(lines, "*** Incomplete packet, 35 bytes required only 6 remaining, decoding aborted ***"));
}

TEST(HdlcDecoder, TracepointRecords)
{
    // A record's words select a function heading, and data records go on to decode their HDLC
    // frame.
    EXPECT_EQ((Lines{"Function: data", "HDLC packet: SABM frame"}), Headings(Decode(29).lines));
    EXPECT_EQ((Lines{"Function: disable"}), Headings(Decode(31).lines));
    // This record produces lines but no heading.
    EXPECT_TRUE(Headings(Decode(32).lines).empty());
    // Word 0 = 0x0501: Rx UA, from RUNNING to LOCAL BUSY.
    Lines event = Decode(34).Visible();
    EXPECT_TRUE(Holds(event, "event                         Rx UA"));
    EXPECT_TRUE(Holds(event, "Old state                     RUNNING"));
    EXPECT_TRUE(Holds(event, "New state                     LOCAL BUSY"));
    // A state record shows its state as its last line.
    EXPECT_EQ("state                         LOCAL BUSY", Decode(35).Visible().back());
    EXPECT_TRUE(Holds(Decode(36).Visible(), "Old state                     DOWN"));
    // Internal events and negotiation failures get a heading that names the event.
    EXPECT_EQ((Lines{"HDLC internal event: local XID busy"}), Headings(Decode(38).lines));
    EXPECT_EQ((Lines{"HDLC negotiation failure: Mismatched transmission types"}), Headings(Decode(40).lines));
    EXPECT_TRUE(Headings(Decode(41).lines).empty());
}

class HdlcDecoderRun : public ProtocolDecodeTest
{
};

TEST_F(HdlcDecoderRun, Goldens)
{
    // Full verbose and brief output for hdlc.frames, so any change in wording or spacing fails
    // here.
    ExpectGolden("hdlc-verbose", FramesText("hdlc.frames", true));
    ExpectGolden("hdlc-brief", FramesText("hdlc.frames", false));
    ExpectGolden("hdlc-records", RecordsText("hdlc.frames", true) + RecordsText("hdlc.frames", false));
}

} // namespace
} // namespace oxet_test
