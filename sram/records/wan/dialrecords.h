// Dial records of block 12: the V.25bis data link of a dial interface
// (SR_V25BIS) and one dial circuit (SR_VNET).
#pragma once

#include "sram/recorddecl.h"

// The V.25bis data link of one dial network interface.
#define CV25_DL_FIELDS(X)                                                                                    \
    X(FIELD, v25b_netn, unss, 1, WORD, UINT16, "Network interface")                                          \
    X(FIELD, v25b_stdtmr, unss, 1, WORD, UINT16, "Initial self test timer")                                  \
    X(FIELD, v25b_retries, unss, 1, WORD, UINT16, "Retries no answer timer")                                 \
    X(FIELD, v25b_timeout, unss, 1, WORD, UINT16, "Timeout no answer timer")                                 \
    X(PAD)                                                                                                   \
    X(FIELD, v25b_local, char, 24, CString, CString, "Local address name")                                   \
    X(FIELD, v25b_callsetup, unss, 1, WORD, UINT16, "Call setup timeout")                                    \
    X(FIELD, v25b_callclear, unss, 1, WORD, UINT16, "Call clear timeout")                                    \
    X(FIELD, v25b_rsv1, unss, 1, WORD, UINT16, "Reserved")                                                   \
    X(FIELD, v25b_rsv2, unss, 1, WORD, UINT16, "Reserved")
// v25b_netn names the dial network interface this record belongs to. Three 16-bit timer and retry
// values follow, then a pad, the 24-character local address name, two call timeouts and two
// reserved WORDs. It is record 95 of block 12, filed under SR_V25BIS.
SRAM_RECORD(CV25_DLRecord, "V25_DL", SR_V25BIS, 12, SR_V25_DL, 95, CV25_DL_FIELDS);

// One dial circuit: the virtual network interface it forms, the ISDN
// interface it uses, its destinations, attributes, idle period and multilink
// link number. Bits 11 to 15 of vr_attrb pass through unchanged.
#define CVRTBLK_FIELDS(X)                                                                                    \
    X(FIELD, vr_vnetn, unsb, 1, BYTE, UINT8, "Virtual network interface")                                    \
    X(FIELD, vr_inetn, unsb, 1, BYTE, UINT8, "ISDN network interface")                                       \
    X(FIELD, vr_stdtmr, unss, 1, WORD, UINT16, "Initial self test timer")                                    \
    X(PAD)                                                                                                   \
    X(FIELD, vr_dest, char, 24, CString, CString, "Destination address name")                                \
    X(FIELD, vr_attrb, unss, 1, WORD, UINT16, "Circuit attributes")                                          \
    X(FLAG, vr_attrb, vr_demand, 0, "Circuit is instantiated on demand")                                     \
    X(FLAG, vr_attrb, vr_fixed, 1, "Circuit is instantiated at initialization")                              \
    X(FLAG, vr_attrb, vr_restoral, 2, "Circuit is instantiated per WAN restoral")                            \
    X(FLAG, vr_attrb, vr_outbound, 3, "Circuit is allowed outbound calling")                                 \
    X(FLAG, vr_attrb, vr_inbound, 4, "Circuit is allowed inbound calling")                                   \
    X(FLAG, vr_attrb, vr_nobase, 5, "No corrent base net configured")                                        \
    X(FLAG, vr_attrb, vr_noaddr, 6, "No destination address configured")                                     \
    X(FLAG, vr_attrb, vr_nocnfg, 7, "No configuration configured")                                           \
    X(FLAG, vr_attrb, vr_bdbase, 8, "Base net rejected our registration request")                            \
    X(FLAG, vr_attrb, vr_dont_send_lid, 9, "Dont send lid over this circuit")                                \
    X(FLAG, vr_attrb, vr_dont_rcv_lid, 10, "Dont receive lid over this circuit")                             \
    X(FIELD, vr_idle, unss, 1, WORD, UINT16, "Idle period in seconds")                                       \
    X(PAD)                                                                                                   \
    X(FIELD, vr_dest_in, char, 24, CString, CString, "Destination address name")                             \
    X(FIELD, vr_flgs, unss, 1, WORD, UINT16, "Reserved and assigned 0")                                      \
    X(FIELD, vr_link, unsb, 1, BYTE, UINT8, "Multilink link number")                                         \
    X(FIELD, vr_rsv2, unsb, 1, BYTE, UINT8, "Reserved")
// Each flag is one bit of vr_attrb. For example, a stored 0x0019 sets vr_demand (bit 0),
// vr_outbound (bit 3) and vr_inbound (bit 4) and leaves bits 1, 2 and 5 to 10 clear. The two
// 24-character names vr_dest and vr_dest_in share one description, and each follows an X(PAD).
// vr_vnetn, vr_inetn and vr_link are single bytes, so each holds 0 to 255. vr_idle counts seconds
// up to 65535.
SRAM_RECORD(CVRTBLKRecord, "VRTBLK", SR_VNET, 12, SR_VRTBLK, 80, CVRTBLK_FIELDS);
