// probetool's dialog: the compiled MIB as a tree, and Get, Walk and Set of the chosen variable with the
// results as text.
#pragma once

#include "netmgmt/mib.h"
#include "netmgmt/snmp.h"
#include "platform/ui/ui.h"
#include "snmptools/probetool/resource.h"

#include <functional>

// The session whose results go into the dialog's output text.
class CProbeSNMP : public CSNMP
{
public:
    explicit CProbeSNMP(CString& output) : m_output(output) {}

    // Get: the value and a line end.
    void SendGetRequestResult(LPCTSTR lpszValue) override;
    // Walk: the name (less the walk prefix and the character after it), a tab, the value, a line end.
    void SendGetNextRequestResult(LPCTSTR lpszName, LPCTSTR lpszValue) override;

    CString m_strWalkPrefix;

private:
    CString& m_output;
};

class CProbeDlg : public CDialog
{
public:
    explicit CProbeDlg(CWnd* pParent = NULL);

    CString m_strHost;
    CString m_strCommunity;
    int m_nPort;
    CString m_strVariable;
    int m_nInstance;
    BOOL m_bSNMPv2;
    CString m_strOutput;
    CString m_strSubID;
    int m_nType;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg void OnSelchangedMibTree(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnGet();
    afx_msg void OnWalk();
    afx_msg void OnSet();

    // One item per node of the chain and, below each, its children's items.
    void FillTree(const tree* node, HTREEITEM hParent);
    // Opens the session, runs the request on it and closes it, under the wait cursor; a library failure
    // closes the session and shows its message with the stop icon. The fields are shown afterwards.
    void RunOnSession(const std::function<void()>& request);
    // The variable with the instance: "%s.%d".
    CString InstanceName() const;

    CTreeCtrl m_treeMIB;
    CComboBox m_comboVariable;
    CComboBox m_comboType;
    // The window menu's own items: a separator and "&About probetool..." (sent as WM_SYSCOMMAND).
    CMenu m_windowMenu;
    CMIB m_mib;
    CProbeSNMP m_snmp;

    DECLARE_MESSAGE_MAP()
};

// The Set Variable dialog: the variable's name, the kind of value and the value.
class CSetVariableDlg : public CDialog
{
public:
    explicit CSetVariableDlg(CWnd* pParent = NULL);

    CString m_strName;
    int m_nKind; // 0 Integer, 1 String
    CString m_strValue;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The About box.
class CAboutDlg : public CDialog
{
public:
    CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
};
