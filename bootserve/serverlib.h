// Library-wide state of bootserve: paths, log file, debug flag, callback, the
// hidden window and the two servers; and the log and packet-dump writers.
#pragma once

#include "bootserve/bootserve.h"
#include "platform/net/net.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class CServerWindow;
class CBootpServer;
class CTftpServer;

enum class LogFileState
{
    NotOpened,
    Open,
    Failed,
};

struct ServerLibrary
{
    bool initialized = false;
    std::string iniPath;
    std::string logPath = "LOADER.LOG";
    LogFileState logFileState = LogFileState::NotOpened;
    int logFile = -1;
    std::atomic<bool> debug{false}; // read by the TFTP workers as well
    ServerEventCallback logCallback = nullptr;
    std::unique_ptr<CServerWindow> window;
    std::unique_ptr<CBootpServer> bootpServer;
    std::unique_ptr<CTftpServer> tftpServer;

    // Nesting of message handling; objects released meanwhile are kept in
    // released until the outermost handling has returned, so that a callback
    // that stops or deletes a server never pulls an object from under a
    // handler still running.
    int handlingDepth = 0;
    std::vector<std::shared_ptr<void>> released;
};

ServerLibrary& Library();

// Marks the time of message handling; see ServerLibrary::handlingDepth.
class CHandlingScope
{
public:
    CHandlingScope();
    ~CHandlingScope();
    CHandlingScope(const CHandlingScope&) = delete;
    CHandlingScope& operator=(const CHandlingScope&) = delete;
};

// Frees an object now, or after the outermost handling when one is running.
template <typename T> void ReleaseLater(std::unique_ptr<T> object)
{
    if (!object)
        return;
    if (Library().handlingDepth > 0)
        Library().released.push_back(std::shared_ptr<T>(std::move(object)));
}

// A name or text from the network as it is written into the log: control
// characters escaped ("\r", "\n", "\t", else "\x1b" style), so that no
// datagram can start a line of its own or send terminal codes.
std::string EscapedText(const std::string& text);

// printf-style formatting into a std::string.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "%s %s %s\r\n" with date, time and text: written to the log file when
// [Logging] Enabled is 1 or debugging is on, always given to the log callback.
// Both leave errno as they found it.
void WriteLogLine(const char* text);
void LogText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "Windows sockets error #%d\n" with the last sockets error.
void LogSocketError();

// While debugging: a header line and up to 32 bytes of the packet in hex.
void DumpPacket(const char* label, const BYTE* packet, int length, DWORD address);
// The texts of those lines, whether debugging or not.
std::vector<std::string> PacketDumpLines(const char* label, const BYTE* packet, int length, DWORD address);

// Dotted text of an address in network byte order.
std::string AddressText(DWORD address);

// BOOTP.INI readers on the library's INI path.
std::string ReadIniString(const char* section, const char* key, const char* defaultValue = "");
int ReadIniInt(const char* section, const char* key, int defaultValue);
// The key names of a section, in file order.
std::vector<std::string> ReadIniKeys(const char* section);
// The fields of a comma-separated value, empty ones skipped.
std::vector<std::string> SplitNonEmptyFields(const std::string& value);
