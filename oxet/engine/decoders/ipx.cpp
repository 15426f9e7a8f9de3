// IPX: the 30-byte header, and the routing (RIP) and service advertising
// (SAP) packets, whose entries are printed as column tables.
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/ipx.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace
{

constexpr std::uint16_t LEVEL_IPX = 4003;
// The header layout is a checksum, length, transport control and packet type, then destination and
// source network (4 bytes), node (6) and socket (2). The offsets in HEADER_FIELDS and the +16 in
// sel_ipx_socket follow this layout.
constexpr int IPX_HEADER_SIZE = 30;
// A RIP entry is a 4-byte network, then a big-endian hop count and a big-endian tick count of 2
// bytes each.
constexpr int RIP_ENTRY_SIZE = 8;
// A SAP entry is a 2-byte service type, a 48-byte name, a 4-byte network, a 6-byte node, a 2-byte
// socket and 2 bytes of hops. fmt_ipx_sap_entries reads bytes 0-1 and 50-63 by these positions.
constexpr int SAP_ENTRY_SIZE = 64;
constexpr int SAP_NAME_SIZE = 48;
// The name column's width when DECODE_NARROW_HEX is set; longer names are cut to it.
constexpr int SAP_NAME_NARROW = 20;
constexpr std::uint32_t ANY_VALUE = 0xFFFFFFFF;

// The packet type and both sockets are named from runtime tables, which set_ipx_protocols and
// set_ipx_ports fill.
constexpr decode_field_t HEADER_FIELDS[] = {
    {2, fmt_u16be_length, 0, "length", DETAIL_BRIEF},
    {4, fmt_u8_hex, 0, "hop count", DETAIL_VERBOSE},
    {5, fmt_ipx_packet_type, ANY_VALUE, runtime_table::ipx_protocols, DETAIL_VERBOSE},
    {6, fmt_hex4, 0, "Destination network", DETAIL_VERBOSE},
    {10, fmt_mac, 0, "Destination host", DETAIL_VERBOSE},
    {16, fmt_destination_port, ANY_VALUE, runtime_table::ipx_ports, DETAIL_VERBOSE},
    {18, fmt_hex4, 0, "source network", DETAIL_VERBOSE},
    {22, fmt_mac, 0, "source host", DETAIL_VERBOSE},
    {28, fmt_source_port, ANY_VALUE, runtime_table::ipx_ports, DETAIL_VERBOSE},
};

constexpr decode_field_t RIP_FIELDS[] = {
    {0, fmt_ipx_rip_entries, 0, "RIP Networks...", DETAIL_VERBOSE},
};
constexpr decode_entry_t RIP_ENTRIES[] = {
    {1, "Request", RIP_FIELDS, {len_rest, 0}, nullptr, LEVEL_IPX},
    {2, "Response", RIP_FIELDS, {len_rest, 0}, nullptr, LEVEL_IPX},
};
// The 0 is the offset sel_u16be reads: the operation word at the start of the RIP data. The entry
// formatters therefore start their entries at offset + 2.
constexpr decode_table_t ipx_rip_table = {0, sel_u16be, RIP_ENTRIES, "RIP command"};

constexpr decode_field_t SAP_FIELDS[] = {
    {0, fmt_ipx_sap_entries, 0, "SAP Services...", DETAIL_VERBOSE},
};
constexpr decode_entry_t SAP_ENTRIES[] = {
    {1, "Request", SAP_FIELDS, {len_rest, 0}, nullptr, LEVEL_IPX},
    {2, "Response", SAP_FIELDS, {len_rest, 0}, nullptr, LEVEL_IPX},
    {3, "Get Nearest Server Request", SAP_FIELDS, {len_rest, 0}, nullptr, LEVEL_IPX},
    {4, "Get Nearest Server Response", SAP_FIELDS, {len_rest, 0}, nullptr, LEVEL_IPX},
};
constexpr decode_table_t ipx_sap_table = {0, sel_u16be, SAP_ENTRIES, "SAP command"};

// Every packet type shares the 30-byte header. sel_ipx_socket's result alone decides whether the
// RIP table, the SAP table or nothing follows it.
constexpr decode_entry_t PACKET_TYPE_ENTRIES[] = {
    {0, "IPX packet", HEADER_FIELDS, {sel_const, IPX_HEADER_SIZE}, nullptr, LEVEL_IPX},
    {1, "IPX RIP packet", HEADER_FIELDS, {sel_const, IPX_HEADER_SIZE}, &ipx_rip_table, LEVEL_IPX},
    {2, "IPX SAP packet", HEADER_FIELDS, {sel_const, IPX_HEADER_SIZE}, &ipx_sap_table, LEVEL_IPX},
};

// One prepared line of a column table: the whole text goes through
// field_begin as its label, so that a short line is padded to the label column.
void TableLine(decode_ctx_t* context, const char* text)
{
    // Any partly built line is flushed first, so each table line starts a line of its own.
    context->flush_line();
    field_begin(context, text);
    context->emit_line();
}

// The count line of a column table and the empty line after it.
void CountLines(decode_ctx_t* context, const decode_arg_t& arg, int count)
{
    context->flush_line();
    field_begin(context, arg.label());
    context->appendf("%d", count);
    context->emit_line();
    context->emit_line();
}

// The entries of a table in the layer: from offset (at the operation word) to end.
int EntryCount(const decode_ctx_t* context, int offset, int size)
{
    int bytes = context->remaining(offset);
    // A zero or negative remainder gives no entries, and the division drops a partial entry: 42
    // bytes of 8-byte entries give 5.
    return bytes > 0 ? bytes / size : 0;
}

} // namespace

constexpr decode_table_t ipx_packet_types_table = {0, sel_ipx_socket, PACKET_TYPE_ENTRIES,
                                                   "IPX packet types"};

void set_ipx_protocols(decode_names_t* names, std::int32_t count, const value_entry_t* entries)
{
    set_name_table(names, runtime_table::ipx_protocols, count, entries);
}

void set_ipx_ports(decode_names_t* names, std::int32_t count, const value_entry_t* entries)
{
    set_name_table(names, runtime_table::ipx_ports, count, entries);
}

std::uint32_t sel_ipx_socket(decode_ctx_t* context, std::uint32_t param)
{
    // Only the destination socket chooses the decoder.
    switch (context->u16be(static_cast<int>(param) + 16))
    {
    // 0x0453 is the IPX RIP socket and 0x0452 the SAP socket. Their results are the values of the
    // RIP and SAP entries in PACKET_TYPE_ENTRIES; any other socket gives the plain packet.
    case 0x0453:
        return 1;
    case 0x0452:
        return 2;
    default:
        return 0;
    }
}

DECODE_FORMATTER(fmt_ipx_packet_type)
{
    (void)param;
    std::uint8_t type = context->u8(offset);
    // A packet too short to hold the type byte prints nothing.
    if (context->short_read)
    {
        return 0;
    }
    print_value_name(context, arg_name_table(context, arg), type, "IPX Protocol");
    return 0;
}

DECODE_FORMATTER(fmt_ipx_rip_entries)
{
    (void)param;
    int count = EntryCount(context, offset, RIP_ENTRY_SIZE);
    CountLines(context, arg, count);
    // With no whole entry, only the count line is printed and no column heading.
    if (count == 0)
    {
        return 0;
    }
    // One entry per line in both widths.
    TableLine(context, (context->flags & DECODE_NARROW_HEX) != 0
                           ? "Network          hops    ticks"
                           : "Network          hops    ticks                                Network          "
                             "hops    ticks");
    for (int index = 0; index < count; ++index)
    {
        // Entries begin 2 bytes past offset, after the operation word. A null from bytes, when an
        // entry would run past the data, ends the table early.
        const std::uint8_t* entry = context->bytes(offset + 2 + RIP_ENTRY_SIZE * index, RIP_ENTRY_SIZE);
        if (entry == nullptr)
        {
            break;
        }
        char text[64];
        // Bytes 00 00 12 34 00 02 00 06 print as 0x00001234 with hops 2 and ticks 6. Both counts
        // are right-aligned in 5 columns.
        std::snprintf(text, sizeof text, "0x%02X%02X%02X%02X    %5d    %5d", entry[0], entry[1], entry[2],
                      entry[3], entry[4] << 8 | entry[5], entry[6] << 8 | entry[7]);
        TableLine(context, text);
    }
    return 0;
}

DECODE_FORMATTER(fmt_ipx_sap_entries)
{
    (void)param;
    int count = EntryCount(context, offset, SAP_ENTRY_SIZE);
    CountLines(context, arg, count);
    if (count == 0)
    {
        return 0;
    }
    bool narrow = (context->flags & DECODE_NARROW_HEX) != 0;
    TableLine(context,
              narrow ? "Name                      Type      Network          Node            Socket     Hops"
                     : "Name                                                  Type      Network          "
                       "Node            Socket     Hops");
    int width = narrow ? SAP_NAME_NARROW : SAP_NAME_SIZE;
    for (int index = 0; index < count; ++index)
    {
        const std::uint8_t* entry = context->bytes(offset + 2 + SAP_ENTRY_SIZE * index, SAP_ENTRY_SIZE);
        if (entry == nullptr)
        {
            break;
        }
        const std::uint8_t* name = entry + 2;
        // The name ends at its first NUL within the 48 bytes; without a NUL, all 48 bytes count.
        const void* zero = std::memchr(name, 0, SAP_NAME_SIZE);
        int length =
            zero != nullptr ? static_cast<int>(static_cast<const std::uint8_t*>(zero) - name) : SAP_NAME_SIZE;
        // In narrow mode a 30-character name is cut to 20. %-*.*s then pads every name to the
        // column width, which keeps the type column aligned.
        if (length > width)
        {
            length = width;
        }
        char text[192];
        std::snprintf(text, sizeof text,
                      "%-*.*s     0x%02X%02X    0x%02X%02X%02X%02X    %02X-%02X-%02X-%02X-%02X-%02X    "
                      "0x%02X%02X    %5d",
                      width, length, reinterpret_cast<const char*>(name), entry[0], entry[1], entry[50],
                      entry[51], entry[52], entry[53], entry[54], entry[55], entry[56], entry[57], entry[58],
                      entry[59], entry[60], entry[61], entry[62] << 8 | entry[63]);
        TableLine(context, text);
    }
    return 0;
}

namespace
{

// IPX registers only these three tables. The catalogue's list, flag and value-table slots are
// therefore null with zero counts.
const decode_table_t* const TABLES[] = {&ipx_packet_types_table, &ipx_rip_table, &ipx_sap_table};

} // namespace

const decoder_catalogue_t ipx_catalogue = {
    "IPX", TABLES, std::size(TABLES), nullptr, 0, nullptr, 0, nullptr, 0,
};
