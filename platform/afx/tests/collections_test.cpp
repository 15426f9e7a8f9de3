// Collections: array growth and editing, list positions, map look-up and
// iteration order, runtime classes, and the archive forms (golden bytes,
// round trips, truncated and hostile archives).
#include "platform/afx/afx.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Named namespace: the runtime-class definitions must sit beside the classes,
// and the names stay apart from the classes of the other test files.
namespace collections_test
{

// A small serialisable object for the object collections.
class CTestItem : public CObject
{
    // Stores m_value as a four-byte little-endian DWORD after the class record, as the golden
    // bytes below show.
    DECLARE_SERIAL(CTestItem)
public:
    CTestItem() = default;
    explicit CTestItem(DWORD value) : m_value(value) {}
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_value;
        else
            ar >> m_value;
    }
    DWORD m_value = 0;
};
IMPLEMENT_SERIAL(CTestItem, CObject, 1)

// Another serialisable class, for archives holding the wrong class.
class COtherItem : public CObject
{
    // Writes and reads nothing; it exists to be the wrong class in an archive.
    DECLARE_SERIAL(COtherItem)
public:
    void Serialize(CArchive&) override {}
};
IMPLEMENT_SERIAL(COtherItem, CObject, 1)

} // namespace collections_test

using collections_test::COtherItem;
using collections_test::CTestItem;

namespace
{

using Bytes = std::vector<BYTE>;

// Concatenates byte values and texts into one byte string.
struct Part
{
    // Implicit constructors let Join mix byte values, texts and raw byte vectors in one list. An
    // int becomes one truncated byte. The const char* and std::string overloads are needed because
    // reaching Part through string_view would take two user-defined conversions, which an implicit
    // conversion cannot chain.
    Part(int byte) : bytes{static_cast<BYTE>(byte)} {}
    Part(std::string_view text) : bytes(text.begin(), text.end()) {}
    Part(const std::string& text) : Part(std::string_view(text)) {}
    Part(const char* text) : Part(std::string_view(text)) {}
    Part(Bytes raw) : bytes(std::move(raw)) {}
    Bytes bytes;
};

Bytes Join(std::initializer_list<Part> parts)
{
    Bytes result;
    for (const Part& part : parts)
        result.insert(result.end(), part.bytes.begin(), part.bytes.end());
    return result;
}

// The archive is closed in its own scope so its buffer is flushed. The file is then rewound and
// read out, and Read is skipped when nothing was written.
Bytes Store(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    Bytes bytes(static_cast<std::size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

Bytes Store(CObject& object)
{
    return Store([&object](CArchive& ar) { object.Serialize(ar); });
}

void Load(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    // The copy gives the memory file a buffer it may hold. ar is declared after file, and file
    // after copy, so the archive is destroyed first and the buffer last.
    Bytes copy(bytes);
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
}

void Load(const Bytes& bytes, CObject& object)
{
    Load(bytes, [&object](CArchive& ar) { object.Serialize(ar); });
}

// The cause of the CArchiveException that f throws; -1 when it throws none.
int ArchiveCause(const std::function<void()>& f)
{
    // Only CArchiveException pointers are caught and deleted; anything else propagates to the
    // test.
    try
    {
        f();
    }
    catch (CArchiveException* e)
    {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

bool ThrowsInvalidArg(const std::function<void()>& f)
{
    try
    {
        f();
    }
    catch (CInvalidArgException* e)
    {
        e->Delete();
        return true;
    }
    return false;
}

template <class Array> auto Elements(const Array& array)
{
    // The element type is taken from GetAt with const and reference stripped, so the helper serves
    // every array class, including the CArray template.
    std::vector<std::remove_cvref_t<decltype(array.GetAt(0))>> values;
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        values.push_back(array.GetAt(i));
    return values;
}

std::vector<std::string> Strings(const CStringList& list)
{
    std::vector<std::string> values;
    // GetNext returns the element at position and moves position on; it becomes nullptr after the
    // last element.
    for (POSITION position = list.GetHeadPosition(); position != nullptr;)
        values.emplace_back(list.GetNext(position));
    return values;
}

std::vector<std::string> StringsBackwards(const CStringList& list)
{
    std::vector<std::string> values;
    for (POSITION position = list.GetTailPosition(); position != nullptr;)
        values.emplace_back(list.GetPrev(position));
    return values;
}

// Keys of a map in iteration order.
template <class Map, class Key, class Value> std::vector<Key> Keys(const Map& map)
{
    std::vector<Key> keys;
    Key key{};
    Value value{};
    // GetNextAssoc fills key and value and advances position, so the keys come out in the map's
    // own iteration order, which the map tests check.
    for (POSITION position = map.GetStartPosition(); position != nullptr;)
    {
        map.GetNextAssoc(position, key, value);
        keys.push_back(key);
    }
    return keys;
}

std::vector<std::string> StringKeys(const CMapStringToString& map)
{
    std::vector<std::string> keys;
    for (const CString& key : Keys<CMapStringToString, CString, CString>(map))
        keys.emplace_back(key);
    return keys;
}

void DeleteDistinct(std::vector<CObject*> objects)
{
    // A collection may hold one object several times or hold NULL. The set keeps each pointer
    // once, so no object is deleted twice, and deleting nullptr does nothing.
    std::set<CObject*> distinct(objects.begin(), objects.end());
    for (CObject* object : distinct)
        delete object;
}

void DeleteElements(CObList& list)
{
    std::vector<CObject*> objects;
    // The list is emptied first so it holds no pointers to the objects being deleted.
    while (!list.IsEmpty())
        objects.push_back(list.RemoveHead());
    DeleteDistinct(objects);
}

void DeleteElements(CObArray& array)
{
    DeleteDistinct(Elements(array));
    array.RemoveAll();
}

// ---- Arrays ----

TEST(CollectionsArray, StorageGrowsByTheGrowBySize)
{
    CDWordArray array;
    // Grow-by 8 with no elements yet: the first Add allocates room for eight, so the adds up to 8
    // keep the same storage.
    array.SetSize(0, 8);
    array.Add(1);
    const DWORD* storage = array.GetData();
    for (DWORD i = 2; i <= 8; ++i)
        array.Add(i);
    EXPECT_EQ(storage, array.GetData()); // the first step holds eight elements
    array.Add(9);
    EXPECT_EQ(9, array.GetSize());
    EXPECT_EQ(8, array.GetUpperBound());
    EXPECT_EQ((std::vector<DWORD>{1, 2, 3, 4, 5, 6, 7, 8, 9}), Elements(array));

    array.RemoveAll();
    // RemoveAll frees the storage itself, not just the elements, so GetData becomes nullptr.
    EXPECT_EQ(nullptr, array.GetData());
    EXPECT_TRUE(array.IsEmpty());
}

// An array that tells how many elements its storage holds.
class CCapacityArray : public CDWordArray
{
public:
    // Reads the capacity of the base class's protected m_data, so the table below can check
    // exactly how much storage each edit leaves.
    size_t Capacity() const { return m_data.capacity(); }
};

TEST(CollectionsArray, StorageTable)
{
    struct Case
    {
        const char* name;
        std::function<void(CCapacityArray&)> edit;
        INT_PTR size;
        size_t capacity;
    };
    const auto add = [](CCapacityArray& a, int count)
    {
        for (int i = 0; i < count; ++i)
            a.Add(static_cast<DWORD>(i));
    };
    // For grow-by 4 and 13 adds, the capacity goes 4, then 8 and 12 (half of 4 and of 8 is not
    // above 4), then 12 + 6 = 18. SetSize(51, -1) keeps grow-by 50, so 50 becomes 100. With no
    // grow-by, 100 grows by half to 150.
    const Case cases[] = {
        {"the first storage holds the grow-by", [&](CCapacityArray& a) { a.SetSize(0, 100), add(a, 1); }, 1,
         100},
        {"the grow-by is the least step", [&](CCapacityArray& a) { a.SetSize(0, 100), add(a, 101); }, 101,
         200},
        {"half of what is held when more than the grow-by",
         [&](CCapacityArray& a) { a.SetSize(0, 4), add(a, 13); }, 13, 18},
        {"a size without grow-by keeps the grow-by",
         [&](CCapacityArray& a) { a.SetSize(1, 50), a.SetSize(51, -1); }, 51, 100},
        {"without grow-by the first storage fits", [&](CCapacityArray& a) { a.SetSize(7); }, 7, 7},
        {"without grow-by it grows by half", [&](CCapacityArray& a) { a.SetSize(100), add(a, 1); }, 101, 150},
        {"free extra fits the storage to the size",
         [&](CCapacityArray& a) { a.SetSize(0, 100), add(a, 3), a.FreeExtra(); }, 3, 3},
        {"size 0 frees the storage", [&](CCapacityArray& a) { add(a, 10), a.SetSize(0); }, 0, 0},
    };
    for (const Case& c : cases)
    {
        CCapacityArray array;
        c.edit(array);
        EXPECT_EQ(c.size, array.GetSize()) << c.name;
        EXPECT_EQ(c.capacity, array.Capacity()) << c.name;
    }
}

// Adding one element at a time moves the elements a logarithmic number of
// times, with or without a grow-by, and every element stays where it was put.
TEST(CollectionsArray, AddingOneByOneGrowsGeometrically)
{
    // Counts how often the storage moves over 200000 adds. Growth by half needs about log base 1.5
    // of 200000, roughly 30 moves, hence the limit of 40 for every grow-by.
    for (const INT_PTR growBy : {INT_PTR{0}, INT_PTR{16}, INT_PTR{1024}})
    {
        CStringArray array;
        array.SetSize(0, growBy);
        const CString* storage = nullptr;
        int moves = 0;
        for (int i = 0; i < 200000; ++i)
        {
            CString text;
            text.Format("%d", i);
            array.Add(text);
            if (array.GetData() != storage)
                ++moves, storage = array.GetData();
        }
        EXPECT_LT(moves, 40) << growBy;
        EXPECT_EQ(CString("0"), array[0]);
        EXPECT_EQ(CString("123456"), array[123456]);
        EXPECT_EQ(199999, array.GetUpperBound());
    }
}

TEST(CollectionsArray, EditingTable)
{
    struct Case
    {
        const char* name;
        std::function<void(CWordArray&)> edit;
        std::vector<WORD> expected;
    };
    // InsertAt(7, 9, 2) on five elements zero-fills indexes 5 and 6 first. Add(6) returns the new
    // index 5, so SetAt(0, 0) clears the first element.
    const Case cases[] = {
        {"insert at front", [](CWordArray& a) { a.InsertAt(0, 9); }, {9, 1, 2, 3, 4, 5}},
        {"insert three inside", [](CWordArray& a) { a.InsertAt(2, 9, 3); }, {1, 2, 9, 9, 9, 3, 4, 5}},
        {"insert at end", [](CWordArray& a) { a.InsertAt(5, 9); }, {1, 2, 3, 4, 5, 9}},
        {"insert past end zero-fills",
         [](CWordArray& a) { a.InsertAt(7, 9, 2); },
         {1, 2, 3, 4, 5, 0, 0, 9, 9}},
        {"remove first", [](CWordArray& a) { a.RemoveAt(0); }, {2, 3, 4, 5}},
        {"remove three inside", [](CWordArray& a) { a.RemoveAt(1, 3); }, {1, 5}},
        {"remove tail", [](CWordArray& a) { a.RemoveAt(3, 2); }, {1, 2, 3}},
        {"remove all by range", [](CWordArray& a) { a.RemoveAt(0, 5); }, {}},
        {"remove none", [](CWordArray& a) { a.RemoveAt(2, 0); }, {1, 2, 3, 4, 5}},
        {"set at grow past end", [](CWordArray& a) { a.SetAtGrow(7, 9); }, {1, 2, 3, 4, 5, 0, 0, 9}},
        {"set at grow inside", [](CWordArray& a) { a.SetAtGrow(1, 9); }, {1, 9, 3, 4, 5}},
        {"shrink then grow zero-fills", [](CWordArray& a) { a.SetSize(2), a.SetSize(4); }, {1, 2, 0, 0}},
        {"element reference", [](CWordArray& a) { a.ElementAt(4) = 7, a[0] = 8; }, {8, 2, 3, 4, 7}},
        {"add returns index", [](CWordArray& a) { a.SetAt(a.Add(6) - 5, 0); }, {0, 2, 3, 4, 5, 6}},
        {"free extra keeps elements", [](CWordArray& a) { a.SetSize(3, 100), a.FreeExtra(); }, {1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        CWordArray array;
        for (WORD value = 1; value <= 5; ++value)
            array.Add(value);
        c.edit(array);
        EXPECT_EQ(c.expected, Elements(array)) << c.name;
    }
}

TEST(CollectionsArray, BadIndexesAndCountsThrow)
{
    // Each bad call must throw CInvalidArgException and leave the size at 3. Note that inserting
    // zero elements is refused here, while removing zero elements is accepted in the editing
    // table.
    const std::pair<const char*, std::function<void(CWordArray&)>> cases[] = {
        {"get before start", [](CWordArray& a) { a.GetAt(-1); }},
        {"get at size", [](CWordArray& a) { a.GetAt(3); }},
        {"set at size", [](CWordArray& a) { a.SetAt(3, 1); }},
        {"element at size", [](CWordArray& a) { a.ElementAt(3); }},
        {"operator[] at size", [](CWordArray& a) { a[3]; }},
        {"remove past end", [](CWordArray& a) { a.RemoveAt(2, 2); }},
        {"remove before start", [](CWordArray& a) { a.RemoveAt(-1); }},
        {"remove negative count", [](CWordArray& a) { a.RemoveAt(0, -1); }},
        {"insert before start", [](CWordArray& a) { a.InsertAt(-1, 1); }},
        {"insert no elements", [](CWordArray& a) { a.InsertAt(0, 1, 0); }},
        {"negative size", [](CWordArray& a) { a.SetSize(-1); }},
        {"set at grow before start", [](CWordArray& a) { a.SetAtGrow(-1, 1); }},
    };
    for (const auto& [name, edit] : cases)
    {
        CWordArray array;
        array.SetSize(3);
        EXPECT_TRUE(ThrowsInvalidArg([&] { edit(array); })) << name;
        EXPECT_EQ(3, array.GetSize()) << name;
    }
}

TEST(CollectionsArray, ArrayFormsCopyAppendAndInsert)
{
    CStringArray first;
    first.Add("a");
    first.Add("b");
    CStringArray second;
    second.Add("x");
    second.Add("y");

    CStringArray array;
    array.Copy(first);
    // Append returns the index of the first appended element: 2 here.
    EXPECT_EQ(2, array.Append(second));
    array.InsertAt(1, &second);
    EXPECT_EQ((std::vector<CString>{"a", "x", "y", "b", "x", "y"}), Elements(array));

    // An array may be appended to or inserted into itself.
    first.Append(first);
    EXPECT_EQ((std::vector<CString>{"a", "b", "a", "b"}), Elements(first));
    second.InsertAt(1, &second);
    EXPECT_EQ((std::vector<CString>{"x", "x", "y", "y"}), Elements(second));
    second.Copy(second);
    EXPECT_EQ(4, second.GetSize());

    // Copies are independent of their source.
    array.Copy(first);
    first[0] = "changed";
    EXPECT_EQ(CString("a"), array[0]);
}

TEST(CollectionsArray, AddingAnElementOfTheSameArrayWhileItGrows)
{
    // FreeExtra leaves room for exactly one element, so the next Add must move the storage while
    // its argument array[0] still refers to the old element. The result shows the value survives.
    // SetAtGrow(8, ...) then fills indexes 5 to 7 with empty strings.
    CStringArray array;
    array.Add("first");
    array.FreeExtra();
    array.Add(array[0]);
    array.InsertAt(0, array[1], 3);
    array.SetAtGrow(8, array[0]);
    EXPECT_EQ((std::vector<CString>{"first", "first", "first", "first", "first", "", "", "", "first"}),
              Elements(array));
}

TEST(CollectionsArray, PointerArraysHoldButDoNotOwn)
{
    int values[3] = {1, 2, 3};
    CPtrArray pointers;
    for (int& value : values)
        pointers.Add(&value);
    // Removing index 1 shifts the pointer to values[2] down to index 1; the pointed-to ints are
    // not touched.
    pointers.RemoveAt(1);
    EXPECT_EQ(&values[2], pointers[1]);

    CUIntArray numbers;
    numbers.SetSize(2);
    // A UINT element keeps a value above INT_MAX, and SetSize zero-fills the new slots.
    numbers[1] = 4000000000u;
    EXPECT_EQ((std::vector<UINT>{0, 4000000000u}), Elements(numbers));

    CByteArray bytes;
    bytes.SetSize(3);
    EXPECT_EQ((std::vector<BYTE>{0, 0, 0}), Elements(bytes));
}

// ---- Runtime classes ----

TEST(CollectionsRuntimeClass, EveryCollectionHasItsRuntimeClass)
{
    struct Case
    {
        std::function<CObject*()> create;
        const char* name;
        bool serialisable;
    };
    // The pointer collections and CUIntArray are the non-serialisable ones. Every serialisable
    // class must also have schema 0 and be creatable from its name.
    const Case cases[] = {
        {[] { return new CByteArray; }, "CByteArray", true},
        {[] { return new CWordArray; }, "CWordArray", true},
        {[] { return new CDWordArray; }, "CDWordArray", true},
        {[] { return new CUIntArray; }, "CUIntArray", false},
        {[] { return new CPtrArray; }, "CPtrArray", false},
        {[] { return new CObArray; }, "CObArray", true},
        {[] { return new CStringArray; }, "CStringArray", true},
        {[] { return new CPtrList; }, "CPtrList", false},
        {[] { return new CObList; }, "CObList", true},
        {[] { return new CStringList; }, "CStringList", true},
        {[] { return new CMapStringToOb; }, "CMapStringToOb", true},
        {[] { return new CMapStringToPtr; }, "CMapStringToPtr", false},
        {[] { return new CMapStringToString; }, "CMapStringToString", true},
        {[] { return new CMapWordToPtr; }, "CMapWordToPtr", false},
        {[] { return new CMapPtrToPtr; }, "CMapPtrToPtr", false},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<CObject> object(c.create());
        CRuntimeClass* runtimeClass = object->GetRuntimeClass();
        EXPECT_STREQ(c.name, runtimeClass->m_lpszClassName);
        EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CObject))) << c.name;
        EXPECT_FALSE(object->IsKindOf(RUNTIME_CLASS(CException))) << c.name;
        EXPECT_EQ(c.serialisable, object->IsSerializable() != FALSE) << c.name;
        EXPECT_EQ(runtimeClass, CRuntimeClass::FromName(c.name)) << c.name;
        if (c.serialisable)
        {
            EXPECT_EQ(0u, runtimeClass->m_wSchema) << c.name;
            std::unique_ptr<CObject> created(CRuntimeClass::CreateObject(c.name));
            ASSERT_NE(nullptr, created) << c.name;
            EXPECT_EQ(runtimeClass, created->GetRuntimeClass()) << c.name;
        }
    }
}

TEST(CollectionsRuntimeClass, ArchivedCollectionIsReadBackOnlyAsItsOwnClass)
{
    CStringArray strings;
    strings.Add("one");
    const Bytes bytes = Store([&](CArchive& ar) { ar << &strings; });
    // The bytes are a class record with schema 0 and name length 12, then the element count as
    // WORD 1, then "one" with a one-byte length.
    EXPECT_EQ(Join({0xFF, 0xFF, 0, 0, 12, 0, "CStringArray", 1, 0, 3, "one"}), bytes);

    CStringArray* loaded = nullptr;
    Load(bytes, [&](CArchive& ar) { ar >> loaded; });
    // The loaded array is created by the archive and belongs to the caller.
    std::unique_ptr<CStringArray> owner(loaded);
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ((std::vector<CString>{"one"}), Elements(*loaded));

    CObArray* wrong = nullptr;
    // Reading the stored CStringArray into a CObArray pointer is refused as badClass, and the
    // pointer stays nullptr.
    EXPECT_EQ(CArchiveException::badClass,
              ArchiveCause([&] { Load(bytes, [&](CArchive& ar) { ar >> wrong; }); }));
    EXPECT_EQ(nullptr, wrong);
}

// ---- Lists ----

TEST(CollectionsList, PositionsWalkBothWays)
{
    CStringList list;
    list.AddTail("b");
    POSITION c = list.AddTail("c");
    POSITION a = list.AddHead("a");
    list.InsertAfter(a, "ab");
    list.InsertBefore(list.GetHeadPosition(), "0");
    list.InsertBefore(c, "bc");
    list.InsertAfter(list.GetTailPosition(), "d");
    // A NULL position puts InsertBefore at the head and InsertAfter at the tail, as the expected
    // order shows.
    list.InsertBefore(nullptr, "head");
    list.InsertAfter(nullptr, "tail");

    const std::vector<std::string> expected = {"head", "0", "a", "ab", "b", "bc", "c", "d", "tail"};
    EXPECT_EQ(expected, Strings(list));
    EXPECT_EQ(std::vector<std::string>(expected.rbegin(), expected.rend()), StringsBackwards(list));
    EXPECT_EQ(9, list.GetCount());
    EXPECT_EQ(CString("head"), list.GetHead());
    EXPECT_EQ(CString("tail"), list.GetTail());
    EXPECT_EQ(CString("c"), list.GetAt(c));

    // FindIndex counts from the head; -1 and the count itself, 9, both give nullptr.
    for (INT_PTR i = 0; i < list.GetCount(); ++i)
        EXPECT_EQ(CString(expected[i].c_str()), list.GetAt(list.FindIndex(i)));
    EXPECT_EQ(nullptr, list.FindIndex(-1));
    EXPECT_EQ(nullptr, list.FindIndex(9));

    EXPECT_EQ(c, list.Find("c"));
    EXPECT_EQ(nullptr, list.Find("missing"));
    // The second argument starts the search after that position. "a" appears once, so nothing is
    // found until SetAt makes c hold "a" too.
    EXPECT_EQ(nullptr, list.Find("a", list.Find("a")));
    list.SetAt(c, "a");
    EXPECT_EQ(c, list.Find("a", list.Find("a")));
}

TEST(CollectionsList, RemovingElements)
{
    CStringList list;
    for (const char* text : {"1", "2", "3", "4", "5", "6"})
        list.AddTail(text);

    // Removing the element just returned keeps the walk going.
    for (POSITION position = list.GetHeadPosition(); position != nullptr;)
    {
        // GetNext has already moved position past current, so removing current does not break the
        // walk.
        const POSITION current = position;
        const CString value = list.GetNext(position);
        if (value == "2" || value == "5")
            list.RemoveAt(current);
    }
    EXPECT_EQ((std::vector<std::string>{"1", "3", "4", "6"}), Strings(list));
    EXPECT_EQ(CString("1"), list.RemoveHead());
    EXPECT_EQ(CString("6"), list.RemoveTail());
    EXPECT_EQ((std::vector<std::string>{"4", "3"}), StringsBackwards(list));
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(nullptr, list.GetHeadPosition());
    EXPECT_EQ(nullptr, list.GetTailPosition());

    // Each misuse, on the now empty list or with a NULL position, must throw CInvalidArgException.
    const std::pair<const char*, std::function<void()>> misuse[] = {
        {"remove head of empty list", [&] { list.RemoveHead(); }},
        {"remove tail of empty list", [&] { list.RemoveTail(); }},
        {"head of empty list", [&] { list.GetHead(); }},
        {"tail of empty list", [&] { list.GetTail(); }},
        {"next of NULL",
         [&]
         {
             POSITION position = nullptr;
             list.GetNext(position);
         }},
        {"remove at NULL", [&] { list.RemoveAt(nullptr); }},
    };
    for (const auto& [name, f] : misuse)
        EXPECT_TRUE(ThrowsInvalidArg(f)) << name;
}

TEST(CollectionsList, AddingWholeLists)
{
    CStringList list;
    list.AddTail("m");
    CStringList other;
    other.AddTail("x");
    other.AddTail("y");
    // AddHead of a whole list inserts its elements in their own order, giving x y before m.
    list.AddHead(&other);
    list.AddTail(&other);
    EXPECT_EQ((std::vector<std::string>{"x", "y", "m", "x", "y"}), Strings(list));

    // Adding a list to itself uses its contents from before the call: AddTail doubles two to four,
    // and AddHead doubles four to eight.
    other.AddTail(&other);
    other.AddHead(&other);
    EXPECT_EQ((std::vector<std::string>{"x", "y", "x", "y", "x", "y", "x", "y"}), Strings(other));
}

TEST(CollectionsList, ObjectAndPointerListsCompareByIdentity)
{
    // Two items with equal values are still two elements, because Find compares pointers.
    CTestItem first(1);
    CTestItem second(1);
    CObList objects;
    objects.AddTail(&first);
    const POSITION secondPosition = objects.AddTail(&second);
    EXPECT_EQ(secondPosition, objects.Find(&second));
    EXPECT_EQ(objects.GetHeadPosition(), objects.Find(&first));

    int value = 0;
    CPtrList pointers;
    pointers.AddHead(&value);
    // Added at the head last, NULL becomes the head, and the pointer to value ends up at the tail.
    pointers.AddHead(static_cast<void*>(nullptr));
    EXPECT_EQ(pointers.GetTailPosition(), pointers.Find(&value));
    EXPECT_EQ(nullptr, pointers.GetHead());
}

// ---- Maps ----

TEST(CollectionsMap, LookupSetAndRemove)
{
    CMapStringToString map;
    CString value;
    EXPECT_FALSE(map.Lookup("a", value));
    EXPECT_EQ(nullptr, map.GetStartPosition());

    map.SetAt("a", "1");
    map.SetAt("A", "upper");
    map["b"] = "2";
    map.SetAt("a", "one"); // replaces
    EXPECT_EQ(3, map.GetCount());
    EXPECT_TRUE(map.Lookup("a", value));
    EXPECT_EQ(CString("one"), value);
    EXPECT_TRUE(map.Lookup("A", value));
    EXPECT_EQ(CString("upper"), value);

    // operator[] inserts a missing key with an empty value, so the count rises from 3 to 4.
    EXPECT_EQ(CString(""), map["new"]); // operator[] adds an empty value
    EXPECT_EQ(4, map.GetCount());

    EXPECT_TRUE(map.RemoveKey("a"));
    EXPECT_FALSE(map.RemoveKey("a"));
    EXPECT_FALSE(map.Lookup("a", value));
    EXPECT_EQ(3, map.GetCount());
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_FALSE(map.Lookup("b", value));
}

TEST(CollectionsMap, IterationGoesBucketByBucketNewestFirst)
{
    // With 17 buckets "a" and "r" share bucket 12, "b" is in 13 and "c" in 14.
    CMapStringToString map;
    EXPECT_EQ(17u, map.GetHashTableSize());
    for (const char* key : {"c", "a", "b", "r"})
        map.SetAt(key, "v");
    // Buckets are walked in index order and each bucket newest first, so "r", added after "a" in
    // bucket 12, comes before it.
    EXPECT_EQ((std::vector<std::string>{"r", "a", "b", "c"}), StringKeys(map));

    // One bucket: the newest entry comes first.
    CMapStringToString single;
    single.InitHashTable(1);
    for (const char* key : {"x", "y", "z"})
        single.SetAt(key, "v");
    EXPECT_EQ((std::vector<std::string>{"z", "y", "x"}), StringKeys(single));

    // Word keys hash to their value without the low four bits.
    CMapWordToPtr words;
    for (WORD key : {0x20, 0x00, 0x10, 0x110})
        words.SetAt(key, nullptr);
    // 0x00 and 0x10 fall in buckets 0 and 1, and 0x20 in bucket 2. 0x110 gives 0x11 = 17, which is
    // bucket 0 of 17, and as the newer entry it comes before 0x00.
    EXPECT_EQ((std::vector<WORD>{0x110, 0x00, 0x10, 0x20}), (Keys<CMapWordToPtr, WORD, void*>(words)));
}

TEST(CollectionsMap, RemovingDuringIterationAndRehashing)
{
    CMapStringToString map;
    for (int i = 0; i < 100; ++i)
        map.SetAt(CString(std::to_string(i).c_str()), "v");

    // InitHashTable on a filled map rehashes the 100 entries into 31 buckets.
    map.InitHashTable(31); // entries already stored stay
    EXPECT_EQ(31u, map.GetHashTableSize());
    EXPECT_EQ(100, map.GetCount());

    std::set<std::string> seen;
    CString key;
    CString value;
    // Removing the key that GetNextAssoc just returned keeps the walk valid, and each of the 100
    // keys is seen exactly once.
    for (POSITION position = map.GetStartPosition(); position != nullptr;)
    {
        map.GetNextAssoc(position, key, value);
        EXPECT_TRUE(seen.insert(std::string(key)).second);
        EXPECT_TRUE(map.RemoveKey(key));
    }
    EXPECT_EQ(100u, seen.size());
    EXPECT_TRUE(map.IsEmpty());

    POSITION none = nullptr;
    // A NULL position and a table size of 0 are both refused with CInvalidArgException.
    EXPECT_TRUE(ThrowsInvalidArg([&] { map.GetNextAssoc(none, key, value); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { map.InitHashTable(0); }));
}

TEST(CollectionsMap, PointerAndObjectMaps)
{
    int a = 0;
    int b = 0;
    CMapPtrToPtr pointers;
    pointers.SetAt(&a, &b);
    pointers[&b] = &a;
    void* found = nullptr;
    EXPECT_TRUE(pointers.Lookup(&a, found));
    EXPECT_EQ(&b, found);
    // The null key was never added, so the lookup fails.
    EXPECT_FALSE(pointers.Lookup(nullptr, found));

    CMapStringToPtr named;
    named.SetAt("a", &a);
    EXPECT_TRUE(named.Lookup(CString("a"), found));
    EXPECT_EQ(&a, found);

    CTestItem item(3);
    CMapStringToOb objects(10);
    objects.SetAt("item", &item);
    CObject* object = nullptr;
    EXPECT_TRUE(objects.Lookup("item", object));
    EXPECT_EQ(&item, object);
    EXPECT_FALSE(objects.Lookup("Item", object)); // keys are case-sensitive
}

// ---- Templates ----

TEST(CollectionsTemplate, ArrayListAndMap)
{
    CArray<int, int> numbers;
    numbers.Add(5);
    // InsertAt with a count of 2 puts two copies of -1 before the 5.
    numbers.InsertAt(0, -1, 2);
    EXPECT_EQ((std::vector<int>{-1, -1, 5}), Elements(numbers));

    CList<CString, const CString&> list;
    list.AddTail("a");
    const POSITION b = list.AddTail("b");
    EXPECT_EQ(b, list.Find("b"));
    // The search starts after the head, so the head's own "a" is not found.
    EXPECT_EQ(nullptr, list.Find("a", list.GetHeadPosition()));

    CMap<CString, const CString&, int, int> map;
    map["x"] = 1;
    map.SetAt("y", 2);
    int value = 0;
    EXPECT_TRUE(map.Lookup("y", value));
    EXPECT_EQ(2, value);
    EXPECT_TRUE(map.RemoveKey("x"));
    EXPECT_EQ(1, map.GetCount());
}

TEST(CollectionsTemplate, ArchiveForms)
{
    CArray<DWORD, DWORD> numbers;
    numbers.Add(1);
    numbers.Add(0x01020304);
    const Bytes numberBytes = Store(numbers);
    // Template arrays write a WORD count and then each DWORD little-endian: 0x01020304 becomes 4,
    // 3, 2, 1.
    EXPECT_EQ(Join({2, 0, 1, 0, 0, 0, 4, 3, 2, 1}), numberBytes);
    CArray<DWORD, DWORD> numbersLoaded;
    Load(numberBytes, numbersLoaded);
    EXPECT_EQ(Elements(numbers), Elements(numbersLoaded));

    CMap<WORD, WORD, CString, const CString&> map;
    map.SetAt(0x21, "b");
    map.SetAt(0x10, "a");
    const Bytes mapBytes = Store(map);
    // The bytes follow the map's iteration order, not the insertion order: key 0x10 comes before
    // 0x21.
    EXPECT_EQ(Join({2, 0, 0x10, 0, 1, "a", 0x21, 0, 1, "b"}), mapBytes);
    CMap<WORD, WORD, CString, const CString&> mapLoaded;
    Load(mapBytes, mapLoaded);
    CString value;
    EXPECT_TRUE(mapLoaded.Lookup(0x21, value));
    EXPECT_EQ(CString("b"), value);

    CList<CString, const CString&> list;
    list.AddTail("x");
    list.AddTail("");
    const Bytes listBytes = Store(list);
    // The empty string is a single length byte 0.
    EXPECT_EQ(Join({2, 0, 1, "x", 0}), listBytes);
    CList<CString, const CString&> listLoaded;
    Load(listBytes, listLoaded);
    EXPECT_EQ(2, listLoaded.GetCount());
    EXPECT_EQ(CString("x"), listLoaded.GetHead());
}

TEST(CollectionsTemplate, TypedObjectArrayRejectsOtherClasses)
{
    CTestItem item(7);
    CArray<CTestItem*, CTestItem*> items;
    items.Add(&item);
    CArray<CTestItem*, CTestItem*> loaded;
    // The element pointers are stored as objects, so loading creates a new CTestItem that the
    // caller must delete.
    Load(Store(items), loaded);
    ASSERT_EQ(1, loaded.GetSize());
    std::unique_ptr<CTestItem> owner(loaded[0]);
    EXPECT_EQ(7u, loaded[0]->m_value);

    COtherItem other;
    CObArray others;
    others.Add(&other);
    CArray<CTestItem*, CTestItem*> wrong;
    // A COtherItem where CTestItem is expected gives badClass, and the target array stays empty.
    EXPECT_EQ(CArchiveException::badClass, ArchiveCause([&] { Load(Store(others), wrong); }));
    EXPECT_TRUE(wrong.IsEmpty());
}

// ---- Archive forms ----

TEST(CollectionsArchive, StringArrayGoldenBytes)
{
    CStringArray array;
    array.Add("");
    array.Add("ab");
    array.Add(CString('z', 300));
    const Bytes bytes = Store(array);
    // A count of 3, the empty string as one byte 0, "ab", and then 300 = 0x012C as FF 2C 01 before
    // the z's.
    EXPECT_EQ(Join({3, 0, 0, 2, "ab", 0xFF, 0x2C, 0x01, std::string(300, 'z')}), bytes);

    CStringArray loaded;
    // Loading replaces the existing "replaced" element rather than appending to it.
    loaded.Add("replaced");
    Load(bytes, loaded);
    EXPECT_EQ(Elements(array), Elements(loaded));
}

TEST(CollectionsArchive, NumberArraysGoldenBytes)
{
    CDWordArray dwords;
    for (DWORD value : {1u, 0x12345678u, 0xFFFFFFFFu})
        dwords.Add(value);
    const Bytes dwordBytes = Store(dwords);
    // WORD count 3, then three little-endian DWORDs.
    EXPECT_EQ(Join({3, 0, 1, 0, 0, 0, 0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF}), dwordBytes);
    CDWordArray dwordsLoaded;
    Load(dwordBytes, dwordsLoaded);
    EXPECT_EQ(Elements(dwords), Elements(dwordsLoaded));

    CWordArray words;
    words.Add(0x0102);
    const Bytes wordBytes = Store(words);
    EXPECT_EQ(Join({1, 0, 2, 1}), wordBytes);
    CWordArray wordsLoaded;
    Load(wordBytes, wordsLoaded);
    EXPECT_EQ(Elements(words), Elements(wordsLoaded));

    // 70,000 bytes: the count takes its wide form.
    CByteArray bytes;
    bytes.SetSize(70000);
    for (INT_PTR i = 0; i < bytes.GetSize(); ++i)
        bytes[i] = static_cast<BYTE>(i * 7);
    const Bytes archived = Store(bytes);
    ASSERT_EQ(6u + 70000u, archived.size());
    // 70000 = 0x11170 does not fit a WORD count, so the count is FF FF followed by 70 11 01 00,
    // six bytes before the data.
    EXPECT_EQ(Join({0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}), Bytes(archived.begin(), archived.begin() + 6));
    EXPECT_EQ(Elements(bytes), Bytes(archived.begin() + 6, archived.end()));
    CByteArray bytesLoaded;
    Load(archived, bytesLoaded);
    EXPECT_EQ(Elements(bytes), Elements(bytesLoaded));
}

TEST(CollectionsArchive, ObjectListHoldingOneObjectTwice)
{
    CTestItem seven(7);
    CTestItem nine(9);
    CObList list;
    list.AddTail(&seven);
    list.AddTail(&seven);
    list.AddTail(static_cast<CObject*>(nullptr));
    list.AddTail(&nine);
    const Bytes bytes = Store(list);
    EXPECT_EQ(Join({4,    0,                                         // count
                    0xFF, 0xFF, 1, 0, 9, 0, "CTestItem", 7, 0, 0, 0, // new class, object 2
                    2,    0,                                         // object 2 again
                    0,    0,                                         // NULL
                    0x01, 0x80, 9, 0, 0, 0}),                        // class 1, object 3
              bytes);

    CObList loaded;
    Load(bytes, loaded);
    ASSERT_EQ(4, loaded.GetCount());
    POSITION position = loaded.GetHeadPosition();
    CObject* first = loaded.GetNext(position);
    CObject* second = loaded.GetNext(position);
    CObject* third = loaded.GetNext(position);
    CObject* fourth = loaded.GetNext(position);
    EXPECT_EQ(first, second);
    EXPECT_EQ(nullptr, third);
    ASSERT_TRUE(first->IsKindOf(RUNTIME_CLASS(CTestItem)));
    EXPECT_EQ(7u, static_cast<CTestItem*>(first)->m_value);
    EXPECT_EQ(9u, static_cast<CTestItem*>(fourth)->m_value);
    // Frees the two distinct items, skipping the repeated pointer and the NULL.
    DeleteElements(loaded);
}

TEST(CollectionsArchive, ObjectArrayAndStringListRoundTrip)
{
    CTestItem item(5);
    CObArray array;
    array.Add(&item);
    array.Add(nullptr);
    array.Add(&item);
    CObArray loaded;
    Load(Store(array), loaded);
    ASSERT_EQ(3, loaded.GetSize());
    EXPECT_EQ(loaded[0], loaded[2]);
    EXPECT_EQ(nullptr, loaded[1]);
    DeleteElements(loaded);

    CStringList strings;
    strings.AddTail("p");
    strings.AddTail("q");
    CStringList appended;
    appended.AddTail("kept");
    // Loading a string list adds the archived elements after the ones already there.
    Load(Store(strings), appended); // loading appends
    EXPECT_EQ((std::vector<std::string>{"kept", "p", "q"}), Strings(appended));
}

TEST(CollectionsArchive, StringMapGoldenBytes)
{
    CMapStringToString map;
    map.SetAt("b", "2");
    map.SetAt("a", "1");
    const Bytes bytes = Store(map);
    EXPECT_EQ(Join({2, 0, 1, "a", 1, "1", 1, "b", 1, "2"}), bytes);

    CMapStringToString loaded;
    Load(bytes, loaded);
    EXPECT_EQ(2, loaded.GetCount());
    CString value;
    EXPECT_TRUE(loaded.Lookup("a", value));
    EXPECT_EQ(CString("1"), value);
    EXPECT_TRUE(loaded.Lookup("b", value));
    EXPECT_EQ(CString("2"), value);
}

TEST(CollectionsArchive, ObjectMapStoresASharedObjectOnce)
{
    CTestItem item(5);
    CMapStringToOb map;
    map.SetAt("y", &item);
    map.SetAt("x", &item);
    const Bytes bytes = Store(map);
    // "x" is written first with the full class record and object 2, and "y" refers back to object
    // 2.
    EXPECT_EQ(Join({2, 0, 1, "x", 0xFF, 0xFF, 1, 0, 9, 0, "CTestItem", 5, 0, 0, 0, 1, "y", 2, 0}), bytes);

    CMapStringToOb loaded;
    Load(bytes, loaded);
    CObject* x = nullptr;
    CObject* y = nullptr;
    EXPECT_TRUE(loaded.Lookup("x", x));
    EXPECT_TRUE(loaded.Lookup("y", y));
    EXPECT_EQ(x, y);
    // Both keys name the same object, so it is deleted once.
    delete x;
}

TEST(CollectionsArchive, TruncatedAndHostileArchivesThrow)
{
    constexpr int endOfFile = CArchiveException::endOfFile;
    struct Case
    {
        const char* name;
        Bytes bytes;
        std::function<void(CArchive&)> read;
        int cause;
    };
    // These three collections are shared with their cases so that the checks after the loop can
    // see what a failed read left in them.
    CObList objectList;
    CObArray objectArray;
    CMapStringToOb objectMap;
    // Each call builds a fresh CStringArray, so no case sees another's elements.
    const auto strings = [](CArchive& ar) { CStringArray().Serialize(ar); };
    // The count FF FF followed by DWORD 0xFFFFFFFF claims more elements than bytes remain. In the
    // CUIntArray case the map entry "k" is followed by a class record for a class that cannot be
    // archived.
    const Case cases[] = {
        {"no count", {}, strings, endOfFile},
        {"half a count", {3}, strings, endOfFile},
        {"huge string count", Join({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, "a"}), strings, endOfFile},
        {"string cut short", Join({2, 0, 1, "a", 5, "ab"}), strings, endOfFile},
        {"huge byte count", Join({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3}),
         [](CArchive& ar) { CByteArray().Serialize(ar); }, endOfFile},
        {"byte count beyond data", Join({5, 0, 1, 2, 3}), [](CArchive& ar) { CByteArray().Serialize(ar); },
         endOfFile},
        {"dwords cut short", Join({3, 0, 1, 0, 0, 0, 2}), [](CArchive& ar) { CDWordArray().Serialize(ar); },
         endOfFile},
        {"words cut short", Join({2, 0, 1, 0, 2}), [](CArchive& ar) { CWordArray().Serialize(ar); },
         endOfFile},
        {"string list cut short", Join({3, 0, 1, "a"}), [](CArchive& ar) { CStringList().Serialize(ar); },
         endOfFile},
        {"object list cut short", Join({2, 0, 0xFF, 0xFF, 1, 0, 9, 0, "CTestItem", 7, 0, 0, 0}),
         [&](CArchive& ar) { objectList.Serialize(ar); }, endOfFile},
        {"unknown class", Join({1, 0, 0xFF, 0xFF, 1, 0, 9, 0, "CNoSuchXx", 0, 0, 0, 0}),
         [&](CArchive& ar) { objectArray.Serialize(ar); }, CArchiveException::badClass},
        {"reference to an object never stored", Join({1, 0, 5, 0, 0, 0}),
         [&](CArchive& ar) { objectArray.Serialize(ar); }, CArchiveException::badIndex},
        {"class that cannot be archived", Join({1, 0, 1, "k", 0xFF, 0xFF, 0, 0, 10, 0, "CUIntArray", 0, 0}),
         [&](CArchive& ar) { objectMap.Serialize(ar); }, CArchiveException::badClass},
        {"map value missing", Join({1, 0, 1, "k"}), [](CArchive& ar) { CMapStringToString().Serialize(ar); },
         endOfFile},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.cause, ArchiveCause([&] { Load(c.bytes, c.read); })) << c.name;

    // What was read before the failure stays in the collection for its owner.
    ASSERT_EQ(1, objectList.GetCount());
    EXPECT_EQ(7u, static_cast<CTestItem*>(objectList.GetHead())->m_value);
    DeleteElements(objectList);
    EXPECT_TRUE(objectArray.IsEmpty());
    EXPECT_TRUE(objectMap.IsEmpty());
}

// A file read like a stream: its length is unknown, so the archive cannot
// check a count against the bytes left and the collections must not trust it.
class CStreamLikeFile : public CMemFile
{
public:
    CStreamLikeFile(BYTE* buffer, UINT size) : CMemFile(buffer, size) {}
    // Every length query throws, so the archive cannot compare a count with the bytes that remain.
    ULONGLONG GetLength() const override { AfxThrowNotSupportedException(); }
};

TEST(CollectionsArchive, HugeCountsFromAStreamFailOnTheMissingBytes)
{
    const std::pair<const char*, std::function<void(CArchive&)>> cases[] = {
        {"strings", [](CArchive& ar) { CStringArray().Serialize(ar); }},
        {"bytes", [](CArchive& ar) { CByteArray().Serialize(ar); }},
        {"dwords", [](CArchive& ar) { CDWordArray().Serialize(ar); }},
        {"objects", [](CArchive& ar) { CObArray().Serialize(ar); }},
        {"template array", [](CArchive& ar) { CArray<CString, const CString&>().Serialize(ar); }},
        {"template numbers", [](CArchive& ar) { CArray<double, double>().Serialize(ar); }},
    };
    for (const auto& [name, read] : cases)
    {
        // The count is FF FF followed by DWORD 0xFFFFFFFF, with three zero bytes after it. Each
        // case gets a new buffer and a new file, so reading starts at the first byte.
        Bytes bytes = Join({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0});
        CStreamLikeFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        // With the length unknown, each collection must run into endOfFile when the three bytes
        // are used up.
        EXPECT_EQ(CArchiveException::endOfFile, ArchiveCause(
                                                    [&]
                                                    {
                                                        CArchive ar(&file, CArchive::load);
                                                        read(ar);
                                                    }))
            << name;
    }
}

} // namespace
