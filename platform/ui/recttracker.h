// CRectTracker: a rectangle that the user moves and resizes with the mouse,
// drawn with a border or hatching and with resize handles at its corners and
// edges.
#pragma once

#include "platform/ui/uitypes.h"
#include "platform/afx/afx.h"

class CDC;
class CWnd;

class AFX_EXT_CLASS CRectTracker
{
public:
    enum StyleFlags
    {
        solidLine = 1,
        dottedLine = 2,
        hatchedBorder = 4,
        resizeInside = 8,
        resizeOutside = 16,
        hatchInside = 32,
    };

    enum TrackerHit
    {
        hitNothing = -1,
        hitTopLeft = 0,
        hitTopRight = 1,
        hitBottomRight = 2,
        hitBottomLeft = 3,
        hitTop = 4,
        hitRight = 5,
        hitBottom = 6,
        hitLeft = 7,
        hitMiddle = 8,
    };

    CRectTracker() = default;
    CRectTracker(LPCRECT lpSrcRect, UINT nStyle);
    virtual ~CRectTracker() = default;

    CRect m_rect;
    UINT m_nStyle = 0;
    int m_nHandleSize = 7;
    CSize m_sizeMin{4, 4};

    // Draws the hatching, the border and the handles (nothing for an empty
    // rectangle).
    void Draw(CDC* pDC) const;
    // Where a point of the window lies: a handle, the body (hitMiddle) or
    // hitNothing.
    int HitTest(CPoint point) const;
    // Shows the cursor of a handle or of the body over the window; FALSE
    // (the cursor left alone) for hitNothing.
    BOOL SetCursor(CWnd* pWnd, int nHitTest) const;
    // Follows the mouse from a press at point until the left button is
    // released (TRUE when the rectangle changed) or Escape or the right
    // button cancels (FALSE, the rectangle as it was). A press beside the
    // rectangle returns FALSE at once. The window is redrawn as the
    // rectangle follows.
    BOOL Track(CWnd* pWnd, CPoint point, BOOL bAllowInvert = FALSE, CWnd* pWndClipTo = NULL);

    // The rectangle of one handle (hitTopLeft .. hitLeft).
    CRect GetHandleRect(int nHandle) const;
    // The handles shown: side handles only where the rectangle is long enough.
    UINT GetHandleMask() const;

private:
    // The rectangle after the mouse moved by delta from the press.
    CRect Adjusted(const CRect& start, int nHit, CSize delta) const;
};
