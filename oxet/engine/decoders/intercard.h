// The inter-card descriptor and ICC decoder (intercard.cpp): what other decoders enter (tables,
// selectors, formatters).
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstdint>

extern const decoder_catalogue_t intercard_catalogue;
extern const decode_table_t dme_kind_table; // "DME Packet kind" (DME)
extern const decode_table_t icc_table;      // "ICC" (ICC)
// The packet length from the descriptor (param: the offset it counts from); lowers end.
DECODE_FORMATTER(dme_computed_length);
// Every ICC message from the offset to the end of the data.
DECODE_FORMATTER(icc_messages);
