// The frame relay parts of the SERIAL LINE CONFIGURATION section: the
// permanent circuits (records 12/39 with their names 12/41), the protocol
// address translations (12/40) and the settings of each frame relay interface
// (12/38), or the router's fixed settings where the image has none.
//
// Look-ups by DLCI and by interface are grouped once per call. Instances
// missing between 1 and a count are skipped.
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingstrings.h"
#include "ambrel/listing/listingsupport.h"
#include "ambrel/listing/protocoladdress.h"
#include "sram/records/ifcs/interfacerecords.h"
#include "sram/records/wan/framerelayrecords.h"

#include <array>
#include <map>
#include <vector>

using listing::Columns;
using listing::Signed;
using listing::Unsigned;

namespace
{
// Ids loaded in this file but not in this table (1133, 1171, 1445) belong to other tables.
const CListingStringTable kFrameRelayStrings{
    {1191, "Size"},
    {1199, "Type"},
    {1360, "PERMENANT"},
    {1604, "* No PVCs Configured."},
    {1607, "Circuit Name"},
    {1608, "Circuit Number"},
    {1609, "Circuit Type"},
    {1610, "MULTICAST"},
    {1611, "Unkown"},
    {1612, "Rate (bps)"},
    {1613, "Burst"},
    {1615, "* No Protocol Address Have Found"},
    {1616, "  to be Configured."},
    {1617, "Protocol Address"},
    {1618, "IP"},
    {1619, "Corvane"},
    {1620, "AppleTalk I"},
    {1621, "AppleTalk II"},
    {1622, "IPX"},
};

// Short form of the listing's text look-up, for the helpers outside the class.
CString Text(UINT id)
{
    return CConfigListing::LoadText(id);
}

// ---- PVCs ----

// A line of a PVC block: the count (or nothing) in columns 0 to 9, the label
// from column 10 padded to 45, "= " and the value.
CString CircuitLine(const CString& first, UINT label, const CString& value)
{
    // The value is prefixed with the separator text 1133, so together they start at column 45,
    // after the padded label.
    return Columns({{first, 10}, {Text(label), 45}, {Text(1133) + value}});
}

CString CircuitType(const CFRPVCRecord& pvc)
{
    // Any nonzero attribute marks the circuit permanent before the DLCI is looked at; otherwise a
    // nonzero DLCI gives text 1610 and DLCI 0 gives 1611.
    if (pvc.get_fr_atrb() != 0)
        return Text(1360);
    return Text(pvc.get_fr_dlci() != 0 ? 1610 : 1611);
}

// The 32-bit values of a PVC print signed.
CString Signed32(DWORD value)
{
    // The cast reads the DWORD's bits as an int, so 0xFFFFFFFF prints as -1 and anything above
    // 0x7FFFFFFF prints negative.
    return Signed(static_cast<int>(value));
}

// ---- Protocol addresses ----

// The protocol codes in the order their groups are listed.
constexpr BYTE kProtocolOrder[] = {0, 4, 5, 7, 14, 22};
// The most address bytes read for a code 22 address.
constexpr WORD kAddressBytes = 32;

CString DecimalDigits(const CFRADDRecord& address, WORD limit)
{
    // Collects bytes up to the first zero or the limit, whichever comes first; bytes 49, 50, 0
    // with limit 32 keep two bytes.
    std::vector<BYTE> digits;
    for (WORD k = 0; k < limit; ++k)
    {
        const BYTE byte = address.get_fr_padd(k);
        if (byte == 0)
            break;
        digits.push_back(byte);
    }
    return listing::Printable(digits.data(), static_cast<UINT>(digits.size()));
}

// The label and the address of a protocol address record, by its code.
std::pair<CString, CString> ProtocolAddress(const CFRADDRecord& address)
{
    // The first six address bytes are copied for every code and handed to the formatter the code
    // selects.
    BYTE bytes[6];
    for (WORD k = 0; k < 6; ++k)
        bytes[k] = address.get_fr_padd(k);
    // Code 14 reads at most two digit bytes and code 22 up to 32, each stopping at a zero byte.
    switch (address.get_fr_prot())
    {
    case 0:
        return {Text(1618), listing::IPAddressText(bytes)};
    case 4:
        return {Text(1619), listing::PhaseIVAddressText(bytes)};
    case 7:
        return {Text(1622), listing::IPXAddressText(bytes)};
    case 14:
        return {Text(1620), DecimalDigits(address, 2)};
    case 22:
        return {Text(1621), DecimalDigits(address, kAddressBytes)};
    default:
        // Code 5 comes from other configurators: no label, no address.
        return {CString(), CString()};
    }
}

// ---- Interface settings ----

// The values of one settings block, in the order they print: the seven
// two-column lines (left, right), then the maximum and the total PVCs.
using SettingValues = std::array<CString, 16>;

// Labels use the same index as the values: pairs (0,1) to (12,13) share a line, and 14 and 15
// stand alone.
const char* const kSettingLabels[16] = {"LMI Enabled",
                                        "LMI DLCI",
                                        "LMI Type",
                                        "LMI Orphans OK",
                                        "Protocol Broadcast",
                                        "Congestion Monitoring",
                                        "Emulate Multicast",
                                        "CIR Monitoring",
                                        "PVCs P1 Allowed",
                                        "CIR Monitor Adjustment",
                                        "Timer T1 (seconds)",
                                        "Counter N1 increments",
                                        "LMI N2 Threshold",
                                        "LMI N3 Error Threshold Window",
                                        "Maximum PVCs Supported",
                                        "Total PVCs Supported"};

// The router's settings of an interface without a record.
const SettingValues kFixedSettings = {"= Yes", "= 3", "= REV1", "= Yes", "= Yes", "= Yes", "= Yes", "= No ",
                                      "= 8",   "= 1", "= 9",    "= 5",   "= 6",   "= 7",   "= 8",   "= 0"};

// Only the low two bits count: 1 is ANSI, 2 is REV1, and 0 or 3 print CCITT.
CString LmiType(WORD options)
{
    switch (options & 3)
    {
    case 1:
        return "= ANSI";
    case 2:
        return "= REV1";
    default:
        return "= CCITT";
    }
}

SettingValues SettingsOf(const CFRBLKRecord& r)
{
    // Each value already carries its "= ", so AddSettings prints it as is. The congestion line is
    // inverted: a set no-monitor flag prints No.
    auto yesNo = [](int flag) { return CString("= ") + (flag ? "Yes" : "No "); };
    auto number = [](WORD value) { return "= " + Unsigned(value); };
    return {yesNo(r.get_lmipres()),
            number(r.get_fr_lmid()),
            LmiType(r.get_fr_opts()),
            yesNo(r.get_orphnok()),
            yesNo(r.get_protbrd()),
            r.get_nocngmtr() ? CString("= No") : CString("= Yes "),
            r.get_multeml() ? CString("= Yes") : CString("= No "),
            r.get_circmtr() ? CString("= Yes") : CString("= No "),
            number(r.get_fr_P1()),
            number(r.get_fr_ciradj()),
            number(r.get_fr_T1()),
            number(r.get_fr_N1()),
            number(r.get_fr_N2()),
            number(r.get_fr_N3()),
            number(r.get_fr_P1()),
            number(r.get_fr_P1t())};
}

void AddSettings(CConfigListing& out, const SettingValues& values)
{
    // k runs 0, 2, ..., 12, giving seven lines: the left label at 0, its value at 21, the right
    // label at 40 and its value at 70.
    for (std::size_t k = 0; k < 14; k += 2)
        out.AddLine(Columns(
            {{kSettingLabels[k], 21}, {values[k], 40}, {kSettingLabels[k + 1], 70}, {values[k + 1]}}));
    out.AddBlankLines(3);
    // The two PVC totals follow after three blank lines, each value at column 25.
    out.AddLine(Columns({{kSettingLabels[14], 25}, {values[14]}}));
    out.AddLine(Columns({{kSettingLabels[15], 25}, {values[15]}}));
}
} // namespace

void CConfigListing::ListFrameRelayPVCs(CSRAMFile* image)
{
    // With no PVC records only the notice prints.
    if (listing::Count<CFRPVCRecord>(image) == 0)
    {
        AddLine(LoadText(1604));
        return;
    }
    AddLine(Columns({{LoadText(1171), 10}, {LoadText(1445)}}));
    // 8 dashes and 2 spaces end at column 10, under the second heading.
    AddLine(listing::Underline({{8, 2}, {70, 0}}));
    AddBlankLines(1);

    // The first name record of each DLCI, and the CIR adjustment of the first
    // interface record of each interface.
    std::map<WORD, CString> names;
    listing::ForEach<CFRNAMRecord>(
        image, [&](UINT, const CFRNAMRecord& name)
        { names.emplace(name.get_fr_dlci(), listing::Printable(name.get_fr_name())); });
    std::map<BYTE, WORD> adjustments;
    listing::ForEach<CFRBLKRecord>(
        image, [&](UINT, const CFRBLKRecord& frameRelay)
        { adjustments.emplace(frameRelay.get_fr_netn(), frameRelay.get_fr_ciradj()); });

    listing::ForEach<CFRPVCRecord>(image,
                                   [&](UINT instance, const CFRPVCRecord& pvc)
                                   {
                                       // The instance shows only on the block's first line,
                                       // because add empties it after printing that line.
                                       CString first = Unsigned(instance);
                                       auto add = [&](UINT label, const CString& value)
                                       {
                                           AddLine(CircuitLine(first, label, value));
                                           first.Empty();
                                       };
                                       const auto name = names.find(pvc.get_fr_dlci());
                                       // The name line prints only when a name record exists and
                                       // its text is not empty; otherwise the DLCI line becomes
                                       // the first line.
                                       if (name != names.end() && !name->second.IsEmpty())
                                           add(1607, name->second);
                                       add(1608, Unsigned(pvc.get_fr_dlci()));
                                       add(1609, CircuitType(pvc));
                                       add(1612, Signed32(pvc.get_fr_cir()));
                                       // A burst size of 0 is replaced by the CIR times the CIR
                                       // adjustment of the PVC's interface, for example 64000 × 2
                                       // = 128000. With no interface record for that interface the
                                       // size stays 0.
                                       DWORD size = pvc.get_fr_burst();
                                       if (size == 0)
                                       {
                                           const auto adjustment = adjustments.find(pvc.get_fr_netn());
                                           size = adjustment != adjustments.end()
                                                      ? pvc.get_fr_cir() * adjustment->second
                                                      : 0;
                                       }
                                       add(1191, Signed32(size));
                                       add(1613, Signed32(pvc.get_fr_excess()));
                                       AddBlankLines(1);
                                   });
}

void CConfigListing::AddFrameRelayAddressHeader()
{
    AddLine(Columns({{LoadText(1199), 12}, {LoadText(1617), 30}, {LoadText(1608)}}));
    AddLine(listing::Underline({{11, 1}, {17, 1}, {15, 0}}));
    AddBlankLines(1);
}

void CConfigListing::ListFrameRelayAddresses(CSRAMFile* image)
{
    if (listing::Count<CFRADDRecord>(image) == 0)
    {
        AddLine(LoadText(1615));
        AddLine(LoadText(1616));
        return;
    }
    // Pointers to the records are kept per protocol code, in image order, so each group can be
    // walked after the scan.
    std::map<BYTE, std::vector<const CFRADDRecord*>> byProtocol;
    listing::ForEach<CFRADDRecord>(image, [&](UINT, const CFRADDRecord& address)
                                   { byProtocol[address.get_fr_prot()].push_back(&address); });
    bool headed = false;
    // Groups print in kProtocolOrder, not in code order; records whose code is not in that list
    // are never printed.
    for (BYTE protocol : kProtocolOrder)
    {
        const auto group = byProtocol.find(protocol);
        if (group == byProtocol.end())
            continue;
        for (const CFRADDRecord* address : group->second)
        {
            // The header prints once, before the first row, so if no record has a listed code
            // neither the header nor any rows appear.
            if (!headed)
                AddFrameRelayAddressHeader();
            headed = true;
            const auto [label, text] = ProtocolAddress(*address);
            // Code 5 rows show only the DLCI, because ProtocolAddress gives them an empty label
            // and address.
            AddLine(Columns({{label, 12}, {text, 30}, {Unsigned(address->get_fr_dlci())}}));
            AddBlankLines(1);
        }
    }
}

void CConfigListing::ListFrameRelayInterfaces(CSRAMFile* image)
{
    const UINT interfaces = listing::Count<CIFRECRecord>(image);
    if (interfaces == 0)
    {
        AddBlankLines(1);
        AddLine("* No Interfaces Have Been Configured To");
        AddLine("  Display Frame-Relay Information.");
        return;
    }
    AddSubTitle("Frame Relay Interface Configuration");
    AddBlankLines(1);
    // With no frame relay records the fixed settings print once, without an interface heading.
    if (listing::Count<CFRBLKRecord>(image) == 0)
        AddSettings(*this, kFixedSettings);
    else
    {
        // std::map keeps interface numbers ascending, which the break below relies on.
        std::map<UINT, std::vector<const CFRBLKRecord*>> byInterface;
        listing::ForEach<CFRBLKRecord>(image, [&](UINT, const CFRBLKRecord& frameRelay)
                                       { byInterface[frameRelay.get_fr_netn()].push_back(&frameRelay); });
        // Only interfaces the image has (numbers below the interface count).
        for (const auto& [number, records] : byInterface)
        {
            // Interfaces count from 0, so number 3 needs at least four interface records; since
            // the numbers rise, the first number that is too large ends the loop.
            if (number >= interfaces)
                break;
            // Each record of an interface prints its own headed block, so two records for one
            // interface give two blocks with the same heading.
            for (const CFRBLKRecord* frameRelay : records)
            {
                const CString heading = "Interface = " + Unsigned(number);
                AddLine(heading);
                // The underline is as long as the heading: "Interface = 3" gets 13 equals signs.
                AddLine(CString('=', heading.GetLength()));
                AddBlankLines(1);
                AddSettings(*this, SettingsOf(*frameRelay));
                AddBlankLines(2);
            }
        }
    }
    AddBlankLines(2);
}
