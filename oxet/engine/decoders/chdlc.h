// The cHDLC decoder (chdlc.cpp): what other decoders enter (tables, selectors, formatters).
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstdint>

extern const decoder_catalogue_t chdlc_catalogue;
extern const decode_table_t chdlc_packet_table;  // "chdlc packet"
extern const decode_table_t chdlc_mpi_table;     // "MPI demultiplex"
extern const decode_table_t slarp_code_table;    // "chdlc code"
extern const decode_table_t chdlc_context_table; // "chdlc context"
extern const decode_table_t chdlc_dlink_table;   // "dlink demultiplex"
DECODE_FORMATTER(fmt_chdlc_state_change);

extern const decode_table_t chdlc_header_table;   // "chdlc header" (CHDLC)
extern const decode_table_t chdlc_function_table; // "Function" (CHDLC_TP)
extern const decode_table_t chdlc_event_table;    // "Event type" (CHDLC_EVENT)
