// ICMP echo on loopback against the system's ping program, both socket kinds
// inside private network namespaces (answered, ignored, no route), and a
// refused socket.
#include "platform/net/icmpecho.h"
#include "testing/network_namespace.h"
#include "testing/run_program.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// 32 bytes, so every answered echo reports dataSize 32.
const std::string kData(32, '\xAA');

// inet_addr gives network byte order, the form SendEcho takes and reply.address holds.
DWORD Address(const char* text)
{
    return inet_addr(text);
}

int Echo(CIcmpEcho& echo, const char* address, IcmpEchoReply& reply, DWORD timeout = 2000)
{
    return echo.SendEcho(Address(address), kData.data(), static_cast<WORD>(kData.size()), timeout, reply);
}

// An opener that refuses the socket kinds in refused with the error.
CIcmpEchoSocket::SocketOpener Refusing(std::initializer_list<int> refused, int error)
{
    // Copied into a vector so the lambda keeps the kinds after the initializer list is gone.
    std::vector<int> kinds(refused);
    return [kinds, error](int domain, int type, int protocol)
    {
        for (int kind : kinds)
            if (kind == type)
            {
                // errno is set before returning -1, as socket(2) does, so Open reads the intended
                // reason.
                errno = error;
                return -1;
            }
        return ::socket(domain, type, protocol);
    };
}

// The TTL that "ping -c 1" prints for 127.0.0.1, or -1.
int PingProgramTtl()
{
    if (::access("/usr/bin/ping", X_OK) != 0)
        return -1;
    testkit::ProgramResult result = testkit::RunProgram("/usr/bin/ping", {"-c", "1", "-W", "2", "127.0.0.1"});
    const size_t at = result.out.find("ttl=");
    if (result.exitStatus != 0 || at == std::string::npos)
        return -1;
    // atoi stops at the first non-digit, so "ttl=64 time=…" gives 64.
    return std::atoi(result.out.c_str() + at + 4);
}

TEST(IcmpEcho, LoopbackAnswersAsItDoesThePingProgram)
{
    CIcmpEchoSocket echo;
    if (!echo.Open())
    {
        // When Open fails here, the reason must be a permission refusal.
        ASSERT_TRUE(echo.GetSystemError() == EACCES || echo.GetSystemError() == EPERM)
            << echo.GetSystemError();
        GTEST_SKIP() << "ICMP echo is not permitted for this user";
    }
    IcmpEchoReply reply;
    ASSERT_EQ(Echo(echo, "127.0.0.1", reply), ICMP_ECHO_ANSWERED);
    EXPECT_EQ(reply.status, static_cast<ULONG>(IP_SUCCESS));
    EXPECT_EQ(reply.address, Address("127.0.0.1"));
    EXPECT_EQ(reply.dataSize, 32);
    EXPECT_LT(reply.roundTripTime, 2000u);
    // Each request is answered on its own.
    ASSERT_EQ(Echo(echo, "127.0.0.1", reply), ICMP_ECHO_ANSWERED);
    const int ttl = PingProgramTtl();
    if (ttl < 0)
        GTEST_SKIP() << "the ping program (iputils-ping, scripts/setup --tests) did not answer";
    // Compares the TTL of the second request against the one the ping program saw.
    EXPECT_EQ(reply.ttl, ttl);
}

TEST(IcmpEcho, ARefusedSocketFailsAtOnceWithTheReason)
{
    CIcmpEchoSocket echo(Refusing({SOCK_DGRAM, SOCK_RAW}, EACCES));
    EXPECT_FALSE(echo.Open());
    EXPECT_EQ(echo.GetSystemError(), EACCES);
    IcmpEchoReply reply;
    EXPECT_EQ(Echo(echo, "127.0.0.1", reply), ICMP_ECHO_FAILED);
    // The failed Open left no socket, so SendEcho reports EBADF.
    EXPECT_EQ(echo.GetSystemError(), EBADF);
    // A refused datagram socket and a raw one the kernel does not offer: the
    // refusal is the reason given.
    CIcmpEchoSocket mixed(
        [](int, int type, int)
        {
            // The raw error is not a permission error, so Open reports the datagram socket's
            // EACCES.
            errno = type == SOCK_DGRAM ? EACCES : EPROTONOSUPPORT;
            return -1;
        });
    EXPECT_FALSE(mixed.Open());
    EXPECT_EQ(mixed.GetSystemError(), EACCES);
}

TEST(IcmpEcho, TooMuchDataIsRefused)
{
    CIcmpEchoSocket echo;
    if (!echo.Open())
        GTEST_SKIP() << "ICMP echo is not permitted for this user";
    const std::string big(1025, 'x');
    IcmpEchoReply reply;
    EXPECT_EQ(echo.SendEcho(Address("127.0.0.1"), big.data(), static_cast<WORD>(big.size()), 100, reply),
              ICMP_ECHO_FAILED);
    EXPECT_EQ(echo.GetSystemError(), EINVAL);
}

// Each socket kind in a namespace of its own: answered, ignored and refused
// for want of a route.
void ExpectAnsweredIgnoredAndUnrouted(BOOL raw)
{
    SCOPED_TRACE(raw ? "raw" : "datagram");
    std::string reason;
    const bool entered = testkit::RunInPrivateNetworkNamespace(
        [&]
        {
            // The namespace's own settings: every group may use datagram
            // sockets there.
            ASSERT_TRUE(testkit::WriteSysctl("net/ipv4/ping_group_range", "0 2147483647"));
            // Each run refuses the other kind, so Open ends up with the kind under test.
            CIcmpEchoSocket echo(raw ? Refusing({SOCK_DGRAM}, EACCES) : Refusing({SOCK_RAW}, EPERM));
            ASSERT_TRUE(echo.Open()) << echo.GetSystemError();
            EXPECT_EQ(echo.IsRaw(), raw);
            IcmpEchoReply reply;
            ASSERT_EQ(Echo(echo, "127.0.0.1", reply), ICMP_ECHO_ANSWERED);
            EXPECT_EQ(reply.status, static_cast<ULONG>(IP_SUCCESS));
            EXPECT_EQ(reply.dataSize, 32);
            // Loopback keeps the sender's TTL, and a fresh namespace starts with the default of
            // 64.
            EXPECT_EQ(reply.ttl, 64);
            // The namespace has no route to this address, so sendto fails with ENETUNREACH and
            // SendEcho answers at once without waiting.
            EXPECT_EQ(Echo(echo, "10.200.0.1", reply), ICMP_ECHO_ANSWERED);
            EXPECT_EQ(reply.status, static_cast<ULONG>(IP_DEST_NET_UNREACHABLE));
            ASSERT_TRUE(testkit::WriteSysctl("net/ipv4/icmp_echo_ignore_all", "1"));
            // With echo replies switched off the requests go unanswered, so a 100 ms wait ends in
            // a time-out with no system error.
            EXPECT_EQ(Echo(echo, "127.0.0.1", reply, 100), ICMP_ECHO_TIMED_OUT);
            EXPECT_EQ(echo.GetSystemError(), 0);
        },
        reason);
    if (!entered)
        GTEST_SKIP() << "no private network namespace: " << reason;
}

TEST(IcmpEcho, DatagramSocketsInAPrivateNamespace)
{
    ExpectAnsweredIgnoredAndUnrouted(FALSE);
}

TEST(IcmpEcho, RawSocketsInAPrivateNamespace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "raw sockets need root";
    ExpectAnsweredIgnoredAndUnrouted(TRUE);
}

class NeverAnswers : public CIcmpEcho
{
public:
    BOOL Open() override { return TRUE; }
    int SendEcho(DWORD, const void*, WORD, DWORD, IcmpEchoReply&) override { return ICMP_ECHO_TIMED_OUT; }
    int GetSystemError() const override { return 0; }
};

TEST(IcmpEcho, ATestCanPutItsOwnFacilityInPlace)
{
    // Reset to nullptr afterwards so later tests get the socket kind again; EXPECT does not leave
    // the test, so the reset runs even when a check fails.
    SetIcmpEchoFactory([] { return std::make_unique<NeverAnswers>(); });
    EXPECT_NE(dynamic_cast<NeverAnswers*>(CreateIcmpEcho().get()), nullptr);
    SetIcmpEchoFactory(nullptr);
    EXPECT_NE(dynamic_cast<CIcmpEchoSocket*>(CreateIcmpEcho().get()), nullptr);
}
} // namespace
