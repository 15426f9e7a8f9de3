/*
 * Compile... asks for a .txt source and then for the output file, which is proposed as
 * CompiledFileName of the source. It then runs CompileMib and puts the result text in the
 * read-only result field; cancelling either file dialog compiles nothing. The About item lives in
 * m_windowMenu, a popup built in OnInitDialog and shown from the context menu. The chosen id is
 * sent as WM_SYSCOMMAND, so OnSysCommand handles it as it would a window-menu item.
 */
#include "snmptools/oidbuild/oidbuilddlg.h"

#include "snmptools/oidbuild/compiler.h"
#include "snmptools/oidbuild/resource.h"

BEGIN_MESSAGE_MAP(COidbuildDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_CONTEXTMENU()
ON_BN_CLICKED(IDC_COMPILE, OnCompile)
END_MESSAGE_MAP()

COidbuildDlg::COidbuildDlg(CWnd* pParent) : CDialog(IDD_OIDBUILD_DIALOG, pParent) {}

BOOL COidbuildDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Qt windows have no window menu of their own: the items the dialog adds to it are offered on the
    // dialog's context menu.
    CString about;
    about.LoadString(IDS_ABOUTBOX);
    // An empty string resource or a failed popup creation leaves the menu handle null, which
    // OnContextMenu takes as "no menu to show".
    if (!about.IsEmpty() && m_windowMenu.CreatePopupMenu())
    {
        m_windowMenu.AppendMenu(MF_SEPARATOR);
        m_windowMenu.AppendMenu(MF_STRING, IDM_ABOUTBOX, about);
    }
    return TRUE;
}

void COidbuildDlg::OnContextMenu(CWnd*, CPoint pos)
{
    if (m_windowMenu.GetSafeHmenu() == NULL)
        return;
    UINT nID =
        static_cast<UINT>(m_windowMenu.TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN, pos.x, pos.y, this));
    // With TPM_RETURNCMD the call returns the chosen id instead of posting it, and returns 0 when
    // the menu is dismissed.
    if (nID != 0)
        SendMessage(WM_SYSCOMMAND, nID);
}

void COidbuildDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    // The low four bits of a WM_SYSCOMMAND id are reserved, hence the mask; IDM_ABOUTBOX (0x0010)
    // has them clear.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX)
    {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
        return;
    }
    CDialog::OnSysCommand(nID, lParam);
}

void COidbuildDlg::OnCompile()
{
    CFileDialog dialog(TRUE, "txt", "qmk.txt", OFN_HIDEREADONLY, "Text files (*.txt)|*.txt||", this);
    if (dialog.DoModal() != IDOK)
        return;
    CString source = dialog.GetPathName();
    // Where the compiled MIB goes: beside the source unless the user chooses otherwise.
    CFileDialog outputDialog(FALSE, "mib", CompiledFileName(source), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                             "Compiled MIB files (*.mib)|*.mib||", this);
    if (outputDialog.DoModal() != IDOK)
        return;
    CString output = outputDialog.GetPathName();
    BeginWaitCursor();
    CString result = CompileMib(source, output);
    if (result == COMPILATION_OK)
        result += "\r\nWritten to " + output;
    SetDlgItemText(IDC_RESULT, result);
    EndWaitCursor();
}
