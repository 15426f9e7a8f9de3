// The IPX decoder (ipx.cpp): what other decoders enter (tables, selectors, formatters).
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstdint>

extern const decoder_catalogue_t ipx_catalogue;
extern const decode_table_t ipx_packet_types_table; // "IPX packet types" (IPX)
void set_ipx_protocols(decode_names_t* names, std::int32_t count, const value_entry_t* entries);
void set_ipx_ports(decode_names_t* names, std::int32_t count, const value_entry_t* entries);
std::uint32_t sel_ipx_socket(decode_ctx_t*, std::uint32_t);
DECODE_FORMATTER(fmt_ipx_packet_type);
DECODE_FORMATTER(fmt_ipx_rip_entries);
DECODE_FORMATTER(fmt_ipx_sap_entries);
