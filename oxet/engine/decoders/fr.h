// The frame relay decoder (fr.cpp): what other decoders enter (tables, selectors, formatters).
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstdint>

extern const decoder_catalogue_t fr_catalogue;
extern const decode_table_t fr_client_table;  // "Frame Relay client"
extern const decode_table_t fr_mpi_table;     // "MPI demultiplex"
extern const decode_table_t fr_context_table; // "Frame Relay context"
std::uint32_t fr_frame_kind(decode_ctx_t*, std::uint32_t);
DECODE_FORMATTER(fr_dlci);
DECODE_FORMATTER(lmi_message_type);
// param: 10 Annex D, 12 Annex A, 14 joint LMI, 0 call control.
DECODE_FORMATTER(fr_information_elements);
DECODE_FORMATTER(q933_message);
// Modulo-128 sequence numbers of information and supervisory frames.
DECODE_FORMATTER(lapf_i_seq);
DECODE_FORMATTER(lapf_s_seq);

extern const decode_table_t fr_frame_table;        // "Frame Relay frame" (FRAME-RELAY)
extern const decode_table_t fr_crc_table;          // "Frame Relay frame" (FR-crc)
extern const decode_table_t fr_function_table;     // "Function" (FRBS)
extern const decode_table_t fr_call_control_table; // "Call Control" (Q931)
