/*
 * Edits one BOOTP client entry in a dialog. The constructor copies an entry, or default values,
 * into the member texts; DoDataExchange moves them through the address edits and plain text boxes;
 * OnOK checks them against the table's document before closing. The IP address that SaveTo stores
 * is the normalized one that OnOK computes, so SaveTo gives the entered address only after OnOK
 * has run.
 */
#include "cfgdesk/bootpdetailsdlg.h"

#include "cfgdesk/bootpresource.h"
#include "cfgdesk/hostresources.h"

#include <cstdio>

namespace
{
// What the hardware-address edit shows when it is empty.
const char kEmptyHardwareAddress[] = "-----";
} // namespace

BEGIN_MESSAGE_MAP(CBootpDetailsDlg, CDialog)
ON_BN_CLICKED(IDC_BOOTP_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CBootpDetailsDlg::CBootpDetailsDlg(CBOOTPTableDoc* pDoc, const CBootpClientEntry* pEntry, int nExceptIndex,
                                   CWnd* pParent)
    : CDialog(IDD_BOOTP_DETAILS, pParent), m_pDoc(pDoc), m_nExceptIndex(nExceptIndex)
{
    // A new entry starts with zero addresses and the request file "config", and its host name,
    // load file and configuration name stay empty.
    if (pEntry == NULL)
    {
        m_strHardwareAddress = "00-00-00-00-00-00";
        m_strIPAddress = "0.0.0.0";
        m_strSubnetMask = "0.0.0.0";
        m_strRequestFile = "config";
        return;
    }
    m_strIPAddress = pEntry->m_strIPAddress;
    m_strSubnetMask = pEntry->m_strSubnetMask;
    m_strHardwareAddress = pEntry->m_strHardwareAddress;
    m_strHostName = pEntry->m_strHostName;
    m_strLoadFile = pEntry->m_strLoadFile;
    m_strRequestFile = pEntry->m_strRequestFile;
    m_strConfigName = pEntry->m_strConfigName;
}

BOOL CBootpDetailsDlg::OnInitDialog()
{
    // The edits are connected before the base call because CDialog::OnInitDialog fills the
    // controls through DoDataExchange, which uses these edits.
    m_hardwareAddressEdit.ConnectTo(IDC_BOOTP_HARDWARE_ADDRESS, this);
    m_ipAddressEdit.ConnectTo(IDC_BOOTP_IP_ADDRESS, this);
    m_subnetMaskEdit.ConnectTo(IDC_BOOTP_SUBNET_MASK, this);
    m_subnetMaskEdit.SetIsMask(TRUE);
    m_loadFileEdit.SubclassDlgItem(IDC_BOOTP_LOAD_FILE, this);
    return CDialog::OnInitDialog();
}

void CBootpDetailsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    m_hardwareAddressEdit.TransferAndValidate(pDX, m_strHardwareAddress);
    m_ipAddressEdit.TransferAndValidate(pDX, m_strIPAddress);
    m_subnetMaskEdit.TransferAndValidate(pDX, m_strSubnetMask);
    DDX_Text(pDX, IDC_BOOTP_HOST_NAME, m_strHostName);
    DDX_Text(pDX, IDC_BOOTP_REQUEST_FILE, m_strRequestFile);
    DDX_Text(pDX, IDC_BOOTP_LOAD_FILE, m_strLoadFile);
}

CString CBootpDetailsDlg::NormalizeIPAddress(const CString& strText)
{
    int fields[4] = {0, 0, 0, 0};
    if (std::sscanf(strText, "%d.%d.%d.%d", &fields[0], &fields[1], &fields[2], &fields[3]) != 4)
        return strText;
    CString strAddress;
    strAddress.Format("%d.%d.%d.%d", fields[0], fields[1], fields[2], fields[3]);
    return strAddress;
}

void CBootpDetailsDlg::OnOK()
{
    CString strHardwareAddress;
    // The controls are read directly, before any data exchange, so the checks see exactly what the
    // user typed.
    m_hardwareAddressEdit.GetWindowText(strHardwareAddress);
    CString strIPAddress;
    m_ipAddressEdit.GetWindowText(strIPAddress);
    m_strNormalizedIP = NormalizeIPAddress(strIPAddress);

    if (strHardwareAddress == kEmptyHardwareAddress)
    {
        AfxMessageBox(IDS_HOST_MAC_ADDRESS_EMPTY, MB_OK);
        return;
    }
    // The entry's own row, m_nExceptIndex, is skipped, so an unchanged entry does not collide with
    // itself.
    if (m_pDoc != NULL && !m_pDoc->IsUnique(FALSE, strHardwareAddress, m_nExceptIndex))
    {
        AfxMessageBox(IDS_BOOTP_HARDWARE_EXISTS, MB_OK);
        return;
    }
    if (m_pDoc != NULL && !m_pDoc->IsUnique(TRUE, m_strNormalizedIP, m_nExceptIndex))
    {
        // Answering no keeps the dialog open with the focus on the address, so the user can change
        // it.
        if (AfxMessageBox(IDS_BOOTP_IP_EXISTS, MB_YESNO) != IDYES)
        {
            m_ipAddressEdit.SetFocus();
            return;
        }
        // Another interface of that client: its values are this entry's.
        if (!UpdateData(TRUE))
            return;
        // A shared address is accepted after confirmation. The entry takes the request file, host
        // name, load file and subnet mask that FindByIP gives for that address, and the controls
        // show them; CDialog::OnOK then reads the controls back into the members.
        m_pDoc->FindByIP(m_strNormalizedIP, m_strRequestFile, m_strHostName, m_strLoadFile, m_strSubnetMask);
        UpdateData(FALSE);
    }
    CDialog::OnOK();
}

void CBootpDetailsDlg::SaveTo(CBootpClientEntry& entry) const
{
    entry.m_strHardwareAddress = m_strHardwareAddress;
    entry.m_strIPAddress = m_strNormalizedIP;
    entry.m_strRequestFile = m_strRequestFile;
    entry.m_strSubnetMask = m_strSubnetMask;
    entry.m_strLoadFile = m_strLoadFile;
    entry.m_strHostName = m_strHostName;
    entry.m_strConfigName = m_strConfigName;
}

void CBootpDetailsDlg::OnBrowse()
{
    // The current field values are saved first, because UpdateData(FALSE) below rewrites every
    // control from the members.
    UpdateData(TRUE);
    CFileDialog dialog(TRUE, NULL, NULL, OFN_PATHMUSTEXIST | OFN_NONETWORKBUTTON, "All Files (*.*)|*.*||",
                       this);
    if (dialog.DoModal() != IDOK)
        return;
    m_strLoadFile = dialog.GetPathName();
    UpdateData(FALSE);
    m_loadFileEdit.SetFocus();
    // Selects the whole chosen path so the user can see it or type over it.
    m_loadFileEdit.SetSel(0, -1);
}
