// TFTP transfers: requests, DATA and ACK exchange, retransmission.
#include "bootserve/tftpserver.h"
#include "bootserve/tftpaccess.h"
#include "platform/afx/afxclock.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr size_t maximumNameLength = 127;

void TftpTimerProc(HWND, UINT, UINT_PTR timer, DWORD)
{
    CHandlingScope scope;
    if (CTftpServer* server = Library().tftpServer.get())
        server->OnTimeout(timer);
}

WORD ReadWord(const BYTE* data)
{
    return static_cast<WORD>((data[0] << 8) | data[1]);
}

void WriteWord(BYTE* data, int value)
{
    data[0] = static_cast<BYTE>((value >> 8) & 0xFF);
    data[1] = static_cast<BYTE>(value & 0xFF);
}

bool SamePeer(const sockaddr_in& first, const sockaddr_in& second)
{
    return first.sin_addr.s_addr == second.sin_addr.s_addr && first.sin_port == second.sin_port;
}
} // namespace

// ---------------------------------------------------------------------------
// CTftpFile

bool CTftpFile::OpenForRead(const std::string& path)
{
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
        m_openError = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        m_notRegular = true;
        ::close(descriptor);
        return false;
    }
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags >= 0)
        fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    m_file = fdopen(descriptor, "rb");
    if (!m_file)
    {
        m_openError = errno;
        ::close(descriptor);
        return false;
    }
    m_path = path;
    return true;
}

bool CTftpFile::CreateForWrite(const std::string& path)
{
    Close();
    m_notRegular = false;
    // Only a regular file (or a new name) is replaced.
    struct stat status;
    if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
    {
        m_openError = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        m_notRegular = true;
        return false;
    }
    // A replaced file keeps its permissions; a new one is the owner's only.
    auto save = std::make_unique<CAfxSaveFile>();
    m_openError = save->Open(path.c_str(), TRUE, TRUE);
    if (m_openError != 0)
        return false;
    int descriptor = fcntl(save->GetDescriptor(), F_DUPFD_CLOEXEC, 0);
    m_file = descriptor >= 0 ? fdopen(descriptor, "wb") : nullptr;
    if (!m_file)
    {
        m_openError = errno;
        if (descriptor >= 0)
            ::close(descriptor);
        return false;
    }
    m_path = path;
    m_save = std::move(save);
    return true;
}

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
    return m_file && std::fwrite(data, 1, static_cast<size_t>(count), m_file) == static_cast<size_t>(count);
}

bool CTftpFile::Commit()
{
    if (!m_file || !m_save)
        return false;
    bool written = std::fflush(m_file) == 0;
    written = std::fclose(m_file) == 0 && written;
    m_file = nullptr;
    written = written && m_save->Commit() == 0;
    m_save.reset(); // an uncommitted file is thrown away
    return written;
}

void CTftpFile::Close()
{
    if (m_file)
    {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_save.reset();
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

CTftpServer::~CTftpServer()
{
    CloseAllTransfers();
}

BOOL CTftpServer::Start(ServerEventCallback callback)
{
    CloseSockets();
    m_callback = callback;

    // Each packet is sent 1 to 5 times: one time-out per transmission.
    int transmissions = ReadIniInt("Server", "TFTPMaxTransmits", 3);
    m_transmissions = std::clamp(transmissions, 1, maximumTransmissions);
    if (m_transmissions != transmissions)
        LogText("TFTPMaxTransmits %d out of range - using %d.", transmissions, m_transmissions);
    for (int k = 0; k < m_transmissions; ++k)
    {
        std::string key = FormatText("TFTPt%d", k);
        m_timeouts[k] = static_cast<DWORD>(std::max(ReadIniInt("Server", key.c_str(), 10), 0)) * 1000;
    }

    m_maximumTransfers = std::max(ReadIniInt("Server", "TFTPMaxTransfers", defaultMaximumTransfers), 1);
    m_maximumTransfersPerClient =
        std::max(ReadIniInt("Server", "TFTPMaxTransfersPerClient", defaultMaximumTransfersPerClient), 1);
    m_refusalLogged = false;
    m_refusalsNotLogged = 0;
    m_ignored.clear();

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
    CloseAllTransfers();
}

bool CTftpServer::Owns(SOCKET s) const
{
    if (OwnsBoundSocket(s))
        return true;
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
    if (transfer.closed)
        return;
    transfer.closed = true;
    if (transfer.timer)
    {
        KillTimer(nullptr, transfer.timer);
        transfer.timer = 0;
    }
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
        ReleaseLater(std::move(closed));
    }
}

void CTftpServer::CloseAllTransfers()
{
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
            if (opcode == 0 || opcode > TFTP_ERROR)
                LogIgnored(m_peer.sin_addr.s_addr,
                           FormatText("Invalid TFTP opcode %d, received from node %s", opcode,
                                      AddressText(m_peer.sin_addr.s_addr).c_str()));
            return;
        }
        if (!AdmitTransfer(s, m_peer))
            return;
        SOCKET transferSocket = socket(AF_INET, SOCK_DGRAM, 0);
        if (transferSocket == INVALID_SOCKET)
        {
            LogText("Error creating client socket.");
            LogSocketError();
            return;
        }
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
    transfer.timer = SetTimer(nullptr, 0, m_timeouts[transfer.count], TftpTimerProc);
}

void CTftpServer::Dispatch(CTftpTransfer& transfer)
{
    if (transfer.timer)
    {
        KillTimer(nullptr, transfer.timer);
        transfer.timer = 0;
    }
    int opcode = m_receivedLength >= 2 ? ReadWord(m_receiveBuffer) : 0;
    int result = 0;
    m_sentPacket = false;
    if (opcode == 0 || opcode > TFTP_ERROR)
        LogIgnored(transfer.peer.sin_addr.s_addr,
                   FormatText("Invalid TFTP opcode %d, received from node %s", opcode,
                              AddressText(transfer.peer.sin_addr.s_addr).c_str()));
    else
    {
        Handler handler = TFTP_STATE_TABLE[std::clamp(transfer.state, 0, 5)][opcode - 1];
        result = (this->*handler)(transfer, m_receiveBuffer + 2, m_receivedLength - 2);
    }
    if (transfer.closed)
        return; // a callback stopped the server meanwhile
    if (result < 0)
    {
        CloseTransfer(transfer);
        return;
    }
    if (m_sentPacket)
        transfer.savedPacket.assign(m_transmitBuffer, m_transmitBuffer + m_transmitLength);
    if (WSAAsyncSelect(transfer.socket, m_owner, WM_SOCKET_NOTIFY, FD_READ) == SOCKET_ERROR)
    {
        LogSocketError();
        CloseTransfer(transfer);
        return;
    }
    StartTimer(transfer);
}

void CTftpServer::OnTimeout(UINT_PTR timer)
{
    KillTimer(nullptr, timer);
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
    if (transfer.count >= m_transmissions)
    {
        LogText("TFTP Error - Maximum retransmits exceeded, closing connection");
        Report(SE_TFTP_FAILED, 0, "Transfer timed out");
        CloseTransfer(transfer);
        return;
    }
    LogText("Retransmitting last packet");
    if (transfer.closed)
        return;
    m_peer = transfer.peer;
    DumpPacket("TFTP RE-XMT:  ", transfer.savedPacket.data(), static_cast<int>(transfer.savedPacket.size()),
               transfer.peer.sin_addr.s_addr);
    if (transfer.closed)
        return;
    SendDatagram(transfer.socket, transfer.savedPacket.data(), static_cast<int>(transfer.savedPacket.size()));
    StartTimer(transfer);
}

int CTftpServer::Ignore(CTftpTransfer&, const BYTE*, int)
{
    return 0;
}

int CTftpServer::ReadRequest(CTftpTransfer& transfer, const BYTE* data, int length)
{
    LogText("Processing TFTP Read request.");
    Report(SE_TFTP_READ_REQUEST);
    int result = ParseRequest(transfer, data, length, false);
    if (result != 0)
    {
        Report(SE_TFTP_FAILED, result);
        return result;
    }
    if (transfer.closed)
        return -1; // a callback stopped the server
    transfer.lastLength = blockSize;
    transfer.block = 0;
    return SendNextBlock(transfer);
}

int CTftpServer::WriteRequest(CTftpTransfer& transfer, const BYTE* data, int length)
{
    LogText("Processing TFTP Write request.");
    Report(SE_TFTP_WRITE_REQUEST);
    int result = ParseRequest(transfer, data, length, true);
    if (result != 0)
    {
        Report(SE_TFTP_FAILED, result);
        return result;
    }
    if (transfer.closed)
        return -1; // a callback stopped the server
    transfer.block = 1;
    SendAck(transfer, 0);
    return 0;
}

int CTftpServer::SendNextBlock(CTftpTransfer& transfer)
{
    transfer.count = 0;
    int read = transfer.file.Read(m_transmitBuffer + 4, blockSize);
    if (read < 0)
    {
        SendError(transfer, 0, "Error reading file.");
        Report(SE_TFTP_FAILED, 0, "File read failed");
        return -1;
    }
    if (read == 0 && transfer.lastLength < blockSize)
    {
        LogText("Operation complete.");
        Report(SE_TFTP_COMPLETE);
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
    if (received == current)
        return SendNextBlock(transfer);
    if (received < previous)
        LogText("Error - recvblknum < nextblknum - 1");
    else if (received > current)
        LogText("recvblknum > nextblknum");
    return 0;
}

int CTftpServer::DataReceived(CTftpTransfer& transfer, const BYTE* data, int length)
{
    if (length < 2)
        return 0;
    WORD received = ReadWord(data);
    int count = length - 2;
    Report(SE_TFTP_BLOCK, 0, std::to_string(received).c_str());
    if (transfer.closed)
        return -1; // a callback stopped the server
    if (count > blockSize)
    {
        SendError(transfer, 4, "Illegal TFTP operation");
        Report(SE_TFTP_FAILED, 0, "Data block too long");
        return -1;
    }
    bool last = count < blockSize;
    if (received == transfer.block)
    {
        transfer.count = 0;
        ++transfer.block;
        if ((count > 0 && !transfer.file.Write(data + 2, count)) || (last && !transfer.file.Commit()))
        {
            SendError(transfer, 3, "Disk full or allocation exceeded");
            Report(SE_TFTP_FAILED, 0, "File write failed");
            return -1;
        }
    }
    else if (last)
        LogText("Write of %s incomplete - file left as it was.", EscapedText(transfer.fileName).c_str());
    SendAck(transfer, received);
    return last ? -1 : 0;
}

int CTftpServer::ErrorReceived(CTftpTransfer& transfer, const BYTE* data, int length)
{
    LogText("TFTP Error packet received from node %s, error code %d",
            AddressText(transfer.peer.sin_addr.s_addr).c_str(), length >= 2 ? ReadWord(data) : -1);
    return -1;
}

int CTftpServer::ParseRequest(CTftpTransfer& transfer, const BYTE* data, int length, bool write)
{
    std::string peerText = AddressText(transfer.peer.sin_addr.s_addr);
    bool restricted = ReadIniInt("Server", "restricted_tftp", 0) == 1;
    if (restricted && ReadIniInt("TFTP Clients", peerText.c_str(), 0) == 0)
    {
        LogText("Request denied - unrecognized client IP address - %s", peerText.c_str());
        return -3;
    }

    const char* text = reinterpret_cast<const char*>(data);
    const char* nameEnd = length > 0 ? static_cast<const char*>(std::memchr(text, 0, length)) : nullptr;
    if (!nameEnd)
    {
        LogText("Invalid filename");
        return -41;
    }
    std::string name(text, nameEnd);
    const char* modeText = nameEnd + 1;
    int rest = length - static_cast<int>(modeText - text);
    const char* modeEnd = rest > 0 ? static_cast<const char*>(std::memchr(modeText, 0, rest)) : nullptr;
    if (!modeEnd)
    {
        LogText("Invalid mode");
        return -42;
    }
    if (name.size() > maximumNameLength)
    {
        // Refused whole: a shortened name would be another file.
        LogText("Invalid filename");
        SendError(transfer, 0, "File name too long");
        return -41;
    }
    std::string mode(modeText, modeEnd);
    for (char& c : mode)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (mode == "netascii")
        LogText("Netascii Mode not supported - setting mode to octet.");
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

    bool opened = write ? transfer.file.CreateForWrite(check.path) : transfer.file.OpenForRead(check.path);
    Report(SE_TFTP_PEER, 0, peerText.c_str());
    Report(SE_TFTP_FILE, 0, name.c_str());
    if (!opened && transfer.file.NotRegular())
    {
        SendError(transfer, 2, "File access violation");
        LogText("OpenFile error code: %X", static_cast<unsigned>(transfer.file.OpenError()));
        return -2;
    }
    if (!opened)
    {
        SendError(transfer, 1, FormatText("File '%s' not found.", name.c_str()).c_str());
        LogText("OpenFile error code: %X", static_cast<unsigned>(transfer.file.OpenError()));
        return -1;
    }
    LogText(write ? "Receiving file %s from node %s" : "Sending file %s to node %s",
            EscapedText(name).c_str(), peerText.c_str());
    return 0;
}

void CTftpServer::LogIgnored(DWORD address, const std::string& line)
{
    const ULONGLONG now = AfxGetTickCount64();
    // Addresses quiet for an interval are forgotten, so junk from many
    // addresses cannot grow the table without bound.
    if (m_ignored.size() >= 4096)
        std::erase_if(m_ignored,
                      [now](const auto& entry) { return now - entry.second.logged >= refusalLogInterval; });
    auto [entry, added] = m_ignored.try_emplace(address);
    IgnoredFrom& from = entry->second;
    if (!added && now - from.logged < refusalLogInterval)
    {
        ++from.notLogged;
        return;
    }
    if (from.notLogged != 0)
        LogText("%u more ignored datagrams from node %s were not logged.", from.notLogged,
                AddressText(address).c_str());
    WriteLogLine(line.c_str());
    from.logged = now;
    from.notLogged = 0;
}

bool CTftpServer::AdmitTransfer(SOCKET s, const sockaddr_in& peer)
{
    const int fromPeer =
        static_cast<int>(std::count_if(m_transfers.begin(), m_transfers.end(),
                                       [&peer](const std::unique_ptr<CTftpTransfer>& transfer)
                                       { return transfer->peer.sin_addr.s_addr == peer.sin_addr.s_addr; }));
    const int total = static_cast<int>(m_transfers.size());
    if (total < m_maximumTransfers && fromPeer < m_maximumTransfersPerClient)
        return true;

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

void CTftpServer::Transmit(SOCKET s, const sockaddr_in& to, const char* label)
{
    DumpPacket(label, m_transmitBuffer, m_transmitLength, to.sin_addr.s_addr);
    m_peer = to;
    SendDatagram(s, m_transmitBuffer, m_transmitLength);
}

void CTftpServer::SendAck(CTftpTransfer& transfer, WORD block)
{
    WriteWord(m_transmitBuffer, TFTP_ACK);
    WriteWord(m_transmitBuffer + 2, block);
    m_transmitLength = 4;
    Transmit(transfer.socket, transfer.peer, "TFTP XMT ACK: ");
    transfer.state = TFTP_ACK;
    m_sentPacket = true;
}

void CTftpServer::SendData(CTftpTransfer& transfer, WORD block, int dataLength)
{
    Report(SE_TFTP_BLOCK, 0, std::to_string(block).c_str());
    if (transfer.closed)
        return;
    WriteWord(m_transmitBuffer, TFTP_DATA);
    WriteWord(m_transmitBuffer + 2, block);
    m_transmitLength = dataLength + 4;
    Transmit(transfer.socket, transfer.peer, "TFTP XMT DAT: ");
    transfer.state = TFTP_DATA;
    m_sentPacket = true;
}

void CTftpServer::SendError(CTftpTransfer& transfer, int code, const char* text)
{
    SendErrorTo(transfer.socket, transfer.peer, code, text);
    m_sentPacket = true;
}

void CTftpServer::SendErrorTo(SOCKET s, const sockaddr_in& to, int code, const char* text, bool log)
{
    if (log)
    {
        const std::string logged = EscapedText(text);
        WriteLogLine(logged.c_str());
        LogText("Sending error code %d = %s", code, logged.c_str());
    }
    size_t textLength = std::min(std::strlen(text), sizeof m_transmitBuffer - 5);
    WriteWord(m_transmitBuffer, TFTP_ERROR);
    WriteWord(m_transmitBuffer + 2, code);
    std::memcpy(m_transmitBuffer + 4, text, textLength);
    m_transmitBuffer[4 + textLength] = 0;
    m_transmitLength = static_cast<int>(textLength) + 5;
    Transmit(s, to, "TFTP XMT ERR: ");
}
