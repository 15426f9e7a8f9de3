// The configuration summary and the web index page at size:
// - building the summary text of a 50,000-line listing and showing it in the
//   summary's read-only text control, next to QPlainTextEdit::setPlainText
//   of the same text;
// - putting one configuration's row into an index page of 1,000 rows (with
//   its router page), next to copying that index file.
// Prints the two ratios.
#include "ambrel/core/ambrelresource.h"
#include "ambrel/system/general.h"
#include "ambrel/core/pluginstate.h"
#include "ambrel/core/routerdoc.h"
#include "ambrel/core/summaryview.h"
#include "ambrel/listing/configlisting.h"
#include "common/ambrelpaths.h"
#include "testing/files.h"
#include "testing/temporary_install.h"

#include <QApplication>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace
{
constexpr int kListingLines = 50000;
constexpr int kIndexRows = 1000;

// Built on the first call and kept in a static; a non-empty listing is returned as is, so both
// summary benchmarks share the same 50,000 lines.
const CConfigListing& Listing()
{
    static CConfigListing listing;
    if (listing.GetLineCount() == 0)
    {
        for (int i = 0; i < kListingLines; ++i)
        {
            CString line;
            // Row 260, say, gives (260 / 250) % 250 = 1 and 260 % 250 = 10, so its address is
            // 10.1.10.1.
            line.Format("Interface %05d            = Ethernet   10.%d.%d.1 255.255.255.0  Enabled", i,
                        (i / 250) % 250, i % 250);
            listing.AddLine(line);
        }
    }
    return listing;
}

// The general section passed to BuildText with the listing; its lines end in CR LF.
const char kGeneralBlock[] =
    "\r\n\r\nGeneral Configuration Information :\r\n===================================\r\n\r\n"
    "Hardware Type            = Wendle 4300\r\n";

// A parent popup and a read-only multi-line rich edit are made once; each iteration builds the
// text, resets the default format and sets the text, so both building and showing are timed.
void BM_SummaryShow(benchmark::State& state)
{
    const CConfigListing& listing = Listing();
    CWnd parent;
    parent.CreateEx(0, NULL, "bench", WS_POPUP, CRect(0, 0, 800, 600), NULL, 0);
    CRichEditCtrl edit;
    edit.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY, CRect(0, 0, 800, 600),
                &parent, 1);
    for (auto _ : state)
    {
        const CString text = CSRAMListView::BuildText(listing, kGeneralBlock, "extra\r\n");
        CHARFORMAT format{};
        format.cbSize = sizeof format;
        format.dwMask = CFM_FACE | CFM_SIZE;
        // yHeight is in twips, so 160 is 8 points.
        format.yHeight = 160;
        // The copy is bounded by szFaceName's size, so the name is cut and terminated rather than
        // running past the buffer.
        std::snprintf(format.szFaceName, sizeof format.szFaceName, "%s", "Courier New");
        edit.SetDefaultCharFormat(format);
        edit.SetWindowText(text);
        benchmark::DoNotOptimize(edit.GetTextLength());
    }
    state.counters["lines"] = kListingLines;
}
BENCHMARK(BM_SummaryShow)->Unit(benchmark::kMillisecond);

void BM_PlainTextEdit(benchmark::State& state)
{
    // The text is built once before the loop, so the reference times setPlainText alone.
    const CString text = CSRAMListView::BuildText(Listing(), kGeneralBlock, "extra\r\n");
    const QString qtext = QString::fromLatin1(static_cast<LPCTSTR>(text));
    QPlainTextEdit edit;
    edit.resize(800, 600);
    edit.setReadOnly(true);
    for (auto _ : state)
    {
        edit.setPlainText(qtext);
        benchmark::DoNotOptimize(edit.document()->blockCount());
    }
}
BENCHMARK(BM_PlainTextEdit)->Unit(benchmark::kMillisecond);

// A web directory with an index page of 1,000 rows and a document of a
// router with the call-cost feature.
struct WebFixture
{
    WebFixture()
    {
        const std::string source = AMBREL_BENCH_SOURCE_DIR;
        web = install.Path("web");
        std::filesystem::create_directories(web);
        testkit::WriteFileBytes(web + "/router.template",
                                testkit::ReadFileBytes(source + "/data/web/router.template"));
        std::string index = "<HTML>\r\n<BODY>\r\n<TABLE>\r\n";
        for (int i = 0; i < kIndexRows; ++i)
        {
            const std::string name = "branch " + std::to_string(i);
            // Each row sits between a Router comment naming the configuration and its path and an
            // End comment; row 500's path, /configs/500.wdl, is the one BM_IndexPageUpdate passes.
            index += "<!-- Router " + name + " /configs/" + std::to_string(i) +
                     ".wdl -->\r\n<TR>\r\n"
                     "<TD><img src=\"notcur.gif\"></TD>\r\n<TD>\r\n<a href=\"Routerbranch_" +
                     std::to_string(i) + ".html\">Router r" + std::to_string(i) + "</a>\r\n</TD>\r\n<TD>" +
                     name + "</TD>\r\n<TD>Wendle 4300</TD>\r\n<TD>10.0.0.1</TD>\r\n</TR>\r\n<!-- End-->\r\n";
        }
        // The Tollwise Body marker follows the last row.
        index += "<!-- Tollwise Body-->\r\n</TABLE>\r\n</BODY>\r\n</HTML>\r\n";
        testkit::WriteFileBytes(web + "/Tollwise.html", index);
        // The web directory is stored as a machine string before the document is set up.
        testkit::TemporaryInstall::SetMachineString(AMBREL_SNMP_KEY, AMBREL_WEB_DIRECTORY_VALUE, web);

        CAmbrelPluginState& plugin = GetPluginState();
        // The model list and the new-router hardware type are in place before OnNewDocument runs.
        plugin.pModelList = std::make_unique<CModelList>(CString((source + "/data/routers.ini").c_str()));
        plugin.strNewRouterHardwareType = "Wendle 4300";
        document.OnNewDocument();
        document.m_strSoftwareVersion = "3.0";
        document.m_strLicenceType = "FULL";
        // The row in the middle of the page.
        document.m_strConfigurationName = "branch 500";
        document.m_pGeneral->m_strRouterName = "r500";
        document.m_pGeneral->m_InBandAddressMask.SetAddressMask("10.0.0.1", "255.0.0.0");
    }
    // ReleasePluginObjects runs when the static fixture is destroyed at program exit.
    ~WebFixture() { ReleasePluginObjects(); }

    testkit::TemporaryInstall install;
    std::string web;
    CRouterDoc document;
};

WebFixture& Web()
{
    // One fixture is built on the first call and shared by both web benchmarks, so its files and
    // document are made once.
    static WebFixture fixture;
    return fixture;
}

void BM_IndexPageUpdate(benchmark::State& state)
{
    WebFixture& web = Web();
    // Without the feature the benchmark is skipped with an error instead of timing an update.
    if (!web.document.IsTollwiseSupported())
    {
        state.SkipWithError("the router software has no call-cost feature");
        return;
    }
    // Each iteration rewrites the index for the configuration at /configs/500.wdl, the middle row.
    for (auto _ : state)
        web.document.UpdateWebPages("/configs/500.wdl");
    state.counters["rows"] = kIndexRows;
}
BENCHMARK(BM_IndexPageUpdate)->Unit(benchmark::kMicrosecond);

void BM_CopyIndexPage(benchmark::State& state)
{
    WebFixture& web = Web();
    const std::string from = web.web + "/Tollwise.html";
    const std::string to = web.web + "/copy.html";
    for (auto _ : state)
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}
BENCHMARK(BM_CopyIndexPage)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Keeps each run's adjusted real time under its name, then prints as usual.
        for (const Run& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;

    // Prints only when both names were run and the reference is above zero; 30 ms over 10 ms
    // prints 3.00.
    void PrintRatio(const char* label, const char* measured, const char* reference) const
    {
        auto a = times.find(measured);
        auto b = times.find(reference);
        if (a != times.end() && b != times.end() && b->second > 0)
            std::printf("%s: %.2f\n", label, a->second / b->second);
    }
};
} // namespace

int main(int argc, char** argv)
{
    // Offscreen unless the caller chose a platform, so no display is needed.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ui::driver::EnsureApplication();
    CreateAmbrelResources();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("summary shown / plain text edit", "BM_SummaryShow", "BM_PlainTextEdit");
    reporter.PrintRatio("index page update / file copy", "BM_IndexPageUpdate", "BM_CopyIndexPage");
    benchmark::Shutdown();
    DestroyAmbrelResources();
    return 0;
}
