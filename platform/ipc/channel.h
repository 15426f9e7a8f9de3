// The transport under every cross-process call: Unix-domain stream sockets in
// one private directory of the user, carrying length-prefixed frames.
//
// Directory: $XDG_RUNTIME_DIR/routerconfig, or /tmp/routerconfig-<uid> when
// XDG_RUNTIME_DIR is unset or empty. It is created with mode 0700; an
// existing directory that is not a real directory, belongs to another user or
// is open to group or others is refused (ERROR_ACCESS_DENIED), never repaired.
//
// Both ends check the peer's user id (SO_PEERCRED): a server closes a
// connection from another user at once, without an answer, and a client
// refuses a server of another user.
//
// Frame: a 4-byte little-endian length, then that many bytes: a kind byte and
// the payload. The length counts the kind byte and is at most kMaxFrameLength.
// Payload fields are written by FrameWriter and read by FrameReader:
// integers little-endian, texts as a 4-byte length and the bytes. A server
// treats every frame as outside input: a length above the limit closes the
// connection after an error frame; a frame it cannot read gets an error frame
// back; a peer that stops in the middle of a frame holds only its own
// connection. Other connections are served on meanwhile.
//
// Server side: Listen gives a socket name to an Endpoint, whose OnFrame is
// called on the listening thread's event loop for every frame. Client side:
// Channel connects to a name and makes calls (a frame, then its answer) or
// posts (a frame without answer). While a call waits, frames for this
// thread's own endpoints are served, so two processes may call each other
// back without a deadlock.
#pragma once

#include "platform/afx/afxtypes.h"
#include "platform/win/wintypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#define ERROR_CONNECTION_REFUSED 1225L

namespace ipc
{
constexpr DWORD kMaxFrameLength = 64 * 1024;

// Kinds of frames. Requests have the high bit clear; answers set it.
enum FrameKind : BYTE
{
    kFrameIdentify = 0x01, // -> kFrameIdentity
    kFrameSend = 0x02,     // -> kFrameResult
    kFramePost = 0x03,     // no answer
    kFramePing = 0x04,     // -> kFramePong
    kFrameCreate = 0x10,   // -> kFrameStatus
    kFrameGetId = 0x11,    // -> kFrameDispatchId
    kFrameInvoke = 0x12,   // -> kFrameInvokeResult
    kFrameIdentity = 0x81,
    kFrameResult = 0x82,
    kFramePong = 0x84,
    kFrameStatus = 0x90,
    kFrameDispatchId = 0x91,
    kFrameInvokeResult = 0x92,
    kFrameError = 0xFF // DWORD error code, text
};

class AFX_EXT_CLASS FrameWriter
{
public:
    void PutByte(BYTE value);
    void PutWord(WORD value);
    void PutDword(DWORD value);
    void PutInt64(std::int64_t value);
    void PutText(const std::string& text);

    const std::string& Bytes() const { return m_bytes; }
    void Clear() { m_bytes.clear(); }

private:
    std::string m_bytes;
};

// Reads fields from a payload; every Get fails (FALSE) instead of reading past
// the end, and the reader then stays failed.
class AFX_EXT_CLASS FrameReader
{
public:
    explicit FrameReader(const std::string& bytes) : m_bytes(bytes) {}

    BOOL GetByte(BYTE& value);
    BOOL GetWord(WORD& value);
    BOOL GetDword(DWORD& value);
    BOOL GetInt64(std::int64_t& value);
    // A text of at most maxLength bytes.
    BOOL GetText(std::string& text, DWORD maxLength = kMaxFrameLength);
    // TRUE when no read failed and every byte was read.
    BOOL AtEnd() const { return !m_failed && m_position == m_bytes.size(); }
    BOOL Failed() const { return m_failed; }

private:
    BOOL Take(size_t count, const char*& data);

    const std::string& m_bytes;
    size_t m_position = 0;
    BOOL m_failed = FALSE;
};

// Makes reply an error answer: kFrameError with the code and a text.
AFX_EXT_API void PutError(BYTE& replyKind, FrameWriter& reply, DWORD code, const std::string& text);

// The private directory (created when missing); FALSE with GetLastError when
// it cannot be made or is refused.
AFX_EXT_API BOOL GetRuntimeDirectory(std::string& path);
// The socket path of a name in that directory.
AFX_EXT_API BOOL GetSocketPath(const std::string& name, std::string& path);

// Settings, in milliseconds, read from HKEY_CURRENT_USER
// "Software\RouterConfig\Interprocess": "SendTimeout" (default 30000), how
// long SendMessage and automation calls wait for an answer, and
// "StartTimeout" (default 20000), how long the start of an automation server
// may take.
AFX_EXT_API DWORD GetSendTimeout();
AFX_EXT_API DWORD GetStartTimeout();

// One connection of a server, as its endpoint sees it.
class AFX_EXT_CLASS ServerConnection
{
public:
    virtual ~ServerConnection();
    // State the endpoint keeps for this connection (an automation object).
    std::shared_ptr<void> state;
    // The peer's process id.
    DWORD peerProcessId = 0;
};

class AFX_EXT_CLASS Endpoint
{
public:
    virtual ~Endpoint();
    // One frame from a peer. Fill reply (replyKind 0: no answer). FALSE closes
    // the connection after the answer.
    virtual BOOL OnFrame(ServerConnection& connection, BYTE kind, FrameReader& payload, BYTE& replyKind,
                         FrameWriter& reply) = 0;
    // The peer closed the connection or it was dropped.
    virtual void OnClosed(ServerConnection& connection);
};

// Listens on name for endpoint, on the calling thread's event loop (a Qt
// event dispatcher must exist there). An existing socket of that name whose
// server is gone is replaced; one that answers gives ERROR_ALREADY_EXISTS.
// Returns a listener id, 0 on failure (GetLastError).
AFX_EXT_API DWORD Listen(const std::string& name, Endpoint* endpoint);
// Closes the listener and its connections (OnClosed for each) and removes the
// socket. Call on the listening thread.
AFX_EXT_API void StopListening(DWORD listenerId);

class AFX_EXT_CLASS Channel
{
public:
    Channel();
    ~Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // ERROR_SUCCESS, ERROR_FILE_NOT_FOUND (no such socket), ERROR_CONNECTION_REFUSED
    // (its server is gone), ERROR_ACCESS_DENIED (another user's server or the
    // directory refused), or another error.
    DWORD Connect(const std::string& name);
    BOOL IsOpen() const { return m_fd >= 0; }
    void Close();

    // Sends a frame and waits up to timeout milliseconds for the answer.
    // ERROR_SUCCESS; ERROR_TIMEOUT; ERROR_BROKEN_PIPE (the server closed);
    // ERROR_INVALID_DATA (a malformed answer). Any failure closes the channel.
    DWORD Call(BYTE kind, const std::string& payload, BYTE& replyKind, std::string& reply, DWORD timeout);
    // Sends a frame without waiting for an answer.
    DWORD Post(BYTE kind, const std::string& payload);
    // Sends raw bytes (tests of malformed frames).
    DWORD SendRaw(const std::string& bytes);
    // Waits for one frame (tests of malformed frames).
    DWORD Receive(BYTE& kind, std::string& payload, DWORD timeout);

private:
    int m_fd = -1;
};
} // namespace ipc
