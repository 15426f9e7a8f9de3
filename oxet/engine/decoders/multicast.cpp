// The IP multicast control protocols of IP protocol 2: IGMP version 1 host
// messages, DVMRP and PIM router messages (IGMP types 3 and 4, PIM version 2
// in the same framing) and the multicast traceroute with its response blocks.
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/ip.h"
#include "oxet/engine/decoders/multicast.h"

#include <iterator>

namespace
{

// LEVEL_OPEN marks the IGMP types 5 to 7, which are given no sub-table; LEVEL_IP is used only by
// the PIM Register entry, whose payload goes on to ip_packet_table.
constexpr std::uint16_t LEVEL_IP = 4002;
constexpr std::uint16_t LEVEL_IGMP = 5003;
constexpr std::uint16_t LEVEL_PIM = 5701;
constexpr std::uint16_t LEVEL_DVMRP = 5702;
constexpr std::uint16_t LEVEL_OPEN = 65533;

// The Assert flag byte at offset 18 is also the first byte of the 32-bit Preference, which is why
// the Preference field masks with 0x7FFFFFFF to leave out the R bit (0x80).
constexpr flag_entry_t ASSERT_FLAGS[] = {{0, "Flags"}, {0x80, "R"}, {0xFF, "?"}};
constexpr flag_table_t assert_flags = make_flag_table(ASSERT_FLAGS);
constexpr flag_entry_t REGISTER_FLAGS[] = {{0, "Flags"}, {0x80, "D"}, {0x40, "Q"}, {0xFF, "?"}};
constexpr flag_table_t register_flags = make_flag_table(REGISTER_FLAGS);
constexpr flag_entry_t REGISTER_ACK_FLAGS[] = {{0, "Flags"}, {0x80, "N"}, {0xFF, "?"}};
constexpr flag_table_t register_ack_flags = make_flag_table(REGISTER_ACK_FLAGS);
// These flags are read from the first byte of a 6-byte encoded address, and only when
// pim_encoded_address is called with param 0.
constexpr flag_entry_t ENCODED_FLAGS[] = {{0, "("},    {0x01, "RP"}, {0x02, "WC"},
                                          {0x04, "S"}, {0x08, "A"},  {0xFF, "?"}};
constexpr flag_table_t encoded_address_flags = make_flag_table(ENCODED_FLAGS);

// Used by fmt_list_u8 on byte 28 of each traceroute response block, with param 7.
constexpr const char* ROUTING_PROTOCOL_NAMES[] = {
    "Routing protocol", "Unknown", "DVMRP", "MOSPF", "PIM", "CBT", "Unknown"};
constexpr name_list_t routing_protocols = make_name_list(ROUTING_PROTOCOL_NAMES);

// Codes that have no entry, such as 6, make value_lookup return no name, and
// mtrace_forwarding_error then prints "?".
constexpr value_entry_t FORWARDING_ERROR_NAMES[] = {
    {0, "No error (0)"},
    {1, "Wrong interface (1)"},
    {2, "Prune sent (2)"},
    {3, "NH has pruned group (3)"},
    {4, "Group has been scoped (4)"},
    {5, "No route for source (5)"},
    {7, "Not forwarding this S,G (7)"},
    {129, "No room (0x81)"},
    {130, "NH does not support mtrace (0x82)"},
};
constexpr name_table_t forwarding_errors = make_name_table(FORWARDING_ERROR_NAMES);

// Every IGMP message starts with the same fields: the version in the high nibble of byte 0, the
// type in the low nibble, a byte 1 whose label differs by message, and the checksum at byte 2,
// which igmp_checksum verifies using param 2.
#define IGMP_COMMON(code)                                                                                    \
    {0, fmt_high4, 0, "version", DETAIL_VERBOSE}, {0, fmt_low4, 0, "Type", DETAIL_VERBOSE},                  \
        {1, fmt_u8_decimal, 0, code, DETAIL_VERBOSE},                                                        \
    {                                                                                                        \
        2, igmp_checksum, 2, "Verified checksum", DETAIL_VERBOSE                                             \
    }

constexpr decode_field_t GROUP_FIELDS[] = {
    IGMP_COMMON("Code"),
    {4, fmt_ipv4_name, 0, "Group address", DETAIL_VERBOSE},
};
// The high nibble of byte 4 is the same version that PimVersion and pim_code read to pick the
// message layout.
constexpr decode_field_t PIM_FIELDS[] = {
    IGMP_COMMON("Code"),
    {4, fmt_high4, 0, "PIM Version", DETAIL_VERBOSE},
    {7, fmt_u8_decimal, 0, "Address length", DETAIL_VERBOSE},
};
// The fields print in array order, not offset order, so Response ttl (byte 23) appears before
// Query id (byte 20).
constexpr decode_field_t MTRACE_FIELDS[] = {
    IGMP_COMMON("Hops"),
    {4, fmt_ipv4_name, 0, "Group address", DETAIL_VERBOSE},
    {8, fmt_ipv4_name, 0, "Source address", DETAIL_VERBOSE},
    {12, fmt_ipv4_name, 0, "Destination address", DETAIL_VERBOSE},
    {16, fmt_ipv4_name, 0, "Response address", DETAIL_VERBOSE},
    {23, fmt_u8_decimal, 0, "Response ttl", DETAIL_VERBOSE},
    {20, fmt_hex3, 0, "Query id", DETAIL_VERBOSE},
};
#undef IGMP_COMMON

// The key is igmp_type, the low nibble of byte 0. Types 3 and 4 pass the message on to the DVMRP
// and PIM tables. Types 14 and 15 take the 24-byte header described by MTRACE_FIELDS, and the
// response blocks that follow go to mtrace_block_table.
constexpr decode_entry_t IGMP_ENTRIES[] = {
    {1, "Host Membership Query", GROUP_FIELDS, {len_rest, 0}, nullptr, LEVEL_IGMP, "IGMP MemberQuery"},
    {2, "Host Membership Report", GROUP_FIELDS, {len_rest, 0}, nullptr, LEVEL_IGMP, "IGMP MemberReport"},
    {3, "Router DVMRP Message", GROUP_FIELDS, {sel_const, 0}, &dvmrp_table, LEVEL_DVMRP, "DVMRP"},
    {4, "Router PIM Message", PIM_FIELDS, {sel_const, 0}, &pim_table, LEVEL_PIM, "PIM"},
    {5, "Cisco Trace Message", GROUP_FIELDS, {sel_const, 8}, nullptr, LEVEL_OPEN, "CiscoTrace"},
    {6, "New Host Membership Report", GROUP_FIELDS, {sel_const, 8}, nullptr, LEVEL_OPEN, "NewMemberReport"},
    {7, "Host Membership Leave", GROUP_FIELDS, {sel_const, 8}, nullptr, LEVEL_OPEN, "MemberLeave"},
    {14, "Mtrace Response", MTRACE_FIELDS, {sel_const, 24}, &mtrace_block_table, LEVEL_IGMP, "MtraceResp"},
    {15, "Mtrace Request", MTRACE_FIELDS, {sel_const, 24}, &mtrace_block_table, LEVEL_IGMP, "MtraceREQ"},
};

// The route list starts at byte 8, right after the common header and group address.
constexpr decode_field_t DVMRP_REPORT_FIELDS[] = {
    {8, dvmrp_report_routes, 0, nullptr, DETAIL_VERBOSE},
};
// dvmrp_table selects with sel_u8 on byte 1, the IGMP code byte.
constexpr decode_entry_t DVMRP_ENTRIES[] = {
    {1, "Probe", {}, {len_rest, 0}, nullptr, LEVEL_DVMRP},
    {2, "Report", DVMRP_REPORT_FIELDS, {len_rest, 0}, nullptr, LEVEL_DVMRP},
};

constexpr decode_field_t QUERY_FIELDS[] = {
    {10, fmt_u16be_decimal, 0, "Holdtime", DETAIL_VERBOSE},
};
// The groups formatter at 16 reads the group count at 16+3 = 19 and starts the groups at 20. These
// are the same offsets JoinPruneLength uses for the unpacked layout.
constexpr decode_field_t V1_JOIN_FIELDS[] = {
    {8, fmt_ipv4_name, 0, "Upstream neighbor", DETAIL_VERBOSE},
    {14, fmt_u16be_decimal, 0, "Holdtime", DETAIL_VERBOSE},
    {17, fmt_u8_decimal, 0, "Multicast address length", DETAIL_VERBOSE},
    {18, fmt_u8_decimal, 0, "Unicast address length", DETAIL_VERBOSE},
    {16, pimv1_join_prune_groups, 0, "Multicast groups...", DETAIL_VERBOSE},
};
constexpr decode_field_t V1_ASSERT_FIELDS[] = {
    {8, fmt_ipv4_name, 0, "Group address", DETAIL_VERBOSE},
    {12, fmt_ipv4, 0, "Group mask", DETAIL_VERBOSE},
    {14, fmt_ipv4_name, 0, "Source Address", DETAIL_VERBOSE},
    {22, fmt_u32be_udec, 0, "Metric", DETAIL_VERBOSE},
    {18, fmt_hex4, 0, "Metric Preference", DETAIL_VERBOSE},
};
// The groups formatter at 12 reads the count at 12+1 = 13 and starts the groups at 16, which
// matches the packed layout in JoinPruneLength.
constexpr decode_field_t V2_JOIN_FIELDS[] = {
    {8, fmt_ipv4_name, 0, "Upstream neighbor", DETAIL_VERBOSE},
    {14, fmt_u16be_decimal, 0, "Holdtime", DETAIL_VERBOSE},
    {12, pimv2_join_prune_groups, 0, "Multicast groups...", DETAIL_VERBOSE},
};
constexpr decode_field_t V2_ASSERT_FIELDS[] = {
    {18, fmt_flags8, 0, assert_flags, DETAIL_VERBOSE},
    {8, pim_encoded_address, 0, "Group", DETAIL_VERBOSE},
    {14, fmt_ipv4_name, 0, "Source", DETAIL_VERBOSE},
    {22, fmt_u32be_udec, 0, "Metric", DETAIL_VERBOSE},
    {18, fmt_u32be_masked, 0x7FFFFFFF, "Preference", DETAIL_VERBOSE},
};
constexpr decode_field_t REACHABILITY_FIELDS[] = {
    {8, pim_encoded_address, 0, "Group address", DETAIL_VERBOSE},
    {14, fmt_ipv4_name, 0, "RP address", DETAIL_VERBOSE},
    {20, fmt_u16be_decimal, 0, "Holdtime", DETAIL_VERBOSE},
};
// pim_rp_list takes its count from byte 11 (param) and its addresses from byte 12.
// pim_register_length covers the same list, so the inner packet starts just after it.
constexpr decode_field_t REGISTER_FIELDS[] = {
    {8, fmt_flags8, 0, register_flags, DETAIL_VERBOSE},
    {12, pim_rp_list, 11, "RP list...", DETAIL_VERBOSE},
};
constexpr decode_field_t REGISTER_ACK_FIELDS[] = {
    {22, fmt_flags8, 0, register_ack_flags, DETAIL_VERBOSE},
    {8, pim_encoded_address, 0, "Group", DETAIL_VERBOSE},
    {14, fmt_ipv4_name, 0, "Source", DETAIL_VERBOSE},
    {18, fmt_ipv4_name, 0, "Active RP", DETAIL_VERBOSE},
};
constexpr decode_field_t POLL_FIELDS[] = {
    {8, pim_poll_flag, 0, "P flag", DETAIL_VERBOSE},
};
// The key is pim_code: versions 0 and 1 use the raw code, and version 2 adds 32. For example,
// version 2 code 3 gives 35, Join/Prune. Register (33) is sized by pim_register_length and
// continues into ip_packet_table.
constexpr decode_entry_t PIM_ENTRIES[] = {
    {0, "Query", QUERY_FIELDS, {len_rest, 0}, nullptr, LEVEL_PIM},
    {3, "Join/Prune", V1_JOIN_FIELDS, {len_rest, 0}, nullptr, LEVEL_PIM, "Join"},
    {5, "Assert", V1_ASSERT_FIELDS, {len_rest, 0}, nullptr, LEVEL_PIM},
    {6, "Graft", V1_JOIN_FIELDS, {len_rest, 0}, nullptr, LEVEL_PIM},
    {7, "GraftAck", V1_JOIN_FIELDS, {len_rest, 0}, nullptr, LEVEL_PIM},
    {32, "Query", QUERY_FIELDS, {len_rest, 0}, nullptr, LEVEL_PIM},
    {35, "Join/Prune", V2_JOIN_FIELDS, {len_rest, 0}, nullptr, LEVEL_PIM, "Join"},
    {37, "Assert", V2_ASSERT_FIELDS, {len_rest, 0}, nullptr, LEVEL_PIM},
    {36, "RP-Reachability", REACHABILITY_FIELDS, {len_rest, 0}, nullptr, LEVEL_PIM},
    {33, "Register", REGISTER_FIELDS, {pim_register_length, 0}, &ip_packet_table, LEVEL_IP},
    {34, "Register-Ack", REGISTER_ACK_FIELDS, {len_rest, 0}, nullptr, LEVEL_PIM},
    {38, "Graft", V2_JOIN_FIELDS, {len_rest, 0}, nullptr, LEVEL_PIM},
    {39, "GraftAck", V2_JOIN_FIELDS, {len_rest, 0}, nullptr, LEVEL_PIM},
    {41, "Poll", POLL_FIELDS, {len_rest, 0}, nullptr, LEVEL_PIM},
};

// A response block is 32 bytes. Byte 31 carries the forwarding error.
constexpr decode_field_t BLOCK_FIELDS[] = {
    {0, fmt_hex4, 0, "Time", DETAIL_VERBOSE},
    {12, fmt_ipv4_name, 0, "Previous hop", DETAIL_VERBOSE},
    {4, fmt_ipv4_name, 0, "Incomming interface", DETAIL_VERBOSE},
    {16, fmt_u32be_udec, 0, "In i/f packet count", DETAIL_VERBOSE},
    {8, fmt_ipv4_name, 0, "Outgoing interface", DETAIL_VERBOSE},
    {20, fmt_u32be_udec, 0, "Out i/f packet count", DETAIL_VERBOSE},
    {24, fmt_u32be_udec, 0, "S,G packet count", DETAIL_VERBOSE},
    {28, fmt_list_u8, 7, routing_protocols, DETAIL_VERBOSE},
    {29, fmt_u8_decimal, 0, "Forwarding TTL", DETAIL_VERBOSE},
    {30, fmt_u8_decimal, 0, "Source mask", DETAIL_VERBOSE},
    {31, mtrace_forwarding_error, 0, nullptr, DETAIL_VERBOSE},
};
// After its 32 bytes, the single entry points back to mtrace_block_table, so the next block is
// decoded with the same table.
constexpr decode_entry_t BLOCK_ENTRIES[] = {
    {0, "Response Block", BLOCK_FIELDS, {sel_const, 32}, &mtrace_block_table, LEVEL_IGMP},
};

// The version is the high nibble of byte 4.
int PimVersion(decode_ctx_t* context)
{
    return context->u8(4) >> 4;
}

struct PimCounts
{
    int joins = 0;
    int prunes = 0;
    // This count is non-zero only in the packed (version 2) layout.
    int points = 0; // rendezvous points
};

// The counts of a group: packed (version 2) at the field, else 16-bit join and prune counts.
PimCounts ReadCounts(decode_ctx_t* context, int field, bool packed)
{
    // Packed layout: RPs in the high nibble of the first byte; joins are 10 bits, made of the low
    // nibble of the first byte and the top six bits of the second; prunes are the low six bits of
    // the third byte. For bytes 0x21 0x08 0x05: points 2, joins 1*64 + 2 = 66, prunes 5.
    PimCounts counts;
    if (packed)
    {
        int first = context->u8(field);
        counts.points = first >> 4;
        counts.joins = (first & 15) * 64 + (context->u8(field + 1) >> 2);
        counts.prunes = context->u8(field + 2) & 63;
    }
    else
    {
        counts.joins = context->u16be(field);
        counts.prunes = context->u16be(field + 2);
    }
    return counts;
}

// Returns the byte length of a whole Join/Prune message, for the checksum. Per group it adds 10 +
// 4*RPs + 6*(joins+prunes) in the packed layout, or 12 + 6*(joins+prunes) in the older one. For
// example, version 1 with one group of one join and one prune gives 20 + 24 = 44. The loop stops
// early when a read runs short.
int JoinPruneLength(decode_ctx_t* context)
{
    // Version 2 and later use the packed layout; versions 0 and 1 the older one
    // (as the message codes are told apart). The packed counts stand at +7.
    bool packed = PimVersion(context) >= 2;
    int length = packed ? 16 : 20;
    int groups = context->u8(packed ? 13 : 19);
    for (int index = 0; index < groups && !context->short_read; ++index)
    {
        PimCounts counts = ReadCounts(context, length + (packed ? 7 : 8), packed);
        length += packed ? 6 * (counts.joins + counts.prunes) + 4 * counts.points + 10
                         : 6 * (counts.joins + counts.prunes) + 12;
    }
    return length;
}

// The bytes the IGMP checksum covers, 0 when it is not verified.
int ChecksumLength(decode_ctx_t* context)
{
    switch (context->u8(0) & 15)
    {
    case 1:
    case 2:
        return 8;
    case 4:
        switch (context->u8(1))
        {
        case 0:
            return 12;
        case 1:
        {
            // Register covers its header plus the inner packet's 16-bit length at header+2. For
            // example, an RP count of 0 gives a header of 12, and an inner length of 40 gives 52.
            int header = static_cast<int>(pim_register_length(context, 0));
            return header + context->u16be(header + 2);
        }
        case 2:
            return 24;
        case 3:
        case 6:
        case 7:
            return JoinPruneLength(context);
        case 5:
            return 26;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

// Clearing short_read after each line stops a failed read in one entry from hiding the next one.
void NewLine(decode_ctx_t* context)
{
    context->flush_line();
    context->short_read = false;
}

// The join and then the prune entries of a group from entry.
void PrintSources(decode_ctx_t* context, const PimCounts& counts, int entry)
{
    const char* labels[2] = {"    Join...", "    Prune..."};
    int totals[2] = {counts.joins, counts.prunes};
    for (int part = 0; part < 2; ++part)
    {
        if (totals[part] == 0)
        {
            continue;
        }
        field_begin(context, labels[part]);
        context->appendf("%d", totals[part]);
        NewLine(context);
        for (int index = 0; index < totals[part] && context->has(entry, 6); ++index)
        {
            pim_encoded_address(context, 0, " ", entry);
            NewLine(context);
            entry += 6;
        }
    }
}

} // namespace

// The first member is the selector's parameter: byte 0 for the IGMP type, byte 1 for the DVMRP and
// PIM codes.
constexpr decode_table_t igmp_table = {0, igmp_type, IGMP_ENTRIES, "IGMP"};
constexpr decode_table_t dvmrp_table = {1, sel_u8, DVMRP_ENTRIES, "DVMRP"};
constexpr decode_table_t pim_table = {1, pim_code, PIM_ENTRIES, "PIM"};
constexpr decode_table_t mtrace_block_table = {0, sel_const, BLOCK_ENTRIES, "Mtrace"};

std::uint32_t igmp_type(decode_ctx_t* context, std::uint32_t param)
{
    // Only the low nibble is used, because the high nibble of the same byte is the version.
    return context->u8(static_cast<int>(param)) & 15u;
}

std::uint32_t pim_code(decode_ctx_t* context, std::uint32_t param)
{
    std::uint32_t code = context->u8(static_cast<int>(param));
    std::uint32_t version = context->u8(4) >> 4;
    // For example, version 2 code 1 becomes 33, Register, while version 1 codes pass through
    // unchanged.
    return version < 2 ? code : code + 16 * version;
}

std::uint32_t pim_register_length(decode_ctx_t* context, std::uint32_t param)
{
    // The 12-byte fixed part plus 4 bytes for each RP counted at byte param+11. A count of 2 gives
    // 20.
    return 12 + 4u * context->u8(static_cast<int>(param) + 11);
}

// Nothing is printed when the byte is out of range. Like every formatter here, it returns 0.
DECODE_FORMATTER(fmt_high4)
{
    (void)param;
    std::uint8_t byte = context->u8(offset);
    if (!context->short_read)
    {
        field_begin(context, arg.label());
        context->appendf("%d", byte >> 4);
    }
    return 0;
}

DECODE_FORMATTER(fmt_low4)
{
    (void)param;
    std::uint8_t byte = context->u8(offset);
    if (!context->short_read)
    {
        field_begin(context, arg.label());
        context->appendf("%d", byte & 15);
    }
    return 0;
}

DECODE_FORMATTER(fmt_u32be_masked)
{
    std::uint32_t value = context->u32be(offset);
    if (!context->short_read)
    {
        field_begin(context, arg.label());
        // param is the mask, which lets a flag bit that shares the word be left out.
        context->appendf("%d", static_cast<int>(value & param));
    }
    return 0;
}

DECODE_FORMATTER(pim_poll_flag)
{
    (void)param;
    std::uint8_t byte = context->u8(offset);
    if (!context->short_read)
    {
        field_begin(context, arg.label());
        context->appendf("%s", (byte & 0x80) != 0 ? "Poll" : "Response");
    }
    return 0;
}

// The checksum over the bytes its message type covers; a length of 0, or one
// reaching past the captured bytes, leaves it unverified.
DECODE_FORMATTER(igmp_checksum)
{
    // ChecksumLength can run JoinPruneLength, which may leave short_read set, so it is cleared
    // before the check.
    int length = ChecksumLength(context);
    context->short_read = false;
    // When the length is 0 or the check fails, the raw value is shown as unverified.
    if (length <= 0 || verify_checksum(context, static_cast<int>(param), arg.label(), offset, length) < 0)
    {
        context->short_read = false;
        fmt_u16be_hex(context, 0, "Checksum (unverified)", offset);
    }
    return 0;
}

DECODE_FORMATTER(dvmrp_report_routes)
{
    (void)param;
    (void)arg;
    int available = context->end - context->base - offset;
    int used = 0;
    while (used < available)
    {
        int at = offset + used;
        if (!context->has(at, 3))
        {
            break;
        }
        std::uint8_t mask[4] = {255, context->u8(at), context->u8(at + 1), context->u8(at + 2)};
        field_begin(context, "Networks using mask...");
        context->appendf("%d.%d.%d.%d", mask[0], mask[1], mask[2], mask[3]);
        NewLine(context);
        used += 3;
        int networkBytes = mask[3] != 0 ? 4 : mask[2] != 0 ? 3 : mask[1] != 0 ? 2 : 1;
        while (used < available && context->has(offset + used, networkBytes + 1))
        {
            std::uint8_t network[4] = {};
            for (int index = 0; index < networkBytes; ++index)
            {
                network[index] = static_cast<std::uint8_t>(context->u8(offset + used + index) & mask[index]);
            }
            int metric = context->u8(offset + used + networkBytes);
            used += networkBytes + 1;
            field_begin(context, " ");
            context->appendf("%d.%d.%d.%d @ %d", network[0], network[1], network[2], network[3],
                             metric & 0x7F);
            NewLine(context);
            if ((metric & 0x80) != 0)
            {
                break;
            }
        }
        if (!context->has(offset + used, 1))
        {
            break;
        }
    }
    // Running out of data part-way through a route is normal here, so the read state is reset
    // before returning.
    context->short_read = false;
    return 0;
}

// The encoded address is 6 bytes: flags at +0, mask length at +1, IPv4 address at +2. The mask
// length is printed only when it is not 32. A non-zero param ends the line instead of printing the
// flags.
DECODE_FORMATTER(pim_encoded_address)
{
    if (!context->has(offset, 6))
    {
        return 0;
    }
    fmt_ipv4_name(context, 0, arg, offset + 2);
    int maskLength = context->u8(offset + 1);
    if (maskLength != 32)
    {
        field_begin(context, "/");
        context->appendf("%d", maskLength);
    }
    if (param == 0)
    {
        fmt_flags8(context, 0, encoded_address_flags, offset);
    }
    else
    {
        NewLine(context);
    }
    return 0;
}

// The group count is at offset+3, and the groups follow from offset+4. Each group has a 12-byte
// header with its counts at +8 and its sources at +12. The group mask at +4 is shown unless it is
// all ones. The step of 12 + 6*(joins+prunes) matches JoinPruneLength.
DECODE_FORMATTER(pimv1_join_prune_groups)
{
    (void)param;
    int groups = context->u8(offset + 3);
    if (context->short_read)
    {
        return 0;
    }
    field_begin(context, arg.label());
    context->appendf("%d", groups);
    NewLine(context);
    int group = offset + 4;
    for (int index = 0; index < groups && context->has(group, 12); ++index)
    {
        PimCounts counts = ReadCounts(context, group + 8, false);
        NewLine(context);
        pim_encoded_address(context, 1, "  Group", group);
        if (context->u32be(group + 4) != 0xFFFFFFFFu)
        {
            fmt_ipv4(context, 0, "/", group + 4);
        }
        NewLine(context);
        PrintSources(context, counts, group + 12);
        group += 12 + 6 * (counts.joins + counts.prunes);
    }
    context->short_read = false;
    return 0;
}

// The count is at offset+1, and the groups follow from offset+4. Each group has its packed counts
// at +7 and its RP addresses from +10, four bytes each, with the sources after those. The step
// matches JoinPruneLength.
DECODE_FORMATTER(pimv2_join_prune_groups)
{
    (void)param;
    int groups = context->u8(offset + 1);
    if (context->short_read)
    {
        return 0;
    }
    field_begin(context, arg.label());
    context->appendf("%d", groups);
    NewLine(context);
    int group = offset + 4;
    for (int index = 0; index < groups && context->has(group, 10); ++index)
    {
        PimCounts counts = ReadCounts(context, group + 7, true);
        NewLine(context);
        pim_encoded_address(context, 1, "  Group", group);
        if (counts.points != 0)
        {
            field_begin(context, "    RP...");
            context->appendf("%d", counts.points);
            NewLine(context);
            for (int point = 0; point < counts.points && context->has(group + 10 + 4 * point, 4); ++point)
            {
                fmt_ipv4_name(context, 0, " ", group + 10 + 4 * point);
                NewLine(context);
            }
        }
        PrintSources(context, counts, group + 10 + 4 * counts.points);
        group += 10 + 6 * (counts.joins + counts.prunes) + 4 * counts.points;
    }
    context->short_read = false;
    return 0;
}

DECODE_FORMATTER(pim_rp_list)
{
    // The count byte is read at the absolute position given by param, not relative to offset.
    int count = context->u8(static_cast<int>(param));
    if (context->short_read)
    {
        return 0;
    }
    field_begin(context, arg.label());
    context->appendf("%d", count);
    NewLine(context);
    for (int index = 0; index < count && context->has(offset + 4 * index, 4); ++index)
    {
        fmt_ipv4_name(context, 0, " ", offset + 4 * index);
        NewLine(context);
    }
    return 0;
}

DECODE_FORMATTER(mtrace_forwarding_error)
{
    (void)param;
    (void)arg;
    std::uint8_t error = context->u8(offset);
    if (context->short_read)
    {
        return 0;
    }
    // The byte is looked up in forwarding_errors, and a miss prints "?".
    const char* name = value_lookup(0, &forwarding_errors, error);
    field_begin(context, "Forwarding error");
    context->append(name != nullptr ? name : "?");
    return 0;
}

namespace
{

// These arrays hold every table this file exposes, and the catalogue takes their sizes from
// std::size.
const decode_table_t* const TABLES[] = {&igmp_table, &dvmrp_table, &pim_table, &mtrace_block_table};
const name_list_t* const LISTS[] = {&routing_protocols};
const flag_table_t* const FLAG_TABLES[] = {&assert_flags, &register_flags, &register_ack_flags,
                                           &encoded_address_flags};
const name_table_t* const VALUE_TABLES[] = {&forwarding_errors};

} // namespace

const decoder_catalogue_t multicast_catalogue = {
    "IGMP, DVMRP, PIM and multicast traceroute",
    TABLES,
    std::size(TABLES),
    LISTS,
    std::size(LISTS),
    FLAG_TABLES,
    std::size(FLAG_TABLES),
    VALUE_TABLES,
    std::size(VALUE_TABLES),
};
