// XNS records (block 7, SR_XNS): XNS on or off, one XNS interface, a second
// switch, the routing table size, the router's host address and a network
// with a host address. The editors write none of them; they come from images
// read back.
#pragma once

#include "sram/recorddecl.h"

#define CXNENB_FIELDS(X) X(FIELD, onoff, unsb, 1, BYTE, UINT8, "Enabled or Disabled")
SRAM_RECORD(CXNENBRecord, "XNENB", SR_XNS, 7, SR_XNENB, 1, CXNENB_FIELDS);

// One XNS interface.
#define CXNINT_FIELDS(X)                                                                                     \
    X(FIELD, xi_net, unsl, 1, DWORD, UINT32, "XNS Network Number")                                           \
    X(FIELD, xi_enb, unsb, 1, BYTE, UINT8, "Interface Enabled or Disabled")
SRAM_RECORD(CXNINTRecord, "XNINT", SR_XNS, 7, SR_XNINT, 2, CXNINT_FIELDS);

// The same field as XNENB under its own key and name.
#define CXNXSM_FIELDS(X) X(FIELD, onoff, unsb, 1, BYTE, UINT8, "Enabled or Disabled")
SRAM_RECORD(CXNXSMRecord, "XNXSM", SR_XNS, 7, SR_XNXSM, 3, CXNXSM_FIELDS);

#define CXNTSZ_FIELDS(X) X(FIELD, tblsz, ints, 1, short, INT16, "Routing Table Size")
SRAM_RECORD(CXNTSZRecord, "XNTSZ", SR_XNS, 7, SR_XNTSZ, 4, CXNTSZ_FIELDS);

// The router's host address: six bytes, each through the unsb codec.
#define CXNHST_FIELDS(X) X(ARRAY, xnsaddr, unsb, 6, BYTE, UINT8, "XNS Protocol Address")
SRAM_RECORD(CXNHSTRecord, "XNHST", SR_XNS, 7, SR_XNHST, 5, CXNHST_FIELDS);

// A network number with a six-byte host address.
#define CXNSTIME_FIELDS(X)                                                                                   \
    X(FIELD, xt_net, unsl, 1, DWORD, UINT32, "XNS Network Number")                                           \
    X(ARRAY, xt_host, unsb, 6, BYTE, UINT8, "XNS Protocol Network Address")
SRAM_RECORD(CXNSTIMERecord, "XNSTIME", SR_XNS, 7, SR_XNSTIME, 6, CXNSTIME_FIELDS);
