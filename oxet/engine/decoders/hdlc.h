// The HDLC, data-link demultiplexing and XID decoder (hdlc.cpp): what other decoders enter (tables,
// selectors, formatters).
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstdint>

extern const decoder_catalogue_t hdlc_catalogue;
extern const decode_table_t dlink_ui_table;    // "dlink UI demultiplex"
extern const decode_table_t xid_section_table; // "XID section"
std::uint32_t sel_hdlc_control(decode_ctx_t*, std::uint32_t);
DECODE_FORMATTER(fmt_xid_address_group);
DECODE_FORMATTER(fmt_xid_parameter_group);
DECODE_FORMATTER(fmt_xid_user_data_group);
DECODE_FORMATTER(fmt_hdlc_event);

extern const decode_table_t hdlc_frame_table;               // "HDLC packet" (HDLC)
extern const decode_table_t dlink_table;                    // "dlink demultiplex" (DLINK)
extern const decode_table_t hdlc_function_table;            // "Function" (HDLC_TP)
extern const decode_table_t hdlc_protocol_event_table;      // "HDLC event" (HDLC_EEVENT)
extern const decode_table_t hdlc_state_event_table;         // "HDLC event" (HDLC_CEVENT)
extern const decode_table_t hdlc_internal_event_table;      // "HDLC internal event" (HDLC_MEVENT)
extern const decode_table_t hdlc_negotiation_failure_table; // "HDLC negotiation failure" (HDLC_NEGFAIL)
