// Empty stand-ins, under their own names, for the tables of the decoders not
// yet written: a record of such a type draws the interpreter's unmatched-value
// lines and its bytes are dumped. A decoder's file replaces its group here by
// its real tables (delete the group and its lines in STAND_INS).
#include "oxet/engine/decoders/decoder.h"

#include <iterator>

// Line-card commands
constexpr decode_table_t command_class_table = {0, sel_const, {}, "Command"};

// Inter-card descriptor and ICC
constexpr decode_table_t dme_kind_table = {0, sel_const, {}, "DME Packet kind"};
constexpr decode_table_t icc_table = {0, sel_const, {}, "ICC"};

// ATM
constexpr decode_table_t atm_rx_function_table = {0, sel_const, {}, "Function"};
constexpr decode_table_t atm_tx_function_table = {0, sel_const, {}, "Function"};

// Packet-memory descriptors
constexpr decode_table_t pram_memory_table = {0, sel_const, {}, "memory"};
constexpr decode_table_t pram_atm_descriptor_table = {0, sel_const, {}, "PRAM descriptor type"};
constexpr decode_table_t pram_llc_descriptor_table = {0, sel_const, {}, "PRAM descriptor type"};
constexpr decode_table_t pram_ppp_descriptor_table = {0, sel_const, {}, "PRAM descriptor type"};

namespace
{

const decode_table_t* const STAND_INS[] = {
    &command_class_table,
    &dme_kind_table,
    &icc_table,
    &atm_rx_function_table,
    &atm_tx_function_table,
    &pram_memory_table,
    &pram_atm_descriptor_table,
    &pram_llc_descriptor_table,
    &pram_ppp_descriptor_table,
};

} // namespace

const decoder_catalogue_t stand_in_catalogue = {
    "stand-ins of the decoders not yet written",
    STAND_INS,
    std::size(STAND_INS),
    nullptr,
    0,
    nullptr,
    0,
    nullptr,
    0,
    true,
};
