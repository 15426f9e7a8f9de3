// The engine's sockets layer (one TCP connection per trace, with an rsh-style
// login) and the transport layer the run sees. Waits are poll-based and wake
// for a forced stop; errors are reported with the Windows Sockets names.
#include "oxet/engine/oxet_internal.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

// Windows Sockets error numbers that have no errno counterpart.
constexpr int WSAEDISCON = 10101;
// Windows Sockets lookup codes that ResolveNode sets from getaddrinfo results. soc_error_reason
// gives each of them its own wording, because none of them has an errno to pass to strerror.
constexpr int WSAHOST_NOT_FOUND = 11001;
constexpr int WSATRY_AGAIN = 11002;
constexpr int WSANO_RECOVERY = 11003;
constexpr int WSANO_DATA = 11004;

// A row of ERROR_NAMES that pairs a Windows Sockets number with its symbolic name, for
// soc_error_name.
struct ErrorName
{
    int code;
    const char* name;
};

// Searched in order; the first match wins (11004 is always WSANO_DATA).
const ErrorName ERROR_NAMES[] = {
    {10004, "WSAEINTR"},           {10009, "WSAEBADF"},          {10013, "WSAEACCES"},
    {10014, "WSAEFAULT"},          {10022, "WSAEINVAL"},         {10024, "WSAEMFILE"},
    {10035, "WSAEWOULDBLOCK"},     {10036, "WSAEINPROGRESS"},    {10037, "WSAEALREADY"},
    {10038, "WSAENOTSOCK"},        {10039, "WSAEDESTADDRREQ"},   {10040, "WSAEMSGSIZE"},
    {10041, "WSAEPROTOTYPE"},      {10042, "WSAENOPROTOOPT"},    {10043, "WSAEPROTONOSUPPORT"},
    {10044, "WSAESOCKTNOSUPPORT"}, {10045, "WSAEOPNOTSUPP"},     {10046, "WSAEPFNOSUPPORT"},
    {10047, "WSAEAFNOSUPPORT"},    {10048, "WSAEADDRINUSE"},     {10049, "WSAEADDRNOTAVAIL"},
    {10050, "WSAENETDOWN"},        {10051, "WSAENETUNREACH"},    {10052, "WSAENETRESET"},
    {10053, "WSAECONNABORTED"},    {10054, "WSAECONNRESET"},     {10055, "WSAENOBUFS"},
    {10056, "WSAEISCONN"},         {10057, "WSAENOTCONN"},       {10058, "WSAESHUTDOWN"},
    {10059, "WSAETOOMANYREFS"},    {10060, "WSAETIMEDOUT"},      {10061, "WSAECONNREFUSED"},
    {10062, "WSAELOOP"},           {10063, "WSAENAMETOOLONG"},   {10064, "WSAEHOSTDOWN"},
    {10065, "WSAEHOSTUNREACH"},    {10066, "WSAENOTEMPTY"},      {10067, "WSAEPROCLIM"},
    {10068, "WSAEUSERS"},          {10069, "WSAEDQUOT"},         {10070, "WSAESTALE"},
    {10071, "WSAEREMOTE"},         {10101, "WSAEDISCON"},        {10091, "WSASYSNOTREADY"},
    {10092, "WSAVERNOTSUPPORTED"}, {10093, "WSANOTINITIALISED"}, {11001, "WSAHOST_NOT_FOUND"},
    {11002, "WSATRY_AGAIN"},       {11003, "WSANO_RECOVERY"},    {11004, "WSANO_DATA"},
    {11004, "WSANO_ADDRESS"},
};

// A row of ERRNO_CODES that pairs a POSIX errno with the Windows Sockets number reported in its
// place.
struct ErrnoCode
{
    int error;
    int code;
};

// Searched in order by soc_error_from_errno (errno to code) and by soc_error_reason (code back to
// errno). EPIPE and ECONNRESET both map to 10054, so the reverse lookup of 10054 finds ECONNRESET
// first.
const ErrnoCode ERRNO_CODES[] = {
    {EINTR, 10004},         {EBADF, 10009},        {EACCES, 10013},          {EFAULT, 10014},
    {EINVAL, 10022},        {EMFILE, 10024},       {EWOULDBLOCK, 10035},     {EINPROGRESS, 10036},
    {EALREADY, 10037},      {ENOTSOCK, 10038},     {EDESTADDRREQ, 10039},    {EMSGSIZE, 10040},
    {EPROTOTYPE, 10041},    {ENOPROTOOPT, 10042},  {EPROTONOSUPPORT, 10043}, {ESOCKTNOSUPPORT, 10044},
    {EOPNOTSUPP, 10045},    {EPFNOSUPPORT, 10046}, {EAFNOSUPPORT, 10047},    {EADDRINUSE, 10048},
    {EADDRNOTAVAIL, 10049}, {ENETDOWN, 10050},     {ENETUNREACH, 10051},     {ENETRESET, 10052},
    {ECONNABORTED, 10053},  {ECONNRESET, 10054},   {EPIPE, 10054},           {ENOBUFS, 10055},
    {EISCONN, 10056},       {ENOTCONN, 10057},     {ESHUTDOWN, 10058},       {ETOOMANYREFS, 10059},
    {ETIMEDOUT, 10060},     {ECONNREFUSED, 10061}, {ELOOP, 10062},           {ENAMETOOLONG, 10063},
    {EHOSTDOWN, 10064},     {EHOSTUNREACH, 10065}, {ENOTEMPTY, 10066},       {EUSERS, 10068},
    {EDQUOT, 10069},        {ESTALE, 10070},       {EREMOTE, 10071},
};

// The last sockets error of the calling thread. Each helper here sets it before it fails, and
// callers read it through soc_last_error.
thread_local int t_lastError = 0;
// Chooses the report format in soc_error and whether the bare prefix is printed. It is set
// process-wide through soc_set_shell_wording.
std::atomic<bool> g_shellWording{false};

// The bare error prefix the trace program's form writes before a step's report.
void ErrorPrefixOnStdout()
{
    // In shell wording the report stands alone, so the prefix is only written for the plain form.
    if (!g_shellWording.load())
    {
        oxet_stdout("\n-OXET Error- ");
    }
}
// Number of a connection being logged in, so that a run ended meanwhile can
// still close it.
thread_local std::uint32_t t_loggingIn = 0;

// The process-wide connection list.
std::mutex g_listMutex;
// Singly linked list of logged-in connections, newest first. It is guarded by g_listMutex together
// with each record's socket field.
_connect_t* g_connections = nullptr;
// Only ever incremented, so connection numbers start at 1 and 0 can mean "no connection" to
// callers.
std::uint32_t g_connectionCounter = 0;

// The local user name sent in the login request is cut to at most this many bytes.
constexpr std::size_t LOCAL_USER_MAXIMUM = 12;
constexpr int MAX_RECEIVE = 65535; // the count received is held in 16 bits

// Translates the current errno so that reports use the sockets numbering. For example, EPIPE is
// recorded as 10054.
void SetErrorFromErrno()
{
    soc_set_last_error(soc_error_from_errno(errno));
}

// A node of digits and dots is an address: four numbers of 0 to 255.
bool IsDottedForm(const char* node)
{
    // Only characters are checked here. Whether there are four numbers in range is left to
    // ParseDotted, so "1.2.3" is dotted form but fails there.
    for (const char* p = node; *p != '\0'; ++p)
    {
        if (!((*p >= '0' && *p <= '9') || *p == '.'))
        {
            return false;
        }
    }
    return true;
}

bool ParseDotted(const char* node, in_addr* address)
{
    unsigned parts[4];
    char extra;
    if (std::sscanf(node, "%u.%u.%u.%u%c", &parts[0], &parts[1], &parts[2], &parts[3], &extra) != 4)
    {
        return false;
    }
    std::uint8_t bytes[4];
    for (int i = 0; i < 4; ++i)
    {
        if (parts[i] > 255)
        {
            return false;
        }
        bytes[i] = static_cast<std::uint8_t>(parts[i]);
    }
    std::memcpy(&address->s_addr, bytes, 4);
    return true;
}

bool ResolveNode(const char* node, in_addr* address)
{
    if (IsDottedForm(node))
    {
        if (ParseDotted(node, address))
        {
            return true;
        }
        soc_set_last_error(WSAHOST_NOT_FOUND);
        return false;
    }
    // Only IPv4 stream addresses are asked for, matching the AF_INET socket made in soc_connect.
    // The first result is used.
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    int code = getaddrinfo(node, nullptr, &hints, &result);
    if (code != 0 || result == nullptr)
    {
        // getaddrinfo errors are mapped onto the Windows Sockets lookup codes. Any result not
        // listed here is reported as host not found.
        soc_set_last_error(code == EAI_AGAIN    ? WSATRY_AGAIN
                           : code == EAI_FAIL   ? WSANO_RECOVERY
                           : code == EAI_NODATA ? WSANO_DATA
                                                : WSAHOST_NOT_FOUND);
        return false;
    }
    *address = reinterpret_cast<sockaddr_in*>(result->ai_addr)->sin_addr;
    freeaddrinfo(result);
    return true;
}

// Waits for the socket; a forced stop ends the run (or fails outside a run).
bool WaitSocket(int fd, short events)
{
    // oxet_wait_fd returns 0 when the wait was woken for a forced stop. The stop check then ends
    // the run; outside a run, it returns and the wait fails as interrupted.
    int ready = oxet_wait_fd(fd, events);
    if (ready == 0)
    {
        oxet_check_stop();
        soc_set_last_error(10004); // interrupted
        return false;
    }
    // A negative result is a poll failure and carries errno.
    if (ready < 0)
    {
        SetErrorFromErrno();
        return false;
    }
    return true;
}

bool SendAll(int fd, const void* buffer, std::size_t length)
{
    const char* bytes = static_cast<const char*>(buffer);
    std::size_t sent = 0;
    // Each pass waits for room in the non-blocking socket before sending, so a short send simply
    // loops on the remaining bytes.
    while (sent < length)
    {
        if (!WaitSocket(fd, POLLOUT))
        {
            return false;
        }
        // MSG_NOSIGNAL makes a broken connection fail with EPIPE rather than raise SIGPIPE. That
        // EPIPE is then reported as 10054.
        ssize_t count = send(fd, bytes + sent, length - sent, MSG_NOSIGNAL);
        if (count < 0)
        {
            // These only mean the socket was not ready after all, so the wait is repeated rather
            // than failing.
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            {
                continue;
            }
            SetErrorFromErrno();
            return false;
        }
        sent += static_cast<std::size_t>(count);
    }
    return true;
}

// One receive of up to length bytes: 1 with the count, 0 on an error, or
// on the end of the stream (reported as WSAEDISCON).
int ReceiveSome(int fd, void* buffer, int length, int* count)
{
    // Loops only for spurious wakeups. The first recv that returns data, end of stream or a real
    // error ends the call. *count is written only on success.
    for (;;)
    {
        if (!WaitSocket(fd, POLLIN))
        {
            return 0;
        }
        ssize_t received = recv(fd, buffer, static_cast<std::size_t>(length), 0);
        if (received > 0)
        {
            *count = static_cast<int>(received);
            return 1;
        }
        if (received == 0)
        {
            soc_set_last_error(WSAEDISCON);
            return 0;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        {
            continue;
        }
        SetErrorFromErrno();
        return 0;
    }
}

bool ConnectSocket(int fd, const sockaddr_in& address)
{
    // The socket is non-blocking, so an immediate success is uncommon. The usual path is
    // EINPROGRESS followed by the wait below.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
    {
        return true;
    }
    if (errno != EINPROGRESS && errno != EINTR)
    {
        SetErrorFromErrno();
        return false;
    }
    // Writability marks the end of the attempt, whether it succeeded or failed. The outcome is
    // then read from SO_ERROR.
    if (!WaitSocket(fd, POLLOUT))
    {
        return false;
    }
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
    {
        SetErrorFromErrno();
        return false;
    }
    // SO_ERROR holds an errno value such as ECONNREFUSED, which becomes 10061.
    if (error != 0)
    {
        soc_set_last_error(soc_error_from_errno(error));
        return false;
    }
    return true;
}

void FailConnect(const char* step, _connect_t* record, std::uint32_t number, int* error_code)
{
    // Release first: the report may end the run.
    t_loggingIn = 0;
    // Taken before soc_close or free, and before the report, so the caller gets the code of the
    // step that failed.
    if (error_code != nullptr)
    {
        *error_code = soc_last_error();
    }
    // Once the connection has a number it is in the list, so soc_close unlinks, closes and frees
    // it. A record that is still pending is torn down here instead.
    if (number != 0)
    {
        soc_close(number);
    }
    else if (record != nullptr)
    {
        {
            // The socket is closed and marked -1 under the list lock, so soc_shutdown_all, which
            // reaches the pending record under the same lock, never shuts down a closed
            // descriptor.
            std::lock_guard<std::mutex> lock(g_listMutex);
            if (record->socket >= 0)
            {
                close(record->socket);
                record->socket = -1;
            }
        }
        // Cleared before the free so the pending pointer is never left naming freed memory.
        oxet_set_pending_connection(nullptr);
        std::free(record);
    }
    ErrorPrefixOnStdout();
    soc_error(step);
}

} // namespace

// ---- Errors --------------------------------------------------------------------------

int soc_last_error()
{
    return t_lastError;
}

// Affects only the calling thread's value.
void soc_set_last_error(int code)
{
    t_lastError = code;
}

int soc_error_from_errno(int error)
{
    for (const ErrnoCode& entry : ERRNO_CODES)
    {
        if (entry.error == error)
        {
            return entry.code;
        }
    }
    // An errno with no sockets number is passed through unchanged. For example, ENOMEM stays the
    // system's own number, and soc_error_reason later gives its strerror text.
    return error;
}

// Returns an empty string for codes without a name, for example 0. Because 11004 appears twice, it
// always yields WSANO_DATA.
const char* soc_error_name(int code)
{
    for (const ErrorName& entry : ERROR_NAMES)
    {
        if (entry.code == code)
        {
            return entry.name;
        }
    }
    return "";
}

std::string soc_error_reason(int code)
{
    // For example, 10061 is found in ERRNO_CODES as ECONNREFUSED and described by strerror. 10101
    // (WSAEDISCON) has no errno, so it becomes "error 10101".
    switch (code)
    {
    case WSAHOST_NOT_FOUND:
        return "host not found";
    case WSATRY_AGAIN:
        return "host name lookup failed for now, try again";
    case WSANO_RECOVERY:
        return "host name lookup failed";
    case WSANO_DATA:
        return "the host name has no address";
    default:
        break;
    }
    for (const ErrnoCode& entry : ERRNO_CODES)
    {
        if (entry.code == code)
        {
            return std::strerror(entry.error);
        }
    }
    // Codes without a sockets number are the system's own.
    return code > 0 && code < 10000 ? std::strerror(code) : oxet_format("error %d", code);
}

void soc_set_shell_wording(bool shellWording)
{
    g_shellWording.store(shellWording);
}

// Reports the calling thread's last error for the named step through oxet_error.
void soc_error(const char* step)
{
    int code = soc_last_error();
    // Shell wording gives "step: reason (NAME)". A refused login sets code 0, which has no name
    // and is not in 1..9999, so the report reads "login: error 0" without parentheses.
    if (g_shellWording.load())
    {
        const char* name = soc_error_name(code);
        const bool named = *name != '\0';
        oxet_error(oxet_format("%s: %s%s%s%s", step, soc_error_reason(code).c_str(), named ? " (" : "", name,
                               named ? ")" : "")
                       .c_str());
        return;
    }
    // The plain form is "step: (code), NAME". For code 0 this is "login: (0), ", with an empty
    // name.
    oxet_error(oxet_format("%s: (%d), %s", step, code, soc_error_name(code)).c_str());
}

// ---- Sockets layer ----------------------------------------------------------------------

int oxet_facility_port()
{
    // OXET_PORT must be a whole decimal number from 1 to 65535. Values such as "80x", "0" or
    // "70000" fall back to the default port.
    const char* value = std::getenv("OXET_PORT");
    if (value != nullptr)
    {
        char* end = nullptr;
        long port = std::strtol(value, &end, 10);
        if (end != value && *end == '\0' && port > 0 && port <= 65535)
        {
            return static_cast<int>(port);
        }
    }
    return OXET_DEFAULT_PORT;
}

// Only prints the fixed startup lines and always reports success with 0. No library needs starting
// for POSIX sockets.
int oxet_winsock_init()
{
    oxet_stdout("-OXET- Initializing WINSOCK...");
    oxet_stdout("\n-OXET- WINSOCK description: %s", "POSIX sockets");
    oxet_stdout("\n-OXET- WINSOCK status: %s", "Running");
    return 0;
}

// Builds an rsh-style request of four NUL-terminated fields: an empty error port, the local user,
// the remote user and the command. With USER=u1, user u2 and password p, it is "\0u1\0u2\0cml -P
// p\0".
std::string soc_login_request(const char* user, const char* password)
{
    std::string request;
    request.push_back('\0'); // no separate error channel
    const char* local = std::getenv("USER");
    if (local != nullptr)
    {
        // When USER is unset the field is left empty but still terminated.
        request.append(local, strnlen(local, LOCAL_USER_MAXIMUM));
    }
    request.push_back('\0');
    if (user != nullptr)
    {
        request.append(user);
    }
    request.push_back('\0');
    request.append("cml");
    // The -P option is added only for a non-empty password.
    if (password != nullptr && *password != '\0')
    {
        request.append(" -P ");
        request.append(password);
    }
    request.push_back('\0');
    return request;
}

// Returns the new connection number, or 0 after reporting the failing step and storing its code in
// *error_code when that pointer is given.
std::uint32_t soc_connect(const char* node, const char* user, const char* password, int* error_code)
{
    // Zero-filled so that id and next start at 0 and null. If the allocation fails, the code
    // recorded is 10055 (WSAENOBUFS).
    auto* record = static_cast<_connect_t*>(std::calloc(1, sizeof(_connect_t)));
    if (record == nullptr)
    {
        soc_set_last_error(10055);
        FailConnect("calloc", nullptr, 0, error_code);
        return 0;
    }
    record->socket = -1;
    // Registered as pending before the socket exists, so soc_shutdown_all can reach a connect
    // still in progress that is not yet in the list.
    oxet_set_pending_connection(record);

    // Non-blocking so every wait goes through WaitSocket and can be woken by a forced stop.
    // CLOEXEC keeps the socket out of child processes.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        SetErrorFromErrno();
        FailConnect("socket", record, 0, error_code);
        return 0;
    }
    {
        std::lock_guard<std::mutex> lock(g_listMutex);
        record->socket = fd;
    }
    int on = 1;
    if (setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) != 0)
    {
        SetErrorFromErrno();
        FailConnect("setsockopt", record, 0, error_code);
        return 0;
    }
    in_addr address{};
    if (!ResolveNode(node != nullptr ? node : "", &address))
    {
        FailConnect("gethostbyname", record, 0, error_code);
        return 0;
    }
    record->address.sin_family = AF_INET;
    record->address.sin_port = htons(static_cast<std::uint16_t>(oxet_facility_port()));
    record->address.sin_addr = address;

    // A stop requested during setup ends the run here, before the possibly slow connect begins.
    oxet_check_stop();
    if (!ConnectSocket(fd, record->address))
    {
        FailConnect("connect", record, 0, error_code);
        return 0;
    }

    std::uint32_t number;
    {
        // Numbering, list insertion and clearing the pending pointer happen under one lock. This
        // keeps the record visible to soc_shutdown_all in exactly one place at every moment.
        std::lock_guard<std::mutex> lock(g_listMutex);
        number = ++g_connectionCounter;
        record->id = number;
        record->next = g_connections;
        g_connections = record;
        oxet_set_pending_connection(nullptr);
    }
    // Lets oxet_connect record this number if the run ends during the login below, so the
    // connection can still be closed.
    t_loggingIn = number;

    std::string request = soc_login_request(user, password);
    if (!SendAll(fd, request.data(), request.size()))
    {
        FailConnect("send", nullptr, number, error_code);
        return 0;
    }
    // The server answers the login with a single byte, and 0 means it was accepted.
    std::uint8_t reply = 0;
    int count = 0;
    if (!ReceiveSome(fd, &reply, 1, &count))
    {
        FailConnect("login", nullptr, number, error_code);
        return 0;
    }
    if (reply != 0)
    {
        // A refused login has no sockets error, so the reported code is 0.
        soc_set_last_error(0);
        FailConnect("login", nullptr, number, error_code);
        return 0;
    }
    t_loggingIn = 0;
    return number;
}

// Linear search of the list under the lock. Returns null for an unknown or already closed number.
_connect_t* soc_find(std::uint32_t number)
{
    std::lock_guard<std::mutex> lock(g_listMutex);
    for (_connect_t* connection = g_connections; connection != nullptr; connection = connection->next)
    {
        if (connection->id == number)
        {
            return connection;
        }
    }
    return nullptr;
}

// Returns 1 with *count set to the whole length, or 0. An unknown number gives 0 without any
// report.
int soc_send(std::uint32_t number, const void* buffer, int length, int* count)
{
    _connect_t* connection = soc_find(number);
    if (connection == nullptr)
    {
        return 0;
    }
    oxet_check_stop();
    // Everything is sent: a partial send would leave the stream out of step.
    if (!SendAll(connection->socket, buffer, static_cast<std::size_t>(length)))
    {
        ErrorPrefixOnStdout();
        soc_error("send");
        return 0;
    }
    *count = length;
    return 1;
}

// Returns 1 with *count set to the bytes received, or 0 after a report. End of stream counts as a
// failure, reported as WSAEDISCON.
int soc_recv(std::uint32_t number, void* buffer, int length, int* count)
{
    _connect_t* connection = soc_find(number);
    if (connection == nullptr)
    {
        return 0;
    }
    oxet_check_stop();
    // Requests larger than 65535 are cut down. For example, a length of 100000 reads at most 65535
    // bytes, so the count fits the 16-bit field.
    if (!ReceiveSome(connection->socket, buffer, length < MAX_RECEIVE ? length : MAX_RECEIVE, count))
    {
        ErrorPrefixOnStdout();
        soc_error("recv");
        return 0;
    }
    return 1;
}

int soc_close(std::uint32_t number)
{
    _connect_t* found = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_listMutex);
        // Walks the links themselves so that the head and inner nodes are unlinked the same way.
        for (_connect_t** link = &g_connections; *link != nullptr; link = &(*link)->next)
        {
            if ((*link)->id == number)
            {
                found = *link;
                *link = found->next;
                break;
            }
        }
        // The descriptor is closed under the lock, in step with soc_shutdown_all, while the free
        // can wait until the lock is released.
        if (found != nullptr && found->socket >= 0)
        {
            close(found->socket);
        }
    }
    if (found == nullptr)
    {
        // An unknown number, such as one closed twice, changes nothing and returns 0.
        return 0;
    }
    std::free(found);
    return 1;
}

// Shuts down each listed socket and the pending one without closing it. The descriptors stay owned
// by their records and are closed only by soc_close or FailConnect.
void soc_shutdown_all()
{
    std::lock_guard<std::mutex> lock(g_listMutex);
    for (_connect_t* connection = g_connections; connection != nullptr; connection = connection->next)
    {
        if (connection->socket >= 0)
        {
            shutdown(connection->socket, SHUT_RDWR);
        }
    }
    if (_connect_t* pending = oxet_get_pending_connection())
    {
        if (pending->socket >= 0)
        {
            shutdown(pending->socket, SHUT_RDWR);
        }
    }
}

// Reverse-looks-up a 4-byte IPv4 address in network order. Returns 0 if the address has no name,
// because NI_NAMEREQD forbids a numeric fallback.
int soc_peer_name(const std::uint8_t* address, char* name)
{
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    std::memcpy(&peer.sin_addr.s_addr, address, 4);
    char host[NI_MAXHOST];
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&peer), sizeof peer, host, sizeof host, nullptr, 0,
                    NI_NAMEREQD) != 0 ||
        host[0] == '\0')
    {
        return 0;
    }
    // At most 64 bytes of the name are copied, followed by a NUL, so name must hold 65 bytes.
    std::size_t length = strnlen(host, 64);
    std::memcpy(name, host, length);
    name[length] = '\0';
    return 1;
}

// ---- Transport layer --------------------------------------------------------------------

std::uint32_t oxet_connect(oxet_context_t* context, const char* node, int transport, const char* user,
                           const char* password)
{
    std::uint32_t number = 0;
    // Corvane is never connected. If the report returns, the number stays 0 and
    // OXET_CONNECT_FAILED is returned.
    if (transport == OXET_TRANSPORT_CORVANE)
    {
        oxet_error("Corvane transport not supported on Windows NT");
    }
    else
    {
        int error = 0;
        try
        {
            // error receives the failing code but is not used further here. The step has already
            // been reported inside soc_connect.
            number = soc_connect(node, user, password, &error);
        }
        catch (...)
        {
            // The run ends during the login: its clean-up closes the connection.
            context->connection_id = t_loggingIn;
            t_loggingIn = 0;
            throw;
        }
    }
    // The id is 0 after a failure, which oxet_disconnect treats as nothing to close.
    context->connection_id = number;
    return number != 0 ? OXET_OK : OXET_CONNECT_FAILED;
}

// Sends the whole buffer on the context's connection, or returns OXET_SEND_RECEIVE_FAILED.
std::uint32_t oxet_send(oxet_context_t* context, const void* buffer, int length)
{
    if (context->transport == OXET_TRANSPORT_CORVANE)
    {
        return OXET_SEND_RECEIVE_FAILED;
    }
    int count = 0;
    return soc_send(context->connection_id, buffer, length, &count) ? OXET_OK : OXET_SEND_RECEIVE_FAILED;
}

// On entry *count is the buffer capacity. On return it is the bytes received, or 0 on failure.
std::uint32_t oxet_receive(oxet_context_t* context, void* buffer, int* count)
{
    if (context->transport == OXET_TRANSPORT_CORVANE)
    {
        *count = 0;
        return OXET_SEND_RECEIVE_FAILED;
    }
    int received = 0;
    if (!soc_recv(context->connection_id, buffer, *count, &received))
    {
        *count = 0;
        return OXET_SEND_RECEIVE_FAILED;
    }
    *count = received;
    return OXET_OK;
}

// Always clears the id and returns OXET_OK, whether or not a connection was open.
std::uint32_t oxet_disconnect(oxet_context_t* context)
{
    if (context->transport != OXET_TRANSPORT_CORVANE && context->connection_id != 0)
    {
        soc_close(context->connection_id);
    }
    context->connection_id = 0;
    return OXET_OK;
}

// The context is not used. The lookup is the same for every transport.
int oxet_peer_name(oxet_context_t*, const std::uint8_t* address, char* name)
{
    return soc_peer_name(address, name);
}
