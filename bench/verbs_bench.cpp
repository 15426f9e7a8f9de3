// Script verbs: a WAITFOR over 4 MB of router output arriving in 1 KB pieces
// with its text at the very end, beside memmem over the same bytes; and the
// ICMP echo round trip on loopback beside the system's ping program. The
// summary after the benchmarks prints both ratios.
#include "ambrel/sessions/icmppinger.h"
#include "ambrel/sessions/verbbase.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr size_t kOutputBytes = 4u << 20;
constexpr size_t kPieceBytes = 1024;
constexpr int kEchoes = 20;
const CString kMatch = "router# configuration saved";

// Router output: lines of a long listing, the awaited text at the end.
const std::string& Output()
{
    static const std::string output = []
    {
        std::string text;
        text.reserve(kOutputBytes);
        for (int line = 0; text.size() + 64 < kOutputBytes - static_cast<size_t>(kMatch.GetLength()); ++line)
            text += "interface " + std::to_string(line % 512) + " up 10.1." + std::to_string(line % 250) +
                    ".1 router# configur\r\n";
        text.resize(kOutputBytes - static_cast<size_t>(kMatch.GetLength()), '.');
        text += static_cast<LPCTSTR>(kMatch);
        return text;
    }();
    return output;
}

// The WAITFOR's matching: piece by piece, as the session delivers them.
bool WaitForMatch()
{
    const std::string& output = Output();
    CReceivedTextMatcher matcher;
    for (size_t at = 0; at < output.size(); at += kPieceBytes)
    {
        const size_t length = std::min(kPieceBytes, output.size() - at);
        if (matcher.Feed(output.data() + at, static_cast<int>(length), &kMatch, 1) == 0)
            return at + length == output.size();
    }
    return false;
}

bool Memmem()
{
    const std::string& output = Output();
    const void* found = memmem(output.data(), output.size(), static_cast<LPCTSTR>(kMatch),
                               static_cast<size_t>(kMatch.GetLength()));
    return found != nullptr;
}

void BM_WaitForMatch(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(WaitForMatch());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kOutputBytes));
}
BENCHMARK(BM_WaitForMatch)->Unit(benchmark::kMillisecond);

void BM_Memmem(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Memmem());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kOutputBytes));
}
BENCHMARK(BM_Memmem)->Unit(benchmark::kMillisecond);

// Mean seconds of one answered echo to 127.0.0.1; negative when ICMP is not
// permitted or loopback did not answer.
double EchoRoundTrip(CIcmpPinger& pinger)
{
    const auto start = std::chrono::steady_clock::now();
    for (int echo = 0; echo < kEchoes; ++echo)
        if (pinger.SendEcho("127.0.0.1", 2000, NULL, NULL, NULL) != ICMP_PINGER_REPLY)
            return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kEchoes;
}

void BM_EchoLoopback(benchmark::State& state)
{
    CIcmpPinger pinger;
    if (!pinger.IsReady())
    {
        state.SkipWithError("ICMP echo is not permitted for this user");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(pinger.SendEcho("127.0.0.1", 2000, NULL, NULL, NULL));
}
BENCHMARK(BM_EchoLoopback)->Unit(benchmark::kMicrosecond);

// The average round trip that "ping -c 20" reports for 127.0.0.1, in
// seconds; negative without the program. Its one-second pause between
// requests is shortened: only the round trips are compared.
double PingProgramRoundTrip()
{
    FILE* ping = popen("ping -c 20 -i 0.01 -q 127.0.0.1 2>/dev/null", "r");
    if (ping == nullptr)
        return -1;
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, ping) != nullptr)
        output += buffer;
    if (pclose(ping) != 0)
        return -1;
    const size_t at = output.find("rtt min/avg/max/mdev = ");
    if (at == std::string::npos)
        return -1;
    const size_t average = output.find('/', at + 23);
    return average == std::string::npos ? -1 : std::atof(output.c_str() + average + 1) / 1e3;
}

// The median of seven runs, in seconds.
template <class Work> double Median(Work work)
{
    std::vector<double> times;
    for (int run = 0; run < 7; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void PrintSummary()
{
    if (!WaitForMatch())
        std::fprintf(stderr, "verbs_bench: the WAITFOR did not match at the end of the output\n");
    const double waitFor = Median(WaitForMatch);
    const double memmem = Median(Memmem);
    std::printf("ratio WAITFOR / memmem over 4 MB in 1 KB pieces = %.1f (%.2f ms / %.2f ms)\n",
                waitFor / memmem, waitFor * 1e3, memmem * 1e3);
    CIcmpPinger pinger;
    const double echo = pinger.IsReady() ? EchoRoundTrip(pinger) : -1;
    const double ping = PingProgramRoundTrip();
    if (echo < 0 || ping <= 0)
        std::printf("echo round trip: not measured (ICMP not permitted, or no ping program)\n");
    else
        std::printf("ratio echo round trip / ping -c 20 on loopback = %.1f (%.1f us / %.1f us)\n",
                    echo / ping, echo * 1e6, ping * 1e6);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    bool filtered = false;
    for (int i = 1; i < argc; ++i)
        filtered = filtered || std::string(argv[i]).rfind("--benchmark_filter", 0) == 0;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!filtered)
        PrintSummary();
    return 0;
}
