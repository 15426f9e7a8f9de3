// fakerouter: a fake router's command line for trying session scripts by
// hand and for tests: serves on a loopback TCP port, or one session on its
// standard input and output (a telnet server's login program).
#include "testing/fake_router.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace
{
// Printed to stdout for --help, and to stderr before the error for an unrecognised argument.
const char* const kUsage = "Usage: fakerouter [--port PORT] [--script FILE] [--stdio]\n"
                           "Plays a router's command line: a login prompt, a password prompt, then a\n"
                           "prompt that answers every line.\n"
                           "\n"
                           "  --port PORT    listens on 127.0.0.1:PORT (default 2323)\n"
                           "  --script FILE  plays the script in FILE instead\n"
                           "  --stdio        serves one session on standard input and output\n"
                           "  --help         shows this text\n"
                           "  --version      shows the program's version\n";

// Written only by OnSignal; main rechecks it each time pause returns. Being volatile sig_atomic_t
// keeps the handler's write visible to the loop.
volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int)
{
    g_stop = 1;
}

// Returns the exit status 1 so callers can write return Fail(...).
int Fail(const std::string& message)
{
    std::fprintf(stderr, "fakerouter: %s\n", message.c_str());
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    unsigned long port = 2323;
    std::string scriptFile;
    bool stdio = false;
    // A later --port or --script overrides an earlier one; either given as the last argument, with
    // no value, falls to the unknown-argument branch.
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--help")
        {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (argument == "--version")
        {
            std::puts("fakerouter 1.0");
            return 0;
        }
        if (argument == "--stdio")
            stdio = true;
        else if ((argument == "--port" || argument == "--script") && i + 1 < argc)
        {
            const std::string value = argv[++i];
            if (argument == "--script")
                scriptFile = value;
            else
            {
                char* end = nullptr;
                port = std::strtoul(value.c_str(), &end, 10);
                // "80x" leaves end on 'x' and "70000" exceeds 65535, so both are rejected before
                // the narrowing cast at Start. "0" is rejected too, so the command line cannot ask
                // Start for a free port.
                if (value.empty() || *end != '\0' || port == 0 || port > 65535)
                    return Fail("not a port: " + value);
            }
        }
        else
        {
            std::fputs(kUsage, stderr);
            return Fail("unknown argument: " + argument);
        }
    }

    testkit::FakeRouterScript script = testkit::DefaultFakeRouterScript();
    if (!scriptFile.empty())
    {
        // Binary mode so the script's bytes reach the parser unchanged.
        std::ifstream file(scriptFile, std::ios::binary);
        if (!file)
            return Fail(scriptFile + ": " + std::strerror(errno));
        std::stringstream text;
        text << file.rdbuf();
        std::string error;
        if (!testkit::ReadFakeRouterScript(text.str(), script, error))
            return Fail(scriptFile + ": " + error);
    }

    if (stdio)
    {
        // The telnet server in front negotiates; its login program only talks.
        script.negotiation.clear();
        // On a terminal (a telnet server's pseudo-terminal) the bytes pass
        // through as they come: no echo, no line editing, CR kept.
        termios saved{};
        // saved is filled only on a terminal, and only then restored after Serve.
        const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
        if (terminal)
        {
            termios raw = saved;
            // Raw mode turns off echo, line buffering and CR-to-NL translation, so Serve sees each
            // byte as the client sent it.
            cfmakeraw(&raw);
            tcsetattr(STDIN_FILENO, TCSANOW, &raw);
        }
        // Blocks until input ends or the script closes the session.
        const int result = testkit::FakeRouter::Serve(script, STDIN_FILENO, STDOUT_FILENO);
        if (terminal)
            tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        return result;
    }

    // With handlers in place, SIGINT or SIGTERM ends the pause loop and main returns normally,
    // destroying the router, instead of the process being killed outright.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    testkit::FakeRouter router(script);
    if (!router.Start(static_cast<unsigned short>(port)))
        return Fail("cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno));
    std::fprintf(stderr, "fakerouter: listening on 127.0.0.1:%u\n", router.Port());
    // pause returns after any handled signal; the loop resumes sleeping unless the flag was set.
    while (g_stop == 0)
        pause();
    return 0;
}
