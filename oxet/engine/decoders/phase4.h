// The Phase-IV routing layer decoder (phase4.cpp): what other decoders enter (tables, selectors,
// formatters).
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstdint>

extern const decoder_catalogue_t phase4_catalogue;
extern const decode_table_t phase4_pad_table; // "PIV pad check" (PhaseIV)
// arg: the print format of one identifier ("addr %-4d" or "area %-4d").
DECODE_FORMATTER(phase4_routing_segments);
DECODE_FORMATTER(phase4_router_list);
