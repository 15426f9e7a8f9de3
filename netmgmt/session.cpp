/*
 * Runs SNMP over UDP sessions, with all state kept per thread: session_open copies the caller's
 * settings into an owned entry and returns the address of that copy, which then serves as the
 * session's handle. session_send fills unset PDU fields from the session, transmits, and keeps
 * requests that expect an answer in the session's list. session_select_info gathers the sockets
 * and the nearest deadline, session_read passes received datagrams to the session's receive
 * callback, and session_timeout retransmits or gives up. sync_request drives that loop itself,
 * with sync_input as the callback that records the matching response. Because lookups search only
 * the calling thread's list, a handle works only on the thread that opened it.
 */
#include "netmgmt/session.h"

#include "netmgmt/message.h"
#include "netmgmt/snmpexception.h"
#include "platform/afx/afxclock.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <list>
#include <random>
#include <string>
#include <unordered_set>

namespace
{

// Request ids stay positive 32-bit INTEGER values.
constexpr LONG kMaxRequestId = 0x7FFFFFFF;

// A request that expects an answer, kept until it is answered, times out or its session closes.
struct request_entry
{
    LONG request_id = 0;
    int retries = 0;      // transmissions so far
    long timeout = 0;     // current wait in microseconds
    ULONGLONG sent = 0;   // tick count (milliseconds) of the last transmission
    ULONGLONG expiry = 0; // tick count at which the wait ends
    // The sent PDU, kept so a retransmission can resend it and so a response can be checked
    // against its peer address.
    std::unique_ptr<pdu_record> pdu;
};

struct session_entry
{
    session_settings settings; // the copy that identifies the session; points into the members below
    // Owned storage behind the settings copy's pointers; those pointers stay valid because each
    // entry lives on the heap and is never copied.
    std::string peer_name;
    std::vector<BYTE> community;
    std::vector<oid> source_party;
    std::vector<oid> destination_party;
    std::vector<oid> context;
    int socket = -1;
    sockaddr_in peer_address{}; // sin_family 0 without a peer
    std::list<request_entry> requests;

    session_entry() = default;
    session_entry(const session_entry&) = delete;
    session_entry& operator=(const session_entry&) = delete;
    // Closing the socket here is all the teardown a session has, so erasing an entry from the list
    // fully releases it.
    ~session_entry()
    {
        if (socket >= 0)
            ::close(socket);
    }
};

// Shared between sync_request and sync_input through the receive context: waiting is true only
// while a synchronous request is in flight, and awaited_id picks the callback that ends it.
struct sync_wait_state
{
    bool waiting = false;
    int outcome = SYNC_ERROR;
    LONG awaited_id = 0;
    std::unique_ptr<pdu_record> response;
};

// Everything of the session layer that belongs to one thread. Sessions still open when the thread ends
// are closed by the destructor.
struct thread_state
{
    std::list<std::unique_ptr<session_entry>> sessions; // newest first
    // False until the first session_open on the thread draws the starting request id.
    bool request_ids_ready = false;
    LONG request_id_counter = 0;
    // The last session-layer error code, which session_error_number returns.
    int error_number = 0;
    std::int64_t clock_seconds = 0;
    long clock_microseconds = 0;
    sync_wait_state sync;
};

thread_local thread_state state;

// Draws the thread's first request id from the system's random source, so that ids cannot be predicted
// from the time at which a session was opened.
void session_layer_init()
{
    read_clock(state.clock_seconds, state.clock_microseconds);
    std::uint32_t random = 0;
    if (getrandom(&random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
        random = std::random_device{}();
    // Masking to 30 bits and adding 1 puts the first id between 1 and 0x40000000, so it is
    // positive and well below kMaxRequestId.
    state.request_id_counter = static_cast<LONG>(random & 0x3FFFFFFF) + 1;
    state.request_ids_ready = true;
}

LONG next_request_id()
{
    // Ids wrap from kMaxRequestId back to 1, so 0, which session_send uses both for "not set" and
    // for failure, is never issued; e.g. a counter of 0x7FFFFFFF gives 1 next.
    state.request_id_counter = state.request_id_counter >= kMaxRequestId ? 1 : state.request_id_counter + 1;
    return state.request_id_counter;
}

std::list<std::unique_ptr<session_entry>>::iterator find_session(const session_settings* session)
{
    // Matches the address of an entry's settings copy, which is what session_open returned; a null
    // or unknown pointer matches nothing.
    return std::find_if(state.sessions.begin(), state.sessions.end(),
                        [session](const std::unique_ptr<session_entry>& entry)
                        { return session != nullptr && &entry->settings == session; });
}

session_entry* find_session_entry(const session_settings* session)
{
    auto found = find_session(session);
    return found != state.sessions.end() ? found->get() : nullptr;
}

// Removes a session that failed to open, keeping errno for the error text.
[[noreturn]] void fail_open(session_entry* entry, int error_number, int code, const char* prefix)
{
    // errno is saved because closing the session closes its socket, which may change errno before
    // the error text is built.
    int saved = errno;
    state.error_number = error_number;
    session_close(&entry->settings);
    errno = saved;
    throw_snmp_errno(code, prefix);
}

std::uint16_t snmp_service_port()
{
    servent entry{};
    servent* result = nullptr;
    std::array<char, 1024> buffer{};
    // The reentrant lookup of the snmp/udp service; s_port is in network order, hence ntohs, and
    // any failure falls back to SNMP_DEFAULT_PORT.
    if (getservbyname_r("snmp", "udp", &entry, buffer.data(), buffer.size(), &result) == 0 &&
        result != nullptr)
        return ntohs(static_cast<std::uint16_t>(result->s_port));
    return SNMP_DEFAULT_PORT;
}

bool same_endpoint(const sockaddr_in& left, const sockaddr_in& right)
{
    return left.sin_addr.s_addr == right.sin_addr.s_addr && left.sin_port == right.sin_port;
}

// A datagram is looked at only when it comes from the session's peer or from the address a request of the
// session went to; sessions without a peer (listeners) take datagrams from anyone.
bool expected_sender(const session_entry& entry, const sockaddr_in& sender)
{
    if (entry.peer_address.sin_family == 0 || same_endpoint(entry.peer_address, sender))
        return true;
    // A request's PDU may name its own peer address, so an answer from that destination is
    // accepted even when it differs from the session's peer.
    return std::any_of(entry.requests.begin(), entry.requests.end(),
                       [&sender](const request_entry& request)
                       { return same_endpoint(request.pdu->peer_address, sender); });
}

bool is_request_command(int command)
{
    return command == SNMP_MSG_GET || command == SNMP_MSG_GETNEXT || command == SNMP_MSG_SET ||
           command == SNMP_MSG_GETBULK || command == SNMP_MSG_INFORM;
}

// Deadlines count in the clock's milliseconds, rounded up so that a wait never ends early.
ULONGLONG expiry_after(ULONGLONG start, long timeout)
{
    // e.g. a timeout of 1,500,001 µs gives a deadline 1,501 ms after start.
    return start + static_cast<ULONGLONG>((timeout + 999) / 1000);
}

// Under a clock that a test has set, a wait watches the sockets for this long at most in real time.
constexpr int kSetClockWatchMilliseconds = 20;

bool clock_is_set()
{
    // Any clock object other than the system clock is treated as one a test has set.
    return dynamic_cast<CAfxSystemClock*>(AfxGetClock()) == nullptr;
}

// Waits up to `timeout` milliseconds for one of the sockets. Under a clock that a test has set, the
// sockets are watched only briefly and a wait that ends without data advances that clock by the time
// waited, so that retransmissions and timeouts take no real time.
int wait_for_sockets(std::vector<pollfd>& fds, int timeout)
{
    if (!clock_is_set())
        return ::poll(fds.data(), fds.size(), timeout);
    // Real polling is capped, e.g. a 5,000 ms wait polls at most 20 ms and then sleeps 5,000 ms on
    // the set clock.
    int ready = ::poll(fds.data(), fds.size(), std::min(timeout, kSetClockWatchMilliseconds));
    if (ready == 0 && timeout > 0)
        AfxSleep(static_cast<DWORD>(timeout));
    return ready;
}

// Builds and sends one PDU; returns false when the message cannot be built.
bool transmit(const session_entry& entry, const pdu_record& pdu, int code)
{
    std::array<BYTE, SNMP_MAX_MESSAGE> buffer;
    std::size_t length = buffer.size();
    // build_message receives the buffer's capacity in length and returns the encoded size in it; a
    // nonzero result means nothing is sent, while a failed sendto throws.
    if (build_message(&entry.settings, pdu, buffer.data(), length) != 0)
        return false;
    if (::sendto(entry.socket, buffer.data(), length, 0, reinterpret_cast<const sockaddr*>(&pdu.peer_address),
                 sizeof pdu.peer_address) < 0)
        throw_snmp_errno(code, "sendto");
    return true;
}

// Receives and handles one datagram of a session.
void read_session(session_entry& entry)
{
    std::array<BYTE, SNMP_MAX_MESSAGE> buffer;
    sockaddr_in sender{};
    socklen_t sender_length = sizeof sender;
    // MSG_DONTWAIT keeps a socket that poll reported only for POLLERR or POLLHUP from blocking;
    // EAGAIN, EWOULDBLOCK and EINTR are dropped without error.
    ssize_t received = ::recvfrom(entry.socket, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                  reinterpret_cast<sockaddr*>(&sender), &sender_length);
    if (received < 0)
    {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            return;
        throw_snmp_errno(SNMP_EXCEPTION_CODE, "recvfrom");
    }
    // Datagrams of another address family or from an unexpected sender are dropped before parsing.
    if (sender.sin_family != AF_INET || !expected_sender(entry, sender))
        return;

    std::unique_ptr<pdu_record> pdu = pdu_acquire();
    pdu->peer_address = sender;
    if (parse_message(&entry.settings, *pdu, buffer.data(), static_cast<std::size_t>(received)) != 0)
    {
        // The pooled record is handed back before throwing, so a bad packet does not lose it.
        pdu_release(std::move(pdu));
        throw_snmp_exception(SNMP_EXCEPTION_CODE, "Unrecognizable or unauthentic packet received");
    }

    session_settings& settings = entry.settings;
    switch (pdu->command)
    {
    case SNMP_MSG_GET:
    case SNMP_MSG_GETNEXT:
    case SNMP_MSG_SET:
    case SNMP_MSG_TRAP:
    case SNMP_MSG_GETBULK:
    case SNMP_MSG_INFORM:
    case SNMP_MSG_TRAP2:
        // Incoming requests and traps have nothing to match, so the callback's return value is
        // ignored.
        if (settings.receive != nullptr)
            settings.receive(SESSION_RECEIVED_MESSAGE, &settings, pdu->request_id, pdu.get(),
                             settings.receive_context);
        break;
    case SNMP_MSG_RESPONSE:
        for (auto request = entry.requests.begin(); request != entry.requests.end(); ++request)
        {
            // An answer counts only from the address its request went to.
            if (request->request_id != pdu->request_id || !same_endpoint(request->pdu->peer_address, sender))
                continue;
            // The request stays outstanding unless the callback returns 1, so a callback that
            // declines it leaves it to be retransmitted or to time out; only the first accepted
            // match is erased.
            if (settings.receive != nullptr &&
                settings.receive(SESSION_RECEIVED_MESSAGE, &settings, pdu->request_id, pdu.get(),
                                 settings.receive_context) == 1)
            {
                entry.requests.erase(request);
                break;
            }
        }
        break;
    default:
        break;
    }
    // The record is pooled right after the callbacks, so a callback that needs the PDU later must
    // copy it, as sync_input does.
    pdu_release(std::move(pdu));
}

} // namespace

session_settings* session_open(const session_settings& settings)
{
    if (!state.request_ids_ready)
        session_layer_init();

    // The entry is added first so that, on any later failure, session_close can find it by its
    // settings address and remove it.
    state.sessions.push_front(std::make_unique<session_entry>());
    session_entry* entry = state.sessions.front().get();
    entry->settings = settings;
    session_settings& copy = entry->settings;

    // The copy's pointers are redirected into the entry's own storage, so the caller's buffers
    // need not outlive the call.
    if (settings.peer_name != nullptr)
    {
        entry->peer_name = settings.peer_name;
        copy.peer_name = entry->peer_name.c_str();
    }
    if (settings.community != nullptr && settings.community_length > 0)
        entry->community.assign(settings.community, settings.community + settings.community_length);
    else
        entry->community.assign({'p', 'u', 'b', 'l', 'i', 'c'});
    copy.community = entry->community.data();
    copy.community_length = static_cast<int>(entry->community.size());

    // An identity with a null pointer or a length of 0 or less becomes null with length 0 in the
    // copy, and its storage stays empty, which session_send reads as "none".
    auto copy_identity = [](std::vector<oid>& storage, const oid*& pointer, int& length)
    {
        if (pointer != nullptr && length > 0)
        {
            storage.assign(pointer, pointer + length);
            pointer = storage.data();
        }
        else
        {
            pointer = nullptr;
            length = 0;
        }
    };
    copy_identity(entry->source_party, copy.source_party, copy.source_party_length);
    copy_identity(entry->destination_party, copy.destination_party, copy.destination_party_length);
    copy_identity(entry->context, copy.context, copy.context_length);

    // -1 in retries or timeout selects the default.
    if (copy.retries == -1)
        copy.retries = SESSION_DEFAULT_RETRIES;
    if (copy.timeout == -1)
        copy.timeout = SESSION_DEFAULT_TIMEOUT;

    entry->socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (entry->socket < 0)
        fail_open(entry, SESSION_ERR_GENERAL, SESSION_ERR_GENERAL, "socket");

    if (copy.peer_name != nullptr)
    {
        in_addr address{};
        if (!resolve_host(copy.peer_name, address))
        {
            // The name is copied because session_close destroys the entry that holds it before the
            // exception text is built.
            std::string name = entry->peer_name;
            state.error_number = SESSION_ERR_BAD_ADDRESS;
            session_close(&entry->settings);
            throw_snmp_exception(SESSION_ERR_BAD_ADDRESS, "unknown host: %s\n", name.c_str());
        }
        entry->peer_address.sin_family = AF_INET;
        entry->peer_address.sin_addr = address;
        // A remote_port of 0 selects the port of the snmp service, or SNMP_DEFAULT_PORT when none
        // is listed.
        entry->peer_address.sin_port = htons(copy.remote_port != 0 ? copy.remote_port : snmp_service_port());
    }

    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    // A local_port of 0 lets the system pick a port, which session_local_port can then report.
    local.sin_port = htons(copy.local_port);
    if (::bind(entry->socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) < 0)
        fail_open(entry, SESSION_ERR_BAD_LOCAL_PORT, SESSION_ERR_BAD_LOCAL_PORT, "bind");

    return &copy;
}

int session_close(session_settings* session)
{
    auto found = find_session(session);
    if (found == state.sessions.end())
    {
        state.error_number = SESSION_ERR_BAD_SESSION;
        // An unknown handle sets SESSION_ERR_BAD_SESSION and returns 0 without throwing.
        return 0;
    }
    // Destroying the entry closes its socket and drops its outstanding requests without any
    // timeout callback.
    state.sessions.erase(found);
    return 1;
}

LONG session_send(session_settings* session, std::unique_ptr<pdu_record> pdu)
{
    session_entry* entry = find_session_entry(session);
    if (entry == nullptr || !pdu)
    {
        state.error_number = SESSION_ERR_BAD_SESSION;
        // Returns 0, never a valid request id, for an unknown session or a null PDU.
        return 0;
    }
    const session_settings& settings = entry->settings;

    switch (pdu->command)
    {
    case SNMP_MSG_GETBULK:
        if (pdu->request_id == 0)
            pdu->request_id = next_request_id();
        // For GetBulk, error_status and error_index carry non-repeaters and max-repetitions, so -1
        // is rejected instead of being turned into 0.
        if (pdu->error_status < 0 || pdu->error_index < 0)
            throw_snmp_exception(SESSION_ERR_GENERAL,
                                 "Invalid parameters for max_repetitions or non_repeaters");
        break;
    case SNMP_MSG_INFORM:
    case SNMP_MSG_TRAP2:
        // INFORM and TRAP2 need a version-2 session; they then fall through to get a request id
        // and zeroed error fields like the other requests.
        if (settings.version != SNMP_VERSION_2)
            throw_snmp_exception(SESSION_ERR_GENERAL, "Cant send SNMP PDU's in SNMPv2 message.");
        [[fallthrough]];
    case SNMP_MSG_GET:
    case SNMP_MSG_GETNEXT:
    case SNMP_MSG_RESPONSE:
    case SNMP_MSG_SET:
        if (pdu->request_id == 0)
            pdu->request_id = next_request_id();
        if (pdu->error_status == -1)
            pdu->error_status = 0;
        if (pdu->error_index == -1)
            pdu->error_index = 0;
        break;
    default:
    {
        // Every other command is sent as an old-style trap: refused on a version-2 session, and
        // given request id 1 whatever it held.
        if (settings.version == SNMP_VERSION_2)
            throw_snmp_exception(SESSION_ERR_GENERAL, "Cant send old Trap PDU in SNMPv2 message");
        pdu->request_id = 1;
        // snmpTraps: the enterprise of traps that do not name their own.
        static const oid default_enterprise[] = {1, 3, 6, 1, 6, 3, 1, 1, 5};
        if (pdu->enterprise.empty())
            pdu->enterprise.assign(std::begin(default_enterprise), std::end(default_enterprise));
        break;
    }
    }

    // A PDU without its own destination goes to the session's peer; a session without a peer
    // cannot send it.
    if (pdu->peer_address.sin_family == 0)
    {
        if (entry->peer_address.sin_family == 0)
            throw_snmp_exception(SESSION_ERR_BAD_ADDRESS, "No remote IP address specified");
        pdu->peer_address = entry->peer_address;
    }

    // The PDU's own version wins over the session's; with neither set, sending fails.
    if (pdu->version == -1)
        pdu->version = settings.version;
    if (pdu->version == -1)
        throw_snmp_exception(SESSION_ERR_BAD_ADDRESS, "No version specified");

    // Version 2 needs source, destination and context parties, version 1 a community; each comes
    // from the PDU if set, else from the session, else sending throws. Other versions get neither
    // filled in.
    if (pdu->version == SNMP_VERSION_2)
    {
        if (pdu->source_party.empty())
        {
            if (entry->source_party.empty())
                throw_snmp_exception(SESSION_ERR_BAD_ADDRESS, "No source party specified");
            pdu->source_party = entry->source_party;
        }
        if (pdu->destination_party.empty())
        {
            if (entry->destination_party.empty())
                throw_snmp_exception(SESSION_ERR_BAD_ADDRESS, "No destination party specified");
            pdu->destination_party = entry->destination_party;
        }
        if (pdu->context.empty())
        {
            if (entry->context.empty())
                throw_snmp_exception(SESSION_ERR_BAD_ADDRESS, "No context specified");
            pdu->context = entry->context;
        }
    }
    else if (pdu->version == SNMP_VERSION_1 && pdu->community.empty())
    {
        if (entry->community.empty())
            throw_snmp_exception(SESSION_ERR_BAD_ADDRESS, "No community name specified");
        pdu->community = entry->community;
    }

    // Transmitting before tracking means a send that throws leaves nothing queued.
    if (!transmit(*entry, *pdu, SESSION_ERR_GENERAL))
        throw_snmp_exception(SESSION_ERR_GENERAL, "Error building packet");

    LONG request_id = pdu->request_id;
    // The first transmission counts as retry 1, and the request takes ownership of the PDU for
    // retransmission; a PDU of any other command is destroyed on return.
    if (is_request_command(pdu->command))
    {
        request_entry request;
        request.request_id = request_id;
        request.retries = 1;
        request.timeout = settings.timeout;
        request.sent = AfxGetTickCount64();
        request.expiry = expiry_after(request.sent, request.timeout);
        request.pdu = std::move(pdu);
        entry->requests.push_back(std::move(request));
    }
    return request_id;
}

void session_read(const std::vector<pollfd>& fds)
{
    // The set removes duplicate descriptors, so each socket has at most one datagram read per
    // call.
    std::unordered_set<int> readable;
    for (const pollfd& fd : fds)
        if (fd.revents & (POLLIN | POLLERR | POLLHUP))
            readable.insert(fd.fd);
    for (int socket : readable)
    {
        // Look the session up again each time: a receive function may have closed one.
        auto found = std::find_if(state.sessions.begin(), state.sessions.end(),
                                  [socket](const std::unique_ptr<session_entry>& entry)
                                  { return entry->socket == socket; });
        if (found != state.sessions.end())
            read_session(**found);
    }
}

// Appends one pollfd per session and narrows timeout to the nearest request deadline. A block of 1
// means the caller has no timeout; block is cleared whenever any request is outstanding. E.g.
// earliest 5,300, now 5,000, block 0 and timeout 1,000 give timeout 300.
int session_select_info(std::vector<pollfd>& fds, int& timeout, int& block)
{
    bool have_expiry = false;
    ULONGLONG earliest = 0;
    for (const auto& entry : state.sessions)
    {
        fds.push_back(pollfd{entry->socket, POLLIN, 0});
        for (const request_entry& request : entry->requests)
        {
            if (!have_expiry || request.expiry < earliest)
                earliest = request.expiry;
            have_expiry = true;
        }
    }
    int count = static_cast<int>(state.sessions.size());
    if (!have_expiry)
        return count;

    read_clock(state.clock_seconds, state.clock_microseconds);
    const ULONGLONG now = AfxGetTickCount64();
    ULONGLONG wait_ms = earliest > now ? earliest - now : 0;
    // Clamped so the wait fits the int timeout given to poll.
    if (wait_ms > 0x7FFFFFFF)
        wait_ms = 0x7FFFFFFF;
    if (block == 1 || wait_ms < static_cast<ULONGLONG>(timeout))
    {
        timeout = static_cast<int>(wait_ms);
        block = 0;
    }
    return count;
}

void session_timeout()
{
    const ULONGLONG now = AfxGetTickCount64();
    for (const auto& entry : state.sessions)
    {
        session_settings& settings = entry->settings;
        for (auto request = entry->requests.begin(); request != entry->requests.end();)
        {
            if (request->expiry > now)
            {
                ++request;
                continue;
            }
            // Once retries reaches the session's limit, the request is reported with
            // SESSION_TIMED_OUT, with its PDU still valid, and then removed.
            if (request->retries >= settings.retries)
            {
                if (settings.receive != nullptr)
                    settings.receive(SESSION_TIMED_OUT, &settings, request->request_id, request->pdu.get(),
                                     settings.receive_context);
                request = entry->requests.erase(request);
                continue;
            }
            ++request->retries;
            // From the fourth transmission on, the wait doubles up to SESSION_MAX_TIMEOUT: with a
            // 1 s timeout, the waits after transmissions 1 to 3 are 1 s, after the 4th 2 s and
            // after the 5th 4 s.
            if (request->retries > 3)
                request->timeout = std::min(request->timeout * 2, SESSION_MAX_TIMEOUT);
            if (!transmit(*entry, *request->pdu, SNMP_EXCEPTION_CODE))
                throw_snmp_exception(SNMP_EXCEPTION_CODE, "Error building packet");
            request->sent = now;
            request->expiry = expiry_after(now, request->timeout);
            ++request;
        }
    }
}

void sync_setup(session_settings& settings)
{
    // Without this, sync_request's wait ends only once nothing is outstanding, and it returns
    // SYNC_ERROR.
    settings.receive = sync_input;
    settings.receive_context = &state.sync;
}

int sync_input(int operation, session_settings* session, LONG request_id, pdu_record* pdu, void* context)
{
    (void)session;
    auto* wait = static_cast<sync_wait_state*>(context);
    // Returning 0 for any other id or state leaves that request outstanding.
    if (wait == nullptr || !wait->waiting || request_id != wait->awaited_id)
        return 0;
    if (operation == SESSION_RECEIVED_MESSAGE)
    {
        // Only a response answers the request; anything else with its id is ignored.
        if (pdu == nullptr || pdu->command != SNMP_MSG_RESPONSE)
            return 0;
        // Copied because read_session returns the received record to the pool once the callback
        // returns.
        wait->response = std::make_unique<pdu_record>(*pdu);
        wait->outcome = SYNC_SUCCESS;
    }
    else
    {
        wait->response.reset();
        wait->outcome = SYNC_TIMEOUT;
    }
    wait->waiting = false;
    // Returning 1 makes read_session erase the answered request; a timed-out request is erased by
    // session_timeout either way.
    return 1;
}

int sync_request(session_settings* session, std::unique_ptr<pdu_record> pdu,
                 std::unique_ptr<pdu_record>& response)
{
    response.reset();
    sync_wait_state& wait = state.sync;
    wait.waiting = false;
    // Cleared before sending, so a result left over from an earlier call cannot be returned.
    wait.response.reset();

    LONG request_id = session_send(session, std::move(pdu));
    if (request_id == 0)
        return SYNC_ERROR;
    wait.awaited_id = request_id;
    wait.outcome = SYNC_ERROR;
    wait.waiting = true;

    std::vector<pollfd> fds;
    while (wait.waiting)
    {
        fds.clear();
        int timeout = 0;
        int block = 1;
        // Passing block 1 lets the result show whether any deadline is still pending.
        session_select_info(fds, timeout, block);
        if (block == 1)
        {
            // Nothing is outstanding any more, so no answer can come.
            wait.waiting = false;
            break;
        }
        int ready = wait_for_sockets(fds, timeout);
        if (ready < 0)
        {
            // An interrupted wait is simply retried.
            if (errno == EINTR)
                continue;
            wait.waiting = false;
            throw_snmp_errno(SNMP_EXCEPTION_CODE, "select");
        }
        if (ready > 0)
            session_read(fds);
        // Deadlines are checked after every wake-up, so a stream of ignored datagrams cannot hold a
        // request past its timeout.
        if (wait.waiting)
            session_timeout();
    }
    response = std::move(wait.response);
    return wait.outcome;
}

int session_error_number()
{
    return state.error_number;
}

const char* session_error_text(int error_number)
{
    // Codes without a text of their own, SESSION_ERR_GENERAL among them, read as "Unknown Error".
    switch (error_number)
    {
    case SESSION_ERR_BAD_LOCAL_PORT:
        return "Invalid local port";
    case SESSION_ERR_BAD_ADDRESS:
        return "Unknown host";
    case SESSION_ERR_BAD_SESSION:
        return "Unknown session";
    default:
        return "Unknown Error";
    }
}

void read_clock(std::int64_t& seconds, long& microseconds)
{
    const LONGLONG milliseconds = AfxGetWallTimeMilliseconds();
    // Floor division, so that a clock before 1970 still gives microseconds from 0 to 999,999.
    LONGLONG whole = milliseconds / 1000;
    LONGLONG rest = milliseconds % 1000;
    // e.g. -1,500 ms gives -2 seconds and 500,000 microseconds.
    if (rest < 0)
    {
        rest += 1000;
        --whole;
    }
    seconds = whole;
    microseconds = static_cast<long>(rest * 1000);
}

in_addr_t local_host_address()
{
    char name[256] = {};
    // The name gets one byte less than the buffer, so it stays terminated even if gethostname
    // truncates; any failure gives 0.
    if (gethostname(name, sizeof name - 1) != 0)
        return 0;
    in_addr address{};
    return resolve_host(name, address) ? address.s_addr : 0;
}

std::uint16_t session_local_port(const session_settings* session)
{
    session_entry* entry = find_session_entry(session);
    if (entry == nullptr)
        return 0;
    sockaddr_in local{};
    socklen_t length = sizeof local;
    // getsockname reports the port actually bound, including one the system picked for local port
    // 0.
    if (::getsockname(entry->socket, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return 0;
    return ntohs(local.sin_port);
}

bool resolve_host(const char* name, in_addr& address)
{
    // Dotted-quad text is taken without a lookup; otherwise the first IPv4 result of getaddrinfo
    // is used.
    if (inet_pton(AF_INET, name, &address) == 1)
        return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &result) != 0 || result == nullptr)
        return false;
    address = reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr;
    freeaddrinfo(result);
    return true;
}
