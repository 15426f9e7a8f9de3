// The SERIAL LINE CONFIGURATION section: the serial-line settings of the
// router's serial interfaces (record 12/45 with the interface records 3/1),
// the SDLC relay groups and their stations (12/30, 12/31), then the frame
// relay parts (listing_framerelay.cpp).
//
// Per-interface look-ups are grouped once per call. Instances missing between
// 1 and a count are skipped.
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingstrings.h"
#include "ambrel/listing/listingsupport.h"
#include "sram/records/ifcs/interfacerecords.h"
#include "sram/records/wan/framerelayrecords.h"

#include <map>
#include <vector>

using listing::Columns;
using listing::DashedMAC;
using listing::Setting;
using listing::Unsigned;

namespace
{
// Maps the ids of this section's texts to their wording. Many serial-line labels below are literal
// strings instead.
const CListingStringTable kSerialStrings{
    {1112, "IP Addresses"},
    {1267, "Group "},
    {1399, "Number"},
    {1492, "SDLC Group(s) and Port(s) Configuration"},
    {1493, "* No SDLC Groups Found."},
    {1495, "Network"},
    {1496, "SDLC Station"},
    {1497, "Port Status"},
    {1498, "Address [Hex]"},
    {1499, "Remote"},
    {1500, "Local"},
    {1503, "(E)"},
    {1504, "(D)"},
    {1505, "No Ports Configured for this Group"},
    {1603, "Frame-Relay Configuration"},
    {1614, "Frame-Relay Protocol Address Translation"},
};

// Cable type names by MinWord(sl_cable, 8); codes 8 and above name nothing.
const char* const kCableTypes[] = {"Unkown, assuming DTE other than (X.21)",
                                   "RS-232 DTE",
                                   "RS-232 DCE",
                                   "V.35 DCE",
                                   "V.36 DTE",
                                   "RS-449 DTE",
                                   "X.21 DTE",
                                   "Undefined",
                                   ""};

// Hardware types of serial lines that get a block, the one with a cable type
// (whose transmit delay counts extra flags), and the one only counted.
constexpr short kCableHardwareType = 58;
// Lines of this hardware type print no block but add one blank line and set shown, so the closing
// "Disabled" line is suppressed.
constexpr short kCountedHardwareType = 21;
bool IsSerialLineType(short type)
{
    // These five types, including the cable type 58, get a full settings block. Type 21 is handled
    // separately and every other type is skipped.
    return type == 33 || type == 44 || type == kCableHardwareType || type == 59 || type == 61;
}

// An inet_num with this value marks the station as remote. The row then prints text 1126 in place
// of a network number and may show a destination IP address.
constexpr WORD kRemoteStation = 0xFFFF;
// This bit of group_state or port_opts chooses "(E)" over "(D)".
constexpr WORD kEnabledBit = 0x0002;

// The column of "= " on the serial setting lines. The MAC address and IPX lines use column 26
// instead.
constexpr WORD kValueColumn = 33;

CString CableName(BYTE cable)
{
    // MinWord caps the code at 8, so codes 0 to 7 index their names and any larger code lands on
    // the empty last entry; for example, 12 prints "".
    return kCableTypes[CConfigListing::MinWord(cable, 8)];
}

CString IpxEncapsulation(const CSLBRGRecord& line)
{
    // The first flag found set wins, in the order Ethernet II, raw 802.3, 802.2, then SNAP. If no
    // flag is set, the fallback text prints.
    if (line.get_slipxeii())
        return "ETHERNET_II";
    if (line.get_slipxraw())
        return "ETHERNET_8023";
    if (line.get_slipx802())
        return "ETHERNET_8022";
    if (line.get_slipxsnap())
        return "ETHERNET_SNAP";
    return "Not Configured Or Invalid";
}

CString ClockingText(BYTE clocking)
{
    // A value of 0 means internal clocking (note the trailing space), 1 means external, and any
    // other value prints "Mixed".
    if (clocking == 0)
        return "Internal ";
    return clocking == 1 ? "External" : "Mixed";
}

template <class Record> using ByNumber = std::map<UINT, std::vector<const Record*>>;

// The records of a kind by the interface (or group) number they name, each
// list in instance order.
template <class Record, class Key> ByNumber<Record> GroupBy(CSRAMFile* image, Key key)
{
    // Records giving the same key share one vector in instance order. std::map keeps the keys
    // ascending.
    ByNumber<Record> grouped;
    listing::ForEach<Record>(image,
                             [&](UINT, const Record& record) { grouped[key(record)].push_back(&record); });
    return grouped;
}

template <class Record>
const std::vector<const Record*>& RecordsOf(const ByNumber<Record>& grouped, UINT number)
{
    // Returning this static empty vector lets a missing number yield a valid reference without
    // inserting into the map.
    static const std::vector<const Record*> none;
    const auto found = grouped.find(number);
    return found != grouped.end() ? found->second : none;
}

void AddFixedSerialBlock(CConfigListing& out, UINT frameRelayCount)
{
    // Used when interfaces exist but no serial-line records do: every value is fixed, and the
    // cable type is name 0.
    out.AddLine("Pseudo Serial Ethernet = Disabled");
    out.AddBlankLines(1);
    out.AddLine(Setting("Transmit Delay Counter", kValueColumn, "0"));
    out.AddLine(Setting("HDLC Data Encoding", kValueColumn, "NRZ"));
    out.AddLine(Setting("HDLC Idle State", kValueColumn, "Flag"));
    out.AddLine(Setting("Synchronous Clocking", kValueColumn, "External"));
    out.AddLine(Setting("Cable Type", kValueColumn, CableName(0)));
    // The "11" line access rate appears only when the image has no frame-relay records, the same
    // rule AddSerialLineBlock follows.
    if (frameRelayCount == 0)
        out.AddLine(Setting("Line Access Rate (bps)", kValueColumn, "11"));
    out.AddLine(Setting("Speed", kValueColumn, "0"));
    out.AddBlankLines(2);
}

void AddSerialLineBlock(CConfigListing& out, CSRAMFile* image, UINT instance, short type,
                        const CSLBRGRecord& line, UINT frameRelayCount,
                        const ByNumber<CFRBLKRecord>& frameRelays)
{
    out.AddBlankLines(1);
    out.AddLine(Columns({{"Interface", 23}, {"= " + Unsigned(line.get_sl_netn())}}));
    out.AddLine(CConfigListing::GetHardwareTypeName(static_cast<WORD>(instance), image) + " = Enabled");
    // Pseudo-Ethernet lines get the MAC address and IPX encapsulation rows. Other lines get two
    // blank lines in their place.
    if (line.get_slpseth())
    {
        out.AddBlankLines(1);
        out.AddLine(Setting("Ethernet MAC Address", 26, DashedMAC(line.get_sl_mac())));
        out.AddLine(Columns({{"Ethernet IPX Encapsulation", 26}, {"= " + IpxEncapsulation(line)}}));
    }
    else
        out.AddBlankLines(2);
    out.AddLine(
        Setting("Maximum Network Layer Frame Size", kValueColumn, Unsigned(line.get_sl_mtu()) + " Bytes"));
    out.AddLine(CString(' ', 17) + "(Interface MTU)");
    // Two bytes form the delay counter, the first as the low byte; for example, slfcn1 16 and
    // slfcn2 1 give 16 + 256 = 272.
    const UINT delay = line.get_sl_slfcn1() + 256u * line.get_sl_slfcn2();
    out.AddLine(Setting("Transmit Delay Counter", kValueColumn,
                        Unsigned(delay) + (type == kCableHardwareType ? " extra flags" : " units")));
    out.AddLine(Setting("HDLC Data Encoding", kValueColumn, line.get_sl_enc() == 0 ? "NRZ" : "NRZI"));
    out.AddLine(Setting("HDLC Idle State", kValueColumn, line.get_sl_idl() == 0 ? "Mark" : "Flag"));
    out.AddLine(Setting("Synchronous Clocking", kValueColumn, ClockingText(line.get_sl_clk())));
    // Only the cable hardware type reads sl_cable. The other serial types print "Undefined".
    out.AddLine(Setting("Cable Type", kValueColumn,
                        type == kCableHardwareType ? CableName(line.get_sl_cable()) : CString("Undefined")));
    if (frameRelayCount == 0)
        out.AddLine(Setting("Line Access Rate (bps)", kValueColumn, "11"));
    else
        for (const CFRBLKRecord* frameRelay : RecordsOf(frameRelays, instance - 1))
            out.AddLine(
                Setting("Line Access Rate (bps)", kValueColumn, Unsigned(frameRelay->get_fr_lrate())));
    // The speed line always closes the block. Callers add the blank line that follows it.
    out.AddLine(Setting("Speed", kValueColumn, Unsigned(line.get_sl_spd())));
}

CString StateText(WORD flags)
{
    return CConfigListing::LoadText((flags & kEnabledBit) != 0 ? 1503 : 1504);
}

CString StationRow(const CSDLC_GCNFGRecord& group, const CSDLC_PCNFGRecord& port)
{
    // A station counts as remote only when its inet_num equals kRemoteStation exactly.
    const bool remote = port.get_inet_num() == kRemoteStation;
    CString address;
    // Two uppercase hex digits; for example, 0xC1 prints as "C1" and 5 prints as "05".
    address.Format("%02X", static_cast<unsigned>(port.get_sdlc_addr()));
    CString ip;
    if (remote && port.get_dst_ip_addr().GetIPAddress() != "0.0.0.0")
        ip = port.get_dst_ip_addr().GetIPAddress();
    // The first cell joins the group number and the group's (E)/(D) state. The port's own state
    // has its own cell at column 26.
    return Columns({{Unsigned(group.get_group_num()) + " " + StateText(group.get_group_state()), 8},
                    {CConfigListing::LoadText(remote ? 1499 : 1500), 26},
                    {StateText(port.get_port_opts()), 30},
                    {remote ? CConfigListing::LoadText(1126) : Unsigned(port.get_inet_num()), 40},
                    {address, 57},
                    {ip}});
}
} // namespace

void CConfigListing::ListSerialLines(CSRAMFile* image)
{
    AddBoxedTitle("SERIAL LINE CONFIGURATION");
    // The serial lines, the SDLC groups and the three frame-relay parts print in this order, with
    // blank-line gaps between them.
    ListSerialLineInterfaces(image);
    AddSubTitle(LoadText(1492));
    ListSDLCGroups(image);
    AddBlankLines(5);
    AddBoxedTitle(LoadText(1603));
    AddBlankLines(3);
    ListFrameRelayPVCs(image);
    AddBlankLines(3);
    AddSubTitle(LoadText(1614));
    ListFrameRelayAddresses(image);
    AddBlankLines(3);
    ListFrameRelayInterfaces(image);
    AddBlankLines(3);
}

void CConfigListing::ListSerialLineInterfaces(CSRAMFile* image)
{
    AddBlankLines(2);
    // frameRelayCount is fetched once and passed down, because it decides whether each block
    // prints the fixed "11" line access rate.
    const UINT interfaces = listing::Count<CIFRECRecord>(image);
    const UINT frameRelayCount = listing::Count<CFRBLKRecord>(image);
    if (interfaces == 0)
    {
        AddBlankLines(1);
        AddLine("* No Interfaces Have Been Configured To Display");
        AddLine("  Serial Line Bridging Information");
        return;
    }
    if (listing::Count<CSLBRGRecord>(image) == 0)
        return AddFixedSerialBlock(*this, frameRelayCount);

    AddSubTitle("SLC/Frame Relay-HDLC Configuration");
    AddBlankLines(1);
    // Both groupings are built once here, so the loop finds each interface's records by map lookup
    // instead of rescanning every record per interface.
    const auto lines = GroupBy<CSLBRGRecord>(image, [](const CSLBRGRecord& r) { return r.get_sl_netn(); });
    const auto frameRelays =
        GroupBy<CFRBLKRecord>(image, [](const CFRBLKRecord& r) { return r.get_fr_netn(); });
    // The closing line tells that no serial line is shown, so it follows only
    // a block that showed none.
    bool shown = false;
    // Interface instance N pairs with serial-line records whose sl_netn is N - 1; for example,
    // instance 1 uses network 0.
    for (UINT instance = 1; instance <= interfaces; ++instance)
    {
        const std::vector<const CSLBRGRecord*>& ofInterface = RecordsOf(lines, instance - 1);
        if (ofInterface.empty())
            continue;
        // An interface with serial-line records but no interface record at this instance is
        // skipped, and its lines print nothing.
        const CIFRECRecord* interfaceRecord = listing::Find<CIFRECRecord>(image, instance);
        if (interfaceRecord == NULL)
            continue;
        const short type = interfaceRecord->get_hdw_type();
        for (const CSLBRGRecord* line : ofInterface)
        {
            // A serial type prints its block and then a blank line, while type 21 prints only the
            // blank line. Any other type skips both and leaves shown unchanged.
            if (IsSerialLineType(type))
                AddSerialLineBlock(*this, image, instance, type, *line, frameRelayCount, frameRelays);
            else if (type != kCountedHardwareType)
                continue;
            AddBlankLines(1);
            shown = true;
        }
    }
    // This closing line prints only when no line was shown, including when every serial-line
    // record named an interface that was skipped.
    if (!shown)
        AddLine("Pseudo Serial Ethernet = Disabled");
}

void CConfigListing::ListSDLCGroups(CSRAMFile* image)
{
    // Without SDLC group records, only the notice prints, and the header and underline are
    // skipped.
    if (listing::Count<CSDLC_GCNFGRecord>(image) == 0)
    {
        AddLine(LoadText(1493));
        return;
    }
    AddLine(Columns({{LoadText(1267), 30}, {LoadText(1495), 40}, {LoadText(1496)}}));
    AddLine(Columns({{LoadText(1399), 8},
                     {LoadText(1497), 30},
                     {LoadText(1399), 40},
                     {LoadText(1498), 57},
                     {LoadText(1112)}}));
    AddLine(listing::Underline({{7, 1}, {21, 1}, {9, 1}, {16, 1}, {15, 0}}));
    AddBlankLines(1);
    // Ports are keyed by group number, so each group below finds its stations without rescanning.
    const auto ports =
        GroupBy<CSDLC_PCNFGRecord>(image, [](const CSDLC_PCNFGRecord& r) { return r.get_group_num(); });
    listing::ForEach<CSDLC_GCNFGRecord>(
        image,
        [&](UINT, const CSDLC_GCNFGRecord& group)
        {
            // Two group records with the same number list the same ports, each under its own
            // group.
            const auto& ofGroup = RecordsOf(ports, group.get_group_num());
            for (const CSDLC_PCNFGRecord* port : ofGroup)
            {
                AddLine(StationRow(group, *port));
                AddBlankLines(1);
            }
            // A group with no ports still gets one row, with its number and text 1505.
            if (ofGroup.empty())
                AddLine(Columns({{Unsigned(group.get_group_num()), 8}, {LoadText(1505)}}));
        });
}
