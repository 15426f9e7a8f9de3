// COxetInterface: runs on the worker thread, the display hand-off, and the
// two ways of stopping a run.
#include "engine_test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace oxet_test
{
namespace
{

// Each test drives one COxetInterface run against the fixture's context and display, and always
// stops and cleans it up in TearDown, even after a failed assertion.
class InterfaceTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ::testing::internal::CaptureStdout(); // the worker's notes on standard output
    }
    // The terminate flag is cleared first so a stop left over from an earlier test cannot end the
    // new run at once; the engine gets the address of connection so it can set and clear it.
    void Start(Args& args)
    {
        engine.SignalToTerminate(FALSE);
        engine.StartOxet(args.argc(), args.argv(), &context, &display, &block, &connection);
    }
    // Polls the shared underway flag until the worker has finished, returning WaitUntil's result
    // so a run that hangs fails the test instead of blocking it.
    bool WaitEnded()
    {
        return WaitUntil([&] { return !engine.IsTraceUnderway(); });
    }
    // StopOxet comes before Cleanup so the worker has been reaped before its resources go; the
    // terminate flag is reset last because the flags are shared by every object.
    void TearDown() override
    {
        engine.StopOxet(); // reaps the worker whatever state it is in
        engine.Cleanup();
        engine.SignalToTerminate(FALSE);
        standardOutput = ::testing::internal::GetCapturedStdout();
        EngineTest::TearDown();
    }

    COxetInterface engine;
    // Value-initialised; the engine keeps a pointer to it and writes the run's argv into it.
    _EngineParamBlk block{};
    // A stopped run must leave this null again, as the stop tests check.
    _connect_t* connection = nullptr;
};

// Hex given on the command line under an unknown type is dumped as one record, and the run then
// ends by itself with status 1.
TEST_F(InterfaceTest, RunEndsByItselfWithStatistics)
{
    Args args{"-P", "-T", "UNKNOWN", "4500"};
    Start(args);
    ASSERT_TRUE(WaitEnded());
    EXPECT_EQ(&context, engine.m_pContext);
    EXPECT_EQ(&block, engine.m_pParamBlk);
    EXPECT_EQ(args.argv(), block.argv);
    EXPECT_EQ(1u, engine.GetRunStatus());
    std::string text = display.Text();
    EXPECT_NE(std::string::npos, text.find("|4500 "));
    EXPECT_NE(std::string::npos, text.find("-OXET- statistics, timings taken from the Local Host"));
    // The display flag is down once the run has ended.
    EXPECT_FALSE(engine.IsDisplayRequired());

    std::size_t before = display.Count();
    engine.ShowStats(); // a displayed packet: the statistics again, on this thread
    EXPECT_GT(display.Count(), before);
}

// "-m 0" is rejected, and the failure status is still readable after the worker has ended.
TEST_F(InterfaceTest, FailedRunReportsItsStatus)
{
    Args args{"-m", "0", "rtr:IP"};
    Start(args);
    ASSERT_TRUE(WaitEnded());
    EXPECT_EQ(OXET_BAD_ARGUMENT, engine.GetRunStatus());
}

TEST_F(InterfaceTest, ForcedStopWakesABlockedReceive)
{
    std::atomic<bool> ready{false};
    std::atomic<bool> closed{false};
    // The facility completes the login and two request/reply exchanges, then sends nothing more,
    // leaving the engine blocked in a receive.
    FakeFacility facility(
        [&](int fd)
        {
            ReadLogin(fd);
            WriteAll(fd, {0});
            ReadExactly(fd, 64);
            WriteAll(fd, Concat({Item(1, 2), Item(4, 1), Item(23, 1)}));
            ReadExactly(fd, 80);
            WriteAll(fd, Concat({Item(1, 4), Item(28, 1), ItemBytes(24, {}), ItemBytes(25, {})}));
            ready = true;
            closed = WaitForClose(fd); // a quiet router: nothing more is sent
        });
    std::string port = std::to_string(facility.Port());
    ScopedEnv portSetting("OXET_PORT", port.c_str());

    Args args{"-l", "127.0.0.1:IP"};
    Start(args);
    ASSERT_TRUE(WaitUntil([&] { return ready.load(); }));
    // Gives the worker time to enter the blocking receive before the stop arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    engine.StopOxet();
    EXPECT_FALSE(engine.IsTraceUnderway());
    std::size_t lines = display.Count();
    engine.ShowStats(); // nothing was displayed: no statistics
    EXPECT_EQ(lines, display.Count());
    engine.Cleanup();
    facility.Join();
    EXPECT_TRUE(closed.load());
    // The forced stop must also reset the connection id and release the engine's connection
    // record.
    EXPECT_EQ(0u, context.connection_id);
    EXPECT_EQ(nullptr, connection);
    // Waits a little so that any output still queued by the stopped worker would have time to show
    // up.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(lines, display.Count()); // nothing of the stopped run arrives later
}

TEST_F(InterfaceTest, ForcedStopWakesABlockedPipeRead)
{
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    // The worker opens the pipe's read end by path; the write end stays open and empty, so the
    // read blocks until the stop.
    std::string path = "/proc/self/fd/" + std::to_string(fds[0]);
    Args args{"-I", path, "-T", "UNKNOWN"};
    Start(args);
    ASSERT_TRUE(
        WaitUntil([&] { return display.Text().find("tracing data from input file") != std::string::npos; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    engine.StopOxet();
    EXPECT_FALSE(engine.IsTraceUnderway());
    engine.Cleanup();
    close(fds[0]);
    close(fds[1]);
}

TEST_F(InterfaceTest, ForcedStopReleasesAConnectionStillBeingOpened)
{
    // A listener that accepts nothing: once its queue is full, connects wait.
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address));
    // With a backlog of 0 and four non-blocking connects filling the queue, the engine's own
    // connect to this port can stall.
    ASSERT_EQ(0, listen(listener, 0));
    socklen_t size = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i)
    {
        int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(filler);
    }
    std::string port = std::to_string(ntohs(address.sin_port));
    ScopedEnv portSetting("OXET_PORT", port.c_str());

    Args args{"-l", "127.0.0.1:IP"};
    Start(args);
    // Either the connect waits (the record is pending) or it got through and
    // the login waits; the stop must leave no record behind in both cases.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    engine.StopOxet();
    EXPECT_FALSE(engine.IsTraceUnderway());
    EXPECT_EQ(nullptr, connection);
    engine.Cleanup();
    // soc_find must find no record under any of these connection numbers after Cleanup.
    for (std::uint32_t number = 1; number < 64; ++number)
    {
        EXPECT_EQ(nullptr, soc_find(number));
    }
    for (int filler : fillers)
    {
        close(filler);
    }
    close(listener);
}

TEST_F(InterfaceTest, StopRequestedDuringAHandOffEndsAfterTheLine)
{
    std::string path = dir.Path("lines.txt");
    WriteFile(path, std::string("4500\n4501\n4502\n4503\n"));
    // The hook runs on the worker's hand-off while the worker waits for the display, which is
    // exactly when the window's stop request arrives.
    display.onText = [this](const std::string& text)
    {
        if (text.find("|4500 ") != std::string::npos)
        {
            EXPECT_TRUE(engine.IsDisplayRequired());
            engine.SignalToTerminate(TRUE); // the window's stop command while the worker waits
        }
    };
    Args args{"-I", path, "-T", "UNKNOWN"};
    Start(args);
    ASSERT_TRUE(WaitEnded());
    display.onText = nullptr;

    std::string text = display.Text();
    std::size_t record = text.find("|4500 ");
    ASSERT_NE(std::string::npos, record);
    // The line already being handed off is completed, but no later record is read.
    EXPECT_EQ(std::string::npos, text.find("|4501 "));
    EXPECT_NE(std::string::npos, text.find("-OXET- statistics", record));
    // The worker still prints statistics and clears its input pipe before it ends.
    EXPECT_EQ(1u, context.packets_displayed);
    EXPECT_EQ(nullptr, context.pipe_in); // the worker cleaned up
}

TEST_F(InterfaceTest, NextRunAfterAStop)
{
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    std::string path = "/proc/self/fd/" + std::to_string(fds[0]);
    Args blocked{"-I", path, "-T", "UNKNOWN"};
    Start(blocked);
    ASSERT_TRUE(
        WaitUntil([&] { return display.Text().find("tracing data from input file") != std::string::npos; }));
    // ShowStats and Cleanup after a forced stop must leave the same engine able to start again.
    engine.StopOxet();
    engine.ShowStats();
    engine.Cleanup();
    close(fds[1]);
    close(fds[0]);

    Args next{"-P", "-T", "UNKNOWN", "0A0B"};
    Start(next);
    ASSERT_TRUE(WaitEnded());
    EXPECT_NE(std::string::npos, display.Text().find("|0A0B "));
    // The second run behaves like a fresh one, ending by itself with status 1.
    EXPECT_EQ(1u, engine.GetRunStatus());
}

// The display and underway flags are process-wide: a change made through one object, or through
// the C setters, shows up in every object.
TEST_F(InterfaceTest, FlagsAreSharedByEveryObject)
{
    COxetInterface other;
    EXPECT_FALSE(engine.IsTraceUnderway());
    oxet_set_display_required(1);
    EXPECT_TRUE(other.IsDisplayRequired());
    EXPECT_TRUE(engine.IsDisplayRequired());
    engine.DisplayNotRequired();
    EXPECT_FALSE(other.IsDisplayRequired());
    oxet_set_underway(2); // only exactly 1 sets a flag
    EXPECT_FALSE(other.IsTraceUnderway());
    other.StopOxet(); // no run: only clears the underway flag
    EXPECT_FALSE(engine.IsTraceUnderway());
}

} // namespace
} // namespace oxet_test
