// BGP records of block 5, listed under the block name SR_BGP: the speaker,
// its neighbours, the rules of the receive, send and originate policies,
// aggregates and the AS numbers whose routes are refused. The listing names
// some of them by the router's own record symbols (BGPXRULE is
// SR_BGPEXRTEXCL, ...).
#pragma once

#include "sram/recorddecl.h"

// The BGP speaker: its AS number and table sizes.
#define CBGPSYSTEM_FIELDS(X)                                                                                 \
    X(FIELD, sr_AS, unss, 1, WORD, UINT16, "AS Number for this Speaker")                                     \
    X(FIELD, sr_pibsize, unss, 1, WORD, UINT16, "Default size of the path information base")                 \
    X(FIELD, sr_ribsize, unss, 1, WORD, UINT16, "RIB Size")                                                  \
    X(FIELD, sr_tcpsgsz, unss, 1, WORD, UINT16, "TCP Segment Size")
SRAM_RECORD(CBGPSYSTEMRecord, "BGPSYSTEM", SR_BGP, 5, SR_BGPSYSTEM, 120, CBGPSYSTEM_FIELDS);

// One neighbour: six signed timers, its AS and a 32-bit segment size.
#define CBGPNEIGHBOR_FIELDS(X)                                                                               \
    X(FIELD, sr_addr, unsl, 1, CIPAddress, CIPAddress, "Address of the Neighbor")                            \
    X(FIELD, sr_inittimer, intl, 1, int, INT32, "Init Timer")                                                \
    X(FIELD, sr_conntimer, intl, 1, int, INT32, "ConnectRetry Timer")                                        \
    X(FIELD, sr_htimer, intl, 1, int, INT32, "HoldTime Timer")                                               \
    X(FIELD, sr_katimer, intl, 1, int, INT32, "KeepAlive Timer")                                             \
    X(FIELD, sr_rtorigtimer, intl, 1, int, INT32, "MinASOriginationInterval")                                \
    X(FIELD, sr_rtadtimer, intl, 1, int, INT32, "MinRouteAdvertisementInterval")                             \
    X(FIELD, sr_AS, unss, 1, WORD, UINT16, "AS Number for this Neighbor")                                    \
    X(FIELD, sr_mult_exit_disc, byte, 1, BYTE, UINT8, "sr_mult_exit_disc")                                   \
    X(FIELD, sr_opstate, byte, 1, BYTE, UINT8, "sr_opstate")                                                 \
    X(FIELD, sr_tcpsgsz, unsl, 1, DWORD, UINT32, "TCP Segment Size")
SRAM_RECORD(CBGPNEIGHBORRecord, "BGPNEIGHBOR", SR_BGP, 5, SR_BGPNEIGHBOR, 121, CBGPNEIGHBOR_FIELDS);

// A receive-policy rule: routes to sr_net/sr_mask learnt from the adjacent AS
// and originated by sr_origAS.
#define CBGPXRULE_FIELDS(X)                                                                                  \
    X(FIELD, sr_net, unsl, 1, CIPAddress, CIPAddress, "IP Address")                                          \
    X(FIELD, sr_mask, unsl, 1, CIPAddress, CIPAddress, "IP Address Mask")                                    \
    X(FIELD, sr_origAS, unss, 1, WORD, UINT16, "OrgAS")                                                      \
    X(FIELD, sr_adjAS, unss, 1, WORD, UINT16, "adjAS")                                                       \
    X(FIELD, sr_igpmetric, intf, 1, int, INT32, "IGP Metric")                                                \
    X(FIELD, sr_match, unsb, 1, BYTE, UINT8, "Match")                                                        \
    X(FIELD, sr_type, unsb, 1, BYTE, UINT8, "Type")                                                          \
    X(FIELD, padding_field5, unss, 1, WORD, UINT16, "Dummy Padding Field")
SRAM_RECORD(CBGPXRULERecord, "BGPXRULE", SR_BGP, 5, SR_BGPEXRTEXCL, 123, CBGPXRULE_FIELDS);

// A send-policy rule: routes to sr_net/sr_mask with the tag, as sent to the
// adjacent AS.
#define CBGPIRULE_FIELDS(X)                                                                                  \
    X(FIELD, sr_net, unsl, 1, CIPAddress, CIPAddress, "IP Address")                                          \
    X(FIELD, sr_mask, unsl, 1, CIPAddress, CIPAddress, "IP Address Mask")                                    \
    X(FIELD, sr_tag, unss, 1, WORD, UINT16, "Tag")                                                           \
    X(FIELD, sr_adjAS, unss, 1, WORD, UINT16, "AdjAS")                                                       \
    X(FIELD, sr_match, unsb, 1, BYTE, UINT8, "Match")                                                        \
    X(FIELD, sr_type, unsb, 1, BYTE, UINT8, "Type")                                                          \
    X(FIELD, padding_field6, unss, 1, WORD, UINT16, "Dummy Padding Field")
SRAM_RECORD(CBGPIRULERecord, "BGPIRULE", SR_BGP, 5, SR_BGPEXRTINCL, 124, CBGPIRULE_FIELDS);

// An AS number whose routes are not accepted.
#define CBGPXAS_FIELDS(X) X(FIELD, sr_xAS, unss, 1, WORD, UINT16, "AS Number")
SRAM_RECORD(CBGPXASRecord, "BGPXAS", SR_BGP, 5, SR_BGPEXADEXCL, 125, CBGPXAS_FIELDS);

// An originate-policy rule.
#define CBGPORG_FIELDS(X)                                                                                    \
    X(FIELD, sr_net, unsl, 1, CIPAddress, CIPAddress, "IP Address")                                          \
    X(FIELD, sr_mask, unsl, 1, CIPAddress, CIPAddress, "IP Address Mask")                                    \
    X(FIELD, sr_tag, unss, 1, WORD, UINT16, "Tag")                                                           \
    X(FIELD, sr_match, unsb, 1, BYTE, UINT8, "Match")                                                        \
    X(FIELD, sr_type, unsb, 1, BYTE, UINT8, "Type")
SRAM_RECORD(CBGPORGRecord, "BGPORG", SR_BGP, 5, SR_BGPEXADINCL, 126, CBGPORG_FIELDS);

// An aggregate route.
#define CBGPAGGR_FIELDS(X)                                                                                   \
    X(FIELD, sr_net, unsl, 1, CIPAddress, CIPAddress, "IP Address")                                          \
    X(FIELD, sr_mask, unsl, 1, CIPAddress, CIPAddress, "IP Address Mask")
SRAM_RECORD(CBGPAGGRRecord, "BGPAGGR", SR_BGP, 5, SR_BGPEXR1, 127, CBGPAGGR_FIELDS);
