// Helpers of the servers' fuzz programs (header only): free loopback ports,
// a callback that ignores the library's events, and turns of the event loop.
#pragma once

#include <QCoreApplication>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace bootfuzz
{
inline int IgnoreEvent(int, int, const char*)
{
    return 0;
}

// A UDP port on the loopback address that is free now.
inline unsigned short FreeLoopbackPort()
{
    int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local);
    socklen_t length = sizeof local;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&local), &length);
    ::close(s);
    return ntohs(local.sin_port);
}

// Lets the servers handle what arrived.
inline void Pump()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}
} // namespace bootfuzz
