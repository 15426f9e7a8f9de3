// The schedule control through its dispatch ids, events, drawing and mouse.
#include "scheduletest.h"

#include <QtGui/QImage>

namespace scheduletest
{
namespace
{
// A control with one IMT profile "OFFICE" holding one Monday-to-Friday band,
// selected, in a 300 by 200 window.
class SelectedBandTest : public ScheduleTest
{
protected:
    // The name "office" is stored as OFFICE, which the band call then uses. Type must be set
    // before Profile for the selection to find the profile. The recorder is cleared afterwards, so
    // each test sees only its own events.
    void SetUp() override
    {
        Show();
        ASSERT_TRUE(CallBool(idAddIMTProfile, {Str("office"), Variant::Long(60)}));
        ASSERT_TRUE(CallBool(idAddIMTBand, {Str("OFFICE"), Short(0), Short(4), Short(8), Short(30), Short(18),
                                            Short(30), Variant::Long(90)}));
        Put(idType, Variant::Long(1));
        Put(idProfile, Str("OFFICE"));
        recorder.events.clear();
    }
    // Valid only while a profile is selected, because GetSelectedProfile returns null otherwise.
    CISDNBand* Band() const { return control->GetSelectedProfile()->GetBand(0); }
};

TEST_F(ScheduleTest, MethodsReportFailureByTheirResult)
{
    EXPECT_TRUE(CallBool(idAddIMTProfile, {Str("DEFAULT"), Variant::Long(30)}));
    EXPECT_TRUE(CallBool(idAddCallBlockingProfile, {Str(" block "), Short(3), Variant::Bool(true)}));
    EXPECT_TRUE(
        CallBool(idAddCallbackProfile, {Str("back"), Short(1), Variant::Long(500), Variant::Long(9)}));
    // Three profiles exist, and the count comes back typed as a short (VT_I2).
    EXPECT_EQ(Get(idProfileCount).lVal, 3);
    EXPECT_EQ(Get(idProfileCount).vt, VT_I2);

    // These five bands fill BLOCK, so the "sixth band" case below is refused.
    for (int n = 0; n < 5; ++n)
        EXPECT_TRUE(CallBool(idAddCallBlockingBand, {Str("BLOCK"), Short(0), Short(4), Short(n), Short(0),
                                                     Short(n + 1), Short(0), Short(2)}));
    struct Case
    {
        const char* what;
        DISPID id;
        std::vector<Variant> arguments;
    };
    // Every case below fails through a FALSE result rather than a dispatch error. Band calls do
    // not upper-case the profile name, unlike the profile adders, so "back" is not found. A last
    // day of 7 is past Sunday and an end hour of 25 is out of range. DEFAULT cannot be deleted
    // even with its right type 1, and index 3 is past the last of three profiles.
    const Case refused[] = {
        {"sixth band",
         idAddCallBlockingBand,
         {Str("BLOCK"), Short(0), Short(4), Short(6), Short(0), Short(7), Short(0), Short(2)}},
        {"unknown profile",
         idAddIMTBand,
         {Str("NOBODY"), Short(0), Short(4), Short(6), Short(0), Short(7), Short(0), Variant::Long(5)}},
        {"wrong kind",
         idAddCallbackBand,
         {Str("BLOCK"), Short(0), Short(4), Short(6), Short(0), Short(7), Short(0), Short(1)}},
        {"lower-case name",
         idAddCallbackBand,
         {Str("back"), Short(0), Short(4), Short(6), Short(0), Short(7), Short(0), Short(1)}},
        {"day past Sunday",
         idAddCallbackBand,
         {Str("BACK"), Short(0), Short(7), Short(6), Short(0), Short(7), Short(0), Short(1)}},
        {"hour past 24",
         idAddIMTBand,
         {Str("DEFAULT"), Short(0), Short(4), Short(6), Short(0), Short(25), Short(0), Variant::Long(5)}},
        {"DEFAULT", idDeleteProfile, {Str("DEFAULT"), Variant::Long(1)}},
        {"delete unknown", idDeleteProfile, {Str("NOBODY"), Variant::Long(2)}},
        {"delete wrong kind", idDeleteProfile, {Str("BLOCK"), Variant::Long(3)}},
        {"band of unknown profile", idDeleteBand, {Str("NOBODY"), Variant::Long(1), Variant::Long(0)}},
        {"profile index past the end", idGetProfileType, {Short(3), Str(""), Short(0)}},
    };
    for (const Case& c : refused)
    {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(CallBool(c.id, c.arguments));
    }
    // None of the refused calls selected a profile.
    EXPECT_EQ(control->GetSelectedProfile(), nullptr);

    // GetProfileType hands back the name and kind.
    std::vector<Variant> arguments = {Short(1), Str(""), Short(0)};
    Variant result;
    ipc::DispatchError error;
    // Invoked directly instead of through CallBool, so the BSTR* and short* out arguments travel
    // by reference. The C++ call that follows checks the values handed back.
    ASSERT_EQ(object->Invoke(idGetProfileType, DISPATCH_METHOD, arguments, result, error), S_OK);
    EXPECT_TRUE(result.boolVal);
    EXPECT_EQ(control->GetProfileCount(), 3);
    CString name;
    short type = 0;
    EXPECT_TRUE(control->GetProfileType(1, &name, &type));
    EXPECT_EQ(name, "BLOCK");
    EXPECT_EQ(type, 2);

    // An index naming no band still succeeds.
    EXPECT_TRUE(CallBool(idDeleteBand, {Str("BLOCK"), Variant::Long(2), Variant::Long(9)}));
    EXPECT_TRUE(CallBool(idDeleteProfile, {Str("BACK"), Variant::Long(3)}));
    EXPECT_EQ(Get(idProfileCount).lVal, 2);

    Call(idDeleteAllProfiles);
    EXPECT_EQ(control->GetProfileCount(), 0);
    // DeleteAllProfiles empties the list but leaves the ProfileCount property at its old value.
    EXPECT_EQ(Get(idProfileCount).lVal, 2); // kept until the next addition
    // With no profiles, even index 0 is past the end.
    EXPECT_FALSE(CallBool(idGetProfileType, {Short(0), Str(""), Short(0)}));
}

TEST_F(ScheduleTest, UnknownNamesAndWrongArgumentsAreDispatchErrors)
{
    DISPID id = 0;
    EXPECT_EQ(object->GetIdOfName("NoSuchMember", id), DISP_E_UNKNOWNNAME);
    // Name lookup ignores case.
    ASSERT_EQ(object->GetIdOfName("addimtband", id), S_OK);
    EXPECT_EQ(id, idAddIMTBand);
    ASSERT_EQ(object->GetIdOfName("ForeColor", id), S_OK);
    EXPECT_EQ(id, DISPID_FORECOLOR);
    Variant result;
    ipc::DispatchError error;
    // One argument for a two-argument method is a count error. A text where a long is expected is
    // a type mismatch, and so is 70000, which does not fit in a short (at most 32767). Id 99 names
    // no member.
    EXPECT_EQ(object->Invoke(idAddIMTProfile, DISPATCH_METHOD, {Str("X")}, result, error),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(object->Invoke(idAddIMTProfile, DISPATCH_METHOD, {Str("X"), Str("ten")}, result, error),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(object->Invoke(idBand, DISPATCH_PROPERTYPUT, {Variant::Long(70000)}, result, error),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(object->Invoke(99, DISPATCH_METHOD, {}, result, error), DISP_E_MEMBERNOTFOUND);
}

TEST_F(ScheduleTest, TypeThenProfileSelectsAProfileAndLoadsItsValues)
{
    CallBool(idAddIMTProfile, {Str("IMT"), Variant::Long(45)});
    CallBool(idAddCallBlockingProfile, {Str("BLOCK"), Short(3), Variant::Bool(true)});
    CallBool(idAddCallbackProfile, {Str("BACK"), Short(2), Variant::Long(700), Variant::Long(11)});
    CallBool(idAddCallBlockingBand,
             {Str("BLOCK"), Short(1), Short(2), Short(9), Short(0), Short(12), Short(30), Short(2)});

    // Setting Type first restricts Profile to profiles of kind 2. Selecting BLOCK loads its
    // values. ProfileTimer keeps −1 because BLOCK is not an IMT profile, and Band stays −1 until a
    // band is chosen.
    Put(idType, Variant::Long(2));
    Put(idProfile, Str("BLOCK"));
    ASSERT_NE(control->GetSelectedProfile(), nullptr);
    EXPECT_EQ(Get(idProfileAction).lVal, 3);
    EXPECT_TRUE(Get(idProfileClear).boolVal);
    EXPECT_EQ(Get(idBandCount).lVal, 1);
    EXPECT_EQ(Get(idProfileTimer).lVal, -1);
    EXPECT_EQ(Get(idBand).lVal, -1);

    // Choosing band 0 selects it and loads its days, hours, minutes and action into the band
    // properties.
    Put(idBand, Short(0));
    EXPECT_EQ(Get(idBandFirstDay).lVal, 1);
    EXPECT_EQ(Get(idBandLastDay).lVal, 2);
    EXPECT_EQ(Get(idBandStartHour).lVal, 9);
    EXPECT_EQ(Get(idBandEndHour).lVal, 12);
    EXPECT_EQ(Get(idBandEndMinute).lVal, 30);
    EXPECT_EQ(Get(idBandAction).lVal, 2);

    // Stores into the band; out-of-range days and hours keep the band's value.
    Put(idBandLastDay, Short(5));
    // 9 is past Sunday and 30 is past 24, so these two writes are dropped. Reading BandFirstDay
    // back still gives the band's 1.
    Put(idBandFirstDay, Short(9));
    Put(idBandEndHour, Short(30));
    CISDNBand* band = control->GetSelectedBand();
    EXPECT_EQ(band->lastDay, 5);
    EXPECT_EQ(band->firstDay, 1);
    EXPECT_EQ(Get(idBandFirstDay).lVal, 1);
    EXPECT_EQ(band->endHour, 12);
    // Profile properties write through to the selected profile.
    Put(idProfileAction, Short(1));
    EXPECT_EQ(static_cast<CISDNCallBlockingProfile*>(control->GetSelectedProfile())->action, 1);
    Put(idProfileTimer, Variant::Long(5)); // not an IMT profile: nothing changes

    // Type again clears the profile and shows every profile's bands.
    Put(idType, Variant::Long(2));
    EXPECT_EQ(Get(idProfile).bstrVal, "");
    EXPECT_EQ(control->GetSelectedProfile(), nullptr);

    // Type 3 then BACK loads the callback profile's delay and wait.
    Put(idType, Variant::Long(3));
    Put(idProfile, Str("BACK"));
    EXPECT_EQ(Get(idProfileDelay).lVal, 700);
    EXPECT_EQ(Get(idProfileWait).lVal, 11);
    // Type 0 is the base kind, which no added profile has. BACK is not found, Profile stays empty
    // and BandCount reads 0.
    Put(idType, Variant::Long(0));
    Put(idProfile, Str("BACK"));
    EXPECT_EQ(Get(idProfile).bstrVal, "");
    EXPECT_EQ(Get(idBandCount).lVal, 0);
    // ProfileCount ignores writes and still reports the three profiles.
    Put(idProfileCount, Short(77));
    EXPECT_EQ(Get(idProfileCount).lVal, 3);
}

TEST_F(ScheduleTest, RemovingTheSelectionDropsIt)
{
    CallBool(idAddIMTProfile, {Str("IMT"), Variant::Long(45)});
    CallBool(idAddIMTBand,
             {Str("IMT"), Short(0), Short(4), Short(8), Short(0), Short(9), Short(0), Variant::Long(1)});
    CallBool(idAddIMTBand,
             {Str("IMT"), Short(0), Short(4), Short(10), Short(0), Short(11), Short(0), Variant::Long(1)});
    Put(idType, Variant::Long(1));
    Put(idProfile, Str("IMT"));
    // Selects the second band, the one from 10:00 to 11:00.
    Put(idBand, Short(1));
    ASSERT_NE(control->GetSelectedBand(), nullptr);
    // Removing band 0 renumbers the rest, and the selection follows its band to index 0.
    EXPECT_TRUE(CallBool(idDeleteBand, {Str("IMT"), Variant::Long(1), Variant::Long(0)}));
    // The selected band moved up to index 0.
    EXPECT_EQ(Get(idBand).lVal, 0);
    // Removing the selected band itself drops the selection, and Band goes back to −1.
    EXPECT_TRUE(CallBool(idDeleteBand, {Str("IMT"), Variant::Long(1), Variant::Long(0)}));
    EXPECT_EQ(control->GetSelectedBand(), nullptr);
    EXPECT_EQ(Get(idBand).lVal, -1);
    // With no band selected, the write has nothing to store into.
    Put(idBandFirstDay, Short(3)); // refers to nothing

    EXPECT_TRUE(CallBool(idDeleteProfile, {Str("IMT"), Variant::Long(1)}));
    EXPECT_EQ(control->GetSelectedProfile(), nullptr);
    EXPECT_EQ(Get(idProfile).bstrVal, "");

    // A band stays selected after Type cleared the profile; deleting its
    // profile drops it too.
    CallBool(idAddIMTProfile, {Str("OTHER"), Variant::Long(45)});
    CallBool(idAddIMTBand,
             {Str("OTHER"), Short(0), Short(4), Short(8), Short(0), Short(9), Short(0), Variant::Long(1)});
    Put(idType, Variant::Long(1));
    Put(idProfile, Str("OTHER"));
    Put(idBand, Short(0));
    // Setting Type again clears the profile but leaves the band selected. Deleting the band's
    // profile below must still drop it.
    Put(idType, Variant::Long(1));
    ASSERT_NE(control->GetSelectedBand(), nullptr);
    EXPECT_TRUE(CallBool(idDeleteProfile, {Str("OTHER"), Variant::Long(1)}));
    EXPECT_EQ(control->GetSelectedBand(), nullptr);

    CallBool(idAddIMTProfile, {Str("AGAIN"), Variant::Long(45)});
    Put(idProfile, Str("AGAIN"));
    // ResetState frees every profile, clears the selection and puts Type and ProfileCount back to
    // 0.
    object->ResetState();
    EXPECT_EQ(control->GetProfileCount(), 0);
    EXPECT_EQ(control->GetSelectedProfile(), nullptr);
    EXPECT_EQ(Get(idType).lVal, 0);
    EXPECT_EQ(Get(idProfileCount).lVal, 0);
}

TEST_F(ScheduleTest, LayoutFollowsTheWindowSize)
{
    // 200 / 8 rows (a header row and seven days) gives 25. The bar is the row less 4, so 21. Each
    // of the 24 columns gets the width less 40 px.
    Show(300, 200);
    EXPECT_EQ(control->GetRowHeight(), 25);
    EXPECT_EQ(control->GetBarHeight(), 21);
    EXPECT_DOUBLE_EQ(control->GetColumnWidth(), 260.0 / 24);
    // The resize reaches the control only once pending events are processed. Then a row is 400 / 8
    // = 50.
    control->MoveWindow(0, 0, 600, 400);
    ui::driver::ProcessEvents();
    EXPECT_EQ(control->GetRowHeight(), 50);
    EXPECT_DOUBLE_EQ(control->GetColumnWidth(), 560.0 / 24);
}

TEST_F(ScheduleTest, DayNamesComeFromTheLocale)
{
    const auto& days = CScheduleCtrl::GetDayNames();
    // These expectations assume an English locale.
    EXPECT_EQ(days[0], "Mon");
    EXPECT_EQ(days[6], "Sun");
}

TEST_F(SelectedBandTest, DraggingTheBodyTwoRowsDownGivesWednesdayToSunday)
{
    // y = 85 lies in Wednesday's row (75 to 100) and x = 180 inside the band's body. A 50 px drag
    // is two rows down, so days 0 to 4 become 2 to 6 and the times stay the same. Exactly one
    // BandChanged is fired, carrying the profile name and band index.
    Drag(QPoint(180, 85), QPoint(180, 135));
    EXPECT_EQ(Band()->firstDay, 2);
    EXPECT_EQ(Band()->lastDay, 6);
    EXPECT_EQ(Band()->startHour, 8);
    EXPECT_EQ(Band()->startMinute, 30);
    EXPECT_EQ(Band()->endHour, 18);
    EXPECT_EQ(Band()->endMinute, 30);
    EXPECT_EQ(Get(idBandFirstDay).lVal, 2);
    EXPECT_EQ(Get(idBandLastDay).lVal, 6);
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].first, DISPID_BANDCHANGED);
    EXPECT_EQ(recorder.events[0].second[0].bstrVal, "OFFICE");
    EXPECT_EQ(recorder.events[0].second[1].lVal, 0);
    // After the move, the tracker follows the band's recomputed rect.
    EXPECT_EQ(control->GetTracker().m_rect, Band()->rect);
}

TEST_F(SelectedBandTest, AMovePastSundayShiftsBackKeepingTheLength)
{
    // A 75 px (three-row) drag would end at day 7. The band is shifted back to end on Sunday and
    // keeps its five days.
    Drag(QPoint(180, 85), QPoint(180, 160));
    EXPECT_EQ(Band()->firstDay, 2);
    EXPECT_EQ(Band()->lastDay, 6);
    // Upwards past Monday.
    Drag(QPoint(180, 140), QPoint(180, 20));
    EXPECT_EQ(Band()->firstDay, 0);
    EXPECT_EQ(Band()->lastDay, 4);
}

TEST_F(SelectedBandTest, TheRightEdgeSnapsToTheHalfOfTheHourColumn)
{
    // Hour 16's column runs from x = 208.3 to 219.2.
    struct Case
    {
        int right;
        int hour;
        int minute;
    };
    // With a column of 260 / 24 ≈ 10.83 px, the half-hour boundaries here are 16:00 at 208.3,
    // 16:30 at 213.75 and 17:00 at 219.2. Each expected end is the boundary nearest the edge, so
    // both 213 and 216 give 16:30.
    const Case cases[] = {{210, 16, 0}, {216, 16, 30}, {213, 16, 30}, {221, 17, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.right);
        // Reset before each case because the previous drag moved the edge. x = 231 is on the
        // right-edge handle, which the cursor test shows as a horizontal resize cursor.
        Band()->SetTimes(0, 4, 8, 30, 18, 30); // right edge at x = 235
        // Moves x by right − 235, so the edge lands at the case's x.
        Drag(QPoint(231, 85), QPoint(231 + c.right - 235, 85));
        EXPECT_EQ(Band()->endHour, c.hour);
        EXPECT_EQ(Band()->endMinute, c.minute);
        EXPECT_EQ(Band()->startHour, 8);
        EXPECT_EQ(Band()->firstDay, 0);
        EXPECT_EQ(Band()->lastDay, 4);
    }
}

TEST_F(SelectedBandTest, ClicksFireClickBand)
{
    // A click on the body reports band 0, shows the tracker around it and loads the band's timer
    // of 90.
    Click(QPoint(180, 85));
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].first, DISPID_CLICKBAND);
    EXPECT_EQ(recorder.events[0].second[1].lVal, 0);
    EXPECT_FALSE(control->GetTracker().m_rect.IsRectEmpty());
    EXPECT_EQ(Get(idBandTimer).lVal, 90);

    // Beside every band: index -1 and no tracker.
    Click(QPoint(60, 185));
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[1].first, DISPID_CLICKBAND);
    EXPECT_EQ(recorder.events[1].second[0].bstrVal, "OFFICE");
    EXPECT_EQ(recorder.events[1].second[1].lVal, -1);
    EXPECT_TRUE(control->GetTracker().m_rect.IsRectEmpty());

    // A double click where no band lies leaves the tracker empty.
    QTest::mouseDClick(Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 185));
    ui::driver::ProcessEvents();
    EXPECT_TRUE(control->GetTracker().m_rect.IsRectEmpty());
}

TEST_F(SelectedBandTest, DoubleClickingABandFiresDblClickBand)
{
    QPoint at(180, 85);
    // The double-click event is sent on its own, with no press before it, so the only event
    // recorded is DblClickBand.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, Widget()->mapToGlobal(at), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Widget(), &doubleClick);
    ui::driver::ProcessEvents();
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].first, DISPID_DBLCLICKBAND);
    EXPECT_EQ(recorder.events[0].second[0].bstrVal, "OFFICE");
    EXPECT_EQ(recorder.events[0].second[1].lVal, 0);
    EXPECT_EQ(control->GetTracker().m_rect, Band()->rect);
}

TEST_F(SelectedBandTest, TheCursorShowsTheTrackersHandles)
{
    Click(QPoint(180, 85));
    // Once the band is selected, the cursor shows the right-edge handle, the body (move) and the
    // empty grid in turn.
    QTest::mouseMove(Widget(), QPoint(231, 85));
    EXPECT_EQ(Widget()->cursor().shape(), Qt::SizeHorCursor);
    QTest::mouseMove(Widget(), QPoint(180, 85));
    EXPECT_EQ(Widget()->cursor().shape(), Qt::SizeAllCursor);
    QTest::mouseMove(Widget(), QPoint(60, 185));
    EXPECT_EQ(Widget()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(SelectedBandTest, EscapeCancelsADrag)
{
    QWidget* widget = Widget();
    // The queued move and Escape are delivered while the press is being tracked. The band must
    // keep Monday to Friday, and the press is still reported as a ClickBand.
    QTimer::singleShot(0,
                       [widget]
                       {
                           QTest::mouseMove(widget, QPoint(180, 135));
                           QTest::keyClick(widget, Qt::Key_Escape);
                       });
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(180, 85));
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(180, 135));
    ui::driver::ProcessEvents();
    EXPECT_EQ(Band()->firstDay, 0);
    EXPECT_EQ(Band()->lastDay, 4);
    ASSERT_FALSE(recorder.events.empty());
    EXPECT_EQ(recorder.events[0].first, DISPID_CLICKBAND);
}

TEST_F(ScheduleTest, TheAboutBoxNamesTheControlAndVersion)
{
    Show();
    std::string caption;
    // The first lambda runs the call that opens the modal dialog. The second reads the open
    // dialog's caption and closes it with OK.
    RunModal(
        [&]
        {
            Call(DISPID_ABOUTBOX);
            return IDOK;
        },
        [&](CWnd& dialog)
        {
            CString text;
            dialog.GetWindowText(text);
            caption = static_cast<LPCTSTR>(text);
            testkit::GuiTest::Click(dialog, IDOK);
        });
    EXPECT_EQ(caption, "About Schedule Control");
}

TEST_F(SelectedBandTest, WithoutAProfileOrRoomClicksDoNothing)
{
    // With the profile cleared, a click on the band's body fires nothing.
    Put(idType, Variant::Long(1)); // clears the profile
    Click(QPoint(180, 85));
    EXPECT_TRUE(recorder.events.empty());

    Put(idProfile, Str("OFFICE"));
    // 7 / 8 rows rounds down to a row height of 0, so the grid has no usable room and the click
    // fires nothing.
    control->MoveWindow(0, 0, 60, 7);
    ui::driver::ProcessEvents();
    EXPECT_EQ(control->GetRowHeight(), 0);
    Click(QPoint(10, 3));
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(ScheduleTest, ASmallControlSaysSo)
{
    // At 30 px high a row is about 3 px, and the bar, less 4, falls below 5.
    Show(30, 30);
    QImage image = Widget()->grab().toImage();
    // "Control too small" is written in the foreground colour from (10, 10).
    int dark = 0;
    // Counts pixels darker than grey 100 in the area where the message is written. Any dark pixel
    // shows that text was drawn.
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            if (qGray(image.pixel(x, y)) < 100)
                ++dark;
    EXPECT_GT(dark, 0);
    EXPECT_LT(control->GetBarHeight(), 5);
}

TEST_F(ScheduleTest, AGrabShowsEveryBandInItsColourAtItsCells)
{
    Show(600, 400);
    CallBool(idAddCallbackProfile, {Str("BACK"), Short(1), Variant::Long(500), Variant::Long(9)});
    // Band n covers days n to n + 1 from 1 + 4n to 5 + 4n o'clock. The last band is Friday to
    // Saturday, 17:00 to 21:00.
    for (int n = 0; n < 5; ++n)
        ASSERT_TRUE(CallBool(idAddCallbackBand, {Str("BACK"), Short(n), Short(n + 1), Short(1 + 4 * n),
                                                 Short(0), Short(5 + 4 * n), Short(0), Short(1)}));
    Put(idType, Variant::Long(3));
    Put(idProfile, Str("BACK"));
    // x = 35 + 20 columns is 20:00, and y = 270 is in Friday's row (250 to 300 at 50 px). Only
    // band 4 covers that cell.
    Click(QPoint(static_cast<int>(35 + 20 * control->GetColumnWidth()), 5 * 50 + 20));
    ASSERT_NE(control->GetSelectedBand(), nullptr);
    EXPECT_EQ(control->GetSelectedBand()->index, 4);
    Widget()->repaint();
    QImage image = Widget()->grab().toImage();
    CISDNProfile* profile = control->GetSelectedProfile();
    // Only bands 0 to 3 are sampled. Band 4 is the selected one.
    for (int n = 0; n < 4; ++n)
    {
        SCOPED_TRACE(n);
        CISDNBand* band = profile->GetBand(n);
        // The rect is recomputed at the control's current layout. The sample points sit 4 px
        // inside its right edge and 30 px into each of its day rows.
        band->CalcRect(CRect(0, 0, 600, 400), control->GetColumnWidth(), control->GetRowHeight());
        COLORREF colour = CISDNBand::GetBandColour(n);
        for (int day = band->firstDay; day <= band->lastDay; ++day)
        {
            QRgb pixel = image.pixel(band->rect.right - 4, (day + 1) * 50 + 30);
            EXPECT_EQ(qRed(pixel), GetRValue(colour));
            EXPECT_EQ(qGreen(pixel), GetGValue(colour));
            EXPECT_EQ(qBlue(pixel), GetBValue(colour));
        }
    }
    std::string file = SaveScreenshot(*control, "schedule_week_grid");
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(ScheduleTest, StockPropertiesPersistWithTheVersion)
{
    Put(DISPID_FORECOLOR, ipc::ColourValue(0x00123456));
    ipc::FontValue font;
    font.face = "Arial";
    font.points = 10;
    Put(DISPID_FONT, font.ToVariant());
    // Only the colour and font are checked after reloading. The profile's name says it is not
    // expected in the saved state.
    CallBool(idAddIMTProfile, {Str("NOT KEPT"), Variant::Long(45)});
    std::string state;
    ASSERT_TRUE(object->SaveState(state));
    // The state must begin with its version line. 65536 is 0x10000, and the 131072 (0x20000) used
    // below is refused.
    EXPECT_EQ(state.rfind("_Version=65536\n", 0), 0u) << state;

    auto other = schedule::CreateScheduleObject();
    ASSERT_TRUE(other->LoadState(state));
    Variant colour;
    ipc::DispatchError error;
    other->Invoke(DISPID_FORECOLOR, DISPATCH_PROPERTYGET, {}, colour, error);
    EXPECT_EQ(static_cast<OLE_COLOR>(colour.lVal), 0x00123456u);
    Variant loadedFont;
    other->Invoke(DISPID_FONT, DISPATCH_PROPERTYGET, {}, loadedFont, error);
    // The font comes back as text, with weight 400 and italic 0 filled in for the fields that were
    // not set.
    EXPECT_EQ(loadedFont.bstrVal, "Arial;10;400;0");

    // States that are not the control's change nothing.
    for (const char* bad :
         {"_Version=131072\n", "garbage", "_Version=65536\nForeColor=blue\n", "_Version=65536\nFont=;;;\n"})
    {
        SCOPED_TRACE(bad);
        // Each refused state returns FALSE and leaves the loaded colour as it was.
        EXPECT_FALSE(other->LoadState(bad));
        other->Invoke(DISPID_FORECOLOR, DISPATCH_PROPERTYGET, {}, colour, error);
        EXPECT_EQ(static_cast<OLE_COLOR>(colour.lVal), 0x00123456u);
    }
    other->ResetState();
    other->Invoke(DISPID_FORECOLOR, DISPATCH_PROPERTYGET, {}, colour, error);
    // After a reset the foreground colour is 0x80000008. The high bit marks a system colour, here
    // index 8.
    EXPECT_EQ(static_cast<OLE_COLOR>(colour.lVal), 0x80000008u);
}

TEST_F(ScheduleTest, PropertiesShowsFivePages)
{
    // The sheet shows the three pages of the control followed by the stock Font and Color pages.
    Show();
    CallBool(idAddIMTProfile, {Str("IMT"), Variant::Long(45)});
    CallBool(idAddIMTBand,
             {Str("IMT"), Short(0), Short(4), Short(8), Short(0), Short(9), Short(0), Variant::Long(1)});
    CallBool(idAddCallBlockingProfile, {Str("BLOCK"), Short(2), Variant::Bool(true)});
    Put(idType, Variant::Long(1));
    std::vector<std::string> captions;
    RunModal([&] { return object->DoVerb(OLEIVERB_PROPERTIES, nullptr) == S_OK ? IDOK : IDABORT; },
             [&](CWnd&)
             {
                 CPropertySheet* sheet = control->GetPropertySheet();
                 ASSERT_NE(sheet, nullptr);
                 for (int n = 0; n < sheet->GetPageCount(); ++n)
                 {
                     sheet->SetActivePage(n);
                     CString caption;
                     captions.emplace_back(static_cast<LPCTSTR>(
                         sheet->GetPage(n)->m_psp.pszTitle ? sheet->GetPage(n)->m_psp.pszTitle : ""));
                 }
                 CPropertyPage* general = sheet->GetPage(0);
                 // The General page shows ProfileCount, which is 2 after the two profiles were
                 // added.
                 EXPECT_EQ(Text(*general, IDC_PROFILE_COUNT), "2");
                 CPropertyPage* imt = sheet->GetPage(1);
                 sheet->SetActivePage(1);
                 Type(*imt, IDC_PROFILE_NAME, "IMT");
                 sheet->SetActivePage(0);
                 sheet->SetActivePage(1);
                 CPropertyPage* blocking = sheet->GetPage(2);
                 sheet->SetActivePage(2);
                 auto* actions = static_cast<CComboBox*>(blocking->GetDlgItem(IDC_PROFILE_ACTION));
                 ASSERT_NE(actions, nullptr);
                 // OnInitDialog filled the four actions, and index 1 is Outgoing.
                 ASSERT_EQ(actions->GetCount(), 4);
                 CString text;
                 actions->GetLBText(1, text);
                 EXPECT_EQ(text, "Outgoing");
                 // Applying writes Profile first. With Type already 1, that selects IMT, and the
                 // page then shows its timer of 45 and its single band.
                 sheet->GetPage(1)->OnApply();
                 EXPECT_EQ(Text(*imt, IDC_DEFAULT_TIMER), "45");
                 EXPECT_EQ(Text(*imt, IDC_BAND_COUNT), "1");
                 // Cancelling closes the sheet, but the applied selection stays, as the checks
                 // after it show.
                 sheet->EndModalLoop(IDCANCEL);
             });
    EXPECT_EQ(captions,
              (std::vector<std::string>{"General", "IMT Profile", "Call Blocking Profile", "Font", "Color"}));
    // Applying the IMT page with the name selected that profile.
    EXPECT_EQ(Get(idProfile).bstrVal, "IMT");
    ASSERT_NE(control->GetSelectedProfile(), nullptr);
    EXPECT_EQ(Get(idProfileTimer).lVal, 45);
}
} // namespace
} // namespace scheduletest
