// The script engine: the run loop with a test view and the set clock, the
// control verbs, change messages and auto-script states seen by a recording
// main window, and sessions against the fake router and the system's telnet
// server.
#include "ambrel/sessions/scriptengine.h"
#include "ambrel/sessions/sessionlinks.h"
#include "ambrel/sessions/verbbase.h"
#include "ambrel/tests/routerdoctest.h"
#include "ambrel/tests/scriptsessiontest.h"
#include "common/ambrelpaths.h"
#include "platform/afx/afxclock.h"
#include "platform/win/registry.h"
#include "testing/child_process.h"
#include "testing/event_pump.h"
#include "testing/fake_router.h"
#include "testing/files.h"
#include "testing/run_program.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace ambreltest;
using testkit::PumpFor;
using testkit::PumpUntil;

namespace
{
// Each text line is followed by the gap that was in force when it went out. With the 200 set in
// SetUp, "one" leaves at 0 and "two" at 200. GAPTIME then raises the gap to 300, so "two" holds
// the end until 500.
TEST_F(ScriptEngineTest, TextLinesArePacedByTheGapTime)
{
    testkit::FakeRouterScript script;
    testkit::FakeRouter router(script);
    // ConnectTo starts the router, points the telnet port setting at it and pumps until both ends
    // see the session, so the script below runs in interactive mode.
    ConnectTo(router);
    CAfxManualClock clock(0, 1000);
    // For this scope the engine reads time from the manual clock, so time moves only through
    // Advance and the gap edges can be hit to the millisecond.
    CAfxClockOverride setClock(&clock);
    // The start reports waiting because the first line went out and its gap now holds the script.
    EXPECT_EQ(Run("one\r\n{GAPTIME,300}two\r\n"), VERB_WAITING);
    // Waits on what the router has received, not on the view, because the line is only known to
    // have left once the peer has it.
    ASSERT_TRUE(
        router.WaitForReceived([](const std::string& r) { return testkit::TelnetData(r) == "one\r"; }));
    // This is one millisecond short of the 200 gap that "one" carries, so pumping must not release
    // "two".
    clock.Advance(199);
    PumpFor(50);
    EXPECT_EQ(testkit::TelnetData(router.Received()), "one\r");
    // This reaches 200, so "two" goes out. Its gap is the 300 that GAPTIME set between the lines.
    clock.Advance(1);
    ASSERT_TRUE(PumpUntil([&] { return testkit::TelnetData(router.Received()) == "one\rtwo\r"; }));
    PumpFor(30);
    EXPECT_TRUE(view.ends.empty()); // the last line waits for its gap too
    // The clock now stands at 499, still inside the 300 gap that started at 200.
    clock.Advance(299);
    PumpFor(30);
    EXPECT_TRUE(view.ends.empty());
    // At 500 the last gap expires and the script ends with success.
    clock.Advance(1);
    ASSERT_TRUE(PumpUntil([&] { return !view.ends.empty(); }));
    EXPECT_EQ(view.ends, std::vector<BOOL>{TRUE});
    // A finished script resets its position to -1, and the open session keeps the interactive mode
    // and the connected run state.
    EXPECT_EQ(view.GetPosition(), -1);
    EXPECT_EQ(view.GetMode(), SCRIPT_MODE_INTERACTIVE);
    EXPECT_EQ(view.GetRunState(), SCRIPT_STOPPED_CONNECTED);
    EXPECT_EQ(view.states.back(), SCRIPT_STATE_CONNECTED);
    // The gap time stays for every later script.
    EXPECT_EQ(g_nGapTime, 300);
}

// With no session, the first text line fails the whole script. The end is reported once as a
// failure, and the state falls back to idle rather than connected.
TEST_F(ScriptEngineTest, ATextLineWithoutSessionFailsTheScript)
{
    EXPECT_EQ(Run("one\r\ntwo\r\n"), VERB_FAILED);
    EXPECT_EQ(view.ends, std::vector<BOOL>{FALSE});
    EXPECT_EQ(view.GetRunState(), SCRIPT_STOPPED);
    EXPECT_EQ(view.states.back(), SCRIPT_STATE_IDLE);
}

// PAUSE is the last verb and returns waiting, so the end must come from its timer expiring after
// 500 ms on the manual clock, not from the run loop running out of verbs.
TEST_F(ScriptEngineTest, AWaitingLastVerbEndsTheScriptWhenItFinishes)
{
    CAfxManualClock clock(0, 1000);
    CAfxClockOverride setClock(&clock);
    EXPECT_EQ(Run("{GAPTIME,10}\r\n{PAUSE,500}\r\n"), VERB_WAITING);
    PumpFor(30);
    EXPECT_TRUE(view.ends.empty());
    // The state texts start with an empty text, followed by the name of each verb as it runs.
    EXPECT_EQ(view.stateTexts, (std::vector<std::string>{"", "GAPTIME", "PAUSE"}));
    clock.Advance(500);
    ASSERT_TRUE(PumpUntil([&] { return !view.ends.empty(); }));
    EXPECT_EQ(view.ends, std::vector<BOOL>{TRUE});
}

// The label lookup ignores case: "later" finds "{:Later}". The jump skips RETURN, which would fail
// the script (see the next test), so reaching GAPTIME,20 proves the jump landed behind the label.
TEST_F(ScriptEngineTest, JumpsGoOnBehindTheirLabel)
{
    EXPECT_EQ(Run("{GOTO,later}\r\n{RETURN}\r\n{:Later}\r\n{GAPTIME,20}\r\n"), VERB_DONE);
    EXPECT_EQ(view.ends, std::vector<BOOL>{TRUE});
    EXPECT_EQ(g_nGapTime, 20);
}

TEST_F(ScriptEngineTest, AJumpToAMissingLabelStopsTheScript)
{
    // The stop inside the verb ends the run loop at once.
    EXPECT_EQ(Run("{GOTO,nowhere}\r\n{GAPTIME,20}\r\n"), VERB_DONE);
    // The box names the label in upper case and offers the missing directive to paste into the
    // script.
    EXPECT_EQ(Messages(),
              std::vector<std::string>{
                  "The Scripter could not jump to the label NOWHERE \rsince this is missing from the "
                  "script. Add a destination label directive (as below) to correct the "
                  "problem.\r\n\r\n{:NOWHERE}"});
    EXPECT_EQ(prompter.Messages()[0].type & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_EQ(view.ends, std::vector<BOOL>{FALSE});
    // GAPTIME,20 after the failed jump never ran, so the gap keeps the fixture's 200.
    EXPECT_EQ(g_nGapTime, 200);
}

// RETURN with nothing to return to fails the script. The state texts end with "RETURN" followed by
// the empty text of the stop.
TEST_F(ScriptEngineTest, ReturnAndTheInertVerbsFail)
{
    EXPECT_EQ(Run("{RETURN}\r\n"), VERB_FAILED);
    EXPECT_EQ(view.stateTexts.back(), "");
    EXPECT_EQ(view.stateTexts[view.stateTexts.size() - 2], "RETURN");
    EXPECT_EQ(view.ends, std::vector<BOOL>{FALSE});
}

// A trailing GAPTIME,7 shows whether the script went on past the MSG: the gap ends at 7 if it did
// and stays 200 if the script stopped or jumped over it. Success records whether the single end
// was reported as a success.
TEST_F(ScriptEngineTest, MessagesShowTheirBoxesAndActOnTheAnswers)
{
    const struct
    {
        // Each case gives the script, the prompter answers queued in order, the ask-before-restart
        // setting, the box texts expected, the end result and the gap afterwards.
        const char* name;
        const char* script;
        std::vector<int> answers;
        BOOL askBeforeRestart;
        std::vector<std::string> boxes;
        BOOL success;
        int gapTime;
    } cases[] = {
        {"information", "{MSG,1,,Hello}\r\n{GAPTIME,7}\r\n", {}, FALSE, {"Hello"}, TRUE, 7},
        {"escapes", "{MSG,1,,\\tA\\\\nB\\q}\r\n", {}, FALSE, {"\tA\\nB\\q"}, TRUE, 200},
        {"stop", "{MSG,2,,Failed}\r\n{GAPTIME,7}\r\n", {}, FALSE, {"Failed"}, FALSE, 200},
        {"stop with a label",
         "{MSG,2,retry,Failed}\r\n{END}\r\n{:retry}\r\n{GAPTIME,7}\r\n",
         {},
         FALSE,
         {"Failed"},
         TRUE,
         7},
        {"question answered OK", "{MSG,3,,Go on?}\r\n{GAPTIME,7}\r\n", {IDOK}, FALSE, {"Go on?"}, TRUE, 7},
        {"question cancelled",
         "{MSG,3,,Go on?}\r\n{GAPTIME,7}\r\n",
         {IDCANCEL},
         FALSE,
         {"Go on?"},
         FALSE,
         200},
        {"question cancelled to a label",
         "{MSG,3,out,Go on?}\r\n{GAPTIME,7}\r\n{:out}\r\n",
         {IDCANCEL},
         FALSE,
         {"Go on?"},
         TRUE,
         200},
        {"restart question not asked",
         "{MSG,1003,again,Restart?}\r\n{GAPTIME,7}\r\n",
         {},
         FALSE,
         {},
         TRUE,
         7},
        {"restart question asked",
         "{MSG,1003,again,Restart?}\r\n{GAPTIME,7}\r\n{:again}\r\n",
         {IDCANCEL},
         TRUE,
         {"Restart?"},
         TRUE,
         200},
    };
    // Every case shares one fixture, so the prompter, the recorded ends, the gap and the restart
    // setting are reset before each run.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        prompter.Clear();
        view.ends.clear();
        g_nGapTime = 200;
        doc.m_pExtraCmdData->m_bAskBeforeRestart = c.askBeforeRestart;
        // Answers are queued before the run and handed to the boxes in order. Cases without
        // answers show either no question or no box at all.
        for (int answer : c.answers)
            prompter.Answer(answer);
        // Type 2 fails unless it names a label. Type 3 cancelled goes to its label if given. Type
        // 1003 with asking off skips the box and goes on to GAPTIME; with asking on and cancel, it
        // jumps to its label past GAPTIME.
        Run(c.script);
        EXPECT_EQ(Messages(), c.boxes);
        EXPECT_EQ(view.ends, std::vector<BOOL>{c.success});
        EXPECT_EQ(g_nGapTime, c.gapTime);
    }
    const std::vector<win::MessageBoxRequest> boxes = prompter.Messages();
}

TEST_F(ScriptEngineTest, TraceAndShownMessagesGoToTheView)
{
    // Type 1001 goes to the view's trace, and type 1002 goes into the received text with its
    // escapes turned into CR LF. Neither shows a box.
    Run("{MSG,1001,,traced}\r\n{MSG,1002,,shown\\r\\n}\r\n");
    EXPECT_EQ(view.traces, std::vector<std::string>{"traced"});
    EXPECT_EQ(view.received, "shown\r\n");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ScriptEngineTest, TheLoginMessageStoresTheAccount)
{
    // The stored account is the starting point: its user fills the prompt and its password is
    // shown only as a mask.
    doc.m_pExtraCmdData->m_strTelnetUser = "admin";
    doc.m_pExtraCmdData->m_strTelnetPassword = "old";
    std::vector<std::string> shown;
    int calls = 0;
    // The prompt is a replaceable hook reached by reference. It is reset to nullptr right after
    // the run so no later test calls this lambda with its dead captures.
    CVerbMESSAGE::TelnetLoginPrompt() = [&](const CString& message, CString& user,
                                            CString& password) -> INT_PTR
    {
        shown.push_back(std::string(message) + "|" + std::string(user) + "|" + std::string(password));
        // The first call answers with an empty name, which makes the verb ask again. The second
        // call answers "operator".
        user = ++calls == 1 ? "" : "operator"; // an empty name asks again
        return IDOK;
    };
    Run("{MSG,1004,fail,Log in}\r\n");
    CVerbMESSAGE::TelnetLoginPrompt() = nullptr;
    // The second prompt shows the blank name from the first answer, not the stored "admin". Both
    // prompts show the mask, never the real password.
    EXPECT_EQ(shown, (std::vector<std::string>{"Log in|admin|########", "Log in||########"}));
    EXPECT_STREQ(doc.m_pExtraCmdData->m_strTelnetUser, "operator");
    // The lambda hands back the mask untouched, and the stored password stays "old".
    EXPECT_STREQ(doc.m_pExtraCmdData->m_strTelnetPassword, "old");
    EXPECT_EQ(view.ends, std::vector<BOOL>{TRUE});
}

// Stopping an already stopped script must not report a second end, whether or not the second stop
// claims success.
TEST_F(ScriptEngineTest, StoppingTwiceReportsTheEndOnce)
{
    CAfxManualClock clock(0, 1000);
    CAfxClockOverride setClock(&clock);
    Run("{PAUSE,100}\r\n");
    view.StopScript(FALSE);
    view.StopScript(TRUE);
    EXPECT_EQ(view.ends, std::vector<BOOL>{FALSE});
    clock.Advance(200);
    PumpFor(30);
    // Advancing past the 100 ms pause shows that no late timer can end the script again.
    EXPECT_EQ(view.ends, std::vector<BOOL>{FALSE}); // the pause's timer went with the stop
    // An abort after the stop still records its error text, yet adds no end.
    view.AbortScript("why", FALSE);
    EXPECT_STREQ(view.GetErrorText(), "why");
    EXPECT_EQ(view.ends.size(), 1u);
}

// The gap is the global g_nGapTime, so a script started on a second, windowless engine changes it
// for this one too.
TEST_F(ScriptEngineTest, TheGapTimeIsSharedByEveryEngine)
{
    CTestScriptView other;
    ASSERT_TRUE(other.CompileScript("{GAPTIME,50}\r\n", "other.scp"));
    other.StartScript();
    EXPECT_EQ(g_nGapTime, 50);
    // An empty GAPTIME argument sets the gap to 0.
    EXPECT_EQ(Run("{GAPTIME,}\r\n"), VERB_DONE);
    EXPECT_EQ(g_nGapTime, 0);
}

TEST_F(ScriptEngineTest, TheHostSeesStartStopAndScriptStates)
{
    Run("{GAPTIME,10}\r\n");
    // Compiling reports parsing (1); the start and the stop send the change
    // message; the running flag and each new state are commands.
    EXPECT_EQ(mainWindow.events,
              (std::vector<std::string>{"state changed", "state changed", "change", "state changed",
                                        "state changed", "state changed", "change"}));
    // After the idle state the document holds 5 and the running flag is cleared.
    EXPECT_EQ(doc.m_pExtraCmdData->m_nAutoScriptState, 5);
    EXPECT_FALSE(doc.m_pExtraCmdData->m_bScriptRunning);
    EXPECT_EQ(view.states, (std::vector<int>{SCRIPT_STATE_PARSING, SCRIPT_STATE_RUN, SCRIPT_STATE_IDLE}));
    const struct
    {
        int state;
        int autoState;
    } mapping[] = {{4, 1}, {5, 5}, {6, 5}, {7, 3}, {8, 2}, {9, 2}, {10, 4}, {11, 0}, {0, 0}};
    // Each pair gives the state passed in and the auto-script value the document must then hold.
    // Several states share a value, and 0 maps to 0.
    for (const auto& m : mapping)
    {
        view.ReportAutoScriptState(m.state);
        EXPECT_EQ(doc.m_pExtraCmdData->m_nAutoScriptState, m.autoState) << m.state;
    }
}

// Files use LF line ends here, and the good file still compiles and runs to a successful end.
TEST_F(ScriptEngineTest, AScriptFileRunsAndABadOneRestoresTheMode)
{
    testkit::TemporaryDirectory directory("scriptfiles");
    testkit::WriteFileBytes(directory / "good.scp", "{GAPTIME,30}\n");
    testkit::WriteFileBytes(directory / "bad.scp", "}\n");
    EXPECT_TRUE(view.RunScriptFile((directory / "good.scp").c_str()));
    EXPECT_EQ(g_nGapTime, 30);
    EXPECT_EQ(view.ends, std::vector<BOOL>{TRUE});
    // A file that fails to compile returns FALSE, empties the verb list and leaves the mode
    // interactive.
    EXPECT_FALSE(view.RunIndirectScript((directory / "bad.scp").c_str()));
    EXPECT_EQ(view.GetMode(), SCRIPT_MODE_INTERACTIVE);
    EXPECT_TRUE(view.GetVerbs().empty());
    EXPECT_FALSE(view.RunScriptFile((directory / "missing.scp").c_str()));
}

// ---- Sessions

TEST_F(ScriptEngineTest, InvalidAddressesAreRefused)
{
    // The cases are an out-of-range part, an all-zero address, a name and an empty string. Both
    // Connect and ConnectTo must refuse each one, which gives two boxes per address.
    for (const char* address : {"300.1.1.1", "0.0.0.0", "router", ""})
    {
        SCOPED_TRACE(address);
        prompter.Clear();
        EXPECT_FALSE(view.Connect(address));
        EXPECT_FALSE(view.ConnectTo(address, 23));
        ASSERT_EQ(Messages().size(), 2u);
        // The address sits between two spaces on each side in the box text.
        EXPECT_EQ(Messages()[0],
                  "Cant use IP address  " + std::string(address) +
                      "  it is invalid !\r\n\nCheck that the in band IP address in the system menu "
                      "has been entered correctly.\r\nAlso (if you are using a surrogate router) "
                      "check the address is correct in the LOAD / OPTIONS dialog box.");
    }
    EXPECT_EQ(view.GetMode(), SCRIPT_MODE_IDLE);
}

// Connecting again while connected returns TRUE either way. A different address only shows a box
// and keeps the old session, and the same address adds neither a box nor a second connection.
TEST_F(ScriptEngineTest, AnotherAddressWhileConnectedIsRefused)
{
    testkit::FakeRouter router(testkit::DefaultFakeRouterScript());
    ConnectTo(router);
    EXPECT_EQ(view.GetMode(), SCRIPT_MODE_INTERACTIVE);
    EXPECT_STREQ(view.GetConnectText(), "127.0.0.1");
    EXPECT_TRUE(view.Connect("127.0.0.2"));
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"Connection to router (Address 127.0.0.2) could not complete. \n\n "
                                       "You are still connected to a router with a different address "
                                       "(127.0.0.1)  You may need to disconnect first."});
    EXPECT_TRUE(view.Connect("127.0.0.1"));
    EXPECT_EQ(Messages().size(), 1u);
    // The extra pumping gives a stray second connection time to appear before the count is checked
    // again.
    EXPECT_TRUE(PumpUntil([&] { return router.Connections() == 1; }));
    PumpFor(20);
    EXPECT_EQ(router.Connections(), 1);
    // Interactive text is shown and lines typed go out.
    ASSERT_TRUE(PumpUntil([&] { return view.received.find("login: ") != std::string::npos; }));
    EXPECT_TRUE(view.SendLine("admin\r"));
    ASSERT_TRUE(PumpUntil([&] { return view.received.find("Password: ") != std::string::npos; }));
    EXPECT_STREQ(view.GetLastSentText(), "admin\r");
    EXPECT_TRUE(view.Disconnect());
    EXPECT_TRUE(view.IsClosed());
    EXPECT_STREQ(view.GetConnectedAddress(), "");
    // Once closed, the session refuses to send and SendLine returns FALSE.
    EXPECT_FALSE(view.SendLine("more\r"));
}

TEST_F(ScriptEngineTest, OptionsAreAnsweredByteForByte)
{
    // Each row holds the bytes the router sends and the exact reply expected, and an empty answer
    // means no reply. Both subnegotiations with data get the same reply carrying "network", while
    // the one without data gets a three-byte reply instead.
    const std::string IAC = "\xFF";
    const struct
    {
        const char* name;
        std::string request;
        std::string answer;
    } rows[] = {
        {"WILL ECHO", IAC + "\xFB\x01", IAC + "\xFD\x01"},
        {"WILL SUPPRESS-GO-AHEAD", IAC + "\xFB\x03", IAC + "\xFD\x03"},
        {"WILL other", IAC + "\xFB\x05", IAC + "\xFE\x05"},
        {"WONT", IAC + "\xFC\x01", ""},
        {"DO TERMINAL-TYPE", IAC + "\xFD\x18", IAC + "\xFB\x18"},
        {"DO NAWS", IAC + "\xFD\x1F", IAC + "\xFC\x1F"},
        {"DONT", IAC + "\xFE\x03", IAC + "\xFC\x03"},
        {"SB TERMINAL-TYPE SEND", IAC + "\xFA\x18\x01" + IAC + "\xF0",
         IAC + "\xFA\x18" + std::string(1, '\0') + "network" + IAC + "\xF0"},
        {"SB other with data", IAC + "\xFA\x27\x01\x02" + IAC + "\xF0",
         IAC + "\xFA\x27" + std::string(1, '\0') + "network" + IAC + "\xF0"},
        {"SB without data", IAC + "\xFA\x18" + IAC + "\xF0", IAC + "\xFC\x18"},
    };
    // With an empty router script the router sends nothing of its own, so everything it receives
    // comes from the engine's answers.
    testkit::FakeRouter router({});
    ConnectTo(router);
    std::string expected;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(router.Send(row.request));
        // Received() holds the whole stream so far, so the expected answers pile up row by row.
        expected += row.answer;
        // A marker line after each request: its answer is complete once the
        // marker's echo has come back.
        ASSERT_TRUE(router.Send(std::string("mark ") + row.name + "\r\n"));
        ASSERT_TRUE(PumpUntil([&] { return view.received.find(row.name) != std::string::npos; }));
        // The wait result is ignored, and the comparison below reports a shortfall. The short pump
        // afterwards catches any bytes beyond the expected ones.
        PumpUntil([&] { return router.Received().size() >= expected.size(); }, 2000);
        PumpFor(20);
        EXPECT_EQ(router.Received(), expected);
    }
    // Data around the options is shown without them.
    EXPECT_EQ(view.received.find('\xFF'), std::string::npos);
}

// ConnectTo called on the engine opens the session without the interactive mode that the fixture's
// Connect sets up.
TEST_F(ScriptEngineTest, DataOfASessionNotOpenedInteractivelyIsDropped)
{
    testkit::FakeRouter router(testkit::DefaultFakeRouterScript());
    ASSERT_TRUE(router.Start());
    ASSERT_TRUE(view.ConnectTo("127.0.0.1", router.Port()));
    ASSERT_TRUE(PumpUntil([&] { return view.IsSessionOpen(); }));
    // The extra time lets the router's greeting and options arrive, so their absence below is
    // meaningful.
    PumpFor(100);
    EXPECT_EQ(view.GetMode(), SCRIPT_MODE_IDLE);
    EXPECT_TRUE(view.received.empty());
    // Nor are its options answered.
    EXPECT_EQ(router.Received(), "");
}

TEST_F(ScriptEngineTest, APeerCloseShowsIdle)
{
    testkit::FakeRouter router(testkit::DefaultFakeRouterScript());
    ConnectTo(router);
    EXPECT_EQ(view.states.back(), SCRIPT_STATE_CONNECTED);
    // The close comes once the greeting is shown and the options answered.
    ASSERT_TRUE(PumpUntil([&] { return view.received.find("login: ") != std::string::npos; }));
    // The router must have received its full six bytes of option answers before it closes, so the
    // close cannot race the negotiation.
    ASSERT_TRUE(PumpUntil([&] { return router.Received().size() == 6; }));
    router.CloseConnection();
    // A close from the peer alone must bring the state back to idle without any box.
    ASSERT_TRUE(PumpUntil([&] { return !view.IsSessionOpen() && view.states.back() == SCRIPT_STATE_IDLE; }));
    EXPECT_TRUE(view.IsClosed());
    EXPECT_STREQ(view.GetConnectedAddress(), "");
    EXPECT_EQ(view.GetState(), TELNET_STATE_CLOSED);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(ScriptEngineTest, ARefusedConnectionShowsTheErrorBox)
{
    // Nothing listens on the port ClosedPort returns. Connect still returns TRUE, and the refusal
    // arrives later as an error box.
    SetTelnetPort(ClosedPort());
    EXPECT_TRUE(view.Connect("127.0.0.1"));
    ASSERT_TRUE(PumpUntil([&] { return !Messages().empty(); }));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Telnet Scripter Error Connection refused"});
    EXPECT_FALSE(view.IsSessionOpen());
}

// Waits until something listens on 127.0.0.1:port (the probe uses up one
// connection of it).
bool WaitForListener(unsigned short port)
{
    // 250 tries 20 ms apart give the listener about five seconds. Each try uses a new socket and
    // closes it at once.
    for (int attempt = 0; attempt < 250; ++attempt)
    {
        const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(port);
        const bool connected = ::connect(probe, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
        ::close(probe);
        if (connected)
            return true;
        ::usleep(20000);
    }
    return false;
}

// Waits until a socket listens on 127.0.0.1:port, without connecting.
bool WaitForListeningSocket(unsigned short port)
{
    // The port is written as four upper-case hex digits, so 2323 becomes "0913".
    char wanted[32];
    std::snprintf(wanted, sizeof wanted, "0100007F:%04X", port);
    for (int attempt = 0; attempt < 250; ++attempt)
    {
        // The table is reread on each try because it reflects the sockets of that moment.
        const std::string table = testkit::ReadFileBytes("/proc/net/tcp");
        // Listening sockets have state 0A.
        for (size_t at = table.find(wanted); at != std::string::npos; at = table.find(wanted, at + 1))
            if (table.compare(at + 28, 2, "0A") == 0)
                return true;
        ::usleep(20000);
    }
    return false;
}

TEST_F(ScriptEngineTest, TheFakeRouterProgramAnswersWithItsLoginPrompt)
{
    const unsigned short port = ClosedPort();
    // The program is started with only a port, so it answers with its default script's greeting.
    testkit::ChildProcess fakerouter({FAKEROUTER_PROGRAM, "--port", std::to_string(port)});
    ASSERT_TRUE(WaitForListener(port));
    SetTelnetPort(port);
    ASSERT_TRUE(view.Connect("127.0.0.1"));
    ASSERT_TRUE(PumpUntil([&] { return view.received.find("login: ") != std::string::npos; }));
    // The view shows only the greeting text: no option bytes appear in it.
    EXPECT_EQ(view.received, "\r\nWendle Router\r\n\r\nlogin: ");
}

// The system's telnet server, started through socat on a loopback port with
// the fake router's stdio mode as its login program.
TEST_F(ScriptEngineTest, TheSystemTelnetServerNegotiatesAndAnswersALine)
{
    // The test is skipped rather than failed on systems without these two programs.
    const char* telnetd = "/usr/sbin/telnetd";
    const char* socat = "/usr/bin/socat";
    if (::access(telnetd, X_OK) != 0 || ::access(socat, X_OK) != 0)
        GTEST_SKIP() << "inetutils-telnetd and socat are not installed (scripts/setup --tests)";
    testkit::TemporaryDirectory directory("telnetpeer");
    const std::string wrapper = directory / "telnetd.sh";
    // exec replaces the shell with telnetd, and telnetd runs the fake router in stdio mode as its
    // login program.
    testkit::WriteFileBytes(wrapper, std::string("#!/bin/sh\nexec ") + telnetd +
                                         " -h \"--exec-login=" + FAKEROUTER_PROGRAM + " --stdio\"\n");
    ASSERT_EQ(::chmod(wrapper.c_str(), 0700), 0);
    const unsigned short port = ClosedPort();
    // socat binds to loopback only, and reuseaddr lets it take a port that was freshly in use.
    testkit::ChildProcess server({socat, "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr",
                                  "EXEC:" + wrapper + ",nofork"});
    // socat serves a single connection: wait for its socket without using it.
    ASSERT_TRUE(WaitForListeningSocket(port));
    SetTelnetPort(port);
    ASSERT_TRUE(view.Connect("127.0.0.1"));
    // The longer waits leave room for the real server's negotiation and for starting its login
    // program.
    ASSERT_TRUE(PumpUntil([&] { return view.received.find("login: ") != std::string::npos; }, 15000))
        << "received: " << view.received;
    ASSERT_TRUE(view.SendLine("admin\r\n"));
    ASSERT_TRUE(PumpUntil([&] { return view.received.find("Password: ") != std::string::npos; }, 15000))
        << "received: " << view.received;
    // After real negotiation, no option byte leaks into the shown text.
    EXPECT_EQ(view.received.find('\xFF'), std::string::npos);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ScriptEngineTest, ExtraCommandsIncludingThemselvesStop)
{
    // <1> expands to "x" followed by an include of <1> itself, so each level adds one "x" line
    // before recursing.
    doc.m_pExtraCmdData->m_strExtraCommands = "x\r\n{@<1>}\r\n";
    EXPECT_TRUE(view.CompileScript("{INDIRECT, <1> }\r\ny\r\n", "main.scp"));
    std::vector<std::string> sent;
    // The cast holds only because every verb compiled here is a text line.
    for (CVerbBase* verb : view.GetVerbs())
        sent.push_back(std::string(static_cast<CVerbSEND*>(verb)->m_strSend));
    // Nine levels run before the nesting limit disables the include, giving nine "x" lines
    // followed by the main file's "y".
    std::vector<std::string> expected(9, "x\r");
    expected.push_back("y\r");
    EXPECT_EQ(sent, expected);
    // The disabled include leaves exactly one error, which names the extra script data for <1>.
    ASSERT_EQ(view.GetErrorList().GetSize(), 1);
    EXPECT_STREQ(view.GetErrorList().GetErrorAt(0)->GetMsg(),
                 "Include files are nested too deeply. Include command in file Extra Script Data for <1> was "
                 "disabled.");
}

TEST(FakeRouterProgram, HasAUsualCommandLine)
{
    testkit::ProgramResult help = testkit::RunProgram(FAKEROUTER_PROGRAM, {"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    // rfind from position 0 can only match at the start, so this checks a prefix.
    EXPECT_EQ(help.out.rfind("Usage: fakerouter", 0), 0u);
    EXPECT_EQ(testkit::RunProgram(FAKEROUTER_PROGRAM, {"--version"}).exitStatus, 0);
    testkit::ProgramResult bad = testkit::RunProgram(FAKEROUTER_PROGRAM, {"--port", "x"});
    EXPECT_NE(bad.exitStatus, 0);
    // A port that is not a number is rejected with a non-zero exit status.
    EXPECT_EQ(bad.err, "fakerouter: not a port: x\n");
    testkit::ProgramResult missing =
        testkit::RunProgram(FAKEROUTER_PROGRAM, {"--script", "/nonexistent/r.txt"});
    EXPECT_NE(missing.exitStatus, 0);
    // A missing script file is reported with the system's error text.
    EXPECT_EQ(missing.err, "fakerouter: /nonexistent/r.txt: No such file or directory\n");
}

TEST(FakeRouterScript, ReadsItsFileFormat)
{
    testkit::FakeRouterScript script;
    std::string error;
    ASSERT_TRUE(
        testkit::ReadFakeRouterScript("# a router\nnegotiate FF FB 01\ngreet hello\\r\\n> \nexpect show\n"
                                      "reply 10 one\\x21\nreply 0 two\nclose\n",
                                      script, error))
        << error;
    EXPECT_EQ(script.negotiation, "\xFF\xFB\x01");
    EXPECT_EQ(script.greeting, "hello\r\n> ");
    ASSERT_EQ(script.steps.size(), 1u);
    EXPECT_EQ(script.steps[0].expect, "show");
    ASSERT_EQ(script.steps[0].replies.size(), 2u);
    EXPECT_EQ(script.steps[0].replies[0].delayMilliseconds, 10);
    EXPECT_EQ(script.steps[0].replies[0].text, "one!");
    EXPECT_TRUE(script.steps[0].close);
    // Replies belong to the latest expect, so one that comes first is an error, reported with its
    // line number.
    EXPECT_FALSE(testkit::ReadFakeRouterScript("reply 0 x\n", script, error));
    EXPECT_EQ(error, "line 1: reply before any expect");
    EXPECT_FALSE(testkit::ReadFakeRouterScript("expect x\nreply soon x\n", script, error));
    EXPECT_EQ(error, "line 2: reply needs a delay of 0 to 60000 milliseconds");
    // Hex that does not split into whole bytes is rejected.
    EXPECT_FALSE(testkit::ReadFakeRouterScript("negotiate FFF\n", script, error));
}

TEST(TelnetPort, ComesFromTheSettingWithTwentyThreeAsDefault)
{
    HKEY key;
    RegCreateKeyEx(HKEY_LOCAL_MACHINE, AMBREL_CONFIGURATOR_KEY, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                   nullptr);
    RegDeleteValue(key, AMBREL_TELNET_PORT_VALUE);
    // With the value deleted, the port falls back to 23.
    EXPECT_EQ(GetTelnetPort(), 23u);
    const char text[] = "2323";
    // sizeof text counts the terminating NUL, so the stored string is complete. A text value is
    // read as a number.
    RegSetValueEx(key, AMBREL_TELNET_PORT_VALUE, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
    EXPECT_EQ(GetTelnetPort(), 2323u);
    const DWORD bad = 70000;
    RegSetValueEx(key, AMBREL_TELNET_PORT_VALUE, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&bad),
                  sizeof bad);
    // A value beyond the 16-bit port range falls back to 23 rather than being cut down.
    EXPECT_EQ(GetTelnetPort(), 23u);
    RegDeleteValue(key, AMBREL_TELNET_PORT_VALUE);
    RegCloseKey(key);
}
} // namespace
