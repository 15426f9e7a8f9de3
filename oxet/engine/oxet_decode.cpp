// The decode driver of one record: the record's table, then (with -Z and a
// packet type) the alternate table over what is left, then the dump of the
// bytes that no decoder consumed, in hexadecimal or as text, or not at all.
#include "oxet/engine/oxet_internal.h"

#include "oxet/engine/decoders/decoder.h"

#include <algorithm>
#include <climits>
#include <memory>

static_assert(std::uint32_t{OXET_DISPLAY_NARROW_HEX} == DECODE_NARROW_HEX &&
                  std::uint32_t{OXET_DISPLAY_TEXT_DUMP} == DECODE_TEXT_DUMP &&
                  std::uint32_t{OXET_DISPLAY_TRANSLATE} == DECODE_TRANSLATE &&
                  std::uint32_t{OXET_DISPLAY_NO_DUMP} == DECODE_NO_DUMP &&
                  std::uint32_t{OXET_DISPLAY_RAW} == DECODE_RAW &&
                  std::uint32_t{OXET_DISPLAY_EXTRA_TYPE} == DECODE_EXTRA_TYPE,
              "the display flags are the decoders' flags");

std::size_t decode_record(const decode_record_view_t& record, const decode_options_t& options)
{
    // The context holds the line buffer; one per record keeps decoding free of
    // shared state, and the stack keeps it free of allocation.
    decode_ctx_t context;
    context.data = record.data;
    context.length = static_cast<int>(std::min<std::size_t>(record.length, INT_MAX / 2));
    context.base = 0;
    context.end = context.length;
    context.emit = options.emit;
    context.sink = options.sink;
    context.resolve = options.resolve;
    context.names = options.names;
    context.detail = options.verbose ? DETAIL_VERBOSE : DETAIL_BRIEF;
    context.level_low = options.level_low;
    context.level_high = options.level_high;
    context.word0 = record.word0;
    context.word1 = record.word1;
    context.word2 = record.word2;
    context.flags = static_cast<std::uint8_t>(options.flags);
    context.fill = options.fill;

    if ((context.flags & DECODE_RAW) == 0)
    {
        decode_run(&context, options.table);
    }
    if (context.base < context.end && (context.flags & DECODE_EXTRA_TYPE) != 0)
    {
        decode_run(&context, options.alternate);
    }
    // What is left: the undecoded bytes, and the bytes a stated length cut off
    // (a frame's check bytes). A layer longer than the data leaves base past
    // end, and a bounded level range consumes everything: nothing is left.
    int stop = context.open_top() ? context.length : context.end;
    int rest = context.base <= context.end ? std::max(stop - context.base, 0) : 0;
    if (rest != 0 && (context.flags & DECODE_NO_DUMP) == 0)
    {
        decode_dump(&context, context.base, stop);
    }
    return static_cast<std::size_t>(rest);
}
