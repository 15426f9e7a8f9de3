// AppleTalk records (block 6): phase 1 records under the block symbol SR_APL
// (records 1 to 5) and phase 2 records under SR_AP2 (records 7 to 19); both
// symbols stand for block 6, which has no record 6. The editors write none of
// them; they come from images read back.
#pragma once

#include "sram/recorddecl.h"

// ---- Phase 1 ----

#define CAPLENB_FIELDS(X) X(FIELD, onoff, unsb, 1, BYTE, UINT8, "AppleTalk Enabled or Disabled")
SRAM_RECORD(CAPLENBRecord, "APLENB", SR_APL, 6, SR_APLENB, 1, CAPLENB_FIELDS);

// One phase 1 interface: network and node numbers, state, DDP header format
// and zone.
#define CAPLINT_FIELDS(X)                                                                                    \
    X(FIELD, api_net, unsl, 1, DWORD, UINT32, "Network Number")                                              \
    X(FIELD, api_node, unss, 1, WORD, UINT16, "Node Number")                                                 \
    X(FIELD, api_enb, unsb, 1, BYTE, UINT8, "Interface Enabled or Disabled")                                 \
    X(FIELD, api_hdr, unsb, 1, BYTE, UINT8, "DDP Header Format")                                             \
    X(FIELD, pad1, unsb, 1, BYTE, UINT8, "Dummy Padding Field")                                              \
    X(FIELD, api_zone, char, 34, CString, CString, "Zone Name")                                              \
    X(FIELD, pad2, unsb, 1, BYTE, UINT8, "Dummy Padding Field")
SRAM_RECORD(CAPLINTRecord, "APLINT", SR_APL, 6, SR_APLINT, 2, CAPLINT_FIELDS);

#define CAPLXSM_FIELDS(X) X(FIELD, onoff, unsb, 1, BYTE, UINT8, "Checksum Enabled or Disabled")
SRAM_RECORD(CAPLXSMRecord, "APLXSM", SR_APL, 6, SR_APLXSM, 3, CAPLXSM_FIELDS);

#define CAPLTSZ_FIELDS(X) X(FIELD, tblsz, ints, 1, short, INT16, "Routing Table Size")
SRAM_RECORD(CAPLTSZRecord, "APLTSZ", SR_APL, 6, SR_APLTSZ, 4, CAPLTSZ_FIELDS);

#define CAPLTKD_FIELDS(X) X(FIELD, onoff, unsb, 1, BYTE, UINT8, "Takedown Enabled or Disabled")
SRAM_RECORD(CAPLTKDRecord, "APLTKD", SR_APL, 6, SR_APLTKD, 5, CAPLTKD_FIELDS);

// ---- Phase 2 ----

// The split-horizon setting of one interface.
#define CAP2SPLITHOR_FIELDS(X)                                                                               \
    X(FIELD, interfaceno, unss, 1, WORD, UINT16, "Interface Number")                                         \
    X(FIELD, use_split_horizon, unsb, 1, BYTE, UINT8, "True or False")                                       \
    X(FIELD, pad3, unsb, 1, BYTE, UINT8, "Dummy Padding Field")
SRAM_RECORD(CAP2SPLITHORRecord, "AP2SPLITHOR", SR_AP2, 6, SR_AP2SPLITHOR, 7, CAP2SPLITHOR_FIELDS);

#define CAP2CHSZ_FIELDS(X) X(FIELD, cache_size, unss, 1, WORD, UINT16, "Cache Size")
SRAM_RECORD(CAP2CHSZRecord, "AP2CHSZ", SR_AP2, 6, SR_AP2CHSZ, 8, CAP2CHSZ_FIELDS);

#define CAP2IPENB_FIELDS(X) X(FIELD, ap2ipenb, unsb, 1, BYTE, UINT8, "State - Enabled or Disabled")
SRAM_RECORD(CAP2IPENBRecord, "AP2IPENB", SR_AP2, 6, SR_AP2IPENB, 9, CAP2IPENB_FIELDS);

#define CAP2ENB_FIELDS(X) X(FIELD, onoff, unsb, 1, BYTE, UINT8, "Enabled or Disabled")
SRAM_RECORD(CAP2ENBRecord, "AP2ENB", SR_AP2, 6, SR_AP2ENB, 10, CAP2ENB_FIELDS);

// One phase 2 interface: configured network range and node number, state and
// DDP header format.
#define CAP2INT_FIELDS(X)                                                                                    \
    X(FIELD, NetRange_first, unss, 1, WORD, UINT16, "Configured Network Range - First Number")               \
    X(FIELD, NetRange_last, unss, 1, WORD, UINT16, "Configured Network Range - Last Number")                 \
    X(FIELD, Node, unsb, 1, BYTE, UINT8, "Configured Node Number")                                           \
    X(FIELD, enabled, unsb, 1, BYTE, UINT8, "Interface Enabled or Disabled")                                 \
    X(FIELD, laptyp, unsb, 1, BYTE, UINT8, "DDP Header Format")                                              \
    X(FIELD, iface, unsb, 1, BYTE, UINT8, "Interface Number")
SRAM_RECORD(CAP2INTRecord, "AP2INT", SR_AP2, 6, SR_AP2INT, 11, CAP2INT_FIELDS);

#define CAP2XSM_FIELDS(X) X(FIELD, onoff, unsb, 1, BYTE, UINT8, "Enabled or Disabled")
SRAM_RECORD(CAP2XSMRecord, "AP2XSM", SR_AP2, 6, SR_AP2XSM, 12, CAP2XSM_FIELDS);

#define CAP2TSZ_FIELDS(X) X(FIELD, tblsize, unss, 1, WORD, UINT16, "Size of the Routing Table")
SRAM_RECORD(CAP2TSZRecord, "AP2TSZ", SR_AP2, 6, SR_AP2TSZ, 13, CAP2TSZ_FIELDS);

// One zone name of one interface, with the flag that makes it the default.
#define CAP2ZNM_FIELDS(X)                                                                                    \
    X(FIELD, iface, unsb, 1, BYTE, UINT8, "Interface Number")                                                \
    X(FIELD, defaultzone, unsb, 1, BYTE, UINT8, "Default Zone")                                              \
    X(FIELD, ZoneName, char, 34, CString, CString, "Zone Name String")
SRAM_RECORD(CAP2ZNMRecord, "AP2ZNM", SR_AP2, 6, SR_AP2ZNM, 14, CAP2ZNM_FIELDS);

#define CAP2XLATE_FIELDS(X) X(FIELD, onoff, unsb, 1, BYTE, UINT8, "Enabled or Disabled")
SRAM_RECORD(CAP2XLATERecord, "AP2XLATE", SR_AP2, 6, SR_AP2XLATE, 15, CAP2XLATE_FIELDS);

// The filter settings of one interface and direction: by network or by zone,
// entries included or excluded.
#define CAP2FIE_FIELDS(X)                                                                                    \
    X(FIELD, interfaceno, byte, 1, BYTE, UINT8, "Interface Number")                                          \
    X(FIELD, direction, byte, 1, BYTE, UINT8, "1 = IN or 2 = OUT")                                           \
    X(FIELD, type, byte, 1, BYTE, UINT8, "Net or Zone")                                                      \
    X(FIELD, clusion, byte, 1, BYTE, UINT8, "Inclusive or Exclusive Type")
SRAM_RECORD(CAP2FIERecord, "AP2FIE", SR_AP2, 6, SR_AP2FIE, 16, CAP2FIE_FIELDS);

// One zone filter entry; its zone name field is 32 bytes, two fewer than
// the zone names of APLINT and AP2ZNM.
#define CAP2ZFILT_FIELDS(X)                                                                                  \
    X(FIELD, interfaceno, byte, 1, BYTE, UINT8, "Interface Number")                                          \
    X(FIELD, direction, byte, 1, BYTE, UINT8, "1 = IN or 2 = OUT")                                           \
    X(FIELD, zonename, char, 32, CString, CString, "Zone Name String")
SRAM_RECORD(CAP2ZFILTRecord, "AP2ZFILT", SR_AP2, 6, SR_AP2ZFILT, 17, CAP2ZFILT_FIELDS);

// One network range filter entry.
#define CAP2NFILT_FIELDS(X)                                                                                  \
    X(FIELD, interfaceno, byte, 1, BYTE, UINT8, "Interface Number")                                          \
    X(FIELD, direction, byte, 1, BYTE, UINT8, "1 = IN or 2 = OUT")                                           \
    X(FIELD, first, unss, 1, WORD, UINT16, "Net Range - First Number")                                       \
    X(FIELD, last, unss, 1, WORD, UINT16, "Net Range - Last Number")
SRAM_RECORD(CAP2NFILTRecord, "AP2NFILT", SR_AP2, 6, SR_AP2NFILT, 18, CAP2NFILT_FIELDS);

// AppleTalk over IP: an address and its encapsulation.
#define CAP2_IP_FIELDS(X)                                                                                    \
    X(FIELD, ipaddr, unsl, 1, CIPAddress, CIPAddress, "IP Address")                                          \
    X(FIELD, encap, byte, 1, BYTE, UINT8, "1 = QMK encap")                                                   \
    X(FIELD, dum1, byte, 1, BYTE, UINT8, "Dummy Field 1")                                                    \
    X(FIELD, dum2, unss, 1, WORD, UINT16, "Dummy Field 2")
SRAM_RECORD(CAP2_IPRecord, "AP2_IP", SR_AP2, 6, SR_AP2_IP, 19, CAP2_IP_FIELDS);
