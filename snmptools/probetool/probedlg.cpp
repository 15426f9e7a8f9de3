/*
 * Shows the compiled MIB as a tree and sends Get, Walk and Set requests for the variable named in
 * the fields. OnInitDialog fills the combo boxes and the tree, and each tree item carries its MIB
 * node pointer, which a selection turns into the Sub ID, Variable and Type fields. Each button
 * reads the fields and hands its request to RunOnSession. RunOnSession opens a CProbeSNMP session
 * from the fields, runs the request and closes the session. The session holds a reference to
 * m_strOutput, so the result text its overrides append is shown when the fields are written back.
 */
#include "snmptools/probetool/probedlg.h"

#include <netdb.h>

#include <cstdlib>
#include <functional>

namespace
{
// The type list: its index is the MIB node's type code.
const char* const kTypeNames[] = {
    "Other",     "OID",    "String", "Integer",   "Net Address", "IP Address",   "Counter",         "Gauge",
    "Timeticks", "Opaque", "NULL",   "Counter64", "Bit string",  "NSAP Address", "Unsigned Integer"};

const char* const kVariables[] = {"system.sysServices", "system.sysLocation", "system.sysName",
                                  "system.sysContact",  "system.sysUpTime",   "system.sysObjectID",
                                  "system.sysDescr"};

// A walk below the private subtree shows names from below it.
const char kPrivatePrefix[] = ".iso.org.dod.internet.private.";

// The port of the "snmp" service over UDP from the system's services list; 0 when it is not listed.
int SnmpServicePort()
{
    // getservbyname gives the port in network byte order, hence ntohs; a null result, when no such
    // service is listed, gives 0.
    const servent* service = getservbyname("snmp", "udp");
    return service != NULL ? ntohs(static_cast<uint16_t>(service->s_port)) : 0;
}
} // namespace

void CProbeSNMP::SendGetRequestResult(LPCTSTR lpszValue)
{
    // Appends through the reference to the dialog's output, so each result becomes one line of it.
    m_output += lpszValue;
    m_output += "\r\n";
}

void CProbeSNMP::SendGetNextRequestResult(LPCTSTR lpszName, LPCTSTR lpszValue)
{
    CString name = lpszName;
    const int prefixLength = m_strWalkPrefix.GetLength();
    // Strips the prefix and the separator after it: with prefix "system", "system.sysName.0"
    // becomes "sysName.0"; a name equal to the prefix becomes empty, and an empty prefix leaves
    // every name whole.
    if (prefixLength > 0 && name.Left(prefixLength) == m_strWalkPrefix)
        name = name.GetLength() > prefixLength ? name.Mid(prefixLength + 1) : CString();
    m_output += name;
    m_output += "\t";
    m_output += lpszValue;
    m_output += "\r\n";
}

BEGIN_MESSAGE_MAP(CProbeDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_CONTEXTMENU()
ON_NOTIFY(TVN_SELCHANGED, IDC_MIB_TREE, OnSelchangedMibTree)
ON_BN_CLICKED(IDC_GET, OnGet)
ON_BN_CLICKED(IDC_WALK, OnWalk)
ON_BN_CLICKED(IDC_SET, OnSet)
END_MESSAGE_MAP()

CProbeDlg::CProbeDlg(CWnd* pParent)
    : CDialog(IDD_PROBETOOL_DIALOG, pParent), m_strHost("0.0.0.0"), m_strCommunity("public"),
      m_nPort(SnmpServicePort()), m_strVariable("system.sysUpTime"), m_nInstance(0), m_bSNMPv2(FALSE),
      m_nType(-1), m_snmp(m_strOutput)
{
}

void CProbeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MIB_TREE, m_treeMIB);
    DDX_Control(pDX, IDC_VARIABLE, m_comboVariable);
    DDX_Control(pDX, IDC_TYPE, m_comboType);
    DDX_Text(pDX, IDC_HOST, m_strHost);
    DDX_Text(pDX, IDC_COMMUNITY, m_strCommunity);
    // Integer fields are validated here; text that is not a number makes UpdateData(TRUE) fail,
    // which stops every button's request.
    DDX_Text(pDX, IDC_PORT, m_nPort);
    DDX_CBString(pDX, IDC_VARIABLE, m_strVariable);
    DDX_Text(pDX, IDC_INSTANCE, m_nInstance);
    DDX_Check(pDX, IDC_SNMPV2, m_bSNMPv2);
    DDX_Text(pDX, IDC_OUTPUT, m_strOutput);
    DDX_Text(pDX, IDC_SUBID, m_strSubID);
    // The combo index is the MIB type code, and -1 leaves the list with no selection.
    DDX_CBIndex(pDX, IDC_TYPE, m_nType);
}

BOOL CProbeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const char* variable : kVariables)
        m_comboVariable.AddString(variable);
    for (const char* type : kTypeNames)
        m_comboType.AddString(type);
    UpdateData(FALSE);

    // Qt windows have no window menu of their own: the items the dialog adds to it are offered on the
    // dialog's context menu.
    CString about;
    about.LoadString(IDS_ABOUTBOX);
    if (!about.IsEmpty() && m_windowMenu.CreatePopupMenu())
    {
        m_windowMenu.AppendMenu(MF_SEPARATOR);
        m_windowMenu.AppendMenu(MF_STRING, IDM_ABOUTBOX, about);
    }

    try
    {
        // A load failure throws a CSNMPException pointer: its message is shown, it is freed with
        // Delete, and items FillTree already inserted are removed.
        m_mib.Initialize();
        FillTree(CMIB::GetTree(), TVI_ROOT);
    }
    catch (CSNMPException* e)
    {
        AfxMessageBox(e->m_strMessage, MB_ICONSTOP);
        e->Delete();
        m_treeMIB.DeleteAllItems();
    }
    return TRUE;
}

void CProbeDlg::FillTree(const tree* node, HTREEITEM hParent)
{
    // Walks the sibling chain and recurses into each node's children; each item keeps its node
    // pointer for OnSelchangedMibTree.
    for (; node != NULL; node = CMIB::GetNext(node))
    {
        HTREEITEM hItem = m_treeMIB.InsertItem(CMIB::GetLabel(node), hParent);
        m_treeMIB.SetItemData(hItem, reinterpret_cast<DWORD_PTR>(node));
        FillTree(CMIB::GetChild(node), hItem);
    }
}

void CProbeDlg::OnContextMenu(CWnd*, CPoint pos)
{
    if (m_windowMenu.GetSafeHmenu() == NULL)
        return;
    // TPM_RETURNCMD returns the chosen id, or 0 when the menu is dismissed; the id is sent as
    // WM_SYSCOMMAND so OnSysCommand handles it.
    UINT nID =
        static_cast<UINT>(m_windowMenu.TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN, pos.x, pos.y, this));
    if (nID != 0)
        SendMessage(WM_SYSCOMMAND, nID);
}

void CProbeDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    // The low four bits of a WM_SYSCOMMAND id are used by the system, so they are masked before
    // the comparison.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX)
    {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
        return;
    }
    CDialog::OnSysCommand(nID, lParam);
}

void CProbeDlg::OnSelchangedMibTree(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    HTREEITEM hItem = m_treeMIB.GetSelectedItem();
    // Reading the fields first keeps what was typed in the others, since UpdateData(FALSE) at the
    // end rewrites them all; a field that fails validation stops the update.
    if (hItem == NULL || !UpdateData(TRUE))
        return;
    const tree* node = reinterpret_cast<const tree*>(m_treeMIB.GetItemData(hItem));
    if (node == NULL)
        return;
    // The node's own number and label, then each ancestor's in front of them, then a leading dot.
    m_strSubID.Format("%d", CMIB::GetSubID(node));
    m_strVariable = CMIB::GetLabel(node);
    m_nType = CMIB::GetType(node);
    // For sysUpTime (3) under system (1), mib-2 (1), mgmt (2), internet (1), dod (6), org (3) and
    // iso (1), the Sub ID grows "3", "1.3", and so on up to "1.3.6.1.2.1.1.3", then gets its
    // leading dot.
    for (const tree* ancestor = CMIB::GetParent(node); ancestor != NULL; ancestor = CMIB::GetParent(ancestor))
    {
        CString number;
        number.Format("%d.", CMIB::GetSubID(ancestor));
        m_strSubID = number + m_strSubID;
        m_strVariable = CString(CMIB::GetLabel(ancestor)) + "." + m_strVariable;
    }
    m_strSubID = "." + m_strSubID;
    m_strVariable = "." + m_strVariable;
    UpdateData(FALSE);
}

void CProbeDlg::RunOnSession(const std::function<void()>& request)
{
    BeginWaitCursor();
    try
    {
        // When Open returns FALSE the request is not run and nothing is reported; the output keeps
        // what the caller left in it.
        if (m_snmp.Open(m_strHost, m_strCommunity, m_nPort, m_bSNMPv2))
        {
            request();
            m_snmp.Close();
        }
    }
    catch (CSNMPException* e)
    {
        m_snmp.Close();
        AfxMessageBox(e->m_strMessage, MB_ICONSTOP);
        e->Delete();
    }
    UpdateData(FALSE);
    EndWaitCursor();
}

CString CProbeDlg::InstanceName() const
{
    CString name;
    // For "system.sysName" and instance 0 this gives "system.sysName.0".
    name.Format("%s.%d", static_cast<LPCTSTR>(m_strVariable), m_nInstance);
    return name;
}

void CProbeDlg::OnGet()
{
    if (!UpdateData(TRUE))
        return;
    // Emptied first because the session's overrides append; "Failed!" then replaces anything
    // appended.
    m_strOutput.Empty();
    RunOnSession(
        [this]
        {
            if (!m_snmp.SendGetRequest(InstanceName()))
                m_strOutput = "Failed!";
        });
}

void CProbeDlg::OnWalk()
{
    if (!UpdateData(TRUE))
        return;
    m_strOutput.Empty();
    RunOnSession(
        [this]
        {
            const int privateLength = static_cast<int>(sizeof kPrivatePrefix) - 1;
            // Below the private subtree the prefix is the rest of the variable, which matches the
            // names the walk reports there. Otherwise it is the variable itself, so walking
            // "system" shows "sysDescr.0". The prefix must be set before the request, because each
            // result reads it.
            m_snmp.m_strWalkPrefix = m_strVariable.Left(privateLength) == kPrivatePrefix
                                         ? m_strVariable.Mid(privateLength)
                                         : m_strVariable;
            if (!m_snmp.SendGetNextRequest(m_strVariable))
                m_strOutput = "Failed!";
        });
}

void CProbeDlg::OnSet()
{
    // The warning comes before the fields are read; Cancel sends nothing and leaves the output as
    // it was.
    if (AfxMessageBox("Warning! Setting variables on any system can be dangerous.", MB_OKCANCEL) == IDCANCEL)
        return;
    if (!UpdateData(TRUE))
        return;
    CSetVariableDlg dialog(this);
    dialog.m_strName = m_strVariable;
    if (dialog.DoModal() != IDOK)
        return;
    RunOnSession(
        [this, &dialog]
        {
            // Kind 0 sends the value as an integer through atol, so "4" becomes 4; kind 1 sends
            // the text as it is.
            BOOL bDone =
                dialog.m_nKind == 0
                    ? m_snmp.SendSetRequest(InstanceName(), static_cast<LONG>(std::atol(dialog.m_strValue)))
                    : m_snmp.SendSetRequest(InstanceName(), static_cast<LPCTSTR>(dialog.m_strValue));
            m_strOutput = bDone ? "Done!" : "Failed!";
        });
}

CSetVariableDlg::CSetVariableDlg(CWnd* pParent) : CDialog(IDD_SET_VARIABLE, pParent), m_nKind(0) {}

void CSetVariableDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SET_NAME, m_strName);
    // The radio group starts at IDC_SET_INTEGER: index 0 is Integer, 1 is String.
    DDX_Radio(pDX, IDC_SET_INTEGER, m_nKind);
    DDX_Text(pDX, IDC_SET_VALUE, m_strValue);
}
