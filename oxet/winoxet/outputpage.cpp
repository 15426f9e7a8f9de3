/*
 * Shows and edits the Output Options record. Load copies the record's fields into the page and
 * pushes them to the controls, and DoDataExchange writes each control back into the record on
 * save. OnSetActive first enables or disables the pipe-order and display controls from the
 * document's working source and text output, then reloads. That order lets the exchange see the
 * new enabled state. Leaving the line-limit field checks its range at once.
 */
#include "oxet/winoxet/pages.h"
#include "oxet/winoxet/winoxetdoc.h"

#include "platform/ui/dataexchange.h"

IMPLEMENT_DYNCREATE(COutputPropertyPage, COxetPropertyPage)

BEGIN_MESSAGE_MAP(COutputPropertyPage, COxetPropertyPage)
ON_EN_KILLFOCUS(IDC_MAX_LINES, OnMaxLinesLeft)
END_MESSAGE_MAP()

COutputPropertyPage::COutputPropertyPage() : COxetPropertyPage("Output Options") {}

void COutputPropertyPage::Load()
{
    m_bTranslateNames = m_pSettings->m_bTranslateNames;
    m_nTimeMode = m_pSettings->m_nTimeMode;
    m_nMode = m_pSettings->m_nMode;
    m_nWidth = m_pSettings->m_nWidth;
    m_bSuppressHeaders = m_pSettings->m_bSuppressHeaders;
    m_nPipeOrder = m_pSettings->m_nPipeOrder;
    m_nUndecodedForm = m_pSettings->m_nUndecodedForm;
    m_bClearOnStart = m_pSettings->m_bClearOnStart;
    // The record keeps the limit as int; the page holds it as UINT for DDX_Text and
    // DDV_MinMaxUInt, and the save path casts it back.
    m_nMaxTextLines = static_cast<UINT>(m_pSettings->m_nMaxTextLines);
    UpdateDataNoValidate(FALSE);
}

BOOL COutputPropertyPage::OnInitDialog()
{
    Load();
    COxetPropertyPage::OnInitDialog();
    return TRUE;
}

void COutputPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    COxetPropertyPage::DoDataExchange(pDX);
    // A disabled field is filled from an empty placeholder, so it shows blank; on save its text is
    // read and dropped, and the record's limit stays as it was.
    if (IsControlEnabled(IDC_MAX_LINES))
    {
        DDX_Text(pDX, IDC_MAX_LINES, m_nMaxTextLines);
        // Example: 999 and 100000 are refused, while 1000 and 99999 pass.
        if (m_bValidate)
            DDV_MinMaxUInt(pDX, m_nMaxTextLines, 1000, 99999);
        if (pDX->m_bSaveAndValidate)
            m_pSettings->m_nMaxTextLines = static_cast<int>(m_nMaxTextLines);
    }
    else
    {
        CString placeholder;
        DDX_Text(pDX, IDC_MAX_LINES, placeholder);
    }
    if (ExchangeRadio(pDX, IDC_PIPE_ORDER_RECEIVED, m_nPipeOrder))
        m_pSettings->m_nPipeOrder = m_nPipeOrder;
    if (ExchangeCheck(pDX, IDC_CLEAR_ON_START, m_bClearOnStart))
        m_pSettings->m_bClearOnStart = m_bClearOnStart;
    if (ExchangeCheck(pDX, IDC_TRANSLATE_NAMES, m_bTranslateNames))
        m_pSettings->m_bTranslateNames = m_bTranslateNames;
    if (ExchangeRadio(pDX, IDC_TIME_ABSOLUTE, m_nTimeMode))
        m_pSettings->m_nTimeMode = m_nTimeMode;
    if (ExchangeRadio(pDX, IDC_MODE_VERBOSE, m_nMode))
        m_pSettings->m_nMode = m_nMode;
    if (ExchangeRadio(pDX, IDC_FORM_WIDE, m_nWidth))
        m_pSettings->m_nWidth = m_nWidth;
    if (ExchangeCheck(pDX, IDC_SUPPRESS_HEADERS, m_bSuppressHeaders))
        m_pSettings->m_bSuppressHeaders = m_bSuppressHeaders;
    if (ExchangeRadio(pDX, IDC_UNDECODED_HEX, m_nUndecodedForm))
        m_pSettings->m_nUndecodedForm = m_nUndecodedForm;
}

BOOL COutputPropertyPage::OnSetActive()
{
    CWinOxetDoc* doc = CWinOxetDoc::GetDoc();
    // Pipe order applies only to source 2; with no document the three controls stay disabled.
    const BOOL bHex = doc != NULL && doc->m_nCurrentSource == 2;
    for (int id : {IDC_PIPE_ORDER_GROUP, IDC_PIPE_ORDER_RECEIVED, IDC_PIPE_ORDER_REVERSE})
        EnableControl(id, bHex);
    // The display options apply while text goes to the display (0), and stay enabled when there is
    // no document.
    const BOOL bDisplay = doc == NULL || doc->m_nCurrentTextOutput == 0;
    for (int id : {IDC_CLEAR_ON_START, IDC_MAX_LINES, IDC_MAX_LINES_LABEL, IDC_DISPLAY_GROUP})
        EnableControl(id, bDisplay);
    // Load runs after the enabling because its exchange reads IsControlEnabled(IDC_MAX_LINES) to
    // choose between the number and a blank field.
    Load();
    return COxetPropertyPage::OnSetActive();
}

void COutputPropertyPage::OnMaxLinesLeft()
{
    OnFieldKillFocus(GetDlgItem(IDC_MAX_LINES));
}
