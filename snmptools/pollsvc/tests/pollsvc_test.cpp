// pollsvc against the system's snmpd: the applet's line protocol over loopback TCP, reply by reply, and the
// service-control options carried out through a systemctl stub that records its arguments.
#include "netmgmt/mib.h"
#include "testing/line_client.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace std::chrono_literals;

// Prefix of the objects the agent serves: scalars sit under ".1.<object>.0", the circuit count at
// ".2.1.0" and the circuit cells at ".2.2.1.<column>.<row>". The tests also send it in GET
// commands.
const std::string kTollwise = ".1.3.6.1.4.1.88801.2.18.20.3.1";
// Holds '<', '>' and '&', so the exact comparisons in the GET and BOX tests show that pollsvc
// passes such characters through unchanged, ending with CR LF.
const char kDescription[] = "Orrindel <script>& router";

// The call-cost objects the agent serves: the box values, three circuits and the reset objects (-rw).
std::string AgentConfiguration()
{
    // One agent directive per line. testkit::SnmpAgent is built from the whole text at once.
    std::ostringstream lines;
    lines << "sysdescr " << kDescription << "\n";
    // Each pair of object number and value becomes a writable scalar. For example {30, 90} gives
    // "override -rw <prefix>.1.30.0 integer 90", which GETRESET later reports as its eleventh
    // value and SETRESET changes to 77.
    const std::pair<int, int> system[] = {{1, 2},   {2, 30},  {5, 500},  {7, 45},  {8, 600},
                                          {10, 30}, {11, 80}, {13, 100}, {15, 60}, {17, 1},
                                          {18, 2},  {19, 1},  {20, 120}, {30, 90}, {49, 1}};
    for (auto [object, value] : system)
        lines << "override -rw " << kTollwise << ".1." << object << ".0 integer " << value << "\n";
    // The circuit count is 3 and read-only. BOX reports it as its last value, and CIRCUITS reads
    // that many rows.
    lines << "override " << kTollwise << ".2.1.0 integer 3\n";
    // Each cell holds row * 100 + column, so row 2, column 7 answers 207. The CIRCUITS output can
    // then be checked value by value and in order.
    const int columns[] = {1, 4, 7, 8, 10, 12, 14};
    for (int row = 1; row <= 3; ++row)
        for (int column : columns)
            lines << "override " << kTollwise << ".2.2.1." << column << "." << row << " integer "
                  << row * 100 + column << "\n";
    return lines.str();
}

// One agent, one install and one running pollsvc are shared by every test of the fixture. A test
// can therefore meet connections that earlier tests left behind, or commands they already sent to
// the log.
class PollsvcTest : public ::testing::Test
{
protected:
    // The order matters: the install and its settings (the MIB path and the listener port) must
    // exist before the child starts, because the service reads them when it starts.
    static void SetUpTestSuite()
    {
        s_agent = std::make_unique<testkit::SnmpAgent>(AgentConfiguration());
        s_install = std::make_unique<testkit::TemporaryInstall>();
        testkit::TemporaryInstall::SetMachineString(SNMP_SETTINGS_KEY, "MIB", COMPILED_MIB);
        s_port = testkit::FreeTcpLoopbackPort();
        testkit::TemporaryInstall::SetMachineDword(SNMP_SETTINGS_KEY, "SNMP Applet Server Port", s_port);
        s_log = s_install->Path("pollsvc.log");
        // The shell only redirects the console texts into the log; it becomes pollsvc itself.
        s_service = std::make_unique<testkit::ChildProcess>(std::vector<std::string>{
            "/bin/sh", "-c", std::string("exec \"$0\" -debug > \"$1\""), POLLSVC_PROGRAM, s_log});
        // The tests begin only once the port accepts connections.
        testkit::WaitForListener(s_port);
    }
    // Releases the objects in the reverse order of their creation: the service process first, then
    // its install and then the agent it queries.
    static void TearDownTestSuite()
    {
        s_service.reset();
        s_install.reset();
        s_agent.reset();
    }

    // Fails each test at once if the agent reported a failure, so that a broken agent is not
    // mistaken for a fault in pollsvc.
    void SetUp() override { ASSERT_TRUE(s_agent->Failure().empty()) << s_agent->Failure(); }

    // A client with HOST and PORT set to the agent.
    static std::unique_ptr<testkit::LineClient> Connect()
    {
        // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions that
        // return void. A failed connection is still reported, and the client is still returned.
        auto client = std::make_unique<testkit::LineClient>(s_port);
        EXPECT_TRUE(client->Connected());
        EXPECT_EQ(client->Command("HOST 127.0.0.1"), "OK\r\n");
        EXPECT_EQ(client->Command("PORT " + std::to_string(s_agent->Port())), "OK\r\n");
        return client;
    }

    // Asks STATUS until it reports the count: connections of earlier tests may still be ending.
    static std::string StatusOnceSettled(testkit::LineClient& client, int clients)
    {
        // For example, clients = 2 expects exactly "2 clients active\r\n".
        const std::string expected = std::to_string(clients) + " clients active\r\n";
        std::string reply;
        // Tries up to 100 times, 20 ms apart, which is about two seconds. It returns the last
        // reply, so when the count never settles the caller's EXPECT shows the count that was last
        // seen.
        for (int attempt = 0; attempt < 100 && reply != expected; ++attempt)
        {
            if (attempt > 0)
                std::this_thread::sleep_for(20ms);
            reply = client.Command("STATUS");
        }
        return reply;
    }

    // Queries the agent directly, not through pollsvc, using SNMPv1 and the community public. -Oqv
    // prints only the value, so the result is, for example, "3\n".
    static std::string Agent(const std::string& tool, const std::string& oid)
    {
        return s_agent->Tool(tool, {"-v1", "-c", "public", "-Oqv", s_agent->Endpoint(), oid}).out;
    }

    // Static inline members hold the objects that SetUpTestSuite creates once for the whole suite.
    static inline std::unique_ptr<testkit::SnmpAgent> s_agent;
    static inline std::unique_ptr<testkit::TemporaryInstall> s_install;
    static inline std::unique_ptr<testkit::ChildProcess> s_service;
    static inline std::uint16_t s_port = 0;
    static inline std::string s_log;
};

TEST_F(PollsvcTest, SimpleCommandsAnswerTheirFixedTexts)
{
    // A raw client with no HOST or PORT set: none of these commands needs an agent.
    testkit::LineClient client(s_port);
    ASSERT_TRUE(client.Connected());
    // Each command is sent on its own, and its reply must match exactly.
    const std::pair<const char*, const char*> cases[] = {
        {"HOST 127.0.0.1", "OK\r\n"},    {"COMMUNITY public", "OK\r\n"},
        {"PORT 161", "OK\r\n"},          {"CLOSE", "OK\r\n"}, // not open
        {"host 127.0.0.1", "ERROR\r\n"},                      // commands are case-sensitive
        {"HOST", "ERROR\r\n"},                                // the keyword includes its blank
        {"STOP", "ERROR\r\n"},                                // only the service manager stops the service
        {"WHAT", "ERROR\r\n"},           {"", "ERROR\r\n"},
    };
    for (auto [command, reply] : cases)
        EXPECT_EQ(client.Command(command), reply) << command;
    // By now this is the test's only client, once the connections of earlier tests have ended.
    EXPECT_EQ(StatusOnceSettled(client, 1), "1 clients active\r\n");
}

TEST_F(PollsvcTest, StatusCountsTheConnectedClients)
{
    // Both clients stay connected until the test ends, so both are counted.
    auto first = Connect();
    auto second = Connect();
    EXPECT_EQ(StatusOnceSettled(*second, 2), "2 clients active\r\n");
}

TEST_F(PollsvcTest, GetAnswersTextsNumbersAndFailures)
{
    auto client = Connect();
    // Without OPEN, a GET answers the get-failure text, not ERROR.
    EXPECT_EQ(client->Command("GET system.sysDescr.0"), "Error in Get Request\r\n"); // not open yet
    EXPECT_EQ(client->Command("OPEN"), "OK\r\n");
    // A second OPEN on a session that is already open also answers OK.
    EXPECT_EQ(client->Command("OPEN"), "OK\r\n");
    EXPECT_EQ(client->Command("GET system.sysDescr.0"), std::string(kDescription) + "\r\n");
    EXPECT_EQ(client->Command("GET system.sysName.0"), std::string(testkit::SnmpAgent::kName) + "\r\n");
    // An enumeration answers its number.
    EXPECT_EQ(client->Command("GET " + kTollwise + ".1.1.0"), "2\r\n");
    // The numeric form of sysServices.0, followed by trailing blanks, answers the same 72 as the
    // label does in OpenCountsOnlyASessionThatOpened.
    EXPECT_EQ(client->Command("GET .1.3.6.1.2.1.1.7.0   "), "72\r\n");
    // A variable the agent does not have answers 0, not the value before it.
    EXPECT_EQ(client->Command("GET " + kTollwise + ".1.3.0"), "0\r\n");
    // The reply names the part of the label that could not be resolved.
    EXPECT_EQ(client->Command("GET system.noSuchLabel.0"), "sub-identifier not found: noSuchLabel\r\n");
    EXPECT_EQ(client->Command("CLOSE"), "OK\r\n");
    // After CLOSE, the session no longer serves gets, just as before OPEN.
    EXPECT_EQ(client->Command("GET system.sysDescr.0"), "Error in Get Request\r\n");
}

TEST_F(PollsvcTest, OpenCountsOnlyASessionThatOpened)
{
    auto client = Connect();
    // HOST accepts any name. The name is only resolved at OPEN, and the .invalid domain never
    // resolves.
    EXPECT_EQ(client->Command("HOST no.such.host.invalid"), "OK\r\n");
    std::string reply = client->Command("OPEN");
    // rfind at position 0 tests for a prefix; the rest of the reply is not fixed.
    EXPECT_EQ(reply.rfind("unknown host: no.such.host.invalid", 0), 0u) << reply;
    EXPECT_EQ(client->Command("HOST 127.0.0.1"), "OK\r\n");
    // A failed OPEN does not block a later one once HOST is corrected.
    EXPECT_EQ(client->Command("OPEN"), "OK\r\n"); // opens now
    EXPECT_EQ(client->Command("GET system.sysServices.0"), "72\r\n");
}

TEST_F(PollsvcTest, BoxAndCircuitsCarryTheAgentsValues)
{
    auto client = Connect();
    ASSERT_EQ(client->Command("OPEN"), "OK\r\n");
    // Before any BOX there are no circuits: only the next command answers.
    EXPECT_EQ(client->Command("CIRCUITS\nCLOSE"), "OK\r\n");
    ASSERT_EQ(client->Command("OPEN"), "OK\r\n");

    // Reads ten reply lines: the description, the uptime and eight values.
    std::string box = client->Command("BOX", 10);
    // The uptime changes from run to run, so it is cut from the second line and copied into the
    // expected text.
    std::string uptime = box.substr(box.find("\r\n") + 2);
    uptime = uptime.substr(0, uptime.find("\r\n"));
    EXPECT_FALSE(uptime.empty());
    // The eight values are objects 1, 7, 10, 11, 13, 15 and 17 (2, 45, 30, 80, 100, 60, 1)
    // followed by the circuit count 3.
    EXPECT_EQ(box, std::string(kDescription) + "\r\n" + uptime + "\r\n" +
                       "2\r\n45\r\n30\r\n80\r\n100\r\n60\r\n1\r\n3\r\n");

    std::string expected;
    // Row by row, seven columns each. This gives 3 × 7 = 21 lines, from 101 to 314.
    for (int row = 1; row <= 3; ++row)
        for (int column : {1, 4, 7, 8, 10, 12, 14})
            expected += std::to_string(row * 100 + column) + "\r\n";
    EXPECT_EQ(client->Command("CIRCUITS", 21), expected);
}

TEST_F(PollsvcTest, BoxAfterAFailureAnswersZeros)
{
    // HOST and PORT are set, but the session is never opened.
    auto client = Connect();
    // Not open: the first get throws, every value answers 0 and the circuit count stays 0.
    EXPECT_EQ(client->Command("BOX", 10), "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
    // With a circuit count of 0, CIRCUITS writes nothing, so the one line read is COMMUNITY's OK.
    EXPECT_EQ(client->Command("CIRCUITS\nCOMMUNITY public"), "OK\r\n");
}

TEST_F(PollsvcTest, TwoCommandsInOneWriteAreTwoCommands)
{
    testkit::LineClient client(s_port);
    // Two commands in one write give two replies, in order.
    ASSERT_TRUE(client.Send("HOST 127.0.0.1\nSTOP\n"));
    EXPECT_EQ(client.Read(2), "OK\r\nERROR\r\n");
    // A command split over several writes is handled once its line feed arrives.
    ASSERT_TRUE(client.Send("PORT "));
    // The pause lets the first part arrive in a separate read by the service.
    std::this_thread::sleep_for(50ms);
    // The line may end in CR LF, not only LF.
    ASSERT_TRUE(client.Send("161\r\n"));
    EXPECT_EQ(client.Read(1), "OK\r\n");
}

TEST_F(PollsvcTest, AnOverlongLineEndsTheConnection)
{
    testkit::LineClient client(s_port);
    // "HOST " (5 characters) plus 1018 characters makes 1023 characters before the line feed,
    // which is accepted.
    EXPECT_EQ(client.Command("HOST " + std::string(1018, 'h')), "OK\r\n"); // 1,023 characters
    // One more character makes 1024 before the line feed. That line answers ERROR, and the service
    // closes the connection.
    ASSERT_TRUE(client.Send("HOST " + std::string(1018, 'h') + "x\n"));
    EXPECT_EQ(client.Read(1), "ERROR\r\n");
    EXPECT_TRUE(client.ClosedByPeer());

    testkit::LineClient endless(s_port);
    // 3000 bytes with no line feed at all also end the connection; the service does not wait for
    // the end of the line.
    ASSERT_TRUE(endless.Send(std::string(3000, 'x')));
    EXPECT_EQ(endless.Read(1), "ERROR\r\n");
    EXPECT_TRUE(endless.ClosedByPeer());
}

TEST_F(PollsvcTest, GetResetAndSetReset)
{
    auto client = Connect();
    ASSERT_EQ(client->Command("OPEN"), "OK\r\n");
    // Twelve values: objects 1, 2, 5, 8, 11, 13, 17, 18, 19, 20, 30 and 49. Objects 7, 10 and 15
    // are not included.
    EXPECT_EQ(client->Command("GETRESET", 12),
              "2\r\n30\r\n500\r\n600\r\n80\r\n100\r\n1\r\n2\r\n1\r\n120\r\n90\r\n1\r\n");

    // Each command must answer ERROR. Exactly twelve numeric values must follow the community, and
    // a community of 256 characters is refused.
    const std::pair<std::string, std::string> refused[] = {
        {"SETRESET private 1 2 3 4 5 6 7 8 9 10 11", "eleven integers"},
        {"SETRESET", "no arguments"},
        {"SETRESET private 1 2 3 4 5 6 7 8 9 10 11 x", "a word for a number"},
        {"SETRESET " + std::string(256, 'c') + " 1 2 3 4 5 6 7 8 9 10 11 12", "a community of 256"},
    };
    for (const auto& [command, why] : refused)
        EXPECT_EQ(client->Command(command), "ERROR\r\n") << why;

    // -1 leaves a variable unchanged.
    EXPECT_EQ(client->Command("SETRESET private 3 -1 -1 -1 -1 -1 -1 -1 -1 -1 77 -1"), "OK\r\n");
    EXPECT_EQ(Agent("snmpget", kTollwise + ".1.1.0"), "3\n");
    EXPECT_EQ(Agent("snmpget", kTollwise + ".1.30.0"), "77\n");
    // Object 2 keeps its configured 30, so the -1 values really were left alone.
    EXPECT_EQ(Agent("snmpget", kTollwise + ".1.2.0"), "30\n");
    // A set the agent refuses (read-only community) is an error.
    EXPECT_EQ(client->Command("SETRESET public 2 -1 -1 -1 -1 -1 -1 -1 -1 -1 90 -1"), "ERROR\r\n");
    // Puts back the configured 2 and 90 on the shared agent, so the GETRESET text holds again if
    // the test runs once more.
    EXPECT_EQ(client->Command("SETRESET private 2 -1 -1 -1 -1 -1 -1 -1 -1 -1 90 -1"), "OK\r\n");
    EXPECT_EQ(Agent("snmpget", kTollwise + ".1.1.0"), "2\n");
}

TEST_F(PollsvcTest, DebugModePrintsItsConsoleTexts)
{
    // The log holds the service's console output from debug mode, starting with its banner.
    std::string log = testkit::ReadFileBytes(s_log);
    EXPECT_EQ(log.rfind("Debugging Quellmark SNMP Applet Service.\n", 0), 0u) << log;
    EXPECT_NE(log.find("SNMPAppletServer started...\n"), std::string::npos);
    EXPECT_NE(log.find("Starting SNMPAppletClient...\n"), std::string::npos);
    // The HOST line comes from earlier tests of this fixture, since they all share one service and
    // one log.
    EXPECT_NE(log.find("Command: HOST 127.0.0.1\n"), std::string::npos);
    EXPECT_NE(log.find("Closing socket\n"), std::string::npos);
}

// ---------------------------------------------------------------------------
// A service of its own: start-up failures and the stop signal.

TEST(PollsvcProgram, StopsOnSigtermWithItsConsoleText)
{
    // Each PollsvcProgram test has its own install, settings and service process.
    testkit::TemporaryInstall install;
    testkit::TemporaryInstall::SetMachineString(SNMP_SETTINGS_KEY, "MIB", COMPILED_MIB);
    std::uint16_t port = testkit::FreeTcpLoopbackPort();
    testkit::TemporaryInstall::SetMachineDword(SNMP_SETTINGS_KEY, "SNMP Applet Server Port", port);
    std::string log = install.Path("pollsvc.log");
    // The stopping text reaches the console only in debug mode, so finding it also shows that the
    // upper-case -DEBUG was accepted.
    testkit::ChildProcess service(
        {"/bin/sh", "-c", std::string("exec \"$0\" -DEBUG > \"$1\""), POLLSVC_PROGRAM, log});
    ASSERT_TRUE(testkit::WaitForListener(port));
    ::kill(static_cast<pid_t>(service.ProcessId()), SIGTERM);
    // A service ended by the stop signal exits with status 0.
    EXPECT_EQ(service.WaitForExit(5000), 0u);
    std::string text = testkit::ReadFileBytes(log);
    EXPECT_NE(text.find("Stopping Quellmark SNMP Applet Service.\n"), std::string::npos) << text;
}

TEST(PollsvcProgram, ACircuitCountBeyondThePeerRowsIsCapped)
{
    // A count far larger than the rows the agent has: the agent serves no table rows at all.
    std::string configuration = "override " + kTollwise + ".2.1.0 integer 2000000000\n";
    // Only the scalars that BOX reads are set, so BOX succeeds right up to the count.
    for (int object : {1, 7, 10, 11, 13, 15, 17})
        configuration += "override " + kTollwise + ".1." + std::to_string(object) + ".0 integer 1\n";
    testkit::SnmpAgent agent(configuration);
    ASSERT_TRUE(agent.Failure().empty()) << agent.Failure();
    testkit::TemporaryInstall install;
    testkit::TemporaryInstall::SetMachineString(SNMP_SETTINGS_KEY, "MIB", COMPILED_MIB);
    std::uint16_t port = testkit::FreeTcpLoopbackPort();
    testkit::TemporaryInstall::SetMachineDword(SNMP_SETTINGS_KEY, "SNMP Applet Server Port", port);
    testkit::ChildProcess service({POLLSVC_PROGRAM});
    ASSERT_TRUE(testkit::WaitForListener(port));
    testkit::LineClient client(port);
    client.Command("HOST 127.0.0.1");
    client.Command("PORT " + std::to_string(agent.Port()));
    ASSERT_EQ(client.Command("OPEN"), "OK\r\n");
    std::string box = client.Command("BOX", 10);
    // BOX reports the raw count as the agent gives it.
    EXPECT_NE(box.find("\r\n2000000000\r\n"), std::string::npos) << box;
    // The agent has no rows: after the first failed get every value answers 0, for 65,535 rows.
    std::string rows = client.Command("CIRCUITS", 65535 * 7);
    EXPECT_EQ(rows.size(), 65535u * 7 * 3);
    // The reply may contain only the characters '0', CR and LF.
    EXPECT_EQ(rows.find_first_not_of("0\r\n"), std::string::npos);
}

// Whether a TCP connection to the address and port is accepted.
bool Accepts(const char* address, std::uint16_t port)
{
    // SOCK_CLOEXEC keeps the probe socket out of child processes started while it is open.
    int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    ::inet_pton(AF_INET, address, &peer.sin_addr);
    // True only when connect succeeds. The socket is closed at once either way.
    bool accepted = ::connect(client, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0;
    ::close(client);
    return accepted;
}

TEST(PollsvcProgram, ListensOnTheConfiguredAddressOnly)
{
    testkit::TemporaryInstall install;
    testkit::TemporaryInstall::SetMachineString(SNMP_SETTINGS_KEY, "MIB", COMPILED_MIB);
    std::uint16_t port = testkit::FreeTcpLoopbackPort();
    testkit::TemporaryInstall::SetMachineDword(SNMP_SETTINGS_KEY, "SNMP Applet Server Port", port);
    testkit::TemporaryInstall::SetMachineString(SNMP_SETTINGS_KEY, "SNMP Applet Server Address", "127.0.0.2");
    testkit::ChildProcess service({"/bin/sh", "-c", "exec \"$0\" -debug > /dev/null", POLLSVC_PROGRAM});
    bool listening = false;
    for (int attempt = 0; attempt < 200 && !listening; ++attempt)
    {
        listening = Accepts("127.0.0.2", port);
        if (!listening)
            std::this_thread::sleep_for(25ms);
    }
    EXPECT_TRUE(listening);
    // The same port is not reachable on 127.0.0.1.
    EXPECT_FALSE(Accepts("127.0.0.1", port));
}

TEST(PollsvcProgram, AnAddressThatIsNoneEndsOnlyTheListener)
{
    testkit::TemporaryInstall install;
    testkit::TemporaryInstall::SetMachineString(SNMP_SETTINGS_KEY, "MIB", COMPILED_MIB);
    std::uint16_t port = testkit::FreeTcpLoopbackPort();
    testkit::TemporaryInstall::SetMachineDword(SNMP_SETTINGS_KEY, "SNMP Applet Server Port", port);
    // "localhost:x" cannot be bound as a listening address.
    testkit::TemporaryInstall::SetMachineString(SNMP_SETTINGS_KEY, "SNMP Applet Server Address",
                                                "localhost:x");
    std::string log = install.Path("pollsvc.log");
    testkit::ChildProcess service(
        {"/bin/sh", "-c", std::string("exec \"$0\" -debug > \"$1\" 2>&1"), POLLSVC_PROGRAM, log});
    std::string text;
    // Waits until the listener's "closing down" text appears, for up to about five seconds.
    for (int attempt = 0; attempt < 200 && text.find("closing down") == std::string::npos; ++attempt)
    {
        std::this_thread::sleep_for(25ms);
        // The log may not exist yet when the first tries are made.
        text = testkit::FileExists(log) ? testkit::ReadFileBytes(log) : "";
    }
    EXPECT_NE(
        text.find("pollsvc: Unable to bind server socket (localhost:x port " + std::to_string(port) + ")\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("SNMPAppletServer closing down\n"), std::string::npos);
    // A short wait that reports the process as still active shows the service kept running without
    // its listener.
    EXPECT_EQ(service.WaitForExit(100), static_cast<DWORD>(STILL_ACTIVE)); // the service goes on
}

// Connections beyond the limit are closed at once with a line on the console; a connection that stays
// silent for the idle time-out is closed, and its place serves the next client.
TEST(PollsvcProgram, ConnectionsAreLimitedAndIdleOnesClosed)
{
    testkit::TemporaryInstall install;
    testkit::TemporaryInstall::SetMachineString(SNMP_SETTINGS_KEY, "MIB", COMPILED_MIB);
    std::uint16_t port = testkit::FreeTcpLoopbackPort();
    testkit::TemporaryInstall::SetMachineDword(SNMP_SETTINGS_KEY, "SNMP Applet Server Port", port);
    // Two connections at most, and an idle time-out of 1: the test comment below reads this as one
    // second.
    testkit::TemporaryInstall::SetMachineDword(SNMP_SETTINGS_KEY, "SNMP Applet Max Connections", 2);
    testkit::TemporaryInstall::SetMachineDword(SNMP_SETTINGS_KEY, "SNMP Applet Idle Timeout", 1);
    std::string log = install.Path("pollsvc.err");
    testkit::ChildProcess service(
        {"/bin/sh", "-c", std::string("exec \"$0\" 2> \"$1\""), POLLSVC_PROGRAM, log});
    ASSERT_TRUE(testkit::WaitForListener(port));

    // A new connection that is served as the only one; the listener's probe and closed connections
    // may hold their places until their threads end.
    auto connectAlone = [port]
    {
        std::unique_ptr<testkit::LineClient> client;
        std::string status;
        // Opens a fresh connection until the service counts it alone. Each reassignment of client
        // closes the previous connection.
        for (int attempt = 0; attempt < 100 && status != "1 clients active\r\n"; ++attempt)
        {
            if (attempt > 0)
                std::this_thread::sleep_for(20ms);
            client = std::make_unique<testkit::LineClient>(port);
            status = client->Command("STATUS");
        }
        EXPECT_EQ(status, "1 clients active\r\n");
        return client;
    };
    auto first = connectAlone();
    testkit::LineClient second(port);
    // A second live connection brings the count to 2, the limit.
    EXPECT_EQ(second.Command("STATUS"), "2 clients active\r\n");
    testkit::LineClient over(port);
    // A third connection is closed by the service straight away.
    EXPECT_TRUE(over.ClosedByPeer()) << "a third connection is over the limit";
    EXPECT_NE(testkit::ReadFileBytes(log).find(
                  "pollsvc: connection from 127.0.0.1 closed - 2 connections in use\n"),
              std::string::npos);

    // Both stay silent: each is closed after its second, and a new client is served.
    EXPECT_TRUE(first->ClosedByPeer(5000));
    // Each connection closed on its own; both are given up to 5000 to be closed.
    EXPECT_TRUE(second.ClosedByPeer(5000));
    // Once both idle connections are closed, a new client is counted as the only one.
    auto next = connectAlone();
    EXPECT_EQ(next->Command("HOST 127.0.0.1"), "OK\r\n");
}

TEST(PollsvcProgram, AMissingMibEndsTheService)
{
    testkit::TemporaryInstall install;
    testkit::TemporaryDirectory empty("pollsvc-nomib");
    // The MIB path points into an empty directory, so the file does not exist.
    testkit::TemporaryInstall::SetMachineString(SNMP_SETTINGS_KEY, "MIB", empty / "none.mib");
    // Runs with the empty directory as the working directory.
    testkit::ProgramResult result = testkit::RunProgram(POLLSVC_PROGRAM, {"-debug"}, empty.Path());
    // A MIB that cannot be loaded ends the program with status 1, after the debug banner has been
    // printed.
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out.rfind("Debugging Quellmark SNMP Applet Service.\n", 0), 0u) << result.out;
    EXPECT_NE(result.err.find("pollsvc: cannot load the MIB: "), std::string::npos) << result.err;
}

TEST(PollsvcProgram, HelpAndVersion)
{
    // --help exits with 0 and prints the usage on stdout.
    testkit::ProgramResult help = testkit::RunProgram(POLLSVC_PROGRAM, {"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_EQ(help.out.rfind("Usage: pollsvc", 0), 0u);
    testkit::ProgramResult version = testkit::RunProgram(POLLSVC_PROGRAM, {"--version"});
    EXPECT_EQ(version.out, "pollsvc 1.0\n");
}

// ---------------------------------------------------------------------------
// Service control through systemctl (a stub on PATH that records its arguments).

class PollsvcControl : public ::testing::Test
{
protected:
    // Writes the systemctl stub. Each call appends its arguments to "calls". NO_MANAGER makes
    // every call fail the way it does without systemd. "state" drives is-active: exit 0 only for
    // active, 3 otherwise. show prints LOAD_STATE, or loaded when it is unset. start and stop
    // rewrite the state, and link fails when FAIL is set.
    PollsvcControl()
    {
        testkit::WriteFileBytes(m_stub / "systemctl", R"(#!/bin/sh
echo "$*" >> "$STUB_DIR/calls"
if [ -n "$NO_MANAGER" ]; then
  echo "System has not been booted with systemd as init system (PID 1). Can't operate." >&2
  echo "Failed to connect to bus: Host is down" >&2
  exit 1
fi
state=$(cat "$STUB_DIR/state" 2>/dev/null)
case "$1" in
  is-active) echo "$state"; [ "$state" = active ] && exit 0; exit 3 ;;
  show) echo "${LOAD_STATE:-loaded}" ;;
  start) echo active > "$STUB_DIR/state" ;;
  stop) echo inactive > "$STUB_DIR/state" ;;
  link) if [ -n "$FAIL" ]; then echo "Failed to link unit: Access denied" >&2; exit 1; fi ;;
esac
exit 0
)");
        ::chmod((m_stub / "systemctl").c_str(), 0755);
    }

    // The stub reads this file with cat, so a missing file reads as an empty state.
    void SetState(const std::string& state) { testkit::WriteFileBytes(m_stub / "state", state + "\n"); }

    // One entry per stub call, holding its arguments. The list is empty when the stub was never
    // called.
    std::vector<std::string> Calls() const
    {
        std::vector<std::string> calls;
        if (!testkit::FileExists(m_stub / "calls"))
            return calls;
        std::istringstream lines(testkit::ReadFileBytes(m_stub / "calls"));
        for (std::string line; std::getline(lines, line);)
            calls.push_back(line);
        return calls;
    }

    // Runs pollsvc through env, so PATH and STUB_DIR replace the inherited values while the rest
    // of the environment is kept.
    testkit::ProgramResult Run(const std::string& option, const std::vector<std::string>& environment = {},
                               bool withStub = true)
    {
        // Without the stub, PATH holds no systemctl at all.
        std::vector<std::string> words = {"PATH=" +
                                              (withStub ? m_stub.Path() + ":/usr/bin:/bin" : m_stub / "none"),
                                          "STUB_DIR=" + m_stub.Path()};
        // Extra variables that steer the stub, such as FAIL, NO_MANAGER or LOAD_STATE.
        words.insert(words.end(), environment.begin(), environment.end());
        words.push_back(POLLSVC_PROGRAM);
        words.push_back(option);
        return testkit::RunProgram("/usr/bin/env", words);
    }

    testkit::TemporaryInstall m_install;
    testkit::TemporaryDirectory m_stub{"pollsvc-systemctl"};
};

TEST_F(PollsvcControl, StatusMapsTheUnitsState)
{
    // Maps each unit state to the expected text. Only active and the stopped states print
    // anything; activating prints nothing, yet still exits with 0.
    const std::pair<const char*, const char*> cases[] = {
        {"active", "Quellmark SNMP Applet Service running.\n"},
        {"inactive", "Quellmark SNMP Applet Service stopped.\n"},
        {"failed", "Quellmark SNMP Applet Service stopped.\n"},
        {"activating", ""},
    };
    for (auto [state, text] : cases)
    {
        SetState(state);
        testkit::ProgramResult result = Run("-status");
        EXPECT_EQ(result.out, text) << state;
        EXPECT_EQ(result.exitStatus, 0);
    }
    // Status asks only "is-active" about the unit.
    EXPECT_EQ(Calls().front(), "is-active pollsvc.service");
}

TEST_F(PollsvcControl, InstallLinksTheInstalledUnit)
{
    // With no unit file installed, install fails before it calls systemctl.
    testkit::ProgramResult missing = Run("-install");
    EXPECT_EQ(missing.out,
              "Unable to install Quellmark SNMP Applet Service - No such file or directory (0x2)\n");
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_TRUE(Calls().empty());

    // WriteDataFile returns the path, and link must be given exactly that path.
    std::string unit = m_install.WriteDataFile("pollsvc.service", "[Service]\n");
    // A '/' prefix and upper case are accepted too.
    testkit::ProgramResult installed = Run("/INSTALL");
    EXPECT_EQ(installed.out, "Quellmark SNMP Applet Service installed.\n");
    EXPECT_EQ(installed.exitStatus, 0);
    EXPECT_EQ(Calls(), std::vector<std::string>{"link " + unit});

    // The stub's stderr text is carried into the message, together with systemctl's exit status
    // (0x1).
    testkit::ProgramResult refused = Run("-install", {"FAIL=1"});
    EXPECT_EQ(refused.out, "CreateService failed - Failed to link unit: Access denied (0x1)\n");
    EXPECT_EQ(refused.exitStatus, 1);

    // With no systemctl on PATH at all, the failure is reported as a manager failure.
    testkit::ProgramResult noSystemctl = Run("-install", {}, false);
    EXPECT_EQ(noSystemctl.out.rfind("OpenSCManager failed - ", 0), 0u) << noSystemctl.out;
    EXPECT_EQ(noSystemctl.exitStatus, 1);
}

TEST_F(PollsvcControl, StartStopAndRemove)
{
    // start writes active into the state, so the is-active call that follows reports the service
    // running.
    SetState("inactive");
    testkit::ProgramResult started = Run("-start");
    EXPECT_EQ(started.out,
              "Starting Quellmark SNMP Applet Service.\nQuellmark SNMP Applet Service running.\n");
    EXPECT_EQ(started.exitStatus, 0);

    testkit::ProgramResult stopped = Run("-stop");
    EXPECT_EQ(stopped.out,
              "Stopping Quellmark SNMP Applet Service.\nQuellmark SNMP Applet Service stopped.\n");

    SetState("active");
    // Remove stops an active unit first, then disables it.
    testkit::ProgramResult removed = Run("-remove");
    EXPECT_EQ(removed.out, "Stopping Quellmark SNMP Applet Service.\nQuellmark SNMP Applet Service stopped.\n"
                           "Quellmark SNMP Applet Service removed.\n");
    std::vector<std::string> calls = Calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.back(), "disable pollsvc.service");
    // The state is checked again just before disable, after the stop.
    EXPECT_EQ(calls[calls.size() - 2], "is-active pollsvc.service");

    // show prints not-found, so remove fails before it stops or disables anything.
    testkit::ProgramResult unknown = Run("-remove", {"LOAD_STATE=not-found"});
    EXPECT_EQ(unknown.out, "OpenService failed - Unit pollsvc.service not found. (0x0)\n");
    EXPECT_EQ(unknown.exitStatus, 1);
}
} // namespace

// What a user gets wrong or what the machine lacks is said, with a status that is not 0; nothing is started.
TEST_F(PollsvcControl, RefusalsAreSaidWithAStatus)
{
    // Each case gives an option, extra environment, whether the stub is on PATH, the expected exit
    // status, which stream to search and a substring to find there.
    const struct
    {
        std::string option;
        std::vector<std::string> environment;
        bool withStub;
        int status;
        const char* stream; // "out" or "err"
        const char* words;
    } cases[] = {
        {"-bogus", {}, true, 2, "err", "pollsvc: unknown option '-bogus' (try 'pollsvc --help')"},
        {"/instal", {}, true, 2, "err", "unknown option '/instal'"},
        {"--bogus", {}, true, 2, "err", "pollsvc: unknown option '--bogus'"},
        {"start", {}, true, 2, "err", "pollsvc: unexpected argument 'start'"},
        {"-status", {}, false, 1, "out", "OpenSCManager failed - No such file or directory (0x2)"},
        {"-status",
         {"NO_MANAGER=1"},
         true,
         1,
         "out",
         "OpenSCManager failed - Failed to connect to bus: Host is down"},
        {"-remove", {"NO_MANAGER=1"}, true, 1, "out", "OpenService failed - Failed to connect to bus"},
        {"-stop", {"NO_MANAGER=1"}, true, 1, "out", "OpenService failed - Failed to connect to bus"},
    };
    for (const auto& row : cases)
    {
        testkit::ProgramResult result = Run(row.option, row.environment, row.withStub);
        EXPECT_EQ(result.exitStatus, row.status) << row.option;
        // Chooses stdout or stderr according to the case's stream.
        const std::string& text = std::string(row.stream) == "out" ? result.out : result.err;
        EXPECT_NE(text.find(row.words), std::string::npos) << row.option << ": " << text;
    }
    // Only the service-control calls reached systemctl: the mistyped options started nothing.
    for (const std::string& call : Calls())
        EXPECT_TRUE(call.rfind("is-active", 0) == 0 || call.rfind("show", 0) == 0) << call;

    // The unit file lets install get past its file check and reach systemctl, where NO_MANAGER
    // makes it fail.
    m_install.WriteDataFile("pollsvc.service", "[Service]\n");
    testkit::ProgramResult install = Run("-install", {"NO_MANAGER=1"});
    EXPECT_EQ(install.exitStatus, 1);
    EXPECT_NE(install.out.find("CreateService failed - Failed to connect to bus"), std::string::npos)
        << install.out;
}
