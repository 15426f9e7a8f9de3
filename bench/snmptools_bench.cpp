// The SNMP programs against a loopback snmpd: one GET through pollsvc's line protocol against the system's
// snmpget -v1 for the same variable (each as an applet or a shell would use it: a new connection, the
// session set up, the value read, closed; target ratio at most 2), and a whole webprobe page including the
// MIB load (target below 100 ms). Prints the medians; then the open-session GET alone under Google Benchmark.
#include "netmgmt/mib.h"
#include "testing/line_client.h"
#include "testing/testing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Times each call of work on the steady clock, sorts the durations and returns the middle one:
// with 21 runs that is index 10, the eleventh fastest, and with an even count such as 4 it is
// index 2, the upper of the two middle values.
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

// Set by main before any session or benchmark runs; the helpers below read these instead of taking
// parameters.
testkit::SnmpAgent* agent = nullptr;
std::uint16_t servicePort = 0;

std::string AppletGet(testkit::LineClient& connection)
{
    // Sends one GET on a session that HOST, PORT and OPEN have already set up, and returns the
    // reply as Command gives it.
    return connection.Command("GET system.sysDescr.0");
}

// A whole applet session for one value.
std::string AppletSessionGet()
{
    // Each call pays for everything a single applet request costs: the connection to pollsvc, the
    // three set-up commands in this order, the GET and the CLOSE.
    testkit::LineClient connection(servicePort);
    connection.Command("HOST 127.0.0.1");
    connection.Command("PORT " + std::to_string(agent->Port()));
    connection.Command("OPEN");
    std::string value = AppletGet(connection);
    connection.Command("CLOSE");
    return value;
}

void BM_PollsvcGet(benchmark::State& state)
{
    // The session is set up once, outside the timed loop, so each iteration measures only the GET
    // itself.
    testkit::LineClient connection(servicePort);
    connection.Command("HOST 127.0.0.1");
    connection.Command("PORT " + std::to_string(agent->Port()));
    connection.Command("OPEN");
    for (auto _ : state)
        benchmark::DoNotOptimize(AppletGet(connection));
}

void BM_WebprobePage(benchmark::State& state)
{
    // Host, community, the agent's port and circuit 0; every iteration starts the whole program,
    // so the MIB load is part of each timing.
    const std::vector<std::string> arguments = {"127.0.0.1", "public", std::to_string(agent->Port()), "0"};
    for (auto _ : state)
        benchmark::DoNotOptimize(testkit::RunProgram(WEBPROBE_PROGRAM, arguments));
}
} // namespace

int main(int argc, char** argv)
{
    testkit::SnmpAgent snmpd("sysdescr Orrindel router\n"
                             "override .1.3.6.1.4.1.88801.2.18.20.3.1.1.1.0 integer 2\n");
    // A non-empty Failure means the agent did not start, and nothing after this point can be
    // measured.
    if (!snmpd.Failure().empty())
    {
        std::fprintf(stderr, "snmptools_bench: %s\n", snmpd.Failure().c_str());
        return 1;
    }
    agent = &snmpd;
    testkit::TemporaryInstall install;
    // Both settings are written before pollsvc is started, so they are in place when the service
    // comes up.
    testkit::TemporaryInstall::SetMachineString(SNMP_SETTINGS_KEY, "MIB", COMPILED_MIB);
    servicePort = testkit::FreeTcpLoopbackPort();
    testkit::TemporaryInstall::SetMachineDword(SNMP_SETTINGS_KEY, "SNMP Applet Server Port", servicePort);
    testkit::ChildProcess service({POLLSVC_PROGRAM});
    // Without this wait, the first session could try to connect before pollsvc listens.
    if (!testkit::WaitForListener(servicePort))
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
            // With -Oqv, snmpget prints only the value; theirs keeps the output of the last of the
            // 21 runs.
            theirs =
                snmpd.Tool("snmpget", {"-v1", "-c", "public", "-Oqv", snmpd.Endpoint(), ".1.3.6.1.2.1.1.1.0"})
                    .out;
        });
    std::printf("GET of sysDescr.0 on the loopback snmpd (median of 21)\n");
    std::printf("  pollsvc session  %8.3f ms  %s", pollsvc * 1000, ours.c_str());
    std::printf("  snmpget -v1      %8.3f ms  %s", snmpget * 1000, theirs.c_str());
    // A ratio above 1 means the pollsvc session is slower: 3 ms against 2 ms prints 1.50.
    std::printf("  ratio pollsvc/snmpget %.2f (target at most 2)\n", pollsvc / snmpget);

    const std::vector<std::string> arguments = {"127.0.0.1", "public", std::to_string(snmpd.Port()), "0"};
    std::size_t pageSize = 0;
    const double webprobe =
        MedianSeconds(11, [&] { pageSize = testkit::RunProgram(WEBPROBE_PROGRAM, arguments).out.size(); });
    std::printf("webprobe page of circuit 0 with the MIB load (median of 11)\n");
    std::printf("  webprobe         %8.3f ms  %zu bytes (target below 100 ms)\n", webprobe * 1000, pageSize);

    // Registered only after the manual measurements, and before Initialize reads the benchmark
    // flags from argv.
    benchmark::RegisterBenchmark("BM_PollsvcGet", BM_PollsvcGet)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_WebprobePage", BM_WebprobePage)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
