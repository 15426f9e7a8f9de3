// The data-link switching parts of the BRIDGING CONFIGURATION section: the
// global settings (13/51, or the router's defaults without it), the LLC2
// parameters per SAP (13/52), the SAP-to-interface entries (13/53), the SDLC
// stations (13/54), the groups (13/56) and the boundary access node ports
// (13/58).
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingsupport.h"
#include "sram/records/srt/bridgingrecords.h"

#include <array>

using listing::Columns;
using listing::Signed;

namespace
{
// The sixteen global settings in the order they print.
constexpr std::size_t kGlobalCount = 16;
// Entry k labels entry k of the array built by GlobalsOf or DefaultGlobals, so a label added,
// removed or moved here must be matched in both at the same index.
const char* const kGlobalLabels[kGlobalCount] = {"DLSw State",
                                                 "LLC2 Send Disconnect",
                                                 "TCP Receive Buffer Size",
                                                 "Automatic TCP Connection",
                                                 "SRB Segment Number",
                                                 "MAC <-> IP Mapping Cache Size",
                                                 "Maximum DLSw Sessions",
                                                 "LLC Per-Session Memory Allotment",
                                                 "SDLC Per-Session Memory Allotment",
                                                 "SDLC MAC Address",
                                                 "Database Age Timer",
                                                 "Age Timer Resolution",
                                                 "Maximum Wait Timer for ICANREACH",
                                                 "Wait Timer for LLC Test Response",
                                                 "Wait Timer for SLDC Test Response",
                                                 "Join Group Interval"};
using GlobalValues = std::array<CString, kGlobalCount>;

// Shared by the defaults and by GlobalsOf, so an image without a global record and a record whose
// MAC flag is not 1 print the same text.
const char* const kNoMacAddress = "No MAC Address Set Found";

// The 32-bit timers and allotments are unsigned: a value of 2^31 or more
// prints as itself, not as a negative number.
CString Seconds(DWORD value)
{
    // The defaults are written as literal text in this same form, for example 1200 becomes "1200
    // Seconds".
    return listing::Unsigned(value) + " Seconds";
}

// The router's settings when the image holds no global record.
GlobalValues DefaultGlobals()
{
    // Values are plain text in kGlobalLabels order; each must match the format GlobalsOf produces
    // at the same position, such as the Seconds suffix on the last six.
    return {listing::EnabledText(false),
            listing::EnabledText(false),
            "5120",
            "ALWAYS CONNECT",
            "0",
            "128",
            "1000",
            "8192",
            "4096",
            kNoMacAddress,
            "1200 Seconds",
            "300 Seconds",
            "20 Seconds",
            "15 Seconds",
            "15 Seconds",
            "900 Seconds"};
}

CString StateText(BYTE enabled)
{
    // Only 0 and 1 map to a state; any other byte yields an empty string, so the DLSw State line
    // ends with no value.
    switch (enabled)
    {
    case 0:
        return listing::EnabledText(false);
    case 1:
        return listing::EnabledText(true);
    default:
        return CString();
    }
}

GlobalValues GlobalsOf(const CDLS_GLOBRecord& r)
{
    // Fields are not formatted alike: the state goes through StateText, while LLC2 Send Disconnect
    // counts any nonzero byte as enabled, connect mode 0 is CONNECT WHEN NEEDED and every other
    // value ALWAYS CONNECT, the segment number is hexadecimal, and the MAC address is shown only
    // when its flag is exactly 1.
    return {StateText(r.get_enabled()),
            listing::EnabledText(r.get_llc_send_disc() != 0),
            Signed(r.get_tcpim_rcv_bufsiz()),
            r.get_tcpim_connect_mode() == 0 ? "CONNECT WHEN NEEDED" : "ALWAYS CONNECT",
            listing::Hex(r.get_srb_seg_num()),
            Signed(r.get_mac_cache_size()),
            Signed(r.get_max_dls_sessions()),
            listing::Unsigned(r.get_llc_pool_size()),
            listing::Unsigned(r.get_sdlc_pool_size()),
            r.get_mac_addr_set() == 1 ? listing::ColonMAC(r.get_dls_mac_addr()) : CString(kNoMacAddress),
            Seconds(r.get_age()),
            Seconds(r.get_resl()),
            Seconds(r.get_wait_icr()),
            Seconds(r.get_wait_llcr()),
            Seconds(r.get_wait_sdlcr()),
            Seconds(r.get_join_group_interval())};
}

// A line of a numbered block: the prefix (the count on the first line)
// padded to 7, the label padded to 32, "= " and the value.
CString BlockLine(const CString& prefix, const char* label, const CString& value)
{
    // LoadText(1133) supplies the separator placed directly before the value, which itself gets no
    // padding.
    return Columns({{prefix, 7}, {label, 32}, {CConfigListing::LoadText(1133) + value}});
}

// The heading of the numbered-block tables.
void AddBlockHeader(CConfigListing& out)
{
    // Used by the SAP and SDLC lists, whose blocks put the instance number in the first column and
    // the label/value pairs under Configuration.
    out.AddLine(Columns({{CConfigListing::LoadText(1171), 7}, {"Configuration"}}));
    out.AddLine(listing::Underline({{5, 2}, {70, 0}}));
    out.AddBlankLines(1);
}

// A block of label/value lines under its count, then an empty line.
struct BlockValue
{
    const char* label;
    CString value;
};
// Only the first line carries the instance number, because the prefix is emptied after each line;
// for instance 4 with ten values, "4" leads the first line and the other nine start with an empty
// prefix column.
void AddBlock(CConfigListing& out, UINT instance, std::initializer_list<BlockValue> values)
{
    CString prefix = listing::Unsigned(instance);
    for (const BlockValue& value : values)
    {
        out.AddLine(BlockLine(prefix, value.label, value.value));
        prefix.Empty();
    }
    out.AddBlankLines(1);
}

// Only 1 and 2 have their own names; 0 and every other value print as PEER.
CString GroupRole(BYTE role)
{
    switch (role)
    {
    case 1:
        return "CLIENT";
    case 2:
        return "SERVER";
    default:
        return "PEER";
    }
}
} // namespace

void CConfigListing::ListDLSwGlobals(CSRAMFile* image)
{
    AddUnderlinedHeading("DLSw Global Configuration");
    AddBlankLines(1);
    // Only global record instance 1 is read; further global records are not consulted.
    const CDLS_GLOBRecord* globals = listing::Find<CDLS_GLOBRecord>(image, 1);
    const GlobalValues values = globals != NULL ? GlobalsOf(*globals) : DefaultGlobals();
    for (std::size_t k = 0; k < kGlobalCount; ++k)
        AddLine(listing::LabelValue(kGlobalLabels[k], 43, values[k]));
}

void CConfigListing::ListLLCSAPs(CSRAMFile* image)
{
    // With no records only the message is printed, without the table header; the list methods
    // below open with the same check.
    if (listing::Count<CDLS_LCFGRecord>(image) == 0)
    {
        AddLine("* No LLC SAP Configuration Found.");
        return;
    }
    AddBlockHeader(*this);
    // ForEach supplies the instance number shown at the top of each block; each SAP yields ten
    // lines and an empty one.
    listing::ForEach<CDLS_LCFGRecord>(image,
                                      [&](UINT instance, const CDLS_LCFGRecord& sap)
                                      {
                                          AddBlock(*this, instance,
                                                   {{"SAP Value", listing::Hex(sap.get_sap())},
                                                    {"Retry Count", Signed(sap.get_n2())},
                                                    {"Receive AK Count", Signed(sap.get_n3())},
                                                    {"Retry Timer Value", Signed(sap.get_t1())},
                                                    {"Receive AK Timer", Signed(sap.get_t2())},
                                                    {"Inactivity Timer", Signed(sap.get_ti())},
                                                    {"Transmit Window Value", Signed(sap.get_tw())},
                                                    {"Receive Window Size", Signed(sap.get_rw())},
                                                    {"Acks Needed to Inc Ww", Signed(sap.get_nw())},
                                                    {"Access Priority", Signed(sap.get_acc())}});
                                      });
}

void CConfigListing::ListLLC2SAPInterfaces(CSRAMFile* image)
{
    if (listing::Count<CDLS_LSICFGRecord>(image) == 0)
    {
        AddLine("* No LLC2 SAP-Interfaces Found.");
        return;
    }
    // The header names line up with the data columns below, which use the same positions 10 and
    // 20.
    AddLine(Columns({{LoadText(1171), 10}, {"Interface", 20}, {"SAP Value"}}));
    AddLine(listing::Underline({{8, 2}, {8, 0}}));
    AddBlankLines(1);
    listing::ForEach<CDLS_LSICFGRecord>(image,
                                        [&](UINT instance, const CDLS_LSICFGRecord& entry)
                                        {
                                            AddLine(Columns({{listing::Unsigned(instance), 10},
                                                             {Signed(entry.get_iface()), 20},
                                                             {listing::Hex(entry.get_sap())}}));
                                            // Every row is followed by an empty line, so N entries
                                            // take 2N lines after the header.
                                            AddBlankLines(1);
                                        });
}

void CConfigListing::ListDLSwSDLC(CSRAMFile* image)
{
    if (listing::Count<CDLS_SDLCRecord>(image) == 0)
    {
        AddLine("* No DLSw SDLC Configuration Found.");
        return;
    }
    AddBlockHeader(*this);
    listing::ForEach<CDLS_SDLCRecord>(
        image,
        [&](UINT instance, const CDLS_SDLCRecord& station)
        {
            // A source SAP of 0 prints AUTO instead of a hex value; the station state counts as
            // enabled only when its byte is exactly 1.
            const BYTE sourceSap = station.get_src_sap();
            AddBlock(*this, instance,
                     {{"Interface", Signed(station.get_iface())},
                      {"Link Address", listing::Hex(station.get_link_addr())},
                      {"State", listing::EnabledText(station.get_enabled() == 1)},
                      {"ID BLK", listing::Hex(station.get_idblk())},
                      {"ID NUM", listing::Hex(station.get_idnum())},
                      {"Source SAP", sourceSap == 0 ? CString("AUTO") : listing::Hex(sourceSap)},
                      {"Destination SAP", listing::Hex(station.get_dest_sap())},
                      {"Source MAC Address", listing::ColonMAC(station.get_src_addr())},
                      {"Destination MAC Address", listing::ColonMAC(station.get_dest_addr())}});
        });
}

void CConfigListing::ListDLSwGroups(CSRAMFile* image)
{
    if (listing::Count<CDLS_GROUPRecord>(image) == 0)
    {
        AddLine("* No DLSw Groups Found.");
        return;
    }
    // The first header line holds the upper words of the two-word titles Transmit Buffer Size and
    // Maximum Segment Size, whose lower words are on the second line.
    AddLine(Columns({{CString(), 30}, {"Transmit", 50}, {"Maximum"}}));
    AddLine(Columns({{LoadText(1171), 10},
                     {"Group ", 20},
                     {"Role", 30},
                     {"Buffer Size", 50},
                     {"Segment Size", 70},
                     {"Keepalive"}}));
    AddLine(listing::Underline({{8, 2}, {8, 2}, {8, 2}, {18, 2}, {18, 2}, {10, 0}}));
    AddBlankLines(1);
    listing::ForEach<CDLS_GROUPRecord>(
        image,
        [&](UINT instance, const CDLS_GROUPRecord& group)
        {
            // Keepalive shows enabled for any nonzero connection-options value, and the role goes
            // through GroupRole.
            AddLine(Columns({{listing::Unsigned(instance), 10},
                             {Signed(group.get_group_num()), 20},
                             {GroupRole(group.get_group_role()), 30},
                             {Signed(group.get_xmit_bufsiz()), 50},
                             {Signed(group.get_maximum_segment_size()), 70},
                             {listing::EnabledText(group.get_cnn_options() != 0)}}));
            AddBlankLines(1);
        });
}

void CConfigListing::ListBANPorts(CSRAMFile* image)
{
    if (listing::Count<CBAN_PORT_RECRecord>(image) == 0)
    {
        AddLine("* No Boundary Access Node(s) Found");
        return;
    }
    // The two header lines stack into titles such as "Bridge Port" and "BAN DLCI MAC Address"; the
    // data rows reuse the positions 7, 14, 36 and 58.
    AddLine(
        Columns({{CString(), 7}, {"Bridge", 14}, {"BAN DLCI", 36}, {"Boundary Node", 58}, {"Bridged OR"}}));
    AddLine(Columns(
        {{LoadText(1171), 7}, {"Port", 14}, {"MAC Address", 36}, {"Identifier", 58}, {"DLSw Terminated"}}));
    AddLine(listing::Underline({{6, 1}, {6, 1}, {19, 1}, {19, 1}, {19, 0}}));
    AddBlankLines(1);
    listing::ForEach<CBAN_PORT_RECRecord>(
        image,
        [&](UINT instance, const CBAN_PORT_RECRecord& port)
        {
            AddLine(Columns({{listing::Unsigned(instance), 7},
                             {Signed(port.get_port()), 14},
                             {listing::ColonMAC(port.get_addr()), 36},
                             {listing::ColonMAC(port.get_ncpaddr()), 58},
                             {port.get_switch_traffic() != 0 ? "Terminated" : "Bridged"}}));
            AddBlankLines(1);
        });
}
