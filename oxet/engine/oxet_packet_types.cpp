// The packet types that -T, -Z and the event definitions name, and the
// protocol levels that -p names, each packet type with its root decode table.
#include "oxet/engine/oxet_internal.h"

#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/appletalk.h"
#include "oxet/engine/decoders/asn1.h"
#include "oxet/engine/decoders/atm.h"
#include "oxet/engine/decoders/bgp.h"
#include "oxet/engine/decoders/chdlc.h"
#include "oxet/engine/decoders/commands.h"
#include "oxet/engine/decoders/fr.h"
#include "oxet/engine/decoders/hdlc.h"
#include "oxet/engine/decoders/intercard.h"
#include "oxet/engine/decoders/ip.h"
#include "oxet/engine/decoders/ipv6.h"
#include "oxet/engine/decoders/ipx.h"
#include "oxet/engine/decoders/kolbe.h"
#include "oxet/engine/decoders/lan.h"
#include "oxet/engine/decoders/netbios.h"
#include "oxet/engine/decoders/osi.h"
#include "oxet/engine/decoders/ospf.h"
#include "oxet/engine/decoders/phase4.h"
#include "oxet/engine/decoders/pivel.h"
#include "oxet/engine/decoders/ppp.h"
#include "oxet/engine/decoders/pram.h"
#include "oxet/engine/decoders/psl.h"
#include "oxet/engine/decoders/tcp_udp.h"
#include "oxet/engine/decoders/trask.h"
#include "oxet/engine/decoders/x25.h"

#include <cstring>
#include <iterator>

namespace
{

// One row per packet type: the name that a prefix from -T, -Z or an event definition is matched
// against, and the root decode table that decoding of that type starts from.
struct PacketType
{
    const char* name;
    // Points at a decode table defined in one of the decoder headers included above; rows never
    // hold a null table.
    const decode_table_t* root;
};

// In the table's order: the row index is the packet-type number.
const PacketType PACKET_TYPES[OXET_PACKET_TYPE_COUNT] = {
    {"AARP", &aarp_table},
    {"APPLETALK", &appletalk_table},
    {"ARP", &arp_operation_table},
    {"ASN1", &asn1_table},
    {"BGP", &bgp_table},
    {"BRIDGE", &bridge_type_table},
    {"CHDLC", &chdlc_header_table},
    {"CMIP", &cmip_table},
    {"CSMA-CD", &csma_cd_table},
    {"CSMA-crc", &csma_crc_table},
    {"Kolbe", &kolbe_packet_table},
    {"DME", &dme_kind_table},
    {"FDDI", &fddi_table},
    {"FDDIcanonical", &fddi_canonical_table},
    {"FR-crc", &fr_crc_table},
    {"FRAME-RELAY", &fr_frame_table},
    {"HDLC", &hdlc_frame_table},
    {"ICC", &icc_table},
    {"ICMP", &icmp_type_table},
    {"IP", &ip_packet_table},
    {"IPV6", &ipv6_table},
    {"IPX", &ipx_packet_types_table},
    {"LAPB", &lapb_frame_table},
    {"LAPBE", &lapbe_frame_table},
    {"LLC2", &llc2_frame_table},
    {"Pivel", &pivel_type_table},
    {"NETBIOS-DGM", &netbios_datagram_table},
    {"NETBIOS-NS", &netbios_name_service_table},
    {"Trask", &trask_type_table},
    {"OSI", &osi_packet_type_table},
    {"OSITP", &tpdu_code_table},
    {"OSPF", &ospf_type_table},
    {"PhaseIV", &phase4_pad_table},
    {"PPP", &ppp_packet_table},
    {"PRAM", &pram_memory_table},
    {"PSL", &psl_packet_table},
    {"RIP", &rip_command_table},
    {"SMB", &smb_command_table},
    {"SNMP", &snmp_table},
    {"TCP", &tcp_header_table},
    {"TFTP", &tftp_operation_table},
    {"TOKEN-RING", &token_ring_table},
    {"UDP", &udp_header_table},
    {"X25L3", &x25_packet_table},
    {"ADJEVENTS", &osi_adjacency_format_table},
    {"ATM_RX", &atm_rx_function_table},
    {"ATM_TX", &atm_tx_function_table},
    {"ATM_FRAMING", &pram_atm_descriptor_table},
    {"CHDLC_EVENT", &chdlc_event_table},
    {"CHDLC_TP", &chdlc_function_table},
    {"COMMANDS", &command_class_table},
    {"COMMENT", &comment_table},
    {"Kolbe_TP", &kolbe_function_table},
    {"Kolbe_EVENT", &kolbe_event_root_table},
    {"Kolbe_STATE", &kolbe_state_table},
    {"DLINK", &dlink_table},
    {"FRBS", &fr_function_table},
    {"HDLC_CEVENT", &hdlc_state_event_table},
    {"HDLC_EEVENT", &hdlc_protocol_event_table},
    {"HDLC_MEVENT", &hdlc_internal_event_table},
    {"HDLC_NEGFAIL", &hdlc_negotiation_failure_table},
    {"HDLC_TP", &hdlc_function_table},
    {"IP_ROUTING", &ip_routing_context_table},
    {"LAPB_RX", &lapb_rx_context_table},
    {"LAPB_TX", &lapb_tx_context_table},
    {"LLC_FRAMING", &pram_llc_descriptor_table},
    {"LOCALEVENT", &osi_event_table},
    {"Pivel_TP", &pivel_context_table},
    {"PPP_EVENT", &ppp_event_table},
    {"PPP_TP", &ppp_function_table},
    {"Q931", &fr_call_control_table},
    {"ROUTING", &osi_routing_context_table},
    {"SC_DB", &secure_db_table},
    {"SC_IP", &secure_ip_table},
    {"SC_OSI", &secure_osi_table},
    {"SC_PIV", &secure_phase4_table},
    {"STATICEVENT", &osi_static_table},
    {"SYNCEVENT", &osi_sync_table},
    {"UNKNOWN", &unknown_table},
};

// An inclusive range of protocol-level numbers that -p selects: a single protocol has low equal to
// high, as IP at 4002..4002, while a group such as APPLICATION covers 7000..7999.
struct ProtocolLevel
{
    const char* name;
    std::uint16_t low;
    std::uint16_t high;
};

// In the table's own order, which lookups depend on.
const ProtocolLevel PROTOCOL_LEVELS[] = {
    {"802.2", 2002, 2002},     {"802.3", 1010, 1010},       {"AARP", 3004, 3004},
    {"APPLETALK", 4006, 4006}, {"APPLICATION", 7000, 7999}, {"ARP", 3003, 3003},
    {"ASN1", 7004, 7004},      {"BGP", 7002, 7002},         {"BOOTP", 7007, 7007},
    {"BRIDGE", 3001, 3001},    {"CHDLC", 1006, 1006},       {"CMIP", 7005, 7005},
    {"DATALINK", 1000, 1999},  {"Kolbe", 1008, 1008},       {"Corvane", 4004, 4004},
    {"DLAPP", 3000, 3999},     {"ETHERNET", 1003, 1003},    {"FR", 501, 501},
    {"FDDI", 1004, 1004},      {"HDLC", 1005, 1005},        {"ICC", 51, 51},
    {"ICMP", 5004, 5004},      {"IGMP", 5003, 5003},        {"INTERNAL", 50, 99},
    {"IP", 4002, 4002},        {"IPV6", 4007, 4007},        {"IPX", 4003, 4003},
    {"LAPB", 1001, 1001},      {"LAPBE", 1009, 1009},       {"LAPF", 1013, 1013},
    {"Sarn", 3005, 3005},      {"LLC2", 2001, 2001},        {"Pivel", 3002, 3002},
    {"MULTIPLEX", 500, 999},   {"NETWORK", 4000, 4999},     {"NETBIOS", 7009, 7009},
    {"Trask", 6003, 6003},     {"OSI", 4005, 4005},         {"OSITP", 6004, 6004},
    {"OSPF", 5001, 5001},      {"PIM", 5701, 5701},         {"PPP", 1007, 1007},
    {"PRAM", 52, 52},          {"PSL", 1002, 1002},         {"RIP", 7003, 7003},
    {"ROUTING", 5000, 5699},   {"SNMP", 7006, 7006},        {"SMB", 7010, 7010},
    {"TCP", 6002, 6002},       {"TOKEN-RING", 1013, 1013},  {"TRANSPORT", 6000, 6999},
    {"UDP", 6001, 6001},       {"X25L3", 4001, 4001},
};

// The open ends used by a trailing '-' or '+' in a -p element, and the whole range returned when
// no row matches.
constexpr std::uint16_t LEVEL_LOWEST = 1;
constexpr std::uint16_t LEVEL_HIGHEST = 65534;

// A row matches when its name begins with the whole text, without regard to case.
bool BeginsWith(const char* rowName, const char* text)
{
    // Only the length of the typed text is compared, so "IP" matches the row "IP" and also any
    // longer name starting with those letters; a row shorter than the text can never match.
    int length = static_cast<int>(std::strlen(text));
    return static_cast<int>(std::strlen(rowName)) >= length && oxet_strnicmp(rowName, text, length) == 0;
}

} // namespace

// Returns the first row, in table order, whose name begins with the text, so row order decides
// ties: "IP" finds row 19 (IP) before reaching row 20 (IPV6), and "FDDI" finds row 12 rather than
// FDDIcanonical. The row's full name goes to full_name when that pointer is given; no match gives
// -1 and leaves full_name untouched.
int packet_type_index(const char* name, const char** full_name)
{
    for (int index = 0; index < OXET_PACKET_TYPE_COUNT; ++index)
    {
        if (BeginsWith(PACKET_TYPES[index].name, name))
        {
            if (full_name != nullptr)
            {
                *full_name = PACKET_TYPES[index].name;
            }
            return index;
        }
    }
    return -1;
}

const decode_table_t* packet_type_lookup(const char* name, const char** full_name)
{
    // Runs the same prefix search as packet_type_index and maps a miss (-1) to a null table.
    int index = packet_type_index(name, full_name);
    return index >= 0 ? PACKET_TYPES[index].root : nullptr;
}

const char* packet_type_name(int index)
{
    // Out-of-range numbers, negative ones included, give null rather than reading past the table.
    return index >= 0 && index < OXET_PACKET_TYPE_COUNT ? PACKET_TYPES[index].name : nullptr;
}

const decode_table_t* packet_type_root(int index)
{
    return index >= 0 && index < OXET_PACKET_TYPE_COUNT ? PACKET_TYPES[index].root : nullptr;
}

const char* protocol_level_name(int index)
{
    return index >= 0 && index < static_cast<int>(std::size(PROTOCOL_LEVELS)) ? PROTOCOL_LEVELS[index].name
                                                                              : nullptr;
}

int protocol_level_lookup(const char* text, std::uint16_t* low, std::uint16_t* high)
{
    char wanted[17];
    // At most 16 characters are copied into a local buffer, so that the direction sign can be cut
    // off without writing to the caller's text; the 17th byte is for the terminator.
    std::size_t length = strnlen(text, 16);
    std::memcpy(wanted, text, length);
    wanted[length] = '\0';
    char direction = '\0';
    // A trailing '+' opens the range upwards and a trailing '-' opens it downwards: "IP+" gives
    // 4002..65534 and "TCP-" gives 1..6002.
    if (length > 0 && (wanted[length - 1] == '+' || wanted[length - 1] == '-'))
    {
        direction = wanted[length - 1];
        wanted[length - 1] = '\0';
    }
    for (const ProtocolLevel& level : PROTOCOL_LEVELS)
    {
        // The first row in table order wins, so "AP" gives APPLETALK (4006) and not the group
        // APPLICATION that follows it.
        if (BeginsWith(level.name, wanted))
        {
            *low = direction == '-' ? LEVEL_LOWEST : level.low;
            *high = direction == '+' ? LEVEL_HIGHEST : level.high;
            return 1;
        }
    }
    *low = LEVEL_LOWEST;
    *high = LEVEL_HIGHEST;
    return 0;
}
