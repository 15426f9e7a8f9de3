/*
 * Exercises the synchronous SNMP session layer against UdpPeer sockets on the loopback interface,
 * usually with a responder thread acting as the agent. Each test opens a session through the
 * Session guard (sync_setup, then session_open, with session_close at scope end) and sends a GET
 * for kSysDescr through sync_request or session_send. decode and encode turn datagrams into PDUs
 * and back with parse_message and build_message, so a responder can rewrite a request into its
 * answer. The tests cover retransmission counts and schedule, some on a manual clock behind
 * AfxGetTickCount64, and which answers are accepted by endpoint, request id and command. They also
 * cover error texts and codes caught by snmp_error, sessions being tied to the thread that opened
 * them, and SNMPv2 party sessions.
 */
#include "netmgmt/tests/test_support.h"
#include "netmgmt/tests/udp_peer.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{

using namespace std::chrono_literals;

// Opens a synchronous session of the calling thread and closes it at the end of the scope.
class Session
{
public:
    // The timeout is in microseconds, so 200000 is a fifth of a second. Passing -1 for timeout and
    // retries selects the defaults of five transmissions and one second, as
    // DefaultsAreFiveTransmissionsAndOneSecond checks.
    explicit Session(std::uint16_t port, long timeout = 200000, int retries = -1,
                     int version = SNMP_VERSION_1, const char* peer = "127.0.0.1")
    {
        session_settings settings;
        settings.peer_name = peer;
        settings.remote_port = port;
        settings.timeout = timeout;
        settings.retries = retries;
        settings.version = version;
        // The settings go through sync_setup before session_open, the same order
        // CloseDiscardsOutstandingRequests follows for its synchronous session.
        sync_setup(settings);
        m_session = session_open(settings);
    }
    // Used by the party tests, which set source, destination and context fields that the other
    // constructor does not expose. The settings are taken by value, so sync_setup works on this
    // copy.
    explicit Session(session_settings settings)
    {
        sync_setup(settings);
        m_session = session_open(settings);
    }
    // The session belongs to the thread that opened it; session_close from any other thread
    // returns 0 and leaves it open. The guard must therefore be destroyed on its constructing
    // thread.
    ~Session() { session_close(m_session); }
    // Copying is deleted so that exactly one guard closes each session.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    session_settings* get() const { return m_session; }

private:
    session_settings* m_session = nullptr;
};

// Builds a GET with one null-valued binding for kSysDescr. The owned PDU is moved into
// sync_request or session_send.
std::unique_ptr<pdu_record> get_request()
{
    auto pdu = pdu_create(SNMP_MSG_GET);
    pdu_add_null_var(*pdu, kSysDescr.data(), kSysDescr.size());
    return pdu;
}

// Parses a datagram the way the agent would see it. Version defaults to SNMPv1, and the party
// tests pass SNMPv2 so the party header is read. A failed parse is recorded by EXPECT_EQ, but the
// partly filled PDU is still returned.
pdu_record decode(const Bytes& message, int version = SNMP_VERSION_1)
{
    session_settings settings;
    settings.version = version;
    pdu_record pdu;
    EXPECT_EQ(parse_message(&settings, pdu, message.data(), message.size()), 0);
    return pdu;
}

Bytes encode(const pdu_record& pdu)
{
    // length goes in as the buffer's capacity and comes back as the number of bytes written, so
    // the resize trims the buffer to the message.
    Bytes buffer(SNMP_MAX_MESSAGE);
    std::size_t length = buffer.size();
    EXPECT_EQ(build_message(nullptr, pdu, buffer.data(), length), 0);
    buffer.resize(length);
    return buffer;
}

// The agent's answer to a request: every binding gets the text value.
Bytes answer(const Bytes& request, const std::string& value, int command = SNMP_MSG_RESPONSE,
             LONG id_change = 0)
{
    // The request is decoded, then changed in place. An id_change of 1000 gives an answer whose
    // request id no longer matches, and a command other than SNMP_MSG_RESPONSE gives a datagram
    // that is not an answer.
    pdu_record pdu = decode(request);
    pdu.command = command;
    pdu.request_id += id_change;
    for (var_bind& binding : pdu.variables)
        binding.set_string(ASN_OCTET_STRING, reinterpret_cast<const BYTE*>(value.data()), value.size());
    return encode(pdu);
}

std::string first_value(const std::unique_ptr<pdu_record>& response)
{
    if (!response || response->variables.empty())
        return "<none>";
    const Bytes& value = response->variables[0].value;
    return std::string(value.begin(), value.end());
}

int session_count()
{
    std::vector<pollfd> fds;
    int timeout = 0;
    int block = 1;
    // The return value is used as the count of open sessions, since opening one raises it by one.
    // Afterwards, block still 1 means no deadline is pending; block 0 means timeout holds
    // milliseconds to the next deadline.
    return session_select_info(fds, timeout, block);
}

// On a test's clock the waits of a silent agent take no real time: the clock advances by exactly the
// waits of 1, 1, 1, 2 and 4 times the first timeout.
TEST(Session, SilentPeerTimesOutAfterFiveTransmissions)
{
    // While the override is installed, the session's waits advance this clock instead of sleeping.
    CAfxManualClock clock(0, 100000);
    CAfxClockOverride use(&clock);
    UdpPeer silent;
    Session session(silent.port(), -1, -1); // the defaults: five transmissions, one second
    auto start = std::chrono::steady_clock::now();
    std::unique_ptr<pdu_record> response;
    EXPECT_EQ(sync_request(session.get(), get_request(), response), SYNC_TIMEOUT);
    // Staying under two seconds of real time shows the nine simulated seconds of waiting were
    // never slept.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(response, nullptr);
    // Worked out: 1 + 1 + 1 + 2 + 4 = 9 waits of the 1000 ms default, added to the starting tick
    // count of 100000.
    EXPECT_EQ(AfxGetTickCount64(), 100000u + 9 * 1000);

    Bytes datagram;
    sockaddr_in from{};
    std::vector<LONG> ids;
    // A receive timeout of 0 only drains datagrams already queued. Every transmission is expected
    // to reuse the first request id.
    while (silent.receive(datagram, from, 0))
        ids.push_back(decode(datagram).request_id);
    ASSERT_EQ(ids.size(), 5u);
    for (LONG id : ids)
        EXPECT_EQ(id, ids[0]);
}

TEST(Session, RetriesSettingCountsTransmissions)
{
    UdpPeer silent;
    // A 10 ms wait with retries set to 2 gives exactly two datagrams, so retries counts
    // transmissions, not extra attempts.
    Session session(silent.port(), 10000, 2);
    std::unique_ptr<pdu_record> response;
    EXPECT_EQ(sync_request(session.get(), get_request(), response), SYNC_TIMEOUT);
    Bytes datagram;
    sockaddr_in from{};
    int count = 0;
    while (silent.receive(datagram, from, 0))
        ++count;
    EXPECT_EQ(count, 2);
}

TEST(Session, AgentAnswersAndTheDefaultCommunityIsPublic)
{
    UdpPeer agent;
    std::string community;
    std::thread responder(
        [&]
        {
            Bytes request;
            sockaddr_in from{};
            // If nothing arrives, the thread returns without answering and sync_request would time
            // out instead of hanging the test.
            if (!agent.receive(request, from))
                return;
            pdu_record decoded = decode(request);
            community.assign(decoded.community.begin(), decoded.community.end());
            agent.send_to(answer(request, "router one"), from);
        });
    // The session opens after the responder starts, which then blocks in receive until the request
    // arrives. community is read only after join.
    Session session(agent.port());
    std::unique_ptr<pdu_record> response;
    EXPECT_EQ(sync_request(session.get(), get_request(), response), SYNC_SUCCESS);
    responder.join();
    EXPECT_EQ(first_value(response), "router one");
    EXPECT_EQ(response->variables[0].name, kSysDescr);
    // The settings never name a community, yet the request carries "public".
    EXPECT_EQ(community, "public");
}

TEST(Session, AnswersFromAnyOtherEndpointAreIgnored)
{
    UdpPeer agent;
    UdpPeer other_port;
    // This peer shares the agent's port but binds a different loopback address. other_port shares
    // the agent's address but not its port, so each forgery differs in exactly one part of the
    // endpoint.
    UdpPeer other_address("127.0.0.2", agent.port());
    ASSERT_TRUE(other_address.bound());
    std::thread responder(
        [&]
        {
            Bytes request;
            sockaddr_in from{};
            if (!agent.receive(request, from))
                return;
            other_port.send_to(answer(request, "forged by port"), from);
            other_address.send_to(answer(request, "forged by address"), from);
            // The pause lets both forged datagrams arrive first, so the test shows they are
            // skipped rather than just beaten by the genuine one.
            std::this_thread::sleep_for(20ms);
            agent.send_to(answer(request, "genuine"), from);
        });
    Session session(agent.port());
    std::unique_ptr<pdu_record> response;
    EXPECT_EQ(sync_request(session.get(), get_request(), response), SYNC_SUCCESS);
    responder.join();
    EXPECT_EQ(first_value(response), "genuine");
}

TEST(Session, ForgedAnswersAloneLeadToTimeout)
{
    UdpPeer agent;
    UdpPeer forger;
    std::atomic<bool> done{false};
    std::thread responder(
        [&]
        {
            Bytes request;
            sockaddr_in from{};
            if (!agent.receive(request, from))
                return;
            // A steady stream of ignored datagrams must not hold the request past its timeout.
            while (!done)
            {
                // A forged datagram arrives every 2 ms, far more often than the 20 ms wait. The
                // session must not restart its wait for any of them.
                forger.send_to(answer(request, "forged"), from);
                std::this_thread::sleep_for(2ms);
            }
        });
    Session session(agent.port(), 20000, 2);
    std::unique_ptr<pdu_record> response;
    EXPECT_EQ(sync_request(session.get(), get_request(), response), SYNC_TIMEOUT);
    // done is set only after sync_request returns, which ends the forging loop so join can finish.
    done = true;
    responder.join();
}

TEST(Session, OtherIdsAndNonResponsesAreNotTakenAsTheAnswer)
{
    UdpPeer agent;
    std::thread responder(
        [&]
        {
            Bytes request;
            sockaddr_in from{};
            if (!agent.receive(request, from))
                return;
            // Both this answer with a shifted id and the GET after it come before the real answer,
            // and the session must pass over both.
            agent.send_to(answer(request, "late answer", SNMP_MSG_RESPONSE, 1000), from);
            agent.send_to(answer(request, "a request", SNMP_MSG_GET), from);
            agent.send_to(answer(request, "the answer"), from);
        });
    Session session(agent.port());
    std::unique_ptr<pdu_record> response;
    EXPECT_EQ(sync_request(session.get(), get_request(), response), SYNC_SUCCESS);
    responder.join();
    EXPECT_EQ(first_value(response), "the answer");
}

TEST(Session, RetransmissionIsAnswered)
{
    UdpPeer agent;
    std::vector<LONG> ids;
    std::thread responder(
        [&]
        {
            Bytes request;
            sockaddr_in from{};
            // The first two transmissions go unanswered, and the third is answered with the last
            // request received. ids is only read after join.
            while (ids.size() < 3 && agent.receive(request, from))
                ids.push_back(decode(request).request_id);
            agent.send_to(answer(request, "third time"), from);
        });
    // With a 20 ms wait and default retries, the third transmission arrives while two more are
    // still possible.
    Session session(agent.port(), 20000);
    std::unique_ptr<pdu_record> response;
    EXPECT_EQ(sync_request(session.get(), get_request(), response), SYNC_SUCCESS);
    responder.join();
    EXPECT_EQ(first_value(response), "third time");
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_TRUE(ids[0] == ids[1] && ids[1] == ids[2]);
}

TEST(Session, UndecodableAnswerFromThePeerIsReported)
{
    UdpPeer agent;
    std::thread responder(
        [&]
        {
            Bytes request;
            sockaddr_in from{};
            if (!agent.receive(request, from))
                return;
            // A complete wrapper without a PDU.
            agent.send_to(hex_bytes("30 0B 02 01 00 04 06 70 75 62 6C 69 63"), from);
            // The next request is answered properly.
            while (agent.receive(request, from))
            {
                // The second request carries two bindings, which tells it apart from any
                // retransmission of the first.
                if (decode(request).variables.size() == 2)
                {
                    agent.send_to(answer(request, "recovered"), from);
                    break;
                }
            }
        });
    // Time enough for the responder thread on a loaded machine; no time-out is expected here.
    Session session(agent.port(), 2000000, 1);
    std::unique_ptr<pdu_record> response;
    int code = 0;
    // snmp_error runs the call and returns the reported text, storing the code in code. The
    // malformed datagram is reported as an error, not skipped.
    EXPECT_EQ(snmp_error([&] { sync_request(session.get(), get_request(), response); }, &code),
              "Unrecognizable or unauthentic packet received");
    EXPECT_EQ(code, SNMP_EXCEPTION_CODE);

    auto second = get_request();
    // The extra binding is what the responder checks for before sending "recovered".
    pdu_add_null_var(*second, kSysDescr.data(), kSysDescr.size());
    EXPECT_EQ(sync_request(session.get(), std::move(second), response), SYNC_SUCCESS);
    EXPECT_EQ(first_value(response), "recovered");
    // The responder only leaves its loop after answering, so join waits for the second exchange.
    responder.join();
}

TEST(Session, RequestIdsAreRandomPerThreadAndCountUp)
{
    UdpPeer silent;
    auto two_ids = [&](std::vector<LONG>& ids)
    {
        // Each thread opens its own session because sessions cannot be used across threads.
        // session_send returns the request id and 0 on failure.
        Session session(silent.port());
        ids.push_back(session_send(session.get(), get_request()));
        ids.push_back(session_send(session.get(), get_request()));
    };
    std::vector<LONG> first, second;
    std::thread a(two_ids, std::ref(first));
    std::thread b(two_ids, std::ref(second));
    a.join();
    b.join();
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_GT(first[0], 0);
    // Consecutive sends on a thread take consecutive ids.
    EXPECT_EQ(first[1], first[0] + 1);
    EXPECT_EQ(second[1], second[0] + 1);
    // Threads started in the same instant draw different ids.
    EXPECT_NE(first[0], second[0]);
}

TEST(Session, SessionsBelongToTheirThread)
{
    UdpPeer silent;
    Session session(silent.port());
    std::thread other(
        [&]
        {
            // For a thread that does not own it, the session is unknown: send and close return 0,
            // the error number is SESSION_ERR_BAD_SESSION, and the local port reads 0.
            EXPECT_EQ(session_send(session.get(), get_request()), 0);
            EXPECT_EQ(session_error_number(), SESSION_ERR_BAD_SESSION);
            std::unique_ptr<pdu_record> response;
            EXPECT_EQ(sync_request(session.get(), get_request(), response), SYNC_ERROR);
            EXPECT_EQ(session_close(session.get()), 0);
            EXPECT_EQ(session_local_port(session.get()), 0);
        });
    other.join();
    // The owning thread still sees a bound port, so the other thread's close had no effect.
    EXPECT_NE(session_local_port(session.get()), 0);
}

TEST(Session, SessionsCloseWhenTheirThreadEnds)
{
    std::uint16_t port = 0;
    std::thread owner(
        [&]
        {
            session_settings settings;
            settings.peer_name = "127.0.0.1";
            settings.remote_port = 9;
            // While this session holds its local port, a second bind on that port must fail.
            session_settings* session = session_open(settings); // left open on purpose
            port = session_local_port(session);
            UdpPeer in_use("0.0.0.0", port);
            EXPECT_FALSE(in_use.bound());
        });
    owner.join();
    ASSERT_NE(port, 0);
    // Binding now succeeds, which shows the session was closed when its thread ended.
    UdpPeer reuse("0.0.0.0", port);
    EXPECT_TRUE(reuse.bound());
}

TEST(Session, CloseDiscardsOutstandingRequests)
{
    UdpPeer silent;
    session_settings settings;
    settings.peer_name = "127.0.0.1";
    settings.remote_port = silent.port();
    sync_setup(settings);
    // before accounts for sessions already open, so only the change is checked.
    int before = session_count();
    session_settings* session = session_open(settings);
    EXPECT_EQ(session_count(), before + 1);
    EXPECT_NE(session_send(session, get_request()), 0);
    // Close returns 1 and drops the outstanding request. Closing the same pointer again is refused
    // with 0 and SESSION_ERR_BAD_SESSION.
    EXPECT_EQ(session_close(session), 1);
    EXPECT_EQ(session_count(), before);
    EXPECT_EQ(session_close(session), 0);
    EXPECT_EQ(session_error_number(), SESSION_ERR_BAD_SESSION);
}

TEST(Session, OpenFailuresLeaveNoSession)
{
    int before = session_count();

    int code = 0;
    session_settings unknown;
    // Names under .invalid never resolve, so the lookup fails without depending on the network.
    unknown.peer_name = "no-such-host.invalid";
    EXPECT_EQ(snmp_error([&] { session_open(unknown); }, &code), "unknown host: no-such-host.invalid\n");
    EXPECT_EQ(code, SESSION_ERR_BAD_ADDRESS);
    EXPECT_EQ(session_error_number(), SESSION_ERR_BAD_ADDRESS);
    EXPECT_EQ(session_count(), before);

    // taken holds a port on every local address, so asking for it as the session's local port
    // makes bind fail.
    UdpPeer taken("0.0.0.0");
    session_settings conflict;
    conflict.peer_name = "127.0.0.1";
    conflict.local_port = taken.port();
    EXPECT_EQ(snmp_error([&] { session_open(conflict); }, &code), "bind: Address already in use\n");
    EXPECT_EQ(code, SESSION_ERR_BAD_LOCAL_PORT);
    EXPECT_EQ(session_error_number(), SESSION_ERR_BAD_LOCAL_PORT);
    EXPECT_EQ(session_count(), before);
}

TEST(Session, PduChecksBeforeSending)
{
    struct Case
    {
        const char* what;
        int version;
        const char* peer;
        int command;
        const char* error;
        int code;
    } cases[] = {
        {"no peer", SNMP_VERSION_1, nullptr, SNMP_MSG_GET, "No remote IP address specified", -3},
        {"inform over SNMPv1", SNMP_VERSION_1, "127.0.0.1", SNMP_MSG_INFORM,
         "Cant send SNMP PDU's in SNMPv2 message.", -1},
        {"SNMPv2 trap over SNMPv1", SNMP_VERSION_1, "127.0.0.1", SNMP_MSG_TRAP2,
         "Cant send SNMP PDU's in SNMPv2 message.", -1},
        {"old trap over SNMPv2", SNMP_VERSION_2, "127.0.0.1", SNMP_MSG_TRAP,
         "Cant send old Trap PDU in SNMPv2 message", -1},
        {"get-bulk without repetitions", SNMP_VERSION_1, "127.0.0.1", SNMP_MSG_GETBULK,
         "Invalid parameters for max_repetitions or non_repeaters", -1},
        {"SNMPv2 without parties", SNMP_VERSION_2, "127.0.0.1", SNMP_MSG_GET, "No source party specified",
         -3},
        {"no version", -1, "127.0.0.1", SNMP_MSG_GET, "No version specified", -3},
    };
    UdpPeer silent;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh session per case. The peer is null only in the "no peer" case, and version -1
        // only in the "no version" case.
        Session session(silent.port(), 200000, -1, c.version, c.peer);
        auto pdu = pdu_create(c.command);
        pdu_add_null_var(*pdu, kSysDescr.data(), kSysDescr.size());
        int code = 0;
        EXPECT_EQ(snmp_error([&] { session_send(session.get(), std::move(pdu)); }, &code), c.error);
        EXPECT_EQ(code, c.code);
    }
}

TEST(Session, PartiesMissingFromSessionAndPdu)
{
    const std::vector<oid> party = {1, 3, 6, 1, 6, 3, 3, 1, 3, 127, 0, 8, 7, 1};
    UdpPeer silent;
    struct Case
    {
        const char* what;
        bool source;
        bool destination;
        const char* error;
    } cases[] = {
        {"destination", true, false, "No destination party specified"},
        {"context", true, true, "No context specified"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        session_settings settings;
        settings.peer_name = "127.0.0.1";
        settings.remote_port = silent.port();
        settings.version = SNMP_VERSION_2;
        // The source is set in both cases, so the check moves on to the destination. With both
        // set, the missing piece is the context. Every case reports SESSION_ERR_BAD_ADDRESS.
        if (c.source)
        {
            settings.source_party = party.data();
            settings.source_party_length = static_cast<int>(party.size());
        }
        if (c.destination)
        {
            settings.destination_party = party.data();
            settings.destination_party_length = static_cast<int>(party.size());
        }
        Session session(settings);
        int code = 0;
        EXPECT_EQ(snmp_error([&] { session_send(session.get(), get_request()); }, &code), c.error);
        EXPECT_EQ(code, SESSION_ERR_BAD_ADDRESS);
    }
}

TEST(Session, UnbuildableFirstTransmissionIsAnErrorAndLeavesNoRequest)
{
    UdpPeer silent;
    Session session(silent.port());
    auto pdu = get_request();
    BYTE two[2] = {0, 1};
    // The second binding is what makes building fail, as the expected "Error building packet"
    // shows.
    pdu_add_var(*pdu, kSysDescr.data(), kSysDescr.size(), ASN_INTEGER, two, 2);
    int code = 0;
    EXPECT_EQ(snmp_error([&] { session_send(session.get(), std::move(pdu)); }, &code),
              "Error building packet");
    EXPECT_EQ(code, SESSION_ERR_GENERAL);
    // Nothing outstanding: no deadline is offered.
    std::vector<pollfd> fds;
    int timeout = 0;
    int block = 1;
    session_select_info(fds, timeout, block);
    // block left at 1 means no deadline is pending, so the failed send left nothing queued.
    EXPECT_EQ(block, 1);
}

TEST(Session, ErrorNumberTexts)
{
    EXPECT_STREQ(session_error_text(SESSION_ERR_GENERAL), "Unknown Error");
    EXPECT_STREQ(session_error_text(SESSION_ERR_BAD_LOCAL_PORT), "Invalid local port");
    EXPECT_STREQ(session_error_text(SESSION_ERR_BAD_ADDRESS), "Unknown host");
    EXPECT_STREQ(session_error_text(SESSION_ERR_BAD_SESSION), "Unknown session");
    // Numbers without their own text, here 0 and -5, fall back to the same text as
    // SESSION_ERR_GENERAL.
    EXPECT_STREQ(session_error_text(0), "Unknown Error");
    EXPECT_STREQ(session_error_text(-5), "Unknown Error");
}

TEST(Session, DefaultsAreFiveTransmissionsAndOneSecond)
{
    UdpPeer silent;
    Session session(silent.port(), -1, -1);
    // After -1 was passed, the stored settings read back the defaults: 5 transmissions and 1000000
    // microseconds.
    EXPECT_EQ(session.get()->retries, 5);
    EXPECT_EQ(session.get()->timeout, 1000000);
    ASSERT_NE(session_send(session.get(), get_request()), 0);
    std::vector<pollfd> fds;
    int timeout = 0;
    int block = 1;
    session_select_info(fds, timeout, block);
    // block 0 means the outstanding request offers a deadline.
    EXPECT_EQ(block, 0);
    EXPECT_GT(timeout, 500); // the first wait is one second, less the time since the send
    EXPECT_LE(timeout, 1000);
}

// Retransmissions follow after 1, 1, 1 and 2 times the first wait, and the request times out 4 times it
// after the fifth transmission: stepped on a test's clock, a millisecond early is too early.
TEST(Session, RetransmissionScheduleDoublesAfterTheThirdTransmission)
{
    // 150 ms per unit, passed to the session as 150000 microseconds.
    constexpr ULONGLONG unit = 150;
    CAfxManualClock clock(0, 5000);
    CAfxClockOverride use(&clock);
    UdpPeer silent;
    Session session(silent.port(), unit * 1000);
    ASSERT_NE(session_send(session.get(), get_request()), 0);

    auto transmissions = [&silent]
    {
        Bytes datagram;
        sockaddr_in from{};
        int count = 0;
        // Only the first receive waits for a datagram; later ones drain what is already queued.
        while (silent.receive(datagram, from, count == 0 ? 2000 : 0))
            ++count;
        return count;
    };
    auto next_wait = []
    {
        std::vector<pollfd> fds;
        int timeout = 0;
        int block = 1;
        session_select_info(fds, timeout, block);
        // Returns -1 when nothing is outstanding, otherwise milliseconds to the next deadline.
        return block == 1 ? -1 : timeout;
    };
    ASSERT_EQ(transmissions(), 1);
    // Worked out: retransmissions come 150, 300, 450 and 750 ms after the send, and the timeout at
    // 750 + 600 = 1350 ms. In each round, advancing one millisecond short leaves a 1 ms wait, and
    // the last millisecond fires it.
    for (ULONGLONG factor : {1, 1, 1, 2, 4})
    {
        SCOPED_TRACE(factor);
        EXPECT_EQ(next_wait(), static_cast<int>(factor * unit));
        clock.Advance(factor * unit - 1);
        session_timeout();
        EXPECT_EQ(next_wait(), 1);
        clock.Advance(1);
        session_timeout();
        // The last wait ends in the timeout instead of a sixth transmission, which the checks
        // after the loop confirm.
        if (factor != 4)
        {
            EXPECT_EQ(transmissions(), 1);
        }
    }
    EXPECT_EQ(next_wait(), -1); // timed out and removed
    Bytes datagram;
    sockaddr_in from{};
    EXPECT_FALSE(silent.receive(datagram, from, 0));
}

// A party-based answer naming a source party that is not configured is dropped by the decoder and the
// session layer reports it.
TEST(Session, AnswerFromAnUnknownSourcePartyIsReported)
{
    auto make_party = [](oid last)
    {
        // A party with neither authentication nor privacy, stored in the shared party tables; only
        // the last arc differs between the two parties.
        std::vector<oid> identity = {1, 3, 6, 1, 6, 3, 3, 1, 3, 127, 0, 8, 2, last};
        party_store(identity.data(), identity.size(),
                    [](party_entry& party)
                    {
                        party.auth_protocol = SNMP_AUTH_NONE;
                        party.priv_protocol = SNMP_PRIV_NONE;
                    });
        return identity;
    };
    std::vector<oid> agent_party = make_party(1);
    std::vector<oid> manager_party = make_party(2);
    std::vector<oid> context = {1, 3, 6, 1, 6, 3, 3, 1, 4, 127, 0, 8, 2, 1};
    // Registers the context the session names, so only the answer's source party is unknown.
    context_add(context.data(), context.size());

    UdpPeer agent;
    std::thread responder(
        [&]
        {
            Bytes request;
            sockaddr_in from{};
            if (!agent.receive(request, from))
                return;
            pdu_record pdu = decode(request, SNMP_VERSION_2);
            // Swapping the parties makes the answer travel from the agent's party back to the
            // manager's.
            std::swap(pdu.source_party, pdu.destination_party);
            pdu.command = SNMP_MSG_RESPONSE;
            Bytes answer = encode(pdu);
            // The last byte of the source party's identity (the agent, in the management header) names a
            // party nobody configured.
            Bytes pattern(64);
            std::size_t room = pattern.size();
            BYTE* end =
                ber_build_objid(pattern.data(), room, ASN_OBJECT_ID, agent_party.data(), agent_party.size());
            // end minus the start gives the length of the encoded identity, which becomes the
            // search pattern.
            pattern.resize(static_cast<std::size_t>(end - pattern.data()));
            auto found = std::search(answer.begin(), answer.end(), pattern.begin(), pattern.end());
            if (found != answer.end())
                *(found + static_cast<std::ptrdiff_t>(pattern.size()) - 1) = 0x63;
            agent.send_to(answer, from);
        });

    session_settings settings;
    settings.peer_name = "127.0.0.1";
    settings.remote_port = agent.port();
    // A 200 ms wait with default retries, so the report arrives well before any timeout.
    settings.timeout = 200000;
    settings.version = SNMP_VERSION_2;
    settings.source_party = manager_party.data();
    settings.source_party_length = static_cast<int>(manager_party.size());
    settings.destination_party = agent_party.data();
    settings.destination_party_length = static_cast<int>(agent_party.size());
    settings.context = context.data();
    settings.context_length = static_cast<int>(context.size());
    Session session(settings);
    std::unique_ptr<pdu_record> response;
    int code = 0;
    EXPECT_EQ(snmp_error([&] { sync_request(session.get(), get_request(), response); }, &code),
              "Unrecognizable or unauthentic packet received");
    EXPECT_EQ(code, SNMP_EXCEPTION_CODE);
    responder.join();
}

// A party-based session authenticated with MD5 against an agent that answers from the same party tables.
TEST(Session, AuthenticatedPartySessionEndToEnd)
{
    auto make_party = [](oid last, BYTE seed)
    {
        std::vector<oid> identity = {1, 3, 6, 1, 6, 3, 3, 1, 3, 127, 0, 8, 1, last};
        // Both parties use MD5 and are stored in tables shared by both sides in this process. The
        // responder's decode and the session's check of the answer therefore use the same keys.
        party_store(identity.data(), identity.size(),
                    [seed](party_entry& party)
                    {
                        party.auth_protocol = SNMP_AUTH_MD5;
                        party.priv_protocol = SNMP_PRIV_NONE;
                        party.auth_private_key.fill(seed);
                        party.lifetime = 300;
                        party_set_clock(party, 500);
                    });
        return identity;
    };
    std::vector<oid> agent_party = make_party(1, 0xA5);
    std::vector<oid> manager_party = make_party(2, 0x5A);
    std::vector<oid> context = {1, 3, 6, 1, 6, 3, 3, 1, 4, 127, 0, 8, 1, 1};
    context_add(context.data(), context.size());

    UdpPeer agent;
    std::thread responder(
        [&]
        {
            Bytes request;
            sockaddr_in from{};
            if (!agent.receive(request, from))
                return;
            pdu_record pdu = decode(request, SNMP_VERSION_2);
            std::swap(pdu.source_party, pdu.destination_party);
            pdu.command = SNMP_MSG_RESPONSE;
            // Replaces the request's null value, so the final check proves the value crossed the
            // authenticated exchange.
            pdu.variables[0].set_unsigned(SNMP_TIMETICKS, 4711);
            agent.send_to(encode(pdu), from);
        });

    session_settings settings;
    settings.peer_name = "127.0.0.1";
    settings.remote_port = agent.port();
    settings.version = SNMP_VERSION_2;
    settings.source_party = manager_party.data();
    settings.source_party_length = static_cast<int>(manager_party.size());
    settings.destination_party = agent_party.data();
    settings.destination_party_length = static_cast<int>(agent_party.size());
    settings.context = context.data();
    settings.context_length = static_cast<int>(context.size());
    Session session(settings);
    std::unique_ptr<pdu_record> response;
    EXPECT_EQ(sync_request(session.get(), get_request(), response), SYNC_SUCCESS);
    responder.join();
    ASSERT_TRUE(response);
    EXPECT_EQ(response->version, SNMP_VERSION_2);
    // The answer's source party being the agent's shows the swap survived authentication and
    // decoding.
    EXPECT_EQ(response->source_party, agent_party);
    EXPECT_EQ(response->variables[0].unsigned_value(), 4711u);
}

} // namespace
