// The telnet client under the script engine: one TCP session to a router
// with the telnet protocol parsed and escaped, reporting what happens through
// virtual callbacks from the GUI thread's event loop.
//
// The protocol runs in proxy mode: the client answers no negotiation itself;
// every option request is handed to OnTelnetOption and the owner answers with
// SendCommand or SendSubnegotiation. Callbacks come in this order: after a
// connect OnStateChange(4) and OnConnect; then options and received data in
// the order they arrive, OnDataSent for each Send; the peer's close as
// OnReceive without data. Failures come as OnStateChange with a failure state
// and the system's reason as text.
#pragma once

#include "platform/afx/afx.h"
#include "platform/net/winsock.h"

#include <deque>
#include <functional>

struct telnet_t;
union telnet_event_t;

// The client's states. 1 and 4 are closed and open; the failures (2, 3, 8,
// 9, 11, 12, 15) come with the system's reason as text.
enum TelnetClientState : int
{
    TELNET_STATE_CLOSED = 1,
    TELNET_STATE_CONNECT_FAILED = 2,
    TELNET_STATE_HOST_NOT_FOUND = 3,
    TELNET_STATE_OPEN = 4,
    TELNET_STATE_CONNECTING = 5,
    TELNET_STATE_CLOSING = 6,
    TELNET_STATE_PEER_CLOSED = 7,
    TELNET_STATE_SEND_FAILED = 8,
    TELNET_STATE_RECEIVE_FAILED = 9,
    TELNET_STATE_RESOLVING = 10,
    TELNET_STATE_NO_SOCKET = 11,
    TELNET_STATE_CONNECTION_LOST = 12,
    TELNET_STATE_CLOSED_HERE = 13,
    TELNET_STATE_PROTOCOL_ERROR = 14,
    TELNET_STATE_UNREACHABLE = 15,
};

// The name of a state ("Open", "Connection lost"...); "" for an unknown one.
LPCTSTR GetTelnetStateName(int nState);
// Whether a state reports a failure.
BOOL IsTelnetFailureState(int nState);

// Telnet command bytes.
#define TELNET_SE 240
#define TELNET_SB 250
#define TELNET_WILL 251
#define TELNET_WONT 252
#define TELNET_DO 253
#define TELNET_DONT 254
#define TELNET_IAC 255
// Options the engine names.
#define TELNET_OPTION_ECHO 1
#define TELNET_OPTION_SUPPRESS_GO_AHEAD 3
#define TELNET_OPTION_TERMINAL_TYPE 24
#define TELNET_OPTION_NAWS 31

class CTelnetClient
{
public:
    explicit CTelnetClient(HINSTANCE hInstance = NULL);
    virtual ~CTelnetClient();
    CTelnetClient(const CTelnetClient&) = delete;
    CTelnetClient& operator=(const CTelnetClient&) = delete;

    // Starts connecting to the host (dotted address or name) on the TCP port;
    // the outcome comes through the callbacks. FALSE when it could not start
    // (the reason follows as a failure state) or a session exists.
    BOOL Connect(LPCTSTR lpszHost, UINT nPort);
    // Sends the bytes (IAC doubled); OnDataSent(pTag) follows. FALSE when the
    // session is not open or the send failed.
    BOOL Send(const void* pData, int nLength, void* pTag = NULL);
    // IAC with WILL, WONT, DO or DONT and the option.
    BOOL SendCommand(BYTE nCommand, BYTE nOption);
    // IAC SB option data IAC SE.
    BOOL SendSubnegotiation(BYTE nOption, const BYTE* pData, int nLength);
    // Closes at once, dropping anything unsent; state 1, reported as 13.
    BOOL Close();
    int GetState() const { return m_nState; }

    // Callbacks, in this order of slots.
    // The session is open: the local address (the workstation's) and port,
    // the peer's address and port.
    virtual void OnConnect(int nError, int nLocalPort, LPCTSTR lpszLocalAddress, int nRemotePort,
                           LPCTSTR lpszRemoteAddress);
    virtual void OnError(int nError, LPCTSTR lpszText);
    virtual void OnDataSent(void* pTag);
    virtual void OnPeerAddress(int nValue1, int nValue2, int nValue3);
    virtual void OnNotifyEvent();
    virtual void OnStateChange(int nState, LPCTSTR lpszText);
    virtual void OnIdle();
    // Data from the peer; pData NULL and nLength 0 when the peer closed.
    virtual void OnReceive(const char* pData, int nLength);
    // nCommand WILL, WONT, DO, DONT (no data) or SB (the subnegotiation's
    // data, IAC undoubled).
    virtual void OnTelnetOption(BYTE nCommand, BYTE nOption, const BYTE* pData, int nLength);

    // Handles a notification of the client's window (public for the window
    // procedure).
    void HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void SetState(int nState, LPCTSTR lpszText);
    void Defer(std::function<void()> action);
    void Fail(int nState, int nSystemError);
    void Shutdown();
    void OnSocketConnect(int nError);
    void OnSocketRead();
    void OnSocketClose(int nError);
    static void TelnetEvent(telnet_t* telnet, telnet_event_t* event, void* userData);
    void HandleTelnetEvent(telnet_event_t* event);
    BOOL WriteRaw(const char* pData, size_t nLength);

    HINSTANCE m_hInstance;
    HWND m_hWnd = NULL;
    SOCKET m_socket = INVALID_SOCKET;
    telnet_t* m_pTelnet = nullptr;
    int m_nState = TELNET_STATE_CLOSED;
    BOOL m_bWriteFailed = FALSE;
    int m_nReceiving = 0;
    std::deque<std::function<void()>> m_Deferred;
};
