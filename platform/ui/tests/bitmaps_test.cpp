// Tool bars from resources and their button descriptions, owner-drawn bitmap
// buttons, tool tips and the beep of refused input.
#include "platform/ui/tests/test_resources.h"
#include "testing/gui_fixture.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <vector>

namespace
{
enum
{
    // IDR_BAR names both the bitmap strip and a tool bar. IDR_BAR_WITHOUT_BITMAP names a tool bar
    // with no bitmap of its own. The id 3399 used below names no resource at all.
    IDR_BAR = 3300,
    IDR_BAR_WITHOUT_BITMAP = 3301,
    ID_BAR_FIRST = 3310,
    ID_BAR_SECOND = 3311,
    ID_BAR_THIRD = 3312,
    IDC_PICTURE = 3320,
};

// Three 2 x 2 images: red, green, blue.
const char* const kBarXpm[] = {"6 2 3 1", "r c #FF0000", "g c #00FF00", "b c #0000FF", "rrggbb", "rrggbb"};
// Each picture is one flat colour, so the single pixel that Drawn reads tells which bitmap the
// button painted.
const char* const kGreyXpm[] = {"3 3 1 1", "k c #808080", "kkk", "kkk", "kkk"};
const char* const kYellowXpm[] = {"3 3 1 1", "y c #FFFF00", "yyy", "yyy", "yyy"};

// The strip is registered under the number IDR_BAR. The two pictures have id 0 and are found by
// name instead. The bitmap button test shows the grey "PICTUREU" drawn in the normal state and the
// yellow "PICTUREF" drawn with focus.
const BitmapResource kBitmaps[] = {
    {IDR_BAR, nullptr, kBarXpm},
    {0, "PICTUREU", kGreyXpm},
    {0, "PICTUREF", kYellowXpm},
};
// The first tool bar lists four buttons, one of them a separator. The second lists one button but
// has no bitmap under its id, so loading it fails.
const ToolBarResource kToolBars[] = {
    {IDR_BAR, nullptr, 2, 2, {ID_BAR_FIRST, ID_SEPARATOR, ID_BAR_SECOND, ID_BAR_THIRD}},
    {IDR_BAR_WITHOUT_BITMAP, nullptr, 2, 2, {ID_BAR_FIRST}},
};
// Registers both tables under a module name. This is what LoadBitmap, LoadToolBar and AutoLoad in
// these tests load from.
CResourceModule g_resources("ui_bitmaps_tests", {.bitmaps = kBitmaps, .toolbars = kToolBars});

// Each test gets its own visible popup parent window, which is destroyed again in TearDown.
class BitmapsTest : public testkit::GuiTest
{
protected:
    CWnd parent;
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "Bitmaps", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                    CRect(0, 0, 300, 200), nullptr, 0));
    }
    void TearDown() override { parent.DestroyWindow(); }
};

// Separators are reported as -1 whatever their iBitmap holds, so the expected vectors need not
// depend on a separator's image field.
std::vector<int> Images(const CToolBar& bar)
{
    std::vector<int> images;
    for (int i = 0; i < bar.GetCount(); ++i)
    {
        TBBUTTON button{};
        EXPECT_TRUE(bar.GetButton(i, &button));
        images.push_back((button.fsStyle & TBSTYLE_SEP) ? -1 : button.iBitmap);
    }
    return images;
}

// Command ids in button order. Separators appear as ID_SEPARATOR.
std::vector<UINT> Ids(const CToolBar& bar)
{
    std::vector<UINT> ids;
    for (int i = 0; i < bar.GetCount(); ++i)
        ids.push_back(bar.GetItemID(i));
    return ids;
}

TEST_F(BitmapsTest, AToolBarResourceGivesTheButtonsAndOneImageForEachButton)
{
    CToolBar bar;
    ASSERT_TRUE(bar.Create(&parent));
    // Both failures leave the bar empty, as the count of 0 just below shows.
    EXPECT_FALSE(bar.LoadToolBar(IDR_BAR_WITHOUT_BITMAP));
    EXPECT_FALSE(bar.LoadToolBar(3399));
    EXPECT_EQ(0, bar.GetCount());
    ASSERT_TRUE(bar.LoadToolBar(IDR_BAR));
    EXPECT_EQ((std::vector<UINT>{ID_BAR_FIRST, ID_SEPARATOR, ID_BAR_SECOND, ID_BAR_THIRD}), Ids(bar));
    // The separator takes no image, so the three real buttons get images 0, 1 and 2. That also
    // gives an image count of 3.
    EXPECT_EQ((std::vector<int>{0, -1, 1, 2}), Images(bar));
    EXPECT_EQ(3, bar.GetImageCount());
    TBBUTTON separator{};
    ASSERT_TRUE(bar.GetButton(1, &separator));
    EXPECT_EQ(TBSTYLE_SEP, separator.fsStyle);
    // Index 4 is one past the last of the four buttons.
    EXPECT_FALSE(bar.GetButton(4, &separator));
}

TEST_F(BitmapsTest, ButtonDescriptionsAreInsertedAndDeleted)
{
    CToolBar bar;
    ASSERT_TRUE(bar.Create(&parent));
    ASSERT_TRUE(bar.LoadToolBar(IDR_BAR));
    CBitmap strip;
    ASSERT_TRUE(strip.LoadBitmap(IDR_BAR));
    // The image count grows from 3 to 5, so the first new image gets index 3, which was the old
    // count.
    EXPECT_EQ(3, bar.AddBitmap(2, &strip)) << "the index of the first image added";
    EXPECT_EQ(5, bar.GetImageCount());
    // A bitmap id with no resource gives -1 and adds nothing.
    EXPECT_EQ(-1, bar.AddBitmap(1, 3399u));

    TBBUTTON button{};
    // Index 3 is ID_BAR_THIRD. Its copy is pointed at image 4, the last one added, and given a
    // state of 0.
    ASSERT_TRUE(bar.GetButton(3, &button));
    button.iBitmap = 4;
    button.fsState = 0; // disabled
    ASSERT_TRUE(bar.InsertButton(0, &button));
    // After inserting at the front and at the end there are six buttons. The separator at index 2
    // still reads -1.
    ASSERT_TRUE(bar.InsertButton(99, &button)) << "past the end: appended";
    EXPECT_EQ((std::vector<UINT>{ID_BAR_THIRD, ID_BAR_FIRST, ID_SEPARATOR, ID_BAR_SECOND, ID_BAR_THIRD,
                                 ID_BAR_THIRD}),
              Ids(bar));
    EXPECT_EQ((std::vector<int>{4, 0, -1, 1, 2, 4}), Images(bar));
    // A state of 0 is reported through GetButtonStyle as TBBS_DISABLED.
    EXPECT_NE(0u, bar.GetButtonStyle(0) & TBBS_DISABLED);
    EXPECT_FALSE(bar.InsertButton(-1, &button));
    EXPECT_FALSE(bar.InsertButton(0, NULL));

    // Deleting index 0 leaves five buttons. Index 4 is then the appended copy. Once it is gone
    // only four remain, so a second delete at index 4 fails.
    ASSERT_TRUE(bar.DeleteButton(0));
    ASSERT_TRUE(bar.DeleteButton(4));
    EXPECT_FALSE(bar.DeleteButton(4));
    EXPECT_EQ((std::vector<UINT>{ID_BAR_FIRST, ID_SEPARATOR, ID_BAR_SECOND, ID_BAR_THIRD}), Ids(bar));
}

// The colour a bitmap button draws for a drawing request of the state.
QColor Drawn(CButton& button, UINT nItemState)
{
    // The 4 x 4 image starts white. The inner scope ends the painter before the pixel is read, and
    // request.hDC carries that painter to DrawItem.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        DRAWITEMSTRUCT request{};
        request.CtlType = ODT_BUTTON;
        request.itemState = nItemState;
        request.hDC = &painter;
        request.rcItem = CRect(0, 0, 4, 4);
        button.DrawItem(&request);
    }
    return image.pixelColor(1, 1);
}

TEST_F(BitmapsTest, ABitmapButtonFallsBackToItsNormalBitmap)
{
    // A plain owner-drawn button with the caption "PICTURE" is created, then detached so its
    // window outlives this wrapper. AutoLoad can then find that window under the parent by
    // IDC_PICTURE.
    CButton source;
    ASSERT_TRUE(source.Create("PICTURE", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(5, 5, 50, 50), &parent,
                              IDC_PICTURE));
    source.Detach();
    CBitmapButton button;
    ASSERT_TRUE(button.AutoLoad(IDC_PICTURE, &parent));
    CRect rect;
    button.GetClientRect(rect);
    // The button is resized to the 3 x 3 size of the grey normal picture.
    EXPECT_EQ(CSize(3, 3), rect.Size()) << "sized to the normal bitmap";
    struct Case
    {
        UINT state;
        QColor colour;
    };
    // The selected and disabled states have no picture of their own and draw the grey normal one.
    // Only focus switches to yellow.
    const Case cases[] = {
        {0, QColor(0x80, 0x80, 0x80)},
        {ODS_SELECTED, QColor(0x80, 0x80, 0x80)}, // no "D" bitmap
        {ODS_FOCUS, QColor(0xFF, 0xFF, 0x00)},
        {ODS_DISABLED, QColor(0x80, 0x80, 0x80)}, // no "X" bitmap
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.colour, Drawn(button, c.state)) << c.state;
    // Painting goes through the parent's drawing request to the button.
    EXPECT_EQ(QColor(0x80, 0x80, 0x80), button.GetWidget()->grab().toImage().pixelColor(1, 1));
}

TEST_F(BitmapsTest, ToolTipToolsAreFoundByWindowAndByRectangle)
{
    // One tool is registered by window (the button). The other is a rectangle of the parent with
    // id 5.
    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&parent));
    CButton button;
    ASSERT_TRUE(button.Create("OK", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &parent, IDOK));
    EXPECT_TRUE(tips.AddTool(&button, "Accept"));
    CRect corner(100, 100, 120, 120);
    EXPECT_TRUE(tips.AddTool(&parent, "Corner", corner, 5));
    EXPECT_EQ(2, tips.GetToolCount());

    CString text;
    tips.GetText(text, &button);
    EXPECT_STREQ("Accept", text);
    TOOLINFO info{};
    // (110, 110) lies inside the corner rectangle (100, 100)-(120, 120), so the hit reports id 5.
    // The point (10, 110) lies outside it.
    EXPECT_TRUE(tips.HitTest(&parent, CPoint(110, 110), &info));
    EXPECT_EQ(5u, info.uId);
    EXPECT_FALSE(tips.HitTest(&parent, CPoint(10, 110), &info));

    EXPECT_TRUE(tips.AddTool(&button, "Accept the changes")) << "the same tool again replaces it";
    EXPECT_EQ(2, tips.GetToolCount());
    tips.GetText(text, &button);
    EXPECT_STREQ("Accept the changes", text);
    tips.DelTool(&button);
    EXPECT_EQ(1, tips.GetToolCount());
    // Once DelTool has run, the button's own area no longer hits any tool.
    EXPECT_FALSE(tips.HitTest(&button, CPoint(1, 1), &info));
}

TEST_F(BitmapsTest, BeepsReachThePrompter)
{
    // Both MB_OK and the -1 value count as beeps. Neither adds any text to the prompter.
    MessageBeep(MB_OK);
    MessageBeep(static_cast<UINT>(-1));
    EXPECT_EQ(2, prompter.Beeps());
    EXPECT_TRUE(prompter.Texts().empty());
}
} // namespace
