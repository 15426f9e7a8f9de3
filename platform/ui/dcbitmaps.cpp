// Device contexts beyond painting: a drawing request's DC by handle, memory
// DCs holding a bitmap and copying it out, and DCs for measuring text.
#include "platform/ui/dc.h"

#include "platform/ui/uiinternal.h"

#include <QPainter>

using namespace ui_detail;

// Lets a CDC treat an existing handle as a QPainter, act as a memory DC that only remembers a
// selected bitmap, and copy that bitmap onto its own painter with BitBlt. A memory DC has no
// painter of its own: CreateCompatibleDC only sets the flag, SelectObject stores the bitmap, and
// BitBlt reads it from the source DC. CClientDC attaches to a window's widget for its lifetime.
BOOL CDC::Attach(HDC hDC)
{
    if (hDC == nullptr || m_hDC != nullptr)
        return FALSE;
    auto* painter = static_cast<QPainter*>(hDC);
    AttachPainter(painter, painter->device(), FALSE);
    return TRUE;
}

HDC CDC::Detach()
{
    HDC hDC = m_hDC;
    DetachPainter();
    return hDC;
}

BOOL CDC::CreateCompatibleDC(CDC*)
{
    if (m_hDC != nullptr)
        return FALSE;
    m_bMemory = TRUE;
    m_pBitmap = nullptr;
    return TRUE;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    CBitmap* previous = m_pBitmap;
    if (m_bMemory)
        m_pBitmap = pBitmap;
    return previous;
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    QPainter* painter = GetPainter();
    // Only plain copies (SRCCOPY) from a source DC with a selected bitmap are drawn; any other
    // raster operation returns FALSE.
    if (painter == nullptr || pSrcDC == NULL || dwRop != SRCCOPY || pSrcDC->m_pBitmap == NULL)
        return FALSE;
    QPixmap pixmap = PixmapOf(static_cast<HBITMAP>(pSrcDC->m_pBitmap->GetSafeHandle()));
    if (pixmap.isNull() || nWidth <= 0 || nHeight <= 0)
        return FALSE;
    QPointF target = ToDevice(x, y);
    painter->drawPixmap(target, pixmap, QRectF(xSrc, ySrc, nWidth, nHeight));
    return TRUE;
}

IMPLEMENT_DYNAMIC(CClientDC, CDC)

CClientDC::CClientDC(CWnd* pWnd) : m_pWnd(pWnd)
{
    QWidget* widget = pWnd != nullptr ? pWnd->GetWidget() : nullptr;
    if (widget != nullptr)
        AttachPainter(nullptr, widget, FALSE);
}

CClientDC::~CClientDC()
{
    DetachPainter();
}
