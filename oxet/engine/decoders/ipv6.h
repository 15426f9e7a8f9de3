// The IPv6 decoder (ipv6.cpp): what other decoders enter (tables, selectors, formatters).
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstdint>

extern const decoder_catalogue_t ipv6_catalogue;
extern const decode_table_t ipv6_table;          // "" (IPV6)
extern const decode_table_t ipv6_headers_table;  // "IPV6 Headers"
extern const decode_table_t icmpv6_table;        // "" (the ICMPv6 code and checksum)
extern const decode_table_t icmpv6_type_table;   // "ICMPV6 Type"
extern const decode_table_t ripng_command_table; // "RIP6 command"
std::uint32_t len_ipv6_headers(decode_ctx_t*, std::uint32_t);
std::uint32_t sel_ipv6_upper_layer(decode_ctx_t*, std::uint32_t);
DECODE_FORMATTER(fmt_ipv6_header);
DECODE_FORMATTER(fmt_ipv6);
DECODE_FORMATTER(fmt_nd_options);
DECODE_FORMATTER(fmt_ripng_entries);
