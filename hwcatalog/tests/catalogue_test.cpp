/*
 * Checks the router, image, slot and switch models that LoadCatalogue builds from a fixture
 * definition file. Most tests share the Catalogue fixture, which loads the file anew for each test
 * and picks its three routers. The value and error tests instead edit the fixture text with
 * ReplaceFirst and reload. They then compare the value read, or the error text CatalogueError
 * returns. The datalink tests show that datalink numbers are shared by every loaded catalogue and
 * are filled again by each successful load.
 */
#include "hwcatalog/tests/testsupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace hwcatalog_test;

namespace
{

// Object identifiers of fixture images; the tests only compare them as whole strings.
const char kOidX[] = "1.3.6.1.4.1.88801.2.15.11.1.1";
const char kOidY[] = "1.3.6.1.4.1.88801.2.15.11.2.1";
const char kOid92[] = "1.3.6.1.4.1.88801.2.15.11.7.1";
const char kOid101[] = "1.3.6.1.4.1.88801.2.15.11.8.1";

// The file is read afresh on each call, so every edit starts from the unchanged fixture.
std::string Fixture()
{
    return testkit::ReadFileBytes(SourcePath("hwcatalog/tests/fixtures/catalogue.ini"));
}

// Copies into a std::vector so that one EXPECT_EQ compares contents and order and prints both
// lists on failure.
std::vector<std::string> ToVector(const CStringArray& array)
{
    std::vector<std::string> result;
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        result.emplace_back(static_cast<LPCTSTR>(array[i]));
    return result;
}

class Catalogue : public ::testing::Test
{
protected:
    // An ASSERT failure here ends the test before its body runs, so the bodies may dereference the
    // three pointers.
    void SetUp() override
    {
        catalogue = LoadCatalogue(Fixture());
        // The WORD cast picks the index overload, since GetRouterDefinition also takes a name.
        // Index 0 is the router named by "Router1".
        big = catalogue->GetRouterDefinition(WORD(0));
        little = catalogue->GetRouterDefinition(WORD(1));
        bare = catalogue->GetRouterDefinition(WORD(2));
        ASSERT_NE(big, nullptr);
        ASSERT_NE(little, nullptr);
        ASSERT_NE(bare, nullptr);
    }

    // Owns the loaded catalogue; the three router pointers point into it and are valid only while
    // it lives.
    std::unique_ptr<CModelList> catalogue;
    CRouterModel* big = nullptr;
    CRouterModel* little = nullptr;
    CRouterModel* bare = nullptr;
};

TEST_F(Catalogue, RouterSectionIsReadIntoTheModel)
{
    EXPECT_STREQ(big->GetName(), "Big Endian");
    EXPECT_EQ(big->IsLittleEndian(), 0);
    EXPECT_EQ(big->GetCPUType(), CPU_68360);
    EXPECT_EQ(big->GetRAMSize(), 4194304u);
    EXPECT_EQ(big->GetFirmwareFlashSize(), 1048576u);
    EXPECT_EQ(big->GetNVRAMSize(), 65536u);
    EXPECT_EQ(big->GetNumberOfCircuitsToReserve(), 8u);
    EXPECT_EQ(big->GetMagicNumber(), 4294967295u); // all 32 bits from a decimal text
    EXPECT_STREQ(big->GetRouterBitmap(), "big.bmp");
    EXPECT_EQ(big->GetRouterIcon(), 505u);
    EXPECT_EQ(big->GetSRAMPacking(), 2);
    EXPECT_EQ(big->GetMTUSize(), 1500);
    EXPECT_EQ(big->IsSupportedinSolobay(), 1);
    EXPECT_EQ(big->IsSupportedinWexbay(), 0);
    EXPECT_EQ(big->IsSupportedinWexlet(), 1);
    EXPECT_EQ(big->IsSupportedinStackableHub(), 0);
    EXPECT_EQ(big->IsSupportedinStandalone(), 1);
    EXPECT_EQ(big->IsLanOnly(), 0);
    EXPECT_EQ(big->RedirectPortinSolobay(), 0);
    EXPECT_EQ(big->RedirectPortinWexbay(), -1);
    EXPECT_EQ(big->RedirectPortinWexlet(), 2);
    EXPECT_EQ(big->RedirectPortinStackableHub(), -1);
    EXPECT_EQ(big->RedirectPortinStandalone(), -1);
    EXPECT_EQ(big->GetMaxDevPVC(), 32u);
    EXPECT_EQ(big->GetMaxDevFRPPP(), 8u);
    EXPECT_EQ(big->GetMaxDevX25(), 16u);
    EXPECT_EQ(big->GetMaxDevDIALCCT(), 4u);
}

// Each row checks both routers. The SRAM_TYPE_COUNT row is one past the last type and must give 0
// through the getters' range check.
TEST_F(Catalogue, FieldWidthsAndAlignmentsFollowTheModel)
{
    const struct
    {
        WORD type;
        WORD bigSize, bigAlign, littleSize, littleAlign;
    } cases[] = {
        {SRAM_BYTE, 1, 1, 1, 1},   {SRAM_LWRD, 4, 2, 4, 4},       {SRAM_UNSS, 2, 2, 2, 2},
        {SRAM_FWRD, 2, 2, 4, 4},   {SRAM_INTF, 2, 2, 4, 4},       {SRAM_INTT, 1, 1, 1, 1},
        {SRAM_STRUCT, 0, 2, 0, 4}, {SRAM_TYPE_COUNT, 0, 0, 0, 0},
    };
    // Streaming c.type labels any failure with the type number.
    for (const auto& c : cases)
    {
        EXPECT_EQ(big->GetSRAMSize(c.type), c.bigSize) << c.type;
        EXPECT_EQ(big->GetSRAMAlignment(c.type), c.bigAlign) << c.type;
        EXPECT_EQ(little->GetSRAMSize(c.type), c.littleSize) << c.type;
        EXPECT_EQ(little->GetSRAMAlignment(c.type), c.littleAlign) << c.type;
    }
    // little also differs from big in byte order and processor.
    EXPECT_EQ(little->IsLittleEndian(), 1);
    EXPECT_EQ(little->GetCPUType(), CPU_OTHER);
}

TEST_F(Catalogue, RoutersAreFoundByNameIndexAndMagicNumber)
{
    CStringArray types;
    // The pre-filled "earlier" entry shows that the list is appended to, not cleared.
    types.Add("earlier");
    catalogue->GetListOfRouterTypes(types);
    // The third router, bare, is also named "Big Endian".
    EXPECT_EQ(ToVector(types),
              (std::vector<std::string>{"earlier", "Big Endian", "Little Endian", "Big Endian"}));

    EXPECT_EQ(catalogue->GetRouterDefinition(CString("Big Endian")), big); // the earlier of two of that name
    EXPECT_EQ(catalogue->GetRouterDefinition(CString("Little Endian")), little);
    // Name lookup is case-sensitive.
    EXPECT_EQ(catalogue->GetRouterDefinition(CString("big endian")), nullptr);
    // There are only three routers, so index 3 is past the end.
    EXPECT_EQ(catalogue->GetRouterDefinition(WORD(3)), nullptr);

    EXPECT_EQ(catalogue->GetRouterDefinitionFromMagic(4294967295u), big);
    EXPECT_EQ(catalogue->GetRouterDefinitionFromMagic(1464140816u), little);
    // bare's magic number reads 0, so a lookup with 0 finds it.
    EXPECT_EQ(catalogue->GetRouterDefinitionFromMagic(0), bare);
    EXPECT_EQ(catalogue->GetRouterDefinitionFromMagic(12345), nullptr);
}

TEST_F(Catalogue, ImagesBelongToTheRouterTheyName)
{
    // Six images in all: four name big's section, two name little's, and none name bare's.
    ASSERT_EQ(big->GetTotalNumImages(), 4);
    ASSERT_EQ(little->GetTotalNumImages(), 2);
    EXPECT_EQ(bare->GetTotalNumImages(), 0);
    // Index 4 is one past big's last image.
    EXPECT_EQ(big->GetImage(WORD(4)), nullptr);

    const CImageModel* image = big->GetImage(WORD(1));
    EXPECT_STREQ(image->m_Version, "2.0");
    EXPECT_STREQ(image->m_Type, "FULL");
    EXPECT_STREQ(image->m_OID, kOidX);
    // The comma list is kept as a single text.
    EXPECT_STREQ(image->m_ISDNSwitchesNotSupported, "INS64,AUSTEL");
    EXPECT_EQ(image->m_IP, 1);
    EXPECT_EQ(image->m_BGP, 1);
    EXPECT_EQ(image->m_IPX, 0);
    EXPECT_EQ(image->m_Multilink, 1);
    EXPECT_EQ(image->m_TollWise, 0);

    EXPECT_EQ(big->GetImage(WORD(3))->m_IP, 0); // "TRUE" is not "Yes"
    // little's image 1 is the 10.1 image used by the text-comparison test below.
    EXPECT_STREQ(little->GetImage(WORD(1))->m_Version, "10.1");
}

TEST_F(Catalogue, VersionsAndLicences)
{
    CStringArray versions;
    // Versions come in first-seen order: image 0 is 2.1, so "2.1" comes before "2.0".
    EXPECT_EQ(big->GetVersions(versions), 2u);
    EXPECT_EQ(ToVector(versions), (std::vector<std::string>{"2.1", "2.0"}));

    CStringArray withEarlier;
    withEarlier.Add("2.0");
    // The "2.0" already present is not added again, but the returned 2 counts it.
    EXPECT_EQ(big->GetVersions(withEarlier), 2u);
    EXPECT_EQ(ToVector(withEarlier), (std::vector<std::string>{"2.0", "2.1"}));

    CStringArray licences;
    EXPECT_EQ(big->GetLicencesSupported("2.1", licences), 2u);
    // Two 2.1 images share the type IP_ONLY, and both entries stay.
    EXPECT_EQ(ToVector(licences), (std::vector<std::string>{"IP_ONLY", "IP_ONLY"}));
    CStringArray none;
    // No image has version 3.0, so nothing is appended and 0 is the empty array's size.
    EXPECT_EQ(big->GetLicencesSupported("3.0", none), 0u);
}

TEST_F(Catalogue, ImageByVersionAndTypeIsTheFirstOfThem)
{
    EXPECT_EQ(big->GetImage("2.0", "FULL"), big->GetImage(WORD(1)));
    // big has two 2.1 IP_ONLY images; the lookup returns image 0, the first of them.
    EXPECT_EQ(big->GetImage("2.1", "IP_ONLY"), big->GetImage(WORD(0)));
    // No 2.1 image is FULL.
    EXPECT_EQ(big->GetImage("2.1", "FULL"), nullptr);
    // The type comparison is case-sensitive.
    EXPECT_EQ(big->GetImage("2.0", "full"), nullptr);
}

TEST_F(Catalogue, LatestVersionComparesAsText)
{
    EXPECT_STREQ(little->GetLatestOID(), kOid92); // "9.2" is greater than "10.1" as text
    EXPECT_STREQ(big->GetLatestOID(), kOidY);     // the earlier of the two 2.1 images
    // bare has no images, so there is no latest one.
    EXPECT_EQ(bare->GetLatestOID(), nullptr);
}

TEST_F(Catalogue, ImageFromObjectIdentifier)
{
    // The latest image with identifier X is the 2.1 IP_ONLY one; the first
    // image of that version and type is the earlier one with identifier Y.
    EXPECT_EQ(big->GetImageModelFromOID(kOidX), big->GetImage(WORD(0)));
    // Y belongs to the earlier 2.1 IP_ONLY image, which is also the first of its version and type.
    EXPECT_EQ(big->GetImageModelFromOID(kOidY), big->GetImage(WORD(0)));
    EXPECT_EQ(little->GetImageModelFromOID(kOid101), little->GetImage(WORD(1)));
    // X belongs only to big's images.
    EXPECT_EQ(little->GetImageModelFromOID(kOidX), nullptr);
    EXPECT_EQ(bare->GetImageModelFromOID(kOidX), nullptr);

    // Catalogue-level lookups search across routers; "1.3.6" matches no identifier exactly.
    EXPECT_EQ(catalogue->GetRouterModelFromOID(kOidX), big);
    EXPECT_EQ(catalogue->GetRouterModelFromOID(kOid101), little);
    EXPECT_EQ(catalogue->GetRouterModelFromOID("1.3.6"), nullptr);
    // kOid92 belongs to little's image 0.
    EXPECT_EQ(catalogue->GetImageModelFromOID(kOid92), little->GetImage(WORD(0)));
    EXPECT_EQ(catalogue->GetImageModelFromOID("1.3.6"), nullptr);
}

TEST_F(Catalogue, FixedDatalinkSlot)
{
    // Slots 0 to 2 come from Port1 to Port3 of big's section.
    ASSERT_EQ(big->GetNumberOfPlugholes(), 3u);
    EXPECT_EQ(big->GetPlugholeDefinition(3), nullptr);
    const CPlugholeModel* ethernet = big->GetPlugholeDefinition(0);
    // The ethernet port's type section has FixedDatalink exactly "Yes".
    ASSERT_NE(dynamic_cast<const CFixedDatalinkPlugholeModel*>(ethernet), nullptr);
    EXPECT_STREQ(ethernet->GetDescription(), "Ethernet 0");
    EXPECT_STREQ(ethernet->GetClassNameA(), "CPlugHoleEthernet");
    // Registers are kept as the file's text and are not parsed as numbers.
    EXPECT_STREQ(ethernet->GetCsr(), "FF400000");
    EXPECT_STREQ(ethernet->GetCsr2(), "0");
    EXPECT_STREQ(ethernet->GetInt(), "40");
    EXPECT_STREQ(ethernet->GetInt2(), "0");
    // The redirect port is read as a TRUE flag, as the serial slot below shows.
    EXPECT_EQ(ethernet->GetRedirectPort(), 1);
    EXPECT_EQ(ethernet->GetFrontPortConnectorType(), CONNECTOR_UTP);
    EXPECT_EQ(ethernet->GetBackPortConnectorType(), CONNECTOR_THICKWIRE);
    // A fixed-datalink slot reports its single hardware type, 1 here, for any datalink type.
    for (DATALINK_TYPE type : {PPP, NO_DATALINK, ISDN_T1_PRIMARY})
        EXPECT_EQ(ethernet->GetSRAMHardwareType(type), 1u) << type;
    // One slot section serves both routers that name it.
    EXPECT_STREQ(little->GetPlugholeDefinition(0)->GetDescription(), "Ethernet 0");
}

TEST_F(Catalogue, MultiDatalinkSlot)
{
    // The serial port's type section does not have FixedDatalink exactly "Yes", so the slot is
    // multi-datalink.
    const CPlugholeModel* serial = big->GetPlugholeDefinition(1);
    ASSERT_NE(dynamic_cast<const CMultiDatalinkPlugholeModel*>(serial), nullptr);
    EXPECT_STREQ(serial->GetClassNameA(), "CPlugHoleSerialPPP");
    EXPECT_EQ(serial->GetRedirectPort(), 0);                           // "Yes" is not "TRUE"
    EXPECT_EQ(serial->GetFrontPortConnectorType(), CONNECTOR_UNKNOWN); // "utp" is not "UTP"
    EXPECT_EQ(serial->GetBackPortConnectorType(), CONNECTOR_AUTOSENSING);
    // Each of the first eight datalink types has its own hardware type, 16 to 23, read from the
    // file. The other listed types give 0, and so does 13, one past ISDN_T1_PRIMARY.
    const struct
    {
        DATALINK_TYPE type;
        DWORD hardwareType;
    } cases[] = {
        {PPP, 16},
        {RADUROR_SERIAL, 17},
        {FRAME_RELAY, 18},
        {V25_BIS, 19},
        {X25, 20},
        {NO_DATALINK, 21},
        {MULTILINK_PROTOCOL, 22},
        {MULTILINK_PPP_DIAL, 23},
        {SDLC, 0},
        {SDLC_RELAY, 0},
        {ISDN_BASIC, 0},
        {ISDN_E1_PRIMARY, 0},
        {ISDN_T1_PRIMARY, 0},
        {static_cast<DATALINK_TYPE>(13), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(serial->GetSRAMHardwareType(c.type), c.hardwareType) << c.type;
}

// Slot 2's FixedDatalink is not exactly "Yes", so the slot is multi-datalink: PPP gives 30 and
// ISDN_BASIC gives 0.
TEST_F(Catalogue, FixedDatalinkMustBeExactlyYes)
{
    const CPlugholeModel* slot = big->GetPlugholeDefinition(2);
    ASSERT_NE(dynamic_cast<const CMultiDatalinkPlugholeModel*>(slot), nullptr);
    EXPECT_EQ(slot->GetSRAMHardwareType(PPP), 30u);
    EXPECT_EQ(slot->GetSRAMHardwareType(ISDN_BASIC), 0u);
    EXPECT_EQ(slot->GetFrontPortConnectorType(), CONNECTOR_THINWIRE);
    EXPECT_EQ(slot->GetBackPortConnectorType(), CONNECTOR_UNKNOWN);
}

// The static CModelList lookup and a slot's lookup must agree. MULTILINK_PROTOCOL and
// MULTILINK_PPP_DIAL both give 8, and 13, one past the last type, gives 0.
TEST_F(Catalogue, DatalinkNumbers)
{
    const struct
    {
        DATALINK_TYPE type;
        WORD number;
    } cases[] = {
        {PPP, 4},
        {RADUROR_SERIAL, 1},
        {FRAME_RELAY, 2},
        {V25_BIS, 6},
        {X25, 0},
        {NO_DATALINK, 0},
        {SDLC, 3},
        {SDLC_RELAY, 5},
        {MULTILINK_PROTOCOL, 8},
        {ISDN_BASIC, 9},
        {MULTILINK_PPP_DIAL, 8},
        {ISDN_E1_PRIMARY, 10},
        {ISDN_T1_PRIMARY, 11},
        {static_cast<DATALINK_TYPE>(13), 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CModelList::GetSRAMDatalinkNumber(c.type), c.number) << c.type;
        EXPECT_EQ(big->GetPlugholeDefinition(0)->GetSRAMDatalinkNumber(c.type), c.number) << c.type;
    }
}

TEST_F(Catalogue, EachCatalogueFillsTheDatalinkNumbersAgain)
{
    // 70004 − 65536 = 4468. Loading a second catalogue changes the number seen through the first
    // catalogue's slot too, so the numbers are shared by all catalogues. The next test's SetUp
    // reload brings back 4.
    const auto second = LoadCatalogue(ReplaceFirst(Fixture(), "PPP=4", "PPP=70004")); // kept to 16 bits
    EXPECT_EQ(CModelList::GetSRAMDatalinkNumber(PPP), 4468);
    EXPECT_EQ(big->GetPlugholeDefinition(0)->GetSRAMDatalinkNumber(PPP), 4468u);
}

TEST_F(Catalogue, FailedCatalogueLeavesTheDatalinkNumbers)
{
    // The missing switch section makes this load fail, and PPP must still read 4 afterwards, not
    // 44.
    const std::string definition =
        ReplaceFirst(ReplaceFirst(Fixture(), "PPP=4", "PPP=44"), "Switch3=S_5ESS", "Switch3=S_GONE");
    EXPECT_EQ(CatalogueError(definition), "Table S_GONE not found");
    EXPECT_EQ(CModelList::GetSRAMDatalinkNumber(PPP), 4);
}

TEST_F(Catalogue, SwitchVariants)
{
    CStringArray types;
    catalogue->GetListOfSwitchTypes(types);
    // One type is listed per switch section, with duplicates kept.
    EXPECT_EQ(ToVector(types), (std::vector<std::string>{"NET3", "NET3", "5ESS"}));

    // With 1, the NET3 section with the basic-rate description is found; with 0, the primary-rate
    // one; with 2, neither.
    const CSwitchVariantsModel* basic = catalogue->GetSwitchDefinition("NET3", 1);
    const CSwitchVariantsModel* primary = catalogue->GetSwitchDefinition("NET3", 0);
    ASSERT_NE(basic, nullptr);
    ASSERT_NE(primary, nullptr);
    EXPECT_STREQ(basic->m_Description, "European basic rate");
    EXPECT_STREQ(primary->m_Description, "European primary rate");
    EXPECT_EQ(catalogue->GetSwitchDefinition("NET3", 2), nullptr);
    EXPECT_EQ(catalogue->GetSwitchDefinition("net3", 1), nullptr);
    // The only 5ESS switch is found with 1, not with 0, as the index lookup of switch 2 confirms.
    EXPECT_EQ(catalogue->GetSwitchDefinition("5ESS", 0), nullptr);
    EXPECT_EQ(catalogue->GetSwitchDefinition(WORD(2)), catalogue->GetSwitchDefinition("5ESS", 1));
    EXPECT_EQ(catalogue->GetSwitchDefinition(WORD(3)), nullptr);

    EXPECT_EQ(basic->m_Retries, 2);
    EXPECT_EQ(basic->m_Timeout, 180);
    EXPECT_EQ(basic->m_PowerDetect, TRUE);
    EXPECT_EQ(basic->m_SPID, FALSE);
    EXPECT_EQ(basic->m_BasicRate, TRUE);
    EXPECT_EQ(primary->m_Retries, 3);
    // The timeout is signed, so -1 is read as written.
    EXPECT_EQ(primary->m_Timeout, -1);
    EXPECT_EQ(primary->m_RetriesFixed, TRUE);
    EXPECT_EQ(primary->m_TimeoutFixed, FALSE); // "yes" is not "Yes"
    EXPECT_EQ(primary->m_PrimaryRate, TRUE);
}

// A slot kind of the tests' own, to see what the base starts from.
class BareSlot : public CPlugholeModel
{
public:
    // Overrides only GetSRAMHardwareType, so every other getter shows what the CPlugholeModel base
    // sets.
    DWORD GetSRAMHardwareType(DATALINK_TYPE) const override { return 0; }
};

TEST(CatalogueObjects, SlotsMadeWithoutTheFile)
{
    BareSlot bare;
    // The base starts with "Unknown Plughole" and "0000" registers, unlike the two slot kinds
    // below.
    EXPECT_STREQ(bare.GetDescription(), "Unknown Plughole");
    EXPECT_STREQ(bare.GetClassNameA(), "CPlugHoleEthernet");
    EXPECT_STREQ(bare.GetCsr(), "0000");
    EXPECT_STREQ(bare.GetCsr2(), "0000");
    EXPECT_STREQ(bare.GetInt(), "0000");
    EXPECT_STREQ(bare.GetInt2(), "0000");
    EXPECT_EQ(bare.GetRedirectPort(), 0);
    EXPECT_EQ(bare.GetFrontPortConnectorType(), CONNECTOR_UNKNOWN);
    EXPECT_EQ(bare.GetBackPortConnectorType(), CONNECTOR_UNKNOWN);

    // The two slot kinds start with "0" registers and no description.
    CFixedDatalinkPlugholeModel fixed;
    CMultiDatalinkPlugholeModel multi;
    for (const CPlugholeModel* slot :
         {static_cast<const CPlugholeModel*>(&fixed), static_cast<const CPlugholeModel*>(&multi)})
    {
        EXPECT_STREQ(slot->GetDescription(), "");
        EXPECT_STREQ(slot->GetClassNameA(), "CPlugHoleEthernet");
        EXPECT_STREQ(slot->GetCsr(), "0");
        EXPECT_STREQ(slot->GetCsr2(), "0");
        EXPECT_STREQ(slot->GetInt(), "0");
        EXPECT_STREQ(slot->GetInt2(), "0");
        EXPECT_EQ(slot->GetRedirectPort(), 0);
        EXPECT_EQ(slot->GetFrontPortConnectorType(), CONNECTOR_UNKNOWN);
        EXPECT_EQ(slot->GetBackPortConnectorType(), CONNECTOR_UNKNOWN);
    }
    // A fixed slot made without the file has hardware type 0.
    EXPECT_EQ(fixed.GetSRAMHardwareType(PPP), 0u);
}

TEST(CatalogueObjects, RoutersMadeWithoutTheFile)
{
    // The default constructor must give the defaults the header lists.
    const CRouterModel unnamed;
    EXPECT_STREQ(unnamed.GetName(), "[Unnamed]");
    EXPECT_EQ(unnamed.IsLittleEndian(), 1);
    EXPECT_EQ(unnamed.GetCPUType(), CPU_68360);
    EXPECT_EQ(unnamed.GetRAMSize(), 0u);
    EXPECT_EQ(unnamed.GetFirmwareFlashSize(), 0u);
    EXPECT_EQ(unnamed.GetNVRAMSize(), 0u);
    EXPECT_EQ(unnamed.GetNumberOfCircuitsToReserve(), 10u);
    EXPECT_EQ(unnamed.GetMagicNumber(), 0u);
    for (WORD type = 0; type < SRAM_TYPE_COUNT; ++type)
    {
        EXPECT_EQ(unnamed.GetSRAMSize(type), 0) << type;
        EXPECT_EQ(unnamed.GetSRAMAlignment(type), 0) << type;
    }
    EXPECT_EQ(unnamed.GetSRAMPacking(), 0);
    EXPECT_EQ(unnamed.IsSupportedinWexbay() | unnamed.IsSupportedinWexlet() | unnamed.IsSupportedinSolobay() |
                  unnamed.IsSupportedinStackableHub() | unnamed.IsSupportedinStandalone() |
                  unnamed.IsLanOnly(),
              0);
    for (int port :
         {unnamed.RedirectPortinSolobay(), unnamed.RedirectPortinWexbay(), unnamed.RedirectPortinWexlet(),
          unnamed.RedirectPortinStackableHub(), unnamed.RedirectPortinStandalone()})
        EXPECT_EQ(port, -1);
    EXPECT_EQ(unnamed.GetNumberOfPlugholes(), 0u);
    EXPECT_EQ(unnamed.GetTotalNumImages(), 0);
    EXPECT_EQ(unnamed.GetLatestOID(), nullptr);

    // Only the seven given values change; the magic number and redirect ports keep their defaults.
    const CRouterModel named(CString("Wendle 1100"), 0, CPU_OTHER, 1, 2, 3, 4);
    EXPECT_STREQ(named.GetName(), "Wendle 1100");
    EXPECT_EQ(named.IsLittleEndian(), 0);
    EXPECT_EQ(named.GetCPUType(), CPU_OTHER);
    EXPECT_EQ(named.GetRAMSize(), 1u);
    EXPECT_EQ(named.GetFirmwareFlashSize(), 2u);
    EXPECT_EQ(named.GetNVRAMSize(), 3u);
    EXPECT_EQ(named.GetNumberOfCircuitsToReserve(), 4u);
    EXPECT_EQ(named.GetMagicNumber(), 0u);
    EXPECT_EQ(named.RedirectPortinStandalone(), -1);
}

// Values read from variations of the fixture.
struct ValueCase
{
    // from is replaced by to once in the fixture text; read pulls one value out of the loaded
    // catalogue.
    const char* from;
    const char* to;
    std::function<long long(const CModelList&)> read;
    // long long holds both full unsigned 32-bit magic numbers and negative redirect ports.
    long long expected;
};

// The index must name a loaded router, since the returned pointer is dereferenced.
CRouterModel& Router(const CModelList& catalogue, WORD index)
{
    return *catalogue.GetRouterDefinition(index);
}

TEST(CatalogueValues, NumbersAndFlagsReadAsTheLibraryReadsThem)
{
    // Worked cases: an MTU of 70000 keeps its low 16 bits, giving 4464. "+12abc" stops at the
    // first letter, giving 12, and -3 wraps to 65533. "lots" has no digits, giving 0, while
    // 3611625056 lies above 2^31 and is kept whole. "68360 " and "TRUE " fail the exact matches
    // because of their trailing space. "  42 seconds" skips the blanks and stops at the letter.
    const ValueCase cases[] = {
        {"MTU_Size=1500", "MTU_Size=70000", [](const CModelList& c) { return Router(c, 0).GetMTUSize(); },
         4464},
        {"SRAMPacking=2", "SRAMPacking=+12abc",
         [](const CModelList& c) { return Router(c, 0).GetSRAMPacking(); }, 12},
        {"SRAMPacking=2", "SRAMPacking=-3", [](const CModelList& c) { return Router(c, 0).GetSRAMPacking(); },
         65533},
        {"RAM_Size=4194304", "RAM_Size=lots", [](const CModelList& c) { return Router(c, 0).GetRAMSize(); },
         0},
        {"MagicNumber=4294967295", "MagicNumber=3611625056",
         [](const CModelList& c) { return Router(c, 0).GetMagicNumber(); }, 3611625056LL},
        {"RedirectPortinWexlet=2", "RedirectPortinWexlet=-7",
         [](const CModelList& c) { return Router(c, 0).RedirectPortinWexlet(); }, -7},
        {"CPU_Type=68360", "CPU_Type=68360 ", [](const CModelList& c) { return Router(c, 0).GetCPUType(); },
         CPU_OTHER},
        {"LittleEndian=TRUE", "LittleEndian=true",
         [](const CModelList& c) { return Router(c, 1).IsLittleEndian(); }, 0},
        {"Lan_Only=FALSE", "Lan_Only=TRUE", [](const CModelList& c) { return Router(c, 0).IsLanOnly(); }, 1},
        {"Lan_Only=FALSE", "Lan_Only=TRUE ", [](const CModelList& c) { return Router(c, 0).IsLanOnly(); }, 0},
        {"Timeout=180", "Timeout=  42 seconds",
         [](const CModelList& c) { return c.GetSwitchDefinition(WORD(0))->m_Timeout; }, 42},
    };
    for (const ValueCase& c : cases)
    {
        // Each case loads its own catalogue from a fresh copy, so it sees only its own edit.
        const auto catalogue = LoadCatalogue(ReplaceFirst(Fixture(), c.from, c.to));
        EXPECT_EQ(c.read(*catalogue), c.expected) << c.to;
    }
}

TEST(CatalogueValues, NoRoutersGivesAnEmptyCatalogue)
{
    // With no routers, the type list is empty and every router or image lookup gives null, while
    // switches are still read.
    const auto catalogue = LoadCatalogue(ReplaceFirst(Fixture(), "NumRouters=3", "NumRouters=0"));
    CStringArray types;
    catalogue->GetListOfRouterTypes(types);
    EXPECT_EQ(types.GetSize(), 0);
    EXPECT_EQ(catalogue->GetRouterDefinition(CString("Big Endian")), nullptr);
    EXPECT_EQ(catalogue->GetRouterDefinition(WORD(0)), nullptr);
    EXPECT_EQ(catalogue->GetRouterDefinitionFromMagic(4294967295u), nullptr);
    EXPECT_EQ(catalogue->GetRouterModelFromOID(kOidX), nullptr);
    EXPECT_EQ(catalogue->GetImageModelFromOID(kOidX), nullptr);
    EXPECT_NE(catalogue->GetSwitchDefinition("NET3", 1), nullptr);
}

// Each from-text is removed or replaced once, with "\n" included so that a whole line goes. The
// message names the missing key and the section searched, or only the missing section.
TEST(CatalogueValues, MissingSectionsAndKeysAreNamed)
{
    const struct
    {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"MTU_Size=1500\n", "", "Name MTU_Size not found in table BIG"},
        {"Router2=LITTLE", "Router2=GONE", "Table GONE not found"},
        {"Port2=P_SERIAL", "Port2=P_NOWHERE", "Table P_NOWHERE not found"},
        {"NumPorts=3", "NumPorts=4", "Name Port4 not found in table BIG"},
        // Images of other routers must still name their router.
        {"RouterType=LITTLE\n", "", "Name RouterType not found in table IMG_L_92"},
        {"TollWise=No\n", "", "Name TollWise not found in table IMG_B_21_IPONLY_Y"},
        {"ISDNSwitchesNotSupported=\n", "",
         "Name ISDNSwitchesNotSupported not found in table IMG_B_21_IPONLY_Y"},
        {"FixedDatalink=Yes\n", "", "Name FixedDatalink not found in table T_ETH"},
        {"SRAMHardwareType=1\n", "", "Name SRAMHardwareType not found in table T_ETH"},
        {"SRAM_X25_HW_TYPE=34\n", "", "Name SRAM_X25_HW_TYPE not found in table T_TRUE_FIXED"},
        {"ClassName=CPlugHoleSerialPPP\n", "", "Name ClassName not found in table T_SERIAL"},
        {"SDLC=3\n", "", "Name SDLC not found in table DATALINK_NUMBERS"},
        {"[ISDN_SWITCHES]", "[ISDN_SWITCHES] ", "Table ISDN_SWITCHES not found"},
        {"PrimaryRate=Yes\n", "", "Name PrimaryRate not found in table S_NET3_PRIMARY"},
        // Counts beyond the entries listed stop at the first missing one.
        {"NumSwitches=3", "NumSwitches=4000000000", "Name Switch4 not found in table ISDN_SWITCHES"},
        {"NumRouters=3", "NumRouters=-1", "Name Router4 not found in table Routers"},
        {"NumImages=6", "NumImages=99999999", "Name Image7 not found in table Software"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CatalogueError(ReplaceFirst(Fixture(), c.from, c.to)), c.message) << c.from;
}

} // namespace
