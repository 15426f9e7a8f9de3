/*
 * Keeps one process-wide table of listing string ids and their texts. Each CListingStringTable
 * constructed at namespace scope adds its entries, and Find, Ids and Conflicts read the result;
 * all four take the same mutex. The map stores the text pointers it is given, so the texts must
 * live as long as the process, as string literals do.
 */
#include "ambrel/listing/listingstrings.h"

#include <cstring>
#include <map>
#include <mutex>
#include <set>

namespace
{
struct Registry
{
    std::mutex lock;
    std::map<UINT, const char*> texts;
    std::set<UINT> conflicts;
};

Registry& TheRegistry()
{
    // A function-local static exists before the first table object in any file is constructed,
    // whatever order the files' statics are initialised in.
    static Registry registry;
    return registry;
}

// Strings that several sections share.
const CListingStringTable kSharedStrings{
    {1126, "-"},       {1129, " "},  {1131, "Disabled"}, {1133, "= "},
    {1134, "Enabled"}, {1166, "No"}, {1167, "Yes"},      {1171, "Count"},
};
} // namespace

CListingStringTable::CListingStringTable(std::initializer_list<ListingString> strings)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    for (const ListingString& string : strings)
    {
        // An id outside 1101 to 1893, or one with a null text, is listed as a conflict and never
        // stored, so Find returns NULL for it.
        if (string.id < FirstId || string.id > LastId || string.text == nullptr)
        {
            registry.conflicts.insert(string.id);
            continue;
        }
        // emplace keeps the first text. Registering {1134, "Enabled"} twice is silent, but {1134,
        // "On"} after it leaves "Enabled" in place and lists 1134 as a conflict.
        const auto [position, added] = registry.texts.emplace(string.id, string.text);
        if (!added && std::strcmp(position->second, string.text) != 0)
            registry.conflicts.insert(string.id);
    }
}

const char* CListingStringTable::Find(UINT id)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    const auto found = registry.texts.find(id);
    return found != registry.texts.end() ? found->second : nullptr;
}

// The map is ordered, so the ids come out ascending.
std::vector<UINT> CListingStringTable::Ids()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    std::vector<UINT> ids;
    for (const auto& entry : registry.texts)
        ids.push_back(entry.first);
    return ids;
}

std::vector<UINT> CListingStringTable::Conflicts()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    // The set holds each conflicting id once, in ascending order, however often it clashed.
    return std::vector<UINT>(registry.conflicts.begin(), registry.conflicts.end());
}
