// The panel's dialog in this process, offscreen, with bootserve on loopback
// ports.
#include "loaderpanel/loaderpanel.h"
#include "loaderpanel/tests/panel_fixture.h"

#include "bootserve/bootserve.h"

#include <cstring>
#include <fstream>
#include <sstream>

using paneltest::PanelFixture;

namespace
{
// A missing file yields no lines, which lets PumpUntil keep polling until the client has written
// it.
std::vector<std::string> RecordedLines(const std::string& path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

class PanelTest : public PanelFixture
{
protected:
    // Closing in the destructor destroys the window, and with it the servers, before the fixture
    // removes its registry values.
    ~PanelTest() override { Close(); }

    // Create makes the dialog modeless, so the test keeps running while it is open. Reopening
    // first destroys the previous dialog.
    void Open(BOOL bBootp = TRUE, BOOL bTftp = TRUE, BOOL bSubprocess = FALSE)
    {
        Close();
        m_pDialog = std::make_unique<CLoaderPanelDlg>(bBootp, bTftp, bSubprocess);
        ASSERT_TRUE(m_pDialog->Create(CLoaderPanelDlg::IDD));
    }
    void Close()
    {
        if (m_pDialog && m_pDialog->GetSafeHwnd())
            m_pDialog->DestroyWindow();
        m_pDialog.reset();
    }
    std::string Log() { return Text(*m_pDialog, IDC_LOG); }
    bool Visible(int nID) { return Control(*m_pDialog, nID).IsWindowVisible(); }

    std::unique_ptr<CLoaderPanelDlg> m_pDialog;
};
} // namespace

// Matching is by substring and case: "xnotftpx" turns TFTP off, while upper- or mixed-case words
// change nothing.
TEST(PanelSwitchesTest, WordsAnywhereInTheCommandLineCaseSensitive)
{
    struct
    {
        const char* commandLine;
        BOOL bootp;
        BOOL tftp;
        BOOL subprocess;
    } cases[] = {
        {"", TRUE, TRUE, FALSE},
        {" /nobootp", FALSE, TRUE, FALSE},
        {" /notftp", TRUE, FALSE, FALSE},
        {"/nobootp /notftp", FALSE, FALSE, FALSE},
        {"-subprocess", TRUE, TRUE, TRUE},
        {"xnotftpx", TRUE, FALSE, FALSE},
        {"/NOTFTP /NoBootp /Subprocess", TRUE, TRUE, FALSE},
    };
    for (const auto& test : cases)
    {
        ServerSwitches switches = ParseServerSwitches(test.commandLine);
        EXPECT_EQ(switches.bBootpEnabled, test.bootp) << test.commandLine;
        EXPECT_EQ(switches.bTftpEnabled, test.tftp) << test.commandLine;
        EXPECT_EQ(switches.bSubprocess, test.subprocess) << test.commandLine;
    }
}

// Commas in a row count as one, a third field is dropped, a missing comma leaves the configuration
// empty, and spaces are kept.
TEST(PanelSwitchesTest, LoadTextSplitsAtTheFirstCommas)
{
    struct
    {
        const char* text;
        const char* router;
        const char* configuration;
    } cases[] = {
        {"R1,Main", "R1", "Main"}, {"R1,,,Main", "R1", "Main"}, {"R1,Main,Spare", "R1", "Main"},
        {"R1", "R1", ""},          {",Main", "", "Main"},       {"R 1,Main config", "R 1", "Main config"},
    };
    for (const auto& test : cases)
    {
        CString router;
        CString configuration;
        SplitLoadText(test.text, router, configuration);
        EXPECT_EQ(router, test.router) << test.text;
        EXPECT_EQ(configuration, test.configuration) << test.text;
    }
    EXPECT_EQ(LoadClientArguments("/opt/bin/cmdlink0", "R1", "Main"),
              (std::vector<std::string>{"/opt/bin/cmdlink0", "/show", "/load", "R1,Main"}));
}

TEST_F(PanelTest, BothServersRunAndTheLogDiscardedBoxFollowsTheIni)
{
    SetIni("Logging", "LogDiscarded", "1");
    Open();
    EXPECT_EQ(m_pDialog->GetIniPath(), CString((m_install / "BOOTP.INI").c_str()));
    EXPECT_EQ(m_pDialog->GetLogPath(), CString((m_install / "BOOTP.LOG").c_str()));
    EXPECT_TRUE(Visible(IDC_BOOTP_ENABLED));
    EXPECT_TRUE(IsChecked(*m_pDialog, IDC_BOOTP_ENABLED));
    EXPECT_TRUE(IsChecked(*m_pDialog, IDC_TFTP_ENABLED));
    EXPECT_TRUE(IsChecked(*m_pDialog, IDC_LOG_DISCARDED));
    EXPECT_TRUE(Messages().empty());

    // The box started checked from the INI, so the click unchecks it and writes "0".
    Click(*m_pDialog, IDC_LOG_DISCARDED);
    char value[8];
    GetPrivateProfileString("Logging", "LogDiscarded", "", value, sizeof value, m_iniPath.c_str());
    EXPECT_STREQ(value, "0");

    CMenu* pSysMenu = m_pDialog->GetSystemMenu(FALSE);
    CString about;
    EXPECT_GT(pSysMenu->GetMenuString(IDM_ABOUTBOX, about, MF_BYCOMMAND), 0);
    EXPECT_EQ(about, "&About BOOTP Server");
    EXPECT_TRUE(pSysMenu->GetMenuState(SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(pSysMenu->GetMenuState(SC_SIZE, MF_BYCOMMAND) & MF_GRAYED);
}

// With either server off, both boxes are hidden and only the running server's box is checked.
TEST_F(PanelTest, OneServerAloneHidesTheServerBoxes)
{
    Open(TRUE, FALSE);
    EXPECT_FALSE(Visible(IDC_BOOTP_ENABLED));
    EXPECT_FALSE(Visible(IDC_TFTP_ENABLED));
    EXPECT_TRUE(IsChecked(*m_pDialog, IDC_BOOTP_ENABLED));
    EXPECT_FALSE(IsChecked(*m_pDialog, IDC_TFTP_ENABLED));
    Open(FALSE, TRUE);
    EXPECT_FALSE(Visible(IDC_BOOTP_ENABLED));
    EXPECT_TRUE(IsChecked(*m_pDialog, IDC_TFTP_ENABLED));
    EXPECT_FALSE(IsChecked(*m_pDialog, IDC_BOOTP_ENABLED));
}

TEST_F(PanelTest, APortInUseShowsTheFailureAndLeavesTheBoxUnchecked)
{
    // The socket is bound to the BOOTP port on all addresses before Open, so StartBOOTPServer
    // fails while TFTP still starts.
    int occupied = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_bootpPort);
    ASSERT_EQ(::bind(occupied, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    Open();
    ::close(occupied);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().front(), "BootP Server failed to start.");
    EXPECT_FALSE(IsChecked(*m_pDialog, IDC_BOOTP_ENABLED));
    EXPECT_TRUE(IsChecked(*m_pDialog, IDC_TFTP_ENABLED));
}

TEST_F(PanelTest, ALongLogLosesItsFirst200LinesAndKeepsTheSelection)
{
    Open();
    CEdit* pLog = static_cast<CEdit*>(m_pDialog->GetDlgItem(IDC_LOG));
    pLog->SetWindowText("");
    for (int line = 0; line < 400; ++line)
        m_pDialog->AppendLog(("line " + std::to_string(line) + "\r\n").c_str());
    EXPECT_EQ(Log().substr(0, 8), "line 0\r\n"); // 401 lines before the last: not yet
    pLog->SetSel(2, 5);
    m_pDialog->AppendLog("line 400\r\n");
    std::string log = Log();
    EXPECT_EQ(log.substr(0, 10), "line 200\r\n");
    EXPECT_EQ(log.substr(log.size() - 10), "line 400\r\n");
    EXPECT_EQ(pLog->GetLineCount(), 202);
    int start = 0;
    int end = 0;
    pLog->GetSel(start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 5);
}

TEST_F(PanelTest, ABootpAnswerForALoadRouterStartsTheLoadClient)
{
    // The INI chains the router's hardware address to an address and boot file, the file entry,
    // and the router name and configuration that the load event carries.
    SetIni("BOOTP Clients", "08-00-2B-12-34-56", "127.0.0.5,config");
    SetIni("Files", "127.0.0.5.config", (m_install / "R1.wdl.SRM").c_str());
    SetIni("Ambrel Routers", "127.0.0.5", "R1,Main");
    Open();

    ASSERT_TRUE(paneltest::SendBootpRequest(m_bootpPort));
    EXPECT_TRUE(testkit::PumpUntil([&] { return RecordedLines(m_record).size() == 3; }));
    // The recording client set in LoadClientProgram writes its arguments after the program name to
    // the record file.
    EXPECT_EQ(RecordedLines(m_record), (std::vector<std::string>{"/show", "/load", "R1,Main"}));
    EXPECT_NE(Log().find("Invoking Orrindel Router Configurator to complete load"), std::string::npos);
}

TEST_F(PanelTest, AClientThatCannotStartIsLogged)
{
    // Removing LoadClientProgram makes StartLoadClient fall back to the configurator's path, where
    // no program exists.
    paneltest::DeleteMachineValue(LOADERPANEL_KEY, "LoadClientProgram");
    paneltest::SetMachineValue(CONFIGURATOR_KEY, "InstallPath", m_install / "share/routerconfig");
    Open();
    LoaderCallback(SE_ROUTER_LOAD, 0, "R1,Main");
    EXPECT_NE(Log().find("Could not start " + (m_install / "share/routerconfig/../../bin/cmdlink0") +
                         " to complete the load of R1, Main: no such program"),
              std::string::npos)
        << Log();
    paneltest::DeleteMachineValue(CONFIGURATOR_KEY, "InstallPath");
    // An unknown event code is ignored and still returns 0.
    EXPECT_EQ(LoaderCallback(99, 0, "ignored"), 0);
}

TEST_F(PanelTest, UsersAreCountedAndTheLastRemoveEndsOnlyASubprocess)
{
    Open();
    UINT add = RegisterWindowMessage("WM_BOOTP_ADD_INSTANCE");
    UINT remove = RegisterWindowMessage("WM_BOOTP_REMOVE_INSTANCE");
    EXPECT_EQ(m_pDialog->SendMessage(add), 0);
    m_pDialog->SendMessage(add);
    EXPECT_EQ(m_pDialog->GetUserCount(), 2);
    // The first remove takes the count from 2 to 1. The next two find one user and, without the
    // subprocess switch, change nothing. Processing events afterwards shows that no quit message
    // closed the window.
    m_pDialog->SendMessage(remove);
    m_pDialog->SendMessage(remove);
    m_pDialog->SendMessage(remove);
    EXPECT_EQ(m_pDialog->GetUserCount(), 1); // the last user's remove leaves the count
    ui::driver::ProcessEvents();
    EXPECT_TRUE(IsWindow(m_pDialog->GetSafeHwnd()));
}
