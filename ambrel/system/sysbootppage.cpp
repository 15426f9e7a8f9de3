// The BOOTP Relay page: whether the router relays BOOTP requests, how far,
// and to which servers.
#include "ambrel/system/general.h"
#include "ambrel/system/syslistpages.h"
#include "ambrel/system/systempages.h"
#include "ambrel/system/systemresource.h"

#include <memory>

namespace
{
const char kServerPrefix[] = "0.0.0.";
// Highest number OnNewAddress will append to kServerPrefix; a larger number is refused with
// IDS_RELAY_MAXIMUM and no entry is added.
const int kMaximumDefaultServer = 99;
} // namespace

IMPLEMENT_DYNAMIC(CBootpTabPg, CTabPage)

BEGIN_MESSAGE_MAP(CBootpTabPg, CTabPage)
ON_BN_CLICKED(IDC_RELAY_NEW, OnNewAddress)
ON_BN_CLICKED(IDC_RELAY_DELETE, OnDelete)
ON_LBN_SELCHANGE(IDC_RELAY_LIST, OnSelectionChange)
ON_EN_CHANGE(IDC_RELAY_ADDRESS, OnAddressChange)
END_MESSAGE_MAP()

CBootpTabPg::CBootpTabPg(CBootpForwarding* pModel)
    : CTabPage(IDD_SYSTEM_BOOTP_RELAY),
      m_Addresses([](const CIPAddress& address) { return address.GetIPAddress(); }), m_pModel(pModel)
{
    // The page works on copies of the model's values; only ApplyChanges writes them back to
    // m_pModel.
    m_bEnabled = m_pModel->m_bRelayEnabled ? TRUE : FALSE;
    m_nMaximumHops = m_pModel->m_nMaximumHops;
    m_nRetryTimer = m_pModel->m_nRetryTimer;
    // Load is given the count and an accessor by index; the lambda given to m_Addresses's
    // constructor turns each entry into its display name, its address text.
    m_Addresses.Load(m_pModel->GetServerAddressCount(),
                     [this](INT_PTR i) { return m_pModel->GetServerAddress(i); });
}

CBootpTabPg::~CBootpTabPg() = default;

BOOL CBootpTabPg::OnInitDialog()
{
    m_AddressEdit.ConnectTo(IDC_RELAY_ADDRESS, this);
    CTabPage::OnInitDialog();
    auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_RELAY_LIST));
    // The list box is filled in m_Addresses order, so a list selection can be used directly as an
    // index into m_Addresses by OnDelete, OnSelectionChange and OnAddressChange.
    for (INT_PTR i = 0; i < m_Addresses.GetCount(); ++i)
        pList->AddString(m_Addresses.GetName(i));
    // With no servers nothing is selected and the address controls stay disabled until New is
    // pressed.
    if (m_Addresses.GetCount() > 0)
    {
        pList->SetCurSel(0);
        m_AddressEdit.SetWindowText(m_Addresses.GetName(0));
    }
    EnableAddressControls(m_Addresses.GetCount() > 0);
    return TRUE;
}

void CBootpTabPg::EnableAddressControls(BOOL bEnable)
{
    for (int nID : {IDC_RELAY_ADDRESS_LABEL, IDC_RELAY_ADDRESS, IDC_RELAY_DELETE})
        GetDlgItem(nID)->EnableWindow(bEnable);
    // The edit helper attached to IDC_RELAY_ADDRESS is enabled along with the dialog items.
    m_AddressEdit.EnableWindow(bEnable);
}

void CBootpTabPg::DoDataExchange(CDataExchange* pDX)
{
    CTabPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_RELAY_ENABLED, m_bEnabled);
    DDX_Text(pDX, IDC_RELAY_HOPS, m_nMaximumHops);
    // Keeping both values within 0 to 65535 means the WORD casts in ApplyChanges cannot truncate
    // them.
    DDV_MinMaxUInt(pDX, m_nMaximumHops, 0, 65535);
    DDX_Text(pDX, IDC_RELAY_RETRY, m_nRetryTimer);
    DDV_MinMaxUInt(pDX, m_nRetryTimer, 0, 65535);
}

// Validates the entry at m_nEditing, the one whose text was last changed, or -1 when none is being
// edited. A blank name gives IDS_RELAY_BLANK and any other failure gives IDS_RELAY_EXISTS. On
// failure the edited row is selected again and focus returns to the edit, so the user must correct
// it before moving on.
BOOL CBootpTabPg::CheckName()
{
    // An address field without digits reads "...".
    const auto check = m_Addresses.CheckName(m_nEditing, "...");
    if (check == CListPageModel<CIPAddress>::NameValid)
        return TRUE;
    auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_RELAY_LIST));
    AfxMessageBox(
        SystemString(check == CListPageModel<CIPAddress>::NameBlank ? IDS_RELAY_BLANK : IDS_RELAY_EXISTS),
        MB_OK);
    // A selection change or new entry may already have moved the selection away from the invalid
    // row.
    pList->SetCurSel(m_nEditing);
    m_AddressEdit.SetFocus();
    return FALSE;
}

void CBootpTabPg::OnNewAddress()
{
    GetDlgItem(IDC_RELAY_ADDRESS_LABEL)->EnableWindow(TRUE);
    if (!CheckName())
        return;
    int nNumber = m_Addresses.NextNumber(kServerPrefix);
    if (nNumber > kMaximumDefaultServer)
    {
        AfxMessageBox(SystemString(IDS_RELAY_MAXIMUM), MB_OK);
        return;
    }
    CString text;
    text.Format("%s%d", kServerPrefix, nNumber);
    m_Addresses.Add(std::make_unique<CIPAddress>(text));
    auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_RELAY_LIST));
    // AddString returns the new item's index, which becomes the selection.
    pList->SetCurSel(pList->AddString(text));
    // The placeholder appears in the edit for the user to overwrite; each change then reaches the
    // entry through OnAddressChange.
    m_AddressEdit.SetWindowText(text);
    EnableAddressControls(TRUE);
    m_AddressEdit.SetFocus();
}

void CBootpTabPg::OnDelete()
{
    // No entry is being edited any more, so a later CheckName does not check an index that was
    // removed or has shifted.
    m_nEditing = -1;
    auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_RELAY_LIST));
    int nSelected = pList->GetCurSel();
    if (m_Addresses.IsValidIndex(nSelected))
    {
        CString question = SystemString(IDS_RELAY_DELETE) + m_Addresses.GetName(nSelected);
        // MB_DEFBUTTON2 makes No the default answer, so pressing Enter does not delete.
        if (AfxMessageBox(question, MB_YESNO | MB_DEFBUTTON2) == IDYES)
        {
            m_Addresses.RemoveAt(nSelected);
            pList->DeleteString(nSelected);
        }
    }
    // Whatever the answer, the edit is cleared and the address controls are disabled until another
    // entry is selected.
    m_AddressEdit.SetWindowText("");
    EnableAddressControls(FALSE);
}

void CBootpTabPg::OnSelectionChange()
{
    GetDlgItem(IDC_RELAY_ADDRESS_LABEL)->EnableWindow(TRUE);
    m_AddressEdit.EnableWindow(TRUE);
    GetDlgItem(IDC_RELAY_ADDRESS)->EnableWindow(TRUE);
    // If the previously edited entry is blank or duplicated, CheckName restores the selection to
    // it and the handler stops here.
    if (!CheckName())
        return;
    // The edited entry passed, so no entry counts as being edited until its text changes again.
    m_nEditing = -1;
    auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_RELAY_LIST));
    int nSelected = pList->GetCurSel();
    if (!m_Addresses.IsValidIndex(nSelected))
        return;
    m_AddressEdit.SetWindowText(m_Addresses.GetName(nSelected));
    GetDlgItem(IDC_RELAY_DELETE)->EnableWindow(TRUE);
}

void CBootpTabPg::OnAddressChange()
{
    auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_RELAY_LIST));
    int nSelected = pList->GetCurSel();
    if (!m_Addresses.IsValidIndex(nSelected))
        return;
    // Any text change marks this row as edited, so CheckName validates it when the selection
    // changes, a new entry is added or the page is left.
    m_nEditing = nSelected;
    CString text;
    m_AddressEdit.GetWindowText(text);
    m_Addresses.GetAt(nSelected)->SetIPAddress(text);
    // The list box row cannot be changed in place, so it is deleted, reinserted at the same index
    // with the entry's new name, and selected again.
    pList->DeleteString(nSelected);
    pList->InsertString(nSelected, m_Addresses.GetName(nSelected));
    pList->SetCurSel(nSelected);
}

BOOL CBootpTabPg::OnKillActive()
{
    if (!CTabPage::OnKillActive())
        return FALSE;
    // The page can only be left once the base checks pass and the edited entry is neither blank
    // nor a duplicate.
    return CheckName();
}

void CBootpTabPg::ApplyChanges()
{
    // The model's server list is cleared and rebuilt from the page's list.
    m_pModel->RemoveAllServerAddresses();
    m_pModel->m_bRelayEnabled = m_bEnabled ? TRUE : FALSE;
    m_pModel->m_nMaximumHops = static_cast<WORD>(m_nMaximumHops);
    m_pModel->m_nRetryTimer = static_cast<WORD>(m_nRetryTimer);
    // release gives up the unique_ptr's ownership, so the object outlives the lambda and
    // AddServerAddress receives the raw pointer.
    m_Addresses.Commit([this](std::unique_ptr<CIPAddress> address)
                       { m_pModel->AddServerAddress(address.release()); });
}
