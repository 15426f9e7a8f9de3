// The MAC filtering group of the WAN restoral section: the state, the filter
// lists (12/83), the filters of each interface and direction (12/82) and the
// filter items (12/84).
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingstrings.h"
#include "ambrel/listing/listingsupport.h"
#include "sram/records/wan/wanoptionrecords.h"

#include <algorithm>

using listing::Cell;
using listing::Columns;

namespace
{
const CListingStringTable kMacFilterStrings{
    {1185, "State"},
    {1199, "Type"},
    {1201, "Mask"},
    {1248, "Interface"},
    {1385, "Direction"},
    {1387, "Input"},
    {1388, "Output"},
    {1487, "MAC Address"},
    {1533, "Default"},
    {1624, "MAC Filtering is "},
    {1625, "MAC Filter-List Configuration"},
    {1626, "* No MAC Filter Lists Have Been Found."},
    {1627, "Filter-List Name"},
    {1628, "Action"},
    {1629, "EXCLUDE"},
    {1630, "INCLUDE"},
    {1631, "MAC Filters"},
    {1632, "* No MAC Filters Have Been Found."},
    {1633, "ID"},
    {1634, "Cache Size"},
    {1635, "MAC Filter-Item Configuration"},
    {1636, "* No MAC Filtering Items Found."},
    {1637, "Source"},
    {1638, "Destination"},
    {1639, "(Canonical Format)"},
};

// A tag when there is one, else the action.
CString ActionText(BYTE tag, BYTE action)
{
    // A non-zero tag overrides the action. Tag 3 gives "TAG(3)"; with tag 0, action 0 gives 1629,
    // and any other action gives 1630.
    if (tag != 0)
    {
        CString text;
        text.Format("TAG(%d)", tag);
        return text;
    }
    return CConfigListing::LoadText(action == 0 ? 1629 : 1630);
}

// The first min(length, 6) bytes in upper-case hexadecimal, joined by "-".
CString ByteText(const CMCF_FITMRecord& item, bool mask)
{
    CString text;
    // Lengths above 6 are cut to 6. Length 0 gives an empty string.
    const WORD count = std::min<WORD>(item.get_length(), 6);
    for (WORD k = 0; k < count; ++k)
    {
        if (k > 0)
            text += CConfigListing::LoadText(1126);
        CString byte;
        // "%X" adds no zero padding, so bytes 0x0A and 0xFF print as "A", then text 1126, then
        // "FF".
        byte.Format("%X", mask ? item.get_msk(k) : item.get_val(k));
        text += byte;
    }
    return text;
}
} // namespace

void CConfigListing::ListMACFiltering(CSRAMFile* image)
{
    AddBlankLines(2);
    // Filtering counts as enabled when instance 1 of the enable record exists at all. Its contents
    // are not read.
    AddLine(LoadText(1624) + listing::EnabledText(listing::Find<CMCF_ENABRecord>(image, 1) != NULL));
    AddSubTitle(LoadText(1625));
    AddBlankLines(1);
    // With no filter lists the method returns here, so the filters and the filter items are not
    // listed at all.
    if (listing::Count<CMCF_FLSTRecord>(image) == 0)
    {
        AddLine(LoadText(1626));
        return;
    }

    AddLine(Columns({{LoadText(1171), 10}, {LoadText(1627), 55}, {LoadText(1628)}}));
    AddLine(listing::Underline({{8, 2}, {43, 2}, {10, 0}}));
    AddBlankLines(1);
    listing::ForEach<CMCF_FLSTRecord>(image,
                                      [&](UINT instance, const CMCF_FLSTRecord& list)
                                      {
                                          AddLine(Columns({{listing::Unsigned(instance), 10},
                                                           {listing::Printable(list.get_name()), 55},
                                                           {ActionText(list.get_tag(), list.get_action())}}));
                                          AddBlankLines(1);
                                      });

    AddSubTitle(LoadText(1631));
    AddBlankLines(1);
    // Unlike an empty filter-list set, an empty filter set prints its notice and the listing goes
    // on to the filter items.
    if (listing::Count<CMCF_FILTRecord>(image) == 0)
        AddLine(LoadText(1632));
    else
    {
        AddLine(Columns({{LoadText(1171), 7},
                         {LoadText(1533), 19},
                         {LoadText(1185), 31},
                         {LoadText(1248), 43},
                         {LoadText(1385), 55},
                         {LoadText(1634)}}));
        AddLine(listing::Underline({{5, 2}, {10, 2}, {10, 2}, {10, 2}, {10, 2}, {10, 2}}));
        AddBlankLines(1);
        listing::ForEach<CMCF_FILTRecord>(
            image,
            [&](UINT instance, const CMCF_FILTRecord& filter)
            {
                AddLine(Columns({{listing::Unsigned(instance), 7},
                                 {ActionText(filter.get_def_tag(), filter.get_def_action()), 19},
                                 {listing::EnabledText(filter.get_ena() != 0), 31},
                                 {listing::Unsigned(filter.get_ifc()), 43},
                                 {LoadText(filter.get_io_dir() == 1 ? 1388 : 1387), 55},
                                 {listing::Unsigned(filter.get_cache())}}));
                AddBlankLines(1);
            });
    }

    AddBlankLines(2);
    AddSubTitle(LoadText(1635));
    ListMACFilterItems(image);
}

void CConfigListing::ListMACFilterItems(CSRAMFile* image)
{
    // An empty item set prints only its notice, with no header.
    if (listing::Count<CMCF_FITMRecord>(image) == 0)
    {
        AddLine(LoadText(1636));
        return;
    }
    AddLine(Columns({{LoadText(1171), 7},
                     {LoadText(1633), 12},
                     {LoadText(1199), 30},
                     {LoadText(1487), 55},
                     {LoadText(1201)}}));
    // This second header line puts the canonical-format note under both the MAC Address and the
    // Mask columns.
    AddLine(Columns({{CString(' ', 30)}, {LoadText(1639), 55}, {LoadText(1639)}}));
    AddLine(listing::Underline({{5, 2}, {4, 1}, {16, 2}, {23, 2}, {23, 0}}));
    AddBlankLines(1);
    listing::ForEach<CMCF_FITMRecord>(image,
                                      [&](UINT instance, const CMCF_FITMRecord& item)
                                      {
                                          // The instance number fills both the first column and
                                          // the ID column. Source or Destination depends only on
                                          // whether ctype is exactly 1.
                                          AddLine(
                                              Columns({{listing::Unsigned(instance), 7},
                                                       {listing::Unsigned(instance), 12},
                                                       {LoadText(item.get_ctype() == 1 ? 1637 : 1638), 30},
                                                       {ByteText(item, false), 55},
                                                       {ByteText(item, true)}}));
                                          AddBlankLines(1);
                                      });
}
