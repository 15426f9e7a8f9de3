// The OSPF decoder (ospf.cpp): what other decoders enter (tables, selectors, formatters).
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstdint>

extern const decoder_catalogue_t ospf_catalogue;
extern const decode_table_t ospf_type_table; // "OSPF type" (OSPF)
// The common header, shown by the IP protocol table's OSPF entry (offsets from the IP header).
constexpr int OSPF_HEADER_FIELD_COUNT = 7;
extern const decode_field_t ospf_header_fields[OSPF_HEADER_FIELD_COUNT];
void print_lsa_headers(decode_ctx_t* context, int count, int offset);
DECODE_FORMATTER(fmt_ospf_auth_type);
DECODE_FORMATTER(fmt_ospf_neighbors);
DECODE_FORMATTER(fmt_ospf_lsa_headers);
DECODE_FORMATTER(fmt_ospf_requests);
DECODE_FORMATTER(fmt_ospf_updates);
