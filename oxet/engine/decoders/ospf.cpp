// OSPF version 2: the common header (fields of the IP protocol table's OSPF
// entry), hello, database description, link-state request, update with its
// router, network, summary and AS-external advertisements, and acknowledgement.
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/ospf.h"
#include "oxet/engine/decoders/tcp_udp.h"

#include <iterator>

namespace
{

// Level number that all five OSPF type entries carry.
constexpr std::uint16_t LEVEL_OSPF = 5001;
// Bytes in one link-state advertisement header. print_lsa_headers steps by it, and
// fmt_ospf_updates stops at an advertisement whose own length field is below it.
constexpr int LSA_HEADER_SIZE = 20;

constexpr value_entry_t AUTHENTICATION_TYPE_NAMES[] = {{0, "None"}, {1, "Simple Password"}};
constexpr name_table_t authentication_types = make_name_table(AUTHENTICATION_TYPE_NAMES);

// Shared by the hello (byte 30), the database description (byte 26) and byte 2 of every LSA
// header.
constexpr flag_entry_t OPTION_FLAGS[] = {{0, "Options"}, {0x01, "T"}, {0x02, "E"}, {0xFF, "?"}};
constexpr flag_table_t ospf_options = make_flag_table(OPTION_FLAGS);

// Read from byte 27 of a database description.
constexpr flag_entry_t DATABASE_FLAGS[] = {
    {0, "IMS Flags"}, {0x01, "Master"}, {0x02, "More"}, {0x04, "Initial"}, {0xFF, "?"},
};
constexpr flag_table_t database_flags = make_flag_table(DATABASE_FLAGS);

// Read from the first body byte of a router advertisement, 20 bytes past its header start.
constexpr flag_entry_t ROUTER_FLAGS[] = {
    {0, "VEB Flags"}, {0x01, "B"}, {0x02, "E"}, {0x04, "V"}, {0xFF, "?"}};
constexpr flag_table_t router_flags = make_flag_table(ROUTER_FLAGS);

// Codes 1 to 5, named by PrintLsType; fmt_ospf_updates uses the same codes to choose the body
// printer.
constexpr value_entry_t LS_TYPE_NAMES[] = {
    {1, "Router Links"},      {2, "Network Links"},    {3, "IP Network Summary Link"},
    {4, "ASBR Summary Link"}, {5, "AS External Link"},
};
constexpr name_table_t ls_types = make_name_table(LS_TYPE_NAMES);

// Read from byte 8 of each 12-byte router link.
constexpr value_entry_t ROUTER_LINK_TYPE_NAMES[] = {
    {1, "Point to Point"},
    {2, "Transit Network"},
    {3, "Stub Network"},
    {4, "Virtual Link"},
};
constexpr name_table_t router_link_types = make_name_table(ROUTER_LINK_TYPE_NAMES);

// Offsets count from the first byte of the OSPF packet, where ospf_header_fields count from the IP
// header: the common header's Version at 20 there is byte 0 here, so 24 is the first byte after
// it. The list is not in offset order; the neighbour list at 44 runs to the end of the data.
constexpr decode_field_t HELLO_FIELDS[] = {
    {30, fmt_flags8, 0, ospf_options, DETAIL_VERBOSE},
    {36, fmt_ipv4_name, 0, "Designated router", DETAIL_VERBOSE},
    {40, fmt_ipv4_name, 0, "Backup router", DETAIL_VERBOSE},
    {24, fmt_ipv4, 0, "Network mask", DETAIL_VERBOSE},
    {28, fmt_hms16, 0, "Hello interval", DETAIL_VERBOSE},
    {31, fmt_u8_decimal, 0, "Router priority", DETAIL_VERBOSE},
    {32, fmt_u32be_udec, 0, "Dead interval", DETAIL_VERBOSE},
    {44, fmt_ospf_neighbors, 0, "OSPF neighbors ...", DETAIL_VERBOSE},
};
// Options and flags sit in bytes 26 and 27, the sequence number in 28 to 31, and LSA headers fill
// the rest from 32.
constexpr decode_field_t DATABASE_FIELDS[] = {
    {26, fmt_flags8, 0, ospf_options, DETAIL_VERBOSE},
    {27, fmt_flags8, 0, database_flags, DETAIL_VERBOSE},
    {28, fmt_hex4, 0, "DD Sequence number", DETAIL_VERBOSE},
    {32, fmt_ospf_lsa_headers, 0, "LSA Headers ...", DETAIL_VERBOSE},
};
constexpr decode_field_t REQUEST_FIELDS[] = {
    {24, fmt_ospf_requests, 0, "Requested LSAs ...", DETAIL_VERBOSE},
};
constexpr decode_field_t UPDATE_FIELDS[] = {
    {24, fmt_ospf_updates, 0, "Update LSAs ...", DETAIL_VERBOSE},
};
constexpr decode_field_t ACK_FIELDS[] = {
    {24, fmt_ospf_lsa_headers, 0, "LSA Headers ...", DETAIL_VERBOSE},
};
// Picked by the type byte; each entry takes the rest of the data and names no further table, so
// decoding ends inside these field lists.
constexpr decode_entry_t OSPF_TYPE_ENTRIES[] = {
    {1, "HELLO", HELLO_FIELDS, {len_rest, 0}, nullptr, LEVEL_OSPF, "Hello"},
    {2, "DATABASE DESCRIPTION", DATABASE_FIELDS, {len_rest, 0}, nullptr, LEVEL_OSPF, "DbDsc"},
    {3, "LINK STATE REQUEST", REQUEST_FIELDS, {len_rest, 0}, nullptr, LEVEL_OSPF, "LsReq"},
    {4, "LINK STATE UPDATE", UPDATE_FIELDS, {len_rest, 0}, nullptr, LEVEL_OSPF, "LsUpd"},
    {5, "LINK STATE ACK", ACK_FIELDS, {len_rest, 0}, nullptr, LEVEL_OSPF, "LsAck"},
};

// A count line: the label and "%d" of the count, emitted.
void CountLine(decode_ctx_t* context, const decode_arg_t& label, int count)
{
    // Flushing first puts the count on a fresh line, even when a field is still pending on the
    // current one.
    context->flush_line();
    field_begin(context, label.label());
    context->appendf("%d", count);
    context->emit_line();
}

// Prints one field on a line of its own.
template <typename Print> void OwnLine(decode_ctx_t* context, Print print)
{
    // Both flushes keep the field off any neighbouring line. Clearing short_read stops a short
    // read left by an earlier field from being seen by this one.
    context->flush_line();
    context->short_read = false;
    print();
    context->flush_line();
}

// Callers pass a byte (LSA headers) or a 32-bit word (link-state requests); both are looked up in
// the same ls_types table.
void PrintLsType(decode_ctx_t* context, std::uint32_t type)
{
    print_value_name(context, &ls_types, type, "LS type");
}

// The body starts 20 bytes in: the flags byte at 20, the 16-bit link count at 22, and the links
// from 24.
void PrintRouterLsa(decode_ctx_t* context, int offset, int length)
{
    OwnLine(context, [&] { fmt_flags8(context, 0, router_flags, offset + 20); });
    int links = context->u16be(offset + 22);
    // An unreadable link count leaves only the flags shown.
    if (context->short_read)
    {
        return;
    }
    CountLine(context, "Router links ...", links);
    int link = offset + 24;
    // The walk stops at the advertised count, at the advertisement's own length, or when a 12-byte
    // link is not in the data, whichever comes first.
    for (int index = 0; index < links && link + 12 <= offset + length && context->has(link, 12); ++index)
    {
        context->emit_line();
        OwnLine(context,
                [&] {
                    print_value_name(context, &router_link_types, context->u8(link + 8), "  Interface type");
                });
        OwnLine(context, [&] { fmt_ipv4(context, 0, "  Link state ID", link); });
        OwnLine(context, [&] { fmt_ipv4(context, 0, "  Link data", link + 4); });
        OwnLine(context, [&] { fmt_u16be_decimal(context, 0, "  TOS 0 metric", link + 10); });
        // Byte 9 counts the extra TOS entries; only the count is shown, and their bytes are
        // skipped.
        int metrics = context->u8(link + 9);
        if (metrics != 0)
        {
            OwnLine(context, [&] { fmt_u8_decimal(context, 0, "  TOS metrics ...", link + 9); });
        }
        // Each extra TOS entry takes 4 bytes, so a link with 2 of them moves the walk 20 bytes on.
        link += 12 + 4 * metrics;
    }
}

void PrintNetworkLsa(decode_ctx_t* context, int offset, int length)
{
    OwnLine(context, [&] { fmt_ipv4(context, 0, "Network Mask", offset + 20); });
    // The body after the 20-byte header and 4-byte mask is all router IDs; for example, length 32
    // gives 2 routers.
    int routers = (length - 24) / 4;
    CountLine(context, "Network routers ...", routers);
    // has() stops the list at the end of the data, even when the length field promises more.
    for (int index = 0; index < routers && context->has(offset + 24 + 4 * index, 4); ++index)
    {
        OwnLine(context, [&] { fmt_ipv4_name(context, 0, " ", offset + 24 + 4 * index); });
    }
}

// Used for both type 3 and type 4. Each 4-byte word after the mask holds a TOS in its top 8 bits
// and a metric in the low 24.
void PrintSummaryLsa(decode_ctx_t* context, int offset, int length)
{
    OwnLine(context, [&] { fmt_ipv4(context, 0, "Network Mask", offset + 20); });
    int metrics = (length - 24) / 4;
    CountLine(context, "Route metrics ...", metrics);
    for (int index = 0; index < metrics && context->has(offset + 24 + 4 * index, 4); ++index)
    {
        std::uint32_t word = context->u32be(offset + 24 + 4 * index);
        OwnLine(context,
                [&]
                {
                    field_begin(context, "  TOS, Metric");
                    // For example, word 0x0000000A prints as "0, 10".
                    context->appendf("%u, %u", word >> 24, word & 0xFFFFFF);
                });
    }
}

void PrintExternalLsa(decode_ctx_t* context, int offset, int length)
{
    OwnLine(context, [&] { fmt_ipv4(context, 0, "Network Mask", offset + 20); });
    // Routes are 12 bytes each (word, forwarding address, tag) after the mask; length 36 gives 1
    // route.
    int routes = (length - 24) / 12;
    CountLine(context, "Route metrics ...", routes);
    for (int index = 0; index < routes && context->has(offset + 24 + 12 * index, 12); ++index)
    {
        int entry = offset + 24 + 12 * index;
        std::uint32_t word = context->u32be(entry);
        context->emit_line();
        OwnLine(context,
                [&]
                {
                    field_begin(context, "  Type, TOS, Metric");
                    // Bit 31 picks type 2 over 1, bits 24 to 30 give the TOS, and the low 24 bits
                    // the metric; for example, 0x80000014 prints "2, 0, 20".
                    context->appendf("%d, %u, %u", (word & 0x80000000u) != 0 ? 2 : 1, word >> 24 & 0x7F,
                                     word & 0xFFFFFF);
                });
        OwnLine(context, [&] { fmt_ipv4(context, 0, "  Forwarding address", entry + 4); });
        OwnLine(context, [&] { fmt_hex4(context, 0, "  External route tag", entry + 8); });
    }
}

} // namespace

// A Version at offset 20 places the OSPF packet right after a 20-byte IP header.
constexpr decode_field_t ospf_header_fields[OSPF_HEADER_FIELD_COUNT] = {
    {20, fmt_version1, 'V', "Version", DETAIL_VERBOSE},
    {22, fmt_u16be_length, 20, "Packet Length", DETAIL_BRIEF},
    {24, fmt_ipv4, 0, "Router ID", DETAIL_BRIEF},
    {28, fmt_ipv4, 0, "Area ID", DETAIL_VERBOSE},
    {32, fmt_u16be_hex, 0, "Checksum", DETAIL_VERBOSE},
    {34, fmt_ospf_auth_type, 2, authentication_types, DETAIL_VERBOSE},
    {36, fmt_hex8, 0, "Authentication", DETAIL_VERBOSE},
};

// Selects on the byte at offset 1 of the OSPF packet.
constexpr decode_table_t ospf_type_table = {1, sel_u8, OSPF_TYPE_ENTRIES, "OSPF type"};

// Reads the 16-bit type and names it from the name table held in arg; a short read shows nothing.
DECODE_FORMATTER(fmt_ospf_auth_type)
{
    (void)param;
    std::uint16_t type = context->u16be(offset);
    if (context->short_read)
    {
        return 0;
    }
    print_value_name(context, arg_name_table(context, arg), type, "Authentication type");
    return 0;
}

DECODE_FORMATTER(fmt_ospf_neighbors)
{
    (void)param;
    // Every 4 bytes from offset to the end is one neighbour, and a partial trailing group is
    // dropped: 14 bytes give 3. An offset past the end gives a negative count, and nothing is
    // shown.
    int count = (context->end - context->base - offset) / 4;
    if (count < 0)
    {
        return 0;
    }
    CountLine(context, arg, count);
    for (int index = 0; index < count; ++index)
    {
        OwnLine(context, [&] { fmt_ipv4_name(context, 0, " ", offset + 4 * index); });
    }
    return 0;
}

// Prints up to count headers of 20 bytes each, stopping at the first that is not wholly in the
// data. Each shows the type (byte 3), ID (4), router (8), sequence (12) and options (2), then age
// (0), checksum (16) and length (18) together on one line.
void print_lsa_headers(decode_ctx_t* context, int count, int offset)
{
    for (int index = 0; index < count; ++index)
    {
        int header = offset + LSA_HEADER_SIZE * index;
        if (!context->has(header, LSA_HEADER_SIZE))
        {
            break;
        }
        context->flush_line();
        context->emit_line();
        OwnLine(context, [&] { PrintLsType(context, context->u8(header + 3)); });
        OwnLine(context, [&] { fmt_ipv4(context, 0, "Link state ID", header + 4); });
        OwnLine(context, [&] { fmt_ipv4_name(context, 0, "Advertising router", header + 8); });
        OwnLine(context, [&] { fmt_hex4(context, 0, "Sequence number", header + 12); });
        OwnLine(context, [&] { fmt_flags8(context, 0, ospf_options, header + 2); });
        OwnLine(context,
                [&]
                {
                    field_begin(context, "LS Age, Checksum, Length");
                    context->appendf("%d, 0x%04X, %d", context->u16be(header), context->u16be(header + 16),
                                     context->u16be(header + 18));
                });
    }
}

DECODE_FORMATTER(fmt_ospf_lsa_headers)
{
    (void)param;
    // For example, 45 bytes give 2 headers, and the 5 left over are not shown.
    int count = (context->end - context->base - offset) / LSA_HEADER_SIZE;
    if (count < 0)
    {
        return 0;
    }
    CountLine(context, arg, count);
    print_lsa_headers(context, count, offset);
    return 0;
}

DECODE_FORMATTER(fmt_ospf_requests)
{
    (void)param;
    // Each request is 12 bytes: the LS type as a 32-bit word, the link-state ID and the
    // advertising router.
    int count = (context->end - context->base - offset) / 12;
    if (count < 0)
    {
        return 0;
    }
    CountLine(context, arg, count);
    for (int index = 0; index < count; ++index)
    {
        int request = offset + 12 * index;
        context->emit_line();
        OwnLine(context, [&] { PrintLsType(context, context->u32be(request)); });
        OwnLine(context, [&] { fmt_ipv4(context, 0, "Link state ID", request + 4); });
        OwnLine(context, [&] { fmt_ipv4_name(context, 0, "Advertising router", request + 8); });
    }
    return 0;
}

// The advertisements of an update, each by its type. The walk stops at an
// advertisement shorter than its own header or reaching past the data.
DECODE_FORMATTER(fmt_ospf_updates)
{
    (void)param;
    // The count is the update's own 32-bit field, not one worked out from the data size.
    std::uint32_t count = context->u32be(offset);
    if (context->short_read)
    {
        return 0;
    }
    field_begin(context, arg.label());
    context->appendf("%d", static_cast<int>(count));
    context->emit_line();
    int advertisement = offset + 4;
    for (std::uint32_t index = 0; index < count; ++index)
    {
        if (!context->has(advertisement, LSA_HEADER_SIZE))
        {
            break;
        }
        // Byte 18 of the header gives the advertisement's whole length, header included. A value
        // below 20 would leave the walk stuck or going backwards, so it ends the walk.
        int length = context->u16be(advertisement + 18);
        if (length < LSA_HEADER_SIZE || !context->has(advertisement, length))
        {
            break;
        }
        print_lsa_headers(context, 1, advertisement);
        // The type byte of the header picks the body printer; an unlisted type shows only its
        // header.
        switch (context->u8(advertisement + 3))
        {
        case 1:
            PrintRouterLsa(context, advertisement, length);
            break;
        case 2:
            PrintNetworkLsa(context, advertisement, length);
            break;
        case 3:
        case 4:
            PrintSummaryLsa(context, advertisement, length);
            break;
        case 5:
            PrintExternalLsa(context, advertisement, length);
            break;
        default:
            break;
        }
        context->flush_line();
        advertisement += length;
    }
    // Reads inside the walk may have set short_read; clearing it hands the caller a clear flag.
    context->short_read = false;
    return 0;
}

namespace
{

const decode_table_t* const TABLES[] = {&ospf_type_table};
const flag_table_t* const FLAG_TABLES[] = {&ospf_options, &database_flags, &router_flags};
const name_table_t* const VALUE_TABLES[] = {&authentication_types, &ls_types, &router_link_types};

} // namespace

// The name-list slot is empty, with count 0; this decoder has only name and flag tables.
const decoder_catalogue_t ospf_catalogue = {
    "OSPF",
    TABLES,
    std::size(TABLES),
    nullptr,
    0,
    FLAG_TABLES,
    std::size(FLAG_TABLES),
    VALUE_TABLES,
    std::size(VALUE_TABLES),
};
