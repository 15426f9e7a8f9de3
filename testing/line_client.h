// A client of a text line protocol over TCP on the loopback address (replies end each line with CR LF),
// for tests and benchmarks that drive a server the way its clients do.
#pragma once

#include "platform/afx/afxtypes.h"

#include <cstdint>
#include <string>

namespace testkit
{
// A TCP port on the loopback address that is free now (bound, read and released).
AFX_EXT_API std::uint16_t FreeTcpLoopbackPort();

// Waits until something accepts connections on the loopback port; false when nothing did in the time.
AFX_EXT_API bool WaitForListener(std::uint16_t port, int milliseconds = 5000);

class AFX_EXT_CLASS LineClient
{
public:
    explicit LineClient(std::uint16_t port);
    ~LineClient();
    LineClient(const LineClient&) = delete;
    LineClient& operator=(const LineClient&) = delete;

    bool Connected() const { return m_connected; }

    // Sends the bytes as one write; false when not all of them went.
    bool Send(const std::string& text);
    // What arrives until `lines` CR LF line ends are in, the peer closes or the time passes.
    std::string Read(int lines, int milliseconds = 10000);
    // Sends the line with a line feed and reads a reply of `lines` lines.
    std::string Command(const std::string& line, int lines = 1);
    // Whether the peer closes the connection within the time (what arrives meanwhile is dropped).
    bool ClosedByPeer(int milliseconds = 2000);

private:
    int m_socket = -1;
    bool m_connected = false;
    bool m_closed = false;
};
} // namespace testkit
