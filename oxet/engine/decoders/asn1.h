// The ASN.1, SNMP and CMIP decoder (asn1.cpp): what other decoders enter (tables, selectors,
// formatters).
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstdint>

extern const decoder_catalogue_t asn1_catalogue;
extern const decode_table_t asn1_table; // "ASN.1 encoding" (ASN1)
extern const decode_table_t snmp_table; // "SNMP - ASN.1 encoding" (SNMP)
extern const decode_table_t cmip_table; // "CMIP - ASN.1 encoding" (CMIP)
