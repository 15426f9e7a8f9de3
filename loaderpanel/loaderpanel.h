// The server panel program: runs the BOOTP and TFTP servers of bootserve,
// shows their log and hands a router whose load reached the server back to
// the configurator through the automation client cmdlink0.
#pragma once

#include "platform/ui/ui.h"

// The panel's window title, by which other programs find it.
#define LOADERPANEL_TITLE "Orrindel BOOTP/TFTP Server"

// The flags of the command line: the words "nobootp", "notftp" and
// "subprocess" anywhere in it (substrings, case-sensitive).
struct ServerSwitches
{
    BOOL bBootpEnabled = TRUE;
    BOOL bTftpEnabled = TRUE;
    BOOL bSubprocess = FALSE;
};
ServerSwitches ParseServerSwitches(LPCTSTR lpszCommandLine);

class CLoaderPanelApp : public CWinApp
{
public:
    CLoaderPanelApp();

    BOOL InitInstance() override;

    BOOL m_bBootpEnabled = TRUE;
    BOOL m_bTftpEnabled = TRUE;
    BOOL m_bSubprocess = FALSE;
};

extern CLoaderPanelApp theApp;
