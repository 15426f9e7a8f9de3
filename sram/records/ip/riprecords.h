// RIP, triggered RIP and EGP records of block 5 (SR_IP).
//
// RIPFLG and IFCTAG pair with the interface addresses by order: the n-th of
// each goes with the n-th IPADDR. RIPACC, EGPNBR, E_INT, OUTICG and INPICG
// are lists of one record per entry; the others are router-wide.
#pragma once

#include "sram/recorddecl.h"

// ---- RIP ----

// RIP is on; the editor writes 255.
#define CRIP_FIELDS(X) X(FIELD, rip_brd, byte, 1, BYTE, UINT8, "Wildcard byte 0 or 255")
SRAM_RECORD(CRIPRecord, "RIP", SR_IP, 5, SR_RIP, 2, CRIP_FIELDS);

// The RIP flags of one interface address: ten bits of one 32-bit word, each
// listed on its own line after the word. The other bits are kept unlisted.
#define CRIPFLG_FIELDS(X)                                                                                    \
    X(FIELD, rf_flags, unsl, 1, DWORD, UINT32, "RIP Flags")                                                  \
    X(FLAG, rf_flags, rs_net, 0, "Send net routes")                                                          \
    X(FLAG, rf_flags, rs_sub, 1, "Send subnet routes")                                                       \
    X(FLAG, rf_flags, rs_def, 2, "Propogate default GW")                                                     \
    X(FLAG, rf_flags, rs_sta, 3, "Send static (and direct) routes")                                          \
    X(FLAG, rf_flags, rs_odf, 4, "Override default GW")                                                      \
    X(FLAG, rf_flags, rs_osr, 5, "Override static routes")                                                   \
    X(FLAG, rf_flags, rs_ioff, 6, "Disable RIP input processing")                                            \
    X(FLAG, rf_flags, rs_dnoff, 7, "Disable dynamic net input")                                              \
    X(FLAG, rf_flags, rs_dsoff, 8, "Disable dynamic subnet input")                                           \
    X(FLAG, rf_flags, rs_nopoison, 9, "Disable poison reverse")
SRAM_RECORD(CRIPFLGRecord, "RIPFLG", SR_IP, 5, SR_RIPFLG, 26, CRIPFLG_FIELDS);

// An autonomous system number: the RIP tag of one interface address (IFCTAG)
// and the router's own number when EGP is on (EGPSN).
#define CSYSTEMNUMBER_FIELDS(X) X(FIELD, egp_num, unss, 1, WORD, UINT16, "System Number")
SRAM_RECORD(CIFCTAGRecord, "IFCTAG", SR_IP, 5, SR_IFCTAG, 51, CSYSTEMNUMBER_FIELDS);

// One address from which RIP updates are always accepted.
#define CRIPACC_FIELDS(X) X(FIELD, cfg_ipad, unsl, 1, CIPAddress, CIPAddress, "Address of Neighbor")
SRAM_RECORD(CRIPACCRecord, "RIPACC", SR_IP, 5, SR_RIPACC, 31, CRIPACC_FIELDS);

// Origination of a default route: always, with EGP/BGP routes, with OSPF
// routes; the cost, AS number and network announced. RIPNOD holds the three
// conditions as numbers, RIPOD (same bytes) as switches.
#define CRIPNOD_FIELDS(X)                                                                                    \
    X(FIELD, rod_alw, unsb, 1, BYTE, UINT8, "Originate Default Always ?")                                    \
    X(FIELD, rod_egp, unsb, 1, BYTE, UINT8, "Originate Default when EGP/BGP ?")                              \
    X(FIELD, rod_ospf, unsb, 1, BYTE, UINT8, "Originate Default when OSPF ?")                                \
    X(FIELD, rod_dc, unsb, 1, BYTE, UINT8, "Default Cost")                                                   \
    X(FIELD, rod_as, unss, 1, WORD, UINT16, "AS Number for Default")                                         \
    X(FIELD, rod_net, unsl, 1, CIPAddress, CIPAddress, "Net Number for Default")
SRAM_RECORD(CRIPNODRecord, "RIPNOD", SR_IP, 5, SR_RIPNOD, 67, CRIPNOD_FIELDS);

#define CRIPOD_FIELDS(X)                                                                                     \
    X(FIELD, rod_alw, unsb, 1, int, BOOL, "Originate Default Always ?")                                      \
    X(FIELD, rod_egp, unsb, 1, int, BOOL, "Originate Default when EGP/BGP ?")                                \
    X(FIELD, rod_ospf, unsb, 1, int, BOOL, "Originate Default when OSPF ?")                                  \
    X(FIELD, rod_dc, unsb, 1, BYTE, UINT8, "Default Cost")                                                   \
    X(FIELD, rod_as, unss, 1, WORD, UINT16, "AS Number for Default")                                         \
    X(FIELD, rod_net, unsl, 1, CIPAddress, CIPAddress, "Net Number for Default")
SRAM_RECORD(CRIPODRecord, "RIPOD", SR_IP, 5, SR_RIPOD, 13, CRIPOD_FIELDS);

// Triggered RIP on the interface ifc.
#define CTRIG_RIP_FIELDS(X)                                                                                  \
    X(FIELD, ifc, unss, 1, WORD, UINT16, "Index of Network Interface Block")                                 \
    X(FIELD, config_flags, unss, 1, WORD, UINT16, "Controls")                                                \
    X(FIELD, retrans_timer, unss, 1, WORD, UINT16, "Timer for Response Retransmission")                      \
    X(FIELD, max_resp_retrans, unss, 1, WORD, UINT16, "Maximum Number of Restransmissions")                  \
    X(FIELD, init_poll_timer, unss, 1, WORD, UINT16, "Timer for Polling-State Polls")                        \
    X(FIELD, max_initial_polls, unss, 1, WORD, UINT16, "Maximum Initial Polls Before Failing")               \
    X(FIELD, failed_poll_timer, unss, 1, WORD, UINT16, "Timer for Failed-State Polls")                       \
    X(FIELD, max_failed_polls, unss, 1, WORD, UINT16, "Maxiumum Failed-State Polls")                         \
    X(FIELD, btpc_hops, unss, 1, WORD, UINT16, "Maximum Hops")                                               \
    X(FIELD, btpc_secs, unss, 1, WORD, UINT16, "Minimum retries")
SRAM_RECORD(CTRIG_RIPRecord, "TRIG_RIP", SR_IP, 5, SR_TRIG_RIP, 71, CTRIG_RIP_FIELDS);

// ---- EGP ----

SRAM_RECORD(CEGPSNRecord, "EGPSN", SR_IP, 5, SR_EGPSN, 3, CSYSTEMNUMBER_FIELDS);

// EGP readvertisement: a switch.
SRAM_EMPTY_RECORD(CEGPRADRecord, "EGPRAD", SR_IP, 5, SR_EGPRAD, 54);

// One EGP neighbour and its autonomous system.
#define CEGPNBR_FIELDS(X)                                                                                    \
    X(FIELD, egp_ngbr, unsl, 1, CIPAddress, CIPAddress, "Neighbor IP Address")                               \
    X(FIELD, egp_as, swrd, 1, WORD, UINT16, "Neighbor System Number")                                        \
    X(FIELD, padding_field, unss, 1, WORD, UINT16, "Dummy Padding field")
SRAM_RECORD(CEGPNBRRecord, "EGPNBR", SR_IP, 5, SR_EGPNBR, 43, CEGPNBR_FIELDS);

// The interchange of one autonomous system: its flag and the two metrics.
#define CE_INT_FIELDS(X)                                                                                     \
    X(FIELD, egp_as, swrd, 1, WORD, UINT16, "Autonomous System Number")                                      \
    X(FIELD, egp_flag, swrd, 1, WORD, UINT16, "Interchange Flag")                                            \
    X(FIELD, egp_e_cost, swrd, 1, WORD, UINT16, "Cost to Advertise RIP Routes on EGP")                       \
    X(FIELD, egp_r_cost, swrd, 1, WORD, UINT16, "Cost to Advertise RIP Routes on RIP")
SRAM_RECORD(CE_INTRecord, "E_INT", SR_IP, 5, SR_E_INT, 47, CE_INT_FIELDS);

// One entry of the output interchange table: a route that EGP advertises.
#define COUTICG_FIELDS(X)                                                                                    \
    X(FIELD, egp_as, swrd, 1, WORD, UINT16, "Autonomous System Number")                                      \
    X(FIELD, egp_dest, unsl, 1, CIPAddress, CIPAddress, "Destination IP Address or AS")                      \
    X(FIELD, egp_cost, swrd, 1, WORD, UINT16, "Cost to Destination")                                         \
    X(FIELD, egp_s_as, swrd, 1, WORD, UINT16, "Source Autonomous System Number")
SRAM_RECORD(COUTICGRecord, "OUTICG", SR_IP, 5, SR_OUTICG, 41, COUTICG_FIELDS);

// One entry of the input interchange table: an EGP route that the interior
// protocols readvertise.
#define CINPICG_FIELDS(X)                                                                                    \
    X(FIELD, egp_as, swrd, 1, WORD, UINT16, "Autonomous System Number")                                      \
    X(FIELD, egp_dest, unsl, 1, CIPAddress, CIPAddress, "Destination IP Address")                            \
    X(FIELD, egp_cost, unss, 1, WORD, UINT16, "Cost to Destinaiton")                                         \
    X(FIELD, padding_field, unss, 1, WORD, UINT16, "This is a dummy padding field")
SRAM_RECORD(CINPICGRecord, "INPICG", SR_IP, 5, SR_INPICG, 42, CINPICG_FIELDS);
