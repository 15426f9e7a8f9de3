// The AppleTalk decoder (appletalk.cpp): what other decoders enter (tables, selectors, formatters).
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstdint>

extern const decoder_catalogue_t appletalk_catalogue;
extern const decode_table_t appletalk_table; // "Appletalk" (APPLETALK)
extern const decode_table_t aarp_table;      // "Appletalk ARP type" (AARP)
