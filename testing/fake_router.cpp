// The fake router: a loopback TCP server playing a table-driven command line.
#include "testing/fake_router.h"

#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace testkit
{
namespace
{
// Telnet command bytes; WILL to DONT (251 to 254) are the three-byte option commands, and SB to SE
// brackets a subnegotiation.
constexpr unsigned char IAC = 255;
constexpr unsigned char SB = 250;
constexpr unsigned char SE = 240;
constexpr unsigned char WILL = 251;
constexpr unsigned char DONT = 254;

// Loops until every byte is written, because write may take only part of the buffer; it retries on
// EINTR and returns false on an error or a zero-byte write.
bool WriteAll(int fd, const std::string& bytes)
{
    size_t written = 0;
    while (written < bytes.size())
    {
        ssize_t result = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            return false;
        written += static_cast<size_t>(result);
    }
    return true;
}

std::string Unescape(const std::string& text, bool& ok)
{
    std::string out;
    ok = true;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\\' || i + 1 >= text.size())
        {
            out += text[i];
            continue;
        }
        char next = text[++i];
        switch (next)
        {
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case '\\':
            out += '\\';
            break;
        case 'x':
            // Needs two hex digits after x: "\x4" clears ok and leaves the '4' to be copied as
            // plain text on the next pass.
            if (i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            {
                out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
                i += 2;
            }
            else
                ok = false;
            break;
        default:
            ok = false;
            break;
        }
    }
    return out;
}
} // namespace

// Offers telnet options 1 and 3 (echo and suppress go-ahead), then answers the first Enter with a
// password prompt and every later Enter with the router prompt, because the last step repeats.
FakeRouterScript DefaultFakeRouterScript()
{
    FakeRouterScript script;
    script.negotiation = {static_cast<char>(IAC), static_cast<char>(WILL), 1,
                          static_cast<char>(IAC), static_cast<char>(WILL), 3};
    script.greeting = "\r\nWendle Router\r\n\r\nlogin: ";
    script.steps = {
        {"\r", {{0, "\r\nPassword: "}}, false, false},
        {"\r", {{0, "\r\nrouter> "}}, false, false},
        {"\r", {{0, "\r\nrouter> "}}, false, true},
    };
    return script;
}

// Parses the text one line at a time into a fresh script; blank and # lines are skipped, a
// trailing CR is dropped, and the first error stops parsing with a 1-based line number in error.
bool ReadFakeRouterScript(const std::string& text, FakeRouterScript& script, std::string& error)
{
    script = FakeRouterScript();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& reason)
    {
        error = "line " + std::to_string(number) + ": " + reason;
        return false;
    };
    while (std::getline(lines, line))
    {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // The directive is the text up to the first space; rest is everything after it, or empty
        // when there is no space.
        const size_t blank = line.find(' ');
        const std::string directive = line.substr(0, blank);
        const std::string rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        bool ok = true;
        if (directive == "negotiate")
        {
            std::istringstream bytes(rest);
            std::string hex;
            while (bytes >> hex)
            {
                char* end = nullptr;
                long value = std::strtol(hex.c_str(), &end, 16);
                // Accepts one or two hex digits only: "1ff" fails on length, "g" fails on the end
                // check, and "-1" fails on the range.
                if (hex.size() > 2 || *end != '\0' || value < 0 || value > 255)
                    return fail("not a hexadecimal byte: " + hex);
                script.negotiation += static_cast<char>(value);
            }
        }
        else if (directive == "greet")
            script.greeting = Unescape(rest, ok);
        else if (directive == "expect")
            script.steps.push_back({Unescape(rest, ok), {}, false, false});
        else if (directive == "reply" || directive == "close" || directive == "repeat")
        {
            // reply, close and repeat all change the most recent expect step, so they must follow
            // one.
            if (script.steps.empty())
                return fail(directive + " before any expect");
            FakeRouterStep& step = script.steps.back();
            if (directive == "close")
                step.close = true;
            else if (directive == "repeat")
                step.repeat = true;
            else
            {
                // The format is "reply DELAY TEXT": "reply 100 ok\r\n" waits 100 ms and sends "ok"
                // CR LF; with no text, the reply is empty.
                const size_t space = rest.find(' ');
                char* end = nullptr;
                const std::string delay = rest.substr(0, space);
                long milliseconds = std::strtol(delay.c_str(), &end, 10);
                if (delay.empty() || *end != '\0' || milliseconds < 0 || milliseconds > 60000)
                    return fail("reply needs a delay of 0 to 60000 milliseconds");
                step.replies.push_back(
                    {static_cast<int>(milliseconds),
                     Unescape(space == std::string::npos ? std::string() : rest.substr(space + 1), ok)});
            }
        }
        else
            return fail("unknown directive " + directive);
        // Checked after any directive that unescaped text, so a bad escape in greet, expect or
        // reply fails the line.
        if (!ok)
            return fail("bad escape");
    }
    return true;
}

// Strips telnet commands and keeps the data bytes. IAC IAC yields one 255, a three-byte option
// command is skipped, SB to IAC SE is skipped whole, other two-byte commands are dropped, and a
// lone IAC at the end is dropped.
std::string TelnetData(const std::string& bytes)
{
    std::string data;
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (byte != IAC)
        {
            data += bytes[i];
            continue;
        }
        if (i + 1 >= bytes.size())
            break;
        const unsigned char command = static_cast<unsigned char>(bytes[i + 1]);
        if (command == IAC)
        {
            data += bytes[i];
            ++i;
        }
        else if (command >= WILL && command <= DONT)
            i += 2;
        else if (command == SB)
        {
            // Scans for IAC SE; if none is found, end stops at the last byte and the rest of the
            // input is skipped.
            size_t end = i + 2;
            while (end + 1 < bytes.size() && !(static_cast<unsigned char>(bytes[end]) == IAC &&
                                               static_cast<unsigned char>(bytes[end + 1]) == SE))
                ++end;
            i = end + 1;
        }
        else
            ++i;
    }
    return data;
}

FakeRouter::FakeRouter(FakeRouterScript script) : m_script(std::move(script)) {}

FakeRouter::~FakeRouter()
{
    Stop();
}

// Listens on loopback only; with port 0 the system picks one, which getsockname reports and Port
// then returns.
bool FakeRouter::Start(unsigned short port)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        return false;
    int yes = 1;
    setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    local.sin_port = htons(port);
    socklen_t length = sizeof local;
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        listen(m_listener, 4) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&local), &length) != 0)
    {
        ::close(m_listener);
        m_listener = -1;
        return false;
    }
    m_port = ntohs(local.sin_port);
    m_thread = std::thread([this] { Run(); });
    return true;
}

// Run checks m_stopping at least every 20 ms poll, so the join returns; the listener is closed
// only after the thread has ended. A second call finds nothing to join and the listener already at
// -1.
void FakeRouter::Stop()
{
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
    m_listener = -1;
}

std::string FakeRouter::Received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

// Woken by the record callback in Run on each read; returns the value of done at the timeout.
bool FakeRouter::WaitForReceived(const std::function<bool(const std::string&)>& done, int milliseconds) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                              [&] { return done(m_received); });
}

// Uses m_client under the mutex, so it fails while no client is connected instead of writing to a
// closed descriptor.
bool FakeRouter::Send(const std::string& bytes)
{
    std::lock_guard lock(m_mutex);
    return m_client >= 0 && WriteAll(m_client, bytes);
}

// shutdown rather than close, so Play's read gets end-of-file and Run closes the descriptor
// itself.
void FakeRouter::CloseConnection()
{
    std::lock_guard lock(m_mutex);
    if (m_client >= 0)
        ::shutdown(m_client, SHUT_RDWR);
}

// Serves one client at a time; m_client is published under the mutex so Send and CloseConnection
// can reach the connection Play is using.
void FakeRouter::Run()
{
    while (!m_stopping)
    {
        pollfd waiting{m_listener, POLLIN, 0};
        if (poll(&waiting, 1, 20) <= 0)
            continue;
        int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        {
            std::lock_guard lock(m_mutex);
            m_client = client;
        }
        ++m_connections;
        Play(
            m_script, client, client, [this] { return m_stopping.load(); },
            [this](const std::string& bytes)
            {
                std::lock_guard lock(m_mutex);
                m_received += bytes;
                m_changed.notify_all();
            });
        // Cleared under the mutex before close, so Send cannot write to a descriptor number that
        // has been reused.
        std::lock_guard lock(m_mutex);
        m_client = -1;
        ::close(client);
    }
}

// Plays the script on the given descriptors with no stop flag and no recording, until end-of-file,
// an error or a close step.
int FakeRouter::Serve(const FakeRouterScript& script, int input, int output)
{
    Play(
        script, input, output, [] { return false; }, [](const std::string&) {});
    return 0;
}

void FakeRouter::Play(const FakeRouterScript& script, int input, int output,
                      const std::function<bool()>& stopping,
                      const std::function<void(const std::string&)>& record)
{
    // Negotiation and greeting go out before any input is read.
    if (!WriteAll(output, script.negotiation + script.greeting))
        return;
    size_t step = 0;
    std::string data;
    std::string pending; // an incomplete telnet command at the end of a read
    while (!stopping())
    {
        pollfd readable{input, POLLIN, 0};
        int ready = poll(&readable, 1, 20);
        if (ready == 0)
            continue;
        if (ready < 0 && errno == EINTR)
            continue;
        char buffer[4096];
        ssize_t got = ready < 0 ? -1 : ::read(input, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero bytes (peer closed) or a read error end the session.
        if (got <= 0)
            return;
        const std::string bytes(buffer, static_cast<size_t>(got));
        // Records the raw bytes, telnet commands included, before the commands are stripped for
        // matching.
        record(bytes);
        pending += bytes;
        // Keep a trailing IAC sequence that may still be incomplete.
        size_t cut = pending.size();
        const size_t lastIac = pending.rfind(static_cast<char>(IAC));
        // Holds back an IAC within the last two bytes: with pending ending in IAC WILL, size minus
        // lastIac is 2, so those bytes wait for the option byte. A complete three-byte command
        // gives 3 and passes.
        if (lastIac != std::string::npos && pending.size() - lastIac < 3)
            cut = lastIac;
        data += TelnetData(pending.substr(0, cut));
        pending.erase(0, cut);
        while (step < script.steps.size())
        {
            const FakeRouterStep& current = script.steps[step];
            // Matches anywhere in the data, and any text before the match is discarded along with
            // it; one read can satisfy several steps in turn.
            const size_t found = data.find(current.expect);
            if (found == std::string::npos)
                break;
            data.erase(0, found + current.expect.size());
            for (const FakeRouterReply& reply : current.replies)
            {
                if (reply.delayMilliseconds > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMilliseconds));
                if (!WriteAll(output, reply.text))
                    return;
            }
            // Returning ends the session; in Run the client is then closed.
            if (current.close)
                return;
            // Only a repeat on the last step keeps the index, so it matches again on each new
            // expect text; repeat on any other step has no effect.
            if (!(current.repeat && step + 1 == script.steps.size()))
                ++step;
        }
    }
}
} // namespace testkit
