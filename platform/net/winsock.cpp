// Windows Sockets start-up, error codes and window-message read notification.
#include "platform/net/winsock.h"
#include "platform/net/msgcore.h"

#include <QSocketNotifier>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace
{

std::atomic<int> startupCount{0};

// errno holds this while the last error is one set by WSASetLastError.
constexpr int explicitErrorMarker = 0x57534100;
thread_local int explicitError = 0;

struct ErrnoMapping
{
    int errnoValue;
    int wsaError;
};

const ErrnoMapping errnoMappings[] = {
    {EINTR, WSAEINTR},
    {EBADF, WSAEBADF},
    {EACCES, WSAEACCES},
    {EPERM, WSAEACCES},
    {EFAULT, WSAEFAULT},
    {EINVAL, WSAEINVAL},
    {EMFILE, WSAEMFILE},
    {ENFILE, WSAEMFILE},
    {EWOULDBLOCK, WSAEWOULDBLOCK},
    {EINPROGRESS, WSAEINPROGRESS},
    {EALREADY, WSAEALREADY},
    {ENOTSOCK, WSAENOTSOCK},
    {EDESTADDRREQ, WSAEDESTADDRREQ},
    {EMSGSIZE, WSAEMSGSIZE},
    {EPROTOTYPE, WSAEPROTOTYPE},
    {ENOPROTOOPT, WSAENOPROTOOPT},
    {EPROTONOSUPPORT, WSAEPROTONOSUPPORT},
    {ESOCKTNOSUPPORT, WSAESOCKTNOSUPPORT},
    {EOPNOTSUPP, WSAEOPNOTSUPP},
    {EPFNOSUPPORT, WSAEPFNOSUPPORT},
    {EAFNOSUPPORT, WSAEAFNOSUPPORT},
    {EADDRINUSE, WSAEADDRINUSE},
    {EADDRNOTAVAIL, WSAEADDRNOTAVAIL},
    {ENETDOWN, WSAENETDOWN},
    {ENETUNREACH, WSAENETUNREACH},
    {ENETRESET, WSAENETRESET},
    {ECONNABORTED, WSAECONNABORTED},
    {ECONNRESET, WSAECONNRESET},
    {ENOBUFS, WSAENOBUFS},
    {ENOMEM, WSAENOBUFS},
    {EISCONN, WSAEISCONN},
    {ENOTCONN, WSAENOTCONN},
    {ESHUTDOWN, WSAESHUTDOWN},
    {ETIMEDOUT, WSAETIMEDOUT},
    {ECONNREFUSED, WSAECONNREFUSED},
    {EHOSTUNREACH, WSAEHOSTUNREACH},
};

// The notification of one socket. The notifier lives on the window's thread.
// Switching notification off only marks the selection: the notifier itself
// is switched off when it reports a socket nobody listens to, so that a
// server that switches its sockets off and on around every datagram costs
// no more than a flag.
struct Selection
{
    HWND window = nullptr;
    UINT message = 0;
    long events = 0;
    unsigned long generation = 0;
    bool active = false;
    bool delivering = false;
    // FD_CONNECT and FD_CLOSE come once per socket.
    bool connectReported = false;
    bool closeReported = false;
    std::unique_ptr<QSocketNotifier> notifier;
    // Watches a connection being made (FD_CONNECT).
    std::unique_ptr<QSocketNotifier> writeNotifier;
};

std::mutex selectionMutex;
std::unordered_map<SOCKET, Selection> selections;
unsigned long nextGeneration = 0;
// The notifier whose activation is being handled on this thread.
thread_local QSocketNotifier* activeNotifier = nullptr;

// Gives the notifier up; one that is reporting right now goes once it has.
void Discard(std::unique_ptr<QSocketNotifier> notifier)
{
    if (!notifier)
        return;
    notifier->setEnabled(false);
    if (notifier.get() == activeNotifier || notifier->thread() != QThread::currentThread())
        notifier.release()->deleteLater();
}

int ToWsaError(int error);

// What a readable socket reports to its selection: FD_READ for waiting data,
// FD_CLOSE (once) for the peer's close or a broken connection when that was
// asked for; 0 when there is nothing to report.
LPARAM ReadableEvent(SOCKET s, const Selection& selection)
{
    // Nothing is read before a connection being made has been reported.
    if ((selection.events & FD_CONNECT) != 0 && !selection.connectReported)
        return 0;
    if ((selection.events & FD_CLOSE) != 0 && !selection.closeReported)
    {
        char byte;
        ssize_t peeked = recv(s, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (peeked == 0)
            return WSAMAKESELECTREPLY(FD_CLOSE, 0);
        if (peeked < 0)
        {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                return 0;
            return WSAMAKESELECTREPLY(FD_CLOSE, ToWsaError(errno));
        }
    }
    if ((selection.events & FD_READ) != 0)
        return WSAMAKESELECTREPLY(FD_READ, 0);
    return 0;
}

// The socket is readable: the window gets its message at once, from the
// event loop. While it is handled a further report of the same selection is
// held back (the notifier is switched off), as is one for a window that went.
void Notify(SOCKET s, QSocketNotifier* notifier)
{
    HWND window;
    UINT message;
    unsigned long generation;
    LPARAM event;
    {
        std::lock_guard lock(selectionMutex);
        auto found = selections.find(s);
        if (found == selections.end() || found->second.notifier.get() != notifier)
        {
            notifier->setEnabled(false);
            return;
        }
        Selection& selection = found->second;
        if (!selection.active || selection.delivering)
        {
            notifier->setEnabled(false);
            return;
        }
        event = ReadableEvent(s, selection);
        if (event == 0)
        {
            notifier->setEnabled(false);
            return;
        }
        if (WSAGETSELECTEVENT(event) == FD_CLOSE)
            selection.closeReported = true;
        selection.delivering = true;
        window = selection.window;
        message = selection.message;
        generation = selection.generation;
    }
    QSocketNotifier* outer = activeNotifier;
    activeNotifier = notifier;
    BOOL delivered = net_detail::DeliverMessage(window, message, static_cast<WPARAM>(s), event);
    activeNotifier = outer;

    std::lock_guard lock(selectionMutex);
    auto found = selections.find(s);
    if (found == selections.end() || found->second.generation != generation)
        return; // closed or selected anew meanwhile
    found->second.delivering = false;
    if (!delivered)
    {
        found->second.active = false;
        found->second.notifier->setEnabled(false);
    }
    else if (found->second.closeReported)
        found->second.notifier->setEnabled(false); // nothing follows a close
    else if (found->second.active && !found->second.notifier->isEnabled())
        found->second.notifier->setEnabled(true);
}

// The outcome of a connection being made: reported once, then the write
// notifier is switched off for good.
void NotifyConnect(SOCKET s, QSocketNotifier* notifier)
{
    HWND window;
    UINT message;
    LPARAM event;
    {
        std::lock_guard lock(selectionMutex);
        notifier->setEnabled(false);
        auto found = selections.find(s);
        if (found == selections.end() || found->second.writeNotifier.get() != notifier)
            return;
        Selection& selection = found->second;
        if (!selection.active || (selection.events & FD_CONNECT) == 0 || selection.connectReported)
            return;
        int error = 0;
        socklen_t length = sizeof error;
        if (getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            error = errno;
        sockaddr_storage peer{};
        socklen_t peerLength = sizeof peer;
        if (error == 0 && getpeername(s, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0)
            error = errno == ENOTCONN ? ECONNREFUSED : errno;
        selection.connectReported = true;
        if (error != 0)
            selection.closeReported = true; // a connection never made does not close
        if (selection.notifier)
            selection.notifier->setEnabled(error == 0);
        window = selection.window;
        message = selection.message;
        event = WSAMAKESELECTREPLY(FD_CONNECT, error == 0 ? 0 : ToWsaError(error));
    }
    QSocketNotifier* outer = activeNotifier;
    activeNotifier = notifier;
    net_detail::DeliverMessage(window, message, static_cast<WPARAM>(s), event);
    activeNotifier = outer;
}

int ToWsaError(int error)
{
    for (const ErrnoMapping& mapping : errnoMappings)
        if (mapping.errnoValue == error)
            return mapping.wsaError;
    return error;
}

bool IsSocket(SOCKET s)
{
    struct stat status;
    return s >= 0 && fstat(s, &status) == 0 && S_ISSOCK(status.st_mode);
}

} // namespace

int WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData)
{
    BYTE major = LOBYTE(wVersionRequested);
    BYTE minor = HIBYTE(wVersionRequested);
    if (major < 1 || major > 2 || (major == 2 && minor > 2))
        return WSAVERNOTSUPPORTED;
    if (!lpWSAData)
        return WSAEFAULT;
    std::memset(lpWSAData, 0, sizeof *lpWSAData);
    lpWSAData->wVersion = wVersionRequested;
    lpWSAData->wHighVersion = MAKEWORD(2, 2);
    std::snprintf(lpWSAData->szDescription, sizeof lpWSAData->szDescription,
                  "POSIX sockets, Windows Sockets %d.%d", major, minor);
    std::snprintf(lpWSAData->szSystemStatus, sizeof lpWSAData->szSystemStatus, "Running");
    lpWSAData->iMaxSockets = 0x7FFF;
    lpWSAData->iMaxUdpDg = 65467;
    ++startupCount;
    return 0;
}

int WSACleanup()
{
    int count = startupCount.load();
    while (count > 0 && !startupCount.compare_exchange_weak(count, count - 1))
    {
    }
    if (count <= 0)
    {
        WSASetLastError(WSANOTINITIALISED);
        return SOCKET_ERROR;
    }
    return 0;
}

int WSAGetLastError()
{
    int error = errno;
    if (error == explicitErrorMarker)
        return explicitError;
    return ToWsaError(error);
}

void WSASetLastError(int iError)
{
    explicitError = iError;
    errno = explicitErrorMarker;
}

int WSACancelBlockingCall()
{
    return 0;
}

int WSAAsyncSelect(SOCKET s, HWND hWnd, UINT wMsg, long lEvent)
{
    std::unique_lock lock(selectionMutex);
    auto found = selections.find(s);
    bool known = found != selections.end();
    if (lEvent == 0)
    {
        if (known)
        {
            found->second.active = false;
            found->second.generation = ++nextGeneration;
            return 0;
        }
        lock.unlock();
        if (!IsSocket(s))
        {
            WSASetLastError(WSAENOTSOCK);
            return SOCKET_ERROR;
        }
        return 0;
    }
    if ((lEvent & ~(FD_READ | FD_CONNECT | FD_CLOSE)) != 0 || !net_detail::IsWindowOfCurrentThread(hWnd))
    {
        WSASetLastError(WSAEINVAL);
        return SOCKET_ERROR;
    }
    if (!known)
    {
        // First selection: the socket becomes non-blocking, as a selected
        // socket is, so that a read after a stale report cannot hang.
        lock.unlock();
        if (!IsSocket(s))
        {
            WSASetLastError(WSAENOTSOCK);
            return SOCKET_ERROR;
        }
        int flags = fcntl(s, F_GETFL);
        if (flags < 0 || fcntl(s, F_SETFL, flags | O_NONBLOCK) < 0)
            return SOCKET_ERROR;
        lock.lock();
        found = selections.try_emplace(s).first;
    }

    Selection& selection = found->second;
    selection.window = hWnd;
    selection.message = wMsg;
    selection.generation = ++nextGeneration;
    selection.active = true;
    selection.delivering = false;
    if (selection.notifier && selection.notifier->thread() != QThread::currentThread())
        Discard(std::move(selection.notifier));
    if (!selection.notifier)
    {
        selection.notifier = std::make_unique<QSocketNotifier>(s, QSocketNotifier::Read);
        QSocketNotifier* notifier = selection.notifier.get();
        QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                         [s, notifier] { Notify(s, notifier); });
    }
    selection.events = lEvent;
    if (selection.closeReported)
        selection.notifier->setEnabled(false);
    else if (!selection.notifier->isEnabled())
        selection.notifier->setEnabled(true);
    if (selection.writeNotifier && selection.writeNotifier->thread() != QThread::currentThread())
        Discard(std::move(selection.writeNotifier));
    if ((lEvent & FD_CONNECT) != 0 && !selection.connectReported)
    {
        if (!selection.writeNotifier)
        {
            selection.writeNotifier = std::make_unique<QSocketNotifier>(s, QSocketNotifier::Write);
            QSocketNotifier* notifier = selection.writeNotifier.get();
            QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                             [s, notifier] { NotifyConnect(s, notifier); });
        }
        selection.writeNotifier->setEnabled(true);
    }
    return 0;
}

int closesocket(SOCKET s)
{
    std::unique_ptr<QSocketNotifier> notifier;
    std::unique_ptr<QSocketNotifier> writeNotifier;
    {
        std::lock_guard lock(selectionMutex);
        auto found = selections.find(s);
        if (found != selections.end())
        {
            notifier = std::move(found->second.notifier);
            writeNotifier = std::move(found->second.writeNotifier);
            selections.erase(found);
        }
    }
    Discard(std::move(notifier));
    Discard(std::move(writeNotifier));
    if (::close(s) != 0)
        return SOCKET_ERROR;
    return 0;
}
