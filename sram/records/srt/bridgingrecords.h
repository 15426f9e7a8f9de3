// Bridging records of block 13 (SR_SRT): bridging on or off, the bridge and
// its ports, the filtering database sizes, the DSAP, Ethernet-type and SNAP
// filters, static source-routing entries, NetBIOS filter lists, the LAN
// network manager link passwords, data-link switching and the boundary access
// node ports.
//
// The filters name the bridge ports they apply to by a 256-bit port map
// (sram/records/srt/portmap.h). The link passwords are written to the image
// as typed and listed as "********".
#pragma once

#include "sram/recorddecl.h"
#include "sram/records/srt/portmap.h"

// ---- Bridge and ports ----

#define CSRTBDG_ENBL_FIELDS(X) X(FIELD, bdg_enabled, unss, 1, WORD, UINT16, "Bridging enabled")
// The whole body is bdg_enabled, one 16-bit word declared as record 15 of block 13. It is a field
// apart from the srt_bdg_enable flag (bit 0 of bdg_opts in SRTBRIDGE). Nothing here copies one
// into the other, so an edit to one leaves the other as stored.
SRAM_RECORD(CSRTBDG_ENBLRecord, "SRTBDG_ENBL", SR_SRT, 13, SR_SRTBDG_ENBL, 15, CSRTBDG_ENBL_FIELDS);

// The bridge. Bits 8 to 31 of bdg_opts pass through unchanged.
#define CSRTBRIDGE_FIELDS(X)                                                                                 \
    X(FIELD, addr, byte, 6, CMACAddress, CMACAddress, "Bridge address")                                      \
    X(FIELD, prio, unss, 1, WORD, UINT16, "Bridge priority")                                                 \
    X(FIELD, bdg_opts, unsl, 1, DWORD, UINT32, "Bridge options")                                             \
    X(FLAG, bdg_opts, srt_bdg_enable, 0, "Bridge enable")                                                    \
    X(FLAG, bdg_opts, srt_vs_enable, 1, "SRB Virtual segment enabled")                                       \
    X(FLAG, bdg_opts, srt_fagaconv, 2, "FA<=>GA Conversion enabled")                                         \
    X(FLAG, bdg_opts, srt_lfbit_basic, 3, "LF bit interpretation; basic = 1")                                \
    X(FLAG, bdg_opts, srt_srtb_conv, 4, "SR-TB Conversion enabled")                                          \
    X(FLAG, bdg_opts, srt_8209_stp, 5, "IBM 8209 STP enabled")                                               \
    X(FLAG, bdg_opts, srt_stp_stp, 6, "STP enabled")                                                         \
    X(FLAG, bdg_opts, srt_dls_enb, 7, "DLS enabled")                                                         \
    X(FIELD, srb_bn, unsb, 1, BYTE, UINT8, "SRB bridge number")                                              \
    X(FIELD, sr_tbsgnm, unsl, 1, DWORD, UINT32, "SR-TB transparent virtual segment")                         \
    X(FIELD, sr_intsgnm, unsl, 1, DWORD, UINT32, "SRB internal virtual segment for 1:N")                     \
    X(FIELD, sr_nseg, unsl, 1, DWORD, UINT32, "SRB no of segm configured w/o internal seg")                  \
    X(FIELD, sr_mtu, unsl, 1, DWORD, UINT32, " SRB maximum transmission unit")                               \
    X(FIELD, sr_arehopc, unsb, 1, BYTE, UINT8, "SRB maximum hop count for ARE")                              \
    X(FIELD, sr_stehopc, unsb, 1, BYTE, UINT8, "SRB maximum hop count for STE")                              \
    X(FIELD, port_cnt, unsb, 1, BYTE, UINT8, "Added number of ports")                                        \
    X(FIELD, mxage, unss, 1, WORD, UINT16, "Bridge Max age for the protocol info")                           \
    X(FIELD, htime, unss, 1, WORD, UINT16, "Bridge Hello time")                                              \
    X(FIELD, fwd_delay, unss, 1, WORD, UINT16, "Bridge Forward Delay")                                       \
    X(FIELD, pad1, unss, 1, WORD, UINT16, "Reserved")
// Each FLAG line names one bit of the word given as its second argument, so the eight flags and
// bdg_opts are two views of the same 32 bits. For example, bdg_opts 0x85 (binary 1000 0101) reads
// as srt_bdg_enable (bit 0), srt_fagaconv (bit 2) and srt_dls_enb (bit 7) set, with the other five
// flags clear. pad1 is a field like the rest, so whatever it holds is read and written back.
SRAM_RECORD(CSRTBRIDGERecord, "SRTBRIDGE", SR_SRT, 13, SR_SRTBRIDGE, 16, CSRTBRIDGE_FIELDS);

// One bridge port. Bits 5 to 15 of port_opts pass through unchanged (the
// editors use bit 8, which has no flag of its own).
#define CSRTPORT_FIELDS(X)                                                                                   \
    X(FIELD, pnum, unsb, 1, BYTE, UINT8, "Port number")                                                      \
    X(FIELD, prio, unsb, 1, BYTE, UINT8, "Port priority")                                                    \
    X(FIELD, ifnum, unsb, 1, BYTE, UINT8, "Interface number")                                                \
    X(FIELD, pcost, unss, 1, WORD, UINT16, "Attached port path cost")                                        \
    X(FIELD, dbsz, unsl, 1, DWORD, UINT32, "Database size for this interface")                               \
    X(FIELD, sr_sgnm, unss, 1, WORD, UINT16, "Associated LAN segment number")                                \
    X(FIELD, sr_mtu, unss, 1, WORD, UINT16, "SRBridge interface MTU")                                        \
    X(FIELD, port_opts, unss, 1, WORD, UINT16, "Bridge port options")                                        \
    X(FLAG, port_opts, srt_enb, 0, "Port enabled")                                                           \
    X(FLAG, port_opts, sri_srb, 1, "SingleRoute broadcasts enabled")                                         \
    X(FLAG, port_opts, srt_tb, 2, "Transparent bridge enabled")                                              \
    X(FLAG, port_opts, srt_sr, 3, "Source routing enabled")                                                  \
    X(FLAG, port_opts, srt_cnv, 4, "SR-TB conversion enabled")                                               \
    X(FIELD, circuit_id, unss, 1, WORD, UINT16, "Circuit Number")                                            \
    X(FIELD, cname, char, 24, CString, CString, "Circuit name")
// As with the bridge, the FLAG lines read bits of port_opts. For port_opts 0x0109 (binary 1 0000
// 1001), srt_enb (bit 0) and srt_sr (bit 3) are set and the other three flags are clear. Bit 8
// survives only as part of the raw word, since no flag names it. cname is a 24-character text
// field.
SRAM_RECORD(CSRTPORTRecord, "SRTPORT", SR_SRT, 13, SR_SRTPORT, 17, CSRTPORT_FIELDS);

// Sizing figures for the filtering database. perm_entry_cnt and rsvd_entry_cnt are plain stored
// numbers; nothing here derives perm_entry_cnt from the SRTPERM_DB records (record 21) that exist.
// Keeping the two in step is up to whoever edits them. resolution gives the step, in seconds, of
// the dynamic entries' age.
#define CSRT_DBASE_FIELDS(X)                                                                                 \
    X(FIELD, perm_entry_cnt, unss, 1, WORD, UINT16, "Entries in permanent database")                         \
    X(FIELD, rsvd_entry_cnt, unss, 1, WORD, UINT16, "Entries in reserved addresses")                         \
    X(FIELD, filt_dbase_sz, unsl, 1, DWORD, UINT32, "Size of the filtering database")                        \
    X(FIELD, hash_table_sz, unsl, 1, DWORD, UINT32, "Size of the hash table")                                \
    X(FIELD, filtering_age, unsl, 1, DWORD, UINT32, "Age of the dynamic entries")                            \
    X(FIELD, resolution, unss, 1, WORD, UINT16, "Granularity of the age in seconds")                         \
    X(FIELD, pad1, unss, 1, WORD, UINT16, "Reserved")
// Record 22 of block 13. pad1 is read and written like the other fields, so a nonzero reserved
// value in an image is kept.
SRAM_RECORD(CSRT_DBASERecord, "SRT_DBASE", SR_SRT, 13, SR_SRT_DBASE, 22, CSRT_DBASE_FIELDS);

// ---- Protocol filters: each applies to the bridge ports of its port map ----

#define SRT_PORT_MAP_FIELD(X) X(ARRAY, pmap, unsl, SRT_PORTMAP_WORDS, DWORD, UINT32, "256 Bit Port Map")

// A DSAP filter: lsap names the SAP, and filter chooses between enabled (0) and filtered (1) for
// the ports set in pmap. The port map is the same eight-word array, declared once in
// SRT_PORT_MAP_FIELD, that the Ethernet-type and SNAP filters also end with.
#define CSRTDSAP_FLT_FIELDS(X)                                                                               \
    X(FIELD, lsap, unsb, 1, BYTE, UINT8, "DSAP")                                                             \
    X(FIELD, filter, unsb, 1, BYTE, UINT8, "0 Means Enabled and 1 Means Filtered")                           \
    SRT_PORT_MAP_FIELD(X)
// The port map is tested with IsPortInMap and changed with SetPortInMap from portmap.h. For port
// 40 both reach word 40 / 32 = 1, bit 40 % 32 = 8. So pmap[1] = 0x00000100, with all other words
// zero, puts port 40 and only port 40 in the map. A port of 256 or more reads as 0 and cannot be
// set.
SRAM_RECORD(CSRTDSAP_FLTRecord, "SRTDSAP_FLT", SR_SRT, 13, SR_SRTDSAP_FLT, 18, CSRTDSAP_FLT_FIELDS);

// ethtype is the 16-bit Ethernet length or type value the filter applies to. The pad byte after
// the one-byte filter is a stored field that brings the bytes before pmap to 2 + 1 + 1 = 4. It
// must stay in the list for pmap to sit where the image has it.
#define CETH_FILTER_REC_FIELDS(X)                                                                            \
    X(FIELD, ethtype, unss, 1, WORD, UINT16, "Ethernet Length or Type Field")                                \
    X(FIELD, filter, unsb, 1, BYTE, UINT8, "0 Means Enabled and 1 Means Filtered")                           \
    X(FIELD, pad, unsb, 1, BYTE, UINT8, "Padded Type 16 bit Boundary")                                       \
    SRT_PORT_MAP_FIELD(X)
// The record constant is SR_SRTETH_FLT, while the class and quoted name follow ETH_FILTER_REC. A
// lookup by constant and one by class name therefore use different names for this same record 19.
SRAM_RECORD(CETH_FILTER_RECRecord, "ETH_FILTER_REC", SR_SRT, 13, SR_SRTETH_FLT, 19, CETH_FILTER_REC_FIELDS);

// protid carries five SNAP protocol bytes, the same count as CSRTFAGAMAPRecord::SnapLength, and
// all five are processed every time. Unlike the Ethernet-type filter, there is no pad between
// filter and pmap, so the port map follows 5 + 1 = 6 bytes of leading fields.
#define CSRTSNAP_FLT_FIELDS(X)                                                                               \
    X(ARRAY, protid, unsb, 5, BYTE, UINT8, "SNAP Protocol ID")                                               \
    X(FIELD, filter, unsb, 1, BYTE, UINT8, "0 Means Enabled and 1 Means Filtered")                           \
    SRT_PORT_MAP_FIELD(X)
// Record 20 of block 13. Its port map is tested and set with the same portmap.h helpers as the
// DSAP and Ethernet-type filters.
SRAM_RECORD(CSRTSNAP_FLTRecord, "SRTSNAP_FLT", SR_SRT, 13, SR_SRTSNAP_FLT, 20, CSRTSNAP_FLT_FIELDS);

// ---- Static source routing ----

// A station, the port of its LAN and its routing information field.
#define CSRTSRTBL_FIELDS(X)                                                                                  \
    X(FIELD, addr, unsb, 6, CMACAddress, CMACAddress, "Address")                                             \
    X(FIELD, ncaddr, unsb, 6, CMACAddress, CMACAddress, "Non Canonical Address")                             \
    X(FIELD, inpn, unsb, 1, BYTE, UINT8, "Port Attached to LAN where STN is")                                \
    X(FIELD, direction, unsb, 1, BYTE, UINT8, "Direction of the RIF")                                        \
    X(FIELD, length, unsb, 1, BYTE, UINT8, "Length of the RIF")                                              \
    X(FIELD, mtu, unsb, 1, BYTE, UINT8, "Maximum MTU LF bit encoding")                                       \
    X(FIELD, rtype, unsb, 1, BYTE, UINT8, "Routing Type")                                                    \
    X(ARRAY, rif, unsb, 28, BYTE, UINT8, "Actual RIF")
// length states how much of rif is used, but rif is a fixed 28-byte array that is processed whole.
// With length 6, rif[6] to rif[27] are still read from and written back to the image. addr and
// ncaddr are both six-byte addresses, the second in non-canonical format. inpn is the port the
// station's LAN is attached to.
SRAM_RECORD(CSRTSRTBLRecord, "SRTSRTBL", SR_SRT, 13, SR_SRTSRTBL, 24, CSRTSRTBL_FIELDS);

// ---- NetBIOS filtering ----

#define CNBENDIS_FIELDS(X) X(FIELD, onoff, unsb, 1, BYTE, UINT8, "1 = Enabled or 0 = Disabled")
// onoff is a single byte, 1 for enabled and 0 for disabled, declared as record 30. It is separate
// from the per-port NBFILTER records that name which lists apply.
SRAM_RECORD(CNBENDISRecord, "NBENDIS", SR_SRT, 13, SR_NBENDIS, 30, CNBENDIS_FIELDS);

// A filter list; its items are NBFNAME or NBFBYTE records of the same fl_num.
#define CNBFLIST_FIELDS(X)                                                                                   \
    X(FIELD, type, unsb, 1, BYTE, UINT8, "0 means Byte Filter-List or 1 means Name Filter-List")             \
    X(FIELD, dflt, unsb, 1, BYTE, UINT8, "Default 1 = Inclusive or 0 = Exclusive")                           \
    X(FIELD, fl_num, unss, 1, WORD, UINT16, "Filter-List Number")                                            \
    X(FIELD, name, char, 16, CString, CString, "Name of the Filter-List")
// fl_num is the key that ties a list to its items: the NBFNAME and NBFBYTE records with the same
// fl_num, and the flist of NBFILTER entries that apply the list to a port. type says which item
// kind the list holds: 0 for byte items (NBFBYTE) and 1 for name items (NBFNAME). The match is by
// value only; nothing here rejects a duplicate or unmatched number.
SRAM_RECORD(CNBFLISTRecord, "NBFLIST", SR_SRT, 13, SR_NBFLIST, 25, CNBFLIST_FIELDS);

// One name item of a filter list. last_char only has meaning when last_flag is 1; otherwise it is
// still a stored byte and round-trips. padding_field1 is likewise a real field carried as stored.
// hostname is a 33-character text field.
#define CNBFNAME_FIELDS(X)                                                                                   \
    X(FIELD, fl_num, unss, 1, WORD, UINT16, "Filter-List Number")                                            \
    X(FIELD, inc_ex, unsb, 1, BYTE, UINT8, "1 = Inclusive and 0 = Exlusive")                                 \
    X(FIELD, ascii_hex, unsb, 1, BYTE, UINT8, "0 = ASCII and 1 = Hex")                                       \
    X(FIELD, last_flag, unsb, 1, BYTE, UINT8, "1 = Special Last Character, 0 = Not")                         \
    X(FIELD, last_char, unsb, 1, BYTE, UINT8, "if (last_flag == 1) then this field is meaningful")           \
    X(FIELD, last_q, unsb, 1, BYTE, UINT8, "1 = Do not Print a Question Mark as Last Character")             \
    X(FIELD, num_chars, unsb, 1, BYTE, UINT8, "HEX # of Characters to Print")                                \
    X(FIELD, padding_field1, unsb, 1, BYTE, UINT8, "Dummy Padding Field")                                    \
    X(FIELD, hostname, char, 33, CString, CString, "Host Name for this Filter-Item")
// Record 26 of block 13. By the type rule of NBFLIST, its fl_num should equal that of an NBFLIST
// record of type 1 for the item to belong to a name list.
SRAM_RECORD(CNBFNAMERecord, "NBFNAME", SR_SRT, 13, SR_NBFNAME, 26, CNBFNAME_FIELDS);

// A pattern compared under a mask at a byte offset of the data.
#define CNBFBYTE_FIELDS(X)                                                                                   \
    X(FIELD, fl_num, unss, 1, WORD, UINT16, "Filter-List Number")                                            \
    X(FIELD, offset, unss, 1, WORD, UINT16, "Byte Offset into Data")                                         \
    X(FIELD, inc_ex, unsb, 1, BYTE, UINT8, "1 = Inclusive and 0 = Exclusive")                                \
    X(FIELD, num_bytes, unsb, 1, BYTE, UINT8, "Number of Bytes of Pattern and Mask")                         \
    X(ARRAY, pattern, unsb, 16, BYTE, UINT8, "Pattern to Match")                                             \
    X(ARRAY, mask, unsb, 16, BYTE, UINT8, "Mask to Apply")
// num_bytes tells how many of the sixteen pattern and mask bytes take part, while both arrays are
// always processed at full length. With offset 12 and num_bytes 4, data bytes 12 to 15 are set
// against pattern[0..3] under mask[0..3]. pattern[4..15] and mask[4..15] are still carried in the
// image. This num_bytes is unrelated to the one in NBFILTER.
SRAM_RECORD(CNBFBYTERecord, "NBFBYTE", SR_SRT, 13, SR_NBFBYTE, 27, CNBFBYTE_FIELDS);

// ---- LAN network manager ----

// Four link passwords of 8 characters each, as the user typed them.
#define CLNMLINKPWDS_FIELDS(X)                                                                               \
    X(FIELD, rem_cfg_upd_ena, unss, 1, WORD, UINT16, "Remote Config Update Enabled")                         \
    X(TEXTS, password, char, 4, 8, Secret, "Links Password")                                                 \
    X(ARRAY, spares, unsl, 4, DWORD, UINT32, "Spares")
// TEXTS declares four texts of eight characters each, so the body holds 4 × 8 = 32 password
// characters. They sit between the 16-bit rem_cfg_upd_ena and the four 32-bit spares, which are
// carried as stored.
SRAM_RECORD(CLNMLINKPWDSRecord, "LNMLINKPWDS", SR_SRT, 13, SR_LNMLINKPWDS, 34, CLNMLINKPWDS_FIELDS);

// ---- Data-link switching ----

#define CDLS_GLOB_FIELDS(X)                                                                                  \
    X(FIELD, srb_seg_num, unss, 1, WORD, UINT16, "SRB Segment Number Used for the DLS Tunnel")               \
    X(FIELD, max_dls_sessions, unss, 1, WORD, UINT16, "Maximum Number of DLS Sessions Allowed")              \
    X(FIELD, enabled, unsb, 1, BYTE, UINT8, "DLS State - Enabled or Disabled")                               \
    X(FIELD, age, unsl, 1, DWORD, UINT32, "In Seconds for Address Database Age")                             \
    X(FIELD, resl, unsl, 1, DWORD, UINT32, "Interval in Seconds for Age Down")                               \
    X(FIELD, wait_icr, unsl, 1, DWORD, UINT32, "Maximum Wait in Seconds for ICANREACH")                      \
    X(FIELD, wait_llcr, unsl, 1, DWORD, UINT32, "Maximum Wait in Seconds for LLC Test Response")             \
    X(FIELD, wait_sdlcr, unsl, 1, DWORD, UINT32, "Maximum Wait in Seconds for SDLC Test Response")           \
    X(FIELD, local_conv_enabled, unsb, 1, BYTE, UINT8, "Whether Local Conv. is Enabled")                     \
    X(FIELD, mac_addr_set, unsb, 1, BYTE, UINT8, "Whether Manually Setting MAC Address or Not")              \
    X(FIELD, llc_send_disc, unsb, 1, BYTE, UINT8,                                                            \
      "Whether LLC-2 Should Disconnect or Silently Go Away When TCP Connecton Goes Down")                    \
    X(FIELD, dls_mac_addr, unsb, 6, CMACAddress, CMACAddress, "Source MAC Address for SDLC")                 \
    X(FIELD, dls_pool_size, unsl, 1, DWORD, UINT32, "DLS Global Memory Allotment")                           \
    X(FIELD, llc_pool_size, unsl, 1, DWORD, UINT32, "LLC Per-Session Allotment")                             \
    X(FIELD, sdlc_pool_size, unsl, 1, DWORD, UINT32, "SDLC Per-Session Allotment")                           \
    X(FIELD, join_group_interval, unsl, 1, DWORD, UINT32,                                                    \
      "Maximum Wait in Seconds Before an Attempt to Join a Group is Made")                                   \
    X(FIELD, tcpim_connect_mode, unsb, 1, BYTE, UINT8, "On-Demand vs Full Time TCP Connections")             \
    X(FIELD, tcpim_rcv_bufsiz, unss, 1, WORD, UINT16, "TCP Receive Buffer Size")                             \
    X(FIELD, mac_cache_size, unss, 1, WORD, UINT16, "MAC <-> IP Cache Size")                                 \
    X(FIELD, padding_3, unsb, 1, BYTE, UINT8, "Dummy Padding Field")                                         \
    X(FIELD, padding_4, unsb, 1, BYTE, UINT8, "Dummy Padding Field")
// The global data-link switching settings. enabled is a byte of its own, apart from srt_dls_enb
// (bit 7 of bdg_opts in SRTBRIDGE), and nothing here links the two. age, resl, wait_icr,
// wait_llcr, wait_sdlcr and join_group_interval are in seconds. dls_pool_size is one global
// allotment, while llc_pool_size and sdlc_pool_size apply per session. padding_3 and padding_4 are
// stored bytes and round-trip.
SRAM_RECORD(CDLS_GLOBRecord, "DLS_GLOB", SR_SRT, 13, SR_DLS_GLOB, 51, CDLS_GLOB_FIELDS);

// The LLC type 2 parameters that data-link switching uses for one SAP.
#define CDLS_LCFG_FIELDS(X)                                                                                  \
    X(FIELD, sap, unsb, 1, BYTE, UINT8, "SAP Value")                                                         \
    X(FIELD, n2, unss, 1, WORD, UINT16, "Retry Count")                                                       \
    X(FIELD, n3, unss, 1, WORD, UINT16, "Receive AK Count")                                                  \
    X(FIELD, t1, unss, 1, WORD, UINT16, "Retry Timer Value")                                                 \
    X(FIELD, t2, unss, 1, WORD, UINT16, "Receive AK Timer")                                                  \
    X(FIELD, ti, unss, 1, WORD, UINT16, "Inactivity Timer")                                                  \
    X(FIELD, tw, unss, 1, WORD, UINT16, "Transmit Window Value")                                             \
    X(FIELD, rw, unss, 1, WORD, UINT16, "Receive Window Size")                                               \
    X(FIELD, nw, unss, 1, WORD, UINT16, "Acks Needed to Inc Ww")                                             \
    X(FIELD, acc, unss, 1, WORD, UINT16, "Access Priority")
// Declared as record 52. The SAP byte is followed by nine 16-bit LLC type 2 parameters, taken as
// stored with no range check here.
SRAM_RECORD(CDLS_LCFGRecord, "DLS_LCFG", SR_SRT, 13, SR_DLS_LCFG, 52, CDLS_LCFG_FIELDS);

// Allows switching of one SAP on one interface. Each of the two fields is a single byte, so a SAP
// to be switched on several interfaces takes one record per interface.
#define CDLS_LSICFG_FIELDS(X)                                                                                \
    X(FIELD, sap, unsb, 1, BYTE, UINT8, "SAP Value")                                                         \
    X(FIELD, iface, unsb, 1, BYTE, UINT8, "Interface to Allow Switching On")
// Record 53 of block 13, with a two-byte body of sap and iface.
SRAM_RECORD(CDLS_LSICFGRecord, "DLS_LSICFG", SR_SRT, 13, SR_DLS_LSICFG, 53, CDLS_LSICFG_FIELDS);

// One SDLC station reached through data-link switching.
#define CDLS_SDLC_FIELDS(X)                                                                                  \
    X(FIELD, src_addr, unsb, 6, CMACAddress, CMACAddress, "Source MAC Address")                              \
    X(FIELD, dest_addr, unsb, 6, CMACAddress, CMACAddress, "Destination MAC Address")                        \
    X(FIELD, idblk, unss, 1, WORD, UINT16, "ID Block")                                                       \
    X(FIELD, idnum, unsl, 1, DWORD, UINT32, "ID Num")                                                        \
    X(FIELD, iface, unsb, 1, BYTE, UINT8, "SDLC Interface")                                                  \
    X(FIELD, link_addr, unsb, 1, BYTE, UINT8, "SDLC Address")                                                \
    X(FIELD, dest_sap, unsb, 1, BYTE, UINT8, "Destination SAP")                                              \
    X(FIELD, src_sap, unsb, 1, BYTE, UINT8, "Source SAP")                                                    \
    X(FIELD, role, unsb, 1, BYTE, UINT8, "Primary or Secondary")                                             \
    X(FIELD, circ_type, unsb, 1, BYTE, UINT8, "Switched or Leased")                                          \
    X(FIELD, enabled, unsb, 1, BYTE, UINT8, "Enabled or Disabled")                                           \
    X(FIELD, padding_5, unsb, 1, BYTE, UINT8, "Dummy Padding Field")
// idblk and idnum are stored as a 16-bit and a 32-bit field. role, circ_type and enabled are
// single bytes whose two states the field texts name: primary or secondary, switched or leased,
// enabled or disabled. padding_5 is carried as a stored byte.
SRAM_RECORD(CDLS_SDLCRecord, "DLS_SDLC", SR_SRT, 13, SR_DLS_SDLC, 54, CDLS_SDLC_FIELDS);

// One data-link switching neighbour (by IP address) or group.
#define CDLS_GROUP_FIELDS(X)                                                                                 \
    X(FIELD, addr, unsl, 1, CIPAddress, CIPAddress, "Neighbot IP Address")                                   \
    X(FIELD, xmit_bufsiz, unss, 1, WORD, UINT16, "Transmit Ring Buffer Size - Was rcv_bufsiz")               \
    X(FIELD, unused0, unss, 1, WORD, UINT16, "TCP Receive Ring Buffer Size")                                 \
    X(FIELD, maximum_segment_size, unss, 1, WORD, UINT16, "Maximum Segment Size Used By TCP")                \
    X(FIELD, cnn_options, bits, 1, WORD, UINT16, "Connection Options")                                       \
    X(FIELD, unused, unss, 1, WORD, UINT16, "Threshold Value for Connection - was threshold")                \
    X(FIELD, group_num, unsb, 1, BYTE, UINT8, "Group Number if Used as a Group Information Structure")       \
    X(FIELD, group_role, unsb, 1, BYTE, UINT8, "Client - Server or Peer")                                    \
    X(FIELD, rcv_bufsiz, unss, 1, WORD, UINT16, "Receive Ring Buffer Size")                                  \
    X(FIELD, nbr_pri, unsb, 1, BYTE, UINT8, "Partnet-Group Neighbor Priority")                               \
    X(FIELD, padding_6, unsb, 1, BYTE, UINT8, "Dummy Padding Field")
// addr holds an IP address in a 32-bit field. unused0 and unused are still fields of the body, so
// their stored values are read and written back though nothing here gives them a use. cnn_options
// is declared with the bits type rather than unss. group_num and group_role only apply when the
// record serves as a group rather than a single neighbour.
SRAM_RECORD(CDLS_GROUPRecord, "DLS_GROUP", SR_SRT, 13, SR_DLS_GROUP, 56, CDLS_GROUP_FIELDS);

// One boundary access node port.
#define CBAN_PORT_REC_FIELDS(X)                                                                              \
    X(FIELD, addr, unsb, 6, CMACAddress, CMACAddress,                                                        \
      "BAN DLCI MAC Address - This Address is Used by the End Station")                                      \
    X(FIELD, ncpaddr, unsb, 6, CMACAddress, CMACAddress, "Boundary Node Identifier Address")                 \
    X(FIELD, port, unsb, 1, BYTE, UINT8, "BAN Bridge Port Number")                                           \
    X(FIELD, switch_traffic, unsb, 1, BYTE, UINT8, "1 = DLSw Switch the Traffic OR 0 = Bridge the Traffic")
// The record constant is SR_DLS_BAN, while the class and quoted name follow BAN_PORT_REC.
// switch_traffic chooses, for the bridge port in port, between DLSw switching (1) and bridging (0)
// the traffic of end stations using addr.
SRAM_RECORD(CBAN_PORT_RECRecord, "BAN_PORT_REC", SR_SRT, 13, SR_DLS_BAN, 58, CBAN_PORT_REC_FIELDS);
