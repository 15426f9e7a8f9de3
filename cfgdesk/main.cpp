// cfgdesk: the router configurator's host program.
#include "cfgdesk/cfgdeskapp.h"
#include "platform/startup/startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{
const char kUsage[] =
    "Usage: cfgdesk [SWITCH...] [PATH...]\n"
    "Keeps the catalogue of router configurations and starts their editors. One copy runs\n"
    "per user: a later start hands its switches and paths to it and ends.\n"
    "\n"
    "  /I<address>   open the configuration that best matches the IP address\n"
    "  /B+ /B-       BOOTP serving on or off (kept for later command lines)\n"
    "  /T+ /T-       TFTP serving on or off (kept for later command lines)\n"
    "  /C            BOOTP and TFTP serving off\n"
    "  /U<name>      user name; /P<password> password\n"
    "  /V            register the program's document types and automation object, then end\n"
    "  /NOHALVORN    do not load the sibling family's plug-in; /NOWENDLE the Wendle plug-in\n"
    "  PATH          a directory or catalogue database to import, a configuration to open;\n"
    "                a bare name lies in the install directory\n"
    "  Switches may also start with '-'. ROUTERCONFIG_SKIP_PLUGINS names plug-ins not to load.\n"
    "\n"
    "  --help        shows this text\n"
    "  --version     shows the program's version\n";

// The window is not shown for a registration or an automation start.
bool RunsWithoutWindow(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        const char* argument = argv[i];
        // Only the second character is tested for V, so /V, -v or /Verbose all count, while
        // Automation and Embedding must match whole words, in any case.
        if ((argument[0] == '/' || argument[0] == '-') &&
            (argument[1] == 'V' || argument[1] == 'v' || strcasecmp(argument + 1, "Automation") == 0 ||
             strcasecmp(argument + 1, "Embedding") == 0))
            return true;
    }
    return false;
}
} // namespace

// The one application object, which AfxWinMain runs.
CCfgdeskApp theApp;

int main(int argc, char** argv)
{
    // Standard options such as --help and --version are answered first, and any status other than
    // kContinue ends the program with that status.
    const int status = startup::AnswerStandardOptions({"cfgdesk", kUsage}, argc, argv);
    if (status != startup::kContinue)
        return status;
    // Without a display, only a registration or automation start goes on, on the offscreen
    // platform; any other start reports the error and returns its status.
    if (!startup::HasDisplay())
    {
        if (!RunsWithoutWindow(argc, argv))
            return startup::ReportNoDisplay("cfgdesk", "cfgdesk /V registers without one");
        startup::UseOffscreenPlatformWithoutDisplay();
    }
    return AfxWinMain(argc, argv);
}
