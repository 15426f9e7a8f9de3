// oidbuild's command line: compiling a MIB text named on it, or opening the dialog. Carrying out a command
// line needs no windows.
#pragma once

#include "platform/afx/afx.h"

#include <vector>

// What the command line asks for.
struct OidbuildCommandLine
{
    enum Action
    {
        ShowDialog, // no arguments
        Compile,    // source and output
        Help,
        Version,
        Wrong, // "Incorrect number of arguments"
    } action = ShowDialog;
    CString strSource;
    CString strOutput;
};

// Two arguments are source and output as given, blanks and all; a single argument is split at its first
// blank, as a Windows command line is.
OidbuildCommandLine ParseOidbuildCommandLine(const std::vector<CString>& arguments);

// The text of --help.
const char* OidbuildUsage();

// Carries out a command line other than ShowDialog: usage and version on stdout; a failure on stderr and,
// with `showMessageBoxes`, in a message box. Silent on success. Returns the exit status.
int RunOidbuildCommandLine(const OidbuildCommandLine& command, bool showMessageBoxes);
