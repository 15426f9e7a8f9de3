/*
 * Drives the controls library's filtered edit, scrolling list box, checkable bitmap button and
 * tool-tip control in a dialog shown for each test, and checks what they show and notify. The
 * dialog counts the filtered edit's refusal notifications and can answer them with -1. The tests
 * read that count together with the fixture's beep count. Push-button drawing is checked by having
 * the button draw into an image and reading one pixel, whose colour tells which bitmap was drawn.
 */
#include "controls/controls.h"
#include "controls/tests/test_resources.h"
#include "testing/gui_fixture.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QToolTip>
#include <QWidget>

#include <string>
#include <vector>

namespace
{
// The dialog the controls live in; it counts the filtered edit's refusals
// and may answer them with -1.
class CControlsDialog : public CDialog
{
public:
    CControlsDialog() : CDialog(IDD_CONTROLS) {}

    int m_badInputs = 0;
    bool m_silence = false;

protected:
    // Refusals arrive as WM_COMMAND with EN_BADINPUT from IDC_NAME; an answer of -1 silences the
    // edit's beep, while 0 lets it beep.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && HIWORD(wParam) == EN_BADINPUT && LOWORD(wParam) == IDC_NAME)
        {
            ++m_badInputs;
            return m_silence ? -1 : 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

class ControlsTest : public testkit::GuiTest
{
protected:
    void SetUp() override
    {
        // Created modeless, shown, and with its events processed, so typed keys and clicks reach
        // real windows.
        ASSERT_TRUE(m_dialog.Create(IDD_CONTROLS));
        m_dialog.ShowWindow(SW_SHOW);
        ui::driver::ProcessEvents();
    }
    void TearDown() override { m_dialog.DestroyWindow(); }

    CControlsDialog m_dialog;
};

// ---------------------------------------------------------------------------
// Filtered edit

TEST_F(ControlsTest, TheDefaultFilterRefusesCommaAndBlankWithANotificationAndABeepEach)
{
    CEditFiltered edit;
    ASSERT_TRUE(edit.SubclassEdit(IDC_NAME, &m_dialog));
    // The default filter holds comma and blank, and mode 1 refuses the listed characters.
    EXPECT_STREQ(", ", edit.GetFilter());
    EXPECT_EQ(1, edit.GetMode());

    // Comma and blank are refused, each with one notification and one beep; the semicolon passes.
    ui::driver::TypeKeys(edit, "a,b c;d");
    EXPECT_EQ("abc;d", Text(m_dialog, IDC_NAME));
    EXPECT_EQ(2, m_dialog.m_badInputs);
    EXPECT_EQ(2, prompter.Beeps());
}

TEST_F(ControlsTest, AParentAnsweringMinusOneSilencesTheBeep)
{
    CEditFiltered edit;
    ASSERT_TRUE(edit.SubclassEdit(IDC_NAME, &m_dialog));
    m_dialog.m_silence = true;
    // Three refusals, each answered with -1.
    ui::driver::TypeKeys(edit, ", ,");
    EXPECT_EQ("", Text(m_dialog, IDC_NAME));
    EXPECT_EQ(3, m_dialog.m_badInputs);
    EXPECT_EQ(0, prompter.Beeps());
}

TEST_F(ControlsTest, FilterModesDecideWhatIsTyped)
{
    struct Case
    {
        const char* name;
        const char* filter;
        WORD mode;
        const char* typed;
        const char* shown;
        int refused;
    };
    // Mode 0 accepts only the listed characters, mode 1 refuses them, and another mode, here 2,
    // refuses nothing; an empty accept set refuses every typed character.
    const Case cases[] = {
        {"accept digits", "0123456789", 0, "12a3 4", "1234", 2},
        {"refuse digits", "0123456789", 1, "a1b2", "ab", 2},
        {"other modes refuse nothing", "0123456789", 2, "a1, 2", "a1, 2", 0},
        {"empty accept set", "", 0, "xy", "", 2},
    };
    for (const Case& c : cases)
    {
        m_dialog.m_badInputs = 0;
        CEditFiltered edit;
        // Each case subclasses the same edit afresh and unsubclasses it at the end, so the next
        // object can take it over.
        ASSERT_TRUE(edit.SubclassEdit(IDC_NAME, &m_dialog));
        edit.SetWindowText("");
        edit.SetFilter(c.filter, c.mode);
        ui::driver::TypeKeys(edit, c.typed);
        EXPECT_EQ(c.shown, Text(m_dialog, IDC_NAME)) << c.name;
        EXPECT_EQ(c.refused, m_dialog.m_badInputs) << c.name;
        edit.UnsubclassWindow();
    }
}

TEST_F(ControlsTest, ControlCharactersPassTheDigitFilter)
{
    CEditFiltered edit;
    ASSERT_TRUE(edit.SubclassEdit(IDC_NAME, &m_dialog));
    edit.SetFilter("0123456789", 0);
    ui::driver::TypeKeys(edit, "123");
    // Backspace, a control character, gets through although it is not a digit, and raises no
    // notification.
    Press(m_dialog, IDC_NAME, VK_BACK);
    EXPECT_EQ("12", Text(m_dialog, IDC_NAME));
    EXPECT_EQ(0, m_dialog.m_badInputs);
    // SetFilter with the characters only keeps the mode.
    edit.SetFilter("x");
    EXPECT_EQ(0, edit.GetMode());
}

TEST_F(ControlsTest, TextSetByTheProgramOrPastedIsNotFiltered)
{
    CEditFiltered edit;
    ASSERT_TRUE(edit.SubclassEdit(IDC_NAME, &m_dialog));
    edit.SetWindowText("a, b");
    EXPECT_EQ("a, b", Text(m_dialog, IDC_NAME));
    ASSERT_TRUE(OpenClipboard(m_dialog.m_hWnd));
    EmptyClipboard();
    // Room for the three characters and the terminator; memcpy copies the string's four bytes,
    // terminator included.
    HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, 5);
    std::memcpy(GlobalLock(hText), " ,c", 4);
    GlobalUnlock(hText);
    SetClipboardData(CF_TEXT, hText);
    CloseClipboard();
    // The paste lands after the existing text, as the expected text shows.
    edit.SetSel(-1, -1);
    edit.Paste();
    EXPECT_EQ("a, b ,c", Text(m_dialog, IDC_NAME));
    // Neither program-set nor pasted text goes through the typed-character filter.
    EXPECT_EQ(0, m_dialog.m_badInputs);
    EXPECT_EQ(0, prompter.Beeps());
}

// ---------------------------------------------------------------------------
// List box

TEST_F(ControlsTest, TheExtentKeepsTheWidestUntilUpdatedToTheLastString)
{
    const char* longText = "A rather long entry that needs scrolling to be read";
    const char* shortText = "Short";

    // Widths are measured one string at a time on fresh subclasses, to compare against below.
    CListBoxHScroll onlyShort;
    ASSERT_TRUE(onlyShort.SubclassListBox(IDC_LIST, &m_dialog));
    onlyShort.AddString(shortText);
    int shortWidth = onlyShort.GetHorizontalExtent();
    onlyShort.UnsubclassWindow();
    CListBoxHScroll onlyLong;
    ASSERT_TRUE(onlyLong.SubclassListBox(IDC_LIST, &m_dialog));
    onlyLong.ResetContent();
    // The extent is zeroed first so that only the long string's width is measured.
    onlyLong.SetHorizontalExtent(0);
    onlyLong.AddString(longText);
    int longWidth = onlyLong.GetHorizontalExtent();
    onlyLong.UnsubclassWindow();
    ASSERT_GT(shortWidth, 0);
    ASSERT_GT(longWidth, shortWidth);

    CListBoxHScroll list;
    ASSERT_TRUE(list.SubclassListBox(IDC_LIST, &m_dialog));
    list.ResetContent();
    list.SetHorizontalExtent(0);
    EXPECT_EQ(0, list.AddString(longText));
    EXPECT_EQ(0, list.InsertString(0, shortText));
    // Adding only widens the extent, so inserting Short after Long keeps Long's width.
    EXPECT_EQ(longWidth, list.GetHorizontalExtent()) << "a shorter string keeps the extent";
    list.UpdateHorizontalExtent();
    // The update sets the width of the string added last (Short), although Long is the list's last
    // item.
    EXPECT_EQ(shortWidth, list.GetHorizontalExtent()) << "the last string's width, not the widest";
    EXPECT_EQ((std::vector<CString>{shortText, longText}), ui::driver::Items(list));

    list.ResetContent();
    EXPECT_EQ(0, list.GetCount());
    EXPECT_EQ(shortWidth, list.GetHorizontalExtent()) << "ResetContent leaves the extent";
    list.UpdateHorizontalExtent();
    // With no strings left, the update gives 0.
    EXPECT_EQ(0, list.GetHorizontalExtent());
}

// ---------------------------------------------------------------------------
// Push button

QColor ColourOf(unsigned rgb)
{
    // Splits 0xRRGGBB into its red, green and blue channels.
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

// Draws the button for a drawing request of the state on white; the colour
// at the top left corner.
QColor DrawnColour(CButton& button, UINT nItemState)
{
    // Four pixels wider and taller than the button and filled white, so any area left unpainted
    // stays white.
    QImage image(TOGGLE_SIZE + 4, TOGGLE_SIZE + 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        DRAWITEMSTRUCT request{};
        request.CtlType = ODT_BUTTON;
        request.itemAction = ODA_DRAWENTIRE;
        request.itemState = nItemState;
        request.hwndItem = button.m_hWnd;
        // The request's DC is the painter; the painter's scope ends before the pixel is read, so
        // drawing is finished by then.
        request.hDC = &painter;
        request.rcItem = CRect(0, 0, TOGGLE_SIZE, TOGGLE_SIZE);
        button.DrawItem(&request);
    }
    // Pixel (1,1) lies inside the button's rectangle, so it shows the drawn bitmap, or white when
    // nothing was drawn.
    return image.pixelColor(1, 1);
}

TEST_F(ControlsTest, EachCellOfTheBitmapTableDrawsItsBitmap)
{
    CPushButton button;
    ASSERT_TRUE(button.AutoLoad(IDC_TOGGLE, &m_dialog));
    struct Case
    {
        const char* name;
        UINT state;
        unsigned unchecked;
        unsigned checked;
    };
    // Pressing swaps a state's two looks: focused and pressed while checked gives checked !=
    // pressed as false, so the focus bitmap F shows rather than P. A loaded X wins over every
    // other state.
    const Case cases[] = {
        {"plain", 0, COLOUR_TOGGLE_U, COLOUR_TOGGLE_D},
        {"pressed", ODS_SELECTED, COLOUR_TOGGLE_D, COLOUR_TOGGLE_U},
        {"focused", ODS_FOCUS, COLOUR_TOGGLE_F, COLOUR_TOGGLE_P},
        {"focused and pressed", ODS_FOCUS | ODS_SELECTED, COLOUR_TOGGLE_P, COLOUR_TOGGLE_F},
        {"disabled", ODS_DISABLED, COLOUR_TOGGLE_X, COLOUR_TOGGLE_X},
        {"disabled and focused", ODS_DISABLED | ODS_FOCUS, COLOUR_TOGGLE_X, COLOUR_TOGGLE_X},
    };
    for (const Case& c : cases)
    {
        button.SetCheck(FALSE);
        EXPECT_EQ(ColourOf(c.unchecked), DrawnColour(button, c.state)) << c.name << " unchecked";
        button.SetCheck(TRUE);
        EXPECT_EQ(ColourOf(c.checked), DrawnColour(button, c.state)) << c.name << " checked";
    }
}

TEST_F(ControlsTest, MissingBitmapsDrawNothingInTheirStates)
{
    CPushButton half; // "U", "D" and "F" only
    ASSERT_TRUE(half.AutoLoad(IDC_HALF, &m_dialog));
    half.SetCheck(TRUE);
    // Checked and focused selects the P bitmap, which this button lacks, so nothing is drawn.
    EXPECT_EQ(QColor(Qt::white), DrawnColour(half, ODS_FOCUS)) << "no P bitmap";
    // With no X, a disabled button falls to the table: checked, not pressed and not focused gives
    // D.
    EXPECT_EQ(ColourOf(COLOUR_TOGGLE_D), DrawnColour(half, ODS_DISABLED)) << "no X: the table's plain cell";

    CPushButton nothing; // no bitmaps at all
    // AutoLoad gives TRUE as long as the control exists, with or without bitmaps.
    EXPECT_TRUE(nothing.AutoLoad(IDC_NOTHING, &m_dialog));
    for (UINT state : {0u, UINT{ODS_SELECTED}, UINT{ODS_FOCUS}, UINT{ODS_DISABLED}})
        EXPECT_EQ(QColor(Qt::white), DrawnColour(nothing, state)) << state;

    CPushButton absent;
    // The dialog has no control with id 999, so nothing is subclassed.
    EXPECT_FALSE(absent.AutoLoad(999, &m_dialog));
}

TEST_F(ControlsTest, AutoLoadSizesTheButtonToItsBitmapAndPaintingDrawsTheCheckedState)
{
    CPushButton button;
    ASSERT_TRUE(button.AutoLoad(IDC_TOGGLE, &m_dialog));
    CRect rect;
    button.GetClientRect(rect);
    // The button takes the size of its bitmap.
    EXPECT_EQ(TOGGLE_SIZE, rect.Width());
    EXPECT_EQ(TOGGLE_SIZE, rect.Height());

    // Painted through the parent's drawing request, reflected to the button.
    EXPECT_EQ(ColourOf(COLOUR_TOGGLE_U), button.GetWidget()->grab().toImage().pixelColor(1, 1));
    button.SetCheck(TRUE);
    EXPECT_EQ(1, button.GetCheck());
    // Checked, not pressed and not focused shows the D bitmap.
    EXPECT_EQ(ColourOf(COLOUR_TOGGLE_D), button.GetWidget()->grab().toImage().pixelColor(1, 1));
    SaveScreenshot(m_dialog, "controls_pushbutton_checked");
}

TEST_F(ControlsTest, OnlyAClickEndingInsideToggles)
{
    CPushButton button;
    ASSERT_TRUE(button.AutoLoad(IDC_TOGGLE, &m_dialog));
    struct Case
    {
        const char* name;
        CPoint down;
        CPoint up;
        int check;
    };
    // The cases run in order on one button, so each starts from the previous state; the check goes
    // 1, 1, 0, 0.
    const Case cases[] = {
        {"inside", CPoint(5, 5), CPoint(6, 6), 1},
        {"ends outside", CPoint(5, 5), CPoint(TOGGLE_SIZE + 20, 5), 1},
        {"inside again", CPoint(2, 2), CPoint(2, 2), 0},
        {"starts outside", CPoint(-5, -5), CPoint(5, 5), 0},
    };
    for (const Case& c : cases)
    {
        ui::driver::ClickAt(button, c.down, c.up);
        EXPECT_EQ(c.check, button.GetCheck()) << c.name;
    }
}

TEST_F(ControlsTest, SpaceTogglesAndEnterDoesNot)
{
    CPushButton button;
    ASSERT_TRUE(button.AutoLoad(IDC_TOGGLE, &m_dialog));
    // Space toggles when it is released; Enter does not toggle.
    Press(m_dialog, IDC_TOGGLE, VK_SPACE);
    EXPECT_EQ(1, button.GetCheck());
    Press(m_dialog, IDC_TOGGLE, VK_RETURN);
    EXPECT_EQ(1, button.GetCheck());
    Press(m_dialog, IDC_TOGGLE, VK_SPACE);
    EXPECT_EQ(0, button.GetCheck());
}

// ---------------------------------------------------------------------------
// Tool tips

TEST_F(ControlsTest, ToolsForAWindowAndForARectangle)
{
    CCustomToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&m_dialog));
    CWnd& edit = Control(m_dialog, IDC_NAME);
    EXPECT_TRUE(tips.AddWindowTool(&edit, "The router's name"));
    CRect area(0, 0, 20, 10);
    EXPECT_TRUE(tips.AddRectTool(&m_dialog, "The corner", area, 7));
    EXPECT_FALSE(tips.AddWindowTool(NULL, "none"));
    // The null window was refused, which leaves two tools.
    EXPECT_EQ(2, tips.GetToolCount());

    TOOLINFO info{};
    ASSERT_TRUE(tips.HitTest(&edit, CPoint(1, 1), &info));
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(edit.m_hWnd), info.uId);
    EXPECT_EQ(m_dialog.m_hWnd, info.hwnd) << "owned by the window's parent";
    EXPECT_EQ(static_cast<UINT>(TTF_IDISHWND | TTF_SUBCLASS), info.uFlags);
    EXPECT_NE(nullptr, info.hinst);
    ASSERT_TRUE(tips.HitTest(&m_dialog, CPoint(5, 5), &info));
    EXPECT_EQ(7u, info.uId);
    EXPECT_EQ(static_cast<UINT>(TTF_SUBCLASS), info.uFlags);
    // (30,30) lies outside the 20 by 10 rectangle.
    EXPECT_FALSE(tips.HitTest(&m_dialog, CPoint(30, 30), &info));

    CString text;
    tips.GetText(text, &edit);
    EXPECT_STREQ("The router's name", text);
    tips.GetText(text, &m_dialog, 7);
    EXPECT_STREQ("The corner", text);

    // The control watches the tool's window itself.
    QWidget* widget = edit.GetWidget();
    // The help event goes to the edit's widget, not to the tool-tip control, and still shows the
    // tool's text.
    QHelpEvent request(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(widget, &request);
    EXPECT_EQ(QString("The router's name"), QToolTip::text());
    QToolTip::hideText();
    tips.DestroyWindow();
}
} // namespace
