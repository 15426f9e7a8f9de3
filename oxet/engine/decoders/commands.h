// The line-card commands decoder (commands.cpp): what other decoders enter (tables, selectors,
// formatters).
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstdint>

extern const decoder_catalogue_t commands_catalogue;
extern const decode_table_t command_class_table; // "Command" (COMMANDS)
