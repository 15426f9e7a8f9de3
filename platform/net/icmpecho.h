// ICMP echo: one request at a time to an IPv4 address, and its answer, a
// refusal on the way (destination unreachable, time exceeded) or nothing
// within a time-out.
//
// The socket is an unprivileged ICMP datagram socket where the system allows
// one for the user's groups (the sysctl net.ipv4.ping_group_range), else a raw
// ICMP socket where the process may open one (root or CAP_NET_RAW). When
// neither opens, Open fails at once with the system's reason.
//
// Pingers get their facility from CreateIcmpEcho; a test puts a facility of
// its own in its place with SetIcmpEchoFactory, as it sets the clock.
#pragma once

#include "platform/afx/afxtypes.h"

#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <memory>

// Reply states, with the numbers of the system echo interface that callers
// were written against.
#define IP_SUCCESS 0
#define IP_DEST_NET_UNREACHABLE 11002
#define IP_DEST_HOST_UNREACHABLE 11003
#define IP_DEST_PROT_UNREACHABLE 11004
#define IP_DEST_PORT_UNREACHABLE 11005
#define IP_PACKET_TOO_BIG 11009
#define IP_REQ_TIMED_OUT 11010
#define IP_BAD_ROUTE 11012
#define IP_TTL_EXPIRED_TRANSIT 11013
#define IP_TTL_EXPIRED_REASSEM 11014
#define IP_PARAM_PROBLEM 11015
#define IP_SOURCE_QUENCH 11016
#define IP_GENERAL_FAILURE 11050

// Outcomes of one request.
enum IcmpEchoOutcome : int
{
    ICMP_ECHO_ANSWERED = 1, // the reply holds the answer (its status says which)
    ICMP_ECHO_TIMED_OUT = 0,
    ICMP_ECHO_FAILED = -1, // the request could not be sent; the system error says why
};

struct IcmpEchoReply
{
    DWORD address = 0; // who answered, network byte order
    ULONG status = IP_SUCCESS;
    ULONG roundTripTime = 0; // milliseconds
    BYTE ttl = 0;
    WORD dataSize = 0; // data bytes of an echo reply
};

class AFX_EXT_CLASS CIcmpEcho
{
public:
    CIcmpEcho() = default;
    virtual ~CIcmpEcho() = default;
    CIcmpEcho(const CIcmpEcho&) = delete;
    CIcmpEcho& operator=(const CIcmpEcho&) = delete;

    // TRUE when requests can be sent; else GetSystemError says why.
    virtual BOOL Open() = 0;
    // Sends one echo request with the data (at most 1024 bytes) to the
    // address (network byte order) and waits up to the time-out for its
    // answer.
    virtual int SendEcho(DWORD address, const void* pData, WORD nSize, DWORD dwTimeout,
                         IcmpEchoReply& reply) = 0;
    // The errno of the last failure (0 after a time-out or an answer).
    virtual int GetSystemError() const = 0;
};

// The system's facility over an ICMP socket.
class AFX_EXT_CLASS CIcmpEchoSocket : public CIcmpEcho
{
public:
    // Opens a socket as socket(2) does: the descriptor, or -1 with errno.
    using SocketOpener = std::function<int(int domain, int type, int protocol)>;

    explicit CIcmpEchoSocket(SocketOpener opener = SocketOpener());
    ~CIcmpEchoSocket() override;

    BOOL Open() override;
    int SendEcho(DWORD address, const void* pData, WORD nSize, DWORD dwTimeout,
                 IcmpEchoReply& reply) override;
    int GetSystemError() const override { return m_nSystemError; }
    // Whether the socket is a raw one (the datagram kind was refused).
    BOOL IsRaw() const { return m_bRaw; }

private:
    // Reads what waits on the socket; ICMP_ECHO_ANSWERED when it was the
    // answer to the request (identifier and sequence), else -2.
    int ReadAnswer(WORD sequence, IcmpEchoReply& reply);
    // recvmsg without waiting into the buffers: the length; -2 when nothing
    // waits; ICMP_ECHO_FAILED with the system error recorded.
    ssize_t Receive(int flags, BYTE* pBuffer, size_t nSize, char* pControl, size_t nControlSize,
                    sockaddr_in& from, msghdr& message);
    int ReadError(WORD sequence, IcmpEchoReply& reply);

    SocketOpener m_opener;
    int m_socket = -1;
    BOOL m_bRaw = FALSE;
    WORD m_nIdentifier = 0;
    int m_nSystemError = 0;
};

using IcmpEchoFactory = std::function<std::unique_ptr<CIcmpEcho>()>;

// A new facility of the kind the process uses (not opened yet).
AFX_EXT_API std::unique_ptr<CIcmpEcho> CreateIcmpEcho();
// Makes CreateIcmpEcho use the factory (empty: the system's again); returns
// the one it replaces.
AFX_EXT_API IcmpEchoFactory SetIcmpEchoFactory(IcmpEchoFactory factory);
