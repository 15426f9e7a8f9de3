// A full SNMPv1 walk of the system's snmpd on a loopback port through CSNMP (names and values formatted
// with the template's MIB), against the system's snmpwalk -v1 over the same agent with the same MIB
// modules. Prints the median times, the number of variables and the ratio CSNMP/snmpwalk (target: at
// most 2); then the CSNMP walk alone under Google Benchmark.
#include "netmgmt/netmgmt.h"
#include "testing/snmp_agent.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{

const char kRoot[] = ".1.3.6.1";

std::string ReadFile(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

// Counts the variables of a walk; the texts are made as for any caller.
class CountingSNMP : public CSNMP
{
public:
    void SendGetNextRequestResult(LPCTSTR lpszName, LPCTSTR lpszValue) override
    {
        benchmark::DoNotOptimize(lpszName);
        benchmark::DoNotOptimize(lpszValue);
        ++count;
    }
    int count = 0;
};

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

testkit::SnmpAgent* agent = nullptr;

int WalkWithCSNMP()
{
    CountingSNMP snmp;
    snmp.Open("127.0.0.1", "public", agent->Port(), FALSE);
    snmp.SendGetNextRequest(kRoot);
    snmp.Close();
    return snmp.count;
}

void BM_CSNMPWalk(benchmark::State& state)
{
    int variables = 0;
    for (auto _ : state)
        variables = WalkWithCSNMP();
    state.counters["variables"] = variables;
}

// The variables of snmpwalk's full-name output: the lines that begin with a name.
int VariablesListed(const std::string& output)
{
    int count = 0;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
        count += !line.empty() && line[0] == '.';
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string text = ReadFile(std::string(ROUTERCONFIG_SOURCE_DIR) + "/data/mibs/template.txt");
    tree* root = nullptr;
    try
    {
        root = read_mib_text(text);
    }
    catch (CSNMPException* e)
    {
        std::fprintf(stderr, "snmp_walk_bench: template.txt: %s\n", static_cast<LPCTSTR>(e->m_strMessage));
        e->Delete();
        return 1;
    }
    mib_finish_setup(root);

    testkit::SnmpAgent snmpd;
    if (!snmpd.Failure().empty())
    {
        std::fprintf(stderr, "snmp_walk_bench: %s\n", snmpd.Failure().c_str());
        return 1;
    }
    agent = &snmpd;
    testkit::TemporaryDirectory mibs("routerconfig-bench-mibs");
    testkit::SnmpAgent::WriteMibModules(text, mibs.Path());

    int ours = 0;
    int theirs = 0;
    try
    {
        ours = WalkWithCSNMP(); // warms the agent's caches for both
    }
    catch (CSNMPException* e)
    {
        std::fprintf(stderr, "snmp_walk_bench: %s\n", static_cast<LPCTSTR>(e->m_strMessage));
        e->Delete();
        return 1;
    }
    const double csnmp = MedianSeconds(5, [] { WalkWithCSNMP(); });
    const double snmpwalk = MedianSeconds(5,
                                          [&]
                                          {
                                              testkit::ProgramResult result = snmpd.Tool(
                                                  "snmpwalk", {"-v1", "-c", "public", "-M", mibs.Path(), "-m",
                                                               "ALL", "-Of", snmpd.Endpoint(), kRoot});
                                              theirs = VariablesListed(result.out);
                                          });
    std::printf("Full -v1 walk of %s on the loopback snmpd (median of 5)\n", kRoot);
    std::printf("  CSNMP     %8.3f s  %6d variables\n", csnmp, ours);
    std::printf("  snmpwalk  %8.3f s  %6d variables\n", snmpwalk, theirs);
    std::printf("  ratio CSNMP/snmpwalk %.2f (target at most 2)\n", csnmp / snmpwalk);

    benchmark::RegisterBenchmark("BM_CSNMPWalk", BM_CSNMPWalk)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    mib_release_tree(root);
    CMIB::DeleteTree(root);
    return 0;
}
