// CRectTracker: handles, hit test and tracking with the mouse.
#include "platform/ui/recttracker.h"

#include "platform/ui/ui.h"
#include "testing/gui_fixture.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

namespace
{
class RectTrackerTest : public testkit::GuiTest
{
protected:
    // Each test gets a fresh visible 200 by 200 popup for the tracker to work in. Events are
    // processed so that the window exists before any tracking starts.
    void SetUp() override
    {
        ASSERT_TRUE(
            window.CreateEx(0, NULL, "tracker", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), NULL, 0));
        ui::driver::ProcessEvents();
    }
    void TearDown() override { window.DestroyWindow(); }

    // Presses at from and plays the script while the tracker follows.
    BOOL Track(CRectTracker& tracker, QPoint from, const std::function<void(QWidget*)>& script)
    {
        // Track runs its own loop until the button is released or Escape is pressed. The script
        // therefore goes on a zero-delay timer so that it plays inside that loop, and the BOOL
        // returned is Track's own.
        QWidget* widget = window.GetWidget();
        QTimer::singleShot(0, [widget, script] { script(widget); });
        return tracker.Track(&window, CPoint(from.x(), from.y()));
    }

    CWnd window;
};

TEST_F(RectTrackerTest, HitTestFindsHandlesInsideTheRectangle)
{
    // With resizeInside the handles lie just inside the edges. Points one or two pixels in hit
    // corners and sides, while x = 120, the right edge itself, hits nothing.
    CRectTracker tracker(CRect(20, 20, 120, 80), CRectTracker::resizeInside | CRectTracker::hatchInside);
    struct Case
    {
        CPoint point;
        int hit;
    };
    const Case cases[] = {
        {{21, 21}, CRectTracker::hitTopLeft},      {{118, 21}, CRectTracker::hitTopRight},
        {{118, 78}, CRectTracker::hitBottomRight}, {{21, 78}, CRectTracker::hitBottomLeft},
        {{70, 21}, CRectTracker::hitTop},          {{118, 50}, CRectTracker::hitRight},
        {{70, 78}, CRectTracker::hitBottom},       {{21, 50}, CRectTracker::hitLeft},
        {{70, 50}, CRectTracker::hitMiddle},       {{120, 50}, CRectTracker::hitNothing},
        {{10, 10}, CRectTracker::hitNothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tracker.HitTest(c.point), c.hit) << c.point.x << "," << c.point.y;
    // Too short for side handles: the body answers there.
    CRectTracker small(CRect(0, 0, 100, 15), CRectTracker::resizeInside);
    EXPECT_EQ(small.HitTest(CPoint(3, 7)), CRectTracker::hitMiddle);
    // A default tracker has an empty rectangle, so no point hits it.
    EXPECT_EQ(CRectTracker().HitTest(CPoint(0, 0)), CRectTracker::hitNothing);
}

TEST_F(RectTrackerTest, TrackMovesAndResizesUntilTheButtonIsReleased)
{
    CRectTracker tracker(CRect(20, 20, 120, 80), CRectTracker::resizeInside);
    // The press is in the middle, so the whole rectangle moves. The release at (90,70) is 20,20
    // from the press at (70,50), which shifts (20,20,120,80) to (40,40,140,100).
    EXPECT_TRUE(Track(tracker, QPoint(70, 50),
                      [](QWidget* w)
                      {
                          QTest::mouseMove(w, QPoint(80, 60));
                          QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(90, 70));
                      }));
    EXPECT_EQ(tracker.m_rect, CRect(40, 40, 140, 100));

    // x = 137 lies inside the right edge at 140, so the press grabs the right handle. Releasing at
    // 117 moves that edge by -20, to 120.
    EXPECT_TRUE(Track(tracker, QPoint(137, 70),
                      [](QWidget* w)
                      { QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(117, 70)); }));
    EXPECT_EQ(tracker.m_rect, CRect(40, 40, 120, 100));

    // A resize never turns the rectangle over.
    EXPECT_TRUE(Track(tracker, QPoint(117, 70),
                      [](QWidget* w)
                      { QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(0, 70)); }));
    // Dragging the right edge to 0 would put it left of the left edge at 40. It stops at 44, so a
    // width of 4 remains.
    EXPECT_EQ(tracker.m_rect, CRect(40, 40, 44, 100));
}

TEST_F(RectTrackerTest, NoChangeEscapeAndPressesBesideReportFalse)
{
    CRectTracker tracker(CRect(20, 20, 120, 80), CRectTracker::resizeInside);
    // Releasing where the press began leaves the rectangle unchanged, and Track returns FALSE.
    EXPECT_FALSE(Track(tracker, QPoint(70, 50),
                       [](QWidget* w)
                       { QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(70, 50)); }));
    // Escape throws away the move to (10,10), so the rectangle stays where it was and Track
    // returns FALSE.
    EXPECT_FALSE(Track(tracker, QPoint(70, 50),
                       [](QWidget* w)
                       {
                           QTest::mouseMove(w, QPoint(10, 10));
                           QTest::keyClick(w, Qt::Key_Escape);
                       }));
    EXPECT_EQ(tracker.m_rect, CRect(20, 20, 120, 80));
    // No script is queued here. A press outside the rectangle must return FALSE at once rather
    // than wait for a release.
    EXPECT_FALSE(tracker.Track(&window, CPoint(150, 150)));
}

TEST_F(RectTrackerTest, CursorsFollowTheHandles)
{
    CRectTracker tracker(CRect(20, 20, 120, 80), CRectTracker::resizeInside);
    QWidget* widget = window.GetWidget();
    // For a handle, SetCursor sets the matching resize cursor on the widget and returns TRUE. For
    // hitNothing it puts back the arrow and returns FALSE.
    EXPECT_TRUE(tracker.SetCursor(&window, CRectTracker::hitTopLeft));
    EXPECT_EQ(widget->cursor().shape(), Qt::SizeFDiagCursor);
    EXPECT_TRUE(tracker.SetCursor(&window, CRectTracker::hitTop));
    EXPECT_EQ(widget->cursor().shape(), Qt::SizeVerCursor);
    EXPECT_FALSE(tracker.SetCursor(&window, CRectTracker::hitNothing));
    EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor);
}
} // namespace
