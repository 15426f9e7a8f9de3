// The SNMP page: the agent's switch, its communities with their access, and
// the trap hosts of each community that sends traps. The page counts the
// communities and the trap addresses of all communities against their
// limits.
#include "ambrel/system/snmpsettings.h"
#include "ambrel/system/syslistpages.h"
#include "ambrel/system/systempages.h"
#include "ambrel/system/systemresource.h"

namespace
{
// The controls that EnableCommunityControls switches together; the delete button is set again
// after the loop, because it also depends on the selection.
const int kCommunityControls[] = {
    IDC_SNMP_DELETE_COMMUNITY, IDC_SNMP_NAME_LABEL,    IDC_SNMP_NAME,
    IDC_SNMP_ACCESS_LABEL,     IDC_SNMP_TRAPS_ONLY,    IDC_SNMP_GETS_ONLY,
    IDC_SNMP_TRAPS_AND_GETS,   IDC_SNMP_GETS_AND_SETS, IDC_SNMP_TRAPS_GETS_AND_SETS};
// The address controls that EnableAddressControls switches together. The new-address button is
// left out and set on its own through bNewAddress, so that it can stay usable while the list is
// empty and the edits are disabled.
const int kAddressControls[] = {IDC_SNMP_ADDRESSES, IDC_SNMP_DELETE_ADDRESS, IDC_SNMP_ADDRESS_LABEL,
                                IDC_SNMP_ADDRESS,   IDC_SNMP_MASK_LABEL,     IDC_SNMP_MASK};

} // namespace

IMPLEMENT_DYNAMIC(CSNMPTabpg, CTabPage)

BEGIN_MESSAGE_MAP(CSNMPTabpg, CTabPage)
ON_BN_CLICKED(IDC_SNMP_NEW_COMMUNITY, OnNewCommunity)
ON_BN_CLICKED(IDC_SNMP_DELETE_COMMUNITY, OnDeleteCommunity)
ON_LBN_SELCHANGE(IDC_SNMP_COMMUNITIES, OnCommunitySelection)
ON_EN_SETFOCUS(IDC_SNMP_NAME, OnNameSetFocus)
ON_EN_CHANGE(IDC_SNMP_NAME, OnNameChange)
ON_CONTROL_RANGE(BN_CLICKED, IDC_SNMP_TRAPS_ONLY, IDC_SNMP_TRAPS_GETS_AND_SETS, OnAccess)
ON_BN_CLICKED(IDC_SNMP_ENABLED, OnEnabled)
ON_BN_CLICKED(IDC_SNMP_NEW_ADDRESS, OnNewAddress)
ON_BN_CLICKED(IDC_SNMP_DELETE_ADDRESS, OnDeleteAddress)
ON_LBN_SELCHANGE(IDC_SNMP_ADDRESSES, OnAddressSelection)
ON_EN_CHANGE(IDC_SNMP_ADDRESS, OnAddressChange)
ON_EN_CHANGE(IDC_SNMP_MASK, OnMaskChange)
ON_EN_KILLFOCUS(IDC_SNMP_ADDRESS, OnAddressKillFocus)
END_MESSAGE_MAP()

CSNMPTabpg::CSNMPTabpg(CSNMP* pModel)
    : CTabPage(IDD_SYSTEM_SNMP),
      m_Communities([](const CSNMPCommunity& community) { return community.m_strName; },
                    [](const CSNMPCommunity& community)
                    {
                        // The page edits its own CSNMPCommunity objects, filled through Assign,
                        // rather than the model's objects. The model sees the edits only when
                        // ApplyChanges commits them.
                        auto pCopy = std::make_unique<CSNMPCommunity>();
                        pCopy->Assign(community);
                        return pCopy;
                    }),
      m_pModel(pModel)
{
    // The page starts from the model's stored counts, keeps them in step as communities and trap
    // addresses are added or deleted, and writes them back in ApplyChanges.
    m_nCommunityCount = m_pModel->m_nCommunityCount;
    m_nTrapAddressCount = m_pModel->m_nTrapAddressCount;
    if (m_pModel->IsSetUp())
        m_bEnabled = m_pModel->m_bEnabled ? TRUE : FALSE;
    else
    {
        // First time: the model's communities go at once, and the page
        // starts with the read-only "public" community.
        m_bEnabled = TRUE;
        // The "public" community is added to the count here. The BYTE stops at 255 instead of
        // wrapping to 0.
        if (m_nCommunityCount < 255)
            ++m_nCommunityCount;
        // This empties the model at once, before any ApplyChanges, so the page begins with
        // "public" at index 0. Other handlers treat index 0 as fixed.
        m_pModel->RemoveAllCommunities();
        auto pPublic = std::make_unique<CSNMPCommunity>();
        pPublic->m_strName = SystemString(IDS_COMMUNITY_PUBLIC);
        pPublic->m_nAccess = CSNMPCommunity::GetsOnly;
        m_Communities.Add(std::move(pPublic));
    }
    // The model's communities are copied in after any "public" entry that was added above.
    m_Communities.Append(m_pModel->GetCommunityCount(),
                         [this](INT_PTR i) { return m_pModel->GetCommunity(i); });
}

// StoreBack empties the working array in both of its branches: it gives the pairs to the loaded
// community's copy, or deletes them when no community is loaded.
CSNMPTabpg::~CSNMPTabpg()
{
    // The working trap addresses go with the loaded community's copy.
    StoreBack();
    for (INT_PTR i = 0; i < m_TrapAddresses.GetSize(); ++i)
        delete GetTrapAddress(i);
    m_TrapAddresses.RemoveAll();
}

// Callers pass indexes such as -1 (nothing loaded or edited) or a list selection, and treat a NULL
// result as "no community".
CSNMPCommunity* CSNMPTabpg::GetCommunity(INT_PTR index) const
{
    return m_Communities.GetAt(index);
}

// The first community's name and access are placed in the fields before the base OnInitDialog runs
// DDX, so its controls show them. m_bShowing is set around that call so that OnNameChange ignores
// the text the base call sets.
BOOL CSNMPTabpg::OnInitDialog()
{
    if (CSNMPCommunity* pFirst = GetCommunity(0))
    {
        m_strName = pFirst->m_strName;
        m_nAccess = pFirst->m_nAccess;
    }
    {
        CPageTextChange showing(m_bShowing);
        CTabPage::OnInitDialog();
    }
    m_AddressEdit.ConnectTo(IDC_SNMP_ADDRESS, this);
    m_MaskEdit.ConnectTo(IDC_SNMP_MASK, this);
    m_MaskEdit.SetIsMask(TRUE);
    m_NameEdit.SubclassEdit(IDC_SNMP_NAME, this);
    m_CommunityList.SubclassListBox(IDC_SNMP_COMMUNITIES, this);
    for (INT_PTR i = 0; i < m_Communities.GetCount(); ++i)
        m_CommunityList.AddString(GetCommunity(i)->m_strName);
    // Community 0 is selected at the start, and it cannot be deleted.
    GetDlgItem(IDC_SNMP_DELETE_COMMUNITY)->EnableWindow(FALSE);
    if (m_Communities.GetCount() > 0)
    {
        m_CommunityList.SetCurSel(0);
        // Community 0 becomes the loaded community, and its trap addresses become the working set.
        LoadTrapAddresses(0);
    }
    else
        EnableAddressControls(FALSE, FALSE);
    return TRUE;
}

void CSNMPTabpg::DoDataExchange(CDataExchange* pDX)
{
    CTabPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_SNMP_ENABLED, m_bEnabled);
    // The radio value is the index of the checked button, counted from IDC_SNMP_TRAPS_ONLY.
    // OnAccess and ShowCommunity use the same numbering.
    DDX_Radio(pDX, IDC_SNMP_TRAPS_ONLY, m_nAccess);
    DDX_Text(pDX, IDC_SNMP_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, 31);
}

void CSNMPTabpg::EnableCommunityControls(BOOL bEnable)
{
    for (int nID : kCommunityControls)
        GetDlgItem(nID)->EnableWindow(bEnable);
    // The first community, "public", cannot be deleted.
    GetDlgItem(IDC_SNMP_DELETE_COMMUNITY)->EnableWindow(bEnable && m_CommunityList.GetCurSel() > 0);
}

// bEnable covers the address list, its delete button and the two edits. bNewAddress covers only
// the new-address button.
void CSNMPTabpg::EnableAddressControls(BOOL bEnable, BOOL bNewAddress)
{
    for (int nID : kAddressControls)
        GetDlgItem(nID)->EnableWindow(bEnable);
    m_AddressEdit.EnableWindow(bEnable);
    m_MaskEdit.EnableWindow(bEnable);
    GetDlgItem(IDC_SNMP_NEW_ADDRESS)->EnableWindow(bNewAddress);
}

// This clears only the list box and the two edits, not m_TrapAddresses. The edits are cleared
// under m_bShowing so that the change handlers do not write empty text into a pair.
void CSNMPTabpg::ClearAddressFields()
{
    static_cast<CListBox*>(GetDlgItem(IDC_SNMP_ADDRESSES))->ResetContent();
    CPageTextChange showing(m_bShowing);
    m_AddressEdit.SetWindowText("");
    m_MaskEdit.SetWindowText("");
}

// Precondition: m_TrapAddresses is already empty, because this adds to it without clearing it.
// Callers run StoreBack first, or call this at init when the array starts empty.
void CSNMPTabpg::LoadTrapAddresses(int nCommunity)
{
    // The index is recorded even when nothing is loaded below. StoreBack and
    // DropTrapAddressesOfSilentCommunity later act on this community.
    m_nLoadedCommunity = nCommunity;
    m_nEditingAddress = -1;
    CSNMPCommunity* pCommunity = GetCommunity(nCommunity);
    if (pCommunity == NULL)
    {
        EnableAddressControls(FALSE, FALSE);
        return;
    }
    // A community for which SendsTraps is false (access 1 or 3) gets no working addresses, and all
    // address controls are disabled.
    if (!SendsTraps(pCommunity->m_nAccess))
    {
        EnableAddressControls(FALSE, FALSE);
        return;
    }
    auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_SNMP_ADDRESSES));
    pList->ResetContent();
    for (INT_PTR i = 0; i < pCommunity->GetTrapAddressCount(); ++i)
    {
        // Each working pair is a new copy owned by the page. The community's own pairs stay
        // untouched until StoreBack replaces them.
        auto* pCopy = new CIPAddressMask(*pCommunity->GetTrapAddress(i));
        m_TrapAddresses.Add(pCopy);
        pList->AddString(pCopy->GetIPAddress().GetIPAddress());
    }
    if (m_TrapAddresses.GetSize() > 0)
    {
        pList->SetCurSel(0);
        CPageTextChange showing(m_bShowing);
        // The first pair is shown under m_bShowing, so TakeEditsIntoSelectedPair ignores the
        // resulting change notifications.
        m_AddressEdit.SetWindowText(GetTrapAddress(0)->GetIPAddress().GetIPAddress());
        m_MaskEdit.SetWindowText(GetTrapAddress(0)->GetIPMask().GetIPAddress());
    }
    EnableAddressControls(m_TrapAddresses.GetSize() > 0, TRUE);
}

// Hands the working pairs to the loaded community in place of its old ones. RemoveAll then clears
// only the array and does not delete the pairs, so each pointer ends up owned by exactly one
// place. With no community loaded, the pairs are deleted instead.
void CSNMPTabpg::StoreBack()
{
    CSNMPCommunity* pLoaded = GetCommunity(m_nLoadedCommunity);
    if (pLoaded == NULL)
    {
        for (INT_PTR i = 0; i < m_TrapAddresses.GetSize(); ++i)
            delete GetTrapAddress(i);
        m_TrapAddresses.RemoveAll();
        return;
    }
    pLoaded->RemoveAllTrapAddresses();
    for (INT_PTR i = 0; i < m_TrapAddresses.GetSize(); ++i)
        pLoaded->AddTrapAddress(GetTrapAddress(i));
    m_TrapAddresses.RemoveAll();
}

void CSNMPTabpg::DropTrapAddressesOfSilentCommunity()
{
    CSNMPCommunity* pLoaded = GetCommunity(m_nLoadedCommunity);
    if (pLoaded == NULL || SendsTraps(pLoaded->m_nAccess))
        return;
    // The number of pairs to subtract from the page-wide count is the working set's size if one
    // exists, and otherwise the community's stored count. For example, with a total of 10 and 3
    // working pairs, the total becomes 7.
    INT_PTR nDropped =
        m_TrapAddresses.GetSize() > 0 ? m_TrapAddresses.GetSize() : pLoaded->GetTrapAddressCount();
    pLoaded->RemoveAllTrapAddresses();
    for (INT_PTR i = 0; i < m_TrapAddresses.GetSize(); ++i)
        delete GetTrapAddress(i);
    m_TrapAddresses.RemoveAll();
    // The result is clamped to 0 so the BYTE cannot wrap. For example, a total of 2 with 3 dropped
    // gives 0, not 255.
    m_nTrapAddressCount =
        static_cast<BYTE>(nDropped >= m_nTrapAddressCount ? 0 : m_nTrapAddressCount - nDropped);
}

// This checks only the community whose name field has focus (m_nEditingCommunity); -1 passes. With
// bSilent the result is only returned. Otherwise a failure selects that community again, and a
// blank name also takes the focus back to the name edit.
UINT CSNMPTabpg::CheckName(BOOL bSilent)
{
    CSNMPCommunity* pEditing = GetCommunity(m_nEditingCommunity);
    if (pEditing == NULL)
        return 0;
    UINT nMessage = 0;
    switch (m_Communities.CheckName(m_nEditingCommunity))
    {
    case CListPageModel<CSNMPCommunity>::NameValid:
        break;
    case CListPageModel<CSNMPCommunity>::NameBlank:
        nMessage = IDS_COMMUNITY_BLANK;
        break;
    case CListPageModel<CSNMPCommunity>::NameTaken:
        nMessage = IDS_COMMUNITY_EXISTS;
        break;
    }
    if (nMessage != 0 && !bSilent)
    {
        m_CommunityList.SetCurSel(m_nEditingCommunity);
        if (nMessage == IDS_COMMUNITY_BLANK)
            m_NameEdit.SetFocus();
    }
    return nMessage;
}

UINT CSNMPTabpg::CheckWorkingAddresses()
{
    auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_SNMP_ADDRESSES));
    for (INT_PTR i = 0; i < m_TrapAddresses.GetSize(); ++i)
    {
        CIPAddressMask* pPair = GetTrapAddress(i);
        const CString& address = pPair->GetIPAddress().GetIPAddress();
        UINT nMessage = 0;
        if (IsEmptyAddressText(address))
            nMessage = IDS_TRAP_ADDRESS_NULL;
        else
        {
            int nSame = 0;
            for (int line = 0; line < pList->GetCount(); ++line)
            {
                CString text;
                pList->GetText(line, text);
                if (text == address)
                    ++nSame;
            }
            if (nSame > 1)
                nMessage = IDS_TRAP_ADDRESS_EXISTS;
        }
        if (nMessage == 0)
            continue;
        // The failing pair is selected and its texts are shown without being written back, and the
        // address edit takes the focus so the user can correct it.
        pList->SetCurSel(static_cast<int>(i));
        CPageTextChange showing(m_bShowing);
        m_AddressEdit.SetWindowText(address);
        m_MaskEdit.SetWindowText(pPair->GetIPMask().GetIPAddress());
        m_AddressEdit.SetFocus();
        return nMessage;
    }
    return 0;
}

// Without a community, the fields show an empty name and GetsOnly access. An access value outside
// 0..4 passes ID 0, which matches no button, so no button of the group stays checked.
void CSNMPTabpg::ShowCommunity(int nCommunity)
{
    CSNMPCommunity* pCommunity = GetCommunity(nCommunity);
    CPageTextChange showing(m_bShowing);
    m_strName = pCommunity != NULL ? pCommunity->m_strName : CString();
    m_nAccess = pCommunity != NULL ? pCommunity->m_nAccess : CSNMPCommunity::GetsOnly;
    SetDlgItemText(IDC_SNMP_NAME, m_strName);
    if (m_nAccess >= 0 && m_nAccess <= 4)
        CheckRadioButton(IDC_SNMP_TRAPS_ONLY, IDC_SNMP_TRAPS_GETS_AND_SETS, IDC_SNMP_TRAPS_ONLY + m_nAccess);
    else
        CheckRadioButton(IDC_SNMP_TRAPS_ONLY, IDC_SNMP_TRAPS_GETS_AND_SETS, 0);
}

BOOL CSNMPTabpg::LeaveLoadedCommunity(BOOL bReselect)
{
    // The order matters here. A community that sends no traps loses its pairs first, so they are
    // never checked. The addresses are checked before the name. On any refusal the working set
    // stays loaded and nothing is stored back.
    DropTrapAddressesOfSilentCommunity();
    if (UINT nMessage = CheckWorkingAddresses())
    {
        // In OnCommunitySelection the list selection has already moved to the new community, so it
        // is moved back to the one still loaded.
        if (bReselect)
            m_CommunityList.SetCurSel(m_nLoadedCommunity);
        AfxMessageBox(SystemString(nMessage), MB_OK);
        return FALSE;
    }
    if (UINT nMessage = CheckName())
    {
        AfxMessageBox(SystemString(nMessage), MB_OK);
        return FALSE;
    }
    StoreBack();
    return TRUE;
}

void CSNMPTabpg::OnNewCommunity()
{
    EnableCommunityControls(TRUE);
    GetDlgItem(IDC_SNMP_DELETE_COMMUNITY)->EnableWindow(TRUE);
    // FALSE is passed because the selection has not moved. When the check fails, the controls stay
    // enabled on the loaded community.
    if (!LeaveLoadedCommunity(FALSE))
        return;
    // The selection is still the old community here, so the new community copies its access level,
    // or GetsOnly when nothing is selected.
    CSNMPCommunity* pSelected = GetCommunity(m_CommunityList.GetCurSel());
    const int nAccess = pSelected != NULL ? pSelected->m_nAccess : CSNMPCommunity::GetsOnly;
    // The limit counts every community on the page, including "public".
    if (m_nCommunityCount >= MaximumCommunities)
    {
        AfxMessageBox(SystemString(IDS_COMMUNITY_MAXIMUM), MB_OK);
        return;
    }
    ++m_nCommunityCount;
    const CString prefix = SystemString(IDS_COMMUNITY_PREFIX);
    CString name;
    // The name is the prefix followed by the number from NextNumber for that prefix.
    name.Format("%s%d", static_cast<LPCTSTR>(prefix), m_Communities.NextNumber(prefix));
    auto pCommunity = std::make_unique<CSNMPCommunity>();
    pCommunity->m_strName = name;
    pCommunity->m_nAccess = nAccess;
    const int nIndex = static_cast<int>(m_Communities.Add(std::move(pCommunity)));
    m_CommunityList.AddString(name);
    m_CommunityList.SetCurSel(nIndex);
    // No name is being edited until the SetFocus at the end. That call raises EN_SETFOCUS, and
    // OnNameSetFocus then marks nIndex as being edited.
    m_nEditingCommunity = -1;
    ShowCommunity(nIndex);
    // The old list is cleared first. If the new community sends no traps, LoadTrapAddresses
    // returns before it resets the list itself.
    ClearAddressFields();
    LoadTrapAddresses(nIndex);
    m_NameEdit.SetSel(0, -1);
    m_NameEdit.SetFocus();
}

void CSNMPTabpg::OnDeleteCommunity()
{
    const int nSelected = m_CommunityList.GetCurSel();
    CSNMPCommunity* pCommunity = GetCommunity(nSelected);
    // Index 0, "public", is never deleted.
    if (pCommunity == NULL || nSelected == 0)
        return;
    CString question = SystemString(IDS_COMMUNITY_DELETE) + pCommunity->m_strName;
    if (AfxMessageBox(question, MB_YESNO | MB_DEFBUTTON2) != IDYES)
        return;
    const INT_PTR nWorking = m_TrapAddresses.GetSize();
    m_nTrapAddressCount =
        static_cast<BYTE>(nWorking >= m_nTrapAddressCount ? 0 : m_nTrapAddressCount - nWorking);
    // The pairs have to be settled before RemoveAt shifts the indexes. The deleted community's own
    // working pairs are freed. Any other loaded community gets its pairs back while
    // m_nLoadedCommunity still points at it.
    if (nSelected == m_nLoadedCommunity)
    {
        for (INT_PTR i = 0; i < m_TrapAddresses.GetSize(); ++i)
            delete GetTrapAddress(i);
        m_TrapAddresses.RemoveAll();
    }
    else
        StoreBack();
    ClearAddressFields();
    m_Communities.RemoveAt(nSelected);
    m_CommunityList.DeleteString(nSelected);
    // The guard keeps the BYTE from wrapping below 0.
    if (m_nCommunityCount > 0)
        --m_nCommunityCount;
    // After the deletion nothing is selected or loaded, and the controls stay disabled until the
    // user picks a community.
    m_CommunityList.SetCurSel(-1);
    m_nLoadedCommunity = -1;
    m_nEditingCommunity = -1;
    m_nEditingAddress = -1;
    {
        // The reset is made under m_bShowing, so OnNameChange does not rename anything with the
        // empty text.
        CPageTextChange showing(m_bShowing);
        m_nAccess = CSNMPCommunity::GetsOnly;
        CheckRadioButton(IDC_SNMP_TRAPS_ONLY, IDC_SNMP_TRAPS_GETS_AND_SETS, IDC_SNMP_GETS_ONLY);
        SetDlgItemText(IDC_SNMP_NAME, "");
    }
    EnableCommunityControls(FALSE);
    EnableAddressControls(FALSE, FALSE);
}

void CSNMPTabpg::OnCommunitySelection()
{
    // The new selection is read before LeaveLoadedCommunity, because a refusal selects the old
    // community again.
    const int nSelected = m_CommunityList.GetCurSel();
    EnableCommunityControls(TRUE);
    if (!LeaveLoadedCommunity(TRUE))
        return;
    m_nEditingCommunity = -1;
    ShowCommunity(nSelected);
    ClearAddressFields();
    LoadTrapAddresses(nSelected);
    EnableCommunityControls(TRUE);
}

void CSNMPTabpg::OnNameSetFocus()
{
    // The community that is selected when the name edit gains focus becomes the one that CheckName
    // validates and OnNameChange renames.
    m_nEditingCommunity = m_CommunityList.GetCurSel();
}

void CSNMPTabpg::OnNameChange()
{
    // This skips changes made by the page itself, and notifications that arrive before the edit is
    // subclassed in OnInitDialog.
    if (m_bShowing || m_NameEdit.m_hWnd == NULL)
        return;
    CString text;
    GetDlgItemText(IDC_SNMP_NAME, text);
    const CString publicName = SystemString(IDS_COMMUNITY_PUBLIC);
    // The first community's name is put back to "public" and the user is told. The list line and
    // the copy are left as "public".
    if (m_CommunityList.GetCurSel() == 0 && text != publicName)
    {
        {
            CPageTextChange showing(m_bShowing);
            SetDlgItemText(IDC_SNMP_NAME, publicName);
        }
        if (CSNMPCommunity* pFirst = GetCommunity(0))
            pFirst->m_strName = publicName;
        AfxMessageBox(SystemString(IDS_PUBLIC_UNCHANGEABLE), MB_OK);
        return;
    }
    if (CSNMPCommunity* pEditing = GetCommunity(m_nEditingCommunity))
    {
        pEditing->m_strName = text;
        // Deleting the line and inserting it again at the same index updates the list text while
        // keeping the order that index-based lookups depend on.
        m_CommunityList.DeleteString(m_nEditingCommunity);
        m_CommunityList.InsertString(m_nEditingCommunity, text);
        m_CommunityList.SetCurSel(m_nEditingCommunity);
    }
    CSNMPCommunity* pSelected = GetCommunity(m_CommunityList.GetCurSel());
    // The silent check only disables the trap address controls while the name is blank or a
    // duplicate. The message comes later, when the user leaves.
    if (CheckName(TRUE) != 0)
        EnableAddressControls(FALSE, FALSE);
    else if (pSelected != NULL && SendsTraps(pSelected->m_nAccess))
        EnableAddressControls(m_TrapAddresses.GetSize() > 0, TRUE);
}

void CSNMPTabpg::OnAccess(UINT nID)
{
    CSNMPCommunity* pSelected = GetCommunity(m_CommunityList.GetCurSel());
    if (pSelected == NULL)
        return;
    // ON_CONTROL_RANGE sends any button from IDC_SNMP_TRAPS_ONLY to IDC_SNMP_TRAPS_GETS_AND_SETS,
    // so the access is the clicked ID minus the first one (0..4). The pairs of a community that no
    // longer sends traps are only hidden here; they are dropped when the user leaves the community
    // or the page.
    pSelected->m_nAccess = static_cast<int>(nID - IDC_SNMP_TRAPS_ONLY);
    m_nAccess = pSelected->m_nAccess;
    if (SendsTraps(pSelected->m_nAccess))
        EnableAddressControls(m_TrapAddresses.GetSize() > 0, TRUE);
    else
        EnableAddressControls(FALSE, FALSE);
}

void CSNMPTabpg::OnEnabled()
{
    // This only records the switch; ApplyChanges copies it into the model.
    m_bEnabled = IsDlgButtonChecked(IDC_SNMP_ENABLED) != 0;
}

void CSNMPTabpg::OnNewAddress()
{
    // A trap address needs a loaded community to belong to.
    if (GetCommunity(m_nLoadedCommunity) == NULL)
        return;
    EnableAddressControls(TRUE, TRUE);
    // The existing pairs must pass their checks before a new placeholder pair is added.
    if (UINT nMessage = CheckWorkingAddresses())
    {
        AfxMessageBox(SystemString(nMessage), MB_OK);
        return;
    }
    // The limit counts trap addresses across all communities, not only the loaded one.
    if (m_nTrapAddressCount >= MaximumTrapAddresses)
    {
        AfxMessageBox(SystemString(IDS_TRAP_ADDRESS_MAXIMUM), MB_OK);
        return;
    }
    ++m_nTrapAddressCount;
    const int nIndex =
        static_cast<int>(m_TrapAddresses.Add(new CIPAddressMask(CString("0.0.0.0"), CString("0.0.0.0"))));
    auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_SNMP_ADDRESSES));
    pList->AddString("0.0.0.0");
    pList->SetCurSel(nIndex);
    {
        CPageTextChange showing(m_bShowing);
        m_AddressEdit.SetWindowText("0.0.0.0");
        m_MaskEdit.SetWindowText("0.0.0.0");
    }
    m_AddressEdit.SetFocus();
}

void CSNMPTabpg::OnDeleteAddress()
{
    auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_SNMP_ADDRESSES));
    const int nSelected = pList->GetCurSel();
    // The index is checked against the array, so a missing selection (-1) deletes nothing but
    // still resets the edits.
    if (nSelected >= 0 && nSelected < m_TrapAddresses.GetSize())
    {
        delete GetTrapAddress(nSelected);
        m_TrapAddresses.RemoveAt(nSelected);
        if (m_nTrapAddressCount > 0)
            --m_nTrapAddressCount;
        pList->DeleteString(nSelected);
    }
    m_nEditingAddress = -1;
    {
        CPageTextChange showing(m_bShowing);
        m_AddressEdit.SetWindowText("");
        m_MaskEdit.SetWindowText("");
    }
    // With no pair selected, the edits and the delete button are disabled. The list itself is
    // enabled again so the user can pick another pair.
    EnableAddressControls(FALSE, TRUE);
    pList->EnableWindow(TRUE);
}

void CSNMPTabpg::OnAddressSelection()
{
    EnableAddressControls(TRUE, TRUE);
    // On a failure, CheckWorkingAddresses has already selected and shown the failing pair, in
    // place of the user's choice.
    if (UINT nMessage = CheckWorkingAddresses())
    {
        AfxMessageBox(SystemString(nMessage), MB_OK);
        return;
    }
    auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_SNMP_ADDRESSES));
    const int nSelected = pList->GetCurSel();
    if (nSelected < 0 || nSelected >= m_TrapAddresses.GetSize())
        return;
    // The reset means OnAddressKillFocus fills in a mask only after the user has typed into the
    // address.
    m_nEditingAddress = -1;
    CPageTextChange showing(m_bShowing);
    m_AddressEdit.SetWindowText(GetTrapAddress(nSelected)->GetIPAddress().GetIPAddress());
    m_MaskEdit.SetWindowText(GetTrapAddress(nSelected)->GetIPMask().GetIPAddress());
    GetDlgItem(IDC_SNMP_DELETE_ADDRESS)->EnableWindow(TRUE);
}

int CSNMPTabpg::TakeEditsIntoSelectedPair()
{
    // This returns -1 during the page's own text changes, so shown or cleared texts are never
    // written into a pair.
    if (m_bShowing)
        return -1;
    const int nSelected = static_cast<CListBox*>(GetDlgItem(IDC_SNMP_ADDRESSES))->GetCurSel();
    if (nSelected < 0 || nSelected >= m_TrapAddresses.GetSize())
        return -1;
    CString address, mask;
    m_AddressEdit.GetWindowText(address);
    m_MaskEdit.GetWindowText(mask);
    GetTrapAddress(nSelected)->SetAddressMask(address, mask);
    return nSelected;
}

void CSNMPTabpg::OnAddressChange()
{
    const int nSelected = TakeEditsIntoSelectedPair();
    if (nSelected < 0)
        return;
    m_nEditingAddress = nSelected;
    auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_SNMP_ADDRESSES));
    // The whole list is rebuilt so that the edited line shows the new text. CheckWorkingAddresses
    // needs the lines to match the pairs.
    pList->ResetContent();
    for (INT_PTR i = 0; i < m_TrapAddresses.GetSize(); ++i)
        pList->AddString(GetTrapAddress(i)->GetIPAddress().GetIPAddress());
    pList->SetCurSel(nSelected);
}

void CSNMPTabpg::OnMaskChange()
{
    // A mask is not shown in the list, so the list is not rebuilt.
    TakeEditsIntoSelectedPair();
}

void CSNMPTabpg::OnAddressKillFocus()
{
    CString address, mask;
    m_AddressEdit.GetWindowText(address);
    m_MaskEdit.GetWindowText(mask);
    if (FirstOctet(address) == 0 || m_nEditingAddress < 0 || m_nEditingAddress >= m_TrapAddresses.GetSize() ||
        (mask != "0.0.0.0" && mask != "..."))
        return;
    // The pair and the mask edit both take ClassMaskText's mask for the address. The edit is set
    // under m_bShowing so that OnMaskChange does not run a second write.
    mask = ClassMaskText(address);
    {
        CPageTextChange showing(m_bShowing);
        m_MaskEdit.SetWindowText(mask);
    }
    GetTrapAddress(m_nEditingAddress)->SetAddressMask(address, mask);
}

BOOL CSNMPTabpg::OnKillActive()
{
    // The base call runs first, including DDX and its 31-character name limit.
    if (!CTabPage::OnKillActive())
        return FALSE;
    // The pairs of a community that sends no traps are dropped and their list is cleared, so the
    // address check below finds nothing to refuse.
    DropTrapAddressesOfSilentCommunity();
    CSNMPCommunity* pLoaded = GetCommunity(m_nLoadedCommunity);
    if (pLoaded != NULL && !SendsTraps(pLoaded->m_nAccess))
        ClearAddressFields();
    UpdateData(TRUE);
    // Both checks always run and both messages can appear. The page can be left only when both
    // pass.
    const UINT nNameMessage = CheckName();
    const UINT nAddressMessage = CheckWorkingAddresses();
    if (nNameMessage != 0)
        AfxMessageBox(SystemString(nNameMessage), MB_OK);
    if (nAddressMessage != 0)
        AfxMessageBox(SystemString(nAddressMessage), MB_OK);
    return nNameMessage == 0 && nAddressMessage == 0;
}

void CSNMPTabpg::ApplyChanges()
{
    m_pModel->m_bEnabled = m_bEnabled ? TRUE : FALSE;
    // The loaded community's working pairs are placed into its copy before the copies are
    // committed.
    StoreBack();
    m_pModel->RemoveAllCommunities();
    // Each copy is released to the model, which then holds it. The page's list is left with
    // nothing to delete later.
    m_Communities.Commit([this](std::unique_ptr<CSNMPCommunity> community)
                         { m_pModel->AddCommunity(community.release()); });
    // After this the model reports IsSetUp, so the next page takes the model's communities as they
    // are instead of starting again with "public".
    m_pModel->m_bSetUp = TRUE;
    m_pModel->m_nCommunityCount = m_nCommunityCount;
    m_pModel->m_nTrapAddressCount = m_nTrapAddressCount;
}
