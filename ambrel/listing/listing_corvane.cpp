// The phase-IV routing section (block 8, with the interface records of block 3
// and the host name of block 2): node information with its defaults, the
// circuit table and the two X.25 recall tables, the area routing filters and
// the access-control lists of every interface.
//
// Per-circuit records name their interface by number and are stored in any
// order; the first record in instance order naming an interface wins, and a
// missing instance ends the search. The section writers index each key once
// (one walk per key) so that a listing over many interfaces stays linear.
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingstrings.h"
#include "ambrel/listing/listingsupport.h"
#include "sram/records/ifcs/interfacerecords.h"
#include "sram/records/sys/systemrecords.h"
#include "sram/records/vk/phaseivrecords.h"

#include <unordered_map>
#include <vector>

using listing::Cell;
using listing::Columns;
using listing::Dashes;
using listing::OnOff;
using listing::Setting;
using listing::Unsigned;

namespace
{
// Beside this section's own texts, the table holds the shared ids 1133 ("= ") and 1171 ("Count")
// that the access and recall lines ask for.
const CListingStringTable kCorvaneStrings{
    {1133, "= "},
    {1171, "Count"},
    {1185, "State"},
    {1199, "Type"},
    {1248, "Interface"},
    {1541, "Corvane Access Control Configuration"},
    {1542, "* No Interfaces Configured."},
    {1543, "* No Corvane Per Circuit Access"},
    {1544, "  Control Configuration Found."},
    {1545, "Access Control Configuration"},
    {1546, "Circuit"},
    {1547, "* No Module Access Control Configured On This Interface"},
    {1548, "Source Result"},
    {1549, "Source Mask"},
    {1550, "Destination Result"},
    {1551, "Destination Mask"},
    {1552, "X25 Maximum Recalls"},
    {1553, "Recalls"},
    {1554, "X25 Maximum Recall Timers"},
    {1555, "Recall Timer"},
};

// NodeTypeText indexes this table. Index 4 is what it shows when no type record exists, and an
// index past the end is printed as a number.
const char* const kNodeTypes[] = {"None",          "Nonrouting III",     "Routing III",
                                  "Nonrouting IV", "Raduror-Routing IV", "Raduror-Area",
                                  "VKV level1"};
// This table is indexed by the stored routing type. Any value past index 2 gives an empty name
// through RoutingTypeName.
const char* const kRoutingTypes[] = {"Standard", "AMA", "Bilingual"};
// This table is indexed by dac_type, and a type past index 2 is printed as its number.
const char* const kAccessTypes[] = {"None", "Exclusive", "Inclusive"};

// Walks instances 1 to the count of the record's key in order, stopping at
// the first missing one; visit returns false to stop early.
template <class Record, class Visit> void WalkUntilGap(CSRAMFile* image, Visit visit)
{
    // The count bounds the walk, but a gap ends it early. For example, with a count of 5 and
    // instance 3 missing, only instances 1 and 2 are visited.
    const UINT count = listing::Count<Record>(image);
    for (UINT instance = 1; instance <= count; ++instance)
    {
        const Record* record = listing::Find<Record>(image, instance);
        if (record == NULL || !visit(*record))
            return;
    }
}

// The value of the first record naming the interface, or the default.
template <class Record, class Key, class Value>
WORD LookUp(CSRAMFile* image, WORD interfaceNumber, Key key, Value value, WORD fallback)
{
    // The fallback is returned when no record names the interface, or when a gap ends the walk
    // before a matching record is reached.
    WORD result = fallback;
    WalkUntilGap<Record>(image,
                         [&](const Record& record)
                         {
                             // Returning true moves on to the next instance. Returning false on
                             // the first match stops the walk, so the lowest matching instance
                             // wins.
                             if (key(record) != interfaceNumber)
                                 return true;
                             result = value(record);
                             return false;
                         });
    return result;
}

// The same look-up for every interface at once: one walk of the key.
class CircuitValues
{
public:
    // This builds the whole interface-to-value map in a single walk, so every later Get is a hash
    // lookup instead of another walk.
    template <class Record, class Key, class Value>
    static CircuitValues Of(CSRAMFile* image, Key key, Value value, WORD fallback)
    {
        CircuitValues values(fallback);
        WalkUntilGap<Record>(image,
                             [&](const Record& record)
                             {
                                 // emplace does not replace a key that is already present. The
                                 // first record in instance order therefore wins, which is the
                                 // same result LookUp gives for a single interface.
                                 values.m_values.emplace(key(record), value(record));
                                 return true;
                             });
        return values;
    }

    // An interface that no record named gets the fallback given to Of.
    WORD Get(WORD interfaceNumber) const
    {
        const auto found = m_values.find(interfaceNumber);
        return found != m_values.end() ? found->second : m_fallback;
    }

private:
    // The constructor is private, so Of is the only way to build an instance, and the map is
    // always filled by a walk.
    explicit CircuitValues(WORD fallback) : m_fallback(fallback) {}

    std::unordered_map<WORD, WORD> m_values;
    WORD m_fallback;
};

// The records of one key grouped by the interface they name, in instance
// order, up to the first missing instance.
template <class Record> class CircuitRecords
{
public:
    // Each interface keeps every record that names it, in instance order. The stored pointers are
    // the ones Find returned, so they are only usable while those records live.
    template <class Key> CircuitRecords(CSRAMFile* image, Key key)
    {
        WalkUntilGap<Record>(image,
                             [&](const Record& record)
                             {
                                 m_records[key(record)].push_back(&record);
                                 return true;
                             });
    }

    const std::vector<const Record*>& Of(WORD interfaceNumber) const
    {
        // An interface without records receives a reference to this shared empty vector, so
        // callers can iterate it or test empty() without a null check.
        static const std::vector<const Record*> none;
        const auto found = m_records.find(interfaceNumber);
        return found != m_records.end() ? found->second : none;
    }

private:
    std::unordered_map<WORD, std::vector<const Record*>> m_records;
};

template <class Record> WORD Interface(const Record& record)
{
    return record.get_interfaceno();
}

// Hello timer records name their interface through the circuit field instead of interfaceno.
WORD HelloCircuit(const CVKCT3Record& record)
{
    return record.get_circuit();
}

// Keys and defaults of the per-circuit values, shared by the single look-ups
// and the indexed table.
struct CircuitLookUps
{
    // The defaults used here (cost 4, hello 15, routers 16, priority 64, state 0, routing type 0,
    // recalls 10, recall timer 30) are the same ones the GetCorvane getters pass to LookUp.
    static CircuitValues Cost(CSRAMFile* image)
    {
        return CircuitValues::Of<CVKCCSTRecord>(
            image, Interface<CVKCCSTRecord>, [](const CVKCCSTRecord& r) { return r.get_vkccst(); }, 4);
    }
    static CircuitValues Hello(CSRAMFile* image)
    {
        return CircuitValues::Of<CVKCT3Record>(
            image, HelloCircuit, [](const CVKCT3Record& r) { return r.get_timer(); }, 15);
    }
    static CircuitValues Routers(CSRAMFile* image)
    {
        return CircuitValues::Of<CVKCNRRecord>(
            image, Interface<CVKCNRRecord>, [](const CVKCNRRecord& r) { return r.get_vkcnr(); }, 16);
    }
    static CircuitValues Priority(CSRAMFile* image)
    {
        return CircuitValues::Of<CVKCPRIRecord>(
            image, Interface<CVKCPRIRecord>, [](const CVKCPRIRecord& r) { return r.get_vkpriority(); }, 64);
    }
    static CircuitValues State(CSRAMFile* image)
    {
        // The present byte is widened to WORD, and the circuit table shows On only when the value
        // is exactly 1.
        return CircuitValues::Of<CVKCENARecord>(
            image, Interface<CVKCENARecord>,
            [](const CVKCENARecord& r) { return static_cast<WORD>(r.get_vkpresent()); }, 0);
    }
    static CircuitValues RoutingType(CSRAMFile* image)
    {
        return CircuitValues::Of<CVKCROUTETYPERecord>(
            image, Interface<CVKCROUTETYPERecord>,
            [](const CVKCROUTETYPERecord& r) { return r.get_vkcroutetype(); }, 0);
    }
    static CircuitValues Recalls(CSRAMFile* image)
    {
        return CircuitValues::Of<CVKCMRCRecord>(
            image, Interface<CVKCMRCRecord>, [](const CVKCMRCRecord& r) { return r.get_value(); }, 10);
    }
    static CircuitValues RecallTimer(CSRAMFile* image)
    {
        return CircuitValues::Of<CVKCRCTRecord>(
            image, Interface<CVKCRCTRecord>, [](const CVKCRCTRecord& r) { return r.get_value(); }, 30);
    }
};

CString RoutingTypeName(WORD type)
{
    // Types 0 to 2 give a name and any larger value gives an empty text.
    return type < std::size(kRoutingTypes) ? CString(kRoutingTypes[type]) : CString();
}

// A phase-IV address pattern: area in bits 10 to 15, node in bits 0 to 9.
CString AreaNode(WORD value)
{
    // For example, 3077 (0x0C05) gives 3077 >> 10 = 3 and 3077 & 0x3FF = 5, so the result is
    // "3.5".
    return Unsigned(value >> 10) + "." + Unsigned(value & 0x3FF);
}

// The value of the single record, or the default without it.
template <class Record, class Value> WORD SingleValue(CSRAMFile* image, Value value, WORD fallback)
{
    // Only instance 1 is read. Without that record the caller's default is shown, such as 63 for
    // Maximum Area.
    const Record* record = listing::Find<Record>(image, 1);
    return record != NULL ? value(*record) : fallback;
}

CString NodeTypeText(CSRAMFile* image)
{
    const CVKTYPRecord* type = listing::Find<CVKTYPRecord>(image, 1);
    if (type == NULL)
        return kNodeTypes[4];
    // A non-zero router level takes priority over the extension. For example, level 0 with
    // extension 3 gives "Nonrouting IV", and level 9 prints "9".
    const WORD index = type->get_rtr_level() != 0 ? type->get_rtr_level() : type->get_rtr_extension();
    return index < std::size(kNodeTypes) ? CString(kNodeTypes[index]) : Unsigned(index);
}

// One area filter list of an interface, continued on further lines of 14
// spaces after eight areas.
template <class Record>
void AddAreaList(CConfigListing& out, CSRAMFile* image, const CircuitRecords<Record>& filters,
                 WORD interfaceNumber, const char* label)
{
    // The label is padded to 12 and followed by "= ", so the first area starts at column 14.
    CString line = CConfigListing::PadRight(label, 12) + "= ";
    // When the image holds no record of this key at all, the list reads [NONE] without any walk.
    if (listing::Count<Record>(image) == 0)
    {
        out.AddLine(line + "[NONE]");
        return;
    }
    WORD offset = 0;
    bool named = false;
    for (const Record* filter : filters.Of(interfaceNumber))
    {
        // Areas 1 to 63 are tested in each record of the interface, and area 0 is never listed.
        for (WORD area = 1; area < 64; ++area)
        {
            if (filter->get_df_areas(area) != 0)
            {
                named = true;
                line += Unsigned(area);
                // Each named area pads the line to offset+12, so areas start at columns 14, 20,
                // 28, 36 and so on. After the eighth area the padding reaches 76, which is past
                // 70, and the line is flushed.
                offset = static_cast<WORD>(offset + 8);
                line = CConfigListing::PadRight(line, static_cast<WORD>(offset + 12));
            }
            if (line.GetLength() > 70)
            {
                out.AddLine(line);
                // Continuation lines start with 14 spaces and a reset offset, so their areas fall
                // at the same columns as on the first line.
                line = CString(' ', 14);
                offset = 0;
            }
        }
    }
    // [NONE] is shown when no area bit is set in any record of the interface, which includes an
    // interface with no records.
    if (!named)
        line += "[NONE]";
    out.AddLine(line);
}

CString AccessLine(UINT labelId, const CString& value)
{
    // The label is indented 10 spaces, padded to 30, and then followed by text 1133 and the value.
    return CConfigListing::PadRight(CString(' ', 10) + CConfigListing::LoadText(labelId), 30) +
           CConfigListing::LoadText(1133) + value;
}

void AddRecallTable(CConfigListing& out, CSRAMFile* image, const CString& heading, const CString& title,
                    const CircuitValues& values)
{
    // Rows follow the interface record count. The first column counts from 1, and the interface
    // column shows one less, so row 1 shows interface 0.
    const UINT count = listing::Count<CIFRECRecord>(image);
    out.AddUnderlinedHeading(heading);
    out.AddBlankLines(1);
    out.AddLine(
        Columns({{CConfigListing::LoadText(1171), 10}, {CConfigListing::LoadText(1248), 22}, {title}}));
    out.AddLine(listing::Underline({{8, 2}, {10, 2}, {8, 0}}));
    out.AddBlankLines(1);
    for (UINT i = 1; i <= count; ++i)
    {
        out.AddLine(Columns(
            {{Unsigned(i), 10}, {Unsigned(i - 1), 22}, {Unsigned(values.Get(static_cast<WORD>(i - 1)))}}));
        out.AddBlankLines(1);
    }
    out.AddBlankLines(3);
}
} // namespace

void CConfigListing::ListCorvane(CSRAMFile* image)
{
    // The section always prints node, circuit, area filter and access control information in this
    // order, and each part prints its own note when it has nothing to list.
    AddBlankLines(3);
    AddBoxedTitle("Corvane CONFIGURATION");
    AddSubTitle("Corvane Node Information");
    ListCorvaneNode(image);
    AddSubTitle("Corvane Circuit Information");
    AddBlankLines(1);
    AddUnderlinedHeading("Circuit Permanent Characteristics :");
    ListCorvaneCircuits(image);
    AddSubTitle("Corvane Module Routing Filter Information");
    ListCorvaneAreaFilters(image);
    AddBlankLines(2);
    AddSubTitle(LoadText(1541));
    ListCorvaneAccessControls(image);
    AddBlankLines(3);
}

void CConfigListing::ListCorvaneNode(CSRAMFile* image)
{
    const CVKHARecord* area = listing::Find<CVKHARecord>(image, 1);
    const CVKHNRecord* node = listing::Find<CVKHNRecord>(image, 1);
    // The executor address is shown only when both the area and the node records exist. Otherwise
    // it reads "0.0", followed by the host name in brackets.
    const bool addressed = area != NULL && node != NULL;
    const CHOSTRecord* host = listing::Find<CHOSTRecord>(image, 1);
    const CString hostName =
        host != NULL ? listing::Printable(host->get_hostname()) : "No Host Name Configured";
    const CVKSTRecord* state = listing::Find<CVKSTRecord>(image, 1);
    // State is On only for the value 1, and a missing record reads Off.
    const bool on = state != NULL && static_cast<WORD>(state->get_vkstate()) == 1;

    AddBlankLines(1);
    AddLine(Setting("Executor Node", 25,
                    Unsigned(addressed ? area->get_vkhomearea() : 0) + "." +
                        Unsigned(addressed ? node->get_vkhomenode() : 0) + " [" + hostName + "]"));
    AddBlankLines(1);
    AddLine(Setting("State", 25, OnOff(on)));
    AddBlankLines(1);
    AddLine(Setting("Type", 25, NodeTypeText(image)));
    AddBlankLines(1);
    AddLine(Setting("Maximum Area", 25,
                    Unsigned(SingleValue<CVKNARecord>(
                        image, [](const CVKNARecord& r) { return r.get_vkNA(); }, 63))));
    AddBlankLines(1);
    AddLine(PadRight("Routing Version", 25) + "= V2.0.0");
    AddBlankLines(1);
    AddLine(Setting("Broadcast Routing Timer", 25,
                    Unsigned(SingleValue<CVKBCT1Record>(
                        image, [](const CVKBCT1Record& r) { return r.get_vkbct1(); }, 180))));
    AddBlankLines(1);
    AddLine(Setting("Maximum Addresses", 25,
                    Unsigned(SingleValue<CVKNNRecord>(
                        image, [](const CVKNNRecord& r) { return r.get_vkNN(); }, 32))));
    AddBlankLines(1);
    AddLine(Setting("Area Maximum Cost", 25,
                    Unsigned(SingleValue<CVKAMCRecord>(
                        image, [](const CVKAMCRecord& r) { return r.get_vkamc(); }, 1022))));
    AddBlankLines(1);
    AddLine(Setting("Area Maximum Hops", 25,
                    Unsigned(SingleValue<CVKAMHRecord>(
                        image, [](const CVKAMHRecord& r) { return r.get_vkamh(); }, 30))));
    AddBlankLines(2);
    AddLine(Setting("Maximum Broadcast Non-Routers", 40,
                    Unsigned(SingleValue<CVKNBEARecord>(
                        image, [](const CVKNBEARecord& r) { return r.get_vknbea(); }, 64))));
    AddBlankLines(1);
    AddLine(Setting("Maximum Broadcast Routers", 40,
                    Unsigned(SingleValue<CVKNBRARecord>(
                        image, [](const CVKNBRARecord& r) { return r.get_tot_vkcnr(); }, 32))));
    AddBlankLines(1);
    AddLine(Setting("Maximum Cost Allowed In Routing", 40,
                    Unsigned(SingleValue<CVKMCRecord>(
                        image, [](const CVKMCRecord& r) { return r.get_vkmc(); }, 1022))));
    AddBlankLines(1);
    AddLine(Setting("Maximum Hop Count Allowed In Routing", 40,
                    Unsigned(SingleValue<CVKMHRecord>(
                        image, [](const CVKMHRecord& r) { return r.get_vkmh(); }, 30))));
    AddBlankLines(1);
    AddLine(Setting("Maximum Hop Count Allowed In Forwarding", 40,
                    Unsigned(SingleValue<CVKMVRecord>(
                        image, [](const CVKMVRecord& r) { return r.get_vkmv(); }, 63))));
    // "Packet" is printed on its own line, indented 33 spaces, after the forwarding hop-count
    // setting.
    AddLine(CString(' ', 33) + "Packet");
    AddBlankLines(1);
}

void CConfigListing::ListCorvaneCircuits(CSRAMFile* image)
{
    // The interface record count sets how many circuit rows are printed. With none, the X.25
    // recall tables are skipped as well.
    const UINT count = listing::Count<CIFRECRecord>(image);
    if (count == 0)
    {
        AddBlankLines(1);
        AddLine("* No Instances of Interface Configuration Found");
        AddLine("  To List Corvane Circuit Information.");
        return;
    }
    AddLine(Columns({{"", 45}, {"Router", 54}, {"Hello", 61}, {"Maximum", 70}, {"Routing"}}));
    AddLine(Columns({{"Interface", 10},
                     {"Circuit", 32},
                     {"State", 39},
                     {"Cost", 45},
                     {"Priority", 54},
                     {"Timer", 61},
                     {"Routers", 70},
                     {"Type"}}));
    AddLine(Columns({{Dashes(9), 10},
                     {Dashes(21), 32},
                     {Dashes(6), 39},
                     {Dashes(5), 45},
                     {Dashes(8), 54},
                     {Dashes(6), 61},
                     {Dashes(8), 70},
                     {Dashes(10)}}));
    AddBlankLines(1);

    // The six indexes are built once before the loop, so each row costs map lookups instead of six
    // walks.
    const CircuitValues state = CircuitLookUps::State(image);
    const CircuitValues cost = CircuitLookUps::Cost(image);
    const CircuitValues priority = CircuitLookUps::Priority(image);
    const CircuitValues hello = CircuitLookUps::Hello(image);
    const CircuitValues routers = CircuitLookUps::Routers(image);
    const CircuitValues routingType = CircuitLookUps::RoutingType(image);
    for (UINT i = 1; i <= count; ++i)
    {
        // Circuit numbers start at 0, while GetHardwareTypeName receives the 1-based position i.
        const WORD number = static_cast<WORD>(i - 1);
        const CString name = GetHardwareTypeName(static_cast<WORD>(i), image);
        // The name is cut to 20 characters and padded. For example, a 26-character name shows 20
        // characters here and its last 6 on the next line at column 10.
        AddLine(Columns({{Unsigned(number), 10},
                         {PadRight(name.Left(20), 20), 33},
                         {OnOff(state.Get(number) == 1), 39},
                         {Unsigned(cost.Get(number)), 45},
                         {Unsigned(priority.Get(number)), 54},
                         {Unsigned(hello.Get(number)), 61},
                         {Unsigned(routers.Get(number)), 70},
                         {RoutingTypeName(routingType.Get(number))}}));
        if (name.GetLength() > 20)
            AddLine(CString(' ', 10) + name.Mid(20));
        AddBlankLines(1);
    }
    AddBlankLines(3);
    // The two recall tables follow the circuit table and use the same interface count.
    ListCorvaneX25Recalls(image);
    ListCorvaneX25RecallTimers(image);
}

void CConfigListing::ListCorvaneX25Recalls(CSRAMFile* image)
{
    AddRecallTable(*this, image, LoadText(1552), LoadText(1553), CircuitLookUps::Recalls(image));
}

void CConfigListing::ListCorvaneX25RecallTimers(CSRAMFile* image)
{
    AddRecallTable(*this, image, LoadText(1554), LoadText(1555), CircuitLookUps::RecallTimer(image));
}

WORD CConfigListing::GetCorvaneCost(WORD i, CSRAMFile* image)
{
    // The caller passes a 1-based i and the interface searched is i-1, so i of 1 looks up
    // interface 0. Each call walks from instance 1 again.
    return LookUp<CVKCCSTRecord>(
        image, static_cast<WORD>(i - 1), Interface<CVKCCSTRecord>,
        [](const CVKCCSTRecord& r) { return r.get_vkccst(); }, 4);
}

WORD CConfigListing::GetCorvaneHelloTimer(WORD i, CSRAMFile* image)
{
    // Hello timer records are matched on their circuit field; the default is 15.
    return LookUp<CVKCT3Record>(
        image, static_cast<WORD>(i - 1), HelloCircuit, [](const CVKCT3Record& r) { return r.get_timer(); },
        15);
}

WORD CConfigListing::GetCorvaneMaxRouters(WORD i, CSRAMFile* image)
{
    return LookUp<CVKCNRRecord>(
        image, static_cast<WORD>(i - 1), Interface<CVKCNRRecord>,
        [](const CVKCNRRecord& r) { return r.get_vkcnr(); }, 16);
}

WORD CConfigListing::GetCorvanePriority(WORD i, CSRAMFile* image)
{
    return LookUp<CVKCPRIRecord>(
        image, static_cast<WORD>(i - 1), Interface<CVKCPRIRecord>,
        [](const CVKCPRIRecord& r) { return r.get_vkpriority(); }, 64);
}

WORD CConfigListing::GetCorvaneCircuitState(WORD i, CSRAMFile* image)
{
    return LookUp<CVKCENARecord>(
        image, static_cast<WORD>(i - 1), Interface<CVKCENARecord>,
        [](const CVKCENARecord& r) { return static_cast<WORD>(r.get_vkpresent()); }, 0);
}

WORD CConfigListing::GetCorvaneRoutingType(WORD i, CSRAMFile* image)
{
    return LookUp<CVKCROUTETYPERecord>(
        image, static_cast<WORD>(i - 1), Interface<CVKCROUTETYPERecord>,
        [](const CVKCROUTETYPERecord& r) { return r.get_vkcroutetype(); }, 0);
}

WORD CConfigListing::GetCorvaneMaxRecalls(WORD i, CSRAMFile* image)
{
    return LookUp<CVKCMRCRecord>(
        image, static_cast<WORD>(i - 1), Interface<CVKCMRCRecord>,
        [](const CVKCMRCRecord& r) { return r.get_value(); }, 10);
}

WORD CConfigListing::GetCorvaneRecallTimer(WORD i, CSRAMFile* image)
{
    return LookUp<CVKCRCTRecord>(
        image, static_cast<WORD>(i - 1), Interface<CVKCRCTRecord>,
        [](const CVKCRCTRecord& r) { return r.get_value(); }, 30);
}

CString CConfigListing::GetCorvaneRoutingTypeName(WORD i, CSRAMFile* image)
{
    // Routing types past the end of the name table give an empty name.
    return RoutingTypeName(GetCorvaneRoutingType(i, image));
}

WORD CConfigListing::GetCorvaneInFilterState(WORD i, CSRAMFile* image)
{
    // Inbound filter records are matched on df_circuit. The first match's enable byte is returned
    // widened to WORD, or 0 when no record names the interface.
    return LookUp<CVKCAFIRecord>(
        image, static_cast<WORD>(i - 1), [](const CVKCAFIRecord& r) { return r.get_df_circuit(); },
        [](const CVKCAFIRecord& r) { return static_cast<WORD>(r.get_df_enable()); }, 0);
}

WORD CConfigListing::GetCorvaneOutFilterState(WORD i, CSRAMFile* image)
{
    return LookUp<CVKCAFORecord>(
        image, static_cast<WORD>(i - 1), [](const CVKCAFORecord& r) { return r.get_df_circuit(); },
        [](const CVKCAFORecord& r) { return static_cast<WORD>(r.get_df_enable()); }, 0);
}

void CConfigListing::ListCorvaneAreaFilters(CSRAMFile* image)
{
    const UINT count = listing::Count<CIFRECRecord>(image);
    if (count == 0)
    {
        AddBlankLines(1);
        AddLine("* No Interface Configuration Found To");
        AddLine("  Display Routing Filter Information.");
        return;
    }
    AddBlankLines(1);
    // Each direction is grouped in one walk, and every circuit then reads its own records from
    // these groups.
    const CircuitRecords<CVKCAFIRecord> inbound(image,
                                                [](const CVKCAFIRecord& r) { return r.get_df_circuit(); });
    const CircuitRecords<CVKCAFORecord> outbound(image,
                                                 [](const CVKCAFORecord& r) { return r.get_df_circuit(); });
    for (UINT i = 1; i <= count; ++i)
    {
        const WORD number = static_cast<WORD>(i - 1);
        const CString title = "Circuit " + Unsigned(i);
        AddBlankLines(2);
        AddLine(title);
        AddLine(CString('=', title.GetLength()));
        AddBlankLines(1);
        AddLine(Setting("Circuit", 12,
                        GetHardwareTypeName(static_cast<WORD>(i), image) + "/" + Unsigned(number)));
        const auto& in = inbound.Of(number);
        // Only the first record for the circuit decides the state, while every record of the
        // circuit adds its areas to the list.
        AddLine(Setting("State-IN", 12, OnOff(!in.empty() && in.front()->get_df_enable() != 0)));
        AddAreaList(*this, image, inbound, number, "Filter-IN");
        const auto& out = outbound.Of(number);
        AddLine(Setting("State-OUT", 12, OnOff(!out.empty() && out.front()->get_df_enable() != 0)));
        AddAreaList(*this, image, outbound, number, "Filter-OUT");
    }
}

void CConfigListing::ListCorvaneAccessControls(CSRAMFile* image)
{
    const UINT count = listing::Count<CIFRECRecord>(image);
    if (count == 0)
    {
        AddLine(LoadText(1542));
        return;
    }
    // When no access control record exists at all, the two-line note is printed once for the whole
    // section instead of once per circuit.
    if (listing::Count<CVKCACRRecord>(image) == 0)
    {
        AddLine(LoadText(1543));
        AddLine(LoadText(1544));
        return;
    }
    AddBlankLines(2);
    AddLine(Columns({{LoadText(1171), 10}, {LoadText(1545)}}));
    AddLine(listing::Underline({{8, 2}, {69, 0}}));
    AddBlankLines(1);
    // Lists are grouped by dac_circuit, so a circuit with several lists shows all of them in
    // instance order.
    const CircuitRecords<CVKCACRRecord> lists(image,
                                              [](const CVKCACRRecord& r) { return r.get_dac_circuit(); });
    for (UINT i = 1; i <= count; ++i)
    {
        const WORD number = static_cast<WORD>(i - 1);
        AddLine(Columns(
            {{Unsigned(i), 10},
             {LoadText(1546), 30},
             {LoadText(1133) + GetHardwareTypeName(static_cast<WORD>(i), image) + "/" + Unsigned(number)}}));
        const auto& records = lists.Of(number);
        // A circuit without lists gets the one-line note, and the loop moves on to the next
        // circuit.
        if (records.empty())
        {
            AddLine(LoadText(1547));
            continue;
        }
        for (const CVKCACRRecord* list : records)
        {
            const BYTE type = list->get_dac_type();
            AddLine(AccessLine(1185, listing::EnabledText(list->get_dac_enabled() != 0)));
            // A type past the end of kAccessTypes is printed as its number.
            AddLine(AccessLine(1199, type < std::size(kAccessTypes) ? CString(kAccessTypes[type])
                                                                    : Unsigned(type)));
            // Only the entries the record holds, whatever dac_count says.
            const WORD entries = MinWord(list->get_dac_count(), list->GetEntryCount());
            // Each entry prints four area.node patterns, for source and destination each with its
            // mask, followed by a blank line.
            for (WORD j = 0; j < entries; ++j)
            {
                AddLine(AccessLine(1548, AreaNode(list->get_dac_src(j))));
                AddLine(AccessLine(1549, AreaNode(list->get_dac_smsk(j))));
                AddLine(AccessLine(1550, AreaNode(list->get_dac_dst(j))));
                AddLine(AccessLine(1551, AreaNode(list->get_dac_dmsk(j))));
                AddBlankLines(1);
            }
        }
    }
}
