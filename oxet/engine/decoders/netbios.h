// The NetBIOS and SMB decoder (netbios.cpp): what other decoders enter (tables, selectors,
// formatters).
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstdint>

extern const decoder_catalogue_t netbios_catalogue;
extern const decode_table_t netbios_name_service_table; // "NetBIOS decode" (NETBIOS-NS)
extern const decode_table_t netbios_datagram_table;     // "NetBIOS decode" (NETBIOS-DGM)
extern const decode_table_t smb_command_table;          // "SMB command" (SMB)
std::uint32_t smb_mailslot_target(decode_ctx_t*, std::uint32_t);
std::uint32_t smb_name_offset(decode_ctx_t*, std::uint32_t);
DECODE_FORMATTER(nbns_message);
DECODE_FORMATTER(nbns_encoded_name);
DECODE_FORMATTER(nbdgm_header);
DECODE_FORMATTER(smb_target_name);
