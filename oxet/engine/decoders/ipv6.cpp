// IPv6 as the routers' IPv6 software knew it: the header (4-bit priority,
// 24-bit flow label), the chain of extension headers, ICMPv6 with the
// neighbour-discovery options, the text form of addresses, and RIPng routes.
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/ip.h"
#include "oxet/engine/decoders/ipv6.h"
#include "oxet/engine/decoders/tcp_udp.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace
{

// Numeric levels attached to each decode entry as its last member; the same constant is reused
// across entries, so changing one value moves every entry that names it.
constexpr std::uint16_t LEVEL_IP = 4002;
constexpr std::uint16_t LEVEL_ICMP = 5004;
constexpr std::uint16_t LEVEL_UDP = 6001;
constexpr std::uint16_t LEVEL_TCP = 6002;
constexpr std::uint16_t LEVEL_RIP = 7003;
// The fixed IPv6 header is 40 bytes; extension headers and the upper-layer payload start at this
// offset from base.
constexpr int HEADER_SIZE = 40;

constexpr decode_field_t IPV6_FIELDS[] = {
    {0, fmt_ipv6_header, 0, nullptr, DETAIL_BRIEF},
};
// Prints the fixed header through fmt_ipv6_header, then hands over to ipv6_headers_table, which
// picks the upper layer by walking the extension chain.
constexpr decode_entry_t IPV6_ENTRIES[] = {
    {0, "", IPV6_FIELDS, {sel_const, 0}, &ipv6_headers_table, LEVEL_IP},
};

// Keyed by the value sel_ipv6_upper_layer returns. Every row uses len_ipv6_headers as its length,
// so the next decoder starts right after the last extension header. The walk never reports 0 as a
// protocol because 0 is an extension type, so the 0 row only catches the case where no upper layer
// was found.
constexpr decode_entry_t HEADERS_ENTRIES[] = {
    {6, "TCP", {}, {len_ipv6_headers, 0}, &tcp_port_table, LEVEL_TCP},
    {17, "UDP", {}, {len_ipv6_headers, 0}, &udp_port_table, LEVEL_UDP},
    {41, "IPV6", {}, {len_ipv6_headers, 0}, &ipv6_table, LEVEL_ICMP},
    {58, "ICMPV6", {}, {len_ipv6_headers, 0}, &icmpv6_table, LEVEL_ICMP},
    {59, "No Next Header", {}, {len_ipv6_headers, 0}, nullptr, LEVEL_IP},
    {0, "Unknown", {}, {len_ipv6_headers, 0}, nullptr, 0},
};

constexpr decode_field_t ICMPV6_FIELDS[] = {
    {1, fmt_u8_decimal, 0, "Code", DETAIL_VERBOSE},
    {2, fmt_u16be_hex, 0, "Checksum", DETAIL_VERBOSE},
};
// ICMPv6 type, code and checksum: the code and checksum print here, and the type byte at offset 0
// selects the row in icmpv6_type_table.
constexpr decode_entry_t ICMPV6_ENTRIES[] = {
    {0, "", ICMPV6_FIELDS, {sel_const, 0}, &icmpv6_type_table, LEVEL_ICMP},
};

// Index 0 is the list's label and the last entry is "illegal". The count passed to fmt_list_u8 in
// UNREACHABLE_FIELDS (7) equals this array's size, so adding a reason means raising that count
// too.
constexpr const char* UNREACHABLE_NAMES[] = {
    "Unreachable reason",
    "no route to destination",
    "dest admin prohibited",
    "not a neighbor",
    "address unreachable",
    "port unreachable",
    "illegal",
};
constexpr name_list_t unreachable_reasons = make_name_list(UNREACHABLE_NAMES);
// Four entries, matching the 4 given in TIME_EXCEEDED_FIELDS.
constexpr const char* TIME_EXCEEDED_NAMES[] = {
    "Time Exceeded",
    "Hop Limit Exceeded",
    "Reassembly time exceeded",
    "illegal",
};
constexpr name_list_t time_exceeded_reasons = make_name_list(TIME_EXCEEDED_NAMES);
// Five entries, matching the 5 given in PARAMETER_PROBLEM_FIELDS.
constexpr const char* PARAMETER_PROBLEM_NAMES[] = {
    "Parameter Problem", "erroneous header field", "unrecognized next header", "unrecognized IPV6 option",
    "illegal",
};
constexpr name_list_t parameter_problems = make_name_list(PARAMETER_PROBLEM_NAMES);

// Each table follows the same layout as the name lists: a leading entry with mask 0 that carries
// the label, then the bit masks, then a 0xFF entry.
constexpr flag_entry_t ROUTER_CONFIG_FLAGS[] = {{0, "Config"}, {0x80, "M"}, {0x40, "O"}, {0xFF, "?"}};
constexpr flag_table_t router_config_flags = make_flag_table(ROUTER_CONFIG_FLAGS);
constexpr flag_entry_t NEIGHBOR_FLAGS[] = {{0, "Flags"}, {0x80, "R"}, {0x40, "S"}, {0x20, "O"}, {0xFF, "?"}};
constexpr flag_table_t neighbor_flags = make_flag_table(NEIGHBOR_FLAGS);
constexpr flag_entry_t PREFIX_FLAGS[] = {{0, "Config"}, {0x80, "L"}, {0x40, "A"}, {0xFF, "?"}};
constexpr flag_table_t prefix_flags = make_flag_table(PREFIX_FLAGS);
// The only flag in the fragment header is the low bit of byte 3, the more-fragments bit.
constexpr flag_entry_t FRAGMENT_FLAGS[] = {{0, "More"}, {0x01, "M"}, {0xFF, "?"}};
constexpr flag_table_t fragment_flags = make_flag_table(FRAGMENT_FLAGS);

constexpr decode_field_t UNREACHABLE_FIELDS[] = {
    {1, fmt_list_u8, 7, unreachable_reasons, DETAIL_VERBOSE},
};
constexpr decode_field_t TOO_BIG_FIELDS[] = {
    {4, fmt_u32be_udec, 0, "MTU", DETAIL_VERBOSE},
};
constexpr decode_field_t TIME_EXCEEDED_FIELDS[] = {
    {1, fmt_list_u8, 4, time_exceeded_reasons, DETAIL_VERBOSE},
};
constexpr decode_field_t PARAMETER_PROBLEM_FIELDS[] = {
    {1, fmt_list_u8, 5, parameter_problems, DETAIL_VERBOSE},
    {4, fmt_u32be_udec, 0, "Octet Offset", DETAIL_VERBOSE},
};
constexpr decode_field_t ECHO_FIELDS[] = {
    {4, fmt_u16be_hex, 0, "Identifier", DETAIL_VERBOSE},
    {6, fmt_u16be_hex, 0, "Sequence number", DETAIL_VERBOSE},
};
// Offset 24 skips the 4-byte ICMPv6 header, the 2-byte delay and 18 further bytes to reach the
// multicast address.
constexpr decode_field_t MEMBERSHIP_FIELDS[] = {
    {4, fmt_u16be_decimal, 0, "Maximum Response Delay", DETAIL_VERBOSE},
    {24, fmt_ipv6, 0, nullptr, DETAIL_VERBOSE},
};
constexpr decode_field_t ROUTER_SOLICITATION_FIELDS[] = {
    {8, fmt_nd_options, 0, nullptr, DETAIL_VERBOSE},
};
constexpr decode_field_t ROUTER_ADVERTISEMENT_FIELDS[] = {
    {4, fmt_u8_decimal, 0, "Maximum Hop Limit", DETAIL_VERBOSE},
    {5, fmt_flags8, 0, router_config_flags, DETAIL_VERBOSE},
    {6, fmt_u16be_decimal, 0, "Router Lifetime", DETAIL_VERBOSE},
    {8, fmt_u32be_udec, 0, "Reachable Time", DETAIL_VERBOSE},
    {12, fmt_u32be_udec, 0, "Retrans Timer", DETAIL_VERBOSE},
    {16, fmt_nd_options, 0, nullptr, DETAIL_VERBOSE},
};
constexpr decode_field_t NEIGHBOR_SOLICITATION_FIELDS[] = {
    {8, fmt_ipv6, 0, "Target Address", DETAIL_VERBOSE},
    {24, fmt_nd_options, 0, nullptr, DETAIL_VERBOSE},
};
constexpr decode_field_t NEIGHBOR_ADVERTISEMENT_FIELDS[] = {
    {4, fmt_flags8, 0, neighbor_flags, DETAIL_VERBOSE},
    {8, fmt_ipv6, 0, "Target Address", DETAIL_VERBOSE},
    {24, fmt_nd_options, 0, nullptr, DETAIL_VERBOSE},
};
constexpr decode_field_t REDIRECT_FIELDS[] = {
    {8, fmt_ipv6, 0, "Target Address", DETAIL_VERBOSE},
    {24, fmt_ipv6, 0, "Destination Address", DETAIL_VERBOSE},
    {40, fmt_nd_options, 0, nullptr, DETAIL_VERBOSE},
};
// Error types 1 to 4 have an 8-byte ICMPv6 header followed by the offending packet, which is
// decoded again with ip_packet_table. Echo has no inner decoder. Membership and
// neighbour-discovery types take the rest of the packet, and their options print through
// fmt_nd_options.
constexpr decode_entry_t ICMPV6_TYPE_ENTRIES[] = {
    {1, "destination unreachable", UNREACHABLE_FIELDS, {sel_const, 8}, &ip_packet_table, LEVEL_ICMP},
    {2, "packet too big", TOO_BIG_FIELDS, {sel_const, 8}, &ip_packet_table, LEVEL_ICMP},
    {3, "Time exceeded", TIME_EXCEEDED_FIELDS, {sel_const, 8}, &ip_packet_table, LEVEL_ICMP},
    {4, "Parameter Problem", PARAMETER_PROBLEM_FIELDS, {sel_const, 8}, &ip_packet_table, LEVEL_ICMP},
    {128, "echo request", ECHO_FIELDS, {sel_const, 8}, nullptr, LEVEL_ICMP},
    {129, "echo reply", ECHO_FIELDS, {sel_const, 8}, nullptr, LEVEL_ICMP},
    {130, "Membership Query", MEMBERSHIP_FIELDS, {len_rest, 0}, nullptr, LEVEL_ICMP},
    {131, "Membership Report", MEMBERSHIP_FIELDS, {len_rest, 0}, nullptr, LEVEL_ICMP},
    {132, "Membership Termination", MEMBERSHIP_FIELDS, {len_rest, 0}, nullptr, LEVEL_ICMP},
    {133, "Router Solicitation", ROUTER_SOLICITATION_FIELDS, {len_rest, 0}, nullptr, LEVEL_ICMP},
    {134, "Router Advertisement", ROUTER_ADVERTISEMENT_FIELDS, {len_rest, 0}, nullptr, LEVEL_ICMP},
    {135, "Neighbor Solicitation", NEIGHBOR_SOLICITATION_FIELDS, {len_rest, 0}, nullptr, LEVEL_ICMP},
    {136, "Neighbor Advertisement", NEIGHBOR_ADVERTISEMENT_FIELDS, {len_rest, 0}, nullptr, LEVEL_ICMP},
    {137, "Redirect", REDIRECT_FIELDS, {len_rest, 0}, nullptr, LEVEL_ICMP},
};

// Names for the Header Type line. 255 is the value HeaderTypeLines is given for a type the chain
// walk does not know, so it prints as "?".
constexpr value_entry_t HEADER_TYPE_NAMES[] = {
    {0, "Hop By Hop"}, {2, "IGMP"},     {6, "TCP"},
    {17, "UDP"},       {41, "IPV6"},    {43, "Routing"},
    {44, "Fragment"},  {50, "ESP"},     {51, "Authentication"},
    {58, "ICMPV6"},    {59, "No Next"}, {60, "Destination"},
    {255, "?"},
};
constexpr name_table_t ipv6_header_types = make_name_table(HEADER_TYPE_NAMES);

// Index 0 is the label. Indexes 1 to 5 line up with option types 1 to 5, so fmt_nd_options can
// pass the type number as the index. The last entries are used for unknown options and for
// zero-length options.
constexpr const char* ND_OPTION_NAMES[] = {
    "Option Type",         "Source Link Address",
    "Target Link Address", "  Prefix Information",
    "  Redirected Header", "  MTU",
    "  Unknown",           "illegal",
};
constexpr name_list_t nd_option_names = make_name_list(ND_OPTION_NAMES);

constexpr decode_field_t RIPNG_FIELDS[] = {
    {4, fmt_ripng_entries, 0, "RIP6 Networks...", DETAIL_VERBOSE},
};
// Command byte 1 or 2 selects the row. The route entries start at offset 4, after the command, the
// version and two more bytes.
constexpr decode_entry_t RIPNG_ENTRIES[] = {
    {1, "Request", RIPNG_FIELDS, {len_rest, 0}, nullptr, LEVEL_RIP},
    {2, "Response", RIPNG_FIELDS, {len_rest, 0}, nullptr, LEVEL_RIP},
};

// One step of the extension-header chain.
struct ChainStep
{
    int type;     // the header at position (or the upper layer)
    int position; // its offset from base
    bool upper;   // an upper-layer protocol: the walk ends here
    bool ends;    // the walk ends here without an upper layer
};

// Types that end the extension chain. 59, "No Next Header", is counted here as well, so the walk
// stops on it.
bool IsUpperLayer(int type)
{
    return type == 2 || type == 6 || type == 17 || type == 41 || type == 58 || type == 59;
}

// Extension headers the walk can step over. 50 and 51 are stepped over with the generic length
// formula, like hop-by-hop and destination options.
bool IsExtension(int type)
{
    return type == 0 || type == 43 || type == 44 || type == 50 || type == 51 || type == 60;
}

// Walks the chain: the upper-layer protocol (0 when none) and its offset.
// A routing header of a type other than 0 ends the walk after itself.
void WalkChain(decode_ctx_t* context, int& protocol, int& length)
{
    // Bytes from base to end. When nothing better is found this becomes the reported length, so
    // the whole rest of the packet is treated as header.
    int remaining = context->end - context->base;
    protocol = 0;
    length = remaining;
    // A packet with no bytes past the fixed header has no chain to walk: protocol stays 0 and
    // length stays remaining.
    if (remaining <= HEADER_SIZE)
    {
        return;
    }
    int position = HEADER_SIZE;
    int next = context->u8(6);
    while (true)
    {
        // An unknown type stops the walk with protocol 0 and length still equal to remaining.
        if (next > 60 || (!IsUpperLayer(next) && !IsExtension(next)))
        {
            return;
        }
        // Example: next header 0 at byte 6, a hop-by-hop header at 40 whose byte 40 is 6 and byte
        // 41 is 0. The position advances to 48, the loop sees 6, and the walk returns protocol 6
        // with length 48.
        if (IsUpperLayer(next))
        {
            protocol = next;
            length = position;
            return;
        }
        int header = position;
        int type = next;
        // The first byte of every extension header is the next header type, read before the
        // position moves on.
        next = context->u8(header);
        // A fragment header is always 8 bytes and has no length byte, so byte header+1 is not used
        // for it.
        if (type == 44)
        {
            position += 8;
        }
        else if (type == 43 && context->u8(header + 2) != 0)
        {
            // A routing header with a nonzero routing type stops the walk with protocol 0. The
            // length covers that header, 8 plus 8 per unit at header+1, but never more than
            // remaining.
            length = std::min(remaining, header + 8 + 8 * context->u8(header + 1));
            return;
        }
        else
        {
            // Generic extension length: byte header+1 counts 8-byte units beyond the first 8. For
            // example, a value of 2 gives 24 bytes.
            position += 8 + 8 * context->u8(header + 1);
        }
        // A read past end, or a position at or beyond the end, stops the walk. The whole packet is
        // then counted as headers and protocol stays 0.
        if (context->short_read || position >= remaining)
        {
            length = remaining;
            return;
        }
    }
}

// Ends the current output line and clears short_read, so one read past the end does not carry into
// the next field.
void OwnLine(decode_ctx_t* context)
{
    context->flush_line();
    context->short_read = false;
}

// Prints the header type on a line of its own and then, when header is 0 or more, the Next Header
// byte at that offset. A header of -1 leaves the Next Header line out.
void HeaderTypeLines(decode_ctx_t* context, int type, int header)
{
    context->flush_line();
    context->emit_line();
    print_value_name(context, &ipv6_header_types, static_cast<std::uint32_t>(type), "Header Type");
    OwnLine(context);
    if (header >= 0)
    {
        fmt_ip_protocol_at(context, header, "Next Header");
        OwnLine(context);
    }
}

void PrintHopByHop(decode_ctx_t* context, int header)
{
    // Options start after the next-header and length bytes. stop is the end of the header, 8 plus
    // 8 per length unit, so a length of 0 gives 6 option bytes.
    int position = header + 2;
    int stop = header + 8 * context->u8(header + 1) + 8;
    while (position < stop && context->has(position, 1))
    {
        int type = context->u8(position);
        // Type 0 is one byte of padding with no length byte. Type 1 skips its length byte plus 2.
        // Type 0xC2 is read as a 4-byte jumbo payload length after its two type and length bytes.
        // Any other type ends the option walk.
        if (type == 0)
        {
            position += 1;
        }
        else if (type == 1)
        {
            position += 2 + context->u8(position + 1);
        }
        else if (type == 0xC2 && context->has(position, 6))
        {
            fmt_u32be_udec(context, 0, "Jumbo Payload", position + 2);
            OwnLine(context);
            position += 6;
        }
        else
        {
            break;
        }
    }
}

void PrintRouting(decode_ctx_t* context, int header)
{
    // The routing header size is printed only when the whole header lies inside the data.
    // Otherwise nothing is printed beyond the header type lines.
    int size = 8 + 8 * context->u8(header + 1);
    if (!context->has(header, size))
    {
        return;
    }
    fmt_u8_decimal(context, 0, "Type", header + 2);
    OwnLine(context);
    // Only routing type 0 is broken down further. Any other type stops here, just as WalkChain and
    // fmt_ipv6_header stop the chain after it.
    if (context->u8(header + 2) != 0)
    {
        return;
    }
    fmt_u8_decimal(context, 0, "Segments Left", header + 3);
    OwnLine(context);
    fmt_hex4(context, 0, "S/L Bit mask", header + 4);
    OwnLine(context);
    // Each 16-byte address takes two 8-byte units, so the length byte divided by two gives the
    // address count. For example, a length of 6 gives 3 addresses at header+8, +24 and +40.
    int addresses = context->u8(header + 1) / 2;
    for (int index = 0; index < addresses; ++index)
    {
        // Only the first address carries the label. Later ones use a blank label so they line up
        // under it.
        fmt_ipv6(context, 0, index == 0 ? "Routing Address ..." : "  ", header + 8 + 16 * index);
        OwnLine(context);
    }
}

void PrintFragment(decode_ctx_t* context, int header)
{
    if (!context->has(header, 8))
    {
        return;
    }
    // The flags come from byte 3, and the offset is read as a 16-bit value from bytes 2 and 3,
    // with a mask given to the formatter.
    fmt_flags8(context, 0, fragment_flags, header + 3);
    OwnLine(context);
    fmt_u16be_decimal(context, ~0xFFFCu, "Fragment Offset", header + 2);
    OwnLine(context);
    fmt_u32be_udec(context, 0, "Identification", header + 4);
    OwnLine(context);
}

// The text form: the longest run of two or more zero words as "::".
void AppendAddress(decode_ctx_t* context, const std::uint8_t* bytes)
{
    // Builds eight big-endian 16-bit words from the 16 bytes.
    std::uint16_t words[8];
    for (int index = 0; index < 8; ++index)
    {
        words[index] = static_cast<std::uint16_t>(bytes[2 * index] << 8 | bytes[2 * index + 1]);
    }
    int runStart = -1;
    int runLength = 0;
    // Finds the first longest run of zero words. The strict > keeps the earlier run when two runs
    // tie.
    for (int index = 0; index < 8;)
    {
        if (words[index] != 0)
        {
            ++index;
            continue;
        }
        int start = index;
        while (index < 8 && words[index] == 0)
        {
            ++index;
        }
        if (index - start > runLength)
        {
            runStart = start;
            runLength = index - start;
        }
    }
    // A single zero word is printed as 0000, not compressed.
    if (runLength < 2)
    {
        runStart = -1;
        runLength = 0;
    }
    // With a run of exactly six zero words from the start, word 6 is nonzero, and the last four
    // bytes print as dotted decimal after "::".
    if (runStart == 0 && runLength == 6)
    {
        context->appendf("::%u.%u.%u.%u", bytes[12], bytes[13], bytes[14], bytes[15]);
        return;
    }
    // Five zero words followed by FFFF print in the mapped form "::FFFF:a.b.c.d".
    if (runStart == 0 && runLength == 5 && bytes[10] == 0xFF && bytes[11] == 0xFF)
    {
        context->appendf("::FFFF:%u.%u.%u.%u", bytes[12], bytes[13], bytes[14], bytes[15]);
        return;
    }
    // Example: the words 2001 0DB8 0 0 0 0 0 1 give a run at 2 of length 5. The output is "2001",
    // ":", "0DB8" with no colon because the run follows, then "::", a jump to index 6, then
    // "0001", giving "2001:0DB8::0001".
    for (int index = 0; index < 8; ++index)
    {
        if (index == runStart)
        {
            context->append("::");
            index += runLength - 1;
            // When the run reaches the last word, a "0" is added so the text never ends in "::".
            // An all-zero address prints as "::0", and FE80 followed by seven zero words prints as
            // "FE80::0".
            if (index == 7)
            {
                context->append("0");
            }
            continue;
        }
        context->appendf("%04X", words[index]);
        // Words are zero-padded to four uppercase hex digits. No colon is added before the run
        // because "::" supplies both separators.
        if (index != 7 && index + 1 != runStart)
        {
            context->append(":");
        }
    }
}

} // namespace

constexpr decode_table_t ipv6_table = {0, sel_const, IPV6_ENTRIES, ""};
// The selector and the per-row length both come from WalkChain, which runs once for each.
constexpr decode_table_t ipv6_headers_table = {0, sel_ipv6_upper_layer, HEADERS_ENTRIES, "IPV6 Headers"};
constexpr decode_table_t icmpv6_table = {0, sel_const, ICMPV6_ENTRIES, ""};
constexpr decode_table_t icmpv6_type_table = {0, sel_u8, ICMPV6_TYPE_ENTRIES, "ICMPV6 Type"};
constexpr decode_table_t ripng_command_table = {0, sel_u8, RIPNG_ENTRIES, "RIP6 command"};

// Returns the offset of the upper-layer header from base. When the walk fails, it returns the
// whole remaining length.
std::uint32_t len_ipv6_headers(decode_ctx_t* context, std::uint32_t param)
{
    (void)param;
    int protocol = 0;
    int length = 0;
    WalkChain(context, protocol, length);
    // The walk may read past the end; clearing the flag keeps that from marking fields that are
    // decoded later.
    context->short_read = false;
    return static_cast<std::uint32_t>(length);
}

// Returns the upper-layer protocol number, or 0 when the chain ends without one, which selects the
// "Unknown" row of HEADERS_ENTRIES.
std::uint32_t sel_ipv6_upper_layer(decode_ctx_t* context, std::uint32_t param)
{
    (void)param;
    int protocol = 0;
    int length = 0;
    WalkChain(context, protocol, length);
    context->short_read = false;
    return static_cast<std::uint32_t>(protocol);
}

DECODE_FORMATTER(fmt_ipv6)
{
    (void)param;
    // An address needs all 16 bytes; when they are not there, nothing is printed, not even the
    // label.
    if (!context->has(offset, 16))
    {
        return 0;
    }
    field_begin(context, arg.label());
    AppendAddress(context, context->bytes(offset, 16));
    return 0;
}

DECODE_FORMATTER(fmt_ipv6_header)
{
    (void)param;
    (void)arg;
    (void)offset;
    // Reading the payload length at byte 4 sets short_read when the header is too short. Decoding
    // then stops before any field is printed.
    int remaining = context->end - context->base;
    int payload = context->u16be(4);
    if (context->short_read)
    {
        return 0;
    }
    // A payload length of 0, as used with jumbo payloads, means "take everything". Otherwise the
    // total is 40 plus the payload, capped by what was captured. For example, a payload of 20 with
    // 100 bytes captured gives 60.
    int total = payload != 0 ? std::min(payload + HEADER_SIZE, remaining) : remaining;
    if (total < HEADER_SIZE)
    {
        return 0;
    }
    // Narrows the end to total before the extension walk below reads context->end.
    lower_end(context, total);
    int version = context->u8(0) >> 4;
    if (version != 6)
    {
        field_begin(context, "Unexpected IPV6 version");
        context->appendf("%d ", version);
    }
    OwnLine(context);
    // Priority is the low nibble of byte 0 and the flow label is the low 24 bits of the first
    // word; the mask arguments choose those bits.
    fmt_u8_decimal(context, ~0x0Fu, "Priority", 0);
    OwnLine(context);
    fmt_u32be_udec(context, ~0xFFFFFFu, "Flow Label", 0);
    OwnLine(context);
    fmt_u16be_decimal(context, 0, "Payload Length", 4);
    OwnLine(context);
    fmt_ip_protocol_at(context, 6, "Next Header");
    OwnLine(context);
    fmt_u8_decimal(context, 0, "Hop Limit", 7);
    OwnLine(context);
    fmt_ipv6(context, 0, "Source Address", 8);
    OwnLine(context);
    fmt_ipv6(context, 0, "Destination Address", 24);
    OwnLine(context);
    // Brief output stops after the fixed header and leaves the extension headers out.
    if (context->brief())
    {
        return 0;
    }
    // This repeats WalkChain's steps over the narrowed end, so each header is printed while it is
    // walked. The two loops must keep the same length rules.
    int limit = context->end - context->base;
    int position = HEADER_SIZE;
    int next = context->u8(6);
    while (position < limit)
    {
        if (IsUpperLayer(next))
        {
            break;
        }
        // An unknown type prints a single "?" header line with no Next Header line, and the
        // listing ends.
        if (next > 60 || !IsExtension(next))
        {
            HeaderTypeLines(context, 255, -1);
            break;
        }
        int header = position;
        int type = next;
        HeaderTypeLines(context, type, header);
        next = context->u8(header);
        switch (type)
        {
        case 0:
            PrintHopByHop(context, header);
            break;
        case 43:
            PrintRouting(context, header);
            break;
        case 44:
            PrintFragment(context, header);
            break;
        default:
            break;
        }
        OwnLine(context);
        // As in WalkChain, a nonzero routing type ends the listing after the routing header is
        // printed.
        if (type == 43 && context->u8(header + 2) != 0)
        {
            break;
        }
        position += type == 44 ? 8 : 8 + 8 * context->u8(header + 1);
        if (context->short_read)
        {
            break;
        }
    }
    context->short_read = false;
    return 0;
}

// Neighbour-discovery options. An option of length 0 ends them, whatever
// its type: the walk could not advance past it.
DECODE_FORMATTER(fmt_nd_options)
{
    (void)param;
    (void)arg;
    int position = offset;
    // Each option is a type byte and a length in 8-byte units. The walk ends at the data end or on
    // the first read past it.
    while (position < context->end - context->base)
    {
        OwnLine(context);
        int type = context->u8(position);
        int units = context->u8(position + 1);
        if (context->short_read || units == 0)
        {
            if (!context->short_read)
            {
                print_list_name(context, nd_option_names.count, &nd_option_names, nd_option_names.count - 1);
            }
            break;
        }
        // Only the redirected-header option (type 4) and unknown types advance by this size. Types
        // 1, 2, 3 and 5 advance by fixed amounts of 8 or 32 bytes.
        int size = 8 * units;
        if (type == 1 || type == 2)
        {
            if (!context->has(position, 8))
            {
                break;
            }
            // The link-layer address starts after the two type and length bytes.
            fmt_mac(context, 0, type == 1 ? "Source Link-layer address" : "Target Link-layer address",
                    position + 2);
            position += 8;
        }
        else if (type == 3)
        {
            if (!context->has(position, 32))
            {
                break;
            }
            // The prefix-information option is printed only when all 32 bytes are present;
            // otherwise the walk stops.
            print_list_name(context, nd_option_names.count, &nd_option_names, 3);
            OwnLine(context);
            fmt_u8_hex(context, 0, "Prefix Length", position + 2);
            OwnLine(context);
            fmt_flags8(context, 0, prefix_flags, position + 3);
            OwnLine(context);
            fmt_u32be_udec(context, 0, "Valid Lifetime", position + 4);
            OwnLine(context);
            fmt_u32be_udec(context, 0, "Preferred Lifetime", position + 8);
            OwnLine(context);
            fmt_ipv6(context, 0, "Prefix", position + 16);
            position += 32;
        }
        else if (type == 4)
        {
            if (!context->has(position, size))
            {
                break;
            }
            // The redirected packet, decoded one level deeper.
            print_heading(context, "IP Packet", "IPV6");
            // The redirected packet starts after 8 bytes of option header and runs for the rest of
            // the option.
            decode_nested(context, &ipv6_table, position + 8, size - 8);
            position += size;
        }
        else if (type == 5)
        {
            // The MTU option's name is printed before the length check, so a cut-off option still
            // shows its name.
            print_list_name(context, nd_option_names.count, &nd_option_names, 5);
            OwnLine(context);
            if (!context->has(position, 8))
            {
                break;
            }
            fmt_u32be_udec(context, 0, "MTU", position + 4);
            position += 8;
        }
        else
        {
            // Unknown option types print the last entry of the name list and are stepped over
            // using their own length.
            print_list_name(context, nd_option_names.count, &nd_option_names, nd_option_names.count - 1);
            position += size;
        }
    }
    context->short_read = false;
    return 0;
}

DECODE_FORMATTER(fmt_ripng_entries)
{
    (void)param;
    (void)arg;
    // Each route entry is 20 bytes: a 16-byte prefix, a 2-byte tag at +16, the prefix length at
    // +18 and the metric at +19. A trailing partial entry is not printed.
    for (int entry = offset; context->has(entry, 20); entry += 20)
    {
        OwnLine(context);
        int metric = context->u8(entry + 19);
        // A metric of 255 marks a next-hop entry, so only the address is printed, without prefix
        // length, metric or tag.
        if (metric < 255)
        {
            fmt_ipv6(context, 0, "network metric tag", entry);
            context->appendf("/%02d", context->u8(entry + 18));
            fmt_u8_decimal(context, 0, " ", entry + 19);
            fmt_u16be_hex(context, 0, " ", entry + 16);
        }
        else
        {
            fmt_ipv6(context, 0, "next hop", entry);
        }
    }
    OwnLine(context);
    return 0;
}

namespace
{

// Every table, list, flag table and name table in this decoder, passed to the catalogue below
// along with their counts.
const decode_table_t* const TABLES[] = {&ipv6_table, &ipv6_headers_table, &icmpv6_table, &icmpv6_type_table,
                                        &ripng_command_table};
const name_list_t* const LISTS[] = {&unreachable_reasons, &time_exceeded_reasons, &parameter_problems,
                                    &nd_option_names};
const flag_table_t* const FLAG_TABLES[] = {&router_config_flags, &neighbor_flags, &prefix_flags,
                                           &fragment_flags};
const name_table_t* const VALUE_TABLES[] = {&ipv6_header_types};

} // namespace

const decoder_catalogue_t ipv6_catalogue = {
    "IPv6",
    TABLES,
    std::size(TABLES),
    LISTS,
    std::size(LISTS),
    FLAG_TABLES,
    std::size(FLAG_TABLES),
    VALUE_TABLES,
    std::size(VALUE_TABLES),
};
