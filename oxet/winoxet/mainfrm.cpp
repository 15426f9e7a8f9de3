/*
 * Main frame window of winoxet. It fixes the window style, builds a dockable toolbar with tooltips
 * and a status bar with one pane, and keeps the window at least 600 by 300. Help topics and
 * default help open the help finder. On close it ends the active view's trace before the frame
 * closes.
 */
#include "oxet/winoxet/mainfrm.h"

#include "oxet/winoxet/resource.h"
#include "oxet/winoxet/winoxetview.h"
#include "platform/ui/commandids.h"

namespace
{
const UINT kButtons[] = {ID_EDIT_COPY,  ID_SEPARATOR, ID_TRACE_CONFIGURE, ID_SEPARATOR, ID_TRACE_START,
                         ID_TRACE_STOP, ID_SEPARATOR, ID_EDIT_CLEAR,      ID_SEPARATOR, ID_APP_ABOUT};

const UINT kIndicators[] = {ID_SEPARATOR};
} // namespace

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_GETMINMAXINFO()
ON_COMMAND(ID_HELP_FINDER, OnHelpFinder)
ON_COMMAND(ID_HELP, CWnd::OnHelp)
ON_COMMAND(ID_DEFAULT_HELP, OnHelpFinder)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // The style is assigned rather than combined, so any default style bits already in cs are
    // dropped.
    cs.style = WS_OVERLAPPED | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 makes the window creation fail; a toolbar or status bar that cannot be built
    // does the same.
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndToolBar.Create(this) || !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    if (!m_wndStatusBar.Create(this) ||
        !m_wndStatusBar.SetIndicators(kIndicators, sizeof(kIndicators) / sizeof(UINT)))
        return -1;
    // Tooltips and fly-by status text for the toolbar buttons.
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    AfxApplyMinMaxInfo(this);
    return 0;
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    // Only the minimum tracking size is set; the other limits stay as supplied.
    lpMMI->ptMinTrackSize.x = 600;
    lpMMI->ptMinTrackSize.y = 300;
}

// Help topics, help and default help go to the help dispatcher.
void CMainFrame::OnHelpFinder()
{
    WinHelp(0, HELP_FINDER);
}

void CMainFrame::OnClose()
{
    // With no active view, or one that is not a CWinOxetView, the frame closes without ending a
    // trace.
    if (auto* view = dynamic_cast<CWinOxetView*>(GetActiveView()))
        view->EndTraceForClose();
    CFrameWnd::OnClose();
}
