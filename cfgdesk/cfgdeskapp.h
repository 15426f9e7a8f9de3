// CCfgdeskApp: the host program's application object. It starts the program
// in a fixed order, lets one instance run per user and hands the command
// line of every later start to it, and runs every command line (its own, a
// later start's, a dropped file, a shell open) through one queue.
#pragma once

#include "cfgdesk/commandline.h"
#include "cfgdesk/routerdll.h"

#include <memory>

class CDocManager;
namespace cfgdesk
{
class CDbConnection;
}

class CCfgdeskApp : public CWinApp
{
public:
    CCfgdeskApp();
    ~CCfgdeskApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // Help through the plug-in that claims the context, else the host's own file.
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);
    // The shell's "[open("...")]" text; FALSE for any other.
    virtual BOOL OnDDECommand(LPTSTR lpszCommand);

    // ---- The command queue
    // Queues the line (NULL: only runs what waits) and runs the queue unless
    // busy or a dialog of the main window is open.
    void QueueCommandLine(LPCTSTR lpszLine);
    void BeginBusy() { m_bBusy = TRUE; }
    void EndBusy();
    void ParseCommandLine(const CString& strLine);
    void ExecuteCommandLine();
    BOOL IsBusy() const { return m_bBusy; }
    INT_PTR GetQueuedCount() const { return m_commandQueue.GetSize(); }

    BOOL LoadRouter(LPCTSTR lpszRouterName, LPCTSTR lpszConfigName);

    // The start-up message box ("Orrindel Router Configurator", stop,
    // system-modal), over a splash that goes first; also said on stderr.
    static void ShowStartupMessage(LPCTSTR lpszText);
    // One line on stderr that says why the start ends.
    static void ReportStartupFailure(LPCTSTR lpszText);

    // ---- Automation objects that want state-change notices
    BOOL AddNotifyObject(CCmdTarget* pObject);
    BOOL RemoveNotifyObject(CCmdTarget* pObject);
    void NotifyAutomationObjects(WPARAM wParam, LPARAM lParam);

    // The help file in effect for the request being shown.
    const CString& GetHelpFilePath() const { return m_strHelpFilePath; }
    CDocManager* GetDocManager() const { return m_pDocManager; }
    CMultiDocTemplate* GetCatalogueTemplate() const { return m_pCatalogueTemplate; }
    CMultiDocTemplate* GetBootpTemplate() const { return m_pBootpTableTemplate; }
    // The first document of the catalogue template, or NULL.
    class CUip_cfgdeskDoc* GetCatalogueDocument() const;

    CStringArray m_commandQueue;
    BOOL m_bBusy = FALSE;
    CCfgdeskCommandLineInfo m_cmdInfo;
    cfgdesk::CDbConnection* m_pDbConnection = nullptr;
    CRouterDLLList m_routerDLLs;
    CString* m_pSavedHelpFilePath = nullptr;
    CMultiDocTemplate* m_pCatalogueTemplate = nullptr;
    CMultiDocTemplate* m_pBootpTableTemplate = nullptr;
    CString m_strIPAddress;
    CString m_strPassword;
    CString m_strUserName;
    BYTE m_bTftpEnabled = TRUE;
    BYTE m_bBootpEnabled = TRUE;
    BYTE m_bRegisterOnly = FALSE;
    BYTE m_bInteractive = TRUE;
    BOOL m_bReportFileErrors = TRUE;
    BOOL m_bDatabaseUpgraded = FALSE;
    CPtrList m_notifyList{10};
    // The markers of the running host ("AmbrelApp",
    // "Orrindel_RouterConfig.cfgdesk", "Orrindel_Router_Browser").
    HANDLE m_hMarkers[3] = {nullptr, nullptr, nullptr};

protected:
    // TRUE when this process must end: another instance runs (its line was
    // handed over, or it could not be reached) or the marker failed.
    BOOL CheckSingleInstance(const CString& strOwnLine);
    // Hands the line to the running instance's NewCommandLine.
    enum class HandOver
    {
        Done,
        Failed,
        InstanceEnded,
    };
    HandOver HandOverCommandLine(const CString& strLine);
    // The process's own command line, from its arguments.
    CString GetProcessCommandLine() const;
    // TRUE while a dialog box owned by the main window is open.
    BOOL IsMainWindowDialogOpen() const;

    afx_msg void OnAppAbout();
    afx_msg void OnRouterNew();
    afx_msg void OnRelogin();

    CDocManager* m_pDocManager = nullptr;
    CString m_strHelpFilePath;

    DECLARE_MESSAGE_MAP()
};

// The application object as the host's code sees it.
CCfgdeskApp* GetCfgdeskApp();

// Host settings: how long a second start tries to reach the first
// ("HandOverTimeout", ms, default 10000) and how long the splash shows
// ("SplashTime", ms, default 1200), both under the host's key.
namespace cfgdesk
{
DWORD GetHandOverTimeout();
DWORD GetSplashTime();
// The program that a plain "&Display BOOTP Database" with Ctrl+Alt opens
// Bootp.ini with: $VISUAL, else xdg-open.
std::vector<std::string> TextEditorCommand(const std::string& path);
} // namespace cfgdesk
