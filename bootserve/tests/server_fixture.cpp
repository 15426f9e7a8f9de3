// Helpers of the bootserve tests.
#include "server_fixture.h"

#include "platform/win/profile.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace bstest
{

// Shared by every test through RecordEvent; SetUp clears it.
std::vector<Event> events;
// Optional hook that lets a test react as each event arrives; reset in SetUp and TearDown.
std::function<void(const Event&)> onEvent;

int RecordEvent(int code, int value, const char* text)
{
    // A null text is stored as "<null>" so events can be compared as strings.
    events.push_back({code, value, text ? text : "<null>"});
    if (onEvent)
        onEvent(events.back());
    return 0;
}

// Binds port 0 so the system picks a free port, reads which one it chose, then closes the socket
// and returns that number.
unsigned short FreeUdpPort()
{
    SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local = Endpoint(0, "0.0.0.0");
    bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local);
    socklen_t length = sizeof local;
    getsockname(s, reinterpret_cast<sockaddr*>(&local), &length);
    closesocket(s);
    return ntohs(local.sin_port);
}

sockaddr_in Endpoint(unsigned short port, const char* address)
{
    sockaddr_in endpoint{};
    endpoint.sin_family = AF_INET;
    endpoint.sin_port = htons(port);
    endpoint.sin_addr.s_addr = inet_addr(address);
    return endpoint;
}

UdpPeer::UdpPeer(const char* bindAddress)
{
    m_socket = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local = Endpoint(0, bindAddress);
    EXPECT_EQ(bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    EnablePacketInfo(m_socket);
    // Non-blocking, so each receive attempt inside PumpUntil returns at once instead of stopping
    // the event loop.
    fcntl(m_socket, F_SETFL, fcntl(m_socket, F_GETFL) | O_NONBLOCK);
}

UdpPeer::~UdpPeer()
{
    closesocket(m_socket);
}

void UdpPeer::Send(const sockaddr_in& to, const std::vector<BYTE>& packet) const
{
    sendto(m_socket, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

// Retries the receive while pumping events until a datagram arrives or the time runs out.
// Datagrams longer than 4096 bytes do not fit the buffer.
bool UdpPeer::Receive(std::vector<BYTE>& packet, sockaddr_in* from, PacketInfo* info, int milliseconds) const
{
    char buffer[4096];
    int length = SOCKET_ERROR;
    sockaddr_in sender{};
    PacketInfo packetInfo;
    bool arrived = PumpUntil(
        [&]
        {
            // The received datagram's packet info is kept, so callers can read the IP header
            // destination.
            length = RecvFromWithPacketInfo(m_socket, buffer, sizeof buffer, &sender, &packetInfo);
            return length != SOCKET_ERROR;
        },
        milliseconds);
    if (!arrived)
        return false;
    packet.assign(buffer, buffer + length);
    if (from)
        *from = sender;
    if (info)
        *info = packetInfo;
    return true;
}

bool UdpPeer::NothingArrives(int milliseconds) const
{
    std::vector<BYTE> packet;
    return !Receive(packet, nullptr, nullptr, milliseconds);
}

unsigned short UdpPeer::Port() const
{
    sockaddr_in local{};
    socklen_t length = sizeof local;
    getsockname(m_socket, reinterpret_cast<sockaddr*>(&local), &length);
    return ntohs(local.sin_port);
}

std::vector<BYTE> TftpRequest(int opcode, const std::string& name, const std::string& mode)
{
    // The opcode is written as two big-endian bytes with a zero high byte. Name and mode each end
    // in a NUL.
    std::vector<BYTE> packet{0, static_cast<BYTE>(opcode)};
    packet.insert(packet.end(), name.begin(), name.end());
    packet.push_back(0);
    packet.insert(packet.end(), mode.begin(), mode.end());
    packet.push_back(0);
    return packet;
}

std::vector<BYTE> TftpAck(WORD block)
{
    // The block number is written high byte first.
    return {0, 4, static_cast<BYTE>(block >> 8), static_cast<BYTE>(block & 0xFF)};
}

std::vector<BYTE> TftpData(WORD block, const std::string& data)
{
    std::vector<BYTE> packet{0, 3, static_cast<BYTE>(block >> 8), static_cast<BYTE>(block & 0xFF)};
    packet.insert(packet.end(), data.begin(), data.end());
    return packet;
}

int Opcode(const std::vector<BYTE>& packet)
{
    // Returns -1 for packets under two bytes.
    return packet.size() >= 2 ? (packet[0] << 8) | packet[1] : -1;
}

WORD Block(const std::vector<BYTE>& packet)
{
    // Returns 0xFFFF for packets shorter than four bytes.
    return packet.size() >= 4 ? static_cast<WORD>((packet[2] << 8) | packet[3]) : 0xFFFF;
}

std::string Payload(const std::vector<BYTE>& packet)
{
    if (packet.size() <= 4)
        return std::string();
    std::string payload(packet.begin() + 4, packet.end());
    // For opcode 5 the trailing NUL is dropped, leaving only the text.
    if (Opcode(packet) == 5 && !payload.empty() && payload.back() == '\0')
        payload.pop_back();
    return payload;
}

void ServerFixture::SetUp()
{
    events.clear();
    onEvent = nullptr;
    m_iniPath = m_directory / "BOOTP.INI";
    m_root = m_directory / "root";
    mkdir(m_root.c_str(), 0755);
    // Each test gets fresh ports, written to the INI before the library reads it.
    m_bootpServerPort = FreeUdpPort();
    m_bootpClientPort = FreeUdpPort();
    m_tftpPort = FreeUdpPort();
    SetIni("Server", "BOOTPServerPort", std::to_string(m_bootpServerPort).c_str());
    SetIni("Server", "BOOTPClientPort", std::to_string(m_bootpClientPort).c_str());
    SetIni("Server", "TFTPPort", std::to_string(m_tftpPort).c_str());
    SetIni("Server", "TFTPRoot", m_root.c_str());
    // No test ever sends to the limited broadcast address.
    SetIni("Server", "broadcast", "0");
}

void ServerFixture::TearDown()
{
    onEvent = nullptr;
    // Cleanup runs only when the library was initialized, in the order stop, delete, deinitialize.
    if (m_libraryStarted)
    {
        StopTFTPServer();
        StopBOOTPServer();
        DeleteTFTPServer();
        DeleteBOOTPServer();
        Deinitialize();
    }
}

void ServerFixture::SetIni(const char* section, const char* key, const char* value)
{
    // A null value deletes the key, and a null key deletes the whole section.
    ASSERT_TRUE(WritePrivateProfileString(section, key, value, m_iniPath.c_str()));
}

void ServerFixture::StartLibrary(bool startBootp, bool startTftp)
{
    // The log file is named explicitly, so it lands in the test directory rather than the current
    // one.
    std::string logPath = m_directory / "BOOTP.LOG";
    ASSERT_TRUE(Initialize(nullptr, RecordEvent, m_iniPath.c_str(), logPath.c_str()));
    m_libraryStarted = true;
    ASSERT_TRUE(CreateBOOTPServer());
    ASSERT_TRUE(CreateTFTPServer());
    if (startBootp)
    {
        // Start returns 1 on success, 0 without a created server, and -1 when a socket cannot be
        // set up.
        ASSERT_EQ(StartBOOTPServer(RecordEvent), 1);
    }
    if (startTftp)
    {
        ASSERT_TRUE(StartTFTPServer(RecordEvent));
    }
}

std::vector<std::string> ServerFixture::LogTexts() const
{
    std::vector<std::string> texts;
    for (const Event& event : events)
        if (event.code == SE_LOG_LINE && event.text.size() >= 20)
            texts.push_back(event.text.substr(18, event.text.size() - 20));
    return texts;
}

std::vector<int> ServerFixture::EventCodes() const
{
    std::vector<int> codes;
    for (const Event& event : events)
        if (event.code != SE_LOG_LINE)
            codes.push_back(event.code);
    return codes;
}

bool ServerFixture::HasLogText(const std::string& text) const
{
    for (const std::string& logged : LogTexts())
        if (logged == text)
            return true;
    return false;
}

} // namespace bstest
