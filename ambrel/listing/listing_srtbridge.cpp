// The source-routing transparent bridge parts of the BRIDGING CONFIGURATION
// section: the bridge with its behaviour and spanning tree (records 13/15 and
// 13/16, the ports through their option bits), the translation options, one
// block per bridge port (13/17) and the filtering database (13/22).
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingsupport.h"
#include "sram/records/srt/bridgingrecords.h"

using listing::Columns;
using listing::EnabledText;
using listing::Setting;
using listing::Unsigned;

namespace
{
// Bits of the bridge's bdg_opts.
constexpr DWORD kOneToNSourceRouting = 1u << 1;
constexpr DWORD kFunctionalGroupConversion = 1u << 2;
constexpr DWORD kSourceRouteTransparentConversion = 1u << 4;
constexpr DWORD kIBM8209SpanningTree = 1u << 5;
// This bit overrides every other choice in SpanningTreeText and prints Disabled.
constexpr DWORD kSpanningTreeOff = 1u << 6;
constexpr DWORD kDataLinkSwitching = 1u << 7;
constexpr DWORD kUBEncapsulation = 1u << 8;

// Bits of a port's port_opts.
constexpr WORD kPortEnabled = 1u << 0;
constexpr WORD kPortSingleRouteOff = 1u << 1;
constexpr WORD kPortTransparent = 1u << 2;
constexpr WORD kPortSourceRoute = 1u << 3;
constexpr WORD kPortDuplicateSTE = 1u << 5;
constexpr WORD kPortDuplicateTSF = 1u << 6;
constexpr WORD kPortCircuitName = 1u << 8;
constexpr WORD kPortRTPCEthertype = 1u << 10;
constexpr WORD kPortSpanningTreeOff = 1u << 11;
// A port with this bit prints Tunnel instead of its interface number.
constexpr WORD kPortTunnel = 1u << 15;

// The behaviour flags of GetBridgeBehaviour.
constexpr UINT kSeveralTransparentOnly = 1u << 0;
// Only GetBridgeBehaviour builds these flags. The first two need more than one port of that kind,
// and at most one of the two conversion flags is ever set.
constexpr UINT kSeveralSourceRouteOnly = 1u << 1;
constexpr UINT kConversionWithoutDual = 1u << 2;
constexpr UINT kDualPorts = 1u << 3;
constexpr UINT kConversionWithDual = 1u << 4;

// The spanning tree timers and both database ages use this suffix.
CString Seconds(unsigned long long value)
{
    return Unsigned(value) + " (Seconds)";
}

bool Has(UINT flags, UINT flag)
{
    return (flags & flag) != 0;
}

CString BehaviourText(UINT flags)
{
    // Tests run from conversion down to single-kind ports, and the first match wins. Conversion
    // with dual ports reports ADAPTIVE ART even when several transparent-only ports were also
    // counted. Flags of 0, such as one transparent-only port and nothing else, fall through to
    // Unknown.
    if (Has(flags, kConversionWithDual))
        return "ADAPTIVE ART";
    if (Has(flags, kConversionWithoutDual))
        return "SR<->TB";
    if (Has(flags, kDualPorts))
        return "SRT";
    if (Has(flags, kSeveralTransparentOnly) && Has(flags, kSeveralSourceRouteOnly))
        return "STB and SRB";
    if (Has(flags, kSeveralTransparentOnly))
        return "STB";
    if (Has(flags, kSeveralSourceRouteOnly))
        return "SRB";
    return "Unknown";
}

CString SpanningTreeText(DWORD options, UINT flags)
{
    const bool ibm8209 = (options & kIBM8209SpanningTree) != 0;
    // The off bit wins over every flag. Otherwise the text follows the same order as
    // BehaviourText, and the IBM-8209 bit only changes the two conversion cases.
    if ((options & kSpanningTreeOff) != 0)
        return "Disabled";
    if (Has(flags, kConversionWithDual))
        return ibm8209 ? "IEEE802.1d and IBM-8209" : "IEEE802.1d";
    if (Has(flags, kConversionWithoutDual))
        return ibm8209 ? "IEEE802.1d on TB ports and IBM-8209 on SR ports" : "IEEE802.1d on TB ports only";
    if (Has(flags, kDualPorts))
        return "IEEE802.1d on all ports";
    if (Has(flags, kSeveralTransparentOnly) && Has(flags, kSeveralSourceRouteOnly))
        return "IEEE802.1d on TB ports only, Manual STE settings on SR ports in effect";
    if (Has(flags, kSeveralTransparentOnly))
        return "IEEE802.1d";
    if (Has(flags, kSeveralSourceRouteOnly))
        return "IBM-SRB proprietary";
    // No flags at all still report IEEE802.1d here, while BehaviourText says Unknown for the same
    // bridge.
    return "IEEE802.1d";
}

CString PortBehaviourText(WORD options)
{
    // Reads only the option bits, so a disabled port still gets its behaviour text, whereas
    // GetBridgeBehaviour skips disabled ports.
    const bool transparent = (options & kPortTransparent) != 0;
    const bool sourceRoute = (options & kPortSourceRoute) != 0;
    if (transparent && sourceRoute)
        return "STB & SRB";
    if (transparent)
        return "STB Only";
    if (sourceRoute)
        return "SRB Only";
    return "No Bridging";
}

void AddPort(CConfigListing& out, const CSRTPORTRecord& port)
{
    const WORD options = port.get_port_opts();
    const BYTE priority = port.get_prio();
    const BYTE number = port.get_pnum();

    out.AddBlankLines(3);
    out.AddUnderlinedHeading(Setting("Port", 5, Unsigned(number)));
    CString decimal;
    // Example: priority 32 and port 5 give "32:05" and "20-05". The %02 format only pads, so a
    // priority of 200 prints in full as 200 and C8.
    decimal.Format("%02u:%02u", static_cast<unsigned>(priority), static_cast<unsigned>(number));
    CString hexadecimal;
    hexadecimal.Format("%02X-%02X", static_cast<unsigned>(priority), static_cast<unsigned>(number));
    out.AddLine(Columns({{"Port ID", 25}, {"= [Decimal]", 42}, {decimal}}));
    // The 27 spaces put [Hexadecimal] under [Decimal], which starts after the "= " at stop 25 on
    // the row above.
    out.AddLine(Columns({{CString(' ', 27) + "[Hexadecimal]", 42}, {hexadecimal}}));
    out.AddBlankLines(1);

    // The bit is inverted, so clear means participation, and this one value feeds both STP lines
    // below.
    const bool spanningTree = (options & kPortSpanningTreeOff) == 0;
    out.AddLine(Setting("Port State", 25, EnabledText((options & kPortEnabled) != 0)));
    out.AddLine(Setting("Interface", 25,
                        (options & kPortTunnel) != 0 ? CString("Tunnel") : Unsigned(port.get_ifnum())));
    out.AddLine(Setting("STP Participation", 25, EnabledText(spanningTree)));
    out.AddLine(Setting("Behaviour", 25, PortBehaviourText(options)));
    out.AddLine(Setting("STP State is", 25, EnabledText(spanningTree)));
    out.AddLine(Setting("SRB : Segment Number", 25, "0x" + listing::Hex(port.get_sr_sgnm(), "%x")));
    out.AddLine(Setting(CString(' ', 21) + "MTU", 25, Unsigned(port.get_sr_mtu())));
    // STE reads Enabled when the single-route-off bit is clear.
    out.AddLine(Setting(CString(' ', 21) + "STE", 25, EnabledText((options & kPortSingleRouteOff) == 0)));
    out.AddBlankLines(1);

    // Duplicate-frame settings appear only for ports with the transparent bit, so a
    // source-route-only port skips them.
    if ((options & kPortTransparent) != 0)
    {
        out.AddLine("Duplicate Frames Allowed :");
        out.AddBlankLines(1);
        out.AddLine(CString(' ', 15) + "STE = " + ((options & kPortDuplicateSTE) != 0 ? "Yes" : "No"));
        out.AddLine(CString(' ', 15) + "TSF = " + ((options & kPortDuplicateTSF) != 0 ? "Yes" : "No"));
    }
    out.AddBlankLines(1);
    // The circuit name prints only when its bit is set, while path cost and database size always
    // print.
    if ((options & kPortCircuitName) != 0)
        out.AddLine(Setting("Circuit Name", 15, listing::Printable(port.get_cname())));
    out.AddLine(Setting("Path Cost", 15, Unsigned(port.get_pcost())));
    if ((options & kPortRTPCEthertype) != 0)
        out.AddLine(Setting("Port Supports", 25, "IBM RT-PC Ethertype (0x80D5) Processing is Enabled"));
    out.AddLine("Database Size for Interface = " + Unsigned(port.get_dbsz()));
}
} // namespace

UINT CConfigListing::GetBridgeBehaviour(CSRAMFile* image, BOOL conversion)
{
    UINT transparentOnly = 0;
    UINT sourceRouteOnly = 0;
    UINT dual = 0;
    // The walk ends at the first missing port, whatever the count says.
    for (UINT instance = 1;; ++instance)
    {
        const CSRTPORTRecord* port = listing::Find<CSRTPORTRecord>(image, instance);
        if (port == NULL)
            break;
        const WORD options = port->get_port_opts();
        // Disabled ports are counted nowhere, so they can never set a flag.
        if ((options & kPortEnabled) == 0)
            continue;
        const bool transparent = (options & kPortTransparent) != 0;
        const bool sourceRoute = (options & kPortSourceRoute) != 0;
        // Each enabled port lands in at most one bucket; a port with neither bit is not counted.
        if (transparent && sourceRoute)
            ++dual;
        else if (transparent)
            ++transparentOnly;
        else if (sourceRoute)
            ++sourceRouteOnly;
    }

    UINT flags = 0;
    // Example: two transparent-only ports, one source-route-only port and one dual port, with
    // conversion on, give several-transparent, dual and conversion-with-dual. A single
    // source-route-only port is not enough for its flag.
    if (transparentOnly > 1)
        flags |= kSeveralTransparentOnly;
    if (sourceRouteOnly > 1)
        flags |= kSeveralSourceRouteOnly;
    if (dual > 0)
        flags |= kDualPorts;
    if (conversion)
        flags |= Has(flags, kDualPorts) ? kConversionWithDual : kConversionWithoutDual;
    return flags;
}

void CConfigListing::ListSRTBridge(CSRAMFile* image)
{
    const CSRTBRIDGERecord* bridge = listing::Find<CSRTBRIDGERecord>(image, 1);
    // Without the bridge record, or then without the enable record, the listing stops after its
    // note. The enable record must exist, but its bdg_enabled field only chooses between Enabled
    // and Disabled.
    if (bridge == NULL)
    {
        AddBlankLines(1);
        AddLine("* Bridge Configuration");
        AddLine("  Not Found.");
        return;
    }
    const CSRTBDG_ENBLRecord* enable = listing::Find<CSRTBDG_ENBLRecord>(image, 1);
    if (enable == NULL)
    {
        AddBlankLines(1);
        AddLine("* Bridge Found Not To Be Enabled.");
        return;
    }

    const DWORD options = bridge->get_bdg_opts();
    // This one bit drives the behaviour flags, the spanning tree text and the SR-TB Conversion
    // line.
    const bool conversion = (options & kSourceRouteTransparentConversion) != 0;
    AddBlankLines(2);
    AddUnderlinedHeading("Source Routing Transparent Bridge Configuration :");
    AddLine(Setting("Bridge", 17, EnabledText(enable->get_bdg_enabled() == 1)));
    const UINT flags = GetBridgeBehaviour(image, conversion);
    AddLine(Setting("Bridge Behaviour", 17, BehaviourText(flags)));

    AddBlankLines(2);
    AddUnderlinedHeading("Source Routing Information :");
    AddLine(Setting("Bridge Number", 25, listing::Hex(bridge->get_srb_bn())));
    AddLine(Setting("Segments", 25, Unsigned(bridge->get_sr_nseg())));
    AddLine(Setting("Maximum ARE Hop Count", 25, Unsigned(bridge->get_sr_arehopc())));
    AddLine(Setting("Maximum STE Hop Count", 25, Unsigned(bridge->get_sr_stehopc())));
    AddLine(Setting("1:N SRB", 25, (options & kOneToNSourceRouting) != 0 ? "Active" : "Not Active"));
    AddLine(Setting("Internal Segment", 25, "0x" + listing::Hex(bridge->get_sr_intsgnm())));
    AddLine(Setting("LF-bit Interprete", 25, "Extended"));

    AddBlankLines(2);
    AddUnderlinedHeading("SR-TB Information");
    AddLine(Setting("SR-TB Conversion", 20, EnabledText(conversion)));
    AddLine(Setting("TB-Virutal Segment", 20, "0x" + listing::Hex(bridge->get_sr_tbsgnm())));
    AddLine(Setting("MTU of TB-Domain", 20, Unsigned(bridge->get_sr_mtu())));

    AddBlankLines(2);
    AddUnderlinedHeading("Spanning Tree Protocol Information");
    AddLine(Setting("Bridge Address", 25, listing::DashedMAC(bridge->get_addr())));
    const WORD priority = bridge->get_prio();
    // Priority in decimal and then in lower-case hex; for example, 32768 prints "32768/0x8000".
    AddLine(Setting("Bridge Priority", 25, Unsigned(priority) + "/0x" + listing::Hex(priority, "%x")));
    AddLine(Setting("STP Participation", 25, SpanningTreeText(options, flags)));

    AddBlankLines(1);
    AddLine("Bridge Maximum Age for");
    AddLine(Setting("Protocol Information", 25, Seconds(bridge->get_mxage())));
    AddBlankLines(1);
    AddLine(Setting("Bridge Forward Delay", 25, Seconds(bridge->get_fwd_delay())));
    AddLine(Setting("Bridge Hello Time", 25, Seconds(bridge->get_htime())));
}

void CConfigListing::ListBridgeTranslation(CSRAMFile* image)
{
    AddBlankLines(2);
    AddUnderlinedHeading("Translation Information");
    const CSRTBRIDGERecord* bridge = listing::Find<CSRTBRIDGERecord>(image, 1);
    // Translation needs only the bridge record, not the enable record that ListSRTBridge also
    // requires.
    if (bridge == NULL)
    {
        AddLine("* No Bridge Configuration Found To");
        AddLine("  Display Translation Information.");
        return;
    }
    const DWORD options = bridge->get_bdg_opts();
    AddLine(Setting("FA<=>GA Conversion", 20, EnabledText((options & kFunctionalGroupConversion) != 0)));
    AddLine(Setting("UB-Encapsulation", 20, EnabledText((options & kUBEncapsulation) != 0)));
    AddLine(Setting("DLS for the bridge", 20, EnabledText((options & kDataLinkSwitching) != 0)));
}

void CConfigListing::ListBridgePorts(CSRAMFile* image)
{
    AddBlankLines(2);
    AddUnderlinedHeading("Port Information");
    // The number printed is the bridge record's port_cnt. The port records listed below are
    // counted separately, and neither is checked against the other.
    if (const CSRTBRIDGERecord* bridge = listing::Find<CSRTBRIDGERecord>(image, 1))
        AddLine("Number of ports added = " + Unsigned(bridge->get_port_cnt()));
    else
    {
        AddLine("* No SRT Bridge Configuration Found");
        AddLine("  To Display The Number Of Ports.");
    }
    if (listing::Count<CSRTPORTRecord>(image) == 0)
    {
        AddBlankLines(1);
        AddLine("* No Bridge Port Information");
        AddLine("  Configured.");
        return;
    }
    // Every port record gets a block, enabled or not, in the order ForEach visits them.
    listing::ForEach<CSRTPORTRecord>(image, [&](UINT, const CSRTPORTRecord& port) { AddPort(*this, port); });
}

void CConfigListing::ListSRTDatabase(CSRAMFile* image)
{
    const CSRT_DBASERecord* database = listing::Find<CSRT_DBASERecord>(image, 1);
    // Only instance 1 of the database record is read.
    if (database == NULL)
    {
        AddBlankLines(1);
        AddLine("* No SRT Database Configuration Found.");
        return;
    }
    AddBlankLines(2);
    AddUnderlinedHeading("SRT Database Configuration");
    AddLine("Entries in Permanent Database = " + Unsigned(database->get_perm_entry_cnt()));
    AddLine("Entries in Reserved Database  = " + Unsigned(database->get_rsvd_entry_cnt()));
    AddLine("Size of Filtering Database    = " + Unsigned(database->get_filt_dbase_sz()));
    AddLine("Size of the Hash Table        = " + Unsigned(database->get_hash_table_sz()));
    // Both ages go through Seconds, so each of these lines ends with "(Seconds)".
    AddLine("Age of Dynamic Entries        = " + Seconds(database->get_filtering_age()));
    AddLine("Granularity of Age in Seconds = " + Seconds(database->get_resolution()));
}
