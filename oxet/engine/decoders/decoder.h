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
//   decoder.h           this header: types, cursor, shared functions, and the
//                       tables that decoders enter in one another
//   decode_run.cpp      the interpreter, headings, look-ups, nested decodes
//   selectors.cpp       the shared selectors and length functions
//   formatters.cpp      the shared field formatters
//   registry.cpp        every decoder's catalogue, for the registry test
//   <decoder>.cpp       one file per decoder (kolbe.cpp: the serial-line
//                       tables of the decode driver, COMMENT and UNKNOWN)
//
// A new decoder file includes this header only (never oxet_internal.h) and:
// - defines the tables declared for it below; tables that other decoders
//   enter are declared below under its group, the rest stay in the file's
//   anonymous namespace;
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

// ---- Tables of the decode driver (kolbe.cpp) --------------------------------------------------

extern const decoder_catalogue_t kolbe_catalogue;
extern const decode_table_t kolbe_function_table;     // "Function" (Kolbe_TP)
extern const decode_table_t kolbe_packet_table;       // "Kolbe packet" (Kolbe)
extern const decode_table_t kolbe_control_type_table; // "Kolbe control type"
extern const decode_table_t kolbe_dlink_table;        // "dlink demultiplex"
extern const decode_table_t kolbe_event_root_table;   // "Event" (Kolbe_EVENT)
extern const decode_table_t kolbe_state_table;        // "State Change" (Kolbe_STATE)
extern const decode_table_t comment_table;            // "" (COMMENT)
extern const decode_table_t unknown_table;            // "unknown" (UNKNOWN)
DECODE_FORMATTER(fmt_kolbe_count);
DECODE_FORMATTER(fmt_kolbe_event);
DECODE_FORMATTER(fmt_kolbe_state_change);

// ---- LAN framing and LLC (lan.cpp) ------------------------------------------------------------

extern const decoder_catalogue_t lan_catalogue;
extern const decode_table_t csma_cd_table;           // "NI length" (CSMA-CD)
extern const decode_table_t csma_crc_table;          // "NI length" (CSMA-crc)
extern const decode_table_t fddi_table;              // "FDDI packet" (FDDI)
extern const decode_table_t fddi_canonical_table;    // "FDDI packet" (FDDIcanonical)
extern const decode_table_t token_ring_table;        // "Token-Ring" (TOKEN-RING)
extern const decode_table_t bridge_type_table;       // "Bridge Type" (BRIDGE)
extern const decode_table_t bpdu_type_table;         // "802.1d types"
extern const decode_table_t llc_sap_table;           // "IEEE802.2 SAP"
extern const decode_table_t snap_table;              // "IEEE802.2E SNAP SAP"
extern const decode_table_t ethernet_protocol_table; // "Enet protocol"
extern const decode_table_t apple_protocol_table;    // "Apple protocol"
extern const decode_table_t vesk_protocol_table;     // "Vesk protocol"
extern const decode_table_t ctp_function_table;      // "CTP function"
void set_ethernet_protocols(decode_names_t* names, std::int32_t count, const value_entry_t* entries);
std::uint32_t sel_ethernet_kind(decode_ctx_t*, std::uint32_t);
std::uint32_t sel_frame_type(decode_ctx_t*, std::uint32_t);
std::uint32_t len_token_ring_header(decode_ctx_t*, std::uint32_t);
DECODE_FORMATTER(fmt_ethernet_type);
DECODE_FORMATTER(fmt_frame_crc);
DECODE_FORMATTER(fmt_bridge_time);

// ---- IP, ICMP and ARP (ip.cpp) ----------------------------------------------------------------

extern const decoder_catalogue_t ip_catalogue;
extern const decode_table_t ip_packet_table;          // "IP Packet" (IP)
extern const decode_table_t ipv4_table;               // "" (the IPv4 header)
extern const decode_table_t ip_protocol_table;        // "IP protocol"
extern const decode_table_t icmp_type_table;          // "ICMP type" (ICMP)
extern const decode_table_t arp_operation_table;      // "ARP operation" (ARP)
extern const decode_table_t ip_routing_context_table; // "routing context" (IP_ROUTING)
extern const decode_table_t ip_error_table;           // "IP error"
// Hardware types by the low byte plus one (ARP and BOOTP).
extern const name_list_t arp_hardware_types;
std::uint32_t sel_ip_fragment(decode_ctx_t*, std::uint32_t);
DECODE_FORMATTER(fmt_ip_version);
DECODE_FORMATTER(fmt_ip_checksum);
DECODE_FORMATTER(fmt_ip_protocol);
DECODE_FORMATTER(fmt_ip_options);
// TCP and UDP checksums over the IPv4 pseudo-header, base on the IP header.
DECODE_FORMATTER(fmt_transport_checksum);
DECODE_FORMATTER(fmt_arp_addresses);
// A frame-relay address of param bytes as its DLCI.
DECODE_FORMATTER(fmt_fr_dlci);

// ---- TCP, UDP and applications (tcp_udp.cpp) ------------------------------------------------------

extern const decoder_catalogue_t tcp_udp_catalogue;
extern const decode_table_t tcp_header_table;     // "TCP header" (TCP)
extern const decode_table_t tcp_port_table;       // "TCP port"
extern const decode_table_t tcp_data_table;       // "TCP data"
extern const decode_table_t pop_types_table;      // "POP types"
extern const decode_table_t udp_header_table;     // "UDP header" (UDP)
extern const decode_table_t udp_port_table;       // "UDP port"
extern const decode_table_t udp_data_table;       // "UDP data"
extern const decode_table_t rip_command_table;    // "RIP command" (RIP)
extern const decode_table_t bootp_magic_table;    // "Magic Identifier"
extern const decode_table_t tftp_operation_table; // "Operation" (TFTP)
std::uint32_t sel_tcp_port(decode_ctx_t*, std::uint32_t);
std::uint32_t sel_udp_port(decode_ctx_t*, std::uint32_t);
void print_tcp_port_name(decode_ctx_t* context, std::uint16_t port, const char* label);
void print_udp_port_name(decode_ctx_t* context, std::uint16_t port, const char* label);
DECODE_FORMATTER(fmt_hms16);
DECODE_FORMATTER(fmt_dhms32);
DECODE_FORMATTER(fmt_rip_entries);
DECODE_FORMATTER(fmt_vrc_addresses);
DECODE_FORMATTER(fmt_bootp_options);

// ---- OSPF (ospf.cpp) and BGP (bgp.cpp) ------------------------------------------------------------

extern const decoder_catalogue_t ospf_catalogue;
extern const decode_table_t ospf_type_table; // "OSPF type" (OSPF)
// The common header, shown by the IP protocol table's OSPF entry (offsets from the IP header).
constexpr int OSPF_HEADER_FIELD_COUNT = 7;
extern const decode_field_t ospf_header_fields[OSPF_HEADER_FIELD_COUNT];
void print_lsa_headers(decode_ctx_t* context, int count, int offset);
DECODE_FORMATTER(fmt_ospf_auth_type);
DECODE_FORMATTER(fmt_ospf_neighbors);
DECODE_FORMATTER(fmt_ospf_lsa_headers);
DECODE_FORMATTER(fmt_ospf_requests);
DECODE_FORMATTER(fmt_ospf_updates);

extern const decoder_catalogue_t bgp_catalogue;
extern const decode_table_t bgp_table;      // "BGP" (BGP)
extern const decode_table_t bgp_type_table; // "BGP type"
std::uint32_t sel_bgp_header(decode_ctx_t*, std::uint32_t);
DECODE_FORMATTER(fmt_bgp_update);
DECODE_FORMATTER(fmt_bgp_error_subcode);
DECODE_FORMATTER(fmt_bgp_error_data);

// ---- IPv6 (ipv6.cpp) ------------------------------------------------------------------------------

extern const decoder_catalogue_t ipv6_catalogue;
extern const decode_table_t ipv6_table;          // "" (IPV6)
extern const decode_table_t ipv6_headers_table;  // "IPV6 Headers"
extern const decode_table_t icmpv6_table;        // "" (the ICMPv6 code and checksum)
extern const decode_table_t icmpv6_type_table;   // "ICMPV6 Type"
extern const decode_table_t ripng_command_table; // "RIP6 command"
std::uint32_t len_ipv6_headers(decode_ctx_t*, std::uint32_t);
std::uint32_t sel_ipv6_upper_layer(decode_ctx_t*, std::uint32_t);
DECODE_FORMATTER(fmt_ipv6_header);
DECODE_FORMATTER(fmt_ipv6);
DECODE_FORMATTER(fmt_nd_options);
DECODE_FORMATTER(fmt_ripng_entries);

// ---- IGMP, DVMRP, PIM and multicast traceroute (multicast.cpp) ----------------------------------

extern const decoder_catalogue_t multicast_catalogue;
extern const decode_table_t igmp_table;         // "IGMP"
extern const decode_table_t dvmrp_table;        // "DVMRP"
extern const decode_table_t pim_table;          // "PIM"
extern const decode_table_t mtrace_block_table; // "Mtrace"
std::uint32_t igmp_type(decode_ctx_t*, std::uint32_t);
std::uint32_t pim_code(decode_ctx_t*, std::uint32_t);
std::uint32_t pim_register_length(decode_ctx_t*, std::uint32_t);
DECODE_FORMATTER(fmt_high4);
DECODE_FORMATTER(fmt_low4);
DECODE_FORMATTER(fmt_u32be_masked);
DECODE_FORMATTER(pim_poll_flag);
DECODE_FORMATTER(igmp_checksum);
DECODE_FORMATTER(dvmrp_report_routes);
// param 0: the address's flags follow in parentheses; else a new line.
DECODE_FORMATTER(pim_encoded_address);
DECODE_FORMATTER(pimv1_join_prune_groups);
DECODE_FORMATTER(pimv2_join_prune_groups);
DECODE_FORMATTER(pim_rp_list);
DECODE_FORMATTER(mtrace_forwarding_error);

// ---- PPP (ppp.cpp) --------------------------------------------------------------------------------

extern const decoder_catalogue_t ppp_catalogue;
extern const decode_table_t ppp_protocol_table; // "PPP protocol"
extern const decode_table_t lcp_table;          // "LCP packet"
extern const decode_table_t ipcp_table;         // "IP NCP packet"
extern const decode_table_t osinlcp_table;      // "OSI NCP packet"
extern const decode_table_t phase4cp_table;     // "PIV NCP packet"
extern const decode_table_t ipv6cp_table;       // "IPV6 NCP packet"
extern const decode_table_t atcp_table;         // "ATLK NCP packet"
extern const decode_table_t ipxcp_table;        // "IPXCP packet"
extern const decode_table_t bcp_table;          // "BRG NCP packet"
extern const decode_table_t ccp_table;          // "CCP packet"
DECODE_FORMATTER(fmt_lcp_options);
DECODE_FORMATTER(fmt_ipcp_options);
DECODE_FORMATTER(fmt_osinlcp_options);
DECODE_FORMATTER(fmt_ipv6cp_options);
DECODE_FORMATTER(fmt_atcp_options);
DECODE_FORMATTER(fmt_bcp_options);
DECODE_FORMATTER(fmt_ccp_options);
DECODE_FORMATTER(fmt_ipxcp_options);
DECODE_FORMATTER(fmt_ppp_state_change);
// A state change of a tracepoint record: "Old " and "New " lines with the
// states' names (index state + 1) when they differ, else the state alone.
void print_state_change(decode_ctx_t* context, const name_list_t* states, std::uint32_t old,
                        std::uint32_t now);

// ---- HDLC, data-link demultiplexing and XID (hdlc.cpp) ----------------------------------------------

extern const decoder_catalogue_t hdlc_catalogue;
extern const decode_table_t dlink_ui_table;    // "dlink UI demultiplex"
extern const decode_table_t xid_section_table; // "XID section"
std::uint32_t sel_hdlc_control(decode_ctx_t*, std::uint32_t);
DECODE_FORMATTER(fmt_xid_address_group);
DECODE_FORMATTER(fmt_xid_parameter_group);
DECODE_FORMATTER(fmt_xid_user_data_group);
DECODE_FORMATTER(fmt_hdlc_event);

// ---- cHDLC (chdlc.cpp) --------------------------------------------------------------------------------

extern const decoder_catalogue_t chdlc_catalogue;
extern const decode_table_t chdlc_packet_table;  // "chdlc packet"
extern const decode_table_t chdlc_mpi_table;     // "MPI demultiplex"
extern const decode_table_t slarp_code_table;    // "chdlc code"
extern const decode_table_t chdlc_context_table; // "chdlc context"
extern const decode_table_t chdlc_dlink_table;   // "dlink demultiplex"
DECODE_FORMATTER(fmt_chdlc_state_change);

// ---- Raduror serial link and the shared counter formatters (psl.cpp) -------------------------------

extern const decoder_catalogue_t psl_catalogue;
extern const decode_table_t psl_protocol_table; // "PSL protocol"
std::uint32_t sel_high_nibble_value(decode_ctx_t*, std::uint32_t);
// A little-endian counter without the param bits; nothing at all (no label) when 0.
DECODE_FORMATTER(fmt_u16le_nonzero);
DECODE_FORMATTER(fmt_u32le_nonzero);
// The learned-address list of a bridge descriptor (byte 4: 0, or the one port).
DECODE_FORMATTER(fmt_bridge_learn_list);

// ---- Frame relay (fr.cpp) ---------------------------------------------------------------------------

extern const decoder_catalogue_t fr_catalogue;
extern const decode_table_t fr_client_table;  // "Frame Relay client"
extern const decode_table_t fr_mpi_table;     // "MPI demultiplex"
extern const decode_table_t fr_context_table; // "Frame Relay context"
std::uint32_t fr_frame_kind(decode_ctx_t*, std::uint32_t);
DECODE_FORMATTER(fr_dlci);
DECODE_FORMATTER(lmi_message_type);
// param: 10 Annex D, 12 Annex A, 14 joint LMI, 0 call control.
DECODE_FORMATTER(fr_information_elements);
DECODE_FORMATTER(q933_message);
// Modulo-128 sequence numbers of information and supervisory frames.
DECODE_FORMATTER(lapf_i_seq);
DECODE_FORMATTER(lapf_s_seq);

// ---- X.25, LAPB and LLC2 (x25.cpp) ------------------------------------------------------------------

extern const decoder_catalogue_t x25_catalogue;
std::uint32_t hdlc_control_type(decode_ctx_t*, std::uint32_t);
std::uint32_t x25_packet_type(decode_ctx_t*, std::uint32_t);
// "%d" of (byte >> param) & 7.
DECODE_FORMATTER(fmt_u8_bits3);
DECODE_FORMATTER(x25_lcn);
DECODE_FORMATTER(x25_clear_cause);
DECODE_FORMATTER(x25_reset_cause);
DECODE_FORMATTER(x25_restart_cause);
DECODE_FORMATTER(x25_diagnostic);
DECODE_FORMATTER(frmr_rejected_type);
DECODE_FORMATTER(lapb_i_seq);
DECODE_FORMATTER(lapbe_i_seq);
DECODE_FORMATTER(llc2_i_seq);
DECODE_FORMATTER(x25_data_seq);
DECODE_FORMATTER(x25e_data_seq);
// Addresses, facilities and user data (offset: the address length byte; arg: the user data's label).
DECODE_FORMATTER(x25_address_block);
// The facility list (offset: its length byte).
DECODE_FORMATTER(x25_facilities);

// ---- Tables that other decoders enter ----------------------------------------------------------
// Each decoder's file defines its own (grouped below by decoder).

// PPP
extern const decode_table_t ppp_packet_table;   // "PPP packet" (PPP)
extern const decode_table_t ppp_function_table; // "Function" (PPP_TP)
extern const decode_table_t ppp_event_table;    // "Event type" (PPP_EVENT)
extern const decode_table_t ppp_mac_type_table; // "MAC type" (bridged frames)
// OSI network and transport (osi.cpp)
extern const decoder_catalogue_t osi_catalogue;
extern const decode_table_t osi_packet_type_table;      // "OSI packet type" (OSI)
extern const decode_table_t tpdu_code_table;            // "TPDU Code" (OSITP)
extern const decode_table_t osi_routing_context_table;  // "routing context" (ROUTING)
extern const decode_table_t osi_event_table;            // "Event" (LOCALEVENT)
extern const decode_table_t osi_static_table;           // "Static" (STATICEVENT)
extern const decode_table_t osi_sync_table;             // "Sync" (SYNCEVENT)
extern const decode_table_t osi_adjacency_format_table; // "Format" (ADJEVENTS)
std::uint32_t sel_nsap_selector(decode_ctx_t*, std::uint32_t);
std::uint32_t sel_bits3_6(decode_ctx_t*, std::uint32_t);
DECODE_FORMATTER(fmt_lsp_id);
DECODE_FORMATTER(fmt_neighbour_id);
DECODE_FORMATTER(fmt_nsap);
DECODE_FORMATTER(fmt_scaled_number);
DECODE_FORMATTER(fmt_disconnect_reason);
DECODE_FORMATTER(fmt_adjacency_state_change);
DECODE_FORMATTER(fmt_clnp_addresses);
DECODE_FORMATTER(fmt_es_addresses);
DECODE_FORMATTER(fmt_is_hello_address);
DECODE_FORMATTER(fmt_redirect_addresses);
DECODE_FORMATTER(fmt_osi_options);
DECODE_FORMATTER(fmt_qos_option);
DECODE_FORMATTER(fmt_tp_parameters);
// IPX (ipx.cpp)
extern const decoder_catalogue_t ipx_catalogue;
extern const decode_table_t ipx_packet_types_table; // "IPX packet types" (IPX)
void set_ipx_protocols(decode_names_t* names, std::int32_t count, const value_entry_t* entries);
void set_ipx_ports(decode_names_t* names, std::int32_t count, const value_entry_t* entries);
std::uint32_t sel_ipx_socket(decode_ctx_t*, std::uint32_t);
DECODE_FORMATTER(fmt_ipx_packet_type);
DECODE_FORMATTER(fmt_ipx_rip_entries);
DECODE_FORMATTER(fmt_ipx_sap_entries);
// HDLC, data-link demultiplexing and XID
extern const decode_table_t hdlc_frame_table;               // "HDLC packet" (HDLC)
extern const decode_table_t dlink_table;                    // "dlink demultiplex" (DLINK)
extern const decode_table_t hdlc_function_table;            // "Function" (HDLC_TP)
extern const decode_table_t hdlc_protocol_event_table;      // "HDLC event" (HDLC_EEVENT)
extern const decode_table_t hdlc_state_event_table;         // "HDLC event" (HDLC_CEVENT)
extern const decode_table_t hdlc_internal_event_table;      // "HDLC internal event" (HDLC_MEVENT)
extern const decode_table_t hdlc_negotiation_failure_table; // "HDLC negotiation failure" (HDLC_NEGFAIL)
// cHDLC
extern const decode_table_t chdlc_header_table;   // "chdlc header" (CHDLC)
extern const decode_table_t chdlc_function_table; // "Function" (CHDLC_TP)
extern const decode_table_t chdlc_event_table;    // "Event type" (CHDLC_EVENT)
// Raduror serial link
extern const decode_table_t psl_packet_table; // "Raduror Serial Link packet" (PSL)
// AppleTalk (appletalk.cpp)
extern const decoder_catalogue_t appletalk_catalogue;
extern const decode_table_t appletalk_table; // "Appletalk" (APPLETALK)
extern const decode_table_t aarp_table;      // "Appletalk ARP type" (AARP)
// Line-card commands (commands.cpp)
extern const decoder_catalogue_t commands_catalogue;
extern const decode_table_t command_class_table; // "Command" (COMMANDS)
// Sarn (sarn.cpp)
extern const decoder_catalogue_t sarn_catalogue;
extern const decode_table_t sarn_type_table; // "Sarn type" (Sarn)
DECODE_FORMATTER(sarn_run_slots);
DECODE_FORMATTER(sarn_start_names);
DECODE_FORMATTER(sarn_announcement_tail);
DECODE_FORMATTER(sarn_solicit_tail);
// Trask, session control and secure connections (trask.cpp)
extern const decoder_catalogue_t trask_catalogue;
extern const decode_table_t trask_type_table;    // "Trask type" (Trask)
extern const decode_table_t trask_session_table; // "Session control" (after a connect request)
extern const decode_table_t secure_db_table;     // "Secure Connection" (SC_DB)
extern const decode_table_t secure_ip_table;     // "Secure Connection" (SC_IP)
extern const decode_table_t secure_osi_table;    // "Secure Connection" (SC_OSI)
extern const decode_table_t secure_phase4_table; // "Secure Connection" (SC_PIV)
std::uint32_t trask_header_length(decode_ctx_t*, std::uint32_t);
void set_trask_task_numbers(decode_names_t* names, std::int32_t count, const value_entry_t* entries);
void print_task_name(decode_ctx_t* context, std::uint32_t number, const char* label);
DECODE_FORMATTER(trask_data_acks);
DECODE_FORMATTER(trask_other_acks);
DECODE_FORMATTER(trask_connect_data);
// arg: the label; gives the bytes the end-user name occupies.
DECODE_FORMATTER(trask_end_user);
// arg: the reason value table.
DECODE_FORMATTER(trask_disconnect_reason);
// The two circuit names of a secure-connection record, each on its own line:
// gives their length, or -1 (after the incomplete-record report) when the record ends inside them.
int secure_circuits(decode_ctx_t* context, int offset);
// Source and destination IPv4 address, stored least significant byte first: 0, or -1 as above.
int secure_ip_addresses(decode_ctx_t* context, int offset);
DECODE_FORMATTER(secure_tcp_record);
DECODE_FORMATTER(secure_udp_record);
DECODE_FORMATTER(secure_icmp_record);
DECODE_FORMATTER(secure_osi_record);
DECODE_FORMATTER(secure_phase4_record);
// Pivel (pivel.cpp)
extern const decoder_catalogue_t pivel_catalogue;
extern const decode_table_t pivel_type_table;    // "Pivel types" (Pivel)
extern const decode_table_t pivel_context_table; // "Pivel Context" (Pivel_TP)
// arg: the label of the field (software identification, verification, the two times).
DECODE_FORMATTER(pivel_software_id);
DECODE_FORMATTER(pivel_verification);
DECODE_FORMATTER(pivel_boot_tail);
DECODE_FORMATTER(pivel_info_items);
DECODE_FORMATTER(pivel_request_program_tail);
DECODE_FORMATTER(pivel_v3_time);
DECODE_FORMATTER(pivel_v4_time);
// The engine's text of a 64-bit router time ("%04d-%02d-%02d-%02d:%02d:%02d.%03d"): 0, or -1
// when it does not fit size characters.
int utc_format(char* text, int* size, std::int64_t time);
// Phase-IV routing layer (phase4.cpp)
extern const decoder_catalogue_t phase4_catalogue;
extern const decode_table_t phase4_pad_table; // "PIV pad check" (PhaseIV)
// arg: the print format of one identifier ("addr %-4d" or "area %-4d").
DECODE_FORMATTER(phase4_routing_segments);
DECODE_FORMATTER(phase4_router_list);
// NetBIOS and SMB (netbios.cpp)
extern const decoder_catalogue_t netbios_catalogue;
extern const decode_table_t netbios_name_service_table; // "NetBIOS decode" (NETBIOS-NS)
extern const decode_table_t netbios_datagram_table;     // "NetBIOS decode" (NETBIOS-DGM)
extern const decode_table_t smb_command_table;          // "SMB command" (SMB)
std::uint32_t smb_mailslot_target(decode_ctx_t*, std::uint32_t);
std::uint32_t smb_name_offset(decode_ctx_t*, std::uint32_t);
DECODE_FORMATTER(nbns_message);
DECODE_FORMATTER(nbns_encoded_name);
DECODE_FORMATTER(nbdgm_header);
DECODE_FORMATTER(smb_target_name);
// X.25, LAPB and LLC2
extern const decode_table_t x25_packet_table;      // "X25L3 packet" (X25L3)
extern const decode_table_t lapb_frame_table;      // "LAPB frame" (LAPB)
extern const decode_table_t lapbe_frame_table;     // "LAPBE frame" (LAPBE)
extern const decode_table_t llc2_frame_table;      // "LLC2 packet" (LLC2)
extern const decode_table_t lapb_rx_context_table; // "Context(rx)" (LAPB_RX)
extern const decode_table_t lapb_tx_context_table; // "Context(tx)" (LAPB_TX)
// Inter-card descriptor and ICC (intercard.cpp)
extern const decoder_catalogue_t intercard_catalogue;
extern const decode_table_t dme_kind_table; // "DME Packet kind" (DME)
extern const decode_table_t icc_table;      // "ICC" (ICC)
// The packet length from the descriptor (param: the offset it counts from); lowers end.
DECODE_FORMATTER(dme_computed_length);
// Every ICC message from the offset to the end of the data.
DECODE_FORMATTER(icc_messages);
// ATM (atm.cpp)
extern const decoder_catalogue_t atm_catalogue;
extern const decode_table_t atm_rx_function_table; // "Function" (ATM_RX)
extern const decode_table_t atm_tx_function_table; // "Function" (ATM_TX)
// Frame relay
extern const decode_table_t fr_frame_table;        // "Frame Relay frame" (FRAME-RELAY)
extern const decode_table_t fr_crc_table;          // "Frame Relay frame" (FR-crc)
extern const decode_table_t fr_function_table;     // "Function" (FRBS)
extern const decode_table_t fr_call_control_table; // "Call Control" (Q931)
// ASN.1, SNMP and CMIP (asn1.cpp)
extern const decoder_catalogue_t asn1_catalogue;
extern const decode_table_t asn1_table; // "ASN.1 encoding" (ASN1)
extern const decode_table_t snmp_table; // "SNMP - ASN.1 encoding" (SNMP)
extern const decode_table_t cmip_table; // "CMIP - ASN.1 encoding" (CMIP)
// Packet-memory descriptors (pram.cpp)
extern const decoder_catalogue_t pram_catalogue;
// The buffer length of a memory record: lowers end, or ends the decode when past the data.
DECODE_FORMATTER(pram_buffer_length);
extern const decode_table_t pram_memory_table;         // "memory" (PRAM)
extern const decode_table_t pram_atm_descriptor_table; // "PRAM descriptor type" (ATM_FRAMING)
extern const decode_table_t pram_llc_descriptor_table; // "PRAM descriptor type" (LLC_FRAMING)
extern const decode_table_t pram_ppp_descriptor_table; // "PRAM descriptor type" (PPP tracepoint data)
