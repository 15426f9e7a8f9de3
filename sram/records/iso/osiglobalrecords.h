// Router-wide OSI routing records (block 10, SR_ISO): the global IS-IS and
// ES-IS settings with the router's own area address and system ID, manual area
// addresses, the NSAP of the phase-IV compatibility settings, domain and area
// passwords, integrated IS-IS for IP and phase V on.
//
// NSAPs, area addresses and system IDs are arrays of encoded octets (first
// octet at index 0) with a length byte saying how many are significant; the
// whole array is carried and listed whatever the length says.
//
// Passwords (ISPWD) are written to the image as given and listed as
// "********" when set.
#pragma once

#include "sram/recorddecl.h"

// The global IS-IS and ES-IS settings; length, add4 and sys_id are the
// router's own area address and system ID.
#define CISGLOB_FIELDS(X)                                                                                    \
    X(FIELD, iso_enable, byte, 1, int, BOOL, "Is ISO enabled")                                               \
    X(FIELD, istype, byte, 1, BYTE, UINT8, "IS type")                                                        \
    X(FIELD, domidlen, unsb, 1, BYTE, UINT8, "Routing domain ID length")                                     \
    X(FIELD, nsynareas, unss, 1, WORD, UINT16, "Maximum number of synonymous areas")                         \
    X(ARRAY, lspbufsz, unss, 2, WORD, UINT16, "LSP buffer size")                                             \
    X(FIELD, nisadjs, unss, 1, WORD, UINT16, "Maximum number of IS adjacencies")                             \
    X(FIELD, nesadjs, unss, 1, WORD, UINT16, "Maximum number of ES adjacencies")                             \
    X(FIELD, nareas, unss, 1, WORD, UINT16, "Maximum number of areas")                                       \
    X(FIELD, nes_area, unss, 1, WORD, UINT16, "Maximum number of ESs per area")                              \
    X(FIELD, niradd, unss, 1, WORD, UINT16, "Maximum number of internal reachable addresses")                \
    X(FIELD, neradd, unss, 1, WORD, UINT16, "Maximum number of external reachable addresses")                \
    X(FIELD, nlsus, unss, 1, WORD, UINT16, "Maximum number of link state updates")                           \
    X(FIELD, ei_chksum, byte, 1, int, BOOL, "Checksum in use flag")                                          \
    X(FIELD, ei_init_op, byte, 1, int, BOOL, "ES-IS initialization option flag")                             \
    X(FIELD, ii_auth, byte, 1, BYTE, UINT8, "IS-IS authentication flag")                                     \
    X(PAD)                                                                                                   \
    X(FIELD, length, unsb, 1, BYTE, UINT8, "Length of address")                                              \
    X(ARRAY, add4, unsb, 18, BYTE, UINT8, "Area address")                                                    \
    X(ARRAY, sys_id, unsb, 8, BYTE, UINT8, "System ID")                                                      \
    X(FIELD, csnp_tmr, unss, 1, WORD, UINT16, "Complete SNP interval")                                       \
    X(FIELD, psnp_tmr, unss, 1, WORD, UINT16, "Partial SNP interval")                                        \
    X(FIELD, mnlspgen_tmr, unss, 1, WORD, UINT16, "Min LSP generation interval")                             \
    X(FIELD, mxlspgen_tmr, unss, 1, WORD, UINT16, "Max LSP generation interval")                             \
    X(FIELD, mnlspxmt_tmr, unss, 1, WORD, UINT16, "Min LSP transmission interval")                           \
    X(FIELD, mnbrlspxmt_tmr, unss, 1, WORD, UINT16, "Min broadcast LSP transmission")                        \
    X(FIELD, wtg_tmr, unss, 1, WORD, UINT16, "Waiting time")                                                 \
    X(FIELD, driih, unss, 1, WORD, UINT16, "DR IS-IS hello interval")                                        \
    X(ARRAY, vkValg, byte, 2, BYTE, UINT8, "Routing algorithm for Corvane V")                                \
    X(FIELD, ei_pollesh, unss, 1, WORD, UINT16, "Suggested ES configuration polling rate")
SRAM_RECORD(CISGLOBRecord, "ISGLOB", SR_ISO, 10, SR_ISGLOB, 20, CISGLOB_FIELDS);

// One manual area address.
#define CISAADD_FIELDS(X)                                                                                    \
    X(FIELD, length, unsb, 1, BYTE, UINT8, "Length of address")                                              \
    X(ARRAY, add1, unsb, 18, BYTE, UINT8, "Area address")
SRAM_RECORD(CISAADDRecord, "ISAADD", SR_ISO, 10, SR_ISAADD, 8, CISAADD_FIELDS);

// The NSAP of the phase-IV and OSI compatibility settings.
#define CISIVINFO_FIELDS(X)                                                                                  \
    X(FIELD, nsap_len, unsb, 1, BYTE, UINT8, "NSAP length")                                                  \
    X(ARRAY, nsap, byte, 20, BYTE, UINT8, "NSAP")
SRAM_RECORD(CISIVINFORecord, "ISIVINFO", SR_ISO, 10, SR_ISIVINFO, 19, CISIVINFO_FIELDS);

// The passwords of the routing domain or of the area; all three receive
// passwords are carried whatever nrcvpwds says.
#define CISPWD_FIELDS(X)                                                                                     \
    X(FIELD, type, byte, 1, BYTE, UINT8, "Domain area or circuit")                                           \
    X(FIELD, xmt_pwd, char, 16, CString, Secret, "Transmit password")                                        \
    X(FIELD, nrcvpwds, unsb, 1, BYTE, UINT8, "Number of receive passwords")                                  \
    X(TEXTS, rcv_pwd, char, 3, 16, Secret, "Receive passwords")
SRAM_RECORD(CISPWDRecord, "ISPWD", SR_ISO, 10, SR_ISPWD, 12, CISPWD_FIELDS);

// Integrated IS-IS for IP on or off.
#define CDIIGLOB_FIELDS(X) X(FIELD, dii_enable, byte, 1, int, BOOL, "Dual ISIS is enabled")
SRAM_RECORD(CDIIGLOBRecord, "DIIGLOB", SR_ISO, 10, SR_DIIGLOB, 21, CDIIGLOB_FIELDS);

// One IP summary address of integrated IS-IS with the default, delay, expense
// and error metrics.
#define CDIISUMADD_FIELDS(X)                                                                                 \
    X(FIELD, if_num, unss, 1, WORD, UINT16, "Interface number")                                              \
    X(FIELD, addr, unsl, 1, CIPAddress, CIPAddress, "Summary address")                                       \
    X(FIELD, mask, unsl, 1, CIPAddress, CIPAddress, "Address mask")                                          \
    X(PAD)                                                                                                   \
    X(FIELD, def_metric, unsb, 1, BYTE, UINT8, "def_metric")                                                 \
    X(FIELD, del_metric, unsb, 1, BYTE, UINT8, "del_metric")                                                 \
    X(FIELD, exp_metric, unsb, 1, BYTE, UINT8, "exp_metric")                                                 \
    X(FIELD, err_metric, unsb, 1, BYTE, UINT8, "err_metric")
SRAM_RECORD(CDIISUMADDRecord, "DIISUMADD", SR_ISO, 10, SR_DIISUMADD, 22, CDIISUMADD_FIELDS);

// Phase V routing is on: a record without a body.
SRAM_EMPTY_RECORD(CVKVENABLERecord, "VKVENABLE", SR_ISO, 10, SR_VKVENABLE, 23);

// Route import and default-route origination of integrated IS-IS.
#define CI3GLOB_FIELDS(X)                                                                                    \
    X(FIELD, i3compare, byte, 1, BYTE, UINT8, "ISIS internal/external metric comparison flag")               \
    X(FIELD, i3imprip, byte, 1, int, BOOL, "Import RIP routes to I ISIS")                                    \
    X(FIELD, i3impegp, byte, 1, int, BOOL, "Import EGP routes to I ISIS")                                    \
    X(FIELD, i3origdefrte, byte, 1, int, BOOL, "I ISIS will originate default route")                        \
    X(FIELD, i3odrmtype, byte, 1, BYTE, UINT8, "Metric type to use for default route")                       \
    X(FIELD, i3odrmetric, byte, 1, BYTE, UINT8, "Metric value to use for default route")
SRAM_RECORD(CI3GLOBRecord, "I3GLOB", SR_ISO, 10, SR_I3GLOB, 24, CI3GLOB_FIELDS);

#define CI3GLOB2_FIELDS(X)                                                                                   \
    X(FIELD, i3impbgp, byte, 1, BYTE, UINT8, "Import BGP Routes to I ISIS if Set as TRUE")
SRAM_RECORD(CI3GLOB2Record, "I3GLOB2", SR_ISO, 10, SR_I3GLOB2, 31, CI3GLOB2_FIELDS);
