// BGP version 4: the message header, OPEN, UPDATE (withdrawn routes, path
// attributes, reachability information), NOTIFICATION and KEEPALIVE; several
// messages in one segment are decoded one after another.
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/bgp.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace
{

// Level carried by each message-type entry.
constexpr std::uint16_t LEVEL_BGP = 7002;
// The marker is the first 16 bytes of a message; sel_bgp_header accepts it only if every byte is
// 0xFF.
constexpr int MARKER_SIZE = 16;
// Marker, then a 2-byte length at offset 16 and the type at offset 18, so each body starts at
// offset 19.
constexpr int HEADER_SIZE = 19;
// Largest value of the header's length field that sel_bgp_header accepts.
constexpr int MAXIMUM_MESSAGE = 4096;

// Laid out one place after the code: index 2 names code 1 (Message Header Error) and index 7 names
// code 6 (Cease). Index 0 is the label, and the count 9 in NOTIFICATION_FIELDS is this array's
// size.
constexpr const char* ERROR_CODE_NAMES[] = {
    "BGP error code",
    "illegal",
    "Message Header Error",
    "OPEN Message Error",
    "UPDATE Message Error",
    "Hold Timer Expired",
    "Finite State Machine Error",
    "Cease",
    "illegal",
};
constexpr name_list_t bgp_error_codes = make_name_list(ERROR_CODE_NAMES);

// Indexed by the subcode itself, so subcode 2 is Bad Message Length. fmt_bgp_error_subcode shows
// the final "illegal" for subcode 0.
constexpr const char* HEADER_SUBCODE_NAMES[] = {
    "BGP error subcode", "Connection Not Synchronized", "Bad Message Length", "Bad Message Type", "illegal",
};
constexpr name_list_t header_subcodes = make_name_list(HEADER_SUBCODE_NAMES);

// Subcodes 1-6 of an OPEN error, indexed directly as in the header list.
constexpr const char* OPEN_SUBCODE_NAMES[] = {
    "BGP error subcode",
    "Unsupported Version Number",
    "Bad Peer AS",
    "Bad BGP Identifier",
    "Unsupported Optional Parameter",
    "Authentication Failure",
    "Unacceptable Hold Time",
    "illegal",
};
constexpr name_list_t open_subcodes = make_name_list(OPEN_SUBCODE_NAMES);

// Subcodes 1-11 of an UPDATE error, with the same layout.
constexpr const char* UPDATE_SUBCODE_NAMES[] = {
    "BGP error subcode",
    "Malformed Attribute List",
    "Unrecognised Well-known Attribute",
    "Missing Well-known Atribute",
    "Attribute Flags Error",
    "Attribute Length Error",
    "Invalid ORIGIN Attribute",
    "AS Routing Loop",
    "Invalid NEXT_HOP Attribute",
    "Optional Attribute Error",
    "Invalid Network Field",
    "Malformed AS_PATH",
    "illegal",
};
constexpr name_list_t update_subcodes = make_name_list(UPDATE_SUBCODE_NAMES);

// Indexed by the type code itself (no label entry).
constexpr const char* ATTRIBUTE_TYPE_NAMES[] = {
    "  ILLEGAL",    "  ORIGIN",           "  AS_PATH",    "  NEXT_HOP", "  MULTI_EXIT_DISC",
    "  LOCAL_PREF", "  ATOMIC_AGGREGATE", "  AGGREGATOR", "  UNKNOWN",
};
// PrintAttribute uses types 0-7 as the index and sends every type from 8 up to index 8, UNKNOWN.
// The two leading spaces are part of each label.
constexpr name_list_t attribute_types = make_name_list(ATTRIBUTE_TYPE_NAMES);

// PrintAttribute indexes this by the ORIGIN value plus one, capped at the last entry. Value 0
// gives IGP, 2 gives INCOMPLETE, and 3 or more gives UNKNOWN, so the empty first entry is never
// chosen there.
constexpr const char* ORIGIN_NAMES[] = {"", "IGP", "EGP", "INCOMPLETE", "UNKNOWN"};
constexpr name_list_t origins = make_name_list(ORIGIN_NAMES);

// PrintAsPath passes the segment type plus one: type 1 shows AS_SET, 2 shows AS_SEQUENCE, and 0 or
// 3 show "illegal".
constexpr const char* SEGMENT_TYPE_NAMES[] = {"", "illegal", "AS_SET", "AS_SEQUENCE", "illegal"};
constexpr name_list_t segment_types = make_name_list(SEGMENT_TYPE_NAMES);

// Mask for the last address byte, indexed by the prefix length mod 8. Index 0 keeps the whole
// byte, because a length that is a multiple of 8 fills it.
constexpr std::uint8_t PREFIX_MASKS[8] = {0xFF, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE};

// Both fields use offsets from the message start: the length at 16, and the 16-byte marker dumped
// from 0.
constexpr decode_field_t HEADER_FIELDS[] = {
    {16, fmt_u16be_decimal, 0, "BGP length", DETAIL_VERBOSE},
    {0, fmt_hex_data, MARKER_SIZE, "BGP marker", DETAIL_VERBOSE},
};
// Chosen by sel_bgp_header: 0 when the data is not a valid header, 1 when it is. The header entry
// consumes nothing, so the type table's offsets stay relative to the message start.
constexpr decode_entry_t BGP_ENTRIES[] = {
    {0, "Fragment", {}, {sel_const, 0}, nullptr, 0},
    {1, "Header", HEADER_FIELDS, {sel_const, 0}, &bgp_type_table, 0},
};

// The OPEN body follows the 19-byte header: version, 2-byte AS, hold time, identifier, and the
// optional-parameter length at 28. The parameters themselves are not shown.
constexpr decode_field_t OPEN_FIELDS[] = {
    {19, fmt_u8_decimal, 0, "BGP version", DETAIL_VERBOSE},
    {20, fmt_u16be_decimal, 0, "BGP autonomous system", DETAIL_VERBOSE},
    {22, fmt_u16be_decimal, 0, "BGP hold time", DETAIL_VERBOSE},
    {24, fmt_ipv4_name, 0, "BGP identifier", DETAIL_VERBOSE},
    {28, fmt_u8_decimal, 0, "BGP optional param length", DETAIL_VERBOSE},
};
// The whole UPDATE body is walked by fmt_bgp_update, which gets offset 0 and works out its own
// positions from the message start.
constexpr decode_field_t UPDATE_FIELDS[] = {
    {0, fmt_bgp_update, 0, nullptr, DETAIL_VERBOSE},
};
// Error code at 19, a subcode at 20 named according to that code, and data from 21 to the
// message's end.
constexpr decode_field_t NOTIFICATION_FIELDS[] = {
    {19, fmt_list_u8, 9, bgp_error_codes, DETAIL_VERBOSE},
    {20, fmt_bgp_error_subcode, 0, nullptr, DETAIL_VERBOSE},
    {21, fmt_bgp_error_data, 0, "BGP error data", DETAIL_VERBOSE},
};
// Each entry consumes the message's own length, read at offset 16, and then returns to bgp_table,
// so the next message in the data is checked and decoded.
constexpr decode_entry_t BGP_TYPE_ENTRIES[] = {
    {1, "OPEN", OPEN_FIELDS, {sel_u16be, 16}, &bgp_table, LEVEL_BGP},
    {2, "UPDATE", UPDATE_FIELDS, {sel_u16be, 16}, &bgp_table, LEVEL_BGP},
    {3, "NOTIFICATION", NOTIFICATION_FIELDS, {sel_u16be, 16}, &bgp_table, LEVEL_BGP},
    {4, "KEEPALIVE", {}, {sel_u16be, 16}, &bgp_table, LEVEL_BGP},
};

// 3 bytes (flags, type and a 1-byte length), or 4 when flag 0x10, extended length, gives a 2-byte
// length.
int AttributeHeaderSize(decode_ctx_t* context, int attribute)
{
    return (context->u8(attribute) & 0x10) != 0 ? 4 : 3;
}

// Reads the length at attribute offset 2 as one or two bytes, choosing by the same flag.
int AttributeValueLength(decode_ctx_t* context, int attribute)
{
    return (context->u8(attribute) & 0x10) != 0 ? context->u16be(attribute + 2) : context->u8(attribute + 2);
}

// Whole attribute size, used to step to the next attribute. For example, the extended flag with
// length 0x0104 gives 4 + 260 = 264.
int AttributeSize(decode_ctx_t* context, int attribute)
{
    return AttributeHeaderSize(context, attribute) + AttributeValueLength(context, attribute);
}

// A prefix: its length byte and the address bytes it needs. A length over 32
// bits does not fit an IPv4 address: it is shown as invalid and skipped by its size.
void PrintPrefix(decode_ctx_t* context, const char* label, int offset)
{
    int bits = context->u8(offset);
    // Address bytes the prefix needs: /20 needs 3 and /0 needs none.
    int count = (bits + 7) / 8;
    field_begin(context, label);
    if (bits > 32)
    {
        context->appendf("invalid prefix length %d", bits);
        return;
    }
    // Bytes past count stay 0, so a /16 shows as a.b.0.0 with mask 255.255.0.0.
    std::uint8_t address[4] = {};
    std::uint8_t mask[4] = {};
    // If bytes returns null, the loop copies nothing and the address and mask stay zero.
    const std::uint8_t* bytes = count > 0 ? context->bytes(offset + 1, count) : nullptr;
    for (int index = 0; index < count && bytes != nullptr; ++index)
    {
        address[index] = bytes[index];
        mask[index] = 0xFF;
    }
    if (count > 0)
    {
        mask[count - 1] &= PREFIX_MASKS[bits & 7];
        address[count - 1] &= PREFIX_MASKS[bits & 7];
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
    context->appendf("%-15s %d.%d.%d.%d", text, mask[0], mask[1], mask[2], mask[3]);
}

// False when a prefix does not fit the data (the incomplete-packet text is on the line).
bool PrintPrefixes(decode_ctx_t* context, int length, const char* label, int offset)
{
    // length counts bytes of the field, not prefixes. Each prefix takes its length byte plus its
    // address bytes.
    int position = offset;
    bool first = true;
    while (length > 0)
    {
        // The length byte must be present before the prefix can be sized; the full prefix is
        // checked next.
        if (check_remaining(context, 1, 0, position) == 0)
        {
            return false;
        }
        int bits = context->u8(position);
        // A /24 takes 1 + 3 = 4 bytes, and a /0 takes only its length byte.
        int size = 1 + (bits + 7) / 8;
        if (check_remaining(context, size, 0, position) == 0)
        {
            return false;
        }
        // Only the first line carries the label; later prefixes line up under it.
        PrintPrefix(context, first ? label : " ", position);
        context->emit_line();
        first = false;
        position += size;
        // A last prefix that runs past the field's length makes length negative, which ends the
        // loop.
        length -= size;
    }
    return true;
}

// Each segment is a type byte, a count byte and count 2-byte AS numbers, shown one segment per
// line. A segment that does not fit stops the walk without reporting it to the caller.
void PrintAsPath(decode_ctx_t* context, int length, int offset)
{
    int position = offset;
    while (length > 0)
    {
        if (check_remaining(context, 2, 0, position) == 0)
        {
            break;
        }
        int count = context->u8(position + 1);
        // Three AS numbers make 2 + 6 = 8 bytes.
        int size = 2 + 2 * count;
        if (check_remaining(context, size, 0, position) == 0)
        {
            break;
        }
        print_list_name(context, segment_types.count, &segment_types, context->u8(position) + 1u);
        for (int index = 0; index < count; ++index)
        {
            fmt_u16be_decimal(context, 0, ", ", position + 2 + 2 * index);
        }
        context->emit_line();
        position += size;
        length -= size;
    }
}

void PrintAttribute(decode_ctx_t* context, int offset)
{
    // Flags byte, then type byte, then the 1- or 2-byte length; value is the offset where the data
    // starts.
    int flags = context->u8(offset);
    int type = context->u8(offset + 1);
    int value = offset + AttributeHeaderSize(context, offset);
    int length = AttributeValueLength(context, offset);
    char label[64];
    // Flag letters are 0x80 optional, 0x40 transitive, 0x20 partial and 0x10 extended length. For
    // example, flags 0x40 on type 1 give "  ORIGIN (t)".
    std::snprintf(label, sizeof label, "%s (%s%s%s%s)", attribute_types.names[type < 8 ? type : 8],
                  (flags & 0x80) != 0 ? "o" : "", (flags & 0x40) != 0 ? "t" : "",
                  (flags & 0x20) != 0 ? "p" : "", (flags & 0x10) != 0 ? "e" : "");
    field_begin(context, label);
    switch (type)
    {
    case 1:
        context->append(origins.names[std::min<std::uint32_t>(context->u8(value) + 1u, origins.count - 1)]);
        break;
    case 2:
        PrintAsPath(context, length, value);
        break;
    case 3:
        fmt_ipv4_name(context, 0, decode_arg_t(), value);
        break;
    case 4:
    // MULTI_EXIT_DISC and LOCAL_PREF are both 32-bit values.
    case 5:
        fmt_u32be_udec(context, 0, decode_arg_t(), value);
        break;
    // ATOMIC_AGGREGATE carries no value; only its presence is shown.
    case 6:
        context->append("True");
        break;
    // AGGREGATOR is a 2-byte AS followed by an IPv4 address.
    case 7:
        fmt_u16be_decimal(context, 0, "AS =", value);
        fmt_ipv4_name(context, 0, ", IP =", value + 2);
        break;
    default:
        // Other types are dumped whole from the flags byte: the header size plus the value length.
        fmt_hex_data(context, static_cast<std::uint32_t>(value - offset + length), decode_arg_t(), offset);
        break;
    }
}

// False when an attribute does not fit the data.
bool PrintAttributes(decode_ctx_t* context, int length, const char* label, int offset)
{
    // The label goes on a line of its own, followed by one line per attribute.
    field_begin(context, label);
    context->emit_line();
    int position = offset;
    while (length > 0)
    {
        // Three bytes cover the flags, the type and a 1-byte length; the full-size check follows.
        if (check_remaining(context, 3, 0, position) == 0)
        {
            return false;
        }
        int size = AttributeSize(context, position);
        if (check_remaining(context, size, 0, position) == 0)
        {
            return false;
        }
        PrintAttribute(context, position);
        context->flush_line();
        position += size;
        length -= size;
    }
    return true;
}

} // namespace

constexpr decode_table_t bgp_table = {0, sel_bgp_header, BGP_ENTRIES, "BGP"};
constexpr decode_table_t bgp_type_table = {18, sel_u8, BGP_TYPE_ENTRIES, "BGP type"};

// Returns 1 only when there are at least 19 bytes, the 16-byte marker is all 0xFF, the length is
// no more than 4096 and the type byte is below 5. Anything else returns 0, a fragment.
std::uint32_t sel_bgp_header(decode_ctx_t* context, std::uint32_t param)
{
    (void)param;
    if (!context->has(0, HEADER_SIZE))
    {
        return 0;
    }
    for (int index = 0; index < MARKER_SIZE; ++index)
    {
        if (context->u8(index) != 0xFF)
        {
            return 0;
        }
    }
    return context->u16be(16) <= MAXIMUM_MESSAGE && context->u8(18) < 5 ? 1 : 0;
}

DECODE_FORMATTER(fmt_bgp_error_data)
{
    (void)param;
    // Bytes after the code and subcode: a 23-byte message has 2 bytes of data.
    int count = static_cast<int>(context->u16be(16)) - 21;
    // If reading the length was short, or there are no data bytes, nothing is shown.
    if (context->short_read || count <= 0)
    {
        return 0;
    }
    fmt_hex_data(context, static_cast<std::uint32_t>(count), arg, offset);
    return 0;
}

DECODE_FORMATTER(fmt_bgp_error_subcode)
{
    (void)param;
    (void)arg;
    // The code is always read at its fixed offset 19; the subcode is read at the field's own
    // offset.
    std::uint8_t code = context->u8(19);
    std::uint8_t subcode = context->u8(offset);
    if (context->short_read)
    {
        return 0;
    }
    // Only codes 1-3 have subcode names. Others, such as 4 (Hold Timer Expired) or 6 (Cease),
    // print the bare number.
    const name_list_t* list = code == 1   ? &header_subcodes
                              : code == 2 ? &open_subcodes
                              : code == 3 ? &update_subcodes
                                          : nullptr;
    if (list != nullptr)
    {
        // The subcode lists start at subcode 1 (the standard's numbering);
        // subcode 0 and those past a list show its final "illegal".
        print_list_name(context, list->count, list, subcode != 0 ? subcode : list->count - 1);
    }
    else
    {
        field_begin(context, "BGP error subcode");
        context->appendf("%u", subcode);
    }
    return 0;
}

DECODE_FORMATTER(fmt_bgp_update)
{
    (void)param;
    (void)arg;
    // UPDATE layout from the message start: withdrawn length at 19, withdrawn routes from 21,
    // attribute length at 21 + W, attributes from 23 + W, and NLRI from 23 + W + A to the end.
    if (check_remaining(context, 2, 0, offset + 19) == 0)
    {
        return 0;
    }
    int withdrawn = context->u16be(offset + 19);
    // An empty section is skipped. A section that does not fit ends the update at that point.
    if (withdrawn != 0 && !PrintPrefixes(context, withdrawn, "Withdrawn routes ...", offset + 21))
    {
        return 0;
    }
    context->flush_line();
    if (check_remaining(context, 2, 0, offset + 21 + withdrawn) == 0)
    {
        return 0;
    }
    int attributes = context->u16be(offset + 21 + withdrawn);
    if (attributes != 0 &&
        !PrintAttributes(context, attributes, "Path attributes ...", offset + 23 + withdrawn))
    {
        return 0;
    }
    context->flush_line();
    // NLRI length is the message length less 23 less both sections. Length 45 with W 0 and A 18
    // gives 27, and 27 - 23 = 4 bytes, one /24; a value of exactly 23 means there is no NLRI.
    int reachable = static_cast<int>(context->u16be(offset + 16)) - attributes - withdrawn;
    if (reachable != 23 && !context->short_read)
    {
        PrintPrefixes(context, reachable - 23, "NLRI ...", offset + 23 + withdrawn + attributes);
    }
    // Cleared before returning, so a short read during this update is not left set for whatever is
    // decoded next.
    context->short_read = false;
    return 0;
}

namespace
{

// Both tables and all seven name lists are registered.
const decode_table_t* const TABLES[] = {&bgp_table, &bgp_type_table};
const name_list_t* const LISTS[] = {&bgp_error_codes, &header_subcodes, &open_subcodes, &update_subcodes,
                                    &attribute_types, &origins,         &segment_types};

} // namespace

const decoder_catalogue_t bgp_catalogue = {
    "BGP", TABLES, std::size(TABLES), LISTS, std::size(LISTS), nullptr, 0, nullptr, 0,
};
