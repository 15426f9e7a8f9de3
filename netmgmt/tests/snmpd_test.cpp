// Requests against a real agent: the system's snmpd, started on a loopback high port for this test and
// compared with what the system's snmpget tools read from it.
#include "netmgmt/tests/test_support.h"
#include "testing/snmp_agent.h"

#include <map>
#include <memory>
#include <sstream>

namespace
{

// Drops every double quote and turns each run of spaces, tabs and newlines into one space, with
// none kept at either end, so `"4E 65\n 74 "` becomes `4E 65 74`; this matches the spacing that
// to_hex produces.
std::string collapse(const std::string& text)
{
    std::string result;
    bool blank = false;
    for (char c : text)
    {
        if (c == '"')
            continue;
        if (c == ' ' || c == '\n' || c == '\t')
        {
            // A space is only owed once some text has been kept, so leading blanks never produce
            // one; trailing blanks set the flag, but no character follows to emit it.
            blank = !result.empty();
            continue;
        }
        if (blank)
            result += ' ';
        blank = false;
        result += c;
    }
    return result;
}

// "name value" lines of the tools' quick numeric output (-On -Oq); hex strings may continue on further lines.
std::vector<std::pair<std::string, std::string>> parse_tool_output(const std::string& output)
{
    std::vector<std::pair<std::string, std::string>> entries;
    std::stringstream stream(output);
    std::string line;
    while (std::getline(stream, line))
    {
        // Only a line that starts with a dot and a digit begins an entry, because -On prints
        // numeric names. Any other line is appended to the previous value after a space, and lines
        // that come before the first entry are dropped.
        if (line.size() > 1 && line[0] == '.' && std::isdigit(static_cast<unsigned char>(line[1])))
        {
            std::size_t blank = line.find(' ');
            // A name line without a blank gets an empty value.
            entries.emplace_back(line.substr(0, blank),
                                 blank == std::string::npos ? "" : line.substr(blank + 1));
        }
        else if (!entries.empty())
        {
            entries.back().second += " " + line;
        }
    }
    for (auto& entry : entries)
        entry.second = collapse(entry.second);
    return entries;
}

// Each subidentifier is given a leading dot, so {1,3,6} gives ".1.3.6", as -On prints it; an empty
// name gives "".
std::string dotted(const std::vector<oid>& name)
{
    std::string text;
    for (oid subid : name)
        text += "." + std::to_string(subid);
    return text;
}

// This is the inverse of dotted, and the leading dot is optional. A part that is not a number,
// such as the empty part between two dots, makes std::stoul throw.
std::vector<oid> parse_dotted(const std::string& text)
{
    std::vector<oid> name;
    std::stringstream stream(text[0] == '.' ? text.substr(1) : text);
    std::string part;
    while (std::getline(stream, part, '.'))
        name.push_back(static_cast<oid>(std::stoul(part)));
    return name;
}

// A value as the tools print it with -Ox -Ot -Oe: strings in hex, time ticks as numbers.
std::string tool_text(const var_bind& binding)
{
    // Counter, gauge and time ticks all print as their unsigned number. An IP address prints as
    // four decimal bytes joined by dots.
    switch (binding.type)
    {
    case ASN_OCTET_STRING:
        return to_hex(binding.value);
    case ASN_OBJECT_ID:
        return dotted(binding.objid_value());
    case ASN_INTEGER:
        return std::to_string(binding.integer_value());
    case SNMP_COUNTER:
    case SNMP_GAUGE:
    case SNMP_TIMETICKS:
        return std::to_string(binding.unsigned_value());
    case SNMP_IPADDRESS:
        if (binding.value.size() == 4)
            return std::to_string(binding.value[0]) + "." + std::to_string(binding.value[1]) + "." +
                   std::to_string(binding.value[2]) + "." + std::to_string(binding.value[3]);
        break;
    default:
        break;
    }
    // Other types, and an IP address that is not four bytes long, give "type N". The comparison
    // then fails and shows the type code.
    return "type " + std::to_string(binding.type);
}

// One agent serves the whole suite. It is created before the first test and destroyed after the
// last one.
class Snmpd : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_agent = std::make_unique<testkit::SnmpAgent>(); }
    static void TearDownTestSuite() { s_agent.reset(); }

    // One request over an SNMPv1 session with the default community.
    static int request(int command, const std::vector<std::string>& names,
                       std::unique_ptr<pdu_record>& response, long timeout = 1000000, int retries = -1)
    {
        session_settings settings;
        settings.peer_name = "127.0.0.1";
        settings.remote_port = s_agent->Port();
        settings.timeout = timeout;
        settings.retries = retries;
        sync_setup(settings);
        session_settings* session = session_open(settings);
        auto pdu = pdu_create(command);
        for (const std::string& name : names)
        {
            std::vector<oid> subids = parse_dotted(name);
            // Each name is added as a binding with a null value.
            pdu_add_null_var(*pdu, subids.data(), subids.size());
        }
        int outcome = SYNC_ERROR;
        try
        {
            // If the request throws, the session is closed before the exception is rethrown. The
            // session is therefore closed on every path out.
            outcome = sync_request(session, std::move(pdu), response);
        }
        catch (...)
        {
            session_close(session);
            throw;
        }
        session_close(session);
        return outcome;
    }

    static std::string tool(const std::string& program, const std::vector<std::string>& names)
    {
        // -On gives numeric names, -Oq prints name and value, -Ox prints strings in hex, -Ot
        // prints raw ticks and -Oe prints numeric enums. -r 1 and -t 2 allow one retry and a
        // two-second timeout.
        std::vector<std::string> arguments = {"-v1", "-c",  "public", "-On", "-Oq", "-Ox",
                                              "-Ot", "-Oe", "-r",     "1",   "-t",  "2"};
        arguments.push_back(s_agent->Endpoint());
        arguments.insert(arguments.end(), names.begin(), names.end());
        testkit::ProgramResult result = s_agent->Tool(program, arguments);
        // This is EXPECT, not ASSERT: a failing exit is recorded, but the output is still
        // returned, and the callers' size checks then stop the test.
        EXPECT_EQ(result.exitStatus, 0) << program << ": " << result.err;
        return result.out;
    }

    // Each test stops at once if the shared agent reported a failure when it started.
    void SetUp() override { ASSERT_TRUE(s_agent->Failure().empty()) << s_agent->Failure(); }

    static inline std::unique_ptr<testkit::SnmpAgent> s_agent;
};

const std::vector<std::string> kScalars = {
    ".1.3.6.1.2.1.1.1.0", // sysDescr
    ".1.3.6.1.2.1.1.2.0", // sysObjectID
    ".1.3.6.1.2.1.1.4.0", // sysContact
    ".1.3.6.1.2.1.1.5.0", // sysName
    ".1.3.6.1.2.1.1.6.0", // sysLocation
    ".1.3.6.1.2.1.1.7.0", // sysServices
    ".1.3.6.1.2.1.2.1.0", // ifNumber
};

TEST_F(Snmpd, GetReturnsWhatTheToolsRead)
{
    // The seven names go to snmpget in one request. The expected entries are then compared by
    // index with the response's bindings.
    auto expected = parse_tool_output(tool("snmpget", kScalars));
    ASSERT_EQ(expected.size(), kScalars.size());

    std::unique_ptr<pdu_record> response;
    ASSERT_EQ(request(SNMP_MSG_GET, kScalars, response), SYNC_SUCCESS);
    EXPECT_EQ(response->command, SNMP_MSG_RESPONSE);
    EXPECT_EQ(response->error_status, 0);
    ASSERT_EQ(response->variables.size(), kScalars.size());
    for (std::size_t i = 0; i < kScalars.size(); ++i)
    {
        SCOPED_TRACE(kScalars[i]);
        EXPECT_EQ(dotted(response->variables[i].name), expected[i].first);
        EXPECT_EQ(tool_text(response->variables[i]), expected[i].second);
    }
    // The third scalar must also equal a fixed text. This checks the agent's own configuration as
    // well as its agreement with the tools.
    EXPECT_EQ(tool_text(response->variables[2]),
              to_hex(Bytes{'N', 'e', 't', 'w', 'o', 'r', 'k', ' ', 'O', 'p', 'e', 'r',
                           'a', 't', 'i', 'o', 'n', 's', ' ', '<', 'n', 'o', 'c', '@',
                           'e', 'x', 'a', 'm', 'p', 'l', 'e', '.', 'n', 'e', 't', '>'}));
}

TEST_F(Snmpd, GetNextReturnsWhatTheToolsRead)
{
    // There are three starting points: a name without an instance, a deeper prefix, and an
    // existing instance. For each one, the single next binding must match snmpgetnext.
    for (std::string name : {".1.3.6.1.2.1.1.4", ".1.3.6.1.2.1.1.9.1.2", ".1.3.6.1.2.1.1.1.0"})
    {
        SCOPED_TRACE(name);
        auto expected = parse_tool_output(tool("snmpgetnext", {name}));
        ASSERT_EQ(expected.size(), 1u);
        std::unique_ptr<pdu_record> response;
        ASSERT_EQ(request(SNMP_MSG_GETNEXT, {name}, response), SYNC_SUCCESS);
        ASSERT_EQ(response->variables.size(), 1u);
        EXPECT_EQ(dotted(response->variables[0].name), expected[0].first);
        EXPECT_EQ(tool_text(response->variables[0]), expected[0].second);
    }
}

// A walk of the system group by repeated get-next, as the tools walk it (the uptime moves on meanwhile).
TEST_F(Snmpd, WalkOfTheSystemGroup)
{
    const std::vector<oid> root = {1, 3, 6, 1, 2, 1, 1};
    auto expected = parse_tool_output(tool("snmpwalk", {dotted(root)}));
    // More than six entries means the walk must yield at least seven bindings.
    ASSERT_GT(expected.size(), 6u);

    std::vector<std::pair<std::string, std::string>> walked;
    std::vector<oid> current = root;
    // The loop is capped at 500 steps, so an agent that never leaves the group cannot make the
    // test loop forever.
    for (int step = 0; step < 500; ++step)
    {
        std::unique_ptr<pdu_record> response;
        ASSERT_EQ(request(SNMP_MSG_GETNEXT, {dotted(current)}, response), SYNC_SUCCESS);
        // An SNMPv1 agent answers noSuchName when nothing follows the name, which ends the walk.
        if (response->error_status == SNMP_ERR_NOSUCHNAME)
            break;
        const var_bind& binding = response->variables.at(0);
        // The length check comes first, so std::equal never reads past a name that is shorter than
        // the root. A name outside the root ends the walk, as snmpwalk stops there.
        if (binding.name.size() < root.size() || !std::equal(root.begin(), root.end(), binding.name.begin()))
            break;
        walked.emplace_back(dotted(binding.name), tool_text(binding));
        // Each get-next starts from the name just returned.
        current = binding.name;
    }
    ASSERT_EQ(walked.size(), expected.size());
    for (std::size_t i = 0; i < walked.size(); ++i)
    {
        EXPECT_EQ(walked[i].first, expected[i].first);
        // The value of sysUpTime.0 changes between the two walks, so only its name is compared.
        if (walked[i].first != ".1.3.6.1.2.1.1.3.0")
        {
            EXPECT_EQ(walked[i].second, expected[i].second) << walked[i].first;
        }
    }
}

TEST_F(Snmpd, UnknownNameAnswersNoSuchName)
{
    std::unique_ptr<pdu_record> response;
    // The second name does not exist, so the SNMPv1 error covers the whole request.
    ASSERT_EQ(request(SNMP_MSG_GET, {".1.3.6.1.2.1.1.1.0", ".1.3.6.1.2.1.1.99.0"}, response), SYNC_SUCCESS);
    EXPECT_EQ(response->error_status, SNMP_ERR_NOSUCHNAME);
    // error_index counts from 1, so 2 points at the second binding.
    EXPECT_EQ(response->error_index, 2);
}

TEST_F(Snmpd, WrongCommunityIsNotAnswered)
{
    session_settings settings;
    settings.peer_name = "127.0.0.1";
    settings.remote_port = s_agent->Port();
    static const BYTE community[] = {'w', 'r', 'o', 'n', 'g'};
    settings.community = community;
    settings.community_length = sizeof community;
    // The agent does not answer a wrong community, so the request can only time out. A short
    // timeout with two retries keeps the wait brief.
    settings.timeout = 50000;
    settings.retries = 2;
    sync_setup(settings);
    session_settings* session = session_open(settings);
    auto pdu = pdu_create(SNMP_MSG_GET);
    std::vector<oid> name = parse_dotted(kScalars[0]);
    pdu_add_null_var(*pdu, name.data(), name.size());
    std::unique_ptr<pdu_record> response;
    EXPECT_EQ(sync_request(session, std::move(pdu), response), SYNC_TIMEOUT);
    session_close(session);
}

} // namespace
