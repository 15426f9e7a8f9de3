// The BOOTP EasyStart page: for each interface that can load the router by
// BOOTP, whether it does, the address it loads from and its description.
#include "ambrel/core/configurationcontext.h"
#include "ambrel/interfaces/plugholearray.h"
#include "ambrel/system/syslistpages.h"
#include "ambrel/system/systemresource.h"
#include "ambrel/interfaces/plughole.h"

#include <algorithm>

namespace
{
// Controls shown only when at least one interface can load by BOOTP; IDC_EASYSTART_ADDRESS is
// shown and hidden separately, and IDC_EASYSTART_NONE takes their place on an empty page.
const int kRowControls[] = {IDC_EASYSTART_LIST, IDC_EASYSTART_DESCRIPTION, IDC_EASYSTART_ADDRESS_LABEL,
                            IDC_EASYSTART_ENABLE, IDC_EASYSTART_GROUP};

// Text for the State column of a row.
CString StateText(BYTE bEnabled)
{
    return SystemString(bEnabled ? IDS_EASYSTART_ENABLED : IDS_EASYSTART_DISABLED);
}
} // namespace

IMPLEMENT_DYNAMIC(CBootpTabPage, CTabPage)

BEGIN_MESSAGE_MAP(CBootpTabPage, CTabPage)
ON_NOTIFY(LVN_ITEMCHANGING, IDC_EASYSTART_LIST, OnItemChanging)
ON_BN_CLICKED(IDC_EASYSTART_ENABLE, OnEnable)
ON_EN_CHANGE(IDC_EASYSTART_ADDRESS, OnAddressChange)
ON_EN_KILLFOCUS(IDC_EASYSTART_ADDRESS, OnAddressKillFocus)
ON_EN_KILLFOCUS(IDC_EASYSTART_DESCRIPTION, OnDescriptionKillFocus)
END_MESSAGE_MAP()

CBootpTabPage::CBootpTabPage(CRouterDoc* pDoc) : CTabPage(IDD_SYSTEM_EASYSTART), m_pDocument(pDoc) {}

BOOL CBootpTabPage::OnInitDialog()
{
    // The rows are rebuilt on every initialisation, so opening the page again does not duplicate
    // them.
    m_Rows.clear();
    for (INT_PTR i = 0; i < GetConfigurationContext(m_pDocument)->GetPlugHoleArray().GetSize(); ++i)
    {
        CPlugHole* pPlugHole = GetConfigurationContext(m_pDocument)->GetPlugHoleArray().GetPlugHole(i);
        // Only existing plug holes that support BOOTP loading get a row, so row indexes and plug
        // hole indexes can differ: if only holes 0 and 2 qualify, rows 0 and 1 keep nPlugHole 0
        // and 2.
        if (pPlugHole == NULL || !pPlugHole->SupportsBootpLoad())
            continue;
        CBootpLoadRow row;
        // The Interface column shows the plug hole's index in the array.
        row.strInterface.Format("%d", static_cast<int>(i));
        row.address = pPlugHole->GetBootpLoadAddress();
        row.bEnabled = pPlugHole->IsBootpLoadEnabled() ? TRUE : FALSE;
        row.strDescription = pPlugHole->GetName();
        row.nPlugHole = static_cast<int>(i);
        m_Rows.push_back(row);
    }
    m_bEmptyPage = m_Rows.empty();
    // The address edit is attached only when rows exist; DoDataExchange skips the row controls on
    // an empty page.
    if (!m_bEmptyPage)
        m_AddressEdit.ConnectTo(IDC_EASYSTART_ADDRESS, this);
    CTabPage::OnInitDialog();
    m_List.SubclassListCtrl(IDC_EASYSTART_LIST, this);

    for (int nID : kRowControls)
        GetDlgItem(nID)->ShowWindow(m_bEmptyPage ? SW_HIDE : SW_SHOW);
    GetDlgItem(IDC_EASYSTART_ADDRESS)->ShowWindow(m_bEmptyPage ? SW_HIDE : SW_SHOW);
    GetDlgItem(IDC_EASYSTART_NONE)->ShowWindow(m_bEmptyPage ? SW_SHOW : SW_HIDE);
    if (m_bEmptyPage)
        return TRUE;

    // Before the page is first shown the list's client area may not have
    // its size yet; its window, less the two-pixel border, has.
    CRect client, window;
    m_List.GetClientRect(&client);
    m_List.GetWindowRect(&window);
    // Example: if the client area still reports 0 and the window is 204 wide, nWidth is 200 and
    // the columns get 50, 100 and 200 - 50 - 100 - 1 = 49.
    const int nWidth = std::max(client.Width(), window.Width() - 4);
    m_List.InsertColumn(0, SystemString(IDS_EASYSTART_INTERFACE), LVCFMT_LEFT, nWidth / 4);
    m_List.InsertColumn(1, SystemString(IDS_EASYSTART_ADDRESS), LVCFMT_LEFT, nWidth / 2);
    m_List.InsertColumn(2, SystemString(IDS_EASYSTART_STATE), LVCFMT_LEFT,
                        nWidth - nWidth / 4 - nWidth / 2 - 1);
    for (size_t i = 0; i < m_Rows.size(); ++i)
    {
        const int nItem = m_List.InsertItem(static_cast<int>(i), m_Rows[i].strInterface);
        m_List.SetItemText(nItem, 1, m_Rows[i].address.GetIPAddress());
        m_List.SetItemText(nItem, 2, StateText(m_Rows[i].bEnabled));
        // The item data holds the row's index in m_Rows, which SelectedRow and ShowRow use to find
        // the row.
        m_List.SetItemData(nItem, static_cast<DWORD_PTR>(i));
    }
    m_List.SetCurSel(0);
    return TRUE;
}

void CBootpTabPage::DoDataExchange(CDataExchange* pDX)
{
    CTabPage::DoDataExchange(pDX);
    // On an empty page the row controls are hidden and the address edit was never attached, so
    // nothing is exchanged.
    if (m_bEmptyPage)
        return;
    DDX_Check(pDX, IDC_EASYSTART_ENABLE, m_bEnable);
    DDX_Text(pDX, IDC_EASYSTART_DESCRIPTION, m_strDescription);
    // Only the shown row's values are exchanged, held in m_bEnable, m_strDescription and
    // m_strAddress.
    m_AddressEdit.TransferAndValidate(pDX, m_strAddress);
}

CBootpLoadRow* CBootpTabPage::SelectedRow()
{
    // Returns NULL when no item is selected or when the item data is not a valid index into
    // m_Rows.
    const int nItem = m_List.GetCurSel();
    if (nItem < 0)
        return NULL;
    const DWORD_PTR row = m_List.GetItemData(nItem);
    return row < m_Rows.size() ? &m_Rows[row] : NULL;
}

// Copies the row into the page fields and controls; the address can be edited only while loading
// is enabled, and it leaves the tab order while disabled.
void CBootpTabPage::ShowRow(int nItem)
{
    const DWORD_PTR index = m_List.GetItemData(nItem);
    if (index >= m_Rows.size())
        return;
    const CBootpLoadRow& row = m_Rows[index];
    m_bEnable = row.bEnabled;
    m_strAddress = row.address.GetIPAddress();
    m_strDescription = row.strDescription;
    CheckDlgButton(IDC_EASYSTART_ENABLE, m_bEnable ? BST_CHECKED : BST_UNCHECKED);
    m_AddressEdit.SetWindowText(m_strAddress);
    SetDlgItemText(IDC_EASYSTART_DESCRIPTION, m_strDescription);
    GetDlgItem(IDC_EASYSTART_ADDRESS_LABEL)->EnableWindow(m_bEnable);
    GetDlgItem(IDC_EASYSTART_ADDRESS)->EnableWindow(m_bEnable);
    m_AddressEdit.EnableWindow(m_bEnable);
    if (m_bEnable)
        m_AddressEdit.ModifyStyle(0, WS_TABSTOP);
    else
        m_AddressEdit.ModifyStyle(WS_TABSTOP, 0);
}

void CBootpTabPage::OnItemChanging(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pListView = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // Setting *pResult to 0 lets the list view go ahead with the change; the item named in the
    // notification is shown when it is a real item.
    if (pListView->iItem >= 0)
        ShowRow(pListView->iItem);
    *pResult = 0;
}

void CBootpTabPage::OnEnable()
{
    // The selected row and its State column are updated at once, not only when the page is
    // applied.
    m_bEnable = IsDlgButtonChecked(IDC_EASYSTART_ENABLE) != 0;
    GetDlgItem(IDC_EASYSTART_ADDRESS_LABEL)->EnableWindow(m_bEnable);
    GetDlgItem(IDC_EASYSTART_ADDRESS)->EnableWindow(m_bEnable);
    m_AddressEdit.EnableWindow(m_bEnable);
    if (CBootpLoadRow* pRow = SelectedRow())
    {
        pRow->bEnabled = m_bEnable ? TRUE : FALSE;
        m_List.SetItemText(m_List.GetCurSel(), 2, StateText(pRow->bEnabled));
    }
}

// Each keystroke updates only the list's Address column; the row's stored address changes in
// OnAddressKillFocus.
void CBootpTabPage::OnAddressChange()
{
    if (SelectedRow() == NULL)
        return;
    CString text;
    m_AddressEdit.GetWindowText(text);
    m_List.SetItemText(m_List.GetCurSel(), 1, text);
}

void CBootpTabPage::OnAddressKillFocus()
{
    if (CBootpLoadRow* pRow = SelectedRow())
    {
        CString text;
        m_AddressEdit.GetWindowText(text);
        // The address reaches the row when the edit loses focus, which is what ApplyChanges writes
        // out.
        pRow->address.SetIPAddress(text);
    }
}

void CBootpTabPage::OnDescriptionKillFocus()
{
    // The description is read into the row only when its edit loses focus.
    if (CBootpLoadRow* pRow = SelectedRow())
        GetDlgItemText(IDC_EASYSTART_DESCRIPTION, pRow->strDescription);
}

// Each row is written back to the plug hole at its stored index, setting name, load address and
// enable state; plug holes no longer found are skipped.
void CBootpTabPage::ApplyChanges()
{
    for (const CBootpLoadRow& row : m_Rows)
    {
        CPlugHole* pPlugHole =
            GetConfigurationContext(m_pDocument)->GetPlugHoleArray().GetPlugHole(row.nPlugHole);
        if (pPlugHole == NULL)
            continue;
        pPlugHole->SetName(row.strDescription);
        pPlugHole->SetBootpLoadAddress(row.address);
        pPlugHole->EnableBootpLoad(row.bEnabled);
    }
}
