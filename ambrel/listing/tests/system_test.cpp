// The SYSTEM CONFIGURATION section.
#include "ambrel/listing/tests/listingtest.h"

#include "sram/records/ifcs/interfacerecords.h"
#include "sram/records/sys/eventlogrecords.h"
#include "sram/records/sys/systemrecords.h"
#include "sram/records/wan/dialrecords.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace listingtest;
using testkit::Add;
using testkit::IP;

namespace
{
// Same pattern as the SNMP tests: records are built per test, round-tripped in the selected byte
// order, and one listing method's output is read back as text.
class SystemListing : public ListingTest, public ::testing::WithParamInterface<Model>
{
protected:
    // Adds one interface record per entry, in order. The listing numbers interfaces by this
    // position from 0, so {80} alone makes interface 0 the virtual one.
    void AddInterfaces(CSRAMFile& image, std::initializer_list<short> types)
    {
        for (const short type : types)
            Add<CIFRECRecord>(image, [&](CIFRECRecord& r) { r.set_hdw_type(type); });
    }
    // Every user gets the same password so that Populated can check it never reaches the listing.
    void AddUser(CSRAMFile& image, const char* name, WORD permission)
    {
        Add<CUSERRecord>(image,
                         [&](CUSERRecord& r)
                         {
                             r.set_name(name);
                             r.set_password("s3cr3t");
                             r.set_permission(permission);
                         });
    }
    // Uses fixed timer values, so a listed datalink differs from the defaults shown in
    // V25bisDefaultsOnce, where retries is 1 and timeout is 0.
    void AddDatalink(CSRAMFile& image, WORD interfaceNumber, const char* local)
    {
        Add<CV25_DLRecord>(image,
                           [&](CV25_DLRecord& r)
                           {
                               r.set_v25b_netn(interfaceNumber);
                               r.set_v25b_local(local);
                               r.set_v25b_retries(3);
                               r.set_v25b_timeout(45);
                               r.set_v25b_stdtmr(7);
                               r.set_v25b_callsetup(90);
                               r.set_v25b_callclear(5);
                           });
    }
    // Only the virtual interface number and the attribute word vary. The base network, both
    // destination names and both timers are fixed, so CircuitRecordIsFoundByVirtualInterface can
    // tell which record was shown.
    void AddCircuit(CSRAMFile& image, BYTE virtualNumber, WORD attributes)
    {
        Add<CVRTBLKRecord>(image,
                           [&](CVRTBLKRecord& r)
                           {
                               r.set_vr_vnetn(virtualNumber);
                               r.set_vr_inetn(1);
                               r.set_vr_dest("branch");
                               r.set_vr_dest_in("branch-in");
                               r.set_vr_attrb(attributes);
                               r.set_vr_idle(120);
                               r.set_vr_stdtmr(30);
                           });
    }
    // Round-trips the image first, so each call lists a freshly read copy and never the image
    // passed in.
    std::string SystemOf(CSRAMFile& image, void (CConfigListing::*writer)(CSRAMFile*))
    {
        auto read = RoundTrip(image);
        return Section(*read, writer);
    }
};
} // namespace

TEST_P(SystemListing, Empty)
{
    auto image = MakeImage(GetParam());
    auto read = RoundTrip(*image);
    const std::string text = Section(*read, &CConfigListing::ListSystem);
    ExpectGolden(text, "system_empty.txt");
}

TEST_P(SystemListing, Populated)
{
    auto image = MakeImage(GetParam());
    // Types 56, 64, 80 and 34 each appear, with 80 and 64 twice, so the V25bis and virtual-circuit
    // parts each have more than one interface to walk.
    AddInterfaces(*image, {56, 64, 80, 34, 80, 64});
    Add<CHOSTRecord>(*image, [](CHOSTRecord& r) { r.set_hostname("core-1"); });
    Add<CMAXPRecord>(*image, [](CMAXPRecord& r) { r.set_maxp(400); });
    Add<CPSIZRecord>(*image, [](CPSIZRecord& r) { r.set_maxpsize(4500); });
    Add<CLOGLRecord>(*image, [](CLOGLRecord& r) { r.set_log_level(31); });
    Add<CLOGDRecord>(*image, [](CLOGDRecord& r) { r.set_logd(-1); });
    Add<CBHRSRecord>(*image, [](CBHRSRecord& r) { r.set_bhrs(8); });
    Add<CPPASSRecord>(*image);
    Add<CCLOGRecord>(*image, [](CCLOGRecord& r) { r.set_enabled(0); });
    Add<CMSIGRecord>(*image);
    Add<CIACTIMRecord>(*image, [](CIACTIMRecord& r) { r.set_timer(15); });
    // The tab in the contact is listed as a dot, as the check on the Contact line below shows.
    Add<CCONTACTRecord>(*image, [](CCONTACTRecord& r) { r.set_contact("Network\tOperations"); });
    Add<CLOCATIONRecord>(*image, [](CLOCATIONRecord& r) { r.set_location("Room 4"); });
    Add<CBAUDRATERecord>(*image, [](CBAUDRATERecord& r) { r.set_raw_baud(19200); });
    Add<CV25BCIRMAPRecord>(*image,
                           [](CV25BCIRMAPRecord& r)
                           {
                               r.set_v25b_assign("head-office");
                               r.set_v25b_dial("0123456789");
                           });
    // A second circuit map with no assignment name, listed next to a filled one.
    Add<CV25BCIRMAPRecord>(*image, [](CV25BCIRMAPRecord& r) { r.set_v25b_dial("555"); });
    Add<CDAYTIMERecord>(*image,
                        [](CDAYTIMERecord& r)
                        {
                            // A zone of -5400 seconds shows as -90 minutes; ZoneInMinutes covers
                            // the rounding.
                            r.set_zone(-5400);
                            r.set_host(IP("10.0.0.5"), 0);
                            r.set_host(IP("10.0.0.6"), 1);
                            r.set_update(60, 0);
                        });
    // Disabled interface numbers are added out of order, and 9 is past the six interfaces, so the
    // listing must sort them and drop 9.
    Add<CINTDISRecord>(*image, [](CINTDISRecord& r) { r.set_srintno(5); });
    Add<CINTDISRecord>(*image, [](CINTDISRecord& r) { r.set_srintno(1); });
    Add<CINTDISRecord>(*image, [](CINTDISRecord& r) { r.set_srintno(9); });
    Add<COBM_ADDRRecord>(*image, [](COBM_ADDRRecord& r) { r.set_obm_addr(IP("192.168.9.1")); });
    Add<COBM_SPEEDRecord>(*image, [](COBM_SPEEDRecord& r) { r.set_obm_speed(38400); });
    Add<COBM_RTSRecord>(*image);
    Add<CVERSRecord>(*image, [](CVERSRecord& r) { r.set_version(12); });
    AddUser(*image, "support", 127);
    AddUser(*image, "ops", 13);
    Add<CELS_EVNRecord>(*image,
                        [](CELS_EVNRecord& r)
                        {
                            r.set_flag(0x21);
                            r.set_subsys(12);
                            r.set_event(0);
                        });
    Add<CELSDEFRecord>(*image,
                       [](CELSDEFRecord& r)
                       {
                           r.set_name("links");
                           r.set_group(4);
                       });
    Add<CELS_GRPRecord>(*image,
                        [](CELS_GRPRecord& r)
                        {
                            r.set_flag(0x12);
                            r.set_group(4);
                        });
    Add<CELS_SUBRecord>(*image,
                        [](CELS_SUBRecord& r)
                        {
                            r.set_subsys(-2);
                            r.set_dlevel(0x711);
                            r.set_tlevel(-1);
                        });
    Add<CELS_PINRecord>(*image, [](CELS_PINRecord& r) { r.set_maxtrap(10); });
    AddDatalink(*image, 1, "local-a");
    AddCircuit(*image, 2, 0x18);
    Add<CRCVBUFSRecord>(*image,
                        [](CRCVBUFSRecord& r)
                        {
                            r.set_rpkt_int(2);
                            r.set_rpkt_buffs(40);
                        });
    Add<CRCVLOWRecord>(*image,
                       [](CRCVLOWRecord& r)
                       {
                           // The all-ones low-water value prints as -1 while 0x80000000 prints as
                           // 2147483648. The two fields are therefore read with different
                           // signedness, as the check on the line starting "1       -1" shows.
                           r.set_lwpkt(0xFFFFFFFFu);
                           r.set_lspkt_buffs(0x80000000u);
                       });
    Add<CDNTFYTIMERecord>(*image,
                          [](CDNTFYTIMERecord& r)
                          {
                              r.set_dntfy_int(3);
                              r.set_dntfy_tim(20);
                          });
    Add<CINTRSTRecord>(*image, [](CINTRSTRecord& r) { r.set_intrst_wan(4); });
    Add<CINTRSTRecord>(*image, [](CINTRSTRecord& r) { r.set_intrst_wan(5); });
    Add<CELS_TIMERecord>(*image, [](CELS_TIMERecord& r) { r.set_timestamp(2); });
    Add<CPATCHRecord>(*image,
                      [](CPATCHRecord& r)
                      {
                          r.set_name("max_routes");
                          r.set_value(1024);
                      });
    Add<CPATCHRecord>(*image,
                      [](CPATCHRecord& r)
                      {
                          r.set_name("offset");
                          // 0xFFFFFFF6 is listed as a signed value, -10.
                          r.set_value(0xFFFFFFF6u);
                      });
    const std::string text = SystemOf(*image, &CConfigListing::ListSystem);
    ExpectGolden(text, "system_populated.txt");

    // Passwords must never reach the listing.
    EXPECT_EQ(std::string::npos, text.find("s3cr3t"));
    EXPECT_EQ("Logging Disposition                   = -1", LineStartingWith(text, "Logging Disposition"));
    EXPECT_EQ("Physical Console Login                = Enabled", LineStartingWith(text, "Physical Console"));
    EXPECT_EQ("Console Login is Disabled", LineStartingWith(text, "Console Login is"));
    EXPECT_EQ("Contact Person for this Node          = Network.Operations",
              LineStartingWith(text, "Contact"));
    EXPECT_EQ("Out-Of-Band Management Speed       = 38400",
              LineStartingWith(text, "Out-Of-Band Management Speed"));
    // The receive buffer row shows the row number, then the interval 2, then the buffer count 40.
    EXPECT_EQ("1       2           40", LineStartingWith(text, "1       2 "));
    EXPECT_EQ("1       -1          2147483648", LineStartingWith(text, "1       -1"));
    EXPECT_EQ("        Value = -10", LineStartingWith(text, "        Value = -"));
    EXPECT_EQ("Event Logging System Timestamp Type = Time of Day",
              LineStartingWith(text, "Event Logging System T"));
}

TEST_P(SystemListing, ConsoleSpeed)
{
    // The low 16 bits hold the rate and the top bit holds the autobaud flag, while the bits
    // between are ignored. So 0x7FFF2580 reads 0x2580 = 9600 without autobaud, and 0x80012580
    // reads 9600 with it.
    for (const auto& [raw, shown] : {std::pair<DWORD, const char*>{19200, "19200 bps"},
                                     {0x80000000u, "0 bps [Autobaud]"},
                                     {0x7FFF2580u, "9600 bps"},
                                     {0x80012580u, "9600 bps [Autobaud]"}})
    {
        auto image = MakeImage(GetParam());
        Add<CBAUDRATERecord>(*image, [&](CBAUDRATERecord& r) { r.set_raw_baud(raw); });
        const std::string text = SystemOf(*image, &CConfigListing::ListSystemGeneral);
        EXPECT_EQ(std::string("Console Baud Rate (Speed)             = ") + shown,
                  LineStartingWith(text, "Console Baud"))
            << raw;
    }
}

TEST_P(SystemListing, EmptyHostNameIsNotNone)
{
    auto image = MakeImage(GetParam());
    // An empty stored name prints as nothing after the equals sign rather than a placeholder.
    Add<CHOSTRecord>(*image, [](CHOSTRecord& r) { r.set_hostname(""); });
    const std::string text = SystemOf(*image, &CConfigListing::ListSystemGeneral);
    EXPECT_EQ("Host Name                             = ", LineStartingWith(text, "Host Name"));
}

TEST_P(SystemListing, ZoneInMinutes)
{
    // The zone is stored in seconds and divided by 60, truncating toward zero: 90 gives 1, -59
    // gives 0 and -5400 gives -90.
    for (const auto& [zone, shown] :
         {std::pair<int, const char*>{3600, "60"}, {-5400, "-90"}, {90, "1"}, {-59, "0"}, {-3600, "-60"}})
    {
        auto image = MakeImage(GetParam());
        Add<CDAYTIMERecord>(*image, [&](CDAYTIMERecord& r) { r.set_zone(zone); });
        const std::string text = SystemOf(*image, &CConfigListing::ListSystemTime);
        EXPECT_EQ(std::string("Timer Minutes From GMT   = ") + shown, LineStartingWith(text, "Timer Minutes"))
            << zone;
    }
}

TEST_P(SystemListing, PermissionNames)
{
    auto image = MakeImage(GetParam());
    // Only exact values get a role name. Values 15 and 7 lie between the named ones, and 0xFF7F
    // shares its low byte with 127 yet is Custom, so the whole 16-bit word is compared.
    const std::pair<WORD, const char*> cases[] = {{127, "Technical Support"},
                                                  {63, "Administrator"},
                                                  {13, "Operator"},
                                                  {5, "Monitor"},
                                                  {15, "Custom"},
                                                  {7, "Custom"},
                                                  {0xFF7F, "Custom"}};
    for (const auto& [permission, name] : cases)
        AddUser(*image, "u", permission);
    const std::string text = SystemOf(*image, &CConfigListing::ListUsers);
    int row = 1;
    for (const auto& [permission, name] : cases)
    {
        // Each row is the 1-based row number padded to 7, then the name padded to column 35, then
        // the role. The surrounding newlines force a whole-line match.
        const CString expected =
            CConfigListing::PadRight(CConfigListing::PadRight(std::to_string(row++).c_str(), 7) + "u", 35) +
            name;
        EXPECT_NE(std::string::npos, text.find("\n" + std::string(expected) + "\n")) << permission;
    }
}

TEST_P(SystemListing, NoUsersLeaveOutTheVersionAndConsoleLines)
{
    auto image = MakeImage(GetParam());
    Add<CVERSRecord>(*image, [](CVERSRecord& r) { r.set_version(3); });
    Add<CCLOGRecord>(*image, [](CCLOGRecord& r) { r.set_enabled(1); });
    // Version and console records do not count as users, so with no users only the message
    // remains.
    EXPECT_EQ("* No Users Have Been Configured\n  For This Router.",
              SystemOf(*image, &CConfigListing::ListUsers));
}

TEST_P(SystemListing, DisabledInterfacesInInterfaceOrder)
{
    auto image = MakeImage(GetParam());
    AddInterfaces(*image, {56, 56, 56, 56});
    // Number 7 is beyond the four interfaces and is dropped. The rest come out sorted, with the
    // duplicate 1 kept.
    for (const BYTE number : {3, 1, 7, 1})
        Add<CINTDISRecord>(*image, [&](CINTDISRecord& r) { r.set_srintno(number); });
    EXPECT_EQ("Interface   State\n"
              "----------  ----------\n"
              "\n"
              "1           Disabled\n"
              "1           Disabled\n"
              "3           Disabled",
              SystemOf(*image, &CConfigListing::ListInterfaceStates));
}

TEST_P(SystemListing, DisabledInterfacesBeyondTheCount)
{
    auto image = MakeImage(GetParam());
    AddInterfaces(*image, {56, 56});
    // With two interfaces the valid numbers are 0 and 1, so 2 is already out of range and neither
    // record is listed.
    Add<CINTDISRecord>(*image, [](CINTDISRecord& r) { r.set_srintno(2); });
    Add<CINTDISRecord>(*image, [](CINTDISRecord& r) { r.set_srintno(255); });
    EXPECT_EQ("Interface   State\n"
              "----------  ----------\n"
              "\n"
              "\n"
              "\n"
              "[NONE] Found to be Disabled",
              SystemOf(*image, &CConfigListing::ListInterfaceStates));
}

TEST(LoggingLevelText, Masks)
{
    // Some exact words get their own name: 0 is NONE, 0xFFFF is ALL and 0x1F is STANDARD.
    // Otherwise the text is assembled from the bits that are set, each name with a leading space,
    // so 0x0F and 0x1F differ though one contains the other. Bits with no name, as in 0x40 and
    // 0xF8C0, give an empty text.
    const std::pair<WORD, const char*> cases[] = {
        {0, "NONE"},
        {0xFFFF, "ALL"},
        {0x1F, "STANDARD"},
        {0x0F, " ERROR"},
        {0x3F, " ERROR INFO"},
        {0x40, ""},
        {0x711, " UI-ERROR U-INFO TRACE"},
        {0xFFFE, " CI-ERROR UE-ERROR CE-ERROR INFO TRACE"},
        {0x0A28, " CE-ERROR C-INFO U-TRACE"},
        {0x0504, " UE-ERROR P-TRACE C-TRACE"},
        {0xF8C0, ""},
    };
    for (const auto& [level, text] : cases)
        EXPECT_EQ(std::string(text), std::string(CConfigListing::GetLoggingLevelText(level))) << level;
}

TEST_P(SystemListing, EventAndGroupFlags)
{
    auto image = MakeImage(GetParam());
    // In these cases 0x21 gives ON then OFF, and 0x12 gives the reverse. Bytes such as 0x33, 0x00
    // and 0xCC show UNSET in both columns.
    const std::pair<BYTE, const char*> cases[] = {{0x21, "ON        OFF"},
                                                  {0x33, "UNSET     UNSET"},
                                                  {0x12, "OFF       ON"},
                                                  {0x00, "UNSET     UNSET"},
                                                  {0xCC, "UNSET     UNSET"}};
    for (const auto& [flag, states] : cases)
        Add<CELS_EVNRecord>(*image,
                            [&](CELS_EVNRecord& r)
                            {
                                r.set_flag(flag);
                                r.set_subsys(1);
                                // Using the top event number checks that the one-based display
                                // does not wrap to 0.
                                r.set_event(65535);
                            });
    const std::string text = SystemOf(*image, &CConfigListing::ListEventControl);
    // Event 65535 shows as 65536: events are counted from 1.
    std::vector<std::string> rows;
    for (const auto& line : LinesOf(text))
        if (line.compare(0, 5, "65536") == 0)
            rows.push_back(line);
    ASSERT_EQ(std::size(cases), rows.size());
    // Rows keep the order in which the records were added.
    for (std::size_t k = 0; k < rows.size(); ++k)
        EXPECT_EQ(std::string("65536     1                   ") + cases[k].second, rows[k]) << k;
}

TEST_P(SystemListing, GroupWithoutDefinitionHasAnEmptyName)
{
    auto image = MakeImage(GetParam());
    // Two definitions share group 2, and the row shows the first name, not the second.
    Add<CELSDEFRecord>(*image,
                       [](CELSDEFRecord& r)
                       {
                           r.set_name("first");
                           r.set_group(2);
                       });
    Add<CELSDEFRecord>(*image,
                       [](CELSDEFRecord& r)
                       {
                           r.set_name("second");
                           r.set_group(2);
                       });
    // Group 9 has no definition, so its row keeps the name column blank. Rows are numbered by
    // position, 1 and 2, not by group.
    for (const BYTE group : {2, 9})
        Add<CELS_GRPRecord>(*image,
                            [&](CELS_GRPRecord& r)
                            {
                                r.set_group(group);
                                r.set_flag(0x11);
                            });
    const std::string text = SystemOf(*image, &CConfigListing::ListEventGroupDefinitions);
    EXPECT_EQ("1         first               ON        ON", LineStartingWith(text, "1 "));
    EXPECT_EQ("2                             ON        ON", LineStartingWith(text, "2 "));
    // No pin record was added, so the pin part falls back to its message.
    EXPECT_NE(std::string::npos, text.find("* No Event Logging System\n  Pin Value Has Been Defined."));
}

TEST_P(SystemListing, V25bisDatalinksUnderEveryV25bisInterface)
{
    auto image = MakeImage(GetParam());
    // Each of the two type-64 interfaces lists every datalink record, giving occurrences 1 and 2
    // twice. A record's own interface number, 12 here, is printed as stored and is not matched
    // against the interfaces.
    AddInterfaces(*image, {64, 56, 64});
    AddDatalink(*image, 12, "one");
    AddDatalink(*image, 2, "two");
    const std::string text = SystemOf(*image, &CConfigListing::ListV25bis);
    std::vector<std::string> occurrences;
    for (const auto& line : LinesOf(text))
        if (line.compare(0, 9, "Occurance") == 0)
            occurrences.push_back(line);
    EXPECT_EQ((std::vector<std::string>{"Occurance = 1", "Occurance = 2", "Occurance = 1", "Occurance = 2"}),
              occurrences);
    EXPECT_EQ("Interface      12", LineStartingWith(text, "Interface      1"));
    // The underline is 17 characters, the width of "Interface      12".
    EXPECT_EQ(std::string(17, '='), LineStartingWith(text, "="));
}

TEST_P(SystemListing, V25bisDefaultsOnce)
{
    auto image = MakeImage(GetParam());
    // Two interfaces without datalinks print the defaults only once, not once per interface.
    AddInterfaces(*image, {64, 64});
    const std::string text = SystemOf(*image, &CConfigListing::ListV25bis);
    EXPECT_EQ("Local Network Address Name    = Undefined\n"
              "\n"
              "Non-Responding Addresses\n"
              "========================\n"
              "\n"
              "\n"
              "Retries        = 1\n"
              "Timeout        = 0\n"
              "\n"
              "\n"
              "Call Timeouts\n"
              "=============\n"
              "\n"
              "\n"
              "Command Delay  = 0\n"
              "Connect        = 60\n"
              "Disconnect     = 2\n"
              "\n",
              text);
}

TEST_P(SystemListing, CircuitAttributes)
{
    for (const auto& [attributes, shown] : {std::pair<WORD, std::vector<int>>{0, {}},
                                            {0x18, {0, 1}},
                                            {0x7FF, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                                            {0x0201, {2, 4}},
                                            {0xF800, {}}})
    {
        auto image = MakeImage(GetParam());
        AddInterfaces(*image, {80});
        AddCircuit(*image, 0, attributes);
        const auto lines = LinesOf(SystemOf(*image, &CConfigListing::ListVirtualCircuits));
        ASSERT_LT(11u, lines.size());
        for (int k = 0; k < 11; ++k)
        {
            const bool set = std::find(shown.begin(), shown.end(), k) != shown.end();
            EXPECT_EQ(set, !lines[k].empty()) << attributes << " line " << k;
        }
        EXPECT_EQ("Virtual Network Interface               = 0", lines[11]);
    }
}

TEST_P(SystemListing, CircuitRecordIsFoundByVirtualInterface)
{
    auto image = MakeImage(GetParam());
    // Type 80 sits at positions 2 and 4, so these are the only virtual interfaces listed.
    AddInterfaces(*image, {34, 34, 80, 34, 80});
    AddCircuit(*image, 4, 0x18);
    // Both records name interface 4. The listing uses the first, as the two 0x18 lines saying
    // outbound and inbound calls are allowed show.
    AddCircuit(*image, 4, 0x01);
    const std::string text = SystemOf(*image, &CConfigListing::ListVirtualCircuits);
    // Interface 2 has no record: the defaults of a new circuit.
    EXPECT_EQ("Outbound Calls  Allowed\n"
              "Inbound Calls  Allowed\n"
              "Do not send LID over this circuit\n"
              "Do not receive LID over this circuit\n"
              "Circuit is instantiated on demand\n"
              "Circuit is instantiated at initialisation\n"
              "\n\n\n\n\n"
              "Virtual Network Interface               = 2\n"
              "Idle Timer                              = 60\n"
              "SelfTest Delay Timer                    = 150\n"
              "\n"
              "Outbound Calls  Allowed\n"
              "Inbound Calls  Allowed\n"
              "\n\n\n\n\n\n\n\n\n"
              "Virtual Network Interface               = 4\n"
              "Base Network                            = 1\n"
              "Destination Name                        = branch\n"
              "Inbound Destination Name                = branch-in\n"
              "Idle Timer                              = 120\n"
              "SelfTest Delay Timer                    = 30\n"
              "\n\n",
              text);
}

TEST_P(SystemListing, NoCircuitInterfaces)
{
    auto image = MakeImage(GetParam());
    AddInterfaces(*image, {56});
    // With no type-80 or type-64 interface, both sections print only their not-found message.
    EXPECT_EQ("* No Virtual Circuit Hardware\n  Configuration Found.\n\n",
              SystemOf(*image, &CConfigListing::ListVirtualCircuits));
    EXPECT_EQ("* V25Bis Datalink Configuration\n  Has Not Been Found.",
              SystemOf(*image, &CConfigListing::ListV25bis));
}

TEST_P(SystemListing, TimestampTypes)
{
    // Only 0, 1 and 2 have names. Both 3 and the all-ones value leave the text after the equals
    // sign empty.
    for (const auto& [type, shown] : {std::pair<DWORD, const char*>{0, "OFF"},
                                      {1, "UPTIME"},
                                      {2, "Time of Day"},
                                      {3, ""},
                                      {0xFFFFFFFFu, ""}})
    {
        auto image = MakeImage(GetParam());
        Add<CELS_TIMERecord>(*image, [&](CELS_TIMERecord& r) { r.set_timestamp(type); });
        EXPECT_EQ(std::string("Event Logging System Timestamp Type = ") + shown,
                  SystemOf(*image, &CConfigListing::ListGeneralSystemInfo));
    }
}

TEST_P(SystemListing, ReservedInterfacesHaveTwoColumns)
{
    auto image = MakeImage(GetParam());
    // 255 is printed as stored, with no check against the interface count, and the count column
    // runs from 1.
    Add<CINTRSTRecord>(*image, [](CINTRSTRecord& r) { r.set_intrst_wan(4); });
    Add<CINTRSTRecord>(*image, [](CINTRSTRecord& r) { r.set_intrst_wan(255); });
    EXPECT_EQ("Count   Interface\n"
              "------  ----------  \n"
              "\n"
              "1       4\n"
              "\n"
              "2       255\n",
              SystemOf(*image, &CConfigListing::ListWANRestoralReserved));
}

TEST_F(ListingTest, SystemTextsWithoutZeroByte)
{
    // A host name and a user name filling their whole fields, without a zero.
    const std::string host(80, 'h');
    // The bytes are nine 'u', nine 'p', then a zero and 0x7F. The listing shows the 'u' part and
    // none of the 'p' part, and no zero byte may leak into the text.
    const std::string user = std::string(9, 'u') + std::string(9, 'p') + std::string("\x00\x7F", 2);
    // Unlike the other tests, this image is built from raw record bytes and listed without a round
    // trip.
    auto image = RawImage(Model::Big, testkit::RawRecord(2, 1, host) + testkit::RawRecord(2, 26, user));
    const std::string text = Section(*image, &CConfigListing::ListSystem);
    // All 80 host bytes appear up to the line end, so the reader stops at the end of the field
    // rather than needing a zero.
    EXPECT_NE(std::string::npos, text.find("= " + host + "\n"));
    EXPECT_NE(std::string::npos, text.find("uuuuuuuuu"));
    EXPECT_EQ(std::string::npos, text.find("ppppppppp"));
    EXPECT_EQ(std::string::npos, text.find('\0'));
}

// Same pair of byte orders and test-name suffixes as the SNMP suite.
INSTANTIATE_TEST_SUITE_P(Models, SystemListing, ::testing::Values(Model::Big, Model::Little),
                         [](const auto& info) { return info.param == Model::Big ? "Big" : "Little"; });
