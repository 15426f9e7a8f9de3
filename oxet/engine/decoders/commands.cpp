// Line-card commands: a command block (class, variant, channel, command code
// and parameters) and the card's response block after it, which for Show
// commands carries statistics counters. Zero counters print nothing.
//
// Command block: 2-3 its length (little-endian), 4 class, 5 variant, 6
// channel, 7 command code, 8 on parameters. Response block: 1 bits 0-3 the
// response kind, 2-3 its length, 4 on counters or status. Bytes 0-1 of the
// command block and byte 0 and bits 4-7 of byte 1 of the response are not
// shown. A block length that reaches past the data ends the decode with the
// truncated report.
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/commands.h"
#include "oxet/engine/decoders/psl.h"

#include <iterator>

namespace
{

// Level value carried by the class and command entries below; variant, show and response entries
// pass 0 in the same slot.
constexpr std::uint16_t LEVEL_COMMAND = 1;
// The length word sits at bytes 2-3 in both the command block and the response block, so one
// constant serves both.
constexpr std::uint32_t BLOCK_LENGTH = 2; // offset of a block's length word
// Used on class entries and on command entries that hand off to a variant table, so the block
// length is not taken there but further down the chain.
constexpr decode_length_t NOTHING = {sel_const, 0};
// Reads the 16-bit little-endian length at offset 2 of the current block; along each path from
// class to command exactly one entry carries this, and each response entry except the plain one
// carries it again for the response block.
constexpr decode_length_t BLOCK = {len_u16le_within, BLOCK_LENGTH};

// ---- Name lists --------------------------------------------------------------------------------

constexpr const char* SYSTEM_COMMAND_NAMES[] = {
    "Command", "illegal - ZERO", "Configure", "Start",           "Stop",
    "Show",    "Add LineCard",   "Set LEDs",  "illegal - SEVEN",
};
// In each command list the first element is the heading, so code v lines up with element v+1. For
// example, code 4 is element 5, "Show", which matches the key 4 "Show" entries in the command
// tables.
constexpr const char* PHYSICAL_COMMAND_NAMES[] = {
    "Command", "illegal - ZERO", "Configure",  "Start",           "Stop",
    "Show",    "Set Signals",    "Set Timers", "illegal - SEVEN",
};
constexpr const char* SET_COMMAND_NAMES[] = {
    "Command", "illegal - ZERO", "Configure",       "Start", "Stop", "Show",
    "Set",     "illegal - SIX",  "illegal - SEVEN",
};
constexpr const char* DATALINK_COMMAND_NAMES[] = {
    "Command", "illegal - ZERO",     "Configure",       "Start", "Stop", "Show",
    "Set",     "VCP Address Config", "illegal - SEVEN",
};
constexpr const char* BRIDGING_COMMAND_NAMES[] = {
    "Command", "illegal - ZERO",           "Configure",       "Start", "Stop", "Show",
    "Set",     "Poll Bridge FGC Counters", "illegal - SEVEN",
};
constexpr const char* PRIORITY_COMMAND_NAMES[] = {
    "Command", "illegal - ZERO",       "Configure",         "Start", "Stop", "Show",
    "Set",     "Priority chan config", "Priority chan set",
};
// Six name lists, one per command list, for the command field at offset 7.
constexpr name_list_t system_commands = make_name_list(SYSTEM_COMMAND_NAMES);
constexpr name_list_t physical_commands = make_name_list(PHYSICAL_COMMAND_NAMES);
constexpr name_list_t set_commands = make_name_list(SET_COMMAND_NAMES);
constexpr name_list_t datalink_commands = make_name_list(DATALINK_COMMAND_NAMES);
constexpr name_list_t bridging_commands = make_name_list(BRIDGING_COMMAND_NAMES);
constexpr name_list_t priority_commands = make_name_list(PRIORITY_COMMAND_NAMES);

// Variant 1 to 5 of the System class: the line-card models.
constexpr const char* SYSTEM_VARIANT_NAMES[] = {
    "Variant",          "illegal",        "LC-S4 serial", "LC-S8 serial",
    "LC-HS high-speed", "LC-EN ethernet", "LC-FD fddi",   "illegal",
};
// Heading first, then one name per variant code.
constexpr const char* FRAMING_VARIANT_NAMES[] = {
    "Variant", "illegal", "QMK-hdlc", "sdlc", "csmacd", "fddi", "Kolbe", "PPP", "frbs", "atm,", "illegal",
};
constexpr const char* DATALINK_VARIANT_NAMES[] = {
    "Variant", "illegal", "lapb",  "QMK-hdlc", "llc1", "Kolbe",
    "PPP",     "vcp",     "cisco", "sip",      "llc1", "illegal",
};
constexpr name_list_t system_variants = make_name_list(SYSTEM_VARIANT_NAMES);
constexpr name_list_t framing_variants = make_name_list(FRAMING_VARIANT_NAMES);
constexpr name_list_t datalink_variants = make_name_list(DATALINK_VARIANT_NAMES);

// Heading plus sixteen names, one for each value of the four-bit field it decodes in the port
// groups.
constexpr const char* CABLE_TYPE_NAMES[] = {
    "Cable type", "No cable",   "V.35",    "V.24/RS423", "X.21",     "RS422",
    "illegal",    "Null Modem", "illegal", "illegal",    "illegal",  "illegal",
    "Man Loop",   "illegal",    "illegal", "illegal",    "Loopback",
};
// Heading plus six names for the modem state held in bits 4-7 of each port's second byte.
constexpr const char* MODEM_STATE_NAMES[] = {
    "Modem State", "Full Enabled", "Tx", "Rx", "Paused", "Not Running", "illegal",
};
constexpr name_list_t cable_types = make_name_list(CABLE_TYPE_NAMES);
constexpr name_list_t modem_states = make_name_list(MODEM_STATE_NAMES);

// Element 0 holds the heading; each later element pairs a bit mask with the name shown for that
// bit.
constexpr flag_entry_t MODEM_CONTROL_FLAGS[] = {
    {0, "Modem control"}, {0x01, "RL"}, {0x02, "DTR"}, {0x04, "DSRS"}, {0x08, "LL"}, {0x10, "RTS"},
};
// Bits 0x01 and 0x02 have no name here.
constexpr flag_entry_t MODEM_SIGNAL_FLAGS[] = {
    {0, "Modem signals"}, {0x04, "Test Indicate"}, {0x08, "Speed Mode Indicate"},
    {0x10, "CTS"},        {0x20, "DCD"},           {0x40, "RI"},
    {0x80, "DSR"},
};
constexpr flag_table_t modem_control_flags = make_flag_table(MODEM_CONTROL_FLAGS);
constexpr flag_table_t modem_signal_flags = make_flag_table(MODEM_SIGNAL_FLAGS);

// ---- Response tables -----------------------------------------------------------------------------

constexpr decode_entry_t NULL_RESPONSE_ENTRIES[] = {
    {0, "Null response", {}, BLOCK, nullptr, 0},
};
// With sel_const the first slot matches the sole entry's key (0 here, 1 in the plain table). The
// entry reads the block length and shows no fields, so the response is named but nothing of it is
// printed.
constexpr decode_table_t null_response_table = {0, sel_const, NULL_RESPONSE_ENTRIES, "Flags"};

// Unlike the null response, this entry takes no block length and has no fields.
constexpr decode_entry_t PLAIN_RESPONSE_ENTRIES[] = {
    {1, "response", {}, NOTHING, nullptr, 0},
};
constexpr decode_table_t plain_response_table = {1, sel_const, PLAIN_RESPONSE_ENTRIES, "Response"};

// A counter: 16 or 32 bits, printed only when not zero.
constexpr decode_field_t Counter16(int offset, const char* label, std::uint16_t detail)
{
    // The zero in the third slot is the list count, which plain number formats do not use.
    return {offset, fmt_u16le_nonzero, 0, label, detail};
}
constexpr decode_field_t Counter32(int offset, const char* label, std::uint16_t detail)
{
    return {offset, fmt_u32le_nonzero, 0, label, detail};
}

// The System Show counters: receive from 4, transmit from 40 ("Complete") or 4 ("Tx half").
constexpr decode_field_t SystemReceive(int index)
{
    // One label per counter index 0-18; the sixteen discard counters are followed by three totals.
    constexpr const char* LABELS[] = {
        "rx discard from index 0",
        "rx discard from index 1",
        "rx discard from index 2",
        "rx discard from index 3",
        "rx discard from index 4",
        "rx discard from index 5",
        "rx discard from index 6",
        "rx discard from index 7",
        "rx discard from index 8",
        "rx discard from index 9",
        "rx discard from index A",
        "rx discard from index B",
        "rx discard from index C",
        "rx discard from index D",
        "rx discard from index E",
        "rx discard from index F",
        "rx multicast",
        "rx events lost",
        "rxbs bridge",
    };
    // Each 16-bit counter takes two bytes from offset 4, so index 15 lands at 34 and the receive
    // part ends before offset 40.
    constexpr int OFFSETS[] = {4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 36, 38};
    return Counter16(OFFSETS[index], LABELS[index], DETAIL_VERBOSE);
}
// The transmit counters are laid out two bytes apart from first. With first = 40 (Complete), index
// 10 is at 60; with first = 4 (Tx half), index 10 is at 24.
constexpr decode_field_t SystemTransmit(int index, int first)
{
    constexpr const char* LABELS[] = {
        "tx scavenge",
        "tx exchange",
        "tx events lost",
        "tx scavenge for chan 0",
        "tx scavenge for chan 1",
        "tx scavenge for chan 2",
        "tx scavenge for chan 3",
        "tx scavenge for chan 4",
        "tx scavenge for chan 5",
        "tx scavenge for chan 6",
        "tx scavenge for chan 7",
    };
    // The index selects both the label and the slot: offset = first + 2 * index.
    return Counter16(first + 2 * index, LABELS[index], DETAIL_VERBOSE);
}

// Expands to all nineteen receive fields in index order; it is used unchanged in the Complete and
// Rx half arrays.
#define SYSTEM_RECEIVE                                                                                       \
    SystemReceive(0), SystemReceive(1), SystemReceive(2), SystemReceive(3), SystemReceive(4),                \
        SystemReceive(5), SystemReceive(6), SystemReceive(7), SystemReceive(8), SystemReceive(9),            \
        SystemReceive(10), SystemReceive(11), SystemReceive(12), SystemReceive(13), SystemReceive(14),       \
        SystemReceive(15), SystemReceive(16), SystemReceive(17), SystemReceive(18)
// Expands to the eleven transmit fields starting at the given offset, so one definition covers
// both the Complete and the Tx half layouts.
#define SYSTEM_TRANSMIT(first)                                                                               \
    SystemTransmit(0, first), SystemTransmit(1, first), SystemTransmit(2, first), SystemTransmit(3, first),  \
        SystemTransmit(4, first), SystemTransmit(5, first), SystemTransmit(6, first),                        \
        SystemTransmit(7, first), SystemTransmit(8, first), SystemTransmit(9, first),                        \
        SystemTransmit(10, first)

// Complete response: the receive counters fill 4-39 and the transmit counters follow at 40.
constexpr decode_field_t SYSTEM_COMPLETE[] = {SYSTEM_RECEIVE, SYSTEM_TRANSMIT(40)};
constexpr decode_field_t SYSTEM_RX[] = {SYSTEM_RECEIVE};
// Tx half response: the transmit counters move down to the first counter offset, 4.
constexpr decode_field_t SYSTEM_TX[] = {SYSTEM_TRANSMIT(4)};

#undef SYSTEM_RECEIVE
#undef SYSTEM_TRANSMIT

// Mixed widths: the 16-bit crc at 12 is why tx bytes starts at 14 rather than 16. tx frames at 18
// ends the block at byte 22.
constexpr decode_field_t FRAMING_COMPLETE[] = {
    Counter32(4, "rx bytes", DETAIL_BRIEF),   Counter32(8, "rx frames", DETAIL_BRIEF),
    Counter16(12, "rx crc", DETAIL_BRIEF),    Counter32(14, "tx bytes", DETAIL_BRIEF),
    Counter32(18, "tx frames", DETAIL_BRIEF),
};
// Rx half: the same offsets as the receive part of the Complete layout.
constexpr decode_field_t FRAMING_RX[] = {
    Counter32(4, "rx bytes", DETAIL_BRIEF),
    Counter32(8, "rx frames", DETAIL_BRIEF),
    Counter16(12, "rx crc", DETAIL_BRIEF),
};
// Tx half: the transmit counters restart at 4, so tx frames is at 8 instead of 18.
constexpr decode_field_t FRAMING_TX[] = {
    Counter32(4, "tx bytes", DETAIL_BRIEF),
    Counter32(8, "tx frames", DETAIL_BRIEF),
};

// Receive part of the link counters at offsets 4-23: a 32-bit byte count, six 16-bit counters from
// 8 to 18, and a 32-bit compressed count at 20.
#define LINK_RECEIVE                                                                                         \
    Counter32(4, "rx bytes", DETAIL_BRIEF), Counter16(8, "rx frames", DETAIL_BRIEF),                         \
        Counter16(10, "rx crc", DETAIL_BRIEF), Counter16(12, "rx FRMR", DETAIL_BRIEF),                       \
        Counter16(14, "rx poll", DETAIL_BRIEF), Counter16(16, "rx REJ", DETAIL_BRIEF),                       \
        Counter16(18, "rx RNR", DETAIL_BRIEF), Counter32(20, "rx bytes compressed", DETAIL_BRIEF)
// Transmit part, normally at 24-41; shift moves every offset down by the same amount so the Tx
// half starts at 4. For example, with shift 20, tx bytes moves to 4 and tx bytes compressed to 18.
#define LINK_TRANSMIT(shift)                                                                                 \
    Counter32(24 - (shift), "tx bytes", DETAIL_BRIEF), Counter16(28 - (shift), "tx frames", DETAIL_BRIEF),   \
        Counter16(30 - (shift), "tx RNR", DETAIL_BRIEF), Counter16(32 - (shift), "tx REJ", DETAIL_BRIEF),    \
        Counter16(34 - (shift), "tx buff unavail", DETAIL_BRIEF),                                            \
        Counter16(36 - (shift), "tx timer", DETAIL_BRIEF),                                                   \
        Counter32(38 - (shift), "tx bytes compressed", DETAIL_BRIEF)

// Complete: no shift, so transmit follows receive at 24.
constexpr decode_field_t LINK_COMPLETE[] = {LINK_RECEIVE, LINK_TRANSMIT(0)};
constexpr decode_field_t LINK_RX[] = {LINK_RECEIVE};
// A shift of 20 equals the size of the receive part (4 to 24), so the first transmit counter lands
// at 4.
constexpr decode_field_t LINK_TX[] = {LINK_TRANSMIT(20)};

#undef LINK_RECEIVE
#undef LINK_TRANSMIT

// Octet counts print their zeros too.
constexpr decode_field_t Octets(int offset, const char* label)
{
    // Same field shape as the counters but uses fmt_u32le_udec instead of the nonzero format.
    return {offset, fmt_u32le_udec, 0, label, DETAIL_BRIEF};
}

// Five 32-bit values at 4, 8, 12, 16 and 20, so the receive part ends at 24.
#define OCTETS_RECEIVE                                                                                       \
    Octets(4, "rx osi octets"), Octets(8, "rx ip octets"), Octets(12, "rx brg pdus"),                        \
        Octets(16, "rx brg octets"), Octets(20, "rx piv octets")
// Five 32-bit values, normally at 24-43; a shift of 20 moves them to 4-23 for the Tx half.
#define OCTETS_TRANSMIT(shift)                                                                               \
    Octets(24 - (shift), "tx osi octets"), Octets(28 - (shift), "tx ip octets"),                             \
        Octets(32 - (shift), "tx brg pdus"), Octets(36 - (shift), "tx brg octets"),                          \
        Octets(40 - (shift), "tx piv octets")

// All three octet arrays go into one table with Complete, Rx half and Tx half entries.
constexpr decode_field_t OCTETS_COMPLETE[] = {OCTETS_RECEIVE, OCTETS_TRANSMIT(0)};
constexpr decode_field_t OCTETS_RX[] = {OCTETS_RECEIVE};
constexpr decode_field_t OCTETS_TX[] = {OCTETS_TRANSMIT(20)};

#undef OCTETS_RECEIVE
#undef OCTETS_TRANSMIT

// Three 32-bit receive counters at 4, 8 and 12, ending at 16.
#define OSI_RECEIVE                                                                                          \
    Counter32(4, "rx packets", DETAIL_VERBOSE), Counter32(8, "rx discards", DETAIL_VERBOSE),                 \
        Counter32(12, "rx pkts phaseIV", DETAIL_VERBOSE)
// Four 32-bit transmit counters, normally at 16-31.
#define OSI_TRANSMIT(shift)                                                                                  \
    Counter32(16 - (shift), "tx pkts forwarded", DETAIL_VERBOSE),                                            \
        Counter32(20 - (shift), "tx pkts segmented", DETAIL_VERBOSE),                                        \
        Counter32(24 - (shift), "tx packets", DETAIL_VERBOSE),                                               \
        Counter32(28 - (shift), "tx pkts phaseIV", DETAIL_VERBOSE)

constexpr decode_field_t OSI_COMPLETE[] = {OSI_RECEIVE, OSI_TRANSMIT(0)};
constexpr decode_field_t OSI_RX[] = {OSI_RECEIVE};
// A shift of 12 equals the 12-byte receive part, so tx pkts forwarded moves from 16 to 4 and tx
// pkts phaseIV from 28 to 16.
constexpr decode_field_t OSI_TX[] = {OSI_TRANSMIT(12)};

#undef OSI_RECEIVE
#undef OSI_TRANSMIT

// Three 32-bit receive counters at 4-15.
#define FRAME_RELAY_RECEIVE                                                                                  \
    Counter32(4, "rx BECN", DETAIL_VERBOSE), Counter32(8, "rx FECN", DETAIL_VERBOSE),                        \
        Counter32(12, "rx DE", DETAIL_VERBOSE)
// Two 16-bit values at 16 and 18, then a 32-bit count at 20. The same shift applies to all three,
// so their relative spacing is kept.
#define FRAME_RELAY_TRANSMIT(shift)                                                                          \
    Counter16(16 - (shift), "tx credit", DETAIL_VERBOSE),                                                    \
        Counter16(18 - (shift), "tx rate", DETAIL_VERBOSE),                                                  \
        Counter32(20 - (shift), "tx DE frames", DETAIL_VERBOSE)

constexpr decode_field_t FRAME_RELAY_COMPLETE[] = {FRAME_RELAY_RECEIVE, FRAME_RELAY_TRANSMIT(0)};
constexpr decode_field_t FRAME_RELAY_RX[] = {FRAME_RELAY_RECEIVE};
// A shift of 12 puts tx credit at 4, tx rate at 6 and tx DE frames at 8.
constexpr decode_field_t FRAME_RELAY_TX[] = {FRAME_RELAY_TRANSMIT(12)};

#undef FRAME_RELAY_RECEIVE
#undef FRAME_RELAY_TRANSMIT

// The three response kinds of a counters table.
#define COUNTER_ENTRIES(complete, rx, tx)                                                                    \
    {0, "Complete", complete, BLOCK, nullptr, 0}, {1, "Rx half", rx, BLOCK, nullptr, 0},                     \
    {                                                                                                        \
        3, "Tx half", tx, BLOCK, nullptr, 0                                                                  \
    }

// Each counters table holds three entries keyed 0, 1 and 3, picked by the response kind. Key 2 has
// no entry in any of them.
constexpr decode_entry_t SYSTEM_COUNTER_ENTRIES[] = {COUNTER_ENTRIES(SYSTEM_COMPLETE, SYSTEM_RX, SYSTEM_TX)};
constexpr decode_entry_t FRAMING_COUNTER_ENTRIES[] = {
    COUNTER_ENTRIES(FRAMING_COMPLETE, FRAMING_RX, FRAMING_TX)};
constexpr decode_entry_t LINK_COUNTER_ENTRIES[] = {COUNTER_ENTRIES(LINK_COMPLETE, LINK_RX, LINK_TX)};
constexpr decode_entry_t OCTETS_ENTRIES[] = {COUNTER_ENTRIES(OCTETS_COMPLETE, OCTETS_RX, OCTETS_TX)};
constexpr decode_entry_t OSI_COUNTER_ENTRIES[] = {COUNTER_ENTRIES(OSI_COMPLETE, OSI_RX, OSI_TX)};
constexpr decode_entry_t FRAME_RELAY_COUNTER_ENTRIES[] = {
    COUNTER_ENTRIES(FRAME_RELAY_COMPLETE, FRAME_RELAY_RX, FRAME_RELAY_TX)};

#undef COUNTER_ENTRIES

// Offset of the byte whose low four bits pick the response entry in every sel_low4 table below.
constexpr std::uint32_t RESPONSE_KIND = 1;
// Only the OSI counters table among these uses the label "Response"; the other counter tables use
// "Flags".
constexpr decode_table_t system_counters_table = {RESPONSE_KIND, sel_low4, SYSTEM_COUNTER_ENTRIES, "Flags"};
constexpr decode_table_t framing_counters_table = {RESPONSE_KIND, sel_low4, FRAMING_COUNTER_ENTRIES, "Flags"};
constexpr decode_table_t link_counters_table = {RESPONSE_KIND, sel_low4, LINK_COUNTER_ENTRIES, "Flags"};
constexpr decode_table_t protocol_octets_table = {RESPONSE_KIND, sel_low4, OCTETS_ENTRIES, "Flags"};
constexpr decode_table_t osi_counters_table = {RESPONSE_KIND, sel_low4, OSI_COUNTER_ENTRIES, "Response"};
constexpr decode_table_t frame_relay_counters_table = {RESPONSE_KIND, sel_low4, FRAME_RELAY_COUNTER_ENTRIES,
                                                       "Flags"};

// The physical response: modem signals, cable type and modem state per port.
#define PORT_GROUP(p)                                                                                        \
    {4 + 2 * (p), fmt_flags8, 0, modem_signal_flags, DETAIL_VERBOSE},                                        \
        {5 + 2 * (p), fmt_list_bits0_3, std::size(CABLE_TYPE_NAMES), cable_types, DETAIL_VERBOSE},           \
    {                                                                                                        \
        5 + 2 * (p), fmt_list_bits4_7, std::size(MODEM_STATE_NAMES), modem_states, DETAIL_VERBOSE            \
    }

// Eight ports at two bytes each: port p uses bytes 4+2p and 5+2p, so port 7 is at 18-19. The cable
// type and the modem state share the second byte: bits 0-3 and bits 4-7.
constexpr decode_field_t EIGHT_PORT_FIELDS[] = {
    PORT_GROUP(0), PORT_GROUP(1), PORT_GROUP(2), PORT_GROUP(3),
    PORT_GROUP(4), PORT_GROUP(5), PORT_GROUP(6), PORT_GROUP(7),
};
// The single-port layout reuses port 0 at bytes 4-5 and puts the two clock words in the bytes that
// ports 1-2 use in the eight-port layout.
constexpr decode_field_t ONE_PORT_FIELDS[] = {
    PORT_GROUP(0),
    {6, fmt_u16le_hex, 0, "rx clock", DETAIL_VERBOSE},
    {8, fmt_u16le_hex, 0, "tx clock", DETAIL_VERBOSE},
};

#undef PORT_GROUP

// Keyed by response kind: 0 uses the eight-port layout and 2 the single-port one; other kinds have
// no entry.
constexpr decode_entry_t PHYSICAL_RESPONSE_ENTRIES[] = {
    {0, "LC-S4 serial and LC-S8 serial", EIGHT_PORT_FIELDS, BLOCK, nullptr, 0},
    {2, "LC-HS high-speed", ONE_PORT_FIELDS, BLOCK, nullptr, 0},
};
constexpr decode_table_t physical_response_table = {RESPONSE_KIND, sel_low4, PHYSICAL_RESPONSE_ENTRIES,
                                                    "Response"};

// Priority queues: pdus, octets and discards of four queues per half.
constexpr decode_field_t Queue(int k, int field, int queue)
{
    // Rows are the three counter kinds and columns are queues 1-8. A half uses four columns,
    // starting at column 0 or column 4.
    constexpr const char* LABELS[3][8] = {
        {"pdus queue 1", "pdus queue 2", "pdus queue 3", "pdus queue 4", "pdus queue 5", "pdus queue 6",
         "pdus queue 7", "pdus queue 8"},
        {"octets queue 1", "octets queue 2", "octets queue 3", "octets queue 4", "octets queue 5",
         "octets queue 6", "octets queue 7", "octets queue 8"},
        {"discards queue 1", "discards queue 2", "discards queue 3", "discards queue 4", "discards queue 5",
         "discards queue 6", "discards queue 7", "discards queue 8"},
    };
    // Each queue k of a half takes 12 bytes (three 32-bit counters). For example, k = 2 and field
    // = 1 gives 4 + 4 + 24 = 32. Queue 3's discards end at byte 52.
    return Counter32(4 + 4 * field + 12 * k, LABELS[field][queue - 1], DETAIL_VERBOSE);
}

// The three counters of queue k in one half; the label number is first + k, so the same offsets
// get different queue numbers in the two halves.
#define QUEUE(k, first) Queue(k, 0, (first) + (k)), Queue(k, 1, (first) + (k)), Queue(k, 2, (first) + (k))

// Queues 1-4 at 4-51, then a 16-bit filter discard count at 52, just past the last queue.
constexpr decode_field_t LOW_QUEUES[] = {
    QUEUE(0, 1), QUEUE(1, 1), QUEUE(2, 1), QUEUE(3, 1), Counter16(52, "filter discards", DETAIL_VERBOSE),
};
// Same byte layout as the low half; only the queue numbers in the labels (5-8) differ.
constexpr decode_field_t HIGH_QUEUES[] = {
    QUEUE(0, 5), QUEUE(1, 5), QUEUE(2, 5), QUEUE(3, 5), Counter16(52, "filter discards", DETAIL_VERBOSE),
};

#undef QUEUE

// Keys 0 and 8 both fit in the four bits read by sel_low4; any other response kind has no entry.
constexpr decode_entry_t PRIORITY_QUEUE_ENTRIES[] = {
    {0, "Low half", LOW_QUEUES, BLOCK, nullptr, 0},
    {8, "High half", HIGH_QUEUES, BLOCK, nullptr, 0},
};
constexpr decode_table_t priority_queue_table = {RESPONSE_KIND, sel_low4, PRIORITY_QUEUE_ENTRIES, "Response"};

// ---- Variant tables ------------------------------------------------------------------------------

constexpr decode_field_t LINK_PARAMETERS[] = {
    {8, fmt_u16le_decimal, 0, "CRC type", DETAIL_VERBOSE},
    {10, fmt_u16le_decimal, 0, "Maximum Frame", DETAIL_VERBOSE},
    {12, fmt_u8_decimal, 0, "Tx command address", DETAIL_VERBOSE},
    {13, fmt_u8_decimal, 0, "Tx response address", DETAIL_VERBOSE},
    {14, fmt_u8_decimal, 0, "Rx command address", DETAIL_VERBOSE},
    {15, fmt_u8_decimal, 0, "Rx response address", DETAIL_VERBOSE},
    {16, fmt_u16le_decimal, 0, "Maximum window", DETAIL_VERBOSE},
    {18, fmt_u16le_decimal, 0, "Sequence Modulus", DETAIL_VERBOSE},
    {20, fmt_u16le_decimal, 0, "Interframe Delay", DETAIL_VERBOSE},
    {22, fmt_u16le_decimal, 0, "Compression Mode", DETAIL_VERBOSE},
    {24, fmt_u16le_decimal, 0, "Acknowledge timer", DETAIL_VERBOSE},
    {26, fmt_u16le_decimal, 0, "Holdback timer", DETAIL_VERBOSE},
    {28, fmt_u16le_decimal, 0, "Poll timer", DETAIL_VERBOSE},
    {30, fmt_u16le_decimal, 0, "Maximum retries", DETAIL_VERBOSE},
};
// Four 16-bit parameters from offset 8, the same start as the link parameters but a shorter,
// different layout.
constexpr decode_field_t KOLBE_PARAMETERS[] = {
    {8, fmt_u16le_decimal, 0, "Maximum frame", DETAIL_VERBOSE},
    {10, fmt_u16le_decimal, 0, "Acknowledge timer", DETAIL_VERBOSE},
    {12, fmt_u16le_decimal, 0, "Hold timer", DETAIL_VERBOSE},
    {14, fmt_u16le_decimal, 0, "Maximum window", DETAIL_VERBOSE},
};

// Byte offsets of the variant and command code in the command block.
constexpr std::uint32_t VARIANT = 5;
constexpr std::uint32_t COMMAND_CODE = 7;

// Shared by the framing and datalink variant tables. Keys 1, 6 and 7 take the link parameters and
// 5 takes the Kolbe parameters. Each entry carries BLOCK and leads to the null response, because
// the command entries that lead here carry NOTHING.
constexpr decode_entry_t VARIANT_ENTRIES[] = {
    {1, "QMK-hdlc", LINK_PARAMETERS, BLOCK, &null_response_table, 0},
    {5, "Kolbe", KOLBE_PARAMETERS, BLOCK, &null_response_table, 0},
    {6, "PPP", LINK_PARAMETERS, BLOCK, &null_response_table, 0},
    {7, "Frame Relay", LINK_PARAMETERS, BLOCK, &null_response_table, 0},
};
// Both tables select on the same byte and share the same entries; they differ only in label.
constexpr decode_table_t framing_variant_table = {VARIANT, sel_u8, VARIANT_ENTRIES, "Framing variant"};
constexpr decode_table_t datalink_variant_table = {VARIANT, sel_u8, VARIANT_ENTRIES, "Datalink variant"};

// Framing Show: every listed variant leads to the same counters table, so the variant only chooses
// the name shown.
constexpr decode_entry_t FRAMING_SHOW_ENTRIES[] = {
    {1, "QMK-hdlc", {}, BLOCK, &framing_counters_table, 0},
    {5, "Kolbe", {}, BLOCK, &framing_counters_table, 0},
    {6, "PPP", {}, BLOCK, &framing_counters_table, 0},
    {7, "Frame Relay", {}, BLOCK, &framing_counters_table, 0},
};
constexpr decode_table_t framing_show_table = {VARIANT, sel_u8, FRAMING_SHOW_ENTRIES, "Framing variant"};

// Datalink Show: variants 1-2 report link counters, and 3-8 report per-protocol octet counts.
constexpr decode_entry_t DATALINK_SHOW_ENTRIES[] = {
    {1, "LAPb", {}, BLOCK, &link_counters_table, 0},    {2, "QMK-hdlc", {}, BLOCK, &link_counters_table, 0},
    {3, "LLC1", {}, BLOCK, &protocol_octets_table, 0},  {4, "Kolbe", {}, BLOCK, &protocol_octets_table, 0},
    {5, "PPP", {}, BLOCK, &protocol_octets_table, 0},   {6, "VCP", {}, BLOCK, &protocol_octets_table, 0},
    {7, "Chdlc", {}, BLOCK, &protocol_octets_table, 0}, {8, "SMDS", {}, BLOCK, &protocol_octets_table, 0},
};
constexpr decode_table_t datalink_show_table = {VARIANT, sel_u8, DATALINK_SHOW_ENTRIES, "Datalink variant"};

// ---- Command tables ------------------------------------------------------------------------------

constexpr decode_entry_t SYSTEM_COMMAND_ENTRIES[] = {
    {4, "Show", {}, BLOCK, &system_counters_table, LEVEL_COMMAND},
};

// Eleven 16-bit parameters from offset 8, printed in hex.
constexpr decode_field_t LINE_PARAMETERS[] = {
    {8, fmt_u16le_hex, 0, "Modem Control", DETAIL_VERBOSE},
    {10, fmt_u16le_hex, 0, "Idle Condition", DETAIL_VERBOSE},
    {12, fmt_u16le_hex, 0, "Line Drivers", DETAIL_VERBOSE},
    {14, fmt_u16le_hex, 0, "Clock mode", DETAIL_VERBOSE},
    {16, fmt_u16le_hex, 0, "Clock Rate", DETAIL_VERBOSE},
    {18, fmt_u16le_hex, 0, "Loopback Mode", DETAIL_VERBOSE},
    {20, fmt_u16le_hex, 0, "Line Encoding", DETAIL_VERBOSE},
    {22, fmt_u16le_hex, 0, "DCD timer", DETAIL_VERBOSE},
    {24, fmt_u16le_hex, 0, "CTS timer", DETAIL_VERBOSE},
    {26, fmt_u16le_hex, 0, "Communications mode", DETAIL_VERBOSE},
    {28, fmt_u16le_hex, 0, "Alt Clock Rate", DETAIL_VERBOSE},
};
// The one parameter byte at offset 8 is shown as modem control bit names.
constexpr decode_field_t SET_SIGNALS_FIELDS[] = {
    {8, fmt_flags8, 0, modem_control_flags, DETAIL_VERBOSE},
};
// Keys follow the command code at offset 7. Code 4 leads to the port response and every other code
// leads to the null response.
constexpr decode_entry_t PHYSICAL_COMMAND_ENTRIES[] = {
    {1, "Configure", LINE_PARAMETERS, BLOCK, &null_response_table, LEVEL_COMMAND},
    {2, "Start", {}, BLOCK, &null_response_table, LEVEL_COMMAND},
    {3, "Stop", {}, BLOCK, &null_response_table, LEVEL_COMMAND},
    {4, "Show", {}, BLOCK, &physical_response_table, LEVEL_COMMAND},
    {5, "Set Signals", SET_SIGNALS_FIELDS, BLOCK, &null_response_table, LEVEL_COMMAND},
};

// Configure, Show and Set leave the length to the variant table they pass to, so these entries
// carry NOTHING. Start and Stop end here and carry BLOCK themselves.
constexpr decode_entry_t FRAMING_COMMAND_ENTRIES[] = {
    {1, "Configure", {}, NOTHING, &framing_variant_table, LEVEL_COMMAND},
    {2, "Start", {}, BLOCK, &null_response_table, LEVEL_COMMAND},
    {3, "Stop", {}, BLOCK, &null_response_table, LEVEL_COMMAND},
    {4, "Show", {}, NOTHING, &framing_show_table, LEVEL_COMMAND},
    {5, "Set", {}, NOTHING, &framing_variant_table, LEVEL_COMMAND},
};
// Same shape as the framing command entries, but Show leads to the datalink show table and its two
// kinds of counters.
constexpr decode_entry_t DATALINK_COMMAND_ENTRIES[] = {
    {1, "Configure", {}, NOTHING, &datalink_variant_table, LEVEL_COMMAND},
    {2, "Start", {}, BLOCK, &null_response_table, LEVEL_COMMAND},
    {3, "Stop", {}, BLOCK, &null_response_table, LEVEL_COMMAND},
    {4, "Show", {}, NOTHING, &datalink_show_table, LEVEL_COMMAND},
    {5, "Set", {}, NOTHING, &datalink_variant_table, LEVEL_COMMAND},
};

constexpr decode_entry_t OSI_COMMAND_ENTRIES[] = {
    {4, "Show", {}, BLOCK, &osi_counters_table, LEVEL_COMMAND},
};
// Shared by the IP, Bridging and IPX command tables, which all answer Show with the plain
// response.
constexpr decode_entry_t PLAIN_SHOW_ENTRIES[] = {
    {4, "Show", {}, BLOCK, &plain_response_table, LEVEL_COMMAND},
};
constexpr decode_entry_t FRAME_RELAY_COMMAND_ENTRIES[] = {
    {4, "Show", {}, BLOCK, &frame_relay_counters_table, LEVEL_COMMAND},
};

// Builds one half of an offset/value pair of 16-bit words. Pair n takes 4 bytes from 8, the offset
// word first and the value word 2 bytes later. For example, n = 3 with value true gives 8 + 12 + 2
// = 22.
constexpr decode_field_t OffsetOrValue(int n, bool value)
{
    constexpr const char* OFFSETS[] = {"Offset 0", "Offset 1", "Offset 2",
                                       "Offset 3", "Offset 4", "Offset 5"};
    constexpr const char* VALUES[] = {"Value  0", "Value  1", "Value  2", "Value  3", "Value  4", "Value  5"};
    // n must be 0-5, the bounds of both label arrays.
    return {8 + 4 * n + (value ? 2 : 0), fmt_u16le_hex, 0, value ? VALUES[n] : OFFSETS[n], DETAIL_VERBOSE};
}

#define PAIR(n) OffsetOrValue(n, false), OffsetOrValue(n, true)

// Six pairs in offset-then-value order, covering bytes 8-31.
constexpr decode_field_t PRIORITY_PAIRS[] = {PAIR(0), PAIR(1), PAIR(2), PAIR(3), PAIR(4), PAIR(5)};

#undef PAIR

// Set (5) and Priority chan set (7) share the pair layout. All codes except Show (4) lead to the
// null response.
constexpr decode_entry_t PRIORITY_COMMAND_ENTRIES[] = {
    {1, "Configure", {}, BLOCK, &null_response_table, LEVEL_COMMAND},
    {2, "Start", {}, BLOCK, &null_response_table, LEVEL_COMMAND},
    {3, "Stop", {}, BLOCK, &null_response_table, LEVEL_COMMAND},
    {4, "Show", {}, BLOCK, &priority_queue_table, LEVEL_COMMAND},
    {5, "Set", PRIORITY_PAIRS, BLOCK, &null_response_table, LEVEL_COMMAND},
    {6, "Priority chan config", {}, BLOCK, &null_response_table, LEVEL_COMMAND},
    {7, "Priority chan set", PRIORITY_PAIRS, BLOCK, &null_response_table, LEVEL_COMMAND},
};

// Each command table selects by the code byte at offset 7; three of them share one entry list.
constexpr decode_table_t system_command_table = {COMMAND_CODE, sel_u8, SYSTEM_COMMAND_ENTRIES, "Command"};
constexpr decode_table_t physical_command_table = {COMMAND_CODE, sel_u8, PHYSICAL_COMMAND_ENTRIES, "Command"};
constexpr decode_table_t framing_command_table = {COMMAND_CODE, sel_u8, FRAMING_COMMAND_ENTRIES, "Command"};
constexpr decode_table_t datalink_command_table = {COMMAND_CODE, sel_u8, DATALINK_COMMAND_ENTRIES, "Command"};
constexpr decode_table_t osi_command_table = {COMMAND_CODE, sel_u8, OSI_COMMAND_ENTRIES, "Command"};
constexpr decode_table_t ip_command_table = {COMMAND_CODE, sel_u8, PLAIN_SHOW_ENTRIES, "Command"};
constexpr decode_table_t bridging_command_table = {COMMAND_CODE, sel_u8, PLAIN_SHOW_ENTRIES, "Command"};
constexpr decode_table_t frame_relay_command_table = {COMMAND_CODE, sel_u8, FRAME_RELAY_COMMAND_ENTRIES,
                                                      "Command"};
constexpr decode_table_t ipx_command_table = {COMMAND_CODE, sel_u8, PLAIN_SHOW_ENTRIES, "Command"};
constexpr decode_table_t priority_command_table = {COMMAND_CODE, sel_u8, PRIORITY_COMMAND_ENTRIES, "Command"};

// ---- Command classes -----------------------------------------------------------------------------

constexpr decode_field_t Variant(const name_list_t& list, std::uint32_t count)
{
    // The count is the size of the chosen variant list, heading included.
    return {5, fmt_list_u8, count, list, DETAIL_VERBOSE};
}
// Shared by every class that has fields.
constexpr decode_field_t CHANNEL = {6, fmt_u8_decimal, 0, "Channel", DETAIL_BRIEF};
constexpr decode_field_t Command(const name_list_t& list)
{
    // The 9 is the length of each of the six command name lists, heading included.
    return {7, fmt_list_u8, 9, list, DETAIL_BRIEF};
}

// Only the System, Framing and Datalink classes show the variant byte; the other classes list just
// channel and command.
constexpr decode_field_t SYSTEM_FIELDS[] = {Variant(system_variants, std::size(SYSTEM_VARIANT_NAMES)),
                                            CHANNEL, Command(system_commands)};
constexpr decode_field_t PHYSICAL_FIELDS[] = {CHANNEL, Command(physical_commands)};
constexpr decode_field_t FRAMING_FIELDS[] = {Variant(framing_variants, std::size(FRAMING_VARIANT_NAMES)),
                                             CHANNEL, Command(set_commands)};
constexpr decode_field_t DATALINK_FIELDS[] = {Variant(datalink_variants, std::size(DATALINK_VARIANT_NAMES)),
                                              CHANNEL, Command(datalink_commands)};
constexpr decode_field_t SET_CLASS_FIELDS[] = {CHANNEL, Command(set_commands)};
constexpr decode_field_t BRIDGING_FIELDS[] = {CHANNEL, Command(bridging_commands)};
constexpr decode_field_t PRIORITY_FIELDS[] = {CHANNEL, Command(priority_commands)};

// Class byte keys 1-11. Circuit has no fields and no command table. Every class entry carries
// NOTHING, so the length is taken in a lower table.
constexpr decode_entry_t CLASS_ENTRIES[] = {
    {1, "System", SYSTEM_FIELDS, NOTHING, &system_command_table, LEVEL_COMMAND},
    {2, "Physical", PHYSICAL_FIELDS, NOTHING, &physical_command_table, LEVEL_COMMAND},
    {3, "Framing", FRAMING_FIELDS, NOTHING, &framing_command_table, LEVEL_COMMAND},
    {4, "Datalink", DATALINK_FIELDS, NOTHING, &datalink_command_table, LEVEL_COMMAND},
    {5, "Circuit", {}, NOTHING, nullptr, LEVEL_COMMAND},
    {6, "OSI", SET_CLASS_FIELDS, NOTHING, &osi_command_table, LEVEL_COMMAND},
    {7, "IP", SET_CLASS_FIELDS, NOTHING, &ip_command_table, LEVEL_COMMAND},
    {8, "Bridging", BRIDGING_FIELDS, NOTHING, &bridging_command_table, LEVEL_COMMAND},
    {9, "FrameRelay", SET_CLASS_FIELDS, NOTHING, &frame_relay_command_table, LEVEL_COMMAND},
    {10, "IPX", SET_CLASS_FIELDS, NOTHING, &ipx_command_table, LEVEL_COMMAND},
    {11, "Priority", PRIORITY_FIELDS, NOTHING, &priority_command_table, LEVEL_COMMAND},
};

// The build fails if any array named here changes size. Two of them back the hard-coded 9 in
// Command.
static_assert(std::size(SYSTEM_COMMAND_NAMES) == 9 && std::size(PRIORITY_COMMAND_NAMES) == 9 &&
                  std::size(SYSTEM_VARIANT_NAMES) == 8 && std::size(FRAMING_VARIANT_NAMES) == 11 &&
                  std::size(DATALINK_VARIANT_NAMES) == 12 && std::size(CABLE_TYPE_NAMES) == 17,
              "the lists' counts are the fields' params");

} // namespace

// The root table: it selects on the class byte at offset 4 and leads to the command tables above.
constexpr decode_table_t command_class_table = {4, sel_u8, CLASS_ENTRIES, "Command"};

namespace
{

// All 25 tables defined in this file, starting with the class table.
const decode_table_t* const TABLES[] = {
    &command_class_table,       &system_command_table,  &physical_command_table,     &framing_command_table,
    &datalink_command_table,    &osi_command_table,     &ip_command_table,           &bridging_command_table,
    &frame_relay_command_table, &ipx_command_table,     &priority_command_table,     &framing_variant_table,
    &datalink_variant_table,    &framing_show_table,    &datalink_show_table,        &null_response_table,
    &plain_response_table,      &system_counters_table, &framing_counters_table,     &link_counters_table,
    &protocol_octets_table,     &osi_counters_table,    &frame_relay_counters_table, &physical_response_table,
    &priority_queue_table,
};
// All eleven name lists, including the cable type and modem state lists used by the port groups.
const name_list_t* const LISTS[] = {
    &system_commands,   &physical_commands, &set_commands,    &datalink_commands,
    &bridging_commands, &priority_commands, &system_variants, &framing_variants,
    &datalink_variants, &cable_types,       &modem_states,
};
// Both flag tables: modem control for the Set Signals parameters and modem signals for the port
// response.
const flag_table_t* const FLAG_TABLES[] = {&modem_control_flags, &modem_signal_flags};

} // namespace

// The counts come from std::size, so they stay correct when a table, list or flag table is added
// to the arrays above.
const decoder_catalogue_t commands_catalogue = {
    "line-card commands",
    TABLES,
    std::size(TABLES),
    LISTS,
    std::size(LISTS),
    FLAG_TABLES,
    std::size(FLAG_TABLES),
    nullptr,
    0,
};
