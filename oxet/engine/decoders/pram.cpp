// Packet-memory descriptors: a frame handed between cards lies in packet
// memory behind a descriptor that says what kind of buffer it is, where it
// came from, why it is forwarded and where the frame starts. The descriptor's
// entry shows its bytes and hands the frame behind it to the data-link and
// network decoders.
//
// Descriptor: 0 type, 2-3 buffer length (little-endian, the memory record
// only), 4 bridge destination port set, 5 ARE destination card and MPC
// reason or flags (address lists: the ATM channel), 6-11 ARE destination
// (bridge: 6 source port, 7 LAN type; address lists: the learned addresses),
// 12 descriptor length (the frame starts there), 13-14 checksum modifier or
// phase-IV flags, 18 card, 19 reason code or bridge control, 20-25 source
// MAC address. A buffer length or frame start past the data ends the decode
// with the truncated report.
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/hdlc.h"
#include "oxet/engine/decoders/ip.h"
#include "oxet/engine/decoders/lan.h"
#include "oxet/engine/decoders/osi.h"
#include "oxet/engine/decoders/phase4.h"
#include "oxet/engine/decoders/ppp.h"
#include "oxet/engine/decoders/pram.h"
#include "oxet/engine/decoders/psl.h"

#include <iterator>

namespace
{

constexpr std::uint16_t LEVEL_DESCRIPTOR = 1;
constexpr std::uint32_t FRAME_START = 12; // the byte that holds the descriptor length
constexpr decode_length_t NOTHING = {sel_const, 0};
constexpr decode_length_t TO_FRAME = {len_u8_within, FRAME_START};

constexpr const char* MPC_REASON_NAMES[] = {
    "Reason for forwarding to MPC",
    "unreachable address",
    "unknown address",
    "own address",
    "ip own address",
    "ip illegal address",
    "ip broadcast address",
    "ip unknown address",
    "ip unreachable",
    "arp required",
    "x25 adjacency",
    "ipx unknown address",
    "illegal",
};
static_assert(std::size(MPC_REASON_NAMES) == 13, "the MPC reason list");
constexpr name_list_t mpc_reason_list = make_name_list(MPC_REASON_NAMES);

constexpr flag_entry_t ARE_DESTINATION_FLAGS[] = {
    {0, "ARE destination flags"}, {0x20, "FDDI packets"}, {0x10, "PhaseIV only"}, {0x0F, "To Line Card"}};
constexpr flag_table_t are_destination_flags = make_flag_table(ARE_DESTINATION_FLAGS);

constexpr decode_field_t MpcReason(std::uint16_t detail)
{
    return {5, fmt_list_bits4_7, std::size(MPC_REASON_NAMES), mpc_reason_list, detail};
}

// The ARE destination with the MPC reason (forwarded to the management processor) or the flags.
constexpr decode_field_t ARE_REASON_FIELDS[] = {
    {6, fmt_mac, 0, "ARE destination", DETAIL_BRIEF},
    {5, fmt_u8_hex, 0xF0, "ARE dest card", DETAIL_BRIEF},
    MpcReason(DETAIL_BRIEF),
};
constexpr decode_field_t ARE_FLAGS_FIELDS[] = {
    {6, fmt_mac, 0, "ARE destination", DETAIL_VERBOSE},
    {5, fmt_u8_hex, 0xF0, "ARE dest card", DETAIL_VERBOSE},
    {5, fmt_flags8, 0, are_destination_flags, DETAIL_VERBOSE},
};

// ---- Reason tables ---------------------------------------------------------------------------------

constexpr std::uint32_t REASON = 19;

// Reason 0 continues without a heading; the others show theirs.
constexpr decode_entry_t OsiReason(std::uint32_t value, const char* description, decode_fields_t fields = {})
{
    return {value,
            description,
            fields,
            TO_FRAME,
            &osi_packet_type_table,
            value == 0 ? std::uint16_t{0} : LEVEL_DESCRIPTOR};
}

constexpr decode_entry_t OSI_REASON_ENTRIES[] = {
    OsiReason(0, "Data OK", ARE_REASON_FIELDS),
    OsiReason(1, "control packet"),
    OsiReason(2, "ES hello"),
    OsiReason(3, "IS hello"),
    OsiReason(4, "rts xlate required"),
    OsiReason(128, "header syntax error"),
    OsiReason(129, "unsupported prot version"),
    OsiReason(130, "incorrect checksum"),
    OsiReason(131, "duplicate option"),
    OsiReason(132, "unsupported opt not spec"),
    OsiReason(133, "unsupported security opt"),
    OsiReason(134, "unsupported src route opt"),
    OsiReason(135, "unsupported route rec opt"),
    OsiReason(136, "incomplete pdu received"),
    OsiReason(137, "lifetime expired transit"),
    OsiReason(138, "incorrect checksum 9"),
    OsiReason(139, "options processing rqd"),
    OsiReason(140, "header too long"),
    OsiReason(141, "invalid are result", ARE_FLAGS_FIELDS),
    OsiReason(142, "unexpected end of packet"),
    OsiReason(143, "secure connection"),
    OsiReason(144, "osi bad header"),
    OsiReason(145, "osi bad option"),
    OsiReason(146, "osi bad segmention"),
    OsiReason(147, "osi bad address"),
    OsiReason(148, "osi bad pid"),
    OsiReason(149, "osi bad flag type"),
    OsiReason(240, "redirect required", ARE_FLAGS_FIELDS),
    OsiReason(243, "lifetime expired", ARE_FLAGS_FIELDS),
    OsiReason(244, "Protocol procedure", ARE_FLAGS_FIELDS),
};
constexpr decode_table_t osi_reason_table = {REASON, sel_u8, OSI_REASON_ENTRIES, "OSI pram reason code"};

// A good IP packet says where the address recognition engine sent it. The
// two entries show their headings, so that brief output too says which.
constexpr decode_field_t LINE_CARD_FIELDS[] = {
    {5, fmt_u8_hex, 0, "Destination ring index", DETAIL_VERBOSE},
    {6, fmt_mac, 0, "Destination Address", DETAIL_VERBOSE},
    {13, fmt_u16be_hex_nonzero, 0, "checksum modifier", DETAIL_VERBOSE},
};
constexpr decode_field_t MPC_FIELDS[] = {MpcReason(DETAIL_BRIEF)};
constexpr decode_entry_t IP_ARE_DESTINATION_ENTRIES[] = {
    {0, "MPC destination", MPC_FIELDS, TO_FRAME, &ip_packet_table, LEVEL_DESCRIPTOR},
    {1, "Line card destination", LINE_CARD_FIELDS, TO_FRAME, &ip_packet_table, LEVEL_DESCRIPTOR},
};
constexpr decode_table_t ip_are_destination_table = {5, sel_low4_nonzero, IP_ARE_DESTINATION_ENTRIES,
                                                     "IP ARE destination"};

constexpr decode_entry_t IpReason(std::uint32_t value, const char* description)
{
    return {value, description, {}, TO_FRAME, &ip_packet_table, LEVEL_DESCRIPTOR};
}

constexpr decode_entry_t IP_REASON_ENTRIES[] = {
    {0, "good packet", {}, NOTHING, &ip_are_destination_table, 0},
    IpReason(1, "options present"),
    IpReason(2, "time to live is 1"),
    IpReason(3, "OSPF multicast"),
    IpReason(4, "OSPF unicast"),
    IpReason(129, "bad header checksum"),
    IpReason(130, "bad source address"),
    IpReason(131, "too long"),
    IpReason(132, "short header"),
    IpReason(133, "bad length"),
    IpReason(134, "redirect required"),
    IpReason(135, "bad IHL"),
    IpReason(136, "Not IP version 4"),
    IpReason(137, "too short"),
    IpReason(138, "ARE error"),
    IpReason(240, "tx redirect"),
    IpReason(242, "can't fragment"),
};
constexpr decode_table_t ip_reason_table = {REASON, sel_u8, IP_REASON_ENTRIES, "IP pram reason code"};

constexpr decode_field_t PHASE4_DATA_FIELDS[] = {
    {6, fmt_mac, 0, "ARE destination", DETAIL_VERBOSE},
    {5, fmt_u8_hex, 0xF0, "ARE dest card", DETAIL_VERBOSE},
    {13, fmt_u8_hex_nonzero, 0, "Short format", DETAIL_VERBOSE},
    {14, fmt_u8_hex_nonzero, 0, "Return to sender", DETAIL_VERBOSE},
    MpcReason(DETAIL_VERBOSE),
};

constexpr decode_entry_t Phase4Reason(std::uint32_t value, const char* description,
                                      decode_fields_t fields = {})
{
    return {value,    description,       fields,
            TO_FRAME, &phase4_pad_table, value == 0 ? std::uint16_t{0} : LEVEL_DESCRIPTOR};
}

constexpr decode_entry_t PHASE4_REASON_ENTRIES[] = {
    Phase4Reason(0, "Data OK", PHASE4_DATA_FIELDS),
    Phase4Reason(1, "control packet"),
    Phase4Reason(2, "ES hello"),
    Phase4Reason(3, "IS hello"),
    Phase4Reason(143, "Secure Connection"),
    Phase4Reason(240, "redirect required", ARE_FLAGS_FIELDS),
    Phase4Reason(243, "lifetime expired", ARE_FLAGS_FIELDS),
};
constexpr decode_table_t phase4_reason_table = {REASON, sel_u8, PHASE4_REASON_ENTRIES,
                                                "PIV pram reason code"};

// ---- Bridge buffers by LAN type -------------------------------------------------------------------

constexpr decode_entry_t LAN_TYPE_ENTRIES[] = {
    {0, "Ethernet", {}, TO_FRAME, &csma_cd_table, 0},
    {1, "802.3", {}, TO_FRAME, &csma_cd_table, 0},
    {2, "token ring", {}, NOTHING, nullptr, LEVEL_DESCRIPTOR},
    {3, "FDDI", {}, TO_FRAME, &fddi_table, 0},
    {96, "Ethernetmulticast", {}, TO_FRAME, &csma_cd_table, 0},
    {97, "802.3multicast", {}, TO_FRAME, &csma_cd_table, 0},
    {98, "TokenRingmcast", {}, NOTHING, nullptr, LEVEL_DESCRIPTOR},
    {99, "FDDImulticast", {}, TO_FRAME, &fddi_canonical_table, 0},
    {128, "Ethernet no CRC", {}, TO_FRAME, &csma_cd_table, LEVEL_DESCRIPTOR},
    {129, "802.3 no CRC", {}, TO_FRAME, &csma_cd_table, LEVEL_DESCRIPTOR},
    {130, "token ring no CRC", {}, NOTHING, nullptr, LEVEL_DESCRIPTOR},
    {131, "FDDI no CRC", {}, TO_FRAME, &fddi_table, LEVEL_DESCRIPTOR},
};
constexpr decode_table_t lan_type_table = {7, sel_u8, LAN_TYPE_ENTRIES, "LAN type"};

// ---- Descriptor types -------------------------------------------------------------------------------

constexpr decode_field_t OSI_FIELDS[] = {
    {20, fmt_mac, 0, "Source", DETAIL_VERBOSE},
    {18, fmt_u8_hex, 0, "card", DETAIL_VERBOSE},
};
constexpr decode_field_t IP_FIELDS[] = {
    {20, fmt_mac, 0, "Source", DETAIL_VERBOSE},
    {18, fmt_u8_hex, 0, "card", DETAIL_VERBOSE},
    {13, fmt_u16be_hex_nonzero, 0, "checksum modifier", DETAIL_VERBOSE},
};
constexpr decode_field_t BRIDGE_FIELDS[] = {
    {4, fmt_bit_ranges, 2, "Destination port set", DETAIL_VERBOSE},
    {6, fmt_u8_decimal, 0, "Source port", DETAIL_VERBOSE},
    {18, fmt_u8_hex, 0, "card", DETAIL_VERBOSE},
    {19, fmt_u8_hex_nonzero, 0, "Control", DETAIL_VERBOSE},
};
constexpr decode_field_t CARD_FIELDS[] = {{18, fmt_u8_hex, 0, "card", DETAIL_VERBOSE}};
constexpr decode_field_t ADDRESS_LIST_FIELDS[] = {
    {5, fmt_u8_hex_nonzero, 0, "ATM channel", DETAIL_VERBOSE},
    {6, fmt_bridge_learn_list, 0, nullptr, DETAIL_VERBOSE},
};

// The descriptor types of one entry point; the tables differ only in where a
// bridge buffer ("BRG") and a framing buffer ("FRMG") go.
#define DESCRIPTOR_TYPES(bridge_length, bridge_next, framing_next)                                           \
    {1, "BOOT", {}, NOTHING, nullptr, LEVEL_DESCRIPTOR},                                                     \
        {2, "RESP", {}, NOTHING, nullptr, LEVEL_DESCRIPTOR},                                                 \
        {3, "Command", {}, NOTHING, nullptr, LEVEL_DESCRIPTOR},                                              \
        {4, "Status", {}, NOTHING, nullptr, LEVEL_DESCRIPTOR},                                               \
        {5, "Event", {}, NOTHING, nullptr, LEVEL_DESCRIPTOR},                                                \
        {6, "OSI", OSI_FIELDS, NOTHING, &osi_reason_table, LEVEL_DESCRIPTOR},                                \
        {7, "IP", IP_FIELDS, NOTHING, &ip_reason_table, LEVEL_DESCRIPTOR},                                   \
        {8, "BRG", BRIDGE_FIELDS, bridge_length, bridge_next, LEVEL_DESCRIPTOR},                             \
        {12, "DLINK", {}, TO_FRAME, &dlink_table, LEVEL_DESCRIPTOR},                                         \
        {16, "FRMG", {}, TO_FRAME, framing_next, LEVEL_DESCRIPTOR},                                          \
        {17, "CSMACD", CARD_FIELDS, TO_FRAME, &csma_cd_table, LEVEL_DESCRIPTOR},                             \
        {18, "MAC Addrs", ADDRESS_LIST_FIELDS, {len_rest, 0}, nullptr, LEVEL_DESCRIPTOR},                    \
        {19, "FDDI", CARD_FIELDS, TO_FRAME, &fddi_table, LEVEL_DESCRIPTOR},                                  \
        {20, "FDDI bridge2", {}, NOTHING, nullptr, LEVEL_DESCRIPTOR},                                        \
        {21, "Phase IV", OSI_FIELDS, NOTHING, &phase4_reason_table, LEVEL_DESCRIPTOR},                       \
        {22, "StatusV2", {}, NOTHING, nullptr, LEVEL_DESCRIPTOR},                                            \
    {                                                                                                        \
        23, "IPX", {}, NOTHING, nullptr, LEVEL_DESCRIPTOR                                                    \
    }

constexpr decode_entry_t DESCRIPTOR_ENTRIES[] = {
    DESCRIPTOR_TYPES(NOTHING, &lan_type_table, &hdlc_frame_table)};
constexpr decode_entry_t ATM_DESCRIPTOR_ENTRIES[] = {DESCRIPTOR_TYPES(TO_FRAME, &fddi_table, &fddi_table)};
constexpr decode_entry_t LLC_DESCRIPTOR_ENTRIES[] = {
    DESCRIPTOR_TYPES(NOTHING, &lan_type_table, &llc_sap_table)};
constexpr decode_entry_t PPP_DESCRIPTOR_ENTRIES[] = {
    DESCRIPTOR_TYPES(NOTHING, &lan_type_table, &ppp_packet_table)};

#undef DESCRIPTOR_TYPES

constexpr decode_table_t pram_descriptor_table = {0, sel_u8, DESCRIPTOR_ENTRIES, "PRAM descriptor type"};

} // namespace

// The buffer length of a memory record: end becomes the buffer's end; a length
// past the data gives the truncated report and nothing of the buffer is decoded.
DECODE_FORMATTER(pram_buffer_length)
{
    (void)param;
    std::uint32_t length = context->u16le(offset);
    if (context->short_read)
    {
        return 0;
    }
    if (context->verbose())
    {
        field_begin(context, arg.label());
        context->appendf("%u", length);
    }
    if (static_cast<long long>(length) > context->remaining(0))
    {
        if (context->verbose())
        {
            context->flush_line();
            check_remaining(context, static_cast<int>(length), 0, 0);
            context->emit_line();
        }
        return lower_end(context, 0);
    }
    return lower_end(context, length);
}

namespace
{

// The memory record carries the packet-memory level, so that its buffer length
// is read (a root entry at level 0 would show and apply no field).
constexpr std::uint16_t LEVEL_PRAM = 52;
constexpr decode_field_t MEMORY_FIELDS[] = {{2, pram_buffer_length, 0, "length", DETAIL_BRIEF}};
constexpr decode_entry_t MEMORY_ENTRIES[] = {
    {0, "PRAM buffer", MEMORY_FIELDS, NOTHING, &pram_descriptor_table, LEVEL_PRAM},
};

} // namespace

constexpr decode_table_t pram_memory_table = {0, sel_const, MEMORY_ENTRIES, "memory"};
constexpr decode_table_t pram_atm_descriptor_table = {0, sel_u8, ATM_DESCRIPTOR_ENTRIES,
                                                      "PRAM descriptor type"};
constexpr decode_table_t pram_llc_descriptor_table = {0, sel_u8, LLC_DESCRIPTOR_ENTRIES,
                                                      "PRAM descriptor type"};
constexpr decode_table_t pram_ppp_descriptor_table = {0, sel_u8, PPP_DESCRIPTOR_ENTRIES,
                                                      "PRAM descriptor type"};

namespace
{

const decode_table_t* const TABLES[] = {
    &pram_memory_table,         &pram_descriptor_table,
    &pram_atm_descriptor_table, &pram_llc_descriptor_table,
    &pram_ppp_descriptor_table, &osi_reason_table,
    &ip_reason_table,           &ip_are_destination_table,
    &phase4_reason_table,       &lan_type_table,
};
const name_list_t* const LISTS[] = {&mpc_reason_list};
const flag_table_t* const FLAG_TABLES[] = {&are_destination_flags};

} // namespace

const decoder_catalogue_t pram_catalogue = {
    "packet-memory descriptors",
    TABLES,
    std::size(TABLES),
    LISTS,
    std::size(LISTS),
    FLAG_TABLES,
    std::size(FLAG_TABLES),
    nullptr,
    0,
};
