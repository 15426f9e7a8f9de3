/*
 * Provides the MFC-style tool bar and status bar on top of Qt widgets. Two window classes are
 * registered when this file's statics are initialised, so CreateEx with those class names builds a
 * QToolBar or a QStatusBar. CControlBar::CreateBar makes the child window, adds the bar to a
 * parent CFrameWnd and lays the frame out again; OnDestroy removes it from that frame. CToolBar
 * keeps its buttons in m_data and rebuilds every QAction whenever the sizes, bitmap or IDs change,
 * and a click sends WM_COMMAND to the bar's parent. CStatusBar keeps one QLabel per pane and
 * refreshes its text through ShowPane. Update-command UI for both bars goes through CCmdUI
 * subclasses that change styles by index.
 */
#include "platform/ui/bars.h"

#include "platform/ui/frameimpl.h"
#include "platform/ui/toolbarimpl.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

#include <vector>

namespace ui_detail
{
namespace
{
// CreateBar passes these names to CreateEx, so they must match the registrations below.
constexpr const char* kToolBarClass = "ToolbarWindow32";
constexpr const char* kStatusBarClass = "msctls_statusbar32";

class ToolBarImpl : public ControlImpl
{
public:
    QWidget* CreateWidget(WindowRecord&, QWidget* parent) override
    {
        auto* bar = new QToolBar(parent);
        bar->setMovable(false);
        bar->setFloatable(false);
        // This is the icon size until SetSizes replaces it with the image size.
        bar->setIconSize(QSize(16, 15));
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        return bar;
    }
};

class StatusBarImpl : public ControlImpl
{
public:
    QWidget* CreateWidget(WindowRecord&, QWidget* parent) override
    {
        auto* bar = new QStatusBar(parent);
        bar->setSizeGripEnabled(false);
        return bar;
    }
};

// A file-scope object whose constructor registers both classes, so they exist before any bar calls
// CreateBar.
struct RegisterBarClasses
{
    RegisterBarClasses()
    {
        RegisterControlClass(kToolBarClass, WindowKind::Window,
                             [] { return std::make_unique<ToolBarImpl>(); });
        RegisterControlClass(kStatusBarClass, WindowKind::Window,
                             [] { return std::make_unique<StatusBarImpl>(); });
    }
} g_registerBarClasses;

// The second part of a command's string: its tool tip.
CString ToolTipOf(UINT nID)
{
    // The resource text has the form "prompt\ntip". For "Open a file\nOpen" the result is "Open".
    // A missing resource, or text with no newline, gives an empty tip, and everything after the
    // first newline is kept.
    LPCTSTR text = AfxFindStringResource(nID);
    if (text == nullptr)
        return CString();
    CString full = text;
    int newline = full.Find('\n');
    return newline >= 0 ? full.Mid(newline + 1) : CString();
}
} // namespace
} // namespace ui_detail

using namespace ui_detail;

// ---------------------------------------------------------------------------
// CControlBar

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CControlBar::CControlBar() = default;

CControlBar::~CControlBar()
{
    if (m_hWnd != NULL)
        DestroyWindow();
}

BOOL CControlBar::CreateBar(LPCTSTR lpszClass, CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    if (pParentWnd == NULL)
        return FALSE;
    // The CBRS_ bits stay in m_dwStyle and are not passed to the window. WS_CHILD is always added,
    // and the empty rectangle is fine because the frame sizes the bar from CalcFixedLayout.
    m_dwStyle = dwStyle & CBRS_ALL;
    DWORD windowStyle = (dwStyle & ~CBRS_ALL) | WS_CHILD;
    if (!CreateEx(0, lpszClass, NULL, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    // Only a CFrameWnd parent docks the bar; with any other parent the window is created, but no
    // frame lays it out.
    if (CFrameWnd* pFrame = GetDockingFrame())
    {
        pFrame->AddControlBar(this);
        pFrame->RecalcLayout();
    }
    AfxScheduleIdleUpdate();
    return TRUE;
}

void CControlBar::OnDestroy()
{
    // The bar leaves the frame's list before the base OnDestroy runs, so the frame keeps no
    // pointer to a destroyed bar.
    if (CFrameWnd* pFrame = GetDockingFrame())
        pFrame->RemoveControlBar(this);
    CWnd::OnDestroy();
}

void CControlBar::PostNcDestroy()
{
    // Only bars marked for auto-delete free themselves once their window is gone.
    if (m_bAutoDelete)
        delete this;
}

BOOL CControlBar::IsVisible() const
{
    return (GetStyle() & WS_VISIBLE) != 0;
}

CFrameWnd* CControlBar::GetDockingFrame() const
{
    return dynamic_cast<CFrameWnd*>(GetParent());
}

CSize CControlBar::CalcFixedLayout(BOOL, BOOL)
{
    QWidget* widget = GetWidget();
    // Both flags are ignored, and the size comes from the widget's size hint. A bar with no widget
    // reports 0 by 0.
    return widget != nullptr ? CSize(widget->sizeHint().width(), widget->sizeHint().height()) : CSize();
}

BOOL CControlBar::PreTranslateMessage(MSG*)
{
    return FALSE;
}

// ---------------------------------------------------------------------------
// CToolBar

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace
{
// Update-command UI of a tool-bar button.
class CToolCmdUI : public CCmdUI
{
public:
    explicit CToolCmdUI(CToolBar* pToolBar) : m_pToolBar(pToolBar) {}
    void Enable(BOOL bOn) override
    {
        // m_bEnableChanged records that Enable was called. Only TBBS_DISABLED is changed, so
        // checked bits survive.
        m_bEnableChanged = TRUE;
        UINT style = m_pToolBar->GetButtonStyle(static_cast<int>(m_nIndex)) & ~TBBS_DISABLED;
        m_pToolBar->SetButtonStyle(static_cast<int>(m_nIndex), bOn ? style : style | TBBS_DISABLED);
    }
    void SetCheck(int nCheck) override
    {
        // nCheck 0 clears the check, 1 sets it and 2 marks it indeterminate; any other value also
        // clears it. TBBS_CHECKBOX is always added, so the button becomes checkable.
        UINT style =
            m_pToolBar->GetButtonStyle(static_cast<int>(m_nIndex)) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (nCheck == 1)
            style |= TBBS_CHECKED;
        else if (nCheck == 2)
            style |= TBBS_INDETERMINATE;
        m_pToolBar->SetButtonStyle(static_cast<int>(m_nIndex), style | TBBS_CHECKBOX);
    }
    // Text is ignored because buttons show only icons.
    void SetText(LPCTSTR) override {}

private:
    CToolBar* m_pToolBar;
};
} // namespace

CToolBar::CToolBar() : m_data(std::make_unique<Data>()) {}

CToolBar::~CToolBar() = default;

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateBar(kToolBarClass, pParentWnd, dwStyle, nID);
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_data->sizeButton = sizeButton;
    m_data->sizeImage = sizeImage;
    // The image size is the width and height of each icon cut from the bitmap in Rebuild.
    if (auto* bar = qobject_cast<QToolBar*>(GetWidget()))
        bar->setIconSize(QSize(sizeImage.cx, sizeImage.cy));
    Rebuild();
}

BOOL CToolBar::LoadBitmap(UINT nIDResource)
{
    return LoadBitmap(MAKEINTRESOURCE(nIDResource));
}

BOOL CToolBar::LoadBitmap(LPCTSTR lpszResourceName)
{
    QPixmap pixmap = PixmapFromResource(lpszResourceName);
    // A failed load keeps the previous bitmap.
    if (pixmap.isNull())
        return FALSE;
    m_data->images = pixmap;
    Rebuild();
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    m_data->buttons.clear();
    // Images are numbered only across non-separators. For IDs {A, ID_SEPARATOR, B}, A takes image
    // 0 and B takes image 1. A null array gives nIDCount buttons with ID 0.
    int image = 0;
    for (int i = 0; i < nIDCount; ++i)
    {
        Button button;
        button.nID = lpIDArray != NULL ? lpIDArray[i] : 0;
        if (button.nID == ID_SEPARATOR)
            button.nStyle = TBBS_SEPARATOR;
        else
            button.nImage = image++;
        m_data->buttons.push_back(button);
    }
    Rebuild();
    return TRUE;
}

void CToolBar::Rebuild()
{
    auto* bar = qobject_cast<QToolBar*>(GetWidget());
    if (bar == nullptr)
        return;
    // clear drops every old action and each button gets a new one below, so SetSizes, LoadBitmap
    // and SetButtons can come in any order. Each of them rebuilds the bar.
    bar->clear();
    // The lambda captures the HWND instead of this and looks up the parent at click time, so the
    // command goes to whatever owns the bar then.
    HWND hWndBar = m_hWnd;
    for (Button& button : m_data->buttons)
    {
        if (button.nStyle & TBBS_SEPARATOR)
        {
            button.action = bar->addSeparator();
            continue;
        }
        QIcon icon;
        if (!m_data->images.isNull() && button.nImage >= 0)
        {
            int width = m_data->sizeImage.cx;
            // Image n begins at x = n * width. With width 16, image 2 covers x 32 to 47, and
            // source.right() is 47. If that is beyond the bitmap's width, the button has no icon.
            QRect source(button.nImage * width, 0, width, m_data->sizeImage.cy);
            if (source.right() < m_data->images.width())
                icon = QIcon(m_data->images.copy(source));
        }
        QAction* action = bar->addAction(icon, ToQt(ToolTipOf(button.nID)));
        action->setToolTip(ToQt(ToolTipOf(button.nID)));
        action->setEnabled(!(button.nStyle & TBBS_DISABLED));
        UINT nID = button.nID;
        // The connection uses the action as its context, so it ends when clear deletes the action.
        QObject::connect(action, &QAction::triggered, action,
                         [hWndBar, nID]
                         {
                             HWND hWndOwner = ::GetParent(hWndBar);
                             if (hWndOwner != nullptr)
                                 ::SendMessage(hWndOwner, WM_COMMAND, MAKEWPARAM(nID, 0), 0);
                         });
        button.action = action;
    }
    if (CFrameWnd* pFrame = GetDockingFrame())
        pFrame->RecalcLayout();
}

int CToolBar::GetCount() const
{
    return static_cast<int>(m_data->buttons.size());
}

UINT CToolBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_data->buttons[static_cast<size_t>(nIndex)].nID : 0;
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_data->buttons[static_cast<size_t>(i)].nID == nIDFind)
            return i;
    return -1;
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_data->buttons[static_cast<size_t>(nIndex)].nStyle : 0;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Button& button = m_data->buttons[static_cast<size_t>(nIndex)];
    button.nStyle = nStyle;
    // A separator's style is recorded but not applied, because its action is only a separator.
    if (button.action && !(nStyle & TBBS_SEPARATOR))
    {
        button.action->setEnabled(!(nStyle & TBBS_DISABLED));
        button.action->setCheckable((nStyle & TBBS_CHECKBOX) != 0);
        button.action->setChecked((nStyle & TBBS_CHECKED) != 0);
    }
}

CString CToolBar::GetButtonTip(int nIndex) const
{
    return ToolTipOf(GetItemID(nIndex));
}

void CToolBar::PressButton(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Button& button = m_data->buttons[static_cast<size_t>(nIndex)];
    // PressButton acts like a click, but a disabled button does nothing.
    if (button.action && button.action->isEnabled())
        button.action->trigger();
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CToolCmdUI state(this);
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    // m_nIndex indexes the button vector directly. Separators are skipped, so no handler is asked
    // about them.
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex)
    {
        const Button& button = m_data->buttons[state.m_nIndex];
        if (button.nStyle & TBBS_SEPARATOR)
            continue;
        state.m_nID = button.nID;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    return CControlBar::CalcFixedLayout(bStretch, bHorz);
}

// ---------------------------------------------------------------------------
// CStatusBar

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_MESSAGE(WM_GETTEXT, OnGetText)
ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
END_MESSAGE_MAP()

struct CStatusBar::Pane
{
    UINT nID = 0;
    UINT nStyle = SBPS_NORMAL;
    // The minimum label width in pixels; a stretching pane keeps 0 unless SetPaneInfo sets it.
    int cxWidth = 0;
    CString strText;
    // The QPointer becomes null if the label is deleted elsewhere, which ShowPane and SetPaneInfo
    // check.
    QPointer<QLabel> label;
};

struct CStatusBar::Data
{
    std::vector<Pane> panes;
};

namespace
{
// Update-command UI of a status-bar pane.
class CStatusCmdUI : public CCmdUI
{
public:
    explicit CStatusCmdUI(CStatusBar* pBar) : m_pBar(pBar) {}
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        int index = static_cast<int>(m_nIndex);
        UINT style = m_pBar->GetPaneStyle(index) & ~SBPS_DISABLED;
        m_pBar->SetPaneStyle(index, bOn ? style : style | SBPS_DISABLED);
    }
    void SetCheck(int nCheck) override
    {
        int index = static_cast<int>(m_nIndex);
        UINT style = m_pBar->GetPaneStyle(index) & ~SBPS_POPOUT;
        m_pBar->SetPaneStyle(index, nCheck ? style | SBPS_POPOUT : style);
    }
    void SetText(LPCTSTR lpszText) override { m_pBar->SetPaneText(static_cast<int>(m_nIndex), lpszText); }

private:
    CStatusBar* m_pBar;
};
} // namespace

CStatusBar::CStatusBar() : m_data(std::make_unique<Data>()) {}

CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateBar(kStatusBarClass, pParentWnd, dwStyle, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    auto* bar = qobject_cast<QStatusBar*>(GetWidget());
    for (Pane& pane : m_data->panes)
        delete pane.label.data();
    m_data->panes.clear();
    BOOL bResult = TRUE;
    for (int i = 0; i < nIDCount; ++i)
    {
        Pane pane;
        pane.nID = lpIDArray != NULL ? lpIDArray[i] : 0;
        // Separator panes take no string. A missing string for another ID makes the result FALSE,
        // but the pane is still added with empty text.
        if (pane.nID != ID_SEPARATOR)
        {
            if (LPCTSTR text = AfxFindStringResource(pane.nID))
                pane.strText = text;
            else
                bResult = FALSE;
        }
        // Only a separator in the first slot becomes the borderless message area. It is added with
        // stretch 1, while every other pane goes on the permanent right side.
        if (i == 0 && pane.nID == ID_SEPARATOR)
            pane.nStyle = SBPS_NOBORDERS | SBPS_STRETCH;
        if (bar != nullptr)
        {
            auto* label = new QLabel(bar);
            label->setTextFormat(Qt::PlainText);
            if (pane.nStyle & SBPS_STRETCH)
                bar->addWidget(label, 1);
            else
            {
                label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                label->setAlignment(Qt::AlignCenter);
                // The width is the text width plus 12 pixels, and at least 28. Text 50 pixels wide
                // gives 62.
                int width = label->fontMetrics().horizontalAdvance(ToQt(pane.strText)) + 12;
                label->setMinimumWidth(std::max(width, 28));
                pane.cxWidth = label->minimumWidth();
                bar->addPermanentWidget(label);
            }
            pane.label = label;
        }
        m_data->panes.push_back(pane);
    }
    // The idle message replaces the first pane's empty text after the loop. ShowPane then displays
    // every pane, including that one.
    if (!m_data->panes.empty() && m_data->panes.front().nID == ID_SEPARATOR)
    {
        CString idle;
        idle.LoadString(AFX_IDS_IDLEMESSAGE);
        m_data->panes.front().strText = idle;
    }
    for (int i = 0; i < GetCount(); ++i)
        ShowPane(i);
    if (CFrameWnd* pFrame = GetDockingFrame())
        pFrame->RecalcLayout();
    return bResult;
}

int CStatusBar::GetCount() const
{
    return static_cast<int>(m_data->panes.size());
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_data->panes[static_cast<size_t>(nIndex)].nID : 0;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_data->panes[static_cast<size_t>(i)].nID == nIDFind)
            return i;
    return -1;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    const Pane& pane = m_data->panes[static_cast<size_t>(nIndex)];
    nID = pane.nID;
    nStyle = pane.nStyle;
    cxWidth = pane.cxWidth;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Pane& pane = m_data->panes[static_cast<size_t>(nIndex)];
    pane.nID = nID;
    pane.nStyle = nStyle;
    pane.cxWidth = cxWidth;
    // A stretching pane's width stays with the layout.
    if (pane.label && !(nStyle & SBPS_STRETCH))
        pane.label->setMinimumWidth(cxWidth);
    ShowPane(nIndex);
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_data->panes[static_cast<size_t>(nIndex)].nStyle : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Pane& pane = m_data->panes[static_cast<size_t>(nIndex)];
    // An unchanged style skips the redisplay, which matters because update-command UI sets styles
    // over and over.
    if (pane.nStyle == nStyle)
        return;
    pane.nStyle = nStyle;
    ShowPane(nIndex);
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_data->panes[static_cast<size_t>(nIndex)].strText
                                              : CString();
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const
{
    rString = GetPaneText(nIndex);
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    m_data->panes[static_cast<size_t>(nIndex)].strText = lpszNewText != NULL ? lpszNewText : "";
    ShowPane(nIndex);
    return TRUE;
}

CString CStatusBar::GetPaneDisplayText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return CString();
    const Pane& pane = m_data->panes[static_cast<size_t>(nIndex)];
    // A disabled pane shows nothing, but its text is kept and shows again once the pane is
    // enabled.
    return (pane.nStyle & SBPS_DISABLED) ? CString() : pane.strText;
}

void CStatusBar::ShowPane(int nIndex)
{
    // There is no bounds check here; every caller has already checked the index.
    const Pane& pane = m_data->panes[static_cast<size_t>(nIndex)];
    if (pane.label)
        pane.label->setText(ToQt(GetPaneDisplayText(nIndex)));
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
    CStatusCmdUI state(this);
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex)
    {
        // bDisableIfNoHndler is not used: FALSE is always passed, whatever the caller's flag.
        state.m_nID = GetItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == ID_SEPARATOR)
            continue;
        state.DoUpdate(pTarget, FALSE);
    }
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    return CControlBar::CalcFixedLayout(bStretch, bHorz);
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    // Window text goes to the first ID_SEPARATOR pane. With no such pane the message returns
    // FALSE.
    int index = CommandToIndex(ID_SEPARATOR);
    if (index < 0)
        return FALSE;
    return SetPaneText(index, reinterpret_cast<LPCTSTR>(lParam));
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam)
{
    // With no separator pane the index is -1, and GetPaneText returns empty text.
    CString text = GetPaneText(CommandToIndex(ID_SEPARATOR));
    auto* buffer = reinterpret_cast<LPTSTR>(lParam);
    int size = static_cast<int>(wParam);
    if (buffer == nullptr || size <= 0)
        return 0;
    // At most size - 1 characters are copied, then the terminator is added. "Ready" into a buffer
    // of 4 gives "Rea" and returns 3.
    int length = std::min(text.GetLength(), size - 1);
    memcpy(buffer, static_cast<LPCTSTR>(text), static_cast<size_t>(length));
    buffer[length] = '\0';
    return length;
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM)
{
    // The length leaves out the terminator; it is 0 when there is no separator pane.
    return GetPaneText(CommandToIndex(ID_SEPARATOR)).GetLength();
}
