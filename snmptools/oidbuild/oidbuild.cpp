/*
 * Runs oidbuild under the window framework. InitInstance parses __argv again and either carries
 * out the command line itself, passing TRUE where main passes false, or shows the dialog modally.
 * It always returns FALSE, so no message loop follows and ExitInstance reports the status.
 */
#include "snmptools/oidbuild/oidbuild.h"

#include "snmptools/oidbuild/commandline.h"
#include "snmptools/oidbuild/oidbuilddlg.h"

COidbuildApp theApp;

COidbuildApp::COidbuildApp() = default;

BOOL COidbuildApp::InitInstance()
{
    std::vector<CString> arguments;
    for (int i = 1; i < __argc; ++i)
        arguments.emplace_back(__argv[i]);
    OidbuildCommandLine command = ParseOidbuildCommandLine(arguments);
    if (command.action != OidbuildCommandLine::ShowDialog)
    {
        m_nExitCode = RunOidbuildCommandLine(command, TRUE);
        return FALSE;
    }
    COidbuildDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = NULL;
    return FALSE;
}

int COidbuildApp::ExitInstance()
{
    int nExitCode = CWinApp::ExitInstance();
    // A nonzero status from the command line wins over the framework's own exit code.
    return m_nExitCode != 0 ? m_nExitCode : nExitCode;
}

int oidbuild_run_with_windows(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
