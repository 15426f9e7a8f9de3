// The small dialogs that change a catalogue configuration in place: a new
// configuration name, a new router name for every configuration of a
// router, and a new software version and licence.
#pragma once

#include "cfgdesk/browserrecord.h"
#include "cfgdesk/hostedits.h"

class CRouterDLLList;

// Rename Router Configuration.
class CRenameConfigurationDlg : public CDialog
{
public:
    // The list of the other configuration names passes to the dialog.
    CRenameConfigurationDlg(const CString& strRouterName, const CString& strCurrentName,
                            const CString& strHardwareType, CStringArray* pOtherNames,
                            CWnd* pParentWnd = NULL);
    ~CRenameConfigurationDlg() override;

    void SetDefaultConfigName(const CString& strName) { m_strProposedName = strName; }
    // After IDOK: renames the row in table Browser and, when that succeeded,
    // in memory and in the document, which saves itself. FALSE (after 533)
    // leaves the row's name as it was.
    BOOL ApplyRename(cfgdesk::CBrowserRecord* pRow, CDocument* pDoc);

    CString m_strCurrentName;
    CString m_strNewName;
    CString m_strRouterName;
    CString m_strHardwareType;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnNewNameChange();
    DECLARE_MESSAGE_MAP()

    CStringArray* m_pOtherNames;
    CString m_strProposedName;
    BOOL m_bValidating = FALSE;
    int m_nWriting = 0;
    cfgdesk::CHostEditFiltered m_nameEdit;
};

// Rename Router.
class CRenameRouterDlg : public CDialog
{
public:
    // The list of the other router names passes to the dialog.
    CRenameRouterDlg(const CString& strCurrentName, CStringArray* pOtherNames, CWnd* pParentWnd = NULL);
    ~CRenameRouterDlg() override;

    void SetDefaultRouterName(const CString& strName) { m_strProposedName = strName; }

    CString m_strCurrentName;
    CString m_strNewName;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    CStringArray* m_pOtherNames;
    CString m_strProposedName;
    BOOL m_bValidating = FALSE;
    cfgdesk::CHostEditFiltered m_nameEdit;
};

// Change Router Software.
class CChangeRouterSoftwareDlg : public CDialog
{
public:
    CChangeRouterSoftwareDlg(const cfgdesk::CBrowserRecord& row, CWnd* pParentWnd = NULL);

    // The plug-ins asked (the application's list unless set).
    void SetRouterDLLList(CRouterDLLList* pList) { m_pRouterDLLs = pList; }

    CString m_strRouterName;
    CString m_strConfigName;
    CString m_strHardwareType;
    CString m_strLicence;
    CString m_strVersion;
    CString m_strNewVersion;
    CString m_strNewLicence;
    // TRUE once the user confirmed (and a change was written).
    BOOL m_bResult = FALSE;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void FillVersions();
    void FillLicences();
    // Refills the list; the entry equal to the value selected, else the
    // value emptied and the answer's first entry selected.
    void FillList(int nID, const CStringArray& entries, CString& rValue);
    CString SelectedText(int nID) const;
    CRouterDLLList& RouterDLLs() const;

    afx_msg void OnVersionChange();
    afx_msg void OnLicenceChange();
    DECLARE_MESSAGE_MAP()

    CRouterDLLList* m_pRouterDLLs = nullptr;
};
