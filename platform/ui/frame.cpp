/*
 * Connects frame windows to Qt widgets and runs their menus, layout, titles, status prompts and
 * idle command updates. FrameImpl builds each frame's widget with a hidden, non-native QMenuBar.
 * SetMenu and FillMenuFromModel copy an HMENU into Qt menus, refill each popup after
 * WM_INITMENUPOPUP when it opens, and turn a chosen item into WM_COMMAND on the owner. CFrameWnd
 * stacks its visible control bars at the top or bottom below the menu bar and gives the rest to
 * the view pane. It routes commands through the active view, then itself, then the application.
 * AfxScheduleIdleUpdate queues one pass over the frames in LiveFrames, refreshing bars and titles.
 */
#include "platform/ui/frame.h"

#include "platform/ui/bars.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/frameimpl.h"
#include "platform/ui/menu.h"
#include "platform/ui/view.h"
#include "platform/ui/winapp.h"

#include <QApplication>
#include <QMenu>
#include <QResizeEvent>
#include <QTimer>

#include <set>

namespace ui_detail
{
namespace
{
// The widget of a frame: keeps the menu bar across its top.
class FrameWidget : public QWidget
{
public:
    FrameWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

    // QPointer reads as null once the bar is deleted, instead of dangling.
    QPointer<QMenuBar> menuBar;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // Keeps a shown bar across the full width at its preferred height; RecalcLayout places the
        // rest below it by MenuBarHeight.
        if (menuBar && !menuBar->isHidden())
            menuBar->setGeometry(0, 0, width(), menuBar->sizeHint().height());
        QWidget::resizeEvent(event);
    }
};

std::set<CFrameWnd*>& LiveFrames()
{
    // Allocated once and never deleted, so frame destructors running late can still erase from it.
    static auto* frames = new std::set<CFrameWnd*>;
    return *frames;
}

// True while a RunIdleUpdate is queued, so many requests in one turn of the event loop collapse
// into one pass.
bool g_idleScheduled = false;

void RunIdleUpdate()
{
    // Cleared first, so an update requested during this pass queues another.
    g_idleScheduled = false;
    // Iterates over a copy because updating may create or destroy frames; each frame is checked
    // against the live set again before use, and MDI children are skipped.
    std::vector<CFrameWnd*> frames(LiveFrames().begin(), LiveFrames().end());
    for (CFrameWnd* pFrame : frames)
    {
        if (LiveFrames().count(pFrame) && pFrame->m_hWnd != nullptr && !pFrame->IsMDIChild())
            pFrame->OnIdleUpdateCmdUI();
    }
}

// Splits "&Open...\tCtrl+O" into the text and the shortcut shown beside it.
QString MenuText(const CString& text)
{
    QString result = ToQt(text);
    int tab = static_cast<int>(result.indexOf(QLatin1Char('\t')));
    if (tab >= 0)
        result = result.left(tab) + QLatin1Char('\t') + result.mid(tab + 1);
    return result;
}

// The status bar shows the idle prompt again when a menu closes.
void ConnectIdlePrompt(QMenu* qmenu, HWND hWndOwner)
{
    QObject::connect(qmenu, &QMenu::aboutToHide, qmenu,
                     [hWndOwner]
                     {
                         // The owner may be gone before the menu hides.
                         if (IsWindow(hWndOwner))
                             ::SendMessage(hWndOwner, WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
                     });
}

struct RegisterFrameClasses
{
    RegisterFrameClasses()
    {
        // Registered when the program starts, so a window of kFrameClass is made with a FrameImpl.
        RegisterControlClass(kFrameClass, WindowKind::Window, [] { return std::make_unique<FrameImpl>(); });
    }
} g_registerFrameClasses;
} // namespace

QWidget* FrameImpl::CreateWidget(WindowRecord& record, QWidget* parent)
{
    Qt::WindowFlags flags;
    // A WS_CHILD frame is embedded in its parent; any other becomes a Qt top-level window.
    if (!(record.style & WS_CHILD))
        flags = Qt::Window;
    auto* widget = new FrameWidget(parent, flags);
    widget->setFocusPolicy(Qt::ClickFocus);
    auto* bar = new QMenuBar(widget);
    // Drawn inside the widget, so its height is what MenuBarHeight reports and RecalcLayout skips;
    // it stays hidden until SetMenu fills it.
    bar->setNativeMenuBar(false);
    bar->hide();
    widget->menuBar = bar;
    menuBar = bar;
    return widget;
}

int FrameImpl::MenuBarHeight() const
{
    // 0 with no bar or a hidden one, so the layout starts at the top.
    if (!menuBar || menuBar->isHidden())
        return 0;
    return menuBar->sizeHint().height();
}

void FrameImpl::SetMenu(WindowRecord& record, HMENU hMenu)
{
    // Rebuilt from scratch on each call. A handle that is no longer a menu hides the bar, though
    // menu still records it.
    menu = hMenu;
    if (!menuBar)
        return;
    menuBar->clear();
    CMenu* pMenu = CMenu::FromHandle(hMenu);
    if (pMenu == nullptr || !IsMenu(hMenu))
    {
        menuBar->hide();
        return;
    }
    HWND hWnd = record.hWnd;
    UINT count = pMenu->GetMenuItemCount();
    for (UINT i = 0; i < count; ++i)
    {
        CString text;
        pMenu->GetMenuString(i, text, MF_BYPOSITION);
        UINT state = pMenu->GetMenuState(i, MF_BYPOSITION);
        if (CMenu* pPopup = pMenu->GetSubMenu(static_cast<int>(i)))
        {
            QMenu* qmenu = menuBar->addMenu(MenuText(text));
            qmenu->menuAction()->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
            ConnectIdlePrompt(qmenu, hWnd);
            HMENU hPopup = pPopup->m_hMenu;
            // On each opening the owner first gets WM_INITMENUPOPUP, so its command handlers can
            // set the items' state, and then the QMenu is rebuilt from the updated HMENU. The
            // lambda holds handle values and checks them, because the menu or window may be gone.
            QObject::connect(qmenu, &QMenu::aboutToShow, qmenu,
                             [qmenu, hPopup, hWnd, i]
                             {
                                 if (!IsMenu(hPopup) || !IsWindow(hWnd))
                                     return;
                                 ::SendMessage(hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hPopup),
                                               MAKELPARAM(i, FALSE));
                                 FillMenuFromModel(qmenu, hPopup, hWnd);
                             });
            // Filled now too, so that the menu is complete before it first opens.
            FillMenuFromModel(qmenu, hPopup, hWnd);
        }
        else if (!(state & MF_SEPARATOR))
        {
            UINT id = pMenu->GetMenuItemID(static_cast<int>(i));
            QAction* action = menuBar->addAction(MenuText(text));
            action->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
            QObject::connect(action, &QAction::triggered, action,
                             [hWnd, id] { ::SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0); });
        }
    }
    menuBar->show();
    // Set now, because resizeEvent places the bar only on the next resize.
    if (record.widget)
        menuBar->setGeometry(0, 0, record.widget->width(), menuBar->sizeHint().height());
}

// Rebuilds a QMenu from an HMENU, recursing into submenus that each refill when they open.
// Hovering an item sends its ID as WM_SETMESSAGESTRING, so the status bar shows its prompt;
// choosing it sends WM_COMMAND. Only checked items are made checkable.
void FillMenuFromModel(QMenu* qmenu, HMENU hMenu, HWND hWndOwner)
{
    qmenu->clear();
    CMenu* pMenu = CMenu::FromHandle(hMenu);
    if (pMenu == nullptr)
        return;
    UINT count = pMenu->GetMenuItemCount();
    for (UINT i = 0; i < count; ++i)
    {
        UINT state = pMenu->GetMenuState(i, MF_BYPOSITION);
        // A popup's state holds its item count in the high byte, where the
        // separator flag of a plain item would be.
        if (!(state & MF_POPUP) && (state & MF_SEPARATOR))
        {
            qmenu->addSeparator();
            continue;
        }
        // A popup's high byte counts its items: one with 8 items has 0x0800, the MF_SEPARATOR bit,
        // so only the low byte is kept for its flags.
        if (state & MF_POPUP)
            state &= 0xFF;
        CString text;
        pMenu->GetMenuString(i, text, MF_BYPOSITION);
        bool enabled = !(state & (MF_GRAYED | MF_DISABLED));
        if (CMenu* pPopup = pMenu->GetSubMenu(static_cast<int>(i)))
        {
            QMenu* sub = qmenu->addMenu(MenuText(text));
            sub->menuAction()->setEnabled(enabled);
            ConnectIdlePrompt(sub, hWndOwner);
            HMENU hPopup = pPopup->m_hMenu;
            QObject::connect(sub, &QMenu::aboutToShow, sub,
                             [sub, hPopup, hWndOwner, i]
                             {
                                 if (!IsMenu(hPopup) || !IsWindow(hWndOwner))
                                     return;
                                 ::SendMessage(hWndOwner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hPopup),
                                               MAKELPARAM(i, FALSE));
                                 FillMenuFromModel(sub, hPopup, hWndOwner);
                             });
            FillMenuFromModel(sub, hPopup, hWndOwner);
            continue;
        }
        UINT id = pMenu->GetMenuItemID(static_cast<int>(i));
        QAction* action = qmenu->addAction(MenuText(text));
        action->setEnabled(enabled);
        if (state & MF_CHECKED)
        {
            action->setCheckable(true);
            action->setChecked(true);
        }
        QObject::connect(action, &QAction::triggered, action,
                         [hWndOwner, id] { ::SendMessage(hWndOwner, WM_COMMAND, MAKEWPARAM(id, 0), 0); });
        QObject::connect(action, &QAction::hovered, action,
                         [hWndOwner, id] { ::SendMessage(hWndOwner, WM_SETMESSAGESTRING, id, 0); });
    }
}

FrameImpl* FrameImplOf(HWND hWnd)
{
    WindowRecord* record = FindRecord(hWnd);
    return record != nullptr ? record->Impl<FrameImpl>() : nullptr;
}
} // namespace ui_detail

using namespace ui_detail;

// A zero-timeout single shot runs after the pending events. Nothing is queued before a
// QCoreApplication exists or while a pass is already waiting.
void AfxScheduleIdleUpdate()
{
    if (g_idleScheduled || QCoreApplication::instance() == nullptr)
        return;
    g_idleScheduled = true;
    QTimer::singleShot(0, QCoreApplication::instance(), &RunIdleUpdate);
}

// ---------------------------------------------------------------------------
// CFrameWnd

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUIMessage)
ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopupMessage)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_OVR, OnUpdateKeyIndicator)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd()
{
    // Also erased here, so a frame deleted without reaching PostNcDestroy leaves no pointer for
    // RunIdleUpdate.
    LiveFrames().erase(this);
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    // The name may be this frame's own title (LoadFrame passes it).
    const CString windowName(lpszWindowName);
    m_strTitle = windowName;
    // A menu that fails to load aborts before any window exists; a loaded one becomes the default
    // menu that OnCreate shows.
    if (lpszMenuName != NULL)
    {
        CMenu menu;
        if (!menu.LoadMenu(lpszMenuName))
            return FALSE;
        m_hMenuDefault = menu.Detach();
    }
    // rectDefault sets all four values to CW_USEDEFAULT, which PreCreateWindow replaces for a
    // top-level frame.
    bool useDefault = CRect(rect) == rectDefault;
    int x = useDefault ? CW_USEDEFAULT : rect.left;
    int y = useDefault ? CW_USEDEFAULT : rect.top;
    int cx = useDefault ? CW_USEDEFAULT : rect.right - rect.left;
    int cy = useDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
    HWND hWndParent = pParentWnd != NULL ? pParentWnd->GetSafeHwnd() : NULL;
    if (!CreateEx(dwExStyle, lpszClassName, windowName, dwStyle, x, y, cx, cy, hWndParent, NULL, pContext))
        return FALSE;
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    m_nIDResource = nIDResource;
    CString title;
    title.LoadString(nIDResource);
    // The title is the string's first line: "Listing\nList" gives "Listing".
    int newline = title.Find('\n');
    if (newline >= 0)
        title = title.Left(newline);
    m_strTitle = title;

    // The menu and accelerators load only when none are set yet and, for the menu, when a resource
    // with that ID exists.
    if (m_hMenuDefault == nullptr && AfxFindMenuResource(MAKEINTRESOURCE(nIDResource)) != nullptr)
    {
        CMenu menu;
        if (menu.LoadMenu(nIDResource))
            m_hMenuDefault = menu.Detach();
    }
    if (m_hAccelTable == nullptr)
        m_hAccelTable = ::LoadAccelerators(NULL, MAKEINTRESOURCE(nIDResource));

    if (!Create(NULL, m_strTitle, dwDefaultStyle, rectDefault, pParentWnd, NULL, 0, pContext))
        return FALSE;
    // With no context, no InitialUpdateFrame follows, so every descendant gets WM_INITIALUPDATE
    // here.
    if (pContext == NULL)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == NULL)
        cs.lpszClass = kFrameClass;
    // Only a top-level frame asking for the default size changes; explicit sizes and child frames
    // keep theirs.
    if (!(cs.style & WS_CHILD) && cs.cx == CW_USEDEFAULT)
    {
        // A top-level frame opens at a size that shows a listing well.
        cs.x = 60;
        cs.y = 40;
        cs.cx = 900;
        cs.cy = 640;
    }
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    // Joined first, so idle passes reach the frame from now on. An MDI child shows no menu bar of
    // its own.
    LiveFrames().insert(this);
    if (!IsMDIChild() && m_hMenuDefault != nullptr)
        SetMenuBar(m_hMenuDefault);
    // lpCreateParams carries the context passed to CreateEx; returning -1 makes creation fail when
    // the view cannot be made.
    auto* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    if (!OnCreateClient(lpcs, pContext))
        return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext != NULL && pContext->m_pNewViewClass != NULL)
    {
        if (CreateView(pContext, AFX_IDW_PANE_FIRST) == NULL)
            return FALSE;
    }
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    if (pContext == NULL || pContext->m_pNewViewClass == NULL)
        return NULL;
    // The class must make a CWnd; any other object is deleted. The view's ID, AFX_IDW_PANE_FIRST
    // from OnCreateClient, is how RecalcLayout and InitialUpdateFrame find it.
    CObject* pObject = pContext->m_pNewViewClass->CreateObject();
    auto* pView = dynamic_cast<CWnd*>(pObject);
    if (pView == NULL)
    {
        delete pObject;
        return NULL;
    }
    if (!pView->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, nID, pContext))
        return NULL; // a view deletes itself when its window goes
    return pView;
}

void CFrameWnd::OnDestroy()
{
    if (m_pViewActive != nullptr)
        m_pViewActive = nullptr;
    CWnd::OnDestroy();
}

void CFrameWnd::PostNcDestroy()
{
    LiveFrames().erase(this);
    CWinApp* pApp = AfxGetApp();
    // Closing the main window clears both main-window pointers and, while the application runs,
    // posts the quit message.
    if (pApp != NULL && pApp->m_pMainWnd == this)
    {
        pApp->m_pMainWnd = NULL;
        if (AfxGetMainWnd() == this)
            AfxSetMainWnd(NULL);
        // The program ends with its main window.
        if (pApp->IsRunning())
            ::PostQuitMessage(0);
    }
    else if (AfxGetMainWnd() == this)
        AfxSetMainWnd(NULL);
    // The object deletes itself, so frames must be heap-allocated and not used once their window
    // is destroyed.
    delete this;
}

void CFrameWnd::OnClose()
{
    CDocument* pDocument = GetActiveDocument();
    // The document may refuse, leaving the frame open.
    if (pDocument != NULL && !pDocument->CanCloseFrame(this))
        return;
    CWinApp* pApp = AfxGetApp();
    if (pApp != NULL && pApp->m_pMainWnd == this)
    {
        // With no active document the application asks to save every modified document; a refusal
        // keeps the window.
        if (pDocument == NULL && !pApp->SaveAllModified())
            return;
        pApp->CloseAllDocuments(FALSE);
        // Closing the documents may have destroyed this frame (SDI).
        if (pApp->m_pMainWnd != this)
            return;
        DestroyWindow();
        return;
    }
    if (pDocument != NULL && pDocument->m_bAutoDelete)
    {
        // An auto-deleting document shown only in this frame is closed here, and this method
        // destroys no window itself then; with views in other frames only this frame goes.
        bool otherFrame = false;
        POSITION pos = pDocument->GetFirstViewPosition();
        while (pos != NULL && !otherFrame)
        {
            CView* pView = pDocument->GetNextView(pos);
            if (pView->GetParentFrame() != this)
                otherFrame = true;
        }
        if (!otherFrame)
        {
            pDocument->OnCloseDocument();
            return;
        }
        pDocument->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::OnSize(UINT, int, int)
{
    RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd*)
{
    // Focus passes on to the active view.
    if (m_pViewActive != nullptr && m_pViewActive->m_hWnd != nullptr)
        m_pViewActive->SetFocus();
}

// ---- Views and documents

CView* CFrameWnd::GetActiveView() const
{
    return m_pViewActive;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    // The same view again only takes focus, and only when bNotify is set.
    if (pViewNew == pViewOld)
    {
        if (pViewNew != nullptr && bNotify && pViewNew->m_hWnd != nullptr)
            pViewNew->SetFocus();
        return;
    }
    // Null while the old view hears of its deactivation; the new view is set before it hears of
    // its activation. bNotify FALSE skips both calls.
    m_pViewActive = nullptr;
    if (pViewOld != nullptr && bNotify)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    m_pViewActive = pViewNew;
    if (pViewNew != nullptr && bNotify)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
    // Command state depends on the active view, so an idle pass is queued.
    AfxScheduleIdleUpdate();
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* pView = GetActiveView();
    return pView != NULL ? pView->GetDocument() : NULL;
}

CFrameWnd* CFrameWnd::GetActiveFrame()
{
    return this;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* pView = GetActiveView();
    // With no active view the pane view is made active without notification.
    if (pView == NULL)
    {
        pView = dynamic_cast<CView*>(GetDlgItem(AFX_IDW_PANE_FIRST));
        if (pView != NULL)
            SetActiveView(pView, FALSE);
    }
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    if (bMakeVisible)
    {
        ActivateFrame();
        // The view is told it is active with itself as both new and old view.
        if (pView != NULL)
            pView->OnActivateView(TRUE, pView, pView);
    }
    if (pDoc != NULL)
        pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
    AfxScheduleIdleUpdate();
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // -1 picks the command: normal show when hidden, restore when minimised; a visible, normal
    // frame is only brought to the top.
    if (nCmdShow == -1)
    {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1)
        ShowWindow(nCmdShow);
    BringWindowToTop();
}

// ---- Title

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if ((GetStyle() & FWS_ADDTOTITLE) == 0)
        return;
    CDocument* pDocument = GetActiveDocument();
    if (bAddToTitle && pDocument != NULL)
        UpdateFrameTitleForDocument(pDocument->GetTitle());
    else
        UpdateFrameTitleForDocument(NULL);
}

// With FWS_PREFIXTITLE, document "a.txt", m_nWindow 2 and title "App", this gives "a.txt:2 - App";
// otherwise "App - a.txt:2". m_nWindow 0 adds no suffix.
void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName)
{
    CString title;
    if (GetStyle() & FWS_PREFIXTITLE)
    {
        if (lpszDocName != NULL && *lpszDocName != '\0')
        {
            title = lpszDocName;
            if (m_nWindow > 0)
                title += CString(":") + CString(std::to_string(m_nWindow).c_str());
            title += " - ";
        }
        title += m_strTitle;
    }
    else
    {
        title = m_strTitle;
        if (lpszDocName != NULL && *lpszDocName != '\0')
        {
            if (!title.IsEmpty())
                title += " - ";
            title += lpszDocName;
            if (m_nWindow > 0)
                title += CString(":") + CString(std::to_string(m_nWindow).c_str());
        }
    }
    CString current;
    GetWindowText(current);
    // Set only when it differs.
    if (current != title)
        SetWindowText(title);
}

// ---- Control bars and layout

void CFrameWnd::GetViewRect(LPRECT lpRect) const
{
    // Repeats RecalcLayout's arithmetic without moving anything, so both must change together.
    // Bars are taken in list order; the height never goes below zero.
    CRect client;
    GetClientRect(&client);
    if (FrameImpl* impl = FrameImplOf(m_hWnd))
        client.top += impl->MenuBarHeight();
    POSITION pos = m_listControlBars.GetHeadPosition();
    while (pos != NULL)
    {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (pBar->m_hWnd == NULL || !pBar->IsVisible())
            continue;
        CSize size = pBar->CalcFixedLayout(TRUE, TRUE);
        if (pBar->GetBarStyle() & CBRS_ALIGN_BOTTOM)
            client.bottom -= size.cy;
        else
            client.top += size.cy;
    }
    if (client.bottom < client.top)
        client.bottom = client.top;
    *lpRect = client;
}

// Client 600 high, menu bar 20, top toolbar 30, bottom status bar 22: the toolbar gets y 20 to 50,
// the status bar starts at 578, and the pane fills 50 to 578. The pane is the first view pane,
// else the MDI client.
void CFrameWnd::RecalcLayout(BOOL)
{
    if (m_hWnd == NULL)
        return;
    CRect client;
    GetClientRect(&client);
    if (FrameImpl* impl = FrameImplOf(m_hWnd))
        client.top += impl->MenuBarHeight();
    POSITION pos = m_listControlBars.GetHeadPosition();
    while (pos != NULL)
    {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (pBar->m_hWnd == NULL || !pBar->IsVisible())
            continue;
        CSize size = pBar->CalcFixedLayout(TRUE, TRUE);
        if (pBar->GetBarStyle() & CBRS_ALIGN_BOTTOM)
        {
            client.bottom -= size.cy;
            pBar->MoveWindow(client.left, client.bottom, client.Width(), size.cy);
        }
        else
        {
            pBar->MoveWindow(client.left, client.top, client.Width(), size.cy);
            client.top += size.cy;
        }
    }
    if (client.bottom < client.top)
        client.bottom = client.top;
    CWnd* pPane = GetDlgItem(AFX_IDW_PANE_FIRST);
    if (pPane == NULL)
        pPane = GetDlgItem(AFX_IDW_MDICLIENT);
    if (pPane != NULL)
        pPane->MoveWindow(&client);
}

CControlBar* CFrameWnd::GetControlBar(UINT nID)
{
    POSITION pos = m_listControlBars.GetHeadPosition();
    while (pos != NULL)
    {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        // Only bars with a window count; the first match wins.
        if (pBar->m_hWnd != NULL && static_cast<UINT>(pBar->GetDlgCtrlID()) == nID)
            return pBar;
    }
    return NULL;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL)
{
    if (pBar == NULL || pBar->m_hWnd == NULL)
        return;
    // SW_SHOWNOACTIVATE keeps focus where it is; the layout is then recomputed.
    pBar->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    RecalcLayout();
}

// Docking is not used: bars keep their fixed places at the top or bottom.
void CFrameWnd::EnableDocking(DWORD) {}

void CFrameWnd::DockControlBar(CControlBar*, UINT, LPCRECT)
{
    RecalcLayout();
}

void CFrameWnd::AddControlBar(CControlBar* pBar)
{
    // A bar added twice stays listed once.
    if (m_listControlBars.Find(pBar) == NULL)
        m_listControlBars.AddTail(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar)
{
    if (POSITION pos = m_listControlBars.Find(pBar); pos != NULL)
        m_listControlBars.RemoveAt(pos);
}

// Each bar with a window updates from this frame's handlers, then the title is refreshed.
void CFrameWnd::OnIdleUpdateCmdUI()
{
    if (m_hWnd == NULL)
        return;
    POSITION pos = m_listControlBars.GetHeadPosition();
    while (pos != NULL)
    {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (pBar->m_hWnd != NULL)
            pBar->OnUpdateCmdUI(this, TRUE);
    }
    OnUpdateFrameTitle(TRUE);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUIMessage(WPARAM, LPARAM)
{
    OnIdleUpdateCmdUI();
    return 0;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
    if (pBar == NULL)
    {
        // No bar with this ID: another handler may update the item.
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->SetCheck(pBar->IsVisible() ? 1 : 0);
}

BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    CControlBar* pBar = GetControlBar(nID);
    // FALSE lets the command continue routing.
    if (pBar == NULL)
        return FALSE;
    ShowControlBar(pBar, !pBar->IsVisible(), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    int key = 0;
    switch (pCmdUI->m_nID)
    {
    case ID_INDICATOR_CAPS:
        key = VK_CAPITAL;
        break;
    case ID_INDICATOR_NUM:
        key = VK_NUMLOCK;
        break;
    case ID_INDICATOR_SCRL:
        key = VK_SCROLL;
        break;
    default:
        pCmdUI->ContinueRouting();
        return;
    }
    // The low bit of GetKeyState is the toggle state, so the indicator is enabled while the key is
    // on. ID_INDICATOR_OVR takes the default case and keeps routing.
    pCmdUI->Enable((::GetKeyState(key) & 1) != 0);
}

void CFrameWnd::OnUpdateContextHelp(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

// ---- Status text

CWnd* CFrameWnd::GetMessageBar()
{
    return GetDlgItem(AFX_IDW_STATUS_BAR);
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const
{
    // Empty when there is no string; otherwise only its first line, up to the '\n'.
    rMessage.Empty();
    LPCTSTR text = AfxFindStringResource(nID);
    if (text == nullptr)
        return;
    rMessage = text;
    int newline = rMessage.Find('\n');
    if (newline >= 0)
        rMessage = rMessage.Left(newline);
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText)
{
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CFrameWnd::SetMessageText(UINT nID)
{
    SendMessage(WM_SETMESSAGESTRING, nID, 0);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    // A child frame's prompts appear in the main frame's status bar.
    CWnd* pMessageBar = GetMessageBar();
    // Frames without a bar drop the text, except an MDI child, which forwards to its top-level
    // frame.
    if (pMessageBar == NULL)
    {
        if (IsMDIChild())
        {
            if (CWnd* pParent = GetTopLevelParent(); pParent != NULL && pParent != this)
                return pParent->SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
        }
        return 0;
    }
    CString message;
    // Text in lParam wins over an ID in wParam; an ID with no string falls back to the idle
    // prompt, and both zero give an empty message.
    if (lParam != 0)
        message = reinterpret_cast<LPCTSTR>(lParam);
    else if (wParam != 0)
    {
        GetMessageString(static_cast<UINT>(wParam), message);
        if (message.IsEmpty() && static_cast<UINT>(wParam) != AFX_IDS_IDLEMESSAGE)
            GetMessageString(AFX_IDS_IDLEMESSAGE, message);
    }
    m_strMessage = message;
    pMessageBar->SetWindowText(message);
    return 0;
}

// ---- Menus

void CFrameWnd::SetMenuBar(HMENU hMenu)
{
    // The menu bar's height changes the layout, so it is recomputed.
    m_hMenuShown = hMenu;
    WindowRecord* record = FindRecord(m_hWnd);
    if (FrameImpl* impl = FrameImplOf(m_hWnd); impl != nullptr && record != nullptr)
        impl->SetMenu(*record, hMenu);
    RecalcLayout();
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu)
{
    // The system menu is not updated.
    if (bSysMenu || pPopupMenu == NULL)
        return;
    CCmdUI state;
    state.m_pMenu = pPopupMenu;
    state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex)
    {
        state.m_nID = pPopupMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1))
            continue; // separators, and popups (updated when they open)
        state.m_pSubMenu = NULL;
        // Commands of the framework's own range stay enabled without a handler.
        state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        // A handler may have added or removed items after this one (the
        // recent files); it leaves m_nIndex on the last item it handled.
        state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
    }
}

LRESULT CFrameWnd::OnInitMenuPopupMessage(WPARAM wParam, LPARAM lParam)
{
    // The low word is the item index and the high word the system-menu flag, as MAKELPARAM(i,
    // FALSE) packs them in the menu lambdas.
    OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam), HIWORD(lParam));
    return 0;
}

BOOL CFrameWnd::TranslateAccelerator(HACCEL hAccel, MSG* pMsg)
{
    return hAccel != nullptr && ::TranslateAccelerator(m_hWnd, hAccel, pMsg) != 0;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // Only keyboard messages are checked; TRUE means an accelerator matched and the message goes
    // no further.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable != nullptr)
        return TranslateAccelerator(m_hAccelTable, pMsg);
    return FALSE;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    BOOL handled = CWnd::OnCommand(wParam, lParam);
    // A command may change what is enabled or checked, so an idle pass is queued.
    AfxScheduleIdleUpdate();
    return handled;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active view gets the command first, then the frame's own map, then the application; the
    // first handler stops the routing.
    CView* pView = GetActiveView();
    if (pView != NULL && pView->m_hWnd != NULL && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp != NULL && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
