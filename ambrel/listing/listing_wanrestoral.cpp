// The WAN restoral section: the router-wide restoral settings and the
// primary-secondary pairs (records 12/75 and 12/76), followed by the MAC
// filtering and bandwidth reservation groups.
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingstrings.h"
#include "ambrel/listing/listingsupport.h"
#include "sram/records/ifcs/interfacerecords.h"
#include "sram/records/wan/wanoptionrecords.h"

using listing::Cell;
using listing::Columns;

namespace
{
const CListingStringTable kWanRestoralStrings{
    {1445, "Configuration"},
    {1578, "WAN Restoral Configuration"},
    {1579, "Restoral Configuration"},
    {1623, "MAC Filtering Configuration"},
    {1640, "Bandwidth Reservation Configuration"},
    {1845, "* No WAN Restoral Configuration Found."},
    {1846, "WAN Restoral"},
    {1847, "Default Stabilization Time"},
    {1848, "[seconds]"},
    {1849, "Default First Stablization Time"},
    {1850, "WAN Restoral Interface Configuration"},
    {1851, "* No Primary-Secondary Pairs Defined."},
    {1852, "Unconfigured"},
    {1853, "Primary Interface Type"},
    {1854, "Secondary Interface Type"},
    {1855, "Primary Interface Number"},
    {1856, "Secondary Interface Number"},
    {1857, "Secondary Enabled (Yes/No)"},
    {1858, "Retry Times"},
    {1859, "Call Back in Minutes"},
};

// The image keeps a time as seconds plus one; 0 counts as no time.
CString StabilizationTime(WORD stored)
{
    // Stored 31 prints "30" followed by the unit text 1848, and stored 0 prints "0". The check
    // keeps 0 from wrapping below zero.
    return listing::Unsigned(stored > 0 ? stored - 1u : 0u) + " " + CConfigListing::LoadText(1848);
}

CString InterfaceType(CSRAMFile* image, BYTE interfaceNumber)
{
    // Interface numbers count from 0 while interface record instances count from 1, so interface 0
    // is looked up as instance 1. With no such record, text 1852 is shown instead of a hardware
    // type.
    const UINT instance = interfaceNumber + 1u;
    return listing::Find<CIFRECRecord>(image, instance) != NULL
               ? CConfigListing::GetHardwareTypeName(static_cast<WORD>(instance), image)
               : CConfigListing::LoadText(1852);
}

// A line of a pair block: the first field (the count on the first line),
// the label, "= " in column 41 and the value.
CString PairLine(const CString& first, UINT label, const CString& value)
{
    // The first field is 10 wide and the label 40 wide. Text 1133 is placed between the label and
    // the value.
    return Columns(
        {{first, 10}, {CConfigListing::LoadText(label), 40}, {CConfigListing::LoadText(1133)}, {value}});
}
} // namespace

// Prints three boxed sections in a fixed order: restoral globals and pairs, then MAC filtering,
// then the four bandwidth reservation listings.
void CConfigListing::ListWANRestoral(CSRAMFile* image)
{
    AddBlankLines(3);
    AddBoxedTitle(LoadText(1578));
    AddBlankLines(1);
    AddSubTitle(LoadText(1579));
    ListWANRestoralGlobals(image);

    AddBlankLines(3);
    AddBoxedTitle(LoadText(1623));
    ListMACFiltering(image);

    AddBlankLines(4);
    AddBoxedTitle(LoadText(1640));
    ListBandwidthGeneral(image);
    AddBlankLines(1);
    ListBandwidthClasses(image);
    ListBandwidthProtocols(image);
    ListBandwidthFilters(image);
    AddBlankLines(1);
}

void CConfigListing::ListWANRestoralGlobals(CSRAMFile* image)
{
    // With no restoral records, the pair subsection is skipped entirely along with the globals.
    if (listing::Count<CWRSBLKRecord>(image) == 0)
    {
        AddLine(LoadText(1845));
        AddBlankLines(3);
        return;
    }
    // Only instance 1 holds the globals. If it is missing while the count is nonzero, the globals
    // lines are omitted but the pairs are still listed.
    if (const CWRSBLKRecord* globals = listing::Find<CWRSBLKRecord>(image, 1))
    {
        AddBlankLines(1);
        // Bit 0 of get_wr_opts alone decides whether restoral shows as enabled.
        AddLine(
            listing::LabelValue(LoadText(1846), 38, listing::EnabledText((globals->get_wr_opts() & 1) != 0)));
        AddLine(listing::LabelValue(LoadText(1847), 38, StabilizationTime(globals->get_wr_def_stab())));
        AddLine(listing::LabelValue(LoadText(1849), 38, StabilizationTime(globals->get_wr_def_up())));
    }
    AddBlankLines(3);
    AddSubTitle(LoadText(1850));
    ListWANRestoralPairs(image);
}

void CConfigListing::ListWANRestoralPairs(CSRAMFile* image)
{
    if (listing::Count<CWRSMAPRecord>(image) == 0)
    {
        AddLine(LoadText(1851));
        AddBlankLines(2);
    }
    else
    {
        AddLine(Columns({{LoadText(1171), 10}, {LoadText(1445)}}));
        AddLine(listing::Underline({{9, 1}, {70, 0}}));
        AddBlankLines(1);
        // Each pair is a block of seven lines. Only the first carries the instance number, and the
        // others leave that column blank.
        listing::ForEach<CWRSMAPRecord>(
            image,
            [&](UINT instance, const CWRSMAPRecord& pair)
            {
                AddLine(PairLine(listing::Unsigned(instance), 1855, listing::Unsigned(pair.get_wr_pnetno())));
                AddLine(PairLine(CString(), 1853, InterfaceType(image, pair.get_wr_pnetno())));
                AddLine(PairLine(CString(), 1856, listing::Unsigned(pair.get_wr_snetno())));
                AddLine(PairLine(CString(), 1854, InterfaceType(image, pair.get_wr_snetno())));
                // Bit 0 of the pair's options picks between texts 1167 and 1166 for the
                // secondary-enabled line.
                AddLine(PairLine(CString(), 1857, LoadText((pair.get_wr_opts() & 1) != 0 ? 1167 : 1166)));
                AddLine(PairLine(CString(), 1858, listing::Unsigned(pair.get_wr_retry())));
                AddLine(PairLine(CString(), 1859, listing::Unsigned(pair.get_wr_scall())));
                AddBlankLines(1);
            });
    }
    AddBlankLines(2);
}
