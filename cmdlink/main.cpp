// The program cmdlink1, or cmdlink0 when built with CMDLINK_VARIANT=0.
#include "cmdlink/cmdlink.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef CMDLINK_VARIANT
#define CMDLINK_VARIANT 1
#endif

namespace
{
const CmdlinkVariant& Variant()
{
    return CMDLINK_VARIANT == 0 ? GetCmdlink0Variant() : GetCmdlink1Variant();
}

CCmdlinkApp theApp(Variant());

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

void PrintUsage(const CmdlinkVariant& variant)
{
    std::printf("Usage: %s /KEYWORD [PARAM[,PARAM]] [/KEYWORD [PARAM[,PARAM]]]...\n"
                "Runs the commands on the router configurator through its automation object\n"
                "%s (the configurator is started when it is not running).\n\n",
                variant.lpszProgramName, variant.lpszProgId);
    for (int row = 0; row < variant.nTableRows; ++row)
        std::printf("  /%-10s %s\n", GetCommandTable()[row].lpszKeyword, GetCommandTable()[row].lpszHelp);
    std::printf("\nParameters are separated by commas (// also stands for one); double quotes keep\n"
                "blanks and slashes in a parameter; 'void' is an empty parameter. Keywords are not\n"
                "case-sensitive. Without WINDOW no window is shown, and without a display the\n"
                "messages go to standard error.\n\n"
                "Exit status: 0 when every command was understood and succeeded; else the sum of\n"
                "  1 unknown keyword, 2 wrong parameter count, 16 LOAD, 32 LOAD_IP,\n"
                "  64 SCRIPT or TELNET_IP, 128 LIST_IP, 4 CONVERT, 8 EDIT failed;\n"
                "  12 the automation object could not be created or a call failed.\n\n"
                "Settings (HKEY_CURRENT_USER \\Software\\RouterConfig\\Cmdlink, DWORD):\n"
                "  ScriptPollInterval  ms between polls of a running router script (6000)\n"
                "  ScriptPollLimit     polls before the next command starts anyway (101)\n\n"
                "  --help      shows this text\n"
                "  --version   shows the program's version\n");
}
} // namespace

int main(int argc, char** argv)
{
    const CmdlinkVariant& variant = Variant();
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
    {
        PrintUsage(variant);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
    {
        std::printf("%s 1.0\n", variant.lpszProgramName);
        return 0;
    }

    // Without a display the program runs without windows: its messages go
    // to standard error. The dialog of WINDOW needs a display.
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("QT_QPA_PLATFORM"))
    {
        const CString strLine =
            RebuildCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
        if (HasWindowKeyword(variant, strLine))
        {
            std::fprintf(stderr, "%s: no display to show the window of WINDOW on (DISPLAY is not set)\n",
                         variant.lpszProgramName);
            return 1;
        }
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    return AfxWinMain(argc, argv);
}
