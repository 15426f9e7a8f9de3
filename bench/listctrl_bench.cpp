// Drawing a 5,000-row owner-drawn drag list (CListCtrlExDrag: each row a
// drawing request through DrawItem) page by page, next to a plain QTreeView
// over the same texts drawn the same way; prints the ratio of the two.
#include "controls/controls.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
constexpr int kRows = 5000;
constexpr int kWidth = 420;
constexpr int kHeight = 300;

CString RowText(int row, int column)
{
    CString text;
    if (column == 0)
        text.Format("router-%05d configuration", row);
    else
        text.Format("10.%d.%d.%d", row / 65536 % 256, row / 256 % 256, row % 256);
    return text;
}

// A top-level window holding the list.
struct OwnerDrawnList
{
    CWnd frame;
    CListCtrlExDrag list;

    OwnerDrawnList()
    {
        frame.CreateEx(0, NULL, "Bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, NULL, 0);
        // LVS_OWNERDRAWFIXED routes each row through DrawItem, which is the cost being measured.
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED,
                    CRect(0, 0, kWidth, kHeight), &frame, 1);
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 180);
        list.InsertColumn(1, "Address", LVCFMT_RIGHT, 120);
        for (int row = 0; row < kRows; ++row)
        {
            // The lParam of each item is its row number.
            list.InsertItem(LVIF_TEXT | LVIF_PARAM, row, RowText(row, 0), 0, 0, 0, row);
            list.SetItemText(row, 1, RowText(row, 1));
        }
        // Row 7 is selected, matching the selection in BM_PlainTreeView, so both draw one selected
        // row.
        list.SetCurSel(7);
    }
    ~OwnerDrawnList() { frame.DestroyWindow(); }
};

void BM_OwnerDrawnList(benchmark::State& state)
{
    OwnerDrawnList window;
    // Pending events are processed so that the layout is final before the page size is read.
    ui::driver::ProcessEvents();
    // At least 1, because a page of 0 would never advance `top`.
    int page = std::max(1, window.list.GetCountPerPage());
    for (auto _ : state)
        for (int top = 0; top < kRows; top += page)
        {
            // The last row of each page is brought into view, clamped to row 4999 on the final
            // page.
            window.list.EnsureVisible(std::min(top + page - 1, kRows - 1), FALSE);
            // grab renders the whole widget; DoNotOptimize keeps the result from being discarded.
            benchmark::DoNotOptimize(window.list.GetWidget()->grab());
        }
    // For example, 14 rows a page gives (5000 + 13) / 14 = 358 pages.
    state.counters["pages"] = static_cast<double>((kRows + page - 1) / page);
}
BENCHMARK(BM_OwnerDrawnList)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlainTreeView(benchmark::State& state)
{
    QStandardItemModel model(kRows, 2);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < 2; ++column)
            model.setItem(row, column,
                          new QStandardItem(QString::fromLatin1(static_cast<LPCTSTR>(RowText(row, column)))));
    QTreeView view;
    view.setModel(&model);
    view.setRootIsDecorated(false);
    view.setUniformRowHeights(true);
    view.setColumnWidth(0, 180);
    view.setColumnWidth(1, 120);
    view.resize(kWidth, kHeight);
    view.show();
    view.selectionModel()->select(model.index(7, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QApplication::processEvents();
    int rowHeight = std::max(1, view.sizeHintForRow(0));
    // The page is the number of whole rows that fit in the viewport, at least 1.
    int page = std::max(1, view.viewport()->height() / rowHeight);
    for (auto _ : state)
        for (int top = 0; top < kRows; top += page)
        {
            view.scrollTo(model.index(std::min(top + page - 1, kRows - 1), 0));
            benchmark::DoNotOptimize(view.grab());
        }
    state.counters["pages"] = static_cast<double>((kRows + page - 1) / page);
}
BENCHMARK(BM_PlainTreeView)->Unit(benchmark::kMillisecond)->Iterations(3);

// Keeps each benchmark's time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Colours only on a terminal.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The adjusted real time is recorded under the full benchmark name before the normal
        // console output.
        for (const Run& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};
} // namespace

int main(int argc, char** argv)
{
    // Without a platform set, the offscreen one is used so the benchmark runs without a display; a
    // user's choice is kept.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ui::driver::EnsureApplication();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names carry "/iterations:3" because both benchmarks fix Iterations(3).
    auto owner = reporter.times.find("BM_OwnerDrawnList/iterations:3");
    auto plain = reporter.times.find("BM_PlainTreeView/iterations:3");
    // No ratio is printed when a filter skipped either benchmark or the plain time is zero.
    if (owner != reporter.times.end() && plain != reporter.times.end() && plain->second > 0)
        std::printf("owner-drawn list / plain tree view: %.2f\n", owner->second / plain->second);
    benchmark::Shutdown();
    return 0;
}
