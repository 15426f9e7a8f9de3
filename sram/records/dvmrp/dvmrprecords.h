// DVMRP records (block 11, SR_DVMRP): DVMRP on, and one record per DVMRP
// virtual interface (a physical interface or a tunnel between two addresses).
// The editors write none of them; they come from images read back.
#pragma once

#include "sram/recorddecl.h"

// DVMRP is on: a record without a body.
SRAM_EMPTY_RECORD(CDVONRecord, "DVON", SR_DVMRP, 11, SR_DVON, 3);

// One virtual interface.
#define CDVVIF_FIELDS(X)                                                                                     \
    X(FIELD, type, unsb, 1, BYTE, UINT8, "Types - Physical etc")                                             \
    X(FIELD, cost, unsb, 1, BYTE, UINT8, "Cost")                                                             \
    X(FIELD, thresh, unsb, 1, BYTE, UINT8, "Threshold")                                                      \
    X(FIELD, enabled, unsb, 1, BYTE, UINT8, "Enabled")                                                       \
    X(FIELD, src, unsl, 1, CIPAddress, CIPAddress, "Local Address")                                          \
    X(FIELD, dst, unsl, 1, CIPAddress, CIPAddress, "Destination Address")
SRAM_RECORD(CDVVIFRecord, "DVVIF", SR_DVMRP, 11, SR_DVVIF, 4, CDVVIF_FIELDS);
