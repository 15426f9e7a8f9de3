/*
 * Program entry point. Standard options such as --help and --version are answered and end the run,
 * and a run without a display is refused with a report. Otherwise the installed trace tables are
 * set up before the window application starts.
 */
#include "oxet/winoxet/winoxet.h"
#include "platform/startup/startup.h"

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
} // namespace

int main(int argc, char** argv)
{
    const int status = startup::AnswerStandardOptions({"winoxet", kUsage}, argc, argv);
    // kContinue means no option ended the run; any other status is returned as the exit status.
    if (status != startup::kContinue)
        return status;
    if (!startup::HasDisplay())
        return startup::ReportNoDisplay("winoxet");
    UseInstalledTraceTables();
    return AfxWinMain(argc, argv);
}
