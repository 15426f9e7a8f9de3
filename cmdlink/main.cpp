// The program cmdlink1, or cmdlink0 when built with CMDLINK_VARIANT=0.
#include "cmdlink/cmdlink.h"
#include "platform/startup/startup.h"

#include <cstdio>
#include <string>

#ifndef CMDLINK_VARIANT
// Without a definition the build is cmdlink1; any value other than 0 also selects cmdlink1.
#define CMDLINK_VARIANT 1
#endif

namespace
{
const CmdlinkVariant& Variant()
{
    return CMDLINK_VARIANT == 0 ? GetCmdlink0Variant() : GetCmdlink1Variant();
}

// This is the one application object, constructed with the build's variant during static
// initialization before main runs.
CCmdlinkApp theApp(Variant());

std::string Usage(const CmdlinkVariant& variant)
{
    std::string usage;
    // Each formatted piece goes through a 512-byte buffer; snprintf cuts a longer piece short
    // rather than writing past it.
    auto append = [&usage](const char* format, auto... values)
    {
        char line[512];
        std::snprintf(line, sizeof line, format, values...);
        usage += line;
    };
    append("Usage: %s /KEYWORD [PARAM[,PARAM]] [/KEYWORD [PARAM[,PARAM]]]...\n"
           "Runs the commands on the router configurator through its automation object\n"
           "%s (the configurator is started when it is not running).\n\n",
           variant.lpszProgramName, variant.lpszProgId);
    // Only the variant's rows are listed, so cmdlink0's help omits MARKLOADED; %-10s pads the
    // keywords into one column.
    for (int row = 0; row < variant.nTableRows; ++row)
        append("  /%-10s %s\n", GetCommandTable()[row].lpszKeyword, GetCommandTable()[row].lpszHelp);
    usage += "\nParameters are separated by commas (// also stands for one); double quotes keep\n"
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
             "  --version   shows the program's version\n";
    return usage;
}
} // namespace

int main(int argc, char** argv)
{
    const CmdlinkVariant& variant = Variant();
    // Options come before the commands: a parameter may start with "--".
    const std::string usage = Usage(variant);
    const int status =
        startup::AnswerStandardOptions({variant.lpszProgramName, usage.c_str(), "1.0", true}, argc, argv);
    // Any answer other than kContinue ends the program with that status before the application
    // object runs.
    if (status != startup::kContinue)
        return status;

    // Without a display the program runs without windows: its messages go
    // to standard error. The dialog of WINDOW needs a display.
    if (!startup::HasDisplay())
    {
        // argv[0], the program name, is skipped when present, so an argc of 0 yields an empty line
        // rather than reading past argv.
        const CString strLine =
            RebuildCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
        // Checked before any window code runs, so a WINDOW command without a display ends here
        // with ReportNoDisplay's status.
        if (HasWindowKeyword(variant, strLine))
            return startup::ReportNoDisplay(variant.lpszProgramName, "WINDOW needs one");
        // Every other run without a display goes on on the offscreen platform.
        startup::UseOffscreenPlatformWithoutDisplay();
    }
    // The unchanged argc and argv are handed on to AfxWinMain.
    return AfxWinMain(argc, argv);
}
