// The Pivel decoder (pivel.cpp): what other decoders enter (tables, selectors, formatters).
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstdint>

extern const decoder_catalogue_t pivel_catalogue;
extern const decode_table_t pivel_type_table;    // "Pivel types" (Pivel)
extern const decode_table_t pivel_context_table; // "Pivel Context" (Pivel_TP)
// arg: the label of the field (software identification, verification, the two times).
DECODE_FORMATTER(pivel_software_id);
DECODE_FORMATTER(pivel_verification);
DECODE_FORMATTER(pivel_boot_tail);
DECODE_FORMATTER(pivel_info_items);
DECODE_FORMATTER(pivel_request_program_tail);
DECODE_FORMATTER(pivel_v3_time);
DECODE_FORMATTER(pivel_v4_time);
// The engine's text of a 64-bit router time ("%04d-%02d-%02d-%02d:%02d:%02d.%03d"): 0, or -1
// when it does not fit size characters.
int utc_format(char* text, int* size, std::int64_t time);
