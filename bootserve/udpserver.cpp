// Bound UDP sockets of a server and their notification.
#include "bootserve/udpserver.h"
#include "platform/afx/afxclock.h"

#include <algorithm>
#include <cstring>

CUdpServer::CUdpServer(HWND owner) : m_owner(owner) {}

CUdpServer::~CUdpServer()
{
    CloseSockets();
}

// A port outside 1–65535 is rejected as WSAEINVAL, so it is logged like any socket error. Every
// later failure closes the new handle, so only bound sockets enter m_sockets.
int CUdpServer::BindPort(const char*, int port, DWORD localAddress, bool reuseAddress)
{
    // The port is always the configured number, whatever the services
    // database says of the service.
    if (port < 1 || port > 65535)
    {
        WSASetLastError(WSAEINVAL);
        LogSocketError();
        return -1;
    }
    SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s == INVALID_SOCKET)
    {
        LogSocketError();
        return -1;
    }
    int on = 1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = localAddress;
    local.sin_port = htons(static_cast<unsigned short>(port));
    // The conditions short-circuit in order: SO_REUSEADDR only when asked, then SO_BROADCAST, then
    // bind. The first failure skips the rest.
    if ((reuseAddress && setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) ||
        setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
        bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
    {
        LogSocketError();
        closesocket(s);
        return -1;
    }
    EnablePacketInfo(s);
    m_sockets.push_back({s, localAddress});
    return 0;
}

int CUdpServer::SendDatagram(SOCKET s, const BYTE* data, int length, const DWORD* destination,
                             const PacketInfo* via)
{
    // A given destination replaces only the address in m_peer, not its port. It stays there, so
    // later sends without a destination go to it until the next successful ReadDatagram.
    if (destination)
        m_peer.sin_addr.s_addr = *destination;
    int sent = SendToWithPacketInfo(s, reinterpret_cast<const char*>(data), length, &m_peer, via);
    // A short send, or SOCKET_ERROR, which is negative, is logged and still returned to the
    // caller.
    if (sent < length)
    {
        LogText("sendto error - %d sent, %d requested.", sent, length);
        LogSocketError();
    }
    return sent;
}

int CUdpServer::ReadDatagram(SOCKET s)
{
    // The buffer is cleared first, so that a reply built in place never
    // carries bytes of an earlier datagram.
    std::memset(m_receiveBuffer, 0, sizeof m_receiveBuffer);
    sockaddr_in sender{};
    int length = RecvFromWithPacketInfo(s, reinterpret_cast<char*>(m_receiveBuffer), receiveBufferSize,
                                        &sender, &m_packetInfo);
    // On failure m_peer keeps the previous sender while the length drops to 0. WSAEWOULDBLOCK, the
    // normal result on a non-blocking socket with nothing waiting, is not logged.
    if (length == SOCKET_ERROR)
    {
        m_receivedLength = 0;
        if (WSAGetLastError() != WSAEWOULDBLOCK)
            LogSocketError();
        return SOCKET_ERROR;
    }
    m_peer = sender;
    m_receivedLength = length;
    return length;
}

void CUdpServer::NotifyOn()
{
    // WSAAsyncSelect also makes each socket non-blocking. A socket that fails is logged, and the
    // remaining sockets still get their notification.
    for (const BoundSocket& bound : m_sockets)
        if (WSAAsyncSelect(bound.socket, m_owner, WM_SOCKET_NOTIFY, FD_READ) == SOCKET_ERROR)
            LogSocketError();
}

void CUdpServer::NotifyOff()
{
    for (const BoundSocket& bound : m_sockets)
        WSAAsyncSelect(bound.socket, m_owner, 0, 0);
}

void CUdpServer::CloseSockets()
{
    // Notification is switched off first, so the owner is asked for no more messages about handles
    // about to close.
    NotifyOff();
    WSACancelBlockingCall();
    for (const BoundSocket& bound : m_sockets)
        closesocket(bound.socket);
    m_sockets.clear();
}

bool CUdpServer::OwnsBoundSocket(SOCKET s) const
{
    return std::any_of(m_sockets.begin(), m_sockets.end(),
                       [s](const BoundSocket& bound) { return bound.socket == s; });
}

void CUdpServer::Report(int code, int value, const char* text) const
{
    if (m_callback)
        m_callback(code, value, text);
}

bool CUdpServer::MayLogIgnored(DWORD address)
{
    const ULONGLONG now = AfxGetTickCount64();
    // Addresses quiet for an interval are forgotten, so junk from many
    // addresses cannot grow the table without bound.
    if (m_ignored.size() >= 4096)
        std::erase_if(m_ignored,
                      [now](const auto& entry) { return now - entry.second.logged >= ignoredLogInterval; });
    // Example with an interval of 10000: a new address logs at 0. Datagrams at 3000 and 7000 are
    // held back, leaving notLogged at 2. At 12000 one is allowed, the "2 more" line comes first,
    // and the counters restart from 12000.
    auto [entry, added] = m_ignored.try_emplace(address);
    IgnoredFrom& from = entry->second;
    // A newly added address is always allowed, whatever its zero timestamp.
    if (!added && now - from.logged < ignoredLogInterval)
    {
        ++from.notLogged;
        return false;
    }
    if (from.notLogged != 0)
        LogText("%u more ignored datagrams from node %s were not logged.", from.notLogged,
                AddressText(address).c_str());
    from.logged = now;
    from.notLogged = 0;
    return true;
}

void CUdpServer::LogIgnored(DWORD address, const std::string& line)
{
    if (MayLogIgnored(address))
        WriteLogLine(line.c_str());
}
