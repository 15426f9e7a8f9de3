/*
 * CListCtrlEx forces report, owner-drawn rows and hands their drawing to ownerdrawn_rows. It
 * mirrors the colours and the state-image width from the list-view messages that set them, and
 * passes clicks on only when they hit a row. CListCtrlExDrag adds drag reordering. OnBeginDrag
 * starts an image drag with capture after the parent agrees and the selection is one run.
 * OnMouseMove drop-highlights the row under the cursor. A button up calls ReorderList and then
 * FinishDrag. Cut and paste keys move one row through the system clipboard as a serialized
 * CDragListClipboard in a registered format.
 */
#include "controls/listctrlex.h"

#include "controls/ownerdrawnrows.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// The format is registered as the library loads.
const UINT g_clipboardFormat = RegisterClipboardFormat(DRAGLIST_CLIPBOARD_FORMAT);

void ShowStop(LPCTSTR lpszText)
{
    AfxMessageBox(lpszText, MB_OK | MB_ICONSTOP);
}
} // namespace

// ---------------------------------------------------------------------------
// CListCtrlEx

IMPLEMENT_DYNCREATE(CListCtrlEx, CListCtrl)

BEGIN_MESSAGE_MAP(CListCtrlEx, CListCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDBLCLK()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_PAINT()
ON_MESSAGE(LVM_SETIMAGELIST, CListCtrlEx::OnSetImageList)
ON_MESSAGE(LVM_SETTEXTCOLOR, CListCtrlEx::OnSetTextColor)
ON_MESSAGE(LVM_SETTEXTBKCOLOR, CListCtrlEx::OnSetTextBkColor)
ON_MESSAGE(LVM_SETBKCOLOR, CListCtrlEx::OnSetBkColor)
END_MESSAGE_MAP()

CListCtrlEx::CListCtrlEx()
    : m_clrText(GetSysColor(COLOR_WINDOWTEXT)), m_clrTextBk(GetSysColor(COLOR_WINDOW)),
      m_clrBkgnd(GetSysColor(COLOR_WINDOW))
{
}

BOOL CListCtrlEx::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style &= ~LVS_SMALLICON;
    // These styles apply only to lists created by this class; subclassed ones get them in
    // SubclassListCtrl.
    cs.style |= LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED;
    m_bFullRowSel = TRUE;
    return CListCtrl::PreCreateWindow(cs);
}

BOOL CListCtrlEx::SubclassListCtrl(UINT nID, CWnd* pParent)
{
    if (!SubclassDlgItem(nID, pParent))
        return FALSE;
    // PreCreateWindow never runs for a dialog item, so its styles are added after the fact.
    ModifyStyle(0, LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED);
    // Only subclassed lists turn on highlighting out to the client edge.
    m_bClientWidthSel = TRUE;
    SetFullRowSel(TRUE);
    return TRUE;
}

BOOL CListCtrlEx::SetFullRowSel(BOOL bFullRowSel)
{
    SetRedraw(FALSE);
    m_bFullRowSel = bFullRowSel;
    // ModifyStyle is nonzero only when the style actually changed.
    BOOL changed = bFullRowSel ? ModifyStyle(0, LVS_OWNERDRAWFIXED) : ModifyStyle(LVS_OWNERDRAWFIXED, 0);
    // Only report view depends on full-row drawing, so only it is repainted.
    if (changed && (GetStyle() & LVS_TYPEMASK) == LVS_REPORT)
        InvalidateRect(NULL, FALSE);
    SetRedraw(TRUE);
    return changed;
}

int CListCtrlEx::GetCurSel() const
{
    return GetNextItem(-1, LVNI_SELECTED);
}

int CListCtrlEx::SetCurSel(int nIndex)
{
    if (nIndex == -1)
    {
        // -1 clears every row's selection and reports 0.
        for (int i = 0; i < GetItemCount(); ++i)
            SetItemState(i, 0, LVIS_SELECTED);
        return 0;
    }
    if (!SetItemState(nIndex, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED))
        return -1;
    if (!EnsureVisible(nIndex, TRUE))
        return -1;
    return nIndex;
}

CString CListCtrlEx::MakeShortString(CDC* pDC, LPCTSTR lpszLong, int nColumnLen, int nOffset)
{
    return ownerdrawn_rows::MakeShortString(pDC, lpszLong, nColumnLen, nOffset);
}

void CListCtrlEx::RepaintSelectedItems()
{
    ownerdrawn_rows::RepaintSelectedRows(*this);
}

int CListCtrlEx::GetColumnCount() const
{
    LVCOLUMN column{};
    column.mask = LVCF_WIDTH;
    int count = 0;
    // GetColumn fails past the last column. Example: with 3 columns the probes 0, 1 and 2 succeed
    // and 3 fails, giving 3.
    while (GetColumn(count, &column))
        ++count;
    return count;
}

void CListCtrlEx::OnPaint()
{
    // Highlight bars reach the client edge: so does what is painted.
    if (m_bClientWidthSel && m_bFullRowSel)
        ownerdrawn_rows::WidenPaintToClientEdge(*this);
    Default();
}

void CListCtrlEx::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct == NULL)
        return;
    ownerdrawn_rows::RowLayout layout;
    layout.clientWidthHighlight = m_bClientWidthSel;
    layout.stateImageOffset = m_cxStateImageOffset;
    layout.iconBackground = m_clrBkgnd;
    // The further columns show the rows' sub-item texts.
    ownerdrawn_rows::DrawRow(*this, *lpDrawItemStruct, layout,
                             [this](int nColumn, const LVITEM& item, ownerdrawn_rows::RowCell& cell)
                             {
                                 cell.text = GetItemText(item.iItem, nColumn);
                                 // Reports to DrawRow whether the cell has text.
                                 return !cell.text.IsEmpty();
                             });
}

bool CListCtrlEx::HitsRow(CPoint point) const
{
    return HitTest(point) >= 0;
}

void CListCtrlEx::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    // Focus is taken on any click. Clicks beside or below the rows never reach the default
    // handler, which leaves the selection as it was.
    if (HitsRow(point))
        CListCtrl::OnLButtonDown(nFlags, point);
}

void CListCtrlEx::OnRButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    if (HitsRow(point))
        CListCtrl::OnRButtonDown(nFlags, point);
}

void CListCtrlEx::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (HitsRow(point))
        CListCtrl::OnLButtonDblClk(nFlags, point);
}

void CListCtrlEx::OnRButtonDblClk(UINT nFlags, CPoint point)
{
    if (HitsRow(point))
        CListCtrl::OnRButtonDblClk(nFlags, point);
}

void CListCtrlEx::RepaintOnFocusChange(CWnd* pOther)
{
    // The label editor is a child of the list.
    if (pOther != NULL && pOther->GetParent() == this)
        return;
    // Only full-row report lists draw selection differently with and without focus.
    if (m_bFullRowSel && (GetStyle() & LVS_TYPEMASK) == LVS_REPORT)
        RepaintSelectedItems();
}

void CListCtrlEx::OnSetFocus(CWnd* pOldWnd)
{
    CListCtrl::OnSetFocus(pOldWnd);
    RepaintOnFocusChange(pOldWnd);
}

void CListCtrlEx::OnKillFocus(CWnd* pNewWnd)
{
    CListCtrl::OnKillFocus(pNewWnd);
    RepaintOnFocusChange(pNewWnd);
}

LRESULT CListCtrlEx::OnSetImageList(WPARAM wParam, LPARAM)
{
    if (wParam == LVSIL_STATE)
    {
        int cx = 0;
        int cy = 0;
        CImageList* pStateList = GetImageList(LVSIL_STATE);
        // Used by DrawRow to offset the row's content past the state image.
        m_cxStateImageOffset = pStateList != NULL && pStateList->GetIconSize(cx, cy) ? cx : 0;
    }
    return Default();
}

LRESULT CListCtrlEx::OnSetTextColor(WPARAM, LPARAM lParam)
{
    // Each colour is mirrored for DrawRow; Default still applies it to the control.
    m_clrText = static_cast<COLORREF>(lParam);
    return Default();
}

LRESULT CListCtrlEx::OnSetTextBkColor(WPARAM, LPARAM lParam)
{
    m_clrTextBk = static_cast<COLORREF>(lParam);
    return Default();
}

LRESULT CListCtrlEx::OnSetBkColor(WPARAM, LPARAM lParam)
{
    m_clrBkgnd = static_cast<COLORREF>(lParam);
    return Default();
}

// ---------------------------------------------------------------------------
// CDragListClipboard

IMPLEMENT_SERIAL(CDragListClipboard, CObject, 1)

void CDragListClipboard::Serialize(CArchive& ar)
{
    // Fields are loaded in the order they were stored; the schema is 1.
    if (ar.IsStoring())
        ar << m_dwItemData << m_dwItemIndex;
    else
        ar >> m_dwItemData >> m_dwItemIndex;
}

// ---------------------------------------------------------------------------
// CListCtrlExDrag

IMPLEMENT_DYNCREATE(CListCtrlExDrag, CListCtrlEx)

BEGIN_MESSAGE_MAP(CListCtrlExDrag, CListCtrlEx)
ON_NOTIFY_REFLECT(LVN_BEGINDRAG, CListCtrlExDrag::OnBeginDrag)
ON_NOTIFY_REFLECT(LVN_BEGINRDRAG, CListCtrlExDrag::OnBeginDrag)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONUP()
ON_WM_KEYDOWN()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CListCtrlExDrag::~CListCtrlExDrag()
{
    // Releases the drag image lock if the list dies mid-drag.
    if (m_bDragging)
        CImageList::EndDrag();
}

UINT CListCtrlExDrag::GetClipboardFormat()
{
    return g_clipboardFormat;
}

BOOL CListCtrlExDrag::SubclassListCtrl(UINT nID, CWnd* pParent)
{
    return SubclassDlgItem(nID, pParent);
}

void CListCtrlExDrag::EndDrag(CPoint) {}

// Example: rows 2, 3 and 4 selected give true, rows 2 and 4 give false, and no selection gives
// true.
bool CListCtrlExDrag::SelectionIsOneRun() const
{
    int first = GetNextItem(-1, LVNI_SELECTED);
    if (first == -1)
        return true;
    int previous = first;
    for (int nItem = GetNextItem(first, LVNI_SELECTED); nItem != -1;
         nItem = GetNextItem(nItem, LVNI_SELECTED))
    {
        if (nItem != previous + 1)
            return false;
        previous = nItem;
    }
    return true;
}

void CListCtrlExDrag::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    if (pResult != NULL)
        *pResult = 0;
    CWnd* pParent = GetParent();
    // The parent must answer WM_DRAGLIST_QUERYDRAG with nonzero, or no drag starts.
    if (pParent == NULL || pParent->SendMessage(WM_DRAGLIST_QUERYDRAG) == 0)
        return;
    if (GetItemCount() == 0 || !SelectionIsOneRun())
        return;
    auto* pNMListView = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    m_nDragIndex = pNMListView->iItem;
    CPoint ptAction(pNMListView->ptAction);
    CPoint ptImage;
    // ptImage receives the image's upper-left corner in client coordinates.
    m_pDragImage.reset(CreateDragImage(m_nDragIndex, &ptImage));
    if (!m_pDragImage)
        return;
    m_ptOrigin = CPoint(0, 0);
    // The offset is where the cursor sits inside the image. Example: a press at (40,25) on an
    // image at (10,20) gives (30,5), so the image keeps its place under the cursor.
    m_ptImageOffset = CPoint(ptAction.x - ptImage.x, ptAction.y - ptImage.y);
    m_ptHotSpot = m_ptImageOffset;
    CImageList::DragShowNolock(TRUE);
    m_pDragImage->SetDragCursorImage(0, CPoint(0, 0));
    m_pDragImage->BeginDrag(0, CPoint(0, 0));
    CImageList::DragEnter(this, CPoint(ptAction.x - m_ptImageOffset.x, ptAction.y - m_ptImageOffset.y));
    // Capture makes the button-up arrive here even when released outside the list.
    SetCapture();
    m_bDragging = TRUE;
    m_bOutside = FALSE;
    m_bFocusLost = FALSE;
    m_nDropTarget = -1;
}

void CListCtrlExDrag::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bDragging)
    {
        CListCtrlEx::OnMouseMove(nFlags, point);
        return;
    }
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_DRAGLIST_DRAGMOVE);
    CImageList::DragMove(CPoint(point.x - m_ptImageOffset.x, point.y - m_ptImageOffset.y));
    int nTarget = HitTest(point);
    if (nTarget < 0)
    {
        // Off the rows the last target keeps its highlight, but the drop will be refused.
        m_bOutside = TRUE;
        return;
    }
    m_bOutside = FALSE;
    DWORD type = GetStyle() & LVS_TYPEMASK;
    if (type == LVS_REPORT || type == LVS_LIST)
    {
        // The drag image is hidden while states change, so the repaint does not draw over it.
        CImageList::DragShowNolock(FALSE);
        if (m_nDropTarget >= 0 && m_nDropTarget != nTarget)
            SetItemState(m_nDropTarget, 0, LVIS_DROPHILITED);
        SetItemState(nTarget, LVIS_DROPHILITED, LVIS_DROPHILITED);
        CImageList::DragShowNolock(TRUE);
    }
    m_nDropTarget = nTarget;
}

void CListCtrlExDrag::ClearDropHighlights()
{
    // The search restarts from -1 because each cleared row leaves the set. The break stops the
    // loop if a state cannot be cleared.
    for (int nItem = GetNextItem(-1, LVNI_DROPHILITED); nItem != -1;
         nItem = GetNextItem(-1, LVNI_DROPHILITED))
        if (!SetItemState(nItem, 0, LVIS_DROPHILITED))
            break;
}

void CListCtrlExDrag::FinishDrag()
{
    ClearDropHighlights();
    m_bDragging = FALSE;
    m_bOutside = FALSE;
    m_nDropTarget = -1;
    // DragLeave unlocks the window before the drag ends and the image is freed.
    CImageList::DragLeave(this);
    CImageList::EndDrag();
    m_pDragImage.reset();
    // Capture is released only if this window still holds it.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void CListCtrlExDrag::OnButtonUp(UINT message, UINT nFlags, CPoint point)
{
    // If focus was lost mid-drag, this SetFocus runs OnSetFocus, which ends the drag first. The
    // button-up then counts as a plain click.
    SetFocus();
    if (::GetFocus() != m_hWnd)
        return;
    if (m_bDragging)
    {
        int nTarget = HitTest(point);
        if (nTarget >= 0 && !m_bOutside)
        {
            // The first selected row is moved, which may differ from the row the drag started on.
            int nFrom = GetCurSel();
            if (nFrom >= 0)
                ReorderList(nFrom, nTarget);
        }
        FinishDrag();
        return;
    }
    if (HitTest(point) >= 0)
    {
        if (message == WM_LBUTTONUP)
            CListCtrlEx::OnLButtonUp(nFlags, point);
        else
            CListCtrlEx::OnRButtonUp(nFlags, point);
    }
}

void CListCtrlExDrag::OnLButtonUp(UINT nFlags, CPoint point)
{
    OnButtonUp(WM_LBUTTONUP, nFlags, point);
}

void CListCtrlExDrag::OnRButtonUp(UINT nFlags, CPoint point)
{
    OnButtonUp(WM_RBUTTONUP, nFlags, point);
}

void CListCtrlExDrag::OnSetFocus(CWnd* pOldWnd)
{
    CListCtrlEx::OnSetFocus(pOldWnd);
    // A drag interrupted by a focus loss is ended when focus comes back.
    if (m_bFocusLost)
    {
        m_bFocusLost = FALSE;
        if (m_bDragging)
            FinishDrag();
    }
}

void CListCtrlExDrag::OnKillFocus(CWnd* pNewWnd)
{
    CListCtrlEx::OnKillFocus(pNewWnd);
    if (m_bDragging)
        m_bFocusLost = TRUE;
}

void CListCtrlExDrag::ReorderList(int nFrom, int nTo)
{
    int count = GetItemCount();
    if (nFrom < 0 || nFrom >= count || nTo < 0)
        return;
    ClearDropHighlights();
    // At least one column, so texts[0] exists even for a list without columns.
    int columns = std::max(GetColumnCount(), 1);
    std::vector<CString> texts;
    for (int nColumn = 0; nColumn < columns; ++nColumn)
        texts.push_back(GetItemText(nFrom, nColumn));
    LVITEM lvi{};
    // Only the image and item data carry over with the texts; other states are lost.
    lvi.mask = LVIF_IMAGE | LVIF_PARAM;
    lvi.iItem = nFrom;
    GetItem(&lvi);
    DeleteItem(nFrom);
    // After the deletion the count is one less, so nTo clamps to the end. Example: 5 rows, moving
    // 1 to 4 leaves 4 rows and inserts at 4, the last row.
    nTo = std::min(nTo, GetItemCount());
    InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, nTo, texts[0], 0, 0, lvi.iImage, lvi.lParam);
    for (int nColumn = 1; nColumn < columns; ++nColumn)
        SetItemText(nTo, nColumn, texts[static_cast<size_t>(nColumn)]);
    // The parent is told once the rows are in their new order.
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_DRAGLIST_REORDERED);
    SetCurSel(nTo);
}

void CListCtrlExDrag::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    bool ctrl = GetAsyncKeyState(VK_CONTROL) != 0;
    bool shift = GetAsyncKeyState(VK_SHIFT) != 0;
    bool selected = GetCurSel() >= 0;
    if (selected)
    {
        // Ctrl+X or Shift+Delete marks the row as cut; nothing is removed until a paste.
        if ((nChar == 'X' && ctrl) || (nChar == VK_DELETE && shift))
        {
            CopyToClipboard();
            return;
        }
        if ((nChar == 'V' && ctrl) || (nChar == VK_INSERT && shift))
        {
            PasteFromClipboard();
            return;
        }
        if (nChar == VK_DELETE && !ctrl && !shift)
        {
            if (CWnd* pParent = GetParent())
                pParent->SendMessage(WM_DRAGLIST_DELETEKEY);
            return;
        }
    }
    CListCtrlEx::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CListCtrlExDrag::CopyToClipboard()
{
    int nItem = GetCurSel();
    if (nItem < 0 || !::OpenClipboard(m_hWnd))
        return;
    // EmptyClipboard makes this window the clipboard owner; the clipboard stays unchanged if it
    // fails.
    if (::EmptyClipboard())
    {
        // Item data is narrowed to a DWORD.
        m_pClipboard = std::make_unique<CDragListClipboard>(static_cast<DWORD>(GetItemData(nItem)),
                                                            static_cast<DWORD>(nItem));
        try
        {
            CMemFile file;
            {
                CArchive ar(&file, CArchive::store);
                ar.WriteObject(m_pClipboard.get());
                // The archive is closed inside its own scope, flushing it into the memory file
                // before the length is read.
                ar.Close();
            }
            auto size = static_cast<UINT>(file.GetLength());
            std::vector<BYTE> bytes(size);
            file.SeekToBegin();
            file.Read(bytes.data(), size);
            for (int nOther = 0; nOther < GetItemCount(); ++nOther)
                SetItemState(nOther, nOther == nItem ? LVIS_CUT : 0, LVIS_CUT);
            if (HGLOBAL hPayload = GlobalAlloc(GMEM_MOVEABLE, size))
            {
                std::memcpy(GlobalLock(hPayload), bytes.data(), size);
                GlobalUnlock(hPayload);
                // Once set, the clipboard owns the memory handle.
                SetClipboardData(GetClipboardFormat(), hPayload);
            }
        }
        catch (CFileException* e)
        {
            // MFC exceptions are freed with Delete, not delete.
            e->Delete();
            ShowStop("File exception");
        }
        catch (CArchiveException* e)
        {
            e->Delete();
            ShowStop("Archive exception");
        }
    }
    ::CloseClipboard();
}

void CListCtrlExDrag::PasteFromClipboard()
{
    UINT format = GetClipboardFormat();
    if (!IsClipboardFormatAvailable(format) || !::OpenClipboard(m_hWnd))
        return;
    std::vector<BYTE> bytes;
    if (HANDLE hPayload = GetClipboardData(format))
    {
        SIZE_T size = GlobalSize(hPayload);
        if (const auto* data = static_cast<const BYTE*>(GlobalLock(hPayload)); data != nullptr)
        {
            // The bytes are copied so the clipboard can be closed before parsing. With no data the
            // vector stays empty and reading fails below.
            bytes.assign(data, data + size);
            GlobalUnlock(hPayload);
        }
    }
    ::CloseClipboard();

    // The payload is outside input: it must be one row of this list.
    std::unique_ptr<CObject> object;
    try
    {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        // Naming the expected class makes any other class stored in the payload fail with an
        // archive exception.
        object.reset(ar.ReadObject(RUNTIME_CLASS(CDragListClipboard)));
        ar.Close();
    }
    catch (CFileException* e)
    {
        e->Delete();
        ShowStop("File exception");
        return;
    }
    catch (CArchiveException* e)
    {
        e->Delete();
        ShowStop("Archive exception");
        return;
    }
    auto* payload = dynamic_cast<CDragListClipboard*>(object.get());
    // The index is unsigned, so every value outside the rows is refused.
    if (payload == NULL || payload->m_dwItemIndex >= static_cast<DWORD>(GetItemCount()))
    {
        ShowStop("Archive exception");
        return;
    }
    int nTarget = GetCurSel();
    if (nTarget >= 0)
        ReorderList(static_cast<int>(payload->m_dwItemIndex), nTarget);
}
