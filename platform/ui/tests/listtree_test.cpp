// List and tree controls: items, item data, states, sorting and searching,
// the notifications the parent hears and may refuse, and drag images.
#include "platform/ui/tests/test_resources.h"
#include "testing/gui_fixture.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QMouseEvent>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace
{
// One record per notification the parent receives; OnNotify fills only the fields the
// notification's structure carries and leaves the rest at -1, zero or null, so a test can read any
// field without checking the code first.
struct Notification
{
    UINT code;
    int item;
    UINT oldState;
    UINT newState;
    HTREEITEM oldItem;
    HTREEITEM newItem;
    UINT action;
};

// Top-level window that logs every WM_NOTIFY from its child controls in arrival order and answers
// each one from a table, so tests can both watch notifications and refuse them.
class CViewParent : public CWnd
{
public:
    std::vector<Notification> log;
    // Result to give per notification code; a code with no entry is answered with 0, and refuseRow
    // can still turn an LVN_ITEMCHANGING answer into TRUE.
    std::map<UINT, LRESULT> answers;
    // Refuses LVN_ITEMCHANGING when row refuseRow would lose its selection.
    int refuseRow = -1;

    // Reduces the log to its codes, in arrival order, so a test can compare the exact sequence
    // with one vector.
    std::vector<UINT> Codes() const
    {
        std::vector<UINT> codes;
        for (const Notification& entry : log)
            codes.push_back(entry.code);
        return codes;
    }

protected:
    // Reads the common header first, because only the code tells which larger structure lParam
    // really points to.
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        Notification entry{header->code, -1, 0, 0, nullptr, nullptr, 0};
        // List and tree notification codes count downward from their FIRST value, so a code in
        // range lies at or below FIRST and at or above KEYDOWN; LVN_KEYDOWN carries a key
        // structure rather than NMLISTVIEW, so it is logged with the item and state fields left at
        // their defaults.
        if (header->code <= LVN_FIRST && header->code >= LVN_KEYDOWN)
        {
            if (header->code != LVN_KEYDOWN)
            {
                auto* list = reinterpret_cast<NMLISTVIEW*>(lParam);
                entry.item = list->iItem;
                entry.oldState = list->uOldState;
                entry.newState = list->uNewState;
            }
        }
        else if (header->code <= TVN_FIRST && header->code >= TVN_KEYDOWN && header->code != TVN_KEYDOWN &&
                 header->code != TVN_BEGINLABELEDIT && header->code != TVN_ENDLABELEDIT)
        {
            // The key-down and label-edit tree notifications carry other structures than
            // NMTREEVIEW and are excluded above, so this cast is reached only for the codes that
            // are left.
            auto* tree = reinterpret_cast<NMTREEVIEW*>(lParam);
            entry.oldItem = tree->itemOld.hItem;
            entry.newItem = tree->itemNew.hItem;
            entry.action = tree->action;
        }
        log.push_back(entry);
        LRESULT answer = 0;
        if (auto found = answers.find(header->code); found != answers.end())
            answer = found->second;
        // Refuses only a loss of selection: with refuseRow 1, a change for row 1 from a state that
        // has LVIS_SELECTED to one without it is answered TRUE, while row 1 gaining selection, or
        // any other row changing, gets the table answer.
        if (header->code == LVN_ITEMCHANGING && entry.item == refuseRow && (entry.oldState & LVIS_SELECTED) &&
            !(entry.newState & LVIS_SELECTED))
            answer = TRUE;
        *pResult = answer;
        // Returning TRUE marks the notification as handled, so the value stored in pResult becomes
        // the reply the control acts on.
        return TRUE;
    }
};

class ListTreeTest : public testkit::GuiTest
{
protected:
    CViewParent parent;
    // Each test starts with a visible 400 by 300 parent; every control is created as its child at
    // the same inner rectangle.
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "Views", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                    CRect(0, 0, 400, 300), nullptr, 0));
    }
};

// Sorts by item data in descending order: a smaller first value returns 1, so data 0, 10 and 20
// end up as 20, 10, 0. It also checks that the application value 42 reaches the callback
// unchanged.
int CALLBACK_ByDataDescending(LPARAM first, LPARAM second, LPARAM sort)
{
    EXPECT_EQ(sort, 42);
    return first < second ? 1 : first > second ? -1 : 0;
}

TEST_F(ListTreeTest, ListControlColumnsItemsAndData)
{
    CListCtrl list;
    ASSERT_TRUE(
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(5, 5, 390, 290), &parent, 10));
    EXPECT_EQ(list.InsertColumn(0, "Address", LVCFMT_LEFT, 120), 0);
    EXPECT_EQ(list.InsertColumn(1, "Mask", LVCFMT_RIGHT, 100), 1);
    EXPECT_EQ(list.InsertColumn(1, "Next hop", LVCFMT_LEFT, 100), 1);
    EXPECT_EQ(list.GetColumnWidth(2), 100);
    for (int row = 0; row < 3; ++row)
    {
        CString address;
        address.Format("10.0.0.%d", row + 1);
        EXPECT_EQ(list.InsertItem(row, address), row);
        list.SetItemText(row, 2, "255.0.0.0");
        list.SetItemData(row, static_cast<DWORD_PTR>(row * 10));
    }
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(1, 0), "10.0.0.2");
    EXPECT_EQ(list.GetItemText(1, 2), "255.0.0.0");
    EXPECT_EQ(list.GetItemText(1, 1), "");
    EXPECT_EQ(list.GetItemData(2), 20u);
    // LVFI_PARAM matches on item data: row 1 was given 1 * 10 = 10.
    LVFINDINFO find{LVFI_PARAM, nullptr, 10, {0, 0}, 0};
    EXPECT_EQ(list.FindItem(&find), 1);
    LVFINDINFO byText{LVFI_STRING | LVFI_PARTIAL, "10.0.0.3", 0, {0, 0}, 0};
    EXPECT_EQ(list.FindItem(&byText), 2);
    EXPECT_TRUE(list.SortItems(CALLBACK_ByDataDescending, 42));
    EXPECT_EQ(list.GetItemText(0, 0), "10.0.0.3");
    EXPECT_EQ(ui::driver::Items(list), (std::vector<CString>{"10.0.0.3", "10.0.0.2", "10.0.0.1"}));
    EXPECT_TRUE(list.DeleteItem(0));
    // Only the three insertions and the deletion are expected here; setting text and data and the
    // sort do not appear in the sequence.
    EXPECT_EQ(parent.Codes(),
              (std::vector<UINT>{LVN_INSERTITEM, LVN_INSERTITEM, LVN_INSERTITEM, LVN_DELETEITEM}));
    // Removing "Next hop" moves "Mask" to column 1. Row 0 is now the former row 1, whose mask text
    // was set in the loop.
    EXPECT_TRUE(list.DeleteColumn(1));
    EXPECT_EQ(list.GetItemText(0, 1), "255.0.0.0");
}

TEST_F(ListTreeTest, SortingAndDeletingKeepTheSelectionOnItsRows)
{
    CListCtrl list;
    ASSERT_TRUE(
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(5, 5, 390, 290), &parent, 10));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    // Rows get data 0, 10, 20 and 30, so the descending sort reverses them and row 0 (data 0)
    // moves to index 3.
    for (int row = 0; row < 4; ++row)
    {
        list.InsertItem(row, "row");
        list.SetItemData(row, static_cast<DWORD_PTR>(row * 10));
    }
    // The first row, current and selected, ends up last; no other row is selected on the way.
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_TRUE(list.SortItems(CALLBACK_ByDataDescending, 42));
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 3);
    EXPECT_EQ(list.GetItemData(3), 0u);

    // Deleting the selected row leaves no row selected.
    EXPECT_TRUE(list.DeleteItem(3));
    EXPECT_EQ(list.GetSelectedCount(), 0u);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // Row 1 (data 20) is selected; deleting row 0 shifts it to index 0, and its selection goes
    // with it.
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
}

TEST_F(ListTreeTest, ListControlStateChangesAreAnnouncedAndMayBeRefused)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                            CRect(5, 5, 390, 290), &parent, 10));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    for (const char* text : {"zero", "one", "two"})
        list.InsertItem(list.GetItemCount(), text);
    parent.log.clear();
    // Selecting and focusing in one call is expected to produce exactly one changing and one
    // changed notification; log[1] is the changed one.
    EXPECT_TRUE(list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 1);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    ASSERT_EQ(parent.Codes(), (std::vector<UINT>{LVN_ITEMCHANGING, LVN_ITEMCHANGED}));
    EXPECT_EQ(parent.log[1].item, 1);
    EXPECT_EQ(parent.log[1].newState & (LVIS_SELECTED | LVIS_FOCUSED),
              static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));

    // The user moves to another row; the row being left refuses.
    parent.refuseRow = 1;
    // The driver acts as the user would. Because row 1 refuses to lose its selection and the list
    // allows only one selected row, row 2 is not selected either.
    ui::driver::SelectItem(list, 2);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    parent.refuseRow = -1;
    parent.log.clear();
    ui::driver::SelectItem(list, 2);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
    ASSERT_FALSE(parent.log.empty());
    // The old row's deselection is reported before the new row's selection, so the first logged
    // item is 1 and the last is 2.
    EXPECT_EQ(parent.log.front().item, 1); // the row left hears first
    EXPECT_EQ(parent.log.back().item, 2);

    // GetNextSelectedItem returns the index at the position and advances it; with one selected row
    // the position is null after the first call.
    POSITION position = list.GetFirstSelectedItemPosition();
    EXPECT_EQ(list.GetNextSelectedItem(position), 2);
    EXPECT_EQ(position, nullptr);
    // LVIS_CUT is kept apart from selection, and LVNI_CUT finds rows that carry it.
    EXPECT_TRUE(list.SetItemState(0, LVIS_CUT, LVIS_CUT));
    EXPECT_EQ(list.GetItemState(0, LVIS_CUT), static_cast<UINT>(LVIS_CUT));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_CUT), 0);
}

TEST_F(ListTreeTest, ListControlColoursAreMessagesASubclassCanSee)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(5, 5, 390, 290), &parent, 10));
    EXPECT_TRUE(list.SetBkColor(RGB(1, 2, 3)));
    EXPECT_EQ(list.GetBkColor(), RGB(1, 2, 3));
    // The wrapper's colour is also returned for the raw LVM_GETBKCOLOR message, so code that
    // handles the message sees the same value.
    EXPECT_EQ(list.SendMessage(LVM_GETBKCOLOR), static_cast<LRESULT>(RGB(1, 2, 3)));
    list.SetTextColor(RGB(9, 9, 9));
    EXPECT_EQ(list.GetTextColor(), RGB(9, 9, 9));
}

TEST_F(ListTreeTest, TreeInsertionOrderAndNavigation)
{
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(5, 5, 390, 290),
                            &parent, 20));
    // Items inserted without a parent or position go last among the roots, so Interfaces comes
    // first and Multilink Bundles second.
    HTREEITEM interfaces = tree.InsertItem("Interfaces");
    HTREEITEM bundles = tree.InsertItem("Multilink Bundles");
    HTREEITEM serial = tree.InsertItem("Serial", interfaces);
    // TVI_FIRST puts Ethernet ahead of Serial, and ISDN is then placed after Ethernet. TVI_SORT
    // places ATM alphabetically, ahead of Ethernet. The children end up as ATM, Ethernet, ISDN,
    // Serial, as checked below.
    HTREEITEM ethernet = tree.InsertItem("Ethernet", interfaces, TVI_FIRST);
    HTREEITEM isdn = tree.InsertItem("ISDN", interfaces, ethernet);
    HTREEITEM atm = tree.InsertItem("ATM", interfaces, TVI_SORT);
    EXPECT_EQ(tree.GetCount(), 6u);
    EXPECT_EQ(tree.GetRootItem(), interfaces);
    EXPECT_EQ(tree.GetNextSiblingItem(interfaces), bundles);
    EXPECT_EQ(tree.GetChildItem(interfaces), atm);
    EXPECT_EQ(tree.GetNextSiblingItem(atm), ethernet);
    EXPECT_EQ(tree.GetNextSiblingItem(ethernet), isdn);
    EXPECT_EQ(tree.GetNextSiblingItem(isdn), serial);
    EXPECT_EQ(tree.GetPrevSiblingItem(atm), nullptr);
    EXPECT_EQ(tree.GetParentItem(serial), interfaces);
    EXPECT_EQ(tree.GetParentItem(interfaces), nullptr);
    EXPECT_TRUE(tree.ItemHasChildren(interfaces));
    EXPECT_FALSE(tree.ItemHasChildren(bundles));
    EXPECT_TRUE(tree.SetItemData(serial, 0x5150));
    EXPECT_EQ(tree.GetItemData(serial), 0x5150u);
    EXPECT_EQ(tree.GetItemText(isdn), "ISDN");
    EXPECT_TRUE(tree.SetItemText(isdn, "ISDN BRI"));
    EXPECT_EQ(tree.GetItemText(isdn), "ISDN BRI");
    EXPECT_TRUE(tree.SetItemState(serial, TVIS_BOLD, TVIS_BOLD));
    EXPECT_EQ(tree.GetItemState(serial, TVIS_BOLD), static_cast<UINT>(TVIS_BOLD));
    EXPECT_TRUE(tree.Expand(interfaces, TVE_EXPAND));
    EXPECT_EQ(tree.GetItemState(interfaces, TVIS_EXPANDED), static_cast<UINT>(TVIS_EXPANDED));
    // The log is still empty, so neither the insertions nor the expansion produced a notification.
    EXPECT_TRUE(parent.log.empty()); // expanding by the program does not notify
    // Once Interfaces is expanded, the next visible item is its first child, ATM.
    EXPECT_EQ(tree.GetNextVisibleItem(interfaces), atm);
    // After the rename the children read ATM, Ethernet, ISDN BRI, Serial, so an alphabetical sort
    // still keeps ISDN right after Ethernet.
    EXPECT_TRUE(tree.SortChildren(interfaces));
    EXPECT_EQ(tree.GetNextSiblingItem(ethernet), isdn);
}

TEST_F(ListTreeTest, TreeSelectionMayBeRefusedAndFollowsDeletion)
{
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(5, 5, 390, 290), &parent, 20));
    HTREEITEM first = tree.InsertItem("first");
    HTREEITEM second = tree.InsertItem("second");
    HTREEITEM third = tree.InsertItem("third");
    // A selection made by the program is announced as a changing and changed pair with action
    // TVC_UNKNOWN; the driver's mouse selection below reports TVC_BYMOUSE.
    EXPECT_TRUE(tree.SelectItem(first));
    EXPECT_EQ(tree.GetSelectedItem(), first);
    ASSERT_EQ(parent.Codes(), (std::vector<UINT>{TVN_SELCHANGING, TVN_SELCHANGED}));
    EXPECT_EQ(parent.log[1].newItem, first);
    EXPECT_EQ(parent.log[1].action, static_cast<UINT>(TVC_UNKNOWN));

    // Answering TRUE to TVN_SELCHANGING refuses both the program's selection, which then returns
    // FALSE, and the user's, which leaves first selected.
    parent.answers[TVN_SELCHANGING] = TRUE;
    EXPECT_FALSE(tree.SelectItem(second));
    ui::driver::SelectTreeItem(tree, third);
    EXPECT_EQ(tree.GetSelectedItem(), first);
    parent.answers.clear();
    parent.log.clear();
    ui::driver::SelectTreeItem(tree, second);
    EXPECT_EQ(tree.GetSelectedItem(), second);
    ASSERT_EQ(parent.Codes(), (std::vector<UINT>{TVN_SELCHANGING, TVN_SELCHANGED}));
    EXPECT_EQ(parent.log[1].oldItem, first);
    EXPECT_EQ(parent.log[1].action, static_cast<UINT>(TVC_BYMOUSE));

    parent.log.clear();
    // Deleting the selected item is expected to report TVN_DELETEITEM first, with the deleted
    // handle in itemOld, and to move the selection to another item.
    EXPECT_TRUE(tree.DeleteItem(second));
    ASSERT_FALSE(parent.log.empty());
    EXPECT_EQ(parent.log.front().code, TVN_DELETEITEM);
    EXPECT_EQ(parent.log.front().oldItem, second);
    EXPECT_NE(tree.GetSelectedItem(), nullptr); // the selection moved on
    EXPECT_NE(tree.GetSelectedItem(), second);
    EXPECT_EQ(tree.GetItemText(second), ""); // a deleted handle is refused
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
}

TEST_F(ListTreeTest, TreeKeysAndHitTestAndDragImages)
{
    CTreeCtrl tree;
    ASSERT_TRUE(
        tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | WS_TABSTOP, CRect(5, 5, 390, 290), &parent, 20));
    CImageList images;
    // Each image in the IDB_ICONS bitmap is 4 pixels wide and magenta marks transparent pixels;
    // the resource is expected to yield two images.
    ASSERT_TRUE(images.Create(IDB_ICONS, 4, 1, RGB(255, 0, 255)));
    EXPECT_EQ(images.GetImageCount(), 2);
    tree.SetImageList(&images, TVSIL_NORMAL);
    // Image 0 is shown normally and image 1 when the item is selected.
    HTREEITEM item = tree.InsertItem("item", 0, 1);
    int image = -1, selected = -1;
    EXPECT_TRUE(tree.GetItemImage(item, image, selected));
    EXPECT_EQ(image, 0);
    EXPECT_EQ(selected, 1);
    tree.SelectItem(item);
    parent.log.clear();
    // The key may produce further notifications, so the test only checks that TVN_KEYDOWN appears
    // among them.
    ui::driver::PressKey(tree, VK_DELETE);
    std::vector<UINT> codes = parent.Codes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), TVN_KEYDOWN), codes.end());

    CRect rect;
    // TRUE asks for the rectangle of the label text alone, so its centre lies on the item and
    // gives TVHT_ONITEM.
    ASSERT_TRUE(tree.GetItemRect(item, &rect, TRUE));
    UINT flags = 0;
    EXPECT_EQ(tree.HitTest(rect.CenterPoint(), &flags), item);
    EXPECT_TRUE(flags & TVHT_ONITEM);
    // The tree has a single item, so a point 100 pixels below its label hits nothing.
    EXPECT_EQ(tree.HitTest(CPoint(rect.left, rect.bottom + 100), &flags), nullptr);

    // The caller owns the drag image returned by CreateDragImage, so unique_ptr deletes it when
    // the test ends.
    std::unique_ptr<CImageList> drag(tree.CreateDragImage(item));
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->GetImageCount(), 1);
    EXPECT_TRUE(drag->BeginDrag(0, CPoint(2, 2)));
    EXPECT_TRUE(CImageList::DragEnter(&tree, CPoint(20, 20)));
    EXPECT_TRUE(CImageList::IsDragShown());
    CPoint before = CImageList::GetDragPosition();
    EXPECT_TRUE(CImageList::DragMove(CPoint(30, 25)));
    // The drag position moves by exactly the distance given, from (20, 20) to (30, 25) gives (10,
    // 5), whatever the hotspot passed to BeginDrag.
    EXPECT_EQ(CImageList::GetDragPosition() - before, CPoint(10, 5));
    // The drop highlight is separate from the selection and is cleared by passing nullptr.
    EXPECT_TRUE(tree.SelectDropTarget(item));
    EXPECT_EQ(tree.GetDropHilightItem(), item);
    CImageList::DragLeave(&tree);
    CImageList::EndDrag();
    EXPECT_FALSE(CImageList::IsDragShown());
    tree.SelectDropTarget(nullptr);
    EXPECT_EQ(tree.GetDropHilightItem(), nullptr);
}

TEST_F(ListTreeTest, MouseCaptureSendsTheMouseToTheCapturingWindow)
{
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    parent.SetCapture();
    EXPECT_EQ(CWnd::GetCapture(), &parent);
    ReleaseCapture();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}
} // namespace

namespace
{
TEST_F(ListTreeTest, PressingAndMovingOnATreeItemBeginsADrag)
{
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(5, 5, 390, 290), &parent, 20));
    HTREEITEM item = tree.InsertItem("drag me");
    CRect rect;
    ASSERT_TRUE(tree.GetItemRect(item, &rect, TRUE));
    // The tree's Qt widget is a scroll area whose viewport receives the mouse, so the events go
    // there, with the item rectangle used as viewport coordinates.
    QWidget* viewport = static_cast<QAbstractScrollArea*>(tree.GetWidget())->viewport();
    QPoint start(rect.CenterPoint().x, rect.CenterPoint().y);
    QMouseEvent press(QEvent::MouseButtonPress, start, viewport->mapToGlobal(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &press);
    QPoint end = start + QPoint(30, 0);
    // A move reports no button as its cause but the left button as held, which is how a drag in
    // progress looks to Qt.
    QMouseEvent move(QEvent::MouseMove, end, viewport->mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, end, viewport->mapToGlobal(end), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &release);
    // Other notifications may come with the press, so the test searches for TVN_BEGINDRAG, which
    // carries the dragged item in itemNew.
    auto begin = std::find_if(parent.log.begin(), parent.log.end(),
                              [](const Notification& entry) { return entry.code == TVN_BEGINDRAG; });
    ASSERT_NE(begin, parent.log.end());
    EXPECT_EQ(begin->newItem, item);
}

TEST_F(ListTreeTest, LabelEditingAsksTheParentBeforeAndAfter)
{
    CTreeCtrl tree;
    ASSERT_TRUE(
        tree.Create(WS_CHILD | WS_VISIBLE | TVS_EDITLABELS | WS_TABSTOP, CRect(5, 5, 390, 290), &parent, 20));
    HTREEITEM item = tree.InsertItem("old name");
    // TRUE to TVN_BEGINLABELEDIT refuses the edit, so EditLabel returns nullptr; for
    // TVN_ENDLABELEDIT, TRUE accepts the typed text.
    parent.answers[TVN_BEGINLABELEDIT] = TRUE; // refused
    EXPECT_EQ(tree.EditLabel(item), nullptr);
    parent.answers[TVN_BEGINLABELEDIT] = FALSE;
    parent.answers[TVN_ENDLABELEDIT] = TRUE; // accepted
    CEdit* editor = tree.EditLabel(item);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(ui::driver::WindowText(*editor), "old name");
    ui::driver::TypeText(*editor, "new name");
    ui::driver::PressKey(*editor, VK_RETURN);
    // Pending events are processed so that the end of the edit, and the parent's answer, take
    // effect before the item text is read.
    ui::driver::ProcessEvents();
    EXPECT_EQ(tree.GetItemText(item), "new name");
    std::vector<UINT> codes = parent.Codes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), TVN_ENDLABELEDIT), codes.end());
}

TEST_F(ListTreeTest, RichEditTextFormatsAndStreams)
{
    CRichEditCtrl edit;
    ASSERT_TRUE(
        edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL, CRect(5, 5, 390, 290), &parent, 30));
    edit.SetWindowText("line one\r\nline two");
    EXPECT_EQ(ui::driver::WindowText(edit), "line one\r\nline two");
    // The line break counts as two characters: 8 + 2 + 8 = 18, and line two starts at index 8 + 2
    // = 10, so selecting 10 to 14 gives "line".
    EXPECT_EQ(edit.GetTextLength(), 18);
    EXPECT_EQ(edit.GetLineCount(), 2);
    EXPECT_EQ(edit.LineIndex(1), 10);
    edit.SetSel(10, 14);
    EXPECT_EQ(edit.GetSelText(), "line");
    CHARFORMAT format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_BOLD | CFM_SIZE | CFM_FACE;
    format.dwEffects = CFE_BOLD;
    format.yHeight = 200; // 10 points
    // "Courier New" and its terminator fit in the face name array, which holds 32 characters.
    std::strcpy(format.szFaceName, "Courier New");
    EXPECT_TRUE(edit.SetDefaultCharFormat(format));
    CHARFORMAT read{};
    edit.GetDefaultCharFormat(read);
    EXPECT_EQ(read.yHeight, 200);
    EXPECT_TRUE(read.dwEffects & CFE_BOLD);

    struct Sink
    {
        std::string bytes;
        // Appends each chunk the control hands over and reports it all as written; returning 0
        // lets the stream go on.
        static DWORD Write(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* written)
        {
            reinterpret_cast<Sink*>(cookie)->bytes.append(reinterpret_cast<const char*>(buffer),
                                                          static_cast<size_t>(count));
            *written = count;
            return 0;
        }
    } sink;
    EDITSTREAM out{reinterpret_cast<DWORD_PTR>(&sink), 0, &Sink::Write};
    // StreamOut is expected to return the number of characters written, the same 18 that
    // GetTextLength reported.
    EXPECT_EQ(edit.StreamOut(SF_TEXT, out), 18);
    EXPECT_EQ(sink.bytes, "line one\r\nline two");

    struct Source
    {
        std::string bytes;
        size_t offset = 0;
        // Hands out at most count bytes from the current offset and moves the offset on, so
        // repeated calls walk through the text and a read of zero bytes marks its end.
        static DWORD Read(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* read)
        {
            auto* source = reinterpret_cast<Source*>(cookie);
            size_t size = std::min(static_cast<size_t>(count), source->bytes.size() - source->offset);
            std::memcpy(buffer, source->bytes.data() + source->offset, size);
            source->offset += size;
            *read = static_cast<LONG>(size);
            return 0;
        }
    } source{"streamed\r\ntext", 0};
    edit.SetEventMask(ENM_CHANGE);
    EDITSTREAM in{reinterpret_cast<DWORD_PTR>(&source), 0, &Source::Read};
    EXPECT_EQ(edit.StreamIn(SF_TEXT, in), 14);
    EXPECT_EQ(ui::driver::WindowText(edit), "streamed\r\ntext");
    // This stream reuses the source object that the first StreamIn already read up to its end.
    EDITSTREAM rtf{reinterpret_cast<DWORD_PTR>(&source), 0, &Source::Read};
    EXPECT_EQ(edit.StreamIn(SF_RTF, rtf), 0); // only plain text is read
    // The failed RTF read is expected to return 0 and leave a non-zero error in the stream
    // structure.
    EXPECT_NE(rtf.dwError, 0u);
}
} // namespace
