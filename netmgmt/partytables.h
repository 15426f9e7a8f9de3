// The party tables as the library's own message layer uses them: the lock and the entries themselves.
// Not exported; callers hold the lock for as long as they use an entry.
#pragma once

#include "netmgmt/party.h"

#include <mutex>

// The lock of the tables and of every entry's fields; recursive, so holders may call the public functions.
std::unique_lock<std::recursive_mutex> lock_party_tables();

// The table's own entries (the lock must be held while they are used); NULL when there is none.
party_entry* locked_party_find(const oid* identity, std::size_t length);
context_entry* locked_context_find(const oid* identity, std::size_t length);
// The newest party or context whose name equals `name` without regard to ASCII case.
party_entry* locked_party_find_name(const char* name);
context_entry* locked_context_find_name(const char* name);
