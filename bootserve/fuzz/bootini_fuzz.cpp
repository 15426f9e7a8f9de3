// Fuzz target of BOOTP.INI's meaning to the servers: the client table, the
// vendor information, the files and the access letters, the TFTP root and
// the server settings, read as the servers read them while they answer the
// requests the file invites. Built as a libFuzzer program with FUZZERS on
// (scripts/fuzz); the bootserve tests replay the kept seeds.
#include "bootserve/fuzz/bootini_fuzz.h"

#include "bootserve/bootserve.h"
#include "bootserve/tftpaccess.h"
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
// Requests of each kind one input may cause.
constexpr std::size_t MAX_REQUESTS = 16;

using bootfuzz::FreeLoopbackPort;
using bootfuzz::IgnoreEvent;
using bootfuzz::Pump;

// The keys of a section, or the values of its keys, as the file has them.
std::vector<std::string> Entries(const char* section, bool values, const std::string& ini)
{
    std::vector<char> buffer(16384);
    const DWORD length = GetPrivateProfileString(section, nullptr, "", buffer.data(),
                                                 static_cast<DWORD>(buffer.size()), ini.c_str());
    std::vector<std::string> entries;
    for (DWORD at = 0; at < length && entries.size() < MAX_REQUESTS;)
    {
        const std::string key(buffer.data() + at);
        at += static_cast<DWORD>(key.size()) + 1;
        if (key.empty())
            break;
        if (!values)
        {
            entries.push_back(key);
            continue;
        }
        char value[512] = {};
        GetPrivateProfileString(section, key.c_str(), "", value, sizeof value, ini.c_str());
        entries.emplace_back(value);
    }
    return entries;
}

// "08-00-2B-12-34-56" as six bytes; false when the key is not one.
bool HardwareAddress(const std::string& key, unsigned char (&address)[6])
{
    unsigned values[6];
    if (std::sscanf(key.c_str(), "%2x-%2x-%2x-%2x-%2x-%2x", &values[0], &values[1], &values[2], &values[3],
                    &values[4], &values[5]) != 6)
        return false;
    for (int i = 0; i < 6; ++i)
        address[i] = static_cast<unsigned char>(values[i]);
    return true;
}

std::vector<std::uint8_t> BootRequest(const unsigned char (&hardware)[6], const std::string& file)
{
    std::vector<std::uint8_t> packet(300, 0);
    packet[0] = 1;
    packet[1] = 1;
    packet[2] = 6;
    // Answered to the client's own address, the loopback one.
    const in_addr_t loopback = htonl(INADDR_LOOPBACK);
    std::memcpy(&packet[12], &loopback, 4);
    std::memcpy(&packet[28], hardware, 6);
    std::strncpy(reinterpret_cast<char*>(&packet[108]), file.c_str(), 127);
    return packet;
}

std::vector<std::uint8_t> TftpRequest(int opcode, const std::string& name)
{
    std::vector<std::uint8_t> packet{0, static_cast<std::uint8_t>(opcode)};
    packet.insert(packet.end(), name.begin(), name.end());
    packet.push_back(0);
    for (char c : std::string("octet"))
        packet.push_back(static_cast<std::uint8_t>(c));
    packet.push_back(0);
    return packet;
}

struct Client
{
    int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);

    Client()
    {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(socket, reinterpret_cast<sockaddr*>(&local), sizeof local);
    }
    ~Client() { ::close(socket); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    void Send(unsigned short port, const std::vector<std::uint8_t>& packet) const
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(port);
        ::sendto(socket, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    // Reads the replies; the port the last came from, 0 when none.
    unsigned short Drain() const
    {
        unsigned short port = 0;
        std::vector<std::uint8_t> buffer(65536);
        for (;;)
        {
            sockaddr_in from{};
            socklen_t length = sizeof from;
            if (::recvfrom(socket, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from),
                           &length) < 0)
                return port;
            port = ntohs(from.sin_port);
        }
    }
};
} // namespace

int FuzzBootIni(const std::uint8_t* data, std::size_t size)
{
    static const std::string ini = fuzzkit::WorkFile("BOOTP.INI");
    static const std::string root = fuzzkit::WorkFile("root");
    ::mkdir(root.c_str(), 0755);
    const std::string image(700, 'I'); // two blocks
    fuzzkit::WriteBytes(root + "/image.srm", reinterpret_cast<const std::uint8_t*>(image.data()),
                        image.size());
    if (!fuzzkit::WriteBytes(ini, data, size))
        return 0;
    const unsigned short bootpPort = FreeLoopbackPort();
    const unsigned short tftpPort = FreeLoopbackPort();
    const struct
    {
        const char* key;
        std::string value;
    } server[] = {
        {"BOOTPServerPort", std::to_string(bootpPort)},
        {"BOOTPClientPort", std::to_string(FreeLoopbackPort())},
        {"TFTPPort", std::to_string(tftpPort)},
        {"TFTPRoot", root},
        {"broadcast", "0"},
    };
    for (const auto& setting : server)
        WritePrivateProfileString("Server", setting.key, setting.value.c_str(), ini.c_str());

    if (!Initialize(nullptr, IgnoreEvent, ini.c_str(), "/dev/null") || !CreateBOOTPServer() ||
        !CreateTFTPServer())
        std::abort();
    const bool bootp = StartBOOTPServer(IgnoreEvent) == 1;
    const bool tftp = StartTFTPServer(IgnoreEvent) != 0;
    {
        Client client;
        if (bootp)
        {
            const std::vector<std::string> files = Entries("Files", false, ini);
            for (const std::string& key : Entries("BOOTP Clients", false, ini))
            {
                unsigned char hardware[6];
                if (!HardwareAddress(key, hardware))
                    continue;
                client.Send(bootpPort, BootRequest(hardware, ""));
                // A file of the [Files] table by its name after the client's address.
                for (const std::string& file : files)
                {
                    const std::size_t dot = file.rfind('.', file.size() > 1 ? file.size() - 2 : 0);
                    client.Send(bootpPort,
                                BootRequest(hardware, file.substr(dot == std::string::npos ? 0 : dot + 1)));
                }
                Pump();
                client.Drain();
            }
        }
        if (tftp)
        {
            for (const std::string& name : Entries("Files", true, ini))
            {
                client.Send(tftpPort, TftpRequest(1, name));
                Pump();
                client.Drain();
            }
            // Writes only below the root: a relative name, never one with "..".
            for (const std::string& name : Entries("Access", false, ini))
            {
                if (name.empty() || name[0] == '/' || name[0] == '\\' || HasParentComponent(name))
                    continue;
                client.Send(tftpPort, TftpRequest(2, name));
                Pump();
                if (const unsigned short port = client.Drain())
                {
                    client.Send(port, {0, 3, 0, 1, 'f', 'u', 'z', 'z'});
                    Pump();
                    client.Drain();
                }
            }
        }
    }
    StopTFTPServer();
    StopBOOTPServer();
    DeleteTFTPServer();
    DeleteBOOTPServer();
    Deinitialize();
    Pump();
    return 0;
}

#ifdef FUZZ_ENTRY
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    new QCoreApplication(*argc, *argv); // lives as long as the program
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzBootIni(data, size);
}
#endif
