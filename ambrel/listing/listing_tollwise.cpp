// The Tollwise section: the call-cost time profiles of the three kinds with
// their bands (12/106), the profiles of each dial circuit (12/107), and the
// router-wide and per-circuit call budgets (52/1, 52/2). Every text is a
// literal.
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingsupport.h"
#include "sram/records/budget/budgetrecords.h"
#include "sram/records/wan/profilerecords.h"

#include <unordered_map>

namespace
{
// Each value is matched against a profile's get_flags() to decide which subsection lists the
// profile. It also decides whether band attributes print as a timer number or as an action word.
enum ProfileKind : WORD
{
    InitialMinimumCallTimer = 0,
    CallBlocking = 1,
    Callback = 2,
};

// Indexed by a band's stored day value through Word, so 0 prints "Monday" and 6 prints "Sunday". A
// value of 7 or more prints as its number.
const char* const kDayNames[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                 "Friday", "Saturday", "Sunday"};
// Indexed by a call-blocking action value. For example, 2 prints "Outgoing" and 4 prints "4".
const char* const kBlockingWords[] = {"None", "Incoming", "Outgoing", "Both"};
// Indexed by a callback action value. For example, 1 prints "Request" and 3 prints "3".
const char* const kCallbackWords[] = {"None", "Request", "Accept"};

// A word of the table, or the value's number beyond it.
template <std::size_t Size> CString Word(const char* const (&words)[Size], unsigned value)
{
    // Size is the array length deduced from the table. For kCallbackWords, Size is 3, so
    // Word(kCallbackWords, 3) falls through to listing::Unsigned(3).
    return value < Size ? CString(words[value]) : listing::Unsigned(value);
}

CString ActionWord(WORD kind, WORD value)
{
    // Any kind other than CallBlocking reads the callback words. AddBands and AddProfiles call
    // this only for the two action kinds, never for the timer kind.
    return kind == CallBlocking ? Word(kBlockingWords, value) : Word(kCallbackWords, value);
}

// Formats a single value with a printf-style format. Callers use %lld, which is why the parameter
// is long long: narrower integers widen at the call and match the conversion.
CString Line(const char* format, long long value)
{
    CString text;
    text.Format(format, value);
    return text;
}

// The name column of a profile's defaults line: at least 15 columns, 18 spaces after.
CString NameColumn(const CPROFILERecord& profile)
{
    // A name of 15 characters or fewer ends at column 33, so the value starts where the 33-space
    // continuation lines of the callback and blocking defaults start.
    return CConfigListing::PadRight(listing::Printable(profile.get_prof_name()), 15) + CString(' ', 18);
}

// Appends the band table of one profile. Timer profiles get a seconds column; the other kinds get
// an action column.
void AddBands(CConfigListing& out, const CPROFILERecord& profile, WORD kind)
{
    // Band 0 being unused is taken to mean the profile has no bands at all. Later bands are not
    // checked in that case.
    if (!profile.IsBandInUse(0))
    {
        out.AddLine("* No bands defined");
        return;
    }
    // Only the header underline and the last column differ between the kinds. The day and time
    // columns come from FormatTollwiseBand for every kind.
    if (kind == InitialMinimumCallTimer)
    {
        out.AddLine("Band  Start Day  End Day     Start Time  End Time  Timer (secs)");
        out.AddLine("----  ---------  -------     ----------  --------  -----");
    }
    else
    {
        out.AddLine("Band  Start Day  End Day     Start Time  End Time  Action");
        out.AddLine("----  ---------  -------     ----------  --------  ------");
    }
    // Bands are read in order from 0. Listing stops at the first band not in use or at
    // PROFILE_BAND_COUNT, whichever comes first.
    for (WORD band = 0; band < PROFILE_BAND_COUNT && profile.IsBandInUse(band); ++band)
    {
        const WORD attribute = profile.get_band_attribute(band);
        // For a timer profile the attribute prints zero-padded to five digits, so 30 seconds shows
        // as "00030". For the other kinds it goes through the action word tables.
        out.AddLine(CConfigListing::FormatTollwiseBand(profile, band) + (kind == InitialMinimumCallTimer
                                                                             ? Line("%05lld", attribute)
                                                                             : ActionWord(kind, attribute)));
    }
}

// The profiles of one kind, each with its defaults and bands.
void AddProfiles(CConfigListing& out, CSRAMFile* image, WORD kind)
{
    // Every profile record is visited on each call, and only those whose flags equal kind are
    // listed. A profile whose flags are none of 0, 1 or 2 appears in no subsection.
    listing::ForEach<CPROFILERecord>(
        image,
        [&](UINT, const CPROFILERecord& profile)
        {
            if (profile.get_flags() != kind)
                return;
            // The default branch serves Callback, the only other kind ListTollwise passes.
            switch (kind)
            {
            // Each listed profile gets its own heading pair, so the heading repeats once per
            // profile rather than once per subsection.
            case InitialMinimumCallTimer:
                out.AddLine("Name                             Default Timer (seconds)");
                out.AddLine("----                             -----------------------");
                out.AddLine(NameColumn(profile) + listing::Unsigned(profile.get_def_a()));
                break;
            case CallBlocking:
                out.AddLine("Name                             Default Blocking");
                out.AddLine("----                             ----------------");
                // For blocking profiles, get_def_a is the action and get_def_b selects the
                // clear-active-calls text.
                out.AddLine(NameColumn(profile) + "Action :- " + ActionWord(kind, profile.get_def_a()));
                out.AddLine(CString(' ', 33) + "Clear Active Calls :- " +
                            (profile.get_def_b() == 0 ? "Enable" : "Disable"));
                break;
            default:
                out.AddLine("Name                             Default Call-Back");
                out.AddLine("----                             -----------------");
                out.AddLine(NameColumn(profile) + "Action :- " + ActionWord(kind, profile.get_def_a()));
                // For callback profiles, def_c is printed as the delay and def_b as the wait. This
                // is a different use of def_b than for blocking profiles.
                out.AddLine(CString(' ', 33) + "Delay ms " + listing::Unsigned(profile.get_def_c()));
                out.AddLine(CString(' ', 33) + "Wait seconds " + listing::Unsigned(profile.get_def_b()));
                break;
            }
            out.AddBlankLines(1);
            AddBands(out, profile, kind);
            out.AddBlankLines(2);
        });
}

// The names of the profiles by profile number, the first record in instance
// order winning, as GetTollwiseProfileName finds them; made once per section
// so that the circuits do not each walk every profile.
class ProfileNames
{
public:
    // emplace leaves an existing key untouched. When two records share an instance number, the one
    // visited first keeps its name, as the first match does in GetTollwiseProfileName.
    explicit ProfileNames(CSRAMFile* image)
    {
        listing::ForEach<CPROFILERecord>(image,
                                         [&](UINT, const CPROFILERecord& profile) {
                                             m_Names.emplace(profile.get_instance(), profile.get_prof_name());
                                         });
    }
    // Number 0 means no profile is assigned and returns before the lookup. A number with no
    // matching record prints an error text instead of failing.
    CString Name(BYTE number) const
    {
        if (number == 0)
            return "None";
        const auto found = m_Names.find(number);
        return found != m_Names.end() ? listing::Printable(found->second)
                                      : CString("* Error: unknown profile");
    }

private:
    // Profile name keyed by the profile's instance field, not by its record position.
    std::unordered_map<BYTE, CString> m_Names;
};

// Returns the label followed by the on or off word, chosen by set.
CString Flag(const char* label, bool set, const char* on, const char* off)
{
    return CString(label) + (set ? on : off);
}

// Called only when bit 0x01 of the controls is set. Bits 0x08 and 0x10 select incoming and
// outgoing: 0x19 prints "both calls", and 0x01 alone hits the error line.
void AddRouterBudget(CConfigListing& out, const CBUDGET_PARAMSRecord& budget)
{
    const WORD controls = budget.get_controls();
    const bool incoming = (controls & 0x08) != 0;
    const bool outgoing = (controls & 0x10) != 0;
    if (incoming && outgoing)
        out.AddLine("BudgetControls         enabled on both calls");
    else if (outgoing)
        out.AddLine("BudgetControls         enabled on outgoing calls");
    else if (incoming)
        out.AddLine("BudgetControls         enabled on incoming calls");
    else
        out.AddLine("* ERROR - invalid value");
    out.AddLine(Line("Period                 %lld day(s)", budget.get_period()));
    // The limits print as the signed values the router compares them as.
    const int timeLimit = static_cast<int>(budget.get_time_limit());
    const int chargeLimit = static_cast<int>(budget.get_charge_limit());
    // A zero limit prints "disabled" instead of "0 hours".
    out.AddLine(timeLimit != 0 ? Line("Time Limit             %lld hours", timeLimit)
                               : CString("Time Limit             disabled"));
    out.AddLine(chargeLimit != 0 ? Line("Charge limit           %lld units", chargeLimit)
                                 : CString("Charge Limit           disabled"));
    // The overdraft and warning percentages print only when their control bits 0x02 and 0x04 are
    // set; otherwise the stored level is ignored.
    out.AddLine((controls & 0x02) != 0 ? Line("Overdraft              %lld%%", budget.get_over_level())
                                       : CString("Overdraft              disabled"));
    out.AddLine((controls & 0x04) != 0 ? Line("Warning threshold      %lld%%", budget.get_warn_level())
                                       : CString("Warning Threshold      disabled"));
    out.AddLine(Line("Check interval         %lld minutes", budget.get_check_period()));
    // The same expiry word carries the warning action in bit 0x08 alongside the three expiry bits.
    const WORD expiry = budget.get_expiry_action();
    out.AddLine("Expiry action");
    out.AddLine(Flag("    incoming calls     ", (expiry & 0x01) != 0, "blocked", "not blocked"));
    out.AddLine(Flag("    outgoing calls     ", (expiry & 0x02) != 0, "blocked", "not blocked"));
    out.AddLine(Flag("    ELS/message trap   ", (expiry & 0x04) != 0, "enabled", "disabled"));
    out.AddLine("Warning action");
    out.AddLine(Flag("    ELS/message trap   ", (expiry & 0x08) != 0, "enabled", "disabled"));
}

// The base net line always prints. When bit 0x01 of the controls is clear, the block ends after
// the "disabled" line and the level, overdraft and actions are not shown.
void AddCircuitBudget(CConfigListing& out, const CBUDGET_CIRCUITRecord& budget)
{
    out.AddLine(Line("Base net: %lld", budget.get_netid()));
    const WORD controls = budget.get_controls();
    if ((controls & 0x01) == 0)
    {
        out.AddLine("Budget Controls                    disabled");
        return;
    }
    out.AddLine("Budget Controls                    enabled on outgoing and incoming calls");
    out.AddLine(Line("Budget level                       %lld percent", budget.get_budget_level()));
    out.AddLine(Flag("Overdraft                          ", (controls & 0x02) != 0, "enabled", "disabled"));
    const WORD expiry = budget.get_expiry_action();
    out.AddLine("Expiry action");
    // Expiry and warning bits have the same meanings as in the router-wide block; only the label
    // padding is wider.
    out.AddLine(Flag("    incoming calls                 ", (expiry & 0x01) != 0, "blocked", "not blocked"));
    out.AddLine(Flag("    outgoing calls                 ", (expiry & 0x02) != 0, "blocked", "not blocked"));
    out.AddLine(Flag("    ELS/message trap               ", (expiry & 0x04) != 0, "enabled", "disabled"));
    out.AddLine("Warning action");
    out.AddLine(Flag("    ELS/message trap               ", (expiry & 0x08) != 0, "enabled", "disabled"));
}
} // namespace

// Band times are stored as half-hour steps from midnight. A start of 19 prints as 19/2 = 9 and
// (19%2)*30 = 30, giving "09:30". Bands are numbered from 1 in the output.
CString CConfigListing::FormatTollwiseBand(const CPROFILERecord& profile, WORD band)
{
    const BYTE start = profile.get_band_start_time(band);
    const BYTE end = profile.get_band_end_time(band);
    CString text;
    // Day names go through Word, so an out-of-range day prints its number in the same 9-wide
    // column.
    text.Format(" %d    %-9s  %-9s   %02d:%02d       %02d:%02d     ", band + 1,
                static_cast<LPCTSTR>(Word(kDayNames, profile.GetBandStartDay(band))),
                static_cast<LPCTSTR>(Word(kDayNames, profile.get_band_endday(band))), start / 2,
                (start % 2) * 30, end / 2, (end % 2) * 30);
    return text;
}

// Scans instances 1 to the record count, skipping missing ones, and returns the first profile
// whose instance field equals profileNumber. Each call walks the profiles anew.
CString CConfigListing::GetTollwiseProfileName(CSRAMFile* image, WORD profileNumber)
{
    if (profileNumber == 0)
        return "None";
    const UINT count = listing::Count<CPROFILERecord>(image);
    for (UINT instance = 1; instance <= count; ++instance)
    {
        const CPROFILERecord* profile = listing::Find<CPROFILERecord>(image, instance);
        if (profile != NULL && profile->get_instance() == profileNumber)
            return listing::Printable(profile->get_prof_name());
    }
    return "* Error: unknown profile";
}

void CConfigListing::ListTollwise(CSRAMFile* image)
{
    AddBoxedTitle("Tollwise Configuration");
    // With no profiles at all, the three kind subsections and the per-circuit list are all
    // skipped. The budget part is still listed.
    if (listing::Count<CPROFILERecord>(image) == 0)
    {
        AddBlankLines(1);
        AddLine("* No profiles defined");
    }
    else
    {
        AddSubTitle("Initial Minimum Call Timer Profiles");
        AddProfiles(*this, image, InitialMinimumCallTimer);
        AddSubTitle("Call Blocking Profiles");
        AddProfiles(*this, image, CallBlocking);
        AddSubTitle("Callback Profiles");
        AddProfiles(*this, image, Callback);
        AddSubTitle("Profiles per DIAL circuit");
        // Built once here so that each circuit's three lookups are map finds rather than profile
        // scans.
        const ProfileNames names(image);
        listing::ForEach<CTELTIMRecord>(
            image,
            [&](UINT, const CTELTIMRecord& circuit)
            {
                // Each dial circuit shows its three assigned profile numbers resolved to names; 0
                // shows "None".
                AddLine(Line("Base net: %lld", circuit.get_tel_netid()));
                AddLine("Profile(s) configured:");
                AddLine("----------------------");
                AddLine("    type: Initial Minimum Call Timer  name: " + names.Name(circuit.get_tel_imct()));
                AddLine("    type: Call Blocking               name: " + names.Name(circuit.get_tel_blk()));
                AddLine("    type: Call-Back                   name: " + names.Name(circuit.get_tel_cb()));
                AddBlankLines(1);
            });
    }

    if (listing::Count<CBUDGET_PARAMSRecord>(image) == 0)
    {
        AddBlankLines(1);
        AddLine("* No budget details");
    }
    else
    {
        AddSubTitle("Budgeting");
        // Only instance 1 holds the router-wide budget. A nonzero count with instance 1 missing
        // prints "* No Budgeting".
        const CBUDGET_PARAMSRecord* budget = listing::Find<CBUDGET_PARAMSRecord>(image, 1);
        if (budget == NULL)
            AddLine("* No Budgeting");
        else if ((budget->get_controls() & 0x01) == 0)
            AddLine("* Budgeting disabled");
        else
            AddRouterBudget(*this, *budget);

        // The circuit budgeting subtitle prints whenever budget parameters exist, even if no
        // per-circuit records exist.
        AddSubTitle("Circuit budgeting");
        if (listing::Count<CBUDGET_CIRCUITRecord>(image) == 0)
            AddLine("* No budgeting per circuit");
        listing::ForEach<CBUDGET_CIRCUITRecord>(image, [&](UINT, const CBUDGET_CIRCUITRecord& circuit)
                                                { AddCircuitBudget(*this, circuit); });
    }
    AddBlankLines(2);
}
