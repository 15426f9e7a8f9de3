// Router sessions: compiling a generated script of 10,000 lines beside only
// reading its file, and 1 MB of router output received through the telnet
// client beside reading it from a plain socket pair. The summary after the
// benchmarks prints both ratios: the compiler's cost over the read, and the
// client's (event loop, notifications, telnet parsing) over the bare socket.
#include "ambrel/sessions/scriptengine.h"
#include "ambrel/sessions/telnetclient.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int kScriptLines = 10000;
// 1 << 20 is 1,048,576 bytes.
constexpr size_t kOutputBytes = 1 << 20;

// The display, state and end callbacks do nothing, so compiling is timed without them.
class CBenchEngine : public CTelnetScriptEngine
{
public:
    void DisplayReceivedText(const char*, int) override {}
    void UpdateStateText(int, const CString&) override {}
    void OnScriptEnd(BOOL) override {}
};

// A script as the load and replay scripts are written: text lines, waits,
// labels and jumps, pauses, messages and comments.
std::string GeneratedScript()
{
    // These two header lines count toward kScriptLines, so the loop adds kScriptLines - 2 and the
    // file has 10,000 lines.
    std::string script = "{!Generated script}\r\n{GAPTIME,50}\r\n";
    for (int line = 0; line < kScriptLines - 2; ++line)
    {
        switch (line % 8)
        {
        case 0:
            script += "{:step" + std::to_string(line) + "}\r\n";
            break;
        case 1:
            script += "set ip address 10.1." + std::to_string(line % 250) + ".1 255.255.255.0\r\n";
            break;
        case 2:
            script += "{WAITFOR,5000,ScriptFail,router> }\r\n";
            break;
        case 3:
            script += "{PAUSE,100}\r\n";
            break;
        case 4:
            script += "show interface {!the interface table}\r\n";
            break;
        case 5:
            // The doubled backslashes write a backslash followed by r, then a backslash followed
            // by n, into the script text, not CR LF.
            script += "{MSG,1001,,Step " + std::to_string(line) + " done\\r\\n}\r\n";
            break;
        case 6:
            script += "{SEND,config{,}save{^M}}\r\n";
            break;
        default:
            script += "{GOTO,step" + std::to_string(line - 7) + "}\r\n";
            break;
        }
    }
    return script;
}

const std::string& ScriptPath()
{
    // Written once, on the first call, to the temporary directory with the process ID in the name;
    // main removes it at the end.
    static const std::string path = []
    {
        const std::string file = (std::filesystem::temp_directory_path() /
                                  ("sessions_bench_" + std::to_string(::getpid()) + ".scp"))
                                     .string();
        std::ofstream(file, std::ios::binary) << GeneratedScript();
        return file;
    }();
    return path;
}

// The baseline: the same read as ReadAndCompile, without compiling.
void ReadOnly()
{
    CString text;
    ReadScriptFile(ScriptPath().c_str(), text);
    benchmark::DoNotOptimize(text.GetLength());
}

void ReadAndCompile()
{
    CString text;
    ReadScriptFile(ScriptPath().c_str(), text);
    CBenchEngine engine;
    // A failed compile is reported on stderr but the iteration still counts.
    if (!engine.Compile(text, "bench.scp"))
        std::fprintf(stderr, "sessions_bench: the generated script did not compile\n");
    benchmark::DoNotOptimize(engine.GetVerbs().size());
}

// Router output: prompt lines of text, as a show command prints them.
const std::string& RouterOutput()
{
    static const std::string output = []
    {
        std::string text;
        // Lines are appended until the text reaches 1 MB, then resize trims it to exactly
        // kOutputBytes, cutting the last line.
        for (int line = 0; text.size() < kOutputBytes; ++line)
            text += "  Ethernet" + std::to_string(line % 16) +
                    " is up, line protocol is up, 1234 packets input\r\n";
        text.resize(kOutputBytes);
        return text;
    }();
    return output;
}

// A loopback server that writes the output to one client and closes.
class OutputServer
{
public:
    OutputServer()
    {
        // Binding to port 0 lets the system choose a free port, which getsockname then reads back.
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listener, reinterpret_cast<sockaddr*>(&local), sizeof local);
        listen(m_listener, 1);
        socklen_t length = sizeof local;
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&local), &length);
        m_port = ntohs(local.sin_port);
        m_thread = std::thread(
            [this]
            {
                // The thread accepts one client, writes the whole output, looping over partial
                // writes and stopping on an error, then closes it.
                const int client = ::accept(m_listener, nullptr, nullptr);
                const std::string& output = RouterOutput();
                size_t written = 0;
                while (client >= 0 && written < output.size())
                {
                    const ssize_t result = ::write(client, output.data() + written, output.size() - written);
                    if (result <= 0)
                        break;
                    written += static_cast<size_t>(result);
                }
                ::close(client);
            });
    }
    ~OutputServer()
    {
        // join waits for the thread, which ends only after accept returns, so a client must
        // connect before the server is destroyed.
        m_thread.join();
        ::close(m_listener);
    }
    unsigned short Port() const { return m_port; }

private:
    int m_listener = -1;
    unsigned short m_port = 0;
    std::thread m_thread;
};

class CCountingClient : public CTelnetClient
{
public:
    void OnReceive(const char* pData, int nLength) override
    {
        // A null pData marks the closed connection; any other call adds its length to received.
        if (pData == NULL)
            closed = true;
        else
            received += static_cast<size_t>(nLength);
    }
    // failed stays true once any failure state is seen.
    void OnStateChange(int nState, LPCTSTR) override { failed = failed || IsTelnetFailureState(nState); }
    size_t received = 0;
    bool closed = false;
    bool failed = false;
};

// Each call opens a fresh server and client, so connection setup is part of every timed receive.
void ReceiveThroughClient()
{
    OutputServer server;
    CCountingClient client;
    client.Connect("127.0.0.1", server.Port());
    // WaitForMoreEvents blocks between events instead of spinning until the connection closes or
    // fails.
    while (!client.closed && !client.failed)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Anything other than exactly kOutputBytes is reported on stderr.
    if (client.received != kOutputBytes)
        std::fprintf(stderr, "sessions_bench: the client received %zu bytes\n", client.received);
}

void ReceiveFromSocketPair()
{
    // A writer thread sends the output on one end and closes it; reading the other end until read
    // returns 0 takes it all.
    int pair[2];
    socketpair(AF_UNIX, SOCK_STREAM, 0, pair);
    std::thread writer(
        [&]
        {
            const std::string& output = RouterOutput();
            size_t written = 0;
            while (written < output.size())
            {
                const ssize_t result = ::write(pair[0], output.data() + written, output.size() - written);
                if (result <= 0)
                    break;
                written += static_cast<size_t>(result);
            }
            ::close(pair[0]);
        });
    // With 8192-byte reads, 1 MB takes at least 128 reads.
    char buffer[8192];
    size_t received = 0;
    for (ssize_t got; (got = ::read(pair[1], buffer, sizeof buffer)) > 0;)
        received += static_cast<size_t>(got);
    // The writer is joined after the reads end, and then the reading end is closed.
    writer.join();
    ::close(pair[1]);
    benchmark::DoNotOptimize(received);
}

void BM_ReadScriptFile(benchmark::State& state)
{
    for (auto _ : state)
        ReadOnly();
}
BENCHMARK(BM_ReadScriptFile)->Unit(benchmark::kMillisecond);

void BM_CompileScriptFile(benchmark::State& state)
{
    for (auto _ : state)
        ReadAndCompile();
    // Each iteration compiles 10,000 lines, so items are iterations times kScriptLines.
    state.SetItemsProcessed(state.iterations() * kScriptLines);
}
BENCHMARK(BM_CompileScriptFile)->Unit(benchmark::kMillisecond);

void BM_ReceiveThroughTelnetClient(benchmark::State& state)
{
    for (auto _ : state)
        ReceiveThroughClient();
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kOutputBytes));
}
BENCHMARK(BM_ReceiveThroughTelnetClient)->Unit(benchmark::kMillisecond);

void BM_ReceiveFromSocketPair(benchmark::State& state)
{
    for (auto _ : state)
        ReceiveFromSocketPair();
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kOutputBytes));
}
BENCHMARK(BM_ReceiveFromSocketPair)->Unit(benchmark::kMillisecond);

// The median of seven runs, in seconds.
template <class Work> double Median(Work work)
{
    // Seven runs are sorted by time; index 7 / 2 = 3 is the middle one.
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
    // Measured outside Google Benchmark with Median; 12 ms compile over 3 ms read, say, prints
    // 4.0.
    const double read = Median(ReadOnly);
    const double compile = Median(ReadAndCompile);
    const double client = Median(ReceiveThroughClient);
    const double plain = Median(ReceiveFromSocketPair);
    std::printf("ratio compile / read of a %d-line script = %.1f (%.2f ms / %.2f ms)\n", kScriptLines,
                compile / read, compile * 1e3, read * 1e3);
    std::printf("ratio telnet client / socket pair for 1 MB of router output = %.1f (%.2f ms / %.2f ms)\n",
                client / plain, client * 1e3, plain * 1e3);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    bool filtered = false;
    // rfind from position 0 is a prefix test, checked before Initialize removes the flags it
    // recognises from argv.
    for (int i = 1; i < argc; ++i)
        filtered = filtered || std::string(argv[i]).rfind("--benchmark_filter", 0) == 0;
    benchmark::Initialize(&argc, argv);
    // Any argument left unrecognised ends the program with 1 before a benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The summary is skipped when a filter was given, so a filtered run times only its chosen
    // benchmarks.
    if (!filtered)
        PrintSummary();
    std::filesystem::remove(ScriptPath());
    return 0;
}
