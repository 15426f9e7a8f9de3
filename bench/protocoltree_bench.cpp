// Building the protocol tree page for a router of 300 plugholes with three
// channels each (the page's window, its image list, its child dialogs and
// the 1,200 items with their nodes), next to filling a plain QTreeWidget
// with the same 1,200 items; prints the ratio of the two.
#include "ambrel/core/ambrelresource.h"
#include "ambrel/system/protocolchannel.h"
#include "ambrel/core/protocoltreepage.h"
#include "ambrel/interfaces/plugholearray.h"

#include <QApplication>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Together with kChannels this fixes the tree size that both benchmarks report: 300 plugholes
// times (1 + 3) nodes each gives 1,200 items.
constexpr int kPlugHoles = 300;
constexpr int kChannels = 3;

enum : UINT
{
    // Enumerators without a value count on from the one before, so IDD_BENCH_CHILD is 7802 and
    // IDC_BENCH_TABS to IDC_BENCH_FRAME are 7812 to 7815.
    IDD_BENCH_PAGE = 7801,
    IDD_BENCH_CHILD,
    IDC_BENCH_TREE = 7811,
    IDC_BENCH_TABS,
    IDC_BENCH_ADD,
    IDC_BENCH_DELETE,
    IDC_BENCH_FRAME,
    IDB_BENCH_IMAGE = 7821,
};

// The page's text frame is 158 by 121 units, the same size as the empty child template below, so
// the child placed in that frame matches it.
const DialogResource kDialogs[] = {
    {IDD_BENCH_PAGE,
     nullptr,
     "Interfaces",
     WS_CHILD | WS_DISABLED | WS_CAPTION,
     0,
     0,
     311,
     160,
     "MS Sans Serif",
     8,
     {rc::Control("", IDC_BENCH_TREE, WC_TREEVIEW, TVS_HASBUTTONS | TVS_HASLINES | WS_BORDER | WS_TABSTOP, 7,
                  7, 120, 128),
      rc::PushButton("&Add", IDC_BENCH_ADD, 7, 139, 55, 14),
      rc::PushButton("&Delete", IDC_BENCH_DELETE, 72, 139, 55, 14),
      rc::Control("", IDC_BENCH_TABS, WC_TABCONTROL, WS_TABSTOP, 134, 7, 170, 146),
      rc::LText("", IDC_BENCH_FRAME, 140, 26, 158, 121)}},
    {IDD_BENCH_CHILD, nullptr, "", WS_CHILD | DS_CONTROL, 0, 0, 158, 121, "MS Sans Serif", 8, {}},
};

const char* const kImage[] = {"16 16 1 1",        "a c #2080C0",      "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa",
                              "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa",
                              "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa",
                              "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa",
                              "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa"};
const BitmapResource kBitmaps[] = {{IDB_BENCH_IMAGE, nullptr, kImage}};

class CBenchChannel : public CProtocolChannel
{
public:
    explicit CBenchChannel(const CString& text) : m_strText(text) {}
    CString GetItemText() override { return m_strText; }
    CString m_strText;
};

class CBenchPlugHole : public CPlugHoleEthernet
{
public:
    explicit CBenchPlugHole(int index)
    {
        CString text;
        text.Format("ethernet %d", index);
        SetName(text);
        for (int i = 0; i < kChannels; ++i)
        {
            text.Format("10.%d.%d.1", index / 256, i);
            m_channels.push_back(std::make_unique<CBenchChannel>(text));
        }
    }
    std::vector<std::unique_ptr<CBenchChannel>> m_channels;
};

class CBenchChild : public CProtocolTreeChildDlg
{
public:
    explicit CBenchChild(CProtocolTreePropertyPage* pPage) : CProtocolTreeChildDlg(0, pPage, IDD_BENCH_CHILD)
    {
    }
    BOOL InitControls() override
    {
        LoadTitle();
        m_bInitialised = TRUE;
        return TRUE;
    }
    // Accepting every plughole and channel makes this one child applicable to any node the tree
    // holds.
    BOOL IsApplicable(CPlugHole*, CProtocolChannel*) override { return TRUE; }
    void LoadTitle() override { m_strTitle = "General"; }
};

class CBenchPage : public CProtocolTreePropertyPage
{
public:
    explicit CBenchPage(CPlugHoleArray* pPlugHoles)
        : CProtocolTreePropertyPage(NULL, pPlugHoles, 0, IDD_BENCH_PAGE)
    {
        // Nulls m_pChild before any child exists, so the destructor's DestroyChildDialogs deletes
        // nothing if CreateChildDialogs never ran, since deleting a null pointer does nothing.
        InitChildDialogPointers();
    }
    ~CBenchPage() override { DestroyChildDialogs(); }

    void AddHeadingDialogs(CProtocolTreeDialogList& dialogs) override { dialogs.push_back(m_pChild); }
    void AddChannelDialogs(CProtocolTreeDialogList& dialogs) override { dialogs.push_back(m_pChild); }
    void AddInactivePlugHoleDialogs(CProtocolTreeDialogList& dialogs) override
    {
        dialogs.push_back(m_pChild);
    }
    void AddPlugHoleDialogs(CProtocolTreeDialogList& dialogs) override { dialogs.push_back(m_pChild); }
    void CreateChildDialogs() override
    {
        // The child is created as a window of this page from its template and then placed over the
        // IDC_BENCH_FRAME control that GetChildFrameID names.
        m_pChild = new CBenchChild(this);
        m_pChild->Create(IDD_BENCH_CHILD, this);
        m_pChild->PlaceInFrame(GetChildFrameID());
    }
    void InitChildDialogPointers() override { m_pChild = nullptr; }
    void DestroyChildDialogs() override
    {
        // Nulling after the delete means a repeated call finds nothing left to delete.
        delete m_pChild;
        m_pChild = nullptr;
    }
    BOOL PlugHoleTakesPart(CPlugHole*) override { return TRUE; }
    int GetChannelCount(CPlugHole*) override { return kChannels; }
    CProtocolChannel* GetChannel(CPlugHole* pPlugHole, int nIndex) override
    {
        // The static_cast holds because BenchRouter fills the array with CBenchPlugHole objects
        // only; nIndex must stay below kChannels, the size of m_channels.
        return static_cast<CBenchPlugHole*>(pPlugHole)->m_channels[static_cast<size_t>(nIndex)].get();
    }
    void UpdateAddDeleteButtons(BOOL, BOOL, CPlugHole*, CProtocolChannel*) override {}
    int GetChildFrameID() override { return IDC_BENCH_FRAME; }
    int GetTabCtrlID() override { return IDC_BENCH_TABS; }
    int GetTreeCtrlID() override { return IDC_BENCH_TREE; }
    int GetAddButtonID() override { return IDC_BENCH_ADD; }
    int GetDeleteButtonID() override { return IDC_BENCH_DELETE; }
    int GetChannelBitmapID() override { return IDB_BENCH_IMAGE; }
    int GetSpareBitmapID() override { return 0; }
    int GetFirstBitmapID() override { return IDB_BENCH_IMAGE; }

    CBenchChild* m_pChild = nullptr;

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBenchPage, CProtocolTreePropertyPage)
ON_NOTIFY(TVN_SELCHANGING, IDC_BENCH_TREE, OnTreeSelChanging)
ON_NOTIFY(TVN_SELCHANGED, IDC_BENCH_TREE, OnTreeSelChanged)
END_MESSAGE_MAP()

struct BenchRouter
{
    // Both benchmarks read the same 300 plugholes; the array stores pointers from new, so the
    // destructor deletes each one itself.
    BenchRouter()
    {
        for (int i = 0; i < kPlugHoles; ++i)
            plugHoles.Add(new CBenchPlugHole(i));
    }
    ~BenchRouter()
    {
        for (INT_PTR i = 0; i < plugHoles.GetSize(); ++i)
            delete plugHoles.GetPlugHole(i);
    }
    CPlugHoleArray plugHoles;
};

void BM_ProtocolTreePage(benchmark::State& state)
{
    BenchRouter router;
    for (auto _ : state)
    {
        // The page is declared before the sheet, so the sheet is destroyed first at the end of
        // each iteration and never outlives the page it holds.
        CBenchPage page(&router.plugHoles);
        CCustomPropertySheet sheet("Bench");
        sheet.AddPage(&page);
        sheet.Create();
        benchmark::DoNotOptimize(page.GetTree().GetCount());
        sheet.DestroyWindow();
        // Runs queued events after the sheet's window is destroyed, so their cost falls inside the
        // iteration that caused them.
        ui::driver::ProcessEvents();
    }
    state.counters["items"] = kPlugHoles * (1 + kChannels);
}
BENCHMARK(BM_ProtocolTreePage)->Unit(benchmark::kMillisecond);

void BM_PlainTreeWidget(benchmark::State& state)
{
    BenchRouter router;
    for (auto _ : state)
    {
        // The reference fills the same 1,200 items into a fresh widget each iteration: one
        // top-level item per plughole label, with one child per channel text, each expanded.
        QTreeWidget tree;
        tree.resize(240, 260);
        for (INT_PTR i = 0; i < router.plugHoles.GetSize(); ++i)
        {
            auto* plugHole = static_cast<CBenchPlugHole*>(router.plugHoles.GetPlugHole(i));
            // Items made with a parent tree or item are owned by it and freed with tree at the end
            // of each iteration; fromLatin1 maps each CString byte to one character.
            auto* item =
                new QTreeWidgetItem(&tree, {QString::fromLatin1(static_cast<LPCTSTR>(plugHole->GetLabel()))});
            for (const auto& channel : plugHole->m_channels)
                new QTreeWidgetItem(item,
                                    {QString::fromLatin1(static_cast<LPCTSTR>(channel->GetItemText()))});
            item->setExpanded(true);
        }
        benchmark::DoNotOptimize(tree.topLevelItemCount());
    }
    state.counters["items"] = kPlugHoles * (1 + kChannels);
}
BENCHMARK(BM_PlainTreeWidget)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Keeps each run's adjusted real time under its name before the normal console printing,
        // for main to read after all benchmarks finish.
        for (const Run& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};
} // namespace

int main(int argc, char** argv)
{
    // Defaults Qt to the offscreen platform so no display is needed; a value the caller already
    // set is kept.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ui::driver::EnsureApplication();
    CreateAmbrelResources();
    CResourceModule resources("PROTOCOLTREEBENCH", {.dialogs = kDialogs, .bitmaps = kBitmaps});
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto page = reporter.times.find("BM_ProtocolTreePage");
    auto plain = reporter.times.find("BM_PlainTreeWidget");
    // The ratio prints only when both benchmarks ran, which a filter can prevent, and the plain
    // time is above zero; 12 ms over 3 ms prints 4.00.
    if (page != reporter.times.end() && plain != reporter.times.end() && plain->second > 0)
        std::printf("protocol tree page / plain tree widget: %.2f\n", page->second / plain->second);
    benchmark::Shutdown();
    DestroyAmbrelResources();
    return 0;
}
