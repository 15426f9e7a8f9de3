// The MIB Compiler dialog: Compile... asks for a MIB text and compiles it into the .mib file beside it.
#pragma once

#include "platform/ui/ui.h"
#include "snmptools/oidbuild/resource.h"

class COidbuildDlg : public CDialog
{
public:
    explicit COidbuildDlg(CWnd* pParent = NULL);

protected:
    BOOL OnInitDialog() override;

    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg void OnCompile();

    // The window menu's own items: a separator and "&About oidbuild..." (sent as WM_SYSCOMMAND).
    CMenu m_windowMenu;

    DECLARE_MESSAGE_MAP()
};

// The About box.
class CAboutDlg : public CDialog
{
public:
    CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
};
