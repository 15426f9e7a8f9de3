/*
 * Moves and resizes a rectangle with the mouse on top of Qt: GetHandleMask and GetHandleRect place
 * the handles, and HitTest and Draw walk them in the same order, so the handle a press finds is
 * the one drawn there. Track reads the press with HitTest, then installs an application-wide event
 * filter and runs a nested event loop. Each mouse move rebuilds m_rect from the normalized
 * starting rectangle through Adjusted, so deltas never pile up. A cancel puts the starting
 * rectangle back. m_rect is the state shared by every method, and Track rewrites it while the user
 * drags.
 */
#include "platform/ui/recttracker.h"

#include "platform/ui/dc.h"
#include "platform/ui/wnd.h"

#include <QtCore/QEventLoop>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <functional>

CRectTracker::CRectTracker(LPCRECT lpSrcRect, UINT nStyle) : m_rect(lpSrcRect), m_nStyle(nStyle) {}

// The four corner bits (hitTopLeft..hitBottomLeft, 0..3) are always set. Width decides the top and
// bottom handles, which sit on the horizontal centre; height decides the left and right ones.
// Example with the default size 7: a width of 21 is not more than 21, so there are no top or
// bottom handles; a width of 22 adds them.
UINT CRectTracker::GetHandleMask() const
{
    CRect rect = m_rect;
    rect.NormalizeRect();
    UINT mask = 0x0F; // the corners
    if (rect.Width() > 3 * m_nHandleSize)
        mask |= (1u << hitTop) | (1u << hitBottom);
    if (rect.Height() > 3 * m_nHandleSize)
        mask |= (1u << hitLeft) | (1u << hitRight);
    return mask;
}

// Example for the rectangle (10,10,50,40) with size 7. Inside handles: top-left (10,10,17,17),
// bottom-right (43,33,50,40), top (26,10,33,17), because centreX is 10+(40-7)/2 = 26. Outside
// handles: top-left (3,3,10,10), bottom-right (50,40,57,47). Side handles stay centred whatever
// the style.
CRect CRectTracker::GetHandleRect(int nHandle) const
{
    CRect rect = m_rect;
    rect.NormalizeRect();
    int size = m_nHandleSize;
    // Inside handles sit within the rectangle, outside ones around it.
    int inset = (m_nStyle & resizeOutside) != 0 ? -size : 0;
    int left = rect.left - (inset < 0 ? size : 0);
    int top = rect.top - (inset < 0 ? size : 0);
    int right = rect.right - (inset < 0 ? 0 : size);
    int bottom = rect.bottom - (inset < 0 ? 0 : size);
    int centreX = rect.left + (rect.Width() - size) / 2;
    int centreY = rect.top + (rect.Height() - size) / 2;
    CPoint corner;
    switch (nHandle)
    {
    case hitTopLeft:
        corner = CPoint(left, top);
        break;
    case hitTopRight:
        corner = CPoint(right, top);
        break;
    case hitBottomRight:
        corner = CPoint(right, bottom);
        break;
    case hitBottomLeft:
        corner = CPoint(left, bottom);
        break;
    case hitTop:
        corner = CPoint(centreX, top);
        break;
    case hitRight:
        corner = CPoint(right, centreY);
        break;
    case hitBottom:
        corner = CPoint(centreX, bottom);
        break;
    case hitLeft:
        corner = CPoint(left, centreY);
        break;
    default:
        // hitMiddle, hitNothing and unknown codes have no handle, so the result is an empty
        // rectangle.
        return CRect();
    }
    return CRect(corner.x, corner.y, corner.x + size, corner.y + size);
}

// Right and bottom edges are exclusive. Handles are tested before the body, corners first, so a
// handle that overlaps the body wins. Outside handles can be hit beyond the rectangle. An empty
// normalized rectangle hits nothing at all, handles included.
int CRectTracker::HitTest(CPoint point) const
{
    CRect rect = m_rect;
    rect.NormalizeRect();
    if (rect.IsRectEmpty())
        return hitNothing;
    auto inside = [&point](const CRect& r)
    { return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom; };
    if ((m_nStyle & (resizeInside | resizeOutside)) != 0)
    {
        UINT mask = GetHandleMask();
        for (int handle = hitTopLeft; handle <= hitLeft; ++handle)
            if ((mask & (1u << handle)) != 0 && inside(GetHandleRect(handle)))
                return handle;
    }
    return inside(rect) ? hitMiddle : hitNothing;
}

BOOL CRectTracker::SetCursor(CWnd* pWnd, int nHitTest) const
{
    QWidget* widget = pWnd != nullptr ? pWnd->GetWidget() : nullptr;
    if (widget == nullptr)
        return FALSE;
    // Indexed by the hit code 0..8. Top-left and bottom-right take the diagonal running down to
    // the right; top-right and bottom-left take the other one.
    static const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor,
                                             Qt::SizeBDiagCursor, Qt::SizeVerCursor,   Qt::SizeHorCursor,
                                             Qt::SizeVerCursor,   Qt::SizeHorCursor,   Qt::SizeAllCursor};
    // hitNothing and any code outside 0..8 give back the widget's own cursor.
    if (nHitTest < hitTopLeft || nHitTest > hitMiddle)
    {
        widget->unsetCursor();
        return FALSE;
    }
    widget->setCursor(shapes[nHitTest]);
    return TRUE;
}

// Hatching is drawn first, then the border, then the handles, so the handles stay on top. save and
// restore hand the caller's painter back unchanged.
void CRectTracker::Draw(CDC* pDC) const
{
    QPainter* painter = pDC != nullptr ? pDC->GetPainter() : nullptr;
    CRect rect = m_rect;
    rect.NormalizeRect();
    if (painter == nullptr || rect.IsRectEmpty())
        return;
    painter->save();
    if ((m_nStyle & hatchInside) != 0)
        painter->fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()),
                          QBrush(Qt::black, Qt::BDiagPattern));
    if ((m_nStyle & (solidLine | dottedLine | hatchedBorder)) != 0)
    {
        QPen pen(Qt::black);
        pen.setStyle((m_nStyle & dottedLine) != 0 ? Qt::DotLine : Qt::SolidLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // A one-pixel pen outlines width+1 pixels. Drawing width-1 keeps the border on the last
        // pixels inside the exclusive right and bottom edges.
        painter->drawRect(QRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1));
    }
    if ((m_nStyle & (resizeInside | resizeOutside)) != 0)
    {
        UINT mask = GetHandleMask();
        for (int handle = hitTopLeft; handle <= hitLeft; ++handle)
            if ((mask & (1u << handle)) != 0)
            {
                CRect box = GetHandleRect(handle);
                painter->fillRect(QRect(box.left, box.top, box.Width(), box.Height()), Qt::black);
            }
    }
    painter->restore();
}

// start is the normalized rectangle at the press, and delta is the total movement since the press,
// not since the last event.
CRect CRectTracker::Adjusted(const CRect& start, int nHit, CSize delta) const
{
    CRect rect = start;
    switch (nHit)
    {
    case hitMiddle:
        // A move returns at once and skips the minimum-size rule, because it never changes the
        // size.
        rect.OffsetRect(delta.cx, delta.cy);
        return rect;
    case hitTopLeft:
        rect.left += delta.cx;
        rect.top += delta.cy;
        break;
    case hitTopRight:
        rect.right += delta.cx;
        rect.top += delta.cy;
        break;
    case hitBottomRight:
        rect.right += delta.cx;
        rect.bottom += delta.cy;
        break;
    case hitBottomLeft:
        rect.left += delta.cx;
        rect.bottom += delta.cy;
        break;
    case hitTop:
        rect.top += delta.cy;
        break;
    case hitRight:
        rect.right += delta.cx;
        break;
    case hitBottom:
        rect.bottom += delta.cy;
        break;
    case hitLeft:
        rect.left += delta.cx;
        break;
    default:
        break;
    }
    // A resize keeps the minimum size and never turns the rectangle over.
    if (rect.right - rect.left < m_sizeMin.cx)
    {
        // The edge that moved gives way. Example: start (10,10,50,40), minimum 4, hitLeft with
        // delta.cx 45 gives left 55. The width is -5, left differs from start, so left becomes
        // 50-4 = 46. A right-edge drag would instead set right to left+4.
        if (rect.left != start.left)
            rect.left = rect.right - m_sizeMin.cx;
        else
            rect.right = rect.left + m_sizeMin.cx;
    }
    if (rect.bottom - rect.top < m_sizeMin.cy)
    {
        if (rect.top != start.top)
            rect.top = rect.bottom - m_sizeMin.cy;
        else
            rect.bottom = rect.top + m_sizeMin.cy;
    }
    return rect;
}

namespace
{
// Follows the mouse over the whole application until the left button is
// released or the tracking is cancelled.
class TrackingFilter : public QObject
{
public:
    TrackingFilter(QWidget* widget, std::function<void(QPoint)> moved) : m_widget(widget), m_moved(moved) {}

    // While tracking, every mouse and key event is swallowed (true), so no widget sees them; other
    // events pass through. Only the left release accepts, and only the right button or Escape
    // cancels. Other buttons and keys do nothing.
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type())
        {
        case QEvent::MouseMove:
            m_moved(Position(static_cast<QMouseEvent*>(event)));
            return true;
        case QEvent::MouseButtonRelease:
        {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton)
            {
                // The release point is reported before the loop ends, so the final rectangle
                // matches where the button went up.
                m_moved(Position(mouse));
                Finish(true);
            }
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
                Finish(false);
            return true;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                Finish(false);
            return true;
        default:
            return false;
        }
    }

    // Run by Track. Finish quits it, which lets Track go on after exec.
    QEventLoop loop;
    bool accepted = false;

private:
    // The global position is mapped into the tracked widget, so a drag over other widgets or
    // outside the window still gives that widget's coordinates.
    QPoint Position(QMouseEvent* mouse) const
    {
        return m_widget->mapFromGlobal(mouse->globalPosition()).toPoint();
    }
    void Finish(bool accept)
    {
        accepted = accept;
        loop.quit();
    }

    QWidget* m_widget;
    std::function<void(QPoint)> m_moved;
};
} // namespace

// point is in the window's coordinates. The hit is fixed at the press for the whole drag. The BOOL
// and the second window are not used.
BOOL CRectTracker::Track(CWnd* pWnd, CPoint point, BOOL, CWnd*)
{
    QWidget* widget = pWnd != nullptr ? pWnd->GetWidget() : nullptr;
    int nHit = HitTest(point);
    if (widget == nullptr || nHit == hitNothing)
        return FALSE;
    CRect start = m_rect;
    start.NormalizeRect();
    TrackingFilter filter(widget,
                          [&](QPoint position)
                          {
                              // The rectangle is rebuilt from start and the offset from the press
                              // each time. The window is invalidated only when the rectangle
                              // actually changes.
                              CRect next = Adjusted(start, nHit,
                                                    CSize(position.x() - point.x, position.y() - point.y));
                              if (next != m_rect)
                              {
                                  m_rect = next;
                                  pWnd->Invalidate(FALSE);
                              }
                          });
    // Installing on the application sees events sent to any object. The filter lives on the stack,
    // so it is removed right after the loop.
    qApp->installEventFilter(&filter);
    filter.loop.exec();
    qApp->removeEventFilter(&filter);
    if (!filter.accepted)
    {
        // A cancel restores the normalized start, so a rectangle stored inverted comes back
        // normalized.
        m_rect = start;
        pWnd->Invalidate(FALSE);
        return FALSE;
    }
    // TRUE only when the drag was accepted and ended somewhere else. A release at the press point
    // gives FALSE.
    return m_rect != start;
}
