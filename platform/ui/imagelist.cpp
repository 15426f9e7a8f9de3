/*
 * Backs CImageList with a heap ImageListData reached through m_hImageList: a vector of equally
 * sized QPixmaps cut from bitmaps. Create builds that data and discards any earlier one. Add,
 * Replace and Remove edit it, and Draw and DrawEx paint one image through the device context's
 * QPainter. The ui_detail helpers hand images to controls as pixmaps or icons. All drag calls
 * share one global DragState: BeginDrag picks the image, DragEnter creates and shows a frameless
 * label, DragMove moves it, and EndDrag deletes the label and clears the state.
 */
#include "platform/ui/imagelist.h"
#include "platform/ui/dc.h"
#include "platform/ui/uiinternal.h"
#include "platform/ui/uiresources.h"

#include <QBitmap>
#include <QImage>
#include <QLabel>
#include <QPainter>

namespace ui_detail
{
// cx and cy are the size of each image; background stays CLR_NONE until SetBkColor changes it.
struct ImageListData
{
    int cx = 16;
    int cy = 16;
    bool masked = false;
    std::vector<QPixmap> images;
    COLORREF background = CLR_NONE;
};

namespace
{
// The handle is the ImageListData pointer itself; a null list gives null.
ImageListData* DataOf(const CImageList* pImageList)
{
    return pImageList != nullptr ? static_cast<ImageListData*>(pImageList->m_hImageList) : nullptr;
}

// Splits a bitmap into images of cx pixels; pixels of the mask colour
// become transparent.
std::vector<QPixmap> CutImages(const QPixmap& bitmap, int cx, int cy, bool useMask, COLORREF mask)
{
    std::vector<QPixmap> images;
    // A width of zero or less would never advance the cutting loop below, so it yields no images.
    if (bitmap.isNull() || cx <= 0)
        return images;
    // Converts to ARGB32 so every scan line is an array of QRgb that can be edited in place.
    QImage image = bitmap.toImage().convertToFormat(QImage::Format_ARGB32);
    if (useMask && mask != CLR_NONE)
    {
        QRgb transparent = ToQColor(mask).rgb();
        for (int y = 0; y < image.height(); ++y)
        {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] & 0x00FFFFFF) == (transparent & 0x00FFFFFF))
                    line[x] = 0;
        }
    }
    // Cuts whole images only: a bitmap 50 wide with cx 16 gives three images, at x 0, 16 and 32,
    // and drops the last 2 columns. A bitmap taller than cy is cropped to cy; a shorter one keeps
    // its own height.
    for (int x = 0; x + cx <= image.width(); x += cx)
        images.push_back(QPixmap::fromImage(image.copy(x, 0, cx, std::min(cy, image.height()))));
    return images;
}

// The drag image shared by all image lists, as the system keeps one.
struct DragState
{
    QPixmap pixmap;
    QPoint hotSpot;
    QPointer<QLabel> window;
    HWND lock = nullptr;
    bool shown = false;
    QPoint screenPosition;
};

DragState& Drag()
{
    // Allocated once and never freed, so the drag state does not depend on any image list's
    // lifetime.
    static auto* state = new DragState;
    return *state;
}

// Turns a point in the lock window's client coordinates into screen coordinates; without a live
// lock window the point is taken as screen coordinates. Subtracting the hot spot puts it under the
// point: client (100,50) mapped to (300,250) with hot spot (8,8) places the window at (292,242).
void PlaceDragWindow(CPoint point)
{
    DragState& drag = Drag();
    QPoint local(point.x, point.y);
    QPoint global = local;
    if (WindowRecord* record = FindRecord(drag.lock); record != nullptr && record->widget)
        global = record->widget->mapToGlobal(local);
    // The position is recorded even with no window, so GetDragPosition still reports it.
    drag.screenPosition = global - drag.hotSpot;
    if (drag.window)
        drag.window->move(drag.screenPosition);
}
} // namespace

QIcon ImageListIcon(const CImageList* pImageList, int nImage)
{
    QPixmap pixmap = ImageListPixmap(pImageList, nImage);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

// Returns a null pixmap for a missing list or an index out of range.
QPixmap ImageListPixmap(const CImageList* pImageList, int nImage)
{
    ImageListData* data = DataOf(pImageList);
    if (data == nullptr || nImage < 0 || static_cast<size_t>(nImage) >= data->images.size())
        return QPixmap();
    return data->images[static_cast<size_t>(nImage)];
}

// The new list is sized to the pixmap and holds it as its only image; the caller owns the list.
CImageList* NewDragImageList(const QPixmap& pixmap)
{
    auto* list = new CImageList;
    list->Create(pixmap.width(), pixmap.height(), ILC_COLOR32 | ILC_MASK, 1, 1);
    DataOf(list)->images.push_back(pixmap);
    return list;
}
} // namespace ui_detail

using namespace ui_detail;

IMPLEMENT_DYNCREATE(CImageList, CObject)

CImageList::~CImageList()
{
    DeleteImageList();
}

// nInitial and nGrow are ignored because the vector grows as needed. Creating again discards the
// earlier images.
BOOL CImageList::Create(int cx, int cy, UINT nFlags, int, int)
{
    if (cx <= 0 || cy <= 0)
        return FALSE;
    EnsureApplication();
    DeleteImageList();
    auto* data = new ImageListData;
    data->cx = cx;
    data->cy = cy;
    data->masked = (nFlags & ILC_MASK) != 0;
    m_hImageList = data;
    return TRUE;
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    return Create(MAKEINTRESOURCE(nBitmapID), cx, nGrow, crMask);
}

BOOL CImageList::Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask)
{
    QPixmap bitmap = PixmapFromResource(lpszBitmapID);
    if (bitmap.isNull() || cx <= 0)
        return FALSE;
    // The image height is the bitmap's height; ILC_MASK is set only when a mask colour is given.
    if (!Create(cx, bitmap.height(), ILC_COLOR32 | (crMask != CLR_NONE ? ILC_MASK : 0), 0, nGrow))
        return FALSE;
    // A bitmap narrower than cx still succeeds, leaving a list with no images.
    DataOf(this)->images = CutImages(bitmap, cx, bitmap.height(), crMask != CLR_NONE, crMask);
    return TRUE;
}

// Deleting a null handle does nothing, so the destructor and Create can both call this on any
// state.
BOOL CImageList::DeleteImageList()
{
    delete static_cast<ImageListData*>(m_hImageList);
    m_hImageList = nullptr;
    return TRUE;
}

int CImageList::GetImageCount() const
{
    ImageListData* data = DataOf(this);
    return data != nullptr ? static_cast<int>(data->images.size()) : 0;
}

BOOL CImageList::GetIconSize(int& cx, int& cy) const
{
    ImageListData* data = DataOf(this);
    if (data == nullptr)
        return FALSE;
    cx = data->cx;
    cy = data->cy;
    return TRUE;
}

// The mask bitmap is ignored, so the images get no transparent colour.
int CImageList::Add(CBitmap* pbmImage, CBitmap*)
{
    return Add(pbmImage, static_cast<COLORREF>(CLR_NONE));
}

// Returns the index of the first added image: a list holding 3 that gains 2 returns 3 and then
// holds 5. It returns -1 without a list, without a bitmap, or when the bitmap is narrower than one
// image.
int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    ImageListData* data = DataOf(this);
    if (data == nullptr || pbmImage == nullptr || pbmImage->m_hObject == nullptr)
        return -1;
    std::vector<QPixmap> images =
        CutImages(PixmapOf(pbmImage->m_hObject), data->cx, data->cy, crMask != CLR_NONE, crMask);
    if (images.empty())
        return -1;
    int first = static_cast<int>(data->images.size());
    data->images.insert(data->images.end(), images.begin(), images.end());
    return first;
}

BOOL CImageList::Remove(int nImage)
{
    ImageListData* data = DataOf(this);
    if (data == nullptr)
        return FALSE;
    // -1 removes every image.
    if (nImage == -1)
    {
        data->images.clear();
        return TRUE;
    }
    if (nImage < 0 || static_cast<size_t>(nImage) >= data->images.size())
        return FALSE;
    // Later images shift down by one index.
    data->images.erase(data->images.begin() + nImage);
    return TRUE;
}

// Only the first cx-wide piece of the bitmap is used, without a mask colour; the image count is
// unchanged.
BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap*)
{
    ImageListData* data = DataOf(this);
    if (data == nullptr || pbmImage == nullptr || nImage < 0 ||
        static_cast<size_t>(nImage) >= data->images.size())
        return FALSE;
    std::vector<QPixmap> images =
        CutImages(PixmapOf(pbmImage->m_hObject), data->cx, data->cy, false, CLR_NONE);
    if (images.empty())
        return FALSE;
    data->images[static_cast<size_t>(nImage)] = images.front();
    return TRUE;
}

COLORREF CImageList::SetBkColor(COLORREF cr)
{
    ImageListData* data = DataOf(this);
    if (data == nullptr)
        return CLR_NONE;
    COLORREF previous = data->background;
    data->background = cr;
    return previous;
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
    return DrawEx(pDC, nImage, pt, SIZE{0, 0}, CLR_DEFAULT, CLR_DEFAULT, nStyle);
}

BOOL CImageList::DrawEx(CDC* pDC, int nImage, POINT pt, SIZE size, COLORREF crBackground,
                        COLORREF crForeground, UINT nStyle)
{
    QPixmap image = ImageListPixmap(this, nImage);
    QPainter* painter = pDC != nullptr ? pDC->GetPainter() : nullptr;
    if (image.isNull() || painter == nullptr)
        return FALSE;
    // A size of 0 keeps the image's own size per dimension: size (32,0) on a 16×16 image draws
    // 32×16.
    QSize target(size.cx > 0 ? size.cx : image.width(), size.cy > 0 ? size.cy : image.height());
    QPixmap drawn = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // BLEND50 wins over BLEND25, giving a tint alpha of 128 or 64 out of 255.
    int blend = (nStyle & ILD_BLEND50) ? 128 : (nStyle & ILD_BLEND25) ? 64 : 0;
    if (blend != 0)
    {
        QColor tint = crForeground == CLR_DEFAULT || crForeground == CLR_NONE
                          ? ToQColor(GetSysColor(COLOR_HIGHLIGHT))
                          : ToQColor(crForeground);
        tint.setAlpha(blend);
        QPainter blender(&drawn);
        // SourceAtop paints the tint only where the image is already opaque, so transparent parts
        // stay clear.
        blender.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        blender.fillRect(drawn.rect(), tint);
    }
    QRect rect(QPoint(pt.x, pt.y), target);
    painter->save();
    // Fills the target rectangle unless ILD_TRANSPARENT or CLR_NONE is given. CLR_DEFAULT takes
    // the list's colour, which is itself CLR_NONE until set, and then nothing is filled.
    if (!(nStyle & ILD_TRANSPARENT) && crBackground != CLR_NONE)
    {
        COLORREF background = crBackground == CLR_DEFAULT ? GetBkColor() : crBackground;
        if (background != CLR_NONE)
            painter->fillRect(rect, ToQColor(background));
    }
    painter->drawPixmap(rect.topLeft(), drawn);
    painter->restore();
    return TRUE;
}

COLORREF CImageList::GetBkColor() const
{
    ImageListData* data = DataOf(this);
    return data != nullptr ? data->background : CLR_NONE;
}

BOOL CImageList::BeginDrag(int nImage, CPoint ptHotSpot)
{
    ImageListData* data = DataOf(this);
    if (data == nullptr || nImage < 0 || static_cast<size_t>(nImage) >= data->images.size())
        return FALSE;
    // A new drag first ends any earlier one, deleting its window.
    EndDrag();
    DragState& drag = Drag();
    drag.pixmap = data->images[static_cast<size_t>(nImage)];
    drag.hotSpot = QPoint(ptHotSpot.x, ptHotSpot.y);
    return TRUE;
}

// Only reports whether a drag image exists; no cursor image is combined with it.
BOOL CImageList::SetDragCursorImage(int, CPoint)
{
    return !Drag().pixmap.isNull();
}

BOOL CImageList::DragEnter(CWnd* pWndLock, CPoint point)
{
    DragState& drag = Drag();
    if (drag.pixmap.isNull())
        return FALSE;
    // Stores the lock window as an HWND and looks it up on every move, so a destroyed window falls
    // back to screen coordinates.
    drag.lock = pWndLock != nullptr ? pWndLock->m_hWnd : nullptr;
    if (!drag.window)
    {
        // A tool-tip window that ignores input floats above the windows without taking the mouse
        // events of the drag beneath it.
        auto* window =
            new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
        window->setAttribute(Qt::WA_TransparentForMouseEvents);
        window->setAttribute(Qt::WA_TranslucentBackground);
        drag.window = window;
    }
    drag.window->setPixmap(drag.pixmap);
    drag.window->resize(drag.pixmap.size());
    PlaceDragWindow(point);
    drag.window->show();
    drag.shown = true;
    return TRUE;
}

BOOL CImageList::DragMove(CPoint pt)
{
    if (Drag().pixmap.isNull())
        return FALSE;
    PlaceDragWindow(pt);
    return TRUE;
}

BOOL CImageList::DragLeave(CWnd*)
{
    DragState& drag = Drag();
    if (drag.window)
        drag.window->hide();
    drag.shown = false;
    return TRUE;
}

BOOL CImageList::DragShowNolock(BOOL bShow)
{
    DragState& drag = Drag();
    if (drag.window)
        drag.window->setVisible(bShow != FALSE);
    // shown is true only when a window exists to show.
    drag.shown = bShow != FALSE && drag.window;
    return TRUE;
}

void CImageList::EndDrag()
{
    DragState& drag = Drag();
    if (drag.window)
    {
        drag.window->hide();
        // deleteLater frees the label once control returns to the event loop; the QPointer then
        // reads null.
        drag.window->deleteLater();
    }
    drag.window = nullptr;
    drag.pixmap = QPixmap();
    drag.lock = nullptr;
    drag.shown = false;
}

BOOL CImageList::IsDragShown()
{
    return Drag().shown;
}

CPoint CImageList::GetDragPosition()
{
    return CPoint(Drag().screenPosition.x(), Drag().screenPosition.y());
}
