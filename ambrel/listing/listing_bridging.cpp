// The BRIDGING CONFIGURATION section (block 13): the source-routing bridge
// (listing_srtbridge.cpp), the DSAP, Ethernet-type and SNAP protocol filters
// with their port maps (13/18 to 13/20), the permanent database (13/21) and
// the functional/group address mappings (13/23) here, then NETBIOS filtering
// and LNM (listing_netbios.cpp) and data-link switching (listing_dlsw.cpp).
//
// Instances missing between 1 and a count are skipped. A mapping lists no
// more pairs than it holds, whatever its count says.
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingsupport.h"
#include "sram/records/srt/bridgelistrecords.h"
#include "sram/records/srt/bridgingrecords.h"

#include <algorithm>

using listing::Columns;
using listing::Unsigned;

namespace
{
// With exactly this many bridge port records every port map reads "All Ports".
constexpr UINT kAllPortsCount = SRT_PORTMAP_PORTS;

// The ports of a map, ascending, each " %d", joined by ", "; "All Ports"
// when the image holds a record for every port.
CString PortMapText(const DWORD (&pmap)[SRT_PORTMAP_WORDS], UINT portRecords)
{
    // When the image holds exactly SRT_PORTMAP_PORTS bridge port records, every map reads "All
    // Ports" and its bits are not examined at all.
    if (portRecords == kAllPortsCount)
        return "All Ports";
    CString text;
    // Each set bit adds its port number. For example, bits 2 and 5 give " 2" and then ", " + " 5",
    // so the result is " 2,  5". A map with no bits set gives an empty text.
    for (WORD port = 0; port < SRT_PORTMAP_PORTS; ++port)
    {
        if (GetPortMapBit(pmap, port) == 0)
            continue;
        if (!text.IsEmpty())
            text += ", ";
        text += " " + Unsigned(port);
    }
    return text;
}

// One of the four lines of a filter: a prefix padded to 5, the label padded
// to 30, "= " and the value.
CString FilterLine(const CString& prefix, const char* label, const CString& value)
{
    // The value always follows text 1133, and the prefix and label are padded so that the four
    // lines of a filter line up.
    return Columns({{prefix, 5}, {label, 30}, {CConfigListing::LoadText(1133) + value}});
}

// The table of one filter family: its note when there are none, else four
// lines and an empty line per filter.
template <class Filter, class ProtocolType>
void ListFilters(CConfigListing& out, CSRAMFile* image, const char* note, const char* classWord,
                 ProtocolType protocolType)
{
    // Each filter family prints its own note, so a family with no records still shows a line under
    // its heading.
    if (listing::Count<Filter>(image) == 0)
    {
        out.AddLine(note);
        return;
    }
    // The port record count is read once per family and used for the "All Ports" test of every
    // filter.
    const UINT portRecords = listing::Count<CSRTPORTRecord>(image);
    listing::ForEach<Filter>(
        image,
        [&](UINT instance, const Filter& filter)
        {
            // Only the first of the four lines carries the instance number, for example "3."
            // padded to 5. The other three lines pad an empty prefix, so their labels start at the
            // same column.
            out.AddLine(FilterLine(listing::Signed(instance) + ".", "Protocol Class", classWord));
            out.AddLine(FilterLine(CString(), "Protocol Type", protocolType(filter)));
            // Any non-zero filter byte prints FILTERED; zero prints Enabled.
            out.AddLine(
                FilterLine(CString(), "Protocol State", filter.get_filter() != 0 ? "FILTERED" : "Enabled"));
            out.AddLine(FilterLine(CString(), "Port Map", PortMapText(filter.pmap, portRecords)));
            out.AddBlankLines(1);
        });
}

// Bit 0x04 takes priority over bits 0x08 and 0x10, and with 0x40 also set it gives the SAF form.
// For example, flag 0x44 gives "PERMANENT/SAF", 0x18 gives "REGISTERED, RESERVED", 0x10 gives
// "REGISTERED", and 0x00 gives "FREE".
CString EntryType(DWORD flag)
{
    const bool permanent = (flag & 0x04) != 0;
    const bool reserved = (flag & 0x08) != 0;
    const bool registered = (flag & 0x10) != 0;
    if (permanent && (flag & 0x40) != 0)
        return "PERMANENT/SAF";
    if (permanent)
        return "PERMENANT";
    if (reserved && registered)
        return "REGISTERED, RESERVED";
    if (reserved)
        return "RESERVED";
    if (registered)
        return "REGISTERED";
    return "FREE";
}

// These are the only sizes that ListSRTMappings will print as a mapping. Any other size is
// reported as bad data.
bool IsKnownProtocolSize(BYTE size)
{
    return size == 1 || size == 2 || size == 5;
}

// The default branch stands for size 5, because callers pass only sizes that have passed
// IsKnownProtocolSize.
CString MappingTypeWord(BYTE size)
{
    switch (size)
    {
    case 1:
        return "DSAP";
    case 2:
        return "ETHER";
    default:
        return "SNAP";
    }
}

// The first size bytes of the protocol identifier, "-" between the third and
// the fourth of five.
CString MappingProtocol(const CSRTFAGAMAPRecord& mapping, BYTE size)
{
    CString text;
    // The loop is also bounded by SnapLength, so a size larger than the record's buffer cannot
    // read past it. Size 5 with bytes 01 02 03 04 05 gives "010203-0405", while size 2 gives
    // "0102" with no dash, because k never reaches 3.
    for (int k = 0; k < size && k < CSRTFAGAMAPRecord::SnapLength; ++k)
    {
        if (k == 3)
            text += "-";
        text += listing::Hex(mapping.get_snap(k), "%02X");
    }
    return text;
}
} // namespace

void CConfigListing::ListBridging(CSRAMFile* image)
{
    // The subsections are written in this fixed order, each under its own title, with the NETBIOS,
    // LNM and DLSw parts under boxed titles of their own.
    AddBoxedTitle("BRIDGING CONFIGURATION");
    AddBlankLines(2);
    ListSRTBridge(image);
    ListBridgeTranslation(image);
    ListBridgePorts(image);
    AddBlankLines(2);
    ListSRTDatabase(image);

    AddSubTitle("ASRT Protocol-Filtering Configuration");
    ListProtocolFilters(image);
    AddSubTitle("Permanent Database Configuration");
    ListPermanentDatabase(image);
    AddSubTitle("SRT Mapping Configuration");
    ListSRTMappings(image);

    AddBlankLines(4);
    AddBoxedTitle("NETBIOS Filtering Configuration");
    ListNetBIOSFiltering(image);
    AddBlankLines(2);
    AddSubTitle("NETBIOS Byte Filter-List Configuration");
    ListNetBIOSByteFilters(image);

    AddBlankLines(3);
    AddBoxedTitle("LAN Network Management (LNM) Configuration");
    AddBlankLines(3);
    ListLNM(image);

    AddBlankLines(4);
    AddBoxedTitle("Data Link Switch (DLSw) Configuration");
    AddSubTitle("DLSw Global Configuration");
    ListDLSwGlobals(image);
    AddSubTitle("LLC SAP Configuration");
    ListLLCSAPs(image);
    AddSubTitle("LLC2 SAP-Interface Parameter Configuration");
    ListLLC2SAPInterfaces(image);
    AddSubTitle("DLSw SDLC Configuration");
    ListDLSwSDLC(image);
    AddSubTitle("DLSw Group Configuration");
    ListDLSwGroups(image);
    AddSubTitle("Boundary Access Note (BAN) Configuration");
    ListBANPorts(image);
    AddBlankLines(3);
}

void CConfigListing::ListProtocolFilters(CSRAMFile* image)
{
    // The shared two-line note appears only when all three filter families are empty. If any one
    // of them has records, all three headings are printed and each empty family shows its own
    // note.
    if (listing::Count<CSRTDSAP_FLTRecord>(image) == 0 && listing::Count<CETH_FILTER_RECRecord>(image) == 0 &&
        listing::Count<CSRTSNAP_FLTRecord>(image) == 0)
    {
        AddLine("* No Protocol Filtering Information");
        AddLine("  Has Been Configured.");
        return;
    }
    AddUnderlinedHeading("DSAP Filter Configuration");
    ListDSAPFilters(image);
    AddBlankLines(3);
    AddUnderlinedHeading("Ethernet Type Protocol Filter Configuration");
    ListEthernetTypeFilters(image);
    AddBlankLines(3);
    AddUnderlinedHeading("SNAP Filter Configuration");
    ListSNAPFilters(image);
}

void CConfigListing::ListDSAPFilters(CSRAMFile* image)
{
    ListFilters<CSRTDSAP_FLTRecord>(*this, image, "* No DSAP Filter Configuration Found.", "DSAP",
                                    [](const CSRTDSAP_FLTRecord& filter)
                                    { return listing::Hex(filter.get_lsap(), "%02X"); });
}

void CConfigListing::ListEthernetTypeFilters(CSRAMFile* image)
{
    ListFilters<CETH_FILTER_RECRecord>(*this, image, "* No Ethernet Protocol Filters Found.", "ETHER",
                                       [](const CETH_FILTER_RECRecord& filter)
                                       { return listing::Hex(filter.get_ethtype(), "%04X"); });
}

void CConfigListing::ListSNAPFilters(CSRAMFile* image)
{
    ListFilters<CSRTSNAP_FLTRecord>(*this, image, "* No SNAP Protocol Filters Configured.", "SNAP",
                                    [](const CSRTSNAP_FLTRecord& filter)
                                    {
                                        CString text;
                                        // The five protocol id bytes are formatted in the same way
                                        // as MappingProtocol does for size 5, with the dash after
                                        // the third byte.
                                        text.Format("%02X%02X%02X-%02X%02X", filter.get_protid(0),
                                                    filter.get_protid(1), filter.get_protid(2),
                                                    filter.get_protid(3), filter.get_protid(4));
                                        return text;
                                    });
}

void CConfigListing::ListPermanentDatabase(CSRAMFile* image)
{
    if (listing::Count<CSRT_PERM_DBASERecord>(image) == 0)
    {
        AddLine("* No Permanent Database Configuration");
        AddLine("  Has Been Found");
        return;
    }
    AddLine(Columns({{LoadText(1171), 10}, {"Physical Address Entry", 35}, {"Type of Entry"}}));
    AddLine(listing::Underline({{8, 2}, {23, 2}, {18, 2}}));
    AddBlankLines(1);
    listing::ForEach<CSRT_PERM_DBASERecord>(image,
                                            [&](UINT instance, const CSRT_PERM_DBASERecord& entry)
                                            {
                                                // Instances are printed signed, and the address is
                                                // shown in dashed form next to the entry type
                                                // decoded from its flag bits.
                                                AddLine(
                                                    Columns({{listing::Signed(instance), 10},
                                                             {listing::DashedMAC(entry.get_address()), 35},
                                                             {EntryType(entry.get_flag())}}));
                                                AddBlankLines(1);
                                            });
}

void CConfigListing::ListSRTMappings(CSRAMFile* image)
{
    if (listing::Count<CSRTFAGAMAPRecord>(image) == 0)
    {
        AddLine("* No SRT Mapping Has Been Done.");
        return;
    }
    // The header is written just before the first mapping that has a valid size. If every record
    // has a bad size, only the bad-data reports appear, with no header above them.
    bool headerPrinted = false;
    listing::ForEach<CSRTFAGAMAPRecord>(
        image,
        [&](UINT instance, const CSRTFAGAMAPRecord& mapping)
        {
            const BYTE size = mapping.get_prsize();
            // Returning from the lambda skips only this record, and the walk goes on with the next
            // instance.
            if (!IsKnownProtocolSize(size))
            {
                CString report;
                report.Format("Bad Data in SRT Mapping : Protocol Size = %d, Protocol = %04X, Count = %d",
                              static_cast<int>(size), static_cast<unsigned>(mapping.get_ethtype()),
                              static_cast<int>(mapping.get_fagacnt()));
                AddLine(report);
                AddBlankLines(1);
                return;
            }
            if (!headerPrinted)
            {
                AddSRTMappingHeader();
                headerPrinted = true;
            }
            // The first printed line of a mapping carries the instance number, the type word and
            // the protocol, and the first group/functional address pair is appended to it.
            CString line = Columns({{listing::Signed(instance), 6},
                                    {MappingTypeWord(size), 12},
                                    {MappingProtocol(mapping, size)}});
            // For example, a count of 4 on a record holding 2 pairs prints 2 lines. A count of 0
            // prints no line for the record except the trailing blank one.
            const WORD pairs = std::min<WORD>(mapping.get_fagacnt(), mapping.GetPairCount());
            for (WORD j = 0; j < pairs; ++j)
            {
                // After the first pair the line is emptied, so later pairs are padded from nothing
                // to column 27 and sit under the Group Address heading.
                line = PadRight(line, 27) + listing::DashedMAC(mapping.get_ga(j));
                AddLine(PadRight(line, 48) + listing::ColonMAC(mapping.get_fa(j)));
                line.Empty();
            }
            AddBlankLines(1);
        });
}

void CConfigListing::AddSRTMappingHeader()
{
    AddUnderlinedHeading("List of Mappings of Various Protocols");
    AddBlankLines(1);
    AddLine(Columns({{LoadText(1171), 6},
                     {"Type", 12},
                     {"Protocol Type", 27},
                     {"Group Address", 48},
                     {"Functional Address"}}));
    // The running sums 6, 12, 27 and 48 match the heading columns, and the last run of 20 dashes
    // underlines Functional Address.
    AddLine(listing::Underline({{5, 1}, {5, 1}, {14, 1}, {20, 1}, {20, 0}}));
    AddBlankLines(1);
}
