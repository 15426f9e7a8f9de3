// The one header of the protocol decoders. A decoder is constant data: a tree
// of decode_table_t records that decode_run interprets, plus (where a protocol
// needs it) a few formatters of its own with the decode_format_t signature.
//
// Every selector, length function and formatter reads the record through the
// bounded cursor of decode_ctx_t: a read outside the decodable bytes returns 0
// and marks the read as short, and the interpreter then drops what the field
// had written (a formatter that checks first reports "*** Incomplete packet
// ..." through check_remaining instead). Record bytes are read-only.
//
// Layout of oxet/engine/decoders/:
//   decoder.h           this header: types, cursor and shared functions
//   <decoder>.h         what one decoder gives the others to enter: its
//                       catalogue, tables, selectors and formatters
//   decode_run.cpp      the interpreter, headings, look-ups, nested decodes
//   selectors.cpp       the shared selectors and length functions
//   formatters.cpp      the shared field formatters
//   registry.cpp        every decoder's catalogue, for the registry test
//   <decoder>.cpp       one file per decoder (kolbe.cpp: the serial-line
//                       tables of the decode driver, COMMENT and UNKNOWN)
//
// A new decoder file includes this header, its own <decoder>.h and the
// headers of the decoders it enters (never oxet_internal.h), and:
// - declares in its own header its catalogue and the tables other decoders
//   enter, and defines them; the rest stay in the file's anonymous namespace;
// - lists its tables, name lists, flag tables and value tables in a
//   decoder_catalogue_t that registry.cpp names;
// - names run-time tables by runtime_table (TCP ports, OUIs...) as a field's
//   arg, decodes inner packets with decode_nested or fmt_nested, and reads
//   bytes only through the cursor (u8, u16be, bytes...);
// - joins OXET_ENGINE_SOURCES in oxet/engine/CMakeLists.txt;
// - adds its frames to oxet/engine/tests/frames/<decoder>.frames (link= for
//   frames the packet analyser decodes too) and its hand-reviewed goldens
//   (tests/decode_test_support.h).
#pragma once

#include <cstddef>
#include <cstdint>

struct decode_ctx_t;
struct decode_table_t;

// ---- Constant data: name lists, flag tables, value tables --------------------------------------

// A name list: entry 0 is the label, the final entry names every value past
// the list. Fields that use a list carry its count as their param.
struct name_list_t
{
    std::uint32_t count;
    const char* const* names;
};

template <std::size_t N> constexpr name_list_t make_name_list(const char* const (&names)[N])
{
    return {static_cast<std::uint32_t>(N), names};
}

// A flag table: { mask, name } pairs; an entry 0 with mask 0 gives the label,
// and a label beginning with "(" appends the flags in parentheses.
struct flag_entry_t
{
    std::uint32_t mask;
    const char* name;
};

struct flag_table_t
{
    std::uint32_t count;
    const flag_entry_t* entries;
};

template <std::size_t N> constexpr flag_table_t make_flag_table(const flag_entry_t (&entries)[N])
{
    return {static_cast<std::uint32_t>(N), entries};
}

// A value table: { key, name } sorted ascending by the unsigned key, each key
// once. The fixed tables of the decoders and the run-time tables installed
// from the names file have this shape.
struct value_entry_t
{
    std::uint32_t key;
    const char* name;
};

struct name_table_t
{
    std::int32_t count;
    const value_entry_t* entries;
};

template <std::size_t N> constexpr name_table_t make_name_table(const value_entry_t (&entries)[N])
{
    return {static_cast<std::int32_t>(N), entries};
}

// A run-time MAC name table: sorted ascending by the six address bytes
// compared as one big-endian number.
struct mac_name_t
{
    std::uint8_t address[6];
    const char* name;
};

struct mac_name_table_t
{
    std::int32_t count;
    const mac_name_t* entries;
};

// The run-time name tables a decoder may name as a field's arg.
enum class runtime_table : std::uint8_t
{
    ethernet_ouis,
    ip_protocols,
    udp_ports,
    tcp_ports,
    ipx_ports,
    ipx_protocols,
    ethernet_protocols,
    trask_task_numbers,
};
constexpr int RUNTIME_TABLE_COUNT = 8;

// The name tables one run installs from its names file; empty until then.
// The run owns the entries; the decoders only read them.
struct decode_names_t
{
    mac_name_table_t unicast_mac_names;
    mac_name_table_t multicast_mac_names;
    name_table_t tables[RUNTIME_TABLE_COUNT];
};

void set_unicast_mac_names(decode_names_t* names, std::int32_t count, const mac_name_t* entries);
void set_multicast_mac_names(decode_names_t* names, std::int32_t count, const mac_name_t* entries);
void set_name_table(decode_names_t* names, runtime_table which, std::int32_t count,
                    const value_entry_t* entries);
void set_ethernet_ouis(decode_names_t* names, std::int32_t count, const value_entry_t* entries);
void set_ip_protocols(decode_names_t* names, std::int32_t count, const value_entry_t* entries);
void set_udp_ports(decode_names_t* names, std::int32_t count, const value_entry_t* entries);
void set_tcp_ports(decode_names_t* names, std::int32_t count, const value_entry_t* entries);

// ---- Table records ----------------------------------------------------------------------------

// What a field's arg holds: a label, a name list, a flag table, a fixed value
// table, a run-time value table or a decode table (for nested decodes).
struct decode_arg_t
{
    enum class kind : std::uint8_t
    {
        none,
        label,
        list,
        flags,
        values,
        runtime,
        table,
    };
    kind type = kind::none;
    runtime_table which = runtime_table::ethernet_ouis;
    const void* pointer = nullptr;

    constexpr decode_arg_t() = default;
    constexpr decode_arg_t(std::nullptr_t) {}
    constexpr decode_arg_t(const char* text) : type(kind::label), pointer(text) {}
    constexpr decode_arg_t(const name_list_t& list) : type(kind::list), pointer(&list) {}
    constexpr decode_arg_t(const flag_table_t& table) : type(kind::flags), pointer(&table) {}
    constexpr decode_arg_t(const name_table_t& table) : type(kind::values), pointer(&table) {}
    constexpr decode_arg_t(runtime_table table) : type(kind::runtime), which(table) {}
    constexpr decode_arg_t(const decode_table_t& table) : type(kind::table), pointer(&table) {}

    // Each gives nullptr when the arg holds something else.
    const char* label() const { return type == kind::label ? static_cast<const char*>(pointer) : nullptr; }
    const name_list_t* list() const
    {
        return type == kind::list ? static_cast<const name_list_t*>(pointer) : nullptr;
    }
    const flag_table_t* flags() const
    {
        return type == kind::flags ? static_cast<const flag_table_t*>(pointer) : nullptr;
    }
    const decode_table_t* table() const
    {
        return type == kind::table ? static_cast<const decode_table_t*>(pointer) : nullptr;
    }
    bool empty() const { return type == kind::none; }
};

// Selector or length function: (context, param) -> a 32-bit value.
using decode_select_t = std::uint32_t (*)(decode_ctx_t* context, std::uint32_t param);
// Field formatter: (context, param, arg, offset); the result is the
// formatter's own (an offset for the length fields) and is not used by the
// interpreter.
using decode_format_t = int (*)(decode_ctx_t* context, std::uint32_t param, const decode_arg_t& arg,
                                int offset);

// Field details: 1 verbose output only, 65535 brief output too.
constexpr std::uint16_t DETAIL_VERBOSE = 1;
constexpr std::uint16_t DETAIL_BRIEF = 65535;

struct decode_field_t
{
    int offset; // from base; -1 for fields that read no packet byte
    decode_format_t format;
    std::uint32_t param;
    decode_arg_t arg;
    std::uint16_t detail;
};

struct decode_fields_t
{
    std::uint32_t count = 0;
    const decode_field_t* items = nullptr;

    constexpr decode_fields_t() = default;
    template <std::size_t N>
    constexpr decode_fields_t(const decode_field_t (&fields)[N])
        : count(static_cast<std::uint32_t>(N)), items(fields)
    {
    }
};

// The bytes a layer occupies: function(context, param).
struct decode_length_t
{
    decode_select_t function = nullptr;
    std::uint32_t param = 0;
};

struct decode_entry_t
{
    std::uint32_t value;
    const char* description;
    decode_fields_t fields;
    decode_length_t length;
    const decode_table_t* next;
    std::uint16_t level;         // 0: the enclosing entry's level, and no heading
    const char* brief = nullptr; // nullptr: the description; "": nothing
};

struct decode_entries_t
{
    std::uint32_t count = 0;
    const decode_entry_t* items = nullptr;

    constexpr decode_entries_t() = default;
    template <std::size_t N>
    constexpr decode_entries_t(const decode_entry_t (&entries)[N])
        : count(static_cast<std::uint32_t>(N)), items(entries)
    {
    }
};

struct decode_table_t
{
    std::uint32_t param;
    decode_select_t select;
    decode_entries_t entries;
    const char* name;
};

// ---- Decode context and cursor ---------------------------------------------------------------

// Display flags (the record's 8-bit flags).
enum : std::uint8_t
{
    DECODE_NARROW_HEX = 0x1,  // hexadecimal fields stop at 30 bytes instead of 80
    DECODE_TEXT_DUMP = 0x2,   // undecoded bytes dumped as text
    DECODE_TRANSLATE = 0x4,   // IPv4 addresses by host name
    DECODE_NO_DUMP = 0x8,     // undecoded bytes not dumped
    DECODE_RAW = 0x10,        // the record's table is not applied
    DECODE_EXTRA_TYPE = 0x20, // an alternate table decodes what is left
};

constexpr std::uint16_t LEVEL_OPEN_TOP = 65533; // a level_high at or above it has no top
constexpr int DECODE_LINE_SIZE = 2048;          // a line's characters, its terminator included
constexpr int DECODE_MAX_DEPTH = 8;             // nested decodes deeper than this are dumped

// Line output: the display's emit function with its sink (the run).
using decode_emit_t = int (*)(void* sink, const char* line);
// Reverse host-name look-up for -t: writes at most 64 characters; 1 when a name was found.
using decode_resolve_t = int (*)(void* sink, const std::uint8_t* address, char* name);

struct decode_ctx_t
{
    // The record's bytes and the current layer.
    const std::uint8_t* data = nullptr;
    int length = 0; // the record's byte count
    int base = 0;   // offset of the current layer
    int end = 0;    // one past the final decodable byte; lowered, never raised

    decode_emit_t emit = nullptr;
    void* sink = nullptr;
    decode_resolve_t resolve = nullptr;
    const decode_names_t* names = nullptr;

    char line[DECODE_LINE_SIZE] = {};
    int line_used = 0;

    std::uint16_t detail = DETAIL_BRIEF;
    std::uint16_t level_low = 1;
    std::uint16_t level_high = 65534;
    std::uint32_t word0 = 0; // the record header's Context word
    std::uint32_t word1 = 0; // Function word
    std::uint32_t word2 = 0; // Status word
    std::uint8_t flags = 0;
    char fill = ' ';

    int depth = 0;           // nesting of decode_nested
    bool short_read = false; // a cursor read fell outside the decodable bytes
    int short_needed = 0;    // bytes that read asked for, and how many remained
    int short_remaining = 0;
    unsigned emitted = 0; // lines emitted so far

    bool verbose() const { return detail != DETAIL_BRIEF; }
    bool brief() const { return detail == DETAIL_BRIEF; }
    bool open_top() const { return level_high >= LEVEL_OPEN_TOP; }
    // Bytes from base + offset to end (may be negative).
    int remaining(int offset) const { return end - base - offset; }
    // True when count bytes from base + offset lie inside the decodable bytes.
    bool has(int offset, int count) const;

    // Cursor reads at base + offset; outside the decodable bytes: 0 and short_read.
    std::uint8_t u8(int offset);
    std::uint16_t u16be(int offset);
    std::uint16_t u16le(int offset);
    std::uint32_t u24be(int offset);
    std::uint32_t u32be(int offset);
    std::uint32_t u32le(int offset);
    // count bytes from base + offset, or nullptr (and short_read) when they are not all there.
    const std::uint8_t* bytes(int offset, int count);
    // The same bounded by the record's length instead of end, for trailers
    // that a length field or strip_trailer has cut off (a frame check sequence).
    const std::uint8_t* record_bytes(int offset, int count);

    // Line building; text past the line's capacity is dropped.
    void append(const char* text);
    void append(const char* text, int count);
    void append_char(char character);
    void appendf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void clear_line();
    // Hands the line to emit (even when empty) and clears it.
    void emit_line();
    // Hands the line to emit when it holds text, and clears it.
    void flush_line();

    // Use: decode_ctx_t is big (its line buffer); copying one is a mistake.
    decode_ctx_t() = default;
    decode_ctx_t(const decode_ctx_t&) = delete;
    decode_ctx_t& operator=(const decode_ctx_t&) = delete;
};

// ---- Interpreter and shared operations ---------------------------------------------------------

void decode_run(decode_ctx_t* context, const decode_table_t* table);
// Decodes length bytes from base + offset with table, as an inner packet, one
// level deeper; past DECODE_MAX_DEPTH the bytes are dumped instead. base and
// end are the caller's again afterwards. Returns the inner bytes consumed.
int decode_nested(decode_ctx_t* context, const decode_table_t* table, int offset, int length);
// Dumps the bytes from..to (offsets in the record) as the decode driver dumps
// undecoded bytes: hexadecimal or text, verbose lines or one brief piece.
void decode_dump(decode_ctx_t* context, int from, int to);

// Starts a field on the line with its label; returns the line position of the value.
int field_begin(decode_ctx_t* context, const char* label);
void print_heading(decode_ctx_t* context, const char* table_name, const char* description);
int check_remaining(decode_ctx_t* context, int needed, std::uint32_t ignored, int offset);
// A length field: lowers end to base + length when that is smaller (never raises it);
// gives that offset.
int lower_end(decode_ctx_t* context, long long length);
int value_search_step(int count);
const char* value_lookup(std::uint32_t ignored, const name_table_t* table, std::uint32_t key);
const char* mac_name_lookup(const mac_name_table_t* table, const std::uint8_t* address);
// The run-time table (an empty one when the run installed none).
const name_table_t* runtime_name_table(const decode_ctx_t* context, runtime_table which);
// The value table a field's arg names (fixed or run-time), or nullptr.
const name_table_t* arg_name_table(const decode_ctx_t* context, const decode_arg_t& arg);
void print_value_name(decode_ctx_t* context, const name_table_t* table, std::uint32_t value,
                      const char* label);
void print_list_name(decode_ctx_t* context, std::uint32_t count, const name_list_t* list,
                     std::uint32_t index);
// Internet checksum with the stored field taken as zero; prints the verdict.
// Returns 1 good, 0 bad, -1 when the block is not all in the data (nothing printed).
int verify_checksum(decode_ctx_t* context, int position, const char* label, int offset, int length);
// The MAC address field of fmt_mac over six given bytes (a copy may be passed).
void print_mac(decode_ctx_t* context, const std::uint8_t* address, const char* label);
void print_mac_note(decode_ctx_t* context, const std::uint8_t* address);
// The IPv4 address field of fmt_ipv4_name (withHex: of fmt_ipv4_name_hex) over four given bytes.
void print_ipv4_name(decode_ctx_t* context, const std::uint8_t* address, const char* label, bool withHex);
void print_phase4_address(decode_ctx_t* context, std::uint16_t value, const char* label);
void fmt_ip_protocol_at(decode_ctx_t* context, int offset, const char* label);

// ---- Shared selectors and length functions ---------------------------------------------------

std::uint32_t sel_word0(decode_ctx_t*, std::uint32_t);
std::uint32_t sel_word1(decode_ctx_t*, std::uint32_t);
std::uint32_t sel_const(decode_ctx_t*, std::uint32_t);
std::uint32_t sel_u8(decode_ctx_t*, std::uint32_t);
std::uint32_t sel_u16be(decode_ctx_t*, std::uint32_t);
std::uint32_t sel_u24be(decode_ctx_t*, std::uint32_t);
std::uint32_t sel_u32be(decode_ctx_t*, std::uint32_t);
std::uint32_t sel_u16le(decode_ctx_t*, std::uint32_t);
std::uint32_t sel_low4(decode_ctx_t*, std::uint32_t);
std::uint32_t sel_low5(decode_ctx_t*, std::uint32_t);
std::uint32_t sel_low7(decode_ctx_t*, std::uint32_t);
std::uint32_t sel_high4(decode_ctx_t*, std::uint32_t);
std::uint32_t sel_shr2(decode_ctx_t*, std::uint32_t);
std::uint32_t sel_top_bit(decode_ctx_t*, std::uint32_t);
std::uint32_t sel_low4_nonzero(decode_ctx_t*, std::uint32_t);
std::uint32_t len_after_counted(decode_ctx_t*, std::uint32_t);
std::uint32_t len_after_counted_u16le(decode_ctx_t*, std::uint32_t);
std::uint32_t len_low4_x4(decode_ctx_t*, std::uint32_t);
std::uint32_t len_high4_x4(decode_ctx_t*, std::uint32_t);
std::uint32_t len_rest(decode_ctx_t*, std::uint32_t);
std::uint32_t len_skip_zeros(decode_ctx_t*, std::uint32_t);
std::uint32_t len_ppp_addr_ctl(decode_ctx_t*, std::uint32_t);
std::uint32_t sel_ppp_protocol(decode_ctx_t*, std::uint32_t);
std::uint32_t len_ppp_protocol(decode_ctx_t*, std::uint32_t);
// Lengths read from a descriptor or block header (or a fixed length) that must
// lie within the data: one that reaches past it ends the chain with the
// truncated report, and what follows is dumped rather than decoded.
std::uint32_t len_const_within(decode_ctx_t*, std::uint32_t);
std::uint32_t len_u8_within(decode_ctx_t*, std::uint32_t);
std::uint32_t len_u16le_within(decode_ctx_t*, std::uint32_t);

// ---- Shared formatters ------------------------------------------------------------------------

#define DECODE_FORMATTER(name)                                                                               \
    int name(decode_ctx_t* context, std::uint32_t param, const decode_arg_t& arg, int offset)

DECODE_FORMATTER(fmt_u8_decimal);
DECODE_FORMATTER(fmt_u8_hex);
DECODE_FORMATTER(fmt_u8_hex_nonzero);
DECODE_FORMATTER(fmt_u8_div);
DECODE_FORMATTER(fmt_u8_shift7);
DECODE_FORMATTER(fmt_u8_length);
DECODE_FORMATTER(fmt_u16be_decimal);
DECODE_FORMATTER(fmt_u16be_hex);
DECODE_FORMATTER(fmt_u16be_hex_nonzero);
DECODE_FORMATTER(fmt_u16be_div);
DECODE_FORMATTER(fmt_u16be_length);
DECODE_FORMATTER(fmt_u16le_decimal);
DECODE_FORMATTER(fmt_u16le_hex);
DECODE_FORMATTER(fmt_u16le_length);
DECODE_FORMATTER(fmt_u32be_udec);
DECODE_FORMATTER(fmt_u32le_udec);
DECODE_FORMATTER(fmt_u32le_hex);
DECODE_FORMATTER(fmt_hex3);
DECODE_FORMATTER(fmt_hex4);
DECODE_FORMATTER(fmt_hex8);
DECODE_FORMATTER(fmt_flags8);
DECODE_FORMATTER(fmt_flags32le);
DECODE_FORMATTER(fmt_list_u8);
DECODE_FORMATTER(fmt_list_bits0_1);
DECODE_FORMATTER(fmt_list_bits0_3);
DECODE_FORMATTER(fmt_list_bits0_5);
DECODE_FORMATTER(fmt_list_bits2_3);
DECODE_FORMATTER(fmt_list_bits3_4);
DECODE_FORMATTER(fmt_list_bits4_5);
DECODE_FORMATTER(fmt_list_bits4_6);
DECODE_FORMATTER(fmt_list_bits4_7);
DECODE_FORMATTER(fmt_list_bits5_6);
DECODE_FORMATTER(fmt_list_bits5_7);
DECODE_FORMATTER(fmt_list_bits6_7);
DECODE_FORMATTER(fmt_source_port);
DECODE_FORMATTER(fmt_destination_port);
DECODE_FORMATTER(fmt_reason);
DECODE_FORMATTER(fmt_version1);
DECODE_FORMATTER(fmt_version2);
DECODE_FORMATTER(fmt_version3);
DECODE_FORMATTER(fmt_expect_u8);
DECODE_FORMATTER(fmt_text);
DECODE_FORMATTER(fmt_text_z);
DECODE_FORMATTER(fmt_counted_text);
DECODE_FORMATTER(fmt_cstring);
DECODE_FORMATTER(fmt_comment);
DECODE_FORMATTER(fmt_ascii_rest);
DECODE_FORMATTER(fmt_hex_data);
DECODE_FORMATTER(fmt_counted_hex);
DECODE_FORMATTER(fmt_counted_hex_inline);
DECODE_FORMATTER(fmt_counted_hex_list);
DECODE_FORMATTER(fmt_option);
DECODE_FORMATTER(fmt_option_incl);
DECODE_FORMATTER(fmt_mac);
DECODE_FORMATTER(fmt_mac_note);
DECODE_FORMATTER(fmt_mac_reversed);
DECODE_FORMATTER(fmt_mac_list);
DECODE_FORMATTER(fmt_phase4_addr);
DECODE_FORMATTER(fmt_ipv4);
DECODE_FORMATTER(fmt_ipv4_name);
DECODE_FORMATTER(fmt_ipv4_name_hex);
DECODE_FORMATTER(fmt_bit_ranges);
DECODE_FORMATTER(strip_trailer);
// Decodes the rest of the layer from offset with the table in arg, one level deeper.
DECODE_FORMATTER(fmt_nested);

// ---- Catalogue of a decoder (for the registry) ------------------------------------------------

// Every decoder file lists its constant data once; registry.cpp collects the
// catalogues and the registry test checks them (value tables sorted and
// unique, list counts equal to the fields' params, every next table known).
struct decoder_catalogue_t
{
    const char* name;
    const decode_table_t* const* tables;
    std::size_t table_count;
    const name_list_t* const* lists;
    std::size_t list_count;
    const flag_table_t* const* flag_tables;
    std::size_t flag_table_count;
    const name_table_t* const* value_tables;
    std::size_t value_table_count;
};

// All catalogues, ending with a nullptr.
extern const decoder_catalogue_t* const decoder_catalogues[];
