/*
 * Lets the user pick the trace data source and fill in the fields that source needs. Each source
 * radio stores the controls into the record without validation and sets the document's working
 * source. It then shows one group: the live node, the analysis file, or the hex pipe data. The hex
 * group needs at least one pipe packet type, and without one only an explanatory text shows. The
 * constructor's exempt lists let the user switch source, browse or change the hex mode while a
 * required field is still empty.
 */
#include "oxet/winoxet/pages.h"
#include "oxet/winoxet/winoxetdoc.h"
#include "platform/ui/dataexchange.h"

#include "platform/ui/dialog.h"

namespace
{
// Appends the ids in the given order; the constructor calls it once for each list.
void SetIds(CDWordArray& array, std::initializer_list<int> ids)
{
    for (int id : ids)
        array.Add(static_cast<DWORD>(id));
}

} // namespace

IMPLEMENT_DYNCREATE(CParametersPropertyPage, COxetPropertyPage)

BEGIN_MESSAGE_MAP(CParametersPropertyPage, COxetPropertyPage)
ON_BN_CLICKED(IDC_SOURCE_LIVE, OnSourceLive)
ON_BN_CLICKED(IDC_SOURCE_ANALYSIS, OnSourceAnalysis)
ON_BN_CLICKED(IDC_SOURCE_HEX, OnSourceHex)
ON_BN_CLICKED(IDC_HEX_FROM_FILE, OnHexFromFile)
ON_BN_CLICKED(IDC_HEX_FROM_STRING, OnHexFromString)
ON_CBN_SELCHANGE(IDC_PACKET_TYPE, OnPacketTypeChange)
ON_BN_CLICKED(IDC_ANALYSIS_BROWSE, OnBrowseAnalysis)
ON_BN_CLICKED(IDC_PIPE_BROWSE, OnBrowsePipe)
ON_EN_SETFOCUS(IDC_NODE_NAME, OnNodeSetFocus)
ON_EN_SETFOCUS(IDC_ANALYSIS_FILE, OnAnalysisSetFocus)
ON_EN_SETFOCUS(IDC_PIPE_FILE, OnPipeSetFocus)
ON_EN_SETFOCUS(IDC_HEX_STRING, OnHexSetFocus)
ON_EN_KILLFOCUS(IDC_NODE_NAME, OnNodeKillFocus)
ON_EN_KILLFOCUS(IDC_ANALYSIS_FILE, OnAnalysisKillFocus)
ON_EN_KILLFOCUS(IDC_PIPE_FILE, OnPipeKillFocus)
ON_EN_KILLFOCUS(IDC_HEX_STRING, OnHexKillFocus)
END_MESSAGE_MAP()

CParametersPropertyPage::CParametersPropertyPage() : COxetPropertyPage("Parameters")
{
    // Every list holds the three source buttons, so the source can change while the focused field
    // is empty.
    SetIds(m_adwNodeIds, {IDC_SOURCE_LIVE, IDC_SOURCE_ANALYSIS, IDC_SOURCE_HEX});
    SetIds(m_adwAnalysisIds, {IDC_SOURCE_LIVE, IDC_SOURCE_ANALYSIS, IDC_SOURCE_HEX, IDC_ANALYSIS_BROWSE});
    // From the pipe file, the Browse button, both hex-mode buttons and the packet type combo are
    // also exempt.
    SetIds(m_adwPipeIds, {IDC_SOURCE_LIVE, IDC_SOURCE_ANALYSIS, IDC_SOURCE_HEX, IDC_PIPE_BROWSE,
                          IDC_HEX_FROM_FILE, IDC_HEX_FROM_STRING, IDC_PACKET_TYPE});
    SetIds(m_adwHexIds, {IDC_SOURCE_LIVE, IDC_SOURCE_ANALYSIS, IDC_SOURCE_HEX, IDC_HEX_FROM_FILE,
                         IDC_HEX_FROM_STRING, IDC_PACKET_TYPE});
}

BOOL CParametersPropertyPage::OnInitDialog()
{
    m_editHexString.SubclassEdit(IDC_HEX_STRING, this);
    // Characters outside filter set 1 are refused when typed and dropped when pasted.
    m_editHexString.SelectFilterSet(1);
    COxetPropertyPage::OnInitDialog();
    // The combo is filled before Load so that DDX_CBString can find the record's packet type among
    // its items.
    if (auto* types = static_cast<CComboBox*>(GetDlgItem(IDC_PACKET_TYPE)))
        for (INT_PTR i = 0; i < m_pSettings->m_astrPipePacketTypes.GetSize(); ++i)
            types->AddString(m_pSettings->m_astrPipePacketTypes[i]);
    Load();
    return TRUE;
}

void CParametersPropertyPage::Load()
{
    m_strAnalysisFile = m_pSettings->m_strAnalysisFile;
    m_nSource = m_pSettings->m_nSource;
    m_strNodeName = m_pSettings->m_strNodeName;
    m_strPipeFile = m_pSettings->m_strPipeFile;
    m_strHexString = m_pSettings->m_strHexString;
    m_nHexSource = m_pSettings->m_nHexSource;
    m_strPipePacketType = m_pSettings->m_strPipePacketType;
    m_strPassword = m_pSettings->m_strPassword;
    m_strUserName = m_pSettings->m_strUserName;
    UpdateData(FALSE);
}

void CParametersPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    COxetPropertyPage::DoDataExchange(pDX);
    // Each record field is written through its setter only when the exchange helper returns
    // nonzero.
    if (ExchangeText(pDX, IDC_NODE_NAME, m_strNodeName, "Please enter a live node name."))
        m_pSettings->SetNodeName(m_strNodeName);
    if (ExchangeText(pDX, IDC_ANALYSIS_FILE, m_strAnalysisFile, "Please enter the analysis file name."))
        m_pSettings->SetAnalysisFile(m_strAnalysisFile);
    if (ExchangeText(pDX, IDC_PIPE_FILE, m_strPipeFile, "Please enter the pipe file name."))
        m_pSettings->SetPipeFile(m_strPipeFile);
    if (ExchangeText(pDX, IDC_HEX_STRING, m_strHexString, "Please enter the string of hex pipe data."))
        m_pSettings->SetHexString(m_strHexString);
    if (ExchangeRadio(pDX, IDC_SOURCE_LIVE, m_nSource))
        m_pSettings->m_nSource = m_nSource;
    if (ExchangeRadio(pDX, IDC_HEX_FROM_FILE, m_nHexSource))
        m_pSettings->m_nHexSource = m_nHexSource;
    // As on the Output Options page, a disabled combo exchanges an empty placeholder and leaves
    // the record's packet type alone.
    if (IsControlEnabled(IDC_PACKET_TYPE))
    {
        DDX_CBString(pDX, IDC_PACKET_TYPE, m_strPipePacketType);
        if (pDX->m_bSaveAndValidate)
            m_pSettings->SetPipePacketType(m_strPipePacketType);
    }
    else
    {
        CString placeholder;
        DDX_CBString(pDX, IDC_PACKET_TYPE, placeholder);
    }
    // Password and user name are exchanged without a required-text message.
    if (ExchangeText(pDX, IDC_PASSWORD, m_strPassword))
        m_pSettings->SetPassword(m_strPassword);
    if (ExchangeText(pDX, IDC_USER_NAME, m_strUserName))
        m_pSettings->SetUserName(m_strUserName);
}

void CParametersPropertyPage::ShowLiveGroup(BOOL bShow)
{
    for (int id : {IDC_LIVE_GROUP, IDC_NODE_LABEL, IDC_USER_LABEL, IDC_PASSWORD_LABEL, IDC_NODE_NAME,
                   IDC_USER_NAME, IDC_PASSWORD})
        ShowControl(id, bShow);
}

void CParametersPropertyPage::ShowAnalysisGroup(BOOL bShow)
{
    for (int id : {IDC_ANALYSIS_GROUP, IDC_ANALYSIS_FILE, IDC_ANALYSIS_BROWSE})
        ShowControl(id, bShow);
}

void CParametersPropertyPage::ShowHexGroup(BOOL bShow)
{
    // Hiding also hides the no-packet-types text, so callers that want it show it afterwards.
    if (!bShow)
    {
        for (int id :
             {IDC_PIPE_BROWSE, IDC_PIPE_FILE, IDC_HEX_STRING, IDC_PACKET_TYPE, IDC_HEX_FROM_FILE,
              IDC_HEX_FROM_STRING, IDC_HEX_GROUP, IDC_PACKET_TYPE_LABEL, IDC_HEX_FRAME, IDC_NO_PACKET_TYPES})
            ShowControl(id, FALSE);
        return;
    }
    for (int id : {IDC_PIPE_BROWSE, IDC_PIPE_FILE, IDC_HEX_STRING})
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(SW_SHOW);
    for (int id : {IDC_PACKET_TYPE, IDC_HEX_FROM_FILE, IDC_HEX_FROM_STRING, IDC_HEX_GROUP,
                   IDC_PACKET_TYPE_LABEL, IDC_HEX_FRAME})
        ShowControl(id, TRUE);
    // Showing the group restores the file or string mode from the radio button's current state.
    ApplyHexMode(IsDlgButtonChecked(IDC_HEX_FROM_FILE) == BST_CHECKED);
}

void CParametersPropertyPage::ShowNoTypesText(BOOL bShow)
{
    ShowControl(IDC_NO_PACKET_TYPES, bShow);
}

void CParametersPropertyPage::ApplyHexMode(BOOL bFileMode)
{
    EnableControl(IDC_PIPE_FILE, bFileMode);
    EnableControl(IDC_PIPE_BROWSE, bFileMode);
    EnableControl(IDC_HEX_STRING, !bFileMode);
    FocusControl(bFileMode ? IDC_PIPE_FILE : IDC_HEX_STRING);
}

void CParametersPropertyPage::FocusControl(int nID)
{
    if (CWnd* control = GetDlgItem(nID))
        control->SetFocus();
}

BOOL CParametersPropertyPage::OnSetActive()
{
    // m_nSource is the page copy loaded from the record, and the groups are rebuilt on every
    // visit.
    switch (m_nSource)
    {
    case 0:
        ShowAnalysisGroup(FALSE);
        ShowHexGroup(FALSE);
        ShowNoTypesText(FALSE);
        ShowLiveGroup(TRUE);
        FocusControl(IDC_NODE_NAME);
        break;
    case 1:
        ShowLiveGroup(FALSE);
        ShowHexGroup(FALSE);
        ShowNoTypesText(FALSE);
        ShowAnalysisGroup(TRUE);
        FocusControl(IDC_ANALYSIS_FILE);
        break;
    default:
        ShowLiveGroup(FALSE);
        ShowAnalysisGroup(FALSE);
        // Without packet types the hex controls stay hidden and only the text is shown.
        if (m_pSettings->HasPipePacketTypes())
        {
            ShowHexGroup(TRUE);
            // Any hex source but 1 means file mode.
            ApplyHexMode(m_nHexSource != 1);
            ShowNoTypesText(FALSE);
        }
        else
        {
            ShowHexGroup(FALSE);
            ShowNoTypesText(TRUE);
        }
        break;
    }
    return COxetPropertyPage::OnSetActive();
}

void CParametersPropertyPage::ChooseSource(int nSource)
{
    // Storing before the switch keeps an empty or half-typed field in the record. Validation does
    // not run, so switching away from an empty required field gives no message.
    UpdateDataNoValidate(TRUE);
    // The working copy lets the other pages follow the source before OK.
    if (CWinOxetDoc* doc = CWinOxetDoc::GetDoc())
        doc->m_nCurrentSource = nSource;
    switch (nSource)
    {
    case 0:
        ShowHexGroup(FALSE);
        ShowNoTypesText(FALSE);
        ShowAnalysisGroup(FALSE);
        ShowLiveGroup(TRUE);
        Load();
        FocusControl(IDC_NODE_NAME);
        break;
    case 1:
        ShowHexGroup(FALSE);
        ShowNoTypesText(FALSE);
        ShowLiveGroup(FALSE);
        ShowAnalysisGroup(TRUE);
        Load();
        FocusControl(IDC_ANALYSIS_FILE);
        break;
    default:
        ShowLiveGroup(FALSE);
        ShowAnalysisGroup(FALSE);
        // The group is shown first and hidden again when there are no packet types.
        ShowHexGroup(TRUE);
        if (!m_pSettings->HasPipePacketTypes())
        {
            ShowHexGroup(FALSE);
            ShowNoTypesText(TRUE);
        }
        else
        {
            // Load refills the fields from the record once their enabled state is set.
            ApplyHexMode(m_nHexSource != 1);
            Load();
            ShowNoTypesText(FALSE);
        }
        break;
    }
}

void CParametersPropertyPage::OnHexFromFile()
{
    UpdateDataNoValidate(TRUE);
    ApplyHexMode(TRUE);
    Load();
}

void CParametersPropertyPage::OnHexFromString()
{
    UpdateDataNoValidate(TRUE);
    ApplyHexMode(FALSE);
    Load();
}

void CParametersPropertyPage::OnPacketTypeChange()
{
    UpdateDataNoValidate(TRUE);
    // Focus returns to the field the hex source uses: 1 is the string, anything else the pipe
    // file.
    FocusControl(m_nHexSource == 1 ? IDC_HEX_STRING : IDC_PIPE_FILE);
}

void CParametersPropertyPage::OnBrowseAnalysis()
{
    // Both the folder and the file must already exist; an empty result leaves the field as it was.
    CString path =
        BrowseForFile("Data File To Analyse", "dat", "OXET Data Files (*.dat)|*.dat|All Files (*.*)|*.*||",
                      OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST);
    if (!path.IsEmpty())
        SetControlText(IDC_ANALYSIS_FILE, path);
}

void CParametersPropertyPage::OnBrowsePipe()
{
    CString path =
        BrowseForFile("Pipe Input File", "txt", "OXET Data Files (*.txt)|*.txt|All Files (*.*)|*.*||",
                      OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST);
    if (!path.IsEmpty())
        SetControlText(IDC_PIPE_FILE, path);
}

void CParametersPropertyPage::OnOK()
{
    // OK makes the page's source the working copy.
    if (CWinOxetDoc* doc = CWinOxetDoc::GetDoc())
        doc->m_nCurrentSource = m_nSource;
    COxetPropertyPage::OnOK();
}

void CParametersPropertyPage::OnCancel()
{
    // Cancel puts back the source from the document's own record.
    if (CWinOxetDoc* doc = CWinOxetDoc::GetDoc())
        doc->m_nCurrentSource = doc->m_parameters.m_nSource;
    COxetPropertyPage::OnCancel();
}
