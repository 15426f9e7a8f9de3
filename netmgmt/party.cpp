/*
 * Keeps the process-wide party, context and access tables behind one recursive mutex. Each table
 * stores its entries in creation order, each in its own heap block, so entry pointers stay valid
 * as the table grows, and a party's or context's index is its position counted from 1. Look-ups
 * scan newest first, and identity look-ups keep a two-entry cache. The public functions take the
 * lock, then find, add or change an entry and hand back a copy. The locked_* functions expect the
 * caller to hold the lock already, as the configuration readers and init_manager_parties do. Party
 * clocks are kept as a base time and read against the wall clock.
 */
#include "netmgmt/party.h"

#include "netmgmt/partytables.h"
#include "netmgmt/mibnames.h"
#include "netmgmt/session.h"
#include "platform/afx/afxclock.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{

// One table: entries in creation order, so that index n is storage[n - 1] and the list's newest-first order
// is the storage read backwards.
template <typename Entry> struct Table
{
    // Entries are only appended, each owned by its own unique_ptr, so pointers held by the cache,
    // by change functions and by init_manager_parties stay valid when the vector reallocates.
    std::vector<std::unique_ptr<Entry>> storage;
    // The two entries found most recently; replaced alternately.
    std::array<Entry*, 2> cache{};
    // The slot the next scan hit overwrites. It flips between 0 and 1 after each write, so the
    // older of the two cached hits is the one replaced.
    int next_cache_slot = 0;

    // Appends an entry with default fields. The caller sets its identity and, for parties and
    // contexts, its index.
    Entry* add()
    {
        storage.push_back(std::make_unique<Entry>());
        return storage.back().get();
    }

    // The entry after `index` in newest-first order (NULL at the end).
    Entry* older_than(int index) const
    {
        // Index n sits at storage[n - 1], so the next older entry, index n - 1, is storage[n - 2]:
        // index 3 gives storage[1]. Index 1 is the oldest and has nothing after it. Index 0 (a
        // default entry) and indexes past the table also give null.
        if (index < 2 || static_cast<std::size_t>(index) > storage.size())
            return nullptr;
        return storage[static_cast<std::size_t>(index) - 2].get();
    }

    // The head of the newest-first order; null on an empty table.
    Entry* newest() const { return storage.empty() ? nullptr : storage.back().get(); }
};

struct Tables
{
    // Recursive, so a function that holds it may call another that locks again, as
    // init_manager_parties does through acl_store.
    std::recursive_mutex mutex;
    Table<party_entry> parties;
    Table<context_entry> contexts;
    Table<acl_entry> acls;
};

Tables& tables()
{
    // A function-local static, built on first use. The language makes that construction happen
    // once, even when several threads call at the same time.
    static Tables instance;
    return instance;
}

bool same_identity(const std::vector<oid>& identity, const oid* other, std::size_t length)
{
    // The sizes are compared first, so std::equal reads no more than `length` elements of `other`.
    return identity.size() == length && std::equal(identity.begin(), identity.end(), other);
}

// The caller must hold the lock, because a hit also writes the cache. The two cached entries are
// tried first, then the table from newest to oldest; a hit from the scan replaces the older cache
// slot.
template <typename Entry> Entry* find_identity(Table<Entry>& table, const oid* identity, std::size_t length)
{
    for (Entry* cached : table.cache)
        if (cached != nullptr && same_identity(cached->identity, identity, length))
            return cached;
    for (auto entry = table.storage.rbegin(); entry != table.storage.rend(); ++entry)
    {
        if (same_identity((*entry)->identity, identity, length))
        {
            table.cache[table.next_cache_slot] = entry->get();
            table.next_cache_slot ^= 1;
            return entry->get();
        }
    }
    return nullptr;
}

// Matches names with label_compare, newest first, without using the cache. The caller holds the
// lock.
template <typename Entry> Entry* find_name(Table<Entry>& table, const char* name)
{
    for (auto entry = table.storage.rbegin(); entry != table.storage.rend(); ++entry)
        if (label_compare((*entry)->name.c_str(), name) == 0)
            return entry->get();
    return nullptr;
}

// The index is the table size after the append, so the first entry gets 1 and the nth gets n: the
// position older_than relies on.
template <typename Entry> Entry* add_identity(Table<Entry>& table, const oid* identity, std::size_t length)
{
    Entry* entry = table.add();
    entry->identity.assign(identity, identity + length);
    entry->index = static_cast<int>(table.storage.size());
    return entry;
}

// Copies the whole entry, strings and vectors included, so the caller's copy does not depend on
// the table. Returns false and leaves `copy` untouched when `entry` is null.
template <typename Entry> bool copy_of(const Entry* entry, Entry& copy)
{
    if (entry == nullptr)
        return false;
    copy = *entry;
    return true;
}

template <typename Entry, typename Change>
bool update_identity(Table<Entry>& table, const oid* identity, std::size_t length, const Change& change)
{
    // One lock covers the look-up, the cache write and the change, so no other thread sees the
    // entry between them.
    auto lock = lock_party_tables();
    Entry* entry = find_identity(table, identity, length);
    if (entry == nullptr)
        return false;
    change(*entry);
    return true;
}

template <typename Entry, typename Change>
Entry store_identity(Table<Entry>& table, const oid* identity, std::size_t length, const Change& change)
{
    // The returned copy is made before the lock is released, so it shows the entry exactly as
    // `change` left it.
    auto lock = lock_party_tables();
    Entry* entry = find_identity(table, identity, length);
    if (entry == nullptr)
        entry = add_identity(table, identity, length);
    change(*entry);
    return *entry;
}

// Access entries have no identity or index of their own; one is found by the three indexes it
// joins, newest first. The caller holds the lock.
acl_entry* find_acl(int subject_index, int target_index, int context_index)
{
    auto& storage = tables().acls.storage;
    for (auto entry = storage.rbegin(); entry != storage.rend(); ++entry)
        if ((*entry)->subject_party_index == subject_index && (*entry)->target_party_index == target_index &&
            (*entry)->context_index == context_index)
            return entry->get();
    return nullptr;
}

// Fills six bytes: the four address bytes as given (already network order), then the port in
// network order, so port 161 becomes 0x00 0xA1. The other ten bytes are zeroed.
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
    // Returned by value, so the lock moves to the caller and is released when the caller's object
    // ends.
    return std::unique_lock<std::recursive_mutex>(tables().mutex);
}

party_entry* locked_party_find(const oid* identity, std::size_t length)
{
    return find_identity(tables().parties, identity, length);
}

context_entry* locked_context_find(const oid* identity, std::size_t length)
{
    return find_identity(tables().contexts, identity, length);
}

party_entry* locked_party_find_name(const char* name)
{
    return find_name(tables().parties, name);
}

context_entry* locked_context_find_name(const char* name)
{
    return find_name(tables().contexts, name);
}

bool party_find(const oid* identity, std::size_t length, party_entry& copy)
{
    // The look-up and the copy happen under one lock, so the copy cannot mix fields from before
    // and after a concurrent change.
    auto lock = lock_party_tables();
    return copy_of(find_identity(tables().parties, identity, length), copy);
}

party_entry party_add(const oid* identity, std::size_t length)
{
    // Does not look for an existing entry with this identity. The returned copy carries the new
    // index.
    auto lock = lock_party_tables();
    return *add_identity(tables().parties, identity, length);
}

bool party_update(const oid* identity, std::size_t length, const party_change& change)
{
    return update_identity(tables().parties, identity, length, change);
}

party_entry party_store(const oid* identity, std::size_t length, const party_change& change)
{
    return store_identity(tables().parties, identity, length, change);
}

bool party_scan_start(party_entry& entry)
{
    auto lock = lock_party_tables();
    return copy_of(tables().parties.newest(), entry);
}

bool party_scan_next(party_entry& entry)
{
    auto lock = lock_party_tables();
    // Uses only `entry.index`, so any copy from a scan or look-up can continue a scan. Entries
    // added in the meantime are newer and are not visited.
    return copy_of(tables().parties.older_than(entry.index), entry);
}

bool context_find(const oid* identity, std::size_t length, context_entry& copy)
{
    auto lock = lock_party_tables();
    return copy_of(find_identity(tables().contexts, identity, length), copy);
}

context_entry context_add(const oid* identity, std::size_t length)
{
    auto lock = lock_party_tables();
    return *add_identity(tables().contexts, identity, length);
}

bool context_update(const oid* identity, std::size_t length, const context_change& change)
{
    return update_identity(tables().contexts, identity, length, change);
}

context_entry context_store(const oid* identity, std::size_t length, const context_change& change)
{
    return store_identity(tables().contexts, identity, length, change);
}

bool context_scan_start(context_entry& entry)
{
    auto lock = lock_party_tables();
    return copy_of(tables().contexts.newest(), entry);
}

bool context_scan_next(context_entry& entry)
{
    auto lock = lock_party_tables();
    return copy_of(tables().contexts.older_than(entry.index), entry);
}

bool acl_find(int subject_index, int target_index, int context_index, acl_entry& copy)
{
    auto lock = lock_party_tables();
    return copy_of(find_acl(subject_index, target_index, context_index), copy);
}

acl_entry acl_add(int subject_index, int target_index, int context_index)
{
    // Adds the entry without looking for one with the same three indexes; privileges, storage type
    // and status stay zero.
    auto lock = lock_party_tables();
    acl_entry* entry = tables().acls.add();
    entry->subject_party_index = subject_index;
    entry->target_party_index = target_index;
    entry->context_index = context_index;
    return *entry;
}

acl_entry acl_store(int subject_index, int target_index, int context_index, const acl_change& change)
{
    // The look-up, the add and the change all run under one lock, so two threads storing the same
    // triple end up with a single entry.
    auto lock = lock_party_tables();
    acl_entry* entry = find_acl(subject_index, target_index, context_index);
    if (entry == nullptr)
    {
        entry = tables().acls.add();
        entry->subject_party_index = subject_index;
        entry->target_party_index = target_index;
        entry->context_index = context_index;
    }
    change(*entry);
    return *entry;
}

DWORD party_clock_now(const party_entry& party)
{
    std::int64_t seconds = 0;
    long microseconds = 0;
    read_clock(seconds, microseconds);
    // Counts whole seconds since the base, taking one off when the microseconds have not yet
    // reached the base's. For example, base 100 s 700000 µs and now 105 s 200000 µs give 4.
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
    // The base is now minus `clock`, at the current microseconds, so party_clock_now reads `clock`
    // at once and counts up from there. Clock 40 set at 1000 s gives a base of 960 s.
    party.clock_base_seconds = seconds - clock;
    party.clock_base_microseconds = microseconds;
}

bool party_set_clock(const oid* identity, std::size_t length, DWORD clock)
{
    // The lambda calls the entry overload above while party_update holds the lock.
    return party_update(identity, length, [clock](party_entry& party) { party_set_clock(party, clock); });
}

int init_manager_parties(in_addr agent_address, std::vector<oid>& source_party,
                         std::vector<oid>& destination_party, std::vector<oid>& context)
{
    // One locked call, so that sessions opened on several threads at once create each entry once.
    auto lock = lock_party_tables();
    Tables& all = tables();

    // The agent party is the address's table-3 identity ending in 1. The manager party is the
    // table-3 identity ending in 2, and the context is the table-4 identity ending in 1. Entries
    // that already exist, whether read from files or made by earlier calls, are kept as they are.
    destination_party = initial_identity(3, agent_address, 1);
    party_entry* agent = locked_party_find(destination_party.data(), destination_party.size());
    if (agent == nullptr)
    {
        agent = add_identity(all.parties, destination_party.data(), destination_party.size());
        // The agent is reached at UDP port 161 and takes messages of up to 1500 bytes.
        init_noauth_party(*agent, "noAuthAgent", agent_address, 161, 1500);
    }

    // `agent` stays valid while further parties are added, because each entry has its own
    // allocation.
    source_party = initial_identity(3, agent_address, 2);
    party_entry* manager = locked_party_find(source_party.data(), source_party.size());
    if (manager == nullptr)
    {
        manager = add_identity(all.parties, source_party.data(), source_party.size());
        // The manager party has address 0, port 0 and a maximum message size of 484.
        init_noauth_party(*manager, "noAuthMS", in_addr{0}, 0, 484);
    }

    context = initial_identity(4, agent_address, 1);
    context_entry* entry = locked_context_find(context.data(), context.size());
    if (entry == nullptr)
    {
        entry = add_identity(all.contexts, context.data(), context.size());
        entry->name = "noAuthContext";
        entry->view_index = -1;
        entry->local = SNMP_REMOTE;
        entry->local_time = SNMP_LOCAL_TIME_CURRENT;
        entry->storage_type = SNMP_STORAGE_NONVOLATILE;
        entry->status = SNMP_ROW_ACTIVE;
    }

    // Checked first so that an existing access entry keeps its privileges, which acl_store alone
    // would overwrite. The agent is the subject and the manager the target, with the response and
    // trap2 privileges.
    if (find_acl(agent->index, manager->index, entry->index) == nullptr)
        acl_store(agent->index, manager->index, entry->index,
                  [](acl_entry& access)
                  {
                      access.privileges = SNMP_PRIV_RESPONSE | SNMP_PRIV_TRAP2;
                      access.storage_type = SNMP_STORAGE_NONVOLATILE;
                      access.status = SNMP_ROW_ACTIVE;
                  });
    // Returns 0 on every path.
    return 0;
}
