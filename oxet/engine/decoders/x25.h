// The X.25, LAPB and LLC2 decoder (x25.cpp): what other decoders enter (tables, selectors,
// formatters).
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstdint>

extern const decoder_catalogue_t x25_catalogue;
std::uint32_t hdlc_control_type(decode_ctx_t*, std::uint32_t);
std::uint32_t x25_packet_type(decode_ctx_t*, std::uint32_t);
// "%d" of (byte >> param) & 7.
DECODE_FORMATTER(fmt_u8_bits3);
DECODE_FORMATTER(x25_lcn);
DECODE_FORMATTER(x25_clear_cause);
DECODE_FORMATTER(x25_reset_cause);
DECODE_FORMATTER(x25_restart_cause);
DECODE_FORMATTER(x25_diagnostic);
DECODE_FORMATTER(frmr_rejected_type);
DECODE_FORMATTER(lapb_i_seq);
DECODE_FORMATTER(lapbe_i_seq);
DECODE_FORMATTER(llc2_i_seq);
DECODE_FORMATTER(x25_data_seq);
DECODE_FORMATTER(x25e_data_seq);
// Addresses, facilities and user data (offset: the address length byte; arg: the user data's label).
DECODE_FORMATTER(x25_address_block);
// The facility list (offset: its length byte).
DECODE_FORMATTER(x25_facilities);

extern const decode_table_t x25_packet_table;      // "X25L3 packet" (X25L3)
extern const decode_table_t lapb_frame_table;      // "LAPB frame" (LAPB)
extern const decode_table_t lapbe_frame_table;     // "LAPBE frame" (LAPBE)
extern const decode_table_t llc2_frame_table;      // "LLC2 packet" (LLC2)
extern const decode_table_t lapb_rx_context_table; // "Context(rx)" (LAPB_RX)
extern const decode_table_t lapb_tx_context_table; // "Context(tx)" (LAPB_TX)
