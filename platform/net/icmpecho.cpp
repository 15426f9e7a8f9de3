// ICMP echo over a datagram or raw ICMP socket.
#include "platform/net/icmpecho.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <linux/errqueue.h>
#include <mutex>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// ICMP message types as the first byte of an ICMP header holds them. Open builds the raw socket's
// filter from three of them, and ReadAnswer and ReadError compare incoming packets against them.
constexpr BYTE kEchoReply = 0;
constexpr BYTE kDestinationUnreachable = 3;
constexpr BYTE kEchoRequest = 8;
constexpr BYTE kTimeExceeded = 11;
// The type and code bytes come first, then checksum, identifier and sequence, two bytes each. The
// data starts at this offset.
constexpr size_t kIcmpHeaderSize = 8;
// The largest data SendEcho accepts. With the header it sizes the request buffer, so a request is
// at most 1032 bytes.
constexpr WORD kMaximumData = 1024;
// Raw sockets: the kernel's per-socket filter of ICMP types (a set bit drops
// the type), option 1 at level SOL_RAW.
constexpr int kIcmpFilterOption = 1;
// Read in one piece: an IP header with options, an ICMP header and the
// largest request plus what an error message quotes of it.
constexpr size_t kReceiveBufferSize = 2048;
// Returned by the readers when what they read was not the answer.
constexpr int kNotOurs = -2;

// Every request of the process gets its own sequence number, so that a late
// answer to an earlier request is never taken for the answer to a new one.
std::atomic<unsigned> g_nextSequence{1};
// Added to the process id for each raw socket opened, so two raw sockets of one process get
// different identifiers (pid 1000 gives 1000, then 1001).
std::atomic<unsigned> g_nextIdentifier{0};

// Guards g_factory, which SetIcmpEchoFactory may replace while CreateIcmpEcho copies it on another
// thread.
std::mutex g_factoryMutex;
IcmpEchoFactory g_factory;

// Sums the data as big-endian 16-bit words, folds the carries back into the low 16 bits and
// returns the one's complement. An odd last byte counts as the high byte of a word whose low byte
// is zero. For example, the words 0x0800 and 0x0001 sum to 0x0801 and give 0xF7FE. SendEcho calls
// it while the checksum field is still zero.
WORD InternetChecksum(const BYTE* data, size_t length)
{
    unsigned long sum = 0;
    for (size_t i = 0; i + 1 < length; i += 2)
        sum += static_cast<unsigned long>(data[i] << 8 | data[i + 1]);
    if (length % 2 != 0)
        sum += static_cast<unsigned long>(data[length - 1] << 8);
    // The fold repeats because adding a carry can make a new one: 0x1FFFF becomes 0x10000, then
    // 0x0001.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<WORD>(~sum & 0xFFFF);
}

WORD ReadWord(const BYTE* p)
{
    return static_cast<WORD>(p[0] << 8 | p[1]);
}

BOOL IsPermissionError(int error)
{
    return error == EACCES || error == EPERM;
}

// The reply status of an ICMP error message.
ULONG ErrorStatus(int type, int code)
{
    // Time exceeded with code 1 means fragment reassembly ran out; any other code means expiry in
    // transit. The only other type the callers pass is destination unreachable. Its listed codes
    // map one to one, and every other code, 1 included, reports the host as unreachable.
    if (type == kTimeExceeded)
        return code == 1 ? IP_TTL_EXPIRED_REASSEM : IP_TTL_EXPIRED_TRANSIT;
    switch (code)
    {
    case 0:
        return IP_DEST_NET_UNREACHABLE;
    case 2:
        return IP_DEST_PROT_UNREACHABLE;
    case 3:
        return IP_DEST_PORT_UNREACHABLE;
    case 4:
        return IP_PACKET_TOO_BIG;
    default:
        return IP_DEST_HOST_UNREACHABLE;
    }
}

// Whole milliseconds, truncated, so an answer after 0.7 ms reports 0.
ULONG MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<ULONG>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}
} // namespace

// Open calls the opener in place of ::socket only when it is non-empty.
CIcmpEchoSocket::CIcmpEchoSocket(SocketOpener opener) : m_opener(std::move(opener)) {}

// m_socket stays -1 unless Open succeeded, so only a descriptor Open made is closed.
CIcmpEchoSocket::~CIcmpEchoSocket()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

// Tries the datagram kind first and falls back to a raw socket. A second call after a success
// returns TRUE without reopening. After a failure m_socket stays negative, so SendEcho fails with
// EBADF.
BOOL CIcmpEchoSocket::Open()
{
    if (m_socket >= 0)
        return TRUE;
    auto openSocket = [this](int type)
    { return m_opener ? m_opener(AF_INET, type, IPPROTO_ICMP) : ::socket(AF_INET, type, IPPROTO_ICMP); };
    m_bRaw = FALSE;
    m_socket = openSocket(SOCK_DGRAM);
    if (m_socket < 0)
    {
        const int datagramError = errno;
        m_socket = openSocket(SOCK_RAW);
        if (m_socket < 0)
        {
            // A refusal is what the user can change; report that one.
            const int rawError = errno;
            // The raw error is reported unless the datagram attempt was refused for permission and
            // the raw one failed otherwise. For example, EACCES for the datagram socket and
            // EPROTONOSUPPORT for the raw one reports EACCES.
            m_nSystemError =
                IsPermissionError(rawError) || !IsPermissionError(datagramError) ? rawError : datagramError;
            return FALSE;
        }
        m_bRaw = TRUE;
    }
    ::fcntl(m_socket, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_socket, F_SETFL, ::fcntl(m_socket, F_GETFL) | O_NONBLOCK);
    if (m_bRaw)
    {
        // Only answers and refusals; not the requests of every other pinger.
        const uint32_t dropped =
            ~((1u << kEchoReply) | (1u << kDestinationUnreachable) | (1u << kTimeExceeded));
        ::setsockopt(m_socket, SOL_RAW, kIcmpFilterOption, &dropped, sizeof dropped);
        // Every raw ICMP socket on the host sees every reply, so ReadAnswer takes a reply only
        // when it carries this identifier. The sum is masked to 16 bits. A datagram socket keeps 0
        // here.
        m_nIdentifier = static_cast<WORD>((static_cast<unsigned>(::getpid()) + g_nextIdentifier++) & 0xFFFF);
    }
    else
    {
        // The kernel sets and matches the identifier of a datagram socket;
        // refusals come through its error queue, the TTL with each reply.
        const int on = 1;
        ::setsockopt(m_socket, IPPROTO_IP, IP_RECVERR, &on, sizeof on);
        ::setsockopt(m_socket, IPPROTO_IP, IP_RECVTTL, &on, sizeof on);
    }
    // Clears an error left by an earlier failed Open.
    m_nSystemError = 0;
    return TRUE;
}

// Sends one request, then polls until its answer, a matching refusal or the deadline. Foreign
// packets are read and dropped without ending the wait. The reply is reset first, so a time-out or
// failure leaves it zeroed.
int CIcmpEchoSocket::SendEcho(DWORD address, const void* pData, WORD nSize, DWORD dwTimeout,
                              IcmpEchoReply& reply)
{
    reply = IcmpEchoReply();
    if (m_socket < 0)
    {
        m_nSystemError = EBADF;
        return ICMP_ECHO_FAILED;
    }
    // A size of 0 with a null pointer is accepted and sends a request with no data.
    if (nSize > kMaximumData || (nSize > 0 && pData == nullptr))
    {
        m_nSystemError = EINVAL;
        return ICMP_ECHO_FAILED;
    }
    // Taken from a process-wide counter, so requests on different sockets differ. The 16-bit value
    // repeats after 65536 requests.
    const WORD sequence = static_cast<WORD>(g_nextSequence++ & 0xFFFF);
    // Zero-initialised, so the checksum field is 0 while the checksum is computed.
    BYTE packet[kIcmpHeaderSize + kMaximumData] = {};
    packet[0] = kEchoRequest;
    packet[4] = static_cast<BYTE>(m_nIdentifier >> 8);
    packet[5] = static_cast<BYTE>(m_nIdentifier & 0xFF);
    packet[6] = static_cast<BYTE>(sequence >> 8);
    packet[7] = static_cast<BYTE>(sequence & 0xFF);
    if (nSize > 0)
        std::memcpy(packet + kIcmpHeaderSize, pData, nSize);
    // Covers the ICMP header and data only; the kernel builds the IP header.
    const WORD checksum = InternetChecksum(packet, kIcmpHeaderSize + nSize);
    packet[2] = static_cast<BYTE>(checksum >> 8);
    packet[3] = static_cast<BYTE>(checksum & 0xFF);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = address;
    const auto start = std::chrono::steady_clock::now();
    if (::sendto(m_socket, packet, kIcmpHeaderSize + nSize, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) <
        0)
    {
        const int error = errno;
        // Only these two send errors become an answer; every other one is a failure with its
        // errno.
        if (error == ENETUNREACH || error == EHOSTUNREACH)
        {
            // No route: the system refuses at once, as a router on the way
            // would have.
            reply.address = address;
            reply.status = error == ENETUNREACH ? IP_DEST_NET_UNREACHABLE : IP_DEST_HOST_UNREACHABLE;
            reply.roundTripTime = MillisecondsSince(start);
            m_nSystemError = 0;
            return ICMP_ECHO_ANSWERED;
        }
        m_nSystemError = error;
        return ICMP_ECHO_FAILED;
    }

    // The deadline counts from before the send, so the time-out covers the whole exchange. With a
    // time-out of 0 the loop still polls at least once with a wait of 0 and reads whatever is
    // already waiting.
    const auto deadline = start + std::chrono::milliseconds(dwTimeout);
    for (;;)
    {
        const auto now = std::chrono::steady_clock::now();
        const auto left = now < deadline
                              ? std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now)
                              : std::chrono::milliseconds(0);
        // Rounded up, so that the wait never ends before the deadline.
        const int wait = static_cast<int>(left.count()) + (now < deadline ? 1 : 0);
        pollfd waiting{m_socket, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, wait);
        if (ready < 0)
        {
            // An interrupted poll retries with a recomputed wait, so the deadline does not move.
            if (errno == EINTR)
                continue;
            m_nSystemError = errno;
            return ICMP_ECHO_FAILED;
        }
        if (ready == 0)
        {
            // poll can return slightly early; the wait ends only once the steady clock has passed
            // the deadline.
            if (std::chrono::steady_clock::now() < deadline)
                continue;
            m_nSystemError = 0;
            return ICMP_ECHO_TIMED_OUT;
        }
        // POLLERR is tested first because a datagram socket signals a queued refusal with it. When
        // neither flag is set, the outcome stays kNotOurs and the loop polls again.
        int outcome = kNotOurs;
        if ((waiting.revents & POLLERR) != 0)
            outcome = ReadError(sequence, reply);
        else if ((waiting.revents & POLLIN) != 0)
            outcome = ReadAnswer(sequence, reply);
        // kNotOurs, from a foreign packet or a read that found nothing, keeps waiting for the same
        // deadline.
        if (outcome == ICMP_ECHO_FAILED)
            return outcome;
        if (outcome == ICMP_ECHO_ANSWERED)
        {
            // Measured after the matching packet was read, so the time includes any foreign
            // packets read before it.
            reply.roundTripTime = MillisecondsSince(start);
            m_nSystemError = 0;
            return outcome;
        }
    }
}

// Fills the message header with the caller's buffers and reads one message without blocking. The
// caller uses msg_flags and the control data afterwards.
ssize_t CIcmpEchoSocket::Receive(int flags, BYTE* pBuffer, size_t nSize, char* pControl, size_t nControlSize,
                                 sockaddr_in& from, msghdr& message)
{
    iovec data{pBuffer, nSize};
    message = msghdr();
    message.msg_name = &from;
    message.msg_namelen = sizeof from;
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = pControl;
    message.msg_controllen = nControlSize;
    const ssize_t received = ::recvmsg(m_socket, &message, flags | MSG_DONTWAIT);
    // The data descriptor lives here only.
    message.msg_iov = nullptr;
    message.msg_iovlen = 0;
    if (received >= 0)
        return received;
    // errno is read right after recvmsg, before another call can change it.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        return kNotOurs;
    m_nSystemError = errno;
    return ICMP_ECHO_FAILED;
}

// A raw socket reads an IP header first; its TTL comes from there, and refusals arrive on the same
// socket with the request quoted inside. A datagram socket gets the TTL as a control message and
// takes only echo replies here, because its refusals arrive through ReadError.
int CIcmpEchoSocket::ReadAnswer(WORD sequence, IcmpEchoReply& reply)
{
    BYTE buffer[kReceiveBufferSize];
    // Room for two integer control messages; IP_RECVTTL adds one.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int)) * 2];
    sockaddr_in from{};
    msghdr message{};
    const ssize_t received = Receive(0, buffer, sizeof buffer, control, sizeof control, from, message);
    if (received < 0)
        return static_cast<int>(received);
    size_t length = static_cast<size_t>(received);
    // A truncated read counts as a full buffer, so every offset taken below stays inside the
    // buffer.
    if ((message.msg_flags & MSG_TRUNC) != 0)
        length = sizeof buffer;
    const BYTE* icmp = buffer;
    BYTE ttl = 0;
    if (m_bRaw)
    {
        // A raw socket reads the IP header too.
        if (length < 20)
            return kNotOurs;
        // The header length is the low four bits of the first byte, in 32-bit words: 0x45 gives 20
        // bytes, 0x46 gives 24 with options.
        const size_t headerLength = static_cast<size_t>(buffer[0] & 0x0F) * 4;
        if (headerLength < 20 || length < headerLength + kIcmpHeaderSize)
            return kNotOurs;
        // Byte 8 of the IP header is the TTL the reply had on arrival.
        ttl = buffer[8];
        icmp = buffer + headerLength;
        length -= headerLength;
    }
    else
    {
        // When no IP_TTL control message came, the TTL is reported as 0.
        for (cmsghdr* item = CMSG_FIRSTHDR(&message); item != nullptr; item = CMSG_NXTHDR(&message, item))
            if (item->cmsg_level == IPPROTO_IP && item->cmsg_type == IP_TTL)
            {
                int value = 0;
                std::memcpy(&value, CMSG_DATA(item), sizeof value);
                ttl = static_cast<BYTE>(value);
            }
        if (length < kIcmpHeaderSize)
            return kNotOurs;
    }

    const BYTE type = icmp[0];
    if (type == kEchoReply)
    {
        // A datagram socket checks only the sequence; a raw one also checks its own identifier.
        if ((m_bRaw && ReadWord(icmp + 4) != m_nIdentifier) || ReadWord(icmp + 6) != sequence)
            return kNotOurs;
        reply.address = from.sin_addr.s_addr;
        reply.status = IP_SUCCESS;
        reply.ttl = ttl;
        // The bytes after the ICMP header: 40 bytes read give 32.
        reply.dataSize = static_cast<WORD>(length - kIcmpHeaderSize);
        return ICMP_ECHO_ANSWERED;
    }
    if (!m_bRaw || (type != kDestinationUnreachable && type != kTimeExceeded))
        return kNotOurs;
    // A refusal quotes the IP header of our request and the first 8 bytes
    // of its ICMP message.
    const BYTE* quoted = icmp + kIcmpHeaderSize;
    const size_t quotedLength = length - kIcmpHeaderSize;
    // The quote must hold at least a minimal IP header and the 8 ICMP bytes; anything shorter is
    // dropped.
    if (quotedLength < 20)
        return kNotOurs;
    const size_t quotedHeaderLength = static_cast<size_t>(quoted[0] & 0x0F) * 4;
    // Byte 9 of the quoted IP header is its protocol, which must be ICMP.
    if (quotedHeaderLength < 20 || quotedLength < quotedHeaderLength + kIcmpHeaderSize ||
        quoted[9] != IPPROTO_ICMP)
        return kNotOurs;
    const BYTE* request = quoted + quotedHeaderLength;
    // Only this socket's current request counts, so refusals of other pingers' requests or of
    // earlier ones are ignored.
    if (request[0] != kEchoRequest || ReadWord(request + 4) != m_nIdentifier ||
        ReadWord(request + 6) != sequence)
        return kNotOurs;
    // The address is the sender of the refusal, for example the router whose TTL ran out, not the
    // destination.
    reply.address = from.sin_addr.s_addr;
    // icmp[1] is the ICMP code.
    reply.status = ErrorStatus(type, icmp[1]);
    reply.ttl = ttl;
    return ICMP_ECHO_ANSWERED;
}

// The payload is the refused request itself, matched by sequence alone. The IP_RECVERR control
// message gives the ICMP type and code, and the address of the node that sent the refusal follows
// it.
int CIcmpEchoSocket::ReadError(WORD sequence, IcmpEchoReply& reply)
{
    BYTE buffer[kReceiveBufferSize];
    // Room for the extended error and the offender address after it.
    alignas(cmsghdr) char control[512];
    sockaddr_in from{};
    msghdr message{};
    const ssize_t received =
        Receive(MSG_ERRQUEUE, buffer, sizeof buffer, control, sizeof control, from, message);
    if (received < 0)
        return static_cast<int>(received);
    // The error queue gives back the request that was refused.
    if (static_cast<size_t>(received) < kIcmpHeaderSize || buffer[0] != kEchoRequest ||
        ReadWord(buffer + 6) != sequence)
        return kNotOurs;
    for (cmsghdr* item = CMSG_FIRSTHDR(&message); item != nullptr; item = CMSG_NXTHDR(&message, item))
    {
        if (item->cmsg_level != IPPROTO_IP || item->cmsg_type != IP_RECVERR)
            continue;
        sock_extended_err error{};
        std::memcpy(&error, CMSG_DATA(item), sizeof error);
        // An error of any other origin or ICMP type has now been taken off the queue and is
        // dropped.
        if (error.ee_origin != SO_EE_ORIGIN_ICMP ||
            (error.ee_type != kDestinationUnreachable && error.ee_type != kTimeExceeded))
            return kNotOurs;
        sockaddr_in offender{};
        const BYTE* after = CMSG_DATA(item) + sizeof error;
        // The offender is copied only when the message is long enough to hold it. Otherwise it
        // stays zeroed, its family is not AF_INET, and the address falls back to the message's
        // sender.
        if (item->cmsg_len >= CMSG_LEN(sizeof error + sizeof offender))
            std::memcpy(&offender, after, sizeof offender);
        reply.address = offender.sin_family == AF_INET ? offender.sin_addr.s_addr : from.sin_addr.s_addr;
        reply.status = ErrorStatus(error.ee_type, error.ee_code);
        return ICMP_ECHO_ANSWERED;
    }
    return kNotOurs;
}

// The factory is copied under the lock and called outside it, so a factory may call
// SetIcmpEchoFactory or CreateIcmpEcho without deadlocking. The object is returned unopened.
std::unique_ptr<CIcmpEcho> CreateIcmpEcho()
{
    IcmpEchoFactory factory;
    {
        std::lock_guard<std::mutex> lock(g_factoryMutex);
        factory = g_factory;
    }
    if (factory)
        return factory();
    return std::make_unique<CIcmpEchoSocket>();
}

// The previous factory is handed back so that a caller can restore it.
IcmpEchoFactory SetIcmpEchoFactory(IcmpEchoFactory factory)
{
    std::lock_guard<std::mutex> lock(g_factoryMutex);
    IcmpEchoFactory previous = std::move(g_factory);
    g_factory = std::move(factory);
    return previous;
}
