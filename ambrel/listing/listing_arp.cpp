// The ARP section: the refresh settings of the ARP cache and the multicast
// tunnel groups with their base address (block 13). The permanent ARP entries
// are listed by the IPX section.
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingstrings.h"
#include "ambrel/listing/listingsupport.h"
#include "sram/records/srt/arprecords.h"

using listing::Columns;

namespace
{
const CListingStringTable kArpStrings{
    {1241, "Address Resolution Protocol (ARP) Configuration"},
    {1329, "Refresh Timeout"},
    {1330, "Auto Refresh"},
    {1331, "ARP Bridge And Tunnel Configuration"},
    {1332, "MultiCast Tunnel Groups"},
    {1333, "* No Multicast Tunnel Groups Configured"},
    {1334, "Group Type"},
    {1335, "Group Number/Tag"},
    {1336, "Multicast Tunnel Base Address = "},
    {1337, "224.186.0.0"},
};

// The tunnel group table: count, group type, group number.
constexpr listing::Table kGroupTable{10, 30};

// The name of a group type; a type without a name prints its number.
CString GroupTypeName(BYTE type)
{
    static const char* const kNames[] = {"None", "Peer", "Client", "Server"};
    return type < std::size(kNames) ? CString(kNames[type]) : listing::Unsigned(type);
}
} // namespace

void CConfigListing::ListARP(CSRAMFile* image)
{
    AddBoxedTitle(LoadText(1241));
    AddBlankLines(2);
    ListARPRefresh(image);
    AddSubTitle(LoadText(1331));
    ListARPTunnelGroups(image);
    AddBlankLines(5);
}

void CConfigListing::ListARPRefresh(CSRAMFile* image)
{
    const CRFTIMRecord* timeout = listing::Find<CRFTIMRecord>(image, 1);
    const CAUTORRecord* autoRefresh = listing::Find<CAUTORRecord>(image, 1);
    AddLine(Columns({{LoadText(1329), 20},
                     {LoadText(1133)},
                     {timeout != NULL ? listing::Unsigned(timeout->get_timeval()) : CString("5")}}));
    AddLine(Columns({{LoadText(1330), 20},
                     {LoadText(1133)},
                     {listing::EnabledText(autoRefresh != NULL && autoRefresh->get_enabled() == 1)}}));
}

void CConfigListing::ListARPTunnelGroups(CSRAMFile* image)
{
    AddUnderlinedHeading(LoadText(1332));
    if (listing::Count<CTNLGRPRecord>(image) == 0)
        AddLine(LoadText(1333));
    else
    {
        AddLine(kGroupTable.Row({LoadText(1171), LoadText(1334), LoadText(1335)}));
        AddLine(kGroupTable.Row({listing::Dashes(8), listing::Dashes(18), listing::Dashes(18)}));
        AddBlankLines(1);
        listing::ForEach<CTNLGRPRecord>(
            image,
            [&](UINT instance, const CTNLGRPRecord& group)
            {
                AddLine(kGroupTable.Row({listing::Unsigned(instance), GroupTypeName(group.get_type()),
                                         listing::Unsigned(group.get_groupno())}));
                AddBlankLines(1);
            });
    }
    AddBlankLines(2);
    const CMBASERecord* base = listing::Find<CMBASERecord>(image, 1);
    AddLine(LoadText(1336) + (base != NULL ? base->get_i_lwrd().GetIPAddress() : LoadText(1337)));
}
