// The decode driver of one record. The protocol decoders plug in here through
// the record's decode table; what no decoder consumes is dumped as undecoded
// data, in hexadecimal or as text, or not at all.
#include "oxet/engine/oxet_internal.h"

#include <cstdio>

namespace
{

constexpr std::size_t LINE_LIMIT = 1023; // a dump line stops growing here
char g_line[LINE_LIMIT + 8];             // the engine-wide line buffer

bool Printable(std::uint8_t byte)
{
    return byte >= 0x20 && byte <= 0x7E;
}

void DumpRest(const std::uint8_t* data, std::size_t from, std::size_t to, oxet_emit_t emit, bool verbose,
              bool text)
{
    const std::size_t perLine = text ? 64 : 16;
    std::size_t used = 0;
    std::size_t onLine = 0;
    g_line[0] = '\0';
    for (std::size_t offset = from; offset < to; ++offset)
    {
        if (used < LINE_LIMIT)
        {
            if (text)
            {
                g_line[used++] = Printable(data[offset]) ? static_cast<char>(data[offset]) : '.';
                g_line[used] = '\0';
            }
            else
            {
                used += static_cast<std::size_t>(std::snprintf(g_line + used, sizeof g_line - used,
                                                               verbose ? " %02X" : "%02X", data[offset]));
            }
        }
        ++onLine;
        if (verbose && onLine == perLine)
        {
            emit(g_line);
            used = 0;
            onLine = 0;
            g_line[0] = '\0';
        }
    }
    if (onLine != 0 || !verbose)
    {
        emit(g_line);
    }
}

} // namespace

std::size_t decode_record(const std::uint8_t* data, std::size_t length, const decode_table_t* table,
                          oxet_context_t* context, oxet_emit_t emit, std::uint32_t word0, std::uint32_t word1,
                          std::uint32_t word2, bool verbose, char fill, std::uint16_t low, std::uint16_t high,
                          std::uint32_t flags)
{
    (void)table, (void)context, (void)word0, (void)word1, (void)word2, (void)fill, (void)low, (void)high;
    // Until the protocol decoders are present no table consumes anything:
    // the whole record is undecoded data.
    std::size_t base = 0;
    std::size_t rest = length - base;
    if (rest != 0 && (flags & OXET_DISPLAY_NO_DUMP) == 0)
    {
        DumpRest(data, base, length, emit, verbose, (flags & OXET_DISPLAY_TEXT_DUMP) != 0);
    }
    return rest;
}
