// Windows of another process: finding, sending, posting, time-outs, clean-up
// after a killed peer, refusal of another user, malformed frames.
#include "platform/ipc/tests/peer_process.h"

#include <gtest/gtest.h>

#include <csignal>

using ipctest::Peer;
using ipctest::WaitForWindow;
using ipctest::WaitUntil;

namespace
{
// Stores SendTimeout under the current user's key for the object's lifetime and deletes the value
// on destruction, so only one test runs with the shorter time-out.
class SendTimeoutSetting
{
public:
    explicit SendTimeoutSetting(DWORD milliseconds)
    {
        RegCreateKey(HKEY_CURRENT_USER, "Software\\RouterConfig\\Interprocess", &m_key);
        RegSetValueEx(m_key, "SendTimeout", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&milliseconds),
                      sizeof milliseconds);
    }
    ~SendTimeoutSetting()
    {
        RegDeleteValue(m_key, "SendTimeout");
        RegCloseKey(m_key);
    }

private:
    HKEY m_key = nullptr;
};

// A raw frame: a four-byte length counting the kind byte plus the payload, then the kind, then the
// payload; for "abc" the length is 4.
std::string Frame(BYTE kind, const std::string& payload)
{
    ipc::FrameWriter writer;
    writer.PutDword(static_cast<DWORD>(payload.size() + 1));
    writer.PutByte(kind);
    return writer.Bytes() + payload;
}

// A top-level window of this process that other processes can find.
HWND CreateSharedWindow(const char* title)
{
    // Sharing must be on for other processes, and IdentityOf, to reach windows of this process.
    ipc::EnableWindowSharing();
    // The class is registered once per process; later calls reuse it through this static.
    static const ATOM registered = []
    {
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = DefWindowProc;
        windowClass.lpszClassName = "IpcLocalTestWindow";
        return RegisterClass(&windowClass);
    }();
    (void)registered;
    return CreateWindow("IpcLocalTestWindow", title, WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr,
                        nullptr, nullptr);
}

// A window's identity over a fresh connection; empty when it does not answer.
std::string IdentityOf(const std::string& socketName)
{
    ipc::Channel channel;
    if (channel.Connect(socketName) != ERROR_SUCCESS)
        return std::string();
    BYTE kind = 0;
    std::string reply;
    // The request carries an empty payload; any reply other than an identity frame counts as no
    // answer.
    if (channel.Call(ipc::kFrameIdentify, std::string(), kind, reply, 5000) != ERROR_SUCCESS ||
        kind != ipc::kFrameIdentity)
        return std::string();
    ipc::FrameReader reader(reply);
    std::string title;
    reader.GetText(title);
    return title;
}
} // namespace

TEST(RemoteWindowTest, FindsTheOtherProcessWindowAndNotAClosedOne)
{
    Peer peer({"window", "Peer Window One"});
    HWND window = WaitForWindow("Peer Window One");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindow(window));
    // The handle found by title maps back to the peer's process id.
    EXPECT_EQ(ipc::GetWindowProcessId(window), peer.ProcessId());
    EXPECT_EQ(FindWindow(nullptr, "Peer Window One"), window); // the same handle again
    EXPECT_EQ(FindWindow(nullptr, "Peer Window"), nullptr);    // titles compare whole
    // Titles also compare with case.
    EXPECT_EQ(FindWindow(nullptr, "peer window one"), nullptr);

    // The peer's default handling destroys the window, WM_DESTROY posts quit and its loop returns
    // 0, which is the exit code waited for below.
    SendMessage(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(peer.WaitForExit(10000), 0u);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(FindWindow(nullptr, "Peer Window One"), nullptr);
    SetLastError(0);
    // A send to a window that is gone returns 0 with ERROR_INVALID_WINDOW_HANDLE, and a post
    // fails.
    EXPECT_EQ(SendMessage(window, WM_USER + 1, 2, 3), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(PostMessage(window, WM_USER + 1, 2, 3));
}

TEST(RemoteWindowTest, SendsGiveResultsAndPostsArriveInOrder)
{
    Peer peer({"window", "Peer Window Two"});
    HWND window = WaitForWindow("Peer Window Two");
    ASSERT_NE(window, nullptr);

    UINT add = RegisterWindowMessage("ipc_test_add"); // names compare without case
    EXPECT_EQ(SendMessage(window, add, 5, 0), 5);
    // The peer keeps a running total, so this send returns 5 + 7 = 12.
    EXPECT_EQ(SendMessage(window, add, 7, 0), 12);
    EXPECT_EQ(SendMessage(window, WM_USER + 1, 6, 7), 42);
    // The peer multiplies its parameters; -3 passes as an unsigned WPARAM and the signed result
    // -300000 comes back, so the full signed width crosses.
    EXPECT_EQ(SendMessage(window, WM_USER + 1, static_cast<WPARAM>(-3), 100000), -300000);

    UINT order = RegisterWindowMessage("IPC_TEST_ORDER");
    // Posts carry 1 to 500 in order; the peer flags any value that is not one more than the one
    // before.
    for (LPARAM value = 1; value <= 500; ++value)
        ASSERT_TRUE(PostMessage(window, order, 0, value));
    // Sent messages go ahead of posted ones, as they always did: ask until
    // every post has been handled (-1 tells that one came out of order).
    UINT check = RegisterWindowMessage("IPC_TEST_CHECK");
    LRESULT handled = 0;
    // The check returns the last value handled, or -1 once any came out of order, so the wait
    // stops at 500 or on the first failure.
    WaitUntil([&] { return (handled = SendMessage(window, check, 0, 0)) == 500 || handled < 0; });
    EXPECT_EQ(handled, 500);

    // Messages whose parameters are addresses do not cross.
    SetLastError(0);
    EXPECT_EQ(SendMessage(window, WM_CREATE, 0, 0x1234), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // A registered number that no name stands for cannot be sent.
    SetLastError(0);
    EXPECT_EQ(SendMessage(window, 0xFFFE, 0, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(RemoteWindowTest, ASilentPeerTimesOut)
{
    Peer peer({"window", "Peer Window Three"});
    HWND window = WaitForWindow("Peer Window Three");
    ASSERT_NE(window, nullptr);
    // Shortens the wait to 300 ms while the peer sleeps for 5000, so the send has to give up long
    // before the peer would reply.
    SendTimeoutSetting timeout(300);
    auto started = std::chrono::steady_clock::now();
    SetLastError(0);
    EXPECT_EQ(SendMessage(window, RegisterWindowMessage("IPC_TEST_STALL"), 5000, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
    // Bounded at 4000 ms so a send that waited out the whole stall fails the test.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(4000));
}

TEST(RemoteWindowTest, AKilledPeersEndpointIsCleanedUp)
{
    Peer peer({"window", "Peer Window Four"});
    HWND window = WaitForWindow("Peer Window Four");
    ASSERT_NE(window, nullptr);
    std::string socket = ipctest::WindowSocketOf(peer.ProcessId());
    ASSERT_FALSE(socket.empty());

    ::kill(static_cast<pid_t>(peer.ProcessId()), SIGKILL);
    peer.WaitForExit(10000);
    EXPECT_EQ(ipctest::SocketNames(socket).size(), 1u); // left behind by the killed process
    // This lookup finds nothing alive behind the stale socket and removes its file, as the next
    // check shows.
    EXPECT_EQ(FindWindow(nullptr, "Peer Window Four"), nullptr);
    EXPECT_TRUE(ipctest::SocketNames(socket).empty());
    EXPECT_FALSE(IsWindow(window));
}

TEST(RemoteWindowTest, ThisProcessesWindowsAreFoundOnceItsLoopRuns)
{
    HWND window = CreateSharedWindow("Local Window");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(FindWindow(nullptr, "Local Window"), window);
    // FindWindow already sees the window inside this process, but its socket appears only once the
    // event loop has run.
    EXPECT_TRUE(ipctest::WindowSocketOf(::getpid()).empty()); // not before the event loop ran
    ASSERT_TRUE(WaitUntil([] { return !ipctest::WindowSocketOf(::getpid()).empty(); }));
    std::string socket = ipctest::WindowSocketOf(::getpid());
    EXPECT_EQ(IdentityOf(socket), "Local Window"); // answered while this thread waits for it

    // Renaming the window replaces its socket with one of another name, which the wait below looks
    // for.
    SetWindowText(window, "Renamed Window");
    WaitUntil(
        [&]
        {
            std::string renamed = ipctest::WindowSocketOf(::getpid());
            return !renamed.empty() && renamed != socket;
        });
    EXPECT_EQ(IdentityOf(ipctest::WindowSocketOf(::getpid())), "Renamed Window");
    DestroyWindow(window);
    // Destroying the window removes its socket right away, without the event loop having to run.
    EXPECT_TRUE(ipctest::WindowSocketOf(::getpid()).empty());
}

TEST(RemoteWindowTest, AnotherUserIsClosedUnanswered)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to start a process as another user";
    HWND window = CreateSharedWindow("Guarded Window");
    ASSERT_TRUE(WaitUntil([] { return !ipctest::WindowSocketOf(::getpid()).empty(); }));
    std::string socket = ipctest::WindowSocketOf(::getpid());

    // The stranger connects to this process's socket as another user and reports through its exit
    // code how it was treated.
    Peer stranger({"stranger", socket});
    DWORD exitCode = STILL_ACTIVE;
    WaitUntil(
        [&]
        {
            DWORD code = 0;
            // Polled inside WaitUntil so this process's loop runs and serves the stranger's
            // connection while it waits.
            GetExitCodeProcess(stranger.Handle(), &code);
            exitCode = code;
            return code != STILL_ACTIVE;
        });
    EXPECT_EQ(exitCode, 0u) << "1: answered, 3: could not change user, 4: could not connect, 5: left open";
    // After refusing the stranger the window still answers a connection of its own user.
    EXPECT_EQ(IdentityOf(socket), "Guarded Window");
    DestroyWindow(window);
}

TEST(RemoteWindowTest, MalformedFramesGetAnErrorOrTheDoorAndTheServerAnswersOn)
{
    Peer peer({"window", "Peer Window Five"});
    ASSERT_NE(WaitForWindow("Peer Window Five"), nullptr);
    std::string socket = ipctest::WindowSocketOf(peer.ProcessId());

    // A peer that stops in the middle of a frame holds only its own connection.
    ipc::Channel stalled;
    ASSERT_EQ(stalled.Connect(socket), static_cast<DWORD>(ERROR_SUCCESS));
    // Declares a length of 64 but sends only two bytes of the frame, then stays connected through
    // every case below.
    stalled.SendRaw(std::string("\x40\x00\x00\x00\x02\x01", 6));

    ipc::FrameWriter shortSend;
    // A send payload holding only the message number and nothing after it.
    shortSend.PutDword(WM_USER + 1);
    // A frame header whose declared length is far beyond the 64 bytes sent after it.
    std::string tooLong("\x01\x00\x10\x00", 4);
    struct Case
    {
        const char* what;
        std::string bytes;
        bool answered; // an error frame comes back
        bool closed;   // then the connection is closed
    } cases[] = {
        {"too long", tooLong + std::string(64, 'x'), true, true},
        {"empty", std::string(4, '\0'), true, true},
        {"unknown kind", Frame(0x55, "abc"), true, false},
        {"truncated send", Frame(ipc::kFrameSend, shortSend.Bytes()), true, false},
        {"truncated post", Frame(ipc::kFramePost, shortSend.Bytes()), false, true},
        {"a text longer than its frame",
         Frame(ipc::kFrameSend, std::string("\x01\x04\x00\x00\xFF\xFF\x00\x00", 8)), true, false},
    };
    // Each case uses its own connection, so one that is closed does not affect the next.
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        ipc::Channel channel;
        ASSERT_EQ(channel.Connect(socket), static_cast<DWORD>(ERROR_SUCCESS));
        ASSERT_EQ(channel.SendRaw(test.bytes), static_cast<DWORD>(ERROR_SUCCESS));
        BYTE kind = 0;
        std::string payload;
        DWORD received = channel.Receive(kind, payload, 3000);
        if (test.answered)
        {
            ASSERT_EQ(received, static_cast<DWORD>(ERROR_SUCCESS));
            EXPECT_EQ(kind, ipc::kFrameError);
            // Cases that keep the connection expect silence, so 200 ms is enough; cases that close
            // get 3000 ms to see the broken pipe.
            received = channel.Receive(kind, payload, test.closed ? 3000 : 200);
        }
        // Bad lengths close the connection after an error frame, bad contents inside a well-framed
        // message get an error and keep it, and a truncated post is closed without an error frame.
        EXPECT_EQ(received, static_cast<DWORD>(test.closed ? ERROR_BROKEN_PIPE : ERROR_TIMEOUT));
        // The server still answers a fresh connection after each case while the stalled connection
        // stays open.
        EXPECT_EQ(IdentityOf(socket), "Peer Window Five");
    }
}
