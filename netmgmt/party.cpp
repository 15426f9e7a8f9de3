#include "netmgmt/party.h"

#include "netmgmt/session.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{

template <typename Entry> struct Table
{
    std::vector<std::unique_ptr<Entry>> storage; // owns every entry
    Entry* head = nullptr;                       // newest first
    int next_index = 1;
    // The two entries found most recently; replaced alternately.
    std::array<Entry*, 2> cache{};
    int next_cache_slot = 0;

    Entry* add()
    {
        storage.push_back(std::make_unique<Entry>());
        Entry* entry = storage.back().get();
        entry->next = head;
        head = entry;
        return entry;
    }
};

struct Tables
{
    std::recursive_mutex mutex;
    Table<party_entry> parties;
    Table<context_entry> contexts;
    Table<acl_entry> acls;
};

Tables& tables()
{
    static Tables instance;
    return instance;
}

bool same_identity(const std::vector<oid>& identity, const oid* other, std::size_t length)
{
    return identity.size() == length && std::equal(identity.begin(), identity.end(), other);
}

template <typename Entry> Entry* find_identity(Table<Entry>& table, const oid* identity, std::size_t length)
{
    for (Entry* cached : table.cache)
        if (cached != nullptr && same_identity(cached->identity, identity, length))
            return cached;
    for (Entry* entry = table.head; entry != nullptr; entry = entry->next)
    {
        if (same_identity(entry->identity, identity, length))
        {
            table.cache[table.next_cache_slot] = entry;
            table.next_cache_slot ^= 1;
            return entry;
        }
    }
    return nullptr;
}

template <typename Entry> Entry* add_identity(Table<Entry>& table, const oid* identity, std::size_t length)
{
    Entry* entry = table.add();
    entry->identity.assign(identity, identity + length);
    entry->index = table.next_index++;
    return entry;
}

void set_udp_address(party_entry& party, in_addr address, std::uint16_t port)
{
    party.transport_domain = SNMP_UDP_DOMAIN;
    party.transport_address.fill(0);
    std::memcpy(party.transport_address.data(), &address.s_addr, 4);
    std::uint16_t network_port = htons(port);
    std::memcpy(party.transport_address.data() + 4, &network_port, 2);
    party.transport_address_length = 6;
}

// An unauthenticated party of the initial identifiers.
void init_noauth_party(party_entry& party, const char* name, in_addr address, std::uint16_t port,
                       int max_message_size)
{
    party.name = name;
    set_udp_address(party, address, port);
    party.auth_protocol = SNMP_AUTH_NONE;
    party.priv_protocol = SNMP_PRIV_NONE;
    party.clock = 0;
    party.clock_base_seconds = 0;
    party.clock_base_microseconds = 0;
    party.lifetime = 0;
    party.max_message_size = max_message_size;
    party.local = SNMP_REMOTE;
    party.storage_type = SNMP_STORAGE_NONVOLATILE;
    party.status = SNMP_ROW_ACTIVE;
}

std::vector<oid> initial_identity(oid table, in_addr address, oid last)
{
    const BYTE* octets = reinterpret_cast<const BYTE*>(&address.s_addr);
    return {1, 3, 6, 1, 6, 3, 3, 1, table, octets[0], octets[1], octets[2], octets[3], last};
}

} // namespace

std::unique_lock<std::recursive_mutex> lock_party_tables()
{
    return std::unique_lock<std::recursive_mutex>(tables().mutex);
}

party_entry* party_find(const oid* identity, std::size_t length)
{
    auto lock = lock_party_tables();
    return find_identity(tables().parties, identity, length);
}

party_entry* party_add(const oid* identity, std::size_t length)
{
    auto lock = lock_party_tables();
    return add_identity(tables().parties, identity, length);
}

party_entry* party_scan_start()
{
    auto lock = lock_party_tables();
    return tables().parties.head;
}

party_entry* party_scan_next(const party_entry* entry)
{
    auto lock = lock_party_tables();
    return entry != nullptr ? entry->next : nullptr;
}

context_entry* context_find(const oid* identity, std::size_t length)
{
    auto lock = lock_party_tables();
    return find_identity(tables().contexts, identity, length);
}

context_entry* context_add(const oid* identity, std::size_t length)
{
    auto lock = lock_party_tables();
    return add_identity(tables().contexts, identity, length);
}

context_entry* context_scan_start()
{
    auto lock = lock_party_tables();
    return tables().contexts.head;
}

context_entry* context_scan_next(const context_entry* entry)
{
    auto lock = lock_party_tables();
    return entry != nullptr ? entry->next : nullptr;
}

acl_entry* acl_find(int subject_index, int target_index, int context_index)
{
    auto lock = lock_party_tables();
    for (acl_entry* entry = tables().acls.head; entry != nullptr; entry = entry->next)
        if (entry->subject_party_index == subject_index && entry->target_party_index == target_index &&
            entry->context_index == context_index)
            return entry;
    return nullptr;
}

acl_entry* acl_add(int subject_index, int target_index, int context_index)
{
    auto lock = lock_party_tables();
    acl_entry* entry = tables().acls.add();
    entry->subject_party_index = subject_index;
    entry->target_party_index = target_index;
    entry->context_index = context_index;
    return entry;
}

DWORD party_clock_now(const party_entry& party)
{
    std::int64_t seconds = 0;
    long microseconds = 0;
    read_clock(seconds, microseconds);
    std::int64_t elapsed = seconds - party.clock_base_seconds;
    if (microseconds < party.clock_base_microseconds)
        --elapsed;
    return static_cast<DWORD>(elapsed);
}

void party_set_clock(party_entry& party, DWORD clock)
{
    std::int64_t seconds = 0;
    long microseconds = 0;
    read_clock(seconds, microseconds);
    party.clock = clock;
    party.clock_base_seconds = seconds - clock;
    party.clock_base_microseconds = microseconds;
}

int init_manager_parties(in_addr agent_address, std::vector<oid>& source_party,
                         std::vector<oid>& destination_party, std::vector<oid>& context)
{
    auto lock = lock_party_tables();

    destination_party = initial_identity(3, agent_address, 1);
    party_entry* agent = party_find(destination_party.data(), destination_party.size());
    if (agent == nullptr)
    {
        agent = party_add(destination_party.data(), destination_party.size());
        init_noauth_party(*agent, "noAuthAgent", agent_address, 161, 1500);
    }

    source_party = initial_identity(3, agent_address, 2);
    party_entry* manager = party_find(source_party.data(), source_party.size());
    if (manager == nullptr)
    {
        manager = party_add(source_party.data(), source_party.size());
        init_noauth_party(*manager, "noAuthMS", in_addr{0}, 0, 484);
    }

    context = initial_identity(4, agent_address, 1);
    context_entry* entry = context_find(context.data(), context.size());
    if (entry == nullptr)
    {
        entry = context_add(context.data(), context.size());
        entry->name = "noAuthContext";
        entry->view_index = -1;
        entry->local = SNMP_REMOTE;
        entry->local_time = SNMP_LOCAL_TIME_CURRENT;
        entry->storage_type = SNMP_STORAGE_NONVOLATILE;
        entry->status = SNMP_ROW_ACTIVE;
    }

    if (acl_find(agent->index, manager->index, entry->index) == nullptr)
    {
        acl_entry* access = acl_add(agent->index, manager->index, entry->index);
        access->privileges = SNMP_PRIV_RESPONSE | SNMP_PRIV_TRAP2;
        access->storage_type = SNMP_STORAGE_NONVOLATILE;
        access->status = SNMP_ROW_ACTIVE;
    }
    return 0;
}
