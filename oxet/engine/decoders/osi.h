// The OSI network and transport decoder (osi.cpp): what other decoders enter (tables, selectors,
// formatters).
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstdint>

extern const decoder_catalogue_t osi_catalogue;
extern const decode_table_t osi_packet_type_table;      // "OSI packet type" (OSI)
extern const decode_table_t tpdu_code_table;            // "TPDU Code" (OSITP)
extern const decode_table_t osi_routing_context_table;  // "routing context" (ROUTING)
extern const decode_table_t osi_event_table;            // "Event" (LOCALEVENT)
extern const decode_table_t osi_static_table;           // "Static" (STATICEVENT)
extern const decode_table_t osi_sync_table;             // "Sync" (SYNCEVENT)
extern const decode_table_t osi_adjacency_format_table; // "Format" (ADJEVENTS)
std::uint32_t sel_nsap_selector(decode_ctx_t*, std::uint32_t);
std::uint32_t sel_bits3_6(decode_ctx_t*, std::uint32_t);
DECODE_FORMATTER(fmt_lsp_id);
DECODE_FORMATTER(fmt_neighbour_id);
DECODE_FORMATTER(fmt_nsap);
DECODE_FORMATTER(fmt_scaled_number);
DECODE_FORMATTER(fmt_disconnect_reason);
DECODE_FORMATTER(fmt_adjacency_state_change);
DECODE_FORMATTER(fmt_clnp_addresses);
DECODE_FORMATTER(fmt_es_addresses);
DECODE_FORMATTER(fmt_is_hello_address);
DECODE_FORMATTER(fmt_redirect_addresses);
DECODE_FORMATTER(fmt_osi_options);
DECODE_FORMATTER(fmt_qos_option);
DECODE_FORMATTER(fmt_tp_parameters);
