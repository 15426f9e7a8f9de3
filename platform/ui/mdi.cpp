/*
 * Maps MFC-style MDI frames and children onto a Qt QMdiArea. The client window's MDIClientImpl
 * owns the area and a list of (subwindow, child handle) pairs; each child's MDIChildImpl wraps its
 * frame widget in a subwindow and appends itself to that list in Connect. Activation reaches
 * SyncActiveChild from Qt's subWindowActivated signal, from the frame's MDIActivate and MDINext,
 * and from a child's OnDestroy. SyncActiveChild chooses one child, sends WM_MDIACTIVATE to the old
 * and new ones, and refreshes the main frame's menu and title. The Window menu commands and its
 * numbered window list work through the same child list.
 */
#include "platform/ui/mdi.h"

#include "platform/ui/doctemplate.h"
#include "platform/ui/frameimpl.h"
#include "platform/ui/menu.h"
#include "platform/ui/view.h"
#include "platform/ui/winapp.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace ui_detail
{
namespace
{
// Keeps a subwindow in step with its child frame's content widget: shown
// and hidden with it, and its close box asks the child frame to close.
class SubWindowFilter : public QObject
{
public:
    // The parent owns the filter; at both install sites it is the subwindow, so both filters go
    // with it. QPointer makes either object read as null once destroyed.
    SubWindowFilter(QObject* parent, QMdiSubWindow* subWindow, QWidget* content)
        : QObject(parent), m_subWindow(subWindow), m_content(content)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only these events matter; the objects may be half destroyed
        // during others.
        QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Close)
            return false;
        // qobject_cast, not static_cast: while the subwindow is being destroyed it may no longer
        // be a QMdiSubWindow, and the cast then yields null.
        auto* subWindow = qobject_cast<QMdiSubWindow*>(m_subWindow.data());
        QWidget* content = qobject_cast<QWidget*>(m_content.data());
        if (subWindow == nullptr || content == nullptr)
            return false;
        if (watched == content)
        {
            if (type == QEvent::Show && !subWindow->isVisible())
                subWindow->show();
            else if (type == QEvent::Hide && content->isHidden())
                subWindow->hide();
            // False, so the content still handles its own show and hide events.
            return false;
        }
        if (watched == subWindow && type == QEvent::Close)
        {
            // The close is ignored and swallowed, so Qt never closes the subwindow itself; the
            // child frame's SC_CLOSE handling decides. Nothing is sent while the record is already
            // being destroyed, which keeps teardown from starting a second close.
            event->ignore();
            if (WindowRecord* record = FindRecordOfWidget(content); record != nullptr && !record->destroying)
                ::SendMessage(record->hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            return true;
        }
        return false;
    }

private:
    QPointer<QObject> m_subWindow;
    QPointer<QObject> m_content;
};

// A static instance registers both window classes during static initialisation, so CreateEx with
// kMDIClientClass or kMDIChildClass finds its factory.
struct RegisterMDIClasses
{
    RegisterMDIClasses()
    {
        RegisterControlClass(kMDIClientClass, WindowKind::Window,
                             [] { return std::make_unique<MDIClientImpl>(); });
        RegisterControlClass(kMDIChildClass, WindowKind::Window,
                             [] { return std::make_unique<MDIChildImpl>(); });
    }
} g_registerMDIClasses;
} // namespace

QWidget* MDIClientImpl::CreateWidget(WindowRecord&, QWidget* parent)
{
    auto* area = new QMdiArea(parent);
    // Kept so Area() and SyncActiveChild can reach the area without going through the record.
    m_area = area;
    area->setBackground(QBrush(QColor(128, 128, 128)));
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return area;
}

// The lambda captures the handle, not this, and looks the record up on every signal. A client that
// is gone or being destroyed therefore ignores late signals. A null window, meaning no subwindow
// is active, maps to a null request, and SyncActiveChild falls back.
void MDIClientImpl::Connect(WindowRecord& record)
{
    HWND hWnd = record.hWnd;
    // A subwindow the user activates becomes the active child.
    QObject::connect(Area(), &QMdiArea::subWindowActivated, Area(),
                     [hWnd](QMdiSubWindow* window)
                     {
                         WindowRecord* client = FindRecord(hWnd);
                         if (client == nullptr || client->destroying)
                             return;
                         if (auto* impl = client->Impl<MDIClientImpl>())
                             impl->SyncActiveChild(*client, impl->ChildOf(window));
                     });
}

QMdiArea* MDIClientImpl::Area() const
{
    return m_area.data();
}

// Linear search. A null subWindow never matches, even against an entry whose QPointer has already
// become null.
HWND MDIClientImpl::ChildOf(QMdiSubWindow* subWindow) const
{
    for (const auto& [window, child] : subWindows)
        if (window == subWindow && subWindow != nullptr)
            return child;
    return nullptr;
}

// Returns null when the handle is not listed or its subwindow no longer exists.
QMdiSubWindow* MDIClientImpl::SubWindowOf(HWND hWndChild) const
{
    for (const auto& [window, child] : subWindows)
        if (child == hWndChild)
            return window.data();
    return nullptr;
}

// Creation order, because Connect appends. Entries whose subwindow is gone, or whose record is
// missing or being destroyed, are skipped here but stay in the list. Indexes into this result
// therefore shift when a child goes away.
std::vector<HWND> MDIClientImpl::Children() const
{
    std::vector<HWND> children;
    for (const auto& [window, child] : subWindows)
    {
        WindowRecord* record = FindRecord(child);
        if (window && record != nullptr && !record->destroying)
            children.push_back(child);
    }
    return children;
}

void MDIClientImpl::SyncActiveChild(WindowRecord& record, HWND hWndRequested)
{
    // A child qualifies only if its record exists and is not being destroyed, and its subwindow
    // exists and is not explicitly hidden.
    auto usable = [this](HWND hWnd)
    {
        WindowRecord* child = FindRecord(hWnd);
        QMdiSubWindow* window = SubWindowOf(hWnd);
        return child != nullptr && !child->destroying && window != nullptr && !window->isHidden();
    };
    // The child asked for, else the area's current subwindow (the user's
    // choice), else the previous one while it lasts, else the newest.
    HWND newActive = usable(hWndRequested) ? hWndRequested : nullptr;
    if (newActive == nullptr && m_area && m_area->currentSubWindow() != nullptr)
    {
        HWND current = ChildOf(m_area->currentSubWindow());
        if (usable(current))
            newActive = current;
    }
    if (newActive == nullptr && usable(activeChild))
        newActive = activeChild;
    if (newActive == nullptr)
    {
        // Keeps the last usable child, which is the newest. For example, if children A, B and C
        // exist and the active child B is being destroyed with no request and no usable current
        // subwindow, C is chosen.
        for (HWND child : Children())
            if (usable(child))
                newActive = child;
    }
    // Leaving early on no change keeps repeated calls from sending duplicate WM_MDIACTIVATE or
    // redoing the menu.
    if (newActive == activeChild)
        return;
    HWND oldActive = activeChild;
    activeChild = newActive;
    // The old child may already be destroyed. Both messages carry the same pair (old, new), and
    // each receiver tells activation from deactivation by comparing lParam with its own handle.
    if (oldActive != nullptr && IsWindow(oldActive))
        ::SendMessage(oldActive, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(oldActive),
                      reinterpret_cast<LPARAM>(newActive));
    if (newActive != nullptr)
        ::SendMessage(newActive, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(oldActive),
                      reinterpret_cast<LPARAM>(newActive));
    // The main frame shows the menu and title of the active child.
    if (auto* pFrame = dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(record.parent)))
    {
        pFrame->UpdateMenuForActiveChild();
        pFrame->OnUpdateFrameTitle(TRUE);
    }
    AfxScheduleIdleUpdate();
}

// Null when the handle has no record.
MDIClientImpl* MDIClientImplOf(HWND hWnd)
{
    WindowRecord* record = FindRecord(hWnd);
    return record != nullptr ? record->Impl<MDIClientImpl>() : nullptr;
}

QWidget* MDIChildImpl::CreateWidget(WindowRecord& record, QWidget* parent)
{
    // A child can only be created inside the client's QMdiArea. With any other parent, no widget
    // and no subwindow are made.
    auto* area = qobject_cast<QMdiArea*>(parent);
    if (area == nullptr)
        return nullptr;
    // The child frame's own widget is the subwindow's content; the menu bar
    // of a child frame is never shown.
    auto* content = FrameImpl::CreateWidget(record, nullptr);
    if (menuBar)
        menuBar->hide();
    subWindow = area->addSubWindow(content);
    // The subwindow's lifetime follows the content instead, through the destroyed connection
    // below.
    subWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    // No toolkit logo in the child's caption.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    subWindow->setWindowIcon(QIcon(blank));
    // Stays hidden until ActivateFrame shows it, once the view exists.
    subWindow->hide();
    subWindow->installEventFilter(new SubWindowFilter(subWindow, subWindow, content));
    content->installEventFilter(new SubWindowFilter(subWindow, subWindow, content));
    // Held as a QObject: when the subwindow itself is being destroyed, its
    // content goes while it is no longer a QMdiSubWindow.
    QPointer<QObject> window(subWindow.data());
    // The area is the connection context, so the lambda is dropped if the area goes first.
    // deleteLater keeps the subwindow from being deleted inside the content's destruction.
    QObject::connect(content, &QObject::destroyed, area,
                     [window]
                     {
                         if (window)
                             window->deleteLater();
                     });
    return content;
}

void MDIChildImpl::Connect(WindowRecord& record)
{
    // record.parent is the client handle, because Create makes the child with m_hWndMDIClient as
    // parent.
    WindowRecord* client = FindRecord(record.parent);
    if (client == nullptr)
        return;
    if (auto* impl = client->Impl<MDIClientImpl>())
        impl->subWindows.emplace_back(subWindow, record.hWnd);
    // A new child takes two thirds of the area, as far as it has room.
    if (subWindow && client->widget)
    {
        QSize area = client->widget->size();
        // Each side has a floor: a 900x600 area gives 600x400, and a 300x240 area gives 320x200,
        // which is larger than two thirds.
        subWindow->resize(std::max(320, area.width() * 2 / 3), std::max(200, area.height() * 2 / 3));
    }
}

QRect MDIChildImpl::AdjustGeometry(const WindowRecord&, const QRect& requested) const
{
    // Requested geometry is used as given.
    return requested;
}

MDIChildImpl* MDIChildImplOf(HWND hWnd)
{
    WindowRecord* record = FindRecord(hWnd);
    return record != nullptr ? record->Impl<MDIChildImpl>() : nullptr;
}
} // namespace ui_detail

using namespace ui_detail;

namespace
{
QMdiArea* AreaOf(HWND hWndClient)
{
    WindowRecord* record = FindRecord(hWndClient);
    // Null when the handle has no record or its widget is not a QMdiArea.
    return record != nullptr ? qobject_cast<QMdiArea*>(record->widget.data()) : nullptr;
}

// With no request, SyncActiveChild picks by its fallback order.
void SyncClient(HWND hWndClient, HWND hWndRequested = nullptr)
{
    if (WindowRecord* record = FindRecord(hWndClient))
        if (auto* impl = record->Impl<MDIClientImpl>())
            impl->SyncActiveChild(*record, hWndRequested);
}
} // namespace

// ---------------------------------------------------------------------------
// CMDIFrameWnd

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
ON_COMMAND_EX(ID_WINDOW_ARRANGE, OnMDIWindowCmd)
ON_COMMAND_EX(ID_WINDOW_CASCADE, OnMDIWindowCmd)
ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, OnMDIWindowCmd)
ON_COMMAND_EX(ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, OnUpdateMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, OnUpdateMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, OnUpdateMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, OnUpdateMDIWindowCmd)
ON_COMMAND_EX_RANGE(AFX_IDM_FIRST_MDICHILD, AFX_IDM_FIRST_MDICHILD + 0xFE, OnActivateWindowEntry)
ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopupMDI)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() = default;
CMDIFrameWnd::~CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                             CCreateContext* pContext)
{
    return CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext);
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*)
{
    // No window menu is passed; CreateClient ignores both arguments.
    return CreateClient(lpcs, NULL);
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu*)
{
    CWnd client;
    if (!client.CreateEx(0, kMDIClientClass, NULL, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                         this, AFX_IDW_MDICLIENT))
        return FALSE;
    // Detach keeps the window alive after the temporary CWnd is destroyed; the frame keeps only
    // the raw handle.
    m_hWndMDIClient = client.Detach();
    return TRUE;
}

// Reads the client's cached activeChild, not Qt's current subwindow. Returns null when that handle
// has no permanent CWnd or is not a CMDIChildWnd. *pbMaximized is FALSE whenever no child is
// active.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    MDIClientImpl* impl = MDIClientImplOf(m_hWndMDIClient);
    CMDIChildWnd* pChild = nullptr;
    if (impl != nullptr && impl->activeChild != nullptr)
        pChild = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(impl->activeChild));
    if (pbMaximized != NULL)
    {
        QMdiSubWindow* window =
            impl != nullptr && pChild != nullptr ? impl->SubWindowOf(pChild->m_hWnd) : nullptr;
        *pbMaximized = window != nullptr && window->isMaximized();
    }
    return pChild;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    MDIClientImpl* impl = MDIClientImplOf(m_hWndMDIClient);
    QMdiArea* area = AreaOf(m_hWndMDIClient);
    if (impl == nullptr || area == nullptr || pWndActivate == NULL)
        return;
    if (QMdiSubWindow* window = impl->SubWindowOf(pWndActivate->m_hWnd))
    {
        // A hidden subwindow does not count as usable in SyncActiveChild, so it is shown before
        // the request.
        if (window->isHidden())
            window->show();
        area->setActiveSubWindow(window);
    }
    // Passing the handle explicitly makes this child win even if setActiveSubWindow emits no
    // signal.
    SyncClient(m_hWndMDIClient, pWndActivate->m_hWnd);
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd)
{
    MDIClientImpl* impl = MDIClientImplOf(m_hWndMDIClient);
    if (impl != nullptr && pWnd != NULL)
        if (QMdiSubWindow* window = impl->SubWindowOf(pWnd->m_hWnd))
            window->showMaximized();
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd)
{
    MDIClientImpl* impl = MDIClientImplOf(m_hWndMDIClient);
    if (impl != nullptr && pWnd != NULL)
        if (QMdiSubWindow* window = impl->SubWindowOf(pWnd->m_hWnd))
            window->showNormal();
}

void CMDIFrameWnd::MDINext()
{
    if (QMdiArea* area = AreaOf(m_hWndMDIClient))
        area->activateNextSubWindow();
    // After activateNextSubWindow the area's current subwindow is the next one, and the null
    // request picks it through the current-subwindow rule.
    SyncClient(m_hWndMDIClient);
}

void CMDIFrameWnd::MDICascade()
{
    if (QMdiArea* area = AreaOf(m_hWndMDIClient))
        area->cascadeSubWindows();
}

// The tile type is ignored, so horizontal and vertical tiling do the same thing.
void CMDIFrameWnd::MDITile(int)
{
    if (QMdiArea* area = AreaOf(m_hWndMDIClient))
        area->tileSubWindows();
}

void CMDIFrameWnd::MDIIconArrange()
{
    // Minimised children line up along the bottom of the area.
    QMdiArea* area = AreaOf(m_hWndMDIClient);
    if (area == nullptr)
        return;
    int x = 0;
    int bottom = area->viewport()->height();
    for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder))
    {
        if (!window->isVisible() || !window->isMinimized())
            continue;
        // Left to right along the viewport's bottom edge: three minimised windows 160 wide land at
        // x = 0, 160 and 320. Only visible minimised windows move, in creation order.
        window->move(x, bottom - window->height());
        x += window->width();
    }
}

int CMDIFrameWnd::GetMDIChildCount() const
{
    MDIClientImpl* impl = MDIClientImplOf(m_hWndMDIClient);
    // Counts through Children, so children being destroyed are not included.
    return impl != nullptr ? static_cast<int>(impl->Children().size()) : 0;
}

CMDIChildWnd* CMDIFrameWnd::GetMDIChild(int nIndex) const
{
    MDIClientImpl* impl = MDIClientImplOf(m_hWndMDIClient);
    if (impl == nullptr)
        return NULL;
    std::vector<HWND> children = impl->Children();
    if (nIndex < 0 || nIndex >= static_cast<int>(children.size()))
        return NULL;
    // nIndex indexes the filtered list from Children, the same one UpdateWindowList numbers.
    return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(children[static_cast<size_t>(nIndex)]));
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* pChild = MDIGetActive();
    // With no active child, the main frame is the active frame.
    return pChild != NULL ? static_cast<CFrameWnd*>(pChild) : this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CMDIChildWnd* pActiveChild = MDIGetActive();
    // The active child gets the command first; the frame's own routing runs only if the child does
    // not handle it.
    if (pActiveChild != NULL && pActiveChild->CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    // Titles are touched only with FWS_ADDTOTITLE.
    if ((GetStyle() & FWS_ADDTOTITLE) == 0)
        return;
    CMDIChildWnd* pActiveChild = MDIGetActive();
    CDocument* pDocument = pActiveChild != NULL ? pActiveChild->GetActiveDocument() : NULL;
    if (bAddToTitle && pDocument != NULL)
    {
        // The window number of the child goes with the document's title.
        CString title = pDocument->GetTitle();
        // A document titled "Report" in window 2 gives "Report:2"; window number 0 adds nothing.
        if (pActiveChild->m_nWindow > 0)
            title += CString(":") + CString(std::to_string(pActiveChild->m_nWindow).c_str());
        int saved = m_nWindow;
        // m_nWindow is set to -1 and restored around the call, so the frame's own number does not
        // enter the title.
        m_nWindow = -1;
        UpdateFrameTitleForDocument(title);
        m_nWindow = saved;
    }
    else
        UpdateFrameTitleForDocument(NULL);
}

void CMDIFrameWnd::RecalcLayout(BOOL bNotify)
{
    CFrameWnd::RecalcLayout(bNotify);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // The active child's accelerators first, then the frame's.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
    {
        CMDIChildWnd* pChild = MDIGetActive();
        // The frame is the target window, so accelerator commands reach the frame, and OnCmdMsg
        // passes them to the child. The child's PreTranslateMessage returns FALSE, so only this
        // path translates them.
        if (pChild != NULL && pChild->m_hAccelTable != nullptr &&
            ::TranslateAccelerator(m_hWnd, pChild->m_hAccelTable, pMsg))
            return TRUE;
    }
    return CFrameWnd::PreTranslateMessage(pMsg);
}

void CMDIFrameWnd::OnIdleUpdateCmdUI()
{
    CFrameWnd::OnIdleUpdateCmdUI();
    // The child's title refresh also refreshes the frame's title while that child is active.
    if (CMDIChildWnd* pChild = MDIGetActive())
        pChild->OnUpdateFrameTitle(TRUE);
}

void CMDIFrameWnd::UpdateMenuForActiveChild()
{
    CMDIChildWnd* pChild = MDIGetActive();
    HMENU hMenu = pChild != NULL && pChild->m_hMenuShared != nullptr ? pChild->m_hMenuShared : m_hMenuDefault;
    // The menu bar is reset only when the chosen menu differs from the one already shown.
    if (hMenu != m_hMenuShown)
        SetMenuBar(hMenu);
}

void CMDIFrameWnd::OnWindowNew()
{
    CMDIChildWnd* pActiveChild = MDIGetActive();
    CDocument* pDocument = pActiveChild != NULL ? pActiveChild->GetActiveDocument() : NULL;
    if (pDocument == NULL || pDocument->GetDocTemplate() == NULL)
        return;
    CDocTemplate* pTemplate = pDocument->GetDocTemplate();
    // Another frame on the same document, with the active child passed as the frame to copy from.
    CFrameWnd* pFrame = pTemplate->CreateNewFrame(pDocument, pActiveChild);
    if (pFrame == NULL)
    {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return;
    }
    pTemplate->InitialUpdateFrame(pFrame, pDocument);
}

BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID)
{
    switch (nID)
    {
    case ID_WINDOW_ARRANGE:
        MDIIconArrange();
        break;
    case ID_WINDOW_CASCADE:
        MDICascade();
        break;
    case ID_WINDOW_TILE_HORZ:
    case ID_WINDOW_TILE_VERT:
        MDITile();
        break;
    default:
        // FALSE for other ids lets ON_COMMAND_EX routing continue.
        return FALSE;
    }
    return TRUE;
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI)
{
    // Every Window command, New Window included, is enabled only while a child is active.
    pCmdUI->Enable(MDIGetActive() != NULL);
}

LRESULT CMDIFrameWnd::OnInitMenuPopupMDI(WPARAM wParam, LPARAM lParam)
{
    // The window menu is the popup that holds one of the window commands
    // (New Window, Arrange Icons, Cascade, Tile, Split) directly.
    CMenu* pPopup = CMenu::FromHandle(reinterpret_cast<HMENU>(wParam));
    bool bWindowMenu = false;
    for (UINT i = 0, count = pPopup != NULL ? pPopup->GetMenuItemCount() : 0; i < count && !bWindowMenu; ++i)
    {
        UINT id = pPopup->GetMenuItemID(static_cast<int>(i));
        // Assumes the window command ids are contiguous; submenu entries report an id outside this
        // range.
        bWindowMenu = id >= ID_WINDOW_NEW && id <= ID_WINDOW_SPLIT;
    }
    if (bWindowMenu)
        UpdateWindowList(pPopup);
    // The list is rebuilt before the base handler runs, so the command UI update sees the new
    // entries.
    return OnInitMenuPopupMessage(wParam, lParam);
}

void CMDIFrameWnd::UpdateWindowList(CMenu* pMenu)
{
    // Removing from the end keeps the remaining positions valid while entries are deleted by
    // position.
    for (int i = static_cast<int>(pMenu->GetMenuItemCount()) - 1; i >= 0; --i)
    {
        UINT id = pMenu->GetMenuItemID(i);
        if (id >= AFX_IDM_FIRST_MDICHILD && id <= AFX_IDM_FIRST_MDICHILD + 0xFE)
            pMenu->DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION);
    }
    UINT count = pMenu->GetMenuItemCount();
    // A plain separator left at the end by an earlier list is removed; a popup is kept.
    if (count > 0 &&
        (pMenu->GetMenuState(count - 1, MF_BYPOSITION) & (MF_POPUP | MF_SEPARATOR)) == MF_SEPARATOR)
        pMenu->DeleteMenu(count - 1, MF_BYPOSITION);
    int children = GetMDIChildCount();
    if (children == 0)
        return;
    pMenu->AppendMenu(MF_SEPARATOR);
    CMDIChildWnd* pActive = MDIGetActive();
    // At most nine entries. Ids are AFX_IDM_FIRST_MDICHILD plus the Children index, which
    // OnActivateWindowEntry turns back into an index.
    for (int i = 0; i < children && i < 9; ++i)
    {
        CMDIChildWnd* pChild = GetMDIChild(i);
        CString title;
        pChild->GetWindowText(title);
        CString text;
        // For example, "&1 Report:2" makes 1 the mnemonic.
        text.Format("&%d %s", i + 1, static_cast<LPCTSTR>(title));
        pMenu->AppendMenu(MF_STRING | (pChild == pActive ? MF_CHECKED : 0), AFX_IDM_FIRST_MDICHILD + i, text);
    }
}

BOOL CMDIFrameWnd::OnActivateWindowEntry(UINT nID)
{
    // Indexes the same filtered list the menu was built from. A child gone since then gives NULL
    // and FALSE, so routing continues.
    CMDIChildWnd* pChild = GetMDIChild(static_cast<int>(nID - AFX_IDM_FIRST_MDICHILD));
    if (pChild == NULL)
        return FALSE;
    // An iconic child is restored before it is activated.
    if (pChild->IsIconic())
        MDIRestore(pChild);
    MDIActivate(pChild);
    return TRUE;
}

// ---------------------------------------------------------------------------
// CMDIChildWnd

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
ON_WM_DESTROY()
ON_MESSAGE(WM_MDIACTIVATE, OnMDIActivateMessage)
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() = default;
CMDIChildWnd::~CMDIChildWnd() = default;

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // The default class makes the window go through MDIChildImpl. WS_CHILD is forced because the
    // child always lives inside the client.
    if (cs.lpszClass == NULL)
        cs.lpszClass = kMDIChildClass;
    cs.style |= WS_CHILD;
    return TRUE;
}

BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext)
{
    if (pParentWnd == NULL)
    {
        CWnd* pMain = AfxGetApp() != NULL ? AfxGetApp()->m_pMainWnd : NULL;
        // Without a parent, the application's main window is used, but only if it is an MDI frame.
        pParentWnd = dynamic_cast<CMDIFrameWnd*>(pMain);
    }
    if (pParentWnd == NULL || pParentWnd->m_hWndMDIClient == nullptr)
        return FALSE;
    // The name may be this frame's own title (LoadFrame passes it).
    const CString windowName(lpszWindowName);
    // Copied first: lpszWindowName may point into m_strTitle itself, which this assignment
    // replaces.
    m_strTitle = windowName;
    // Shown by ActivateFrame, once the view is in place.
    dwStyle &= ~WS_VISIBLE;
    bool useDefault = CRect(rect) == rectDefault;
    // rectDefault becomes a zero rectangle; the real size comes from MDIChildImpl::Connect (two
    // thirds of the area).
    if (!CreateEx(0, lpszClassName, windowName, dwStyle | WS_CHILD, useDefault ? 0 : rect.left,
                  useDefault ? 0 : rect.top, useDefault ? 0 : rect.right - rect.left,
                  useDefault ? 0 : rect.bottom - rect.top, pParentWnd->m_hWndMDIClient, NULL, pContext))
        return FALSE;
    return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                             CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    m_nIDResource = nIDResource;
    CString title;
    title.LoadString(nIDResource);
    int newline = title.Find('\n');
    // Only the first newline-separated part of the resource string is the title; "Doc\nDocument"
    // gives "Doc".
    if (newline >= 0)
        title = title.Left(newline);
    m_strTitle = title;
    // A parent that is not an MDI frame becomes null, and Create then falls back to the main
    // window.
    auto* pMDIFrame = dynamic_cast<CMDIFrameWnd*>(pParentWnd);
    if (!Create(NULL, m_strTitle, dwDefaultStyle, rectDefault, pMDIFrame, pContext))
        return FALSE;
    return TRUE;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    CWnd* pClient = GetParent();
    // The child's parent is the client window, and the client's parent is the frame.
    return pClient != NULL ? dynamic_cast<CMDIFrameWnd*>(pClient->GetParent()) : NULL;
}

void CMDIChildWnd::MDIDestroy()
{
    DestroyWindow();
}

void CMDIChildWnd::MDIActivate()
{
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->MDIActivate(this);
}

void CMDIChildWnd::MDIMaximize()
{
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->MDIMaximize(this);
}

void CMDIChildWnd::MDIRestore()
{
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->MDIRestore(this);
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    CMDIFrameWnd* pFrame = GetMDIFrame();
    BOOL bMaximized = FALSE;
    CMDIChildWnd* pActive = pFrame != NULL ? pFrame->MDIGetActive(&bMaximized) : NULL;
    MDIChildImpl* impl = MDIChildImplOf(m_hWnd);
    if (impl != nullptr && impl->subWindow)
    {
        // A new child is maximised when the active one is.
        if (nCmdShow == SW_SHOWMAXIMIZED || (nCmdShow == -1 && bMaximized && pActive != this))
            impl->subWindow->showMaximized();
        else if (nCmdShow == SW_SHOWMINIMIZED || nCmdShow == SW_MINIMIZE)
            impl->subWindow->showMinimized();
        else if (nCmdShow == SW_HIDE)
            impl->subWindow->hide();
        else
            impl->subWindow->show();
    }
    // SW_HIDE only hides the subwindow. Every other mode also shows the frame window without
    // activation and then makes it the active child.
    if (nCmdShow != SW_HIDE)
    {
        if (!IsWindowVisible())
            ShowWindow(SW_SHOWNOACTIVATE);
        MDIActivate();
    }
}

void CMDIChildWnd::SetMenuBar(HMENU hMenu)
{
    // A child's menu is shown by the main frame while the child is active.
    m_hMenuShared = hMenu;
    if (CMDIFrameWnd* pFrame = GetMDIFrame(); pFrame != NULL && pFrame->MDIGetActive() == this)
        pFrame->UpdateMenuForActiveChild();
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    // The child's caption is updated first, then the frame's title if this child is active.
    CFrameWnd::OnUpdateFrameTitle(bAddToTitle);
    if (CMDIFrameWnd* pFrame = GetMDIFrame(); pFrame != NULL && pFrame->MDIGetActive() == this)
        pFrame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::OnDestroy()
{
    // The base handler runs first; SyncClient then uses its fallback order to choose among the
    // remaining children.
    CFrameWnd::OnDestroy();
    // Another child becomes active (or none: the main frame's own menu).
    if (CWnd* pClient = GetParent())
        SyncClient(pClient->m_hWnd);
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG*)
{
    // Accelerators are translated by the MDI frame.
    return FALSE;
}

LRESULT CMDIChildWnd::OnMDIActivateMessage(WPARAM wParam, LPARAM lParam)
{
    HWND hDeactivate = reinterpret_cast<HWND>(wParam);
    HWND hActivate = reinterpret_cast<HWND>(lParam);
    // Both children receive (old, new): when A gives way to B, A sees lParam B and deactivates,
    // and B sees lParam B and activates.
    BOOL bActivate = hActivate == m_hWnd;
    OnMDIActivate(bActivate, CWnd::FromHandle(hActivate), CWnd::FromHandle(hDeactivate));
    return 0;
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd*, CWnd*)
{
    // A child without an active view ignores activation. The view is passed as both the activated
    // and the deactivated view.
    CView* pView = GetActiveView();
    if (pView == NULL)
        return;
    if (bActivate)
        pView->OnActivateView(TRUE, pView, pView);
    else
        pView->OnActivateView(FALSE, pView, pView);
}
