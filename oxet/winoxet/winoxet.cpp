/*
 * Starts the application. Sockets are initialised before the document template is registered, and
 * a failed start ends the instance after a message. UseInstalledTraceTables points each trace
 * table variable at the installed copy only when neither the environment nor the current directory
 * already supplies that table.
 */
#include "oxet/winoxet/winoxet.h"

#include "common/ambrelpaths.h"
#include "oxet/winoxet/mainfrm.h"
#include "oxet/winoxet/resource.h"
#include "oxet/winoxet/winoxetdoc.h"
#include "oxet/winoxet/winoxetview.h"
#include "platform/net/winsock.h"
#include "platform/ui/commandids.h"
#include "platform/ui/dialog.h"
#include "platform/ui/doctemplate.h"

#include <cstdlib>
#include <unistd.h>

namespace
{
class CAboutDlg : public CDialog
{
public:
    CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
};
} // namespace

void UseInstalledTraceTables()
{
    for (const char* name : {"OXET_TRACEPOINTS", "OXET_EVENTS"})
    {
        const CString file = CString(name) + ".DAT";
        const char* value = std::getenv(name);
        // A non-empty variable, or a readable file of that name in the current directory, leaves
        // the variable untouched.
        if ((value != nullptr && *value != '\0') || access(file, R_OK) == 0)
            continue;
        const CString installed = GetAmbrelFilePath(file);
        // Set only when the lookup gives a different, readable path; overwriting is allowed
        // because the variable was unset or empty.
        if (installed != file && access(installed, R_OK) == 0)
            setenv(name, installed, 1);
    }
}

CWinOxetApp theApp;

BEGIN_MESSAGE_MAP(CWinOxetApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
END_MESSAGE_MAP()

CWinOxetApp::CWinOxetApp() = default;

BOOL CWinOxetApp::InitInstance()
{
    WSADATA data;
    // On failure the message is shown and FALSE ends the program before any window is made.
    if (WSAStartup(MAKEWORD(1, 1), &data) != 0)
    {
        AfxMessageBox(IDS_SOCKETS_INIT_FAILED);
        return FALSE;
    }
    Enable3dControls();
    LoadStdProfileSettings(4);
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CWinOxetDoc),
                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CWinOxetView)));
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    return ProcessShellCommand(cmdInfo);
}

void CWinOxetApp::OnAppAbout()
{
    CAboutDlg about;
    about.DoModal();
}
