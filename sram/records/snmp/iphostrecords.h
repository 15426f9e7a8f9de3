// The in-band management host records of block 14, listed under the block
// name SR_IPHOST: an IP host address of the router (the layout of IPADDR)
// and its default gateway.
#pragma once

#include "sram/recorddecl.h"

#define CIPHOST_FIELDS(X)                                                                                    \
    X(FIELD, iadd_ifc, unss, 1, WORD, UINT16, "Interface number")                                            \
    X(FIELD, iadd_addr, unsl, 1, CIPAddress, CIPAddress, "IP Address")                                       \
    X(FIELD, iadd_mask, unsl, 1, CIPAddress, CIPAddress, "IP mask")
SRAM_RECORD(CIPHOSTRecord, "IPHOST", SR_IPHOST, 14, SR_IPHADDR, 33, CIPHOST_FIELDS);

#define CIPHGWADDR_FIELDS(X)                                                                                 \
    X(FIELD, defgw_addr, unsl, 1, CIPAddress, CIPAddress, "IP address of default gateway")
SRAM_RECORD(CIPHGWADDRRecord, "IPHGWADDR", SR_IPHOST, 14, SR_IPHGWADDR, 34, CIPHGWADDR_FIELDS);
