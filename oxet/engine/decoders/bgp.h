// The BGP decoder (bgp.cpp): what other decoders enter (tables, selectors, formatters).
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstdint>

extern const decoder_catalogue_t bgp_catalogue;
extern const decode_table_t bgp_table;      // "BGP" (BGP)
extern const decode_table_t bgp_type_table; // "BGP type"
std::uint32_t sel_bgp_header(decode_ctx_t*, std::uint32_t);
DECODE_FORMATTER(fmt_bgp_update);
DECODE_FORMATTER(fmt_bgp_error_subcode);
DECODE_FORMATTER(fmt_bgp_error_data);
