// Interface records of block 3 (SR_IFCS): the hardware description of every
// interface, the media settings of Ethernet, token ring and ISDN primary-rate
// interfaces, the FDDI interface of the ZLT board and the small FDDI
// parameter records (found only in images read back). The interface a record
// belongs to is named by its interface-number field; IFREC carries none.
#pragma once

#include "sram/recorddecl.h"

// The hardware of one interface: type code, device registers, interrupt
// levels and the datalink number of its protocol.
#define CIFREC_FIELDS(X)                                                                                     \
    X(FIELD, hdw_type, ints, 1, short, INT16, "Hardware type")                                               \
    X(FIELD, pad1, unss, 1, WORD, UINT16, "Dummy Padding Field")                                             \
    X(FIELD, hdw_csr, word, 1, DWORD, UINT32, "CSR Address 1")                                               \
    X(FIELD, hdw_csr2, word, 1, DWORD, UINT32, "CSR Address 2")                                              \
    X(FIELD, hdw_int, byte, 1, BYTE, UINT8, "Interrupt level 1")                                             \
    X(FIELD, hdw_int2, byte, 1, BYTE, UINT8, "Interrupt level 2")                                            \
    X(FIELD, hdw_dlink, ints, 1, short, INT16, "Data link protocol")
SRAM_RECORD(CIFRECRecord, "IFREC", SR_IFCS, 3, SR_IFREC, 1, CIFREC_FIELDS);

// One token ring interface; bits of tkr_flags without a flag pass through.
#define CIFTKR_FIELDS(X)                                                                                     \
    X(FIELD, tkr_ifc, ints, 1, short, INT16, "Interface number")                                             \
    X(FIELD, tkr_size, unss, 1, WORD, UINT16, "Packet size")                                                 \
    X(FIELD, tkr_flags, bits, 1, WORD, UINT16, "Media,speed,RIF")                                            \
    X(FLAG, tkr_flags, tkrf_unsh, 0, "Media is unshielded")                                                  \
    X(FLAG, tkr_flags, tkrf_16m, 1, "16 MBit")                                                               \
    X(FLAG, tkr_flags, tkrf_front, 8, "Front panel interface")                                               \
    X(FLAG, tkr_flags, tkrf_ring_select, 9, "Front panel ring select")
SRAM_RECORD(CIFTKRRecord, "IFTKR", SR_IFCS, 3, SR_IFTKR, 2, CIFTKR_FIELDS);

// One Ethernet interface: media type 1 to 4, Ethernet version 1 or 2.
#define CIFETH_FIELDS(X)                                                                                     \
    X(FIELD, eth_ifc, ints, 1, short, INT16, "Interface number")                                             \
    X(FIELD, media, unss, 1, WORD, UINT16, "Media type")                                                     \
    X(FIELD, version, unss, 1, WORD, UINT16, "Ethernet version")
SRAM_RECORD(CIFETHRecord, "IFETH", SR_IFCS, 3, SR_IFETH, 4, CIFETH_FIELDS);

// One ISDN primary-rate (T1 or E1) line with its map of 32 time slots.
#define CIFPRI_FIELDS(X)                                                                                     \
    X(FIELD, netno, unsb, 1, BYTE, UINT8, "Network number")                                                  \
    X(FIELD, attrb, unsb, 1, BYTE, UINT8, "Various attributes")                                              \
    X(FIELD, linetype, unsb, 1, BYTE, UINT8, "Interface Type (T1/E1)")                                       \
    X(FIELD, framing, unsb, 1, BYTE, UINT8, "Framing type")                                                  \
    X(FIELD, encoding, unsb, 1, BYTE, UINT8, "Line encoding")                                                \
    X(FIELD, clock, unsb, 1, BYTE, UINT8, "Clock source")                                                    \
    X(FIELD, slotspeed, unsb, 1, BYTE, UINT8, "Default slot speed Cx1 only")                                 \
    X(FIELD, framesize, unss, 1, WORD, UINT16, "Maximum frame size")                                         \
    X(ARRAY, slotmap, unsb, 32, BYTE, UINT8, "32 Slots")
SRAM_RECORD(CIFPRIRecord, "IFPRI", SR_IFCS, 3, SR_IFPRI, 6, CIFPRI_FIELDS);

// The FDDI interface of the ZLT board: timers, policies, LER cutoffs and alarms.
#define CZLT_FDDI_IFC_FIELDS(X)                                                                              \
    X(FIELD, ifnum, unsl, 1, DWORD, UINT32, "Interface number")                                              \
    X(FIELD, ligo, unsl, 1, DWORD, UINT32, "Ligo")                                                           \
    X(FIELD, apple_i, unsl, 1, DWORD, UINT32, "Apple_i")                                                     \
    X(FIELD, t_req, unsl, 1, DWORD, UINT32, "Corvane T_req")                                                 \
    X(FIELD, tvx, unsl, 1, DWORD, UINT32, "Corvane Tvx")                                                     \
    X(FIELD, tmax_lower, unsl, 1, DWORD, UINT32, "Tmax_lower")                                               \
    X(FIELD, ring_purger, unsl, 1, DWORD, UINT32, "Ring purger enabled")                                     \
    X(FIELD, status_rep_pol, unsl, 1, DWORD, UINT32, "Status Report Policy")                                 \
    X(ARRAY, ler_cutoff, unsl, 2, DWORD, UINT32, "LER Cutoff")                                               \
    X(ARRAY, ler_alarm, unsl, 2, DWORD, UINT32, "LER Alarm")
SRAM_RECORD(CZLT_FDDI_IFCRecord, "ZLT_FDDI_IFC", SR_IFCS, 3, SR_ZLT_FDDI_IFC, 46, CZLT_FDDI_IFC_FIELDS);

// ---- FDDI parameter records: one value of an FDDI interface each ----

// An interface number and a one-byte value.
#define CIFFD_BYTE_FIELDS(X)                                                                                 \
    X(FIELD, ino, unsb, 1, BYTE, UINT8, "ino")                                                               \
    X(FIELD, val, byte, 1, BYTE, UINT8, "Value")
// An interface number and a signed 16-bit value.
#define CIFFD_SHORT_FIELDS(X)                                                                                \
    X(FIELD, ino, unsb, 1, BYTE, UINT8, "ino")                                                               \
    X(FIELD, pad4, byte, 1, BYTE, UINT8, "Padding Field")                                                    \
    X(FIELD, val, swrd, 1, short, INT16, "Value")

SRAM_RECORD(CIFFDQTRecord, "IFFDQT", SR_IFCS, 3, SR_IFFDQT, 13, CIFFD_BYTE_FIELDS);
SRAM_RECORD(CIFFDXTRecord, "IFFDXT", SR_IFCS, 3, SR_IFFDXT, 14, CIFFD_BYTE_FIELDS);
SRAM_RECORD(CIFFDCORecord, "IFFDCO", SR_IFCS, 3, SR_IFFDCO, 16, CIFFD_BYTE_FIELDS);
SRAM_RECORD(CIFFDPORecord, "IFFDPO", SR_IFCS, 3, SR_IFFDPO, 17, CIFFD_SHORT_FIELDS);
SRAM_RECORD(CIFFDSTRecord, "IFFDST", SR_IFCS, 3, SR_IFFDST, 18, CIFFD_BYTE_FIELDS);
SRAM_RECORD(CIFFDTTRecord, "IFFDTT", SR_IFCS, 3, SR_IFFDTT, 19, CIFFD_BYTE_FIELDS);
SRAM_RECORD(CIFFDLCARecord, "IFFDLCA", SR_IFCS, 3, SR_IFFDLCA, 20, CIFFD_BYTE_FIELDS);
SRAM_RECORD(CIFFDLCBRecord, "IFFDLCB", SR_IFCS, 3, SR_IFFDLCB, 21, CIFFD_BYTE_FIELDS);
SRAM_RECORD(CIFFDLAARecord, "IFFDLAA", SR_IFCS, 3, SR_IFFDLAA, 22, CIFFD_BYTE_FIELDS);
SRAM_RECORD(CIFFDLABRecord, "IFFDLAB", SR_IFCS, 3, SR_IFFDLAB, 23, CIFFD_BYTE_FIELDS);
SRAM_EMPTY_RECORD(CIFFDTOBRecord, "IFFDTOB", SR_IFCS, 3, SR_IFFDTOB, 25);
SRAM_EMPTY_RECORD(CIFFDTBARecord, "IFFDTBA", SR_IFCS, 3, SR_IFFDTBA, 26);
SRAM_EMPTY_RECORD(CIFFDTBBRecord, "IFFDTBB", SR_IFCS, 3, SR_IFFDTBB, 27);
SRAM_RECORD(CIFFDTNRecord, "IFFDTN", SR_IFCS, 3, SR_IFFDTN, 28, CIFFD_SHORT_FIELDS);
SRAM_RECORD(CIFFDAPLRecord, "IFFDAPL", SR_IFCS, 3, SR_IFFDAPL, 29, CIFFD_BYTE_FIELDS);
