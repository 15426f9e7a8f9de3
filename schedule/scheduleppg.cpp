/*
 * Builds the control's three property pages, each constructor tying dialog items to control
 * properties by property name, variant type and binding style (text, list index or check box). The
 * IMT and call blocking pages bind Profile first. The call blocking page also fills its action
 * list before the bindings are exchanged, because the ProfileAction binding is a list index and
 * needs the entries to exist.
 */
#include "schedule/scheduleppg.h"

#include "schedule/scheduleids.h"

#include "platform/ui/controls.h"

// These macros let the framework create each page from its class at run time.
IMPLEMENT_DYNCREATE(CSchedulePropPage, COlePropertyPage)
IMPLEMENT_DYNCREATE(CIMTProfilePage, COlePropertyPage)
IMPLEMENT_DYNCREATE(CCallBlockingProfilePage, COlePropertyPage)

CSchedulePropPage::CSchedulePropPage() : COlePropertyPage(IDD_PROPPAGE_SCHEDULE, IDS_SCHEDULE_PPG_CAPTION)
{
    BindProperty(IDC_PROFILE_COUNT, "ProfileCount", VT_I2, bindText);
}

CIMTProfilePage::CIMTProfilePage() : COlePropertyPage(IDD_PROPPAGE_IMT_PROFILE, IDS_IMT_PROFILE_PPG)
{
    // Profile first: setting it selects the profile, whose values the other
    // fields then show.
    BindProperty(IDC_PROFILE_NAME, "Profile", VT_BSTR, bindText);
    BindProperty(IDC_BAND_COUNT, "BandCount", VT_I2, bindText);
    BindProperty(IDC_DEFAULT_TIMER, "ProfileTimer", VT_I4, bindText);
}

CCallBlockingProfilePage::CCallBlockingProfilePage()
    : COlePropertyPage(IDD_PROPPAGE_CALLBLOCKING_PROFILE, IDS_CALLBLOCKING_PROFILE_PPG)
{
    BindProperty(IDC_PROFILE_NAME, "Profile", VT_BSTR, bindText);
    BindProperty(IDC_BAND_COUNT, "BandCount", VT_I2, bindText);
    // Bound as a list index, so the position of an entry in the combo box is the ProfileAction
    // value stored and read back.
    BindProperty(IDC_PROFILE_ACTION, "ProfileAction", VT_I2, bindListIndex);
    BindProperty(IDC_CLEAR_ACTIVE_CALLS, "ProfileClear", VT_BOOL, bindCheck);
}

BOOL CCallBlockingProfilePage::OnInitDialog()
{
    // The actions in value order, so that the index chosen is the action
    // the profile records mean.
    CPropertyPage::OnInitDialog();
    auto* actions = static_cast<CComboBox*>(GetDlgItem(IDC_PROFILE_ACTION));
    // Filled only while empty, so initialising the page a second time does not add the four
    // actions twice.
    if (actions != nullptr && actions->GetCount() == 0)
        for (const char* action : {"None", "Outgoing", "Incoming", "Both"})
            actions->AddString(action);
    // Run again after the list has its entries, so the bound index can select one of them.
    ExchangeBindings(FALSE);
    return TRUE;
}
