// The host's windows in this process: the main frame with its bars and
// their layout memory, the plug-ins' messages, dropped files, the BOOTP
// command, help, the command queue around dialogs, and the splash window.
#include "routerplugin/hostmessages.h"
#include "cfgdesk/autoobject.h"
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

#include "platform/ui/guiprompter.h"
#include "platform/ui/workarea.h"
#include "testing/event_pump.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// The one application object shared by every test in the process. SetUp resets its interactive
// flag, busy flag and command queue so that a line left by an earlier test is never run.
extern CCfgdeskApp theApp;

namespace
{
// Under this machine key the plug-in loader reads the plug-in's ImageName, which UsePlugin sets.
const char kWendleKey[] = "SOFTWARE\\Quellmark\\Orrindel Router Configurator\\CurrentVersion";
// Under this machine key the BOOTP command reads the server's InstallPath, which the BOOTP test
// points at temporary directories.
const char kBootpServerKey[] = "SOFTWARE\\Quellmark\\Orrindel BOOTP Server\\CurrentVersion";

// Each test builds the frame with StartFrame. TearDown closes the frame and unloads the plug-ins,
// so the next StartFrame loads whatever image UsePlugin chose last.
class FrameTest : public testkit::GuiTest
{
protected:
    testkit::TemporaryInstall install;
    CMainFrame* pFrame = nullptr;

    void SetUp() override
    {
        // Kept static so the argument array stays valid after SetUp returns.
        static char name[] = "cfgdesk";
        static char* argv[] = {name, nullptr};
        AfxWinInit(1, argv);
        testkit::TemporaryInstall::SetMachineString(cfgdesk::kHostKey, "InstallPath",
                                                    install.DataDirectory());
        // The default plug-in. A test that wants another calls UsePlugin before StartFrame,
        // because loading reads ImageName only then.
        UsePlugin("stub_wdl");
        // theApp outlives each test, so the two templates are made and registered once per process
        // rather than added again on every SetUp.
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
        // Unloading empties the list, so StartFrame's GetSize() == 0 check reloads the plug-ins in
        // the next test.
        theApp.m_routerDLLs.UnloadRouterDLLs();
    }

    static void UsePlugin(const char* name)
    {
        // Builds the plug-in's path, e.g. "stub_minimal" becomes STUB_PLUGIN_DIR +
        // "/stub_minimal.so".
        testkit::TemporaryInstall::SetMachineString(kWendleKey, "ImageName",
                                                    std::string(STUB_PLUGIN_DIR) + "/" + name + ".so");
    }

    // Steps 10 and 13 of the start: the plug-ins, the main frame, the catalogue.
    void StartFrame()
    {
        // CloseFrame does not unload the plug-ins, so a restart inside one test keeps the ones
        // already loaded.
        if (theApp.m_routerDLLs.GetSize() == 0)
            theApp.m_routerDLLs.LoadRouterDLLs();
        pFrame = new CMainFrame;
        ASSERT_TRUE(pFrame->LoadFrame(IDR_MAINFRAME));
        // Sets both the app's member and the framework's main window; CloseFrame clears both
        // again.
        theApp.m_pMainWnd = pFrame;
        AfxSetMainWnd(pFrame);
        DragAcceptFiles(pFrame->m_hWnd, TRUE);
        // Opens the catalogue document. Its first activation merges the plug-in's menus, which the
        // first test counts.
        theApp.m_pCatalogueTemplate->OpenDocumentFile(NULL);
        pFrame->ShowWindow(SW_SHOW);
        pFrame->RecalcLayout();
        // Runs the idle update once so the panes and bar states are filled before a test reads
        // them, without waiting for an idle pass.
        pFrame->OnIdleUpdateCmdUI();
    }

    void CloseFrame()
    {
        if (pFrame == nullptr)
            return;
        // Closes the documents while the frame still exists, before destroying it.
        theApp.CloseAllDocuments(FALSE);
        pFrame->DestroyWindow();
        theApp.m_pMainWnd = NULL;
        AfxSetMainWnd(NULL);
        pFrame = nullptr;
        // Lets pending events from the destruction run before the next StartFrame or the next
        // test.
        ui::driver::ProcessEvents();
    }

    CUip_cfgdeskDoc* Catalogue() const { return theApp.GetCatalogueDocument(); }

    // Copies the catalogue's recorded requests into strings; the result is empty when there is no
    // catalogue. A queued file yields a "Path …" entry followed by an "Address …" entry.
    std::vector<std::string> Requests() const
    {
        std::vector<std::string> requests;
        if (CUip_cfgdeskDoc* pDoc = Catalogue())
            for (INT_PTR i = 0; i < pDoc->m_requests.GetSize(); ++i)
                requests.emplace_back(pDoc->m_requests[i]);
        return requests;
    }

    // The menu of the main window's menu bar with the given text.
    QMenu* BarMenu(const char* text) const
    {
        // Takes the first QMenuBar under the frame's widget, or nullptr if the frame has none.
        auto* bar = pFrame->GetWidget()->findChild<QMenuBar*>();
        if (bar == nullptr)
            return nullptr;
        for (QAction* action : bar->actions())
            if (action->text() == QString::fromLatin1(text) && action->menu() != nullptr)
                return action->menu();
        return nullptr;
    }

    // Opens a menu of the menu bar as a click on its title would.
    bool OpenBarMenu(QMenu* menu) const
    {
        auto* bar = pFrame->GetWidget()->findChild<QMenuBar*>();
        // Activating the bar action opens its menu. The helper then pumps events until the menu is
        // visible, giving up after 5000 ms.
        bar->setActiveAction(menu->menuAction());
        return testkit::PumpUntil([menu] { return menu->isVisible(); }, 5000);
    }

    static QAction* ActionOf(QMenu* menu, const char* text)
    {
        for (QAction* action : menu->actions())
            if (action->text() == QString::fromLatin1(text))
                return action;
        return nullptr;
    }

    static bool LayoutValue(const char* name, DWORD& value)
    {
        return cfgdesk::ReadRegistryDword(HKEY_CURRENT_USER, kLayoutKey, name, value);
    }

    // Finds the plug-in named "Wdl", calls its StubCallRecord export and splits the returned text
    // at each '\n'. Without that plug-in or export the result is empty.
    static std::vector<std::string> StubCalls()
    {
        CRouterDLL* pDLL = theApp.m_routerDLLs.FindByName("Wdl");
        auto record =
            pDLL != NULL
                ? reinterpret_cast<const char* (*)()>(::GetProcAddress(pDLL->GetModule(), "StubCallRecord"))
                : nullptr;
        std::string text = record != nullptr ? record() : "";
        std::vector<std::string> calls;
        // Only text ending in '\n' becomes an entry: "a\nb\n" gives {"a","b"}, while a trailing
        // "c" with no newline is dropped.
        for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            calls.push_back(text.substr(start, end - start));
        return calls;
    }
};

TEST_F(FrameTest, TheFrameHasBothBarsTheClockAndTheCatalogue)
{
    // The time in seconds times 1000 gives milliseconds. The manual clock is set to 09:05, and the
    // clock pane (index 2) shows exactly that.
    CAfxManualClock clock(static_cast<LONGLONG>(CTime(2026, 12, 14, 9, 5, 0).GetTime()) * 1000,
                          AfxGetTickCount64());
    CAfxClockOverride useClock(&clock);
    StartFrame();
    ASSERT_NE(pFrame->GetStandardToolBar(), nullptr);
    // Seventeen standard buttons, with About as the last one at index 16.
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
    // Exactly one merge is expected, so a second activation that merged again would fail this
    // check.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "wdl:MergeMenus"), 1);
    testkit::GuiTest::SaveScreenshot(*pFrame, "cfgdesk_main_frame");
    testkit::GuiTest::SaveScreenshot(*pFrame->GetStandardToolBar(), "cfgdesk_standard_toolbar");
    testkit::GuiTest::SaveScreenshot(*pFrame->GetToolsToolBar(), "cfgdesk_tools_toolbar");
}

TEST_F(FrameTest, APluginWithoutToolButtonsLeavesTheToolsBarEmpty)
{
    // A plug-in with no tool buttons, chosen before StartFrame loads it.
    UsePlugin("stub_minimal");
    StartFrame();
    EXPECT_EQ(pFrame->GetToolsToolBar()->GetCount(), 0);
}

TEST_F(FrameTest, BarsRememberTheirLayout)
{
    StartFrame();
    // Seeded with 5 so a read that leaves the value untouched cannot pass as 1 or 0.
    DWORD value = 5;
    ASSERT_TRUE(LayoutValue("Statusbar", value));
    EXPECT_EQ(value, 1u);
    // Toggling the status bar writes 0 to the stored layout at once, not only when the frame
    // closes.
    pFrame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    ASSERT_TRUE(LayoutValue("Statusbar", value));
    EXPECT_EQ(value, 0u);
    EXPECT_FALSE(pFrame->GetStatusBar().IsWindowVisible());
    // The tools bar is hidden too, so the restart below checks that both stored hidden states are
    // read back.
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
    // Removing the Layout subkey discards every stored value, so the next start shows all three
    // bars and writes 1 for each.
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
    // While busy, dropped files wait in the command queue instead of running at once.
    theApp.BeginBusy();
    ASSERT_TRUE(
        ui::driver::DropFiles(*pFrame, {"/data/one.wdl", "/data/my routers", "\"/data/quoted.mdb\""}));
    ASSERT_EQ(theApp.m_commandQueue.GetSize(), 3);
    EXPECT_STREQ(theApp.m_commandQueue[0], "\"/data/one.wdl\"");
    EXPECT_STREQ(theApp.m_commandQueue[1], "\"/data/my routers\"");
    EXPECT_STREQ(theApp.m_commandQueue[2], "\"/data/quoted.mdb\"");
    // The queue runs when the busy section ends: each path reaches the catalogue.
    theApp.EndBusy();
    // EndBusy empties the queue in order, and each path yields a Path request followed by an empty
    // Address request.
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
    // The first lambda opens the dialog and yields IDOK once SendMessage returns; the second works
    // on the open dialog.
    INT_PTR result =
        RunModal([&] { return pFrame->SendMessage(WM_COMMAND, ID_APP_ABOUT), IDOK; },
                 [&](CWnd& about)
                 {
                     EXPECT_EQ(Text(about, IDC_ABOUT_WENDLE), "wdl 1.0");
                     EXPECT_EQ(Text(about, IDC_ABOUT_HALVORN), "Halvorn DLL has not been loaded. ");
                     // While the dialog is open the line stays queued: the count is 1 and no
                     // request has reached the catalogue yet.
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
    // The names typed into the login fields are stored on the application.
    EXPECT_STREQ(theApp.m_strUserName, "admin");
    EXPECT_STREQ(theApp.m_strPassword, "secret");
}

TEST_F(FrameTest, PluginMessagesReachTheStatusBarAndTheLinks)
{
    StartFrame();
    CString text = "Saving router";
    // wParam 0 names no source window, and lParam points at the CString to show in pane 0.
    EXPECT_EQ(pFrame->SendMessage(WM_HOST_SET_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(&text)), 0);
    EXPECT_STREQ(pFrame->GetStatusBar().GetPaneText(0), "Saving router");

    // From a window whose frame is not the active child: nothing changes.
    auto* pOther = new CFrameWnd;
    ASSERT_TRUE(pOther->Create(NULL, "Other"));
    CString other = "Elsewhere";
    // Here wParam is a frame that is not the active child, so the text is ignored and pane 0 keeps
    // its earlier value.
    pFrame->SendMessage(WM_HOST_SET_STATUS_TEXT, reinterpret_cast<WPARAM>(pOther),
                        reinterpret_cast<LPARAM>(&other));
    EXPECT_STREQ(pFrame->GetStatusBar().GetPaneText(0), "Saving router");
    pOther->DestroyWindow();

    theApp.m_bReportFileErrors = FALSE;
    // The host answers 1 when file errors are not being reported and 0 when they are.
    EXPECT_EQ(pFrame->SendMessage(WM_HOST_QUERY_QUIET_ERRORS), 1);
    theApp.m_bReportFileErrors = TRUE;
    EXPECT_EQ(pFrame->SendMessage(WM_HOST_QUERY_QUIET_ERRORS), 0);

    // A router document without a link gets one for a type a plug-in serves.
    CRouterDLL* pOwner = NULL;
    // Fetches the template that serves "Stub Router", and through the out parameter the plug-in
    // that owns it.
    CMultiDocTemplate* pTemplate = theApp.m_routerDLLs.GetRouterTemplate("Stub Router", &pOwner);
    ASSERT_NE(pTemplate, nullptr);
    CDocument* pDoc = pTemplate->CreateNewDocument();
    ASSERT_NE(pDoc, nullptr);
    // A type no plug-in serves returns 0 and attaches no link. A served type returns 1 and links
    // the document to pOwner.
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
    // Each preset answer serves the next close prompt. IDCANCEL keeps the changed table, and IDNO
    // then closes it without saving.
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
    // The script writes its first argument to recorded.txt. Whether that file exists shows whether
    // an editor started, and its contents show which path it got.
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
    // The 300 ms of events give a late editor start time to show up before the check.
    ui::driver::ProcessEvents(300);
    EXPECT_FALSE(testkit::FileExists(recorded));
    EXPECT_EQ(theApp.GetBootpTemplate()->GetFirstDocPosition(), nullptr);

    // A plain file: the editor starts once the keys are let go.
    ::chmod(ini.c_str(), 0644);
    ui::driver::HoldKeys(true, true);
    pFrame->SendMessage(WM_COMMAND, ID_BOOTP_VIEW);
    // Events and a sleep run while the keys are still held, which checks that the editor waits for
    // their release.
    ui::driver::ProcessEvents(200);
    Sleep(100);
    EXPECT_FALSE(testkit::FileExists(recorded));
    ui::driver::ReleaseKeys();
    // Polls for up to 100 rounds of 50 ms of events, i.e. about five seconds.
    for (int i = 0; i < 100 && !testkit::FileExists(recorded); ++i)
        ui::driver::ProcessEvents(50);
    ASSERT_TRUE(testkit::FileExists(recorded));
    // The script's echo appends a newline, so the file holds the ini path plus "\n".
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
    // A zero context falls back to the main window's own context, and the host's help file path is
    // left empty.
    EXPECT_EQ(AfxGetLastHelpRequest().dwData, 0x201F6u);
    EXPECT_STREQ(theApp.GetHelpFilePath(), "");
}

TEST_F(FrameTest, TheSplashShowsThePluginsAndClosesOnAKeyOrItsTime)
{
    // With the plug-in marked as not loaded, the splash starts with the not-loaded indicator.
    // Loading the plug-ins switches that indicator while the splash is up, and the other indicator
    // stays not loaded.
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
    // Mouse moves pass through. A key closes the splash and is consumed. Once no splash is left,
    // keys pass through again.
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
    // With the splash disabled, ShowSplashScreen creates no window.
    CSplashWnd::ShowSplashScreen(NULL);
    EXPECT_EQ(CSplashWnd::GetSplashWindow(), nullptr);
}

TEST_F(FrameTest, TheBrowserMenuOpensAndItsSortCommandsAct)
{
    StartFrame();
    // Each menu of the bar has its own access key.
    auto* bar = pFrame->GetWidget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    std::vector<QChar> keys;
    for (QAction* action : bar->actions())
    {
        QString text = action->text();
        // The access key is the character after the first '&', upper-cased, e.g. "Br&owser" gives
        // 'O'. After sorting, adjacent_find returns end() only if no two menus share a key.
        int amp = static_cast<int>(text.indexOf(QLatin1Char('&')));
        if (amp >= 0 && amp + 1 < text.size())
            keys.push_back(text.at(amp + 1).toUpper());
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());

    QMenu* browser = BarMenu("Br&owser");
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(OpenBarMenu(browser));
    QAction* sort = ActionOf(browser, "S&ort");
    ASSERT_NE(sort, nullptr);
    ASSERT_NE(sort->menu(), nullptr);
    ASSERT_NE(ActionOf(browser, "&Show"), nullptr);
    // The directory of this screenshot also receives the two menu pictures below.
    std::filesystem::path frameShot = testkit::GuiTest::SaveScreenshot(*pFrame, "cfgdesk_main_frame_menu");
    QMenu* sortMenu = sort->menu();
    browser->setActiveAction(sort);
    testkit::PumpUntil([sortMenu] { return sortMenu->isVisible(); }, 2000);
    browser->grab().save(
        QString::fromStdString((frameShot.parent_path() / "cfgdesk_browser_menu.png").string()));
    sortMenu->grab().save(
        QString::fromStdString((frameShot.parent_path() / "cfgdesk_browser_sort_menu.png").string()));
    sortMenu->hide();
    browser->hide();

    CUip_cfgdeskView* pView = Catalogue()->GetCatalogueView();
    ASSERT_NE(pView, nullptr);
    QAction* byConfiguration = ActionOf(sort->menu(), "&Configuration");
    ASSERT_NE(byConfiguration, nullptr);
    // Triggering the action runs the sort command directly, without the menu being open.
    byConfiguration->trigger();
    EXPECT_EQ(pView->GetSortColumn(), CUip_cfgdeskView::kColumnConfig);
    // Opened again, the sort order shows its check mark.
    ASSERT_TRUE(OpenBarMenu(browser));
    // The actions and submenu are looked up again after reopening, so the check marks read are
    // those of the menu now shown.
    sort = ActionOf(browser, "S&ort");
    ASSERT_NE(sort, nullptr);
    browser->setActiveAction(sort);
    sortMenu = sort->menu();
    ASSERT_TRUE(testkit::PumpUntil([sortMenu] { return sortMenu->isVisible(); }, 2000));
    EXPECT_TRUE(ActionOf(sortMenu, "&Configuration")->isChecked());
    EXPECT_FALSE(ActionOf(sortMenu, "&Router Name")->isChecked());
    sortMenu->hide();
    browser->hide();
}

TEST_F(FrameTest, TheWindowMenuListsTheOpenWindows)
{
    StartFrame();
    QMenu* window = BarMenu("&Window");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(OpenBarMenu(window));
    QStringList texts;
    for (QAction* action : window->actions())
        texts << action->text();
    window->hide();
    // Five entries are expected, printed joined by '|' on failure. Index 3 is the separator and
    // index 4 the first window entry, which starts with "&1 ".
    ASSERT_EQ(texts.size(), 5) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts[3].isEmpty()); // the separator
    EXPECT_TRUE(texts[4].startsWith(QStringLiteral("&1 "))) << texts[4].toStdString();
}

TEST_F(FrameTest, TheMainWindowOpensLargeAndRemembersItsPlace)
{
    // Large enough for a router form, as far as the desktop allows.
    StartFrame();
    CRect workArea;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &workArea, 0));
    CRect rect;
    pFrame->GetClientRect(&rect);
    // The client area aims at 1100 × 820 but is clamped to the work area, e.g. a work area 1024
    // wide gives a width of 1024.
    EXPECT_EQ(rect.Width(), std::min(1100, static_cast<int>(workArea.Width())));
    EXPECT_EQ(rect.Height(), std::min(820, static_cast<int>(workArea.Height())));
    // The next start must bring back this position and client size.
    pFrame->MoveWindow(40, 30, 1000, 700);
    CloseFrame();
    StartFrame();
    pFrame->GetWindowRect(&rect);
    EXPECT_EQ(rect.TopLeft(), CPoint(40, 30));
    pFrame->GetClientRect(&rect);
    EXPECT_EQ(rect.Width(), 1000);
    EXPECT_EQ(rect.Height(), 700);
}

// The start-up message of a host whose splash is still up: the box is shown
// and stays until answered, the splash does not take it along.
TEST_F(FrameTest, TheStartupMessageStaysWhileTheSplashCloses)
{
    // A short SplashTime, so the splash closes while the message box is still waiting.
    testkit::TemporaryInstall::SetMachineDword(cfgdesk::kHostKey, "SplashTime", 10);
    CSplashWnd::EnableSplashScreen(TRUE);
    CSplashWnd::ShowSplashScreen(NULL);
    ASSERT_NE(CSplashWnd::GetSplashWindow(), nullptr);
    ui::GuiPrompter gui;
    // Installs the GUI prompter so the message is a real QMessageBox; the previous prompter is put
    // back afterwards.
    win::Prompter* previous = win::SetPrompter(&gui);
    bool shown = false;
    QString text;
    QString title;
    // Runs inside the box's modal loop. It records that the box is visible after the splash has
    // gone, then clicks the first button so ShowStartupMessage returns.
    QTimer::singleShot(100,
                       [&]
                       {
                           auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                           ASSERT_NE(box, nullptr);
                           shown = box->isVisible() && CSplashWnd::GetSplashWindow() == nullptr;
                           text = box->text();
                           title = box->windowTitle();
                           box->buttons().front()->click();
                       });
    CCfgdeskApp::ShowStartupMessage("ODBC Data source connect failed.\nCheck ODBC configuration and retry.");
    // Restores the previous prompter, or none if the previous one was this same gui.
    win::SetPrompter(previous == &gui ? nullptr : previous);
    CSplashWnd::EnableSplashScreen(FALSE);
    EXPECT_TRUE(shown);
    EXPECT_EQ(text, QStringLiteral("ODBC Data source connect failed.\nCheck ODBC configuration and retry."));
    EXPECT_EQ(title, QStringLiteral("Orrindel Router Configurator"));
}

// A host that an automation client started has no window; a user's start
// that hands its line over shows it and gives the user control, another
// automation start does not.
TEST_F(FrameTest, AUserStartAfterAnAutomationStartShowsTheWindow)
{
    // The user-control flag is saved here and restored at the end, so later tests see the value
    // they had before.
    const BOOL bUserCtrl = AfxOleGetUserCtrl();
    AfxOleSetUserCtrl(FALSE);
    // "/Automation" makes the application non-interactive before the frame exists.
    theApp.ParseCommandLine("/Automation");
    ASSERT_FALSE(theApp.m_bInteractive);
    StartFrame();
    pFrame->ShowWindow(SW_HIDE);
    auto* pObject = new CCfgdeskAutoObject1;
    // A second automation line keeps the window hidden and the host non-interactive.
    pObject->NewCommandLine("/Automation");
    EXPECT_FALSE(pFrame->IsWindowVisible());
    EXPECT_FALSE(theApp.m_bInteractive);

    // An empty line, as from a user's start, shows the window, makes the host interactive and
    // hands control to the user.
    pObject->NewCommandLine("");
    EXPECT_TRUE(pFrame->IsWindowVisible());
    EXPECT_TRUE(theApp.m_bInteractive);
    EXPECT_TRUE(AfxOleGetUserCtrl());
    pObject->OnFinalRelease();
    AfxOleSetUserCtrl(bUserCtrl);
}

TEST_F(FrameTest, TheShellOpenTextQueuesTheQuotedPath)
{
    StartFrame();
    // A shell open command with a quoted path containing a space. It is queued and run like a
    // dropped file, while any other verb returns FALSE.
    char open[] = "[open(\"/data/a b.wdl\")]";
    EXPECT_TRUE(theApp.OnDDECommand(open));
    EXPECT_EQ(Requests(), (std::vector<std::string>{"Path /data/a b.wdl", "Address "}));
    char other[] = "[print(\"/data/x\")]";
    EXPECT_FALSE(theApp.OnDDECommand(other));
}
} // namespace
