// The X.25 records of block 15 (SR_X25), numbered 1 to 45: the packet-layer
// parameters of each X.25 interface (one small record per parameter, naming
// its interface in sr_iface), the interface's X.25 address, per-protocol
// settings, permanent virtual circuits, address translations, and the
// clocking and speed of the X.25 line. Images read back carry them; no editor
// makes them.
#pragma once

#include "sram/recorddecl.h"
#include "sram/records/wan/framerelayrecords.h"

// The interface byte that starts every per-interface field list here. Of the lists defined in this
// file, only CXPROT_FIELDS and CXPMAXVC_FIELDS lack it; they begin with sr_proto instead. Changing
// it moves every later field of all the other lists.
#define X25_IFACE(X) X(FIELD, sr_iface, unsb, 1, BYTE, UINT8, "Interface Number")
// A one-byte filler after sr_iface that puts the 16-bit or 32-bit field behind it at offset 2.
// Some lists write their pad out instead: XSVCL with the unsb tag, XSVCH with its own description
// text, and XITCN and XOTCN as sr_padd. A change here does not reach those lists.
#define X25_PAD_BYTE(X) X(FIELD, sr_pad, byte, 1, BYTE, UINT8, "Dummy Padding Field")

// ---- Translations, protocols, circuits ----

// An address translation between a protocol address and an X.25 address.
#define CXADTR_FIELDS(X)                                                                                     \
    X25_IFACE(X)                                                                                             \
    X(FIELD, sr_proto, byte, 1, BYTE, UINT8, "Protocol Number")                                              \
    X(ARRAY, sr_paddr, byte, 18, BYTE, UINT8, "Protocol Address")                                            \
    X(ARRAY, sr_xaddr, byte, 18, BYTE, UINT8, "X25 Address")                                                 \
    X(FIELD, sr_adtrs_flags, byte, 1, BYTE, UINT8, "CUD Field Usuage for IPX")
// Record 1. Every field is byte-wide, so nothing is padded: sr_iface 0, sr_proto 1, sr_paddr 2 to
// 19, sr_xaddr 20 to 37, flags 38, 39 bytes in all. The 18-byte X.25 address has the same width as
// XADDR's sr_addr and XPVC's sr_daddr.
SRAM_RECORD(CXADTRRecord, "XADTR", SR_X25, 15, SR_XADTR, 1, CXADTR_FIELDS);

// Per-protocol packet settings, keyed by sr_proto with no interface byte. The two leading bytes
// already leave sr_dpsize at offset 2 without a pad, and the three 16-bit fields end at 8.
#define CXPROT_FIELDS(X)                                                                                     \
    X(FIELD, sr_proto, byte, 1, BYTE, UINT8, "Protocol Number")                                              \
    X(FIELD, sr_wsize, unsb, 1, BYTE, UINT8, "Window Size")                                                  \
    X(FIELD, sr_dpsize, unss, 1, WORD, UINT16, "Default Packet Size")                                        \
    X(FIELD, sr_mpsize, unss, 1, WORD, UINT16, "Maximum Packet Size")                                        \
    X(FIELD, sr_idle, unss, 1, WORD, UINT16, "Idle Time")
SRAM_RECORD(CXPROTRecord, "XPROT", SR_X25, 15, SR_XPROT, 2, CXPROT_FIELDS);

// sr_iface, sr_proto and sr_wsize fill three bytes and the pad a fourth. That puts sr_psize at 4
// and sr_chann at 6, and sr_daddr takes bytes 8 to 25.
#define CXPVC_FIELDS(X)                                                                                      \
    X25_IFACE(X)                                                                                             \
    X(FIELD, sr_proto, byte, 1, BYTE, UINT8, "Protocol Number")                                              \
    X(FIELD, sr_wsize, unsb, 1, BYTE, UINT8, "Window Size")                                                  \
    X25_PAD_BYTE(X)                                                                                          \
    X(FIELD, sr_psize, unss, 1, WORD, UINT16, "Packet Size")                                                 \
    X(FIELD, sr_chann, unss, 1, WORD, UINT16, "L3 Channel")                                                  \
    X(ARRAY, sr_daddr, byte, 18, BYTE, UINT8, "Destination Address")
SRAM_RECORD(CXPVCRecord, "XPVC", SR_X25, 15, SR_XPVC, 3, CXPVC_FIELDS);

// The interface and pad bytes come before two 32-bit masks, the same leading shape as XHSBITS. By
// their descriptions, sr_disab is an AND mask and sr_enab an OR mask.
#define CXNPBITS_FIELDS(X)                                                                                   \
    X25_IFACE(X)                                                                                             \
    X25_PAD_BYTE(X)                                                                                          \
    X(FIELD, sr_disab, unsl, 1, DWORD, UINT32, "AND Mask")                                                   \
    X(FIELD, sr_enab, unsl, 1, DWORD, UINT32, "OR Mask")
SRAM_RECORD(CXNPBITSRecord, "XNPBITS", SR_X25, 15, SR_XNPBITS, 4, CXNPBITS_FIELDS);

// ---- Interface parameters with one 8-bit value: sr_iface, then the value ----

#define CXNPCALR_FIELDS(X) X25_IFACE(X) X(FIELD, sr_timer, unsb, 1, BYTE, UINT8, "Timer Value")
// Every list in this run is two bytes: sr_iface, then one 8-bit value. Several reuse a member
// name: sr_timer in CALR, CLRT, RSTT and REST; sr_retry in CLRR, RSTR and RESR; sr_wsize in FWS
// and PWS. Only the record type tells such records apart.
#define CXNPCLRR_FIELDS(X) X25_IFACE(X) X(FIELD, sr_retry, unsb, 1, BYTE, UINT8, "Retries Value")
#define CXNPCLRT_FIELDS(X) X25_IFACE(X) X(FIELD, sr_timer, unsb, 1, BYTE, UINT8, "Timer Value")
// DISC, DTEDCE and NATPER tag their value byte as byte, the tag the protocol numbers also use; the
// rest of the run uses unsb.
#define CXNPDISC_FIELDS(X) X25_IFACE(X) X(FIELD, sr_dproc, byte, 1, BYTE, UINT8, "Disconnect Procedure")
#define CXNPFWS_FIELDS(X) X25_IFACE(X) X(FIELD, sr_wsize, unsb, 1, BYTE, UINT8, "Window Size")
#define CXNPNETT_FIELDS(X) X25_IFACE(X) X(FIELD, sr_ntype, unsb, 1, BYTE, UINT8, "Network Type")
#define CXNPN2TO_FIELDS(X) X25_IFACE(X) X(FIELD, sr_tout, unsb, 1, BYTE, UINT8, "Timeout Value")
#define CXNPPWS_FIELDS(X) X25_IFACE(X) X(FIELD, sr_wsize, unsb, 1, BYTE, UINT8, "Packet Window Size")
#define CXNPRSTR_FIELDS(X) X25_IFACE(X) X(FIELD, sr_retry, unsb, 1, BYTE, UINT8, "Retry Value")
#define CXNPRSTT_FIELDS(X) X25_IFACE(X) X(FIELD, sr_timer, unsb, 1, BYTE, UINT8, "Timer Value")
#define CXNPRESR_FIELDS(X) X25_IFACE(X) X(FIELD, sr_retry, unsb, 1, BYTE, UINT8, "Retry Value")
#define CXNPREST_FIELDS(X) X25_IFACE(X) X(FIELD, sr_timer, unsb, 1, BYTE, UINT8, "Timer Value")
#define CXDTEDCE_FIELDS(X) X25_IFACE(X) X(FIELD, sr_dtdc, byte, 1, BYTE, UINT8, "DCE or DTE")
#define CXDEFWS_FIELDS(X) X25_IFACE(X) X(FIELD, sr_defws, unsb, 1, BYTE, UINT8, "Default Window Size")
#define CXMAXRET_FIELDS(X) X25_IFACE(X) X(FIELD, sr_maxrt, unsb, 1, BYTE, UINT8, "Maximum Retries Value")
#define CXNATPER_FIELDS(X) X25_IFACE(X) X(FIELD, sr_type, byte, 1, BYTE, UINT8, "National Personality Type")
// A one-byte idle time for switched circuits. XVCIDL (record 41) holds the same quantity as a
// 16-bit value.
#define CXVCIDLE_FIELDS(X)                                                                                   \
    X25_IFACE(X) X(FIELD, sr_vcidl, unsb, 1, BYTE, UINT8, "Idle Time for Switch Virtual Circuit")

// Across the whole file each number from 1 to 45 is used once, but the groups interleave. This run
// takes 5 to 8, 10, 12, 13, 16 to 20, 26 to 29 and 34. The 16-bit run takes 9, 11, 14, 15, 21, 25,
// 30 to 33 and 35 to 40. Check any new number against both runs.
SRAM_RECORD(CXNPCALRRecord, "XNPCALR", SR_X25, 15, SR_XNPCALR, 5, CXNPCALR_FIELDS);
SRAM_RECORD(CXNPCLRRRecord, "XNPCLRR", SR_X25, 15, SR_XNPCLRR, 6, CXNPCLRR_FIELDS);
SRAM_RECORD(CXNPCLRTRecord, "XNPCLRT", SR_X25, 15, SR_XNPCLRT, 7, CXNPCLRT_FIELDS);
SRAM_RECORD(CXNPDISCRecord, "XNPDISC", SR_X25, 15, SR_XNPDISC, 8, CXNPDISC_FIELDS);
SRAM_RECORD(CXNPFWSRecord, "XNPFWS", SR_X25, 15, SR_XNPFWS, 10, CXNPFWS_FIELDS);
SRAM_RECORD(CXNPNETTRecord, "XNPNETT", SR_X25, 15, SR_XNPNETT, 12, CXNPNETT_FIELDS);
SRAM_RECORD(CXNPN2TORecord, "XNPN2TO", SR_X25, 15, SR_XNPN2TO, 13, CXNPN2TO_FIELDS);
SRAM_RECORD(CXNPPWSRecord, "XNPPWS", SR_X25, 15, SR_XNPPWS, 16, CXNPPWS_FIELDS);
SRAM_RECORD(CXNPRSTRRecord, "XNPRSTR", SR_X25, 15, SR_XNPRSTR, 17, CXNPRSTR_FIELDS);
SRAM_RECORD(CXNPRSTTRecord, "XNPRSTT", SR_X25, 15, SR_XNPRSTT, 18, CXNPRSTT_FIELDS);
SRAM_RECORD(CXNPRESRRecord, "XNPRESR", SR_X25, 15, SR_XNPRESR, 19, CXNPRESR_FIELDS);
SRAM_RECORD(CXNPRESTRecord, "XNPREST", SR_X25, 15, SR_XNPREST, 20, CXNPREST_FIELDS);
SRAM_RECORD(CXDTEDCERecord, "XDTEDCE", SR_X25, 15, SR_XDTEDCE, 26, CXDTEDCE_FIELDS);
SRAM_RECORD(CXDEFWSRecord, "XDEFWS", SR_X25, 15, SR_XDEFWS, 27, CXDEFWS_FIELDS);
SRAM_RECORD(CXMAXRETRecord, "XMAXRET", SR_X25, 15, SR_XMAXRET, 28, CXMAXRET_FIELDS);
SRAM_RECORD(CXNATPERRecord, "XNATPER", SR_X25, 15, SR_XNATPER, 29, CXNATPER_FIELDS);
SRAM_RECORD(CXVCIDLERecord, "XVCIDLE", SR_X25, 15, SR_XVCIDLE, 34, CXVCIDLE_FIELDS);

// ---- Interface parameters with a 16-bit value: sr_iface, an 8-bit field
// (mostly a pad), then the 16-bit field. In XNPIFD the 8-bit field is the
// value and the 16-bit field the pad. ----

#define X25_WORD_VALUE(X, name, description) X(FIELD, name, unss, 1, WORD, UINT16, description)

// The common 16-bit shape: sr_iface at 0, the pad at 1 and the value at 2 to 3, four bytes in all.
#define CXNPDPT_FIELDS(X) X25_IFACE(X) X25_PAD_BYTE(X) X25_WORD_VALUE(X, sr_timer, "Timer Value")
// Its sr_pad is 16-bit, while every other sr_pad in this file is one byte, so code that handles
// sr_pad by name meets two widths.
#define CXNPIFD_FIELDS(X)                                                                                    \
    X25_IFACE(X)                                                                                             \
    X(FIELD, sr_delay, unsb, 1, BYTE, UINT8, "Delay Value") X25_WORD_VALUE(X, sr_pad, "Dummy Padding Field")
// XNPPDS and XNPPMS both name their value sr_psize. They are per interface, while XPROT holds
// sr_dpsize and sr_mpsize per protocol.
#define CXNPPDS_FIELDS(X) X25_IFACE(X) X25_PAD_BYTE(X) X25_WORD_VALUE(X, sr_psize, "Packet Default Size")
#define CXNPPMS_FIELDS(X) X25_IFACE(X) X25_PAD_BYTE(X) X25_WORD_VALUE(X, sr_psize, "Packet Maxmium Size")
#define CXNPSTDV_FIELDS(X) X25_IFACE(X) X25_PAD_BYTE(X) X25_WORD_VALUE(X, sr_ver, "Standard Version Number")
#define CXCALLSO_FIELDS(X) X25_IFACE(X) X25_PAD_BYTE(X) X25_WORD_VALUE(X, sr_ocall, "Maximum Outgoing Calls")
// Four channel ranges (PVC, SVC, inbound and outbound) each have a low record and a high record,
// and all name the value sr_chann. Only the record type says which bound of which range a record
// holds.
#define CXPVCL_FIELDS(X) X25_IFACE(X) X25_PAD_BYTE(X) X25_WORD_VALUE(X, sr_chann, "PVC Low")
#define CXPVCH_FIELDS(X)                                                                                     \
    X25_IFACE(X)                                                                                             \
    X25_PAD_BYTE(X) X25_WORD_VALUE(X, sr_chann, "Highest Permanent Virtual Circuit Channel Number")
// Written out instead of using X25_PAD_BYTE, and with the unsb tag; the width and offset are the
// same.
#define CXSVCL_FIELDS(X)                                                                                     \
    X25_IFACE(X)                                                                                             \
    X(FIELD, sr_pad, unsb, 1, BYTE, UINT8, "Dummy Padding Field")                                            \
    X25_WORD_VALUE(X, sr_chann, "Lowest Switched Virtual Circuit Channel Number")
// Also written out, here with the same byte tag that X25_PAD_BYTE uses.
#define CXSVCH_FIELDS(X)                                                                                     \
    X25_IFACE(X)                                                                                             \
    X(FIELD, sr_pad, byte, 1, BYTE, UINT8, "Dummy Pading Field")                                             \
    X25_WORD_VALUE(X, sr_chann, "Highest Switched Virtual Circuit Channel Number")
#define CXIVCL_FIELDS(X)                                                                                     \
    X25_IFACE(X) X25_PAD_BYTE(X) X25_WORD_VALUE(X, sr_chann, "Lowest Inbound Virtual Circuit Channel Number")
#define CXIVCH_FIELDS(X)                                                                                     \
    X25_IFACE(X) X25_PAD_BYTE(X) X25_WORD_VALUE(X, sr_chann, "Highest Inbound Virtual Circuit Channel Number")
#define CXOVCL_FIELDS(X)                                                                                     \
    X25_IFACE(X) X25_PAD_BYTE(X) X25_WORD_VALUE(X, sr_chann, "Lowest Outbound Virtual Circuit Channel Number")
#define CXOVCH_FIELDS(X)                                                                                     \
    X25_IFACE(X)                                                                                             \
    X25_PAD_BYTE(X) X25_WORD_VALUE(X, sr_chann, "Highest Outbound Virtual Circuit Channel Number")
// XITCN and XOTCN name their pad sr_padd, with the unsb tag.
#define CXITCN_FIELDS(X)                                                                                     \
    X25_IFACE(X)                                                                                             \
    X(FIELD, sr_padd, unsb, 1, BYTE, UINT8, "Dummy Padding Field")                                           \
    X25_WORD_VALUE(X, sr_itcn, "Throughput Class Assignment")
#define CXOTCN_FIELDS(X)                                                                                     \
    X25_IFACE(X)                                                                                             \
    X(FIELD, sr_padd, unsb, 1, BYTE, UINT8, "Dummy Padding Field")                                           \
    X25_WORD_VALUE(X, sr_otcn, "Output Throughput Class Negotiable parameters")

SRAM_RECORD(CXNPDPTRecord, "XNPDPT", SR_X25, 15, SR_XNPDPT, 9, CXNPDPT_FIELDS);
// Record 11 is the list with an 8-bit value followed by a 16-bit pad.
SRAM_RECORD(CXNPIFDRecord, "XNPIFD", SR_X25, 15, SR_XNPIFD, 11, CXNPIFD_FIELDS);
SRAM_RECORD(CXNPPDSRecord, "XNPPDS", SR_X25, 15, SR_XNPPDS, 14, CXNPPDS_FIELDS);
SRAM_RECORD(CXNPPMSRecord, "XNPPMS", SR_X25, 15, SR_XNPPMS, 15, CXNPPMS_FIELDS);
SRAM_RECORD(CXNPSTDVRecord, "XNPSTDV", SR_X25, 15, SR_XNPSTDV, 21, CXNPSTDV_FIELDS);
SRAM_RECORD(CXCALLSORecord, "XCALLSO", SR_X25, 15, SR_XCALLSO, 25, CXCALLSO_FIELDS);
// Records 30 to 33 and 35 to 38 are the four low and high channel pairs. Number 34, between them,
// is XVCIDLE in the 8-bit run.
SRAM_RECORD(CXPVCLRecord, "XPVCL", SR_X25, 15, SR_XPVCL, 30, CXPVCL_FIELDS);
SRAM_RECORD(CXPVCHRecord, "XPVCH", SR_X25, 15, SR_XPVCH, 31, CXPVCH_FIELDS);
SRAM_RECORD(CXSVCLRecord, "XSVCL", SR_X25, 15, SR_XSVCL, 32, CXSVCL_FIELDS);
SRAM_RECORD(CXSVCHRecord, "XSVCH", SR_X25, 15, SR_XSVCH, 33, CXSVCH_FIELDS);
SRAM_RECORD(CXIVCLRecord, "XIVCL", SR_X25, 15, SR_XIVCL, 35, CXIVCL_FIELDS);
SRAM_RECORD(CXIVCHRecord, "XIVCH", SR_X25, 15, SR_XIVCH, 36, CXIVCH_FIELDS);
SRAM_RECORD(CXOVCLRecord, "XOVCL", SR_X25, 15, SR_XOVCL, 37, CXOVCL_FIELDS);
SRAM_RECORD(CXOVCHRecord, "XOVCH", SR_X25, 15, SR_XOVCH, 38, CXOVCH_FIELDS);
SRAM_RECORD(CXITCNRecord, "XITCN", SR_X25, 15, SR_XITCN, 39, CXITCN_FIELDS);
SRAM_RECORD(CXOTCNRecord, "XOTCN", SR_X25, 15, SR_XOTCN, 40, CXOTCN_FIELDS);

// ---- Timers, address, idle time, settings, circuits per protocol ----

// A timer as a whole value and hundredths.
#define X25_TIMER_FIELDS(X)                                                                                  \
    X25_IFACE(X)                                                                                             \
    X(FIELD, sr_timer, unsb, 1, BYTE, UINT8, "Timer Value")                                                  \
    X(FIELD, sr_timerf, unsb, 1, BYTE, UINT8, "Fractional Part of the Timer in Hundredth")
// XNPT1T (22) and XNPT2T (23) share one field list and so have the same members. A timer of 3.5 is
// stored as sr_timer 3 and sr_timerf 50, the fraction counted in hundredths.
SRAM_RECORD(CXNPT1TRecord, "XNPT1T", SR_X25, 15, SR_XNPT1T, 22, X25_TIMER_FIELDS);
SRAM_RECORD(CXNPT2TRecord, "XNPT2T", SR_X25, 15, SR_XNPT2T, 23, X25_TIMER_FIELDS);

// Record 24: sr_iface, then 18 bytes of X.25 address, 19 bytes with no padding.
#define CXADDR_FIELDS(X) X25_IFACE(X) X(ARRAY, sr_addr, unsb, 18, BYTE, UINT8, "Address")
SRAM_RECORD(CXADDRRecord, "XADDR", SR_X25, 15, SR_XADDR, 24, CXADDR_FIELDS);

// No pad member: the gap before sr_vcidl is what the model's unss alignment makes.
#define CXVCIDL_FIELDS(X)                                                                                    \
    X25_IFACE(X) X(FIELD, sr_vcidl, unss, 1, WORD, UINT16, "Idle Time for The Switch Virtual Circuit")
// Record 41, the 16-bit counterpart of XVCIDLE (34). sr_iface ends at 1, and the gap puts sr_vcidl
// at 2.
SRAM_RECORD(CXVCIDLRecord, "XVCIDL", SR_X25, 15, SR_XVCIDL, 41, CXVCIDL_FIELDS);

// Record 42: a 32-bit settings word after the interface and pad bytes, the same shape as XNPBITS.
#define CXHSBITS_FIELDS(X) X25_IFACE(X) X25_PAD_BYTE(X) X(FIELD, sr_set, unsl, 1, DWORD, UINT32, "Settings")
SRAM_RECORD(CXHSBITSRecord, "XHSBITS", SR_X25, 15, SR_XHSBITS, 42, CXHSBITS_FIELDS);

// No pad member, as XVCIDL.
#define CXPMAXVC_FIELDS(X)                                                                                   \
    X(FIELD, sr_proto, byte, 1, BYTE, UINT8, "Protocol Number")                                              \
    X(FIELD, sr_maxvcs, unss, 1, WORD, UINT16, "Maximum Number of Virtual Circuits")
// Record 43, keyed per protocol like XPROT: sr_proto, then a 16-bit maximum number of virtual
// circuits. The gap makes sr_maxvcs start at 2.
SRAM_RECORD(CXPMAXVCRecord, "XPMAXVC", SR_X25, 15, SR_XPMAXVC, 43, CXPMAXVC_FIELDS);

// ---- The X.25 line: the serial-line layout of the serial-line bridge record ----

SRAM_RECORD(CXCLKRecord, "XCLK", SR_X25, 15, SR_XCLK, 44, CSLBRG_FIELDS);
// XCLK (44) and XSPD (45) are both built from CSLBRG_FIELDS, so their members are identical. Any
// change to that list changes both of them, along with every other record built from it.
SRAM_RECORD(CXSPDRecord, "XSPD", SR_X25, 15, SR_XSPD, 45, CSLBRG_FIELDS);
