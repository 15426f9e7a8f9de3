// Sarn: Run slots, Start and Stop, announcements and solicitations.
#include "protocol_test_support.h"

#include <algorithm>

namespace oxet_test
{
namespace
{

using Lines = std::vector<std::string>;

// Shadows the shared FrameAt with one bound to sarn.frames; the qualified call reaches the shared
// function rather than recursing.
const Frame& FrameAt(int line)
{
    return oxet_test::FrameAt("sarn.frames", line);
}

Decoded DecodeFrame(int line, bool verbose = true)
{
    // Only verbosity differs from the DecodeSetup defaults, so brief output can be checked on the
    // same frame.
    const Frame& frame = FrameAt(line);
    DecodeSetup setup;
    setup.verbose = verbose;
    // The frame's own packet type chooses the decode table by name.
    return DecodeLines(packet_type_lookup(frame.type.c_str(), nullptr), frame.data, setup);
}

std::vector<FieldLine> Fields(int line)
{
    return FieldLines(DecodeFrame(line).lines);
}

int Count(const std::vector<FieldLine>& fields, const std::string& prefix)
{
    // Counts labels starting with the prefix, since slot labels carry numbers and a size after
    // their type.
    return static_cast<int>(std::count_if(fields.begin(), fields.end(),
                                          [&](const FieldLine& field)
                                          { return field.label.rfind(prefix, 0) == 0; }));
}

TEST(SarnDecoder, RunSlotsInVerboseOutput)
{
    Decoded decoded = DecodeFrame(3);
    EXPECT_EQ("Sarn type: Run", Headings(decoded.lines).back());
    std::vector<FieldLine> fields = FieldLines(decoded.lines);
    EXPECT_EQ("0x01", FieldValue(fields, "Requires Response"));
    EXPECT_EQ("0x02", FieldValue(fields, "Master"));
    EXPECT_EQ("3", FieldValue(fields, "Number of Slots"));
    EXPECT_EQ("258", FieldValue(fields, "Destination circuit"));
    EXPECT_EQ("772", FieldValue(fields, "Source circuit"));
    // Control characters show as dots; the 3-byte slot is followed by one pad byte; the final
    // reject slot has no data and is whole with its four header bytes.
    EXPECT_EQ("\"ab.cd..efg\"", FieldValue(fields, "DatA 3 4 +2 (10 bytes)"));
    // Attention slot data shows as hex, not as quoted text.
    EXPECT_EQ("414243", FieldValue(fields, "Attn 3 4 +0 (3 bytes)"));
    EXPECT_EQ("invalid password", FieldValue(fields, "Rjct 3 4 +11 (0 bytes)"));
}

TEST(SarnDecoder, RunSlotsInBriefOutput)
{
    Lines lines = DecodeFrame(3, false).lines;
    // Brief lines before "Sarn" belong to the lower layers and are cut off; if "Sarn" is missing
    // the slice is empty and the comparison fails.
    Lines sarn(std::find(lines.begin(), lines.end(), "Sarn"), lines.end());
    EXPECT_EQ((Lines{"Sarn", "Run", "258", "772", "5", "4", "DatA 3 4 +2 (10 bytes)", "Attn 3 4 +0 (3 bytes)",
                     "Rjct 3 4 +11 (0 bytes)"}),
              sarn);
}

TEST(SarnDecoder, SlotLimitsAndCounts)
{
    // 100 characters: the first 80 between quotes.
    std::string text;
    // The 80 expected characters run through a to z three times, then a and b.
    for (int index = 0; index < 80; ++index)
    {
        text += static_cast<char>('a' + index % 26);
    }
    EXPECT_EQ("\"" + text + "\"", FieldValue(Fields(5), "DatA 1 2 +1 (100 bytes)"));
    // A count of 5 with one slot present: three bytes after it are no slot.
    std::vector<FieldLine> past = Fields(6);
    // Only one DatA label appears, although the count promises more slots than the data holds.
    EXPECT_EQ(1, Count(past, "DatA"));
    EXPECT_EQ("\"xy\"", FieldValue(past, "DatA 1 2 +0 (2 bytes)"));
    // Frame 7 yields no DatA slot at all.
    EXPECT_EQ(0, Count(Fields(7), "DatA"));
}

TEST(SarnDecoder, StartAndPortSettingsSlots)
{
    std::vector<FieldLine> fields = Fields(9);
    // A Start slot's own value gives the service class and slot sizes; its sub-fields follow under
    // labels of their own.
    EXPECT_EQ("Service class 1 Attention slot size 0 Data slot size 255",
              FieldValue(fields, "Strt 0 7 +1 (31 bytes)"));
    EXPECT_EQ("\"LAB1\"", FieldValue(fields, "Strt destination slot"));
    // The source slot is absent, not empty: no label is printed for it.
    EXPECT_EQ("(absent)", FieldValue(fields, "Strt source slot"));
    EXPECT_EQ("05", FieldValue(fields, "Flags"));
    EXPECT_EQ("\"TTY1\"", FieldValue(fields, "Dest port"));
    EXPECT_EQ("\"LTA\"", FieldValue(fields, "Source port"));
    EXPECT_EQ("0,1", FieldValue(fields, "Groups"));
    EXPECT_EQ("AA", FieldValue(fields, "1 byte of unknown option 7"));

    EXPECT_EQ("Control flags 0x21 Input flow control, SET CHARACTERISTICS",
              FieldValue(fields, "DatB 5 7 +0 (26 bytes)"));
    EXPECT_EQ("Output XOFF 0x13 XON 0x11 Input XOFF 0x13 XON 0x11", FieldValue(fields, "Flow control"));
    EXPECT_EQ("7 Parity odd", FieldValue(fields, "Bits per char"));
    EXPECT_EQ("9600", FieldValue(fields, "input speed"));
    EXPECT_EQ("9600", FieldValue(fields, "output speed"));
    EXPECT_EQ("0", FieldValue(fields, "Discard bell"));
    EXPECT_EQ("1", FieldValue(fields, "Passthru"));
    EXPECT_EQ("FF", FieldValue(fields, "1 byte of unknown option 9"));
    // A Stop slot with no data shows its reason as the value.
    EXPECT_EQ("User request", FieldValue(fields, "Stop 5 7 +1 (0 bytes)"));
}

TEST(SarnDecoder, StartAndStop)
{
    std::vector<FieldLine> start = Fields(11);
    EXPECT_EQ("576", FieldValue(start, "Minimum datagram"));
    EXPECT_EQ("V5.1", FieldValue(start, "Version"));
    EXPECT_EQ("0x1234", FieldValue(start, "Facility number"));
    EXPECT_EQ("\"SERVER1\"", FieldValue(start, "Slave node name"));
    EXPECT_EQ("\"HOST\"", FieldValue(start, "Master node name"));
    EXPECT_EQ("\"Room 4\"", FieldValue(start, "Location text"));
    EXPECT_EQ("0102", FieldValue(start, "2 bytes of unknown option 127"));
    // Frame 12 is cut so that the master name is whole but the location text is never reached.
    std::vector<FieldLine> cut = Fields(12);
    EXPECT_EQ("\"HOST\"", FieldValue(cut, "Master node name"));
    EXPECT_EQ("(absent)", FieldValue(cut, "Location text"));

    std::vector<FieldLine> stop = Fields(14);
    EXPECT_EQ("Retransmit limit exceeded", FieldValue(stop, "Stop reason"));
    EXPECT_EQ("timeout", FieldValue(stop, "Reason text"));
    EXPECT_EQ("illegal", FieldValue(Fields(15), "Stop reason"));
}

TEST(SarnDecoder, Announcements)
{
    std::vector<FieldLine> fields = Fields(18);
    // Changed-field bits without a name show as "?" after the named ones.
    EXPECT_EQ("0x45 node groups, service names, ?", FieldValue(fields, "Changed fields"));
    EXPECT_EQ("1518", FieldValue(fields, "Data link frame size"));
    EXPECT_EQ("(absent)", FieldValue(fields, "No new sessions"));
    // Consecutive node groups join into a range, as in 1-3, while 8 stands alone.
    EXPECT_EQ("1-3,8", FieldValue(fields, "Node groups"));
    EXPECT_EQ("\"SERVER1\" description \"Lab server\"", FieldValue(fields, "Node name"));
    EXPECT_EQ("2", FieldValue(fields, "Number of services"));
    EXPECT_EQ("Rating 255 name \"ALPHA\" description  \"VMS\"", FieldValue(fields, "Service"));
    // The second Service line is read with occurrence 1; its empty description still prints as a
    // pair of quotes.
    EXPECT_EQ("Rating 10 name \"BETA\" description  \"\"", FieldValue(fields, "Service", 1));
    EXPECT_EQ("01", FieldValue(fields, "Service classes"));

    // An empty description prints no " description"; nothing follows the node name.
    std::vector<FieldLine> bare = Fields(19);
    EXPECT_EQ("\"SERVER2\"", FieldValue(bare, "Node name"));
    EXPECT_EQ("(absent)", FieldValue(bare, "Number of services"));

    // A service whose description runs past the data stops after its name.
    std::vector<FieldLine> cut = Fields(20);
    // In this frame No new sessions appears with 0x01, while frame 18 prints no such line.
    EXPECT_EQ("0x01", FieldValue(cut, "No new sessions"));
    EXPECT_EQ("Rating 5 name \"GAMMA\"", FieldValue(cut, "Service"));
    EXPECT_EQ("(absent)", FieldValue(cut, "Service classes"));
}

TEST(SarnDecoder, SolicitAndUndecodedTypes)
{
    std::vector<FieldLine> fields = Fields(22);
    // A format byte other than the expected one is reported in brackets, and decoding goes on.
    EXPECT_EQ("(packet contains 0x01 expected 0x00)", FieldValue(fields, "Protocol format"));
    EXPECT_EQ("4660", FieldValue(fields, "Identifier"));
    EXPECT_EQ("\"SERVER1\"", FieldValue(fields, "Destination node name"));
    EXPECT_EQ("0", FieldValue(fields, "Source node groups"));
    EXPECT_EQ("\"HOST\"", FieldValue(fields, "Source node name"));
    EXPECT_EQ("\"ALPHA\"", FieldValue(fields, "Destination service name"));
    EXPECT_EQ("09", FieldValue(fields, "1 byte of unknown option 2"));

    Lines command = DecodeFrame(23).Visible();
    // The Command type gets a heading, but its remaining bytes are reported as undecoded.
    EXPECT_EQ("Sarn type: Command", Headings(DecodeFrame(23).lines).back());
    EXPECT_NE(command.end(), std::find(command.begin(), command.end(),
                                       "No more decoding possible but 4 octets remain after offset 14"));
    Lines undefined = DecodeFrame(24).Visible();
    // An unmatched type value is reported with its offset and value.
    EXPECT_NE(undefined.end(), std::find(undefined.begin(), undefined.end(),
                                         "At offset 14 into the packet the value 0x5 was unmatched"));
}

TEST(SarnDecoder, CutSlotsShowOnlyWhatIsThere)
{
    std::vector<FieldLine> start = Fields(26);
    // A cut Start slot keeps its label with an empty value and prints no sub-fields.
    EXPECT_EQ("", FieldValue(start, "Strt 0 7 +1 (10 bytes)"));
    EXPECT_EQ("(absent)", FieldValue(start, "Strt destination slot"));
    std::vector<FieldLine> ports = Fields(27);
    EXPECT_EQ("7 Parity odd", FieldValue(ports, "Bits per char"));
    EXPECT_EQ("(absent)", FieldValue(ports, "input speed"));
}

// ---- Goldens and the packet analyser ----------------------------------------------------------

class SarnDecoderRun : public ProtocolDecodeTest
{
};

TEST_F(SarnDecoderRun, Goldens)
{
    // Both goldens cover every frame of sarn.frames that has no record words.
    ExpectGolden("sarn-verbose", FramesText("sarn.frames", true));
    ExpectGolden("sarn-brief", FramesText("sarn.frames", false));
}

TEST(SarnDecoderAnalyser, FieldValues)
{
    // Each pair is compared after normalisation: the first word of ours, with 0x numbers as
    // decimal, against the analyser's value.
    ExpectAnalyserAgrees(FrameAt(3), {{"lat.nbr_slots", "Number of Slots"},
                                      {"lat.dst_cir_id", "Destination circuit"},
                                      {"lat.src_cir_id", "Source circuit"},
                                      {"lat.msg_seq_nbr", "Sequence number"},
                                      {"lat.msg_ack_nbr", "Acknowledge number"}});
    ExpectAnalyserAgrees(FrameAt(11), {{"lat.min_rcv_datagram_size", "Minimum datagram"},
                                       {"lat.max_sim_slots", "Simultaneous slot limit"},
                                       {"lat.nbr_dl_bufs", "Datalink buffer count"},
                                       {"lat.server_circuit_timer", "Server service timer (10ms)"},
                                       {"lat.keep_alive_timer", "Keep alive timer (seconds)"},
                                       {"lat.facility_number", "Facility number"},
                                       {"lat.prod_type_code", "Product code"},
                                       {"lat.prod_vers_numb", "Product version"}});
    // Names: ours stand between double quotes.
    const Frame& start = FrameAt(11);
    // AnalyserFields returns one value per requested name, in order, so names[0] and names[1]
    // follow the request list.
    std::vector<std::string> names =
        AnalyserFields(start.link, start.data, {"lat.slave_node_name", "lat.master_node_name"});
    std::vector<FieldLine> fields =
        FieldLines(DecodeLines(packet_type_lookup(start.type.c_str(), nullptr), start.data).lines);
    // Ours stand in quotes, so quotes are added to the analyser's value; no normalisation is
    // applied here, so case must match as well.
    EXPECT_EQ("\"" + names[0] + "\"", FieldValue(fields, "Slave node name"));
    EXPECT_EQ("\"" + names[1] + "\"", FieldValue(fields, "Master node name"));
}

} // namespace
} // namespace oxet_test
