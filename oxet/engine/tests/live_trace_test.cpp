// Live traces against a fake trace facility on loopback: the login and the
// request bytes, records into the analysis data file, its replay, and the
// failures of the connection.
#include "engine_test_support.h"

#include <sys/stat.h>

namespace oxet_test
{
namespace
{

// START_TRACE with the default sizes and facility name, written out by hand.
const Bytes START_TRACE_BYTES = {
    0x08, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, // message type 1
    0x08, 0x00, 0x09, 0x00, 0x03, 'T',  'R',  'C',  // facility name
    0x08, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, // 0
    0x08, 0x00, 0x0D, 0x00, 0x05, 0x00, 0x00, 0x00, // 5
    0x08, 0x00, 0x0E, 0x00, 0xDC, 0x05, 0x00, 0x00, // capture size 1500
    0x08, 0x00, 0x1D, 0x00, 0x21, 0x06, 0x00, 0x00, // buffer size 1569
    0x08, 0x00, 0x1E, 0x00, 0x05, 0x00, 0x00, 0x00, // maximum buffers 5
    0x08, 0x00, 0x0F, 0x00, 0x05, 0x00, 0x00, 0x00, // item 15
};

// TRACE_ON for slot `slot` of a run with trace identifier 0x1234, without
// tracepoint definitions (an empty item list).
Bytes TraceOnBytes(std::uint32_t slot, bool last)
{
    // Builds the request by concatenating items in a fixed order, and only the slot and the last
    // flag vary. The fake facility sizes its reads with this function's result, so the engine's
    // request must match it in length as well as in content.
    return Concat({
        Item(1, 3),
        Item(4, 0x1234),
        {0x04, 0x00, 0x19, 0x00},
        Item(16, last ? 1 : 0),
        Item(17, slot),
        ItemBytes(18, Bytes(8, 0xFF)),
        Item(19, 0),
        Item(20, 0),
        Item(21, 0),
        Item(22, 0),
    });
}

// The facility's answer to START_TRACE. The checks on router_type 26 and trace_id 0x1234 come from
// the values of these items. The first test also expects these exact bytes at the head of the data
// file.
const Bytes START_RESPONSE = Concat({Item(1, 2), Item(47, 26), Item(4, 0x1234), Item(23, 1)});
// The answer to each TRACE_ON request. The two-tracepoint test writes it twice back to back,
// before any record, so the engine must read every response from the same stream before it reads
// records.
const Bytes ON_RESPONSE =
    Concat({Item(1, 4), Item(4, 0x1234), Item(28, 1), Item(23, 1), ItemBytes(24, {}), ItemBytes(25, {})});

// Each test builds a FakeFacility whose handler plays the facility's side on one accepted socket.
// UsePort points the engine at that facility. After Join, the test inspects the status, context,
// display and files.
class LiveTraceTest : public EngineTest
{
protected:
    void SetUp() override
    {
        // Runs the base setup before the extra settings below, because they use dir; each
        // ScopedEnv stays in env until the fixture is destroyed.
        EngineTest::SetUp();
        // The exchanged bytes are those of tracepoints without definitions: the
        // site data installed beside the build's programs must not decide them.
        env.push_back(
            std::make_unique<ScopedEnv>("OXET_TRACEPOINTS", dir.Path("no-tracepoints.dat").c_str()));
        // Event data is pointed at the test directory for the same reason as the tracepoints.
        env.push_back(std::make_unique<ScopedEnv>("OXET_EVENTS", dir.Path("no-events.dat").c_str()));
    }
    // Keeps the port text in the member port rather than in a local, so the c_str() pointer given
    // to ScopedEnv stays valid after this returns.
    void UsePort(const FakeFacility& facility)
    {
        port = std::to_string(facility.Port());
        env.push_back(std::make_unique<ScopedEnv>("OXET_PORT", port.c_str()));
    }
    std::string port;
};

// The exchange runs in this order: login, a one-byte reply, START_TRACE, its response, one
// TRACE_ON, then the on-response with five chunks. Two of the chunks (the eight-byte block and
// item 99) are not records, and the checks below show they are neither counted nor written to the
// file.
TEST_F(LiveTraceTest, ExchangesExactBytesAndRecordsReplayableData)
{
    Bytes login, startTrace, traceOn;
    const Bytes records =
        Concat({Record(0x0100, 1, {0x45, 0x00, 0x00, 0x1C}), Record(0x0100, 2, Bytes(40, 0xAB)),
                Bytes{19, 0, 0, 0, 0, 0, 0, 0}, ItemBytes(99, Bytes(6, 1)), Record(0x0100, 3, {0x01, 0x02})});
    // Runs on the facility side and captures the three requests into the locals. They may be read
    // only after facility.Join().
    FakeFacility facility(
        [&](int fd)
        {
            login = ReadLogin(fd);
            // A single zero byte accepts the login; the refusal test sends 1 instead.
            WriteAll(fd, {0});
            startTrace = ReadExactly(fd, START_TRACE_BYTES.size());
            WriteAll(fd, START_RESPONSE);
            // A single tracepoint gives one request: slot 0, marked last.
            traceOn = ReadExactly(fd, TraceOnBytes(0, true).size());
            // The records follow the on-response in the same write. The handler then returns and
            // the connection ends, which the engine reports as WSAEDISCON.
            WriteAll(fd, Concat({ON_RESPONSE, records}));
        });
    UsePort(facility);
    std::string data = dir.Path("trace.dat");

    // The node argument gives an address, a remote user and password, and after the colon the
    // tracepoint names. The expected login below shows how each part is sent.
    Args live{"-l", "127.0.0.1/operator/secret:IP", data};
    std::uint32_t status = Run(live);
    // Join waits for the handler, so the captured requests are complete before they are compared.
    facility.Join();

    // The login is NUL-separated fields behind a leading NUL: the local user name, the remote
    // user, and the command with the password after -P.
    EXPECT_EQ(FromString(Literal("\0tester\0operator\0cml -P secret\0")), login);
    EXPECT_EQ(START_TRACE_BYTES, startTrace);
    EXPECT_EQ(TraceOnBytes(0, true), traceOn);
    EXPECT_NE(std::string::npos, standardOutput.find("\n-OXET- waiting for tracepoints to activate..."));
    // The router closing the connection ends the trace as a failure.
    EXPECT_EQ(OXET_SEND_RECEIVE_FAILED, status);
    // Only the three records count as received and displayed; the two other chunks raise neither
    // counter.
    EXPECT_EQ(3u, context.packets_received);
    EXPECT_EQ(3u, context.packets_displayed);
    EXPECT_EQ(26, context.router_type);
    EXPECT_EQ(0x1234u, context.trace_id);
    std::string text = display.Text();
    EXPECT_NE(std::string::npos, text.find("\n-OXET- tracing on node 127.0.0.1 using TCP"));
    EXPECT_NE(std::string::npos, text.find("\n-OXET- tracepoint-0 is \"IP\""));
    EXPECT_NE(std::string::npos, text.find("\n-OXET- 1 tracepoint being traced to the display window\n\n"));
    // The first record's four data bytes appear in the display as hex, 45 00 00 1C giving
    // 4500001C.
    EXPECT_NE(std::string::npos, text.find("|4500001C "));
    // 10101 is the Windows Sockets number named WSAEDISCON. The closed connection is reported
    // under the recv step.
    EXPECT_NE(std::string::npos, text.find("\n-OXET Error- recv: (10101), WSAEDISCON"));
    EXPECT_NE(std::string::npos, text.find("\n-OXET Error- trace aborted"));
    // The summary line is matched through an explicit format, so the column widths 32, 8 and 25
    // are part of the check.
    EXPECT_NE(std::string::npos,
              text.find(oxet_format("\n %-32s%-8d %-25s", "Packets received:", 3, "Bytes received:")));

    // The data file holds the start response's items and the three records.
    Bytes expected = START_RESPONSE;
    // The expected file is the start response followed by the three records in arrival order. The
    // ON_RESPONSE and the two non-record chunks are left out.
    for (const Bytes& record : {Record(0x0100, 1, {0x45, 0x00, 0x00, 0x1C}),
                                Record(0x0100, 2, Bytes(40, 0xAB)), Record(0x0100, 3, {0x01, 0x02})})
    {
        expected.insert(expected.end(), record.begin(), record.end());
    }
    EXPECT_EQ(expected, ReadFile(data));
    // Captured traffic is the owner's only.
    struct stat file;
    ASSERT_EQ(0, stat(data.c_str(), &file));
    // The mask 07777 drops the file-type bits, so only the permission bits are compared; 0600 is
    // read and write for the owner alone.
    EXPECT_EQ(0600u, file.st_mode & 07777);

    // Replays the file just written with -a and no facility. The counters and router type must
    // come back the same from the file alone.
    Args replay{"-a", data};
    EXPECT_EQ(OXET_OK, Run(replay));
    EXPECT_EQ(3u, context.packets_received);
    EXPECT_EQ(26, context.router_type);
    EXPECT_NE(std::string::npos, display.Text().find("-OXET- START_TRACE_RESPONSE(2) message received"));
}

// Two tracepoint names give two TRACE_ON requests, slot 0 not last and then slot 1 last. Both
// answers arrive only after the second request.
TEST_F(LiveTraceTest, TwoTracepointsSendTwoRequestsAndReadResponsesInTheStream)
{
    Bytes first, second;
    std::chrono::steady_clock::duration gap{};
    FakeFacility facility(
        [&](int fd)
        {
            ReadLogin(fd);
            WriteAll(fd, {0});
            ReadExactly(fd, START_TRACE_BYTES.size());
            WriteAll(fd, START_RESPONSE);
            first = ReadExactly(fd, TraceOnBytes(0, false).size());
            auto firstArrived = std::chrono::steady_clock::now();
            second = ReadExactly(fd, TraceOnBytes(1, true).size());
            gap = std::chrono::steady_clock::now() - firstArrived;
            // Both ON_RESPONSEs and one record go in a single write. The engine must consume both
            // responses from the stream and count only the record.
            WriteAll(fd, Concat({ON_RESPONSE, ON_RESPONSE, Record(0x0101, 1, {0x11})}));
        });
    UsePort(facility);

    Args live{"-l", "127.0.0.1:IP,OSPF"};
    // The status is not checked here; only the request bytes, their timing and the counters are.
    Run(live);
    facility.Join();

    EXPECT_EQ(TraceOnBytes(0, false), first);
    EXPECT_EQ(TraceOnBytes(1, true), second);
    // The lower bound of 900 ms allows for timer slack while still showing a wait between the two
    // requests.
    EXPECT_GE(gap, std::chrono::milliseconds(900)); // one second between the requests
    EXPECT_EQ(1u, context.packets_received);
    EXPECT_EQ(2, context.tracepoint_count);
}

// With no user or password in the node argument, the remote user field is empty and the command
// has no -P part.
TEST_F(LiveTraceTest, EmptyPasswordSendsThePlainCommand)
{
    Bytes login;
    FakeFacility facility(
        [&](int fd)
        {
            login = ReadLogin(fd);
            WriteAll(fd, {0});
            // The handler returns after START_TRACE, ending the run; only the login bytes are
            // checked.
            ReadExactly(fd, START_TRACE_BYTES.size());
        });
    UsePort(facility);

    Args live{"-l", "127.0.0.1:IP"};
    Run(live);
    facility.Join();
    EXPECT_EQ(FromString(Literal("\0tester\0\0cml\0")), login);
}

// Calls the login builder directly with an empty user and password. A 17-character USER is cut to
// its first 12 characters, abcdefghijkl.
TEST_F(LiveTraceTest, LocalUserNameIsCutAtTwelveCharacters)
{
    env.push_back(std::make_unique<ScopedEnv>("USER", "abcdefghijklmnopq"));
    std::string request = soc_login_request("", "");
    EXPECT_EQ(Literal("\0abcdefghijkl\0\0cml\0"), request);
}

// A nonzero reply byte refuses the login. The run must fail with CONNECT_FAILED and leave no
// connection behind.
TEST_F(LiveTraceTest, RefusedLoginFailsAndLeavesNoConnection)
{
    FakeFacility facility(
        [&](int fd)
        {
            ReadLogin(fd);
            WriteAll(fd, {1});
        });
    UsePort(facility);

    Args live{"-l", "127.0.0.1:IP"};
    EXPECT_EQ(OXET_CONNECT_FAILED, Run(live));
    facility.Join();
    std::string text = display.Text();
    // The refused login is reported with code 0 followed by an empty name.
    EXPECT_NE(std::string::npos, text.find("\n-OXET Error- login: (0), "));
    EXPECT_NE(std::string::npos, text.find("\n-OXET Error- failed to connect to object"));
    // The connection id is back to 0 after the failure.
    EXPECT_EQ(0u, context.connection_id);
    // soc_find must return null for every number from 1 to 63.
    for (std::uint32_t number = 1; number < 64; ++number)
    {
        EXPECT_EQ(nullptr, soc_find(number));
    }
}

// A node containing a letter is looked up by name, not parsed as an address. Reaching the loopback
// facility through localhost shows the lookup took place.
TEST_F(LiveTraceTest, NodeNameWithALetterIsLookedUp)
{
    FakeFacility facility(
        [&](int fd)
        {
            ReadLogin(fd);
            WriteAll(fd, {1});
        });
    UsePort(facility);

    Args live{"-l", "localhost:IP"};
    EXPECT_EQ(OXET_CONNECT_FAILED, Run(live));
    facility.Join();
    // The name resolved to the loopback facility, which refused the login.
    EXPECT_NE(std::string::npos, display.Text().find("\n-OXET Error- login: (0), "));
}

TEST_F(LiveTraceTest, EndOfStreamDuringLoginIsAFailure)
{
    // The handler reads the login and returns without a reply byte. The engine sees the end of the
    // stream while it waits for the status, and reports WSAEDISCON under login.
    FakeFacility facility([&](int fd) { ReadLogin(fd); });
    UsePort(facility);

    Args live{"-l", "127.0.0.1:IP"};
    EXPECT_EQ(OXET_CONNECT_FAILED, Run(live));
    facility.Join();
    EXPECT_NE(std::string::npos, display.Text().find("\n-OXET Error- login: (10101), WSAEDISCON"));
}

// The start response ends after two items. The result is SEND_RECEIVE_FAILED, unlike the
// INVALID_MESSAGE returned for a wrong message type below.
TEST_F(LiveTraceTest, EndOfStreamDuringStartResponseIsAFailure)
{
    FakeFacility facility(
        [&](int fd)
        {
            ReadLogin(fd);
            WriteAll(fd, {0});
            ReadExactly(fd, START_TRACE_BYTES.size());
            WriteAll(fd, Concat({Item(1, 2), Item(4, 7)})); // no status item, then the end
        });
    UsePort(facility);

    Args live{"-l", "127.0.0.1:IP"};
    EXPECT_EQ(OXET_SEND_RECEIVE_FAILED, Run(live));
    facility.Join();
    EXPECT_NE(std::string::npos, display.Text().find("\n-OXET Error- error receiving START_RESPONSE"));
}

// Items of 600, 3000 and 2000 bytes must be consumed whole. If any were read short, the later
// trace_id item and the record would be misread, so trace_id 9 and one received packet show the
// stream stayed aligned.
TEST_F(LiveTraceTest, LongItemsAreReadInFullAndTheStreamStaysInStep)
{
    FakeFacility facility(
        [&](int fd)
        {
            ReadLogin(fd);
            WriteAll(fd, {0});
            ReadExactly(fd, START_TRACE_BYTES.size());
            WriteAll(fd, Concat({Item(1, 2), ItemBytes(50, Bytes(600, 0x5A)), Item(4, 9), Item(23, 1)}));
            ReadExactly(fd, TraceOnBytes(0, true).size());
            WriteAll(fd, Concat({Item(1, 4), Item(28, 1), ItemBytes(24, {}), ItemBytes(25, {}),
                                 ItemBytes(1, Bytes(3000, 0x08)), ItemBytes(47, Bytes(2000, 0x13)),
                                 Record(0x0100, 1, {0x42})}));
        });
    UsePort(facility);

    Args live{"-l", "127.0.0.1:IP"};
    Run(live);
    facility.Join();
    EXPECT_EQ(9u, context.trace_id);
    EXPECT_EQ(1u, context.packets_received);
    EXPECT_NE(std::string::npos, display.Text().find("-OXET- Unknown(0) message received"));
}

// Tag 77 is not accepted in an on-response. The engine reports the tag, then the failed
// ON_RESPONSE, and returns INVALID_MESSAGE.
TEST_F(LiveTraceTest, UnexpectedTagInTheOnResponse)
{
    FakeFacility facility(
        [&](int fd)
        {
            ReadLogin(fd);
            WriteAll(fd, {0});
            ReadExactly(fd, START_TRACE_BYTES.size());
            WriteAll(fd, START_RESPONSE);
            ReadExactly(fd, TraceOnBytes(0, true).size());
            WriteAll(fd, Concat({Item(1, 4), ItemBytes(77, Bytes(1000, 0x33))}));
            // Holds the facility's end open until the engine closes, so the failure comes from the
            // bad tag and not from the end of the stream.
            WaitForClose(fd);
        });
    UsePort(facility);

    Args live{"-l", "127.0.0.1:IP"};
    EXPECT_EQ(OXET_INVALID_MESSAGE, Run(live));
    facility.Join();
    std::string text = display.Text();
    EXPECT_NE(std::string::npos, text.find("\n-OXET Error- invalid message TAG received"));
    EXPECT_NE(std::string::npos, text.find("\n-OXET Error- error receiving ON_RESPONSE"));
}

// A start response whose message-type item carries 5 instead of 2 is rejected as an invalid trace
// message.
TEST_F(LiveTraceTest, InvalidStartResponse)
{
    FakeFacility facility(
        [&](int fd)
        {
            ReadLogin(fd);
            WriteAll(fd, {0});
            ReadExactly(fd, START_TRACE_BYTES.size());
            WriteAll(fd, Item(1, 5));
            WaitForClose(fd);
        });
    UsePort(facility);

    Args live{"-l", "127.0.0.1:IP"};
    EXPECT_EQ(OXET_INVALID_MESSAGE, Run(live));
    facility.Join();
    EXPECT_NE(std::string::npos, display.Text().find("\n-OXET Error- invalid trace message received"));
}

// The facility name is upper-cased, and TOOLONG is rejected in favour of the default TRC. A port
// that does not parse as a number falls back to 4998. Each later ScopedEnv overrides the earlier
// one.
TEST_F(LiveTraceTest, FacilityNameAndPortAreSettings)
{
    env.push_back(std::make_unique<ScopedEnv>("OXET_FACILITY", "xyz"));
    EXPECT_EQ("XYZ", oxet_facility_name());
    env.push_back(std::make_unique<ScopedEnv>("OXET_FACILITY", "TOOLONG"));
    EXPECT_EQ("TRC", oxet_facility_name());
    env.push_back(std::make_unique<ScopedEnv>("OXET_PORT", "5123"));
    EXPECT_EQ(5123, oxet_facility_port());
    env.push_back(std::make_unique<ScopedEnv>("OXET_PORT", "junk"));
    EXPECT_EQ(4998, oxet_facility_port());
}

// ECONNREFUSED is reported under its Windows Sockets number 10061 and its name.
TEST_F(LiveTraceTest, ConnectionRefusedIsReportedWithItsName)
{
    env.push_back(std::make_unique<ScopedEnv>("OXET_PORT", "1")); // nothing listens there
    Args live{"-l", "127.0.0.1:IP"};
    EXPECT_EQ(OXET_CONNECT_FAILED, Run(live));
    EXPECT_NE(std::string::npos, display.Text().find("\n-OXET Error- connect: (10061), WSAECONNREFUSED"));
}

TEST_F(LiveTraceTest, CorvaneTransportIsNotSupported)
{
    // Two colons after the node select the Corvane transport, as the display line shows. It is
    // refused before any connection is tried, so no facility is needed.
    Args live{"-l", "1.5::IP"};
    EXPECT_EQ(OXET_CONNECT_FAILED, Run(live));
    std::string text = display.Text();
    EXPECT_NE(std::string::npos, text.find("\n-OXET- tracing on node 1.5 using Corvane"));
    EXPECT_NE(std::string::npos, text.find("\n-OXET Error- Corvane transport not supported on Windows NT"));
    EXPECT_NE(std::string::npos, text.find("\n-OXET Error- failed to connect to object"));
}

// soc_error_from_errno maps errno values to Windows Sockets numbers, for example ETIMEDOUT to
// 10060, and soc_error_name names them. A number outside the table gives an empty name, not a null
// pointer.
TEST(SocketErrors, NamesFollowTheWindowsSocketsTable)
{
    EXPECT_STREQ("WSAECONNREFUSED", soc_error_name(soc_error_from_errno(ECONNREFUSED)));
    EXPECT_STREQ("WSAECONNRESET", soc_error_name(soc_error_from_errno(ECONNRESET)));
    EXPECT_STREQ("WSANO_DATA", soc_error_name(11004));
    EXPECT_STREQ("", soc_error_name(12345));
    EXPECT_EQ(10060, soc_error_from_errno(ETIMEDOUT));
}

} // namespace
} // namespace oxet_test
