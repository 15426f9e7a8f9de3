// The client's queue run in-process, against the host stand-in served by
// this process: command lines give calls on the host and a result word.
#include "cmdlink/cmdlink.h"
#include "cmdlink/cmdlinkdlg.h"
#include "cmdlink/tests/fakehost.h"
#include "testing/gui_fixture.h"
#include "testing/temporary_install.h"
#include "platform/win/win.h"

#include <algorithm>

using cmdlinktest::FakeHost;
using cmdlinktest::FakeHostBehaviour;

namespace
{
// One application object serves every test in this process. Tests change its variant, so each
// fixture constructor sets it back to cmdlink1.
CCmdlinkApp theTestApp(GetCmdlink1Variant());

// Both ProgIds point at a program that does not exist, so no host can start unless ServeHost
// serves one from this process. The poll interval is set to 1.
class CmdlinkRunTest : public testkit::GuiTest
{
protected:
    CmdlinkRunTest()
    {
        ipc::ClsidFromString(cmdlinktest::kApplication1Clsid, m_clsid1);
        ipc::ClsidFromString(cmdlinktest::kApplication0Clsid, m_clsid0);
        ipc::RegisterServer(m_clsid1, cmdlinktest::kApplication1ProgId, "Host", m_install.Path("bin/none"));
        ipc::RegisterServer(m_clsid0, cmdlinktest::kApplication0ProgId, "Host", m_install.Path("bin/none"));
        HKEY hKey = nullptr;
        RegCreateKey(HKEY_CURRENT_USER, kCmdlinkSettingsKey, &hKey);
        DWORD dwInterval = 1;
        RegSetValueEx(hKey, "ScriptPollInterval", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwInterval),
                      sizeof dwInterval);
        RegCloseKey(hKey);
        theTestApp.SetVariant(GetCmdlink1Variant());
    }
    // The application drops its connection and dialog before the class objects are revoked. The
    // host objects' record callbacks point into this fixture's m_calls, so they must be gone
    // before the fixture is.
    ~CmdlinkRunTest() override
    {
        theTestApp.ReleaseConnection();
        theTestApp.m_pDialog.reset();
        for (DWORD registration : m_registrations)
            ipc::RevokeClassObject(registration);
    }

    // Serves both objects from this process.
    void ServeHost(const FakeHostBehaviour& behaviour = {})
    {
        // Each FakeHost copies the behaviour when it is created, so it must be stored before any
        // connection is made. The record callback appends to m_calls.
        m_behaviour = behaviour;
        for (bool bOlder : {false, true})
            m_registrations.push_back(ipc::RegisterClassObject(
                bOlder ? m_clsid0 : m_clsid1,
                [this, bOlder]
                {
                    return std::make_unique<FakeHost>(
                        bOlder, m_behaviour, [this](const std::string& line) { m_calls.push_back(line); });
                }));
        // A registration of 0 means the class could not be offered.
        ASSERT_NE(m_registrations.back(), 0u);
    }

    // Mirrors one program run: reset, store and parse the line into the queue, run it, then
    // release the connection so the next case connects anew and gets a fresh busy counter.
    DWORD Run(const char* line)
    {
        theTestApp.ResetState();
        theTestApp.m_strCommandLine = line;
        theTestApp.ParseCommandLine(line);
        theTestApp.RunCommandQueue();
        theTestApp.ReleaseConnection();
        return theTestApp.GetResult();
    }

    // The calls without the polls of ScriptInProgress.
    std::vector<std::string> Calls() const
    {
        // Poll reads are recorded under the bare name, so dropping that exact text leaves the
        // member calls.
        std::vector<std::string> calls;
        std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(calls),
                     [](const std::string& call) { return call != "ScriptInProgress"; });
        return calls;
    }
    int Polls() const
    {
        return static_cast<int>(std::count(m_calls.begin(), m_calls.end(), "ScriptInProgress"));
    }

    testkit::TemporaryDirectory m_runtime;
    testkit::ScopedEnvironment m_runtimeDirectory{"XDG_RUNTIME_DIR", m_runtime.Path().c_str()};
    testkit::TemporaryInstall m_install;
    CLSID m_clsid1{};
    CLSID m_clsid0{};
    std::vector<DWORD> m_registrations;
    FakeHostBehaviour m_behaviour;
    std::vector<std::string> m_calls;
};

using CallList = std::vector<std::string>;
} // namespace

// Quotes are stripped, empty items between commas vanish once the text is split ("a,,b" gives two
// arguments), 'void' becomes an empty string, and WINDOW calls nothing. None of the cases shows a
// message.
TEST_F(CmdlinkRunTest, CommandLinesBecomeHostCalls)
{
    ServeHost();
    const struct
    {
        const char* line;
        CallList calls;
    } cases[] = {
        {"/SHOW /LOAD \"Router One\",\"Config A\"", {"SetVisible(TRUE)", "LoadRouter(Router One|Config A)"}},
        {"/load a//b", {"LoadRouter(a|b)"}},
        {"/load a,,b", {"LoadRouter(a|b)"}},
        {"/SHOW/HIDE", {"SetVisible(TRUE)", "SetVisible(FALSE)"}},
        {"/HIDE with a parameter", {"SetVisible(FALSE)"}},
        {"/SCRIPT s.scp,l.log,'void',10.0.0.1,'void'", {"ScriptRouter(s.scp|l.log||10.0.0.1|)"}},
        {"/LOAD_IP 10.1.2.3 /EDIT 10.1.2.3",
         {"LoadRouterIPAddress(10.1.2.3)", "EditRouterIPAddress(10.1.2.3)"}},
        {"/LIST_IP 10.0.0.1,r1.srm,r1.txt /CONVERT r1.srm,r1.txt",
         {"GetRouterListing(10.0.0.1|r1.srm|r1.txt)", "ConvertSramToText(r1.srm|r1.txt)"}},
        {"/CMD \"/C /T- /B- /I10.0.0.9\"", {"NewCommandLine(/C /T- /B- /I10.0.0.9)"}},
        {"/MARKLOADED R1,Main", {"MarkRouterAsLoaded(R1|Main)"}},
        {"/WINDOW", {}},
    };
    for (const auto& test : cases)
    {
        m_calls.clear();
        EXPECT_EQ(Run(test.line), 0u) << test.line;
        EXPECT_EQ(Calls(), test.calls) << test.line;
    }
    EXPECT_TRUE(Messages().empty());
}

// A syntax error rejects the whole line before any call, and one message starts with the line
// followed by the usage. "/CMD \"/C,/T-\"" splits into two parameters. In "/CMD /C" the bare "/C"
// becomes an unknown keyword and leaves CMD without its parameter.
TEST_F(CmdlinkRunTest, SyntaxErrorsRunNothingAndShowTheUsage)
{
    ServeHost();
    const struct
    {
        const char* line;
        DWORD result;
    } cases[] = {
        {"/LOAD onlyone", RESULT_PARAMETER_COUNT},
        {"/BOGUS /SHOW", RESULT_UNKNOWN_KEYWORD},
        {"/ /SHOW", RESULT_UNKNOWN_KEYWORD},
        {"/CMD \"/C,/T-\"", RESULT_PARAMETER_COUNT},
        {"/CMD /C", RESULT_PARAMETER_COUNT | RESULT_UNKNOWN_KEYWORD},
        {"/BOGUS /SCRIPT a,b", RESULT_UNKNOWN_KEYWORD | RESULT_PARAMETER_COUNT},
    };
    for (const auto& test : cases)
    {
        prompter.Clear();
        EXPECT_EQ(Run(test.line), test.result) << test.line;
        EXPECT_TRUE(m_calls.empty()) << test.line;
        ASSERT_EQ(Messages().size(), 1u) << test.line;
        EXPECT_EQ(Messages()[0].find(std::string(test.line) +
                                     "\r\nThe above command supplied had incorrect syntax"),
                  0u);
    }
}

// An empty line shows the usage once and still counts as success.
TEST_F(CmdlinkRunTest, NoCommandsShowTheUsageAndSucceed)
{
    EXPECT_EQ(Run(""), 0u);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("cmdlink1  /Arg"), std::string::npos);
}

// Each refused member sets its own bit and the remaining commands still run, ending with SHOW.
// TELNET_IP also calls ScriptRouter, whose bit is already set.
TEST_F(CmdlinkRunTest, FailedCallsSetTheirBitsAndTheQueueGoesOn)
{
    FakeHostBehaviour behaviour;
    behaviour.failing = {"LoadRouter",       "LoadRouterIPAddress", "ScriptRouter",
                         "GetRouterListing", "ConvertSramToText",   "EditRouterIPAddress"};
    ServeHost(behaviour);
    EXPECT_EQ(Run("/LOAD a,b /LOAD_IP 1.2.3.4 /SCRIPT a,b,c,d,e /LIST_IP a,b,c /CONVERT a,b /EDIT 1.2.3.4 "
                  "/TELNET_IP 1.2.3.4 /SHOW"),
              RESULT_LOAD_FAILED | RESULT_LOAD_IP_FAILED | RESULT_SCRIPT_FAILED | RESULT_LIST_IP_FAILED |
                  RESULT_CONVERT_FAILED | RESULT_EDIT_FAILED);
    EXPECT_EQ(Calls().back(), "SetVisible(TRUE)");
    // A refused script is not polled.
    EXPECT_EQ(Polls(), 0);
}

// The three file names are the install's data directory plus USR_TELN and each extension. With the
// configurator key removed, they fall back to "./".
TEST_F(CmdlinkRunTest, TelnetNamesTheScriptFilesOfTheInstallDirectory)
{
    ServeHost();
    EXPECT_EQ(Run("/TELNET_IP 10.0.0.7"), 0u);
    const std::string directory = m_install.DataDirectory() + "/";
    EXPECT_EQ(Calls(), CallList({"ScriptRouter(" + directory + "USR_TELN.SCP|" + directory + "USR_TELN.LOG|" +
                                 directory + "USR_TELN.SRM|10.0.0.7|)"}));

    m_calls.clear();
    RegDeleteKey(HKEY_LOCAL_MACHINE, kConfiguratorKey);
    EXPECT_EQ(Run("/TELNET_IP 10.0.0.7"), 0u);
    EXPECT_EQ(Calls(), CallList({"ScriptRouter(./USR_TELN.SCP|./USR_TELN.LOG|./USR_TELN.SRM|10.0.0.7|)"}));
}

// With busyPolls 3, four reads happen: three answer TRUE and the fourth FALSE, and only then does
// SHOW run.
TEST_F(CmdlinkRunTest, ARunningScriptIsPolledBeforeTheNextCommand)
{
    FakeHostBehaviour behaviour;
    behaviour.busyPolls = 3;
    ServeHost(behaviour);
    EXPECT_EQ(Run("/LOAD R1,Main /SHOW"), 0u);
    // The read after the call and two polls find it busy, the third idle.
    EXPECT_EQ(m_calls, CallList({"LoadRouter(R1|Main)", "ScriptInProgress", "ScriptInProgress",
                                 "ScriptInProgress", "ScriptInProgress", "SetVisible(TRUE)"}));
}

// Polling stops after one read following the call plus 101 polls. SHOW then runs anyway and the
// result stays 0.
TEST_F(CmdlinkRunTest, AfterThePollLimitTheNextCommandStartsAnyway)
{
    FakeHostBehaviour behaviour;
    behaviour.busyPolls = 1000;
    ServeHost(behaviour);
    EXPECT_EQ(Run("/LOAD R1,Main /SHOW"), 0u);
    EXPECT_EQ(Polls(), 1 + 101);
    EXPECT_EQ(m_calls.back(), "SetVisible(TRUE)");
}

// Under cmdlink0's variant MARKLOADED is unknown and the usage names cmdlink0, while lower-case
// keywords still work.
TEST_F(CmdlinkRunTest, TheOlderBuildKnowsNoMarkLoaded)
{
    ServeHost();
    theTestApp.SetVariant(GetCmdlink0Variant());
    EXPECT_EQ(Run("/MARKLOADED R1,Main"), RESULT_UNKNOWN_KEYWORD);
    EXPECT_TRUE(m_calls.empty());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("cmdlink0  /Arg"), std::string::npos);
    EXPECT_EQ(Run("/show /load R1,Main"), 0u);
    EXPECT_EQ(Calls(), CallList({"SetVisible(TRUE)", "LoadRouter(R1|Main)"}));
}

// Without ServeHost the registered program does not exist, so no object is created, no command
// runs and a single message is shown.
TEST_F(CmdlinkRunTest, NoServerMeansNoCommandAndAFailedRun)
{
    EXPECT_EQ(Run("/SHOW /LOAD R1,Main"), RESULT_AUTOMATION_FAILED);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Could not create automation object required."});
}

TEST_F(CmdlinkRunTest, AnAutomationErrorIsShownAndTheRemainingCommandsRun)
{
    FakeHostBehaviour behaviour;
    behaviour.throwing = "LoadRouter";
    ServeHost(behaviour);
    // Answers the message's "Do you want more help?" question with No, so the run continues.
    prompter.Answer(IDNO);
    // The exception sets the automation-failure bit, yet SHOW still runs after the failed
    // LoadRouter.
    EXPECT_EQ(Run("/LOAD R1,Main /SHOW"), RESULT_AUTOMATION_FAILED);
    EXPECT_EQ(Calls(), CallList({"LoadRouter(R1|Main)", "SetVisible(TRUE)"}));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].find(
                  "OLE Automation error when calling the Orrindel Router Configurator.\r\nApplication "
                  "FakeHost generated error code"),
              0u);
    EXPECT_NE(Messages()[0].find("The member failed.\nDo you want more help?"), std::string::npos);
}

// Runs without ReleaseConnection so the test can see that LOCK keeps the connection; the fixture's
// destructor releases it.
TEST_F(CmdlinkRunTest, LockShowsItsMessageAndKeepsTheConnection)
{
    ServeHost();
    theTestApp.ResetState();
    theTestApp.ParseCommandLine("/SHOW /LOCK");
    theTestApp.RunCommandQueue();
    EXPECT_EQ(theTestApp.GetResult(), 0u);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0],
              "The Router Configurator application should now be running. \r\nClick OK to release the "
              "Router Configurator application or continue with further commands. ");
    EXPECT_TRUE(theTestApp.m_bKeepConnection);
    EXPECT_FALSE(theTestApp.m_bLocked);
    EXPECT_NE(theTestApp.m_pConnection, nullptr);
}

// In window mode the run does not block. With busyPolls 2 the read after LOAD finds the host busy,
// and each IDT_POLL tick polls once: the first tick still finds it busy, the second finds it idle
// and runs SHOW. The action field shows "LOAD: R1,Main" while waiting and " " afterwards.
TEST_F(CmdlinkRunTest, WindowModeWaitsOnTheDialogsTimer)
{
    FakeHostBehaviour behaviour;
    behaviour.busyPolls = 2;
    ServeHost(behaviour);
    theTestApp.ResetState();
    theTestApp.m_strCommandLine = "/WINDOW /LOAD R1,Main /SHOW";
    theTestApp.m_pDialog = std::make_unique<CCmdlinkDlg>();
    ASSERT_TRUE(theTestApp.m_pDialog->Create(IDD_CMDLINK_DIALOG));
    CCmdlinkDlg& dialog = *theTestApp.m_pDialog;
    EXPECT_EQ(Text(dialog, IDC_COMMAND_LINE), "/WINDOW /LOAD R1,Main /SHOW");

    Click(dialog, IDC_PARSE_AND_RUN);
    // The load left a script running: the run waits for the timer.
    EXPECT_EQ(Calls(), CallList({"LoadRouter(R1|Main)"}));
    EXPECT_EQ(Text(dialog, IDC_CURRENT_ACTION), "LOAD: R1,Main");
    dialog.OnTimer(CCmdlinkDlg::IDT_POLL);
    EXPECT_EQ(Calls(), CallList({"LoadRouter(R1|Main)"}));
    dialog.OnTimer(CCmdlinkDlg::IDT_POLL);
    EXPECT_EQ(Calls(), CallList({"LoadRouter(R1|Main)", "SetVisible(TRUE)"}));
    EXPECT_EQ(Text(dialog, IDC_CURRENT_ACTION), " ");
    // WINDOW keeps the connection for the next run.
    EXPECT_NE(theTestApp.m_pConnection, nullptr);
    EXPECT_EQ(theTestApp.GetResult(), 0u);

    // A run without WINDOW typed into the dialog waits by sleeping.
    m_calls.clear();
    // This line has no WINDOW, so the click runs the whole queue at once and waits by sleeping.
    // Both calls are recorded before Click returns.
    Type(dialog, IDC_COMMAND_LINE, "/LOAD R2,Main /HIDE");
    Click(dialog, IDC_PARSE_AND_RUN);
    EXPECT_EQ(Calls(), CallList({"LoadRouter(R2|Main)", "SetVisible(FALSE)"}));
    dialog.DestroyWindow();
}

// Known transport codes get fixed wording and others keep the given description, with the code
// added in eight hex digits. REGDB_E_CLASSNOTREG also names the command that registers the object.
TEST(CmdlinkAutomationFailure, TransportCodesInWordsWithTheCodeBeside)
{
    const struct
    {
        SCODE sc;
        const char* description;
        const char* text;
    } cases[] = {
        {HRESULT_FROM_WIN32(ERROR_TIMEOUT), "", "the configurator did not answer in time (error 0x800705B4)"},
        {CO_E_SERVER_EXEC_FAILURE, "Server execution failed.",
         "the configurator could not be started (error 0x80080005)"},
        {REGDB_E_CLASSNOTREG, "",
         "the configurator's automation object is not registered (cfgdesk /V registers "
         "it) (error 0x80040154)"},
        {RPC_E_DISCONNECTED, "", "the configurator ended or closed the connection (error 0x80010108)"},
        {DISP_E_UNKNOWNNAME, "", "Unknown name. (error 0x80020006)"},
        {E_FAIL, "the host's own words", "the host's own words (error 0x80004005)"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(DescribeAutomationFailure(row.sc, row.description), row.text);
}
