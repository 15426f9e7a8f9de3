// The System sheet and its General Information, Hub and System Time pages,
// driven offscreen as a user would.
#include "ambrel/system/dumpfiledoc.h"
#include "ambrel/system/general.h"
#include "ambrel/system/snmpsettings.h"
#include "ambrel/system/systemdaytime.h"
#include "ambrel/system/systempages.h"
#include "ambrel/system/users.h"
#include "ambrel/tests/systemsheettest.h"

using systemtest::CFakePlugHole;
using systemtest::SystemSheetTest;

namespace
{
// Gives the fake plug hole's IDS_TEST_ETHERNET id the text Ethernet through a resource module
// named SYSTEMSHEETTEST, so that pages loading that id during these tests find a string to show.
const AFX_STRING_RESOURCE kTestStrings[] = {{CFakePlugHole::IDS_TEST_ETHERNET, "Ethernet"}};
CResourceModule g_testStrings("SYSTEMSHEETTEST", {.strings = kTestStrings});

// Converts each CString through the range constructor so that tab and item lists compare with
// EXPECT_EQ against plain string literals and print readably when a check fails.
std::vector<std::string> AsStrings(const std::vector<CString>& texts)
{
    return {texts.begin(), texts.end()};
}

// Gives the page the sheet currently shows; tests that need page members such as the address edits
// cast the result further to CGeneralTabpg, CHubTabPg or CSystemTimeTabpg.
CTabPage& ActivePage(CPropertySheet& sheet)
{
    return *dynamic_cast<CTabPage*>(sheet.GetActivePage());
}
} // namespace

// The tab list depends on two things. The 4300 model adds a Hub tab that the 4700 lacks. A BOOTP
// EasyStart tab appears only when a plug hole has BOOTP and at least one channel, as the third
// case with one channel and the fourth case with none show.
TEST_F(SystemSheetTest, PagesFollowTheRouterModelAndTheInterfaces)
{
    const struct
    {
        const char* model;
        BOOL bootp;
        int channels;
        // Expected tab captions in the order the sheet shows them, left to right.
        std::vector<std::string> tabs;
    } cases[] = {
        {"Wendle 4300",
         FALSE,
         1,
         {"General Information", "Hub", "BOOTP Relay", "SNMP", "Users", "System Time", "Dump/Boot Files"}},
        {"Wendle 4700",
         FALSE,
         1,
         {"General Information", "BOOTP Relay", "SNMP", "Users", "System Time", "Dump/Boot Files"}},
        {"Wendle 4300",
         TRUE,
         1,
         {"General Information", "Hub", "BOOTP Relay", "SNMP", "Users", "BOOTP EasyStart", "System Time",
          "Dump/Boot Files"}},
        // A BOOTP-capable interface without channels does not count.
        {"Wendle 4700",
         TRUE,
         0,
         {"General Information", "BOOTP Relay", "SNMP", "Users", "System Time", "Dump/Boot Files"}},
    };
    // Each case starts from an empty plug hole array holding one new fake. The fake is deleted
    // once the editor closes, and the array is emptied again after the loop so it holds no deleted
    // pointer.
    for (const auto& c : cases)
    {
        UseModel(c.model);
        doc.m_PlugHoleArray.RemoveAll();
        CFakePlugHole* pPlugHole = AddPlugHole();
        pPlugHole->m_bBootp = c.bootp;
        pPlugHole->m_nChannels = c.channels;
        std::vector<std::string> tabs;
        CString caption;
        // The lambda runs while the sheet is modal. Tabs and caption are read there, then Cancel
        // ends the modal loop so that RunEditor returns.
        RunEditor(
            [&](CPropertySheet& sheet)
            {
                tabs = AsStrings(Tabs(sheet));
                caption = ui::driver::WindowText(sheet);
                Click(sheet, IDCANCEL);
            });
        EXPECT_EQ(tabs, c.tabs) << c.model;
        // The caption does not depend on the model: every case expects the same text.
        EXPECT_EQ(caption, "System - branch");
        delete pPlugHole;
    }
    doc.m_PlugHoleArray.RemoveAll();
}

// Enter and Escape pressed in the location edit must not end the modal loop, and the sheet has no
// Apply button. Only OK stores the typed location and sets the document's modified flag.
TEST_F(SystemSheetTest, EnterAndEscapeLeaveTheSheetOpen)
{
    AddPlugHole();
    INT_PTR result = RunEditor(
        [&](CPropertySheet& sheet)
        {
            EXPECT_EQ(sheet.GetDlgItem(ID_APPLY_NOW), nullptr);
            Press(sheet, IDC_GENERAL_LOCATION, VK_RETURN);
            Press(sheet, IDC_GENERAL_LOCATION, VK_ESCAPE);
            EXPECT_TRUE(sheet.ContinueModal());
            Type(sheet, IDC_GENERAL_LOCATION, "Floor 2");
            Click(sheet, IDOK);
        });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(doc.m_pGeneral->m_strLocation, "Floor 2");
    EXPECT_TRUE(doc.IsModified());
}

// Cancel after edits on four different pages must leave every model and the modified flag as they
// were before the sheet opened.
TEST_F(SystemSheetTest, CancelLeavesModelsAndModifiedFlag)
{
    AddPlugHole();
    doc.m_pSNMP->m_bSetUp = TRUE; // no first-time set-up
    doc.m_pGeneral->m_strLocation = "Hall";
    RunEditor(
        [&](CPropertySheet& sheet)
        {
            Type(sheet, IDC_GENERAL_LOCATION, "Cellar");
            Select(sheet, AFX_IDC_TAB_CONTROL, 2); // BOOTP Relay
            Click(ActivePage(sheet), IDC_RELAY_NEW);
            Select(sheet, AFX_IDC_TAB_CONTROL, 4); // Users
            Click(ActivePage(sheet), IDC_USER_NEW);
            Select(sheet, AFX_IDC_TAB_CONTROL, 6); // Dump/Boot Files
            Click(ActivePage(sheet), IDC_DUMP_ENABLED);
            Click(sheet, IDCANCEL);
        });
    EXPECT_EQ(doc.m_pGeneral->m_strLocation, "Hall");
    EXPECT_EQ(doc.m_pBootpForwarding->GetServerAddressCount(), 0);
    EXPECT_EQ(doc.m_pUsers->GetUserCount(), 0);
    EXPECT_FALSE(doc.m_pDumpFiles->m_bDumpingEnabled);
    EXPECT_FALSE(doc.IsModified());
    // An empty call list means the IP model was neither asked about nor told of an address while
    // the sheet was cancelled.
    EXPECT_TRUE(ip->m_calls.empty());
}

TEST_F(SystemSheetTest, MaskSuggestions)
{
    AddPlugHole();
    const struct
    {
        const char* address;
        const char* channelMask;
        const char* mask;
    } cases[] = {
        {"10.1.2.3", "", "255.0.0.0"},
        {"172.16.0.1", "", "255.255.0.0"},
        {"200.1.1.1", "", "255.255.255.0"},
        {"10.1.2.3", "255.255.255.128", "255.255.255.128"},
    };
    for (const auto& c : cases)
    {
        // Sets what the IP fake reports for the address before the sheet opens; each case opens a
        // new editor.
        ip->m_strCarriedAddress = c.address;
        ip->m_strChannelMask = c.channelMask;
        CString mask;
        RunEditor(
            [&](CPropertySheet& sheet)
            {
                auto& page = dynamic_cast<CGeneralTabpg&>(ActivePage(sheet));
                TypeAddress(page.m_AddressEdit, c.address);
                // The mask is read only after focus moves to the location edit, which is the point
                // at which the cases expect it to be filled.
                Focus(page, IDC_GENERAL_LOCATION);
                mask = ui::driver::WindowText(page.m_MaskEdit);
                Click(sheet, IDCANCEL);
            });
        EXPECT_EQ(mask, c.mask) << c.address;
    }
}

// m_nCheckBits selects which outcomes the IP fake's address check reports. Bits 32, 64, 2 and 1
// refuse with a message and keep the sheet open. Bits 8, 4 and 16 each ask a yes/no question, and
// the answer sets the matching replace, move or remove flag. The combined cases show that only the
// first refusal is reported: 32|64|1 gives the 32 message alone. Questions are asked in the order
// 8, 4, 16.
TEST_F(SystemSheetTest, InBandAddressChecksOfTheIPModel)
{
    const int kCarrier = 2;
    const struct
    {
        int bits;
        // Answers are queued on the prompter and used by the questions in order, one for each
        // question expected in messages.
        std::vector<int> answers;
        std::vector<std::string> messages;
        bool closes;
        BOOL replace, move, remove;
        // Text of the interface edit after OK. Declining the move leaves the sheet open with the
        // interface switched to the carrier, "2".
        const char* interfaceAfter;
    } cases[] = {
        {32,
         {},
         {"The interface number, 0, is larger than the last interface available, 2."},
         false,
         0,
         0,
         0,
         "0"},
        {64, {}, {"A null interface address cannot be the IP management address"}, false, 0, 0, 0, "0"},
        {2,
         {},
         {"The interface selected has the maximum number of IP addresses configured for it."},
         false,
         0,
         0,
         0,
         "0"},
        {1, {}, {"The managment address entered is in use on interface 2."}, false, 0, 0, 0, "0"},
        {8,
         {IDYES},
         {"You can only configure one address on interface 0.There is an address on this interface, but it "
          "is not in "
          "use. Do you want to change the IP interface address ?"},
         true,
         1,
         0,
         0,
         "0"},
        {8,
         {IDNO},
         {"You can only configure one address on interface 0.There is an address on this interface, but it "
          "is not in "
          "use. Do you want to change the IP interface address ?"},
         false,
         0,
         0,
         0,
         "0"},
        {4,
         {IDYES},
         {"The IP address, 10.1.2.3, appears on interface 2, and is not in use. Do you want to move the "
          "address to "
          "interface 0 ?"},
         true,
         0,
         1,
         0,
         "0"},
        {4,
         {IDNO},
         {"The IP address, 10.1.2.3, appears on interface 2, and is not in use. Do you want to move the "
          "address to "
          "interface 0 ?"},
         false,
         0,
         0,
         0,
         "2"},
        {16,
         {IDYES},
         {"The previous management address, 10.9.9.9, is not in use. Do you want to remove it?"},
         true,
         0,
         0,
         1,
         "0"},
        {16,
         {IDNO},
         {"The previous management address, 10.9.9.9, is not in use. Do you want to remove it?"},
         true,
         0,
         0,
         0,
         "0"},
        // Several bits: the refusals first in their order, then 8, 4 and 16.
        {32 | 64 | 1,
         {},
         {"The interface number, 0, is larger than the last interface available, 2."},
         false,
         0,
         0,
         0,
         "0"},
        {64 | 2, {}, {"A null interface address cannot be the IP management address"}, false, 0, 0, 0, "0"},
        {8 | 4 | 16,
         {IDYES, IDYES, IDYES},
         {"You can only configure one address on interface 0.There is an address on this interface, but it "
          "is not in "
          "use. Do you want to change the IP interface address ?",
          "The IP address, 10.1.2.3, appears on interface 2, and is not in use. Do you want to move the "
          "address to "
          "interface 0 ?",
          "The previous management address, 10.9.9.9, is not in use. Do you want to remove it?"},
         true,
         1,
         1,
         1,
         "0"},
    };
    // Three plug holes make interfaces 0 to 2 valid, which is why the range refusal names 2 as the
    // last interface.
    for (int i = 0; i < 3; ++i)
        AddPlugHole();
    ip->m_strCarriedAddress = "10.1.2.3";
    ip->m_nCarrier = kCarrier;
    for (const auto& c : cases)
    {
        ip->m_nCheckBits = c.bits;
        // Calls, queued answers and the modified flag are reset for each case so its expectations
        // see only that run.
        ip->m_calls.clear();
        prompter.Clear();
        for (int answer : c.answers)
            prompter.Answer(answer);
        bool open = false;
        std::string interfaceText;
        doc.SetModifiedFlag(FALSE);
        RunEditor(
            [&](CPropertySheet& sheet)
            {
                auto& page = dynamic_cast<CGeneralTabpg&>(ActivePage(sheet));
                TypeAddress(page.m_AddressEdit, "10.1.2.3");
                page.m_MaskEdit.SetWindowText("255.0.0.0");
                Click(sheet, IDOK);
                // ContinueModal after OK tells whether a refusal or a declined question kept the
                // sheet open. Cancel is clicked only then, because otherwise the sheet has already
                // closed.
                open = sheet.ContinueModal();
                interfaceText = Text(page, IDC_GENERAL_INTERFACE);
                if (open)
                    Click(sheet, IDCANCEL);
            });
        EXPECT_EQ(Messages(), c.messages) << c.bits;
        EXPECT_EQ(!open, c.closes) << c.bits;
        EXPECT_EQ(interfaceText, c.interfaceAfter) << c.bits;
        EXPECT_EQ(ip->m_bReplaceUnusedAddress, c.replace) << c.bits;
        EXPECT_EQ(ip->m_bMoveAddress, c.move) << c.bits;
        EXPECT_EQ(ip->m_bRemovePreviousAddress, c.remove) << c.bits;
        if (c.closes)
        {
            // Even when the move to interface 0 is accepted, the last IP call names interface 0.
            // Declining only the removal of the previous address (16 with IDNO) still closes the
            // sheet.
            EXPECT_EQ(ip->m_calls.back(), "set 10.1.2.3 255.0.0.0 0") << c.bits;
            EXPECT_TRUE(doc.IsModified());
        }
        else
            EXPECT_FALSE(doc.IsModified());
    }
}

// Bridge only disables the interface edit and its label but keeps the address, mask and gateway
// editable. On OK the address and the suggested class A mask are stored in General, yet the IP
// model gets no call at all.
TEST_F(SystemSheetTest, BridgeOnlyDisablesTheInterfaceAndPassesNoAddress)
{
    AddPlugHole();
    RunEditor(
        [&](CPropertySheet& sheet)
        {
            auto& page = dynamic_cast<CGeneralTabpg&>(ActivePage(sheet));
            Click(page, IDC_GENERAL_BRIDGE_ONLY);
            EXPECT_FALSE(ui::driver::IsEnabled(Control(page, IDC_GENERAL_INTERFACE)));
            EXPECT_FALSE(ui::driver::IsEnabled(Control(page, IDC_GENERAL_INTERFACE_LABEL)));
            EXPECT_TRUE(ui::driver::IsEnabled(page.m_AddressEdit));
            EXPECT_TRUE(ui::driver::IsEnabled(page.m_MaskEdit));
            EXPECT_TRUE(ui::driver::IsEnabled(page.m_GatewayEdit));
            TypeAddress(page.m_AddressEdit, "10.1.2.3");
            Click(sheet, IDOK);
        });
    EXPECT_TRUE(ip->m_calls.empty()); // neither asked nor told
    EXPECT_TRUE(doc.m_pGeneral->m_bBridgeOnly);
    EXPECT_EQ(doc.m_pGeneral->m_InBandAddressMask.GetIPAddress().GetIPAddress(), "10.1.2.3");
    EXPECT_EQ(doc.m_pGeneral->m_InBandAddressMask.GetIPMask().GetIPAddress(), "255.0.0.0");
}

TEST_F(SystemSheetTest, GeneralPageCommitsAfterOk)
{
    AddPlugHole();
    CFakePlugHole* pSecond = AddPlugHole();
    (void)pSecond;
    RunEditor(
        [&](CPropertySheet& sheet)
        {
            auto& page = dynamic_cast<CGeneralTabpg&>(ActivePage(sheet));
            Screenshot(sheet, "general");
            Type(page, IDC_GENERAL_CONTACT, "Ops");
            Select(page, IDC_GENERAL_CONSOLE_SPEED, 0);
            Type(page, IDC_GENERAL_INTERFACE, "1");
            TypeAddress(page.m_AddressEdit, "172.16.0.1");
            TypeAddress(page.m_GatewayEdit, "172.16.0.254");
            Click(sheet, IDOK);
        });
    const CGeneral& general = *doc.m_pGeneral;
    EXPECT_EQ(general.m_strContactName, "Ops");
    EXPECT_EQ(general.m_nConsoleSpeed, 0);
    EXPECT_EQ(general.m_nInBandInterface, 1);
    EXPECT_EQ(general.m_InBandAddressMask.GetIPMask().GetIPAddress(), "255.255.0.0");
    EXPECT_EQ(general.m_DefaultGateway.GetIPAddress(), "172.16.0.254");
    EXPECT_TRUE(general.m_bGatewayConfigured);
    EXPECT_EQ(general.m_RouterHardwareAddress.GetMACAddress(), "000000000000");
    EXPECT_EQ(ip->m_calls.back(), "set 172.16.0.1 255.255.0.0 1");
}

// Interface checks run on OK. The range message uses the plug hole count minus one, so with no
// plug holes it reads "0 and -1". With two plug holes, 2 is out of range. A plug hole without a
// number, or without IP, gets its own message. Every case shows exactly one message, keeps the
// sheet open and puts focus back on the interface edit.
TEST_F(SystemSheetTest, InterfaceNumberChecks)
{
    const struct
    {
        int plugholes;
        BOOL hasNumber;
        BOOL ip;
        const char* number;
        const char* message;
    } cases[] = {
        {0, TRUE, TRUE, "0", "Please enter an integer between 0 and -1."},
        {2, TRUE, TRUE, "2", "Please enter an integer between 0 and 1."},
        {1, FALSE, TRUE, "0", "Interface selected cannot be used as the management interface."},
        {1, TRUE, FALSE, "0", "Interface selected does not support IP."},
    };
    for (const auto& c : cases)
    {
        for (int i = 0; i < c.plugholes; ++i)
        {
            CFakePlugHole* pPlugHole = AddPlugHole();
            pPlugHole->m_bHasNumber = c.hasNumber;
            pPlugHole->m_bIP = c.ip;
        }
        prompter.Clear();
        bool open = false;
        bool focusOnInterface = false;
        RunEditor(
            [&](CPropertySheet& sheet)
            {
                Type(sheet, IDC_GENERAL_INTERFACE, c.number);
                Click(sheet, IDOK);
                open = sheet.ContinueModal();
                focusOnInterface = HasFocus(sheet, IDC_GENERAL_INTERFACE);
                Click(sheet, IDCANCEL);
            });
        ASSERT_EQ(Messages().size(), 1U) << c.message;
        EXPECT_EQ(Messages()[0], c.message);
        EXPECT_TRUE(open) << c.message;
        EXPECT_TRUE(focusOnInterface) << c.message;
        // The fakes made for this case are deleted and the array emptied, so the next case counts
        // only its own plug holes.
        for (INT_PTR i = 0; i < doc.m_PlugHoleArray.GetSize(); ++i)
            delete doc.m_PlugHoleArray.GetPlugHole(i);
        doc.m_PlugHoleArray.RemoveAll();
    }
}

// OK is refused when the General page's in-band address equals the hub's stored out-of-band
// address; the sheet stays open until Cancel.
TEST_F(SystemSheetTest, InBandAndOutOfBandAddressesMustDiffer)
{
    AddPlugHole();
    doc.m_pHubMembership->m_OutOfBandAddress = CIPAddress(CString("10.1.2.3"));
    RunEditor(
        [&](CPropertySheet& sheet)
        {
            auto& page = dynamic_cast<CGeneralTabpg&>(ActivePage(sheet));
            TypeAddress(page.m_AddressEdit, "10.1.2.3");
            Click(sheet, IDOK);
            EXPECT_TRUE(sheet.ContinueModal());
            Click(sheet, IDCANCEL);
        });
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"The In Band Managemnet Address entered is the same as the Out Band "
                                       "Management Address in the Hub Tab Page.  These addresses must be "
                                       "unique."});

    // The hub page refuses an address that an IP channel carries or that
    // the General page holds.
    prompter.Clear();
    ip->m_strCarriedAddress = "10.5.5.5";
    ip->m_nCarrier = 0;
    doc.m_pHubMembership->m_OutOfBandAddress = CIPAddress(CString("0.0.0.0"));
    for (const char* address : {"10.5.5.5", "10.7.7.7"})
    {
        prompter.Clear();
        RunEditor(
            [&](CPropertySheet& sheet)
            {
                auto& general = dynamic_cast<CGeneralTabpg&>(ActivePage(sheet));
                TypeAddress(general.m_AddressEdit, "10.7.7.7");
                Select(sheet, AFX_IDC_TAB_CONTROL, 1);
                auto& hub = dynamic_cast<CHubTabPg&>(ActivePage(sheet));
                TypeAddress(hub.m_AddressEdit, address);
                Select(sheet, AFX_IDC_TAB_CONTROL, 0);
                // Selecting tab 0 after the refused hub address leaves the hub page active, so the
                // user cannot leave it with a duplicate address.
                EXPECT_EQ(sheet.GetActivePage(), &hub) << address;
                Click(sheet, IDCANCEL);
            });
        EXPECT_EQ(Messages(),
                  std::vector<std::string>{"The Out Of Band Management Address is not unique and is also "
                                           "found in IP or is the same as the In Band Management address "
                                           "in System."})
            << address;
    }
}

// The hub type list comes from the model and stays disabled until Hub member is checked. Choosing
// index 1 stores HubWexlet. The interface control is shown only when the model reports a Wexlet
// redirect port other than -1, and it then shows that port. Back stores ConnectorBack, and typing
// an out-of-band address sets m_bOutOfBandConfigured.
TEST_F(SystemSheetTest, HubPageShowsTheChassisOfTheModel)
{
    AddPlugHole();
    UseModel("Wendle 1200"); // Solobay, Wexlet and stackable hub
    std::vector<std::string> types;
    bool interfaceShown = false;
    std::string port;
    RunEditor(
        [&](CPropertySheet& sheet)
        {
            Select(sheet, AFX_IDC_TAB_CONTROL, 1);
            auto& hub = dynamic_cast<CHubTabPg&>(ActivePage(sheet));
            types = AsStrings(ui::driver::Items(Control(hub, IDC_HUB_TYPE)));
            EXPECT_FALSE(ui::driver::IsEnabled(Control(hub, IDC_HUB_TYPE)));
            Click(hub, IDC_HUB_MEMBER);
            EXPECT_TRUE(ui::driver::IsEnabled(Control(hub, IDC_HUB_TYPE)));
            Select(hub, IDC_HUB_TYPE, 1);
            interfaceShown = ui::driver::IsShown(Control(hub, IDC_HUB_INTERFACE));
            port = Text(hub, IDC_HUB_INTERFACE);
            Click(hub, IDC_HUB_BACK);
            TypeAddress(hub.m_AddressEdit, "192.168.9.9");
            Screenshot(sheet, "hub");
            Click(sheet, IDOK);
        });
    EXPECT_EQ(types, (std::vector<std::string>{"Solobay", "Wexlet", "Stackable Hub"}));
    const CHubMembership& hub = *doc.m_pHubMembership;
    EXPECT_TRUE(hub.m_bHubMember);
    EXPECT_EQ(hub.m_nHubType, CHubMembership::HubWexlet);
    EXPECT_EQ(hub.m_nConnectorPosition, CHubMembership::ConnectorBack);
    EXPECT_EQ(hub.m_OutOfBandAddress.GetIPAddress(), "192.168.9.9");
    EXPECT_TRUE(hub.m_bOutOfBandConfigured);
    const int redirect = doc.m_pRouterModel->RedirectPortinWexlet();
    EXPECT_EQ(interfaceShown, redirect != -1);
    if (redirect != -1)
    {
        EXPECT_EQ(port, std::to_string(redirect));
    }
}

// Hours above 12 and minutes other than 0 or 30 are refused on OK, and the dialog stays open. The
// commit case stores -5:30 as the string "-5:30" and as -19800 seconds, that is -(5 × 3600 + 30 ×
// 60). Interval index 4 is Weekly.
TEST_F(SystemSheetTest, TimeOffsetLimitsAndCommit)
{
    const struct
    {
        const char* hours;
        const char* minutes;
        const char* message;
    } refusals[] = {
        {"13", "0", "Please enter an integer between 0 and 12."},
        {"5", "15", "The Minutes must be either 0 or 30"},
    };
    for (const auto& c : refusals)
    {
        // Each refusal uses a new page shown alone through RunPages rather than the whole system
        // sheet.
        CSystemTimeTabpg page(doc.m_pSystemDayTime);
        prompter.Clear();
        RunPages({&page},
                 [&](CTabDlg& sheet)
                 {
                     Click(page, IDC_TIME_UPDATES_ENABLED);
                     Type(page, IDC_TIME_HOURS, c.hours);
                     Type(page, IDC_TIME_MINUTES, c.minutes);
                     // Clearing again just before OK drops any message raised while typing, so
                     // Messages()[0] is the one caused by OK.
                     prompter.Clear();
                     Click(sheet, IDOK);
                     EXPECT_TRUE(sheet.ContinueModal()) << c.message;
                     Click(sheet, IDCANCEL);
                 });
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages()[0], c.message);
    }

    CSystemTimeTabpg page(doc.m_pSystemDayTime);
    RunPages({&page},
             [&](CTabDlg& sheet)
             {
                 // The time host edit stays disabled until the updates checkbox is clicked.
                 EXPECT_FALSE(ui::driver::IsEnabled(page.m_HostEdit));
                 Click(page, IDC_TIME_UPDATES_ENABLED);
                 EXPECT_TRUE(ui::driver::IsEnabled(page.m_HostEdit));
                 Click(page, IDC_TIME_MINUS);
                 Type(page, IDC_TIME_HOURS, "5");
                 Type(page, IDC_TIME_MINUTES, "30");
                 Select(page, IDC_TIME_INTERVAL, 4);
                 Screenshot(sheet, "time");
                 Click(sheet, IDOK);
             });
    const CSystemDayTime& time = *doc.m_pSystemDayTime;
    EXPECT_EQ(time.m_strOffset, "-5:30");
    EXPECT_EQ(time.m_nOffsetSeconds, -19800);
    EXPECT_EQ(time.m_nUpdateInterval, CSystemDayTime::Weekly);
    EXPECT_TRUE(time.m_bUpdatesEnabled);
    EXPECT_FALSE(time.m_bUpdatesActive); // no time host
}

// The page constructor parses m_strOffset. The sign is 0 for '+' and 1 for '-' or for an empty
// string. Hours stop at the first non-digit, so "+3x:30" gives 3 hours and 0 minutes. An
// eleven-digit hour field gives 999999.
TEST_F(SystemSheetTest, TimePageReadsTheStoredOffset)
{
    const struct
    {
        const char* offset;
        int sign;
        UINT hours, minutes;
    } cases[] = {
        {"+5:30", 0, 5, 30},
        {"-11:0", 1, 11, 0},
        {"", 1, 0, 0},
        {"+3x:30", 0, 3, 0},
        {"+99999999999:1", 0, 999999, 1},
    };
    for (const auto& c : cases)
    {
        doc.m_pSystemDayTime->m_strOffset = c.offset;
        CSystemTimeTabpg page(doc.m_pSystemDayTime);
        EXPECT_EQ(page.m_nSign, c.sign) << c.offset;
        EXPECT_EQ(page.m_nHours, c.hours) << c.offset;
        EXPECT_EQ(page.m_nMinutes, c.minutes) << c.offset;
    }
}

// After edits on three pages and OK, writing the models must produce records with the edited
// values: the location, the contact, a new user named NewUsr1 and the time host at index 0. The
// zone 00000E10 is hexadecimal 3600, the +1:00 offset in seconds.
TEST_F(SystemSheetTest, ModelsEditedThroughTheSheetWriteTheirRecords)
{
    AddPlugHole();
    doc.m_strSoftwareVersion = "3.1";
    RunEditor(
        [&](CPropertySheet& sheet)
        {
            Type(sheet, IDC_GENERAL_LOCATION, "Depot");
            Type(sheet, IDC_GENERAL_CONTACT, "Night shift");
            Select(sheet, AFX_IDC_TAB_CONTROL, 4); // Users
            auto& users = dynamic_cast<CTabPage&>(ActivePage(sheet));
            Click(users, IDC_USER_NEW);
            Click(users, IDC_USER_ADMINISTRATOR);
            Focus(users, IDC_USER_PASSWORD);
            Type(users, IDC_USER_PASSWORD, "pw1");
            Type(users, IDC_USER_VERIFY, "pw1");
            Select(sheet, AFX_IDC_TAB_CONTROL, 5); // System Time
            auto& time = dynamic_cast<CSystemTimeTabpg&>(ActivePage(sheet));
            Click(time, IDC_TIME_UPDATES_ENABLED);
            TypeAddress(time.m_HostEdit, "10.0.0.7");
            Click(time, IDC_TIME_PLUS);
            Type(time, IDC_TIME_HOURS, "1");
            Type(time, IDC_TIME_MINUTES, "0");
            Click(sheet, IDOK);
        });
    EXPECT_TRUE(doc.IsModified());
    // Only General, Users, System Time and SNMP are written, in this order, into an image built
    // for the document's router model.
    const std::string listing = ambreltest::ImageListing(doc.m_pRouterModel,
                                                         [&](CSRAMFile& image)
                                                         {
                                                             doc.m_pGeneral->WriteToSRAM(&image, &doc);
                                                             doc.m_pUsers->WriteToSRAM(&image, &doc);
                                                             doc.m_pSystemDayTime->WriteToSRAM(&image, &doc);
                                                             doc.m_pSNMP->WriteToSRAM(&image, &doc);
                                                         });
    for (const char* expected :
         {"Physical location of this node(location) = Depot",
          "Contact name for router(contact) = Night shift", "Name of the user(name) = NewUsr1",
          "Console logging enabled(enabled) = TRUE", "[0]  = 10.0.0.7",
          "Signed minutes from GMT(zone) = 00000E10", "Number of Communities(numCommunity) = 01"})
        EXPECT_NE(listing.find(expected), std::string::npos) << expected << "\n" << listing;
    // The password typed into both password fields must not appear anywhere in the listing as
    // plain text.
    EXPECT_EQ(listing.find("pw1"), std::string::npos);
}
