// Validation of the system settings and dump/boot file models, the time
// offset and interval rules, and the models' defaults and list operations.
#include "ambrel/system/system.h"
#include "ambrel/tests/ambreltest.h"
#include "common/encryptpass.h"

#include <climits>
#include <vector>

using namespace ambreltest;

namespace
{
// Table-driven checks of the system models' Validate methods, plus the smaller rules those models
// apply. Each ValidationCase builds a fresh model through Validating, validates it against a
// TestDocument into a CErrorList, and the first test compares three things: the returned BOOL, the
// model's m_bValid flag and the ordered message texts. For the tabled models, Validate returns
// TRUE exactly when it reported messages. CDumpFileDoc::Validate works the other way round: it
// returns FALSE when it finds a fault. Later tests cover time offset parsing, the index-to-value
// tables, and the defaults, resets and list operations.
struct ValidationCase
{
    // Passed to SCOPED_TRACE, so a failing expectation names its row.
    const char* description;
    // Sets up a model, validates it into the list and returns what Validate
    // returned; valid receives the model's valid flag afterwards.
    std::function<BOOL(CErrorList& errors, BYTE& valid)> run;
    // The expected texts, in order. An empty list also means the model must end with m_bValid TRUE
    // (see the check in the test body).
    std::vector<std::string> messages;
    // In every row, TRUE goes with a non-empty message list and FALSE with an empty one.
    BOOL result;
};

// setUp is copied into the closure, so the returned function stays usable after the table is
// built. Each call constructs a new model, so rows share no state.
template <class Model> std::function<BOOL(CErrorList&, BYTE&)> Validating(std::function<void(Model&)> setUp)
{
    return [setUp](CErrorList& errors, BYTE& valid)
    {
        Model model;
        setUp(model);
        TestDocument document;
        const BOOL result = model.Validate(&document, errors);
        // Read after Validate, so the test sees the flag Validate left behind rather than the
        // constructor's value.
        valid = model.m_bValid;
        return result;
    };
}

// A non-zero hardware address and a well-formed in-band pair. A row that starts from this and
// breaks one field should then get only that field's message.
void ValidGeneral(CGeneral& general)
{
    general.m_RouterHardwareAddress.SetMACAddress("00-A0-24-01-02-03");
    general.m_InBandAddressMask.SetAddressMask("10.1.1.1", "255.255.255.0");
}

// Returns a new pair that each caller hands straight to AddTrapAddress.
CIPAddressMask* Pair(const char* address, const char* mask)
{
    return new CIPAddressMask(address, mask);
}

// The valid flag is forced to FALSE, so the dump test can tell which files Validate reached and
// marked TRUE.
CBootFileInfo* File(const char* name, const char* fileName)
{
    auto* file = new CBootFileInfo;
    file->m_strName = name;
    file->m_strFileName = fileName;
    file->m_bValid = FALSE;
    return file;
}

// Compared as exact text, page prefix included.
const char* const MacMessage = "General Tab Page - Router Hardware Address - MAC Address is not valid";
const char* const InBandMessage = "General Tab Page - In Band Management IP Address / Mask is not valid";
const char* const GatewayMessage = "General Tab Page - Gateway - IP Address entered is not valid";
const char* const TrapMessage = "SNMP Tab Page - Host Trap IP Address / Mask is not valid";

// Built once in a function-local static. None of the lambdas capture anything.
const std::vector<ValidationCase>& ValidationCases()
{
    static const std::vector<ValidationCase> cases = {
        {"new general settings: zero hardware address and in-band pair",
         Validating<CGeneral>([](CGeneral&) {}),
         {MacMessage, InBandMessage},
         TRUE},
        {"general settings all valid", Validating<CGeneral>(ValidGeneral), {}, FALSE},
        {"a well-formed hardware address of zeros without dashes",
         Validating<CGeneral>(
             [](CGeneral& g)
             {
                 ValidGeneral(g);
                 // Twelve zeros are well formed, yet still get the MAC message, just like the zero
                 // address of a new CGeneral.
                 g.m_RouterHardwareAddress.SetMACAddress("000000000000");
             }),
         {MacMessage},
         TRUE},
        {"malformed hardware address, bad mask and gateway: all three",
         Validating<CGeneral>(
             [](CGeneral& g)
             {
                 // "2G" is not hex and the address is short; the mask's set bits are not
                 // contiguous; the gateway has three parts. The messages come in field order: MAC,
                 // in-band, gateway.
                 g.m_RouterHardwareAddress.SetMACAddress("00-A0-2G");
                 g.m_InBandAddressMask.SetAddressMask("10.1.1.1", "255.0.255.0");
                 g.m_DefaultGateway = CString("10.1.1");
             }),
         {MacMessage, InBandMessage, GatewayMessage},
         TRUE},
        {"hub member with an invalid out-of-band address",
         Validating<CHubMembership>(
             [](CHubMembership& h)
             {
                 // Only a hub member's out-of-band address is checked; 300 is outside the 0 to 255
                 // octet range.
                 h.m_bHubMember = TRUE;
                 h.m_OutOfBandAddress = CString("10.300.0.1");
             }),
         {"Hub Tab Page - Out Band Management - IP Address entered is not valid"},
         TRUE},
        {"not a hub member: the out-of-band address is not looked at",
         Validating<CHubMembership>([](CHubMembership& h) { h.m_OutOfBandAddress = CString("x"); }),
         {},
         FALSE},
        {"two invalid relay servers give one message",
         Validating<CBootpForwarding>(
             [](CBootpForwarding& b)
             {
                 // One good text, one bad text and one default address. The two invalid ones yield
                 // a single message for the whole list. The double space in the expected text is
                 // part of it.
                 b.AddServerAddress(new CIPAddress(CString("10.0.0.1")));
                 b.AddServerAddress(new CIPAddress(CString("bad")));
                 b.AddServerAddress(new CIPAddress);
             }),
         {"BOOTp Tab Page - Server  IP Address entered is not valid"},
         TRUE},
        {"one message per community with an invalid trap pair",
         Validating<CSNMP>(
             [](CSNMP& s)
             {
                 // Community one has a bad mask on its second pair, community two is fine, and
                 // community three's address has three parts. That gives one message each for the
                 // first and third.
                 auto* first = new CSNMPCommunity;
                 first->AddTrapAddress(Pair("10.0.0.1", "255.255.255.255"));
                 first->AddTrapAddress(Pair("10.0.0.2", "1.2.3.4"));
                 s.AddCommunity(first);
                 auto* second = new CSNMPCommunity;
                 second->AddTrapAddress(Pair("10.0.0.3", "255.255.255.0"));
                 s.AddCommunity(second);
                 auto* third = new CSNMPCommunity;
                 third->AddTrapAddress(Pair("10.0.0", "255.255.255.0"));
                 s.AddCommunity(third);
             }),
         {TrapMessage, TrapMessage},
         TRUE},
        {"users with plain and empty passwords",
         Validating<CUsers>(
             [](CUsers& u)
             {
                 // The second user is default-constructed with an empty password. Neither user
                 // produces a message.
                 auto* user = new CUserData;
                 user->m_strName = "ops";
                 user->m_strPassword = "watch";
                 u.AddUser(user);
                 u.AddUser(new CUserData);
             }),
         {},
         FALSE},
        {"a password the scrambler refuses",
         Validating<CUsers>(
             [](CUsers& u)
             {
                 auto* user = new CUserData;
                 user->m_strName = "long";
                 // ENCRYPTPASS_MAX_LENGTH plus one characters, one past what the scrambler takes.
                 // The message names the user by m_strName.
                 user->m_strPassword = CString(std::string(ENCRYPTPASS_MAX_LENGTH + 1, 'x').c_str());
                 u.AddUser(user);
             }),
         {"Users Tab Page - The password of user long cannot be stored; the user is left out of the "
          "configuration"},
         TRUE},
        {"new time settings: the time host is not valid",
         Validating<CSystemDayTime>([](CSystemDayTime&) {}),
         {"System Time Tab Page - Time Host - IP Address entered is not valid"},
         TRUE},
        {"a time host set",
         Validating<CSystemDayTime>([](CSystemDayTime& t) { t.m_TimeHost = CString("10.1.1.1"); }),
         {},
         FALSE},
    };
    return cases;
}
} // namespace

TEST(SystemValidation, MessagesResultsAndValidFlags)
{
    for (const ValidationCase& row : ValidationCases())
    {
        SCOPED_TRACE(row.description);
        CErrorList errors;
        // Starts as 2, neither TRUE nor FALSE, so the flag check fails if run never writes it.
        BYTE valid = 2;
        EXPECT_EQ(row.result, row.run(errors, valid));
        // TRUE when no messages are expected, FALSE when any are.
        EXPECT_EQ(row.messages.empty() ? TRUE : FALSE, valid);
        std::vector<std::string> messages;
        for (INT_PTR i = 0; i < errors.GetSize(); ++i)
        {
            messages.push_back(static_cast<LPCTSTR>(errors.GetErrorAt(i)->GetMsg()));
            // Every reported entry must be at Error level.
            EXPECT_EQ(CErrorOb::Error, errors.GetErrorAt(i)->GetErrLev());
        }
        EXPECT_EQ(row.messages, messages);
    }
}

TEST(SystemValidation, ADumpFileWithoutANameStopsTheWalkThere)
{
    CDumpFileDoc dump;
    dump.AddInterfaceAddress(new CBootInterfaceAddress);
    dump.AddFile(File("first", "a.dmp"));
    dump.AddFile(File("second", ""));
    dump.AddFile(File("third", "c.dmp"));
    CErrorList errors;
    // For the dump document, FALSE means a fault was found. There is exactly one error, for the
    // second file.
    EXPECT_FALSE(dump.Validate(errors));
    ASSERT_EQ(1, errors.GetSize());
    EXPECT_EQ(CString("General Tab Page - For Dumpfile second you have not specified a filename."),
              errors.GetErrorAt(0)->GetMsg());
    // The document and its interface stay valid; file one is marked valid, file two invalid, and
    // file three keeps the FALSE set by File because the walk stopped before it.
    EXPECT_TRUE(dump.m_bValid);
    EXPECT_TRUE(dump.GetInterfaceAddress(0)->m_bValid);
    EXPECT_TRUE(dump.GetFile(0)->m_bValid);
    EXPECT_FALSE(dump.GetFile(1)->m_bValid);
    EXPECT_FALSE(dump.GetFile(2)->m_bValid);

    // Once the name is filled in, the walk reaches file three and marks it valid.
    dump.GetFile(1)->m_strFileName = "b.dmp";
    CErrorList none;
    EXPECT_TRUE(dump.Validate(none));
    EXPECT_EQ(0, none.GetSize());
    EXPECT_TRUE(dump.GetFile(2)->m_bValid);
}

TEST(SystemValidation, TimeOffsets)
{
    const struct
    {
        const char* text;
        int seconds;
    } cases[] = {
        {"+5:30", 19800},
        {"-0:30", -1800},
        {"+00:00", 0},
        {"-3:30", -12600},
        {"5", 18000},
        {"-", 0},
        {"+", 0},
        {":45", 2700},
        {"1:2:3", 4980},  // a further ':' changes nothing
        {"+1x:30", 3600}, // any other character ends the walk
        {"+99999999999999:00", INT_MAX},
        {"-99999999999999:00", INT_MIN},
        {"+0:99999999999999", INT_MAX},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.text);
        CSystemDayTime dayTime;
        // A value of 17 shows whether SetTimeOffset wrote anything: "-" and "+" write 0, while the
        // empty text below leaves 17.
        dayTime.m_nOffsetSeconds = 17;
        dayTime.SetTimeOffset(row.text);
        EXPECT_EQ(row.seconds, dayTime.m_nOffsetSeconds);
    }
    CSystemDayTime unchanged;
    unchanged.m_nOffsetSeconds = 17;
    unchanged.SetTimeOffset("");
    EXPECT_EQ(17, unchanged.m_nOffsetSeconds);
}

TEST(SystemValidation, IntervalsBaudRatesPermissionsAccessTypesAndVersionWords)
{
    // Index to minutes: 0 to 4 give 60, 720, 1440, 2880 and 10080, which is one hour up to seven
    // days. Out-of-range indexes give 0 minutes, but the index itself is still stored.
    const int minutes[][2] = {{0, 60}, {1, 720}, {2, 1440}, {3, 2880}, {4, 10080}, {-1, 0}, {5, 0}};
    for (const auto& row : minutes)
    {
        CSystemDayTime dayTime;
        dayTime.SetUpdateInterval(row[0]);
        EXPECT_EQ(row[1], dayTime.m_nUpdateMinutes) << row[0];
        EXPECT_EQ(row[0], dayTime.m_nUpdateInterval);
    }
    // Index 8 is past the table and gives 9600.
    const DWORD bauds[][2] = {{0, 0},    {1, 300},   {2, 1200},  {3, 2400}, {4, 4800},
                              {5, 9600}, {6, 19200}, {7, 38400}, {8, 9600}};
    for (const auto& row : bauds)
        EXPECT_EQ(row[1], CGeneral::BaudRate(static_cast<int>(row[0]))) << row[0];
    // Indexes 0 to 2 give 5, 13 and 63; anything else gives 1.
    const int permissions[][2] = {{0, 5}, {1, 13}, {2, 63}, {-1, 1}, {3, 1}};
    for (const auto& row : permissions)
        EXPECT_EQ(row[1], CUserData::Permission(row[0])) << row[0];
    // Indexes pair up: 1 and 2 give 1, 3 and 4 give 2, and out-of-range gives 0.
    const int accessTypes[][2] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {-1, 0}, {5, 0}};
    for (const auto& row : accessTypes)
        EXPECT_EQ(row[1], CSNMPCommunity::AccessType(row[0])) << row[0];
    const struct
    {
        const char* text;
        WORD word;
    } versions[] = {
        {"3.1", 0x0301},  {"2.0", 0x0200},   {"3.12", 0x0303}, {"", 0},    {"12.5", 0x0205},
        {"v3.1", 0x0301}, {"3.1.2", 0x0301}, {".", 0},         {"abc", 0}, {"3", 0x0300},
    };
    // Major goes in the high byte and minor in the low: "3.1" gives 0x0301, and "3" with no minor
    // gives 0x0300. "", "." and "abc" give 0.
    for (const auto& row : versions)
        EXPECT_EQ(row.word, CGeneral::VersionWord(row.text)) << row.text;
}

TEST(SystemValidation, DefaultsResetsAndListOperations)
{
    CGeneral general;
    EXPECT_EQ(CString("[Not Configured]"), general.m_strContactName);
    EXPECT_EQ(CGeneral::Speed9600, general.m_nConsoleSpeed);
    // A new CGeneral's gateway already passes ValidateIPAddress, so an unset gateway raises no
    // message.
    EXPECT_TRUE(general.m_DefaultGateway.ValidateIPAddress());
    general.m_strContactName = "x";
    general.m_bValid = TRUE;
    // Reset brings back the defaults and clears m_bValid.
    general.Reset(nullptr);
    EXPECT_EQ(CString("[Not Configured]"), general.m_strContactName);
    EXPECT_FALSE(general.m_bValid);

    CSNMP snmp;
    EXPECT_FALSE(snmp.IsSetUp());
    // AddCommunity returns the new community's index.
    EXPECT_EQ(0, snmp.AddCommunity(new CSNMPCommunity));
    EXPECT_EQ(1, snmp.AddCommunity(new CSNMPCommunity));
    EXPECT_EQ(0, snmp.GetCommunity(1)->AddTrapAddress(Pair("10.0.0.1", "255.255.255.0")));
    // TRUE when there were trap addresses to remove, FALSE on an empty list.
    EXPECT_TRUE(snmp.GetCommunity(1)->RemoveAllTrapAddresses());
    EXPECT_FALSE(snmp.GetCommunity(1)->RemoveAllTrapAddresses());
    snmp.Reset(nullptr);
    EXPECT_EQ(0, snmp.GetCommunityCount());

    CUsers users;
    EXPECT_EQ(0, users.AddUser(new CUserData));
    EXPECT_EQ(CUserData::LevelNone, users.GetUser(0)->m_nAccessLevel);
    users.RemoveAllUsers();
    EXPECT_EQ(0, users.GetUserCount());

    CSystemDayTime dayTime;
    EXPECT_FALSE(dayTime.m_TimeHost.ValidateIPAddress());
    dayTime.m_TimeHost = CString("10.1.1.1");
    dayTime.m_strOffset = "+1:00";
    // SetDefaults keeps the time host but resets the offset text and the update interval.
    dayTime.SetDefaults();
    EXPECT_EQ(CString("10.1.1.1"), dayTime.m_TimeHost.GetIPAddress());
    EXPECT_EQ(CString("+00:00"), dayTime.m_strOffset);
    EXPECT_EQ(CSystemDayTime::Every24Hours, dayTime.m_nUpdateInterval);

    CDumpFileDoc dump;
    dump.AddFile(new CBootFileInfo);
    dump.m_bDumpingEnabled = TRUE;
    // Dumping is switched off but the file list is kept.
    dump.SetDefaults();
    EXPECT_FALSE(dump.m_bDumpingEnabled);
    EXPECT_EQ(1, dump.m_Files.GetSize());

    CBootInterfaceAddress entry;
    EXPECT_EQ(CString("255.0.0.0"), entry.m_AddressMask.GetIPMask().GetIPAddress());
    CBootFileInfo file;
    // A new boot file has a 10 second TFTP timeout and counts as a dump file.
    EXPECT_EQ(10u, file.m_dwTftpTimeout);
    EXPECT_TRUE(file.m_bIsDumpFile);
}
