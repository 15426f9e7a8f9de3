// Painting the schedule control at 600 by 400 with 30 profiles of five bands
// each: every profile's bands (no profile chosen), and one chosen profile
// with a band selected. Prints each paint as a share of a 60 Hz frame (16.7 ms).
#include "schedule/schedule.h"

#include "platform/ui/uidriver.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace
{
constexpr int kProfiles = 30;
constexpr int kBandsPerProfile = 5;
// 1000 / 60 is about 16.667 ms, the length of one 60 Hz frame.
constexpr double kFrameMilliseconds = 1000.0 / 60;

struct FilledControl
{
    // The control is taken from the object, its window is made at 600 by 400, then 30 profiles of
    // five bands each are added.
    FilledControl()
    {
        object = schedule::CreateScheduleObject();
        control = static_cast<CScheduleCtrl*>(static_cast<COleControlObject*>(object.get())->GetControl());
        object->CreateControlWindow(nullptr, 0, 0, 600, 400);
        for (int p = 0; p < kProfiles; ++p)
        {
            CString name;
            name.Format("PROFILE%02d", p);
            control->AddIMTProfile(name, 30);
            for (int b = 0; b < kBandsPerProfile; ++b)
                control->AddIMTBand(name, static_cast<short>((p + b) % 7),
                                    static_cast<short>(std::min(6, (p + b) % 7 + 1)),
                                    static_cast<short>((p + 4 * b) % 20), 30,
                                    static_cast<short>((p + 4 * b) % 20 + 4), 0, 60);
        }
        // Runs queued events so they are handled before any paint is timed.
        ui::driver::ProcessEvents();
    }

    std::unique_ptr<ipc::InprocObject> object;
    CScheduleCtrl* control = nullptr;
};

void Paint(benchmark::State& state, FilledControl& filled)
{
    QWidget* widget = filled.control->GetWidget();
    // The image is made once at the widget's size, so only rendering is timed.
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
    {
        widget->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_PaintEveryProfile(benchmark::State& state)
{
    FilledControl filled;
    Paint(state, filled);
}

void BM_PaintOneProfile(benchmark::State& state)
{
    FilledControl filled;
    ipc::DispatchError error;
    ipc::Variant result;
    // Three property puts through the object's dispatch interface, one naming PROFILE07, are made
    // before painting starts.
    filled.object->Invoke(18, DISPATCH_PROPERTYPUT, {ipc::Variant::Long(1)}, result, error);
    filled.object->Invoke(1, DISPATCH_PROPERTYPUT, {ipc::Variant::Text("PROFILE07")}, result, error);
    filled.object->Invoke(2, DISPATCH_PROPERTYPUT, {ipc::ShortValue(0)}, result, error);
    Paint(state, filled);
}

BENCHMARK(BM_PaintEveryProfile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintOneProfile)->Unit(benchmark::kMillisecond);

class FrameReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Prints each run first, then keeps its adjusted time under its name for main's frame
        // summary.
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            milliseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> milliseconds;
};
} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ui::driver::EnsureApplication();
    benchmark::Initialize(&argc, argv);
    FrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [name, ms] : reporter.milliseconds)
        std::printf("%s: %.3f ms, %.3f of a 16.7 ms frame\n", name.c_str(), ms, ms / kFrameMilliseconds);
    benchmark::Shutdown();
    return 0;
}
