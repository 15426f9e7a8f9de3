// Requests against a real agent: the system's snmpd, started on a loopback high port for this test and
// compared with what the system's snmpget tools read from it.
#include "netmgmt/tests/test_support.h"
#include "netmgmt/tests/udp_peer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace
{

using namespace std::chrono_literals;

std::string find_program(const std::string& name)
{
    std::vector<std::string> directories;
    if (const char* path = std::getenv("PATH"))
    {
        std::stringstream stream(path);
        std::string directory;
        while (std::getline(stream, directory, ':'))
            directories.push_back(directory);
    }
    for (const char* extra : {"/usr/sbin", "/usr/local/sbin", "/sbin", "/usr/bin"})
        directories.push_back(extra);
    for (const std::string& directory : directories)
    {
        std::string candidate = directory + "/" + name;
        if (!directory.empty() && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

std::vector<char*> argument_vector(std::vector<std::string>& arguments)
{
    std::vector<char*> vector;
    for (std::string& argument : arguments)
        vector.push_back(argument.data());
    vector.push_back(nullptr);
    return vector;
}

// Runs a program without a shell and returns what it wrote to its standard output.
std::string run_program(const std::string& program, std::vector<std::string> arguments)
{
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0)
        return "";
    pid_t child = ::fork();
    if (child == 0)
    {
        ::dup2(pipe_ends[1], STDOUT_FILENO);
        ::close(pipe_ends[0]);
        ::close(pipe_ends[1]);
        ::setenv("MIBS", "", 1);
        std::vector<char*> argv = argument_vector(arguments);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipe_ends[1]);
    std::string output;
    char buffer[4096];
    ssize_t received;
    while ((received = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<std::size_t>(received));
    ::close(pipe_ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return output;
}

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
        if (line.size() > 1 && line[0] == '.' && std::isdigit(static_cast<unsigned char>(line[1])))
        {
            std::size_t blank = line.find(' ');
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

std::string dotted(const std::vector<oid>& name)
{
    std::string text;
    for (oid subid : name)
        text += "." + std::to_string(subid);
    return text;
}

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
    return "type " + std::to_string(binding.type);
}

class Snmpd : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_snmpd = find_program("snmpd");
        s_snmpget = find_program("snmpget");
        s_snmpgetnext = find_program("snmpgetnext");
        s_snmpwalk = find_program("snmpwalk");
        if (s_snmpd.empty() || s_snmpget.empty() || s_snmpgetnext.empty() || s_snmpwalk.empty())
        {
            s_failure = "snmpd or the snmp tools are not installed (scripts/setup installs them)";
            return;
        }
        char pattern[] = "/tmp/netmgmt-snmpd-XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
        {
            s_failure = "cannot create a temporary directory";
            return;
        }
        s_directory = pattern;
        std::ofstream(s_directory + "/snmpd.conf") << "rocommunity public 127.0.0.1\n"
                                                      "syscontact Network Operations <noc@example.net>\n"
                                                      "syslocation Rack 7, Test Lab\n"
                                                      "sysname testagent\n"
                                                      "sysservices 72\n";
        {
            UdpPeer probe; // a free loopback port for the agent
            s_port = probe.port();
        }
        start_agent();
        if (s_failure.empty())
            wait_until_answering();
    }

    static void TearDownTestSuite()
    {
        if (s_pid > 0)
        {
            ::kill(s_pid, SIGTERM);
            int status = 0;
            for (int i = 0; i < 50 && ::waitpid(s_pid, &status, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(100ms);
            if (::waitpid(s_pid, &status, WNOHANG) == 0)
            {
                ::kill(s_pid, SIGKILL);
                ::waitpid(s_pid, &status, 0);
            }
            s_pid = -1;
        }
        if (!s_directory.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all(s_directory, ignored);
        }
    }

    static void start_agent()
    {
        std::vector<std::string> arguments = {"snmpd",
                                              "-f",
                                              "-Lo",
                                              "-C",
                                              "-c",
                                              s_directory + "/snmpd.conf",
                                              "udp:127.0.0.1:" + std::to_string(s_port)};
        std::string log = s_directory + "/snmpd.log";
        std::string persistent = s_directory + "/persist";
        s_pid = ::fork();
        if (s_pid == 0)
        {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            int output = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(output, STDOUT_FILENO);
            ::dup2(output, STDERR_FILENO);
            ::setenv("SNMP_PERSISTENT_DIR", persistent.c_str(), 1);
            ::setenv("MIBS", "", 1);
            std::vector<char*> argv = argument_vector(arguments);
            ::execv(s_snmpd.c_str(), argv.data());
            ::_exit(127);
        }
        if (s_pid < 0)
            s_failure = "cannot start snmpd";
    }

    static void wait_until_answering()
    {
        for (int attempt = 0; attempt < 100; ++attempt)
        {
            int status = 0;
            if (::waitpid(s_pid, &status, WNOHANG) == s_pid)
            {
                s_pid = -1;
                std::ifstream log(s_directory + "/snmpd.log");
                s_failure = "snmpd ended at start: " + std::string(std::istreambuf_iterator<char>(log), {});
                return;
            }
            try
            {
                std::unique_ptr<pdu_record> response;
                if (request(SNMP_MSG_GET, {".1.3.6.1.2.1.1.1.0"}, response, 100000, 1) == SYNC_SUCCESS)
                    return;
            }
            catch (CSNMPException* e)
            {
                e->Delete();
            }
        }
        s_failure = "snmpd does not answer on port " + std::to_string(s_port);
    }

    // One request over an SNMPv1 session with the default community.
    static int request(int command, const std::vector<std::string>& names,
                       std::unique_ptr<pdu_record>& response, long timeout = 1000000, int retries = -1)
    {
        session_settings settings;
        settings.peer_name = "127.0.0.1";
        settings.remote_port = s_port;
        settings.timeout = timeout;
        settings.retries = retries;
        sync_setup(settings);
        session_settings* session = session_open(settings);
        auto pdu = pdu_create(command);
        for (const std::string& name : names)
        {
            std::vector<oid> subids = parse_dotted(name);
            pdu_add_null_var(*pdu, subids.data(), subids.size());
        }
        int outcome = SYNC_ERROR;
        try
        {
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
        std::vector<std::string> arguments = {program, "-v1", "-c", "public", "-On", "-Oq", "-Ox",
                                              "-Ot",   "-Oe", "-r", "1",      "-t",  "2"};
        arguments.push_back("127.0.0.1:" + std::to_string(s_port));
        arguments.insert(arguments.end(), names.begin(), names.end());
        return run_program(program, arguments);
    }

    void SetUp() override { ASSERT_TRUE(s_failure.empty()) << s_failure; }

    static inline std::string s_snmpd, s_snmpget, s_snmpgetnext, s_snmpwalk;
    static inline std::string s_directory;
    static inline std::string s_failure;
    static inline std::uint16_t s_port = 0;
    static inline pid_t s_pid = -1;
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
    auto expected = parse_tool_output(tool(s_snmpget, kScalars));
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
    EXPECT_EQ(tool_text(response->variables[2]),
              to_hex(Bytes{'N', 'e', 't', 'w', 'o', 'r', 'k', ' ', 'O', 'p', 'e', 'r',
                           'a', 't', 'i', 'o', 'n', 's', ' ', '<', 'n', 'o', 'c', '@',
                           'e', 'x', 'a', 'm', 'p', 'l', 'e', '.', 'n', 'e', 't', '>'}));
}

TEST_F(Snmpd, GetNextReturnsWhatTheToolsRead)
{
    for (std::string name : {".1.3.6.1.2.1.1.4", ".1.3.6.1.2.1.1.9.1.2", ".1.3.6.1.2.1.1.1.0"})
    {
        SCOPED_TRACE(name);
        auto expected = parse_tool_output(tool(s_snmpgetnext, {name}));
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
    auto expected = parse_tool_output(tool(s_snmpwalk, {dotted(root)}));
    ASSERT_GT(expected.size(), 6u);

    std::vector<std::pair<std::string, std::string>> walked;
    std::vector<oid> current = root;
    for (int step = 0; step < 500; ++step)
    {
        std::unique_ptr<pdu_record> response;
        ASSERT_EQ(request(SNMP_MSG_GETNEXT, {dotted(current)}, response), SYNC_SUCCESS);
        if (response->error_status == SNMP_ERR_NOSUCHNAME)
            break;
        const var_bind& binding = response->variables.at(0);
        if (binding.name.size() < root.size() || !std::equal(root.begin(), root.end(), binding.name.begin()))
            break;
        walked.emplace_back(dotted(binding.name), tool_text(binding));
        current = binding.name;
    }
    ASSERT_EQ(walked.size(), expected.size());
    for (std::size_t i = 0; i < walked.size(); ++i)
    {
        EXPECT_EQ(walked[i].first, expected[i].first);
        if (walked[i].first != ".1.3.6.1.2.1.1.3.0")
        {
            EXPECT_EQ(walked[i].second, expected[i].second) << walked[i].first;
        }
    }
}

TEST_F(Snmpd, UnknownNameAnswersNoSuchName)
{
    std::unique_ptr<pdu_record> response;
    ASSERT_EQ(request(SNMP_MSG_GET, {".1.3.6.1.2.1.1.1.0", ".1.3.6.1.2.1.1.99.0"}, response), SYNC_SUCCESS);
    EXPECT_EQ(response->error_status, SNMP_ERR_NOSUCHNAME);
    EXPECT_EQ(response->error_index, 2);
}

TEST_F(Snmpd, WrongCommunityIsNotAnswered)
{
    session_settings settings;
    settings.peer_name = "127.0.0.1";
    settings.remote_port = s_port;
    static const BYTE community[] = {'w', 'r', 'o', 'n', 'g'};
    settings.community = community;
    settings.community_length = sizeof community;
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
