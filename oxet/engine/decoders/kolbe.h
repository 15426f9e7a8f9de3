// The decode driver's serial-line tables, COMMENT and UNKNOWN (kolbe.cpp): what other decoders
// enter (tables, selectors, formatters).
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstdint>

extern const decoder_catalogue_t kolbe_catalogue;
extern const decode_table_t kolbe_function_table;     // "Function" (Kolbe_TP)
extern const decode_table_t kolbe_packet_table;       // "Kolbe packet" (Kolbe)
extern const decode_table_t kolbe_control_type_table; // "Kolbe control type"
extern const decode_table_t kolbe_dlink_table;        // "dlink demultiplex"
extern const decode_table_t kolbe_event_root_table;   // "Event" (Kolbe_EVENT)
extern const decode_table_t kolbe_state_table;        // "State Change" (Kolbe_STATE)
extern const decode_table_t comment_table;            // "" (COMMENT)
extern const decode_table_t unknown_table;            // "unknown" (UNKNOWN)
DECODE_FORMATTER(fmt_kolbe_count);
DECODE_FORMATTER(fmt_kolbe_event);
DECODE_FORMATTER(fmt_kolbe_state_change);
