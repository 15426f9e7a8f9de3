// BOOTP requests and replies.
#include "bootserve/bootpserver.h"
#include "bootserve/tftpaccess.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace
{
// Values of the op byte. Only requests are answered, and a reply is the same buffer with its op
// changed.
constexpr BYTE bootRequest = 1;
constexpr BYTE bootReply = 2;
// Copied as it stands to the start of the vendor area, before any option.
constexpr BYTE magicCookie[4] = {99, 130, 83, 99};
constexpr BYTE subnetMaskTag = 1;
constexpr BYTE routerTag = 3;
constexpr BYTE endTag = 255;
// The assigned address text is cut to 31 characters before it is parsed or used as a key.
constexpr size_t maximumAddressText = 31;
// A longer path is not written into the 128-byte file field, whose last byte stays NUL.
constexpr size_t maximumPathLength = 127;

// The fields of a comma-separated value by position, empty ones kept.
std::vector<std::string> SplitPositionalFields(const std::string& value)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;)
    {
        size_t comma = value.find(',', start);
        fields.push_back(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}
} // namespace

// ---------------------------------------------------------------------------
// CBootpPacket

DWORD CBootpPacket::Address(int offset) const
{
    DWORD address;
    // memcpy reads unaligned offsets and keeps the stored byte order.
    std::memcpy(&address, m_buffer + offset, sizeof address);
    return address;
}

void CBootpPacket::SetAddress(int offset, DWORD address)
{
    std::memcpy(m_buffer + offset, &address, sizeof address);
}

std::string CBootpPacket::HardwareAddressText() const
{
    // hlen is capped at 6. An hlen of 0 gives empty text, which HandleRequest never finds in the
    // table. Example: 00-A0-24-1B-3C-4D.
    int length = std::min<int>(m_buffer[hlenOffset], 6);
    std::string text;
    for (int i = 0; i < length; ++i)
    {
        if (i > 0)
            text += '-';
        text += FormatText("%02X", m_buffer[chaddrOffset + i]);
    }
    return text;
}

std::string CBootpPacket::TextField(int offset, int size) const
{
    const char* field = reinterpret_cast<const char*>(m_buffer + offset);
    // strnlen stops at a NUL or at size, so an unterminated field gives exactly size bytes and
    // nothing past the field.
    return std::string(field, strnlen(field, static_cast<size_t>(size)));
}

std::string CBootpPacket::ServerName() const
{
    return TextField(snameOffset, snameSize);
}

std::string CBootpPacket::FileName() const
{
    return TextField(fileOffset, fileSize);
}

void CBootpPacket::SetFileName(const std::string& name)
{
    // Clearing the whole field first leaves no bytes of the old name after a shorter one. The copy
    // stops one byte short of the field, keeping a terminator.
    std::memset(m_buffer + fileOffset, 0, fileSize);
    std::memcpy(m_buffer + fileOffset, name.data(), std::min<size_t>(name.size(), fileSize - 1));
}

void CBootpPacket::BuildVendorInfo(const std::string& value)
{
    // Mask, first gateway and second gateway by position: an empty mask
    // before a gateway leaves the mask out instead of taking the gateway.
    std::vector<std::string> fields = SplitPositionalFields(value);
    fields.resize(std::max<size_t>(fields.size(), 3));

    int offset = vendOffset;
    std::memcpy(m_buffer + offset, magicCookie, sizeof magicCookie);
    offset += sizeof magicCookie;
    if (!fields[0].empty())
    {
        m_buffer[offset++] = subnetMaskTag;
        m_buffer[offset++] = 4;
        SetAddress(offset, inet_addr(fields[0].c_str()));
        offset += 4;
    }
    // Only gateways with an address are written, and the length counts them.
    std::vector<DWORD> gateways;
    for (int i = 1; i <= 2; ++i)
        if (!fields[i].empty())
        {
            DWORD gateway = inet_addr(fields[i].c_str());
            if (gateway != 0)
                gateways.push_back(gateway);
        }
    if (!gateways.empty())
    {
        m_buffer[offset++] = routerTag;
        m_buffer[offset++] = static_cast<BYTE>(4 * gateways.size());
        for (DWORD gateway : gateways)
        {
            SetAddress(offset, gateway);
            offset += 4;
        }
    }
    m_buffer[offset++] = endTag;
    // m_length grows to cover the options but never shrinks. Mask plus one gateway: 236 + 4 + 6 +
    // 6 + 1 = 253, which HandleRequest then raises to 300.
    m_length = std::max(m_length, offset);
}

// ---------------------------------------------------------------------------
// CBootpServer

int CBootpServer::Start(ServerEventCallback callback)
{
    // A restart closes the earlier sockets and forgets the addresses ignored so far.
    CloseSockets();
    m_callback = callback;
    ForgetIgnored();

    char hostName[256] = {};
    // The buffer starts zeroed and gethostname may fill one byte less than its size, so the name
    // stays terminated.
    if (gethostname(hostName, sizeof hostName - 1) != 0 || !GetLocalInterfaceAddresses(m_localAddresses) ||
        m_localAddresses.empty())
    {
        // Start returns 0 when there is no host or local address, -1 when a port cannot be bound,
        // and 1 once started.
        Report(SE_BOOTP_NO_HOST);
        return 0;
    }

    // One socket on the wildcard address takes the requests of every
    // interface, broadcasts included; the receiving interface and address
    // come with each datagram.
    int serverPort = ReadIniInt("Server", "BOOTPServerPort", 67);
    int clientPort = ReadIniInt("Server", "BOOTPClientPort", 68);
    // ServerAddressFor gives a server address only for the front entry of m_sockets.
    if (BindPort("bootps", serverPort, INADDR_ANY, true) != 0)
    {
        LogText("Error initializing bootp server port - aborting.");
        CloseSockets();
        return -1;
    }
    if (BindPort("bootpc", clientPort, INADDR_ANY, true) != 0)
    {
        LogText("Error initializing bootp client port - aborting.");
        CloseSockets();
        return -1;
    }
    LogText("BOOTP server started.");
    // Notification is turned on only after both ports are bound.
    NotifyOn();
    return 1;
}

void CBootpServer::Stop()
{
    CloseSockets();
    LogText("BOOTP server stopped.");
}

void CBootpServer::HandleDatagram(SOCKET s)
{
    // A failed read drops the datagram without any answer.
    if (ReadDatagram(s) == SOCKET_ERROR)
        return;
    HandleRequest(s);
}

DWORD CBootpServer::ReplyDestination(DWORD giaddr, bool broadcast, DWORD ciaddr, DWORD assignedAddress)
{
    if (giaddr != 0)
        return giaddr;
    if (broadcast)
        return INADDR_BROADCAST;
    return ciaddr != 0 ? ciaddr : assignedAddress;
}

DWORD CBootpServer::ServerAddressFor(SOCKET s) const
{
    // The client-port socket answers with no server address.
    if (m_sockets.empty() || m_sockets.front().socket != s)
        return 0;
    // The address the datagram arrived on, when that is known. Otherwise the first local address.
    if (m_packetInfo.valid)
        return m_packetInfo.localAddress;
    return m_localAddresses.empty() ? 0 : m_localAddresses.front().address;
}

void CBootpServer::HandleRequest(SOCKET s)
{
    // Read for each request, so a change in the INI file applies to the next request.
    int logDiscarded = ReadIniInt("Logging", "LogDiscarded", 0);
    CBootpPacket packet(m_receiveBuffer, m_receivedLength);
    // Anything that is not a request, replies included, is dropped without logging.
    if (m_receivedLength < 1 || packet.Op() != bootRequest)
        return;

    // Discarded requests are logged under the per-address limit, so a flood
    // of junk cannot fill the log.
    auto discard = [&](const std::string& message)
    {
        if (logDiscarded != 0 && MayLogIgnored(m_peer.sin_addr.s_addr))
        {
            DumpPacket("BOOTP RCV:    ", m_receiveBuffer, m_receivedLength, 0);
            WriteLogLine(message.c_str());
        }
    };
    if (m_receivedLength < CBootpPacket::minimumRequestLength)
    {
        discard(FormatText("BOOTP request of %d bytes discarded - too short.", m_receivedLength));
        return;
    }

    std::string hardwareAddress = packet.HardwareAddressText();
    Report(SE_BOOTP_HWADDR, 0, hardwareAddress.c_str());
    Report(SE_BOOTP_REQUEST);

    // A request with any name in sname is discarded, whatever name it holds.
    if (packet.NamesServer())
    {
        discard(FormatText("BOOTP from %s discarded - requested host is %s", hardwareAddress.c_str(),
                           EscapedText(packet.ServerName()).c_str()));
        return;
    }
    std::string client =
        hardwareAddress.empty() ? std::string() : ReadIniString("BOOTP Clients", hardwareAddress.c_str());
    if (client.empty())
    {
        discard(FormatText("BOOTP from %s discarded - not in table.", hardwareAddress.c_str()));
        return;
    }

    DumpPacket("BOOTP RCV:    ", m_receiveBuffer, m_receivedLength, 0);
    std::vector<std::string> fields = SplitNonEmptyFields(client);
    // Field 0 is the address to assign and field 1 the default boot file. A missing field stays
    // empty.
    std::string assignedText = fields.size() > 0 ? fields[0].substr(0, maximumAddressText) : std::string();
    std::string defaultFile = fields.size() > 1 ? fields[1] : std::string();
    DWORD assigned = inet_addr(assignedText.c_str());

    DWORD ciaddr = packet.Address(CBootpPacket::ciaddrOffset);
    // yiaddr is set only for a client that has no address of its own.
    if (ciaddr == 0)
    {
        packet.SetAddress(CBootpPacket::yiaddrOffset, assigned);
        LogText("Assigning %s to %s", assignedText.c_str(), hardwareAddress.c_str());
    }
    // The default file is used only when the request names none and the default fits the field.
    if (packet.FileName().empty() && defaultFile.size() < CBootpPacket::fileSize)
    {
        packet.SetFileName(defaultFile);
        LogText("No file name requested - using default: %s", defaultFile.c_str());
    }

    std::string requestedFile = packet.FileName();
    std::string filesKey = assignedText + "." + requestedFile;
    std::string path = ReadIniString("Files", filesKey.c_str());
    if (path.empty())
    {
        // A file that TFTP would serve under its requested name answers too.
        TftpPathCheck check = ResolveTftpRead(requestedFile);
        if (!check.allowed || requestedFile.empty() || !IsRegularFile(check.path) ||
            access(check.path.c_str(), R_OK) != 0)
        {
            LogText("Request %s discarded - file name %s not in table.", hardwareAddress.c_str(),
                    EscapedText(filesKey).c_str());
            return;
        }
        // The path sent is then the requested name itself.
        path = requestedFile;
    }

    LogText("Response to %s, %s, %s >> %s.", hardwareAddress.c_str(),
            ciaddr != 0 ? AddressText(ciaddr).c_str() : assignedText.c_str(),
            EscapedText(requestedFile).c_str(), EscapedText(path).c_str());
    // A longer path leaves the file field as it was.
    if (path.size() <= maximumPathLength)
        packet.SetFileName(path);
    packet.SetAddress(CBootpPacket::siaddrOffset, ServerAddressFor(s));

    std::string vendorInfo = ReadIniString("BOOTP Vendor Info", hardwareAddress.c_str());
    if (!vendorInfo.empty())
        packet.BuildVendorInfo(vendorInfo);
    // A reply is at least 300 bytes, even when no vendor information was written.
    packet.SetLength(std::max(packet.Length(), CBootpPacket::minimumPacketLength));

    // The reply overwrites the request in m_receiveBuffer, and that buffer is what is sent.
    packet.SetOp(bootReply);
    DWORD giaddr = packet.Address(CBootpPacket::giaddrOffset);
    DWORD destination = ReplyDestination(giaddr, ReadIniInt("Server", "broadcast", 1) != 0, ciaddr, assigned);
    // Out of the interface the request came in on, from its address; a reply
    // to a relay agent follows the routing table.
    PacketInfo via = m_packetInfo;
    if (giaddr != 0)
        via.interfaceIndex = 0;
    DumpPacket("BOOTP XMT:    ", m_receiveBuffer, packet.Length(), destination);
    // Nothing is sent when s is no longer one of this server's bound sockets. The reply event is
    // reported either way.
    if (OwnsBoundSocket(s))
        SendDatagram(s, m_receiveBuffer, packet.Length(), &destination, &via);
    Report(SE_BOOTP_REPLY);

    // Looked up by the assigned address text. A value found is passed on with SE_ROUTER_LOAD.
    std::string router = ReadIniString("Ambrel Routers", assignedText.c_str());
    if (!router.empty())
    {
        LogText("Invoking Orrindel Router Configurator to complete load");
        Report(SE_ROUTER_LOAD, 0, router.c_str());
    }
}
