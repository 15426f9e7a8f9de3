/*
 * Implements CDC on top of a QPainter and the QPaintDevice it paints on, both held in the private
 * State together with a stack of saved attributes. AttachPainter must come before any drawing;
 * without a painter, the drawing calls return FALSE or draw nothing. Drawing calls pass logical
 * coordinates through ToDevice. ToDevice scales them by the device's DPI over the mapping mode's
 * units per inch, flips y for the metric modes and adds the viewport origin. CPaintDC opens its
 * own painter on the window's widget and attaches it for its lifetime.
 */
#include "platform/ui/dc.h"

#include "platform/ui/uiinternal.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <vector>

using namespace ui_detail;

namespace
{
// Logical units per inch of the metric mapping modes.
double UnitsPerInch(int nMapMode)
{
    // A result of 0 marks MM_TEXT or an unknown mode, and callers test for it. The other values
    // are units in one inch; MM_LOMETRIC counts tenths of a millimetre, so 25.4 mm gives 254.
    switch (nMapMode)
    {
    case MM_LOMETRIC:
        return 254.0;
    case MM_HIMETRIC:
        return 2540.0;
    case MM_LOENGLISH:
        return 100.0;
    case MM_HIENGLISH:
        return 1000.0;
    case MM_TWIPS:
        return 1440.0;
    default:
        return 0.0;
    }
}

// The font a DC draws with before one is selected.
QFont DefaultFont()
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setPointSizeF(10.0);
    return font;
}
} // namespace

struct CDC::State
{
    QPainter* painter = nullptr;
    QPaintDevice* device = nullptr;
    // Each entry holds map mode, viewport origin, font, text colour, background colour and
    // background mode, in the order that SaveDC pushes them and RestoreDC's std::tie reads them.
    std::vector<std::tuple<int, CPoint, CFont*, COLORREF, COLORREF, int>> saved;
};

IMPLEMENT_DYNCREATE(CDC, CObject)

CDC::CDC() : m_state(std::make_unique<State>()) {}

CDC::~CDC() = default;

// The caller keeps ownership of painter and device; m_hDC and m_hAttribDC hold the painter pointer
// as the handle.
void CDC::AttachPainter(QPainter* painter, QPaintDevice* device, BOOL bPrinting)
{
    m_state->painter = painter;
    m_state->device = device;
    m_bPrinting = bPrinting;
    m_hDC = painter;
    m_hAttribDC = painter;
}

void CDC::DetachPainter()
{
    m_state->painter = nullptr;
    m_state->device = nullptr;
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
}

QPainter* CDC::GetPainter() const
{
    return m_state->painter;
}

QPaintDevice* CDC::GetDevice() const
{
    return m_state->device;
}

// Returns 0 with no device or for an unlisted index. A printer reports its paper size and the
// page's offset in device pixels; any other device counts as a page filling the whole device with
// zero offset.
int CDC::GetDeviceCaps(int nIndex) const
{
    QPaintDevice* device = m_state->device;
    if (device == nullptr)
        return 0;
    auto* printer = dynamic_cast<QPrinter*>(device);
    switch (nIndex)
    {
    case LOGPIXELSX:
        return device->logicalDpiX();
    case LOGPIXELSY:
        return device->logicalDpiY();
    case HORZRES:
        return device->width();
    case VERTRES:
        return device->height();
    case HORZSIZE:
        return device->widthMM();
    case VERTSIZE:
        return device->heightMM();
    case PHYSICALWIDTH:
        return printer != nullptr ? static_cast<int>(printer->paperRect(QPrinter::DevicePixel).width())
                                  : device->width();
    case PHYSICALHEIGHT:
        return printer != nullptr ? static_cast<int>(printer->paperRect(QPrinter::DevicePixel).height())
                                  : device->height();
    case PHYSICALOFFSETX:
        return printer != nullptr ? static_cast<int>(printer->pageRect(QPrinter::DevicePixel).left()) : 0;
    case PHYSICALOFFSETY:
        return printer != nullptr ? static_cast<int>(printer->pageRect(QPrinter::DevicePixel).top()) : 0;
    default:
        return 0;
    }
}

// ---- Coordinates

int CDC::SetMapMode(int nMapMode)
{
    int previous = m_nMapMode;
    // An unknown mode leaves the current one in place, yet the previous mode is still returned.
    if (nMapMode == MM_TEXT || UnitsPerInch(nMapMode) > 0)
        m_nMapMode = nMapMode;
    return previous;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    CPoint previous = m_viewportOrg;
    m_viewportOrg = CPoint(x, y);
    return previous;
}

// Gives device pixels per logical unit, for example 600 dpi in MM_LOMETRIC gives 600 / 254 ≈
// 2.362. Returns 1.0 for MM_TEXT or when no device is attached.
double CDC::Scale(bool vertical) const
{
    double perInch = UnitsPerInch(m_nMapMode);
    if (perInch <= 0 || m_state->device == nullptr)
        return 1.0;
    double dpi = vertical ? m_state->device->logicalDpiY() : m_state->device->logicalDpiX();
    return dpi / perInch;
}

QPointF CDC::ToDevice(int x, int y) const
{
    double sy = Scale(true);
    // The metric modes count y upwards.
    double deviceY = m_nMapMode == MM_TEXT ? y : -y * sy;
    // Example at 96 dpi in MM_HIENGLISH with origin (0, 0): (1000, -500) becomes (96, 48), since
    // the scale is 0.096 and y is negated.
    return QPointF(x * Scale(false) + m_viewportOrg.x, deviceY + m_viewportOrg.y);
}

void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const
{
    for (int i = 0; i < nCount; ++i)
    {
        QPointF device = ToDevice(lpPoints[i].x, lpPoints[i].y);
        lpPoints[i].x = static_cast<LONG>(std::lround(device.x()));
        lpPoints[i].y = static_cast<LONG>(std::lround(device.y()));
    }
}

void CDC::LPtoDP(LPRECT lpRect) const
{
    // Treats the RECT as two consecutive POINTs, (left, top) and (right, bottom).
    LPtoDP(reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const
{
    double sx = Scale(false);
    double sy = Scale(true);
    for (int i = 0; i < nCount; ++i)
    {
        // This is the inverse of ToDevice, but each direction rounds to whole numbers. A round
        // trip can therefore shift a point, as in 600 dpi MM_LOMETRIC, where one pixel is 0.42
        // units and rounds to 0.
        double x = (lpPoints[i].x - m_viewportOrg.x) / sx;
        double y = lpPoints[i].y - m_viewportOrg.y;
        y = m_nMapMode == MM_TEXT ? y : -y / sy;
        lpPoints[i].x = static_cast<LONG>(std::lround(x));
        lpPoints[i].y = static_cast<LONG>(std::lround(y));
    }
}

void CDC::DPtoLP(LPRECT lpRect) const
{
    DPtoLP(reinterpret_cast<LPPOINT>(lpRect), 2);
}

// ---- Attributes

CFont* CDC::SelectObject(CFont* pFont)
{
    CFont* previous = m_pFont;
    m_pFont = pFont;
    return previous;
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    COLORREF previous = m_crText;
    m_crText = crColor;
    return previous;
}

COLORREF CDC::SetBkColor(COLORREF crColor)
{
    COLORREF previous = m_crBack;
    m_crBack = crColor;
    return previous;
}

int CDC::SetBkMode(int nBkMode)
{
    int previous = m_nBkMode;
    m_nBkMode = nBkMode;
    return previous;
}

int CDC::SaveDC()
{
    m_state->saved.emplace_back(m_nMapMode, m_viewportOrg, m_pFont, m_crText, m_crBack, m_nBkMode);
    // The returned number is the 1-based position of the entry just pushed, which RestoreDC
    // accepts.
    return static_cast<int>(m_state->saved.size());
}

BOOL CDC::RestoreDC(int nSavedDC)
{
    int count = static_cast<int>(m_state->saved.size());
    // A positive number is that 1-based position, and a negative one counts back from the top.
    // With three saves, -1 and 3 both select index 2, and 2 selects index 1. A value of 0 gives
    // index -1 and fails.
    int index = nSavedDC < 0 ? count + nSavedDC : nSavedDC - 1;
    if (index < 0 || index >= count)
        return FALSE;
    std::tie(m_nMapMode, m_viewportOrg, m_pFont, m_crText, m_crBack, m_nBkMode) = m_state->saved[index];
    // Drops the restored entry and every later one.
    m_state->saved.resize(static_cast<size_t>(index));
    return TRUE;
}

// ---- Drawing

namespace
{
QFont FontForDC(CFont* pFont)
{
    // A font object without a handle draws with the default font.
    if (pFont != nullptr && pFont->m_hObject != nullptr)
        return FontOf(static_cast<HFONT>(pFont->m_hObject));
    return DefaultFont();
}
} // namespace

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    QPainter* painter = m_state->painter;
    if (painter == nullptr || lpszString == nullptr)
        return FALSE;
    // Building the font for the device makes its point size map to that device's resolution, such
    // as a printer's.
    QFont font(FontForDC(m_pFont), m_state->device);
    QFontMetricsF metrics(font, m_state->device);
    QString text = ToQt(CString(lpszString, nCount));
    QPointF origin = ToDevice(x, y);
    painter->save();
    painter->setFont(font);
    // In OPAQUE mode the text's advance width and line height are filled with the background
    // colour first.
    if (m_nBkMode == OPAQUE)
        painter->fillRect(QRectF(origin, QSizeF(metrics.horizontalAdvance(text), metrics.height())),
                          ToQColor(m_crBack));
    painter->setPen(ToQColor(m_crText));
    // The point is the text's top-left corner.
    painter->drawText(QPointF(origin.x(), origin.y() + metrics.ascent()), text);
    painter->restore();
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, const CString& str)
{
    return TextOut(x, y, str, str.GetLength());
}

CPoint CDC::MoveTo(int x, int y)
{
    CPoint previous = m_current;
    m_current = CPoint(x, y);
    return previous;
}

BOOL CDC::LineTo(int x, int y)
{
    QPainter* painter = m_state->painter;
    if (painter != nullptr)
    {
        painter->save();
        QPen pen(Qt::black);
        // The pen is black, one pixel wide at 96 dpi and wider on denser devices, so 600 dpi gives
        // 6.25 pixels.
        pen.setWidthF(
            std::max(1.0, (m_state->device != nullptr ? m_state->device->logicalDpiX() : 96) / 96.0));
        painter->setPen(pen);
        painter->drawLine(ToDevice(m_current.x, m_current.y), ToDevice(x, y));
        painter->restore();
    }
    // The current position moves even when nothing is drawn, and the return value then is FALSE.
    m_current = CPoint(x, y);
    return painter != nullptr;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    QPainter* painter = m_state->painter;
    if (painter == nullptr)
        return FALSE;
    painter->save();
    painter->setPen(Qt::black);
    painter->setBrush(Qt::white);
    // Normalizing is needed because metric modes flip y, which puts the logical top below the
    // bottom in device space.
    painter->drawRect(QRectF(ToDevice(x1, y1), ToDevice(x2, y2)).normalized());
    painter->restore();
    return TRUE;
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    QPainter* painter = m_state->painter;
    if (painter == nullptr || lpRect == nullptr)
        return;
    painter->fillRect(
        QRectF(ToDevice(lpRect->left, lpRect->top), ToDevice(lpRect->right, lpRect->bottom)).normalized(),
        ToQColor(clr));
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    FillRect(lpRect, pBrush != nullptr ? static_cast<HBRUSH>(pBrush->m_hObject) : nullptr);
}

void CDC::FillRect(LPCRECT lpRect, HBRUSH hBrush)
{
    COLORREF color = 0;
    // Fills only when GetBrushColor reports a colour for the handle, and nothing otherwise.
    if (GetBrushColor(hBrush, &color))
        FillSolidRect(lpRect, color);
}

void CDC::DrawFocusRect(LPCRECT lpRect)
{
    QPainter* painter = m_state->painter;
    if (painter == nullptr || lpRect == nullptr)
        return;
    QRectF rect =
        QRectF(ToDevice(lpRect->left, lpRect->top), ToDevice(lpRect->right, lpRect->bottom)).normalized();
    painter->save();
    QPen pen(Qt::black);
    pen.setStyle(Qt::DotLine);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // Shrinking by one pixel on the right and bottom keeps the dotted outline inside the
    // rectangle.
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
    if (lpRect == nullptr)
        return 0;
    QFont font(FontForDC(m_pFont), m_state->device);
    QFontMetricsF metrics(font, m_state->device);
    QRectF rect(ToDevice(lpRect->left, lpRect->top), ToDevice(lpRect->right, lpRect->bottom));
    rect = rect.normalized();
    int flags = 0;
    // DT_CENTER wins over DT_RIGHT and DT_VCENTER over DT_BOTTOM; with neither, text sits at the
    // left and top.
    flags |= (nFormat & DT_CENTER) ? Qt::AlignHCenter : (nFormat & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    flags |= (nFormat & DT_VCENTER)  ? Qt::AlignVCenter
             : (nFormat & DT_BOTTOM) ? Qt::AlignBottom
                                     : Qt::AlignTop;
    if (nFormat & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    if (nFormat & DT_EXPANDTABS)
        flags |= Qt::TextExpandTabs;
    QString text = (nFormat & DT_NOPREFIX) ? ToQt(str) : MnemonicText(str, false);
    QRectF bounds = metrics.boundingRect(rect, flags, text);
    // DT_CALCRECT only measures. lpRect is left unchanged, and the result is the wrapped text's
    // height in device pixels, not logical units.
    if (!(nFormat & DT_CALCRECT) && m_state->painter != nullptr)
    {
        QPainter* painter = m_state->painter;
        painter->save();
        painter->setFont(font);
        painter->setPen(ToQColor(m_crText));
        painter->drawText(rect, flags, text);
        painter->restore();
    }
    return static_cast<int>(std::lround(bounds.height()));
}

CSize CDC::GetTextExtent(const CString& str) const
{
    QFont font(FontForDC(m_pFont), m_state->device);
    QFontMetricsF metrics(font, m_state->device);
    double width = metrics.horizontalAdvance(ToQt(str));
    double height = metrics.height();
    double sx = Scale(false);
    double sy = Scale(true);
    // Measures in device pixels, then divides by the scale. At 600 dpi in MM_LOMETRIC, a width of
    // 236 pixels gives 236 / 2.362 ≈ 100 units, and the height is returned as a positive number.
    return CSize(static_cast<int>(std::lround(width / sx)), static_cast<int>(std::lround(height / sy)));
}

// ---- Printing

int CDC::StartDoc(DOCINFO*)
{
    // StartDoc succeeds only if the attached painter is active. The page and end calls only check
    // that a painter exists, returning 1 or -1, and AbortDoc always returns 1.
    return m_state->painter != nullptr && m_state->painter->isActive() ? 1 : -1;
}

int CDC::StartPage()
{
    return m_state->painter != nullptr ? 1 : -1;
}

int CDC::EndPage()
{
    return m_state->painter != nullptr ? 1 : -1;
}

int CDC::EndDoc()
{
    return m_state->painter != nullptr ? 1 : -1;
}

int CDC::AbortDoc()
{
    if (auto* printer = dynamic_cast<QPrinter*>(m_state->device))
        printer->abort();
    return 1;
}

// ---------------------------------------------------------------------------
// CPaintDC

IMPLEMENT_DYNAMIC(CPaintDC, CDC)

CPaintDC::CPaintDC(CWnd* pWnd) : m_pWnd(pWnd)
{
    // Without a window or widget, the DC stays unattached, though m_pWnd is still kept.
    QWidget* widget = pWnd != nullptr ? pWnd->GetWidget() : nullptr;
    if (widget == nullptr)
        return;
    // Painting is possible only inside the widget's paint event.
    if (widget->paintingActive())
        return;
    m_pOwnPainter = std::make_unique<QPainter>();
    // If begin fails, the painter is dropped and the DC stays unattached, so drawing calls return
    // FALSE.
    if (!m_pOwnPainter->begin(widget))
    {
        m_pOwnPainter.reset();
        return;
    }
    AttachPainter(m_pOwnPainter.get(), widget, FALSE);
}

CPaintDC::~CPaintDC()
{
    // Detaches first, so the DC no longer points at the painter, then ends only the painter this
    // object opened.
    DetachPainter();
    if (m_pOwnPainter)
        m_pOwnPainter->end();
}
