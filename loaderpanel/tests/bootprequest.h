// A BOOTP request as a router sends it, a free loopback port for a server,
// and the question whether a server listens on a UDP port: shared by the
// panel's tests and the tests that drive a running panel from outside.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace paneltest
{
// The hardware address of the requests below: 08-00-2B-12-34-56.
inline constexpr unsigned char kRouterHardware[6] = {0x08, 0x00, 0x2B, 0x12, 0x34, 0x56};

// A BOOTP request from kRouterHardware for the boot file "config".
inline std::vector<unsigned char> BootpRequest()
{
    std::vector<unsigned char> packet(300, 0);
    packet[0] = 1; // request
    packet[1] = 1; // Ethernet
    packet[2] = 6;
    packet[4] = 0x12;
    std::memcpy(&packet[28], kRouterHardware, sizeof kRouterHardware);
    std::strcpy(reinterpret_cast<char*>(&packet[108]), "config");
    return packet;
}

// Sends one request to a server on the loopback address; FALSE when it
// could not be sent.
inline bool SendBootpRequest(unsigned short serverPort)
{
    int client = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (client < 0)
        return false;
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(serverPort);
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const std::vector<unsigned char> request = BootpRequest();
    const ssize_t sent = ::sendto(client, request.data(), request.size(), 0,
                                  reinterpret_cast<sockaddr*>(&server), sizeof server);
    ::close(client);
    return sent == static_cast<ssize_t>(request.size());
}

inline unsigned short FreeUdpPort()
{
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// TRUE when a socket of this machine is bound to the UDP port. Read from the
// kernel's tables, so that asking never takes the port from a server that is
// about to bind it.
inline bool UdpPortBound(unsigned short port)
{
    for (const char* path : {"/proc/net/udp", "/proc/net/udp6"})
    {
        std::ifstream table(path);
        std::string line;
        std::getline(table, line); // the heading
        while (std::getline(table, line))
        {
            // "  sl: local-address:port remote-address:port ...", in hexadecimal
            const std::string::size_type colon = line.find(':', line.find(':') + 1);
            unsigned localPort = 0;
            if (colon != std::string::npos && std::sscanf(line.c_str() + colon + 1, "%x", &localPort) == 1 &&
                localPort == port)
                return true;
        }
    }
    return false;
}
} // namespace paneltest
