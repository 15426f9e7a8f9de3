// Windows Sockets 1.1 on POSIX sockets: start-up and clean-up, error codes,
// and read notification of a socket as a message to a window (WSAAsyncSelect),
// delivered by the window's event loop.
//
// The BSD calls (socket, bind, recvfrom, sendto, setsockopt, getservbyname,
// inet_addr, inet_ntoa) are the system's own; a socket is a file descriptor.
// Close sockets with closesocket so that their notification ends with them.
#pragma once

#include "platform/afx/afxtypes.h"
#include "platform/net/winmsg.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

using SOCKET = int;
#define INVALID_SOCKET (-1)
#define SOCKET_ERROR (-1)

#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128

struct WSADATA
{
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[WSADESCRIPTION_LEN + 1];
    char szSystemStatus[WSASYS_STATUS_LEN + 1];
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char* lpVendorInfo;
};
using LPWSADATA = WSADATA*;

// Notification events of WSAAsyncSelect; FD_READ, FD_CONNECT and FD_CLOSE
// are offered.
#define FD_READ 0x01
#define FD_WRITE 0x02
#define FD_OOB 0x04
#define FD_ACCEPT 0x08
#define FD_CONNECT 0x10
#define FD_CLOSE 0x20

#define WSAMAKESELECTREPLY(event, error) (static_cast<LPARAM>(MAKELONG(event, error)))
#define WSAGETSELECTEVENT(lParam) LOWORD(lParam)
#define WSAGETSELECTERROR(lParam) HIWORD(lParam)

// Error codes with their Windows Sockets values.
#define WSABASEERR 10000
#define WSAEINTR 10004
#define WSAEBADF 10009
#define WSAEACCES 10013
#define WSAEFAULT 10014
#define WSAEINVAL 10022
#define WSAEMFILE 10024
#define WSAEWOULDBLOCK 10035
#define WSAEINPROGRESS 10036
#define WSAEALREADY 10037
#define WSAENOTSOCK 10038
#define WSAEDESTADDRREQ 10039
#define WSAEMSGSIZE 10040
#define WSAEPROTOTYPE 10041
#define WSAENOPROTOOPT 10042
#define WSAEPROTONOSUPPORT 10043
#define WSAESOCKTNOSUPPORT 10044
#define WSAEOPNOTSUPP 10045
#define WSAEPFNOSUPPORT 10046
#define WSAEAFNOSUPPORT 10047
#define WSAEADDRINUSE 10048
#define WSAEADDRNOTAVAIL 10049
#define WSAENETDOWN 10050
#define WSAENETUNREACH 10051
#define WSAENETRESET 10052
#define WSAECONNABORTED 10053
#define WSAECONNRESET 10054
#define WSAENOBUFS 10055
#define WSAEISCONN 10056
#define WSAENOTCONN 10057
#define WSAESHUTDOWN 10058
#define WSAETIMEDOUT 10060
#define WSAECONNREFUSED 10061
#define WSAEHOSTUNREACH 10065
#define WSASYSNOTREADY 10091
#define WSAVERNOTSUPPORTED 10092
#define WSANOTINITIALISED 10093
#define WSAHOST_NOT_FOUND 11001

// Versions 1.0 to 2.2 can be asked for; the version given is the one asked for.
AFX_EXT_API int WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData);
// SOCKET_ERROR with WSANOTINITIALISED when there was no matching WSAStartup.
AFX_EXT_API int WSACleanup();
// The error of the calling thread's last failed socket call, as a WSA code
// (errno values are translated; one without a counterpart comes back as it is).
AFX_EXT_API int WSAGetLastError();
AFX_EXT_API void WSASetLastError(int iError);
// Nothing blocks in this implementation's notifications; kept for callers.
AFX_EXT_API int WSACancelBlockingCall();

// lEvent FD_READ: the socket becomes non-blocking and, while data waits, the
// window's event loop hands wMsg to hWnd's window procedure with the socket
// in wParam and WSAMAKESELECTREPLY(FD_READ, 0) in lParam; no further message
// comes for the socket until that one has been handled (a handler that
// selects the socket again is told again of data still waiting). lEvent 0
// ends notification. Must be called on the thread that owns hWnd.
//
// FD_CONNECT (stream sockets): select after connect has been started on the
// non-blocking socket (set O_NONBLOCK before connect, as a selected socket
// is); the outcome comes once as WSAMAKESELECTREPLY(FD_CONNECT, error), error
// 0 when the connection is open, else its WSA code (WSAECONNREFUSED...).
// FD_CLOSE (stream sockets): the peer's orderly close, or a connection that
// broke, comes once as WSAMAKESELECTREPLY(FD_CLOSE, error) after every byte
// received before it has been reported with FD_READ and read.
AFX_EXT_API int WSAAsyncSelect(SOCKET s, HWND hWnd, UINT wMsg, long lEvent);
// Ends notification and closes the socket.
AFX_EXT_API int closesocket(SOCKET s);
