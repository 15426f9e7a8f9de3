// The shared field formatters. Each reads its value at base + offset through
// the bounded cursor and prints it after field_begin with the arg as label;
// those that may append to the current line do so when they have no arg.
#include "oxet/engine/decoders/decoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{

// The most hexadecimal bytes HexData shows in wide output; DECODE_NARROW_HEX lowers it to
// HEX_DATA_LIMIT_NARROW.
constexpr int HEX_DATA_LIMIT = 80;
constexpr int HEX_DATA_LIMIT_NARROW = 30;

// Printable ASCII, space through tilde; fmt_ascii_rest shows every other byte as '.'.
bool Printable(std::uint8_t byte)
{
    return byte >= 0x20 && byte <= 0x7E;
}

// A field of its own with the arg as label, or (no arg) text added to the line.
void BeginOrAppend(decode_ctx_t* context, const decode_arg_t& arg)
{
    // With an empty arg no field is begun, so whatever the caller appends joins the text already
    // on the current line.
    if (!arg.empty())
    {
        field_begin(context, arg.label());
    }
}

// Two uppercase digits per byte with no separator, so bytes 0A FF give "0AFF"; the caller must
// already have fetched count bytes through the cursor.
void AppendHex(decode_ctx_t* context, const std::uint8_t* bytes, int count)
{
    static const char DIGITS[] = "0123456789ABCDEF";
    for (int index = 0; index < count; ++index)
    {
        char pair[2] = {DIGITS[bytes[index] >> 4], DIGITS[bytes[index] & 15]};
        context->append(pair, 2);
    }
}

// count bytes from offset as hexadecimal data (fmt_hex_data's text).
void HexData(decode_ctx_t* context, int offset, std::uint32_t count)
{
    // A zero count prints the phrase and reads no byte.
    if (count == 0)
    {
        context->append("Zero bytes of data");
        return;
    }
    // A count at or above the limit shows only the first limit bytes after a "[N bytes] " prefix:
    // 100 bytes in wide output read 80 and print "[100 bytes] " followed by 160 digits. A count of
    // exactly 80 gets the prefix too.
    std::uint32_t limit = (context->flags & DECODE_NARROW_HEX) != 0 ? HEX_DATA_LIMIT_NARROW : HEX_DATA_LIMIT;
    std::uint32_t shown = count;
    if (count >= limit)
    {
        shown = limit;
    }
    // The bytes are fetched before the prefix is written, so a short read appends nothing at all.
    const std::uint8_t* bytes = context->bytes(offset, static_cast<int>(shown));
    if (bytes == nullptr)
    {
        return;
    }
    if (count >= limit)
    {
        context->appendf("[%d bytes] ", static_cast<int>(count));
    }
    AppendHex(context, bytes, static_cast<int>(shown));
}

// A list formatter over the bits first..last of the byte.
int ListBits(decode_ctx_t* context, std::uint32_t param, const decode_arg_t& arg, int offset, int first,
             int last)
{
    std::uint8_t byte = context->u8(offset);
    if (context->short_read)
    {
        return 0;
    }
    // The mask keeps last - first + 1 bits: for bits 4..6 of 0xB5 (1011 0101), 0xB5 >> 4 is 0x0B,
    // and 0x0B & 7 is 3. The list index is 4, because entry 0 of a name list is its label.
    std::uint32_t field = (byte >> first) & ((1u << (last - first + 1)) - 1);
    print_list_name(context, param, arg.list(), field + 1);
    return 0;
}

int LowerEnd(decode_ctx_t* context, std::uint32_t value, std::uint32_t param)
{
    // The field's param is added to the stated length in 64 bits, so a 32-bit length near its top
    // cannot wrap before lower_end compares it with end.
    return lower_end(context, static_cast<long long>(value) + param);
}

// Entry 0 sets the layout. With a nonzero mask there is no label entry, so the field gets an empty
// label. A mask-0 name starting with "(" begins no field and appends the names in parentheses to
// the current line. Any other mask-0 entry is the label. In the first and third layouts the
// hexadecimal value follows. With {0,"Flags"},{1,"A"},{4,"B"}, the value 0x05 prints "0x05 A, B".
// The parenthesised layout prints " ( A, B)", or " ()" when the value is 0.
int Flags(decode_ctx_t* context, const decode_arg_t& arg, std::uint32_t value, bool word)
{
    const flag_table_t* table = arg.flags();
    if (table == nullptr || table->count == 0)
    {
        return 0;
    }
    const flag_entry_t* entries = table->entries;
    bool parenthesised = false;
    if (entries[0].mask != 0)
    {
        field_begin(context, "");
        context->appendf(word ? "0x%08X" : "0x%02X", value);
    }
    else if (entries[0].name != nullptr && entries[0].name[0] == '(')
    {
        parenthesised = true;
        context->append(" (");
    }
    else
    {
        field_begin(context, entries[0].name);
        context->appendf(word ? "0x%08X" : "0x%02X", value);
    }
    bool first = true;
    // Each named entry's bits are cleared from value, so a later entry that shares those bits is
    // not named again. The loop ends once every set bit has been named. Set bits with no entry are
    // never printed.
    for (std::uint32_t index = 0; index < table->count && value != 0; ++index)
    {
        if ((entries[index].mask & value) == 0)
        {
            continue;
        }
        if (!first)
        {
            context->append_char(',');
        }
        first = false;
        context->append_char(' ');
        context->append(entries[index].name);
        value &= ~entries[index].mask;
    }
    if (parenthesised)
    {
        context->append_char(')');
    }
    return 0;
}

void Ipv4(decode_ctx_t* context, const decode_arg_t& arg, int offset, bool withHex)
{
    // The four address bytes come through the cursor; when they are not all there, nothing is
    // printed.
    const std::uint8_t* address = context->bytes(offset, 4);
    if (address != nullptr)
    {
        print_ipv4_name(context, address, arg.label(), withHex);
    }
}

} // namespace

// With DECODE_TRANSLATE and a resolver that finds a non-empty name, the name replaces both the
// dotted form and the hexadecimal form.
void print_ipv4_name(decode_ctx_t* context, const std::uint8_t* address, const char* label, bool withHex)
{
    field_begin(context, label);
    char name[80] = {};
    if ((context->flags & DECODE_TRANSLATE) != 0 && context->resolve != nullptr &&
        context->resolve(context->sink, address, name) != 0 && name[0] != '\0')
    {
        // The resolver writes at most 64 characters, so a terminator at index 64 (inside the
        // 80-byte buffer) keeps the appended name bounded even without one of its own.
        name[64] = '\0';
        context->append(name);
        return;
    }
    context->appendf("%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
    if (withHex)
    {
        context->appendf(" (0x%02X%02X%02X%02X)", address[0], address[1], address[2], address[3]);
    }
}

namespace
{

// A nonzero param is the option type, fixed by the table, and offset then points at the length
// byte. With param 0, the type byte is at offset and the length is at offset + 1. The value always
// starts right after the length byte.
int Option(decode_ctx_t* context, std::uint32_t param, const decode_arg_t& arg, int offset,
           bool lengthIncludesHeader)
{
    int type;
    int lengthOffset;
    if (param != 0)
    {
        type = static_cast<int>(param);
        lengthOffset = offset;
    }
    else
    {
        type = context->u8(offset);
        lengthOffset = offset + 1;
    }
    int length = context->u8(lengthOffset);
    // Checked once after both reads; a short read on either one sets the flag.
    if (context->short_read)
    {
        return 0;
    }
    // When the length counts the type and length bytes, two are taken off and the result is held
    // at 0: a length of 1 gives "Zero bytes of data".
    int valueLength = lengthIncludesHeader ? std::max(length - 2, 0) : length;
    if (arg.label() != nullptr)
    {
        field_begin(context, arg.label());
    }
    else
    {
        // Without a label the text is built from the numbers: type 7 with 3 value bytes gives "3
        // bytes of unknown option 7".
        char label[64];
        std::snprintf(label, sizeof label, "%d byte%s of unknown option %d", valueLength,
                      valueLength == 1 ? "" : "s", type);
        field_begin(context, label);
    }
    HexData(context, lengthOffset + 1, static_cast<std::uint32_t>(valueLength));
    return 0;
}

} // namespace

namespace
{

// A numeric field: the label, then the value in the format (a short read is
// dropped by the interpreter).
int Number(decode_ctx_t* context, const decode_arg_t& arg, const char* format, std::uint32_t value)
{
    field_begin(context, arg.label());
    context->appendf(format, value);
    return 0;
}

// The same, printing nothing when the value is 0.
int NonzeroNumber(decode_ctx_t* context, const decode_arg_t& arg, const char* format, std::uint32_t value,
                  bool shown)
{
    // The caller chooses the test that decides whether anything is printed.
    return shown ? Number(context, arg, format, value) : 0;
}

// A length field: the value in verbose output, and end lowered to what it states.
int LengthField(decode_ctx_t* context, std::uint32_t param, const decode_arg_t& arg, std::uint32_t value)
{
    // On a short read, end is left untouched. The value is printed only in verbose output, but end
    // is lowered in brief output too. A u16be length of 20 with param 4 lowers end to base + 24
    // when that is smaller.
    if (context->short_read)
    {
        return 0;
    }
    if (context->verbose())
    {
        Number(context, arg, "%u", value);
    }
    return LowerEnd(context, value, param);
}

std::uint32_t Divided(std::uint32_t value, std::uint32_t divisor)
{
    return divisor != 0 ? value / divisor : value; // a zero divisor in a table shows the value itself
}

} // namespace

DECODE_FORMATTER(fmt_u8_decimal)
{
    // param is a mask of bits to hide: param 0x80 over the byte 0xC5 prints 69 (0x45).
    return Number(context, arg, "%u", context->u8(offset) & ~param & 0xFF);
}

DECODE_FORMATTER(fmt_u8_hex)
{
    return Number(context, arg, "0x%02X", context->u8(offset) & ~param & 0xFF);
}

DECODE_FORMATTER(fmt_u8_hex_nonzero)
{
    std::uint32_t value = context->u8(offset) & ~param & 0xFF;
    // Nothing is printed when the masked byte is 0.
    return NonzeroNumber(context, arg, "0x%02X", value, value != 0);
}

DECODE_FORMATTER(fmt_u8_div)
{
    // param is the divisor: the byte 200 with param 4 prints 50.
    return Number(context, arg, "%u", Divided(context->u8(offset), param));
}

DECODE_FORMATTER(fmt_u8_shift7)
{
    // Shifts right by param and keeps 7 bits, so 0xFE with param 1 prints 127. A param of 8 or
    // more prints 0 without shifting.
    return Number(context, arg, "%u", param < 8 ? (context->u8(offset) >> param) & 127u : 0u);
}

DECODE_FORMATTER(fmt_u8_length)
{
    return LengthField(context, param, arg, context->u8(offset));
}

DECODE_FORMATTER(fmt_u16be_decimal)
{
    return Number(context, arg, "%u", context->u16be(offset) & ~param & 0xFFFF);
}

DECODE_FORMATTER(fmt_u16be_hex)
{
    return Number(context, arg, "0x%04X", context->u16be(offset) & ~param & 0xFFFF);
}

DECODE_FORMATTER(fmt_u16be_hex_nonzero)
{
    std::uint32_t value = context->u16be(offset);
    return NonzeroNumber(context, arg, "0x%04X", value & ~param & 0xFFFF, value != 0);
}

DECODE_FORMATTER(fmt_u16be_div)
{
    return Number(context, arg, "%u", Divided(context->u16be(offset), param));
}

DECODE_FORMATTER(fmt_u16be_length)
{
    return LengthField(context, param, arg, context->u16be(offset));
}

DECODE_FORMATTER(fmt_u16le_decimal)
{
    return Number(context, arg, "%u", context->u16le(offset) & ~param & 0xFFFF);
}

DECODE_FORMATTER(fmt_u16le_hex)
{
    return Number(context, arg, "0x%04X", context->u16le(offset) & ~param & 0xFFFF);
}

DECODE_FORMATTER(fmt_u16le_length)
{
    return LengthField(context, param, arg, context->u16le(offset));
}

DECODE_FORMATTER(fmt_u32be_udec)
{
    // The 32-bit forms need no width mask: ~param already leaves the value within 32 bits.
    return Number(context, arg, "%u", context->u32be(offset) & ~param);
}

DECODE_FORMATTER(fmt_u32le_udec)
{
    return Number(context, arg, "%u", context->u32le(offset) & ~param);
}

DECODE_FORMATTER(fmt_u32le_hex)
{
    return Number(context, arg, "0x%08X", context->u32le(offset) & ~param);
}

namespace
{

// Prints "0x" and then the bytes in record order, so 01 02 03 under fmt_hex3 prints 0x010203. If
// the bytes are not all there, nothing is printed.
int HexBytes(decode_ctx_t* context, const decode_arg_t& arg, int offset, int count)
{
    const std::uint8_t* bytes = context->bytes(offset, count);
    if (bytes == nullptr)
    {
        return 0;
    }
    field_begin(context, arg.label());
    context->append("0x");
    AppendHex(context, bytes, count);
    return 0;
}

} // namespace

DECODE_FORMATTER(fmt_hex3)
{
    (void)param;
    return HexBytes(context, arg, offset, 3);
}

DECODE_FORMATTER(fmt_hex4)
{
    (void)param;
    return HexBytes(context, arg, offset, 4);
}

DECODE_FORMATTER(fmt_hex8)
{
    (void)param;
    return HexBytes(context, arg, offset, 8);
}

DECODE_FORMATTER(fmt_flags8)
{
    (void)param;
    // The byte is read before Flags runs, so a short read prints no label and no value.
    std::uint8_t byte = context->u8(offset);
    if (context->short_read)
    {
        return 0;
    }
    return Flags(context, arg, byte, false);
}

DECODE_FORMATTER(fmt_flags32le)
{
    (void)param;
    std::uint32_t value = context->u32le(offset);
    if (context->short_read)
    {
        return 0;
    }
    return Flags(context, arg, value, true);
}

DECODE_FORMATTER(fmt_list_u8)
{
    std::uint8_t byte = context->u8(offset);
    if (context->short_read)
    {
        return 0;
    }
    // One is added because list entry 0 is the label: the byte 0 names entry 1.
    print_list_name(context, param, arg.list(), static_cast<std::uint32_t>(byte) + 1);
    return 0;
}

DECODE_FORMATTER(fmt_list_bits0_1)
{
    return ListBits(context, param, arg, offset, 0, 1);
}

DECODE_FORMATTER(fmt_list_bits0_3)
{
    return ListBits(context, param, arg, offset, 0, 3);
}

DECODE_FORMATTER(fmt_list_bits0_5)
{
    return ListBits(context, param, arg, offset, 0, 5);
}

DECODE_FORMATTER(fmt_list_bits2_3)
{
    return ListBits(context, param, arg, offset, 2, 3);
}

DECODE_FORMATTER(fmt_list_bits3_4)
{
    return ListBits(context, param, arg, offset, 3, 4);
}

DECODE_FORMATTER(fmt_list_bits4_5)
{
    return ListBits(context, param, arg, offset, 4, 5);
}

DECODE_FORMATTER(fmt_list_bits4_6)
{
    return ListBits(context, param, arg, offset, 4, 6);
}

DECODE_FORMATTER(fmt_list_bits4_7)
{
    return ListBits(context, param, arg, offset, 4, 7);
}

DECODE_FORMATTER(fmt_list_bits5_6)
{
    return ListBits(context, param, arg, offset, 5, 6);
}

DECODE_FORMATTER(fmt_list_bits5_7)
{
    return ListBits(context, param, arg, offset, 5, 7);
}

DECODE_FORMATTER(fmt_list_bits6_7)
{
    return ListBits(context, param, arg, offset, 6, 7);
}

DECODE_FORMATTER(fmt_source_port)
{
    (void)param;
    std::uint16_t port = context->u16be(offset);
    if (context->short_read)
    {
        return 0;
    }
    // The port is named from the fixed or run-time table that arg gives, under the fixed label.
    print_value_name(context, arg_name_table(context, arg), port, "Source port ");
    return 0;
}

DECODE_FORMATTER(fmt_destination_port)
{
    (void)param;
    std::uint16_t port = context->u16be(offset);
    if (context->short_read)
    {
        return 0;
    }
    print_value_name(context, arg_name_table(context, arg), port, "Destination port ");
    return 0;
}

DECODE_FORMATTER(fmt_reason)
{
    (void)param;
    std::uint8_t byte = context->u8(offset);
    if (context->short_read)
    {
        return 0;
    }
    print_value_name(context, arg_name_table(context, arg), byte, "Reason");
    return 0;
}

namespace
{

int Version(decode_ctx_t* context, std::uint32_t param, int offset, int parts)
{
    const std::uint8_t* bytes = context->bytes(offset, parts);
    if (bytes == nullptr)
    {
        return 0;
    }
    field_begin(context, "Version");
    // param is a character printed before the first part: param 'V' over the bytes 2, 1 gives
    // "V2.1".
    context->appendf("%c%d", static_cast<char>(param), bytes[0]);
    for (int index = 1; index < parts; ++index)
    {
        context->appendf(".%d", bytes[index]);
    }
    return 0;
}

} // namespace

DECODE_FORMATTER(fmt_version1)
{
    (void)arg;
    return Version(context, param, offset, 1);
}

DECODE_FORMATTER(fmt_version2)
{
    (void)arg;
    return Version(context, param, offset, 2);
}

DECODE_FORMATTER(fmt_version3)
{
    (void)arg;
    return Version(context, param, offset, 3);
}

DECODE_FORMATTER(fmt_expect_u8)
{
    std::uint8_t byte = context->u8(offset);
    // Prints only on a mismatch, e.g. "(packet contains 0x46 expected 0x45)". Without an arg, the
    // note joins the current line.
    if (context->short_read || byte == (param & 0xFF))
    {
        return 0;
    }
    BeginOrAppend(context, arg);
    context->appendf("(packet contains 0x%02X expected 0x%02X)", byte, param & 0xFF);
    return 0;
}

DECODE_FORMATTER(fmt_text)
{
    // Exactly param bytes, capped at 65535, must all lie inside the layer, or nothing is printed.
    const std::uint8_t* bytes =
        context->bytes(offset, static_cast<int>(std::min<std::uint32_t>(param, 0xFFFF)));
    if (bytes == nullptr)
    {
        return 0;
    }
    field_begin(context, arg.label());
    context->append(reinterpret_cast<const char*>(bytes),
                    static_cast<int>(std::min<std::uint32_t>(param, 0xFFFF)));
    return 0;
}

DECODE_FORMATTER(fmt_text_z)
{
    // param is only a ceiling, and it is further bounded by what is left in the layer. The text
    // stops at the first zero byte: with param 16 and "abc\0..." remaining, the field prints
    // "abc".
    int available = std::max(0, context->remaining(offset));
    int limit = static_cast<int>(std::min<std::uint32_t>(param, static_cast<std::uint32_t>(available)));
    const std::uint8_t* bytes = context->bytes(offset, limit);
    if (bytes == nullptr)
    {
        return 0;
    }
    const void* zero = std::memchr(bytes, 0, static_cast<std::size_t>(limit));
    int count = zero != nullptr ? static_cast<int>(static_cast<const std::uint8_t*>(zero) - bytes) : limit;
    field_begin(context, arg.label());
    context->append(reinterpret_cast<const char*>(bytes), count);
    return 0;
}

DECODE_FORMATTER(fmt_counted_text)
{
    int count = context->u8(offset);
    const std::uint8_t* bytes = context->bytes(offset + 1, count);
    if (bytes == nullptr)
    {
        return 0;
    }
    field_begin(context, arg.label());
    // A nonzero param is a quote character placed on both sides of the text.
    if (param != 0)
    {
        context->append_char(static_cast<char>(param));
    }
    context->append(reinterpret_cast<const char*>(bytes), count);
    if (param != 0)
    {
        context->append_char(static_cast<char>(param));
    }
    return 0;
}

DECODE_FORMATTER(fmt_cstring)
{
    (void)param;
    // Takes everything left in the layer up to the first zero byte; an empty layer prints nothing.
    int available = std::max(0, context->remaining(offset));
    const std::uint8_t* bytes = context->bytes(offset, available);
    if (bytes == nullptr || available == 0)
    {
        return 0;
    }
    const void* zero = std::memchr(bytes, 0, static_cast<std::size_t>(available));
    int count =
        zero != nullptr ? static_cast<int>(static_cast<const std::uint8_t*>(zero) - bytes) : available;
    BeginOrAppend(context, arg);
    context->append(reinterpret_cast<const char*>(bytes), count);
    return 0;
}

DECODE_FORMATTER(fmt_comment)
{
    (void)arg;
    // The count is the layer size less param, taken modulo 256: a 40-byte layer with param 4 gives
    // 36, and a 300-byte layer with param 0 gives 44. The text always joins the current line after
    // "~C".
    int count = static_cast<int>(static_cast<std::uint32_t>(context->end - context->base) - param) & 0xFF;
    const std::uint8_t* bytes = context->bytes(offset, count);
    if (bytes == nullptr)
    {
        return 0;
    }
    context->append("~C");
    context->append(reinterpret_cast<const char*>(bytes), count);
    return 0;
}

DECODE_FORMATTER(fmt_ascii_rest)
{
    // The same modulo-256 count as fmt_comment; the bytes are shown as text, with '.' for anything
    // outside printable ASCII.
    int count = static_cast<int>(static_cast<std::uint32_t>(context->end - context->base) - param) & 0xFF;
    const std::uint8_t* bytes = context->bytes(offset, count);
    if (bytes == nullptr)
    {
        return 0;
    }
    BeginOrAppend(context, arg);
    for (int index = 0; index < count; ++index)
    {
        context->append_char(Printable(bytes[index]) ? static_cast<char>(bytes[index]) : '.');
    }
    return 0;
}

DECODE_FORMATTER(fmt_hex_data)
{
    BeginOrAppend(context, arg);
    // param is the byte count; it is cut at the hexadecimal limit like any HexData.
    HexData(context, offset, param);
    return 0;
}

DECODE_FORMATTER(fmt_counted_hex)
{
    (void)param;
    std::uint8_t count = context->u8(offset);
    if (context->short_read)
    {
        return 0;
    }
    field_begin(context, arg.label());
    // A count byte of 0 prints "Zero bytes of data".
    HexData(context, offset + 1, count);
    return 0;
}

namespace
{

// A count byte at offset and that many bytes in hexadecimal; false when short.
bool CountedHexInline(decode_ctx_t* context, const decode_arg_t& arg, int offset)
{
    // Unlike HexData, this prints no "0x" prefix and applies no limit, so all of up to 255 counted
    // bytes are shown.
    int count = context->u8(offset);
    const std::uint8_t* bytes = context->bytes(offset + 1, count);
    if (bytes == nullptr)
    {
        return false;
    }
    BeginOrAppend(context, arg);
    AppendHex(context, bytes, count);
    return true;
}

} // namespace

DECODE_FORMATTER(fmt_counted_hex_inline)
{
    (void)param;
    CountedHexInline(context, arg, offset);
    return 0;
}

DECODE_FORMATTER(fmt_counted_hex_list)
{
    (void)param;
    // The span byte gives the total size of the items that follow. Each item is a count byte and
    // its bytes, printed on a line of its own: span 5 over 02 AA BB 01 CC emits "AABB" and then
    // "CC". The list stops at the first item that is not all there.
    int span = context->u8(offset);
    if (context->short_read)
    {
        return 0;
    }
    int limit = offset + 1 + span;
    for (int item = offset + 1; item < limit;)
    {
        // Any pending text is emitted first, so each item starts on a clear line.
        context->flush_line();
        // The count is read here only to step to the next item; CountedHexInline reads it again to
        // print.
        int count = context->u8(item);
        if (!CountedHexInline(context, arg, item))
        {
            break;
        }
        context->emit_line();
        item += 1 + count;
    }
    return 0;
}

DECODE_FORMATTER(fmt_option)
{
    return Option(context, param, arg, offset, false);
}

DECODE_FORMATTER(fmt_option_incl)
{
    return Option(context, param, arg, offset, true);
}

DECODE_FORMATTER(fmt_mac)
{
    (void)param;
    const std::uint8_t* address = context->bytes(offset, 6);
    if (address != nullptr)
    {
        print_mac(context, address, arg.label());
    }
    return 0;
}

DECODE_FORMATTER(fmt_mac_note)
{
    (void)param;
    (void)arg;
    const std::uint8_t* address = context->bytes(offset, 6);
    if (address != nullptr)
    {
        print_mac_note(context, address);
    }
    return 0;
}

DECODE_FORMATTER(fmt_mac_reversed)
{
    (void)param;
    const std::uint8_t* stored = context->bytes(offset, 6);
    if (stored == nullptr)
    {
        return 0;
    }
    // Each byte's bit order is reversed in a copy: the record stays as received.
    std::uint8_t address[6];
    for (int index = 0; index < 6; ++index)
    {
        std::uint8_t byte = stored[index];
        std::uint8_t reversed = 0;
        for (int bit = 0; bit < 8; ++bit)
        {
            // Bits are taken from the lowest up and shifted in from the right, so 0x01 becomes
            // 0x80 and 0x0F becomes 0xF0.
            reversed = static_cast<std::uint8_t>(reversed << 1 | ((byte >> bit) & 1));
        }
        address[index] = reversed;
    }
    print_mac(context, address, arg.label());
    return 0;
}

DECODE_FORMATTER(fmt_mac_list)
{
    (void)param;
    // The span byte covers consecutive six-byte addresses, one per emitted line; the list stops
    // when an address is not all there.
    int span = context->u8(offset);
    if (context->short_read)
    {
        return 0;
    }
    int limit = offset + 1 + span;
    for (int item = offset + 1; item < limit; item += 6)
    {
        const std::uint8_t* address = context->bytes(item, 6);
        if (address == nullptr)
        {
            break;
        }
        context->flush_line();
        print_mac(context, address, arg.label());
        context->emit_line();
    }
    return 0;
}

DECODE_FORMATTER(fmt_phase4_addr)
{
    (void)param;
    std::uint16_t value = context->u16le(offset);
    if (context->short_read)
    {
        return 0;
    }
    print_phase4_address(context, value, arg.label());
    return 0;
}

DECODE_FORMATTER(fmt_ipv4)
{
    (void)param;
    // Always the plain dotted form: DECODE_TRANSLATE and the resolver are not consulted.
    const std::uint8_t* address = context->bytes(offset, 4);
    if (address == nullptr)
    {
        return 0;
    }
    field_begin(context, arg.label());
    context->appendf("%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
    return 0;
}

DECODE_FORMATTER(fmt_ipv4_name)
{
    (void)param;
    Ipv4(context, arg, offset, false);
    return 0;
}

DECODE_FORMATTER(fmt_ipv4_name_hex)
{
    (void)param;
    Ipv4(context, arg, offset, true);
    return 0;
}

DECODE_FORMATTER(fmt_bit_ranges)
{
    // A nonzero param is the fixed size of the map in bytes. With param 0, a count byte at offset
    // gives the size and the map follows it.
    int mapOffset = offset;
    int count = static_cast<int>(param);
    if (count == 0)
    {
        count = context->u8(offset);
        mapOffset = offset + 1;
    }
    const std::uint8_t* map = context->bytes(mapOffset, count);
    if (map == nullptr)
    {
        return 0;
    }
    // Bit n is bit n % 8 of byte n / 8, so the least significant bit of the first byte is bit 0.
    auto isSet = [map](int bit) { return (map[bit / 8] >> (bit % 8) & 1) != 0; };
    int bits = count * 8;
    bool any = false;
    // This first pass means a map with no bit set prints no field at all.
    for (int bit = 0; bit < bits && !any; ++bit)
    {
        any = isSet(bit);
    }
    if (!any)
    {
        return 0;
    }
    field_begin(context, arg.label());
    bool first = true;
    for (int bit = 0; bit < bits;)
    {
        if (!isSet(bit))
        {
            ++bit;
            continue;
        }
        int last = bit;
        while (last + 1 < bits && isSet(last + 1))
        {
            ++last;
        }
        // A lone bit prints as "n", a run of two as "n,n+1", and a longer run as "n-m": the map
        // 0x0F 0x01 prints "0-3,8", and 0x06 prints "1,2".
        context->appendf(first ? "%d" : ",%d", bit);
        first = false;
        if (last == bit + 1)
        {
            context->appendf(",%d", last);
        }
        else if (last > bit + 1)
        {
            context->appendf("-%d", last);
        }
        bit = last + 1;
    }
    return 0;
}

DECODE_FORMATTER(strip_trailer)
{
    (void)arg;
    (void)offset;
    // end is a record offset rather than a layer offset. It is lowered by param only when param is
    // below it, so end 64 with param 4 becomes 60, and a param at or above end changes nothing.
    // The cut bytes stay readable through record_bytes.
    if (static_cast<long long>(param) < context->end)
    {
        context->end -= static_cast<int>(param);
    }
    return 0;
}

DECODE_FORMATTER(fmt_nested)
{
    (void)param;
    // The inner packet is everything left in the layer from offset; decode_nested restores base
    // and end afterwards.
    decode_nested(context, arg.table(), offset, context->remaining(offset));
    return 0;
}
