// The PIM section: global settings, the timers and thresholds, the multicast
// groups with their rendezvous points, the PIM interfaces (block 46) and the
// multicast group members of block 5.
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingstrings.h"
#include "ambrel/listing/listingsupport.h"
#include "sram/records/ip/iprecords.h"
#include "sram/records/pim/pimrecords.h"

using listing::Columns;
using listing::Setting;

namespace
{
// The column of "= " on the setting lines of the global and variable
// sub-sections.
constexpr WORD kSettingColumn = 25;

// Maps the ids of this section's texts to their English wording; for example, 1862 is the
// protocol-state label and 1875 and 1868 are the two threshold words.
const CListingStringTable kPimStrings{
    {1172, "IP Address"},
    {1445, "Configuration"},
    {1860, "Protocol Independent Multicast (PIM) Configuration"},
    {1861, "Global Configuration"},
    {1862, "PIM Protocol State"},
    {1863, "Estimated Maximum SPTs"},
    {1864, "Estimated Maximum Groups"},
    {1865, "Average OIF Per SG"},
    {1866, "Variable Parameters"},
    {1867, "SPT Switchover"},
    {1868, "Never"},
    {1869, "Encap Termination"},
    {1870, "RP-Reachability Interval"},
    {1871, "RP-Reachability Timeout"},
    {1872, "RP Wait Timeout"},
    {1873, "RP Poll Interval"},
    {1874, "SG Entry Timeout"},
    {1875, "Immediate"},
    {1876, "(pkts/sec)"},
    {1877, "Groups Configuration"},
    {1878, "* No Groups Configured."},
    {1879, "Group Range"},
    {1880, "RP-List (4 Max)"},
    {1881, "Interface Configuration"},
    {1882, "* No Interfaces Configured for PIM."},
    {1883, "IP Address of Interface"},
    {1884, "IGMP Poll Interval"},
    {1885, "IGMP Timeout"},
    {1886, "PIM Query Interval"},
    {1887, "PIM Query Timeout"},
    {1888, "PIM Prune-Join Interval"},
    {1889, "PIM Prune-Join Timeout"},
    {1890, "Group Membership"},
    {1891, "* No Group Members Found."},
};

// An interface line: the first cell (the count or nothing), the label at
// column 10 and "= " at column 45.
CString InterfaceLine(const CString& first, const CString& label, const CString& value)
{
    // Each column number is where the next cell starts, so the label begins at column 10 and the
    // "= " text 1133 at column 45. For example, ("3", label, "125") prints "3", the label, then "=
    // 125". Passing an empty first cell keeps the label aligned under the numbered line.
    return Columns({{first, 10}, {label, 45}, {CConfigListing::LoadText(1133)}, {value}});
}
// The text of a switchover threshold: "<t> (pkts/sec)" above 0, "Immediate"
// at 0, "Never" below.
CString ThresholdText(short threshold)
{
    // A positive threshold is a packet rate; for example, 500 prints as "500 (pkts/sec)".
    if (threshold > 0)
    {
        CString text;
        text.Format("%d %s", threshold, static_cast<LPCTSTR>(CConfigListing::LoadText(1876)));
        return text;
    }
    // Zero prints "Immediate", and any negative value, such as -1, prints "Never", the same text
    // the variables sub-section uses when it has no record.
    return threshold == 0 ? CConfigListing::LoadText(1875) : CConfigListing::LoadText(1868);
}
} // namespace

void CConfigListing::ListPIM(CSRAMFile* image)
{
    // The sub-sections follow in a fixed order. Each writer adds its own subtitle and trailing
    // blank lines, so this method adds only the lead-in and the boxed title.
    AddBlankLines(2);
    AddBoxedTitle(LoadText(1860));
    AddBlankLines(1);
    ListPIMGlobal(image);
    ListPIMVariables(image);
    ListPIMGroups(image);
    ListPIMInterfaces(image);
    ListPIMGroupMembers(image);
}

void CConfigListing::ListPIMGlobal(CSRAMFile* image)
{
    AddSubTitle(LoadText(1861));
    AddBlankLines(1);
    // The protocol state depends only on whether any ENBL record exists, not on a field inside
    // one.
    const bool enabled = listing::Count<CPIM_ENBLRecord>(image) != 0;
    AddLine(Setting(LoadText(1862), kSettingColumn, listing::EnabledText(enabled)));
    // The numeric settings come only from instance 1. If ENBL records exist but instance 1 is
    // absent, the state prints as enabled and no numeric lines follow.
    if (const CPIM_ENBLRecord* settings = enabled ? listing::Find<CPIM_ENBLRecord>(image, 1) : NULL)
    {
        AddLine(Setting(LoadText(1863), kSettingColumn, listing::Unsigned(settings->get_pim_maxspt())));
        AddLine(Setting(LoadText(1864), kSettingColumn, listing::Unsigned(settings->get_pim_maxgroups())));
        AddLine(Setting(LoadText(1865), kSettingColumn, listing::Unsigned(settings->get_pim_avgoifs())));
    }
    AddBlankLines(2);
}

void CConfigListing::ListPIMVariables(CSRAMFile* image)
{
    AddSubTitle(LoadText(1866));
    AddBlankLines(1);
    // This is null when the image holds no instance 1, and every line below then prints a fixed
    // fallback instead of a record value.
    const CPIM_VARSRecord* vars = listing::Find<CPIM_VARSRecord>(image, 1);
    // Reads one WORD getter through a member pointer, or returns the fallback when there is no
    // record, so the five timer lines share one null check. For example, without a record the
    // RP-Reachability Interval prints 90.
    auto timer = [&](WORD (CPIM_VARSRecord::*get)() const, WORD fallback)
    { return listing::Unsigned(vars != NULL ? (vars->*get)() : fallback); };
    // Without a record, both thresholds print "Never", which matches what ThresholdText gives for
    // a negative value.
    AddLine(Setting(LoadText(1867), kSettingColumn,
                    vars != NULL ? ThresholdText(vars->get_pim_spt_thold()) : LoadText(1868)));
    AddLine(Setting(LoadText(1869), kSettingColumn,
                    vars != NULL ? ThresholdText(vars->get_pim_encap_thold()) : LoadText(1868)));
    AddLine(Setting(LoadText(1870), kSettingColumn, timer(&CPIM_VARSRecord::get_pim_rpint, 90)));
    AddLine(Setting(LoadText(1871), kSettingColumn, timer(&CPIM_VARSRecord::get_pim_rptmo, 270)));
    AddLine(Setting(LoadText(1872), kSettingColumn, timer(&CPIM_VARSRecord::get_pim_rpwtmo, 180)));
    AddLine(Setting(LoadText(1873), kSettingColumn, timer(&CPIM_VARSRecord::get_pim_pollint, 60)));
    AddLine(Setting(LoadText(1874), kSettingColumn, timer(&CPIM_VARSRecord::get_pim_sgtmo, 180)));
    AddBlankLines(1);
}

void CConfigListing::ListPIMGroups(CSRAMFile* image)
{
    AddSubTitle(LoadText(1877));
    // With no group records, the notice and two blank lines replace the whole table, including its
    // header.
    if (listing::Count<CPIM_GRPRecord>(image) == 0)
    {
        AddLine(LoadText(1878));
        AddBlankLines(2);
        return;
    }
    AddLine(Columns({{LoadText(1879), 30}, {LoadText(1880)}}));
    AddLine(listing::Underline({{29, 1}, {50, 0}}));
    AddBlankLines(1);
    listing::ForEach<CPIM_GRPRecord>(image,
                                     [&](UINT, const CPIM_GRPRecord& group)
                                     {
                                         CString range = group.get_pim_group().GetIPAddress();
                                         if (group.get_pim_masklen() != 32)
                                             range += "/" + listing::Unsigned(group.get_pim_masklen());
                                         // The record holds four rendezvous points, 0 to 3.
                                         AddLine(Columns({{range, 30},
                                                          {group.get_pim_rp(0).GetIPAddress(), 60},
                                                          {group.get_pim_rp(1).GetIPAddress()}}));
                                         // The second line puts rendezvous points 2 and 3 under 0
                                         // and 1, with an empty first cell so the group-range
                                         // column stays blank.
                                         AddLine(Columns({{CString(), 30},
                                                          {group.get_pim_rp(2).GetIPAddress(), 60},
                                                          {group.get_pim_rp(3).GetIPAddress()}}));
                                         AddBlankLines(1);
                                     });
    AddBlankLines(1);
}

void CConfigListing::ListPIMInterfaces(CSRAMFile* image)
{
    AddSubTitle(LoadText(1881));
    // Without interface records, only the notice prints, and the header and underline are skipped.
    if (listing::Count<CPIM_IFCRecord>(image) == 0)
    {
        AddLine(LoadText(1882));
        AddBlankLines(2);
        return;
    }
    AddLine(Columns({{LoadText(1171), 10}, {LoadText(1445)}}));
    AddLine(listing::Underline({{9, 1}, {70, 0}}));
    AddBlankLines(1);
    listing::ForEach<CPIM_IFCRecord>(
        image,
        [&](UINT instance, const CPIM_IFCRecord& ifc)
        {
            // Only the first of each interface's seven lines carries the instance number. The
            // other six pass an empty first cell, so the values group under that number.
            AddLine(InterfaceLine(listing::Unsigned(instance), LoadText(1883),
                                  ifc.get_pim_ipaddr().GetIPAddress()));
            AddLine(InterfaceLine(CString(), LoadText(1884), listing::Unsigned(ifc.get_pim_igmp_poll())));
            AddLine(InterfaceLine(CString(), LoadText(1885), listing::Unsigned(ifc.get_pim_igmp_tmo())));
            AddLine(InterfaceLine(CString(), LoadText(1886), listing::Unsigned(ifc.get_pim_qint())));
            AddLine(InterfaceLine(CString(), LoadText(1887), listing::Unsigned(ifc.get_pim_qtmo())));
            AddLine(InterfaceLine(CString(), LoadText(1888), listing::Unsigned(ifc.get_pim_pjint())));
            AddLine(InterfaceLine(CString(), LoadText(1889), listing::Unsigned(ifc.get_pim_pjtmo())));
            // A blank line after each interface's seven lines separates one interface from the
            // next.
            AddBlankLines(1);
        });
}

void CConfigListing::ListPIMGroupMembers(CSRAMFile* image)
{
    AddSubTitle(LoadText(1890));
    // Without member records, the notice and two blank lines replace the table.
    if (listing::Count<CMEMBERRecord>(image) == 0)
    {
        AddLine(LoadText(1891));
        AddBlankLines(2);
        return;
    }
    AddLine(Columns({{LoadText(1171), 8}, {LoadText(1172)}}));
    AddLine(listing::Underline({{6, 2}, {15, 0}}));
    AddBlankLines(1);
    listing::ForEach<CMEMBERRecord>(
        image,
        [&](UINT instance, const CMEMBERRecord& member)
        {
            // Each member prints one row: the instance number padded to column 8, then the
            // member's IP address.
            AddLine(Columns({{listing::Unsigned(instance), 8}, {member.get_cfg_ipad().GetIPAddress()}}));
            AddBlankLines(1);
        });
}
