// The caret, stock fonts, brushes, owner-drawn list rows, image list
// drawing and transparent children.
#include "platform/ui/caret.h"
#include "testing/gui_fixture.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

namespace
{
// A 2 by 2 image, the only bitmap of this module, loaded by name in the image list test.
const char* const kRedXpm[] = {"2 2 1 1", "r c #FF0000", "rr", "rr"};
const BitmapResource kBitmaps[] = {{0, "DRAWINGRED", kRedXpm}};
// Registers the bitmap under the module's name during static initialisation, so "DRAWINGRED" can
// be found by name.
CResourceModule g_resources("ui_drawing_tests", {.bitmaps = kBitmaps});

// Each test draws into a visible 300 by 200 popup parent that TearDown destroys.
class DrawingTest : public testkit::GuiTest
{
protected:
    CWnd parent;
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "Drawing", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                    CRect(0, 0, 300, 200), nullptr, 0));
    }
    void TearDown() override { parent.DestroyWindow(); }
};

// A child that paints itself with a brush and counts its paints.
class CPaintedWindow : public CWnd
{
public:
    int m_paints = 0;
    // Built with its colour at construction; the paint test reads that colour back from the brush.
    CBrush m_brush{RGB(0, 0, 255)};

protected:
    // Only WM_PAINT is handled here; everything else goes to the base. The whole client area is
    // filled, so any pixel inside it has the brush colour.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_PAINT)
            return CWnd::WindowProc(message, wParam, lParam);
        ++m_paints;
        CPaintDC dc(this);
        CRect rect;
        GetClientRect(&rect);
        dc.FillRect(&rect, &m_brush);
        return 0;
    }
};

// No caret exists at first, so GetCaretPos fails. A new caret starts hidden and only its owner can
// show it. Hides nest: after two hides and one show the caret stays hidden. A second DestroyCaret
// fails because none is left.
TEST_F(DrawingTest, TheCaretBelongsToOneWindowAndCountsItsHides)
{
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 30), &parent, 1));
    POINT point{};
    EXPECT_FALSE(GetCaretPos(&point));
    ASSERT_TRUE(CreateCaret(child.m_hWnd, nullptr, 1, 15));
    EXPECT_EQ(child.m_hWnd, AfxGetCaretOwner());
    EXPECT_FALSE(AfxIsCaretShown()); // created hidden
    EXPECT_TRUE(ShowCaret(child.m_hWnd));
    EXPECT_TRUE(AfxIsCaretShown());
    EXPECT_TRUE(SetCaretPos(12, 2));
    ASSERT_TRUE(GetCaretPos(&point));
    EXPECT_EQ(12, point.x);
    EXPECT_EQ(2, point.y);
    EXPECT_FALSE(ShowCaret(parent.m_hWnd)); // not its caret
    EXPECT_TRUE(HideCaret(nullptr));
    EXPECT_TRUE(HideCaret(nullptr));
    EXPECT_TRUE(ShowCaret(nullptr));
    EXPECT_FALSE(AfxIsCaretShown()); // still hidden once
    EXPECT_TRUE(DestroyCaret());
    EXPECT_EQ(nullptr, AfxGetCaretOwner());
    EXPECT_FALSE(DestroyCaret());
}

// Unknown stock index 99 is refused. In the fixed font "0" and "W" are equally wide, in the
// variable font "i" is narrower than "W". The old font is selected back before the DC goes.
TEST_F(DrawingTest, StockFontsAreDejaVu)
{
    CFont fixed;
    CFont variable;
    ASSERT_TRUE(fixed.CreateStockObject(ANSI_FIXED_FONT));
    ASSERT_TRUE(variable.CreateStockObject(ANSI_VAR_FONT));
    EXPECT_FALSE(CFont().CreateStockObject(99));
    LOGFONT logFont{};
    fixed.GetLogFont(&logFont);
    EXPECT_STREQ("DejaVu Sans Mono", logFont.lfFaceName);
    CClientDC dc(&parent);
    CFont* pOld = dc.SelectObject(&fixed);
    EXPECT_EQ(dc.GetTextExtent("0").cx, dc.GetTextExtent("W").cx);
    // Advances may be fractional: four cells measure four times one, within a pixel.
    EXPECT_NEAR(dc.GetTextExtent("0").cx * 4, dc.GetTextExtent("0000").cx, 2);
    dc.SelectObject(&variable);
    EXPECT_LT(dc.GetTextExtent("i").cx, dc.GetTextExtent("W").cx);
    dc.SelectObject(pOld);
}

// Grabbing renders the widget, which must deliver at least one WM_PAINT; (5, 5) lies inside the 50
// by 30 client area. A null brush has no colour to report.
TEST_F(DrawingTest, PlainWindowsPaintThroughWmPaintWithBrushes)
{
    CPaintedWindow child;
    ASSERT_TRUE(child.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 40), &parent, 1));
    QImage image = child.GetWidget()->grab().toImage();
    EXPECT_GE(child.m_paints, 1);
    EXPECT_EQ(QColor(0, 0, 255), QColor(image.pixel(5, 5)));
    COLORREF colour = 0;
    EXPECT_TRUE(GetBrushColor(child.m_brush, &colour));
    EXPECT_EQ(RGB(0, 0, 255), colour);
    EXPECT_FALSE(GetBrushColor(nullptr, &colour));
}

// The transparent style on the covering child becomes a widget attribute that lets mouse events
// pass to the window below, and the cover takes no focus.
TEST_F(DrawingTest, ATransparentChildLetsClicksThrough)
{
    struct CClickCounter : public CWnd
    {
        int clicks = 0;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_LBUTTONDOWN)
                ++clicks;
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } below, cover;
    ASSERT_TRUE(below.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 50), &parent, 1));
    ASSERT_TRUE(cover.CreateEx(WS_EX_TRANSPARENT, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 50),
                               &below, 2));
    QWidget* coverWidget = cover.GetWidget();
    EXPECT_TRUE(coverWidget->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(Qt::NoFocus, coverWidget->focusPolicy());
}

// Each owner-drawn row reaches DrawItem with the list type, control id 7, the item data 40 plus
// its index, a width of 200 (the two 100-wide columns) and the selected state on row 1 alone.
TEST_F(DrawingTest, OwnerDrawnListRowsReachDrawItem)
{
    struct CRowList : public CListCtrl
    {
        std::vector<DRAWITEMSTRUCT> requests;
        void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override { requests.push_back(*lpDrawItemStruct); }
    } list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 280, 150),
                            &parent, 7));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    list.InsertColumn(1, "Value", LVCFMT_LEFT, 100);
    for (int i = 0; i < 3; ++i)
        list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, "row", 0, 0, 0, 40 + i);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.GetWidget()->grab();
    ASSERT_GE(list.requests.size(), 3u);
    for (const DRAWITEMSTRUCT& request : list.requests)
    {
        EXPECT_EQ(static_cast<UINT>(ODT_LISTVIEW), request.CtlType);
        EXPECT_EQ(7u, request.CtlID);
        EXPECT_EQ(40u + request.itemID, request.itemData);
        EXPECT_EQ(200, request.rcItem.right - request.rcItem.left);
        EXPECT_EQ(request.itemID == 1, (request.itemState & ODS_SELECTED) != 0);
    }
    // Without the style the list draws its rows itself.
    list.ModifyStyle(LVS_OWNERDRAWFIXED, 0);
    list.requests.clear();
    list.GetWidget()->grab();
    EXPECT_TRUE(list.requests.empty());
}

// A 2-wide bitmap with image width 2 gives one image. DrawEx stretches it to 4 by 4: at (0, 0)
// plainly, so (3, 3) is red, and at (4, 4) blended half with blue, so (5, 5) has both red and blue
// above 100. (6, 1) stays white, and index 5 does not exist.
TEST_F(DrawingTest, ImageListsDrawBlendedAndSized)
{
    CImageList images;
    ASSERT_TRUE(images.Create("DRAWINGRED", 2, 1, CLR_NONE));
    QImage target(8, 8, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    CDC dc;
    dc.AttachPainter(&painter, &target, FALSE);
    EXPECT_TRUE(images.DrawEx(&dc, 0, CPoint(0, 0), CSize(4, 4), CLR_NONE, CLR_NONE, ILD_TRANSPARENT));
    EXPECT_TRUE(images.DrawEx(&dc, 0, CPoint(4, 4), CSize(4, 4), CLR_NONE, RGB(0, 0, 255), ILD_BLEND50));
    EXPECT_FALSE(images.Draw(&dc, 5, CPoint(0, 0), ILD_NORMAL));
    // Detached before painter.end(), so the DC no longer uses the painter once it has ended.
    dc.DetachPainter();
    painter.end();
    EXPECT_EQ(QColor(Qt::red), QColor(target.pixel(3, 3)));
    QColor blended(target.pixel(5, 5));
    EXPECT_GT(blended.blue(), 100);
    EXPECT_GT(blended.red(), 100);
    EXPECT_EQ(QColor(Qt::white), QColor(target.pixel(6, 1)));
}
} // namespace
