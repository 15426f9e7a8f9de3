// The ISO OSI section (block 10): manual adjacencies, aliases, reachable
// address prefixes, the global IS-IS settings (or their defaults), summary
// addresses, the phase IV prefix, PVCs, subnets with their circuits and LAN
// settings, integrated IS-IS for IP and the permitted neighbours.
//
// Byte counts stored in a record never reach past the array they count.
// Instances missing between 1 and a count are skipped. A neighbour's verifier
// is a credential and prints as "********" when any byte of it is set.
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingstrings.h"
#include "ambrel/listing/listingsupport.h"
#include "sram/records/iso/osicircuitrecords.h"
#include "sram/records/iso/osiglobalrecords.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

using listing::Cell;
using listing::Columns;
using listing::DashedMAC;
using listing::Dashes;
using listing::OnOff;
using listing::Setting;
using listing::Unsigned;

namespace
{
const CListingStringTable kOsiStrings{
    {1133, "= "},
    {1171, "Count"},
    {1445, "Configuration"},
    {1556, "OSI Alias Configuration"},
    {1557, "Permitted Neighbor Configuration"},
    {1558, "* No Permitted Neighbor Configured."},
    {1559, "Name"},
    {1560, "Verifier"},
    {1561, "Node ID"},
};

// These tables turn stored codes into text through TextOf; the stored value is the array index.
const char* const kISTypes[] = {"UNDEFINED", "L1", "L2"};
const char* const kAlgorithms[] = {"NOT_APPLICABLE", "DISTANCE_VECTOR", "LINK_STATE"};
const char* const kMetricTypes[] = {"INTERNAL", "EXTERNAL"};
const char* const kSubnetTypes[] = {"LAN", "SL", "X25", "FRL"};
const char* const kYesNo[] = {"NO", "YES"};

// Subnet type codes index kSubnetTypes; type 1 (SL) has no constant because no code here branches
// on it.
constexpr BYTE kSubnetLAN = 0;
constexpr BYTE kSubnetX25 = 2;
constexpr BYTE kSubnetFRL = 3;

// Returns the text at index value, or an empty string when value is past the end. For example,
// kISTypes with 2 gives "L2", and with 3 gives "". The wide parameter type accepts any unsigned
// field unchanged.
template <std::size_t N> CString TextOf(const char* const (&texts)[N], unsigned long long value)
{
    return value < N ? CString(texts[value]) : CString();
}

// The first count bytes of an array in hex, at most limit of them.
template <class Get> CString HexBytes(UINT count, UINT limit, Get get)
{
    CString text;
    const UINT shown = std::min(count, limit);
    for (UINT index = 0; index < shown; ++index)
    {
        CString byte;
        byte.Format("%02X", static_cast<unsigned>(get(static_cast<WORD>(index))));
        text += byte;
    }
    return text;
}

// The characters of an array up to its first zero byte, at most limit.
template <class Get> CString Characters(UINT limit, Get get)
{
    std::vector<BYTE> bytes;
    for (UINT index = 0; index < limit; ++index)
    {
        const BYTE byte = get(static_cast<WORD>(index));
        if (byte == 0)
            break;
        bytes.push_back(byte);
    }
    return listing::Printable(bytes.data(), static_cast<UINT>(bytes.size()));
}

// Writes a message split over two lines, the form every "nothing configured" note in this section
// uses.
void AddNote(CConfigListing& out, const char* first, const char* second)
{
    out.AddLine(first);
    out.AddLine(second);
}

// A labelled line of a numbered block: label at 10, "= " at 25.
CString BlockLine(const CString& first, const char* label, const CString& value)
{
    return Columns({{first, 10}, {label, 25}, {"= " + value}});
}

// The subnets of every interface, in instance order.
std::unordered_map<BYTE, std::vector<const CISSUBRecord*>> SubnetsByInterface(CSRAMFile* image)
{
    std::unordered_map<BYTE, std::vector<const CISSUBRecord*>> subnets;
    listing::ForEach<CISSUBRecord>(image, [&](UINT, const CISSUBRecord& subnet)
                                   { subnets[subnet.get_if_num()].push_back(&subnet); });
    return subnets;
}

// Concatenates one piece per subnet on the prefix's interface. A LAN subnet adds the first 6 bytes
// of add2 in hex, and an X25 or FRL subnet adds up to 20 characters of add2. Other types add
// nothing, and two LAN subnets repeat the same 12 hex digits.
CString Destination(const CISPFXRecord& prefix, const std::vector<const CISSUBRecord*>& subnets)
{
    CString text;
    for (const CISSUBRecord* subnet : subnets)
    {
        if (subnet->get_type() == kSubnetLAN)
            text += HexBytes(6, 6, [&](WORD index) { return prefix.get_add2(index); });
        else if (subnet->get_type() == kSubnetX25 || subnet->get_type() == kSubnetFRL)
            text += Characters(20, [&](WORD index) { return prefix.get_add2(index); });
    }
    return text;
}

// Writes fixed default text when no instance 1 global record exists; none of these values are read
// from the image.
void AddGeneralDefaults(CConfigListing& out)
{
    out.AddLine("OSI State = Disabled");
    out.AddBlankLines(1);
    out.AddLine("Network-Entity-Title = 000000000000000000");
    out.AddBlankLines(2);
    out.AddUnderlinedHeading("Manual Area Addresses :");
    AddNote(out, "* No Area Address(es)", "  Have Been Found.");
    out.AddBlankLines(2);
    out.AddUnderlinedHeading("Switches");
    out.AddBlankLines(1);
    for (const char* label : {"ES-IS Checksum", "ES-IS Init Option", "Authentication"})
        out.AddLine(Setting(label, 18, "OFF"));
    out.AddBlankLines(2);
    out.AddUnderlinedHeading("Globals");
    out.AddBlankLines(1);
    out.AddLine(Setting("IS Type", 18, "L2"));
    out.AddLine(Setting("System ID Length", 18, "6"));
    out.AddLine(Setting("L1 LSP Size", 18, "1492"));
    out.AddLine(Setting("L2 LSP Size", 18, "1492"));
    out.AddBlankLines(1);
    out.AddLine(Setting("Maximum IS Adjacencies", 35, "50"));
    out.AddLine(Setting("Maximum ES Adjacencies", 35, "200"));
    out.AddLine(Setting("Maximum Areas", 35, "50"));
    out.AddLine(Setting("Maximum ES per Area", 35, "500"));
    out.AddLine(Setting("Maximum Internal Prefix Adds", 35, "100"));
    out.AddLine(Setting("Maximum External Prefix Adds", 35, "100"));
    out.AddLine(Setting("Maximum Synonymous Areas", 35, "3"));
    out.AddLine(Setting("Maximum Link State Updates", 35, "100"));
    out.AddLine(Setting("Level 1 Algorithm", 35, "LINK STATE"));
    out.AddLine(Setting("Level 2 Algorithm", 35, "LINK STATE"));
}

void AddGeneral(CConfigListing& out, CSRAMFile* image, const CISGLOBRecord& global)
{
    // The area address is built once and used twice: before the colon in the Network-Entity-Title,
    // and as row 1 of the manual area table.
    const CString areaAddress =
        HexBytes(global.get_length(), 18, [&](WORD index) { return global.get_add4(index); });
    out.AddLine(CString("OSI State = ") + listing::EnabledText(global.get_iso_enable() == 1));
    out.AddBlankLines(1);
    out.AddLine("Network-Entity-Title = " + areaAddress + ":" +
                HexBytes(global.get_domidlen(), 8, [&](WORD index) { return global.get_sys_id(index); }));
    out.AddBlankLines(2);
    out.AddUnderlinedHeading("Manual Area Addresses :");
    out.AddLine(Columns({{"Count", 10}, {"Area Address"}}));
    out.AddLine(Columns({{Dashes(8), 10}, {Dashes(30)}}));
    out.AddBlankLines(1);
    // Row 1 is always the global record's area address. Each further area record prints as its
    // instance plus one, so instance 1 appears as row 2.
    out.AddLine(Columns({{"1", 10}, {areaAddress}}));
    out.AddBlankLines(1);
    // When no area records exist, the note is printed and the ForEach below visits nothing.
    if (listing::Count<CISAADDRecord>(image) == 0)
        AddNote(out, "* No Further Area Addresses", "  Have Been Configured.");
    listing::ForEach<CISAADDRecord>(
        image,
        [&](UINT instance, const CISAADDRecord& address)
        {
            out.AddLine(Columns(
                {{Unsigned(instance + 1), 10},
                 {HexBytes(address.get_length(), 18, [&](WORD index) { return address.get_add1(index); })}}));
            out.AddBlankLines(1);
        });
    out.AddBlankLines(2);
    out.AddUnderlinedHeading("Switches");
    out.AddLine(Setting("ES-IS Checksum", 18, OnOff(global.get_ei_chksum() == 1)));
    out.AddLine(Setting("ES-IS Init Option", 18, OnOff(global.get_ei_init_op() == 1)));
    out.AddLine(Setting("Authentication", 18, OnOff(global.get_ii_auth() == 1)));
    out.AddBlankLines(2);
    out.AddUnderlinedHeading("Globals");
    out.AddLine(Setting("IS Type", 18, TextOf(kISTypes, global.get_istype())));
    out.AddLine(Setting("System ID Length", 18, Unsigned(global.get_domidlen())));
    // Index 0 of the LSP buffer size is level 1 and index 1 is level 2; the same split applies to
    // the algorithm fields below.
    out.AddLine(Setting("L1 LSP Size", 18, Unsigned(global.get_lspbufsz(0))));
    out.AddLine(Setting("L2 LSP Size", 18, Unsigned(global.get_lspbufsz(1))));
    out.AddBlankLines(1);
    CString synonymous;
    // This is the only value here padded left-justified to seven characters; the others print at
    // their natural width.
    synonymous.Format("%-7u", static_cast<unsigned>(global.get_nsynareas()));
    out.AddLine(Setting("Maximum IS Adjancencies", 35, Unsigned(global.get_nisadjs())));
    out.AddLine(Setting("Maximum Number of ES Adjacencies", 35, Unsigned(global.get_nesadjs())));
    out.AddLine(Setting("Maximum Area", 35, Unsigned(global.get_nareas())));
    out.AddLine(Setting("Maximum ESs per Area", 35, Unsigned(global.get_nes_area())));
    out.AddLine(Setting("Maximum Internal Prefix Adds", 35, Unsigned(global.get_niradd())));
    out.AddLine(Setting("Maximum External prefix Adds", 35, Unsigned(global.get_neradd())));
    out.AddLine(Setting("Maximum Synonymous Areas", 35, synonymous));
    out.AddLine(Setting("Maximum Link State Updates", 35, Unsigned(global.get_nlsus())));
    out.AddLine(Setting("Level 1 Algorithm", 35, TextOf(kAlgorithms, global.get_vkValg(0))));
    out.AddLine(Setting("Level 2 Algorithm", 35, TextOf(kAlgorithms, global.get_vkValg(1))));
}
} // namespace

// Writes each OSI subsection under its own subtitle in a fixed order, and each helper prints its
// own "nothing configured" note.
void CConfigListing::ListOSI(CSRAMFile* image)
{
    AddBlankLines(4);
    AddBoxedTitle("ISO OSI Configuration");
    AddSubTitle("Manual Adjacency Configuration");
    AddBlankLines(1);
    ListOSIManualAdjacencies(image);
    AddBlankLines(2);
    AddSubTitle(LoadText(1556));
    ListOSIAliases(image);
    AddBlankLines(2);
    AddSubTitle("Prefix Address Dump");
    AddBlankLines(2);
    ListOSIPrefixAddresses(image);
    AddSubTitle("General Information");
    AddBlankLines(1);
    ListOSIGeneral(image);
    AddSubTitle("Summary Address Configuration");
    AddBlankLines(1);
    ListOSISummaryAddresses(image);
    AddSubTitle("Phase IV Configuration");
    ListOSIPhaseIVPrefix(image);
    AddSubTitle("Permanent Virtual Circuits Configuration");
    ListOSIPVCs(image);
    AddSubTitle("Subnet Configuration");
    AddBlankLines(1);
    ListOSISubnets(image);
    AddSubTitle("IS-IS Global Information");
    AddBlankLines(1);
    ListOSIISISGlobal(image);
    AddBlankLines(2);
    AddSubTitle(LoadText(1557));
    ListOSIPermittedNeighbors(image);
    AddBlankLines(1);
}

void CConfigListing::ListOSIManualAdjacencies(CSRAMFile* image)
{
    if (listing::Count<CISESARecord>(image) == 0)
    {
        AddNote(*this, "* No Manual Adjacency Configuration", "  Has Been Found.");
        return;
    }
    AddLine(Columns({{"Interface", 10}, {"Area Address", 46}, {"System ID", 63}, {"MAC Address"}}));
    AddLine(Columns({{Dashes(9), 10}, {Dashes(35), 46}, {Dashes(15), 63}, {Dashes(17)}}));
    AddBlankLines(1);
    const CISGLOBRecord* global = listing::Find<CISGLOBRecord>(image, 1);
    // The system ID length comes from the global record when there is one, otherwise 6, and
    // HexBytes clips it to 8.
    const UINT systemIdLength = global != NULL ? global->get_domidlen() : 6;
    listing::ForEach<CISESARecord>(
        image,
        [&](UINT, const CISESARecord& adjacency)
        {
            AddLine(Columns(
                {{Unsigned(adjacency.get_if_num()), 10},
                 {HexBytes(adjacency.get_nsap_len(), 18,
                           [&](WORD index) { return adjacency.get_nsap_add(index); }),
                  46},
                 {HexBytes(systemIdLength, 8, [&](WORD index) { return adjacency.get_nsap_sys_id(index); }),
                  63},
                 {DashedMAC(adjacency.get_mac_addr())}}));
            AddBlankLines(1);
        });
}

void CConfigListing::ListOSIAliases(CSRAMFile* image)
{
    if (listing::Count<CISALIASRecord>(image) == 0)
    {
        AddBlankLines(1);
        AddLine("* No Alias Records Configured");
        return;
    }
    AddLine(Columns({{"Count", 7}, {"Alias", 29}, {"Segment", 71}, {"Offset"}}));
    AddLine(Columns({{Dashes(5), 7}, {Dashes(20), 29}, {Dashes(40), 71}, {Dashes(7)}}));
    AddBlankLines(1);
    listing::ForEach<CISALIASRecord>(
        image,
        [&](UINT instance, const CISALIASRecord& alias)
        {
            // The alias key shows keylen bytes in hex, clipped to 20.
            AddLine(Columns(
                {{Unsigned(instance), 7},
                 {listing::Printable(alias.get_name()), 29},
                 {HexBytes(alias.get_keylen(), 20, [&](WORD index) { return alias.get_key(index); }), 71},
                 {Unsigned(alias.get_offset())}}));
            AddBlankLines(1);
        });
}

void CConfigListing::ListOSIPrefixAddresses(CSRAMFile* image)
{
    if (listing::Count<CISPFXRecord>(image) == 0)
    {
        AddBlankLines(1);
        AddLine("No Prefix Addresses Configured");
        return;
    }
    AddLine(Columns({{"Count", 10}, {"Prefix Address Configuration"}}));
    AddLine(Columns({{Dashes(8), 10}, {Dashes(70)}}));
    AddBlankLines(1);
    // Two empty cases differ. With no subnet records at all, the destination reads "No Subnet
    // Configured". When subnets exist but none share this prefix's interface, the destination is
    // blank.
    const bool anySubnet = listing::Count<CISSUBRecord>(image) != 0;
    const auto subnets = SubnetsByInterface(image);
    listing::ForEach<CISPFXRecord>(
        image,
        [&](UINT instance, const CISPFXRecord& prefix)
        {
            CString destination = "No Subnet Configured";
            if (anySubnet)
            {
                const auto found = subnets.find(prefix.get_if_num());
                destination = found != subnets.end() ? Destination(prefix, found->second) : CString();
            }
            AddLine(BlockLine(Unsigned(instance), "Interface", Unsigned(prefix.get_if_num())));
            AddLine(BlockLine("", "Type", TextOf(kMetricTypes, prefix.get_metric_type())));
            AddLine(BlockLine("", "Metric", Unsigned(prefix.get_def_metric())));
            AddLine(BlockLine("", "State", OnOff(prefix.get_u_state() == 1)));
            // A zero byte length prints "<DEFAULT>" rather than an empty hex string.
            AddLine(BlockLine("", "Address Prefix",
                              prefix.get_bytelen() == 0
                                  ? CString("<DEFAULT>")
                                  : HexBytes(prefix.get_bytelen(), 20,
                                             [&](WORD index) { return prefix.get_prefix(index); })));
            AddBlankLines(1);
            AddLine(BlockLine("", "Destination", destination));
            // These two lines print fixed label text only; no value follows them.
            AddLine(CString(' ', 10) + "Physical");
            AddLine(CString(' ', 10) + "Address");
            AddBlankLines(2);
        });
}

void CConfigListing::ListOSIGeneral(CSRAMFile* image)
{
    // The state depends only on whether instance 1 of the enable record exists; none of its fields
    // are read.
    AddLine(CString("CorvaneV State is ") +
            listing::EnabledText(listing::Find<CVKVENABLERecord>(image, 1) != NULL));
    AddBlankLines(1);
    if (const CISGLOBRecord* global = listing::Find<CISGLOBRecord>(image, 1))
        AddGeneral(*this, image, *global);
    else
        AddGeneralDefaults(*this);
}

void CConfigListing::ListOSISummaryAddresses(CSRAMFile* image)
{
    if (listing::Count<CDIISUMADDRecord>(image) == 0)
    {
        AddNote(*this, "* No Summary Addresses Have", "  Been Configured.");
        return;
    }
    AddLine(Columns({{"Count", 10}, {"Summary Address", 30}, {"Address Mask", 50}, {"Metric"}}));
    AddLine(Columns({{Dashes(5), 10}, {Dashes(18), 30}, {Dashes(18), 50}, {Dashes(10)}}));
    AddBlankLines(1);
    listing::ForEach<CDIISUMADDRecord>(image,
                                       [&](UINT instance, const CDIISUMADDRecord& summary)
                                       {
                                           AddLine(Columns({{Unsigned(instance), 10},
                                                            {summary.get_addr().GetIPAddress(), 30},
                                                            {summary.get_mask().GetIPAddress(), 50},
                                                            {Unsigned(summary.get_def_metric())}}));
                                           AddBlankLines(1);
                                       });
}

void CConfigListing::ListOSIPhaseIVPrefix(CSRAMFile* image)
{
    const CISIVINFORecord* info = listing::Find<CISIVINFORecord>(image, 1);
    // With no instance 1 record the prefix prints as "0"; otherwise nsap_len bytes print in hex,
    // clipped to 20.
    AddLine("Local Phase IV Prefix = " +
            (info != NULL
                 ? HexBytes(info->get_nsap_len(), 20, [&](WORD index) { return info->get_nsap(index); })
                 : CString("0")));
}

void CConfigListing::ListOSIPVCs(CSRAMFile* image)
{
    if (listing::Count<CISPVCRecord>(image) == 0)
    {
        AddBlankLines(1);
        AddNote(*this, "* No Permanent Virtual Circuit", "  Information Configured.");
        return;
    }
    AddLine(Columns({{"", 25}, {"L2", 31}, {"External", 41}, {"", 48}, {"IS-IS", 60}, {"Destination"}}));
    AddLine(Columns({{"Interface", 11},
                     {"State", 19},
                     {"ISIS", 25},
                     {"Only", 31},
                     {"Domain", 41},
                     {"Metric", 48},
                     {"Hello Timer", 60},
                     {"Address"}}));
    AddLine(Columns({{Dashes(9), 11},
                     {Dashes(5), 19},
                     {Dashes(4), 25},
                     {Dashes(4), 31},
                     {Dashes(8), 41},
                     {Dashes(6), 48},
                     {Dashes(11), 60},
                     {Dashes(20)}}));
    AddBlankLines(1);
    listing::ForEach<CISPVCRecord>(
        image,
        [&](UINT, const CISPVCRecord& pvc)
        {
            // The destination address is read up to its first zero byte, at most 20 characters,
            // and then uppercased.
            CString address = Characters(20, [&](WORD index) { return pvc.get_add3(index); });
            address.MakeUpper();
            // l2_only and ext_dom print "NO" for 0, "YES" for 1 and an empty cell for any other
            // value.
            AddLine(Columns({{Unsigned(pvc.get_if_num()), 11},
                             {OnOff(pvc.get_u_state() == 1), 19},
                             {OnOff(pvc.get_ii_enb() == 1), 25},
                             {TextOf(kYesNo, static_cast<unsigned>(pvc.get_l2_only())), 31},
                             {TextOf(kYesNo, static_cast<unsigned>(pvc.get_ext_dom())), 41},
                             {Unsigned(pvc.get_def_metric()), 48},
                             {Unsigned(pvc.get_ii_hello_tmr()), 60},
                             {address}}));
        });
}

void CConfigListing::ListOSISubnets(CSRAMFile* image)
{
    if (listing::Count<CISSUBRecord>(image) == 0)
    {
        AddBlankLines(1);
        AddNote(*this, "* No Subnets Have Been", "  Configured.");
        return;
    }
    AddLine(Columns({{"", 34}, {"L2", 40}, {"External", 49}, {"", 56}, {"EIIS Hello", 69}, {"ISIS Hello"}}));
    AddLine(Columns({{"Interface", 10},
                     {"State", 17},
                     {"Type", 22},
                     {"ESIS", 28},
                     {"ISIS", 34},
                     {"Only", 40},
                     {"Domain", 49},
                     {"Metric", 56},
                     {"Timer (sec)", 69},
                     {"Timer (sec)"}}));
    AddLine(Columns({{Dashes(9), 10},
                     {Dashes(5), 17},
                     {Dashes(4), 22},
                     {Dashes(4), 28},
                     {Dashes(4), 34},
                     {Dashes(4), 40},
                     {Dashes(8), 49},
                     {Dashes(6), 56},
                     {Dashes(11), 69},
                     {Dashes(11)}}));
    AddBlankLines(1);
    // The first circuit record of every interface.
    std::unordered_map<BYTE, const CISCCTRecord*> circuits;
    // emplace leaves an existing key untouched, so each interface keeps its first circuit record
    // in instance order.
    listing::ForEach<CISCCTRecord>(image, [&](UINT, const CISCCTRecord& circuit)
                                   { circuits.emplace(circuit.get_if_num(), &circuit); });
    listing::ForEach<CISSUBRecord>(
        image,
        [&](UINT, const CISSUBRecord& subnet)
        {
            // The first three cells are built once and then placed as a single cell that ends at
            // column 22 in either row form below.
            const CString start = Columns({{Unsigned(subnet.get_if_num()), 10},
                                           {OnOff(subnet.get_u_state() == 1), 17},
                                           {TextOf(kSubnetTypes, subnet.get_type())}});
            // X25 and FRL subnets print dashes in every circuit column, whether or not a circuit
            // record exists.
            if (subnet.get_type() == kSubnetX25 || subnet.get_type() == kSubnetFRL)
            {
                AddLine(Columns(
                    {{start, 22}, {"-", 28}, {"-", 34}, {"-", 40}, {"-", 49}, {"-", 56}, {"-", 69}, {"-"}}));
                return;
            }
            const auto found = circuits.find(subnet.get_if_num());
            // A LAN or SL subnet whose interface has no circuit record prints no row at all.
            if (found == circuits.end())
                return;
            const CISCCTRecord& circuit = *found->second;
            AddLine(Columns({{start, 22},
                             {OnOff(circuit.get_ei_enb() == 1), 28},
                             {OnOff(circuit.get_ii_enb() == 1), 34},
                             {TextOf(kYesNo, static_cast<unsigned>(circuit.get_l2_only())), 40},
                             {TextOf(kYesNo, static_cast<unsigned>(circuit.get_ext_dom())), 49},
                             {Unsigned(circuit.get_def_metric()), 56},
                             {Unsigned(circuit.get_ei_hello_tmr()), 69},
                             {Unsigned(circuit.get_ii_hello_tmr())}}));
        });
    AddBlankLines(3);
    // LAN details come from the LAN records alone, listed per record and not matched against the
    // subnets above.
    if (listing::Count<CISLANRecord>(image) == 0)
    {
        AddBlankLines(1);
        AddNote(*this, "* No LAN Circuits Have", "  Been Configured.");
        return;
    }
    listing::ForEach<CISLANRecord>(
        image,
        [&](UINT, const CISLANRecord& lan)
        {
            AddUnderlinedHeading("Subnet Details for Interface " + Unsigned(lan.get_if_num()) +
                                 " Configured for LAN");
            AddLine(Setting("ISIS Level 1 Multicast", 23, DashedMAC(lan.get_ii_mcst1())));
            AddLine(Setting("ISIS Level 2 Mutlicast", 23, DashedMAC(lan.get_ii_mcst2())));
            AddLine(Setting("All ISs Multicast", 23, DashedMAC(lan.get_all_is())));
            AddLine(Setting("All ESs Multicast", 23, DashedMAC(lan.get_all_es())));
            AddLine(Setting("Level 1 Priority", 23, Unsigned(lan.get_pri(0))));
            AddLine(Setting("Level 2 Priority", 23, Unsigned(lan.get_pri(1))));
            AddBlankLines(2);
        });
}

void CConfigListing::ListOSIISISGlobal(CSRAMFile* image)
{
    // Without instance 1 of the IP record, fixed defaults print and the other two global records
    // are never read.
    const CI3GLOBRecord* ip = listing::Find<CI3GLOBRecord>(image, 1);
    if (ip == NULL)
    {
        AddLine(PadRight("State", 7) + "= Disabled");
        AddBlankLines(1);
        AddLine("Import RIP Routes = OFF");
        AddLine("Import EGP Routes = OFF");
        AddBlankLines(1);
        AddLine(PadRight("Originate Default Route", 40) + "= OFF");
        AddLine(PadRight("Originated Default Route Metric", 40) + "= 20");
        AddLine(PadRight("Originated Default Route Metric Type", 40) + "= EXTERNAL");
        AddLine(PadRight("Compare Other IP Routes To Metric Type", 40) + "= EXTERNAL");
        return;
    }
    const CDIIGLOBRecord* dual = listing::Find<CDIIGLOBRecord>(image, 1);
    const CI3GLOB2Record* bgp = listing::Find<CI3GLOB2Record>(image, 1);
    // The state comes from the separate dual record; if it is missing, the state shows disabled
    // even when the IP record exists.
    AddLine(Setting("State", 7, listing::EnabledText(dual != NULL && dual->get_dii_enable() == 1)));
    AddBlankLines(1);
    AddLine("Import RIP Routes = " + OnOff(ip->get_i3imprip() == 1));
    AddLine("Import EGP Routes = " + OnOff(ip->get_i3impegp() == 1));
    // The BGP import line appears only when the second IP global record exists.
    if (bgp != NULL)
        AddLine("Import BGP Routes = " + OnOff(bgp->get_i3impbgp() == 1));
    AddBlankLines(1);
    AddLine(Setting("Originate Default Route", 40, OnOff(ip->get_i3origdefrte() == 1)));
    AddLine(Setting("Originated Default Route Metric", 40, Unsigned(ip->get_i3odrmetric())));
    AddLine(Setting("Compare Other IP Routes To Metric Type", 40, TextOf(kMetricTypes, ip->get_i3compare())));
    AddLine(Setting("Originated Default Route Metric Type", 40, TextOf(kMetricTypes, ip->get_i3odrmtype())));
}

void CConfigListing::ListOSIPermittedNeighbors(CSRAMFile* image)
{
    if (listing::Count<CPMNBRRecord>(image) == 0)
    {
        AddLine(LoadText(1558));
        return;
    }
    AddLine(Columns({{LoadText(1171), 10}, {LoadText(1445)}}));
    AddBlankLines(1);
    listing::ForEach<CPMNBRRecord>(
        image,
        [&](UINT instance, const CPMNBRRecord& neighbor)
        {
            // The 17 alias bytes are copied into a local buffer so Printable can take them as one
            // array of known length.
            BYTE alias[17];
            bool verifierSet = false;
            for (WORD index = 0; index < 17; ++index)
                alias[index] = neighbor.get_alias(index);
            // All 40 verifier bytes are scanned. Any nonzero byte shows eight asterisks and all
            // zeros leave the cell blank, so the verifier bytes are never printed.
            for (WORD index = 0; index < 40; ++index)
                verifierSet = verifierSet || neighbor.get_verifier(index) != 0;
            // Each neighbour line puts the loaded label text at 10, then the loaded prefix text
            // and the value at 20.
            const auto line = [&](const CString& first, UINT label, const CString& value) {
                return Columns({{first, 10}, {LoadText(label), 20}, {LoadText(1133) + value}});
            };
            AddLine(line(Unsigned(instance), 1559, listing::Printable(alias, 17)));
            AddLine(line("", 1560, verifierSet ? "********" : ""));
            // The node ID prints nsap_len bytes of the NSAP in hex, clipped to 20.
            AddLine(line(
                "", 1561,
                HexBytes(neighbor.get_nsap_len(), 20, [&](WORD index) { return neighbor.get_nsap(index); })));
        });
}
