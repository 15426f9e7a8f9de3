/*
 * Lets this process's windows be reached from other processes, and lets other processes' windows
 * be used here. WindowSharing publishes each titled top-level window as a listening socket named
 * from a title hash, the pid and the handle. A WindowEndpoint serves each socket, answering
 * identify, ping, send and post frames. Find lists the runtime directory for a title's prefix,
 * asks each candidate for its identity, and maps a match to a synthetic handle kept in m_remotes.
 * SendMessage, PostMessage and IsWindow of platform/net reach such handles once
 * EnableWindowSharing installs the handler. m_mutex guards both maps, and each RemoteWindow's own
 * recursive mutex guards its channel.
 */
#include "platform/ipc/remotewnd.h"
#include "platform/ipc/channel.h"

#include <QCoreApplication>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

namespace
{
constexpr UINT kMessageCommand = 0x0111;    // WM_COMMAND
constexpr UINT kMessageSysCommand = 0x0112; // WM_SYSCOMMAND
constexpr UINT kFirstRegisteredMessage = 0xC000;

// The output is always 16 lowercase, zero-padded hex digits, so every name built the same way has
// the same layout.
std::string Hex(std::uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// The socket names of a title's windows start with this.
std::string TitlePrefix(const std::string& title)
{
    // This is FNV-1a over the title bytes. Two titles can share a prefix only through a hash
    // collision, which Find settles by comparing the exact title in the identity reply.
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (unsigned char c : title)
        hash = (hash ^ c) * 1099511628211ull;
    return "w-" + Hex(hash) + "-";
}

bool ProcessIsGone(DWORD processId)
{
    // Only ESRCH counts as gone. A pid of 0, or a process that may not be signalled (EPERM), is
    // treated as alive, so its socket is kept.
    return processId != 0 && ::kill(static_cast<pid_t>(processId), 0) != 0 && errno == ESRCH;
}

// A message another process may send or post to our windows: its parameters
// are plain numbers for every receiver.
bool AcceptedFromOutside(UINT message)
{
    // Numbers from 0xC000 up are excluded. Those travel by name, and Deliver does not apply this
    // check to named messages.
    return message == WM_NULL || message == WM_CLOSE || message == WM_QUIT || message == kMessageCommand ||
           message == kMessageSysCommand || (message >= WM_USER && message < kFirstRegisteredMessage);
}

// The endpoint of one published window: answers its identity, and delivers
// sent and posted messages on the window's thread.
class WindowEndpoint : public ipc::Endpoint
{
public:
    WindowEndpoint(HWND window, std::string title) : m_window(window), m_title(std::move(title)) {}

    BOOL OnFrame(ipc::ServerConnection&, BYTE kind, ipc::FrameReader& payload, BYTE& replyKind,
                 ipc::FrameWriter& reply) override
    {
        switch (kind)
        {
        case ipc::kFrameIdentify:
            replyKind = ipc::kFrameIdentity;
            reply.PutText(m_title);
            // Find reads this handle but does not use it; it keys its table by socket name and
            // keeps the pid that follows.
            reply.PutInt64(static_cast<std::int64_t>(reinterpret_cast<ULONG_PTR>(m_window)));
            reply.PutDword(static_cast<DWORD>(::getpid()));
            return TRUE;
        case ipc::kFramePing:
            replyKind = ipc::kFramePong;
            // The byte is 1 only while the window exists. The socket can outlive the window until
            // TopLevelDestroyed unpublishes it.
            reply.PutByte(::IsWindow(m_window) ? 1 : 0);
            return TRUE;
        case ipc::kFrameSend:
        case ipc::kFramePost:
            return Deliver(kind == ipc::kFrameSend, payload, replyKind, reply);
        default:
            // The connection is kept (TRUE) after an unknown request; only a malformed post drops
            // it.
            ipc::PutError(replyKind, reply, ERROR_INVALID_FUNCTION, "Unknown request");
            return TRUE;
        }
    }

private:
    // The payload as written by MessagePayload: dword number, name text (at most 255 here), int64
    // wParam, int64 lParam. The single reads are not checked; only AtEnd after all four decides
    // whether the payload is accepted.
    BOOL Deliver(bool sent, ipc::FrameReader& payload, BYTE& replyKind, ipc::FrameWriter& reply)
    {
        DWORD message = 0;
        std::string name;
        std::int64_t wParam = 0;
        std::int64_t lParam = 0;
        payload.GetDword(message);
        payload.GetText(name, 255);
        payload.GetInt64(wParam);
        payload.GetInt64(lParam);
        if (!payload.AtEnd())
        {
            if (!sent)
                return FALSE; // a post has no answer: drop the connection
            ipc::PutError(replyKind, reply, ERROR_INVALID_DATA, "Malformed message");
            return TRUE;
        }
        // A named message gets this process's number for that name, so both sides agree on the
        // name even when their numbers differ.
        UINT number = name.empty() ? static_cast<UINT>(message) : ::RegisterWindowMessage(name.c_str());
        DWORD status = ERROR_SUCCESS;
        LRESULT result = 0;
        // A number of 0 means RegisterWindowMessage failed. A named message skips the
        // AcceptedFromOutside check.
        if (number == 0 || (name.empty() && !AcceptedFromOutside(number)))
            status = ERROR_ACCESS_DENIED;
        else if (sent)
        {
            SetLastError(ERROR_SUCCESS);
            result =
                ::SendMessage(m_window, number, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
        }
        else if (!::PostMessage(m_window, number, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)))
            status = ERROR_INVALID_WINDOW_HANDLE;
        // A post produces no reply frame. A send always answers with kFrameResult holding status
        // and result, even when refused.
        if (sent)
        {
            replyKind = ipc::kFrameResult;
            reply.PutDword(status);
            reply.PutInt64(static_cast<std::int64_t>(result));
        }
        return TRUE;
    }

    HWND m_window;
    std::string m_title;
};

struct Publication
{
    std::string title;
    DWORD listenerId = 0;
    std::unique_ptr<WindowEndpoint> endpoint;
    // pending is set when a title is seen and cleared by Publish. A later title change or
    // unpublish replaces or removes the entry, so a stale timer finds a different title or no
    // entry and does nothing.
    bool pending = false; // waiting for the event loop
};

// A window of another process, as this process names it.
struct RemoteWindow
{
    HWND handle = nullptr;
    std::string socketName;
    DWORD processId = 0;
    // Recursive so that a send made while this thread is already inside a call to the same remote
    // can lock again. inUse then sends that nested call over a fresh connection instead of the
    // busy channel.
    std::recursive_mutex mutex;
    bool inUse = false;
    ipc::Channel channel;
};

class WindowSharing : public net::ForeignWindowHandler
{
public:
    static WindowSharing& Instance()
    {
        static auto* sharing = new WindowSharing; // used until the process ends
        return *sharing;
    }

    // ---- Our windows

    void TopLevelTitleChanged(HWND hWnd, const std::string& title) override
    {
        // The old publication is removed first, so a retitled window listens only under its new
        // title's prefix.
        Unpublish(hWnd);
        // An empty title is never published. Without a Qt application there is no event loop to
        // run the deferred Publish.
        if (title.empty() || !QCoreApplication::instance())
            return;
        {
            std::lock_guard lock(m_mutex);
            Publication& publication = m_published[hWnd];
            publication.title = title;
            publication.pending = true;
        }
        // Published once the creating thread is back in its event loop.
        QTimer::singleShot(0, [this, hWnd, title] { Publish(hWnd, title); });
    }

    void TopLevelDestroyed(HWND hWnd) override { Unpublish(hWnd); }

    // ---- Windows of other processes

    BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        std::shared_ptr<RemoteWindow> remote = FindRemote(hWnd);
        if (!remote)
        {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        std::string payload;
        if (!MessagePayload(message, wParam, lParam, payload))
            return FALSE;
        // All posts to one remote share one channel under this mutex, which keeps the posts of any
        // one thread in their order on the wire.
        std::lock_guard lock(remote->mutex);
        if (remote->inUse)
        {
            // Posted from inside a send to the same window: the channel is waiting.
            ipc::Channel channel;
            return channel.Connect(remote->socketName) == ERROR_SUCCESS &&
                           channel.Post(ipc::kFramePost, payload) == ERROR_SUCCESS
                       ? TRUE
                       : Fail(ERROR_INVALID_WINDOW_HANDLE);
        }
        // The channel is connected lazily on first use and kept for later calls.
        if (!remote->channel.IsOpen() && remote->channel.Connect(remote->socketName) != ERROR_SUCCESS)
            return Fail(ERROR_INVALID_WINDOW_HANDLE);
        if (remote->channel.Post(ipc::kFramePost, payload) != ERROR_SUCCESS)
            return Fail(ERROR_INVALID_WINDOW_HANDLE);
        return TRUE;
    }

    LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        std::shared_ptr<RemoteWindow> remote = FindRemote(hWnd);
        if (!remote)
            return Fail(ERROR_INVALID_WINDOW_HANDLE);
        std::string payload;
        if (!MessagePayload(message, wParam, lParam, payload))
            return 0;
        BYTE replyKind = 0;
        std::string reply;
        DWORD error = Call(*remote, ipc::kFrameSend, payload, replyKind, reply);
        if (error != ERROR_SUCCESS)
            return Fail(error == ERROR_TIMEOUT ? ERROR_TIMEOUT : ERROR_INVALID_WINDOW_HANDLE);
        ipc::FrameReader reader(reply);
        DWORD status = 0;
        std::int64_t result = 0;
        if (replyKind != ipc::kFrameResult || !reader.GetDword(status) || !reader.GetInt64(result) ||
            !reader.AtEnd())
            return Fail(ERROR_INVALID_DATA);
        // A nonzero status is the receiver's refusal, e.g. ERROR_ACCESS_DENIED for a message
        // outside AcceptedFromOutside. It becomes the last error, with 0 returned.
        if (status != ERROR_SUCCESS)
            return Fail(status);
        return static_cast<LRESULT>(result);
    }

    BOOL IsWindow(HWND hWnd) override
    {
        std::shared_ptr<RemoteWindow> remote = FindRemote(hWnd);
        if (!remote)
            return FALSE;
        BYTE replyKind = 0;
        std::string reply;
        if (Call(*remote, ipc::kFramePing, std::string(), replyKind, reply) != ERROR_SUCCESS)
            return FALSE;
        // A failure to reach the peer, or any reply other than the single byte 1, means the window
        // is gone.
        return replyKind == ipc::kFramePong && reply.size() == 1 && reply[0] == 1 ? TRUE : FALSE;
    }

    HWND Find(const std::string& title)
    {
        std::string directory;
        if (!ipc::GetRuntimeDirectory(directory))
            return nullptr;
        // Names are "w-<16 hex>-<pid>-<handle hex>". Candidates are sorted so the search order
        // does not depend on the directory listing.
        std::string prefix = TitlePrefix(title);
        std::vector<std::string> candidates;
        if (DIR* listing = ::opendir(directory.c_str()))
        {
            while (dirent* entry = ::readdir(listing))
                if (std::string name = entry->d_name; name.compare(0, prefix.size(), prefix) == 0)
                    candidates.push_back(name);
            ::closedir(listing);
        }
        std::sort(candidates.begin(), candidates.end());
        for (const std::string& name : candidates)
        {
            // strtoul stops at the '-' after the pid: a suffix "1234-0000000000401000" gives 1234.
            DWORD processId = static_cast<DWORD>(std::strtoul(name.c_str() + prefix.size(), nullptr, 10));
            if (processId == static_cast<DWORD>(::getpid()))
                continue; // our own windows were looked at first
            ipc::Channel channel;
            DWORD error = channel.Connect(name);
            // A socket is unlinked only when the connection was refused or the socket file was not
            // found and its pid no longer exists. A slow or busy live peer is just skipped.
            if (error != ERROR_SUCCESS)
            {
                // A socket its process left behind.
                if ((error == ERROR_CONNECTION_REFUSED || error == ERROR_FILE_NOT_FOUND) &&
                    ProcessIsGone(processId))
                    ::unlink((directory + "/" + name).c_str());
                continue;
            }
            BYTE replyKind = 0;
            std::string reply;
            if (channel.Call(ipc::kFrameIdentify, std::string(), replyKind, reply, ipc::GetSendTimeout()) !=
                ERROR_SUCCESS)
                continue;
            ipc::FrameReader reader(reply);
            std::string identity;
            std::int64_t handle = 0;
            DWORD peer = 0;
            if (replyKind != ipc::kFrameIdentity || !reader.GetText(identity) || !reader.GetInt64(handle) ||
                !reader.GetDword(peer) || !reader.AtEnd() || identity != title)
                continue;
            // The first candidate whose identity title matches exactly wins.
            return RemoteHandle(name, peer);
        }
        return nullptr;
    }

    DWORD ProcessOf(HWND hWnd)
    {
        std::lock_guard lock(m_mutex);
        auto found = m_remotes.find(hWnd);
        // Returns 0 for any handle not obtained from Find.
        return found != m_remotes.end() ? found->second->processId : 0;
    }

private:
    static BOOL Fail(DWORD error)
    {
        SetLastError(error);
        return FALSE;
    }

    // A message below 0xC000 travels with an empty name. A registered one must have a known name,
    // which the receiver registers again on its side.
    static BOOL MessagePayload(UINT message, WPARAM wParam, LPARAM lParam, std::string& payload)
    {
        std::string name;
        if (message >= kFirstRegisteredMessage && !net::GetRegisteredMessageName(message, name))
            return Fail(ERROR_INVALID_PARAMETER); // a number without a name means nothing elsewhere
        ipc::FrameWriter writer;
        writer.PutDword(message);
        writer.PutText(name);
        writer.PutInt64(static_cast<std::int64_t>(wParam));
        writer.PutInt64(static_cast<std::int64_t>(lParam));
        payload = writer.Bytes();
        return TRUE;
    }

    // Holding the mutex for the whole call serializes sends and pings to one remote. inUse marks
    // that the shared channel is in the middle of a call.
    DWORD Call(RemoteWindow& remote, BYTE kind, const std::string& payload, BYTE& replyKind,
               std::string& reply)
    {
        std::lock_guard lock(remote.mutex);
        if (remote.inUse)
        {
            // A call from inside a call to the same window: its own connection.
            ipc::Channel channel;
            DWORD error = channel.Connect(remote.socketName);
            return error == ERROR_SUCCESS
                       ? channel.Call(kind, payload, replyKind, reply, ipc::GetSendTimeout())
                       : error;
        }
        if (!remote.channel.IsOpen())
            if (DWORD error = remote.channel.Connect(remote.socketName); error != ERROR_SUCCESS)
                return error;
        // inUse is set only around calls on the shared channel, never around nested ones.
        remote.inUse = true;
        DWORD error = remote.channel.Call(kind, payload, replyKind, reply, ipc::GetSendTimeout());
        remote.inUse = false;
        return error;
    }

    // A socket already known returns its existing handle, so finding one window twice gives one
    // handle. A new one takes the next value, e.g. 0x40000001, then 0x40000003.
    HWND RemoteHandle(const std::string& socketName, DWORD processId)
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [handle, remote] : m_remotes)
            if (remote->socketName == socketName)
                return handle;
        auto remote = std::make_shared<RemoteWindow>();
        // Odd numbers never name a window of this process.
        remote->handle = reinterpret_cast<HWND>(m_nextRemoteHandle);
        m_nextRemoteHandle += 2;
        remote->socketName = socketName;
        remote->processId = processId;
        m_remotes[remote->handle] = remote;
        return remote->handle;
    }

    std::shared_ptr<RemoteWindow> FindRemote(HWND hWnd)
    {
        std::lock_guard lock(m_mutex);
        auto found = m_remotes.find(hWnd);
        return found != m_remotes.end() ? found->second : nullptr;
    }

    // Runs from the event loop. It returns if the entry was unpublished, retitled or already
    // published after the timer was set.
    void Publish(HWND hWnd, const std::string& title)
    {
        std::unique_lock lock(m_mutex);
        auto found = m_published.find(hWnd);
        if (found == m_published.end() || !found->second.pending || found->second.title != title)
            return;
        found->second.pending = false;
        lock.unlock();
        if (!::IsWindow(hWnd))
            return;
        // The pid in the name lets Find skip this process's own sockets and judge whether a
        // leftover's process is gone.
        std::string name =
            TitlePrefix(title) + std::to_string(::getpid()) + "-" + Hex(reinterpret_cast<ULONG_PTR>(hWnd));
        auto endpoint = std::make_unique<WindowEndpoint>(hWnd, title);
        DWORD listenerId = ipc::Listen(name, endpoint.get());
        lock.lock();
        found = m_published.find(hWnd);
        // m_mutex was released around Listen, so the entry is looked up again. If it vanished
        // meanwhile, the new listener is stopped instead of being kept.
        if (listenerId == 0 || found == m_published.end())
        {
            lock.unlock();
            if (listenerId != 0)
                ipc::StopListening(listenerId);
            return;
        }
        found->second.listenerId = listenerId;
        found->second.endpoint = std::move(endpoint);
    }

    void Unpublish(HWND hWnd)
    {
        // The entry is moved out under the lock, and StopListening runs only after the lock is
        // released.
        Publication publication;
        {
            std::lock_guard lock(m_mutex);
            auto found = m_published.find(hWnd);
            if (found == m_published.end())
                return;
            publication = std::move(found->second);
            m_published.erase(found);
        }
        if (publication.listenerId != 0)
            ipc::StopListening(publication.listenerId);
    }

    std::mutex m_mutex;
    std::map<HWND, Publication> m_published;
    std::map<HWND, std::shared_ptr<RemoteWindow>> m_remotes;
    ULONG_PTR m_nextRemoteHandle = 0x40000001;
};
} // namespace

// Local windows are searched first, without sockets. Sharing is enabled here too, so remote
// lookups work even if EnableWindowSharing was not yet called.
HWND FindWindow(LPCTSTR, LPCTSTR lpWindowName)
{
    if (!lpWindowName)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (HWND local = net::FindLocalTopLevelWindow(lpWindowName))
        return local;
    ipc::EnableWindowSharing();
    return WindowSharing::Instance().Find(lpWindowName);
}

void ipc::EnableWindowSharing()
{
    static std::once_flag once;
    // call_once installs the handler once, even when several threads call this together.
    std::call_once(once, [] { net::SetForeignWindowHandler(&WindowSharing::Instance()); });
}

DWORD ipc::GetWindowProcessId(HWND hWnd)
{
    std::string title;
    // A handle that platform/net knows a title for is taken as this process's own window. Other
    // handles get a pid only if Find produced them.
    if (net::GetWindowTitle(hWnd, title))
        return static_cast<DWORD>(::getpid());
    return WindowSharing::Instance().ProcessOf(hWnd);
}
