// The SNMP programs against a loopback snmpd: one GET through pollsvc's line protocol against the system's
// snmpget -v1 for the same variable (each as an applet or a shell would use it: a new connection, the
// session set up, the value read, closed; target ratio at most 2), and a whole webprobe page including the
// MIB load (target below 100 ms). Prints the medians; then the open-session GET alone under Google Benchmark.
#include "netmgmt/mib.h"
#include "testing/testing.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace std::chrono_literals;

double MedianSeconds(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
    {
        auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

std::uint16_t FreeTcpPort()
{
    int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    std::uint16_t port = 0;
    if (::bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(probe);
    return port;
}

// One connection to pollsvc.
class AppletConnection
{
public:
    explicit AppletConnection(std::uint16_t port)
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        m_connected = ::connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~AppletConnection() { ::close(m_socket); }
    bool Connected() const { return m_connected; }

    // Sends the line and reads its one-line reply.
    std::string Command(const std::string& line)
    {
        std::string text = line + "\n";
        if (::send(m_socket, text.data(), text.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(text.size()))
            return "";
        std::string reply;
        char buffer[2048];
        while (reply.find("\r\n") == std::string::npos)
        {
            ssize_t n = ::recv(m_socket, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            reply.append(buffer, static_cast<std::size_t>(n));
        }
        return reply;
    }

private:
    int m_socket = -1;
    bool m_connected = false;
};

testkit::SnmpAgent* agent = nullptr;
std::uint16_t servicePort = 0;

std::string AppletGet(AppletConnection& connection)
{
    return connection.Command("GET system.sysDescr.0");
}

// A whole applet session for one value.
std::string AppletSessionGet()
{
    AppletConnection connection(servicePort);
    connection.Command("HOST 127.0.0.1");
    connection.Command("PORT " + std::to_string(agent->Port()));
    connection.Command("OPEN");
    std::string value = AppletGet(connection);
    connection.Command("CLOSE");
    return value;
}

void BM_PollsvcGet(benchmark::State& state)
{
    AppletConnection connection(servicePort);
    connection.Command("HOST 127.0.0.1");
    connection.Command("PORT " + std::to_string(agent->Port()));
    connection.Command("OPEN");
    for (auto _ : state)
        benchmark::DoNotOptimize(AppletGet(connection));
}

void BM_WebprobePage(benchmark::State& state)
{
    const std::vector<std::string> arguments = {"127.0.0.1", "public", std::to_string(agent->Port()), "0"};
    for (auto _ : state)
        benchmark::DoNotOptimize(testkit::RunProgram(WEBPROBE_PROGRAM, arguments));
}
} // namespace

int main(int argc, char** argv)
{
    testkit::SnmpAgent snmpd("sysdescr Orrindel router\n"
                             "override .1.3.6.1.4.1.88801.2.18.20.3.1.1.1.0 integer 2\n");
    if (!snmpd.Failure().empty())
    {
        std::fprintf(stderr, "snmptools_bench: %s\n", snmpd.Failure().c_str());
        return 1;
    }
    agent = &snmpd;
    testkit::TemporaryInstall install;
    testkit::TemporaryInstall::SetMachineString(SNMP_SETTINGS_KEY, "MIB", COMPILED_MIB);
    servicePort = FreeTcpPort();
    testkit::TemporaryInstall::SetMachineDword(SNMP_SETTINGS_KEY, "SNMP Applet Server Port", servicePort);
    testkit::ChildProcess service({POLLSVC_PROGRAM});
    bool listening = false;
    for (int attempt = 0; attempt < 200 && !listening; ++attempt)
    {
        listening = AppletConnection(servicePort).Connected();
        if (!listening)
            std::this_thread::sleep_for(25ms);
    }
    if (!listening)
    {
        std::fprintf(stderr, "snmptools_bench: pollsvc does not listen on port %u\n", servicePort);
        return 1;
    }

    const std::string ours = AppletSessionGet();
    std::string theirs;
    const double pollsvc = MedianSeconds(21, [] { AppletSessionGet(); });
    const double snmpget = MedianSeconds(
        21,
        [&]
        {
            theirs =
                snmpd.Tool("snmpget", {"-v1", "-c", "public", "-Oqv", snmpd.Endpoint(), ".1.3.6.1.2.1.1.1.0"})
                    .out;
        });
    std::printf("GET of sysDescr.0 on the loopback snmpd (median of 21)\n");
    std::printf("  pollsvc session  %8.3f ms  %s", pollsvc * 1000, ours.c_str());
    std::printf("  snmpget -v1      %8.3f ms  %s", snmpget * 1000, theirs.c_str());
    std::printf("  ratio pollsvc/snmpget %.2f (target at most 2)\n", pollsvc / snmpget);

    const std::vector<std::string> arguments = {"127.0.0.1", "public", std::to_string(snmpd.Port()), "0"};
    std::size_t pageSize = 0;
    const double webprobe =
        MedianSeconds(11, [&] { pageSize = testkit::RunProgram(WEBPROBE_PROGRAM, arguments).out.size(); });
    std::printf("webprobe page of circuit 0 with the MIB load (median of 11)\n");
    std::printf("  webprobe         %8.3f ms  %zu bytes (target below 100 ms)\n", webprobe * 1000, pageSize);

    benchmark::RegisterBenchmark("BM_PollsvcGet", BM_PollsvcGet)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_WebprobePage", BM_WebprobePage)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
