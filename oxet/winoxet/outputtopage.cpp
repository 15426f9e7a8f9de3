/*
 * Edits where trace text goes, the match and not-match expressions, and whether binary trace data
 * is recorded. Each button handler first stores the controls into the record with
 * UpdateDataNoValidate(TRUE). It then changes which fields are enabled and Loads the record back.
 * The radio buttons set the document's working copy of the text output choice, so the Output
 * Options page can follow it before OK; OnOK or OnCancel settles it. The trace data controls apply
 * only while the working source is 0; otherwise the record's choice is kept.
 */
#include "oxet/winoxet/pages.h"
#include "oxet/winoxet/winoxetdoc.h"
#include "platform/ui/dataexchange.h"

#include "platform/ui/dialog.h"

IMPLEMENT_DYNCREATE(COutputtoPropertyPage, COxetPropertyPage)

BEGIN_MESSAGE_MAP(COutputtoPropertyPage, COxetPropertyPage)
ON_BN_CLICKED(IDC_OUTPUT_DISPLAY, OnOutputToDisplay)
ON_BN_CLICKED(IDC_OUTPUT_FILE_CHOICE, OnOutputToFile)
ON_BN_CLICKED(IDC_RECORD_TRACE_DATA, OnRecordTraceData)
ON_BN_CLICKED(IDC_OUTPUT_BROWSE, OnBrowseOutputFile)
ON_BN_CLICKED(IDC_TRACE_DATA_BROWSE, OnBrowseTraceDataFile)
ON_EN_SETFOCUS(IDC_OUTPUT_FILE, OnOutputFileSetFocus)
ON_EN_SETFOCUS(IDC_TRACE_DATA_FILE, OnTraceDataSetFocus)
ON_EN_KILLFOCUS(IDC_OUTPUT_FILE, OnOutputFileKillFocus)
ON_EN_KILLFOCUS(IDC_TRACE_DATA_FILE, OnTraceDataKillFocus)
END_MESSAGE_MAP()

COutputtoPropertyPage::COutputtoPropertyPage() : COxetPropertyPage("Output")
{
    // Focus may move from the output file field to the display choice or its Browse button without
    // the required-text message. The trace data field likewise exempts its own check box and
    // Browse button.
    m_adwOutputFileIds.Add(IDC_OUTPUT_DISPLAY);
    m_adwOutputFileIds.Add(IDC_OUTPUT_BROWSE);
    m_adwTraceDataIds.Add(IDC_RECORD_TRACE_DATA);
    m_adwTraceDataIds.Add(IDC_TRACE_DATA_BROWSE);
}

void COutputtoPropertyPage::Load()
{
    m_strOutputFile = m_pSettings->m_strOutputFile;
    m_nTextOutput = m_pSettings->m_nTextOutput;
    m_strMatchExpression = m_pSettings->m_strMatchExpression;
    m_strNotMatchExpression = m_pSettings->m_strNotMatchExpression;
    m_bRecordTraceData = m_pSettings->m_bRecordTraceData;
    m_strTraceDataFile = m_pSettings->m_strTraceDataFile;
    UpdateData(FALSE);
}

BOOL COutputtoPropertyPage::OnInitDialog()
{
    COxetPropertyPage::OnInitDialog();
    Load();
    return TRUE;
}

void COutputtoPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    COxetPropertyPage::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_OUTPUT_DISPLAY, m_nTextOutput);
    DDX_Text(pDX, IDC_MATCH_EXPRESSION, m_strMatchExpression);
    // The check box is exchanged through a local 0 or 1, which is copied back only while the box
    // is enabled.
    int recording = m_bRecordTraceData ? 1 : 0;
    DDX_Check(pDX, IDC_RECORD_TRACE_DATA, recording);
    DDX_Text(pDX, IDC_NOT_MATCH_EXPRESSION, m_strNotMatchExpression);
    const BOOL bCheckEnabled = IsControlEnabled(IDC_RECORD_TRACE_DATA);
    // For a source other than 0 the box is disabled, so the recorded choice survives while it is
    // hidden.
    if (pDX->m_bSaveAndValidate && bCheckEnabled)
        m_bRecordTraceData = recording != 0;

    if (ExchangeText(pDX, IDC_OUTPUT_FILE, m_strOutputFile, "Please enter the text output file name."))
        m_pSettings->SetOutputFile(m_strOutputFile);
    // The recording flag is copied into the record together with the file name, only when the
    // exchange of the field succeeds.
    if (ExchangeText(pDX, IDC_TRACE_DATA_FILE, m_strTraceDataFile,
                     "Please enter the binary trace output file name."))
    {
        m_pSettings->SetTraceDataFile(m_strTraceDataFile);
        m_pSettings->m_bRecordTraceData = m_bRecordTraceData;
    }
    // Text output and both expressions are written on every save, whatever is enabled.
    if (pDX->m_bSaveAndValidate)
    {
        m_pSettings->m_nTextOutput = m_nTextOutput;
        m_pSettings->SetMatchExpression(m_strMatchExpression);
        m_pSettings->SetNotMatchExpression(m_strNotMatchExpression);
        if (bCheckEnabled)
            m_pSettings->m_bRecordTraceData = m_bRecordTraceData;
    }
}

BOOL COutputtoPropertyPage::OnSetActive()
{
    Load();
    CWinOxetDoc* doc = CWinOxetDoc::GetDoc();
    // Any source but 0 disables every trace data control and blanks the field after Load has
    // filled it.
    if (doc != NULL && doc->m_nCurrentSource != 0)
    {
        for (int id : {IDC_TRACE_DATA_GROUP, IDC_RECORD_TRACE_DATA, IDC_TRACE_DATA_LABEL})
            EnableControl(id, FALSE);
        SetControlText(IDC_TRACE_DATA_FILE, "");
        EnableControl(IDC_TRACE_DATA_FILE, FALSE);
        EnableControl(IDC_TRACE_DATA_BROWSE, FALSE);
    }
    else
    {
        for (int id : {IDC_TRACE_DATA_GROUP, IDC_RECORD_TRACE_DATA, IDC_TRACE_DATA_LABEL})
            EnableControl(id, TRUE);
        // For source 0 the box shows the page's choice, and the file field shows the name and is
        // enabled only while recording.
        CheckDlgButton(IDC_RECORD_TRACE_DATA, m_bRecordTraceData ? BST_CHECKED : BST_UNCHECKED);
        SetControlText(IDC_TRACE_DATA_FILE,
                       m_bRecordTraceData ? static_cast<LPCTSTR>(m_strTraceDataFile) : "");
        EnableControl(IDC_TRACE_DATA_FILE, m_bRecordTraceData);
        EnableControl(IDC_TRACE_DATA_BROWSE, m_bRecordTraceData);
    }
    // Text output 1 means a file, so the name shows and can be edited; for 0 the field is blank
    // and disabled.
    SetControlText(IDC_OUTPUT_FILE, m_nTextOutput == 1 ? static_cast<LPCTSTR>(m_strOutputFile) : "");
    EnableControl(IDC_OUTPUT_FILE, m_nTextOutput == 1);
    EnableControl(IDC_OUTPUT_BROWSE, m_nTextOutput == 1);
    return COxetPropertyPage::OnSetActive();
}

void COutputtoPropertyPage::OnOutputToDisplay()
{
    // Storing first keeps what was typed in the record, and Load then puts it back.
    UpdateDataNoValidate(TRUE);
    if (CWinOxetDoc* doc = CWinOxetDoc::GetDoc())
        doc->m_nCurrentTextOutput = 0;
    SetControlText(IDC_OUTPUT_FILE, "");
    EnableControl(IDC_OUTPUT_FILE, FALSE);
    EnableControl(IDC_OUTPUT_BROWSE, FALSE);
    Load();
}

void COutputtoPropertyPage::OnOutputToFile()
{
    UpdateDataNoValidate(TRUE);
    if (CWinOxetDoc* doc = CWinOxetDoc::GetDoc())
        doc->m_nCurrentTextOutput = 1;
    // The field gets the stored name again, even though it was blanked while the display was
    // chosen.
    SetControlText(IDC_OUTPUT_FILE, m_strOutputFile);
    EnableControl(IDC_OUTPUT_FILE, TRUE);
    EnableControl(IDC_OUTPUT_BROWSE, TRUE);
    Load();
    if (CWnd* field = GetDlgItem(IDC_OUTPUT_FILE))
        field->SetFocus();
}

void COutputtoPropertyPage::OnRecordTraceData()
{
    UpdateDataNoValidate(TRUE);
    const BOOL bTicked = IsDlgButtonChecked(IDC_RECORD_TRACE_DATA) == BST_CHECKED;
    SetControlText(IDC_TRACE_DATA_FILE, bTicked ? static_cast<LPCTSTR>(m_strTraceDataFile) : "");
    EnableControl(IDC_TRACE_DATA_FILE, bTicked);
    EnableControl(IDC_TRACE_DATA_BROWSE, bTicked);
    if (bTicked)
        if (CWnd* field = GetDlgItem(IDC_TRACE_DATA_FILE))
            field->SetFocus();
    Load();
}

void COutputtoPropertyPage::OnBrowseOutputFile()
{
    // Only the folder must exist here; the file itself need not. An empty result leaves the field
    // unchanged.
    CString path = BrowseForFile("Name Of Output File", "lis",
                                 "OXET List Files (*.lis)|*.lis|All Files (*.*)|*.*||", OFN_PATHMUSTEXIST);
    if (!path.IsEmpty())
        SetControlText(IDC_OUTPUT_FILE, path);
}

void COutputtoPropertyPage::OnBrowseTraceDataFile()
{
    // No flags: neither the folder nor the file has to exist.
    CString path = BrowseForFile("Name Of Trace Data File", "dat",
                                 "OXET Data Files (*.dat)|*.dat|All Files (*.*)|*.*||", 0);
    if (!path.IsEmpty())
        SetControlText(IDC_TRACE_DATA_FILE, path);
}

void COutputtoPropertyPage::OnOutputFileKillFocus()
{
    // On a nonzero result the exempt list is replaced by m_adwNone, which this page's code never
    // fills, so no control stays exempt.
    if (OnFieldKillFocus(GetDlgItem(IDC_OUTPUT_FILE)))
        SetNoValidateIds(m_adwNone);
}

void COutputtoPropertyPage::OnTraceDataKillFocus()
{
    if (OnFieldKillFocus(GetDlgItem(IDC_TRACE_DATA_FILE)))
        SetNoValidateIds(m_adwNone);
}

BOOL COutputtoPropertyPage::OnKillActive()
{
    UpdateDataNoValidate(TRUE);
    // CString equality is case-sensitive. Example: IP with ip passes, IP with IP is refused, and
    // two empty expressions pass because the first is empty.
    if (!m_strMatchExpression.IsEmpty() && m_strMatchExpression == m_strNotMatchExpression)
    {
        AfxMessageBox("The regular expressions must differ.", MB_OK | MB_ICONEXCLAMATION);
        // FALSE keeps the sheet on this page.
        return FALSE;
    }
    return COxetPropertyPage::OnKillActive();
}

void COutputtoPropertyPage::OnOK()
{
    if (CWinOxetDoc* doc = CWinOxetDoc::GetDoc())
        doc->m_nCurrentTextOutput = m_nTextOutput;
    COxetPropertyPage::OnOK();
}

void COutputtoPropertyPage::OnCancel()
{
    // The working copy goes back to the document's own record rather than the sheet's edited one.
    if (CWinOxetDoc* doc = CWinOxetDoc::GetDoc())
        doc->m_nCurrentTextOutput = doc->m_outputto.m_nTextOutput;
    COxetPropertyPage::OnCancel();
}
