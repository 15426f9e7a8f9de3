// The New Router Configuration dialog: router name, configuration name,
// hardware type, data file, software version and licence of a new catalogue
// configuration, optionally taken over from another configurator's
// migration file. Its fields drive one another: an existing router fixes
// the hardware type, the hardware type decides which plug-in proposes the
// data file, an existing data file brings its own names and type, and a
// migration file its router, type, version and licence.
#pragma once

#include "cfgdesk/hostedits.h"

#include <optional>

class CRouterDLL;
class CRouterDLLList;

class CNewRouterConfigDlg : public CDialog
{
public:
    // The lists stay the caller's and must outlive the dialog; either of the
    // first two may be NULL (no router look-up then).
    CNewRouterConfigDlg(CStringArray* pRouterNames, CStringArray* pRouterHardwareTypes,
                        CStringArray* pConfigNames, CStringArray* pDataFiles, CWnd* pParentWnd = NULL);
    ~CNewRouterConfigDlg() override;

    // The dialog deletes the four lists (the catalogue document's dialog,
    // which outlives the lists' reading).
    void AdoptNameLists() { m_bOwnsLists = TRUE; }

    // The dialog starts with this data file and takes over its names.
    void SetPresetDataFile(const CString& strDataFile) { m_strPresetDataFile = strDataFile; }
    // The plug-ins asked (the application's list unless set).
    void SetRouterDLLList(CRouterDLLList* pList) { m_pRouterDLLs = pList; }

    // The values after IDOK (the data file as a full path).
    CString m_strRouterName;
    CString m_strConfigName;
    CString m_strHardwareType;
    CString m_strDataFile;
    CString m_strSoftwareVersion;
    CString m_strLicence;
    BOOL m_bMigrate = FALSE;
    CString m_strMigrationFile;

    // What the dialog recomputes with: its follow and automatic flags.
    BOOL IsAutoConfigName() const { return m_bAutoConfigName; }
    BOOL IsAutoDataFile() const { return m_bAutoDataFile; }

protected:
    using Optional = std::optional<CString>;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    // Recomputes the driven values (reading the controls first when asked);
    // with bDataFileFirst the data file is examined before the hardware
    // type, and with bTakeover its names become the dialog's.
    void Recompute(BOOL bRead, BOOL bDataFileFirst = FALSE, BOOL bTakeover = FALSE);
    void ReadControls();
    void WriteControls();
    void UpdateMigration();
    void UpdateRouterName();
    void UpdateHardwareType();
    void UpdateDataFile(BOOL bTakeover);
    void UpdateSoftwareVersion();
    void UpdateLicence();
    // The precedence of driven values for one field: the migration's while
    // it is followed, else the existing router's, else the data file's,
    // else the saved user value.
    static void ApplyDriven(CString& rValue, Optional& rSaved, const Optional& migration,
                            BOOL bFollowMigration, const Optional& existingRouter, const Optional& dataFile);
    // Refills a drop-down list, disabled when empty; the value selected, or
    // the first entry when no entry equals it.
    void FillList(int nID, const CStringArray& entries, CString& rValue);
    // The checks of OK, in order; FALSE after the first failure's message.
    void Validate(CDataExchange* pDX);
    void ValidateMigration(CDataExchange* pDX);
    void ValidateDataFile(CDataExchange* pDX);
    [[noreturn]] void Fail(CDataExchange* pDX, int nID, const CString& strMessage);
    CRouterDLLList& RouterDLLs() const;
    CRouterDLL* ServingPlugin(const CString& strHardwareType, CMultiDocTemplate** ppTemplate = NULL) const;
    BOOL HasMigrationValues() const { return m_migrationRouter.has_value(); }

    afx_msg void OnRouterKillFocus();
    afx_msg void OnRouterSelChange();
    afx_msg void OnConfigNameChange();
    afx_msg void OnDataFileChange();
    afx_msg void OnHardwareTypeChange();
    afx_msg void OnSoftwareVersionChange();
    afx_msg void OnLicenceChange();
    afx_msg void OnMigrateClicked();
    afx_msg void OnMigrationFileChange();
    afx_msg void OnBrowseDataFile();
    afx_msg void OnBrowseMigrationFile();
    afx_msg LRESULT OnDataFileBrowsed(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMigrationFileBrowsed(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CStringArray* m_pRouterNames;
    CStringArray* m_pRouterHardwareTypes;
    CStringArray* m_pConfigNames;
    CStringArray* m_pDataFiles;
    BOOL m_bOwnsLists = FALSE;
    CRouterDLLList* m_pRouterDLLs = nullptr;
    CString m_strMigrationFilter;
    CString m_strPresetDataFile;

    // Driven values: from the migration file, an existing router, an
    // existing data file.
    Optional m_migrationRouter, m_migrationHardwareType, m_migrationVersion, m_migrationLicence;
    Optional m_routerHardwareType, m_routerVersion, m_routerLicence;
    Optional m_dataFileHardwareType, m_dataFileVersion, m_dataFileLicence;
    // The user's values that a driven value replaced.
    Optional m_savedRouterName, m_savedHardwareType, m_savedVersion, m_savedLicence;
    Optional m_savedMigrationFile;

    // The data file examined last and what it held.
    Optional m_examinedDataFile;
    CString m_strExaminedHardwareType, m_strExaminedRouterName, m_strExaminedConfigName;
    CRouterDLL* m_pLastProposer = nullptr;

    BOOL m_bAutoConfigName = TRUE;
    BOOL m_bAutoDataFile = TRUE;
    BOOL m_bRouterFollowsMigration = TRUE;
    BOOL m_bHardwareFollowsMigration = TRUE;
    BOOL m_bVersionFollowsMigration = TRUE;
    BOOL m_bLicenceFollowsMigration = TRUE;
    BOOL m_bValidating = FALSE;
    // Set while the dialog writes its controls: their notifications are its own.
    int m_nWriting = 0;

    cfgdesk::CComboBoxFiltered m_routerCombo;
    cfgdesk::CHostEditFiltered m_configEdit;
    cfgdesk::CHostEditFiltered m_dataFileEdit;
    cfgdesk::CHostEditFiltered m_migrationEdit;
};
