/*
 * Implements the band geometry, drawing and hit testing, the band image list shared by all bands,
 * and each profile's ownership of its bands. A band's horizontal extent comes from its hours and
 * minutes: it starts 35 pixels in from the left of the bounds, with one column per hour and half a
 * column when the minute is 30 or more. Its vertical extent comes from its days in CalcRect, or
 * from a given row in Draw. HitTest reads the rect that CalcRect last stored, so CalcRect must run
 * after the times or bounds change. A profile keeps each band's index equal to its position in the
 * array and deletes the bands it removes.
 */
#include "schedule/profile/schedprofile.h"

#include "platform/ui/dc.h"
#include "platform/ui/imagelist.h"
#include "platform/ui/uiresources.h"

#include <memory>

namespace
{
// 16 by 15 images; pure blue is transparent.
const char* const kCallbackXpm[] = {
    "16 15 3 1",        "  c #0000FF",      ". c #000000",      "x c #FFFF00",      "                ",
    "     ......     ", "    .xxxxxx.    ", "   .xx....xx.   ", "  .xx.    .xx.  ", "  .x.      .x.  ",
    "  .x.      ...  ", "  .x.     .xxx. ", "  .x.      .x.  ", "  .xx.      .   ", "   .xx....      ",
    "    .xxxxx.     ", "     .....      ", "                ", "                "};
const char* const kCallBlockingXpm[] = {
    "16 15 3 1",        "  c #0000FF",      ". c #000000",      "x c #FF0000",      "                ",
    "   xx       xx  ", "   xxx     xxx  ", "    xxx   xxx   ", "     xxx xxx    ", "      xxxxx     ",
    "       xxx      ", "      xxxxx     ", "     xxx xxx    ", "    xxx   xxx   ", "   xxx     xxx  ",
    "   xx       xx  ", "                ", "  ............  ", "                "};
const char* const kIMTXpm[] = {"16 15 3 1",        "  c #0000FF",      ". c #000000",      "x c #FFFFFF",
                               "     ......     ", "    .xxxxxx.    ", "   .xxx.xxxx.   ", "  .xxxx.xxxxx.  ",
                               "  .xxxx.xxxxx.  ", "  .xxxx.xxxxx.  ", "  .xxxx....xx.  ", "  .xxxxxxxxxx.  ",
                               "  .xxxxxxxxxx.  ", "  .xxxxxxxxxx.  ", "   .xxxxxxxx.   ", "    .xxxxxx.    ",
                               "     ......     ", "                ", "                "};

// Pairs each band bitmap ID with its image data, for the resource module that serves these IDs.
const BitmapResource kBandBitmaps[] = {
    {IDB_BAND_CALLBACK, nullptr, kCallbackXpm},
    {IDB_BAND_CALLBLOCKING, nullptr, kCallBlockingXpm},
    {IDB_BAND_IMT, nullptr, kIMTXpm},
};

// Half of a column, truncated to whole pixels, when the minute is in the
// second half of its hour.
int HalfColumn(double columnWidth, int minute)
{
    // For example, columnWidth 25.5 with minute 45 gives 12, while minute 29 gives 0.
    return minute >= 30 ? static_cast<int>(columnWidth * 0.5) : 0;
}
} // namespace

std::span<const BitmapResource> GetBandBitmapResources()
{
    return kBandBitmaps;
}

// ---------------------------------------------------------------------------
// CISDNBand

IMPLEMENT_SERIAL(CISDNBand, CObject, 1)
IMPLEMENT_SERIAL(CISDNIMTBand, CISDNBand, 1)
IMPLEMENT_SERIAL(CISDNCallBlockingBand, CISDNBand, 1)
IMPLEMENT_SERIAL(CISDNCallbackBand, CISDNBand, 1)

CISDNBand::CISDNBand()
{
    // The image list exists once the first band does.
    GetImageList();
}

// operator= leaves index alone, so it is set here first. The copy therefore starts with index 0
// and a default rect.
CISDNBand::CISDNBand(const CISDNBand& other) : CObject()
{
    GetImageList();
    index = 0;
    *this = other;
}

CISDNBand& CISDNBand::operator=(const CISDNBand& other)
{
    // Skips self-assignment. index and rect are not copied, so a copied band keeps its own
    // position and its geometry from the last CalcRect.
    if (this != &other)
    {
        hit = other.hit;
        firstDay = other.firstDay;
        lastDay = other.lastDay;
        startHour = other.startHour;
        endHour = other.endHour;
        startMinute = other.startMinute;
        endMinute = other.endMinute;
    }
    return *this;
}

void CISDNBand::SetTimes(int first, int last, int startH, int startM, int endH, int endM)
{
    firstDay = first;
    lastDay = last;
    startHour = startH;
    startMinute = startM;
    endHour = endH;
    endMinute = endM;
}

int CISDNBand::LeftEdge(CRect bounds, double columnWidth) const
{
    // For example, bounds.left 10, columnWidth 20, startHour 8 and startMinute 30 give 45 + 160 +
    // 10 = 215.
    double x0 = bounds.left + 35;
    return static_cast<int>(x0 + startHour * columnWidth + HalfColumn(columnWidth, startMinute));
}

int CISDNBand::RightEdge(CRect bounds, double columnWidth) const
{
    double x0 = bounds.left + 35;
    return static_cast<int>(x0 + endHour * columnWidth + HalfColumn(columnWidth, endMinute));
}

void CISDNBand::CalcRect(CRect bounds, double columnWidth, int rowHeight)
{
    // Rows start one below the day's number, so day 0 begins at rowHeight. For example, top 0,
    // rowHeight 20 and days 0 to 4 give a top of 20 and a bottom of 6*20-4 = 116, which leaves a
    // 4-pixel gap above the next row.
    rect = CRect(LeftEdge(bounds, columnWidth), bounds.top + (firstDay + 1) * rowHeight,
                 RightEdge(bounds, columnWidth), bounds.top + (lastDay + 2) * rowHeight - 4);
}

COLORREF CISDNBand::GetBandColour(int index)
{
    static const COLORREF colours[CISDNBand::MaxBandsPerProfile] = {
        RGB(255, 0, 0), RGB(0, 128, 0), RGB(0, 0, 255), RGB(128, 0, 0), RGB(0, 0, 128)};
    // Indexes 0 to 4 get the five colours, and any other index gets grey.
    return index >= 0 && index < MaxBandsPerProfile ? colours[index] : RGB(128, 128, 128);
}

CImageList* CISDNBand::GetImageList()
{
    // Created on the first call and kept until static destruction. The bitmaps are added in the
    // order IMT, call blocking, callback, so positions 0, 1 and 2 match what each kind's
    // GetImageIndex returns.
    static std::unique_ptr<CImageList> images;
    if (images == nullptr)
    {
        images = std::make_unique<CImageList>();
        images->Create(16, 15, ILC_MASK | ILC_COLOR, 3, 4);
        for (UINT id : {IDB_BAND_IMT, IDB_BAND_CALLBLOCKING, IDB_BAND_CALLBACK})
        {
            CBitmap bitmap;
            if (bitmap.LoadBitmap(id))
                images->Add(&bitmap, RGB(0, 0, 255));
        }
    }
    return images.get();
}

void CISDNBand::Draw(CDC* pDC, CRect bounds, int row, double columnWidth, int rowHeight)
{
    COLORREF oldText = pDC->SetTextColor(RGB(255, 255, 255));
    // Unlike CalcRect, the vertical extent is the given row alone, with the same 4-pixel gap at
    // the bottom.
    CRect area(LeftEdge(bounds, columnWidth), bounds.top + row * rowHeight, RightEdge(bounds, columnWidth),
               bounds.top + (row + 1) * rowHeight - 4);
    // A rectangle with the current (black) pen, filled with the band's colour.
    pDC->FillSolidRect(area, GetBandColour(index));
    // The outline stops one pixel short of right and bottom, because the fill covers the area
    // excluding those edges.
    pDC->MoveTo(area.left, area.top);
    pDC->LineTo(area.right - 1, area.top);
    pDC->LineTo(area.right - 1, area.bottom - 1);
    pDC->LineTo(area.left, area.bottom - 1);
    pDC->LineTo(area.left, area.top);

    double x0 = bounds.left + 35;
    double start = x0 + startHour * columnWidth + HalfColumn(columnWidth, startMinute);
    CString number;
    // The number shown starts at 1, so index 0 reads "1".
    number.Format("%d", index + 1);
    pDC->TextOut(static_cast<int>(start + 2), area.top, number);
    int image = GetImageIndex();
    CImageList* images = GetImageList();
    // The image is drawn only when the band spans more than 3 hours (8 to 12 qualifies, 8 to 11
    // does not) and the kind's image index is in the list. The base class's -1 never draws an
    // image.
    if (endHour - startHour > 3 && image >= 0 && image < images->GetImageCount())
        images->Draw(pDC, image, CPoint(static_cast<int>(start + 10), area.top + 2), ILD_NORMAL);
    pDC->SetTextColor(oldText);
}

BOOL CISDNBand::HitTest(CPoint point)
{
    // Left and top edges count as inside, right and bottom do not. The result is also kept in hit.
    hit = point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
    return hit;
}

CISDNIMTBand& CISDNIMTBand::operator=(const CISDNIMTBand& other)
{
    CISDNBand::operator=(other);
    timer = other.timer;
    return *this;
}

CISDNCallBlockingBand& CISDNCallBlockingBand::operator=(const CISDNCallBlockingBand& other)
{
    CISDNBand::operator=(other);
    action = other.action;
    return *this;
}

CISDNCallbackBand& CISDNCallbackBand::operator=(const CISDNCallbackBand& other)
{
    CISDNBand::operator=(other);
    action = other.action;
    return *this;
}

// ---------------------------------------------------------------------------
// CISDNProfile

IMPLEMENT_SERIAL(CISDNProfile, CObject, 1)
IMPLEMENT_SERIAL(CISDNIMTProfile, CISDNProfile, 1)
IMPLEMENT_SERIAL(CISDNCallBlockingProfile, CISDNProfile, 1)
IMPLEMENT_SERIAL(CISDNCallbackProfile, CISDNProfile, 1)

CISDNProfile::~CISDNProfile()
{
    DeleteAllBands();
}

CISDNProfile& CISDNProfile::operator=(const CISDNProfile& other)
{
    // Only the name is copied; the bands stay as they are.
    m_name = other.m_name;
    return *this;
}

void CISDNProfile::SetName(const char* name)
{
    // A null name becomes empty. For example, " day " is stored as "DAY".
    m_name = name != nullptr ? name : "";
    m_name.MakeUpper();
    m_name.TrimLeft();
    m_name.TrimRight();
}

BOOL CISDNProfile::AddBand(CISDNBand* band)
{
    if (band == nullptr || GetBandCount() >= CISDNBand::MaxBandsPerProfile)
        return FALSE;
    // The index is the count before the add, so bands are numbered 0 to 4 in array order.
    band->index = GetBandCount();
    m_bands.Add(band);
    return TRUE;
}

void CISDNProfile::DeleteBand(int i)
{
    if (i < 0 || i >= GetBandCount())
        return;
    // The band is destroyed before it leaves the array. Later bands move down and are renumbered,
    // so each index still equals its position, which the colour and the drawn number depend on.
    delete m_bands[i];
    m_bands.RemoveAt(i);
    for (int n = 0; n < GetBandCount(); ++n)
        GetBand(n)->index = n;
}

void CISDNProfile::DeleteAllBands()
{
    // Destroys every band, then empties the array. The destructor relies on this to free the bands
    // the profile owns.
    for (int n = 0; n < GetBandCount(); ++n)
        delete m_bands[n];
    m_bands.RemoveAll();
}

CISDNBand* CISDNProfile::GetBand(int i) const
{
    if (i < 0 || i >= GetBandCount())
        return nullptr;
    // AddBand stores only CISDNBand pointers, so the static_cast matches what the array holds.
    return static_cast<CISDNBand*>(m_bands[i]);
}
