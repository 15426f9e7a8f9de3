// The program's window: the trace commands and their states, a run over a
// recorded analysis file shown in the trace text window, both paths of
// Stop, the text window's line limit and caret, and screenshots of the
// window and of each page of the Configure Trace sheet.
#include "oxet/winoxet/mainfrm.h"
#include "oxet/winoxet/pages.h"
#include "oxet/winoxet/tests/winoxet_test_support.h"
#include "oxet/winoxet/winoxet.h"
#include "oxet/winoxet/winoxetview.h"

#include "platform/ui/commandids.h"
#include "testing/event_pump.h"
#include "testing/files.h"
#include "testing/gui_fixture.h"

#include <arpa/inet.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{
// The recorded analysis file of two records (the input fuzzer's seed without
// its leading choice byte), repeated.
std::string RecordedAnalysis(int copies)
{
    // The seed is read whole in binary mode so no byte is altered on the way in; below, its first
    // byte is dropped and the remainder is appended once per copy.
    std::ifstream seed(std::string(WINOXET_SOURCE_DIR) +
                           "/oxet/engine/fuzz/stream-seeds/analysis_two_records",
                       std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(seed)), std::istreambuf_iterator<char>());
    std::string once = bytes.substr(1);
    std::string all;
    // Each copy adds two records, so RecordedAnalysis(2000) yields the 4,000 records that the Stop
    // test compares its statistics against.
    for (int i = 0; i < copies; ++i)
        all += once;
    return all;
}

// Records whether an update handler enabled the command.
class CEnableProbe : public CCmdUI
{
public:
    // DoUpdate calls Enable on this probe through the frame's update handler for m_nID. Setting
    // m_bEnableChanged tells the update machinery that a handler answered; the state is only
    // stored, never applied to a control.
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    // Starts TRUE and changes only when Enable is called; DoUpdate with its second argument TRUE
    // also calls Enable(FALSE) when no handler exists for the command.
    BOOL m_bEnabled = TRUE;
};

// A TCP listener that accepts and never answers: a router that keeps the
// engine waiting.
class SilentRouter
{
public:
    // The zeroed address leaves the port at 0, so bind lets the system pick a free loopback port,
    // and getsockname reads back the one chosen. accept is never called, so connections finish in
    // the backlog of 4 and no byte is ever sent back.
    SilentRouter()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_socket, 4);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    // Closing on destruction ends the listener when the test that created it returns.
    ~SilentRouter() { ::close(m_socket); }
    int Port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

// One application and main window serve every test in the suite: SetUpTestSuite builds them once,
// SetUp resets the output settings and empties the trace window, and TearDown ends any run a test
// left going, so each test starts idle.
class WinOxetWindowTest : public testkit::GuiTest
{
protected:
    // The trace table variables are set before InitInstance so the document it creates reads them;
    // argv is static so it outlives this call. The 900 by 600 size is the one the minimum-size
    // test restores.
    static void SetUpTestSuite()
    {
        winoxet_test::UseSourceTraceTables();
        static char name[] = "winoxet";
        static char* argv[] = {name, nullptr};
        ui::driver::EnsureApplication();
        AfxWinInit(1, argv);
        ASSERT_TRUE(theApp.InitInstance());
        theApp.m_pMainWnd->ShowWindow(SW_SHOW);
        theApp.m_pMainWnd->MoveWindow(0, 0, 900, 600);
    }

    // ProcessEvents at the end delivers the messages that destroying the window and exiting the
    // instance leave queued.
    static void TearDownTestSuite()
    {
        if (theApp.m_pMainWnd != NULL)
            theApp.m_pMainWnd->DestroyWindow();
        theApp.ExitInstance();
        ui::driver::ProcessEvents();
    }

    // Output settings go back to their defaults, so a test that turns on clearing does not affect
    // the next one.
    void SetUp() override
    {
        Doc()->m_output = COutputSettings();
        View()->m_wndTrace.Clear();
    }

    // A failed assertion can leave a run underway; EndTraceForClose ends it so the engine is idle
    // before the next test.
    void TearDown() override
    {
        if (Doc()->m_oxet.IsTraceUnderway())
            View()->EndTraceForClose();
    }

    static CMainFrame* Frame() { return static_cast<CMainFrame*>(theApp.m_pMainWnd); }
    static CWinOxetView* View() { return static_cast<CWinOxetView*>(Frame()->GetActiveView()); }
    static CWinOxetDoc* Doc() { return View()->GetDocument(); }
    // The text is returned as the control holds it, with lines ended by \r\n, which is why the
    // tests search for \r\n.
    static std::string WindowText()
    {
        return static_cast<LPCTSTR>(ui::driver::WindowText(View()->m_wndTrace));
    }

    // Reports the state the frame's update handlers would give the menu item or toolbar button for
    // nID, without touching either.
    static bool IsEnabled(UINT nID)
    {
        CEnableProbe probe;
        probe.m_nID = nID;
        probe.DoUpdate(Frame(), TRUE);
        return probe.m_bEnabled;
    }

    // SendMessage runs the command handler before returning, so its effects can be checked on the
    // next line.
    static void Command(UINT nID) { Frame()->SendMessage(WM_COMMAND, nID); }

    // Configure: the Parameters page chooses the analysis file, then OK.
    void ConfigureAnalysisFile(const std::string& path)
    {
        // The first lambda opens the modal sheet; the second acts on the open sheet, choosing tab
        // 0 so the source buttons and file field are on the visible page.
        RunModal(
            [&]
            {
                Command(ID_TRACE_CONFIGURE);
                return 0;
            },
            [&](CWnd& window)
            {
                Select(window, AFX_IDC_TAB_CONTROL, 0);
                Click(window, IDC_SOURCE_ANALYSIS);
                Type(window, IDC_ANALYSIS_FILE, path.c_str());
                Click(window, IDOK);
            });
    }

    // Events must be pumped while waiting, because the run's lines reach the window through this
    // thread's message handling.
    static bool WaitForTheEnd()
    {
        return testkit::PumpUntil([] { return !Doc()->m_oxet.IsTraceUnderway(); });
    }
};

TEST_F(WinOxetWindowTest, AFreshProgramCanOnlyBeConfigured)
{
    // Before any configuration only Configure is enabled; Start waits for a usable source, and
    // Clear and Copy wait for text.
    EXPECT_TRUE(IsEnabled(ID_TRACE_CONFIGURE));
    EXPECT_FALSE(IsEnabled(ID_TRACE_START));
    EXPECT_FALSE(IsEnabled(ID_TRACE_STOP));
    EXPECT_FALSE(IsEnabled(ID_EDIT_CLEAR));
    EXPECT_FALSE(IsEnabled(ID_EDIT_COPY));
    EXPECT_EQ("WinOxet", std::string(ui::driver::WindowText(*Frame())));
    CToolBar& toolBar = Frame()->m_wndToolBar;
    std::vector<UINT> buttons;
    for (int i = 0; i < toolBar.GetCount(); ++i)
        buttons.push_back(toolBar.GetItemID(i));
    EXPECT_EQ((std::vector<UINT>{ID_EDIT_COPY, ID_SEPARATOR, ID_TRACE_CONFIGURE, ID_SEPARATOR, ID_TRACE_START,
                                 ID_TRACE_STOP, ID_SEPARATOR, ID_EDIT_CLEAR, ID_SEPARATOR, ID_APP_ABOUT}),
              buttons);

    // The window cannot be made smaller than 600 by 300 pixels.
    Frame()->MoveWindow(0, 0, 200, 100);
    // The frame refuses the 200 by 100 request and keeps at least its minimum size; the size is
    // then put back for the tests that follow.
    CRect rect;
    Frame()->GetWindowRect(&rect);
    EXPECT_GE(rect.Width(), 600);
    EXPECT_GE(rect.Height(), 300);
    Frame()->MoveWindow(0, 0, 900, 600);
}

TEST_F(WinOxetWindowTest, ARunOverARecordedFileShowsTheBannerRecordsAndStatistics)
{
    // The space in the file name checks that the path is shown whole in the "tracing from record
    // file" line.
    testkit::TemporaryDirectory directory("winoxet-run");
    const std::string file = directory / "two records.dat";
    testkit::WriteFileBytes(file, RecordedAnalysis(1));
    ConfigureAnalysisFile(file);
    EXPECT_TRUE(IsEnabled(ID_TRACE_START));

    // A run over a file ends by itself when the file is exhausted; ProcessEvents afterwards
    // delivers the lines still queued for the window.
    Command(ID_TRACE_START);
    ASSERT_TRUE(WaitForTheEnd());
    ui::driver::ProcessEvents();
    const std::string text = WindowText();
    std::string banner;
    // Banner() ends its lines with \n while the control holds \r\n, so each \n is widened before
    // comparing; a find result of 0 means the window begins with the banner.
    for (char c : std::string(CWinOxetView::Banner()))
        banner += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(242u, CWinOxetView::Banner().GetLength());
    EXPECT_EQ(0u, text.find(banner)) << text;
    EXPECT_NE(std::string::npos, text.find("-OXET- Initializing WINSOCK...")) << text;
    EXPECT_NE(std::string::npos, text.find("-OXET- tracing from record file '" + file + "'")) << text;
    EXPECT_NE(std::string::npos, text.find("PIPE-DATA")) << text;
    EXPECT_NE(std::string::npos, text.find("Packets displayed:              2")) << text;
    // Once a run ends, Start is available again and Stop is not, and Clear is enabled because the
    // window now holds text.
    EXPECT_TRUE(IsEnabled(ID_TRACE_START));
    EXPECT_FALSE(IsEnabled(ID_TRACE_STOP));
    EXPECT_TRUE(IsEnabled(ID_EDIT_CLEAR));
    testkit::PumpFor(150); // the window draws the burst of lines it deferred
    SaveScreenshot(*Frame(), "winoxet-main-window");

    // A second start follows the first run's text; with clearing on, the
    // window is emptied before the banner.
    Command(ID_TRACE_START);
    ASSERT_TRUE(WaitForTheEnd());
    // Different first and last positions of the heading mean two runs' banners are in the window;
    // once clearing is on, equal positions mean only the newest run's banner remains.
    EXPECT_NE(WindowText().find("N E W   T R A C E"), WindowText().rfind("N E W   T R A C E"));
    Doc()->m_output.m_bClearOnStart = TRUE;
    Command(ID_TRACE_START);
    ASSERT_TRUE(WaitForTheEnd());
    EXPECT_EQ(WindowText().find("N E W   T R A C E"), WindowText().rfind("N E W   T R A C E"));
}

TEST_F(WinOxetWindowTest, AnUnreadableInputFileIsReportedAndNothingStarts)
{
    // Configure accepts a path that cannot be opened; the failure appears only at Start, as the
    // last message reported, and no run begins.
    ConfigureAnalysisFile("/nonexistent/winoxet.dat");
    Command(ID_TRACE_START);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ("The input trace analysis file (/nonexistent/winoxet.dat) could not be opened.",
              Messages().back());
    EXPECT_FALSE(Doc()->m_oxet.IsTraceUnderway());
    EXPECT_EQ("", WindowText());
}

TEST_F(WinOxetWindowTest, StopWhileTheWorkerWaitsForTheRouterEndsTheRunAtOnce)
{
    SilentRouter router;
    testkit::ScopedEnvironment port("OXET_PORT", std::to_string(router.Port()).c_str());
    Doc()->m_parameters.m_nSource = 0;
    Doc()->m_nCurrentSource = 0;
    Doc()->m_parameters.m_strNodeName = "127.0.0.1";
    Doc()->m_outputto.m_bRecordTraceData = FALSE;
    CRouterTracepoints& router0 = Doc()->m_tracepoints.m_aRouter[0];
    // Start needs an included tracepoint: when router type 0 has none, the entry at index 1 of the
    // available list is moved over, and UpdateCanStart recomputes whether Start is allowed.
    if (router0.m_aIncluded.GetSize() == 0)
    {
        router0.m_aIncluded.Add(router0.m_aAvailable.GetTracePoint(1));
        router0.m_aAvailable.RemoveAt(1);
        router0.m_nIncludedSel = 0;
    }
    Doc()->UpdateCanStart();
    ASSERT_TRUE(IsEnabled(ID_TRACE_START));

    Command(ID_TRACE_START);
    // While a run is underway only Stop is enabled; Configure and Clear are locked as well as
    // Start.
    EXPECT_TRUE(Doc()->m_oxet.IsTraceUnderway());
    EXPECT_TRUE(IsEnabled(ID_TRACE_STOP));
    EXPECT_FALSE(IsEnabled(ID_TRACE_START));
    EXPECT_FALSE(IsEnabled(ID_TRACE_CONFIGURE));
    EXPECT_FALSE(IsEnabled(ID_EDIT_CLEAR));
    // Gives the worker time to reach its wait on the router before Stop is sent.
    testkit::PumpFor(200);
    Command(ID_TRACE_STOP);
    // With the worker waiting on the network and not on this thread, Stop ends the run before
    // SendMessage returns.
    EXPECT_FALSE(Doc()->m_oxet.IsTraceUnderway());
    EXPECT_TRUE(IsEnabled(ID_TRACE_START));
    EXPECT_FALSE(IsEnabled(ID_TRACE_STOP));
    // Nothing was displayed, so there are no statistics.
    EXPECT_EQ(std::string::npos, WindowText().find("Packets displayed")) << WindowText();
}

// 4,000 records keep the worker busy well past the moment Stop is sent.
TEST_F(WinOxetWindowTest, StopWhileALineIsHandedOverLetsTheWorkerEndByItself)
{
    testkit::TemporaryDirectory directory("winoxet-stop");
    const std::string file = directory / "many.dat";
    testkit::WriteFileBytes(file, RecordedAnalysis(2000));
    ConfigureAnalysisFile(file);
    Command(ID_TRACE_START);
    // Without events handled here the worker's first line waits for this thread.
    for (int i = 0; i < 5000 && !Doc()->m_oxet.IsDisplayRequired(); ++i)
        ::usleep(1000);
    ASSERT_TRUE(Doc()->m_oxet.IsDisplayRequired());
    // In this state Stop cannot end the run at once: the run stays underway with Start and Stop
    // both disabled until the worker finishes, and statistics are still printed afterwards.
    Command(ID_TRACE_STOP);
    EXPECT_TRUE(Doc()->m_oxet.IsTraceUnderway());
    EXPECT_FALSE(IsEnabled(ID_TRACE_STOP));
    EXPECT_FALSE(IsEnabled(ID_TRACE_START));
    ASSERT_TRUE(WaitForTheEnd());
    ui::driver::ProcessEvents();
    EXPECT_NE(std::string::npos, WindowText().find("Packets displayed:")) << WindowText();
    EXPECT_TRUE(IsEnabled(ID_TRACE_START));
    // Far fewer than the 4,000 records were shown.
    EXPECT_EQ(std::string::npos, WindowText().find("Packets displayed:              4000"));
}

TEST_F(WinOxetWindowTest, TheWindowKeepsItsLineLimit)
{
    CTraceTextCtrl& trace = View()->m_wndTrace;
    std::string lines;
    for (int i = 1; i <= 1499; ++i)
        lines += "line " + std::to_string(i) + "\n";
    trace.Append(lines.c_str());
    ASSERT_EQ(1500, trace.GetLineCount()); // 1,499 lines and the empty last one
    trace.AppendTrimmed("next\n", 1000);
    EXPECT_EQ(1001, trace.GetLineCount());
    EXPECT_EQ(0u, WindowText().find("line 501\r\n")) << WindowText().substr(0, 40);
    // Below the limit nothing is removed.
    trace.AppendTrimmed("more\n", 2000);
    EXPECT_EQ(1002, trace.GetLineCount());
}

TEST_F(WinOxetWindowTest, TheWindowFollowsTheEndUnlessTheCaretWasMoved)
{
    // With the caret at the end, appending keeps it at the end and scrolls, so after 200 lines the
    // first visible line is past 100. After SetSel(10, 20) a later append leaves the selection as
    // it was, and that selection enables Copy.
    CTraceTextCtrl& trace = View()->m_wndTrace;
    std::string lines;
    for (int i = 1; i <= 200; ++i)
        lines += "line " + std::to_string(i) + "\n";
    trace.MoveCaretToEnd();
    trace.Append(lines.c_str());
    long start = 0, end = 0;
    trace.GetSel(start, end);
    EXPECT_EQ(trace.GetTextLength(), start);
    EXPECT_GT(trace.GetFirstVisibleLine(), 100);

    trace.SetSel(10, 20);
    trace.Append("another\n");
    trace.GetSel(start, end);
    EXPECT_EQ(10, start);
    EXPECT_EQ(20, end);
    EXPECT_TRUE(IsEnabled(ID_EDIT_COPY));
}

// A live source and a node name are set so the Tracepoints page shows its lists and not the
// not-live notice; each of the five tabs is shown in turn, and the sheet is then closed with
// Cancel.
TEST_F(WinOxetWindowTest, ScreenshotsOfTheConfigureTraceSheet)
{
    const char* names[] = {"parameters", "buffers", "output-options", "output", "tracepoints"};
    Doc()->m_parameters.m_strNodeName = "rtr1";
    Doc()->m_parameters.m_nSource = 0;
    Doc()->m_nCurrentSource = 0;
    RunModal(
        [&]
        {
            Command(ID_TRACE_CONFIGURE);
            return 0;
        },
        [&](CWnd& window)
        {
            for (int page = 0; page < 5; ++page)
            {
                Select(window, AFX_IDC_TAB_CONTROL, page);
                SaveScreenshot(window, std::string("winoxet-page-") + names[page]);
            }
            Click(window, IDCANCEL);
        });
}
} // namespace

namespace
{
// " 2>&1" merges error output into the captured text. status receives the exit code, or -1 when
// the process did not exit normally, and is left unchanged if popen fails.
std::string RunCommand(const std::string& command, int& status)
{
    std::string output;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r"))
    {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, got);
        int result = pclose(pipe);
        status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    }
    return output;
}

// The test expects exit code 0 for help and version, 2 for an unknown option, and 1 when the
// display variables are removed and the program has no display to open.
TEST(WinOxetProgram, AnswersHelpAndVersionAndRefusesUnknownOptions)
{
    int status = -1;
    EXPECT_NE(std::string::npos,
              RunCommand(std::string(WINOXET_PROGRAM) + " --help", status).find("Usage: winoxet"));
    EXPECT_EQ(0, status);
    EXPECT_EQ("winoxet 1.0\n", RunCommand(std::string(WINOXET_PROGRAM) + " --version", status));
    EXPECT_EQ(0, status);
    EXPECT_NE(std::string::npos,
              RunCommand(std::string(WINOXET_PROGRAM) + " --frobnicate", status).find("unknown option"));
    EXPECT_EQ(2, status);
    // Without a display the program says so instead of starting.
    RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + std::string(WINOXET_PROGRAM),
               status);
    EXPECT_EQ(1, status);
}

// With the table variables removed and an empty current directory, the test expects
// UseInstalledTraceTables to take the paths under ROUTERCONFIG_DATA_DIR, and a fresh engine loaded
// from them to give tracepoints for both router types.
TEST(WinOxetProgram, FindsTheInstalledTraceTables)
{
    testkit::TemporaryDirectory directory("winoxet-installed");
    testkit::ScopedCurrentDirectory here(directory.Path());
    testkit::ScopedEnvironment tracepoints("OXET_TRACEPOINTS", nullptr);
    testkit::ScopedEnvironment events("OXET_EVENTS", nullptr);
    testkit::ScopedEnvironment installed("ROUTERCONFIG_DATA_DIR", WINOXET_DATA_DIR);
    UseInstalledTraceTables();
    ASSERT_NE(nullptr, std::getenv("OXET_TRACEPOINTS"));
    EXPECT_EQ(std::string(WINOXET_DATA_DIR) + "/OXET_TRACEPOINTS.DAT", std::getenv("OXET_TRACEPOINTS"));
    EXPECT_EQ(std::string(WINOXET_DATA_DIR) + "/OXET_EVENTS.DAT", std::getenv("OXET_EVENTS"));
    COxetInterface engine;
    CTracepointsSettings settings;
    settings.LoadTracepoints(engine);
    EXPECT_GT(settings.m_aRouter[0].GetTracepointCount(), 0);
    EXPECT_GT(settings.m_aRouter[1].GetTracepointCount(), 0);
}
} // namespace
