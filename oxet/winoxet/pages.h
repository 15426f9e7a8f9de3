// The five pages of the Configure Trace sheet and the sheet itself. Each page
// edits its record in the sheet (m_pSettings) and reaches the document's
// working copies of the data source and text output choice through
// CWinOxetDoc::GetDoc.
#pragma once

#include "oxet/winoxet/customsheet.h"
#include "oxet/winoxet/resource.h"
#include "oxet/winoxet/tracesettings.h"

// Chooses the trace data source, each with its own group of controls: a live node (0), an analysis
// file (1) or hex pipe data (any other value).
class CParametersPropertyPage : public COxetPropertyPage
{
    DECLARE_DYNCREATE(CParametersPropertyPage)
public:
    CParametersPropertyPage();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnOK() override;
    void OnCancel() override;

    CParametersSettings* m_pSettings = NULL;
    // Subclassed onto IDC_HEX_STRING with filter set 1 in OnInitDialog. Characters outside the set
    // are refused when typed and dropped when pasted.
    COxetEditFiltered m_editHexString;

    CString m_strAnalysisFile;
    // 0 is live and 1 is analysis; OnSetActive and ChooseSource treat 2 and any other value as
    // hex.
    int m_nSource = 0;
    CString m_strNodeName;
    CString m_strPipeFile;
    CString m_strHexString;
    // 0 takes the hex data from the pipe file and 1 from the typed string; ApplyHexMode is passed
    // m_nHexSource != 1.
    int m_nHexSource = 0;
    CString m_strPipePacketType;
    CString m_strPassword;
    CString m_strUserName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Copies the record into the page and fills the controls.
    void Load();
    void ShowLiveGroup(BOOL bShow);
    void ShowAnalysisGroup(BOOL bShow);
    void ShowHexGroup(BOOL bShow);
    void ShowNoTypesText(BOOL bShow);
    // TRUE enables the pipe file and its Browse button and disables the hex string, FALSE does the
    // reverse; the enabled field takes the focus.
    void ApplyHexMode(BOOL bFileMode);
    void FocusControl(int nID);
    void ChooseSource(int nSource);

    afx_msg void OnSourceLive() { ChooseSource(0); }
    afx_msg void OnSourceAnalysis() { ChooseSource(1); }
    afx_msg void OnSourceHex() { ChooseSource(2); }
    afx_msg void OnHexFromFile();
    afx_msg void OnHexFromString();
    afx_msg void OnPacketTypeChange();
    afx_msg void OnBrowseAnalysis();
    afx_msg void OnBrowsePipe();
    // Each set-focus handler installs the controls that may take the focus from that field without
    // its required-text check.
    afx_msg void OnNodeSetFocus() { SetNoValidateIds(m_adwNodeIds); }
    afx_msg void OnAnalysisSetFocus() { SetNoValidateIds(m_adwAnalysisIds); }
    afx_msg void OnPipeSetFocus() { SetNoValidateIds(m_adwPipeIds); }
    afx_msg void OnHexSetFocus() { SetNoValidateIds(m_adwHexIds); }
    // Each kill-focus handler checks its field as the focus leaves it.
    afx_msg void OnNodeKillFocus() { OnFieldKillFocus(GetDlgItem(IDC_NODE_NAME)); }
    afx_msg void OnAnalysisKillFocus() { OnFieldKillFocus(GetDlgItem(IDC_ANALYSIS_FILE)); }
    afx_msg void OnPipeKillFocus() { OnFieldKillFocus(GetDlgItem(IDC_PIPE_FILE)); }
    afx_msg void OnHexKillFocus() { OnFieldKillFocus(GetDlgItem(IDC_HEX_STRING)); }
    DECLARE_MESSAGE_MAP()

    CDWordArray m_adwNodeIds;
    // Filled in the constructor; the three source buttons are in all four lists.
    CDWordArray m_adwAnalysisIds;
    CDWordArray m_adwPipeIds;
    CDWordArray m_adwHexIds;
};

// Edits the live trace buffer sizes, and each field is checked when it is left. In the tests, 1 to
// 9999 is accepted and 0 or 10000 refused.
class CBuffersPropertyPage : public COxetPropertyPage
{
    DECLARE_DYNCREATE(CBuffersPropertyPage)
public:
    CBuffersPropertyPage();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnOK() override;

    CBuffersSettings* m_pSettings = NULL;
    int m_nTraceBufferSize = 0;
    int m_nBytesCaptured = 0;
    int m_nMaxBuffers = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnBufferSizeLeft() { OnFieldKillFocus(GetDlgItem(IDC_BUFFER_SIZE)); }
    afx_msg void OnBytesCapturedLeft() { OnFieldKillFocus(GetDlgItem(IDC_BYTES_CAPTURED)); }
    afx_msg void OnMaxBuffersLeft() { OnFieldKillFocus(GetDlgItem(IDC_MAX_BUFFERS)); }
    DECLARE_MESSAGE_MAP()
};

// Edits how trace text is formatted; the pipe order and display controls follow the document's
// working source and text output.
class COutputPropertyPage : public COxetPropertyPage
{
    DECLARE_DYNCREATE(COutputPropertyPage)
public:
    COutputPropertyPage();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    COutputSettings* m_pSettings = NULL;
    BOOL m_bTranslateNames = FALSE;
    int m_nTimeMode = 0;
    int m_nMode = 0;
    int m_nWidth = 0;
    BOOL m_bSuppressHeaders = FALSE;
    int m_nPipeOrder = 0;
    int m_nUndecodedForm = 0;
    BOOL m_bClearOnStart = FALSE;
    // UINT so that DDV_MinMaxUInt can check it; the record holds int.
    UINT m_nMaxTextLines = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void Load();
    afx_msg void OnMaxLinesLeft();
    DECLARE_MESSAGE_MAP()
};

// Edits where text and binary trace data go and the two expressions, which must differ before the
// page can be left.
class COutputtoPropertyPage : public COxetPropertyPage
{
    DECLARE_DYNCREATE(COutputtoPropertyPage)
public:
    COutputtoPropertyPage();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void OnOK() override;
    void OnCancel() override;

    COutputtoSettings* m_pSettings = NULL;
    CString m_strOutputFile;
    // 0 sends text to the display, 1 to a file.
    int m_nTextOutput = 0;
    CString m_strMatchExpression;
    CString m_strNotMatchExpression;
    BOOL m_bRecordTraceData = FALSE;
    CString m_strTraceDataFile;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void Load();
    afx_msg void OnOutputToDisplay();
    afx_msg void OnOutputToFile();
    afx_msg void OnRecordTraceData();
    afx_msg void OnBrowseOutputFile();
    afx_msg void OnBrowseTraceDataFile();
    afx_msg void OnOutputFileSetFocus() { SetNoValidateIds(m_adwOutputFileIds); }
    afx_msg void OnTraceDataSetFocus() { SetNoValidateIds(m_adwTraceDataIds); }
    afx_msg void OnOutputFileKillFocus();
    afx_msg void OnTraceDataKillFocus();
    DECLARE_MESSAGE_MAP()

    CDWordArray m_adwOutputFileIds;
    CDWordArray m_adwTraceDataIds;
    // Passed to SetNoValidateIds to leave no control exempt.
    CDWordArray m_adwNone;
};

// Moves tracepoints between the available and included lists of each router type, with the
// instance and filters of the selected included one. In the tests at most four are included.
class CTracepointsPropertyPage : public COxetPropertyPage
{
    DECLARE_DYNCREATE(CTracepointsPropertyPage)
public:
    CTracepointsPropertyPage();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    CTracePointsList m_aAvailable;
    CTracePointsList m_aIncluded;
    // -1 means no included row is selected.
    int m_nIncludedSel = -1;
    int m_nAvailableSel = 0;
    int m_nIncludedFilterSel = -1;
    int m_nUnassignedFilterSel = -1;
    CTracepointsSettings* m_pSettings = NULL;
    CString m_strInstance;
    // Index into the record's m_aRouter, 0 or 1.
    int m_nRouterType = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Returns FALSE when neither router type has tracepoints.
    BOOL LoadFromRecord();
    void FillTracepointLists();
    void FillFilterLists();
    void ShowTracepointArea();
    void ShowFilterArea();
    void LoadInstanceField();
    void HideEverything();
    void ChooseRouterType(int nType);
    CListBox& List(int nID) const;
    CTracePoint* IncludedTracepoint(int nRow) const;

    afx_msg void OnRouterType0() { ChooseRouterType(0); }
    afx_msg void OnRouterType1() { ChooseRouterType(1); }
    afx_msg void OnAddTracepoint();
    afx_msg void OnRemoveTracepoint();
    afx_msg void OnAddFilter();
    afx_msg void OnRemoveFilter();
    afx_msg void OnIncludedChange();
    afx_msg void OnAvailableChange();
    afx_msg void OnIncludedFilterChange();
    afx_msg void OnUnassignedFilterChange();
    afx_msg void OnInstanceKillFocus();
    DECLARE_MESSAGE_MAP()
};

// Holds one settings record per page, which the pages edit. Callers copy the document's records in
// before DoModal and back only after IDOK, as RunSheet in the tests does.
class CConfigureTraceSheet : public COxetPropertySheet
{
public:
    // In the tests, passing 0 for iSelectPage still reopens the sheet at the page of its last OK.
    CConfigureTraceSheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage,
                         const CTracepointsSettings& tracepoints);
    ~CConfigureTraceSheet() override;

    CParametersPropertyPage* m_pParametersPage;
    CBuffersPropertyPage* m_pBuffersPage;
    COutputPropertyPage* m_pOutputPage;
    COutputtoPropertyPage* m_pOutputtoPage;
    CTracepointsPropertyPage* m_pTracepointsPage;
    CParametersSettings m_parameters;
    CBuffersSettings m_buffers;
    COutputSettings m_output;
    COutputtoSettings m_outputto;
    CTracepointsSettings m_tracepoints;
};
