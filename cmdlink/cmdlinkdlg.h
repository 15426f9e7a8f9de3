// The automation client's dialog (window mode): the command line to run, a
// button that parses and runs it, and the current action.
#pragma once

#include "cmdlink/resource.h"
#include "platform/ui/ui.h"

class CCmdlinkDlg : public CDialog
{
public:
    explicit CCmdlinkDlg(CWnd* pParent = NULL);
    ~CCmdlinkDlg() override;

    enum
    {
        IDD = IDD_CMDLINK_DIALOG
    };
    enum
    {
        IDT_POLL = 1
    };

    // The system menu's items with the About item (the window manager draws
    // its own menu; the dialog shows these on a right click).
    CMenu* GetSystemMenu(BOOL bRevert);

    afx_msg void OnParseAndRun();
    afx_msg void OnTimer(UINT_PTR nIDEvent);

protected:
    BOOL OnInitDialog() override;

    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CMenu m_systemMenu;
};
