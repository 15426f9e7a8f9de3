// ARP records of block 13, listed under the block name SR_ARP: refreshing of
// the ARP cache, permanent ARP entries, and the multicast tunnel groups with
// their base address. Only found in images read back.
#pragma once

#include "sram/recorddecl.h"

// The ARP refresh timeout.
#define CRFTIM_FIELDS(X) X(FIELD, timeval, unss, 1, WORD, UINT16, "Time Value")
SRAM_RECORD(CRFTIMRecord, "RFTIM", SR_ARP, 13, SR_RFTIM, 1, CRFTIM_FIELDS);

// Automatic ARP refresh on or off.
#define CAUTOR_FIELDS(X) X(FIELD, enabled, unss, 1, WORD, UINT16, "Enabled or Disabled")
SRAM_RECORD(CAUTORRecord, "AUTOR", SR_ARP, 13, SR_AUTOR, 3, CAUTOR_FIELDS);

// One permanent entry: on an interface, for a protocol, a protocol address
// and the hardware address it translates to, each in 16 bytes.
#define CARP_R1_FIELDS(X)                                                                                    \
    X(FIELD, ar_iface, unsb, 1, BYTE, UINT8, "Interface")                                                    \
    X(FIELD, ar_proto, byte, 1, BYTE, UINT8, "Protocol Number")                                              \
    X(ARRAY, ar_paddr, byte, 16, BYTE, UINT8, "Protocol Address")                                            \
    X(ARRAY, ar_xaddr, byte, 16, BYTE, UINT8, "MAC Address")
SRAM_RECORD(CARP_R1Record, "ARP_R1", SR_ARP, 13, SR_ARP_R1, 10, CARP_R1_FIELDS);

// The base address of the multicast tunnels.
#define CMBASE_FIELDS(X) X(FIELD, i_lwrd, unsl, 1, CIPAddress, CIPAddress, "Multicast Tunnel Base Address")
SRAM_RECORD(CMBASERecord, "MBASE", SR_ARP, 13, SR_MBASE, 11, CMBASE_FIELDS);

// One multicast tunnel group.
#define CTNLGRP_FIELDS(X)                                                                                    \
    X(FIELD, groupno, byte, 1, BYTE, UINT8, "Group Number or Tag")                                           \
    X(FIELD, type, byte, 1, BYTE, UINT8, "Group Type")
SRAM_RECORD(CTNLGRPRecord, "TNLGRP", SR_ARP, 13, SR_TNLGRP, 12, CTNLGRP_FIELDS);
