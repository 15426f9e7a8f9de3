/*
 * Carries length-prefixed frames between processes of the same user over Unix-domain sockets in a
 * private per-user directory. Each frame is a 4-byte little-endian length that counts the kind
 * byte plus the payload, then the kind byte, then the payload. On the server side, one Hub per
 * thread owns listeners and accepted connections, driven by QSocketNotifier on that thread's event
 * loop. It hands each complete frame to the Endpoint's OnFrame and writes back the reply kind and
 * payload it fills in. On the client side, a Channel connects, posts one frame and waits for one
 * answer, serving its thread's own Hub descriptors meanwhile.
 */
#include "platform/ipc/channel.h"
#include "platform/ipc/hub.h"

#include "platform/win/registry.h"

#include <QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <set>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

// How many connections the kernel queues before Accept takes them.
constexpr int kListenBacklog = 64;

// Milliseconds left until deadline, clamped at 0 so a passed deadline reads as timed out instead
// of wrapping to a huge unsigned value.
DWORD Remaining(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<DWORD>(left) : 0;
}

// sun_path must hold the path and its terminating NUL, so a path as long as sun_path is refused;
// the copy includes the NUL (size + 1).
BOOL FillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
    {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return FALSE;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return TRUE;
}

// Asks the kernel (SO_PEERCRED) who is at the other end and compares its uid with this process's
// effective uid. A failing getsockopt counts as another user. The pid is stored even when the uid
// differs.
BOOL PeerIsSameUser(int fd, DWORD* pProcessId = nullptr)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return FALSE;
    if (pProcessId)
        *pProcessId = static_cast<DWORD>(credentials.pid);
    return credentials.uid == ::geteuid() ? TRUE : FALSE;
}

// Writes all bytes, waiting up to timeout for room. FALSE on failure.
BOOL WriteAll(int fd, const std::string& bytes, DWORD timeout)
{
    // The deadline covers the whole write, not each chunk.
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout);
    size_t written = 0;
    while (written < bytes.size())
    {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of SIGPIPE; MSG_DONTWAIT
        // keeps even a blocking client socket from waiting past the deadline.
        ssize_t count =
            ::send(fd, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count > 0)
        {
            written += static_cast<size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            pollfd entry{fd, POLLOUT, 0};
            DWORD left = Remaining(deadline);
            // A poll timeout (0) or poll error ends the write as a failure.
            if (left == 0 || ::poll(&entry, 1, static_cast<int>(left)) <= 0)
                return FALSE;
            continue;
        }
        // A send that returns 0 or any other errno (EPIPE, ECONNRESET) fails.
        return FALSE;
    }
    return TRUE;
}

// Builds one frame. Example: kind 7 with payload "abc" gives length 4 and the bytes 04 00 00 00 07
// 'a' 'b' 'c'. Because the length counts the kind byte it is at least 1, and readers treat 0 as
// malformed.
std::string FrameBytes(BYTE kind, const std::string& payload)
{
    ipc::FrameWriter header;
    header.PutDword(static_cast<DWORD>(payload.size() + 1));
    header.PutByte(kind);
    return header.Bytes() + payload;
}

// Socket paths of this process's listeners, removed at exit.
std::mutex listenerPathMutex;
// Heap-allocated and never destroyed, so the atexit handler can use the set whatever order static
// objects are destroyed in.
std::set<std::string>& ListenerPaths()
{
    static auto* paths = new std::set<std::string>;
    return *paths;
}

// Runs at normal exit so socket files do not stay behind; a file left by a process that died is
// handled in Hub::Listen by probing and replacing it.
void RemoveListenerPathsAtExit()
{
    std::lock_guard lock(listenerPathMutex);
    for (const std::string& path : ListenerPaths())
        ::unlink(path.c_str());
}

void RememberListenerPath(const std::string& path)
{
    static std::once_flag once;
    // The handler is registered once per process, when the first listener is remembered.
    std::call_once(once, [] { std::atexit(RemoveListenerPathsAtExit); });
    std::lock_guard lock(listenerPathMutex);
    ListenerPaths().insert(path);
}

void ForgetListenerPath(const std::string& path)
{
    std::lock_guard lock(listenerPathMutex);
    ListenerPaths().erase(path);
}

// Reads a DWORD from the current user's interprocess settings key; the default is used when the
// key or value is missing, not REG_DWORD, or not exactly four bytes.
DWORD ReadSetting(const char* name, DWORD defaultValue)
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\RouterConfig\\Interprocess", 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return defaultValue;
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof value;
    LONG result = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value ? value : defaultValue;
}
} // namespace

// ---------------------------------------------------------------------------
// Frames

void ipc::FrameWriter::PutByte(BYTE value)
{
    // All multi-byte values are written little-endian, low byte first.
    m_bytes.push_back(static_cast<char>(value));
}

void ipc::FrameWriter::PutWord(WORD value)
{
    // Example: 0x1234 becomes 34 12.
    PutByte(static_cast<BYTE>(value));
    PutByte(static_cast<BYTE>(value >> 8));
}

void ipc::FrameWriter::PutDword(DWORD value)
{
    // Example: 0x11223344 becomes 44 33 22 11.
    PutWord(static_cast<WORD>(value));
    PutWord(static_cast<WORD>(value >> 16));
}

void ipc::FrameWriter::PutInt64(std::int64_t value)
{
    // Writes the two's-complement bits, so -1 becomes eight 0xFF bytes and GetInt64 restores -1.
    auto bits = static_cast<std::uint64_t>(value);
    PutDword(static_cast<DWORD>(bits));
    PutDword(static_cast<DWORD>(bits >> 32));
}

void ipc::FrameWriter::PutText(const std::string& text)
{
    // A DWORD length, then the raw bytes with no terminator, so embedded NULs survive.
    PutDword(static_cast<DWORD>(text.size()));
    m_bytes += text;
}

// Failure is sticky: once one read fails, every later read fails too, so a caller can chain reads
// and test once. Subtracting the position from the size keeps the comparison free of overflow for
// any count.
BOOL ipc::FrameReader::Take(size_t count, const char*& data)
{
    if (m_failed || m_bytes.size() - m_position < count)
    {
        m_failed = TRUE;
        return FALSE;
    }
    data = m_bytes.data() + m_position;
    m_position += count;
    return TRUE;
}

BOOL ipc::FrameReader::GetByte(BYTE& value)
{
    const char* data = nullptr;
    if (!Take(1, data))
        return FALSE;
    value = static_cast<BYTE>(data[0]);
    return TRUE;
}

BOOL ipc::FrameReader::GetWord(WORD& value)
{
    const char* data = nullptr;
    if (!Take(2, data))
        return FALSE;
    value = static_cast<WORD>(static_cast<BYTE>(data[0]) | static_cast<BYTE>(data[1]) << 8);
    return TRUE;
}

BOOL ipc::FrameReader::GetDword(DWORD& value)
{
    WORD low = 0;
    WORD high = 0;
    if (!GetWord(low) || !GetWord(high))
        return FALSE;
    value = static_cast<DWORD>(low) | static_cast<DWORD>(high) << 16;
    return TRUE;
}

BOOL ipc::FrameReader::GetInt64(std::int64_t& value)
{
    DWORD low = 0;
    DWORD high = 0;
    if (!GetDword(low) || !GetDword(high))
        return FALSE;
    value =
        static_cast<std::int64_t>(static_cast<std::uint64_t>(low) | static_cast<std::uint64_t>(high) << 32);
    return TRUE;
}

// The length is checked against maxLength before Take, so an oversized length fails the reader
// even when that many bytes are present; text is left unchanged on failure.
BOOL ipc::FrameReader::GetText(std::string& text, DWORD maxLength)
{
    DWORD length = 0;
    if (!GetDword(length))
        return FALSE;
    const char* data = nullptr;
    if (length > maxLength)
    {
        m_failed = TRUE;
        return FALSE;
    }
    if (!Take(length, data))
        return FALSE;
    text.assign(data, length);
    return TRUE;
}

// Discards whatever the handler already wrote and makes the reply an error frame: a DWORD code
// followed by the text.
void ipc::PutError(BYTE& replyKind, FrameWriter& reply, DWORD code, const std::string& text)
{
    replyKind = kFrameError;
    reply.Clear();
    reply.PutDword(code);
    reply.PutText(text);
}

// ---------------------------------------------------------------------------
// Directory and settings

BOOL ipc::GetRuntimeDirectory(std::string& path)
{
    // Uses a subdirectory of the per-user runtime directory, or else a /tmp directory named with
    // the effective uid. EEXIST is accepted because the checks below decide whether an existing
    // entry may be used.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime)
        path = std::string(runtime) + "/routerconfig";
    else
        path = "/tmp/routerconfig-" + std::to_string(::geteuid());
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
    {
        SetLastError(win::ErrorFromErrno(errno));
        return FALSE;
    }
    struct stat status
    {
    };
    // lstat rather than stat, so a symbolic link is seen as a link and refused below.
    if (::lstat(path.c_str(), &status) != 0)
    {
        SetLastError(win::ErrorFromErrno(errno));
        return FALSE;
    }
    // Another user's directory, a link or a directory others can enter would
    // let them see or replace the sockets.
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() || (status.st_mode & 077) != 0)
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

BOOL ipc::GetSocketPath(const std::string& name, std::string& path)
{
    std::string directory;
    if (!GetRuntimeDirectory(directory))
        return FALSE;
    // Listen refuses names containing '/', so the socket stays inside the checked directory.
    path = directory + "/" + name;
    return TRUE;
}

DWORD ipc::GetSendTimeout()
{
    // Defaults: 30000 ms to send, 20000 ms to start a server.
    return ReadSetting("SendTimeout", 30000);
}

DWORD ipc::GetStartTimeout()
{
    return ReadSetting("StartTimeout", 20000);
}

// ---------------------------------------------------------------------------
// Server side

ipc::ServerConnection::~ServerConnection() = default;
ipc::Endpoint::~Endpoint() = default;
// By default nothing happens when a connection closes.
void ipc::Endpoint::OnClosed(ServerConnection&) {}

namespace ipc::detail
{
struct Listener
{
    DWORD id = 0;
    int fd = -1;
    std::string path;
    Endpoint* endpoint = nullptr;
    QSocketNotifier* notifier = nullptr;
};

// input gathers bytes until a whole frame is there; busy is set while the endpoint handles a frame
// so nested servicing skips this connection; closed makes Close run at most once.
struct Connection : ServerConnection
{
    int fd = -1;
    DWORD listenerId = 0;
    Endpoint* endpoint = nullptr;
    std::string input;
    bool busy = false;
    bool closed = false;
    QSocketNotifier* notifier = nullptr;
};

namespace
{
// Ids start at 1 because 0 is the failure value of Listen.
std::atomic<DWORD> nextListenerId{1};

// Disables the notifier before deleting it so it emits no further activated signals; deleteLater,
// because this may run inside that notifier's own signal.
void DropNotifier(QSocketNotifier*& notifier)
{
    if (!notifier)
        return;
    notifier->setEnabled(false);
    notifier->deleteLater();
    notifier = nullptr;
}
} // namespace

Hub& Hub::Current()
{
    // One hub per thread, never deleted.
    thread_local Hub* hub = new Hub; // lives as long as the thread's sockets may
    return *hub;
}

DWORD Hub::Listen(const std::string& name, Endpoint* endpoint)
{
    std::string path;
    if (!GetSocketPath(name, path))
        return 0;
    sockaddr_un address{};
    if (!FillAddress(path, address))
        return 0;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
    {
        SetLastError(win::ErrorFromErrno(errno));
        return 0;
    }

    // Binding and the replacement of a dead server's socket happen under one
    // lock, so two servers starting at once do not both win.
    std::string lockPath = path.substr(0, path.rfind('/')) + "/.bind.lock";
    int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd >= 0)
        ::flock(lockFd, LOCK_EX);
    DWORD error = ERROR_SUCCESS;
    // On EADDRINUSE a probe connection decides: if it succeeds or reaches another user's process,
    // a live server owns the name and ERROR_ALREADY_EXISTS is reported. Otherwise the file is
    // stale and is replaced by unlinking and binding again. If that also fails, the bind error
    // stands.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    {
        error = win::ErrorFromErrno(errno);
        if (errno == EADDRINUSE)
        {
            Channel probe;
            DWORD probed = probe.Connect(name);
            if (probed == ERROR_SUCCESS || probed == ERROR_ACCESS_DENIED)
                error = ERROR_ALREADY_EXISTS;
            else if (::unlink(path.c_str()) == 0 &&
                     ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
                error = ERROR_SUCCESS;
        }
    }
    // A failed listen removes the socket file just bound.
    if (error == ERROR_SUCCESS && ::listen(fd, kListenBacklog) != 0)
    {
        error = win::ErrorFromErrno(errno);
        ::unlink(path.c_str());
    }
    if (lockFd >= 0)
        ::close(lockFd);
    if (error != ERROR_SUCCESS)
    {
        ::close(fd);
        SetLastError(error);
        return 0;
    }
    // Remembered so the file is removed at exit.
    RememberListenerPath(path);

    auto listener = std::make_unique<Listener>();
    listener->id = nextListenerId++;
    listener->fd = fd;
    listener->path = path;
    listener->endpoint = endpoint;
    listener->notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
    DWORD id = listener->id;
    // The lambda captures the id, not the listener, so Accept looks it up again and ignores a
    // listener already stopped.
    QObject::connect(listener->notifier, &QSocketNotifier::activated, [this, id] { Accept(id); });
    m_listeners[id] = std::move(listener);
    return id;
}

// Removes the listener and its socket file, then closes every connection accepted through it,
// calling OnClosed for each. The connections are collected first because Close erases them from
// m_connections.
void Hub::StopListening(DWORD listenerId)
{
    auto found = m_listeners.find(listenerId);
    if (found == m_listeners.end())
        return;
    std::unique_ptr<Listener> listener = std::move(found->second);
    m_listeners.erase(found);
    DropNotifier(listener->notifier);
    ::unlink(listener->path.c_str());
    ForgetListenerPath(listener->path);
    ::close(listener->fd);

    std::vector<std::shared_ptr<Connection>> owned;
    for (const auto& [fd, connection] : m_connections)
        if (connection->listenerId == listenerId)
            owned.push_back(connection);
    for (const auto& connection : owned)
        Close(connection);
}

void Hub::Accept(DWORD listenerId)
{
    auto found = m_listeners.find(listenerId);
    if (found == m_listeners.end())
        return;
    Listener& listener = *found->second;
    // Takes every waiting connection on one notification; accept4 failing (EAGAIN or an error)
    // ends the loop.
    for (;;)
    {
        int fd = ::accept4(listener.fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return; // EAGAIN: nothing more waiting
        DWORD peerProcessId = 0;
        if (!PeerIsSameUser(fd, &peerProcessId))
        {
            ::close(fd); // another user: closed unanswered
            continue;
        }
        // Shared so a connection stays alive while a handler further up the stack still uses it
        // after Close has erased it.
        auto connection = std::make_shared<Connection>();
        connection->fd = fd;
        connection->listenerId = listenerId;
        connection->endpoint = listener.endpoint;
        connection->peerProcessId = peerProcessId;
        connection->notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
        QObject::connect(connection->notifier, &QSocketNotifier::activated, [this, fd] { Service(fd); });
        m_connections[fd] = connection;
    }
}

// Erases and closes before OnClosed and resets state only after it, so the endpoint can still read
// the connection's state while it is told of the close.
void Hub::Close(const std::shared_ptr<Connection>& connection)
{
    if (connection->closed)
        return;
    connection->closed = true;
    DropNotifier(connection->notifier);
    m_connections.erase(connection->fd);
    ::close(connection->fd);
    connection->endpoint->OnClosed(*connection);
    connection->state.reset();
}

void Hub::Reply(const std::shared_ptr<Connection>& connection, BYTE kind, const std::string& payload)
{
    // A reply that cannot be written within the send timeout closes the connection.
    if (!WriteAll(connection->fd, FrameBytes(kind, payload), GetSendTimeout()))
        Close(connection);
}

void Hub::Service(int fd)
{
    auto found = m_connections.find(fd);
    if (found == m_connections.end())
        return;
    std::shared_ptr<Connection> connection = found->second;
    if (connection->busy)
        return; // its current frame is still being handled further up
    char buffer[4096];
    for (;;)
    {
        ssize_t count = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // recv returning 0 means the peer closed its end; other errors also close.
        if (count <= 0)
        {
            Close(connection);
            return;
        }
        connection->input.append(buffer, static_cast<size_t>(count));
        // FALSE means the connection was closed while handling frames, so reading stops.
        if (!HandleFrames(connection))
            return;
    }
}

// Handles every complete frame in input. Example: 03 00 00 00 05 'h' 'i' gives length 3, kind 5
// and payload "hi", and 7 bytes are erased. A partial frame waits for more bytes.
BOOL Hub::HandleFrames(const std::shared_ptr<Connection>& connection)
{
    for (;;)
    {
        std::string& input = connection->input;
        if (input.size() < 4)
            return TRUE;
        DWORD length = static_cast<BYTE>(input[0]) | static_cast<BYTE>(input[1]) << 8 |
                       static_cast<BYTE>(input[2]) << 16 |
                       static_cast<DWORD>(static_cast<BYTE>(input[3])) << 24;
        // A zero or oversized length cannot be resynchronised, so the peer gets an error frame and
        // the connection is closed.
        if (length == 0 || length > kMaxFrameLength)
        {
            FrameWriter error;
            BYTE errorKind = 0;
            PutError(errorKind, error, ERROR_INVALID_DATA, length == 0 ? "Empty frame" : "Frame too long");
            Reply(connection, errorKind, error.Bytes());
            Close(connection);
            return FALSE;
        }
        if (input.size() < 4 + static_cast<size_t>(length))
            return TRUE;
        BYTE kind = static_cast<BYTE>(input[4]);
        std::string payload = input.substr(5, length - 1);
        input.erase(0, 4 + static_cast<size_t>(length));

        FrameReader reader(payload);
        FrameWriter reply;
        BYTE replyKind = 0;
        connection->busy = true;
        BOOL keep = connection->endpoint->OnFrame(*connection, kind, reader, replyKind, reply);
        connection->busy = false;
        // The connection may have been closed during OnFrame (for example by StopListening); then
        // no reply is sent.
        if (connection->closed)
            return FALSE;
        // replyKind 0 means the endpoint sends no reply.
        if (replyKind != 0)
            Reply(connection, replyKind, reply.Bytes());
        if (!keep)
            Close(connection);
        if (connection->closed)
            return FALSE;
    }
}

// Leaves out busy connections so a nested wait does not read the next frame of a connection whose
// current frame is still being handled.
std::vector<int> Hub::ServiceableDescriptors() const
{
    std::vector<int> fds;
    for (const auto& [id, listener] : m_listeners)
        fds.push_back(listener->fd);
    for (const auto& [fd, connection] : m_connections)
        if (!connection->busy)
            fds.push_back(fd);
    return fds;
}

// A listener's descriptor accepts connections; any other is treated as a connection.
void Hub::ServiceDescriptor(int fd)
{
    for (const auto& [id, listener] : m_listeners)
        if (listener->fd == fd)
        {
            Accept(id);
            return;
        }
    Service(fd);
}
} // namespace ipc::detail

DWORD ipc::Listen(const std::string& name, Endpoint* endpoint)
{
    // The name must be nonempty and without '/', so it names a file directly inside the private
    // directory.
    if (!endpoint || name.empty() || name.find('/') != std::string::npos)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return detail::Hub::Current().Listen(name, endpoint);
}

void ipc::StopListening(DWORD listenerId)
{
    detail::Hub::Current().StopListening(listenerId);
}

// ---------------------------------------------------------------------------
// Client side

ipc::Channel::Channel() = default;

ipc::Channel::~Channel()
{
    Close();
}

void ipc::Channel::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

// Drops any earlier connection first. ENOENT means no socket file exists and ECONNREFUSED means a
// file with no listener, which Create-style callers can tell apart. connect is retried when a
// signal interrupts it.
DWORD ipc::Channel::Connect(const std::string& name)
{
    Close();
    std::string path;
    if (!GetSocketPath(name, path))
        return GetLastError();
    sockaddr_un address{};
    if (!FillAddress(path, address))
        return GetLastError();
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return win::ErrorFromErrno(errno);
    int result;
    do
        result = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    while (result != 0 && errno == EINTR);
    if (result != 0)
    {
        int error = errno;
        ::close(fd);
        if (error == ENOENT)
            return ERROR_FILE_NOT_FOUND;
        if (error == ECONNREFUSED)
            return ERROR_CONNECTION_REFUSED;
        return win::ErrorFromErrno(error);
    }
    if (!PeerIsSameUser(fd))
    {
        ::close(fd);
        return ERROR_ACCESS_DENIED;
    }
    m_fd = fd;
    return ERROR_SUCCESS;
}

// A failed write, whether timed out or to a closed peer, closes the channel and reports
// ERROR_BROKEN_PIPE.
DWORD ipc::Channel::SendRaw(const std::string& bytes)
{
    if (m_fd < 0)
        return ERROR_INVALID_HANDLE;
    if (!WriteAll(m_fd, bytes, GetSendTimeout()))
    {
        Close();
        return ERROR_BROKEN_PIPE;
    }
    return ERROR_SUCCESS;
}

DWORD ipc::Channel::Post(BYTE kind, const std::string& payload)
{
    // The length field counts the kind byte too, so payload plus one must fit kMaxFrameLength.
    if (payload.size() + 1 > kMaxFrameLength)
        return ERROR_INVALID_PARAMETER;
    return SendRaw(FrameBytes(kind, payload));
}

// Waits for exactly one frame, the timeout covering the whole wait. On timeout or a malformed
// answer the channel is closed, so a late answer can never be read as the reply to a later call.
DWORD ipc::Channel::Receive(BYTE& kind, std::string& payload, DWORD timeout)
{
    if (m_fd < 0)
        return ERROR_INVALID_HANDLE;
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout);
    detail::Hub& hub = detail::Hub::Current();
    std::string input;
    for (;;)
    {
        if (input.size() >= 4)
        {
            DWORD length = static_cast<BYTE>(input[0]) | static_cast<BYTE>(input[1]) << 8 |
                           static_cast<BYTE>(input[2]) << 16 |
                           static_cast<DWORD>(static_cast<BYTE>(input[3])) << 24;
            if (length == 0 || length > kMaxFrameLength)
            {
                Close();
                return ERROR_INVALID_DATA;
            }
            if (input.size() >= 4 + static_cast<size_t>(length))
            {
                kind = static_cast<BYTE>(input[4]);
                payload = input.substr(5, length - 1);
                if (input.size() > 4 + static_cast<size_t>(length))
                {
                    Close(); // the server answered more than it was asked
                    return ERROR_INVALID_DATA;
                }
                return ERROR_SUCCESS;
            }
        }

        // Wait for the answer, serving this thread's own endpoints meanwhile.
        std::vector<int> served = hub.ServiceableDescriptors();
        std::vector<pollfd> entries;
        entries.push_back({m_fd, POLLIN, 0});
        for (int fd : served)
            entries.push_back({fd, POLLIN, 0});
        DWORD left = Remaining(deadline);
        if (left == 0)
        {
            Close();
            return ERROR_TIMEOUT;
        }
        int ready =
            ::poll(entries.data(), entries.size(), static_cast<int>(std::min<DWORD>(left, 0x7FFFFFFF)));
        if (ready < 0 && errno != EINTR)
        {
            Close();
            return win::ErrorFromErrno(errno);
        }
        // After EINTR or a poll timeout the loop goes round again, and the deadline check ends it.
        if (ready <= 0)
            continue;
        // The thread's own endpoints are served before the channel is read.
        for (size_t index = 1; index < entries.size(); ++index)
            if (entries[index].revents != 0)
                hub.ServiceDescriptor(entries[index].fd);
        if (entries[0].revents == 0)
            continue;
        char buffer[4096];
        ssize_t count = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        // recv returning 0 means the server closed the connection.
        if (count <= 0)
        {
            Close();
            return ERROR_BROKEN_PIPE;
        }
        input.append(buffer, static_cast<size_t>(count));
    }
}

DWORD ipc::Channel::Call(BYTE kind, const std::string& payload, BYTE& replyKind, std::string& reply,
                         DWORD timeout)
{
    // A send failure is returned without waiting for an answer.
    DWORD error = Post(kind, payload);
    if (error != ERROR_SUCCESS)
        return error;
    return Receive(replyKind, reply, timeout);
}
