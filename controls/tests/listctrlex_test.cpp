/*
 * Tests a list control whose rows can be reordered by mouse drag or by clipboard cut and paste,
 * and which widens partial-row paints to the client edge. The fixture creates the dialog and
 * subclasses its IDC_ROWS control into m_list. It adds two columns and fills five rows whose item
 * data is 100 plus the row's starting index, so Order can recover where each row came from after a
 * move. CDragListDialog counts the drag-list messages the list sends its parent and answers the
 * query that decides whether a drag may start. CCountingList counts DrawItem calls and records
 * each paint's update rectangle. Tests that loop over cases call Fill again so every case starts
 * from the same rows.
 */
#include "controls/controls.h"
#include "controls/tests/test_resources.h"
#include "platform/ui/wndclass.h"
#include "testing/gui_fixture.h"

#include <QImage>
#include <QWidget>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// The dialog of the drag list: it counts the list's messages and answers
// the question before a drag.
class CDragListDialog : public CDialog
{
public:
    // Uses the same template id that SetUp passes to Create.
    CDragListDialog() : CDialog(IDD_DRAGLIST) {}

    // Returned for WM_DRAGLIST_QUERYDRAG: 1 lets a drag start, and a test sets 0 to see the list
    // refuse it.
    LRESULT m_queryAnswer = 1;
    // Each counter grows by one per matching message, so tests can check that a move sends exactly
    // one notice.
    int m_reordered = 0;
    int m_queries = 0;
    int m_moves = 0;
    int m_deleteKeys = 0;

protected:
    // The four drag-list messages are answered here and never reach CDialog::WindowProc; every
    // other message goes on to the base handler.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message)
        {
        case WM_DRAGLIST_REORDERED:
            ++m_reordered;
            return 0;
        case WM_DRAGLIST_QUERYDRAG:
            ++m_queries;
            return m_queryAnswer;
        case WM_DRAGLIST_DRAGMOVE:
            ++m_moves;
            return 0;
        case WM_DRAGLIST_DELETEKEY:
            ++m_deleteKeys;
            return 0;
        default:
            return CDialog::WindowProc(message, wParam, lParam);
        }
    }
};

// A list that counts the rows it drew and records what each paint covers.
class CCountingList : public CListCtrlExDrag
{
public:
    int m_drawn = 0;
    // Holds one entry per WM_PAINT, in order, with the update rectangle as it was before the base
    // paint handled it.
    std::vector<CRect> m_paints;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        // Counted before forwarding, so a test can tell whether owner drawing runs (the count
        // grows) or is off (the count stays 0).
        ++m_drawn;
        CListCtrlExDrag::DrawItem(lpDrawItemStruct);
    }

protected:
    afx_msg void OnPaint()
    {
        CRect update;
        ::GetUpdateRect(m_hWnd, &update, FALSE);
        m_paints.push_back(update);
        CListCtrlExDrag::OnPaint();
    }
    DECLARE_MESSAGE_MAP()
};

// Sends WM_PAINT to the recording OnPaint instead of the base handler.
BEGIN_MESSAGE_MAP(CCountingList, CListCtrlExDrag)
ON_WM_PAINT()
END_MESSAGE_MAP()

class ListCtrlExTest : public testkit::GuiTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dialog.Create(IDD_DRAGLIST));
        m_dialog.ShowWindow(SW_SHOW);
        // Attaches m_list to the control already in the dialog template, so the template's list
        // gets the drag handling and owner drawing.
        ASSERT_TRUE(m_list.SubclassListCtrl(IDC_ROWS, &m_dialog));
        m_list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
        m_list.InsertColumn(1, "Number", LVCFMT_RIGHT, 80);
        // Fills "Row 0" to "Row 4", with 0 to 40 in the second column and item data 100 to 104.
        Fill(5);
        // Lets the dialog lay out and paint before tests measure row rectangles.
        ui::driver::ProcessEvents();
    }
    void TearDown() override { m_dialog.DestroyWindow(); }

    void Fill(int rows)
    {
        // Clears first, so a refill inside a case loop always starts from the same rows.
        m_list.DeleteAllItems();
        for (int i = 0; i < rows; ++i)
        {
            CString name;
            name.Format("Row %d", i);
            // Item data 100 + i travels with the row through moves; for example, the row inserted
            // third has 102, and Order maps it back to 2.
            m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, name, 0, 0, 0, 100 + i);
            CString number;
            number.Format("%d", i * 10);
            m_list.SetItemText(i, 1, number);
        }
    }

    // The rows by their original numbers (item data - 100).
    std::vector<int> Order() const
    {
        std::vector<int> order;
        for (int i = 0; i < m_list.GetItemCount(); ++i)
        {
            // The second-column check catches a move that carried the label and data but not the
            // subitem: a row whose origin is 3 must show "30".
            order.push_back(static_cast<int>(m_list.GetItemData(i)) - 100);
            // Every column moved with its row.
            CString number;
            number.Format("%d", order.back() * 10);
            EXPECT_EQ(number, m_list.GetItemText(i, 1));
        }
        return order;
    }

    CPoint RowCentre(int row) const
    {
        CRect rect;
        // The label rectangle's centre always lies inside the row, so a press or release there
        // lands on the intended item.
        m_list.GetItemRect(row, &rect, LVIR_LABEL);
        return rect.CenterPoint();
    }

    std::vector<int> SelectedRows() const
    {
        std::vector<int> rows;
        // Starting from -1 searches from the top, and each found index continues the search until
        // -1 ends it.
        for (int i = m_list.GetNextItem(-1, LVNI_SELECTED); i != -1; i = m_list.GetNextItem(i, LVNI_SELECTED))
            rows.push_back(i);
        return rows;
    }

    // Puts bytes on the clipboard under the list's format.
    void PutPayload(const std::vector<BYTE>& bytes)
    {
        ASSERT_TRUE(OpenClipboard(m_dialog.m_hWnd));
        EmptyClipboard();
        // The block has the payload's exact size; for an empty payload nothing is copied and a
        // zero-size block is stored.
        HGLOBAL hPayload = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        if (!bytes.empty())
            std::memcpy(GlobalLock(hPayload), bytes.data(), bytes.size());
        GlobalUnlock(hPayload);
        // Stored under the list's own format, so a paste reads it the same way it reads a cut.
        SetClipboardData(CListCtrlExDrag::GetClipboardFormat(), hPayload);
        CloseClipboard();
    }

    std::vector<BYTE> TakePayload()
    {
        std::vector<BYTE> bytes;
        // An empty vector comes back when the clipboard cannot be opened or holds nothing in the
        // list's format.
        if (!OpenClipboard(m_dialog.m_hWnd))
            return bytes;
        if (HANDLE hPayload = GetClipboardData(CListCtrlExDrag::GetClipboardFormat()))
        {
            auto* data = static_cast<const BYTE*>(GlobalLock(hPayload));
            // GlobalSize covers the whole block, so the comparison includes every byte the cut
            // wrote.
            bytes.assign(data, data + GlobalSize(hPayload));
            GlobalUnlock(hPayload);
        }
        CloseClipboard();
        return bytes;
    }

    CDragListDialog m_dialog;
    CCountingList m_list;
};

TEST_F(ListCtrlExTest, DroppingARowMovesItThere)
{
    struct Case
    {
        int from;
        int to;
        std::vector<int> order;
    };
    // The dropped row takes the target index. Dropping 1 on 3 gives 0,2,3,1,4; dropping 3 on 1
    // gives 0,3,1,2,4; dropping 4 on 0 brings the last row to the front.
    const Case cases[] = {
        {1, 3, {0, 2, 3, 1, 4}},
        {3, 1, {0, 3, 1, 2, 4}},
        {4, 0, {4, 0, 1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        Fill(5);
        m_dialog.m_reordered = 0;
        // Presses on the source row and releases on the target, so the list sees a drag begin,
        // mouse moves and a button-up.
        ui::driver::ClickAt(m_list, RowCentre(c.from), RowCentre(c.to));
        EXPECT_EQ(c.order, Order()) << c.from << " on " << c.to;
        // After a drop there is one reorder notice, the drag has ended, the moved row is selected
        // at its new index, no drop highlight is left and the mouse capture is released.
        EXPECT_EQ(1, m_dialog.m_reordered);
        EXPECT_FALSE(m_list.IsDragging());
        EXPECT_EQ(c.to, m_list.GetCurSel());
        EXPECT_EQ(-1, m_list.GetNextItem(-1, LVNI_DROPHILITED));
        EXPECT_EQ(nullptr, CWnd::GetCapture());
    }
}

TEST_F(ListCtrlExTest, TheParentCanRefuseADrag)
{
    m_dialog.m_queryAnswer = 0;
    ui::driver::ClickAt(m_list, RowCentre(1), RowCentre(3));
    // The parent is asked once for the attempted drag, and its refusal leaves the order and the
    // reorder count untouched.
    EXPECT_EQ(1, m_dialog.m_queries);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), Order());
    EXPECT_EQ(0, m_dialog.m_reordered);
}

TEST_F(ListCtrlExTest, OnlyAnUnbrokenSelectionIsDraggedAndOnlyItsFirstRow)
{
    // Six rows, so row 5 can be selected apart from rows 2 and 3.
    Fill(6);
    // Sends LVN_BEGINDRAG to the dialog directly, the route the list's own notification takes, so
    // no real mouse drag is needed.
    auto beginDrag = [&](int row)
    {
        NMLISTVIEW notify{};
        notify.hdr.hwndFrom = m_list.m_hWnd;
        notify.hdr.idFrom = IDC_ROWS;
        notify.hdr.code = LVN_BEGINDRAG;
        notify.iItem = row;
        notify.ptAction = RowCentre(row);
        m_dialog.SendMessage(WM_NOTIFY, IDC_ROWS, reinterpret_cast<LPARAM>(&notify));
    };
    // Rows 2, 3 and 5 are selected with a gap at 4, so the drag from row 3 is refused.
    for (int row : {2, 3, 5})
        m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    beginDrag(3);
    EXPECT_FALSE(m_list.IsDragging());

    // Clearing row 5 leaves the run 2 to 3. The drag starts from row 3, yet the moved row is 2,
    // the first of the run, as the order 2,0,1,3,4,5 shows.
    m_list.SetItemState(5, 0, LVIS_SELECTED);
    beginDrag(3);
    ASSERT_TRUE(m_list.IsDragging());
    CPoint target = RowCentre(0);
    // A move with the button held over row 0 sends one drag-move notice and drop-highlights row 0.
    m_list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(target.x, target.y));
    EXPECT_EQ(1, m_dialog.m_moves);
    EXPECT_EQ(0, m_list.GetNextItem(-1, LVNI_DROPHILITED));
    m_list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(target.x, target.y));
    EXPECT_EQ((std::vector<int>{2, 0, 1, 3, 4, 5}), Order());
    EXPECT_FALSE(m_list.IsDragging());
    EXPECT_EQ(-1, m_list.GetNextItem(-1, LVNI_DROPHILITED));

    // An empty list refuses too.
    m_list.DeleteAllItems();
    // With no rows, a begin-drag for row 0 starts nothing.
    beginDrag(0);
    EXPECT_FALSE(m_list.IsDragging());
}

TEST_F(ListCtrlExTest, ADropOnEmptySpaceOnlyEndsTheDrag)
{
    CRect client;
    m_list.GetClientRect(&client);
    // The release is 3 pixels above the client bottom, below the five rows, where no item lies.
    ui::driver::ClickAt(m_list, RowCentre(1), CPoint(20, client.bottom - 3));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), Order());
    EXPECT_EQ(0, m_dialog.m_reordered);
    EXPECT_FALSE(m_list.IsDragging());
}

TEST_F(ListCtrlExTest, AClickBelowTheRowsKeepsTheSelection)
{
    m_list.SetCurSel(2);
    CRect client;
    m_list.GetClientRect(&client);
    // A press and release at the same empty spot start no drag: the list takes the focus and row 2
    // stays selected.
    ui::driver::ClickAt(m_list, CPoint(20, client.bottom - 3), CPoint(20, client.bottom - 3));
    EXPECT_EQ(std::vector<int>{2}, SelectedRows());
    EXPECT_EQ(m_list.m_hWnd, ::GetFocus());
}

TEST_F(ListCtrlExTest, SetCurSelSelectsAndClears)
{
    EXPECT_EQ(-1, m_list.GetCurSel());
    // SetCurSel returns the index it selected. It returns -1 for 7, which is past the five rows,
    // and 0 when -1 clears the selection.
    EXPECT_EQ(3, m_list.SetCurSel(3));
    EXPECT_EQ(3, m_list.GetCurSel());
    EXPECT_EQ(3, m_list.GetNextItem(-1, LVNI_FOCUSED));
    EXPECT_EQ(-1, m_list.SetCurSel(7));
    EXPECT_EQ(0, m_list.SetCurSel(-1));
    EXPECT_TRUE(SelectedRows().empty());
    EXPECT_EQ(-1, m_list.GetCurSel());
}

TEST_F(ListCtrlExTest, CutAndPasteMoveARowWithOneNotification)
{
    m_list.SetCurSel(4);
    ui::driver::PressKey(m_list, 'X', false, true);
    // The cut only marks row 4 with LVIS_CUT; the order is unchanged until a paste.
    EXPECT_EQ(LVIS_CUT, m_list.GetItemState(4, LVIS_CUT));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), Order());

    // The payload: the archive of one CDragListClipboard (data 104, index 4).
    std::vector<BYTE> expected = {0xFF, 0xFF, 0x01, 0x00, 0x12, 0x00};
    // The class name follows byte by byte, without a terminator, and then the row's data and
    // index.
    for (char ch : std::string("CDragListClipboard"))
        expected.push_back(static_cast<BYTE>(ch));
    for (BYTE b : {104, 0, 0, 0, 4, 0, 0, 0})
        expected.push_back(b);
    EXPECT_EQ(expected, TakePayload());

    m_list.SetCurSel(-1);
    // Clearing first leaves row 0 as the only selected row, which is the paste target.
    m_list.SetCurSel(0);
    ui::driver::PressKey(m_list, 'V', false, true);
    // The paste on row 0 moves the cut row 4 there and sends one reorder notice.
    EXPECT_EQ((std::vector<int>{4, 0, 1, 2, 3}), Order());
    EXPECT_EQ(1, m_dialog.m_reordered);
    EXPECT_EQ(0, m_list.GetCurSel());
    // No message box was shown.
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ListCtrlExTest, ShiftDeleteCutsShiftInsertPastesDeleteAsksTheParent)
{
    m_list.SetCurSel(1);
    ui::driver::PressKey(m_list, VK_DELETE, true);
    EXPECT_EQ(LVIS_CUT, m_list.GetItemState(1, LVIS_CUT));
    // A second cut moves the mark.
    m_list.SetCurSel(-1);
    m_list.SetCurSel(2);
    ui::driver::PressKey(m_list, VK_DELETE, true);
    // The second cut leaves only row 2 marked.
    EXPECT_EQ(0u, m_list.GetItemState(1, LVIS_CUT));
    EXPECT_EQ(LVIS_CUT, m_list.GetItemState(2, LVIS_CUT));
    m_list.SetCurSel(-1);
    m_list.SetCurSel(4);
    ui::driver::PressKey(m_list, VK_INSERT, true);
    // After cutting row 2, a paste at row 4 gives 0,1,3,4,2: the cut row ends at the target index.
    EXPECT_EQ((std::vector<int>{0, 1, 3, 4, 2}), Order());

    // A plain Delete only notifies the parent; the row count stays at 5.
    ui::driver::PressKey(m_list, VK_DELETE);
    EXPECT_EQ(1, m_dialog.m_deleteKeys);
    EXPECT_EQ(5, m_list.GetItemCount());
    // Without a selected row nothing is asked.
    m_list.SetCurSel(-1);
    ui::driver::PressKey(m_list, VK_DELETE);
    EXPECT_EQ(1, m_dialog.m_deleteKeys);
}

TEST_F(ListCtrlExTest, HostilePayloadsAreRefusedAndChangeNothing)
{
    // Builds a payload with the same header as a cut, the class name's length as the fifth byte
    // and the name's characters, followed by the given tail.
    auto payload = [](const char* className, std::vector<BYTE> tail)
    {
        std::vector<BYTE> bytes = {0xFF, 0xFF, 0x01, 0x00, static_cast<BYTE>(std::strlen(className)), 0x00};
        for (const char* at = className; *at != '\0'; ++at)
            bytes.push_back(static_cast<BYTE>(*at));
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    struct Case
    {
        const char* name;
        std::vector<BYTE> bytes;
    };
    const std::vector<BYTE> good = payload("CDragListClipboard", {104, 0, 0, 0, 4, 0, 0, 0});
    // Every case must leave the order unchanged and show one stop-icon "Archive exception" box.
    // The out-of-list case uses index 5 when the rows are 0 to 4.
    const Case cases[] = {
        {"nothing", {}},
        {"truncated", std::vector<BYTE>(good.begin(), good.begin() + 20)},
        {"another class", payload("CByteArray", {0, 0})},
        {"an unknown class", payload("CNoSuchClass", {1, 2, 3, 4, 5, 6, 7, 8})},
        {"an index outside the list", payload("CDragListClipboard", {104, 0, 0, 0, 5, 0, 0, 0})},
        {"a huge index", payload("CDragListClipboard", {104, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"a null object", {0x00, 0x00}},
    };
    for (const Case& c : cases)
    {
        // Clears the previous case's messages, so each case counts only its own box.
        prompter.Clear();
        PutPayload(c.bytes);
        m_list.SetCurSel(-1);
        m_list.SetCurSel(0);
        ui::driver::PressKey(m_list, 'V', false, true);
        EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), Order()) << c.name;
        ASSERT_EQ(1u, Messages().size()) << c.name;
        EXPECT_EQ("Archive exception", Messages()[0]) << c.name;
        EXPECT_EQ(static_cast<UINT>(MB_ICONSTOP), prompter.Messages()[0].type & MB_ICONMASK) << c.name;
    }
    // None of the refused payloads sent a reorder notice.
    EXPECT_EQ(0, m_dialog.m_reordered);
    // The good payload still works.
    PutPayload(good);
    // Row 0 is still selected from the last case, so the good payload moves row 4 to the top.
    ui::driver::PressKey(m_list, 'V', false, true);
    EXPECT_EQ((std::vector<int>{4, 0, 1, 2, 3}), Order());
}

// Highlight bars reach the client edge beyond the last column: a paint of
// part of a row grows to that edge (and leftwards to the columns' end when it
// starts right of them), unless the highlight stops at the last column.
TEST_F(ListCtrlExTest, APaintGrowsToTheClientEdgeForTheHighlight)
{
    CRect client;
    m_list.GetClientRect(&client);
    CRect bounds;
    ASSERT_TRUE(m_list.GetItemRect(0, &bounds, LVIR_BOUNDS));
    // The "right of the columns" case needs empty space past the columns; with 40 pixels or less
    // there, it could not be asked.
    ASSERT_LT(bounds.right + 40, client.right) << "the columns end left of the client edge";
    CRect row;
    m_list.GetItemRect(1, &row, LVIR_BOUNDS);

    struct Case
    {
        const char* name;
        BOOL clientWidth;
        CRect asked;
        CRect painted; // what the last paint covers
    };
    // Within the columns, the paint widens right to client.right. Right of the columns, it also
    // starts at bounds.right - 1. With the client-width highlight off, the paint covers only what
    // was asked.
    const Case cases[] = {
        {"within the columns", TRUE, CRect(row.left, row.top, row.left + 20, row.bottom),
         CRect(row.left, row.top, client.right, row.bottom)},
        {"right of the columns", TRUE, CRect(bounds.right + 20, row.top, bounds.right + 30, row.bottom),
         CRect(bounds.right - 1, row.top, client.right, row.bottom)},
        {"without client-width highlight", FALSE, CRect(row.left, row.top, row.left + 20, row.bottom),
         CRect(row.left, row.top, row.left + 20, row.bottom)},
    };
    for (const Case& c : cases)
    {
        m_list.SetClientWidthSel(c.clientWidth);
        // Lets the setting's own repaint finish before recording starts.
        ui::driver::ProcessEvents();
        m_list.m_paints.clear();
        m_list.InvalidateRect(&c.asked, FALSE);
        // Several rounds give a second paint, caused by the first, time to arrive.
        for (int round = 0; round < 4; ++round)
            ui::driver::ProcessEvents();
        ASSERT_FALSE(m_list.m_paints.empty()) << c.name;
        // The first paint is exactly the invalidated rectangle and the last is the widened one; a
        // limit of two shows the widening does not trigger itself again.
        EXPECT_EQ(c.asked, m_list.m_paints.front()) << c.name;
        EXPECT_EQ(c.painted, m_list.m_paints.back()) << c.name;
        EXPECT_LE(m_list.m_paints.size(), 2u) << c.name << ": one paint more at most";
    }
    // Outside a paint there is nothing to paint.
    CRect none(1, 1, 2, 2);
    // With no update region left, GetUpdateRect returns FALSE and empties the rectangle it was
    // given.
    EXPECT_FALSE(::GetUpdateRect(m_list.m_hWnd, &none, FALSE));
    EXPECT_TRUE(none.IsRectEmpty());
}

TEST_F(ListCtrlExTest, ShortStringsEndInDots)
{
    CClientDC dc(&m_list);
    CString longText = "A rather long text that cannot fit";
    // The width fits "A rather" plus the 4 passed as the last argument, which the check below adds
    // to the shortened text's extent.
    int width = dc.GetTextExtent("A rather").cx + 4;
    EXPECT_EQ(CString("fits"), CListCtrlEx::MakeShortString(&dc, "fits", 200, 4));
    // An empty text with zero width comes back empty.
    EXPECT_EQ(CString(""), CListCtrlEx::MakeShortString(&dc, "", 0, 4));
    // A one-character text that does not fit keeps its character.
    EXPECT_EQ(CString("W..."), CListCtrlEx::MakeShortString(&dc, "W", 2, 4));
    // Even with 12 added and only 2 pixels, the first character is kept before the dots.
    EXPECT_EQ(CString("W..."), CListCtrlEx::MakeShortString(&dc, "WWWW", 2, 12));
    CString shortened = CListCtrlEx::MakeShortString(&dc, longText, width, 4);
    EXPECT_EQ("...", std::string(shortened.Right(3)));
    // The shortened text plus the added 4 fits the width, and everything before the dots is a
    // prefix of the original.
    EXPECT_LE(dc.GetTextExtent(shortened).cx + 4, width);
    EXPECT_EQ(0, longText.Find(shortened.Left(shortened.GetLength() - 3)));
    // Texts are read whole: no length limit.
    CString huge('x', 1000);
    // A 1000-character text with ample width comes back unchanged.
    EXPECT_EQ(huge, CListCtrlEx::MakeShortString(&dc, huge, 1000000, 4));
}

TEST_F(ListCtrlExTest, RowsAreOwnerDrawnWithTheHighlightToTheEdge)
{
    m_list.SetCurSel(1);
    ui::driver::Focus(m_list);
    m_list.m_drawn = 0;
    // grab renders the widget into an image, which runs the owner draw for each visible row.
    QImage image = m_list.GetWidget()->grab().toImage();
    EXPECT_GE(m_list.m_drawn, 5);
    // The highlight of row 1 reaches the client's right edge, past the columns.
    CRect row;
    m_list.GetItemRect(1, &row, LVIR_BOUNDS);
    CRect client;
    m_list.GetClientRect(&client);
    // The sampled pixel must lie right of the columns, so it tests the highlight's extension
    // rather than the row itself.
    ASSERT_LT(row.right, client.right - 4);
    // Client coordinates are relative to the scroll area's viewport, so the point is mapped into
    // the grabbed widget's coordinates.
    QWidget* viewport = m_list.GetWidget()->findChild<QWidget*>("qt_scrollarea_viewport");
    ASSERT_NE(nullptr, viewport);
    QPoint inViewport(client.right - 3, row.CenterPoint().y);
    QPoint inImage = viewport->mapTo(m_list.GetWidget(), inViewport);
    COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(QColor(GetRValue(highlight), GetGValue(highlight), GetBValue(highlight)),
              QColor(image.pixel(inImage)));
    // Switching owner drawing off hands the rows back to the list.
    EXPECT_TRUE(m_list.SetFullRowSel(FALSE));
    EXPECT_FALSE(m_list.GetFullRowSel());
    m_list.m_drawn = 0;
    m_list.GetWidget()->grab();
    EXPECT_EQ(0, m_list.m_drawn);
    EXPECT_TRUE(m_list.SetFullRowSel(TRUE));
}

TEST_F(ListCtrlExTest, Screenshot)
{
    m_list.SetCurSel(1);
    // Row 3 gets a drop highlight next to the selected row 1, so the image shows both states.
    m_list.SetItemState(3, LVIS_DROPHILITED, LVIS_DROPHILITED);
    ui::driver::Focus(m_list);
    ui::driver::ProcessEvents();
    EXPECT_FALSE(SaveScreenshot(m_dialog, "drag_list").empty());
}

TEST_F(ListCtrlExTest, RuntimeClassesCreateByName)
{
    for (const char* name : {"CListCtrlEx", "CListCtrlExDrag", "CDragListClipboard"})
    {
        CRuntimeClass* pClass = CRuntimeClass::FromName(name);
        ASSERT_NE(nullptr, pClass) << name;
        // unique_ptr deletes each object once it has been created by name.
        std::unique_ptr<CObject> object(pClass->CreateObject());
        EXPECT_NE(nullptr, object) << name;
    }
    // The drag list derives from CListCtrlEx, which derives from CListCtrl.
    EXPECT_TRUE(RUNTIME_CLASS(CListCtrlExDrag)->IsDerivedFrom(RUNTIME_CLASS(CListCtrlEx)));
    EXPECT_TRUE(RUNTIME_CLASS(CListCtrlEx)->IsDerivedFrom(RUNTIME_CLASS(CListCtrl)));
}
} // namespace
