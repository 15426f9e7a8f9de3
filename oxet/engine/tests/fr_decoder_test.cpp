// Frame relay: addresses, the three LMI variants, Q.933 call control, LAPF,
// the encapsulations after the address and the frame-relay tracepoint records.
#include "oxet/engine/decoders/fr.h"
#include "wan_test_support.h"

namespace oxet_test
{
namespace
{

using Lines = std::vector<std::string>;

// The argument is the line of fr.frames that holds the frame, so adding or removing lines in that
// file moves every number passed below; verbose picks the detailed layout, false the brief one.
Decoded Decode(int line, bool verbose = true)
{
    return DecodeFrameAt("fr.frames", line, verbose);
}

// Label and value pairs of the verbose decode, in the form FieldValue searches by label and
// occurrence.
std::vector<FieldLine> Fields(int line)
{
    return FieldLines(Decode(line).lines);
}

// Matches whole lines only, so a line that merely contains the text does not count and expected
// texts must carry their exact spacing.
bool Holds(const Lines& lines, const std::string& text)
{
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

TEST(FrameRelayDecoder, Addresses)
{
    struct Case
    {
        const char* hex;
        const char* verbose;
        const char* brief;
    };
    // Two-byte addresses take six bits from the first byte and four from the second: 04 01 gives
    // 1<<4 | 0 = 16 and FC F1 gives 63<<4 | 15 = 1023. In the first byte, 0x02 marks a response;
    // in the last, 0x02, 0x04 and 0x08 mark DE, BECN and FECN. A third byte adds six bits (04 00
    // 09 gives 16<<6 | 2 = 1026) unless its 0x02 is set, as in 04 00 0B, which keeps 16. Four
    // bytes add seven and then six bits (04 00 02 05 gives 1<<17 | 1<<6 | 1 = 131137).
    const Case cases[] = {
        {"04 01", "16 Command", "16 C"},
        {"06 0F", "16 Response DE BECN FECN", "16 R DE BECN FECN"},
        {"04 00 09", "1026 Command", "1026 C"},
        {"04 00 0B", "16 Command", "16 C"},
        {"04 00 02 05", "131137 Command", "131137 C"},
        {"FC F1", "1023 Command", "1023 C"},
        {"0B", "2 Command", "2 C"}, // one byte: always a command, no congestion bits
    };
    for (const Case& test : cases)
    {
        for (bool verbose : {true, false})
        {
            Bytes data = Hex(test.hex);
            decode_ctx_t context;
            context.data = data.data();
            context.length = context.end = static_cast<int>(data.size());
            context.detail = verbose ? DETAIL_VERBOSE : DETAIL_BRIEF;
            // With offset 0 and no label, the line holds only the value after the label column's
            // fill.
            fr_dlci(&context, 0, nullptr, 0);
            std::string value = VisibleLine(context.line);
            value.erase(0, value.find_first_not_of(' ')); // no label: only the column's fill
            // The stream message names the address that failed.
            EXPECT_EQ(std::string(verbose ? test.verbose : test.brief), value) << test.hex;
        }
    }
}

TEST(FrameRelayDecoder, FrameKinds)
{
    struct Case
    {
        const char* hex;
        std::uint32_t kind;
    };
    // Kinds are compared as plain numbers. The cases cover frames with 03 08 00 after addresses 00
    // 01 and FC F1, other control bytes, one-byte and three-byte frames, and the longer addresses
    // of Addresses.
    const Case cases[] = {
        {"00 01 03 08 00 75 95", 10},
        {"00 01 03 08 00 7D 95", 10},
        {"00 01 03 08 00 75 51", 12},
        {"FC F1 03 09 00 75", 14},
        {"00 01 02 03", 16},
        {"00 01 01 05", 1},
        {"00 01 7F", 0x6F},
        {"00 01 03 08 00 7B 95", 2},
        {"04 01 03", 2},
        {"09", 0},
        {"04 00 09", 4},
        {"04 00 02 05", 6},
    };
    for (const Case& test : cases)
    {
        Bytes data = Hex(test.hex);
        decode_ctx_t context;
        context.data = data.data();
        context.length = context.end = static_cast<int>(data.size());
        EXPECT_EQ(test.kind, fr_frame_kind(&context, 0)) << test.hex;
        // No case sets short_read, not even the one-byte 09 or 00 01 7F with nothing after the
        // control byte, so choosing a kind reads only bytes that are there.
        EXPECT_FALSE(context.short_read) << test.hex;
    }
}

TEST(FrameRelayDecoder, AnnexDStatus)
{
    // Annex D shows its elements as words and keeps the PVC flags byte: 0x02 adds Active and 0x08
    // adds Added. The three PVC entries are found as occurrences 0, 1 and 2 of one label.
    std::vector<FieldLine> fields = Fields(11);
    EXPECT_EQ("Status", FieldValue(fields, "Message type"));
    EXPECT_EQ("Full", FieldValue(fields, "Report Type"));
    EXPECT_EQ("Mine 6 Yours 5", FieldValue(fields, "Sequence numbers"));
    EXPECT_EQ("DLCI 16 Flags 0x82 Active", FieldValue(fields, "PVC status"));
    EXPECT_EQ("DLCI 17 Flags 0x80", FieldValue(fields, "PVC status", 1));
    EXPECT_EQ("DLCI 100 Flags 0x8A Active, Added", FieldValue(fields, "PVC status", 2));
    // In the brief layout, the variant and report type come first, then both sequence numbers as
    // arrows, then one line per PVC without its flags value.
    EXPECT_EQ((Lines{"ANSI-D", "Full", "  6> <5  ", "PVC 16 Active", "PVC 17", "PVC 100 Active"}),
              Decode(11, false).Visible());
    // 32 element bytes or more: the DLCIs alone.
    Lines brief = Decode(13, false).Visible();
    // Index 3 is the first PVC line, after the variant, the report type and the sequence numbers.
    EXPECT_EQ("16", brief[3]);
    EXPECT_EQ("35", brief.back());
}

TEST(FrameRelayDecoder, AnnexAAndJointLmi)
{
    // Annex A leaves its elements as hexadecimal bytes, such as 0605 for the sequences 6 and 5
    // that Annex D spells out as Mine and Yours.
    std::vector<FieldLine> annexA = Fields(16);
    EXPECT_EQ("CCITT-A", Decode(16, false).Visible().front());
    EXPECT_EQ("00", FieldValue(annexA, "report type"));
    EXPECT_EQ("0605", FieldValue(annexA, "link integrity verification"));
    EXPECT_EQ("018082", FieldValue(annexA, "PVC status"));
    std::vector<FieldLine> joint = Fields(19);
    // The joint LMI frame comes on address FC F1, which is DLCI 1023, and its PVC entries also
    // carry a bandwidth.
    EXPECT_EQ("1023 Command", FieldValue(joint, "DLCI"));
    EXPECT_EQ("DLCI 16 Bandwidth 64 Flags 0x02 Active", FieldValue(joint, "PVC status"));
    EXPECT_EQ("Sequence only", FieldValue(Fields(18), "Report Type"));
    EXPECT_EQ("Sqnc", Decode(18, false).Visible()[1]);
}

TEST(FrameRelayDecoder, CallControl)
{
    Decoded setup = Decode(21);
    EXPECT_EQ((Lines{"Frame Relay frame: I ", "Call Control: Q.931"}), Headings(setup.lines));
    std::vector<FieldLine> fields = FieldLines(setup.lines);
    EXPECT_EQ("1", FieldValue(fields, "N(s)"));
    EXPECT_EQ("0x01", FieldValue(fields, "Poll/Final"));
    EXPECT_EQ("0001", FieldValue(fields, "Call Reference"));
    EXPECT_EQ("Setup", FieldValue(fields, "Message Type"));
    EXPECT_EQ("88A0CF", FieldValue(fields, "Bearer capabilities"));
    EXPECT_EQ("96", FieldValue(fields, "DLCI", 1));
    EXPECT_EQ("Type National Plan E.164 1234", FieldValue(fields, "Called party number"));
    EXPECT_EQ("Type National Plan E.164  Presentation Allowed  Screening User unscreened 5678",
              FieldValue(fields, "Calling party number"));
    EXPECT_EQ("8090", FieldValue(fields, "Cause"));
    EXPECT_EQ("0xA1", FieldValue(fields, "Sending complete"));
    EXPECT_EQ("4142", FieldValue(fields, "user-user"));
    Lines lines = setup.Visible();
    // The bearer and link-layer elements each expand into lines of their own, and these are
    // compared whole, column padding included.
    for (const char* text :
         {" Transfer capability          Unrestricted digital", " Transfer mode                Frame",
          " Layer 2 protocol             Annex A/Q.922",
          " Frame Mode Info              Outgoing MTU 1536 Incoming MTU 1536",
          " Throughput                   Outgoing 1x10^5",
          " Committed Burst Magnitude    Outgoing 10^2, Incoming 10^4"})
    {
        EXPECT_TRUE(Holds(lines, text)) << text;
    }
    EXPECT_EQ("Status Enquiry", FieldValue(Fields(29), "Message Type"));
    EXPECT_EQ("Disconnect", FieldValue(Fields(28), "Message Type"));
    // Brief form of a supervisory frame: its kind, the address with C, then the counts and the
    // poll bit on one padded line.
    EXPECT_EQ((Lines{"RR", "0 C", "   /2  P"}), Decode(23, false).Visible());
}

TEST(FrameRelayDecoder, Clients)
{
    // Each heading is one decoding layer, so each list traces the path from the address to the
    // innermost protocol.
    EXPECT_EQ((Lines{"Frame Relay frame: DLCI", "Frame Relay client: PPP",
                     "PPP protocol: Link Control Protocol", "LCP packet: echo request"}),
              Headings(Decode(31).lines));
    EXPECT_EQ((Lines{"Frame Relay frame: DLCI", "Frame Relay client: CHDLC", "chdlc packet: IP",
                     "IP Packet: IP", "ICMP type: Echo Request"}),
              Headings(Decode(32).lines));
    EXPECT_EQ("MPI demultiplex: IP encapsulation", Headings(Decode(33).lines)[2]);
    // The check sequence is left out of the decode (the driver dumps it).
    Decoded crc = Decode(35);
    EXPECT_EQ("ICMP type: Echo Request", Headings(crc.lines).back());
    // The two trailing bytes AB CD appear as a dump line after the decoded packet.
    EXPECT_EQ(" AB CD", crc.Visible().back());
}

TEST(FrameRelayDecoder, MalformedFrames)
{
    // A frame shorter than its elements ends with the interpreter's report, which states the bytes
    // required and the bytes remaining, in place of a partial field.
    EXPECT_TRUE(Holds(Decode(37).Visible(),
                      "*** Incomplete packet, 5 bytes required only 4 remaining, decoding aborted ***"));
    EXPECT_TRUE(Holds(Decode(38).Visible(),
                      "*** Incomplete packet, 1 bytes required only 0 remaining, decoding aborted ***"));
}

TEST(FrameRelayDecoder, TracepointRecords)
{
    // For a tracepoint record, the context heading taken from the record's words comes before the
    // frame, and undecoded bytes 12 34 are dumped last.
    Decoded data = Decode(40);
    EXPECT_EQ("Frame Relay context: Default", Headings(data.lines)[0]);
    EXPECT_EQ("Frame Relay frame: DLCI", Headings(data.lines)[1]);
    EXPECT_EQ(" 12 34", data.Visible().back());
    EXPECT_EQ((Lines{"IP Packet: IP", "ICMP type: Echo Request"}), Headings(Decode(41).lines));
    // Some records produce only the context heading, with no frame after it.
    EXPECT_EQ((Lines{"Frame Relay context: Command"}), Headings(Decode(42).lines));
    // Five bits of word 1: 17 is reset_line.
    EXPECT_EQ((Lines{"Function: reset_line"}), Headings(Decode(43).lines));
}

class FrameRelayDecoderRun : public ProtocolDecodeTest
{
};

TEST_F(FrameRelayDecoderRun, Goldens)
{
    // Each golden holds the whole output for fr.frames at one detail level, so any change in
    // wording, spacing or order of the decode shows up here.
    ExpectGolden("fr-verbose", FramesText("fr.frames", true));
    ExpectGolden("fr-brief", FramesText("fr.frames", false));
    // The records at both detail levels are joined into one golden, verbose first.
    ExpectGolden("fr-records", RecordsText("fr.frames", true) + RecordsText("fr.frames", false));
}

// Compares the fields of our decode with those the packet analyser gives for the same frames.
TEST(FrameRelayDecoderAnalyser, FieldValues)
{
    int compared = 0;
    for (const Frame& frame : FramesOf("fr.frames"))
    {
        // Only frames marked link 107 are compared. Three-byte frames are skipped because they
        // hold only an address and an unnumbered control byte.
        if (frame.link != 107 || frame.data.size() == 3)
        {
            continue; // unnumbered LAPF frames show no fields
        }
        // Each pair maps an analyser field name to our label; every compared frame checks the
        // DLCI.
        std::vector<AnalyserPair> pairs = {{"fr.dlci", "DLCI"}};
        // Control 03 and a byte 5 with high nibble 7, as in the 75 and 7D frames of FrameKinds.
        bool management = frame.data[2] == 3 && frame.data.size() > 5 && (frame.data[5] & 0xF0) == 0x70;
        if (management)
        {
            // Our sequence numbers and PVC statuses share a field: compared here by hand.
            std::vector<std::string> theirs =
                AnalyserFields(frame.link, frame.data,
                               {"q933.link_verification.txseq", "q933.link_verification.rxseq", "q933.dlci"});
            std::vector<FieldLine> ours =
                FieldLines(DecodeLines(packet_type_lookup(frame.type.c_str(), nullptr), frame.data).lines);
            SCOPED_TRACE(frame.source);
            // Sequence numbers are compared only when the analyser reported one and either byte 6
            // is 95 or the address starts with FC, the joint LMI address.
            if (!theirs[0].empty() && (frame.data[6] == 0x95 || frame.data[0] == 0xFC))
            {
                EXPECT_EQ("Mine " + theirs[0] + " Yours " + theirs[1], FieldValue(ours, "Sequence numbers"));
            }
            std::string dlcis;
            // FieldValue returns (absent) past the last occurrence, and that ends the loop.
            for (int index = 0; FieldValue(ours, "PVC status", index) != "(absent)"; ++index)
            {
                std::string status = FieldValue(ours, "PVC status", index);
                // From "DLCI 16 Flags 0x82 Active" this takes 16. For the frame of AnnexDStatus
                // the list becomes 16,17,100, the comma form that q933.dlci is compared in.
                std::size_t at = status.find("DLCI ") + 5;
                dlcis += (index == 0 ? "" : ",") + status.substr(at, status.find(' ', at) - at);
            }
            if (frame.data[6] == 0x95)
            {
                EXPECT_EQ(theirs[2], dlcis);
            }
        }
        else if (frame.data[0] == 0 && frame.data[1] == 1 && (frame.data[2] & 1) == 0)
        {
            pairs.push_back({"fr.control.n_s", "N(s)"});
            pairs.push_back({"fr.control.n_r", "N(r)"});
        }
        else if (frame.data[2] == 3 && frame.data[3] == 0xCC)
        {
            pairs.push_back({"ip.src", "Source Address"});
        }
        ExpectAnalyserAgrees(frame, pairs);
        ++compared;
    }
    // Ensures the filters above have not skipped nearly every frame.
    EXPECT_GE(compared, 12);
}

} // namespace
} // namespace oxet_test
