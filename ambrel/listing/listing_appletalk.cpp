// The AppleTalk section: the phase I settings and interfaces, the phase II
// settings, interfaces with their zone names, and the filter entries, zone
// filters, node filters and IP tunnels (block 6).
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingstrings.h"
#include "ambrel/listing/listingsupport.h"
#include "sram/records/apl/appletalkrecords.h"

#include <functional>
#include <unordered_map>
#include <vector>

using listing::Cell;
using listing::Columns;
using listing::Fill;

namespace
{
// The texts this section passes to LoadText by number; 1133, 1171 and 1131 are also used below but
// are not listed in this table.
const CListingStringTable kAppleTalkStrings{
    {1112, "IP Addresses"},
    {1199, "Type"},
    {1248, "Interface"},
    {1385, "Direction"},
    {1395, "Inclusive"},
    {1396, "Exclusive"},
    {1445, "Configuration"},
    {1510, "Interface Number"},
    {1525, "AppleTalk is Globally "},
    {1526, "AppleTalk Phase I Configuration"},
    {1527, "Checksumming"},
    {1528, "Takedown"},
    {1529, "Routing Table Size"},
    {1530, "AppleTalk Interface Configuration"},
    {1531, "* No Interfaces Configured."},
    {1532, "List of Configured Interfaces"},
    {1533, "Default"},
    {1534, "DDP Header"},
    {1535, "APL Address"},
    {1536, "Zone Name"},
    {1537, "Long"},
    {1538, "Short"},
    {1539, "* No APL Interfaces Enabled."},
    {1540, "UNDEFINED"},
    {1634, "Cache Size"},
    {1679, "AppleTalk Phase II Configuration"},
    {1680, "General Information"},
    {1681, "AppleTalk II is Globally"},
    {1682, "AppleTalk II IP Tunnel"},
    {1683, "AppleTalk II Checksum"},
    {1684, "AppleTalk Translate Gateway"},
    {1685, "* No AP2 Interfaces Configured."},
    {1687, "Network Range [First Number]"},
    {1688, "Network Range [Last Number]"},
    {1689, "Node Number"},
    {1690, "Zone Name(s)"},
    {1691, "None Configured."},
    {1692, "No Zones Match the Current Interface."},
    {1693, "Interface Configuration"},
    {1694, "[Default Zone]"},
    {1695, "Zone Filters Configuration"},
    {1696, "Clusion"},
    {1697, "* No AppleTalk Filters Found."},
    {1698, "Zone"},
    {1699, "Node"},
    {1700, "AppleTalk Zone Filter Configuration"},
    {1701, "* No Zone Filters Configured."},
    {1702, "IN"},
    {1703, "OUT"},
    {1704, "AppleTalk Node Filter Configuration"},
    {1705, "* No Node Filters Found."},
    {1706, "Netrange"},
    {1707, "First Number"},
    {1708, "Last Number"},
    {1709, "AppleTalk IP Tunnel Configuration"},
    {1710, "* No AppleTalk IP Tunnels Configured."},
    {1711, "Encapsulation"},
    {1712, "QMK"},
};

// A zone name as shown: the stored text without its first byte, which holds
// the name's length; an empty text stays empty.
CString ZoneText(const CString& stored)
{
    // Mid(1) drops only the leading length byte, and its value is not checked against the rest of
    // the text; Printable is applied to what remains.
    return stored.IsEmpty() ? CString() : listing::Printable(stored.Mid(1));
}

// Maps a filter's direction byte: 1 gives IN (1702), 2 gives OUT (1703), and any other value, 0
// included, gives an empty cell; the filter and zone filter tables both use it.
CString DirectionText(BYTE direction)
{
    if (direction == 1)
        return CConfigListing::LoadText(1702);
    if (direction == 2)
        return CConfigListing::LoadText(1703);
    return CString();
}

// A phase I switch: on when its byte is 1.
template <class Record> bool PhaseOneSwitch(CSRAMFile* image)
{
    // Only instance 1 is consulted; a missing record reads as off, and so does any byte other than
    // 1, for example 2.
    const Record* record = listing::Find<Record>(image, 1);
    return record != NULL && record->get_onoff() == 1;
}

// A phase II switch: on when its record exists.
template <class Record> bool PhaseTwoSwitch(CSRAMFile* image)
{
    // Unlike phase I, the stored content is not read: an existing record lists as enabled whatever
    // it holds.
    return listing::Find<Record>(image, 1) != NULL;
}

// The four filter and tunnel tables: a sub-title, a note when the record has
// no instances, otherwise heading lines, an underline and one row per
// instance, each followed by an empty line, and empty lines after the last.
template <class Record> struct AppleTalkTable
{
    // Written first, in both the empty and the filled case.
    CString subTitle;
    // The single line shown in place of the table when the record has no instances; three empty
    // lines follow it and blankLinesAfter is not used.
    CString note;
    // Written one line each above the underline; node filters use two lines so that Netrange
    // stands over First Number and Last Number.
    std::vector<CString> headings;
    // Runs of dashes then spaces, joined by AppendFill; their running sums match the column stops
    // the headings and rows pass to Columns, e.g. {9,1},{14,1},{14,1} gives stops 10, 25 and 40.
    std::vector<Fill> underline;
    // Builds one row from the instance number ForEach reports and the record; ListTable adds the
    // empty line after each row.
    std::function<CString(UINT instance, const Record&)> row;
    // Extra empty lines after the last row's own empty line: 0 for filters, 2 for zone filters,
    // node filters and IP tunnels.
    WORD blankLinesAfter;
};

template <class Record>
void ListTable(CConfigListing& out, CSRAMFile* image, const AppleTalkTable<Record>& table)
{
    out.AddSubTitle(table.subTitle);
    out.AddBlankLines(1);
    // The count is checked first, so with no instances ForEach never runs and neither headings nor
    // underline are written.
    if (listing::Count<Record>(image) == 0)
    {
        out.AddLine(table.note);
        out.AddBlankLines(3);
        return;
    }
    for (const CString& heading : table.headings)
        out.AddLine(heading);
    // Rebuilt from the runs on every call, starting from an empty string.
    CString underline;
    for (const Fill& run : table.underline)
        underline = CConfigListing::AppendFill(underline, run.dashes, run.spaces);
    out.AddLine(underline);
    out.AddBlankLines(1);
    listing::ForEach<Record>(image,
                             [&](UINT instance, const Record& record)
                             {
                                 out.AddLine(table.row(instance, record));
                                 out.AddBlankLines(1);
                             });
    out.AddBlankLines(table.blankLinesAfter);
}
} // namespace

void CConfigListing::ListAppleTalk(CSRAMFile* image)
{
    AddBoxedTitle(LoadText(1526));
    AddBlankLines(3);
    const CAPLTSZRecord* tableSize = listing::Find<CAPLTSZRecord>(image, 1);
    // Label padded to stop 25, then text 1133, then the value; the phase II block uses stop 30 for
    // its longer labels.
    auto setting = [&](const CString& label, const CString& value) {
        AddLine(Columns({{label, 25}, {LoadText(1133)}, {value}}));
    };
    setting(LoadText(1525), listing::EnabledText(PhaseOneSwitch<CAPLENBRecord>(image)));
    setting(LoadText(1527), listing::EnabledText(PhaseOneSwitch<CAPLXSMRecord>(image)));
    setting(LoadText(1528), listing::EnabledText(PhaseOneSwitch<CAPLTKDRecord>(image)));
    // Without a table size record the listing shows 32.
    setting(LoadText(1529), listing::Signed(tableSize != NULL ? tableSize->get_tblsz() : 32));
    AddSubTitle(LoadText(1530));
    ListAppleTalkPhase1Interfaces(image);
    AddBlankLines(3);
    ListAppleTalkPhase2General(image);
    AddBlankLines(2);
    ListAppleTalkPhase2Interfaces(image);
    AddBlankLines(2);
    ListAppleTalkFilters(image);
    AddBlankLines(2);
    ListAppleTalkZoneFilters(image);
    AddBlankLines(2);
    ListAppleTalkNodeFilters(image);
    AddBlankLines(2);
    ListAppleTalkIPTunnels(image);
    AddBlankLines(3);
}

// Lists only interfaces with api_enb set. The heading is written lazily on the first enabled one,
// so it appears only when a row follows it; if records exist but none is enabled, the 1539 note is
// written instead of the 1531 note.
void CConfigListing::ListAppleTalkPhase1Interfaces(CSRAMFile* image)
{
    if (listing::Count<CAPLINTRecord>(image) == 0)
    {
        AddLine(LoadText(1531));
        return;
    }
    bool headed = false;
    listing::ForEach<CAPLINTRecord>(
        image,
        [&](UINT instance, const CAPLINTRecord& ifc)
        {
            // A disabled interface writes nothing, not even its empty line.
            if (ifc.get_api_enb() == 0)
                return;
            if (!headed)
            {
                AddUnderlinedHeading(LoadText(1532));
                AddBlankLines(1);
                // Default sits at stop 18, above the DDP Header column, so that column reads as a
                // two-line heading.
                AddLine(Columns({{CString(), 18}, {LoadText(1533)}}));
                AddLine(Columns({{LoadText(1171), 7},
                                 {LoadText(1248), 18},
                                 {LoadText(1534), 30},
                                 {LoadText(1535), 45},
                                 {LoadText(1536)}}));
                // The runs sum to stops 7, 18, 30 and 45, the same stops the heading above and
                // each row use.
                AddLine(listing::Underline({{6, 1}, {10, 1}, {11, 1}, {14, 1}, {34, 0}}));
                AddBlankLines(1);
                headed = true;
            }
            const CString zone = listing::Printable(ifc.get_api_zone());
            // The Interface column shows the instance less one, so instance 3 lists as interface
            // 2. Header value 2 reads Long and any other value Short. The address joins net and
            // node, e.g. net 10 and node 4 give 10/4. A zone that is empty after Printable reads
            // UNDEFINED.
            AddLine(Columns(
                {{listing::Unsigned(instance), 7},
                 {listing::Unsigned(instance - 1), 18},
                 {ifc.get_api_hdr() == 2 ? LoadText(1537) : LoadText(1538), 30},
                 {listing::Unsigned(ifc.get_api_net()) + "/" + listing::Unsigned(ifc.get_api_node()), 45},
                 {zone.IsEmpty() ? LoadText(1540) : zone}}));
            AddBlankLines(1);
        });
    // headed is still false only when every record had api_enb 0.
    if (!headed)
        AddLine(LoadText(1539));
}

void CConfigListing::ListAppleTalkPhase2General(CSRAMFile* image)
{
    AddBoxedTitle(LoadText(1679));
    AddSubTitle(LoadText(1680));
    const CAP2CHSZRecord* cache = listing::Find<CAP2CHSZRecord>(image, 1);
    auto setting = [&](const CString& label, const CString& value) {
        AddLine(Columns({{label, 30}, {LoadText(1133)}, {value}}));
    };
    setting(LoadText(1681), listing::EnabledText(PhaseTwoSwitch<CAP2ENBRecord>(image)));
    setting(LoadText(1682), listing::EnabledText(PhaseTwoSwitch<CAP2IPENBRecord>(image)));
    setting(LoadText(1683), listing::EnabledText(PhaseTwoSwitch<CAP2XSMRecord>(image)));
    setting(LoadText(1684), listing::EnabledText(PhaseTwoSwitch<CAP2XLATERecord>(image)));
    // Without a cache size record the listing shows 500.
    setting(LoadText(1634), listing::Unsigned(cache != NULL ? cache->get_cache_size() : 500));
}

// Each phase II interface becomes a block of lines: its number, network range, node and zone
// names, the zones taken from the zone records that name it.
void CConfigListing::ListAppleTalkPhase2Interfaces(CSRAMFile* image)
{
    AddSubTitle(LoadText(1693));
    AddBlankLines(1);
    if (listing::Count<CAP2INTRecord>(image) == 0)
    {
        AddLine(LoadText(1685));
        AddBlankLines(3);
        return;
    }
    AddLine(Columns({{LoadText(1171), 10}, {LoadText(1445)}}));
    AddLine(listing::Underline({{9, 1}, {68, 0}}));
    AddBlankLines(1);

    // The zone records grouped once by the interface they name, in instance
    // order.
    const bool anyZones = listing::Count<CAP2ZNMRecord>(image) != 0;
    // Keyed by the zone record's iface byte, which counts from 0: zones naming iface 0 belong to
    // the interface listed with instance 1, through the instance - 1 lookup below. Duplicate
    // records for one interface all stay in its vector.
    std::unordered_map<BYTE, std::vector<const CAP2ZNMRecord*>> zonesOf;
    listing::ForEach<CAP2ZNMRecord>(image, [&](UINT, const CAP2ZNMRecord& zone)
                                    { zonesOf[zone.get_iface()].push_back(&zone); });

    listing::ForEach<CAP2INTRecord>(
        image,
        [&](UINT instance, const CAP2INTRecord& ifc)
        {
            auto line = [&](const CString& first, const CString& label) {
                return Columns({{first, 10}, {label, 40}, {LoadText(1133)}});
            };
            AddLine(line(listing::Unsigned(instance), LoadText(1510)) + listing::Unsigned(instance - 1));
            AddLine(line(CString(), LoadText(1687)) + listing::Unsigned(ifc.get_NetRange_first()));
            AddLine(line(CString(), LoadText(1688)) + listing::Unsigned(ifc.get_NetRange_last()));
            AddLine(line(CString(), LoadText(1689)) + listing::Unsigned(ifc.get_Node()));
            CString zoneLine = line(CString(), LoadText(1690));
            // A BYTE key cannot exceed 0xFF, so an instance above 256 gets no match; without the
            // check, instance 257 would cast 256 to 0 and pick up interface 0's zones.
            const auto found =
                instance - 1 <= 0xFF ? zonesOf.find(static_cast<BYTE>(instance - 1)) : zonesOf.end();
            // With no zone records at all the line reads None Configured; when zones exist but
            // name other interfaces it reads No Zones Match the Current Interface.
            if (!anyZones)
                AddLine(zoneLine + LoadText(1691));
            else if (found == zonesOf.end())
                AddLine(zoneLine + LoadText(1692));
            else
            {
                for (const CAP2ZNMRecord* zone : found->second)
                {
                    CString text = ZoneText(zone->get_ZoneName());
                    // A non-zero defaultzone flag appends [Default Zone] after the name.
                    if (zone->get_defaultzone() != 0)
                        text += " " + LoadText(1694);
                    AddLine(zoneLine + text);
                    // Only the first zone line carries the Zone Name(s) label; each later zone
                    // replaces that prefix with 42 spaces.
                    zoneLine = CString(' ', 42);
                }
            }
            AddBlankLines(1);
        });
}

void CConfigListing::ListAppleTalkFilters(CSRAMFile* image)
{
    AppleTalkTable<CAP2FIERecord> table;
    table.subTitle = LoadText(1695);
    table.note = LoadText(1697);
    table.headings = {Columns({{LoadText(1171), 10},
                               {LoadText(1248), 25},
                               {LoadText(1696), 40},
                               {LoadText(1199), 50},
                               {LoadText(1385)}})};
    table.underline = {{9, 1}, {14, 1}, {14, 1}, {9, 1}, {10, 0}};
    table.row = [](UINT instance, const CAP2FIERecord& filter)
    {
        // Clusion 2 reads Inclusive, 1 Exclusive, and any other value the 1131 text.
        CString clusion = LoadText(1131);
        if (filter.get_clusion() == 2)
            clusion = LoadText(1395);
        else if (filter.get_clusion() == 1)
            clusion = LoadText(1396);
        // Type 2 reads Zone and any other value Node.
        return Columns({{listing::Unsigned(instance), 10},
                        {listing::Unsigned(filter.get_interfaceno()), 25},
                        {clusion, 40},
                        {filter.get_type() == 2 ? LoadText(1698) : LoadText(1699), 50},
                        {DirectionText(filter.get_direction())}});
    };
    // No extra empty lines after the filter rows, unlike the other three tables.
    table.blankLinesAfter = 0;
    ListTable(*this, image, table);
}

void CConfigListing::ListAppleTalkZoneFilters(CSRAMFile* image)
{
    AppleTalkTable<CAP2ZFILTRecord> table;
    table.subTitle = LoadText(1700);
    table.note = LoadText(1701);
    table.headings = {
        Columns({{LoadText(1171), 10}, {LoadText(1248), 25}, {LoadText(1385), 40}, {LoadText(1536)}})};
    table.underline = {{9, 1}, {14, 1}, {14, 1}, {40, 0}};
    table.row = [](UINT instance, const CAP2ZFILTRecord& filter)
    {
        return Columns({{listing::Unsigned(instance), 10},
                        {listing::Unsigned(filter.get_interfaceno()), 25},
                        {DirectionText(filter.get_direction()), 40},
                        {ZoneText(filter.get_zonename())}});
    };
    table.blankLinesAfter = 2;
    ListTable(*this, image, table);
}

void CConfigListing::ListAppleTalkNodeFilters(CSRAMFile* image)
{
    AppleTalkTable<CAP2NFILTRecord> table;
    table.subTitle = LoadText(1704);
    table.note = LoadText(1705);
    // Netrange is placed at stops 25 and 40, over First Number and Last Number on the second line.
    table.headings = {
        Columns({{CString(), 25}, {LoadText(1706), 40}, {LoadText(1706)}}),
        Columns({{LoadText(1171), 10}, {LoadText(1248), 25}, {LoadText(1707), 40}, {LoadText(1708)}}),
    };
    // The runs give stops 10, 25, 40 and 55, one for each column of the rows.
    table.underline = {{9, 1}, {14, 1}, {14, 1}, {14, 1}};
    table.row = [](UINT instance, const CAP2NFILTRecord& filter)
    {
        return Columns({{listing::Unsigned(instance), 10},
                        {listing::Unsigned(filter.get_interfaceno()), 25},
                        {listing::Unsigned(filter.get_first()), 40},
                        {listing::Unsigned(filter.get_last())}});
    };
    table.blankLinesAfter = 2;
    ListTable(*this, image, table);
}

void CConfigListing::ListAppleTalkIPTunnels(CSRAMFile* image)
{
    AppleTalkTable<CAP2_IPRecord> table;
    table.subTitle = LoadText(1709);
    table.note = LoadText(1710);
    table.headings = {Columns({{LoadText(1171), 10}, {LoadText(1112), 30}, {LoadText(1711)}})};
    table.underline = {{9, 1}, {19, 1}, {15, 0}};
    table.row = [](UINT instance, const CAP2_IPRecord& tunnel)
    {
        // Encapsulation 1 shows QMK; any other value leaves the column empty.
        return Columns({{listing::Unsigned(instance), 10},
                        {tunnel.get_ipaddr().GetIPAddress(), 30},
                        {tunnel.get_encap() == 1 ? LoadText(1712) : CString()}});
    };
    table.blankLinesAfter = 2;
    ListTable(*this, image, table);
}
