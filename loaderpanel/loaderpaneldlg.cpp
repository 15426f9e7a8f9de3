/*
 * Runs the panel dialog that owns the bootserve library's BOOTP and TFTP servers. OnInitDialog
 * reads the INI and log paths, initializes the library with LoaderCallback, creates both servers
 * and starts them through the check-box handlers. OnDestroy stops, deletes and deinitializes them
 * in reverse order. The library reports back through LoaderCallback, which reaches the dialog
 * through the global g_pLoaderPanelDlg to append log lines or start the load client. Registered
 * messages count attached users, and a subprocess panel ends when the last one leaves.
 */
#include "loaderpanel/loaderpaneldlg.h"

#include "bootserve/bootserve.h"
#include "platform/win/win.h"

#include <cstring>

// The constructor sets this pointer and the destructor clears it only if it still points at the
// dialog being destroyed, so a newer dialog keeps its place.
CLoaderPanelDlg* g_pLoaderPanelDlg = nullptr;

// Registered messages get the same id in every process that registers the same name, which is how
// outside programs reach these handlers.
static const UINT WM_BOOTP_ADD_INSTANCE = ::RegisterWindowMessage("WM_BOOTP_ADD_INSTANCE");
static const UINT WM_BOOTP_REMOVE_INSTANCE = ::RegisterWindowMessage("WM_BOOTP_REMOVE_INSTANCE");

namespace
{
constexpr int kLogLinesBeforeTrim = 400;
constexpr int kLogLinesTrimmed = 200;

// A registry text value; FALSE when the key or the value is missing.
BOOL ReadRegistryText(LPCTSTR lpszKey, LPCTSTR lpszValue, DWORD nMaxBytes, CString& strValue)
{
    HKEY hKey = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, lpszKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return FALSE;
    // The buffer is one byte larger than the size passed to the query and starts zero-filled, so
    // the text stays terminated even when the stored value fills the whole buffer.
    std::vector<char> buffer(nMaxBytes + 1, '\0');
    DWORD dwSize = nMaxBytes;
    DWORD dwType = 0;
    LONG result =
        RegQueryValueEx(hKey, lpszValue, nullptr, &dwType, reinterpret_cast<LPBYTE>(buffer.data()), &dwSize);
    RegCloseKey(hKey);
    // Only string types are accepted. A value of any other type reads as missing.
    if (result != ERROR_SUCCESS || (dwType != REG_SZ && dwType != REG_EXPAND_SZ))
        return FALSE;
    strValue = buffer.data();
    return TRUE;
}

CString WithoutTrailingSeparator(CString strPath)
{
    // Trims every trailing slash or backslash but keeps a single character, so "/opt/x//" becomes
    // "/opt/x" and "/" stays "/".
    while (strPath.GetLength() > 1 && (strPath.Right(1) == "/" || strPath.Right(1) == "\\"))
        strPath = strPath.Left(strPath.GetLength() - 1);
    return strPath;
}
} // namespace

// The callback always returns 0. Events that arrive while no dialog exists, or that carry no text,
// are dropped.
int LoaderCallback(int code, int, const char* text)
{
    switch (code)
    {
    case SE_LOG_LINE:
        if (g_pLoaderPanelDlg != nullptr && text != nullptr)
            g_pLoaderPanelDlg->AppendLog(text);
        break;
    case SE_ROUTER_LOAD:
        if (g_pLoaderPanelDlg != nullptr && text != nullptr)
        {
            CString strRouter;
            CString strConfiguration;
            SplitLoadText(text, strRouter, strConfiguration);
            g_pLoaderPanelDlg->StartLoadClient(strRouter, strConfiguration);
        }
        break;
    default:
        break;
    }
    return 0;
}

void SplitLoadText(const char* text, CString& strRouter, CString& strConfiguration)
{
    strRouter.Empty();
    strConfiguration.Empty();
    // Without a comma the whole text is the router and the configuration is empty. For example,
    // "R1,,,Main,Spare" gives router "R1", skips the run of commas and ends the configuration at
    // the next comma, giving "Main".
    const char* comma = std::strchr(text, ',');
    if (comma == nullptr)
    {
        strRouter = text;
        return;
    }
    strRouter = CString(text, static_cast<int>(comma - text));
    while (*comma == ',')
        ++comma;
    const char* end = std::strchr(comma, ',');
    strConfiguration = end != nullptr ? CString(comma, static_cast<int>(end - comma)) : CString(comma);
}

std::vector<std::string> LoadClientArguments(const CString& strProgram, const CString& strRouter,
                                             const CString& strConfiguration)
{
    // Router and configuration are joined again with a single comma, so "R1,,,Main" reaches the
    // client as "R1,Main".
    return {std::string(strProgram), "/show", "/load", std::string(strRouter + "," + strConfiguration)};
}

BEGIN_MESSAGE_MAP(CLoaderPanelDlg, CDialog)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SYSCOMMAND()
ON_WM_CONTEXTMENU()
ON_BN_CLICKED(IDC_BOOTP_ENABLED, OnBootpEnabled)
ON_BN_CLICKED(IDC_TFTP_ENABLED, OnTftpEnabled)
ON_BN_CLICKED(IDC_LOG_DISCARDED, OnLogDiscarded)
ON_REGISTERED_MESSAGE(WM_BOOTP_ADD_INSTANCE, OnAddInstance)
ON_REGISTERED_MESSAGE(WM_BOOTP_REMOVE_INSTANCE, OnRemoveInstance)
ON_MESSAGE(WM_QUIT, OnQuit)
END_MESSAGE_MAP()

CLoaderPanelDlg::CLoaderPanelDlg(BOOL bBootpEnabled, BOOL bTftpEnabled, BOOL bSubprocess, CWnd* pParent)
    : CDialog(IDD, pParent), m_bBootpEnabled(bBootpEnabled), m_bTftpEnabled(bTftpEnabled),
      m_bSubprocess(bSubprocess)
{
    g_pLoaderPanelDlg = this;
}

CLoaderPanelDlg::~CLoaderPanelDlg()
{
    if (g_pLoaderPanelDlg == this)
        g_pLoaderPanelDlg = nullptr;
}

// Setting the minimize style at creation makes the panel start minimised. OnInitDialog repeats
// this and also shows the window minimised.
int CLoaderPanelDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDialog::OnCreate(lpCreateStruct) == -1)
        return -1;
    ModifyStyle(0, WS_MINIMIZE);
    return 0;
}

CMenu* CLoaderPanelDlg::GetSystemMenu(BOOL bRevert)
{
    // A revert discards the built menu, including the About item and the grayed states that
    // OnInitDialog added. The next line then builds a fresh menu.
    if (bRevert && m_systemMenu.GetSafeHmenu() != nullptr)
        m_systemMenu.DestroyMenu();
    if (m_systemMenu.GetSafeHmenu() == nullptr)
    {
        m_systemMenu.CreatePopupMenu();
        m_systemMenu.AppendMenu(MF_STRING, SC_RESTORE, "&Restore");
        m_systemMenu.AppendMenu(MF_STRING, SC_MOVE, "&Move");
        m_systemMenu.AppendMenu(MF_STRING, SC_SIZE, "&Size");
        m_systemMenu.AppendMenu(MF_STRING, SC_MINIMIZE, "Mi&nimize");
        m_systemMenu.AppendMenu(MF_STRING, SC_MAXIMIZE, "Ma&ximize");
        m_systemMenu.AppendMenu(MF_SEPARATOR);
        m_systemMenu.AppendMenu(MF_STRING, SC_CLOSE, "&Close");
    }
    return &m_systemMenu;
}

BOOL CLoaderPanelDlg::OnInitDialog()
{
    // The user count starts at zero each time the dialog is initialised.
    m_nUsers = 0;
    CDialog::OnInitDialog();
    ModifyStyle(0, WS_MINIMIZE);
    ShowWindow(SW_SHOWMINIMIZED);

    if (CMenu* pSysMenu = GetSystemMenu(FALSE))
    {
        CString strAboutMenu;
        if (strAboutMenu.LoadString(IDS_ABOUTBOX) && !strAboutMenu.IsEmpty())
        {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
        }
        pSysMenu->EnableMenuItem(SC_MAXIMIZE, MF_BYCOMMAND | MF_GRAYED);
        pSysMenu->EnableMenuItem(SC_SIZE, MF_BYCOMMAND | MF_GRAYED);
    }

    // The paths must be read before Initialize, because the library is handed the INI and log
    // paths at that point. The servers are created here but started only through the check-box
    // handlers below.
    ReadServerPaths();
    Initialize(AfxGetApp() != nullptr ? AfxGetApp()->m_hInstance : nullptr, LoaderCallback, m_strIniPath,
               m_strLogPath);
    CreateBOOTPServer();
    CreateTFTPServer();
    m_bServersInitialized = TRUE;

    CButton* pBootp = static_cast<CButton*>(GetDlgItem(IDC_BOOTP_ENABLED));
    CButton* pTftp = static_cast<CButton*>(GetDlgItem(IDC_TFTP_ENABLED));
    // The absence of TFTP is tested first, so a dialog built with both servers off still falls
    // into this branch and starts BOOTP. When only one server runs, both boxes are hidden so it
    // cannot be switched.
    if (!m_bTftpEnabled)
    {
        pBootp->ShowWindow(SW_HIDE);
        pTftp->ShowWindow(SW_HIDE);
        pBootp->SetCheck(BST_CHECKED);
        OnBootpEnabled();
    }
    else if (!m_bBootpEnabled)
    {
        pBootp->ShowWindow(SW_HIDE);
        pTftp->ShowWindow(SW_HIDE);
        pTftp->SetCheck(BST_CHECKED);
        OnTftpEnabled();
    }
    else
    {
        pBootp->SetCheck(BST_CHECKED);
        pTftp->SetCheck(BST_CHECKED);
        OnBootpEnabled();
        OnTftpEnabled();
    }

    // The box mirrors the INI's Logging/LogDiscarded value, which is 0 when missing.
    // OnLogDiscarded writes the same key back.
    CheckDlgButton(IDC_LOG_DISCARDED, GetPrivateProfileInt("Logging", "LogDiscarded", 0, m_strIniPath) != 0);
    return TRUE;
}

void CLoaderPanelDlg::ReadServerPaths()
{
    CString strInstallPath;
    // The defaults "./BOOTP.INI" and "./BOOTP.LOG" are replaced only when the registry value
    // exists and is text.
    if (ReadRegistryText(LOADERPANEL_KEY, "InstallPath", 1000, strInstallPath))
    {
        strInstallPath = WithoutTrailingSeparator(strInstallPath);
        m_strIniPath = strInstallPath + "/BOOTP.INI";
        m_strLogPath = strInstallPath + "/BOOTP.LOG";
    }
}

void CLoaderPanelDlg::OnDestroy()
{
    CDialog::OnDestroy();
    // The flag makes teardown run once, and only after OnInitDialog has initialized the library.
    // TFTP stops before BOOTP, and both servers stop before they are deleted and the library is
    // deinitialized.
    if (m_bServersInitialized)
    {
        StopTFTPServer();
        StopBOOTPServer();
        DeleteTFTPServer();
        DeleteBOOTPServer();
        Deinitialize();
        m_bServersInitialized = FALSE;
    }
}

void CLoaderPanelDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    // The low four bits of a system command are masked off before it is compared with the About
    // item.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX)
    {
        CDialog dlgAbout(IDD_ABOUTBOX, this);
        dlgAbout.DoModal();
    }
    else
        CDialog::OnSysCommand(nID, lParam);
}

void CLoaderPanelDlg::OnContextMenu(CWnd*, CPoint point)
{
    // The window manager's own menu does not hold the panel's items.
    CMenu* pSysMenu = GetSystemMenu(FALSE);
    // TPM_RETURNCMD returns the chosen item instead of posting it, and 0 means the menu was
    // dismissed. The choice is then sent as a system command, so OnSysCommand handles both About
    // and the standard items.
    UINT nCommand = pSysMenu->TrackPopupMenu(TPM_RETURNCMD, point.x, point.y, this);
    if (nCommand != 0)
        SendMessage(WM_SYSCOMMAND, nCommand, 0);
}

void CLoaderPanelDlg::OnBootpEnabled()
{
    CButton* pBootp = static_cast<CButton*>(GetDlgItem(IDC_BOOTP_ENABLED));
    if (pBootp->GetCheck() == BST_CHECKED)
    {
        // Only a return of exactly 1 counts as a successful BOOTP start. For TFTP below, any
        // nonzero return counts as success. On failure the box is unchecked so it shows the real
        // state.
        if (StartBOOTPServer(LoaderCallback) != 1)
        {
            pBootp->SetCheck(BST_UNCHECKED);
            AfxMessageBox(IDS_BOOTP_FAILED);
        }
    }
    else
        StopBOOTPServer();
}

void CLoaderPanelDlg::OnTftpEnabled()
{
    CButton* pTftp = static_cast<CButton*>(GetDlgItem(IDC_TFTP_ENABLED));
    if (pTftp->GetCheck() == BST_CHECKED)
    {
        if (!StartTFTPServer(LoaderCallback))
        {
            pTftp->SetCheck(BST_UNCHECKED);
            AfxMessageBox(IDS_TFTP_FAILED);
        }
    }
    else
        StopTFTPServer();
}

void CLoaderPanelDlg::OnLogDiscarded()
{
    // The setting is saved to the INI as soon as the box is clicked.
    WritePrivateProfileString("Logging", "LogDiscarded", IsDlgButtonChecked(IDC_LOG_DISCARDED) ? "1" : "0",
                              m_strIniPath);
}

void CLoaderPanelDlg::AppendLog(LPCTSTR lpszText)
{
    CEdit* pLog = static_cast<CEdit*>(GetDlgItem(IDC_LOG));
    if (pLog == nullptr)
        return;
    // The line count is taken before the append, so trimming starts only on the append after the
    // log passes 400 lines.
    int nLines = pLog->GetLineCount();
    int nStart = 0;
    int nEnd = 0;
    pLog->GetSel(nStart, nEnd);

    int nLength = pLog->GetWindowTextLength();
    pLog->SetSel(nLength, nLength);
    pLog->ReplaceSel(lpszText);

    if (nLines > kLogLinesBeforeTrim)
    {
        int nCut = pLog->LineIndex(kLogLinesTrimmed);
        pLog->SetSel(0, nCut);
        pLog->ReplaceSel("");
        nLength = pLog->GetWindowTextLength();
        pLog->SetSel(nLength, nLength);
    }
    // The old selection is restored as character offsets. After a trim those offsets point into
    // text that has moved up.
    pLog->SetSel(nStart, nEnd);
}

void CLoaderPanelDlg::StartLoadClient(const CString& strRouter, const CString& strConfiguration)
{
    CString strProgram;
    // The program is looked up in this order: the panel's nonempty LoadClientProgram value, then
    // the configurator's InstallPath + "/../../bin/cmdlink0", then "./cmdlink0". For example,
    // ".../share/routerconfig" gives ".../share/routerconfig/../../bin/cmdlink0".
    if (!ReadRegistryText(LOADERPANEL_KEY, "LoadClientProgram", 4096, strProgram) || strProgram.IsEmpty())
    {
        // The installation's programs are in bin beside share/routerconfig,
        // the data directory that InstallPath names.
        CString strInstallPath;
        if (ReadRegistryText(CONFIGURATOR_KEY, "InstallPath", 260, strInstallPath))
            strProgram = WithoutTrailingSeparator(strInstallPath) + "/../../bin/cmdlink0";
        else
            strProgram = "./cmdlink0";
    }
    HANDLE hProcess = win::StartProcess(LoadClientArguments(strProgram, strRouter, strConfiguration));
    if (hProcess == nullptr)
    {
        DWORD dwError = GetLastError();
        // The last error is turned into a short reason. The format string takes program, router,
        // configuration and reason in that order.
        CString strReason = dwError == ERROR_FILE_NOT_FOUND  ? "no such program"
                            : dwError == ERROR_ACCESS_DENIED ? "permission denied"
                                                             : "the program cannot be run";
        CString strFormat;
        strFormat.LoadString(IDS_LOAD_CLIENT_FAILED);
        CString strLine;
        strLine.Format(strFormat, static_cast<LPCTSTR>(strProgram), static_cast<LPCTSTR>(strRouter),
                       static_cast<LPCTSTR>(strConfiguration), static_cast<LPCTSTR>(strReason));
        AppendLog(strLine);
        return;
    }
    // The panel neither waits for the client nor looks at its result.
    CloseHandle(hProcess);
}

LRESULT CLoaderPanelDlg::OnAddInstance(WPARAM, LPARAM)
{
    ++m_nUsers;
    return 0;
}

LRESULT CLoaderPanelDlg::OnRemoveInstance(WPARAM, LPARAM)
{
    // A remove only decrements the count while it is above one, so the count never drops below 1
    // once it is reached. At one user or none, a subprocess panel posts itself a quit message, and
    // any other panel ignores the remove.
    if (m_nUsers > 1)
        --m_nUsers;
    else if (m_bSubprocess)
        PostMessage(WM_QUIT);
    return 0;
}

LRESULT CLoaderPanelDlg::OnQuit(WPARAM, LPARAM)
{
    // A quit message posted to the panel ends the dialog and with it the
    // program.
    EndDialog(IDCANCEL);
    // Ending the dialog makes DoModal return in InitInstance, which then ends the program.
    return 0;
}
