/*
 * Implements three modal dialogs that each edit one catalogue row: a configuration rename, a
 * router rename, and a change of software version and licence. The two rename dialogs share the
 * checks in the anonymous namespace. Those checks run only while OnOK has m_bValidating set, so
 * plain UpdateData calls never reject a name. A failed check shows a message, puts the caret in
 * the new-name field and ends the exchange through CDataExchange::Fail. The configuration rename
 * writes nothing itself until the caller calls ApplyRename after IDOK, whereas the software dialog
 * updates table Browser from its own OnOK before closing.
 */
#include "cfgdesk/renamedlgs.h"

#include "cfgdesk/catalognames.h"
#include "cfgdesk/cfgdeskapp.h"
#include "cfgdesk/dbconnection.h"
#include "cfgdesk/hostdialogsresource.h"

using namespace cfgdesk;

namespace
{
CString LoadText(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return text;
}

// Formats IDS_NAME_TOO_LONG with kMaxNameLength, so the message always quotes the same limit that
// CheckNewName tests against.
CString TooLongText()
{
    CString text;
    text.Format(IDS_NAME_TOO_LONG, kMaxNameLength);
    return text;
}

// The message is shown first and control nID is then prepared so that the failure leaves focus
// there; CDataExchange::Fail throws, which makes UpdateData return FALSE and skips every later
// check in the caller.
[[noreturn]] void FailOn(CDataExchange* pDX, int nID, const CString& strMessage)
{
    AfxMessageBox(strMessage, MB_OK);
    pDX->PrepareEditCtrl(nID);
    pDX->Fail();
}

// Checks a new name: not empty, not too long, not in the list of the others.
void CheckNewName(CDataExchange* pDX, const CString& strName, const CStringArray* pOthers, UINT nEmptyID,
                  UINT nTakenID)
{
    // Empty is tested before length and uniqueness; the first failing test throws, so the user
    // only ever sees one message per attempt.
    if (strName.IsEmpty())
        FailOn(pDX, IDC_RENAME_NEW, LoadText(nEmptyID));
    // A name of exactly kMaxNameLength characters passes; one character more fails.
    if (strName.GetLength() > kMaxNameLength)
        FailOn(pDX, IDC_RENAME_NEW, TooLongText());
    // A null list skips the uniqueness test entirely; the current name is only rejected if the
    // caller put it in the list.
    if (pOthers != nullptr && ContainsNoCase(*pOthers, strName))
        FailOn(pDX, IDC_RENAME_NEW, LoadText(nTakenID));
}
} // namespace

// ---------------------------------------------------------------------------
// Rename Router Configuration

BEGIN_MESSAGE_MAP(CRenameConfigurationDlg, CDialog)
ON_EN_CHANGE(IDC_RENAME_NEW, OnNewNameChange)
END_MESSAGE_MAP()

CRenameConfigurationDlg::CRenameConfigurationDlg(const CString& strRouterName, const CString& strCurrentName,
                                                 const CString& strHardwareType, CStringArray* pOtherNames,
                                                 CWnd* pParentWnd)
    : CDialog(IDD_RENAME_CONFIGURATION, pParentWnd), m_strCurrentName(strCurrentName),
      m_strRouterName(strRouterName), m_strHardwareType(strHardwareType), m_pOtherNames(pOtherNames)
{
}

// The dialog owns the list given to its constructor, so that list must come from new or be
// nullptr.
CRenameConfigurationDlg::~CRenameConfigurationDlg()
{
    delete m_pOtherNames;
}

BOOL CRenameConfigurationDlg::OnInitDialog()
{
    // Subclassed before CDialog::OnInitDialog, whose first data exchange then writes into the
    // subclassed control.
    m_nameEdit.SubclassEdit(IDC_RENAME_NEW, this);
    SetPrintableFilter(m_nameEdit, kNameRefused);
    // A name given through SetDefaultConfigName wins; otherwise a name unique among the other
    // names is built from the router name, with an empty list used when none was given.
    if (!m_strProposedName.IsEmpty())
        m_strNewName = m_strProposedName;
    else
    {
        const CStringArray none;
        m_strNewName =
            MakeUniqueConfigName(m_strRouterName, m_pOtherNames != nullptr ? *m_pOtherNames : none);
    }
    // CDialog::OnInitDialog writes m_strNewName into the field, which raises EN_CHANGE; the
    // counter makes OnNewNameChange ignore that notification. TRUE lets Windows choose the focus.
    ++m_nWriting;
    CDialog::OnInitDialog();
    --m_nWriting;
    return TRUE;
}

// Both fields are exchanged on every UpdateData call; the name checks are added only on the saving
// pass that OnOK starts.
void CRenameConfigurationDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_RENAME_CURRENT, m_strCurrentName);
    DDX_Text(pDX, IDC_RENAME_NEW, m_strNewName);
    if (pDX->m_bSaveAndValidate && m_bValidating)
        CheckNewName(pDX, m_strNewName, m_pOtherNames, IDS_SPECIFY_CONFIG_NAME, IDS_CONFIG_NAME_NOT_UNIQUE);
}

void CRenameConfigurationDlg::OnNewNameChange()
{
    // Skips notifications caused by the dialog's own writes; every edit by the user copies the
    // field into m_strNewName at once.
    if (m_nWriting > 0)
        return;
    // Read and rewritten: the field shows what the dialog holds.
    GetDlgItem(IDC_RENAME_NEW)->GetWindowText(m_strNewName);
}

void CRenameConfigurationDlg::OnOK()
{
    // Read again before validating, so the value is current even if no EN_CHANGE reached the
    // handler.
    GetDlgItem(IDC_RENAME_NEW)->GetWindowText(m_strNewName);
    // Raised only around this call and cleared whatever the result, so no other UpdateData runs
    // the checks. On failure the dialog stays open.
    m_bValidating = TRUE;
    BOOL bValid = UpdateData(TRUE);
    m_bValidating = FALSE;
    if (bValid)
        EndDialog(IDOK);
}

// The database update comes first; the row in memory and the document change only after it
// returned 0, so a failure leaves all of them as they were.
BOOL CRenameConfigurationDlg::ApplyRename(CBrowserRecord* pRow, CDocument* pDoc)
{
    CDbConnection* pConnection = GetCfgdeskApp()->m_pDbConnection;
    if (pRow == NULL || pConnection == nullptr)
        return FALSE;
    CDbStatement statement(pConnection);
    // Both names travel as parameters, so quotes in a name need no escaping; every row holding the
    // current name is renamed.
    if (statement.Execute("update Browser set ConfigName = ? where ConfigName = ?",
                          {m_strNewName, m_strCurrentName}) != 0)
    {
        AfxMessageBox(IDS_DB_UPDATE_ERROR, MB_OK);
        return FALSE;
    }
    pRow->m_strConfigName = m_strNewName;
    // Only a document that has a router plug-in gets the new name; that document is then saved to
    // its existing path.
    if (CRouterDLL* pPlugin = GetRouterDLLOfDocument(pDoc))
    {
        pPlugin->SetRouterConfigurationName(m_strNewName, pDoc);
        pDoc->OnSaveDocument(pDoc->GetPathName());
        pDoc->SetTitle(NULL);
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Rename Router

CRenameRouterDlg::CRenameRouterDlg(const CString& strCurrentName, CStringArray* pOtherNames, CWnd* pParentWnd)
    : CDialog(IDD_RENAME_ROUTER, pParentWnd), m_strCurrentName(strCurrentName), m_pOtherNames(pOtherNames)
{
}

// Owns the list of other names, as the configuration dialog does.
CRenameRouterDlg::~CRenameRouterDlg()
{
    delete m_pOtherNames;
}

// Unlike the configuration dialog, this one builds no name: without a proposed name the field
// starts from m_strNewName as the caller left it.
BOOL CRenameRouterDlg::OnInitDialog()
{
    m_nameEdit.SubclassEdit(IDC_RENAME_NEW, this);
    SetPrintableFilter(m_nameEdit, kNameRefused);
    if (!m_strProposedName.IsEmpty())
        m_strNewName = m_strProposedName;
    return CDialog::OnInitDialog();
}

void CRenameRouterDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_RENAME_CURRENT, m_strCurrentName);
    DDX_Text(pDX, IDC_RENAME_NEW, m_strNewName);
    if (pDX->m_bSaveAndValidate && m_bValidating)
        CheckNewName(pDX, m_strNewName, m_pOtherNames, IDS_SPECIFY_ROUTER_NAME, IDS_ROUTER_NAME_EXISTS);
}

// DDX_Text reads the field during UpdateData itself, since this dialog has no EN_CHANGE handler.
void CRenameRouterDlg::OnOK()
{
    m_bValidating = TRUE;
    BOOL bValid = UpdateData(TRUE);
    m_bValidating = FALSE;
    if (bValid)
        EndDialog(IDOK);
}

// ---------------------------------------------------------------------------
// Change Router Software

BEGIN_MESSAGE_MAP(CChangeRouterSoftwareDlg, CDialog)
ON_CBN_SELCHANGE(IDC_SOFTWARE_NEW_VERSION, OnVersionChange)
ON_CBN_SELCHANGE(IDC_SOFTWARE_NEW_LICENCE, OnLicenceChange)
END_MESSAGE_MAP()

CChangeRouterSoftwareDlg::CChangeRouterSoftwareDlg(const CBrowserRecord& row, CWnd* pParentWnd)
    : CDialog(IDD_CHANGE_ROUTER_SOFTWARE, pParentWnd), m_strRouterName(row.m_strRouterName),
      m_strConfigName(row.m_strConfigName), m_strHardwareType(row.m_strHardwareType),
      m_strLicence(row.m_strSoftwareLicence), m_strVersion(row.m_strSoftwareVersion),
      m_strNewVersion(row.m_strSoftwareVersion), m_strNewLicence(row.m_strSoftwareLicence)
{
}

// The list set with SetRouterDLLList is used if there is one; otherwise the application's list.
CRouterDLLList& CChangeRouterSoftwareDlg::RouterDLLs() const
{
    return m_pRouterDLLs != nullptr ? *m_pRouterDLLs : GetCfgdeskApp()->m_routerDLLs;
}

BOOL CChangeRouterSoftwareDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    GetDlgItem(IDC_SOFTWARE_ROUTER_NAME)->SetWindowText(m_strRouterName);
    GetDlgItem(IDC_SOFTWARE_CONFIG_NAME)->SetWindowText(m_strConfigName);
    GetDlgItem(IDC_SOFTWARE_HARDWARE)->SetWindowText(m_strHardwareType);
    GetDlgItem(IDC_SOFTWARE_VERSION)->SetWindowText(m_strVersion);
    GetDlgItem(IDC_SOFTWARE_LICENCE)->SetWindowText(m_strLicence);
    // Versions are filled first because FillVersions may empty m_strNewVersion, and FillLicences
    // asks for the licences of that version.
    FillVersions();
    FillLicences();
    GotoDlgCtrl(GetDlgItem(IDC_SOFTWARE_NEW_VERSION));
    // FALSE because focus was already placed with GotoDlgCtrl; TRUE would let Windows move it to
    // the first tab stop.
    return FALSE;
}

CString CChangeRouterSoftwareDlg::SelectedText(int nID) const
{
    auto* pList = static_cast<CComboBox*>(GetDlgItem(nID));
    CString text;
    // GetCurSel returns CB_ERR (-1) when nothing is selected, and the text then stays empty.
    if (int nIndex = pList->GetCurSel(); nIndex >= 0)
        pList->GetLBText(nIndex, text);
    return text;
}

void CChangeRouterSoftwareDlg::FillList(int nID, const CStringArray& entries, CString& rValue)
{
    auto* pList = static_cast<CComboBox*>(GetDlgItem(nID));
    pList->ResetContent();
    // With no entries the value is emptied and the list disabled, so a later SelectedText also
    // yields an empty string.
    if (entries.GetSize() == 0)
    {
        rValue.Empty();
        pList->EnableWindow(FALSE);
        return;
    }
    pList->EnableWindow(TRUE);
    CString selected;
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
    {
        pList->AddString(entries[i]);
        // Exact, case-sensitive comparison; with duplicate entries the last equal one is taken,
        // which has the same text anyway.
        if (entries[i] == rValue)
            selected = entries[i];
    }
    // Example: value 2.1 with entries 2.0 and 3.0 finds no match, so rValue becomes empty while
    // the combo shows 2.0; OnOK rereads the combos, so what it writes is what is shown.
    if (selected.IsEmpty())
    {
        rValue.Empty();
        selected = entries[0];
    }
    // The list is sorted: the entry is found by its text.
    for (int i = 0; i < pList->GetCount(); ++i)
    {
        CString text;
        pList->GetLBText(i, text);
        if (text == selected)
        {
            pList->SetCurSel(i);
            break;
        }
    }
}

void CChangeRouterSoftwareDlg::FillVersions()
{
    CStringArray versions;
    // The versions depend only on the hardware type; m_strNewVersion stays selected while it is
    // still offered.
    RouterDLLs().GetListOfSWVersions(m_strHardwareType, versions);
    FillList(IDC_SOFTWARE_NEW_VERSION, versions, m_strNewVersion);
}

void CChangeRouterSoftwareDlg::FillLicences()
{
    CStringArray licences;
    // Licences depend on both the hardware type and the newly chosen version.
    RouterDLLs().GetListOfSWLicences(m_strHardwareType, m_strNewVersion, licences);
    FillList(IDC_SOFTWARE_NEW_LICENCE, licences, m_strNewLicence);
}

void CChangeRouterSoftwareDlg::OnVersionChange()
{
    // A new version can change the licences on offer; the licence selection survives only if the
    // new list still contains it.
    m_strNewVersion = SelectedText(IDC_SOFTWARE_NEW_VERSION);
    FillLicences();
}

void CChangeRouterSoftwareDlg::OnLicenceChange()
{
    // Refills the versions so the current version stays selected; the version query takes no
    // licence.
    m_strNewLicence = SelectedText(IDC_SOFTWARE_NEW_LICENCE);
    FillVersions();
}

void CChangeRouterSoftwareDlg::OnOK()
{
    // The combos decide, not the members: a value emptied by FillList is replaced by the entry
    // actually shown.
    m_strNewVersion = SelectedText(IDC_SOFTWARE_NEW_VERSION);
    m_strNewLicence = SelectedText(IDC_SOFTWARE_NEW_LICENCE);
    BOOL bVersionChanged = m_strNewVersion != m_strVersion;
    BOOL bLicenceChanged = m_strNewLicence != m_strLicence;
    // A licence change takes precedence in the question. Example: same licence but a new version
    // asks IDS_SOFTWARE_VERSION_CHANGED.
    UINT nQuestion = bLicenceChanged   ? IDS_SOFTWARE_LICENCE_CHANGED
                     : bVersionChanged ? IDS_SOFTWARE_VERSION_CHANGED
                                       : IDS_SOFTWARE_UNCHANGED;
    if (AfxMessageBox(nQuestion, MB_YESNO) != IDYES)
        return;
    // Set as soon as the user answers yes, before any write; a later database error keeps the
    // dialog open with m_bResult already TRUE.
    m_bResult = TRUE;
    // If nothing changed, the dialog closes without touching the database.
    if (!bVersionChanged && !bLicenceChanged)
    {
        EndDialog(IDOK);
        return;
    }

    CDbConnection* pConnection = GetCfgdeskApp()->m_pDbConnection;
    if (pConnection == nullptr)
    {
        AfxMessageBox(IDS_DB_READ_ERROR, MB_OK);
        return;
    }
    CDbStatement statement(pConnection);
    // The row must still be there; a select that fails or finds nothing
    // keeps the dialog open.
    if (statement.Execute("select ConfigName from Browser where ConfigName = ?", {m_strConfigName}) != 0 ||
        statement.Fetch() == NULL)
    {
        AfxMessageBox(IDS_DB_READ_ERROR, MB_OK);
        return;
    }
    // The select's cursor is closed before the same statement runs the update.
    statement.Close();
    // Parameters are in the order licence, version, configuration name, matching the three
    // placeholders.
    if (statement.Execute("update Browser set SWLic= ?, SWVer=? where ConfigName = ?",
                          {m_strNewLicence, m_strNewVersion, m_strConfigName}) != 0)
    {
        AfxMessageBox(IDS_DB_UPDATE_ERROR, MB_OK);
        return;
    }
    EndDialog(IDOK);
}

void CChangeRouterSoftwareDlg::OnCancel()
{
    // Cleared, so a cancel after a confirmed but failed write reports no change.
    m_bResult = FALSE;
    CDialog::OnCancel();
}
