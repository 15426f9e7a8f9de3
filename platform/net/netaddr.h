// Local interface addresses, host name look-up and the receiving interface of
// a datagram (IP_PKTINFO). Addresses are IPv4 in network byte order, as in an
// in_addr.
#pragma once

#include "platform/afx/afxtypes.h"
#include "platform/net/winsock.h"

#include <string>
#include <vector>

struct LocalInterfaceAddress
{
    DWORD address = 0;
    DWORD netmask = 0;
    UINT interfaceIndex = 0;
    std::string interfaceName;
    BOOL loopback = FALSE;
};

// The IPv4 addresses of the interfaces that are up, in the order the system
// lists them. FALSE when the interfaces cannot be listed.
AFX_EXT_API BOOL GetLocalInterfaceAddresses(std::vector<LocalInterfaceAddress>& addresses);

// The IPv4 addresses of a host name or dotted address, in resolver order.
// FALSE when the name is not known.
AFX_EXT_API BOOL LookupHostAddresses(LPCTSTR name, std::vector<DWORD>& addresses);

// Where a datagram arrived: the local address it was taken in on (the
// interface's address also for a broadcast), the destination address in its
// header and the interface index. valid is FALSE when the socket did not ask
// for the information.
struct PacketInfo
{
    BOOL valid = FALSE;
    DWORD localAddress = 0;
    DWORD headerDestination = 0;
    UINT interfaceIndex = 0;
};

// Asks the system to report PacketInfo with each datagram of the socket.
AFX_EXT_API int EnablePacketInfo(SOCKET s);

// recvfrom that also reports PacketInfo. Returns the length or SOCKET_ERROR;
// a datagram longer than len is cut to len.
AFX_EXT_API int RecvFromWithPacketInfo(SOCKET s, char* buf, int len, sockaddr_in* from, PacketInfo* info);

// sendto that sends from via->localAddress out of interface via->interfaceIndex
// (either may be 0 for the system's choice). Without via it is plain sendto.
AFX_EXT_API int SendToWithPacketInfo(SOCKET s, const char* buf, int len, const sockaddr_in* to,
                                     const PacketInfo* via);
