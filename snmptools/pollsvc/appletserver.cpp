/*
 * Runs the applet listener. StartAppletServer detaches a thread that reads the port, address,
 * connection limit and idle time-out from the SNMP settings key, then binds, listens and accepts
 * connections without end. AdmitClient counts each accepted connection in under g_clientsLock
 * before that connection's detached AppletClientThread starts. ClientCount's destructor counts it
 * out when the thread's loop ends, so ActiveClients sees only connections being served. A client
 * thread splits the bytes it receives into lines, hands each line to its own CAppletSession and
 * sends each reply whole with SendAll.
 */
#include "snmptools/pollsvc/appletserver.h"

#include "netmgmt/mib.h"
#include "platform/win/registry.h"
#include "snmptools/pollsvc/appletsession.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <thread>

// RunService writes this before StartAppletServer starts any thread; after that, DebugPrint reads
// it without a lock.
bool g_bDebug = false;

namespace
{
// Guards g_nClients, which AdmitClient raises, ClientCount's destructor lowers and ActiveClients
// reads, from any thread.
std::mutex g_clientsLock;
int g_nClients = 0;
// Keeps the printf and fflush of concurrent DebugPrint calls from interleaving on the console.
std::mutex g_consoleLock;

// Counts a connection in when there is room for it (the listener, before its thread starts).
bool AdmitClient(int maximum)
{
    // The test and the increment happen under one lock, so two accepts cannot both take the last
    // slot: with a maximum of 64 and 63 counted, one call gets true and the next gets false.
    std::lock_guard<std::mutex> lock(g_clientsLock);
    if (g_nClients >= maximum)
        return false;
    ++g_nClients;
    return true;
}

// Counts the connection out when its thread ends.
class ClientCount
{
public:
    ClientCount() = default;
    // Runs on every exit from the block in AppletClientThread, breaks out of the loop included, so
    // the count always falls back.
    ~ClientCount()
    {
        std::lock_guard<std::mutex> lock(g_clientsLock);
        --g_nClients;
    }
};

// Sends the whole text; false when the connection failed.
bool SendAll(int socket, const std::string& text)
{
    std::size_t sent = 0;
    while (sent < text.size())
    {
        // MSG_NOSIGNAL makes a send to a closed peer fail instead of raising SIGPIPE; a partial
        // send advances sent and the loop sends the rest.
        ssize_t n = ::send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        // A signal that interrupts the send is retried; any other failure, or a zero result, ends
        // the send as failed.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads a value of the SNMP settings key; false when the key or the value cannot be read.
bool ReadSetting(LPCTSTR lpszName, DWORD expectedType, BYTE* value, DWORD size)
{
    // The key is opened and closed on every call. A value of another type counts as unread, so
    // callers fall back to their defaults.
    HKEY hKey = NULL;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, SNMP_SETTINGS_KEY, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    // size goes in as the buffer's capacity; the type check keeps, for example, a REG_SZ from
    // being taken as a DWORD.
    bool read =
        RegQueryValueEx(hKey, lpszName, NULL, &type, value, &size) == ERROR_SUCCESS && type == expectedType;
    RegCloseKey(hKey);
    return read;
}

// Setup failures are reported once to stderr and end only this thread.
void AppletServerThread()
{
    DebugPrint("SNMPAppletServer started...\n");
    const std::uint16_t port = AppletServerPort();
    const std::string address = AppletServerAddress();

    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const char* failure = nullptr;
    int reuse = 1;
    // The steps run in order and stop at the first failure, so failure names that step; an address
    // that is not IPv4 dotted text is reported as a bind failure.
    if (server < 0)
        failure = "Unable to create socket for server";
    else if (::inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1 ||
             ::setsockopt(server, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0 ||
             ::bind(server, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        failure = "Unable to bind server socket";
    else if (::listen(server, 5) != 0)
        failure = "Unable to listen on server socket";
    if (failure != nullptr)
    {
        // The listener ends; the service itself goes on running.
        std::fprintf(stderr, "pollsvc: %s (%s port %u)\n", failure, address.c_str(), port);
        if (server >= 0)
            ::close(server);
        DebugPrint("SNMPAppletServer closing down\n");
        return;
    }
    // Read once, so changing these registry values takes effect only after the service restarts.
    const int maximumConnections = AppletMaxConnections();
    const int idleSeconds = AppletIdleTimeout();
    for (;;)
    {
        DebugPrint("Accepting connects...\n");
        sockaddr_in peer{};
        socklen_t peerLength = sizeof peer;
        int client = ::accept4(server, reinterpret_cast<sockaddr*>(&peer), &peerLength, SOCK_CLOEXEC);
        if (client < 0)
        {
            DebugPrint("Unable to accept\n");
            // When descriptors or memory run out, accept would fail again at once; the 100 ms
            // pause keeps the loop from spinning while served clients free them. Other errors
            // retry immediately.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        if (!AdmitClient(maximumConnections))
        {
            // Over the limit: closed at once, so that the served clients keep their descriptors.
            char address[INET_ADDRSTRLEN] = "?";
            ::inet_ntop(AF_INET, &peer.sin_addr, address, sizeof address);
            std::fprintf(stderr, "pollsvc: connection from %s closed - %d connections in use\n", address,
                         maximumConnections);
            ::close(client);
            continue;
        }
        // The descriptor now belongs to the thread, which closes it; the thread is detached, so
        // the listener never joins it.
        std::thread(AppletClientThread, client, idleSeconds).detach();
    }
}
} // namespace

void DebugPrint(const char* format, ...)
{
    // Checked before locking, so outside debug mode no lock is ever taken.
    if (!g_bDebug)
        return;
    std::lock_guard<std::mutex> lock(g_consoleLock);
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    // stdout may be fully buffered when not on a terminal; the flush makes each message appear as
    // soon as it is printed.
    std::fflush(stdout);
}

int ActiveClients()
{
    std::lock_guard<std::mutex> lock(g_clientsLock);
    return g_nClients;
}

// Port 0 and values above 65535 fall back to the default: a stored 70000 gives 5701.
std::uint16_t AppletServerPort()
{
    DWORD port = 0;
    if (!ReadSetting(APPLET_PORT_VALUE, REG_DWORD, reinterpret_cast<BYTE*>(&port), sizeof port) ||
        port == 0 || port > 65535)
        return APPLET_DEFAULT_PORT;
    return static_cast<std::uint16_t>(port);
}

std::string AppletServerAddress()
{
    BYTE value[MAX_PATH + 1] = {};
    // The query is given MAX_PATH as its capacity while the zeroed buffer holds MAX_PATH + 1
    // bytes, so the last byte always stays a terminator.
    if (!ReadSetting(APPLET_ADDRESS_VALUE, REG_SZ, value, MAX_PATH) || value[0] == 0)
        return APPLET_DEFAULT_ADDRESS;
    return reinterpret_cast<const char*>(value);
}

// 0, and any count above 65535, gives the default of 64.
int AppletMaxConnections()
{
    DWORD maximum = 0;
    if (!ReadSetting(APPLET_MAX_CONNECTIONS_VALUE, REG_DWORD, reinterpret_cast<BYTE*>(&maximum),
                     sizeof maximum) ||
        maximum == 0 || maximum > 65535)
        return static_cast<int>(APPLET_DEFAULT_MAX_CONNECTIONS);
    return static_cast<int>(maximum);
}

// 0 is kept and means no time-out; anything above 86400 (a day) gives the default of 60.
int AppletIdleTimeout()
{
    DWORD seconds = 0;
    if (!ReadSetting(APPLET_IDLE_TIMEOUT_VALUE, REG_DWORD, reinterpret_cast<BYTE*>(&seconds),
                     sizeof seconds) ||
        seconds > 86400)
        return static_cast<int>(APPLET_DEFAULT_IDLE_TIMEOUT);
    return static_cast<int>(seconds);
}

void StartAppletServer()
{
    std::thread(AppletServerThread).detach();
}

void AppletClientThread(int socket, int idleSeconds)
{
    DebugPrint("Starting SNMPAppletClient...\n");
    if (idleSeconds > 0)
    {
        // A receive (or a send to a client that reads nothing) that waits this long fails and ends the
        // connection.
        timeval idle{};
        idle.tv_sec = idleSeconds;
        ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &idle, sizeof idle);
        ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &idle, sizeof idle);
    }
    {
        // Declared first, so it is destroyed last, after the session. The count falls before the
        // socket is closed below.
        ClientCount count;
        CAppletSession session;
        std::string buffer;
        char received[1024];
        bool connected = true;
        while (connected)
        {
            // 0 means the client closed the connection; a negative result means an error or the
            // idle time-out passed. EINTR retries the read.
            ssize_t n = ::recv(socket, received, sizeof received - 1, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            // Bytes accumulate across reads, so a command split over two packets is handled once
            // its line feed arrives.
            buffer.append(received, static_cast<std::size_t>(n));
            // Every complete line is one command with its own reply.
            std::size_t end;
            while (connected && (end = buffer.find('\n')) != std::string::npos)
            {
                // A CR before the LF stays in the line; keyword matching is by prefix, and
                // Argument strips trailing white space.
                std::string line = buffer.substr(0, end);
                buffer.erase(0, end + 1);
                // A line of 1024 characters or more is answered ERROR, and the connection ends.
                if (line.size() > APPLET_MAX_LINE)
                {
                    SendAll(socket, "ERROR\r\n");
                    connected = false;
                    break;
                }
                DebugPrint("Command: %s\n", line.c_str());
                // A failed send ends the loop, and any lines still buffered are dropped.
                connected = SendAll(socket, session.HandleCommand(line));
            }
            // Buffered bytes without a line feed that already exceed 1023 can never form an
            // accepted line. The connection ends without waiting, which also bounds the buffer to
            // one read past the limit.
            if (connected && buffer.size() > APPLET_MAX_LINE)
            {
                SendAll(socket, "ERROR\r\n");
                connected = false;
            }
        }
    }
    DebugPrint("Closing socket\n");
    ::close(socket);
}
