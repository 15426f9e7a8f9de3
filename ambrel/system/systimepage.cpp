// The System Time page: the time host, how often the router asks it, and the
// router's offset from GMT.
#include "ambrel/system/systemdaytime.h"
#include "ambrel/system/systempages.h"
#include "ambrel/system/systemresource.h"

namespace
{
// Interval texts in the order of CSystemDayTime::UpdateInterval, so a combo index equals its enum
// value: index 2 is "24 Hours", which is Every24Hours. IntervalNone, -1, shows no selection.
const UINT kIntervals[] = {IDS_INTERVAL_HOURLY, IDS_INTERVAL_12_HOURS, IDS_INTERVAL_24_HOURS,
                           IDS_INTERVAL_48_HOURS, IDS_INTERVAL_WEEKLY};

// Every control of the page except the Updates Enabled box, which turns them all on or off
// together.
const int kTimeControls[] = {IDC_TIME_UPDATE_GROUP, IDC_TIME_OFFSET_GROUP,   IDC_TIME_HOST_LABEL,
                             IDC_TIME_HOST,         IDC_TIME_INTERVAL_LABEL, IDC_TIME_INTERVAL,
                             IDC_TIME_HOURS,        IDC_TIME_COLON,          IDC_TIME_MINUTES,
                             IDC_TIME_PLUS,         IDC_TIME_MINUS};

// Digits added to a number; a number that grows past the largest the edits
// can show stays there.
void AddDigit(UINT& number, char digit)
{
    // The cap keeps the UINT far from overflow: 99999 can still take one more digit and become at
    // most 999999, and later digits are dropped.
    if (number < 100000)
        number = number * 10 + static_cast<UINT>(digit - '0');
}
} // namespace

IMPLEMENT_DYNAMIC(CSystemTimeTabpg, CTabPage)

BEGIN_MESSAGE_MAP(CSystemTimeTabpg, CTabPage)
ON_BN_CLICKED(IDC_TIME_UPDATES_ENABLED, OnUpdatesEnabled)
ON_EN_KILLFOCUS(IDC_TIME_HOURS, OnOffsetKillFocus)
ON_EN_KILLFOCUS(IDC_TIME_MINUTES, OnOffsetKillFocus)
END_MESSAGE_MAP()

CSystemTimeTabpg::CSystemTimeTabpg(CSystemDayTime* pModel) : CTabPage(IDD_SYSTEM_TIME), m_pModel(pModel)
{
    m_bUpdatesEnabled = m_pModel->m_bUpdatesEnabled ? TRUE : FALSE;
    m_strTimeHost = m_pModel->m_TimeHost.GetIPAddress();
    m_strOffset = m_pModel->m_strOffset;
    m_nInterval = m_pModel->m_nUpdateInterval;
    // Only a leading '+' selects plus; an empty text or any other first character selects minus.
    // Parsing starts after that first character: "+5:30" gives hours 5 and minutes 30, and a
    // second ':' or any other character ends it.
    m_nSign = !m_strOffset.IsEmpty() && m_strOffset[0] == '+' ? 0 : 1;
    BOOL bMinutes = FALSE;
    for (int i = 1; i < m_strOffset.GetLength(); ++i)
    {
        const char c = m_strOffset[i];
        if (c == ':' && !bMinutes)
            bMinutes = TRUE;
        else if (c >= '0' && c <= '9')
            AddDigit(bMinutes ? m_nMinutes : m_nHours, c);
        else
            break;
    }
}

BOOL CSystemTimeTabpg::OnInitDialog()
{
    m_HostEdit.ConnectTo(IDC_TIME_HOST, this);
    auto* pIntervals = static_cast<CComboBox*>(GetDlgItem(IDC_TIME_INTERVAL));
    for (UINT nID : kIntervals)
        pIntervals->AddString(SystemString(nID));
    // The interval texts are added before the base initialisation, so the stored index has an
    // entry to select. The controls are then enabled to match the stored flag.
    CTabPage::OnInitDialog();
    EnableTimeControls(m_bUpdatesEnabled);
    return TRUE;
}

void CSystemTimeTabpg::EnableTimeControls(BOOL bEnable)
{
    for (int nID : kTimeControls)
        GetDlgItem(nID)->EnableWindow(bEnable);
}

void CSystemTimeTabpg::OnUpdatesEnabled()
{
    UpdateData(TRUE);
    // Enabling follows the box's own check state, so it still happens when the exchange above
    // fails on a bad hours or minutes value.
    EnableTimeControls(IsDlgButtonChecked(IDC_TIME_UPDATES_ENABLED) != 0);
}

void CSystemTimeTabpg::OnOffsetKillFocus()
{
    // Leaving the hours or minutes edit runs the exchange, so the 0 to 12 hours range and the
    // 0-or-30 minutes rule are reported at once.
    UpdateData(TRUE);
}

void CSystemTimeTabpg::DoDataExchange(CDataExchange* pDX)
{
    CTabPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_TIME_UPDATES_ENABLED, m_bUpdatesEnabled);
    DDX_CBIndex(pDX, IDC_TIME_INTERVAL, m_nInterval);
    DDX_Text(pDX, IDC_TIME_HOURS, m_nHours);
    DDV_MinMaxUInt(pDX, m_nHours, 0, 12);
    DDX_Text(pDX, IDC_TIME_MINUTES, m_nMinutes);
    DDX_Radio(pDX, IDC_TIME_PLUS, m_nSign);
    m_HostEdit.TransferAndValidate(pDX, m_strTimeHost);
    if (pDX->m_bSaveAndValidate && m_nMinutes != 0 && m_nMinutes != 30)
    {
        pDX->PrepareEditCtrl(IDC_TIME_MINUTES);
        AfxMessageBox(SystemString(IDS_MINUTES_0_OR_30), MB_OK);
        pDX->Fail(); // selects the whole minutes text
    }
}

BOOL CSystemTimeTabpg::OnKillActive()
{
    if (!UpdateData(TRUE))
        return FALSE;
    return m_nHours <= 12 && (m_nMinutes == 0 || m_nMinutes == 30);
}

void CSystemTimeTabpg::ApplyChanges()
{
    if (m_nInterval >= CSystemDayTime::IntervalNone && m_nInterval <= CSystemDayTime::Weekly)
    {
        m_pModel->m_nUpdateInterval = m_nInterval;
        m_pModel->SetUpdateInterval(m_nInterval);
    }
    m_pModel->m_bUpdatesEnabled = m_bUpdatesEnabled ? TRUE : FALSE;
    m_pModel->m_TimeHost = CIPAddress(m_strTimeHost);
    // The offset is rebuilt from sign, hours and minutes: minus, 5 and 30 give "-5:30", and
    // minutes of 0 give "-5:0". The model's seconds are then recomputed from that text.
    m_strOffset.Format("%c%u:%u", m_nSign == 0 ? '+' : '-', m_nHours, m_nMinutes);
    m_pModel->m_strOffset = m_strOffset;
    m_pModel->SetTimeOffset(m_strOffset);
    // Updates count as active only when a host address was entered and the Enabled box is checked.
    m_pModel->m_bUpdatesActive = !IsEmptyAddressText(m_strTimeHost) && m_bUpdatesEnabled;
}
