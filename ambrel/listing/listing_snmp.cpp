// The SNMP CONFIGURATION section: the agent's switches, communities with their
// access, traps and addresses, and the MIB views with their sub-trees
// (block 14). Community names are credentials and print as "********".
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingstrings.h"
#include "ambrel/listing/listingsupport.h"
#include "sram/records/snmp/snmprecords.h"

#include <algorithm>

using listing::Cell;
using listing::Columns;
using listing::Dashes;

namespace
{
// Texts that LoadText returns for these numbers in the view table: 1562 titles the views, while
// 1563 and 1567 are the notes printed when there is nothing to list.
const CListingStringTable kSnmpStrings{
    {1562, "SNMP View And Sub-Tree Configuration"},
    {1563, "* No SNMP Views Configured."},
    {1565, "Configured Views and Sub-Trees"},
    {1566, "No Subtrees Configured On This View"},
    {1567, "* No SNMP Header Configuration Found."},
    {1568, "View Name"},
    {1570, "MIB OID"},
};

// Names indexed by bit position in a community's trap mask, from bit 0 to bit 6, so seven bits are
// reported and any higher bit is ignored.
const char* const kTrapNames[] = {
    "Cold Restart",           "Warm Restart",      "Link Down",          "Link Up",
    "Authentication Failure", "EGP Neighbor Loss", "Enterprise Specific"};

// The community and view tables read only instance 1 of the header; ListSNMP alone walks every
// header record.
const CSNMPHEADERRecord* Header(CSRAMFile* image)
{
    return listing::Find<CSNMPHEADERRecord>(image, 1);
}

// Communities also come from instance 1 only; when the record is missing, each community table
// prints its own note instead of rows.
const CSNMPCOMMUNITYRecord* Communities(CSRAMFile* image)
{
    return listing::Find<CSNMPCOMMUNITYRecord>(image, 1);
}

// The communities listed: as many as the header counts, but never more than
// the community record holds.
WORD CommunityCount(const CSNMPHEADERRecord& header, const CSNMPCOMMUNITYRecord& communities)
{
    // Example: a header counting 5 with a record holding 3 gives 3 rows, so get_name and
    // get_accesstype are never asked for an index past what the record has.
    return std::min<WORD>(header.get_numCommunity(), communities.GetCommunityCount());
}

CString CommunityName(const CSNMPCOMMUNITYRecord& communities, WORD index)
{
    // An empty name after Printable stays blank; any other name prints eight asterisks whatever
    // its length, so neither its content nor its length shows.
    return listing::Printable(communities.get_name(index)).IsEmpty() ? CString() : CString("********");
}

CString AccessText(BYTE accessType, BOOL hasAddress)
{
    // The address flag only adds trap wording for types 1 and 2. Type 0 reads "Traps Only" whether
    // or not an address exists, and any value above 2 is reported as undefined.
    switch (accessType)
    {
    case 0:
        return "Traps Only";
    case 1:
        return hasAddress ? "Gets and Traps" : "Gets Only";
    case 2:
        return hasAddress ? "Gets, Sets and Traps" : "Gets and Sets";
    default:
        return "Undefined Access";
    }
}

CString CommunityUnderline()
{
    // Dashes under the three headings of the access and trap tables, using the same stops at 10
    // and 50 as their rows.
    return Columns({{"--------", 10}, {Dashes(32), 50}, {Dashes(20)}});
}

void AddNote(CConfigListing& out, const char* first, const char* second)
{
    // Shared empty-data note: one blank line, then two text lines. Callers return its void result,
    // which skips the rest of their table.
    out.AddBlankLines(1);
    out.AddLine(first);
    out.AddLine(second);
}

// The object identifier of a sub-tree entry in dotted form, decoded from its
// encoded bytes: base-128 sub-identifiers, the first one carrying the first
// two arcs (40 per first arc; 80 and above belong to arc 2). At most the 48
// stored bytes are read; a last sub-identifier cut short prints what it holds.
CString OidText(const CSNMPSubTreeRecord& subtrees, WORD entry)
{
    const WORD length = std::min<WORD>(subtrees.get_oidLen(entry), CSNMPSubTreeRecord::OidSize);
    CString text;
    unsigned long long value = 0;
    bool first = true;
    for (WORD k = 0; k < length; ++k)
    {
        const BYTE byte = subtrees.get_oid(entry, k);
        // Each byte adds seven bits, and a set top bit means more bytes follow. Example: 0x82 then
        // 0x37 give 2, then (2 << 7) | 0x37 = 311, which is emitted when 0x37 arrives with its top
        // bit clear.
        value = (value << 7) | (byte & 0x7F);
        if ((byte & 0x80) != 0 && k + 1 < length)
            continue;
        if (first)
        {
            // Example: a first value of 0x2B is 43, below 80, so the arc is 43 / 40 = 1 and the
            // second arc is 43 - 40 = 3, giving "1.3". A first value of 100 gives arc 2 and 100 -
            // 80 = 20, giving "2.20".
            const unsigned long long arc = value < 80 ? value / 40 : 2;
            text += listing::Unsigned(arc) + "." + listing::Unsigned(value - arc * 40);
            first = false;
        }
        else
            text += "." + listing::Unsigned(value);
        // Reset so that the next sub-identifier starts from zero.
        value = 0;
    }
    return text;
}
} // namespace

void CConfigListing::ListSNMP(CSRAMFile* image)
{
    AddBlankLines(2);
    AddBoxedTitle("SNMP CONFIGURATION");
    AddBlankLines(1);
    // With no header record at all, the section is only this note, and none of the community or
    // view tables print.
    if (listing::Count<CSNMPHEADERRecord>(image) == 0)
    {
        AddLine(" ");
        AddLine("* No SNMP Header Configuration");
        AddLine("  Has Been Done.");
        return;
    }
    AddBlankLines(2);
    // Every header record prints its switch and trap port, while the tables below use only
    // instance 1. The switch reads enabled only when the stored value is exactly 1.
    listing::ForEach<CSNMPHEADERRecord>(
        image,
        [&](UINT, const CSNMPHEADERRecord& header)
        {
            AddLine(Columns({{"SNMP is", 15}, {"= "}, {listing::EnabledText(header.get_enabled() == 1)}}));
            AddLine(Columns({{"Trap UDP Port", 15}, {"= "}, {listing::Unsigned(header.get_trapUdpPort())}}));
        });
    AddSubTitle("SNMP Community Access Configuration");
    AddBlankLines(1);
    ListSnmpCommunityAccess(image);
    AddSubTitle("SNMP Community Trap(s) Configuration");
    AddBlankLines(1);
    ListSnmpCommunityTraps(image);
    AddSubTitle("SNMP Community Address(es) Configuration");
    AddBlankLines(1);
    ListSnmpCommunityAddresses(image);
    AddBlankLines(1);
    AddSubTitle(LoadText(1562));
    ListSnmpViews(image);
    AddBlankLines(3);
}

// True when any entry of any address record names this community index. Once found, the inner loop
// of each later record stops at once, but every record is still visited. It is called once per
// community row, so each row rescans all address records.
BOOL CConfigListing::HasCommunityAddress(CSRAMFile* image, WORD communityIndex)
{
    BOOL found = FALSE;
    listing::ForEach<CSNMPAddressRecord>(image,
                                         [&](UINT, const CSNMPAddressRecord& addresses)
                                         {
                                             for (WORD k = 0; k < addresses.get_address_count() && !found;
                                                  ++k)
                                                 found = addresses.get_community_index(k) == communityIndex;
                                         });
    return found;
}

void CConfigListing::ListSnmpCommunityAccess(CSRAMFile* image)
{
    const CSNMPHEADERRecord* header = Header(image);
    if (header == NULL)
        return AddNote(*this, "* No SNMP Header Information", "  Has Been Found");
    const CSNMPCOMMUNITYRecord* communities = Communities(image);
    if (communities == NULL)
        return AddNote(*this, "* No SNMP Community Record", "  Information Configured.");

    AddLine(Columns({{LoadText(1171), 10}, {"Community Name", 50}, {"Access Type"}}));
    AddLine(CommunityUnderline());
    AddBlankLines(1);
    const WORD count = CommunityCount(*header, *communities);
    // Rows are numbered from 1, but j, the zero-based index, is what the accessors and the address
    // lookup receive. So the community shown as 1 is matched by address entries with index 0.
    for (WORD j = 0; j < count; ++j)
    {
        AddLine(Columns({{listing::Unsigned(j + 1u), 10},
                         {CommunityName(*communities, j), 50},
                         {AccessText(communities->get_accesstype(j), HasCommunityAddress(image, j))}}));
        AddBlankLines(1);
    }
}

void CConfigListing::ListSnmpCommunityTraps(CSRAMFile* image)
{
    const CSNMPHEADERRecord* header = Header(image);
    if (header == NULL)
        return AddNote(*this, "* No SNMP Header Information", "  Has Been Found.");
    const CSNMPCOMMUNITYRecord* communities = Communities(image);
    if (communities == NULL)
        return AddNote(*this, "* No SNMP Community Configuration", "  Has Been Found.");

    AddLine(Columns({{LoadText(1171), 10}, {"Community Name", 50}, {"Enabled Traps"}}));
    AddLine(CommunityUnderline());
    AddBlankLines(1);
    const WORD count = CommunityCount(*header, *communities);
    for (WORD j = 0; j < count; ++j)
    {
        CString line = Columns({{listing::Unsigned(j + 1u), 10}, {CommunityName(*communities, j), 50}});
        const DWORD traps = communities->get_trapflags(j);
        bool listed = false;
        // Example: a mask of 0x5 sets bits 0 and 2, so "Cold Restart" lands on the numbered row
        // and "Link Down" on the next line.
        for (WORD bit = 0; bit < std::size(kTrapNames); ++bit)
        {
            if ((traps & (1u << bit)) == 0)
                continue;
            AddLine(line + kTrapNames[bit]);
            // After the first trap, the number and name are replaced by 50 spaces, so each further
            // trap name lines up under the first.
            line = CString(' ', 50);
            listed = true;
        }
        // A mask with none of the listed traps (0, or only higher bits) shows "None".
        if (!listed)
            AddLine(line + "None");
        AddBlankLines(1);
    }
}

void CConfigListing::ListSnmpCommunityAddresses(CSRAMFile* image)
{
    const CSNMPHEADERRecord* header = Header(image);
    if (header == NULL)
        return AddNote(*this, "* No SNMP Header Information", "  Has Been Found.");
    const CSNMPCOMMUNITYRecord* communities = Communities(image);
    if (communities == NULL)
        return AddNote(*this, "* No SNMP Communities", "  Have Been Configured.");

    AddLine(Columns({{LoadText(1171), 7}, {"Community Name", 42}, {"IP Address", 62}, {"Address Mask"}}));
    AddLine(Columns({{"------", 7}, {Dashes(32), 42}, {Dashes(19), 62}, {Dashes(19)}}));
    const WORD count = CommunityCount(*header, *communities);
    auto rowStart = [&](WORD j) {
        return Columns({{listing::Unsigned(j + 1u), 7}, {CommunityName(*communities, j), 42}});
    };

    // With no address record, every community prints ALL with Not Applicable. This is the same row
    // the per-record pass prints for a community with no entries.
    if (listing::Count<CSNMPAddressRecord>(image) == 0)
    {
        AddBlankLines(1);
        for (WORD j = 0; j < count; ++j)
        {
            AddBlankLines(1);
            AddLine(PadRight(rowStart(j) + "ALL", 62) + "Not Applicable");
        }
        return;
    }
    // Each address record makes its own full pass over the communities and lists only its own
    // entries, so with two records every community appears twice.
    listing::ForEach<CSNMPAddressRecord>(
        image,
        [&](UINT, const CSNMPAddressRecord& addresses)
        {
            for (WORD j = 0; j < count; ++j)
            {
                AddBlankLines(1);
                CString line = rowStart(j);
                bool named = false;
                for (WORD k = 0; k < addresses.get_address_count(); ++k)
                {
                    // Entries match by zero-based community index, and a community may have
                    // several, each on its own line. After the first, the line starts with 42
                    // spaces, so later addresses fall in the same column.
                    if (addresses.get_community_index(k) != j)
                        continue;
                    AddLine(PadRight(line + addresses.get_ip_addr(k).GetIPAddress(), 62) +
                            addresses.get_ip_mask(k).GetIPAddress());
                    line = CString(' ', 42);
                    named = true;
                }
                if (!named)
                    AddLine(PadRight(line + "ALL", 62) + "Not Applicable");
            }
        });
}

void CConfigListing::ListSnmpViews(CSRAMFile* image)
{
    const CSNMPHEADERRecord* header = Header(image);
    // The view record is looked up before the header check but is only used when a header exists.
    const CSNMPVIEWRecord* views = listing::Find<CSNMPVIEWRecord>(image, 1);
    if (header == NULL)
        AddLine(LoadText(1567));
    else if (header->get_numView() == 0 || views == NULL)
        AddLine(LoadText(1563));
    else
    {
        const CSNMPSubTreeRecord* subtrees = listing::Find<CSNMPSubTreeRecord>(image, 1);
        // With no sub-tree record the count is zero, so every view prints the no-subtree text.
        const WORD subtreeCount = subtrees != NULL ? subtrees->GetSubTreeCount() : 0;
        AddLine(Columns({{LoadText(1171), 10}, {LoadText(1565)}}));
        AddLine(listing::Underline({{8, 2}, {60, 0}}));
        AddBlankLines(1);
        // Same clamp as for communities: the header's view count, cut to what the view record
        // holds.
        const WORD viewCount = std::min<WORD>(header->get_numView(), views->getViewCount());
        for (WORD v = 0; v < viewCount; ++v)
        {
            AddLine(Columns({{listing::Unsigned(v + 1u), 10},
                             {LoadText(1568), 20},
                             {LoadText(1133)},
                             {listing::Printable(views->get_name(v))}}));
            // Label part of a sub-tree line. After the first match it becomes empty and PadRight
            // fills 22 spaces, so further OIDs line up under the first one.
            CString line = Columns({{CString(' ', 10)}, {LoadText(1570), 20}, {LoadText(1133)}});
            bool matched = false;
            for (WORD t = 0; t < subtreeCount; ++t)
            {
                // A sub-tree belongs to a view through its zero-based view index, compared with v
                // rather than the printed v + 1.
                if (subtrees->get_viewIndex(t) != v)
                    continue;
                AddLine(PadRight(line, 22) + OidText(*subtrees, t));
                line = CString();
                matched = true;
            }
            // When nothing matched, the label is still intact, so the line reads the MIB OID label
            // followed by the no-subtree text.
            if (!matched)
                AddLine(line + LoadText(1566));
            AddBlankLines(1);
        }
    }
    AddBlankLines(3);
}
