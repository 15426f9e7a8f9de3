// The compiled MIB file: its bytes, loading it back, refusing damaged files, and finding it in Initialize.
#include "netmgmt/tests/mib_test_support.h"

#include "testing/testing.h"

#include <functional>
#include <memory>
#include <string>

namespace
{

using namespace std::string_literals;

const char kSmallMib[] = "x OBJECT-TYPE SYNTAX INTEGER { up(1), down(2) } ACCESS read-only STATUS mandatory\n"
                         "    ::= { iso 5 }\n";

// The archive of kSmallMib, byte by byte.
const char kSmallArchive[] = "03 00"                               // three top-level nodes
                             "FF FF 01 00 05 00 43 54 72 65 65"    // new class CTree, schema 1 (index 1)
                             "03 69 73 6F 01 00 00 00 00 00 00 00" // iso (object 2): subid 1, type 0
                             "00 00 01 00"                         // no enumeration, one child
                             "01 80"                               // CTree again (0x8000 | 1), object 3
                             "01 78 05 00 00 00 03 00 00 00"       // x: subid 5, INTEGER
                             "02 00"                               // two entries, in reverse order
                             "FF FF 01 00 05 00 43 45 6E 75 6D"    // new class CEnum (index 4), object 5
                             "02 00 00 00 04 64 6F 77 6E"          // down(2)
                             "04 80 01 00 00 00 02 75 70"          // CEnum (0x8000 | 4): up(1)
                             "00 00"                               // no children
                             "01 80 05 63 63 69 74 74 00 00 00 00 00 00 00 00 00 00 00 00" // ccitt
                             "01 80 0F 6A 6F 69 6E 74 2D 69 73 6F 2D 63 63 69 74 74"       // joint-iso-ccitt
                             "02 00 00 00 00 00 00 00 00 00 00 00";

// Serializes the MIB's list into a memory file and returns the raw bytes. The inner scope closes
// the archive before the length is read, so the archive's buffered bytes reach the CMemFile first.
// Reading the length before Close would give a short or empty result.
std::string ArchiveOf(CMIB& mib)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        mib.Serialize(ar);
        ar.Close();
    }
    // The length is taken before Detach, because the detached file no longer holds the buffer.
    // From here on the buffer belongs to this function, so it is freed once its bytes are copied
    // into the string.
    ULONGLONG length = file.GetLength();
    BYTE* bytes = file.Detach();
    std::string text(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    std::free(bytes);
    return text;
}

// Shows the bytes as hex pairs, so a failed EXPECT_EQ prints readable text instead of raw binary.
std::string Hex(const std::string& bytes)
{
    return to_hex(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
}

// Turns the annotated hex text into bytes. The comparison at 92 passes both sides through Hex, so
// the spacing of the literal does not matter to the test.
std::string FromHex(const std::string& text)
{
    Bytes bytes = hex_bytes(text);
    return std::string(bytes.begin(), bytes.end());
}

// Loads archive bytes into the MIB (its list only).
void Load(CMIB& mib, const std::string& bytes)
{
    // The memory file wraps the string's own buffer and reads it in place; the string must stay
    // alive until Serialize returns. Any CArchiveException thrown during loading reaches the
    // caller, and RefusesDamagedFiles depends on that.
    CMemFile file(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    mib.Serialize(ar);
}

// Labels, numbers, types and enumerations of every node, depth first.
std::string Describe(const tree* node)
{
    // Each sibling gives label(subid,type), then its enumeration text, an optional bracketed
    // description, and its children in braces, followed by ";". For example, kSmallMib gives
    // "iso(1,0){x(5,3)up(1) down(2) ;};ccitt(0,0);joint-iso-ccitt(2,0);".
    std::string text;
    for (; node != nullptr; node = node->next_sibling)
    {
        text += std::string(node->label) + "(" + std::to_string(node->subid) + "," +
                std::to_string(node->type) + ")" + EnumText(node->enums);
        if (node->description != nullptr)
            text += "[" + std::string(node->description) + "]";
        if (node->first_child != nullptr)
            text += "{" + Describe(node->first_child) + "}";
        text += ";";
    }
    return text;
}

// Any change to the serialized format, to the order of nodes or entries, or to the class names
// must be matched in kSmallArchive.
TEST(MibArchive, StoresClassesObjectsAndEnumerationsAsTheArchiveFormatHasThem)
{
    ParsedTree parsed(kSmallMib);
    CMIB mib;
    mib.BuildFromMIB(parsed.Root());

    EXPECT_EQ(Hex(ArchiveOf(mib)), Hex(FromHex(kSmallArchive)));
}

// Loading only fills m_listTrees. The checks at 103–105 show that the loaded top nodes and their
// first-level children have no parent set. BuildToMIB is what produces the linked C tree.
TEST(MibArchive, LoadingRebuildsTheParsedTree)
{
    CMIB mib;
    Load(mib, FromHex(kSmallArchive));
    ASSERT_EQ(mib.m_listTrees.GetCount(), 3);
    for (POSITION position = mib.m_listTrees.GetHeadPosition(); position != NULL;)
    {
        const auto* top = static_cast<const CTree*>(mib.m_listTrees.GetNext(position));
        EXPECT_EQ(top->GetParent(), nullptr);
        for (POSITION child = top->m_listChildren.GetHeadPosition(); child != NULL;)
            EXPECT_EQ(static_cast<const CTree*>(top->m_listChildren.GetNext(child))->GetParent(), nullptr);
    }

    // BuildToMIB also makes the tree current, links each child to its parent and gives each node a
    // printer by its type. In this tree x has type 3 and gets print_integer, and iso has type 0
    // and gets print_by_type.
    tree* root = mib.BuildToMIB();
    ASSERT_EQ(root, CMIB::GetTree());
    EXPECT_EQ(Describe(root), "iso(1,0){x(5,3)up(1) down(2) ;};ccitt(0,0);joint-iso-ccitt(2,0);");
    EXPECT_EQ(root->first_child->parent, root);
    EXPECT_EQ(root->first_child->printer, print_integer);
    EXPECT_EQ(root->printer, print_by_type);

    // Building again replaces the tree.
    tree* again = mib.BuildToMIB();
    // The second build becomes the current tree in place of the first, and it describes the same
    // as the first.
    EXPECT_EQ(again, CMIB::GetTree());
    EXPECT_EQ(Describe(again), "iso(1,0){x(5,3)up(1) down(2) ;};ccitt(0,0);joint-iso-ccitt(2,0);");
}

// Indexes are given in order of first appearance, as in kSmallArchive: the CTree class is 1, top
// is 2, the children are 3 through 70,002, and the CEnum class is 70,003. 70,000 is above 65,535,
// and 70,003 is above 0x7FFF, so both values need the longer form.
TEST(MibArchive, CountsAndClassIndexesBeyondTheirShortForms)
{
    // 70,000 children need the long count; the CEnum class then has an index beyond 0x7FFF.
    CMIB mib;
    auto* top = new CTree;
    top->m_strLabel = "top";
    const int children = 70000;
    for (int i = 0; i < children; ++i)
    {
        auto* child = new CTree;
        child->m_strLabel = "n";
        child->m_nSubID = static_cast<unsigned long>(i);
        top->AddTree(child);
    }
    // Only the last child gets entries. Its two entries are therefore the last bytes written
    // before the final child count.
    auto* last = static_cast<CTree*>(top->m_listChildren.GetTail());
    for (int value : {1, 2})
    {
        auto* entry = new CEnum;
        entry->SetValue(value);
        entry->SetLabel(value == 1 ? "a" : "b");
        last->AddEnum(entry);
    }
    mib.m_listTrees.AddTail(top);

    // The first 28 bytes cover the count, the CTree class header and top's own fields. The next 6
    // bytes hold the long child count and then the reference for the first child.
    std::string bytes = ArchiveOf(mib);
    EXPECT_EQ(Hex(bytes.substr(0, 28)),
              "01 00 FF FF 01 00 05 00 43 54 72 65 65 03 74 6F 70 01 00 00 00 00 00 00 "
              "00 00 00 FF");
    EXPECT_EQ(Hex(bytes.substr(28, 6)), "FF 70 11 01 00 01"); // 70,000 children, then "01 80"
    // The last child's entries: a new CEnum class (index 70,003), then the escaped class reference.
    std::string tail = Hex(bytes.substr(bytes.size() - 33));
    // The entries are written last-added first, as in kSmallArchive. The 33-byte tail therefore
    // starts with the entry count, then the new CEnum class with the second entry, then the first
    // entry through the long class reference.
    EXPECT_EQ(tail,
              "02 00 FF FF 01 00 05 00 43 45 6E 75 6D 02 00 00 00 01 62 FF 7F 73 11 01 80 01 00 00 00 01 61 "
              "00 00");

    // Loading the same bytes back checks that both long forms are read as they were written.
    CMIB loaded;
    Load(loaded, bytes);
    ASSERT_EQ(loaded.m_listTrees.GetCount(), 1);
    const auto* loadedTop = static_cast<const CTree*>(loaded.m_listTrees.GetHead());
    EXPECT_EQ(loadedTop->m_listChildren.GetCount(), children);
    EXPECT_EQ(static_cast<const CTree*>(loadedTop->m_listChildren.GetTail())->m_listEnums.GetCount(), 2);
}

// When a case loads without throwing, message stays empty and the find at 207 fails. Every case
// therefore must raise an archive error whose text contains its cause.
TEST(MibArchive, RefusesDamagedFiles)
{
    const std::string good = FromHex(kSmallArchive);
    std::string longLabel = FromHex("01 00 FF FF 01 00 05 00 43 54 72 65 65 40") + std::string(64, 'a') +
                            FromHex("01 00 00 00 00 00 00 00 00 00 00 00");
    // Offset 29 follows the count, the class header, iso's fields and its counts (2 + 11 + 12 + 4
    // bytes). There the child's class reference is replaced by a reference to object 2, iso
    // itself.
    std::string backReference = good;
    backReference.replace(29, 2, FromHex("02 00")); // iso's child is iso itself
    std::string unknownClass = good;
    // The class name starts at offset 8, after the count, the FF FF tag, the schema and the name
    // length; offset 12 is its last letter.
    unknownClass[12] = 'f'; // "CTref"
    std::string schema = good;
    // Offset 4 holds the schema number that the table comment gives as 1.
    schema[4] = 2;
    const struct
    {
        const char* what;
        std::string bytes;
        const char* cause;
    } cases[] = {
        {"truncated", good.substr(0, good.size() - 3), "An unexpected end of file"},
        {"count beyond the file", FromHex("FF FF FF FF FF 7F"), "An unexpected end of file"},
        {"unknown class", unknownClass, "unexpected object"},
        {"other schema", schema, "incorrect schema"},
        {"enumeration at the top", FromHex("01 00 FF FF 01 00 05 00 43 45 6E 75 6D 01 00 00 00 01 61"),
         "unexpected object"},
        {"no object", FromHex("01 00 00 00"), "invalid format"},
        {"object taken twice", backReference, "invalid format"},
        {"label of 64 characters", longLabel, "invalid format"},
    };
    for (const auto& test : cases)
    {
        CMIB mib;
        std::string message;
        try
        {
            Load(mib, test.bytes);
        }
        catch (CException* e)
        {
            // The zeroed buffer keeps the message terminated even when GetErrorMessage writes
            // nothing.
            char text[1024] = {};
            e->GetErrorMessage(text, sizeof text);
            message = text;
            // Other CException kinds, such as memory errors, would also be caught here. This check
            // ties each failure to the archive. MFC exceptions are freed with Delete, not delete.
            EXPECT_NE(dynamic_cast<CArchiveException*>(e), nullptr) << test.what;
            e->Delete();
        }
        EXPECT_NE(message.find(test.cause), std::string::npos) << test.what << ": " << message;
    }
}

// Initialize with a temporary registry and current directory.
class MibInitializeTest : public ::testing::Test
{
protected:
    // m_directory needs m_work's path, so it must be declared after m_work. It is then destroyed
    // first, which restores the current directory before the temporary directory is removed.
    MibInitializeTest() : m_directory(m_work.Path()) {}

    // Compiles the text the way the MIB compiler output would be made, by parsing and then
    // serializing, and returns the written path.
    std::string WriteCompiled(const std::string& name, const std::string& text)
    {
        ParsedTree parsed(text);
        CMIB mib;
        mib.BuildFromMIB(parsed.Root());
        std::string path = m_work / name;
        testkit::WriteFileBytes(path, ArchiveOf(mib));
        return path;
    }

    // Returns the message of a CSNMPException with code 5, or "" when Initialize succeeds.
    // Exceptions of other types pass through to the test.
    static std::string InitializeError(CMIB& mib)
    {
        try
        {
            mib.Initialize();
        }
        catch (CSNMPException* e)
        {
            std::string message = static_cast<const char*>(e->m_strMessage);
            EXPECT_EQ(e->m_nCode, 5);
            e->Delete();
            return message;
        }
        return "";
    }

    testkit::TemporaryInstall m_install;
    testkit::TemporaryDirectory m_work;
    testkit::ScopedCurrentDirectory m_directory;
};

TEST_F(MibInitializeTest, TakesTheFileTheRegistryNames)
{
    std::string named = WriteCompiled("named.mib", kSmallMib);
    // A qmk.mib with other content is present, so finding x shows that the registry value was used
    // instead of the search.
    WriteCompiled("qmk.mib", "y OBJECT IDENTIFIER ::= { iso 9 }\n");
    testkit::TemporaryInstall::SetMachineString(SNMP_SETTINGS_KEY, "MIB", named);

    CMIB mib;
    tree* root = mib.Initialize();
    EXPECT_EQ(root, CMIB::GetTree());
    EXPECT_STREQ(root->first_child->label, "x");
}

TEST_F(MibInitializeTest, SearchesForQmkMibWhenTheRegistryNamesNoFile)
{
    WriteCompiled("qmk.mib", "y OBJECT IDENTIFIER ::= { iso 9 }\n");
    const char* values[] = {"", "missing.mib"};
    for (const char* value : values)
    {
        // An empty value gives the directory itself, and the other value gives a file that does
        // not exist. Both fall back to qmk.mib in the current directory.
        testkit::TemporaryInstall::SetMachineString(SNMP_SETTINGS_KEY, "MIB", m_work / value);
        CMIB mib;
        EXPECT_STREQ(mib.Initialize()->first_child->label, "y") << value;
    }
    // Only a string value names a file.
    testkit::TemporaryInstall::SetMachineDword(SNMP_SETTINGS_KEY, "MIB", 7);
    CMIB mib;
    EXPECT_STREQ(mib.Initialize()->first_child->label, "y");
}

TEST_F(MibInitializeTest, ReportsAMissingOrDamagedFile)
{
    CMIB mib;
    // With no registry value and no qmk.mib, Initialize fails with code 5 and no tree becomes
    // current.
    EXPECT_EQ(InitializeError(mib), "qmk.mib: The file could not be located.");
    EXPECT_EQ(CMIB::GetTree(), nullptr);

    // The file ends inside the first class header, so the archive hits end of file. The same CMIB
    // is reused, and its list is left empty rather than holding part of the load.
    testkit::WriteFileBytes(m_work / "qmk.mib", FromHex("03 00 FF FF 01 00"));
    std::string message = InitializeError(mib);
    EXPECT_NE(message.find("An unexpected end of file was encountered while reading the archive."),
              std::string::npos)
        << message;
    EXPECT_EQ(mib.m_listTrees.GetCount(), 0);
}

TEST_F(MibInitializeTest, ASecondInitializeReplacesTheTree)
{
    WriteCompiled("qmk.mib", kSmallMib);
    CMIB mib;
    mib.Initialize();
    tree* root = mib.Initialize();
    // The count stays 3 rather than 6, so each Initialize clears the list before loading.
    EXPECT_EQ(mib.m_listTrees.GetCount(), 3);
    EXPECT_EQ(Describe(root), "iso(1,0){x(5,3)up(1) down(2) ;};ccitt(0,0);joint-iso-ccitt(2,0);");
}

// After the tree, the party, context and access files of the current directory are read in that order;
// the first error ends Initialize with its line and file.
TEST_F(MibInitializeTest, ReadsThePartyContextAndAccessFiles)
{
    WriteCompiled("qmk.mib", kSmallMib);
    testkit::WriteFileBytes(m_work / "party.conf", "initAgent .1.3.6.1.6.3.3.1.3.10.78.0.1.1\n"
                                                   "snmpUdpDomain 10.78.0.1 161\n"
                                                   "noAuth noPriv\n"
                                                   "0 1500\n"
                                                   "00000000\n"
                                                   "00000000000000000000000000000000 Null\n"
                                                   "00000000000000000000000000000000 Null\n");
    testkit::WriteFileBytes(m_work / "context.conf", "initContext .1.3.6.1.6.3.3.1.4.10.78.0.1.1\n"
                                                     "1 Null currentTime\n"
                                                     "0 0 .0.0\n");
    testkit::WriteFileBytes(m_work / "acl.conf", "initAgent initAgent initContext\n");
    CMIB mib;
    // The acl line has three fields and is refused. The party file was read before it, so
    // initAgent can already be found at 320.
    EXPECT_EQ(InitializeError(mib), "Bad parse on line 1 of acl.conf");
    party_entry party;
    const oid identity[] = {1, 3, 6, 1, 6, 3, 3, 1, 3, 10, 78, 0, 1, 1};
    ASSERT_TRUE(party_find(identity, 14, party));
    EXPECT_EQ(party.name, "initAgent");

    // With the privilege field present, the same Initialize call succeeds. Both party arguments
    // use initAgent's index, because the acl line names initAgent twice.
    testkit::WriteFileBytes(m_work / "acl.conf", "initAgent initAgent initContext GN\n");
    EXPECT_NE(mib.Initialize(), nullptr);
    context_entry context;
    const oid context_identity[] = {1, 3, 6, 1, 6, 3, 3, 1, 4, 10, 78, 0, 1, 1};
    ASSERT_TRUE(context_find(context_identity, 14, context));
    acl_entry access;
    ASSERT_TRUE(acl_find(party.index, party.index, context.index, access));
    // The field GN grants exactly get and get-next.
    EXPECT_EQ(access.privileges, SNMP_PRIV_GET | SNMP_PRIV_GETNEXT);
}

TEST_F(MibInitializeTest, TheCompiledTemplateLoadsAsItWasParsed)
{
    std::string text = testkit::ReadFileBytes(std::string(std::getenv("ROUTERCONFIG_SOURCE_DIR")) +
                                              "/data/mibs/template.txt");
    WriteCompiled("qmk.mib", text);
    ParsedTree parsed(text);

    CMIB mib;
    tree* root = mib.Initialize();
    // Matching descriptions show that compiling and loading keep every label, number, type,
    // enumeration and description of the template. The find at 343 confirms that the template
    // actually produced nodes.
    EXPECT_EQ(Describe(root), Describe(parsed.Root()));
    EXPECT_NE(Describe(root).find("sysDescr(1,2)"), std::string::npos);
}

// The test has no expectations; it passes when freeing a parsed chain and a null pointer both
// complete. The description is allocated with new[], as DeleteTree expects of the nodes it frees.
TEST(MibTree, DeleteTreeFreesAChainWithEverythingItHolds)
{
    ParsedTree parsed(std::string(kRoots) + "x OBJECT-TYPE SYNTAX INTEGER { a(1) } ACCESS read-only "
                                            "STATUS mandatory ::= { enterprises 1 }\n");
    tree* root = parsed.Release();
    root->description = new char[2]{'d', '\0'};
    CMIB::DeleteTree(root); // labels, entries and the description go too
    CMIB::DeleteTree(nullptr);
}

} // namespace
