// The General Information page: the router's location, contact, console
// speed, hardware address and in-band management address.
#include "ambrel/system/general.h"
#include "ambrel/core/configurationcontext.h"
#include "ambrel/interfaces/plugholearray.h"
#include "ambrel/system/systempages.h"
#include "ambrel/system/systemresource.h"
#include "ambrel/interfaces/plughole.h"
#include "ambrel/ip/ipgeneral.h"

#include <climits>

// Blank, all-zero and "..." texts all count as no address; "..." is what an address field without
// digits reads.
BOOL IsEmptyAddressText(const CString& text)
{
    return text.IsEmpty() || text == "0.0.0.0" || text == "...";
}

int FirstOctet(const CString& address)
{
    return atoi(address);
}

CString ClassMaskText(const CString& address)
{
    int first = FirstOctet(address);
    if (first < 128)
        return "255.0.0.0";
    if (first < 192)
        return "255.255.0.0";
    return "255.255.255.0";
}

namespace
{
// These follow the autobaud entry at combo index 0, so m_nConsoleSpeed is 0 for autobaud and 1 to
// 7 for these speeds; for example 5 is "9600".
const char* const kConsoleSpeeds[] = {"300", "1200", "2400", "4800", "9600", "19200", "38400"};

// A string of the sheet with printf arguments.
template <class... Args> CString FormatMessage(UINT nID, const Args&... args)
{
    // The format string is loaded by its resource ID in Format, so the system resources are made
    // available first.
    EnsureSystemResources();
    CString text;
    text.Format(nID, args...);
    return text;
}
} // namespace

IMPLEMENT_DYNAMIC(CGeneralTabpg, CTabPage)

BEGIN_MESSAGE_MAP(CGeneralTabpg, CTabPage)
ON_BN_CLICKED(IDC_GENERAL_BRIDGE_ONLY, OnBridgeOnly)
ON_EN_CHANGE(IDC_GENERAL_IP_ADDRESS, OnAddressChange)
ON_EN_KILLFOCUS(IDC_GENERAL_IP_ADDRESS, OnAddressKillFocus)
END_MESSAGE_MAP()

CGeneralTabpg::CGeneralTabpg(CRouterDoc* pDoc, CHubTabPg* pHubPage)
    : CTabPage(IDD_SYSTEM_GENERAL), m_pGeneral(GetConfigurationContext(pDoc)->GetGeneral()),
      m_pDocument(pDoc), m_pHubPage(pHubPage)
{
    // The hub page is linked back so each page can compare its address with the other's: this page
    // in OnKillActive, the hub page in its DoDataExchange.
    if (m_pHubPage != NULL)
        m_pHubPage->m_pGeneralPage = this;
    // These flags carry the user's answers from CheckWithIPModel to the IP model; they start
    // cleared so no earlier answer is acted on.
    CIPGeneral* pIP = GetConfigurationContext(m_pDocument)->GetIPGeneral();
    pIP->m_bRemovePreviousAddress = FALSE;
    pIP->m_bMoveAddress = FALSE;
    pIP->m_bReplaceUnusedAddress = FALSE;
    // Also here, so that the page commits the model's own values should it
    // never have been opened.
    CopyFromModel();
}

void CGeneralTabpg::CopyFromModel()
{
    m_strLocation = m_pGeneral->m_strLocation;
    m_strContact = m_pGeneral->m_strContactName;
    m_bBridgeOnly = m_pGeneral->m_bBridgeOnly ? TRUE : FALSE;
    m_nInterfaceNumber = m_pGeneral->m_nInBandInterface;
    // Both the text and the number are exchanged with IDC_GENERAL_INTERFACE: the text for the
    // three-character limit, the number for the range check.
    m_strInterfaceNumber.Format("%u", m_nInterfaceNumber);
    m_nConsoleSpeed = m_pGeneral->m_nConsoleSpeed;
    m_strRouterHardwareAddress.Empty();
    m_pGeneral->m_RouterHardwareAddress.GetMACAddressWithDashes(m_strRouterHardwareAddress);
    m_strInBandAddress = m_pGeneral->m_InBandAddressMask.GetIPAddress().GetIPAddress();
    m_strInBandMask = m_pGeneral->m_InBandAddressMask.GetIPMask().GetIPAddress();
    m_strDefaultGateway = m_pGeneral->m_DefaultGateway.GetIPAddress();
}

BOOL CGeneralTabpg::OnInitDialog()
{
    CopyFromModel();
    // The interface field accepts only digits.
    m_InterfaceEdit.SetFilter("0123456789", CEditFiltered::modeAccept);
    m_InterfaceEdit.SubclassEdit(IDC_GENERAL_INTERFACE, this);
    m_HardwareAddressEdit.ConnectTo(IDC_GENERAL_HARDWARE_ADDRESS, this);
    m_AddressEdit.ConnectTo(IDC_GENERAL_IP_ADDRESS, this);
    m_MaskEdit.ConnectTo(IDC_GENERAL_IP_MASK, this);
    m_MaskEdit.SetIsMask(TRUE);
    m_GatewayEdit.ConnectTo(IDC_GENERAL_GATEWAY, this);

    // The combo is filled before CTabPage::OnInitDialog, so it already has its items when the
    // page's values are put into the controls.
    auto* pSpeeds = static_cast<CComboBox*>(GetDlgItem(IDC_GENERAL_CONSOLE_SPEED));
    pSpeeds->ResetContent();
    pSpeeds->AddString(SystemString(IDS_SPEED_AUTOBAUD));
    for (const char* speed : kConsoleSpeeds)
        pSpeeds->AddString(speed);

    CTabPage::OnInitDialog();

    // The interface number does not apply to a bridge-only router, so its field is disabled.
    GetDlgItem(IDC_GENERAL_INTERFACE_LABEL)->EnableWindow(!m_bBridgeOnly);
    GetDlgItem(IDC_GENERAL_INTERFACE)->EnableWindow(!m_bBridgeOnly);
    return TRUE;
}

void CGeneralTabpg::DoDataExchange(CDataExchange* pDX)
{
    CTabPage::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_GENERAL_CONSOLE_SPEED, m_nConsoleSpeed);
    DDX_Text(pDX, IDC_GENERAL_CONTACT, m_strContact);
    DDV_MaxChars(pDX, m_strContact, 78);
    DDX_Text(pDX, IDC_GENERAL_LOCATION, m_strLocation);
    DDV_MaxChars(pDX, m_strLocation, 78);
    DDX_Check(pDX, IDC_GENERAL_BRIDGE_ONLY, m_bBridgeOnly);
    DDX_Text(pDX, IDC_GENERAL_INTERFACE, m_strInterfaceNumber);
    DDV_MaxChars(pDX, m_strInterfaceNumber, 3);
    DDX_Text(pDX, IDC_GENERAL_INTERFACE, m_nInterfaceNumber);
    // The interface number must index an existing plug hole; with 4 plug holes the allowed range
    // is 0 to 3.
    INT_PTR nPlugHoles = GetConfigurationContext(m_pDocument)->GetPlugHoleArray().GetSize();
    if (nPlugHoles <= 0)
    {
        // No interface at all: every number is out of the range 0 to -1.
        DDV_MinMaxInt(pDX, static_cast<int>(std::min<UINT>(m_nInterfaceNumber, INT_MAX)), 0, -1);
    }
    else
        DDV_MinMaxUInt(pDX, m_nInterfaceNumber, 0, static_cast<UINT>(nPlugHoles - 1));
    // On saving, the chosen plug hole must exist, have an interface number and support IP.
    // pDX->Fail throws, so the SupportsIP check is reached only when the first check passed.
    if (pDX->m_bSaveAndValidate)
    {
        CPlugHole* pPlugHole =
            GetConfigurationContext(m_pDocument)->GetPlugHoleArray().GetPlugHole(m_nInterfaceNumber);
        if (pPlugHole == NULL || !pPlugHole->HasInterfaceNumber())
        {
            AfxMessageBox(SystemString(IDS_NOT_MANAGEMENT_INTERFACE), MB_OK);
            pDX->Fail();
        }
        if (!pPlugHole->SupportsIP())
        {
            AfxMessageBox(SystemString(IDS_INTERFACE_WITHOUT_IP), MB_OK);
            pDX->Fail();
        }
    }
    m_HardwareAddressEdit.TransferAndValidate(pDX, m_strRouterHardwareAddress);
    m_AddressEdit.TransferAndValidate(pDX, m_strInBandAddress);
    m_MaskEdit.TransferAndValidate(pDX, m_strInBandMask);
    m_GatewayEdit.TransferAndValidate(pDX, m_strDefaultGateway);
}

void CGeneralTabpg::OnBridgeOnly()
{
    // Only the controls are updated here; m_bBridgeOnly changes at the next data exchange.
    BOOL bBridgeOnly = IsDlgButtonChecked(IDC_GENERAL_BRIDGE_ONLY) != 0;
    GetDlgItem(IDC_GENERAL_INTERFACE_LABEL)->EnableWindow(!bBridgeOnly);
    GetDlgItem(IDC_GENERAL_INTERFACE)->EnableWindow(!bBridgeOnly);
}

void CGeneralTabpg::OnAddressChange()
{
    // Records that the user typed an address, so SuggestMask only offers a class mask after an
    // edit.
    m_bAddressEdited = TRUE;
}

void CGeneralTabpg::OnAddressKillFocus()
{
    SuggestMask();
}

void CGeneralTabpg::SuggestMask()
{
    CString address;
    m_AddressEdit.GetWindowText(address);
    if (IsEmptyAddressText(address) || address == m_strInBandAddress)
        return;
    CString mask;
    m_MaskEdit.GetWindowText(mask);
    CString suggestion;
    if (IsDlgButtonChecked(IDC_GENERAL_BRIDGE_ONLY) == 0)
    {
        LPCTSTR channelMask =
            GetConfigurationContext(m_pDocument)->GetIPGeneral()->GetChannelMaskText(m_pDocument, address);
        if (channelMask != NULL)
            suggestion = channelMask;
    }
    if (suggestion.IsEmpty() && FirstOctet(address) != 0 && m_bAddressEdited &&
        (mask == "0.0.0.0" || mask == "..."))
        suggestion = ClassMaskText(address);
    if (suggestion.IsEmpty())
        return;
    m_MaskEdit.SetWindowText(suggestion);
    // The field is set as well as the edit, and the edit flag cleared, so the same address does
    // not prompt a second suggestion.
    m_strInBandMask = suggestion;
    m_bAddressEdited = FALSE;
}

// Shows the message, moves focus to the control at fault and returns FALSE, so callers can return
// its result directly.
BOOL CGeneralTabpg::Refuse(const CString& message, int nIDFocus)
{
    AfxMessageBox(message, MB_OK);
    if (nIDFocus == IDC_GENERAL_IP_ADDRESS)
        m_AddressEdit.SetFocus();
    else if (CWnd* pControl = GetDlgItem(nIDFocus))
        pControl->SetFocus();
    return FALSE;
}

// Checks the in-band address against the IP model. The flags are cleared on each run, so only
// answers given now take effect. Errors are reported in order: interface too large, null address,
// too many addresses, address in use; the user is then asked about replacing, moving and removing
// addresses, and each Yes sets its flag.
BOOL CGeneralTabpg::CheckWithIPModel()
{
    CIPGeneral* pIP = GetConfigurationContext(m_pDocument)->GetIPGeneral();
    pIP->m_bRemovePreviousAddress = FALSE;
    pIP->m_bMoveAddress = FALSE;
    pIP->m_bReplaceUnusedAddress = FALSE;
    if (m_bBridgeOnly)
        return TRUE;
    const int nInterface = static_cast<int>(m_nInterfaceNumber);
    const int bits =
        pIP->CheckInBandAddressChange(m_pDocument, m_strInBandAddress, m_strInBandMask, nInterface);
    // Example: with 4 plug holes nLast is 3, the highest number the too-large message offers.
    const int nLast =
        static_cast<int>(GetConfigurationContext(m_pDocument)->GetPlugHoleArray().GetSize()) - 1;
    if (bits & InterfaceTooLarge)
        return Refuse(FormatMessage(IDS_INTERFACE_TOO_LARGE, nInterface, nLast), IDC_GENERAL_INTERFACE);
    if (bits & NullInterfaceAddress)
        return Refuse(SystemString(IDS_NULL_INTERFACE_ADDRESS), IDC_GENERAL_IP_ADDRESS);
    if (bits & MaximumAddresses)
        return Refuse(SystemString(IDS_MAXIMUM_ADDRESSES), IDC_GENERAL_INTERFACE);
    // The interface that already carries the address, used in the in-use and move messages.
    const int nCarrier = pIP->FindInterfaceByAddress(m_pDocument, m_strInBandAddress, FALSE);
    if (bits & AddressInUse)
        return Refuse(FormatMessage(IDS_ADDRESS_IN_USE, nCarrier), IDC_GENERAL_IP_ADDRESS);
    if (bits & ReplaceUnusedAddress)
    {
        if (AfxMessageBox(FormatMessage(IDS_REPLACE_UNUSED_ADDRESS, nInterface), MB_YESNO) != IDYES)
        {
            GetDlgItem(IDC_GENERAL_INTERFACE)->SetFocus();
            return FALSE;
        }
        pIP->m_bReplaceUnusedAddress = TRUE;
    }
    if (bits & MoveUnusedAddress)
    {
        CString question = FormatMessage(IDS_MOVE_UNUSED_ADDRESS, m_strInBandAddress, nCarrier, nInterface);
        if (AfxMessageBox(question, MB_YESNO) != IDYES)
        {
            // Declining the move puts the carrier's number in the interface field and keeps the
            // page open.
            m_strInterfaceNumber.Format("%d", nCarrier);
            SetDlgItemText(IDC_GENERAL_INTERFACE, m_strInterfaceNumber);
            GetDlgItem(IDC_GENERAL_INTERFACE)->SetFocus();
            return FALSE;
        }
        pIP->m_bMoveAddress = TRUE;
    }
    if (bits & RemovePreviousAddress)
    {
        CIPAddress previous;
        pIP->FindInBandInterface(m_pDocument, previous);
        CString question = FormatMessage(IDS_REMOVE_PREVIOUS_ADDRESS, previous.GetIPAddress());
        // A No here still lets the page be left; only a Yes marks the previous address for
        // removal.
        if (AfxMessageBox(question, MB_YESNO) == IDYES)
            pIP->m_bRemovePreviousAddress = TRUE;
    }
    return TRUE;
}

BOOL CGeneralTabpg::OnKillActive()
{
    // Runs first so a mask suggested for a freshly typed address is in the edit before
    // CTabPage::OnKillActive reads the controls.
    SuggestMask();
    if (!CTabPage::OnKillActive())
        return FALSE;
    // The cross-page and IP model checks apply only when an in-band address is given.
    if (!IsEmptyAddressText(m_strInBandAddress))
    {
        if (m_pHubPage != NULL && m_strInBandAddress == m_pHubPage->m_strOutOfBandAddress)
            return Refuse(SystemString(IDS_IN_BAND_SAME_AS_OUT_OF_BAND), IDC_GENERAL_IP_ADDRESS);
        if (!CheckWithIPModel())
            return FALSE;
    }
    if (m_strInBandAddress == "..." || m_strInBandAddress.IsEmpty())
        m_strInBandAddress = "0.0.0.0";
    if (m_strInBandMask == "...")
        m_strInBandMask = "0.0.0.0";
    if (m_strDefaultGateway == "..." || m_strDefaultGateway.IsEmpty())
        m_strDefaultGateway = "0.0.0.0";
    // The address and mask pair is validated only when both are given.
    if (!IsEmptyAddressText(m_strInBandAddress) && !IsEmptyAddressText(m_strInBandMask))
    {
        CIPAddressMask pair(m_strInBandAddress, m_strInBandMask);
        if (!pair.GetAddressMaskStatus())
            return Refuse(SystemString(IDS_IN_BAND_INVALID), IDC_GENERAL_IP_ADDRESS);
    }
    // A hardware address that is empty or dashes only is stored as all zeros.
    if (m_strRouterHardwareAddress == "-----" || m_strRouterHardwareAddress.IsEmpty())
        m_strRouterHardwareAddress = "00-00-00-00-00-00";
    return TRUE;
}

void CGeneralTabpg::ApplyChanges()
{
    m_pGeneral->m_nConsoleSpeed = m_nConsoleSpeed;
    m_pGeneral->m_strLocation = m_strLocation;
    m_pGeneral->m_strContactName = m_strContact;
    m_pGeneral->m_bBridgeOnly = m_bBridgeOnly ? TRUE : FALSE;
    m_pGeneral->m_nInBandInterface = static_cast<BYTE>(m_nInterfaceNumber);
    m_pGeneral->m_RouterHardwareAddress = CMACAddress(m_strRouterHardwareAddress);
    m_pGeneral->m_InBandAddressMask = CIPAddressMask(m_strInBandAddress, m_strInBandMask);
    m_pGeneral->m_DefaultGateway = CIPAddress(m_strDefaultGateway);
    // The gateway counts as configured only when it is not all zeros after the normalisation in
    // OnKillActive.
    m_pGeneral->m_bGatewayConfigured = m_strDefaultGateway != "0.0.0.0";
}
