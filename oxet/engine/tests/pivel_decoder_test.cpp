// Pivel messages, information items and the tracepoint contexts.
#include "oxet/engine/decoders/pivel.h"
#include "protocol_test_support.h"

#include <algorithm>
#include <set>

namespace oxet_test
{
namespace
{

using Lines = std::vector<std::string>;

// Frames are named by their line in pivel.frames; this overload fixes that file name for the
// shared helper.
const Frame& FrameAt(int line)
{
    return oxet_test::FrameAt("pivel.frames", line);
}

// The frame's first record word is passed as word0, so decodes that read the record header see the
// same value the goldens use. Passing false gives brief lines.
Decoded DecodeFrame(int line, bool verbose = true)
{
    const Frame& frame = FrameAt(line);
    DecodeSetup setup;
    setup.verbose = verbose;
    setup.word0 = frame.words[0];
    return DecodeLines(packet_type_lookup(frame.type.c_str(), nullptr), frame.data, setup);
}

std::vector<FieldLine> Fields(int line)
{
    return FieldLines(DecodeFrame(line).lines);
}

bool Contains(const Lines& lines, const std::string& text)
{
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

TEST(PivelDecoder, BootMessages)
{
    // Control 0: the verification and the processor only.
    std::vector<FieldLine> bare = Fields(3);
    // ASSERT rather than EXPECT, so the lookup below runs only when exactly one labelled line
    // exists.
    ASSERT_EQ(1u, bare.size());
    EXPECT_EQ("ABCDEFGH", FieldValue(bare, "Verification"));
    // A device name of 20 characters announced: the flags and nothing after them.
    std::vector<FieldLine> tooLong = Fields(4);
    EXPECT_EQ("0x02 Specified device", FieldValue(tooLong, "Boot Control"));
    // With both later fields absent, decoding stopped at the over-long name rather than reading
    // past it.
    EXPECT_EQ("(absent)", FieldValue(tooLong, "Device name"));
    EXPECT_EQ("(absent)", FieldValue(tooLong, "Software ID"));

    std::vector<FieldLine> full = Fields(5);
    EXPECT_EQ("0x01", FieldValue(full, "Communication processor"));
    EXPECT_EQ("0x03 Requesting system, Specified device", FieldValue(full, "Boot Control"));
    EXPECT_EQ("UNA-0", FieldValue(full, "Device name"));
    // A space inside the ID is written as {0x20}.
    EXPECT_EQ("WR{0x20}IMAGE", FieldValue(full, "Software ID"));
    EXPECT_EQ("Standard operating system", FieldValue(full, "Script ID"));

    std::vector<FieldLine> binary = Fields(6);
    // In this frame the verification bytes are shown as one hex number rather than as characters.
    EXPECT_EQ("0x0102000405060708", FieldValue(binary, "Verification"));
    EXPECT_EQ("Maintenance system", FieldValue(binary, "Software ID"));
    EXPECT_EQ("No software ID", FieldValue(binary, "Script ID"));
}

TEST(PivelDecoder, SoftwareIdentificationInBriefOutput)
{
    // The standard system leaves the field empty in brief output; names show their characters.
    Lines brief = DecodeFrame(5, false).lines;
    EXPECT_TRUE(Contains(brief, "WR{0x20}IMAGE"));
    EXPECT_TRUE(Contains(brief, "UNA-0"));
    for (const std::string& line : brief)
    {
        // No brief line names the standard system, while the device name and software ID do
        // appear.
        EXPECT_EQ(std::string::npos, line.find("Standard operating system")) << line;
    }
}

TEST(PivelDecoder, InformationItems)
{
    std::vector<FieldLine> fields = Fields(8);
    EXPECT_EQ("0x0102", FieldValue(fields, "Receipt number"));
    EXPECT_EQ("V3.0", FieldValue(fields, "Version"));
    // 0x31 has bits 0, 4 and 5 set, and three function names are listed, one for each set bit.
    EXPECT_EQ("0x31 Loop Server, Boot, Console", FieldValue(fields, "Functions"));
    // The trailing space is part of the expected value.
    EXPECT_EQ("08-00-2B-11-22-33 ", FieldValue(fields, "hardware address"));
    EXPECT_EQ("15", FieldValue(fields, "reservation timer"));
    EXPECT_EQ("512", FieldValue(fields, "console command size"));
    EXPECT_EQ("1024", FieldValue(fields, "console response size"));
    EXPECT_EQ("08-00-2B-44-55-66 ", FieldValue(fields, "Console user"));
    EXPECT_EQ("Orrindel BR-2 bridge-router", FieldValue(fields, "Device name"));
    EXPECT_EQ("CSMA-CD", FieldValue(fields, "Datalink type"));
    EXPECT_EQ("1500", FieldValue(fields, "Buffer size"));
    // An unknown item shows its length and code in the label and its bytes in hex.
    EXPECT_EQ("010203", FieldValue(fields, "3 bytes of unknown option 999"));
    EXPECT_EQ("1996-03-14 12:30:45.50", FieldValue(fields, "V3 System time"));
    EXPECT_EQ("1970-01-01-01:00:00.000", FieldValue(fields, "V4 system time"));
    EXPECT_EQ("WR-1", FieldValue(fields, "Software ID"));
    EXPECT_EQ("AA-00-04-00-05-04 [ 1.5 ]", FieldValue(fields, "V4 node id"));
    EXPECT_EQ("4E4F4445", FieldValue(fields, "V4 node name part 1"));
    EXPECT_EQ("1020", FieldValue(fields, "Memory load with transfer address"));

    std::vector<FieldLine> odd = Fields(9);
    // 0x44 sets two bits, giving two names. The unexpected second function byte, 0x01 where 0x00
    // was expected, is reported inside the same value.
    EXPECT_EQ(
        "0x44 Primary Loader Client, Datalink Countersfunctions 8-15 (packet contains 0x01 expected 0x00)",
        FieldValue(odd, "Functions"));
    // A version item of one byte is too short for its value: nothing is shown for it.
    EXPECT_EQ("(absent)", FieldValue(odd, "Version"));
    // An item whose length runs past the data is not shown.
    std::vector<FieldLine> cut = Fields(10);
    // Items before the one that overruns the data are still shown; only the overrunning item and
    // those after it are missing.
    EXPECT_EQ("08-00-2B-11-22-33 ", FieldValue(cut, "hardware address"));
    EXPECT_EQ("(absent)", FieldValue(cut, "Buffer size"));
}

TEST(PivelDecoder, BriefSystemIdShowsOnlyTheHardwareAddress)
{
    // Brief output of this frame is exactly two lines, the message name and the hardware address.
    EXPECT_EQ((Lines{"System ID", "08-00-2B-11-22-33"}), DecodeFrame(8, false).lines);
}

TEST(PivelDecoder, RequestsAndConsole)
{
    std::vector<FieldLine> program = Fields(12);
    EXPECT_EQ("Quellmark WR-1 router", FieldValue(program, "Device name"));
    EXPECT_EQ("V1", FieldValue(program, "Version"));
    EXPECT_EQ("System image", FieldValue(program, "Program type"));
    EXPECT_EQ("SYS1", FieldValue(program, "Software ID"));
    EXPECT_EQ("1500", FieldValue(program, "Buffer size"));
    // Index 1 picks the second device-name line in the same message.
    EXPECT_EQ("Orrindel BR-1 bridge-router", FieldValue(program, "Device name", 1));

    // Device codes past the list show its final name; the standard system's items follow the processor.
    std::vector<FieldLine> standard = Fields(13);
    // A device code past the list shows the list's final name, "reserved".
    EXPECT_EQ("reserved", FieldValue(standard, "Device name"));
    EXPECT_EQ("illegal", FieldValue(standard, "Program type"));
    EXPECT_EQ("Standard operating system", FieldValue(standard, "Software ID"));
    EXPECT_EQ("FDDI", FieldValue(standard, "Datalink type"));

    std::vector<FieldLine> service = Fields(14);
    // The memory size is shown as eight hex digits.
    EXPECT_EQ("0x00100000", FieldValue(service, "Memory size"));
    EXPECT_EQ("1500", FieldValue(service, "Buffer size"));

    std::vector<FieldLine> dump = Fields(16);
    EXPECT_EQ("0x00012345", FieldValue(dump, "memory address"));
    EXPECT_EQ("512", FieldValue(dump, "count"));
    EXPECT_EQ("0x03 message 1, break", FieldValue(Fields(18), "Console Command"));
    EXPECT_EQ("0x0F message 1, command data lost, response data lost, Unexpected bits set",
              FieldValue(Fields(19), "Console Response"));
    // Messages decoded as their code leave the body to the leftover report.
    EXPECT_TRUE(
        Contains(DecodeFrame(20).Visible(), "No more decoding possible but 2 octets remain after offset 1"));
    // Code 0x10 has no entry in the table.
    EXPECT_TRUE(
        Contains(DecodeFrame(21).Visible(), "At offset 0 into the packet the value 0x10 was unmatched"));
}

TEST(PivelDecoder, TracepointContexts)
{
    Decoded loadDump = DecodeFrame(26);
    // The context of frame 26 yields a single heading.
    EXPECT_EQ((Lines{"Pivel types: Request ID"}), Headings(loadDump.lines));
    EXPECT_EQ("0x02 break", FieldValue(Fields(27), "Console Command"));
    // Context 5 skips the skip count and the bytes it counts, then decodes the loopback function.
    Decoded loopback = DecodeFrame(28);
    EXPECT_EQ("CTP function: terminating data", Headings(loopback.lines).back());
    EXPECT_EQ("7", FieldValue(FieldLines(loopback.lines), "receipt number"));
    // Frame 29 yields only its context heading.
    EXPECT_EQ((Lines{"Pivel Context: test/XID"}), Headings(DecodeFrame(29).lines));
    EXPECT_TRUE(
        Contains(DecodeFrame(30).Visible(), "At offset 0 into the packet the value 0x9 was unmatched"));
}

TEST(PivelDecoder, DeviceNamesAreOurs)
{
    // Every device code names a model or "reserved"; a code past the list shows the final name.
    const decode_table_t* table = packet_type_lookup("Pivel", nullptr);
    std::set<std::string> names;
    // Every value of the byte after the leading 8 is tried, and each must yield a device name that
    // is present and not empty.
    for (int code = 0; code < 256; ++code)
    {
        std::vector<FieldLine> fields =
            FieldLines(DecodeLines(table, Bytes{8, static_cast<std::uint8_t>(code), 1, 2, 0, 0}).lines);
        std::string name = FieldValue(fields, "Device name");
        EXPECT_NE("(absent)", name) << code;
        EXPECT_FALSE(name.empty()) << code;
        names.insert(name);
    }
    EXPECT_TRUE(names.count("reserved"));
    // More than 20 distinct names shows the codes map onto a list rather than one fallback text.
    EXPECT_GT(names.size(), 20u);
}

// ---- Goldens ------------------------------------------------------------------------------------

class PivelDecoderRun : public ProtocolDecodeTest
{
};

TEST_F(PivelDecoderRun, Goldens)
{
    ExpectGolden("pivel-verbose", FramesText("pivel.frames", true));
    ExpectGolden("pivel-brief", FramesText("pivel.frames", false));
    // The tracepoint records carry their context in the record header: decoded directly.
    std::string contexts;
    for (const Frame& frame : FramesOf("pivel.frames"))
    {
        // Frames whose first word is zero are left out. The rest are decoded with
        // pivel_context_table and that word, each under a "===" line naming its source, into one
        // golden.
        if (frame.words[0] == 0)
        {
            continue;
        }
        DecodeSetup setup;
        setup.word0 = frame.words[0];
        contexts += "=== " + frame.source + "\n";
        for (const std::string& line : DecodeLines(&pivel_context_table, frame.data, setup).Visible())
        {
            contexts += line + "\n";
        }
    }
    ExpectGolden("pivel-contexts", contexts);
}

} // namespace
} // namespace oxet_test
