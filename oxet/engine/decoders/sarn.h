// The Sarn decoder (sarn.cpp): what other decoders enter (tables, selectors, formatters).
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstdint>

extern const decoder_catalogue_t sarn_catalogue;
extern const decode_table_t sarn_type_table; // "Sarn type" (Sarn)
DECODE_FORMATTER(sarn_run_slots);
DECODE_FORMATTER(sarn_start_names);
DECODE_FORMATTER(sarn_announcement_tail);
DECODE_FORMATTER(sarn_solicit_tail);
