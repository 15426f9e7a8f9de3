// PPP records of block 3 (SR_PPP): the LCP and IPCP option sets of a link,
// the retry parameters, the PAP and CHAP timers, the authentication protocol
// in use, the compression options, and the multilink settings of a bundle and
// of its member links. netnum names the link or bundle a record describes.
#pragma once

#include "sram/recorddecl.h"

// One LCP option set; n is 1 for this side, 2 for the other side.
#define PPP_LCP_OPTION_SET(X, n)                                                                             \
    X(PAD)                                                                                                   \
    X(FIELD, negotiate##n, intl, 1, int, INT32, "Negotiation Flags")                                         \
    X(FIELD, mru##n, unss, 1, WORD, UINT16, "Maximum Receive Unit")                                          \
    X(FIELD, accm##n, unsl, 1, DWORD, UINT32, "Asynchronous Control Character Map")                          \
    X(FIELD, authentication##n, unss, 1, WORD, UINT16, "Authentication Protocol")                            \
    X(FIELD, chap_algorithm##n, unsb, 1, BYTE, UINT8, "CHAP Algorithm to Use")                               \
    X(FIELD, magic_number##n, unsl, 1, DWORD, UINT32, "Magic Number Value")                                  \
    X(FIELD, quality_protocol##n, unss, 1, WORD, UINT16, "Protocol to Use for LQM")                          \
    X(FIELD, reporting_period##n, unsl, 1, DWORD, UINT32, "Link Quality Reporting Period")                   \
    X(FIELD, mrru##n, unss, 1, WORD, UINT16, "Maximum Receive Reconstructed Unit")                           \
    X(FIELD, epdiscr_class##n, unsb, 1, BYTE, UINT8, "Multilink Endpoint Discriminator Class")               \
    X(FIELD, epdiscr_len##n, unsb, 1, BYTE, UINT8, "Multilink Endpoint Discrimintor Length")                 \
    X(ARRAY, epdiscr##n, unsb, 20, BYTE, UINT8, "Multilink Endpoint Discriminator Value")

// The LCP settings of one link: common retry settings, then the option set
// negotiated for this side and the one accepted from the other side.
#define CPPP_LCP_BLK_FIELDS(X)                                                                               \
    X(FIELD, netnum, unsb, 1, BYTE, UINT8, "Network Number")                                                 \
    X(FIELD, enabled, unsb, 1, BYTE, UINT8, "State")                                                         \
    X(FIELD, try_req, unsb, 1, BYTE, UINT8, "Times to try a CONFIG REQ")                                     \
    X(FIELD, try_nak, unsb, 1, BYTE, UINT8, "Times to try a NAK")                                            \
    X(FIELD, try_terminate, unsb, 1, BYTE, UINT8, "Times to try a TERM REQ")                                 \
    X(FIELD, timeout, intl, 1, int, INT32, "Retry Timer in Milliseconds")                                    \
    X(FIELD, local_will, bits, 1, WORD, UINT16, "Local_will")                                                \
    PPP_LCP_OPTION_SET(X, 1)                                                                                 \
    X(FIELD, remote_will, bits, 1, WORD, UINT16, "Remote_will")                                              \
    PPP_LCP_OPTION_SET(X, 2)
// The fields follow one another in the order listed. The option-set macro is expanded twice, so
// each set carries its own names: PPP_LCP_OPTION_SET(X, 1) yields negotiate1, mru1 … epdiscr1, and
// PPP_LCP_OPTION_SET(X, 2) yields negotiate2 … epdiscr2. Both sets keep the same labels, and each
// begins with a PAD entry. local_will and remote_will are the only fields of kind bits, so they
// are WORD bit sets rather than plain counts. epdiscr is a fixed 20-byte array in each set,
// whatever epdiscr_len holds.
SRAM_RECORD(CPPP_LCP_BLKRecord, "PPP_LCP_BLK", SR_PPP, 3, SR_PPP_LCP_BLK, 30, CPPP_LCP_BLK_FIELDS);

// The IPCP settings of one link. Bit 7 of enabled is the link's on/off state.
// The two option sets differ in some labels, so each is listed in full.
#define CPPP_IPCP_BLK_FIELDS(X)                                                                              \
    X(FIELD, netnum, unsb, 1, BYTE, UINT8, "Network Number")                                                 \
    X(FIELD, enabled, unsb, 1, BYTE, UINT8, "State Flag")                                                    \
    X(FLAG, enabled, on, 7, "State bit to represent on or off state")                                        \
    X(FIELD, dummy_pad1, unss, 1, WORD, UINT16, "Dummy Padding Field 1")                                     \
    X(FIELD, dummy_pad2, unsb, 1, BYTE, UINT8, "Dummy Padding Field 2")                                      \
    X(FIELD, try_req, unsb, 1, BYTE, UINT8, "Times to try a CONFIG REQ")                                     \
    X(FIELD, try_nak, unsb, 1, BYTE, UINT8, "Times to try a NAK")                                            \
    X(FIELD, try_terminate, unsb, 1, BYTE, UINT8, "Times to try a Terminate REQ")                            \
    X(FIELD, timeout, intl, 1, int, INT32, "Retry Timer in  milliseconds")                                   \
    X(FIELD, local_will, bits, 1, WORD, UINT16, "Local_will")                                                \
    X(FIELD, dummy_pad3, unss, 1, WORD, UINT16, "Dummy Padding Field 3")                                     \
    X(PAD)                                                                                                   \
    X(FIELD, negotiate1, unss, 1, WORD, UINT16, "Negotiation Flag")                                          \
    X(FIELD, dummy_pad4, unss, 1, WORD, UINT16, "Dummy Padding Field 4")                                     \
    X(FIELD, address1, unsl, 1, CIPAddress, CIPAddress, "Address for this side")                             \
    X(FIELD, other1, unsl, 1, CIPAddress, CIPAddress, "Address for the Other Side")                          \
    X(FIELD, compression1, unss, 1, WORD, UINT16, "Compression Protocol")                                    \
    X(FIELD, slots1, unss, 1, WORD, UINT16, "Slots from 0 to n")                                             \
    X(FIELD, slot_compress1, unsb, 1, BYTE, UINT8, "Slots may be compressed - flag")                         \
    X(FIELD, dummy_pad5, unsb, 1, BYTE, UINT8, "Dummy Padding Field")                                        \
    X(FIELD, dummy_pad6, unsb, 1, BYTE, UINT8, "Dummy Padding Field")                                        \
    X(FIELD, dummy_pad7, unsb, 1, BYTE, UINT8, "Dummy Padding Field")                                        \
    X(FIELD, remote_will, unss, 1, WORD, UINT16, "Remote_will")                                              \
    X(PAD)                                                                                                   \
    X(FIELD, negotiate2, unss, 1, WORD, UINT16, "Negotiation Flag")                                          \
    X(FIELD, dummy_pad8, unss, 1, WORD, UINT16, "Dummy Padding Field")                                       \
    X(FIELD, address2, unsl, 1, CIPAddress, CIPAddress, "Address for this side")                             \
    X(FIELD, other2, unsl, 1, CIPAddress, CIPAddress, "Address for the other side")                          \
    X(FIELD, compression2, unss, 1, WORD, UINT16, "Compression Protocol")                                    \
    X(FIELD, slots2, unss, 1, WORD, UINT16, "Slots from 0 to n")                                             \
    X(FIELD, slot_compress2, unsb, 1, BYTE, UINT8, "Slots may be compressed - flag")                         \
    X(FIELD, dummy_pad9, unsb, 1, BYTE, UINT8, "Dummy Padding Field")                                        \
    X(FIELD, dummy_pad10, unsb, 1, BYTE, UINT8, "Dummy Padding Field")                                       \
    X(FIELD, dummy_pad11, unsb, 1, BYTE, UINT8, "Dummy Padding Field")
// The FLAG entry reads bit 7 of the enabled byte already declared, so it adds no byte of its own.
// For example, enabled = 0x80 lists as on and 0x7F as off. The dummy_pad fields are real members,
// carried and listed like any other, while the X(PAD) entries only mark a break before each option
// set. Unlike the LCP record, local_will is of kind bits but remote_will is a plain unss WORD. The
// addresses are CIPAddress values held in 32 bits (unsl).
SRAM_RECORD(CPPP_IPCP_BLKRecord, "PPP_IPCP_BLK", SR_PPP, 3, SR_PPP_IPCP_BLK, 31, CPPP_IPCP_BLK_FIELDS);

// The generic PPP retry parameters.
#define CPPP_PARAM_BLK_FIELDS(X)                                                                             \
    X(FIELD, try_req, unsb, 1, BYTE, UINT8, "Times to try a Config REQ")                                     \
    X(FIELD, try_nak, unsb, 1, BYTE, UINT8, "Times to try a NAK")                                            \
    X(FIELD, try_terminate, unsb, 1, BYTE, UINT8, "Times to try a TERM REQ")                                 \
    X(FIELD, timeout, intl, 1, int, INT32, "Retry Timer in milliseconds")
// This record has no netnum, so it is not tied to any one link. Its four fields match, in order
// and type, the retry fields that the LCP and IPCP records carry after netnum and enabled. Each
// count is one unsigned byte (0 to 255), and timeout is a signed 32-bit int in milliseconds.
SRAM_RECORD(CPPP_PARAM_BLKRecord, "PPP_PARAM_BLK", SR_PPP, 3, SR_PPP_PARAM_BLK, 33, CPPP_PARAM_BLK_FIELDS);

// The PAP timers of one link.
#define CPPP_PAP_PARAM_FIELDS(X)                                                                             \
    X(FIELD, netnum, unsb, 1, BYTE, UINT8, "Network Number")                                                 \
    X(FIELD, try_req, unsb, 1, BYTE, UINT8, "Times to try an Authentication Request")                        \
    X(FIELD, rtrytmo, intl, 1, int, INT32, "Request Retry Timer in milliseconds")                            \
    X(FIELD, reqtmo, intl, 1, int, INT32, "Request Timer in millisecond")
// try_req is a single unsigned byte, so at most 255 authentication requests can be set. Both
// timers are signed 32-bit ints in milliseconds. CHAP_PARAM holds the same timers in WORDs.
SRAM_RECORD(CPPP_PAP_PARAMRecord, "PPP_PAP_PARAM", SR_PPP, 3, SR_PPP_PAP_PARAM, 34, CPPP_PAP_PARAM_FIELDS);

// The CHAP timers of one link (16-bit, where PAP's are ints).
#define CPPP_CHAP_PARAM_FIELDS(X)                                                                            \
    X(FIELD, netnum, unsb, 1, BYTE, UINT8, "Network Number")                                                 \
    X(FIELD, try_req, unsb, 1, BYTE, UINT8, "Times to Try an Authentication Request")                        \
    X(FIELD, rtrytmo, unss, 1, WORD, UINT16, "Request Retry Timer in milliseconds")                          \
    X(FIELD, reqtmo, unss, 1, WORD, UINT16, "Request Timer in milliseconds")                                 \
    X(FIELD, chap_rpt, unsb, 1, BYTE, UINT8, "CHAP Repeat Authentication Timer in minutes")                  \
    X(FIELD, pad1, unsb, 1, BYTE, UINT8, "Dummy Padding Field")
// Number 39 comes straight after the four identity records (35 to 38) declared in pppidrecords.h.
// The WORD timers cap each timeout at 65535 ms, about 65.5 seconds. chap_rpt is one byte counted
// in minutes, so at most 255. pad1 is a listed field like the others.
SRAM_RECORD(CPPP_CHAP_PARAMRecord, "PPP_CHAP_PARAM", SR_PPP, 3, SR_PPP_CHAP_PARAM, 39,
            CPPP_CHAP_PARAM_FIELDS);

// The compression options of one link, for both sides (BSD, Stac, Deflate).
#define CPPP_CCP_BLK_FIELDS(X)                                                                               \
    X(FIELD, netnum, unsl, 1, DWORD, UINT32, "Network Number")                                               \
    X(FIELD, flags, unsl, 1, DWORD, UINT32, "Flags")                                                         \
    X(FIELD, lnknum, unsl, 1, DWORD, UINT32, "Link Number")                                                  \
    X(FIELD, preferences0, unsl, 1, DWORD, UINT32, "Low 32 Bits of Compressor Preferences")                  \
    X(FIELD, preferences1, unsl, 1, DWORD, UINT32, "Next 32 Bits of Compressor Preferences")                 \
    X(FIELD, local_bsd_nbits, byte, 1, BYTE, UINT8, "Local BSD Bits")                                        \
    X(FIELD, remote_bsd_nbits, byte, 1, BYTE, UINT8, "Remote BSD Bits")                                      \
    X(FIELD, local_stac_histories, unss, 1, WORD, UINT16, "Local Stac Histories")                            \
    X(FIELD, local_stac_check_mode, byte, 1, BYTE, UINT8, "Local Stac Check Modes")                          \
    X(FIELD, pad1, byte, 1, BYTE, UINT8, "Dummy Padding Field")                                              \
    X(FIELD, remote_stac_histories, unss, 1, WORD, UINT16, "Remote Stac Histories")                          \
    X(FIELD, remote_stac_check_mode, byte, 1, BYTE, UINT8, "Remote Stac Check Mode")                         \
    X(FIELD, local_defl_window, byte, 1, BYTE, UINT8, "Local Default Window")                                \
    X(FIELD, local_defl_zeroblkstrip, byte, 1, BYTE, UINT8, "Local Default Zero Block Strip")                \
    X(FIELD, local_defl_check, byte, 1, BYTE, UINT8, "Local Default Check")                                  \
    X(FIELD, remote_defl_window, byte, 1, BYTE, UINT8, "Remote Default Window")                              \
    X(FIELD, remote_defl_zeroblkstrip, byte, 1, BYTE, UINT8, "Remote Default Zero Block Strip")              \
    X(FIELD, remote_defl_check, byte, 1, BYTE, UINT8, "Remote Default Check")                                \
    X(FIELD, pad2, byte, 1, BYTE, UINT8, "Dummy Padding Field")
// By the sizes given, the body is 36 bytes. The five DWORDs take offsets 0 to 19, then the BSD
// bytes sit at 20 and 21 and local_stac_histories at 22–23. local_stac_check_mode is at 24 and
// pad1 at 25, which keeps remote_stac_histories on the even offset 26. The check mode and six
// deflate bytes fill 28 to 34, and pad2 at 35 rounds the total to a multiple of 4. The 64
// preference bits are split across two fields: preference bit 40 is bit 8 of preferences1. netnum
// here is a DWORD, where the other PPP records use a byte.
SRAM_RECORD(CPPP_CCP_BLKRecord, "PPP_CCP_BLK", SR_PPP, 3, SR_PPP_CCP_BLK, 55, CPPP_CCP_BLK_FIELDS);

// The authentication protocol one link uses.
#define CPPP_AUTH_BLK_FIELDS(X)                                                                              \
    X(FIELD, netnum, unsb, 1, BYTE, UINT8, "Network Number")                                                 \
    X(FIELD, auth_protocol, unsb, 1, BYTE, UINT8, "Authentication Protocol")
// The body is two bytes: the link's network number, then the protocol code.
SRAM_RECORD(CPPP_AUTH_BLKRecord, "PPP_AUTH_BLK", SR_PPP, 3, SR_PPP_AUTH_BLK, 56, CPPP_AUTH_BLK_FIELDS);

// One multilink bundle: its link aggregate, fixed and maximum link counts,
// name and bandwidth-on-demand thresholds.
#define CPPP_MP_BLK_FIELDS(X)                                                                                \
    X(FIELD, netnum, unsb, 1, BYTE, UINT8, "Network Number")                                                 \
    X(FIELD, aggregate, unsb, 1, BYTE, UINT8, "net num of physical link aggregate")                          \
    X(FIELD, pads1, unss, 1, WORD, UINT16, "Dummy Padding Field")                                            \
    X(FIELD, base_link, intl, 1, int, INT32, "Number of Fixed Links")                                        \
    X(FIELD, max_link, intl, 1, int, INT32, "Maximum Links")                                                 \
    X(PAD)                                                                                                   \
    X(FIELD, is_name, char, 24, CString, CString, "ASCII Representation of Address")                         \
    X(FIELD, bod_bw_threshold, unsl, 1, DWORD, UINT32, "BoD Threshold")                                      \
    X(FIELD, bod_sample_period, unsl, 1, DWORD, UINT32, "BoD Sample Time")                                   \
    X(FIELD, bod_line_speed, unsl, 1, DWORD, UINT32, "BoD Base Link Line Speed")                             \
    X(FIELD, bod_add_persist, unsl, 1, DWORD, UINT32, "BoD Add Link Persistence")                            \
    X(FIELD, bod_del_persist, unsl, 1, DWORD, UINT32, "BoD Delete Link Persistence")
// By the sizes given, netnum, aggregate and pads1 fill bytes 0 to 3, base_link starts at 4 and
// max_link at 8. The PAD entry follows. is_name is read and written as 24 chars but held as a
// CString member. The five bandwidth-on-demand values that follow are unsigned 32-bit. base_link
// and max_link are signed ints, unlike the other counts in this block.
SRAM_RECORD(CPPP_MP_BLKRecord, "PPP_MP_BLK", SR_PPP, 3, SR_PPP_MP_BLK, 57, CPPP_MP_BLK_FIELDS);

// For each of 32 links, the network number of the bundle it belongs to.
#define CPPP_MP_BUNDLE_BLK_FIELDS(X)                                                                         \
    X(ARRAY, bundle, unsb, 32, BYTE, UINT8, "net num of multilink bundle that link exists in")
// One record covers every link: index i of bundle is link i. For example, bundle[5] = 7 places the
// link at index 5 in the bundle whose network number is 7. Each entry is one unsigned byte, so the
// 32 entries make a 32-byte body.
SRAM_RECORD(CPPP_MP_BUNDLE_BLKRecord, "PPP_MP_BUNDLE_BLK", SR_PPP, 3, SR_PPP_MP_BUNDLE_BLK, 59,
            CPPP_MP_BUNDLE_BLK_FIELDS);
