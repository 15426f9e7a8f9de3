// The event logging part of the SYSTEM CONFIGURATION section: per-event
// display and trap states, the group names, the levels of each subsystem, the
// per-group states with the pin value, and the text of a logging level mask.
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingstrings.h"
#include "ambrel/listing/listingsupport.h"
#include "sram/records/sys/eventlogrecords.h"

#include <map>

using listing::Columns;
using listing::Dashes;

namespace
{
// Ids also loaded by other sections (1133, 1171, 1271, 1272) are defined here.
const CListingStringTable kEventLogStrings{
    {1133, "= "},
    {1171, "Count"},
    {1266, "Event Group Definition"},
    {1267, "Group "},
    {1268, "Display"},
    {1269, "Trap"},
    {1271, "ON"},
    {1272, "OFF"},
    {1273, "UNSET"},
    {1274, "* No Groups Have Been Defined"},
    {1277, "Event Logging System Pin Value = "},
    {1278, "* No Event Logging System"},
    {1279, "  Pin Value Has Been Defined."},
    {1280, "Events/Second"},
};

// "ON", "OFF" or "UNSET" of the two bits of a flag byte: the low one means on,
// the high one off, both or neither unset.
CString FlagState(BYTE bits)
{
    switch (bits)
    {
    case 1:
        return CConfigListing::LoadText(1271);
    case 2:
        return CConfigListing::LoadText(1272);
    default:
        return CConfigListing::LoadText(1273);
    }
}

CString DisplayState(BYTE flag)
{
    // The display state lives in bits 0 and 1; flag 0x21 gives 1 there, so it reads ON.
    return FlagState(flag & 0x03);
}

CString TrapState(BYTE flag)
{
    // The trap state lives in bits 4 and 5, shifted down to the same 0 to 3 range; flag 0x21 gives
    // 2, so it reads OFF.
    return FlagState((flag & 0x30) >> 4);
}

// One subsystem line: the label in column 10, "= " in column 25, the value.
CString SubsystemLine(const CString& first, const CString& label, const CString& value)
{
    return Columns({{first, 10}, {label, 25}, {CConfigListing::LoadText(1133)}, {value}});
}
} // namespace

// The whole-value names are tested first, so 0x1F reads STANDARD even though its bits alone would
// spell " ERROR U-INFO". Any other value is spelled from three bit groups, and the text then
// starts with a space.
CString CConfigListing::GetLoggingLevelText(WORD level)
{
    if (level == 0)
        return "NONE";
    if (level == 0xFFFF)
        return "ALL";
    if (level == 0x1F)
        return "STANDARD";

    CString text;
    // Bits 0 to 3 are the error kinds: all four set collapse to ERROR; otherwise each set bit adds
    // its own word in bit order.
    if ((level & 0x000F) == 0x000F)
        text += " ERROR";
    else
    {
        const char* const errors[] = {" UI-ERROR", " CI-ERROR", " UE-ERROR", " CE-ERROR"};
        for (int bit = 0; bit < 4; ++bit)
            if ((level & (1u << bit)) != 0)
                text += errors[bit];
    }
    // Bits 4 and 5 are the two info kinds, merged into INFO when both are set.
    if ((level & 0x0030) == 0x0030)
        text += " INFO";
    else
    {
        if ((level & 0x0010) != 0)
            text += " U-INFO";
        if ((level & 0x0020) != 0)
            text += " C-INFO";
    }
    // Bits 8 to 10 are the trace kinds, so 0x0105 gives " UI-ERROR UE-ERROR P-TRACE". Bits 6, 7
    // and 11 to 15 add nothing, so 0x0040 gives an empty text.
    if ((level & 0x0700) == 0x0700)
        text += " TRACE";
    else
    {
        const char* const traces[] = {" P-TRACE", " U-TRACE", " C-TRACE"};
        for (int bit = 0; bit < 3; ++bit)
            if ((level & (0x100u << bit)) != 0)
                text += traces[bit];
    }
    return text;
}

void CConfigListing::ListEventLogging(CSRAMFile* image)
{
    // The four parts print in this order, each under its own heading; the group definitions also
    // get three blank lines before their heading.
    AddUnderlinedHeading("Event Control Information");
    ListEventControl(image);
    AddUnderlinedHeading("Group Control");
    ListEventGroups(image);
    AddUnderlinedHeading("Event Subsystem");
    ListEventSubsystems(image);
    AddBlankLines(3);
    AddUnderlinedHeading(LoadText(1266));
    ListEventGroupDefinitions(image);
}

void CConfigListing::ListEventControl(CSRAMFile* image)
{
    // With no event records only the two-line notice and the blank lines print.
    if (listing::Count<CELS_EVNRecord>(image) == 0)
    {
        AddLine("* Event Control Configuration For The");
        AddLine("  Event Logging System Has Not Been Done.");
        AddBlankLines(3);
        return;
    }
    AddLine(Columns({{"Event", 10}, {"Subsystem Number", 30}, {"Display", 40}, {"Trap"}}));
    AddLine(Columns({{Dashes(8), 10}, {Dashes(18), 30}, {Dashes(7), 40}, {Dashes(7)}}));
    AddBlankLines(1);
    // Events are kept counted from 0 and shown counted from 1.
    listing::ForEach<CELS_EVNRecord>(image,
                                     [&](UINT, const CELS_EVNRecord& event)
                                     {
                                         // Display and trap both come from the one flag byte of
                                         // the record.
                                         AddLine(Columns({{listing::Unsigned(event.get_event() + 1u), 10},
                                                          {listing::Unsigned(event.get_subsys()), 30},
                                                          {DisplayState(event.get_flag()), 40},
                                                          {TrapState(event.get_flag())}}));
                                         AddBlankLines(1);
                                     });
    AddBlankLines(3);
}

void CConfigListing::ListEventGroups(CSRAMFile* image)
{
    // This part lists the name records themselves, one row per record by instance, so a group
    // number that is named twice shows twice.
    if (listing::Count<CELSDEFRecord>(image) == 0)
    {
        AddLine(LoadText(1274));
        AddBlankLines(3);
        return;
    }
    AddLine(Columns({{LoadText(1171), 7}, {LoadText(1267)}}));
    AddLine(listing::Underline({{5, 2}, {15, 0}}));
    AddBlankLines(1);
    listing::ForEach<CELSDEFRecord>(
        image,
        [&](UINT instance, const CELSDEFRecord& definition)
        {
            AddLine(Columns({{listing::Unsigned(instance), 7}, {listing::Printable(definition.get_name())}}));
            AddBlankLines(1);
        });
    AddBlankLines(3);
}

void CConfigListing::ListEventSubsystems(CSRAMFile* image)
{
    // Unlike the other parts, the empty case puts its blank line before the notice and none after
    // it.
    if (listing::Count<CELS_SUBRecord>(image) == 0)
    {
        AddBlankLines(1);
        AddLine("* No Subsystem Control Configured");
        AddLine("  For the Event Logging System");
        return;
    }
    AddLine(Columns({{"Count", 10}, {"Configuration"}}));
    AddLine(Columns({{Dashes(8), 10}, {Dashes(30)}}));
    AddBlankLines(1);
    listing::ForEach<CELS_SUBRecord>(
        image,
        [&](UINT instance, const CELS_SUBRecord& subsystem)
        {
            // Each subsystem takes three lines, and only the first carries the instance in the
            // count column; both levels are spelled by GetLoggingLevelText.
            AddLine(SubsystemLine(listing::Unsigned(instance), "Subsystem",
                                  listing::Signed(subsystem.get_subsys())));
            AddLine(SubsystemLine(CString(), "Display Level",
                                  GetLoggingLevelText(static_cast<WORD>(subsystem.get_dlevel()))));
            AddLine(SubsystemLine(CString(), "Trap Level",
                                  GetLoggingLevelText(static_cast<WORD>(subsystem.get_tlevel()))));
            AddBlankLines(1);
        });
}

void CConfigListing::ListEventGroupDefinitions(CSRAMFile* image)
{
    if (listing::Count<CELS_GRPRecord>(image) == 0)
    {
        AddLine(LoadText(1274));
        AddBlankLines(3);
        return;
    }
    // The underline pairs (8+2, 18+2, 8+2) end at columns 10, 30 and 40, the same stops the rows
    // use.
    AddLine(Columns({{LoadText(1171), 10}, {LoadText(1267), 30}, {LoadText(1268), 40}, {LoadText(1269)}}));
    AddLine(listing::Underline({{8, 2}, {18, 2}, {8, 2}, {8, 2}}));
    AddBlankLines(1);

    // The name of each group number: that of its first definition. A group
    // without a definition keeps an empty name column.
    std::map<WORD, CString> names;
    listing::ForEach<CELSDEFRecord>(
        image, [&](UINT, const CELSDEFRecord& definition)
        { names.emplace(definition.get_group(), listing::Printable(definition.get_name())); });
    listing::ForEach<CELS_GRPRecord>(image,
                                     [&](UINT instance, const CELS_GRPRecord& group)
                                     {
                                         // Rows follow the group records, not the definitions; the
                                         // group number only serves to find the name.
                                         const auto name = names.find(group.get_group());
                                         AddLine(
                                             Columns({{listing::Unsigned(instance), 10},
                                                      {name != names.end() ? name->second : CString(), 30},
                                                      {DisplayState(group.get_flag()), 40},
                                                      {TrapState(group.get_flag())}}));
                                         AddBlankLines(1);
                                     });
    AddBlankLines(2);

    // Only the pin record at instance 1 is read. A maximum trap count of 20 prints as "Event
    // Logging System Pin Value = 20 Events/Second".
    if (const CELS_PINRecord* pin = listing::Find<CELS_PINRecord>(image, 1))
        AddLine(LoadText(1277) + listing::Unsigned(pin->get_maxtrap()) + " " + LoadText(1280));
    else
    {
        AddLine(LoadText(1278));
        AddLine(LoadText(1279));
    }
}
