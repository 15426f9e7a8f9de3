#include "snmptools/oidbuild/oidbuild.h"

#include <cstdlib>
#include <cstring>

namespace
{
bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Whether message boxes can be shown: a display, and no platform without windows asked for.
bool HasDisplay()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr &&
        (std::strcmp(platform, "offscreen") == 0 || std::strcmp(platform, "minimal") == 0))
        return false;
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}
} // namespace

int main(int argc, char** argv)
{
    // A command line runs without windows where there is no display; with one, its failures are also shown
    // in a message box.
    std::vector<CString> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    OidbuildCommandLine command = ParseOidbuildCommandLine(arguments);
    if (command.action != OidbuildCommandLine::ShowDialog && !HasDisplay())
        return RunOidbuildCommandLine(command, FALSE);
    return AfxWinMain(argc, argv);
}
