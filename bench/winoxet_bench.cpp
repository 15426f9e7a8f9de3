// WinOxet's trace window: the records per second shown while the engine
// replays a large recorded analysis file into the window (1,000-line
// limit), against a QPlainTextEdit appending the same text with the same
// limit; and one append to a window held at the 99,999-line maximum, for
// windows of growing content (its time must not grow with the content).
#include "oxet/winoxet/mainfrm.h"
#include "oxet/winoxet/resource.h"
#include "oxet/winoxet/winoxet.h"
#include "oxet/winoxet/winoxetdoc.h"
#include "oxet/winoxet/winoxetview.h"
#include "platform/ui/commandids.h"
#include "platform/ui/uidriver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Each copy of the seed adds two records, so one replay carries 2 × 5000 = 10,000 records. The
// records/s counters below multiply the iteration count by the same number.
const int kRecordCopies = 5000; // two records each
// The process id in the name keeps two runs from writing the same analysis file. main removes the
// file before it returns.
const std::string kAnalysisFile = "/tmp/winoxet-bench-" + std::to_string(getpid()) + ".dat";

// Builds the replay input by writing the seed's bytes kRecordCopies times. main calls it before
// the application starts and before any replay reads the file.
void WriteAnalysisFile()
{
    std::ifstream seed(std::string(WINOXET_SOURCE_DIR) +
                           "/oxet/engine/fuzz/stream-seeds/analysis_two_records",
                       std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(seed)), std::istreambuf_iterator<char>());
    std::ofstream out(kAnalysisFile, std::ios::binary);
    for (int i = 0; i < kRecordCopies; ++i)
        out << bytes.substr(1);
}

// Frame and View cast without any check. They are usable only after theApp.InitInstance has
// succeeded in main and the frame has an active view.
CMainFrame* Frame()
{
    return static_cast<CMainFrame*>(theApp.m_pMainWnd);
}
CWinOxetView* View()
{
    return static_cast<CWinOxetView*>(Frame()->GetActiveView());
}

// The lines one replay hands to the display.
class CollectingDisplay : public COxetDisplay
{
public:
    // Each display string becomes one entry, in the order the engine hands them over.
    void DisplayString(const CString& text) override { lines.emplace_back(text.View()); }
    std::vector<std::string> lines;
};

// Runs the engine once over the analysis file with a CollectingDisplay and keeps the lines in a
// function-local static. The benchmarks that call it therefore share one replay, and only the
// first call pays for it. main makes that first call before the benchmarks start, which keeps the
// replay out of every timing.
const std::vector<std::string>& ReplayLines()
{
    static std::vector<std::string> lines = []
    {
        CollectingDisplay display;
        // Static storage keeps the context alive after the lambda returns.
        static oxet_context_t context;
        _EngineParamBlk block{};
        _connect_t* connection = nullptr;
        // argv points into the strings of args and ends with a null entry, in the usual argc/argv
        // form.
        std::vector<std::string> args{"oxet", "-a", "-N", kAnalysisFile};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        COxetInterface engine;
        engine.StartOxet(static_cast<int>(args.size()), argv.data(), &context, &display, &block, &connection);
        // Polls every millisecond. The lines are complete only once the engine reports that the
        // trace is over.
        while (engine.IsTraceUnderway())
            usleep(1000);
        engine.StopOxet();
        return display.lines;
    }();
    return lines;
}

void BM_WinOxetWindowReplay(benchmark::State& state)
{
    // Points the document at the analysis file, turns trace recording off and sets the window's
    // 1,000-line limit. UpdateCanStart is then called once, after these settings change and before
    // any start command.
    CWinOxetDoc* doc = View()->GetDocument();
    doc->m_parameters.m_nSource = 1;
    doc->m_nCurrentSource = 1;
    doc->m_parameters.m_strAnalysisFile = kAnalysisFile.c_str();
    doc->m_outputto.m_bRecordTraceData = FALSE;
    doc->m_output.m_nMaxTextLines = 1000;
    doc->UpdateCanStart();
    for (auto _ : state)
    {
        // Each iteration starts from an empty window, so all three iterations do the same appends
        // and trims.
        View()->m_wndTrace.Clear();
        Frame()->SendMessage(WM_COMMAND, ID_TRACE_START);
        // The iteration's time runs to the end of the trace. Meanwhile the window's pending events
        // are handled, up to 5 ms per call.
        while (doc->m_oxet.IsTraceUnderway())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // kIsRate divides by the elapsed time. For example, 3 iterations × 10,000 records = 30,000
    // records; over 1.5 s that reads 20,000 records/s.
    state.counters["records/s"] = benchmark::Counter(
        2.0 * kRecordCopies * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// The run is fixed at three iterations of wall-clock time, because the work runs on the engine's
// thread as well as in the event loop. main looks the result up under the name these options
// produce.
BENCHMARK(BM_WinOxetWindowReplay)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PlainTextEditAppend(benchmark::State& state)
{
    // Uses the cached lines, so the engine's time is not part of this benchmark.
    const std::vector<std::string>& lines = ReplayLines();
    for (auto _ : state)
    {
        // A new widget each iteration, sized and shown, so layout and scrolling happen as they
        // would in a visible window.
        QPlainTextEdit edit;
        edit.setReadOnly(true);
        // Past 1,000 blocks the oldest ones are dropped, which matches the window's limit in the
        // replay.
        edit.setMaximumBlockCount(1000);
        edit.resize(800, 600);
        edit.show();
        for (const std::string& line : lines)
        {
            // Each line is appended the way a trace window appends: caret to the end, insert, then
            // scroll the caret into view.
            edit.moveCursor(QTextCursor::End);
            edit.insertPlainText(QString::fromLatin1(line.data(), static_cast<int>(line.size())));
            edit.ensureCursorVisible();
        }
        // Pending events, painting among them, are handled inside the timed region, as in the
        // replay.
        QCoreApplication::processEvents();
    }
    state.counters["records/s"] = benchmark::Counter(
        2.0 * kRecordCopies * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainTextEditAppend)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same lines handed to the view's display handler on its own thread:
// the window's share of the replay, without the engine and the hand-over
// between the threads.
void BM_WindowAppendWithoutEngine(benchmark::State& state)
{
    const std::vector<std::string>& lines = ReplayLines();
    // Sets the same 1,000-line limit that the replay benchmark uses.
    View()->GetDocument()->m_output.m_nMaxTextLines = 1000;
    for (auto _ : state)
    {
        View()->m_wndTrace.Clear();
        for (const std::string& line : lines)
        {
            const CString text(line.c_str());
            // SendMessage returns only after the view's handler has run, so the address of the
            // local text stays valid for the whole call.
            View()->SendMessage(g_nOxetDisplayMessage, 0, reinterpret_cast<LPARAM>(&text));
        }
        QCoreApplication::processEvents();
    }
    state.counters["records/s"] = benchmark::Counter(
        2.0 * kRecordCopies * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WindowAppendWithoutEngine)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// One append of a record line to a window that already holds the given
// number of lines, at the 99,999-line limit.
void BM_AppendAtTheMaximum(benchmark::State& state)
{
    // The window is filled with range(0) lines before the timed loop, so only the single appends
    // below are measured.
    CTraceTextCtrl& trace = View()->m_wndTrace;
    trace.Clear();
    std::string block;
    for (int i = 0; i < state.range(0); ++i)
        block += "19:04:27L|0|PIPE-DATA|        |4500001C00010000401100007F0000017F0000010400003$\n";
    trace.MoveCaretToEnd();
    trace.Append(block.c_str());
    const CString line = "19:04:27L|0|PIPE-DATA|        |42\n";
    for (auto _ : state)
        trace.AppendTrimmed(line, 99999);
    // The final line count shows whether the limit held.
    state.counters["lines"] = static_cast<double>(trace.GetLineCount());
}
// Three content sizes. If append time grows from 1,000 to 99,999 lines, it depends on the window's
// content.
BENCHMARK(BM_AppendAtTheMaximum)->Arg(1000)->Arg(20000)->Arg(99999)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Colour is used only when stdout is a terminal.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        // GetAdjustedRealTime gives the time in the run's own unit. Both benchmarks compared in
        // main use milliseconds, so their ratio holds.
        for (const Run& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};
} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is used unless the caller already chose one.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string data = std::string(WINOXET_SOURCE_DIR) + "/data";
    // The engine's data files are taken from the source tree.
    setenv("OXET_TRACEPOINTS", (data + "/OXET_TRACEPOINTS.DAT").c_str(), 1);
    setenv("OXET_EVENTS", (data + "/OXET_EVENTS.DAT").c_str(), 1);
    setenv("OXET_NAMES", (data + "/OXET_NAMES.DAT").c_str(), 1);
    WriteAnalysisFile();
    ui::driver::EnsureApplication();
    static char name[] = "winoxet";
    static char* appArgv[] = {name, nullptr};
    // Static storage keeps the one-entry argv alive for as long as the application may read it.
    AfxWinInit(1, appArgv);
    if (!theApp.InitInstance())
        return 1;
    theApp.m_pMainWnd->ShowWindow(SW_SHOW);
    theApp.m_pMainWnd->MoveWindow(0, 0, 900, 600);
    // This first call runs the replay here, outside every timing.
    std::fprintf(stderr, "display strings per replay: %zu\n", ReplayLines().size());
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto window = reporter.times.find("BM_WinOxetWindowReplay/iterations:3/real_time");
    auto plain = reporter.times.find("BM_PlainTextEditAppend/iterations:3/real_time");
    // A result above 1 means the window took longer. For example, 900 ms / 300 ms prints 3.00.
    if (window != reporter.times.end() && plain != reporter.times.end() && plain->second > 0)
        std::printf("winoxet window / QPlainTextEdit (time for the same records): %.2f\n",
                    window->second / plain->second);
    benchmark::Shutdown();
    theApp.m_pMainWnd->DestroyWindow();
    std::remove(kAnalysisFile.c_str());
    return 0;
}
