// TCP and UDP headers after an IPv4 header, with their ports by name, and the
// applications of a fixed set of well-known ports: RIP and triggered RIP,
// RIPng, BOOTP/DHCP with its vendor options, TFTP, the router redundancy
// protocol VRC, POP3, BGP, SNMP, CMIP, NetBIOS and AppleTalk over UDP.
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/appletalk.h"
#include "oxet/engine/decoders/asn1.h"
#include "oxet/engine/decoders/bgp.h"
#include "oxet/engine/decoders/ip.h"
#include "oxet/engine/decoders/ipv6.h"
#include "oxet/engine/decoders/netbios.h"
#include "oxet/engine/decoders/tcp_udp.h"

#include <algorithm>
#include <iterator>

namespace
{

constexpr std::uint16_t LEVEL_ANY = 1;
constexpr std::uint16_t LEVEL_APPLETALK = 4006;
constexpr std::uint16_t LEVEL_UDP = 6001;
constexpr std::uint16_t LEVEL_TCP = 6002;
constexpr std::uint16_t LEVEL_RIP = 7003;
constexpr std::uint16_t LEVEL_SNMP = 7006;
constexpr std::uint16_t LEVEL_BOOTP = 7007;
constexpr std::uint16_t LEVEL_VRC = 7008;
constexpr std::uint16_t LEVEL_NETBIOS = 7009;

// ---- TCP ----------------------------------------------------------------------------------------

constexpr flag_entry_t TCP_FLAGS[] = {
    {0, "TCP flags"}, {0x01, "FIN"}, {0x02, "SYN"}, {0x04, "RST"},
    {0x08, "PSH"},    {0x10, "ACK"}, {0x20, "URG"},
};
// The first entry, with mask 0, holds the label, not a bit; the rest are tested against the byte
// read at offset 13.
constexpr flag_table_t tcp_flags = make_flag_table(TCP_FLAGS);

// Offsets count from the start of the TCP header and are not in ascending order: the flags at byte
// 13 come before the acknowledgement number at byte 8.
constexpr decode_field_t TCP_HEADER_FIELDS[] = {
    {0, fmt_source_port, 0xFFFFFFFF, runtime_table::tcp_ports, DETAIL_VERBOSE},
    {2, fmt_destination_port, 0xFFFFFFFF, runtime_table::tcp_ports, DETAIL_VERBOSE},
    {4, fmt_hex4, 0, "TCP sequence", DETAIL_BRIEF},
    {13, fmt_flags8, 0, tcp_flags, DETAIL_VERBOSE},
    {8, fmt_hex4, 0, "TCP acknowledge", DETAIL_BRIEF},
    {12, fmt_u8_div, 4, "TCP header length", DETAIL_VERBOSE},
    {14, fmt_u16be_hex, 0, "TCP window", DETAIL_VERBOSE},
    {18, fmt_u16be_hex, 0, "Urgent pointer", DETAIL_VERBOSE},
};
// sel_const with param 0 gives 0, so this single entry always matches, and its zero length leaves
// the header bytes to be consumed by the port entries.
constexpr decode_entry_t TCP_HEADER_ENTRIES[] = {
    {0, "All", TCP_HEADER_FIELDS, {sel_const, 0}, &tcp_port_table, 0},
};

// Entry values are sel_tcp_port's results: 1 for port 179, 2 for 436, 3 for 110, 0 otherwise. Each
// consumes the header length from byte 12's high nibble in 4-byte units, so 0x50 gives 20 bytes.
constexpr decode_entry_t TCP_PORT_ENTRIES[] = {
    {0, "UnknownPort", {}, {len_high4_x4, 12}, &tcp_data_table, LEVEL_TCP},
    {1, "BGP", {}, {len_high4_x4, 12}, &bgp_table, 0},
    {2, "CMIP", {}, {len_high4_x4, 12}, &cmip_table, 0},
    {3, "POP3", {}, {len_high4_x4, 12}, &pop_types_table, LEVEL_ANY},
};

constexpr decode_field_t POP_FIELDS[] = {
    {0, fmt_ascii_rest, 0, "POP data", DETAIL_BRIEF},
};
// Matches every time and takes all that remains as text.
constexpr decode_entry_t POP_ENTRIES[] = {
    {0, "", POP_FIELDS, {len_rest, 0}, nullptr, 0},
};

// ---- UDP ----------------------------------------------------------------------------------------

constexpr decode_field_t UDP_HEADER_FIELDS[] = {
    {4, fmt_u16be_decimal, 0, "UDP length", DETAIL_VERBOSE},
    {0, fmt_source_port, 0xFFFFFFFF, runtime_table::udp_ports, DETAIL_VERBOSE},
    {2, fmt_destination_port, 0xFFFFFFFF, runtime_table::udp_ports, DETAIL_VERBOSE},
};
// Always matches and consumes nothing; each port entry's length of 8 then skips the UDP header.
constexpr decode_entry_t UDP_HEADER_ENTRIES[] = {
    {0, "All", UDP_HEADER_FIELDS, {sel_const, 0}, &udp_port_table, 0},
};

// Index 0 is the list's label and command c sits at index c + 1 (the shift OptionName applies), so
// command 9 reads "Triggered Request"; fmt_list_u8's param of 14 equals this list's entry count,
// as 5, 8 and 10 do for the lists below.
constexpr const char* RIP_COMMAND_NAMES[] = {
    "RIP Command",
    "0",
    "Request",
    "Response",
    "Traceon",
    "TraceOff",
    "Poll",
    "PollEntry",
    "illegal",
    "illegal",
    "Triggered Request",
    "Triggered Response",
    "Triggered Acknowledge",
    "illegal",
};
constexpr name_list_t rip_commands = make_name_list(RIP_COMMAND_NAMES);

constexpr const char* VRC_VERSION_NAMES[] = {"VRC version", "illegal", "Network", "MAC", "illegal"};
constexpr name_list_t vrc_versions = make_name_list(VRC_VERSION_NAMES);

constexpr const char* BOOTP_OPERATION_NAMES[] = {"operation", "Unknown", "Request", "Reply", "Unknown"};
constexpr name_list_t bootp_operations = make_name_list(BOOTP_OPERATION_NAMES);

constexpr const char* TFTP_OPERATION_NAMES[] = {
    "Operation", "illegal", "Read", "Write", "Data", "Acknowledgment", "Error", "illegal",
};
constexpr name_list_t tftp_operations = make_name_list(TFTP_OPERATION_NAMES);

// Offsets count from the UDP header, so bytes 8 and 9 are the first two of the RIP message; the
// version is printed and then checked against 1.
constexpr decode_field_t RIP_PORT_FIELDS[] = {
    {9, fmt_u8_decimal, 0, "RIP version", DETAIL_VERBOSE},
    {9, fmt_expect_u8, 0x01, "unrecognized RIP version", DETAIL_VERBOSE},
    {8, fmt_list_u8, 14, rip_commands, DETAIL_VERBOSE},
};
// Byte 11 is read twice: printed as a count here, and used by fmt_vrc_addresses as the number of
// addresses to list.
constexpr decode_field_t VRC_PORT_FIELDS[] = {
    {8, fmt_list_u8, 5, vrc_versions, DETAIL_VERBOSE},
    {9, fmt_u8_hex_nonzero, 0, "Transmitter valid", DETAIL_VERBOSE},
    {10, fmt_u8_hex_nonzero, 0, "Primary router", DETAIL_VERBOSE},
    {11, fmt_u8_decimal, 0, "Number of IP addresses", DETAIL_VERBOSE},
    {12, fmt_u8_decimal, 0, "MAC selector", DETAIL_VERBOSE},
    {13, fmt_hms16, 0, "Hold time", DETAIL_VERBOSE},
    {15, fmt_hex4, 0, "Priority", DETAIL_VERBOSE},
    {11, fmt_vrc_addresses, 0, "IP address", DETAIL_VERBOSE},
};
constexpr decode_field_t BOOTP_PORT_FIELDS[] = {
    {8, fmt_list_u8, 5, bootp_operations, DETAIL_VERBOSE},
    {9, fmt_list_u8, 19, arp_hardware_types, DETAIL_VERBOSE},
    {10, fmt_u8_decimal, 0, "Hardware length", DETAIL_VERBOSE},
    {11, fmt_u8_decimal, 0, "Hops", DETAIL_VERBOSE},
    {12, fmt_hex4, 0, "XID", DETAIL_VERBOSE},
    {16, fmt_hms16, 0, "Boot attempt time", DETAIL_VERBOSE},
    {18, fmt_u16be_hex, 0, "Flags", DETAIL_VERBOSE},
    {20, fmt_ipv4_name, 0, "Client IP address", DETAIL_VERBOSE},
    {24, fmt_ipv4_name, 0, "Your IP address", DETAIL_VERBOSE},
    {32, fmt_ipv4_name, 0, "Gateway IP address", DETAIL_VERBOSE},
    {36, fmt_mac, 0, "Client hardware address", DETAIL_BRIEF},
    {52, fmt_cstring, 0, "Server name", DETAIL_VERBOSE},
    {116, fmt_cstring, 0, "File", DETAIL_VERBOSE},
};
constexpr decode_field_t TFTP_PORT_FIELDS[] = {
    {9, fmt_list_u8, 8, tftp_operations, DETAIL_VERBOSE},
};
constexpr decode_field_t RIP6_PORT_FIELDS[] = {
    {9, fmt_u8_decimal, 0, "RIP6 version", DETAIL_VERBOSE},
    {9, fmt_expect_u8, 0x01, "unrecognized RIP6 version", DETAIL_VERBOSE},
};

// Values are sel_udp_port's results: 1 for 520, 2 for 247, 3 for 466, 4 for 161, 5 for 67, 6 for
// 68, 7 for 748, 8 for 69, 9 for 521, 10 for 137, 11 for 138. A length of 8 skips the UDP header;
// 244 also skips the fixed BOOTP fields, so bootp_magic_table reads its 4-byte value at UDP offset
// 244. VRC takes the rest with no further table.
constexpr decode_entry_t UDP_PORT_ENTRIES[] = {
    {0, "UnknownPort", {}, {sel_const, 8}, &udp_data_table, LEVEL_UDP},
    {1, "RIP", RIP_PORT_FIELDS, {sel_const, 8}, &rip_command_table, LEVEL_RIP},
    {2, "VRC", VRC_PORT_FIELDS, {len_rest, 0}, nullptr, LEVEL_VRC},
    {3, "VRC", VRC_PORT_FIELDS, {len_rest, 0}, nullptr, LEVEL_VRC},
    {4, "SNMP", {}, {sel_const, 8}, &snmp_table, LEVEL_SNMP},
    {5, "BOOTPS", BOOTP_PORT_FIELDS, {sel_const, 244}, &bootp_magic_table, LEVEL_BOOTP},
    {6, "BOOTPC", BOOTP_PORT_FIELDS, {sel_const, 244}, &bootp_magic_table, LEVEL_BOOTP},
    {7, "APPLETALK", {}, {sel_const, 8}, &appletalk_table, LEVEL_APPLETALK, "AplTk"},
    {8, "TFTP", TFTP_PORT_FIELDS, {sel_const, 8}, &tftp_operation_table, LEVEL_BOOTP},
    {9, "RIP6", RIP6_PORT_FIELDS, {sel_const, 8}, &ripng_command_table, LEVEL_RIP},
    {10,
     "netbios-name service",
     {},
     {sel_const, 8},
     &netbios_name_service_table,
     LEVEL_NETBIOS,
     "NetBIOS-ns"},
    {11, "netbios-datagram", {}, {sel_const, 8}, &netbios_datagram_table, LEVEL_NETBIOS, "NetBIOS-dgm"},
};

// ---- RIP ----------------------------------------------------------------------------------------

constexpr decode_field_t RIP_ENTRIES_FIELDS[] = {
    {4, fmt_rip_entries, 0, "RIP Networks...", DETAIL_VERBOSE},
};
constexpr decode_field_t TRIGGERED_REQUEST_FIELDS[] = {
    {4, fmt_u8_decimal, 0, "Triggered RIP version", DETAIL_VERBOSE},
    {8, fmt_rip_entries, 0, "RIP Networks...", DETAIL_VERBOSE},
};
constexpr decode_field_t TRIGGERED_RESPONSE_FIELDS[] = {
    {4, fmt_u8_decimal, 0, "Triggered RIP version", DETAIL_VERBOSE},
    {5, fmt_u8_hex_nonzero, 0, "Flush", DETAIL_VERBOSE},
    {6, fmt_u16be_decimal, 0, "Sequence Number", DETAIL_VERBOSE},
    {8, fmt_rip_entries, 0, "RIP Networks...", DETAIL_VERBOSE},
};
// Values are the first RIP byte, read by rip_command_table; commands 7 and 8 have no entry. Trace
// and poll commands consume only the 4-byte header; the rest take everything left.
constexpr decode_entry_t RIP_COMMAND_ENTRIES[] = {
    {1, "Request", RIP_ENTRIES_FIELDS, {len_rest, 0}, nullptr, LEVEL_RIP},
    {2, "Response", RIP_ENTRIES_FIELDS, {len_rest, 0}, nullptr, LEVEL_RIP},
    {3, "TraceOn", {}, {sel_const, 4}, nullptr, LEVEL_RIP},
    {4, "TraceOff", {}, {sel_const, 4}, nullptr, LEVEL_RIP},
    {5, "Poll", {}, {sel_const, 4}, nullptr, LEVEL_RIP},
    {6, "PollEntry", {}, {sel_const, 4}, nullptr, LEVEL_RIP},
    {9, "Triggered Request", TRIGGERED_REQUEST_FIELDS, {len_rest, 0}, nullptr, LEVEL_RIP, "TrigReq"},
    {10, "Triggered Response", TRIGGERED_RESPONSE_FIELDS, {len_rest, 0}, nullptr, LEVEL_RIP, "TrigRsp"},
    {11, "Triggered Acknowledge", TRIGGERED_RESPONSE_FIELDS, {len_rest, 0}, nullptr, LEVEL_RIP, "TrigAck"},
};

// ---- BOOTP, DHCP and TFTP -----------------------------------------------------------------------

constexpr decode_field_t BOOTP_OPTIONS_FIELDS[] = {
    {4, fmt_bootp_options, 0, nullptr, DETAIL_VERBOSE},
};
// The value 0 entry consumes nothing; only the 0x63825363 value decodes options, starting 4 bytes
// in, just past that value.
constexpr decode_entry_t BOOTP_MAGIC_ENTRIES[] = {
    {0, "No options", {}, {sel_const, 0}, nullptr, 0},
    {0x63825363, "Standard options", BOOTP_OPTIONS_FIELDS, {len_rest, 0}, nullptr, LEVEL_BOOTP},
};

constexpr const char* BOOTP_OPTION_NAMES[] = {
    "Option",
    "None",
    "Subnet Mask Value",
    "Time Offset from UTC",
    "Gateway addresses",
    "Timeserver addresses",
    "IEN-116 Server addresses",
    "DNS Server addresses",
    "Logging Server addresses",
    "Quotes Server addresses",
    "Printer Server addresses",
    "Impress Server addresses",
    "RLP Server addresses",
    "Hostname string",
    "boot file pages",
    "dump client and file",
    "DNS name",
    "Swap Server addeess",
    "Path name for root disk",
    "Path name for more BOOTP info",
    "Enable/Disable IP Forwarding",
    "Enable/Disable Source Routing",
    "Routing Policy Filters",
    "Max Datagram Reassembly Size",
    "Default IP Time to Live",
    "Path MTU Aging Timeout",
    "Path MTU  Plateau Table",
    "Interface MTU Size",
    "All Subnets are Local",
    "Broadcast Address",
    "Perform Mask Discovery",
    "Provide Mask to Others",
    "Perform Router Discovery",
    "Router Solicitation Address",
    "Static Routing Table",
    "Trailer Encapsulation",
    "ARP Cache Timeout",
    "Ethernet Encapsulation",
    "Default TCP Time to Live",
    "TCP Keepalive Interval",
    "TCP Keepalive Garbage",
    "NIS Domain Name",
    "NIS Server Addresses",
    "NTP Server Addresses",
    "Vendor Specific Information",
    "NETBIOS Name Servers",
    "NETBIOS Datagram Distribution",
    "NETBIOS Note Type",
    "NETBIOS Scope",
    "X Window Font Server",
    "X Window Display Manager",
    "Requested IP Address",
    "IP Address Lease Time",
    "Overload sname or file",
    "DHCP Message Type",
    "DHCP Server Identification",
    "Parameter Request List",
    "DHCP Error Message",
    "DHCP Maximum Message Size",
    "DHCP Renewal (T1) Time",
    "DHCP Rebinding (T2) Time",
    "Class Identifier",
    "Client Identifier",
    "Netware/IP Domain Name",
    "Netware/IP sub Options",
    "Network Information Service+ Domain",
    "Network Information Service+ Servers",
    "TFTP server",
    "Bootfile",
    "Mobile IP Home Agent",
    "SMTP Server",
    "POP3 Server",
    "NNTP Server",
    "WWW Server",
    "Finger Server",
    "IRC server",
    "StreetTalk Server",
    "StreetTalk Directory Assistance",
    "User Class",
    "Unassigned in RFC1533",
};
constexpr name_list_t bootp_option_names = make_name_list(BOOTP_OPTION_NAMES);

// Shifted by one like the RIP list: message type 5 reads "DHCPack".
constexpr const char* DHCP_MESSAGE_TYPE_NAMES[] = {
    "Message",     "illegal", "DHCPdiscover", "DHCPoffer",   "DHCPrequest",
    "DHCPdecline", "DHCPack", "DHCPnak",      "DHCPrelease", "illegal",
};
constexpr name_list_t dhcp_message_types = make_name_list(DHCP_MESSAGE_TYPE_NAMES);

constexpr decode_field_t TFTP_NAME_FIELDS[] = {
    {2, fmt_cstring, 0, "Filename", DETAIL_VERBOSE},
};
constexpr decode_field_t TFTP_BLOCK_FIELDS[] = {
    {2, fmt_u16be_decimal, 0, "Block Number", DETAIL_BRIEF},
};
constexpr decode_field_t TFTP_ERROR_FIELDS[] = {
    {2, fmt_u16be_decimal, 0, "Error code", DETAIL_BRIEF},
    {4, fmt_cstring, 0, "Error message", DETAIL_BRIEF},
};
// Selected by the two-byte value at the start of the TFTP layer; Data consumes all but 4 bytes, so
// 100 remaining gives 96.
constexpr decode_entry_t TFTP_OPERATION_ENTRIES[] = {
    {1, "Read", TFTP_NAME_FIELDS, {len_rest, 0}, nullptr, LEVEL_BOOTP},
    {2, "Write", TFTP_NAME_FIELDS, {len_rest, 0}, nullptr, LEVEL_BOOTP},
    {3, "Data", TFTP_BLOCK_FIELDS, {len_rest, 4}, nullptr, LEVEL_BOOTP},
    {4, "Acknowledgment", TFTP_BLOCK_FIELDS, {len_rest, 0}, nullptr, LEVEL_BOOTP},
    {5, "Error", TFTP_ERROR_FIELDS, {len_rest, 0}, nullptr, LEVEL_BOOTP},
};

// A port's result in a list searched from its final entry down: 1 for the
// first port, 0 when it is not listed.
std::uint32_t PortIndex(const std::uint16_t* ports, std::uint32_t count, std::uint16_t port)
{
    // Counting down means a port listed twice resolves to its later position; the 1-based result
    // leaves 0 free for an unlisted port.
    for (std::uint32_t index = count; index > 0; --index)
    {
        if (ports[index - 1] == port)
        {
            return index;
        }
    }
    return 0;
}

// The source port when it is listed, else the destination port, else 0.
std::uint32_t SelectPort(decode_ctx_t* context, const std::uint16_t* ports, std::uint32_t count)
{
    // The source port wins: source 68 to destination 67 gives 6 (BOOTPC), while source 1024 to
    // destination 69 gives 8 (TFTP).
    std::uint32_t found = PortIndex(ports, count, context->u16be(0));
    return found != 0 ? found : PortIndex(ports, count, context->u16be(2));
}

// The name of a vendor option code (codes 78 and above share the final name).
const char* OptionName(std::uint32_t code)
{
    // Code 1 reads names[2], "Subnet Mask Value"; code 200 gives 201, capped to the final index
    // 79.
    return bootp_option_names.names[std::min<std::uint32_t>(code + 1, bootp_option_names.count - 1)];
}

} // namespace

constexpr decode_table_t tcp_header_table = {0, sel_const, TCP_HEADER_ENTRIES, "TCP header"};
constexpr decode_table_t tcp_port_table = {0, sel_tcp_port, TCP_PORT_ENTRIES, "TCP port"};
constexpr decode_table_t tcp_data_table = {0, sel_const, {}, "TCP data"};
constexpr decode_table_t pop_types_table = {0, sel_const, POP_ENTRIES, "POP types"};
constexpr decode_table_t udp_header_table = {0, sel_const, UDP_HEADER_ENTRIES, "UDP header"};
constexpr decode_table_t udp_port_table = {0, sel_udp_port, UDP_PORT_ENTRIES, "UDP port"};
constexpr decode_table_t udp_data_table = {0, sel_const, {}, "UDP data"};
// Reads the first byte of the RIP layer as the command.
constexpr decode_table_t rip_command_table = {0, sel_u8, RIP_COMMAND_ENTRIES, "RIP command"};
// Reads the 4-byte value at the start of the layer that follows the fixed BOOTP fields.
constexpr decode_table_t bootp_magic_table = {0, sel_u32be, BOOTP_MAGIC_ENTRIES, "Magic Identifier"};
constexpr decode_table_t tftp_operation_table = {0, sel_u16be, TFTP_OPERATION_ENTRIES, "Operation"};

std::uint32_t sel_tcp_port(decode_ctx_t* context, std::uint32_t param)
{
    (void)param;
    // The order here fixes the entry values in TCP_PORT_ENTRIES; reordering a port must renumber
    // its entry.
    static const std::uint16_t PORTS[] = {179, 436, 110};
    return SelectPort(context, PORTS, std::size(PORTS));
}

std::uint32_t sel_udp_port(decode_ctx_t* context, std::uint32_t param)
{
    (void)param;
    // Position i + 1 is the value of the matching UDP_PORT_ENTRIES entry; both VRC ports share the
    // same fields.
    static const std::uint16_t PORTS[] = {520, 247, 466, 161, 67, 68, 748, 69, 521, 137, 138};
    return SelectPort(context, PORTS, std::size(PORTS));
}

void print_tcp_port_name(decode_ctx_t* context, std::uint16_t port, const char* label)
{
    print_value_name(context, runtime_name_table(context, runtime_table::tcp_ports), port, label);
}

void print_udp_port_name(decode_ctx_t* context, std::uint16_t port, const char* label)
{
    print_value_name(context, runtime_name_table(context, runtime_table::udp_ports), port, label);
}

DECODE_FORMATTER(fmt_hms16)
{
    // A value read past the end prints nothing. With param 0, 3725 seconds prints 01:02:05.
    std::uint32_t seconds = context->u16be(offset);
    if (context->short_read)
    {
        return 0;
    }
    // A nonzero param divides the raw value first, to scale its units down to seconds.
    if (param != 0)
    {
        seconds /= param;
    }
    field_begin(context, arg.label() != nullptr ? arg.label() : "Time");
    context->appendf("%02u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return 0;
}

DECODE_FORMATTER(fmt_dhms32)
{
    // With param 0, 90061 seconds prints "1 01:01:01".
    std::uint32_t seconds = context->u32be(offset);
    if (context->short_read)
    {
        return 0;
    }
    if (param != 0)
    {
        seconds /= param;
    }
    field_begin(context, arg.label() != nullptr ? arg.label() : "Time");
    context->appendf("%u %02u:%02u:%02u", seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60,
                     seconds % 60);
    return 0;
}

DECODE_FORMATTER(fmt_rip_entries)
{
    (void)param;
    // Each RIP entry is 20 bytes; any leftover bytes under 20 are not shown: 44 bytes after offset
    // give 2 entries.
    int count = (context->end - context->base - offset) / 20;
    if (count <= 0)
    {
        return 0;
    }
    // A lone entry whose second byte is zero prints as one summary line instead of a count and
    // entries.
    if (count == 1 && context->u8(offset + 1) == 0 && !context->short_read)
    {
        field_begin(context, arg.label());
        context->append("Full network request");
        return 0;
    }
    field_begin(context, arg.label());
    context->appendf("%d", count);
    context->emit_line();
    // A non-IP entry's mismatch note stays in the line and is completed by what follows.
    for (int index = 0; index < count; ++index)
    {
        int entry = offset + 20 * index;
        // Cleared per entry so that a short read in one entry does not hide the entries after it.
        context->short_read = false;
        fmt_expect_u8(context, 2, "", entry + 1);
        // Only entries whose first two bytes read 2 print their network at +4 and metric at +16.
        if (context->u16be(entry) == 2 && !context->short_read)
        {
            fmt_ipv4(context, 0, "network @ metric", entry + 4);
            fmt_u32be_udec(context, 0, " @", entry + 16);
            context->emit_line();
        }
    }
    // Cleared so that running past the data here is not reported to the interpreter as a truncated
    // chain.
    context->short_read = false;
    return 0;
}

DECODE_FORMATTER(fmt_vrc_addresses)
{
    (void)param;
    // The count byte is byte 11 of the VRC fields; a failed read prints nothing.
    int count = context->u8(offset);
    if (context->short_read)
    {
        return 0;
    }
    // Addresses start 8 bytes past the count, 4 bytes each, and the loop stops early when fewer
    // than 4 bytes remain: a count of 2 reads offsets +8 and +12.
    for (int index = 0; index < count && context->has(offset + 8 + 4 * index, 4); ++index)
    {
        context->flush_line();
        fmt_ipv4_name_hex(context, 0, arg, offset + 8 + 4 * index);
    }
    return 0;
}

DECODE_FORMATTER(fmt_bootp_options)
{
    (void)param;
    (void)arg;
    int position = offset;
    // Each option is a code byte, a length byte and that many bytes of value, read until the end
    // of the data or an end code.
    while (static_cast<long long>(context->base) + position < context->end)
    {
        context->flush_line();
        // Cleared per option so that one option reaching past the data neither stops the loop nor
        // leaks out as a truncated chain.
        context->short_read = false;
        std::uint32_t code = context->u8(position);
        if (code == 0)
        {
            // Code 0 is a single pad byte with no length.
            position += 1;
            continue;
        }
        if (code == 255)
        {
            field_begin(context, "End of options");
            break;
        }
        int length = context->u8(position + 1);
        // Without a length byte the next option cannot be found, so the loop ends.
        if (context->short_read)
        {
            break;
        }
        const char* name = OptionName(code);
        // Address options read the value at +2, time options read a 4-byte count of seconds, text
        // options read from the length byte, and the rest go to fmt_option.
        switch (code)
        {
        case 1:
        case 50:
        case 54:
            fmt_ipv4_name(context, 0, name, position + 2);
            break;
        case 2:
        case 24:
        case 35:
        case 38:
        case 51:
        case 58:
        case 59:
            fmt_dhms32(context, 0, name, position + 2);
            break;
        case 12:
        case 14:
        case 17:
        case 40:
        case 56:
        case 64:
        case 77:
            // Passed the length byte's position, so the text is counted by the option's own
            // length.
            fmt_counted_text(context, 0, name, position + 1);
            break;
        case 53:
            fmt_list_u8(context, 10, dhcp_message_types, position + 2);
            break;
        default:
            fmt_option(context, 0, name, position);
            break;
        }
        // Skips code, length and value: code 53, length 1, value 5 prints "DHCPack" and moves on 3
        // bytes.
        position += 2 + length;
    }
    // Cleared so that the option walk does not end the chain as truncated.
    context->short_read = false;
    return 0;
}

namespace
{

// Lists all 10 tables defined above; LISTS and FLAG_TABLES likewise hold every name list and flag
// table here.
const decode_table_t* const TABLES[] = {
    &tcp_header_table, &tcp_port_table, &tcp_data_table,    &pop_types_table,   &udp_header_table,
    &udp_port_table,   &udp_data_table, &rip_command_table, &bootp_magic_table, &tftp_operation_table,
};
const name_list_t* const LISTS[] = {&rip_commands,    &vrc_versions,       &bootp_operations,
                                    &tftp_operations, &bootp_option_names, &dhcp_message_types};
const flag_table_t* const FLAG_TABLES[] = {&tcp_flags};

} // namespace

const decoder_catalogue_t tcp_udp_catalogue = {
    "TCP, UDP and applications",
    TABLES,
    std::size(TABLES),
    LISTS,
    std::size(LISTS),
    FLAG_TABLES,
    std::size(FLAG_TABLES),
    nullptr,
    0,
};
