// The ATM decoder (atm.cpp): what other decoders enter (tables, selectors, formatters).
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstdint>

extern const decoder_catalogue_t atm_catalogue;
extern const decode_table_t atm_rx_function_table; // "Function" (ATM_RX)
extern const decode_table_t atm_tx_function_table; // "Function" (ATM_TX)
