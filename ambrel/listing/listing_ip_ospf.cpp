// The OSPF sub-sections of the router and IP section: interfaces with their
// multicast settings, areas and their ranges, non-broadcast interfaces,
// virtual links, neighbours, group membership and the global settings.
//
// An area lists the ranges its record holds, never more than its counts say:
// at most spc_nnoadv not advertised, then at most spc_numrg - spc_nnoadv
// advertised (none when that is negative). Neighbour entries are those the
// record holds.
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingstrings.h"
#include "ambrel/listing/listingsupport.h"
#include "sram/records/ip/iprecords.h"
#include "sram/records/ip/ospfrecords.h"

#include <algorithm>

using listing::Columns;
using listing::Dashes;
using listing::OnOff;
using listing::Setting;
using listing::Underline;
using listing::Unsigned;

namespace
{
// Texts keyed by number, matching the numbers this file passes to LoadText; pairs such as 1102 and
// 1103 or 1127 and 1128 are printed together as a two-line note.
const CListingStringTable kOspfStrings{
    {1101, "Non-broadcast Interface Configuration"},
    {1102, "* No Non-Broadcast Interface Parameters"},
    {1103, "  Have Found To Be Configured"},
    {1104, "NBMA Configuration"},
    {1105, "Poll"},
    {1106, "Number Of"},
    {1107, "First Of Neighbors'"},
    {1108, "Interface Address"},
    {1109, "Interval"},
    {1110, "DR Neighbors"},
    {1111, "Non-DR Neighbors"},
    {1112, "IP Addresses"},
    {1113, "Virtual Link Configuration"},
    {1114, "Virtual"},
    {1115, "Transit"},
    {1116, "Retransmission"},
    {1117, "Transmit"},
    {1119, "Dead Router"},
    {1121, "Endpoint"},
    {1122, "Area"},
    {1123, "Delay"},
    {1127, "* No SPF Virtual Links have"},
    {1128, "  been Configured"},
    {1130, "OSPF Global Configuration"},
    {1132, "OSPF Protocol"},
    {1135, "Number Of AS External Routes"},
    {1136, "Number Of OSPF Routers"},
    {1137, "External Comparison Type"},
    {1138, "1"},
    {1139, "2"},
    {1140, "AS Boundary Capability"},
    {1141, "Import External Routes"},
    {1142, "Import BGP Routes"},
    {1143, "Import EGP Routes"},
    {1144, "Import RIP Routes"},
    {1145, "Import Static Routes"},
    {1146, "Import Direct Routes"},
    {1147, "Import Subnets"},
    {1148, "BGP Auto-Tag Generation"},
    {1149, "Originate Default Route"},
    {1150, "Do Not Originate Default"},
    {1151, "Always Originate Default"},
    {1152, "Originate If EGP Routes Avail"},
    {1153, "Default Route Cost"},
    {1154, "Default Forwarding Address"},
    {1155, "Multicast Forwarding"},
    {1156, "Inter-area Multicast"},
    {1157, "Inter-AS Multicast"},
    {1158, "Import No Routes"},
    {1159, "Import As Type 1 Routes"},
    {1160, "Import As Type 2 Routes"},
    {1161, "OSPF Neighbors Configuration"},
    {1162, "Neighbor Address"},
    {1163, "Interface Address"},
    {1164, "Router Eligibility"},
    {1165, "* No OSPF Neighbors Configured."},
    {1168, "OSPF Group Membership"},
    {1169, "* No OSPF Members Have"},
    {1170, "Been Configured."},
    {1172, "IP Address"},
    {1173, "Designated"},
};

// A labelled line of an interface block: "= " at column 27.
CString InterfaceLine(const char* label, const CString& value)
{
    // Both interface blocks, the configuration one and the multicast one, use this helper so that
    // their labels and values line up in the same columns.
    return Setting(label, 27, value);
}

// A global setting line: "= " at column 30.
CString GlobalLine(const CString& label, const CString& value)
{
    // The label is a CString rather than a char pointer because every global label in
    // ListOSPFGlobal comes from LoadText.
    return Setting(label, 30, value);
}

// Names the two known authentication codes with the number in front, so 1 gives "1 = Simple-pass".
// Any other code, such as 5, prints bare as "5".
CString AuthenticationText(WORD authentication)
{
    switch (authentication)
    {
    case 0:
        return "0 = None";
    case 1:
        return "1 = Simple-pass";
    default:
        return Unsigned(authentication);
    }
}

// The texts of spc_od and spc_dt by value; nothing for another value.
CString OriginateDefaultText(BYTE mode)
{
    switch (mode)
    {
    case 0:
        return CConfigListing::LoadText(1150);
    case 1:
        return CConfigListing::LoadText(1151);
    case 2:
        return CConfigListing::LoadText(1152);
    default:
        // An unknown mode leaves the originate-default line with only its label and "= ".
        return CString();
    }
}

// Supplies the second part of the bracketed default route cost line in ListOSPFGlobal, after
// spc_dc.
CString DefaultTypeText(BYTE type)
{
    switch (type)
    {
    case 0:
        return CConfigListing::LoadText(1158);
    case 1:
        return CConfigListing::LoadText(1159);
    case 2:
        return CConfigListing::LoadText(1160);
    default:
        // An unknown type leaves that part of the brackets empty, so a cost of 10 prints as "[10,
        // ]".
        return CString();
    }
}

// Prints two texts from the string table on consecutive lines; used where a sub-section has no
// records to list.
void AddNote(CConfigListing& out, UINT first, UINT second)
{
    out.AddLine(CConfigListing::LoadText(first));
    out.AddLine(CConfigListing::LoadText(second));
}

// The rows of one area's ranges: not advertised first, then advertised; the
// first row carries the running number and the area ID.
void AddAreaRanges(CConfigListing& out, UINT number, const CSPAREARecord& area)
{
    const DWORD all = area.get_spc_numrg();
    const DWORD notAdvertised = area.get_spc_nnoadv();
    // The stored count of not-advertised ranges, GetNoAdvRangeCount, caps the rows, so a
    // spc_nnoadv larger than what the record holds lists only the held ranges.
    const DWORD notAdvertisedRows = std::min<DWORD>(notAdvertised, area.GetNoAdvRangeCount());
    // The comparison guards the unsigned subtraction, which would otherwise wrap. For example,
    // spc_numrg 5 with spc_nnoadv 2 gives up to 3 advertised rows, while spc_numrg 2 with
    // spc_nnoadv 3 gives none.
    const DWORD advertisedRows =
        all > notAdvertised ? std::min<DWORD>(all - notAdvertised, area.GetRangeCount()) : 0;
    // The prefix of the first row: the running number padded to column 7, then the area ID padded
    // to column 24.
    CString start = Columns({{Unsigned(number), 7}, {area.get_spc_area().GetIPAddress(), 24}});
    const auto row = [&](const CIPAddressMask& range, const char* advertised)
    {
        // The range address is appended to the prefix and padded to column 40, its mask is padded
        // to column 60, and then comes Yes or No.
        out.AddLine(Columns({{start + range.GetIPAddress().GetIPAddress(), 40},
                             {range.GetIPMask().GetIPAddress(), 60},
                             {advertised}}));
        // start is captured by reference, so blanking it after the first row holds across both
        // loops. If an area has no not-advertised rows, its first advertised row still carries the
        // number and area ID.
        start = CString(' ', 24);
    };
    for (DWORD index = 0; index < notAdvertisedRows; ++index)
        row(area.get_spc_noadv_range(static_cast<WORD>(index)), "No");
    for (DWORD index = 0; index < advertisedRows; ++index)
        row(area.get_spc_range(static_cast<WORD>(index)), "Yes");
}
} // namespace

// ---- OSPF Interface Definition ----

void CConfigListing::ListOSPFInterfaces(CSRAMFile* image)
{
    AddBlankLines(1);
    // With no interface records the note is followed by five blank lines, and the multicast part
    // is skipped as well.
    if (listing::Count<CSPIFCRecord>(image) == 0)
    {
        AddLine("* No OSPF Interface Configuration");
        AddLine("  Has Been Found.");
        AddBlankLines(5);
        return;
    }
    listing::ForEach<CSPIFCRecord>(
        image,
        [&](UINT instance, const CSPIFCRecord& ospf)
        {
            // Each block is headed by the ForEach instance number, so interface record 3 is shown
            // as "Count = 3".
            AddUnderlinedHeading("Count = " + Unsigned(instance));
            AddLine(InterfaceLine("IP Address", ospf.get_spc_ipaddr().GetIPAddress()));
            AddLine(InterfaceLine("Area Address", ospf.get_spc_area().GetIPAddress()));
            // Only the cost at index 0 is listed.
            AddLine(InterfaceLine("Cost", Unsigned(ospf.get_spc_cost(0))));
            AddLine(InterfaceLine("Retransmission Interval", Unsigned(ospf.get_spc_rxmt())));
            AddLine(InterfaceLine("Transmission Delay", Unsigned(ospf.get_spc_tdly())));
            AddLine(InterfaceLine("Designated Router Priority", Unsigned(ospf.get_spc_drpri())));
            AddLine(InterfaceLine("Hello Timer Interval", Unsigned(ospf.get_spc_hint())));
            AddLine(InterfaceLine("Dead Router Interval", Unsigned(ospf.get_spc_dint())));
            AddBlankLines(3);
        });
    AddBlankLines(3);
    // The multicast part appears only when multicast forwarding record 1 exists. It walks the same
    // interface records a second time, this time showing their spi_ fields.
    if (listing::Find<CSPMFWDRecord>(image, 1) == NULL)
        return;
    AddSubTitle("Multicast Information");
    AddBlankLines(2);
    listing::ForEach<CSPIFCRecord>(
        image,
        [&](UINT instance, const CSPIFCRecord& ospf)
        {
            AddUnderlinedHeading("Count = " + Unsigned(instance));
            AddBlankLines(1);
            AddLine(InterfaceLine("IP Address", ospf.get_spc_ipaddr().GetIPAddress()));
            AddLine(InterfaceLine("Multicast Forwarding", OnOff(ospf.get_spi_menb())));
            AddLine(InterfaceLine("Forward Receives As Unicast", OnOff(ospf.get_spi_muni())));
            AddLine(InterfaceLine("IGMP Polling Interval", Unsigned(ospf.get_spi_mpint())));
            AddLine(InterfaceLine("IGMP Timeout", Unsigned(ospf.get_spi_mtmo())));
            AddBlankLines(3);
        });
}

// ---- OSPF Area Definition ----

void CConfigListing::ListOSPFAreas(CSRAMFile* image)
{
    // The first of two header lines. It puts "Type Of" at column 24, above the authentication
    // column that starts where Area ID is padded to.
    AddLine(CString(' ', 24) + "Type Of");
    AddLine(Columns({{"Count", 7},
                     {"Area ID", 24},
                     {"Anthentication", 41},
                     {"Stub", 47},
                     {"Default Cost", 63},
                     {"Import Summaries"}}));
    AddLine(Columns({{Dashes(5), 7},
                     {Dashes(15), 24},
                     {Dashes(15), 41},
                     {Dashes(4), 47},
                     {Dashes(14), 63},
                     {Dashes(16)}}));
    AddBlankLines(1);
    if (listing::Count<CSPAREARecord>(image) == 0)
    {
        AddLine(Columns({{"1", 7},
                         {"0.0.0.0", 24},
                         {"0 = NONE", 41},
                         {"No", 47},
                         {"Not Applicable", 63},
                         {"Not Applicable"}}));
        return;
    }
    // Sum of spc_numrg over all areas, kept in a WORD. Only a nonzero sum makes ListOSPFAreas go
    // on to list the ranges.
    WORD ranges = 0;
    listing::ForEach<CSPAREARecord>(
        image,
        [&](UINT instance, const CSPAREARecord& area)
        {
            const bool stub = area.get_spc_stub() != 0;
            const CString line = Columns({{Unsigned(instance), 7},
                                          {area.get_spc_area().GetIPAddress(), 24},
                                          {AuthenticationText(area.get_spc_auth()), 41},
                                          {stub ? "Yes" : "No", 47}});
            // Default cost and summary import apply only to stub areas. A nonzero spc_nosumm means
            // summaries are not imported, so the column prints No.
            if (stub)
                AddLine(Columns({{line + Unsigned(area.get_spc_dfcost()), 63},
                                 {area.get_spc_nosumm() != 0 ? "No" : "Yes"}}));
            else
                AddLine(Columns({{line + "Not Applicable", 63}, {"Not Applicable"}}));
            AddBlankLines(1);
            ranges = static_cast<WORD>(ranges + area.get_spc_numrg());
        });
    if (ranges != 0)
        ListOSPFAreaRanges(image);
}

// Called from ListOSPFAreas after the area table. Its own count check ends the call early when
// there are no area records.
void CConfigListing::ListOSPFAreaRanges(CSRAMFile* image)
{
    if (listing::Count<CSPAREARecord>(image) == 0)
        return;
    AddSubTitle("OSPF Area Ranges");
    AddBlankLines(1);
    AddLine(Columns({{"Count", 7}, {"Area ID", 24}, {"Address", 40}, {"Address Mask", 60}, {"Advertised"}}));
    AddLine(Columns({{Dashes(5), 7}, {Dashes(15), 24}, {Dashes(15), 40}, {Dashes(18), 60}, {Dashes(10)}}));
    // number counts only the areas that have ranges, so the numbering has no gaps. If areas 1 and
    // 3 have ranges, they are listed as 1 and 2.
    UINT number = 0;
    listing::ForEach<CSPAREARecord>(image,
                                    [&](UINT, const CSPAREARecord& area)
                                    {
                                        // An area with spc_numrg 0 adds neither a number nor a
                                        // blank line.
                                        if (area.get_spc_numrg() == 0)
                                            return;
                                        ++number;
                                        AddBlankLines(1);
                                        AddAreaRanges(*this, number, area);
                                    });
}

// ---- Non-broadcast interfaces, virtual links, neighbours, members ----

void CConfigListing::ListOSPFNonBroadcast(CSRAMFile* image)
{
    if (listing::Count<CSPNBRDRecord>(image) == 0)
    {
        AddNote(*this, 1102, 1103);
        return;
    }
    AddUnderlinedHeading(LoadText(1104));
    // Two header lines: text 1106 appears twice in the first, over the DR and non-DR neighbour
    // counts.
    AddLine(Columns(
        {{"", 19}, {LoadText(1105), 28}, {LoadText(1106), 42}, {LoadText(1106), 60}, {LoadText(1107)}}));
    AddLine(Columns({{LoadText(1108), 19},
                     {LoadText(1109), 28},
                     {LoadText(1110), 42},
                     {LoadText(1111), 60},
                     {LoadText(1112)}}));
    AddLine(Columns({{Dashes(17), 19}, {Dashes(8), 28}, {Dashes(12), 42}, {Dashes(16), 60}, {Dashes(20)}}));
    AddBlankLines(1);
    listing::ForEach<CSPNBRDRecord>(image,
                                    [&](UINT, const CSPNBRDRecord& nbma)
                                    {
                                        // One row per non-broadcast record, with the columns at
                                        // the same stops as the header: 19, 28, 42 and 60.
                                        AddLine(Columns({{nbma.get_spc_ipaddr().GetIPAddress(), 19},
                                                         {Unsigned(nbma.get_spc_poll()), 28},
                                                         {Unsigned(nbma.get_spc_drnbr()), 42},
                                                         {Unsigned(nbma.get_spc_nodrnbr()), 60},
                                                         {nbma.get_spc_nipaddr().GetIPAddress()}}));
                                        AddBlankLines(1);
                                    });
}

void CConfigListing::ListOSPFVirtualLinks(CSRAMFile* image)
{
    AddBlankLines(2);
    if (listing::Count<CSPVRTLRecord>(image) == 0)
    {
        AddNote(*this, 1127, 1128);
        return;
    }
    AddLine(Columns({{LoadText(1114), 17},
                     {LoadText(1115), 34},
                     {LoadText(1116), 50},
                     {LoadText(1117), 60},
                     {LoadText(1119)}}));
    AddLine(Columns({{LoadText(1121), 17},
                     {LoadText(1122), 34},
                     {LoadText(1109), 50},
                     {LoadText(1123), 60},
                     {LoadText(1109)}}));
    AddLine(Underline({{15, 2}, {15, 2}, {14, 2}, {8, 2}, {11, 2}}));
    AddBlankLines(1);
    listing::ForEach<CSPVRTLRecord>(image,
                                    [&](UINT, const CSPVRTLRecord& link)
                                    {
                                        // Each virtual link row gives the neighbour ID, the
                                        // transit area and three timers, in the header's column
                                        // stops.
                                        AddLine(Columns({{link.get_spc_nbrid().GetIPAddress(), 17},
                                                         {link.get_spc_taid().GetIPAddress(), 34},
                                                         {Unsigned(link.get_spc_rxmt()), 50},
                                                         {Unsigned(link.get_spc_tdly()), 60},
                                                         {Unsigned(link.get_spc_dint())}}));
                                    });
}

void CConfigListing::ListOSPFNeighbors(CSRAMFile* image)
{
    if (listing::Count<CSPFNBRSRecord>(image) == 0)
    {
        AddLine(LoadText(1165));
        return;
    }
    AddLine(CString(' ', 40) + LoadText(1173));
    AddLine(Columns({{LoadText(1162), 20}, {LoadText(1163), 40}, {LoadText(1164)}}));
    AddLine(Underline({{19, 1}, {19, 1}, {18, 0}}));
    AddBlankLines(1);
    listing::ForEach<CSPFNBRSRecord>(
        image,
        [&](UINT, const CSPFNBRSRecord& neighbors)
        {
            // One record holds several neighbours. get_neighbor_count bounds the loop, and each
            // neighbour gets its own row followed by a blank line.
            for (WORD entry = 0; entry < neighbors.get_neighbor_count(); ++entry)
            {
                AddLine(Columns({{neighbors.get_spc_nipaddr(entry).GetIPAddress(), 20},
                                 {neighbors.get_spc_ipaddr(entry).GetIPAddress(), 40},
                                 {neighbors.get_spc_drnbr(entry) != 0 ? LoadText(1167) : LoadText(1166)}}));
                AddBlankLines(1);
            }
        });
}

void CConfigListing::ListOSPFGroupMembership(CSRAMFile* image)
{
    if (listing::Count<CMEMBERRecord>(image) == 0)
    {
        AddNote(*this, 1169, 1170);
        return;
    }
    AddLine(Columns({{LoadText(1171), 8}, {LoadText(1172)}}));
    AddLine(Underline({{6, 2}, {15, 0}}));
    AddBlankLines(1);
    listing::ForEach<CMEMBERRecord>(
        image,
        [&](UINT instance, const CMEMBERRecord& member)
        {
            // The row count is the member record's ForEach instance number.
            AddLine(Columns({{Unsigned(instance), 8}, {member.get_cfg_ipad().GetIPAddress()}}));
            AddBlankLines(1);
        });
}

// ---- OSPF Global Configuration ----

void CConfigListing::ListOSPFGlobal(CSRAMFile* image)
{
    // Each global record is looked up at instance 1, and for the protocol, AS boundary and
    // multicast records it is the record's presence, not a field, that makes the line read
    // enabled.
    const CENSPFRecord* ospf = listing::Find<CENSPFRecord>(image, 1);
    AddLine(GlobalLine(LoadText(1132), listing::EnabledText(ospf != NULL)));
    if (ospf != NULL)
    {
        AddLine(GlobalLine(LoadText(1135), Unsigned(ospf->get_spc_exmax())));
        AddLine(GlobalLine(LoadText(1136), Unsigned(ospf->get_spc_nrtrs())));
    }
    // The comparison type prints 1 when comparison record 1 exists and 2 otherwise.
    AddLine(GlobalLine(LoadText(1137),
                       listing::Find<CSPCMPRecord>(image, 1) != NULL ? LoadText(1138) : LoadText(1139)));
    const CSPASBRRecord* boundary = listing::Find<CSPASBRRecord>(image, 1);
    AddLine(GlobalLine(LoadText(1140), listing::EnabledText(boundary != NULL)));
    if (boundary != NULL)
    {
        AddBlankLines(2);
        AddUnderlinedHeading(LoadText(1141));
        // Each flag is paired with its text, so only the enabled import kinds print, in this fixed
        // order, each indented by five spaces.
        const struct
        {
            bool on;
            CString text;
        } imports[] = {
            {boundary->get_spc_bgp() != 0, LoadText(1142)}, {boundary->get_spc_egp() != 0, LoadText(1143)},
            {boundary->get_spc_rip() != 0, LoadText(1144)}, {boundary->get_spc_sta() != 0, LoadText(1145)},
            {boundary->get_spc_dir() != 0, LoadText(1146)}, {boundary->get_spc_sbn() != 0, LoadText(1147)},
        };
        for (const auto& import : imports)
            if (import.on)
                AddLine(CString(' ', 5) + import.text);
        AddBlankLines(2);
        // The auto-tag line is shown only when BGP routes are imported.
        if (boundary->get_spc_bgp() != 0)
            AddLine(GlobalLine(LoadText(1148), listing::EnabledText(boundary->get_spc_autotag() != 0)));
        AddLine(GlobalLine(LoadText(1149), OriginateDefaultText(boundary->get_spc_od())));
        // The line under the originate-default setting shows spc_as and spc_net in brackets.
        // Indenting it by 32 spaces puts it under the value, which starts after "= " at column 30.
        AddLine(CString(' ', 32) + "[" + Unsigned(boundary->get_spc_as()) + ", " +
                boundary->get_spc_net().GetIPAddress() + "]");
        AddLine(GlobalLine(LoadText(1153), "[" + Unsigned(boundary->get_spc_dc()) + ", " +
                                               DefaultTypeText(boundary->get_spc_dt()) + "]"));
        AddLine(GlobalLine(LoadText(1154), boundary->get_spc_faddr().GetIPAddress()));
    }
    AddBlankLines(1);
    // This is the same record 1 whose presence decides whether ListOSPFInterfaces prints its
    // multicast part.
    const CSPMFWDRecord* multicast = listing::Find<CSPMFWDRecord>(image, 1);
    AddLine(GlobalLine(LoadText(1155), listing::EnabledText(multicast != NULL)));
    if (multicast != NULL)
    {
        AddLine(GlobalLine(LoadText(1156), listing::EnabledText(multicast->get_spc_area() != 0)));
        AddLine(GlobalLine(LoadText(1157), listing::EnabledText(multicast->get_spc_as() != 0)));
    }
}
