// Fuzz target of pollsvc's line protocol: the command lines of a connection
// through one applet session, up to the SNMP requests they make. Built as a
// libFuzzer program with FUZZERS on (scripts/fuzz); the pollsvc tests replay
// the kept seeds.
#include "snmptools/pollsvc/fuzz/protocol_fuzz.h"

#include "platform/afx/afxclock.h"
#include "snmptools/pollsvc/appletserver.h"
#include "snmptools/pollsvc/appletsession.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace
{
constexpr int MAX_COMMANDS = 64;

// A UDP port on the loopback address that takes requests and never answers.
struct SilentAgent
{
    int socket = -1;
    unsigned short port = 0;

    SilentAgent()
    {
        socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(socket, reinterpret_cast<sockaddr*>(&local), sizeof local);
        socklen_t length = sizeof local;
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length);
        port = ntohs(local.sin_port);
    }
    // Drops what the requests sent.
    void Drain() const
    {
        char buffer[2048];
        while (::recv(socket, buffer, sizeof buffer, 0) >= 0)
        {
        }
    }
};

// A reply ends in CR LF (an error text may hold line feeds of its own, as the
// SNMP layer words it).
bool EndsInCrLf(const std::string& reply)
{
    return reply.empty() || (reply.size() >= 2 && reply.compare(reply.size() - 2, 2, "\r\n") == 0);
}
} // namespace

int FuzzAppletProtocol(const std::uint8_t* data, std::size_t size)
{
    static const SilentAgent agent;
    static CAfxManualClock clock(1700000000000LL, 1000000);
    CAfxClock* previous = AfxSetClock(&clock);
    {
        CAppletSession session;
        const std::string text(reinterpret_cast<const char*>(data), size);
        std::size_t start = 0;
        for (int count = 0; count < MAX_COMMANDS && start < text.size(); ++count)
        {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            start = end + 1;
            if (line.size() > APPLET_MAX_LINE)
                break; // the connection ends
            if (line.rfind("HOST ", 0) == 0)
                line = "HOST 127.0.0.1";
            else if (line.rfind("PORT ", 0) == 0)
                line = "PORT " + std::to_string(agent.port);
            if (!EndsInCrLf(session.HandleCommand(line)))
                std::abort();
        }
    }
    AfxSetClock(previous);
    agent.Drain();
    return 0;
}

#ifdef FUZZ_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzAppletProtocol(data, size);
}
#endif
