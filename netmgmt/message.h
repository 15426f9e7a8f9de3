// Encoding and decoding of whole SNMP messages: SNMPv1 community messages and party-based SNMPv2
// messages with MD5 authentication.
//
// Received datagrams are outside input: every length is checked against the element that encloses it,
// identifiers are limited to MAX_OID_LEN sub-identifiers, and nothing is read beyond the datagram.
#pragma once

#include "netmgmt/pdu.h"

#include <cstddef>

struct session_settings;

// Builds the message of `pdu` (its version selects the form) into `buffer`. `length` holds the buffer's
// size on entry and the message length on return. 0 on success; -1 when an element does not fit, the
// version is neither 0 nor 2, or the party wrapper cannot be built (unknown party, privacy without
// authentication). Writer failures inside the wrappers and unknown binding types throw.
AFX_EXT_API int build_message(const session_settings* session, const pdu_record& pdu, BYTE* buffer,
                              std::size_t& length);

// Decodes a datagram into `pdu`. 0 when the PDU was filled; non-zero when the message is to be dropped.
// Malformed wrapper elements, unknown binding types and failed authentication throw.
AFX_EXT_API int parse_message(const session_settings* session, pdu_record& pdu, const BYTE* data,
                              std::size_t length);

// One binding as a SEQUENCE of name and value; NULL when it does not fit or its value is malformed for its
// type; throws "wrong type" for a type outside the known list.
AFX_EXT_API BYTE* build_var_bind(BYTE* pos, std::size_t& remaining, const var_bind& binding);

// One binding; NULL when it does not parse; throws for an unknown value type.
AFX_EXT_API const BYTE* parse_var_bind(const BYTE* pos, std::size_t& remaining, var_bind& binding);

// The SNMPv1 wrapper up to the PDU, with a provisional message length that `build_message` fills in.
AFX_EXT_API BYTE* build_community_header(BYTE* pos, std::size_t& remaining, const pdu_record& pdu);

// The SNMPv1 wrapper; returns the position of the PDU with `remaining` limited to the message.
AFX_EXT_API const BYTE* parse_community_header(const BYTE* pos, std::size_t& remaining, pdu_record& pdu);

// Where the first pass of the party wrapper left the headers that the second pass fills in.
struct party_header_marks
{
    BYTE* outer = nullptr;        // privMsg
    BYTE* private_data = nullptr; // privData
    BYTE* auth_message = nullptr; // authMsg: the digest covers it to the end of the PDU
    BYTE* management = nullptr;   // mgmtCom
    BYTE* digest = nullptr;       // 16 bytes holding the key until the digest is written
    bool authenticated = false;
};

// First pass of the party wrapper up to the PDU; NULL when a party is unknown or privacy is asked without
// authentication. Writer failures throw.
AFX_EXT_API BYTE* build_party_header(BYTE* pos, std::size_t& remaining, const pdu_record& pdu,
                                     party_header_marks& marks);

// Second pass: fills the wrapper's lengths for a message ending at `end` and writes the digest.
AFX_EXT_API void complete_party_header(const party_header_marks& marks, BYTE* end);

// The party wrapper with authentication; returns the position of the PDU with `remaining` limited to the
// management communication, or NULL when the message is to be dropped.
AFX_EXT_API const BYTE* parse_party_header(const BYTE* pos, std::size_t& remaining, pdu_record& pdu);
