/*
 * Tests a report-style list view whose cells other than the first column come from an overridden
 * GetCellText. The test view answers from a table keyed by item data and column, and logs every
 * question. SetUp builds a frame holding the view with four columns and three rows, plus a row
 * image list cut from one strip. Each test then paints the view with Paint, reads pixels through
 * Pixel, or changes column widths and selection. It checks the asked cells, where images land,
 * column width snapping, text shortening and the selection highlight.
 */
#include "cfgdesk/listviewex.h"
#include "testing/gui_fixture.h"

#include <QImage>
#include <QWidget>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A red and a green image for the rows and the cells.
const char* const kRedImage[] = {
    "16 16 1 1",        "a c #FF0000",      "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa",
};
const char* const kImages[] = {
    "32 16 2 1",
    "a c #FF0000",
    "b c #00FF00",
    "aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb",
    "aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb",
    "aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb",
    "aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb",
    "aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb",
    "aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb",
    "aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb",
    "aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb",
    "aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb",
    "aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb",
    "aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb",
    "aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb",
    "aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb",
    "aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb",
    "aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb",
    "aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb",
};
// Both strips are registered under names; SetUp loads "ROWIMAGES" by name into the image list.
const BitmapResource kBitmaps[] = {{0, "ROWIMAGES", kImages}, {0, "RED", kRedImage}};
CResourceModule g_resources("cfgdesk_gui_tests", {.bitmaps = kBitmaps});

// A view whose cells come from a table: column 1 an image (green), the
// others texts; it records what it was asked.
class CTableView : public cfgdesk::CListViewEx
{
public:
    std::map<std::pair<DWORD_PTR, int>, std::string> m_texts;
    std::vector<std::pair<DWORD_PTR, int>> m_asked;

    // Column 1 reports an image: isImage is set to 1 and the pointer carries image index 1, the
    // second 16-pixel slice of the strip. Other columns return the table's text, or NULL for a
    // pair that was never filled in.
    LPCTSTR GetCellText(DWORD_PTR dwItemData, int nColumn, int& isImage) override
    {
        m_asked.emplace_back(dwItemData, nColumn);
        isImage = 0;
        if (nColumn == 1)
        {
            isImage = 1;
            return reinterpret_cast<LPCTSTR>(static_cast<INT_PTR>(1));
        }
        auto found = m_texts.find({dwItemData, nColumn});
        // The pointer stays valid only while that map entry is not reassigned.
        return found == m_texts.end() ? NULL : found->second.c_str();
    }
};

// Keeps only the red, green and blue bytes of a COLORREF, so it can be compared with a pixel of
// the grabbed image.
QColor Colour(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

class ListViewExTest : public testkit::GuiTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateEx(0, NULL, "Catalogue", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 500, 260,
                                     NULL, 0));
        m_view = new CTableView;
        // Called before Create. The snapping test expects the image columns to come back to this
        // 32-pixel width.
        m_view->SetImageSize(TRUE, 32, 16);
        ASSERT_TRUE(m_view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 480, 200),
                                   &m_frame, 1));
        // Cuts the strip into 16-pixel-wide images, so index 0 is the first half and index 1 the
        // second.
        ASSERT_TRUE(m_images.Create("ROWIMAGES", 16, 1, CLR_NONE));
        m_view->GetListCtrl().SetImageList(&m_images, LVSIL_SMALL);
        CListCtrl& list = m_view->GetListCtrl();
        list.InsertColumn(0, "", LVCFMT_LEFT, 32);
        list.InsertColumn(1, "", LVCFMT_LEFT, 32);
        list.InsertColumn(2, "Router", LVCFMT_LEFT, 120);
        list.InsertColumn(3, "Address", LVCFMT_RIGHT, 100);
        for (int i = 0; i < 3; ++i)
        {
            // Every row uses image 0 and item data 500 + i. The text table is keyed by that item
            // data rather than by the row index.
            list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, i, "", 0, 0, 0, 500 + i);
            m_view->m_texts[{static_cast<DWORD_PTR>(500 + i), 2}] = "router" + std::to_string(i);
            m_view->m_texts[{static_cast<DWORD_PTR>(500 + i), 3}] = "10.0.0." + std::to_string(i);
        }
        // Lets pending events run so the view is created and laid out before any test reads
        // rectangles.
        ui::driver::ProcessEvents();
    }
    void TearDown() override { m_frame.DestroyWindow(); }

    QImage Paint()
    {
        // Clears the log first, so m_asked holds only the questions asked by this one paint.
        m_view->m_asked.clear();
        return m_view->GetWidget()->grab().toImage();
    }

    // A pixel of the view's client area in the painted image.
    QColor Pixel(const QImage& image, CPoint point)
    {
        // Item and client rectangles are relative to the scroll area's viewport, while the grab
        // covers the whole widget including its border. The point is therefore mapped through the
        // viewport when one exists.
        QWidget* viewport = m_view->GetWidget()->findChild<QWidget*>("qt_scrollarea_viewport");
        QPoint at = viewport != nullptr ? viewport->mapTo(m_view->GetWidget(), QPoint(point.x, point.y))
                                        : QPoint(point.x, point.y);
        return QColor(image.pixel(at));
    }

    CWnd m_frame;
    CTableView* m_view = nullptr; // a view deletes itself with its window
    CImageList m_images;
};

TEST_F(ListViewExTest, TheViewIsAnOwnerDrawnReport)
{
    DWORD style = m_view->GetStyle();
    EXPECT_EQ(static_cast<DWORD>(LVS_REPORT), style & LVS_TYPEMASK);
    EXPECT_TRUE(style & LVS_OWNERDRAWFIXED);
    EXPECT_TRUE(m_view->GetFullRowSel());
}

TEST_F(ListViewExTest, CellsComeFromGetCellText)
{
    Paint();
    // Every further column of every row is asked for, by item data.
    for (DWORD_PTR data : {500, 501, 502})
        for (int column : {1, 2, 3})
            EXPECT_NE(std::find(m_view->m_asked.begin(), m_view->m_asked.end(), std::make_pair(data, column)),
                      m_view->m_asked.end())
                << data << " " << column;
    // Column 0 is never asked for; its image comes from the item itself.
    EXPECT_EQ(std::find_if(m_view->m_asked.begin(), m_view->m_asked.end(),
                           [](const auto& asked) { return asked.second == 0; }),
              m_view->m_asked.end());
}

TEST_F(ListViewExTest, ImagesDrawInTheFirstColumnAndInImageCells)
{
    QImage image = Paint();
    CListCtrl& list = m_view->GetListCtrl();
    CRect icon;
    list.GetItemRect(0, &icon, LVIR_ICON);
    // The pixel is 2 pixels inside the icon rectangle so that it cannot fall on an edge.
    EXPECT_EQ(QColor(Qt::red), Pixel(image, CPoint(icon.left + 2, icon.top + 2)));
    // Column 1 shows image 1 (green) at its top left corner.
    CRect bounds;
    list.GetItemRect(0, &bounds, LVIR_BOUNDS);
    // Column 0 is 32 pixels wide, so column 1 starts 32 pixels right of the row's left bound.
    int cellLeft = bounds.left + list.GetColumnWidth(0);
    EXPECT_EQ(QColor(Qt::green), Pixel(image, CPoint(cellLeft + 2, bounds.top + 2)));
}

TEST_F(ListViewExTest, TheImageColumnsSnapBackToTheImageWidth)
{
    CListCtrl& list = m_view->GetListCtrl();
    // Both image columns are pushed away from 32, one wider and one narrower, while column 2 is
    // set to an ordinary width. This shows that only image columns snap back.
    list.SetColumnWidth(0, 80);
    list.SetColumnWidth(1, 5);
    list.SetColumnWidth(2, 60);
    Paint();
    EXPECT_EQ(32, list.GetColumnWidth(0));
    EXPECT_EQ(32, list.GetColumnWidth(1));
    EXPECT_EQ(60, list.GetColumnWidth(2));
}

TEST_F(ListViewExTest, TextsThatDoNotFitEndInDots)
{
    CClientDC dc(m_view);
    // Even a width of 3 with an offset of 4 keeps the first character and adds the dots.
    EXPECT_EQ(CString("W..."), cfgdesk::CListViewEx::MakeShortString(&dc, "W", 3, 4));
    EXPECT_EQ(CString("router0"), cfgdesk::CListViewEx::MakeShortString(&dc, "router0", 200, 12));
    CString shortened = cfgdesk::CListViewEx::MakeShortString(&dc, "a long router name", 50, 12);
    EXPECT_EQ("...", std::string(shortened.Right(3)));
    // The shortened text plus the offset must fit the 50-pixel width.
    EXPECT_LE(dc.GetTextExtent(shortened).cx + 12, 50);
}

TEST_F(ListViewExTest, SelectionAndItsHighlight)
{
    CListCtrl& list = m_view->GetListCtrl();
    EXPECT_EQ(1, m_view->SetCurSel(1));
    EXPECT_EQ(1, m_view->GetCurSel());
    CRect row;
    list.GetItemRect(1, &row, LVIR_BOUNDS);
    CRect client;
    m_view->GetClientRect(&client);
    // The columns add up to 32 + 32 + 120 + 100 = 284 pixels. A point 3 pixels inside the 480-wide
    // client's right edge therefore lies past the last column, and it is only highlighted if the
    // row is painted to the edge.
    CPoint edge(client.right - 3, row.CenterPoint().y);

    // With the focus the highlight reaches the client's right edge.
    ui::driver::Focus(*m_view);
    EXPECT_EQ(Colour(GetSysColor(COLOR_HIGHLIGHT)), Pixel(Paint(), edge));

    // Without the focus only LVS_SHOWSELALWAYS keeps it.
    CWnd other;
    // A second, focusable child gives the focus somewhere to go.
    ASSERT_TRUE(
        other.Create(NULL, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 210, 50, 230), &m_frame, 2));
    ui::driver::Focus(other);
    EXPECT_EQ(Colour(GetSysColor(COLOR_WINDOW)), Pixel(Paint(), edge));
    m_view->ModifyStyle(0, LVS_SHOWSELALWAYS);
    EXPECT_EQ(Colour(GetSysColor(COLOR_HIGHLIGHT)), Pixel(Paint(), edge));

    // The expected returns are 0 when clearing with -1 and -1 for row 9, which is outside the
    // three rows.
    EXPECT_EQ(0, m_view->SetCurSel(-1));
    EXPECT_EQ(-1, m_view->GetCurSel());
    EXPECT_EQ(-1, m_view->SetCurSel(9));
}
} // namespace
