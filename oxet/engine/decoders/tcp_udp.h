// The TCP, UDP and applications decoder (tcp_udp.cpp): what other decoders enter (tables,
// selectors, formatters).
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstdint>

extern const decoder_catalogue_t tcp_udp_catalogue;
extern const decode_table_t tcp_header_table;     // "TCP header" (TCP)
extern const decode_table_t tcp_port_table;       // "TCP port"
extern const decode_table_t tcp_data_table;       // "TCP data"
extern const decode_table_t pop_types_table;      // "POP types"
extern const decode_table_t udp_header_table;     // "UDP header" (UDP)
extern const decode_table_t udp_port_table;       // "UDP port"
extern const decode_table_t udp_data_table;       // "UDP data"
extern const decode_table_t rip_command_table;    // "RIP command" (RIP)
extern const decode_table_t bootp_magic_table;    // "Magic Identifier"
extern const decode_table_t tftp_operation_table; // "Operation" (TFTP)
std::uint32_t sel_tcp_port(decode_ctx_t*, std::uint32_t);
std::uint32_t sel_udp_port(decode_ctx_t*, std::uint32_t);
void print_tcp_port_name(decode_ctx_t* context, std::uint16_t port, const char* label);
void print_udp_port_name(decode_ctx_t* context, std::uint16_t port, const char* label);
DECODE_FORMATTER(fmt_hms16);
DECODE_FORMATTER(fmt_dhms32);
DECODE_FORMATTER(fmt_rip_entries);
DECODE_FORMATTER(fmt_vrc_addresses);
DECODE_FORMATTER(fmt_bootp_options);
