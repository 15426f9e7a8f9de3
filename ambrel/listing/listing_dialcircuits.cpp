// The dial parts of the SYSTEM CONFIGURATION section: the V.25bis datalinks of
// the V.25bis interfaces (hardware type 64) and the circuits of the
// virtual-circuit interfaces (hardware type 80), from the records of block 12
// or, without them, the router's defaults.
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingstrings.h"
#include "ambrel/listing/listingsupport.h"
#include "sram/records/ifcs/interfacerecords.h"
#include "sram/records/wan/dialrecords.h"

#include <map>

using listing::Columns;
using listing::Setting;

namespace
{
const CListingStringTable kDialCircuitStrings{
    {1133, "= "},
    {1281, "* No Virtual Circuit Hardware"},
    {1282, "  Configuration Found."},
};

// Interface records are picked by comparing their hardware type with these values: ListV25bis uses
// 64 and ListVirtualCircuits uses 80, and both skip a record of any other type.
constexpr short kV25bisHardware = 64;
constexpr short kVirtualCircuitHardware = 80;

// The attributes of a new dial circuit: outbound and inbound calls, no LID
// sent or received, instantiated on demand and at initialisation.
constexpr WORD kDefaultCircuitAttributes = 0x061B;

// The datalink block from its local address name on.
void ListDatalinkSettings(CConfigListing& out, const CString& local, WORD retries, WORD timeout,
                          WORD commandDelay, WORD connect, WORD disconnect)
{
    // The name is padded to 30 and every number printed unsigned after a label padded to 15;
    // ListV25bis passes literal defaults here and ListDatalink passes a record's fields, so both
    // print the same layout.
    out.AddLine(Setting("Local Network Address Name", 30, local));
    out.AddBlankLines(1);
    out.AddUnderlinedHeading("Non-Responding Addresses");
    out.AddLine(Setting("Retries", 15, listing::Unsigned(retries)));
    out.AddLine(Setting("Timeout", 15, listing::Unsigned(timeout)));
    out.AddBlankLines(2);
    out.AddUnderlinedHeading("Call Timeouts");
    out.AddLine(Setting("Command Delay", 15, listing::Unsigned(commandDelay)));
    out.AddLine(Setting("Connect", 15, listing::Unsigned(connect)));
    out.AddLine(Setting("Disconnect", 15, listing::Unsigned(disconnect)));
    out.AddBlankLines(2);
}

void ListDatalink(CConfigListing& out, UINT occurrence, const CV25_DLRecord& datalink)
{
    out.AddBlankLines(1);
    // The title is the word padded to 15 followed by the network number, and the next line repeats
    // '=' for exactly its length, so "Interface" and network 3 make a 16-character title under 16
    // '=' signs.
    const CString title =
        CConfigListing::PadRight("Interface", 15) + listing::Unsigned(datalink.get_v25b_netn());
    out.AddLine(title);
    out.AddLine(CString('=', title.GetLength()));
    out.AddBlankLines(1);
    // The occurrence is the number listing::ForEach hands over with the record, not the
    // interface's instance.
    out.AddLine("Occurance = " + listing::Unsigned(occurrence));
    ListDatalinkSettings(out, listing::Printable(datalink.get_v25b_local()), datalink.get_v25b_retries(),
                         datalink.get_v25b_timeout(), datalink.get_v25b_stdtmr(),
                         datalink.get_v25b_callsetup(), datalink.get_v25b_callclear());
}

// The eleven attribute lines: the text of each set bit, an empty line for
// each clear one.
void ListCircuitAttributes(CConfigListing& out, WORD attributes)
{
    const struct
    {
        int bit;
        const char* text;
    } lines[] = {
        {3, "Outbound Calls  Allowed"},
        {4, "Inbound Calls  Allowed"},
        {9, "Do not send LID over this circuit"},
        {10, "Do not receive LID over this circuit"},
        {0, "Circuit is instantiated on demand"},
        {1, "Circuit is instantiated at initialisation"},
        {2, "Circuit is instantiated per WAN restoral"},
        {5, "No current base net configured"},
        {6, "No destination address configured"},
        {7, "No configuration configured"},
        {8, "Base net rejected our registration request"},
    };
    // Every call adds exactly eleven lines whatever the value, so the lines after it stay at fixed
    // offsets; with 0x061B the set bits 0, 1, 3, 4, 9 and 10 give six texts, and bits 2 and 5 to 8
    // give five empty lines.
    for (const auto& line : lines)
        out.AddLine((attributes & (1u << line.bit)) != 0 ? CString(line.text) : CString());
}

CString CircuitSetting(const CString& label, const CString& value)
{
    // All circuit values are aligned after labels padded to 40.
    return Setting(label, 40, value);
}
} // namespace

void CConfigListing::ListV25bis(CSRAMFile* image)
{
    // Interface records are looked up by instance from 1 to this count; an instance that yields
    // NULL is skipped rather than ending the loop.
    const UINT interfaces = listing::Count<CIFRECRecord>(image);
    if (interfaces == 0)
    {
        AddBlankLines(1);
        AddLine("* No Interfaces Have Been Configured");
        AddLine("  To Display V25bis Information.");
        return;
    }
    const UINT datalinks = listing::Count<CV25_DLRecord>(image);
    bool found = false;
    for (UINT instance = 1; instance <= interfaces; ++instance)
    {
        const CIFRECRecord* record = listing::Find<CIFRECRecord>(image, instance);
        if (record == NULL || record->get_hdw_type() != kV25bisHardware)
            continue;
        found = true;
        // The return leaves at the first V.25bis interface, so later interfaces are not visited
        // and the not-found message cannot follow.
        if (datalinks == 0)
        {
            // Without any datalink record the defaults are listed once.
            ListDatalinkSettings(*this, "Undefined", 1, 0, 0, 60, 2);
            return;
        }
        // Every V.25bis interface lists every datalink record.
        listing::ForEach<CV25_DLRecord>(image, [&](UINT occurrence, const CV25_DLRecord& datalink)
                                        { ListDatalink(*this, occurrence, datalink); });
    }
    // found stays false only when no interface record has hardware type 64.
    if (!found)
    {
        AddLine("* V25Bis Datalink Configuration");
        AddLine("  Has Not Been Found.");
    }
}

void CConfigListing::ListVirtualCircuits(CSRAMFile* image)
{
    const UINT interfaces = listing::Count<CIFRECRecord>(image);
    if (interfaces == 0)
    {
        AddBlankLines(1);
        AddLine("* No Interface Records Configured to Display");
        AddLine("  Virtual Circuit Configuration");
        return;
    }
    // The circuit of an interface is the first record naming it as its
    // virtual network interface.
    std::map<UINT, const CVRTBLKRecord*> circuits;
    // emplace leaves an existing key untouched, so of two records with the same vnetn the one
    // ForEach reaches first stays in the map.
    listing::ForEach<CVRTBLKRecord>(image, [&](UINT, const CVRTBLKRecord& circuit)
                                    { circuits.emplace(circuit.get_vr_vnetn(), &circuit); });

    bool found = false;
    for (UINT instance = 1; instance <= interfaces; ++instance)
    {
        const CIFRECRecord* record = listing::Find<CIFRECRecord>(image, instance);
        if (record == NULL || record->get_hdw_type() != kVirtualCircuitHardware)
            continue;
        found = true;
        // Interface instances count from 1 while vnetn counts from 0: instance 3 is looked up as
        // circuit 2, and that same number is printed in the default branch.
        const UINT number = instance - 1;
        const auto circuit = circuits.find(number);
        if (circuit == circuits.end())
        {
            // Without a matching record the default attributes and timers are printed, and the
            // base network and both destination names are left out entirely.
            ListCircuitAttributes(*this, kDefaultCircuitAttributes);
            AddLine(CircuitSetting("Virtual Network Interface", listing::Unsigned(number)));
            AddLine(CircuitSetting("Idle Timer", "60"));
            AddLine(CircuitSetting("SelfTest Delay Timer", "150"));
        }
        else
        {
            const CVRTBLKRecord& vc = *circuit->second;
            ListCircuitAttributes(*this, vc.get_vr_attrb());
            AddLine(CircuitSetting("Virtual Network Interface", listing::Unsigned(vc.get_vr_vnetn())));
            AddLine(CircuitSetting("Base Network", listing::Unsigned(vc.get_vr_inetn())));
            AddLine(CircuitSetting("Destination Name", listing::Printable(vc.get_vr_dest())));
            AddLine(CircuitSetting("Inbound Destination Name", listing::Printable(vc.get_vr_dest_in())));
            AddLine(CircuitSetting("Idle Timer", listing::Unsigned(vc.get_vr_idle())));
            AddLine(CircuitSetting("SelfTest Delay Timer", listing::Unsigned(vc.get_vr_stdtmr())));
        }
        AddBlankLines(1);
    }
    if (!found)
    {
        AddLine(LoadText(1281));
        AddLine(LoadText(1282));
    }
    // The two closing empty lines are added whether or not any circuit was found.
    AddBlankLines(2);
}
