/*
 * Runs the host's main MDI window. It builds the standard and tools toolbars and the status bar,
 * and it restores and saves its place and each bar's visibility as per-user layout values. It
 * relays the plug-ins' host messages to the catalogue document, its first view or the application.
 * A one-second timer refreshes the row count and clock and hands queued command lines back to the
 * application once it is not busy. A second timer holds a Ctrl+Alt request to edit the BOOTP
 * server's Bootp.ini until the keys are let go. Dropped files are quoted and queued as command
 * lines.
 */
#include "cfgdesk/mainfrm.h"

#include "routerplugin/hostmessages.h"
#include "cfgdesk/bootptableview.h"
#include "cfgdesk/cataloguedoc.h"
#include "cfgdesk/cfgdeskapp.h"
#include "cfgdesk/hostregistry.h"
#include "cfgdesk/resource.h"
#include "platform/ui/dropfiles.h"
#include "platform/ui/workarea.h"
#include "platform/win/files.h"
#include "platform/win/process.h"
#include "platform/win/sync.h"

#include <sys/stat.h>

#include <algorithm>

namespace
{
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_COUNT, ID_INDICATOR_CLOCK};

// The size a router configuration's form needs with both bars and the
// status bar around it.
const int kDefaultFrameWidth = 1100;
const int kDefaultFrameHeight = 820;
// Placement values of the layout key.
const char* const kPlacementValues[] = {"WindowLeft", "WindowTop", "WindowWidth", "WindowHeight"};

// The BOOTP server's key, where its install directory is found.
const char kBootpServerKey[] = "SOFTWARE\\Quellmark\\Orrindel BOOTP Server\\CurrentVersion";

// "WM_QRV_OLEAPP_CHANGE": the automation objects' state-change message.
const UINT g_nAutomationChangeMessage = ::RegisterWindowMessage("WM_QRV_OLEAPP_CHANGE");

// Returns NULL when there is no catalogue document, when it has no view, or when its first view is
// of another class.
CUip_cfgdeskView* FirstCatalogueView()
{
    CUip_cfgdeskDoc* pDoc = GetCfgdeskApp()->GetCatalogueDocument();
    if (pDoc == NULL)
        return NULL;
    POSITION pos = pDoc->GetFirstViewPosition();
    return pos != NULL ? dynamic_cast<CUip_cfgdeskView*>(pDoc->GetNextView(pos)) : NULL;
}

// The first open BOOTP table document, or NULL; the BOOTP menu items use it to tell whether the
// table is open.
CBOOTPTableDoc* FirstBootpDocument()
{
    CMultiDocTemplate* pTemplate = GetCfgdeskApp()->GetBootpTemplate();
    if (pTemplate == NULL)
        return NULL;
    POSITION pos = pTemplate->GetFirstDocPosition();
    return pos != NULL ? static_cast<CBOOTPTableDoc*>(pTemplate->GetNextDoc(pos)) : NULL;
}

// A plain file: a regular file that its owner may write (no attribute but
// the archive attribute, as Windows would say).
bool IsPlainFile(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & S_IWUSR) != 0;
}
} // namespace

// ---------------------------------------------------------------------------
// CMainFrame

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
ON_WM_CREATE()
ON_WM_TIMER()
ON_WM_DROPFILES()
ON_MESSAGE(WM_HOST_CONFIG_SAVING, OnConfigSaving)
ON_MESSAGE(WM_HOST_CONFIG_DISCARDED, OnConfigDiscarded)
ON_MESSAGE(WM_HOST_CONFIG_LOADED, OnConfigLoaded)
ON_MESSAGE(WM_HOST_SET_STATUS_TEXT, OnSetStatusText)
ON_MESSAGE(WM_HOST_QUERY_QUIET_ERRORS, OnQueryQuietErrors)
ON_MESSAGE(WM_HOST_ATTACH_DLL_LINK, OnAttachDLLLink)
ON_MESSAGE(WM_HOST_FOR_EACH_CONFIG, OnForEachConfig)
ON_REGISTERED_MESSAGE(g_nAutomationChangeMessage, OnAutomationStateChange)
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
ON_COMMAND(ID_SCRIPT_STATE_CHANGED, OnScriptStateChanged)
ON_COMMAND(ID_BOOTP_VIEW, OnBootpTableView)
ON_UPDATE_COMMAND_UI(ID_BOOTP_VIEW, OnUpdateBootpTableView)
ON_COMMAND(ID_BOOTP_CLOSE, OnBootpTableClose)
ON_UPDATE_COMMAND_UI(ID_BOOTP_CLOSE, OnUpdateBootpTableClose)
ON_COMMAND(ID_VIEW_TOOLBAR, OnViewStandardToolbar)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateViewStandardToolbar)
ON_COMMAND(ID_VIEW_TOOLS_TOOLBAR, OnViewToolsToolbar)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLS_TOOLBAR, OnUpdateViewToolsToolbar)
ON_COMMAND(ID_VIEW_STATUS_BAR, OnViewStatusBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateViewStatusBar)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_COUNT, OnUpdateRowCount)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_CLOCK, OnUpdateClock)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame()
{
    // OnCreate allocates both toolbars with new and the frame owns them; if creation failed early,
    // a pointer may still be NULL, which delete accepts.
    delete m_pStandardToolBar;
    delete m_pToolsToolBar;
}

DWORD CMainFrame::ReadLayoutValue(LPCTSTR lpszName)
{
    // When the value is missing, the default 1 (shown) is written back so the key holds the value
    // from then on, and 1 is returned.
    DWORD dwValue = 1;
    if (cfgdesk::ReadRegistryDword(HKEY_CURRENT_USER, kLayoutKey, lpszName, dwValue))
        return dwValue;
    WriteLayoutValue(lpszName, 1);
    return 1;
}

void CMainFrame::WriteLayoutValue(LPCTSTR lpszName, DWORD dwValue)
{
    HKEY hKey = NULL;
    // The key is created if it is absent; if creating or opening it fails, the value is not stored
    // and nothing reports it.
    if (RegCreateKeyEx(HKEY_CURRENT_USER, kLayoutKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hKey, NULL) !=
        ERROR_SUCCESS)
        return;
    RegSetValueEx(hKey, lpszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), sizeof dwValue);
    RegCloseKey(hKey);
}

BOOL CMainFrame::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    if (!CMDIFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    // The placement is applied after the frame exists but before it is shown, so the window first
    // appears at its stored place.
    RestorePlacement();
    // A non-interactive start keeps the frame hidden.
    if (!GetCfgdeskApp()->m_bInteractive)
        ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CMainFrame::DestroyWindow()
{
    // The status timer is stopped before the window is destroyed, and m_nTimer is reset so it is
    // not killed twice.
    if (m_nTimer != 0)
        KillTimer(m_nTimer);
    m_nTimer = 0;
    // The placement is saved while the window still exists, because StorePlacement needs its
    // handle, visibility and rectangles.
    StorePlacement();
    return CMDIFrameWnd::DestroyWindow();
}

void CMainFrame::RestorePlacement()
{
    // If SystemParametersInfo fails, the work area stays 1100 x 820 at the origin.
    CRect workArea(0, 0, kDefaultFrameWidth, kDefaultFrameHeight);
    SystemParametersInfo(SPI_GETWORKAREA, 0, &workArea, 0);
    DWORD values[4] = {};
    BOOL bStored = TRUE;
    // Reading stops at the first missing value, and then none of the stored values is used.
    for (int i = 0; i < 4 && bStored; ++i)
        bStored = cfgdesk::ReadRegistryDword(HKEY_CURRENT_USER, kLayoutKey, kPlacementValues[i], values[i]);
    CRect rect(static_cast<LONG>(values[0]), static_cast<LONG>(values[1]),
               static_cast<LONG>(values[0]) + static_cast<LONG>(values[2]),
               static_cast<LONG>(values[1]) + static_cast<LONG>(values[3]));
    // A stored place must still show a good part of the window on the desktop.
    CRect visible;
    // For example, a stored left of 3000 and top of 10 with size 900 x 700, on a 1920 x 1040 work
    // area, does not meet the area, so IntersectRect fails and the default place is used.
    bStored = bStored && rect.Width() >= 200 && rect.Height() >= 150 &&
              visible.IntersectRect(&rect, &workArea) && visible.Width() >= 100 && visible.Height() >= 50;
    if (!bStored)
    {
        // The default is at most 1100 x 820, shrunk to the work area and centred in it; on a 1920
        // x 1040 area the left edge is (1920-1100)/2 = 410 and the top is (1040-820)/2 = 110.
        int nWidth = std::min(kDefaultFrameWidth, static_cast<int>(workArea.Width()));
        int nHeight = std::min(kDefaultFrameHeight, static_cast<int>(workArea.Height()));
        rect.left = workArea.left + (workArea.Width() - nWidth) / 2;
        rect.top = workArea.top + (workArea.Height() - nHeight) / 2;
        rect.right = rect.left + nWidth;
        rect.bottom = rect.top + nHeight;
    }
    MoveWindow(&rect);
    DWORD dwMaximized = 0;
    CCfgdeskApp* pApp = GetCfgdeskApp();
    // The maximised state only upgrades a normal or default show command, so a start asked to be
    // minimised or hidden stays that way.
    if (cfgdesk::ReadRegistryDword(HKEY_CURRENT_USER, kLayoutKey, "WindowMaximized", dwMaximized) &&
        dwMaximized != 0 && (pApp->m_nCmdShow == SW_SHOWNORMAL || pApp->m_nCmdShow == SW_SHOWDEFAULT))
        pApp->m_nCmdShow = SW_SHOWMAXIMIZED;
}

void CMainFrame::StorePlacement()
{
    // Only a window that was shown has a place of the user's.
    if (GetSafeHwnd() == NULL || !IsWindowVisible() || IsIconic())
        return;
    // A maximised window keeps the normal place stored earlier, so un-maximising after the next
    // start returns to it.
    WriteLayoutValue("WindowMaximized", IsZoomed() ? 1 : 0);
    if (IsZoomed())
        return;
    // The place of the whole window and the size inside its border, as
    // MoveWindow takes them for a top-level window.
    CRect rect;
    GetWindowRect(&rect);
    CRect client;
    GetClientRect(&client);
    const DWORD values[4] = {static_cast<DWORD>(rect.left), static_cast<DWORD>(rect.top),
                             static_cast<DWORD>(client.Width()), static_cast<DWORD>(client.Height())};
    for (int i = 0; i < 4; ++i)
        WriteLayoutValue(kPlacementValues[i], values[i]);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;

    const DWORD dwBarStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP;
    m_pStandardToolBar = new CToolBar;
    // If either bar cannot be created, -1 ends the creation of the window.
    if (!m_pStandardToolBar->Create(this, dwBarStyle, AFX_IDW_TOOLBAR) ||
        !m_pStandardToolBar->LoadToolBar(IDR_MAINFRAME))
        return -1;
    m_pStandardToolBar->SetBarStyle(m_pStandardToolBar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY |
                                    CBRS_SIZE_DYNAMIC);
    m_pStandardToolBar->EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(m_pStandardToolBar);
    m_pStandardToolBar->SetWindowText("Standard");
    if (ReadLayoutValue("StandardToolbar") == 0)
        ShowControlBar(m_pStandardToolBar, FALSE, FALSE);

    m_pToolsToolBar = new CToolBar;
    if (!m_pToolsToolBar->Create(this, dwBarStyle, ID_TOOLS_TOOLBAR))
        return -1;
    m_pToolsToolBar->SetBarStyle(m_pToolsToolBar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY |
                                 CBRS_SIZE_DYNAMIC);
    m_pToolsToolBar->EnableDocking(CBRS_ALIGN_ANY);
    m_pToolsToolBar->SetWindowText("Tools");
    // The layout is recalculated so that the standard bar's window rectangle is current before the
    // tools bar is docked against it.
    RecalcLayout();
    CRect rect;
    m_pStandardToolBar->GetWindowRect(&rect);
    // Shifting the standard bar's rectangle one pixel to the right docks the tools bar beside it
    // on the same row.
    rect.OffsetRect(1, 0);
    DockControlBar(m_pToolsToolBar, 0, &rect);
    // The plug-ins' tool buttons are merged in, and a trailing separator is then removed so the
    // bar does not end in an empty gap.
    GetCfgdeskApp()->m_routerDLLs.MergeTools(m_pToolsToolBar, 0);
    int nLast = m_pToolsToolBar->GetCount() - 1;
    if (nLast >= 0 && m_pToolsToolBar->GetItemID(nLast) == ID_SEPARATOR)
        m_pToolsToolBar->DeleteButton(nLast);
    if (ReadLayoutValue("ToolsToolbar") == 0)
        ShowControlBar(m_pToolsToolBar, FALSE, FALSE);

    if (!m_wndStatusBar.Create(this) ||
        !m_wndStatusBar.SetIndicators(kIndicators, sizeof kIndicators / sizeof kIndicators[0]))
        return -1;

    // Each second the status panes are brought up to date: the clock runs.
    m_nTimer = SetTimer(1, 1000, NULL);

    if (ReadLayoutValue("Statusbar") == 0)
        ShowControlBar(&m_wndStatusBar, FALSE, FALSE);
    return 0;
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    // Every timer ID other than kEditorTimer is treated as the one-second status timer, ID 1, so
    // kEditorTimer must differ from 1.
    if (nIDEvent == kEditorTimer)
    {
        // The editor starts once the keys of the chord are let go.
        if ((::GetKeyState(VK_MENU) & 0x8000) != 0 || (::GetKeyState(VK_CONTROL) & 0x8000) != 0)
            return;
        KillTimer(kEditorTimer);
        std::vector<std::string> command;
        // The command is moved out, which leaves m_editorCommand empty for the next Ctrl+Alt
        // request.
        command.swap(m_editorCommand);
        // Only the process handle is closed; the program does not wait for the editor.
        if (HANDLE hProcess = win::StartProcess(command))
            ::CloseHandle(hProcess);
        return;
    }
    OnIdleUpdateCmdUI();
    // A line that waited for a dialog of the main window runs once it has closed.
    CCfgdeskApp* pApp = GetCfgdeskApp();
    if (pApp->GetQueuedCount() > 0 && !pApp->IsBusy())
        pApp->QueueCommandLine(NULL);
}

void CMainFrame::ToggleBar(CControlBar* pBar, LPCTSTR lpszLayoutName)
{
    if (pBar == NULL)
        return;
    // The new state is the opposite of what is visible now, and it is stored at once so the next
    // start shows the same bars.
    BOOL bShow = !pBar->IsWindowVisible();
    ShowControlBar(pBar, bShow, FALSE);
    WriteLayoutValue(lpszLayoutName, bShow ? 1 : 0);
}

void CMainFrame::OnViewStandardToolbar()
{
    ToggleBar(m_pStandardToolBar, "StandardToolbar");
}

void CMainFrame::OnUpdateViewStandardToolbar(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_pStandardToolBar != NULL && m_pStandardToolBar->IsWindowVisible());
}

void CMainFrame::OnViewToolsToolbar()
{
    ToggleBar(m_pToolsToolBar, "ToolsToolbar");
}

void CMainFrame::OnUpdateViewToolsToolbar(CCmdUI* pCmdUI)
{
    // The item is disabled when the tools bar was never created.
    pCmdUI->Enable(m_pToolsToolBar != NULL);
    pCmdUI->SetCheck(m_pToolsToolBar != NULL && m_pToolsToolBar->IsWindowVisible());
}

void CMainFrame::OnViewStatusBar()
{
    ToggleBar(&m_wndStatusBar, "Statusbar");
}

void CMainFrame::OnUpdateViewStatusBar(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_wndStatusBar.IsWindowVisible());
}

void CMainFrame::OnUpdateRowCount(CCmdUI* pCmdUI)
{
    CUip_cfgdeskView* pView = FirstCatalogueView();
    CString strCount;
    // Shows 0 when there is no catalogue view.
    strCount.Format("%d", pView != NULL ? pView->GetItemCount() : 0);
    pCmdUI->SetText(strCount);
}

void CMainFrame::OnUpdateClock(CCmdUI* pCmdUI)
{
    CTime now = CTime::GetCurrentTime();
    CString strTime;
    // Hours and minutes, zero-padded, so 9:05 shows as 09:05; the one-second timer keeps the pane
    // current.
    strTime.Format("%02i:%02i", now.GetHour(), now.GetMinute());
    pCmdUI->SetText(strTime);
}

// ---- Messages of the plug-ins

LRESULT CMainFrame::OnConfigSaving(WPARAM, LPARAM lParam)
{
    // lParam carries the plug-in's document; nothing happens while no catalogue document exists.
    if (CUip_cfgdeskDoc* pDoc = GetCfgdeskApp()->GetCatalogueDocument())
        pDoc->OnConfigSaving(reinterpret_cast<CDocument*>(lParam));
    return 0;
}

LRESULT CMainFrame::OnConfigDiscarded(WPARAM, LPARAM lParam)
{
    if (CUip_cfgdeskDoc* pDoc = GetCfgdeskApp()->GetCatalogueDocument())
        pDoc->OnConfigDiscarded(reinterpret_cast<CDocument*>(lParam));
    return 0;
}

LRESULT CMainFrame::OnConfigLoaded(WPARAM, LPARAM lParam)
{
    auto* pRouterDoc = reinterpret_cast<CDocument*>(lParam);
    // Works only for a document that belongs to a loaded plug-in while a catalogue view exists:
    // the configuration's name is looked up in the config column, and a matching row's
    // configuration is marked current for that row's router.
    CRouterDLL* pOwner = GetRouterDLLOfDocument(pRouterDoc);
    CUip_cfgdeskView* pView = FirstCatalogueView();
    if (pOwner == NULL || pView == NULL)
        return 0;
    CString strConfigName;
    pOwner->GetRouterConfigurationName(strConfigName, pRouterDoc);
    if (cfgdesk::CBrowserRecord* pRow = pView->FindRow(strConfigName, CUip_cfgdeskView::kColumnConfig))
        pView->GetDocument()->MarkConfigurationCurrent(pRow->m_strRouterName, strConfigName);
    return 0;
}

LRESULT CMainFrame::OnSetStatusText(WPARAM wParam, LPARAM lParam)
{
    auto* pSender = reinterpret_cast<CWnd*>(wParam);
    auto* pText = reinterpret_cast<CString*>(lParam);
    if (pText == NULL)
        return 0;
    CMDIChildWnd* pActive = MDIGetActive();
    // A NULL sender always sets the text; otherwise only a window whose parent is the active MDI
    // child does, so an inactive window's text does not replace the active one's.
    if (pSender == NULL || (pActive != NULL && pSender->GetParent() == pActive))
        m_wndStatusBar.SetPaneText(0, *pText);
    return 0;
}

LRESULT CMainFrame::OnQueryQuietErrors(WPARAM, LPARAM)
{
    // Answers 1 when file errors are not to be reported, and 0 when they are.
    return GetCfgdeskApp()->m_bReportFileErrors ? 0 : 1;
}

LRESULT CMainFrame::OnAttachDLLLink(WPARAM wParam, LPARAM lParam)
{
    auto* pHardwareType = reinterpret_cast<LPCTSTR>(wParam);
    auto* pDoc = reinterpret_cast<CDocument*>(lParam);
    CRouterDLL* pOwner = NULL;
    // A NULL or unknown hardware type answers 0 and creates no link.
    if (pHardwareType == NULL ||
        GetCfgdeskApp()->m_routerDLLs.GetRouterTemplate(pHardwareType, &pOwner) == NULL)
        return 0;
    // If attaching fails, the link is deleted here and 0 is returned; 1 means it was attached to
    // the document.
    auto* pLink = new CRouterDLLLink(pOwner);
    if (!AttachRouterDLLLink(pDoc, pLink))
    {
        delete pLink;
        return 0;
    }
    return 1;
}

LRESULT CMainFrame::OnForEachConfig(WPARAM wParam, LPARAM lParam)
{
    // wParam and lParam reach the catalogue view unchanged.
    if (CUip_cfgdeskView* pView = FirstCatalogueView())
        pView->ForEachConfiguration(wParam, lParam);
    return 0;
}

LRESULT CMainFrame::OnAutomationStateChange(WPARAM wParam, LPARAM lParam)
{
    GetCfgdeskApp()->NotifyAutomationObjects(wParam, lParam);
    return 0;
}

void CMainFrame::OnScriptStateChanged()
{
    // A script state change reaches the automation objects with both parameters 0.
    GetCfgdeskApp()->NotifyAutomationObjects(0, 0);
}

LRESULT CMainFrame::OnCommandHelp(WPARAM, LPARAM lParam)
{
    DWORD_PTR dwContext = static_cast<DWORD_PTR>(lParam);
    // A non-zero lParam is used as the help context as given.
    if (dwContext == 0)
    {
        // While a menu item is tracked, its command ID gives the context.
        if (m_nIDTracking != 0)
            dwContext = HID_BASE_COMMAND + m_nIDTracking;
        else
        {
            // A view that gives its own help answers non-zero; otherwise the
            // main window's own context applies.
            CFrameWnd* pFrame = GetActiveFrame();
            CView* pView = pFrame != NULL ? pFrame->GetActiveView() : NULL;
            if (pView != NULL)
                if (LRESULT lResult = pView->SendMessage(WM_COMMANDHELP, 0, 0))
                    return lResult;
            dwContext = HID_BASE_RESOURCE + IDR_MAINFRAME;
        }
    }
    GetCfgdeskApp()->WinHelp(dwContext, HELP_CONTEXT);
    return TRUE;
}

// ---- Dropped files

void CMainFrame::OnDropFiles(HDROP hDropInfo)
{
    // 0xFFFFFFFF asks for the number of dropped files instead of a name.
    UINT nFiles = ::DragQueryFile(hDropInfo, 0xFFFFFFFF, NULL, 0);
    if (nFiles > 0 && IsWindowVisible())
        SetForegroundWindow();
    for (UINT i = 0; i < nFiles; ++i)
    {
        // The first call returns the name's length without the terminator; GetBuffer reserves that
        // many characters and the copy is given nLength + 1 for the terminator.
        UINT nLength = ::DragQueryFile(hDropInfo, i, NULL, 0);
        CString strPath;
        ::DragQueryFile(hDropInfo, i, strPath.GetBuffer(static_cast<int>(nLength)), nLength + 1);
        strPath.ReleaseBuffer();
        // Each path is wrapped in double quotes unless it already starts or ends with one, so a
        // path containing spaces stays one argument; a lone quote becomes "".
        if (strPath.IsEmpty() || strPath[0] != '"')
            strPath = "\"" + strPath;
        if (strPath.GetLength() < 2 || strPath[strPath.GetLength() - 1] != '"')
            strPath += "\"";
        // Each file is queued as a command line of its own.
        GetCfgdeskApp()->QueueCommandLine(strPath);
    }
    ::DragFinish(hDropInfo);
}

// ---- The BOOTP table

void CMainFrame::OnBootpTableView()
{
    // With Ctrl and Alt held, the command opens the BOOTP server's Bootp.ini in a text editor
    // instead of showing the table.
    if ((::GetKeyState(VK_CONTROL) & 0x8000) != 0 && (::GetKeyState(VK_MENU) & 0x8000) != 0)
    {
        CString strInstallPath;
        // A missing install path, or a Bootp.ini that is not a writable regular file, ends the
        // request without a message.
        if (!cfgdesk::ReadRegistryString(HKEY_LOCAL_MACHINE, kBootpServerKey, "InstallPath", strInstallPath))
            return;
        // Trailing slashes and backslashes are trimmed so that joining gives exactly one separator
        // before Bootp.ini.
        strInstallPath.TrimRight("/\\");
        std::string path = win::NativePath(std::string(strInstallPath) + "/Bootp.ini");
        if (!IsPlainFile(path))
            return;
        // The key state is the window system's, so the wait for the keys to
        // be let go runs on this thread, on a short timer.
        m_editorCommand = cfgdesk::TextEditorCommand(path);
        // OnTimer checks every 50 ms and starts the editor once both keys are up; a second request
        // before then replaces the command and restarts the same timer.
        SetTimer(kEditorTimer, 50, NULL);
        return;
    }
    // Without the key chord, OpenDocumentFile(NULL) opens a new table document from the BOOTP
    // template.
    if (CMultiDocTemplate* pTemplate = GetCfgdeskApp()->GetBootpTemplate())
        pTemplate->OpenDocumentFile(NULL);
}

void CMainFrame::OnUpdateBootpTableView(CCmdUI* pCmdUI)
{
    // Opening is enabled only while no table is open; closing is enabled only in the opposite
    // case.
    pCmdUI->Enable(FirstBootpDocument() == NULL);
}

void CMainFrame::OnBootpTableClose()
{
    CBOOTPTableDoc* pDoc = FirstBootpDocument();
    if (pDoc == NULL)
        return;
    // A cancelled question or a failed save keeps the table and its changes.
    if (pDoc->IsModified() && !pDoc->SaveModified())
        return;
    // The first view's frame is destroyed, then every BOOTP document is closed without asking
    // again, since the save question has already been answered.
    POSITION pos = pDoc->GetFirstViewPosition();
    if (CView* pView = pos != NULL ? pDoc->GetNextView(pos) : NULL)
        if (CFrameWnd* pFrame = pView->GetParentFrame())
            pFrame->DestroyWindow();
    if (CMultiDocTemplate* pTemplate = GetCfgdeskApp()->GetBootpTemplate())
        pTemplate->CloseAllDocuments(FALSE);
}

void CMainFrame::OnUpdateBootpTableClose(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FirstBootpDocument() != NULL);
}

// ---------------------------------------------------------------------------
// CBrowserMDIChildWnd

IMPLEMENT_DYNCREATE(CBrowserMDIChildWnd, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CBrowserMDIChildWnd, CMDIChildWnd)
ON_WM_CLOSE()
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CBrowserMDIChildWnd::CBrowserMDIChildWnd() = default;
CBrowserMDIChildWnd::~CBrowserMDIChildWnd() = default;

void CBrowserMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd)
{
    CMDIChildWnd::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
    // m_bFirstActivation makes the plug-ins' menus merge into the frame's menu bar once per child
    // window, on its first activation.
    if (!bActivate || !m_bFirstActivation)
        return;
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        GetCfgdeskApp()->m_routerDLLs.MergeMenus(CMenu::FromHandle(pFrame->GetMenuBar()));
    m_bFirstActivation = FALSE;
}

void CBrowserMDIChildWnd::OnClose()
{
    // The catalogue window stays while the program runs.
}

LRESULT CBrowserMDIChildWnd::OnCommandHelp(WPARAM, LPARAM lParam)
{
    DWORD_PTR dwContext = static_cast<DWORD_PTR>(lParam);
    if (dwContext == 0)
    {
        auto* pMainFrame = dynamic_cast<CMainFrame*>(GetMDIFrame());
        // Unlike the main frame, which uses any non-zero tracked ID, this window takes a command
        // context only from IDs of 57346 and up; lower IDs fall through to the active view.
        if (pMainFrame != NULL && pMainFrame->m_nIDTracking >= 57346)
            dwContext = HID_BASE_COMMAND + pMainFrame->m_nIDTracking;
        else
        {
            if (CView* pView = GetActiveView())
                if (LRESULT lResult = pView->SendMessage(WM_COMMANDHELP, 0, 0))
                    return lResult;
            dwContext = HID_BASE_RESOURCE + IDR_MAINFRAME;
        }
    }
    GetCfgdeskApp()->WinHelp(dwContext, HELP_CONTEXT);
    return TRUE;
}

// ---------------------------------------------------------------------------
// CCfgdeskDocManager

void CCfgdeskDocManager::RegisterShellFileTypes(BOOL bCompat)
{
    // Only forwards to the base class registration.
    CDocManager::RegisterShellFileTypes(bCompat);
}
