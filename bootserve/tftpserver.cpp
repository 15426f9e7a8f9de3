// TFTP transfers: requests, DATA and ACK exchange, retransmission.
#include "bootserve/tftpserver.h"
#include "bootserve/tftpaccess.h"
#include "platform/afx/afxclock.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace
{
// Longer names are refused whole in ParseRequest rather than cut short.
constexpr size_t maximumNameLength = 127;
// Files are read and written through this much buffer: one system call for
// 128 blocks.
constexpr size_t fileBufferSize = 64 * 1024;

// Runs for timers made by SetTimer with no window; the timer id is all that identifies the
// transfer, and OnTimeout searches for it. Nothing is done once the server object is gone.
void TftpTimerProc(HWND, UINT, UINT_PTR timer, DWORD)
{
    CHandlingScope scope;
    if (CTftpServer* server = Library().tftpServer.get())
        server->OnTimeout(timer);
}

// Big-endian, as TFTP sends its fields: bytes 0x01 0x02 give 258.
WORD ReadWord(const BYTE* data)
{
    return static_cast<WORD>((data[0] << 8) | data[1]);
}

// Only the low 16 bits are kept, so 65537 is written as 0x00 0x01; block numbers wrap this way.
void WriteWord(BYTE* data, int value)
{
    data[0] = static_cast<BYTE>((value >> 8) & 0xFF);
    data[1] = static_cast<BYTE>(value & 0xFF);
}

// Address and port both have to match, since a transfer is bound to the peer's port as well as its
// address.
bool SamePeer(const sockaddr_in& first, const sockaddr_in& second)
{
    return first.sin_addr.s_addr == second.sin_addr.s_addr && first.sin_port == second.sin_port;
}

// A test has put its own clock in place of the system clock: its time moves
// without waking anyone, so waits are kept short.
bool ClockIsSet()
{
    // True whenever the clock object is not the system clock.
    return dynamic_cast<CAfxSystemClock*>(AfxGetClock()) == nullptr;
}
} // namespace

// ---------------------------------------------------------------------------
// CTftpFile

bool CTftpFile::OpenForRead(const std::string& path, const std::string& root)
{
    // A reused object drops any previous file first. m_notRegular tells ParseRequest to answer
    // "access violation" instead of "not found".
    Close();
    m_notRegular = false;
    // Opened without blocking (a FIFO without a writer would stop the whole
    // server in open()), then refused unless it is a regular file.
    int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
    {
        m_openError = errno;
        return false;
    }
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    {
        // A directory reports EISDIR; any other kind of file reports EINVAL.
        m_openError = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        m_notRegular = true;
        ::close(descriptor);
        return false;
    }
    // Checked again on the open file: a link swapped in after the name was
    // checked cannot lead out of the root.
    if (!root.empty() && !DescriptorStaysBelow(descriptor, root))
    {
        // EXDEV marks a file that resolves outside the root; it is treated as an access refusal,
        // not as a missing file.
        m_openError = EXDEV;
        m_notRegular = true;
        ::close(descriptor);
        return false;
    }
    // The descriptor goes back to blocking mode before stdio takes it over. A failure of F_GETFL
    // leaves the flags unchanged.
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags >= 0)
        fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    // On success the FILE owns the descriptor and closes it itself; only when fdopen fails is it
    // closed here.
    m_file = fdopen(descriptor, "rb");
    if (!m_file)
    {
        m_openError = errno;
        ::close(descriptor);
        return false;
    }
    // setvbuf must come before the first read or write on the stream.
    std::setvbuf(m_file, nullptr, _IOFBF, fileBufferSize);
    m_path = path;
    return true;
}

bool CTftpFile::CreateForWrite(const std::string& path, const std::string& root)
{
    Close();
    m_notRegular = false;
    // Only a regular file (or a new name) is replaced.
    struct stat status;
    // stat follows links, so a link to a regular file passes this test; what it leads to is left
    // to the opener below.
    if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
    {
        m_openError = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        m_notRegular = true;
        return false;
    }
    // A replaced file keeps its permissions; a new one is the owner's only.
    auto save = std::make_unique<CAfxSaveFile>();
    if (root.empty())
        m_openError = save->Open(path.c_str(), TRUE, TRUE);
    else
    {
        // The name below the root, opened from the root.
        const size_t skip = root == "/" ? 1 : root.size() + 1;
        const bool below =
            path.size() > skip && path.compare(0, root.size(), root) == 0 && path[skip - 1] == '/';
        m_openError = below ? save->OpenBeneath(root.c_str(), path.c_str() + skip, TRUE, TRUE) : EXDEV;
    }
    if (m_openError != 0)
    {
        // These errors mean a link, a path outside the root, or a file that is not regular. They
        // are reported as access refusals; any other error counts as "not found".
        m_notRegular = m_openError == ELOOP || m_openError == EXDEV || m_openError == EINVAL;
        return false;
    }
    // The FILE gets its own close-on-exec copy of the descriptor. Closing the stream then leaves
    // the descriptor of the CAfxSaveFile, which Commit still needs, open.
    int descriptor = fcntl(save->GetDescriptor(), F_DUPFD_CLOEXEC, 0);
    m_file = descriptor >= 0 ? fdopen(descriptor, "wb") : nullptr;
    if (!m_file)
    {
        m_openError = errno;
        if (descriptor >= 0)
            ::close(descriptor);
        return false;
    }
    std::setvbuf(m_file, nullptr, _IOFBF, fileBufferSize);
    m_path = path;
    // The save file is kept until Commit or Close decides whether the new contents replace the
    // old.
    m_save = std::move(save);
    return true;
}

// Returns the number of bytes read; a short count without a stream error means end of file, 0
// means nothing was left, and -1 means no file or a read error.
int CTftpFile::Read(BYTE* buffer, int count)
{
    if (!m_file)
        return -1;
    size_t read = std::fread(buffer, 1, static_cast<size_t>(count), m_file);
    if (read < static_cast<size_t>(count) && std::ferror(m_file))
        return -1;
    return static_cast<int>(read);
}

bool CTftpFile::Write(const BYTE* data, int count)
{
    // False without an open file, and false on any short write.
    return m_file && std::fwrite(data, 1, static_cast<size_t>(count), m_file) == static_cast<size_t>(count);
}

bool CTftpFile::Commit()
{
    if (!m_file || !m_save)
        return false;
    // The stream is flushed and closed before the save file commits, so every buffered byte has
    // reached the descriptor. The close happens even when the flush failed, but Commit runs only
    // when both succeeded.
    bool written = std::fflush(m_file) == 0;
    written = std::fclose(m_file) == 0 && written;
    m_file = nullptr;
    written = written && m_save->Commit() == 0;
    m_save.reset(); // an uncommitted file is thrown away
    return written;
}

void CTftpFile::Close()
{
    // Used both for reads and for abandoning a write that was never committed; calling it again is
    // harmless.
    if (m_file)
    {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_save.reset();
}

// ---------------------------------------------------------------------------
// CTftpServer::Worker

// A thread that carries on handed-off transfers: it waits on their sockets
// and time-outs, runs the same handlers as the server's thread, and queues
// what they report for the server's thread. Its transfers are touched only
// while m_mutex is held, so that the server's thread can take one back
// (to close it) at any time.
class CTftpServer::Worker
{
public:
    explicit Worker(CTftpServer& server) : m_server(server) {}
    ~Worker() { Stop(); }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    bool Start();
    // Server's thread: takes a transfer on, its time-out running from now.
    bool Add(CTftpTransfer& transfer);
    // Server's thread: the transfer is no longer touched once this returns.
    void Remove(const CTftpTransfer& transfer);

    // Set by Run on the worker's own thread. The handlers shared with the server's thread test it
    // to choose between queuing and acting directly.
    static thread_local Worker* current;
    // Changed only on the server's thread, by HandOff and CloseTransfer; HandOff uses it to find
    // the least busy worker.
    int assigned = 0; // transfers given and not yet taken back (server's thread)
    // The worker's own packet buffer; Outgoing returns it on this thread, so the server's
    // m_outgoing is never written from two threads.
    CTftpOutgoing outgoing;
    // Reports gathered during a turn of Run; Enqueue moves them to the server's queue.
    std::vector<Queued> batch;

private:
    void Stop();
    void Run();
    void Wake() const;
    int WaitTime() const;
    void Receive(CTftpTransfer& transfer);
    void Expire();
    void Finish(CTftpTransfer& transfer);

    CTftpServer& m_server;
    int m_poll = -1;
    int m_wake = -1; // eventfd: a new transfer or the end of the thread
    std::mutex m_mutex;
    // Keyed by transfer id, the same value the transfer's socket carries in its epoll data.
    std::unordered_map<ULONGLONG, CTftpTransfer*> m_transfers;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
    // Queued events go to the server's thread at most once in this time, so
    // that a busy transfer does not wake that thread for every block.
    static constexpr std::chrono::milliseconds queueInterval{2};
    // When the batch was last handed over; Run measures queueInterval from it.
    std::chrono::steady_clock::time_point m_lastQueued;
    bool m_transferEnded = false; // its end goes at once
    // One datagram at a time; Receive clears it before each receive.
    BYTE m_receive[receiveBufferSize] = {};
};

// Null on the server's thread and on any other thread that has not run a worker.
thread_local CTftpServer::Worker* CTftpServer::Worker::current = nullptr;

bool CTftpServer::Worker::Start()
{
    // When either descriptor fails, Start returns false; Stop, called from the destructor, closes
    // whichever one was opened.
    m_poll = epoll_create1(EPOLL_CLOEXEC);
    m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_poll < 0 || m_wake < 0)
        return false;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = 0; // transfer numbers start at 1
    // The eventfd is registered with key 0, which Run uses to tell it apart from transfer sockets.
    if (epoll_ctl(m_poll, EPOLL_CTL_ADD, m_wake, &event) != 0)
        return false;
    try
    {
        // std::thread reports a failure to start as std::system_error; the worker is then dropped
        // and no thread is left to join.
        m_thread = std::thread(&Worker::Run, this);
    }
    catch (const std::system_error&)
    {
        return false;
    }
    return true;
}

void CTftpServer::Worker::Stop()
{
    if (m_thread.joinable())
    {
        // The flag is set before the wake-up, so Run sees it as soon as epoll_wait returns.
        m_stopping = true;
        Wake();
        m_thread.join();
    }
    if (m_poll >= 0)
        ::close(m_poll);
    if (m_wake >= 0)
        ::close(m_wake);
    m_poll = m_wake = -1;
}

void CTftpServer::Worker::Wake() const
{
    const uint64_t one = 1;
    // Each write adds 1 to the eventfd counter and makes it readable; Run reads it back to zero.
    ssize_t written = ::write(m_wake, &one, sizeof one);
    (void)written; // a full counter wakes the thread as well
}

bool CTftpServer::Worker::Add(CTftpTransfer& transfer)
{
    {
        // The mutex is held because Run reads m_transfers and every deadline under the same lock.
        std::lock_guard lock(m_mutex);
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = transfer.id;
        // When registration fails, the transfer is not recorded and Add returns false; HandOff
        // then leaves the transfer on the server's thread.
        if (epoll_ctl(m_poll, EPOLL_CTL_ADD, transfer.socket, &event) != 0)
            return false;
        // The deadline uses the time-out for the transfer's current transmission count.
        transfer.deadline = AfxGetTickCount64() + m_server.m_timeouts[transfer.count];
        m_transfers[transfer.id] = &transfer;
    }
    Wake(); // its wait may end before the new time-out
    return true;
}

void CTftpServer::Worker::Remove(const CTftpTransfer& transfer)
{
    std::lock_guard lock(m_mutex);
    // The socket is removed from epoll only when the worker still held the transfer; Finish may
    // already have taken it out.
    if (m_transfers.erase(transfer.id) != 0)
        epoll_ctl(m_poll, EPOLL_CTL_DEL, transfer.socket, nullptr);
}

// Returns -1 (wait forever) when there is nothing to wait for. Otherwise it returns the
// milliseconds to the nearest deadline: for a deadline of 5000 and a current time of 4200, that is
// 800. It returns 0 when the deadline has already passed.
int CTftpServer::Worker::WaitTime() const
{
    ULONGLONG next = ULLONG_MAX;
    for (const auto& entry : m_transfers)
        next = std::min(next, entry.second->deadline);
    if (next == ULLONG_MAX)
        return -1;
    // A test clock only moves when the test moves it, so the wait is polled every 2 ms.
    if (ClockIsSet())
        return 2;
    const ULONGLONG now = AfxGetTickCount64();
    return next <= now ? 0 : static_cast<int>(std::min<ULONGLONG>(next - now, INT_MAX));
}

void CTftpServer::Worker::Run()
{
    current = this;
    epoll_event events[64];
    while (!m_stopping)
    {
        int wait;
        {
            std::lock_guard lock(m_mutex);
            // Computed under the lock because Add may be changing deadlines on the server's
            // thread.
            wait = WaitTime();
        }
        if (!batch.empty())
        {
            // Rounded up so that the wait never ends before the interval has passed. A pending
            // batch shortens the wait to the remainder of queueInterval, and a remainder below 0
            // becomes 0.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_lastQueued + queueInterval -
                                                                           std::chrono::steady_clock::now());
            const int queueWait = static_cast<int>(std::max<long long>(left.count(), 0));
            wait = wait < 0 ? queueWait : std::min(wait, queueWait);
        }
        // Up to 64 ready descriptors each turn; any others stay readable for the next turn.
        int count = epoll_wait(m_poll, events, 64, wait);
        if (count < 0)
            count = 0; // interrupted: the time-outs are looked at all the same
        {
            std::lock_guard lock(m_mutex);
            for (int i = 0; i < count; ++i)
            {
                // Copied out: the kernel's event structure is packed, so its
                // field may not be aligned for a reference.
                const uint64_t key = events[i].data.u64;
                // The wake eventfd: reading it resets the counter so that it stops being readable.
                // The loop then checks m_stopping and recomputes the wait with any new transfer.
                if (key == 0)
                {
                    uint64_t value;
                    ssize_t read = ::read(m_wake, &value, sizeof value);
                    (void)read;
                    continue;
                }
                auto found = m_transfers.find(key);
                // An event for a transfer that Remove or Finish has just taken out is skipped.
                if (found != m_transfers.end())
                    Receive(*found->second);
            }
            // Runs every turn, after whatever datagrams arrived, and still under the lock.
            Expire();
        }
        if (!batch.empty())
        {
            const auto now = std::chrono::steady_clock::now();
            // A finished transfer is sent on at once; other reports wait until queueInterval has
            // passed since the last hand-over.
            if (m_transferEnded || now - m_lastQueued >= queueInterval)
            {
                m_transferEnded = false;
                m_server.Enqueue(batch);
                m_lastQueued = now;
            }
        }
    }
    current = nullptr;
}

void CTftpServer::Worker::Receive(CTftpTransfer& transfer)
{
    // One datagram a turn: a further one waiting keeps the socket readable.
    // The buffer is cleared first, as the server's receive buffer is.
    std::memset(m_receive, 0, sizeof m_receive);
    sockaddr_in sender{};
    socklen_t senderLength = sizeof sender;
    ssize_t length = recvfrom(transfer.socket, m_receive, sizeof m_receive, 0,
                              reinterpret_cast<sockaddr*>(&sender), &senderLength);
    // A non-blocking socket with nothing left, or an interrupted call, is not logged; any other
    // receive error is.
    if (length < 0)
    {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            m_server.Log(&transfer, "Windows sockets error #%d\n", WSAGetLastError());
        return;
    }
    // The peer is bound to both address and port, so a datagram from a different port of the same
    // host is treated as a stranger's.
    if (!SamePeer(sender, transfer.peer))
    {
        // Someone else's datagram: answered unless it is an ERROR.
        if (length < 2 || ReadWord(m_receive) != TFTP_ERROR)
            m_server.SendErrorTo(transfer.socket, sender, 5, "Unknown transfer ID", true, &transfer);
        return;
    }
    m_server.Dump(&transfer, "TFTP RCV CLI: ", m_receive, static_cast<int>(length), sender.sin_addr.s_addr);
    // The time-out runs from the moment the datagram was handled, before the
    // answer goes out.
    const ULONGLONG handled = AfxGetTickCount64();
    // Runs the same state table as the server's thread; a negative result ends the transfer
    // through Finish.
    if (m_server.Exchange(transfer, m_receive, static_cast<int>(length)) < 0)
    {
        Finish(transfer);
        return;
    }
    // The deadline is not refreshed when Exchange fails, since Finish has already taken the
    // transfer out.
    transfer.deadline = handled + m_server.m_timeouts[transfer.count];
}

void CTftpServer::Worker::Expire()
{
    const ULONGLONG now = AfxGetTickCount64();
    // Collected first, because Finish erases entries from m_transfers, which would spoil the
    // iteration.
    std::vector<CTftpTransfer*> due;
    for (const auto& entry : m_transfers)
        if (entry.second->deadline <= now)
            due.push_back(entry.second);
    for (CTftpTransfer* transfer : due)
    {
        m_server.ReportEvent(*transfer, SE_TFTP_TIMEOUT);
        m_server.Log(transfer, "TFTP Timeout for node %s",
                     AddressText(transfer->peer.sin_addr.s_addr).c_str());
        ++transfer->count;
        // Example with m_transmissions 3: the first two time-outs resend the packet (count 1, then
        // 2), and the third makes count 3 and ends the transfer, so the packet was sent three
        // times. Because count stays below m_transmissions, m_timeouts is only read at the indexes
        // Start filled.
        if (transfer->count >= m_server.m_transmissions)
        {
            m_server.Log(transfer, "TFTP Error - Maximum retransmits exceeded, closing connection");
            m_server.ReportEvent(*transfer, SE_TFTP_FAILED, 0, "Transfer timed out");
            Finish(*transfer);
            continue;
        }
        m_server.Log(transfer, "Retransmitting last packet");
        const int length = static_cast<int>(transfer->savedPacket.size());
        m_server.Dump(transfer, "TFTP RE-XMT:  ", transfer->savedPacket.data(), length,
                      transfer->peer.sin_addr.s_addr);
        m_server.SendPacket(transfer, transfer->socket, transfer->peer, transfer->savedPacket.data(), length);
        transfer->deadline = now + m_server.m_timeouts[transfer->count];
    }
}

// Called from Receive and Expire while Run holds m_mutex.
void CTftpServer::Worker::Finish(CTftpTransfer& transfer)
{
    // The server's thread closes the socket and the file once it has
    // delivered what was queued before.
    epoll_ctl(m_poll, EPOLL_CTL_DEL, transfer.socket, nullptr);
    // The Finished item is queued after everything the transfer reported, so it is delivered last.
    m_transfers.erase(transfer.id);
    Queued finished;
    finished.kind = Queued::Finished;
    finished.transfer = transfer.id;
    batch.push_back(std::move(finished));
    m_transferEnded = true;
}

// ---------------------------------------------------------------------------
// CTftpServer

// Handler by transfer state (row) and received opcode (column 1 to 5).
const CTftpServer::Handler CTftpServer::TFTP_STATE_TABLE[6][5] = {
    {&CTftpServer::ReadRequest, &CTftpServer::WriteRequest, &CTftpServer::Ignore, &CTftpServer::Ignore,
     &CTftpServer::Ignore},
    {&CTftpServer::Ignore, &CTftpServer::Ignore, &CTftpServer::Ignore, &CTftpServer::Ignore,
     &CTftpServer::Ignore},
    {&CTftpServer::Ignore, &CTftpServer::Ignore, &CTftpServer::Ignore, &CTftpServer::Ignore,
     &CTftpServer::Ignore},
    {&CTftpServer::Ignore, &CTftpServer::Ignore, &CTftpServer::Ignore, &CTftpServer::AckReceived,
     &CTftpServer::ErrorReceived},
    {&CTftpServer::Ignore, &CTftpServer::Ignore, &CTftpServer::DataReceived, &CTftpServer::Ignore,
     &CTftpServer::ErrorReceived},
    {&CTftpServer::Ignore, &CTftpServer::Ignore, &CTftpServer::Ignore, &CTftpServer::Ignore,
     &CTftpServer::ErrorReceived},
};

CTftpServer::CTftpServer(HWND owner) : CUdpServer(owner) {}

CTftpServer::~CTftpServer()
{
    // Closing the transfers first takes each one back from its worker. The worker threads are then
    // joined and the queue is dropped.
    CloseAllTransfers();
    StopWorkers();
}

BOOL CTftpServer::Start(ServerEventCallback callback)
{
    // A restart closes the previous bound socket before binding again.
    CloseSockets();
    m_callback = callback;

    // Each packet is sent 1 to 5 times: one time-out per transmission.
    int transmissions = ReadIniInt("Server", "TFTPMaxTransmits", 3);
    // Out-of-range values are clamped, for example 0 becomes 1, and the change is logged.
    const int used = std::clamp(transmissions, 1, maximumTransmissions);
    m_transmissions = used;
    if (used != transmissions)
        LogText("TFTPMaxTransmits %d out of range - using %d.", transmissions, used);
    for (int k = 0; k < used; ++k)
    {
        std::string key = FormatText("TFTPt%d", k);
        // Keys TFTPt0 to TFTPt(used-1) give seconds, 10 by default; negative values become 0, and
        // the result is stored in milliseconds.
        m_timeouts[k] = static_cast<DWORD>(std::max(ReadIniInt("Server", key.c_str(), 10), 0)) * 1000;
    }

    // Both limits are at least 1, so one transfer can always run.
    m_maximumTransfers = std::max(ReadIniInt("Server", "TFTPMaxTransfers", defaultMaximumTransfers), 1);
    m_maximumTransfersPerClient =
        std::max(ReadIniInt("Server", "TFTPMaxTransfersPerClient", defaultMaximumTransfersPerClient), 1);
    m_refusalLogged = false;
    m_refusalsNotLogged = 0;
    m_replacementLogged = false;
    m_replacementsNotLogged = 0;
    ForgetIgnored();

    // Port 69 by default, bound to every local address.
    if (BindPort("tftp", ReadIniInt("Server", "TFTPPort", 69), INADDR_ANY, false) != 0)
    {
        LogText("Error starting TFTP server.");
        CloseSockets();
        return FALSE;
    }
    LogText("TFTP server started.");
    NotifyOn();
    return TRUE;
}

void CTftpServer::Stop()
{
    CloseSockets();
    LogText("TFTP server stopped.");
    // The bound socket closes first, so no new request arrives while the transfers are being
    // closed.
    CloseAllTransfers();
    StopWorkers();
}

bool CTftpServer::Owns(SOCKET s) const
{
    if (OwnsBoundSocket(s))
        return true;
    // The bound socket, or the socket of any open transfer.
    return std::any_of(m_transfers.begin(), m_transfers.end(),
                       [s](const std::unique_ptr<CTftpTransfer>& transfer) { return transfer->socket == s; });
}

CTftpTransfer* CTftpServer::FindTransfer(SOCKET s)
{
    for (const std::unique_ptr<CTftpTransfer>& transfer : m_transfers)
        if (transfer->socket == s)
            return transfer.get();
    return nullptr;
}

void CTftpServer::CloseTransfer(CTftpTransfer& transfer)
{
    // Calling it twice does nothing more, which lets a callback close a transfer that its caller
    // closes again.
    if (transfer.closed)
        return;
    // Taken back from its worker first: from then on only this thread has it.
    if (transfer.worker >= 0)
    {
        Worker& worker = *m_workers[static_cast<size_t>(transfer.worker)];
        worker.Remove(transfer);
        --worker.assigned;
        transfer.worker = -1;
    }
    transfer.closed = true;
    // Once the id is gone, DeliverQueued drops anything a worker still queues for this transfer.
    m_transferById.erase(transfer.id);
    if (transfer.timer)
    {
        KillTimer(nullptr, transfer.timer);
        transfer.timer = 0;
    }
    // Notifications stop before the socket closes. Closing the file abandons a write that was
    // never committed.
    WSAAsyncSelect(transfer.socket, m_owner, 0, 0);
    transfer.file.Close();
    closesocket(transfer.socket);
    transfer.socket = INVALID_SOCKET;
    auto found = std::find_if(m_transfers.begin(), m_transfers.end(),
                              [&transfer](const std::unique_ptr<CTftpTransfer>& entry)
                              { return entry.get() == &transfer; });
    if (found != m_transfers.end())
    {
        std::unique_ptr<CTftpTransfer> closed = std::move(*found);
        m_transfers.erase(found);
        // The object is passed to ReleaseLater instead of being destroyed here, because callers
        // such as Dispatch and Exchange read transfer.closed after a callback may have closed the
        // transfer.
        ReleaseLater(std::move(closed));
    }
}

void CTftpServer::CloseAllTransfers()
{
    // CloseTransfer always removes the front entry, so the loop ends.
    while (!m_transfers.empty())
        CloseTransfer(*m_transfers.front());
}

void CTftpServer::HandleDatagram(SOCKET s)
{
    if (OwnsBoundSocket(s))
    {
        if (ReadDatagram(s) == SOCKET_ERROR)
            return;
        // Only a request opens a transfer.
        int opcode = m_receivedLength >= 2 ? ReadWord(m_receiveBuffer) : 0;
        if (opcode != TFTP_RRQ && opcode != TFTP_WRQ)
        {
            // DATA, ACK or ERROR sent to the bound socket is dropped without a word; only opcodes
            // outside 1 to TFTP_ERROR are logged.
            if (opcode == 0 || opcode > TFTP_ERROR)
                LogIgnored(m_peer.sin_addr.s_addr,
                           FormatText("Invalid TFTP opcode %d, received from node %s", opcode,
                                      AddressText(m_peer.sin_addr.s_addr).c_str()));
            return;
        }
        // May close the oldest unacknowledged transfer to make room, or refuse the request with an
        // ERROR.
        if (!AdmitTransfer(s, m_peer))
            return;
        SOCKET transferSocket = socket(AF_INET, SOCK_DGRAM, 0);
        if (transferSocket == INVALID_SOCKET)
        {
            LogText("Error creating client socket.");
            LogSocketError();
            return;
        }
        // Port 0 lets the system pick a fresh port, so each transfer talks from a port of its own.
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = INADDR_ANY;
        if (bind(transferSocket, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
        {
            LogText("Can't bind to local address.");
            LogSocketError();
            closesocket(transferSocket);
            return;
        }
        auto transfer = std::make_unique<CTftpTransfer>();
        transfer->socket = transferSocket;
        transfer->peer = m_peer;
        // Ids start from m_nextTransferId and only grow, so an id never names two transfers.
        transfer->id = m_nextTransferId++;
        m_transferById[transfer->id] = transfer.get();
        // The newest transfer goes to the front; OldestUnconfirmedTransfer walks from the back.
        m_transfers.push_front(std::move(transfer));
        DumpPacket("TFTP RCV SRV: ", m_receiveBuffer, m_receivedLength, m_peer.sin_addr.s_addr);
        Dispatch(*m_transfers.front());
        return;
    }

    CTftpTransfer* transfer = FindTransfer(s);
    if (!transfer || ReadDatagram(s) == SOCKET_ERROR)
        return;
    if (!SamePeer(m_peer, transfer->peer))
    {
        // Someone else's datagram: answered, the transfer left alone. An
        // ERROR is not answered, so that two servers never trade errors.
        if (m_receivedLength < 2 || ReadWord(m_receiveBuffer) != TFTP_ERROR)
            SendErrorTo(s, m_peer, 5, "Unknown transfer ID");
        return;
    }
    DumpPacket("TFTP RCV CLI: ", m_receiveBuffer, m_receivedLength, m_peer.sin_addr.s_addr);
    Dispatch(*transfer);
}

void CTftpServer::StartTimer(CTftpTransfer& transfer)
{
    // The interval matches the transfer's current transmission count: TFTPt0 for the first send,
    // TFTPt1 after one time-out, and so on.
    transfer.timer = SetTimer(nullptr, 0, m_timeouts[transfer.count], TftpTimerProc);
}

int CTftpServer::Exchange(CTftpTransfer& transfer, const BYTE* packet, int length)
{
    // Runs on the server's thread and on workers. Outgoing picks the buffer of the calling thread,
    // and built is cleared so that only a packet built by this exchange is kept for
    // retransmission.
    CTftpOutgoing& outgoing = Outgoing();
    int opcode = length >= 2 ? ReadWord(packet) : 0;
    int result = 0;
    outgoing.built = false;
    if (opcode == 0 || opcode > TFTP_ERROR)
        Ignored(transfer, FormatText("Invalid TFTP opcode %d, received from node %s", opcode,
                                     AddressText(transfer.peer.sin_addr.s_addr).c_str()));
    else
    {
        // The row is the transfer's state, which SendAck and SendData set to the opcode they sent,
        // and the column is the received opcode minus 1. The clamp keeps any state value inside
        // the table.
        Handler handler = TFTP_STATE_TABLE[std::clamp(transfer.state, 0, 5)][opcode - 1];
        result = (this->*handler)(transfer, packet + 2, length - 2);
    }
    if (transfer.closed)
        return -1; // a callback stopped the server meanwhile
    // Ignore builds nothing, so an ignored datagram leaves the previous packet saved for
    // retransmission.
    if (result >= 0 && outgoing.built)
        transfer.savedPacket.assign(outgoing.data, outgoing.data + outgoing.length);
    return result;
}

void CTftpServer::Dispatch(CTftpTransfer& transfer)
{
    // The pending time-out is cancelled before handling; a new one starts once the answer has gone
    // out.
    if (transfer.timer)
    {
        KillTimer(nullptr, transfer.timer);
        transfer.timer = 0;
    }
    int result = Exchange(transfer, m_receiveBuffer, m_receivedLength);
    if (transfer.closed)
        return; // a callback stopped the server meanwhile
    if (result < 0)
    {
        CloseTransfer(transfer);
        return;
    }
    // After handOffBlock blocks, a worker takes over the transfer. When no worker can take it, the
    // transfer stays on the server's thread.
    if (transfer.block >= handOffBlock && HandOff(transfer))
        return;
    // Also turns notifications back on when HandOff turned them off and then failed.
    if (WSAAsyncSelect(transfer.socket, m_owner, WM_SOCKET_NOTIFY, FD_READ) == SOCKET_ERROR)
    {
        LogSocketError();
        CloseTransfer(transfer);
        return;
    }
    StartTimer(transfer);
}

bool CTftpServer::HandOff(CTftpTransfer& transfer)
{
    // The worker with the fewest transfers, or a new one while every worker
    // has one and there may be more.
    int chosen = -1;
    // Example: workers with 2 and 1 transfers give the second one; since it is busy and the limit
    // allows, a new worker is started instead. When that worker fails to start, the second one is
    // kept.
    for (size_t i = 0; i < m_workers.size(); ++i)
        if (chosen < 0 || m_workers[i]->assigned < m_workers[static_cast<size_t>(chosen)]->assigned)
            chosen = static_cast<int>(i);
    if ((chosen < 0 || m_workers[static_cast<size_t>(chosen)]->assigned > 0) &&
        m_workers.size() < static_cast<size_t>(maximumWorkers))
    {
        auto worker = std::make_unique<Worker>(*this);
        if (worker->Start())
        {
            m_workers.push_back(std::move(worker));
            chosen = static_cast<int>(m_workers.size()) - 1;
        }
    }
    if (chosen < 0)
        return false; // carried on here, as without workers
    Worker& worker = *m_workers[static_cast<size_t>(chosen)];
    // The socket's notification goes (a selected socket is already
    // non-blocking); the worker waits on it from now on.
    WSAAsyncSelect(transfer.socket, m_owner, 0, 0);
    // When Add fails, Dispatch turns the socket's notifications back on and starts the timer as
    // usual.
    if (!worker.Add(transfer))
        return false;
    transfer.worker = chosen;
    ++worker.assigned;
    return true;
}

void CTftpServer::StopWorkers()
{
    // The queue is cleared afterwards, because it may hold reports about transfers that no longer
    // exist.
    m_workers.clear(); // each joins its thread
    std::lock_guard lock(m_queueMutex);
    m_queue.clear();
}

void CTftpServer::Enqueue(std::vector<Queued>& batch)
{
    bool post;
    {
        std::lock_guard lock(m_queueMutex);
        // Swapping into an empty queue moves the whole batch without copying it.
        if (m_queue.empty())
            m_queue.swap(batch);
        else
            std::move(batch.begin(), batch.end(), std::back_inserter(m_queue));
        // Only the first batch after a delivery posts a message; later batches just join the
        // queue.
        post = !m_queuePosted;
        m_queuePosted = true;
    }
    // Left empty either way: after the swap it holds the former empty queue, and after the move
    // only moved-from items.
    batch.clear();
    // One message for as many events as are queued until it is handled.
    if (post)
        PostMessage(m_owner, WM_TFTP_EVENTS, 0, 0);
}

void CTftpServer::DeliverQueued()
{
    std::vector<Queued> queued;
    {
        std::lock_guard lock(m_queueMutex);
        // Taken out under the lock and delivered without it, since CloseTransfer takes a worker's
        // mutex and callbacks may run. m_queuePosted is cleared first, so a batch queued during
        // delivery posts a new message.
        queued.swap(m_queue);
        m_queuePosted = false;
    }
    for (const Queued& item : queued)
    {
        // What a closed transfer queued is dropped, as a closed transfer
        // reports nothing more.
        auto found = m_transferById.find(item.transfer);
        if (found == m_transferById.end())
            continue;
        switch (item.kind)
        {
        case Queued::Event:
            Report(item.code, item.value, item.hasText ? item.text.c_str() : nullptr);
            break;
        case Queued::LogLine:
            WriteLogLine(item.text.c_str());
            break;
        case Queued::IgnoredLine:
            LogIgnored(item.address, item.text);
            break;
        case Queued::Finished:
            // The transfer is found through m_transferById, so a Finished item for a transfer
            // already closed does nothing.
            CloseTransfer(*found->second);
            break;
        }
    }
}

CTftpOutgoing& CTftpServer::Outgoing()
{
    return Worker::current ? Worker::current->outgoing : m_outgoing;
}

void CTftpServer::ReportEvent(CTftpTransfer& transfer, int code, int value, const char* text)
{
    if (Worker* worker = Worker::current)
    {
        Queued event;
        event.transfer = transfer.id;
        event.code = code;
        event.value = value;
        // hasText keeps a null text apart from an empty one when the event is delivered later.
        event.hasText = text != nullptr;
        if (text)
            event.text = text;
        worker->batch.push_back(std::move(event));
        return;
    }
    Report(code, value, text);
}

void CTftpServer::Log(CTftpTransfer* transfer, const char* format, ...)
{
    // Formatting may change errno, and callers log while an error is still pending.
    int savedErrno = errno;
    va_list arguments;
    va_start(arguments, format);
    char fixed[256];
    va_list copy;
    va_copy(copy, arguments);
    int length = std::vsnprintf(fixed, sizeof fixed, format, copy);
    va_end(copy);
    std::string text;
    // Messages under 256 characters use the fixed buffer. A longer one, for example 300
    // characters, is formatted a second time into a string of length+1, using the original
    // argument list because the first pass used its copy. A formatting error leaves the text
    // empty.
    if (length > 0 && static_cast<size_t>(length) < sizeof fixed)
        text.assign(fixed, static_cast<size_t>(length));
    else if (length > 0)
    {
        text.assign(static_cast<size_t>(length) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, arguments);
        text.resize(static_cast<size_t>(length));
    }
    va_end(arguments);
    errno = savedErrno;
    LogLine(transfer, text);
}

void CTftpServer::LogLine(CTftpTransfer* transfer, const std::string& line)
{
    if (Worker* worker = Worker::current)
    {
        Queued logged;
        logged.kind = Queued::LogLine;
        // A line without a transfer is queued with id 0.
        logged.transfer = transfer ? transfer->id : 0;
        logged.text = line;
        worker->batch.push_back(std::move(logged));
        return;
    }
    WriteLogLine(line.c_str());
}

void CTftpServer::Dump(CTftpTransfer* transfer, const char* label, const BYTE* packet, int length,
                       DWORD address)
{
    if (!Library().debug)
        return;
    // Only on a worker are the dump lines produced here and queued one by one.
    if (!Worker::current)
    {
        DumpPacket(label, packet, length, address);
        return;
    }
    for (const std::string& line : PacketDumpLines(label, packet, length, address))
        LogLine(transfer, line);
}

void CTftpServer::Ignored(CTftpTransfer& transfer, const std::string& line)
{
    if (Worker* worker = Worker::current)
    {
        Queued ignored;
        ignored.kind = Queued::IgnoredLine;
        ignored.transfer = transfer.id;
        ignored.text = line;
        ignored.address = transfer.peer.sin_addr.s_addr;
        worker->batch.push_back(std::move(ignored));
        return;
    }
    LogIgnored(transfer.peer.sin_addr.s_addr, line);
}

void CTftpServer::SendPacket(CTftpTransfer* transfer, SOCKET s, const sockaddr_in& to, const BYTE* data,
                             int length)
{
    // On the server's thread, SendDatagram sends to m_peer, so the peer is set first. A worker
    // sends directly and never touches m_peer.
    if (!Worker::current)
    {
        m_peer = to;
        SendDatagram(s, data, length);
        return;
    }
    int sent = SendToWithPacketInfo(s, reinterpret_cast<const char*>(data), length, &to, nullptr);
    // A short or failed send is logged, and the packet is not sent again here.
    if (sent < length)
    {
        Log(transfer, "sendto error - %d sent, %d requested.", sent, length);
        Log(transfer, "Windows sockets error #%d\n", WSAGetLastError());
    }
}

void CTftpServer::OnTimeout(UINT_PTR timer)
{
    // Killed first, since a SetTimer timer would otherwise fire again every interval.
    KillTimer(nullptr, timer);
    // The time-out is reported before the transfer is looked up, so it is reported even when no
    // transfer owns the timer.
    Report(SE_TFTP_TIMEOUT);
    auto found =
        std::find_if(m_transfers.begin(), m_transfers.end(),
                     [timer](const std::unique_ptr<CTftpTransfer>& entry) { return entry->timer == timer; });
    if (found == m_transfers.end())
        return;
    CTftpTransfer& transfer = **found;
    transfer.timer = 0;
    std::string peerText = AddressText(transfer.peer.sin_addr.s_addr);
    LogText("TFTP Timeout for node %s", peerText.c_str());
    ++transfer.count;
    // Same limit as Worker::Expire: with m_transmissions 3, the third time-out closes the
    // transfer.
    if (transfer.count >= m_transmissions)
    {
        LogText("TFTP Error - Maximum retransmits exceeded, closing connection");
        Report(SE_TFTP_FAILED, 0, "Transfer timed out");
        CloseTransfer(transfer);
        return;
    }
    LogText("Retransmitting last packet");
    // LogText and DumpPacket are each followed by a check of closed, because the transfer may have
    // been closed while they ran.
    if (transfer.closed)
        return;
    m_peer = transfer.peer;
    DumpPacket("TFTP RE-XMT:  ", transfer.savedPacket.data(), static_cast<int>(transfer.savedPacket.size()),
               transfer.peer.sin_addr.s_addr);
    if (transfer.closed)
        return;
    SendDatagram(transfer.socket, transfer.savedPacket.data(), static_cast<int>(transfer.savedPacket.size()));
    // The next interval follows the increased count.
    StartTimer(transfer);
}

int CTftpServer::Ignore(CTftpTransfer&, const BYTE*, int)
{
    // Returns 0 and builds nothing, so the transfer and its saved packet are left as they were.
    return 0;
}

int CTftpServer::ReadRequest(CTftpTransfer& transfer, const BYTE* data, int length)
{
    Log(&transfer, "Processing TFTP Read request.");
    ReportEvent(transfer, SE_TFTP_READ_REQUEST);
    // A non-zero result is the negative code that is reported as the failure value and that closes
    // the transfer.
    int result = ParseRequest(transfer, data, length, false);
    if (result != 0)
    {
        ReportEvent(transfer, SE_TFTP_FAILED, result);
        return result;
    }
    if (transfer.closed)
        return -1; // a callback stopped the server
    // Starting from a full lastLength makes an empty file send one DATA block of 0 bytes, instead
    // of ending before anything is sent.
    transfer.lastLength = blockSize;
    transfer.block = 0;
    return SendNextBlock(transfer);
}

int CTftpServer::WriteRequest(CTftpTransfer& transfer, const BYTE* data, int length)
{
    Log(&transfer, "Processing TFTP Write request.");
    ReportEvent(transfer, SE_TFTP_WRITE_REQUEST);
    int result = ParseRequest(transfer, data, length, true);
    if (result != 0)
    {
        ReportEvent(transfer, SE_TFTP_FAILED, result);
        return result;
    }
    if (transfer.closed)
        return -1; // a callback stopped the server
    // Block 1 is the first DATA expected; ACK 0 answers the request.
    transfer.block = 1;
    SendAck(transfer, 0);
    return 0;
}

int CTftpServer::SendNextBlock(CTftpTransfer& transfer)
{
    // A new block starts with a fresh transmission count.
    transfer.count = 0;
    // The data is read straight into the outgoing buffer after the 4-byte header that SendData
    // writes.
    int read = transfer.file.Read(Outgoing().data + 4, blockSize);
    if (read < 0)
    {
        SendError(transfer, 0, "Error reading file.");
        ReportEvent(transfer, SE_TFTP_FAILED, 0, "File read failed");
        return -1;
    }
    // Example: a file of exactly 2×blockSize bytes sends two full blocks, then an empty block 3
    // (read 0 with lastLength full). Once block 3 is acknowledged, read 0 with lastLength 0
    // completes the transfer.
    if (read == 0 && transfer.lastLength < blockSize)
    {
        Log(&transfer, "Operation complete.");
        ReportEvent(transfer, SE_TFTP_COMPLETE);
        return -1;
    }
    transfer.lastLength = read;
    ++transfer.block;
    SendData(transfer, transfer.block, read);
    return 0;
}

int CTftpServer::AckReceived(CTftpTransfer& transfer, const BYTE* data, int length)
{
    if (length < 2)
        return 0;
    WORD received = ReadWord(data);
    WORD current = transfer.block;
    WORD previous = static_cast<WORD>(current - 1);
    // Only the ACK of the block just sent moves on. Any other ACK, including a repeat of the
    // previous one, returns 0 without resending, so the time-out restarts with the same count.
    if (received == current)
        return SendNextBlock(transfer);
    if (received < previous)
        Log(&transfer, "Error - recvblknum < nextblknum - 1");
    else if (received > current)
        Log(&transfer, "recvblknum > nextblknum");
    return 0;
}

int CTftpServer::DataReceived(CTftpTransfer& transfer, const BYTE* data, int length)
{
    if (length < 2)
        return 0;
    WORD received = ReadWord(data);
    int count = length - 2;
    // Reported for every DATA, repeated blocks included, before the length is checked.
    ReportEvent(transfer, SE_TFTP_BLOCK, 0, std::to_string(received).c_str());
    if (transfer.closed)
        return -1; // a callback stopped the server
    if (count > blockSize)
    {
        SendError(transfer, 4, "Illegal TFTP operation");
        ReportEvent(transfer, SE_TFTP_FAILED, 0, "Data block too long");
        return -1;
    }
    // A block shorter than blockSize, even an empty one, ends the transfer.
    bool last = count < blockSize;
    // A repeated block is not written again, but it is acknowledged again below.
    if (received == transfer.block)
    {
        transfer.count = 0;
        ++transfer.block;
        // The final short block commits the file, so only a transfer that reaches its last block
        // replaces the file's contents.
        if ((count > 0 && !transfer.file.Write(data + 2, count)) || (last && !transfer.file.Commit()))
        {
            SendError(transfer, 3, "Disk full or allocation exceeded");
            ReportEvent(transfer, SE_TFTP_FAILED, 0, "File write failed");
            return -1;
        }
    }
    else if (last)
        Log(&transfer, "Write of %s incomplete - file left as it was.",
            EscapedText(transfer.fileName).c_str());
    SendAck(transfer, received);
    // After the last ACK, a negative result closes the transfer; a lost final ACK is not sent
    // again.
    return last ? -1 : 0;
}

int CTftpServer::ErrorReceived(CTftpTransfer& transfer, const BYTE* data, int length)
{
    Log(&transfer, "TFTP Error packet received from node %s, error code %d",
        AddressText(transfer.peer.sin_addr.s_addr).c_str(), length >= 2 ? ReadWord(data) : -1);
    return -1;
}

int CTftpServer::ParseRequest(CTftpTransfer& transfer, const BYTE* data, int length, bool write)
{
    std::string peerText = AddressText(transfer.peer.sin_addr.s_addr);
    bool restricted = ReadIniInt("Server", "restricted_tftp", 0) == 1;
    // In restricted mode, a client needs a non-zero entry under "TFTP Clients" keyed by its dotted
    // address.
    if (restricted && ReadIniInt("TFTP Clients", peerText.c_str(), 0) == 0)
    {
        Log(&transfer, "Request denied - unrecognized client IP address - %s", peerText.c_str());
        return -3;
    }

    const char* text = reinterpret_cast<const char*>(data);
    // The name has to end with a NUL inside the packet. Example: "boot.img\0OCTET\0" gives name
    // "boot.img" and mode "octet".
    const char* nameEnd = length > 0 ? static_cast<const char*>(std::memchr(text, 0, length)) : nullptr;
    if (!nameEnd)
    {
        Log(&transfer, "Invalid filename");
        return -41;
    }
    std::string name(text, nameEnd);
    const char* modeText = nameEnd + 1;
    // When the name's NUL is the last byte, rest is 0 and the mode is reported as missing.
    int rest = length - static_cast<int>(modeText - text);
    const char* modeEnd = rest > 0 ? static_cast<const char*>(std::memchr(modeText, 0, rest)) : nullptr;
    if (!modeEnd)
    {
        Log(&transfer, "Invalid mode");
        return -42;
    }
    if (name.size() > maximumNameLength)
    {
        // Refused whole: a shortened name would be another file.
        Log(&transfer, "Invalid filename");
        SendError(transfer, 0, "File name too long");
        return -41;
    }
    std::string mode(modeText, modeEnd);
    for (char& c : mode)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (mode == "netascii")
        Log(&transfer, "Netascii Mode not supported - setting mode to octet.");
    else if (mode != "octet")
    {
        SendError(transfer, 4, "Invalid transfer mode requested(not netascii or octet)");
        return -42;
    }
    transfer.mode = "octet";
    transfer.fileName = name;

    // A write always needs "W"; in restricted mode a read needs "R" or "W".
    if (restricted || write)
    {
        std::string access = ReadIniString("Access", name.c_str());
        // Only the first letter of the Access value counts, and its case matters.
        char letter = access.empty() ? '\0' : access[0];
        bool allowed = write ? letter == 'W' : (letter == 'R' || letter == 'W');
        if (!allowed)
        {
            SendError(transfer, 2, "File access violation");
            return -2;
        }
    }
    TftpPathCheck check = write ? ResolveTftpWrite(name) : ResolveTftpRead(name);
    if (!check.allowed)
    {
        SendError(transfer, 2, "File access violation");
        return -2;
    }

    bool opened = write ? transfer.file.CreateForWrite(check.path, check.root)
                        : transfer.file.OpenForRead(check.path, check.root);
    // Peer and file are reported after the open attempt, whether it succeeded or not.
    ReportEvent(transfer, SE_TFTP_PEER, 0, peerText.c_str());
    ReportEvent(transfer, SE_TFTP_FILE, 0, name.c_str());
    // A refusal by the opener (not regular, outside the root, or a link loop) is answered as an
    // access violation; any other failure as "not found".
    if (!opened && transfer.file.NotRegular())
    {
        SendError(transfer, 2, "File access violation");
        Log(&transfer, "OpenFile error code: %X", static_cast<unsigned>(transfer.file.OpenError()));
        return -2;
    }
    if (!opened)
    {
        SendError(transfer, 1, FormatText("File '%s' not found.", name.c_str()).c_str());
        Log(&transfer, "OpenFile error code: %X", static_cast<unsigned>(transfer.file.OpenError()));
        return -1;
    }
    Log(&transfer, write ? "Receiving file %s from node %s" : "Sending file %s to node %s",
        EscapedText(name).c_str(), peerText.c_str());
    return 0;
}

bool CTftpServer::AdmitTransfer(SOCKET s, const sockaddr_in& requester)
{
    // A copy: sending changes the last datagram's peer, which the caller passes.
    const sockaddr_in peer = requester;
    // Counted by address only, so transfers from different ports of one host share the per-client
    // limit.
    const int fromPeer =
        static_cast<int>(std::count_if(m_transfers.begin(), m_transfers.end(),
                                       [&peer](const std::unique_ptr<CTftpTransfer>& transfer)
                                       { return transfer->peer.sin_addr.s_addr == peer.sin_addr.s_addr; }));
    const int total = static_cast<int>(m_transfers.size());
    if (total < m_maximumTransfers && fromPeer < m_maximumTransfersPerClient)
        return true;

    // A flood of requests that are never acknowledged holds the places only
    // until their first time-out: then a new request takes the oldest one's.
    // A transfer its peer has answered is never given up.
    CTftpTransfer* oldest = fromPeer < m_maximumTransfersPerClient ? OldestUnconfirmedTransfer() : nullptr;
    if (oldest)
    {
        const ULONGLONG now = AfxGetTickCount64();
        // At most one replacement line per refusalLogInterval, carrying the count of replacements
        // made since the last line.
        if (!m_replacementLogged || now - m_lastReplacementLogged >= refusalLogInterval)
        {
            LogText(
                "TFTP transfer to node %s not acknowledged - its place goes to node %s (%u more since the "
                "last report).",
                AddressText(oldest->peer.sin_addr.s_addr).c_str(), AddressText(peer.sin_addr.s_addr).c_str(),
                m_replacementsNotLogged);
            m_replacementLogged = true;
            m_lastReplacementLogged = now;
            m_replacementsNotLogged = 0;
        }
        else
            ++m_replacementsNotLogged;
        SendErrorTo(oldest->socket, oldest->peer, 0, "Too many transfers in progress - try again later",
                    false);
        CloseTransfer(*oldest);
        // Sending the ERROR changed m_peer to the old transfer's peer; HandleDatagram reads m_peer
        // for the new transfer.
        m_peer = peer;
        Report(SE_TFTP_FAILED, 0, "Transfer not acknowledged");
        return OwnsBoundSocket(s); // unless the callback stopped the server
    }

    // Answered at once and holding nothing: no socket, no file, no timer.
    SendErrorTo(s, peer, 0, "Too many transfers in progress - try again later", false);

    const ULONGLONG now = AfxGetTickCount64();
    if (!m_refusalLogged || now - m_lastRefusalLogged >= refusalLogInterval)
    {
        LogText("TFTP request from node %s refused - %d transfers in progress, %d from that node (%u more "
                "refused since the last report).",
                AddressText(peer.sin_addr.s_addr).c_str(), total, fromPeer, m_refusalsNotLogged);
        m_refusalLogged = true;
        m_lastRefusalLogged = now;
        m_refusalsNotLogged = 0;
    }
    else
        ++m_refusalsNotLogged;
    return false;
}

CTftpTransfer* CTftpServer::OldestUnconfirmedTransfer()
{
    // New transfers are put at the front: the oldest are at the back. Those
    // on a worker are past their first blocks.
    for (auto entry = m_transfers.rbegin(); entry != m_transfers.rend(); ++entry)
    {
        CTftpTransfer& transfer = **entry;
        // Unconfirmed means not on a worker, still at its first block, and already timed out at
        // least once.
        if (!transfer.closed && transfer.worker < 0 && transfer.block <= 1 && transfer.count >= 1)
            return &transfer;
    }
    return nullptr;
}

void CTftpServer::Transmit(SOCKET s, const sockaddr_in& to, const char* label, CTftpTransfer* transfer)
{
    CTftpOutgoing& outgoing = Outgoing();
    Dump(transfer, label, outgoing.data, outgoing.length, to.sin_addr.s_addr);
    SendPacket(transfer, s, to, outgoing.data, outgoing.length);
}

void CTftpServer::SendAck(CTftpTransfer& transfer, WORD block)
{
    CTftpOutgoing& outgoing = Outgoing();
    WriteWord(outgoing.data, TFTP_ACK);
    WriteWord(outgoing.data + 2, block);
    outgoing.length = 4;
    Transmit(transfer.socket, transfer.peer, "TFTP XMT ACK: ", &transfer);
    // The state selects the row of TFTP_STATE_TABLE for the next datagram.
    transfer.state = TFTP_ACK;
    // Marks the ACK for Exchange to save for retransmission.
    outgoing.built = true;
}

void CTftpServer::SendData(CTftpTransfer& transfer, WORD block, int dataLength)
{
    ReportEvent(transfer, SE_TFTP_BLOCK, 0, std::to_string(block).c_str());
    // The BLOCK report may run a callback that closes the transfer, so nothing is sent after that.
    if (transfer.closed)
        return;
    CTftpOutgoing& outgoing = Outgoing();
    WriteWord(outgoing.data, TFTP_DATA);
    WriteWord(outgoing.data + 2, block);
    outgoing.length = dataLength + 4;
    Transmit(transfer.socket, transfer.peer, "TFTP XMT DAT: ", &transfer);
    transfer.state = TFTP_DATA;
    outgoing.built = true;
}

void CTftpServer::SendError(CTftpTransfer& transfer, int code, const char* text)
{
    SendErrorTo(transfer.socket, transfer.peer, code, text, true, &transfer);
    // Marked as built, but Exchange saves it only when the handler's result is not negative.
    Outgoing().built = true;
}

void CTftpServer::SendErrorTo(SOCKET s, const sockaddr_in& to, int code, const char* text, bool log,
                              CTftpTransfer* transfer)
{
    if (log)
    {
        const std::string logged = EscapedText(text);
        LogLine(transfer, logged);
        Log(transfer, "Sending error code %d = %s", code, logged.c_str());
    }
    CTftpOutgoing& outgoing = Outgoing();
    // The text is cut to fit the 4-byte header and the final NUL. Example: "Unknown transfer ID"
    // (19 characters) gives a 24-byte packet.
    size_t textLength = std::min(std::strlen(text), sizeof outgoing.data - 5);
    WriteWord(outgoing.data, TFTP_ERROR);
    WriteWord(outgoing.data + 2, code);
    std::memcpy(outgoing.data + 4, text, textLength);
    outgoing.data[4 + textLength] = 0;
    outgoing.length = static_cast<int>(textLength) + 5;
    Transmit(s, to, "TFTP XMT ERR: ", transfer);
}
