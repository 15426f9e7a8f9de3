// The bandwidth reservation group of the WAN restoral section: the settings of
// each interface (12/61), the classes (12/62) and the protocol and filter
// assignments (12/63, 12/64).
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingstrings.h"
#include "ambrel/listing/listingsupport.h"
#include "sram/records/wan/isdnelementrecords.h"
#include "sram/records/wan/wanoptionrecords.h"

using listing::Cell;
using listing::Columns;

namespace
{
const CListingStringTable kBandwidthStrings{
    {1373, "Protocol"},
    {1445, "Configuration"},
    {1608, "Circuit Number"},
    {1641, "* Bandwidth Reservation Not Found."},
    {1642, "General Bandwidth Reservation Configuration"},
    {1643, "Bandwidth Reservation is "},
    {1644, "Interface Number"},
    {1645, "Total Bandwidth Allocated"},
    {1646, "Total Circuit Classes Defined (Counting One Default) = "},
    {1647, "* No Specific Bandwidth Reservation"},
    {1648, "  Classes Have Been Found."},
    {1649, "Bandwidth Reservation Class Types"},
    {1650, "Class Name"},
    {1651, "Bandwidth Allocated"},
    {1653, "Bandwidth Reservation Protocol Types"},
    {1654, "* No Protocol Types Defined."},
    {1655, "Interface Number"},
    {1656, "Class Number"},
    {1657, "Priority"},
    {1658, "LOW"},
    {1659, "HIGH"},
    {1660, "NORMAL"},
    {1661, "URGENT"},
    {1662, "Bandwidth Reservation Filter Types"},
    {1663, "* No Filters Found."},
};

// Names of the element positions of 12/63; empty positions are not listed.
const char* const kProtocolNames[CSRAM_PROT_ELEMENTRecord::ElementCount] = {
    "IP", "",    "",    "ARP", "VK", "XNS", "VIN", "IPX", "OSI", "",    "",     "", "",
    "",   "APL", "DDS", "",    "",   "",    "",    "",    "",    "AP2", "ASRT", "",
};

// Names of the element positions of 12/64.
const char* const kFilterNames[CSRAM_FILT_ELEMENTRecord::ElementCount] = {
    "TUNNELING-IP", "SDLC-IP", "RLOGIN-IP", "TELNET-IP", "NETBIOS", "SNA",  "SNMP-IP", "MULTICAST-IP",
    "DLSW-IP",      "TAG1",    "TAG2",      "TAG3",      "TAG4",    "TAG5", "",
};

// The ids are out of order, so the priority bytes map as 0 LOW, 1 NORMAL, 2 HIGH and 3 URGENT; 4
// or more gives an empty cell.
CString PriorityText(BYTE priority)
{
    static const UINT kPriorityIds[] = {1658, 1660, 1659, 1661};
    return priority < std::size(kPriorityIds) ? CConfigListing::LoadText(kPriorityIds[priority]) : CString();
}

// A signed value with a percent sign, so 75 shows as 75%.
CString Percent(int value)
{
    return listing::Signed(value) + "%";
}

// An entry line: the first field (the entry's number on its first line), the
// label, "= " ending in the column before the value column, and the value.
CString EntryLine(const CString& first, UINT label, WORD valueColumn, const CString& value)
{
    // The first field is padded to 10 so labels line up after the entry number; the value column
    // is 43 in the general block and 33 for classes and assignments.
    return listing::LabelValue(CConfigListing::PadRight(first, 10) + CConfigListing::LoadText(label),
                               valueColumn, value);
}

// The Count/Configuration heading shared by the general, class and assignment blocks; 8 dashes and
// 2 spaces start the second rule at 10, where the heading's second cell starts.
void CountHeading(CConfigListing& out, WORD configurationDashes)
{
    out.AddLine(Columns({{CConfigListing::LoadText(1171), 10}, {CConfigListing::LoadText(1445)}}));
    out.AddLine(listing::Underline({{8, 2}, {configurationDashes, 0}}));
}

// The protocol (12/63) or filter (12/64) assignments: per interface record,
// the named element positions with their class and priority.
template <class ElementRecord, std::size_t Positions>
void ListAssignments(CConfigListing& out, CSRAMFile* image, UINT subTitle, UINT note,
                     const char* const (&names)[Positions])
{
    // The subtitle is written in both cases, and three empty lines end the block whether or not
    // records exist.
    out.AddSubTitle(CConfigListing::LoadText(subTitle));
    if (listing::Count<ElementRecord>(image) == 0)
        out.AddLine(CConfigListing::LoadText(note));
    else
    {
        CountHeading(out, 58);
        out.AddBlankLines(1);
        listing::ForEach<ElementRecord>(
            image,
            [&](UINT instance, const ElementRecord& assignments)
            {
                // Each record opens with its number and interface, an empty line, then its own
                // Protocol, Class Number and Priority header indented by 10 spaces.
                out.AddLine(EntryLine(listing::Unsigned(instance), 1655, 33,
                                      listing::Signed(assignments.get_interfaceno())));
                out.AddBlankLines(1);
                out.AddLine(Columns({{CString(' ', 10)},
                                     {CConfigListing::LoadText(1373), 30},
                                     {CConfigListing::LoadText(1656), 50},
                                     {CConfigListing::LoadText(1657)}}));
                // With the 10-space prefix the runs give stops 30, 50 and 70, matching the stops
                // the rows use.
                out.AddLine(listing::Underline({{18, 2}, {18, 2}, {18, 2}}, CString(' ', 10)));
                out.AddBlankLines(1);
                // Visits every position up to the array's size; class and priority are read at the
                // same position as the name.
                for (WORD position = 0; position < Positions; ++position)
                {
                    // Positions with an empty name are left out, so 12/63 shows only its named
                    // protocols and the last position of 12/64 never shows.
                    if (*names[position] == '\0')
                        continue;
                    out.AddLine(Columns({{CString(' ', 10)},
                                         {names[position], 30},
                                         {listing::Unsigned(assignments.get_class(position)), 50},
                                         {PriorityText(assignments.get_prio(position))}}));
                }
                out.AddBlankLines(1);
            });
    }
    out.AddBlankLines(3);
}
} // namespace

void CConfigListing::ListBandwidthGeneral(CSRAMFile* image)
{
    // With no bandwidth record the note stands alone between 2 and 4 empty lines, with no subtitle
    // or heading.
    if (listing::Count<CBWRecord>(image) == 0)
    {
        AddBlankLines(2);
        AddLine(LoadText(1641));
        AddBlankLines(4);
        return;
    }
    AddSubTitle(LoadText(1642));
    CountHeading(*this, 65);
    AddBlankLines(1);
    // The empty line goes between entries only, so the block ends right after the last entry's
    // class count line.
    bool first = true;
    listing::ForEach<CBWRecord>(
        image,
        [&](UINT instance, const CBWRecord& bandwidth)
        {
            if (!first)
                AddBlankLines(1);
            first = false;
            AddLine(EntryLine(listing::Unsigned(instance), 1643, 43,
                              listing::EnabledText(bandwidth.get_enabled() != 0)));
            AddLine(EntryLine(CString(), 1644, 43, listing::Signed(bandwidth.get_interfaceno())));
            AddLine(EntryLine(CString(), 1645, 43, Percent(bandwidth.get_total_bw())));
            AddLine(EntryLine(CString(), 1608, 43, listing::Signed(bandwidth.get_circ())));
            // The class count line has no value column: it is 10 spaces, the label text and the
            // count appended directly.
            AddLine(PadRight(CString(), 10) + LoadText(1646) + listing::Signed(bandwidth.get_num_classes()));
        });
}

void CConfigListing::ListBandwidthClasses(CSRAMFile* image)
{
    AddBlankLines(1);
    AddSubTitle(LoadText(1649));
    // The note is two lines, 1647 then 1648, between single empty lines.
    if (listing::Count<CCLASSRecord>(image) == 0)
    {
        AddBlankLines(1);
        AddLine(LoadText(1647));
        AddLine(LoadText(1648));
        AddBlankLines(1);
        return;
    }
    AddBlankLines(1);
    CountHeading(*this, 65);
    AddBlankLines(1);
    listing::ForEach<CCLASSRecord>(
        image,
        [&](UINT instance, const CCLASSRecord& bandwidthClass)
        {
            // The class name goes through Printable before it is placed at column 33.
            AddLine(EntryLine(listing::Unsigned(instance), 1650, 33,
                              listing::Printable(bandwidthClass.get_name())));
            AddLine(EntryLine(CString(), 1651, 33, Percent(bandwidthClass.get_bw_percent())));
            AddLine(EntryLine(CString(), 1608, 33, listing::Signed(bandwidthClass.get_circ())));
            AddBlankLines(1);
        });
    AddBlankLines(2);
}

void CConfigListing::ListBandwidthProtocols(CSRAMFile* image)
{
    // Protocol assignments from the 12/63 element records, named by kProtocolNames.
    ListAssignments<CSRAM_PROT_ELEMENTRecord>(*this, image, 1653, 1654, kProtocolNames);
}

void CConfigListing::ListBandwidthFilters(CSRAMFile* image)
{
    // Filter assignments from the 12/64 element records, named by kFilterNames.
    ListAssignments<CSRAM_FILT_ELEMENTRecord>(*this, image, 1662, 1663, kFilterNames);
}
