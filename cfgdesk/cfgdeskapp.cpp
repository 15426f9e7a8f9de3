/*
 * Runs the application object of a router configuration host. Startup merges this process's
 * arguments with a stored registry addition, connects the catalogue database, loads router
 * plug-ins, registers the automation factories and opens the catalogue document. A named
 * shared-memory marker lets one instance run at a time; a later start passes its own command line
 * to the running instance through that instance's automation object, then ends. Every command line
 * passes through one queue, which parses it into m_cmdInfo and runs it: the startup line, a line
 * handed over by a later start, and a DDE open request. The queue holds lines back while the
 * application is busy or while a dialog of the main window is open. Plug-ins also get first claim
 * on commands and on the help file, and a notify list passes state changes to automation objects.
 */
#include "cfgdesk/cfgdeskapp.h"

#include "cfgdesk/autoobject.h"
#include "cfgdesk/cataloguedatabase.h"
#include "cfgdesk/bootptableview.h"
#include "cfgdesk/cataloguedoc.h"
#include "cfgdesk/dbconnection.h"
#include "cfgdesk/hostregistry.h"
#include "cfgdesk/mainfrm.h"
#include "cfgdesk/resource.h"
#include "cfgdesk/splash.h"
#include "platform/ipc/marker.h"
#include "platform/ui/dropfiles.h"
#include "platform/win/installedtree.h"
#include "platform/win/system.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace
{
// Caption of every box that ShowStartupMessage raises.
const char kStartupCaption[] = "Orrindel Router Configurator";
// Held by the running instance for as long as it runs.
const char kRunningMarker[] = "Orrindel_Router_Browser";

// Plug-ins named in $ROUTERCONFIG_SKIP_PLUGINS (base names, separated by
// blanks or commas) stay unloaded, as the key chords at start would keep them.
BOOL SkippedByEnvironment(LPCTSTR lpszName)
{
    // An unset variable skips nothing; a set but empty one yields no words and so skips nothing
    // either.
    const char* list = std::getenv("ROUTERCONFIG_SKIP_PLUGINS");
    if (list == nullptr)
        return FALSE;
    std::string names(list);
    // Commas become blanks so the stream splits on both, e.g. "Wdl,Halvorn" or "Wdl Halvorn" both
    // give the two words Wdl and Halvorn.
    for (char& c : names)
        if (c == ',')
            c = ' ';
    std::istringstream words(names);
    // Case is ignored, so "wdl" in the variable matches the plug-in named "Wdl".
    for (std::string word; words >> word;)
        if (CString(word.c_str()).CompareNoCase(lpszName) == 0)
            return TRUE;
    return FALSE;
}

// The About box: the version line of each plug-in.
class CAboutDlg : public CDialog
{
public:
    // Keeps a reference, not a copy, so the list must outlive the dialog; OnAppAbout passes the
    // application's own list.
    explicit CAboutDlg(CRouterDLLList& list) : CDialog(IDD_ABOUTBOX), m_list(list) {}

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetDlgItemText(IDC_ABOUT_WENDLE,
                       VersionLine("Wdl", "Wendle DLL has been loaded.", "Wendle DLL has not been loaded."));
        SetDlgItemText(IDC_ABOUT_HALVORN, VersionLine("Halvorn", "Halvorn DLL has been loaded.",
                                                      "Halvorn DLL has not been loaded. "));
        return TRUE;
    }

protected:
    // Three outcomes: plug-in not in the list gives the not-loaded text, found with an empty
    // version gives the loaded text, otherwise the version string itself.
    CString VersionLine(LPCTSTR lpszName, LPCTSTR lpszLoaded, LPCTSTR lpszNotLoaded)
    {
        CRouterDLL* pDLL = m_list.FindByName(lpszName);
        if (pDLL == NULL)
            return lpszNotLoaded;
        CString strVersion;
        pDLL->GetDLLVersion(strVersion);
        return strVersion.IsEmpty() ? CString(lpszLoaded) : strVersion;
    }
    // Sends help context 1 through the application's WinHelp, so a plug-in gets the chance to
    // supply the help file first.
    BOOL OnHelpInfo(HELPINFO*)
    {
        GetCfgdeskApp()->WinHelp(1, HELP_CONTEXT);
        return TRUE;
    }

    CRouterDLLList& m_list;
};

// The Username and Password dialog of Relogin.
class CUsernamePasswordDlg : public CDialog
{
public:
    CUsernamePasswordDlg() : CDialog(IDD_USERNAME_PASSWORD) {}

    // Filled by DoDataExchange when OK passes validation, and also by the kill-focus handlers as
    // focus leaves each edit box.
    CString m_strUserName;
    CString m_strPassword;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Text(pDX, IDC_LOGIN_USERNAME, m_strUserName);
        // Each field is limited to 8 characters; a longer entry fails validation on OK and the
        // dialog stays open.
        DDV_MaxChars(pDX, m_strUserName, 8);
        DDX_Text(pDX, IDC_LOGIN_PASSWORD, m_strPassword);
        DDV_MaxChars(pDX, m_strPassword, 8);
    }
    void OnKillFocusUserName()
    {
        GetDlgItemText(IDC_LOGIN_USERNAME, m_strUserName);
        // Leaving the user name empty skips the password box and moves focus straight to OK.
        GotoDlgCtrl(GetDlgItem(m_strUserName.IsEmpty() ? IDC_LOGIN_OK : IDC_LOGIN_PASSWORD));
    }
    void OnKillFocusPassword()
    {
        GetDlgItemText(IDC_LOGIN_PASSWORD, m_strPassword);
        GotoDlgCtrl(GetDlgItem(IDC_LOGIN_OK));
    }
    // Goes through CDialog::OnOK so that DoDataExchange and its length checks run before the
    // dialog closes.
    void OnLoginOK() { CDialog::OnOK(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CUsernamePasswordDlg, CDialog)
ON_EN_KILLFOCUS(IDC_LOGIN_USERNAME, OnKillFocusUserName)
ON_EN_KILLFOCUS(IDC_LOGIN_PASSWORD, OnKillFocusPassword)
ON_BN_CLICKED(IDC_LOGIN_OK, OnLoginOK)
END_MESSAGE_MAP()
} // namespace

// ---------------------------------------------------------------------------
// Settings

namespace cfgdesk
{
DWORD GetHandOverTimeout()
{
    // 10000 ms applies when the value cannot be read; HandOverCommandLine uses the result as its
    // deadline.
    DWORD dwTimeout = 10000;
    if (!ReadRegistryDword(HKEY_LOCAL_MACHINE, kHostKey, "HandOverTimeout", dwTimeout))
        dwTimeout = 10000;
    return dwTimeout;
}

DWORD GetSplashTime()
{
    // 1200 applies when the registry value cannot be read.
    DWORD dwTime = 1200;
    if (!ReadRegistryDword(HKEY_LOCAL_MACHINE, kHostKey, "SplashTime", dwTime))
        dwTime = 1200;
    return dwTime;
}

// Returns an argument vector: with VISUAL set to "vi", editing "/x/r.cfg" gives {"vi",
// "/x/r.cfg"}; when VISUAL is unset or empty it gives {"/usr/bin/xdg-open", "/x/r.cfg"}.
std::vector<std::string> TextEditorCommand(const std::string& path)
{
    const char* visual = std::getenv("VISUAL");
    if (visual != nullptr && *visual != '\0')
        return {visual, path};
    return {"/usr/bin/xdg-open", path};
}
} // namespace cfgdesk

// ---------------------------------------------------------------------------
// CCfgdeskApp

BEGIN_MESSAGE_MAP(CCfgdeskApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_ROUTER_NEW, OnRouterNew)
ON_COMMAND(ID_RELOGIN, OnRelogin)
ON_COMMAND(ID_APP_EXIT, CWinApp::OnAppExit)
END_MESSAGE_MAP()

CCfgdeskApp* GetCfgdeskApp()
{
    // The cast holds because the single application object is a CCfgdeskApp.
    return static_cast<CCfgdeskApp*>(AfxGetApp());
}

// The host callbacks set here capture this, so the destructor resets the host to keep them from
// outliving the object.
CCfgdeskApp::CCfgdeskApp() : m_pDocManager(new CCfgdeskDocManager)
{
    RouterDLLHost& host = GetRouterDLLHost();
    // Reads m_bInteractive at each call, so it follows the most recent ParseCommandLine.
    host.isInteractive = [this] { return static_cast<BOOL>(m_bInteractive); };
    // Any name other than "Wdl" (case ignored) is reported to the splash as the Halvorn plug-in.
    host.setLoaded = [](LPCTSTR lpszName, BOOL bLoaded)
    {
        if (CString(lpszName).CompareNoCase("Wdl") == 0)
            CSplashWnd::SetWendleLoaded(bLoaded);
        else
            CSplashWnd::SetHalvornLoaded(bLoaded);
    };
    // The environment list wins; otherwise the command-line flags decide, and every name other
    // than "Wdl" uses the Halvorn flag.
    host.isSkipped = [this](LPCTSTR lpszName)
    {
        if (SkippedByEnvironment(lpszName))
            return TRUE;
        return CString(lpszName).CompareNoCase("Wdl") == 0 ? m_cmdInfo.m_bSkipWendle
                                                           : m_cmdInfo.m_bSkipHalvorn;
    };
}

CCfgdeskApp::~CCfgdeskApp()
{
    delete m_pDocManager;
    delete m_pSavedHelpFilePath;
    GetRouterDLLHost() = RouterDLLHost();
}

// NULL before InitInstance has created the template, and when no catalogue document is open;
// otherwise the template's first document.
CUip_cfgdeskDoc* CCfgdeskApp::GetCatalogueDocument() const
{
    if (m_pCatalogueTemplate == NULL)
        return NULL;
    POSITION pos = m_pCatalogueTemplate->GetFirstDocPosition();
    return pos != NULL ? static_cast<CUip_cfgdeskDoc*>(m_pCatalogueTemplate->GetNextDoc(pos)) : NULL;
}

void CCfgdeskApp::ShowStartupMessage(LPCTSTR lpszText)
{
    // Said on stderr too, for a start from a shell or a script; the splash
    // goes first so that it does not cover the box.
    ReportStartupFailure(lpszText);
    if (CSplashWnd* pSplash = CSplashWnd::GetSplashWindow())
        pSplash->HideSplashScreen();
    win::MessageBoxRequest request;
    request.text = lpszText;
    request.caption = kStartupCaption;
    // A stop icon and system-modal box with only OK.
    request.type = MB_OK | MB_ICONSTOP | MB_SYSTEMMODAL;
    win::CurrentPrompter().ShowMessageBox(request);
}

void CCfgdeskApp::ReportStartupFailure(LPCTSTR lpszText)
{
    CString strLine(lpszText);
    // Newlines are folded to blanks so each message takes one stderr line, e.g. "failed.\nCheck"
    // becomes "failed. Check".
    strLine.Replace("\n", " ");
    std::fprintf(stderr, "cfgdesk: %s\n", static_cast<LPCTSTR>(strLine));
}

// Rebuilds the line from argv[1] onward; any argument CommandLineFromArguments returns as rejected
// is left out, and each is named on stderr.
CString CCfgdeskApp::GetProcessCommandLine() const
{
    std::vector<std::string> arguments;
    for (int i = 1; i < __argc; ++i)
        arguments.emplace_back(__argv[i]);
    std::vector<std::string> rejected;
    CString strLine = cfgdesk::CommandLineFromArguments(arguments, &rejected);
    for (const std::string& argument : rejected)
        std::fprintf(stderr, "cfgdesk: argument '%s' left out: a double quote cannot be passed on\n",
                     argument.c_str());
    return strLine;
}

BOOL CCfgdeskApp::InitInstance()
{
    // The exit code stays 1 unless one of the successful paths below, or a completed hand-over,
    // sets it to 0.
    m_nExitCode = 1;
    // Started again from an installed tree with nothing set: the data sources
    // are those of the installation, beside its registry.
    const char* odbcIni = std::getenv("ODBCINI");
    // ODBCINI is pointed at the installation only when an installed state directory exists and the
    // variable is unset or empty; a value already set is kept.
    if (std::string state = win::InstalledStateDirectory();
        !state.empty() && (odbcIni == nullptr || *odbcIni == '\0'))
        ::setenv("ODBCINI", (state + "/odbc.ini").c_str(), 1);
    // strOwnLine, without the registry additions, is the line that goes to a running instance; the
    // additions apply only to this start's own parse.
    CString strOwnLine = GetProcessCommandLine();
    CString strLine = strOwnLine;
    CString strAdditions;
    if (cfgdesk::ReadRegistryString(HKEY_LOCAL_MACHINE, cfgdesk::kHostKey, "CommandLineAdditions",
                                    strAdditions))
        strLine += " " + strAdditions;

    // Busy from here on, so lines that arrive during startup (DDE opens) only queue until EndBusy
    // runs them.
    BeginBusy();
    // Must come before the checks below, which read m_bInteractive and m_bRegisterOnly set by this
    // parse.
    ParseCommandLine(strLine);

    if (!AfxOleInit())
    {
        ShowStartupMessage("OLE Init Failed");
        return FALSE;
    }

    // Comes after OLE initialisation because the hand-over talks to the running instance through
    // automation.
    if (CheckSingleInstance(strOwnLine))
        return FALSE;

    if (m_bInteractive)
        CSplashWnd::ShowSplashScreen(NULL);

    // Copy of the original help path; WinHelp falls back to it when no plug-in claims help, and
    // ExitInstance restores it.
    m_pSavedHelpFilePath = new CString(m_strHelpFilePath);

    // An interactive start gets a box; any other start gets a stderr line that also names the
    // install path searched.
    if (!cfgdesk::OpenCatalogueDatabase(m_pDbConnection, m_bDatabaseUpgraded, m_bInteractive))
    {
        if (m_bInteractive)
            ShowStartupMessage("ODBC Data source connect failed.\nCheck ODBC configuration and retry.");
        else
        {
            CString strWhy;
            strWhy.Format("ODBC Data source connect failed (the catalogue browser.mdb is looked for in the "
                          "host's InstallPath, \"%s\").\nCheck ODBC configuration and retry.",
                          static_cast<LPCTSTR>(cfgdesk::GetCfgdeskInstallPath(FALSE)));
            ReportStartupFailure(strWhy);
        }
        return FALSE;
    }

    Enable3dControls();
    LoadStdProfileSettings(4);

    // GetCatalogueDocument reads this template, so it must exist before any command line is run.
    m_pCatalogueTemplate =
        new CMultiDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CUip_cfgdeskDoc),
                              RUNTIME_CLASS(CBrowserMDIChildWnd), RUNTIME_CLASS(CUip_cfgdeskView));
    AddDocTemplate(m_pCatalogueTemplate);
    m_pBootpTableTemplate =
        new CMultiDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CBOOTPTableDoc), RUNTIME_CLASS(CMDIChildWnd),
                              RUNTIME_CLASS(CBOOTPTableView));
    AddDocTemplate(m_pBootpTableTemplate);

    try
    {
        // Any exception ends startup with exit code 1.
        m_routerDLLs.LoadRouterDLLs();
    }
    catch (...)
    {
        // Reported by the loader; the program cannot go on without knowing
        // what the library left behind.
        return FALSE;
    }

    GetApplicationFactory();
    COleObjectFactory::RegisterAll();
    COleObjectFactory::UpdateRegistryAll();

    // Startup fails if no plug-in ended up in the list, including when all were skipped.
    if (m_routerDLLs.GetSize() == 0)
    {
        ShowStartupMessage(
            "No router DLLs were loaded during application startup.\nApplication will terminate.");
        return FALSE;
    }

    auto* pMainFrame = new CMainFrame;
    if (!pMainFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
    {
        delete pMainFrame;
        return FALSE;
    }
    m_pMainWnd = pMainFrame;
    AfxSetMainWnd(pMainFrame);
    ::DragAcceptFiles(pMainFrame->m_hWnd, TRUE);
    // Shell opens arrive as a new start with the path, which the hand-over queues.
    m_pDocManager->RegisterShellFileTypes(TRUE);

    // A register-only run opens no document; it still shows the frame when interactive, then
    // returns FALSE with exit code 0.
    if (!m_bRegisterOnly)
        m_pCatalogueTemplate->OpenDocumentFile(NULL);

    if (m_bInteractive)
    {
        pMainFrame->ShowWindow(m_nCmdShow);
        pMainFrame->UpdateWindow();
    }

    if (m_bRegisterOnly)
    {
        m_nExitCode = 0;
        return FALSE;
    }

    // Runs the line already parsed at startup, before EndBusy drains the lines queued since.
    ExecuteCommandLine();

    // The stored additions are deleted once used, so they apply to a single start.
    HKEY hKey = NULL;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, cfgdesk::kHostKey, 0, KEY_SET_VALUE, &hKey) == ERROR_SUCCESS)
    {
        RegDeleteValue(hKey, "CommandLineAdditions");
        RegCloseKey(hKey);
    }

    // The New dialog on an empty catalogue is for a user: a host started for
    // automation shows no window, and a modal dialog there would hold it
    // running after its last client has gone.
    CUip_cfgdeskDoc* pDoc = m_bInteractive ? GetCatalogueDocument() : NULL;
    if (pDoc != NULL)
    {
        POSITION pos = pDoc->GetFirstViewPosition();
        auto* pView = pos != NULL ? dynamic_cast<CUip_cfgdeskView*>(pDoc->GetNextView(pos)) : NULL;
        // Only the document's first view is checked; the New dialog opens only when that view
        // holds no items.
        if (pView != NULL && pView->GetItemCount() == 0)
            pDoc->NewConfiguration(TRUE);
    }

    // Clears busy and runs any lines queued during startup.
    EndBusy();
    m_nExitCode = 0;
    return TRUE;
}

// Returns TRUE when this start must stop. If the marker is new, this process keeps it. If it
// already exists, the handle is closed and the line is handed over; when the other instance has
// ended meanwhile, the loop tries again to create the marker.
BOOL CCfgdeskApp::CheckSingleInstance(const CString& strOwnLine)
{
    HANDLE hRunning = NULL;
    for (;;)
    {
        hRunning = CreateFileMapping(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, 128, kRunningMarker);
        if (hRunning == NULL)
        {
            ShowStartupMessage(
                "Failed to create \"Application Running\" marker.\nApplication will terminate.");
            return TRUE;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            break;
        CloseHandle(hRunning);
        switch (HandOverCommandLine(strOwnLine))
        {
        case HandOver::Done:
            m_nExitCode = 0;
            return TRUE;
        case HandOver::Failed:
            ShowStartupMessage("Could not contact running application instance");
            return TRUE;
        case HandOver::InstanceEnded:
            break; // this start becomes the running instance
        }
    }

    // m_hMarkers[1] is kept only when this process created that mapping; if it already existed,
    // the handle is closed and the slot stays NULL.
    if (cfgdesk::IsConfiguratorVersion22())
    {
        m_hMarkers[0] = CreateFileMapping(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, 128, "AmbrelApp");
        HANDLE hConfigurator = CreateFileMapping(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, 128,
                                                 "Orrindel_RouterConfig.cfgdesk");
        if (hConfigurator != NULL && GetLastError() == ERROR_ALREADY_EXISTS)
        {
            CloseHandle(hConfigurator);
            hConfigurator = NULL;
        }
        m_hMarkers[1] = hConfigurator;
    }
    // The running marker stays open for the life of the process; ExitInstance closes it, and the
    // next start can then create it afresh.
    m_hMarkers[2] = hRunning;
    return FALSE;
}

// Polls every 100 ms until the deadline; with the 10000 ms default that is about a hundred tries.
// The marker is checked before the class object on each pass, so an instance that ends is noticed
// even before it offered its object.
CCfgdeskApp::HandOver CCfgdeskApp::HandOverCommandLine(const CString& strLine)
{
    // The first instance offers its automation object part-way through its
    // start; until then the hand-over waits, as long as the setting allows.
    // An instance that ends meanwhile gives up its marker, and then this
    // start takes its place.
    ULONGLONG deadline = GetTickCount64() + cfgdesk::GetHandOverTimeout();
    for (;;)
    {
        if (!ipc::NamedMarker::IsHeldElsewhere(kRunningMarker))
            return HandOver::InstanceEnded;
        if (ipc::IsClassObjectRunning(CLSID_CfgdeskApplication1))
        {
            ipc::DispatchClient client;
            ipc::DispatchError error;
            // If the client cannot be created, the loop just tries again until the deadline.
            if (SUCCEEDED(client.Create(CLSID_CfgdeskApplication1, &error)))
            {
                ipc::Variant result;
                // The whole line goes to kDispidNewCommandLine as one text argument; any failure
                // HRESULT counts as a refusal.
                HRESULT hr =
                    client.Invoke(kDispidNewCommandLine, DISPATCH_METHOD,
                                  {ipc::Variant::Text(static_cast<LPCTSTR>(strLine))}, result, error);
                client.Release();
                if (SUCCEEDED(hr))
                    return HandOver::Done;
                std::fprintf(stderr, "cfgdesk: the running instance refused the command line: %s\n",
                             error.description.c_str());
                return HandOver::Failed;
            }
        }
        if (GetTickCount64() >= deadline)
            return HandOver::Failed;
        Sleep(100);
    }
}

int CCfgdeskApp::ExitInstance()
{
    // No new client reaches an ending instance; a new start waits for the
    // markers, given up last, and then takes over.
    COleObjectFactory::RevokeAll();
    if (m_pDbConnection != nullptr)
    {
        m_pDbConnection->Disconnect();
        delete m_pDbConnection;
        m_pDbConnection = nullptr;
    }
    if (m_pSavedHelpFilePath != nullptr)
    {
        // Puts back the help path saved at startup, undoing any plug-in path that WinHelp set.
        m_strHelpFilePath = *m_pSavedHelpFilePath;
        delete m_pSavedHelpFilePath;
        m_pSavedHelpFilePath = nullptr;
    }
    m_routerDLLs.UnloadRouterDLLs();
    // Every slot is reset to NULL, so a second call closes nothing twice.
    for (HANDLE& hMarker : m_hMarkers)
    {
        if (hMarker != nullptr)
            CloseHandle(hMarker);
        hMarker = nullptr;
    }
    return CWinApp::ExitInstance();
}

BOOL CCfgdeskApp::PreTranslateMessage(MSG* pMsg)
{
    // The splash window sees each message first and can consume it.
    if (CSplashWnd::PreTranslateAppMessage(pMsg))
        return TRUE;
    return CWinApp::PreTranslateMessage(pMsg);
}

BOOL CCfgdeskApp::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    auto* pFrame = dynamic_cast<CMDIFrameWnd*>(m_pMainWnd);
    // GetSafeHwnd guards against a frame that has no window yet, or whose window is gone; then
    // nothing goes to the plug-ins.
    CMDIChildWnd* pChild = pFrame != NULL && pFrame->GetSafeHwnd() != NULL ? pFrame->MDIGetActive() : NULL;
    if (CDocument* pDoc = pChild != NULL ? pChild->GetActiveDocument() : NULL)
    {
        CString strConfigFile;
        CString strExtraInfo;
        // Plug-ins get the command first, but only when the active MDI child has a document; if
        // none handles it, normal routing follows.
        if (m_routerDLLs.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo, pDoc, NULL, strConfigFile, strExtraInfo))
            return TRUE;
    }
    return CWinApp::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CCfgdeskApp::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    // A plug-in that claims this help request supplies its own file; otherwise the saved startup
    // path, or an empty path if none was saved.
    LPCTSTR lpszClaimed = m_routerDLLs.UseThisDLLsHelp(static_cast<DWORD>(dwData), nCmd);
    if (lpszClaimed != NULL)
        m_strHelpFilePath = lpszClaimed;
    else
        m_strHelpFilePath = m_pSavedHelpFilePath != nullptr ? *m_pSavedHelpFilePath : CString();
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd != NULL)
        pMainWnd->CWnd::WinHelp(dwData, nCmd);
    else
        CWnd().WinHelp(dwData, nCmd);
}

BOOL CCfgdeskApp::OnDDECommand(LPTSTR lpszCommand)
{
    CString strCommand(lpszCommand);
    // Only commands that begin with [open(" are taken; anything else returns FALSE.
    if (strCommand.Left(7) != "[open(\"")
        return FALSE;
    CString strRest = strCommand.Mid(7);
    int nQuote = strRest.Find('"');
    // Keeps text up to and including the next quote and adds an opening quote: [open("C:\a.cfg")]
    // gives Mid(7) = C:\a.cfg")], nQuote = 8, and so the line "C:\a.cfg". Without a closing quote
    // the whole rest is kept after the opening quote.
    CString strLine = "\"" + (nQuote >= 0 ? strRest.Left(nQuote + 1) : strRest);

    if (m_pMainWnd != NULL && m_pMainWnd->GetSafeHwnd() != NULL)
    {
        // A normal or default show restores a minimized frame instead of leaving it iconic.
        if (m_nCmdShow == SW_SHOWNORMAL || m_nCmdShow == SW_SHOWDEFAULT)
            m_pMainWnd->ShowWindow(m_pMainWnd->IsIconic() ? SW_RESTORE : SW_SHOW);
        else
            m_pMainWnd->ShowWindow(m_nCmdShow);
        // The window is not brought forward when a minimized start was asked for.
        if (m_nCmdShow != SW_MINIMIZE && m_nCmdShow != SW_SHOWMINIMIZED)
            m_pMainWnd->SetForegroundWindow();
    }
    // From here on the process is treated as under user control, not only as an automation server.
    if (!AfxOleGetUserCtrl())
        AfxOleSetUserCtrl(TRUE);
    QueueCommandLine(strLine);
    return TRUE;
}

// ---- The command queue

void CCfgdeskApp::EndBusy()
{
    // Called with NULL, QueueCommandLine adds nothing and only runs what is already queued.
    m_bBusy = FALSE;
    QueueCommandLine(NULL);
}

BOOL CCfgdeskApp::IsMainWindowDialogOpen() const
{
    // TRUE when the active modal window has the main frame somewhere in its owner chain, or as its
    // direct parent.
    CWnd* pModal = ui::driver::ActiveModalWindow();
    if (pModal == NULL || m_pMainWnd == NULL)
        return FALSE;
    for (CWnd* pOwner = pModal->GetOwner(); pOwner != NULL; pOwner = pOwner->GetOwner())
        if (pOwner->GetSafeHwnd() == m_pMainWnd->GetSafeHwnd())
            return TRUE;
    return pModal->GetParent() != NULL && pModal->GetParent()->GetSafeHwnd() == m_pMainWnd->GetSafeHwnd();
}

// NULL only runs the queue. While busy, or while a main-window dialog is open, a line is stored
// and nothing runs.
void CCfgdeskApp::QueueCommandLine(LPCTSTR lpszLine)
{
    if (m_bBusy)
    {
        if (lpszLine != NULL)
            m_commandQueue.Add(lpszLine);
        return;
    }
    // While a dialog of the main window is open the line waits; the main
    // frame's clock tick runs the queue once the dialog has closed.
    if (IsMainWindowDialogOpen())
    {
        if (lpszLine != NULL)
            m_commandQueue.Add(lpszLine);
        return;
    }
    if (lpszLine != NULL)
        m_commandQueue.Add(lpszLine);
    m_bBusy = TRUE;
    // The size is read again after each run, so lines queued by re-entrant calls during
    // ExecuteCommandLine (which find m_bBusy set) run in the same pass, in arrival order.
    while (m_commandQueue.GetSize() > 0)
    {
        CString strLine = m_commandQueue[0];
        m_commandQueue.RemoveAt(0);
        // Each parse overwrites m_cmdInfo and the fields taken from it, so every line runs on its
        // own settings alone.
        ParseCommandLine(strLine);
        ExecuteCommandLine();
    }
    m_bBusy = FALSE;
}

void CCfgdeskApp::ParseCommandLine(const CString& strLine)
{
    cfgdesk::ParseCommandLineText(m_cmdInfo, strLine);
    // Each parsed line sets whether the splash screen is enabled.
    CSplashWnd::EnableSplashScreen(m_cmdInfo.m_bShowSplash);
    m_bRegisterOnly = static_cast<BYTE>(m_cmdInfo.m_bRegisterOnly);
    m_bBootpEnabled = static_cast<BYTE>(m_cmdInfo.m_bBootpEnabled);
    m_bTftpEnabled = static_cast<BYTE>(m_cmdInfo.m_bTftpEnabled);
    m_strUserName = m_cmdInfo.GetUserName();
    m_strPassword = m_cmdInfo.GetPassword();
    m_strIPAddress = m_cmdInfo.GetIPAddress();
    // Interactive only when the window is to be shown and the start is neither embedded nor
    // automated.
    m_bInteractive =
        static_cast<BYTE>(m_cmdInfo.m_bShowWindow && !m_cmdInfo.m_bRunEmbedded && !m_cmdInfo.m_bRunAutomated);
}

void CCfgdeskApp::ExecuteCommandLine()
{
    CString strInstallPath = cfgdesk::GetCfgdeskInstallPath(FALSE);
    // Taken again from the parse, so a Relogin since then is overridden by each executed line.
    m_strUserName = m_cmdInfo.GetUserName();
    m_strPassword = m_cmdInfo.GetPassword();
    m_bBootpEnabled = static_cast<BYTE>(m_cmdInfo.m_bBootpEnabled);
    m_bTftpEnabled = static_cast<BYTE>(m_cmdInfo.m_bTftpEnabled);
    m_routerDLLs.SetBootpServerEnabled(m_bBootpEnabled);
    m_routerDLLs.SetTftpServerEnabled(m_bTftpEnabled);

    CUip_cfgdeskDoc* pDoc = GetCatalogueDocument();
    // With no catalogue document the server flags are still applied, but no words are opened.
    if (pDoc == NULL)
        return;
    CString strWord;
    for (BOOL bMore = m_cmdInfo.GetFirstWord(strWord); bMore; bMore = m_cmdInfo.GetNextWord(strWord))
    {
        // A bare name lies in the install directory.
        if (strWord.FindOneOf("\\/") < 0)
            strWord = strInstallPath + "/" + strWord;
        pDoc->OpenOrImportPath(strWord, TRUE);
    }
    // Runs even when the line named no files.
    pDoc->OpenBestMatchForAddress(m_strIPAddress);
}

BOOL CCfgdeskApp::LoadRouter(LPCTSTR lpszRouterName, LPCTSTR lpszConfigName)
{
    CUip_cfgdeskDoc* pDoc = GetCatalogueDocument();
    return pDoc != NULL && pDoc->LoadRouter(lpszRouterName, lpszConfigName);
}

// ---- Notify list

BOOL CCfgdeskApp::AddNotifyObject(CCmdTarget* pObject)
{
    // An object already in the list is not added again and FALSE is returned.
    if (m_notifyList.Find(pObject) != NULL)
        return FALSE;
    m_notifyList.AddTail(pObject);
    return TRUE;
}

BOOL CCfgdeskApp::RemoveNotifyObject(CCmdTarget* pObject)
{
    POSITION pos = m_notifyList.Find(pObject);
    if (pos == NULL)
        return FALSE;
    m_notifyList.RemoveAt(pos);
    return TRUE;
}

void CCfgdeskApp::NotifyAutomationObjects(WPARAM wParam, LPARAM lParam)
{
    // Only entries that are CCfgdeskAutoObject1 receive the state change; any other entry is
    // passed over.
    for (POSITION pos = m_notifyList.GetHeadPosition(); pos != NULL;)
        if (auto* pObject =
                dynamic_cast<CCfgdeskAutoObject1*>(static_cast<CCmdTarget*>(m_notifyList.GetNext(pos))))
            pObject->OnStateChange(wParam, lParam);
}

// ---- Commands

void CCfgdeskApp::OnAppAbout()
{
    CAboutDlg dialog(m_routerDLLs);
    dialog.DoModal();
}

void CCfgdeskApp::OnRouterNew()
{
    if (CUip_cfgdeskDoc* pDoc = GetCatalogueDocument())
        pDoc->NewConfiguration(FALSE);
}

void CCfgdeskApp::OnRelogin()
{
    CUsernamePasswordDlg dialog;
    // The result is not checked: the credentials become whatever DDX or the kill-focus handlers
    // last put in the dialog's members, even after Cancel.
    dialog.DoModal();
    m_strUserName = dialog.m_strUserName;
    m_strPassword = dialog.m_strPassword;
}
