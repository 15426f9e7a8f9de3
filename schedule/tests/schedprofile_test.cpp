// The band and profile classes that the schedule control draws and edits.
#include "schedule/profile/schedprofile.h"

#include "platform/ui/dc.h"
#include "platform/ui/imagelist.h"
#include "platform/ui/uidriver.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// make builds one kind of band behind a base pointer. image is the GetImageIndex expected for that
// kind, with -1 for the base band.
struct DefaultsCase
{
    const char* name;
    std::function<std::unique_ptr<CISDNBand>()> make;
    int image;
};

// All four band kinds share the same defaults: days 0 to 4 (Monday to Friday) and 08:30 to 18:30.
TEST(SchedProfileTest, BandsStartAsMondayToFridayHalfPastEightToHalfPastSix)
{
    const DefaultsCase cases[] = {
        {"base", [] { return std::make_unique<CISDNBand>(); }, -1},
        {"IMT", [] { return std::make_unique<CISDNIMTBand>(); }, 0},
        {"call blocking", [] { return std::make_unique<CISDNCallBlockingBand>(); }, 1},
        {"callback", [] { return std::make_unique<CISDNCallbackBand>(); }, 2},
    };
    for (const DefaultsCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CISDNBand> band = c.make();
        EXPECT_EQ(band->firstDay, 0);
        EXPECT_EQ(band->lastDay, 4);
        EXPECT_EQ(band->startHour, 8);
        EXPECT_EQ(band->startMinute, 30);
        EXPECT_EQ(band->endHour, 18);
        EXPECT_EQ(band->endMinute, 30);
        EXPECT_EQ(band->GetImageIndex(), c.image);
    }
    // The defaults that belong to each kind: the IMT timer and the action of the two action bands.
    EXPECT_EQ(CISDNIMTBand().timer, 30);
    EXPECT_EQ(CISDNCallBlockingBand().action, 0);
    EXPECT_EQ(CISDNCallbackBand().action, 0);
}

TEST(SchedProfileTest, ProfileKindsAndDefaults)
{
    CISDNIMTProfile imt;
    CISDNCallBlockingProfile blocking;
    CISDNCallbackProfile callback;
    // Kinds are numbered 0 for the base, 1 for IMT, 2 for call blocking and 3 for callback. The
    // control's Type property and the Type arguments of DeleteProfile and DeleteBand use the same
    // numbers.
    EXPECT_EQ(CISDNProfile().GetType(), 0);
    EXPECT_EQ(imt.GetType(), 1);
    EXPECT_EQ(blocking.GetType(), 2);
    EXPECT_EQ(callback.GetType(), 3);
    EXPECT_EQ(imt.timer, 30);
    EXPECT_EQ(blocking.action, 0);
    EXPECT_FALSE(blocking.clearActiveCalls);
    EXPECT_EQ(callback.action, 0);
    EXPECT_EQ(callback.delay, 1000);
    EXPECT_EQ(callback.wait, 20);
}

TEST(SchedProfileTest, NamesAreStoredUpperCaseAndTrimmed)
{
    CISDNIMTProfile profile;
    // The leading spaces, trailing space and tab are dropped and the rest is upper-cased. An empty
    // name stays empty.
    profile.SetName("  office Hours \t");
    EXPECT_EQ(profile.GetName(), "OFFICE HOURS");
    profile.SetName("");
    EXPECT_EQ(profile.GetName(), "");
}

TEST(SchedProfileTest, AFifthBandIsTheLastAndDeletingRenumbers)
{
    CISDNIMTProfile profile;
    // Each accepted band gets its position as its index, so the five bands are numbered 0 to 4.
    for (int n = 0; n < 5; ++n)
    {
        auto* band = new CISDNIMTBand;
        band->timer = n;
        ASSERT_TRUE(profile.AddBand(band));
        EXPECT_EQ(band->index, n);
    }
    // The refused sixth band is kept in a unique_ptr, so it is freed even though the profile does
    // not take it.
    auto sixth = std::make_unique<CISDNIMTBand>();
    EXPECT_FALSE(profile.AddBand(sixth.get()));
    EXPECT_EQ(profile.GetBandCount(), 5);

    // Removing band 0 shifts the others up and renumbers them. Timers 1 to 4 now sit at indexes 0
    // to 3.
    profile.DeleteBand(0);
    ASSERT_EQ(profile.GetBandCount(), 4);
    for (int n = 0; n < 4; ++n)
    {
        EXPECT_EQ(profile.GetBand(n)->index, n);
        EXPECT_EQ(static_cast<CISDNIMTBand*>(profile.GetBand(n))->timer, n + 1);
    }
    // Indexes that name no band change nothing.
    profile.DeleteBand(4);
    // An index of -1 and an index of 4 (past the last of four bands) both leave the count
    // unchanged, and GetBand returns null for them.
    profile.DeleteBand(-1);
    EXPECT_EQ(profile.GetBandCount(), 4);
    EXPECT_EQ(profile.GetBand(4), nullptr);
    EXPECT_EQ(profile.GetBand(-1), nullptr);
    profile.DeleteAllBands();
    EXPECT_EQ(profile.GetBandCount(), 0);
}

TEST(SchedProfileTest, SetTimesTakesTheStartMinuteBeforeTheEndHour)
{
    CISDNBand band;
    // The argument order is first day, last day, start hour, start minute, end hour, end minute.
    band.SetTimes(1, 3, 7, 15, 20, 45);
    EXPECT_EQ(band.firstDay, 1);
    EXPECT_EQ(band.lastDay, 3);
    EXPECT_EQ(band.startHour, 7);
    EXPECT_EQ(band.startMinute, 15);
    EXPECT_EQ(band.endHour, 20);
    EXPECT_EQ(band.endMinute, 45);
}

TEST(SchedProfileTest, CopiesTakeTimesAndAttributeButNotIndexOrRect)
{
    CISDNCallBlockingBand source;
    source.SetTimes(2, 5, 1, 0, 3, 30);
    source.action = 3;
    source.index = 4;
    source.rect = CRect(1, 2, 3, 4);
    // The copy constructor takes the times and the action, but its index starts at 0 rather than
    // the source's 4, and its rect stays empty.
    CISDNCallBlockingBand copy(source);
    EXPECT_EQ(copy.index, 0);
    EXPECT_EQ(copy.firstDay, 2);
    EXPECT_EQ(copy.action, 3);
    CISDNCallBlockingBand assigned;
    assigned.index = 2;
    // Assignment keeps the target's own index (2) and leaves the rect empty, while copying the
    // times and the action.
    assigned = source;
    EXPECT_EQ(assigned.index, 2);
    EXPECT_TRUE(assigned.rect.IsRectEmpty());
    EXPECT_EQ(assigned.endMinute, 30);
    EXPECT_EQ(assigned.action, 3);
}

TEST(SchedProfileTest, RectSpansTheBandsDayRowsAndSnapsToHalfColumns)
{
    CISDNBand band; // Monday to Friday, 08:30 to 18:30
    double column = 260.0 / 24;
    // Row 0 lies above Monday, so top = (firstDay + 1) × 25 = 25 and bottom = (lastDay + 2) × 25 −
    // 4 = 146. The second case shows the hour grid starting 35 px in from the client's left edge,
    // where 0:00 to 24:00 spans x = 45 to 305. The 126 and 235 here are about half a column (≈5.4
    // px) past the hour 8 and hour 18 boundaries, at ≈121.7 and 230.
    band.CalcRect(CRect(0, 0, 300, 200), column, 25);
    EXPECT_EQ(band.rect, CRect(126, 25, 235, 146));
    band.SetTimes(6, 6, 0, 0, 24, 0);
    band.CalcRect(CRect(10, 20, 310, 220), column, 25);
    EXPECT_EQ(band.rect, CRect(45, 20 + 7 * 25, 45 + 260, 20 + 8 * 25 - 4));
}

TEST(SchedProfileTest, HitTestExcludesTheRightAndBottomEdges)
{
    CISDNBand band;
    // The hit area includes the left and top edges and excludes the right and bottom ones. HitTest
    // also stores its result in hit.
    band.rect = CRect(10, 10, 20, 20);
    EXPECT_TRUE(band.HitTest(CPoint(10, 10)));
    EXPECT_TRUE(band.hit);
    EXPECT_TRUE(band.HitTest(CPoint(19, 19)));
    EXPECT_FALSE(band.HitTest(CPoint(20, 15)));
    EXPECT_FALSE(band.hit);
    EXPECT_FALSE(band.HitTest(CPoint(15, 20)));
}

TEST(SchedProfileTest, DrawFillsTheRowWithTheColourOfTheBandsIndex)
{
    // An application object must exist before anything is painted into the QImage.
    ui::driver::EnsureApplication();
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    CISDNIMTProfile profile;
    for (int n = 0; n < 5; ++n)
        profile.AddBand(new CISDNIMTBand);
    {
        QPainter painter(&image);
        CDC dc;
        dc.AttachPainter(&painter, &image, FALSE);
        for (int n = 0; n < 5; ++n)
            profile.GetBand(n)->Draw(&dc, CRect(0, 0, 300, 200), n + 1, 260.0 / 24, 25);
        dc.DetachPainter();
    }
    for (int n = 0; n < 5; ++n)
    {
        SCOPED_TRACE(n);
        COLORREF expected = CISDNBand::GetBandColour(n);
        // x = 225 lies inside the 08:30 to 18:30 span. The sample is 15 px into row n + 1.
        QRgb pixel = image.pixel(225, (n + 1) * 25 + 15);
        EXPECT_EQ(qRed(pixel), GetRValue(expected));
        EXPECT_EQ(qGreen(pixel), GetGValue(expected));
        EXPECT_EQ(qBlue(pixel), GetBValue(expected));
    }
    EXPECT_EQ(CISDNBand::GetBandColour(0), RGB(255, 0, 0));
    EXPECT_EQ(CISDNBand::GetBandColour(4), RGB(0, 0, 128));
    // The list holds three images, one for each of the image indexes 0 to 2 used by the IMT, call
    // blocking and callback bands.
    EXPECT_EQ(CISDNBand::GetImageList()->GetImageCount(), 3);
}
} // namespace
