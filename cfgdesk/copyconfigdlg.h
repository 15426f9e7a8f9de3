// The Copy Router Configuration dialog: the router name, configuration name
// and data file of a copy of a catalogue configuration, checked against the
// catalogue's names and the file system; SaveCopy then writes the copy
// through its plug-in and adds its row to table Browser.
#pragma once

#include "cfgdesk/browserrecord.h"
#include "cfgdesk/hostedits.h"

class CRouterDLL;
class CRouterDLLList;

class CCopyConfigurationDlg : public CDialog
{
public:
    // The four lists pass to the dialog, which deletes them.
    CCopyConfigurationDlg(const CString& strSourceRouter, const CString& strSourceConfig,
                          const CString& strSourceHardwareType, CStringArray* pRouterNames,
                          CStringArray* pRouterHardwareTypes, CStringArray* pConfigNames,
                          CStringArray* pDataFiles, CWnd* pParentWnd = NULL);
    ~CCopyConfigurationDlg() override;

    void SetDefaultRouterName(const CString& strName) { m_strProposedRouterName = strName; }
    void SetDefaultConfigName(const CString& strName) { m_strProposedConfigName = strName; }
    void SetDefaultDataFileName(const CString& strName) { m_strProposedDataFile = strName; }
    CString GetDataFileName() const { return m_strNewDataFile; }
    // The plug-ins asked (the application's list unless set).
    void SetRouterDLLList(CRouterDLLList* pList) { m_pRouterDLLs = pList; }

    // After IDOK: names the document as the copy, saves it under the new
    // data file, fills the row and inserts it into table Browser. FALSE
    // when the save or the insert failed (534 shown for the insert).
    BOOL SaveCopy(cfgdesk::CBrowserRecord* pRow, CDocument* pDoc);

    CString m_strSourceRouter;
    CString m_strSourceConfig;
    CString m_strSourceHardwareType;
    CString m_strNewRouterName;
    CString m_strNewConfigName;
    CString m_strNewDataFile;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    // Generates the automatic fields and writes every field.
    void Refresh(BOOL bRead);
    void ReadFields();
    void WriteFields();
    void Validate(CDataExchange* pDX);
    [[noreturn]] void Fail(CDataExchange* pDX, int nID, const CString& strMessage);
    CRouterDLLList& RouterDLLs() const;
    CRouterDLL* ServingPlugin(CMultiDocTemplate** ppTemplate = NULL) const;

    afx_msg void OnRouterEditChange();
    afx_msg void OnRouterSelChange();
    afx_msg void OnConfigNameChange();
    afx_msg void OnDataFileChange();
    afx_msg void OnBrowse();
    afx_msg LRESULT OnBrowsed(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CStringArray* m_pRouterNames;
    CStringArray* m_pRouterHardwareTypes;
    CStringArray* m_pConfigNames;
    CStringArray* m_pDataFiles;
    CString m_strProposedRouterName;
    CString m_strProposedConfigName;
    CString m_strProposedDataFile;
    CRouterDLLList* m_pRouterDLLs = nullptr;
    BOOL m_bAutoConfigName = TRUE;
    BOOL m_bAutoDataFile = TRUE;
    BOOL m_bValidating = FALSE;
    int m_nWriting = 0;

    cfgdesk::CComboBoxFiltered m_routerCombo;
    cfgdesk::CHostEditFiltered m_configEdit;
    cfgdesk::CHostEditFiltered m_dataFileEdit;
};
