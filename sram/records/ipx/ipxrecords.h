// IPX records (block 9, SR_IPX): IPX on and the router's host number; RIP,
// SAP, fast-path cache and alternate-route table sizes; one record per IPX
// interface, with per-interface Get Nearest Server, enable word and keepalive;
// service entries, access control, IPXWAN, IPX over IP and the DDS records
// (32 to 34). Block 9 has no records 2 and 21 to 31.
//
// The editors give the per-interface records (IPXDGNS, IPXINT, IPXDNETB,
// IPXKEEPALIVE) the router interface number plus 1 as instance number, so
// each kind is written in interface order; the image keeps that order.
#pragma once

#include "sram/recorddecl.h"

// ---- Single-field records ----

#define CIPXENB_FIELDS(X) X(FIELD, onoff, unsb, 1, int, BOOL, "IPX Enabled")
SRAM_RECORD(CIPXENBRecord, "IPXENB", SR_IPX, 9, SR_IPXENB, 1, CIPXENB_FIELDS);

#define CIPXTSZ_FIELDS(X) X(FIELD, tblsz, ints, 1, short, INT16, "RIP Table Size")
SRAM_RECORD(CIPXTSZRecord, "IPXTSZ", SR_IPX, 9, SR_IPXTSZ, 3, CIPXTSZ_FIELDS);

#define CIPXSSZ_FIELDS(X) X(FIELD, tblsz, ints, 1, short, INT16, "Size of the SAP Table")
SRAM_RECORD(CIPXSSZRecord, "IPXSSZ", SR_IPX, 9, SR_IPXSSZ, 4, CIPXSSZ_FIELDS);

#define CIPXSFT_FIELDS(X) X(FIELD, sf_type, unsb, 1, BYTE, UINT8, "off or on")
SRAM_RECORD(CIPXSFTRecord, "IPXSFT", SR_IPX, 9, SR_IPXSFT, 8, CIPXSFT_FIELDS);

#define CIPXATYP_FIELDS(X) X(FIELD, ac_type, unsb, 1, BYTE, UINT8, "Off or On")
SRAM_RECORD(CIPXATYPRecord, "IPXATYP", SR_IPX, 9, SR_IPXATYP, 10, CIPXATYP_FIELDS);

#define CIPXDGNS_FIELDS(X) X(FIELD, dgns, swrd, 1, int, BOOL, "Get nearest server enabled")
SRAM_RECORD(CIPXDGNSRecord, "IPXDGNS", SR_IPX, 9, SR_IPXDGNS, 11, CIPXDGNS_FIELDS);

#define CIPXNCSZ_FIELDS(X)                                                                                   \
    X(FIELD, netcache_tblsz, ints, 1, short, INT16, "Remote Net cache size for IPX fast path")
SRAM_RECORD(CIPXNCSZRecord, "IPXNCSZ", SR_IPX, 9, SR_IPXNCSZ, 14, CIPXNCSZ_FIELDS);

#define CIPXLCSZ_FIELDS(X)                                                                                   \
    X(FIELD, remotecache_tblsz, ints, 1, short, INT16, "Local Node Cache Size for IPX fast path")
SRAM_RECORD(CIPXLCSZRecord, "IPXLCSZ", SR_IPX, 9, SR_IPXLCSZ, 15, CIPXLCSZ_FIELDS);

#define CIPXALTSZ_FIELDS(X)                                                                                  \
    X(FIELD, alt_tblsz, ints, 1, short, INT16, "Number of Alternate Route Entries Allowed")
SRAM_RECORD(CIPXALTSZRecord, "IPXALTSZ", SR_IPX, 9, SR_IPXALTSZ, 16, CIPXALTSZ_FIELDS);

#define CIPXMALTS_FIELDS(X) X(FIELD, ent_tblsz, ints, 1, short, INT16, "Maximum Alternate Entries Per Route")
SRAM_RECORD(CIPXMALTSRecord, "IPXMALTS", SR_IPX, 9, SR_IPXMALTS, 17, CIPXMALTS_FIELDS);

#define CIPXDNETB_FIELDS(X) X(FIELD, dnetb, swrd, 1, WORD, UINT16, "Enabled/Disabled")
SRAM_RECORD(CIPXDNETBRecord, "IPXDNETB", SR_IPX, 9, SR_IPXDNETB, 20, CIPXDNETB_FIELDS);

#define CDDSENB_FIELDS(X) X(FIELD, sr_ddsenb, byte, 1, BYTE, UINT8, "Enabled if record exists")
SRAM_RECORD(CDDSENBRecord, "DDSENB", SR_IPX, 9, SR_DDSENB, 32, CDDSENB_FIELDS);

#define CDDSHST_FIELDS(X) X(FIELD, sr_ddshst, lwrd, 1, DWORD, UINT32, "Node Address")
SRAM_RECORD(CDDSHSTRecord, "DDSHST", SR_IPX, 9, SR_DDSHST, 33, CDDSHST_FIELDS);

// ---- Interfaces ----

// One IPX interface.
#define CIPXINT_FIELDS(X)                                                                                    \
    X(FIELD, xpi_net, unsl, 1, DWORD, UINT32, "Network number")                                              \
    X(FIELD, xpi_encaps, unss, 1, WORD, UINT16, "Frame encapsultion")                                        \
    X(FIELD, xpi_enb, unsb, 1, int, BOOL, "Interface enabled")                                               \
    X(FIELD, xpi_reserved1, unsb, 1, BYTE, UINT8, "Reserved1")                                               \
    X(FIELD, xpi_ripintval, unss, 1, WORD, UINT16, "Prog timer for RIP")                                     \
    X(FIELD, xpi_sapintval, unss, 1, WORD, UINT16, "Prog timer for SAP")                                     \
    X(FIELD, xpi_splithorizon, unss, 1, WORD, UINT16, "Split horizon flag")                                  \
    X(FIELD, xpi_reserved2, unss, 1, WORD, UINT16, "Reserved2")
SRAM_RECORD(CIPXINTRecord, "IPXINT", SR_IPX, 9, SR_IPXINT, 5, CIPXINT_FIELDS);

// The keepalive of one interface.
#define CIPXKEEPALIVE_FIELDS(X)                                                                              \
    X(FIELD, enabled, byte, 1, BYTE, UINT8, "Enabled")                                                       \
    X(FIELD, timeout, unss, 1, WORD, UINT16, "Timeout")
SRAM_RECORD(CIPXKEEPALIVERecord, "IPXKEEPALIVE", SR_IPX, 9, SR_IPXKEEPALIVE, 19, CIPXKEEPALIVE_FIELDS);

// ---- Host number, services, access control ----

// The router's host number: six bytes held as a MAC address.
#define CIPXHST_FIELDS(X) X(FIELD, xa_byte, byte, 6, CMACAddress, CMACAddress, "IPX host number")
SRAM_RECORD(CIPXHSTRecord, "IPXHST", SR_IPX, 9, SR_IPXHST, 6, CIPXHST_FIELDS);

// One service entry.
#define CIPXSFR_FIELDS(X)                                                                                    \
    X(FIELD, st_type, swrd, 1, WORD, UINT16, "Service Type")                                                 \
    X(FIELD, st_server, char, 48, CString, CString, "Service Name")                                          \
    X(FIELD, st_hops, unsb, 1, BYTE, UINT8, "Max Hop Count")                                                 \
    X(FIELD, pad1, unsb, 1, BYTE, UINT8, "Pad")
SRAM_RECORD(CIPXSFRRecord, "IPXSFR", SR_IPX, 9, SR_IPXSFR, 7, CIPXSFR_FIELDS);

// One access control entry: destination and source network, host and socket
// range, and whether matching packets are excluded (0) or included (1).
#define CIPXACCR_FIELDS(X)                                                                                   \
    X(FIELD, ac_dnet, unsl, 1, DWORD, UINT32, "Destination Network")                                         \
    X(FIELD, ac_dst, unsb, 6, CMACAddress, CMACAddress, "Destination Address")                               \
    X(FIELD, ac_dlsock, unss, 1, WORD, UINT16, "Destination Low Socket")                                     \
    X(FIELD, ac_dhsock, unss, 1, WORD, UINT16, "Destination High Socket")                                    \
    X(FIELD, ac_snet, unsl, 1, DWORD, UINT32, "Source Network")                                              \
    X(FIELD, ac_src, unsb, 6, CMACAddress, CMACAddress, "Source Address")                                    \
    X(FIELD, ac_slsock, unss, 1, WORD, UINT16, "Source Low Socket")                                          \
    X(FIELD, ac_shsock, unss, 1, WORD, UINT16, "Source High Socket")                                         \
    X(FIELD, ac_type, unss, 1, WORD, UINT16, "Exclude = 0 or Include = 1")
SRAM_RECORD(CIPXACCRRecord, "IPXACCR", SR_IPX, 9, SR_IPXACCR, 9, CIPXACCR_FIELDS);

// ---- IPXWAN, IPX over IP, DDS ----

// The router's IPXWAN node identity.
#define CIWGLOBALS_FIELDS(X)                                                                                 \
    X(FIELD, nodeid, unsl, 1, DWORD, UINT32, "Node ID")                                                      \
    X(FIELD, name, char, 48, CString, CString, "Node name")
SRAM_RECORD(CIWGLOBALSRecord, "IWGLOBALS", SR_IPX, 9, SR_IWGLOBALS, 12, CIWGLOBALS_FIELDS);

// The IPXWAN settings of one interface.
#define CIWCFG_FIELDS(X)                                                                                     \
    X(FIELD, ifc_num, intl, 1, int, INT32, "Interface number")                                               \
    X(FIELD, enabled, unsb, 1, int, BOOL, "Enabled")                                                         \
    X(FIELD, conn_time, unsl, 1, DWORD, UINT32, "Connect timer")                                             \
    X(FIELD, retry_time, unsl, 1, DWORD, UINT32, "Retry timer")
SRAM_RECORD(CIWCFGRecord, "IWCFG", SR_IPX, 9, SR_IWCFG, 13, CIWCFG_FIELDS);

// IPX over IP: the tunnel's network number, options and timers.
#define CIPXIP_FIELDS(X)                                                                                     \
    X(FIELD, xip_net, unsl, 1, DWORD, UINT32, "Network Number")                                              \
    X(FIELD, xip_opt, bits, 1, WORD, UINT16, "Tunnel Options")                                               \
    X(FIELD, xip_ripintval, unss, 1, WORD, UINT16, "Prog Timer for RIP")                                     \
    X(FIELD, xip_sapintval, unss, 1, WORD, UINT16, "Prog Timer for SAP")                                     \
    X(FIELD, xip_rsvd, unss, 1, WORD, UINT16, "Zeroed for future")
SRAM_RECORD(CIPXIPRecord, "IPXIP", SR_IPX, 9, SR_IPXIP, 18, CIPXIP_FIELDS);

// An interface, its enable byte and a network address.
#define CDDSNET_FIELDS(X)                                                                                    \
    X(FIELD, dd_iface, unsb, 1, BYTE, UINT8, "Interface")                                                    \
    X(FIELD, dd_enab, byte, 1, BYTE, UINT8, "Enabled/Disabled")                                              \
    X(FIELD, dd_netad, lwrd, 1, DWORD, UINT32, "Network Address")
SRAM_RECORD(CDDSNETRecord, "DDSNET", SR_IPX, 9, SR_DDSNET, 34, CDDSNET_FIELDS);
