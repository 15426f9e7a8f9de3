// The telnet user name and password dialog of LOGIN and of MSG type 1004.
#pragma once

#include "platform/ui/ui.h"

#define IDD_TELNET_LOGIN 4312
#define IDC_TELNET_LOGIN_USER 4334
#define IDC_TELNET_LOGIN_PASSWORD 4335
#define IDC_TELNET_LOGIN_USER_LABEL 4336
#define IDC_TELNET_LOGIN_PASSWORD_LABEL 4337
#define IDC_TELNET_LOGIN_GROUP 4338
#define IDC_TELNET_LOGIN_MESSAGE 4339

// Both names are at most this long.
#define TELNET_LOGIN_MAXIMUM_LENGTH 8

class CTelnetLoginDlg : public CDialog
{
public:
    explicit CTelnetLoginDlg(CWnd* pParent = NULL);

    CString m_strMessage;
    CString m_strPassword;
    CString m_strUser;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Marks the login dialog open (g_bLoginDialogOpen) for its lifetime.
class CLoginDialogMark
{
public:
    CLoginDialogMark();
    ~CLoginDialogMark();
    CLoginDialogMark(const CLoginDialogMark&) = delete;
    CLoginDialogMark& operator=(const CLoginDialogMark&) = delete;

private:
    BOOL m_bWasOpen;
};

// Shows the dialog with the message, the user and the password, and gives
// back what was entered on OK; IDOK or IDCANCEL. g_bLoginDialogOpen is TRUE
// while it is open.
INT_PTR ShowTelnetLoginDialog(const CString& message, CString& user, CString& password);
