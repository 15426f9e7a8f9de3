// Owner-drawn report rows, drawn the same way by the library's list control
// (CListCtrlEx) and by the host program's list view, which does not load the
// library: this source is compiled into both, and nothing of it is exported.
//
// A row is filled from the label's left edge to its last column (to the
// client area's right edge with client-width highlight) in the highlight
// colour when selected (with the focus or LVS_SHOWSELALWAYS, or drop
// highlighted), else in the window colour; then come its state image, its
// icon, the first column's text and the cells of the further columns, texts
// that do not fit ending in "...", and a focus rectangle on the focused row.
#pragma once

#include "platform/ui/ui.h"

#include <functional>

namespace ownerdrawn_rows
{
// The text to draw in a cell of the width: the text itself when it is empty
// or fits with the offset; else its longest start (one character at least,
// one character shorter at most) that fits with the offset and "...",
// followed by "...".
CString MakeShortString(CDC* pDC, LPCTSTR lpszLong, int nColumnLen, int nOffset);

// A cell after the first column: a text, or an image of the small image list.
struct RowCell
{
    BOOL isImage = FALSE;
    int image = -1;
    CString text;
};

struct RowLayout
{
    BOOL clientWidthHighlight = TRUE;
    int stateImageOffset = 0;           // taken from the first column's label
    COLORREF iconBackground = CLR_NONE; // the list's background colour
    CSize imageSize = CSize(16, 16);    // icons and cell images
};

// Draws the row of the drawing request; cellOf gives the cell of a further
// column (1 and up) and returns FALSE for an empty one.
void DrawRow(CListCtrl& list, const DRAWITEMSTRUCT& request, const RowLayout& layout,
             const std::function<BOOL(int nColumn, const LVITEM& item, RowCell& cell)>& cellOf);

// Called from the list's WM_PAINT: in report view, when the first row's
// bounds end left of the client area's right edge, the pending paint is
// widened to reach that edge (its left edge moved to one pixel inside the
// bounds' right edge when it lies further right), so that highlight bars
// painted to the client edge are painted whole.
void WidenPaintToClientEdge(CListCtrl& list);

// Repaints the focused row and, without LVS_SHOWSELALWAYS, every selected
// row, each from its label's left edge.
void RepaintSelectedRows(CListCtrl& list);
} // namespace ownerdrawn_rows
