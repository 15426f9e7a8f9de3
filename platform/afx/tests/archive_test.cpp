/*
 * Checks the archive's exact byte layout and how it handles bad input. Stored writes through a
 * storing archive into a memory file and returns the bytes. Loaded reads them back through a
 * loading archive, and ArchiveCause turns a thrown CArchiveException into its cause number. Every
 * object created during a load adds itself to LiveObjects while recordingLoads is set, so a test
 * can free whatever a partial or failed read left behind. The serialisable test classes cover
 * object references, strings, older schemas and nesting as deep as the archive asks for.
 */
#include "platform/afx/afx.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<BYTE>;

// Every object that a load creates is recorded while it lives, so that a test
// can delete whatever a read left behind.
std::set<CObject*>& LiveObjects()
{
    // A function-local static, so the set exists before the first tracked object is built and is
    // shared by every test.
    static std::set<CObject*> live;
    return live;
}
// Only Loaded sets this, and only while a load runs. Objects the tests build on the stack are
// therefore never recorded and never deleted by DeleteLiveObjects.
bool recordingLoads = false;

// Always deletes the first element. Each delete runs ~CTracked, which erases that pointer from the
// set, so the loop shrinks the set and never holds an iterator across a delete.
void DeleteLiveObjects()
{
    while (!LiveObjects().empty())
        delete *LiveObjects().begin();
}

class CTracked : public CObject
{
public:
    // Objects are recorded only while a load is running; the erase in the destructor is harmless
    // for objects that were never recorded.
    CTracked()
    {
        if (recordingLoads)
            LiveObjects().insert(this);
    }
    ~CTracked() override { LiveObjects().erase(this); }
};

// A node: a number and a reference to another object (not owned).
class CNode : public CTracked
{
    DECLARE_SERIAL(CNode)
public:
    // Loading must read value and link in the order they were stored. link goes through the object
    // operators, so a target shared by two nodes is written in full once and referenced by index
    // after that.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << value << link;
        else
            ar >> value >> link;
    }
    LONG value = 0;
    CObject* link = nullptr;
};

class CLeaf : public CTracked
{
    DECLARE_SERIAL(CLeaf)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << name;
        else
            ar >> name;
    }
    CString name;
};

// Reads an older schema: remembers what GetObjectSchema said.
class CVersionedRecord : public CTracked
{
    DECLARE_SERIAL(CVersionedRecord)
public:
    // Nothing is written, so the stored form of this class is only its class record. On load it
    // keeps the schema number that GetObjectSchema reports from the archive's class record.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsLoading())
            schemaSeen = ar.GetObjectSchema();
    }
    UINT schemaSeen = 0;
};

// Each object reads the next one: nesting as deep as the archive says.
class CChain : public CTracked
{
    DECLARE_SERIAL(CChain)
public:
    // Loading next creates another CChain whose Serialize reads the next one in turn. The
    // recursion is as deep as the chain of tags in the input, which DeepNestingIsRefused relies
    // on.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << next;
        else
            ar >> next;
    }
    CChain* next = nullptr;
};

// Not serialisable.
class CPlain : public CTracked
{
    DECLARE_DYNCREATE(CPlain)
};

} // namespace

// The schemas are CNode 1, CLeaf 2 and CVersionedRecord VERSIONABLE_SCHEMA | 3. The versionable
// flag lets an older stored schema reach Serialize instead of failing. CPlain is only dyncreate,
// so it can be neither written nor read.
IMPLEMENT_SERIAL(CNode, CObject, 1)
IMPLEMENT_SERIAL(CLeaf, CObject, 2)
IMPLEMENT_SERIAL(CVersionedRecord, CObject, VERSIONABLE_SCHEMA | 3)
IMPLEMENT_SERIAL(CChain, CObject, 1)
IMPLEMENT_DYNCREATE(CPlain, CObject)

namespace
{

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Stores through an archive into memory and returns the bytes.
template <class Store> Bytes Stored(Store store)
{
    // The archive is closed inside its own scope so its buffered bytes reach the file before the
    // length is taken.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    const UINT length = static_cast<UINT>(file.GetLength());
    // Detach hands the memory file's buffer to the caller. The bytes are copied out, and the
    // buffer is released here with free.
    BYTE* data = file.Detach();
    Bytes bytes(data, data + length);
    free(data);
    return bytes;
}

// Loads from bytes.
template <class Load> void Loaded(const Bytes& bytes, Load load)
{
    // The const_cast is only there because the constructor takes a non-const buffer; the archive
    // is opened for loading.
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    // Recording is switched off again on both the normal and the throwing path. Otherwise objects
    // a later test builds itself would be recorded and deleted a second time.
    recordingLoads = true;
    try
    {
        load(ar);
    }
    catch (...)
    {
        recordingLoads = false;
        throw;
    }
    recordingLoads = false;
}

// The cause of the CArchiveException that loading throws, -1 when none is thrown.
template <class Load> int ArchiveCause(const Bytes& bytes, Load load)
{
    // -1 means the load finished without a CArchiveException.
    int cause = -1;
    try
    {
        Loaded(bytes, load);
    }
    catch (CArchiveException* e)
    {
        cause = e->m_cause;
        e->Delete();
    }
    DeleteLiveObjects();
    return cause;
}

// Reads one object of any class. The pointer is dropped, but the object stays recorded in
// LiveObjects until a cleanup deletes it.
void ReadAnObject(CArchive& ar)
{
    CObject* object = nullptr;
    ar >> object;
}

} // namespace

// ---------------------------------------------------------------------------
// Scalars and strings

TEST(ArchiveBytesTest, ScalarsAreLittleEndianWithWindowsWidths)
{
    // Each value is written at its fixed width: 1+2+4+4+2+1+4+4+8+8+8+1+1 = 48 bytes, which is the
    // four rows of twelve below. WORD 0x3456 becomes 0x56 0x34, and each bool takes one byte.
    const Bytes bytes = Stored(
        [](CArchive& ar)
        {
            ar << BYTE(0x12) << WORD(0x3456) << LONG(-2) << DWORD(0x89ABCDEF) << short(-3) << char('A')
               << int(7) << 1.5f << 2.0 << LONGLONG(-1) << ULONGLONG(0x0102030405060708ull) << true << false;
        });
    const Bytes expected = {0x12, 0x56, 0x34, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xCD, 0xAB, 0x89, 0xFD,
                            0xFF, 'A',  0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x3F, 0,    0,
                            0,    0,    0,    0,    0,    0x40, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                            0xFF, 0xFF, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x01, 0x00};
    EXPECT_EQ(expected, bytes);

    Loaded(bytes,
           [](CArchive& ar)
           {
               BYTE b;
               WORD w;
               LONG l;
               DWORD dw;
               short s;
               char c;
               int i;
               float f;
               double d;
               LONGLONG ll;
               ULONGLONG ull;
               bool yes, no;
               ar >> b >> w >> l >> dw >> s >> c >> i >> f >> d >> ll >> ull >> yes >> no;
               EXPECT_EQ(0x12, b);
               EXPECT_EQ(0x3456, w);
               EXPECT_EQ(-2, l);
               EXPECT_EQ(0x89ABCDEFu, dw);
               EXPECT_EQ(-3, s);
               EXPECT_EQ('A', c);
               EXPECT_EQ(7, i);
               EXPECT_EQ(1.5f, f);
               EXPECT_EQ(2.0, d);
               EXPECT_EQ(-1, ll);
               EXPECT_EQ(0x0102030405060708ull, ull);
               EXPECT_TRUE(yes);
               EXPECT_FALSE(no);
           });
}

// Lengths below 255 take one byte. Up to 0xFFFD they take 0xFF and a WORD, so 300 = 0x012C becomes
// FF 2C 01. Beyond that they take 0xFF 0xFFFF and a DWORD, so 70000 = 0x11170 becomes FF FF FF 70
// 11 01 00.
TEST(ArchiveBytesTest, StringLengthPrefixes)
{
    struct Case
    {
        int length;
        Bytes prefix;
    };
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {300, {0xFF, 0x2C, 0x01}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        // 0xFFFE in the WORD would read as the wide-string marker.
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.length);
        CString text;
        // The letters cycle through the alphabet so that the long strings have content that can be
        // compared.
        for (int i = 0; i < c.length; ++i)
            text += static_cast<char>('a' + i % 26);
        const Bytes bytes = Stored([&](CArchive& ar) { ar << text; });
        // The stored string is the prefix followed by its raw bytes, with no terminator.
        const Bytes expected = Concat({c.prefix, Text(std::string(text.View()))});
        EXPECT_EQ(expected, bytes);
        Loaded(bytes,
               [&](CArchive& ar)
               {
                   CString read;
                   ar >> read;
                   EXPECT_EQ(text.GetLength(), read.GetLength());
                   EXPECT_TRUE(text.View() == read.View());
               });
    }
}

TEST(ArchiveBytesTest, StringsKeepEmbeddedNulAndHighBytes)
{
    // The length argument keeps the embedded NUL. The string has four bytes, and the archive
    // writes all four behind the length byte 0x04.
    const CString text("a\0\xE9z", 4);
    const Bytes bytes = Stored([&](CArchive& ar) { ar << text; });
    EXPECT_EQ((Bytes{0x04, 'a', 0x00, 0xE9, 'z'}), bytes);
    Loaded(bytes,
           [&](CArchive& ar)
           {
               CString read;
               ar >> read;
               EXPECT_TRUE(read.View() == text.View());
           });
}

TEST(ArchiveBytesTest, WideStringsAreReadAsWindows1252)
{
    // 0xFF 0xFFFE marks UTF-16; "é€" then becomes 0xE9 0x80.
    const Bytes bytes = {0xFF, 0xFE, 0xFF, 0x02, 0xE9, 0x00, 0xAC, 0x20};
    // The count after the marker is in UTF-16 units, not bytes: 0x02 covers the four bytes that
    // follow.
    Loaded(bytes,
           [](CArchive& ar)
           {
               CString read;
               ar >> read;
               EXPECT_EQ(CString("\xE9\x80"), read);
           });
}

TEST(ArchiveBytesTest, Counts)
{
    const Bytes bytes = Stored(
        [](CArchive& ar)
        {
            // Counts below 0xFFFF are a single WORD, so 0xFFFE is FE FF. 0xFFFF and larger take FF
            // FF followed by a DWORD, so 0x12345 becomes FF FF 45 23 01 00.
            ar.WriteCount(0);
            ar.WriteCount(0xFFFE);
            ar.WriteCount(0xFFFF);
            ar.WriteCount(0x12345);
        });
    const Bytes expected = {0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                            0x00, 0x00, 0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00};
    EXPECT_EQ(expected, bytes);
    // Counts beyond the bytes left in the file are refused (every element
    // takes a byte at least).
    Bytes withRoom = bytes;
    // The padding leaves at least 0x12345 bytes after each count, so none of the four is refused
    // for lack of room.
    withRoom.resize(withRoom.size() + 0x12345, 0);
    Loaded(withRoom,
           [](CArchive& ar)
           {
               EXPECT_EQ(0u, ar.ReadCount());
               EXPECT_EQ(0xFFFEu, ar.ReadCount());
               EXPECT_EQ(0xFFFFu, ar.ReadCount());
               EXPECT_EQ(0x12345u, ar.ReadCount());
           });
}

TEST(ArchiveBytesTest, TextLines)
{
    // WriteString writes the text as it is, with no length prefix and no terminator.
    const Bytes bytes = Stored([](CArchive& ar) { ar.WriteString("one\r\ntwo\nthree"); });
    EXPECT_EQ(Text("one\r\ntwo\nthree"), bytes);
    // ReadString stops at "\r\n" or "\n" and drops them. The last line is returned even without a
    // newline, and then the call returns false at the end of the data.
    Loaded(bytes,
           [](CArchive& ar)
           {
               CString line;
               EXPECT_TRUE(ar.ReadString(line));
               EXPECT_EQ(CString("one"), line);
               EXPECT_TRUE(ar.ReadString(line));
               EXPECT_EQ(CString("two"), line);
               EXPECT_TRUE(ar.ReadString(line));
               EXPECT_EQ(CString("three"), line);
               EXPECT_FALSE(ar.ReadString(line));
           });
}

// ---------------------------------------------------------------------------
// Objects

TEST(ArchiveObjectTest, GraphWithSharedObjectAndRepeatedClass)
{
    CLeaf leaf;
    leaf.name = "x";
    CNode first;
    first.value = 1;
    first.link = &leaf;
    CNode second;
    second.value = 2;
    second.link = &leaf;

    // The order of the stores fixes the indexes. Every new class and every new object takes the
    // next number from 1 up, and NULL is written as tag 0.
    const Bytes bytes =
        Stored([&](CArchive& ar) { ar << &first << &second << &leaf << static_cast<CObject*>(nullptr); });
    // A new class is tag 0xFFFF, then a schema WORD, a name-length WORD and the name. A class seen
    // before is 0x8000 | index, so class 1 is 01 80. An object seen before is its plain WORD
    // index.
    const Bytes expected = Concat({
        {0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00},
        Text("CNode"),            // new class, index 1; object index 2
        {0x01, 0x00, 0x00, 0x00}, // first.value
        {0xFF, 0xFF, 0x02, 0x00, 0x05, 0x00},
        Text("CLeaf"),            // new class, index 3; object index 4
        {0x01, 'x'},              // leaf.name
        {0x01, 0x80},             // class index 1 again; object index 5
        {0x02, 0x00, 0x00, 0x00}, // second.value
        {0x04, 0x00},             // second.link: object 4 again
        {0x04, 0x00},             // the leaf once more
        {0x00, 0x00},             // NULL
    });
    EXPECT_EQ(expected, bytes);

    Loaded(bytes,
           [](CArchive& ar)
           {
               CNode* a = nullptr;
               CNode* b = nullptr;
               CLeaf* c = nullptr;
               // d starts out non-null so the test shows that the NULL tag overwrites it with
               // nullptr.
               CObject* d = reinterpret_cast<CObject*>(1);
               ar >> a >> b >> c >> d;
               ASSERT_NE(nullptr, a);
               ASSERT_NE(nullptr, b);
               ASSERT_NE(nullptr, c);
               EXPECT_EQ(nullptr, d);
               EXPECT_EQ(1, a->value);
               EXPECT_EQ(2, b->value);
               EXPECT_EQ(c, a->link);
               EXPECT_EQ(c, b->link);
               EXPECT_EQ(CString("x"), c->name);
           });
    // The three loaded objects were recorded by Loaded and are freed here.
    DeleteLiveObjects();
}

TEST(ArchiveObjectTest, WideTagsFromIndex0x7FFF)
{
    // Index 1 is CLeaf's class, objects take 2 .. 0x7FFF; CNode's class then
    // gets 0x8000.
    std::vector<std::unique_ptr<CLeaf>> leaves;
    // 0x7FFE leaves take the object indexes 2 through 0x7FFF.
    for (int i = 0; i < 0x7FFE; ++i)
        leaves.push_back(std::make_unique<CLeaf>());
    CNode node1;
    CNode node2;
    const Bytes bytes = Stored(
        [&](CArchive& ar)
        {
            for (auto& leaf : leaves)
                ar << leaf.get();
            ar << leaves[0].get();     // index 2: narrow
            ar << leaves.back().get(); // index 0x7FFF: wide
            ar << &node1;              // new class 0x8000, object 0x8001
            ar << &node2;              // class 0x8000 again: wide class tag
        });
    // Index 0x7FFF is written as the escape 0x7FFF followed by the DWORD 0x00007FFF. Class index
    // 0x8000 no longer fits a narrow tag, whose high bit marks a class, so it is written as 0x7FFF
    // followed by the DWORD 0x80008000. Each CNode body is six zero bytes: value as a LONG and a
    // NULL link tag.
    const Bytes tail = Concat({
        {0x02, 0x00},
        {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x00},
        {0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00},
        Text("CNode"),
        {0, 0, 0, 0, 0, 0},
        {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x80},
        {0, 0, 0, 0, 0, 0},
    });
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_EQ(tail, Bytes(bytes.end() - static_cast<std::ptrdiff_t>(tail.size()), bytes.end()));

    Loaded(bytes,
           [&](CArchive& ar)
           {
               std::vector<CObject*> read;
               // The leaves, the two repeated leaves and the two nodes: leaves.size() + 4 reads.
               for (std::size_t i = 0; i < leaves.size() + 4; ++i)
               {
                   CObject* object = nullptr;
                   ar >> object;
                   read.push_back(object);
               }
               EXPECT_EQ(read[0], read[leaves.size()]);
               EXPECT_EQ(read[leaves.size() - 1], read[leaves.size() + 1]);
               EXPECT_TRUE(read[leaves.size() + 3]->IsKindOf(RUNTIME_CLASS(CNode)));
               EXPECT_NE(read[leaves.size() + 2], read[leaves.size() + 3]);
           });
    // The stored leaves are owned by the vector. The loaded copies were recorded and are freed by
    // DeleteLiveObjects.
    leaves.clear();
    DeleteLiveObjects();
}

TEST(ArchiveObjectTest, ClassRecordsAndSchemas)
{
    const Bytes bytes = Stored(
        [](CArchive& ar)
        {
            // WriteClass writes the full record with schema 2. SerializeClass then finds the class
            // already known and writes only its tag 0x8001.
            ar.WriteClass(RUNTIME_CLASS(CLeaf));
            ar.SerializeClass(RUNTIME_CLASS(CLeaf));
        });
    EXPECT_EQ(Concat({{0xFF, 0xFF, 0x02, 0x00, 0x05, 0x00}, Text("CLeaf"), {0x01, 0x80}}), bytes);
    Loaded(bytes,
           [](CArchive& ar)
           {
               UINT schema = 0;
               EXPECT_EQ(RUNTIME_CLASS(CLeaf), ar.ReadClass(RUNTIME_CLASS(CLeaf), &schema));
               EXPECT_EQ(2u, schema);
               // After SerializeClass reads the tag, the first GetObjectSchema call returns the
               // schema 2. The second returns -1, because the value is handed out once.
               ar.SerializeClass(RUNTIME_CLASS(CLeaf));
               EXPECT_EQ(2u, ar.GetObjectSchema());
               EXPECT_EQ(static_cast<UINT>(-1), ar.GetObjectSchema());
           });

    // A class that is not serialisable cannot be written.
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    CPlain plain;
    // The framework throws exceptions as heap pointers. Each one is deleted and turned into an int
    // so that EXPECT_THROW has a plain type to match.
    EXPECT_THROW(
        {
            try
            {
                ar << &plain;
            }
            catch (CNotSupportedException* e)
            {
                e->Delete();
                throw 1;
            }
        },
        int);
    // The store failed, so the archive is ended with Abort instead of Close.
    ar.Abort();
    DeleteLiveObjects();
}

TEST(ArchiveObjectTest, VersionableSchemaReachesSerialize)
{
    // Schema 1 is stored where the class now has 3, and the name length 0x10 matches the sixteen
    // characters. Because this class reads no body, the class tag 0x8001 follows directly and
    // creates a second object.
    const Bytes older =
        Concat({{0xFF, 0xFF, 0x01, 0x00, 0x10, 0x00}, Text("CVersionedRecord"), {0x01, 0x80}});
    Loaded(older,
           [](CArchive& ar)
           {
               CObject* first = nullptr;
               CObject* second = nullptr;
               ar >> first >> second;
               EXPECT_EQ(1u, static_cast<CVersionedRecord*>(first)->schemaSeen);
               EXPECT_EQ(1u, static_cast<CVersionedRecord*>(second)->schemaSeen);
           });
    DeleteLiveObjects();
    const Bytes current = Stored(
        [](CArchive& ar)
        {
            CVersionedRecord record;
            ar << &record;
        });
    // The stored record carries schema 3 without the versionable flag and is followed by no body.
    EXPECT_EQ(Concat({{0xFF, 0xFF, 0x03, 0x00, 0x10, 0x00}, Text("CVersionedRecord")}), current);
    DeleteLiveObjects();
}

TEST(ArchiveObjectTest, ModesAreChecked)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        EXPECT_TRUE(ar.IsStoring());
        EXPECT_FALSE(ar.IsLoading());
        BYTE byte = 0;
        try
        {
            // Reading from a storing archive reports writeOnly. Writing to a loading archive below
            // reports readOnly.
            ar >> byte;
            ADD_FAILURE();
        }
        catch (CArchiveException* e)
        {
            EXPECT_EQ(CArchiveException::writeOnly, e->m_cause);
            e->Delete();
        }
    }
    // The file is rewound so that the loading archive starts at the first byte.
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    try
    {
        ar << BYTE(1);
        ADD_FAILURE();
    }
    catch (CArchiveException* e)
    {
        EXPECT_EQ(CArchiveException::readOnly, e->m_cause);
        e->Delete();
    }
}

// The 5000-character name needs the 0xFF plus WORD length form. The second store of the same leaf
// is only a reference, so both reads return one object.
TEST(ArchiveObjectTest, ArchiveOverARealFile)
{
    const CString path = "archive_test.bin";
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        CLeaf leaf;
        leaf.name = CString('z', 5000);
        ar << &leaf << &leaf;
        ar.Close();
        file.Close();
    }
    {
        CFile file(path, CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        CLeaf* a = nullptr;
        CLeaf* b = nullptr;
        // Objects read here are not recorded, because Loaded is not used, so the single shared
        // leaf is deleted by hand.
        ar >> a >> b;
        ASSERT_NE(nullptr, a);
        EXPECT_EQ(a, b);
        EXPECT_EQ(5000, a->name.GetLength());
        // No bytes are left over, which shows the reader used exactly what the writer wrote.
        EXPECT_EQ(0u, ar.GetRemaining());
        delete a;
    }
    CFile::Remove(path);
}

// ---------------------------------------------------------------------------
// Outside input

TEST(ArchiveHostileTest, EveryTruncationThrows)
{
    CLeaf leaf;
    leaf.name = "leaf";
    CNode node;
    node.value = 9;
    node.link = &leaf;
    const Bytes bytes = Stored([&](CArchive& ar) { ar << &node << &leaf; });
    // Every proper prefix, from empty to one byte short, must end in some CArchiveException rather
    // than succeed or fail in another way.
    for (std::size_t length = 0; length < bytes.size(); ++length)
    {
        SCOPED_TRACE(length);
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_NE(-1, ArchiveCause(cut,
                                   [](CArchive& ar)
                                   {
                                       ReadAnObject(ar);
                                       ReadAnObject(ar);
                                   }));
    }
}

TEST(ArchiveHostileTest, MalformedArchivesThrowArchiveExceptions)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        int cause;
    };
    // The trailing 0x00 in several cases below is the leaf's empty name. That makes class index 1
    // and object index 2, so tag 1 used as an object and tag 0x8002 used as a class are both
    // references of the wrong kind.
    const Bytes leafClass = Concat({{0xFF, 0xFF, 0x02, 0x00, 0x05, 0x00}, Text("CLeaf")});
    // In the huge-length cases the prefix 0xFF, 0xFFFF, then DWORD 0x7FFFFFFF claims far more
    // bytes than remain, and reading must report endOfFile. In the CPlain and CObject cases the
    // schema field is 0xFFFF.
    const std::vector<Case> cases = {
        {"empty", {}, CArchiveException::endOfFile},
        {"object index never stored", {0x05, 0x00}, CArchiveException::badIndex},
        {"class index never stored", {0x09, 0x80}, CArchiveException::badIndex},
        {"wide object index never stored", {0xFF, 0x7F, 0x00, 0x00, 0x01, 0x00}, CArchiveException::badIndex},
        {"object reference to a class", Concat({leafClass, {0x00}, {0x01, 0x00}}),
         CArchiveException::badIndex},
        {"class tag naming an object", Concat({leafClass, {0x00}, {0x02, 0x80}}),
         CArchiveException::badIndex},
        {"class index zero", {0x00, 0x80}, CArchiveException::badIndex},
        {"unknown class", Concat({{0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00}, Text("CUnknown")}),
         CArchiveException::badClass},
        {"class name longer than any class", Concat({{0xFF, 0xFF, 0x01, 0x00, 0xC8, 0x00}, Bytes(200, 'A')}),
         CArchiveException::badClass},
        {"class that is not serialisable", Concat({{0xFF, 0xFF, 0xFF, 0xFF, 0x06, 0x00}, Text("CPlain")}),
         CArchiveException::badClass},
        {"abstract afx class", Concat({{0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x00}, Text("CObject")}),
         CArchiveException::badClass},
        {"wrong schema", Concat({{0xFF, 0xFF, 0x07, 0x00, 0x05, 0x00}, Text("CLeaf"), {0x00}}),
         CArchiveException::badSchema},
        {"huge string length", Concat({leafClass, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, Text("ab")}),
         CArchiveException::endOfFile},
        {"huge wide string length",
         Concat({leafClass, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}}),
         CArchiveException::endOfFile},
        {"string length beyond the end", Concat({leafClass, {0x10}, Text("short")}),
         CArchiveException::endOfFile},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case reads two objects, so the bytes may fail in either read. Leftover objects are
        // deleted inside ArchiveCause.
        EXPECT_EQ(c.cause, ArchiveCause(c.bytes,
                                        [](CArchive& ar)
                                        {
                                            ReadAnObject(ar);
                                            ReadAnObject(ar);
                                        }));
    }
}

TEST(ArchiveHostileTest, HugeCountThrows)
{
    // The DWORD count 0x7FFFFFFF has two bytes behind it, and count 5 has one. Both are refused
    // because every element takes at least a byte.
    EXPECT_EQ(CArchiveException::endOfFile, ArchiveCause({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x01, 0x02},
                                                         [](CArchive& ar) { ar.ReadCount(); }));
    EXPECT_EQ(CArchiveException::endOfFile,
              ArchiveCause({0x05, 0x00, 0x01}, [](CArchive& ar) { ar.ReadCount(); }));
}

TEST(ArchiveHostileTest, ObjectOfTheWrongClassThrows)
{
    CLeaf leaf;
    // The bytes are the CLeaf record as object 2, then a reference to object 2.
    const Bytes bytes = Stored([&](CArchive& ar) { ar << &leaf << &leaf; });
    // A new object of another class where a CNode is expected.
    EXPECT_EQ(CArchiveException::badClass, ArchiveCause(bytes,
                                                        [](CArchive& ar)
                                                        {
                                                            CNode* node = nullptr;
                                                            ar >> node;
                                                        }));
    // A reference to an object of another class.
    EXPECT_EQ(CArchiveException::badClass, ArchiveCause(bytes,
                                                        [](CArchive& ar)
                                                        {
                                                            CLeaf* first = nullptr;
                                                            CNode* node = nullptr;
                                                            ar >> first >> node;
                                                        }));
    DeleteLiveObjects();
}

TEST(ArchiveHostileTest, DeepNestingIsRefused)
{
    // Each 0x8001 tag creates another CChain whose Serialize reads the next tag, so 5000 tags ask
    // for 5000 nested reads, ended by a NULL tag.
    Bytes bytes = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00}, Text("CChain")});
    for (int i = 0; i < 5000; ++i)
        bytes.insert(bytes.end(), {0x01, 0x80});
    bytes.insert(bytes.end(), {0x00, 0x00});
    int cause = -1;
    try
    {
        // Loaded is called directly instead of through ArchiveCause so that LiveObjects can be
        // checked after the throw, before anything deletes it.
        Loaded(bytes, ReadAnObject);
    }
    catch (CArchiveException* e)
    {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(CArchiveException::generic, cause);
    // Every object of the failed read was deleted on the way out.
    EXPECT_TRUE(LiveObjects().empty());

    // A chain of ordinary depth reads.
    Bytes shallow = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00}, Text("CChain")});
    for (int i = 0; i < 50; ++i)
        shallow.insert(shallow.end(), {0x01, 0x80});
    shallow.insert(shallow.end(), {0x00, 0x00});
    // With 50 levels the same layout reads without an exception.
    EXPECT_EQ(-1, ArchiveCause(shallow, ReadAnObject));
}

TEST(ArchiveHostileTest, RandomDamageNeverCrashes)
{
    CLeaf leaf;
    leaf.name = "some text";
    CNode node;
    node.value = 42;
    node.link = &leaf;
    CChain chain;
    const Bytes bytes = Stored(
        [&](CArchive& ar)
        {
            ar << &node << &leaf << &chain;
            ar.WriteCount(3);
            ar << CString("tail");
        });
    DeleteLiveObjects();
    // The fixed seed makes every round reproducible. Each round changes one to four bytes, and one
    // round in four also cuts the data to a random shorter length.
    std::mt19937 random(12345);
    for (int round = 0; round < 3000; ++round)
    {
        Bytes damaged = bytes;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < changes; ++k)
            damaged[random() % damaged.size()] = static_cast<BYTE>(random());
        if (random() % 4 == 0)
            damaged.resize(random() % damaged.size());
        try
        {
            // The damaged data may load, or fail with a CArchiveException. Any other exception or
            // a crash fails the test.
            Loaded(damaged,
                   [](CArchive& ar)
                   {
                       for (int i = 0; i < 3; ++i)
                           ReadAnObject(ar);
                       ar.ReadCount();
                       CString text;
                       ar >> text;
                   });
        }
        catch (CArchiveException* e)
        {
            e->Delete();
        }
        DeleteLiveObjects();
    }
}
