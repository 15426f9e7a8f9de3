// WAN link option records of block 12: LLC type 2 settings per interface
// (SR_LLC), MAC-level filtering (SR_MCF), bandwidth reservation per interface
// and class (SR_BRS), WAN restoral (SR_WRS) and the ISDN line (SR_ISDN).
#pragma once

#include "sram/recorddecl.h"

// ---- LLC type 2 ----

#define CLLC_CONF_FIELDS(X)                                                                                  \
    X(FIELD, intno, unsl, 1, DWORD, UINT32, "Interface Number")                                              \
    X(FIELD, t1, unsl, 1, DWORD, UINT32, "T1 - Reply Timer Value")                                           \
    X(FIELD, t2, unsl, 1, DWORD, UINT32, "T2 - Receive ACK Timer Value")                                     \
    X(FIELD, ti, unsl, 1, DWORD, UINT32, "Ti - Inactivity Timer Value")                                      \
    X(FIELD, n1, unsl, 1, DWORD, UINT32, "N1 - Maximum I-Field Size")                                        \
    X(FIELD, n2, unsl, 1, DWORD, UINT32, "N2 - Maximum Number of Retrans Value")                             \
    X(FIELD, n3, unsl, 1, DWORD, UINT32, "N3 - Number of I-Frames Received Before ACK")                      \
    X(FIELD, tw, unsl, 1, DWORD, UINT32, "Transmit Window Value")                                            \
    X(FIELD, rw, unsl, 1, DWORD, UINT32, "Receive Window Value - Not Used By LLC FSM")                       \
    X(FIELD, nw, unsl, 1, DWORD, UINT32, "Acks Needed to Include Window")                                    \
    X(FIELD, acc, unsl, 1, DWORD, UINT32, "Access Priority")                                                 \
    X(ARRAY, resr, unsl, 8, DWORD, UINT32, "32-Bytes Reserved")
// Record 90 of block 12, built from the list above: eleven 32-bit parameters, then resr as 8 × 4 =
// 32 bytes, so the fields come to 11 × 4 + 32 = 76 bytes. Each row of a field list gives, in
// order, FIELD or ARRAY, the member name, a type tag, the element count, the C++ member type, the
// sized type and the description text. Rows follow the record's byte order, so inserting or
// reordering one moves every field after it.
SRAM_RECORD(CLLC_CONFRecord, "LLC_CONF", SR_LLC, 12, SR_LLC_CONF, 90, CLLC_CONF_FIELDS);

// ---- Bandwidth reservation (the per-protocol and per-filter element
// records are in isdnelementrecords.h) ----

// Bandwidth reservation on one interface. Its listing names the type BW_BW,
// without the SR_ prefix.
#define CBW_FIELDS(X)                                                                                        \
    X(FIELD, interfaceno, intl, 1, int, INT32, "Interface Number")                                           \
    X(FIELD, enabled, intl, 1, int, INT32, "Interface Enabled or Not for the Net")                           \
    X(FIELD, total_bw, intl, 1, int, INT32, "Total Bandwidth Utilized in Percentage")                        \
    X(FIELD, num_classes, intl, 1, int, INT32, "Number of Classes")                                          \
    X(FIELD, pad1, intl, 1, int, INT32, "Dummy Padding Field")                                               \
    X(FIELD, circ, intl, 1, int, INT32, "Circuit Number")                                                    \
    X(FIELD, type, intl, 1, int, INT32, "Type of BRS Element")                                               \
    X(FIELD, class_name, char, 10, CString, CString, "Class Name")                                           \
    X(FIELD, pad2, unss, 1, WORD, UINT16, "Dummy Padding Field")
// Record 61. Seven 32-bit ints take 28 bytes and class_name adds 10, reaching 38. pad2 then brings
// the total to 40, a multiple of four. interfaceno, circ, type and a 10-character name also appear
// in CLASS (record 62), which uses the same SR_BRS block constant. Both carry a type field
// described as the type of BRS element.
SRAM_RECORD(CBWRecord, "BW", SR_BRS, 12, BW_BW, 61, CBW_FIELDS);

// One bandwidth reservation class of an interface.
#define CCLASS_FIELDS(X)                                                                                     \
    X(FIELD, interfaceno, intl, 1, int, INT32, "Interface Number")                                           \
    X(FIELD, bw_percent, intl, 1, int, INT32, "Percentage of Bandwidth Reserved")                            \
    X(FIELD, name, char, 10, CString, CString, "Class Name")                                                 \
    X(FIELD, local_class, byte, 1, BYTE, UINT8, "Class for Local Traffic Cannot Be Deleted")                 \
    X(FIELD, pad2, byte, 1, BYTE, UINT8, "Dummy Padding Field")                                              \
    X(FIELD, pad3, intl, 1, int, INT32, "Dummy Padding Field")                                               \
    X(FIELD, protocols, intl, 1, int, INT32, "Bit Set if Protocol Active for this Class")                    \
    X(FIELD, filters, intl, 1, int, INT32, "Bit Set if Special Filter is Set")                               \
    X(FIELD, pad4, intl, 1, int, INT32, "Dummy Padding Field")                                               \
    X(FIELD, circ, intl, 1, int, INT32, "Circuit Number")                                                    \
    X(FIELD, type, intl, 1, int, INT32, "Type of BRS Element")
// Record 62. The two leading ints end at 8 and name ends at 18. local_class and pad2 bring the
// offset to 20, so pad3 and the ints after it start on four-byte boundaries, and the fields end at
// 44. protocols and filters are bit sets, one bit per active protocol or special filter.
// local_class marks the class for local traffic, which its description says cannot be deleted.
SRAM_RECORD(CCLASSRecord, "CLASS", SR_BRS, 12, BW_CLASS, 62, CCLASS_FIELDS);

// ---- MAC-level filtering ----

// MAC filtering is on.
SRAM_EMPTY_RECORD(CMCF_ENABRecord, "MCF_ENAB", SR_MCF, 12, SR_MCF_ENAB, 81);

// The MAC filter of one port: the lists that apply (MCF_FLST flid), the
// direction, and what happens to frames that no list decides.
#define CMCF_FILT_FIELDS(X)                                                                                  \
    X(FIELD, def_action, unsb, 1, BYTE, UINT8, "INCLUDE or EXCLUDE")                                         \
    X(FIELD, ena, unsb, 1, BYTE, UINT8, "ENABLED or DISABLED")                                               \
    X(FIELD, io_dir, unsb, 1, BYTE, UINT8, "INPUT or OUTPUT")                                                \
    X(FIELD, def_tag, unsb, 1, BYTE, UINT8, "Tag to Use if the Action is Tag 1-255")                         \
    X(FIELD, ifc, unsb, 1, BYTE, UINT8, "Port Number for this Filter")                                       \
    X(ARRAY, flids, unsb, 33, BYTE, UINT8, "An Array of Filter-Lists")                                       \
    X(FIELD, cache, unss, 1, WORD, UINT16, "Cache Size for the Filter")
// Record 82. Five one-byte settings come first, then flids with room for 33 filter-list IDs of one
// byte each, so any ID from 1 to 255 fits. These 38 bytes leave cache, the only 16-bit field, at
// an even offset, and the fields end at 40. By its description, def_tag applies only when the
// action is tag.
SRAM_RECORD(CMCF_FILTRecord, "MCF_FILT", SR_MCF, 12, SR_MCF_FILT, 82, CMCF_FILT_FIELDS);

// The header of one filter list; MCF_FILT flids and MCF_FITM flid refer to it by its ID. name has
// 17 bytes and its description calls it null terminated, so at most 16 characters fit. Every field
// is a single byte or a character, so the list has no padding and comes to 20 bytes.
#define CMCF_FLST_FIELDS(X)                                                                                  \
    X(FIELD, flid, unsb, 1, BYTE, UINT8, "Filter-List ID From 1 to 255 Inclusive")                           \
    X(FIELD, action, byte, 1, BYTE, UINT8, "EXCLUDE or INCLUDE")                                             \
    X(FIELD, tag, unsb, 1, BYTE, UINT8, "Tag to Use if the Action is TAG")                                   \
    X(FIELD, name, char, 17, CString, CString, "Null Terminated Filter-List Name String")
// Record 83. The list's comparisons are MCF_FITM records (84) that carry the same flid.
SRAM_RECORD(CMCF_FLSTRecord, "MCF_FLST", SR_MCF, 12, SR_MCF_FLST, 83, CMCF_FLST_FIELDS);

// One comparison of a filter list: a value compared under a mask with the
// source address, the destination address or protocol bytes of a frame.
#define CMCF_FITM_FIELDS(X)                                                                                  \
    X(FIELD, flid, unsb, 1, BYTE, UINT8, "Filter-List ID for this Item")                                     \
    X(FIELD, length, unsb, 1, BYTE, UINT8, "Bytes to Compare")                                               \
    X(FIELD, ctype, unsb, 1, BYTE, UINT8, "MCF_SRCADDR - MCF_DSTADDR - MCF_PRTADDR")                         \
    X(FIELD, cop, unsb, 1, BYTE, UINT8, "Continuation Operator")                                             \
    X(FIELD, opp, unsb, 1, BYTE, UINT8, "Open or Close Parens Modifier")                                     \
    X(FIELD, op, unsb, 1, BYTE, UINT8, "Operator to Use in Comparison")                                      \
    X(FIELD, offset, unss, 1, WORD, UINT16, "Offset in MCF_PROT ctype")                                      \
    X(ARRAY, val, unsb, 8, BYTE, UINT8, "Value to Compare")                                                  \
    X(ARRAY, msk, unsb, 8, BYTE, UINT8, "Mask to Use")
// Record 84. Six one-byte fields end at offset 6, so offset, a 16-bit position used with the
// MCF_PROT kind of ctype, starts at an even offset. val and msk follow with 8 bytes each, giving
// 24 bytes in all, and they hold the bytes that length counts. cop and opp chain this item with
// others of the same flid; their descriptions call them a continuation operator and a parenthesis
// modifier.
SRAM_RECORD(CMCF_FITMRecord, "MCF_FITM", SR_MCF, 12, SR_MCF_FITM, 84, CMCF_FITM_FIELDS);

// ---- WAN restoral ----

#define CWRSBLK_FIELDS(X)                                                                                    \
    X(FIELD, wr_opts, bits, 1, WORD, UINT16, "Restoral Global Options")                                      \
    X(FIELD, wr_deprecated, unss, 1, WORD, UINT16, "Count of Mapping Entries")                               \
    X(FIELD, wr_def_stab, unss, 1, WORD, UINT16, "Default Stabilization Time in Seconds")                    \
    X(FIELD, wr_def_up, unss, 1, WORD, UINT16, "Default First-Test Time in Seconds")
// Record 75: four 16-bit values, 8 bytes. wr_def_stab and wr_def_up are defaults in plain seconds.
// Each WRSMAP carries its own 32-bit wr_stab and wr_up, which their descriptions give as seconds
// plus one. So a 30-second default is stored here as 30, but a mapping's 30-second time is stored
// as 31.
SRAM_RECORD(CWRSBLKRecord, "WRSBLK", SR_WRS, 12, SR_WRSBLK, 75, CWRSBLK_FIELDS);

// A primary interface and the secondary that takes over when it fails.
#define CWRSMAP_FIELDS(X)                                                                                    \
    X(FIELD, wr_opts, bits, 1, WORD, UINT16, "Restoral Options")                                             \
    X(FIELD, wr_pnetno, unsb, 1, BYTE, UINT8, "Primary Network Interface")                                   \
    X(FIELD, wr_snetno, unsb, 1, BYTE, UINT8, "Secondary Network Interface")                                 \
    X(FIELD, wr_unused, bits, 1, WORD, UINT16, "Unused - Was wr_attrib")                                     \
    X(FIELD, wr_retry, unsb, 1, BYTE, UINT8, "Retry Secondary N Times")                                      \
    X(FIELD, wr_padda, unsb, 1, BYTE, UINT8, "Padd and Initialize to Zero")                                  \
    X(FIELD, wr_scall, unss, 1, WORD, UINT16, "Call Secondary Periodically N Minutes")                       \
    X(FIELD, wr_paddb, unss, 1, WORD, UINT16, "Padd and Initialize")                                         \
    X(FIELD, wr_stab, unsl, 1, DWORD, UINT32, "Stabilization Time in seconds + 1")                           \
    X(FIELD, wr_up, unsl, 1, DWORD, UINT32, "First Stabilzation Time in seconds + 1")                        \
    X(FIELD, wr_rsvd3, unsl, 1, DWORD, UINT32, "Reserved and Initialized to Zero")
// Record 76, one per primary and secondary pair. Offsets: wr_opts 0, the two interface numbers 2
// and 3, wr_unused 4, wr_retry and wr_padda 6 and 7, wr_scall 8, wr_paddb 10. paddb brings the
// 16-bit run to 12, so the three 32-bit fields start on a four-byte boundary and end at 24.
// wr_scall counts minutes, while the times after it count seconds.
SRAM_RECORD(CWRSMAPRecord, "WRSMAP", SR_WRS, 12, SR_WRSMAP, 76, CWRSMAP_FIELDS);

// ---- ISDN line (the ISDN interface record ISDNBLK is in isdnelementrecords.h) ----

// The switch variant, directory numbers, TEIs and service profile
// identifiers of one line. Directory numbers and SPIDs are byte arrays holding
// the characters of the number, unused bytes 0.
#define CISDNBLK1_FIELDS(X)                                                                                  \
    X(FIELD, is_netn, unsb, 1, BYTE, UINT8, "Network Interface Number")                                      \
    X(FIELD, swv_model, byte, 1, BYTE, UINT8, "Switch Variant Model")                                        \
    X(ARRAY, dn0, byte, 20, BYTE, UINT8, "Directory Number 0")                                               \
    X(ARRAY, dn1, byte, 20, BYTE, UINT8, "Directory Number 1")                                               \
    X(ARRAY, sigtei, byte, 2, BYTE, UINT8, "Signalling and Maintainance TEIs")                               \
    X(FIELD, is_ps1, unsb, 1, BYTE, UINT8, "Non-Zero If Should Detect PS1")                                  \
    X(ARRAY, spid_1, byte, 21, BYTE, UINT8, "Service Profile ID")                                            \
    X(ARRAY, spid_2, byte, 21, BYTE, UINT8, "Second Service Profile ID")                                     \
    X(FIELD, multipt, unsb, 1, BYTE, UINT8, "Non-Zero If Multipoint")
// Record 71 is made only of bytes, so no padding arises. Offsets: is_netn 0, swv_model 1, dn0 2,
// dn1 22, sigtei 42, is_ps1 44, spid_1 45, spid_2 66 and multipt 87, 88 bytes in all. A directory
// number can fill all 20 bytes and a SPID all 21, so reading code must stop at the array length as
// well as at a 0.
SRAM_RECORD(CISDNBLK1Record, "ISDNBLK1", SR_ISDN, 12, SR_ISDNBLK1, 71, CISDNBLK1_FIELDS);
