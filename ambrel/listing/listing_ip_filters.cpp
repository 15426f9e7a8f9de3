// IP access controls and packet filters of the router and IP section: the
// access-control switch with the router-wide entries, and every packet filter
// with the entries that carry its id. Both list an entry as the same
// nine-line block.
//
// Packet filters are listed by record: heading i shows filter record i and
// the entries carrying that record's id, whatever its name; entries are
// grouped by id once.
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingsupport.h"
#include "sram/records/ip/ipfilterrecords.h"

#include <unordered_map>
#include <vector>

using listing::Unsigned;

namespace
{
// One line of an entry block: the start in columns 0 to 4, the label from
// column 5, "= " at column 30 and the value.
CString EntryLine(const CString& start, const char* label, const CString& value)
{
    return CConfigListing::PadRight(CConfigListing::PadRight(start, 5) + label, 30) + "= " + value;
}

// The access-control entry block numbered number: a space line, nine lines,
// two blank lines. Router-wide entries and packet-filter entries share the
// fields.
template <class Entry> void AddEntryBlock(CConfigListing& out, UINT number, const Entry& entry)
{
    const CString none;
    out.AddLine(" ");
    out.AddLine(EntryLine(Unsigned(number) + ".", "Access Control Type",
                          entry.get_ac_type() == 0 ? "Exclude" : "Include"));
    out.AddLine(EntryLine(none, "Source Address", entry.get_ac_src().GetIPAddress()));
    out.AddLine(EntryLine(none, "Source Address Mask", entry.get_ac_smsk().GetIPAddress()));
    out.AddLine(EntryLine(none, "Destination Address", entry.get_ac_dest().GetIPAddress()));
    out.AddLine(EntryLine(none, "Destination Mask", entry.get_ac_dmsk().GetIPAddress()));
    out.AddLine(EntryLine(none, "Starting Protocol Number", Unsigned(entry.get_ac_lprot())));
    out.AddLine(EntryLine(none, "Ending Protocol Number", Unsigned(entry.get_ac_hprot())));
    out.AddLine(EntryLine(none, "Starting Port Number", Unsigned(entry.get_ac_lprt())));
    out.AddLine(EntryLine(none, "Ending Port Number", Unsigned(entry.get_ac_hprt())));
    out.AddBlankLines(2);
}

struct FilterEntry
{
    UINT instance;
    const CPF_ACTLRecord* record;
};

// The packet-filter entries by the id they carry, in instance order.
std::unordered_map<WORD, std::vector<FilterEntry>> EntriesById(CSRAMFile* image)
{
    std::unordered_map<WORD, std::vector<FilterEntry>> entries;
    listing::ForEach<CPF_ACTLRecord>(image,
                                     [&](UINT instance, const CPF_ACTLRecord& entry) {
                                         entries[entry.get_id()].push_back({instance, &entry});
                                     });
    return entries;
}

// The filter record's three lines: name, direction, interface.
void AddFilterRecord(CConfigListing& out, const CPFRecord& filter)
{
    const auto line = [](const char* label, const CString& value)
    { return listing::Setting(label, 32, value); };
    out.AddLine(line("Packet-Filter Name", listing::Printable(filter.get_name())));
    out.AddLine(line("Packet-Filter Direction", filter.get_io_dir() == 0 ? "IN" : "OUT"));
    out.AddLine(line("Packet-Filter Interface Number", Unsigned(filter.get_ifc())));
}

CString FilterSwitchText(const CIPATYPRecord* accessSwitch)
{
    if (accessSwitch == NULL)
        return "Disabled";
    switch (accessSwitch->get_ac_type())
    {
    case 0:
        return "Disabled";
    case 1:
        return "Enabled";
    default:
        return "Invalid Access Control Type";
    }
}
} // namespace

void CConfigListing::ListIPAccessControls(CSRAMFile* image)
{
    CString state = "Disabled";
    if (const CIPATYPRecord* accessSwitch = listing::Find<CIPATYPRecord>(image, 1))
        state = accessSwitch->get_ac_type() == 0   ? "Disabled"
                : accessSwitch->get_ac_type() == 1 ? "Enabled"
                                                   : "";
    AddLine(" ");
    AddLine("Access Control is : " + state);
    if (listing::Count<CIPACCRRecord>(image) == 0)
    {
        AddLine(" ");
        AddLine("* Access Control Configuration");
        AddLine("  Disabled Or Not Found.");
        return;
    }
    AddBlankLines(2);
    AddUnderlinedHeading("List of Access Control Records");
    listing::ForEach<CIPACCRRecord>(image, [&](UINT instance, const CIPACCRRecord& entry)
                                    { AddEntryBlock(*this, instance, entry); });
}

void CConfigListing::ListPacketFilters(CSRAMFile* image)
{
    if (listing::Count<CPFRecord>(image) == 0)
    {
        AddLine(" ");
        AddLine("* No Packer-Filter Record Found");
        return;
    }
    const bool anyEntries = listing::Count<CPF_ACTLRecord>(image) > 0;
    const bool anySwitch = listing::Count<CIPATYPRecord>(image) > 0;
    const CString switchText = FilterSwitchText(listing::Find<CIPATYPRecord>(image, 1));
    const auto entries = EntriesById(image);
    listing::ForEach<CPFRecord>(image,
                                [&](UINT instance, const CPFRecord& filter)
                                {
                                    AddBlankLines(2);
                                    AddUnderlinedHeading("Packet-Filter No. " + Unsigned(instance));
                                    AddFilterRecord(*this, filter);
                                    if (!anyEntries)
                                    {
                                        AddLine(" ");
                                        AddLine("* No Access Control Configured");
                                        AddLine("  for this Packet Filter");
                                        return;
                                    }
                                    if (!anySwitch)
                                    {
                                        AddLine(" ");
                                        AddLine("No occurance of Access Control record Information");
                                        return;
                                    }
                                    AddLine(" ");
                                    AddLine("");
                                    AddLine(" ");
                                    AddLine("Access Control is : " + switchText);
                                    AddLine("List of Access Control Records : ");
                                    AddLine(" ");
                                    AddLine(" ");
                                    AddLine("");
                                    const auto own = entries.find(filter.get_id());
                                    if (own == entries.end())
                                        return;
                                    for (const FilterEntry& entry : own->second)
                                        AddEntryBlock(*this, entry.instance, *entry.record);
                                });
}
