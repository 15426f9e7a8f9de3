// The routers.ini installed with the system: it loads, and its content holds
// together the way the editors, the image core and the listing rely on.
#include "hwcatalog/tests/testsupport.h"
#include "testing/install_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

using namespace hwcatalog_test;

namespace
{

// The catalogue data file under the sources, loaded by every test here.
std::string ShippedPath()
{
    return SourcePath("data/routers.ini");
}

// Walks indexes from 0 upward and stops at the first null that GetRouterDefinition returns.
std::vector<CRouterModel*> Routers(const CModelList& catalogue)
{
    std::vector<CRouterModel*> routers;
    for (WORD index = 0; CRouterModel* router = catalogue.GetRouterDefinition(index); ++index)
        routers.push_back(router);
    return routers;
}

// Walks the switch variants the same way and stops at the first null.
std::vector<CSwitchVariantsModel*> Switches(const CModelList& catalogue)
{
    std::vector<CSwitchVariantsModel*> switches;
    for (WORD index = 0; CSwitchVariantsModel* variant = catalogue.GetSwitchDefinition(index); ++index)
        switches.push_back(variant);
    return switches;
}

// Pointers to the image's BYTE flag members in a fixed order, so that Describe prints each image's
// flags as a row of digits in the same positions.
BYTE CImageModel::*const kImageFlags[] = {
    &CImageModel::m_BandwidthReservation,
    &CImageModel::m_MACFiltering,
    &CImageModel::m_CoResSNMP,
    &CImageModel::m_IP,
    &CImageModel::m_Chaosnet,
    &CImageModel::m_XeroxPUP,
    &CImageModel::m_ARP,
    &CImageModel::m_Corvane,
    &CImageModel::m_XNS,
    &CImageModel::m_Banyan,
    &CImageModel::m_IPX,
    &CImageModel::m_ISOCLNP,
    &CImageModel::m_DVMRP,
    &CImageModel::m_BGP,
    &CImageModel::m_SNMP,
    &CImageModel::m_OSPF,
    &CImageModel::m_ApplePhase1ARP,
    &CImageModel::m_AppletalkPhase1,
    &CImageModel::m_ApolloDomain,
    &CImageModel::m_SRBridge,
    &CImageModel::m_DomainARP,
    &CImageModel::m_SpanningTreeBridge,
    &CImageModel::m_QMKPIVEL,
    &CImageModel::m_SDLCRelay,
    &CImageModel::m_ApplePhase2ARP,
    &CImageModel::m_AppletalkPhase2,
    &CImageModel::m_AdaptiveSRTransparent,
    &CImageModel::m_TCPIPHostServices,
    &CImageModel::m_LANNetworkManager,
    &CImageModel::m_DatalinkSwitching,
    &CImageModel::m_IPPacketFiltering,
    &CImageModel::m_TollWise,
    &CImageModel::m_SvcSupported,
    &CImageModel::m_BundlePHPseudoDevices,
    &CImageModel::m_TriggeredRIP,
    &CImageModel::m_Multilink,
};

// Everything the catalogue holds, as text, to compare two catalogues.
std::string Describe(const CModelList& catalogue)
{
    // Flattens a catalogue into text. Each router gets a line of its scalar fields joined by '|',
    // then a line of SRAM size/alignment pairs per type, a line per slot with its SRAM hardware
    // type for every datalink type, and a line per image with its flags as digits. Switch variants
    // and the datalink numbers follow. Two catalogues compare equal only when they hold the same
    // models in the same order.
    std::ostringstream out;
    for (const CRouterModel* router : Routers(catalogue))
    {
        // The int() casts make BYTE results print as numbers rather than characters.
        out << router->GetName() << '|' << int(router->IsLittleEndian()) << '|' << router->GetCPUType() << '|'
            << router->GetRAMSize() << '|' << router->GetFirmwareFlashSize() << '|' << router->GetNVRAMSize()
            << '|' << router->GetNumberOfCircuitsToReserve() << '|' << router->GetMagicNumber() << '|'
            << router->GetSRAMPacking() << '|' << router->GetRouterIcon() << '|' << router->GetMTUSize()
            << '|' << router->GetRouterBitmap() << '|' << int(router->IsSupportedinWexbay())
            << int(router->IsSupportedinWexlet()) << int(router->IsSupportedinSolobay())
            << int(router->IsSupportedinStackableHub()) << int(router->IsSupportedinStandalone())
            << int(router->IsLanOnly()) << '|' << router->RedirectPortinSolobay() << ','
            << router->RedirectPortinWexbay() << ',' << router->RedirectPortinWexlet() << ','
            << router->RedirectPortinStackableHub() << ',' << router->RedirectPortinStandalone() << '|'
            << router->GetMaxDevPVC() << ',' << router->GetMaxDevFRPPP() << ',' << router->GetMaxDevX25()
            << ',' << router->GetMaxDevDIALCCT() << "\n  types";
        // One size/alignment pair for each SRAM type from 0 to SRAM_TYPE_COUNT - 1.
        for (WORD type = 0; type < SRAM_TYPE_COUNT; ++type)
            out << ' ' << router->GetSRAMSize(type) << '/' << router->GetSRAMAlignment(type);
        out << '\n';
        for (DWORD slot = 0; slot < router->GetNumberOfPlugholes(); ++slot)
        {
            const CPlugholeModel* plughole = router->GetPlugholeDefinition(slot);
            out << "  slot " << plughole->GetDescription() << '|' << plughole->GetClassNameA() << '|'
                << plughole->GetCsr() << '|' << plughole->GetCsr2() << '|' << plughole->GetInt() << '|'
                << plughole->GetInt2() << '|' << int(plughole->GetRedirectPort()) << '|'
                << plughole->GetFrontPortConnectorType() << plughole->GetBackPortConnectorType() << '|';
            for (DWORD type = 0; type < DATALINK_TYPE_COUNT; ++type)
                out << ' ' << plughole->GetSRAMHardwareType(static_cast<DATALINK_TYPE>(type));
            out << '\n';
        }
        for (WORD index = 0; index < router->GetTotalNumImages(); ++index)
        {
            const CImageModel* image = router->GetImage(index);
            out << "  image " << image->m_Version << '|' << image->m_Type << '|' << image->m_OID << '|'
                << image->m_ISDNSwitchesNotSupported << '|';
            // An image whose first and fourth flags are set prints "1001" followed by the
            // remaining flags.
            for (BYTE CImageModel::*flag : kImageFlags)
                out << int(image->*flag);
            out << '\n';
        }
    }
    // The switch variant's flags after the timeout are printed without separators.
    for (const CSwitchVariantsModel* variant : Switches(catalogue))
        out << "switch " << variant->m_Type << '|' << variant->m_Description << '|' << variant->m_Retries
            << '|' << variant->m_Timeout << '|' << variant->m_PowerDetect << variant->m_Multipoint
            << variant->m_SPID << variant->m_DN0 << variant->m_DN1 << variant->m_TEI << variant->m_TEIChan
            << variant->m_RetriesFixed << variant->m_TimeoutFixed << variant->m_BasicRate
            << variant->m_PrimaryRate << '\n';
    out << "datalinks";
    // The datalink numbers come from the static GetSRAMDatalinkNumber and are printed for every
    // datalink type.
    for (DWORD type = 0; type < DATALINK_TYPE_COUNT; ++type)
        out << ' ' << CModelList::GetSRAMDatalinkNumber(static_cast<DATALINK_TYPE>(type));
    out << '\n';
    return out.str();
}

// Loads the shipped catalogue before each test. Loading must neither throw nor show any message,
// and routers holds the models in index order.
class ShippedCatalogue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testkit::ScriptedPrompter prompter;
        // A fatal failure in SetUp keeps the test body from running, so no test works with a null
        // catalogue.
        ASSERT_NO_THROW(catalogue = std::make_unique<CModelList>(CString(ShippedPath().c_str())));
        EXPECT_TRUE(prompter.Texts().empty());
        routers = Routers(*catalogue);
    }

    std::unique_ptr<CModelList> catalogue;
    std::vector<CRouterModel*> routers;
};

TEST_F(ShippedCatalogue, LoadsTheSameWithCrLfLineEnds)
{
    const std::string described = Describe(*catalogue);
    std::string crlf;
    // Turns each LF into CRLF, then requires the text loaded through LoadCatalogue to describe the
    // same catalogue in every field.
    for (char c : testkit::ReadFileBytes(ShippedPath()))
    {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    EXPECT_EQ(Describe(*LoadCatalogue(crlf)), described);
}

// Router names and magic numbers must be unique, icons must lie between 502 and 510, and the
// look-up by magic number must return the very same model object.
TEST_F(ShippedCatalogue, ModelsHaveDistinctNamesMagicNumbersAndKnownIcons)
{
    ASSERT_GE(routers.size(), 4u);
    std::set<std::string> names;
    std::set<DWORD> magics;
    for (const CRouterModel* router : routers)
    {
        EXPECT_TRUE(names.insert(router->GetName()).second) << router->GetName();
        EXPECT_TRUE(magics.insert(router->GetMagicNumber()).second) << router->GetName();
        EXPECT_GE(router->GetRouterIcon(), 502u) << router->GetName();
        EXPECT_LE(router->GetRouterIcon(), 510u) << router->GetName();
        EXPECT_EQ(catalogue->GetRouterDefinitionFromMagic(router->GetMagicNumber()), router);
        // Names go into catalogue statements and file names.
        EXPECT_EQ(std::string(router->GetName()).find_first_of("',|\\/\""), std::string::npos);
    }
}

TEST_F(ShippedCatalogue, BothByteOrdersWithTheirOwnLayouts)
{
    // Compares one SRAM accessor, given as a member function pointer, across every SRAM type. It
    // returns true at the first type where the two models differ.
    const auto differs =
        [](const CRouterModel* a, const CRouterModel* b, WORD (CRouterModel::*field)(WORD) const)
    {
        for (WORD type = 0; type < SRAM_TYPE_COUNT; ++type)
        {
            if ((a->*field)(type) != (b->*field)(type))
                return true;
        }
        return false;
    };
    bool found = false;
    for (const CRouterModel* big : routers)
    {
        for (WORD type = 0; type < SRAM_TYPE_COUNT; ++type)
            EXPECT_GE(big->GetSRAMAlignment(type), 1) << big->GetName() << ' ' << type;
        for (const CRouterModel* little : routers)
        {
            // Accumulated over every ordered pair of models. Only a big-endian model paired with a
            // little-endian one can set found, and only when both its SRAM sizes and its
            // alignments differ.
            found |= !big->IsLittleEndian() && little->IsLittleEndian() &&
                     differs(big, little, &CRouterModel::GetSRAMSize) &&
                     differs(big, little, &CRouterModel::GetSRAMAlignment);
        }
    }
    EXPECT_TRUE(found) << "a big-endian and a little-endian model with their own widths and alignments";
    EXPECT_TRUE(std::any_of(routers.begin(), routers.end(),
                            [](const CRouterModel* r) { return r->GetSRAMAlignment(SRAM_STRUCT) == 4; }));
}

// For each of the four hub kinds, a model without support reports redirect port -1. A model with
// support names an existing slot that is marked as the redirect port and has the Ethernet class.
// Each kind must be supported by some models, but not by all.
TEST_F(ShippedCatalogue, HubSupportAgreesWithTheRedirectedSlot)
{
    using Support = BYTE (CRouterModel::*)() const;
    using Redirect = int (CRouterModel::*)() const;
    const std::pair<Support, Redirect> hubs[] = {
        {&CRouterModel::IsSupportedinWexbay, &CRouterModel::RedirectPortinWexbay},
        {&CRouterModel::IsSupportedinWexlet, &CRouterModel::RedirectPortinWexlet},
        {&CRouterModel::IsSupportedinSolobay, &CRouterModel::RedirectPortinSolobay},
        {&CRouterModel::IsSupportedinStackableHub, &CRouterModel::RedirectPortinStackableHub},
    };
    for (const auto& [supported, redirect] : hubs)
    {
        int supporting = 0;
        for (const CRouterModel* router : routers)
        {
            const int port = (router->*redirect)();
            if (!(router->*supported)())
            {
                EXPECT_EQ(port, -1) << router->GetName();
                continue;
            }
            ++supporting;
            // This stops the test before a negative port is cast to DWORD and used as a slot
            // index.
            ASSERT_GE(port, 0) << router->GetName();
            const CPlugholeModel* slot = router->GetPlugholeDefinition(static_cast<DWORD>(port));
            ASSERT_NE(slot, nullptr) << router->GetName();
            EXPECT_EQ(slot->GetRedirectPort(), 1) << router->GetName();
            EXPECT_STREQ(slot->GetClassNameA(), "CPlugHoleEthernet") << router->GetName();
        }
        EXPECT_GT(supporting, 0);
        EXPECT_LT(supporting, static_cast<int>(routers.size()));
    }
}

// Every model has at least one slot, and every slot class belongs to the physical set. No slot
// reports a hardware type from the logical set for any datalink type, and LAN-only models use LAN
// classes only.
TEST_F(ShippedCatalogue, SlotsNameEveryInterfaceClassOfAPhysicalSlot)
{
    const std::set<std::string> physicalClasses = {
        "CPlugHoleEthernet",  "CPlugHoleFDDI",      "CPlugHoleTokenRing",
        "CPlugHoleSerialPSL", "CPlugHoleSerialPPP", "CPlugHoleSimpleFrameRelay",
        "CPlugHoleV25B",      "CPlugHoleISDN",      "CPlugHolePRIT1ISDN",
        "CPlugHolePRIE1ISDN",
    };
    const std::set<std::string> lanClasses = {"CPlugHoleEthernet", "CPlugHoleFDDI", "CPlugHoleTokenRing"};
    // Hardware types the interface classes write themselves for logical interfaces.
    const std::set<DWORD> logicalHardwareTypes = {38, 41, 68, 70, 84, 85, 86, 87, 89};
    std::set<std::string> used;
    for (const CRouterModel* router : routers)
    {
        EXPECT_GT(router->GetNumberOfPlugholes(), 0u) << router->GetName();
        for (DWORD index = 0; index < router->GetNumberOfPlugholes(); ++index)
        {
            const CPlugholeModel* slot = router->GetPlugholeDefinition(index);
            used.insert(slot->GetClassNameA());
            EXPECT_EQ(physicalClasses.count(slot->GetClassNameA()), 1u) << slot->GetClassNameA();
            for (DWORD type = 0; type < DATALINK_TYPE_COUNT; ++type)
                EXPECT_EQ(
                    logicalHardwareTypes.count(slot->GetSRAMHardwareType(static_cast<DATALINK_TYPE>(type))),
                    0u)
                    << router->GetName() << ' ' << slot->GetDescription();
            if (router->IsLanOnly())
            {
                EXPECT_EQ(lanClasses.count(slot->GetClassNameA()), 1u) << router->GetName();
            }
        }
    }
    // The sets must be equal, so each physical class appears in at least one slot somewhere in the
    // catalogue.
    EXPECT_EQ(used, physicalClasses);
}

// The version as numbers, for the order a router's releases came in.
std::pair<int, int> NumericVersion(const CString& version)
{
    const int dot = version.Find('.');
    return {std::atoi(version.Left(dot)), std::atoi(version.Mid(dot + 1))};
}

// Each identifier (m_OID) must belong to one model only, and the catalogue must return that model
// for it. The image the model returns for the identifier must have the highest numeric version
// among the model's images that carry it.
TEST_F(ShippedCatalogue, IdentifierLookUpsAreUnambiguous)
{
    // A look-up by identifier takes the greatest version text among the
    // images that report it: each identifier belongs to one model, and the
    // image found is the latest of them by number too.
    std::set<std::string> licences;
    std::map<std::string, const CRouterModel*> owners;
    for (const CRouterModel* router : routers)
    {
        // Each model needs at least two images; otherwise the rest of the test stops.
        ASSERT_GE(router->GetTotalNumImages(), 2) << router->GetName();
        std::map<std::string, std::vector<const CImageModel*>> byIdentifier;
        for (WORD index = 0; index < router->GetTotalNumImages(); ++index)
        {
            const CImageModel* image = router->GetImage(index);
            licences.insert(static_cast<LPCTSTR>(image->m_Type));
            EXPECT_EQ(image->m_IP, 1);
            byIdentifier[static_cast<LPCTSTR>(image->m_OID)].push_back(image);
        }
        for (const auto& [identifier, images] : byIdentifier)
        {
            // emplace fails when an earlier model has already claimed the identifier.
            EXPECT_TRUE(owners.emplace(identifier, router).second)
                << identifier << " of " << router->GetName();
            EXPECT_EQ(catalogue->GetRouterModelFromOID(identifier.c_str()), router) << identifier;
            const CImageModel* found = router->GetImageModelFromOID(identifier.c_str());
            ASSERT_NE(found, nullptr) << identifier;
            for (const CImageModel* image : images)
                EXPECT_LE(NumericVersion(image->m_Version), NumericVersion(found->m_Version))
                    << identifier << ": " << image->m_Version << " is found as " << found->m_Version;
        }
    }
    // Only the presence of both licence types is checked; other types may also exist.
    EXPECT_EQ(licences.count("IP_ONLY"), 1u);
    EXPECT_EQ(licences.count("FULL"), 1u);
}

// Looks for models that have FULL images at both 9.2 and 10.1. Each image is found by its own
// identifier, so the two identifiers must differ. GetLatestOID returns 9.2's identifier because
// the first characters decide and '9' sorts after '1'. At least one such model must exist.
TEST_F(ShippedCatalogue, NewerSoftwareTrainComparesAsText)
{
    // The switch models run 9.2 and 10.1; as text 9.2 is the later one.
    bool found = false;
    for (const CRouterModel* router : routers)
    {
        const CImageModel* nine = router->GetImage("9.2", "FULL");
        if (nine == nullptr || router->GetImage("10.1", "FULL") == nullptr)
            continue;
        found = true;
        EXPECT_EQ(router->GetImageModelFromOID(static_cast<LPCTSTR>(nine->m_OID)), nine);
        EXPECT_STREQ(router->GetLatestOID(), nine->m_OID);
        const CImageModel* ten = router->GetImage("10.1", "FULL");
        EXPECT_EQ(router->GetImageModelFromOID(static_cast<LPCTSTR>(ten->m_OID)), ten);
        CStringArray versions;
        router->GetVersions(versions);
        // The model must list exactly two versions.
        EXPECT_EQ(versions.GetSize(), 2);
    }
    EXPECT_TRUE(found);
}

// Every variant's type must be one of the known names, and its two rate flags must differ. Both
// sums must be positive, so at least one variant has each flag set.
TEST_F(ShippedCatalogue, SwitchVariantsAreTheTypesTheRouterKnows)
{
    const std::set<std::string> knownTypes = {"NET3",       "INS64",  "5ESS",    "DMS100",   "VN3",
                                              "NI1",        "AUSTEL", "4ESS",    "PRI-5ESS", "PRI-DMS100",
                                              "PRI-AUSTEL", "NET5",   "INS1500", "NI2"};
    int basic = 0;
    int primary = 0;
    for (const CSwitchVariantsModel* variant : Switches(*catalogue))
    {
        EXPECT_EQ(knownTypes.count(static_cast<LPCTSTR>(variant->m_Type)), 1u) << variant->m_Type;
        EXPECT_NE(variant->m_BasicRate, variant->m_PrimaryRate) << variant->m_Type;
        basic += variant->m_BasicRate;
        primary += variant->m_PrimaryRate;
    }
    EXPECT_GT(basic, 0);
    EXPECT_GT(primary, 0);
    // The switch types new ISDN interfaces start with.
    EXPECT_NE(catalogue->GetSwitchDefinition("NET3", 1), nullptr);
    EXPECT_NE(catalogue->GetSwitchDefinition("4ESS", 0), nullptr);
    EXPECT_NE(catalogue->GetSwitchDefinition("NET5", 0), nullptr);
}

TEST_F(ShippedCatalogue, DatalinkNumbers)
{
    // X25 shares the number 0 with NO_DATALINK, so it is left out of the distinct set below.
    EXPECT_EQ(CModelList::GetSRAMDatalinkNumber(X25), 0);
    // The two multilink types must map to the same number.
    EXPECT_EQ(CModelList::GetSRAMDatalinkNumber(MULTILINK_PPP_DIAL),
              CModelList::GetSRAMDatalinkNumber(MULTILINK_PROTOCOL));
    // The router's own numbering, which the configuration listing names
    // (PPP-over-frame-relay devices write the PPP number 2 themselves).
    EXPECT_EQ(CModelList::GetSRAMDatalinkNumber(NO_DATALINK), 0);
    EXPECT_EQ(CModelList::GetSRAMDatalinkNumber(RADUROR_SERIAL), 1);
    EXPECT_EQ(CModelList::GetSRAMDatalinkNumber(PPP), 2);
    EXPECT_EQ(CModelList::GetSRAMDatalinkNumber(FRAME_RELAY), 4);
    EXPECT_EQ(CModelList::GetSRAMDatalinkNumber(SDLC_RELAY), 5);
    EXPECT_EQ(CModelList::GetSRAMDatalinkNumber(SDLC), 6);
    EXPECT_EQ(CModelList::GetSRAMDatalinkNumber(V25_BIS), 7);
    std::set<WORD> numbers;
    // insert returns false for a repeated number, so each listed type must have a number of its
    // own.
    for (DATALINK_TYPE type : {PPP, RADUROR_SERIAL, FRAME_RELAY, V25_BIS, NO_DATALINK, SDLC, SDLC_RELAY,
                               MULTILINK_PROTOCOL, ISDN_BASIC, ISDN_E1_PRIMARY, ISDN_T1_PRIMARY})
        EXPECT_TRUE(numbers.insert(CModelList::GetSRAMDatalinkNumber(type)).second) << type;
}

// The catalogue of the install directory named by the registry.
using InstalledCatalogue = testkit::InstallTest;

// Writes the shipped file into the fixture's install data directory. The default-constructed
// catalogue must read it from there, describe the same as one loaded by explicit path, and show no
// message.
TEST_F(InstalledCatalogue, ReadsRoutersIniOfTheInstallDirectory)
{
    install.WriteDataFile("routers.ini", testkit::ReadFileBytes(ShippedPath()));
    const CModelList catalogue;
    EXPECT_EQ(Describe(catalogue), Describe(CModelList(CString(ShippedPath().c_str()))));
    EXPECT_TRUE(prompter.Texts().empty());
}

// Without the data file, default construction ends the process with exit code 1. Before that it
// shows two messages: the reader's missing-file message and the catalogue's own failure message.
TEST_F(InstalledCatalogue, MissingFileEndsTheProcessAfterTwoMessages)
{
    const std::optional<UINT> exitCode = testkit::ExitCodeOf([] { const CModelList catalogue; });
    EXPECT_EQ(exitCode, std::optional<UINT>(1));
    EXPECT_EQ(prompter.Texts(), (std::vector<std::string>{"File " + install.DataPath("routers.ini") +
                                                              " Error : The file could not be located.",
                                                          "Failed to open Router Definition File"}));
}

} // namespace
