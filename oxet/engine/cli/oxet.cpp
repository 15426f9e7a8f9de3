// oxet: runs the trace engine from a shell. Its options are the engine's own
// (a getopt argument vector); every line the engine hands to a trace window is
// printed to standard output, and its error lines to standard error. Ctrl+C
// stops the trace and shows its statistics.
#include "oxet/engine/oxet_engine.h"
#include "oxet/engine/oxet_internal.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <ctime>
#include <getopt.h>
#include <pthread.h>

namespace
{

class StdoutDisplay : public COxetDisplay
{
public:
    void DisplayString(const CString& text) override
    {
        std::string_view bytes = text.View();
        const std::size_t start = bytes.find_first_not_of('\n');
        std::FILE* stream = start != std::string_view::npos && bytes.substr(start).starts_with("-OXET Error-")
                                ? stderr
                                : stdout;
        std::fwrite(bytes.data(), 1, bytes.size(), stream);
        std::fflush(stream);
    }
};

// What the option check learnt of the command line.
struct CommandLine
{
    bool pipeMode = false;      // -P or -I
    bool inputFile = false;     // -I
    const char* text = nullptr; // the first operand
};

// Checks the options as the run will read them, before any run starts: an
// unknown option or a missing argument gets getopt's own message on standard
// error. FALSE then.
bool OptionsAreKnown(int argc, char** argv, CommandLine& command)
{
    for (int i = 1; i < argc && argv[i][0] == '-'; ++i)
    {
        if (std::strcmp(argv[i], "--") == 0)
        {
            break;
        }
        if (std::strncmp(argv[i], "--", 2) == 0)
        {
            std::fprintf(stderr, "%s: unrecognized option '%s'\n", argv[0], argv[i]);
            return false;
        }
    }
    // The run's string starts "+:" (stop at the first operand, quiet); here
    // getopt speaks for itself.
    std::string options = oxet_option_string();
    if (options.starts_with("+:"))
    {
        options.erase(1, 1);
    }
    opterr = 1;
    optind = 0;
    int letter;
    while ((letter = getopt(argc, argv, options.c_str())) != -1)
    {
        if (letter == '?')
        {
            return false;
        }
        command.pipeMode = command.pipeMode || letter == 'P' || letter == 'I';
        command.inputFile = command.inputFile || letter == 'I';
    }
    command.text = optind < argc ? argv[optind] : nullptr;
    optind = 0;
    return true;
}

// Typed-in hexadecimal text: pairs of digits, which blanks and punctuation may
// separate. A letter or digit outside 0-9 and A-F, or no digit at all, means
// the text is something else (the run would skip it silently).
bool IsHexText(const char* text)
{
    bool anyDigit = false;
    for (const char* c = text; *c != '\0'; ++c)
    {
        const unsigned char character = static_cast<unsigned char>(*c);
        if (std::isxdigit(character))
        {
            anyDigit = true;
        }
        else if (std::isalnum(character))
        {
            return false;
        }
    }
    return anyDigit;
}

const char* const USAGE =
    "usage: oxet [options] node[/user[/password]]:tracepoint[,tracepoint...] [data-file]\n"
    "       oxet -a [options] [recorded-file]\n"
    "       oxet -P -T type [options] [hex-text]      (hex text from the parameter or stdin)\n"
    "       oxet -I file -T type [options]            (hex text from a file)\n"
    "       oxet --help | --version\n"
    "\n"
    "  -l            display the records of a live trace (default: record only)\n"
    "  -a            replay a recorded analysis data file (default oxet.dat)\n"
    "  -v            verbose display          -N  narrow (80 columns)   -W n  width\n"
    "  -H            no headers               -R  relative timestamps\n"
    "  -z, -Z ASC    undecoded data as text;  -Z HEX hexadecimal;  -Z NON no dump\n"
    "  -s expr       show only records matching the expression;  -x expr  suppress them\n"
    "  -o file       text output to a file (_N: an open descriptor)\n"
    "  -c n          bytes captured per packet (0-4999)   -b n  router buffer size (0-5068)\n"
    "  -m n          maximum router buffers (1-65534)     -w n  page prompt every n records\n"
    "  -f list       source filters per tracepoint;  -p list  protocol levels per tracepoint\n"
    "  -B            pipe bytes in reverse order;  -d  debug lines\n"
    "\n"
    "Settings: OXET_PORT (facility port, default 4998), OXET_FACILITY, OXET_DATA, OXET_SEPARATOR,\n"
    "OXET_BRIEF_FORMAT, OXET_TRACEPOINTS, OXET_EVENTS, OXET_NAMES, OXET_LOCAL_NAMES, USER.\n";

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
    {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
    {
        std::puts("oxet 1.0");
        return 0;
    }
    if (argc < 2)
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    CommandLine command;
    if (!OptionsAreKnown(argc, argv, command))
    {
        std::fprintf(stderr, "Try '%s --help' for more information.\n", argv[0]);
        return 2;
    }
    if (command.pipeMode && !command.inputFile && command.text != nullptr && !IsHexText(command.text))
    {
        std::fprintf(stderr, "%s: not hexadecimal text: '%s' (give pairs of the digits 0-9 and A-F)\n",
                     argv[0], command.text);
        return 1;
    }
    // A shell user reads connection errors in the system's words.
    soc_set_shell_wording(true);
    std::signal(SIGPIPE, SIG_IGN);

    // Interrupts are taken by this thread alone, between waits for the run.
    sigset_t interrupts;
    sigemptyset(&interrupts);
    sigaddset(&interrupts, SIGINT);
    sigaddset(&interrupts, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &interrupts, nullptr);

    StdoutDisplay display;
    static oxet_context_t context;
    _EngineParamBlk block{};
    _connect_t* connection = nullptr;
    COxetInterface engine;

    engine.SignalToTerminate(FALSE);
    engine.StartOxet(argc, argv, &context, &display, &block, &connection);

    bool interrupted = false;
    // The wait for the run's end starts at a millisecond and doubles up to a
    // tenth of a second: a short replay ends at once, a long trace costs a few
    // wake-ups a second.
    long tickNanoseconds = 1000 * 1000;
    while (engine.IsTraceUnderway())
    {
        const timespec tick = {0, tickNanoseconds};
        tickNanoseconds = std::min(tickNanoseconds * 2, 100L * 1000 * 1000);
        int signal = sigtimedwait(&interrupts, nullptr, &tick);
        if (signal == SIGINT || signal == SIGTERM)
        {
            // This thread never serves the display, so the forced stop is
            // always safe here; the statistics then come from this thread.
            interrupted = true;
            engine.StopOxet();
            engine.ShowStats();
            engine.Cleanup();
            break;
        }
    }
    if (!interrupted)
    {
        engine.StopOxet(); // the run has ended: this only reaps its thread
    }
    std::fputs("\n", stdout);
    std::fflush(stdout);
    if (interrupted)
    {
        return 130;
    }
    return (engine.GetRunStatus() & 1) != 0 ? 0 : 1;
}
