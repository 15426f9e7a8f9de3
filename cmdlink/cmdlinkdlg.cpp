/*
 * Runs the window-mode dialog. OnInitDialog fills the command-line box from the application's
 * stored line and starts a one-second timer. Each tick asks the application whether a router
 * script has finished, so a run held by a script goes on from the message loop. The Parse and Run
 * button resets the application, parses the edited line and runs its queue. The system menu is a
 * popup that the dialog builds itself; a right click shows it and routes the choice through
 * OnSysCommand, where the About item opens the About box.
 */
#include "cmdlink/cmdlinkdlg.h"

#include "cmdlink/cmdlink.h"

namespace
{
// The About box: its title and the program's name and version are the build's.
class CAboutDlg : public CDialog
{
public:
    explicit CAboutDlg(CWnd* pParent) : CDialog(IDD_ABOUTBOX, pParent) {}

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        const CmdlinkVariant& variant = GetCmdlinkApp()->GetVariant();
        SetWindowText(variant.lpszAboutTitle);
        CString strName;
        // The version text is fixed at 1.0, the same as the version main gives the startup
        // options.
        strName.Format("%s Version 1.0", variant.lpszProgramName);
        SetDlgItemText(IDC_PROGRAM_NAME, strName);
        return TRUE;
    }
};
} // namespace

BEGIN_MESSAGE_MAP(CCmdlinkDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_CONTEXTMENU()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_BN_CLICKED(IDC_PARSE_AND_RUN, OnParseAndRun)
END_MESSAGE_MAP()

CCmdlinkDlg::CCmdlinkDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CCmdlinkDlg::~CCmdlinkDlg() = default;

CMenu* CCmdlinkDlg::GetSystemMenu(BOOL bRevert)
{
    // bRevert throws the built menu away so the lines below build it afresh; otherwise only the
    // first call builds it and later calls return the same menu.
    if (bRevert && m_systemMenu.GetSafeHmenu() != nullptr)
        m_systemMenu.DestroyMenu();
    if (m_systemMenu.GetSafeHmenu() == nullptr)
    {
        m_systemMenu.CreatePopupMenu();
        m_systemMenu.AppendMenu(MF_STRING, SC_MOVE, "&Move");
        m_systemMenu.AppendMenu(MF_STRING, SC_MINIMIZE, "Mi&nimize");
        m_systemMenu.AppendMenu(MF_STRING, SC_CLOSE, "&Close");
    }
    return &m_systemMenu;
}

BOOL CCmdlinkDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CCmdlinkApp* pApp = GetCmdlinkApp();
    if (CMenu* pSysMenu = GetSystemMenu(FALSE))
    {
        pSysMenu->AppendMenu(MF_SEPARATOR);
        // OnInitDialog runs once per dialog window, so the About item is appended once to the menu
        // built above.
        pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, pApp->GetVariant().lpszAboutMenu);
    }
    SetDlgItemText(IDC_COMMAND_LINE, pApp->m_strCommandLine);
    SetTimer(IDT_POLL, 1000);
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CCmdlinkDlg::OnDestroy()
{
    // Stops the polls together with the window.
    KillTimer(IDT_POLL);
    CDialog::OnDestroy();
}

void CCmdlinkDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    // Windows reserves the low four bits of a WM_SYSCOMMAND id, so they are masked off before the
    // compare.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX)
    {
        CAboutDlg dlgAbout(this);
        dlgAbout.DoModal();
    }
    else
        CDialog::OnSysCommand(nID, lParam);
}

void CCmdlinkDlg::OnContextMenu(CWnd*, CPoint point)
{
    CMenu* pSysMenu = GetSystemMenu(FALSE);
    // TPM_RETURNCMD makes the call return the chosen id instead of posting it; 0 means the menu
    // was dismissed.
    UINT nCommand = pSysMenu->TrackPopupMenu(TPM_RETURNCMD, point.x, point.y, this);
    if (nCommand != 0)
        SendMessage(WM_SYSCOMMAND, nCommand, 0);
}

void CCmdlinkDlg::OnTimer(UINT_PTR nIDEvent)
{
    // With the default bContinue TRUE, a run held by a finished script goes on with its next
    // command.
    if (nIDEvent == IDT_POLL)
        GetCmdlinkApp()->PollScriptDone();
    else
        CDialog::OnTimer(nIDEvent);
}

void CCmdlinkDlg::OnParseAndRun()
{
    CString strLine;
    GetDlgItemText(IDC_COMMAND_LINE, strLine);
    CCmdlinkApp* pApp = GetCmdlinkApp();
    // The state is reset first, then the edited text becomes the line that a usage message shows.
    pApp->ResetState();
    pApp->m_strCommandLine = strLine;
    pApp->ParseCommandLine(strLine);
    pApp->RunCommandQueue();
}
