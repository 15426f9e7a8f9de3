// webprobe against the system's snmpd: whole pages compared with goldens reviewed by hand (escaping, the
// uptime as days, ratios in tenths, enumeration labels), the argument counts, the help address in the links
// and a failure report.
#include "common/htmlescape.h"
#include "netmgmt/mib.h"
#include "snmptools/webprobe/report.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Numeric prefixes equal to the report's kSysGroup and kPeerEntry paths, so the overrides land on
// the objects the report reads; the trailing dot is followed by an object number.
const std::string kSys = ".1.3.6.1.4.1.88801.2.18.20.3.1.1.";
const std::string kPeer = ".1.3.6.1.4.1.88801.2.18.20.3.1.2.2.1.";

// The router's objects (circuit 0) and those of circuit 2; everything else is missing and prints empty.
std::string AgentConfiguration()
{
    std::ostringstream lines;
    // The description carries markup, quotes and an ampersand so the golden checks escaping;
    // 9000000 timeticks are 90000 seconds, "1 days 01:00:00".
    lines << "sysdescr Orrindel <script>& \"router\"\n"
          << "override .1.3.6.1.2.1.1.3.0 timeticks 9000000\n";
    // Object number and agent value pairs for the router; each becomes "override <kSys><n>.0
    // <value>".
    const std::pair<int, const char*> system[] = {
        {1, "integer 2"},      // thresholdReached
        {2, "integer 30"},     // 30 days
        {4, "integer 12"},     // 12 %
        {5, "integer 500"},    // charge units
        {12, "integer 7"},     // a value without a label
        {21, "counter 4"},     // calls blocked
        {28, "integer 90061"}, // 1 days 01:01:01
        {43, "integer 25"},    // 2.5
        {44, "integer 0"},     // 0.0
        {45, "integer 55"},
    };
    for (auto [object, value] : system)
        lines << "override " << kSys << object << ".0 " << value << "\n";
    // Circuit 2's objects, written with the ".2" instance the report appends for circuit 2; other
    // circuits have no values.
    const std::pair<int, const char*> peer[] = {
        {1, "integer 3"},     // budgetExhausted
        {17, "integer 20"},   // IMCT 20 seconds
        {28, "integer 4"},    // remoteClear
        {35, "integer 3600"}, // 0 days 01:00:00
        {51, "integer 123"},  // 12.3
        {59, "unsigned 2"},   // Gauge32
        {66, "octet_str \"Head <Office> & Co\""},
    };
    for (auto [object, value] : peer)
        lines << "override " << kPeer << object << ".2 " << value << "\n";
    return lines.str();
}

class WebprobeTest : public ::testing::Test
{
protected:
    // One agent serves the whole suite; SetUp fails each test when it did not start.
    static void SetUpTestSuite() { s_agent = std::make_unique<testkit::SnmpAgent>(AgentConfiguration()); }
    static void TearDownTestSuite() { s_agent.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_agent->Failure().empty()) << s_agent->Failure();
        // Each test points the MIB setting at the compiled MIB and sets a help address containing
        // "&", which must appear escaped in the links.
        testkit::TemporaryInstall::SetMachineString(SNMP_SETTINGS_KEY, "MIB", COMPILED_MIB);
        testkit::TemporaryInstall::SetMachineString(SNMP_SETTINGS_KEY, "Web URL", "http://help.example/a&b");
    }

    static std::string Port() { return std::to_string(s_agent->Port()); }

    static testkit::ProgramResult Run(const std::vector<std::string>& arguments)
    {
        return testkit::RunProgram(WEBPROBE_PROGRAM, arguments);
    }

    // A golden page (reviewed by hand).
    static std::string Golden(const std::string& name)
    {
        const std::string path = std::string(WEBPROBE_GOLDEN_DIR) + "/" + name;
        // A missing golden compares as empty, so the test fails and the page is written out for
        // review.
        return testkit::FileExists(path) ? testkit::ReadFileBytes(path) : std::string();
    }

    // Writes the page beside the test for review when it differs from the golden.
    static void ExpectGolden(const std::string& page, const std::string& name)
    {
        std::string golden = Golden(name);
        EXPECT_EQ(page, golden) << "written to " << name;
        // Written to the current directory under the golden's name.
        if (page != golden)
            testkit::WriteFileBytes(name, page);
    }

    testkit::TemporaryInstall m_install;
    static inline std::unique_ptr<testkit::SnmpAgent> s_agent;
};

TEST_F(WebprobeTest, TheRouterPage)
{
    // Four arguments with circuit 0: the router page without a refresh.
    testkit::ProgramResult result = Run({"127.0.0.1", "public", Port(), "0"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    ExpectGolden(result.out, "router.html");
}

TEST_F(WebprobeTest, ACircuitPageWithRefresh)
{
    // Circuit 2 with a refresh of 30 seconds.
    testkit::ProgramResult result = Run({"127.0.0.1", "public", Port(), "2", "30"});
    EXPECT_EQ(result.exitStatus, 0);
    ExpectGolden(result.out, "circuit2.html");
}

TEST_F(WebprobeTest, ArgumentCounts)
{
    const char kHead[] = "Content-type: text/html\n\n<HTML>\n<HEAD>\n";
    const char kError[] = "<TITLE>Router details</TITLE>\n</HEAD>\n<BODY>\n"
                          "<H2>ERROR: Insufficient arguments</H2>\n</H2>\n</BODY>\n</HTML>\n";
    // Three, zero and six arguments each give the error page and still exit with 0.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"127.0.0.1", "public", "161"}, std::vector<std::string>{},
          std::vector<std::string>{"a", "b", "1", "0", "30", "extra"}})
    {
        testkit::ProgramResult result = Run(arguments);
        EXPECT_EQ(result.out, std::string(kHead) + kError);
        EXPECT_EQ(result.exitStatus, 0);
    }
    // Four arguments put no refresh into the head; five do.
    std::string four = Run({"127.0.0.1", "public", Port(), "0"}).out;
    EXPECT_EQ(four.find("Refresh"), std::string::npos);
    std::string five = Run({"127.0.0.1", "public", Port(), "0", "30"}).out;
    // rfind at position 0 checks that the page starts with the head followed directly by the
    // refresh line.
    EXPECT_EQ(five.rfind(std::string(kHead) + "<META HTTP-EQUIV=\"Refresh\" CONTENT=\"30\">\n<TITLE>", 0),
              0u);
}

TEST_F(WebprobeTest, AnEmptyHelpAddressStartsEveryLinkWithASlash)
{
    // Replaces the address set in SetUp with an empty value.
    testkit::TemporaryInstall::SetMachineString(SNMP_SETTINGS_KEY, "Web URL", "");
    std::string page = Run({"127.0.0.1", "public", Port(), "0"}).out;
    EXPECT_NE(page.find("<a href=\"/Tollwise_snmpv2.html#tolwSysBudgetStatus\">Budget Status</a>"),
              std::string::npos);
    EXPECT_EQ(page.find("help.example"), std::string::npos);
}

TEST_F(WebprobeTest, AnExceptionEndsTheReport)
{
    // A MIB setting naming a file in an empty directory makes the report throw before its heading.
    testkit::TemporaryDirectory empty("webprobe-nomib");
    testkit::TemporaryInstall::SetMachineString(SNMP_SETTINGS_KEY, "MIB", empty / "none.mib");
    std::string page;
    // Called in process rather than through the program, so the page is inspected directly.
    WriteCallCostReport({"<host>", "public", Port().c_str(), "0"}, page);
    std::size_t body = page.find("<BODY>\n");
    ASSERT_NE(body, std::string::npos);
    // 7 skips "<BODY>\n".
    std::string rest = page.substr(body + 7);
    EXPECT_EQ(rest.rfind("<P>SNMPException: ", 0), 0u) << rest;
    // 16 is the length of "</BODY>\n</HTML>\n".
    EXPECT_EQ(rest.substr(rest.size() - 16), "</BODY>\n</HTML>\n");
    EXPECT_EQ(rest.find("<H1>"), std::string::npos);
}

TEST(WebprobeProgram, HelpAndVersion)
{
    testkit::ProgramResult help = testkit::RunProgram(WEBPROBE_PROGRAM, {"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_EQ(help.out.rfind("Usage: webprobe HOST COMMUNITY PORT CIRCUIT [REFRESH]\n", 0), 0u);
    EXPECT_EQ(testkit::RunProgram(WEBPROBE_PROGRAM, {"--version"}).out, "webprobe 1.0\n");
}

TEST(WebprobeFormats, DurationsAndEscaping)
{
    // 90000 seconds are one day and one hour.
    EXPECT_EQ(FormatDuration(90000), "1 days 01:00:00");
    EXPECT_EQ(FormatDuration(0), "0 days 00:00:00");
    EXPECT_EQ(FormatDuration(3 * 86400 + 59), "3 days 00:00:59");
    // Five characters are escaped, the apostrophe as a numeric reference.
    EXPECT_EQ(HtmlEscape("<a href=\"x\">&'"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;");
}
} // namespace
