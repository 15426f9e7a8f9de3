// Fixed-length WAN data-link records of block 12: frame relay (SR_FRL: the
// interface's LMI and option block, permanent circuits with their names and
// protocol addresses, the LAPF layer-2 and switched-circuit layer-3
// parameters, PPP carried over a circuit), SDLC (SR_SDLC: groups and stations,
// found only in images read back) and the serial-line bridge (SR_SLC).
// A frame relay interface is named by a network-number field, a circuit by
// its DLCI.
#pragma once

#include "sram/recorddecl.h"

// The frame relay settings of one interface. Bits 12 to 15 of fr_opts have no
// flag and pass through unchanged.
#define CFRBLK_FIELDS(X)                                                                                     \
    X(FIELD, fr_opts, bits, 1, WORD, UINT16, "Frame relay options")                                          \
    X(FLAG, fr_opts, lmiansi, 0, "Follow ANSI on LMI")                                                       \
    X(FLAG, fr_opts, lmixtnd, 1, "Allow LMI extensions")                                                     \
    X(FLAG, fr_opts, lmipres, 2, "LMI present on net")                                                       \
    X(FLAG, fr_opts, orphnok, 3, "Orphan circuits allowed")                                                  \
    X(FLAG, fr_opts, multeml, 4, "Emulate multicast")                                                        \
    X(FLAG, fr_opts, multenw, 5, "Network support multicast")                                                \
    X(FLAG, fr_opts, circmtr, 6, "Monitor CIR")                                                              \
    X(FLAG, fr_opts, protbrd, 7, "Allow protocol broadcasts")                                                \
    X(FLAG, fr_opts, svcpres, 8, "SVCs have been configured")                                                \
    X(FLAG, fr_opts, nocngmtr, 9, "no congestion monitoring")                                                \
    X(FLAG, fr_opts, vklnfld, 10, "Corvane length field present")                                            \
    X(FLAG, fr_opts, svcenab, 11, "SVCs have been enabled")                                                  \
    X(FIELD, fr_netn, unsb, 1, BYTE, UINT8, "Network interface")                                             \
    X(FIELD, fr_pada, unsb, 1, BYTE, UINT8, "Padding")                                                       \
    X(FIELD, fr_fmtu, unss, 1, WORD, UINT16, "Interface frame size in bytes")                                \
    X(FIELD, fr_lmid, unss, 1, WORD, UINT16, "LMI DLCI")                                                     \
    X(FIELD, fr_padb, unss, 1, WORD, UINT16, "Padding")                                                      \
    X(FIELD, fr_P1, unss, 1, WORD, UINT16, "Maximum PVCs supported")                                         \
    X(FIELD, fr_P1t, unss, 1, WORD, UINT16, "Maximum PVCs configured")                                       \
    X(FIELD, fr_T1, unss, 1, WORD, UINT16, "LMI sequence interval (sec)")                                    \
    X(FIELD, fr_N1, unss, 1, WORD, UINT16, "LMI Status T1 polling intervals")                                \
    X(FIELD, fr_N2, unss, 1, WORD, UINT16, "LMI error threshold")                                            \
    X(FIELD, fr_N3, unss, 1, WORD, UINT16, "LMI error threshold window")                                     \
    X(FIELD, fr_ciradj, unss, 1, WORD, UINT16, "CIR percentage adjustment")                                  \
    X(FIELD, fr_lrate, unsl, 1, DWORD, UINT32, "Access line speed in bps")                                   \
    X(FIELD, fr_rsv1, unss, 1, WORD, UINT16, "Reserved")                                                     \
    X(FIELD, fr_rsv2, unss, 1, WORD, UINT16, "Reserved")
// Each flag names one bit of fr_opts. For example, a stored 0x0807 sets lmiansi, lmixtnd and
// lmipres (bits 0 to 2) and svcenab (bit 11). fr_pada and fr_padb are declared as ordinary fields,
// not X(PAD), so they are held like any other value. fr_netn, a single byte, names the interface.
// fr_lrate is the only 32-bit value, so a line speed of 2048000 bps fits where a 16-bit field
// would stop at 65535.
SRAM_RECORD(CFRBLKRecord, "FRBLK", SR_FRL, 12, SR_FRBLK, 38, CFRBLK_FIELDS);

// One permanent circuit with its committed rate and burst size.
#define CFRPVC_FIELDS(X)                                                                                     \
    X(FIELD, fr_netn, unsb, 1, BYTE, UINT8, "Network Number")                                                \
    X(FIELD, dr_pada2, unsb, 1, BYTE, UINT8, "Reserved")                                                     \
    X(FIELD, fr_atrb, bits, 1, WORD, UINT16, "Circuit Attributes")                                           \
    X(FIELD, fr_dlci, unss, 1, WORD, UINT16, "DLCI 10bits")                                                  \
    X(FIELD, fr_padb1, unss, 1, WORD, UINT16, "Reserved")                                                    \
    X(FIELD, fr_cir, unsl, 1, DWORD, UINT32, "CIR in bps")                                                   \
    X(FIELD, fr_burst, unsl, 1, DWORD, UINT32, "Burst Size in bits")                                         \
    X(FIELD, fr_excess, unsl, 1, DWORD, UINT32, "Reserved and Assigned 0")                                   \
    X(FIELD, fr_rsv3, unsl, 1, DWORD, UINT32, "Reserved and Assigned 0")
// A 10-bit DLCI ranges 0 to 1023 and is held in a 16-bit WORD here. fr_atrb uses the bits type in
// this record but unss in FRNAM, though both hold a WORD. CIR and burst size are unsigned 32-bit,
// so a CIR of 64000 bps or a burst of 128000 bits fits. The circuit is named by fr_netn and
// fr_dlci together.
SRAM_RECORD(CFRPVCRecord, "FRPVC", SR_FRL, 12, SR_FRPVC, 39, CFRPVC_FIELDS);

// One protocol address reached over a circuit. Protocol codes: 0 IP (four
// octets), 4 Corvane phase IV (two bytes), 7 IPX (the six bytes of the
// network number), 14 AppleTalk and 22 AppleTalk phase 2 (decimal text, one
// character per byte); the remaining bytes are 0.
#define CFRADD_FIELDS(X)                                                                                     \
    X(FIELD, fr_netn, unsb, 1, BYTE, UINT8, "Network Interface")                                             \
    X(FIELD, fr_prot, unsb, 1, BYTE, UINT8, "Protocol")                                                      \
    X(FIELD, fr_pada3, unsb, 1, BYTE, UINT8, "Reserved")                                                     \
    X(FIELD, fr_padb2, unsb, 1, BYTE, UINT8, "Reserved")                                                     \
    X(FIELD, fr_dlci, unss, 1, WORD, UINT16, "Network Address")                                              \
    X(ARRAY, fr_padd, unsb, 32, BYTE, UINT8, "Protocol Address")
SRAM_RECORD(CFRADDRecord, "FRADD", SR_FRL, 12, SR_FRADD, 40, CFRADD_FIELDS);

// The name of one circuit.
#define CFRNAM_FIELDS(X)                                                                                     \
    X(FIELD, fr_netn, unsb, 1, BYTE, UINT8, "Network Number")                                                \
    X(FIELD, fr_pada1, unsb, 1, BYTE, UINT8, "Reserved")                                                     \
    X(FIELD, fr_atrb, unss, 1, WORD, UINT16, "Circuit Attributes")                                           \
    X(FIELD, fr_dlci, unss, 1, WORD, UINT16, "Network Address")                                              \
    X(FIELD, fr_name, char, 24, CString, CString, "Circuit Name in ASCII")
// The circuit name is up to 24 characters. It is tied to its circuit by fr_netn and fr_dlci, the
// same pair that FRPVC and FRADD carry, and fr_atrb here is read with the unss type.
SRAM_RECORD(CFRNAMRecord, "FRNAM", SR_FRL, 12, SR_FRNAM, 41, CFRNAM_FIELDS);

// The call-control parameters for switched circuits of one interface.
#define CFRL3SVC_FIELDS(X)                                                                                   \
    X(FIELD, lapf_reserved, unsl, 1, DWORD, UINT32, "Reserved field")                                        \
    X(FIELD, lapf_T303, unss, 1, WORD, UINT16, "Call Setup Timer")                                           \
    X(FIELD, lapf_T305, unss, 1, WORD, UINT16, "Diconnect Timer")                                            \
    X(FIELD, lapf_T308, unss, 1, WORD, UINT16, "Release Timer")                                              \
    X(FIELD, lapf_T310, unss, 1, WORD, UINT16, "Call Proceed Timer")                                         \
    X(FIELD, fr_local_addr, char, 24, CString, CString, "Local Address Name in ASCII")                       \
    X(FIELD, fr_max_defaults, unsb, 1, BYTE, UINT8, "Max default SVCs")                                      \
    X(FIELD, fr_maint_mode, unsb, 1, BYTE, UINT8, "DCE DTE or NONE")                                         \
    X(FIELD, fr_svc_netn, unsb, 1, BYTE, UINT8, "Net number of FR interface")                                \
    X(FIELD, fr_RecordPadding, unsb, 1, BYTE, UINT8, "Unused/Unallocated Record Padding")
// The record number is 35 and the record symbol is SR_FRSVCBLK, which places it ahead of L2LAPF
// (36) and FRBLK (38). Its interface is fr_svc_netn, the third of four bytes at the end, not a
// leading field as in FRBLK. The four call timers are unsigned 16-bit, and the 24-character local
// address name follows them.
SRAM_RECORD(CFRL3SVCRecord, "FRL3SVC", SR_FRL, 12, SR_FRSVCBLK, 35, CFRL3SVC_FIELDS);

// The LAPF layer-2 parameters of one interface.
#define CL2LAPF_FIELDS(X)                                                                                    \
    X(FIELD, lapf_reserved, unsl, 1, DWORD, UINT32, "Reserved field")                                        \
    X(FIELD, lapf_T200, unss, 1, WORD, UINT16, "Retransmission timer")                                       \
    X(FIELD, lapf_N200, unss, 1, WORD, UINT16, "Retransmission count")                                       \
    X(FIELD, lapf_T203, unss, 1, WORD, UINT16, "Idle Timer")                                                 \
    X(FIELD, lapf_N201, unss, 1, WORD, UINT16, "Maximum Frame Size")                                         \
    X(FIELD, lapf_K, unsb, 1, BYTE, UINT8, "Maximim window size")                                            \
    X(FIELD, lapf_netn, unsb, 1, BYTE, UINT8, "Net number of FR interface")                                  \
    X(FIELD, fr_RecordPadding, unss, 1, WORD, UINT16, "Unused/Unallocated Record Padding")
// Like FRL3SVC, it opens with a 32-bit reserved field, and its interface number lapf_netn is a
// byte near the end, after the window size lapf_K. The four timer and count fields in between are
// unsigned 16-bit, and a 16-bit padding field closes the record.
SRAM_RECORD(CL2LAPFRecord, "L2LAPF", SR_FRL, 12, SR_L2LAPFBLK, 36, CL2LAPF_FIELDS);

// A PPP pseudo interface carried over one permanent circuit.
#define CFR_PPP_IFC_FIELDS(X)                                                                                \
    X(FIELD, netnum, unsb, 1, BYTE, UINT8, "network num of pseudo device")                                   \
    X(FIELD, frppp_netnum, unsb, 1, BYTE, UINT8, "network num of real FR IF")                                \
    X(FIELD, frppp_dlci, unss, 1, WORD, UINT16, "DLCI number of FR PVC")
// netnum is the pseudo interface. frppp_netnum and frppp_dlci name the carrying circuit by the
// same interface-and-DLCI pair that FRPVC holds in fr_netn and fr_dlci. Both network numbers are
// single bytes, and the DLCI is a 16-bit WORD.
SRAM_RECORD(CFR_PPP_IFCRecord, "FR_PPP_IFC", SR_FRL, 12, SR_FR_PPP_IFC, 42, CFR_PPP_IFC_FIELDS);

// ---- SDLC ----

// One SDLC group.
#define CSDLC_GCNFG_FIELDS(X)                                                                                \
    X(FIELD, group_state, bits, 1, WORD, UINT16, "State of Group")                                           \
    X(FIELD, group_num, unss, 1, WORD, UINT16, "Group Number")
// group_state is a 16-bit value read with the bits type. The same 16-bit group_num field also
// appears in each SDLC_PCNFG station.
SRAM_RECORD(CSDLC_GCNFGRecord, "SDLC_GCNFG", SR_SDLC, 12, SR_SDLC_GCNFG, 30, CSDLC_GCNFG_FIELDS);

// One station of a group, with the address of its relay partner.
#define CSDLC_PCNFG_FIELDS(X)                                                                                \
    X(FIELD, port_opts, bits, 1, WORD, UINT16, "Flags Associated with Station Entry")                        \
    X(FIELD, group_num, unss, 1, WORD, UINT16, "Group Number")                                               \
    X(FIELD, sdlc_addr, unss, 1, WORD, UINT16, "SDLC Address of Station")                                    \
    X(FIELD, inet_num, unss, 1, WORD, UINT16, "Network Interface Index Number")                              \
    X(FIELD, dst_ip_addr, unsl, 1, CIPAddress, CIPAddress, "Participating in SDLC Relay")
// The station carries its group_num, sdlc_addr and inet_num, all unsigned 16-bit. dst_ip_addr is
// read as an unsigned 32-bit value and held as a CIPAddress, the same pairing as OBM_ADDR in block
// 2.
SRAM_RECORD(CSDLC_PCNFGRecord, "SDLC_PCNFG", SR_SDLC, 12, SR_SDLC_PCNFG, 31, CSDLC_PCNFG_FIELDS);

// ---- Serial-line bridge ----

// The serial-line settings of one bridge interface. Bits of sl_opts without a
// flag pass through unchanged.
#define CSLBRG_FIELDS(X)                                                                                     \
    X(FIELD, sl_netn, unsb, 1, BYTE, UINT8, "Network interface")                                             \
    X(FIELD, sl_pada, unsb, 1, BYTE, UINT8, "Padding")                                                       \
    X(FIELD, sl_opts, bits, 1, WORD, UINT16, "Interface options")                                            \
    X(FLAG, sl_opts, slpseth, 0, "Pseudo ethernet")                                                          \
    X(FLAG, sl_opts, slipxeii, 1, "IPX encapsulation is Novell")                                             \
    X(FLAG, sl_opts, slipxraw, 2, "IPX encapsulation is 802.3")                                              \
    X(FLAG, sl_opts, slipx802, 3, "IPX encapsulation is 802")                                                \
    X(FLAG, sl_opts, slipxsnap, 4, "IPX encapsulation is SNAP")                                              \
    X(FIELD, sl_slfcn1, unsb, 1, BYTE, UINT8, "Transmit delay counter byte 1")                               \
    X(FIELD, sl_slfcn2, unsb, 1, BYTE, UINT8, "Transmit delay counter byte 2")                               \
    X(FIELD, sl_idl, unsb, 1, BYTE, UINT8, "Idle state")                                                     \
    X(FIELD, sl_enc, unsb, 1, BYTE, UINT8, "Encoding")                                                       \
    X(FIELD, sl_mtu, unsl, 1, DWORD, UINT32, "MTU in bytes")                                                 \
    X(PAD)                                                                                                   \
    X(FIELD, sl_mac, byte, 6, CMACAddress, CMACAddress, "IEEE/802.3 MAC Address")                            \
    X(FIELD, sl_clk, unsb, 1, BYTE, UINT8, "Clocking (internal/external/mixed)")                             \
    X(FIELD, sl_cable, unsb, 1, BYTE, UINT8, "Cable type (Ostrivel only)")                                   \
    X(FIELD, sl_spd, unsl, 1, DWORD, UINT32, "Configured internal clock speed")
// Each flag is one bit of sl_opts. For example, a stored 0x0011 sets slpseth (bit 0) and slipxsnap
// (bit 4). The transmit delay counter is split over the two single-byte fields sl_slfcn1 and
// sl_slfcn2. An X(PAD) precedes the 6-byte MAC address, which is held as a CMACAddress, and sl_mtu
// and sl_spd are unsigned 32-bit.
SRAM_RECORD(CSLBRGRecord, "SLBRG", SR_SLC, 12, SR_SLBRG, 45, CSLBRG_FIELDS);
