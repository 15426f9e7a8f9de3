// The telnet login dialog and its template.
#include "ambrel/sessions/telnetlogindlg.h"

#include "ambrel/sessions/verbbase.h"

namespace
{
// The dialog template for IDD_TELNET_LOGIN. Sizes are in dialog units in a 220 by 132 frame: the
// message at the top, the two labelled edit fields in a group box, then OK and Cancel.
const DialogResource kDialogs[] = {
    {IDD_TELNET_LOGIN,
     nullptr,
     "Telnet Username/Password",
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
     0,
     0,
     220,
     132,
     "MS Sans Serif",
     8,
     {rc::LText("A username and password are needed to connect to\r\nthe router during the load.\r\nEnter "
                "the username and password that the\r\nrouter accepts for telnet sessions.",
                IDC_TELNET_LOGIN_MESSAGE, 10, 8, 200, 40),
      rc::GroupBox("Telnet Username/Password", IDC_TELNET_LOGIN_GROUP, 10, 52, 200, 52),
      rc::LText("USERNAME", IDC_TELNET_LOGIN_USER_LABEL, 20, 68, 60, 8),
      rc::EditText(IDC_TELNET_LOGIN_USER, 90, 66, 110, 12, ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER),
      rc::LText("PASSWORD", IDC_TELNET_LOGIN_PASSWORD_LABEL, 20, 86, 60, 8),
      rc::EditText(IDC_TELNET_LOGIN_PASSWORD, 90, 84, 110, 12,
                   ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP | WS_BORDER),
      rc::DefPushButton("OK", IDOK, 104, 112, 50, 14), rc::PushButton("Cancel", IDCANCEL, 160, 112, 50, 14)}},
};

void EnsureLoginDialogResources()
{
    // The function-local static registers the template once, on the first dialog constructed, and
    // keeps it for the rest of the process.
    static CResourceModule resources("SESSIONS_LOGIN", {.dialogs = kDialogs});
}

} // namespace

// The previous value is saved, so a nested mark restores the outer one's TRUE rather than clearing
// the flag.
CLoginDialogMark::CLoginDialogMark() : m_bWasOpen(g_bLoginDialogOpen)
{
    g_bLoginDialogOpen = TRUE;
}

CLoginDialogMark::~CLoginDialogMark()
{
    g_bLoginDialogOpen = m_bWasOpen;
}

CTelnetLoginDlg::CTelnetLoginDlg(CWnd* pParent) : CDialog(IDD_TELNET_LOGIN, pParent)
{
    EnsureLoginDialogResources();
}

void CTelnetLoginDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The message is exchanged like the two fields, so text set before DoModal appears in the
    // dialog's message control.
    DDX_Text(pDX, IDC_TELNET_LOGIN_MESSAGE, m_strMessage);
    DDX_Text(pDX, IDC_TELNET_LOGIN_PASSWORD, m_strPassword);
    // Validation on OK rejects a name longer than TELNET_LOGIN_MAXIMUM_LENGTH characters, and the
    // dialog stays open.
    DDV_MaxChars(pDX, m_strPassword, TELNET_LOGIN_MAXIMUM_LENGTH);
    DDX_Text(pDX, IDC_TELNET_LOGIN_USER, m_strUser);
    DDV_MaxChars(pDX, m_strUser, TELNET_LOGIN_MAXIMUM_LENGTH);
}

INT_PTR ShowTelnetLoginDialog(const CString& message, CString& user, CString& password)
{
    // The flag is set for the dialog's whole modal lifetime and restored on return.
    CLoginDialogMark open;
    CTelnetLoginDlg dialog(AfxGetMainWnd());
    dialog.m_strMessage = message;
    dialog.m_strUser = user;
    dialog.m_strPassword = password;
    const INT_PTR result = dialog.DoModal();
    // The caller's strings change only on OK; Cancel leaves them as they were.
    if (result == IDOK)
    {
        user = dialog.m_strUser;
        password = dialog.m_strPassword;
    }
    return result;
}
