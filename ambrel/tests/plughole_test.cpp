// The plughole model, its array and the channel bundle archive: the archive
// forms against hand-derived bytes, wrong versions and cut archives, the
// child list, numbering, labels, MAC addresses, error texts, the default
// writer, the array's renumbering and the free functions over an array.
#include "ambrel/system/general.h"
#include "ambrel/interfaces/fuzz/plugholearray_fuzz.h"
#include "ambrel/interfaces/treescratch.h"
#include "ambrel/tests/plugholearchivebytes.h"
#include "ambrel/tests/plugholetestbed.h"
#include "ambrel/tests/routerdoctest.h"
#include "common/errorlist.h"
#include "sram/records/ifcs/interfacerecords.h"
#include "sram/records/sys/systemrecords.h"
#include "sram/sramfile.h"
#include "testing/fuzz_support.h"
#include "testing/scripted_prompter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ambreltest;
using plugholetest::CRecordingInterfacesDlg;
using plugholetest::CTestPlugHole;

namespace
{
// Walks the child list from its first POSITION. GetNextChildIndex returns the child there and
// moves the position on until it becomes NULL.
std::vector<UINT> ChildrenOf(CPlugHole& plughole)
{
    std::vector<UINT> children;
    for (POSITION position = plughole.GetFirstChildPosition(); position != NULL;)
        children.push_back(plughole.GetNextChildIndex(position));
    return children;
}

// An array of test plugholes in the entries of their slot indexes; null
// entries where the slot is empty.
void Fill(CPlugHoleArray& array, std::initializer_list<bool> numbered)
{
    for (bool hasNumber : numbered)
    {
        // The slot index is the array's current size, so each entry's slot equals its array index.
        auto* plughole = new CTestPlugHole(static_cast<UINT>(array.GetSize()));
        plughole->m_bHasNumber = hasNumber;
        // CObArray::Add is used instead of CPlugHoleArray::Add, which fills the first empty slot
        // and renumbers. The owner array therefore has to be set here by hand.
        plughole->SetOwnerArray(&array);
        array.CObArray::Add(plughole);
    }
}

// This cast is valid only for entries Fill created.
CTestPlugHole* At(CPlugHoleArray& array, INT_PTR index)
{
    return static_cast<CTestPlugHole*>(array.GetAt(index));
}
} // namespace

// ---- Archive forms

TEST(PlugHoleModel, TestKindStoresItsDefaultsAndReadsThemBack)
{
    CTestPlugHole plughole(3);
    plughole.SetName("uplink");
    plughole.AddChild(4);
    plughole.AddChild(0xFFFE);
    // The stored form is the single-plughole wrapper with the test kind's defaults, followed by
    // the version-2 body with slot 3, name and both children.
    const std::string expected = SinglePlugHole(
        TestBundleDefaults, PlugHoleV2(3, 0xFFFF, "uplink", Join({"02 00", Dword(4), Dword(0xFFFE)})));
    EXPECT_EQ(expected, StoredHex([&](CArchive& ar) { plughole.Serialize(ar); }));

    CTestPlugHole loaded;
    LoadHex(expected, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(3u, loaded.GetSlotIndex());
    EXPECT_STREQ("uplink", loaded.GetName());
    EXPECT_EQ((std::vector<UINT>{4, 0xFFFE}), ChildrenOf(loaded));
    // Storing the loaded copy gives the same bytes again, so loading loses nothing of this form.
    EXPECT_EQ(expected, StoredHex([&](CArchive& ar) { loaded.Serialize(ar); }));
}

TEST(PlugHoleModel, VersionOneHasNoParentChildrenOrFilters)
{
    CTestPlugHole loaded;
    loaded.SetParentIndex(7);
    const std::string v1 = Join({Stamp1, TestBundleDefaults, Stamp1, "00 01", Dword(2), HexString("old")});
    LoadHex(v1, [&](CArchive& ar) { loaded.Serialize(ar); });
    // A version-one body leaves the write flag off and the entry enabled. It has no children and
    // no filters.
    EXPECT_FALSE(loaded.GetWriteFlag());
    EXPECT_TRUE(loaded.IsEnabled());
    EXPECT_EQ(2u, loaded.GetSlotIndex());
    EXPECT_STREQ("old", loaded.GetName());
    EXPECT_EQ(0, loaded.GetChildCount());
    EXPECT_EQ(nullptr, loaded.m_pIPFilter1);
    EXPECT_EQ(nullptr, loaded.m_pIPFilter2);
}

TEST(PlugHoleModel, EmptySlotStoresItsOwnStampThenThePlugHole)
{
    CNullPlugHole empty(5);
    EXPECT_EQ(NullPlugHole(5), StoredHex([&](CArchive& ar) { empty.Serialize(ar); }));
}

// Each wrong class version throws that class's text. The name and slot index the plughole already
// had are kept, so the version is checked before any field is set.
TEST(PlugHoleModel, WrongVersionsThrowTheirTextBeforeAnythingChanges)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"plughole", SinglePlugHole(TestBundleDefaults, Join({"03 00 A2 AA", "00 00"})),
         "CPlugHole Invalid Class Version"},
        {"single", Join({Stamp2, TestBundleDefaults}), "CSinglePlugHole Invalid Class Version"},
        {"bundle", Join({Stamp1, "05 00 A2 AA", "00"}), "CChannelInfo Invalid Class Version"},
    };
    for (const Case& c : cases)
    {
        CTestPlugHole plughole(9);
        plughole.SetName("kept");
        EXPECT_EQ(c.text, AppExceptionText([&] { LoadHex(c.bytes, [&](CArchive& ar) { plughole.Serialize(ar); }); }))
            << c.what;
        EXPECT_STREQ("kept", plughole.GetName()) << c.what;
        EXPECT_EQ(9u, plughole.GetSlotIndex()) << c.what;
    }
    CNullPlugHole empty;
    EXPECT_EQ("CNullPlugHole Invalid Class Version",
              AppExceptionText([&] { LoadHex(Join({Stamp2, PlugHoleV2(0)}), [&](CArchive& ar) { empty.Serialize(ar); }); }));
    CTreeScratch scratch;
    EXPECT_EQ("CTreeScratch Invalid Class Version",
              AppExceptionText([&] { LoadHex(Stamp2, [&](CArchive& ar) { scratch.Serialize(ar); }); }));
}

// Every strict prefix of a stored plughole, from zero bytes up, must throw the archive exception
// rather than reading past the end.
TEST(PlugHoleModel, CutArchivesThrowTheArchiveException)
{
    CTestPlugHole plughole(1);
    plughole.AddChild(2);
    const std::string whole = FromHex(StoredHex([&](CArchive& ar) { plughole.Serialize(ar); }));
    for (size_t length = 0; length < whole.size(); ++length)
    {
        CTestPlugHole loaded;
        EXPECT_TRUE(ThrowsArchiveException(
            [&] { LoadHex(ToHex(whole.substr(0, length)), [&](CArchive& ar) { loaded.Serialize(ar); }); }))
            << length;
    }
}

TEST(PlugHoleModel, TreeScratchStoresItsStampOnly)
{
    CTreeScratch scratch;
    EXPECT_EQ(Stamp1, StoredHex([&](CArchive& ar) { scratch.Serialize(ar); }));
}

// ---- The channel bundle

TEST(ChannelInfoArchive, BundleWithoutChannelsWritesItsStampAndOneByte)
{
    CNullPlugholeChannelInfo bundle;
    EXPECT_EQ(Join({Stamp4, "01"}), StoredHex([&](CArchive& ar) { bundle.Serialize(ar); }));
}

// Versions one to four all load as a disabled bundle, and each is stored again in the version-four
// form. Only version two carries the legacy BOOTP load.
TEST(ChannelInfoArchive, VersionsOneToFourLoadAndStoreAsFour)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        bool legacy;
    };
    const std::string legacy = Join({"01", Address("10.1.2.3", "01")});
    const Case cases[] = {
        {"v1", Join({Stamp1, "00 00 00"}), false},
        {"v2", Join({Stamp2, "00 00 00", legacy}), true},
        {"v3", Join({"03 00 A2 AA", "00 00 00"}), false},
        {"v4", Join({Stamp4, "00 00 00"}), false},
    };
    for (const Case& c : cases)
    {
        plugholetest::CTestChannelInfo bundle;
        LoadHex(c.bytes, [&](CArchive& ar) { bundle.Serialize(ar); });
        EXPECT_FALSE(bundle.IsEnabled()) << c.what;
        EXPECT_EQ(c.legacy, bundle.HasLegacyBootpLoad() != FALSE) << c.what;
        EXPECT_EQ(Join({Stamp4, "00 00 00"}), StoredHex([&](CArchive& ar) { bundle.Serialize(ar); })) << c.what;
    }
}

TEST(ChannelInfoArchive, VersionTwoHandsItsAddressOnlyToKindsThatLoadByBootp)
{
    const std::string bytes = Join(
        {Stamp1, Stamp2, "01 00 00", "01", Address("10.1.2.3", "01"), PlugHoleV2(0)});
    for (bool bootp : {true, false})
    {
        CTestPlugHole plughole;
        plughole.m_bBootp = bootp;
        LoadHex(bytes, [&](CArchive& ar) { plughole.Serialize(ar); });
        EXPECT_EQ(bootp, plughole.IsBootpLoadEnabled() != FALSE);
        EXPECT_STREQ(bootp ? "10.1.2.3" : "0.0.0.0", plughole.GetBootpLoadAddress().GetIPAddress());
    }
}

TEST(ChannelInfoArchive, VersionThreeSkipsAnAssociatedPhaseIVChannel)
{
    // A bundle with a phase-IV channel and nothing else.
    class CPhaseIVBundle : public CChannelInfo
    {
    public:
        CPhaseIVBundle() { m_pPhaseIVChannel = new CVeskIVChannel; }
        // Clone returns a new bundle with its own phase-IV channel.
        CChannelInfo* Clone() override { return new CPhaseIVBundle; }
        CVeskIVChannel& Channel() { return *m_pPhaseIVChannel; }
    };
    const std::string channel = Join({Stamp1, "01 01"});
    CPhaseIVBundle plain;
    // Without an association, version three reads the channel bytes that follow the header.
    LoadHex(Join({"03 00 A2 AA", "01", channel}), [&](CArchive& ar) { plain.Serialize(ar); });
    CPhaseIVBundle associated;
    associated.Channel().SetAssociation(7);
    // With an association already set, the same header without channel bytes loads without running
    // short, so the channel is not read. Storing still writes it after the version-four stamp.
    LoadHex(Join({"03 00 A2 AA", "01"}), [&](CArchive& ar) { associated.Serialize(ar); });
    EXPECT_EQ(Join({Stamp4, "01", channel}), StoredHex([&](CArchive& ar) { associated.Serialize(ar); }));
}

TEST(ChannelInfoArchive, SetDefaultsClearsTheLegacySettingsAndKeepsTheChannels)
{
    plugholetest::CTestChannelInfo bundle;
    LoadHex(Join({Stamp2, "00 00 00", "01", Address("10.1.2.3", "01")}), [&](CArchive& ar) { bundle.Serialize(ar); });
    ASSERT_TRUE(bundle.HasLegacyBootpLoad());
    ASSERT_TRUE(bundle.IsLegacyBootpLoadEnabled());
    // A channel is added before SetDefaults, so the count of one afterwards shows the channels are
    // kept.
    bundle.Channels().Add(new CIPChannel);
    bundle.SetDefaults();
    EXPECT_TRUE(bundle.IsEnabled());
    EXPECT_FALSE(bundle.HasLegacyBootpLoad());
    EXPECT_FALSE(bundle.IsLegacyBootpLoadEnabled());
    EXPECT_EQ(1, bundle.Channels().GetSize());
}

// ---- Child list, numbering, labels, MAC, errors

TEST(PlugHoleModel, ChildListKeepsOrderAndRefusesDuplicates)
{
    CTestPlugHole plughole;
    EXPECT_TRUE(plughole.AddChild(5));
    // AddChild and AddChildHead both refuse a child already in the list and leave the list
    // unchanged.
    EXPECT_FALSE(plughole.AddChild(5));
    EXPECT_TRUE(plughole.AddChildHead(2));
    EXPECT_FALSE(plughole.AddChildHead(5));
    POSITION none = NULL;
    // Inserting after a NULL position puts 9 at the tail.
    EXPECT_TRUE(plughole.InsertChildAfter(&none, 9));
    POSITION head = plughole.GetFirstChildPosition();
    // Inserting after the head puts 3 second and leaves head pointing at the first child.
    EXPECT_TRUE(plughole.InsertChildAfter(&head, 3));
    EXPECT_EQ(plughole.GetFirstChildPosition(), head);
    EXPECT_EQ((std::vector<UINT>{2, 3, 5, 9}), ChildrenOf(plughole));

    // GetChildAtPosition gives 2 twice, so it does not move the position. GetNextChild returns the
    // child and then moves on.
    POSITION position = NULL;
    EXPECT_EQ(2u, plughole.GetChildAtPosition(position));
    EXPECT_EQ(2u, plughole.GetChildAtPosition(position));
    EXPECT_EQ(2u, plughole.GetNextChild(position));
    EXPECT_EQ(3u, plughole.GetNextChild(position));
    EXPECT_EQ(9u, plughole.GetChildAt(3));
    // An index past the last child gives 65535.
    EXPECT_EQ(65535u, plughole.GetChildAt(4));

    EXPECT_FALSE(plughole.RemoveChild(7));
    for (UINT child : {2u, 3u, 5u, 9u})
        EXPECT_TRUE(plughole.RemoveChild(child));
    EXPECT_EQ(0, plughole.GetChildCount());
    // The emptied list can be filled again.
    EXPECT_TRUE(plughole.AddChild(9));
    EXPECT_EQ(std::vector<UINT>{9}, ChildrenOf(plughole));
}

TEST(PlugHoleModel, NumbersLabelsAndParentNumbers)
{
    CPlugHoleArray array;
    Fill(array, {true, false, true, true});
    // The test frees the old entry itself. ReplaceWithNull then puts an empty-slot object in its
    // place, which GetAt still returns.
    delete array.GetAt(0);
    array.ReplaceWithNull(0);
    // Entry 0 is an empty slot, entry 1 a heading-like kind without number.
    EXPECT_EQ(0u, array.GetAt(0)->GetInterfaceNumber());
    EXPECT_STREQ("NULL/0", array.GetAt(0)->GetLabel());
    EXPECT_STREQ("Eth", array.GetAt(1)->GetLabel());
    // Numbering skips the entry without a number, so entries 2 and 3 become Eth/1 and Eth/2.
    EXPECT_STREQ("Eth/1", array.GetAt(2)->GetLabel());
    EXPECT_STREQ("Eth/2", array.GetAt(3)->GetLabel());

    struct Case
    {
        UINT parent;
        UINT expected;
    };
    // A parent index gives that entry's interface number only when it names a numbered entry in
    // the array. Parent 2 gives 1. The unnumbered entry 1, indexes past the end and the high
    // values all give 65535.
    for (const Case& c : {Case{2, 1}, Case{1, 65535}, Case{0xFFFE, 65535}, Case{0xFFFD, 65535}, Case{256, 65535},
                          Case{65535, 65535}})
    {
        array.GetAt(3)->SetParentIndex(c.parent);
        EXPECT_EQ(c.expected, array.GetAt(3)->GetParentInterfaceNumber()) << c.parent;
    }
    // A plughole that is in no array has interface number 0.
    CTestPlugHole alone(4);
    EXPECT_EQ(0u, alone.GetInterfaceNumber());
}

TEST(PlugHoleModel, MacAddressesOfLanAndBootpLines)
{
    CRouterDoc doc;
    const BYTE router[6] = {0x00, 0x40, 0x11, 0x22, 0x33, 0xFE};
    doc.m_pGeneral->m_RouterHardwareAddress.SetMACAddress(router);
    CTestPlugHole lan(3);
    lan.SetDocument(&doc);
    BYTE bytes[6];
    lan.GetMACAddress().GetMACAddress(bytes);
    // The LAN entry keeps the router's first five bytes. Only the last byte differs, and the
    // router's own last byte does not carry over.
    EXPECT_EQ((std::vector<BYTE>{0x00, 0x40, 0x11, 0x22, 0x33, 0x01}), std::vector<BYTE>(bytes, bytes + 6));

    CTestPlugHole line(1);
    line.m_bLAN = FALSE;
    line.m_bBootp = TRUE;
    line.SetBootpLoadAddress(CIPAddress(CString("10.1.2.3")));
    line.EnableBootpLoad(TRUE);
    line.GetMACAddress().GetMACAddress(bytes);
    EXPECT_EQ((std::vector<BYTE>{0x80, 0x00, 0x0A, 0x01, 0x02, 0x03}), std::vector<BYTE>(bytes, bytes + 6));
}

// Each error text starts with the entry's label padded to a fixed width, then the message. An
// entry without a number shows its type name. Level 1 becomes an Error and level 2 a Warning.
TEST(PlugHoleModel, ErrorsStartWithTheLabelInTwentyTwoColumns)
{
    CPlugHoleArray array;
    Fill(array, {true});
    CErrorList errors;
    array.GetAt(0)->AddError(&errors, 1, "No address");
    At(array, 0)->m_nTypeNameID = IDS_TYPE_PPP_FR_DIAL_IN_MP;
    At(array, 0)->m_bHasNumber = FALSE;
    array.GetAt(0)->AddError(&errors, 2, "Long");
    ASSERT_EQ(2, errors.GetSize());
    EXPECT_STREQ("Eth/0                  No address", errors.GetErrorAt(0)->GetMsg());
    EXPECT_EQ(CErrorOb::Error, errors.GetErrorAt(0)->GetErrLev());
    EXPECT_STREQ("PPP FR-Dial-InMP       Long", errors.GetErrorAt(1)->GetMsg());
    EXPECT_EQ(CErrorOb::Warning, errors.GetErrorAt(1)->GetErrLev());
}

TEST(PlugHoleModel, CopyFromAddsChildrenAndCopiesTheFields)
{
    CTestPlugHole source(4);
    source.SetName("wan");
    source.SetEnabled(FALSE);
    source.SetParentIndex(0xFFFE);
    source.AddChild(1);
    source.AddChild(2);
    CTestPlugHole target;
    target.AddChild(2);
    target.AddChild(7);
    // CopyFrom copies slot, name, enabled flag and parent. The source's children are added after
    // the target's own, and the 2 they share is not repeated.
    target.CopyFrom(&source);
    EXPECT_EQ(4u, target.GetSlotIndex());
    EXPECT_STREQ("wan", target.GetName());
    EXPECT_FALSE(target.IsEnabled());
    EXPECT_EQ(0xFFFEu, target.GetParentIndex());
    EXPECT_EQ((std::vector<UINT>{2, 7, 1}), ChildrenOf(target));
}

// ---- The default writer

TEST(PlugHoleModel, DefaultWriterWritesTheInterfaceAndDisabledRecords)
{
    struct Case
    {
        const char* what;
        BOOL write;
        BOOL enabled;
        int interfaceRecords;
        int disabledRecords;
    };
    // With the write flag off, nothing is written. When it is on, one interface record is written.
    // When the entry is also disabled, a second record carrying slot index 6 follows.
    for (const Case& c : {Case{"off", FALSE, FALSE, 0, 0}, Case{"on", TRUE, TRUE, 1, 0},
                          Case{"disabled", TRUE, FALSE, 1, 1}})
    {
        CSRAMFile image;
        CTestPlugHole plughole(6);
        plughole.SetWriteFlag(c.write);
        plughole.SetEnabled(c.enabled);
        // WriteToSRAM returns 0 in every case, whether or not it wrote.
        EXPECT_EQ(0, plughole.WriteToSRAM(&image, NULL));
        EXPECT_EQ(c.interfaceRecords, image.GetInstanceCount(3, 1)) << c.what;
        EXPECT_EQ(c.disabledRecords, image.GetInstanceCount(2, 5)) << c.what;
        if (auto* ifrec = dynamic_cast<CIFRECRecord*>(image.FindRecord(3, 1, 1)))
        {
            EXPECT_EQ(7, ifrec->get_hdw_type());
            EXPECT_EQ(5, ifrec->get_hdw_dlink());
        }
        if (auto* intdis = dynamic_cast<CINTDISRecord*>(image.FindRecord(2, 5, 1)))
            EXPECT_EQ(6, intdis->get_srintno());
    }
}

TEST(PlugHoleModel, EmptySlotWritesHardwareTypeThirtyEight)
{
    CSRAMFile image;
    CNullPlugHole empty(0);
    empty.WriteToSRAM(&image, NULL);
    // An empty slot writes exactly one record and nothing else.
    ASSERT_EQ(1u, image.GetRecordCount());
    auto* ifrec = dynamic_cast<CIFRECRecord*>(image.FindRecord(3, 1, 1));
    ASSERT_NE(nullptr, ifrec);
    EXPECT_EQ(38, ifrec->get_hdw_type());
    EXPECT_EQ(0, ifrec->get_hdw_dlink());
}

// ---- The array

TEST(PlugHoleArray, StoresItsEntriesByClassAndKeepsAllValidUntilValidateAll)
{
    CPlugHoleArray array;
    auto* empty = new CNullPlugHole(0);
    // Entries go in through CObArray::Add, so their slot indexes stay the ones given to their
    // constructors.
    array.CObArray::Add(empty);
    array.CObArray::Add(new CNullPlugHole(1));
    const std::string expected = Join({Stamp1, "00", "02 00", NewClass("CNullPlugHole"), NullPlugHole(0), "01 80",
                                       NullPlugHole(1)});
    EXPECT_EQ(expected, StoredHex([&](CArchive& ar) { array.Serialize(ar); }));

    CPlugHoleArray loaded;
    LoadHex(expected, [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(2, loaded.GetSize());
    // Loading sets each entry's owner array to the loading array.
    EXPECT_EQ(&loaded, loaded.GetAt(1)->GetOwnerArray());
    // A loaded array is not marked done until ValidateAll has run.
    EXPECT_FALSE(loaded.m_bInterfacesDone);
    loaded.ValidateAll();
    EXPECT_TRUE(loaded.m_bInterfacesDone);
}

TEST(PlugHoleArray, BadArchivesThrowAndChangeNothing)
{
    const std::string entry = Join({NewClass("CNullPlugHole"), NullPlugHole(0)});
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"another class", Join({Stamp1, "00", "01 00", NewClass("CTreeScratch"), Stamp1})},
        {"a null entry", Join({Stamp1, "00", "01 00", "00 00"})},
        {"the same entry twice", Join({Stamp1, "00", "02 00", entry, "02 00"})},
        {"a count beyond the bytes", Join({Stamp1, "00", "FF 7F", entry})},
        {"cut", Join({Stamp1, "00", "01 00", NewClass("CNullPlugHole"), Stamp1})},
    };
    for (const Case& c : cases)
    {
        CPlugHoleArray array;
        Fill(array, {true});
        // Each bad archive throws the archive exception. The array still holding the one entry
        // Fill made shows that a failed load leaves the old entries in place.
        EXPECT_TRUE(ThrowsArchiveException([&] { LoadHex(c.bytes, [&](CArchive& ar) { array.Serialize(ar); }); }))
            << c.what;
        EXPECT_EQ(1, array.GetSize()) << c.what;
    }
    CPlugHoleArray array;
    // A wrong plughole version inside an array throws the plughole's text rather than the archive
    // exception.
    EXPECT_EQ("CPlugHole Invalid Class Version",
              AppExceptionText([&] { LoadHex(Join({Stamp2, "00 00 00"}), [&](CArchive& ar) { array.Serialize(ar); }); }));
}

TEST(PlugHoleArray, AddTakesTheFirstEmptySlot)
{
    CPlugHoleArray array;
    Fill(array, {true, true, true, true, true, true});
    for (int index : {2, 5})
    {
        // Each deleted entry is replaced by an empty slot, which Add then reuses.
        delete array.GetAt(index);
        array.ReplaceWithNull(index);
    }
    EXPECT_EQ(2, array.GetFirstFreeIndex());
    auto* added = new CTestPlugHole;
    // Add returns the index it used and sets the added entry's slot index to match.
    EXPECT_EQ(2, array.Add(added));
    EXPECT_EQ(2u, added->GetSlotIndex());
    EXPECT_EQ(5, array.GetFirstFreeIndex());
    EXPECT_EQ(5, array.Add(new CTestPlugHole));
    // With both gaps filled, the free index equals the size, so the next Add appends.
    EXPECT_EQ(6, array.GetFirstFreeIndex());
    auto* appended = new CTestPlugHole;
    EXPECT_EQ(6, array.Add(appended));
    EXPECT_EQ(&array, appended->GetOwnerArray());
}

TEST(PlugHoleArray, RemovingRenumbersIndexesAboveTheRemovedOne)
{
    CPlugHoleArray array;
    Fill(array, {true, true, true, true, true});
    for (UINT child : {4u, 3u, 0xFFFEu})
        array.GetAt(0)->AddChild(child);
    array.GetAt(1)->SetParentIndex(4);
    array.GetAt(2)->SetParentIndex(0xFFFE);
    CPlugHole* removed = array.GetAt(3);
    // Indexes past the end are refused and change nothing.
    EXPECT_FALSE(array.RemovePlugHole(65435));
    EXPECT_FALSE(array.RemovePlugHole(9));
    ASSERT_TRUE(array.RemovePlugHole(3));
    // RemovePlugHole only takes the entry out of the array. The caller frees it.
    delete removed;
    ASSERT_EQ(4, array.GetSize());
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        EXPECT_EQ(static_cast<UINT>(i), array.GetAt(i)->GetSlotIndex());
    // The child that was the removed slot 3 is dropped, and child 4 moves down to 3. 0xFFFE is not
    // renumbered even though it is above 3.
    EXPECT_EQ((std::vector<UINT>{3, 0xFFFE}), ChildrenOf(*array.GetAt(0)));
    EXPECT_EQ(3u, array.GetAt(1)->GetParentIndex());
    EXPECT_EQ(0xFFFEu, array.GetAt(2)->GetParentIndex());
}

TEST(PlugHoleArray, RemovingRenumbersTheFrameRelayPVCs)
{
    CPlugHoleArray array;
    auto* frameRelay = new CPlugHoleSimpleFrameRelay;
    frameRelay->SetSlotIndex(0);
    array.CObArray::Add(frameRelay);
    Fill(array, {true, true, true});
    // The Frame Relay interface moves up too: put it last.
    array.CObArray::SetAt(0, array.GetAt(3));
    array.GetAt(0)->SetSlotIndex(0);
    frameRelay->SetSlotIndex(3);
    array.CObArray::SetAt(3, frameRelay);
    auto* pvc = new CFrameRelayPVC;
    pvc->m_nFrameRelayIndex = 3;
    pvc->m_nUserIndex = 2;
    frameRelay->AddPVC(pvc);
    CPlugHole* removed = array.GetAt(1);
    ASSERT_TRUE(array.RemovePlugHole(1));
    delete removed;
    // Both PVC indexes above the removed slot 1 drop by one: the Frame Relay index from 3 to 2 and
    // the user index from 2 to 1. The PVC stays valid.
    EXPECT_EQ(2u, pvc->m_nFrameRelayIndex);
    EXPECT_EQ(1u, pvc->m_nUserIndex);
    EXPECT_TRUE(pvc->m_bValid);
}

TEST(PlugHoleArray, CopyClonesEveryEntry)
{
    CPlugHoleArray source;
    Fill(source, {true, false});
    source.GetAt(1)->SetName("second");
    source.m_bInterfacesDone = TRUE;
    CPlugHoleArray copy;
    Fill(copy, {true});
    // Copy replaces the target's own entry with clones of the source entries. The clones keep
    // their fields, including m_bHasNumber, while m_bInterfacesDone is reset to false.
    copy.Copy(source);
    ASSERT_EQ(2, copy.GetSize());
    EXPECT_NE(source.GetAt(1), copy.GetAt(1));
    EXPECT_STREQ("second", copy.GetAt(1)->GetName());
    EXPECT_FALSE(At(copy, 1)->m_bHasNumber);
    EXPECT_FALSE(copy.m_bInterfacesDone);
}

TEST(PlugHoleArray, ValidateAllAsksEveryEntry)
{
    CPlugHoleArray array;
    Fill(array, {true, true, true});
    At(array, 0)->m_bValid = FALSE;
    // ValidateAll asks each entry once, even after the first one fails. A single invalid entry
    // keeps m_bInterfacesDone false.
    array.ValidateAll();
    EXPECT_FALSE(array.m_bInterfacesDone);
    for (INT_PTR i = 0; i < 3; ++i)
        EXPECT_EQ(1, At(array, i)->m_nValidCalls);
}

TEST(PlugHoleArray, BundlesOfMembersAndTheirNumbers)
{
    CPlugHoleArray array;
    Fill(array, {true, true, true, true});
    At(array, 2)->m_bBundle = TRUE;
    array.GetAt(2)->AddChild(0);
    At(array, 3)->m_bRestoralPrimary = TRUE;
    array.GetAt(3)->AddChild(1);
    struct Case
    {
        UINT member;
        short kind;
        UINT bundle;
        UINT number;
    };
    // For each member and kind, the lookup returns the bundle's slot and its interface number, or
    // 65535 when that kind does not match. Member 1 under the restoral primary at slot 3 finds
    // slot 3, but its number is still 65535.
    for (const Case& c : {Case{0, 13, 2, 2}, Case{0, 16, 2, 2}, Case{0, 19, 2, 2}, Case{0, 18, 65535, 65535},
                          Case{1, 20, 3, 65535}, Case{1, 19, 65535, 65535}})
    {
        EXPECT_EQ(c.bundle, FindBundleOfMember(&array, c.member, c.kind)) << c.kind;
        EXPECT_EQ(c.number, GetBundleInterfaceNumber(&array, c.member, c.kind)) << c.kind;
    }
    At(array, 0)->m_nKind = KindISDNDialBundleMember;
    At(array, 1)->m_nKind = KindPPPOverFrameRelayDialBundleMember;
    array.GetAt(2)->AddChild(1);
    array.GetAt(2)->AddChild(3);
    array.GetAt(2)->AddChild(65535);
    // Of slot 2's children 0, 1, 3 and 65535, only the two dial bundle members 0 and 1 are
    // counted. Slot 3 has another kind, and 65535 names no entry.
    EXPECT_EQ(2, CountDialBundleMembers(&array, array.GetAt(2)));
}

TEST(PlugHoleArray, LinkLimitOfEveryModel)
{
    struct Case
    {
        const char* model;
        int limit;
    };
    const Case cases[] = {{"Wendle 1100", 3}, {"Wendle 1200", 3}, {"Wendle 1400", 3}, {"Wendle 4100", 8},
                          {"Wendle 4300", 8}, {"Wendle 4500", 8}, {"Wendle 4700", 8}, {"Wendle 6600", 0},
                          {"Wendle 6800", 0}, {"wendle 4300", 0}, {"Other", 0}};
    // The model name must match exactly, case included. The lowercase name and any unlisted model
    // give 0.
    for (const Case& c : cases)
    {
        CRouterDoc doc;
        doc.m_strHardwareType = c.model;
        EXPECT_EQ(c.limit, GetBundleLinkLimit(&doc)) << c.model;
    }
}

// Deleting a parent asks one yes/no question first. No leaves the children and the tree untouched.
// Yes empties the child list, turns the ordinary child into an empty slot, and gives the serial
// bundle member KindSerialPPP while moving it under Interfaces in the tree.
TEST(PlugHoleArray, DeletingChildrenAsksFirst)
{
    for (int answer : {IDNO, IDYES})
    {
        testkit::ScriptedPrompter prompter;
        prompter.Answer(answer);
        CRecordingInterfacesDlg dialog;
        CPlugHoleArray& array = *dialog.GetWorkingArray();
        Fill(array, {true, true, true});
        CPlugHole* parent = array.GetAt(0);
        parent->AddChild(1);
        parent->AddChild(2);
        array.GetAt(1)->SetParentIndex(0);
        At(array, 2)->m_nKind = KindSerialBundleMember;
        array.GetAt(2)->SetParentIndex(0);
        const BOOL done = DeletePlugHoleChildren(&dialog, parent);
        // The question is asked exactly once, whatever the answer.
        EXPECT_EQ((std::vector<std::string>{"Interface has children, continue with Delete ?"}), prompter.Texts());
        if (answer == IDNO)
        {
            EXPECT_FALSE(done);
            EXPECT_EQ((std::vector<UINT>{1, 2}), ChildrenOf(*parent));
            EXPECT_TRUE(dialog.m_calls.empty());
            continue;
        }
        EXPECT_TRUE(done);
        EXPECT_EQ(0, parent->GetChildCount());
        EXPECT_TRUE(array.GetAt(1)->IsKindOf(RUNTIME_CLASS(CNullPlugHole)));
        EXPECT_EQ(KindSerialPPP, array.GetAt(2)->GetKind());
        EXPECT_EQ((std::vector<std::string>{"delete slot 1 under slot 0", "delete slot 1 under slot 0",
                                            "delete slot 2 under slot 0", "interfaces header",
                                            "delete slot 2 under Interfaces", "interfaces header",
                                            "insert slot 2 under Interfaces"}),
                  dialog.m_calls);
    }
}

TEST(PlugHoleArray, KeptFuzzSeedsLoadOrAreRefused)
{
    const auto seeds = fuzzkit::Seeds(INTERFACES_FUZZ_SEEDS);
    EXPECT_GE(seeds.size(), 3u);
    // Every kept seed must return 0 from the loader, whether its bytes load or are refused.
    for (const auto& [name, bytes] : seeds)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(0, FuzzLoadPlugHoleArray(bytes.data(), bytes.size()));
    }
}

TEST_F(RouterDocTest, NewDocumentOfEveryModelSavesReopensAndSavesAlike)
{
    CStringArray models;
    GetPluginState().pModelList->GetListOfRouterTypes(models);
    ASSERT_EQ(9, models.GetSize());
    for (INT_PTR i = 0; i < models.GetSize(); ++i)
    {
        const CString model = models.GetAt(i);
        SCOPED_TRACE(static_cast<LPCTSTR>(model));
        // Set in the plugin state before OnNewDocument, so each pass makes its new document for
        // that model.
        GetPluginState().strNewRouterHardwareType = model;
        const std::string first = Path("first.wdl");
        const std::string second = Path("second.wdl");
        INT_PTR entries = 0;
        {
            CRouterDoc doc;
            ASSERT_TRUE(doc.OnNewDocument());
            // As the host's SetRouterHardwareType does.
            doc.m_strHardwareType = model;
            entries = doc.m_PlugHoleArray.GetSize();
            ASSERT_GT(entries, 0);
            for (INT_PTR e = 0; e < entries; ++e)
                ASSERT_NE(nullptr, doc.m_PlugHoleArray.GetAt(e)) << e;
            ASSERT_TRUE(doc.OnSaveDocument(first.c_str()));
        }
        CRouterDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(first.c_str()));
        ASSERT_EQ(entries, doc.m_PlugHoleArray.GetSize());
        // After reopening, each entry's slot equals its index, its owner is the document's array,
        // and it has an interface number.
        for (INT_PTR e = 0; e < entries; ++e)
        {
            EXPECT_EQ(static_cast<UINT>(e), doc.m_PlugHoleArray.GetAt(e)->GetSlotIndex());
            EXPECT_EQ(&doc.m_PlugHoleArray, doc.m_PlugHoleArray.GetAt(e)->GetOwnerArray());
            EXPECT_TRUE(doc.m_PlugHoleArray.GetAt(e)->HasInterfaceNumber());
        }
        ASSERT_TRUE(doc.OnSaveDocument(second.c_str()));
        // Saving the reopened document must give exactly the bytes of the first save, so a load
        // and save cycle changes nothing.
        EXPECT_EQ(testkit::ReadFileBytes(first), testkit::ReadFileBytes(second));
    }
}
