// The SNMP session layer: sessions over UDP, request retransmission and the synchronous request.
//
// All state is per thread: each thread has its own sessions, request ids, error number and wait state, and
// a session can only be used by the thread that opened it. Sessions a thread leaves open are closed when
// the thread ends. Failures throw `CSNMPException` pointers; a session not found in the calling thread
// is reported through the thread's error number and a zero result.
//
// Deadlines count in the tick count of platform/afx's clock and party clocks in its wall time. Under a clock
// that a test has installed, a wait for answers watches the sockets only briefly and then advances that
// clock by the time it would have waited, so retransmissions and timeouts take no real time.
#pragma once

#include "netmgmt/pdu.h"

#include <poll.h>

#include <cstdint>
#include <memory>
#include <vector>

struct session_settings;

// Called for each received SNMPv1 message after its header with the rest of the message, its length (to be
// updated), the community and its length; returns where decoding goes on, or NULL to drop the message.
using session_authenticator = const BYTE* (*)(const BYTE* rest, std::size_t& length, const BYTE* community,
                                              std::size_t community_length);

// Called with (operation, session, request id, PDU, context) for received messages and timeouts; returns 1
// when it consumed an answer.
using session_receiver = int (*)(int operation, session_settings* session, LONG request_id, pdu_record* pdu,
                                 void* context);

// Receive-function operations.
constexpr int SESSION_RECEIVED_MESSAGE = 1;
constexpr int SESSION_TIMED_OUT = 2;

// Synchronous outcomes.
constexpr int SYNC_SUCCESS = 0;
constexpr int SYNC_ERROR = 1;
constexpr int SYNC_TIMEOUT = 2;

// Error numbers.
constexpr int SESSION_ERR_GENERAL = -1;
constexpr int SESSION_ERR_BAD_LOCAL_PORT = -2;
constexpr int SESSION_ERR_BAD_ADDRESS = -3;
constexpr int SESSION_ERR_BAD_SESSION = -4;

// Defaults taken for retries and timeout of -1.
constexpr int SESSION_DEFAULT_RETRIES = 5;
constexpr long SESSION_DEFAULT_TIMEOUT = 1000000; // microseconds
constexpr long SESSION_MAX_TIMEOUT = 30000000;    // microseconds
constexpr std::uint16_t SNMP_DEFAULT_PORT = 161;

// Messages are built and received in buffers of this size.
constexpr std::size_t SNMP_MAX_MESSAGE = 8000;

// Filled by the caller and copied by `session_open`; the copy identifies the open session.
struct AFX_EXT_CLASS session_settings
{
    const BYTE* community = nullptr;
    int community_length = 0;        // 0: "public"
    int retries = -1;                // number of transmissions of a request; -1: 5
    long timeout = -1;               // first wait for an answer in microseconds; -1: 1,000,000
    const char* peer_name = nullptr; // host name or dotted address of the agent; NULL: no peer
    std::uint16_t remote_port = 0;   // 0: the "snmp"/"udp" service port, else 161
    std::uint16_t local_port = 0;    // 0: any
    session_authenticator authenticator = nullptr;
    session_receiver receive = nullptr;
    void* receive_context = nullptr;
    int version = SNMP_VERSION_1;
    const oid* source_party = nullptr;
    int source_party_length = 0;
    const oid* destination_party = nullptr;
    int destination_party_length = 0;
    const oid* context = nullptr;
    int context_length = 0;
};

// Opens a session of the calling thread and returns its settings copy; throws on failure.
AFX_EXT_API session_settings* session_open(const session_settings& settings);

// 1 when closed; 0 with error number -4 when the session is not one of the calling thread's.
AFX_EXT_API int session_close(session_settings* session);

// Sends the PDU and returns its request id. Requests (get, get-next, set, get-bulk, inform) stay in the
// session until answered or timed out. 0 with error number -4 for a session not of the calling thread.
AFX_EXT_API LONG session_send(session_settings* session, std::unique_ptr<pdu_record> pdu);

// Receives and dispatches one datagram for each session whose socket `fds` reports readable.
AFX_EXT_API void session_read(const std::vector<pollfd>& fds);

// Adds the sockets of the thread's sessions to `fds` and lowers `timeout` (milliseconds) to the next
// retransmission deadline; `block` 1 means no deadline yet. Returns the number of sessions.
AFX_EXT_API int session_select_info(std::vector<pollfd>& fds, int& timeout, int& block);

// Retransmits or expires overdue requests of the thread's sessions.
AFX_EXT_API void session_timeout();

// Installs the synchronous receive function and the calling thread's wait state.
AFX_EXT_API void sync_setup(session_settings& settings);

// Receive function of synchronous sessions.
AFX_EXT_API int sync_input(int operation, session_settings* session, LONG request_id, pdu_record* pdu,
                           void* context);

// Sends the PDU and waits for its answer: SYNC_SUCCESS with the response, SYNC_ERROR or SYNC_TIMEOUT.
AFX_EXT_API int sync_request(session_settings* session, std::unique_ptr<pdu_record> pdu,
                             std::unique_ptr<pdu_record>& response);

// The calling thread's error number and its text.
AFX_EXT_API int session_error_number();
AFX_EXT_API const char* session_error_text(int error_number);

// The wall time of the system clock (platform/afx, settable by tests) in seconds and microseconds; party
// clocks count from it.
AFX_EXT_API void read_clock(std::int64_t& seconds, long& microseconds);

// A dotted IPv4 address, else the first IPv4 address the name resolves to; false when neither.
AFX_EXT_API bool resolve_host(const char* name, in_addr& address);

// The first IPv4 address the local host name resolves to (network byte order), or 0 when unknown.
AFX_EXT_API in_addr_t local_host_address();

// The local UDP port the session's socket is bound to (0 when the session is not the thread's).
AFX_EXT_API std::uint16_t session_local_port(const session_settings* session);
