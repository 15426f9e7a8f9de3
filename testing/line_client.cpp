#include "testing/line_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string_view>
#include <thread>

namespace testkit
{
namespace
{
sockaddr_in Loopback(std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

int CountLineEnds(std::string_view text)
{
    int count = 0;
    // Counts CR LF pairs that do not overlap; "a\r\nb\r\n" gives 2, and a lone "\r" or "\n" counts
    // nothing.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++count;
    return count;
}
} // namespace

std::uint16_t FreeTcpLoopbackPort()
{
    // The port comes from binding to port 0 and is released at close, so another socket may take
    // it before the caller binds; 0 means any step failed.
    int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return 0;
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    std::uint16_t port = 0;
    if (::bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(probe);
    return port;
}

bool WaitForListener(std::uint16_t port, int milliseconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    do
    {
        // Each attempt opens and closes a real connection, which the listener sees as a client.
        if (LineClient(port).Connected())
            return true;
        // Retries every 20 ms; the do loop makes at least one attempt even with zero milliseconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

LineClient::LineClient(std::uint16_t port)
{
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(port);
    // Blocking connect; on failure Connected() is false and Send on the socket fails.
    m_connected = m_socket >= 0 &&
                  ::connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

LineClient::~LineClient()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

bool LineClient::Send(const std::string& text)
{
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE; a partial send
    // counts as failure and is not retried.
    return ::send(m_socket, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

std::string LineClient::Read(int lines, int milliseconds)
{
    std::string text;
    int count = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!m_closed && count < lines && std::chrono::steady_clock::now() < deadline)
    {
        pollfd wait{m_socket, POLLIN, 0};
        // Polling in 50 ms slices checks the deadline at least that often; timeouts and poll
        // errors just loop.
        if (::poll(&wait, 1, 50) != 1)
            continue;
        char buffer[4096];
        ssize_t n = ::recv(m_socket, buffer, sizeof buffer, 0);
        // Zero is an orderly close and a negative value an error; both end this and every later
        // Read.
        if (n <= 0)
        {
            m_closed = true;
            continue;
        }
        // Only the new bytes (and the CR before them) can complete further line ends.
        std::size_t from = text.empty() ? 0 : text.size() - 1;
        text.append(buffer, static_cast<std::size_t>(n));
        // More line ends than asked for can arrive in one chunk; all their bytes are returned.
        count += CountLineEnds(std::string_view(text).substr(from));
    }
    return text;
}

std::string LineClient::Command(const std::string& line, int lines)
{
    // A failed send returns empty text without reading.
    if (!Send(line + "\n"))
        return "";
    return Read(lines);
}

bool LineClient::ClosedByPeer(int milliseconds)
{
    // A line count this large is not reached in practice, so the read runs until close or the
    // deadline; the text is discarded.
    Read(1 << 20, milliseconds);
    return m_closed;
}
} // namespace testkit
