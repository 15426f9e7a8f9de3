// The run's input: the router connection, a recorded analysis data file, or
// hexadecimal text ("pipe mode") turned into trace records; and the names of
// the engine's data files with their environment overrides.
#include "oxet/engine/oxet_internal.h"
#include "platform/afx/afxtext.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

// Buffered reader over one descriptor: bytes from position up to length in buffer are read but not
// yet handed out, and owned tells oxet_stream_close whether the descriptor is its to close.
struct oxet_stream_t
{
    int fd;
    bool owned;
    std::size_t position;
    std::size_t length;
    std::uint8_t buffer[4096];
};

namespace
{

// Bytes added to the pipe record each time StoreByte finds it full.
constexpr int PIPE_GROWTH = 1024;
constexpr std::size_t PIPE_DATA_MAXIMUM = 65535; // the record's data length is 16 bits

// Pipe text comes from the node string held in the context rather than from the pipe_in stream;
// such text gives one record only.
bool TextParameter(const oxet_context_t* context)
{
    return context->node != nullptr;
}

// Reads from the descriptor, waiting so that a forced stop wakes it.
long ReadDescriptor(int fd, void* buffer, std::size_t count)
{
    // Each pass waits for input first, so a forced stop can end the wait; reads interrupted by
    // EINTR or EAGAIN are retried.
    for (;;)
    {
        int ready = oxet_wait_fd(fd, POLLIN);
        // A result of 0 means a forced stop: oxet_check_stop ends the worker, and -1 comes back
        // only if that call returns.
        if (ready == 0)
        {
            oxet_check_stop();
            return -1;
        }
        if (ready < 0)
        {
            return -1;
        }
        ssize_t got = read(fd, buffer, count);
        // A read of 0 bytes is the end of the input and is passed up as 0.
        if (got >= 0)
        {
            return static_cast<long>(got);
        }
        if (errno != EINTR && errno != EAGAIN)
        {
            return -1;
        }
    }
}

// Data-file paths: an environment override, else the default.
bool FromEnvironment(const char* variable, std::string& path)
{
    const char* value = std::getenv(variable);
    // A variable that is set but empty still counts as an override and gives an empty path.
    if (value == nullptr)
    {
        return false;
    }
    path = value;
    return true;
}

bool EndsWithNoCase(const std::string& text, const char* ending)
{
    std::size_t length = std::strlen(ending);
    return text.size() >= length && oxet_stricmp(text.c_str() + text.size() - length, ending) == 0;
}

// The names files sit beside a custom events file: "...event.dat" becomes
// "...name.dat" or "...local.dat".
void DeriveFromEvents(std::string& path, const char* replacement, const char* fallback)
{
    std::string events;
    oxet_events_file(events);
    const char* ending = "event.dat";
    // Example: events "tracer_event.dat" (16 characters) becomes "tracer_name.dat"; a name of 11
    // characters or fewer, such as "xxevent.dat", takes the fallback.
    if (events.size() > 11 && EndsWithNoCase(events, ending))
    {
        path = events.substr(0, events.size() - std::strlen(ending)) + replacement;
    }
    else
    {
        path = fallback;
    }
}

// Grows the record by PIPE_GROWTH once header plus count reaches capacity, which keeps room for
// the new byte. When backwards, each byte is shifted in at the front, so 0x12 then 0x34 are stored
// as 34 12.
void StoreByte(oxet_context_t* context, std::size_t* capacity, std::size_t count, int byte, bool backwards)
{
    if (OXET_RECORD_HEADER + count >= *capacity)
    {
        context->pipe_record =
            static_cast<std::uint8_t*>(oxet_realloc(context, context->pipe_record, *capacity + PIPE_GROWTH));
        *capacity += PIPE_GROWTH;
    }
    std::uint8_t* data = context->pipe_record + OXET_RECORD_HEADER;
    if (backwards)
    {
        std::memmove(data + 1, data, count);
        data[0] = static_cast<std::uint8_t>(byte);
    }
    else
    {
        data[count] = static_cast<std::uint8_t>(byte);
    }
}

// Builds the next record from the pipe text; false when a text parameter
// ended without a byte (there are no further lines).
bool BuildPipeRecord(oxet_context_t* context)
{
    // The record starts with room for capture_size data bytes and grows past that if the text
    // holds more.
    std::size_t capacity = static_cast<std::size_t>(context->capture_size) + OXET_RECORD_HEADER;
    context->pipe_record = static_cast<std::uint8_t*>(oxet_alloc(context, capacity));
    std::uint8_t* record = context->pipe_record;
    // Fixed header words, then the running record number at offset 45; the counter is taken back
    // when no record results.
    put_u32le(record, 8);
    put_u32le(record + 4, 1);
    ++context->pipe_counter;
    put_u32le(record + 45, context->pipe_counter);

    bool backwards = (context->flags & OXET_FLAG_BACKWARDS) != 0;
    std::size_t count = 0;
    bool lineStart = true;
    bool comment = false;
    bool carriageReturn = false; // a CR held back in a comment line
    int pending = -1;            // first digit of a pair
    context->pipe_at_end = 0;
    // Bytes past PIPE_DATA_MAXIMUM are dropped without notice, so count always fits the 16-bit
    // length fields.
    auto store = [&](int byte)
    {
        if (count < PIPE_DATA_MAXIMUM)
        {
            StoreByte(context, &capacity, count, byte, backwards);
            ++count;
        }
    };
    // Reads characters until a line feed ends a line that stored at least one byte, or the input
    // ends.
    for (;;)
    {
        int character = oxet_pipe_getc(context, &context->pipe_position);
        if (character == -1)
        {
            // A CR held back in a comment line is kept at the end of the input, since no line feed
            // followed it.
            if (carriageReturn)
            {
                store('\r');
            }
            context->pipe_at_end = 1;
            break;
        }
        if (character == '\n')
        {
            carriageReturn = false; // the CR of a CR LF line end
            // A line that stored nothing (blank, or with no complete hex pair) is skipped and the
            // line state reset, so a record never ends on an empty line.
            if (count == 0)
            {
                lineStart = true;
                comment = false;
                pending = -1;
                continue;
            }
            break;
        }
        if (lineStart)
        {
            lineStart = false;
            // The first character decides the line: a line starting with '#' or '!' is stored as
            // text, marker included, instead of being read as hex.
            comment = character == '#' || character == '!';
        }
        if (comment)
        {
            if (carriageReturn)
            {
                store('\r');
                carriageReturn = false;
            }
            // A CR is held back so that the CR of a CR LF ending is dropped while a CR inside the
            // line is still stored.
            if (character == '\r')
            {
                carriageReturn = true;
                continue;
            }
            store(character);
            continue;
        }
        int value = oxet_hex_value(character);
        // A non-hex character drops a half pair: "1 23" gives the single byte 0x23, "A5" gives
        // 0xA5.
        if (value < 0)
        {
            pending = -1;
            continue;
        }
        if (pending < 0)
        {
            pending = value;
            continue;
        }
        store((pending << 4) | value);
        pending = -1;
    }

    // With a text parameter and nothing left, no record is made. A stream that ends with no bytes
    // still yields a record of length 0.
    if (count == 0 && context->pipe_at_end && TextParameter(context))
    {
        oxet_free(context, context->pipe_record);
        context->pipe_record = nullptr;
        --context->pipe_counter;
        return false;
    }
    record = context->pipe_record;
    // The same count goes into the three length fields; oxet_read_pipe takes the record's size
    // from the one at offset 51. Offset 60 is 1 when the last line read was a comment line.
    put_u16le(record + 49, static_cast<std::uint16_t>(count));
    put_u16le(record + 51, static_cast<std::uint16_t>(count));
    put_u16le(record + 54, static_cast<std::uint16_t>(count));
    put_u32le(record + 60, comment ? 1 : 0);
    return true;
}

} // namespace

// ---- Streams -------------------------------------------------------------------------

oxet_stream_t* oxet_stream_from_fd(oxet_context_t* context, int fd, bool owned)
{
    // An unowned stream, such as one over standard input, leaves its descriptor open on close.
    auto* stream = static_cast<oxet_stream_t*>(oxet_alloc(context, sizeof(oxet_stream_t)));
    stream->fd = fd;
    stream->owned = owned;
    return stream;
}

oxet_stream_t* oxet_stream_open(oxet_context_t* context, const char* path)
{
    if (path == nullptr)
    {
        return nullptr;
    }
    // O_CLOEXEC keeps the descriptor from being inherited by a program started with exec.
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        return nullptr;
    }
    return oxet_stream_from_fd(context, fd, true);
}

void oxet_stream_close(oxet_context_t* context, oxet_stream_t* stream)
{
    if (stream == nullptr)
    {
        return;
    }
    // The descriptor is closed only if the stream owns it, and is marked -1 before the block is
    // freed.
    if (stream->owned && stream->fd >= 0)
    {
        close(stream->fd);
    }
    stream->fd = -1;
    oxet_free(context, stream);
}

bool oxet_stream_is_stdin(const oxet_stream_t* stream)
{
    return stream != nullptr && !stream->owned && stream->fd == 0;
}

// Buffered bytes are served first, possibly fewer than asked for. An empty buffer and a request of
// at least 4096 bytes read straight into the caller's buffer. Otherwise the buffer is refilled and
// the call repeats once, e.g. count 10 with 100 bytes read returns 10 and leaves 90.
long oxet_stream_read(oxet_stream_t* stream, void* buffer, std::size_t count)
{
    if (stream->position < stream->length)
    {
        std::size_t available = stream->length - stream->position;
        std::size_t taken = count < available ? count : available;
        std::memcpy(buffer, stream->buffer + stream->position, taken);
        stream->position += taken;
        return static_cast<long>(taken);
    }
    if (count >= sizeof stream->buffer)
    {
        return ReadDescriptor(stream->fd, buffer, count);
    }
    long got = ReadDescriptor(stream->fd, stream->buffer, sizeof stream->buffer);
    if (got <= 0)
    {
        return got;
    }
    stream->position = 0;
    stream->length = static_cast<std::size_t>(got);
    return oxet_stream_read(stream, buffer, count);
}

int oxet_stream_getc(oxet_stream_t* stream)
{
    std::uint8_t character;
    // End of input and read errors both give -1.
    return oxet_stream_read(stream, &character, 1) == 1 ? character : -1;
}

// ---- Reading ---------------------------------------------------------------------------

std::uint32_t oxet_read_counted(oxet_context_t* context, void* buffer, int count, int* got)
{
    *got = 0;
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    // Repeats until count bytes have arrived, choosing the source by flags on every pass: analysis
    // file, then pipe text, then the router. A status with the low bit clear stops the loop, and
    // *got then tells how many bytes arrived before it.
    while (*got < count)
    {
        int piece = count - *got;
        std::uint32_t status;
        if ((context->flags & OXET_FLAG_ANALYSIS) != 0)
        {
            status = oxet_read_analysis(context, bytes + *got, &piece);
        }
        else if ((context->flags & OXET_FLAG_PIPE) != 0)
        {
            status = oxet_read_pipe(context, bytes + *got, &piece);
        }
        else
        {
            status = oxet_receive(context, bytes + *got, &piece);
        }
        if (!(status & 1))
        {
            return status;
        }
        *got += piece;
    }
    return OXET_OK;
}

std::uint32_t oxet_read(oxet_context_t* context, void* buffer, int count)
{
    int got = 0;
    return oxet_read_counted(context, buffer, count, &got);
}

std::uint32_t oxet_read_analysis(oxet_context_t* context, void* buffer, int* count)
{
    if (context->analysis_in == nullptr)
    {
        *count = 0;
        return OXET_END_OF_INPUT;
    }
    long got = oxet_stream_read(context->analysis_in, buffer, static_cast<std::size_t>(*count));
    if (got < 0)
    {
        *count = 0;
        return OXET_SEND_RECEIVE_FAILED;
    }
    *count = static_cast<int>(got);
    // Zero bytes read is reported as end of input rather than success.
    return got == 0 ? OXET_END_OF_INPUT : OXET_OK;
}

std::uint32_t oxet_read_pipe(oxet_context_t* context, void* buffer, int* count)
{
    // pipe_offset holds the pipe state: -1 finished, 0 a new record is needed, else how many bytes
    // of the current record have been handed out, so one record can be served in pieces over
    // several calls.
    if (context->pipe_offset == -1)
    {
        *count = 0;
        return OXET_END_OF_INPUT;
    }
    if (context->pipe_offset == 0)
    {
        if (!TextParameter(context) && context->pipe_in == nullptr)
        {
            context->pipe_offset = -1;
            *count = 0;
            return OXET_END_OF_INPUT;
        }
        if (!BuildPipeRecord(context))
        {
            context->pipe_offset = -1;
            *count = 0;
            return OXET_END_OF_INPUT;
        }
    }
    // Size of the whole record: header plus the data length stored at offset 51.
    int total = get_u16le(context->pipe_record + 51) + OXET_RECORD_HEADER;
    int available = total - context->pipe_offset;
    int taken = *count < available ? *count : available;
    std::memcpy(buffer, context->pipe_record + context->pipe_offset, static_cast<std::size_t>(taken));
    *count = taken;
    context->pipe_offset += taken;
    if (context->pipe_offset >= total)
    {
        oxet_free(context, context->pipe_record);
        context->pipe_record = nullptr;
        // Once the record is used up, a text parameter or a stream at its end finishes the pipe;
        // otherwise the next call builds another record.
        context->pipe_offset = (TextParameter(context) || context->pipe_at_end) ? -1 : 0;
    }
    return OXET_OK;
}

int oxet_pipe_getc(oxet_context_t* context, int* position)
{
    auto raw = [&]() -> int
    {
        if (TextParameter(context))
        {
            // Read as unsigned char so that bytes above 0x7F are never negative and cannot look
            // like the -1 end mark.
            unsigned char character = static_cast<unsigned char>(context->node[*position]);
            if (character == '\0')
            {
                return -1;
            }
            ++*position;
            return character;
        }
        return oxet_stream_getc(context->pipe_in);
    };
    for (;;)
    {
        int character = raw();
        if (character != '\\')
        {
            return character;
        }
        // A backslash before any character other than a line feed yields that character, which the
        // caller cannot tell from an unescaped one; a backslash at the very end yields -1.
        int next = raw();
        if (next != '\n')
        {
            return next; // the escaped character itself (or the end)
        }
        // A backslash before a line feed joins the two lines.
    }
}

int oxet_hex_value(int character)
{
    // Anything outside 0 to 0xFF, such as the -1 end mark, is -1; otherwise the value comes from
    // AfxHexDigitValue, and a negative result means no hex digit.
    return character >= 0 && character <= 0xFF ? AfxHexDigitValue(static_cast<char>(character)) : -1;
}

// ---- Data-file names -----------------------------------------------------------------

int oxet_tracepoints_file(std::string& path)
{
    if (!FromEnvironment("OXET_TRACEPOINTS", path))
    {
        path = "OXET_TRACEPOINTS.DAT";
    }
    // Each data-file name function sets a path and returns 1.
    return 1;
}

int oxet_events_file(std::string& path)
{
    if (!FromEnvironment("OXET_EVENTS", path))
    {
        path = "OXET_EVENTS.DAT";
    }
    return 1;
}

int oxet_names_file(std::string& path)
{
    if (!FromEnvironment("OXET_NAMES", path))
    {
        // Without OXET_NAMES, the name follows the events file, which may itself come from
        // OXET_EVENTS.
        DeriveFromEvents(path, "name.dat", "OXET_NAMES.DAT");
    }
    return 1;
}

int oxet_local_names_file(std::string& path)
{
    if (!FromEnvironment("OXET_LOCAL_NAMES", path))
    {
        DeriveFromEvents(path, "local.dat", "OXET_LOCAL.DAT");
    }
    return 1;
}

int oxet_router_events_file(std::string& path, int router_type)
{
    // The suffix is the router type in three or more lowercase hex digits: 26 gives "01a", so
    // OXET_EVENTS_01a is checked first.
    std::string suffix = oxet_format("%03x", static_cast<unsigned>(router_type));
    if (FromEnvironment(("OXET_EVENTS_" + suffix).c_str(), path))
    {
        return 1;
    }
    // Otherwise the path given, e.g. "OXET_EVENTS.DAT", loses a ".DAT" ending of any case and
    // becomes "OXET_EVENTS.01a"; a path of just ".DAT" is not cut.
    if (path.size() > 4 && EndsWithNoCase(path, ".DAT"))
    {
        path.erase(path.size() - 4);
    }
    path += "." + suffix;
    return 1;
}
