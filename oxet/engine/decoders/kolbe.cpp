// The serial-line (Kolbe) tables of the decode driver: the line-card
// functions, Kolbe frames, events and state changes; and the two small packet
// types COMMENT (free text) and UNKNOWN (no entries: the data is dumped).
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/ip.h"
#include "oxet/engine/decoders/kolbe.h"
#include "oxet/engine/decoders/osi.h"
#include "oxet/engine/decoders/phase4.h"
#include "oxet/engine/decoders/pivel.h"

#include <iterator>

namespace
{

constexpr std::uint16_t LEVEL_KOLBE = 1008;
// This is the same number as LEVEL_PIVEL in lan.cpp, so Maintenance frames take the level that
// Pivel over Ethernet takes.
constexpr std::uint16_t LEVEL_PIVEL = 3002;
constexpr std::uint16_t LEVEL_COMMENT = 20001;

// Entry 0 is the list's heading. A state value n sits at index n + 1, and fmt_kolbe_state_change
// adds that 1.
constexpr const char* STATE_NAMES[] = {"State", "halted", "istrt", "astrt", "running", "maint"};
constexpr name_list_t kolbe_states = make_name_list(STATE_NAMES);

// Indexed directly by the event field of word0 (bits 8 and up), with no offset added.
constexpr const char* STATE_EVENT_NAMES[] = {
    "Event",          "stop_protocol",    "man_stop_protocol",
    "start_protocol", "restart_protocol", "receive_strt",
    "receive_stack",  "select_timeout",   "message_in_error",
    "receive_ack",    "receive_soh",      "loop_change",
    "enter_maint",    "exit_maint",       "new_data_maint",
    "receive_dle",    "receive_rep",      "receive_nak",
    "reply_timeout",  "soh_sent",         "header_crc_error",
    "data_crc_error", "new_data",         "rep_sent",
    "rx_overrun",
};
constexpr name_list_t kolbe_state_events = make_name_list(STATE_EVENT_NAMES);

// The values run sparsely from 32 to 56, so this is a value table rather than an index list.
// fmt_kolbe_event looks word0 up here.
constexpr value_entry_t EVENT_NAMES[] = {
    {32, "Flush Sent"},
    {33, "Flush Done"},
    {34, "Bad Header CRC"},
    {35, "Bad Data CRC"},
    {36, "Start Device"},
    {37, "Stop Device"},
    {38, "Debug event 1"},
    {39, "Debug event 2"},
    {40, "Debug event 3"},
    {41, "Debug event 4"},
    {42, "Debug event 5"},
    {43, "Debug event 6"},
    {44, "Rep Off"},
    {45, "Rep On"},
    {46, "Send Rep Set"},
    {47, "Send Rep Cleared"},
    {48, "sp_flush_sent"},
    {49, "sp_flush_done"},
    {50, "Rx Overrun"},
    {51, "state_change"},
    {52, "vci_event"},
    {53, "event"},
    {54, "nak_flush"},
    {55, "nak_flush_started"},
    {56, "nak_flush_complete"},
};
constexpr name_table_t kolbe_events = make_name_table(EVENT_NAMES);

// Indexed by the Nak reason. It has 20 entries counting the heading, which matches the 20 passed
// with fmt_list_bits0_5 in NAK_FIELDS.
constexpr const char* NAK_REASONS[] = {
    "Nak type",
    "illegal",
    "Header Block Check Error",
    "Data Block Check Error",
    "Rep NAK",
    "illegal",
    "illegal",
    "illegal",
    "illegal",
    "No buffer available",
    "Receive overrun",
    "illegal",
    "illegal",
    "illegal",
    "illegal",
    "illegal",
    "illegal",
    "message too long",
    "header format error",
    "illegal",
};
constexpr name_list_t kolbe_nak_reasons = make_name_list(NAK_REASONS);

// ---- Kolbe_TP: the line card's functions ------------------------------------------------------

constexpr decode_entry_t FUNCTION_ENTRIES[] = {
    {1, "control", {}, {sel_const, 0}, nullptr, LEVEL_KOLBE},
    {2, "control_response", {}, {sel_const, 0}, nullptr, LEVEL_KOLBE},
    {3, "Update ARE", {}, {sel_const, 0}, nullptr, LEVEL_KOLBE},
    {4, "acpcontrol_response", {}, {sel_const, 0}, nullptr, LEVEL_KOLBE},
    {5, "data", {}, {sel_const, 0}, &kolbe_packet_table, 0},
    {6, "lnkstr", {}, {sel_const, 0}, nullptr, LEVEL_KOLBE},
    {7, "lnkdwn", {}, {sel_const, 0}, nullptr, LEVEL_KOLBE},
    {8, "flush", {}, {sel_const, 0}, nullptr, LEVEL_KOLBE},
    {9, "set", {}, {sel_const, 0}, nullptr, LEVEL_KOLBE},
    {10, "show", {}, {sel_const, 0}, nullptr, LEVEL_KOLBE},
    {11, "open", {}, {sel_const, 0}, nullptr, LEVEL_KOLBE},
    {12, "close", {}, {sel_const, 0}, nullptr, LEVEL_KOLBE},
    {13, "enable", {}, {sel_const, 0}, nullptr, LEVEL_KOLBE},
    {15, "loopback", {}, {sel_const, 0}, nullptr, LEVEL_KOLBE},
    {16, "loopback end", {}, {sel_const, 0}, nullptr, LEVEL_KOLBE},
    {17, "reset_line", {}, {sel_const, 0}, nullptr, LEVEL_KOLBE},
};

// ---- Kolbe frames -------------------------------------------------------------------------------

constexpr decode_field_t DATA_FIELDS[] = {
    {1, fmt_kolbe_count, 0, "length", DETAIL_VERBOSE},
    {3, fmt_u8_decimal, 0, "Response number", DETAIL_BRIEF},
    {4, fmt_u8_decimal, 0, "Send number", DETAIL_BRIEF},
};
// Maintenance frames show only the count; their payload goes on to pivel_type_table.
constexpr decode_field_t MAINTENANCE_FIELDS[] = {
    {1, fmt_kolbe_count, 0, "length", DETAIL_VERBOSE},
};

// The first frame byte chooses the entry. Data and Maintenance frames have 8-byte headers before
// their payload. Control has length 0, so kolbe_control_type_table reads its type from byte 1 of
// the same frame.
constexpr decode_entry_t PACKET_ENTRIES[] = {
    {0x05, "Control", {}, {sel_const, 0}, &kolbe_control_type_table, 0},
    {0x81, "Data", DATA_FIELDS, {sel_const, 8}, &kolbe_dlink_table, LEVEL_KOLBE},
    {0x90, "Maintenance", MAINTENANCE_FIELDS, {sel_const, 8}, &pivel_type_table, LEVEL_PIVEL},
};

// Control frames are 6 bytes long. The response number at byte 3 (Ack, Nak, Stack) and the send
// number at byte 4 (Rep) sit at the same offsets as in DATA_FIELDS.
constexpr decode_field_t ACK_FIELDS[] = {
    {3, fmt_u8_decimal, 0, "Response number", DETAIL_BRIEF},
};
// The Nak reason is taken from bits 0-5 of byte 2 and named from kolbe_nak_reasons.
constexpr decode_field_t NAK_FIELDS[] = {
    {3, fmt_u8_decimal, 0, "Response number", DETAIL_BRIEF},
    {2, fmt_list_bits0_5, 20, kolbe_nak_reasons, DETAIL_BRIEF},
};
constexpr decode_field_t REP_FIELDS[] = {
    {4, fmt_u8_decimal, 0, "Send number", DETAIL_BRIEF},
};

// Start carries no fields, only its name; every control type spans the same 6 bytes.
constexpr decode_entry_t CONTROL_TYPE_ENTRIES[] = {
    {1, "Ack", ACK_FIELDS, {sel_const, 6}, nullptr, LEVEL_KOLBE},
    {2, "Nak", NAK_FIELDS, {sel_const, 6}, nullptr, LEVEL_KOLBE},
    {3, "Rep", REP_FIELDS, {sel_const, 6}, nullptr, LEVEL_KOLBE},
    {6, "Start", {}, {sel_const, 6}, nullptr, LEVEL_KOLBE},
    {7, "Stack", ACK_FIELDS, {sel_const, 6}, nullptr, LEVEL_KOLBE},
};

// The data link's demultiplexing byte after a Kolbe data header.
constexpr decode_entry_t DLINK_ENTRIES[] = {
    {0x01, "PIV Initialisation", {}, {sel_const, 0}, &phase4_pad_table, 0},
    {0x02, "PIV Short Format Data", {}, {sel_const, 0}, &phase4_pad_table, 0},
    {0x03, "PIV Verification", {}, {sel_const, 0}, &phase4_pad_table, 0},
    {0x05, "PIV Hello", {}, {sel_const, 0}, &phase4_pad_table, 0},
    {0x06, "PIV Long Format Data", {}, {sel_const, 0}, &phase4_pad_table, 0},
    {0x07, "PIV L1 routing", {}, {sel_const, 0}, &phase4_pad_table, 0},
    {0x09, "PIV L2 routing", {}, {sel_const, 0}, &phase4_pad_table, 0},
    {0x0A, "PIV Short Format Data+RTS", {}, {sel_const, 0}, &phase4_pad_table, 0},
    {0x0B, "PIV LAN Router Hello", {}, {sel_const, 0}, &phase4_pad_table, 0},
    {0x0D, "PIV LAN End Node Hello", {}, {sel_const, 0}, &phase4_pad_table, 0},
    {0x0E, "PIV Long Format Data+RTS", {}, {sel_const, 0}, &phase4_pad_table, 0},
    {0x45, "IP", {}, {sel_const, 0}, &ip_packet_table, 0},
    {0x81, "OSI data", {}, {sel_const, 0}, &osi_packet_type_table, 0},
    {0x82, "OSI control", {}, {sel_const, 0}, &osi_packet_type_table, 0},
    {0x83, "OSI control", {}, {sel_const, 0}, &osi_packet_type_table, 0},
    {0xCC, "IP encapsulation", {}, {sel_const, 1}, &ip_packet_table, 0},
};

// ---- Events, state changes, comments ------------------------------------------------------------

constexpr decode_field_t EVENT_FIELDS[] = {
    {-1, fmt_kolbe_event, 0, nullptr, DETAIL_BRIEF},
};
// The event and state tables decode nothing from the frame bytes. Their formatters read
// context->word0, so the -1 offsets go unused, and sel_const 0 always picks entry 0.
constexpr decode_entry_t EVENT_ENTRIES[] = {
    {0, "Kolbe", EVENT_FIELDS, {len_rest, 0}, nullptr, LEVEL_KOLBE},
};

constexpr decode_field_t STATE_FIELDS[] = {
    {-1, fmt_kolbe_state_change, 0, nullptr, DETAIL_BRIEF},
};
constexpr decode_entry_t STATE_ENTRIES[] = {
    {0, "Kolbe", STATE_FIELDS, {len_rest, 0}, nullptr, LEVEL_KOLBE},
};

constexpr decode_field_t COMMENT_FIELDS[] = {
    {0, fmt_comment, 0, nullptr, DETAIL_BRIEF},
};
// The whole data is one free-text field at offset 0, shown under an empty name.
constexpr decode_entry_t COMMENT_ENTRIES[] = {
    {0, "", COMMENT_FIELDS, {len_rest, 0}, nullptr, LEVEL_COMMENT},
};

} // namespace

// Every function entry is 0 bytes long. Only "data" (5) goes on, to kolbe_packet_table, and it
// leaves its level at 0 so that the frame's own level applies. No entry has the value 14.
constexpr decode_table_t kolbe_function_table = {0xFFFFFFC0, sel_word1, FUNCTION_ENTRIES, "Function"};
constexpr decode_table_t kolbe_packet_table = {0, sel_u8, PACKET_ENTRIES, "Kolbe packet"};
constexpr decode_table_t kolbe_control_type_table = {1, sel_u8, CONTROL_TYPE_ENTRIES, "Kolbe control type"};
// sel_u8 reads the first payload byte after the 8-byte data header. Most entries keep length 0, so
// the chosen table reads the demultiplexing byte again: 0x45 is the first byte of an IPv4 header,
// which ip_packet_table decodes whole. Only 0xCC skips its byte.
constexpr decode_table_t kolbe_dlink_table = {0, sel_u8, DLINK_ENTRIES, "dlink demultiplex"};
constexpr decode_table_t kolbe_event_root_table = {0, sel_const, EVENT_ENTRIES, "Event"};
constexpr decode_table_t kolbe_state_table = {0, sel_const, STATE_ENTRIES, "State Change"};
constexpr decode_table_t comment_table = {0, sel_const, COMMENT_ENTRIES, ""};
// With no entries, no value can match.
constexpr decode_table_t unknown_table = {0, sel_const, {}, "unknown"};

// The 16-bit little-endian count (flag bits included); the data's trailing
// check bytes lie past the counted bytes and the 8-byte header.
DECODE_FORMATTER(fmt_kolbe_count)
{
    (void)param;
    // A count past the data prints nothing and returns 0.
    const std::uint8_t* count = context->bytes(offset, 2);
    if (count == nullptr)
    {
        return 0;
    }
    field_begin(context, arg.label());
    // The count is printed high byte first, flag bits included, so bytes 0x10 0x40 show as 0x4010.
    context->appendf("0x%02X%02X", count[1], count[0]);
    std::uint32_t value = static_cast<std::uint32_t>(count[1] << 8 | count[0]);
    // Only the low 14 bits count bytes. 0x4010 gives 16, which plus the 8-byte header makes 24,
    // the end handed to lower_end.
    return lower_end(context, (value & 0x3FFF) + 8);
}

DECODE_FORMATTER(fmt_kolbe_event)
{
    (void)param;
    (void)arg;
    (void)offset;
    // The event number is word0 itself; the frame bytes are not read.
    print_value_name(context, &kolbe_events, context->word0, "Event");
    return 0;
}

DECODE_FORMATTER(fmt_kolbe_state_change)
{
    (void)param;
    (void)arg;
    (void)offset;
    // word0 packs the old state in bits 0-3, the new state in bits 4-7 and the event from bit 8
    // up. The signed cast keeps the sign of a negative event. Example: 0x0543 gives old 3, new 4
    // and event 5.
    std::uint32_t oldState = context->word0 & 15;
    std::uint32_t newState = context->word0 >> 4 & 15;
    int event = static_cast<std::int32_t>(context->word0) >> 8;
    // Only a real change prints two lines, prefixed Old and New. clear_line first drops whatever
    // the line held.
    if (oldState != newState)
    {
        context->clear_line();
        context->append("Old ");
        print_list_name(context, kolbe_states.count, &kolbe_states, oldState + 1);
        context->emit_line();
        context->append("New ");
    }
    // With word0 0x0543 this prints "Old running", "New maint" and then "receive_strt". An
    // unchanged state prints its name alone.
    print_list_name(context, kolbe_states.count, &kolbe_states, newState + 1);
    context->emit_line();
    print_list_name(context, kolbe_state_events.count, &kolbe_state_events,
                    static_cast<std::uint32_t>(event));
    return 0;
}

namespace
{

// Eight tables, three name lists and one value table are registered; the flag-table slot is empty.
const decode_table_t* const TABLES[] = {
    &kolbe_function_table, &kolbe_packet_table,     &kolbe_control_type_table,
    &kolbe_dlink_table,    &kolbe_event_root_table, &kolbe_state_table,
    &comment_table,        &unknown_table,
};
const name_list_t* const LISTS[] = {&kolbe_states, &kolbe_state_events, &kolbe_nak_reasons};
const name_table_t* const VALUE_TABLES[] = {&kolbe_events};

} // namespace

const decoder_catalogue_t kolbe_catalogue = {
    "Kolbe, COMMENT and UNKNOWN",
    TABLES,
    std::size(TABLES),
    LISTS,
    std::size(LISTS),
    nullptr,
    0,
    VALUE_TABLES,
    std::size(VALUE_TABLES),
};
