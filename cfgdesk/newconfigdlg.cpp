/*
 * Runs the New Router Configuration dialog: on each user edit it reads the controls, recomputes
 * the fields that drive one another, and writes the results back. Recompute is the single path:
 * the migration file first, then the router name, the automatic configuration name, the data file
 * and hardware type in one of two orders, and last the version and licence lists. While a
 * migration file, an existing router or an examined data file supplies a field's value, that field
 * keeps the user's own value in a saved optional and gets it back when the source goes away.
 * m_nWriting counts the dialog's own writes so that handlers ignore the notifications those writes
 * cause. OK recomputes, makes the data file a full path, validates (the first failure throws), and
 * migrates before closing.
 */
#include "cfgdesk/newconfigdlg.h"

#include "cfgdesk/catalognames.h"
#include "cfgdesk/catalogueimport.h"
#include "cfgdesk/cfgdeskapp.h"
#include "cfgdesk/filename.h"
#include "cfgdesk/hostdialogsresource.h"
#include "platform/win/files.h"

using namespace cfgdesk;

namespace
{
// Posted by the browse buttons, so that the recompute runs after the file
// dialog has gone.
constexpr UINT WM_DATA_FILE_BROWSED = WM_USER + 20;
constexpr UINT WM_MIGRATION_FILE_BROWSED = WM_USER + 21;

// The cast is unchecked, so only ids of combo-box controls may be passed.
CComboBox* ComboOf(CWnd* pDialog, int nID)
{
    return static_cast<CComboBox*>(pDialog->GetDlgItem(nID));
}

// Format with a resource id loads the format string and substitutes the single string argument.
CString FormatText(UINT nFormatID, const CString& strValue)
{
    CString text;
    text.Format(nFormatID, static_cast<LPCTSTR>(strValue));
    return text;
}

CString FormatNumber(UINT nFormatID, int nValue)
{
    CString text;
    text.Format(nFormatID, nValue);
    return text;
}

CString LoadText(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return text;
}
} // namespace

BEGIN_MESSAGE_MAP(CNewRouterConfigDlg, CDialog)
ON_CBN_KILLFOCUS(IDC_NEW_ROUTER_NAME, OnRouterKillFocus)
ON_CBN_SELCHANGE(IDC_NEW_ROUTER_NAME, OnRouterSelChange)
ON_EN_CHANGE(IDC_NEW_CONFIG_NAME, OnConfigNameChange)
ON_EN_CHANGE(IDC_NEW_DATA_FILE, OnDataFileChange)
ON_CBN_SELCHANGE(IDC_NEW_HARDWARE_TYPE, OnHardwareTypeChange)
ON_CBN_SELCHANGE(IDC_NEW_SOFTWARE_VERSION, OnSoftwareVersionChange)
ON_CBN_SELCHANGE(IDC_NEW_LICENCE, OnLicenceChange)
ON_BN_CLICKED(IDC_NEW_MIGRATE, OnMigrateClicked)
ON_EN_CHANGE(IDC_NEW_MIGRATION_FILE, OnMigrationFileChange)
ON_BN_CLICKED(IDC_NEW_BROWSE_DATA_FILE, OnBrowseDataFile)
ON_BN_CLICKED(IDC_NEW_BROWSE_MIGRATION, OnBrowseMigrationFile)
ON_MESSAGE(WM_DATA_FILE_BROWSED, OnDataFileBrowsed)
ON_MESSAGE(WM_MIGRATION_FILE_BROWSED, OnMigrationFileBrowsed)
END_MESSAGE_MAP()

CNewRouterConfigDlg::CNewRouterConfigDlg(CStringArray* pRouterNames, CStringArray* pRouterHardwareTypes,
                                         CStringArray* pConfigNames, CStringArray* pDataFiles,
                                         CWnd* pParentWnd)
    : CDialog(IDD_NEW_ROUTER_CONFIGURATION, pParentWnd), m_pRouterNames(pRouterNames),
      m_pRouterHardwareTypes(pRouterHardwareTypes), m_pConfigNames(pConfigNames), m_pDataFiles(pDataFiles)
{
}

// The lists are deleted only after AdoptNameLists; otherwise they stay the caller's.
CNewRouterConfigDlg::~CNewRouterConfigDlg()
{
    if (!m_bOwnsLists)
        return;
    delete m_pRouterNames;
    delete m_pRouterHardwareTypes;
    delete m_pConfigNames;
    delete m_pDataFiles;
}

// The list given to SetRouterDLLList wins over the application's own.
CRouterDLLList& CNewRouterConfigDlg::RouterDLLs() const
{
    return m_pRouterDLLs != nullptr ? *m_pRouterDLLs : GetCfgdeskApp()->m_routerDLLs;
}

// An empty hardware type asks no plug-in. The owner is returned only when a template was found, so
// a failed look-up yields NULL even if pOwner was touched. ppTemplate is optional.
CRouterDLL* CNewRouterConfigDlg::ServingPlugin(const CString& strHardwareType,
                                               CMultiDocTemplate** ppTemplate) const
{
    CRouterDLL* pOwner = NULL;
    CMultiDocTemplate* pTemplate =
        strHardwareType.IsEmpty() ? NULL : RouterDLLs().GetRouterTemplate(strHardwareType, &pOwner);
    if (ppTemplate != NULL)
        *ppTemplate = pTemplate;
    return pTemplate != NULL ? pOwner : NULL;
}

BOOL CNewRouterConfigDlg::OnInitDialog()
{
    // The controls are subclassed and filtered before any text is written into them.
    m_routerCombo.SubclassEdit(IDC_NEW_ROUTER_NAME, this);
    m_configEdit.SubclassEdit(IDC_NEW_CONFIG_NAME, this);
    m_dataFileEdit.SubclassEdit(IDC_NEW_DATA_FILE, this);
    m_migrationEdit.SubclassEdit(IDC_NEW_MIGRATION_FILE, this);
    SetPrintableFilter(m_routerCombo.m_edit, kNameRefused);
    SetPrintableFilter(m_configEdit, kNameRefused);
    SetPrintableFilter(m_dataFileEdit, kFileNameRefused);
    SetPrintableFilter(m_migrationEdit, kFileNameRefused);

    // The migration controls exist only when a plug-in can migrate.
    int nShow = RouterDLLs().MigrationSupported(m_strMigrationFilter) ? SW_SHOW : SW_HIDE;
    // m_strMigrationFilter, handed to MigrationSupported, is the filter that OnBrowseMigrationFile
    // later puts before the all-files entry.
    for (int nID : {IDC_NEW_MIGRATE, IDC_NEW_MIGRATION_FILE, IDC_NEW_BROWSE_MIGRATION})
        GetDlgItem(nID)->ShowWindow(nShow);

    m_routerCombo.ResetContent();
    if (m_pRouterNames != nullptr)
        for (INT_PTR i = 0; i < m_pRouterNames->GetSize(); ++i)
            m_routerCombo.AddString(m_pRouterNames->GetAt(i));

    // A preset file turns off automatic naming so that no plug-in replaces it. The Recompute below
    // examines the file first and takes over its router and configuration names.
    BOOL bPreset = !m_strPresetDataFile.IsEmpty();
    if (bPreset)
    {
        m_strDataFile = m_strPresetDataFile;
        m_bAutoDataFile = FALSE;
    }

    CStringArray types;
    RouterDLLs().AddListOfRouterTypes(types);
    CComboBox* pTypes = ComboOf(this, IDC_NEW_HARDWARE_TYPE);
    pTypes->ResetContent();
    for (INT_PTR i = 0; i < types.GetSize(); ++i)
        pTypes->AddString(types[i]);
    // With no hardware type, no plug-in serves until a driving value or the user picks one.
    m_strHardwareType.Empty();

    // CDialog::OnInitDialog runs DoDataExchange and thus WriteControls; the counter makes the
    // change notifications from those writes no-ops.
    ++m_nWriting;
    CDialog::OnInitDialog();
    --m_nWriting;
    Recompute(FALSE, bPreset, bPreset);
    return FALSE;
}

// ---- Reading and writing the controls

void CNewRouterConfigDlg::ReadControls()
{
    // The combo's edit text is read, so a typed router name that is not in the list is kept.
    m_routerCombo.GetWindowText(m_strRouterName);
    GetDlgItem(IDC_NEW_CONFIG_NAME)->GetWindowText(m_strConfigName);
    GetDlgItem(IDC_NEW_DATA_FILE)->GetWindowText(m_strDataFile);
    GetDlgItem(IDC_NEW_MIGRATION_FILE)->GetWindowText(m_strMigrationFile);
    m_bMigrate = static_cast<CButton*>(GetDlgItem(IDC_NEW_MIGRATE))->GetCheck() == BST_CHECKED;
    // A drop-down list reads its selected entry (nothing selected: empty).
    auto selected = [this](int nID)
    {
        CComboBox* pList = ComboOf(this, nID);
        CString text;
        if (int nIndex = pList->GetCurSel(); nIndex >= 0)
            pList->GetLBText(nIndex, text);
        return text;
    };
    // The three drop-down lists give empty text when nothing is selected.
    m_strHardwareType = selected(IDC_NEW_HARDWARE_TYPE);
    m_strSoftwareVersion = selected(IDC_NEW_SOFTWARE_VERSION);
    m_strLicence = selected(IDC_NEW_LICENCE);
}

void CNewRouterConfigDlg::WriteControls()
{
    // Only the text fields and the check box are written here; the drop-down selections are set by
    // UpdateHardwareType and FillList.
    ++m_nWriting;
    // Only a changed text is written, so that the caret stays where the
    // user types.
    auto write = [](CWnd* pControl, const CString& text)
    {
        CString current;
        pControl->GetWindowText(current);
        if (current != text)
            pControl->SetWindowText(text);
    };
    write(&m_routerCombo, m_strRouterName);
    write(GetDlgItem(IDC_NEW_CONFIG_NAME), m_strConfigName);
    write(GetDlgItem(IDC_NEW_DATA_FILE), m_strDataFile);
    write(GetDlgItem(IDC_NEW_MIGRATION_FILE), m_strMigrationFile);
    static_cast<CButton*>(GetDlgItem(IDC_NEW_MIGRATE))->SetCheck(m_bMigrate ? BST_CHECKED : BST_UNCHECKED);
    --m_nWriting;
}

void CNewRouterConfigDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Loading writes the controls. Saving always reads them but validates only inside OnOK, so any
    // other UpdateData(TRUE) just reads.
    if (!pDX->m_bSaveAndValidate)
    {
        WriteControls();
        return;
    }
    ReadControls();
    if (m_bValidating)
        Validate(pDX);
}

// ---- Recomputing

void CNewRouterConfigDlg::Recompute(BOOL bRead, BOOL bDataFileFirst, BOOL bTakeover)
{
    // bRead is FALSE when the caller already holds fresher values than the controls, as in
    // OnRouterSelChange.
    if (bRead)
        ReadControls();
    ++m_nWriting;
    // The migration comes first because it can drive the router name, and the router name comes
    // before the automatic configuration name that is derived from it.
    UpdateMigration();
    UpdateRouterName();
    if (m_bAutoConfigName)
    {
        // A NULL configuration list counts as no names taken.
        const CStringArray none;
        m_strConfigName =
            MakeUniqueConfigName(m_strRouterName, m_pConfigNames != nullptr ? *m_pConfigNames : none);
    }
    // A file the user chose decides the hardware type, so it is examined first. Otherwise the type
    // is settled first so that the plug-in serving it proposes the file. Version and licence come
    // last because their lists depend on the type.
    if (bDataFileFirst)
    {
        UpdateDataFile(bTakeover);
        UpdateHardwareType();
    }
    else
    {
        UpdateHardwareType();
        UpdateDataFile(FALSE);
    }
    UpdateSoftwareVersion();
    UpdateLicence();
    // The counter drops before WriteControls, which raises its own.
    --m_nWriting;
    WriteControls();
}

void CNewRouterConfigDlg::UpdateMigration()
{
    GetDlgItem(IDC_NEW_MIGRATION_FILE)->EnableWindow(m_bMigrate);
    GetDlgItem(IDC_NEW_BROWSE_MIGRATION)->EnableWindow(m_bMigrate);
    if (!m_bMigrate)
    {
        // The file waits for the box to be ticked again; an emptied field
        // does not overwrite what waits.
        if (!m_strMigrationFile.IsEmpty())
            m_savedMigrationFile = m_strMigrationFile;
        // With every migration optional empty, migration no longer drives anything, and the Update
        // methods restore the saved user values.
        m_strMigrationFile.Empty();
        m_migrationRouter.reset();
        m_migrationHardwareType.reset();
        m_migrationVersion.reset();
        m_migrationLicence.reset();
        return;
    }
    // Ticking the box again brings back the file that waited.
    if (m_savedMigrationFile)
    {
        m_strMigrationFile = *m_savedMigrationFile;
        m_savedMigrationFile.reset();
    }
    CString router, hardwareType, version, licence;
    // A missing file still leaves all four optionals set to empty strings, so HasMigrationValues
    // is TRUE whenever the box is ticked.
    if (IsPlainFile(m_strMigrationFile))
        RouterDLLs().DoMigratePreParse(m_strMigrationFile, router, hardwareType, version, licence);
    m_migrationRouter = router;
    m_migrationHardwareType = hardwareType;
    m_migrationVersion = version;
    m_migrationLicence = licence;
}

void CNewRouterConfigDlg::UpdateRouterName()
{
    // The user's name is saved only on the first drive. After the user edits it, following stops;
    // clearing the field resumes it. Example: the migration gives "R1" and the user types "X" and
    // leaves the field, so "X" stays. If the user then empties the field, the next recompute sets
    // "R1".
    if (m_migrationRouter)
    {
        if (!m_savedRouterName)
            m_savedRouterName = m_strRouterName;
        if (m_bRouterFollowsMigration)
            m_strRouterName = *m_migrationRouter;
        else if (m_strRouterName.IsEmpty())
            m_bRouterFollowsMigration = TRUE;
    }
    else if (m_savedRouterName)
    {
        m_strRouterName = *m_savedRouterName;
        m_savedRouterName.reset();
    }

    // A case-insensitive match in the router list fixes the hardware type and freezes the current
    // version and licence as driven values. The bound check guards lists of unequal length.
    int nIndex = -1;
    if (m_pRouterNames != nullptr && m_pRouterHardwareTypes != nullptr && !m_strRouterName.IsEmpty())
        nIndex = FindNoCase(*m_pRouterNames, m_strRouterName);
    if (nIndex >= 0 && nIndex < m_pRouterHardwareTypes->GetSize())
    {
        m_routerHardwareType = m_pRouterHardwareTypes->GetAt(nIndex);
        m_routerVersion = m_strSoftwareVersion;
        m_routerLicence = m_strLicence;
    }
    else
    {
        m_routerHardwareType.reset();
        m_routerVersion.reset();
        m_routerLicence.reset();
    }
}

void CNewRouterConfigDlg::ApplyDriven(CString& rValue, Optional& rSaved, const Optional& migration,
                                      BOOL bFollowMigration, const Optional& existingRouter,
                                      const Optional& dataFile)
{
    // The user's value is saved once, so it survives a series of different driven values. A
    // present migration blocks the router and data-file sources even when it is not followed.
    // Example: migration type "A" is unfollowed and the router says "B", so the user's value
    // stays.
    if (migration || existingRouter || dataFile)
    {
        if (!rSaved)
            rSaved = rValue;
        if (migration)
        {
            if (bFollowMigration)
                rValue = *migration;
        }
        else if (existingRouter)
            rValue = *existingRouter;
        else
            rValue = *dataFile;
    }
    else if (rSaved)
    {
        // With no source left, the saved user value returns and the slot is freed for the next
        // drive.
        rValue = *rSaved;
        rSaved.reset();
    }
}

void CNewRouterConfigDlg::UpdateHardwareType()
{
    ApplyDriven(m_strHardwareType, m_savedHardwareType, m_migrationHardwareType, m_bHardwareFollowsMigration,
                m_routerHardwareType, m_dataFileHardwareType);
    // The list is disabled only when a non-empty driven value is in force; an empty or unfollowed
    // migration value leaves it editable.
    BOOL bDriven = FALSE;
    if (m_migrationHardwareType)
        bDriven = m_bHardwareFollowsMigration && !m_migrationHardwareType->IsEmpty();
    else if (m_routerHardwareType)
        bDriven = !m_routerHardwareType->IsEmpty();
    else if (m_dataFileHardwareType)
        bDriven = !m_dataFileHardwareType->IsEmpty();

    CComboBox* pTypes = ComboOf(this, IDC_NEW_HARDWARE_TYPE);
    // SelectString matches a case-insensitive prefix. When nothing matches, the selection is
    // cleared while m_strHardwareType keeps its text until the next ReadControls.
    if (m_strHardwareType.IsEmpty() || pTypes->SelectString(-1, m_strHardwareType) < 0)
        pTypes->SetCurSel(-1);
    pTypes->EnableWindow(!bDriven);
}

void CNewRouterConfigDlg::UpdateDataFile(BOOL bTakeover)
{
    CRouterDLL* pServing = ServingPlugin(m_strHardwareType);
    if (m_bAutoDataFile)
    {
        // When the serving plug-in changes, the old plug-in's proposal is dropped. The same
        // plug-in is handed its earlier proposal.
        if (pServing != m_pLastProposer)
            m_strDataFile.Empty();
        if (pServing != NULL)
            pServing->AutoGenDataFileName(m_strDataFile, m_strRouterName, m_strConfigName);
        m_pLastProposer = pServing;
    }

    // The examination is cached by case-insensitive name, so recomputes driven by other fields do
    // not reopen the same file.
    if (!m_examinedDataFile || m_examinedDataFile->CompareNoCase(m_strDataFile) != 0)
    {
        m_examinedDataFile = m_strDataFile;
        m_strExaminedHardwareType.Empty();
        m_strExaminedRouterName.Empty();
        m_strExaminedConfigName.Empty();
        if (IsPlainFile(m_strDataFile))
            m_strExaminedHardwareType = IdentifyDataFile(RouterDLLs(), m_strDataFile,
                                                         &m_strExaminedRouterName, &m_strExaminedConfigName);
    }
    // An identified file drives the type and freezes the current version and licence, like an
    // existing router.
    if (!m_strExaminedHardwareType.IsEmpty())
    {
        m_dataFileHardwareType = m_strExaminedHardwareType;
        m_dataFileVersion = m_strSoftwareVersion;
        m_dataFileLicence = m_strLicence;
    }
    else
    {
        m_dataFileHardwareType.reset();
        m_dataFileVersion.reset();
        m_dataFileLicence.reset();
    }
    // Takeover overwrites even a typed router name. A taken-over configuration name ends automatic
    // naming so that MakeUniqueConfigName cannot replace it.
    if (bTakeover)
    {
        if (!m_strExaminedRouterName.IsEmpty())
            m_strRouterName = m_strExaminedRouterName;
        if (!m_strExaminedConfigName.IsEmpty())
        {
            m_strConfigName = m_strExaminedConfigName;
            m_bAutoConfigName = FALSE;
        }
    }
}

void CNewRouterConfigDlg::FillList(int nID, const CStringArray& entries, CString& rValue)
{
    CComboBox* pList = ComboOf(this, nID);
    pList->ResetContent();
    // An empty list leaves rValue as it was.
    if (entries.GetSize() == 0)
    {
        pList->EnableWindow(FALSE);
        return;
    }
    pList->EnableWindow(TRUE);
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
        pList->AddString(entries[i]);
    // The value must equal an entry, case counted.
    int nIndex = -1;
    // The list is searched for the index instead of using i, because AddString may sort. The
    // exact, case-counted compare guards FindStringExact, which ignores case.
    for (INT_PTR i = 0; i < entries.GetSize() && nIndex < 0; ++i)
        if (entries[i] == rValue)
            nIndex = pList->FindStringExact(-1, entries[i]);
    if (nIndex < 0)
    {
        // Example: entries "1.0" and "2.0" with the value "3.0" give "1.0" at index 0.
        rValue = entries[0];
        nIndex = 0;
    }
    pList->SetCurSel(nIndex);
}

void CNewRouterConfigDlg::UpdateSoftwareVersion()
{
    ApplyDriven(m_strSoftwareVersion, m_savedVersion, m_migrationVersion, m_bVersionFollowsMigration,
                m_routerVersion, m_dataFileVersion);
    CStringArray versions;
    // With no hardware type the list is empty and is disabled.
    if (!m_strHardwareType.IsEmpty())
        RouterDLLs().GetListOfSWVersions(m_strHardwareType, versions);
    FillList(IDC_NEW_SOFTWARE_VERSION, versions, m_strSoftwareVersion);
}

void CNewRouterConfigDlg::UpdateLicence()
{
    ApplyDriven(m_strLicence, m_savedLicence, m_migrationLicence, m_bLicenceFollowsMigration, m_routerLicence,
                m_dataFileLicence);
    CStringArray licences;
    if (!m_strHardwareType.IsEmpty())
        RouterDLLs().GetListOfSWLicences(m_strHardwareType, m_strSoftwareVersion, licences);
    FillList(IDC_NEW_LICENCE, licences, m_strLicence);
}

// ---- Events

void CNewRouterConfigDlg::OnRouterKillFocus()
{
    // Every handler returns early while the dialog writes, since the notification is the dialog's
    // own.
    if (m_nWriting > 0)
        return;
    if (HasMigrationValues())
        m_bRouterFollowsMigration = FALSE;
    Recompute(TRUE);
}

void CNewRouterConfigDlg::OnRouterSelChange()
{
    if (m_nWriting > 0)
        return;
    if (HasMigrationValues())
        m_bRouterFollowsMigration = FALSE;
    // At CBN_SELCHANGE the edit still shows the old text, so the name comes from the list and the
    // controls are not read.
    if (int nIndex = m_routerCombo.GetCurSel(); nIndex >= 0)
        m_routerCombo.GetLBText(nIndex, m_strRouterName);
    Recompute(FALSE);
}

void CNewRouterConfigDlg::OnConfigNameChange()
{
    if (m_nWriting > 0)
        return;
    // The flag is cleared before recomputing so that the typed name is not replaced. An emptied
    // field turns automatic naming back on for the next recompute.
    m_bAutoConfigName = FALSE;
    Recompute(TRUE);
    if (m_strConfigName.IsEmpty())
        m_bAutoConfigName = TRUE;
}

void CNewRouterConfigDlg::OnDataFileChange()
{
    if (m_nWriting > 0)
        return;
    m_bAutoDataFile = FALSE;
    // A typed file is examined before the type and hands over its names.
    Recompute(TRUE, TRUE, TRUE);
    if (m_strDataFile.IsEmpty())
        m_bAutoDataFile = TRUE;
}

void CNewRouterConfigDlg::OnHardwareTypeChange()
{
    if (m_nWriting > 0)
        return;
    if (HasMigrationValues())
        m_bHardwareFollowsMigration = FALSE;
    Recompute(TRUE);
}

void CNewRouterConfigDlg::OnSoftwareVersionChange()
{
    if (m_nWriting > 0)
        return;
    if (HasMigrationValues())
        m_bVersionFollowsMigration = FALSE;
    Recompute(TRUE);
}

void CNewRouterConfigDlg::OnLicenceChange()
{
    if (m_nWriting > 0)
        return;
    // Nothing depends on the licence, so no recompute runs.
    if (HasMigrationValues())
        m_bLicenceFollowsMigration = FALSE;
}

void CNewRouterConfigDlg::OnMigrateClicked()
{
    if (m_nWriting > 0)
        return;
    // Ticking or unticking the box makes all four fields follow the migration again.
    m_bRouterFollowsMigration = TRUE;
    m_bHardwareFollowsMigration = TRUE;
    m_bVersionFollowsMigration = TRUE;
    m_bLicenceFollowsMigration = TRUE;
    Recompute(TRUE);
}

void CNewRouterConfigDlg::OnMigrationFileChange()
{
    if (m_nWriting > 0)
        return;
    Recompute(TRUE);
}

void CNewRouterConfigDlg::OnBrowseDataFile()
{
    // The controls are read so that the current hardware type picks the plug-in and template. The
    // text is set under the counter so that its EN_CHANGE is ignored.
    ReadControls();
    CMultiDocTemplate* pTemplate = NULL;
    CRouterDLL* pServing = ServingPlugin(m_strHardwareType, &pTemplate);
    if (!BrowseForDataFile(this, pServing, pTemplate, m_strDataFile))
        return;
    ++m_nWriting;
    GetDlgItem(IDC_NEW_DATA_FILE)->SetWindowText(m_strDataFile);
    --m_nWriting;
    PostMessage(WM_DATA_FILE_BROWSED);
}

LRESULT CNewRouterConfigDlg::OnDataFileBrowsed(WPARAM, LPARAM)
{
    // Same as a typed change: automatic naming is off unless the field ends up empty.
    m_bAutoDataFile = FALSE;
    Recompute(TRUE, TRUE, TRUE);
    if (m_strDataFile.IsEmpty())
        m_bAutoDataFile = TRUE;
    GotoDlgCtrl(GetDlgItem(IDC_NEW_DATA_FILE));
    return 0;
}

void CNewRouterConfigDlg::OnBrowseMigrationFile()
{
    ReadControls();
    CString directory = PluginDataDirectory(ServingPlugin(m_strHardwareType));
    CString filter = m_strMigrationFilter + LoadText(IDS_ALL_FILES_FILTER);
    CFileDialog dialog(TRUE, NULL, NULL, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NONETWORKBUTTON, filter,
                       this);
    // An empty directory leaves the initial folder to the file dialog; directory outlives DoModal.
    dialog.m_ofn.lpstrInitialDir = directory.IsEmpty() ? NULL : static_cast<LPCTSTR>(directory);
    if (dialog.DoModal() != IDOK)
        return;
    m_strMigrationFile = dialog.GetPathName();
    ++m_nWriting;
    GetDlgItem(IDC_NEW_MIGRATION_FILE)->SetWindowText(m_strMigrationFile);
    --m_nWriting;
    PostMessage(WM_MIGRATION_FILE_BROWSED);
}

LRESULT CNewRouterConfigDlg::OnMigrationFileBrowsed(WPARAM, LPARAM)
{
    Recompute(TRUE);
    GotoDlgCtrl(GetDlgItem(IDC_NEW_MIGRATION_FILE));
    return 0;
}

// ---- OK

void CNewRouterConfigDlg::OnOK()
{
    Recompute(TRUE);
    // Only a non-empty path within the limit becomes a full path; a longer one is left for
    // ValidateDataFile to report.
    if (m_strDataFile.GetLength() < kMaxDataFileLength + 1 && !m_strDataFile.IsEmpty())
    {
        m_strDataFile = FullPathOf(m_strDataFile);
        WriteControls();
    }
    m_bValidating = TRUE;
    // The validation branch of DoDataExchange runs only during this call.
    BOOL bValid = UpdateData(TRUE);
    m_bValidating = FALSE;
    if (!bValid)
        return;
    // Migration runs only after validation passes; if it fails, the dialog stays open.
    if (m_bMigrate && !RouterDLLs().DoMigrate(m_strMigrationFile, m_strDataFile, m_strRouterName,
                                              m_strHardwareType, m_strSoftwareVersion, m_strLicence))
        return;
    EndDialog(IDOK);
}

void CNewRouterConfigDlg::Fail(CDataExchange* pDX, int nID, const CString& strMessage)
{
    // An empty message shows no box, as after ConfirmDataFileDirectory refuses.
    if (!strMessage.IsEmpty())
        AfxMessageBox(strMessage, MB_OK);
    // The drop-down controls take PrepareCtrl; the edit fields take PrepareEditCtrl so that their
    // text gets selected.
    if (nID == IDC_NEW_ROUTER_NAME || nID == IDC_NEW_HARDWARE_TYPE || nID == IDC_NEW_SOFTWARE_VERSION ||
        nID == IDC_NEW_LICENCE)
        pDX->PrepareCtrl(nID);
    else
        pDX->PrepareEditCtrl(nID);
    // CDataExchange::Fail throws and UpdateData returns FALSE, so the first failing check ends
    // validation.
    pDX->Fail();
}

void CNewRouterConfigDlg::Validate(CDataExchange* pDX)
{
    if (m_bMigrate)
        ValidateMigration(pDX);

    if (m_strRouterName.IsEmpty())
        Fail(pDX, IDC_NEW_ROUTER_NAME, LoadText(IDS_SPECIFY_ROUTER_NAME));
    if (m_strRouterName.GetLength() > kMaxNameLength)
        Fail(pDX, IDC_NEW_ROUTER_NAME, FormatNumber(IDS_NAME_TOO_LONG, kMaxNameLength));
    // Example: router "R1" listed with type "A" while type "B" is chosen is refused.
    if (m_pRouterNames != nullptr && m_pRouterHardwareTypes != nullptr)
        if (int nIndex = FindNoCase(*m_pRouterNames, m_strRouterName);
            nIndex >= 0 && nIndex < m_pRouterHardwareTypes->GetSize() &&
            m_pRouterHardwareTypes->GetAt(nIndex) != m_strHardwareType)
        {
            CString text;
            text.Format(IDS_ROUTER_IS_OTHER_TYPE, static_cast<LPCTSTR>(m_strRouterName),
                        static_cast<LPCTSTR>(m_pRouterHardwareTypes->GetAt(nIndex)));
            Fail(pDX, IDC_NEW_ROUTER_NAME, text);
        }

    if (m_strConfigName.IsEmpty())
        Fail(pDX, IDC_NEW_CONFIG_NAME, LoadText(IDS_SPECIFY_CONFIG_NAME));
    if (m_strConfigName.GetLength() > kMaxNameLength)
        Fail(pDX, IDC_NEW_CONFIG_NAME, FormatNumber(IDS_NAME_TOO_LONG, kMaxNameLength));
    // Configuration names must be unique regardless of case.
    if (m_pConfigNames != nullptr && ContainsNoCase(*m_pConfigNames, m_strConfigName))
        Fail(pDX, IDC_NEW_CONFIG_NAME, LoadText(IDS_CONFIG_NAME_NOT_UNIQUE));

    if (m_strHardwareType.IsEmpty())
        Fail(pDX, IDC_NEW_HARDWARE_TYPE, LoadText(IDS_SPECIFY_HARDWARE_TYPE));

    ValidateDataFile(pDX);
}

void CNewRouterConfigDlg::ValidateMigration(CDataExchange* pDX)
{
    if (!IsPlainFile(m_strMigrationFile))
        Fail(pDX, IDC_NEW_MIGRATION_FILE, LoadText(IDS_MIGRATION_FILE_UNREADABLE));
    CString router, hardwareType, version, licence;
    RouterDLLs().DoMigratePreParse(m_strMigrationFile, router, hardwareType, version, licence);
    // An empty pre-parsed value is not compared; a non-empty one must match exactly, case counted.
    if (!hardwareType.IsEmpty() && hardwareType != m_strHardwareType)
        Fail(pDX, IDC_NEW_HARDWARE_TYPE, FormatText(IDS_MIGRATION_HARDWARE_DIFFERS, hardwareType));
    if (!version.IsEmpty() && version != m_strSoftwareVersion)
        Fail(pDX, IDC_NEW_SOFTWARE_VERSION, FormatText(IDS_MIGRATION_VERSION_DIFFERS, version));
    if (!licence.IsEmpty() && licence != m_strLicence)
        Fail(pDX, IDC_NEW_LICENCE, FormatText(IDS_MIGRATION_LICENCE_DIFFERS, licence));
    // A migration must create its data file, so an existing one is refused.
    if (IsPlainFile(m_strDataFile))
        Fail(pDX, IDC_NEW_DATA_FILE, LoadText(IDS_MIGRATION_TARGET_EXISTS));
}

void CNewRouterConfigDlg::ValidateDataFile(CDataExchange* pDX)
{
    if (m_strDataFile.IsEmpty())
        Fail(pDX, IDC_NEW_DATA_FILE, LoadText(IDS_SPECIFY_DATA_FILE));
    if (m_strDataFile.GetLength() > kMaxDataFileLength)
        Fail(pDX, IDC_NEW_DATA_FILE, FormatNumber(IDS_DATA_FILE_TOO_LONG, kMaxDataFileLength));
    if (m_pDataFiles != nullptr && ContainsNoCase(*m_pDataFiles, m_strDataFile))
        Fail(pDX, IDC_NEW_DATA_FILE, LoadText(IDS_DATA_FILE_LISTED));

    if (!ConfirmDataFileDirectory(m_hWnd, m_strDataFile))
        Fail(pDX, IDC_NEW_DATA_FILE, CString());
    CFile file;
    CFileException error;
    // An existing file must open read-write and be identified as the chosen type. A missing file
    // passes, and other open failures are reported by their cause.
    if (file.Open(m_strDataFile, CFile::modeReadWrite, &error))
    {
        file.Close();
        CString identified = IdentifyDataFile(RouterDLLs(), m_strDataFile, NULL, NULL);
        if (identified.IsEmpty())
            Fail(pDX, IDC_NEW_DATA_FILE, LoadText(IDS_DATA_FILE_NOT_IDENTIFIED));
        if (identified != m_strHardwareType)
            Fail(pDX, IDC_NEW_DATA_FILE, FormatText(IDS_DATA_FILE_HARDWARE_DIFFERS, identified));
        return;
    }
    if (error.m_cause != CFileException::fileNotFound)
        Fail(pDX, IDC_NEW_DATA_FILE, LoadText(OpenFailureMessage(error.m_cause)));
}
