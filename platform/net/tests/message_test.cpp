// Window messages, timers and registered messages on the Qt event loop.
#include "platform/net/net.h"
#include "testing/event_pump.h"

#include "platform/afx/afxclock.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
using testkit::PumpFor;
using testkit::PumpUntil;

struct Received
{
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Everything the test window procedure saw, and what it shall do.
std::vector<Received> received;
// When set, decides what the test procedure answers; when empty, the procedure falls back to
// DefWindowProc, so WM_CLOSE then destroys the window.
std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> reaction;

// Records every message before answering, including those sent inside CreateWindow and
// DestroyWindow, so the log holds WM_CREATE and the destroy pair as well.
LRESULT CALLBACK_TestProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    received.push_back({hWnd, message, wParam, lParam});
    if (reaction)
        return reaction(hWnd, message, wParam, lParam);
    return DefWindowProc(hWnd, message, wParam, lParam);
}

class MessageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log and the reaction are globals shared by all tests, so they are reset here to keep
        // counts such as received.size() == 1 local to one test.
        received.clear();
        reaction = nullptr;
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = CALLBACK_TestProc;
        // One LONG_PTR of extra bytes makes index 0 the only readable slot; the create test stores
        // its parameter there.
        windowClass.cbWndExtra = sizeof(LONG_PTR);
        windowClass.lpszClassName = "NetTestWindow";
        // Registering fails when the name already exists in any case, so TearDown must unregister
        // it for the next SetUp to succeed.
        ASSERT_NE(RegisterClass(&windowClass), 0);
    }
    void TearDown() override
    {
        // Destroys the windows a test left alive; those the test already destroyed fail IsWindow
        // and are skipped.
        for (HWND window : created)
            if (IsWindow(window))
                DestroyWindow(window);
        UnregisterClass("NetTestWindow", nullptr);
        reaction = nullptr;
    }
    HWND Create(LPVOID parameter = nullptr)
    {
        // The lower-case class name still finds "NetTestWindow" because class lookup ignores case.
        HWND window =
            CreateWindow("nettestwindow", "title", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, parameter);
        // Failed creations return null and are not tracked for TearDown.
        if (window)
            created.push_back(window);
        return window;
    }
    // Filters the shared log down to one window's messages, keeping their order.
    std::vector<UINT> MessagesOf(HWND window) const
    {
        std::vector<UINT> messages;
        for (const Received& entry : received)
            if (entry.window == window)
                messages.push_back(entry.message);
        return messages;
    }

    std::vector<HWND> created;
};

TEST_F(MessageTest, CreateSendsCreateStructAndKeepsExtraBytes)
{
    int object = 0;
    // Stores the create parameter at extra-byte index 0 while WM_CREATE is handled, which happens
    // before CreateWindow returns.
    reaction = [](HWND hWnd, UINT message, WPARAM, LPARAM lParam) -> LRESULT
    {
        if (message == WM_CREATE)
            SetWindowLongPtr(
                hWnd, 0, reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams));
        return 0;
    };
    HWND window = Create(&object);
    ASSERT_NE(window, nullptr);
    // Reading the address back shows that lpCreateParams carried the CreateWindow parameter into
    // WM_CREATE.
    EXPECT_EQ(reinterpret_cast<int*>(GetWindowLongPtr(window, 0)), &object);
    // Creation delivers exactly one message, WM_CREATE, and it is sent synchronously.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, static_cast<UINT>(WM_CREATE));
    char title[16];
    // The result is the copied length without the terminator: "title" gives 5.
    EXPECT_EQ(GetWindowText(window, title, sizeof title), 5);
    EXPECT_STREQ(title, "title");
    // Windows start hidden; nothing here calls ShowWindow, even with WS_OVERLAPPEDWINDOW.
    EXPECT_FALSE(IsWindowVisible(window));
    // Beyond the extra bytes there is nothing to read.
    EXPECT_EQ(GetWindowLongPtr(window, 8), 0);
}

TEST_F(MessageTest, CreateFailsWhenCreateAnswersMinusOneOrClassIsUnknown)
{
    // Answering -1 to WM_CREATE makes CreateWindow destroy the new window and return null.
    reaction = [](HWND, UINT message, WPARAM, LPARAM) -> LRESULT { return message == WM_CREATE ? -1 : 0; };
    EXPECT_EQ(Create(), nullptr);
    // A class name that was never registered also yields null.
    EXPECT_EQ(CreateWindow("NoSuchClass", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr), nullptr);
    WNDCLASS again{};
    again.lpszClassName = "NETTESTWINDOW";
    EXPECT_EQ(RegisterClass(&again), 0); // names compare without case
}

TEST_F(MessageTest, PostedMessagesArriveInOrderAcrossWindowsAndSendIsImmediate)
{
    HWND first = Create();
    HWND second = Create();
    // Drops the two WM_CREATE records, so indexes below count only this test's messages.
    received.clear();
    // Only WM_USER + 9 gets a real answer, twice its wParam, so sending 21 yields 42.
    reaction = [](HWND, UINT message, WPARAM wParam, LPARAM) -> LRESULT
    { return message == WM_USER + 9 ? static_cast<LRESULT>(wParam * 2) : 0; };
    EXPECT_TRUE(PostMessage(first, WM_USER + 1, 1, 0));
    EXPECT_TRUE(PostMessage(second, WM_USER + 2, 2, 0));
    EXPECT_TRUE(PostMessage(first, WM_USER + 3, 3, 0));
    EXPECT_EQ(SendMessage(second, WM_USER + 9, 21, 0), 42);
    ASSERT_EQ(received.size(), 1u); // the sent message overtakes the queue
    // received[0] is the sent message; the three posted ones follow at indexes 1 to 3 once the
    // loop runs.
    ASSERT_TRUE(PumpUntil([] { return received.size() == 4; }));
    EXPECT_EQ(received[1].wParam, 1u);
    EXPECT_EQ(received[2].wParam, 2u);
    EXPECT_EQ(received[3].wParam, 3u);
    // The second window's post keeps its place between the first window's two posts, so the queue
    // is ordered across windows, not per window.
    EXPECT_EQ(received[2].window, second);
}

TEST_F(MessageTest, SendFromAnotherThreadWaitsForTheOwnerThread)
{
    HWND window = Create();
    // Written by the window procedure on whichever thread runs it.
    std::thread::id handledOn;
    reaction = [&handledOn](HWND, UINT message, WPARAM wParam, LPARAM) -> LRESULT
    {
        if (message != WM_USER)
            return 0;
        handledOn = std::this_thread::get_id();
        return static_cast<LRESULT>(wParam + 1);
    };
    LRESULT result = 0;
    std::atomic<bool> finished = false; // set by the sender, read by the pumping thread
    // The sender blocks inside SendMessage until this thread's event loop handles the message, so
    // this thread must pump rather than join at once.
    std::thread sender(
        [&]
        {
            result = SendMessage(window, WM_USER, 41, 0);
            finished = true;
        });
    ASSERT_TRUE(PumpUntil([&] { return finished.load(); }));
    // Joining cannot wait long here: finished is set only after SendMessage has returned.
    sender.join();
    EXPECT_EQ(result, 42);
    // The procedure ran on the thread that created the window, not on the sender's thread.
    EXPECT_EQ(handledOn, std::this_thread::get_id());
}

TEST_F(MessageTest, DestroyWindowSendsDestroyAndDropsQueuedMessages)
{
    HWND window = Create();
    received.clear();
    // Queued before destruction; it must never reach the procedure.
    PostMessage(window, WM_USER, 0, 0);
    EXPECT_TRUE(DestroyWindow(window));
    // Destruction sends WM_DESTROY and then WM_NCDESTROY synchronously, before DestroyWindow
    // returns.
    EXPECT_EQ(MessagesOf(window), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(window));
    // Once destroyed, posting fails, sending answers 0 and a second DestroyWindow fails.
    EXPECT_FALSE(PostMessage(window, WM_USER, 0, 0));
    EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 0);
    EXPECT_FALSE(DestroyWindow(window));
    // Pumping gives the queued WM_USER a chance to arrive; the count staying at 2 shows it was
    // discarded.
    PumpFor(20);
    EXPECT_EQ(received.size(), 2u);
}

TEST_F(MessageTest, DefaultHandlingOfCloseDestroysTheWindow)
{
    HWND window = Create();
    // With no reaction set, DefWindowProc destroys the window on WM_CLOSE, so WM_DESTROY and
    // WM_NCDESTROY are sent inside this SendMessage.
    EXPECT_EQ(SendMessage(window, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(MessagesOf(window), (std::vector<UINT>{WM_CREATE, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(MessageTest, WindowMayDestroyItselfWhileHandlingAMessage)
{
    HWND window = Create();
    // The window destroys itself from inside its own procedure while handling a posted message.
    reaction = [](HWND hWnd, UINT message, WPARAM, LPARAM) -> LRESULT
    {
        if (message == WM_USER)
            DestroyWindow(hWnd);
        return 0;
    };
    PostMessage(window, WM_USER, 0, 0);
    // Queued behind WM_USER; the window is gone by the time its turn comes.
    PostMessage(window, WM_USER + 1, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(window); }));
    PumpFor(20);
    // WM_USER + 1 is absent: messages still queued for a destroyed window are not dispatched.
    EXPECT_EQ(MessagesOf(window), (std::vector<UINT>{WM_CREATE, WM_USER, WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(MessageTest, PostQuitMessageEndsTheLoopAfterEarlierMessages)
{
    HWND window = Create();
    received.clear();
    PostMessage(window, WM_USER, 0, 0);
    // The quit is queued behind the WM_USER post, so exec first delivers WM_USER and then returns
    // exit code 7.
    PostQuitMessage(7);
    EXPECT_EQ(QCoreApplication::exec(), 7);
    EXPECT_EQ(MessagesOf(window), std::vector<UINT>{WM_USER});
}

TEST(RegisteredMessageTest, SameNameGivesSameNumber)
{
    UINT add = RegisterWindowMessage("WM_BOOTP_ADD_INSTANCE");
    UINT remove = RegisterWindowMessage("WM_BOOTP_REMOVE_INSTANCE");
    // Registered numbers lie in 0xC000 to 0xFFFF.
    EXPECT_GE(add, 0xC000u);
    EXPECT_LE(add, 0xFFFFu);
    EXPECT_NE(add, remove);
    // Names compare without case, so the lower-case spelling returns the same number.
    EXPECT_EQ(RegisterWindowMessage("wm_bootp_add_instance"), add);
    // Empty and null names are refused with 0.
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
    EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);
}

// Timers on a clock that the test moves.
class TimerTest : public MessageTest
{
protected:
    void SetUp() override
    {
        MessageTest::SetUp();
        // Starts the manual clock at a fixed tick so that due times are predictable.
        clock.SetTickCount(1000000);
        // Timers set while this clock is installed count on it; the previous clock is kept for
        // TearDown to restore.
        previousClock = AfxSetClock(&clock);
        fired.clear();
    }
    void TearDown() override
    {
        // Restores the saved clock so that timers in later tests run on real time again.
        AfxSetClock(previousClock);
        MessageTest::TearDown();
    }
    void Advance(ULONGLONG milliseconds)
    {
        // Moves the manual clock, then pumps 30 ms so the host's clock poll sees the new tick and
        // fires whatever has come due.
        clock.Advance(milliseconds);
        PumpFor(30);
    }

    // Used for thread timers and for window timers that have a procedure; records the window and
    // the id of each expiry.
    static void CALLBACK_TimerProc(HWND hWnd, UINT message, UINT_PTR id, DWORD)
    {
        EXPECT_EQ(message, static_cast<UINT>(WM_TIMER));
        fired.push_back({hWnd, id});
    }
    // Static because a TIMERPROC is a plain function pointer with no access to the fixture object.
    static std::vector<std::pair<HWND, UINT_PTR>> fired;

    CAfxManualClock clock;
    CAfxClock* previousClock = nullptr;
};

std::vector<std::pair<HWND, UINT_PTR>> TimerTest::fired;

TEST_F(TimerTest, WindowTimerFiresEachPeriodOfTheClockUntilKilled)
{
    HWND window = Create();
    received.clear();
    // For a window timer, the id the caller gives is returned.
    ASSERT_EQ(SetTimer(window, 5, 1000, nullptr), 5u);
    // At 999 ms the timer is one tick short of its due time, so nothing arrives.
    Advance(999);
    EXPECT_TRUE(received.empty());
    // The 1000th millisecond reaches the due tick: one WM_TIMER, with wParam equal to the id.
    Advance(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(received[0].wParam, 5u);
    Advance(5000); // missed periods come as one expiry
    // The next due tick was 1000 ms after the first expiry; jumping 5000 ms past it gives one more
    // WM_TIMER, not five.
    EXPECT_EQ(received.size(), 2u);
    EXPECT_TRUE(KillTimer(window, 5));
    // After KillTimer nothing more fires, and killing the timer again returns FALSE.
    Advance(5000);
    EXPECT_EQ(received.size(), 2u);
    EXPECT_FALSE(KillTimer(window, 5));
}

TEST_F(TimerTest, ThreadTimersGetTheirOwnIdentifiersAndCallTheirProcedure)
{
    // Id 0 for a thread timer asks for a fresh identifier, and two calls get different ones.
    UINT_PTR first = SetTimer(nullptr, 0, 300, CALLBACK_TimerProc);
    UINT_PTR second = SetTimer(nullptr, 0, 100, CALLBACK_TimerProc);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    // At 300 ms both are due; the 100 ms timer, due at 100, fires before the one due at 300, and
    // once only despite its missed periods.
    Advance(300);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].second, second); // earlier due time first
    EXPECT_EQ(fired[1].second, first);
    // Thread timers report a null window.
    EXPECT_EQ(fired[0].first, nullptr);
    // Setting an existing thread timer again replaces it.
    EXPECT_EQ(SetTimer(nullptr, first, 1000, CALLBACK_TimerProc), first);
    // Reusing first with a period of 1000 restarts its count from now, so at 600 ms nothing is due
    // and at 1000 ms only first fires.
    KillTimer(nullptr, second);
    fired.clear();
    Advance(600);
    EXPECT_TRUE(fired.empty());
    Advance(400);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].second, first);
    // Thread timers belong to the thread's host, not to a window, so TearDown's window destruction
    // does not end them; the test kills its own.
    KillTimer(nullptr, first);
}

TEST_F(TimerTest, DestroyingAWindowKillsItsTimers)
{
    HWND window = Create();
    // A window timer that has a procedure still dies with its window.
    SetTimer(window, 1, 10, CALLBACK_TimerProc);
    DestroyWindow(window);
    Advance(100);
    EXPECT_TRUE(fired.empty());
    // Setting a timer on a destroyed window's handle fails with 0.
    EXPECT_EQ(SetTimer(window, 1, 10, nullptr), 0u);
}

TEST(RealClockTimerTest, FiresOnTheSystemClock)
{
    // Static so that the capture-less lambda, which converts to a TIMERPROC, can reach it.
    static int count = 0;
    count = 0;
    UINT_PTR id = SetTimer(nullptr, 0, 5, [](HWND, UINT, UINT_PTR, DWORD) { ++count; });
    ASSERT_NE(id, 0u);
    // Not a TimerTest, so no manual clock is installed and the 5 ms timer runs on real time.
    EXPECT_TRUE(PumpUntil([] { return count >= 2; }));
    KillTimer(nullptr, id);
}

} // namespace
