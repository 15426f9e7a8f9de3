// The BGP section: the speaker's settings, its neighbours, the receive, send
// and originate policies, the aggregations and the AS numbers whose paths are
// discarded (block 5, records 120 to 127).
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingstrings.h"
#include "ambrel/listing/listingsupport.h"
#include "sram/records/ip/bgprecords.h"

#include <functional>
#include <vector>

namespace
{
const CListingStringTable kBgpStrings{
    {1162, "Neighbor Address"},
    {1174, "Border Gateway Protocol [BGP] Configuration"},
    {1175, "BGP System Configuration"},
    {1176, "BGP Protocol"},
    {1177, "AS Number for This Speaker"},
    {1178, "Undefined"},
    {1179, "TCP Segment Size"},
    {1180, "* No BGP Neighbor Information "},
    {1181, "  Has Been Found."},
    {1182, "Neighbors and their AS :"},
    {1185, "State"},
    {1186, "AS Number"},
    {1187, "Timer"},
    {1188, "Init"},
    {1189, "Connect"},
    {1190, "Hold"},
    {1191, "Size"},
    {1192, "TCP Segment"},
    {1193, "BGP Neighbor Configuration"},
    {1194, "BGP External Policy Configuration"},
    {1195, "* No BGP Receive-Policy "},
    {1196, "  Record(s) Found."},
    {1197, "Receive-Policies"},
    {1198, "Index"},
    {1199, "Type"},
    {1200, "Prefix"},
    {1201, "Mask"},
    {1202, "Match"},
    {1203, "OrgAS"},
    {1204, "AdjAS"},
    {1205, "IGP Metric"},
    {1206, "EXCL"},
    {1207, "Exact"},
    {1208, "Range"},
    {1209, "INCL"},
    {1210, "BGP Internal Policy Configuration"},
    {1211, "* No BGP Send-Policy Configuration"},
    {1212, "  Has Been Found."},
    {1213, "Send Policies"},
    {1214, "Tag"},
    {1215, "Originate Policy Configuration"},
    {1216, "* No Originate-Policy Configuration"},
    {1217, "  Has Been Found."},
    {1218, "Originate-Policy"},
    {1219, "BGP Aggregation Configuration"},
    {1220, "* No Aggregation Configuration"},
    {1221, "  Has Been Found in the Router."},
    {1222, "Aggregation"},
    {1223, "No-Recieve-AS Configuration"},
    {1224, "* No No-Receive-AS Configuration"},
    {1225, "  Found On this Router."},
    {1226, "AS-PATH with the Following ASs will be discarded :"},
};

// One column of a BGP table: its rule run (dashes, then spaces); a column
// starts where the runs of the columns before it end.
struct Column
{
    // Length of the column's dashes in the rule line; together with spaces it moves the start of
    // the next column.
    WORD dashes;
    // The gap after the dashes, which also counts toward the next column's start.
    WORD spaces;
};

// A line of cells, each placed at its column's start.
CString TableLine(const std::vector<Column>& columns, const std::vector<CString>& cells)
{
    CString line;
    WORD start = 0;
    // Each cell is appended after padding the line to its column's start; cells beyond the
    // columns, or columns beyond the cells, are ignored. With the policy columns
    // {6,1},{5,1},{15,2},{15,2},{6,1}, cells start at 0, 7, 13, 30 and 47.
    for (std::size_t k = 0; k < columns.size() && k < cells.size(); ++k)
    {
        line = CConfigListing::PadRight(line, start) + cells[k];
        start = static_cast<WORD>(start + columns[k].dashes + columns[k].spaces);
    }
    return line;
}

// Each column's dashes then its spaces, so the gaps in the rule fall where TableLine starts the
// next cell.
CString RuleLine(const std::vector<Column>& columns)
{
    CString line;
    for (const Column& column : columns)
        line = CConfigListing::AppendFill(line, column.dashes, column.spaces);
    return line;
}

// A table of one record key: its two note lines when the key has no records;
// otherwise the heading, the header line, the rule line, an empty line after
// it when gapped, and one row per record (followed by an empty line when
// gapped).
template <class Record> struct Table
{
    // The two lines written in place of the table when the key has no records.
    CString note1;
    CString note2;
    CString heading;
    std::vector<Column> columns;
    std::vector<CString> headers;
    std::function<std::vector<CString>(UINT instance, const Record&)> row;
    // When false, no empty line follows the rule or any row; only the No-Receive-AS list turns it
    // off.
    bool gapped = true;
};

template <class Record> void ListTable(CConfigListing& out, CSRAMFile* image, const Table<Record>& table)
{
    // Unlike the AppleTalk tables, the heading is written only when records exist, so the empty
    // case shows just the two note lines.
    if (listing::Count<Record>(image) == 0)
    {
        out.AddLine(table.note1);
        out.AddLine(table.note2);
        return;
    }
    out.AddUnderlinedHeading(table.heading);
    out.AddLine(TableLine(table.columns, table.headers));
    out.AddLine(RuleLine(table.columns));
    if (table.gapped)
        out.AddBlankLines(1);
    listing::ForEach<Record>(image,
                             [&](UINT instance, const Record& record)
                             {
                                 out.AddLine(TableLine(table.columns, table.row(instance, record)));
                                 if (table.gapped)
                                     out.AddBlankLines(1);
                             });
}

// The policy family: the columns the receive, send and originate tables share,
// followed by the member's own.
struct PolicyMember
{
    CString note1;
    CString note2;
    CString heading;
    // The member's own columns, appended after the five shared ones; the shared runs sum to 54, so
    // the first member column starts there.
    std::vector<Column> columns;
    std::vector<CString> headers;
};

template <class Record>
void ListPolicies(CConfigListing& out, CSRAMFile* image, const PolicyMember& member,
                  const std::function<std::vector<CString>(const Record&)>& memberCells)
{
    Table<Record> table;
    table.note1 = member.note1;
    table.note2 = member.note2;
    table.heading = member.heading;
    // The shared columns are Index, Type, Prefix, Mask and Match; receive policies then add OrgAS
    // at 54, AdjAS at 62 and IGP Metric at 69.
    table.columns = {{6, 1}, {5, 1}, {15, 2}, {15, 2}, {6, 1}};
    table.columns.insert(table.columns.end(), member.columns.begin(), member.columns.end());
    table.headers = {CConfigListing::LoadText(1198), CConfigListing::LoadText(1199),
                     CConfigListing::LoadText(1200), CConfigListing::LoadText(1201),
                     CConfigListing::LoadText(1202)};
    table.headers.insert(table.headers.end(), member.headers.begin(), member.headers.end());
    // The lambda captures memberCells by reference and is called only by ListTable below, while
    // ListPolicies is still running.
    table.row = [&](UINT instance, const Record& policy)
    {
        // Type 0 reads INCL and any other value EXCL; match 0 reads Exact and any other value
        // Range.
        std::vector<CString> cells = {
            listing::Unsigned(instance),
            policy.get_sr_type() == 0 ? CConfigListing::LoadText(1209) : CConfigListing::LoadText(1206),
            policy.get_sr_net().GetIPAddress(), policy.get_sr_mask().GetIPAddress(),
            policy.get_sr_match() == 0 ? CConfigListing::LoadText(1207) : CConfigListing::LoadText(1208)};
        const std::vector<CString> own = memberCells(policy);
        cells.insert(cells.end(), own.begin(), own.end());
        return cells;
    };
    ListTable(out, image, table);
}
} // namespace

// Each sub-section gets its subtitle, then its writer through the member-function pointer, then
// four empty lines, in the array's order.
void CConfigListing::ListBGP(CSRAMFile* image)
{
    AddBoxedTitle(LoadText(1174));
    const struct
    {
        CString title;
        void (CConfigListing::*writer)(CSRAMFile*);
    } subSections[] = {
        {LoadText(1175), &CConfigListing::ListBGPSystem},
        {LoadText(1193), &CConfigListing::ListBGPNeighbors},
        {LoadText(1194), &CConfigListing::ListBGPReceivePolicies},
        {LoadText(1210), &CConfigListing::ListBGPSendPolicies},
        {LoadText(1215), &CConfigListing::ListBGPOriginatePolicies},
        {LoadText(1219), &CConfigListing::ListBGPAggregations},
        {LoadText(1223), &CConfigListing::ListBGPNoReceiveAS},
    };
    for (const auto& subSection : subSections)
    {
        AddSubTitle(subSection.title);
        (this->*subSection.writer)(image);
        AddBlankLines(4);
    }
}

void CConfigListing::ListBGPSystem(CSRAMFile* image)
{
    const CBGPSYSTEMRecord* speaker = listing::Find<CBGPSYSTEMRecord>(image, 1);
    auto line = [&](const CString& label, const CString& value)
    { AddLine(listing::Setting(label, 28, value)); };
    // The protocol shows enabled exactly when a system record exists; without it the AS number and
    // segment size read Undefined.
    line(LoadText(1176), listing::EnabledText(speaker != NULL));
    line(LoadText(1177), speaker != NULL ? listing::Unsigned(speaker->get_sr_AS()) : LoadText(1178));
    line(LoadText(1179), speaker != NULL ? listing::Unsigned(speaker->get_sr_tcpsgsz()) : LoadText(1178));
}

void CConfigListing::ListBGPNeighbors(CSRAMFile* image)
{
    if (listing::Count<CBGPNEIGHBORRecord>(image) == 0)
    {
        AddLine(LoadText(1180));
        AddLine(LoadText(1181));
        return;
    }
    // Cells start at 0, 17, 27, 38, 46, 54 and 62: address, state, AS number, three timers and
    // segment size.
    const std::vector<Column> columns = {{16, 1}, {8, 2}, {9, 2}, {6, 2}, {7, 1}, {6, 2}, {11, 0}};
    AddUnderlinedHeading(LoadText(1182));
    // Two header lines: the first names Init, Connect, Hold and TCP Segment over the last four
    // columns, the second adds Timer and Size beneath them and names the first three columns.
    AddLine(TableLine(columns, {CString(), CString(), CString(), LoadText(1188), LoadText(1189),
                                LoadText(1190), LoadText(1192)}));
    AddLine(TableLine(columns, {LoadText(1162), LoadText(1185), LoadText(1186), LoadText(1187),
                                LoadText(1187), LoadText(1187), LoadText(1191)}));
    AddLine(RuleLine(columns));
    AddBlankLines(1);
    // State reads enabled only when opstate is 1; the timers are shown signed.
    listing::ForEach<CBGPNEIGHBORRecord>(
        image,
        [&](UINT, const CBGPNEIGHBORRecord& neighbor)
        {
            // The segment size is held in 32 bits and shown signed.
            AddLine(TableLine(
                columns,
                {neighbor.get_sr_addr().GetIPAddress(), listing::EnabledText(neighbor.get_sr_opstate() == 1),
                 listing::Unsigned(neighbor.get_sr_AS()), listing::Signed(neighbor.get_sr_inittimer()),
                 listing::Signed(neighbor.get_sr_conntimer()), listing::Signed(neighbor.get_sr_htimer()),
                 listing::Signed(static_cast<int>(neighbor.get_sr_tcpsgsz()))}));
            AddBlankLines(1);
        });
}

void CConfigListing::ListBGPReceivePolicies(CSRAMFile* image)
{
    ListPolicies<CBGPXRULERecord>(*this, image,
                                  {LoadText(1195),
                                   LoadText(1196),
                                   LoadText(1197),
                                   {{7, 1}, {6, 1}, {10, 0}},
                                   {LoadText(1203), LoadText(1204), LoadText(1205)}},
                                  [](const CBGPXRULERecord& policy) -> std::vector<CString>
                                  {
                                      // Origin and adjacent AS are shown unsigned; the IGP metric
                                      // is shown signed.
                                      return {listing::Unsigned(policy.get_sr_origAS()),
                                              listing::Unsigned(policy.get_sr_adjAS()),
                                              listing::Signed(policy.get_sr_igpmetric())};
                                  });
}

void CConfigListing::ListBGPSendPolicies(CSRAMFile* image)
{
    ListPolicies<CBGPIRULERecord>(
        *this, image,
        {LoadText(1211), LoadText(1212), LoadText(1213), {{7, 1}, {6, 1}}, {LoadText(1204), LoadText(1214)}},
        [](const CBGPIRULERecord& policy) -> std::vector<CString> {
            // Send policies place AdjAS at 54 and Tag at 62.
            return {listing::Unsigned(policy.get_sr_adjAS()), listing::Unsigned(policy.get_sr_tag())};
        });
}

void CConfigListing::ListBGPOriginatePolicies(CSRAMFile* image)
{
    ListPolicies<CBGPORGRecord>(*this, image,
                                {LoadText(1216), LoadText(1217), LoadText(1218), {{7, 1}}, {LoadText(1214)}},
                                [](const CBGPORGRecord& policy) -> std::vector<CString>
                                { return {listing::Unsigned(policy.get_sr_tag())}; });
}

void CConfigListing::ListBGPAggregations(CSRAMFile* image)
{
    Table<CBGPAGGRRecord> table;
    table.note1 = LoadText(1220);
    table.note2 = LoadText(1221);
    table.heading = LoadText(1222);
    // Aggregation cells start at 0, 7 and 24: index, prefix and mask.
    table.columns = {{6, 1}, {15, 2}, {15, 2}};
    table.headers = {LoadText(1198), LoadText(1200), LoadText(1201)};
    table.row = [](UINT instance, const CBGPAGGRRecord& aggregate) -> std::vector<CString>
    {
        return {listing::Unsigned(instance), aggregate.get_sr_net().GetIPAddress(),
                aggregate.get_sr_mask().GetIPAddress()};
    };
    ListTable(*this, image, table);
}

void CConfigListing::ListBGPNoReceiveAS(CSRAMFile* image)
{
    Table<CBGPXASRecord> table;
    table.note1 = LoadText(1224);
    table.note2 = LoadText(1225);
    table.heading = LoadText(1226);
    // Cells start at 0 for the count and at 8 for the AS number.
    table.columns = {{6, 2}, {10, 0}};
    table.headers = {LoadText(1171), LoadText(1186)};
    table.row = [](UINT instance, const CBGPXASRecord& as) -> std::vector<CString> {
        return {listing::Unsigned(instance), listing::Unsigned(as.get_sr_xAS())};
    };
    // The AS list is dense: no empty line after the rule or between rows.
    table.gapped = false;
    ListTable(*this, image, table);
}
