// Line-card commands: the command classes, their command and variant tables,
// and the response blocks with their counters (zero counters left out).
#include "wan_test_support.h"

namespace oxet_test
{
namespace
{

using Lines = std::vector<std::string>;

// Every test in this file decodes frames from this one file.
constexpr const char* FILE_NAME = "commands.frames";

// Decodes one frame and keeps only its field lines. Passing verbose false gives the brief set of
// fields.
std::vector<FieldLine> Fields(int line, bool verbose = true)
{
    return FieldLines(DecodeFrameAt(FILE_NAME, line, verbose).lines);
}

// Matches whole lines exactly, not substrings.
bool Contains(const Lines& lines, const std::string& wanted)
{
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

// A Show response that carries only the receive half lists its non-zero rx counters and no tx
// counters at all.
TEST(CommandsDecoder, FramingShowRxHalfShowsOnlyTheNonZeroReceiveCounters)
{
    Decoded decoded = DecodeFrameAt(FILE_NAME, 3);
    // There are two headings: the command class Framing first, then the Show command within it.
    EXPECT_EQ((Lines{"Command: Framing", "Command: Show"}), Headings(decoded.lines));
    std::vector<FieldLine> fields = FieldLines(decoded.lines);
    EXPECT_EQ("PPP", FieldValue(fields, "Variant"));
    EXPECT_EQ("2", FieldValue(fields, "Channel"));
    EXPECT_EQ("Show", FieldValue(fields, "Command"));
    EXPECT_EQ("1000", FieldValue(fields, "rx bytes"));
    EXPECT_EQ("10", FieldValue(fields, "rx frames"));
    EXPECT_EQ("2", FieldValue(fields, "rx crc"));
    // There are no tx counters here because only the receive half is present.
    EXPECT_EQ("(absent)", FieldValue(fields, "tx bytes"));
    // Complete: zeros left out; Tx half: the transmit counters from 4.
    std::vector<FieldLine> complete = Fields(5);
    EXPECT_EQ("(absent)", FieldValue(complete, "rx frames"));
    EXPECT_EQ("(absent)", FieldValue(complete, "rx crc"));
    EXPECT_EQ("2000", FieldValue(complete, "tx bytes"));
    EXPECT_EQ("20", FieldValue(complete, "tx frames"));
    std::vector<FieldLine> tx = Fields(6);
    EXPECT_EQ("3000", FieldValue(tx, "tx bytes"));
    EXPECT_EQ("30", FieldValue(tx, "tx frames"));
    EXPECT_EQ("(absent)", FieldValue(tx, "rx bytes"));
}

// Indexed system counters carry their index or channel in the label, for example "tx scavenge for
// chan 7".
TEST(CommandsDecoder, SystemCounters)
{
    std::vector<FieldLine> fields = Fields(8);
    EXPECT_EQ("LC-HS high-speed", FieldValue(fields, "Variant"));
    EXPECT_EQ("3", FieldValue(fields, "rx discard from index 0"));
    EXPECT_EQ("5", FieldValue(fields, "rx multicast"));
    EXPECT_EQ("5", FieldValue(fields, "rx events lost"));
    EXPECT_EQ("7", FieldValue(fields, "tx scavenge"));
    EXPECT_EQ("1", FieldValue(fields, "tx scavenge for chan 7"));
    EXPECT_EQ("(absent)", FieldValue(fields, "rx discard from index F"));
    // Frame 10 is a transmit block, with its own events-lost and per-channel scavenge counters.
    std::vector<FieldLine> tx = Fields(10);
    EXPECT_EQ("9", FieldValue(tx, "tx scavenge"));
    EXPECT_EQ("4", FieldValue(tx, "tx events lost"));
    EXPECT_EQ("2", FieldValue(tx, "tx scavenge for chan 0"));
    // Verbose-only counters: brief output shows the command alone.
    EXPECT_EQ("(absent)", FieldValue(Fields(8, false), "rx multicast"));
}

// A System command code past its table is shown as illegal, while the Priority class still names
// its command. Both decodes also report which table they were in.
TEST(CommandsDecoder, CommandCodesPastTheTables)
{
    Lines system = DecodeFrameAt(FILE_NAME, 12).Visible();
    // Frame 12 is decoded a second time here to read the Command field value.
    EXPECT_EQ("illegal - SEVEN", FieldValue(FieldLines(DecodeFrameAt(FILE_NAME, 12).lines), "Command"));
    EXPECT_TRUE(Contains(system, "Decoding Command within System"));
    Decoded priority = DecodeFrameAt(FILE_NAME, 13);
    EXPECT_EQ("Priority chan set", FieldValue(FieldLines(priority.lines), "Command"));
    EXPECT_TRUE(Contains(priority.Visible(), "Decoding Command within Priority"));
}

// Covers variant names and parameter blocks. Register Set lists offset and value pairs by index,
// configure words print as four-digit hex, and link parameters print in decimal.
TEST(CommandsDecoder, VariantsAndParameters)
{
    EXPECT_EQ("atm,", FieldValue(Fields(15), "Variant"));
    std::vector<FieldLine> set = Fields(24);
    EXPECT_EQ("0x0000", FieldValue(set, "Offset 0"));
    // The label is "Value" followed by two spaces; FieldValue matches it exactly.
    EXPECT_EQ("0xA000", FieldValue(set, "Value  0"));
    EXPECT_EQ("0x0050", FieldValue(set, "Offset 5"));
    EXPECT_EQ("0xA005", FieldValue(set, "Value  5"));
    std::vector<FieldLine> configure = Fields(21);
    EXPECT_EQ("0x0100", FieldValue(configure, "Modem Control"));
    EXPECT_EQ("0x010A", FieldValue(configure, "Alt Clock Rate"));
    // The modem control byte is printed as hex, followed by the names of the signals it sets.
    EXPECT_EQ("0x12 DTR, RTS", FieldValue(Fields(22), "Modem control"));
    std::vector<FieldLine> link = Fields(28);
    EXPECT_EQ("1600", FieldValue(link, "Maximum Frame"));
    EXPECT_EQ("3", FieldValue(link, "Tx response address"));
    EXPECT_EQ("10", FieldValue(link, "Maximum retries"));
    EXPECT_EQ("7", FieldValue(Fields(29), "Maximum window"));
}

// The third argument to FieldValue picks a later occurrence of the same label within one frame.
// Frame 17 has no occurrence 8.
TEST(CommandsDecoder, PhysicalResponses)
{
    std::vector<FieldLine> eight = Fields(17);
    EXPECT_EQ("0x30 CTS, DCD", FieldValue(eight, "Modem signals"));
    EXPECT_EQ("V.35", FieldValue(eight, "Cable type"));
    EXPECT_EQ("Full Enabled", FieldValue(eight, "Modem State"));
    EXPECT_EQ("0xB0 CTS, DCD, DSR", FieldValue(eight, "Modem signals", 4));
    EXPECT_EQ("Man Loop", FieldValue(eight, "Cable type", 4));
    EXPECT_EQ("Not Running", FieldValue(eight, "Modem State", 4));
    // A modem state or cable type that is out of range prints "illegal" rather than a name.
    EXPECT_EQ("illegal", FieldValue(eight, "Modem State", 5));
    EXPECT_EQ("illegal", FieldValue(eight, "Cable type", 6));
    EXPECT_EQ("0x08 Speed Mode Indicate", FieldValue(eight, "Modem signals", 7));
    EXPECT_EQ("(absent)", FieldValue(eight, "Modem signals", 8));
    // Frame 19 has a single block, with its rx and tx clock words shown in hex.
    std::vector<FieldLine> one = Fields(19);
    EXPECT_EQ("V.24/RS423", FieldValue(one, "Cable type"));
    EXPECT_EQ("Paused", FieldValue(one, "Modem State"));
    EXPECT_EQ("0x1234", FieldValue(one, "rx clock"));
    EXPECT_EQ("0x00FF", FieldValue(one, "tx clock"));
}

// Unlike the Show counters above, these octet counters appear even when they are zero, as "rx osi
// octets" and "tx osi octets" show.
TEST(CommandsDecoder, OtherCounterTables)
{
    std::vector<FieldLine> high = Fields(26);
    EXPECT_EQ("11", FieldValue(high, "pdus queue 5"));
    EXPECT_EQ("1500", FieldValue(high, "octets queue 5"));
    EXPECT_EQ("12", FieldValue(high, "octets queue 6"));
    EXPECT_EQ("4", FieldValue(high, "discards queue 8"));
    EXPECT_EQ("6", FieldValue(high, "filter discards"));
    std::vector<FieldLine> link = Fields(31);
    EXPECT_EQ("5000", FieldValue(link, "rx bytes"));
    EXPECT_EQ("1", FieldValue(link, "rx FRMR"));
    // "tx bytes compressed" appears both in the full link block and in its tx half.
    EXPECT_EQ("700", FieldValue(link, "tx bytes compressed"));
    std::vector<FieldLine> linkTx = Fields(32);
    EXPECT_EQ("6000", FieldValue(linkTx, "tx bytes"));
    EXPECT_EQ("50", FieldValue(linkTx, "tx frames"));
    EXPECT_EQ("700", FieldValue(linkTx, "tx bytes compressed"));
    std::vector<FieldLine> octets = Fields(33);
    EXPECT_EQ("0", FieldValue(octets, "rx osi octets"));
    EXPECT_EQ("4096", FieldValue(octets, "rx ip octets"));
    EXPECT_EQ("2048", FieldValue(octets, "tx ip octets"));
    EXPECT_EQ("0", FieldValue(octets, "tx osi octets"));
    std::vector<FieldLine> osi = Fields(35);
    EXPECT_EQ("100", FieldValue(osi, "rx packets"));
    EXPECT_EQ("90", FieldValue(osi, "tx pkts forwarded"));
    EXPECT_EQ("3", FieldValue(osi, "tx pkts phaseIV"));
    std::vector<FieldLine> relay = Fields(37);
    EXPECT_EQ("64", FieldValue(relay, "tx credit"));
    EXPECT_EQ("128", FieldValue(relay, "tx rate"));
    EXPECT_EQ("9", FieldValue(relay, "tx DE frames"));
}

TEST(CommandsDecoder, UnmatchedAndMalformed)
{
    // Circuit: the heading, then the rest is left over.
    Lines circuit = DecodeFrameAt(FILE_NAME, 39).Visible();
    // Circuit decodes only its heading. All 12 octets of the frame, starting at offset 0, are
    // reported as left over.
    EXPECT_EQ((Lines{"Command: Circuit"}), Headings(DecodeFrameAt(FILE_NAME, 39).lines));
    EXPECT_TRUE(Contains(circuit, "No more decoding possible but 12 octets remain after offset 0"));
    // Frame 40 reports an unmatched value while decoding Flags within PPP.
    EXPECT_TRUE(Contains(DecodeFrameAt(FILE_NAME, 40).Visible(), "Decoding Flags within PPP"));
    // Offset 4 holds 0xc, which no table entry matches.
    EXPECT_TRUE(Contains(DecodeFrameAt(FILE_NAME, 41).Visible(),
                         "At offset 4 into the packet the value 0xc was unmatched"));
    // A block length past the data: the truncated report, then the bytes dumped.
    Decoded past = DecodeFrameAt(FILE_NAME, 43);
    // The block claims 200 bytes but only 12 remain, so the decode stops. rest records the 12
    // bytes that were not consumed.
    EXPECT_TRUE(Contains(
        past.Visible(), "*** Incomplete packet, 200 bytes required only 12 remaining, decoding aborted ***"));
    EXPECT_EQ(12u, past.rest);
}

class CommandsDecoderRun : public ProtocolDecodeTest
{
};

TEST_F(CommandsDecoderRun, Goldens)
{
    // The whole file is rendered verbose and brief, and each text is compared with its own golden.
    ExpectGolden("commands-verbose", FramesText(FILE_NAME, true));
    ExpectGolden("commands-brief", FramesText(FILE_NAME, false));
}

} // namespace
} // namespace oxet_test
