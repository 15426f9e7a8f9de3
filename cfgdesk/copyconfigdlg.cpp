/*
 * Runs the dialog that names a copy of an existing router configuration: a router name, a
 * configuration name and a data file, with the source's names shown in their own controls. While
 * the user types, Refresh reads the three fields, regenerates the configuration name and data file
 * for as long as the user has not taken them over, and writes the fields back. m_nWriting marks
 * the dialog's own writes so that the change handlers ignore them. OnOK expands the data file to a
 * full path and runs Validate through UpdateData, which stops at the first refused field. After
 * IDOK the caller hands a document and a row to SaveCopy, which saves the copy and inserts its row
 * into table Browser.
 */
#include "cfgdesk/copyconfigdlg.h"

#include "cfgdesk/catalognames.h"
#include "cfgdesk/cfgdeskapp.h"
#include "cfgdesk/dbconnection.h"
#include "cfgdesk/filename.h"
#include "cfgdesk/hostdialogsresource.h"
#include "platform/win/files.h"

using namespace cfgdesk;

namespace
{
// Posted by Browse, so that the refresh runs after the file dialog has gone.
constexpr UINT WM_COPY_FILE_BROWSED = WM_USER + 20;

CString LoadText(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return text;
}
} // namespace

// Typing in the router combo and picking from its list both refresh the generated fields.
BEGIN_MESSAGE_MAP(CCopyConfigurationDlg, CDialog)
ON_CBN_EDITCHANGE(IDC_COPY_ROUTER_NAME, OnRouterEditChange)
ON_CBN_SELCHANGE(IDC_COPY_ROUTER_NAME, OnRouterSelChange)
ON_EN_CHANGE(IDC_COPY_CONFIG_NAME, OnConfigNameChange)
ON_EN_CHANGE(IDC_COPY_DATA_FILE, OnDataFileChange)
ON_BN_CLICKED(IDC_COPY_BROWSE, OnBrowse)
ON_MESSAGE(WM_COPY_FILE_BROWSED, OnBrowsed)
END_MESSAGE_MAP()

CCopyConfigurationDlg::CCopyConfigurationDlg(const CString& strSourceRouter, const CString& strSourceConfig,
                                             const CString& strSourceHardwareType, CStringArray* pRouterNames,
                                             CStringArray* pRouterHardwareTypes, CStringArray* pConfigNames,
                                             CStringArray* pDataFiles, CWnd* pParentWnd)
    : CDialog(IDD_COPY_CONFIGURATION, pParentWnd), m_strSourceRouter(strSourceRouter),
      m_strSourceConfig(strSourceConfig), m_strSourceHardwareType(strSourceHardwareType),
      m_pRouterNames(pRouterNames), m_pRouterHardwareTypes(pRouterHardwareTypes),
      m_pConfigNames(pConfigNames), m_pDataFiles(pDataFiles)
{
}

// The dialog owns the four lists given to the constructor; any of them may be null, which delete
// ignores.
CCopyConfigurationDlg::~CCopyConfigurationDlg()
{
    delete m_pRouterNames;
    delete m_pRouterHardwareTypes;
    delete m_pConfigNames;
    delete m_pDataFiles;
}

CRouterDLLList& CCopyConfigurationDlg::RouterDLLs() const
{
    return m_pRouterDLLs != nullptr ? *m_pRouterDLLs : GetCfgdeskApp()->m_routerDLLs;
}

// Looks up the template serving the source's hardware type. Both results are NULL when the type is
// empty or no template is found, so pOwner is returned only together with a template.
CRouterDLL* CCopyConfigurationDlg::ServingPlugin(CMultiDocTemplate** ppTemplate) const
{
    CRouterDLL* pOwner = NULL;
    CMultiDocTemplate* pTemplate = m_strSourceHardwareType.IsEmpty()
                                       ? NULL
                                       : RouterDLLs().GetRouterTemplate(m_strSourceHardwareType, &pOwner);
    if (ppTemplate != NULL)
        *ppTemplate = pTemplate;
    return pTemplate != NULL ? pOwner : NULL;
}

BOOL CCopyConfigurationDlg::OnInitDialog()
{
    m_routerCombo.SubclassEdit(IDC_COPY_ROUTER_NAME, this);
    m_configEdit.SubclassEdit(IDC_COPY_CONFIG_NAME, this);
    m_dataFileEdit.SubclassEdit(IDC_COPY_DATA_FILE, this);
    // The two names share one refused set and the data file has its own.
    SetPrintableFilter(m_routerCombo.m_edit, kNameRefused);
    SetPrintableFilter(m_configEdit, kNameRefused);
    SetPrintableFilter(m_dataFileEdit, kFileNameRefused);

    m_routerCombo.ResetContent();
    // The proposed router name is always taken. The other two proposals are taken only when
    // non-empty, and then stop being generated, so the first Refresh does not overwrite a caller's
    // proposal.
    m_strNewRouterName = m_strProposedRouterName;
    if (m_pRouterNames != nullptr)
        for (INT_PTR i = 0; i < m_pRouterNames->GetSize(); ++i)
            m_routerCombo.AddString(m_pRouterNames->GetAt(i));
    if (!m_strProposedConfigName.IsEmpty())
    {
        m_strNewConfigName = m_strProposedConfigName;
        m_bAutoConfigName = FALSE;
    }
    if (!m_strProposedDataFile.IsEmpty())
    {
        m_strNewDataFile = m_strProposedDataFile;
        m_bAutoDataFile = FALSE;
    }
    GetDlgItem(IDC_COPY_SOURCE_ROUTER)->SetWindowText(m_strSourceRouter);
    GetDlgItem(IDC_COPY_SOURCE_CONFIG)->SetWindowText(m_strSourceConfig);
    GetDlgItem(IDC_COPY_SOURCE_HARDWARE)->SetWindowText(m_strSourceHardwareType);
    // The base initialization writes the controls through DoDataExchange; the counter keeps any
    // change notification raised meanwhile from being taken as a user edit.
    ++m_nWriting;
    CDialog::OnInitDialog();
    --m_nWriting;
    // Generates the automatic fields from the members just written, without reading the controls
    // back.
    Refresh(FALSE);
    return TRUE;
}

void CCopyConfigurationDlg::ReadFields()
{
    m_routerCombo.GetWindowText(m_strNewRouterName);
    GetDlgItem(IDC_COPY_CONFIG_NAME)->GetWindowText(m_strNewConfigName);
    GetDlgItem(IDC_COPY_DATA_FILE)->GetWindowText(m_strNewDataFile);
}

void CCopyConfigurationDlg::WriteFields()
{
    // A counter rather than a flag, so that nested writes, such as this one inside OnInitDialog's,
    // keep the guard up until the outermost write ends.
    ++m_nWriting;
    auto write = [](CWnd* pControl, const CString& text)
    {
        CString current;
        pControl->GetWindowText(current);
        // Only differing text is written: setting a control raises its change notification and
        // resets its caret, which would disturb the field the user is typing in.
        if (current != text)
            pControl->SetWindowText(text);
    };
    write(&m_routerCombo, m_strNewRouterName);
    write(GetDlgItem(IDC_COPY_CONFIG_NAME), m_strNewConfigName);
    write(GetDlgItem(IDC_COPY_DATA_FILE), m_strNewDataFile);
    --m_nWriting;
}

void CCopyConfigurationDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Loading writes the members into the controls. Saving reads them back and validates only
    // while OnOK has set m_bValidating; any other save only reads.
    if (!pDX->m_bSaveAndValidate)
    {
        WriteFields();
        return;
    }
    ReadFields();
    if (m_bValidating)
        Validate(pDX);
}

void CCopyConfigurationDlg::Refresh(BOOL bRead)
{
    if (bRead)
        ReadFields();
    // The configuration name is generated first because the data file name is made from it, so a
    // new router name yields a new configuration name and a file named after that.
    if (m_bAutoConfigName)
    {
        const CStringArray none;
        m_strNewConfigName =
            MakeUniqueConfigName(m_strNewRouterName, m_pConfigNames != nullptr ? *m_pConfigNames : none);
    }
    if (m_bAutoDataFile)
        if (CRouterDLL* pServing = ServingPlugin())
            pServing->AutoGenDataFileName(m_strNewDataFile, m_strNewRouterName, m_strNewConfigName);
    WriteFields();
}

void CCopyConfigurationDlg::OnRouterEditChange()
{
    if (m_nWriting == 0)
        Refresh(TRUE);
}

void CCopyConfigurationDlg::OnRouterSelChange()
{
    if (m_nWriting > 0)
        return;
    // During a selection change the edit part still holds the old text, so the name is taken from
    // the list item and Refresh must not read the controls. With no selection the member keeps its
    // value.
    if (int nIndex = m_routerCombo.GetCurSel(); nIndex >= 0)
        m_routerCombo.GetLBText(nIndex, m_strNewRouterName);
    Refresh(FALSE);
}

void CCopyConfigurationDlg::OnConfigNameChange()
{
    if (m_nWriting > 0)
        return;
    // Typing takes the field over from generation, and Refresh(TRUE) leaves it as read. Emptying
    // it hands it back: generation resumes at the next Refresh, for example when the router name
    // next changes.
    m_bAutoConfigName = FALSE;
    Refresh(TRUE);
    if (m_strNewConfigName.IsEmpty())
        m_bAutoConfigName = TRUE;
}

void CCopyConfigurationDlg::OnDataFileChange()
{
    if (m_nWriting > 0)
        return;
    // As for the configuration name: typing stops generation of the data file, emptying the field
    // restarts it at the next Refresh.
    m_bAutoDataFile = FALSE;
    Refresh(TRUE);
    if (m_strNewDataFile.IsEmpty())
        m_bAutoDataFile = TRUE;
}

void CCopyConfigurationDlg::OnBrowse()
{
    CMultiDocTemplate* pTemplate = NULL;
    CRouterDLL* pServing = ServingPlugin(&pTemplate);
    if (!BrowseForDataFile(this, pServing, pTemplate, m_strNewDataFile))
        return;
    // Written under the guard so OnDataFileChange ignores it; OnBrowsed then takes the path as a
    // user entry.
    ++m_nWriting;
    GetDlgItem(IDC_COPY_DATA_FILE)->SetWindowText(m_strNewDataFile);
    --m_nWriting;
    PostMessage(WM_COPY_FILE_BROWSED);
}

LRESULT CCopyConfigurationDlg::OnBrowsed(WPARAM, LPARAM)
{
    // A browsed file counts as typed: generation stops unless the path is empty, and focus returns
    // to the data file field.
    m_bAutoDataFile = FALSE;
    Refresh(TRUE);
    if (m_strNewDataFile.IsEmpty())
        m_bAutoDataFile = TRUE;
    GotoDlgCtrl(GetDlgItem(IDC_COPY_DATA_FILE));
    return 0;
}

void CCopyConfigurationDlg::OnOK()
{
    // Brings the fields and the generated values up to date before anything is checked.
    Refresh(TRUE);
    // Only a non-empty path of at most kMaxDataFileLength characters is expanded and shown; a
    // longer one stays as typed for Validate to refuse. An expanded path that exceeds the limit is
    // refused the same way.
    if (!m_strNewDataFile.IsEmpty() && m_strNewDataFile.GetLength() < kMaxDataFileLength + 1)
    {
        m_strNewDataFile = FullPathOf(m_strNewDataFile);
        WriteFields();
    }
    // UpdateData returns FALSE when Validate failed, and the dialog then stays open.
    m_bValidating = TRUE;
    BOOL bValid = UpdateData(TRUE);
    m_bValidating = FALSE;
    if (bValid)
        EndDialog(IDOK);
}

void CCopyConfigurationDlg::Fail(CDataExchange* pDX, int nID, const CString& strMessage)
{
    if (!strMessage.IsEmpty())
        AfxMessageBox(strMessage, MB_OK);
    // The combo is prepared as a plain control and the edits as edit controls, so the framework
    // returns focus to the refused field (selecting an edit's text) when the failure is thrown.
    if (nID == IDC_COPY_ROUTER_NAME)
        pDX->PrepareCtrl(nID);
    else
        pDX->PrepareEditCtrl(nID);
    // Throws, so Validate stops at the first refused field and later checks never run.
    pDX->Fail();
}

void CCopyConfigurationDlg::Validate(CDataExchange* pDX)
{
    CString tooLong;
    tooLong.Format(IDS_NAME_TOO_LONG, kMaxNameLength);

    if (m_strNewRouterName.IsEmpty())
        Fail(pDX, IDC_COPY_ROUTER_NAME, LoadText(IDS_SPECIFY_ROUTER_NAME));
    if (m_strNewRouterName.GetLength() > kMaxNameLength)
        Fail(pDX, IDC_COPY_ROUTER_NAME, tooLong);
    // An existing router name, compared without case, may be reused only for a router of the
    // source's hardware type; e.g. an existing "edge1" of another type refuses "Edge1". Pairs run
    // to the shorter list.
    if (m_pRouterNames != nullptr && m_pRouterHardwareTypes != nullptr)
        for (INT_PTR i = 0; i < m_pRouterNames->GetSize() && i < m_pRouterHardwareTypes->GetSize(); ++i)
            if (m_pRouterNames->GetAt(i).CompareNoCase(m_strNewRouterName) == 0 &&
                m_pRouterHardwareTypes->GetAt(i) != m_strSourceHardwareType)
            {
                CString text;
                text.Format(IDS_ROUTER_IS_OTHER_TYPE, static_cast<LPCTSTR>(m_strNewRouterName),
                            static_cast<LPCTSTR>(m_pRouterHardwareTypes->GetAt(i)));
                Fail(pDX, IDC_COPY_ROUTER_NAME, text);
            }

    if (m_strNewConfigName.IsEmpty())
        Fail(pDX, IDC_COPY_CONFIG_NAME, LoadText(IDS_SPECIFY_CONFIG_NAME));
    if (m_strNewConfigName.GetLength() > kMaxNameLength)
        Fail(pDX, IDC_COPY_CONFIG_NAME, tooLong);
    if (m_pConfigNames != nullptr && ContainsNoCase(*m_pConfigNames, m_strNewConfigName))
        Fail(pDX, IDC_COPY_CONFIG_NAME, LoadText(IDS_CONFIG_NAME_NOT_UNIQUE));

    if (m_strNewDataFile.IsEmpty())
        Fail(pDX, IDC_COPY_DATA_FILE, LoadText(IDS_SPECIFY_DATA_FILE));
    if (m_strNewDataFile.GetLength() > kMaxDataFileLength)
    {
        CString text;
        text.Format(IDS_DATA_FILE_TOO_LONG, kMaxDataFileLength);
        Fail(pDX, IDC_COPY_DATA_FILE, text);
    }
    if (m_pDataFiles != nullptr && ContainsNoCase(*m_pDataFiles, m_strNewDataFile))
        Fail(pDX, IDC_COPY_DATA_FILE, LoadText(IDS_DATA_FILE_LISTED));
    // A FALSE refuses the field without a further box from here.
    if (!ConfirmDataFileDirectory(m_hWnd, m_strNewDataFile, MB_TASKMODAL))
        Fail(pDX, IDC_COPY_DATA_FILE, CString());
    // A file that opens for reading and writing already exists, so the field is refused rather
    // than overwritten.
    CFile file;
    if (file.Open(m_strNewDataFile, CFile::modeReadWrite))
    {
        file.Close();
        Fail(pDX, IDC_COPY_DATA_FILE, LoadText(IDS_DATA_FILE_EXISTS));
    }
}

BOOL CCopyConfigurationDlg::SaveCopy(CBrowserRecord* pRow, CDocument* pDoc)
{
    CRouterDLL* pPlugin = GetRouterDLLOfDocument(pDoc);
    if (pRow == NULL || pPlugin == NULL)
        return FALSE;
    // The document is renamed before saving, so the saved file carries the copy's names. A failed
    // save returns FALSE without a box from here.
    pPlugin->SetRouterNameInRouter(m_strNewRouterName, pDoc);
    pPlugin->SetRouterConfigurationName(m_strNewConfigName, pDoc);
    if (!pDoc->OnSaveDocument(m_strNewDataFile))
        return FALSE;

    CString version, licence, ipAddress, hardwareAddress;
    pPlugin->GetRouterSoftwareVersion(version, pDoc);
    pPlugin->GetRouterSoftwareLicense(licence, pDoc);
    pPlugin->GetRouterIPAddressFromDoc(ipAddress, pDoc);
    pPlugin->GetRouterMacAddress(hardwareAddress, pDoc);
    BOOL bLoadable = pPlugin->IsLoadable(m_strNewRouterName, pDoc);
    // Empty addresses are stored as all-zero texts, so neither the row nor the table holds an
    // empty address.
    if (ipAddress.IsEmpty())
        ipAddress = "0.0.0.0";
    if (hardwareAddress.IsEmpty())
        hardwareAddress = "00-00-00-00-00-00";

    // The row is filled before the insert, so it holds the copy even when the insert fails.
    // Previous addresses start equal to the current ones; the copy starts neither current nor
    // selected.
    pRow->m_strRouterName = m_strNewRouterName;
    pRow->m_strConfigName = m_strNewConfigName;
    pRow->m_strDataFile = m_strNewDataFile;
    pRow->m_strHardwareType = m_strSourceHardwareType;
    pRow->m_strSoftwareVersion = version;
    pRow->m_strSoftwareLicence = licence;
    pRow->m_strIPAddress = pRow->m_strPreviousIPAddress = ipAddress;
    pRow->m_strHardwareAddress = pRow->m_strPreviousHardwareAddress = hardwareAddress;
    pRow->m_nCurrent = 0;
    pRow->m_nSelected = 0;
    pRow->m_nLoadable = bLoadable ? 1 : 0;

    // Without a connection the insert cannot run, and the failed-insert box is shown.
    CDbConnection* pConnection = GetCfgdeskApp()->m_pDbConnection;
    if (pConnection == nullptr)
    {
        AfxMessageBox(IDS_DB_INSERT_ERROR, MB_OK);
        return FALSE;
    }
    CDbStatement statement(pConnection);
    // Execute has already shown the database error box when it returns -1, so this box follows
    // that one.
    if (statement.Execute(
            "insert into Browser (RouterName, ConfigName, HWType, SWVer, SWLic, HWAddr, IPAddr, "
            "ModDate, FileName) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {pRow->m_strRouterName, pRow->m_strConfigName, pRow->m_strHardwareType, version, licence,
             hardwareAddress, ipAddress, pRow->GetModDateText(), pRow->m_strDataFile}) != 0)
    {
        AfxMessageBox(IDS_DB_INSERT_ERROR, MB_OK);
        return FALSE;
    }
    return TRUE;
}
