// The list pages of the System sheet (BOOTP Relay, SNMP, Users, BOOTP
// EasyStart), each in a sheet of its own, driven as a user would.
#include "ambrel/system/general.h"
#include "ambrel/system/snmpsettings.h"
#include "ambrel/system/syslistpages.h"
#include "ambrel/system/users.h"
#include "ambrel/tests/systemsheettest.h"

using systemtest::CFakePlugHole;
using systemtest::SystemSheetTest;

namespace
{
using Texts = std::vector<std::string>;

// Returns the selected index of list box nID, or LB_ERR (-1) when nothing is selected.
int Selection(const CWnd& page, int nID)
{
    return static_cast<int>(ui::driver::FindControl(page, nID)->SendMessage(LB_GETCURSEL));
}

CUserData* MakeUser(const char* name, const char* password, int access)
{
    // Returns a new CUserData; every caller here passes it straight to AddUser.
    auto* pUser = new CUserData;
    pUser->m_strName = name;
    pUser->m_strPassword = password;
    pUser->m_nAccessLevel = access;
    return pUser;
}

CSNMPCommunity* MakeCommunity(const char* name, int access, std::vector<const char*> traps = {})
{
    auto* pCommunity = new CSNMPCommunity;
    pCommunity->m_strName = name;
    pCommunity->m_nAccess = access;
    for (const char* address : traps)
        pCommunity->AddTrapAddress(new CIPAddressMask(CString(address), CString("255.255.255.0")));
    return pCommunity;
}
} // namespace

// ---- BOOTP Relay

TEST_F(SystemSheetTest, RelayDefaultAddressesCountOnFromTheLastDefault)
{
    CBootpTabPg page(doc.m_pBootpForwarding);
    Texts items;
    RunPages({&page},
             [&](CTabDlg& sheet)
             {
                 // Delete starts disabled because the list is empty and nothing is selected.
                 EXPECT_FALSE(Enabled(page, IDC_RELAY_DELETE));
                 Click(page, IDC_RELAY_NEW);
                 Click(page, IDC_RELAY_NEW);
                 TypeAddress(page.m_AddressEdit, "10.0.0.1");
                 Click(page, IDC_RELAY_NEW);
                 items = Items(page, IDC_RELAY_LIST);
                 Screenshot(sheet, "bootp_relay");
                 Click(sheet, IDOK);
             });
    EXPECT_EQ(items, (Texts{"0.0.0.1", "10.0.0.1", "0.0.0.2"}));
    // The typed address is stored at the position where it was entered.
    ASSERT_EQ(doc.m_pBootpForwarding->GetServerAddressCount(), 3);
    EXPECT_EQ(doc.m_pBootpForwarding->GetServerAddress(1)->GetIPAddress(), "10.0.0.1");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SystemSheetTest, RelayRefusesDuplicatesTheHundredthDefaultAndLargeHops)
{
    doc.m_pBootpForwarding->AddServerAddress(new CIPAddress(CString("10.0.0.1")));
    doc.m_pBootpForwarding->AddServerAddress(new CIPAddress(CString("0.0.0.99")));
    CBootpTabPg page(doc.m_pBootpForwarding);
    RunPages({&page},
             [&](CTabDlg& sheet)
             {
                 Click(page, IDC_RELAY_NEW);
                 // The refused New leaves just the two entries.
                 EXPECT_EQ(Items(page, IDC_RELAY_LIST).size(), 2U);
                 Select(page, IDC_RELAY_LIST, 1);
                 TypeAddress(page.m_AddressEdit, "10.0.0.1");
                 Click(page, IDC_RELAY_NEW);
                 EXPECT_EQ(Selection(page, IDC_RELAY_LIST), 1);
                 // 70000 is above 65535, so OK is refused with the range message and the sheet
                 // stays open for the cancel.
                 Type(page, IDC_RELAY_HOPS, "70000");
                 Click(sheet, IDOK);
                 EXPECT_TRUE(sheet.ContinueModal());
                 Click(sheet, IDCANCEL);
             });
    EXPECT_EQ(Messages(), (Texts{"99 is the maximum default address allowed",
                                 "Address already exists\nChange its name or delete it",
                                 "Please enter an integer between 0 and 65535."}));
    EXPECT_EQ(doc.m_pBootpForwarding->GetServerAddress(1)->GetIPAddress(), "0.0.0.99"); // cancelled
}

TEST_F(SystemSheetTest, RelayDeleteAsksFirst)
{
    doc.m_pBootpForwarding->AddServerAddress(new CIPAddress(CString("10.0.0.1")));
    // Runs once for each answer on a new page; No keeps the address and Yes removes it, and the
    // prompt text is the same both times.
    for (int answer : {IDNO, IDYES})
    {
        CBootpTabPg page(doc.m_pBootpForwarding);
        prompter.Clear();
        prompter.Answer(answer);
        RunPages({&page},
                 [&](CTabDlg& sheet)
                 {
                     Click(page, IDC_RELAY_DELETE);
                     // Delete is disabled after the click whatever the answer.
                     EXPECT_FALSE(Enabled(page, IDC_RELAY_DELETE));
                     Click(sheet, IDOK);
                 });
        EXPECT_EQ(Messages(), Texts{"Delete Server Address\n10.0.0.1"});
        EXPECT_EQ(doc.m_pBootpForwarding->GetServerAddressCount(), answer == IDYES ? 0 : 1);
    }
}

// ---- SNMP

TEST_F(SystemSheetTest, SnmpFirstTimeSetUpShowsPublic)
{
    // The page drops a community from a model that is not set up yet, and the check below shows
    // this happens as soon as the page is built.
    doc.m_pSNMP->AddCommunity(MakeCommunity("stale", CSNMPCommunity::TrapsOnly));
    {
        // Kept in its own block so this page is destroyed before the second page is built.
        CSNMPTabpg page(doc.m_pSNMP);
        EXPECT_EQ(doc.m_pSNMP->GetCommunityCount(), 0); // at once, even before OK
        RunPages({&page},
                 [&](CTabDlg& sheet)
                 {
                     // The page starts with public only, GetsOnly and enabled. Delete stays
                     // disabled because public cannot be removed, and New Address stays disabled
                     // under GetsOnly.
                     EXPECT_EQ(Items(page, IDC_SNMP_COMMUNITIES), Texts{"public"});
                     EXPECT_TRUE(IsChecked(page, IDC_SNMP_GETS_ONLY));
                     EXPECT_TRUE(IsChecked(page, IDC_SNMP_ENABLED));
                     EXPECT_FALSE(Enabled(page, IDC_SNMP_DELETE_COMMUNITY));
                     EXPECT_FALSE(Enabled(page, IDC_SNMP_NEW_ADDRESS));
                     Click(sheet, IDCANCEL);
                 });
    }
    // Cancel leaves the model empty and not set up; the run below shows that only OK stores public
    // and marks the model set up.
    EXPECT_EQ(doc.m_pSNMP->GetCommunityCount(), 0);
    EXPECT_FALSE(doc.m_pSNMP->IsSetUp());

    CSNMPTabpg page(doc.m_pSNMP);
    RunPages({&page},
             [&](CTabDlg& sheet)
             {
                 Screenshot(sheet, "snmp");
                 Click(sheet, IDOK);
             });
    ASSERT_EQ(doc.m_pSNMP->GetCommunityCount(), 1);
    EXPECT_EQ(doc.m_pSNMP->GetCommunity(0)->m_strName, "public");
    EXPECT_EQ(doc.m_pSNMP->GetCommunity(0)->m_nAccess, CSNMPCommunity::GetsOnly);
    EXPECT_TRUE(doc.m_pSNMP->IsSetUp());
    EXPECT_EQ(doc.m_pSNMP->m_nCommunityCount, 1);
}

TEST_F(SystemSheetTest, SnmpPublicCannotBeRenamed)
{
    CSNMPTabpg page(doc.m_pSNMP);
    RunPages({&page},
             [&](CTabDlg& sheet)
             {
                 // Typing over public's name is undone, leaving the text public and giving one
                 // message.
                 Focus(page, IDC_SNMP_NAME);
                 Type(page, IDC_SNMP_NAME, "private");
                 EXPECT_EQ(Text(page, IDC_SNMP_NAME), "public");
                 EXPECT_EQ(Items(page, IDC_SNMP_COMMUNITIES), Texts{"public"});
                 EXPECT_FALSE(Enabled(page, IDC_SNMP_DELETE_COMMUNITY));
                 Click(sheet, IDOK);
             });
    EXPECT_EQ(Messages(), Texts{"The \"public\" community name cannot be changed "});
    EXPECT_EQ(doc.m_pSNMP->GetCommunity(0)->m_strName, "public");
}

TEST_F(SystemSheetTest, SnmpNewCommunitiesAndTheirLimit)
{
    CSNMPTabpg page(doc.m_pSNMP);
    RunPages(
        {&page},
        [&](CTabDlg& sheet)
        {
            // The second New copies the access of the community selected at that moment,
            // NewCommunity1, just set to TrapsOnly.
            Click(page, IDC_SNMP_NEW_COMMUNITY);
            Click(page, IDC_SNMP_TRAPS_ONLY);
            Click(page, IDC_SNMP_NEW_COMMUNITY);
            EXPECT_EQ(Items(page, IDC_SNMP_COMMUNITIES), (Texts{"public", "NewCommunity1", "NewCommunity2"}));
            EXPECT_TRUE(IsChecked(page, IDC_SNMP_TRAPS_ONLY)); // the access of the one selected before
            EXPECT_TRUE(Enabled(page, IDC_SNMP_DELETE_COMMUNITY));
            // Forcing the page's count to the limit makes the next New refuse without 251 real
            // communities. The count is put back to 3 before OK, so the stored count matches the
            // list.
            page.m_nCommunityCount = CSNMPTabpg::MaximumCommunities;
            Click(page, IDC_SNMP_NEW_COMMUNITY);
            EXPECT_EQ(Items(page, IDC_SNMP_COMMUNITIES).size(), 3U);
            page.m_nCommunityCount = 3;
            Click(sheet, IDOK);
        });
    EXPECT_EQ(
        Messages(),
        Texts{"Unable to create a new community as there are\nalready the maximum 254 Communities set up"});
    ASSERT_EQ(doc.m_pSNMP->GetCommunityCount(), 3);
    EXPECT_EQ(doc.m_pSNMP->GetCommunity(2)->m_nAccess, CSNMPCommunity::TrapsOnly);
    EXPECT_EQ(doc.m_pSNMP->m_nCommunityCount, 3);
}

TEST_F(SystemSheetTest, SnmpTrapAddressesAndTheirChecks)
{
    // The model is marked set up, so the page keeps these two communities rather than starting
    // again from public.
    doc.m_pSNMP->m_bSetUp = TRUE;
    doc.m_pSNMP->AddCommunity(MakeCommunity("public", CSNMPCommunity::GetsOnly));
    doc.m_pSNMP->AddCommunity(MakeCommunity("ops", CSNMPCommunity::TrapsOnly));
    doc.m_pSNMP->m_nCommunityCount = 2;
    const struct
    {
        // Each case types its addresses into new trap entries of ops, and expects OK to be refused
        // with the listed messages before the sheet is cancelled.
        std::vector<const char*> addresses; // typed into new trap addresses
        Texts messages;
    } cases[] = {
        {{"0.0.0.0"}, {"Address cannot be NULL"}},
        {{"10.1.1.1", "10.1.1.1"}, {"Address already exists\nChange the address or delete it"}},
    };
    for (const auto& c : cases)
    {
        CSNMPTabpg page(doc.m_pSNMP);
        prompter.Clear();
        RunPages({&page},
                 [&](CTabDlg& sheet)
                 {
                     // ops, at index 1, is TrapsOnly, so New Address is enabled for it.
                     Select(page, IDC_SNMP_COMMUNITIES, 1);
                     for (const char* address : c.addresses)
                     {
                         Click(page, IDC_SNMP_NEW_ADDRESS);
                         TypeAddress(page.m_AddressEdit, address);
                     }
                     Click(sheet, IDOK);
                     EXPECT_TRUE(sheet.ContinueModal());
                     Click(sheet, IDCANCEL);
                 });
        EXPECT_EQ(Messages(), c.messages);
    }

    // A class mask for a typed address, and the limit over all communities.
    CSNMPTabpg page(doc.m_pSNMP);
    prompter.Clear();
    RunPages({&page},
             [&](CTabDlg& sheet)
             {
                 Select(page, IDC_SNMP_COMMUNITIES, 1);
                 Click(page, IDC_SNMP_NEW_ADDRESS);
                 page.m_MaskEdit.SetWindowText("");
                 TypeAddress(page.m_AddressEdit, "172.16.1.1");
                 Focus(page, IDC_SNMP_NAME);
                 EXPECT_EQ(ui::driver::WindowText(page.m_MaskEdit), "255.255.0.0");
                 // The count is forced to the limit for the refusal, then set back to the one real
                 // address before OK.
                 page.m_nTrapAddressCount = CSNMPTabpg::MaximumTrapAddresses;
                 Click(page, IDC_SNMP_NEW_ADDRESS);
                 EXPECT_EQ(Items(page, IDC_SNMP_ADDRESSES), Texts{"172.16.1.1"});
                 page.m_nTrapAddressCount = 1;
                 Click(sheet, IDOK);
             });
    EXPECT_EQ(Messages(),
              Texts{"Unable to add a new Trap IP Address as there are\nalready the maximum 254 Trap IP "
                    "Addresses set up"});
    CSNMPCommunity* pOps = doc.m_pSNMP->GetCommunity(1);
    ASSERT_EQ(pOps->GetTrapAddressCount(), 1);
    EXPECT_EQ(pOps->GetTrapAddress(0)->GetIPAddress().GetIPAddress(), "172.16.1.1");
    EXPECT_EQ(pOps->GetTrapAddress(0)->GetIPMask().GetIPAddress(), "255.255.0.0");
    EXPECT_EQ(doc.m_pSNMP->m_nTrapAddressCount, 1);
}

TEST_F(SystemSheetTest, SnmpGetsOnlyDropsTheTrapAddresses)
{
    doc.m_pSNMP->m_bSetUp = TRUE;
    doc.m_pSNMP->AddCommunity(MakeCommunity("public", CSNMPCommunity::GetsOnly));
    doc.m_pSNMP->AddCommunity(MakeCommunity("ops", CSNMPCommunity::TrapsAndGets, {"10.1.1.1", "10.1.1.2"}));
    doc.m_pSNMP->m_nCommunityCount = 2;
    doc.m_pSNMP->m_nTrapAddressCount = 2;
    CSNMPTabpg page(doc.m_pSNMP);
    RunPages({&page},
             [&](CTabDlg& sheet)
             {
                 // ops lists both addresses until GetsOnly is clicked. After that, New Address is
                 // disabled, the page's trap count reads 0 once public is selected, and OK removes
                 // both addresses from ops.
                 Select(page, IDC_SNMP_COMMUNITIES, 1);
                 EXPECT_EQ(Items(page, IDC_SNMP_ADDRESSES), (Texts{"10.1.1.1", "10.1.1.2"}));
                 Click(page, IDC_SNMP_GETS_ONLY);
                 EXPECT_FALSE(Enabled(page, IDC_SNMP_NEW_ADDRESS));
                 Select(page, IDC_SNMP_COMMUNITIES, 0);
                 EXPECT_EQ(page.m_nTrapAddressCount, 0);
                 Click(sheet, IDOK);
             });
    // The page's cleared addresses and the new access both reach the model on OK.
    EXPECT_EQ(doc.m_pSNMP->GetCommunity(1)->GetTrapAddressCount(), 0);
    EXPECT_EQ(doc.m_pSNMP->GetCommunity(1)->m_nAccess, CSNMPCommunity::GetsOnly);
    EXPECT_EQ(doc.m_pSNMP->m_nTrapAddressCount, 0);
}

TEST_F(SystemSheetTest, SnmpDeleteCommunityAsksFirst)
{
    doc.m_pSNMP->m_bSetUp = TRUE;
    doc.m_pSNMP->AddCommunity(MakeCommunity("public", CSNMPCommunity::GetsOnly));
    doc.m_pSNMP->AddCommunity(MakeCommunity("ops", CSNMPCommunity::TrapsOnly, {"10.1.1.1"}));
    doc.m_pSNMP->m_nCommunityCount = 2;
    doc.m_pSNMP->m_nTrapAddressCount = 1;
    CSNMPTabpg page(doc.m_pSNMP);
    prompter.Answer(IDYES);
    RunPages({&page},
             [&](CTabDlg& sheet)
             {
                 // Confirmed with Yes, deleting ops selects public again. public shows GetsOnly,
                 // and its name cannot be edited.
                 Select(page, IDC_SNMP_COMMUNITIES, 1);
                 Click(page, IDC_SNMP_DELETE_COMMUNITY);
                 EXPECT_EQ(Items(page, IDC_SNMP_COMMUNITIES), Texts{"public"});
                 EXPECT_TRUE(IsChecked(page, IDC_SNMP_GETS_ONLY));
                 EXPECT_FALSE(Enabled(page, IDC_SNMP_NAME));
                 Click(sheet, IDOK);
             });
    EXPECT_EQ(Messages(), Texts{"Delete Community\nops"});
    EXPECT_EQ(doc.m_pSNMP->GetCommunityCount(), 1);
    EXPECT_EQ(doc.m_pSNMP->m_nCommunityCount, 1);
    // The model's trap count drops with the single address that belonged to ops.
    EXPECT_EQ(doc.m_pSNMP->m_nTrapAddressCount, 0);
}

// ---- Users

TEST_F(SystemSheetTest, UsersNewUsersAndTheirLimit)
{
    CUserTabpg page(doc.m_pUsers);
    RunPages({&page},
             [&](CTabDlg& sheet)
             {
                 // The name field is disabled while there are no users to select.
                 EXPECT_FALSE(Enabled(page, IDC_USER_NAME));
                 // Default names number on, NewUsr1 then NewUsr2. Each new user starts at Monitor
                 // with the name field focused, so the typing below renames NewUsr2.
                 Click(page, IDC_USER_NEW);
                 Click(page, IDC_USER_NEW);
                 EXPECT_EQ(Items(page, IDC_USER_LIST), (Texts{"NewUsr1", "NewUsr2"}));
                 EXPECT_TRUE(IsChecked(page, IDC_USER_MONITOR));
                 EXPECT_TRUE(HasFocus(page, IDC_USER_NAME));
                 Type(page, IDC_USER_NAME, "alice");
                 Focus(page, IDC_USER_PASSWORD);
                 // The password and its verification match, so OK stores the new password with no
                 // message.
                 Type(page, IDC_USER_PASSWORD, "s3cret");
                 Type(page, IDC_USER_VERIFY, "s3cret");
                 Screenshot(sheet, "users");
                 Click(sheet, IDOK);
             });
    ASSERT_EQ(doc.m_pUsers->GetUserCount(), 2);
    EXPECT_EQ(doc.m_pUsers->GetUser(1)->m_strName, "alice");
    EXPECT_EQ(doc.m_pUsers->GetUser(1)->m_strPassword, "s3cret");
    EXPECT_TRUE(Messages().empty());

    // Two users exist already, so indices 2 to 49 fill the list to MaximumUsers, which is 50.
    for (int i = 2; i < CUserTabpg::MaximumUsers; ++i)
        doc.m_pUsers->AddUser(MakeUser(("u" + std::to_string(i)).c_str(), "", CUserData::Monitor));
    CUserTabpg full(doc.m_pUsers);
    RunPages({&full},
             [&](CTabDlg& sheet)
             {
                 // New at the limit is refused with the message below, and the list stays at 50.
                 Click(full, IDC_USER_NEW);
                 EXPECT_EQ(Items(full, IDC_USER_LIST).size(), 50U);
                 Click(sheet, IDCANCEL);
             });
    EXPECT_EQ(Messages(),
              Texts{"Unable to create a new user as there are\nalready the maximum 50 users set up"});
}

TEST_F(SystemSheetTest, UsersPasswordMismatchRestoresTheStoredPassword)
{
    doc.m_pUsers->AddUser(MakeUser("bob", "old", CUserData::Operator));
    CUserTabpg page(doc.m_pUsers);
    RunPages({&page},
             [&](CTabDlg& sheet)
             {
                 // The password field is created with ES_PASSWORD, so typed characters are masked.
                 EXPECT_TRUE(ui::driver::FindControl(page, IDC_USER_PASSWORD)->GetStyle() & ES_PASSWORD);
                 Focus(page, IDC_USER_PASSWORD);
                 // Typing a new password empties the verify field.
                 Type(page, IDC_USER_PASSWORD, "new1");
                 EXPECT_EQ(Text(page, IDC_USER_VERIFY), "");
                 Focus(page, IDC_USER_VERIFY);
                 Type(page, IDC_USER_VERIFY, "new2");
                 // On a mismatch OK is refused. Both fields go back to the stored "old" and focus
                 // returns to the password.
                 Click(sheet, IDOK);
                 EXPECT_TRUE(sheet.ContinueModal());
                 EXPECT_EQ(Text(page, IDC_USER_PASSWORD), "old");
                 EXPECT_EQ(Text(page, IDC_USER_VERIFY), "old");
                 EXPECT_TRUE(HasFocus(page, IDC_USER_PASSWORD));
                 Click(sheet, IDCANCEL);
             });
    EXPECT_EQ(Messages(), Texts{"Passwords Do Not Match"});
    EXPECT_EQ(doc.m_pUsers->GetUser(0)->m_strPassword, "old");
}

TEST_F(SystemSheetTest, UsersDuplicateNameKeepsTheUserThere)
{
    doc.m_pUsers->AddUser(MakeUser("bob", "", CUserData::Operator));
    doc.m_pUsers->AddUser(MakeUser("eve", "", CUserData::Operator));
    CUserTabpg page(doc.m_pUsers);
    RunPages({&page},
             [&](CTabDlg& sheet)
             {
                 Select(page, IDC_USER_LIST, 1);
                 Focus(page, IDC_USER_NAME);
                 // BOB matches bob despite the case, so it is refused as a duplicate. Focus stays
                 // on the name, and an empty name is then refused too.
                 Type(page, IDC_USER_NAME, "BOB");
                 Click(sheet, IDOK);
                 EXPECT_TRUE(sheet.ContinueModal());
                 EXPECT_TRUE(HasFocus(page, IDC_USER_NAME));
                 Type(page, IDC_USER_NAME, "");
                 Click(sheet, IDOK);
                 EXPECT_TRUE(sheet.ContinueModal());
                 Click(sheet, IDCANCEL);
             });
    EXPECT_EQ(Messages(),
              (Texts{"User already exists\nChange its name or delete it", "User Name cannot be NULL"}));
}

TEST_F(SystemSheetTest, UsersConsoleLoginFollowsAdministrators)
{
    doc.m_pUsers->AddUser(MakeUser("root", "pw", CUserData::Administrator));
    doc.m_pUsers->m_bConsoleLogin = TRUE;
    CUserTabpg page(doc.m_pUsers);
    RunPages({&page},
             [&](CTabDlg& sheet)
             {
                 EXPECT_TRUE(Enabled(page, IDC_USER_CONSOLE_LOGIN));
                 EXPECT_TRUE(IsChecked(page, IDC_USER_CONSOLE_LOGIN));
                 // Operator access disables and clears Console Login, and choosing Administrator
                 // again enables and checks it.
                 Click(page, IDC_USER_OPERATOR);
                 EXPECT_FALSE(Enabled(page, IDC_USER_CONSOLE_LOGIN));
                 EXPECT_FALSE(IsChecked(page, IDC_USER_CONSOLE_LOGIN));
                 Click(page, IDC_USER_ADMINISTRATOR);
                 EXPECT_TRUE(Enabled(page, IDC_USER_CONSOLE_LOGIN));
                 EXPECT_TRUE(IsChecked(page, IDC_USER_CONSOLE_LOGIN));
                 // Ends on Monitor and cancels, which leaves the access level stored unchanged.
                 Click(page, IDC_USER_MONITOR);
                 Click(sheet, IDCANCEL);
             });
    // Cleared at once and kept cleared although the sheet was cancelled.
    EXPECT_FALSE(doc.m_pUsers->m_bConsoleLogin);
    EXPECT_EQ(doc.m_pUsers->GetUser(0)->m_nAccessLevel, CUserData::Administrator);
}

TEST_F(SystemSheetTest, UsersDeleteAsksFirst)
{
    doc.m_pUsers->AddUser(MakeUser("bob", "pw", CUserData::Operator));
    CUserTabpg page(doc.m_pUsers);
    prompter.Answer(IDYES);
    RunPages({&page},
             [&](CTabDlg& sheet)
             {
                 // Deleting the only user empties the list, clears the password and disables the
                 // name field.
                 Click(page, IDC_USER_DELETE);
                 EXPECT_TRUE(Items(page, IDC_USER_LIST).empty());
                 EXPECT_EQ(Text(page, IDC_USER_PASSWORD), "");
                 EXPECT_FALSE(Enabled(page, IDC_USER_NAME));
                 Click(sheet, IDOK);
             });
    EXPECT_EQ(Messages(), Texts{"Delete User\nbob"});
    EXPECT_EQ(doc.m_pUsers->GetUserCount(), 0);
}

// ---- BOOTP EasyStart

TEST_F(SystemSheetTest, EasyStartEditsTheCapableInterfaces)
{
    // This first plug hole has no BOOTP, so only the second one appears in the list, as 1.
    AddPlugHole();
    CFakePlugHole* pCapable = AddPlugHole();
    pCapable->m_bBootp = TRUE;
    pCapable->SetName("uplink");
    CBootpTabPage page(&doc);
    RunPages({&page},
             [&](CTabDlg& sheet)
             {
                 EXPECT_EQ(Items(page, IDC_EASYSTART_LIST), Texts{"1"});
                 EXPECT_FALSE(ui::driver::IsShown(Control(page, IDC_EASYSTART_NONE)));
                 EXPECT_EQ(Text(page, IDC_EASYSTART_DESCRIPTION), "uplink");
                 // The address edit stays disabled until EasyStart is enabled for the selected
                 // interface.
                 EXPECT_FALSE(ui::driver::IsEnabled(page.m_AddressEdit));
                 Click(page, IDC_EASYSTART_ENABLE);
                 EXPECT_TRUE(ui::driver::IsEnabled(page.m_AddressEdit));
                 TypeAddress(page.m_AddressEdit, "10.2.2.2");
                 // Focus moves onto the description and away again before OK, as when a user
                 // leaves each field.
                 Focus(page, IDC_EASYSTART_DESCRIPTION);
                 Type(page, IDC_EASYSTART_DESCRIPTION, "to the depot");
                 Focus(page, IDC_EASYSTART_ENABLE);
                 Screenshot(sheet, "easystart");
                 Click(sheet, IDOK);
             });
    // OK writes the enable flag, the load address and the new description to the capable plug
    // hole.
    EXPECT_TRUE(pCapable->IsBootpLoadEnabled());
    EXPECT_EQ(pCapable->GetBootpLoadAddress().GetIPAddress(), "10.2.2.2");
    EXPECT_EQ(pCapable->GetName(), "to the depot");
}

TEST_F(SystemSheetTest, EasyStartWithoutCapableInterfacesIsEmpty)
{
    AddPlugHole()->SetName("kept");
    CBootpTabPage page(&doc);
    RunPages({&page},
             [&](CTabDlg& sheet)
             {
                 // With no capable interface the page shows the None text in place of the list.
                 EXPECT_TRUE(ui::driver::IsShown(Control(page, IDC_EASYSTART_NONE)));
                 EXPECT_FALSE(ui::driver::IsShown(Control(page, IDC_EASYSTART_LIST)));
                 Click(sheet, IDOK);
             });
    // OK with nothing listed leaves the plug hole's name as it was.
    EXPECT_EQ(doc.m_PlugHoleArray.GetPlugHole(0)->GetName(), "kept");
}

TEST(NextDefaultNumber, CountsOnFromTheLastMatchingName)
{
    // No names, or none with the prefix, give 1. NewUsr1, NewUsr7 and bob give 8, since bob does
    // not match. NewUsr9 then NewUsr2 give 3, so the last match counts rather than the largest. A
    // bare prefix gives 1, and digits past the int range give INT_MAX.
    const struct
    {
        std::vector<const char*> names;
        int next;
    } cases[] = {
        {{}, 1},
        {{"other"}, 1},
        {{"NewUsr1", "NewUsr7", "bob"}, 8},
        {{"NewUsr9", "NewUsr2"}, 3},
        {{"NewUsr"}, 1},
        {{"NewUsr99999999999999999999"}, INT_MAX},
    };
    for (const auto& c : cases)
    {
        CStringArray names;
        for (const char* name : c.names)
            names.Add(name);
        EXPECT_EQ(NextDefaultNumber(names, "NewUsr"), c.next);
    }
}
