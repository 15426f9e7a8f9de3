// OSI routing records of one interface, circuit or neighbour (block 10,
// SR_ISO): subnets, LAN settings, circuits (also over permanent virtual
// circuits and switched calls), manual end-system adjacencies, reachable
// address prefixes, aliases and permitted neighbours.
//
// Addresses, prefixes, aliases and verifiers are arrays of encoded octets,
// carried and listed whole whatever their length bytes say. Passwords and
// verifiers are written to the image as given; the listing shows "********"
// for a password that is set and for every element of a verifier that holds
// a non-zero byte.
#pragma once

#include "sram/recorddecl.h"

#include <algorithm>
#include <iterator>

// A byte array holding a secret: members, accessors and codec as ARRAY; the
// listing keeps the label and one line per element, each "********" when any
// byte of the array is set (an all-zero array lists its zeros).
#define SRAM_MEMBER_SECRET_ARRAY(...) SRAM_MEMBER_ARRAY(__VA_ARGS__)
// Secret arrays reuse the ARRAY accessors, so reading or setting one looks the same to callers as
// any other byte array; only the listing differs.
#define SRAM_ACCESSORS_SECRET_ARRAY(...) SRAM_ACCESSORS_ARRAY(__VA_ARGS__)
// Encoding and decoding go through the ARRAY codec unchanged, so the masking below affects only
// what is printed, never the bytes carried in the record.
#define SRAM_PROCESS_SECRET_ARRAY(...) SRAM_PROCESS_ARRAY(__VA_ARGS__)
// Expands to nothing, so a SECRET_ARRAY field gets none of the per-element accessors that this
// hook would otherwise emit for the field.
#define SRAM_ELEMENT_ACCESSOR_SECRET_ARRAY(...)
// Expands to nothing as well, so the VF per-element accessor hook also adds no member for a secret
// array.
#define SRAM_ELEMENT_ACCESSOR_VF_SECRET_ARRAY(...)
// Expands inside a member function that has sram_self and sram_file in scope. std::any_of scans
// the whole member array once, before the loop, so the mask is all-or-nothing. For example, a
// 40-byte verifier whose only non-zero byte is at index 39 prints "********" on all 40 element
// lines. The loop runs to count, while the scan covers the array's declared extent. After the last
// element a single newline ends the entry.
#define SRAM_PRINT_SECRET_ARRAY(name, codec, count, Type, Printer, description)                              \
    {                                                                                                        \
        const bool sram_secret_set = std::any_of(std::begin(sram_self.name), std::end(sram_self.name),       \
                                                 [](Type sram_byte) { return sram_byte != 0; });             \
        this->PrintArrayLabel(sram_file, description, #name);                                                \
        for (WORD sram_index = 0; sram_index < (count); ++sram_index)                                        \
        {                                                                                                    \
            this->PrintArrayIndex(sram_file, sram_index);                                                    \
            if (sram_secret_set)                                                                             \
                this->WriteCString("********", sram_file);                                                   \
            else                                                                                             \
                this->Print##Printer(sram_self.name[sram_index], sram_file);                                 \
        }                                                                                                    \
        this->WriteCString("\n", sram_file);                                                                 \
    }

// An interface taking part in OSI routing as a subnet.
#define CISSUB_FIELDS(X)                                                                                     \
    X(FIELD, if_num, unsb, 1, BYTE, UINT8, "Interface number")                                               \
    X(FIELD, type, byte, 1, BYTE, UINT8, "Subnet type")                                                      \
    X(FIELD, u_state, unss, 1, WORD, UINT16, "On or Off")
// Record 14 of block 10. Here u_state is a 16-bit unss word, while the circuit records below hold
// their u_state in a single byte.
SRAM_RECORD(CISSUBRecord, "ISSUB", SR_ISO, 10, SR_ISSUB, 14, CISSUB_FIELDS);

// The multicast addresses and the level 1 and level 2 priorities of a
// broadcast subnet.
#define CISLAN_FIELDS(X)                                                                                     \
    X(FIELD, if_num, unsb, 1, BYTE, UINT8, "Interface number for subnet")                                    \
    X(FIELD, ii_mcst1, unsb, 6, CMACAddress, CMACAddress, "ISIS multicast address 1")                        \
    X(FIELD, ii_mcst2, unsb, 6, CMACAddress, CMACAddress, "ISIS multicast address 2")                        \
    X(FIELD, all_is, unsb, 6, CMACAddress, CMACAddress, "All ISs multicast")                                 \
    X(FIELD, all_es, unsb, 6, CMACAddress, CMACAddress, "All ESs multicast")                                 \
    X(ARRAY, pri, unsb, 2, BYTE, UINT8, "LAN priorities")
// Record 11 of block 10. The four multicast addresses are six-byte CMACAddress values. pri is a
// two-element byte array listed one line per element: index 0 is the level 1 priority and index 1
// the level 2 priority.
SRAM_RECORD(CISLANRecord, "ISLAN", SR_ISO, 10, SR_ISLAN, 11, CISLAN_FIELDS);

// The IS-IS and ES-IS settings of a circuit, shared by ISCCT and ISPVC.
#define CISCCT_CIRCUIT_FIELDS(X)                                                                             \
    X(FIELD, if_num, unsb, 1, BYTE, UINT8, "Interface number for subnet")                                    \
    X(FIELD, ii_enb, byte, 1, int, BOOL, "IS-IS enable flag")                                                \
    X(FIELD, ei_enb, byte, 1, int, BOOL, "ES-IS enable flag")                                                \
    X(FIELD, l2_only, byte, 1, int, BOOL, "L2 only mode")                                                    \
    X(FIELD, ext_dom, byte, 1, int, BOOL, "External domain")                                                 \
    X(FIELD, ei_hello_tmr, unss, 1, WORD, UINT16, "ES-IS IS hello timer")                                    \
    X(FIELD, ii_hello_tmr, unss, 1, WORD, UINT16, "IS-IS hello timer")                                       \
    X(PAD)                                                                                                   \
    X(FIELD, def_metric, unsb, 1, BYTE, UINT8, "def_metric")                                                 \
    X(FIELD, del_metric, unsb, 1, BYTE, UINT8, "del_metric")                                                 \
    X(FIELD, exp_metric, unsb, 1, BYTE, UINT8, "exp_metric")                                                 \
    X(FIELD, err_metric, unsb, 1, BYTE, UINT8, "err_metric")                                                 \
    X(FIELD, u_state, byte, 1, BYTE, UINT8, "On of Off")                                                     \
    X(PAD)                                                                                                   \
    X(FIELD, type, byte, 1, BYTE, UINT8, "Domain area or circuit")                                           \
    X(FIELD, xmt_pwd, char, 16, CString, Secret, "Transmit password")                                        \
    X(FIELD, nrcvpwds, unsb, 1, BYTE, UINT8, "Number of receive passwords")                                  \
    X(TEXTS, rcv_pwd, char, 3, 16, Secret, "Receive passwords")

// ISCCT is the shared circuit list followed by one byte, padding_1. ISPVC reuses the same shared
// list, so any field added to or resized in CISCCT_CIRCUIT_FIELDS shifts every later field of both
// records. ISPPCCT keeps its own copy and is not affected.
#define CISCCT_FIELDS(X)                                                                                     \
    CISCCT_CIRCUIT_FIELDS(X)                                                                                 \
    X(FIELD, padding_1, byte, 1, BYTE, UINT8, "Dummy Padding Field")
// Record 13 of block 10. Because padding_1 is declared as a FIELD rather than X(PAD), it is named
// and shown in the listing like any other value.
SRAM_RECORD(CISCCTRecord, "ISCCT", SR_ISO, 10, SR_ISCCT, 13, CISCCT_FIELDS);

// A circuit over a permanent virtual circuit, with its physical address.
// net_p and pfxp name router structures; a new record holds 0 in both.
#define CISPVC_FIELDS(X)                                                                                     \
    CISCCT_CIRCUIT_FIELDS(X)                                                                                 \
    X(PAD)                                                                                                   \
    X(FIELD, net_p, unsl, 1, DWORD, UINT32, "Ptr to Net structure")                                          \
    X(ARRAY, add3, unsb, 20, BYTE, UINT8, "Physical address")                                                \
    X(FIELD, node_type, byte, 1, BYTE, UINT8, "PhaseIV or PhaseV")                                           \
    X(FIELD, node_id, unss, 1, WORD, UINT16, "PhaseIV node ID")                                              \
    X(FIELD, cct_id, byte, 1, BYTE, UINT8, "internal circuit id")                                            \
    X(FIELD, pfxp, unsl, 1, DWORD, UINT32, "Ptr to Prefix to which this SNPA belongs")
// Record 17 of block 10. The X(PAD) entry sits between the shared circuit fields and net_p. add3
// is twenty plain bytes, listed one per line with no MAC or text formatting.
SRAM_RECORD(CISPVCRecord, "ISPVC", SR_ISO, 10, SR_ISPVC, 17, CISPVC_FIELDS);

// A static or dynamically assigned circuit over switched calls; its four
// flags are bytes listed as numbers.
#define CISPPCCT_FIELDS(X)                                                                                   \
    X(FIELD, if_num, unsb, 1, BYTE, UINT8, "Interface Number for the Subnet")                                \
    X(FIELD, ii_enb, byte, 1, BYTE, UINT8, "IS-IS Enable Flag")                                              \
    X(FIELD, ei_enb, byte, 1, BYTE, UINT8, "ES-IS Enable Flag")                                              \
    X(FIELD, l2_only, byte, 1, BYTE, UINT8, "L2 Only Mode")                                                  \
    X(FIELD, ext_dom, byte, 1, BYTE, UINT8, "External Domain")                                               \
    X(FIELD, ei_hello_tmr, unss, 1, WORD, UINT16, "ES-IS IS Hello Timer")                                    \
    X(FIELD, ii_hello_tmr, unss, 1, WORD, UINT16, "IS-IS Hello Timer")                                       \
    X(PAD)                                                                                                   \
    X(FIELD, def_metric, unsb, 1, BYTE, UINT8, "Default Metric")                                             \
    X(FIELD, del_metric, unsb, 1, BYTE, UINT8, "Metric")                                                     \
    X(FIELD, exp_metric, unsb, 1, BYTE, UINT8, "Metric")                                                     \
    X(FIELD, err_metric, unsb, 1, BYTE, UINT8, "err_metric")                                                 \
    X(FIELD, u_state, byte, 1, BYTE, UINT8, "On or Off")                                                     \
    X(PAD)                                                                                                   \
    X(FIELD, domain_area_type, byte, 1, BYTE, UINT8, "Domain area or circuit")                               \
    X(FIELD, xmt_pwd, char, 16, CString, Secret, "Transmit password")                                        \
    X(FIELD, nrcvpwds, unsb, 1, BYTE, UINT8, "Number of receive passwords")                                  \
    X(TEXTS, rcv_pwd, char, 3, 16, Secret, "Receive passwords")                                              \
    X(FIELD, type, byte, 1, BYTE, UINT8, "Static or DA Circuit")                                             \
    X(ARRAY, alias, byte, 17, BYTE, UINT8, "Alias")                                                          \
    X(FIELD, recall_tmr, unss, 1, WORD, UINT16, "Recall Timer")                                              \
    X(FIELD, dir, unsb, 1, BYTE, UINT8, "Direction In or Out")                                               \
    X(FIELD, max_call_attempts, unss, 1, WORD, UINT16, "Maximum Call Attempts")                              \
    X(FIELD, imin_tmr, unss, 1, WORD, UINT16, "Minimum Timer")                                               \
    X(FIELD, linkint_enb, unsb, 1, BYTE, UINT8, "Link enable")                                               \
    X(SECRET_ARRAY, xmt_ver, unsb, 40, BYTE, UINT8, "Transmit Verifier")                                     \
    X(SECRET_ARRAY, rcv_ver, unsb, 40, BYTE, UINT8, "Receive Verifier")                                      \
    X(FIELD, xplct_rcv_ver, unsb, 1, BYTE, UINT8, "Explicit Receive Verifier")                               \
    X(FIELD, rsrv_tmr, unss, 1, WORD, UINT16, "Reserver Timer")                                              \
    X(FIELD, idle_tmr, unss, 1, WORD, UINT16, "Idle Timer Value")                                            \
    X(FIELD, max_dasvc, unss, 1, WORD, UINT16, "Maximum DA SVCs")                                            \
    X(ARRAY, reserved, byte, 16, BYTE, UINT8, "Reserved for Future Expansion")
// Record 30 of block 10. It repeats the circuit fields instead of expanding CISCCT_CIRCUIT_FIELDS,
// because the four enable and mode flags are BYTE/UINT8 here rather than int/BOOL. It also names
// the domain field domain_area_type, which frees "type" for the static or dynamically assigned
// flag further down. A change to the shared circuit list must therefore be copied here by hand.
// xmt_ver and rcv_ver are each masked as a whole by the SECRET_ARRAY printer: one set byte hides
// all 40 lines of that verifier only.
SRAM_RECORD(CISPPCCTRecord, "ISPPCCT", SR_ISO, 10, SR_ISPPCCT, 30, CISPPCCT_FIELDS);

// A manual end-system adjacency: the end system's area address and system ID
// and the physical address it is reached at.
#define CISESA_FIELDS(X)                                                                                     \
    X(FIELD, if_num, unsb, 1, BYTE, UINT8, "Interface number")                                               \
    X(PAD)                                                                                                   \
    X(FIELD, nsap_len, unsb, 1, BYTE, UINT8, "Length of address")                                            \
    X(ARRAY, nsap_add, unsb, 18, BYTE, UINT8, "Area address")                                                \
    X(ARRAY, nsap_sys_id, unsb, 8, BYTE, UINT8, "System ID")                                                 \
    X(FIELD, mac_addr, unsb, 6, CMACAddress, CMACAddress, "destination physical address")
// Record 9 of block 10. nsap_len sits in its own byte ahead of the 18-byte area address and the
// 8-byte system ID. mac_addr is the only field here formatted as a MAC address.
SRAM_RECORD(CISESARecord, "ISESA", SR_ISO, 10, SR_ISESA, 9, CISESA_FIELDS);

// A reachable address prefix (niblen in nibbles, bytelen in bytes) with its
// metrics and the subnetwork address it maps to: a MAC address on LAN
// interfaces, the text of a call address on X.25 and frame relay.
#define CISPFX_FIELDS(X)                                                                                     \
    X(FIELD, if_num, unsb, 1, BYTE, UINT8, "Interface number")                                               \
    X(ARRAY, prefix, unsb, 20, BYTE, UINT8, "Address prefix")                                                \
    X(FIELD, niblen, unsb, 1, BYTE, UINT8, "Byte length of prefix")                                          \
    X(FIELD, bytelen, unsb, 1, BYTE, UINT8, "Byte length of prefix")                                         \
    X(FIELD, map_type, unsb, 1, BYTE, UINT8, "Mapping  type")                                                \
    X(FIELD, metric_type, byte, 1, BYTE, UINT8, "Metric")                                                    \
    X(PAD)                                                                                                   \
    X(FIELD, def_metric, unsb, 1, BYTE, UINT8, "def_metric")                                                 \
    X(FIELD, del_metric, unsb, 1, BYTE, UINT8, "del_metric")                                                 \
    X(FIELD, exp_metric, unsb, 1, BYTE, UINT8, "exp_metric")                                                 \
    X(FIELD, err_metric, unsb, 1, BYTE, UINT8, "err_metric")                                                 \
    X(PAD)                                                                                                   \
    X(FIELD, net_p, unsl, 1, DWORD, UINT32, "Net structure")                                                 \
    X(ARRAY, add2, unsb, 20, BYTE, UINT8, "MAC Address for LAN and CString for X25/FRL")                     \
    X(FIELD, node_type, byte, 1, BYTE, UINT8, "PhaseIV or PhaseV")                                           \
    X(FIELD, node_id, unss, 1, WORD, UINT16, "PhaseIV node ID")                                              \
    X(FIELD, u_state, unsb, 1, BYTE, UINT8, "On or Off")                                                     \
    X(FIELD, pad1, unsb, 1, BYTE, UINT8, "Dummy Padding field")                                              \
    X(FIELD, pad2, unsb, 1, BYTE, UINT8, "Dummy Padding field")                                              \
    X(FIELD, pad3, unsb, 1, BYTE, UINT8, "Dummy Padding field")
// Record 10 of block 10. add2 is declared as a plain 20-byte array, so the codec and the listing
// treat it as numbers on every interface type, including when it holds call-address text. pad1 to
// pad3 are real fields and appear in the listing, whereas the two X(PAD) entries are unnamed.
SRAM_RECORD(CISPFXRecord, "ISPFX", SR_ISO, 10, SR_ISPFX, 10, CISPFX_FIELDS);

// An alias: a key of bytes and the name it stands for.
#define CISALIAS_FIELDS(X)                                                                                   \
    X(ARRAY, key, byte, 20, BYTE, UINT8, "Alias key")                                                        \
    X(FIELD, name, char, 16, CString, CString, "Name")                                                       \
    X(FIELD, keylen, unss, 1, WORD, UINT16, "Alias key length")                                              \
    X(FIELD, offset, unss, 1, WORD, UINT16, "Offset")
// Record 16 of block 10. The 20-byte key is followed by a 16-character name and then two 16-bit
// words, keylen and offset. keylen is stored next to the key but not used to trim what the codec
// carries or prints.
SRAM_RECORD(CISALIASRecord, "ISALIAS", SR_ISO, 10, SR_ISALIAS, 16, CISALIAS_FIELDS);

// A permitted neighbour with its NSAP and verifier.
#define CPMNBR_FIELDS(X)                                                                                     \
    X(ARRAY, alias, unsb, 17, BYTE, UINT8, "Alias")                                                          \
    X(PAD)                                                                                                   \
    X(FIELD, nsap_len, unsb, 1, BYTE, UINT8, "NSAP Length")                                                  \
    X(ARRAY, nsap, byte, 20, BYTE, UINT8, "NSAP Value")                                                      \
    X(SECRET_ARRAY, verifier, unsb, 40, BYTE, UINT8, "Verifier")                                             \
    X(ARRAY, reserved, byte, 12, BYTE, UINT8, "Reserved for Future Modifications")
// Record 28 of block 10. alias is 17 bytes wide, the same width as the alias array of ISPPCCT. The
// 40-byte verifier uses the SECRET_ARRAY printer, so any non-zero byte masks all of its lines,
// while the nsap and reserved arrays always print their raw bytes.
SRAM_RECORD(CPMNBRRecord, "PMNBR", SR_ISO, 10, SR_PMNBR, 28, CPMNBR_FIELDS);
