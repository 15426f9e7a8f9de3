/*
 * Implements a schedule control that owns a list of profiles of three kinds (IMT, call blocking,
 * callback), each holding time bands over a seven-day week, and draws them as a grid with days as
 * rows and hours as columns. Container calls through the dispatch map add and delete profiles and
 * bands. The properties mirror the selected profile and band, and each change handler writes the
 * new value back into the selected object. m_pSelectedProfile and m_pSelectedBand point into
 * objects that m_profiles owns, so every path that deletes a profile or band clears those pointers
 * first. Layout derives the row and column sizes from the client size, and drawing, hit-testing
 * and the rectangle tracker all depend on those sizes.
 */
#include "schedule/schedulectrl.h"

#include "schedule/scheduleids.h"
#include "schedule/scheduleppg.h"

#include "platform/ui/dc.h"
#include "platform/ui/dialog.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace
{
// Pixels kept free left of the grid for the day names and right of it as a gap; with a width of
// 300 the hour columns share 300 - 35 - 5 = 260 pixels.
constexpr int kLeftMargin = 35;
constexpr int kRightMargin = 5;
constexpr int kDays = 7;
constexpr int kHours = 24;
constexpr COLORREF kButtonShadow = RGB(128, 128, 128);
constexpr COLORREF kButtonHighlight = RGB(255, 255, 255);

bool IsDay(int day)
{
    return day >= 0 && day < kDays;
}

// The upper limit is inclusive, so 24 is a valid hour and stands for the end of the day, as in a
// band ending at 24:00.
bool IsHour(int hour)
{
    return hour >= 0 && hour <= kHours;
}

// A day name of the locale in the system's 8-bit text (Windows-1252);
// characters it cannot hold become '?'.
CString DayName(locale_t locale, nl_item item)
{
    // With no locale object this falls back to the process-wide nl_langinfo, and the codeset stays
    // null so no conversion is tried below.
    const char* name = locale != static_cast<locale_t>(0) ? nl_langinfo_l(item, locale) : nl_langinfo(item);
    const char* codeset = locale != static_cast<locale_t>(0) ? nl_langinfo_l(CODESET, locale) : nullptr;
    std::string text = name != nullptr ? name : "";
    bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Pure ASCII text is already the same in Windows-1252, so only names with high bytes are
    // converted.
    if (ascii || codeset == nullptr)
        return CString(text.c_str());
    iconv_t converter = iconv_open("WINDOWS-1252", codeset);
    // iconv_open reports failure as (iconv_t)-1; the name is then kept with its bytes unconverted.
    if (converter == reinterpret_cast<iconv_t>(-1))
        return CString(text.c_str());
    std::string converted;
    char* in = text.data();
    size_t inLeft = text.size();
    // Converts through a 64-byte buffer; E2BIG only means the buffer filled, so the output so far
    // is appended and the loop goes on from where iconv stopped.
    while (inLeft > 0)
    {
        char buffer[64];
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
        converted.append(buffer, static_cast<size_t>(out - buffer));
        if (result == static_cast<size_t>(-1) && errno != E2BIG)
        {
            // Skip one undecodable or unrepresentable character.
            converted += '?';
            ++in;
            --inLeft;
            // Also skips the following bytes of the form 10xxxxxx, as UTF-8 continuation bytes
            // are, so a two-byte character such as C3 A9 becomes a single '?'.
            while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80)
            {
                ++in;
                --inLeft;
            }
        }
    }
    // The descriptor is closed on the conversion path only; the early returns above never opened
    // one.
    iconv_close(converter);
    return CString(converted.c_str());
}
} // namespace

IMPLEMENT_DYNCREATE(CScheduleCtrl, COleControl)

BEGIN_MESSAGE_MAP(CScheduleCtrl, COleControl)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

// Dispatch ids follow the order of the map: properties 1 to 18, methods 19
// to 28.
BEGIN_DISPATCH_MAP(CScheduleCtrl, COleControl)
DISP_PROPERTY_NOTIFY(CScheduleCtrl, "Profile", m_profile, OnProfileChanged, VT_BSTR)
DISP_PROPERTY_NOTIFY(CScheduleCtrl, "Band", m_band, OnBandChanged, VT_I2)
DISP_PROPERTY_NOTIFY(CScheduleCtrl, "BandFirstDay", m_bandFirstDay, OnBandFirstDayChanged, VT_I2)
DISP_PROPERTY_NOTIFY(CScheduleCtrl, "BandLastDay", m_bandLastDay, OnBandLastDayChanged, VT_I2)
DISP_PROPERTY_NOTIFY(CScheduleCtrl, "BandStartHour", m_bandStartHour, OnBandStartHourChanged, VT_I2)
DISP_PROPERTY_NOTIFY(CScheduleCtrl, "BandEndHour", m_bandEndHour, OnBandEndHourChanged, VT_I2)
DISP_PROPERTY_NOTIFY(CScheduleCtrl, "ProfileCount", m_profileCount, OnProfileCountChanged, VT_I2)
DISP_PROPERTY_NOTIFY(CScheduleCtrl, "BandCount", m_bandCount, OnBandCountChanged, VT_I2)
DISP_PROPERTY_NOTIFY(CScheduleCtrl, "ProfileAction", m_profileAction, OnProfileActionChanged, VT_I2)
DISP_PROPERTY_NOTIFY(CScheduleCtrl, "ProfileClear", m_profileClear, OnProfileClearChanged, VT_BOOL)
DISP_PROPERTY_NOTIFY(CScheduleCtrl, "ProfileDelay", m_profileDelay, OnProfileDelayChanged, VT_I4)
DISP_PROPERTY_NOTIFY(CScheduleCtrl, "ProfileWait", m_profileWait, OnProfileWaitChanged, VT_I4)
DISP_PROPERTY_NOTIFY(CScheduleCtrl, "BandTimer", m_bandTimer, OnBandTimerChanged, VT_I4)
DISP_PROPERTY_NOTIFY(CScheduleCtrl, "ProfileTimer", m_profileTimer, OnProfileTimerChanged, VT_I4)
DISP_PROPERTY_NOTIFY(CScheduleCtrl, "BandStartMinute", m_bandStartMinute, OnBandStartMinuteChanged, VT_I2)
DISP_PROPERTY_NOTIFY(CScheduleCtrl, "BandEndMinute", m_bandEndMinute, OnBandEndMinuteChanged, VT_I2)
DISP_PROPERTY_NOTIFY(CScheduleCtrl, "BandAction", m_bandAction, OnBandActionChanged, VT_I2)
DISP_PROPERTY_NOTIFY(CScheduleCtrl, "Type", m_type, OnTypeChanged, VT_I4)
DISP_FUNCTION(CScheduleCtrl, "DeleteProfile", DeleteProfile, VT_BOOL, VTS_BSTR VTS_I4)
DISP_FUNCTION(CScheduleCtrl, "AddIMTProfile", AddIMTProfile, VT_BOOL, VTS_BSTR VTS_I4)
DISP_FUNCTION(CScheduleCtrl, "AddCallBlockingProfile", AddCallBlockingProfile, VT_BOOL,
              VTS_BSTR VTS_I2 VTS_BOOL)
DISP_FUNCTION(CScheduleCtrl, "AddCallbackProfile", AddCallbackProfile, VT_BOOL, VTS_BSTR VTS_I2 VTS_I4 VTS_I4)
DISP_FUNCTION(CScheduleCtrl, "AddCallBlockingBand", AddCallBlockingBand, VT_BOOL,
              VTS_BSTR VTS_I2 VTS_I2 VTS_I2 VTS_I2 VTS_I2 VTS_I2 VTS_I2)
DISP_FUNCTION(CScheduleCtrl, "AddCallbackBand", AddCallbackBand, VT_BOOL,
              VTS_BSTR VTS_I2 VTS_I2 VTS_I2 VTS_I2 VTS_I2 VTS_I2 VTS_I2)
DISP_FUNCTION(CScheduleCtrl, "DeleteBand", DeleteBand, VT_BOOL, VTS_BSTR VTS_I4 VTS_I4)
// By-reference parameters: answered by OnInvokeByReference.
{"GetProfileType", DISPATCH_METHOD, VT_BOOL, VTS_I2 VTS_PBSTR VTS_PI2, nullptr, nullptr},
    DISP_FUNCTION(CScheduleCtrl, "AddIMTBand", AddIMTBand, VT_BOOL,
                  VTS_BSTR VTS_I2 VTS_I2 VTS_I2 VTS_I2 VTS_I2 VTS_I2 VTS_I4)
        DISP_FUNCTION(CScheduleCtrl, "DeleteAllProfiles", DeleteAllProfiles, VT_EMPTY, VTS_NONE)
            END_DISPATCH_MAP()

                CScheduleCtrl::CScheduleCtrl()
{
    // Builds the static table of day names once, before the first draw needs it.
    GetDayNames();
    SetInitialSize(300, 200);
    // Draws the selected band's tracker with its resize handles and hatched border inside the
    // rectangle.
    m_tracker.m_nStyle = CRectTracker::resizeInside | CRectTracker::hatchInside;
}

CScheduleCtrl::~CScheduleCtrl()
{
    // The control owns every profile in m_profiles and frees them here.
    DestroyProfiles();
}

const std::array<CString, 7>& CScheduleCtrl::GetDayNames()
{
    // Function-local static, so the locale is read once per process and later locale changes are
    // not seen.
    static const std::array<CString, 7> names = []
    {
        // The user's locale, whatever the program's own LC_TIME is.
        locale_t locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
        if (locale == static_cast<locale_t>(0))
            locale = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
        // ABDAY_1 is Sunday, so the table starts with Monday: index 0 (the first grid row) is
        // Monday and index 6 is Sunday.
        std::array<CString, 7> days = {DayName(locale, ABDAY_2), DayName(locale, ABDAY_3),
                                       DayName(locale, ABDAY_4), DayName(locale, ABDAY_5),
                                       DayName(locale, ABDAY_6), DayName(locale, ABDAY_7),
                                       DayName(locale, ABDAY_1)};
        if (locale != static_cast<locale_t>(0))
            freelocale(locale);
        return days;
    }();
    return names;
}

void CScheduleCtrl::DestroyProfiles()
{
    // Frees each profile and nulls both selection pointers so nothing keeps pointing at freed
    // objects; the displayed properties are left to the callers.
    for (CISDNProfile* profile : m_profiles)
        delete profile;
    m_profiles.clear();
    m_pSelectedProfile = nullptr;
    m_pSelectedBand = nullptr;
}

CString CScheduleCtrl::SelectedProfileName() const
{
    return m_pSelectedProfile != nullptr ? m_pSelectedProfile->GetName() : CString();
}

CISDNProfile* CScheduleCtrl::FindProfile(LPCTSTR name, long type) const
{
    // A profile matches only on both type and name, so the same name under two types gives two
    // distinct profiles; with duplicates the earliest added is returned.
    for (CISDNProfile* profile : m_profiles)
        if (profile->GetType() == type && profile->GetName() == name)
            return profile;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Methods

BOOL CScheduleCtrl::AddProfile(CISDNProfile* profile, LPCTSTR name)
{
    // Takes ownership of the profile and appends it without checking whether the name already
    // exists, so this always returns TRUE.
    profile->SetName(name);
    m_profiles.push_back(profile);
    m_profileCount = static_cast<short>(m_profiles.size());
    SetModifiedFlag();
    return TRUE;
}

BOOL CScheduleCtrl::AddIMTProfile(LPCTSTR Name, long DefaultTimer)
{
    auto* profile = new CISDNIMTProfile;
    // The long timer is narrowed to int when stored.
    profile->timer = static_cast<int>(DefaultTimer);
    return AddProfile(profile, Name);
}

BOOL CScheduleCtrl::AddCallBlockingProfile(LPCTSTR Name, short Action, BOOL ClearActive)
{
    auto* profile = new CISDNCallBlockingProfile;
    profile->action = Action;
    profile->clearActiveCalls = ClearActive;
    return AddProfile(profile, Name);
}

BOOL CScheduleCtrl::AddCallbackProfile(LPCTSTR Name, short Action, long Delay, long Wait)
{
    auto* profile = new CISDNCallbackProfile;
    profile->action = Action;
    profile->delay = static_cast<int>(Delay);
    profile->wait = static_cast<int>(Wait);
    return AddProfile(profile, Name);
}

BOOL CScheduleCtrl::AddBandTo(LPCTSTR profileName, long type, CISDNBand* band, short firstDay, short lastDay,
                              short startHour, short startMinute, short endHour, short endMinute)
{
    // Owns the band until a profile accepts it, so every FALSE return frees it. Days must lie in
    // 0..6 and hours in 0..24; minutes are not checked. For example, AddIMTBand("A", 0, 4, 8, 0,
    // 17, 30, 60) puts a band from the first to the fifth row, 8:00 to 17:30, into the IMT profile
    // "A" if one exists.
    std::unique_ptr<CISDNBand> owned(band);
    CISDNProfile* profile = FindProfile(profileName, type);
    if (profile == nullptr || !IsDay(firstDay) || !IsDay(lastDay) || !IsHour(startHour) || !IsHour(endHour))
        return FALSE;
    band->SetTimes(firstDay, lastDay, startHour, startMinute, endHour, endMinute);
    // The profile can refuse the band; the band is then freed by the unique_ptr.
    if (!profile->AddBand(band))
        return FALSE;
    owned.release();
    // BandCount only ever reflects the selected profile, so other profiles' counts are not
    // tracked.
    if (profile == m_pSelectedProfile)
        m_bandCount = static_cast<short>(profile->GetBandCount());
    InvalidateControl();
    return TRUE;
}

BOOL CScheduleCtrl::AddIMTBand(LPCTSTR Profile, short FirstDay, short LastDay, short StartHour,
                               short StartMinute, short EndHour, short EndMinute, long TimerSeconds)
{
    auto* band = new CISDNIMTBand;
    band->timer = static_cast<int>(TimerSeconds);
    return AddBandTo(Profile, PROFILE_TYPE_IMT, band, FirstDay, LastDay, StartHour, StartMinute, EndHour,
                     EndMinute);
}

BOOL CScheduleCtrl::AddCallBlockingBand(LPCTSTR Profile, short FirstDay, short LastDay, short StartHour,
                                        short StartMinute, short EndHour, short EndMinute, short Action)
{
    auto* band = new CISDNCallBlockingBand;
    band->action = Action;
    return AddBandTo(Profile, PROFILE_TYPE_CALLBLOCKING, band, FirstDay, LastDay, StartHour, StartMinute,
                     EndHour, EndMinute);
}

BOOL CScheduleCtrl::AddCallbackBand(LPCTSTR Profile, short FirstDay, short LastDay, short StartHour,
                                    short StartMinute, short EndHour, short EndMinute, short Action)
{
    auto* band = new CISDNCallbackBand;
    band->action = Action;
    return AddBandTo(Profile, PROFILE_TYPE_CALLBACK, band, FirstDay, LastDay, StartHour, StartMinute, EndHour,
                     EndMinute);
}

void CScheduleCtrl::DropSelectionOf(const CISDNProfile* profile)
{
    // Called before a profile is deleted. It clears the band selection if the selected band
    // belongs to that profile, then the profile selection, so neither pointer outlives the
    // profile.
    for (int n = 0; profile != nullptr && n < profile->GetBandCount(); ++n)
        if (profile->GetBand(n) == m_pSelectedBand)
        {
            m_pSelectedBand = nullptr;
            m_band = -1;
            m_tracker.m_rect.SetRectEmpty();
        }
    if (profile != nullptr && profile == m_pSelectedProfile)
    {
        m_pSelectedProfile = nullptr;
        m_profile.Empty();
        // FALSE keeps the type and resets only the profile and band properties to -1.
        ResetSelection(FALSE);
    }
}

BOOL CScheduleCtrl::DeleteProfile(LPCTSTR Name, long Type)
{
    // A profile named "DEFAULT" cannot be removed here under any type; DeleteAllProfiles still
    // removes it.
    if (CString(Name) == "DEFAULT")
        return FALSE;
    CISDNProfile* profile = FindProfile(Name, Type);
    if (profile == nullptr)
        return FALSE;
    // The selection is dropped before the delete so the pointers never refer to freed memory;
    // std::erase then removes every copy of the pointer from the list.
    DropSelectionOf(profile);
    std::erase(m_profiles, profile);
    delete profile;
    InvalidateControl();
    m_profileCount = static_cast<short>(m_profiles.size());
    SetModifiedFlag();
    return TRUE;
}

BOOL CScheduleCtrl::DeleteBand(LPCTSTR Profile, long Type, long Index)
{
    CISDNProfile* profile = FindProfile(Profile, Type);
    if (profile == nullptr)
        return FALSE;
    CISDNBand* removed = profile->GetBand(static_cast<int>(Index));
    // Clears the selection before the band leaves the profile, so m_pSelectedBand never refers to
    // a removed band.
    if (removed != nullptr && removed == m_pSelectedBand)
    {
        m_pSelectedBand = nullptr;
        m_band = -1;
    }
    profile->DeleteBand(static_cast<int>(Index));
    // m_band is read again from the selected band's own index field after the removal instead of
    // keeping the old number.
    if (m_pSelectedBand != nullptr && profile == m_pSelectedProfile)
        m_band = static_cast<short>(m_pSelectedBand->index);
    if (profile == m_pSelectedProfile)
        m_bandCount = static_cast<short>(profile->GetBandCount());
    InvalidateControl();
    m_tracker.m_rect.SetRectEmpty();
    // Returns TRUE whenever the profile was found, whatever the index was.
    return TRUE;
}

BOOL CScheduleCtrl::GetProfileType(short Index, CString* Name, short* Type)
{
    // Index is a position in m_profiles, which keeps insertion order; it must lie in 0..count-1.
    if (Index < 0 || Index >= GetProfileCount())
        return FALSE;
    *Name = m_profiles[static_cast<size_t>(Index)]->GetName();
    *Type = static_cast<short>(m_profiles[static_cast<size_t>(Index)]->GetType());
    return TRUE;
}

BOOL CScheduleCtrl::OnInvokeByReference(DISPID id, std::vector<ipc::Variant>& arguments, ipc::Variant& result,
                                        HRESULT& hr)
{
    // 26 is GetProfileType's place in the dispatch map: 18 properties, then DeleteProfile as 19
    // through DeleteBand as 25. Any other id is left unhandled with FALSE.
    if (id != 26)
        return FALSE;
    // GetProfileType (Index, Name, Type): the name and type come back in the
    // second and third arguments.
    ipc::Variant index;
    if (arguments.size() != 3)
        hr = DISP_E_BADPARAMCOUNT;
    else if (!afxdisp::Coerce(arguments[0], VT_I2, index))
        hr = DISP_E_TYPEMISMATCH;
    else
    {
        CString name;
        short type = 0;
        BOOL found = GetProfileType(static_cast<short>(index.lVal), &name, &type);
        // The by-reference name and type are written only when the index is valid; otherwise they
        // stay as the caller passed them and the result is false.
        if (found)
        {
            arguments[1] = ipc::Variant::Text(static_cast<LPCTSTR>(name));
            arguments[2] = ipc::ShortValue(type);
        }
        result = ipc::Variant::Bool(found != FALSE);
        // Once the call is recognised it returns TRUE on every path; errors travel in hr and a
        // missing profile only in the false result.
        hr = S_OK;
    }
    return TRUE;
}

void CScheduleCtrl::DeleteAllProfiles()
{
    // Frees every profile, including "DEFAULT", and clears both selection pointers before the name
    // and band properties are emptied.
    DestroyProfiles();
    m_profile.Empty();
    m_band = -1;
    m_tracker.m_rect.SetRectEmpty();
}

void CScheduleCtrl::AboutBox()
{
    CDialog dialog(IDD_ABOUTBOX_SCHEDULE, this);
    dialog.DoModal();
}

// ---------------------------------------------------------------------------
// Selection and notifications

void CScheduleCtrl::ResetSelection(BOOL bFull)
{
    // TRUE also forgets the selected profile and the type; FALSE keeps the profile selected and
    // clears only the band selection and the values shown, -1 meaning no value.
    if (bFull)
    {
        m_pSelectedProfile = nullptr;
        m_profile.Empty();
        m_type = 0;
    }
    m_pSelectedBand = nullptr;
    m_profileCount = static_cast<short>(m_profiles.size());
    m_band = m_bandFirstDay = m_bandLastDay = m_bandStartHour = m_bandEndHour = -1;
    m_bandTimer = -1;
    m_bandCount = -1;
    m_profileTimer = -1;
    m_profileAction = -1;
    m_profileClear = -1;
    m_profileDelay = m_profileWait = -1;
    m_tracker.m_rect.SetRectEmpty();
}

void CScheduleCtrl::LoadBandProperties()
{
    // Only reads from a band that belongs to a selected profile. The timer or the action is set
    // depending on the band's kind; the other keeps its last value.
    if (m_pSelectedProfile == nullptr || m_pSelectedBand == nullptr)
        return;
    CISDNBand* band = m_pSelectedBand;
    m_bandFirstDay = static_cast<short>(band->firstDay);
    m_bandLastDay = static_cast<short>(band->lastDay);
    m_bandStartHour = static_cast<short>(band->startHour);
    m_bandStartMinute = static_cast<short>(band->startMinute);
    m_bandEndHour = static_cast<short>(band->endHour);
    m_bandEndMinute = static_cast<short>(band->endMinute);
    if (auto* imt = dynamic_cast<CISDNIMTBand*>(band))
        m_bandTimer = imt->timer;
    else if (auto* blocking = dynamic_cast<CISDNCallBlockingBand*>(band))
        m_bandAction = static_cast<short>(blocking->action);
    else if (auto* callback = dynamic_cast<CISDNCallbackBand*>(band))
        m_bandAction = static_cast<short>(callback->action);
}

void CScheduleCtrl::OnTypeChanged()
{
    // Profiles are looked up by name and type together, so a new type invalidates the selected
    // profile name.
    m_profile.Empty();
    m_pSelectedProfile = nullptr;
    SetModifiedFlag();
    InvalidateControl();
}

void CScheduleCtrl::OnProfileChanged()
{
    // Type 0 selects nothing. Otherwise the lookup uses the current Type, so a container must set
    // Type before Profile. For example, Type set to the IMT type and then Profile "A" selects IMT
    // profile "A" and fills BandCount and ProfileTimer; an unknown name leaves every value at -1.
    if (m_type != 0)
    {
        m_pSelectedProfile = FindProfile(m_profile, m_type);
        // Clears the band selection and the values shown first, so only the fields of the
        // profile's kind are filled again below.
        ResetSelection(FALSE);
        if (CISDNProfile* profile = m_pSelectedProfile)
        {
            m_bandCount = static_cast<short>(profile->GetBandCount());
            if (auto* imt = dynamic_cast<CISDNIMTProfile*>(profile))
                m_profileTimer = imt->timer;
            else if (auto* blocking = dynamic_cast<CISDNCallBlockingProfile*>(profile))
            {
                m_profileAction = static_cast<short>(blocking->action);
                m_profileClear = blocking->clearActiveCalls;
            }
            else if (auto* callback = dynamic_cast<CISDNCallbackProfile*>(profile))
            {
                m_profileAction = static_cast<short>(callback->action);
                m_profileDelay = callback->delay;
                m_profileWait = callback->wait;
            }
        }
    }
    else
    {
        m_profile.Empty();
        m_pSelectedProfile = nullptr;
        m_bandCount = 0;
    }
    SetModifiedFlag();
    InvalidateControl();
}

void CScheduleCtrl::OnBandChanged()
{
    // m_band is an index into the selected profile; -1 or no selected profile clears the band
    // selection and its properties.
    if (m_band == -1 || m_pSelectedProfile == nullptr)
        ResetSelection(FALSE);
    else
    {
        m_pSelectedBand = m_pSelectedProfile->GetBand(m_band);
        LoadBandProperties();
    }
    SetModifiedFlag();
}

namespace
{
// Stores a container's day or hour into the band when it is in range;
// otherwise the property shows the band's value again.
void StoreInto(short& property, int& field, bool valid)
{
    // A rejected value is undone in the property. For example, BandFirstDay set to 9 fails IsDay
    // and the property shows the band's stored first day again.
    if (valid)
        field = property;
    else
        property = static_cast<short>(field);
}
} // namespace

void CScheduleCtrl::OnBandFirstDayChanged()
{
    // Only a selected band takes the value; with no band selected, the property keeps whatever was
    // written and nothing is checked or drawn.
    if (m_pSelectedProfile != nullptr && m_pSelectedBand != nullptr)
    {
        StoreInto(m_bandFirstDay, m_pSelectedBand->firstDay, IsDay(m_bandFirstDay));
        InvalidateControl();
    }
    SetModifiedFlag();
}

void CScheduleCtrl::OnBandLastDayChanged()
{
    if (m_pSelectedProfile != nullptr && m_pSelectedBand != nullptr)
    {
        StoreInto(m_bandLastDay, m_pSelectedBand->lastDay, IsDay(m_bandLastDay));
        InvalidateControl();
    }
    SetModifiedFlag();
}

void CScheduleCtrl::OnBandStartHourChanged()
{
    if (m_pSelectedProfile != nullptr && m_pSelectedBand != nullptr)
    {
        StoreInto(m_bandStartHour, m_pSelectedBand->startHour, IsHour(m_bandStartHour));
        InvalidateControl();
    }
    SetModifiedFlag();
}

void CScheduleCtrl::OnBandEndHourChanged()
{
    if (m_pSelectedProfile != nullptr && m_pSelectedBand != nullptr)
    {
        StoreInto(m_bandEndHour, m_pSelectedBand->endHour, IsHour(m_bandEndHour));
        InvalidateControl();
    }
    SetModifiedFlag();
}

void CScheduleCtrl::OnBandStartMinuteChanged()
{
    // Minutes are copied as they are; only days and hours pass through the range checks in
    // StoreInto.
    if (m_pSelectedProfile != nullptr && m_pSelectedBand != nullptr)
        m_pSelectedBand->startMinute = m_bandStartMinute;
    SetModifiedFlag();
}

void CScheduleCtrl::OnBandEndMinuteChanged()
{
    if (m_pSelectedProfile != nullptr && m_pSelectedBand != nullptr)
        m_pSelectedBand->endMinute = m_bandEndMinute;
    SetModifiedFlag();
}

void CScheduleCtrl::OnBandTimerChanged()
{
    // The timer is stored only when both the band and the selected profile are of the IMT kind;
    // otherwise the write is dropped and the modified flag is not set.
    if (auto* band = dynamic_cast<CISDNIMTBand*>(m_pSelectedBand);
        band != nullptr && dynamic_cast<CISDNIMTProfile*>(m_pSelectedProfile) != nullptr)
    {
        band->timer = static_cast<int>(m_bandTimer);
        SetModifiedFlag();
        InvalidateControl();
    }
}

void CScheduleCtrl::OnBandActionChanged()
{
    // Only call-blocking and callback bands have an action; an IMT band or no band returns without
    // marking the control modified.
    if (m_pSelectedProfile == nullptr)
        return;
    if (auto* blocking = dynamic_cast<CISDNCallBlockingBand*>(m_pSelectedBand))
        blocking->action = m_bandAction;
    else if (auto* callback = dynamic_cast<CISDNCallbackBand*>(m_pSelectedBand))
        callback->action = m_bandAction;
    else
        return;
    SetModifiedFlag();
}

void CScheduleCtrl::OnProfileTimerChanged()
{
    // Each profile handler below writes only into a selected profile of its own kind, and sets the
    // modified flag only then.
    if (auto* imt = dynamic_cast<CISDNIMTProfile*>(m_pSelectedProfile))
    {
        imt->timer = static_cast<int>(m_profileTimer);
        SetModifiedFlag();
    }
}

void CScheduleCtrl::OnProfileActionChanged()
{
    // Only a call-blocking profile takes the action in this handler.
    if (auto* blocking = dynamic_cast<CISDNCallBlockingProfile*>(m_pSelectedProfile))
    {
        blocking->action = m_profileAction;
        SetModifiedFlag();
    }
}

void CScheduleCtrl::OnProfileClearChanged()
{
    if (auto* blocking = dynamic_cast<CISDNCallBlockingProfile*>(m_pSelectedProfile))
    {
        blocking->clearActiveCalls = m_profileClear;
        SetModifiedFlag();
    }
}

void CScheduleCtrl::OnProfileDelayChanged()
{
    if (auto* callback = dynamic_cast<CISDNCallbackProfile*>(m_pSelectedProfile))
    {
        callback->delay = static_cast<int>(m_profileDelay);
        SetModifiedFlag();
    }
}

void CScheduleCtrl::OnProfileWaitChanged()
{
    if (auto* callback = dynamic_cast<CISDNCallbackProfile*>(m_pSelectedProfile))
    {
        callback->wait = static_cast<int>(m_profileWait);
        SetModifiedFlag();
    }
}

void CScheduleCtrl::OnProfileCountChanged()
{
    // Writes to ProfileCount are overwritten with the real number of profiles, so the property
    // acts as read-only.
    m_profileCount = static_cast<short>(m_profiles.size());
    SetModifiedFlag();
}

void CScheduleCtrl::OnBandCountChanged()
{
    // Likewise rewritten, to the selected profile's band count, or -1 when no profile is selected.
    m_bandCount = m_pSelectedProfile != nullptr ? static_cast<short>(m_pSelectedProfile->GetBandCount()) : -1;
    SetModifiedFlag();
}

// ---------------------------------------------------------------------------
// Layout and drawing

void CScheduleCtrl::Layout(int cx, int cy)
{
    // Eight rows: row 0 holds the hour labels and rows 1 to 7 the days. For a 300x200 client, the
    // row height is 25, the bar height 21 and the column width (300 - 40) / 24 = 10.83.
    m_rowHeight = cy / 8;
    m_barHeight = m_rowHeight - 4;
    m_columnWidth = static_cast<double>(cx - kLeftMargin - kRightMargin) / kHours;
}

int CScheduleCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (COleControl::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect client;
    GetClientRect(&client);
    // Sizes the grid at creation so drawing and clicks have row and column sizes even before any
    // WM_SIZE arrives.
    Layout(client.Width(), client.Height());
    return 0;
}

void CScheduleCtrl::OnSize(UINT nType, int cx, int cy)
{
    COleControl::OnSize(nType, cx, cy);
    Layout(cx, cy);
    InvalidateControl();
}

void CScheduleCtrl::OnDraw(CDC* pDC, const CRect& rcBounds, const CRect&)
{
    const int left = rcBounds.left;
    const int top = rcBounds.top;
    pDC->FillSolidRect(rcBounds, TranslateColor(m_clrBackColor));
    COLORREF oldText = pDC->SetTextColor(TranslateColor(m_clrForeColor));
    int oldMode = pDC->SetBkMode(TRANSPARENT);
    CFont* oldFont = SelectStockFont(pDC);
    // The 3-D frame: shadow at the top left, highlight at the bottom right.
    pDC->FillSolidRect(CRect(left, top, rcBounds.right, top + 1), kButtonShadow);
    pDC->FillSolidRect(CRect(left, top, left + 1, rcBounds.bottom), kButtonShadow);
    pDC->FillSolidRect(CRect(left, rcBounds.bottom - 1, rcBounds.right, rcBounds.bottom), kButtonHighlight);
    pDC->FillSolidRect(CRect(rcBounds.right - 1, top, rcBounds.right, rcBounds.bottom), kButtonHighlight);

    // The bar height falls below 5 once the row height is under 9, that is when the height is
    // under 72 pixels; 71 gives a row of 8 and a bar of 4, and only the message is drawn.
    if (m_barHeight < 5 || rcBounds.Width() < kLeftMargin)
    {
        pDC->TextOut(left + 10, top + 10, CString("Control too small"));
    }
    else
    {
        // The column width truncated to whole pixels, used only to test whether a label fits.
        const int column = static_cast<int>(m_columnWidth);
        for (int hour = 1; hour <= kHours; ++hour)
        {
            // The line for hour h sits at the right edge of column h; with a column width of
            // 10.83, hour 1 is at left + 45. It runs from near the bottom of the label row to the
            // bottom of the grid.
            int x = left + static_cast<int>(kLeftMargin + hour * m_columnWidth);
            pDC->MoveTo(x, top + m_barHeight - 5);
            pDC->LineTo(x, top + 8 * m_rowHeight);
            CString label;
            label.Format("%02d", hour);
            double halfSpan = 0.5;
            // A label normally spans one column centred on its line. When "01" is wider than a
            // column, only every third hour is labelled, over two columns: hour 3 spans from 2.0
            // to 4.0 column widths past the margin.
            if (pDC->GetTextExtent(label).cx > column)
            {
                // Too narrow for every label: every third hour over two columns.
                if (hour % 3 != 0)
                    continue;
                halfSpan = 1.0;
            }
            CRect labelRect(left + static_cast<int>(kLeftMargin + (hour - halfSpan) * m_columnWidth), top,
                            left + static_cast<int>(kLeftMargin + (hour + halfSpan) * m_columnWidth),
                            top + m_barHeight);
            pDC->DrawText(label, labelRect, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
        }
        const std::array<CString, 7>& days = GetDayNames();
        for (int day = 0; day < kDays; ++day)
        {
            int row = day + 1;
            // The day name sits at the top of its row, and the empty bar spans from the left
            // margin to the right margin with the bar height.
            pDC->TextOut(left + 5, top + row * m_rowHeight, days[static_cast<size_t>(day)]);
            pDC->Rectangle(left + kLeftMargin, top + row * m_rowHeight,
                           left + rcBounds.Width() - kRightMargin, top + row * m_rowHeight + m_barHeight);
            auto drawBands = [&](CISDNProfile* profile)
            {
                for (int n = 0; n < profile->GetBandCount(); ++n)
                {
                    CISDNBand* band = profile->GetBand(n);
                    // A band is drawn on every row from firstDay to lastDay inclusive, so a band
                    // from day 0 to day 4 appears on five rows.
                    if (band->firstDay <= day && day <= band->lastDay)
                        band->Draw(pDC, rcBounds, row, m_columnWidth, m_rowHeight);
                }
            };
            // With a selected profile only its bands are shown; otherwise the bands of all
            // profiles are drawn over each other.
            if (m_pSelectedProfile != nullptr)
                drawBands(m_pSelectedProfile);
            else
                for (CISDNProfile* profile : m_profiles)
                    drawBands(profile);
        }
        // Drawn after the bands so the selection frame stays on top.
        m_tracker.Draw(pDC);
    }
    // Restores the font, background mode and text colour changed at the start.
    pDC->SelectObject(oldFont);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldText);
}

// ---------------------------------------------------------------------------
// Mouse

BOOL CScheduleCtrl::HasUsableGrid() const
{
    // CellFromPoint divides by both sizes, and a column under one pixel wide would make the
    // truncated half-column test meaningless, so both must be at least 1.
    return m_rowHeight > 0 && static_cast<int>(m_columnWidth) > 0;
}

CScheduleCtrl::Cell CScheduleCtrl::CellFromPoint(CPoint point) const
{
    Cell cell;
    if (!HasUsableGrid())
        return cell;
    // Row 1 maps to day 0 and the result is clamped to 0..6. With a row height of 25, y = 25 gives
    // day 0, y = 49 gives day 1, and y = 10 gives -14 / 25, which truncates to 0.
    cell.day = std::clamp((point.y - m_rowHeight + 1) / m_rowHeight, 0, kDays - 1);
    // The offset is measured from one pixel left of the grid edge, so x = 34 is offset 0.
    double offset = point.x - (kLeftMargin - 1);
    int hour = static_cast<int>(offset / m_columnWidth);
    // The half of the hour's own column the point lies in, judged with the
    // column width truncated to whole pixels.
    double inColumn = offset - hour * m_columnWidth;
    cell.hour = hour;
    // For example, with a column width of 10.83, x = 50 gives offset 16, hour 1 and 5.17 pixels
    // into the column, which is more than 10 / 2 = 5, so the cell is 1:30.
    cell.minute = inColumn > static_cast<int>(m_columnWidth) / 2.0 ? 30 : 0;
    // Points left of the grid give 0:00, and points past the last column give 24:00 rather than an
    // hour out of range.
    if (offset < 0 || hour < 0)
    {
        cell.hour = 0;
        cell.minute = 0;
    }
    else if (hour >= kHours)
    {
        cell.hour = kHours;
        cell.minute = 0;
    }
    return cell;
}

void CScheduleCtrl::BandFromRect(const CRect& rect, Cell& start, Cell& end) const
{
    start = CellFromPoint(CPoint(rect.left, rect.top));
    end = CellFromPoint(CPoint(rect.right, rect.bottom));
    // A band of zero length is widened to one hour only at the edges: both ends at 0:00 make 0:00
    // to 1:00, and both at 24:00 make 23:00 to 24:00. Equal ends elsewhere are left as they are.
    if (start.hour == end.hour && start.minute == end.minute)
    {
        if (end.hour == 0 && end.minute == 0)
            end.hour = 1;
        else if (start.hour == kHours && start.minute == 0)
            start.hour = kHours - 1;
    }
}

CISDNBand* CScheduleCtrl::HitBand(CPoint point)
{
    CRect client;
    GetClientRect(&client);
    CISDNBand* found = nullptr;
    // The caller must have a selected profile. Rectangles are recomputed first, because the client
    // size may have changed since the last layout.
    for (int n = 0; n < m_pSelectedProfile->GetBandCount(); ++n)
        m_pSelectedProfile->GetBand(n)->CalcRect(client, m_columnWidth, m_rowHeight);
    // Searches from the last band to the first so the band drawn last, which lies on top, wins;
    // every other band has its hit flag cleared.
    for (int n = m_pSelectedProfile->GetBandCount() - 1; n >= 0; --n)
    {
        CISDNBand* band = m_pSelectedProfile->GetBand(n);
        if (found == nullptr && band->HitTest(point))
            found = band;
        else
            band->hit = FALSE;
    }
    return found;
}

void CScheduleCtrl::OnLButtonDown(UINT, CPoint point)
{
    SetFocus();
    if (m_pSelectedProfile == nullptr || !HasUsableGrid())
        return;
    CISDNBand* band = HitBand(point);
    if (band == nullptr)
    {
        // A click on empty space still fires ClickBand, with index -1, and removes the tracker.
        FireEvent(DISPID_CLICKBAND,
                  {ipc::Variant::Text(static_cast<LPCTSTR>(SelectedProfileName())), ipc::ShortValue(-1)});
        m_tracker.m_rect.SetRectEmpty();
        InvalidateControl();
        return;
    }
    m_pSelectedBand = band;
    m_tracker.m_rect = band->rect;
    LoadBandProperties();
    InvalidateControl();
    // Whether the press started inside the rectangle (a move) has to be known before Track changes
    // the rectangle.
    BOOL bMove = m_tracker.HitTest(point) == CRectTracker::hitMiddle;
    CISDNProfile* profile = m_pSelectedProfile;
    BOOL bChanged = m_tracker.Track(this, point);
    // The container may have changed the selection while the mouse was held.
    if (profile != m_pSelectedProfile || band != m_pSelectedBand)
    {
        InvalidateControl();
        return;
    }
    // When Track reports FALSE, the press counts as a plain click on the band.
    if (!bChanged)
    {
        FireEvent(DISPID_CLICKBAND, {ipc::Variant::Text(static_cast<LPCTSTR>(SelectedProfileName())),
                                     ipc::ShortValue(static_cast<short>(band->index))});
        InvalidateControl();
        return;
    }
    Cell start;
    Cell end;
    BandFromRect(m_tracker.m_rect, start, end);
    if (bMove)
    {
        // A move keeps the band's length in days and stays within the week.
        int length = band->lastDay - band->firstDay;
        if (end.day - start.day != length)
            end.day = start.day + length;
        if (end.day > kDays - 1)
        {
            start.day -= end.day - (kDays - 1);
            end.day = kDays - 1;
        }
        start.day = std::max(start.day, 0);
    }
    // The new times are stored, then the band's rectangle is recalculated from them and the
    // tracker is moved to that grid-aligned rectangle before BandChanged fires.
    band->SetTimes(start.day, end.day, start.hour, start.minute, end.hour, end.minute);
    LoadBandProperties();
    CRect client;
    GetClientRect(&client);
    band->CalcRect(client, m_columnWidth, m_rowHeight);
    m_tracker.m_rect = band->rect;
    FireEvent(DISPID_BANDCHANGED, {ipc::Variant::Text(static_cast<LPCTSTR>(SelectedProfileName())),
                                   ipc::ShortValue(static_cast<short>(band->index))});
    InvalidateControl();
}

void CScheduleCtrl::OnLButtonDblClk(UINT, CPoint point)
{
    SetFocus();
    if (m_pSelectedProfile == nullptr || !HasUsableGrid())
        return;
    // A double-click also selects the band under the pointer; a miss removes the tracker but keeps
    // the current band selection.
    if (CISDNBand* band = HitBand(point))
    {
        m_pSelectedBand = band;
        m_tracker.m_rect = band->rect;
        LoadBandProperties();
        FireEvent(DISPID_DBLCLICKBAND, {ipc::Variant::Text(static_cast<LPCTSTR>(m_profile)),
                                        ipc::ShortValue(static_cast<short>(band->index))});
    }
    else
        m_tracker.m_rect.SetRectEmpty();
    InvalidateControl();
}

void CScheduleCtrl::OnMouseMove(UINT, CPoint point)
{
    // Shows the resize or move cursor for whatever part of the tracker lies under the pointer.
    m_tracker.SetCursor(this, m_tracker.HitTest(point));
}

// ---------------------------------------------------------------------------
// Persistence, reset and pages

void CScheduleCtrl::DoPropExchange(CPropExchange* pPX)
{
    // The property-set version 1.0 and the stock properties; nothing else
    // of the control is kept.
    ExchangeVersion(pPX, MAKELONG_VERSION(1, 0));
    ExchangeStockProps(pPX);
}

void CScheduleCtrl::OnResetState()
{
    // Profiles are not persisted, so a reset frees them all and clears the selection fully,
    // including Type, after the base class resets the stock properties.
    COleControl::OnResetState();
    DestroyProfiles();
    ResetSelection(TRUE);
}

void CScheduleCtrl::CreatePropertyPages(std::vector<std::unique_ptr<CPropertyPage>>& pages)
{
    // The control's three pages are added first, then the list is passed to the base class.
    pages.push_back(std::make_unique<CSchedulePropPage>());
    pages.push_back(std::make_unique<CIMTProfilePage>());
    pages.push_back(std::make_unique<CCallBlockingProfilePage>());
    COleControl::CreatePropertyPages(pages);
}
