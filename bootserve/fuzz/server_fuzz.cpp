// Fuzz target of the BOOTP and TFTP servers: datagrams from the input are sent
// over loopback to the servers running in this process, each handled inside
// the event loop as a real one is; replies are read and the TFTP transfer
// ports can be addressed, so read and write transfers are explored. After
// each input the TFTP server restarts (no transfer outlives its input) and a
// good read request must still be served. Built as a libFuzzer program with
// FUZZERS on (scripts/fuzz); the bootserve tests replay the kept seeds.
#include "bootserve/fuzz/server_fuzz.h"

#include "bootserve/bootserve.h"
#include "platform/win/win.h"
#include "bootserve/fuzz/fuzz_loopback.h"
#include "testing/fuzz_support.h"

#include <QCoreApplication>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Enough for a transfer to pass the block at which a worker takes it over.
constexpr int MAX_DATAGRAMS = 40;

using bootfuzz::FreeLoopbackPort;
using bootfuzz::IgnoreEvent;
using bootfuzz::Pump;

struct Servers
{
    bool running = false;
    unsigned short bootpPort = 0;
    unsigned short tftpPort = 0;
    int client = -1;

    void Start()
    {
        if (running)
            return;
        const std::string ini = fuzzkit::WorkFile("BOOTP.INI");
        const std::string root = fuzzkit::WorkFile("root");
        ::mkdir(root.c_str(), 0755);
        const std::string image(1300, 'I'); // three blocks
        fuzzkit::WriteBytes(root + "/image.srm", reinterpret_cast<const std::uint8_t*>(image.data()),
                            image.size());
        const std::string longImage(20 * 512 + 100, 'L'); // carried on by a worker
        fuzzkit::WriteBytes(root + "/long.srm", reinterpret_cast<const std::uint8_t*>(longImage.data()),
                            longImage.size());
        bootpPort = FreeLoopbackPort();
        tftpPort = FreeLoopbackPort();
        const struct
        {
            const char* section;
            const char* key;
            std::string value;
        } settings[] = {
            {"Server", "BOOTPServerPort", std::to_string(bootpPort)},
            {"Server", "BOOTPClientPort", std::to_string(FreeLoopbackPort())},
            {"Server", "TFTPPort", std::to_string(tftpPort)},
            {"Server", "TFTPRoot", root},
            {"Server", "broadcast", "0"},
            {"BOOTP Clients", "08-00-2B-12-34-56", "127.0.0.1,config"},
            {"BOOTP Clients", "08-00-2B-00-00-02", "127.0.0.6"},
            {"BOOTP Vendor Info", "08-00-2B-12-34-56", "255.255.255.0,,"},
            {"Files", "127.0.0.1.config", "image.srm"},
            {"Ambrel Routers", "127.0.0.1", "R1,Main"},
            {"Access", "upload.bin", "W"},
            {"Access", "sub/upload.bin", "W"},
        };
        for (const auto& setting : settings)
            WritePrivateProfileString(setting.section, setting.key, setting.value.c_str(), ini.c_str());
        if (!Initialize(nullptr, IgnoreEvent, ini.c_str(), "/dev/null") || !CreateBOOTPServer() ||
            !CreateTFTPServer() || StartBOOTPServer(IgnoreEvent) != 1 || !StartTFTPServer(IgnoreEvent))
            std::abort();
        client = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(client, reinterpret_cast<sockaddr*>(&local), sizeof local);
        running = true;
    }

    void Stop()
    {
        if (!running)
            return;
        StopTFTPServer();
        StopBOOTPServer();
        DeleteTFTPServer();
        DeleteBOOTPServer();
        Deinitialize();
        Pump();
        ::close(client);
        running = false;
    }

    void Send(unsigned short port, const std::uint8_t* data, std::size_t size) const
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(port);
        ::sendto(client, data, size, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }

    // Reads the replies that arrived; the port of the last, 0 when none.
    unsigned short Drain(std::vector<std::uint8_t>* last = nullptr) const
    {
        unsigned short port = 0;
        std::vector<std::uint8_t> buffer(65536);
        for (;;)
        {
            sockaddr_in from{};
            socklen_t length = sizeof from;
            ssize_t got = ::recvfrom(client, buffer.data(), buffer.size(), 0,
                                     reinterpret_cast<sockaddr*>(&from), &length);
            if (got < 0)
                return port;
            port = ntohs(from.sin_port);
            if (last != nullptr)
                last->assign(buffer.begin(), buffer.begin() + got);
        }
    }
};

Servers& TheServers()
{
    static Servers servers;
    return servers;
}

// A read request of the root's file must get its first data block.
void CheckStillServing(Servers& servers)
{
    static const std::uint8_t request[] = {0,   1,   'i', 'm', 'a', 'g', 'e', '.', 's',
                                           'r', 'm', 0,   'o', 'c', 't', 'e', 't', 0};
    servers.Drain();
    servers.Send(servers.tftpPort, request, sizeof request);
    std::vector<std::uint8_t> reply;
    for (int i = 0; i < 200 && reply.empty(); ++i)
    {
        Pump();
        servers.Drain(&reply);
    }
    if (reply.size() != 516 || reply[0] != 0 || reply[1] != 3 || reply[2] != 0 || reply[3] != 1)
        std::abort();
}
} // namespace

int FuzzBootServers(const std::uint8_t* data, std::size_t size)
{
    Servers& servers = TheServers();
    servers.Start();
    unsigned short lastReplyPort = 0;
    std::size_t at = 0;
    for (int count = 0; count < MAX_DATAGRAMS && at + 3 <= size; ++count)
    {
        const int destination = data[at] % 3;
        std::size_t length = data[at + 1] | static_cast<std::size_t>(data[at + 2]) << 8;
        at += 3;
        if (length > size - at)
            length = size - at;
        const unsigned short port = destination == 0   ? servers.bootpPort
                                    : destination == 1 ? servers.tftpPort
                                                       : lastReplyPort;
        if (port != 0)
            servers.Send(port, data + at, length);
        at += length;
        Pump();
        if (unsigned short replied = servers.Drain())
            lastReplyPort = replied;
    }
    // No transfer outlives its input; the server then serves a good request.
    StopTFTPServer();
    if (!StartTFTPServer(IgnoreEvent))
        std::abort();
    CheckStillServing(servers);
    StopTFTPServer();
    if (!StartTFTPServer(IgnoreEvent))
        std::abort();
    servers.Drain();
    return 0;
}

void FuzzBootServersShutDown()
{
    TheServers().Stop();
}

#ifdef FUZZ_ENTRY
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    new QCoreApplication(*argc, *argv); // lives as long as the program
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzBootServers(data, size);
}
#endif
