// Process-wide party, context and access tables of party-based SNMPv2.
//
// Entries are created once and never removed. The tables and every entry's fields (a party's clock and keys
// among them) are guarded by one process-wide lock that no caller holds: look-ups and scans hand out
// copies, and changes run the caller's function on the entry under the lock, so threads opening sessions
// and authenticating messages at the same time never see an entry half written.
#pragma once

#include "netmgmt/ber.h"

#include <netinet/in.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr int SNMP_UDP_DOMAIN = 1;

constexpr int SNMP_AUTH_NONE = 1; // noAuth
constexpr int SNMP_AUTH_MD5 = 6;  // snmpv2MD5Auth
constexpr int SNMP_PRIV_NONE = 3; // noPriv
constexpr int SNMP_PRIV_DES = 4;  // desPriv

constexpr int SNMP_LOCAL = 1;
constexpr int SNMP_REMOTE = 2;

constexpr int SNMP_STORAGE_NONVOLATILE = 2;
constexpr int SNMP_ROW_ACTIVE = 1;

constexpr int SNMP_LOCAL_TIME_CURRENT = 1;
constexpr int SNMP_LOCAL_TIME_RESTART = 2;

// Access privileges.
constexpr int SNMP_PRIV_GET = 0x01;
constexpr int SNMP_PRIV_GETNEXT = 0x02;
constexpr int SNMP_PRIV_RESPONSE = 0x04;
constexpr int SNMP_PRIV_SET = 0x08;
constexpr int SNMP_PRIV_BULK = 0x20;
constexpr int SNMP_PRIV_INFORM = 0x40;
constexpr int SNMP_PRIV_TRAP2 = 0x80;

constexpr std::size_t PARTY_KEY_LENGTH = 16;

struct AFX_EXT_CLASS party_entry
{
    std::vector<oid> identity;
    int index = 0;
    std::string name;
    int transport_domain = 0;
    std::array<BYTE, 16> transport_address{}; // IPv4 address and UDP port, network byte order
    int transport_address_length = 0;
    int max_message_size = 0;
    int local = 0;
    int auth_protocol = 0;
    DWORD clock = 0;
    std::array<BYTE, PARTY_KEY_LENGTH> auth_private_key{};
    int auth_private_key_length = 0;
    std::vector<BYTE> auth_public_key;
    int lifetime = 0;
    int priv_protocol = 0;
    std::array<BYTE, PARTY_KEY_LENGTH> priv_private_key{};
    int priv_private_key_length = 0;
    std::vector<BYTE> priv_public_key;
    int storage_type = 0;
    int status = 0;
    // The time at which the clock read 0: the clock is now minus this.
    std::int64_t clock_base_seconds = 0;
    long clock_base_microseconds = 0;
};

struct AFX_EXT_CLASS context_entry
{
    std::vector<oid> identity;
    int index = 0;
    std::string name;
    int local = 0;
    int view_index = 0;
    std::vector<BYTE> local_entity;
    int local_time = 0;
    int destination_party_index = 0;
    int source_party_index = 0;
    std::vector<oid> proxy_context;
    int storage_type = 0;
    int status = 0;
};

struct AFX_EXT_CLASS acl_entry
{
    int subject_party_index = 0;
    int target_party_index = 0;
    int context_index = 0;
    int privileges = 0;
    int storage_type = 0;
    int status = 0;
};

using party_change = std::function<void(party_entry&)>;
using context_change = std::function<void(context_entry&)>;
using acl_change = std::function<void(acl_entry&)>;

// Exact look-up by identity: true with a copy of the entry in `copy`.
AFX_EXT_API bool party_find(const oid* identity, std::size_t length, party_entry& copy);
// A new zeroed entry with the identity and the next index, at the head of the list; returns a copy.
AFX_EXT_API party_entry party_add(const oid* identity, std::size_t length);
// Runs `change` on the entry with the identity under the lock; false (nothing run) when there is none.
AFX_EXT_API bool party_update(const oid* identity, std::size_t length, const party_change& change);
// Runs `change` on the entry with the identity, added first when missing; returns a copy afterwards.
AFX_EXT_API party_entry party_store(const oid* identity, std::size_t length, const party_change& change);
// Scans from the newest entry: `party_scan_start` copies the head, `party_scan_next` replaces `entry` by
// the next older one; false at the end.
AFX_EXT_API bool party_scan_start(party_entry& entry);
AFX_EXT_API bool party_scan_next(party_entry& entry);

AFX_EXT_API bool context_find(const oid* identity, std::size_t length, context_entry& copy);
AFX_EXT_API context_entry context_add(const oid* identity, std::size_t length);
AFX_EXT_API bool context_update(const oid* identity, std::size_t length, const context_change& change);
AFX_EXT_API context_entry context_store(const oid* identity, std::size_t length,
                                        const context_change& change);
AFX_EXT_API bool context_scan_start(context_entry& entry);
AFX_EXT_API bool context_scan_next(context_entry& entry);

AFX_EXT_API bool acl_find(int subject_index, int target_index, int context_index, acl_entry& copy);
AFX_EXT_API acl_entry acl_add(int subject_index, int target_index, int context_index);
// Runs `change` on the entry for the three indexes, added first when missing; returns a copy afterwards.
AFX_EXT_API acl_entry acl_store(int subject_index, int target_index, int context_index,
                                const acl_change& change);

// A party's clock now: seconds of the wall time since its clock base.
AFX_EXT_API DWORD party_clock_now(const party_entry& party);
// Sets the entry's clock base so that its clock reads `clock` now (on an entry a change function holds).
AFX_EXT_API void party_set_clock(party_entry& party, DWORD clock);
// The same on the table's entry with the identity, in one locked call; false when there is none.
AFX_EXT_API bool party_set_clock(const oid* identity, std::size_t length, DWORD clock);

// The configuration files, read from the current directory by `CMIB::Initialize`: -1 when the file cannot
// be opened, 0 once it was read. Errors throw `CSNMPException` with "<reason> on line <n> of <file>"; the
// entries stored before the error stay.
AFX_EXT_API int read_party_file(LPCSTR file_name);
AFX_EXT_API int read_context_file(LPCSTR file_name);
AFX_EXT_API int read_acl_file(LPCSTR file_name);

// Creates (when missing) the unauthenticated agent and manager parties and the context of the initial
// identifiers for the agent at `agent_address` (network byte order) and the access entry between them.
AFX_EXT_API int init_manager_parties(in_addr agent_address, std::vector<oid>& source_party,
                                     std::vector<oid>& destination_party, std::vector<oid>& context);
