// How many real clients bootserve's TFTP server serves while a burst of read
// requests from 253 other addresses (127.0.0.2 to 127.0.0.254) that never
// acknowledge fills its 256 places: 5,000 requests, sent over the first
// seconds, while one client on 127.0.0.1 fetches a small file again and
// again (a refused or unanswered try is retried after a short pause). The
// first time-out is one second here, so unconfirmed transfers give their
// places up after it. Prints the fetches tried and served, and how long the
// client waited for its first.
#include "bootserve/bootserve.h"
#include "platform/net/net.h"
#include "platform/win/profile.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int burstAddresses = 253;
constexpr int burstRequests = 5000;
constexpr auto burstLength = std::chrono::seconds(4);
constexpr auto measured = std::chrono::seconds(8);

int BoundSocket(const std::string& address)
{
    int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, address.c_str(), &local.sin_addr);
    if (::bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
    {
        ::close(s);
        return -1;
    }
    return s;
}

unsigned short FreeUdpPort()
{
    int s = BoundSocket("127.0.0.1");
    sockaddr_in local{};
    socklen_t length = sizeof local;
    getsockname(s, reinterpret_cast<sockaddr*>(&local), &length);
    ::close(s);
    return ntohs(local.sin_port);
}

std::vector<unsigned char> ReadRequest(const char* name)
{
    std::vector<unsigned char> packet{0, 1};
    packet.insert(packet.end(), name, name + std::strlen(name) + 1);
    const char mode[] = "octet";
    packet.insert(packet.end(), mode, mode + sizeof mode);
    return packet;
}

void SendTo(int s, unsigned short port, const std::vector<unsigned char>& packet)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    ::sendto(s, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
}

// One fetch of the file (two blocks): true when every block came.
bool Fetch(int s, unsigned short port)
{
    SendTo(s, port, ReadRequest("small.bin"));
    unsigned short transferPort = 0;
    for (unsigned short block = 1; block <= 3; ++block)
    {
        pollfd ready{s, POLLIN, 0};
        if (::poll(&ready, 1, 1000) != 1)
            return false;
        unsigned char reply[600];
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t got =
            ::recvfrom(s, reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (got < 4 || reply[1] != 3 || (reply[2] << 8 | reply[3]) != block)
            return false; // refused, or something else
        transferPort = ntohs(from.sin_port);
        SendTo(s, transferPort,
               {0, 4, static_cast<unsigned char>(block >> 8), static_cast<unsigned char>(block)});
        if (got < 516)
            return true;
    }
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    char pattern[] = "/tmp/bootserve-burst-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    const std::string directory = pattern;
    const std::string root = directory + "/root";
    mkdir(root.c_str(), 0755);
    std::ofstream(root + "/small.bin", std::ios::binary) << std::string(700, 'x');
    const unsigned short port = FreeUdpPort();
    const std::string ini = directory + "/BOOTP.INI";
    WritePrivateProfileString("Server", "TFTPPort", std::to_string(port).c_str(), ini.c_str());
    WritePrivateProfileString("Server", "TFTPRoot", root.c_str(), ini.c_str());
    WritePrivateProfileString("Server", "TFTPt0", "1", ini.c_str());
    auto events = [](int, int, const char*) { return 0; };
    if (!Initialize(nullptr, events, ini.c_str(), (directory + "/BOOTP.LOG").c_str()) ||
        !CreateTFTPServer() || !StartTFTPServer(events))
    {
        std::printf("bootserve_burst_bench: the TFTP server did not start\n");
        return 1;
    }

    std::vector<int> burst;
    for (int host = 2; host < 2 + burstAddresses; ++host)
        burst.push_back(BoundSocket("127.0.0." + std::to_string(host)));
    std::atomic<int> tried{0};
    std::atomic<int> served{0};
    std::atomic<long long> firstServedMs{-1};
    QEventLoop loop;
    const Clock::time_point start = Clock::now();
    std::thread flood(
        [&]
        {
            const std::vector<unsigned char> request = ReadRequest("small.bin");
            for (int i = 0; i < burstRequests; ++i)
            {
                if (burst[static_cast<size_t>(i % burstAddresses)] >= 0)
                    SendTo(burst[static_cast<size_t>(i % burstAddresses)], port, request);
                std::this_thread::sleep_until(start + burstLength * (i + 1) / burstRequests);
            }
        });
    std::thread client(
        [&]
        {
            const int s = BoundSocket("127.0.0.1");
            while (Clock::now() - start < measured)
            {
                ++tried;
                if (Fetch(s, port))
                {
                    ++served;
                    long long expected = -1;
                    firstServedMs.compare_exchange_strong(
                        expected,
                        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
                }
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            ::close(s);
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
    loop.exec();
    flood.join();
    client.join();

    std::printf(
        "TFTP during a burst of %d read requests from %d addresses over %lld s (first time-out 1 s)\n",
        burstRequests, burstAddresses,
        static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(burstLength).count()));
    std::printf("%-44s %d of %d tried in %lld s\n", "fetches served to the client on 127.0.0.1",
                served.load(), tried.load(),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(measured).count()));
    if (firstServedMs >= 0)
        std::printf("%-44s %lld ms\n", "first fetch served after", firstServedMs.load());
    else
        std::printf("%-44s never\n", "first fetch served after");
    for (int s : burst)
        if (s >= 0)
            ::close(s);
    StopTFTPServer();
    DeleteTFTPServer();
    Deinitialize();
    std::error_code error;
    std::filesystem::remove_all(directory, error);
    return served > 0 ? 0 : 1;
}
