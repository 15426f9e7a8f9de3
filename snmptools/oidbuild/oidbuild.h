// oidbuild's windows: the application object that opens the MIB Compiler dialog, or carries out a command
// line with its failures also shown in a message box. They live in a module of their own that the program
// loads only when it needs windows, so that compiling from the command line loads no GUI libraries.
#pragma once

#include "platform/ui/ui.h"

class COidbuildApp : public CWinApp
{
public:
    COidbuildApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

private:
    int m_nExitCode = 0;
};

// The module's entry: runs the application (AfxWinMain) and returns its exit status.
extern "C" AFX_EXT_API int oidbuild_run_with_windows(int argc, char** argv);
