// TFTP throughput of bootserve against tftp-hpa's in.tftpd on loopback, both
// driven by the tftp-hpa client: one 8 MB and one 64 MB transfer, 20 and 50
// concurrent 1 MB transfers. bootserve runs in this process's event loop (and
// its worker threads); in.tftpd runs as a child process on another port.
// Prints the times, their ratio and the ratio each case must stay within.
// An argument runs only the cases whose title contains it ("64 MB", "50 x").
#include "bootserve/bootserve.h"
#include "platform/net/net.h"
#include "platform/win/profile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

// Runs of each case, ours and in.tftpd's taking turns; the medians are compared.
constexpr int repetitions = 5;

// Binding to port 0 on loopback lets the system choose a free UDP port; getsockname reads it back
// and the socket is closed so a server can bind that port.
unsigned short FreeUdpPort()
{
    SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local);
    socklen_t length = sizeof local;
    getsockname(s, reinterpret_cast<sockaddr*>(&local), &length);
    closesocket(s);
    return ntohs(local.sin_port);
}

void WriteRandomFile(const std::string& path, size_t size)
{
    // Seeding from the size makes the contents repeat for a given size, so every run serves the
    // same bytes.
    std::mt19937 generator(static_cast<unsigned>(size));
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    chmod(path.c_str(), 0644); // in.tftpd serves world-readable files only
}

off_t FileSize(const std::string& path)
{
    struct stat status;
    // A missing file gives -1, which never equals a real expected size, so RunClients counts it as
    // a failed transfer.
    return stat(path.c_str(), &status) == 0 ? status.st_size : -1;
}

// Runs the clients at once and waits for all while the event loop turns.
// The clients are started and reaped by another thread, so that the server's
// event loop watches nothing but its own sockets and timers. The wall time in
// milliseconds, or -1 when a transfer failed.
double RunClients(const std::string& client, unsigned short port, const std::string& remote,
                  const std::vector<std::string>& locals, off_t expectedSize)
{
    QEventLoop loop;
    std::atomic<bool> ok{true};
    QElapsedTimer timer;
    timer.start();
    // All clients are spawned before any is reaped, so they run concurrently.
    std::thread clients(
        [&]
        {
            std::vector<pid_t> children;
            std::string portText = std::to_string(port);
            for (const std::string& local : locals)
            {
                // The tftp-hpa client fetches the remote file in octet (binary) mode from the
                // given loopback port into the local path.
                std::vector<const char*> arguments{client.c_str(),   "-m",   "octet", "127.0.0.1",
                                                   portText.c_str(), "-c",   "get",   remote.c_str(),
                                                   local.c_str(),    nullptr};
                posix_spawn_file_actions_t actions;
                posix_spawn_file_actions_init(&actions);
                // Both output streams go to /dev/null, so client messages do not mix with the
                // results table.
                posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
                posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
                pid_t child = 0;
                // A failed spawn marks the run failed but the remaining clients are still started.
                if (posix_spawn(&child, client.c_str(), &actions, nullptr,
                                const_cast<char**>(arguments.data()), environ) == 0)
                    children.push_back(child);
                else
                    ok = false;
                posix_spawn_file_actions_destroy(&actions);
            }
            for (pid_t child : children)
            {
                int status = 0;
                // A client that ended on a signal or exited with a non-zero status fails the whole
                // run.
                if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
                    ok = false;
            }
            // A queued call is posted to the loop's queue, so the quit is not lost even if the
            // clients finish before loop.exec() starts.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
    loop.exec();
    clients.join();
    // The wall time covers spawning, every transfer and reaping, so it includes process start-up
    // for both servers alike.
    double elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    bool transferred = ok;
    for (const std::string& local : locals)
    {
        // Every fetched file must have the expected size; each is unlinked whether or not it did,
        // so the next run writes fresh files.
        transferred = transferred && FileSize(local) == expectedSize;
        unlink(local.c_str());
    }
    return transferred ? elapsed : -1;
}

// Takes the vector by value, so sorting leaves the caller's values alone; with 5 runs it returns
// the value at index 2.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Scenario
{
    const char* title;
    const char* remote;
    int clients;
    off_t size;
    double target; // the highest ratio allowed, 0 for none
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // More than one argument prints usage and exits with 2; -h or --help prints it and exits with
    // 0.
    if (argc > 2 || (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)))
    {
        std::printf("Usage: bootserve_bench [CASE]\n"
                    "Times TFTP transfers from bootserve and from in.tftpd with the same client;\n"
                    "CASE runs only the cases whose title contains it.\n");
        return argc == 2 ? 0 : 2;
    }
    const std::string only = argc == 2 ? argv[1] : "";
    std::string client = QStandardPaths::findExecutable("tftp").toStdString();
    QString reference = QStandardPaths::findExecutable("in.tftpd", {"/usr/sbin", "/sbin", "/usr/bin"});
    // Missing tools skip the benchmark with status 0 instead of failing it.
    if (client.empty() || reference.isEmpty())
    {
        std::printf(
            "bootserve_bench: skipped, needs tftp-hpa's tftp and tftpd-hpa's in.tftpd (scripts/setup)\n");
        return 0;
    }

    char pattern[] = "/tmp/bootserve-bench-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    std::string directory = pattern;
    // mkdtemp creates the directory with mode 0700; 0755 lets other users search it.
    chmod(directory.c_str(), 0755);
    std::string root = directory + "/root";
    mkdir(root.c_str(), 0755);
    // 8u << 20 is 8,388,608 bytes; the other files are 1 MiB and 64 MiB.
    WriteRandomFile(root + "/eight.bin", 8u << 20);
    WriteRandomFile(root + "/one.bin", 1u << 20);
    WriteRandomFile(root + "/sixtyfour.bin", 64u << 20);

    unsigned short ourPort = FreeUdpPort();
    unsigned short theirPort = FreeUdpPort();
    // Retries until the two ports differ, since two calls may return the same free port.
    while (theirPort == ourPort)
        theirPort = FreeUdpPort();
    std::string ini = directory + "/BOOTP.INI";
    // The profile is written completely before Initialize reads it.
    WritePrivateProfileString("Server", "TFTPPort", std::to_string(ourPort).c_str(), ini.c_str());
    WritePrivateProfileString("Server", "TFTPRoot", root.c_str(), ini.c_str());
    // Every client is on 127.0.0.1: the limit per client address is the one
    // of all transfers here.
    WritePrivateProfileString("Server", "TFTPMaxTransfersPerClient", "256", ini.c_str());
    std::string log = directory + "/BOOTP.LOG";

    auto events = [](int, int, const char*) { return 0; };
    // The three calls run in order and stop at the first failure.
    if (!Initialize(nullptr, events, ini.c_str(), log.c_str()) || !CreateTFTPServer() ||
        !StartTFTPServer(events))
    {
        std::printf("bootserve_bench: the TFTP server did not start\n");
        return 1;
    }

    QProcess tftpd;
    // -L keeps in.tftpd in the foreground, -a sets its address and port and -s serves from the
    // root directory.
    tftpd.start(reference,
                {"-L", "-a", QString("127.0.0.1:%1").arg(theirPort), "-s", QString::fromStdString(root)});
    if (!tftpd.waitForStarted(5000))
    {
        std::printf("bootserve_bench: in.tftpd did not start\n");
        return 1;
    }
    usleep(200000); // until it listens

    // The sizes must match the files written above; a target of 0 prints no limit.
    const Scenario scenarios[] = {
        {"1 x 8 MB transfer", "eight.bin", 1, 8 << 20, 0},
        {"1 x 64 MB transfer", "sixtyfour.bin", 1, 64 << 20, 1.0},
        {"20 x 1 MB concurrent transfers", "one.bin", 20, 1 << 20, 0},
        {"50 x 1 MB concurrent transfers", "one.bin", 50, 1 << 20, 1.0},
    };
    std::printf("TFTP over loopback with the tftp-hpa client, median of %d runs\n", repetitions);
    std::printf("%-34s %12s %12s %8s %8s\n", "", "bootserve", "in.tftpd", "ratio", "target");
    int failures = 0;
    for (const Scenario& scenario : scenarios)
    {
        if (!only.empty() && std::string(scenario.title).find(only) == std::string::npos)
            continue;
        std::vector<std::string> locals;
        // One local file per client, reused by every run since each run unlinks them.
        for (int i = 0; i < scenario.clients; ++i)
            locals.push_back(directory + "/fetched-" + std::to_string(i));
        std::vector<double> ours;
        std::vector<double> theirs;
        for (int run = 0; run < repetitions; ++run)
        {
            // Servers alternate within each run, so any drift over time affects both sides alike.
            ours.push_back(RunClients(client, ourPort, scenario.remote, locals, scenario.size));
            theirs.push_back(RunClients(client, theirPort, scenario.remote, locals, scenario.size));
        }
        // A single failed run, marked -1, fails the whole case.
        if (*std::min_element(ours.begin(), ours.end()) < 0 ||
            *std::min_element(theirs.begin(), theirs.end()) < 0)
        {
            std::printf("%-34s transfer failed\n", scenario.title);
            ++failures;
            continue;
        }
        double ourTime = Median(ours);
        double theirTime = Median(theirs);
        // For example 120 ms against 100 ms gives 1.20, printed with "(over)" against a target of
        // 1.00; being over the target does not count as a failure.
        const double ratio = ourTime / theirTime;
        if (scenario.target > 0)
            std::printf("%-34s %9.1f ms %9.1f ms %8.2f %5s%.2f%s\n", scenario.title, ourTime, theirTime,
                        ratio, "<= ", scenario.target, ratio <= scenario.target ? "" : " (over)");
        else
            std::printf("%-34s %9.1f ms %9.1f ms %8.2f\n", scenario.title, ourTime, theirTime, ratio);
    }
    std::printf("(ratio: bootserve time / in.tftpd time; below 1 is faster)\n");

    // Shutdown undoes the start order: in.tftpd first, then the TFTP server is stopped, deleted
    // and deinitialized.
    tftpd.terminate();
    tftpd.waitForFinished(3000);
    StopTFTPServer();
    DeleteTFTPServer();
    Deinitialize();
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing at exit.
    std::filesystem::remove_all(directory, error);
    // The exit status reflects only failed transfers, not ratios over their targets.
    return failures == 0 ? 0 : 1;
}
