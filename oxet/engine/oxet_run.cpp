// One trace run: options, positional parameters, the order of the run, the
// settings and router-type reports, the statistics, the run's tracked
// allocations and its error lines.
#include "oxet/engine/oxet_internal.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <getopt.h>
#include <new>
#include <poll.h>
#include <unistd.h>

// A header placed in front of each block from oxet_alloc, linking every live block into the
// context's list so that oxet_free can check a block and oxet_free_all can release them all.
struct oxet_alloc_header_t
{
    oxet_alloc_header_t* link;
    std::uint32_t freed;
    // The block's requested size, which oxet_realloc uses to limit its copy.
    std::uint32_t size;
};

namespace
{

// '+': options end at the first parameter; ':': a missing value is told apart.
const char* const OPTION_STRING = "+:adhlrtvzs:x:w:f:p:c:b:m:o:BCDHNPRT:I:W:Z:";
// The most characters of the node string parameter that are copied before it is parsed.
constexpr int NODE_STRING_MAXIMUM = 192;

// Every report and error line in this file goes through oxet_display_string.
void Window(const std::string& text)
{
    oxet_display_string(text.c_str());
}

bool Has(const oxet_context_t* context, std::uint32_t flag)
{
    return (context->flags & flag) != 0;
}

// An element of -f or -p counts only when it holds a character from '0' to 'z'.
bool ElementCounts(const char* element)
{
    for (; *element != '\0'; ++element)
    {
        // The range '0' to 'z' covers digits, letters and some punctuation, so "" or "  " leave
        // their slot unchanged while "IP" counts.
        if (*element >= '0' && *element <= 'z')
        {
            return true;
        }
    }
    return false;
}

// Runs at the start of each option parse, before any option is read, so every option overrides
// these values.
void SetDefaults(oxet_context_t* context)
{
    context->capture_size = 1500;
    context->buffer_size = 1569;
    context->max_buffers = 5;
    context->item15_value = 5;
    context->user = "";
    context->password = "";
    context->width = -1;
    // The flags are assigned, not combined, so every run starts from exactly these four flags.
    context->flags = OXET_FLAG_HEADERS | OXET_FLAG_SEARCH_MARKS | OXET_FLAG_COLOUR | OXET_FLAG_DECODE;
    // Each slot starts with all-ones selector words and the full level range 1..65534, which is
    // the same range protocol_level_lookup returns for open or missing levels.
    for (oxet_tracepoint_t& slot : context->tracepoint)
    {
        slot.selector[0] = 0xFFFFFFFFu;
        slot.selector[1] = 0xFFFFFFFFu;
        slot.level_low = 1;
        slot.level_high = 65534;
        slot.item_capacity = OXET_ITEM_CAPACITY;
    }
}

// Compiles a search or exclusion expression; the library's reason is an error line.
bool CompileExpression(oxet_context_t* context, regex_t** compiled, const char* expression)
{
    // A second -s or -x replaces the first: the earlier expression is released with regfree before
    // the new one is compiled.
    if (*compiled != nullptr)
    {
        regfree(*compiled);
        *compiled = nullptr;
    }
    auto* regexp = static_cast<regex_t*>(oxet_alloc(context, sizeof(regex_t)));
    // REG_NOSUB, because only whether a line matches is needed, never where.
    int code = regcomp(regexp, expression, REG_EXTENDED | REG_NOSUB);
    if (code != 0)
    {
        char reason[256];
        regerror(code, regexp, reason, sizeof reason);
        // On failure the block is freed and the pointer stays null, so the earlier expression is
        // not left in place.
        oxet_free(context, regexp);
        oxet_regerror(reason);
        return false;
    }
    *compiled = regexp;
    return true;
}

std::uint32_t OpenOutput(oxet_context_t* context, const char* value)
{
    // An empty value writes to oxet.lis in the current directory.
    const char* name = *value != '\0' ? value : "oxet.lis";
    // A repeated -o closes the previous stream first, so only the last -o of the run takes effect.
    if (context->output != nullptr)
    {
        std::fclose(context->output);
        context->output = nullptr;
    }
    std::FILE* stream = nullptr;
    if (name[0] == '_' && std::isdigit(static_cast<unsigned char>(name[1])))
    {
        // An already open descriptor. The run writes to its own duplicate, so
        // that closing the run's stream leaves the descriptor open.
        int descriptor = -1;
        // "_3", for example, selects descriptor 3; a name that starts with '_' and a digit but
        // fails to convert leaves -1, which opens nothing.
        std::sscanf(name, "_%d", &descriptor);
        int copy = descriptor >= 0 ? dup(descriptor) : -1;
        stream = copy >= 0 ? fdopen(copy, "w") : nullptr;
        if (stream == nullptr)
        {
            if (copy >= 0)
            {
                close(copy);
            }
            oxet_error_file("cannot open output pipe", name);
            return OXET_BAD_ARGUMENT;
        }
        // A pipe or descriptor output gets plain line ends, unlike a named file.
        context->output_crlf = 0;
    }
    else
    {
        // Created owner-only, as the data file: the decoded text holds
        // community strings.
        const int descriptor = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0600);
        stream = descriptor >= 0 ? fdopen(descriptor, "w") : nullptr;
        if (stream == nullptr)
        {
            if (descriptor >= 0)
            {
                close(descriptor);
            }
            oxet_error_file("cannot open output file", name);
            return OXET_BAD_ARGUMENT;
        }
        context->output_crlf = 1; // a text file, with the system's CR LF line ends
    }
    // The name points into the arguments, or at the literal default, and is shown later in the
    // settings and trace headers.
    context->output_name = name;
    context->output = stream;
    return OXET_OK;
}

// -f and -p: one element per tracepoint slot.
std::uint32_t ApplyList(oxet_context_t* context, const char* value, bool protocols)
{
    // The value is copied into tracked memory because the split pointers are kept in the slots as
    // source filters.
    char* copy = oxet_strdup(context, value, std::strlen(value));
    char* parts[OXET_MAX_TRACEPOINTS] = {};
    // Element n belongs to slot n: "-f a,,b" fills slots 0 and 2, leaves slot 1 unchanged, and
    // records a count of 3.
    int count = oxet_split(copy, ',', OXET_MAX_TRACEPOINTS, parts);
    for (int slot = 0; slot < count; ++slot)
    {
        // The count set below still includes skipped elements; ReadLiveNode compares it with the
        // number of named tracepoints.
        if (!ElementCounts(parts[slot]))
        {
            continue;
        }
        oxet_tracepoint_t& tracepoint = context->tracepoint[slot];
        if (!protocols)
        {
            tracepoint.source_filters = parts[slot];
        }
        else if (!protocol_level_lookup(parts[slot], &tracepoint.level_low, &tracepoint.level_high))
        {
            oxet_error("unsupported protocol level specified");
            return OXET_BAD_ARGUMENT;
        }
    }
    (protocols ? context->protocol_count : context->filter_count) = count;
    return OXET_OK;
}

std::uint32_t ApplyDumpOption(oxet_context_t* context, const char* value)
{
    // Each keyword is accepted by its first three letters or a single-character short form:
    // "ASCII" and "a" select a text dump, "HEX" and "h" a hex dump, "NONE" and "0" no dump.
    if (std::strncmp(value, "ASC", 3) == 0 || std::strcmp(value, "a") == 0)
    {
        context->flags |= OXET_FLAG_TEXT_DUMP;
        context->display_flags |= OXET_DISPLAY_TEXT_DUMP;
    }
    else if (std::strncmp(value, "HEX", 3) == 0 || std::strcmp(value, "h") == 0)
    {
        context->flags &= ~OXET_FLAG_TEXT_DUMP;
        context->display_flags &= ~OXET_DISPLAY_TEXT_DUMP;
    }
    else if (std::strncmp(value, "NON", 3) == 0 || std::strcmp(value, "0") == 0)
    {
        context->flags |= OXET_FLAG_NO_DUMP;
        context->display_flags |= OXET_DISPLAY_NO_DUMP;
    }
    else
    {
        // Any other value must name a packet type; its root table is then decoded as an extra
        // type.
        if (packet_type_index(value, nullptr) < 0)
        {
            oxet_stdout("\n-OXET Error- unrecognised parameter for -Z option %s", value);
            return OXET_BAD_ARGUMENT;
        }
        context->extra_type = packet_type_lookup(value, nullptr);
        context->display_flags |= OXET_DISPLAY_EXTRA_TYPE;
    }
    return OXET_OK;
}

std::uint32_t ReadOption(oxet_context_t* context, int letter, const char* value)
{
    switch (letter)
    {
    case 'a':
        context->flags |= OXET_FLAG_DISPLAY | OXET_FLAG_ANALYSIS;
        break;
    case 'b':
        // A value that sscanf cannot read leaves the previous value, which is the default 1569
        // unless an earlier -b set it; values outside 0..5068 stop the run.
        std::sscanf(value, "%d", &context->buffer_size);
        if (context->buffer_size < 0 || context->buffer_size > 5068)
        {
            oxet_error("buffer size out of range");
            return OXET_BAD_ARGUMENT;
        }
        break;
    case 'c':
        std::sscanf(value, "%d", &context->capture_size);
        if (context->capture_size < 0 || context->capture_size > 4999)
        {
            oxet_error("capture size out of range");
            return OXET_BAD_ARGUMENT;
        }
        break;
    case 'd':
        context->flags |= OXET_FLAG_DEBUG;
        break;
    case 'f':
        return ApplyList(context, value, false);
    case 'l':
        context->flags |= OXET_FLAG_DISPLAY | OXET_FLAG_LIST;
        break;
    case 'm':
        // The accepted range 1..65534 is checked after reading, as for -b and -c.
        std::sscanf(value, "%d", &context->max_buffers);
        if (context->max_buffers < 1 || context->max_buffers > 65534)
        {
            oxet_error("maximum buffers out of range");
            return OXET_BAD_ARGUMENT;
        }
        break;
    case 'o':
        return OpenOutput(context, value);
    case 'p':
        return ApplyList(context, value, true);
    case 'r':
        context->flags &= ~OXET_FLAG_DECODE;
        context->display_flags |= OXET_DISPLAY_RAW;
        break;
    case 's':
        context->search_expression = value;
        return CompileExpression(context, &context->search_regexp, value) ? OXET_OK : OXET_BAD_ARGUMENT;
    case 't':
        context->flags |= OXET_FLAG_TRANSLATE;
        context->display_flags |= OXET_DISPLAY_TRANSLATE;
        break;
    case 'v':
        context->flags |= OXET_FLAG_VERBOSE;
        break;
    case 'w':
        // Reset first, so that a -w value that cannot be read gives a page length of 0 rather than
        // a stale one.
        context->page_length = 0;
        std::sscanf(value, "%d", &context->page_length);
        context->flags |= OXET_FLAG_PAGE_PROMPT;
        break;
    case 'x':
        context->exclude_expression = value;
        return CompileExpression(context, &context->exclude_regexp, value) ? OXET_OK : OXET_BAD_ARGUMENT;
    case 'z':
        context->flags |= OXET_FLAG_TEXT_DUMP;
        context->display_flags |= OXET_DISPLAY_TEXT_DUMP;
        break;
    case 'B':
        context->flags |= OXET_FLAG_BACKWARDS;
        break;
    case 'C':
        context->flags &= ~OXET_FLAG_COLOUR;
        break;
    case 'D':
        context->flags &= ~OXET_FLAG_SEARCH_MARKS;
        break;
    case 'H':
        context->flags &= ~OXET_FLAG_HEADERS;
        break;
    case 'I':
        context->input_file = value;
        context->flags |= OXET_FLAG_DISPLAY | OXET_FLAG_PIPE;
        break;
    case 'N':
        context->flags |= OXET_FLAG_NARROW;
        context->display_flags |= OXET_DISPLAY_NARROW_HEX;
        break;
    case 'P':
        context->flags |= OXET_FLAG_DISPLAY | OXET_FLAG_PIPE;
        break;
    case 'R':
        context->flags |= OXET_FLAG_RELATIVE_TIME;
        break;
    case 'T':
    {
        const char* fullName = nullptr;
        if (packet_type_index(value, &fullName) < 0)
        {
            oxet_error("unsupported type");
            return OXET_BAD_ARGUMENT;
        }
        // The root table and the full row name are both kept: "-T ip" stores the IP table and the
        // name "IP", and that name is checked for pipe mode and shown in the settings.
        context->pipe_type = packet_type_lookup(value, nullptr);
        context->packet_type_name = fullName;
        break;
    }
    case 'W':
        // atoi gives 0 for text that is not a number; only -1 is later replaced by a default
        // width.
        context->width = std::atoi(value);
        break;
    case 'Z':
        return ApplyDumpOption(context, value);
    // -h is a valid getopt letter but is reported as unrecognised, and like any unknown option it
    // stops the run.
    case 'h':
        oxet_stdout("\n-OXET Error- unrecognised option -%c", 'h');
        return OXET_BAD_ARGUMENT;
    default:
        oxet_stdout("\n-OXET Error- unrecognised option -%c", '?');
        return OXET_BAD_ARGUMENT;
    }
    return OXET_OK;
}

// The separator is a space unless OXET_SEPARATOR begins with a letter, digit, punctuation mark or
// space; only its first character is used.
void SetSeparator(oxet_context_t* context)
{
    context->separator = ' ';
    const char* value = std::getenv("OXET_SEPARATOR");
    if (value != nullptr)
    {
        unsigned char first = static_cast<unsigned char>(value[0]);
        if (std::isalnum(first) || std::ispunct(first) || first == ' ')
        {
            context->separator = static_cast<char>(first);
        }
    }
}

std::uint32_t ReadLiveNode(oxet_context_t* context, const char* source)
{
    // The parameter is copied, up to NODE_STRING_MAXIMUM characters, because node_string_parse
    // writes into it and the context keeps pointers to its pieces.
    context->node_string = oxet_strdup(context, source, NODE_STRING_MAXIMUM);
    char* node = nullptr;
    char* user = nullptr;
    char* password = nullptr;
    char* tracepoints = nullptr;
    int tcp = node_string_parse(context->node_string, &node, &user, &password, &tracepoints);
    // A non-zero result from node_string_parse selects TCP; zero selects the other transport.
    context->transport = tcp ? OXET_TRANSPORT_TCP : OXET_TRANSPORT_CORVANE;
    context->node = node;
    context->user = user;
    context->password = password;

    char* names[OXET_MAX_TRACEPOINTS] = {};
    // The tracepoint names are split at commas, at most OXET_MAX_TRACEPOINTS of them, and each
    // becomes the name of its slot in order.
    context->tracepoint_count = oxet_split(tracepoints, ',', OXET_MAX_TRACEPOINTS, names);
    for (int slot = 0; slot < context->tracepoint_count; ++slot)
    {
        context->tracepoint[slot].name = names[slot];
    }
    // Options are read before positional parameters, so the -f and -p counts are known here: three
    // filters for two tracepoints stop the run.
    if (context->filter_count > context->tracepoint_count)
    {
        oxet_stdout("\n-OXET Error- too many filters supplied for the number of tracepoints");
        return OXET_BAD_ARGUMENT;
    }
    if (context->protocol_count > context->tracepoint_count)
    {
        oxet_stdout("\n-OXET Error- too many protocols supplied for the number of tracepoints");
        return OXET_BAD_ARGUMENT;
    }
    return OXET_OK;
}

std::uint32_t ReadPositional(oxet_context_t* context)
{
    // With '+' in the option string, getopt stops at the first parameter, so optind indexes the
    // source and the data file follows it.
    const char* source = optind < context->argc ? context->argv[optind] : nullptr;
    const char* dataFile = optind + 1 < context->argc ? context->argv[optind + 1] : nullptr;
    bool analysis = Has(context, OXET_FLAG_ANALYSIS);
    bool pipe = Has(context, OXET_FLAG_PIPE);

    if (analysis)
    {
        // When analysing, the first parameter is the record file to read, by default oxet.dat.
        context->node = source != nullptr ? source : "oxet.dat";
    }
    else if (pipe)
    {
        // In pipe mode the input comes either from -I or from the string parameter, never both.
        if (source != nullptr && context->input_file != nullptr)
        {
            oxet_stdout("\n-OXET Error- specify either -I file OR a string parameter, not both");
            return OXET_BAD_ARGUMENT;
        }
        context->node = source;
    }
    else
    {
        if (source == nullptr)
        {
            oxet_stdout("\n-OXET Error- no name specified");
            return OXET_BAD_ARGUMENT;
        }
        std::uint32_t status = ReadLiveNode(context, source);
        if (!(status & 1))
        {
            return status;
        }
    }
    // Analysis and pipe runs use no network transport; a live run keeps the transport chosen by
    // ReadLiveNode.
    if (analysis || pipe)
    {
        context->transport = OXET_TRANSPORT_NONE;
    }

    // A second parameter names the data file to append to, but analysis runs, which only read one,
    // refuse it.
    if (dataFile != nullptr)
    {
        if (analysis)
        {
            oxet_stdout("\n-OXET Error- data file only valid when tracing a system");
            return OXET_BAD_ARGUMENT;
        }
        context->data_file = dataFile;
    }
    else if (const char* variable = std::getenv("OXET_DATA"))
    {
        // OXET_DATA is used when there is no second parameter, except in an analysis run, where it
        // is ignored.
        context->data_file = analysis ? nullptr : variable;
    }
    else if (!pipe && !analysis && !Has(context, OXET_FLAG_LIST))
    {
        // Live runs that do not list write to oxet.dat by default; pipe runs and -l runs write
        // none unless a data file is named.
        context->data_file = "oxet.dat";
    }
    return OXET_OK;
}

// Waits up to the given time, returning early for a forced stop.
void PauseMilliseconds(int milliseconds)
{
    pollfd wake = {oxet_wake_fd(), POLLIN, 0};
    // The wait uses poll on the wake descriptor, so a stop request cuts it short. No wait happens
    // when a stop is already forced, and a plain sleep is used when there is no wake descriptor.
    if (wake.fd >= 0 && !oxet_stop_forced())
    {
        poll(&wake, 1, milliseconds);
    }
    else if (wake.fd < 0)
    {
        usleep(static_cast<useconds_t>(milliseconds) * 1000);
    }
    // Runs after every wait, so a stop that arrived during the pause is acted on before the next
    // request.
    oxet_check_stop();
}

// The live start sequence: START_TRACE and its response, router type and events, then one TRACE_ON
// per slot. A failure at any step reports which step failed and returns its status.
std::uint32_t StartLiveTrace(oxet_context_t* context)
{
    std::uint32_t status = oxet_start_trace(context);
    if (!(status & 1))
    {
        oxet_error("error sending START_TRACE");
        return status;
    }
    status = oxet_start_response(context);
    if (!(status & 1))
    {
        oxet_error("error receiving START_RESPONSE");
        return status;
    }
    // The trace id and router type from the response are in place here, so the events for each
    // slot are loaded before any TRACE_ON goes out.
    oxet_set_router_type(context, context->router_type);

    for (int slot = 0; slot < context->tracepoint_count; ++slot)
    {
        // Over TCP, each TRACE_ON after the first waits one second before it is sent.
        if (slot != 0 && context->transport == OXET_TRANSPORT_TCP)
        {
            PauseMilliseconds(1000);
        }
        status = oxet_trace_on(context, slot);
        if (!(status & 1))
        {
            oxet_error("error sending TRACE_ON");
            return status;
        }
        if (slot == 0 && Has(context, OXET_FLAG_HEADERS))
        {
            oxet_stdout("\n-OXET- waiting for tracepoints to activate...");
        }
        // The response is awaited here only when there is a single tracepoint; otherwise response
        // items reach the receive loop, where ReceiveItem reports message types and skips other
        // tags.
        if (context->tracepoint_count == 1)
        {
            status = oxet_trace_on_response(context);
            if (!(status & 1))
            {
                oxet_error("error receiving ON_RESPONSE");
                return status;
            }
        }
    }
    if (Has(context, OXET_FLAG_HEADERS) && context->activated_count > 0)
    {
        Window(oxet_format("\n-OXET- %d tracepoint%s being traced to %s\n\n", context->activated_count,
                           context->activated_count != 1 ? "s" : "",
                           context->output_name != nullptr ? context->output_name : "the display window"));
    }
    return OXET_OK;
}

} // namespace

// ---- Options ---------------------------------------------------------------------

const char* oxet_option_string()
{
    return OPTION_STRING;
}

std::uint32_t oxet_parse_options(oxet_context_t* context)
{
    SetDefaults(context);
    optind = 0; // full rescan from the first argument on every run
    // With opterr at 0 getopt prints nothing itself; the messages below go to stderr instead, in
    // the same form.
    opterr = 0;
    int letter;
    while ((letter = getopt(context->argc, context->argv, OPTION_STRING)) != -1)
    {
        if (letter == '?' || letter == ':')
        {
            const char* program =
                context->argc > 0 && context->argv[0] != nullptr ? context->argv[0] : "oxet";
            std::fprintf(stderr,
                         letter == '?' ? "%s: illegal option -- %c\n"
                                       : "%s: option requires an argument -- %c\n",
                         program, optopt);
            // A missing value (':') is folded into '?', so both end in ReadOption's
            // unrecognised-option case and stop the run.
            letter = '?';
        }
        std::uint32_t status = ReadOption(context, letter, optarg);
        if (!(status & 1))
        {
            return status;
        }
    }

    // The buffer is raised to at least the capture size plus 69: -c 1500 with -b 1000 gives 1569,
    // the same as the defaults.
    if (context->buffer_size < context->capture_size + 69)
    {
        context->buffer_size = context->capture_size + 69;
    }
    // Pipe input has no headers that tell its type, so -T is required to choose the root decode
    // table.
    if (Has(context, OXET_FLAG_PIPE) && context->packet_type_name == nullptr)
    {
        oxet_stdout("\n-OXET Error- you must specify a packet type (-T) in pipe mode");
        return OXET_BAD_ARGUMENT;
    }
    oxet_brief_format(context);
    SetSeparator(context);
    if (context->width == -1)
    {
        // With no -W, the width is 80 columns with -N and 132 without.
        context->width = Has(context, OXET_FLAG_NARROW) ? 80 : 132;
    }
    // Positional parameters are read last, because they depend on the flags and the -f and -p
    // counts set above.
    return ReadPositional(context);
}

// Splits text in place by writing '\0' over each separator and returns the number of parts. Empty
// or null text and a maximum of 0 or less give 0.
int oxet_split(char* text, char separator, int maximum, char** parts)
{
    if (text == nullptr || *text == '\0' || maximum <= 0)
    {
        return 0;
    }
    int count = 0;
    parts[count++] = text;
    for (char* p = text; *p != '\0'; ++p)
    {
        if (*p == separator)
        {
            *p = '\0';
            // At the limit the separator is still cut off, so the text after it is dropped:
            // "a,b,c" with maximum 2 gives "a" and "b" and returns 2.
            if (count == maximum)
            {
                break;
            }
            parts[count++] = p + 1;
        }
    }
    return count;
}

// Zeroes a caller's context, or allocates a zeroed one when given null; returns null only when
// that allocation fails.
oxet_context_t* oxet_new_context(oxet_context_t* context)
{
    if (context == nullptr)
    {
        context = static_cast<oxet_context_t*>(std::calloc(1, sizeof(oxet_context_t)));
        if (context == nullptr)
        {
            return nullptr;
        }
    }
    else
    {
        std::memset(context, 0, sizeof *context);
    }
    context->flags |= OXET_FLAG_QUIET;
    return context;
}

// ---- The run ---------------------------------------------------------------------

std::uint32_t oxet_main(int argc, char** argv, oxet_context_t* context)
{
    if (oxet_winsock_init() != 0)
    {
        // When initialisation fails the run returns OXET_OK without doing anything.
        return OXET_OK;
    }
    context->argc = argc;
    context->argv = argv;
    std::uint32_t status = oxet_parse_options(context);
    if (!(status & 1))
    {
        // OXET_END_OF_INPUT from option parsing is returned without the "bad input argument" line.
        if (status != OXET_END_OF_INPUT)
        {
            oxet_error("bad input argument");
        }
        return status;
    }

    oxet_load_name_tables(context);
    // Only live runs name their tracepoints on the command line; each named slot is set up with a
    // zero word, which is unlike AdoptSlot's word from a record.
    if (context->tracepoint[0].name != nullptr)
    {
        for (int slot = 0; slot < context->tracepoint_count; ++slot)
        {
            tp_setup_slot(context, slot, 0);
        }
    }
    if (Has(context, OXET_FLAG_HEADERS))
    {
        oxet_show_settings(context);
    }

    if (context->data_file != nullptr)
    {
        // Captured traffic, passwords included: a new data file is the
        // owner's only.
        const int descriptor = ::open(context->data_file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        // The data file is opened for appending, so runs add to an existing file; a file created
        // here is readable and writable by its owner only.
        context->data_out = descriptor >= 0 ? fdopen(descriptor, "ab") : nullptr;
        if (context->data_out == nullptr && descriptor >= 0)
        {
            // errno is kept across close, so the error line below reports the failure of open or
            // fdopen rather than of close.
            const int error = errno;
            ::close(descriptor);
            errno = error;
        }
        if (context->data_out == nullptr)
        {
            oxet_exit_file(context, "failed to open output analysis data file", context->data_file);
        }
    }

    // Without its input the run has nothing to read: it ends after the message.
    if (Has(context, OXET_FLAG_ANALYSIS))
    {
        // In an analysis run the first parameter, held in node, is the file that is read.
        context->analysis_in = oxet_stream_open(context, context->node);
        if (context->analysis_in == nullptr)
        {
            oxet_exit_file(context, "failed to open input analysis data file", context->node);
            return OXET_FILE_NOT_OPENED;
        }
    }
    else if (Has(context, OXET_FLAG_PIPE))
    {
        // A pipe run opens input here only when no string parameter was given: the -I file, or
        // else standard input, descriptor 0.
        if (context->node == nullptr)
        {
            if (context->input_file != nullptr)
            {
                context->pipe_in = oxet_stream_open(context, context->input_file);
                if (context->pipe_in == nullptr)
                {
                    oxet_exit_file(context, "failed to open input file", context->input_file);
                    return OXET_FILE_NOT_OPENED;
                }
            }
            else
            {
                context->pipe_in = oxet_stream_from_fd(context, 0, false);
            }
        }
    }
    else
    {
        // A live run connects, then starts the trace; with either step failing, the run returns
        // before the receive loop.
        status = oxet_connect(context, context->node, context->transport, context->user, context->password);
        if (!(status & 1))
        {
            oxet_error("failed to connect to object");
            return status;
        }
        status = StartLiveTrace(context);
        if (!(status & 1))
        {
            return status;
        }
    }

    // The start time is set only here, so a run that ended earlier has a session time of 0 in the
    // statistics.
    context->start_time = std::time(nullptr);
    status = oxet_receive_loop(context);
    // A clean end of input ends the run normally, with statistics and cleanup; any other even
    // status prints the statistics and returns without oxet_cleanup.
    if (!(status & 1) && status != OXET_END_OF_INPUT)
    {
        oxet_error("trace aborted");
        oxet_statistics(context);
        return status;
    }
    oxet_statistics(context);
    oxet_cleanup(context);
    return OXET_OK;
}

void oxet_show_settings(oxet_context_t* context)
{
    // Reports the input (record file, pipe or node with its tracepoints), the output, the options
    // in effect and the data file, each as a separate window line.
    if (Has(context, OXET_FLAG_ANALYSIS))
    {
        Window(oxet_format("\n-OXET- tracing from record file '%s'", context->node));
    }
    else if (Has(context, OXET_FLAG_PIPE))
    {
        if (context->input_file != nullptr)
        {
            Window(oxet_format("\n-OXET- tracing data from input file %s", context->input_file));
        }
        else
        {
            Window("\n-OXET- tracing data from stdin");
        }
        Window(oxet_format(" as type %s", context->packet_type_name));
    }
    else
    {
        Window(oxet_format("\n-OXET- tracing on node %s using %s", context->node,
                           context->transport == OXET_TRANSPORT_CORVANE ? "Corvane" : "TCP"));
        for (int slot = 0; slot < context->tracepoint_count; ++slot)
        {
            const char* name = context->tracepoint[slot].name;
            Window(oxet_format("\n-OXET- tracepoint-%d is \"%s\"", slot, name != nullptr ? name : ""));
        }
    }
    if (context->output_name != nullptr)
    {
        Window(oxet_format(" to %s", context->output_name));
    }

    bool translate = Has(context, OXET_FLAG_TRANSLATE);
    bool wait = Has(context, OXET_FLAG_PAGE_PROMPT);
    bool raw = !Has(context, OXET_FLAG_DECODE);
    bool verbose = Has(context, OXET_FLAG_VERBOSE);
    bool search = context->search_expression != nullptr;
    // Only these five settings open the options line; backwards, narrow and noheaders are listed
    // only when one of the five is also on.
    if (translate || wait || raw || verbose || search)
    {
        Window("\n-OXET- options ");
        Window("\"");
        const struct
        {
            bool on;
            const char* text;
        } pieces[] = {
            {translate, "translate "},
            {wait, "wait "},
            {raw, "raw "},
            {verbose, "verbose "},
            {Has(context, OXET_FLAG_BACKWARDS), "backwards "},
            {Has(context, OXET_FLAG_NARROW), "narrow "},
            {!Has(context, OXET_FLAG_HEADERS), "noheaders "},
            {search, "search "},
        };
        for (const auto& piece : pieces)
        {
            if (piece.on)
            {
                Window(piece.text);
            }
        }
        Window("\"");
    }
    if (context->data_file != nullptr)
    {
        Window(oxet_format("\n-OXET- data output file %s", context->data_file));
    }
    // A forced stop during the settings report is acted on before the run goes on.
    oxet_check_stop();
}

// Stores the router type and reloads each counted slot's events, which can depend on that type,
// capped at OXET_MAX_TRACEPOINTS slots.
void oxet_set_router_type(oxet_context_t* context, int router_type)
{
    context->router_type = router_type;
    for (int slot = 0; slot < context->tracepoint_count && slot < OXET_MAX_TRACEPOINTS; ++slot)
    {
        tp_load_events(context, slot);
    }
    // The router-type line and the source filters of each slot are shown only when listing or
    // analysing, with headers on.
    if ((Has(context, OXET_FLAG_LIST) || Has(context, OXET_FLAG_ANALYSIS)) && Has(context, OXET_FLAG_HEADERS))
    {
        Window(oxet_format("\n-OXET- router type is %s (%d)",
                           context->router_type_name != nullptr ? context->router_type_name : "Unknown",
                           router_type));
        for (int slot = 0; slot < context->tracepoint_count && slot < OXET_MAX_TRACEPOINTS; ++slot)
        {
            if (context->tracepoint[slot].source_filters != nullptr)
            {
                Window(oxet_format("\n-OXET- tracepoint-%d is using source filters \"%s\"", slot,
                                   context->tracepoint[slot].source_filters));
            }
        }
    }
    oxet_check_stop();
}

// ---- Statistics ------------------------------------------------------------------

namespace
{

std::uint32_t SessionSeconds(const oxet_context_t* context)
{
    // A run stopped before its receive loop has no session time.
    if (context->start_time == 0 || context->end_time < context->start_time)
    {
        return 0;
    }
    return static_cast<std::uint32_t>(context->end_time - context->start_time);
}

} // namespace

// Returns 1 when the time comes from the local session clock and 0 when it comes from the records'
// router stamps; the caller uses the result to choose the label "Local Host" or "Router".
int oxet_elapsed_ms(oxet_context_t* context, std::uint32_t* milliseconds)
{
    std::uint32_t session = SessionSeconds(context);
    const std::uint32_t* first = context->first_stamp;
    const std::uint32_t* last = context->last_stamp;
    // No stamps at all, with all four words zero, falls back to the session seconds: 12 seconds
    // give 12000 ms.
    if (first[0] == 0 && first[1] == 0 && last[0] == 0 && last[1] == 0)
    {
        *milliseconds = session * 1000u;
        return 1;
    }
    std::uint32_t elapsed = 0;
    // A non-zero second word means the stamps are full UTC times: their difference is formatted as
    // text, and its time of day is parsed into milliseconds, skipping the three date fields.
    if (first[1] != 0)
    {
        std::uint32_t difference[2];
        utc_subtract(last, first, difference);
        char text[32];
        int size = sizeof text;
        int hours = 0, minutes = 0, seconds = 0, fraction = 0;
        if (utc_format(text, &size, utc_from_words(difference)) == 0 &&
            std::sscanf(text, "%*d-%*d-%*d-%d:%d:%d.%d", &hours, &minutes, &seconds, &fraction) == 4)
        {
            // The parsed fraction is added as it stands: 0:01:05.250 gives (0*60+1)*60+5 = 65
            // seconds, so 65000 + 250 = 65250.
            elapsed = static_cast<std::uint32_t>(((hours * 60 + minutes) * 60 + seconds) * 1000 + fraction);
        }
    }
    else
    {
        // Otherwise only the first words differ, counted at 60 to the second: a difference of 120
        // gives 120*1000/60 = 2000 ms.
        elapsed = (last[0] - first[0]) * 1000u / 60u;
    }
    // A zero elapsed time, from a failed parse or equal stamps, falls back to the session time and
    // counts as local.
    if (elapsed == 0)
    {
        *milliseconds = session * 1000u;
        return 1;
    }
    *milliseconds = elapsed;
    return 0;
}

void oxet_statistics(oxet_context_t* context)
{
    if (context == nullptr)
    {
        return;
    }
    // The end time is set only once, so a second call reports the same session length.
    if (context->end_time == 0)
    {
        context->end_time = std::time(nullptr);
    }
    // Without headers, nothing is shown and the streams are only flushed.
    if (!Has(context, OXET_FLAG_HEADERS))
    {
        std::fflush(nullptr);
        return;
    }
    std::uint32_t elapsed = 0;
    bool local = oxet_elapsed_ms(context, &elapsed) != 0;
    std::uint32_t perSecond = 0;
    std::uint32_t perMinute = 0;
    if (elapsed > 0)
    {
        // The rate counts the gaps between displayed packets: 11 packets in 5000 ms give
        // 10*1000/5000 = 2 per second.
        std::uint32_t shown = context->packets_displayed != 0 ? context->packets_displayed - 1 : 0;
        perSecond = shown * 1000u / elapsed;
        perMinute = shown * 60000u / elapsed;
    }
    Window(
        oxet_format("\n\n-OXET- statistics, timings taken from the %s\n", local ? "Local Host" : "Router"));
    Window(oxet_format("\n %-32s%-8d",
                       "Total session time (seconds):", static_cast<int>(SessionSeconds(context))));
    // A rate below one per second shows per minute instead: 3 packets in 60000 ms give 0 per
    // second, and so 2 per minute.
    if (perSecond != 0)
    {
        Window(oxet_format("\n %-32s%-8d %-25s%8d",
                           "Packets displayed:", static_cast<int>(context->packets_displayed),
                           "Packet rate per second:", static_cast<int>(perSecond)));
    }
    else
    {
        Window(oxet_format("\n %-32s%-8d %-25s%8d",
                           "Packets displayed:", static_cast<int>(context->packets_displayed),
                           "Packet rate per minute:", static_cast<int>(perMinute)));
    }
    Window(oxet_format("\n %-32s%-8d %-25s%8d",
                       "Packets received:", static_cast<int>(context->packets_received),
                       "Bytes received:", static_cast<int>(context->bytes_received)));
    Window(oxet_format("\n %-32s%-8d%s", "Packets lost:", static_cast<int>(context->packets_lost), "\n\n"));
    std::fflush(nullptr);
}

// ---- Tracked allocation ------------------------------------------------------------

void* oxet_alloc(oxet_context_t* context, std::size_t size)
{
    // The block is zeroed, with room for the header in front of it; callers get the address just
    // past the header.
    auto* header = static_cast<oxet_alloc_header_t*>(std::calloc(1, sizeof(oxet_alloc_header_t) + size));
    if (header == nullptr)
    {
        oxet_exit(context, "failed to allocate memory");
        // The block cannot be used: the run ends here.
        oxet_end_thread();
        // When the allocation fails, oxet_exit reports it, the thread is ended, and bad_alloc is
        // thrown for any path that returns from that.
        throw std::bad_alloc();
    }
    // New blocks go to the head of the list, so the most recent allocations are found first by
    // oxet_free.
    header->link = context->alloc_list;
    header->freed = 0;
    header->size = static_cast<std::uint32_t>(size);
    context->alloc_list = header;
    void* block = header + 1;
    if (Has(context, OXET_FLAG_DEBUG))
    {
        oxet_printf(context, "\n-OXET Debug - allocated %lx, %lx", reinterpret_cast<unsigned long>(header),
                    reinterpret_cast<unsigned long>(block));
    }
    return block;
}

// Always allocates a new block and copies the smaller of the old and new sizes: growing 64 bytes
// to 100 copies 64 and leaves the last 36 zeroed; the old block is then freed.
void* oxet_realloc(oxet_context_t* context, void* block, std::size_t size)
{
    void* grown = oxet_alloc(context, size);
    if (block != nullptr)
    {
        const oxet_alloc_header_t* header = static_cast<const oxet_alloc_header_t*>(block) - 1;
        std::memcpy(grown, block, header->size < size ? header->size : size);
        oxet_free(context, block);
    }
    return grown;
}

void oxet_free(oxet_context_t* context, void* block)
{
    if (block == nullptr)
    {
        return;
    }
    // The header sits just before the block, as oxet_alloc placed it.
    auto* wanted = static_cast<oxet_alloc_header_t*>(block) - 1;
    if (Has(context, OXET_FLAG_DEBUG))
    {
        oxet_printf(context, "\n-OXET Debug - freeing %lx, %lx", reinterpret_cast<unsigned long>(block),
                    reinterpret_cast<unsigned long>(wanted));
    }
    // Walks the list through the link fields so the matching header can be unlinked in place; the
    // cost grows with the number of live blocks.
    for (oxet_alloc_header_t** link = &context->alloc_list; *link != nullptr; link = &(*link)->link)
    {
        if (*link == wanted)
        {
            *link = wanted->link;
            std::free(wanted);
            return;
        }
    }
    // A block not on the list is reported and not passed to free.
    oxet_error("internal error: attempt to free unallocated memory block");
}

// Releases every tracked block at once, so no pointer from oxet_alloc, oxet_realloc or oxet_strdup
// may be used afterwards.
void oxet_free_all(oxet_context_t* context)
{
    bool debug = Has(context, OXET_FLAG_DEBUG);
    if (debug)
    {
        oxet_printf(context, "\n-OXET Debug - oxet_free_all()");
    }
    while (context->alloc_list != nullptr)
    {
        oxet_alloc_header_t* header = context->alloc_list;
        context->alloc_list = header->link;
        std::free(header);
    }
    if (debug)
    {
        oxet_printf(context, "\n-OXET Debug - oxet_free_all() end");
    }
}

char* oxet_strdup(oxet_context_t* context, const char* text, std::size_t maximum)
{
    // At most maximum characters are copied, and a null text gives an empty string.
    std::size_t length = text != nullptr ? strnlen(text, maximum) : 0;
    auto* copy = static_cast<char*>(oxet_alloc(context, length + 1));
    // The terminator comes from the zeroed allocation, so a copy cut at maximum still ends in
    // '\0'.
    if (length != 0)
    {
        std::memcpy(copy, text, length);
    }
    return copy;
}

// ---- Error lines -------------------------------------------------------------------

void oxet_exit(oxet_context_t* context, const char* message)
{
    if (context != nullptr && Has(context, OXET_FLAG_DEBUG))
    {
        oxet_printf(context, "\n-OXET Debug - oxet_exit()");
    }
    // A null or empty message reports nothing, which lets oxet_exit_file use this for the debug
    // line alone.
    if (message != nullptr && *message != '\0')
    {
        oxet_error(message);
    }
}

void oxet_exit_file(oxet_context_t* context, const char* message, const char* path)
{
    // errno is saved around oxet_exit, because printing there could change it before the file
    // error is reported.
    const int error = errno;
    oxet_exit(context, nullptr);
    errno = error;
    oxet_error_file(message, path);
}

void oxet_error_file(const char* message, const char* path)
{
    // errno is captured first, before the message is formatted and shown, so the system's reason
    // for the failure is the one reported.
    const int error = errno;
    if (message == nullptr)
    {
        return;
    }
    // An errno of 0 is shown as "unknown error" rather than as the text for no error.
    Window(oxet_format("\n-OXET Error- %s: %s: %s", message, path != nullptr ? path : "",
                       error != 0 ? std::strerror(error) : "unknown error"));
    oxet_check_stop();
}

void oxet_error(const char* message)
{
    if (message == nullptr)
    {
        return;
    }
    Window(oxet_format("\n-OXET Error- %s", message));
    // Each error line is followed by oxet_check_stop, so a stop request is acted on even in a run
    // that is only reporting errors.
    oxet_check_stop();
}

void oxet_error_text(const char* message, const char* text)
{
    if (message == nullptr)
    {
        return;
    }
    // The text is shown between double quotes, and null as an empty pair, so leading or trailing
    // spaces stay visible.
    Window(oxet_format("\n-OXET Error- %s\"%s\"", message, text != nullptr ? text : ""));
    oxet_check_stop();
}

void oxet_error_int(const char* message, int number)
{
    if (message == nullptr)
    {
        return;
    }
    Window(oxet_format("\n-OXET Error- %s'%d'", message, number));
    oxet_check_stop();
}

void oxet_error_hex(const char* message, std::uint32_t number)
{
    if (message == nullptr)
    {
        return;
    }
    Window(oxet_format("\n-OXET Error- %s'%X'", message, number));
    oxet_check_stop();
}
