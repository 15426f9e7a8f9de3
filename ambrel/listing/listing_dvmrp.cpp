// The DVMRP section: whether DVMRP is on and its virtual interfaces (physical
// subnets, unicast and multicast tunnels) (block 11).
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingstrings.h"
#include "ambrel/listing/listingsupport.h"
#include "sram/records/dvmrp/dvmrprecords.h"

using listing::Columns;

namespace
{
// Text ids this section loads; ids 1133 and 1171, also used here, are listed in the event log
// table.
const CListingStringTable kDvmrpStrings{
    {1185, "State"},
    {1199, "Type"},
    {1271, "ON"},
    {1272, "OFF"},
    {1638, "Destination"},
    {1664, "Distance Vector Multicast Routing Protocol (DVMRP) Configuration"},
    {1665, "DVMRP is "},
    {1666, "DVMRP Interface Configuration"},
    {1667, "* No Interfaces Configured for DVMRP."},
    {1668, "Cost"},
    {1669, "Threshold"},
    {1670, "Source"},
    {1671, "PHYINT"},
    {1672, "TUNNEL"},
    {1673, "MOSPF"},
    {1674, "Not Applicable"},
    {1675, "HINT"},
    {1676, "Physical Subnet"},
    {1677, "Multicast Tunnel"},
    {1678, "Unicast Tunnel"},
};

// Type codes that decide which address columns apply: a physical subnet has no destination, and a
// multicast tunnel has neither a source nor a destination.
constexpr BYTE kPhysicalSubnet = 1;
constexpr BYTE kMulticastTunnel = 3;

// The name of an interface type; empty for a type without a name.
CString TypeName(BYTE type)
{
    // Codes 1 to 3 name the types shown in the legend under the subtitle; any other code leaves
    // the Type column blank.
    switch (type)
    {
    case 1:
        return CConfigListing::LoadText(1671);
    case 2:
        return CConfigListing::LoadText(1672);
    case 3:
        return CConfigListing::LoadText(1673);
    default:
        return CString();
    }
}
} // namespace

void CConfigListing::ListDVMRP(CSRAMFile* image)
{
    AddBoxedTitle(LoadText(1664));
    AddBlankLines(3);
    // DVMRP counts as on when the image holds any CDVONRecord at all; the record's content is
    // never read.
    AddLine(LoadText(1665) + LoadText(1133) + listing::EnabledText(listing::Count<CDVONRecord>(image) > 0));
    AddBlankLines(2);
    ListDVMRPInterfaces(image);
}

void CConfigListing::ListDVMRPInterfaces(CSRAMFile* image)
{
    AddSubTitle(LoadText(1666));
    AddBlankLines(1);
    // With no virtual interfaces only the notice prints, with no legend and no table.
    if (listing::Count<CDVVIFRecord>(image) == 0)
    {
        AddLine(LoadText(1667));
        AddBlankLines(3);
        return;
    }
    AddBlankLines(1);
    AddUnderlinedHeading(LoadText(1675));
    AddLine(Columns({{LoadText(1671), 10}, {LoadText(1133)}, {LoadText(1676)}}));
    AddLine(Columns({{LoadText(1672), 10}, {LoadText(1133)}, {LoadText(1678)}}));
    AddLine(Columns({{LoadText(1673), 10}, {LoadText(1133)}, {LoadText(1677)}}));
    AddBlankLines(3);
    // Each number is the column where the next field starts, so the table columns begin at 0, 7,
    // 15, 22, 30, 41 and 58.
    AddLine(Columns({{LoadText(1171), 7},
                     {LoadText(1199), 15},
                     {LoadText(1185), 22},
                     {LoadText(1668), 30},
                     {LoadText(1669), 41},
                     {LoadText(1670), 58},
                     {LoadText(1638)}}));
    // Each pair is a dash run and the spaces after it: 6+1 reaches column 7, 7+1 reaches 15, and
    // so on up to 58, so every underline sits under its heading.
    AddLine(listing::Underline({{6, 1}, {7, 1}, {6, 1}, {7, 1}, {10, 1}, {16, 1}, {16, 0}}));
    AddBlankLines(1);
    listing::ForEach<CDVVIFRecord>(
        image,
        [&](UINT instance, const CDVVIFRecord& vif)
        {
            const BYTE type = vif.get_type();
            // Only a multicast tunnel (type 3) hides its source, and types 1 and 3 hide the
            // destination. So a type 2 row shows both addresses and a type 1 row shows only the
            // source.
            const CString source =
                type == kMulticastTunnel ? LoadText(1674) : CString(vif.get_src().GetIPAddress());
            const CString destination = type == kPhysicalSubnet || type == kMulticastTunnel
                                            ? LoadText(1674)
                                            : CString(vif.get_dst().GetIPAddress());
            AddLine(Columns({{listing::Unsigned(instance), 7},
                             {TypeName(type), 15},
                             {vif.get_enabled() != 0 ? LoadText(1271) : LoadText(1272), 22},
                             {listing::Unsigned(vif.get_cost()), 30},
                             {listing::Unsigned(vif.get_thresh()), 41},
                             {source, 58},
                             {destination}}));
            AddBlankLines(1);
        });
    AddBlankLines(3);
}
