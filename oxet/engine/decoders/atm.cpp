// The ATM tracepoints: record word 1 says which ATM driver function produced
// the record; for received data word 0 gives the protocol context of the
// frame, and transmitted data starts with a packet-memory descriptor.
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/atm.h"
#include "oxet/engine/decoders/ip.h"
#include "oxet/engine/decoders/lan.h"
#include "oxet/engine/decoders/osi.h"
#include "oxet/engine/decoders/phase4.h"
#include "oxet/engine/decoders/pram.h"

#include <iterator>

namespace
{

// Level given to each entry that ends the decode here; entries that hand the record on to another
// table keep level 0.
constexpr std::uint16_t LEVEL_HEADING = 1;
// Parameter passed to sel_word1 by both function tables. Per the note, the code is bits 0-3 of
// word 1, so it runs 0-15 and the fourteen codes 1-14 fit.
constexpr std::uint32_t FUNCTION_BITS = 0xFFFFFFF0; // word 1 bits 0-3
// The length of each entry here is a constant 0, so the next table starts at the same data offset
// as the entry that chose it.
constexpr decode_length_t NOTHING = {sel_const, 0};

// Indexed by word 0 of a received-data record. Only OSI, IP, BRG, FRMG and Phase IV go on, to the
// OSI, IP, csma_cd, fddi and Phase IV pad tables. Every other context ends as a heading.
constexpr decode_entry_t CONTEXT_ENTRIES[] = {
    {1, "BOOT", {}, NOTHING, nullptr, LEVEL_HEADING},
    {2, "RESP", {}, NOTHING, nullptr, LEVEL_HEADING},
    {3, "Command", {}, NOTHING, nullptr, LEVEL_HEADING},
    {4, "Status", {}, NOTHING, nullptr, LEVEL_HEADING},
    {5, "Event", {}, NOTHING, nullptr, LEVEL_HEADING},
    {6, "OSI", {}, NOTHING, &osi_packet_type_table, 0},
    {7, "IP", {}, NOTHING, &ip_packet_table, 0},
    {8, "BRG", {}, NOTHING, &csma_cd_table, 0},
    {12, "DLINK", {}, NOTHING, nullptr, LEVEL_HEADING},
    {16, "FRMG", {}, NOTHING, &fddi_table, 0},
    {17, "CSMACD", {}, NOTHING, nullptr, LEVEL_HEADING},
    {18, "MAC Addrs", {}, NOTHING, nullptr, LEVEL_HEADING},
    {19, "FDDI", {}, NOTHING, nullptr, LEVEL_HEADING},
    {20, "FDDI bridge2", {}, NOTHING, nullptr, LEVEL_HEADING},
    {21, "Phase IV", {}, NOTHING, &phase4_pad_table, 0},
    {22, "StatusV2", {}, NOTHING, nullptr, LEVEL_HEADING},
    {23, "IPX", {}, NOTHING, nullptr, LEVEL_HEADING},
    {24, "SIP", {}, NOTHING, nullptr, LEVEL_HEADING},
    {25, "ATALK", {}, NOTHING, nullptr, LEVEL_HEADING},
    {26, "Priority", {}, NOTHING, nullptr, LEVEL_HEADING},
};
// Selects on word 0 of the record, not on the data bytes, so no data offset is needed.
constexpr decode_table_t atm_context_table = {0, sel_word0, CONTEXT_ENTRIES, "Context"};

// The fourteen functions; only "data" goes on, to the given table.
#define ATM_FUNCTIONS(data_next)                                                                             \
    {1, "control", {}, NOTHING, nullptr, LEVEL_HEADING},                                                     \
        {2, "control_response", {}, NOTHING, nullptr, LEVEL_HEADING},                                        \
        {3, "Update ARE", {}, NOTHING, nullptr, LEVEL_HEADING},                                              \
        {4, "acpcontrol_response", {}, NOTHING, nullptr, LEVEL_HEADING},                                     \
        {5, "data", {}, NOTHING, data_next, 0}, {6, "lnkstr", {}, NOTHING, nullptr, LEVEL_HEADING},          \
        {7, "lnkdwn", {}, NOTHING, nullptr, LEVEL_HEADING},                                                  \
        {8, "flush", {}, NOTHING, nullptr, LEVEL_HEADING}, {9, "set", {}, NOTHING, nullptr, LEVEL_HEADING},  \
        {10, "show", {}, NOTHING, nullptr, LEVEL_HEADING},                                                   \
        {11, "open", {}, NOTHING, nullptr, LEVEL_HEADING},                                                   \
        {12, "close", {}, NOTHING, nullptr, LEVEL_HEADING},                                                  \
        {13, "enable", {}, NOTHING, nullptr, LEVEL_HEADING},                                                 \
    {                                                                                                        \
        14, "disable", {}, NOTHING, nullptr, LEVEL_HEADING                                                   \
    }

// Received data: function 5 goes on to the context table, which reads word 0.
constexpr decode_entry_t RX_FUNCTION_ENTRIES[] = {ATM_FUNCTIONS(&atm_context_table)};
// Transmitted data: function 5 goes instead to the packet-memory descriptor table, since
// transmitted data starts with that descriptor. The other thirteen entries match the RX list.
constexpr decode_entry_t TX_FUNCTION_ENTRIES[] = {ATM_FUNCTIONS(&pram_atm_descriptor_table)};

#undef ATM_FUNCTIONS

} // namespace

// Exported so other decoders can enter an ATM record at its function code.
constexpr decode_table_t atm_rx_function_table = {FUNCTION_BITS, sel_word1, RX_FUNCTION_ENTRIES, "Function"};
constexpr decode_table_t atm_tx_function_table = {FUNCTION_BITS, sel_word1, TX_FUNCTION_ENTRIES, "Function"};

namespace
{

// The context table is listed with the two function tables, although in this file only the RX
// function table reaches it.
const decode_table_t* const TABLES[] = {&atm_rx_function_table, &atm_tx_function_table, &atm_context_table};

} // namespace

// Only tables are registered; the three remaining pointer and count pairs are empty.
const decoder_catalogue_t atm_catalogue = {
    "ATM tracepoints", TABLES, std::size(TABLES), nullptr, 0, nullptr, 0, nullptr, 0,
};
