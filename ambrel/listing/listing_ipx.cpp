// The IPX section: general settings, the IPX interfaces with their frame
// encapsulation and RIP/SAP timers, SAP filters, access controls, the IPX
// tunnel and its ends, the MAC address translation of the permanent ARP
// entries, and the keepalive and NetBIOS filtering of the dial circuits
// (block 9, with the interface records of block 3 and the ARP entries of
// block 13).
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingstrings.h"
#include "ambrel/listing/listingsupport.h"
#include "sram/records/ifcs/interfacerecords.h"
#include "sram/records/ipx/ipxrecords.h"
#include "sram/records/srt/arprecords.h"

#include <functional>
#include <vector>

using listing::Columns;
using listing::DashedMAC;
using listing::Dashes;
using listing::Hex;
using listing::Setting;

namespace
{
// The column stops of the section's tables, shared by their headings, rules
// and rows.
constexpr listing::Table kInterfaceTable{11, 27, 37, 52, 65};
// Shares its first two stops, 11 and 27, with the interface table, so the interface and network
// number columns line up in both tables.
constexpr listing::Table kTimerTable{11, 27, 42};
constexpr listing::Table kSapFilterTable{8, 22, 28};
constexpr listing::Table kTunnelAddressTable{7};
// Five stops for six cells: the stop at 55 closes the arrow cell that sits between the IP address
// and the MAC addresses.
constexpr listing::Table kPermanentArpTable{7, 18, 35, 51, 55};

// Texts keyed by number for this section's LoadText calls; pairs such as 1243 and 1244 or 1250 and
// 1251 print as two-line notes.
const CListingStringTable kIpxStrings{
    {1185, "State"},
    {1227, "IPX Access Control Configuration"},
    {1228, "IPX Access-Control is "},
    {1229, "  Has Been Configured."},
    {1230, "* No IPX Access-Control Information"},
    {1231, "List Of IPX Access-Controls"},
    {1232, "IPX Access-Control Type"},
    {1233, "IPX Destination Network"},
    {1234, "Host Address"},
    {1235, "Destination Low Socket"},
    {1236, "Destination High Socket"},
    {1237, "Source Network"},
    {1238, "Source Address"},
    {1239, "Source Low Socket"},
    {1240, "Source High Socket"},
    {1241, "Address Resolution Protocol (ARP) Configuration"},
    {1242, "IPX Keepalive Configuration"},
    {1243, "* No Interfaces Have Been"},
    {1244, "  Configured on this Router."},
    {1245, "IPX KeepAlive"},
    {1246, "Network Number"},
    {1247, "KeepAlive Timeout (min)"},
    {1248, "Interface"},
    {1249, "None"},
    {1250, "* No IPX KeepAlive Configuration"},
    {1251, "  Found On Any of the Interfaces."},
    {1252, "IPX NetBIOS Filtering Configuration"},
    {1253, "NetBIOS Information"},
    {1254, "NetBIOS Filtering"},
    {1255, "* No IPX NetBIOS Configuration"},
    {1256, "  Found on this Router."},
};

// Frame type names by the low three bits of the encapsulation code.
const char* const kFrameTypeNames[] = {"ETHERNET_802.3 ", "ETHERNET_II    ", "ETHERNET_802.2 ",
                                       "ETHERNET_SNAP  ", "FDDI_802.2     ", "FDDI_SNAP      ",
                                       "TOKEN_RING ",     "TOKEN_RING_SNAP"};
constexpr WORD kFrameTypeMask = 0x07;
constexpr WORD kTokenRingSnap = 7;
constexpr WORD kTokenRing = 6;
// When this bit is set, BitOrder prints LSB; when it is clear, MSB.
constexpr WORD kLeastSignificantBitFirst = 0x10;

// An ARP entry with both interface 255 and protocol 7 is treated as a tunnel end by IsTunnelEnd.
constexpr BYTE kTunnelInterface = 255;
constexpr BYTE kTunnelProtocol = 7;

CString BitOrder(WORD encapsulation)
{
    return (encapsulation & kLeastSignificantBitFirst) != 0 ? "LSB" : "MSB";
}

// The split-horizon name; a value without a name prints its number.
CString SplitHorizonName(WORD value)
{
    static const char* const kNames[] = {"Heuristic", "Enabled", "Disabled"};
    // The value indexes the names directly, so 1 prints Enabled, while 3 is past the table and
    // prints as "3".
    return value < std::size(kNames) ? CString(kNames[value]) : listing::Unsigned(value);
}

// A RIP or SAP interval: 1 to 1440 minutes as stored, anything else 1.
CString Interval(WORD minutes)
{
    return listing::Unsigned(minutes >= 1 && minutes <= 1440 ? minutes : 1);
}

// An IPX interface of interface instance i: listed when its IPX interface,
// Get Nearest Server and interface records all exist.
struct IpxInterface
{
    // The interface instance. The tables print it as instance - 1, so instance 1 is shown as 0.
    UINT instance;
    const CIPXINTRecord* ipx;
    const CIPXDGNSRecord* nearestServer;
    const CIFRECRecord* interface;
};

// Walks instances 1 up to the count of interface records, keeping those whose three records all
// exist at the same instance. The result is in instance order.
std::vector<IpxInterface> IpxInterfaces(CSRAMFile* image)
{
    std::vector<IpxInterface> interfaces;
    const UINT count = listing::Count<CIFRECRecord>(image);
    for (UINT i = 1; i <= count; ++i)
    {
        const auto* ipx = listing::Find<CIPXINTRecord>(image, i);
        const auto* nearestServer = listing::Find<CIPXDGNSRecord>(image, i);
        const auto* interface = listing::Find<CIFRECRecord>(image, i);
        if (ipx != NULL && nearestServer != NULL && interface != NULL)
            interfaces.push_back({i, ipx, nearestServer, interface});
    }
    return interfaces;
}

// Bytes joined by a separator, each in the format.
template <class Record>
CString JoinBytes(const Record& record, BYTE (Record::*get)(WORD) const, WORD count, const char* format,
                  const char* separator)
{
    // For example, four bytes 10, 0, 0, 1 with "%u" and "." give 10.0.0.1. A count of 0 gives an
    // empty text.
    CString text;
    for (WORD k = 0; k < count; ++k)
    {
        if (k > 0)
            text += separator;
        CString byte;
        byte.Format(format, (record.*get)(k));
        text += byte;
    }
    return text;
}

bool IsTunnelEnd(const CARP_R1Record& entry)
{
    return entry.get_ar_iface() == kTunnelInterface && entry.get_ar_proto() == kTunnelProtocol;
}

// The twins of the dial circuits, keepalive and NetBIOS filtering: the same
// walk and frame, their own record, heading, header, rule and last cells. The
// last cells are appended to the row built up to the state column (37).
template <class Record> struct DialCircuitTable
{
    CString heading;
    CString header;
    CString rule;
    // Receives the row already padded to column 37 and the table's own record, and returns the
    // whole line.
    std::function<CString(const CString& row, const Record&)> finish;
    // note1 and note2 print only when interface records exist but none of them qualifies.
    CString note1;
    CString note2;
};

template <class Record>
void ListDialCircuits(CConfigListing& out, CSRAMFile* image, const DialCircuitTable<Record>& table)
{
    const UINT count = listing::Count<CIFRECRecord>(image);
    // With no interface records at all, a shared note prints in place of the table's own note, and
    // no heading is shown.
    if (count == 0)
    {
        out.AddLine(CConfigListing::LoadText(1243));
        out.AddLine(CConfigListing::LoadText(1244));
        return;
    }
    out.AddUnderlinedHeading(table.heading);
    UINT listed = 0;
    for (UINT i = 1; i <= count; ++i)
    {
        const auto* interface = listing::Find<CIFRECRecord>(image, i);
        const auto* ipx = listing::Find<CIPXINTRecord>(image, i);
        const auto* own = listing::Find<Record>(image, i);
        // An interface qualifies only if its hardware type is 40 or 41, its IPX interface record
        // exists and is enabled, and the table's record exists at the same instance.
        if (interface == NULL || (interface->get_hdw_type() != 40 && interface->get_hdw_type() != 41) ||
            ipx == NULL || ipx->get_xpi_enb() == 0 || own == NULL)
            continue;
        // The header and rule print once, just before the first qualifying row. After the
        // post-increment, listed is that row's count.
        if (listed++ == 0)
        {
            out.AddLine(table.header);
            out.AddLine(table.rule);
            out.AddBlankLines(1);
        }
        // For example, if the second qualifying interface is instance 5, its row prints count 2,
        // interface 4, and then its network number in hex, padded to column 37.
        out.AddLine(table.finish(Columns({{listing::Unsigned(listed), 7},
                                          {listing::Unsigned(i - 1), 20},
                                          {Hex(ipx->get_xpi_net()), 37}}),
                                 *own));
        out.AddBlankLines(1);
    }
    if (listed == 0)
    {
        out.AddLine(table.note1);
        out.AddLine(table.note2);
    }
    else
        out.AddBlankLines(2);
}

// The header cells the twins share, up to the state column.
CString DialCircuitHeader()
{
    return Columns({{CConfigListing::LoadText(1171), 7},
                    {CConfigListing::LoadText(1248), 20},
                    {CConfigListing::LoadText(1246), 37}});
}
// The encapsulation cell of an IPX interface by its hardware type: Ethernet
// and FDDI name their codes, token ring its frame type and bit order.
CString EncapsulationText(short hardwareType, WORD encapsulation)
{
    const WORD frameType = encapsulation & kFrameTypeMask;
    switch (hardwareType)
    {
    case 56:
    case 66:
        // Codes above 3 fall back to name 0.
        return kFrameTypeNames[encapsulation <= 3 ? encapsulation : 0];
    case 7:
    case 57:
        // Frame type 6 gets its bit order appended. Any other frame type prints name 7 when it is
        // 7, and name 6 otherwise.
        if (frameType == kTokenRing)
            return CString(kFrameTypeNames[kTokenRing]) + BitOrder(encapsulation);
        return kFrameTypeNames[frameType == kTokenRingSnap ? kTokenRingSnap : kTokenRing];
    case 67:
        // Only codes 4 and 5 name themselves; every other code prints name 5.
        return kFrameTypeNames[encapsulation == 4 || encapsulation == 5 ? encapsulation : 5];
    default:
        return "Not Applicable";
    }
}
} // namespace

// Lists the sub-sections in a fixed order. The tunnel and the MAC address translation listings
// both walk the same ARP entries and split them by the tunnel marks.
void CConfigListing::ListIPX(CSRAMFile* image)
{
    AddBlankLines(2);
    AddBoxedTitle("IPX CONFIGURATION");
    AddSubTitle("IPX Configuration For Interface");
    ListIPXInterfaces(image);
    AddBlankLines(2);
    AddSubTitle("IPX Filter Configuration");
    ListIPXSAPFilters(image);
    AddSubTitle(LoadText(1227));
    ListIPXAccessControls(image);
    AddSubTitle("IPX Tunnel Configuration");
    ListIPXTunnel(image);
    AddBlankLines(2);
    AddSubTitle(LoadText(1241));
    ListIPXPermanentARP(image);
    AddBlankLines(2);
    AddSubTitle(LoadText(1242));
    ListIPXKeepalive(image);
    AddSubTitle(LoadText(1252));
    ListIPXNetBIOS(image);
    AddBlankLines(4);
}

void CConfigListing::AddIPXInterfaceHeader()
{
    AddBlankLines(3);
    AddUnderlinedHeading("List of Configured Interfaces :");
    // Two title rows and a rule of dashes, laid out in the six columns of the interface table.
    AddLine(kInterfaceTable.Row({CString(), "IPX", CString(), "Frame", "SAP Nearest", "Split"}));
    AddLine(kInterfaceTable.Row(
        {"Interface", "Network Number", "State", "Encapsulation", "Server Reply", "Horizon"}));
    AddLine(kInterfaceTable.Row({Dashes(9), Dashes(14), Dashes(5), Dashes(13), Dashes(12), Dashes(8)}));
}

void CConfigListing::ListIPXInterfaces(CSRAMFile* image)
{
    AddUnderlinedHeading("General IPX Information :");
    // Each global setting comes from instance 1 of its record. When a record is missing, its line
    // shows a fixed default, such as 32 for the maximum networks.
    const auto* enable = listing::Find<CIPXENBRecord>(image, 1);
    const auto* host = listing::Find<CIPXHSTRecord>(image, 1);
    const auto* ipxwan = listing::Find<CIWGLOBALSRecord>(image, 1);
    const auto* networks = listing::Find<CIPXTSZRecord>(image, 1);
    const auto* alternatives = listing::Find<CIPXALTSZRecord>(image, 1);
    const auto* perDestination = listing::Find<CIPXMALTSRecord>(image, 1);
    const auto* services = listing::Find<CIPXSSZRecord>(image, 1);
    const auto* cache = listing::Find<CIPXLCSZRecord>(image, 1);
    // Enabled only when the record exists and get_onoff is exactly 1.
    AddLine(Setting("IPX Globally", 50, listing::EnabledText(enable != NULL && enable->get_onoff() == 1)));
    AddLine(Setting("Host Number(Serial Line)", 50,
                    host != NULL ? DashedMAC(host->get_xa_byte()) : CString("00-00-00-00-00-00")));
    AddLine(Setting("Router Name (IPXWAN)", 50,
                    ipxwan != NULL ? listing::Printable(ipxwan->get_name()) : CString("No Name Configured")));
    AddLine(Setting("Node ID (IPXWAN)", 50, ipxwan != NULL ? Hex(ipxwan->get_nodeid()) : CString("0")));
    AddLine(Setting("Maximum Networks", 50, listing::Signed(networks != NULL ? networks->get_tblsz() : 32)));
    AddLine(Setting("Maximum Total Alternative Route Entires", 50,
                    listing::Signed(alternatives != NULL ? alternatives->get_alt_tblsz() : 128)));
    AddLine(Setting("Maximum Alternative Routes Per Destination", 50,
                    listing::Signed(perDestination != NULL ? perDestination->get_ent_tblsz() : 3)));
    AddLine(Setting("Maximum Services", 50, listing::Signed(services != NULL ? services->get_tblsz() : 32)));
    AddLine(Setting("Maximum Local Cache Entries", 50,
                    listing::Signed(cache != NULL ? cache->get_remotecache_tblsz() : 64)));

    // There are three outcomes: no interface records at all, no interface with all three IPX
    // records, or the two tables.
    if (listing::Count<CIFRECRecord>(image) == 0)
    {
        AddLine(" ");
        AddLine("* No Interfaces Have Found");
        AddLine("  To Be Configured.");
        return;
    }
    const std::vector<IpxInterface> interfaces = IpxInterfaces(image);
    if (interfaces.empty())
    {
        AddBlankLines(1);
        AddLine("* No IPX Interface Enabled");
        AddBlankLines(1);
        return;
    }
    AddIPXInterfaceHeader();
    for (const IpxInterface& entry : interfaces)
    {
        const CIPXINTRecord& ipx = *entry.ipx;
        const WORD encapsulation = ipx.get_xpi_encaps();
        AddLine(" ");
        // The nearest server reply column reads Enabled unless get_dgns is 1.
        AddLine(kInterfaceTable.Row({listing::Unsigned(entry.instance - 1), Hex(ipx.get_xpi_net(), "%-11X"),
                                     listing::EnabledText(ipx.get_xpi_enb() != 0),
                                     EncapsulationText(entry.interface->get_hdw_type(), encapsulation),
                                     listing::EnabledText(entry.nearestServer->get_dgns() != 1),
                                     SplitHorizonName(ipx.get_xpi_splithorizon())}));
        // For token ring SNAP frames, the bit order goes on an extra line starting at column 37,
        // under the encapsulation column.
        if ((encapsulation & kFrameTypeMask) == kTokenRingSnap)
            AddLine(CString(' ', 37) + BitOrder(encapsulation));
    }

    AddBlankLines(4);
    AddUnderlinedHeading("RIP/SAP Timer Intervals :");
    AddLine(kTimerTable.Row({CString(), "IPX", "SAP  Interval", "RIP  Interval"}));
    AddLine(kTimerTable.Row({"Interface", "Network Number", "  (Minutes)", "  (Minutes)"}));
    AddLine(kTimerTable.Row({Dashes(9), Dashes(14), Dashes(13), Dashes(13)}));
    AddBlankLines(1);
    for (const IpxInterface& entry : interfaces)
    {
        const CIPXINTRecord& ipx = *entry.ipx;
        // Disabled interfaces appear in the interface table but are left out of the timer table.
        if (ipx.get_xpi_enb() == 0)
            continue;
        AddLine(kTimerTable.Row({listing::Unsigned(entry.instance - 1), Hex(ipx.get_xpi_net()),
                                 Interval(ipx.get_xpi_sapintval()), Interval(ipx.get_xpi_ripintval())}));
        AddBlankLines(1);
    }
}

void CConfigListing::ListIPXSAPFilters(CSRAMFile* image)
{
    const auto* filtering = listing::Find<CIPXSFTRecord>(image, 1);
    // The filter reads enabled only when the filter type record exists with sf_type 1.
    AddLine("IPX SAP Filter is = " +
            listing::EnabledText(filtering != NULL && filtering->get_sf_type() == 1));
    AddBlankLines(3);
    if (listing::Count<CIPXSFRRecord>(image) == 0)
    {
        AddLine("* No IPX SAP Filter Record configured.");
        return;
    }
    AddBlankLines(1);
    AddUnderlinedHeading("List of all IPX SAP Filter Records");
    AddLine(kSapFilterTable.Row({"Count", "Maximum Hops", "Type", "Service Name"}));
    AddLine(kSapFilterTable.Row({Dashes(5), Dashes(12), Dashes(5), Dashes(20)}));
    AddBlankLines(1);
    listing::ForEach<CIPXSFRRecord>(
        image,
        [&](UINT instance, const CIPXSFRRecord& filter)
        {
            // An empty service name prints as <ALL>.
            const CString server = listing::Printable(filter.get_st_server());
            AddLine(kSapFilterTable.Row({listing::Unsigned(instance), listing::Unsigned(filter.get_st_hops()),
                                         Hex(filter.get_st_type(), "%x"),
                                         server.IsEmpty() ? CString("<ALL>") : server}));
        });
}

void CConfigListing::ListIPXAccessControls(CSRAMFile* image)
{
    const auto* state = listing::Find<CIPXATYPRecord>(image, 1);
    CString stateText;
    // A missing record or type 0 picks text 1131 and type 1 picks text 1134. Any other type leaves
    // the text empty, so the line ends right after text 1228.
    if (state == NULL || state->get_ac_type() == 0)
        stateText = LoadText(1131);
    else if (state->get_ac_type() == 1)
        stateText = LoadText(1134);
    AddLine(LoadText(1228) + stateText);
    AddBlankLines(2);
    if (listing::Count<CIPXACCRRecord>(image) == 0)
    {
        AddLine(LoadText(1230));
        AddLine(LoadText(1229));
        return;
    }
    AddUnderlinedHeading(LoadText(1231));
    listing::ForEach<CIPXACCRRecord>(
        image,
        [&](UINT instance, const CIPXACCRRecord& entry)
        {
            // Types 2 and 3 print nothing; 4 and above, which have no name,
            // print their number.
            const WORD type = entry.get_ac_type();
            CString typeText;
            if (type == 0)
                typeText = "Exclude";
            else if (type == 1)
                typeText = "Include";
            else if (type >= 4)
                typeText = listing::Unsigned(type);
            // Label and value pairs for the nine lines of an entry, in print order.
            const CString lines[][2] = {
                {LoadText(1232), typeText},
                {LoadText(1233), Hex(entry.get_ac_dnet())},
                {LoadText(1234), DashedMAC(entry.get_ac_dst())},
                {LoadText(1235), Hex(entry.get_ac_dlsock())},
                {LoadText(1236), Hex(entry.get_ac_dhsock())},
                {LoadText(1237), Hex(entry.get_ac_snet())},
                {LoadText(1238), DashedMAC(entry.get_ac_src())},
                {LoadText(1239), Hex(entry.get_ac_slsock())},
                {LoadText(1240), Hex(entry.get_ac_shsock())},
            };
            bool first = true;
            for (const auto& line : lines)
            {
                // Only the first line carries the instance number, padded to column 5; text 1133
                // starts at column 30, between the label and the value.
                AddLine(Columns({{first ? listing::Unsigned(instance) : CString(), 5},
                                 {line[0], 30},
                                 {LoadText(1133)},
                                 {line[1]}}));
                first = false;
            }
            AddBlankLines(1);
        });
}

void CConfigListing::ListIPXTunnel(CSRAMFile* image)
{
    if (const auto* tunnel = listing::Find<CIPXIPRecord>(image, 1))
    {
        // Tunnel mode is bit 0 of xip_opt; the other bits are not shown.
        AddLine(Setting("IPX Tunnel Mode", 30, listing::EnabledText((tunnel->get_xip_opt() & 1) != 0)));
        AddLine(Setting("IPX Network Number for Tunnel", 30, Hex(tunnel->get_xip_net())));
        AddLine(Setting("SAP Interval in Minutes", 30, listing::Unsigned(tunnel->get_xip_sapintval())));
        AddLine(Setting("RIP Interval in Minutes", 30, listing::Unsigned(tunnel->get_xip_ripintval())));
    }
    else
        AddLine("* No Instances of IPX tunnel information.");
    AddBlankLines(2);
    AddSubTitle("IPX Tunnel Address(s) Configuration");
    // Tunnel addresses are read from the permanent ARP entries. When there are none, the note and
    // three blank lines end the sub-section.
    if (listing::Count<CARP_R1Record>(image) == 0)
    {
        AddLine("* No Permanent ARP Configuration");
        AddLine("  Has Been Found to List Tunnel Information.");
        AddBlankLines(3);
        return;
    }
    AddBlankLines(1);
    UINT listed = 0;
    listing::ForEach<CARP_R1Record>(
        image,
        [&](UINT, const CARP_R1Record& entry)
        {
            if (!IsTunnelEnd(entry))
                return;
            if (listed++ == 0)
            {
                AddLine(kTunnelAddressTable.Row({"Count", "IPX-Tunnel Addresses"}));
                AddLine(kTunnelAddressTable.Row({Dashes(6), Dashes(20)}));
                AddBlankLines(1);
            }
            AddLine(kTunnelAddressTable.Row(
                {listing::Unsigned(listed), JoinBytes(entry, &CARP_R1Record::get_ar_xaddr, 4, "%u", ".")}));
            AddBlankLines(1);
        });
    if (listed == 0)
        AddLine("* No IPX Tunnel Addresses Found.");
}

void CConfigListing::ListIPXPermanentARP(CSRAMFile* image)
{
    if (listing::Count<CARP_R1Record>(image) == 0)
    {
        AddLine("* No Permanent ARP Configuration");
        AddLine("  Has Been Found.");
        AddBlankLines(3);
        return;
    }
    AddUnderlinedHeading("MAC Address Translation Configuration");
    AddBlankLines(1);
    UINT listed = 0;
    listing::ForEach<CARP_R1Record>(
        image,
        [&](UINT, const CARP_R1Record& entry)
        {
            // An entry with either tunnel mark is skipped here, while the tunnel list needs both
            // marks. So an entry with only one of the two appears in neither table.
            if (entry.get_ar_iface() == kTunnelInterface || entry.get_ar_proto() == kTunnelProtocol)
                return;
            if (listed++ == 0)
            {
                AddLine(kPermanentArpTable.Row(
                    {"Count", "Interface", "Protocol Number", "IP Address", "->", "MAC Address(es)"}));
                // The IP address rule runs under the arrow column too.
                AddLine(kPermanentArpTable.Row(
                    {Dashes(6), Dashes(9), Dashes(15), Dashes(18), CString(), Dashes(19)}));
                AddBlankLines(1);
            }
            AddLine(
                kPermanentArpTable.Row({listing::Unsigned(listed), listing::Unsigned(entry.get_ar_iface()),
                                        listing::Unsigned(entry.get_ar_proto()),
                                        JoinBytes(entry, &CARP_R1Record::get_ar_paddr, 4, "%u", "."), "->",
                                        JoinBytes(entry, &CARP_R1Record::get_ar_xaddr, 6, "%02X", "-")}));
            AddBlankLines(1);
        });
    if (listed == 0)
        AddLine("* No ARP Entries Have Been Found.");
    AddBlankLines(3);
}

void CConfigListing::ListIPXKeepalive(CSRAMFile* image)
{
    DialCircuitTable<CIPXKEEPALIVERecord> table;
    table.heading = LoadText(1245);
    // The header is padded to column 52 before the timeout title, matching the padding that finish
    // applies to each row's state.
    table.header = PadRight(DialCircuitHeader() + LoadText(1185), 52) + LoadText(1247);
    table.rule = listing::Underline({{6, 1}, {12, 1}, {16, 1}, {14, 1}, {24, 0}});
    table.finish = [](const CString& row, const CIPXKEEPALIVERecord& keepalive)
    {
        return PadRight(row + listing::EnabledText(keepalive.get_enabled() != 0), 52) +
               (keepalive.get_timeout() == 0 ? LoadText(1249) : listing::Unsigned(keepalive.get_timeout()));
    };
    table.note1 = LoadText(1250);
    table.note2 = LoadText(1251);
    ListDialCircuits(*this, image, table);
}

void CConfigListing::ListIPXNetBIOS(CSRAMFile* image)
{
    DialCircuitTable<CIPXDNETBRecord> table;
    table.heading = LoadText(1253);
    table.header = DialCircuitHeader() + LoadText(1254);
    // One dash group fewer than the keepalive rule, because NetBIOS rows end with the state
    // column.
    table.rule = listing::Underline({{6, 1}, {12, 1}, {16, 1}, {14, 1}});
    table.finish = [](const CString& row, const CIPXDNETBRecord& netbios)
    { return row + listing::EnabledText(netbios.get_dnetb() != 0); };
    table.note1 = LoadText(1255);
    table.note2 = LoadText(1256);
    ListDialCircuits(*this, image, table);
}
