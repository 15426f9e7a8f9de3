// Traffic between the line cards of the multi-card routers: the 68-byte
// packet descriptor in front of a packet passed between cards (DME), and the
// inter-card control messages (ICC) by which the management processor reads
// and writes card, port, forwarding and ATM tables.
//
// Descriptor (16-bit values big-endian): 0-1 done and null flags and the
// final packet address in 8-byte words, 2 bytes used in the last word (bits
// 5-7), 3 queue, 4-5 timestamp, 5-6 VLAN, 7 protocol group, 8 encapsulations,
// 9 packet kinds, 10-11 destination channel, 12 receive-to-transmit flags,
// 13-15 received port and channel, 16-19 address indexes, 20 pool, 21 target
// queue, 22 subtypes, 23 protocol index, 24 destination port, 25 sniff flags,
// address operation and protocol specifier, 26-27 specifiers.
//
// ICC message: 0 function, 1 status, 2-3 opcode, 4-5 ICC number, 6-7
// parameter length n, then n parameter bytes; messages follow each other.
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/intercard.h"
#include "oxet/engine/decoders/lan.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace
{

// Level given to every descriptor kind entry and every ICC function entry; the trace header entry
// carries 0 instead.
constexpr std::uint16_t LEVEL_KIND = 1;
// Bytes every descriptor kind entry consumes, whatever the packet kind; dme_computed_length also
// falls back to this end when the packet runs past the data.
constexpr int DESCRIPTOR_SIZE = 68;
// Function, status, opcode, ICC number and parameter length; icc_messages needs all of them before
// it can size a message, and the trace header entry covers exactly this many bytes.
constexpr int ICC_HEADER_SIZE = 8;

// ---- Descriptor ----------------------------------------------------------------------------------

constexpr const char* RX_ENCAPSULATION_NAMES[] = {
    "Rx Encapsulation", "no_encap", "hubport",    "hubport2",  "gigaport",           "prh_encap",
    "macmux_encap",     "vc_mpx",   "vc_mpx_crc", "llc_encap", "llc_encap_with_crc", "illegal",
    "illegal",          "illegal",  "illegal",    "illegal",   "other_encap",        "illegal",
};
// Name for name the same as the receive list, so one encapsulation value reads alike in both
// nibbles of byte 8; as in every list here, the first string is the field's title.
constexpr const char* DEST_ENCAPSULATION_NAMES[] = {
    "Dest Encapsulation",
    "no_encap",
    "hubport",
    "hubport2",
    "gigaport",
    "prh_encap",
    "macmux_encap",
    "vc_mpx",
    "vc_mpx_crc",
    "llc_encap",
    "llc_encap_with_crc",
    "illegal",
    "illegal",
    "illegal",
    "illegal",
    "illegal",
    "other_encap",
    "illegal",
};
// After the title the names run from value 0, so 9 is "ATM Raw IP", matching the values
// KIND_ENTRIES selects on from the same nibble of byte 9.
constexpr const char* CURRENT_KIND_NAMES[] = {
    "Current Packet Type",
    "Other",
    "FDDI",
    "Ethernet",
    "802.3",
    "RAW IPX",
    "illegal",
    "illegal",
    "illegal",
    "illegal",
    "ATM Raw IP",
    "ATM other MAC",
    "ATM Other",
    "illegal",
};
// Numbered like the current-kind list but read from the low nibble of byte 9, where 3 is "NI" and
// 15 is "Any".
constexpr const char* DEST_KIND_NAMES[] = {
    "Dest Packet Type", "Other",   "FDDI",    "NI",      "illegal",    "illegal",
    "illegal",          "illegal", "illegal", "illegal", "ATM Raw IP", "illegal",
    "ATM Other",        "illegal", "illegal", "illegal", "Any",        "illegal",
};
// Read from the high nibble of byte 20; only values 0 to 2 have names of their own.
constexpr const char* POOL_NAMES[] = {
    "Pool type", "normal buffer", "control buffer", "local buffer", "illegal",
};
// Read from bits 4-5 of byte 25, a byte shared with the sniff flags and the protocol specifier.
constexpr const char* SA_OPERATION_NAMES[] = {
    "SA operation", "none", "Copy unknown", "Copy wrong", "Update SA age", "illegal",
};
// Each list is registered in the catalogue at the end as well as used by the descriptor fields.
constexpr name_list_t rx_encapsulations = make_name_list(RX_ENCAPSULATION_NAMES);
constexpr name_list_t dest_encapsulations = make_name_list(DEST_ENCAPSULATION_NAMES);
constexpr name_list_t current_kinds = make_name_list(CURRENT_KIND_NAMES);
constexpr name_list_t dest_kinds = make_name_list(DEST_KIND_NAMES);
constexpr name_list_t pools = make_name_list(POOL_NAMES);
constexpr name_list_t sa_operations = make_name_list(SA_OPERATION_NAMES);

// The entry with mask 0 is the table's title; the two masks are the top bits of byte 0, the same
// bits dme_computed_length strips from the packet address.
constexpr flag_entry_t DESCRIPTOR_FLAGS[] = {{0, "flags"}, {0x80, "Done"}, {0x40, "Null"}};
// Applied to byte 12; the named bits are its low five.
constexpr flag_entry_t RX_TO_TX_FLAGS[] = {
    {0, "rx to tx flags"}, {0x10, "Expired"},      {0x08, "Multicast"},         {0x04, "Strip CRC"},
    {0x02, "Add CRC"},     {0x01, "Reverse Addr"}, {0xFF, "Reserved bits set"},
};
// The top two bits of byte 25; its lower bits belong to the SA operation and the protocol
// specifier.
constexpr flag_entry_t SNIFF_FLAGS[] = {{0, "sniff flags"}, {0x80, "Source"}, {0x40, "Desination"}};
constexpr flag_table_t descriptor_flags = make_flag_table(DESCRIPTOR_FLAGS);
constexpr flag_table_t rx_to_tx_flags = make_flag_table(RX_TO_TX_FLAGS);
constexpr flag_table_t sniff_flags = make_flag_table(SNIFF_FLAGS);

// The packet length counts from this descriptor offset.
constexpr std::uint32_t LENGTH_FROM = 12;

// Each row gives a byte offset, a formatter, its parameter, a label or table and the detail level.
// For the hex and decimal formatters a nonzero parameter is a mask of bits cleared first: 0xC000
// drops the done and null flags from bytes 0-1, 0xF0 keeps the low nibble of byte 25. The div
// formatters divide instead: 32 leaves bits 5-7 of byte 2, 4 the top six bits of byte 22.
constexpr decode_field_t DESCRIPTOR_FIELDS[] = {
    {3, fmt_u8_decimal, 0, "Queue number", DETAIL_VERBOSE},
    {2, fmt_u8_div, 32, "Bytes in last word", DETAIL_VERBOSE},
    {0, fmt_u16be_hex, 0xC000, "Final packet address", DETAIL_VERBOSE},
    // Brief output as well: the length bounds the packet in both.
    {0, dme_computed_length, LENGTH_FROM, "Computed length", DETAIL_BRIEF},
    {0, fmt_flags8, 0, descriptor_flags, DETAIL_VERBOSE},
    {4, fmt_u16be_div, 16, "Timestamp", DETAIL_VERBOSE},
    {5, fmt_u16be_hex, 0xF000, "VLAN", DETAIL_VERBOSE},
    {7, fmt_u8_decimal, 0, "Protocol group", DETAIL_VERBOSE},
    {8, fmt_list_bits4_7, std::size(RX_ENCAPSULATION_NAMES), rx_encapsulations, DETAIL_VERBOSE},
    {8, fmt_list_bits0_3, std::size(DEST_ENCAPSULATION_NAMES), dest_encapsulations, DETAIL_VERBOSE},
    {9, fmt_list_bits4_7, std::size(CURRENT_KIND_NAMES), current_kinds, DETAIL_VERBOSE},
    {9, fmt_list_bits0_3, std::size(DEST_KIND_NAMES), dest_kinds, DETAIL_VERBOSE},
    {10, fmt_u16be_decimal, 0, "Destination channel", DETAIL_VERBOSE},
    {12, fmt_flags8, 0, rx_to_tx_flags, DETAIL_VERBOSE},
    {13, fmt_u8_decimal, 0, "Received port", DETAIL_VERBOSE},
    {14, fmt_u16be_decimal, 0, "Received channel", DETAIL_VERBOSE},
    {16, fmt_u16be_decimal, 0, "SA index", DETAIL_VERBOSE},
    {18, fmt_u16be_decimal, 0, "DA index", DETAIL_VERBOSE},
    {20, fmt_list_bits4_7, std::size(POOL_NAMES), pools, DETAIL_VERBOSE},
    {21, fmt_u8_decimal, 0, "Target Queue", DETAIL_VERBOSE},
    {22, fmt_u8_decimal, 0xFC, "Destination subtype", DETAIL_VERBOSE},
    {22, fmt_u8_div, 4, "Source subtype", DETAIL_VERBOSE},
    {23, fmt_u8_decimal, 0, "Protocol index", DETAIL_VERBOSE},
    {24, fmt_u8_decimal, 0, "Destination port", DETAIL_VERBOSE},
    {25, fmt_flags8, 0, sniff_flags, DETAIL_VERBOSE},
    {25, fmt_list_bits4_5, std::size(SA_OPERATION_NAMES), sa_operations, DETAIL_VERBOSE},
    {25, fmt_u8_decimal, 0xF0, "Protocol Specifier", DETAIL_VERBOSE},
    {26, fmt_u8_decimal, 0, "Source Specifier", DETAIL_VERBOSE},
    {27, fmt_u8_decimal, 0, "Destination Specifier", DETAIL_VERBOSE},
};

// Every kind takes exactly the 68 descriptor bytes; what follows goes to the entry's next table.
constexpr decode_length_t DESCRIPTOR = {len_const_within, DESCRIPTOR_SIZE};

// Chosen by the high nibble of byte 9. Ethernet, 802.3 and raw IPX continue into csma_crc_table
// and FDDI into fddi_table; the other kinds have no next table.
constexpr decode_entry_t KIND_ENTRIES[] = {
    {0, "Other", DESCRIPTOR_FIELDS, DESCRIPTOR, nullptr, LEVEL_KIND},
    {1, "FDDI", DESCRIPTOR_FIELDS, DESCRIPTOR, &fddi_table, LEVEL_KIND},
    {2, "Ethernet", DESCRIPTOR_FIELDS, DESCRIPTOR, &csma_crc_table, LEVEL_KIND},
    {3, "802.3", DESCRIPTOR_FIELDS, DESCRIPTOR, &csma_crc_table, LEVEL_KIND},
    {4, "RAW IPX", DESCRIPTOR_FIELDS, DESCRIPTOR, &csma_crc_table, LEVEL_KIND},
    {9, "ATM RAW IP", DESCRIPTOR_FIELDS, DESCRIPTOR, nullptr, LEVEL_KIND},
    {10, "ATM other MAC", DESCRIPTOR_FIELDS, DESCRIPTOR, nullptr, LEVEL_KIND},
    {11, "ATM Other", DESCRIPTOR_FIELDS, DESCRIPTOR, nullptr, LEVEL_KIND},
};

// ---- ICC messages ----------------------------------------------------------------------------------

constexpr std::uint32_t WRITE_FORWARDING_ENTRY = 87;
// The two opcodes with a layout of their own; every other opcode gets a hex dump of its
// parameters.
constexpr std::uint32_t WRITE_DOMAIN_CLASS_TABLE = 126;
// Bytes per rule of the domain class table; the first rule starts 12 bytes into the message, after
// the header, link, table and rule count.
constexpr int RULE_SIZE = 12;

// Class names for the 16-bit words of a rule; lists 1 to 3 end in "WILD", which ClassName returns
// for any index of 16 or more.
constexpr const char* CLASS_LIST_1[] = {
    "unknown",      "lookup",         "lookup_always",   "fwd_dynamic",
    "fwd_static",   "term_this_port", "term_other_port", "mcast_v_isis",
    "mcast_v_esis", "mcast_iv",       "mcast_broadcast", "mcast_brg",
    "mcast_ospf",   "filter",         "mcast_appletalk", "unused1",
    "WILD",
};
constexpr const char* CLASS_LIST_2[] = {
    "unknown", "lookup",  "lookup_always", "fwd_dynamic", "fwd_static", "filter",
    "unused9", "unused8", "unused7",       "unused6",     "unused5",    "unused4",
    "unused3", "unused2", "unused1",       "breakpoint",  "WILD",
};
constexpr const char* CLASS_LIST_3[] = {
    "unknown",       "lookup",       "term_always",   "brg_fwd", "rou_iv",      "rou_v",
    "rou_ip",        "non_rou_ctrl", "mop_boot_ctrl", "filter",  "rou_ip_ctrl", "rou_ipx",
    "rou_appletalk", "unused3",      "unused2",       "unused1", "WILD",
};
constexpr const char* CLASS_LIST_4[] = {
    "unknown",         "lookup",           "rou_data_ip",         "rou_data_v",
    "rou_data_iv",     "mop_boot_ctrl",    "brg_fwd_dynamic",     "brg_fwd_static",
    "non_rou_ctrl",    "icc_mpc_response", "icc_hfa_response",    "icc_flc_event",
    "brg_ctrl",        "rou_ctrl_ip",      "rou_ctrl_iv",         "rou_ctrl_v_esis",
    "rou_ctrl_v_isis", "other_port_pkt",   "brg_fwd_dyn_unkprot", "brg_fwd_stat_unkprot",
    "rou_data_ipx",    "rou_appletalk",    "poss_null_internet",  "rou_ctrl_ipx",
    "rou_ctrl_ospf",   "filter",
};
// ClassName's clamping depends on these counts; a name added or lost changes which index maps to
// the last entry.
static_assert(std::size(CLASS_LIST_1) == 17 && std::size(CLASS_LIST_2) == 17 &&
                  std::size(CLASS_LIST_3) == 17 && std::size(CLASS_LIST_4) == 26,
              "class lists");

// The name of a class index, limited to the list's last name.
template <std::size_t N> const char* ClassName(const char* const (&list)[N], std::uint32_t index)
{
    // Indexes past the end take the last name instead of reading beyond the array: index 40 gives
    // "filter" in CLASS_LIST_4 and "WILD" in CLASS_LIST_1.
    return list[std::min<std::size_t>(index, N - 1)];
}

// Names for the 16-bit opcode at message bytes 2-3, as printed by OtherMessage; the values are
// sparse, so value and name are paired rather than listed by position.
constexpr value_entry_t OPCODE_ENTRIES[] = {
    {0, "NULL"},
    {1, "RD_PHYS_PORT_CHARS"},
    {2, "WR_PHYS_PORT_CHARS"},
    {3, "RD_PHYS_PORT_STATUS"},
    {4, "WR_PHYS_PORT_ACTION"},
    {5, "RD_PHYS_PORT_COUNTERS"},
    {6, "NEW_RD_PHYS_PORT_CHARS"},
    {7, "NEW_WR_PHYS_PORT_CHARS"},
    {8, "NEW_RD_PHYS_PORT_STATUS"},
    {10, "NEW_RD_PHYS_PORT_COUNTERS"},
    {18, "NEW_RD_FDDI_DLINK_TYPE_CHARS"},
    {19, "NEW_WR_FDDI_DLINK_TYPE_CHARS"},
    {20, "NEW_RD_FDDI_DLINK_CHARS"},
    {21, "NEW_WR_FDDI_DLINK_CHARS"},
    {22, "NEW_RD_FDDI_DLINK_STATUS"},
    {24, "NEW_RD_FDDI_DLINK_COUNTERS"},
    {26, "NEW_RD_STATION_DLINK_CHARS"},
    {27, "NEW_WR_STATION_DLINK_CHARS"},
    {29, "NEW_RD_STATION_DLINK_COUNTERS"},
    {33, "RD_DLINK_GET_NIF"},
    {34, "RD_DLINK_GET_SIF"},
    {35, "RD_DLINK_GET_ECHO"},
    {36, "RD_FDDI_DLINK_CHARS"},
    {37, "WR_FDDI_DLINK_CHARS"},
    {38, "RD_FDDI_DLINK_STATUS"},
    {39, "WR_FDDI_DLINK_ACTION"},
    {40, "RD_FDDI_DLINK_COUNTERS"},
    {41, "EV_FDDI_DLINK_EVENT"},
    {42, "RD_STATION_DLINK_CHARS"},
    {43, "WR_STATION_DLINK_CHARS"},
    {44, "RD_STATION_DLINK_STATUS"},
    {45, "RD_STATION_DLINK_COUNTERS"},
    {46, "RD_STATION_GLOBAL_STATUS"},
    {47, "EV_DLINK_SMT_EVENT"},
    {48, "RD_FLC_COUNTERS"},
    {81, "RD_PORT_CHARS"},
    {82, "WR_PORT_CHARS"},
    {83, "RD_PORT_COUNTERS"},
    {84, "EV_PORT_EVENT"},
    {85, "RD_FWD_DBASE"},
    {86, "RD_FWD_ENTRY"},
    {87, "WR_FWD_ENTRY"},
    {88, "RD_SA_LIST"},
    {89, "RD_AGED_LIST"},
    {90, "RD_FC_TYPE"},
    {91, "WR_FC_TYPE"},
    {92, "RD_PROTOCOL_ID"},
    {93, "WR_PROTOCOL_ID"},
    {94, "RD_SAP"},
    {95, "WR_SAP"},
    {96, "RD_TT_SIZE"},
    {97, "WR_TT_SIZE"},
    {98, "RD_SVC_TABLE"},
    {99, "WR_SVC_TABLE"},
    {100, "RD_HASH_POLY"},
    {101, "WR_HASH_POLY"},
    {102, "RD_PRH"},
    {103, "WR_PRH"},
    {104, "RD_AGING_CHAR"},
    {105, "WR_AGING_CHAR"},
    {106, "RD_IR_RATE_LIMIT"},
    {107, "WR_IR_RATE_LIMIT"},
    {108, "RD_IT_RATE_LIMIT"},
    {109, "WR_IT_RATE_LIMIT"},
    {110, "RD_SVC"},
    {111, "WR_SVC"},
    {112, "RD_QUE_ALLOC"},
    {113, "WR_QUE_ALLOC"},
    {114, "RD_QUE_ENABLES"},
    {115, "WR_QUE_ENABLES"},
    {116, "RD_CLASS_SPEC_SIZES"},
    {117, "WR_CLASS_SPEC_SIZES"},
    {118, "RD_DOMAIN_CLASS_ATTR"},
    {119, "WR_DOMAIN_CLASS_ATTR"},
    {120, "WR_DEL_FC_TYPE"},
    {121, "WR_DEL_PROTOCOL_ID"},
    {122, "WR_DEL_SAP"},
    {123, "WR_DEL_FWD_ENTRY"},
    {124, "RD_OB_RCV_PC_TABLE"},
    {125, "WR_OB_RCV_PC_TABLE"},
    {126, "WR_DOMAIN_CLASS_TABLE"},
    {127, "WR_PC_TABLE_FGC"},
    {144, "RD_ATM_INTF_CFG_TABLE"},
    {145, "RD_ATM_INTF_DS3_PLCP_TABLE"},
    {146, "RD_ATM_INTF_SONET_TC_TABLE"},
    {147, "RD_ATM_VC_CONNECTION_TABLE"},
    {148, "WR_ATM_VC_CONNECTION_TABLE"},
    {152, "RD_DSX3_CFG_TABLE"},
    {153, "WR_DSX3_CFG_TABLE"},
    {154, "RD_DSX3_STATS_TABLE"},
    {160, "RD_SON_MEDIUM_TABLE"},
    {161, "RD_SON_STATS_TABLE"},
    {162, "WR_SON_CONFIG_TABLE"},
    {163, "RD_SON_CONFIG_TABLE"},
    {164, "RD_ION_INTF_DS3_TABLE"},
    {165, "WR_ION_INTF_DS3_TABLE"},
    {166, "RD_ION_INTF_ATM_TABLE"},
    {167, "WR_ION_INTF_ATM_TABLE"},
    {168, "RD_ION_VC_CONNECTION_TABLE"},
    {169, "WR_ION_VC_CONNECTION_TABLE"},
    {170, "RD_ION_INTF_CFG_TABLE"},
    {171, "WR_ION_INTF_CFG_TABLE"},
    {172, "RD_ION_INTF_SONET_TABLE"},
    {173, "WR_ION_INTF_SONET_TABLE"},
    {177, "RD_CARD_CHARS"},
    {178, "WR_CARD_CHARS"},
    {179, "RD_CARD_STATUS"},
    {180, "WR_CARD_ACTION"},
    {181, "RD_CSR"},
    {182, "WR_CSR"},
    {183, "RD_CURRENT_TIME"},
    {184, "WR_CURRENT_TIME"},
    {185, "WR_START_IMAGE_LOAD"},
    {186, "WR_LOAD_IMAGE_SECTION"},
    {187, "WR_LOAD_IMAGE_COMPLETE"},
    {189, "RD_START_MEMORY_DUMP"},
    {190, "RD_DUMP_MEMORY_SECTION"},
    {192, "RD_ERROR_LOG"},
    {193, "WR_CLEAR_ERROR_LOG"},
    {195, "RD_MODULE_REVS"},
    {196, "WR_ERROR_LOG"},
    // The operations of the ATM line card with DS3 and SONET interfaces.
    {208, "RD_ATMLC_DS3_PLCP_TABLE"},
    {209, "RD_ATMLC_SONET_TABLE"},
    {210, "RD_ATMLC_ATM_STATS"},
    {211, "RD_ATMLC_DS3_STATS"},
    {212, "RD_ATMLC_SONET_STATS"},
    {213, "WR_ATMLC_PHYS_ACTION"},
    {214, "WR_ATMLC_DLINK_ACTION"},
    {215, "RD_ATMLC_VC_TABLE"},
    {216, "WR_ATMLC_VC_TABLE"},
    {217, "WR_ATMLC_DEL_VC_TABLE"},
    {218, "EV_ATMLC_DS3_EVENT"},
    {219, "EV_ATMLC_SONET_EVENT"},
    {220, "EV_ATMLC_DLINK_EVENT"},
    {240, "WR_DIS_FWD_QUEUES"},
    {241, "WR_ENA_FWD_QUEUES"},
    {242, "WR_SET_LOOPBACK"},
    {243, "WR_SEND_PKT"},
    {244, "RD_GET_PKT"},
    {245, "RD_QUEUE_COUNTS"},
    {246, "WR_CLEAR_CTRS"},
    {247, "WR_EVENT_CONTROL"},
    {248, "WR_TIME_CONTROL"},
};
// Pins the row count so a dropped or doubled row fails to compile.
static_assert(std::size(OPCODE_ENTRIES) == 143, "the opcode table");
// Also registered in VALUE_TABLES for the catalogue.
constexpr name_table_t icc_opcodes = make_name_table(OPCODE_ENTRIES);

// A formatter called for one part of a message line; text of a read past the
// message is dropped.
void Show(decode_ctx_t* context, decode_format_t format, std::uint32_t param, const decode_arg_t& arg,
          int offset)
{
    // line_used is saved so a failed read can take back the label the formatter already wrote.
    int before = context->line_used;
    // Cleared first so a short read left over from an earlier part cannot erase this one.
    context->short_read = false;
    format(context, param, arg, offset);
    // Only text added by this call is dropped; a line that shrank is left alone. Example: a line
    // at 30 characters that a short read left at 45 is cut back to 30.
    if (context->short_read && context->line_used >= before)
    {
        context->line_used = before;
        context->line[before] = '\0';
    }
    // Cleared again so the caller sees no short read from a part already handled.
    context->short_read = false;
}

// The field "ICC <number>" with no value.
void IccLabel(decode_ctx_t* context, std::uint32_t number)
{
    // Room for "ICC ", any 16-bit number and the terminator.
    char label[24];
    std::snprintf(label, sizeof label, "ICC %u", number);
    field_begin(context, label);
}

// Offsets count from the message start: status 1, ICC number 4-5, link 8, MAC address 9-14, link
// ID 15, flags 17, class words 20-21 and 24-25, DA service class 26-27. The output takes three
// lines.
void WriteForwardingEntry(decode_ctx_t* context, int at)
{
    IccLabel(context, context->u16be(at + 4));
    Show(context, fmt_u8_hex, 0, "Write Forwarding Entry - Status", at + 1);
    context->emit_line();
    field_begin(context, "Write Forwarding Entry");
    Show(context, fmt_u8_decimal, 0, "Link", at + 8);
    Show(context, fmt_u8_decimal, 0, " Link ID", at + 15);
    Show(context, fmt_u8_hex, 0, " flags", at + 17);
    // The address is stored with each byte's bits reversed; the formatter turns a copy.
    Show(context, fmt_mac_reversed, 0, " MAC address", at + 9);
    context->emit_line();
    field_begin(context, "Write Forwarding Entry");
    // appendf bypasses Show, so both class words are checked first; with the end narrowed to this
    // message, a short entry prints no class names.
    if (context->has(at + 20, 2) && context->has(at + 24, 2))
    {
        // The first name comes from the top 12 bits of the word at 24, the second from the high
        // byte of the word at 20, each clamped by ClassName.
        context->appendf("%s %s", ClassName(CLASS_LIST_1, context->u16be(at + 24) >> 4),
                         ClassName(CLASS_LIST_2, context->u16be(at + 20) >> 8));
    }
    Show(context, fmt_u16be_hex, 0, " DA service class", at + 26);
}

// parameters is the message's parameter length; the rule loop compares message-relative offsets
// with it.
void WriteDomainClassTable(decode_ctx_t* context, int at, int parameters)
{
    IccLabel(context, context->u16be(at + 4));
    Show(context, fmt_u8_hex, 0, "Write Domain Class Table - Status", at + 1);
    context->emit_line();
    field_begin(context, "Write Domain Class Table");
    Show(context, fmt_u8_decimal, 0, "Link", at + 8);
    Show(context, fmt_u8_decimal, 0, " Table", at + 9);
    Show(context, fmt_u8_decimal, 0, " Number of Rules", at + 10);
    // Rules sit at message offsets 12, 24, 36 and on while below the parameter length: with 36
    // parameter bytes, the rules at 12 and 24 are shown.
    for (int rule = 12; rule < parameters; rule += RULE_SIZE)
    {
        context->emit_line();
        field_begin(context, "Table entry");
        int words = at + rule;
        // A rule's four class words are its bytes 2-9; a rule cut off by the message end prints
        // its label alone.
        if (context->has(words + 2, 8))
        {
            // The first word's high byte, the second word shifted by 4, and the third and fourth
            // whole, each clamped to its own list.
            context->appendf("%s %s %s %s", ClassName(CLASS_LIST_1, context->u16be(words + 2) >> 8),
                             ClassName(CLASS_LIST_2, context->u16be(words + 4) >> 4),
                             ClassName(CLASS_LIST_3, context->u16be(words + 6)),
                             ClassName(CLASS_LIST_4, context->u16be(words + 8)));
        }
    }
}

// Any opcode but the two above: status, opcode name and the parameters as hex from byte 8.
void OtherMessage(decode_ctx_t* context, int at, std::uint32_t opcode, int parameters)
{
    IccLabel(context, context->u16be(at + 4));
    Show(context, fmt_u8_hex, 0, "Status", at + 1);
    print_value_name(context, &icc_opcodes, opcode, " Opcode");
    // The count printed is the parameter length from bytes 6-7, which the caller already found
    // inside the message.
    Show(context, fmt_hex_data, static_cast<std::uint32_t>(parameters), " parameter", at + 8);
}

// The truncated report on a line of its own.
void Truncated(decode_ctx_t* context, int count, int offset)
{
    // The pending line goes out first so the report stands on a line of its own.
    context->flush_line();
    // count is the number of bytes the part needs from offset.
    check_remaining(context, count, 0, offset);
    context->emit_line();
}

} // namespace

// The low 14 bits of bytes 0-1 give the final packet address in 8-byte words, bits 5-7 of byte 2
// the bytes used in the last word, 0 meaning all eight. Example: 0x0010 and 0x60 give 16 * 8 + 3 -
// 8 = 123 bytes; counted from offset 12 (param), the packet ends at 135. Returns lower_end's
// result when the packet fits, else 0.
DECODE_FORMATTER(dme_computed_length)
{
    std::uint16_t word = context->u16be(offset);
    std::uint8_t lastWord = context->u8(offset + 2);
    // A failed read leaves the length unknown, so nothing is printed or lowered.
    if (context->short_read)
    {
        return 0;
    }
    int length = (word & 0x3FFF) * 8;
    // A nonzero count means the last word is partly used, so its unused bytes, 8 minus the count,
    // come off.
    if ((lastWord >> 5) != 0)
    {
        length += (lastWord >> 5) - 8;
    }
    if (context->verbose())
    {
        field_begin(context, arg.label());
        context->appendf("%d", length);
    }
    // A zero address with a partly used last word gives a negative length, hence the max; long
    // long keeps param plus length from wrapping.
    long long packetEnd = static_cast<long long>(param) + std::max(length, 0);
    if (context->remaining(0) < packetEnd)
    {
        // A packet reaching past the data: nothing after the descriptor is decoded.
        // (A record shorter than the descriptor is reported once, by the descriptor's length.)
        if (context->verbose() && context->remaining(0) >= DESCRIPTOR_SIZE)
        {
            Truncated(context, static_cast<int>(packetEnd), 0);
        }
        lower_end(context, DESCRIPTOR_SIZE);
        return 0;
    }
    // The end is lowered to the packet's end, so bytes after the packet lie outside what the next
    // table reads.
    return lower_end(context, packetEnd);
}

// Messages are laid end to end; each is checked whole before any field is read, then shown, and
// the next starts where it ends. A message with 6 parameter bytes takes 14, so the next starts 14
// further on. The walk stops at the end of the data or at the first incomplete message.
DECODE_FORMATTER(icc_messages)
{
    (void)param;
    (void)arg;
    // A message running exactly to the end of the data leaves nothing remaining and ends the loop.
    for (int at = offset; context->remaining(at) > 0;)
    {
        context->flush_line();
        if (!context->has(at, ICC_HEADER_SIZE))
        {
            Truncated(context, ICC_HEADER_SIZE, at);
            break;
        }
        std::uint32_t opcode = context->u16be(at + 2);
        // Up to 65535, so adding the 8-byte header cannot overflow an int.
        int parameters = context->u16be(at + 6);
        int size = ICC_HEADER_SIZE + parameters;
        if (!context->has(at, size))
        {
            // A parameter length past the data ends the walk.
            Truncated(context, size, at);
            break;
        }
        // Reads stay inside the message.
        int savedEnd = context->end;
        context->end = context->base + at + size;
        if (opcode == WRITE_FORWARDING_ENTRY)
        {
            WriteForwardingEntry(context, at);
        }
        else if (opcode == WRITE_DOMAIN_CLASS_TABLE)
        {
            WriteDomainClassTable(context, at, parameters);
        }
        else
        {
            OtherMessage(context, at, opcode, parameters);
        }
        // Restored before advancing; left narrowed, remaining(at) would be zero after the first
        // message and the walk would stop.
        context->end = savedEnd;
        at += size;
        // Each message ends its own line, whichever branch printed it.
        context->emit_line();
    }
    return 0;
}

namespace
{

// A single field that runs icc_messages from the start of the part it is attached to.
constexpr decode_field_t MESSAGE_FIELDS[] = {{0, icc_messages, 0, nullptr, DETAIL_VERBOSE}};

// Selected by one byte. Only REQUEST and ACK walk the messages and take the rest of the data; the
// event and NAK entries have no fields and take their length from sel_const 0.
constexpr decode_entry_t FUNCTION_ENTRIES[] = {
    {0, "EVENT", {}, {sel_const, 0}, nullptr, LEVEL_KIND},
    {1, "REQUEST", MESSAGE_FIELDS, {len_rest, 0}, nullptr, LEVEL_KIND},
    {2, "ACK", MESSAGE_FIELDS, {len_rest, 0}, nullptr, LEVEL_KIND},
    {3, "NAK_NO_RESOURCES", {}, {sel_const, 0}, nullptr, LEVEL_KIND},
    {4, "NAK_BAD_OPCODE", {}, {sel_const, 0}, nullptr, LEVEL_KIND},
    {5, "NAK_BAD_PARAM", {}, {sel_const, 0}, nullptr, LEVEL_KIND},
    {6, "NAK_BAD_PARAM_VAL", {}, {sel_const, 0}, nullptr, LEVEL_KIND},
    {7, "NAK_BAD_PARAM_LEN", {}, {sel_const, 0}, nullptr, LEVEL_KIND},
    {8, "NAK_MISSING_PARAM", {}, {sel_const, 0}, nullptr, LEVEL_KIND},
    {9, "NAK_BAD_FCS", {}, {sel_const, 0}, nullptr, LEVEL_KIND},
    {10, "NAK_BAD_REV", {}, {sel_const, 0}, nullptr, LEVEL_KIND},
    {11, "NAK_WRONG_STATE", {}, {sel_const, 0}, nullptr, LEVEL_KIND},
    {12, "NAK_REQ_TIMEOUT", {}, {sel_const, 0}, nullptr, LEVEL_KIND},
    {13, "NAK_ACM_FAIL", {}, {sel_const, 0}, nullptr, LEVEL_KIND},
    {14, "NAK_MIB_FAI", {}, {sel_const, 0}, nullptr, LEVEL_KIND},
};
// File-local, but listed in TABLES so the catalogue carries it.
constexpr decode_table_t icc_function_table = {0, sel_u8, FUNCTION_ENTRIES, "Function"};

// The single entry, chosen unconditionally through sel_const, runs the message walk, covers the
// 8-byte header and names icc_function_table as its next table.
constexpr decode_entry_t TRACE_HEADER_ENTRIES[] = {
    {0, "Trace header", MESSAGE_FIELDS, {len_const_within, ICC_HEADER_SIZE}, &icc_function_table, 0},
};

} // namespace

// The high nibble of byte 9, the current packet kind, selects a KIND_ENTRIES row.
constexpr decode_table_t dme_kind_table = {9, sel_high4, KIND_ENTRIES, "DME Packet kind"};
// sel_const always yields the one trace header entry.
constexpr decode_table_t icc_table = {0, sel_const, TRACE_HEADER_ENTRIES, "ICC"};

namespace
{

// The counts passed with each array come from std::size, so they follow the arrays as rows are
// added.
const decode_table_t* const TABLES[] = {&dme_kind_table, &icc_table, &icc_function_table};
const name_list_t* const LISTS[] = {
    &rx_encapsulations, &dest_encapsulations, &current_kinds, &dest_kinds, &pools, &sa_operations};
const flag_table_t* const FLAG_TABLES[] = {&descriptor_flags, &rx_to_tx_flags, &sniff_flags};
const name_table_t* const VALUE_TABLES[] = {&icc_opcodes};

} // namespace

// The catalogue through which other code reaches this decoder's tables, lists, flag tables and
// opcode names.
const decoder_catalogue_t intercard_catalogue = {
    "inter-card descriptor and ICC",
    TABLES,
    std::size(TABLES),
    LISTS,
    std::size(LISTS),
    FLAG_TABLES,
    std::size(FLAG_TABLES),
    VALUE_TABLES,
    std::size(VALUE_TABLES),
};
