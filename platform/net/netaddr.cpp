// Local interface addresses, host look-up and IP_PKTINFO datagrams.
#include "platform/net/netaddr.h"

#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/ip.h>
#include <sys/uio.h>

// Keeps one entry per IPv4 address of an interface that is up, so an interface with two addresses
// appears twice. The vector is cleared first and stays empty when getifaddrs fails. An entry
// without a netmask keeps 0.
BOOL GetLocalInterfaceAddresses(std::vector<LocalInterfaceAddress>& addresses)
{
    addresses.clear();
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return FALSE;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next)
    {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_UP))
            continue;
        LocalInterfaceAddress address;
        address.address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
        if (entry->ifa_netmask)
            address.netmask = reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask)->sin_addr.s_addr;
        // if_nametoindex gives 0 when the name is no longer known; the entry is kept with index 0.
        address.interfaceIndex = if_nametoindex(entry->ifa_name);
        address.interfaceName = entry->ifa_name;
        address.loopback = (entry->ifa_flags & IFF_LOOPBACK) ? TRUE : FALSE;
        addresses.push_back(address);
    }
    freeifaddrs(list);
    return TRUE;
}

// Asks for IPv4 only. SOCK_DGRAM keeps getaddrinfo from repeating each address once per socket
// type. Duplicates are still removed keeping the first, so "a, b, a" gives "a, b". Any lookup
// failure sets WSAHOST_NOT_FOUND. A null or empty name returns FALSE without setting an error.
BOOL LookupHostAddresses(LPCTSTR name, std::vector<DWORD>& addresses)
{
    addresses.clear();
    if (!name || !*name)
        return FALSE;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* results = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &results) != 0)
    {
        WSASetLastError(WSAHOST_NOT_FOUND);
        return FALSE;
    }
    for (addrinfo* entry = results; entry; entry = entry->ai_next)
    {
        DWORD address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
        bool seen = false;
        // A linear search over the addresses kept so far.
        for (DWORD known : addresses)
            seen = seen || known == address;
        if (!seen)
            addresses.push_back(address);
    }
    freeaddrinfo(results);
    return addresses.empty() ? FALSE : TRUE;
}

// Returns 0, or SOCKET_ERROR with errno left by setsockopt.
int EnablePacketInfo(SOCKET s)
{
    int on = 1;
    return setsockopt(s, IPPROTO_IP, IP_PKTINFO, &on, sizeof on) == 0 ? 0 : SOCKET_ERROR;
}

// A negative len is read as 0. The control buffer holds one in_pktinfo.
int RecvFromWithPacketInfo(SOCKET s, char* buf, int len, sockaddr_in* from, PacketInfo* info)
{
    iovec data{buf, static_cast<size_t>(len > 0 ? len : 0)};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
    sockaddr_in sender{};
    msghdr message{};
    message.msg_name = &sender;
    message.msg_namelen = sizeof sender;
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t received = recvmsg(s, &message, 0);
    if (received < 0)
        return SOCKET_ERROR;
    if (from)
        *from = sender;
    if (info)
    {
        *info = PacketInfo{};
        for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header))
        {
            if (header->cmsg_level != IPPROTO_IP || header->cmsg_type != IP_PKTINFO)
                continue;
            in_pktinfo packet;
            std::memcpy(&packet, CMSG_DATA(header), sizeof packet);
            info->valid = TRUE;
            // ipi_spec_dst is the local address and ipi_addr the header destination; for a
            // broadcast the two differ.
            info->localAddress = packet.ipi_spec_dst.s_addr;
            info->headerDestination = packet.ipi_addr.s_addr;
            info->interfaceIndex = static_cast<UINT>(packet.ipi_ifindex);
        }
    }
    return static_cast<int>(received);
}

// A control message is added only when via names an address or an interface; otherwise msg_control
// stays null and this is a plain sendmsg. A null to sends with an address length of 0.
int SendToWithPacketInfo(SOCKET s, const char* buf, int len, const sockaddr_in* to, const PacketInfo* via)
{
    iovec data{const_cast<char*>(buf), static_cast<size_t>(len > 0 ? len : 0)};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    msghdr message{};
    message.msg_name = const_cast<sockaddr_in*>(to);
    message.msg_namelen = to ? sizeof *to : 0;
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    if (via && (via->localAddress != 0 || via->interfaceIndex != 0))
    {
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        // Not null, because msg_controllen covers a whole control message.
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = IPPROTO_IP;
        header->cmsg_type = IP_PKTINFO;
        header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo packet{};
        packet.ipi_ifindex = static_cast<int>(via->interfaceIndex);
        packet.ipi_spec_dst.s_addr = via->localAddress;
        std::memcpy(CMSG_DATA(header), &packet, sizeof packet);
    }
    ssize_t sent = sendmsg(s, &message, 0);
    return sent < 0 ? SOCKET_ERROR : static_cast<int>(sent);
}
