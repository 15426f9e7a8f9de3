// Archive forms of the protocol channel base, the system settings models and
// the dump and boot file settings: hand-derived bytes of the defaults and of
// populated models, round trips, unknown versions and truncated archives.
#include "ambrel/system/system.h"
#include "ambrel/tests/ambreltest.h"
#include "ambrel/tests/systemarchivebytes.h"
#include "ambrel/tests/systemmodels.h"

#include <memory>

using namespace ambreltest;

namespace
{
// Returns the hex text StoredHex gives for what model.Serialize writes, so a test can compare it
// with the hand-derived strings below.
template <class Model> std::string Store(Model& model)
{
    return StoredHex([&](CArchive& ar) { model.Serialize(ar); });
}

// Runs model.Serialize against a loading archive made from hex; any exception it throws reaches
// the caller, where AppExceptionText or ThrowsArchiveException can inspect it.
template <class Model> void Load(Model& model, const std::string& hex)
{
    LoadHex(hex, [&](CArchive& ar) { model.Serialize(ar); });
}

// ---- Populated models ----

std::unique_ptr<CGeneral> PopulatedGeneral()
{
    // Each field here is set away from its default so it shows in GeneralPopulated; m_strLocation
    // is left empty, so an empty string is also covered inside a populated record.
    auto general = std::make_unique<CGeneral>();
    general->m_bValid = TRUE;
    general->m_bBridgeOnly = TRUE;
    general->m_nConsoleSpeed = CGeneral::SpeedNone;
    general->m_nInBandInterface = 2;
    general->m_strRouterName = "edge";
    general->m_strContactName = "noc";
    general->m_strLocation = "";
    general->m_bGatewayConfigured = TRUE;
    // The address, mask and hardware address are given as text and parsed by their setters, and
    // the stored form holds them as text again.
    general->m_InBandAddressMask.SetAddressMask("10.1.1.1", "255.255.255.0");
    general->m_DefaultGateway = CString("10.1.1.254");
    general->m_RouterHardwareAddress.SetMACAddress("00-A0-24-01-02-03");
    return general;
}

std::unique_ptr<CHubMembership> PopulatedHub()
{
    // Every hub field is set away from the values in HubDefaults, whose fields after the flags are
    // all FF bytes.
    auto hub = std::make_unique<CHubMembership>();
    hub->m_bOutOfBandConfigured = TRUE;
    hub->m_OutOfBandAddress = CString("172.16.0.9");
    hub->m_nHubInterface = 3;
    hub->m_bHubMember = TRUE;
    hub->m_nHubType = CHubMembership::HubWexlet;
    hub->m_nConnectorPosition = CHubMembership::ConnectorBack;
    return hub;
}

std::unique_ptr<CBootpForwarding> PopulatedBootp()
{
    auto bootp = std::make_unique<CBootpForwarding>();
    bootp->m_bRelayEnabled = TRUE;
    // 0x0102 has two different bytes, so BootpPopulated shows it low byte first as 02 01. The
    // retry timer 30 follows as 1E 00, and then the count of the two server addresses as 02 00.
    bootp->m_nMaximumHops = 0x0102;
    bootp->m_nRetryTimer = 30;
    bootp->AddServerAddress(new CIPAddress(CString("10.0.0.5")));
    bootp->AddServerAddress(new CIPAddress(CString("10.0.0.6")));
    return bootp;
}

std::unique_ptr<CSNMP> PopulatedSnmp()
{
    auto snmp = std::make_unique<CSNMP>();
    snmp->m_bSetUp = TRUE;
    // Both counts are set to three by hand so they agree with the three communities added below.
    snmp->m_nCommunityCount = 3;
    snmp->m_nTrapAddressCount = 3;
    snmp->AddCommunity(MakeCommunity("public", CSNMPCommunity::GetsOnly, {"10.0.0.1"}));
    snmp->AddCommunity(MakeCommunity("private", CSNMPCommunity::GetsAndSets, {"10.0.0.2", "10.0.0.3"}));
    snmp->AddCommunity(MakeCommunity("traps", CSNMPCommunity::TrapsOnly, {}));
    // Only the third community gets these trap flags; its record holds 11 00 00 00 while the other
    // two keep 01 00 00 00.
    snmp->GetCommunity(2)->m_dwTrapFlags = 0x11;
    return snmp;
}

std::unique_ptr<CUsers> PopulatedUsers()
{
    auto users = std::make_unique<CUsers>();
    users->m_bConsoleLogin = TRUE;
    // The first password contains a space, and the second user has an empty password and
    // LevelNone, so UsersPopulated covers both an empty string and that level.
    users->AddUser(MakeUser("admin", "Se cret", CUserData::Administrator));
    users->AddUser(MakeUser("ops", "", CUserData::LevelNone));
    return users;
}

std::unique_ptr<CSystemDayTime> PopulatedDayTime()
{
    auto dayTime = std::make_unique<CSystemDayTime>();
    dayTime->m_bUpdatesActive = TRUE;
    dayTime->m_bUpdatesEnabled = TRUE;
    dayTime->m_TimeHost = CString("10.1.1.1");
    // Weekly is turned into 10080 minutes (7 × 24 × 60) when the model is stored, written 60 27 00
    // 00. The offset -3:30 becomes -12600 seconds, which is -(3 × 3600 + 30 × 60), written C8 CE
    // FF FF.
    dayTime->m_nUpdateInterval = CSystemDayTime::Weekly;
    dayTime->m_strOffset = "-3:30";
    dayTime->m_nOffsetSeconds = 77; // recomputed when stored
    return dayTime;
}

std::unique_ptr<CDumpFileDoc> PopulatedDumpFiles()
{
    auto dump = std::make_unique<CDumpFileDoc>();
    dump->m_bDumpingEnabled = TRUE;
    dump->m_bValid = TRUE;
    // The first interface entry has a real address and dumping on. The second entry is left at its
    // defaults, so DumpPopulated contains both forms of the entry.
    auto* lan = new CBootInterfaceAddress;
    lan->m_dwInterfaceNumber = 1;
    lan->m_AddressMask.SetAddressMask("10.1.1.1", "255.255.255.0");
    lan->m_bDumpingEnabled = TRUE;
    dump->AddInterfaceAddress(lan);
    dump->AddInterfaceAddress(new CBootInterfaceAddress);
    // One dump file whose strings are a single letter and a short name, keeping its record short.
    auto* file = new CBootFileInfo;
    file->m_strName = "d";
    file->m_strFileName = "c.dmp";
    file->m_HostAddress = CString("10.0.0.7");
    dump->AddFile(file);
    return dump;
}

// ---- Expected bytes ----

const std::string GeneralPopulated =
    Join({Stamp1, "01 01 01 FF FF FF FF 02", HexString("edge"), HexString("noc"), "00", "01",
          Address("10.1.1.1", "01"), Address("255.255.255.0", "01"), "01", Address("10.1.1.254", "01"), Zeros,
          Zeros, HexString("00A024010203"), "01"});

const std::string HubPopulated =
    Join({Stamp1, "00 01 01 01 02 00 00 00 01 00 00 00 03", Address("172.16.0.9", "01")});

const std::string BootpPopulated =
    Join({Stamp1, "00 01 01 02 01 1E 00 02 00", Address("10.0.0.5", "01"), Address("10.0.0.6", "01")});

std::string CommunityBytes(const std::string& access, const std::string& flags, const std::string& name,
                           std::initializer_list<const char*> addresses)
{
    std::string bytes = Join({Stamp1, "01", access, "00", flags, HexString(name)});
    char count[8];
    std::snprintf(count, sizeof count, "%02X 00", static_cast<unsigned>(addresses.size()));
    bytes = Join({bytes, count});
    for (const char* address : addresses)
        bytes = Join({bytes, Address(address, "01"), Address("255.255.255.0", "01"), "01"});
    return bytes;
}

const std::string SnmpPopulated =
    Join({Stamp1, "00 01 01 01 03 03 00 A2 00 03 00",
          CommunityBytes("01 00 00 00", "01 00 00 00", "public", {"10.0.0.1"}),
          CommunityBytes("03 00 00 00", "01 00 00 00", "private", {"10.0.0.2", "10.0.0.3"}),
          CommunityBytes("00 00 00 00", "11 00 00 00", "traps", {})});

const std::string UsersPopulated =
    Join({Stamp1, "00 01 01 02 00", Stamp1, "01", HexString("admin"), HexString("Se cret"), "02 00 00 00",
          Stamp1, "01", HexString("ops"), "00", "FF FF FF FF"});

const std::string DayTimePopulated = Join({Stamp1, "00 01 01 04 00 00 00 60 27 00 00", HexString("-3:30"),
                                           "C8 CE FF FF", Address("10.1.1.1", "01")});

// Builds the record CArchive writes the first time it meets an object's class: FF FF and 01 00,
// then the name length in two bytes and the name's characters. CBootFileInfo has 13 characters, so
// its length is written 0D 00.
std::string ClassRecord(const std::string& name)
{
    char length[8];
    std::snprintf(length, sizeof length, "%02X 00", static_cast<unsigned>(name.size()));
    std::string hexName = ToHex(name);
    return Join({"FF FF 01 00", length, hexName});
}

// The interface list gives its count 02 00 and one ClassRecord. The second entry carries only 01
// 80, a reference to the class already written, in place of a second record. The file list then
// has its own count 01 00 and its own ClassRecord.
const std::string DumpPopulated = Join({Stamp1,
                                        "01 00 01",
                                        "02 00",
                                        ClassRecord("CBootInterfaceAddress"),
                                        Stamp2,
                                        "01 00 00 00 00",
                                        Address("10.1.1.1", "01"),
                                        Address("255.255.255.0", "01"),
                                        "01",
                                        "01",
                                        "01 80",
                                        Stamp2,
                                        "00 00 00 00 00",
                                        Address("0.0.0.0", "01"),
                                        Address("255.0.0.0", "01"),
                                        "00",
                                        "00",
                                        "01 00",
                                        ClassRecord("CBootFileInfo"),
                                        Stamp1,
                                        HexString("d"),
                                        HexString("c.dmp"),
                                        "0A 00 00 00 01 01",
                                        Address("10.0.0.7", "01"),
                                        Address("0.0.0.0", "00")});

// ---- One table over every class ----

struct ArchiveCase
{
    // Used both as the SCOPED_TRACE label and as the start of the expected "Invalid Class Version"
    // text.
    const char* className;
    // Each call builds a new object, so every test and every row starts from an untouched model.
    std::function<std::unique_ptr<CObject>()> makeDefault;
    std::function<std::unique_ptr<CObject>()> makePopulated;
    std::string defaults;
    std::string populated;
    // A stamp version the class must reject. It is 2 for classes stored with Stamp1, and 3 for
    // CBootInterfaceAddress, whose stored stamp is Stamp2 and which also reads version 1.
    int unknownVersion;
};

// Wraps new T in a factory that returns it as CObject, so rows of different classes fit one type.
template <class T> std::function<std::unique_ptr<CObject>()> Default()
{
    return [] { return std::unique_ptr<CObject>(new T); };
}

// Adapts a typed maker such as PopulatedGeneral; release moves the object from the typed
// unique_ptr into the CObject one.
template <class T> std::function<std::unique_ptr<CObject>()> From(std::unique_ptr<T> (*make)())
{
    return [make] { return std::unique_ptr<CObject>(make().release()); };
}

std::unique_ptr<CProtocolChannel> PopulatedChannel()
{
    auto channel = std::make_unique<CProtocolChannel>();
    // Clearing configured is the channel's only populated change; it turns the first byte after
    // the stamp from 01 to 00 in the row below.
    channel->SetConfigured(FALSE);
    return channel;
}

std::unique_ptr<CBootFileInfo> PopulatedBootFile()
{
    auto file = std::make_unique<CBootFileInfo>();
    file->m_bIsDumpFile = FALSE;
    file->m_strName = "b";
    file->m_strFileName = "r.img";
    // 0x01020304 is stored as 04 03 02 01, where the default timeout shows as 0A 00 00 00, so the
    // byte order is plain to see.
    file->m_dwTftpTimeout = 0x01020304;
    file->m_GatewayAddress = CString("10.0.0.1");
    return file;
}

std::unique_ptr<CBootInterfaceAddress> PopulatedInterfaceAddress()
{
    auto entry = std::make_unique<CBootInterfaceAddress>();
    entry->m_bValid = TRUE;
    // Only the validity and the interface number change, so the populated row differs from the
    // default only in 07 00 00 00 01.
    entry->m_dwInterfaceNumber = 7;
    return entry;
}

std::unique_ptr<CSNMPCommunity> PopulatedCommunity()
{
    return std::unique_ptr<CSNMPCommunity>(MakeCommunity("public", CSNMPCommunity::GetsOnly, {"10.0.0.1"}));
}

std::unique_ptr<CUserData> PopulatedUser()
{
    return std::unique_ptr<CUserData>(MakeUser("admin", "Se cret", CUserData::Administrator));
}

const std::vector<ArchiveCase>& ArchiveCases()
{
    // Built on the first call and shared by all four table tests.
    static const std::vector<ArchiveCase> cases = {
        {"CProtocolChannel", Default<CProtocolChannel>(), From(&PopulatedChannel), Join({Stamp1, "01 01"}),
         Join({Stamp1, "00 01"}), 2},
        {"CGeneral", Default<CGeneral>(), From(&PopulatedGeneral), GeneralDefaults, GeneralPopulated, 2},
        {"CHubMembership", Default<CHubMembership>(), From(&PopulatedHub), HubDefaults, HubPopulated, 2},
        {"CBootpForwarding", Default<CBootpForwarding>(), From(&PopulatedBootp), BootpDefaults,
         BootpPopulated, 2},
        {"CSNMP", Default<CSNMP>(), From(&PopulatedSnmp), SnmpDefaults, SnmpPopulated, 2},
        {"CSNMPCommunity", Default<CSNMPCommunity>(), From(&PopulatedCommunity),
         Join({Stamp1, "01 FF FF FF FF 00 01 00 00 00 00 00 00"}),
         CommunityBytes("01 00 00 00", "01 00 00 00", "public", {"10.0.0.1"}), 2},
        {"CUsers", Default<CUsers>(), From(&PopulatedUsers), UsersDefaults, UsersPopulated, 2},
        {"CUserData", Default<CUserData>(), From(&PopulatedUser), Join({Stamp1, "01 00 00 FF FF FF FF"}),
         Join({Stamp1, "01", HexString("admin"), HexString("Se cret"), "02 00 00 00"}), 2},
        {"CSystemDayTime", Default<CSystemDayTime>(), From(&PopulatedDayTime), DayTimeDefaults,
         DayTimePopulated, 2},
        {"CDumpFileDoc", Default<CDumpFileDoc>(), From(&PopulatedDumpFiles), DumpDefaults, DumpPopulated, 2},
        {"CBootFileInfo", Default<CBootFileInfo>(), From(&PopulatedBootFile),
         Join({Stamp1, "00 00 0A 00 00 00 01 01", Address("0.0.0.0", "00"), Address("0.0.0.0", "00")}),
         Join({Stamp1, HexString("b"), HexString("r.img"), "04 03 02 01 01 00", Address("0.0.0.0", "00"),
               Address("10.0.0.1", "01")}),
         2},
        {"CBootInterfaceAddress", Default<CBootInterfaceAddress>(), From(&PopulatedInterfaceAddress),
         Join({Stamp2, "00 00 00 00 00", Address("0.0.0.0", "01"), Address("255.0.0.0", "01"), "00 00"}),
         Join({Stamp2, "07 00 00 00 01", Address("0.0.0.0", "01"), Address("255.0.0.0", "01"), "00 00"}), 3},
    };
    return cases;
}

// Calls Serialize through a CObject reference, so each row's own override runs although the table
// holds only CObject pointers.
void Serialize(CObject& object, CArchive& ar)
{
    object.Serialize(ar);
}

std::string StoreObject(CObject& object)
{
    return StoredHex([&](CArchive& ar) { Serialize(object, ar); });
}

void LoadObject(CObject& object, const std::string& hex)
{
    LoadHex(hex, [&](CArchive& ar) { Serialize(object, ar); });
}

// The stored bytes with another version in the stamp.
std::string WithVersion(const std::string& hex, int version)
{
    // Replaces the first two hex digits, which are the stamp's first byte, with the version. For
    // version 2, "01 00 A2 AA …" becomes "02 00 A2 AA …". The four-char buffer holds two digits
    // and the terminator, so versions up to 255 fit.
    char first[4];
    std::snprintf(first, sizeof first, "%02X", version);
    return first + hex.substr(2);
}
} // namespace

TEST(SystemArchive, DefaultsAndPopulatedModelsStoreTheirExactBytes)
{
    // Checks that every row's default and populated models store exactly their hand-derived bytes.
    for (const ArchiveCase& row : ArchiveCases())
    {
        SCOPED_TRACE(row.className);
        EXPECT_EQ(row.defaults, StoreObject(*row.makeDefault()));
        EXPECT_EQ(row.populated, StoreObject(*row.makePopulated()));
    }
}

TEST(SystemArchive, PopulatedBytesLoadBackIntoAFreshModel)
{
    for (const ArchiveCase& row : ArchiveCases())
    {
        SCOPED_TRACE(row.className);
        auto loaded = row.makeDefault();
        // Round trip: the populated bytes are read into a default model and stored again, and
        // equal bytes show that every field was read back.
        LoadObject(*loaded, row.populated);
        EXPECT_EQ(row.populated, StoreObject(*loaded));
    }
}

TEST(SystemArchive, AnUnknownVersionThrowsTheClassTextAndChangesNothing)
{
    for (const ArchiveCase& row : ArchiveCases())
    {
        SCOPED_TRACE(row.className);
        auto model = row.makeDefault();
        // The model's bytes before the rejected load, compared afterwards to show that the version
        // check threw before any field changed.
        const std::string before = StoreObject(*model);
        EXPECT_EQ(
            std::string(row.className) + " Invalid Class Version",
            AppExceptionText([&] { LoadObject(*model, WithVersion(row.populated, row.unknownVersion)); }));
        EXPECT_EQ(before, StoreObject(*model));
    }
}

TEST(SystemArchive, EveryTruncationThrowsTheArchiveExceptionAndChangesNothing)
{
    for (const ArchiveCase& row : ArchiveCases())
    {
        SCOPED_TRACE(row.className);
        const std::string bytes = FromHex(row.populated);
        auto model = row.makeDefault();
        const std::string before = StoreObject(*model);
        // Every prefix from the empty archive up to one byte short must throw; the full length is
        // left out because it loads.
        for (std::size_t length = 0; length < bytes.size(); ++length)
        {
            SCOPED_TRACE(length);
            // One model serves every length, so each failed load must leave it at its defaults, or
            // later prefixes and the final comparison would see the leftovers.
            EXPECT_TRUE(ThrowsArchiveException([&] { LoadObject(*model, ToHex(bytes.substr(0, length))); }));
            EXPECT_EQ(before, StoreObject(*model));
        }
    }
}

TEST(SystemArchive, ChannelFlagsRoundTripAndTheItemTextIsEmpty)
{
    CProtocolChannel channel;
    // A new channel starts configured, enabled and supported.
    EXPECT_TRUE(channel.IsConfigured());
    EXPECT_TRUE(channel.IsEnabled());
    EXPECT_TRUE(channel.IsSupported());
    EXPECT_EQ(CString(), channel.GetItemText());
    channel.SetEnabled(FALSE);
    CProtocolChannel loaded;
    Load(loaded, Store(channel));
    EXPECT_TRUE(loaded.IsConfigured());
    EXPECT_FALSE(loaded.IsEnabled());
    CProtocolChannel copy;
    copy.SetConfigured(FALSE);
    // Assign takes the configured flag from loaded, overwriting the FALSE set just before it,
    // along with the cleared enabled flag.
    copy.Assign(loaded);
    EXPECT_TRUE(copy.IsConfigured());
    EXPECT_FALSE(copy.IsEnabled());
}

namespace
{
// A channel with a field of its own, to see ResetToDefaults reach it.
class MetricChannel : public CProtocolChannel
{
public:
    void SetDefaults() override
    {
        // Calls the base first so the channel's flags are reset too, then restores the field this
        // subclass adds.
        CProtocolChannel::SetDefaults();
        m_metric = 1;
    }
    int m_metric = 1;
};
} // namespace

TEST(SystemArchive, ResetToDefaultsRestoresTheSubclassDefaults)
{
    MetricChannel channel;
    channel.m_metric = 9;
    channel.SetEnabled(FALSE);
    // Passes only if ResetToDefaults reaches the override through the virtual SetDefaults,
    // resetting both m_metric and the enabled flag.
    channel.ResetToDefaults();
    EXPECT_EQ(1, channel.m_metric);
    EXPECT_TRUE(channel.IsEnabled());
}

TEST(SystemArchive, AVersionOneInterfaceEntryReadsWithDumpingOff)
{
    CBootInterfaceAddress entry;
    // Set TRUE first, so the check below shows that the version 1 load clears the flag rather than
    // leaving it as it was.
    entry.m_bDumpingEnabled = TRUE;
    // A version 1 record ends with one byte after the address pair, where the Stamp2 form ends
    // with two.
    Load(entry,
         Join({Stamp1, "04 00 00 00 01", Address("10.1.1.1", "01"), Address("255.255.255.0", "01"), "01"}));
    EXPECT_EQ(4u, entry.m_dwInterfaceNumber);
    EXPECT_TRUE(entry.m_bValid);
    EXPECT_EQ(CString("10.1.1.1"), entry.m_AddressMask.GetIPAddress().GetIPAddress());
    EXPECT_TRUE(entry.m_AddressMask.GetAddressMaskStatus());
    EXPECT_FALSE(entry.m_bDumpingEnabled);
}

TEST(SystemArchive, AThreeCommunityModelLoadsEachWithItsOwnTrapPairs)
{
    auto stored = PopulatedSnmp();
    CSNMP loaded;
    Load(loaded, Store(*stored));
    // ASSERT, because the lines below index the communities by position.
    ASSERT_EQ(3, loaded.GetCommunityCount());
    EXPECT_EQ(1, loaded.GetCommunity(0)->GetTrapAddressCount());
    ASSERT_EQ(2, loaded.GetCommunity(1)->GetTrapAddressCount());
    EXPECT_EQ(CString("10.0.0.3"), loaded.GetCommunity(1)->GetTrapAddress(1)->GetIPAddress().GetIPAddress());
    EXPECT_EQ(0, loaded.GetCommunity(2)->GetTrapAddressCount());
    EXPECT_EQ(0x11u, loaded.GetCommunity(2)->m_dwTrapFlags);
    EXPECT_TRUE(loaded.m_Views.IsEmpty());
    EXPECT_TRUE(loaded.m_SubTrees.IsEmpty());
}

TEST(SystemArchive, StoringTheTimeRecomputesMinutesAndSeconds)
{
    auto dayTime = PopulatedDayTime();
    // Storing writes through the model itself, so the fields set in PopulatedDayTime are replaced
    // by the recomputed values.
    Store(*dayTime);
    EXPECT_EQ(10080, dayTime->m_nUpdateMinutes);
    EXPECT_EQ(-12600, dayTime->m_nOffsetSeconds);
    // Loading takes both as stored.
    CSystemDayTime loaded;
    // Interval 0 stored beside 7 minutes, and the +1:00 text stored beside 5 seconds, shows that
    // neither value is derived on load.
    Load(loaded, Join({Stamp1, "00 00 00 00 00 00 00 07 00 00 00", HexString("+1:00"), "05 00 00 00",
                       Address("0.0.0.0", "00")}));
    EXPECT_EQ(0, loaded.m_nUpdateInterval);
    EXPECT_EQ(7, loaded.m_nUpdateMinutes);
    EXPECT_EQ(5, loaded.m_nOffsetSeconds);
}

TEST(SystemArchive, ObjectArraysRefuseNullEntriesRepeatsAndOtherClasses)
{
    // A default CBootInterfaceAddress record, used as the body of a listed object.
    const std::string entry =
        Join({Stamp2, "00 00 00 00 00", Address("0.0.0.0", "01"), Address("255.0.0.0", "01"), "00 00"});
    const std::string cases[] = {
        // A null object in the interface list.
        Join({Stamp1, "00 00 00", "01 00", "00 00", "00 00"}),
        // The same object twice (a back-reference to object 2).
        Join({Stamp1, "00 00 00", "02 00", ClassRecord("CBootInterfaceAddress"), entry, "02 00", "00 00"}),
        // A file entry where an interface entry belongs.
        Join({Stamp1, "00 00 00", "01 00", ClassRecord("CBootFileInfo"), Stamp1, "00 00 0A 00 00 00 01 01",
              Address("0.0.0.0", "00"), Address("0.0.0.0", "00"), "00 00"}),
    };
    for (const std::string& hex : cases)
    {
        SCOPED_TRACE(hex);
        CDumpFileDoc dump;
        EXPECT_TRUE(ThrowsArchiveException([&] { Load(dump, hex); }));
        // After each refused load the interface list must still be empty, with no entry kept from
        // before the failure.
        EXPECT_EQ(0, dump.m_InterfaceAddresses.GetSize());
    }
}

TEST(SystemArchive, PasswordsAreArchivedAsTyped)
{
    CUserData user;
    user.m_strPassword = "Se cret";
    // The password's characters appear in the stored hex exactly as set.
    EXPECT_NE(std::string::npos, Store(user).find(HexString("Se cret")));
}

TEST(SystemArchive, CopiesOfElementsTakeEveryFieldAndTheTrapPairs)
{
    auto source = PopulatedCommunity();
    // A view index away from the default is set on the source before copying.
    source->m_nViewIndex = 4;
    CSNMPCommunity copy;
    copy.Assign(*source);
    EXPECT_EQ(Store(*source), Store(copy));

    auto user = PopulatedUser();
    CUserData userCopy;
    userCopy.Assign(*user);
    EXPECT_EQ(Store(*user), Store(userCopy));

    auto file = PopulatedBootFile();
    // The copy constructor and the assignment below must each give bytes equal to their source.
    CBootFileInfo fileCopy(*file);
    EXPECT_EQ(Store(*file), Store(fileCopy));

    auto entry = PopulatedInterfaceAddress();
    CBootInterfaceAddress entryCopy;
    entryCopy = *entry;
    EXPECT_EQ(Store(*entry), Store(entryCopy));
}
