// The Trask, session control and secure connections decoder (trask.cpp): what other decoders enter
// (tables, selectors, formatters).
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstdint>

extern const decoder_catalogue_t trask_catalogue;
extern const decode_table_t trask_type_table;    // "Trask type" (Trask)
extern const decode_table_t trask_session_table; // "Session control" (after a connect request)
extern const decode_table_t secure_db_table;     // "Secure Connection" (SC_DB)
extern const decode_table_t secure_ip_table;     // "Secure Connection" (SC_IP)
extern const decode_table_t secure_osi_table;    // "Secure Connection" (SC_OSI)
extern const decode_table_t secure_phase4_table; // "Secure Connection" (SC_PIV)
std::uint32_t trask_header_length(decode_ctx_t*, std::uint32_t);
void set_trask_task_numbers(decode_names_t* names, std::int32_t count, const value_entry_t* entries);
void print_task_name(decode_ctx_t* context, std::uint32_t number, const char* label);
DECODE_FORMATTER(trask_data_acks);
DECODE_FORMATTER(trask_other_acks);
DECODE_FORMATTER(trask_connect_data);
// arg: the label; gives the bytes the end-user name occupies.
DECODE_FORMATTER(trask_end_user);
// arg: the reason value table.
DECODE_FORMATTER(trask_disconnect_reason);
// The two circuit names of a secure-connection record, each on its own line:
// gives their length, or -1 (after the incomplete-record report) when the record ends inside them.
int secure_circuits(decode_ctx_t* context, int offset);
// Source and destination IPv4 address, stored least significant byte first: 0, or -1 as above.
int secure_ip_addresses(decode_ctx_t* context, int offset);
DECODE_FORMATTER(secure_tcp_record);
DECODE_FORMATTER(secure_udp_record);
DECODE_FORMATTER(secure_icmp_record);
DECODE_FORMATTER(secure_osi_record);
DECODE_FORMATTER(secure_phase4_record);
