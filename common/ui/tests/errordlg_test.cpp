// The validation window: title, one line per message with its level, the
// horizontal scroll range, replacement by a second Display, and Close.
#include "common/ui/ui.h"
#include "testing/gui_fixture.h"

namespace
{
using ErrorDlgTest = testkit::GuiTest;

// Reads the list box's items back as text, in order.
std::vector<CString> Lines(CErrorDlg& dialog)
{
    return ui::driver::Items(dialog.m_listBox);
}

TEST_F(ErrorDlgTest, EmptyListShowsAnEmptyWindowTitledWithTheCaption)
{
    CErrorList list;
    CErrorDlg dialog;
    dialog.Display("Router7", list);
    ASSERT_NE(dialog.m_hWnd, nullptr);
    EXPECT_TRUE(ui::driver::IsShown(dialog));
    EXPECT_EQ(ui::driver::WindowText(dialog), "Validation - Router7");
    EXPECT_TRUE(Lines(dialog).empty());
    // With no lines the longest length is 0, so the extent is 0.
    EXPECT_EQ(dialog.m_listBox.GetHorizontalExtent(), 0);
}

TEST_F(ErrorDlgTest, EachMessageIsALineWithItsLevelPrefix)
{
    CErrorList list;
    list.Add("No IP address", CErrorOb::Error);
    list.Add("Line speed is 0", CErrorOb::Warning);
    list.Add("Defaults used", CErrorOb::Information);
    // Level 0 is none of the three named levels, so only the tab prefix is added.
    list.Add("Unclassified", CErrorOb::Level(0));
    CErrorDlg dialog;
    dialog.Display("Router7", list);
    EXPECT_EQ(Lines(dialog), (std::vector<CString>{"ERROR:\tNo IP address", "Warning:\tLine speed is 0",
                                                   "Info\tDefaults used", "\tUnclassified"}));
    // Seven pixels for each character of the longest line.
    EXPECT_EQ(dialog.m_listBox.GetHorizontalExtent(), 7 * CString("Warning:\tLine speed is 0").GetLength());
    // Filling the window raises nothing in the fixture's Messages().
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ErrorDlgTest, TheListsOwnTitleWins)
{
    CErrorList list;
    list.SetTitle("Interfaces");
    list.Add("x", CErrorOb::Error);
    CErrorDlg dialog;
    dialog.Display("Router7", list);
    // A non-empty list title replaces the "Validation - " caption entirely.
    EXPECT_EQ(ui::driver::WindowText(dialog), "Interfaces");
}

TEST_F(ErrorDlgTest, DisplayingAgainReplacesTheWindow)
{
    CErrorList first;
    first.Add("old", CErrorOb::Error);
    CErrorDlg dialog;
    dialog.Display("A", first);
    HWND firstWindow = dialog.m_hWnd;
    CErrorList second;
    second.Add("new", CErrorOb::Warning);
    dialog.Display("B", second);
    // The first window is destroyed, not reused; a new handle shows only the second list.
    EXPECT_FALSE(IsWindow(firstWindow));
    EXPECT_NE(dialog.m_hWnd, firstWindow);
    EXPECT_EQ(ui::driver::WindowText(dialog), "Validation - B");
    EXPECT_EQ(Lines(dialog), (std::vector<CString>{"Warning:\tnew"}));
}

TEST_F(ErrorDlgTest, CloseDestroysTheWindowAndKeepsTheObject)
{
    CErrorList list;
    list.Add("x", CErrorOb::Error);
    CErrorDlg dialog;
    dialog.Display("A", list);
    EXPECT_EQ(ui::driver::WindowText(Control(dialog, ID_CLOSE_VALIDATION)), "Close");
    Click(dialog, ID_CLOSE_VALIDATION);
    // Closing clears the handles of both the dialog and its bound list box, leaving the object
    // ready for another Display.
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_listBox.m_hWnd, nullptr);
    dialog.Display("again", list); // usable again
    EXPECT_NE(dialog.m_hWnd, nullptr);
}

TEST_F(ErrorDlgTest, DestroyingTheObjectDestroysTheWindow)
{
    CErrorList list;
    HWND window = nullptr;
    {
        CErrorDlg dialog;
        dialog.Display("A", list);
        window = dialog.m_hWnd;
        EXPECT_TRUE(IsWindow(window));
    }
    // Leaving the scope ran the destructor, which destroyed the window that was still open.
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(ErrorDlgTest, Screenshot)
{
    CErrorList list;
    list.Add("Interface 1       No IP address has been configured for this interface.", CErrorOb::Error);
    list.Add("Interface 2       The Access Line Speed (Rate) is not within the expected values (300bps "
             "-2048000bps).",
             CErrorOb::Warning);
    list.Add("Bridging          Spanning tree defaults are used.", CErrorOb::Information);
    CErrorDlg dialog;
    dialog.Display("Router7", list);
    // Saves an image of a typical window with long lines; it asserts nothing.
    SaveScreenshot(dialog, "validation_window");
}
} // namespace
