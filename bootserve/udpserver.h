// The common part of the BOOTP and TFTP servers: bound UDP sockets notifying
// the hidden window, one receive buffer and the peer of the last datagram.
#pragma once

#include "bootserve/serverlib.h"

#include <map>

// The socket notification message of the hidden window.
#define WM_SOCKET_NOTIFY (WM_USER + 1)

class CUdpServer
{
public:
    explicit CUdpServer(HWND owner);
    virtual ~CUdpServer();
    CUdpServer(const CUdpServer&) = delete;
    CUdpServer& operator=(const CUdpServer&) = delete;

    struct BoundSocket
    {
        SOCKET socket;
        DWORD localAddress; // network byte order
    };

    static constexpr int receiveBufferSize = 2048;

    // Opens a UDP socket bound to localAddress:port (SO_BROADCAST, and
    // SO_REUSEADDR when asked) and adds it to the list. 0, or -1 after logging
    // the sockets error.
    int BindPort(const char* serviceName, int port, DWORD localAddress, bool reuseAddress);
    // Sends to the peer address, its IP address replaced by destination when
    // one is given; via chooses the source address and interface.
    int SendDatagram(SOCKET s, const BYTE* data, int length, const DWORD* destination = nullptr,
                     const PacketInfo* via = nullptr);
    // Reads one datagram into the receive buffer; the sender becomes the peer.
    // The length, or SOCKET_ERROR.
    int ReadDatagram(SOCKET s);

    void NotifyOn();
    void NotifyOff();
    // Notification off, every socket closed and the list emptied.
    void CloseSockets();
    bool OwnsBoundSocket(SOCKET s) const;

    void Report(int code, int value = 0, const char* text = nullptr) const;

    // Lines about datagrams that are not served (junk, discarded requests)
    // are logged at most once in this time for one client address.
    static constexpr ULONGLONG ignoredLogInterval = 10000;

protected:
    // TRUE when a line about a datagram from the address may be logged now;
    // the line that says how many were held back is written first. FALSE
    // (and one more held back) within the interval.
    bool MayLogIgnored(DWORD address);
    // The line, when MayLogIgnored allows it.
    void LogIgnored(DWORD address, const std::string& line);
    void ForgetIgnored() { m_ignored.clear(); }

    HWND m_owner;
    ServerEventCallback m_callback = nullptr;
    std::vector<BoundSocket> m_sockets;
    BYTE m_receiveBuffer[receiveBufferSize] = {};
    int m_receivedLength = 0;
    sockaddr_in m_peer{};
    PacketInfo m_packetInfo;

private:
    struct IgnoredFrom
    {
        ULONGLONG logged = 0;
        unsigned notLogged = 0;
    };
    std::map<DWORD, IgnoredFrom> m_ignored;
};
