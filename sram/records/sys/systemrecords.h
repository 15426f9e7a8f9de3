// Records of the system block (block 2, SR_SYS): host name, contact and
// location, image version, packet buffers, logging level and disposition,
// console and out-of-band management port, system password and router users,
// time-of-day servers, disabled and WAN-reserved interfaces, the ISDN and
// V.25bis address maps, patches of router variables, and the records whose
// presence is their whole content.
//
// Passwords (PSWD, USER) are written to the image exactly as given (the editor
// hands USER its password already scrambled) and listed as "********".
#pragma once

#include "sram/recorddecl.h"

// ---- Single-field records ----

#define CHOST_FIELDS(X) X(FIELD, hostname, string, 80, CString, CString, "Hostname")
// Across this header and the event logging one, block 2 uses record numbers 1 to 47, each exactly
// once, and HOST takes 1. The hostname field is declared string with length 80, the same shape as
// CONTACT (24) and LOCATION (25), while fixed text such as the passwords uses the char type.
SRAM_RECORD(CHOSTRecord, "HOST", SR_SYS, 2, SR_HOST, 1, CHOST_FIELDS);

#define CMAXP_FIELDS(X) X(FIELD, maxp, unss, 1, WORD, UINT16, "Maximum number of packet buffers")
// Two separate records describe the packet buffers: MAXP (2) holds how many there are and PSIZ (3)
// holds the largest packet. Each is an unsigned 16-bit value, so each ranges 0 to 65535.
SRAM_RECORD(CMAXPRecord, "MAXP", SR_SYS, 2, SR_MAXP, 2, CMAXP_FIELDS);

#define CPSIZ_FIELDS(X) X(FIELD, maxpsize, unss, 1, WORD, UINT16, "Maximum packet size")
SRAM_RECORD(CPSIZRecord, "PSIZ", SR_SYS, 2, SR_PSIZ, 3, CPSIZ_FIELDS);

#define CLOGL_FIELDS(X) X(FIELD, log_level, unss, 1, WORD, UINT16, "Initial logging level")
// LOGL keeps its level as an unsigned WORD, while LOGD below uses the signed swrd type held in a
// short. So a stored 0xFFFF lists as 65535 here but as -1 there.
SRAM_RECORD(CLOGLRecord, "LOGL", SR_SYS, 2, SR_LOGL, 4, CLOGL_FIELDS);

#define CINTDIS_FIELDS(X) X(FIELD, srintno, unsb, 1, BYTE, UINT8, "Interface number")
// One unsigned byte names the interface, so interface numbers 0 to 255 fit. INTRST (28) has the
// same one-byte shape for an interface reserved for WAN use.
SRAM_RECORD(CINTDISRecord, "INTDIS", SR_SYS, 2, SR_INTDIS, 5, CINTDIS_FIELDS);

#define CLOGD_FIELDS(X) X(FIELD, logd, swrd, 1, short, INT16, "Initial logging dispostion")
SRAM_RECORD(CLOGDRecord, "LOGD", SR_SYS, 2, SR_LOGD, 6, CLOGD_FIELDS);

#define CVERS_FIELDS(X) X(FIELD, version, unss, 1, WORD, UINT16, "SRAM version number")
// The image version is a plain unsigned 16-bit number. BHRS below follows with the bug halt
// restart counter in the same width.
SRAM_RECORD(CVERSRecord, "VERS", SR_SYS, 2, SR_VERS, 7, CVERS_FIELDS);

#define CBHRS_FIELDS(X) X(FIELD, bhrs, unss, 1, WORD, UINT16, "Bug halt restart counter")
SRAM_RECORD(CBHRSRecord, "BHRS", SR_SYS, 2, SR_BHRS, 8, CBHRS_FIELDS);

// PPASS, MSIG and DGNREM each carry a single one-byte field named dummy. PPASS and DGNREM declare
// it byte and MSIG declares it unsb, and all three hold it as BYTE.
#define CPPASS_FIELDS(X) X(FIELD, dummy, byte, 1, BYTE, UINT8, "Dummy field")
SRAM_RECORD(CPPASSRecord, "PPASS", SR_SYS, 2, SR_PPASS, 9, CPPASS_FIELDS);

// The password field is 8 characters with the Secret listing type, which the USER password also
// uses. The USER field is 9 characters instead.
#define CPSWD_FIELDS(X) X(FIELD, password, char, 8, CString, Secret, "System password")
SRAM_RECORD(CPSWDRecord, "PSWD", SR_SYS, 2, SR_PSWD, 10, CPSWD_FIELDS);

#define CCLOG_FIELDS(X) X(FIELD, enabled, byte, 1, int, BOOL, "Console logging enabled")
// A single stored byte is held in an int and listed as BOOL. The VKST record of block 8 uses the
// same int and BOOL pairing for its 16-bit signed value.
SRAM_RECORD(CCLOGRecord, "CLOG", SR_SYS, 2, SR_CLOG, 11, CCLOG_FIELDS);

#define CMSIG_FIELDS(X) X(FIELD, dummy, unsb, 1, BYTE, UINT8, "Dummy field")
SRAM_RECORD(CMSIGRecord, "MSIG", SR_SYS, 2, SR_MSIG, 12, CMSIG_FIELDS);

#define CIACTIM_FIELDS(X) X(FIELD, timer, unss, 1, WORD, UINT16, "Inactivity timer (in minutes)")
// The timer counts minutes as an unsigned 16-bit value, so it reaches at most 65535 minutes, about
// 45.5 days.
SRAM_RECORD(CIACTIMRecord, "IACTIM", SR_SYS, 2, SR_IACTIM, 13, CIACTIM_FIELDS);

#define CDGNREM_FIELDS(X) X(FIELD, dummy, byte, 1, BYTE, UINT8, "Dummy field")
SRAM_RECORD(CDGNREMRecord, "DGNREM", SR_SYS, 2, SR_DGNREM, 14, CDGNREM_FIELDS);

#define CCONTACT_FIELDS(X) X(FIELD, contact, string, 80, CString, CString, "Contact name for router")
SRAM_RECORD(CCONTACTRecord, "CONTACT", SR_SYS, 2, SR_CONTACT, 24, CCONTACT_FIELDS);

#define CLOCATION_FIELDS(X) X(FIELD, location, string, 80, CString, CString, "Physical location of this node")
SRAM_RECORD(CLOCATIONRecord, "LOCATION", SR_SYS, 2, SR_LOCATION, 25, CLOCATION_FIELDS);

#define CINTRST_FIELDS(X) X(FIELD, intrst_wan, unsb, 1, BYTE, UINT8, "Interface Reserved for WAN")
SRAM_RECORD(CINTRSTRecord, "INTRST", SR_SYS, 2, SR_INTRST, 28, CINTRST_FIELDS);

#define CPTON_USER_PW_FIELDS(X) X(FIELD, pton_pass_flag, unsb, 1, BYTE, UINT8, "Password Flag")
// The password flag is one unsigned byte, kept in its own record (31), apart from PSWD (10) and
// USER (26).
SRAM_RECORD(CPTON_USER_PWRecord, "PTON_USER_PW", SR_SYS, 2, SR_PTON_USER_PW, 31, CPTON_USER_PW_FIELDS);

#define CBAUDRATE_FIELDS(X) X(FIELD, raw_baud, unsl, 1, DWORD, UINT32, "Console baudrate")
// BAUDRATE and OBM_SPEED (46) share the same shape: one unsigned 32-bit rate held as a DWORD.
SRAM_RECORD(CBAUDRATERecord, "BAUDRATE", SR_SYS, 2, SR_BAUDRATE, 40, CBAUDRATE_FIELDS);

#define COBM_ADDR_FIELDS(X) X(FIELD, obm_addr, unsl, 1, CIPAddress, CIPAddress, "OBM IP Address")
// The out-of-band management address uses the same unsigned 32-bit wire type as the DWORD fields
// but is held and listed as a CIPAddress. The time-server hosts of DAYTIME use the same pairing.
SRAM_RECORD(COBM_ADDRRecord, "OBM_ADDR", SR_SYS, 2, SR_OBM_ADDR, 45, COBM_ADDR_FIELDS);

#define COBM_SPEED_FIELDS(X) X(FIELD, obm_speed, unsl, 1, DWORD, UINT32, "OBM Baudrate")
SRAM_RECORD(COBM_SPEEDRecord, "OBM_SPEED", SR_SYS, 2, SR_OBM_SPEED, 46, COBM_SPEED_FIELDS);

#define COBM_RTS_FIELDS(X) X(FIELD, rts_state, unss, 1, WORD, UINT16, "Ready to Send State")
SRAM_RECORD(COBM_RTSRecord, "OBM_RTS", SR_SYS, 2, SR_OBM_RTS, 47, COBM_RTS_FIELDS);

// ---- Records without a body ----

SRAM_EMPTY_RECORD(CINTMNTRecord, "INTMNT", SR_SYS, 2, SR_INTMNT, 23);
// SRAM_EMPTY_RECORD takes no field list, so these records carry no field members. Seven are
// declared: INTMNT (23) above, then HUBTYPE through TEMP_DS1620.
SRAM_EMPTY_RECORD(CHUBTYPERecord, "HUBTYPE", SR_SYS, 2, SR_HUBTYPE, 33);
// The three script records take the consecutive numbers 35, 36 and 37, all without a body.
SRAM_EMPTY_RECORD(CSCRIPT_HDRRecord, "SCRIPT_HDR", SR_SYS, 2, SR_SCRIPT_HDR, 35);
SRAM_EMPTY_RECORD(CSCRIPT_TXTRecord, "SCRIPT_TXT", SR_SYS, 2, SR_SCRIPT_TXT, 36);
SRAM_EMPTY_RECORD(CSCRIPT_RULERecord, "SCRIPT_RULE", SR_SYS, 2, SR_SCRIPT_RULE, 37);
SRAM_EMPTY_RECORD(CMRINGRecord, "MRING", SR_SYS, 2, SR_MRING, 39);
SRAM_EMPTY_RECORD(CTEMP_DS1620Record, "TEMP_DS1620", SR_SYS, 2, SR_TEMP_DS1620, 44);

// ---- Router users ----

// One router user; bits 7 to 15 of permission pass through unchanged.
#define CUSER_FIELDS(X)                                                                                      \
    X(FIELD, name, char, 9, CString, CString, "Name of the user")                                            \
    X(FIELD, password, char, 9, CString, Secret, "Password")                                                 \
    X(FIELD, permission, bits, 1, WORD, UINT16, "Permission level")                                          \
    X(FLAG, permission, cfg_read, 0, "Configuration read")                                                   \
    X(FLAG, permission, cfg_write, 1, "Configuration write")                                                 \
    X(FLAG, permission, op_read, 2, "Operation read")                                                        \
    X(FLAG, permission, op_write, 3, "Operation write")                                                      \
    X(FLAG, permission, usr_read, 4, "User read")                                                            \
    X(FLAG, permission, usr_write, 5, "User write")                                                          \
    X(FLAG, permission, raduror, 6, "Raduror access only")
// The seven flags name bits 0 to 6 of the one permission WORD. For example, a stored 0x0005 sets
// cfg_read (bit 0) and op_read (bit 2) and leaves the other five flags clear. Name and password
// are each 9 characters.
SRAM_RECORD(CUSERRecord, "USER", SR_SYS, 2, SR_USER, 26, CUSER_FIELDS);

// ---- Address maps ----

// One entry of the ISDN address map.
#define CCIRMAP_FIELDS(X)                                                                                    \
    X(PAD)                                                                                                   \
    X(FIELD, is_asign, char, 24, CString, CString, "Network Address Assigned Name")                          \
    X(PAD)                                                                                                   \
    X(FIELD, is_dial, char, 32, CString, CString, "Dial Address in ASCII")                                   \
    X(PAD)                                                                                                   \
    X(FIELD, is_subdial, char, 32, CString, CString, "Subdial Address in ASCII")                             \
    X(FIELD, is_rsv1, unss, 1, WORD, UINT16, "Reserved and Assigned 0")                                      \
    X(FIELD, is_rsv2, unss, 1, WORD, UINT16, "Reserved and Assigned 0")
// The three text fields are 24, 32 and 32 characters, each preceded by an X(PAD) entry, and the
// entry ends with two reserved WORDs. V25BCIRMAP (34) follows the same pattern with a single pad,
// placed before its dial address.
SRAM_RECORD(CCIRMAPRecord, "CIRMAP", SR_SYS, 2, SR_CIRMAP, 27, CCIRMAP_FIELDS);

// One entry of the V.25bis address map.
#define CV25BCIRMAP_FIELDS(X)                                                                                \
    X(FIELD, v25b_assign, char, 24, CString, CString, "Address name")                                        \
    X(PAD)                                                                                                   \
    X(FIELD, v25b_dial, char, 32, CString, CString, "Dial address")                                          \
    X(FIELD, v25_rsv1, unss, 1, WORD, UINT16, "Reserved")                                                    \
    X(FIELD, v25_rsv2, unss, 1, WORD, UINT16, "Reserved")
SRAM_RECORD(CV25BCIRMAPRecord, "V25BCIRMAP", SR_SYS, 2, SR_V25BCIRMAP, 34, CV25BCIRMAP_FIELDS);

// ---- Time of day ----

// The time zone and up to eight time servers; element i of host and of
// update describe the same server.
#define CDAYTIME_FIELDS(X)                                                                                   \
    X(FIELD, zone, intf, 1, int, INT32, "Signed minutes from GMT")                                           \
    X(ARRAY, host, unsl, 8, CIPAddress, CIPAddress, "IP Address of host")                                    \
    X(ARRAY, update, intf, 8, int, INT32, "Minutes between sync requests")
// zone is a signed 32-bit count of minutes, so a zone five hours behind GMT is stored as -300.
// update is also signed 32-bit, while host is read as unsigned 32-bit and held as a CIPAddress.
SRAM_RECORD(CDAYTIMERecord, "DAYTIME", SR_SYS, 2, SR_DAYTIME, 29, CDAYTIME_FIELDS);

// ---- Patches, name cache, buffers ----

// One patched router variable, named by text.
#define CPATCH_FIELDS(X)                                                                                     \
    X(FIELD, value, unsl, 1, DWORD, UINT32, "Patched Value")                                                 \
    X(FIELD, name, char, 80, CString, CString, "Variable Name")
// The 32-bit value comes first in the body, followed by the 80-character name of the variable it
// replaces.
SRAM_RECORD(CPATCHRecord, "PATCH", SR_SYS, 2, SR_PATCH, 30, CPATCH_FIELDS);

#define CNB_FIELDS(X)                                                                                        \
    X(FIELD, nameCache, unsb, 1, BYTE, UINT8, "Name Cache")                                                  \
    X(FIELD, addName, unsb, 1, BYTE, UINT8, "AddName")                                                       \
    X(FIELD, serverTimeout, unsl, 1, DWORD, UINT32, "Server Timeout")                                        \
    X(FIELD, entryTimeout, unsl, 1, DWORD, UINT32, "Entry Timeout")                                          \
    X(FIELD, addTimeout, unsl, 1, DWORD, UINT32, "AddTimeout")
// Two one-byte settings come first, followed by three unsigned 32-bit timeouts.
SRAM_RECORD(CNBRecord, "NB", SR_SYS, 2, SR_NB, 32, CNB_FIELDS);

// The receive buffers of one interface.
#define CRCVBUFS_FIELDS(X)                                                                                   \
    X(FIELD, rpkt_int, unss, 1, WORD, UINT16, "Interface Number")                                            \
    X(FIELD, rpkt_buffs, unss, 1, WORD, UINT16, "Number of Buffers")
// Both values are unsigned 16-bit. RCVLOW (43) pairs an interface number with a buffer count in
// the same way, but in 32-bit fields.
SRAM_RECORD(CRCVBUFSRecord, "RCVBUFS", SR_SYS, 2, SR_RCVBUFS, 38, CRCVBUFS_FIELDS);

#define CDNTFYTIME_FIELDS(X)                                                                                 \
    X(FIELD, dntfy_int, unss, 1, WORD, UINT16, "dntfy_int")                                                  \
    X(FIELD, dntfy_tim, unss, 1, WORD, UINT16, "dntfy_tim")
// Two unsigned 16-bit fields whose listing descriptions are just their own field names.
SRAM_RECORD(CDNTFYTIMERecord, "DNTFYTIME", SR_SYS, 2, SR_DNTFYTIME, 42, CDNTFYTIME_FIELDS);

// An interface number and its receive buffer low-water mark, both 32 bits.
#define CRCVLOW_FIELDS(X)                                                                                    \
    X(FIELD, lwpkt, unsl, 1, DWORD, UINT32, "Interface Number")                                              \
    X(FIELD, lspkt_buffs, unsl, 1, DWORD, UINT32, "Receive Buffers")
SRAM_RECORD(CRCVLOWRecord, "RCVLOW", SR_SYS, 2, SR_RCVLOW, 43, CRCVLOW_FIELDS);
