// LAPB in both moduli and from either side, LLC2, and the X.25 packet layer
// with addresses, facilities, causes and diagnostics.
#include "oxet/engine/decoders/x25.h"
#include "wan_test_support.h"

namespace oxet_test
{
namespace
{

using Lines = std::vector<std::string>;

// Decodes the frame written at the given source line of x25.frames. Verbose (the default) gives
// the full field listing, and false gives the brief form read through Visible().
Decoded Decode(int line, bool verbose = true)
{
    return DecodeFrameAt("x25.frames", line, verbose);
}

// Always the verbose decode, reduced to field lines so a test can look values up by their label.
std::vector<FieldLine> Fields(int line)
{
    return FieldLines(Decode(line).lines);
}

// An exact whole-line match; a line that only contains the text does not count.
bool Holds(const Lines& lines, const std::string& text)
{
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// Each selector is called directly on a context over the raw bytes, outside any decode, so the
// value it returns is checked in isolation. param is passed through to the selector unchanged.
TEST(X25Decoder, Selectors)
{
    struct Case
    {
        const char* hex;
        decode_select_t select;
        std::uint32_t param;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"01 36", hdlc_control_type, 1, 0},      {"01 25", hdlc_control_type, 1, 5},
        {"01 3F", hdlc_control_type, 1, 47},     {"01 97", hdlc_control_type, 1, 135},
        {"7E 7E AF", hdlc_control_type, 2, 175}, {"10 01 22", x25_packet_type, 0, 0},
        {"20 01 02", x25_packet_type, 0, 4},     {"10 01 41", x25_packet_type, 0, 1},
        {"20 01 01", x25_packet_type, 0, 2},     {"20 01 05", x25_packet_type, 0, 10},
        {"20 01 09", x25_packet_type, 0, 18},    {"10 01 0B", x25_packet_type, 0, 11},
        {"10 00 F1", x25_packet_type, 0, 241},   {"10 00 FB", x25_packet_type, 0, 251},
    };
    for (const Case& test : cases)
    {
        Bytes data = Hex(test.hex);
        decode_ctx_t context;
        context.data = data.data();
        // Both length and end cover the whole buffer, so a selector that reads beyond its first
        // byte still finds the data.
        context.length = context.end = static_cast<int>(data.size());
        // The hex text goes into the failure message so that a failing row can be told from the
        // others.
        EXPECT_EQ(test.value, test.select(&context, test.param)) << test.hex;
    }
}

TEST(X25Decoder, LapbSequenceNumbers)
{
    // Control 0x36: N(S) 3, N(R) 1, P.
    std::vector<FieldLine> fields = Fields(2);
    EXPECT_EQ("3", FieldValue(fields, "N(s)"));
    EXPECT_EQ("1", FieldValue(fields, "N(r)"));
    EXPECT_EQ("0x10", FieldValue(fields, "Poll/Final"));
    // In brief form the second visible line carries N(S)/N(R), with P added when the poll bit is
    // set.
    EXPECT_EQ("3/1P", Decode(2, false).Visible()[1]);
    EXPECT_EQ((Lines{"LAPB frame: Receiver Not Ready"}), Headings(Decode(26).lines));
    EXPECT_EQ((Lines{"LAPB frame: Set Asynchronous Balanced Mode"}), Headings(Decode(28).lines));
    // Modulo 128: two control bytes.
    std::vector<FieldLine> extended = Fields(35);
    EXPECT_EQ("3", FieldValue(extended, "N(s)"));
    EXPECT_EQ("0x01", FieldValue(extended, "Poll/Final"));
    // The modulo 128 frame is headed LAPBE, and its information field is still passed on to the
    // packet layer.
    EXPECT_EQ((Lines{"LAPBE frame: Information frame", "X25L3 packet: RR"}), Headings(Decode(35).lines));
    EXPECT_EQ("2", FieldValue(extended, "P(r)"));
}

TEST(X25Decoder, FrameReject)
{
    std::vector<FieldLine> basic = Fields(32);
    EXPECT_EQ("0x36", FieldValue(basic, "Rejected control field"));
    // The trailing space is part of the decoder's type name and must match exactly, as in "X25L3
    // packet: I " below.
    EXPECT_EQ("I ", FieldValue(basic, "Rejected control field type"));
    EXPECT_EQ("2", FieldValue(basic, "V(r)"));
    EXPECT_EQ("Undefined control field", FieldValue(basic, "Reason for frame reject"));
    std::vector<FieldLine> extended = Fields(39);
    // In the modulo 128 reject the rejected control field is two bytes, shown as a single 16-bit
    // hex value.
    EXPECT_EQ("0x0603", FieldValue(extended, "Rejected control field"));
    EXPECT_EQ("4", FieldValue(extended, "V(s)"));
    EXPECT_EQ("0x01", FieldValue(extended, "Response rejected"));
}

TEST(X25Decoder, CallRequestAddressesAndFacilities)
{
    // Address lengths 0x35: the called address's last byte gives its high nibble only,
    // the calling address starts with that byte's low nibble.
    std::vector<FieldLine> call = Fields(2);
    EXPECT_EQ("12345", FieldValue(call, "Called DTE"));
    EXPECT_EQ("678", FieldValue(call, "Calling DTE"));
    // Both sizes read 128. The analyser test below gets the same facility as 7 and 7, since 2^7 is
    // 128.
    EXPECT_EQ("128 128", FieldValue(call, "Packet sizes"));
    EXPECT_EQ("01000000", FieldValue(call, "Call data"));
    std::vector<FieldLine> facilities = Fields(4);
    EXPECT_EQ("0x01 Reverse Charging", FieldValue(facilities, "Charging control"));
    EXPECT_EQ("9,600bps", FieldValue(facilities, "Called Throughput Class"));
    EXPECT_EQ("9,600bps", FieldValue(facilities, "Calling Throughput Class"));
    EXPECT_EQ("2 2", FieldValue(facilities, "Window sizes"));
    EXPECT_EQ("0x05", FieldValue(facilities, "Closed User Group"));
    EXPECT_EQ("DTE busy Original number 1234", FieldValue(facilities, "Redirect"));
    // A facility code without a name is labelled by its byte count and code, with its bytes in hex
    // as the value.
    EXPECT_EQ("55", FieldValue(facilities, "1 bytes of facility 0A"));
    EXPECT_EQ("ABCD", FieldValue(facilities, "Network user ID"));
    // The packet layer alone: the odd called address shares its byte.
    std::vector<FieldLine> alone = Fields(41);
    EXPECT_EQ("12345", FieldValue(alone, "Called DTE"));
    EXPECT_EQ("678", FieldValue(alone, "Calling DTE"));
}

// Packets go straight to the packet table without a LAPB header, and their digits end partway
// through a byte. A zero pad nibble is dropped, a non-zero one is kept as a +NON-ZERO-PAD[n]
// suffix, and an address of no digits reads (absent). In "03 12 30" the three called digits 1, 2,
// 3 leave the low nibble 0 as padding; in "03 12 35" that nibble is 5.
TEST(X25Decoder, AddressPadding)
{
    struct Case
    {
        const char* hex;
        const char* called;
        const char* calling;
    };
    const Case cases[] = {
        {"10 01 0B 03 12 30 00", "123", "(absent)"},
        {"10 01 0B 03 12 35 00", "123+NON-ZERO-PAD[5]", "(absent)"},
        {"10 01 0B 12 12 30 00", "12", "3"},
        {"10 01 0B 12 12 34 00", "12", "3+NON-ZERO-PAD[4]"},
        {"10 01 0B 20 12 00", "(absent)", "12"},
    };
    for (const Case& test : cases)
    {
        // A label missing from the output gives "(absent)", which is how the missing addresses are
        // expected.
        std::vector<FieldLine> fields = FieldLines(DecodeLines(&x25_packet_table, Hex(test.hex)).lines);
        EXPECT_EQ(test.called, FieldValue(fields, "Called DTE")) << test.hex;
        EXPECT_EQ(test.calling, FieldValue(fields, "Calling DTE")) << test.hex;
    }
}

TEST(X25Decoder, CausesAndDiagnostics)
{
    std::vector<FieldLine> clear = Fields(7);
    EXPECT_EQ("1", FieldValue(clear, "Logical Channel Number"));
    EXPECT_EQ("Network Congestion", FieldValue(clear, "Clear Cause"));
    EXPECT_EQ("unauthorized interrupt confimation", FieldValue(clear, "Diagnostic"));
    // Reset and restart packets report their causes as text under labels of their own.
    EXPECT_EQ("Network Congestion", FieldValue(Fields(10), "Reset Cause"));
    EXPECT_EQ("Network Operational", FieldValue(Fields(12), "Restart Cause"));
    // The diagnosed packet's header is decoded as another packet.
    Decoded diagnostic = Decode(15);
    EXPECT_EQ((Lines{"LAPB frame: Information frame", "X25L3 packet: Diagnostic",
                     "X25L3 packet: Call Request/Incoming call"}),
              Headings(diagnostic.lines));
    EXPECT_EQ("Packet too short", FieldValue(FieldLines(diagnostic.lines), "Diagnostic"));
}

TEST(X25Decoder, DataPackets)
{
    // The user data of a data packet is demultiplexed further, here down to an IP packet carrying
    // an ICMP echo request.
    EXPECT_EQ((Lines{"LAPB frame: Information frame", "X25L3 packet: I ",
                     "dlink demultiplex: IP encapsulation", "IP Packet: IP", "ICMP type: Echo Request"}),
              Headings(Decode(17).lines));
    std::vector<FieldLine> extended = Fields(36);
    EXPECT_EQ("1", FieldValue(extended, "P(s)"));
    EXPECT_EQ("2", FieldValue(extended, "P(r)"));
    EXPECT_EQ("0x01", FieldValue(extended, "More"));
    Lines brief = Decode(36, false).Visible();
    // The brief form of the modulo 128 data packet shows P(S)/P(R) and M for the more-data bit.
    // The line is looked for anywhere among the visible lines.
    EXPECT_NE(brief.end(), std::find(brief.begin(), brief.end(), "  1/2  M"));
}

TEST(X25Decoder, MalformedFacilitiesAndAddresses)
{
    // A facility length past the data: the list ends with the data.
    EXPECT_EQ("128 128", FieldValue(Fields(21), "Packet sizes"));
    // A truncated packet stops the decode with a message giving the bytes the next item needed
    // against the bytes left, here 3 against 2.
    EXPECT_TRUE(Holds(Decode(22).Visible(),
                      "*** Incomplete packet, 3 bytes required only 2 remaining, decoding aborted ***"));
    EXPECT_TRUE(Holds(Decode(23).Visible(),
                      "*** Incomplete packet, 9 bytes required only 1 remaining, decoding aborted ***"));
    EXPECT_TRUE(Holds(Decode(33).Visible(),
                      "*** Incomplete packet, 1 bytes required only 0 remaining, decoding aborted ***"));
}

TEST(X25Decoder, Llc2)
{
    // Over Ethernet the LLC2 information frame still carries an X.25 packet, here an RR.
    Decoded command = Decode(44);
    EXPECT_EQ((Lines{"NI length: IEEE 802.3", "IEEE802.2 SAP: LLC2", "LLC2 packet: Information frame",
                     "X25L3 packet: RR"}),
              Headings(command.lines));
    EXPECT_EQ("(absent)", FieldValue(FieldLines(command.lines), "Final")); // a command: "Poll", here 0
    std::vector<FieldLine> response = Fields(51);
    EXPECT_EQ("3", FieldValue(response, "N(s)"));
    EXPECT_EQ("0x01", FieldValue(response, "Final"));
    // The LLC2 brief numbers are padded and spaced unlike LAPB's "3/1P" above, and use F for the
    // final bit.
    EXPECT_EQ("  3/1  F", Decode(51, false).Visible()[1]);
    std::vector<FieldLine> xid = Fields(49);
    EXPECT_EQ("Types 1 and 2", FieldValue(xid, "LLC Class"));
    EXPECT_EQ("7", FieldValue(xid, "Window"));
    EXPECT_EQ("(absent)", FieldValue(xid, "Format ID")); // shown only when it is not 0x81
}

TEST(X25Decoder, RouterContexts)
{
    // Router captures: frame 53 decodes as modulo 8 LAPB, and frames 54 and 55 as modulo 128
    // LAPBE.
    EXPECT_EQ((Lines{"LAPB frame: Receiver Ready"}), Headings(Decode(53).lines));
    EXPECT_EQ((Lines{"LAPBE frame: Information frame", "X25L3 packet: RR"}), Headings(Decode(54).lines));
    EXPECT_EQ((Lines{"LAPBE frame: Receiver Ready"}), Headings(Decode(55).lines));
    Lines unknown = Decode(56).Visible();
    // When the context is unknown, the visible output states the one it decodes with, here a DTE
    // transmit frame at modulo 8.
    EXPECT_TRUE(Holds(unknown, "Decoding LAPB DTE tx frame within DTE - Modulo 8"));
}

class X25DecoderRun : public ProtocolDecodeTest
{
};

// The verbose and brief text of every frame must match the stored goldens. The records of both
// passes are joined, verbose first, and must match as well.
TEST_F(X25DecoderRun, Goldens)
{
    ExpectGolden("x25-verbose", FramesText("x25.frames", true));
    ExpectGolden("x25-brief", FramesText("x25.frames", false));
    ExpectGolden("x25-records", RecordsText("x25.frames", true) + RecordsText("x25.frames", false));
}

// Our first word of the field against the analyser's value.
void ExpectAgrees(const std::vector<std::string>& theirs, const std::vector<FieldLine>& ours,
                  const std::vector<std::pair<std::string, int>>& labels)
{
    // For each label, the first word of our field is compared with the analyser value at the same
    // index, both through NormalisedValue.
    for (std::size_t index = 0; index < labels.size(); ++index)
    {
        std::string value = FieldValue(ours, labels[index].first, labels[index].second);
        // Leading spaces are cut. A value made only of spaces is kept whole, since
        // find_first_not_of then gives npos.
        value = value.substr(
            value.find_first_not_of(' ') == std::string::npos ? 0 : value.find_first_not_of(' '));
        // Only the text up to the first space is compared, so "0x01 Reverse Charging" is compared
        // as "0x01".
        EXPECT_EQ(NormalisedValue(theirs[index]), NormalisedValue(value.substr(0, value.find(' '))))
            << labels[index].first;
    }
}

// The analyser's values for a LAPB frame. Its pcap link type with a direction
// byte is not readable by the installed analyser: the frame goes through the
// first user link type, bound to its LAPB dissector.
std::vector<std::string> LapbFields(const Bytes& frame, const std::vector<std::string>& fields)
{
    return AnalyserFields(147, frame, fields,
                          "'uat:user_dlts:\"User 0 (DLT=147)\",\"lapb\",\"0\",\"\",\"0\",\"\"'");
}

TEST(X25DecoderAnalyser, Lapb)
{
    int compared = 0;
    for (const Frame& frame : FramesOf("x25.frames"))
    {
        // The control byte follows the single address byte. Both low bits set mark an unnumbered
        // frame, and a frame under two bytes has no control byte to test.
        if (frame.type != "LAPB" || frame.data.size() < 2 || (frame.data[1] & 3) == 3)
        {
            continue; // unnumbered frames carry no numbers to compare
        }
        SCOPED_TRACE(frame.source);
        std::vector<FieldLine> ours = FieldLines(DecodeLines(&lapb_frame_table, frame.data).lines);
        std::vector<std::string> theirs =
            LapbFields(frame.data, {"lapb.control.n_s", "lapb.control.n_r", "x25.lcn", "x25.called_address",
                                    "x25.calling_address", "x25.p_s", "x25.p_r"});
        // A set low bit without the other one marks a supervisory frame, which has N(R) but no
        // N(S) and no packet.
        if ((frame.data[1] & 1) != 0)
        {
            ExpectAgrees({theirs[1]}, ours, {{"N(r)", 0}});
            ++compared;
            continue;
        }
        ExpectAgrees({theirs[0], theirs[1]}, ours, {{"N(s)", 0}, {"N(r)", 0}});
        // After the two LAPB bytes and the two packet header bytes, index 4 is the packet type; it
        // is 0 when the frame ends before that byte.
        std::uint8_t type = frame.data.size() > 4 ? frame.data[4] : 0;
        // Restart and diagnostic packets are on channel 0, which the analyser does not show.
        if (frame.data.size() >= 5 && type != 0xF1 && type != 0xFB && type != 0xFF)
        {
            ExpectAgrees({theirs[2]}, ours,
                         {{FieldValue(ours, "LCN") != "(absent)" ? "LCN" : "Logical Channel Number", 0}});
        }
        // Addresses are compared only for call requests whose address-length byte is 0x35, the
        // case traced in CallRequestAddressesAndFacilities.
        if (type == 0x0B && frame.data[5] == 0x35)
        {
            ExpectAgrees({theirs[3], theirs[4]}, ours, {{"Called DTE", 0}, {"Calling DTE", 0}});
        }
        // A clear low bit in the type byte marks a data packet, the kind that carries P(S).
        if (frame.data.size() > 4 && (type & 1) == 0)
        {
            ExpectAgrees({theirs[5], theirs[6]}, ours, {{"P(s)", 0}, {"P(r)", 0}});
        }
        ++compared;
    }
    // At least 15 frames must have been compared, so the test cannot pass with the loop skipping
    // every frame.
    EXPECT_GE(compared, 15);
}

// Takes the list by value and returns the normalised copy.
Lines Numbers(Lines values)
{
    for (std::string& value : values)
    {
        value = NormalisedValue(value);
    }
    return values;
}

TEST(X25DecoderAnalyser, CausesAndFacilities)
{
    std::vector<Frame> frames = FramesOf("x25.frames");
    // Looks a frame up by its source line in the list read once above.
    auto FrameData = [&](int line) { return FrameAt(frames, "x25.frames", line)->data; };
    // Clear, reset and restart causes and diagnostics as numbers.
    EXPECT_EQ((Lines{"5", "43"}), Numbers(LapbFields(FrameData(7), {"x25.clear_cause", "x25.diagnostic"})));
    EXPECT_EQ((Lines{"7"}), Numbers(LapbFields(FrameData(10), {"x25.reset_cause"})));
    EXPECT_EQ((Lines{"7"}), Numbers(LapbFields(FrameData(12), {"x25.restart_cause"})));
    EXPECT_EQ("Network Congestion", FieldValue(Fields(7), "Clear Cause"));
    EXPECT_EQ("Network Congestion", FieldValue(Fields(10), "Reset Cause"));
    EXPECT_EQ("Network Operational", FieldValue(Fields(12), "Restart Cause"));
    // Packet sizes as exponents, window sizes, the facility length.
    Lines sizes = LapbFields(FrameData(2), {"x25.facility.packet_size.called_dte",
                                            "x25.facility.packet_size.calling_dte", "x25.facilities_length"});
    // The analyser gives each packet size as an exponent of two, so 7 and 7 match the decoder's
    // "128 128" for the same frame.
    EXPECT_EQ((Lines{"7", "7", "3"}), sizes);
    Lines windows = LapbFields(
        FrameData(4), {"x25.window_size.called_dte", "x25.window_size.calling_dte", "x25.facility.reverse"});
    // Only the two window sizes are checked; they match the decoder's "2 2" for frame 4.
    EXPECT_EQ("2", windows[0]);
    EXPECT_EQ("2", windows[1]);
}

TEST(X25DecoderAnalyser, Llc2OverEthernet)
{
    int compared = 0;
    for (const Frame& frame : FramesOf("x25.frames"))
    {
        if (frame.link != 1)
        {
            continue;
        }
        // After the 14-byte Ethernet header come the DSAP and SSAP bytes, so index 16 is the LLC
        // control byte.
        std::uint8_t control = frame.data[16];
        // A clear low bit marks an information frame, which has both numbers. Low bits 01 mark a
        // supervisory frame, which has N(R) only. For an unnumbered frame only the destination SAP
        // is compared.
        if ((control & 1) == 0)
        {
            ExpectAnalyserAgrees(frame, {{"llc.control.n_s", "N(s)"}, {"llc.control.n_r", "N(r)"}});
        }
        else if ((control & 2) == 0)
        {
            ExpectAnalyserAgrees(frame, {{"llc.control.n_r", "N(r)"}});
        }
        else
        {
            ExpectAnalyserAgrees(frame, {{"llc.dsap", "destination SAP"}});
        }
        ++compared;
    }
    // At least 7 frames must have been compared, so the test cannot pass with the loop skipping
    // every frame.
    EXPECT_GE(compared, 7);
}

} // namespace
} // namespace oxet_test
