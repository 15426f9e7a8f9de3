// The Raduror serial link (PSL): a code byte whose high nibble gives the
// packet kind and whose low nibble the carried protocol, then a checksum
// byte. Also three field formatters that other decoders share: two counters
// that print nothing when zero, and the learned-address list of a bridge
// descriptor.
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/appletalk.h"
#include "oxet/engine/decoders/ip.h"
#include "oxet/engine/decoders/ipx.h"
#include "oxet/engine/decoders/osi.h"
#include "oxet/engine/decoders/phase4.h"
#include "oxet/engine/decoders/psl.h"

#include <iterator>

namespace
{

constexpr std::uint16_t LEVEL_PSL = 1002;
constexpr std::uint16_t LEVEL_IP = 4002;
constexpr std::uint16_t LEVEL_IPX = 4003;
constexpr std::uint16_t LEVEL_CORVANE = 4004;
constexpr std::uint16_t LEVEL_OSI = 4005;
constexpr std::uint16_t LEVEL_APPLETALK = 4006;

} // namespace

std::uint32_t sel_high_nibble_value(decode_ctx_t* context, std::uint32_t param)
{
    return context->u8(static_cast<int>(param)) & 0xF0u;
}

DECODE_FORMATTER(fmt_u16le_nonzero)
{
    std::uint32_t value = context->u16le(offset) & ~param & 0xFFFF;
    if (context->short_read || value == 0)
    {
        return 0;
    }
    field_begin(context, arg.label());
    context->appendf("%u", value);
    return 0;
}

DECODE_FORMATTER(fmt_u32le_nonzero)
{
    std::uint32_t value = context->u32le(offset) & ~param;
    if (context->short_read || value == 0)
    {
        return 0;
    }
    field_begin(context, arg.label());
    context->appendf("%u", value);
    return 0;
}

DECODE_FORMATTER(fmt_bridge_learn_list)
{
    (void)param;
    (void)arg;
    int available = context->remaining(0);
    std::uint8_t port = context->u8(4);
    if (context->short_read)
    {
        return 0;
    }
    // Each entry must lie wholly in the data; one that does not ends the
    // list with the truncated report.
    auto whole = [context](int entry, int size)
    {
        if (context->has(entry, size))
        {
            return true;
        }
        context->flush_line();
        check_remaining(context, size, 0, entry);
        context->emit_line();
        return false;
    };
    if (port == 0)
    {
        // Entries of {port byte, one byte, six-byte address}.
        for (int entry = offset; entry < available && whole(entry, 8); entry += 8)
        {
            context->flush_line();
            fmt_mac(context, 0, "Learn Address", entry + 2);
            fmt_u8_decimal(context, 0, " Source port", entry);
        }
        return 0;
    }
    // Every address belongs to the one port at byte 4.
    fmt_u8_decimal(context, 0, " Source port", 4);
    for (int entry = offset; entry < available && whole(entry, 6); entry += 6)
    {
        context->emit_line();
        fmt_mac(context, 0, "Learn Address", entry);
    }
    return 0;
}

namespace
{

constexpr decode_field_t CODE_FIELDS[] = {
    {0, fmt_u8_hex, 0, "Code", DETAIL_VERBOSE},
    {1, fmt_u8_hex, 0, "Checksum", DETAIL_VERBOSE},
};
constexpr decode_entry_t PACKET_ENTRIES[] = {
    {0x00, "PSL Data", CODE_FIELDS, {sel_const, 0}, &psl_protocol_table, LEVEL_PSL},
    {0x10, "PSL Echo Request", CODE_FIELDS, {len_rest, 0}, nullptr, LEVEL_PSL},
    {0x20, "PSL Echo Ack", CODE_FIELDS, {len_rest, 0}, nullptr, LEVEL_PSL},
    {0x40, "PSL Link ID", CODE_FIELDS, {len_rest, 0}, nullptr, LEVEL_PSL},
    {0x80, "PSL Test", CODE_FIELDS, {len_rest, 0}, nullptr, LEVEL_PSL},
};

constexpr decode_entry_t PROTOCOL_ENTRIES[] = {
    {1, "IP", {}, {sel_const, 2}, &ip_packet_table, LEVEL_IP},
    {3, "PIV", {}, {sel_const, 2}, &phase4_pad_table, LEVEL_CORVANE},
    {5, "IPX", {}, {sel_const, 2}, &ipx_packet_types_table, LEVEL_IPX},
    {0x0C, "AppleTalk2", {}, {sel_const, 2}, &appletalk_table, LEVEL_APPLETALK},
    {7, "ISO", {}, {sel_const, 2}, &osi_packet_type_table, LEVEL_OSI},
};

} // namespace

constexpr decode_table_t psl_packet_table = {0, sel_high_nibble_value, PACKET_ENTRIES,
                                             "Raduror Serial Link packet"};
constexpr decode_table_t psl_protocol_table = {0, sel_low4, PROTOCOL_ENTRIES, "PSL protocol"};

namespace
{

const decode_table_t* const TABLES[] = {&psl_packet_table, &psl_protocol_table};

} // namespace

const decoder_catalogue_t psl_catalogue = {
    "Raduror serial link", TABLES, std::size(TABLES), nullptr, 0, nullptr, 0, nullptr, 0,
};
