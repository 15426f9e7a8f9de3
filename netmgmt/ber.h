// ASN.1 BER primitives of the SNMP message codec.
//
// Every parser takes the position of one element and the number of bytes that remain from there. On
// success it returns the position after the element and decrements the remaining count by the element's
// size; on any malformed or oversized element it returns NULL and leaves its outputs unspecified. Parsers
// never read beyond the remaining count. `ber_parse_header` is the exception: it returns the position of
// the element's content and decrements the remaining count by the header's size only, so that the caller
// can descend into a constructed element.
//
// Every builder writes one element at the position and returns the position after it, decrementing the
// remaining count, or NULL when the element does not fit (nothing useful is then written).
#pragma once

#include "platform/afx/afxtypes.h"

#include <cstddef>

// One sub-identifier of an object identifier.
using oid = DWORD;

// Object identifiers of names, parties and values hold up to this many sub-identifiers.
constexpr std::size_t MAX_OID_LEN = 128;

// Lengths the codec writes are at most this (the 4-byte header form).
constexpr std::size_t BER_MAX_LENGTH = 0xFFFF;

// A Counter64 value as two 32-bit words.
struct counter64
{
    DWORD high = 0;
    DWORD low = 0;
};

// Universal and application tags.
constexpr BYTE ASN_INTEGER = 0x02;
constexpr BYTE ASN_BIT_STRING = 0x03;
constexpr BYTE ASN_OCTET_STRING = 0x04;
constexpr BYTE ASN_NULL = 0x05;
constexpr BYTE ASN_OBJECT_ID = 0x06;
constexpr BYTE ASN_SEQUENCE = 0x30;
constexpr BYTE SNMP_IPADDRESS = 0x40;
constexpr BYTE SNMP_COUNTER = 0x41;
constexpr BYTE SNMP_GAUGE = 0x42;
constexpr BYTE SNMP_TIMETICKS = 0x43;
constexpr BYTE SNMP_OPAQUE = 0x44;
constexpr BYTE SNMP_NSAPADDRESS = 0x45;
constexpr BYTE SNMP_COUNTER64 = 0x46;
constexpr BYTE SNMP_UINTEGER32 = 0x47;
constexpr BYTE SNMP_NOSUCHOBJECT = 0x80;
constexpr BYTE SNMP_NOSUCHINSTANCE = 0x81;
constexpr BYTE SNMP_ENDOFMIBVIEW = 0x82;

AFX_EXT_API const BYTE* ber_parse_length(const BYTE* pos, std::size_t& remaining, std::size_t& length);
AFX_EXT_API const BYTE* ber_parse_header(const BYTE* pos, std::size_t& remaining, BYTE& type,
                                         std::size_t& length);
AFX_EXT_API const BYTE* ber_parse_int(const BYTE* pos, std::size_t& remaining, BYTE& type, LONG& value);
AFX_EXT_API const BYTE* ber_parse_unsigned(const BYTE* pos, std::size_t& remaining, BYTE& type, DWORD& value);
AFX_EXT_API const BYTE* ber_parse_unsigned64(const BYTE* pos, std::size_t& remaining, BYTE& type,
                                             counter64& value);
// `length` holds the capacity of `out` on entry and the number of bytes copied on return.
AFX_EXT_API const BYTE* ber_parse_string(const BYTE* pos, std::size_t& remaining, BYTE& type, BYTE* out,
                                         std::size_t& length);
// As `ber_parse_string`; the copied bytes include the leading unused-bits byte.
AFX_EXT_API const BYTE* ber_parse_bitstring(const BYTE* pos, std::size_t& remaining, BYTE& type, BYTE* out,
                                            std::size_t& length);
// `count` holds the capacity of `out` (at least 2) on entry and the number of sub-identifiers on return.
AFX_EXT_API const BYTE* ber_parse_objid(const BYTE* pos, std::size_t& remaining, BYTE& type, oid* out,
                                        std::size_t& count);
AFX_EXT_API const BYTE* ber_parse_null(const BYTE* pos, std::size_t& remaining, BYTE& type);

// Length in the fewest bytes: one below 128, 0x81 and one byte below 256, else 0x82 and two bytes.
AFX_EXT_API BYTE* ber_build_length(BYTE* pos, std::size_t& remaining, std::size_t length);
// Tag and a length in the fewest bytes.
AFX_EXT_API BYTE* ber_build_header(BYTE* pos, std::size_t& remaining, BYTE type, std::size_t length);
// Tag and a length in the fixed 4-byte form (tag, 0x82, high byte, low byte), for headers filled in later.
AFX_EXT_API BYTE* ber_build_sequence(BYTE* pos, std::size_t& remaining, BYTE type, std::size_t length);
AFX_EXT_API BYTE* ber_build_int(BYTE* pos, std::size_t& remaining, BYTE type, LONG value);
AFX_EXT_API BYTE* ber_build_unsigned(BYTE* pos, std::size_t& remaining, BYTE type, DWORD value);
AFX_EXT_API BYTE* ber_build_unsigned64(BYTE* pos, std::size_t& remaining, BYTE type, counter64 value);
AFX_EXT_API BYTE* ber_build_string(BYTE* pos, std::size_t& remaining, BYTE type, const BYTE* value,
                                   std::size_t length);
AFX_EXT_API BYTE* ber_build_bitstring(BYTE* pos, std::size_t& remaining, BYTE type, const BYTE* value,
                                      std::size_t length);
AFX_EXT_API BYTE* ber_build_objid(BYTE* pos, std::size_t& remaining, BYTE type, const oid* value,
                                  std::size_t count);
AFX_EXT_API BYTE* ber_build_null(BYTE* pos, std::size_t& remaining, BYTE type);

// Rewrites a 4-byte header written by `ber_build_sequence` with its real content length.
AFX_EXT_API bool ber_fill_sequence_length(BYTE* header, std::size_t length);
