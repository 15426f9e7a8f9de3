// The INTERFACE CONFIGURATION section: its frame, the Ethernet interfaces with
// their media and IPX and IP frame types, and the token-ring interfaces. The
// FDDI and general interface parts are listing_fddi.cpp.
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingsupport.h"
#include "sram/records/ifcs/interfacerecords.h"
#include "sram/records/ipx/ipxrecords.h"

#include <map>

using listing::Columns;
using listing::Dashes;

namespace
{
bool IsEthernet(short hardwareType)
{
    // Hardware type codes 56 and 66 are the ones the Ethernet part lists.
    return hardwareType == 56 || hardwareType == 66;
}

bool IsTokenRing(short hardwareType)
{
    // Codes 7 and 57 are the ones the token-ring part lists.
    return hardwareType == 7 || hardwareType == 57;
}

CString MediaText(WORD media)
{
    // Media codes 1 to 4 have names; 0 and anything above 4 print as Hardware Selectable.
    switch (media)
    {
    case 1:
        return "AUI (10BASE5)";
    case 2:
        return "BNC (10BASE2)";
    case 3:
        return "RJ45 (10BASET)";
    case 4:
        return "AUTO-CONFIG";
    default:
        return "Hardware Selectable";
    }
}

CString EthernetIPXText(WORD encapsulation)
{
    // Codes 1 to 3 have names; every other code, 0 included, prints ETHERNET_802.3.
    switch (encapsulation)
    {
    case 1:
        return "ETHERNET_II";
    case 2:
        return "ETHERNET_8022";
    case 3:
        return "ETHERNET_SNAP";
    default:
        return "ETHERNET_802.3";
    }
}

CString TokenRingIPXText(WORD encapsulation)
{
    // Codes 6 and 14 share a text, as do 7 and 15; any code not listed falls to the default text.
    switch (encapsulation)
    {
    case 6:
    case 14:
        return "TOKEN-RING MSB";
    case 7:
    case 15:
        return "TOKEN-RING_SNAP MSB";
    case 22:
        return "TOKEN-RING LSB";
    case 23:
        return "TOKEN-RING_SNAP LSB";
    default:
        return "TOKEN_RING     MSB";
    }
}

// Bit 3 of the Ethernet version selects IEEE 802.3 framing for IP.
CString IPFrameText(WORD version)
{
    // For example, version 0x0009 gives IEEE-802.3 and 0x0001 gives ETHER.
    return (version & 0x0008) != 0 ? "IEEE-802.3" : "ETHER";
}

// A token-ring setting: the label, the value text in column 27.
CString RingSetting(const CString& label, const CString& text)
{
    return Columns({{label, 27}, {text}});
}
} // namespace

void CConfigListing::ListInterfaces(CSRAMFile* image)
{
    // The parts print in a fixed order; the FDDI and general parts come from listing_fddi.cpp, and
    // only the FDDI subtitle is followed by blank lines before its part.
    AddBoxedTitle("INTERFACE CONFIGURATION");
    AddSubTitle("Ethernet Configuration");
    ListEthernetInterfaces(image);
    AddBlankLines(2);
    AddSubTitle("Token-Ring Configuration");
    ListTokenRingInterfaces(image);
    AddBlankLines(2);
    AddSubTitle("FDDI Configuration");
    AddBlankLines(2);
    ListFDDIInterface(image);
    AddSubTitle("General Interface Configuration");
    ListGeneralInterfaces(image);
    AddBlankLines(2);
}

void CConfigListing::ListEthernetInterfaces(CSRAMFile* image)
{
    const UINT interfaces = listing::Count<CIFRECRecord>(image);
    if (interfaces == 0)
    {
        AddBlankLines(1);
        AddLine("* No Interface Configured To");
        AddLine("  Display Ethernet Configuration.");
        return;
    }
    bool anyEthernet = false;
    // A first pass only checks whether any interface has an Ethernet hardware type, so no table
    // heading prints for a router without Ethernet hardware.
    listing::ForEach<CIFRECRecord>(image, [&](UINT, const CIFRECRecord& record)
                                   { anyEthernet = anyEthernet || IsEthernet(record.get_hdw_type()); });
    if (!anyEthernet)
    {
        AddBlankLines(1);
        AddLine("* The Current Hardware Setup Does");
        AddLine("  Not Favour Ethernet Configuration.");
        return;
    }
    AddLine(Columns({{CString(), 37}, {"Netware IPX", 57}, {"IP"}}));
    AddLine(Columns({{"Interface", 12}, {"Media Type", 37}, {"Encapuslation", 57}, {"Encapsulation"}}));
    AddLine(Columns({{Dashes(10), 12}, {Dashes(23), 37}, {Dashes(16), 57}, {Dashes(15)}}));
    AddBlankLines(1);

    // The Ethernet record of an interface is the first one naming it.
    const bool anySettings = listing::Count<CIFETHRecord>(image) != 0;
    // Keyed by eth_ifc, which is matched below against instance - 1.
    std::map<int, const CIFETHRecord*> settings;
    listing::ForEach<CIFETHRecord>(image, [&](UINT, const CIFETHRecord& record)
                                   { settings.emplace(record.get_eth_ifc(), &record); });

    listing::ForEach<CIFRECRecord>(
        image,
        [&](UINT instance, const CIFRECRecord& record)
        {
            if (!IsEthernet(record.get_hdw_type()))
                return;
            const UINT number = instance - 1;
            // When the image has no Ethernet records at all, each Ethernet interface gets the two
            // default lines instead of a table row.
            if (!anySettings)
            {
                AddLine(Columns({{listing::Unsigned(number), 12}, {"Default Media Type"}}));
                AddLine(Columns({{CString(), 12}, {"is Hardware Dependent", 37}, {"-", 57}, {"-"}}));
                return;
            }
            const auto found = settings.find(static_cast<int>(number));
            // When some Ethernet records exist, an interface without its own record is skipped and
            // prints no line.
            if (found == settings.end())
                return;
            const CIFETHRecord& ethernet = *found->second;
            // The number column shows eth_ifc from the record, which the look-up makes equal to
            // instance - 1.
            const CString interfaceNumber = listing::Signed(ethernet.get_eth_ifc());
            const CString media = MediaText(ethernet.get_media());
            const CString ipFrame = IPFrameText(ethernet.get_version());
            // The IPX record is found by the 1-based instance, while the Ethernet record was found
            // by number; instance 3 uses Ethernet interface 2 and IPX instance 3.
            if (const CIPXINTRecord* ipx = listing::Find<CIPXINTRecord>(image, instance))
            {
                AddLine(Columns({{interfaceNumber, 12},
                                 {media, 37},
                                 {EthernetIPXText(ipx->get_xpi_encaps()), 57},
                                 {ipFrame}}));
            }
            else
            {
                // Without IPX the notice takes two lines, and the IP frame type moves to the
                // second one.
                AddLine(Columns({{interfaceNumber, 12}, {media, 37}, {"No IPX Interface"}}));
                AddLine(Columns({{CString(), 37}, {"Configured", 57}, {ipFrame}}));
            }
            AddBlankLines(1);
        });
}

void CConfigListing::ListTokenRingInterfaces(CSRAMFile* image)
{
    if (listing::Count<CIFRECRecord>(image) == 0)
    {
        AddBlankLines(1);
        AddLine("* No Interfaces Have Been");
        AddLine("  Configured For This Router.");
        return;
    }
    bool anyRing = false;
    // Each token-ring interface prints its lines with no heading or interface number; other
    // hardware types are skipped.
    listing::ForEach<CIFRECRecord>(
        image,
        [&](UINT instance, const CIFRECRecord& record)
        {
            if (!IsTokenRing(record.get_hdw_type()))
                return;
            anyRing = true;
            // The token-ring record at the same instance supplies the size and the flags: bit 1
            // set means 16 and bit 0 set means unshielded, so flags 0x0003 give 16 and Unshielded.
            if (const CIFTKRRecord* ring = listing::Find<CIFTKRRecord>(image, instance))
            {
                const WORD flags = ring->get_tkr_flags();
                AddLine(
                    RingSetting("Packet Size (INFO Field)", "= " + listing::Unsigned(ring->get_tkr_size())));
                AddLine(RingSetting("Speed", (flags & 0x0002) != 0 ? "= 16" : "= 4"));
                AddLine(RingSetting("Media", (flags & 0x0001) != 0 ? "= Unshielded" : "= Shielded"));
            }
            else
            {
                // Without a token-ring record, fixed default values print.
                AddLine(RingSetting("Packet Size (INFO Field)", "= 2052"));
                AddLine(RingSetting("Speed", "= 4 Mb/sec"));
                AddLine(RingSetting("Media", "= Shielded"));
            }
            if (const CIPXINTRecord* ipx = listing::Find<CIPXINTRecord>(image, instance))
                AddLine(
                    RingSetting("NetWare IPX Encapsualtion", "= " + TokenRingIPXText(ipx->get_xpi_encaps())));
            else
            {
                AddBlankLines(1);
                AddLine("* No IPX Interface Configuration Identified To");
                AddLine("  Display The Complete Token-Ring Configuration.");
            }
        });
    AddBlankLines(2);
    // The notice comes after the blank lines, and only when no interface had a token-ring type.
    if (!anyRing)
        AddLine("[NONE FOUND]");
}
