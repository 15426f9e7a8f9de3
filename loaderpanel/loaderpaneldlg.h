// The panel's dialog: the two server check boxes, the log and the
// log-discarded switch; counts the users that attach through the registered
// messages "WM_BOOTP_ADD_INSTANCE" and "WM_BOOTP_REMOVE_INSTANCE".
#pragma once

#include "loaderpanel/resource.h"
#include "platform/ui/ui.h"

#include <string>
#include <vector>

// Registry keys the panel reads: its own installation ("InstallPath", where
// BOOTP.INI and BOOTP.LOG live; "LoadClientProgram", a program started in
// place of cmdlink0) and the configurator's ("InstallPath", its data
// directory: cmdlink0 is in the bin directory of that installation).
#define LOADERPANEL_KEY "SOFTWARE\\Quellmark\\Orrindel BOOTP Server\\CurrentVersion"
#define CONFIGURATOR_KEY "SOFTWARE\\Quellmark\\Orrindel Router Configurator\\CurrentVersion"

class CLoaderPanelDlg : public CDialog
{
public:
    explicit CLoaderPanelDlg(BOOL bBootpEnabled = TRUE, BOOL bTftpEnabled = TRUE, BOOL bSubprocess = FALSE,
                             CWnd* pParent = NULL);
    ~CLoaderPanelDlg() override;

    enum
    {
        IDD = IDD_LOADERPANEL_DIALOG
    };

    // Appends text at the end of the log; a log of more than 400 lines loses
    // its first 200 first. The selection stays where it was.
    void AppendLog(LPCTSTR lpszText);
    // Starts the automation client that asks the configurator to load the
    // configuration into its router: the program with the arguments "/show",
    // "/load" and router + "," + configuration. A start that fails is logged.
    void StartLoadClient(const CString& strRouter, const CString& strConfiguration);
    // The INI and log paths: the panel's InstallPath + "/BOOTP.INI" and
    // "/BOOTP.LOG", else "./BOOTP.INI" and "./BOOTP.LOG".
    void ReadServerPaths();

    int GetUserCount() const { return m_nUsers; }
    const CString& GetIniPath() const { return m_strIniPath; }
    const CString& GetLogPath() const { return m_strLogPath; }
    // The system menu's items (the window manager draws its own; the panel
    // shows these on a right click).
    CMenu* GetSystemMenu(BOOL bRevert);

protected:
    BOOL OnInitDialog() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnBootpEnabled();
    afx_msg void OnTftpEnabled();
    afx_msg void OnLogDiscarded();
    afx_msg LRESULT OnAddInstance(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRemoveInstance(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnQuit(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bBootpEnabled;
    BOOL m_bTftpEnabled;
    BOOL m_bSubprocess;
    int m_nUsers = 0;
    CString m_strIniPath = "./BOOTP.INI";
    CString m_strLogPath = "./BOOTP.LOG";
    CMenu m_systemMenu;
    BOOL m_bServersInitialized = FALSE;
};

// The dialog that the library's callback reaches (NULL while there is none).
extern CLoaderPanelDlg* g_pLoaderPanelDlg;

// The library's event callback: 15 appends the text to the log, 16 starts the
// load client for "router,configuration"; every other code is ignored.
int LoaderCallback(int code, int value, const char* text);

// Splits "router,configuration" at the first comma; commas in a row count as
// one, and the configuration ends at a further comma.
void SplitLoadText(const char* text, CString& strRouter, CString& strConfiguration);

// The argument vector StartLoadClient starts.
std::vector<std::string> LoadClientArguments(const CString& strProgram, const CString& strRouter,
                                             const CString& strConfiguration);
