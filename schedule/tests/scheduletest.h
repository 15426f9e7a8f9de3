// A schedule control made as its container makes it, driven by dispatch id,
// with the events it fires recorded.
#pragma once

#include "schedule/schedule.h"
#include "platform/win/registry.h"
#include "testing/gui_fixture.h"

#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <clocale>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace scheduletest
{
using ipc::Variant;

inline Variant Str(const char* text)
{
    return Variant::Text(text);
}
inline Variant Short(short value)
{
    return ipc::ShortValue(value);
}

struct EventRecorder : ipc::EventSink
{
    void OnEvent(DISPID id, const std::vector<Variant>& arguments) override
    {
        events.emplace_back(id, arguments);
    }
    std::vector<std::pair<DISPID, std::vector<Variant>>> events;
};

class ScheduleTest : public testkit::GuiTest
{
protected:
    ScheduleTest()
    {
        // Day names come from the user's locale: the tests read them in C.
        setenv("LC_ALL", "C", 1);
        object = schedule::CreateScheduleObject();
        object->Advise(&recorder);
        control = static_cast<CScheduleCtrl*>(static_cast<COleControlObject*>(object.get())->GetControl());
    }

    void Show(int cx = 300, int cy = 200)
    {
        ASSERT_NE(object->CreateControlWindow(nullptr, 0, 0, cx, cy), nullptr);
        ui::driver::ProcessEvents();
    }

    Variant Call(DISPID id, std::vector<Variant> arguments = {})
    {
        Variant result;
        ipc::DispatchError error;
        EXPECT_EQ(object->Invoke(id, DISPATCH_METHOD, arguments, result, error), S_OK)
            << "dispatch id " << id;
        return result;
    }
    bool CallBool(DISPID id, std::vector<Variant> arguments)
    {
        Variant result = Call(id, std::move(arguments));
        EXPECT_EQ(result.vt, VT_BOOL);
        return result.boolVal;
    }
    Variant Get(DISPID id)
    {
        Variant result;
        ipc::DispatchError error;
        EXPECT_EQ(object->Invoke(id, DISPATCH_PROPERTYGET, {}, result, error), S_OK) << "dispatch id " << id;
        return result;
    }
    void Put(DISPID id, Variant value)
    {
        Variant result;
        ipc::DispatchError error;
        EXPECT_EQ(object->Invoke(id, DISPATCH_PROPERTYPUT, {std::move(value)}, result, error), S_OK)
            << "dispatch id " << id;
    }

    QWidget* Widget() const { return control->GetWidget(); }

    // Presses at from, moves to to and releases there; the moves and the
    // release arrive while the control follows the mouse.
    void Drag(QPoint from, QPoint to)
    {
        QWidget* widget = Widget();
        QTimer::singleShot(0,
                           [widget, from, to]
                           {
                               QTest::mouseMove(widget, (from + to) / 2);
                               QTest::mouseMove(widget, to);
                               QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
                           });
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
        ui::driver::ProcessEvents();
    }
    void Click(QPoint at) { Drag(at, at); }

    std::unique_ptr<ipc::InprocObject> object;
    EventRecorder recorder;
    CScheduleCtrl* control = nullptr;
};

// Dispatch ids of the control.
enum : DISPID
{
    idProfile = 1,
    idBand,
    idBandFirstDay,
    idBandLastDay,
    idBandStartHour,
    idBandEndHour,
    idProfileCount,
    idBandCount,
    idProfileAction,
    idProfileClear,
    idProfileDelay,
    idProfileWait,
    idBandTimer,
    idProfileTimer,
    idBandStartMinute,
    idBandEndMinute,
    idBandAction,
    idType,
    idDeleteProfile,
    idAddIMTProfile,
    idAddCallBlockingProfile,
    idAddCallbackProfile,
    idAddCallBlockingBand,
    idAddCallbackBand,
    idDeleteBand,
    idGetProfileType,
    idAddIMTBand,
    idDeleteAllProfiles,
};
} // namespace scheduletest
