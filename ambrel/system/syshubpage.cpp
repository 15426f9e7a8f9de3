// The Hub page: membership of a hub chassis and the out-of-band management
// address.
#include "ambrel/system/general.h"
#include "ambrel/core/configurationcontext.h"
#include "ambrel/system/systempages.h"
#include "ambrel/system/systemresource.h"
#include "ambrel/ip/ipgeneral.h"
#include "hwcatalog/routermodel.h"

namespace
{
// The chassis in list order with their texts.
const struct
{
    // Hub type value stored in CHubMembership.
    int nHubType;
    // String resource shown for that type in the combo.
    UINT nTextID;
} kHubTypes[] = {
    {CHubMembership::HubWexbay, IDS_HUB_WEXBAY},
    {CHubMembership::HubSolobay, IDS_HUB_SOLOBAY},
    {CHubMembership::HubWexlet, IDS_HUB_WEXLET},
    {CHubMembership::HubStackable, IDS_HUB_STACKABLE},
};

// Whether the router model can sit in the given chassis; no model means no chassis is offered.
BOOL SupportsHub(const CRouterModel* pModel, int nHubType)
{
    if (pModel == NULL)
        return FALSE;
    switch (nHubType)
    {
    case CHubMembership::HubWexbay:
        return pModel->IsSupportedinWexbay();
    case CHubMembership::HubSolobay:
        return pModel->IsSupportedinSolobay();
    case CHubMembership::HubWexlet:
        return pModel->IsSupportedinWexlet();
    case CHubMembership::HubStackable:
        return pModel->IsSupportedinStackableHub();
    default:
        return FALSE;
    }
}

// Shown only when the router model reports a redirect port for the hub type; enabled only while
// hub membership is checked.
const int kInterfaceControls[] = {IDC_HUB_INTERFACE_LABEL, IDC_HUB_INTERFACE, IDC_HUB_CONNECTOR_LABEL,
                                  IDC_HUB_FRONT, IDC_HUB_BACK};
} // namespace

IMPLEMENT_DYNAMIC(CHubTabPg, CTabPage)

BEGIN_MESSAGE_MAP(CHubTabPg, CTabPage)
ON_BN_CLICKED(IDC_HUB_MEMBER, OnHubMember)
ON_CBN_SELCHANGE(IDC_HUB_TYPE, OnHubTypeChange)
END_MESSAGE_MAP()

CHubTabPg::CHubTabPg(CRouterDoc* pDoc, CTabDlg* pSheet)
    : CTabPage(IDD_SYSTEM_HUB), m_pHubMembership(GetConfigurationContext(pDoc)->GetHubMembership()),
      m_pDocument(pDoc), m_pRouterModel(GetConfigurationContext(pDoc)->GetRouterModel()), m_pSheet(pSheet)
{
    m_bHubMember = m_pHubMembership->m_bHubMember ? TRUE : FALSE;
    m_nHubInterface = m_pHubMembership->m_nHubInterface;
    m_nConnectorPosition = m_pHubMembership->m_nConnectorPosition;
    m_nHubType = m_pHubMembership->m_nHubType;
    m_strOutOfBandAddress = m_pHubMembership->m_OutOfBandAddress.GetIPAddress();
}

// Maps displayed combo text back to a hub type; unknown or empty text gives HubNone.
int CHubTabPg::HubTypeOfText(const CString& text)
{
    for (const auto& hub : kHubTypes)
        if (text == SystemString(hub.nTextID))
            return hub.nHubType;
    return CHubMembership::HubNone;
}

// Gives an empty string for HubNone or any unknown type.
CString CHubTabPg::TextOfHubType(int nHubType)
{
    for (const auto& hub : kHubTypes)
        if (hub.nHubType == nHubType)
            return SystemString(hub.nTextID);
    return CString();
}

// Returns -1 when the type has no redirect port or the router model is unknown; callers treat -1
// as no port.
int CHubTabPg::RedirectPort(int nHubType) const
{
    if (m_pRouterModel == NULL)
        return -1;
    switch (nHubType)
    {
    case CHubMembership::HubWexbay:
        return m_pRouterModel->RedirectPortinWexbay();
    case CHubMembership::HubSolobay:
        return m_pRouterModel->RedirectPortinSolobay();
    case CHubMembership::HubWexlet:
        return m_pRouterModel->RedirectPortinWexlet();
    case CHubMembership::HubStackable:
        return m_pRouterModel->RedirectPortinStackableHub();
    default:
        return -1;
    }
}

BOOL CHubTabPg::OnInitDialog()
{
    m_AddressEdit.ConnectTo(IDC_HUB_ADDRESS, this);
    auto* pTypes = static_cast<CComboBox*>(GetDlgItem(IDC_HUB_TYPE));
    // Only supported chassis are listed, so combo indexes differ from kHubTypes indexes; this is
    // why the lookups go by text.
    for (const auto& hub : kHubTypes)
        if (SupportsHub(m_pRouterModel, hub.nHubType))
            pTypes->AddString(SystemString(hub.nTextID));
    // A negative stored hub type leaves the combo without a selection.
    pTypes->SetCurSel(m_nHubType < 0 ? -1 : pTypes->FindStringExact(-1, TextOfHubType(m_nHubType)));
    CTabPage::OnInitDialog();
    // Runs after the base initialisation, with m_bHubMember as copied from the model.
    EnableSetUp(m_bHubMember);
    return TRUE;
}

void CHubTabPg::EnableSetUp(BOOL bEnable)
{
    for (int nID :
         {IDC_HUB_SETUP_GROUP, IDC_HUB_TYPE_LABEL, IDC_HUB_TYPE, IDC_HUB_INTERFACE_LABEL, IDC_HUB_INTERFACE})
        GetDlgItem(nID)->EnableWindow(bEnable);
    auto* pTypes = static_cast<CComboBox*>(GetDlgItem(IDC_HUB_TYPE));
    if (bEnable && pTypes->GetCurSel() < 0 && pTypes->GetCount() > 0)
        pTypes->SetCurSel(0); // shown only: the hub type changes when the user picks one
    // The port follows m_nHubType, the stored or last picked type, not a default shown by the line
    // above. Example: a port of 3 puts "3" in the interface field.
    const int nPort = RedirectPort(m_nHubType);
    if (nPort != -1)
    {
        CString text;
        text.Format("%d", nPort);
        SetDlgItemText(IDC_HUB_INTERFACE, text);
    }
    // Without a redirect port these controls are hidden, not just disabled.
    for (int nID : kInterfaceControls)
    {
        CWnd* pControl = GetDlgItem(nID);
        pControl->ShowWindow(nPort != -1 ? SW_SHOW : SW_HIDE);
        pControl->EnableWindow(bEnable);
    }
}

void CHubTabPg::OnHubMember()
{
    // UpdateData(TRUE) runs the whole exchange, including the out-of-band address checks, to get
    // the check box into m_bHubMember.
    UpdateData(TRUE);
    EnableSetUp(m_bHubMember);
}

void CHubTabPg::OnHubTypeChange()
{
    auto* pTypes = static_cast<CComboBox*>(GetDlgItem(IDC_HUB_TYPE));
    CString text;
    int nIndex = pTypes->GetCurSel();
    if (nIndex >= 0)
        pTypes->GetLBText(nIndex, text);
    // With no selection the text stays empty and the type becomes HubNone.
    m_nHubType = HubTypeOfText(text);
    // The check box is read directly because m_bHubMember changes only at a data exchange.
    EnableSetUp(IsDlgButtonChecked(IDC_HUB_MEMBER) != 0);
}

void CHubTabPg::DoDataExchange(CDataExchange* pDX)
{
    CTabPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_HUB_MEMBER, m_bHubMember);
    // Radio index within the group starting at IDC_HUB_FRONT: 0 for front, 1 for back, -1 for
    // neither.
    DDX_Radio(pDX, IDC_HUB_FRONT, m_nConnectorPosition);
    m_AddressEdit.TransferAndValidate(pDX, m_strOutOfBandAddress);
    // The uniqueness checks and normalisation happen only when saving.
    if (!pDX->m_bSaveAndValidate)
        return;
    if (!IsEmptyAddressText(m_strOutOfBandAddress))
    {
        // The out-of-band address must not be carried by any interface nor equal the General
        // page's in-band address; pDX->Fail throws, so the normalisation below is skipped.
        const BOOL bCarried = GetConfigurationContext(m_pDocument)
                                  ->GetIPGeneral()
                                  ->FindInterfaceByAddress(m_pDocument, m_strOutOfBandAddress, FALSE) != -1;
        const BOOL bSameAsInBand =
            m_pGeneralPage != NULL && m_strOutOfBandAddress == m_pGeneralPage->m_strInBandAddress;
        if (bCarried || bSameAsInBand)
        {
            AfxMessageBox(SystemString(IDS_OUT_OF_BAND_NOT_UNIQUE), MB_OK);
            m_AddressEdit.SetFocus();
            pDX->Fail();
        }
    }
    if (m_strOutOfBandAddress == "...")
    {
        m_strOutOfBandAddress = "0.0.0.0";
        m_AddressEdit.SetWindowText(m_strOutOfBandAddress);
    }
}

void CHubTabPg::ApplyChanges()
{
    m_pHubMembership->m_nHubType = m_nHubType;
    // Only the radio values -1, 0 and 1 are copied; anything else leaves the model's position
    // unchanged.
    if (m_nConnectorPosition >= -1 && m_nConnectorPosition <= 1)
        m_pHubMembership->m_nConnectorPosition = m_nConnectorPosition;
    m_pHubMembership->m_bHubMember = m_bHubMember ? TRUE : FALSE;
    m_pHubMembership->m_nHubInterface = static_cast<BYTE>(m_nHubInterface);
    m_pHubMembership->m_OutOfBandAddress = CIPAddress(m_strOutOfBandAddress);
    // Out-of-band counts as configured only when the address is not blank, all zeros or "...".
    m_pHubMembership->m_bOutOfBandConfigured = !IsEmptyAddressText(m_strOutOfBandAddress);
}
