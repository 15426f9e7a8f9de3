// The OSI network layer as the routers route it: CLNP data and error reports,
// ES-IS hellos and redirects, IS-IS hellos, link-state and sequence-number
// PDUs with the phase-IV compatibility option, the OSI transport header and
// its parameters, and the router's own OSI trace records (routing context,
// adjacency state changes and adjacency events).
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/ip.h"
#include "oxet/engine/decoders/ipx.h"
#include "oxet/engine/decoders/osi.h"
#include "oxet/engine/decoders/phase4.h"
#include "oxet/engine/decoders/trask.h"

#include <cstdio>
#include <iterator>

namespace
{

// Levels for the rows' last column: OSI packet rows, the PIV routing-context row, the Trask
// selector row and the transport rows; rows that only pass on to another decoder's table carry 0.
constexpr std::uint16_t LEVEL_CORVANE = 4004;
constexpr std::uint16_t LEVEL_OSI = 4005;
constexpr std::uint16_t LEVEL_TRASK = 6003;
constexpr std::uint16_t LEVEL_OSITP = 6004;

// "keeps 0xNN": the formatter's mask param is the complement of the bits shown.
constexpr std::uint32_t Keeps(std::uint32_t bits)
{
    // Worked: Keeps(0x0F) is 0xFFFFFFF0, so the credit field shows only the low four bits of its
    // byte; Keeps(0x00FFFFFF) is 0xFF000000, dropping the top byte of a 32-bit read.
    return ~bits;
}

// ---- Name tables and lists ------------------------------------------------------------------------

constexpr value_entry_t DISCARD_REASON_NAMES[] = {
    {0, "Unspecified"},
    {1, "Protocol procedure error"},
    {2, "Incorrect checksum"},
    {3, "Congestion"},
    {4, "header syntax error"},
    {5, "Segmentation failure"},
    {6, "incomplete"},
    {7, "duplicate option"},
    {128, "address unreachable"},
    {129, "address unknown"},
    {144, "source routing error"},
    {145, "SourceRoute syntax error"},
    {146, "SourceRoute unknown"},
    {147, "SourceRoute path unacceptable"},
    {160, "lifetime expired"},
    {161, "reassembly time expired"},
    {176, "unsupported option"},
    {177, "unsupported version"},
    {178, "unsupported security"},
    {179, "unsupported SourceRoute"},
    {180, "unsupported RouteRecord"},
    {192, "Reassembly interference"},
};
// Looked up by value, not position, since the codes jump from 7 to 128; option 193 names its first
// data byte from here.
constexpr name_table_t clnp_discard_reasons = make_name_table(DISCARD_REASON_NAMES);

// Named by fmt_disconnect_reason from byte 6 of a disconnect request; sparse like the discard
// reasons, so also looked up by value.
constexpr value_entry_t DISCONNECT_REASON_NAMES[] = {
    {0, "Unspecified"},
    {1, "Congestion at TSAP"},
    {2, "Session entity not attached"},
    {3, "Address unknown"},
    {128, "Application"},
    {129, "No resources"},
    {130, "Negotiation failed"},
    {131, "Duplicate source"},
    {132, "Mismatched references"},
    {133, "Protocol error"},
    {135, "Reference overflow"},
    {136, "Connection refused"},
    {138, "Header or parameter length invalid"},
};
constexpr name_table_t tp_disconnect_reasons = make_name_table(DISCONNECT_REASON_NAMES);

// Row 0 is the title; fmt_adjacency_state_change adds one to the state, so state 0 is illegal, 1
// down and 7 IV_up.
constexpr const char* ADJACENCY_STATE_NAMES[] = {
    "State", "illegal", "down", "V_up", "sent_IV", "sent_XID", "rcvd_XID", "IV_verify", "IV_up", "illegal",
};
constexpr name_list_t osi_adjacency_states = make_name_list(ADJACENCY_STATE_NAMES);

// Row 0 is the title; option 240 reads its one data byte through this list.
constexpr const char* POINT_TO_POINT_STATE_NAMES[] = {"Adjacency state", "Up", "Initializing", "Down",
                                                      "illegal"};
constexpr name_list_t point_to_point_states = make_name_list(POINT_TO_POINT_STATE_NAMES);

// Row 0 is the title; option 42 reads the level-1 algorithm from bits 0 and 1 of its third data
// byte and the level-2 one from bits 2 and 3 of the same byte.
constexpr const char* L1_ALGORITHM_NAMES[] = {"L1 Algorithm", "None", "Routing Vector", "Link State",
                                              "illegal"};
constexpr name_list_t l1_algorithms = make_name_list(L1_ALGORITHM_NAMES);
constexpr const char* L2_ALGORITHM_NAMES[] = {"L2 Algorithm", "None", "Routing Vector", "Link State",
                                              "illegal"};
constexpr name_list_t l2_algorithms = make_name_list(L2_ALGORITHM_NAMES);

// Row 0 is the title and values are shifted by one, so 7 is 128, 10 is 1024 and 13 is 8192, two to
// the value's power; values below 7 are illegal. Parameter 0xC0 reads through this list.
constexpr const char* TPDU_SIZE_NAMES[] = {
    "TPDU Size", "illegal", "illegal", "illegal", "illegal", "illegal", "illegal", "illegal",
    "128",       "256",     "512",     "1024",    "2048",    "4096",    "8192",    "illegal",
};
constexpr name_list_t tpdu_sizes = make_name_list(TPDU_SIZE_NAMES);

constexpr flag_entry_t ADDITIONAL_OPTION_FLAGS[] = {
    {0, "Additional Options"},          {0x01, "Expedited data"},
    {0x02, "Suppress checksum"},        {0x04, "Class1 receipt confirmation"},
    {0x08, "Class1 network expedited"}, {0x10, "Class4 selective AK"},
    {0x20, "Request Acknowledgement"},  {0xFF, "illegal"},
};
constexpr flag_table_t additional_options = make_flag_table(ADDITIONAL_OPTION_FLAGS);

// Indexed by the top two bits of the QOS byte for formats 0 to 2; format 3 lists the flag bits
// instead.
constexpr const char* QOS_FORMAT_NAMES[] = {"illegal", "Source specific", "Destination specific"};
constexpr const char* QOS_FLAG_NAMES[] = {"low error v cost", "low error v delay", "delay v cost",
                                          "congestion experienced", "sequence v delay"}; // bits 0 to 4

// Each list's param is its own count, so that its final "illegal" names every value past the list.
constexpr const char* CIRCUIT_TYPE_NAMES[] = {"OSI circuit type", "illegal", "Level 1",
                                              "Level 2",          "L1 & L2", "illegal"};
// Byte 8 of both hello forms: 1 Level 1, 2 Level 2, 3 both.
constexpr name_list_t circuit_types = make_name_list(CIRCUIT_TYPE_NAMES);
constexpr const char* ROUTER_TYPE_NAMES[] = {"Router type", "illegal", "Level 1",
                                             "illegal",     "Level 2", "illegal"};
// Bits 0 and 1 of LSP byte 26: 1 Level 1, 3 Level 2, with 2 illegal.
constexpr name_list_t router_types = make_name_list(ROUTER_TYPE_NAMES);
constexpr const char* CAUSE_NAMES[] = {
    "Cause",   "Unspecified", "Invalid parameter code", "Invalid TPDU type", "Invalid parameter value",
    "illegal",
};
// Byte 4 of a TPDU error.
constexpr name_list_t error_causes = make_name_list(CAUSE_NAMES);
constexpr const char* CLASS_NAMES[] = {
    "Class",
    "0: Simple",
    "1: Basic Error Recovery",
    "2: Multiplexing",
    "3: Error recovery and multiplexing",
    "4: Error detection and recovery",
    "illegal",
};
// The high four bits of byte 6 of a connection request or confirm; the low four bits go to
// class_options.
constexpr name_list_t transport_classes = make_name_list(CLASS_NAMES);
constexpr flag_entry_t CLASS_OPTION_FLAGS[] = {
    {0, "Class options"},
    {0x01, "Suppress class2 flow control"},
    {0x02, "Extended format"},
    {0x0F, "illegal"},
};
constexpr flag_table_t class_options = make_flag_table(CLASS_OPTION_FLAGS);
constexpr const char* ADJACENCY_FORMAT_STATE_NAMES[] = {
    "Adjacency state", "unknown", "Initializing", "Up", "Dormant", "Failed", "Down", "illegal",
};
// The state byte at 49 of an adjacency-format record.
constexpr name_list_t adjacency_format_states = make_name_list(ADJACENCY_FORMAT_STATE_NAMES);

// ---- OSI packet type --------------------------------------------------------------------------------

#define OSI_HEADER(discriminator)                                                                            \
    {0, fmt_expect_u8, discriminator, "Bad discriminator", DETAIL_VERBOSE},                                  \
    {                                                                                                        \
        1, fmt_u8_decimal, 0, "Header length", DETAIL_VERBOSE                                                \
    }

// Byte 4 holds the segmentation, more-segments and error-report flags in bits 7 to 5 above the
// five-bit type; Keeps shows each flag alone and only when set. Addresses and all that follows are
// left to fmt_clnp_addresses from offset 0.
constexpr decode_field_t CLNP_FIELDS[] = {
    OSI_HEADER(0x81),
    {3, fmt_u8_decimal, 0, "Lifetime (1/2 secs)", DETAIL_VERBOSE},
    {4, fmt_u8_hex_nonzero, Keeps(0x80), "Segmentation permitted", DETAIL_VERBOSE},
    {4, fmt_u8_hex_nonzero, Keeps(0x40), "More segments", DETAIL_VERBOSE},
    {4, fmt_u8_hex_nonzero, Keeps(0x20), "Error report requested", DETAIL_VERBOSE},
    {5, fmt_u16be_length, 0, "Segment length", DETAIL_BRIEF},
    {7, fmt_u16be_hex, 0, "Checksum", DETAIL_VERBOSE},
    {0, fmt_clnp_addresses, 0, nullptr, DETAIL_BRIEF},
};

// Byte 9 counts the source addresses that fmt_es_addresses walks.
constexpr decode_field_t ES_HELLO_FIELDS[] = {
    OSI_HEADER(0x82),
    {5, fmt_u16be_decimal, 0, "Holding time", DETAIL_VERBOSE},
    {7, fmt_u16be_hex, 0, "Checksum", DETAIL_VERBOSE},
    {9, fmt_es_addresses, 0, "Source Address", DETAIL_BRIEF},
};
// A router hello has one counted address at 9, after which its options run to the header length.
constexpr decode_field_t ROUTER_HELLO_FIELDS[] = {
    OSI_HEADER(0x82),
    {5, fmt_u16be_decimal, 0, "Holding time", DETAIL_VERBOSE},
    {7, fmt_u16be_hex, 0, "Checksum", DETAIL_VERBOSE},
    {9, fmt_is_hello_address, 0, "Source Address", DETAIL_BRIEF},
};
// The redirect's addresses and options after the fixed nine bytes are walked by
// fmt_redirect_addresses.
constexpr decode_field_t REDIRECT_FIELDS[] = {
    OSI_HEADER(0x82),
    {5, fmt_u16be_decimal, 0, "Hold time (seconds)", DETAIL_VERBOSE},
    {7, fmt_u16be_hex, 0, "Checksum", DETAIL_VERBOSE},
    {0, fmt_redirect_addresses, 0, nullptr, DETAIL_VERBOSE},
};
// The LAN hello's options start at 27 and run to the end of the data, since the row takes the
// rest.
constexpr decode_field_t LAN_HELLO_FIELDS[] = {
    OSI_HEADER(0x83),
    {5, fmt_version3, 'V', nullptr, DETAIL_VERBOSE},
    {8, fmt_list_u8, std::size(CIRCUIT_TYPE_NAMES), circuit_types, DETAIL_VERBOSE},
    {9, fmt_mac, 0, "Source", DETAIL_BRIEF},
    {15, fmt_u16be_hex, 0, "Holding time", DETAIL_VERBOSE},
    {17, fmt_u16be_length, 0, "Segment length", DETAIL_BRIEF},
    {19, fmt_u8_decimal, 0, "Priority", DETAIL_VERBOSE},
    {20, fmt_mac, 0, "Designated router", DETAIL_VERBOSE},
    {26, fmt_u8_hex, 0, "LAN id", DETAIL_VERBOSE},
    {27, fmt_osi_options, 0, nullptr, DETAIL_VERBOSE},
};
constexpr decode_field_t POINT_TO_POINT_HELLO_FIELDS[] = {
    OSI_HEADER(0x83),
    {5, fmt_version3, 'V', nullptr, DETAIL_VERBOSE},
    {8, fmt_list_u8, std::size(CIRCUIT_TYPE_NAMES), circuit_types, DETAIL_VERBOSE},
    {9, fmt_mac, 0, "Source", DETAIL_BRIEF},
    {15, fmt_u16be_hex, 0, "Holding time", DETAIL_VERBOSE},
    {17, fmt_u16be_length, 0, "Segment length", DETAIL_BRIEF},
    {19, fmt_u8_decimal, 0, "Circuit ID", DETAIL_VERBOSE},
    {20, fmt_osi_options, 0, nullptr, DETAIL_VERBOSE},
};
// The eight-byte LSP ID sits at 12 and the router type in bits 0 and 1 of byte 26; options start
// at 27.
constexpr decode_field_t LSP_FIELDS[] = {
    OSI_HEADER(0x83),
    {5, fmt_version3, 'V', nullptr, DETAIL_VERBOSE},
    {8, fmt_u16be_length, 0, "Segment length", DETAIL_BRIEF},
    {10, fmt_u16be_decimal, 0, "Remaining lifetime", DETAIL_VERBOSE},
    {12, fmt_lsp_id, 0, "Source", DETAIL_BRIEF},
    {20, fmt_hex4, 0, "Sequence number", DETAIL_VERBOSE},
    {26, fmt_list_bits0_1, std::size(ROUTER_TYPE_NAMES), router_types, DETAIL_VERBOSE},
    {27, fmt_osi_options, 0, nullptr, DETAIL_VERBOSE},
};
constexpr decode_field_t XID_FIELDS[] = {
    OSI_HEADER(0x08),
    {5, fmt_version3, 'V', nullptr, DETAIL_VERBOSE},
    {8, fmt_u16be_hex, 0, "Protocol ID", DETAIL_VERBOSE},
    {10, fmt_u16be_hex, 0, "Block Size", DETAIL_VERBOSE},
};
// The start and end LSP IDs are each split into a six-byte source, a LAN id byte and a number
// byte.
constexpr decode_field_t CSNP_FIELDS[] = {
    OSI_HEADER(0x83),
    {5, fmt_version3, 'V', nullptr, DETAIL_VERBOSE},
    {8, fmt_u16be_length, 0, "Segment length", DETAIL_BRIEF},
    {10, fmt_mac, 0, "Source", DETAIL_BRIEF},
    {16, fmt_u8_decimal, 0, "LAN id", DETAIL_VERBOSE},
    {17, fmt_mac, 0, "Start LSP source", DETAIL_VERBOSE},
    {23, fmt_u8_decimal, 0, "Start LSP LAN id", DETAIL_VERBOSE},
    {24, fmt_u8_decimal, 0, "Start LSP number", DETAIL_VERBOSE},
    {25, fmt_mac, 0, "End LSP source", DETAIL_VERBOSE},
    {31, fmt_u8_decimal, 0, "End LSP LAN id", DETAIL_VERBOSE},
    {32, fmt_u8_decimal, 0, "End LSP number", DETAIL_VERBOSE},
    {33, fmt_osi_options, 0, nullptr, DETAIL_VERBOSE},
};
constexpr decode_field_t PSNP_FIELDS[] = {
    OSI_HEADER(0x83),
    {5, fmt_version3, 'V', nullptr, DETAIL_VERBOSE},
    {8, fmt_u16be_length, 0, "Segment length", DETAIL_BRIEF},
    {10, fmt_mac, 0, "Source", DETAIL_BRIEF},
    {16, fmt_u8_decimal, 0, "LAN id", DETAIL_VERBOSE},
    {17, fmt_osi_options, 0, nullptr, DETAIL_VERBOSE},
};

// Declared ahead so the Data row below can point to it before its definition.
extern const decode_table_t osi_selector_table;

// Chosen by the low five bits of byte 4. The error report steps by the header length at byte 1 and
// decodes the PDU it carries with this same table; Data goes, at the same offset, to the selector
// table. Worked: byte 4 of 0x9C is type 28 with segmentation permitted.
constexpr decode_entry_t PACKET_TYPE_ENTRIES[] = {
    {1, "Error report", CLNP_FIELDS, {sel_u8, 1}, &osi_packet_type_table, LEVEL_OSI},
    {28, "Data", CLNP_FIELDS, {sel_const, 0}, &osi_selector_table, LEVEL_OSI},
    {2, "ES hello", ES_HELLO_FIELDS, {sel_u8, 1}, nullptr, LEVEL_OSI},
    {4, "Router hello", ROUTER_HELLO_FIELDS, {sel_u8, 1}, nullptr, LEVEL_OSI},
    {6, "redirect", REDIRECT_FIELDS, {sel_u8, 1}, nullptr, LEVEL_OSI},
    {15, "L1 LAN hello", LAN_HELLO_FIELDS, {len_rest, 0}, nullptr, LEVEL_OSI},
    {16, "L2 LAN hello", LAN_HELLO_FIELDS, {len_rest, 0}, nullptr, LEVEL_OSI},
    {17, "Ptp router hello", POINT_TO_POINT_HELLO_FIELDS, {len_rest, 0}, nullptr, LEVEL_OSI},
    {18, "L1 lsp", LSP_FIELDS, {len_rest, 0}, nullptr, LEVEL_OSI},
    {20, "L2 lsp", LSP_FIELDS, {len_rest, 0}, nullptr, LEVEL_OSI},
    {23, "XID", XID_FIELDS, {sel_const, 12}, nullptr, LEVEL_OSI},
    {24, "L1 csnp", CSNP_FIELDS, {len_rest, 0}, nullptr, LEVEL_OSI},
    {25, "L2 csnp", CSNP_FIELDS, {len_rest, 0}, nullptr, LEVEL_OSI},
    {26, "L1 psnp", PSNP_FIELDS, {len_rest, 0}, nullptr, LEVEL_OSI},
    {27, "L2 psnp", PSNP_FIELDS, {len_rest, 0}, nullptr, LEVEL_OSI},
};

constexpr decode_entry_t SELECTOR_ENTRIES[] = {
    {32, "Trask", {}, {sel_u8, 1}, &trask_type_table, LEVEL_TRASK, ""},
    {33, "OSI Transport", {}, {sel_u8, 1}, &tpdu_code_table, LEVEL_OSITP, ""},
};
// Param 9 is the destination NSAP's length byte in a CLNP header; sel_nsap_selector takes the
// NSAP's last byte, and the chosen rows step by the header length at byte 1 to the transport
// header.
constexpr decode_table_t osi_selector_table = {9, sel_nsap_selector, SELECTOR_ENTRIES, "Selector"};

// ---- OSI transport --------------------------------------------------------------------------------

constexpr decode_field_t COUNTED_HEADER_FIELDS[] = {
    {0, fmt_counted_hex, 0, "Header", DETAIL_VERBOSE},
};
// Offsets count from the TPDU's length indicator at 0 and its code at 1; the destination reference
// follows at 2.
constexpr decode_field_t ERROR_FIELDS[] = {
    {2, fmt_u16be_decimal, 0, "Destination reference", DETAIL_VERBOSE},
    {4, fmt_list_u8, std::size(CAUSE_NAMES), error_causes, DETAIL_VERBOSE},
    {5, fmt_option, 0, nullptr, DETAIL_VERBOSE},
};
constexpr decode_field_t DISCONNECT_REQUEST_FIELDS[] = {
    {2, fmt_u16be_decimal, 0, "Destination reference", DETAIL_VERBOSE},
    {4, fmt_u16be_decimal, 0, "Source reference", DETAIL_VERBOSE},
    {6, fmt_disconnect_reason, std::size(DISCONNECT_REASON_NAMES), tp_disconnect_reasons, DETAIL_VERBOSE},
    {7, fmt_tp_parameters, 0, nullptr, DETAIL_VERBOSE},
};
constexpr decode_field_t DISCONNECT_CONFIRM_FIELDS[] = {
    {2, fmt_u16be_decimal, 0, "Destination reference", DETAIL_VERBOSE},
    {4, fmt_u16be_decimal, 0, "Source reference", DETAIL_VERBOSE},
    {6, fmt_tp_parameters, 0, nullptr, DETAIL_VERBOSE},
};
// Credit is the low four bits of byte 1, below the four-bit code tpdu_code_table reads; class and
// class options share byte 6, and parameters start at 7.
constexpr decode_field_t CONNECTION_FIELDS[] = {
    {1, fmt_u8_decimal, Keeps(0x0F), "Credit", DETAIL_VERBOSE},
    {2, fmt_u16be_decimal, 0, "Destination reference", DETAIL_VERBOSE},
    {4, fmt_u16be_decimal, 0, "Source reference", DETAIL_VERBOSE},
    {6, fmt_list_bits4_7, std::size(CLASS_NAMES), transport_classes, DETAIL_VERBOSE},
    {6, fmt_flags8, 0, class_options, DETAIL_VERBOSE},
    {7, fmt_tp_parameters, 0, nullptr, DETAIL_VERBOSE},
};

// Every TPDU row shares the transport level and the len_after_counted rule; the brief column holds
// the two-letter TPDU name.
#define TPDU(code, description, brief, fields, next)                                                         \
    {                                                                                                        \
        code, description, fields, {len_after_counted, 0}, next, LEVEL_OSITP, brief                          \
    }
// Chosen by the high four bits of byte 1: 0xE0 is 14, Connection Request, whose data goes on to
// the Trask session table; 0xF0 is 15, Data.
constexpr decode_entry_t TPDU_ENTRIES[] = {
    TPDU(1, "Expedited Data", "ED", COUNTED_HEADER_FIELDS, nullptr),
    TPDU(2, "Expedited Data Acknowledgement", "EA", COUNTED_HEADER_FIELDS, nullptr),
    TPDU(5, "Reject", "RJ", COUNTED_HEADER_FIELDS, nullptr),
    TPDU(6, "Data Acknowledgement", "AK", COUNTED_HEADER_FIELDS, nullptr),
    TPDU(7, "TPDU Error", "ER", ERROR_FIELDS, nullptr),
    TPDU(8, "Disconnect Request", "DR", DISCONNECT_REQUEST_FIELDS, nullptr),
    TPDU(12, "Disconnect Confirm", "DC", DISCONNECT_CONFIRM_FIELDS, nullptr),
    TPDU(13, "Connection Confirm", "CC", CONNECTION_FIELDS, nullptr),
    TPDU(14, "Connection Request", "CR", CONNECTION_FIELDS, &trask_session_table),
    TPDU(15, "Data", "DT", COUNTED_HEADER_FIELDS, nullptr),
};

// ---- The router's OSI records -------------------------------------------------------------------------

constexpr decode_entry_t ROUTING_CONTEXT_ENTRIES[] = {
    {0, "OSI", {}, {sel_const, 0}, &osi_packet_type_table, LEVEL_OSI},
    {1, "PIV", {}, {sel_const, 0}, &phase4_pad_table, LEVEL_CORVANE},
    {2, "IP", {}, {sel_const, 0}, &ip_packet_table, 0},
    {3, "IPerror", {}, {sel_const, 0}, &ip_error_table, LEVEL_OSI},
    {4, "ARP", {}, {sel_const, 0}, &arp_operation_table, 0},
    {5, "IP", {}, {sel_const, 0}, &ip_packet_table, 0},
    {6, "NULLinternet", {}, {sel_const, 0}, nullptr, LEVEL_OSI},
    {7, "NULLinternet", {}, {sel_const, 0}, nullptr, LEVEL_OSI},
    {8, "IPX", {}, {sel_const, 0}, &ipx_packet_types_table, 0},
};

// The event table's sel_const with param 0 lands on this single row whatever the data.
constexpr decode_entry_t EVENT_ENTRIES[] = {
    {0, "all", {}, {sel_const, 0}, nullptr, 0},
};

// fmt_adjacency_state_change reads the old state at 4 and the new one four bytes later.
constexpr decode_field_t STATE_CHANGE_FIELDS[] = {
    {4, fmt_adjacency_state_change, 0, nullptr, DETAIL_BRIEF},
};
#define STATE_EVENT(code, name)                                                                              \
    {                                                                                                        \
        code, name, STATE_CHANGE_FIELDS, {len_rest, 0}, nullptr, LEVEL_OSI                                   \
    }
// Shared by the static and sync tables, both selected by the byte at offset 0.
constexpr decode_entry_t STATE_EVENT_ENTRIES[] = {
    STATE_EVENT(1, "start"),
    STATE_EVENT(2, "stop"),
    STATE_EVENT(3, "fail"),
    STATE_EVENT(4, "addr_chg"),
    STATE_EVENT(5, "hello"),
    STATE_EVENT(6, "invalid_msg"),
    STATE_EVENT(7, "hello_timer"),
    STATE_EVENT(8, "holding_timer"),
    STATE_EVENT(9, "xid"),
    STATE_EVENT(10, "IV_init_22"),
    STATE_EVENT(11, "IV_init_NV"),
    STATE_EVENT(12, "IV_init_VR"),
    STATE_EVENT(13, "IV_verify_event"),
    STATE_EVENT(14, "reset"),
};

// Selected by bits 3 to 6 of byte 45: 0x40 gives (0x40 & 0x78) >> 3 = 8, IPSUBNET; the state is
// then named from byte 49.
constexpr decode_field_t ADJACENCY_FORMAT_FIELDS[] = {
    {49, fmt_list_u8, std::size(ADJACENCY_FORMAT_STATE_NAMES), adjacency_format_states, DETAIL_BRIEF},
};
#define ADJACENCY_FORMAT(code, name)                                                                         \
    {                                                                                                        \
        code, name, ADJACENCY_FORMAT_FIELDS, {len_rest, 0}, nullptr, LEVEL_OSI                               \
    }
constexpr decode_entry_t ADJACENCY_FORMAT_ENTRIES[] = {
    ADJACENCY_FORMAT(0, "L1PPRTR"),  ADJACENCY_FORMAT(1, "L1PPES"),   ADJACENCY_FORMAT(2, "L1MAN"),
    ADJACENCY_FORMAT(3, "L1BRDES"),  ADJACENCY_FORMAT(4, "L1BRDRTR"), ADJACENCY_FORMAT(5, "L2BRDRTR"),
    ADJACENCY_FORMAT(6, "L2PPRTR"),  ADJACENCY_FORMAT(7, "L2MAN"),    ADJACENCY_FORMAT(8, "IPSUBNET"),
    ADJACENCY_FORMAT(9, "IPROUTER"), ADJACENCY_FORMAT(10, "DA"),
};

// ---- Option walks -----------------------------------------------------------------------------------

// The truncated report on a line of its own unless count bytes from offset are there.
bool Present(decode_ctx_t* context, int offset, int count)
{
    // The line is flushed first so the report stands alone; a remaining count below zero is shown
    // as 0.
    if (context->has(offset, count))
    {
        return true;
    }
    context->flush_line();
    int remaining = context->remaining(offset);
    context->appendf("*** Incomplete packet, %d bytes required only %d remaining, decoding aborted ***",
                     count, remaining > 0 ? remaining : 0);
    context->emit_line();
    return false;
}

// A label-only field that starts an entry line.
void Label(decode_ctx_t* context, const char* label)
{
    field_begin(context, label);
}

// The three optional metrics (delay, expense, error) from offset: each only when its bit 7 is clear.
void OptionalMetrics(decode_ctx_t* context, int offset)
{
    // No presence check here: every caller passes offsets inside an entry it has already bounded
    // by the option's end. Worked: bytes 80 0A 80 show only the expense metric, 10.
    static const char* const LABELS[] = {" delay metric cost", " expense metric cost", " error metric cost"};
    for (int index = 0; index < 3; ++index)
    {
        if ((context->u8(offset + index) & 0x80) == 0)
        {
            fmt_u8_decimal(context, 0, LABELS[index], offset + index);
        }
    }
}

void PrintIsNeighbours(decode_ctx_t* context, const char* label, int option, int end)
{
    // Layout: a virtual flag byte after type and length, then 11-byte entries of default cost,
    // three optional metrics and a seven-byte neighbour ID. Worked: length 23 gives end = option +
    // 25 and entries at option + 3 and option + 14; bytes short of a whole entry are ignored.
    fmt_u8_hex_nonzero(context, 0, "Virtual flag", option + 2);
    context->flush_line();
    for (int entry = option + 3; entry + 11 <= end; entry += 11)
    {
        Label(context, label);
        fmt_u8_decimal(context, 0, "cost", entry);
        OptionalMetrics(context, entry + 1);
        fmt_neighbour_id(context, 0, " addr", entry + 4);
        context->flush_line();
    }
}

void PrintEsNeighbours(decode_ctx_t* context, const char* label, int option, int end)
{
    // Four metric bytes shared by the group come first, then six-byte MAC addresses to the end; a
    // group too short for its metrics prints nothing.
    if (option + 6 > end)
    {
        return;
    }
    Label(context, label);
    fmt_u8_decimal(context, 0, "cost", option + 2);
    OptionalMetrics(context, option + 3);
    context->flush_line();
    for (int entry = option + 6; entry + 6 <= end; entry += 6)
    {
        fmt_mac(context, 0, "    ES neighbour", entry);
        context->flush_line();
    }
}

void PrintPrefixNeighbours(decode_ctx_t* context, const char* label, int option, int end)
{
    // Four metric bytes at option + 2 precede the prefixes, though only the default cost is shown.
    // Each prefix is a length in semi-octets (hex digits) and that many digits rounded up to
    // bytes. Worked: length 5 takes three bytes, 39 84 0F, and prints 39840.
    Label(context, label);
    fmt_u8_decimal(context, 0, " cost", option + 2);
    context->flush_line();
    for (int prefix = option + 6; prefix < end;)
    {
        int semiOctets = context->u8(prefix);
        int size = (semiOctets + 1) / 2;
        // A prefix running past the option's end stops the walk.
        if (prefix + 1 + size > end)
        {
            break;
        }
        Label(context, label);
        for (int index = 0; index < semiOctets / 2; ++index)
        {
            context->appendf("%02X", context->u8(prefix + 1 + index));
        }
        if (semiOctets % 2 != 0)
        {
            context->appendf("%X", context->u8(prefix + 1 + semiOctets / 2) >> 4);
        }
        context->flush_line();
        prefix += 1 + size;
    }
}

void PrintLspEntries(decode_ctx_t* context, int option, int end)
{
    // 16-byte entries: remaining life, eight-byte LSP ID, 32-bit sequence number and checksum;
    // length 32 gives two entries.
    for (int entry = option + 2; entry + 16 <= end; entry += 16)
    {
        Label(context, "LSP");
        fmt_u16be_decimal(context, 0, "life", entry);
        fmt_lsp_id(context, 0, " ID", entry + 2);
        fmt_u32be_udec(context, 0, " seq", entry + 10);
        fmt_u16be_hex(context, 0, " checksum", entry + 14);
        context->flush_line();
    }
}

void PrintIpReachability(decode_ctx_t* context, const char* label, int option, int end, bool external)
{
    // 12-byte entries: cost in the low six bits of the first byte, three optional metrics, then
    // address and mask. For external entries bit 6 marks Ext or Int and only bit 7 must be zero;
    // internal entries show both top bits when set.
    for (int entry = option + 2; entry + 12 <= end; entry += 12)
    {
        Label(context, label);
        fmt_u8_decimal(context, Keeps(0x3F), "cost", entry);
        if (external)
        {
            fmt_u8_hex_nonzero(context, Keeps(0x80), " **MBZ**", entry);
            context->append((context->u8(entry) & 0x40) != 0 ? "(Ext)" : "(Int)");
        }
        else
        {
            fmt_u8_hex_nonzero(context, Keeps(0xC0), " **MBZ**", entry);
        }
        OptionalMetrics(context, entry + 1);
        fmt_ipv4_name_hex(context, 0, " address", entry + 4);
        fmt_ipv4_name_hex(context, 0, " mask", entry + 8);
        context->flush_line();
    }
}

void PrintIpAddresses(decode_ctx_t* context, const char* label, int option, int end)
{
    // Four bytes each, from the first data byte to the option's end.
    for (int address = option + 2; address + 4 <= end; address += 4)
    {
        fmt_ipv4_name_hex(context, 0, label, address);
        context->flush_line();
    }
}

// An option of a fixed length, or the label with "%d (should be n)".
bool LengthIs(decode_ctx_t* context, int length, int wanted, const char* label)
{
    // On a wrong length the option's data is not shown at all, only the label, the length and the
    // one expected.
    if (length == wanted)
    {
        return true;
    }
    field_begin(context, label);
    context->appendf("%d (should be %d)", length, wanted);
    return false;
}

void PrintOption(decode_ctx_t* context, int option, int type, int length)
{
    // end is one past the option's last data byte: two bytes of type and length plus length.
    int end = option + 2 + length;
    switch (type)
    {
    case 1:
        // Counted forms start at the length byte, so the formatter takes the option's own length
        // as its count.
        fmt_counted_hex_list(context, 0, "Area address", option + 1);
        break;
    case 2:
        PrintIsNeighbours(context, "IS neighbour", option, end);
        break;
    case 3:
        PrintEsNeighbours(context, "ES neighbour group", option, end);
        break;
    case 5:
        PrintPrefixNeighbours(context, "Prefix neighbour", option, end);
        break;
    case 6:
        fmt_mac_list(context, 0, "Router neighbour", option + 1);
        break;
    // Types 8 and 204 show nothing and are only stepped over by the caller.
    case 8:
    case 204:
        break;
    case 9:
        PrintLspEntries(context, option, end);
        break;
    case 42:
        // Three data bytes: a two-byte phase-IV address and one byte holding both routing
        // algorithms.
        if (LengthIs(context, length, 3, "length"))
        {
            fmt_phase4_addr(context, 0, "PhaseIV address", option + 2);
            context->flush_line();
            fmt_list_bits0_1(context, l1_algorithms.count, l1_algorithms, option + 4);
            context->flush_line();
            fmt_list_bits2_3(context, l2_algorithms.count, l2_algorithms, option + 4);
        }
        break;
    case 128:
        PrintIpReachability(context, "IP Int Reachability", option, end, false);
        break;
    case 129:
        fmt_counted_hex(context, 0, "Protocols supported", option + 1);
        break;
    case 130:
        PrintIpReachability(context, "IP Ext Reachability", option, end, true);
        break;
    case 132:
        PrintIpAddresses(context, "IP Address", option, end);
        break;
    case 134:
        fmt_ipv4_name_hex(context, 0, "Router IP Address", option + 2);
        break;
    case 193:
        // Two data bytes: the discard reason and the offset of the octet in error.
        if (LengthIs(context, length, 2, "length"))
        {
            fmt_reason(context, 0, clnp_discard_reasons, option + 2);
            context->flush_line();
            fmt_u8_decimal(context, 0, "Offset of error octet", option + 3);
        }
        break;
    case 195:
        fmt_qos_option(context, 0, nullptr, option + 2);
        break;
    case 198:
        if (LengthIs(context, length, 2, "es config timer length"))
        {
            fmt_u16be_decimal(context, 0, "ES config timer (seconds)", option + 2);
        }
        break;
    case 240:
        if (LengthIs(context, length, 1, "point-to-point adjacency state length"))
        {
            fmt_list_u8(context, point_to_point_states.count, point_to_point_states, option + 2);
        }
        break;
    default:
    {
        // Large enough for any type: the longest, "Undecoded option 255", is 20 characters.
        char label[40];
        std::snprintf(label, sizeof label, "Undecoded option %d", type);
        fmt_counted_hex(context, 0, label, option + 1);
        break;
    }
    }
}

// A network address for brief output: the system identifier before the final
// byte, as a phase-IV address when it has the phase-IV prefix.
void BriefSystemId(decode_ctx_t* context, int offset)
{
    // offset points at the NSAP's length byte, and the six bytes before its last one are the
    // system ID. Worked: length 20 puts the NSAP at offset + 1 to offset + 20, the selector at
    // offset + 20 and the ID at offset + 14 to offset + 19.
    int length = context->u8(offset);
    if (length < 7)
    {
        fmt_counted_hex_inline(context, 0, "ID", offset); // too short to hold one
        return;
    }
    int id = offset + length - 6;
    const std::uint8_t* bytes = context->bytes(id, 6);
    if (bytes == nullptr)
    {
        return;
    }
    // The AA-00-04-00 prefix carries a phase-IV address in the ID's last two bytes and is shown as
    // one; any other ID is shown as a MAC address.
    if (bytes[0] == 0xAA && bytes[1] == 0x00 && bytes[2] == 0x04 && bytes[3] == 0x00)
    {
        fmt_phase4_addr(context, 0, "ID", id + 4);
    }
    else
    {
        fmt_mac(context, 0, "ID", id);
    }
}

// Options over offset..limit with end lowered to limit for the duration.
void OptionsWithin(decode_ctx_t* context, int offset, int limit)
{
    // limit counts from base while end is absolute, so their sum is compared; end is only ever
    // lowered, and restored afterwards so later fields see the whole data. This stops the option
    // walk, which runs while bytes remain, from reading the payload as options.
    int savedEnd = context->end;
    long long headerEnd = static_cast<long long>(context->base) + limit;
    if (headerEnd < context->end)
    {
        context->end = static_cast<int>(headerEnd);
    }
    fmt_osi_options(context, 0, nullptr, offset);
    context->end = savedEnd;
}

// A transport parameter's lines by its code.
void PrintTransportParameter(decode_ctx_t* context, int parameter, int code, int length)
{
    // parameter is the code byte and data starts at parameter + 2; the counted formatters take the
    // length byte, fmt_option the whole parameter.
    switch (code)
    {
    case 1:
        fmt_counted_text(context, 0, "Implementation", parameter + 1);
        break;
    case 0x85:
        fmt_u16be_decimal(context, 0, "Acknowledgement time", parameter + 2);
        break;
    case 0x86:
        fmt_u8_decimal(context, 0, "Target ^10", parameter + 2);
        fmt_u8_decimal(context, 0, " Acceptable ^10", parameter + 3);
        fmt_u8_decimal(context, 0, " TSDU size ^2", parameter + 4);
        break;
    case 0x87:
        fmt_u16be_decimal(context, 0, "Priority", parameter + 2);
        break;
    case 0x88:
        // Eight data bytes: two pairs of two-byte target and acceptable delays.
        for (int half = 0; half < 2; ++half)
        {
            Label(context, "Calling->called transit delay");
            fmt_u16be_decimal(context, 0, "Target", parameter + 2 + 4 * half);
            fmt_u16be_decimal(context, 0, " Acceptable", parameter + 4 + 4 * half);
            context->flush_line();
        }
        break;
    case 0x89:
    {
        static const char* const LABELS[] = {"Called->calling throughput", "Calling->called throughput",
                                             "Called->calling average", "Calling->called Average"};
        int lines = length == 24 ? 4 : 2;
        for (int line = 0; line < lines; ++line)
        {
            Label(context, LABELS[line]);
            // 3-byte values: four bytes read one before, keeping the low 24 bits.
            fmt_u32be_udec(context, Keeps(0x00FFFFFF), "Target", parameter + 1 + 6 * line);
            fmt_u32be_udec(context, Keeps(0x00FFFFFF), " Acceptable", parameter + 4 + 6 * line);
            context->flush_line();
        }
        break;
    }
    case 0x8B:
        fmt_u16be_decimal(context, 0, "Reassignment time", parameter + 2);
        break;
    case 0xC0:
        fmt_list_u8(context, tpdu_sizes.count, tpdu_sizes, parameter + 2);
        break;
    case 0xC1:
        fmt_option(context, 0, "Calling TSAP", parameter);
        break;
    case 0xC2:
        fmt_option(context, 0, "Called TSAP", parameter);
        break;
    case 0xC3:
        fmt_u16be_hex(context, 0, "Checksum", parameter + 2);
        break;
    case 0xC4:
        fmt_option(context, 0, "Version", parameter);
        break;
    case 0xC5:
        fmt_option(context, 0, "Protection parameters", parameter);
        break;
    case 0xC6:
        fmt_flags8(context, 0, additional_options, parameter + 2);
        break;
    case 0xC7:
        fmt_option(context, 0, "Alternative classes", parameter);
        break;
    case 0xE0:
        fmt_option(context, 0, "Disconnect information", parameter);
        break;
    case 0xF0:
        // The length byte at parameter + 1 counts the value's bytes, and the value is shown times
        // 128.
        fmt_scaled_number(context, 128, "Preferred maximum TPDU size", parameter + 1);
        break;
    case 0xF2:
        fmt_u32be_udec(context, 0, "Inactivity timer(ms)", parameter + 2);
        break;
    default:
        fmt_option(context, 0, nullptr, parameter);
        break;
    }
}

} // namespace

// sel_low5 with param 4 reads the type from the low five bits of byte 4.
constexpr decode_table_t osi_packet_type_table = {4, sel_low5, PACKET_TYPE_ENTRIES, "OSI packet type"};
constexpr decode_table_t tpdu_code_table = {1, sel_high4, TPDU_ENTRIES, "TPDU Code"};
// Chosen by sel_word0 with param 0; IP appears under both 2 and 5 and NULLinternet under both 6
// and 7.
constexpr decode_table_t osi_routing_context_table = {0, sel_word0, ROUTING_CONTEXT_ENTRIES,
                                                      "routing context"};
constexpr decode_table_t osi_event_table = {0, sel_const, EVENT_ENTRIES, "Event"};
// The static and sync tables share one row list and differ only in their names.
constexpr decode_table_t osi_static_table = {0, sel_u8, STATE_EVENT_ENTRIES, "Static"};
constexpr decode_table_t osi_sync_table = {0, sel_u8, STATE_EVENT_ENTRIES, "Sync"};
constexpr decode_table_t osi_adjacency_format_table = {45, sel_bits3_6, ADJACENCY_FORMAT_ENTRIES, "Format"};

std::uint32_t sel_nsap_selector(decode_ctx_t* context, std::uint32_t param)
{
    // param is the offset of the NSAP's length byte and the selector is the NSAP's last byte:
    // length 20 at 9 reads offset 29.
    int offset = static_cast<int>(param);
    int length = context->u8(offset);
    return context->u8(offset + length);
}

std::uint32_t sel_bits3_6(decode_ctx_t* context, std::uint32_t param)
{
    // Worked: 0x4D & 0x78 = 0x48, shifted right by 3 gives 9.
    return (context->u8(static_cast<int>(param)) & 0x78u) >> 3;
}

DECODE_FORMATTER(fmt_lsp_id)
{
    (void)param;
    // Eight bytes: six joined by dashes, then two more each after a dot.
    const std::uint8_t* id = context->bytes(offset, 8);
    if (id == nullptr)
    {
        return 0;
    }
    field_begin(context, arg.label());
    context->appendf("%02X-%02X-%02X-%02X-%02X-%02X.%02X.%02X", id[0], id[1], id[2], id[3], id[4], id[5],
                     id[6], id[7]);
    return 0;
}

DECODE_FORMATTER(fmt_neighbour_id)
{
    (void)param;
    const std::uint8_t* id = context->bytes(offset, 7);
    if (id == nullptr)
    {
        return 0;
    }
    field_begin(context, arg.label());
    context->appendf("%02X-%02X-%02X-%02X-%02X-%02X.%02X", id[0], id[1], id[2], id[3], id[4], id[5], id[6]);
    print_mac_note(context, id);
    return 0;
}

DECODE_FORMATTER(fmt_nsap)
{
    (void)param;
    // Verbose output shows the whole counted NSAP in hex; brief output shows only the system ID.
    if (context->verbose())
    {
        return fmt_counted_hex_inline(context, 0, arg, offset);
    }
    BriefSystemId(context, offset);
    return 0;
}

DECODE_FORMATTER(fmt_scaled_number)
{
    // A count byte, then that many big-endian bytes, shown multiplied by param. Worked: count 2
    // with 00 04 and param 128 shows 512.
    int count = context->u8(offset);
    const std::uint8_t* bytes = context->bytes(offset + 1, count);
    if (bytes == nullptr)
    {
        return 0;
    }
    std::uint32_t value = 0;
    for (int index = 0; index < count; ++index)
    {
        value = value << 8 | bytes[index];
    }
    field_begin(context, arg.label());
    context->appendf("%d", static_cast<int>(value * param));
    return 0;
}

DECODE_FORMATTER(fmt_disconnect_reason)
{
    (void)param;
    std::uint8_t reason = context->u8(offset);
    // u8 sets short_read rather than stopping, so the check after the read keeps a missing byte
    // from being named.
    if (context->short_read)
    {
        return 0;
    }
    print_value_name(context, arg_name_table(context, arg), reason, "Disconnect reason");
    return 0;
}

DECODE_FORMATTER(fmt_adjacency_state_change)
{
    (void)param;
    (void)arg;
    // The two states sit four bytes apart; when they match one name is shown, otherwise an Old
    // line is emitted before the New one.
    std::uint8_t before = context->u8(offset);
    std::uint8_t after = context->u8(offset + 4);
    if (context->short_read)
    {
        return 0;
    }
    if (before != after)
    {
        context->append("Old ");
        print_list_name(context, osi_adjacency_states.count, &osi_adjacency_states, before + 1u);
        context->emit_line();
        context->append("New ");
    }
    print_list_name(context, osi_adjacency_states.count, &osi_adjacency_states, after + 1u);
    return 0;
}

DECODE_FORMATTER(fmt_clnp_addresses)
{
    (void)param;
    (void)arg;
    // The fixed part ends at byte 8 and the destination length sits at 9, so ten bytes must be
    // there.
    if (!Present(context, offset, 10))
    {
        return 0;
    }
    int destination = context->u8(offset + 9);
    // The destination's length byte, the destination, and the source's length byte that follows
    // it.
    if (!Present(context, offset + 9, destination + 2))
    {
        return 0;
    }
    fmt_nsap(context, 0, "Destination NSAP", offset + 9);
    context->flush_line();
    int source = context->u8(offset + 10 + destination);
    if (!Present(context, offset + 10 + destination, source + 1))
    {
        return 0;
    }
    fmt_nsap(context, 0, "Source NSAP", offset + 10 + destination);
    context->flush_line();
    if (context->brief())
    {
        return 0;
    }
    // Worked: a 20-byte destination and source put the segmentation part at offset + 11 + 40 =
    // offset + 51.
    int position = offset + 11 + destination + source;
    // The six-byte segmentation part is there only when the segmentation-permitted bit is set.
    if ((context->u8(offset + 4) & 0x80) != 0)
    {
        if (!Present(context, position, 6))
        {
            return 0;
        }
        fmt_u16be_hex(context, 0, "Segment", position);
        fmt_u16be_hex(context, 0, " offset", position + 2);
        fmt_u16be_decimal(context, 0, " total length", position + 4);
        context->flush_line();
        position += 6;
    }
    int headerLength = context->u8(offset + 1);
    // Options fill what is left of the header; a header that ends at the addresses or segmentation
    // part has none.
    if (position - offset < headerLength)
    {
        OptionsWithin(context, position, offset + headerLength);
    }
    return 0;
}

DECODE_FORMATTER(fmt_es_addresses)
{
    (void)param;
    // The field's first byte counts the addresses; brief output stops after the first one.
    int count = context->u8(offset);
    int address = offset + 1;
    for (int index = 0; index < count; ++index)
    {
        if (!Present(context, address, 1))
        {
            return 0; // counted addresses past the data
        }
        int length = context->u8(address);
        if (!Present(context, address, 1 + length))
        {
            return 0;
        }
        fmt_counted_hex_inline(context, 0, arg, address);
        context->flush_line();
        if (context->brief())
        {
            break;
        }
        address += 1 + length;
    }
    return 0;
}

DECODE_FORMATTER(fmt_is_hello_address)
{
    (void)param;
    int length = context->u8(offset);
    if (!Present(context, offset, 1 + length))
    {
        return 0;
    }
    fmt_counted_hex_inline(context, 0, arg, offset);
    context->flush_line();
    // The header length is read from byte 1 of the PDU, which starts at 0 of the data; options lie
    // between the address and that length and are shown only in verbose output.
    int headerLength = context->u8(1);
    if (context->verbose() && headerLength > offset + 1 + length)
    {
        OptionsWithin(context, offset + 1 + length, headerLength);
    }
    return 0;
}

DECODE_FORMATTER(fmt_redirect_addresses)
{
    (void)param;
    (void)arg;
    // After the nine fixed bytes come the destination NSAP, the subnet address, an optional router
    // NSAP (length 0 for none), then options to the header length.
    int headerLength = context->u8(offset + 1);
    int destination = context->u8(offset + 9);
    if (!Present(context, offset + 9, destination + 2))
    {
        return 0;
    }
    fmt_nsap(context, 0, "Destination NSAP", offset + 9);
    context->flush_line();
    int subnet = offset + 10 + destination;
    int subnetLength = context->u8(subnet);
    // The subnet address, its length byte and the router length byte after it.
    if (!Present(context, subnet, subnetLength + 2))
    {
        return 0;
    }
    // A six-byte subnet address is shown as a MAC, any other length in hex.
    if (subnetLength == 6)
    {
        fmt_mac(context, 0, "Subnet address", subnet + 1);
    }
    else
    {
        fmt_counted_hex(context, 0, "Subnet address", subnet);
    }
    context->flush_line();
    int router = subnet + 1 + subnetLength;
    int routerLength = context->u8(router);
    if (routerLength != 0)
    {
        if (!Present(context, router, routerLength + 1))
        {
            return 0;
        }
        fmt_nsap(context, 0, "Router Address", router);
        context->flush_line();
    }
    int options = router + 1 + routerLength;
    if (options - offset < headerLength)
    {
        OptionsWithin(context, options, offset + headerLength);
    }
    return 0;
}

DECODE_FORMATTER(fmt_osi_options)
{
    (void)param;
    (void)arg;
    // Options are type, length and data triples walked until no data remains; OptionsWithin lowers
    // the end so the walk stops at the header. Worked: type 1 with length 4 at 27 moves the walk
    // to 33.
    context->flush_line();
    for (int option = offset; context->remaining(option) > 0;)
    {
        if (!Present(context, option, 2))
        {
            return 0;
        }
        int type = context->u8(option);
        int length = context->u8(option + 1);
        if (!Present(context, option, 2 + length))
        {
            return 0;
        }
        PrintOption(context, option, type, length);
        // A formatter inside an option may set short_read when it reads past the data; clearing it
        // lets the next option still decode, its bounds already checked by Present.
        context->short_read = false;
        context->flush_line();
        option += 2 + length;
    }
    return 0;
}

DECODE_FORMATTER(fmt_qos_option)
{
    (void)param;
    (void)arg;
    std::uint8_t value = context->u8(offset);
    if (context->short_read)
    {
        return 0;
    }
    field_begin(context, "QOS option indicates");
    // 0xC0 alone, format 3 with no flag bits set, reads as no congestion.
    if (value == 0xC0)
    {
        context->append("No congestion");
        return 0;
    }
    int format = value >> 6;
    if (format != 3)
    {
        context->append(QOS_FORMAT_NAMES[format]);
        return 0;
    }
    // Format 3 lists its flags from bit 4 down. Worked: 0xC8 sets bit 3 and shows congestion
    // experienced.
    for (int bit = 4; bit >= 0; --bit)
    {
        if ((value & (1 << bit)) != 0)
        {
            context->append(QOS_FLAG_NAMES[bit]);
            context->append_char(' ');
        }
    }
    return 0;
}

DECODE_FORMATTER(fmt_tp_parameters)
{
    (void)param;
    (void)arg;
    // Byte 0 is the TPDU's length indicator, and parameters are walked while they start below it,
    // their offsets counting from 0 like the indicator.
    int indicator = context->u8(0);
    context->flush_line();
    for (int parameter = offset; parameter < indicator;)
    {
        if (!Present(context, parameter, 2))
        {
            return 0;
        }
        int code = context->u8(parameter);
        int length = context->u8(parameter + 1);
        if (!Present(context, parameter, 2 + length))
        {
            return 0;
        }
        PrintTransportParameter(context, parameter, code, length);
        // As in the option walk, a parameter that read short does not stop the next one.
        context->short_read = false;
        context->flush_line();
        parameter += 2 + length;
    }
    return 0;
}

namespace
{

// Every decode table, name list, flag table and value table defined here goes into the catalogue
// below.
const decode_table_t* const TABLES[] = {
    &osi_packet_type_table, &osi_selector_table, &tpdu_code_table, &osi_routing_context_table,
    &osi_event_table,       &osi_static_table,   &osi_sync_table,  &osi_adjacency_format_table,
};
const name_list_t* const LISTS[] = {
    &osi_adjacency_states, &point_to_point_states,   &l1_algorithms, &l2_algorithms,
    &tpdu_sizes,           &circuit_types,           &router_types,  &error_causes,
    &transport_classes,    &adjacency_format_states,
};
const flag_table_t* const FLAG_TABLES[] = {&additional_options, &class_options};
const name_table_t* const VALUE_TABLES[] = {&clnp_discard_reasons, &tp_disconnect_reasons};

} // namespace

const decoder_catalogue_t osi_catalogue = {
    "OSI network and transport", TABLES,       std::size(TABLES),       LISTS, std::size(LISTS), FLAG_TABLES,
    std::size(FLAG_TABLES),      VALUE_TABLES, std::size(VALUE_TABLES),
};
