// The session classes: against the system's snmpd (compared with the system's snmpwalk), against scripted
// agents for what snmpd does not say (SNMPv2 exception values, repeated names, silence), and on several
// threads at once.
#include "netmgmt/tests/mib_test_support.h"
#include "netmgmt/tests/udp_peer.h"
#include "testing/testing.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

namespace
{

using namespace std::chrono_literals;

// Objects the tests add to the template's: the system group's later members and a test enterprise whose
// objects snmpd serves through "override" lines.
const char kTestModule[] = R"(SESSION-TEST-MIB DEFINITIONS ::= BEGIN

IMPORTS enterprises, TimeTicks FROM SNMPv2-SMI
        DisplayString FROM SNMPv2-TC
        system FROM RFC1213-MIB;

sysORLastChange OBJECT-TYPE
    SYNTAX  TimeTicks
    ACCESS  read-only
    STATUS  mandatory
    DESCRIPTION "The uptime at the latest change of the capabilities table."
    ::= { system 8 }

testLab OBJECT IDENTIFIER ::= { enterprises 99999 }

labState OBJECT-TYPE
    SYNTAX  INTEGER { idle(1), busy(2), down(3) }
    ACCESS  read-write
    STATUS  mandatory
    DESCRIPTION "The state of the lab."
    ::= { testLab 1 }

labCount OBJECT-TYPE
    SYNTAX  INTEGER
    ACCESS  read-write
    STATUS  mandatory
    DESCRIPTION "A count."
    ::= { testLab 2 }

labNote OBJECT-TYPE
    SYNTAX  DisplayString
    ACCESS  read-write
    STATUS  mandatory
    DESCRIPTION "A note."
    ::= { testLab 3 }

END
)";

// Each override gives snmpd a writable value under the test enterprise: labState 2 (shown as
// busy(2)), labCount 7 and labNote "first-note". The snmpd tests expect these values, so any test
// that changes one must write it back, as SetIntegerAndString does.
const char kOverrides[] = "override -rw .1.3.6.1.4.1.99999.1.0 integer 2\n"
                          "override -rw .1.3.6.1.4.1.99999.2.0 integer 7\n"
                          "override -rw .1.3.6.1.4.1.99999.3.0 octet_str first-note\n";

// Reads the template from the data directory under ROUTERCONFIG_SOURCE_DIR, so that variable must
// be set in the test environment.
std::string template_text()
{
    return testkit::ReadFileBytes(std::string(std::getenv("ROUTERCONFIG_SOURCE_DIR")) +
                                  "/data/mibs/template.txt");
}

// The template and the test module as the current MIB for the lifetime of the object.
class TestMib
{
public:
    // Parses the template followed by the test module as one text, then finishes the setup on the
    // parsed root. Each fixture holds one of these as a member, so every test starts with a
    // freshly parsed tree.
    TestMib() : m_parsed(template_text() + kTestModule) { mib_finish_setup(m_parsed.Root()); }
    // Releases the tree that the constructor set up, so no test's MIB carries over into the next
    // one.
    ~TestMib() { mib_release_tree(m_parsed.Root()); }

private:
    // Holds the parsed text and owns the root that the constructor and destructor pass to the MIB
    // functions.
    ParsedTree m_parsed;
};

// Records what the result functions receive.
class RecordingSNMP : public CSNMP
{
public:
    // Gets one call per value, in the order of the request's names, so a request with several
    // names appends several entries.
    void SendGetRequestResult(LPCTSTR lpszValue) override { values.emplace_back(lpszValue); }
    // Each step of a walk arrives here with the printed name and the value text; the tests compare
    // the whole sequence.
    void SendGetNextRequestResult(LPCTSTR lpszName, LPCTSTR lpszValue) override
    {
        walked.emplace_back(lpszName, lpszValue);
    }

    // Texts from get requests, in arrival order; empty when a request reports nothing.
    std::vector<std::string> values;
    // Name and value pairs from walks. An endOfMibView step also lands here, with the previous
    // name and the exception's text.
    std::vector<std::pair<std::string, std::string>> walked;
};

// ---------------------------------------------------------------------------
// Against snmpd

class SnmpSession : public ::testing::Test
{
protected:
    // One snmpd serves the whole suite. Values that one test sets are still there for the next
    // test unless that test restores them.
    static void SetUpTestSuite() { s_agent = std::make_unique<testkit::SnmpAgent>(kOverrides); }
    static void TearDownTestSuite() { s_agent.reset(); }

    // An empty Failure text means the agent started; otherwise each test stops here with the
    // reason.
    void SetUp() override { ASSERT_TRUE(s_agent->Failure().empty()) << s_agent->Failure(); }

    // The last argument FALSE opens an SNMPv1 session (OpenFillsTheSession shows TRUE gives
    // SNMPv2). The "private" community is used for writes.
    static void open(CSNMP& snmp, const char* community = "public")
    {
        ASSERT_TRUE(snmp.Open("127.0.0.1", community, s_agent->Port(), FALSE));
    }

    // The tool's output lines with the MIB modules of the template and the test module.
    std::string tool(const std::string& program, const std::vector<std::string>& options,
                     const std::string& name)
    {
        // The directory has to outlive the tool run, so it stays in scope until the output has
        // been read.
        testkit::TemporaryDirectory mibs("routerconfig-mibs");
        testkit::SnmpAgent::WriteMibModules(template_text() + kTestModule, mibs.Path());
        std::vector<std::string> arguments = {"-v1", "-c", "public", "-M", mibs.Path(), "-m", "ALL"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(s_agent->Endpoint());
        arguments.push_back(name);
        testkit::ProgramResult result = s_agent->Tool(program, arguments);
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        return result.out;
    }

    TestMib m_mib;
    static inline std::unique_ptr<testkit::SnmpAgent> s_agent;
};

TEST_F(SnmpSession, GetFormatsEachValue)
{
    // Shows the text form of three kinds of value: a DisplayString in quotes, a plain integer as
    // digits, and an enumeration as label(number). The names are written three ways: symbolic,
    // dotted numeric and fully spelled from iso.
    RecordingSNMP snmp;
    open(snmp);
    EXPECT_TRUE(snmp.SendGetRequest("system.sysContact.0"));
    EXPECT_TRUE(snmp.SendGetRequest(".1.3.6.1.2.1.1.7.0"));
    EXPECT_TRUE(snmp.SendGetRequest(".iso.org.dod.internet.private.enterprises.testLab.labState.0"));
    EXPECT_EQ(snmp.values, (std::vector<std::string>{std::string("\"") + testkit::SnmpAgent::kContact + "\"",
                                                     "72", "busy(2)"}));
    snmp.Close();
}

TEST_F(SnmpSession, SeveralNamesInOneRequest)
{
    RecordingSNMP snmp;
    open(snmp);
    // These four names give three values. "system..0" does not parse, as NamesThatDoNotParse
    // shows, and adds no value while the request still succeeds. "1.6.0" is read below mib-2, the
    // same base the walk's printed names use, so it yields sysLocation.
    LPCTSTR names[] = {"system.sysName.0", "system..0", "1.6.0", ".1.3.6.1.4.1.99999.2.0"};
    EXPECT_TRUE(snmp.SendGetRequest(names, 4));
    EXPECT_EQ(snmp.values,
              (std::vector<std::string>{std::string("\"") + testkit::SnmpAgent::kName + "\"",
                                        std::string("\"") + testkit::SnmpAgent::kLocation + "\"", "7"}));
}

TEST_F(SnmpSession, GetIntoAVariant)
{
    // The variant's m_nKind is 1 for a number, 2 for a string and 3 for an enumeration. An
    // enumeration carries both its number and its label without the number, for example 2 and
    // "busy".
    CSNMP snmp;
    open(snmp);
    struct Case
    {
        const char* name;
        int kind;
        LONG number;
        const char* text;
    } cases[] = {
        {"system.sysServices.0", 1, 72, ""},
        {"system.sysName.0", 2, 0, testkit::SnmpAgent::kName},
        {".1.3.6.1.4.1.99999.1.0", 3, 2, "busy"},
        {".1.3.6.1.4.1.99999.2.0", 1, 7, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh variant for each case, so a number's text is expected to stay empty instead of
        // inheriting an earlier value.
        CSNMPVariant value;
        ASSERT_TRUE(snmp.SendGetRequest(c.name, value));
        EXPECT_EQ(value.m_nKind, c.kind);
        // A string's number is left unchecked; only numbers and enumerations promise one.
        if (c.kind != 2)
        {
            EXPECT_EQ(value.GetNumber(), c.number);
        }
        EXPECT_EQ(std::string(value.GetString()), c.text);
    }
    // The uptime changes between runs, so only its kind is checked. Time ticks come back as a
    // number.
    CSNMPVariant ticks;
    ASSERT_TRUE(snmp.SendGetRequest("system.sysUpTime.0", ticks));
    EXPECT_TRUE(ticks.IsNumber());
}

TEST_F(SnmpSession, SetIntegerAndString)
{
    CSNMP snmp;
    // Writes go through the "private" community. The read community is used everywhere else.
    open(snmp, "private");
    // Setting labState to 3 makes the get below report the enumeration with the label "down".
    EXPECT_TRUE(snmp.SendSetRequest(".1.3.6.1.4.1.99999.1.0", 3L));
    EXPECT_TRUE(snmp.SendSetRequest(".1.3.6.1.4.1.99999.3.0", "second note"));
    CSNMPVariant state, note;
    ASSERT_TRUE(snmp.SendGetRequest(".1.3.6.1.4.1.99999.1.0", state));
    ASSERT_TRUE(snmp.SendGetRequest(".1.3.6.1.4.1.99999.3.0", note));
    EXPECT_TRUE(state.IsEnumeration());
    EXPECT_EQ(std::string(state.GetString()), "down");
    EXPECT_EQ(std::string(note.GetString()), "second note");
    // Back to the start for the other tests, and a read-only object refuses.
    EXPECT_TRUE(snmp.SendSetRequest(".1.3.6.1.4.1.99999.1.0", 2L));
    // Puts back the override's text, so other tests see "first-note" again.
    EXPECT_TRUE(snmp.SendSetRequest(".1.3.6.1.4.1.99999.3.0", "first-note"));
    // A refused set returns FALSE instead of raising, unlike the name and transport errors
    // elsewhere.
    EXPECT_FALSE(snmp.SendSetRequest("system.sysServices.0", 1L));
}

TEST_F(SnmpSession, NoSuchNameReturnsFalse)
{
    RecordingSNMP snmp;
    open(snmp);
    // Seeded with 5 so the check below proves that a failed get leaves the variant untouched.
    CSNMPVariant value(5L);
    // noSuchName gives FALSE both with and without a variant, and the result function is never
    // called.
    EXPECT_FALSE(snmp.SendGetRequest("system.99.0"));
    EXPECT_FALSE(snmp.SendGetRequest("system.99.0", value));
    EXPECT_TRUE(snmp.values.empty());
    EXPECT_EQ(value.GetNumber(), 5);
    // A walk past the agent's last variable: noSuchName at once.
    EXPECT_FALSE(snmp.SendGetNextRequest(".1.3.6.1.9"));
    EXPECT_TRUE(snmp.walked.empty());
}

TEST_F(SnmpSession, NamesThatDoNotParse)
{
    RecordingSNMP snmp;
    open(snmp);
    // A name with an empty part fails the parse quietly with FALSE, for get, walk and set alike.
    EXPECT_FALSE(snmp.SendGetRequest("system..0"));
    EXPECT_FALSE(snmp.SendGetNextRequest("system."));
    EXPECT_FALSE(snmp.SendSetRequest("", 1L));
    // Starts at zero so the check shows snmp_error filled in the exception's code.
    int code = 0;
    // An unknown label inside a name is different: it raises an exception with
    // SNMP_EXCEPTION_CODE, and snmp_error hands back its message.
    EXPECT_EQ(snmp_error([&] { snmp.SendGetRequest("system.sysNothing.0"); }, &code),
              "sub-identifier not found: sysNothing");
    EXPECT_EQ(code, SNMP_EXCEPTION_CODE);
}

// Our value text in the form of snmpwalk's quick output with numeric time ticks and full names: strings
// without their quotes, time ticks as their number, object identifiers with the prefix that the name
// printer left out (`theirs` tells which).
std::string as_quick_output(const std::string& value, const std::string& theirs)
{
    // Takes off a matching pair of enclosing quotes, so "\"router\"" becomes router.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    // A prefix test. The 12 characters are "Timeticks: (", so a value like "Timeticks: (1234)
    // 0:00:12.34" becomes 1234.
    if (value.rfind("Timeticks: (", 0) == 0)
        return value.substr(12, value.find(')') - 12);
    if (value.rfind("OID: ", 0) == 0)
    {
        // Drops "OID: ". If snmpwalk's value equals one of the three spelled-out prefixes followed
        // by this name, snmpwalk's form is returned so both sides compare equal; otherwise the
        // bare name is returned.
        std::string name = value.substr(5);
        for (const char* prefix : {".iso.org.dod.internet.mgmt.mib-2.", ".iso.org.dod.internet.experimental.",
                                   ".iso.org.dod.internet.private."})
            if (theirs == prefix + name)
                return theirs;
        return name;
    }
    // Any other value, such as a plain integer, is already in snmpwalk's form.
    return value;
}

std::string unquoted(const std::string& value)
{
    // Takes off one pair of enclosing quotes, so snmpwalk's strings compare with ours after
    // as_quick_output has done the same to ours.
    return value.size() >= 2 && value.front() == '"' && value.back() == '"'
               ? value.substr(1, value.size() - 2)
               : value;
}

// The walk of the system group names and prints what snmpwalk reads from the same agent with the same
// definitions (the uptime moves on meanwhile, so only its name is compared).
TEST_F(SnmpSession, WalkOfTheSystemGroupMatchesSnmpwalk)
{
    RecordingSNMP snmp;
    open(snmp);
    // Our walk runs first; snmpwalk then reads the same agent with -Of full names, -Oq quick
    // output, -Oe numeric enumerations and -Ot numeric time ticks.
    ASSERT_TRUE(snmp.SendGetNextRequest("system"));
    std::string theirs = tool("snmpwalk", {"-Of", "-Oq", "-Oe", "-Ot"}, "system");
    std::vector<std::pair<std::string, std::string>> expected;
    std::istringstream lines(theirs);
    std::string line;
    while (std::getline(lines, line))
    {
        // Each line is the name, a blank, then the value. A line with no blank gets an empty
        // value.
        std::size_t blank = line.find(' ');
        expected.emplace_back(line.substr(0, blank),
                              blank == std::string::npos ? "" : line.substr(blank + 1));
    }
    // More than eight lines ensures the walk went beyond a few members before the counts are
    // compared.
    ASSERT_GT(expected.size(), 8u);
    ASSERT_EQ(snmp.walked.size(), expected.size()) << theirs;
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(expected[i].first);
        // Our names are printed below mib-2, so the spelled-out prefix is added before comparing
        // with snmpwalk's full name.
        EXPECT_EQ(".iso.org.dod.internet.mgmt.mib-2." + snmp.walked[i].first, expected[i].first);
        if (snmp.walked[i].first != "system.sysUpTime.0")
        {
            EXPECT_EQ(as_quick_output(snmp.walked[i].second, expected[i].second),
                      unquoted(expected[i].second));
        }
    }
    // Walking from "system" starts at the group's first variable, not at the group name itself.
    EXPECT_EQ(snmp.walked.front().first, "system.sysDescr.0");
}

TEST_F(SnmpSession, RequestsAfterCloseOrFromAnotherThreadFail)
{
    // A session works only on the thread that opened it; the other thread's three requests each
    // raise an error named after the request.
    CSNMP snmp;
    open(snmp);
    std::string texts[3];
    std::thread other(
        [&]
        {
            // The messages are stored and checked after join, because the checks belong on the
            // test's own thread.
            texts[0] = snmp_error([&] { snmp.SendGetRequest("system.sysName.0"); });
            texts[1] = snmp_error([&] { snmp.SendGetNextRequest("system"); });
            texts[2] = snmp_error([&] { snmp.SendSetRequest("system.sysName.0", "x"); });
        });
    other.join();
    EXPECT_EQ(texts[0], "Error in Get Request");
    EXPECT_EQ(texts[1], "Error in Get Next Request");
    EXPECT_EQ(texts[2], "Error in Set Request");
    // The failures on the other thread leave the session usable on its own thread.
    EXPECT_TRUE(snmp.SendGetRequest("system.sysName.0"));

    snmp.Close();
    CSNMPVariant value;
    int code = 0;
    // After Close the same messages come back on the opening thread, with SNMP_EXCEPTION_CODE.
    EXPECT_EQ(snmp_error([&] { snmp.SendGetRequest("system.sysName.0", value); }, &code),
              "Error in Get Request");
    EXPECT_EQ(code, SNMP_EXCEPTION_CODE);
    EXPECT_EQ(snmp_error([&] { snmp.SendGetNextRequest("system"); }), "Error in Get Next Request");
    EXPECT_EQ(snmp_error([&] { snmp.SendSetRequest("system.sysName.0", 1L); }), "Error in Set Request");
}

// ---------------------------------------------------------------------------
// Against scripted agents

// An agent on a loopback port that answers each request on its own thread: `answer` gets the request as a
// response to the manager (parties swapped for SNMPv2) and the number of the request, and fills it in.
class ScriptedAgent
{
public:
    using Answer = std::function<void(pdu_record& response, int number)>;

    // The members are declared in the order peer, counter, thread, so the socket is bound and the
    // counter set before Run starts on the new thread.
    ScriptedAgent(int version, int requests, Answer answer, const char* address = "127.0.0.1")
        : m_peer(address), m_thread([this, version, requests, answer] { Run(version, requests, answer); })
    {
    }
    // Blocks until Run returns: every scripted request has been answered, a receive has timed out,
    // or a message failed to parse or build. An agent's scope therefore lasts at least as long as
    // the session's requests.
    ~ScriptedAgent() { m_thread.join(); }

    std::uint16_t port() const { return m_peer.port(); }
    // Read from the test thread while Run increments it, hence the atomic.
    int requests() const { return m_requests.load(); }

private:
    // Requests are numbered from 0. The response is the parsed request with its command changed
    // and its parties swapped, so the names of its variables stay those of the request unless the
    // answer replaces them.
    void Run(int version, int requests, const Answer& answer)
    {
        session_settings settings;
        settings.version = version;
        for (int number = 0; number < requests; ++number)
        {
            Bytes request;
            sockaddr_in from{};
            // The first receive that gets nothing ends the agent, which is how a test with fewer
            // requests than scripted still finishes.
            if (!m_peer.receive(request, from, 10000))
                return;
            // Counted before parsing, so even a request that fails to parse shows up in
            // requests().
            ++m_requests;
            pdu_record pdu;
            if (parse_message(&settings, pdu, request.data(), request.size()) != 0)
                return;
            pdu.command = SNMP_MSG_RESPONSE;
            std::swap(pdu.source_party, pdu.destination_party);
            answer(pdu, number);
            // build_message takes the buffer's size in length and sets it to the size of the
            // message built, which the resize then keeps.
            Bytes buffer(SNMP_MAX_MESSAGE);
            std::size_t length = buffer.size();
            if (build_message(&settings, pdu, buffer.data(), length) != 0)
                return;
            buffer.resize(length);
            m_peer.send_to(buffer, from);
        }
    }

    UdpPeer m_peer;
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

void set_text(var_bind& binding, const std::string& text)
{
    // The size comes from the std::string, so embedded NUL bytes are sent too, as the
    // exception-values test needs.
    binding.set_string(ASN_OCTET_STRING, reinterpret_cast<const BYTE*>(text.data()), text.size());
}

class ScriptedSession : public ::testing::Test
{
protected:
    TestMib m_mib;
};

// An SNMPv2 agent at the end of its view answers endOfMibView: reported once, and the walk ends.
TEST_F(ScriptedSession, WalkEndsAtEndOfMibView)
{
    // Two requests. The first answers sysDescr with "router"; the second answers endOfMibView. The
    // walk reports that exception once, under the previous name, then returns TRUE.
    ScriptedAgent agent(SNMP_VERSION_2, 2,
                        [](pdu_record& response, int number)
                        {
                            var_bind& binding = response.variables.at(0);
                            if (number == 0)
                            {
                                binding.name = {1, 3, 6, 1, 2, 1, 1, 1, 0};
                                set_text(binding, "router");
                            }
                            else
                            {
                                binding.set_null(SNMP_ENDOFMIBVIEW);
                            }
                        });
    RecordingSNMP snmp;
    // TRUE selects SNMPv2, and an empty community is accepted there.
    ASSERT_TRUE(snmp.Open("127.0.0.1", "", agent.port(), TRUE));
    EXPECT_TRUE(snmp.SendGetNextRequest("system"));
    EXPECT_EQ(snmp.walked, (std::vector<std::pair<std::string, std::string>>{
                               {"system.sysDescr.0", "\"router\""},
                               {"system.sysDescr.0", "No more variables left in this MIB View\n"}}));
}

// An agent that answers with the name it was asked for, or an earlier one, would keep a walk going for
// ever: the walk ends there without reporting it.
TEST_F(ScriptedSession, WalkEndsWhenTheAgentRepeatsOrGoesBack)
{
    // The second answer either repeats sysName (1.5) or goes back to sysContact (1.4). Either case
    // must stop the walk after exactly two requests.
    const std::vector<std::vector<oid>> repeats = {{1, 3, 6, 1, 2, 1, 1, 5, 0}, {1, 3, 6, 1, 2, 1, 1, 4, 0}};
    for (const std::vector<oid>& second : repeats)
    {
        ScriptedAgent agent(SNMP_VERSION_1, 2,
                            [&second](pdu_record& response, int number)
                            {
                                var_bind& binding = response.variables.at(0);
                                binding.name =
                                    number == 0 ? std::vector<oid>{1, 3, 6, 1, 2, 1, 1, 5, 0} : second;
                                set_text(binding, "name");
                            });
        RecordingSNMP snmp;
        ASSERT_TRUE(snmp.Open("127.0.0.1", "public", agent.port(), FALSE));
        EXPECT_TRUE(snmp.SendGetNextRequest("system"));
        // Only the first, advancing answer is reported; the repeated or earlier name is dropped.
        ASSERT_EQ(snmp.walked.size(), 1u);
        EXPECT_EQ(snmp.walked[0].first, "system.sysName.0");
        EXPECT_EQ(agent.requests(), 2);
    }
}

// A walk stops at the first variable outside the subtree without reporting it; an error status other
// than noSuchName is an error of the walk.
TEST_F(ScriptedSession, WalkStopsOutsideTheSubtreeAndReportsErrors)
{
    {
        ScriptedAgent agent(SNMP_VERSION_1, 1,
                            [](pdu_record& response, int)
                            {
                                // A name under mib-2.2 lies outside system (mib-2.1), so the walk
                                // ends at once with TRUE and reports nothing.
                                response.variables.at(0).name = {1, 3, 6, 1, 2, 1, 2, 1, 0};
                                response.variables.at(0).set_integer(4);
                            });
        RecordingSNMP snmp;
        ASSERT_TRUE(snmp.Open("127.0.0.1", "public", agent.port(), FALSE));
        EXPECT_TRUE(snmp.SendGetNextRequest("system"));
        EXPECT_TRUE(snmp.walked.empty());
    }
    ScriptedAgent agent(SNMP_VERSION_1, 1,
                        [](pdu_record& response, int)
                        {
                            // A non-zero status other than noSuchName makes the walk raise an
                            // exception whose message ends with the status's text.
                            response.error_status = 5;
                            response.error_index = 1;
                        });
    RecordingSNMP snmp;
    ASSERT_TRUE(snmp.Open("127.0.0.1", "public", agent.port(), FALSE));
    int code = 0;
    EXPECT_EQ(snmp_error([&] { snmp.SendGetNextRequest("system"); }, &code),
              "Error in packet\nReason: " + std::string(error_status_text(5)));
    EXPECT_EQ(code, SNMP_EXCEPTION_CODE);
}

// noSuchInstance answers the request (TRUE) and leaves the variant as it was; other types become text.
TEST_F(ScriptedSession, VariantOfExceptionValuesAndOtherTypes)
{
    // Three answers in turn: noSuchInstance, a four-byte IpAddress, and an octet string holding a
    // tab and a NUL.
    ScriptedAgent agent(SNMP_VERSION_2, 3,
                        [](pdu_record& response, int number)
                        {
                            var_bind& binding = response.variables.at(0);
                            if (number == 0)
                                binding.set_null(SNMP_NOSUCHINSTANCE);
                            else if (number == 1)
                                binding.set_string(SNMP_IPADDRESS,
                                                   reinterpret_cast<const BYTE*>("\x0A\x01\x02\x03"), 4);
                            else
                                set_text(binding, std::string("a\tb\0c", 5));
                        });
    CSNMP snmp;
    ASSERT_TRUE(snmp.Open("127.0.0.1", NULL, agent.port(), TRUE));
    // Seeded with 42, so the check below shows noSuchInstance returned TRUE yet left the number
    // and kind in place.
    CSNMPVariant value(42L);
    EXPECT_TRUE(snmp.SendGetRequest("system.sysName.0", value));
    EXPECT_TRUE(value.IsNumber());
    EXPECT_EQ(value.GetNumber(), 42);
    EXPECT_TRUE(snmp.SendGetRequest(".1.3.6.1.4.1.99999.9.0", value)); // a name the MIB does not type
    EXPECT_TRUE(value.IsString());
    // Without a MIB type the value becomes text: the type name followed by the dotted bytes.
    EXPECT_EQ(std::string(value.GetString()), "IpAddress: 10.1.2.3");
    EXPECT_TRUE(snmp.SendGetRequest("system.sysName.0", value));
    // The tab and the NUL both print as '.'.
    EXPECT_EQ(std::string(value.GetString()), "a.b.c");
}

// A silent agent: five transmissions over 9 seconds of a test's clock, which takes no real time.
TEST_F(ScriptedSession, SilentAgentTimesOutOnTheSetClock)
{
    CAfxManualClock clock(0, 1000);
    // For this scope AfxGetTickCount64 reads the manual clock, so retransmissions advance it
    // instead of waiting in real time.
    CAfxClockOverride use(&clock);
    // A peer that is bound but never answers, so every request runs out of retries.
    UdpPeer silent;
    CSNMP snmp;
    ASSERT_TRUE(snmp.Open("127.0.0.1", "public", silent.port(), FALSE));
    const auto start = std::chrono::steady_clock::now();
    struct Case
    {
        std::function<void()> request;
        const char* text;
    } cases[] = {
        {[&] { snmp.SendGetRequest("system.sysName.0"); }, "Timeout in Get Request"},
        {[&] { snmp.SendGetNextRequest("system"); }, "Timeout in Get Next Request"},
        {[&] { snmp.SendSetRequest("system.sysName.0", "x"); }, "Timeout in Set Request"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const ULONGLONG before = AfxGetTickCount64();
        int code = 0;
        EXPECT_EQ(snmp_error(c.request, &code), c.text);
        EXPECT_EQ(code, SNMP_EXCEPTION_CODE);
        // Each timed-out request advances the clock by exactly 9000 ticks, the full span of its
        // five transmissions.
        EXPECT_EQ(AfxGetTickCount64() - before, 9000u);
    }
    // Real time stays well under the 9 seconds per request, which shows the waits follow the set
    // clock.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

// An SNMPv1 Open takes "public" for an empty community; an SNMPv2 Open creates the unauthenticated parties
// and context of the agent's address once.
TEST_F(ScriptedSession, OpenFillsTheSession)
{
    CSNMP snmp;
    // Port 0 and an empty community: SNMPv1 stores "public", and retries and timeout take the
    // session defaults.
    ASSERT_TRUE(snmp.Open("127.0.0.1", "", 0, FALSE));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(snmp.m_pSession->community),
                          static_cast<std::size_t>(snmp.m_pSession->community_length)),
              "public");
    EXPECT_EQ(snmp.m_pSession->version, SNMP_VERSION_1);
    EXPECT_EQ(snmp.m_pSession->retries, SESSION_DEFAULT_RETRIES);
    EXPECT_EQ(snmp.m_pSession->timeout, SESSION_DEFAULT_TIMEOUT);

    // Counts the entries of the party table and the context table together, to check below that a
    // second Open adds none.
    auto count_entries = []
    {
        int count = 0;
        party_entry party;
        for (bool more = party_scan_start(party); more; more = party_scan_next(party))
            ++count;
        context_entry context;
        for (bool more = context_scan_start(context); more; more = context_scan_next(context))
            ++count;
        return count;
    };
    ASSERT_TRUE(snmp.Open("10.1.2.3", "", 0, TRUE));
    EXPECT_EQ(snmp.m_pSession->version, SNMP_VERSION_2);
    // The identities end in the address octets followed by 1 for the agent party or 2 for the
    // manager party; the context uses the same form under a different branch.
    const std::vector<oid> agent = {1, 3, 6, 1, 6, 3, 3, 1, 3, 10, 1, 2, 3, 1};
    const std::vector<oid> manager = {1, 3, 6, 1, 6, 3, 3, 1, 3, 10, 1, 2, 3, 2};
    const std::vector<oid> context = {1, 3, 6, 1, 6, 3, 3, 1, 4, 10, 1, 2, 3, 1};
    EXPECT_EQ(
        std::vector<oid>(snmp.m_pSession->destination_party,
                         snmp.m_pSession->destination_party + snmp.m_pSession->destination_party_length),
        agent);
    party_entry party;
    ASSERT_TRUE(party_find(agent.data(), agent.size(), party));
    EXPECT_EQ(party.name, "noAuthAgent");
    ASSERT_TRUE(party_find(manager.data(), manager.size(), party));
    EXPECT_EQ(party.name, "noAuthMS");
    context_entry context_copy;
    ASSERT_TRUE(context_find(context.data(), context.size(), context_copy));
    EXPECT_EQ(context_copy.name, "noAuthContext");
    const int entries = count_entries();
    // A repeat Open to the same address finds the existing parties and context instead of adding
    // new ones.
    ASSERT_TRUE(snmp.Open("10.1.2.3", "", 0, TRUE));
    EXPECT_EQ(count_entries(), entries);
}

TEST_F(ScriptedSession, OpenFailures)
{
    CSNMP snmp;
    int code = 0;
    // An unresolvable host in SNMPv2 raises "Unknown host" with SNMP_EXCEPTION_CODE.
    EXPECT_EQ(snmp_error([&] { snmp.Open("no-such-host.invalid", "public", 161, TRUE); }, &code),
              "Unknown host: no-such-host.invalid");
    EXPECT_EQ(code, SNMP_EXCEPTION_CODE);
    // In SNMPv1 the message is lowercase, ends in a newline and carries SESSION_ERR_BAD_ADDRESS.
    // Either way, both pointers stay null after the failure.
    EXPECT_EQ(snmp_error([&] { snmp.Open("no-such-host.invalid", "public", 161, FALSE); }, &code),
              "unknown host: no-such-host.invalid\n");
    EXPECT_EQ(code, SESSION_ERR_BAD_ADDRESS);
    EXPECT_EQ(snmp.m_pSettings, nullptr);
    EXPECT_EQ(snmp.m_pSession, nullptr);
}

// The destructor closes a session left open, and Open on an open object closes the old session first:
// the thread's session list does not grow.
TEST_F(ScriptedSession, DestructorAndReopenCloseTheOldSession)
{
    // Takes the return value of session_select_info as the number of open sessions on this
    // thread's list.
    auto sessions = []
    {
        std::vector<pollfd> fds;
        int timeout = 0;
        int block = 1;
        return session_select_info(fds, timeout, block);
    };
    const int before = sessions();
    {
        CSNMP snmp;
        // Nothing listens on these ports, which works because Open sends nothing.
        ASSERT_TRUE(snmp.Open("127.0.0.1", "public", 16100, FALSE));
        // The second Open replaces the first session, so the count rises by one, not two, and the
        // port is the new one.
        ASSERT_TRUE(snmp.Open("127.0.0.1", "public", 16101, FALSE));
        EXPECT_EQ(sessions(), before + 1);
        EXPECT_EQ(snmp.m_pSession->remote_port, 16101);
    }
    // The object's destructor closed the remaining session, bringing the count back to its
    // starting value.
    EXPECT_EQ(sessions(), before);
}

TEST_F(ScriptedSession, RequestsNeedTheMib)
{
    // Releases the fixture's tree first. Open still works without it, but a get then raises "Mib
    // not initialized.".
    mib_release_tree(mib_current_tree());
    CSNMP snmp;
    ASSERT_TRUE(snmp.Open("127.0.0.1", "public", 16100, FALSE));
    int code = 0;
    EXPECT_EQ(snmp_error([&] { snmp.SendGetRequest("system.sysName.0"); }, &code),
              "Mib not initialized.  Exiting.");
    EXPECT_EQ(code, SNMP_EXCEPTION_CODE);
}

// Sessions on several threads at once: SNMPv2 Opens that create the same unauthenticated parties, and
// round trips authenticated with MD5 parties that all threads share, each thread with its own agent.
TEST_F(ScriptedSession, ParallelPartySessionsOnSeveralThreads)
{
    constexpr int kThreads = 6;
    constexpr int kRequests = 25;
    std::atomic<int> answered{0};
    std::vector<std::string> failures(kThreads);
    // The initial identities of 127.0.3.1 as MD5 parties make the sessions with it authenticated.
    for (oid last : {1u, 2u})
    {
        const oid identity[] = {1, 3, 6, 1, 6, 3, 3, 1, 3, 127, 0, 3, 1, last};
        party_store(identity, 14,
                    [last](party_entry& party)
                    {
                        party.auth_protocol = SNMP_AUTH_MD5;
                        party.priv_protocol = SNMP_PRIV_NONE;
                        party.auth_private_key.fill(static_cast<BYTE>(0x30 + last));
                        party.auth_private_key_length = PARTY_KEY_LENGTH;
                        party.lifetime = 300;
                        party_set_clock(party, 1000);
                    });
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                const char* address = t % 2 == 1 ? "127.0.3.1" : "127.0.0.1";
                ScriptedAgent agent(
                    SNMP_VERSION_2, kRequests,
                    [t](pdu_record& response, int number)
                    { response.variables.at(0).set_integer(t * 1000 + number); },
                    address);
                try
                {
                    CSNMP snmp;
                    // Open's result is not checked; a failure shows up as an exception caught
                    // below.
                    snmp.Open(address, "", agent.port(), TRUE);
                    for (int number = 0; number < kRequests; ++number)
                    {
                        CSNMPVariant value;
                        if (snmp.SendGetRequest(".1.3.6.1.4.1.99999.2.0", value) &&
                            value.GetNumber() == t * 1000 + number)
                            ++answered;
                    }
                }
                catch (CSNMPException* e)
                {
                    failures[t] = static_cast<LPCTSTR>(e->m_strMessage);
                    e->Delete();
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(failures[t], "") << t;
    EXPECT_EQ(answered.load(), kThreads * kRequests);

    // Each party of the initial identities exists once.
    int agents = 0;
    const std::vector<oid> loopback_agent = {1, 3, 6, 1, 6, 3, 3, 1, 3, 127, 0, 0, 1, 1};
    party_entry party;
    // Counts matching entries by scanning the whole table, because a lookup by identity could not
    // show duplicates.
    for (bool more = party_scan_start(party); more; more = party_scan_next(party))
        agents += party.identity == loopback_agent;
    EXPECT_EQ(agents, 1);
    ASSERT_TRUE(party_find(loopback_agent.data(), loopback_agent.size(), party));
    // The loopback parties that the threads created stay unauthenticated.
    EXPECT_EQ(party.auth_protocol, SNMP_AUTH_NONE);
    // The authenticated manager party's clock was carried on by the agents' timestamps, not reset.
    const oid manager[] = {1, 3, 6, 1, 6, 3, 3, 1, 3, 127, 0, 3, 1, 2};
    ASSERT_TRUE(party_find(manager, 14, party));
    EXPECT_EQ(party.auth_protocol, SNMP_AUTH_MD5);
    // The manager party's clock must not fall below the 1000 it was given.
    EXPECT_GE(party_clock_now(party), 1000u);
}

TEST(SNMPVariant, KindsAndAssignments)
{
    CSNMPVariant empty;
    // Kind 0 means a variant holds nothing yet; none of the three tests accepts it.
    EXPECT_EQ(empty.m_nKind, 0);
    EXPECT_FALSE(empty.IsNumber() || empty.IsString() || empty.IsEnumeration());

    CSNMPVariant value(12L);
    EXPECT_TRUE(value.IsNumber());
    // Assigning a string changes only the kind and the text, leaving the number in place;
    // assigning a number below likewise keeps the text.
    value = "text"; // the number stays
    EXPECT_TRUE(value.IsString());
    EXPECT_EQ(value.GetNumber(), 12);
    value = 30L; // the text stays
    EXPECT_TRUE(value.IsNumber());
    EXPECT_EQ(std::string(value.GetString()), "text");
    value.SetEnumeration("up", 1);
    EXPECT_TRUE(value.IsEnumeration());
    // Copy construction and chained assignment both carry over the kind, the number and the text;
    // the chained form also needs assignment to return the variant itself.
    CSNMPVariant copy(value);
    CSNMPVariant assigned("other");
    (assigned = copy) = copy;
    for (const CSNMPVariant* v : {&copy, &assigned})
    {
        EXPECT_EQ(v->m_nKind, 3);
        EXPECT_EQ(v->GetNumber(), 1);
        EXPECT_EQ(std::string(v->GetString()), "up");
    }
}

} // namespace
