/*
 * Answers the suite's standard command-line options and reads the environment for a window system,
 * using only getenv, setenv, strcmp and stdio, so a program can call it before Qt is loaded.
 * AnswerStandardOptions returns an exit status or kContinue. HasDisplay and ShowsWindowsToUser
 * share the IsSet test. UseOffscreenPlatformWithoutDisplay writes QT_QPA_PLATFORM, so HasDisplay
 * reports true once it has run.
 */
#include "platform/startup/startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// A variable set to the empty string counts as unset, so DISPLAY="" gives no display.
bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}
} // namespace

namespace startup
{
int AnswerStandardOptions(const ProgramOptions& options, int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        const char* argument = argv[i];
        // Arguments such as "-x" or "/LOAD" belong to the program: they are skipped, or they end
        // the scan when optionsFirst is set.
        if (std::strncmp(argument, "--", 2) != 0)
        {
            if (options.optionsFirst)
                break;
            continue;
        }
        if (std::strcmp(argument, "--") == 0)
            break;
        if (std::strcmp(argument, "--help") == 0)
        {
            std::fputs(options.usage, stdout);
            return 0;
        }
        if (std::strcmp(argument, "--version") == 0)
        {
            std::printf("%s %s\n", options.name, options.version);
            return 0;
        }
        // Only the exact spellings are answered, so "--help=x" or "--versions" is refused here.
        std::fprintf(stderr, "%s: unknown option '%s' (try '%s --help')\n", options.name, argument,
                     options.name);
        return 2;
    }
    return kContinue;
}

bool HasDisplay()
{
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM");
}

bool ShowsWindowsToUser()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // The comparison is exact, so another value such as "xcb" goes on to the display test.
    if (platform != nullptr &&
        (std::strcmp(platform, "offscreen") == 0 || std::strcmp(platform, "minimal") == 0))
        return false;
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM");
}

int ReportNoDisplay(const char* name, const char* hint)
{
    std::fprintf(stderr, "%s: no display to show the window on (DISPLAY is not set)%s%s\n", name,
                 hint != nullptr ? "; " : "", hint != nullptr ? hint : "");
    return 1;
}

void UseOffscreenPlatformWithoutDisplay()
{
    // An empty QT_QPA_PLATFORM also reaches this point, and the last argument 1 overwrites it.
    if (!HasDisplay())
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}
} // namespace startup
