/*
 * Starts snmpd as a child process on a free loopback UDP port, with a configuration written into a
 * private temporary directory, then probes it until it answers, exits or runs out of attempts.
 * m_failure holds the reason of the first failing step and stays empty on success. The destructor
 * stops the child with SIGTERM, then SIGKILL after about five seconds. Tool runs the snmp tools
 * through /usr/bin/env with the same private directory, and FindProgram and WriteMibModules are
 * standalone helpers.
 */
#include "testing/snmp_agent.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace testkit
{
namespace
{
using namespace std::chrono_literals;

// A free UDP port on the loopback address (bound, read and released).
std::uint16_t FreeLoopbackPort()
{
    // Binding to port 0 lets the kernel pick a port and getsockname reads it back; 0 is returned
    // when any step fails, which the constructor treats as failure.
    int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    std::uint16_t port = 0;
    if (probe >= 0 && ::bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (probe >= 0)
        ::close(probe);
    return port;
}

// An SNMPv1 GetRequest of sysDescr.0 with the community "public".
const unsigned char kProbeRequest[] = {0x30, 0x26, 0x02, 0x01, 0x00, 0x04, 0x06, 'p',  'u',  'b',
                                       'l',  'i',  'c',  0xA0, 0x19, 0x02, 0x01, 0x01, 0x02, 0x01,
                                       0x00, 0x02, 0x01, 0x00, 0x30, 0x0E, 0x30, 0x0C, 0x06, 0x08,
                                       0x2B, 0x06, 0x01, 0x02, 0x01, 0x01, 0x01, 0x00, 0x05, 0x00};
} // namespace

SnmpAgent::SnmpAgent(const std::string& extraConfiguration)
{
    const std::string program = FindProgram("snmpd");
    if (program.empty())
    {
        m_failure = "snmpd is not installed (scripts/setup installs it)";
        return;
    }
    m_port = FreeLoopbackPort();
    if (m_port == 0)
    {
        m_failure = "no free loopback port";
        return;
    }
    std::ostringstream configuration;
    configuration << "rocommunity public 127.0.0.1\n"
                  << "rwcommunity private 127.0.0.1\n"
                  << "syscontact " << kContact << "\n"
                  << "syslocation " << kLocation << "\n"
                  << "sysname " << kName << "\n"
                  << "sysservices 72\n"
                  << extraConfiguration;
    WriteFileBytes(m_directory / "snmpd.conf", configuration.str());
    Start(program);
    // Each attempt waits up to 100 ms for an answer plus 20 ms when none came, so 100 attempts
    // give snmpd roughly 12 seconds.
    for (int attempt = 0; attempt < 100 && m_failure.empty(); ++attempt)
    {
        int status = 0;
        // A reaped child cannot be killed again, so m_pid is cleared for the destructor and its
        // log is quoted in the failure.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
        {
            m_pid = -1;
            m_failure =
                "snmpd ended at start: " +
                (FileExists(m_directory / "snmpd.log") ? ReadFileBytes(m_directory / "snmpd.log") : "");
            return;
        }
        if (Answers())
            return;
    }
    // The loop also ends when Start set m_failure, which then stays as the reason.
    if (m_failure.empty())
        m_failure = "snmpd does not answer on port " + std::to_string(m_port);
}

SnmpAgent::~SnmpAgent()
{
    // Covers an agent never started, a failed fork (-1) and one already reaped at start.
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    // 50 polls of 100 ms give snmpd up to five seconds to end after SIGTERM.
    for (int i = 0; i < 50 && ::waitpid(m_pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(100ms);
    // Still running after the grace period: SIGKILL, then a blocking wait reaps it.
    if (::waitpid(m_pid, &status, WNOHANG) == 0)
    {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &status, 0);
    }
}

std::string SnmpAgent::Endpoint() const
{
    return "127.0.0.1:" + std::to_string(m_port);
}

void SnmpAgent::Start(const std::string& program)
{
    // -f keeps snmpd in the foreground so m_pid is the daemon itself, -Lo logs to standard output,
    // and -C with -c reads only the given configuration file.
    std::vector<std::string> words = {
        program, "-f", "-Lo", "-C", "-c", m_directory / "snmpd.conf", "udp:" + Endpoint()};
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // Every string the child needs is built before fork.
    const std::string log = m_directory / "snmpd.log";
    const std::string persistent = m_directory / "persist";
    const std::string home = m_directory.Path();
    m_pid = ::fork();
    if (m_pid == 0)
    {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        int in = ::open("/dev/null", O_RDONLY);
        // Output and error both go to snmpd.log, which the constructor quotes when snmpd ends at
        // start.
        int output = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(in, STDIN_FILENO);
        ::dup2(output, STDOUT_FILENO);
        ::dup2(output, STDERR_FILENO);
        ::setenv("SNMP_PERSISTENT_DIR", persistent.c_str(), 1);
        ::setenv("SNMPCONFPATH", home.c_str(), 1);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("MIBS", "", 1);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    if (m_pid < 0)
        m_failure = "cannot start snmpd";
}

// One probe request with a wait of 100 milliseconds for any answer.
bool SnmpAgent::Answers() const
{
    int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return false;
    sockaddr_in agent{};
    agent.sin_family = AF_INET;
    agent.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    agent.sin_port = htons(m_port);
    bool answered = false;
    if (::sendto(probe, kProbeRequest, sizeof kProbeRequest, 0, reinterpret_cast<const sockaddr*>(&agent),
                 sizeof agent) == static_cast<ssize_t>(sizeof kProbeRequest))
    {
        pollfd wait{probe, POLLIN, 0};
        unsigned char answer[1500];
        // Any datagram received within 100 ms counts as an answer; its content is not checked.
        answered = ::poll(&wait, 1, 100) == 1 && ::recv(probe, answer, sizeof answer, 0) > 0;
    }
    if (!answered)
        std::this_thread::sleep_for(20ms); // a refused port answers at once; do not spin
    ::close(probe);
    return answered;
}

ProgramResult SnmpAgent::Tool(const std::string& name, const std::vector<std::string>& arguments) const
{
    const std::string program = FindProgram(name);
    if (program.empty())
        return ProgramResult{-1, "", name + " is not installed (scripts/setup installs it)"};
    const std::string home = m_directory.Path();
    // env sets these variables for the tool alone; the tools get their own persistent directory,
    // apart from the agent's.
    std::vector<std::string> words = {"MIBS=", "SNMPCONFPATH=" + home, "HOME=" + home,
                                      "SNMP_PERSISTENT_DIR=" + (m_directory / "tools"), program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return RunProgram("/usr/bin/env", words);
}

std::string SnmpAgent::FindProgram(const std::string& name)
{
    std::vector<std::string> directories;
    // PATH is split at ':'; empty entries are skipped by the check below rather than meaning the
    // current directory.
    if (const char* path = std::getenv("PATH"))
    {
        std::stringstream stream(path);
        std::string directory;
        while (std::getline(stream, directory, ':'))
            directories.push_back(directory);
    }
    // The sbin directories come after PATH, so a PATH entry with the same name wins.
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
void SnmpAgent::WriteMibModules(const std::string& text, const std::string& directory)
{
    std::istringstream lines(text);
    std::string line, module, body;
    while (std::getline(lines, line))
    {
        // The module name is the text before the marker, for example "FOO-MIB DEFINITIONS ::=
        // BEGIN" gives "FOO-MIB"; lines outside a module are dropped, only a line that is exactly
        // "END" closes one, and a module without it is never written.
        std::size_t definitions = line.find(" DEFINITIONS ::= BEGIN");
        if (definitions != std::string::npos && module.empty())
            module = line.substr(0, definitions);
        if (!module.empty())
            body += line + "\n";
        if (line == "END" && !module.empty())
        {
            WriteFileBytes(directory + "/" + module, body);
            module.clear();
            body.clear();
        }
    }
}
} // namespace testkit
