// Fuzz target of the archive reader: objects of the serialisable classes
// (collections holding objects and strings, back references, schemas), the
// string forms and text lines, each read to the end of the input. Built as a
// libFuzzer program with FUZZERS on (scripts/fuzz); the afx tests replay the
// kept seeds through the same function.
#include "platform/afx/fuzz/archive_fuzz.h"

#include "platform/afx/afx.h"
#include "platform/afx/afxcoll.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ARCHIVE_FUZZ_TRACKS_OBJECTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ARCHIVE_FUZZ_TRACKS_OBJECTS 1
#endif
#endif
#ifdef ARCHIVE_FUZZ_TRACKS_OBJECTS
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// GCC ships no header for the allocator queries; its runtime has them.
extern "C" int __sanitizer_get_ownership(const volatile void* p);
#endif
#endif

namespace
{
constexpr int MAX_ITEMS = 64;

using Bytes = std::vector<BYTE>;

#ifdef ARCHIVE_FUZZ_TRACKS_OBJECTS
// The collections of objects do not own their elements, as their callers
// expect; so the elements a collection read before a malformed part of the
// archive are not freed when the load fails. That is the class library's
// contract, not a fault this program looks for: the objects a failed load
// created are recorded (through the classes' create functions) and those
// still allocated afterwards are freed, so that every other leak is found.
std::vector<CObject*> g_created;

CRuntimeClass* const g_trackedClasses[] = {
    RUNTIME_CLASS(CByteArray),  RUNTIME_CLASS(CWordArray),     RUNTIME_CLASS(CDWordArray),
    RUNTIME_CLASS(CObArray),    RUNTIME_CLASS(CStringArray),   RUNTIME_CLASS(CObList),
    RUNTIME_CLASS(CStringList), RUNTIME_CLASS(CMapStringToOb), RUNTIME_CLASS(CMapStringToString),
};
constexpr std::size_t TRACKED_CLASSES = std::size(g_trackedClasses);
CObject* (*g_originalCreate[TRACKED_CLASSES])() = {};

template <std::size_t Index> CObject* CreateTracked()
{
    CObject* object = g_originalCreate[Index]();
    g_created.push_back(object);
    return object;
}

template <std::size_t... Index> void TrackCreation(std::index_sequence<Index...>)
{
    ((g_originalCreate[Index] = g_trackedClasses[Index]->m_pfnCreateObject,
      g_trackedClasses[Index]->m_pfnCreateObject = &CreateTracked<Index>),
     ...);
}

// Starts recording (once per process) and forgets what an earlier input made.
void BeginLoad()
{
    static const bool installed = []
    {
        TrackCreation(std::make_index_sequence<TRACKED_CLASSES>());
        return true;
    }();
    (void)installed;
    g_created.clear();
}

// Frees what a failed load created and nothing owns: the objects still
// allocated once the content read is freed.
void FreeOrphans()
{
    std::vector<CObject*> created;
    created.swap(g_created);
    for (CObject* object : created)
        if (__sanitizer_get_ownership(object))
            delete object;
}
#else
void BeginLoad() {}
void FreeOrphans() {}
#endif

// Deletes an object read from the archive and the objects its collections
// hold (which the collections do not own); shared references once.
void DeleteDeep(CObject* object, std::set<CObject*>& deleted)
{
    if (object == nullptr || !deleted.insert(object).second)
        return;
    if (auto* list = DYNAMIC_DOWNCAST(CObList, object))
    {
        for (POSITION position = list->GetHeadPosition(); position != nullptr;)
            DeleteDeep(list->GetNext(position), deleted);
    }
    else if (auto* array = DYNAMIC_DOWNCAST(CObArray, object))
    {
        for (INT_PTR i = 0; i < array->GetSize(); ++i)
            DeleteDeep(array->GetAt(i), deleted);
    }
    else if (auto* map = DYNAMIC_DOWNCAST(CMapStringToOb, object))
    {
        for (POSITION position = map->GetStartPosition(); position != nullptr;)
        {
            CString key;
            CObject* value = nullptr;
            map->GetNextAssoc(position, key, value);
            DeleteDeep(value, deleted);
        }
    }
    delete object;
}

// True when the object is or holds a map: a map stores its pairs in the order
// of its hash table, which depends on how it was filled, so its bytes need not
// come back the same.
bool HoldsMap(const CObject* object, std::set<const CObject*>& seen)
{
    if (object == nullptr || !seen.insert(object).second)
        return false;
    if (object->IsKindOf(RUNTIME_CLASS(CMapStringToOb)) ||
        object->IsKindOf(RUNTIME_CLASS(CMapStringToString)))
        return true;
    if (const auto* list = DYNAMIC_DOWNCAST(CObList, const_cast<CObject*>(object)))
    {
        for (POSITION position = list->GetHeadPosition(); position != nullptr;)
            if (HoldsMap(list->GetNext(position), seen))
                return true;
    }
    else if (const auto* array = DYNAMIC_DOWNCAST(CObArray, const_cast<CObject*>(object)))
    {
        for (INT_PTR i = 0; i < array->GetSize(); ++i)
            if (HoldsMap(array->GetAt(i), seen))
                return true;
    }
    return false;
}

struct Objects
{
    std::vector<CObject*> items;
    ~Objects()
    {
        std::set<CObject*> deleted;
        for (CObject* object : items)
            DeleteDeep(object, deleted);
    }
};

// What one reading gives, in the order read.
struct Content
{
    Objects objects;
    std::vector<CString> strings;
};

enum class Kind
{
    objects,
    strings,
    lines,
};

// Reads items of the kind until the end of the archive; false when the
// archive threw (which bad input may do).
bool Load(const Bytes& bytes, Kind kind, Content& content)
{
    BYTE empty = 0;
    CMemFile file(bytes.empty() ? &empty : const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    try
    {
        // One buffer holds the whole input, so that an empty buffer after an
        // item means the end of the input.
        CArchive ar(&file, CArchive::load, static_cast<int>(bytes.size()) + 4096);
        for (int i = 0; i < MAX_ITEMS && (i == 0 || !ar.IsBufferEmpty()); ++i)
        {
            if (kind == Kind::objects)
            {
                CObject* object = nullptr;
                ar >> object;
                content.objects.items.push_back(object);
            }
            else if (kind == Kind::strings)
            {
                CString text;
                ar >> text;
                content.strings.push_back(text);
            }
            else
            {
                CString line;
                if (!ar.ReadString(line))
                    break;
                content.strings.push_back(line);
            }
        }
        return true;
    }
    catch (CArchiveException* e)
    {
        e->Delete();
    }
    catch (CMemoryException* e)
    {
        e->Delete();
    }
    catch (CFileException* e)
    {
        e->Delete();
    }
    return false;
}

Bytes Store(const Content& content, Kind kind)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        for (CObject* object : content.objects.items)
            ar << object;
        for (const CString& text : content.strings)
        {
            if (kind == Kind::lines)
            {
                ar.WriteString(text);
                ar.WriteString("\n");
            }
            else
            {
                ar << text;
            }
        }
        ar.Close();
    }
    Bytes bytes(static_cast<std::size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// What was read must store and load back, and store to the same bytes unless
// a map's order may differ.
void Check(const Content& first, Kind kind)
{
    const Bytes stored = Store(first, kind);
    Content second;
    if (!Load(stored, kind, second))
        std::abort();
    std::set<const CObject*> seen;
    const bool ordered = std::none_of(first.objects.items.begin(), first.objects.items.end(),
                                      [&](const CObject* object) { return HoldsMap(object, seen); });
    if (ordered && Store(second, kind) != stored)
        std::abort();
}
} // namespace

int FuzzArchive(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const Kind kind = static_cast<Kind>(data[0] % 3);
    bool loaded = false;
    {
        BeginLoad();
        Content first;
        loaded = Load(Bytes(data + 1, data + size), kind, first);
        if (loaded)
            Check(first, kind);
    }
    if (!loaded)
        FreeOrphans();
    return 0;
}

#ifdef FUZZ_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzArchive(data, size);
}
#endif
