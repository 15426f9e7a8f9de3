/*
 * Tab page that edits the dump settings on a working copy and writes them back to the CDumpFileDoc
 * only in ApplyChanges. CopyFromModel builds one interface entry per top-level LAN plughole,
 * overlays the model's entries that have the same interface number, and loads the file list; it
 * runs in the constructor and again in OnInitDialog. Kill-focus and change handlers write each
 * edit straight into the selected file entry or the shown interface entry. The m_bShowing guard
 * keeps change handlers from treating text the page sets itself as user edits. List box rows and
 * m_Files entries share indexes and must be changed together.
 */
#include "ambrel/system/dumpfilepage.h"

#include "ambrel/system/dumpfiledoc.h"
#include "ambrel/core/configurationcontext.h"
#include "ambrel/interfaces/plugholearray.h"
#include "ambrel/system/syslistpages.h"
#include "ambrel/system/systempages.h"
#include "ambrel/system/systemresource.h"
#include "ambrel/interfaces/plughole.h"
#include "ambrel/protocols/protocolmodels.h"

#include <cstdlib>
#include <memory>

namespace
{
// Enabled only while the dumping checkbox is on; the file list box is not in this set and stays
// enabled.
const int kFileControls[] = {
    IDC_DUMP_DELETE,          IDC_DUMP_ADD_DUMP, IDC_DUMP_ADD_BOOT,      IDC_DUMP_FILE_TYPE,
    IDC_DUMP_FILE_TYPE_LABEL, IDC_DUMP_NAME,     IDC_DUMP_NAME_LABEL,    IDC_DUMP_HOST,
    IDC_DUMP_HOST_LABEL,      IDC_DUMP_GATEWAY,  IDC_DUMP_GATEWAY_LABEL, IDC_DUMP_FILE_NAME,
    IDC_DUMP_FILE_NAME_LABEL, IDC_DUMP_TIMEOUT,  IDC_DUMP_TIMEOUT_LABEL};
// Enabled only while the shown interface's dumping checkbox is on; the interface combo box is not
// in this set.
const int kInterfaceControls[] = {IDC_DUMP_IP_ADDRESS, IDC_DUMP_IP_ADDRESS_LABEL, IDC_DUMP_IP_MASK,
                                  IDC_DUMP_IP_MASK_LABEL};

// String resource for the entry's type label.
UINT FileTypeText(const CBootFileInfo& file)
{
    return file.m_bIsDumpFile ? IDS_DUMP_FILE : IDS_BOOT_FILE;
}
} // namespace

IMPLEMENT_DYNAMIC(DumpFile, CTabPage)

BEGIN_MESSAGE_MAP(DumpFile, CTabPage)
ON_BN_CLICKED(IDC_DUMP_ADD_DUMP, OnAddDump)
ON_BN_CLICKED(IDC_DUMP_ADD_BOOT, OnAddBoot)
ON_BN_CLICKED(IDC_DUMP_DELETE, OnDelete)
ON_LBN_SELCHANGE(IDC_DUMP_LIST, OnFileSelection)
ON_EN_KILLFOCUS(IDC_DUMP_HOST, OnHostKillFocus)
ON_EN_KILLFOCUS(IDC_DUMP_GATEWAY, OnGatewayKillFocus)
ON_EN_KILLFOCUS(IDC_DUMP_FILE_NAME, OnFileNameKillFocus)
ON_EN_KILLFOCUS(IDC_DUMP_TIMEOUT, OnTimeoutKillFocus)
ON_EN_CHANGE(IDC_DUMP_NAME, OnNameChange)
ON_EN_KILLFOCUS(IDC_DUMP_NAME, OnNameKillFocus)
ON_CBN_SELCHANGE(IDC_DUMP_INTERFACE, OnInterfaceSelection)
ON_EN_CHANGE(IDC_DUMP_IP_ADDRESS, OnAddressChange)
ON_EN_KILLFOCUS(IDC_DUMP_IP_ADDRESS, OnAddressKillFocus)
ON_EN_KILLFOCUS(IDC_DUMP_IP_MASK, OnMaskKillFocus)
ON_BN_CLICKED(IDC_DUMP_INTERFACE_ENABLED, OnInterfaceDumping)
ON_BN_CLICKED(IDC_DUMP_ENABLED, OnDumpingEnabled)
ON_BN_CLICKED(IDC_DUMP_UNIQUE, OnMakeFileNameUnique)
END_MESSAGE_MAP()

DumpFile::DumpFile(CRouterDoc* pDoc)
    : CTabPage(IDD_SYSTEM_DUMP_FILES), m_pDocument(pDoc),
      m_pDumpFiles(GetConfigurationContext(pDoc)->GetDumpFiles())
{
    // Also here, so that a page the user never opened commits the model's
    // own entries rather than none.
    CopyFromModel();
}

// The interface entries are freed by their unique_ptrs.
DumpFile::~DumpFile() = default;

// Builds the accepted-character set for the name and file-name edits: upper and lower case
// letters, digits, the characters - _ : / . and a backslash and a double quote.
CString DumpFile::NameCharacters()
{
    CString set;
    for (char c = 'A'; c <= 'Z'; ++c)
    {
        set += c;
        if (c != 'Z')
            set += ',';
    }
    for (char c = 'a'; c <= 'z'; ++c)
    {
        set += c;
        if (c != 'z')
            set += ',';
    }
    set += "-,_,0,1,2,3,4,5,6,7,8,9,:,";
    set += '\\';
    set += ",/,.,";
    set += '"';
    return set;
}

CBootInterfaceAddress* DumpFile::GetInterface(INT_PTR index) const
{
    // Out-of-range indexes give NULL, including -1 when no LAN interface exists, so callers that
    // pass m_nShownInterface simply skip their work.
    if (index < 0 || index >= static_cast<INT_PTR>(m_Interfaces.size()))
        return NULL;
    return m_Interfaces[index].get();
}

CBootFileInfo* DumpFile::GetFile(INT_PTR index) const
{
    return m_Files.GetAt(index);
}

CListBox* DumpFile::List()
{
    return static_cast<CListBox*>(GetDlgItem(IDC_DUMP_LIST));
}

CBootFileInfo* DumpFile::SelectedFile()
{
    // With no selection GetCurSel gives LB_ERR; every caller tests the result for NULL before
    // using it.
    return GetFile(List()->GetCurSel());
}

void DumpFile::CopyFromModel()
{
    // Rebuilds the interface list from scratch, so interface edits not yet applied are dropped.
    m_Interfaces.clear();
    for (INT_PTR i = 0; i < GetConfigurationContext(m_pDocument)->GetPlugHoleArray().GetSize(); ++i)
    {
        CPlugHole* pPlugHole = GetConfigurationContext(m_pDocument)->GetPlugHoleArray().GetPlugHole(i);
        if (pPlugHole == NULL || !pPlugHole->IsTopLevel() || !pPlugHole->IsLAN())
            continue;
        // Example: plughole 0 a WAN and plugholes 1 and 2 top-level LANs give two default entries,
        // numbered 1 and 2.
        auto pEntry = std::make_unique<CBootInterfaceAddress>();
        // The number is the plughole's index in the array, which OnInitDialog and
        // OnInterfaceDumping use to look the plughole up again.
        pEntry->m_dwInterfaceNumber = static_cast<DWORD>(i);
        m_Interfaces.push_back(std::move(pEntry));
    }
    // Entries of interfaces that are no longer top-level LAN interfaces go.
    for (INT_PTR i = 0; i < m_pDumpFiles->m_InterfaceAddresses.GetSize(); ++i)
    {
        const CBootInterfaceAddress* pModelEntry = m_pDumpFiles->GetInterfaceAddress(i);
        for (const auto& pEntry : m_Interfaces)
            if (pEntry->m_dwInterfaceNumber == pModelEntry->m_dwInterfaceNumber)
                *pEntry = *pModelEntry;
    }
    m_Files.Load(m_pDumpFiles->m_Files.GetSize(), [this](INT_PTR i) { return m_pDumpFiles->GetFile(i); });
    // Normalised to TRUE or FALSE for the checkbox exchange.
    m_bDumpingEnabled = m_pDumpFiles->m_bDumpingEnabled ? TRUE : FALSE;
    m_bMakeFileNameUnique = m_pDumpFiles->m_bMakeFileNameUnique ? TRUE : FALSE;
}

BOOL DumpFile::OnInitDialog()
{
    // Both filtered edits get the same character set, each set before the edit subclasses its
    // dialog control.
    m_NameEdit.SetFilter(NameCharacters(), CEditFiltered::modeAccept);
    m_NameEdit.SubclassEdit(IDC_DUMP_NAME, this);
    m_FileNameEdit.SetFilter(NameCharacters(), CEditFiltered::modeAccept);
    m_FileNameEdit.SubclassEdit(IDC_DUMP_FILE_NAME, this);

    // Reloads so the page shows the model as it is when the page opens, not as it was at
    // construction.
    CopyFromModel();
    auto* pInterfaces = static_cast<CComboBox*>(GetDlgItem(IDC_DUMP_INTERFACE));
    for (INT_PTR i = 0; i < static_cast<INT_PTR>(m_Interfaces.size()); ++i)
    {
        const INT_PTR nPlugHole = static_cast<INT_PTR>(GetInterface(i)->m_dwInterfaceNumber);
        CString typeName;
        typeName.LoadString(
            GetConfigurationContext(m_pDocument)->GetPlugHoleArray().GetPlugHole(nPlugHole)->GetTypeNameID());
        CString text;
        // The label is the plughole's type name, a slash and its index; combo rows follow
        // m_Interfaces order, so row i is entry i.
        text.Format("%s/%d", typeName, static_cast<int>(nPlugHole));
        pInterfaces->AddString(text);
    }

    // Shows the first interface, or none (-1) when there is no LAN interface; the interface
    // members then keep their earlier values.
    m_nShownInterface = static_cast<INT_PTR>(m_Interfaces.size()) > 0 ? 0 : -1;
    if (CBootInterfaceAddress* pShown = GetInterface(m_nShownInterface))
    {
        m_strAddress = pShown->m_AddressMask.GetIPAddress().GetIPAddress();
        m_strMask = pShown->m_AddressMask.GetIPMask().GetIPAddress();
        m_bInterfaceDumping = pShown->m_bDumpingEnabled ? TRUE : FALSE;
    }
    // Fallback values for the file fields when the list is empty.
    CBootFileInfo defaults;
    defaults.m_HostAddress = CIPAddress(CString("0.0.0.0"));
    defaults.m_GatewayAddress = CIPAddress(CString("0.0.0.0"));
    defaults.m_strName.Empty();
    defaults.m_strFileName.Empty();
    defaults.m_dwTftpTimeout = 10;
    const CBootFileInfo& first = m_Files.GetCount() > 0 ? *GetFile(0) : defaults;
    m_strHost = first.m_HostAddress.GetIPAddress();
    m_strGateway = first.m_GatewayAddress.GetIPAddress();
    m_strName = first.m_strName;
    m_strFileName = first.m_strFileName;
    m_nTftpTimeout = first.m_dwTftpTimeout;

    // The IP edits are connected before the base OnInitDialog runs data exchange, which reads the
    // members set above.
    m_HostEdit.ConnectTo(IDC_DUMP_HOST, this);
    m_GatewayEdit.ConnectTo(IDC_DUMP_GATEWAY, this);
    m_AddressEdit.ConnectTo(IDC_DUMP_IP_ADDRESS, this);
    m_MaskEdit.ConnectTo(IDC_DUMP_IP_MASK, this);
    m_MaskEdit.SetIsMask(TRUE);
    {
        // The base OnInitDialog pushes the members into the controls; the guard keeps OnNameChange
        // and OnAddressChange from taking that text as user edits.
        CPageTextChange showing(m_bShowing);
        CTabPage::OnInitDialog();
    }
    pInterfaces->SetCurSel(m_nShownInterface);
    for (INT_PTR i = 0; i < m_Files.GetCount(); ++i)
        List()->AddString(GetFile(i)->m_strName);
    // With entries, the first row is selected to match the fields filled from GetFile(0) above.
    if (m_Files.GetCount() > 0)
    {
        EnableControls(TRUE);
        List()->SetCurSel(0);
        SetDlgItemText(IDC_DUMP_FILE_TYPE, SystemString(FileTypeText(*GetFile(0))));
    }
    else
        EnableControls(IsDlgButtonChecked(IDC_DUMP_ENABLED) != 0);
    return TRUE;
}

void DumpFile::DoDataExchange(CDataExchange* pDX)
{
    CTabPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DUMP_ENABLED, m_bDumpingEnabled);
    DDX_Check(pDX, IDC_DUMP_UNIQUE, m_bMakeFileNameUnique);
    DDX_Check(pDX, IDC_DUMP_INTERFACE_ENABLED, m_bInterfaceDumping);
    DDX_Text(pDX, IDC_DUMP_NAME, m_strName);
    DDX_Text(pDX, IDC_DUMP_FILE_NAME, m_strFileName);
    // File names are capped at 80 characters, and the timeout at 0..32767 so that its narrowing to
    // short in the SRAM record keeps the value.
    DDV_MaxChars(pDX, m_strFileName, 80);
    DDX_Text(pDX, IDC_DUMP_TIMEOUT, m_nTftpTimeout);
    DDV_MinMaxUInt(pDX, m_nTftpTimeout, 0, 32767);
    m_HostEdit.TransferAndValidate(pDX, m_strHost);
    m_GatewayEdit.TransferAndValidate(pDX, m_strGateway);
    m_AddressEdit.TransferAndValidate(pDX, m_strAddress);
    m_MaskEdit.TransferAndValidate(pDX, m_strMask);
}

void DumpFile::EnableControls(BOOL bEnable)
{
    // FALSE turns every edit group off; TRUE leaves each group to its checkbox.
    const BOOL bDumpOn = bEnable && IsDlgButtonChecked(IDC_DUMP_ENABLED) != 0;
    const BOOL bInterfaceOn = bEnable && IsDlgButtonChecked(IDC_DUMP_INTERFACE_ENABLED) != 0;
    for (int nID : kFileControls)
        GetDlgItem(nID)->EnableWindow(bDumpOn);
    m_HostEdit.EnableWindow(bDumpOn);
    m_GatewayEdit.EnableWindow(bDumpOn);
    for (int nID : kInterfaceControls)
        GetDlgItem(nID)->EnableWindow(bInterfaceOn);
    m_AddressEdit.EnableWindow(bInterfaceOn);
    m_MaskEdit.EnableWindow(bInterfaceOn);
}

void DumpFile::AddEntry(BOOL bDump)
{
    // Dump and boot entries have separate limits, so each kind is counted.
    INT_PTR nDumps = 0;
    for (INT_PTR i = 0; i < m_Files.GetCount(); ++i)
        if (GetFile(i)->m_bIsDumpFile)
            ++nDumps;
    const INT_PTR nBoots = m_Files.GetCount() - nDumps;
    const BOOL bRoom = bDump ? nDumps < MaximumDumpFiles : nBoots < MaximumBootFiles;
    // When that kind is full or dumping is off, nothing is added: its add button is disabled and
    // Delete is enabled, so an entry can be removed to free a slot.
    if (!bRoom || IsDlgButtonChecked(IDC_DUMP_ENABLED) == 0)
    {
        GetDlgItem(bDump ? IDC_DUMP_ADD_DUMP : IDC_DUMP_ADD_BOOT)->EnableWindow(FALSE);
        GetDlgItem(IDC_DUMP_DELETE)->EnableWindow(TRUE);
        return;
    }
    const CString prefix = SystemString(bDump ? IDS_DUMP_PREFIX : IDS_BOOT_PREFIX);
    CString name;
    // Takes the first free name made of the prefix and a number. Example: with the names for 1 and
    // 3 in use, n = 2 gives the new name. If all MaximumDefaultName candidates are taken, the name
    // stays empty.
    for (int n = 1; n <= MaximumDefaultName && name.IsEmpty(); ++n)
    {
        CString candidate;
        candidate.Format("%s%d", prefix, n);
        if (!m_Files.HasName(candidate))
            name = candidate;
    }
    // The new entry starts from the CBootFileInfo defaults, and its list box row is appended at
    // the same index.
    CBootFileInfo* pFile = m_Files.GetAt(m_Files.Add(std::make_unique<CBootFileInfo>()));
    pFile->m_strName = name;
    pFile->m_bIsDumpFile = bDump ? TRUE : FALSE;
    List()->SetCurSel(List()->AddString(name));

    // The guard keeps OnNameChange from renaming the new entry while UpdateData writes the fields;
    // focus then goes to the name so the user can rename it.
    CPageTextChange showing(m_bShowing);
    SetDlgItemText(IDC_DUMP_FILE_TYPE, SystemString(FileTypeText(*pFile)));
    m_strName = name;
    m_strHost = "0.0.0.0";
    m_strGateway = "0.0.0.0";
    m_strFileName.Empty();
    m_nTftpTimeout = 10;
    UpdateData(FALSE);
    m_NameEdit.SetFocus();
}

void DumpFile::OnAddDump()
{
    AddEntry(TRUE);
}

void DumpFile::OnAddBoot()
{
    AddEntry(FALSE);
}

void DumpFile::OnDelete()
{
    const int nSelected = List()->GetCurSel();
    CBootFileInfo* pFile = GetFile(nSelected);
    if (pFile == NULL)
        return;
    // Deleting frees a slot of that kind, so its add button is enabled again.
    GetDlgItem(pFile->m_bIsDumpFile ? IDC_DUMP_ADD_DUMP : IDC_DUMP_ADD_BOOT)->EnableWindow(TRUE);
    // Removed from the model list and the list box at the same index to keep the two aligned.
    m_Files.RemoveAt(nSelected);
    List()->DeleteString(nSelected);
    if (List()->GetCount() > 0)
    {
        // Selects a neighbour of the removed row and shows its fields.
        List()->SetCurSel(nSelected == 0 ? 1 : nSelected - 1);
        ShowFile();
    }
    else
    {
        // With the list empty, the file fields are blanked under the guard.
        List()->SetCurSel(-1);
        CPageTextChange showing(m_bShowing);
        m_HostEdit.SetWindowText("");
        m_GatewayEdit.SetWindowText("");
        for (int nID : {IDC_DUMP_NAME, IDC_DUMP_FILE_NAME, IDC_DUMP_FILE_TYPE})
            SetDlgItemText(nID, "");
    }
    UpdateWindow();
}

void DumpFile::ShowFileFields(CBootFileInfo* pFile)
{
    // Writes each file control directly instead of calling UpdateData(FALSE), which would also
    // push the interface members and the checkboxes.
    CPageTextChange showing(m_bShowing);
    m_strHost = pFile->m_HostAddress.GetIPAddress();
    m_strGateway = pFile->m_GatewayAddress.GetIPAddress();
    m_strName = pFile->m_strName;
    m_strFileName = pFile->m_strFileName;
    m_nTftpTimeout = pFile->m_dwTftpTimeout;
    m_HostEdit.SetWindowText(m_strHost);
    m_GatewayEdit.SetWindowText(m_strGateway);
    SetDlgItemText(IDC_DUMP_NAME, m_strName);
    SetDlgItemText(IDC_DUMP_FILE_NAME, m_strFileName);
    SetDlgItemText(IDC_DUMP_FILE_TYPE, SystemString(FileTypeText(*pFile)));
    CString timeout;
    timeout.Format("%u", m_nTftpTimeout);
    SetDlgItemText(IDC_DUMP_TIMEOUT, timeout);
}

void DumpFile::ShowFile()
{
    // Falls back to the first row when nothing is selected.
    if (List()->GetCurSel() < 0 && List()->GetCount() > 0)
        List()->SetCurSel(0);
    // Also refreshes the interface dumping checkbox from the shown interface entry.
    if (CBootInterfaceAddress* pShown = GetInterface(m_nShownInterface))
        CheckDlgButton(IDC_DUMP_INTERFACE_ENABLED, pShown->m_bDumpingEnabled ? BST_CHECKED : BST_UNCHECKED);
    if (CBootFileInfo* pFile = SelectedFile())
        ShowFileFields(pFile);
}

void DumpFile::OnFileSelection()
{
    ShowFile();
}

void DumpFile::OnHostKillFocus()
{
    // Kill-focus handlers commit straight into the selected entry; with nothing selected, the text
    // is not stored.
    if (CBootFileInfo* pFile = SelectedFile())
    {
        CString text;
        m_HostEdit.GetWindowText(text);
        pFile->m_HostAddress.SetIPAddress(text);
    }
}

void DumpFile::OnGatewayKillFocus()
{
    if (CBootFileInfo* pFile = SelectedFile())
    {
        CString text;
        m_GatewayEdit.GetWindowText(text);
        pFile->m_GatewayAddress.SetIPAddress(text);
    }
}

void DumpFile::OnFileNameKillFocus()
{
    if (CBootFileInfo* pFile = SelectedFile())
        GetDlgItemText(IDC_DUMP_FILE_NAME, pFile->m_strFileName);
}

void DumpFile::OnTimeoutKillFocus()
{
    if (CBootFileInfo* pFile = SelectedFile())
    {
        CString text;
        GetDlgItemText(IDC_DUMP_TIMEOUT, text);
        // strtoul yields 0 for text with no leading digits.
        m_nTftpTimeout = static_cast<UINT>(std::strtoul(text, nullptr, 10));
        pFile->m_dwTftpTimeout = m_nTftpTimeout;
    }
}

void DumpFile::OnNameChange()
{
    // Skips text the page sets itself, so only user typing renames the entry.
    if (m_bShowing)
        return;
    const int nSelected = List()->GetCurSel();
    CBootFileInfo* pFile = GetFile(nSelected);
    if (pFile == NULL)
        return;
    GetDlgItemText(IDC_DUMP_NAME, pFile->m_strName);
    // A list box row cannot be renamed in place, so it is deleted and reinserted at the same
    // index, and the selection that the deletion removes is restored.
    List()->DeleteString(nSelected);
    List()->InsertString(nSelected, pFile->m_strName);
    List()->SetCurSel(nSelected);
}

void DumpFile::OnNameKillFocus()
{
    const int nSelected = List()->GetCurSel();
    if (GetFile(nSelected) == NULL)
        return;
    const auto check = m_Files.CheckName(nSelected, CString(), TRUE);
    // Any result other than NameValid or NameBlank is reported as an existing name.
    if (check == CListPageModel<CBootFileInfo>::NameValid)
        return;
    AfxMessageBox(SystemString(check == CListPageModel<CBootFileInfo>::NameBlank ? IDS_DUMP_NAME_BLANK
                                                                                 : IDS_DUMP_NAME_EXISTS),
                  MB_OK);
    // Focus returns to the name edit so the user can correct the name.
    m_NameEdit.SetFocus();
}

void DumpFile::OnInterfaceSelection()
{
    // Combo rows match m_Interfaces indexes, so the selection is the entry index.
    m_nShownInterface = static_cast<CComboBox*>(GetDlgItem(IDC_DUMP_INTERFACE))->GetCurSel();
    if (CBootInterfaceAddress* pShown = GetInterface(m_nShownInterface))
    {
        CPageTextChange showing(m_bShowing);
        m_strAddress = pShown->m_AddressMask.GetIPAddress().GetIPAddress();
        m_strMask = pShown->m_AddressMask.GetIPMask().GetIPAddress();
        m_AddressEdit.SetWindowText(m_strAddress);
        m_MaskEdit.SetWindowText(m_strMask);
        m_bInterfaceDumping = pShown->m_bDumpingEnabled ? TRUE : FALSE;
        CheckDlgButton(IDC_DUMP_INTERFACE_ENABLED, m_bInterfaceDumping ? BST_CHECKED : BST_UNCHECKED);
    }
    // Re-evaluates which controls are enabled, using the newly shown interface's checkbox.
    EnableControls(TRUE);
}

void DumpFile::OnAddressChange()
{
    // Only user edits set the flag that lets OnAddressKillFocus fill in a mask.
    if (!m_bShowing)
        m_bAddressChanged = TRUE;
}

void DumpFile::OnAddressKillFocus()
{
    CString address, mask;
    m_AddressEdit.GetWindowText(address);
    m_MaskEdit.GetWindowText(mask);
    CBootInterfaceAddress* pShown = GetInterface(m_nShownInterface);
    if (!IsEmptyAddressText(address) && FirstOctet(address) != 0 && m_bAddressChanged &&
        (mask == "0.0.0.0" || mask == "..."))
    {
        mask = ClassMaskText(address);
        m_MaskEdit.SetWindowText(mask);
        m_strMask = mask;
        m_bAddressChanged = FALSE;
        // The entry takes the mask shown, so that what OK commits is what
        // the page shows.
        if (pShown != NULL)
            pShown->m_AddressMask.SetAddressMask(pShown->m_AddressMask.GetIPAddress().GetIPAddress(), mask);
    }
    // Runs after the mask update, so the mask kept here is the new one.
    if (pShown != NULL)
        pShown->m_AddressMask.SetAddressMask(address, pShown->m_AddressMask.GetIPMask().GetIPAddress());
}

void DumpFile::OnMaskKillFocus()
{
    // Pulls and validates every control into the members before the mask is stored with the
    // entry's current address.
    UpdateData(TRUE);
    if (CBootInterfaceAddress* pShown = GetInterface(m_nShownInterface))
    {
        CString mask;
        m_MaskEdit.GetWindowText(mask);
        pShown->m_AddressMask.SetAddressMask(pShown->m_AddressMask.GetIPAddress().GetIPAddress(), mask);
    }
}

void DumpFile::OnInterfaceDumping()
{
    CBootInterfaceAddress* pShown = GetInterface(m_nShownInterface);
    if (pShown != NULL)
    {
        pShown->m_bDumpingEnabled = IsDlgButtonChecked(IDC_DUMP_INTERFACE_ENABLED) != 0;
        const CIPAddress& address = pShown->m_AddressMask.GetIPAddress();
        const CIPAddress& mask = pShown->m_AddressMask.GetIPMask();
        CPlugHole* pPlugHole = GetConfigurationContext(m_pDocument)
                                   ->GetPlugHoleArray()
                                   .GetPlugHole(static_cast<INT_PTR>(pShown->m_dwInterfaceNumber));
        if (pShown->m_bDumpingEnabled && address.GetIPAddressStatus() &&
            (address.GetIPAddressInt() & mask.GetIPAddressInt()) == 0 && pPlugHole != NULL)
        {
            // Without an address of its own the interface dumps from the first
            // IP address configured on it.
            BOOL bTaken = FALSE;
            for (UINT i = 0; i < pPlugHole->GetChannelCount() && !bTaken; ++i)
            {
                CChannelInfo* pInfo = pPlugHole->GetChannelInfo(static_cast<int>(i));
                CIPChannelArray* pChannels = pInfo != NULL ? pInfo->GetIPChannels() : NULL;
                if (pChannels == NULL)
                    continue;
                for (INT_PTR j = 0; j < pChannels->GetSize() && !bTaken; ++j)
                {
                    const CIPAddressMask& pair = pChannels->GetChannel(j)->m_AddressMask;
                    if (pair.GetIPAddress().GetIPAddressStatus() &&
                        (pair.GetIPAddress().GetIPAddressInt() & pair.GetIPMask().GetIPAddressInt()) != 0)
                    {
                        pShown->m_AddressMask = pair;
                        bTaken = TRUE;
                    }
                }
            }
            if (bTaken)
            {
                // The edits show the taken pair under the guard, so OnAddressChange does not flag
                // it as a user edit.
                CPageTextChange showing(m_bShowing);
                m_strAddress = pShown->m_AddressMask.GetIPAddress().GetIPAddress();
                m_strMask = pShown->m_AddressMask.GetIPMask().GetIPAddress();
                m_AddressEdit.SetWindowText(m_strAddress);
                m_MaskEdit.SetWindowText(m_strMask);
                m_AddressEdit.Invalidate();
                m_MaskEdit.Invalidate();
            }
        }
    }
    EnableControls(TRUE);
}

void DumpFile::OnDumpingEnabled()
{
    m_bDumpingEnabled = IsDlgButtonChecked(IDC_DUMP_ENABLED) != 0;
    EnableControls(TRUE);
}

void DumpFile::OnMakeFileNameUnique()
{
    m_bMakeFileNameUnique = IsDlgButtonChecked(IDC_DUMP_UNIQUE) != 0;
}

void DumpFile::ApplyChanges()
{
    // Writes the flags and replaces the model's lists with fresh heap copies, which the model then
    // owns; the page keeps its own entries. The model's m_bValid is left to Validate.
    m_pDumpFiles->m_bDumpingEnabled = m_bDumpingEnabled ? TRUE : FALSE;
    m_pDumpFiles->m_bMakeFileNameUnique = m_bMakeFileNameUnique ? TRUE : FALSE;
    m_pDumpFiles->RemoveAllInterfaceAddresses();
    for (const auto& pEntry : m_Interfaces)
        m_pDumpFiles->AddInterfaceAddress(new CBootInterfaceAddress(*pEntry));
    m_pDumpFiles->RemoveAllFiles();
    for (INT_PTR i = 0; i < m_Files.GetCount(); ++i)
        m_pDumpFiles->AddFile(new CBootFileInfo(*GetFile(i)));
}
