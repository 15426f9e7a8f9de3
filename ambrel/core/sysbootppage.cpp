// The BOOTP Relay page: whether the router relays BOOTP requests, how far,
// and to which servers.
#include "ambrel/core/general.h"
#include "ambrel/core/syslistpages.h"
#include "ambrel/core/systempages.h"
#include "ambrel/core/systemresource.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace
{
const char kServerPrefix[] = "0.0.0.";
const int kMaximumDefaultServer = 99;
} // namespace

int NextDefaultNumber(const CStringArray& names, const CString& prefix)
{
    for (INT_PTR i = names.GetSize() - 1; i >= 0; --i)
    {
        const CString& name = names[i];
        if (name.GetLength() < prefix.GetLength() || name.Left(prefix.GetLength()) != prefix)
            continue;
        errno = 0;
        long number = std::strtol(static_cast<LPCTSTR>(name) + prefix.GetLength(), nullptr, 10);
        // Out-of-range or negative numbers give INT_MAX, which the caller's limit refuses. Testing
        // >= INT_MAX rather than > keeps the +1 below from overflowing int.
        if (errno != 0 || number >= INT_MAX || number < 0)
            return INT_MAX; // beyond every limit
        return static_cast<int>(number) + 1;
    }
    return 1;
}

IMPLEMENT_DYNAMIC(CBootpTabPg, CTabPage)

BEGIN_MESSAGE_MAP(CBootpTabPg, CTabPage)
ON_BN_CLICKED(IDC_RELAY_NEW, OnNewAddress)
ON_BN_CLICKED(IDC_RELAY_DELETE, OnDelete)
ON_LBN_SELCHANGE(IDC_RELAY_LIST, OnSelectionChange)
ON_EN_CHANGE(IDC_RELAY_ADDRESS, OnAddressChange)
END_MESSAGE_MAP()

CBootpTabPg::CBootpTabPg(CBootpForwarding* pModel) : CTabPage(IDD_SYSTEM_BOOTP_RELAY), m_pModel(pModel)
{
    // The page works on copies of the model's settings and server addresses; the model changes
    // only in ApplyChanges.
    m_bEnabled = m_pModel->m_bRelayEnabled ? TRUE : FALSE;
    m_nMaximumHops = m_pModel->m_nMaximumHops;
    m_nRetryTimer = m_pModel->m_nRetryTimer;
    // Each server address is copied into a new CIPAddress that the page owns until ApplyChanges.
    for (INT_PTR i = 0; i < m_pModel->GetServerAddressCount(); ++i)
        m_Addresses.Add(new CIPAddress(*m_pModel->GetServerAddress(i)));
}

// The copies are deleted only while the page still owns them; after ApplyChanges only the array is
// emptied.
CBootpTabPg::~CBootpTabPg()
{
    if (m_bOwnsCopies)
        for (INT_PTR i = 0; i < m_Addresses.GetSize(); ++i)
            delete GetAddress(i);
    m_Addresses.RemoveAll();
}

BOOL CBootpTabPg::OnInitDialog()
{
    m_AddressEdit.ConnectTo(IDC_RELAY_ADDRESS, this);
    CTabPage::OnInitDialog();
    auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_RELAY_LIST));
    // List rows follow the order of m_Addresses, so a list index is used as an array index
    // throughout the page.
    for (INT_PTR i = 0; i < m_Addresses.GetSize(); ++i)
        pList->AddString(GetAddress(i)->GetIPAddress());
    if (m_Addresses.GetSize() > 0)
    {
        pList->SetCurSel(0);
        m_AddressEdit.SetWindowText(GetAddress(0)->GetIPAddress());
    }
    // With no servers, the address field, its label and Delete start disabled.
    EnableAddressControls(m_Addresses.GetSize() > 0);
    return TRUE;
}

void CBootpTabPg::EnableAddressControls(BOOL bEnable)
{
    for (int nID : {IDC_RELAY_ADDRESS_LABEL, IDC_RELAY_ADDRESS, IDC_RELAY_DELETE})
        GetDlgItem(nID)->EnableWindow(bEnable);
    m_AddressEdit.EnableWindow(bEnable);
}

void CBootpTabPg::DoDataExchange(CDataExchange* pDX)
{
    CTabPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_RELAY_ENABLED, m_bEnabled);
    DDX_Text(pDX, IDC_RELAY_HOPS, m_nMaximumHops);
    // Both values are held to 0..65535 because ApplyChanges narrows them to WORD.
    DDV_MinMaxUInt(pDX, m_nMaximumHops, 0, 65535);
    DDX_Text(pDX, IDC_RELAY_RETRY, m_nRetryTimer);
    DDV_MinMaxUInt(pDX, m_nRetryTimer, 0, 65535);
}

// Checks the entry last edited (m_nEditing) and refuses an empty text, "..." or a text that
// another row already holds. On refusal it shows the message, reselects that row and focuses the
// edit. It returns TRUE when no valid entry is being edited.
BOOL CBootpTabPg::CheckName()
{
    if (m_nEditing < 0 || m_nEditing >= m_Addresses.GetSize())
        return TRUE;
    auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_RELAY_LIST));
    const CString& name = GetAddress(m_nEditing)->GetIPAddress();
    UINT nMessage = 0;
    if (name.IsEmpty() || name == "...")
        nMessage = IDS_RELAY_BLANK;
    else
    {
        // FindStringExact searches from the row after m_nEditing and wraps around, so it returns
        // the row itself only when no other row matches; any other index is a duplicate.
        int nFound = pList->FindStringExact(m_nEditing, name);
        if (nFound != LB_ERR && nFound != m_nEditing)
            nMessage = IDS_RELAY_EXISTS;
    }
    if (nMessage == 0)
        return TRUE;
    AfxMessageBox(SystemString(nMessage), MB_OK);
    pList->SetCurSel(m_nEditing);
    m_AddressEdit.SetFocus();
    return FALSE;
}

void CBootpTabPg::OnNewAddress()
{
    GetDlgItem(IDC_RELAY_ADDRESS_LABEL)->EnableWindow(TRUE);
    // An invalid pending edit blocks adding until it is corrected.
    if (!CheckName())
        return;
    CStringArray names;
    for (INT_PTR i = 0; i < m_Addresses.GetSize(); ++i)
        names.Add(GetAddress(i)->GetIPAddress());
    int nNumber = NextDefaultNumber(names, kServerPrefix);
    if (nNumber > kMaximumDefaultServer)
    {
        AfxMessageBox(SystemString(IDS_RELAY_MAXIMUM), MB_OK);
        return;
    }
    CString text;
    text.Format("%s%d", kServerPrefix, nNumber);
    m_Addresses.Add(new CIPAddress(text));
    auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_RELAY_LIST));
    pList->SetCurSel(pList->AddString(text));
    m_AddressEdit.SetWindowText(text);
    EnableAddressControls(TRUE);
    m_AddressEdit.SetFocus();
}

void CBootpTabPg::OnDelete()
{
    // Clearing m_nEditing first means CheckName no longer checks an entry that is being deleted or
    // abandoned.
    m_nEditing = -1;
    auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_RELAY_LIST));
    int nSelected = pList->GetCurSel();
    if (nSelected >= 0 && nSelected < m_Addresses.GetSize())
    {
        CString question = SystemString(IDS_RELAY_DELETE) + GetAddress(nSelected)->GetIPAddress();
        // MB_DEFBUTTON2 makes No the default, so pressing Enter does not delete.
        if (AfxMessageBox(question, MB_YESNO | MB_DEFBUTTON2) == IDYES)
        {
            // The page owns the copy, so it is freed before it leaves the array.
            delete GetAddress(nSelected);
            m_Addresses.RemoveAt(nSelected);
            pList->DeleteString(nSelected);
        }
    }
    // Afterwards no row is being edited, so the edit is cleared and disabled.
    m_AddressEdit.SetWindowText("");
    EnableAddressControls(FALSE);
}

void CBootpTabPg::OnSelectionChange()
{
    GetDlgItem(IDC_RELAY_ADDRESS_LABEL)->EnableWindow(TRUE);
    m_AddressEdit.EnableWindow(TRUE);
    GetDlgItem(IDC_RELAY_ADDRESS)->EnableWindow(TRUE);
    // If the entry being edited is invalid, CheckName puts the selection back on it and the new
    // selection is abandoned.
    if (!CheckName())
        return;
    m_nEditing = -1;
    auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_RELAY_LIST));
    int nSelected = pList->GetCurSel();
    if (nSelected < 0 || nSelected >= m_Addresses.GetSize())
        return;
    m_AddressEdit.SetWindowText(GetAddress(nSelected)->GetIPAddress());
    GetDlgItem(IDC_RELAY_DELETE)->EnableWindow(TRUE);
}

// Every change to the edit writes its text into the selected copy and redraws that row. m_nEditing
// marks the row for CheckName on the next selection change, New or page switch.
void CBootpTabPg::OnAddressChange()
{
    auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_RELAY_LIST));
    int nSelected = pList->GetCurSel();
    if (nSelected < 0 || nSelected >= m_Addresses.GetSize())
        return;
    m_nEditing = nSelected;
    CString text;
    m_AddressEdit.GetWindowText(text);
    GetAddress(nSelected)->SetIPAddress(text);
    pList->DeleteString(nSelected);
    // The row shows what the address object returns after SetIPAddress, not the raw edit text.
    pList->InsertString(nSelected, GetAddress(nSelected)->GetIPAddress());
    pList->SetCurSel(nSelected);
}

// Leaving the page is refused while the base validation or the edited address check fails.
BOOL CBootpTabPg::OnKillActive()
{
    if (!CTabPage::OnKillActive())
        return FALSE;
    return CheckName();
}

// Replaces the model's server list by passing the page's own address objects to AddServerAddress,
// then empties the array and clears m_bOwnsCopies so the destructor no longer deletes them.
void CBootpTabPg::ApplyChanges()
{
    m_pModel->RemoveAllServerAddresses();
    m_pModel->m_bRelayEnabled = m_bEnabled ? TRUE : FALSE;
    // The WORD casts keep the value because DoDataExchange limits both fields to 0..65535.
    m_pModel->m_nMaximumHops = static_cast<WORD>(m_nMaximumHops);
    m_pModel->m_nRetryTimer = static_cast<WORD>(m_nRetryTimer);
    for (INT_PTR i = 0; i < m_Addresses.GetSize(); ++i)
        m_pModel->AddServerAddress(GetAddress(i));
    m_Addresses.RemoveAll();
    m_bOwnsCopies = FALSE;
}
