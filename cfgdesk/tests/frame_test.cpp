// The host's windows in this process: the main frame with its bars and
// their layout memory, the plug-ins' messages, dropped files, the BOOTP
// command, help, the command queue around dialogs, and the splash window.
#include "routerplugin/hostmessages.h"
#include "cfgdesk/bootptableview.h"
#include "cfgdesk/cataloguedoc.h"
#include "cfgdesk/cfgdeskapp.h"
#include "cfgdesk/hostregistry.h"
#include "cfgdesk/mainfrm.h"
#include "cfgdesk/resource.h"
#include "cfgdesk/splash.h"
#include "platform/afx/afxclock.h"
#include "platform/ui/dropfiles.h"
#include "platform/win/system.h"
#include "testing/gui_fixture.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

extern CCfgdeskApp theApp;

namespace
{
const char kWendleKey[] = "SOFTWARE\\Quellmark\\Orrindel Router Configurator\\CurrentVersion";
const char kBootpServerKey[] = "SOFTWARE\\Quellmark\\Orrindel BOOTP Server\\CurrentVersion";

class FrameTest : public testkit::GuiTest
{
protected:
    testkit::TemporaryInstall install;
    CMainFrame* pFrame = nullptr;

    void SetUp() override
    {
        static char name[] = "cfgdesk";
        static char* argv[] = {name, nullptr};
        AfxWinInit(1, argv);
        testkit::TemporaryInstall::SetMachineString(cfgdesk::kHostKey, "InstallPath",
                                                    install.DataDirectory());
        UsePlugin("stub_wdl");
        if (theApp.m_pCatalogueTemplate == nullptr)
        {
            theApp.m_pCatalogueTemplate =
                new CMultiDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CUip_cfgdeskDoc),
                                      RUNTIME_CLASS(CBrowserMDIChildWnd), RUNTIME_CLASS(CUip_cfgdeskView));
            theApp.AddDocTemplate(theApp.m_pCatalogueTemplate);
            theApp.m_pBootpTableTemplate =
                new CMultiDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CBOOTPTableDoc),
                                      RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CBOOTPTableView));
            theApp.AddDocTemplate(theApp.m_pBootpTableTemplate);
        }
        theApp.m_bInteractive = TRUE;
        theApp.m_bBusy = FALSE;
        theApp.m_commandQueue.RemoveAll();
    }

    void TearDown() override
    {
        CloseFrame();
        theApp.m_routerDLLs.UnloadRouterDLLs();
    }

    static void UsePlugin(const char* name)
    {
        testkit::TemporaryInstall::SetMachineString(kWendleKey, "ImageName",
                                                    std::string(STUB_PLUGIN_DIR) + "/" + name + ".so");
    }

    // Steps 10 and 13 of the start: the plug-ins, the main frame, the catalogue.
    void StartFrame()
    {
        if (theApp.m_routerDLLs.GetSize() == 0)
            theApp.m_routerDLLs.LoadRouterDLLs();
        pFrame = new CMainFrame;
        ASSERT_TRUE(pFrame->LoadFrame(IDR_MAINFRAME));
        theApp.m_pMainWnd = pFrame;
        AfxSetMainWnd(pFrame);
        DragAcceptFiles(pFrame->m_hWnd, TRUE);
        theApp.m_pCatalogueTemplate->OpenDocumentFile(NULL);
        pFrame->ShowWindow(SW_SHOW);
        pFrame->RecalcLayout();
        pFrame->OnIdleUpdateCmdUI();
    }

    void CloseFrame()
    {
        if (pFrame == nullptr)
            return;
        theApp.CloseAllDocuments(FALSE);
        pFrame->DestroyWindow();
        theApp.m_pMainWnd = NULL;
        AfxSetMainWnd(NULL);
        pFrame = nullptr;
        ui::driver::ProcessEvents();
    }

    CUip_cfgdeskDoc* Catalogue() const { return theApp.GetCatalogueDocument(); }

    std::vector<std::string> Requests() const
    {
        std::vector<std::string> requests;
        if (CUip_cfgdeskDoc* pDoc = Catalogue())
            for (INT_PTR i = 0; i < pDoc->m_requests.GetSize(); ++i)
                requests.emplace_back(pDoc->m_requests[i]);
        return requests;
    }

    static bool LayoutValue(const char* name, DWORD& value)
    {
        return cfgdesk::ReadRegistryDword(HKEY_CURRENT_USER, kLayoutKey, name, value);
    }

    static std::vector<std::string> StubCalls()
    {
        CRouterDLL* pDLL = theApp.m_routerDLLs.FindByName("Wdl");
        auto record =
            pDLL != NULL
                ? reinterpret_cast<const char* (*)()>(::GetProcAddress(pDLL->GetModule(), "StubCallRecord"))
                : nullptr;
        std::string text = record != nullptr ? record() : "";
        std::vector<std::string> calls;
        for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            calls.push_back(text.substr(start, end - start));
        return calls;
    }
};

TEST_F(FrameTest, TheFrameHasBothBarsTheClockAndTheCatalogue)
{
    CAfxManualClock clock(static_cast<LONGLONG>(CTime(2026, 12, 14, 9, 5, 0).GetTime()) * 1000,
                          AfxGetTickCount64());
    CAfxClockOverride useClock(&clock);
    StartFrame();
    ASSERT_NE(pFrame->GetStandardToolBar(), nullptr);
    EXPECT_EQ(pFrame->GetStandardToolBar()->GetCount(), 17);
    EXPECT_EQ(pFrame->GetStandardToolBar()->GetItemID(16), static_cast<UINT>(ID_APP_ABOUT));
    // The plug-in's button without the separator it left after it.
    ASSERT_EQ(pFrame->GetToolsToolBar()->GetCount(), 1);
    EXPECT_EQ(pFrame->GetToolsToolBar()->GetItemID(0), 43603u);
    EXPECT_STREQ(pFrame->GetStatusBar().GetPaneText(2), "09:05");
    EXPECT_STREQ(pFrame->GetStatusBar().GetPaneText(1), "0");
    ASSERT_NE(Catalogue(), nullptr);
    // The catalogue's first activation merged the plug-in's menus once.
    std::vector<std::string> calls = StubCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "wdl:MergeMenus"), 1);
    testkit::GuiTest::SaveScreenshot(*pFrame, "cfgdesk_main_frame");
}

TEST_F(FrameTest, APluginWithoutToolButtonsLeavesTheToolsBarEmpty)
{
    UsePlugin("stub_minimal");
    StartFrame();
    EXPECT_EQ(pFrame->GetToolsToolBar()->GetCount(), 0);
}

TEST_F(FrameTest, BarsRememberTheirLayout)
{
    StartFrame();
    DWORD value = 5;
    ASSERT_TRUE(LayoutValue("Statusbar", value));
    EXPECT_EQ(value, 1u);
    pFrame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    ASSERT_TRUE(LayoutValue("Statusbar", value));
    EXPECT_EQ(value, 0u);
    EXPECT_FALSE(pFrame->GetStatusBar().IsWindowVisible());
    pFrame->SendMessage(WM_COMMAND, ID_VIEW_TOOLS_TOOLBAR);
    CloseFrame();

    // A restart keeps them hidden.
    StartFrame();
    EXPECT_FALSE(pFrame->GetStatusBar().IsWindowVisible());
    EXPECT_FALSE(pFrame->GetToolsToolBar()->IsWindowVisible());
    EXPECT_TRUE(pFrame->GetStandardToolBar()->IsWindowVisible());
    CloseFrame();

    // Without the key all three show again and the values come back as 1.
    HKEY hKey = NULL;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Quellmark\\Orrindel Router Browser\\CurrentVersion",
                           0, KEY_ALL_ACCESS, &hKey),
              ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKey(hKey, "Layout"), ERROR_SUCCESS);
    RegCloseKey(hKey);
    StartFrame();
    EXPECT_TRUE(pFrame->GetStatusBar().IsWindowVisible());
    EXPECT_TRUE(pFrame->GetToolsToolBar()->IsWindowVisible());
    for (const char* name : {"StandardToolbar", "ToolsToolbar", "Statusbar"})
    {
        ASSERT_TRUE(LayoutValue(name, value)) << name;
        EXPECT_EQ(value, 1u) << name;
    }
}

TEST_F(FrameTest, DroppedFilesAreQueuedAsQuotedLines)
{
    StartFrame();
    theApp.BeginBusy();
    ASSERT_TRUE(
        ui::driver::DropFiles(*pFrame, {"/data/one.wdl", "/data/my routers", "\"/data/quoted.mdb\""}));
    ASSERT_EQ(theApp.m_commandQueue.GetSize(), 3);
    EXPECT_STREQ(theApp.m_commandQueue[0], "\"/data/one.wdl\"");
    EXPECT_STREQ(theApp.m_commandQueue[1], "\"/data/my routers\"");
    EXPECT_STREQ(theApp.m_commandQueue[2], "\"/data/quoted.mdb\"");
    // The queue runs when the busy section ends: each path reaches the catalogue.
    theApp.EndBusy();
    EXPECT_EQ(Requests(), (std::vector<std::string>{"Path /data/one.wdl", "Address ", "Path /data/my routers",
                                                    "Address ", "Path /data/quoted.mdb", "Address "}));
}

TEST_F(FrameTest, WordsWithoutADirectoryLieInTheInstallDirectory)
{
    StartFrame();
    theApp.QueueCommandLine("plain.wdl /I10.1.1.1");
    EXPECT_EQ(Requests(), (std::vector<std::string>{"Path " + install.DataDirectory() + "/plain.wdl",
                                                    "Address 10.1.1.1"}));
    std::vector<std::string> calls = StubCalls();
    EXPECT_EQ(calls.back(), "wdl:SetTftpServerEnabled 1");
}

TEST_F(FrameTest, ALineWaitsWhileADialogOfTheMainWindowIsOpen)
{
    StartFrame();
    INT_PTR result =
        RunModal([&] { return pFrame->SendMessage(WM_COMMAND, ID_APP_ABOUT), IDOK; },
                 [&](CWnd& about)
                 {
                     EXPECT_EQ(Text(about, IDC_ABOUT_WENDLE), "wdl 1.0");
                     EXPECT_EQ(Text(about, IDC_ABOUT_HALVORN), "Halvorn DLL has not been loaded. ");
                     theApp.QueueCommandLine("/B- /I10.9.9.9");
                     EXPECT_EQ(theApp.GetQueuedCount(), 1);
                     EXPECT_TRUE(Requests().empty());
                     Click(about, IDOK);
                 });
    EXPECT_EQ(result, IDOK);
    // The clock's tick runs what waits.
    pFrame->SendMessage(WM_TIMER, 1);
    EXPECT_EQ(theApp.GetQueuedCount(), 0);
    EXPECT_EQ(Requests(), std::vector<std::string>{"Address 10.9.9.9"});
    EXPECT_FALSE(theApp.m_bBootpEnabled);
}

TEST_F(FrameTest, ReloginStoresTheNamesWhateverTheButton)
{
    StartFrame();
    RunModal([&] { return pFrame->SendMessage(WM_COMMAND, ID_RELOGIN), IDOK; },
             [&](CWnd& dialog)
             {
                 Type(dialog, IDC_LOGIN_USERNAME, "admin");
                 Type(dialog, IDC_LOGIN_PASSWORD, "secret");
                 Click(dialog, IDC_LOGIN_OK);
             });
    EXPECT_STREQ(theApp.m_strUserName, "admin");
    EXPECT_STREQ(theApp.m_strPassword, "secret");
}

TEST_F(FrameTest, PluginMessagesReachTheStatusBarAndTheLinks)
{
    StartFrame();
    CString text = "Saving router";
    EXPECT_EQ(pFrame->SendMessage(WM_HOST_SET_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(&text)), 0);
    EXPECT_STREQ(pFrame->GetStatusBar().GetPaneText(0), "Saving router");

    // From a window whose frame is not the active child: nothing changes.
    auto* pOther = new CFrameWnd;
    ASSERT_TRUE(pOther->Create(NULL, "Other"));
    CString other = "Elsewhere";
    pFrame->SendMessage(WM_HOST_SET_STATUS_TEXT, reinterpret_cast<WPARAM>(pOther),
                        reinterpret_cast<LPARAM>(&other));
    EXPECT_STREQ(pFrame->GetStatusBar().GetPaneText(0), "Saving router");
    pOther->DestroyWindow();

    theApp.m_bReportFileErrors = FALSE;
    EXPECT_EQ(pFrame->SendMessage(WM_HOST_QUERY_QUIET_ERRORS), 1);
    theApp.m_bReportFileErrors = TRUE;
    EXPECT_EQ(pFrame->SendMessage(WM_HOST_QUERY_QUIET_ERRORS), 0);

    // A router document without a link gets one for a type a plug-in serves.
    CRouterDLL* pOwner = NULL;
    CMultiDocTemplate* pTemplate = theApp.m_routerDLLs.GetRouterTemplate("Stub Router", &pOwner);
    ASSERT_NE(pTemplate, nullptr);
    CDocument* pDoc = pTemplate->CreateNewDocument();
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pFrame->SendMessage(WM_HOST_ATTACH_DLL_LINK, reinterpret_cast<WPARAM>("Unknown"),
                                  reinterpret_cast<LPARAM>(pDoc)),
              0);
    EXPECT_EQ(GetRouterDLLOfDocument(pDoc), nullptr);
    EXPECT_EQ(pFrame->SendMessage(WM_HOST_ATTACH_DLL_LINK, reinterpret_cast<WPARAM>("Stub Router"),
                                  reinterpret_cast<LPARAM>(pDoc)),
              1);
    EXPECT_EQ(GetRouterDLLOfDocument(pDoc), pOwner);
    pDoc->OnCloseDocument();

    // A save notification without a document reaches the catalogue, which
    // finds no owner link and changes nothing (the catalogue's own tests
    // follow the notifications of real documents).
    EXPECT_EQ(pFrame->SendMessage(WM_HOST_CONFIG_SAVING, 0, 0), 0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(FrameTest, BootpCommandOpensTheTableOrWithCtrlAltTheFileInTheEditor)
{
    StartFrame();
    // Without Ctrl and Alt: the table's document of the server's Bootp.ini,
    // then its close.
    std::string table = install.Path("bootp-table");
    ::mkdir(table.c_str(), 0755);
    testkit::WriteFileBytes(table + "/Bootp.ini", "[BOOTP Clients]\r\n");
    testkit::TemporaryInstall::SetMachineString(kBootpServerKey, "InstallPath", table);
    pFrame->SendMessage(WM_COMMAND, ID_BOOTP_VIEW);
    POSITION pos = theApp.GetBootpTemplate()->GetFirstDocPosition();
    ASSERT_NE(pos, nullptr);
    // A changed table asks first; Cancel keeps it open with its changes.
    auto* pTable = static_cast<CBOOTPTableDoc*>(theApp.GetBootpTemplate()->GetNextDoc(pos));
    pTable->SetModifiedFlag();
    prompter.Answer(IDCANCEL);
    pFrame->SendMessage(WM_COMMAND, ID_BOOTP_CLOSE);
    ui::driver::ProcessEvents();
    EXPECT_NE(theApp.GetBootpTemplate()->GetFirstDocPosition(), nullptr);
    EXPECT_TRUE(pTable->IsModified());
    prompter.Answer(IDNO);
    pFrame->SendMessage(WM_COMMAND, ID_BOOTP_CLOSE);
    ui::driver::ProcessEvents();
    EXPECT_EQ(theApp.GetBootpTemplate()->GetFirstDocPosition(), nullptr);

    // With them: Bootp.ini of the BOOTP server goes to $VISUAL, a recorder here.
    std::string server = install.Path("bootp");
    ::mkdir(server.c_str(), 0755);
    testkit::TemporaryInstall::SetMachineString(kBootpServerKey, "InstallPath", server);
    std::string recorder = install.Path("recorder.sh");
    std::string recorded = install.Path("recorded.txt");
    testkit::WriteFileBytes(recorder, "#!/bin/sh\necho \"$1\" > " + recorded + "\n");
    ::chmod(recorder.c_str(), 0755);
    testkit::ScopedEnvironment visual("VISUAL", recorder.c_str());

    // Missing, then read-only: nothing happens.
    ui::driver::HoldKeys(true, true);
    pFrame->SendMessage(WM_COMMAND, ID_BOOTP_VIEW);
    std::string ini = server + "/Bootp.ini";
    testkit::WriteFileBytes(ini, "[BOOTP]\r\n");
    ::chmod(ini.c_str(), 0444);
    pFrame->SendMessage(WM_COMMAND, ID_BOOTP_VIEW);
    ui::driver::ReleaseKeys();
    ui::driver::ProcessEvents(300);
    EXPECT_FALSE(testkit::FileExists(recorded));
    EXPECT_EQ(theApp.GetBootpTemplate()->GetFirstDocPosition(), nullptr);

    // A plain file: the editor starts once the keys are let go.
    ::chmod(ini.c_str(), 0644);
    ui::driver::HoldKeys(true, true);
    pFrame->SendMessage(WM_COMMAND, ID_BOOTP_VIEW);
    ui::driver::ProcessEvents(200);
    Sleep(100);
    EXPECT_FALSE(testkit::FileExists(recorded));
    ui::driver::ReleaseKeys();
    for (int i = 0; i < 100 && !testkit::FileExists(recorded); ++i)
        ui::driver::ProcessEvents(50);
    ASSERT_TRUE(testkit::FileExists(recorded));
    EXPECT_EQ(testkit::ReadFileBytes(recorded), ini + "\n");
    EXPECT_EQ(theApp.GetBootpTemplate()->GetFirstDocPosition(), nullptr);
}

TEST_F(FrameTest, HelpGoesToTheClaimingPluginsFileOrTheHostsOwn)
{
    StartFrame();
    int before = AfxGetHelpRequestCount();
    // A context the plug-in claims: its help file.
    pFrame->SendMessage(WM_COMMANDHELP, 0, 0x70001);
    EXPECT_EQ(AfxGetHelpRequestCount(), before + 1);
    EXPECT_EQ(AfxGetLastHelpRequest().dwData, 0x70001u);
    EXPECT_EQ(AfxGetLastHelpRequest().nCmd, static_cast<UINT>(HELP_CONTEXT));
    EXPECT_STREQ(theApp.GetHelpFilePath(), theApp.m_routerDLLs.GetAt(0)->GetHelpFile());

    // The help key without a context: the main window's own.
    pFrame->SendMessage(WM_COMMANDHELP, 0, 0);
    EXPECT_EQ(AfxGetLastHelpRequest().dwData, 0x201F6u);
    EXPECT_STREQ(theApp.GetHelpFilePath(), "");
}

TEST_F(FrameTest, TheSplashShowsThePluginsAndClosesOnAKeyOrItsTime)
{
    CSplashWnd::SetWendleLoaded(FALSE);
    CSplashWnd::EnableSplashScreen(TRUE);
    CSplashWnd::ShowSplashScreen(NULL);
    CSplashWnd* pSplash = CSplashWnd::GetSplashWindow();
    ASSERT_NE(pSplash, nullptr);
    EXPECT_EQ(pSplash->GetWendleIndicator(), static_cast<UINT>(IDB_WENDLE_NOT_LOADED));
    // A plug-in that loads meanwhile switches its indicator at once.
    theApp.m_routerDLLs.LoadRouterDLLs();
    EXPECT_EQ(pSplash->GetWendleIndicator(), static_cast<UINT>(IDB_WENDLE_LOADED));
    EXPECT_EQ(pSplash->GetHalvornIndicator(), static_cast<UINT>(IDB_HALVORN_NOT_LOADED));
    testkit::GuiTest::SaveScreenshot(*pSplash, "cfgdesk_splash");

    MSG mouse{};
    mouse.message = WM_MOUSEMOVE;
    EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(&mouse));
    MSG key{};
    key.message = WM_KEYDOWN;
    EXPECT_TRUE(CSplashWnd::PreTranslateAppMessage(&key));
    EXPECT_EQ(CSplashWnd::GetSplashWindow(), nullptr);
    EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(&key));

    // Its time, from the setting.
    testkit::TemporaryInstall::SetMachineDword(cfgdesk::kHostKey, "SplashTime", 50);
    CSplashWnd::ShowSplashScreen(NULL);
    ASSERT_NE(CSplashWnd::GetSplashWindow(), nullptr);
    for (int i = 0; i < 40 && CSplashWnd::GetSplashWindow() != nullptr; ++i)
        ui::driver::ProcessEvents(50);
    EXPECT_EQ(CSplashWnd::GetSplashWindow(), nullptr);

    // Not enabled: none.
    CSplashWnd::EnableSplashScreen(FALSE);
    CSplashWnd::ShowSplashScreen(NULL);
    EXPECT_EQ(CSplashWnd::GetSplashWindow(), nullptr);
}

TEST_F(FrameTest, TheShellOpenTextQueuesTheQuotedPath)
{
    StartFrame();
    char open[] = "[open(\"/data/a b.wdl\")]";
    EXPECT_TRUE(theApp.OnDDECommand(open));
    EXPECT_EQ(Requests(), (std::vector<std::string>{"Path /data/a b.wdl", "Address "}));
    char other[] = "[print(\"/data/x\")]";
    EXPECT_FALSE(theApp.OnDDECommand(other));
}
} // namespace
