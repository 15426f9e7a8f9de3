// The ICMP pinger: its results over a fake echo facility, loopback on real
// sockets against the system's ping program, an unanswered and an unrouted
// address inside a private network namespace (tries counted), and a user
// for whom ICMP is not permitted.
#include "ambrel/sessions/icmppinger.h"
#include "ambrel/tests/fakeecho.h"
#include "testing/network_namespace.h"
#include "testing/run_program.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

using ambreltest::FakeEchoNetwork;

namespace
{
// Each row sets up its own FakeEchoNetwork and checks two things: the state SendEcho returns and
// keeps, and how many requests one Ping with two further tries makes. A reply stops Ping after the
// first request. A timeout, an unreachable destination or an expired TTL uses all 1 + 2 = 3
// requests. A send error ends Ping after one request.
TEST(IcmpPinger, EchoResultsBecomeItsStates)
{
    const struct
    {
        const char* name;
        ULONG status; // IP_REQ_TIMED_OUT: no answer at all
        int sendError;
        int state;
        BOOL answered;
        size_t requests; // with 2 further tries
    } rows[] = {
        {"reply", IP_SUCCESS, 0, ICMP_PINGER_REPLY, TRUE, 1},
        {"no answer", IP_REQ_TIMED_OUT, 0, ICMP_PINGER_NO_ANSWER, FALSE, 3},
        {"destination unreachable", IP_DEST_HOST_UNREACHABLE, 0, ICMP_PINGER_NO_ANSWER, FALSE, 3},
        {"time exceeded", IP_TTL_EXPIRED_TRANSIT, 0, ICMP_PINGER_NO_ANSWER, FALSE, 3},
        {"send failed", IP_SUCCESS, ENOBUFS, ICMP_PINGER_ECHO_FAILED, FALSE, 1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        FakeEchoNetwork network;
        // The timed-out row registers no answer, so that address stays silent. Every other row is
        // answered with its own status.
        if (row.status != IP_REQ_TIMED_OUT)
            network.Answer("192.168.7.1", row.status);
        // A nonzero sendError makes the send itself fail with that errno. The rows expect this to
        // become ICMP_PINGER_ECHO_FAILED and not to be tried again.
        network.sendError = row.sendError;
        CIcmpPinger pinger;
        ASSERT_TRUE(pinger.IsReady());
        EXPECT_EQ(pinger.SendEcho("192.168.7.1", 100, NULL, NULL, NULL), row.state);
        EXPECT_EQ(pinger.GetState(), row.state);
        // Clearing here leaves only Ping's requests in the count below, not the one SendEcho has
        // just made.
        network.requests.clear();
        EXPECT_EQ(pinger.Ping("192.168.7.1", 100, 2), row.answered);
        EXPECT_EQ(network.requests.size(), row.requests);
    }
}

// A name is resolved before anything is sent. When it does not resolve, SendEcho reports that and
// no request reaches the network, however many tries Ping is given.
TEST(IcmpPinger, NamesAreResolvedToTheirFirstAddress)
{
    FakeEchoNetwork network;
    // Both addresses are answered, so each call below can only differ in how the name or address
    // is turned into a target.
    network.Answer("127.0.0.1");
    network.Answer("200.1.2.3");
    CIcmpPinger pinger;
    CString address;
    // roundTrip starts at 99, so the expected 0 shows SendEcho wrote it and did not just leave it
    // alone.
    DWORD roundTrip = 99;
    BYTE ttl = 0;
    EXPECT_EQ(pinger.SendEcho("localhost", 100, &address, &roundTrip, &ttl), ICMP_PINGER_REPLY);
    EXPECT_STREQ(address, "127.0.0.1");
    EXPECT_EQ(ttl, 64);
    EXPECT_EQ(roundTrip, 0u);
    // Octets above 127 stay as they are.
    EXPECT_EQ(pinger.SendEcho("200.1.2.3", 100, &address, NULL, NULL), ICMP_PINGER_REPLY);
    EXPECT_STREQ(address, "200.1.2.3");
    // Cleared so that the emptiness checked at the end covers only the unresolved names below.
    network.requests.clear();
    EXPECT_EQ(pinger.SendEcho("no-such-router.invalid", 100, &address, NULL, NULL), ICMP_PINGER_NOT_RESOLVED);
    // An empty name counts as unresolved and is not sent either.
    EXPECT_EQ(pinger.SendEcho("", 100, NULL, NULL, NULL), ICMP_PINGER_NOT_RESOLVED);
    // A name that does not resolve is not tried again.
    EXPECT_FALSE(pinger.Ping("no-such-router.invalid", 100, 5));
    EXPECT_TRUE(network.requests.empty());
}

// When the socket cannot be opened, the pinger stays unavailable for its whole life. Each call
// then answers at once with ICMP_PINGER_NO_SOCKET, and GetUnavailableText builds a message from
// the errno.
TEST(IcmpPinger, WhereICMPIsNotPermittedEveryPingFailsAtOnce)
{
    // The socket opener refuses as the system does for a user outside
    // net.ipv4.ping_group_range who may not open raw sockets.
    IcmpEchoFactory previous = SetIcmpEchoFactory(
        []
        {
            // Every socket this factory makes uses an opener that fails with EACCES, so the
            // pinger's constructor gets no socket.
            return std::make_unique<CIcmpEchoSocket>(
                [](int, int, int)
                {
                    errno = EACCES;
                    return -1;
                });
        });
    {
        CIcmpPinger pinger;
        EXPECT_FALSE(pinger.IsReady());
        EXPECT_TRUE(pinger.IsUnavailable());
        EXPECT_EQ(pinger.GetState(), ICMP_PINGER_NO_SOCKET);
        EXPECT_EQ(pinger.GetLastError(), static_cast<DWORD>(EACCES));
        // With a 60000 ms timeout and 100 tries, any real waiting would stall the test. The call
        // returns false without a request.
        EXPECT_FALSE(pinger.Ping("127.0.0.1", 60000, 100)); // at once: nothing waits
        EXPECT_EQ(pinger.SendEcho("127.0.0.1", 60000, NULL, NULL, NULL), ICMP_PINGER_NO_SOCKET);
        EXPECT_STREQ(pinger.GetUnavailableText(),
                     "The router cannot be pinged: ICMP echo is not permitted for this user (Permission "
                     "denied).\r\n\r\nAn administrator can permit it for the user's group with the setting "
                     "net.ipv4.ping_group_range, for example\r\n    sysctl -w "
                     "net.ipv4.ping_group_range=\"0 2147483647\"\r\nor give the program the capability "
                     "CAP_NET_RAW.");
    }
    // Puts back the factory that was installed before, so the blocks below and later tests do not
    // get the refusing opener.
    SetIcmpEchoFactory(previous);
    {
        FakeEchoNetwork network;
        // An error other than EACCES gives the short text, without the ping_group_range and
        // CAP_NET_RAW advice.
        network.openError = EMFILE;
        CIcmpPinger pinger;
        EXPECT_STREQ(
            pinger.GetUnavailableText(),
            "The router cannot be pinged: no ICMP echo socket could be opened (Too many open files).");
    }
    // This network object is alive while `ready` is built, so that pinger opens its socket and has
    // an empty unavailable text.
    FakeEchoNetwork working;
    CIcmpPinger ready;
    EXPECT_FALSE(ready.IsUnavailable());
    EXPECT_STREQ(ready.GetUnavailableText(), "");
}

TEST(IcmpPinger, LoopbackAnswersAsItDoesThePingProgram)
{
    // Real sockets are used here. Users who may not open an ICMP echo socket skip the test rather
    // than fail.
    CIcmpPinger pinger;
    if (!pinger.IsReady())
        GTEST_SKIP() << "ICMP echo is not permitted for this user";
    CString address;
    BYTE ttl = 0;
    EXPECT_EQ(pinger.SendEcho("127.0.0.1", 2000, &address, NULL, &ttl), ICMP_PINGER_REPLY);
    // Zero further tries still sends the one first request, and it succeeds on loopback.
    EXPECT_TRUE(pinger.Ping("127.0.0.1", 2000, 0));
    if (::access("/usr/bin/ping", X_OK) != 0)
        GTEST_SKIP() << "the ping program (iputils-ping, scripts/setup --tests) is not installed";
    testkit::ProgramResult ping = testkit::RunProgram("/usr/bin/ping", {"-c", "1", "-W", "2", "127.0.0.1"});
    EXPECT_EQ(ping.exitStatus, 0) << ping.out << ping.err;
    // The TTL that SendEcho reported must appear in the ping program's reply line, so both read
    // the same value from the same answer.
    EXPECT_NE(ping.out.find("from 127.0.0.1: icmp_seq=1 ttl=" + std::to_string(ttl) + " "), std::string::npos)
        << ping.out;
}

// Counts the requests of the system's facility.
class CountingEcho : public CIcmpEchoSocket
{
public:
    // Keeps a reference to a counter owned by the test, so that counter must outlive every socket
    // the factory makes.
    explicit CountingEcho(int& count) : m_count(count) {}
    // Counts each request, then hands it to the base class, so the system's real socket still does
    // the sending.
    int SendEcho(DWORD address, const void* pData, WORD nSize, DWORD dwTimeout, IcmpEchoReply& reply) override
    {
        ++m_count;
        return CIcmpEchoSocket::SendEcho(address, pData, nSize, dwTimeout, reply);
    }

private:
    int& m_count;
};

TEST(IcmpPinger, AnUnansweredAddressIsTriedTheGivenNumberOfTimes)
{
    // Entering a private network namespace needs root. Other users skip the test.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a private network namespace needs root";
    int requests = 0;
    // The factory captures requests by reference. Every pinger built while it is installed adds
    // its sends to that one counter.
    IcmpEchoFactory previous =
        SetIcmpEchoFactory([&requests] { return std::make_unique<CountingEcho>(requests); });
    std::string reason;
    const bool entered = testkit::RunInPrivateNetworkNamespace(
        [&]
        {
            CIcmpPinger pinger;
            ASSERT_TRUE(pinger.IsReady()) << pinger.GetLastError();
            EXPECT_TRUE(pinger.Ping("127.0.0.1", 2000, 2));
            EXPECT_EQ(requests, 1);
            // After echo requests are ignored inside the namespace, loopback stays silent. Nothing
            // outside the namespace is affected.
            ASSERT_TRUE(testkit::WriteSysctl("net/ipv4/icmp_echo_ignore_all", "1"));
            requests = 0;
            // The 50 ms timeout keeps the three silent tries short.
            EXPECT_FALSE(pinger.Ping("127.0.0.1", 50, 2));
            EXPECT_EQ(requests, 3);
            EXPECT_EQ(pinger.GetState(), ICMP_PINGER_NO_ANSWER);
            EXPECT_EQ(pinger.GetLastError(), static_cast<DWORD>(IP_REQ_TIMED_OUT));
            // No route: refused at once, and tried again like a silent one.
            requests = 0;
            // Three further tries give 1 + 3 = 4 requests. GetLastError keeps the unreachable
            // status rather than a timeout.
            EXPECT_FALSE(pinger.Ping("10.200.0.1", 2000, 3));
            EXPECT_EQ(requests, 4);
            EXPECT_EQ(pinger.GetLastError(), static_cast<DWORD>(IP_DEST_NET_UNREACHABLE));
        },
        reason);
    // The factory is restored before the skip below returns, so a skipped run does not leave
    // CountingEcho installed.
    SetIcmpEchoFactory(previous);
    if (!entered)
        GTEST_SKIP() << "no private network namespace: " << reason;
}
} // namespace
