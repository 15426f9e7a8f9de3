// Helpers of the bootserve tests: event recording, event-loop pumping, UDP
// peers on loopback, and a fixture that runs the library on a temporary
// BOOTP.INI with free high ports.
#pragma once

#include "bootserve/bootserve.h"
#include "bootserve/serverlib.h"
#include "platform/net/net.h"
#include "testing/event_pump.h"
#include "testing/files.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace bstest
{

struct Event
{
    int code;
    int value;
    std::string text;
};

// Events and log lines as the callback received them.
extern std::vector<Event> events;
// Called after each recorded event, when set.
extern std::function<void(const Event&)> onEvent;
int RecordEvent(int code, int value, const char* text);

using testkit::PumpFor;
using testkit::PumpUntil;

unsigned short FreeUdpPort();
sockaddr_in Endpoint(unsigned short port, const char* address = "127.0.0.1");

// A UDP socket for hand-made packets.
class UdpPeer
{
public:
    explicit UdpPeer(const char* bindAddress = "127.0.0.1");
    ~UdpPeer();
    UdpPeer(const UdpPeer&) = delete;
    UdpPeer& operator=(const UdpPeer&) = delete;

    void Send(const sockaddr_in& to, const std::vector<BYTE>& packet) const;
    // Waits for a datagram while the event loop runs.
    bool Receive(std::vector<BYTE>& packet, sockaddr_in* from = nullptr, PacketInfo* info = nullptr,
                 int milliseconds = 5000) const;
    bool NothingArrives(int milliseconds = 60) const;
    unsigned short Port() const;

private:
    SOCKET m_socket;
};

std::vector<BYTE> TftpRequest(int opcode, const std::string& name, const std::string& mode = "octet");
std::vector<BYTE> TftpAck(WORD block);
std::vector<BYTE> TftpData(WORD block, const std::string& data);
int Opcode(const std::vector<BYTE>& packet);
WORD Block(const std::vector<BYTE>& packet); // also the error code of an ERROR
std::string Payload(const std::vector<BYTE>& packet);

class ServerFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets a BOOTP.INI value (NULL deletes the key).
    void SetIni(const char* section, const char* key, const char* value);
    void StartLibrary(bool startBootp, bool startTftp);
    // Texts of the log lines received, without date, time and line end.
    std::vector<std::string> LogTexts() const;
    // Codes of the events that are no log lines.
    std::vector<int> EventCodes() const;
    bool HasLogText(const std::string& text) const;

    testkit::TemporaryDirectory m_directory;
    std::string m_iniPath;
    std::string m_root;
    unsigned short m_bootpServerPort = 0;
    unsigned short m_bootpClientPort = 0;
    unsigned short m_tftpPort = 0;
    bool m_libraryStarted = false;
};

} // namespace bstest
