// The table interpreter and what every decoder shares: the bounded cursor,
// line building, headings, look-ups, checksums, MAC addresses, nested decodes
// and the dump of undecoded bytes.
#include "oxet/engine/decoders/decoder.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{

constexpr int LABEL_COLUMN = 29;      // labels are padded to this visible width
constexpr int MARKER_LENGTH = 4;      // "~~", the width byte, "L"
constexpr int DUMP_LINE_LIMIT = 1023; // a dump line stops growing here
// A chain that goes on this many steps without consuming a byte is a loop in
// the tables for this data: it is cut off.
constexpr int STEPS_WITHOUT_PROGRESS = 64;

const name_table_t EMPTY_NAME_TABLE = {0, nullptr};

bool Printable(std::uint8_t byte)
{
    return byte >= 0x20 && byte <= 0x7E;
}

// The first line position after the label marker.
int VisibleStart(const decode_ctx_t* context)
{
    // Byte 2 holds the label width that field_begin writes after padding, so only bytes 0, 1 and 3
    // identify the marker. A line shorter than four bytes has no marker, and its visible width is
    // counted from 0.
    const char* line = context->line;
    return context->line_used >= MARKER_LENGTH && line[0] == '~' && line[1] == '~' && line[3] == 'L'
               ? MARKER_LENGTH
               : 0;
}

// A selector or length function whose bytes are not there ends the chain with this line.
void ReportShortRead(decode_ctx_t* context)
{
    // The two counts come from the first failed bytes() or record_bytes() call since short_read
    // was last cleared, because later failures do not overwrite them.
    context->appendf("*** Incomplete packet, %d bytes required only %d remaining, decoding aborted ***",
                     context->short_needed, context->short_remaining);
    context->emit_line();
}

} // namespace

// ---- Cursor ------------------------------------------------------------------------------------

bool decode_ctx_t::has(int offset, int count) const
{
    // The sum is taken in long long so a large offset cannot overflow int. The range must lie
    // within both end (the current layer's limit) and length (the whole buffer), and a negative
    // start or count fails. Example: with base 10 and end 20, has(8, 2) is true and has(8, 3) is
    // false.
    long long from = static_cast<long long>(base) + offset;
    return count >= 0 && from >= 0 && from + count <= end && from + count <= length;
}

const std::uint8_t* decode_ctx_t::bytes(int offset, int count)
{
    if (has(offset, count))
    {
        return data + base + offset;
    }
    // Only the first failing read records its sizes. decode_run clears short_read before each
    // selector, field and length function, so each one reports its own first failure.
    if (!short_read)
    {
        short_read = true;
        short_needed = count;
        // remaining(offset) can be negative when offset lies past end, so the reported count is
        // clamped to 0.
        short_remaining = std::max(0, remaining(offset));
    }
    return nullptr;
}

const std::uint8_t* decode_ctx_t::record_bytes(int offset, int count)
{
    // Unlike bytes(), this ignores end and checks only the buffer length. A record can therefore
    // extend past the current layer but never past the data.
    long long from = static_cast<long long>(base) + offset;
    if (count >= 0 && from >= 0 && from + count <= length)
    {
        return data + from;
    }
    if (!short_read)
    {
        short_read = true;
        short_needed = count;
        // from may lie beyond length, so the remainder is clamped to 0 rather than reported as
        // negative.
        short_remaining = static_cast<int>(std::max<long long>(0, length - from));
    }
    return nullptr;
}

std::uint8_t decode_ctx_t::u8(int offset)
{
    const std::uint8_t* p = bytes(offset, 1);
    // A missing byte reads as 0. Callers must test short_read to tell it from a real zero, as
    // fmt_ip_protocol_at does.
    return p != nullptr ? p[0] : 0;
}

std::uint16_t decode_ctx_t::u16be(int offset)
{
    const std::uint8_t* p = bytes(offset, 2);
    // The first byte is the high one: bytes 0x12 0x34 give 0x1234, while u16le gives 0x3412 from
    // the same bytes.
    return p != nullptr ? static_cast<std::uint16_t>(p[0] << 8 | p[1]) : 0;
}

std::uint16_t decode_ctx_t::u16le(int offset)
{
    const std::uint8_t* p = bytes(offset, 2);
    return p != nullptr ? static_cast<std::uint16_t>(p[1] << 8 | p[0]) : 0;
}

std::uint32_t decode_ctx_t::u24be(int offset)
{
    const std::uint8_t* p = bytes(offset, 3);
    return p != nullptr
               ? static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]
               : 0;
}

std::uint32_t decode_ctx_t::u32be(int offset)
{
    const std::uint8_t* p = bytes(offset, 4);
    return p != nullptr ? static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
                              static_cast<std::uint32_t>(p[2]) << 8 | p[3]
                        : 0;
}

std::uint32_t decode_ctx_t::u32le(int offset)
{
    const std::uint8_t* p = bytes(offset, 4);
    return p != nullptr ? static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[2]) << 16 |
                              static_cast<std::uint32_t>(p[1]) << 8 | p[0]
                        : 0;
}

// ---- Line ----------------------------------------------------------------------------------------

void decode_ctx_t::append(const char* text, int count)
{
    // One byte is kept for the terminator. Text beyond the room is cut silently, and a negative
    // count copies nothing.
    int room = DECODE_LINE_SIZE - 1 - line_used;
    int copied = std::min(std::max(count, 0), std::max(room, 0));
    std::memcpy(line + line_used, text, static_cast<std::size_t>(copied));
    line_used += copied;
    // The line stays NUL-terminated after every append, so emit and appendf can treat it as a C
    // string.
    line[line_used] = '\0';
}

void decode_ctx_t::append(const char* text)
{
    append(text, static_cast<int>(std::strlen(text)));
}

void decode_ctx_t::append_char(char character)
{
    append(&character, 1);
}

void decode_ctx_t::appendf(const char* format, ...)
{
    // Unlike append, this room includes the terminator byte, because vsnprintf reserves it itself.
    int room = DECODE_LINE_SIZE - line_used;
    if (room <= 1)
    {
        return;
    }
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(line + line_used, static_cast<std::size_t>(room), format, args);
    va_end(args);
    if (written > 0)
    {
        // vsnprintf returns the full length it wanted, so only what fit is counted. Example: with
        // room 10 and a 25-character result, line_used grows by 9.
        line_used += std::min(written, room - 1);
    }
}

void decode_ctx_t::clear_line()
{
    line_used = 0;
    line[0] = '\0';
}

void decode_ctx_t::emit_line()
{
    // The line is passed even when empty. emitted counts every call, sink or not, and decode_run
    // compares it to see whether a field produced a line.
    if (emit != nullptr)
    {
        emit(sink, line);
    }
    ++emitted;
    clear_line();
}

void decode_ctx_t::flush_line()
{
    // This runs after each field, so leftover text goes out but an empty line is never emitted as
    // a blank.
    if (line_used != 0)
    {
        emit_line();
    }
}

// ---- Run-time name tables --------------------------------------------------------------------

void set_unicast_mac_names(decode_names_t* names, std::int32_t count, const mac_name_t* entries)
{
    // A null entries pointer forces the count to 0, so lookups see an empty table whatever count
    // says. mac_name_lookup binary-searches these entries, so they must be sorted by their six
    // address bytes.
    names->unicast_mac_names = {entries != nullptr ? count : 0, entries};
}

void set_multicast_mac_names(decode_names_t* names, std::int32_t count, const mac_name_t* entries)
{
    names->multicast_mac_names = {entries != nullptr ? count : 0, entries};
}

void set_name_table(decode_names_t* names, runtime_table which, std::int32_t count,
                    const value_entry_t* entries)
{
    // value_lookup binary-searches these entries, so they must be in ascending key order. A null
    // pointer again gives an empty table.
    names->tables[static_cast<int>(which)] = {entries != nullptr ? count : 0, entries};
}

void set_ethernet_ouis(decode_names_t* names, std::int32_t count, const value_entry_t* entries)
{
    set_name_table(names, runtime_table::ethernet_ouis, count, entries);
}

void set_ip_protocols(decode_names_t* names, std::int32_t count, const value_entry_t* entries)
{
    set_name_table(names, runtime_table::ip_protocols, count, entries);
}

void set_udp_ports(decode_names_t* names, std::int32_t count, const value_entry_t* entries)
{
    set_name_table(names, runtime_table::udp_ports, count, entries);
}

void set_tcp_ports(decode_names_t* names, std::int32_t count, const value_entry_t* entries)
{
    set_name_table(names, runtime_table::tcp_ports, count, entries);
}

const name_table_t* runtime_name_table(const decode_ctx_t* context, runtime_table which)
{
    // Without a names set, every run-time table reads as the shared empty table rather than null.
    return context->names != nullptr ? &context->names->tables[static_cast<int>(which)] : &EMPTY_NAME_TABLE;
}

const name_table_t* arg_name_table(const decode_ctx_t* context, const decode_arg_t& arg)
{
    if (arg.type == decode_arg_t::kind::values)
    {
        return static_cast<const name_table_t*>(arg.pointer);
    }
    if (arg.type == decode_arg_t::kind::runtime)
    {
        return runtime_name_table(context, arg.which);
    }
    // For any other argument kind the result is null, which value_lookup and print_value_name
    // accept: the bare number is printed.
    return nullptr;
}

// ---- Fields, headings and look-ups ------------------------------------------------------------

int field_begin(decode_ctx_t* context, const char* label)
{
    // Brief output has no labels or padding, so the value starts wherever the line already stands.
    if (context->brief())
    {
        return context->line_used;
    }
    if (label == nullptr)
    {
        label = "";
    }
    // Only a non-empty label that begins a line gets the marker. A field added to a line already
    // started is padded relative to that line's own marker, if any.
    bool marker = context->line_used == 0 && label[0] != '\0';
    if (marker)
    {
        context->append("~~\x01L", MARKER_LENGTH);
    }
    context->append(label);
    // The line is padded with context->fill until its visible part reaches LABEL_COLUMN; the
    // second test stops at the buffer end. Example: "Type" on an empty line gives 4 marker bytes
    // plus 4 characters, then padding to 33, then a space, so line_used is 34.
    while (context->line_used - VisibleStart(context) < LABEL_COLUMN &&
           context->line_used < DECODE_LINE_SIZE - 1)
    {
        context->append_char(context->fill);
    }
    if (label[0] != '\0')
    {
        context->append_char(' ');
    }
    if (marker)
    {
        // This records the padded label width without the marker, capped to fit one byte. In the
        // example above the stored width is 29.
        context->line[2] = static_cast<char>(std::min(context->line_used - MARKER_LENGTH, 255));
    }
    return context->line_used;
}

void print_heading(decode_ctx_t* context, const char* table_name, const char* description)
{
    // A heading needs both a table name and a description, so entries that lack either print their
    // fields under the previous heading.
    if (table_name == nullptr || description == nullptr || table_name[0] == '\0' || description[0] == '\0')
    {
        return;
    }
    // This first emits whatever the line holds, even an empty line, which gives a blank line
    // before each heading.
    context->emit_line();
    context->appendf("~H%s: %s", table_name, description);
    context->emit_line();
}

int check_remaining(decode_ctx_t* context, int needed, std::uint32_t, int offset)
{
    // The unnamed parameter is ignored. On failure the message is left on the line, not emitted,
    // and 0 is returned.
    long long last = static_cast<long long>(context->base) + needed + offset;
    if (last <= context->end)
    {
        return 1;
    }
    context->appendf("*** Incomplete packet, %d bytes required only %d remaining, decoding aborted ***",
                     needed, context->remaining(offset));
    return 0;
}

int lower_end(decode_ctx_t* context, long long length)
{
    // end is only ever narrowed: a stated length reaching past end leaves it alone, and a negative
    // length clamps end to base. The return value is the stated end capped at INT_MAX, even when
    // it was not applied. Example: base 14, end 100, length 46 sets end to 60 and returns 60.
    long long stated = static_cast<long long>(context->base) + length;
    if (stated < context->end)
    {
        context->end = static_cast<int>(std::max<long long>(stated, context->base));
    }
    return static_cast<int>(std::min<long long>(stated, 0x7FFFFFFF));
}

int value_search_step(int count)
{
    // The result is the largest power of two below count, or 1 under 3. Example: count 10 gives 8,
    // and count 16 also gives 8.
    if (count < 3)
    {
        return 1;
    }
    int step = 1;
    while (step * 2 < count)
    {
        step *= 2;
    }
    return step;
}

const char* value_lookup(std::uint32_t, const name_table_t* table, std::uint32_t key)
{
    // The first parameter is ignored. Entries must be in ascending key order for lower_bound; with
    // duplicate keys, the first is returned.
    if (table == nullptr || table->entries == nullptr || table->count <= 0)
    {
        return nullptr;
    }
    const value_entry_t* first = table->entries;
    const value_entry_t* last = first + table->count;
    const value_entry_t* found =
        std::lower_bound(first, last, key,
                         [](const value_entry_t& entry, std::uint32_t wanted) { return entry.key < wanted; });
    return found != last && found->key == key ? found->name : nullptr;
}

const char* mac_name_lookup(const mac_name_table_t* table, const std::uint8_t* address)
{
    if (table == nullptr || table->entries == nullptr || table->count <= 0)
    {
        return nullptr;
    }
    const mac_name_t* first = table->entries;
    const mac_name_t* last = first + table->count;
    const mac_name_t* found = std::lower_bound(first, last, address,
                                               [](const mac_name_t& entry, const std::uint8_t* wanted)
                                               { return std::memcmp(entry.address, wanted, 6) < 0; });
    return found != last && std::memcmp(found->address, address, 6) == 0 ? found->name : nullptr;
}

void print_value_name(decode_ctx_t* context, const name_table_t* table, std::uint32_t value,
                      const char* label)
{
    field_begin(context, label);
    const char* name = value_lookup(0, table, value);
    if (name != nullptr)
    {
        context->append(name);
    }
    else if (context->verbose())
    {
        // The value is printed as a signed int, so a key with its top bit set shows as negative.
        context->appendf("Unknown value %d", static_cast<int>(value));
    }
    else
    {
        context->appendf("%d", static_cast<int>(value));
    }
}

void print_list_name(decode_ctx_t* context, std::uint32_t count, const name_list_t* list, std::uint32_t index)
{
    if (list == nullptr || list->count == 0)
    {
        return;
    }
    // The list's own count bounds the index even when a field's param says more.
    count = std::min(count, list->count);
    if (count == 0)
    {
        return;
    }
    field_begin(context, list->names[0]);
    // names[0] doubles as the label. An index past the bounded count shows the last name: with
    // count 4, index 9 prints names[3].
    context->append(list->names[index >= count ? count - 1 : index]);
}

int verify_checksum(decode_ctx_t* context, int position, const char* label, int offset, int length)
{
    // position is the checksum's offset within the block, so the block starts at offset -
    // position. Both ranges must lie within end, or -1 is returned with nothing printed.
    const std::uint8_t* stored = context->bytes(offset, 2);
    const std::uint8_t* block = context->bytes(offset - position, length);
    if (stored == nullptr || block == nullptr || length < 0)
    {
        return -1;
    }
    std::uint32_t sum = 0;
    // This is a ones'-complement sum of big-endian 16-bit words that skips the word at position,
    // the stored checksum. It lines up only when position is even.
    for (int at = 0; at < length; at += 2)
    {
        if (at == position)
        {
            continue;
        }
        // An odd final byte is summed as the high byte of a word padded with zero.
        std::uint32_t low = at + 1 < length ? block[at + 1] : 0;
        sum += static_cast<std::uint32_t>(block[at]) << 8 | low;
    }
    // Carries are folded back into the low 16 bits until the sum fits. Example: 0x2FFFE becomes
    // 0xFFFE + 2 = 0x10000, then 0x0001.
    while (sum > 0xFFFF)
    {
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    std::uint16_t computed = static_cast<std::uint16_t>(sum ^ 0xFFFF);
    std::uint16_t value = static_cast<std::uint16_t>(stored[0] << 8 | stored[1]);
    if (computed == value)
    {
        field_begin(context, label);
        context->appendf("0x%04X", value);
        return 1;
    }
    // On a mismatch, the warning replaces the caller's label, and both values are shown.
    field_begin(context, "*** BAD CHECKSUM ***");
    context->appendf("Packet=0x%04X, Correct=0x%04X", value, computed);
    return 0;
}

void print_phase4_address(decode_ctx_t* context, std::uint16_t value, const char* label)
{
    // The top 6 bits are the area and the low 10 bits the node. Example: 0x0C05 gives area 3, node
    // 5, printed "3.5".
    int area = value >> 10;
    int node = value & 1023;
    if (area == 0)
    {
        // Area 0 prints only this bracketed note, with no label.
        context->appendf("[Virtual MAC selector %d]", node);
        return;
    }
    field_begin(context, label);
    // print_mac_note passes "[" as the label on a line that is already past the label column, so
    // no padding is added and the result reads "[ 3.5 ]".
    if (label != nullptr && label[0] == '[')
    {
        context->appendf("%d.%d ]", area, node);
    }
    else
    {
        context->appendf("%d.%d", area, node);
    }
}

void print_mac_note(decode_ctx_t* context, const std::uint8_t* address)
{
    // A group (multicast) address gets no note.
    if ((address[0] & 1) != 0)
    {
        return;
    }
    static const std::uint8_t PHASE4_PREFIX[4] = {0xAA, 0x00, 0x04, 0x00};
    if (std::memcmp(address, PHASE4_PREFIX, 4) == 0)
    {
        // Bytes 4 and 5 are read low byte first: AA-00-04-00-05-0C gives 0x0C05 and the note "[
        // 3.5 ]".
        print_phase4_address(context, static_cast<std::uint16_t>(address[5] << 8 | address[4]), "[");
        return;
    }
    // The vendor key is the first three bytes with the group bit cleared. Example: 08-00-2B gives
    // 0x08002B.
    std::uint32_t key = static_cast<std::uint32_t>(address[0] & 0xFE) << 16 |
                        static_cast<std::uint32_t>(address[1]) << 8 | address[2];
    const char* vendor = value_lookup(0, runtime_name_table(context, runtime_table::ethernet_ouis), key);
    if (vendor != nullptr)
    {
        context->appendf("[%s]", vendor);
    }
}

void print_mac(decode_ctx_t* context, const std::uint8_t* address, const char* label)
{
    field_begin(context, label);
    context->appendf("%02X-%02X-%02X-%02X-%02X-%02X", address[0], address[1], address[2], address[3],
                     address[4], address[5]);
    if (context->brief())
    {
        return;
    }
    context->append_char(' ');
    bool multicast = (address[0] & 1) != 0;
    const mac_name_table_t* table = nullptr;
    if (context->names != nullptr)
    {
        // Group addresses are looked up in their own table, and a match is shown as "[Multicast to
        // name]".
        table = multicast ? &context->names->multicast_mac_names : &context->names->unicast_mac_names;
    }
    if (table != nullptr && table->count > 0)
    {
        const char* name = mac_name_lookup(table, address);
        if (name != nullptr)
        {
            context->appendf(multicast ? "[Multicast to %s]" : "[%s]", name);
            return;
        }
    }
    print_mac_note(context, address);
}

void fmt_ip_protocol_at(decode_ctx_t* context, int offset, const char* label)
{
    std::uint8_t protocol = context->u8(offset);
    // When the byte is missing, nothing is printed, and decode_run drops any partial text for the
    // field.
    if (context->short_read)
    {
        return;
    }
    print_value_name(context, runtime_name_table(context, runtime_table::ip_protocols), protocol, label);
}

// ---- Dump ----------------------------------------------------------------------------------------

void decode_dump(decode_ctx_t* context, int from, int to)
{
    // The range is clamped to the whole buffer, not to end, so a dump can show bytes outside the
    // current layer.
    from = std::max(from, 0);
    to = std::min(to, context->length);
    bool text = (context->flags & DECODE_TEXT_DUMP) != 0;
    bool verbose = context->verbose();
    // Verbose output breaks the dump every 16 hexadecimal or 64 text bytes. Otherwise all bytes go
    // on one line, up to DUMP_LINE_LIMIT.
    const int perLine = text ? 64 : 16;
    int onLine = 0;
    context->clear_line();
    for (int offset = from; offset < to; ++offset)
    {
        std::uint8_t byte = context->data[offset];
        // Past the limit, bytes are no longer shown but are still counted, so verbose line breaks
        // stay aligned.
        if (context->line_used < DUMP_LINE_LIMIT)
        {
            if (text)
            {
                context->append_char(Printable(byte) ? static_cast<char>(byte) : '.');
            }
            else
            {
                // Two hexadecimal digits (after a blank in verbose), as "%02X" gives them.
                static constexpr char digits[] = "0123456789ABCDEF";
                const char pair[3] = {' ', digits[byte >> 4], digits[byte & 0x0F]};
                context->append(verbose ? pair : pair + 1, verbose ? 3 : 2);
            }
        }
        ++onLine;
        if (verbose && onLine == perLine)
        {
            context->emit_line();
            onLine = 0;
        }
    }
    // This emits a final partial line. In non-verbose mode the single line is emitted even when
    // the range is empty.
    if (onLine != 0 || !verbose)
    {
        context->emit_line();
    }
}

// ---- Interpreter -------------------------------------------------------------------------------

void decode_run(decode_ctx_t* context, const decode_table_t* table)
{
    context->clear_line();
    if (table == nullptr)
    {
        // With no table, the layer is still marked fully consumed unless open_top() holds.
        if (!context->open_top())
        {
            context->base = context->end;
        }
        return;
    }
    int level = 0;
    // This text names the context in the unmatched-value message until an entry has matched.
    const char* description = "original description";
    int idleSteps = 0;

    while (table != nullptr)
    {
        context->short_read = false;
        // short_read is cleared first, so a failure left over from an earlier step cannot end the
        // chain.
        std::uint32_t value = table->select != nullptr ? table->select(context, table->param) : 0;
        if (context->short_read)
        {
            // The selector's bytes are not there: the chain ends here.
            if (context->verbose() && context->open_top())
            {
                ReportShortRead(context);
            }
            break;
        }
        const decode_entry_t* entry = nullptr;
        // The search is linear, and the first entry with an equal value wins.
        for (std::uint32_t index = 0; index < table->entries.count; ++index)
        {
            if (table->entries.items[index].value == value)
            {
                entry = &table->entries.items[index];
                break;
            }
        }
        if (entry == nullptr)
        {
            if (context->verbose() && context->open_top())
            {
                context->appendf("At offset %d into the packet the value 0x%x was unmatched",
                                 context->base + static_cast<int>(table->param), value);
                context->emit_line();
                context->appendf("Decoding %s within %s", table->name != nullptr ? table->name : "",
                                 description);
                context->emit_line();
            }
            break;
        }
        description = entry->description != nullptr ? entry->description : "";
        // An entry with level 0 inherits the level set by the last entry that had one.
        if (entry->level != 0)
        {
            level = entry->level;
        }
        // Entries outside level_low to level_high still advance base and follow the chain; they
        // only print nothing.
        bool inRange = context->level_low <= level && level <= context->level_high;
        if (inRange)
        {
            if (entry->level != 0)
            {
                if (context->brief())
                {
                    const char* brief = entry->brief != nullptr ? entry->brief : description;
                    // An empty brief string suppresses the brief line; with no brief, the
                    // description is used.
                    if (entry->brief == nullptr || brief[0] != '\0')
                    {
                        context->append(brief);
                        context->emit_line();
                    }
                }
                else
                {
                    print_heading(context, table->name, description);
                }
            }
            for (std::uint32_t index = 0; index < entry->fields.count; ++index)
            {
                const decode_field_t& field = entry->fields.items[index];
                // A field is skipped when its offset is at or past end, when the context's detail
                // exceeds the field's, or when it has no formatter.
                if (static_cast<long long>(context->base) + field.offset >= context->end ||
                    context->detail > field.detail || field.format == nullptr)
                {
                    continue;
                }
                int lineBefore = context->line_used;
                unsigned emittedBefore = context->emitted;
                context->short_read = false;
                field.format(context, field.param, field.arg, field.offset);
                // The partial text is rolled back only if the field emitted no line and did not
                // shorten the line; otherwise its output stands.
                if (context->short_read && context->emitted == emittedBefore &&
                    context->line_used >= lineBefore)
                {
                    // The field's bytes are not all there: it is skipped.
                    context->line_used = lineBefore;
                    context->line[lineBefore] = '\0';
                }
                context->short_read = false;
                context->flush_line();
            }
        }
        int before = context->base;
        context->short_read = false;
        std::uint32_t length =
            entry->length.function != nullptr ? entry->length.function(context, entry->length.param) : 0;
        if (context->short_read)
        {
            if (inRange && context->verbose() && context->open_top())
            {
                ReportShortRead(context);
            }
            break;
        }
        // base may pass end (a layer longer than the data) but never wraps.
        long long grown = static_cast<long long>(context->base) + length;
        // base is capped at length + 1, so adding an oversized length cannot overflow int.
        context->base =
            static_cast<int>(std::min<long long>(grown, static_cast<long long>(context->length) + 1));
        // This counts consecutive steps that left base where it was; at 64, the chain stops.
        idleSteps = context->base == before ? idleSteps + 1 : 0;
        // The chain continues only while bytes remain in the layer, a next table exists and
        // progress has been made recently.
        if (context->base < context->end && entry->next != nullptr && idleSteps < STEPS_WITHOUT_PROGRESS)
        {
            table = entry->next;
            continue;
        }
        // Bytes left in the layer once the chain stops are reported in verbose mode, with wording
        // chosen by DECODE_EXTRA_TYPE.
        if (inRange && context->verbose() && context->end > context->base)
        {
            if ((context->flags & DECODE_EXTRA_TYPE) != 0)
            {
                context->appendf("%d octets remain after initial decode, applying next decode at offset %d",
                                 context->end - context->base, context->base);
            }
            else
            {
                context->appendf("No more decoding possible but %d octets remain after offset %d",
                                 context->end - context->base, context->base);
            }
            context->emit_line();
        }
        break;
    }
    if (!context->open_top())
    {
        // When open_top() is false, base is set to end, so decode_nested counts the whole inner
        // layer as consumed.
        context->base = context->end;
    }
}

int decode_nested(decode_ctx_t* context, const decode_table_t* table, int offset, int length)
{
    context->flush_line();
    long long from = static_cast<long long>(context->base) + offset;
    // The nested start must lie inside the current layer and the length must be positive;
    // otherwise 0 bytes are consumed.
    if (from < 0 || from >= context->end || length <= 0)
    {
        return 0;
    }
    int innerStart = static_cast<int>(from);
    // The inner layer is clipped to the outer end, so a stated length can never widen the view.
    int innerEnd = static_cast<int>(std::min<long long>(from + length, context->end));
    // Past the depth limit, the bytes are dumped unless DECODE_NO_DUMP is set, and they count as
    // fully consumed.
    if (context->depth >= DECODE_MAX_DEPTH)
    {
        if ((context->flags & DECODE_NO_DUMP) == 0)
        {
            decode_dump(context, innerStart, innerEnd);
        }
        return innerEnd - innerStart;
    }
    int savedBase = context->base;
    int savedEnd = context->end;
    context->base = innerStart;
    context->end = innerEnd;
    ++context->depth;
    decode_run(context, table);
    --context->depth;
    // base may have passed innerEnd, so it is clamped. Example: innerStart 20, innerEnd 40 and
    // base 44 give 20 consumed.
    int consumed = std::min(context->base, innerEnd) - innerStart;
    context->base = savedBase;
    context->end = savedEnd;
    // Whatever the inner run left unflushed is discarded before the outer cursor resumes.
    context->clear_line();
    return consumed;
}
