// The router and IP section: the opening of every listing (the ROUTER
// CONFIGURATION banner and the defaults note), the IP CONFIGURATION frame with
// its sub-sections in their fixed order, and the bodies of the interface
// addresses, static routes, routing filters, protocols and IP host parts.
// Access controls and packet filters are in listing_ip_filters.cpp, the EGP
// tables, table sizes and RIP tags in listing_ip_egp.cpp, OSPF in
// listing_ip_ospf.cpp.
//
// Interface addresses are read from instance 1 up to the first missing one,
// grouped by interface once, so that listing every interface stays linear.
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingsupport.h"
#include "sram/records/ifcs/interfacerecords.h"
#include "sram/records/ip/ipfilterrecords.h"
#include "sram/records/ip/iprecords.h"
#include "sram/records/ip/ospfrecords.h"
#include "sram/records/ip/riprecords.h"
#include "sram/records/snmp/iphostrecords.h"

#include <unordered_map>
#include <vector>

using listing::Columns;
using listing::Dashes;
using listing::Unsigned;

namespace
{
// The hardware type of the self-boot interface, whose addresses carry no RIP.
constexpr short kSelfBootHardware = 8;

// Pads to at least two characters with "%2u", so 3 becomes " 3" and 12 stays "12"; a wider value
// such as 123 is printed whole and pushes the rest of the row along.
CString TwoDigits(UINT value)
{
    CString text;
    text.Format("%2u", value);
    return text;
}

// One address record with its instance number.
struct Address
{
    // The record's own instance number, which is also the instance used to find the matching
    // broadcast (CIPBCSTRecord) and RIP flag (CRIPFLGRecord) records of this address.
    UINT instance;
    // The pointer as returned by listing::Find, kept without copying the record.
    const CIPADDRRecord* record;
};

// The address records from instance 1 up to the first missing one (and at
// most the count), grouped by the interface that owns them, in instance order.
std::unordered_map<WORD, std::vector<Address>> AddressesByInterface(CSRAMFile* image)
{
    std::unordered_map<WORD, std::vector<Address>> addresses;
    // The count only bounds the loop and a gap ends it earlier: with a count of 5 and instance 3
    // missing, only instances 1 and 2 are grouped.
    const UINT count = listing::Count<CIPADDRRecord>(image);
    for (UINT instance = 1; instance <= count; ++instance)
    {
        const CIPADDRRecord* address = listing::Find<CIPADDRRecord>(image, instance);
        if (address == NULL)
            break;
        // Keyed by the interface number held in the record; since instances are visited in
        // increasing order, a later address of an interface is always appended after its earlier
        // ones.
        addresses[address->get_iadd_ifc()].push_back({instance, address});
    }
    return addresses;
}

// The interface number is narrowed to WORD to match the key type; NULL means the interface owns no
// grouped address, which both callers list as disabled.
const std::vector<Address>* AddressesOf(const std::unordered_map<WORD, std::vector<Address>>& addresses,
                                        UINT interfaceNumber)
{
    const auto found = addresses.find(static_cast<WORD>(interfaceNumber));
    return found != addresses.end() ? &found->second : NULL;
}

// Only styles 0 and 1 have names; any other value is printed as its number, so a style of 4 gives
// "4".
CString BroadcastStyleText(WORD style)
{
    switch (style)
    {
    case 0:
        return "Network Broadcast";
    case 1:
        return "Local Wire Broadcast";
    default:
        return Unsigned(style);
    }
}

// A static route row: number, destination, mask, gateway and hops.
template <class Route> CString RouteRow(UINT instance, const Route& route)
{
    // The numbers given with each cell (7, 27, 47, 67) are the same as in RouteHeading, so header
    // and rows line up only while both are changed together.
    return Columns({{Unsigned(instance), 7},
                    {route.get_rte_dst().GetIPAddress(), 27},
                    {route.get_rte_mask().GetIPAddress(), 47},
                    {route.get_rte_via().GetIPAddress(), 67},
                    {Unsigned(route.get_rte_hop())}});
}

CString RouteHeading()
{
    // Shared by the network and host-only route tables; the dash row under it is written by each
    // caller and differs in width between them.
    return Columns({{"Count", 7}, {"Route To", 27}, {"Mask", 47}, {"Via (Gateway)", 67}, {"Cost/Hops"}});
}

// The AS and network of the default route's EGP origination: with a
// network (any address but 0.0.0.0) the AS in spaces and the network,
// otherwise the AS alone; an AS of 0 is left out.
CString OriginationAsAndNetwork(const CRIPNODRecord& origination)
{
    CString text;
    const WORD as = origination.get_rod_as();
    const CIPAddress network = origination.get_rod_net();
    if (network.GetIPAddressInt() != 0)
    {
        if (as != 0)
        {
            CString number;
            number.Format(" %u ", static_cast<unsigned>(as));
            text += "AS = " + number;
        }
        text += " Network = " + network.GetIPAddress();
    }
    else if (as != 0)
        text += "AS = " + Unsigned(as);
    return text;
}

CString OriginationText(const CRIPNODRecord* origination)
{
    // A missing record and a record with the always, EGP and OSPF switches all zero both read as
    // "Disabled"; the cost is shown only in the other cases.
    if (origination == NULL || (origination->get_rod_alw() == 0 && origination->get_rod_egp() == 0 &&
                                origination->get_rod_ospf() == 0))
        return "Disabled";
    const CString cost = "Cost = " + Unsigned(origination->get_rod_dc());
    // Always takes precedence: when it is set, the EGP and OSPF switches are not printed even if
    // they are on.
    if (origination->get_rod_alw() != 0)
        return "Always, " + cost;
    CString text;
    // EGP and OSPF may both appear, in that order, each followed by ", "; for example OSPF alone
    // with a cost of 3 gives "OSPF, Cost = 3".
    if (origination->get_rod_egp() != 0)
        text += "EGP" + OriginationAsAndNetwork(*origination) + ", ";
    if (origination->get_rod_ospf() != 0)
        text += "OSPF, ";
    return text + cost;
}

// The send clause of an address's RIP flags, after the row text; a line that
// reaches 70 characters is appended and the text goes on after 34 spaces.
void AddSendClause(CConfigListing& out, CString text, const CRIPFLGRecord& flags)
{
    // Captures the by-value text by reference, so each wrap writes the full line and restarts the
    // local copy with 34 spaces; it runs only after the subnet, static and default parts, never
    // right after the net part.
    const auto wrap = [&]
    {
        if (text.GetLength() >= 70)
        {
            out.AddLine(text);
            text = CString(' ', 34);
        }
    };
    // Counts the route kinds already written, so the joiner can be ", " while more kinds follow
    // and " and " before the last one.
    int kinds = 0;
    text += "Send ";
    if (flags.get_rs_net())
    {
        text += " Net ";
        kinds = 1;
    }
    // Traced: net and subnet with nothing else give "Send  Net  and  Subnet  Routes".
    if (flags.get_rs_sub())
    {
        if (kinds > 0)
            text += (flags.get_rs_def() || flags.get_rs_sta()) ? ", " : " and ";
        text += " Subnet ";
        ++kinds;
    }
    wrap();
    if (flags.get_rs_sta())
    {
        if (kinds > 0)
            text += flags.get_rs_def() ? ", " : " and ";
        text += " Static ";
        ++kinds;
    }
    wrap();
    if (flags.get_rs_def())
    {
        // Default alone is written as " only  Default "; with no kind at all the line becomes
        // "Send No  Routes".
        text += kinds > 0 ? " and " : " only ";
        text += " Default ";
    }
    else if (kinds == 0)
        text += "No ";
    wrap();
    out.AddLine(text + " Routes");
}

// The lines after the send clause: input switches, overrides, poison reverse.
void AddFlagLines(CConfigListing& out, const CRIPFLGRecord& flags)
{
    // The 35-space indent matches the 35 given to the IP address cell in ListRIPSettings, so these
    // lines sit under the flag column.
    const CString indent(' ', 35);
    // Ignoring received packets takes precedence: when it is set, the receive-no-dynamic switches
    // are not reported.
    if (flags.get_rs_ioff())
        out.AddLine(indent + "Received RIP Packets Are Ignored.");
    else if (flags.get_rs_dnoff() || flags.get_rs_dsoff())
    {
        CString line = indent + "Receive No Dynamic ";
        if (flags.get_rs_dnoff())
            line += " Net ";
        if (flags.get_rs_dsoff())
            line += CString(flags.get_rs_dnoff() ? " or " : "") + " Subnet ";
        out.AddLine(line + " Routes ");
    }
    // The override and poison-reverse lines do not depend on the input switches and can follow
    // either of them.
    if (flags.get_rs_odf() || flags.get_rs_osr())
    {
        CString line = indent + "Override ";
        if (flags.get_rs_odf())
            line += " Default ";
        if (flags.get_rs_osr())
            line += CString(flags.get_rs_odf() ? " and " : "") + " Static ";
        out.AddLine(line + " Routes");
    }
    if (flags.get_rs_nopoison())
        out.AddLine(indent + " Poison Reverse Disabled. ");
}

// Count and address rows of a two-column table (BOOTP servers, RIP
// neighbours, gateways), rule of dashes under the address.
void AddCountAddressHeading(CConfigListing& out, const char* title, int dashes)
{
    // The count column always gets eight dashes; the caller chooses only the dash count under the
    // address, and one blank line follows before the rows.
    out.AddLine(Columns({{"Count", 10}, {title}}));
    out.AddLine(Columns({{Dashes(8), 10}, {Dashes(dashes)}}));
    out.AddBlankLines(1);
}

CString CountAddressRow(UINT instance, const CIPAddress& address)
{
    // Row counterpart of AddCountAddressHeading, using the same 10 for the count column.
    return Columns({{Unsigned(instance), 10}, {address.GetIPAddress()}});
}
} // namespace

void CConfigListing::ListIP(CSRAMFile* image)
{
    // Every listing opens with this banner and the defaults note before the IP frame.
    AddBanner("ROUTER CONFIGURATION");
    AddBlankLines(3);
    AddDefaultsNote();
    AddBlankLines(3);
    // The sub-sections below are written in a fixed order spanning this file and the filter, EGP
    // and OSPF files; each List method writes its own body, including its not-configured note.
    AddBoxedTitle("IP CONFIGURATION");
    AddSubTitle("IP Address For Each Interface");
    ListIPInterfaceAddresses(image);
    AddSubTitle("Routing Information");
    AddBlankLines(1);
    AddUnderlinedHeading("Network/Subnet Routing");
    ListIPStaticRoutes(image);
    AddBlankLines(2);
    AddUnderlinedHeading("Routing Filters");
    ListIPRoutingFilters(image);
    AddSubTitle("Protocols");
    ListIPProtocols(image);
    AddBlankLines(2);
    AddSubTitle("Access-Controls");
    ListIPAccessControls(image);
    AddSubTitle("EGP Neighbor Information");
    ListEGPNeighbors(image);
    AddSubTitle("EGP AS Information");
    ListEGPASInformation(image);
    AddSubTitle("Input/Output Interchange Tables");
    ListEGPInterchangeTables(image);
    AddSubTitle("Routing Table Size Information");
    ListIPTableSizes(image);
    AddSubTitle("RIP Tags Information");
    ListRIPTags(image);
    AddSubTitle("Triggered RIP Information");
    ListTriggeredRIP(image);
    AddSubTitle("OSPF Interface Definition");
    ListOSPFInterfaces(image);
    AddSubTitle("OSPF Area Definition");
    ListOSPFAreas(image);
    AddBlankLines(3);
    // These five OSPF titles come from LoadText rather than from literals.
    AddSubTitle(LoadText(1101));
    ListOSPFNonBroadcast(image);
    AddSubTitle(LoadText(1113));
    ListOSPFVirtualLinks(image);
    AddSubTitle(LoadText(1161));
    ListOSPFNeighbors(image);
    AddSubTitle(LoadText(1168));
    ListOSPFGroupMembership(image);
    AddSubTitle(LoadText(1130));
    ListOSPFGlobal(image);
    AddSubTitle("Packet-Filter Information");
    ListPacketFilters(image);
    AddBlankLines(5);
    // The IP host part gets its own boxed frame after the packet filters.
    AddBoxedTitle("IP HOST CONFIGURATION");
    ListIPHost(image);
    AddBlankLines(6);
}

// ---- IP Address For Each Interface ----

void CConfigListing::ListIPInterfaceAddresses(CSRAMFile* image)
{
    // Only instance 1 of the router ID and internal address records is read; a missing record
    // prints a starred note instead of a value.
    if (const CRTIDRecord* routerId = listing::Find<CRTIDRecord>(image, 1))
        AddLine(PadRight("Router ID", 21) + " = " + routerId->get_cfg_ipad().GetIPAddress());
    else
        AddLine("* Router ID Not Configured.");
    AddBlankLines(1);
    if (const CLIPADDRecord* internal = listing::Find<CLIPADDRecord>(image, 1))
        AddLine(PadRight("Internal IP Address ", 21) + " = " + internal->get_cfg_ipad().GetIPAddress());
    else
        AddLine("* Internal IP Address Not Configured.");
    AddBlankLines(2);

    // In this table interfaces are numbered from 0 to the count minus 1 and looked up against the
    // interface number stored in each address record.
    const UINT interfaces = listing::Count<CIFRECRecord>(image);
    if (interfaces == 0)
    {
        AddLine(" ");
        AddLine("* No Interface Information");
        AddLine("  Has Been Configured.");
        return;
    }
    // This checks only that some address record exists; the grouping below may still see fewer if
    // an instance is missing.
    if (listing::Count<CIPADDRRecord>(image) == 0)
    {
        AddLine("* No IP Address Information Has");
        AddLine("  Found To Be Configured.");
        return;
    }
    // Puts "Fill" above "Pattern" so the last heading reads over two lines.
    AddLine(CString(' ', 72) + "Fill");
    AddLine(Columns(
        {{"Interface", 12}, {"IP Address", 30}, {"IP Mask", 50}, {"Broadcast Style", 72}, {"Pattern"}}));
    AddLine(Columns({{Dashes(10), 12}, {Dashes(15), 30}, {Dashes(15), 50}, {Dashes(20), 72}, {Dashes(7)}}));
    AddBlankLines(1);

    const auto addresses = AddressesByInterface(image);
    // An interface with no grouped address gets a single "IP Disabled" row, which also covers
    // addresses cut off by a gap in the instances.
    for (UINT interfaceNumber = 0; interfaceNumber < interfaces; ++interfaceNumber)
    {
        const std::vector<Address>* owned = AddressesOf(addresses, interfaceNumber);
        if (owned == NULL)
        {
            AddLine(Columns({{TwoDigits(interfaceNumber), 12}, {"IP Disabled"}}));
            continue;
        }
        // Only the first row of an interface shows its number; later rows start with 12 spaces so
        // their addresses stay in column.
        CString start = PadRight(TwoDigits(interfaceNumber), 12);
        for (const Address& address : *owned)
        {
            // Used when the address has no broadcast record of the same instance.
            CString style = "Network Broadcast";
            CString fill = "Fill 1";
            if (const CIPBCSTRecord* broadcast = listing::Find<CIPBCSTRecord>(image, address.instance))
            {
                style = BroadcastStyleText(broadcast->get_brd_style());
                // Any non-zero fill value prints as "Fill 1".
                fill = broadcast->get_brd_fill() == 0 ? "Fill 0" : "Fill 1";
            }
            AddLine(Columns({{start + address.record->get_iadd_addr().GetIPAddress(), 30},
                             {address.record->get_iadd_mask().GetIPAddress(), 50},
                             {style, 72},
                             {fill}}));
            start = CString(' ', 12);
        }
    }
    AddBlankLines(1);
}

// ---- Routing Information ----

void CConfigListing::ListIPStaticRoutes(CSRAMFile* image)
{
    // A count of 0 returns before host-only routes are checked, so host-only routes are listed
    // only when some network route exists.
    const UINT routes = listing::Count<CNETRTRecord>(image);
    if (routes == 0)
    {
        AddLine(" ");
        AddLine("* No  Network  And  Subnet  Route");
        AddLine("  Information Has Been Configured.");
        return;
    }
    AddLine(RouteHeading());
    AddLine(Columns({{Dashes(5), 7}, {Dashes(15), 27}, {Dashes(15), 47}, {Dashes(15), 67}, {Dashes(10)}}));
    AddBlankLines(1);
    // Every route row is followed by one blank line.
    listing::ForEach<CNETRTRecord>(image,
                                   [&](UINT instance, const CNETRTRecord& route)
                                   {
                                       AddLine(RouteRow(instance, route));
                                       AddBlankLines(1);
                                   });

    const UINT hostRoutes = listing::Count<CIPHOM_RTRecord>(image);
    if (hostRoutes == 0)
    {
        AddBlankLines(1);
        AddLine("* IP Host-Only Mode Static Route(s)");
        AddLine("  Have Not Been Configured.");
        return;
    }
    AddBlankLines(2);
    AddUnderlinedHeading("Host Only Routes");
    AddLine(RouteHeading());
    AddLine(Columns({{Dashes(5), 7}, {Dashes(18), 27}, {Dashes(18), 47}, {Dashes(18), 67}, {Dashes(10)}}));
    AddBlankLines(1);
    // Host-only routes are read by instance from 1 to the count; a missing instance leaves an
    // empty line so the later rows keep their numbers.
    for (UINT instance = 1; instance <= hostRoutes; ++instance)
    {
        const CIPHOM_RTRecord* route = listing::Find<CIPHOM_RTRecord>(image, instance);
        AddLine(route != NULL ? RouteRow(instance, *route) : CString());
        AddBlankLines(1);
    }
}

void CConfigListing::ListIPRoutingFilters(CSRAMFile* image)
{
    const UINT filters = listing::Count<CFILTERRecord>(image);
    if (filters == 0)
    {
        AddLine("* No Filter Information");
        AddLine("  Has  Been  Configured.");
        return;
    }
    AddLine(Columns({{"Count", 10}, {"Filter Address", 30}, {"Filter Mask"}}));
    AddLine(Columns({{Dashes(8), 10}, {Dashes(15), 30}, {Dashes(15)}}));
    AddBlankLines(1);
    // As with host-only routes, a missing instance gives an empty line followed by a blank line.
    for (UINT instance = 1; instance <= filters; ++instance)
    {
        const CFILTERRecord* filter = listing::Find<CFILTERRecord>(image, instance);
        AddLine(filter != NULL ? Columns({{Unsigned(instance), 10},
                                          {filter->get_rte_dst().GetIPAddress(), 30},
                                          {filter->get_rte_mask().GetIPAddress()}})
                               : CString());
        AddBlankLines(1);
    }
    AddBlankLines(1);
}

// ---- Protocols ----

void CConfigListing::ListIPProtocols(CSRAMFile* image)
{
    // BOOTP relay comes first, then the five switch lines, then RIP and the EGP system number.
    ListBOOTPRelay(image);
    const auto switchLine = [&](const char* label, bool enabled)
    { AddLine(PadRight(label, 21) + ": " + listing::EnabledText(enabled)); };
    // Directed broadcasts read as enabled when no record of instance 1 exists; each of the other
    // four switches is enabled when any record of its type exists.
    switchLine("Directed Broadcasts", listing::Find<CDBRDRecord>(image, 1) == NULL);
    switchLine("ARP Subnet Routing", listing::Count<CIPARPRecord>(image) > 0);
    switchLine("RFC925 Routing", listing::Count<CRFC925Record>(image) > 0);
    switchLine("OSPF", listing::Count<CENSPFRecord>(image) > 0);
    switchLine("Per-Packet Multipath", listing::Count<CPPMPATHRecord>(image) > 0);
    ListRIPSettings(image);
    ListEGPSystemNumber(image);
}

void CConfigListing::ListBOOTPRelay(CSRAMFile* image)
{
    AddLine(" ");
    AddLine(" ");
    // With records present but no instance 1, the enabled lines are skipped and the server list
    // still follows.
    if (listing::Count<CBOOTPRecord>(image) == 0)
    {
        AddLine(PadRight("BOOTP Relay", 21) + ": Disabled");
        return;
    }
    if (const CBOOTPRecord* relay = listing::Find<CBOOTPRecord>(image, 1))
    {
        AddLine(PadRight("BOOTP Relay", 21) + ": Enabled.");
        AddLine(PadRight("Maximum number of BOOTP Forwarding Hops", 53) + ": " +
                Unsigned(relay->get_btpc_hops()));
        AddLine("Minimum number of seconds before retrying forwarding : " + Unsigned(relay->get_btpc_secs()));
        AddLine(" ");
    }
    AddBlankLines(1);
    AddUnderlinedHeading("Configured BOOTP Servers :");
    const UINT servers = listing::Count<CBTPADDRecord>(image);
    if (servers == 0)
    {
        AddLine("");
        AddLine("* No BOOTP Server Information");
        AddLine("  Has Been Found.");
    }
    else
    {
        AddCountAddressHeading(*this, "Server", 18);
        // A missing server instance leaves an empty line so later numbers stay in place.
        for (UINT instance = 1; instance <= servers; ++instance)
        {
            const CBTPADDRecord* server = listing::Find<CBTPADDRecord>(image, instance);
            AddLine(server != NULL ? CountAddressRow(instance, server->get_cfg_ipad()) : CString());
            AddBlankLines(1);
        }
    }
    AddBlankLines(2);
}

void CConfigListing::ListRIPSettings(CSRAMFile* image)
{
    AddLine(" ");
    // RIP counts as enabled when any RIP record exists; the default origination then comes from
    // instance 1 of the origination record, shown as "Disabled" if that is missing.
    if (listing::Count<CRIPRecord>(image) == 0)
    {
        AddLine(" ");
        AddLine(PadRight("RIP", 21) + ": Disabled");
        return;
    }
    AddLine(PadRight("RIP", 24) + ": Enabled");
    AddLine("RIP Default Origination : " + OriginationText(listing::Find<CRIPNODRecord>(image, 1)));
    AddBlankLines(3);

    // Interface numbers are 0-based here too; the owning interface record is found at the number
    // plus 1 below.
    const UINT interfaces = listing::Count<CIFRECRecord>(image);
    if (interfaces == 0)
    {
        AddLine("");
        AddLine("* No Interfaces Have Found");
        AddLine("  To Be Configured To Display");
        AddLine("  Address Flags Per Interface.");
        AddLine("");
        return;
    }
    AddUnderlinedHeading("Per-Interface Address Flags :");
    if (listing::Count<CIPADDRRecord>(image) == 0)
    {
        AddLine("* No IP Address Configuration Found");
        AddLine("  To Display Address Flags.");
        AddBlankLines(3);
        return;
    }
    AddLine(Columns({{"Interface", 15}, {"IP Address", 35}, {"Flag Settings"}}));
    AddLine(Columns({{Dashes(13), 15}, {Dashes(18), 35}, {Dashes(45)}}));
    AddBlankLines(1);

    const auto addresses = AddressesByInterface(image);
    for (UINT interfaceNumber = 0; interfaceNumber < interfaces; ++interfaceNumber)
    {
        const std::vector<Address>* owned = AddressesOf(addresses, interfaceNumber);
        if (owned == NULL)
            AddLine(Columns({{Unsigned(interfaceNumber), 15}, {"IP & RIP Disabled"}}));
        else
        {
            CString start = Unsigned(interfaceNumber);
            for (const Address& address : *owned)
            {
                const CString row =
                    Columns({{start, 15}, {address.record->get_iadd_addr().GetIPAddress(), 35}});
                // Cleared after the first address so only the first row of an interface shows its
                // number.
                start.Empty();
                // Interface record instances start at 1 while interface numbers in the address
                // start at 0, so interface 0 is instance 1.
                const CIFRECRecord* owner =
                    listing::Find<CIFRECRecord>(image, address.record->get_iadd_ifc() + 1u);
                // A missing owner ends the whole method, so the remaining interfaces and the RIP
                // accept list are not written.
                if (owner == NULL)
                {
                    AddLine(" ");
                    AddLine("* No Interaces Have Been Configured");
                    AddLine("  To Display RIP Flags Information.");
                    return;
                }
                // Addresses on the self-boot hardware type are skipped with no row at all.
                if (owner->get_hdw_type() == kSelfBootHardware)
                    continue;
                // Flags are matched to the address by instance number; without them the default
                // send clause is printed on the row.
                const CRIPFLGRecord* flags = listing::Find<CRIPFLGRecord>(image, address.instance);
                if (flags == NULL)
                {
                    AddLine(row + "Send Net and Subnet Routes");
                    continue;
                }
                AddSendClause(*this, row, *flags);
                AddFlagLines(*this, *flags);
            }
        }
        AddBlankLines(1);
    }
    // Reached only when every grouped address found its owning interface record.
    ListRIPAcceptList(image);
}

void CConfigListing::ListRIPAcceptList(CSRAMFile* image)
{
    AddBlankLines(3);
    AddUnderlinedHeading("Accept RIP Updates Always For :");
    if (listing::Count<CRIPACCRecord>(image) == 0)
    {
        // With no entries the table is replaced by "[NONE]".
        AddLine("[NONE]");
        AddBlankLines(3);
        return;
    }
    AddCountAddressHeading(*this, "Address", 17);
    listing::ForEach<CRIPACCRecord>(image,
                                    [&](UINT instance, const CRIPACCRecord& neighbor)
                                    {
                                        AddLine(CountAddressRow(instance, neighbor.get_cfg_ipad()));
                                        AddBlankLines(1);
                                    });
    AddBlankLines(2);
}

void CConfigListing::ListEGPSystemNumber(CSRAMFile* image)
{
    AddBlankLines(2);
    AddUnderlinedHeading("EGP System Number Information :");
    if (listing::Count<CEGPSNRecord>(image) == 0)
    {
        AddLine(PadRight("EGP", 21) + ": Disabled");
        return;
    }
    // Only instance 1 is shown, its number padded by TwoDigits; with records present but instance
    // 1 missing, an empty line takes its place.
    const CEGPSNRecord* egp = listing::Find<CEGPSNRecord>(image, 1);
    AddLine(egp != NULL ? "EGP : Enabled, Autonomous System Number = " + TwoDigits(egp->get_egp_num())
                        : CString());
    AddLine(" ");
    // Readvertisement is enabled exactly when instance 1 of its record exists.
    AddLine(listing::Setting("EGP Readvertisement", 40,
                             listing::EnabledText(listing::Find<CEGPRADRecord>(image, 1) != NULL)));
}

// ---- IP HOST CONFIGURATION ----

void CConfigListing::ListIPHost(CSRAMFile* image)
{
    // Addresses first, then default gateways; each writes its own not-found note.
    ListIPHostAddresses(image);
    ListIPHostGateways(image);
}

void CConfigListing::ListIPHostAddresses(CSRAMFile* image)
{
    AddBlankLines(1);
    if (listing::Count<CIPHOSTRecord>(image) == 0)
    {
        AddBlankLines(1);
        AddLine("* IP Host Address Not Found.");
        return;
    }
    // The title and heading are written only when host addresses exist.
    AddSubTitle("IP Host Address Configuration");
    AddUnderlinedHeading("In-Band Management");
    AddLine(Columns({{"Count", 10}, {"IP Host Address", 30}, {"IP Host Address Mask"}}));
    AddLine(Columns({{Dashes(8), 10}, {Dashes(15), 30}, {Dashes(20)}}));
    listing::ForEach<CIPHOSTRecord>(image,
                                    [&](UINT instance, const CIPHOSTRecord& host)
                                    {
                                        // Each host row is preceded by an empty line rather than
                                        // followed by one.
                                        AddLine("");
                                        AddLine(Columns({{Unsigned(instance), 10},
                                                         {host.get_iadd_addr().GetIPAddress(), 30},
                                                         {host.get_iadd_mask().GetIPAddress(), 55}}));
                                    });
}

void CConfigListing::ListIPHostGateways(CSRAMFile* image)
{
    // The gateway title and table are written only when some gateway record exists.
    if (listing::Count<CIPHGWADDRRecord>(image) == 0)
    {
        AddBlankLines(1);
        AddLine("* No Default Gateway IP-Address");
        AddLine("  Configured/Found.");
        return;
    }
    AddSubTitle("Default Gateway IP Address(es)");
    AddCountAddressHeading(*this, "Address", 15);
    listing::ForEach<CIPHGWADDRRecord>(image,
                                       [&](UINT instance, const CIPHGWADDRRecord& gateway)
                                       {
                                           AddLine(CountAddressRow(instance, gateway.get_defgw_addr()));
                                           AddBlankLines(1);
                                       });
}
