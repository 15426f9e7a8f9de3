// The X.25 section (block 15): address translations, protocols, permanent
// virtual circuits, and the national personality's option flags, timers and
// sizes and its summary. The personality is read from instance 1 of each
// record; a missing record prints the router's default or "DEFAULT".
//
// Address arrays print their non-zero bytes in order, made printable.
// Instances missing between 1 and a count are skipped.
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingstrings.h"
#include "ambrel/listing/listingsupport.h"
#include "ambrel/listing/protocoladdress.h"
#include "sram/records/x25/x25records.h"

#include <utility>

using listing::Columns;
using listing::Setting;
using listing::Unsigned;

namespace
{
const CListingStringTable kX25Strings{
    {1248, "Interface"},
    {1249, "None"},
    {1271, "ON"},
    {1272, "OFF"},
    {1445, "Configuration"},
    {1471, "Maximum"},
    {1533, "Default"},
    {1618, "IP"},
    {1622, "IPX"},
    {1658, "LOW"},
    {1659, "HIGH"},
    {1713, "X.25 Configuration"},
    {1714, "X.25 Address Translation Configuration"},
    {1715, "* No X.25 Address Translation"},
    {1716, "  Definitions Found."},
    {1717, "Protocol Number"},
    {1718, "Protcol Address"},
    {1719, "X.25 Address"},
    {1720, "-> "},
    {1721, "Corvane"},
    {1722, "X.25 Protocols Configuration"},
    {1723, "* No X.25 Protocols Configured."},
    {1724, "Window Size"},
    {1725, "Default Packet Size"},
    {1726, "Maximum Packet Size"},
    {1727, "Idle Time"},
    {1728, "X.25 Permanent Virtual Circuits Configuration"},
    {1729, "* No X.25 PVCs Configured."},
    {1730, "Packet Size"},
    {1731, "L3 Channel"},
    {1732, "X.25 National Personality Configuration"},
    {1733, "Follow CCITT"},
    {1734, "OSI 1984"},
    {1735, "OSI 1988"},
    {1736, "Clear W/Diag"},
    {1737, "Reset W/Diag"},
    {1738, "Restart W/Diag"},
    {1739, "Request Reserve Charges"},
    {1740, "Accept Reverse Charges"},
    {1741, "Allow Packet Restarts"},
    {1742, "Suppress Calling Addresses"},
    {1743, "Suppress Cause Fields"},
    {1744, "Suppress Frame Idle Restarts"},
    {1745, "Frame Extended Sequence Mode"},
    {1746, "Packet Extended Sequence Mode"},
    {1747, "Use Multi-link Addresses"},
    {1748, "Disabled Interface Resets"},
    {1749, "Incoming Calls Barred"},
    {1750, "Outgoing Calls Barred"},
    {1751, "Throughput Negotiation"},
    {1752, "Flow Control Negotiation"},
    {1753, "DDN Address Translation"},
    {1754, "Call Request Timer [decaseconds]"},
    {1755, "Clear Request Timer [decaseconds]"},
    {1756, "Retries"},
    {1757, "Reset Request Timer [decaseconds]"},
    {1758, "Restart Request Timer [decaseconds]"},
    {1759, "T1 Timer [seconds]"},
    {1760, "N2 Timeouts"},
    {1761, "T2 Timer [seconds]"},
    {1762, "DP Timer [milliseconds]"},
    {1763, "Standrad Version"},
    {1764, "Network Type"},
    {1765, "CCITT"},
    {1766, "DDN"},
    {1767, "Disconnect Procedure"},
    {1768, "Passive"},
    {1769, "Active"},
    {1770, "Frame Size"},
    {1771, "Packet"},
    {1772, "Node Address"},
    {1773, "Maximum Calls Out"},
    {1774, "Maximum Retries"},
    {1775, "Default Window"},
    {1776, "SVC Idle"},
    {1777, "National Personality"},
    {1778, "GTE Telenet"},
    {1779, "DOD Defence Data Network"},
    {1780, "Private"},
    {1781, "DTE"},
    {1782, "DCE"},
    {1783, "PVC"},
    {1784, "Inbound"},
    {1785, "Outbound"},
    {1786, "Two-Way"},
    {1787, "Throughput Class in bps Inbound"},
    {1788, "Throughput Class in bps Outbound"},
    {1789, "X.25 National Personality Summary "},
    {1790, "X.25 National Personality Detailed Configuration"},
};

// Shorthand for CConfigListing::LoadText, used where ids are passed in bulk.
CString Text(UINT id)
{
    return CConfigListing::LoadText(id);
}

// Every address getter in this file is read at indexes 0 to 17.
constexpr WORD kAddressBytes = 18;
// Value shown for a personality setting whose record is missing when no router default number is
// given.
const char* const kDefault = "DEFAULT";

// An 18-byte address array: its non-zero bytes in order.
template <class Get> CString AddressText(Get get)
{
    // get is any callable taking a WORD index and returning a byte. The lambdas here wrap a
    // record's indexed address getter, so one helper serves the translation, PVC and node
    // addresses.
    BYTE bytes[kAddressBytes];
    for (WORD k = 0; k < kAddressBytes; ++k)
        bytes[k] = get(k);
    return listing::Printable(bytes, kAddressBytes);
}

// The protocol name and address of a translation; neither for a protocol
// without one. A phase IV address is read as the frame relay table reads it.
std::pair<CString, CString> TranslationProtocol(const CXADTRRecord& translation)
{
    // The first six address bytes are copied whatever the protocol; only the decoding below
    // depends on it.
    BYTE bytes[6];
    for (WORD k = 0; k < 6; ++k)
        bytes[k] = translation.get_sr_paddr(k);
    // Protocol 0 decodes as IP, 7 as IPX and 4 as the Corvane phase IV address. Any other protocol
    // leaves both columns empty.
    switch (translation.get_sr_proto())
    {
    case 0:
        return {Text(1618), listing::IPAddressText(bytes)};
    case 7:
        return {Text(1622), listing::IPXAddressText(bytes)};
    case 4:
        return {Text(1721), listing::PhaseIVAddressText(bytes)};
    default:
        return {CString(), CString()};
    }
}

// A value of the record's instance 1, or the text given when it is missing.
template <class Record, class Get> CString ValueOr(CSRAMFile* image, const CString& missing, Get get)
{
    // Only instance 1 is consulted, and get is called only when that record exists.
    const Record* record = listing::Find<Record>(image, 1);
    return record != NULL ? get(*record) : missing;
}

// A timer in decaseconds followed by its retries, as "18[2 Retries]".
template <class Timer, class Retries> CString TimerWithRetries(CSRAMFile* image, const char* defaultTimer)
{
    // The timer and its retries are separate records, and each falls back on its own. A missing
    // timer with default "18" and retries 3 gives "18[3 Retries]"; a missing retries record prints
    // 2.
    const CString timer =
        ValueOr<Timer>(image, defaultTimer, [](const Timer& r) { return Unsigned(r.get_sr_timer()); });
    const Retries* retries = listing::Find<Retries>(image, 1);
    CString text;
    text.Format("[%u %s]", retries != NULL ? static_cast<unsigned>(retries->get_sr_retry()) : 2u,
                static_cast<LPCTSTR>(Text(1756)));
    return timer + text;
}

// A line of the table sub-sections: the count (or nothing) in columns 1 to
// 10, the label padded to 35, "= " and the value.
CString TableLine(const CString& first, UINT label, const CString& value)
{
    return Columns({{first, 10}, {Text(label), 35}, {Text(1133) + value}});
}

// A line with two labelled values: the label padded to 40, the first sub-label
// padded to 50 and its value, then from 60 the second sub-label padded to 70
// and its value.
CString PairLine(UINT label, WORD labelWidth, UINT first, WORD firstWidth, const CString& firstValue,
                 WORD secondAt, UINT second, WORD secondWidth, const CString& secondValue)
{
    // Each Columns entry is padded to the width given, and the last entry is not padded. The
    // details lines pass widths 40, 50, 60 and 70, while ChannelRange passes 30, 40, 50 and 60.
    return Columns({{Text(label), labelWidth},
                    {Text(first), firstWidth},
                    {Text(1133) + firstValue, secondAt},
                    {Text(second), secondWidth},
                    {Text(1133) + secondValue}});
}

// The low and high channels come from two record types, each falling back to its own default
// independently. A missing high record with a present low one shows the stored low beside the
// default high.
template <class Low, class High>
CString ChannelRange(CSRAMFile* image, UINT label, const char* defaultLow, const char* defaultHigh)
{
    const CString low =
        ValueOr<Low>(image, defaultLow, [](const Low& r) { return Unsigned(r.get_sr_chann()); });
    const CString high =
        ValueOr<High>(image, defaultHigh, [](const High& r) { return Unsigned(r.get_sr_chann()); });
    return PairLine(label, 30, 1658, 40, low, 50, 1659, 60, high);
}
} // namespace

// Any set bit of the mask gives the ON text, so a multi-bit mask reads ON if even one of its bits
// is set.
CString CConfigListing::GetOnOffText(DWORD bits, DWORD mask)
{
    return LoadText((bits & mask) != 0 ? 1271 : 1272);
}

// Six subsections, each separated by one blank line; the order here is the order in the output.
void CConfigListing::ListX25(CSRAMFile* image)
{
    AddBlankLines(2);
    AddBoxedTitle(LoadText(1713));
    AddBlankLines(1);
    ListX25AddressTranslation(image);
    AddBlankLines(1);
    ListX25Protocols(image);
    AddBlankLines(1);
    ListX25PVCs(image);
    AddBlankLines(1);
    ListX25PersonalityFlags(image);
    AddBlankLines(1);
    ListX25PersonalityDetails(image);
    AddBlankLines(1);
    ListX25PersonalitySummary(image);
    AddBlankLines(3);
}

void CConfigListing::ListX25AddressTranslation(CSRAMFile* image)
{
    AddSubTitle(LoadText(1714));
    AddBlankLines(1);
    // With no translations, two text lines form the message and the table header is skipped.
    if (listing::Count<CXADTRRecord>(image) == 0)
    {
        AddLine(LoadText(1715));
        AddLine(LoadText(1716));
        AddBlankLines(3);
        return;
    }
    AddLine(Columns({{LoadText(1171), 7},
                     {LoadText(1248), 20},
                     {LoadText(1717), 37},
                     {LoadText(1718), 57},
                     {LoadText(1719)}}));
    AddLine(listing::Underline({{6, 1}, {12, 1}, {16, 1}, {19, 1}, {20, 0}}));
    AddBlankLines(1);
    listing::ForEach<CXADTRRecord>(
        image,
        [&](UINT instance, const CXADTRRecord& translation)
        {
            // For an unknown protocol, name and address are empty, but the arrow and the X.25
            // address are still printed in their columns.
            const auto [name, address] = TranslationProtocol(translation);
            AddLine(Columns({{Unsigned(instance), 7},
                             {Unsigned(translation.get_sr_iface()), 20},
                             {name, 37},
                             {address, 57},
                             {LoadText(1720), 60},
                             {AddressText([&](WORD k) { return translation.get_sr_xaddr(k); })}}));
            AddBlankLines(1);
        });
}

void CConfigListing::ListX25Protocols(CSRAMFile* image)
{
    AddSubTitle(LoadText(1722));
    AddBlankLines(1);
    if (listing::Count<CXPROTRecord>(image) == 0)
    {
        AddLine(LoadText(1723));
        AddBlankLines(3);
        return;
    }
    AddLine(Columns({{LoadText(1171), 10}, {LoadText(1445)}}));
    AddLine(listing::Underline({{9, 1}, {70, 0}}));
    AddBlankLines(1);
    // Each protocol prints as a five-line block whose first line carries the instance number.
    listing::ForEach<CXPROTRecord>(
        image,
        [&](UINT instance, const CXPROTRecord& protocol)
        {
            AddLine(TableLine(Unsigned(instance), 1717, Unsigned(protocol.get_sr_proto())));
            AddLine(TableLine(CString(), 1724, Unsigned(protocol.get_sr_wsize())));
            AddLine(TableLine(CString(), 1725, Unsigned(protocol.get_sr_dpsize())));
            AddLine(TableLine(CString(), 1726, Unsigned(protocol.get_sr_mpsize())));
            AddLine(TableLine(CString(), 1727, Unsigned(protocol.get_sr_idle())));
            AddBlankLines(1);
        });
    AddBlankLines(3);
}

void CConfigListing::ListX25PVCs(CSRAMFile* image)
{
    AddSubTitle(LoadText(1728));
    AddBlankLines(1);
    if (listing::Count<CXPVCRecord>(image) == 0)
    {
        AddLine(LoadText(1729));
        AddBlankLines(3);
        return;
    }
    AddLine(Columns({{LoadText(1171), 10}, {LoadText(1445)}}));
    AddLine(listing::Underline({{9, 1}, {70, 0}}));
    AddBlankLines(1);
    // Each PVC prints as a six-line block. The destination address goes through the same 18-byte
    // AddressText as translations.
    listing::ForEach<CXPVCRecord>(
        image,
        [&](UINT instance, const CXPVCRecord& pvc)
        {
            AddLine(TableLine(Unsigned(instance), 1248, Unsigned(pvc.get_sr_iface())));
            AddLine(TableLine(CString(), 1717, Unsigned(pvc.get_sr_proto())));
            AddLine(TableLine(CString(), 1724, Unsigned(pvc.get_sr_wsize())));
            AddLine(TableLine(CString(), 1730, Unsigned(pvc.get_sr_psize())));
            AddLine(TableLine(CString(), 1731, Unsigned(pvc.get_sr_chann())));
            AddLine(TableLine(CString(), 1719, AddressText([&](WORD k) { return pvc.get_sr_daddr(k); })));
            AddBlankLines(1);
        });
    AddBlankLines(3);
}

void CConfigListing::ListX25PersonalityFlags(CSRAMFile* image)
{
    AddSubTitle(LoadText(1732));
    AddBlankLines(2);
    // A missing record makes its word 0, so every option read from it prints OFF.
    const CXNPBITSRecord* enabled = listing::Find<CXNPBITSRecord>(image, 1);
    const CXHSBITSRecord* settings = listing::Find<CXHSBITSRecord>(image, 1);
    const DWORD e = enabled != NULL ? enabled->get_sr_enab() : 0;
    const DWORD s = settings != NULL ? settings->get_sr_set() : 0;
    struct Option
    {
        UINT label;
        bool fromSettings;
        DWORD mask;
    };
    // Each row names a label, whether its bit is in the settings word or the enabled word, and the
    // mask. Rows print in table order, not bit order, and four rows (1748, 1749, 1750, 1753) read
    // the settings word.
    static const Option kOptions[] = {
        {1733, false, 0x1},    {1734, false, 0x80},  {1735, false, 0x100},  {1736, false, 0x2},
        {1737, false, 0x20},   {1738, false, 0x40},  {1739, false, 0x200},  {1740, false, 0x400},
        {1741, false, 0x1000}, {1742, false, 0x800}, {1743, false, 0x8000}, {1744, false, 0x10000},
        {1745, false, 0x4},    {1746, false, 0x10},  {1747, false, 0x8},    {1748, true, 0x4},
        {1749, true, 0x1},     {1750, true, 0x2},    {1751, false, 0x2000}, {1752, false, 0x4000},
        {1753, true, 0x8},
    };
    for (const Option& option : kOptions)
        AddLine(Setting(Text(option.label), 32, GetOnOffText(option.fromSettings ? s : e, option.mask)));
}

void CConfigListing::ListX25PersonalityDetails(CSRAMFile* image)
{
    AddBlankLines(1);
    AddSubTitle(LoadText(1790));
    AddBlankLines(1);
    // The call request timer falls back to "20" and has no retries part, unlike the three timers
    // below it.
    AddLine(Setting(Text(1754), 40,
                    ValueOr<CXNPCALRRecord>(
                        image, "20", [](const CXNPCALRRecord& r) { return Unsigned(r.get_sr_timer()); })));
    // Clear, reset and restart timers each fall back to "18", with retries from their own record
    // or 2.
    AddLine(Setting(Text(1755), 40, TimerWithRetries<CXNPCLRTRecord, CXNPCLRRRecord>(image, "18")));
    AddLine(Setting(Text(1757), 40, TimerWithRetries<CXNPRSTTRecord, CXNPRSTRRecord>(image, "18")));
    AddLine(Setting(Text(1758), 40, TimerWithRetries<CXNPRESTRecord, CXNPRESRRecord>(image, "18")));
    AddLine(Setting(Text(1759), 40,
                    ValueOr<CXNPT1TRecord>(image, kDefault,
                                           [](const CXNPT1TRecord& r)
                                           {
                                               // Seconds and hundredths.
                                               CString text;
                                               // Whole seconds, then hundredths padded to two
                                               // digits: timer 3 with fraction 5 prints "3.05".
                                               text.Format("%u.%02u", static_cast<unsigned>(r.get_sr_timer()),
                                                           static_cast<unsigned>(r.get_sr_timerf()));
                                               return text;
                                           })));
    AddLine(Setting(Text(1760), 40,
                    ValueOr<CXNPN2TORecord>(
                        image, kDefault, [](const CXNPN2TORecord& r) { return Unsigned(r.get_sr_tout()); })));
    AddLine(Setting(Text(1761), 40,
                    ValueOr<CXNPT2TRecord>(
                        image, kDefault, [](const CXNPT2TRecord& r) { return Unsigned(r.get_sr_timer()); })));
    AddLine(Setting(Text(1762), 40,
                    ValueOr<CXNPDPTRecord>(
                        image, kDefault, [](const CXNPDPTRecord& r) { return Unsigned(r.get_sr_timer()); })));
    AddLine(Setting(Text(1763), 40,
                    ValueOr<CXNPSTDVRecord>(
                        image, kDefault, [](const CXNPSTDVRecord& r) { return Unsigned(r.get_sr_ver()); })));
    // Network type 0 is CCITT; any other stored value prints DDN.
    AddLine(Setting(Text(1764), 40,
                    ValueOr<CXNPNETTRecord>(image, kDefault,
                                            [](const CXNPNETTRecord& r)
                                            { return Text(r.get_sr_ntype() == 0 ? 1765 : 1766); })));
    // Disconnect procedure 0 is Passive; any other stored value prints Active.
    AddLine(Setting(Text(1767), 40,
                    ValueOr<CXNPDISCRecord>(image, kDefault,
                                            [](const CXNPDISCRecord& r)
                                            { return Text(r.get_sr_dproc() == 0 ? 1768 : 1769); })));
    // One line carries both window sizes, frame then packet, each defaulting to "DEFAULT"
    // independently.
    AddLine(
        PairLine(1724, 40, 1770, 50,
                 ValueOr<CXNPFWSRecord>(image, kDefault,
                                        [](const CXNPFWSRecord& r) { return Unsigned(r.get_sr_wsize()); }),
                 60, 1771, 70,
                 ValueOr<CXNPPWSRecord>(image, kDefault,
                                        [](const CXNPPWSRecord& r) { return Unsigned(r.get_sr_wsize()); })));
    // The default and maximum packet sizes come from separate records and share one line.
    AddLine(
        PairLine(1730, 40, 1533, 50,
                 ValueOr<CXNPPDSRecord>(image, kDefault,
                                        [](const CXNPPDSRecord& r) { return Unsigned(r.get_sr_psize()); }),
                 60, 1471, 70,
                 ValueOr<CXNPPMSRecord>(image, kDefault,
                                        [](const CXNPPMSRecord& r) { return Unsigned(r.get_sr_psize()); })));
}

void CConfigListing::ListX25PersonalitySummary(CSRAMFile* image)
{
    AddBlankLines(1);
    AddSubTitle(LoadText(1789));
    AddBlankLines(1);
    // A missing node address record prints text 1249 instead of an address.
    AddLine(Setting(Text(1772), 30,
                    ValueOr<CXADDRRecord>(image, Text(1249),
                                          [](const CXADDRRecord& r) {
                                              return AddressText([&](WORD k) { return r.get_sr_addr(k); });
                                          })));
    AddLine(Setting(Text(1773), 30,
                    ValueOr<CXCALLSORecord>(
                        image, "4", [](const CXCALLSORecord& r) { return Unsigned(r.get_sr_ocall()); })));
    AddLine(Setting(Text(1774), 30,
                    ValueOr<CXMAXRETRecord>(
                        image, "4", [](const CXMAXRETRecord& r) { return Unsigned(r.get_sr_maxrt()); })));
    AddLine(Setting(Text(1775), 30,
                    ValueOr<CXDEFWSRecord>(
                        image, "2", [](const CXDEFWSRecord& r) { return Unsigned(r.get_sr_defws()); })));
    AddLine(Setting(Text(1776), 30,
                    ValueOr<CXVCIDLRecord>(
                        image, "30", [](const CXVCIDLRecord& r) { return Unsigned(r.get_sr_vcidl()); })));

    // A missing personality record counts as type 0. Type 0 is GTE Telenet, 1 is DOD, and any
    // other value is Private.
    const CXNATPERRecord* personality = listing::Find<CXNATPERRecord>(image, 1);
    const BYTE type = personality != NULL ? personality->get_sr_type() : 0;
    const CXDTEDCERecord* side = listing::Find<CXDTEDCERecord>(image, 1);
    // A missing side record counts as DTE; when present, only the value 1 means DTE and anything
    // else means DCE. Type 2 with side 0 prints "Private[DCE]".
    const bool dte = side == NULL || side->get_sr_dtdc() == 1;
    CString bracket;
    bracket.Format("[%s]", static_cast<LPCTSTR>(LoadText(dte ? 1781 : 1782)));
    AddLine(Setting(Text(1777), 30, LoadText(type == 0 ? 1778 : type == 1 ? 1779 : 1780) + bracket));

    // Ranges print in the order PVC, Inbound, Two-Way, Outbound. Only the two-way range has
    // nonzero defaults, 1 to 64.
    AddLine(ChannelRange<CXPVCLRecord, CXPVCHRecord>(image, 1783, "0", "0"));
    AddLine(ChannelRange<CXIVCLRecord, CXIVCHRecord>(image, 1784, "0", "0"));
    AddLine(ChannelRange<CXSVCLRecord, CXSVCHRecord>(image, 1786, "1", "64"));
    AddLine(ChannelRange<CXOVCLRecord, CXOVCHRecord>(image, 1785, "0", "0"));
    AddBlankLines(1);
    // Both throughput classes fall back to "2400" when their record is missing.
    AddLine(Setting(Text(1787), 40,
                    ValueOr<CXITCNRecord>(image, "2400",
                                          [](const CXITCNRecord& r) { return Unsigned(r.get_sr_itcn()); })));
    AddLine(Setting(Text(1788), 40,
                    ValueOr<CXOTCNRecord>(image, "2400",
                                          [](const CXOTCNRecord& r) { return Unsigned(r.get_sr_otcn()); })));
}
