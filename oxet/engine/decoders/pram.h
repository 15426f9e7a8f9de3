// The packet-memory descriptors decoder (pram.cpp): what other decoders enter (tables, selectors,
// formatters).
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstdint>

extern const decoder_catalogue_t pram_catalogue;
// The buffer length of a memory record: lowers end, or ends the decode when past the data.
DECODE_FORMATTER(pram_buffer_length);
extern const decode_table_t pram_memory_table;         // "memory" (PRAM)
extern const decode_table_t pram_atm_descriptor_table; // "PRAM descriptor type" (ATM_FRAMING)
extern const decode_table_t pram_llc_descriptor_table; // "PRAM descriptor type" (LLC_FRAMING)
extern const decode_table_t pram_ppp_descriptor_table; // "PRAM descriptor type" (PPP tracepoint data)
