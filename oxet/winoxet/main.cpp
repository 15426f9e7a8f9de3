#include "oxet/winoxet/winoxet.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
const char kUsage[] = "Usage: winoxet [FILE]\n"
                      "Configures a router trace, runs it and shows its lines in a window.\n"
                      "\n"
                      "  --help      shows this text\n"
                      "  --version   shows the program's version\n"
                      "\n"
                      "The trace tables (OXET_TRACEPOINTS.DAT, OXET_EVENTS.DAT and the names files) are\n"
                      "read from the environment variables of the same names, else from the current\n"
                      "directory, else from the installed data directory.\n";

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}
} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0)
        {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0)
        {
            std::puts("winoxet 1.0");
            return 0;
        }
        if (std::strncmp(argv[i], "--", 2) == 0)
        {
            std::fprintf(stderr, "winoxet: unknown option '%s' (try 'winoxet --help')\n", argv[i]);
            return 2;
        }
    }
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("QT_QPA_PLATFORM"))
    {
        std::fputs("winoxet: no display to show the window on (DISPLAY is not set)\n", stderr);
        return 1;
    }
    UseInstalledTraceTables();
    return AfxWinMain(argc, argv);
}
