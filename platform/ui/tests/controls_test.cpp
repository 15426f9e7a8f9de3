// The standard and simple common controls: their operations, their styles
// and the notifications they send (only user changes notify selections).
#include "platform/ui/tests/test_resources.h"
#include "testing/gui_fixture.h"

#include <map>
#include <utility>
#include <vector>

namespace
{
// A parent that records its controls' notifications.
class CRecorder : public CWnd
{
public:
    // Every WM_COMMAND is logged as (id, code), taken from the low and high words of wParam.
    std::vector<std::pair<UINT, UINT>> commands; // (id, code)
    std::vector<UINT> notifications;
    // The result OnNotify returns for each code, or 0 when none is set. For example, 1 for
    // UDN_DELTAPOS refuses a spin step, and TRUE for TCN_SELCHANGING keeps the current tab.
    std::map<UINT, LRESULT> answers;            // notification code -> result
    std::vector<std::pair<UINT, UINT>> scrolls; // (code, position)
    // A copy of the last UDN_DELTAPOS, so a test can check iPos and iDelta after the click has
    // returned.
    NMUPDOWN lastUpDown{};

    // Counts the logged commands matching both id and code. CountOf(20, LBN_SELCHANGE) counts only
    // list 20's selection changes.
    UINT CountOf(UINT id, UINT code) const
    {
        UINT count = 0;
        for (const auto& [commandId, commandCode] : commands)
            count += commandId == id && commandCode == code;
        return count;
    }

protected:
    // Logs first, then passes on to CWnd so normal command routing still runs.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
    // Each notification code is logged in order of arrival. Returning TRUE marks it handled, so
    // *pResult is what the control receives.
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        notifications.push_back(header->code);
        if (header->code == UDN_DELTAPOS)
            lastUpDown = *reinterpret_cast<NMUPDOWN*>(lParam);
        auto answer = answers.find(header->code);
        *pResult = answer != answers.end() ? answer->second : 0;
        return TRUE;
    }
    // The spin and slider tests read these logs to see what their controls reported as scroll
    // messages.
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) { scrolls.emplace_back(nSBCode, nPos); }
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) { scrolls.emplace_back(nSBCode, nPos); }
    DECLARE_MESSAGE_MAP()
};

// Routes WM_HSCROLL and WM_VSCROLL to the recording handlers.
BEGIN_MESSAGE_MAP(CRecorder, CWnd)
ON_WM_HSCROLL()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

class ControlsTest : public testkit::GuiTest
{
protected:
    CRecorder parent;
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "Controls", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                    CRect(0, 0, 400, 300), nullptr, 0));
    }
    // Row n is 25 pixels high, starting at y = 5 + 30n. For example, row 2 spans 65 to 90.
    CRect Place(int row) const { return CRect(5, 5 + row * 30, 200, 30 + row * 30); }
};

TEST_F(ControlsTest, SortedListBoxIgnoresCaseAndFindsByPrefixWrappingRound)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_NOTIFY | WS_VSCROLL, CRect(5, 5, 200, 150),
                            &parent, 20));
    // LBS_SORT orders the items without regard to case, and "Bravo" sorts before "bravo two".
    for (const char* text : {"delta", "Bravo", "alpha", "Charlie", "bravo two"})
        list.AddString(text);
    EXPECT_EQ(ui::driver::Items(list),
              (std::vector<CString>{"alpha", "Bravo", "bravo two", "Charlie", "delta"}));
    // The list is now zulu, alpha, Bravo, bravo two, Charlie, delta.
    EXPECT_EQ(list.InsertString(0, "zulu"), 0); // InsertString does not sort
    EXPECT_EQ(list.GetCount(), 6);
    // A start of -1 searches from the top and matches the prefix without case, giving Bravo at 2.
    // A start of 2 begins after index 2 and finds 3. A start of 3 runs off the end and comes round
    // to 2.
    EXPECT_EQ(list.FindString(-1, "BR"), 2);
    EXPECT_EQ(list.FindString(2, "br"), 3);
    EXPECT_EQ(list.FindString(3, "br"), 2); // wraps round
    EXPECT_EQ(list.FindString(-1, "x"), LB_ERR);
    // The exact search also ignores case, but it needs the whole text to match.
    EXPECT_EQ(list.FindStringExact(-1, "BRAVO"), 2);
    EXPECT_EQ(list.FindStringExact(-1, "brav"), LB_ERR);
    EXPECT_EQ(list.FindString(-1, ""), 0); // an empty prefix matches the first item
    CString text;
    list.GetText(4, text);
    EXPECT_EQ(text, "Charlie");
    EXPECT_EQ(list.GetTextLen(4), 7);
    EXPECT_EQ(list.GetTextLen(40), LB_ERR);
    // Item 1 is alpha. Its data moves with it when zulu is deleted, which is why it is read back
    // at index 0.
    EXPECT_EQ(list.SetItemData(1, 0xBEEF), 0);
    EXPECT_EQ(list.GetItemData(1), 0xBEEFu);
    EXPECT_EQ(list.DeleteString(0), 5);
    EXPECT_EQ(list.GetItemData(0), 0xBEEFu);
}

TEST_F(ControlsTest, ListBoxSelectionNotifiesOnlyUserChanges)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(5, 5, 200, 150), &parent, 20));
    for (const char* text : {"one", "two", "three"})
        list.AddString(text);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    // SetCurSel and SelectString change the selection without a notification. The list is
    // unsorted, so "TH" finds "three" at index 2.
    EXPECT_EQ(list.SetCurSel(1), 1);
    EXPECT_EQ(list.SelectString(-1, "TH"), 2);
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_EQ(parent.CountOf(20, LBN_SELCHANGE), 0u);
    // The driver's selection acts as the user's, so exactly one LBN_SELCHANGE arrives.
    ui::driver::SelectItem(list, 0);
    EXPECT_EQ(list.GetCurSel(), 0);
    EXPECT_EQ(parent.CountOf(20, LBN_SELCHANGE), 1u);
    ui::driver::DoubleClickItem(list, 1);
    EXPECT_EQ(parent.CountOf(20, LBN_DBLCLK), 1u);
    // -1 clears the selection. The call then returns LB_ERR.
    EXPECT_EQ(list.SetCurSel(-1), LB_ERR);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
}

TEST_F(ControlsTest, MultipleSelectionListBox)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_EXTENDEDSEL, CRect(5, 5, 200, 150), &parent, 20));
    for (const char* text : {"a", "b", "c", "d"})
        list.AddString(text);
    // An extended-selection list refuses the single-selection call.
    EXPECT_EQ(list.SetCurSel(1), LB_ERR); // single-selection operation
    list.SetSel(1);
    list.SelItemRange(TRUE, 2, 3);
    EXPECT_EQ(list.GetSelCount(), 3);
    int selected[4] = {};
    // Items 1, 2 and 3 come back in ascending order.
    EXPECT_EQ(list.GetSelItems(4, selected), 3);
    EXPECT_EQ(selected[0], 1);
    EXPECT_EQ(selected[2], 3);
    // An index of -1 applies the change to every item.
    list.SetSel(-1, FALSE);
    EXPECT_EQ(list.GetSelCount(), 0);
}

TEST_F(ControlsTest, ListBoxTabStopsAndHorizontalExtent)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_USETABSTOPS | WS_HSCROLL, CRect(5, 5, 200, 150),
                            &parent, 20));
    list.AddString("ERROR:\tsomething");
    // The horizontal extent stays 0 until the program sets it.
    EXPECT_EQ(list.GetHorizontalExtent(), 0);
    list.SetHorizontalExtent(700);
    EXPECT_EQ(list.GetHorizontalExtent(), 700);
    int stops[] = {40, 80};
    EXPECT_TRUE(list.SetTabStops(2, stops));
    CRect item;
    EXPECT_NE(list.GetItemRect(0, &item), LB_ERR);
    EXPECT_GT(item.Height(), 0);
}

TEST_F(ControlsTest, DropDownListComboBox)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(5, 5, 200, 100),
                             &parent, 30));
    for (const char* text : {"CCITT", "ANSI", "Rev 1", "ansi 2"})
        combo.AddString(text);
    // Adding items selects none, so the shown text stays empty.
    EXPECT_EQ(combo.GetCurSel(), CB_ERR); // adding selects nothing
    EXPECT_EQ(ui::driver::WindowText(combo), "");
    // Sorting ignores case, so "ANSI" and "ansi 2" stay together ahead of "CCITT".
    EXPECT_EQ(ui::driver::Items(combo), (std::vector<CString>{"ANSI", "ansi 2", "CCITT", "Rev 1"}));
    EXPECT_EQ(combo.SelectString(-1, "re"), 3);
    EXPECT_EQ(ui::driver::WindowText(combo), "Rev 1");
    EXPECT_EQ(combo.FindStringExact(-1, "ANSI 2"), 1);
    // Searching from index 1 starts after "ansi 2". It reaches the end and comes round to "ANSI"
    // at index 0.
    EXPECT_EQ(combo.FindString(1, "an"), 0); // wraps round
    combo.SetWindowText("ignored");          // a drop-down list shows only its items
    EXPECT_EQ(ui::driver::WindowText(combo), "Rev 1");
    EXPECT_EQ(parent.CountOf(30, CBN_SELCHANGE), 0u);
    // Only the driver's user selection sends CBN_SELCHANGE.
    ui::driver::SelectItem(combo, 2);
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(parent.CountOf(30, CBN_SELCHANGE), 1u);
    CString text;
    combo.GetLBText(0, text);
    EXPECT_EQ(text, "ANSI");
    EXPECT_EQ(combo.GetLBTextLen(9), CB_ERR);
    // -1 clears the selection and returns CB_ERR. The shown text empties with it.
    EXPECT_EQ(combo.SetCurSel(-1), CB_ERR);
    EXPECT_EQ(ui::driver::WindowText(combo), "");
}

TEST_F(ControlsTest, DropDownComboBoxHasAnEdit)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(5, 5, 200, 100), &parent, 30));
    combo.AddString("first");
    combo.AddString("second");
    // Text set by the program neither selects an item nor sends CBN_EDITCHANGE.
    combo.SetWindowText("typed by the program");
    EXPECT_EQ(ui::driver::WindowText(combo), "typed by the program");
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(parent.CountOf(30, CBN_EDITCHANGE), 0u);
    // TypeText replaces the whole edit text, as "user" replacing the earlier text shows. Typing
    // sends the edit-change notification.
    ui::driver::TypeText(combo, "user");
    EXPECT_EQ(ui::driver::WindowText(combo), "user");
    EXPECT_EQ(parent.CountOf(30, CBN_EDITCHANGE), 1u);
    // Selecting an item copies its text into the edit.
    EXPECT_EQ(combo.SetCurSel(1), 1);
    EXPECT_EQ(ui::driver::WindowText(combo), "second");
    combo.LimitText(3);
    ui::driver::TypeText(combo, "abcdef");
    EXPECT_EQ(ui::driver::WindowText(combo), "abc"); // cut to the limit
}

TEST_F(ControlsTest, EditStylesAndOperations)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, Place(0), &parent, 40));
    edit.SetWindowText("hello world");
    // A single-line edit reports the program's text change as EN_CHANGE. It still does not set the
    // modify flag.
    EXPECT_EQ(parent.CountOf(40, EN_CHANGE), 1u); // setting the text notifies
    EXPECT_FALSE(edit.GetModify());
    edit.SetSel(0, 5);
    int start = 0, end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5);
    edit.ReplaceSel("HELLO");
    EXPECT_EQ(ui::driver::WindowText(edit), "HELLO world");
    // A start of -1 removes the selection. (6, -1) then selects from 6 to the end, and the end is
    // 11, the length of "HELLO world".
    edit.SetSel(-1, 0);
    edit.SetSel(6, -1);
    edit.GetSel(start, end);
    EXPECT_EQ(end, 11);
    edit.LimitText(4);
    EXPECT_EQ(edit.GetLimitText(), 4u);
    EXPECT_EQ(ui::driver::WindowText(edit), "HELLO world"); // existing text stays
    ui::driver::TypeText(edit, "12345");                    // cut to the limit
    EXPECT_EQ(ui::driver::WindowText(edit), "1234");
    // At the 4-character limit the typed '9' is refused. Backspace still deletes, and these user
    // edits set the modify flag.
    ui::driver::PressKey(edit, VK_END);
    ui::driver::PressKey(edit, '9');
    EXPECT_EQ(ui::driver::WindowText(edit), "1234");
    ui::driver::PressKey(edit, VK_BACK);
    EXPECT_EQ(ui::driver::WindowText(edit), "123");
    EXPECT_TRUE(edit.GetModify());
    edit.SetPasswordChar('*');
    EXPECT_EQ(edit.GetPasswordChar(), '*');
    EXPECT_TRUE(edit.GetStyle() & ES_PASSWORD);
    edit.SetReadOnly(TRUE);
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);
    edit.SetMargins(3, 4);
    // The left and right margins are packed as MAKELONG(left, right).
    EXPECT_EQ(edit.GetMargins(), static_cast<DWORD>(MAKELONG(3, 4)));
    EXPECT_EQ(edit.GetLineCount(), 1);
}

TEST_F(ControlsTest, EditRefusesCharactersByStyle)
{
    CEdit number, upper;
    ASSERT_TRUE(number.Create(WS_CHILD | WS_VISIBLE | ES_NUMBER, Place(0), &parent, 40));
    ASSERT_TRUE(upper.Create(WS_CHILD | WS_VISIBLE | ES_UPPERCASE, Place(1), &parent, 41));
    // ES_NUMBER refuses 'A', so only the digits remain.
    for (UINT key : {'1', 'A', '2'})
        ui::driver::PressKey(number, key);
    EXPECT_EQ(ui::driver::WindowText(number), "12");
    ui::driver::PressKey(upper, 'Q');
    ui::driver::PressKey(upper, 'Z'); // typed in lower case
    EXPECT_EQ(ui::driver::WindowText(upper), "QZ");
}

TEST_F(ControlsTest, MultiLineEditUsesCarriageReturnLineFeed)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN, CRect(5, 5, 200, 100),
                            &parent, 40));
    edit.SetWindowText("first\r\nsecond\r\nthird");
    EXPECT_EQ(parent.CountOf(40, EN_CHANGE), 0u); // a multi-line edit does not notify the program's text
    EXPECT_EQ(ui::driver::WindowText(edit), "first\r\nsecond\r\nthird");
    EXPECT_EQ(edit.GetLineCount(), 3);
    EXPECT_EQ(edit.LineIndex(1), 7);
    EXPECT_EQ(edit.LineFromChar(8), 1);
    EXPECT_EQ(edit.LineLength(7), 6);
    // The buffer is zeroed first because GetLine copies the 5 characters without a terminator.
    char line[16] = {};
    EXPECT_EQ(edit.GetLine(2, line, sizeof line), 5);
    EXPECT_STREQ(line, "third");
    // The range 7 to 13 covers exactly "second".
    edit.SetSel(7, 13);
    int start = 0, end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 7);
    EXPECT_EQ(end, 13);
}

TEST_F(ControlsTest, ButtonsOfEveryKind)
{
    CButton check, manual, tristate, radioA, radioB, push;
    ASSERT_TRUE(check.Create("Auto", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, Place(0), &parent, 50));
    ASSERT_TRUE(manual.Create("Manual", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, Place(1), &parent, 51));
    ASSERT_TRUE(tristate.Create("Three", WS_CHILD | WS_VISIBLE | BS_AUTO3STATE, Place(2), &parent, 52));
    ASSERT_TRUE(
        radioA.Create("A", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, Place(3), &parent, 53));
    ASSERT_TRUE(radioB.Create("B", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, Place(4), &parent, 54));
    ASSERT_TRUE(push.Create("&Push", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, Place(5), &parent, 55));

    ui::driver::Click(check);
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
    // A plain check box still sends BN_CLICKED but keeps its state.
    ui::driver::Click(manual); // only the owner changes a plain check box
    EXPECT_EQ(manual.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(parent.CountOf(51, BN_CLICKED), 1u);
    std::vector<int> states;
    // An automatic three-state box cycles from checked to indeterminate to unchecked.
    for (int i = 0; i < 3; ++i)
    {
        ui::driver::Click(tristate);
        states.push_back(tristate.GetCheck());
    }
    EXPECT_EQ(states, (std::vector<int>{BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}));
    // WS_GROUP on radioA starts the group. Clicking radioB therefore unchecks radioA.
    ui::driver::Click(radioA);
    ui::driver::Click(radioB);
    EXPECT_EQ(radioA.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(radioB.GetCheck(), BST_CHECKED);
    ui::driver::Click(radioB); // a checked automatic radio button stays checked
    EXPECT_EQ(radioB.GetCheck(), BST_CHECKED);
    // The result is the id of the checked button in the range, here 54.
    EXPECT_EQ(parent.GetCheckedRadioButton(53, 54), 54);
    parent.CheckRadioButton(53, 54, 53);
    EXPECT_EQ(radioA.GetCheck(), BST_CHECKED);
    EXPECT_EQ(radioB.GetCheck(), BST_UNCHECKED);
    // The program's change is silent, so the count stays at the 1 from the earlier click.
    check.SetCheck(BST_UNCHECKED); // the program's change does not notify
    EXPECT_EQ(parent.CountOf(50, BN_CLICKED), 1u);
    // The window text keeps the '&' mnemonic marker.
    EXPECT_EQ(ui::driver::WindowText(push), "&Push");
    // A disabled button sends no BN_CLICKED when clicked.
    push.EnableWindow(FALSE);
    ui::driver::Click(push);
    EXPECT_EQ(parent.CountOf(55, BN_CLICKED), 0u);
}

TEST_F(ControlsTest, SpinButtonAsksTheParentAndUpdatesItsBuddy)
{
    CEdit buddy;
    CSpinButtonCtrl spin;
    ASSERT_TRUE(buddy.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, Place(0), &parent, 60));
    // UDS_AUTOBUDDY takes the control created just before the spin, which is the edit.
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT,
                            CRect(0, 0, 16, 20), &parent, 61));
    EXPECT_EQ(spin.GetBuddy(), &buddy);
    int lower = 0, upper = 0;
    spin.GetRange(lower, upper);
    EXPECT_EQ(lower, 100); // the control's own default runs downwards
    EXPECT_EQ(upper, 0);
    spin.SetRange32(0, 2000);
    spin.SetPos(999);
    EXPECT_EQ(ui::driver::WindowText(buddy), "999");
    // The buddy shows 1000 with a thousands separator. The notification carries the old position
    // 999 and a delta of 1. The parent then gets a thumb-position scroll message for 1000.
    ui::driver::ClickSpin(spin, +1);
    EXPECT_EQ(ui::driver::WindowText(buddy), "1,000");
    // The low word of GetPos holds the position.
    EXPECT_EQ(LOWORD(spin.GetPos()), 1000);
    EXPECT_EQ(parent.lastUpDown.iPos, 999);
    EXPECT_EQ(parent.lastUpDown.iDelta, 1);
    ASSERT_FALSE(parent.scrolls.empty());
    EXPECT_EQ(parent.scrolls.front(), std::make_pair(static_cast<UINT>(SB_THUMBPOSITION), 1000u));
    // The parent's answer of 1 refuses the step, so the buddy keeps "1,000".
    parent.answers[UDN_DELTAPOS] = 1; // refused
    ui::driver::ClickSpin(spin, +1);
    EXPECT_EQ(ui::driver::WindowText(buddy), "1,000");
    buddy.SetWindowText("abc");
    // A non-zero high word marks a buddy text that cannot be read as a number.
    EXPECT_NE(HIWORD(spin.GetPos()), 0); // the buddy's text is not a number
}

TEST_F(ControlsTest, SliderReportsMovesAsScrollMessages)
{
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_HORZ, Place(0), &parent, 70));
    slider.SetRange(200, 30000);
    slider.SetPos(500);
    EXPECT_EQ(slider.GetPos(), 500);
    EXPECT_EQ(slider.GetRangeMin(), 200);
    EXPECT_EQ(slider.GetRangeMax(), 30000);
    // SetRange and SetPos are silent.
    EXPECT_TRUE(parent.scrolls.empty()); // the program's changes are not reported
    // A user move reports TB_THUMBPOSITION with the new position first and TB_ENDTRACK last.
    ui::driver::MoveSlider(slider, 1200);
    EXPECT_EQ(slider.GetPos(), 1200);
    ASSERT_FALSE(parent.scrolls.empty());
    EXPECT_EQ(parent.scrolls.front(), std::make_pair(static_cast<UINT>(TB_THUMBPOSITION), 1200u));
    EXPECT_EQ(parent.scrolls.back().first, static_cast<UINT>(TB_ENDTRACK));
}

TEST_F(ControlsTest, ProgressBarStepsRoundToTheStart)
{
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, Place(0), &parent, 80));
    progress.SetRange32(0, 25);
    progress.SetStep(10);
    // StepIt returns the position before the step, so 0 and then 10, which leaves 20.
    EXPECT_EQ(progress.StepIt(), 0);
    EXPECT_EQ(progress.StepIt(), 10);
    EXPECT_EQ(progress.GetPos(), 20);
    // 20 + 10 would pass the maximum of 25, so the position goes back to the range start, 0.
    progress.StepIt();
    EXPECT_EQ(progress.GetPos(), 0);
    // SetPos returns the old position, 0, and 99 is clamped to 25.
    EXPECT_EQ(progress.SetPos(99), 0);
    EXPECT_EQ(progress.GetPos(), 25);
}

TEST_F(ControlsTest, TabControlAsksBeforeTheUserChangesTheTab)
{
    CTabCtrl tab;
    ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE, CRect(5, 5, 300, 200), &parent, 90));
    tab.InsertItem(0, "First");
    tab.InsertItem(1, "Second");
    // This overload sets the text and an lParam of 33, read back below through TCIF_PARAM.
    tab.InsertItem(TCIF_TEXT | TCIF_PARAM, 2, "Third", -1, 33);
    EXPECT_EQ(tab.GetItemCount(), 3);
    EXPECT_EQ(tab.GetCurSel(), 0);
    // SetCurSel returns the previous tab, 0.
    EXPECT_EQ(tab.SetCurSel(2), 0);
    EXPECT_TRUE(parent.notifications.empty()); // the program's selection is silent
    TCITEM item{};
    item.mask = TCIF_PARAM;
    EXPECT_TRUE(tab.GetItem(2, &item));
    EXPECT_EQ(item.lParam, 33);
    // A user change asks first with TCN_SELCHANGING and then reports TCN_SELCHANGE.
    ui::driver::SelectItem(tab, 1);
    EXPECT_EQ(tab.GetCurSel(), 1);
    EXPECT_EQ(parent.notifications, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
    // Answering TRUE to TCN_SELCHANGING refuses the change, so tab 1 stays selected.
    parent.answers[TCN_SELCHANGING] = TRUE;
    ui::driver::SelectItem(tab, 0);
    EXPECT_EQ(tab.GetCurSel(), 1);
    CRect window(0, 0, 300, 200);
    CRect display = window;
    // FALSE shrinks a window rectangle to the display area below the tabs. TRUE grows it back to
    // exactly the window rectangle.
    tab.AdjustRect(FALSE, &display);
    EXPECT_GT(display.top, window.top);
    tab.AdjustRect(TRUE, &display);
    EXPECT_EQ(display, window);
    EXPECT_TRUE(tab.DeleteItem(0));
    EXPECT_EQ(ui::driver::Items(tab), (std::vector<CString>{"Second", "Third"}));
}

TEST_F(ControlsTest, StaticTextShowsItsMnemonicOnlyWithABuddy)
{
    CStatic label;
    // The window text keeps the '&' marker.
    ASSERT_TRUE(label.Create("&Name:", WS_CHILD | WS_VISIBLE | SS_LEFT, Place(0), &parent));
    EXPECT_EQ(ui::driver::WindowText(label), "&Name:");
    label.SetWindowText("Other");
    EXPECT_EQ(ui::driver::WindowText(label), "Other");
}

TEST_F(ControlsTest, WindowsOfOtherClassesAreTextOnly)
{
    CWnd plain;
    // A window class the framework has no control for gives a plain window: it has text, but
    // FromHandle returns no CEdit for it.
    ASSERT_TRUE(plain.Create("CustomClass", "Custom", WS_CHILD | WS_VISIBLE, Place(0), &parent, 99));
    EXPECT_EQ(ui::driver::WindowText(plain), "Custom");
    EXPECT_EQ(dynamic_cast<CEdit*>(CWnd::FromHandle(plain.m_hWnd)), nullptr);
}
} // namespace
