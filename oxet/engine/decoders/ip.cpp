// IP version 4 (header, options, header checksum, fragments), ICMP, ARP with
// its reverse, dynamic reverse and inverse variants, and the records of the
// router's IP routing tracepoint, which carry a datagram with the reason the
// router dropped it. The checksums of TCP and UDP over the IPv4
// pseudo-header are evaluated here, before the IP header is consumed.
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/ip.h"
#include "oxet/engine/decoders/ipv6.h"
#include "oxet/engine/decoders/ipx.h"
#include "oxet/engine/decoders/multicast.h"
#include "oxet/engine/decoders/osi.h"
#include "oxet/engine/decoders/ospf.h"
#include "oxet/engine/decoders/phase4.h"
#include "oxet/engine/decoders/tcp_udp.h"

#include <iterator>

namespace
{

// Level numbers attached to entries below; several entries use 0 instead.
constexpr std::uint16_t LEVEL_ARP = 3003;
constexpr std::uint16_t LEVEL_IP = 4002;
constexpr std::uint16_t LEVEL_IPX = 4003;
constexpr std::uint16_t LEVEL_CORVANE = 4004;
constexpr std::uint16_t LEVEL_OSI = 4005;
constexpr std::uint16_t LEVEL_OSPF = 5001;
constexpr std::uint16_t LEVEL_ICMP = 5004;
constexpr std::uint16_t LEVEL_UDP = 6001;
constexpr std::uint16_t LEVEL_TCP = 6002;

// ---- IPv4 header --------------------------------------------------------------------------------

constexpr flag_entry_t TYPE_OF_SERVICE_FLAGS[] = {
    {0, "Type of service"}, {0x04, "R"}, {0x08, "T"}, {0x10, "D"}, {0x03, "?"},
};
// Byte 1: D, T and R are bits 0x10, 0x08 and 0x04; the 0x03 entry marks the two low bits.
constexpr flag_table_t type_of_service = make_flag_table(TYPE_OF_SERVICE_FLAGS);

// Eight names for the top three bits of byte 1 after the title; the 9 passed with fmt_list_bits5_7
// is this array's size.
constexpr const char* PRECEDENCE_NAMES[] = {
    "Precedence",      "Routine",        "Priority",   "Immediate",
    "Flash",           "Flash Override", "CRITIC/ECP", "Internetwork Control",
    "Network Control",
};
constexpr name_list_t precedences = make_name_list(PRECEDENCE_NAMES);

// The flag masks are complements: ~0x40u clears every bit but "don't fragment", ~0x1FFFu keeps the
// 13-bit fragment offset. Offset and parameter 10 are the checksum's position; options start after
// the fixed 20 bytes.
constexpr decode_field_t IPV4_FIELDS[] = {
    {0, fmt_ip_version, 0, nullptr, DETAIL_VERBOSE},
    {1, fmt_flags8, 0, type_of_service, DETAIL_VERBOSE},
    {1, fmt_list_bits5_7, 9, precedences, DETAIL_VERBOSE},
    {2, fmt_u16be_length, 0, "Total length", DETAIL_BRIEF},
    {4, fmt_u16be_hex, 0, "Packet identifier", DETAIL_VERBOSE},
    {6, fmt_u8_hex_nonzero, ~0x40u, "don't fragment", DETAIL_VERBOSE},
    {6, fmt_u8_hex_nonzero, ~0x20u, "More fragments", DETAIL_VERBOSE},
    {6, fmt_u16be_hex, ~0x1FFFu, "Fragment offset", DETAIL_VERBOSE},
    {8, fmt_u8_decimal, 0, "Time to live", DETAIL_VERBOSE},
    {10, fmt_ip_checksum, 10, "Verified checksum", DETAIL_VERBOSE},
    {12, fmt_ipv4_name, 0, "Source Address", DETAIL_BRIEF},
    {16, fmt_ipv4_name, 0, "Destination Address", DETAIL_BRIEF},
    {9, fmt_ip_protocol, 0xFFFFFFFF, runtime_table::ip_protocols, DETAIL_VERBOSE},
    {20, fmt_ip_options, 0, nullptr, DETAIL_VERBOSE},
};
// Picked by sel_ip_fragment: a whole datagram or first fragment (offset 0) continues into
// ip_protocol_table, while a later fragment takes the rest of the data with no next table, since
// it does not begin with a transport header.
constexpr decode_entry_t IPV4_ENTRIES[] = {
    {0, "IP", IPV4_FIELDS, {sel_const, 0}, &ip_protocol_table, LEVEL_IP, ""},
    {1, "IP fragment", IPV4_FIELDS, {len_rest, 0}, nullptr, LEVEL_IP},
};

// The high nibble of byte 0 is the version: 4 goes to ipv4_table, 6 to ipv6_table.
constexpr decode_entry_t IP_PACKET_ENTRIES[] = {
    {4, "IP", {}, {sel_const, 0}, &ipv4_table, LEVEL_IP},
    {6, "IPV6", {}, {sel_const, 0}, &ipv6_table, LEVEL_IP},
};

// The transport checksums are taken while base is still on the IP header.
constexpr decode_field_t TCP_CHECKSUM_FIELDS[] = {
    {16, fmt_transport_checksum, 0, "Verified TCP checksum", DETAIL_VERBOSE},
};
// Offset 6 is the UDP checksum within the UDP header, as 16 is for TCP; fmt_transport_checksum
// adds the IP header length.
constexpr decode_field_t UDP_CHECKSUM_FIELDS[] = {
    {6, fmt_transport_checksum, 0, "Verified UDP checksum", DETAIL_VERBOSE},
};
// Selected by byte 9; len_low4_x4 consumes the IP header, four times the low nibble of byte 0 with
// options included, so each next table starts at the payload. Protocol 4 loops back into
// ipv4_table for the inner header.
constexpr decode_entry_t IP_PROTOCOL_ENTRIES[] = {
    {1, "ICMP", {}, {len_low4_x4, 0}, &icmp_type_table, 0},
    {2, "IGMP", {}, {len_low4_x4, 0}, &igmp_table, 0},
    {4, "IP-in-IP", {}, {len_low4_x4, 0}, &ipv4_table, LEVEL_IP},
    {6, "TCP", TCP_CHECKSUM_FIELDS, {len_low4_x4, 0}, &tcp_header_table, LEVEL_TCP},
    {17, "UDP", UDP_CHECKSUM_FIELDS, {len_low4_x4, 0}, &udp_header_table, LEVEL_UDP},
    {41, "IPV6", {}, {len_low4_x4, 0}, &ipv6_table, LEVEL_IP},
    {83, "VINES", {}, {len_low4_x4, 0}, nullptr, 0},
    {89, "OSPF", ospf_header_fields, {len_low4_x4, 0}, &ospf_type_table, LEVEL_OSPF},
};

// ---- ICMP ---------------------------------------------------------------------------------------

constexpr const char* UNREACHABLE_REASONS[] = {
    "Unreachable reason", "network unreachable", "host unreachable",    "protocol unreachable",
    "port unreachable",   "frag failure",        "source route failed", "illegal",
};
// Read from byte 1 of a destination unreachable message; 8 is the list's size, so codes 0 to 5
// have names.
constexpr name_list_t unreachable_reasons = make_name_list(UNREACHABLE_REASONS);

constexpr decode_field_t ECHO_FIELDS[] = {
    {4, fmt_u16be_hex, 0, "Identifier", DETAIL_VERBOSE},
    {6, fmt_u16be_hex, 0, "Sequence number", DETAIL_VERBOSE},
};
constexpr decode_field_t UNREACHABLE_FIELDS[] = {
    {1, fmt_list_u8, 8, unreachable_reasons, DETAIL_VERBOSE},
};
// The gateway address is the second 4-byte word of the ICMP header.
constexpr decode_field_t REDIRECT_FIELDS[] = {
    {4, fmt_ipv4_name_hex, 0, "Gateway", DETAIL_VERBOSE},
};
constexpr decode_field_t PARAMETER_PROBLEM_FIELDS[] = {
    {4, fmt_u8_decimal, 0, "Problem with octet", DETAIL_VERBOSE},
};
// Selected by byte 0. Each type consumes the 8-byte ICMP header; the error types pass the rest to
// ip_packet_table, which decodes the quoted datagram.
constexpr decode_entry_t ICMP_TYPE_ENTRIES[] = {
    {0, "Echo Reply", ECHO_FIELDS, {sel_const, 8}, nullptr, LEVEL_ICMP, "ICMP EchoReply"},
    {3,
     "Destination Unreachable",
     UNREACHABLE_FIELDS,
     {sel_const, 8},
     &ip_packet_table,
     LEVEL_ICMP,
     "ICMP DestUnrech"},
    {4, "Source Quench", {}, {sel_const, 8}, &ip_packet_table, LEVEL_ICMP, "ICMP SrcQuench"},
    {5, "Redirect", REDIRECT_FIELDS, {sel_const, 8}, &ip_packet_table, LEVEL_ICMP, "ICMP Redirect"},
    {8, "Echo Request", ECHO_FIELDS, {sel_const, 8}, nullptr, LEVEL_ICMP, "ICMP EchoReq"},
    {11, "Lifetime Expired", {}, {sel_const, 8}, &ip_packet_table, LEVEL_ICMP, "ICMP LifeExp"},
    {12,
     "Parameter Problem",
     PARAMETER_PROBLEM_FIELDS,
     {sel_const, 8},
     nullptr,
     LEVEL_ICMP,
     "ICMP ParamProb"},
    {13, "Timestamp Request", {}, {sel_const, 8}, nullptr, LEVEL_ICMP, "ICMP TimeReq"},
    {14, "Timestamp Reply", {}, {sel_const, 8}, nullptr, LEVEL_ICMP, "ICMP TimeReply"},
    {15, "Information Request", {}, {sel_const, 8}, nullptr, LEVEL_ICMP, "ICMP InfoReq"},
    {16, "Information Reply", {}, {sel_const, 8}, nullptr, LEVEL_ICMP, "ICMP InfoReply"},
    {17, "Address Mask Request", {}, {sel_const, 8}, nullptr, LEVEL_ICMP, "ICMP MaskReq"},
    {18, "Address Mask Reply", {}, {sel_const, 8}, nullptr, LEVEL_ICMP, "ICMP MaskReply"},
};

// ---- ARP ----------------------------------------------------------------------------------------

constexpr decode_field_t ARP_FIELDS[] = {
    {1, fmt_list_u8, 19, arp_hardware_types, DETAIL_VERBOSE},
    {2, fmt_u16be_hex, 0, "Protocol type", DETAIL_VERBOSE},
    {4, fmt_u8_decimal, 0, "Hardware address length", DETAIL_VERBOSE},
    {5, fmt_u8_decimal, 0, "Protocol address length", DETAIL_VERBOSE},
    {0, fmt_arp_addresses, 0, nullptr, DETAIL_BRIEF},
};
// The ARP rows without the hardware type name.
constexpr decode_field_t INVERSE_ARP_FIELDS[] = {
    {2, fmt_u16be_hex, 0, "Protocol type", DETAIL_VERBOSE},
    {4, fmt_u8_decimal, 0, "Hardware address length", DETAIL_VERBOSE},
    {5, fmt_u8_decimal, 0, "Protocol address length", DETAIL_VERBOSE},
    {0, fmt_arp_addresses, 0, nullptr, DETAIL_BRIEF},
};
// Selected by the 16-bit operation at bytes 6-7; every operation takes the rest of the data, and
// the inverse operations use the shorter field list.
constexpr decode_entry_t ARP_OPERATION_ENTRIES[] = {
    {1, "ARP request", ARP_FIELDS, {len_rest, 0}, nullptr, LEVEL_ARP, "Request"},
    {2, "ARP response", ARP_FIELDS, {len_rest, 0}, nullptr, LEVEL_ARP, "Respons"},
    {3, "Reverse ARP request", ARP_FIELDS, {len_rest, 0}, nullptr, LEVEL_ARP, "RevRqst"},
    {4, "Reverse ARP response", ARP_FIELDS, {len_rest, 0}, nullptr, LEVEL_ARP, "RevResp"},
    {5, "Dynamic Reverse ARP request", ARP_FIELDS, {len_rest, 0}, nullptr, LEVEL_ARP, "DynRqst"},
    {6, "Dynamic Reverse ARP response", ARP_FIELDS, {len_rest, 0}, nullptr, LEVEL_ARP, "DynResp"},
    {7, "Dynamic Reverse ARP error", ARP_FIELDS, {len_rest, 0}, nullptr, LEVEL_ARP, "DynErr "},
    {8, "Inverse ARP request", INVERSE_ARP_FIELDS, {len_rest, 0}, nullptr, LEVEL_ARP, "InvRqst"},
    {9, "Inverse ARP response", INVERSE_ARP_FIELDS, {len_rest, 0}, nullptr, LEVEL_ARP, "InvResp"},
};

// ---- IP routing tracepoint ----------------------------------------------------------------------

constexpr decode_entry_t ROUTING_CONTEXT_ENTRIES[] = {
    {0, "OSI", {}, {sel_const, 0}, &osi_packet_type_table, LEVEL_OSI},
    {1, "PIV", {}, {sel_const, 0}, &phase4_pad_table, LEVEL_CORVANE},
    {2, "IP", {}, {sel_const, 0}, &ip_packet_table, 0},
    {3, "IPerror", {}, {sel_const, 0}, &ip_error_table, LEVEL_IP},
    {4, "ARP", {}, {sel_const, 0}, &arp_operation_table, 0},
    {5, "IP", {}, {sel_const, 1}, &ip_packet_table, 0},
    {6, "NULLinternet", {}, {sel_const, 0}, nullptr, LEVEL_IP},
    {7, "NULLinternet", {}, {sel_const, 0}, nullptr, LEVEL_IP},
    {8, "IPX", {}, {sel_const, 0}, &ipx_packet_types_table, LEVEL_IPX},
};

// Every IP error code shares one entry shape: 2 bytes consumed, then the datagram to
// ip_packet_table.
#define IP_ERROR(code, name)                                                                                 \
    {                                                                                                        \
        code, name, {}, {sel_const, 2}, &ip_packet_table, LEVEL_IP                                           \
    }
// Chosen by byte 0 of the IPerror context; codes 1 to 20.
constexpr decode_entry_t IP_ERROR_ENTRIES[] = {
    IP_ERROR(1, "runt_datagram"),   IP_ERROR(2, "invalid_ihl"),   IP_ERROR(3, "invalid_checksum"),
    IP_ERROR(4, "invalid_version"), IP_ERROR(5, "invalid_total"), IP_ERROR(6, "invalid_src"),
    IP_ERROR(7, "invalid_dst"),     IP_ERROR(8, "unsupp_dst"),    IP_ERROR(9, "ttl_expired"),
    IP_ERROR(10, "pro_unreach"),    IP_ERROR(11, "por_unreach"),  IP_ERROR(12, "adr_unreach"),
    IP_ERROR(13, "param"),          IP_ERROR(14, "redirect"),     IP_ERROR(15, "frag_discard"),
    IP_ERROR(16, "reasm_timeout"),  IP_ERROR(17, "datalink"),     IP_ERROR(18, "ether_broad"),
    IP_ERROR(19, "option_err"),     IP_ERROR(20, "dupl_opt"),
};
#undef IP_ERROR

// The header length in bytes (4 times the low nibble of the first byte).
int HeaderLength(decode_ctx_t* context)
{
    // Example: 0x45 gives 5 * 4 = 20 bytes; 0x46 gives 24, one option word.
    return (context->u8(0) & 15) * 4;
}

// One address of an ARP packet: a MAC address, a frame-relay DLCI, an IPv4
// address, or the bytes in hexadecimal.
void ArpHardwareAddress(decode_ctx_t* context, int offset, int length, bool frameRelay, const char* macLabel,
                        const char* relayLabel)
{
    // Each address gets a line of its own, and an earlier short read is cleared so it cannot
    // affect this one.
    context->flush_line();
    context->short_read = false;
    // Six bytes are always shown as a MAC address, even on frame relay; other lengths are a DLCI
    // on frame relay and hex elsewhere.
    if (length == 6)
    {
        fmt_mac(context, 0, macLabel, offset);
    }
    else if (frameRelay)
    {
        fmt_fr_dlci(context, static_cast<std::uint32_t>(length), relayLabel, offset);
    }
    else
    {
        fmt_hex_data(context, static_cast<std::uint32_t>(length), macLabel, offset);
    }
    context->flush_line();
}

// Four bytes as an IPv4 address, any other length as hex.
void ArpProtocolAddress(decode_ctx_t* context, int offset, int length, const char* label)
{
    context->flush_line();
    context->short_read = false;
    if (length == 4)
    {
        fmt_ipv4_name(context, 0, label, offset);
    }
    else
    {
        fmt_hex_data(context, static_cast<std::uint32_t>(length), label, offset);
    }
    context->flush_line();
}

} // namespace

// After the title, value v is at position v+1, so "Frame Relay" is type 15, the value
// fmt_arp_addresses tests; ARP_FIELDS reads only the low byte of the type, with 19 as the list
// size.
constexpr const char* ARP_HARDWARE_TYPE_NAMES[] = {
    "Hardware type",
    "illegal",
    "Ethernet (10Mb)",
    "Experimental Ethernet (3Mb)",
    "Amateur Radio AX.25",
    "Raduror ProNET Token Ring",
    "Chaos",
    "IEEE 802 Networks",
    "ARCNET",
    "Hyperchannel",
    "Lanstar",
    "Autonet Short Address",
    "LocalTalk",
    "LocalNet (IBM PCNet or SYTEK LocalNET)",
    "Ultra link",
    "SMDS",
    "Frame Relay",
    "Asynchronous Transmission Mode",
    "illegal",
};
constexpr name_list_t arp_hardware_types = make_name_list(ARP_HARDWARE_TYPE_NAMES);

// Each table gives the offset it reads, its selector, its entries and its title.
constexpr decode_table_t ip_packet_table = {0, sel_high4, IP_PACKET_ENTRIES, "IP Packet"};
// Reads bytes 6-7 through sel_ip_fragment, with no title of its own.
constexpr decode_table_t ipv4_table = {6, sel_ip_fragment, IPV4_ENTRIES, ""};
constexpr decode_table_t ip_protocol_table = {9, sel_u8, IP_PROTOCOL_ENTRIES, "IP protocol"};
constexpr decode_table_t icmp_type_table = {0, sel_u8, ICMP_TYPE_ENTRIES, "ICMP type"};
constexpr decode_table_t arp_operation_table = {6, sel_u16be, ARP_OPERATION_ENTRIES, "ARP operation"};
// sel_word0 on the start of the record picks the routing context.
constexpr decode_table_t ip_routing_context_table = {0, sel_word0, ROUTING_CONTEXT_ENTRIES,
                                                     "routing context"};
constexpr decode_table_t ip_error_table = {0, sel_u8, IP_ERROR_ENTRIES, "IP error"};

// Returns 1 when the 13-bit fragment offset is nonzero: 0x4000 (only don't fragment) gives 0,
// 0x20B9 gives 1.
std::uint32_t sel_ip_fragment(decode_ctx_t* context, std::uint32_t param)
{
    return (context->u16be(static_cast<int>(param)) & 0x1FFF) != 0 ? 1 : 0;
}

// Prints only what departs from the usual: a version other than 4, or a header length other than 5
// words.
DECODE_FORMATTER(fmt_ip_version)
{
    (void)param;
    (void)arg;
    std::uint8_t first = context->u8(offset);
    if (context->short_read)
    {
        return 0;
    }
    if (first >> 4 != 4)
    {
        field_begin(context, "Unexpected IP version");
        context->appendf("%d ", first >> 4);
    }
    if ((first & 15) != 5)
    {
        field_begin(context, "IP header length (longwords)");
        context->appendf("%d", first & 15);
    }
    return 0;
}

DECODE_FORMATTER(fmt_ip_checksum)
{
    // The sum covers HeaderLength bytes, options included.
    verify_checksum(context, static_cast<int>(param), arg.label(), offset, HeaderLength(context));
    return 0;
}

DECODE_FORMATTER(fmt_ip_protocol)
{
    (void)param;
    std::uint8_t protocol = context->u8(offset);
    if (context->short_read)
    {
        return 0;
    }
    // The name table comes from arg, here the runtime ip_protocols table.
    print_value_name(context, arg_name_table(context, arg), protocol, "Protocol");
    return 0;
}

// The options between the 20-byte header and the header length. An option
// length below 2 ends them: the walk could not advance past it.
DECODE_FORMATTER(fmt_ip_options)
{
    (void)param;
    (void)arg;
    // Header length in 4-byte words; 5 or less means there are no options.
    int words = context->u8(0) & 15;
    if (context->short_read || words <= 5)
    {
        return 0;
    }
    int headerEnd = words * 4;
    int position = offset;
    // Runs while the position lies inside the header; an option whose length carries past the
    // header ends the loop after it.
    while (position / 4 < words)
    {
        context->flush_line();
        context->short_read = false;
        std::uint8_t option = context->u8(position);
        if (context->short_read)
        {
            break;
        }
        if (option == 0)
        {
            field_begin(context, "End option");
            // End of options skips the rest of the header as padding.
            position = headerEnd;
            continue;
        }
        if (option == 1)
        {
            field_begin(context, "NOP option");
            position += 1;
            continue;
        }
        int length = context->u8(position + 1);
        if (context->short_read || length < 2)
        {
            break;
        }
        // The option's class and number, without the copied flag.
        const char* label = nullptr;
        // Masking with 0x7F drops the copied flag, so 0x83 and 0x03 both name loose source route,
        // and 0x44 is the timestamp (68).
        switch (option & 0x7F)
        {
        case 2:
            label = "Security";
            break;
        case 3:
            label = "Loose Source route";
            break;
        case 8:
            label = "Stream ID";
            break;
        case 9:
            label = "Strict source route";
            break;
        case 68:
            label = "Timestamp";
            break;
        default:
            break;
        }
        // Record route: pointer is the 1-based offset of the next free slot. With pointer 12 and
        // length 39 it prints "2 used of 9" and shows the hops at option bytes 3 and 7.
        if ((option & 0x7F) == 7)
        {
            int pointer = context->u8(position + 2);
            if (context->short_read)
            {
                break;
            }
            field_begin(context, "Route Record hops");
            context->appendf("%d used of %d", pointer / 4 - 1, length / 4);
            // Stops at the pointer or at the option's length, whichever comes first.
            for (int slot = 0; 4 * slot < pointer - 4 && 3 + 4 * slot + 4 <= length; ++slot)
            {
                context->flush_line();
                fmt_ipv4_name_hex(context, 0, "Hop", position + 3 + 4 * slot);
            }
        }
        else
        {
            // The option's value: the bytes after its type and length.
            fmt_option_incl(context, 0, label != nullptr ? decode_arg_t(label) : decode_arg_t(), position);
        }
        // Steps over the whole option, type and length bytes included.
        position += length;
    }
    // A short read from the last option must not leak into the next field.
    context->short_read = false;
    return 0;
}

// The TCP or UDP checksum over the IPv4 pseudo-header; base is on the IP
// header and offset counts from the transport header.
DECODE_FORMATTER(fmt_transport_checksum)
{
    (void)param;
    int header = HeaderLength(context);
    int total = context->u16be(2);
    if (context->short_read)
    {
        return 0;
    }
    // Position of the checksum in the datagram: 36 for TCP behind a 20-byte IP header.
    int position = header + offset;
    // A total length past the data, or too short to hold the checksum, leaves the raw value shown
    // unchecked.
    if (static_cast<long long>(context->base) + total > context->end || total < position + 2)
    {
        fmt_u16be_hex(context, 0, "Unverified checksum", position);
        return 0;
    }
    const std::uint8_t* stored = context->bytes(position, 2);
    const std::uint8_t* addresses = context->bytes(12, 8);
    const std::uint8_t* segment = context->bytes(header, total - header);
    if (stored == nullptr || addresses == nullptr || segment == nullptr)
    {
        return 0;
    }
    std::uint16_t value = static_cast<std::uint16_t>(stored[0] << 8 | stored[1]);
    // A stored zero is shown as it stands, without computing.
    if (value == 0)
    {
        field_begin(context, arg.label());
        context->append("0x0000");
        return 0;
    }
    int length = total - header;
    std::uint32_t sum = 0;
    // Pseudo-header: source and destination addresses (bytes 12-19) as four 16-bit words, then the
    // protocol byte and the transport length, total minus header.
    for (int at = 0; at < 8; at += 2)
    {
        sum += static_cast<std::uint32_t>(addresses[at] << 8 | addresses[at + 1]);
    }
    sum += context->u8(9);
    sum += static_cast<std::uint32_t>(length);
    for (int at = 0; at + 1 < length; at += 2)
    {
        // Skipping the stored checksum word is the same as summing it as zero; offset is even, so
        // the step of 2 lands on it.
        if (at != offset)
        {
            sum += static_cast<std::uint32_t>(segment[at] << 8 | segment[at + 1]);
        }
    }
    // An odd final byte is summed as the high byte of a zero-padded word.
    if ((length & 1) != 0)
    {
        sum += static_cast<std::uint32_t>(segment[length - 1]) << 8;
    }
    // Folds carries into the low 16 bits: 0x23456 becomes 0x3458.
    while (sum > 0xFFFF)
    {
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    // One's complement of the folded sum; it equals the stored value when the segment is intact.
    std::uint16_t computed = static_cast<std::uint16_t>(~sum & 0xFFFF);
    if (computed == value)
    {
        field_begin(context, arg.label());
        context->appendf("0x%04X", value);
    }
    else
    {
        field_begin(context, "*** BAD CHECKSUM ***");
        context->appendf("Packet=0x%04X, Correct=0x%04X", value, computed);
    }
    return 0;
}

DECODE_FORMATTER(fmt_arp_addresses)
{
    (void)param;
    (void)arg;
    // Hardware and protocol address lengths are bytes 4 and 5, the hardware type bytes 0-1, where
    // 15 means frame relay.
    int hardwareLength = context->u8(offset + 4);
    int protocolLength = context->u8(offset + 5);
    bool frameRelay = context->u16be(offset) == 15;
    if (context->short_read)
    {
        return 0;
    }
    // Addresses start at byte 8, one after the other: for Ethernet and IPv4 the sender MAC is
    // 8-13, sender IP 14-17, target MAC 18-23 and target IP 24-27.
    int at = offset + 8;
    ArpHardwareAddress(context, at, hardwareLength, frameRelay, "Sender MAC address", "Sender FR address");
    at += hardwareLength;
    ArpProtocolAddress(context, at, protocolLength, "Sender IP address");
    at += protocolLength;
    // Brief output leaves out the target hardware address, but the position still steps over it.
    if (!context->brief())
    {
        ArpHardwareAddress(context, at, hardwareLength, frameRelay, "Target MAC address",
                           "Target FR address");
    }
    at += hardwareLength;
    ArpProtocolAddress(context, at, protocolLength, "Target IP address");
    return 0;
}

// The DLCI of a frame-relay address of param bytes (Q.922 layout): 6 bits in
// the first byte, 4 in the second, then 7 in a third of four and 6 in the
// final one unless its D/C bit (0x02) says it carries core control instead.
DECODE_FORMATTER(fmt_fr_dlci)
{
    // Counts outside 1 to 4 read nothing and print DLCI 0.
    int count = static_cast<int>(param);
    const std::uint8_t* address = count >= 1 && count <= 4 ? context->bytes(offset, count) : nullptr;
    if (count >= 1 && count <= 4 && address == nullptr)
    {
        return 0;
    }
    std::uint32_t dlci = 0;
    switch (count)
    {
    case 1:
        dlci = address[0] >> 2;
        break;
    // Example: 0x18 0x41 gives the top six bits 6, shifted by 4, plus the high nibble 4: DLCI 100.
    case 2:
        dlci = static_cast<std::uint32_t>((address[0] & 0xFC) << 2 | address[1] >> 4);
        break;
    case 3:
        dlci = static_cast<std::uint32_t>((address[0] >> 2) << 4 | address[1] >> 4);
        // With D/C clear, the third byte's top six bits extend the DLCI; with it set they hold
        // core control and the DLCI keeps 10 bits.
        if ((address[2] & 0x02) == 0)
        {
            dlci = dlci << 6 | address[2] >> 2;
        }
        break;
    case 4:
        // Six, four and seven bits from the first three bytes; the fourth adds six more unless its
        // D/C bit is set.
        dlci = static_cast<std::uint32_t>((address[0] >> 2) << 11 | (address[1] >> 4) << 7 | address[2] >> 1);
        if ((address[3] & 0x02) == 0)
        {
            dlci = dlci << 6 | address[3] >> 2;
        }
        break;
    default:
        break;
    }
    field_begin(context, arg.label());
    context->appendf("%d", static_cast<int>(dlci));
    return 0;
}

namespace
{

// The tables, lists and flag tables the catalogue registers; this decoder has no value tables.
const decode_table_t* const TABLES[] = {
    &ip_packet_table,          &ipv4_table,     &ip_protocol_table, &icmp_type_table, &arp_operation_table,
    &ip_routing_context_table, &ip_error_table,
};
const name_list_t* const LISTS[] = {&precedences, &unreachable_reasons, &arp_hardware_types};
const flag_table_t* const FLAG_TABLES[] = {&type_of_service};

} // namespace

const decoder_catalogue_t ip_catalogue = {
    "IP, ICMP and ARP",
    TABLES,
    std::size(TABLES),
    LISTS,
    std::size(LISTS),
    FLAG_TABLES,
    std::size(FLAG_TABLES),
    nullptr,
    0,
};
