/*
 * Maps GDI-style font, bitmap and brush objects onto Qt. Each handle a wrapper stores in m_hObject
 * points to a small heap object (FontObject, BitmapObject or BrushObject) that the wrapper owns. A
 * Create or Load call frees the previous object before storing a new one, DeleteObject frees the
 * object and clears the handle, and destructors call DeleteObject. ToQFont turns a LOGFONT into a
 * QFont based on the application font, while DialogFont and CreatePointFont turn point sizes into
 * negative pixel heights at 96 pixels per inch. Bitmaps come from XPM resources or are blank
 * transparent pixmaps.
 */
#include "platform/ui/gdi.h"
#include "platform/ui/uiinternal.h"
#include "platform/ui/uiresources.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPixmap>

#include <cstring>

namespace ui_detail
{
struct FontObject
{
    // Kept as given so that GetLogFont returns the caller's values rather than values read back
    // from the QFont.
    LOGFONT logFont{};
    QFont font;
};

struct BitmapObject
{
    QPixmap pixmap;
};

struct BrushObject
{
    // Only a colour is stored, and GetBrushColor reads it back.
    COLORREF color;
};

namespace
{
// The faces of the original dialogs are drawn with the desktop's user
// interface font.
bool IsDialogFace(const char* face)
{
    static const char* const dialogFaces[] = {"MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2", "Tahoma",
                                              "System",        "Helv",         "Segoe UI",       ""};
    for (const char* dialogFace : dialogFaces)
        if (AfxCompareNoCase(face, dialogFace) == 0)
            return true;
    return false;
}
} // namespace

// Starts from the application font. DejaVu faces are set by name, dialog faces keep the
// application family, Courier faces or a fixed pitch select the system fixed font, and any other
// face is set by name.
QFont ToQFont(const LOGFONT& logFont)
{
    QFont font = QGuiApplication::font();
    if (std::strncmp(logFont.lfFaceName, "DejaVu", 6) == 0)
        font.setFamily(QString::fromLatin1(logFont.lfFaceName)); // the stock fonts
    else if (!IsDialogFace(logFont.lfFaceName))
    {
        if (AfxCompareNoCase(logFont.lfFaceName, "Courier") == 0 ||
            AfxCompareNoCase(logFont.lfFaceName, "Courier New") == 0 ||
            (logFont.lfPitchAndFamily & 0x03) == FIXED_PITCH)
            font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        else
            font.setFamily(QString::fromLatin1(logFont.lfFaceName));
    }
    // A negative height is used directly as the pixel size. A positive height is scaled to three
    // quarters plus one, with a minimum of 1, so 16 becomes 13. Zero keeps the application font's
    // size.
    if (logFont.lfHeight < 0)
        font.setPixelSize(-logFont.lfHeight);
    else if (logFont.lfHeight > 0)
        font.setPixelSize(std::max(1, logFont.lfHeight * 3 / 4 + 1));
    // FW_DONTCARE leaves the application font's boldness unchanged; any other weight is bold from
    // FW_SEMIBOLD up.
    if (logFont.lfWeight != FW_DONTCARE)
        font.setBold(logFont.lfWeight >= FW_SEMIBOLD);
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    return font;
}

QFont DialogFont(const char* faceName, int pointSize)
{
    LOGFONT logFont{};
    // Points at 96 pixels per inch, as the dialog manager computes them.
    logFont.lfHeight = -((pointSize > 0 ? pointSize : 8) * 96 + 36) / 72;
    logFont.lfWeight = FW_NORMAL;
    std::strncpy(logFont.lfFaceName, faceName != nullptr ? faceName : "", LF_FACESIZE - 1);
    return ToQFont(logFont);
}

QFont FontOf(HFONT hFont)
{
    auto* object = static_cast<FontObject*>(hFont);
    // A null handle yields the application font.
    return object != nullptr ? object->font : QGuiApplication::font();
}

QPixmap PixmapOf(HBITMAP hBitmap)
{
    auto* object = static_cast<BitmapObject*>(hBitmap);
    return object != nullptr ? object->pixmap : QPixmap();
}

HBITMAP NewBitmapHandle(const QPixmap& pixmap)
{
    return new BitmapObject{pixmap};
}

void DeleteBitmapHandle(HBITMAP hBitmap)
{
    delete static_cast<BitmapObject*>(hBitmap);
}

QPixmap PixmapFromResource(LPCTSTR lpszName)
{
    const BitmapResource* resource = AfxFindBitmapResource(lpszName);
    if (resource == nullptr || resource->xpm == nullptr)
        return QPixmap();
    // QPixmap needs a Qt GUI application to exist before it is constructed.
    EnsureApplication();
    return QPixmap(resource->xpm);
}
} // namespace ui_detail

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNCREATE(CFont, CGdiObject)
IMPLEMENT_DYNCREATE(CBitmap, CGdiObject)
IMPLEMENT_DYNCREATE(CBrush, CGdiObject)

CGdiObject::~CGdiObject() = default;

BOOL CGdiObject::DeleteObject()
{
    // The base version frees nothing and only forgets the handle; CFont, CBitmap and CBrush free
    // their own objects.
    m_hObject = nullptr;
    return TRUE;
}

CFont::~CFont()
{
    CFont::DeleteObject();
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
    if (lpLogFont == nullptr)
        return FALSE;
    // Any earlier font is freed first, so a second create call does not leak.
    DeleteObject();
    ui_detail::EnsureApplication();
    auto* object = new ui_detail::FontObject;
    object->logFont = *lpLogFont;
    // The caller's face name may fill the array without a terminator, so one is forced.
    object->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    object->font = ui_detail::ToQFont(object->logFont);
    m_hObject = object;
    return TRUE;
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC*)
{
    LOGFONT logFont{};
    // nPointSize is in tenths of a point. For 120, (11520 + 360) / 720 = 16, giving a height of
    // -16.
    logFont.lfHeight = -(nPointSize * 96 + 360) / 720;
    logFont.lfWeight = FW_NORMAL;
    std::strncpy(logFont.lfFaceName, lpszFaceName != nullptr ? lpszFaceName : "", LF_FACESIZE - 1);
    return CreateFontIndirect(&logFont);
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision,
                       BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename)
{
    LOGFONT logFont{nHeight,         nWidth,     nEscapement, nOrientation,  nWeight,        bItalic,
                    bUnderline,      cStrikeOut, nCharSet,    nOutPrecision, nClipPrecision, nQuality,
                    nPitchAndFamily, {}};
    std::strncpy(logFont.lfFaceName, lpszFacename != nullptr ? lpszFacename : "", LF_FACESIZE - 1);
    return CreateFontIndirect(&logFont);
}

int CFont::GetLogFont(LOGFONT* pLogFont) const
{
    auto* object = static_cast<ui_detail::FontObject*>(m_hObject);
    if (object == nullptr || pLogFont == nullptr)
        return 0;
    *pLogFont = object->logFont;
    // Returns the byte count copied, or 0 when there is no font or no output pointer.
    return static_cast<int>(sizeof(LOGFONT));
}

BOOL CFont::CreateStockObject(int nIndex)
{
    LOGFONT logFont{};
    // The stock fonts are 13 pixels high. DEFAULT_GUI_FONT is 11 pixels and uses a dialog face, so
    // ToQFont keeps the application family for it.
    logFont.lfHeight = -13;
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = ANSI_CHARSET;
    const char* face = nullptr;
    switch (nIndex)
    {
    case ANSI_FIXED_FONT:
        face = "DejaVu Sans Mono";
        logFont.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        break;
    case ANSI_VAR_FONT:
        face = "DejaVu Sans";
        logFont.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        break;
    case DEFAULT_GUI_FONT:
        face = "MS Shell Dlg";
        logFont.lfHeight = -11;
        break;
    default:
        // An unknown index leaves the current font in place.
        return FALSE;
    }
    std::strncpy(logFont.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&logFont);
}

BOOL CFont::DeleteObject()
{
    delete static_cast<ui_detail::FontObject*>(m_hObject);
    m_hObject = nullptr;
    return TRUE;
}

CBitmap::~CBitmap()
{
    CBitmap::DeleteObject();
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    return LoadBitmap(MAKEINTRESOURCE(nIDResource));
}

BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName)
{
    QPixmap pixmap = ui_detail::PixmapFromResource(lpszResourceName);
    // Because the old bitmap is deleted only after a successful load, a failed load keeps it.
    if (pixmap.isNull())
        return FALSE;
    DeleteObject();
    m_hObject = ui_detail::NewBitmapHandle(pixmap);
    return TRUE;
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight)
{
    if (nWidth <= 0 || nHeight <= 0)
        return FALSE;
    ui_detail::EnsureApplication();
    DeleteObject();
    QPixmap pixmap(nWidth, nHeight);
    // Filled so that a new bitmap starts transparent.
    pixmap.fill(Qt::transparent);
    m_hObject = ui_detail::NewBitmapHandle(pixmap);
    return TRUE;
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const
{
    if (m_hObject == nullptr || pBitMap == nullptr)
        return 0;
    QPixmap pixmap = ui_detail::PixmapOf(m_hObject);
    *pBitMap = BITMAP{0, pixmap.width(), pixmap.height(), pixmap.width() * 4, 1, 32, nullptr};
    return static_cast<int>(sizeof(BITMAP));
}

CSize CBitmap::GetSize() const
{
    // A null handle gives a 0 by 0 size.
    QPixmap pixmap = ui_detail::PixmapOf(m_hObject);
    return CSize(pixmap.width(), pixmap.height());
}

BOOL CBitmap::DeleteObject()
{
    if (m_hObject != nullptr)
        ui_detail::DeleteBitmapHandle(m_hObject);
    m_hObject = nullptr;
    return TRUE;
}

// ---------------------------------------------------------------------------
// CBrush

CBrush::~CBrush()
{
    CBrush::DeleteObject();
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    DeleteObject();
    m_hObject = new ui_detail::BrushObject{crColor};
    return TRUE;
}

BOOL CBrush::CreateSysColorBrush(int nIndex)
{
    // The system colour is read once when the brush is made, so later changes to it do not reach
    // the brush.
    return CreateSolidBrush(GetSysColor(nIndex));
}

BOOL CBrush::DeleteObject()
{
    delete static_cast<ui_detail::BrushObject*>(m_hObject);
    m_hObject = nullptr;
    return TRUE;
}

BOOL GetBrushColor(HBRUSH hBrush, COLORREF* pColor)
{
    if (hBrush == nullptr || pColor == nullptr)
        return FALSE;
    *pColor = static_cast<const ui_detail::BrushObject*>(hBrush)->color;
    return TRUE;
}
