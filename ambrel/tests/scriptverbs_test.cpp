// The text exchange, connect and login verbs against the fake router on
// loopback, with the set clock driving the verbs' timers and a fake echo
// facility answering chosen addresses; one login through the fakerouter
// program with the system's ICMP echo.
#include "ambrel/system/users.h"
#include "ambrel/sessions/telnetlogindlg.h"
#include "ambrel/tests/fakeecho.h"
#include "ambrel/tests/scriptsessiontest.h"
#include "platform/afx/afxclock.h"
#include "platform/net/netaddr.h"
#include "testing/child_process.h"
#include "testing/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

using namespace ambreltest;
using testkit::PumpFor;
using testkit::PumpUntil;

namespace
{
// Session data whose router has the addresses listed.
class CAddressListData : public CEditExtraCmdData
{
public:
    using CEditExtraCmdData::CEditExtraCmdData;
    BOOL GetRouterAddress(CString& address, int index) override
    {
        if (index < 0 || index >= static_cast<int>(addresses.size()))
            return FALSE;
        address = addresses[static_cast<size_t>(index)].c_str();
        return TRUE;
    }
    // The default entry matches both the FakeRouter on loopback and the echo answer set up in
    // SetUp. Failover tests assign their own list here, often with an address the echo never
    // answers.
    std::vector<std::string> addresses{"127.0.0.1"};
};

// Builds on ScriptEngineTest. It swaps the document's extra command data for a CAddressListData
// and installs a FakeEchoNetwork that answers loopback, so PING, CONNECT and LOGIN see chosen
// addresses and chosen echo results.
class ScriptVerbTest : public ScriptEngineTest
{
protected:
    void SetUp() override
    {
        ScriptEngineTest::SetUp();
        // The document's existing extra command data is freed before the pointer is replaced.
        // `data` only aliases the new object, so tests can change its addresses and failover flag.
        delete doc.m_pExtraCmdData;
        data = new CAddressListData(&doc);
        doc.m_pExtraCmdData = data;
        echo = std::make_unique<FakeEchoNetwork>();
        echo->Answer("127.0.0.1");
    }
    void TearDown() override
    {
        // The login prompt hook is static. Tests set it to lambdas that capture their own locals,
        // so it is cleared before those locals are gone and before a later test runs.
        CVerbMESSAGE::TelnetLoginPrompt() = nullptr;
        // The fake echo is dropped before the base fixture tears down the view and document.
        echo.reset();
        ScriptEngineTest::TearDown();
    }

    // The data bytes the router received.
    static std::string Data(const testkit::FakeRouter& router)
    {
        return testkit::TelnetData(router.Received());
    }
    bool SawState(const std::string& text) const
    {
        return std::find(view.stateTexts.begin(), view.stateTexts.end(), text) != view.stateTexts.end();
    }
    void AddAccount(const char* name, const char* password, int access)
    {
        // The new user is handed to the document's user list through AddUser, and the fixture
        // keeps no pointer to it.
        auto* user = new CUserData;
        user->m_strName = name;
        user->m_strPassword = password;
        user->m_nAccessLevel = access;
        doc.m_pUsers->AddUser(user);
    }

    // Sets the verb up with the arguments of its command, as the compiler
    // does.
    BOOL SetUpVerb(CVerbBase& verb, std::vector<std::string> arguments)
    {
        // Pads missing arguments with empty strings and drops any past the ninth, because SetVerb
        // takes exactly nine. For example, {"10000","3000","down"} becomes those three values
        // followed by six empty ones.
        arguments.resize(9);
        // The keyword passed to SetVerb is left empty.
        CString keyword;
        CString a[9];
        for (size_t i = 0; i < 9; ++i)
            a[i] = arguments[i].c_str();
        return verb.SetVerb(&view, keyword, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
    }

    CAddressListData* data = nullptr;
    std::unique_ptr<FakeEchoNetwork> echo;
};

// ---- SEND and text lines

TEST_F(ScriptVerbTest, CaretsBecomeControlBytes)
{
    // Each row pairs a script with the bytes its line must put on the wire; the expected bytes are
    // given as they stand. All rows run over one connection, and the router's received log grows
    // across them.
    const struct
    {
        const char* script;
        std::string sent;
    } rows[] = {
        {"{SEND,login^M}\r\n", "login\r"},
        {"login^M\r\n", "login\r\r"},
        {"{SEND,a^}\r\n", std::string("a\xC0")},
        {"a^\r\n", std::string("a\xCD")}, // the caret takes the line's own CR
        {"{SEND,^[x^m}\r\n", std::string("\x1Bx\x2D")},
    };
    testkit::FakeRouter router({});
    ConnectTo(router);
    // Accumulates each row's bytes, because Data(router) returns everything received since the
    // connection opened, not just this row's bytes.
    std::string expected;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.script);
        // Cleared so the PumpUntil below waits for this row's end report rather than a previous
        // one.
        view.ends.clear();
        Run(row.script);
        expected += row.sent;
        ASSERT_TRUE(PumpUntil([&] { return !view.ends.empty(); }));
        // The script's end can be reported before the bytes arrive over loopback. This waits until
        // at least the accumulated byte count has arrived, then the comparison checks the exact
        // content.
        ASSERT_TRUE(router.WaitForReceived([&](const std::string& r)
                                           { return testkit::TelnetData(r).size() >= expected.size(); }));
        EXPECT_EQ(Data(router), expected);
    }
}

// ---- WAITFOR and ACTNLIST

TEST_F(ScriptVerbTest, AWaitForListensBeforeItsTextGoesOutAndMatchesAcrossPieces)
{
    testkit::FakeRouterScript script;
    // The router answers "show\r" in two pieces, "Rou" and then "ter>". The WAITFOR text "Router>"
    // can therefore only match across the split.
    script.steps = {{"show\r", {{0, "Rou"}, {30, "ter>"}}, false, false}};
    testkit::FakeRouter router(script);
    ConnectTo(router);
    // The manual clock, installed by the override below for this scope, drives the verbs' timers.
    // Timeouts and gaps fire only when the test calls clock.Advance.
    CAfxManualClock clock(0, 1000);
    CAfxClockOverride setClock(&clock);
    // Run returns VERB_WAITING because the WAITFOR is still listening. A GAPTIME line after the
    // wait lets the test see, through g_nGapTime, that the script went past the wait.
    EXPECT_EQ(Run("show\r\n{WAITFOR,3000,fail,Router>}\r\n{GAPTIME,7}\r\n"), VERB_WAITING);
    // The WAITFOR showed its state, and so started listening, before the text
    // went out.
    const std::vector<int> tail(view.states.end() - 2, view.states.end());
    // The last two states are RX and then TX, taken from the end of the list.
    EXPECT_EQ(tail, (std::vector<int>{SCRIPT_STATE_RX, SCRIPT_STATE_TX}));
    ASSERT_TRUE(PumpUntil([&] { return !view.ends.empty(); }));
    EXPECT_EQ(view.ends, std::vector<BOOL>{TRUE});
    EXPECT_EQ(g_nGapTime, 7);
    // The received text holds both pieces joined, showing the match was made across them.
    EXPECT_EQ(view.received, "Router>");
}

// An empty WAITFOR text matches any data that arrives. When nothing arrives, its empty timeout
// ends the wait at once and jumps to the empty label.
TEST_F(ScriptVerbTest, AnEmptyWaitForMatchesAnythingAndTimesOutAtOnce)
{
    testkit::FakeRouter router({});
    ConnectTo(router);
    CAfxManualClock clock(0, 1000);
    CAfxClockOverride setClock(&clock);
    EXPECT_EQ(Run("{WAITFOR,,,}\r\n{GAPTIME,8}\r\n"), VERB_WAITING);
    // A single byte is enough, since an empty text is found in any piece with at least one byte,
    // as the matcher rows below show.
    ASSERT_TRUE(router.Send("x"));
    ASSERT_TRUE(PumpUntil([&] { return !view.ends.empty(); }));
    EXPECT_EQ(view.ends, std::vector<BOOL>{TRUE});
    EXPECT_EQ(g_nGapTime, 8);

    view.ends.clear();
    // No data is sent this time, so the empty timeout fires and the jump to the empty label fails.
    EXPECT_EQ(Run("{WAITFOR,,,}\r\n{GAPTIME,9}\r\n"), VERB_WAITING);
    ASSERT_TRUE(PumpUntil([&] { return !view.ends.empty(); }));
    // The failed jump stops the script with FALSE, and the message shows the empty label name.
    EXPECT_EQ(view.ends, std::vector<BOOL>{FALSE});
    EXPECT_EQ(Messages(),
              std::vector<std::string>{
                  "The Scripter could not jump to the label  \rsince this is missing from the script. "
                  "Add a destination label directive (as below) to correct the problem.\r\n\r\n{:}"});
    // g_nGapTime is still 8 because GAPTIME,9 never ran after the failed jump.
    EXPECT_EQ(g_nGapTime, 8);
}

TEST_F(ScriptVerbTest, AWaitForTimeOutJumpsAndACloseDoesNotEndIt)
{
    testkit::FakeRouter router({});
    ConnectTo(router);
    CAfxManualClock clock(0, 1000);
    CAfxClockOverride setClock(&clock);
    EXPECT_EQ(Run("{WAITFOR,2000,late,never}\r\n{GAPTIME,1}\r\n{END}\r\n{:late}\r\n{GAPTIME,2}\r\n"),
              VERB_WAITING);
    // The router closing the session does not end the wait; only the timeout does.
    router.CloseConnection();
    ASSERT_TRUE(PumpUntil([&] { return !view.IsSessionOpen(); }));
    PumpFor(30);
    // After the close and 30 pumps there is still no end report, so the WAITFOR keeps waiting with
    // the session gone.
    EXPECT_TRUE(view.ends.empty());
    // Advancing exactly the 2000 timeout fires the jump to late. GAPTIME,2 runs, while GAPTIME,1
    // and the END before the label are skipped.
    clock.Advance(2000);
    ASSERT_TRUE(PumpUntil([&] { return !view.ends.empty(); }));
    EXPECT_EQ(view.ends, std::vector<BOOL>{TRUE});
    EXPECT_EQ(g_nGapTime, 2);
}

TEST_F(ScriptVerbTest, AnActionListJumpsToTheFirstTextReceivedOrGoesOnAfterItsTime)
{
    testkit::FakeRouter router({});
    ConnectTo(router);
    CAfxManualClock clock(0, 1000);
    CAfxClockOverride setClock(&clock);
    // Each branch sets its own gap time, so g_nGapTime tells which one ran: 2 for label A (text
    // yes), 3 for label B (text no), and 1 when the time ran out and the script went on after the
    // ACTNLIST.
    const char* script =
        "{ACTNLIST,5000,A,yes,B,no}\r\n{GAPTIME,1}\r\n{END}\r\n{:A}\r\n{GAPTIME,2}\r\n{END}\r\n"
        "{:B}\r\n{GAPTIME,3}\r\n";
    // The rows share one connection and one script; each row reruns the script and clears the
    // previous end reports first.
    const struct
    {
        const char* name;
        std::vector<std::string> pieces; // empty: nothing comes
        int gapTime;
    } rows[] = {
        {"no", {"n", "o"}, 3},
        {"both: the first pair wins", {"no yes"}, 2},
        {"nothing", {}, 1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        view.ends.clear();
        EXPECT_EQ(Run(script), VERB_WAITING);
        // The last state shown is the verb's name while it waits.
        EXPECT_EQ(view.stateTexts.back(), "ACTNLIST");
        for (const std::string& piece : row.pieces)
        {
            ASSERT_TRUE(router.Send(piece));
            // Pumping between sends lets each piece arrive on its own, so "n" then "o" has to
            // match across pieces.
            PumpFor(20);
        }
        if (row.pieces.empty())
        {
            // At 4999 of the 5000 the list must still be waiting; one more step reaches the time
            // and lets the script go on.
            clock.Advance(4999);
            PumpFor(30);
            EXPECT_TRUE(view.ends.empty());
            clock.Advance(1);
        }
        ASSERT_TRUE(PumpUntil([&] { return !view.ends.empty(); }));
        EXPECT_EQ(view.ends, std::vector<BOOL>{TRUE});
        // For "no yes", both texts are present and "no" comes first in the text, yet label A's yes
        // wins: the order of the pairs decides, not the position in the text.
        EXPECT_EQ(g_nGapTime, row.gapTime);
    }
    // A missing label goes on behind the ACTNLIST.
    view.ends.clear();
    // Unlike WAITFOR, whose failed jump stops the script with FALSE, the gap time of 4 shows the
    // script carried on.
    Run("{ACTNLIST,5000,nowhere,go}\r\n{GAPTIME,4}\r\n");
    ASSERT_TRUE(router.Send("go"));
    ASSERT_TRUE(PumpUntil([&] { return !view.ends.empty(); }));
    EXPECT_EQ(g_nGapTime, 4);
}

// Feed keeps partial matches between calls and returns the index of the first listed text found,
// or -1. For example, "b" then "cd" completes "bcd", giving 2.
TEST_F(ScriptVerbTest, MatchingPieceByPieceFindsWhatTheWholeTextHolds)
{
    const std::vector<CString> texts = {"abc", "zz", "bcd"};
    const struct
    {
        std::vector<std::string> pieces;
        // "xbcdabc" holds both "bcd" and "abc" but gives 0: the lower list index wins, not the
        // earlier place in the text. An empty piece between "z" and "z" keeps the partial match,
        // giving 1. In "a\0bcd" the NUL byte breaks "abc" but not "bcd", giving 2.
        int found; // after the last piece
    } rows[] = {
        {{"xxab", "cy"}, 0},
        {{"a", "b", "c"}, 0},
        {{"b", "cd"}, 2},
        {{"xbcdabc"}, 0},
        {{"z", "", "z"}, 1},
        {{"abzbc"}, -1},
        {{std::string("a\0bcd", 5)}, 2},
    };
    for (const auto& row : rows)
    {
        // A fresh matcher per row, so no partial match carries over from the previous row.
        CReceivedTextMatcher matcher;
        int found = -1;
        for (const std::string& piece : row.pieces)
            found = matcher.Feed(piece.data(), static_cast<int>(piece.size()), texts.data(), texts.size());
        EXPECT_EQ(found, row.found) << row.pieces.front();
    }
    // An empty text is found in any piece.
    CReceivedTextMatcher matcher;
    const CString empty;
    // A zero-length feed finds nothing, even for an empty text; one byte is enough to give 0.
    EXPECT_EQ(matcher.Feed("", 0, &empty, 1), -1);
    EXPECT_EQ(matcher.Feed("q", 1, &empty, 1), 0);
}

// ---- PING

TEST_F(ScriptVerbTest, PingRepeatCountsComeFromTimeOutAndInterval)
{
    // The rows expect the repeat count to be the timeout divided by the interval, rounded down
    // (10000/3000 gives 3). It never drops below 1 (1000/5000 gives 1, and a negative interval
    // gives 1) and is capped at 2147483647 for a timeout past int range. A zero or negative
    // timeout is rejected.
    const struct
    {
        std::vector<std::string> arguments;
        int repeat; // -1: rejected
    } rows[] = {
        {{"10000", "3000", "down"}, 3}, {{"2000", "", "down"}, 1},
        {{"0", "1", "x"}, -1},          {{"1000", "5000", "x"}, 1},
        {{"10000", "1", "x"}, 10000},   {{"1000", "-5", "x"}, 1},
        {{"-1", "1", "x"}, -1},         {{"99999999999", "1", "x"}, 2147483647},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.arguments[0] + "," + row.arguments[1]);
        CVerbPING verb;
        // SetVerb must return FALSE exactly for the rejected rows; the count is checked only for
        // the accepted ones.
        ASSERT_EQ(SetUpVerb(verb, row.arguments), row.repeat >= 0 ? TRUE : FALSE);
        if (row.repeat >= 0)
        {
            EXPECT_EQ(verb.m_nRepeatCount, row.repeat);
        }
    }
    // Rejected when compiled, with the compiler's message.
    view.CompileScript("{PING,0,1,x}\r\n", "ping.scp");
    EXPECT_TRUE(view.GetVerbs().empty());
    ASSERT_EQ(view.GetErrorList().GetSize(), 1);
    // Comparing find with 0 requires the message to begin with this text.
    EXPECT_EQ(std::string(view.GetErrorList().GetErrorAt(0)->GetMsg())
                  .find("Script line 1 in ping.scp contains a "
                        "command directive that has missing "
                        "or invalid parameters"),
              0u);
}

TEST_F(ScriptVerbTest, PingTriesEachAddressAndJumpsWhenNoneAnswers)
{
    data->m_bFailover = TRUE;
    data->addresses = {"10.0.0.1", "10.0.0.2"};
    echo->Answer("10.0.0.2");
    // The fake echo answers during Run itself, so PING returns VERB_DONE and the script finishes
    // before Run returns.
    EXPECT_EQ(Run("{PING,10000,3000,down}\r\n{GAPTIME,1}\r\n{END}\r\n{:down}\r\n{GAPTIME,2}\r\n"), VERB_DONE);
    EXPECT_EQ(g_nGapTime, 1);
    // Four requests go to the silent address before the single one to the address that answers.
    EXPECT_EQ(echo->requests,
              (std::vector<std::string>{"10.0.0.1", "10.0.0.1", "10.0.0.1", "10.0.0.1", "10.0.0.2"}));
    EXPECT_TRUE(SawState("10.0.0.1 Ping"));
    EXPECT_TRUE(SawState("10.0.0.2 Ping"));

    // Now neither address answers, so PING jumps to down and g_nGapTime becomes 2.
    echo->Silence("10.0.0.2");
    Run("{PING,2000,,down}\r\n{GAPTIME,1}\r\n{END}\r\n{:down}\r\n{GAPTIME,2}\r\n");
    EXPECT_EQ(g_nGapTime, 2);
    EXPECT_EQ(view.ends.back(), TRUE);

    // A missing label stops the script with FALSE. The message shows the label in upper case.
    Run("{PING,2000,,nowhere}\r\n{GAPTIME,3}\r\n");
    EXPECT_EQ(view.ends.back(), FALSE);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].find("The Scripter could not jump to the label NOWHERE"), 0u);
}

TEST_F(ScriptVerbTest, WhereICMPIsNotPermittedPingConnectAndLoginFailAtOnceAndSayWhy)
{
    // Making the echo fail to open with EACCES makes each of the three verbs end FALSE at once,
    // with a message naming the cause and the ping_group_range setting.
    echo->openError = EACCES;
    for (const char* script : {"{PING,60000,1000,down}\r\n{:down}\r\n", "{CONNECT,60000,fail}\r\n{:fail}\r\n",
                               "{LOGIN,60000,fail}\r\n{:fail}\r\n"})
    {
        SCOPED_TRACE(script);
        prompter.Clear();
        view.ends.clear();
        Run(script);
        EXPECT_EQ(view.ends, std::vector<BOOL>{FALSE});
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_NE(Messages()[0].find("not permitted for this user (Permission denied)"), std::string::npos);
        EXPECT_NE(Messages()[0].find("net.ipv4.ping_group_range"), std::string::npos);
        EXPECT_STREQ(view.GetErrorText(), Messages()[0].c_str());
    }
    // No echo request was sent by any of the three verbs.
    EXPECT_TRUE(echo->requests.empty());
}

// ---- SEND_ID

TEST_F(ScriptVerbTest, SendIdComposesItsValue)
{
    // The path has dots both in the file name and before the extension, which the rows below rely
    // on.
    doc.SetPathName("/tmp/routers/branch.one.wdl", FALSE);
    const std::string path(doc.GetPathName());
    // Ids 21 and 24 give the path with ".SRM" added, between the prefix and suffix. Id 23 gives
    // the path up to its first dot, here "/tmp/routers/branch". Id 12 gives the router address.
    // Ids 13 and "x" are rejected. The ^M suffix becomes a CR, as in SEND.
    const struct
    {
        std::vector<std::string> arguments;
        std::string sent; // "": rejected
    } rows[] = {
        {{"host ", "21", ""}, "host " + path + ".SRM"},
        {{"[", "23", "]"}, "[" + path.substr(0, path.find('.')) + "]"},
        {{"", "24", "^M"}, path + ".SRM\r"},
        {{"a ", "12", ""}, "a 127.0.0.1"},
        {{"", "13", ""}, ""},
        {{"", "x", ""}, ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.arguments[1]);
        CVerbSENDINTERNAL verb;
        ASSERT_EQ(SetUpVerb(verb, row.arguments), row.sent.empty() ? FALSE : TRUE);
        if (!row.sent.empty())
        {
            EXPECT_EQ(std::string(verb.m_strSend), row.sent);
        }
    }
    // 24 prefers the third string of the host's script request.
    data->m_strRequestArgument2 = "C:\\load\\image.cfg";
    CVerbSENDINTERNAL verb;
    ASSERT_TRUE(SetUpVerb(verb, {"", "24", ""}));
    EXPECT_STREQ(verb.m_strSend, "C:\\load\\image.cfg");
    // Nothing to compose without the document.
    CVerbSENDINTERNAL alone;
    CString keyword;
    CString a[9] = {"", "21", ""};
    // With no view there is no document, and SetVerb returns FALSE.
    EXPECT_FALSE(alone.SetVerb(nullptr, keyword, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]));
}

TEST_F(ScriptVerbTest, SendIdElevenSendsTheWorkstationsAddress)
{
    testkit::FakeRouter router({});
    ConnectTo(router);
    // Id 11 with an open session sends that session's local address, which is loopback here.
    Run("{SEND_ID,ip ,11,^M}\r\n");
    // The wait ends when the last byte is the CR from the ^M suffix, so the whole line has
    // arrived.
    ASSERT_TRUE(router.WaitForReceived([](const std::string& r) { return !r.empty() && r.back() == '\r'; }));
    // The session's local address.
    EXPECT_EQ(Data(router), "ip 127.0.0.1\r");
    // Without a session the workstation's own address is the first that is
    // not a loopback one.
    CString address;
    // The expectation is taken from the machine's own interfaces, so the check holds on a host
    // that has only loopback.
    std::vector<LocalInterfaceAddress> interfaces;
    ASSERT_TRUE(GetLocalInterfaceAddresses(interfaces));
    const bool hasOther = std::any_of(interfaces.begin(), interfaces.end(),
                                      [](const LocalInterfaceAddress& a) { return !a.loopback; });
    EXPECT_EQ(GetWorkstationAddress(address), hasOther ? TRUE : FALSE);
    if (hasOther)
    {
        // rfind with position 0 tests a prefix: the address must not start with "127.".
        EXPECT_NE(std::string(address).rfind("127.", 0), 0u);
    }
}

// ---- CLOSE, DISCONNECT, EXT_DISCONNECT

TEST_F(ScriptVerbTest, CloseEndsTheSessionAndGoesOn)
{
    // With the manual clock, gap times never pass on their own. Any end report here must come from
    // the close itself.
    CAfxManualClock clock(0, 1000);
    CAfxClockOverride setClock(&clock);
    // Closed already: nothing to do.
    EXPECT_EQ(Run("{CLOSE}\r\n{GAPTIME,5}\r\n"), VERB_DONE);
    EXPECT_EQ(g_nGapTime, 5);
    testkit::FakeRouter router({});
    ConnectTo(router);
    for (const char* script : {"{CLOSE}\r\n{GAPTIME,6}\r\n", "{DISCONNECT}\r\n{GAPTIME,7}\r\n"})
    {
        SCOPED_TRACE(script);
        // The first script closed the session, so it is reopened before DISCONNECT is run.
        if (!view.IsSessionOpen())
        {
            ASSERT_TRUE(view.Connect("127.0.0.1"));
            ASSERT_TRUE(PumpUntil([&] { return view.IsSessionOpen(); }));
        }
        view.ends.clear();
        EXPECT_EQ(Run(script), VERB_WAITING);
        // The close is reported before the gap time runs out.
        ASSERT_TRUE(PumpUntil([&] { return !view.ends.empty(); }));
        EXPECT_EQ(view.ends, std::vector<BOOL>{TRUE});
        EXPECT_FALSE(view.IsSessionOpen());
        EXPECT_TRUE(Messages().empty());
    }
    // 7 shows the line after DISCONNECT ran.
    EXPECT_EQ(g_nGapTime, 7);
}

TEST_F(ScriptVerbTest, ExtDisconnectWaitsForTheSessionToEnd)
{
    testkit::FakeRouterScript script;
    script.steps = {{"bye\r", {}, true, false}};
    testkit::FakeRouter router(script);
    ConnectTo(router);
    CAfxManualClock clock(0, 1000);
    CAfxClockOverride setClock(&clock);
    // The router closes the session itself while the text line waits for
    // its gap.
    EXPECT_EQ(Run("bye\r\n{EXT_DISCONNECT}\r\n{GAPTIME,11}\r\n"), VERB_WAITING);
    ASSERT_TRUE(PumpUntil([&] { return !view.IsSessionOpen(); }));
    // The first 200 moves past the text line's gap and starts EXT_DISCONNECT. The second 200 is
    // needed before the script goes on.
    clock.Advance(200);
    ASSERT_TRUE(PumpUntil([&] { return view.stateTexts.back() == "EXT_DISCONNECT"; }));
    EXPECT_TRUE(view.ends.empty());
    clock.Advance(200);
    ASSERT_TRUE(PumpUntil([&] { return !view.ends.empty(); }));
    EXPECT_EQ(view.ends, std::vector<BOOL>{TRUE});
    EXPECT_EQ(g_nGapTime, 11);
    // A session still open is closed, and the verb goes on at the next gap.
    ASSERT_TRUE(view.Connect("127.0.0.1"));
    ASSERT_TRUE(PumpUntil([&] { return view.IsSessionOpen(); }));
    view.ends.clear();
    // With the session still open, EXT_DISCONNECT closes it within Run but still waits.
    EXPECT_EQ(Run("{EXT_DISCONNECT}\r\n{GAPTIME,12}\r\n"), VERB_WAITING);
    EXPECT_FALSE(view.IsSessionOpen());
    EXPECT_TRUE(view.stateTexts.back() == "EXT_DISCONNECT");
    PumpFor(30);
    EXPECT_TRUE(view.ends.empty());
    // 11 is the gap left by the first script's GAPTIME,11. Reaching it lets the verb go on.
    clock.Advance(11);
    ASSERT_TRUE(PumpUntil([&] { return !view.ends.empty(); }));
    EXPECT_EQ(view.ends, std::vector<BOOL>{TRUE});
}

// ---- CONNECT

TEST_F(ScriptVerbTest, ConnectOpensTheSessionToTheAnsweringAddress)
{
    testkit::FakeRouter router({});
    // The router is listening but not yet connected. CONNECT must ping the address and dial the
    // port set below.
    ASSERT_TRUE(router.Start());
    SetTelnetPort(router.Port());
    CAfxManualClock clock(0, 1000);
    CAfxClockOverride setClock(&clock);
    EXPECT_EQ(Run("{CONNECT,3000,fail}\r\n{GAPTIME,9}\r\n"), VERB_WAITING);
    EXPECT_TRUE(SawState("127.0.0.1 Ping"));
    EXPECT_EQ(view.stateTexts.back(), "CONNECT");
    ASSERT_TRUE(PumpUntil([&] { return !view.ends.empty(); }));
    EXPECT_EQ(view.ends, std::vector<BOOL>{TRUE});
    EXPECT_TRUE(view.IsSessionOpen());
    EXPECT_EQ(g_nGapTime, 9);
    // Open already: CONNECT is done at once.
    EXPECT_EQ(Run("{CONNECT,3000,fail}\r\n{GAPTIME,10}\r\n"), VERB_DONE);
    ASSERT_TRUE(PumpUntil([&] { return router.Connections() == 1; }));
    PumpFor(20);
    EXPECT_EQ(router.Connections(), 1);
}

TEST_F(ScriptVerbTest, ARefusedTelnetPortIsTriedFiveTimesThenTheLabel)
{
    // ClosedPort returns a port that refuses, so every attempt fails.
    SetTelnetPort(ClosedPort());
    CAfxManualClock clock(0, 1000);
    CAfxClockOverride setClock(&clock);
    Run("{CONNECT,3000,fail}\r\n{GAPTIME,1}\r\n{END}\r\n{:fail}\r\n{GAPTIME,2}\r\n");
    // Each 3000 advance starts the next attempt, shown as "Connect 2" up to "Connect 5". The sixth
    // advance only lets the verb give up and jump to fail. The loop stops early if the script has
    // already ended.
    for (int attempt = 2; attempt <= 6 && view.ends.empty(); ++attempt)
    {
        PumpFor(30);
        clock.Advance(3000);
        const std::string shown = "127.0.0.1 Connect " + std::to_string(attempt);
        if (attempt <= 5)
        {
            ASSERT_TRUE(PumpUntil([&] { return SawState(shown); })) << shown;
        }
    }
    ASSERT_TRUE(PumpUntil([&] { return !view.ends.empty(); }));
    // No sixth attempt is shown. The jump found its label, so the script ends TRUE with g_nGapTime
    // 2.
    EXPECT_FALSE(SawState("127.0.0.1 Connect 6"));
    EXPECT_EQ(view.ends, std::vector<BOOL>{TRUE});
    EXPECT_EQ(g_nGapTime, 2);
}

TEST_F(ScriptVerbTest, AnUnansweredAddressGivesWayToTheNextAfterTwoPings)
{
    testkit::FakeRouter router({});
    ASSERT_TRUE(router.Start());
    SetTelnetPort(router.Port());
    data->m_bFailover = TRUE;
    data->addresses = {"127.0.0.2", "127.0.0.1"};
    CAfxManualClock clock(0, 1000);
    CAfxClockOverride setClock(&clock);
    Run("{CONNECT,12000,fail}\r\n{GAPTIME,3}\r\n");
    // Run sends three requests to the silent address. Nothing more happens until the clock reaches
    // 2000.
    EXPECT_EQ(echo->requests, std::vector<std::string>(3, "127.0.0.2"));
    clock.Advance(1999);
    PumpFor(30);
    EXPECT_EQ(echo->requests.size(), 3u);
    clock.Advance(1);
    ASSERT_TRUE(PumpUntil([&] { return !view.ends.empty(); }));
    std::vector<std::string> expected(6, "127.0.0.2");
    expected.push_back("127.0.0.1");
    EXPECT_EQ(echo->requests, expected);
    EXPECT_EQ(view.ends, std::vector<BOOL>{TRUE});
    EXPECT_TRUE(view.IsSessionOpen());
    // Without a further address the script stops.
    view.Disconnect();
    ASSERT_TRUE(PumpUntil([&] { return !view.IsSessionOpen(); }));
    data->addresses = {"127.0.0.2"};
    view.ends.clear();
    // Only the silent address is left. After 2000 the verb has nowhere to go, and the script ends
    // FALSE instead of jumping to fail.
    Run("{CONNECT,12000,fail}\r\n{GAPTIME,4}\r\n{END}\r\n{:fail}\r\n{GAPTIME,5}\r\n");
    clock.Advance(2000);
    ASSERT_TRUE(PumpUntil([&] { return !view.ends.empty(); }));
    EXPECT_EQ(view.ends, std::vector<BOOL>{FALSE}); // no address left: the script stops
}

// ---- LOGIN

// A router that refuses every account but the one it is given.
testkit::FakeRouterScript LoginRouter(const std::vector<std::pair<std::string, std::string>>& refused,
                                      const std::string& user, const std::string& password)
{
    // Greets with a login prompt. Each refused pair takes three steps: the name gets a password
    // prompt, the secret gets a failure line, and a bare CR gets a new login prompt. Only the
    // given user and password reach the router prompt, where "show" is answered.
    testkit::FakeRouterScript script;
    script.greeting = "\r\nlogin: ";
    for (const auto& [name, secret] : refused)
    {
        script.steps.push_back({name + "\r", {{0, "\r\nPassword: "}}, false, false});
        script.steps.push_back({secret + "\r", {{0, "\r\nlogin attempt failed\r\n"}}, false, false});
        script.steps.push_back({"\r", {{0, "login: "}}, false, false});
    }
    script.steps.push_back({user + "\r", {{0, "\r\nPassword: "}}, false, false});
    script.steps.push_back({password + "\r", {{0, "\r\nrouter* "}}, false, false});
    script.steps.push_back({"show\r", {{0, "\r\nshown\r\nrouter* "}}, false, true});
    return script;
}

TEST_F(ScriptVerbTest, LoginTriesTheAccountsThenTheStoredUserThenAsks)
{
    // The Monitor account "viewer" is never tried: the expected data moves from alpha straight to
    // beta, then to the stored user, then to the typed one.
    AddAccount("alpha", "pa", CUserData::Administrator);
    AddAccount("viewer", "pv", CUserData::Monitor);
    AddAccount("beta", "pb", CUserData::Administrator);
    data->m_strTelnetUser = "stored";
    data->m_strTelnetPassword = "ps";
    testkit::FakeRouter router(
        LoginRouter({{"alpha", "pa"}, {"beta", "pb"}, {"stored", "ps"}}, "typed", "pt"));
    ASSERT_TRUE(router.Start());
    SetTelnetPort(router.Port());
    std::vector<std::string> asked;
    // The hook stands in for the dialog. It sees the stored user and a masked password, checks
    // that the dialog counts as open, and answers OK with the account the router accepts.
    CVerbMESSAGE::TelnetLoginPrompt() = [&](const CString& message, CString& user,
                                            CString& password) -> INT_PTR
    {
        asked.push_back(std::string(message) + "|" + std::string(user) + "|" + std::string(password));
        EXPECT_TRUE(CVerbBase::IsLoginDialogOpen());
        user = "typed";
        password = "pt";
        return IDOK;
    };
    CAfxManualClock clock(0, 1000);
    CAfxClockOverride setClock(&clock);
    Run("{LOGIN,5000,fail}\r\nshow\r\n{WAITFOR,3000,fail,shown}\r\n");
    ASSERT_TRUE(PumpUntil([&] { return !view.ends.empty(); })) << view.received;
    EXPECT_EQ(view.ends, std::vector<BOOL>{TRUE});
    // The bytes before "alpha" come first, then each refused name, secret and bare CR in order,
    // then the typed account and the command.
    EXPECT_EQ(Data(router), "\x10\ralpha\rpa\r\rbeta\rpb\r\rstored\rps\r\rtyped\rpt\rshow\r");
    EXPECT_EQ(asked, std::vector<std::string>{
                         "The Username and Password needed to\r\nlog into the router are missing or out of "
                         "date.\r\nEnter the current username and password below.\r\nClick OK to or  CANCEL "
                         "abort the script.|stored|########"});
    // After OK, the typed account replaces the stored user and password in the session data.
    EXPECT_STREQ(data->m_strTelnetUser, "typed");
    EXPECT_STREQ(data->m_strTelnetPassword, "pt");
    EXPECT_FALSE(CVerbBase::IsLoginDialogOpen());
    // No password is ever shown.
    for (const std::string& text : view.stateTexts)
        for (const char* secret : {"pa", "pb", "ps", "pt"})
            EXPECT_EQ(text.find(secret), std::string::npos) << text;
}

TEST_F(ScriptVerbTest, WithoutAStoredUserTheDialogAsksAndCancelFails)
{
    testkit::FakeRouter router(LoginRouter({}, "typed", "pt"));
    ASSERT_TRUE(router.Start());
    SetTelnetPort(router.Port());
    int asked = 0;
    // With no accounts and no stored user, the dialog is asked at once. Cancel must stop the
    // script with FALSE even though the fail label exists.
    CVerbMESSAGE::TelnetLoginPrompt() = [&](const CString&, CString&, CString&) -> INT_PTR
    {
        ++asked;
        return IDCANCEL;
    };
    Run("{LOGIN,5000,fail}\r\n{GAPTIME,5}\r\n{:fail}\r\n");
    ASSERT_TRUE(PumpUntil([&] { return !view.ends.empty(); }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(view.ends, std::vector<BOOL>{FALSE});
    // g_nGapTime is 200, so GAPTIME,5 never ran.
    EXPECT_EQ(g_nGapTime, 200);
    // The router received only the bytes sent before any name.
    EXPECT_TRUE(
        router.WaitForReceived([](const std::string& r) { return testkit::TelnetData(r) == "\x10\r"; }))
        << Data(router);
}

TEST_F(ScriptVerbTest, ARouterPromptRightAfterTheWakeUpEndsTheLogin)
{
    testkit::FakeRouterScript script;
    // The router prompt comes right after the first bytes LOGIN sends, so no user is sent and the
    // login ends TRUE.
    script.steps = {{"\x10\r", {{0, "\r\nrouter* "}}, false, false}};
    testkit::FakeRouter router(script);
    ASSERT_TRUE(router.Start());
    SetTelnetPort(router.Port());
    CAfxManualClock clock(0, 1000);
    CAfxClockOverride setClock(&clock);
    Run("{LOGIN,5000,fail}\r\n{GAPTIME,6}\r\n");
    ASSERT_TRUE(PumpUntil([&] { return !view.ends.empty(); }));
    EXPECT_EQ(view.ends, std::vector<BOOL>{TRUE});
    EXPECT_EQ(g_nGapTime, 6);
}

TEST_F(ScriptVerbTest, ASessionLostDuringTheLoginIsOpenedAgainAfterASecond)
{
    AddAccount("alpha", "pa", CUserData::Administrator);
    testkit::FakeRouterScript script;
    script.greeting = "login: ";
    // The router closes the session when it receives "alpha\r".
    script.steps = {{"alpha\r", {}, true, false}};
    testkit::FakeRouter router(script);
    ASSERT_TRUE(router.Start());
    SetTelnetPort(router.Port());
    CAfxManualClock clock(0, 1000);
    CAfxClockOverride setClock(&clock);
    Run("{LOGIN,5000,fail}\r\n");
    ASSERT_TRUE(PumpUntil([&] { return router.Connections() == 1 && !view.IsSessionOpen(); }));
    // The session's state changes before the verb hears of the close; the
    // verb's second starts when it does, which a busy machine may delay.
    PumpFor(200);
    // At 999 there is still one connection; the next step completes the verb's second.
    clock.Advance(999);
    PumpFor(30);
    EXPECT_EQ(router.Connections(), 1);
    clock.Advance(1);
    const auto reconnected = [&] { return Data(router) == "\x10\ralpha\r\x10\ralpha\r"; };
    // Waits up to 3000 for the second session to repeat the same bytes.
    if (!PumpUntil(reconnected, 3000))
    {
        // The close reached the verb only after the clock had moved on.
        clock.Advance(1000);
    }
    // The new session is logged into from its own prompt.
    ASSERT_TRUE(PumpUntil(reconnected)) << Data(router);
    EXPECT_EQ(router.Connections(), 2);
    EXPECT_TRUE(view.ends.empty());
    // The login is still pending with no end report, so the script is stopped before the fixture
    // tears down.
    view.StopScript(FALSE);
}

// The deliverable path: the fakerouter program, the system's ICMP echo and
// the document's first administrator account.
TEST_F(ScriptVerbTest, ALoadScriptLogsIntoTheFakeRouterProgram)
{
    // Without the fake echo, the verbs use the system's ICMP echo. The probe skips the test where
    // that is not permitted.
    echo.reset();
    {
        CIcmpPinger probe;
        if (!probe.IsReady())
            GTEST_SKIP() << "ICMP echo is not permitted for this user";
    }
    AddAccount("viewer", "pv", CUserData::Monitor);
    // The program's script expects admin and secret. Those belong to the first Administrator
    // account, since the Monitor account comes first and is not used.
    AddAccount("admin", "secret", CUserData::Administrator);
    AddAccount("second", "other", CUserData::Administrator);
    testkit::TemporaryDirectory directory("loginrouter");
    testkit::WriteFileBytes(directory / "router.txt",
                            "greet \\r\\nWendle Router\\r\\n\\r\\nlogin: \n"
                            "expect admin\\r\nreply 0 \\r\\nPassword: \n"
                            "expect secret\\r\nreply 0 \\r\\nrouter* \n"
                            "expect show version\\r\nreply 20 \\r\\nVersion 3.1\\r\\n"
                            "router* \n");
    // A port with no listener is chosen and handed to the program, which then listens on it.
    const unsigned short port = ClosedPort();
    testkit::ChildProcess fakerouter(
        {FAKEROUTER_PROGRAM, "--port", std::to_string(port), "--script", directory / "router.txt"});
    SetTelnetPort(port);
    // The program may take a moment to listen: CONNECT tries again.
    Run("{GAPTIME,20}\r\n{LOGIN,1000,fail}\r\nshow version\r\n{WAITFOR,5000,fail,Version 3.1}\r\n{END}\r\n"
        "{:fail}\r\n{MSG,2,,failed}\r\n");
    // The longer 20000 limit covers starting the program and the retries of CONNECT.
    ASSERT_TRUE(PumpUntil([&] { return !view.ends.empty(); }, 20000)) << view.received;
    EXPECT_EQ(view.ends, std::vector<BOOL>{TRUE}) << view.received;
    EXPECT_NE(view.received.find("Version 3.1"), std::string::npos);
}

// ---- The dialog

using TelnetLoginDialogTest = testkit::GuiTest;

// The user field takes at most 8 characters as typed ("a-long-username" becomes "a-long-u"). The
// password, set directly, can be longer, so OK rejects it with a message and the dialog stays open
// until an 8-character one is given.
TEST_F(TelnetLoginDialogTest, ShowsTheMessageAndLimitsBothNames)
{
    CString user = "stored";
    CString password = "########";
    INT_PTR result =
        RunModal([&] { return ShowTelnetLoginDialog("Why we ask", user, password); },
                 [&](CWnd& window)
                 {
                     // The open flag is set while the modal dialog runs and cleared after it
                     // returns.
                     EXPECT_TRUE(g_bLoginDialogOpen);
                     CString caption;
                     window.GetWindowText(caption);
                     EXPECT_STREQ(caption, "Telnet Username/Password");
                     EXPECT_EQ(Text(window, IDC_TELNET_LOGIN_MESSAGE), "Why we ask");
                     EXPECT_EQ(Text(window, IDC_TELNET_LOGIN_USER), "stored");
                     EXPECT_EQ(Text(window, IDC_TELNET_LOGIN_GROUP), "Telnet Username/Password");
                     EXPECT_EQ(Text(window, IDC_TELNET_LOGIN_USER_LABEL), "USERNAME");
                     EXPECT_EQ(Text(window, IDC_TELNET_LOGIN_PASSWORD_LABEL), "PASSWORD");
                     EXPECT_NE(Control(window, IDC_TELNET_LOGIN_PASSWORD).GetStyle() & ES_PASSWORD, 0u);
                     Type(window, IDC_TELNET_LOGIN_USER, "a-long-username");
                     EXPECT_EQ(Text(window, IDC_TELNET_LOGIN_USER), "a-long-u");
                     Control(window, IDC_TELNET_LOGIN_PASSWORD).SetWindowText("ninechars");
                     Click(window, IDOK);
                     EXPECT_EQ(Messages().back(), "Please enter no more than 8 characters.");
                     Type(window, IDC_TELNET_LOGIN_PASSWORD, "eight888");
                     Click(window, IDOK);
                 });
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(g_bLoginDialogOpen);
    EXPECT_STREQ(user, "a-long-u");
    EXPECT_STREQ(password, "eight888");
    // Cancel changes nothing.
    result = RunModal([&] { return ShowTelnetLoginDialog("Again", user, password); },
                      [&](CWnd& window)
                      {
                          Type(window, IDC_TELNET_LOGIN_USER, "other");
                          // Cancel leaves the caller's user unchanged, though "other" was typed.
                          Click(window, IDCANCEL);
                      });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_STREQ(user, "a-long-u");
}
} // namespace
