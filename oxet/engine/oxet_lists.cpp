// What the trace program offers before any run: the tracepoints of a router
// type with the names of their events, and the packet types of pipe mode.
// Each list is built on its own quiet scratch context, so that it shares
// nothing with a run that may be underway.
#include "oxet/engine/oxet_internal.h"
#include "oxet/engine/oxetinterface.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Sizes of the stack buffers handed to the list builders as their capacity, terminator included.
constexpr int TRACEPOINT_LIST_CAPACITY = 512;
constexpr int EVENT_LIST_CAPACITY = 256;
constexpr int PACKET_TYPE_LIST_CAPACITY = 2048;
// The decodable packet types lead the packet-type table; the rows after them
// are internal record types.
constexpr int PIPE_PACKET_TYPE_ROWS = 44;
// Deepest tracepoint level kept. The path arrays are indexed 1 to this value, and index 0 is
// unused.
constexpr int MAXIMUM_LEVEL = 4;

// Releases a scratch context in two steps. oxet_cleanup closes what the context holds and frees
// its tracked blocks, then std::free releases the context block itself.
struct ScratchDeleter
{
    void operator()(oxet_context_t* context) const
    {
        oxet_cleanup(context);
        std::free(context);
    }
};
using Scratch = std::unique_ptr<oxet_context_t, ScratchDeleter>;

// Throws std::bad_alloc rather than return an empty pointer, so callers never test for null.
// Nothing in this file catches it.
Scratch NewScratch()
{
    Scratch scratch(oxet_new_context(nullptr));
    if (scratch == nullptr)
    {
        throw std::bad_alloc();
    }
    return scratch;
}

// Compares the first length characters of element with name, letters as upper case.
int CompareElement(const char* element, std::size_t length, const char* name)
{
    // The copy is needed because the element runs on past its comma and is not terminated at its
    // own end.
    std::string text(element, length);
    return oxet_stricmp(text.c_str(), name);
}

// The elements of a comma list, empty ones included.
std::vector<std::string> SplitList(const std::string& text)
{
    // Splits on every comma. "a,,b" gives "a", "", "b", and an empty text gives one empty element,
    // which is why callers test for an empty list before splitting.
    std::vector<std::string> elements;
    std::size_t start = 0;
    for (;;)
    {
        std::size_t comma = text.find(',', start);
        // When no comma is left, comma - start wraps around and substr takes the rest of the text.
        elements.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos)
        {
            return elements;
        }
        start = comma + 1;
    }
}

} // namespace

// Keeps a comma list sorted case-insensitively and free of duplicates, editing it in place. It
// returns 1 when the name is inserted or already present, and 0 when it would not fit. The space
// test runs before the duplicate search, so a name already in a nearly full list can still get 0.
int oxet_list_insert(char* list, int capacity, const char* name)
{
    std::size_t listLength = std::strlen(list);
    std::size_t nameLength = std::strlen(name);
    // The extra 1 is for the comma, and ">=" keeps a byte for the terminator. For example, list
    // "ab" and name "c" need 4 bytes plus the terminator: capacity 4 refuses, capacity 5 gives
    // "ab,c".
    if (static_cast<long>(listLength + nameLength + 1) >= capacity)
    {
        return 0;
    }
    char* element = list;
    while (*element != '\0')
    {
        char* comma = std::strchr(element, ',');
        std::size_t length =
            comma != nullptr ? static_cast<std::size_t>(comma - element) : std::strlen(element);
        int order = CompareElement(element, length, name);
        if (order == 0)
        {
            return 1;
        }
        if (order > 0)
        {
            // Shifts the rest of the list right by the name and a comma, terminator included, to
            // make room before the first element that sorts after the name. The space test above
            // ensures the shifted text still fits.
            std::memmove(element + nameLength + 1, element, std::strlen(element) + 1);
            std::memcpy(element, name, nameLength);
            element[nameLength] = ',';
            return 1;
        }
        // The last element still sorts before the name, so the name goes at the end.
        if (comma == nullptr)
        {
            break;
        }
        element = comma + 1;
    }
    // A comma goes only between elements; an empty list takes the bare name.
    if (listLength > 0)
    {
        std::strcat(list, ",");
    }
    std::strcat(list, name);
    return 1;
}

// Builds the sorted list of leaf tracepoint paths from the tracepoint file's records, which arrive
// in depth order. A path is closed, and offered to the list, whenever the next record does not go
// exactly one level deeper. Returns -2 if the file does not open, 0 once the list is full, and 1
// otherwise. A negative router_type keeps every path.
int oxet_tracepoint_list(char* list, int capacity, int router_type)
{
    Scratch scratch = NewScratch();
    std::FILE* file = nullptr;
    if (tp_open(scratch.get(), "DontCare", &file) != OXET_OK)
    {
        return -2;
    }
    list[0] = '\0';
    std::string names[MAXIMUM_LEVEL + 1];
    int identifiers[MAXIMUM_LEVEL + 1] = {};
    int depth = 0;
    int result = 1;
    // Inserts the current path when it qualifies for the router type; 0 when the list is full.
    auto closePath = [&]() -> int
    {
        if (depth < 1)
        {
            return 1;
        }
        // Level 1 stands alone, and each deeper name is followed by " *". For example, levels IP,
        // RX and ERR give "IP RX * ERR *".
        std::string text = names[1];
        bool inRange = false;
        bool beyond = false;
        for (int level = 1; level <= depth; ++level)
        {
            if (level > 1)
            {
                text += " " + names[level] + " *";
            }
            int identifier = identifiers[level];
            // A path qualifies if some level's identifier lies in the router type's block of a
            // thousand and none lies at or above the next block. With router_type 3, identifiers
            // 3005 and 12 qualify, but a path that also holds 4000 does not.
            inRange = inRange || (identifier >= router_type * 1000 && identifier <= router_type * 1000 + 999);
            beyond = beyond || identifier >= (router_type + 1) * 1000;
        }
        if (router_type >= 0 && (!inRange || beyond))
        {
            return 1;
        }
        return oxet_list_insert(list, capacity, text.c_str());
    };
    tp_definition_t definition{};
    while (tp_read_record(file, &definition) == OXET_OK)
    {
        int level = definition.level;
        // Levels outside 1 to MAXIMUM_LEVEL, and level-1 records with identifier 0, are ignored
        // and leave the current path unchanged.
        if (level < 1 || level > MAXIMUM_LEVEL || (level == 1 && definition.identifier == 0))
        {
            continue;
        }
        // A record at the same or a shallower level, or one that skips a level, ends the current
        // path. The record then replaces that level, and setting depth drops every deeper name.
        if (level != depth + 1 && closePath() == 0)
        {
            result = 0;
            break;
        }
        names[level] = definition.name;
        identifiers[level] = definition.identifier;
        depth = level;
    }
    // The path still open at the end of the file is offered last, unless the list already filled
    // up.
    if (result == 1 && closePath() == 0)
    {
        result = 0;
    }
    // Reached after a full list as well, so the file is closed either way. The scratch context is
    // released by its destructor.
    std::fclose(file);
    return result;
}

// Adds the event names of both tables in table order. Slots whose name is empty or starts with a
// blank are skipped. It stops with 0 at the first name that does not fit, leaving the names
// already added in the list.
int oxet_add_event_names(const oxet_event_t (*events)[OXET_EVENTS_PER_TABLE], char* list, int capacity)
{
    for (int table = 0; table < 2; ++table)
    {
        for (int index = 0; index < OXET_EVENTS_PER_TABLE; ++index)
        {
            const char* name = events[table][index].name;
            if (name[0] == '\0' || name[0] == ' ')
            {
                continue; // undefined
            }
            if (oxet_list_insert(list, capacity, name) == 0)
            {
                return 0;
            }
        }
    }
    return 1;
}

// Lists the event names of one tracepoint on a scratch context, using slot 0. Returns -2 if the
// tracepoint file does not open, -1 if the name does not convert or a section is missing, and -3
// if the events file does not open. Otherwise it returns the 0 or 1 of oxet_add_event_names. The
// router type name is copied only when both the buffer and the context's name are present.
int oxet_event_list(const char* tracepoint, int router_type, char* list, int capacity, char* router_type_name)
{
    Scratch scratch = NewScratch();
    oxet_context_t* context = scratch.get();
    context->router_type = router_type;
    std::FILE* file = nullptr;
    if (tp_open(context, "DontCare", &file) != OXET_OK)
    {
        return -2;
    }
    oxet_tracepoint_t& slot = context->tracepoint[0];
    std::uint8_t items[OXET_ITEM_CAPACITY];
    int length = 0;
    std::string fullName;
    std::uint32_t identifier = 0;
    std::uint32_t status = tp_convert_name(file, tracepoint, items, OXET_ITEM_CAPACITY, &length,
                                           slot.class_name, fullName, &identifier);
    std::fclose(file);
    if (status != OXET_OK)
    {
        return -1;
    }
    slot.name = oxet_strdup(context, fullName.c_str(), fullName.size());
    events_clear(context, 0);
    std::FILE* events = nullptr;
    if (events_open(context, &events) != OXET_OK)
    {
        return -3;
    }
    // The "common" section is read first and the tracepoint's class section after it, both into
    // slot 0, so the list holds both sets. The rewind lets the class section be searched from the
    // start of the file.
    status = events_find_section(context, events, "common");
    if (status == OXET_OK)
    {
        events_read_section(context, 0, events);
        std::rewind(events);
        status = events_find_section(context, events, slot.class_name);
        if (status == OXET_OK)
        {
            events_read_section(context, 0, events);
        }
    }
    std::fclose(events);
    // Holds the status of whichever section search failed.
    if (status != OXET_OK)
    {
        return -1;
    }
    list[0] = '\0';
    int result = oxet_add_event_names(slot.events, list, capacity);
    if (router_type_name != nullptr && context->router_type_name != nullptr)
    {
        std::strcpy(router_type_name, context->router_type_name);
    }
    return result;
}

int oxet_packet_type_list(char* list, int capacity)
{
    list[0] = '\0';
    // Only the decodable rows are offered, in table order. The list sorts them as they are
    // inserted.
    for (int row = 0; row < PIPE_PACKET_TYPE_ROWS; ++row)
    {
        if (oxet_list_insert(list, capacity, packet_type_name(row)) == 0)
        {
            return 0;
        }
    }
    return 1;
}

// ---- The trace program's classes ----------------------------------------------------

IMPLEMENT_DYNAMIC(CTracePoint, CObject)

CTracePoint::~CTracePoint()
{
    m_astrFilters.RemoveAll();
}

CTracePoint& CTracePoint::operator=(const CTracePoint& other)
{
    if (this != &other)
    {
        m_strName = other.m_strName;
        m_strInstance = other.m_strInstance;
        SetFilters(other.m_astrFilters);
    }
    return *this;
}

// The caller owns the returned object.
CTracePoint* CTracePoint::Clone() const
{
    auto* copy = new CTracePoint;
    *copy = *this;
    return copy;
}

void CTracePoint::SetFilters(const CStringArray& filters)
{
    // Without this test, RemoveAll would empty the source before it is copied.
    if (&filters == &m_astrFilters)
    {
        return;
    }
    m_astrFilters.RemoveAll();
    m_astrFilters.SetSize(filters.GetSize());
    for (INT_PTR i = 0; i < filters.GetSize(); ++i)
    {
        m_astrFilters[i] = filters[i];
    }
}

// Replaces the name but appends the list's elements to any filters already held. An empty list
// leaves the filters as they are, while "a,,b" adds three filters, the middle one empty.
void CTracePoint::SetFromList(const CString& name, const CString& list)
{
    m_strName = name;
    if (list.IsEmpty())
    {
        return;
    }
    for (const std::string& element : SplitList(static_cast<LPCTSTR>(list)))
    {
        m_astrFilters.Add(CString(element.c_str()));
    }
}

// Adds one new CTracePoint per listed tracepoint path. -3 ends the whole listing. -1 and -2 skip
// only that name. 0 still adds the tracepoint, with the events that fit. Nothing here deletes the
// objects added to array.
void COxetInterface::GetTracePoints(CTracePointsArray& array, DWORD routerType)
{
    int type = static_cast<int>(routerType);
    char names[TRACEPOINT_LIST_CAPACITY];
    // A full tracepoint list (0) is still used, holding the names that fit.
    if (oxet_tracepoint_list(names, sizeof names, type) < 0 || names[0] == '\0')
    {
        return;
    }
    for (const std::string& name : SplitList(names))
    {
        char events[EVENT_LIST_CAPACITY];
        char routerTypeName[64];
        int result = oxet_event_list(name.c_str(), type, events, sizeof events, routerTypeName);
        if (result == -3)
        {
            return;
        }
        if (result == 0 || result == 1)
        {
            auto* tracepoint = new CTracePoint;
            tracepoint->SetFromList(CString(name.c_str()), CString(events));
            array.Add(tracepoint);
        }
    }
}

void COxetInterface::GetPipePacketTypes(CStringArray& array)
{
    char list[PACKET_TYPE_LIST_CAPACITY];
    // Unlike GetTracePoints, a full list (0) adds nothing at all.
    if (oxet_packet_type_list(list, sizeof list) == 0 || list[0] == '\0')
    {
        return;
    }
    for (const std::string& name : SplitList(list))
    {
        array.Add(CString(name.c_str()));
    }
}
