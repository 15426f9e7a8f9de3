// Serial lines with cHDLC framing: address and control bytes, a 16-bit
// protocol type, the SLARP keepalive and address-resolution messages, and
// the records of the router's cHDLC tracepoints (function codes, the context
// that says whether a record holds a whole frame or only its upper-layer
// data, and the line's state changes).
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/chdlc.h"
#include "oxet/engine/decoders/ip.h"
#include "oxet/engine/decoders/ipx.h"
#include "oxet/engine/decoders/lan.h"
#include "oxet/engine/decoders/osi.h"
#include "oxet/engine/decoders/phase4.h"
#include "oxet/engine/decoders/ppp.h"

#include <iterator>

namespace
{

constexpr std::uint16_t LEVEL_ETHERNET = 1003;
constexpr std::uint16_t LEVEL_CHDLC = 1006;
constexpr std::uint16_t LEVEL_MPI = 1012;
constexpr std::uint16_t LEVEL_802_2 = 2002;
constexpr std::uint16_t LEVEL_BRIDGE = 3001;
constexpr std::uint16_t LEVEL_IP = 4002;
constexpr std::uint16_t LEVEL_CORVANE = 4004;
constexpr std::uint16_t LEVEL_OSI = 4005;

// Index 0 is the list's label; the three state names follow it.
constexpr const char* CHDLC_STATE_NAMES[] = {"State", "initial", "opened", "failed"};
constexpr name_list_t chdlc_states = make_name_list(CHDLC_STATE_NAMES);

} // namespace

// Both states come from record word 0, not from the data: bits 0-7 and bits 8-15. Word 0 = 0x0201
// passes 1 and then 2.
DECODE_FORMATTER(fmt_chdlc_state_change)
{
    (void)param;
    (void)arg;
    (void)offset;
    print_state_change(context, &chdlc_states, context->word0 & 0xFF, context->word0 >> 8 & 0xFF);
    return 0;
}

namespace
{

// The header table's sel_const always picks this entry. It skips the 2 address and control bytes,
// so the packet table reads the type at offset 0.
constexpr decode_entry_t HEADER_ENTRIES[] = {
    {0, "Strip add/con", {}, {sel_const, 2}, &chdlc_packet_table, 0},
};

// Selected by the 16-bit type at offset 0. Most entries skip just the type, while PIV skips 4
// bytes, two past it. IDP and Appletalk have no table and stop there.
constexpr decode_entry_t PACKET_ENTRIES[] = {
    {0x0300, "FR encapsulation", {}, {sel_const, 2}, &chdlc_mpi_table, LEVEL_MPI, "MPI"},
    {0x0800, "IP", {}, {sel_const, 2}, &ip_packet_table, LEVEL_IP},
    // The type and every zero byte after it: OSI starts at its protocol identifier.
    {0xFEFE, "OSI", {}, {len_skip_zeros, 2}, &osi_packet_type_table, LEVEL_OSI},
    {0x0600, "IDP", {}, {sel_const, 2}, nullptr, 0},
    {0x6003, "PIV", {}, {sel_const, 4}, &phase4_pad_table, LEVEL_CORVANE},
    {0x809B, "Appletalk", {}, {sel_const, 2}, nullptr, 0},
    {0x8137, "IPX", {}, {sel_const, 2}, &ipx_packet_types_table, 0},
    {0x6558, "Bridge", {}, {sel_const, 2}, &csma_cd_table, LEVEL_ETHERNET},
    {0x4242, "Bridge Hello", {}, {sel_const, 2}, &bridge_type_table, LEVEL_BRIDGE, "IEEE ST"},
    {0x8038, "Bridge Vesk Hello", {}, {sel_const, 2}, &bridge_type_table, LEVEL_BRIDGE, "Vesk ST"},
    {0x8035, "SLARP", {}, {sel_const, 2}, &slarp_code_table, LEVEL_CHDLC},
};

// Selected by the byte after an FR-encapsulation type. SNAP and IP skip that byte, while the OSI
// entries consume nothing, so the OSI table sees the byte too.
constexpr decode_entry_t MPI_ENTRIES[] = {
    {0x80, "SNAPs", {}, {sel_const, 1}, &snap_table, LEVEL_802_2},
    {0x81, "OSI data", {}, {sel_const, 0}, &osi_packet_type_table, LEVEL_OSI},
    {0x82, "OSI control", {}, {sel_const, 0}, &osi_packet_type_table, LEVEL_OSI},
    {0x83, "OSI control", {}, {sel_const, 0}, &osi_packet_type_table, LEVEL_OSI},
    {0xCC, "IP encapsulation", {}, {sel_const, 1}, &ip_packet_table, LEVEL_IP},
};

// SLARP request and reply share one layout: address at 4 and mask at 8, after the code whose low
// byte is at 3.
constexpr decode_field_t ADDRESS_FIELDS[] = {
    {4, fmt_ipv4_name_hex, 0, "IP address", DETAIL_VERBOSE},
    {8, fmt_ipv4_name_hex, 0, "IP address mask", DETAIL_VERBOSE},
};
// Line check: the sent and last received sequence numbers, then reliability at 12.
constexpr decode_field_t LINE_CHECK_FIELDS[] = {
    {4, fmt_u32be_udec, 0, "Tx sequence", DETAIL_BRIEF},
    {8, fmt_u32be_udec, 0, "Last rx sequence", DETAIL_BRIEF},
    {12, fmt_u16be_decimal, 0, "Reliability", DETAIL_VERBOSE},
};
// Each message takes the rest of the data and goes no further.
constexpr decode_entry_t SLARP_ENTRIES[] = {
    {0, "request", ADDRESS_FIELDS, {len_rest, 0}, nullptr, LEVEL_CHDLC},
    {1, "reply", ADDRESS_FIELDS, {len_rest, 0}, nullptr, LEVEL_CHDLC},
    {2, "line check", LINE_CHECK_FIELDS, {len_rest, 0}, nullptr, LEVEL_CHDLC},
};

// The function code is bits 0-3 of word 1, so 16 and 17 are listed as the
// router defines them but no record selects them.
constexpr decode_entry_t FUNCTION_ENTRIES[] = {
    {1, "control", {}, {sel_const, 0}, nullptr, LEVEL_CHDLC},
    {2, "control_response", {}, {sel_const, 0}, nullptr, LEVEL_CHDLC},
    {3, "Update ARE", {}, {sel_const, 0}, nullptr, LEVEL_CHDLC},
    {4, "acpcontrol_response", {}, {sel_const, 0}, nullptr, LEVEL_CHDLC},
    {5, "data", {}, {sel_const, 0}, &chdlc_context_table, 0},
    {6, "lnkstr", {}, {sel_const, 0}, nullptr, LEVEL_CHDLC},
    {7, "lnkdwn", {}, {sel_const, 0}, nullptr, LEVEL_CHDLC},
    {8, "flush", {}, {sel_const, 0}, nullptr, LEVEL_CHDLC},
    {9, "set", {}, {sel_const, 0}, nullptr, LEVEL_CHDLC},
    {10, "show", {}, {sel_const, 0}, nullptr, LEVEL_CHDLC},
    {11, "open", {}, {sel_const, 0}, nullptr, LEVEL_CHDLC},
    {12, "close", {}, {sel_const, 0}, nullptr, LEVEL_CHDLC},
    {13, "enable", {}, {sel_const, 0}, nullptr, LEVEL_CHDLC},
    {14, "disable", {}, {sel_const, 0}, nullptr, LEVEL_CHDLC},
    {15, "loopback", {}, {sel_const, 0}, nullptr, LEVEL_CHDLC},
    {16, "loopback end", {}, {sel_const, 0}, nullptr, LEVEL_CHDLC},
    {17, "reset_line", {}, {sel_const, 0}, nullptr, LEVEL_CHDLC},
};

// Chosen by record word 0. Value 0 means only upper-layer data, demultiplexed by its first byte;
// value 1 means a whole frame, starting at the address byte.
constexpr decode_entry_t CONTEXT_ENTRIES[] = {
    {0, "upper layer data", {}, {sel_const, 0}, &chdlc_dlink_table, LEVEL_CHDLC},
    {1, "chdlc framing", {}, {sel_const, 0}, &chdlc_header_table, 0},
};

// A Phase IV entry that consumes nothing, so phase4_pad_table sees the byte that selected it.
#define PHASE4(value, description)                                                                           \
    {                                                                                                        \
        value, description, {}, {sel_const, 0}, &phase4_pad_table, 0                                         \
    }
// Selected by the first data byte. 0x45, the first byte of an IPv4 header of 20 bytes, is kept for
// the IP table; 0xCC is skipped first.
constexpr decode_entry_t DLINK_ENTRIES[] = {
    PHASE4(1, "PIV Initialisation"),
    PHASE4(2, "PIV Short Format Data"),
    PHASE4(3, "PIV Verification"),
    PHASE4(5, "PIV Hello"),
    PHASE4(6, "PIV Long Format Data"),
    PHASE4(7, "PIV L1 routing"),
    PHASE4(9, "PIV L2 routing"),
    PHASE4(10, "PIV Short Format Data+RTS"),
    PHASE4(11, "PIV LAN Router Hello"),
    PHASE4(13, "PIV LAN End Node Hello"),
    PHASE4(14, "PIV Long Format Data+RTS"),
    {0x45, "IP", {}, {sel_const, 0}, &ip_packet_table, 0},
    {0x81, "OSI data", {}, {sel_const, 0}, &osi_packet_type_table, 0},
    {0x82, "OSI control", {}, {sel_const, 0}, &osi_packet_type_table, 0},
    {0x83, "OSI control", {}, {sel_const, 0}, &osi_packet_type_table, 0},
    {0xCC, "IP encapsulation", {}, {sel_const, 1}, &ip_packet_table, 0},
};
#undef PHASE4

// Offset -1 is unused, because the formatter reads only word 0.
constexpr decode_field_t EVENT_FIELDS[] = {{-1, fmt_chdlc_state_change, 0, nullptr, DETAIL_BRIEF}};
// At cHDLC's level, not 0: an entry of level 0 at the top of a record is out
// of every level range, and the state change would never be shown.
constexpr decode_entry_t EVENT_ENTRIES[] = {
    {0, "data event", EVENT_FIELDS, {len_rest, 0}, nullptr, LEVEL_CHDLC},
};

} // namespace

constexpr decode_table_t chdlc_header_table = {0, sel_const, HEADER_ENTRIES, "chdlc header"};
constexpr decode_table_t chdlc_packet_table = {0, sel_u16be, PACKET_ENTRIES, "chdlc packet"};
constexpr decode_table_t chdlc_mpi_table = {0, sel_u8, MPI_ENTRIES, "MPI demultiplex"};
// Selects on byte 3, the low byte of the SLARP code.
constexpr decode_table_t slarp_code_table = {3, sel_u8, SLARP_ENTRIES, "chdlc code"};
// Same word-1 bits 0-3 as the ATM function tables.
constexpr decode_table_t chdlc_function_table = {0xFFFFFFF0u, sel_word1, FUNCTION_ENTRIES, "Function"};
constexpr decode_table_t chdlc_context_table = {0, sel_word0, CONTEXT_ENTRIES, "chdlc context"};
constexpr decode_table_t chdlc_dlink_table = {0, sel_u8, DLINK_ENTRIES, "dlink demultiplex"};
// sel_const with 0 sends every event record to the one entry.
constexpr decode_table_t chdlc_event_table = {0, sel_const, EVENT_ENTRIES, "Event type"};

namespace
{

// All eight tables and the state list are registered.
const decode_table_t* const TABLES[] = {
    &chdlc_header_table,   &chdlc_packet_table,  &chdlc_mpi_table,   &slarp_code_table,
    &chdlc_function_table, &chdlc_context_table, &chdlc_dlink_table, &chdlc_event_table,
};
const name_list_t* const LISTS[] = {&chdlc_states};

} // namespace

const decoder_catalogue_t chdlc_catalogue = {
    "cHDLC", TABLES, std::size(TABLES), LISTS, std::size(LISTS), nullptr, 0, nullptr, 0,
};
