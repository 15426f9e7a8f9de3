/*
 * Gives views a window class whose Qt widget turns each paint event into WM_PAINT, and ties each
 * CView to its document and frame. Creation joins the document named in the creation context and
 * destruction leaves it. The frame's active view follows the focus, and the object deletes itself
 * after its last message. Screen painting runs OnPaint, then OnPrepareDC, then OnDraw, and
 * printing reuses OnDraw through OnPrint. Control views pick the control class and style in
 * PreCreateWindow and let the control paint; their edit, list and tree wrappers are made on first
 * use and rebound to the view's handle on each call.
 */
#include "platform/ui/view.h"

#include "platform/ui/controls.h"
#include "platform/ui/dc.h"
#include "platform/ui/dialogimpl.h"
#include "platform/ui/document.h"
#include "platform/ui/frameimpl.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/treectrl.h"
#include "platform/ui/printing.h"

#include <QPaintEvent>

namespace ui_detail
{
namespace
{
// The widget of a view that draws itself: its paint events become WM_PAINT.
class ViewWidget : public QWidget
{
public:
    // The window area is filled with white before each paint, and StrongFocus lets the view take
    // the keyboard focus by both tab and click.
    explicit ViewWidget(QWidget* parent) : QWidget(parent)
    {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Qt::white);
        setPalette(palette);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A widget with no window record, or one whose window is being destroyed, sends nothing,
        // so OnPaint never runs on a view that is being torn down.
        if (WindowRecord* record = FindRecordOfWidget(this); record != nullptr && !record->destroying)
            ::SendMessage(record->hWnd, WM_PAINT, 0, 0);
    }
};

class ViewImpl : public ControlImpl
{
public:
    QWidget* CreateWidget(WindowRecord&, QWidget* parent) override { return new ViewWidget(parent); }
};

struct RegisterViewClass
{
    RegisterViewClass()
    {
        // Runs during static initialisation, so kViewClass, the class CView::PreCreateWindow falls
        // back to, is registered before any view can be created.
        RegisterControlClass(kViewClass, WindowKind::Window, [] { return std::make_unique<ViewImpl>(); });
    }
} g_registerViewClass;
} // namespace
} // namespace ui_detail

using namespace ui_detail;

// ---------------------------------------------------------------------------
// CView

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_SETFOCUS()
ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::CView() = default;

CView::~CView()
{
    // Leaves the document's view list so the document keeps no pointer to a destroyed view;
    // OnCreate or CFormView::Create put it there.
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    // The class is filled in only when none was set, which keeps the control class CCtrlView
    // chose; every view becomes a child window.
    if (cs.lpszClass == NULL)
        cs.lpszClass = kViewClass;
    cs.style |= WS_CHILD;
    return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT lpcs)
{
    // lpCreateParams is read as the CCreateContext given to creation; without one, or without a
    // current document, the view joins no document.
    auto* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    if (pContext != NULL && pContext->m_pCurrentDoc != NULL)
        pContext->m_pCurrentDoc->AddView(this);
    return static_cast<int>(Default());
}

void CView::OnDestroy()
{
    // The frame drops this view as its active view before the window goes, so the frame is not
    // left pointing at a dead window.
    if (CFrameWnd* pFrame = GetParentFrame(); pFrame != NULL && pFrame->GetActiveView() == this)
        pFrame->SetActiveView(NULL, FALSE);
    CWnd::OnDestroy();
}

void CView::PostNcDestroy()
{
    // A view owns itself and is deleted after its last message, so it must be allocated with new
    // and never deleted by whoever created it.
    delete this;
}

CFrameWnd* CView::GetParentFrame() const
{
    // Climbs the parents and returns the first CFrameWnd, stopping after the first window without
    // WS_CHILD; a view in a splitter inside a frame finds that frame, and a view whose top-level
    // ancestor is no frame gets NULL.
    for (CWnd* pWnd = GetParent(); pWnd != NULL; pWnd = pWnd->GetParent())
    {
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(pWnd))
            return pFrame;
        if (!(pWnd->GetStyle() & WS_CHILD))
            break;
    }
    return NULL;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

void CView::OnInitialUpdate()
{
    // No sender and no hint, so the default OnUpdate redraws the whole view.
    OnUpdate(NULL, 0, NULL);
}

void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    // Invalidates and erases the whole client area; an override can use the hint to repaint less.
    Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*)
{
    // Only the view being activated takes the focus, and only once its window exists.
    if (bActivate && pActivateView == this && m_hWnd != NULL)
        SetFocus();
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

void CView::OnSetFocus(CWnd* pOldWnd)
{
    // Focus makes this view the frame's active view; the check skips the call when it already is.
    if (CFrameWnd* pFrame = GetParentFrame(); pFrame != NULL && pFrame->GetActiveView() != this)
        pFrame->SetActiveView(this, FALSE);
    CWnd::OnSetFocus(pOldWnd);
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    // No print info is passed, so OnPrepareDC leaves printing state alone on screen.
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::OnDraw(CDC*) {}

// With the maximum page left at 0xFFFF, page 1 gives TRUE and page 2 gives FALSE, so printing
// stops after one page; any other maximum leaves m_bContinuePrinting TRUE.
void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo)
{
    // A view that does not say how many pages it has prints one.
    if (pInfo != NULL)
        pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1;
}

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo)
{
    // An override sets the page range in pInfo and then calls DoPreparePrinting; FALSE cancels the
    // print job.
    return DoPreparePrinting(pInfo);
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* pDC, CPrintInfo*)
{
    // The screen drawing code draws on the printer DC.
    OnDraw(pDC);
}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The view's own handlers come first; the document is tried only when they decline, and FALSE
    // comes back when there is no document.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument != NULL && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---------------------------------------------------------------------------
// CCtrlView

IMPLEMENT_DYNCREATE(CCtrlView, CView)

BEGIN_MESSAGE_MAP(CCtrlView, CView)
ON_WM_PAINT()
END_MESSAGE_MAP()

CCtrlView::CCtrlView(LPCTSTR lpszClass, DWORD dwStyle) : m_strClass(lpszClass), m_dwDefaultStyle(dwStyle) {}

BOOL CCtrlView::PreCreateWindow(CREATESTRUCT& cs)
{
    // An empty class name becomes NULL so CView::PreCreateWindow supplies kViewClass; the default
    // style is added to whatever the caller asked for.
    cs.lpszClass = m_strClass.IsEmpty() ? NULL : static_cast<LPCTSTR>(m_strClass);
    cs.style |= m_dwDefaultStyle;
    return CView::PreCreateWindow(cs);
}

// Default processing lets the control paint, so CView's OnPrepareDC and OnDraw are not called on
// screen.
void CCtrlView::OnPaint()
{
    // The control draws itself.
    Default();
}

// Empty since the control paints itself, so OnPrint of a control view draws nothing.
void CCtrlView::OnDraw(CDC*) {}

// ---------------------------------------------------------------------------
// CEditView

IMPLEMENT_DYNCREATE(CEditView, CCtrlView)

BEGIN_MESSAGE_MAP(CEditView, CCtrlView)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
ON_COMMAND(ID_EDIT_CLEAR, OnEditClear)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateNeedSel)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateNeedSel)
ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateNeedSel)
ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateNeedText)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
ON_CONTROL_REFLECT(EN_CHANGE, OnEditChange)
END_MESSAGE_MAP()

CEditView::CEditView()
    : CCtrlView("EDIT",
                ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_HSCROLL | WS_VSCROLL | ES_NOHIDESEL)
{
}

CEditView::~CEditView() = default;

CEdit& CEditView::GetEditCtrl() const
{
    // The wrapper is made on first use; the member is mutable so a const view can create it.
    if (!m_pEdit)
        m_pEdit = std::make_unique<CEdit>();
    // Rebound on every call, so the wrapper always carries the view's current handle, NULL before
    // the window exists.
    m_pEdit->m_hWnd = m_hWnd;
    return *m_pEdit;
}

void CEditView::GetWindowText(CString& rString) const
{
    CWnd::GetWindowText(rString);
}

void CEditView::SetWindowText(LPCTSTR lpszString)
{
    CWnd::SetWindowText(lpszString);
}

void CEditView::SerializeRaw(CArchive& ar)
{
    CFile* pFile = ar.GetFile();
    if (ar.IsStoring())
    {
        CString text;
        GetWindowText(text);
        // Flushing first puts the archive's buffered bytes ahead of the text written straight to
        // the file.
        ar.Flush();
        // GetLength characters go out with no terminator or length prefix.
        pFile->Write(static_cast<LPCTSTR>(text), static_cast<UINT>(text.GetLength()));
    }
    else
    {
        // Loading takes every byte from the current position to the end: a 100-byte file read from
        // position 10 yields 90 characters.
        ULONGLONG length = pFile->GetLength() - pFile->GetPosition();
        CString text;
        LPTSTR buffer = text.GetBuffer(static_cast<int>(length));
        UINT got = pFile->Read(buffer, static_cast<UINT>(length));
        // The string is cut to the bytes actually read, which can be fewer than asked for.
        text.ReleaseBuffer(static_cast<int>(got));
        SetWindowText(text);
    }
}

void CEditView::OnEditCut()
{
    GetEditCtrl().Cut();
}

void CEditView::OnEditCopy()
{
    GetEditCtrl().Copy();
}

void CEditView::OnEditPaste()
{
    GetEditCtrl().Paste();
}

void CEditView::OnEditUndo()
{
    GetEditCtrl().Undo();
}

void CEditView::OnEditSelectAll()
{
    GetEditCtrl().SetSel(0, -1);
}

void CEditView::OnEditClear()
{
    GetEditCtrl().Clear();
}

void CEditView::OnUpdateNeedSel(CCmdUI* pCmdUI)
{
    int start = 0, end = 0;
    GetEditCtrl().GetSel(start, end);
    // Equal ends, such as 5 and 5, mean a bare caret, so Cut, Copy and Clear are greyed.
    pCmdUI->Enable(start != end);
}

void CEditView::OnUpdateNeedText(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetWindowTextLength() != 0);
}

void CEditView::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetEditCtrl().CanUndo());
}

void CEditView::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    // Paste is enabled for any editable control; the clipboard's contents are not checked.
    pCmdUI->Enable(!(GetStyle() & ES_READONLY));
}

void CEditView::OnEditChange()
{
    // EN_CHANGE is reflected back to the view, so each edit marks the document modified; a view
    // without a document ignores it.
    if (m_pDocument != NULL)
        m_pDocument->SetModifiedFlag();
}

// ---------------------------------------------------------------------------
// CFormView

IMPLEMENT_DYNAMIC(CFormView, CView)

CFormView::CFormView(UINT nIDTemplate) : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)) {}

CFormView::CFormView(LPCTSTR lpszTemplateName) : m_lpszTemplateName(lpszTemplateName) {}

// The class name, window name and style are ignored, as the template decides them; a missing
// template or parent fails at once.
BOOL CFormView::Create(LPCTSTR, LPCTSTR, DWORD, const RECT& rect, CWnd* pParentWnd, UINT nID,
                       CCreateContext* pContext)
{
    const DialogResource* dialog = AfxFindDialogResource(m_lpszTemplateName);
    if (dialog == nullptr || pParentWnd == NULL)
        return FALSE;
    // The view joins its document before its controls are initialised.
    if (pContext != NULL && pContext->m_pCurrentDoc != NULL)
        pContext->m_pCurrentDoc->AddView(this);
    DialogCreation how;
    how.child = true;
    how.show = true;
    how.childOrigin = QPoint(rect.left, rect.top);
    // The form is created as a shown child of the parent, its top-left corner at the rectangle's
    // origin.
    HWND hWnd = CreateDialogFromTemplate(this, *dialog, pParentWnd->m_hWnd, how);
    if (hWnd == nullptr)
    {
        // Leaves the document again so a form that failed is not counted among its views.
        if (m_pDocument != NULL)
            m_pDocument->RemoveView(this);
        return FALSE;
    }
    SetDlgCtrlID(static_cast<int>(nID));
    // Only a rectangle with positive width is applied; an empty one keeps the template's own size.
    if (rect.right > rect.left)
        MoveWindow(&rect);
    return TRUE;
}

void CFormView::OnInitialUpdate()
{
    // Controls are filled from their member variables before the base update invalidates the view.
    UpdateData(FALSE);
    CView::OnInitialUpdate();
}

void CFormView::OnDraw(CDC*) {}

BOOL CFormView::PreTranslateMessage(MSG* pMsg)
{
    // The frame's accelerators first: the dialog keys would take them.
    if (CFrameWnd* pFrame = GetParentFrame())
    {
        // Each CFrameWnd from the nearest one outward gets the message, stopping after the first
        // window without WS_CHILD.
        for (CWnd* pWnd = pFrame; pWnd != NULL; pWnd = pWnd->GetParent())
        {
            if (auto* pOuter = dynamic_cast<CFrameWnd*>(pWnd);
                pOuter != NULL && pOuter->PreTranslateMessage(pMsg))
                return TRUE;
            if (!(pWnd->GetStyle() & WS_CHILD))
                break;
        }
    }
    // Whatever no frame took goes to dialog handling, which gives Tab and the arrow keys their
    // control-to-control meaning.
    return IsDialogMessage(pMsg);
}

// ---------------------------------------------------------------------------
// CListView and CTreeView

IMPLEMENT_DYNCREATE(CListView, CCtrlView)

CListView::CListView() : CCtrlView(WC_LISTVIEW, 0) {}

CListView::~CListView() = default;

CListCtrl& CListView::GetListCtrl() const
{
    // Made on first use and rebound to the view's handle on every call, as GetEditCtrl does;
    // GetTreeCtrl follows the same pattern.
    if (!m_pList)
        m_pList = std::make_unique<CListCtrl>();
    m_pList->m_hWnd = m_hWnd;
    return *m_pList;
}

IMPLEMENT_DYNCREATE(CTreeView, CCtrlView)

CTreeView::CTreeView() : CCtrlView(WC_TREEVIEW, 0) {}

CTreeView::~CTreeView() = default;

CTreeCtrl& CTreeView::GetTreeCtrl() const
{
    if (!m_pTree)
        m_pTree = std::make_unique<CTreeCtrl>();
    m_pTree->m_hWnd = m_hWnd;
    return *m_pTree;
}
