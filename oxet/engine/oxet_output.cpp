// Text output of a run (the -o file or the window), the end-of-run clean-up
// and the case-insensitive string helpers every name lookup relies on.
#include "oxet/engine/oxet_internal.h"

#include <cstdarg>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace
{

// Only ASCII letters change, whatever the locale.
int AsciiUpper(unsigned char character)
{
    return (character >= 'a' && character <= 'z') ? character - 'a' + 'A' : character;
}

// With crlf, each "\n" becomes "\r\n". A "\r" already before it stays, giving "\r\r\n".
void WriteText(std::FILE* file, const std::string& text, bool crlf)
{
    if (!crlf)
    {
        std::fwrite(text.data(), 1, text.size(), file);
        return;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\n')
        {
            std::fwrite(text.data() + start, 1, i - start, file);
            std::fwrite("\r\n", 1, 2, file);
            start = i + 1;
        }
    }
    std::fwrite(text.data() + start, 1, text.size() - start, file);
}

} // namespace

// The first vsnprintf uses a copy because it consumes the list, and the second uses args itself.
// Text under 512 bytes comes from the stack buffer. For example, a length of 600 takes a 601-byte
// vector.
std::string oxet_vformat(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    char small[512];
    int length = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (length < 0)
    {
        return std::string();
    }
    if (static_cast<std::size_t>(length) < sizeof small)
    {
        return std::string(small, static_cast<std::size_t>(length));
    }
    std::vector<char> large(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(large.data(), large.size(), format, args);
    return std::string(large.data(), static_cast<std::size_t>(length));
}

std::string oxet_format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = oxet_vformat(format, args);
    va_end(args);
    return text;
}

// With an output file, it writes and flushes on each call and returns the length before any CRLF
// expansion. Otherwise it sends the text to the display, checks for a stop request, and returns 0.
int oxet_vprintf(oxet_context_t* context, const char* format, va_list args)
{
    std::string text = oxet_vformat(format, args);
    if (context != nullptr && context->output != nullptr)
    {
        WriteText(context->output, text, context->output_crlf != 0);
        std::fflush(context->output);
        return static_cast<int>(text.size());
    }
    oxet_set_display_required(1);
    oxet_display_string(text.c_str());
    oxet_check_stop();
    return 0;
}

int oxet_printf(oxet_context_t* context, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int written = oxet_vprintf(context, format, args);
    va_end(args);
    return written;
}

namespace
{
std::atomic<bool> g_stdoutToDisplay{false};
} // namespace

void oxet_set_stdout_to_display(bool toDisplay)
{
    g_stdoutToDisplay.store(toDisplay);
}

// Always writes to standard output. It also shows the text on the display when that has been
// turned on and a run is underway.
void oxet_stdout(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = oxet_vformat(format, args);
    va_end(args);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    if (g_stdoutToDisplay.load() && oxet_in_run())
    {
        oxet_display_string(text.c_str());
    }
}

// Tolerates null. Files, the connection and the streams are closed first. The output streams are
// flushed and the expressions freed before oxet_free_all releases every tracked block. Pointers
// into those blocks are then cleared.
void oxet_cleanup(oxet_context_t* context)
{
    if (context == nullptr)
    {
        return;
    }
    if (context->data_out != nullptr)
    {
        std::fclose(context->data_out);
        context->data_out = nullptr;
    }
    bool hadOutput = context->output != nullptr;
    if (hadOutput)
    {
        std::fclose(context->output);
        context->output = nullptr;
    }
    // The colour reset only goes to a terminal, never into a pipe or a file.
    if (!hadOutput && (context->flags & OXET_FLAG_SEARCH_MARKS) != 0 && isatty(fileno(stdout)))
    {
        std::fputs("\x1b[m", stdout);
    }
    if (context->connection_id != 0)
    {
        oxet_disconnect(context);
        context->connection_id = 0;
    }
    if (context->analysis_in != nullptr)
    {
        oxet_stream_close(context, context->analysis_in);
        context->analysis_in = nullptr;
    }
    if (context->pipe_in != nullptr)
    {
        oxet_stream_close(context, context->pipe_in); // leaves standard input open
        context->pipe_in = nullptr;
    }
    for (int slot = 0; slot < context->tracepoint_count && slot < OXET_MAX_TRACEPOINTS; ++slot)
    {
        if (context->tracepoint[slot].item_list != nullptr)
        {
            oxet_free(context, context->tracepoint[slot].item_list);
            context->tracepoint[slot].item_list = nullptr;
        }
    }
    // A null stream flushes every output stream.
    std::fflush(nullptr);
    if (context->search_regexp != nullptr)
    {
        regfree(context->search_regexp);
        context->search_regexp = nullptr;
    }
    if (context->exclude_regexp != nullptr)
    {
        regfree(context->exclude_regexp);
        context->exclude_regexp = nullptr;
    }
    oxet_free_all(context);

    // Everything below pointed into tracked blocks that are gone now.
    context->display_buffer = nullptr;
    context->receive_buffer = nullptr;
    context->receive_size = 0;
    context->pipe_record = nullptr;
    context->node_string = nullptr;
    context->router_type_name = nullptr;
    context->names_sections = nullptr;
    context->decode_names = nullptr;
    for (oxet_tracepoint_t& slot : context->tracepoint)
    {
        slot.item_list = nullptr;
        slot.lost_list = nullptr;
        slot.name = nullptr;
        slot.source_filters = nullptr;
    }
}

// Returns -1, 0 or 1, and a string that ends first sorts lower. For example, ("END", "ENDING", 3)
// gives 0, and ("EN", "END", 3) gives -1.
int oxet_strnicmp(const char* a, const char* b, int n)
{
    int i = 0;
    for (; i < n; ++i)
    {
        if (a[i] == '\0' || b[i] == '\0')
        {
            break;
        }
        int upperA = AsciiUpper(static_cast<unsigned char>(a[i]));
        int upperB = AsciiUpper(static_cast<unsigned char>(b[i]));
        if (upperA != upperB)
        {
            return upperA > upperB ? 1 : -1;
        }
    }
    if (i >= n)
    {
        return 0;
    }
    if (a[i] != '\0')
    {
        return 1;
    }
    return b[i] == '\0' ? 0 : -1;
}

int oxet_stricmp(const char* a, const char* b)
{
    for (int i = 0;; ++i)
    {
        if (a[i] == '\0' || b[i] == '\0')
        {
            if (a[i] != '\0')
            {
                return 1;
            }
            return b[i] == '\0' ? 0 : -1;
        }
        int upperA = AsciiUpper(static_cast<unsigned char>(a[i]));
        int upperB = AsciiUpper(static_cast<unsigned char>(b[i]));
        if (upperA != upperB)
        {
            return upperA > upperB ? 1 : -1;
        }
    }
}

void oxet_strupr(char* text)
{
    // A null pointer is tolerated and changes nothing.
    for (; text != nullptr && *text != '\0'; ++text)
    {
        *text = static_cast<char>(AsciiUpper(static_cast<unsigned char>(*text)));
    }
}

void oxet_regerror(const char* message)
{
    oxet_error(message);
}
