// The ISDN section: the dial circuits of the ISDN address map (record 2/27)
// and, per ISDN interface and line, the interface parameters (12/70) and the
// line parameters (12/71), or the router's defaults where the image has none.
//
// Byte fields print their non-zero bytes in order, made printable.
// Instances missing between 1 and a count are skipped.
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingstrings.h"
#include "ambrel/listing/listingsupport.h"
#include "sram/records/sys/systemrecords.h"
#include "sram/records/wan/isdnelementrecords.h"
#include "sram/records/wan/wanoptionrecords.h"

#include <vector>

using listing::Columns;
using listing::Setting;
using listing::Unsigned;

namespace
{
const CListingStringTable kIsdnStrings{
    {1249, "None"},
    {1283, "Address Assigned Name"},
    {1284, "Dial Address"},
    {1285, "* No ISDN Dial Circuits"},
    {1286, "  Have Been Configured."},
    {1287, "Subdial Network Address"},
    {1288, "ISDN Circuit Mapping Configuration"},
    {1289, "ISDN Configuration"},
    {1248, "Interface"},
    {1445, "Configuration"},
    {1580, "ISDN Interface Configuration"},
    {1581, "Local Network Address Name"},
    {1582, "Unassigned"},
    {1583, "Maximum Frame-Size in Bytes"},
    {1584, "Outbound Call Address Timeout"},
    {1585, "Maximum Restries to Non-Responding Address"},
    {1586, "Switch Variant"},
    {1587, "ETSI NET3"},
    {1588, "AUTO TEI"},
    {1589, "Automatic"},
    {1590, "PS1 Detect"},
    {1591, "AT&T 5ESS"},
    {1592, "AT&T 5ESS, Multipoint"},
    {1593, "NT DMS-100"},
    {1594, "DBP 1TR6"},
    {1595, "NTT INSnet64"},
    {1596, "US National ISDN-1"},
    {1597, "DN0 (Directort Number 0)"},
    {1598, "DN1 (Directory Number  1)"},
    {1599, "SPID For B-Channel "},
    {1600, "SPID"},
    {1601, "TEI"},
    {1602, "TEI for B-Channel"},
    {1892, "VN3"},
    {1893, "AUSTEL"},
};

// Columns of the interface blocks (labels at 14, "= " at 58) and of the line
// blocks ("= " at 40).
constexpr WORD kLabelColumn = 14;
constexpr WORD kInterfaceValueColumn = 58;
constexpr WORD kLineValueColumn = 40;

CString Text(UINT id)
{
    return CConfigListing::LoadText(id);
}

// A line: the first column's text, the label at column 14 and "= " at the
// value column, then the value.
CString BlockLine(const CString& first, const CString& label, WORD valueColumn, const CString& value)
{
    // Text 1133 is joined onto the front of the value rather than given its own cell, so it and
    // the value start together at valueColumn. The first cell is usually empty, which leaves only
    // the label and value on the line.
    return Columns({{first, kLabelColumn}, {label, valueColumn}, {Text(1133) + value}});
}

// A byte array of the line record shown as characters: every byte in order,
// a zero byte adding nothing.
template <class Get> CString Characters(WORD length, Get get)
{
    // The record exposes these bytes only one index at a time, so they are copied into one
    // contiguous buffer. Zero bytes are copied too; Printable receives the buffer's pointer and
    // full length.
    std::vector<BYTE> bytes;
    for (WORD index = 0; index < length; ++index)
        bytes.push_back(get(index));
    return listing::Printable(bytes.data(), static_cast<UINT>(bytes.size()));
}

// Maps the switch-model byte to its name. Only model 0 looks at the multipoint byte: 0 with
// multipoint 0 gives 1591, and 0 with any non-zero multipoint gives 1592. Model 7, and any model
// above 8, falls through to the fixed default text.
CString SwitchVariantName(BYTE variant, BYTE multipoint)
{
    switch (variant)
    {
    case 0:
        return Text(multipoint != 0 ? 1592 : 1591);
    case 1:
        return Text(1593);
    case 2:
        return Text(1587);
    case 3:
        return Text(1594);
    case 4:
        return Text(1595);
    case 5:
        return Text(1596);
    case 6:
        return Text(1892);
    case 8:
        return Text(1893);
    default:
        return "Switch variant not listed";
    }
}

// The text of a TEI byte: 240 automatic, 241 none; every other value as its
// number, right-aligned in two characters.
CString TeiText(BYTE tei)
{
    if (tei == 240)
        return Text(1589);
    if (tei == 241)
        return Text(1249);
    // With "%2d", 5 prints as " 5" and 64 as "64". A value of 100 or more, such as 200, takes
    // three characters.
    CString text;
    text.Format("%2d", static_cast<int>(tei));
    return text;
}

// Printed only when the image holds no interface records. The four values are fixed literals, not
// read from the image. Setting is used instead of BlockLine, so no instance number appears in
// front.
void AddInterfaceDefaults(CConfigListing& out)
{
    out.AddBlankLines(1);
    out.AddLine(Setting(Text(1581), kInterfaceValueColumn, Text(1582)));
    out.AddLine(Setting(Text(1583), kInterfaceValueColumn, "2048"));
    out.AddLine(Setting(Text(1584), kInterfaceValueColumn, "180"));
    out.AddLine(Setting(Text(1585), kInterfaceValueColumn, "2"));
}

// Printed only when the image holds no line records. These lines put their values at column 20,
// not at kLineValueColumn, and show just the switch variant and the TEI.
void AddLineDefaults(CConfigListing& out)
{
    out.AddBlankLines(2);
    out.AddLine(Setting(Text(1586), 20, Text(1587)));
    out.AddLine(Setting(Text(1588), 20, Text(1589)));
}

void AddInterfaceBlock(CConfigListing& out, const CISDNBLKRecord& isdn)
{
    const WORD column = kInterfaceValueColumn;
    // The number in the first column is the record's own is_netn field, not the instance number
    // from ForEach. The three lines after it leave that column empty.
    out.AddLine(BlockLine(Unsigned(isdn.get_is_netn()), Text(1581), column,
                          listing::Printable(isdn.get_is_myname())));
    out.AddLine(BlockLine(CString(), Text(1583), column, Unsigned(isdn.get_is_framesize())));
    out.AddLine(BlockLine(CString(), Text(1584), column, Unsigned(isdn.get_is_nratmo())));
    out.AddLine(BlockLine(CString(), Text(1585), column, Unsigned(isdn.get_is_nratries())));
    out.AddBlankLines(1);
}

void AddLineBlock(CConfigListing& out, const CISDNBLK1Record& line)
{
    const WORD column = kLineValueColumn;
    const BYTE variant = line.get_swv_model();
    out.AddLine(BlockLine(Unsigned(line.get_is_netn()), Text(1586), column,
                          SwitchVariantName(variant, line.get_multipt())));
    // Models 0 and 4 show no directory numbers; every other model shows both DN0 and DN1, 20 bytes
    // each.
    if (variant != 0 && variant != 4)
    {
        out.AddLine(BlockLine(CString(), Text(1597), column,
                              Characters(20, [&](WORD k) { return line.get_dn0(k); })));
        out.AddLine(BlockLine(CString(), Text(1598), column,
                              Characters(20, [&](WORD k) { return line.get_dn1(k); })));
    }
    // SPID 1 is read once here because two different branches below print it.
    const CString spid1 = Characters(21, [&](WORD k) { return line.get_spid_1(k); });
    // Models 1 and 5 list two numbered SPIDs. Model 0 lists one unnumbered SPID only when multipt
    // is exactly 1; every other case lists none.
    if (variant == 1 || variant == 5)
    {
        out.AddLine(BlockLine(CString(), Text(1599) + "1", column, spid1));
        out.AddLine(BlockLine(CString(), Text(1599) + "2", column,
                              Characters(21, [&](WORD k) { return line.get_spid_2(k); })));
    }
    else if (variant == 0 && line.get_multipt() == 1)
        out.AddLine(BlockLine(CString(), Text(1600), column, spid1));
    // Models 0, 2 and 4 print one TEI line from sigtei(0). All others print two lines under the
    // same label, from sigtei(0) and sigtei(1). For example, model 1 with sigtei bytes 240 and 7
    // gives "Automatic" and " 7".
    if (variant == 0 || variant == 2 || variant == 4)
        out.AddLine(BlockLine(CString(), Text(1601), column, TeiText(line.get_sigtei(0))));
    else
    {
        out.AddLine(BlockLine(CString(), Text(1602), column, TeiText(line.get_sigtei(0))));
        out.AddLine(BlockLine(CString(), Text(1602), column, TeiText(line.get_sigtei(1))));
    }
    out.AddLine(BlockLine(CString(), Text(1590), column, listing::EnabledText(line.get_is_ps1() != 0)));
    out.AddBlankLines(2);
}
} // namespace

void CConfigListing::ListISDN(CSRAMFile* image)
{
    // The circuit map is printed before the interface and line parameters, each under its own
    // subtitle.
    AddBoxedTitle(LoadText(1289));
    AddSubTitle(LoadText(1288));
    ListISDNCircuitMap(image);
    AddBlankLines(2);
    AddSubTitle(LoadText(1580));
    ListISDNInterfaces(image);
    AddBlankLines(3);
}

void CConfigListing::ListISDNCircuitMap(CSRAMFile* image)
{
    // With no circuit records the section is a two-line notice with no column header.
    if (listing::Count<CCIRMAPRecord>(image) == 0)
    {
        AddLine(LoadText(1285));
        AddLine(LoadText(1286));
        return;
    }
    AddLine(Columns({{LoadText(1171), 8}, {LoadText(1283), 34}, {LoadText(1284), 51}, {LoadText(1287)}}));
    AddLine(listing::Underline({{6, 2}, {24, 2}, {15, 2}, {26, 0}}));
    AddBlankLines(1);
    listing::ForEach<CCIRMAPRecord>(image,
                                    [&](UINT instance, const CCIRMAPRecord& circuit)
                                    {
                                        // The first column is the instance number passed in by
                                        // ForEach. A blank line follows every circuit.
                                        AddLine(Columns({{Unsigned(instance), 8},
                                                         {listing::Printable(circuit.get_is_asign()), 34},
                                                         {listing::Printable(circuit.get_is_dial()), 51},
                                                         {listing::Printable(circuit.get_is_subdial())}}));
                                        AddBlankLines(1);
                                    });
}

void CConfigListing::ListISDNInterfaces(CSRAMFile* image)
{
    // Both counts are taken before anything is printed, because the defaults for a missing kind
    // appear above the shared header. For example, with 0 interfaces and 3 lines: interface
    // defaults, then the header, then three line blocks. With both counts zero, only the two
    // default groups print and the header is left out.
    const UINT interfaces = listing::Count<CISDNBLKRecord>(image);
    const UINT lines = listing::Count<CISDNBLK1Record>(image);
    if (interfaces == 0)
        AddInterfaceDefaults(*this);
    if (lines == 0)
        AddLineDefaults(*this);
    if (interfaces != 0 || lines != 0)
    {
        AddLine(Columns({{LoadText(1248), kLabelColumn}, {LoadText(1445)}}));
        AddLine(listing::Underline({{12, 2}, {66, 0}}));
    }
    if (interfaces != 0)
    {
        AddBlankLines(2);
        listing::ForEach<CISDNBLKRecord>(image, [&](UINT, const CISDNBLKRecord& isdn)
                                         { AddInterfaceBlock(*this, isdn); });
    }
    if (lines != 0)
    {
        AddBlankLines(3);
        listing::ForEach<CISDNBLK1Record>(image, [&](UINT, const CISDNBLK1Record& line)
                                          { AddLineBlock(*this, line); });
    }
}
