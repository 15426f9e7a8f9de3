// The system settings record writers: images written for a big-endian and a
// little-endian model of the shipped catalogue, read back and listed against
// reviewed golden files, and the fields that a listing does not show.
#include "ambrel/system/system.h"
#include "ambrel/tests/ambreltest.h"
#include "ambrel/tests/systemmodels.h"
#include "common/encryptpass.h"
#include "sram/sram.h"

using namespace ambreltest;

namespace
{
// Fills SystemModels through named fill functions, writes them into a CSRAMFile with a
// TestDocument of version "3.1", and checks the resulting records. The first test compares whole
// listings of each image, for a big-endian and a little-endian model, with golden files named
// after each ImageCase. The later tests use Find to read individual fields the listings do not
// show, from big-endian images made by Image. Any change to a fill function changes its golden
// listings.
void EnableTime(CSystemDayTime& dayTime, const char* host, int interval, const char* offset)
{
    // Of these two flags, the in-use test clears only m_bUpdatesActive, and the image it writes
    // holds no records at all.
    dayTime.m_bUpdatesEnabled = TRUE;
    dayTime.m_bUpdatesActive = TRUE;
    dayTime.m_TimeHost = CString(host);
    // The interval index is set first, then the offset text is parsed to seconds. "+01:00" here
    // and "+1:00" in EdgeCases both give 3600, which is read back as the zone.
    dayTime.SetUpdateInterval(interval);
    dayTime.SetTimeOffset(offset);
}

// A routing router with two users, one community with one trap host, an
// enabled relay with one server, time updates, out-of-band management and
// dump and boot files.
void TypicalRoutingRouter(SystemModels& models)
{
    CGeneral& general = models.general;
    general.m_strRouterName = "core-gw";
    general.m_strContactName = "Network Operations";
    general.m_strLocation = "Building 4";
    general.m_nConsoleSpeed = CGeneral::Speed19200;
    general.m_InBandAddressMask.SetAddressMask("192.168.1.1", "255.255.255.0");
    general.m_bGatewayConfigured = TRUE;
    general.m_DefaultGateway = CString("192.168.1.254");
    models.users.m_bConsoleLogin = TRUE;
    models.users.AddUser(MakeUser("admin", "secret1", CUserData::Administrator));
    models.users.AddUser(MakeUser("watch", "look", CUserData::Monitor));
    models.snmp.AddCommunity(MakeCommunity("public", CSNMPCommunity::TrapsGetsAndSets, {"192.168.1.10"}));
    models.bootp.m_bRelayEnabled = TRUE;
    models.bootp.m_nRetryTimer = 5;
    models.bootp.AddServerAddress(new CIPAddress(CString("192.168.1.20")));
    EnableTime(models.dayTime, "192.168.1.30", CSystemDayTime::Every24Hours, "+01:00");
    models.hub.m_bOutOfBandConfigured = TRUE;
    models.hub.m_OutOfBandAddress = CString("10.0.0.1");
    CDumpFileDoc& dump = models.dumpFiles;
    dump.m_bDumpingEnabled = TRUE;
    dump.m_bMakeFileNameUnique = TRUE;
    auto* lan = new CBootInterfaceAddress;
    lan->m_AddressMask.SetAddressMask("192.168.1.1", "255.255.255.0");
    lan->m_bDumpingEnabled = TRUE;
    // Of these two interfaces only this one has dumping enabled, and the routing image holds a
    // single BTADDR instance.
    dump.AddInterfaceAddress(lan);
    dump.AddInterfaceAddress(new CBootInterfaceAddress); // dumping off
    auto* crash = new CBootFileInfo;
    crash->m_strName = "crash";
    crash->m_strFileName = "dumps/core-gw.dmp";
    crash->m_HostAddress = CString("192.168.1.20");
    crash->m_GatewayAddress = CString("192.168.1.254");
    dump.AddFile(crash);
    auto* boot = new CBootFileInfo;
    boot->m_bIsDumpFile = FALSE;
    boot->m_strName = "image";
    boot->m_strFileName = "images/router.img";
    boot->m_HostAddress = CString("192.168.1.20");
    boot->m_dwTftpTimeout = 30;
    dump.AddFile(boot);
    // Validate sets the dump models' valid flags; its result and messages are ignored. EdgeCases
    // sets m_bValid by hand instead.
    CErrorList errors;
    dump.Validate(errors);
}

void BridgeOnly(SystemModels& models)
{
    // A bridge-only router with in-band interface 1 gets IPHOST and IPHGWADDR records, and no RTID
    // or NETRT record.
    models.general.m_bBridgeOnly = TRUE;
    models.general.m_nInBandInterface = 1;
    models.general.m_InBandAddressMask.SetAddressMask("10.2.0.5", "255.255.0.0");
    models.general.m_bGatewayConfigured = TRUE;
    models.general.m_DefaultGateway = CString("10.2.0.1");
}

// The writers' edge cases in one image.
void EdgeCases(SystemModels& models)
{
    // Autobaud is written as a raw baud of 0.
    models.general.m_nConsoleSpeed = CGeneral::SpeedAutobaud;
    // 100 characters is more than the contact field holds, so the golden listing shows the cut
    // text.
    models.general.m_strContactName = CString(std::string(100, 'c').c_str()); // cut to the field
    // An empty location writes no LOCATION record.
    models.general.m_strLocation = "";
    models.users.AddUser(MakeUser("oper", "op13", CUserData::Operator));
    models.users.AddUser(MakeUser("nolevel", "n1", CUserData::LevelNone));
    // Only oper and nolevel are written: this user's password is refused and the next is not in
    // use. That makes 2 USER instances out of 4 users.
    models.users.AddUser(MakeUser("refused", std::string(ENCRYPTPASS_MAX_LENGTH + 1, 'x').c_str(), 2));
    auto* unused = MakeUser("unused", "u", CUserData::Administrator);
    unused->m_bInUse = FALSE;
    models.users.AddUser(unused);
    models.snmp.AddCommunity(MakeCommunity("gets", CSNMPCommunity::GetsOnly, {"10.0.0.1", "10.0.0.2"}));
    models.snmp.AddCommunity(MakeCommunity("all", CSNMPCommunity::TrapsGetsAndSets, {"10.0.1.1"}));
    // The header is written with the real counts, 2 and 3, not these.
    models.snmp.m_nCommunityCount = 7; // the page's counts are not what is written
    models.snmp.m_nTrapAddressCount = 9;
    // Relay stays disabled, so there is no BOOTP record, but both server addresses still get
    // BTPADD instances.
    models.bootp.AddServerAddress(new CIPAddress(CString("10.0.0.5")));
    models.bootp.AddServerAddress(new CIPAddress(CString("10.0.0.6")));
    // Weekly is 10080 minutes.
    EnableTime(models.dayTime, "10.1.1.1", CSystemDayTime::Weekly, "+1:00");
    // Set by hand in place of Validate. The BTDUMP and BTUNIQ records are then written, both with
    // 0.
    models.dumpFiles.m_bValid = TRUE;
}

struct ImageCase
{
    // Becomes part of the golden names: "system-<name>-big.txt" and "system-<name>-little.txt".
    const char* name;
    void (*fill)(SystemModels&);
};

const ImageCase ImageCases[] = {
    {"defaults", [](SystemModels&) {}},
    {"routing", &TypicalRoutingRouter},
    {"bridge", &BridgeOnly},
    {"edge", &EdgeCases},
};

std::string Listing(CRouterModel* model, void (*fill)(SystemModels&))
{
    return ImageListing(model,
                        [fill](CSRAMFile& image)
                        {
                            // Fresh models and document on each call, so both byte orders are
                            // written from identical input.
                            SystemModels models;
                            fill(models);
                            // Version "3.1" is written to the VERS record as 0x0301.
                            TestDocument document("3.1");
                            models.Write(image, document);
                        });
}

// The records the writers add, with their models filled by fill.
std::unique_ptr<CSRAMFile> Image(void (*fill)(SystemModels&))
{
    auto image = std::make_unique<CSRAMFile>();
    // The field tests read big-endian images only.
    image->SetRouterModel(BigEndianModel());
    SystemModels models;
    fill(models);
    TestDocument document("3.1");
    models.Write(*image, document);
    return image;
}

template <class Record> Record* Find(CSRAMFile& image)
{
    // Asks for instance 1 and gets null when there is none. The cast relies on each block and
    // record number holding records of that class.
    return static_cast<Record*>(image.FindRecord(Record::BlockNumber, Record::RecordNumber, 1));
}
} // namespace

TEST(SystemWriters, ListingsOfBothByteOrdersMatchTheGoldenFiles)
{
    // Both catalogue models must exist before their images are written.
    ASSERT_NE(nullptr, BigEndianModel());
    ASSERT_NE(nullptr, LittleEndianModel());
    for (const ImageCase& row : ImageCases)
    {
        SCOPED_TRACE(row.name);
        ExpectMatchesGolden(Listing(BigEndianModel(), row.fill),
                            std::string("system-") + row.name + "-big.txt");
        ExpectMatchesGolden(Listing(LittleEndianModel(), row.fill),
                            std::string("system-") + row.name + "-little.txt");
    }
}

TEST(SystemWriters, NewDocumentRecords)
{
    auto image = Image([](SystemModels&) {});
    // A new document writes no HOST and no RTID record, and 5 records in all.
    EXPECT_EQ(nullptr, Find<CHOSTRecord>(*image));
    ASSERT_NE(nullptr, Find<CVERSRecord>(*image));
    EXPECT_EQ(0x0301, Find<CVERSRecord>(*image)->get_version());
    EXPECT_EQ(CString("[Not Configured]"), Find<CCONTACTRecord>(*image)->get_contact());
    EXPECT_EQ(CString("[Not Configured]"), Find<CLOCATIONRecord>(*image)->get_location());
    EXPECT_EQ(9600u, Find<CBAUDRATERecord>(*image)->get_raw_baud());
    EXPECT_EQ(nullptr, Find<CRTIDRecord>(*image));
    ASSERT_NE(nullptr, Find<CSNMPHEADERRecord>(*image));
    EXPECT_TRUE(Find<CSNMPHEADERRecord>(*image)->get_enabled());
    EXPECT_EQ(0, Find<CSNMPHEADERRecord>(*image)->get_numCommunity());
    // The trap UDP port written for SNMP is 162.
    EXPECT_EQ(162, Find<CSNMPHEADERRecord>(*image)->get_trapUdpPort());
    EXPECT_EQ(5u, image->GetRecordCount()); // VERS, CONTACT, LOCATION, BAUDRATE, SNMPHEADER
}

TEST(SystemWriters, UsersHoldTheScrambledPasswordAndThePermissionWord)
{
    auto image = Image(&EdgeCases);
    ASSERT_EQ(2, image->GetInstanceCount(CUSERRecord::BlockNumber, CUSERRecord::RecordNumber));
    CString scrambled = "op13";
    // The same scrambling applied to a copy of the plain text must match what was stored.
    encryptpass(scrambled);
    auto* oper = Find<CUSERRecord>(*image);
    ASSERT_NE(nullptr, oper);
    EXPECT_EQ(CString("oper"), oper->get_name());
    EXPECT_EQ(scrambled, oper->get_password());
    EXPECT_NE(CString("op13"), oper->get_password());
    // Operator is written as 13.
    EXPECT_EQ(13, oper->get_permission());
    // Records of one kind all carry instance 1; the second user is seen alone.
    CSRAMFile single;
    single.SetRouterModel(BigEndianModel());
    std::unique_ptr<CUserData> noLevel(MakeUser("nolevel", "n1", CUserData::LevelNone));
    noLevel->WriteToSRAM(&single, nullptr);
    EXPECT_EQ(1, Find<CUSERRecord>(single)->get_permission());
    // EdgeCases never sets m_bConsoleLogin, and no CCLOG record is written.
    EXPECT_EQ(nullptr, Find<CCLOGRecord>(*image));
}

TEST(SystemWriters, TwoCommunitiesShareOneAddressRecord)
{
    auto image = Image(&EdgeCases);
    auto* header = Find<CSNMPHEADERRecord>(*image);
    EXPECT_EQ(2, header->get_numCommunity());
    // Three trap addresses across both communities: two for gets, one for all.
    EXPECT_EQ(3, header->get_numAddr());
    auto* communities = Find<CSNMPCOMMUNITYRecord>(*image);
    ASSERT_EQ(2, communities->GetCommunityCount());
    EXPECT_EQ(CString("gets"), communities->get_name(0));
    // 4 is the length of "gets".
    EXPECT_EQ(4, communities->get_namelen(0));
    EXPECT_EQ(1, communities->get_accesstype(0));
    EXPECT_EQ(2, communities->get_accesstype(1));
    EXPECT_EQ(1u, communities->get_trapflags(1));
    auto* addresses = Find<CSNMPAddressRecord>(*image);
    ASSERT_EQ(3, addresses->get_address_count());
    // Each address is tied to its community by list position: 0, 0, then 1.
    EXPECT_EQ(0, addresses->get_community_index(0));
    EXPECT_EQ(0, addresses->get_community_index(1));
    EXPECT_EQ(1, addresses->get_community_index(2));
    EXPECT_EQ(CString("10.0.1.1"), addresses->get_ip_addr(2).GetIPAddress());
}

TEST(SystemWriters, RelayTimeAndDumpEdgeCases)
{
    auto image = Image(&EdgeCases);
    EXPECT_EQ(nullptr, Find<CBOOTPRecord>(*image));
    EXPECT_EQ(2, image->GetInstanceCount(CBTPADDRecord::BlockNumber, CBTPADDRecord::RecordNumber));
    auto* dayTime = Find<CDAYTIMERecord>(*image);
    ASSERT_NE(nullptr, dayTime);
    EXPECT_EQ(10080, dayTime->get_update(0));
    EXPECT_EQ(3600, dayTime->get_zone());
    EXPECT_EQ(CString("10.1.1.1"), dayTime->get_host(0).GetIPAddress());
    EXPECT_EQ(0, dayTime->get_update(7));
    EXPECT_EQ(0, Find<CBTDUMPRecord>(*image)->get_bol_val());
    EXPECT_EQ(0, Find<CBTUNIQRecord>(*image)->get_bol_val());
    EXPECT_EQ(0u, Find<CBAUDRATERecord>(*image)->get_raw_baud());
    EXPECT_EQ(nullptr, Find<CLOCATIONRecord>(*image));
}

TEST(SystemWriters, InUseFlagsAndConditions)
{
    auto image = Image(
        [](SystemModels& models)
        {
            TypicalRoutingRouter(models);
            models.general.m_bInUse = FALSE;
            models.users.m_bInUse = FALSE;
            models.snmp.m_bInUse = FALSE;
            models.bootp.m_bInUse = FALSE;
            models.hub.m_bInUse = FALSE;
            models.dayTime.m_bUpdatesActive = FALSE;
            models.dumpFiles.m_bValid = FALSE;
        });
    // With every in-use flag off, updates inactive and dump files invalid, nothing is written.
    EXPECT_EQ(0u, image->GetRecordCount());

    auto routing = Image(&TypicalRoutingRouter);
    auto* route = Find<CNETRTRecord>(*routing);
    ASSERT_NE(nullptr, route);
    EXPECT_EQ(CString("0.0.0.0"), route->get_rte_dst().GetIPAddress());
    EXPECT_EQ(CString("192.168.1.254"), route->get_rte_via().GetIPAddress());
    EXPECT_EQ(nullptr, Find<CIPHOSTRecord>(*routing));
    EXPECT_EQ(1, routing->GetInstanceCount(CBTADDRRecord::BlockNumber, CBTADDRRecord::RecordNumber));

    auto bridge = Image(&BridgeOnly);
    EXPECT_EQ(1, Find<CIPHOSTRecord>(*bridge)->get_iadd_ifc());
    EXPECT_NE(nullptr, Find<CIPHGWADDRRecord>(*bridge));
    EXPECT_EQ(nullptr, Find<CRTIDRecord>(*bridge));
    EXPECT_EQ(nullptr, Find<CNETRTRecord>(*bridge));
}

TEST(SystemWriters, TheCommunityWriterAddsAMissingCommunityRecord)
{
    CSRAMFile image;
    image.SetRouterModel(BigEndianModel());
    std::unique_ptr<CSNMPCommunity> community(
        MakeCommunity("lonely", CSNMPCommunity::GetsOnly, {"10.0.0.1"}));
    // Given an image with no community record, the writer adds one itself and returns 1.
    EXPECT_EQ(1, community->WriteToSRAM(&image, nullptr, 0));
    ASSERT_NE(nullptr, Find<CSNMPCOMMUNITYRecord>(image));
    EXPECT_EQ(CString("lonely"), Find<CSNMPCOMMUNITYRecord>(image)->get_name(0));
    EXPECT_EQ(1, Find<CSNMPAddressRecord>(image)->get_address_count());
}
