// The PPP decoder (ppp.cpp): what other decoders enter (tables, selectors, formatters).
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstdint>

extern const decoder_catalogue_t ppp_catalogue;
extern const decode_table_t ppp_protocol_table; // "PPP protocol"
extern const decode_table_t lcp_table;          // "LCP packet"
extern const decode_table_t ipcp_table;         // "IP NCP packet"
extern const decode_table_t osinlcp_table;      // "OSI NCP packet"
extern const decode_table_t phase4cp_table;     // "PIV NCP packet"
extern const decode_table_t ipv6cp_table;       // "IPV6 NCP packet"
extern const decode_table_t atcp_table;         // "ATLK NCP packet"
extern const decode_table_t ipxcp_table;        // "IPXCP packet"
extern const decode_table_t bcp_table;          // "BRG NCP packet"
extern const decode_table_t ccp_table;          // "CCP packet"
DECODE_FORMATTER(fmt_lcp_options);
DECODE_FORMATTER(fmt_ipcp_options);
DECODE_FORMATTER(fmt_osinlcp_options);
DECODE_FORMATTER(fmt_ipv6cp_options);
DECODE_FORMATTER(fmt_atcp_options);
DECODE_FORMATTER(fmt_bcp_options);
DECODE_FORMATTER(fmt_ccp_options);
DECODE_FORMATTER(fmt_ipxcp_options);
DECODE_FORMATTER(fmt_ppp_state_change);
// A state change of a tracepoint record: "Old " and "New " lines with the
// states' names (index state + 1) when they differ, else the state alone.
void print_state_change(decode_ctx_t* context, const name_list_t* states, std::uint32_t old,
                        std::uint32_t now);

extern const decode_table_t ppp_packet_table;   // "PPP packet" (PPP)
extern const decode_table_t ppp_function_table; // "Function" (PPP_TP)
extern const decode_table_t ppp_event_table;    // "Event type" (PPP_EVENT)
extern const decode_table_t ppp_mac_type_table; // "MAC type" (bridged frames)
