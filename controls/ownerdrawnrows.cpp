/*
 * Paints list-control rows by hand from a DRAWITEMSTRUCT. DrawRow fills the highlight and draws
 * the state and small images, the first column's label, and each further column the list reports.
 * It takes each further column's text or image from the caller's cellOf callback, and
 * MakeShortString cuts over-wide texts to end in "...". RepaintSelectedRows invalidates the rows
 * whose drawing depends on the list's focus and paints them at once. WidenPaintToClientEdge
 * stretches a pending paint of a report view to the client's right edge.
 */
#include "controls/ownerdrawnrows.h"
#include "platform/ui/wndclass.h"

namespace ownerdrawn_rows
{
namespace
{
// Each offset is the total padding: MakeShortString gets it whole, and DeflateRect takes half from
// each side.
const int kLabelOffset = 4;    // the first column's text: 2 pixels in from each side
const int kSubItemOffset = 12; // further columns: 6 pixels in from each side
const UINT kTextFormat = DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | DT_VCENTER;
} // namespace

CString MakeShortString(CDC* pDC, LPCTSTR lpszLong, int nColumnLen, int nOffset)
{
    CString text(lpszLong != NULL ? lpszLong : "");
    if (pDC == NULL || text.IsEmpty() || pDC->GetTextExtent(text).cx + nOffset <= nColumnLen)
        return text;
    static const char kDots[] = "...";
    int dotsWidth = pDC->GetTextExtent(kDots).cx;
    int length = text.GetLength() - 1;
    // Shortening tries prefixes from one character less down to two, keeping at least one.
    // Example: seven 6-pixel characters, dots of 9 pixels, column 40, offset 12. Four characters
    // need 45 and three need 39, giving the first three plus "...".
    for (; length > 1; --length)
        if (pDC->GetTextExtent(text.Left(length)).cx + nOffset + dotsWidth <= nColumnLen)
            break;
    return text.Left(length > 1 ? length : 1) + kDots;
}

void DrawRow(CListCtrl& list, const DRAWITEMSTRUCT& request, const RowLayout& layout,
             const std::function<BOOL(int nColumn, const LVITEM& item, RowCell& cell)>& cellOf)
{
    CDC dc;
    // The list's device context is only borrowed; Detach at the end keeps the CDC destructor from
    // deleting it.
    if (!dc.Attach(request.hDC))
        return;
    CDC* pDC = &dc;
    int nItem = static_cast<int>(request.itemID);
    CRect rcItem(request.rcItem);

    // The row's text is read whole, with its image, item data and state.
    CString label = list.GetItemText(nItem, 0);
    LVITEM lvi{};
    lvi.mask = LVIF_IMAGE | LVIF_STATE | LVIF_PARAM;
    lvi.iItem = nItem;
    lvi.stateMask = 0xFFFF;
    list.GetItem(&lvi);

    BOOL bFocus = ::GetFocus() == list.m_hWnd;
    // A selected row is highlighted only while the list has focus or always shows its selection; a
    // drop target is always highlighted.
    BOOL bSelected = ((bFocus || (list.GetStyle() & LVS_SHOWSELALWAYS)) && (lvi.state & LVIS_SELECTED)) ||
                     (lvi.state & LVIS_DROPHILITED);

    CRect rcAllLabels;
    list.GetItemRect(nItem, &rcAllLabels, LVIR_BOUNDS);
    CRect rcLabel;
    list.GetItemRect(nItem, &rcLabel, LVIR_LABEL);
    // The highlight begins at the label, leaving the state and small images outside it.
    rcAllLabels.left = rcLabel.left;
    CRect rcClient;
    list.GetClientRect(&rcClient);
    if (layout.clientWidthHighlight && rcAllLabels.right < rcClient.right)
        rcAllLabels.right = rcClient.right;

    COLORREF fill = GetSysColor(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    COLORREF clrTextSave = pDC->SetTextColor(GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    pDC->SetBkColor(fill);
    pDC->FillSolidRect(&rcAllLabels, fill);
    pDC->SetBkMode(TRANSPARENT);

    UINT nStyle = ILD_TRANSPARENT;
    COLORREF clrImage = CLR_NONE;
    if (lvi.state & LVIS_CUT)
    {
        clrImage = GetSysColor(COLOR_WINDOW);
        nStyle = ILD_BLEND50;
    }
    else if (bSelected)
    {
        clrImage = GetSysColor(COLOR_HIGHLIGHT);
        nStyle = ILD_BLEND50;
    }
    UINT nOverlay = lvi.state & LVIS_OVERLAYMASK;

    // The state image index sits in bits 12 to 15 and counts from 1; 0 means none.
    UINT nStateImage = (lvi.state & LVIS_STATEIMAGEMASK) >> 12;
    if (nStateImage != 0)
        if (CImageList* pStateList = list.GetImageList(LVSIL_STATE))
            pStateList->Draw(pDC, static_cast<int>(nStateImage) - 1, rcItem.TopLeft(), ILD_TRANSPARENT);

    CImageList* pSmallList = list.GetImageList(LVSIL_SMALL);
    CRect rcIcon;
    list.GetItemRect(nItem, &rcIcon, LVIR_ICON);
    if (pSmallList != NULL && rcItem.Width() > 1)
        pSmallList->DrawEx(pDC, lvi.iImage, rcIcon.TopLeft(), layout.imageSize, layout.iconBackground,
                           clrImage, nStyle | nOverlay);

    // The first column.
    rcLabel.right -= layout.stateImageOffset;
    CString shown = MakeShortString(pDC, label, rcLabel.Width(), kLabelOffset);
    CRect rcText = rcLabel;
    rcText.DeflateRect(kLabelOffset / 2, 0);
    pDC->DrawText(shown, &rcText, DT_LEFT | kTextFormat);

    // The further columns, while the list reports one.
    LVCOLUMN lvc{};
    lvc.mask = LVCF_FMT | LVCF_WIDTH;
    CRect rcCol = rcLabel;
    rcCol.right += layout.stateImageOffset;
    for (int nColumn = 1; list.GetColumn(nColumn, &lvc); ++nColumn)
    {
        rcCol.left = rcCol.right;
        rcCol.right += lvc.cx;
        RowCell cell;
        // A column the callback declines still takes up its width.
        if (!cellOf(nColumn, lvi, cell))
            continue;
        if (cell.isImage)
        {
            if (pSmallList != NULL && rcCol.Width() > 1)
                pSmallList->DrawEx(pDC, cell.image, rcCol.TopLeft(), layout.imageSize, CLR_NONE, clrImage,
                                   nStyle | ILD_TRANSPARENT | nOverlay);
            continue;
        }
        if (cell.text.IsEmpty())
            continue;
        shown = MakeShortString(pDC, cell.text, rcCol.Width(), kSubItemOffset);
        UINT nJustify = DT_LEFT;
        // The column's right or centre alignment is used only when the text fits uncut; a
        // shortened text is left-aligned.
        if (shown == cell.text)
        {
            if ((lvc.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT)
                nJustify = DT_RIGHT;
            else if ((lvc.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER)
                nJustify = DT_CENTER;
        }
        rcText = rcCol;
        rcText.DeflateRect(kSubItemOffset / 2, 0);
        pDC->DrawText(shown, &rcText, nJustify | kTextFormat);
    }

    if ((lvi.state & LVIS_FOCUSED) && bFocus)
        pDC->DrawFocusRect(&rcAllLabels);
    pDC->SetTextColor(clrTextSave);
    dc.Detach();
}

void RepaintSelectedRows(CListCtrl& list)
{
    auto invalidateRow = [&list](int nItem)
    {
        CRect rectItem;
        CRect rectLabel;
        if (list.GetItemRect(nItem, &rectItem, LVIR_BOUNDS) &&
            list.GetItemRect(nItem, &rectLabel, LVIR_LABEL))
        {
            rectItem.left = rectLabel.left;
            list.InvalidateRect(&rectItem, FALSE);
        }
    };
    int focused = list.GetNextItem(-1, LVNI_FOCUSED);
    if (focused != -1)
        invalidateRow(focused);
    // With LVS_SHOWSELALWAYS, DrawRow highlights a selected row the same with or without focus, so
    // only the focused row needs repainting.
    if (!(list.GetStyle() & LVS_SHOWSELALWAYS))
        for (int nItem = list.GetNextItem(-1, LVNI_SELECTED); nItem != -1;
             nItem = list.GetNextItem(nItem, LVNI_SELECTED))
            invalidateRow(nItem);
    list.UpdateWindow();
}
} // namespace ownerdrawn_rows

namespace ownerdrawn_rows
{
void WidenPaintToClientEdge(CListCtrl& list)
{
    if ((list.GetStyle() & LVS_TYPEMASK) != LVS_REPORT)
        return;
    CRect rcBounds;
    if (!list.GetItemRect(0, &rcBounds, LVIR_BOUNDS))
        return;
    CRect rcClient;
    list.GetClientRect(&rcClient);
    if (rcBounds.right >= rcClient.right)
        return;
    CRect rcClip;
    // With nothing pending to paint, there is nothing to widen.
    if (!::GetUpdateRect(list.m_hWnd, &rcClip, FALSE))
        return;
    // An update area lying wholly right of the rows is pulled left to overlap them by one pixel,
    // then stretched to the client's right edge.
    if (rcClip.left > rcBounds.right)
        rcClip.left = rcBounds.right - 1;
    rcClip.right = rcClient.right;
    list.InvalidateRect(&rcClip, FALSE);
}
} // namespace ownerdrawn_rows
