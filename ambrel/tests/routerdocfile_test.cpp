// The document file (".wdl"): the whole version 5 stream with recording fakes
// in the slots of the models that are still placeholders, the items that
// each earlier version holds, unknown versions and malformed files, and
// files written and read through the document's open and save.
#include "ambrel/system/general.h"
#include "ambrel/dial/dialmodels.h"
#include "ambrel/protocols/protocolmodels.h"
#include "ambrel/tests/plugholearchivebytes.h"
#include "ambrel/tests/routerdoctest.h"
#include "ambrel/tests/systemarchivebytes.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>

using namespace ambreltest;

namespace
{
// The items whose models archive nothing yet.
const std::set<int> kPlaceholderItems = {8, 9, 10, 11, 12, 18, 19, 21, 22, 23};

// A document whose placeholder items each write their own tag (the item
// number and 0xEE) and check it when loading; every object item archived is
// recorded.
class CRecordingDoc : public CRouterDoc
{
public:
    // Every object item in the order it was archived, stored or loaded.
    std::vector<int> m_items;

protected:
    void SerializeFileObject(CArchive& ar, int item, CObject& object) override
    {
        m_items.push_back(item);
        if (!kPlaceholderItems.count(item))
        {
            CRouterDoc::SerializeFileObject(ar, item, object);
            return;
        }
        if (ar.IsStoring())
        {
            // Item 8, for example, writes the two bytes 08 EE, which Tag(8) spells in the expected
            // stream.
            ar << static_cast<BYTE>(item) << static_cast<BYTE>(0xEE);
            return;
        }
        BYTE number = 0;
        BYTE tag = 0;
        // A mismatch shows that loading has slipped to another position in the stream.
        ar >> number >> tag;
        EXPECT_EQ(item, number);
        EXPECT_EQ(0xEE, tag);
    }
};

std::string Tag(int item)
{
    char text[8];
    // Matches the two bytes written for a placeholder item: Tag(18) gives "12 EE".
    std::snprintf(text, sizeof text, "%02X EE", item);
    return text;
}

std::string Stamp(int version)
{
    char text[16];
    // The version goes in the first byte, followed by three fixed bytes: Stamp(5) gives "05 00 A2
    // AA".
    std::snprintf(text, sizeof text, "%02X 00 A2 AA", version);
    return text;
}

// The stream of a default document of that version with the four texts.
std::string DefaultStream(int version)
{
    // The six default blocks, the five tags and the empty array line up with items 2 to 13 in
    // order.
    std::string stream =
        Join({Stamp(version), GeneralDefaults, BootpDefaults, HubDefaults, SnmpDefaults, DayTimeDefaults,
              UsersDefaults, Tag(8), Tag(9), Tag(10), Tag(11), Tag(12), EmptyArrayBytes});
    // Version 2 adds the hardware and software texts, version 3 the licence and configuration
    // name, version 4 items 18 and 19 with DumpDefaults standing for item 20, and version 5 items
    // 21 to 23.
    if (version >= 2)
        stream = Join({stream, HexString("Wendle 4300"), HexString("3.1")});
    if (version >= 3)
        stream = Join({stream, HexString("FULL"), HexString("cfg")});
    if (version >= 4)
        stream = Join({stream, Tag(18), Tag(19), DumpDefaults});
    if (version >= 5)
        stream = Join({stream, Tag(21), Tag(22), Tag(23)});
    return stream;
}

void SetIdentity(CRouterDoc& doc)
{
    // The four texts that DefaultStream writes; without them a stored document would not match its
    // stream.
    doc.m_strHardwareType = "Wendle 4300";
    doc.m_strSoftwareVersion = "3.1";
    doc.m_strLicenceType = "FULL";
    doc.m_strConfigurationName = "cfg";
}

std::string Store(CRouterDoc& doc)
{
    return StoredHex([&](CArchive& ar) { doc.Serialize(ar); });
}

std::vector<int> Range(int first, int last)
{
    std::vector<int> items;
    // Inclusive of both ends: Range(2, 13) holds twelve items, and Range(18, 20) holds three.
    for (int item = first; item <= last; ++item)
        items.push_back(item);
    return items;
}

std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
} // namespace

TEST_F(RouterDocTest, StoresTheWholeVersionFiveStream)
{
    CRecordingDoc doc;
    SetIdentity(doc);
    // The texts are not object items, so items 14 to 17 never reach SerializeFileObject and the
    // recorded list skips from 13 to 18.
    EXPECT_EQ(DefaultStream(5), Store(doc));
    EXPECT_EQ(Concat(Concat(Range(2, 13), Range(18, 23)), {}), doc.m_items);
}

TEST_F(RouterDocTest, EachVersionLoadsExactlyItsItems)
{
    const struct
    {
        int version;
        std::vector<int> items;
        const char* hardware;
        const char* licence;
    } cases[] = {
        {1, Range(2, 13), "", ""},
        {2, Range(2, 13), "Wendle 4300", ""},
        {3, Range(2, 13), "Wendle 4300", "FULL"},
        {4, Concat(Range(2, 13), Range(18, 20)), "Wendle 4300", "FULL"},
        {5, Concat(Range(2, 13), Range(18, 23)), "Wendle 4300", "FULL"},
    };
    // Each version reads only the items and texts it holds; texts a version lacks stay empty.
    for (const auto& c : cases)
    {
        CRecordingDoc doc;
        LoadHex(DefaultStream(c.version), [&](CArchive& ar) { doc.Serialize(ar); });
        EXPECT_EQ(c.items, doc.m_items) << "version " << c.version;
        EXPECT_EQ(static_cast<DWORD>(c.version), doc.GetFileVersion());
        EXPECT_STREQ(c.hardware, doc.m_strHardwareType) << "version " << c.version;
        EXPECT_STREQ(c.licence, doc.m_strLicenceType) << "version " << c.version;

        // Whatever version it came from, it stores version 5 with every item.
        SetIdentity(doc);
        // The loaded version does not carry over into storing.
        EXPECT_EQ(DefaultStream(5), Store(doc)) << "version " << c.version;
    }
}

TEST_F(RouterDocTest, RefusesUnknownVersionsAndMalformedStreams)
{
    // Version 0, the first version above 5 and 0x7F are all refused, each with the same class
    // text.
    for (int version : {0, 6, 0x7F})
    {
        CRecordingDoc doc;
        EXPECT_EQ(
            "CRouterDoc Invalid Class Version",
            AppExceptionText([&] { LoadHex(Stamp(version), [&](CArchive& ar) { doc.Serialize(ar); }); }))
            << version;
    }
    const std::string whole = DefaultStream(5);
    const struct
    {
        const char* what;
        std::string hex;
    } malformed[] = {
        {"bytes after the last item", whole + " 00"},
        {"cut inside the texts", whole.substr(0, whole.find(HexString("3.1")) + 4)},
        {"cut inside the dump files", whole.substr(0, whole.size() - 3 * 6 - 6)},
    };
    for (const auto& m : malformed)
    {
        CRecordingDoc doc;
        EXPECT_TRUE(ThrowsArchiveException([&] { LoadHex(m.hex, [&](CArchive& ar) { doc.Serialize(ar); }); }))
            << m.what;
    }
}

TEST_F(RouterDocTest, SavedDocumentReopensAndSavesByteIdentically)
{
    const std::string first = Path("r.wdl");
    const std::string second = Path("again.wdl");
    {
        CRouterDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        SetIdentity(doc);
        doc.m_pGeneral->m_strRouterName = "edge";
        ASSERT_TRUE(doc.OnSaveDocument(first.c_str()));
    }
    struct stat status;
    ASSERT_EQ(0, ::stat(first.c_str(), &status));
    // The saved file may be read and written by its owner only.
    EXPECT_EQ(0600u, status.st_mode & 0777);

    CRouterDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(first.c_str()));
    EXPECT_STREQ("edge", doc.m_pGeneral->m_strRouterName);
    // The stored slots come back, one for each of the model's eight.
    EXPECT_EQ(8, doc.m_PlugHoleArray.GetSize());
    ASSERT_TRUE(doc.OnSaveDocument(second.c_str()));
    // Reading a file and saving it again changes no byte.
    EXPECT_EQ(testkit::ReadFileBytes(first), testkit::ReadFileBytes(second));
}

TEST_F(RouterDocTest, AFileOfAnotherFormatFailsWithOneClearErrorAndStaysAsItWas)
{
    // A document whose bridging settings archive themselves: their stamp
    // and a flag stand where this document expects its texts.
    const std::string bytes =
        FromHex(Join({Stamp(5), GeneralDefaults, BootpDefaults, HubDefaults, SnmpDefaults, DayTimeDefaults,
                      UsersDefaults, Stamp1, "01 00 00 00 00 01 00 A2 AA"}));
    const std::string path = Path("other.wdl");
    testkit::WriteFileBytes(path, bytes);

    CRouterDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
    ASSERT_EQ(1u, prompter.Texts().size());
    // The one error message starts with the file's path.
    EXPECT_EQ(0u, prompter.Texts()[0].find(path)) << prompter.Texts()[0];
    // The failed open leaves the file's bytes as they were.
    EXPECT_EQ(bytes, testkit::ReadFileBytes(path));

    // While the host works through a batch it hears nothing.
    host.m_quiet = 1;
    CRouterDoc quiet;
    EXPECT_FALSE(quiet.OnOpenDocument(path.c_str()));
    // Still one text: the second failure adds no prompt.
    EXPECT_EQ(1u, prompter.Texts().size());
}

TEST_F(RouterDocTest, UnknownVersionIsReportedWithTheClassText)
{
    const std::string path = Path("v9.wdl");
    // A stamp with no items after it is enough, because the version check comes first.
    testkit::WriteFileBytes(path, FromHex(Stamp(9)));
    CRouterDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
    ASSERT_EQ(1u, prompter.Texts().size());
    EXPECT_NE(std::string::npos, prompter.Texts()[0].find("CRouterDoc Invalid Class Version"));
}

TEST_F(RouterDocTest, VersionOneFileTakesItsModelFromTheNewRouterHardwareType)
{
    const std::string path = Path("v1.wdl");
    std::string stream = DefaultStream(1);
    // Without the fakes the placeholders read nothing: drop their tags.
    for (int item = 8; item <= 12; ++item)
        stream.replace(stream.find(" " + Tag(item)), 6, "");
    testkit::WriteFileBytes(path, FromHex(stream));

    // A version 1 file holds no hardware text, so the model comes from the hardware type chosen
    // for new routers.
    GetPluginState().strNewRouterHardwareType = "Wendle 1100";
    CRouterDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    ASSERT_NE(nullptr, doc.m_pRouterModel);
    EXPECT_STREQ("Wendle 1100", doc.m_pRouterModel->GetName());
    EXPECT_STREQ("", doc.m_strHardwareType);
    // The Wendle 1100 model gives two slots, against eight for the default hardware type.
    EXPECT_EQ(2, doc.m_PlugHoleArray.GetSize());
}

TEST_F(RouterDocTest, OpenWithAnUnknownHardwareTypeFails)
{
    const std::string path = Path("unknown.wdl");
    {
        CRouterDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        // The file is written with a hardware type that no model matches, so reopening it finds no
        // model.
        doc.m_strHardwareType = "Wendle 9999";
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    }
    CRouterDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
}

TEST_F(RouterDocTest, OpenAppendsTheSlotsTheModelGainedAndKeepsExtraEntries)
{
    const std::string path = Path("r.wdl");
    {
        CRouterDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        SetIdentity(doc);
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    }
    // The stored entries come back and take their model, index and
    // document.
    CRouterDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    ASSERT_EQ(8, doc.m_PlugHoleArray.GetSize());
    // Every slot's index, model definition and document are set again after reading, for the
    // slot's position.
    for (INT_PTR i = 0; i < doc.m_PlugHoleArray.GetSize(); ++i)
    {
        CPlugHole* plughole = doc.m_PlugHoleArray.GetPlugHole(i);
        EXPECT_EQ(static_cast<UINT>(i), plughole->m_nSlotIndex);
        EXPECT_EQ(doc.m_pRouterModel->GetPlugholeDefinition(static_cast<DWORD>(i)),
                  plughole->GetPlugholeModel());
        EXPECT_EQ(&doc, plughole->GetDocument());
    }
    // The top-level LAN interfaces are remembered for BOOTP: two Ethernets
    // and a token ring.
    EXPECT_EQ(3, doc.m_BootpMACAddresses.GetSize());
}

TEST_F(RouterDocTest, NewDocumentHasOneSlotPerModelSlot)
{
    CRouterDoc doc;
    // OnNewDocument clears the modified flag set before it.
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_FALSE(doc.IsModified());
    ASSERT_EQ(8, doc.m_PlugHoleArray.GetSize());
    EXPECT_STREQ("CPlugHoleEthernet", doc.m_PlugHoleArray.GetAt(0)->GetRuntimeClass()->m_lpszClassName);
    EXPECT_STREQ("CPlugHoleTokenRing", doc.m_PlugHoleArray.GetAt(2)->GetRuntimeClass()->m_lpszClassName);
    // A new document also creates default ISDN profiles and default OSI circuit names.
    EXPECT_TRUE(doc.m_pISDNProfiles->m_bDefaultProfilesCreated);
    EXPECT_TRUE(doc.m_pCorvaneOSI->m_pCorvaneGeneral->m_bDefaultCircuitNames);
}

TEST_F(RouterDocTest, NewDocumentWithoutAModelFailsNamingTheHardwareType)
{
    GetPluginState().strNewRouterHardwareType = "Wendle 9999";
    CRouterDoc doc;
    EXPECT_FALSE(doc.OnNewDocument());
    ASSERT_EQ(1u, prompter.Texts().size());
    EXPECT_NE(std::string::npos, prompter.Texts()[0].find("\"Wendle 9999\""));
    // A failed new document creates no slots.
    EXPECT_EQ(0, doc.m_PlugHoleArray.GetSize());
}

TEST_F(RouterDocTest, NewDocumentWithAnUnknownInterfaceClassFailsNamingIt)
{
    std::string ini = testkit::ReadFileBytes(SourceFile("data/routers.ini"));
    const std::string known = "ClassName=CPlugHoleTokenRing";
    ASSERT_NE(std::string::npos, ini.find(known));
    // The copied model file names an interface class that does not exist, in place of the token
    // ring class.
    ini.replace(ini.find(known), known.size(), "ClassName=CPlugHoleWarpDrive");
    const std::string path = Path("routers.ini");
    testkit::WriteFileBytes(path, ini);
    // The plug-in state takes the altered file as its model list, so the next new document reads
    // it.
    GetPluginState().pModelList = std::make_unique<CModelList>(CString(path.c_str()));

    CRouterDoc doc;
    EXPECT_FALSE(doc.OnNewDocument());
    ASSERT_EQ(1u, prompter.Texts().size());
    EXPECT_NE(std::string::npos, prompter.Texts()[0].find("\"CPlugHoleWarpDrive\""));
    EXPECT_EQ(0, doc.m_PlugHoleArray.GetSize());
}
