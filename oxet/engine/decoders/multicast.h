// The IGMP, DVMRP, PIM and multicast traceroute decoder (multicast.cpp): what other decoders enter
// (tables, selectors, formatters).
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstdint>

extern const decoder_catalogue_t multicast_catalogue;
extern const decode_table_t igmp_table;         // "IGMP"
extern const decode_table_t dvmrp_table;        // "DVMRP"
extern const decode_table_t pim_table;          // "PIM"
extern const decode_table_t mtrace_block_table; // "Mtrace"
std::uint32_t igmp_type(decode_ctx_t*, std::uint32_t);
std::uint32_t pim_code(decode_ctx_t*, std::uint32_t);
std::uint32_t pim_register_length(decode_ctx_t*, std::uint32_t);
DECODE_FORMATTER(fmt_high4);
DECODE_FORMATTER(fmt_low4);
DECODE_FORMATTER(fmt_u32be_masked);
DECODE_FORMATTER(pim_poll_flag);
DECODE_FORMATTER(igmp_checksum);
DECODE_FORMATTER(dvmrp_report_routes);
// param 0: the address's flags follow in parentheses; else a new line.
DECODE_FORMATTER(pim_encoded_address);
DECODE_FORMATTER(pimv1_join_prune_groups);
DECODE_FORMATTER(pimv2_join_prune_groups);
DECODE_FORMATTER(pim_rp_list);
DECODE_FORMATTER(mtrace_forwarding_error);
