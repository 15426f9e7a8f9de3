// AppleTalk: the DDP header, its protocol types, RTMP and AARP.
#include "protocol_test_support.h"

namespace oxet_test
{
namespace
{

using Lines = std::vector<std::string>;

Frame AppletalkFrame(int line)
{
    for (const Frame& frame : FramesOf("appletalk.frames"))
    {
        if (frame.source == "appletalk.frames:" + std::to_string(line))
        {
            return frame;
        }
    }
    ADD_FAILURE() << "no frame at line " << line;
    return {};
}

// Looks up the frame's packet type by its type name and decodes the frame's bytes into output
// lines.
Decoded DecodeFrame(const Frame& frame)
{
    return DecodeLines(packet_type_lookup(frame.type.c_str(), nullptr), frame.data);
}

bool Contains(const Lines& lines, const std::string& text)
{
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// Each case gives a frame line, the expected "Protocol Type" text and the expected last heading;
// an empty heading means the type table had no entry, so the header's heading stays last.
TEST(AppletalkDecoder, ProtocolTypes)
{
    struct
    {
        int line;
        const char* type;
        const char* heading; // of the type table, or "" when the type is unmatched
    } cases[] = {
        {2, "RtmpResponseOrData", "Appletalk type: RtmpResponseOrData"},
        {4, "RtmpRequest", "Appletalk type: RtmpRequest"},
        {6, "Nbp", ""},
        {8, "Atp", ""},      // in an Ethernet frame
        {16, "illegal", ""}, // type 9
        {17, "illegal", ""}, // type 0
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.line);
        Decoded decoded = DecodeFrame(AppletalkFrame(test.line));
        EXPECT_EQ(test.type, FieldValue(FieldLines(decoded.lines), "Protocol Type"));
        Lines headings = Headings(decoded.lines);
        ASSERT_FALSE(headings.empty());
        // With a heading the type table matched and its heading ends the output; otherwise the
        // output must report the unmatched value and then the decoding note.
        if (test.heading[0] != '\0')
        {
            EXPECT_EQ(test.heading, headings.back());
        }
        else
        {
            EXPECT_EQ("Appletalk: Header", headings.back());
            Lines visible = decoded.Visible();
            auto unmatched = std::find_if(visible.begin(), visible.end(),
                                          [](const std::string& line)
                                          { return line.find("was unmatched") != std::string::npos; });
            // Stops this case before the next line reads the line after the match when no "was
            // unmatched" line exists.
            ASSERT_NE(visible.end(), unmatched);
            EXPECT_EQ("Decoding Appletalk type within Header", *(unmatched + 1));
        }
    }
}

TEST(AppletalkDecoder, RtmpConsumesTheHeaderOnly)
{
    // Frame 4 decodes as RtmpRequest (see ProtocolTypes); RTMP takes only its header, so one octet
    // is reported left after offset 35 and one byte is left over.
    Decoded decoded = DecodeFrame(AppletalkFrame(4));
    EXPECT_TRUE(Contains(decoded.Visible(), "No more decoding possible but 1 octets remain after offset 35"));
    EXPECT_EQ(1u, decoded.rest);
}

TEST(AppletalkDecoder, LengthField)
{
    // Length 14 of 18 bytes: the datagram ends there, the rest is left over.
    Decoded decoded = DecodeFrame(AppletalkFrame(21));
    EXPECT_EQ("14", FieldValue(FieldLines(decoded.lines), "Length"));
    EXPECT_TRUE(Contains(decoded.Visible(), "No more decoding possible but 1 octets remain after offset 13"));
    EXPECT_EQ(5u, decoded.rest);
    // With hop bits the whole word is the length: nothing is cut off.
    decoded = DecodeFrame(AppletalkFrame(19));
    EXPECT_EQ("3087", FieldValue(FieldLines(decoded.lines), "Length"));
    EXPECT_TRUE(Contains(decoded.Visible(), "No more decoding possible but 6 octets remain after offset 13"));
}

TEST(AppletalkDecoder, AarpIsNamedOnly)
{
    // Frame 14 is reported as unmatched at offset 0 and named from the original description; frame
    // 10 is named within Appletalk ARP; neither gets fields.
    Lines visible = DecodeFrame(AppletalkFrame(14)).Visible();
    EXPECT_TRUE(Contains(visible, "At offset 0 into the packet the value 0x0 was unmatched"));
    EXPECT_TRUE(Contains(visible, "Decoding Appletalk ARP type within original description"));
    visible = DecodeFrame(AppletalkFrame(10)).Visible();
    EXPECT_TRUE(Contains(visible, "Decoding Appletalk ARP type within Appletalk ARP"));
}

TEST(AppletalkDecoder, CutHeader)
{
    // A frame one byte too short for the header aborts decoding, so the destination socket field
    // never appears.
    Decoded decoded = DecodeFrame(AppletalkFrame(23));
    EXPECT_TRUE(Contains(decoded.Visible(),
                         "*** Incomplete packet, 1 bytes required only 0 remaining, decoding aborted ***"));
    EXPECT_EQ("(absent)", FieldValue(FieldLines(decoded.lines), "Destination Socket"));
}

// ---- Goldens and the packet analyser ----------------------------------------------------------

class AppletalkDecoderRun : public ProtocolDecodeTest
{
};

// Both goldens cover the whole frame file: one with verbose output, one with brief output.
TEST_F(AppletalkDecoderRun, Goldens)
{
    ExpectGolden("appletalk-verbose", FramesText("appletalk.frames", true));
    ExpectGolden("appletalk-brief", FramesText("appletalk.frames", false));
}

TEST(AppletalkDecoderAnalyser, DdpRtmpAndAarp)
{
    // A name's position is its DDP type number: "RtmpRequest" sits at index 5, so the analyser's
    // ddp.type must read "5".
    static const Lines TYPE_NAMES = {"illegal", "RtmpResponseOrData", "Nbp", "Atp",
                                     "Ep",      "RtmpRequest",        "Zip", "Adsp"};
    int compared = 0;
    for (const Frame& frame : FramesOf("appletalk.frames"))
    {
        // Only frames whose link is 1 are compared, matching the link passed to AnalyserFields
        // below.
        if (frame.link != 1)
        {
            continue;
        }
        SCOPED_TRACE(frame.source);
        std::vector<FieldLine> fields = FieldLines(DecodeFrame(frame).lines);
        std::vector<std::string> theirs =
            AnalyserFields(1, frame.data, {"ddp.type", "rtmp.function", "rtmp.net", "aarp.opcode"});
        // The analyser gave no AARP opcode, so it decoded DDP: each DDP field must agree and our
        // type name must map to its type number.
        if (theirs[3].empty())
        {
            ExpectAnalyserAgrees(frame, {{"ddp.len", "Length"},
                                         {"ddp.checksum", "Checksum"},
                                         {"ddp.dst.net", "Destination network"},
                                         {"ddp.src.net", "Source network"},
                                         {"ddp.dst.node", "Destination Node"},
                                         {"ddp.src.node", "Source Node"},
                                         {"ddp.dst_socket", "Destination Socket"},
                                         {"ddp.src_socket", "Source Socket"}});
            std::string type = FieldValue(fields, "Protocol Type");
            auto named = std::find(TYPE_NAMES.begin(), TYPE_NAMES.end(), type);
            ASSERT_NE(TYPE_NAMES.end(), named) << type;
            EXPECT_EQ(theirs[0], std::to_string(named - TYPE_NAMES.begin()));
            // Where we name RTMP the analyser decodes RTMP: a request's function or a response's network.
            if (type == "RtmpRequest")
            {
                EXPECT_FALSE(theirs[1].empty());
            }
            if (type == "RtmpResponseOrData")
            {
                EXPECT_FALSE(theirs[2].empty());
            }
        }
        else
        {
            // An AARP packet to both: we name it and decode nothing.
            EXPECT_EQ("1", theirs[3]);
            // An AARP frame yields either no field lines at all or no "Protocol Type" field.
            EXPECT_TRUE(fields.empty() || FieldValue(fields, "Protocol Type") == "(absent)");
        }
        ++compared;
    }
    // Guards against the link filter skipping nearly every frame and leaving the comparison empty.
    EXPECT_GE(compared, 5);
}

} // namespace
} // namespace oxet_test
