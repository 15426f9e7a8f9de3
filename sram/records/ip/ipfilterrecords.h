// IP routing filters and access control of block 5 (SR_IP): routing filters,
// access control on or off, the router-wide access-control list, packet
// filters and the access-control entries of a packet filter. A packet
// filter's PF record is written first, its PF_ACTL records (carrying the
// filter's id) after it.
#pragma once

#include "sram/recorddecl.h"

// One routing filter: routes to this destination and mask are filtered. The
// layout of NETRT; here the pad BYTE is named pad and the pad WORD pad1.
#define CFILTER_FIELDS(X)                                                                                    \
    X(FIELD, rte_dst, unsl, 1, CIPAddress, CIPAddress, "Destination Network")                                \
    X(FIELD, rte_mask, unsl, 1, CIPAddress, CIPAddress, "Route Mask")                                        \
    X(FIELD, rte_via, unsl, 1, CIPAddress, CIPAddress, "Next Hop Gateway")                                   \
    X(FIELD, rte_hop, unsb, 1, BYTE, UINT8, "Hop Count")                                                     \
    X(FIELD, pad, unsb, 1, BYTE, UINT8, "Pad 1")                                                             \
    X(FIELD, pad1, unss, 1, WORD, UINT16, "Pad 2")
SRAM_RECORD(CFILTERRecord, "FILTER", SR_IP, 5, SR_FILTER, 46, CFILTER_FIELDS);

// IP access control off (0) or on (1).
#define CIPATYP_FIELDS(X) X(FIELD, ac_type, unsb, 1, BYTE, UINT8, "Off(0), On(1)")
SRAM_RECORD(CIPATYPRecord, "IPATYP", SR_IP, 5, SR_IPATYP, 53, CIPATYP_FIELDS);

// One access-control entry: packets from the source under its mask to the
// destination under its mask, within a port range and a protocol range, are
// included (1) or excluded (0).
#define IP_ACCESS_ENTRY_FIELDS(X)                                                                            \
    X(FIELD, ac_src, unsl, 1, CIPAddress, CIPAddress, "IP Source")                                           \
    X(FIELD, ac_smsk, unsl, 1, CIPAddress, CIPAddress, "Source Mask")                                        \
    X(FIELD, ac_dest, unsl, 1, CIPAddress, CIPAddress, "IP Destination")                                     \
    X(FIELD, ac_dmsk, unsl, 1, CIPAddress, CIPAddress, "Destination Mask")                                   \
    X(FIELD, ac_type, unss, 1, WORD, UINT16, "Include (1) or Exclude (0)")                                   \
    X(FIELD, ac_lprt, unss, 1, WORD, UINT16, "Starting Port Number")                                         \
    X(FIELD, ac_hprt, unss, 1, WORD, UINT16, "Ending Port Number")                                           \
    X(FIELD, ac_lprot, unsb, 1, BYTE, UINT8, "Starting Protocol Number")                                     \
    X(FIELD, ac_hprot, unsb, 1, BYTE, UINT8, "Ending Protocol Number")

// An entry of the router-wide access-control list.
SRAM_RECORD(CIPACCRRecord, "IPACCR", SR_IP, 5, SR_IPACCR, 52, IP_ACCESS_ENTRY_FIELDS);

// One packet filter on one interface and direction; name is the filter's name
// as the user typed it, in 17 bytes.
#define CPF_FIELDS(X)                                                                                        \
    X(FIELD, id, unss, 1, WORD, UINT16, "Packet-Filter ID")                                                  \
    X(FIELD, ifc, unsb, 1, BYTE, UINT8, "Interface Number")                                                  \
    X(FIELD, io_dir, unsb, 1, BYTE, UINT8, "Direction IN/OUT")                                               \
    X(FIELD, name, char, 17, CString, CString, "User Specified Name")                                        \
    X(FIELD, enabled, unsb, 1, BYTE, UINT8, "Enable or disable")
SRAM_RECORD(CPFRecord, "PF", SR_IP, 5, SR_PF, 69, CPF_FIELDS);

// An access-control entry of the packet filter whose PF record has the same
// id; the entry starts at the model's structure alignment.
#define CPF_ACTL_FIELDS(X)                                                                                   \
    X(FIELD, id, unss, 1, WORD, UINT16, "Packet-Filter ID")                                                  \
    X(PAD)                                                                                                   \
    IP_ACCESS_ENTRY_FIELDS(X)
SRAM_RECORD(CPF_ACTLRecord, "PF_ACTL", SR_IP, 5, SR_PF_ACTL, 70, CPF_ACTL_FIELDS);
