// General IP records of block 5 (SR_IP): the addresses of the interfaces with
// their broadcast form, static routes (also those of host-only mode), the
// router identifier and internal address, BOOTP relay, the group-membership
// list, three table sizes and the switches whose presence is their content.
//
// Records of one kind keep the order in which they were added; the n-th
// IPBCST goes with the n-th IPADDR (the interface writer adds them together).
#pragma once

#include "sram/recorddecl.h"

// ---- Switches: the record's presence turns the feature on ----

SRAM_EMPTY_RECORD(CIPARPRecord, "IPARP", SR_IP, 5, SR_IPARP, 1);        // ARP subnet routing
SRAM_EMPTY_RECORD(CDBRDRecord, "DBRD", SR_IP, 5, SR_DBRD, 55);          // directed broadcasts
SRAM_EMPTY_RECORD(CRFC925Record, "RFC925", SR_IP, 5, SR_RFC925, 58);    // multi-LAN address resolution
SRAM_EMPTY_RECORD(CPPMPATHRecord, "PPMPATH", SR_IP, 5, SR_PPMPATH, 65); // per-packet multipath

// ---- Table sizes ----

#define CRTBLSIZ_FIELDS(X) X(FIELD, rou_table_size, unss, 1, WORD, UINT16, "Routing Table Size")
SRAM_RECORD(CRTBLSIZRecord, "RTBLSIZ", SR_IP, 5, SR_RTBLSIZ, 40, CRTBLSIZ_FIELDS);

#define CRESIZ_FIELDS(X) X(FIELD, reassembly_buf_size, unss, 1, WORD, UINT16, "Size of Reassembly Buffer")
SRAM_RECORD(CRESIZRecord, "RESIZ", SR_IP, 5, SR_RESIZ, 63, CRESIZ_FIELDS);

#define CCHNUM_FIELDS(X) X(FIELD, routing_cache_size, unss, 1, WORD, UINT16, "Routing Cache Size")
SRAM_RECORD(CCHNUMRecord, "CHNUM", SR_IP, 5, SR_CHNUM, 64, CCHNUM_FIELDS);

// ---- Single addresses ----

// One address of the BOOTP relay list, added after the BOOTP record.
#define CBTPADD_FIELDS(X) X(FIELD, cfg_ipad, unsl, 1, CIPAddress, CIPAddress, "Address of neighbor")
SRAM_RECORD(CBTPADDRecord, "BTPADD", SR_IP, 5, SR_BTPADD, 57, CBTPADD_FIELDS);

// One member address of the router's group-membership list.
#define CMEMBER_FIELDS(X) X(FIELD, cfg_ipad, unsl, 1, CIPAddress, CIPAddress, "Address of Neighbor")
SRAM_RECORD(CMEMBERRecord, "MEMBER", SR_IP, 5, SR_MEMBER, 60, CMEMBER_FIELDS);

#define CRTID_FIELDS(X) X(FIELD, cfg_ipad, unsl, 1, CIPAddress, CIPAddress, "Router IP address")
SRAM_RECORD(CRTIDRecord, "RTID", SR_IP, 5, SR_RTID, 61, CRTID_FIELDS);

#define CLIPADD_FIELDS(X) X(FIELD, cfg_ipad, unsl, 1, CIPAddress, CIPAddress, "Internal IP Address")
SRAM_RECORD(CLIPADDRecord, "LIPADD", SR_IP, 5, SR_LIPADD, 62, CLIPADD_FIELDS);

// ---- BOOTP relay and broadcast form ----

#define CBOOTP_FIELDS(X)                                                                                     \
    X(FIELD, btpc_hops, unss, 1, WORD, UINT16, "Maximum hops")                                               \
    X(FIELD, btpc_secs, unss, 1, WORD, UINT16, "Maximum retrys")
SRAM_RECORD(CBOOTPRecord, "BOOTP", SR_IP, 5, SR_BOOTP, 56, CBOOTP_FIELDS);

// The broadcast form of one interface address: net (0) or local-wire (1)
// style, fill pattern 0 or 16.
#define CIPBCST_FIELDS(X)                                                                                    \
    X(FIELD, brd_style, unss, 1, WORD, UINT16, "net or local wire style")                                    \
    X(FIELD, brd_fill, unss, 1, WORD, UINT16, "fill pattern")
SRAM_RECORD(CIPBCSTRecord, "IPBCST", SR_IP, 5, SR_IPBCST, 21, CIPBCST_FIELDS);

// ---- Interface addresses ----

// One IP address of one interface. The in-band management host address of
// block 14 (CIPHOSTRecord) has the same layout.
#define CIPADDR_FIELDS(X)                                                                                    \
    X(FIELD, iadd_ifc, unss, 1, WORD, UINT16, "Interface number")                                            \
    X(FIELD, iadd_addr, unsl, 1, CIPAddress, CIPAddress, "IP Address")                                       \
    X(FIELD, iadd_mask, unsl, 1, CIPAddress, CIPAddress, "IP Address Mask")
SRAM_RECORD(CIPADDRRecord, "IPADDR", SR_IP, 5, SR_IPADDR, 44, CIPADDR_FIELDS);

// ---- Static routes ----

// One static network or subnet route. pad1 and pad2 are fields of the
// router's record like the others (written as 0 by the editors).
#define CNETRT_FIELDS(X)                                                                                     \
    X(FIELD, rte_dst, unsl, 1, CIPAddress, CIPAddress, "Destination net")                                    \
    X(FIELD, rte_mask, unsl, 1, CIPAddress, CIPAddress, "Route mask")                                        \
    X(FIELD, rte_via, unsl, 1, CIPAddress, CIPAddress, "Next hop gateway")                                   \
    X(FIELD, rte_hop, unsb, 1, BYTE, UINT8, "Hop count")                                                     \
    X(FIELD, pad1, unsb, 1, BYTE, UINT8, "Reserved")                                                         \
    X(FIELD, pad2, unss, 1, WORD, UINT16, "Reserved")
SRAM_RECORD(CNETRTRecord, "NETRT", SR_IP, 5, SR_NETRT, 45, CNETRT_FIELDS);

// One static route of IP host-only mode: the layout of NETRT.
#define CIPHOM_RT_FIELDS(X)                                                                                  \
    X(FIELD, rte_dst, unsl, 1, CIPAddress, CIPAddress, "Destination Network")                                \
    X(FIELD, rte_mask, unsl, 1, CIPAddress, CIPAddress, "Route Mask")                                        \
    X(FIELD, rte_via, unsl, 1, CIPAddress, CIPAddress, "Next Hop Gateway")                                   \
    X(FIELD, rte_hop, unsb, 1, BYTE, UINT8, "Hop Count")                                                     \
    X(FIELD, pad1, unsb, 1, BYTE, UINT8, "Dummy Padding Field")                                              \
    X(FIELD, pad2, unss, 1, WORD, UINT16, "Dummy Padding Field")
SRAM_RECORD(CIPHOM_RTRecord, "IPHOM_RT", SR_IP, 5, SR_IPHOM_RT, 68, CIPHOM_RT_FIELDS);
