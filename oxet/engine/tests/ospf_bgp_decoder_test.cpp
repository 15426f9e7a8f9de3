// OSPF packets with their advertisements, and BGP messages.
#include "protocol_test_support.h"

namespace oxet_test
{
namespace
{

using Lines = std::vector<std::string>;

Decoded Decode(const char* type, const std::string& hex)
{
    return DecodeLines(packet_type_lookup(type, nullptr), Hex(hex));
}

std::vector<FieldLine> Fields(const char* type, const std::string& hex)
{
    return FieldLines(Decode(type, hex).lines);
}

int Count(const std::vector<FieldLine>& fields, const std::string& label)
{
    return static_cast<int>(std::count_if(fields.begin(), fields.end(),
                                          [&](const FieldLine& field) { return field.label == label; }));
}

// The OSPF packet of the frames file at that line (after the Ethernet and IP headers).
std::string OspfFrame(int line)
{
    for (const Frame& frame : FramesOf("ospf.frames"))
    {
        if (frame.source == "ospf.frames:" + std::to_string(line))
        {
            std::string hex;
            for (std::uint8_t byte : frame.data)
            {
                hex += oxet_format("%02X ", byte);
            }
            return hex;
        }
    }
    ADD_FAILURE() << "no frame at line " << line;
    return "";
}

TEST(OspfDecoder, HelloAndAcknowledgement)
{
    std::vector<FieldLine> hello = Fields("CSMA-CD", OspfFrame(2));
    EXPECT_EQ("2", FieldValue(hello, "OSPF neighbors ..."));
    EXPECT_EQ((Lines{"2.2.2.2", "3.3.3.3"}), (Lines{FieldValue(hello, ""), FieldValue(hello, "", 1)}));
    EXPECT_EQ("00:00:10", FieldValue(hello, "Hello interval"));
    EXPECT_EQ("V2", FieldValue(hello, "Version"));
    std::vector<FieldLine> ack = Fields("CSMA-CD", OspfFrame(9));
    EXPECT_EQ("3", FieldValue(ack, "LSA Headers ..."));
    EXPECT_EQ(3, Count(ack, "LS Age, Checksum, Length"));
}

TEST(OspfDecoder, UpdateAdvertisements)
{
    std::vector<FieldLine> update = Fields("CSMA-CD", OspfFrame(7));
    EXPECT_EQ("6", FieldValue(update, "Update LSAs ..."));
    EXPECT_EQ("2", FieldValue(update, "Router links ..."));
    EXPECT_EQ("1", FieldValue(update, "  TOS metrics ..."));
    EXPECT_EQ("Point to Point", FieldValue(update, "  Interface type", 1));
    EXPECT_EQ("2, 0, 20", FieldValue(update, "  Type, TOS, Metric"));
    // The unlisted type 9 is a bare header, and the walk went on to it by the lengths.
    EXPECT_EQ("Unknown value 9", FieldValue(update, "LS type", 5));
    EXPECT_EQ(6, Count(update, "LS Age, Checksum, Length"));
}

TEST(OspfDecoder, MalformedUpdatesStop)
{
    // An advertisement of length 0 ends the walk; so does one past the data.
    std::vector<FieldLine> fields = Fields("OSPF", OspfFrame(11));
    EXPECT_EQ(1, Count(fields, "LS Age, Checksum, Length"));
    fields = Fields("OSPF", OspfFrame(12));
    EXPECT_EQ("9", FieldValue(fields, "Update LSAs ..."));
    EXPECT_EQ(1, Count(fields, "LS Age, Checksum, Length"));
}

const std::string MARKER = "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF ";

TEST(BgpDecoder, Messages)
{
    // A KEEPALIVE and an UPDATE in one segment: both headings.
    Decoded both = Decode("BGP", MARKER + "00 13 04 " + MARKER + "00 1B 02 00 00 00 00 18 C0 A8 01");
    // Length 0x13 is 19, the bare header of marker, length and type, so the KEEPALIVE ends where
    // the next marker begins. The UPDATE's 0x1B is 27: the 19-byte header, two zero two-byte
    // lengths and the four prefix bytes.
    EXPECT_EQ((Lines{"BGP type: KEEPALIVE", "BGP type: UPDATE"}), Headings(both.lines));
    std::vector<FieldLine> fields = FieldLines(both.lines);
    EXPECT_EQ("192.168.1.0     255.255.255.0", FieldValue(fields, "NLRI ..."));
    // Both the withdrawn-routes length and the attribute length are zero, so no attribute section
    // is written.
    EXPECT_EQ("(absent)", FieldValue(fields, "Path attributes ..."));
    // Prefix length 0, and a prefix longer than 32 bits shown as invalid and skipped.
    fields = Fields("BGP", MARKER + "00 22 02 00 00 00 00 00 28 0A 00 00 00 00 18 0A 0B 0C");
    EXPECT_EQ("0.0.0.0         0.0.0.0", FieldValue(fields, "NLRI ..."));
    EXPECT_EQ("invalid prefix length 40", FieldValue(fields, "", 0));
    EXPECT_EQ("10.11.12.0      255.255.255.0", FieldValue(fields, "", 1));
}

TEST(BgpDecoder, Notification)
{
    struct
    {
        const char* body;
        const char* code;
        const char* subcode;
    } cases[] = {
        {"02 02", "OPEN Message Error", "Bad Peer AS"},
        {"01 01", "Message Header Error", "Connection Not Synchronized"},
        {"03 0B", "UPDATE Message Error", "Malformed AS_PATH"},
        {"03 00", "UPDATE Message Error", "illegal"},
        {"06 04", "Cease", "4"},
        {"09 01", "illegal", "1"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.body);
        // Length 0x15 is 21, the 19-byte header plus the code and subcode bytes of each case.
        std::vector<FieldLine> fields = Fields("BGP", MARKER + "00 15 03 " + test.body);
        EXPECT_EQ(test.code, FieldValue(fields, "BGP error code"));
        EXPECT_EQ(test.subcode, FieldValue(fields, "BGP error subcode"));
    }
    // Length 0x18 is 24, so three bytes follow the code and subcode and are shown joined in hex.
    EXPECT_EQ("010203", FieldValue(Fields("BGP", MARKER + "00 18 03 06 04 01 02 03"), "BGP error data"));
}

TEST(BgpDecoder, Attributes)
{
    std::vector<FieldLine> fields = Fields(
        "BGP", MARKER + "00 2B 02 00 00 00 14 40 01 01 00 40 02 06 02 02 FD E9 FD EA D0 09 00 02 AB CD");
    EXPECT_EQ("IGP", FieldValue(fields, "  ORIGIN (t)"));
    // After segment type 02 and count 02, each AS number is two bytes: FD E9 is 65001 and FD EA is
    // 65002.
    EXPECT_EQ("AS_SEQUENCE,  65001,  65002", FieldValue(fields, "  AS_PATH (t)"));
    // The unknown attribute is shown whole in hex, its flags, type and two-byte length included.
    EXPECT_EQ("D0090002ABCD", FieldValue(fields, "  UNKNOWN (ote)"));
    // A message cut inside its attributes stops there.
    Decoded cut = Decode("BGP", MARKER + "00 2B 02 00 00 00 14 40 01 01 00 40 02");
    // The data ends after the flags and type of AS_PATH, which are two bytes of a three-byte
    // attribute header. The abort message is therefore the last visible line.
    EXPECT_EQ("*** Incomplete packet, 3 bytes required only 2 remaining, decoding aborted ***",
              cut.Visible().back());
}

TEST(BgpDecoder, FragmentWithoutMarker)
{
    Decoded fragment = Decode("BGP", "40 01 01 00 " + MARKER + "00 13 04");
    EXPECT_TRUE(Headings(fragment.lines).empty());
    // 23 is the whole input, four stray bytes plus the 19-byte message. No byte was consumed and
    // no heading was written, so the later marker was not searched for.
    EXPECT_EQ(23u, fragment.rest);
}

// ---- Goldens and the packet analyser ----------------------------------------------------------

class OspfBgpDecoderRun : public ProtocolDecodeTest
{
};

TEST_F(OspfBgpDecoderRun, Goldens)
{
    // Each frames file is rendered both verbose and brief, and each rendering is compared with its
    // stored golden text.
    ExpectGolden("ospf-verbose", FramesText("ospf.frames", true));
    ExpectGolden("ospf-brief", FramesText("ospf.frames", false));
    ExpectGolden("bgp-verbose", FramesText("bgp.frames", true));
    ExpectGolden("bgp-brief", FramesText("bgp.frames", false));
}

TEST(OspfBgpDecoderAnalyser, FieldValues)
{
    // Counts the frames actually checked, so that the final check can catch a frames file that
    // yields nothing to compare.
    int compared = 0;
    for (const Frame& frame : FramesOf("ospf.frames"))
    {
        // Only frames with link 1 are compared. The fixed byte offsets below are applied only to
        // them.
        if (frame.link != 1)
        {
            continue;
        }
        std::vector<AnalyserPair> pairs = {
            {"ospf.srcrouter", "Router ID"}, {"ospf.area_id", "Area ID"}, {"ospf.checksum", "Checksum"}};
        // Offset 35 is 14 + 20 + 1: the type byte of an OSPF header that follows a 14-byte
        // Ethernet header and a 20-byte IP header without options.
        switch (frame.data[35])
        {
        case 1:
            // A hello adds its second listed neighbour, which sits under an empty label. Types 2,
            // 4 and 5 add sequence and advertisement fields. Any other type checks only the three
            // common fields.
            pairs.insert(pairs.end(), {{"ospf.hello.active_neighbor", "", 1, 1}});
            break;
        case 2:
            pairs.insert(pairs.end(), {{"ospf.db.dd_sequence", "DD Sequence number"},
                                       {"ospf.lsa.id", "Link state ID"},
                                       {"ospf.advrouter", "Advertising router"}});
            break;
        case 4:
            pairs.insert(pairs.end(), {{"ospf.lsa.seqnum", "Sequence number"},
                                       {"ospf.lsa.asext.fwdaddr", "  Forwarding address"},
                                       {"ospf.lsa.asext.extrttag", "  External route tag"}});
            break;
        case 5:
            pairs.insert(pairs.end(), {{"ospf.lsa.seqnum", "Sequence number"}});
            break;
        default:
            break;
        }
        ExpectAnalyserAgrees(frame, pairs);
        ++compared;
    }
    for (const Frame& frame : FramesOf("bgp.frames"))
    {
        if (frame.link != 1)
        {
            continue;
        }
        std::vector<AnalyserPair> pairs;
        // 54 is 14 + 20 + 20 for the Ethernet, IP and TCP headers without options. The further 18
        // step over the marker and the length to the BGP type byte.
        switch (frame.data[54 + 18])
        {
        case 1:
            pairs = {{"bgp.open.version", "BGP version"},
                     {"bgp.open.myas", "BGP autonomous system"},
                     {"bgp.open.holdtime", "BGP hold time"},
                     {"bgp.open.identifier", "BGP identifier"}};
            break;
        case 4: // a KEEPALIVE followed by an UPDATE
            pairs = {{"bgp.length", "BGP length", 1, 1},
                     {"bgp.update.path_attribute.local_pref", "  LOCAL_PREF (t)"},
                     {"bgp.update.path_attribute.multi_exit_disc", "  MULTI_EXIT_DISC (o)"}};
            break;
        case 3:
            // The notification frames check only the message length.
            pairs = {{"bgp.length", "BGP length"}};
            break;
        default:
            break;
        }
        ExpectAnalyserAgrees(frame, pairs);
        ++compared;
    }
    // At least nine frames must have been compared, so a frames file that lost its link-1 frames
    // fails instead of checking nothing.
    EXPECT_GE(compared, 9);
}

} // namespace
} // namespace oxet_test
