// The packet types that -T, -Z and the event definitions name, and the
// protocol levels that -p names. The decoders give each packet type its root
// table; a type without one has its data shown undecoded.
#include "oxet/engine/oxet_internal.h"

#include <cstring>

namespace
{

struct PacketType
{
    const char* name;
    const decode_table_t* root;
};

const PacketType PACKET_TYPES[OXET_PACKET_TYPE_COUNT] = {
    {"AARP", nullptr},         {"APPLETALK", nullptr},     {"ARP", nullptr},         {"ASN1", nullptr},
    {"BGP", nullptr},          {"BRIDGE", nullptr},        {"CHDLC", nullptr},       {"CMIP", nullptr},
    {"CSMA-CD", nullptr},      {"CSMA-crc", nullptr},      {"Kolbe", nullptr},       {"DME", nullptr},
    {"FDDI", nullptr},         {"FDDIcanonical", nullptr}, {"FR-crc", nullptr},      {"FRAME-RELAY", nullptr},
    {"HDLC", nullptr},         {"ICC", nullptr},           {"ICMP", nullptr},        {"IP", nullptr},
    {"IPV6", nullptr},         {"IPX", nullptr},           {"LAPB", nullptr},        {"LAPBE", nullptr},
    {"LLC2", nullptr},         {"Pivel", nullptr},         {"NETBIOS-DGM", nullptr}, {"NETBIOS-NS", nullptr},
    {"Trask", nullptr},        {"OSI", nullptr},           {"OSITP", nullptr},       {"OSPF", nullptr},
    {"PhaseIV", nullptr},      {"PPP", nullptr},           {"PRAM", nullptr},        {"PSL", nullptr},
    {"RIP", nullptr},          {"SMB", nullptr},           {"SNMP", nullptr},        {"TCP", nullptr},
    {"TFTP", nullptr},         {"TOKEN-RING", nullptr},    {"UDP", nullptr},         {"X25L3", nullptr},
    {"ADJEVENTS", nullptr},    {"ATM_RX", nullptr},        {"ATM_TX", nullptr},      {"ATM_FRAMING", nullptr},
    {"CHDLC_EVENT", nullptr},  {"CHDLC_TP", nullptr},      {"COMMANDS", nullptr},    {"COMMENT", nullptr},
    {"Kolbe_TP", nullptr},     {"Kolbe_EVENT", nullptr},   {"Kolbe_STATE", nullptr}, {"DLINK", nullptr},
    {"FRBS", nullptr},         {"HDLC_CEVENT", nullptr},   {"HDLC_EEVENT", nullptr}, {"HDLC_MEVENT", nullptr},
    {"HDLC_NEGFAIL", nullptr}, {"HDLC_TP", nullptr},       {"IP_ROUTING", nullptr},  {"LAPB_RX", nullptr},
    {"LAPB_TX", nullptr},      {"LLC_FRAMING", nullptr},   {"LOCALEVENT", nullptr},  {"Pivel_TP", nullptr},
    {"PPP_EVENT", nullptr},    {"PPP_TP", nullptr},        {"Q931", nullptr},        {"ROUTING", nullptr},
    {"SC_DB", nullptr},        {"SC_IP", nullptr},         {"SC_OSI", nullptr},      {"SC_PIV", nullptr},
    {"STATICEVENT", nullptr},  {"SYNCEVENT", nullptr},     {"UNKNOWN", nullptr},
};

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

constexpr std::uint16_t LEVEL_LOWEST = 1;
constexpr std::uint16_t LEVEL_HIGHEST = 65534;

// A row matches when its name begins with the whole text, without regard to case.
bool BeginsWith(const char* rowName, const char* text)
{
    int length = static_cast<int>(std::strlen(text));
    return static_cast<int>(std::strlen(rowName)) >= length && oxet_strnicmp(rowName, text, length) == 0;
}

} // namespace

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
    int index = packet_type_index(name, full_name);
    return index >= 0 ? PACKET_TYPES[index].root : nullptr;
}

const char* packet_type_name(int index)
{
    return index >= 0 && index < OXET_PACKET_TYPE_COUNT ? PACKET_TYPES[index].name : nullptr;
}

int protocol_level_lookup(const char* text, std::uint16_t* low, std::uint16_t* high)
{
    char wanted[17];
    std::size_t length = strnlen(text, 16);
    std::memcpy(wanted, text, length);
    wanted[length] = '\0';
    char direction = '\0';
    if (length > 0 && (wanted[length - 1] == '+' || wanted[length - 1] == '-'))
    {
        direction = wanted[length - 1];
        wanted[length - 1] = '\0';
    }
    for (const ProtocolLevel& level : PROTOCOL_LEVELS)
    {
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
