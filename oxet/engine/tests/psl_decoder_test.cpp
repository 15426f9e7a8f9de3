// The Raduror serial link and the shared counter and learned-address formatters.
#include "oxet/engine/decoders/psl.h"
#include "wan_test_support.h"

namespace oxet_test
{
namespace
{

using Lines = std::vector<std::string>;

// Decodes the frame on that line of psl.frames.
Decoded Decode(int line)
{
    return DecodeFrameAt("psl.frames", line);
}

TEST(PslDecoder, CodeByte)
{
    EXPECT_EQ((Lines{"Raduror Serial Link packet: PSL Data", "PSL protocol: IP", "IP Packet: IP",
                     "ICMP type: Echo Request"}),
              Headings(Decode(2).lines));
    EXPECT_EQ((Lines{"Raduror Serial Link packet: PSL Data", "PSL protocol: ISO"}),
              Headings(Decode(3).lines));
    Decoded echo = Decode(7);
    EXPECT_EQ((Lines{"Raduror Serial Link packet: PSL Echo Request"}), Headings(echo.lines));
    std::vector<FieldLine> fields = FieldLines(echo.lines);
    EXPECT_EQ("0x10", FieldValue(fields, "Code"));
    EXPECT_EQ("0x5A", FieldValue(fields, "Checksum"));
    // Protocol 2 is unmatched after "PSL Data".
    Lines unmatched = Decode(12).Visible();
    // An unmatched protocol value gives no further heading; the run leaves a visible line naming
    // the lookup instead.
    EXPECT_NE(unmatched.end(),
              std::find(unmatched.begin(), unmatched.end(), "Decoding PSL protocol within PSL Data"));
}

// A formatter's text over the bytes, as one decode of a layer at base 0.
std::string Formatted(decode_format_t format, std::uint32_t param, const Bytes& data, int offset)
{
    // The context spans the whole buffer, with end equal to length, so a formatter reading past
    // the bytes meets the real end of data.
    decode_ctx_t context;
    context.data = data.data();
    context.length = static_cast<int>(data.size());
    context.end = context.length;
    context.detail = DETAIL_VERBOSE;
    std::vector<std::string> lines;
    context.sink = &lines;
    // A capture-free lambda converts to the plain callback; it appends each emitted line, made
    // visible, to the vector given as sink.
    context.emit = [](void* sink, const char* line)
    {
        static_cast<std::vector<std::string>*>(sink)->push_back(VisibleLine(line));
        return 0;
    };
    format(&context, param, "Count", offset);
    // The formatter can leave its last line pending, so it is flushed before the lines are joined.
    context.flush_line();
    std::string text;
    for (const std::string& line : lines)
    {
        text += line + "\n";
    }
    return text;
}

TEST(PslDecoder, Counters)
{
    struct Case
    {
        decode_format_t format;
        std::uint32_t param;
        std::string hex;
        std::string expected;
    };
    // In the 0xFF00 case, bytes 00 01 read little-endian give 0x0100, and clearing the param bits
    // leaves 0, so nothing prints. 2C 01 gives 0x012C, which is 300, and 00 00 00 80 gives
    // 0x80000000, printed unsigned as 2147483648.
    const Case cases[] = {
        {fmt_u16le_nonzero, 0, "00 00", ""},
        {fmt_u16le_nonzero, 0, "2C 01", "Count                         300\n"},
        {fmt_u16le_nonzero, 0xFF00, "00 01", ""}, // the param bits are cleared first
        {fmt_u16le_nonzero, 0, "2C", ""},         // past the data
        {fmt_u32le_nonzero, 0, "00 00 00 00", ""},
        {fmt_u32le_nonzero, 0, "2C 01 00 00", "Count                         300\n"},
        {fmt_u32le_nonzero, 0, "00 00 00 80", "Count                         2147483648\n"},
    };
    for (const Case& test : cases)
    {
        EXPECT_EQ(test.expected, Formatted(test.format, test.param, Hex(test.hex), 0)) << test.hex;
    }
}

// Both cases start the list at offset 6. In the second, each entry is 8 bytes: one port byte, one
// more byte and a 6-byte address. The first entry fills offsets 6 to 13, so the next has 17 minus
// 14, which is 3 bytes, and is reported as incomplete.
TEST(PslDecoder, LearnedAddressList)
{
    // Byte 4 is 3: one port for every address.
    EXPECT_EQ(
        " Source port                  3\n"
        "Learn Address                 00-00-0C-11-22-33 \n"
        "Learn Address                 08-00-2B-44-55-66 \n",
        Formatted(fmt_bridge_learn_list, 0, Hex("12 00 00 00 03 00 00 00 0C 11 22 33 08 00 2B 44 55 66"), 6));
    // Byte 4 is 0: entries of port, one byte and address; one cut short ends the list.
    EXPECT_EQ(
        "Learn Address                 00-00-0C-11-22-33  Source port 2\n"
        "*** Incomplete packet, 8 bytes required only 3 remaining, decoding aborted ***\n",
        Formatted(fmt_bridge_learn_list, 0, Hex("12 00 00 00 00 00 02 00 00 00 0C 11 22 33 05 00 08"), 6));
}

class PslDecoderRun : public ProtocolDecodeTest
{
};

TEST_F(PslDecoderRun, Goldens)
{
    // Both goldens cover every frame of psl.frames that has no record words.
    ExpectGolden("psl-verbose", FramesText("psl.frames", true));
    ExpectGolden("psl-brief", FramesText("psl.frames", false));
}

} // namespace
} // namespace oxet_test
