/*
 * Starts the server panel as a single instance on the desktop: InitInstance refuses to run when a
 * window with the panel's title already exists, reads the three switches from the command line,
 * and runs the panel dialog modally. The program ends when the dialog closes, because InitInstance
 * always returns FALSE.
 */
#include "loaderpanel/loaderpanel.h"
#include "loaderpanel/loaderpaneldlg.h"

#include "platform/ipc/remotewnd.h"

#include <cstdio>
#include <cstring>

CLoaderPanelApp theApp;

ServerSwitches ParseServerSwitches(LPCTSTR lpszCommandLine)
{
    ServerSwitches switches;
    // A null command line is read as empty, which leaves every switch at its default.
    const char* commandLine = lpszCommandLine ? lpszCommandLine : "";
    if (std::strstr(commandLine, "notftp"))
        switches.bTftpEnabled = FALSE;
    if (std::strstr(commandLine, "nobootp"))
        switches.bBootpEnabled = FALSE;
    if (std::strstr(commandLine, "subprocess"))
        switches.bSubprocess = TRUE;
    return switches;
}

CLoaderPanelApp::CLoaderPanelApp() = default;

BOOL CLoaderPanelApp::InitInstance()
{
    // One copy per desktop: a running panel is left as it is.
    if (::FindWindow(NULL, LOADERPANEL_TITLE) != NULL)
    {
        std::fprintf(stderr,
                     "loaderpanel: a panel is already running on this desktop (it starts minimised)\n");
        // Returning FALSE from InitInstance ends the program without entering a message loop.
        return FALSE;
    }

    Enable3dControls();

    // An empty command line skips parsing, so the members keep their defaults: both servers on,
    // not a subprocess.
    if (m_lpCmdLine != nullptr && *m_lpCmdLine != '\0')
    {
        ServerSwitches switches = ParseServerSwitches(m_lpCmdLine);
        m_bBootpEnabled = switches.bBootpEnabled;
        m_bTftpEnabled = switches.bTftpEnabled;
        m_bSubprocess = switches.bSubprocess;
        if (!m_bBootpEnabled && !m_bTftpEnabled)
        {
            // Nothing to serve: no window.
            std::fprintf(stderr, "loaderpanel: /nobootp and /notftp leave nothing to serve; ending\n");
            return FALSE;
        }
    }

    CLoaderPanelDlg dlg(m_bBootpEnabled, m_bTftpEnabled, m_bSubprocess);
    // The main window points at the stack dialog only while DoModal runs and is cleared before the
    // dialog goes out of scope.
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    // The dialog has ended: so does the program.
    return FALSE;
}
