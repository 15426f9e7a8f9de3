// Fuzz target of the trace input readers: a recorded analysis file or
// hexadecimal pipe text, replayed by a whole run of the trace program (its
// option parsing, the record and item reading, the search expressions and
// the decode of every record). Built as a libFuzzer program with FUZZERS on
// (scripts/fuzz); the engine tests replay the kept seeds through the same
// function.
#include "oxet/engine/fuzz/stream_fuzz.h"

#include "oxet/engine/oxet_internal.h"
#include "oxet/engine/oxetinterface.h"
#include "testing/fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
class DiscardingDisplay : public COxetDisplay
{
public:
    void DisplayString(const CString&) override {}
};

// The names file is an empty one of this process; no other site file is used.
void SetUpEnvironment()
{
    static const bool done = []
    {
        for (const char* name :
             {"OXET_DATA", "OXET_SEPARATOR", "OXET_BRIEF_FORMAT", "OXET_TRACEPOINTS", "OXET_EVENTS",
              "OXET_NAMES", "OXET_LOCAL_NAMES", "OXET_FACILITY", "OXET_PORT"})
            ::unsetenv(name);
        const std::string names = fuzzkit::WorkFile("names.dat");
        fuzzkit::WriteBytes(names, nullptr, 0);
        ::setenv("OXET_NAMES", names.c_str(), 1);
        return true;
    }();
    (void)done;
}

// Standard input reads the file while the object lives.
class InputFrom
{
public:
    explicit InputFrom(const std::string& path) : m_saved(::dup(STDIN_FILENO))
    {
        int fd = ::open(path.c_str(), O_RDONLY);
        if (fd >= 0)
        {
            ::dup2(fd, STDIN_FILENO);
            ::close(fd);
        }
    }
    ~InputFrom()
    {
        if (m_saved >= 0)
        {
            ::dup2(m_saved, STDIN_FILENO);
            ::close(m_saved);
        }
    }
    InputFrom(const InputFrom&) = delete;
    InputFrom& operator=(const InputFrom&) = delete;

private:
    int m_saved;
};

// Packet types the pipe text is read as.
constexpr const char* PIPE_TYPES[] = {"UNKNOWN", "IP", "CSMA-CD", "PPP", "OSI", "IPX"};
} // namespace

int FuzzTraceStream(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    SetUpEnvironment();
    const std::uint8_t choice = data[0];
    const std::string path = fuzzkit::WorkFile("input");
    if (!fuzzkit::WriteBytes(path, data + 1, size - 1))
        return 0;

    std::vector<std::string> args{"oxet"};
    if ((choice & 2) != 0)
        args.push_back("-v");
    const bool pipe = (choice & 1) != 0;
    if (pipe)
    {
        args.insert(args.end(), {"-P", "-T", PIPE_TYPES[(choice >> 2) % std::size(PIPE_TYPES)]});
    }
    else
    {
        args.insert(args.end(), {"-a", path});
    }
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    DiscardingDisplay display;
    oxet_set_display(&display);
    oxet_force_stop(false);
    oxet_context_t context{};
    {
        InputFrom input(pipe ? path : std::string("/dev/null"));
        oxet_run(static_cast<int>(args.size()), argv.data(), &context);
    }
    // Released without the terminal reset on standard output.
    context.flags &= ~OXET_FLAG_SEARCH_MARKS;
    oxet_cleanup(&context);
    oxet_set_display(nullptr);
    return 0;
}

#ifdef FUZZ_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzTraceStream(data, size);
}
#endif
