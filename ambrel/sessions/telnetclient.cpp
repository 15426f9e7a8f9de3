// The telnet client: a non-blocking TCP socket whose connect, data and close
// come as notifications to a hidden window, and libtelnet in proxy mode for
// the protocol.
#include "ambrel/sessions/telnetclient.h"

#include "platform/net/winmsg.h"

#include <libtelnet.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <unistd.h>

namespace
{
// Posted for the socket's connect, read and close events; the window procedure hands it to
// HandleWindowMessage only once the client pointer is attached to the window.
constexpr UINT kSocketMessage = WM_USER + 1;
// Posted once for each action that Defer queues; each such message runs the oldest queued action.
constexpr UINT kDeferredMessage = WM_USER + 2;
constexpr const char* kWindowClass = "AmbrelTelnetClientWindow";
// How long a send waits for room in a full socket buffer.
constexpr int kSendWaitMilliseconds = 5000;

// One row of the table behind GetTelnetStateName and IsTelnetFailureState; both search it from the
// top and take the first row whose state matches.
struct StateName
{
    int state;
    const char* name;
    bool failure;
};

// CLOSED and CLOSED_HERE share the name "Closed", so only the state number tells a local close
// from any other.
const StateName kStates[] = {
    {TELNET_STATE_CLOSED, "Closed", false},
    {TELNET_STATE_CONNECT_FAILED, "Connect failed", true},
    {TELNET_STATE_HOST_NOT_FOUND, "Host not found", true},
    {TELNET_STATE_OPEN, "Open", false},
    {TELNET_STATE_CONNECTING, "Connecting", false},
    {TELNET_STATE_CLOSING, "Closing", false},
    {TELNET_STATE_PEER_CLOSED, "Closed by the peer", false},
    {TELNET_STATE_SEND_FAILED, "Send failed", true},
    {TELNET_STATE_RECEIVE_FAILED, "Receive failed", true},
    {TELNET_STATE_RESOLVING, "Resolving", false},
    {TELNET_STATE_NO_SOCKET, "No socket", true},
    {TELNET_STATE_CONNECTION_LOST, "Connection lost", true},
    {TELNET_STATE_CLOSED_HERE, "Closed", false},
    {TELNET_STATE_PROTOCOL_ERROR, "Telnet protocol error", false},
    {TELNET_STATE_UNREACHABLE, "Unreachable", true},
};

// The client pointer is read from GWLP_USERDATA on each message; messages that arrive before
// CreateClientWindow stores it go to DefWindowProc.
LRESULT CALLBACK_ClientWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* client = reinterpret_cast<CTelnetClient*>(GetWindowLongPtr(hWnd, GWLP_USERDATA));
    if (client != nullptr && (message == kSocketMessage || message == kDeferredMessage))
    {
        client->HandleWindowMessage(message, wParam, lParam);
        return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

HWND CreateClientWindow(CTelnetClient* client, HINSTANCE hInstance)
{
    // The function-local static registers the class once per process. Its result is ignored: if
    // registration failed, CreateWindow returns NULL and Connect reports that.
    static const bool registered = []
    {
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = CALLBACK_ClientWindowProc;
        windowClass.lpszClassName = kWindowClass;
        return RegisterClass(&windowClass) != 0;
    }();
    (void)registered;
    // No style, zero size and no parent: the window is never shown and exists only to receive
    // posted messages.
    HWND window = CreateWindow(kWindowClass, "", 0, 0, 0, 0, 0, NULL, NULL, hInstance, NULL);
    if (window != NULL)
        SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(client));
    return window;
}

// The reason the system gives for an errno value or WSA code.
CString Reason(int error)
{
    // Codes at or above WSABASEERR are mapped back to their errno values so strerror gives the
    // text. For example, WSAECONNREFUSED gives strerror(ECONNREFUSED). Unmapped codes become
    // "Windows Sockets error N".
    if (error >= WSABASEERR)
    {
        static const struct
        {
            int wsa;
            int errnoValue;
        } back[] = {{WSAECONNREFUSED, ECONNREFUSED}, {WSAETIMEDOUT, ETIMEDOUT},
                    {WSAENETUNREACH, ENETUNREACH},   {WSAEHOSTUNREACH, EHOSTUNREACH},
                    {WSAECONNRESET, ECONNRESET},     {WSAECONNABORTED, ECONNABORTED},
                    {WSAENETDOWN, ENETDOWN},         {WSAEADDRNOTAVAIL, EADDRNOTAVAIL}};
        for (const auto& entry : back)
            if (entry.wsa == error)
                return std::strerror(entry.errnoValue);
        CString text;
        text.Format("Windows Sockets error %d", error);
        return text;
    }
    return std::strerror(error);
}

// The failure state that a connect error gives.
int ConnectFailureState(int wsaError)
{
    // Time-outs and network or host unreachability give Unreachable; every other code, refusals
    // included, gives Connect failed.
    switch (wsaError)
    {
    case WSAETIMEDOUT:
    case WSAENETUNREACH:
    case WSAEHOSTUNREACH:
    case WSAENETDOWN:
        return TELNET_STATE_UNREACHABLE;
    default:
        return TELNET_STATE_CONNECT_FAILED;
    }
}

CString AddressText(const sockaddr_in& address)
{
    // INET_ADDRSTRLEN is enough for the longest dotted IPv4 form.
    char text[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return text;
}
} // namespace

// Linear search of kStates; a state not in the table gives "".
LPCTSTR GetTelnetStateName(int nState)
{
    for (const StateName& entry : kStates)
        if (entry.state == nState)
            return entry.name;
    return "";
}

// Linear search of kStates; a state not in the table is not a failure.
BOOL IsTelnetFailureState(int nState)
{
    for (const StateName& entry : kStates)
        if (entry.state == nState)
            return entry.failure;
    return FALSE;
}

// The remaining members take their defaults from the class; the notification window is made only
// by the first Connect.
CTelnetClient::CTelnetClient(HINSTANCE hInstance) : m_hInstance(hInstance) {}

CTelnetClient::~CTelnetClient()
{
    // The socket is shut before the window goes, so no notification is posted to a window that no
    // longer exists.
    Shutdown();
    if (m_hWnd != NULL)
        DestroyWindow(m_hWnd);
}

// Every outcome, including failures found here, is reported through Defer. OnStateChange therefore
// never runs inside Connect; it runs later from the window's messages.
BOOL CTelnetClient::Connect(LPCTSTR lpszHost, UINT nPort)
{
    // Only one session at a time: a live socket makes Connect refuse without any callback.
    if (m_socket != INVALID_SOCKET)
        return FALSE;
    // The notification window is made with the first session.
    if (m_hWnd == NULL)
        m_hWnd = CreateClientWindow(this, m_hInstance);
    if (m_hWnd == NULL)
    {
        Fail(TELNET_STATE_NO_SOCKET, ENOMEM);
        return FALSE;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(nPort));
    // A dotted IPv4 address is used as it is; anything else goes through getaddrinfo, limited to
    // IPv4 stream addresses. A NULL host is treated as a name not found.
    if (lpszHost == NULL || inet_pton(AF_INET, lpszHost, &to.sin_addr) != 1)
    {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        int result = lpszHost == NULL ? EAI_NONAME : getaddrinfo(lpszHost, nullptr, &hints, &found);
        if (result != 0 || found == nullptr)
        {
            // EAI_SYSTEM means the cause is in errno, which gai_strerror cannot describe.
            CString reason = result == EAI_SYSTEM ? Reason(errno) : CString(gai_strerror(result));
            Defer([this, reason] { OnStateChange(TELNET_STATE_HOST_NOT_FOUND, reason); });
            return FALSE;
        }
        // Only the first result's address is copied, before freeaddrinfo releases the list.
        to.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
        freeaddrinfo(found);
    }

    SOCKET s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s == INVALID_SOCKET)
    {
        Fail(TELNET_STATE_NO_SOCKET, errno);
        return FALSE;
    }
    // A non-blocking socket makes connect return EINPROGRESS at once; the outcome then arrives as
    // FD_CONNECT.
    int flags = fcntl(s, F_GETFL);
    if (flags < 0 || fcntl(s, F_SETFL, flags | O_NONBLOCK) < 0)
    {
        Fail(TELNET_STATE_NO_SOCKET, errno);
        ::close(s);
        return FALSE;
    }
    // errno is saved before the socket is closed, so that close cannot change it.
    if (connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)
    {
        // Refusals on this host are known at once; reported like the others.
        int error = errno;
        ::close(s);
        // A refusal maps straight to its WSA code. For other errors, errno is set back to the
        // connect's value before WSAGetLastError is read.
        int wsa = WSAECONNREFUSED;
        if (error != ECONNREFUSED)
        {
            errno = error;
            wsa = WSAGetLastError();
        }
        Defer([this, wsa] { OnStateChange(ConnectFailureState(wsa), Reason(wsa)); });
        return FALSE;
    }
    // FD_WRITE is not requested; WriteRaw waits for buffer room with poll instead.
    if (WSAAsyncSelect(s, m_hWnd, kSocketMessage, FD_CONNECT | FD_READ | FD_CLOSE) != 0)
    {
        Fail(TELNET_STATE_NO_SOCKET, errno);
        closesocket(s);
        return FALSE;
    }
    // The client's state changes only after every step has succeeded; each earlier return leaves
    // it closed.
    m_socket = s;
    m_bWriteFailed = FALSE;
    m_nState = TELNET_STATE_CONNECTING;
    Defer(
        [this]
        {
            // If a close or failure has moved the state on by the time this runs, Connecting is
            // not reported.
            if (m_nState == TELNET_STATE_CONNECTING)
                OnStateChange(TELNET_STATE_CONNECTING, GetTelnetStateName(TELNET_STATE_CONNECTING));
        });
    return TRUE;
}

BOOL CTelnetClient::Send(const void* pData, int nLength, void* pTag)
{
    // A zero length with NULL data is accepted and sends nothing.
    if (m_nState != TELNET_STATE_OPEN || m_pTelnet == nullptr || nLength < 0 ||
        (pData == NULL && nLength > 0))
        return FALSE;
    m_bWriteFailed = FALSE;
    // libtelnet doubles IAC and writes at once through TELNET_EV_SEND into WriteRaw, which sets
    // m_bWriteFailed before this call returns.
    telnet_send(m_pTelnet, static_cast<const char*>(pData), static_cast<size_t>(nLength));
    if (m_bWriteFailed)
        return FALSE;
    // OnDataSent is queued, so it arrives after Send has returned; pTag is handed back unchanged.
    Defer([this, pTag] { OnDataSent(pTag); });
    return TRUE;
}

BOOL CTelnetClient::SendCommand(BYTE nCommand, BYTE nOption)
{
    if (m_nState != TELNET_STATE_OPEN || m_pTelnet == nullptr)
        return FALSE;
    m_bWriteFailed = FALSE;
    // The bytes are written synchronously through HandleTelnetEvent, so m_bWriteFailed already
    // holds the result.
    telnet_negotiate(m_pTelnet, nCommand, nOption);
    return !m_bWriteFailed;
}

BOOL CTelnetClient::SendSubnegotiation(BYTE nOption, const BYTE* pData, int nLength)
{
    if (m_nState != TELNET_STATE_OPEN || m_pTelnet == nullptr || nLength < 0)
        return FALSE;
    m_bWriteFailed = FALSE;
    telnet_subnegotiation(m_pTelnet, nOption, reinterpret_cast<const char*>(pData),
                          static_cast<size_t>(nLength));
    return !m_bWriteFailed;
}

BOOL CTelnetClient::Close()
{
    // With no socket there is nothing to close and no callback follows.
    if (m_socket == INVALID_SOCKET)
        return TRUE;
    // The state is closed as soon as this returns; the report as CLOSED_HERE comes later through
    // the queue.
    Shutdown();
    Defer([this] { OnStateChange(TELNET_STATE_CLOSED_HERE, GetTelnetStateName(TELNET_STATE_CLOSED_HERE)); });
    return TRUE;
}

// Empty defaults; a subclass overrides the callbacks it needs.
void CTelnetClient::OnConnect(int, int, LPCTSTR, int, LPCTSTR) {}
void CTelnetClient::OnError(int, LPCTSTR) {}
void CTelnetClient::OnDataSent(void*) {}
void CTelnetClient::OnPeerAddress(int, int, int) {}
void CTelnetClient::OnNotifyEvent() {}
void CTelnetClient::OnStateChange(int, LPCTSTR) {}
void CTelnetClient::OnIdle() {}
void CTelnetClient::OnReceive(const char*, int) {}
void CTelnetClient::OnTelnetOption(BYTE, BYTE, const BYTE*, int) {}

void CTelnetClient::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kDeferredMessage)
    {
        // An empty queue means there is no action for this message.
        if (m_Deferred.empty())
            return;
        // The action is taken off the queue before it runs, so it can queue further actions
        // itself.
        std::function<void()> action = std::move(m_Deferred.front());
        m_Deferred.pop_front();
        action();
        return;
    }
    // wParam is the socket that raised the event. Events already posted for a socket that has
    // since been closed or replaced are dropped here.
    if (static_cast<SOCKET>(wParam) != m_socket)
        return; // a notification of a socket already closed
    switch (WSAGETSELECTEVENT(lParam))
    {
    case FD_CONNECT:
        OnSocketConnect(WSAGETSELECTERROR(lParam));
        break;
    case FD_READ:
        OnSocketRead();
        break;
    case FD_CLOSE:
        OnSocketClose(WSAGETSELECTERROR(lParam));
        break;
    default:
        break;
    }
}

void CTelnetClient::Defer(std::function<void()> action)
{
    // When there is no window the action is queued but no message is posted.
    m_Deferred.push_back(std::move(action));
    if (m_hWnd != NULL)
        PostMessage(m_hWnd, kDeferredMessage, 0, 0);
}

void CTelnetClient::Fail(int nState, int nSystemError)
{
    // The reason is worked out now, while errno still holds the caller's value; only the report is
    // deferred.
    CString reason = Reason(nSystemError);
    Defer([this, nState, reason] { OnStateChange(nState, reason); });
}

void CTelnetClient::Shutdown()
{
    if (m_socket != INVALID_SOCKET)
    {
        // Selecting no events stops further notifications before the socket closes.
        WSAAsyncSelect(m_socket, m_hWnd, 0, 0);
        closesocket(m_socket);
        m_socket = INVALID_SOCKET;
    }
    // The protocol object goes once no received data is being handed out.
    if (m_pTelnet != nullptr && m_nReceiving == 0)
    {
        telnet_free(m_pTelnet);
        m_pTelnet = nullptr;
    }
    m_nState = TELNET_STATE_CLOSED;
}

void CTelnetClient::OnSocketConnect(int nError)
{
    // nError carries the connect's WSA code, mapped as for an immediate failure.
    if (nError != 0)
    {
        Shutdown();
        OnStateChange(ConnectFailureState(nError), Reason(nError));
        return;
    }
    // Each connection gets a fresh protocol object, so no option state carries over from an
    // earlier session.
    if (m_pTelnet != nullptr)
        telnet_free(m_pTelnet);
    // The proxy flag and the absent option table leave every negotiation to OnTelnetOption and its
    // owner.
    m_pTelnet = telnet_init(nullptr, &CTelnetClient::TelnetEvent, TELNET_FLAG_PROXY, this);
    if (m_pTelnet == nullptr)
    {
        Shutdown();
        OnStateChange(TELNET_STATE_NO_SOCKET, Reason(ENOMEM));
        return;
    }
    sockaddr_in local{};
    sockaddr_in peer{};
    socklen_t length = sizeof local;
    getsockname(m_socket, reinterpret_cast<sockaddr*>(&local), &length);
    length = sizeof peer;
    getpeername(m_socket, reinterpret_cast<sockaddr*>(&peer), &length);
    m_nState = TELNET_STATE_OPEN;
    // OnStateChange may close or reconnect. OnConnect is given only if the same socket is still in
    // use afterwards.
    const SOCKET s = m_socket;
    OnStateChange(TELNET_STATE_OPEN, GetTelnetStateName(TELNET_STATE_OPEN));
    if (m_socket != s)
        return;
    OnConnect(0, ntohs(local.sin_port), AddressText(local), ntohs(peer.sin_port), AddressText(peer));
}

void CTelnetClient::OnSocketRead()
{
    // The loop drains everything readable, 8192 bytes per recv. It stops when recv returns 0 or an
    // error such as EAGAIN, or when a callback has ended the session.
    const SOCKET s = m_socket;
    char buffer[8192];
    while (m_socket == s && m_pTelnet != nullptr)
    {
        ssize_t received = recv(s, buffer, sizeof buffer, 0);
        if (received <= 0)
            break; // nothing more now; a close comes as its own notification
        // The counter marks that telnet_recv is running, so a Shutdown called from a callback
        // keeps the protocol object alive.
        ++m_nReceiving;
        telnet_recv(m_pTelnet, buffer, static_cast<size_t>(received));
        --m_nReceiving;
        if (m_socket != s)
        {
            // Closed from a callback: the protocol object can go now.
            if (m_pTelnet != nullptr && m_nReceiving == 0)
            {
                telnet_free(m_pTelnet);
                m_pTelnet = nullptr;
            }
            return;
        }
    }
}

void CTelnetClient::OnSocketClose(int nError)
{
    // Whatever arrived before the close is handed out first.
    OnSocketRead();
    // A callback during the read has already closed the session, and that close has been reported.
    if (m_socket == INVALID_SOCKET)
        return;
    Shutdown();
    // On an error, Connection lost is reported before the end of data. On a clean close, the end
    // of data comes first and Peer closed follows.
    if (nError != 0)
    {
        OnStateChange(TELNET_STATE_CONNECTION_LOST, Reason(nError));
        OnReceive(NULL, 0);
        return;
    }
    OnReceive(NULL, 0);
    OnStateChange(TELNET_STATE_PEER_CLOSED, GetTelnetStateName(TELNET_STATE_PEER_CLOSED));
}

void CTelnetClient::TelnetEvent(telnet_t*, telnet_event_t* event, void* userData)
{
    // userData is the client that Connect's telnet_init passed in.
    static_cast<CTelnetClient*>(userData)->HandleTelnetEvent(event);
}

void CTelnetClient::HandleTelnetEvent(telnet_event_t* event)
{
    // The rest of a buffer whose session a callback closed is dropped.
    if (m_socket == INVALID_SOCKET)
        return;
    switch (event->type)
    {
    case TELNET_EV_DATA:
        if (event->data.size > 0)
            OnReceive(event->data.buffer, static_cast<int>(event->data.size));
        break;
    case TELNET_EV_SEND:
        // A failed write sets m_bWriteFailed, which Send, SendCommand and SendSubnegotiation read
        // once libtelnet returns to them.
        if (!WriteRaw(event->data.buffer, event->data.size))
            m_bWriteFailed = TRUE;
        break;
    case TELNET_EV_WILL:
        OnTelnetOption(TELNET_WILL, event->neg.telopt, NULL, 0);
        break;
    case TELNET_EV_WONT:
        OnTelnetOption(TELNET_WONT, event->neg.telopt, NULL, 0);
        break;
    case TELNET_EV_DO:
        OnTelnetOption(TELNET_DO, event->neg.telopt, NULL, 0);
        break;
    case TELNET_EV_DONT:
        OnTelnetOption(TELNET_DONT, event->neg.telopt, NULL, 0);
        break;
    case TELNET_EV_SUBNEGOTIATION:
        OnTelnetOption(TELNET_SB, event->sub.telopt, reinterpret_cast<const BYTE*>(event->sub.buffer),
                       static_cast<int>(event->sub.size));
        break;
    case TELNET_EV_WARNING:
    case TELNET_EV_ERROR:
        // Warnings and errors alike become a protocol error state, carrying libtelnet's message
        // text.
        OnStateChange(TELNET_STATE_PROTOCOL_ERROR, event->error.msg != nullptr ? event->error.msg : "");
        break;
    default:
        break; // other commands (GA, NOP...) carry nothing for the session
    }
}

// Loops until every byte is written, because send on the non-blocking socket may take only part of
// the data.
BOOL CTelnetClient::WriteRaw(const char* pData, size_t nLength)
{
    if (m_socket == INVALID_SOCKET)
        return FALSE;
    size_t written = 0;
    while (written < nLength)
    {
        // MSG_NOSIGNAL makes a write to a closed peer fail with an error instead of raising
        // SIGPIPE.
        ssize_t result = ::send(m_socket, pData + written, nLength - written, MSG_NOSIGNAL);
        if (result > 0)
        {
            written += static_cast<size_t>(result);
            continue;
        }
        if (result < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            // A full socket buffer: wait for room, briefly.
            pollfd room{m_socket, POLLOUT, 0};
            if (poll(&room, 1, kSendWaitMilliseconds) > 0)
                continue;
            // A wait that ends without room is reported as a time-out.
            errno = ETIMEDOUT;
        }
        if (result < 0 && errno == EINTR)
            continue;
        // The failure is reported through the queue, and FALSE marks the write as failed for the
        // caller.
        Fail(TELNET_STATE_SEND_FAILED, errno);
        return FALSE;
    }
    return TRUE;
}
