// The Raduror serial link decoder and the shared counter formatters (psl.cpp): what other decoders
// enter (tables, selectors, formatters).
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstdint>

extern const decoder_catalogue_t psl_catalogue;
extern const decode_table_t psl_protocol_table; // "PSL protocol"
std::uint32_t sel_high_nibble_value(decode_ctx_t*, std::uint32_t);
// A little-endian counter without the param bits; nothing at all (no label) when 0.
DECODE_FORMATTER(fmt_u16le_nonzero);
DECODE_FORMATTER(fmt_u32le_nonzero);
// The learned-address list of a bridge descriptor (byte 4: 0, or the one port).
DECODE_FORMATTER(fmt_bridge_learn_list);

extern const decode_table_t psl_packet_table; // "Raduror Serial Link packet" (PSL)
