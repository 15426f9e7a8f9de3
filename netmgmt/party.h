// Process-wide party, context and access tables of party-based SNMPv2.
//
// Entries are created once and never removed, so pointers to them stay valid for the process. The tables
// and every party's clock and keys are guarded by one process-wide lock: hold `lock_party_tables()` while
// reading or changing an entry's fields; the look-up and creation functions take the lock themselves.
#pragma once

#include "netmgmt/ber.h"

#include <netinet/in.h>

#include <array>
#include <cstdint>
#include <mutex>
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
    party_entry* next = nullptr; // next older entry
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
    context_entry* next = nullptr;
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
    acl_entry* next = nullptr;
    int subject_party_index = 0;
    int target_party_index = 0;
    int context_index = 0;
    int privileges = 0;
    int storage_type = 0;
    int status = 0;
};

// The lock of the tables and of every entry's fields; recursive, so holders may call the functions below.
AFX_EXT_API std::unique_lock<std::recursive_mutex> lock_party_tables();

AFX_EXT_API party_entry* party_find(const oid* identity, std::size_t length);
AFX_EXT_API party_entry* party_add(const oid* identity, std::size_t length);
AFX_EXT_API party_entry* party_scan_start();
AFX_EXT_API party_entry* party_scan_next(const party_entry* entry);

AFX_EXT_API context_entry* context_find(const oid* identity, std::size_t length);
AFX_EXT_API context_entry* context_add(const oid* identity, std::size_t length);
AFX_EXT_API context_entry* context_scan_start();
AFX_EXT_API context_entry* context_scan_next(const context_entry* entry);

AFX_EXT_API acl_entry* acl_find(int subject_index, int target_index, int context_index);
AFX_EXT_API acl_entry* acl_add(int subject_index, int target_index, int context_index);

// A party's clock now: seconds since its clock base.
AFX_EXT_API DWORD party_clock_now(const party_entry& party);
// Sets the party's clock base so that its clock reads `clock` now.
AFX_EXT_API void party_set_clock(party_entry& party, DWORD clock);

// Creates (when missing) the unauthenticated agent and manager parties and the context of the initial
// identifiers for the agent at `agent_address` (network byte order) and the access entry between them.
AFX_EXT_API int init_manager_parties(in_addr agent_address, std::vector<oid>& source_party,
                                     std::vector<oid>& destination_party, std::vector<oid>& context);
