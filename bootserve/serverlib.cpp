// Library state, log lines, packet dumps and BOOTP.INI readers.
#include "bootserve/serverlib.h"
#include "bootserve/bootpserver.h"
#include "bootserve/serverwnd.h"
#include "bootserve/tftpserver.h"

#include "platform/afx/afxtime.h"
#include "platform/win/files.h"
#include "platform/win/profile.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

ServerLibrary& Library()
{
    static ServerLibrary library;
    return library;
}

CHandlingScope::CHandlingScope()
{
    // Every handler that constructs a scope raises the shared depth, so ReleaseLater can see
    // whether any handling is still under way, nested calls included.
    ++Library().handlingDepth;
}

CHandlingScope::~CHandlingScope()
{
    ServerLibrary& library = Library();
    // Only the outermost scope frees anything. Swapping moves the objects into a local vector, so
    // they are destroyed while library.released is empty, and anything released during their
    // destruction lands in a fresh vector that the next pass picks up.
    if (--library.handlingDepth == 0)
    {
        // Destructors may release further objects; free until none is left.
        while (!library.released.empty())
        {
            std::vector<std::shared_ptr<void>> released;
            released.swap(library.released);
        }
    }
}

namespace
{
std::string FormatArguments(const char* format, va_list arguments)
{
    va_list copy;
    va_copy(copy, arguments);
    // The first pass only measures. It works on a copy because a va_list is used up by one
    // vsnprintf call.
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // An empty result and a formatting error both give an empty string.
    if (length <= 0)
        return std::string();
    // One extra byte is needed for the terminator that vsnprintf writes; it is cut off again by
    // the resize.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, arguments);
    text.resize(static_cast<size_t>(length));
    return text;
}

void AppendToLogFile(const std::string& line)
{
    ServerLibrary& library = Library();
    if (!library.debug && ReadIniInt("Logging", "Enabled", 0) != 1)
        return;
    // The file is opened on the first line that is to be written. Once the state is Failed, no
    // later line tries to open it again.
    if (library.logFileState == LogFileState::NotOpened)
    {
        library.logFile =
            ::open(win::NativePath(library.logPath).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        library.logFileState = library.logFile >= 0 ? LogFileState::Open : LogFileState::Failed;
    }
    if (library.logFileState != LogFileState::Open)
        return;
    // Without O_APPEND or O_TRUNC, existing content is kept, and each line is positioned at the
    // current end before it is written.
    if (::lseek(library.logFile, 0, SEEK_END) < 0 ||
        ::write(library.logFile, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
    {
        // A log that cannot be written is given up, as one that cannot be opened.
        ::close(library.logFile);
        library.logFile = -1;
        library.logFileState = LogFileState::Failed;
    }
}
} // namespace

std::string FormatText(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text = FormatArguments(format, arguments);
    va_end(arguments);
    return text;
}

std::string EscapedText(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Bytes of 0x80 and above pass through unchanged. For example, 0x1B becomes "\x1b" and
        // 0x7F becomes "\x7f".
        if (byte >= 0x20 && byte != 0x7F)
            escaped += c;
        else if (c == '\r')
            escaped += "\\r";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '\t')
            escaped += "\\t";
        else
            escaped += FormatText("\\x%02x", byte);
    }
    return escaped;
}

void WriteLogLine(const char* text)
{
    // The file and the callback may change errno; a sockets error logged
    // after a message must still be the one that happened.
    int savedErrno = errno;
    CTime now = CTime::GetCurrentTime();
    std::string line = FormatText("%s %s %s\r\n", static_cast<LPCTSTR>(now.Format("%m/%d/%y")),
                                  static_cast<LPCTSTR>(now.Format("%H:%M:%S")), text ? text : "");
    AppendToLogFile(line);
    if (ServerEventCallback callback = Library().logCallback)
        callback(SE_LOG_LINE, 0, line.c_str());
    errno = savedErrno;
}

void LogText(const char* format, ...)
{
    // Saved before formatting, so the caller's errno survives vsnprintf as well as the writes in
    // WriteLogLine.
    int savedErrno = errno;
    va_list arguments;
    va_start(arguments, format);
    std::string text = FormatArguments(format, arguments);
    va_end(arguments);
    errno = savedErrno;
    WriteLogLine(text.c_str());
}

void LogSocketError()
{
    LogText("Windows sockets error #%d\n", WSAGetLastError());
}

void DumpPacket(const char* label, const BYTE* packet, int length, DWORD address)
{
    if (!Library().debug)
        return;
    for (const std::string& line : PacketDumpLines(label, packet, length, address))
        WriteLogLine(line.c_str());
}

std::vector<std::string> PacketDumpLines(const char* label, const BYTE* packet, int length, DWORD address)
{
    std::vector<std::string> lines;
    lines.push_back(FormatText("%s Addr: %s, Len: %d", label, AddressText(address).c_str(), length));
    // Only the first 32 bytes are shown, 16 per line. For a length of 20, the lines hold 16 and 4
    // bytes. A length of 0 gives the header line alone.
    int dumped = length < 32 ? length : 32;
    for (int start = 0; start < dumped; start += 16)
    {
        std::string line = "    ";
        for (int i = start; i < dumped && i < start + 16; ++i)
            line += FormatText("%02X ", packet[i]);
        lines.push_back(line);
    }
    return lines;
}

std::string AddressText(DWORD address)
{
    in_addr value;
    value.s_addr = address;
    char text[INET_ADDRSTRLEN];
    return inet_ntop(AF_INET, &value, text, sizeof text) ? text : "0.0.0.0";
}

std::string ReadIniString(const char* section, const char* key, const char* defaultValue)
{
    // Values are read whole; the readers apply their own length limits.
    std::vector<char> buffer(4096);
    for (;;)
    {
        DWORD length = GetPrivateProfileString(section, key, defaultValue, buffer.data(),
                                               static_cast<DWORD>(buffer.size()), Library().iniPath.c_str());
        // A length of at least size - 2 means the value may have been cut off, so the buffer grows
        // fourfold: 4096, 16384, 65536, 262144, 1048576. At 1 MiB, whatever was read is returned.
        if (length < buffer.size() - 2 || buffer.size() >= (1u << 20))
            return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 4);
    }
}

int ReadIniInt(const char* section, const char* key, int defaultValue)
{
    return static_cast<int>(GetPrivateProfileInt(section, key, defaultValue, Library().iniPath.c_str()));
}

std::vector<std::string> ReadIniKeys(const char* section)
{
    std::vector<char> buffer(4096);
    DWORD length;
    for (;;)
    {
        length = GetPrivateProfileString(section, nullptr, "", buffer.data(),
                                         static_cast<DWORD>(buffer.size()), Library().iniPath.c_str());
        // This works like ReadIniString but with a 16 MiB limit, since the whole list of keys must
        // fit in the buffer.
        if (length < buffer.size() - 2 || buffer.size() >= (1u << 24))
            break;
        buffer.resize(buffer.size() * 4);
    }
    std::vector<std::string> keys;
    // Keys are NUL-separated and the list ends at an empty one, so parsing stops at the first
    // empty string or at the reported length.
    for (DWORD start = 0; start < length && buffer[start] != '\0';)
    {
        std::string key(buffer.data() + start);
        start += static_cast<DWORD>(key.size()) + 1;
        keys.push_back(key);
    }
    return keys;
}

std::vector<std::string> SplitNonEmptyFields(const std::string& value)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (start <= value.size())
    {
        size_t comma = value.find(',', start);
        if (comma == std::string::npos)
            comma = value.size();
        if (comma > start)
            fields.push_back(value.substr(start, comma - start));
        start = comma + 1;
    }
    return fields;
}
