// The LAN framing and LLC decoder (lan.cpp): what other decoders enter (tables, selectors,
// formatters).
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstdint>

extern const decoder_catalogue_t lan_catalogue;
extern const decode_table_t csma_cd_table;           // "NI length" (CSMA-CD)
extern const decode_table_t csma_crc_table;          // "NI length" (CSMA-crc)
extern const decode_table_t fddi_table;              // "FDDI packet" (FDDI)
extern const decode_table_t fddi_canonical_table;    // "FDDI packet" (FDDIcanonical)
extern const decode_table_t token_ring_table;        // "Token-Ring" (TOKEN-RING)
extern const decode_table_t bridge_type_table;       // "Bridge Type" (BRIDGE)
extern const decode_table_t bpdu_type_table;         // "802.1d types"
extern const decode_table_t llc_sap_table;           // "IEEE802.2 SAP"
extern const decode_table_t snap_table;              // "IEEE802.2E SNAP SAP"
extern const decode_table_t ethernet_protocol_table; // "Enet protocol"
extern const decode_table_t apple_protocol_table;    // "Apple protocol"
extern const decode_table_t vesk_protocol_table;     // "Vesk protocol"
extern const decode_table_t ctp_function_table;      // "CTP function"
void set_ethernet_protocols(decode_names_t* names, std::int32_t count, const value_entry_t* entries);
std::uint32_t sel_ethernet_kind(decode_ctx_t*, std::uint32_t);
std::uint32_t sel_frame_type(decode_ctx_t*, std::uint32_t);
std::uint32_t len_token_ring_header(decode_ctx_t*, std::uint32_t);
DECODE_FORMATTER(fmt_ethernet_type);
DECODE_FORMATTER(fmt_frame_crc);
DECODE_FORMATTER(fmt_bridge_time);
