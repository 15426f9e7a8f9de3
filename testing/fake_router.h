// A fake router for the session tests: a loopback TCP server (or one session
// on a pair of file descriptors, the stdio mode) that plays a table-driven
// command line. On a connection it sends its negotiation bytes and its
// greeting; then each step waits until the received text holds the step's
// expected input, sends the step's reply pieces, each after its delay, and
// closes the connection when the step says so. Every received byte is
// recorded as it came, telnet commands included; the expected inputs are
// matched against the data alone (telnet commands taken out).
//
// The server runs on a thread of its own, so a test can run its event loop
// while the router answers. It serves one connection at a time.
#pragma once

#include "platform/afx/afxtypes.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testkit
{
struct FakeRouterReply
{
    int delayMilliseconds = 0;
    std::string text;
};

struct FakeRouterStep
{
    // Waited for anywhere in the data received since the previous step.
    std::string expect;
    std::vector<FakeRouterReply> replies;
    // Close the connection after the replies.
    bool close = false;
    // The last step can repeat for every further match.
    bool repeat = false;
};

struct FakeRouterScript
{
    // Raw bytes sent first on every connection (IAC WILL ECHO...).
    std::string negotiation;
    std::string greeting;
    std::vector<FakeRouterStep> steps;
};

// The script of the fakerouter program: a login prompt, a password prompt and
// a prompt that answers every line.
AFX_EXT_API FakeRouterScript DefaultFakeRouterScript();

// Reads a script file: one directive a line, "negotiate HEX...", "greet TEXT",
// "expect TEXT", "reply DELAY TEXT", "close", "repeat"; TEXT may hold \r \n
// \t \\ and \xHH. Blank lines and lines starting '#' are skipped. FALSE with
// the reason (and the line number) in error.
AFX_EXT_API bool ReadFakeRouterScript(const std::string& text, FakeRouterScript& script, std::string& error);

// The data of a telnet byte stream with the commands taken out (IAC IAC is a
// data byte 255).
AFX_EXT_API std::string TelnetData(const std::string& bytes);

class AFX_EXT_CLASS FakeRouter
{
public:
    explicit FakeRouter(FakeRouterScript script);
    ~FakeRouter();
    FakeRouter(const FakeRouter&) = delete;
    FakeRouter& operator=(const FakeRouter&) = delete;

    // Listens on 127.0.0.1:port (0: a free port) and serves on a thread.
    bool Start(unsigned short port = 0);
    unsigned short Port() const { return m_port; }
    void Stop();

    // Every byte received so far, on every connection.
    std::string Received() const;
    // Waits until the received bytes satisfy done; false after the time.
    bool WaitForReceived(const std::function<bool(const std::string&)>& done, int milliseconds = 5000) const;
    int Connections() const { return m_connections.load(); }
    // Sends bytes to the connected client now (false without one).
    bool Send(const std::string& bytes);
    // Closes the current connection.
    void CloseConnection();

    // Plays the script on one session of the two descriptors until input
    // ends or the script closes; returns 0. The fakerouter's stdio mode.
    static int Serve(const FakeRouterScript& script, int input, int output);

private:
    void Run();
    static void Play(const FakeRouterScript& script, int input, int output,
                     const std::function<bool()>& stopping,
                     const std::function<void(const std::string&)>& record);

    FakeRouterScript m_script;
    int m_listener = -1;
    unsigned short m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_connections{0};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::string m_received;
    int m_client = -1;
};
} // namespace testkit
