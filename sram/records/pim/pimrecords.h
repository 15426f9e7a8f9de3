// PIM records (block 46, SR_PIM): PIM on with its table limits, the PIM and
// IGMP timers of one interface, the router-wide timers and thresholds, and one
// multicast group with its rendezvous points. Each ends in a byte array b
// whose content the router defines; it is carried and listed like any field.
// The editors write none of them; they come from images read back.
#pragma once

#include "sram/recorddecl.h"

// PIM is on. b holds 26 bytes, whatever its label says.
#define CPIM_ENBL_FIELDS(X)                                                                                  \
    X(FIELD, pim_maxgroups, unss, 1, WORD, UINT16, "Maximum Groups")                                         \
    X(FIELD, pim_maxspt, unss, 1, WORD, UINT16, "Maximum SPTs")                                              \
    X(FIELD, pim_avgoifs, unss, 1, WORD, UINT16, "Average OIFs per SG")                                      \
    X(ARRAY, b, byte, 26, BYTE, UINT8, "32 Bytes of Data Spreaded all over it")
SRAM_RECORD(CPIM_ENBLRecord, "PIM_ENBL", SR_PIM, 46, SR_PIM_ENBL, 1, CPIM_ENBL_FIELDS);

// The PIM and IGMP settings of one interface, named by its address.
#define CPIM_IFC_FIELDS(X)                                                                                   \
    X(FIELD, pim_ipaddr, unsl, 1, CIPAddress, CIPAddress, "IP Address of Interface")                         \
    X(FIELD, pim_igmp_poll, unss, 1, WORD, UINT16, "IGMP Poll Interval")                                     \
    X(FIELD, pim_igmp_tmo, unss, 1, WORD, UINT16, "IGMP Timeout")                                            \
    X(FIELD, pim_qint, unss, 1, WORD, UINT16, "PIM Query Interval")                                          \
    X(FIELD, pim_qtmo, unss, 1, WORD, UINT16, "PIM Query Timeout")                                           \
    X(FIELD, pim_pjint, unss, 1, WORD, UINT16, "PIM Prune-Join Interval")                                    \
    X(FIELD, pim_pjtmo, unss, 1, WORD, UINT16, "PIM Prune-Join Timeout")                                     \
    X(ARRAY, b, byte, 16, BYTE, UINT8, "Padded Information")
SRAM_RECORD(CPIM_IFCRecord, "PIM_IFC", SR_PIM, 46, SR_PIM_IFC, 2, CPIM_IFC_FIELDS);

// The router-wide timers and the two (signed) switchover thresholds.
#define CPIM_VARS_FIELDS(X)                                                                                  \
    X(FIELD, pim_spt_thold, ints, 1, short, INT16, "SPT Switchover Threshold")                               \
    X(FIELD, pim_encap_thold, ints, 1, short, INT16, "Encap Switchover Threshold")                           \
    X(FIELD, pim_rpint, unss, 1, WORD, UINT16, "RP-Reachability Interval")                                   \
    X(FIELD, pim_rptmo, unss, 1, WORD, UINT16, "RP-Reachability Timeout")                                    \
    X(FIELD, pim_rpwtmo, unss, 1, WORD, UINT16, "RP Wait Timeout")                                           \
    X(FIELD, pim_sgtmo, unss, 1, WORD, UINT16, "SG Timeout")                                                 \
    X(FIELD, pim_pollint, unss, 1, WORD, UINT16, "RP-Poll Interval")                                         \
    X(ARRAY, b, byte, 18, BYTE, UINT8, "")
SRAM_RECORD(CPIM_VARSRecord, "PIM_VARS", SR_PIM, 46, SR_PIM_VARS, 3, CPIM_VARS_FIELDS);

// One multicast group: its address, up to four rendezvous points and the
// length of the group prefix.
#define CPIM_GRP_FIELDS(X)                                                                                   \
    X(FIELD, pim_group, unsl, 1, CIPAddress, CIPAddress, "IP Address of Group")                              \
    X(ARRAY, pim_rp, unsl, 4, CIPAddress, CIPAddress, "RP List")                                             \
    X(FIELD, pim_masklen, byte, 1, BYTE, UINT8, "IP Address Prefix Length")                                  \
    X(ARRAY, b, byte, 7, BYTE, UINT8, "")
SRAM_RECORD(CPIM_GRPRecord, "PIM_GRP", SR_PIM, 46, SR_PIM_GRP, 4, CPIM_GRP_FIELDS);
