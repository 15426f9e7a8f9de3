/*
 * Handles the standard command-line options and the check for a display before handing control to
 * the framework, which runs CLoaderPanelApp. The usage text lists the panel's three switches.
 */
#include "loaderpanel/loaderpanel.h"
#include "platform/startup/startup.h"

namespace
{
const char kUsage[] = "Usage: loaderpanel [/nobootp] [/notftp] [/subprocess]\n"
                      "Runs the BOOTP and TFTP servers with BOOTP.INI and shows their log.\n"
                      "  /nobootp     do not serve BOOTP\n"
                      "  /notftp      do not serve TFTP\n"
                      "  /subprocess  end when the last attached user detaches\n";
} // namespace

int main(int argc, char** argv)
{
    // Any status other than kContinue means the option was answered here, so the program exits
    // with it.
    const int status = startup::AnswerStandardOptions({"loaderpanel", kUsage}, argc, argv);
    if (status != startup::kContinue)
        return status;
    if (!startup::HasDisplay())
        return startup::ReportNoDisplay("loaderpanel");
    return AfxWinMain(argc, argv);
}
