// SNMP protocol data units and variable bindings as the session layer and the message codec use them.
#pragma once

#include "netmgmt/ber.h"

#include <netinet/in.h>

#include <cstddef>
#include <memory>
#include <vector>

// PDU commands (the PDU's context tag).
constexpr int SNMP_MSG_GET = 0xA0;
constexpr int SNMP_MSG_GETNEXT = 0xA1;
constexpr int SNMP_MSG_RESPONSE = 0xA2;
constexpr int SNMP_MSG_SET = 0xA3;
constexpr int SNMP_MSG_TRAP = 0xA4;
constexpr int SNMP_MSG_GETBULK = 0xA5;
constexpr int SNMP_MSG_INFORM = 0xA6;
constexpr int SNMP_MSG_TRAP2 = 0xA7;
constexpr int SNMP_MSG_REPORT = 0xA8;

// Message versions.
constexpr int SNMP_VERSION_1 = 0;
constexpr int SNMP_VERSION_2 = 2;

// Error status noSuchName: the end of an SNMPv1 agent's MIB in a walk.
constexpr LONG SNMP_ERR_NOSUCHNAME = 2;

// One variable binding: a name and a value of the ASN.1 type `type`. The value is held in host form:
// INTEGER as a LONG, Counter, Gauge, TimeTicks and UInteger32 as a DWORD, Counter64 as a `counter64`,
// OBJECT IDENTIFIER as its sub-identifiers (4 bytes each), the string-like types and BIT STRING as their
// bytes, NULL and the exception values as no bytes.
struct AFX_EXT_CLASS var_bind
{
    std::vector<oid> name;
    BYTE type = ASN_NULL;
    std::vector<BYTE> value;

    void set_integer(LONG number);
    void set_unsigned(BYTE unsigned_type, DWORD number);
    void set_counter64(counter64 number);
    void set_string(BYTE string_type, const BYTE* bytes, std::size_t length);
    void set_objid(const oid* subids, std::size_t count);
    void set_null(BYTE null_type = ASN_NULL);

    // Readers of the host form; a value of another size reads as 0 (or an empty identifier).
    LONG integer_value() const;
    DWORD unsigned_value() const;
    counter64 counter64_value() const;
    std::vector<oid> objid_value() const;
};

// One SNMP message's content. An empty identifier or community means "not given": the session fills it in.
struct AFX_EXT_CLASS pdu_record
{
    int version = -1;           // -1: take the session's
    sockaddr_in peer_address{}; // sin_family 0: take the session's
    std::vector<oid> source_party;
    std::vector<oid> destination_party;
    std::vector<oid> context;
    std::vector<BYTE> community;
    int command = 0;
    LONG request_id = 0;
    LONG error_status = -1; // non-repeaters of a GetBulk; -1: 0
    LONG error_index = -1;  // max-repetitions of a GetBulk; -1: 0
    std::vector<oid> enterprise;
    sockaddr_in agent_address{};
    int generic_trap = 0;
    int specific_trap = 0;
    DWORD timestamp = 0;
    std::vector<var_bind> variables;
};

// A zeroed PDU of the command with version, error status and error index -1.
AFX_EXT_API std::unique_ptr<pdu_record> pdu_create(int command);

// Appends a binding of a copy of the name with a NULL value.
AFX_EXT_API void pdu_add_null_var(pdu_record& pdu, const oid* name, std::size_t name_length);

// Appends a binding of a copy of the name with the value (host form as described for `var_bind`).
AFX_EXT_API void pdu_add_var(pdu_record& pdu, const oid* name, std::size_t name_length, BYTE type,
                             const BYTE* value, std::size_t value_length);

// Frees a PDU and everything it holds.
AFX_EXT_API void pdu_free(std::unique_ptr<pdu_record> pdu);

// Frees a received PDU, keeping its storage for the calling thread's next received message.
AFX_EXT_API void pdu_release(std::unique_ptr<pdu_record> pdu);

// A PDU record for a received message: the calling thread's spare one when there is one.
AFX_EXT_API std::unique_ptr<pdu_record> pdu_acquire();

// A binding for a received message, reusing storage that `pdu_release` kept.
AFX_EXT_API var_bind acquire_var_bind();
