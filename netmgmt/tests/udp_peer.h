// A test-side UDP socket on a loopback address, used as a scripted agent or a silent port.
#pragma once

#include "netmgmt/tests/test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

// The socket is bound in the constructor. Port 0 lets the system pick a port, and port() reports
// the port actually bound. Copying is deleted because the destructor closes the socket.
class UdpPeer
{
public:
    explicit UdpPeer(const char* address = "127.0.0.1", std::uint16_t port = 0)
    {
        m_socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, address, &local.sin_addr);
        local.sin_port = htons(port);
        // A failed bind is recorded rather than thrown; callers check bound().
        m_bound = ::bind(m_socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
        socklen_t length = sizeof m_address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&m_address), &length);
    }
    ~UdpPeer() { ::close(m_socket); }
    UdpPeer(const UdpPeer&) = delete;
    UdpPeer& operator=(const UdpPeer&) = delete;

    bool bound() const { return m_bound; }
    std::uint16_t port() const { return ntohs(m_address.sin_port); }

    // Waits up to `timeout_ms` for one datagram.
    bool receive(Bytes& data, sockaddr_in& from, int timeout_ms = 5000)
    {
        pollfd fd{m_socket, POLLIN, 0};
        // A timeout (0) or an error (-1) returns false without reading anything.
        if (::poll(&fd, 1, timeout_ms) != 1)
            return false;
        // The buffer is sized to SNMP_MAX_MESSAGE, then trimmed to the length received. A longer
        // datagram is cut at that size.
        data.resize(SNMP_MAX_MESSAGE);
        socklen_t length = sizeof from;
        ssize_t received =
            ::recvfrom(m_socket, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (received < 0)
            return false;
        data.resize(static_cast<std::size_t>(received));
        return true;
    }

    // The result of sendto is ignored.
    void send_to(const Bytes& data, const sockaddr_in& to)
    {
        ::sendto(m_socket, data.data(), data.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }

private:
    int m_socket = -1;
    bool m_bound = false;
    sockaddr_in m_address{};
};
