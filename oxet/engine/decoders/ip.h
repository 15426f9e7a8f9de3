// The IP, ICMP and ARP decoder (ip.cpp): what other decoders enter (tables, selectors, formatters).
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstdint>

extern const decoder_catalogue_t ip_catalogue;
extern const decode_table_t ip_packet_table;          // "IP Packet" (IP)
extern const decode_table_t ipv4_table;               // "" (the IPv4 header)
extern const decode_table_t ip_protocol_table;        // "IP protocol"
extern const decode_table_t icmp_type_table;          // "ICMP type" (ICMP)
extern const decode_table_t arp_operation_table;      // "ARP operation" (ARP)
extern const decode_table_t ip_routing_context_table; // "routing context" (IP_ROUTING)
extern const decode_table_t ip_error_table;           // "IP error"
// Hardware types by the low byte plus one (ARP and BOOTP).
extern const name_list_t arp_hardware_types;
std::uint32_t sel_ip_fragment(decode_ctx_t*, std::uint32_t);
DECODE_FORMATTER(fmt_ip_version);
DECODE_FORMATTER(fmt_ip_checksum);
DECODE_FORMATTER(fmt_ip_protocol);
DECODE_FORMATTER(fmt_ip_options);
// TCP and UDP checksums over the IPv4 pseudo-header, base on the IP header.
DECODE_FORMATTER(fmt_transport_checksum);
DECODE_FORMATTER(fmt_arp_addresses);
// A frame-relay address of param bytes as its DLCI.
DECODE_FORMATTER(fmt_fr_dlci);
