/*
 * Turns a standard list view into an owner-drawn report list whose rows the view paints itself
 * through the ownerdrawn_rows helpers. PreCreateWindow forces report and fixed owner-draw styles,
 * so the control asks for each row with WM_DRAWITEM. OnChildNotify routes that request to
 * DrawItem. DrawItem pins the first two columns to the image width and hands DrawRow a layout and
 * a callback that asks the virtual GetCellText for each cell. The highlight flags, the image size
 * and m_nStateImageOffset are shared by painting, the focus handlers and OnSetImageList.
 */
#include "cfgdesk/listviewex.h"

#include "controls/ownerdrawnrows.h"

namespace cfgdesk
{
IMPLEMENT_DYNCREATE(CListViewEx, CListView)

BEGIN_MESSAGE_MAP(CListViewEx, CListView)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_PAINT()
ON_MESSAGE(LVM_SETIMAGELIST, CListViewEx::OnSetImageList)
END_MESSAGE_MAP()

CListViewEx::CListViewEx() = default;

CListViewEx::~CListViewEx() = default;

BOOL CListViewEx::PreCreateWindow(CREATESTRUCT& cs)
{
    // The view type lives in the LVS_TYPEMASK bits, and LVS_SMALLICON (0x2) combined with
    // LVS_REPORT (0x1) would give 0x3, which is LVS_LIST, so small-icon mode is cleared before
    // report mode is added.
    cs.style &= ~LVS_SMALLICON;
    cs.style |= LVS_REPORT | LVS_OWNERDRAWFIXED;
    // Set before the window exists, so OnPaint and the focus handlers see full-row selection from
    // the first message on.
    m_bFullRowSelection = TRUE;
    return CListView::PreCreateWindow(cs);
}

// Only stores the values; DrawItem reads them each time it draws a row, so rows already on screen
// keep their old size until they are repainted.
void CListViewEx::SetImageSize(BOOL bUseImageSize, int nWidth, int nHeight)
{
    m_bUseImageSize = bUseImageSize;
    m_nImageWidth = nWidth;
    m_nImageHeight = nHeight;
}

// The base version leaves every cell empty: isImage 0 with NULL makes the DrawItem callback return
// FALSE, and derived views override it to supply their records' texts.
LPCTSTR CListViewEx::GetCellText(DWORD_PTR, int, int& isImage)
{
    isImage = 0;
    return NULL;
}

int CListViewEx::GetCurSel() const
{
    // The search starts from -1, meaning before the first item, so the lowest selected index is
    // returned, or -1 when nothing is selected.
    return GetListCtrl().GetNextItem(-1, LVNI_SELECTED);
}

int CListViewEx::SetCurSel(int nIndex)
{
    CListCtrl& list = GetListCtrl();
    // Clearing works item by item and touches only the selected state, so focus stays where it
    // was; an empty list also returns 0.
    if (nIndex == -1)
    {
        for (int i = 0; i < list.GetItemCount(); ++i)
            list.SetItemState(i, 0, LVIS_SELECTED);
        return 0;
    }
    // Only this row's state is set, so in a list that allows several selections the rows selected
    // before stay selected.
    if (!list.SetItemState(nIndex, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED))
        return -1;
    // With TRUE a partly visible row counts as shown and is not scrolled; a failure here returns
    // -1 even though the row is already selected.
    if (!list.EnsureVisible(nIndex, TRUE))
        return -1;
    return nIndex;
}

CString CListViewEx::MakeShortString(CDC* pDC, LPCTSTR lpszLong, int nCellWidth, int nOffset)
{
    return ownerdrawn_rows::MakeShortString(pDC, lpszLong, nCellWidth, nOffset);
}

void CListViewEx::RepaintSelectedItems()
{
    ownerdrawn_rows::RepaintSelectedRows(GetListCtrl());
}

BOOL CListViewEx::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Only owner-draw requests are handled here; every other reflected message goes to the base
    // class.
    if (message != WM_DRAWITEM)
        return CListView::OnChildNotify(message, wParam, lParam, pResult);
    auto* request = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
    // A request that is not for a list view is not drawn, and FALSE leaves it to the default
    // handling.
    if (request == NULL || request->CtlType != ODT_LISTVIEW)
        return FALSE;
    DrawItem(request);
    // TRUE in *pResult tells the framework that the item has been drawn.
    if (pResult != NULL)
        *pResult = TRUE;
    return TRUE;
}

void CListViewEx::OnPaint()
{
    // Highlight bars reach the client edge: so does what is painted.
    if (m_bClientWidthHighlight && m_bFullRowSelection)
        ownerdrawn_rows::WidenPaintToClientEdge(GetListCtrl());
    // Default runs the control's normal painting, which is what sends WM_DRAWITEM for each visible
    // row.
    Default();
}

void CListViewEx::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct == NULL)
        return;
    CListCtrl& list = GetListCtrl();
    // The first two columns keep the image width, whatever the user dragged.
    int imageColumnWidth = static_cast<int>(LOWORD(m_nImageWidth));
    for (int nColumn = 0; nColumn < 2; ++nColumn)
    {
        LVCOLUMN column{};
        column.mask = LVCF_WIDTH;
        // A column is reset only when its width differs, so once the widths match no resize
        // happens on every drawn row; a column that does not exist makes GetColumn fail and is
        // skipped.
        if (list.GetColumn(nColumn, &column) && column.cx != imageColumnWidth)
            list.SetColumnWidth(nColumn, imageColumnWidth);
    }
    ownerdrawn_rows::RowLayout layout;
    layout.clientWidthHighlight = m_bClientWidthHighlight;
    layout.stateImageOffset = m_nStateImageOffset;
    // Without m_bUseImageSize the images are drawn at 16 x 16 whatever width and height were set.
    layout.imageSize = m_bUseImageSize ? CSize(m_nImageWidth, m_nImageHeight) : CSize(16, 16);
    // DrawRow calls the callback for each cell it needs, and the callback passes the item's
    // lParam, the row's record, on to GetCellText.
    ownerdrawn_rows::DrawRow(list, *lpDrawItemStruct, layout,
                             [this](int nColumn, const LVITEM& item, ownerdrawn_rows::RowCell& cell)
                             {
                                 int isImage = 0;
                                 LPCTSTR value =
                                     GetCellText(static_cast<DWORD_PTR>(item.lParam), nColumn, isImage);
                                 // With isImage 1 the pointer carries an image index and is never
                                 // read as text; for example a returned value of 3 selects image
                                 // 3.
                                 if (isImage == 1)
                                 {
                                     cell.isImage = TRUE;
                                     cell.image = static_cast<int>(reinterpret_cast<INT_PTR>(value));
                                     return TRUE;
                                 }
                                 // FALSE tells DrawRow that the cell stays empty.
                                 if (value == NULL)
                                     return FALSE;
                                 cell.text = value;
                                 return TRUE;
                             });
}

void CListViewEx::RepaintOnFocusChange(CWnd* pOther)
{
    // The label editor is a child of the view.
    if (pOther != NULL && pOther->GetParent() == this)
        return;
    // Only a report-mode view with full-row selection redraws its selected rows, so they are
    // painted again in the new focus state.
    if (m_bFullRowSelection && (GetStyle() & LVS_TYPEMASK) == LVS_REPORT)
        RepaintSelectedItems();
}

void CListViewEx::OnSetFocus(CWnd* pOldWnd)
{
    // The base class runs first, so focus has already moved when the selected rows are redrawn.
    CListView::OnSetFocus(pOldWnd);
    RepaintOnFocusChange(pOldWnd);
}

void CListViewEx::OnKillFocus(CWnd* pNewWnd)
{
    CListView::OnKillFocus(pNewWnd);
    RepaintOnFocusChange(pNewWnd);
}

LRESULT CListViewEx::OnSetImageList(WPARAM wParam, LPARAM)
{
    if (wParam == LVSIL_STATE)
    {
        int cx = 0;
        int cy = 0;
        CImageList* pStateList = GetListCtrl().GetImageList(LVSIL_STATE);
        // The offset is the state image width in pixels, or 0 when there is no state list or its
        // size cannot be read; DrawItem passes it to DrawRow.
        m_nStateImageOffset = pStateList != NULL && pStateList->GetIconSize(cx, cy) ? cx : 0;
    }
    return Default();
}
} // namespace cfgdesk
