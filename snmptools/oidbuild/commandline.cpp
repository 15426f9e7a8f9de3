/*
 * Turns oidbuild's argument vector into an OidbuildCommandLine and carries it out.
 * ParseOidbuildCommandLine only decides the action and the two file names; RunOidbuildCommandLine
 * acts on that result, printing usage or version, or calling CompileMib and reporting any failure
 * on stderr and, if asked, in a message box. The dialog case is handled by the caller, not here.
 */
#include "snmptools/oidbuild/commandline.h"

#include "snmptools/oidbuild/compiler.h"

#include <cstdio>

namespace
{

const char USAGE[] =
    "usage: oidbuild [SOURCE OUTPUT]\n"
    "Compiles the MIB text SOURCE, behind template.txt, into the compiled MIB file OUTPUT.\n"
    "template.txt is taken from the current directory, else from the mibs folder of the\n"
    "installed data directory. Silent on success; a failure is reported on stderr with exit\n"
    "status 1. Without arguments the MIB Compiler dialog opens.\n";

const char VERSION[] = "oidbuild 1.0\n";

} // namespace

const char* OidbuildUsage()
{
    return USAGE;
}

OidbuildCommandLine ParseOidbuildCommandLine(const std::vector<CString>& arguments)
{
    OidbuildCommandLine command;
    // With no arguments the action keeps its default, ShowDialog.
    if (arguments.empty())
        return command;
    // Help and version count only as the sole argument, so "-h x" is taken as a compile of source
    // "-h" into "x".
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h"))
    {
        command.action = OidbuildCommandLine::Help;
        return command;
    }
    if (arguments.size() == 1 && arguments[0] == "--version")
    {
        command.action = OidbuildCommandLine::Version;
        return command;
    }
    // Wrong is set before the size checks so that every early return below reports a bad command
    // line.
    command.action = OidbuildCommandLine::Wrong;
    if (arguments.size() == 2)
    {
        command.strSource = arguments[0];
        command.strOutput = arguments[1];
    }
    else if (arguments.size() == 1)
    {
        // For "a.txt out dir.mib" the source is "a.txt" and the output "out dir.mib"; an argument
        // with no blank is Wrong.
        int blank = arguments[0].Find(' ');
        if (blank < 0)
            return command;
        command.strSource = arguments[0].Left(blank);
        command.strOutput = arguments[0].Mid(blank + 1);
    }
    else
    {
        return command;
    }
    command.action = OidbuildCommandLine::Compile;
    return command;
}

int RunOidbuildCommandLine(const OidbuildCommandLine& command, bool showMessageBoxes)
{
    CString failure;
    switch (command.action)
    {
    case OidbuildCommandLine::Help:
        std::fputs(USAGE, stdout);
        return 0;
    case OidbuildCommandLine::Version:
        std::fputs(VERSION, stdout);
        return 0;
    case OidbuildCommandLine::Compile:
        failure = CompileMib(command.strSource, command.strOutput);
        // Any text other than COMPILATION_OK is a failure message and goes to the shared report
        // below.
        if (failure == COMPILATION_OK)
            return 0;
        break;
    case OidbuildCommandLine::Wrong:
    // ShowDialog is not expected here; if passed, it fails the same way as Wrong, with exit status
    // 1.
    case OidbuildCommandLine::ShowDialog:
        failure = "Incorrect number of arguments";
        break;
    }
    // A failure always goes to stderr; the message box is shown in addition, never instead.
    std::fprintf(stderr, "oidbuild: %s\n", static_cast<const char*>(failure));
    if (showMessageBoxes)
        AfxShowMessageBox(failure, MB_OK | MB_ICONSTOP);
    return 1;
}
