// AppleTalk: the long DDP header with its protocol type, the two RTMP packet
// types above it, and AARP packets, which are named but not decoded.
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/appletalk.h"

#include <iterator>

namespace
{

constexpr std::uint16_t LEVEL_APPLETALK = 4006;
constexpr int DDP_HEADER_SIZE = 13;

constexpr const char* PROTOCOL_TYPE_NAMES[] = {
    "Protocol Type", "illegal", "RtmpResponseOrData", "Nbp", "Atp", "Ep", "RtmpRequest", "Zip",
    "Adsp",          "illegal",
};
constexpr name_list_t protocol_types = make_name_list(PROTOCOL_TYPE_NAMES);

// The length field lowers end to the whole 16-bit value, hop-count bits included.
constexpr decode_field_t HEADER_FIELDS[] = {
    {0, fmt_u16be_length, 0, "Length", DETAIL_BRIEF},
    {2, fmt_u16be_hex, 0, "Checksum", DETAIL_VERBOSE},
    {4, fmt_u16be_decimal, 0, "Destination network", DETAIL_VERBOSE},
    {6, fmt_u16be_decimal, 0, "Source network", DETAIL_VERBOSE},
    {8, fmt_u8_decimal, 0, "Destination Node", DETAIL_VERBOSE},
    {9, fmt_u8_decimal, 0, "Source Node", DETAIL_VERBOSE},
    {10, fmt_u8_decimal, 0, "Destination Socket", DETAIL_VERBOSE},
    {11, fmt_u8_decimal, 0, "Source Socket", DETAIL_VERBOSE},
    {12, fmt_list_u8, std::size(PROTOCOL_TYPE_NAMES), protocol_types, DETAIL_VERBOSE},
};

constexpr decode_entry_t TYPE_ENTRIES[] = {
    {1, "RtmpResponseOrData", {}, {sel_const, DDP_HEADER_SIZE}, nullptr, LEVEL_APPLETALK},
    {5, "RtmpRequest", {}, {sel_const, DDP_HEADER_SIZE}, nullptr, LEVEL_APPLETALK},
};
constexpr decode_table_t appletalk_type_table = {12, sel_u8, TYPE_ENTRIES, "Appletalk type"};

constexpr decode_entry_t HEADER_ENTRIES[] = {
    {0, "Header", HEADER_FIELDS, {sel_const, 0}, &appletalk_type_table, LEVEL_APPLETALK},
};

} // namespace

constexpr decode_table_t appletalk_table = {0, sel_const, HEADER_ENTRIES, "Appletalk"};
// No entries: an AARP packet shows the heading that led to it and the unmatched-value lines.
constexpr decode_table_t aarp_table = {0, sel_const, {}, "Appletalk ARP type"};

namespace
{

const decode_table_t* const TABLES[] = {&appletalk_table, &appletalk_type_table, &aarp_table};
const name_list_t* const LISTS[] = {&protocol_types};

} // namespace

const decoder_catalogue_t appletalk_catalogue = {
    "AppleTalk", TABLES, std::size(TABLES), LISTS, std::size(LISTS), nullptr, 0, nullptr, 0,
};
