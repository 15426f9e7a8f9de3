// EGP neighbours, EGP AS information and the interchange tables, the routing
// table sizes, the RIP tags of the interface addresses and triggered RIP, in
// the router and IP section.
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingsupport.h"
#include "sram/records/ip/iprecords.h"
#include "sram/records/ip/riprecords.h"

using listing::Columns;
using listing::Dashes;
using listing::Unsigned;

namespace
{

// Applies one printf-style format to an unsigned value, e.g. "%3u minutes" with 2 gives "  2
// minutes".
CString Formatted(const char* format, unsigned value)
{
    CString text;
    text.Format(format, value);
    return text;
}

// The shared two-line not-configured note, written after one blank line.
void AddNote(CConfigListing& out, const char* first, const char* second)
{
    out.AddBlankLines(1);
    out.AddLine(first);
    out.AddLine(second);
}

// The flag text and the EGP and IGP metric cells of an interchange entry.
struct Interchange
{
    // One of "IN", "OUT", "OFF" or "Unknown Status".
    CString flag;
    CString egpMetric;
    CString igpMetric;
};

// Flag 1 shows only the IGP metric, taken from get_egp_r_cost; flag 2 shows only the EGP metric,
// taken from get_egp_e_cost; flag 3 and any other value show "Not Applicable" in both cells.
Interchange InterchangeOf(const CE_INTRecord& entry)
{
    const CString none = "Not Applicable";
    switch (entry.get_egp_flag())
    {
    case 1:
        return {"IN", none, Unsigned(entry.get_egp_r_cost())};
    case 2:
        return {"OUT", Unsigned(entry.get_egp_e_cost()), none};
    case 3:
        return {"OFF", none, none};
    default:
        return {"Unknown Status", none, none};
    }
}

// Zero reads as no limit: 0 gives "No Limit" and 5 gives "5".
CString NoLimitOr(WORD value)
{
    return value == 0 ? CString("No Limit") : Unsigned(value);
}

// A size line: the configured value of instance 1, the default without a
// record, nothing when the count is set but instance 1 is missing.
template <class Record, class Get>
CString SizeLine(CSRAMFile* image, const char* label, unsigned defaultValue, const char* unit, Get get)
{
    // With no record the default is printed, so a routing table size gives "768 nets"; a record at
    // instance 1 prints its value; a count above zero with instance 1 missing leaves the value
    // empty, so only the unit follows the label.
    CString value;
    if (listing::Count<Record>(image) == 0)
        value = Formatted("%2u", defaultValue);
    else if (const Record* record = listing::Find<Record>(image, 1))
        value = Formatted("%2u", get(*record));
    return listing::Setting(label, 26, value + unit);
}
} // namespace

// ---- EGP ----

void CConfigListing::ListEGPNeighbors(CSRAMFile* image)
{
    // Rows run from instance 1 to the count; a missing instance still writes its spacing line but
    // no row.
    const UINT neighbors = listing::Count<CEGPNBRRecord>(image);
    if (neighbors == 0)
    {
        AddNote(*this, "* No Information For EGP", "  Neighbor  Configured.");
        return;
    }
    AddEGPNeighborHeader();
    for (UINT instance = 1; instance <= neighbors; ++instance)
    {
        AddLine(" ");
        if (const CEGPNBRRecord* neighbor = listing::Find<CEGPNBRRecord>(image, instance))
            AddLine(Columns({{Unsigned(instance), 10},
                             {neighbor->get_egp_ngbr().GetIPAddress(), 30},
                             {Formatted("%2u", neighbor->get_egp_as())}}));
    }
}

void CConfigListing::AddEGPNeighborHeader()
{
    // The 10 and 30 given here match the neighbour rows in ListEGPNeighbors, so the two change
    // together.
    AddLine(Columns({{"Count", 10}, {"Neighbor", 30}, {"AS Number"}}));
    AddLine(Columns({{Dashes(8), 10}, {Dashes(18), 30}, {Dashes(20)}}));
}

void CConfigListing::ListEGPASInformation(CSRAMFile* image)
{
    if (listing::Count<CE_INTRecord>(image) == 0)
    {
        AddNote(*this, "* No EGP Interchange Information", "  Configured/Found.");
        return;
    }
    AddLine(Columns({{"Count", 10}, {"AS Number", 20}, {"Flag", 30}, {"EGP Metric", 50}, {"IGP Metric"}}));
    AddLine(Columns({{Dashes(8), 10}, {Dashes(8), 20}, {Dashes(9), 30}, {Dashes(13), 50}, {Dashes(13)}}));
    // Each entry is preceded by a blank line, and its flag chooses which metric cell carries a
    // number.
    listing::ForEach<CE_INTRecord>(image,
                                   [&](UINT instance, const CE_INTRecord& entry)
                                   {
                                       const Interchange texts = InterchangeOf(entry);
                                       AddBlankLines(1);
                                       AddLine(Columns({{Unsigned(instance), 10},
                                                        {Unsigned(entry.get_egp_as()), 20},
                                                        {texts.flag, 30},
                                                        {texts.egpMetric, 50},
                                                        {texts.igpMetric}}));
                                   });
    AddLine("");
}

void CConfigListing::ListEGPInterchangeTables(CSRAMFile* image)
{
    // The output table is written before the input table; each prints its own not-configured note.
    ListEGPOutputInterchange(image);
    ListEGPInputInterchange(image);
}

void CConfigListing::ListEGPOutputInterchange(CSRAMFile* image)
{
    if (listing::Count<COUTICGRecord>(image) == 0)
    {
        AddNote(*this, "* Output  Interchange  Table", "  Information Not Configured.");
        return;
    }
    AddEGPOutputInterchangeHeader();
    listing::ForEach<COUTICGRecord>(image,
                                    [&](UINT instance, const COUTICGRecord& entry)
                                    {
                                        // The 20, 41 and 60 here must match
                                        // AddEGPOutputInterchangeHeader for the columns to line
                                        // up.
                                        AddLine(Columns({{Unsigned(instance), 10},
                                                         {Unsigned(entry.get_egp_as()), 20},
                                                         {entry.get_egp_dest().GetIPAddress(), 41},
                                                         {Unsigned(entry.get_egp_cost()), 60},
                                                         {Unsigned(entry.get_egp_s_as())}}));
                                        AddLine("");
                                    });
    AddBlankLines(2);
}

void CConfigListing::AddEGPOutputInterchangeHeader()
{
    AddUnderlinedHeading("Output Interchange Table - Routes Advertised By EGP");
    AddLine(Columns({{"Count", 10},
                     {"AS Number", 20},
                     {"Destination Network", 41},
                     {"Metric Advertised", 60},
                     {"Source AS"}}));
    AddLine(Columns({{Dashes(8), 10}, {Dashes(9), 20}, {Dashes(19), 41}, {Dashes(17), 60}, {Dashes(10)}}));
    AddLine("");
}

void CConfigListing::ListEGPInputInterchange(CSRAMFile* image)
{
    if (listing::Count<CINPICGRecord>(image) == 0)
    {
        AddNote(*this, "* Input Interchange Information", "  Not Configured.");
        return;
    }
    AddLine(" ");
    AddLine("");
    AddEGPInputInterchangeHeader();
    listing::ForEach<CINPICGRecord>(image,
                                    [&](UINT instance, const CINPICGRecord& entry)
                                    {
                                        // This table uses 22 and 44 rather than the output table's
                                        // 20 and 41, matching AddEGPInputInterchangeHeader.
                                        AddLine(Columns({{Unsigned(instance), 10},
                                                         {Unsigned(entry.get_egp_as()), 22},
                                                         {entry.get_egp_dest().GetIPAddress(), 44},
                                                         {Unsigned(entry.get_egp_cost())}}));
                                        AddLine(" ");
                                    });
}

void CConfigListing::AddEGPInputInterchangeHeader()
{
    AddUnderlinedHeading("Input Interchange Table - EGP Routes Re-advertised by IGP");
    AddLine(Columns({{"Count", 10}, {"AS Number", 22}, {"Destination Network", 44}, {"Metric Advertised"}}));
    AddLine(Columns({{Dashes(8), 10}, {Dashes(10), 22}, {Dashes(20), 44}, {Dashes(20)}}));
    AddLine("");
}

// ---- Table sizes, RIP tags, triggered RIP ----

void CConfigListing::ListIPTableSizes(CSRAMFile* image)
{
    // The defaults of 768 nets, 12000 bytes and 64 entries are printed only when no record of that
    // type exists.
    AddLine(SizeLine<CRTBLSIZRecord>(image, "Routing Table Size", 768, " nets",
                                     [](const CRTBLSIZRecord& r) { return r.get_rou_table_size(); }));
    AddLine(SizeLine<CRESIZRecord>(image, "Size of Reassembly Buffer", 12000, " bytes",
                                   [](const CRESIZRecord& r) { return r.get_reassembly_buf_size(); }));
    AddLine(SizeLine<CCHNUMRecord>(image, "Routing Cache Size", 64, " entries",
                                   [](const CCHNUMRecord& r) { return r.get_routing_cache_size(); }));
}

void CConfigListing::ListRIPTags(CSRAMFile* image)
{
    // Both address and tag records are needed; each empty type gives its own note and ends the
    // method.
    if (listing::Count<CIPADDRRecord>(image) == 0)
    {
        AddLine(" ");
        AddLine("* No IP Address Configuration");
        AddLine("  Has Been Found To Display RIP");
        AddLine("  Tags Information.");
        return;
    }
    if (listing::Count<CIFCTAGRecord>(image) == 0)
    {
        AddBlankLines(1);
        AddLine("* RIP Tags Not Configured.");
        return;
    }
    AddRIPTagsHeader();
    AddBlankLines(1);
    // The addresses from instance 1 up to the first missing one, each with
    // the tag of the same instance number.
    for (UINT instance = 1;; ++instance)
    {
        const CIPADDRRecord* address = listing::Find<CIPADDRRecord>(image, instance);
        if (address == NULL)
            break;
        // A missing tag for an existing address prints " 0 ", so every address up to the first gap
        // gets a row; the tag count does not bound the loop.
        const CIFCTAGRecord* tag = listing::Find<CIFCTAGRecord>(image, instance);
        AddLine(Columns({{Unsigned(instance), 10},
                         {address->get_iadd_addr().GetIPAddress(), 23},
                         {tag != NULL ? Formatted("%2u", tag->get_egp_num()) : CString(" 0 ")}}));
        AddLine(" ");
    }
}

void CConfigListing::AddRIPTagsHeader()
{
    // The 10 and 23 given here match the tag rows in ListRIPTags.
    AddLine(Columns({{"Count", 10}, {"Interface", 23}, {"TAG (AS Number)"}}));
    AddLine(Columns({{Dashes(8), 10}, {Dashes(11), 23}, {Dashes(15)}}));
}

void CConfigListing::ListTriggeredRIP(CSRAMFile* image)
{
    AddLine(" ");
    if (listing::Count<CTRIG_RIPRecord>(image) == 0)
    {
        AddLine(" ");
        AddLine(PadRight("Triggered RIP", 30) + ": No Records Found");
        return;
    }
    AddBlankLines(3);
    AddUnderlinedHeading("Triggered RIP - per Interface :");
    listing::ForEach<CTRIG_RIPRecord>(
        image,
        [&](UINT, const CTRIG_RIPRecord& rip)
        {
            const auto line = [&](const char* label, const CString& value)
            { AddLine(PadRight(label, 35) + value); };
            line("Interface:", Unsigned(rip.get_ifc()));
            // Only bit 0 of the config flags is read for call sensitivity.
            line("Call Sensitivity:", listing::EnabledText((rip.get_config_flags() & 1) != 0));
            line("Retransmission Timer:", Formatted("%3u seconds", rip.get_retrans_timer()));
            line("Maximum Response Retransmissions:", NoLimitOr(rip.get_max_resp_retrans()));
            line("Initialise Poll Timer:", Formatted("%3u seconds", rip.get_init_poll_timer()));
            line("Maximum Initialise Polls:", NoLimitOr(rip.get_max_initial_polls()));
            // The failed poll timer is divided by 60 in integer arithmetic, so 150 is shown as "
            // 2 minutes" and the remainder is dropped.
            line("Failed Poll Timer:", Formatted("%3u minutes", rip.get_failed_poll_timer() / 60u));
            line("Maximum Failed Polls:", NoLimitOr(rip.get_max_failed_polls()));
            AddBlankLines(1);
        });
}
