// Fuzz target of the decode driver: the leading 16 bytes choose the packet
// type, the display flags, brief or verbose output, the level range, the
// alternate packet type and the record words; the rest is the record's data.
// Built as a libFuzzer program with clang (scripts/fuzz);
// the decoder tests run the test frames and the kept seeds through the same
// entry point.
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/oxet_internal.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

constexpr std::size_t HEADER = 16;

std::uint32_t Word(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Every line must be a terminated text that fits the line buffer.
int CheckLine(void* sink, const char* line)
{
    std::size_t length = strnlen(line, DECODE_LINE_SIZE);
    if (length >= static_cast<std::size_t>(DECODE_LINE_SIZE))
    {
        std::abort();
    }
    *static_cast<std::size_t*>(sink) += length;
    return 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < HEADER)
    {
        return 0;
    }
    decode_options_t options;
    options.table = packet_type_root(data[0] % OXET_PACKET_TYPE_COUNT);
    // No host-name look-ups: the resolver is not part of what is fuzzed.
    options.flags = data[1] & ~OXET_DISPLAY_TRANSLATE & 0xFF;
    options.verbose = (data[2] & 1) != 0;
    options.fill = (data[2] & 2) != 0 ? '.' : ' ';
    if (data[3] != 0)
    {
        std::string level = protocol_level_name((data[3] & 63) % 53);
        int direction = data[3] >> 6;
        level += direction == 1 ? "+" : direction == 2 ? "-" : "";
        protocol_level_lookup(level.c_str(), &options.level_low, &options.level_high);
    }
    options.alternate = packet_type_root(data[4] % OXET_PACKET_TYPE_COUNT);
    std::size_t written = 0;
    options.emit = CheckLine;
    options.sink = &written;

    // The record is read-only: a copy shows that decoding left it alone.
    std::vector<std::uint8_t> record(data + HEADER, data + size);
    std::vector<std::uint8_t> original = record;
    std::size_t rest =
        decode_record({record.data(), record.size(), Word(data + 8), Word(data + 12), 0}, options);
    if (record != original || rest > record.size())
    {
        std::abort();
    }
    return 0;
}
