// The shared selectors and length functions: (context, param) -> a 32-bit
// value read at base + param through the bounded cursor.
#include "oxet/engine/decoders/decoder.h"

#include <algorithm>

namespace
{

int Offset(std::uint32_t param)
{
    return static_cast<int>(param);
}

} // namespace

std::uint32_t sel_word0(decode_ctx_t* context, std::uint32_t param)
{
    // Clears the bits that are set in param rather than keeping them: word0 0x1234 with param
    // 0x00FF gives 0x1200, and param 0 returns word0 whole.
    return context->word0 & ~param;
}

std::uint32_t sel_word1(decode_ctx_t* context, std::uint32_t param)
{
    return context->word1 & ~param;
}

// Ignores the context, so as a table selector it makes the entry with value param match every
// time, and as a length it fixes the layer size at param.
std::uint32_t sel_const(decode_ctx_t*, std::uint32_t param)
{
    return param;
}

std::uint32_t sel_u8(decode_ctx_t* context, std::uint32_t param)
{
    return context->u8(Offset(param));
}

std::uint32_t sel_u16be(decode_ctx_t* context, std::uint32_t param)
{
    return context->u16be(Offset(param));
}

std::uint32_t sel_u24be(decode_ctx_t* context, std::uint32_t param)
{
    return context->u24be(Offset(param));
}

std::uint32_t sel_u32be(decode_ctx_t* context, std::uint32_t param)
{
    return context->u32be(Offset(param));
}

std::uint32_t sel_u16le(decode_ctx_t* context, std::uint32_t param)
{
    return context->u16le(Offset(param));
}

// Worked on a byte 0xA7 (167): low4 gives 7, low5 gives 7, low7 gives 39, high4 gives 10, shr2
// gives 41 and top_bit gives 1.
std::uint32_t sel_low4(decode_ctx_t* context, std::uint32_t param)
{
    return context->u8(Offset(param)) & 15u;
}

std::uint32_t sel_low5(decode_ctx_t* context, std::uint32_t param)
{
    return context->u8(Offset(param)) & 31u;
}

std::uint32_t sel_low7(decode_ctx_t* context, std::uint32_t param)
{
    return context->u8(Offset(param)) & 127u;
}

std::uint32_t sel_high4(decode_ctx_t* context, std::uint32_t param)
{
    return context->u8(Offset(param)) >> 4;
}

std::uint32_t sel_shr2(decode_ctx_t* context, std::uint32_t param)
{
    return context->u8(Offset(param)) >> 2;
}

std::uint32_t sel_top_bit(decode_ctx_t* context, std::uint32_t param)
{
    return context->u8(Offset(param)) >= 128 ? 1 : 0;
}

std::uint32_t sel_low4_nonzero(decode_ctx_t* context, std::uint32_t param)
{
    return (context->u8(Offset(param)) & 15u) != 0 ? 1 : 0;
}

std::uint32_t len_after_counted(decode_ctx_t* context, std::uint32_t param)
{
    // The length runs from the base through the one-byte count and the bytes it counts: param 3
    // with a count of 5 gives 3 + 1 + 5 = 9.
    return param + 1 + context->u8(Offset(param));
}

std::uint32_t len_after_counted_u16le(decode_ctx_t* context, std::uint32_t param)
{
    // Same as above with a two-byte little-endian count: param 3 with a count of 300 gives 305.
    return param + 2 + context->u16le(Offset(param));
}

std::uint32_t len_low4_x4(decode_ctx_t* context, std::uint32_t param)
{
    // The nibble counts 4-byte units: a byte 0x45 gives 5 * 4 = 20.
    return (context->u8(Offset(param)) & 15u) * 4;
}

std::uint32_t len_high4_x4(decode_ctx_t* context, std::uint32_t param)
{
    return (context->u8(Offset(param)) >> 4) * 4u;
}

std::uint32_t len_rest(decode_ctx_t* context, std::uint32_t param)
{
    // Everything from base to end less param: 60 bytes with param 4 gives 56.
    return static_cast<std::uint32_t>(context->end - context->base) - param;
}

std::uint32_t len_skip_zeros(decode_ctx_t* context, std::uint32_t param)
{
    int offset = Offset(param);
    // Stops at the first nonzero byte or the end of the data; the result includes param, so param
    // 2 with zero bytes at 2 and 3 gives 4, and with no zeros it gives param.
    while (context->has(offset, 1) && context->data[context->base + offset] == 0)
    {
        ++offset;
    }
    return static_cast<std::uint32_t>(offset);
}

std::uint32_t len_ppp_addr_ctl(decode_ctx_t* context, std::uint32_t param)
{
    int offset = Offset(param);
    // Gives 2 only when both bytes are present and read 0xFF then 0x03; otherwise the layer takes
    // no bytes.
    return context->has(offset, 2) && context->data[context->base + offset] == 0xFF &&
                   context->data[context->base + offset + 1] == 0x03
               ? 2
               : 0;
}

namespace
{

// Protocol-field compression: an odd first byte is a one-byte protocol.
bool TwoByteProtocol(decode_ctx_t* context, int offset)
{
    // An even first byte starts a two-byte field (0x00 0x21 reads as 0x0021); an odd one is a
    // single byte, except 0x01 followed by 0x01, which still reads two bytes.
    std::uint8_t first = context->u8(offset);
    if ((first & 1) == 0)
    {
        return true;
    }
    return first == 0x01 && context->has(offset + 1, 1) && context->data[context->base + offset + 1] == 0x01;
}

} // namespace

std::uint32_t sel_ppp_protocol(decode_ctx_t* context, std::uint32_t param)
{
    int offset = Offset(param);
    if (TwoByteProtocol(context, offset))
    {
        return context->u16be(offset);
    }
    return context->u8(offset);
}

std::uint32_t len_ppp_protocol(decode_ctx_t* context, std::uint32_t param)
{
    // The offset just past the protocol field: param 2 with a one-byte protocol gives 3.
    return param + (TwoByteProtocol(context, Offset(param)) ? 2 : 1);
}

namespace
{

// A layer length that reaches past the decodable bytes is a short read: the
// interpreter ends the chain with the truncated report and the bytes from the
// layer on are dumped, not decoded.
std::uint32_t Within(decode_ctx_t* context, std::uint32_t length)
{
    // Once a short read is recorded, later lengths give 0, so the first shortfall's numbers are
    // the ones kept.
    if (context->short_read)
    {
        return 0;
    }
    // A base already past the end gives a negative remaining count, which is treated as 0.
    int remaining = std::max(0, context->remaining(0));
    if (length > static_cast<std::uint32_t>(remaining))
    {
        context->short_read = true;
        // The needed length is capped so that it fits the int field.
        context->short_needed = static_cast<int>(std::min<std::uint32_t>(length, 0x7FFFFFFF));
        context->short_remaining = remaining;
    }
    // The length comes back unchanged even when too long; the flag signals the truncation: with 10
    // bytes left and length 40, needed becomes 40, remaining 10, and 40 is returned.
    return length;
}

} // namespace

std::uint32_t len_const_within(decode_ctx_t* context, std::uint32_t param)
{
    return Within(context, param);
}

std::uint32_t len_u8_within(decode_ctx_t* context, std::uint32_t param)
{
    return Within(context, context->u8(Offset(param)));
}

std::uint32_t len_u16le_within(decode_ctx_t* context, std::uint32_t param)
{
    return Within(context, context->u16le(Offset(param)));
}
