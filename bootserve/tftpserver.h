// The TFTP server (octet mode): one socket per transfer, retransmission on
// thread timers, access rules from BOOTP.INI. Requests are answered on the
// server's thread; a transfer that goes on past its first blocks is carried
// on by a worker thread, whose events and log lines come back to the
// server's thread in order.
#pragma once

#include "bootserve/udpserver.h"
#include "platform/afx/afxsave.h"

#include <atomic>
#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

// The message that tells the hidden window of events queued by the workers.
#define WM_TFTP_EVENTS (WM_USER + 2)

// The file of a transfer. A written file is saved through CAfxSaveFile: it
// replaces the target only when the transfer is complete.
class CTftpFile
{
public:
    CTftpFile() = default;
    ~CTftpFile() { Close(); }
    CTftpFile(const CTftpFile&) = delete;
    CTftpFile& operator=(const CTftpFile&) = delete;

    // Only regular files are read or replaced: anything else (a directory, a
    // FIFO, a device) is refused without blocking, and NotRegular() says so.
    // With a root, the file must lie below it: a read checks where the opened
    // file is, a write opens below the root without following a link in the
    // last component; a file elsewhere counts as not regular.
    bool OpenForRead(const std::string& path, const std::string& root = std::string());
    bool CreateForWrite(const std::string& path, const std::string& root = std::string());
    // Bytes read (0 at the end), or -1 on a read error.
    int Read(BYTE* buffer, int count);
    bool Write(const BYTE* data, int count);
    // Puts a written file in place of the target.
    bool Commit();
    // Closes; an uncommitted written file is thrown away.
    void Close();
    int OpenError() const { return m_openError; }
    bool NotRegular() const { return m_notRegular; }

private:
    std::FILE* m_file = nullptr;
    std::string m_path;
    std::unique_ptr<CAfxSaveFile> m_save; // the save of a written file
    int m_openError = 0;
    bool m_notRegular = false;
};

enum TftpOpcode
{
    TFTP_RRQ = 1,
    TFTP_WRQ = 2,
    TFTP_DATA = 3,
    TFTP_ACK = 4,
    TFTP_ERROR = 5,
};

struct CTftpTransfer
{
    CTftpFile file;
    int state = 0; // opcode of the last packet sent: 0 none, TFTP_DATA or TFTP_ACK
    WORD block = 0;
    std::string fileName; // as requested
    std::string mode = "octet";
    int lastLength = 512;
    SOCKET socket = INVALID_SOCKET;
    int count = 0;
    sockaddr_in peer{};
    std::vector<BYTE> savedPacket;
    UINT_PTR timer = 0;
    bool closed = false;
    // Set on the server's thread: the number that names the transfer in
    // queued events, and the worker that carries it on (-1: none).
    ULONGLONG id = 0;
    int worker = -1;
    // The worker's time-out: tick count at which the saved packet is due again.
    ULONGLONG deadline = 0;
};

// One datagram being built for sending.
struct CTftpOutgoing
{
    BYTE data[CUdpServer::receiveBufferSize] = {};
    int length = 0;
    bool built = false;
};

class CTftpServer : public CUdpServer
{
public:
    explicit CTftpServer(HWND owner);
    ~CTftpServer() override;

    static constexpr int maximumTransmissions = 5;
    static constexpr int blockSize = 512;
    // Transfers in progress at once, in all and from one client address
    // ([Server] TFTPMaxTransfers, TFTPMaxTransfersPerClient): enough for a
    // site of a few hundred routers loading together, within the process's
    // descriptors (each transfer holds a socket and a file).
    static constexpr int defaultMaximumTransfers = 256;
    static constexpr int defaultMaximumTransfersPerClient = 8;
    // Refusals are logged at most once in this time, with how many followed.
    static constexpr ULONGLONG refusalLogInterval = ignoredLogInterval;

    BOOL Start(ServerEventCallback callback);
    void Stop();
    // A datagram on the port socket or on one of the transfer sockets.
    void HandleDatagram(SOCKET s);
    void OnTimeout(UINT_PTR timer);
    bool Owns(SOCKET s) const;
    void CloseAllTransfers();

    int TransferCount() const { return static_cast<int>(m_transfers.size()); }

    // A transfer is handed to a worker when it reaches this block.
    static constexpr WORD handOffBlock = 16;
    // Workers are started as transfers come, one per transfer up to this
    // many; further transfers share them. Many lock-step transfers go
    // fastest each on its own thread, as a busy machine shares its cores
    // out by thread.
    static constexpr int maximumWorkers = 32;
    // Delivers the events the workers queued (on the server's thread).
    void DeliverQueued();

    using Handler = int (CTftpServer::*)(CTftpTransfer& transfer, const BYTE* data, int length);
    static const Handler TFTP_STATE_TABLE[6][5];

private:
    class Worker;
    friend class Worker;

    // An event, log line or end of a transfer queued by a worker.
    struct Queued
    {
        enum Kind
        {
            Event,
            LogLine,
            IgnoredLine,
            Finished,
        };
        Kind kind = Event;
        ULONGLONG transfer = 0;
        int code = 0;
        int value = 0;
        bool hasText = false;
        std::string text;
        DWORD address = 0;
    };

    void Dispatch(CTftpTransfer& transfer);
    // Runs the handler of the received packet and keeps a built packet for
    // retransmission. The handler's result: below 0 ends the transfer.
    int Exchange(CTftpTransfer& transfer, const BYTE* packet, int length);
    bool HandOff(CTftpTransfer& transfer);
    void StopWorkers();
    void Enqueue(std::vector<Queued>& batch);
    // Events and log lines: delivered at once on the server's thread, queued
    // on a worker's.
    void ReportEvent(CTftpTransfer& transfer, int code, int value = 0, const char* text = nullptr);
    void Log(CTftpTransfer* transfer, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void LogLine(CTftpTransfer* transfer, const std::string& line);
    void Dump(CTftpTransfer* transfer, const char* label, const BYTE* packet, int length, DWORD address);
    void Ignored(CTftpTransfer& transfer, const std::string& line);
    CTftpOutgoing& Outgoing();
    void CloseTransfer(CTftpTransfer& transfer);
    CTftpTransfer* FindTransfer(SOCKET s);
    void StartTimer(CTftpTransfer& transfer);

    int Ignore(CTftpTransfer& transfer, const BYTE* data, int length);
    int ReadRequest(CTftpTransfer& transfer, const BYTE* data, int length);
    int WriteRequest(CTftpTransfer& transfer, const BYTE* data, int length);
    int AckReceived(CTftpTransfer& transfer, const BYTE* data, int length);
    int DataReceived(CTftpTransfer& transfer, const BYTE* data, int length);
    int ErrorReceived(CTftpTransfer& transfer, const BYTE* data, int length);
    int ParseRequest(CTftpTransfer& transfer, const BYTE* data, int length, bool write);
    int SendNextBlock(CTftpTransfer& transfer);

    void SendAck(CTftpTransfer& transfer, WORD block);
    void SendData(CTftpTransfer& transfer, WORD block, int dataLength);
    void SendError(CTftpTransfer& transfer, int code, const char* text);
    // The ERROR packet to the peer, logged unless log is false.
    void SendErrorTo(SOCKET s, const sockaddr_in& to, int code, const char* text, bool log = true,
                     CTftpTransfer* transfer = nullptr);
    void Transmit(SOCKET s, const sockaddr_in& to, const char* label, CTftpTransfer* transfer);
    void SendPacket(CTftpTransfer* transfer, SOCKET s, const sockaddr_in& to, const BYTE* data, int length);
    // Whether a new transfer for the peer stays within the limits; a refused
    // request is answered with an ERROR from the port socket and logged
    // within the log interval. At the total limit, the oldest transfer that
    // is still unconfirmed past its first time-out gives its place up.
    bool AdmitTransfer(SOCKET s, const sockaddr_in& peer);
    // The oldest transfer whose peer has not confirmed its first block and
    // whose first time-out has passed; NULL when there is none.
    CTftpTransfer* OldestUnconfirmedTransfer();

    // Read by the workers as well.
    std::atomic<int> m_transmissions{3};
    std::atomic<DWORD> m_timeouts[maximumTransmissions] = {10000, 10000, 10000, 10000, 10000};
    CTftpOutgoing m_outgoing;
    std::list<std::unique_ptr<CTftpTransfer>> m_transfers;
    std::unordered_map<ULONGLONG, CTftpTransfer*> m_transferById;
    ULONGLONG m_nextTransferId = 1;
    std::vector<std::unique_ptr<Worker>> m_workers;
    std::mutex m_queueMutex;
    std::vector<Queued> m_queue;
    bool m_queuePosted = false;
    int m_maximumTransfers = defaultMaximumTransfers;
    int m_maximumTransfersPerClient = defaultMaximumTransfersPerClient;
    ULONGLONG m_lastRefusalLogged = 0;
    bool m_refusalLogged = false;
    unsigned m_refusalsNotLogged = 0;
    ULONGLONG m_lastReplacementLogged = 0;
    bool m_replacementLogged = false;
    unsigned m_replacementsNotLogged = 0;
};
