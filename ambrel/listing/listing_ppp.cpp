// The PPP section (block 3): NCP defaults, PAP, LCP, CHAP, the local and
// remote PAP and CHAP identities, IPCP, the authentication protocol of each
// network, multilink bundles and compression. A sub-section whose records are
// absent prints the router's defaults, so the section always shows a full PPP
// configuration.
//
// Passwords and secrets are credentials: a non-empty one prints as
// "********". Identities print the characters the record holds, never more
// than their length byte announces. Instances missing between 1 and a count
// are skipped.
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingstrings.h"
#include "ambrel/listing/listingsupport.h"
#include "sram/records/ifcs/pppidrecords.h"
#include "sram/records/ifcs/ppprecords.h"

#include <algorithm>
#include <vector>

using listing::Columns;
using listing::Signed;
using listing::Unsigned;

namespace
{
// Maps the ids of this section's texts to their English wording; for example, 1828 to 1830 name
// the authentication protocols that AuthenticationProtocol chooses between.
const CListingStringTable kPppStrings{
    {1246, "Network Number"},
    {1248, "Interface"},
    {1249, "None"},
    {1319, "PPP Configuration"},
    {1320, "PPP NCP Parameters"},
    {1321, "Config Request Tries"},
    {1322, "Config NAK Tries"},
    {1323, "Retry Timer"},
    {1324, "Terminate Tries"},
    {1325, "PAP Parameters"},
    {1326, "Times to try an Authentication Request"},
    {1327, "Request Retry Timer (mSec)"},
    {1328, "Request Timer (mSec)"},
    {1445, "Configuration"},
    {1574, "CCP Options"},
    {1576, "Data Compression"},
    {1577, "Algorithm"},
    {1793, "Link Control Protocol (LCP) Configuration"},
    {1794, "LCP Parameters :"},
    {1796, "LCP Options :"},
    {1797, "Maximum Receive Units"},
    {1798, "Magic Number"},
    {1800, "Network Number"},
    {1801, "No Configuration Found."},
    {1802, "Assuming Defaults."},
    {1803, "CHAP Configuration"},
    {1804, "CHAP Parameters"},
    {1805, "Authentication Request Tries"},
    {1806, "Request Timer"},
    {1807, "Repeat Authentication Timer"},
    {1808, "CHAP Local ID/Password Configuration"},
    {1809, "Local ID"},
    {1810, "Local Password"},
    {1811, "Remote ID"},
    {1812, "Remote Password"},
    {1813, "CHAP Remote ID/Password Configuration"},
    {1814, "IPCP Configuration"},
    {1815, "IPCP Compression"},
    {1816, "IP Address"},
    {1817, "Don't Send or Request"},
    {1818, "Van Jacobson"},
    {1819, "Compression Slots"},
    {1823, "PAP Local ID/Password Configuration"},
    {1824, "PAP Remote ID/Password Configuration"},
    {1825, "Compression Control Protocol (CCP) Configuration"},
    {1826, "Authentication Protocols Configuration"},
    {1827, "Authentication Protocol"},
    {1828, "PAP"},
    {1829, "CHAP"},
    {1830, "Either"},
    {1831, "Multilink Protocol Options"},
    {1832, "Base Links"},
    {1833, "Maximum Links"},
    {1834, "BoD Threshold"},
    {1835, "BoD Sample Time"},
    {1836, "BoD Base Link Line Speed"},
    {1837, "BoD Add Link Persistence"},
    {1838, "BoD Delete Link Persistence"},
    {1839, "PPP Multilink Protocol Configuration"},
    {1840, "Default Destination Address Name"},
    {1841, "Stac-LZS"},
};

// Shorthand for CConfigListing::LoadText, used by the namespace helpers, which are not members and
// so cannot call LoadText unqualified.
CString Text(UINT id)
{
    return CConfigListing::LoadText(id);
}

// The lines of one sub-section. A row group's first line carries the
// instance number as its prefix; the lines after it none.
class PppLines
{
public:
    // Holds a reference to the listing, so a PppLines must not outlive the CConfigListing it
    // writes to. Each sub-section builds its own on the stack.
    explicit PppLines(CConfigListing& out) : m_out(out) {}

    // Starts a row group with the instance number as prefix.
    void StartGroup(UINT instance) { m_prefix = Unsigned(instance); }

    // The prefix padded to the indent, the label, padded to the value column,
    // "= " and the value.
    void Value(WORD indent, UINT label, WORD column, const CString& value)
    {
        // For example, after StartGroup(2), Value(10, 1321, 30, "20") prints "2" padded to column
        // 10, the label padded to column 30, then text 1133 followed by "20". The next Value in
        // the group prints an empty first cell.
        m_out.AddLine(Columns({{TakePrefix(), indent}, {Text(label), column}, {Text(1133) + value}}));
    }
    // The prefix padded to the indent and the text.
    void TextLine(WORD indent, UINT text) { m_out.AddLine(Columns({{TakePrefix(), indent}, {Text(text)}})); }

    // "Count" padded to the indent, "Configuration", the underline and an
    // empty line.
    void CountHead(WORD indent)
    {
        m_out.AddLine(Columns({{Text(1171), indent}, {Text(1445)}}));
        // Callers pass an indent of 7 or 10. The indent must be at least 1, because indent - 1 is
        // taken as an unsigned WORD.
        m_out.AddLine(listing::Underline({{static_cast<WORD>(indent - 1), 1}, {70, 0}}));
        m_out.AddBlankLines(1);
    }

    void Blank(WORD n) { m_out.AddBlankLines(n); }
    CConfigListing& Out() { return m_out; }

private:
    // Returns the prefix and clears it, which is what limits the instance number to a group's
    // first line. The next StartGroup sets it again.
    CString TakePrefix()
    {
        CString prefix = m_prefix;
        m_prefix.Empty();
        return prefix;
    }

    CConfigListing& m_out;
    CString m_prefix;
};

// The characters an identity record holds of a list: no more than its length
// byte announces, nor than the body carried.
template <class Get> CString IdentityText(UINT announced, UINT held, Get get)
{
    std::vector<BYTE> bytes;
    // The length is bounded by both the length byte and the number of elements the record holds,
    // so a length byte larger than the body never indexes past it. For example, a length byte of
    // 12 with 8 held characters reads 8; a length byte of 0 gives empty text.
    const UINT length = std::min(announced, held);
    for (UINT index = 0; index < length; ++index)
        bytes.push_back(get(static_cast<WORD>(index)));
    // The collected bytes go through Printable, so the result is the printable form of at most
    // that many characters.
    return listing::Printable(bytes.data(), static_cast<UINT>(bytes.size()));
}

template <class Record>
void ListIdentities(CConfigListing& out, CSRAMFile* image, UINT idLabel, UINT passwordLabel)
{
    PppLines lines(out);
    // With no records, the identity and password rows both print the "None" text, and no count
    // header or instance numbers appear.
    if (listing::Count<Record>(image) == 0)
    {
        lines.Value(0, idLabel, 20, Text(1249));
        lines.Value(0, passwordLabel, 20, Text(1249));
        lines.Blank(2);
        return;
    }
    lines.CountHead(10);
    listing::ForEach<Record>(
        image,
        [&](UINT instance, const Record& identity)
        {
            // Masked when any character of it would print.
            const bool hasPassword = !IdentityText(identity.get_pwd_len(), identity.GetPWDCount(),
                                                   [&](WORD k) { return identity.get_pwd_element(k); })
                                          .IsEmpty();
            // The prefix is set here, so the network-number row is the one that carries the
            // instance number.
            lines.StartGroup(instance);
            lines.Value(10, 1246, 30, Unsigned(identity.get_netnum()));
            lines.Value(10, idLabel, 30,
                        IdentityText(identity.get_id_len(), identity.GetIDCount(),
                                     [&](WORD k) { return identity.get_id_element(k); }));
            // The password's own characters never reach the listing. A password with no printable
            // text leaves the value empty after the "= ".
            lines.Value(10, passwordLabel, 30, hasPassword ? CString("********") : CString());
            lines.Blank(1);
        });
    lines.Blank(2);
}

CString AuthenticationProtocol(BYTE protocol)
{
    // Codes 0 to 3 map to None, PAP, CHAP and Either. Any other code prints an empty cell rather
    // than the number.
    switch (protocol)
    {
    case 0:
        return Text(1249);
    case 1:
        return Text(1828);
    case 2:
        return Text(1829);
    case 3:
        return Text(1830);
    default:
        return CString();
    }
}

// This bit is tested in the IPCP record's negotiate1. When it is set, the compression row names
// Van Jacobson and also shows the slot count.
constexpr WORD kVanJacobson = 0x0004;
// This is the top bit of the CCP record's flags; for example, 0x80000001 reads as enabled and
// 0x00000001 as disabled.
constexpr DWORD kCompressionEnabled = 0x80000000u;
} // namespace

void CConfigListing::ListPPP(CSRAMFile* image)
{
    // Pairs each subtitle id with the member that writes that sub-section's body, so a title and
    // its writer cannot drift apart.
    struct SubSection
    {
        UINT title;
        void (CConfigListing::*writer)(CSRAMFile*);
    };
    // The array order is the print order. That is why the PAP identities follow IPCP and
    // compression prints last, after multilink.
    static const SubSection kSubSections[] = {
        {1320, &CConfigListing::ListPPPDefaults},  {1325, &CConfigListing::ListPAP},
        {1793, &CConfigListing::ListLCP},          {1803, &CConfigListing::ListCHAP},
        {1808, &CConfigListing::ListCHAPLocalID},  {1813, &CConfigListing::ListCHAPRemoteID},
        {1814, &CConfigListing::ListIPCP},         {1823, &CConfigListing::ListPAPLocalID},
        {1824, &CConfigListing::ListPAPRemoteID},  {1826, &CConfigListing::ListPPPAuthProtocols},
        {1839, &CConfigListing::ListPPPMultilink}, {1825, &CConfigListing::ListPPPCompression},
    };
    AddBoxedTitle(LoadText(1319));
    for (const SubSection& sub : kSubSections)
    {
        // The subtitle is written before the writer runs. Writers such as ListCHAP and
        // ListPPPMultilink then add an underlined heading beneath it.
        AddSubTitle(LoadText(sub.title));
        (this->*sub.writer)(image);
    }
}

void CConfigListing::ListPPPDefaults(CSRAMFile* image)
{
    PppLines lines(*this);
    // Only instance 1 counts; without it the router's defaults apply.
    const CPPP_PARAM_BLKRecord* params = listing::Find<CPPP_PARAM_BLKRecord>(image, 1);
    // Without instance 1, the defaults 20, 10, 10 and 3 print. The timeout goes through Signed,
    // while the three counters go through Unsigned.
    lines.Value(0, 1321, 25, params != NULL ? Unsigned(params->get_try_req()) : CString("20"));
    lines.Value(0, 1322, 25, params != NULL ? Unsigned(params->get_try_nak()) : CString("10"));
    lines.Value(0, 1324, 25, params != NULL ? Unsigned(params->get_try_terminate()) : CString("10"));
    lines.Value(0, 1323, 25, params != NULL ? Signed(params->get_timeout()) : CString("3"));
}

void CConfigListing::ListPAP(CSRAMFile* image)
{
    PppLines lines(*this);
    // Without PAP records, three fixed default rows print and no count header appears.
    if (listing::Count<CPPP_PAP_PARAMRecord>(image) == 0)
    {
        lines.Value(0, 1326, 40, "20");
        lines.Value(0, 1327, 40, "3000");
        lines.Value(0, 1328, 40, "15000");
        lines.Blank(2);
        return;
    }
    lines.CountHead(10);
    listing::ForEach<CPPP_PAP_PARAMRecord>(image,
                                           [&](UINT instance, const CPPP_PAP_PARAMRecord& pap)
                                           {
                                               // Each PAP record starts a numbered group of four
                                               // rows, followed by two blank lines rather than the
                                               // single blank line most sub-sections use.
                                               lines.StartGroup(instance);
                                               lines.Value(10, 1246, 50, Unsigned(pap.get_netnum()));
                                               lines.Value(10, 1326, 50, Unsigned(pap.get_try_req()));
                                               lines.Value(10, 1327, 50, Signed(pap.get_rtrytmo()));
                                               lines.Value(10, 1328, 50, Signed(pap.get_reqtmo()));
                                               lines.Blank(2);
                                           });
}

void CConfigListing::ListLCP(CSRAMFile* image)
{
    PppLines lines(*this);
    // The count header prints even with no records, because the default block below is numbered as
    // instance 1.
    lines.CountHead(7);
    if (listing::Count<CPPP_LCP_BLKRecord>(image) == 0)
    {
        // The instance number set here goes on the "No Configuration Found." line, and the later
        // default rows print with empty first cells.
        lines.StartGroup(1);
        lines.TextLine(7, 1801);
        lines.TextLine(7, 1802);
        lines.Blank(2);
        lines.TextLine(7, 1794);
        lines.Blank(1);
        lines.Value(7, 1321, 30, "20");
        lines.Value(7, 1322, 30, "10");
        lines.Value(7, 1324, 30, "10");
        // In the default block, the retry timer prints 3000, while the NCP defaults above print 3
        // for the same label.
        lines.Value(7, 1323, 30, "3000");
        lines.Blank(2);
        lines.TextLine(7, 1796);
        lines.Blank(1);
        lines.Value(7, 1797, 30, "2048");
        lines.Value(7, 1798, 30, LoadText(1166));
        lines.Blank(1);
        return;
    }
    listing::ForEach<CPPP_LCP_BLKRecord>(
        image,
        [&](UINT instance, const CPPP_LCP_BLKRecord& lcp)
        {
            lines.StartGroup(instance);
            lines.TextLine(7, 1794);
            lines.Blank(1);
            lines.Value(7, 1800, 30, Unsigned(lcp.get_netnum()));
            lines.Value(7, 1321, 30, Unsigned(lcp.get_try_req()));
            lines.Value(7, 1322, 30, Unsigned(lcp.get_try_nak()));
            lines.Value(7, 1324, 30, Unsigned(lcp.get_try_terminate()));
            lines.Value(7, 1323, 30, Signed(lcp.get_timeout()));
            lines.Blank(2);
            lines.TextLine(7, 1796);
            lines.Blank(1);
            lines.Value(7, 1797, 30, Unsigned(lcp.get_mru1()));
            // A non-zero magic number selects text 1167 and zero selects text 1166, the same text
            // the default block prints.
            lines.Value(7, 1798, 30, LoadText(lcp.get_magic_number1() != 0 ? 1167 : 1166));
            lines.Blank(2);
        });
}

void CConfigListing::ListCHAP(CSRAMFile* image)
{
    // This heading goes under the subtitle ListPPP already wrote, and then exactly one of the two
    // bodies follows.
    AddUnderlinedHeading(LoadText(1804));
    if (listing::Count<CPPP_CHAP_PARAMRecord>(image) > 0)
        ListCHAPRecords(image);
    else
        ListCHAPDefaults(image);
}

// The image is ignored, so the four rows are the same for every image.
void CConfigListing::ListCHAPDefaults(CSRAMFile* /*image*/)
{
    PppLines lines(*this);
    lines.Blank(1);
    lines.Value(0, 1805, 30, "20");
    lines.Value(0, 1807, 30, "0");
    lines.Value(0, 1323, 30, "3000");
    lines.Value(0, 1806, 30, "15000");
    lines.Blank(2);
}

void CConfigListing::ListCHAPRecords(CSRAMFile* image)
{
    // Returns without any output when there are no records, so the count header never stands alone
    // when this is called directly.
    if (listing::Count<CPPP_CHAP_PARAMRecord>(image) == 0)
        return;
    PppLines lines(*this);
    lines.Blank(1);
    lines.CountHead(7);
    listing::ForEach<CPPP_CHAP_PARAMRecord>(image,
                                            [&](UINT instance, const CPPP_CHAP_PARAMRecord& chap)
                                            {
                                                lines.StartGroup(instance);
                                                lines.Value(7, 1246, 40, Unsigned(chap.get_netnum()));
                                                lines.Value(7, 1805, 40, Unsigned(chap.get_try_req()));
                                                lines.Value(7, 1807, 40, Unsigned(chap.get_chap_rpt()));
                                                lines.Value(7, 1323, 40, Unsigned(chap.get_rtrytmo()));
                                                lines.Value(7, 1806, 40, Unsigned(chap.get_reqtmo()));
                                                lines.Blank(1);
                                            });
}

void CConfigListing::ListCHAPLocalID(CSRAMFile* image)
{
    // The four identity writers differ only in record type and labels: 1809 and 1810 for local
    // identities, 1811 and 1812 for remote ones.
    ListIdentities<CPPP_CHAP_LCL_IDRecord>(*this, image, 1809, 1810);
}

void CConfigListing::ListCHAPRemoteID(CSRAMFile* image)
{
    ListIdentities<CPPP_CHAP_RMT_IDRecord>(*this, image, 1811, 1812);
}

void CConfigListing::ListPAPLocalID(CSRAMFile* image)
{
    ListIdentities<CPPP_PAP_LCL_IDRecord>(*this, image, 1809, 1810);
}

void CConfigListing::ListPAPRemoteID(CSRAMFile* image)
{
    ListIdentities<CPPP_PAP_RMT_IDRecord>(*this, image, 1811, 1812);
}

void CConfigListing::ListIPCP(CSRAMFile* image)
{
    PppLines lines(*this);
    // Without IPCP records, compression shows "None" and the address row shows the "Don't Send or
    // Request" text.
    if (listing::Count<CPPP_IPCP_BLKRecord>(image) == 0)
    {
        lines.Value(0, 1815, 20, LoadText(1249));
        lines.Value(0, 1816, 20, LoadText(1817));
        lines.Blank(2);
        return;
    }
    lines.CountHead(10);
    listing::ForEach<CPPP_IPCP_BLKRecord>(
        image,
        [&](UINT instance, const CPPP_IPCP_BLKRecord& ipcp)
        {
            lines.StartGroup(instance);
            lines.Value(10, 1246, 30, Unsigned(ipcp.get_netnum()));
            // When the Van Jacobson bit is clear, the row shows "None" and no slot count.
            if ((ipcp.get_negotiate1() & kVanJacobson) == 0)
                lines.Value(10, 1815, 30, LoadText(1249));
            else
                AddLine(Columns({{CString(), 10},
                                 {LoadText(1815), 30},
                                 {LoadText(1133) + LoadText(1818), 50},
                                 {LoadText(1819), 70},
                                 {LoadText(1133) + Unsigned(ipcp.get_slots1())}}));
            lines.Blank(1);
        });
    lines.Blank(2);
}

void CConfigListing::ListPPPAuthProtocols(CSRAMFile* image)
{
    PppLines lines(*this);
    if (listing::Count<CPPP_AUTH_BLKRecord>(image) == 0)
    {
        lines.Value(0, 1827, 30, LoadText(1249));
        lines.Blank(2);
        return;
    }
    // Unlike the other sub-sections, this one is a one-row table: instance, network number, then
    // protocol name.
    AddLine(Columns({{LoadText(1171), 10}, {LoadText(1248), 20}, {LoadText(1827)}}));
    AddLine(listing::Underline({{9, 1}, {9, 1}, {60, 0}}));
    AddBlankLines(1);
    listing::ForEach<CPPP_AUTH_BLKRecord>(
        image,
        [&](UINT instance, const CPPP_AUTH_BLKRecord& auth)
        {
            // The network number goes in the interface column, padded to column 20.
            AddLine(Columns({{Unsigned(instance), 10},
                             {Unsigned(auth.get_netnum()), 20},
                             {AuthenticationProtocol(auth.get_auth_protocol())}}));
            AddBlankLines(1);
        });
}

void CConfigListing::ListPPPMultilink(CSRAMFile* image)
{
    AddUnderlinedHeading(LoadText(1831));
    PppLines lines(*this);
    if (listing::Count<CPPP_MP_BLKRecord>(image) == 0)
    {
        // Seven fixed default rows print when there are no multilink records.
        const std::pair<UINT, const char*> defaults[] = {
            {1832, "1"}, {1833, "2"}, {1834, "70"}, {1835, "30"}, {1836, "64000"}, {1837, "5"}, {1838, "10"}};
        for (const auto& [label, value] : defaults)
            lines.Value(0, label, 35, value);
        lines.Blank(2);
        return;
    }
    lines.CountHead(10);
    listing::ForEach<CPPP_MP_BLKRecord>(
        image,
        [&](UINT instance, const CPPP_MP_BLKRecord& bundle)
        {
            lines.StartGroup(instance);
            lines.Value(10, 1246, 50, Unsigned(bundle.get_netnum()));
            // The base and maximum link counts go through Signed, and the bandwidth-on-demand
            // values through Unsigned.
            lines.Value(10, 1832, 50, Signed(bundle.get_base_link()));
            lines.Value(10, 1833, 50, Signed(bundle.get_max_link()));
            lines.Value(10, 1834, 50, Unsigned(bundle.get_bod_bw_threshold()));
            lines.Value(10, 1835, 50, Unsigned(bundle.get_bod_sample_period()));
            lines.Value(10, 1836, 50, Unsigned(bundle.get_bod_line_speed()));
            lines.Value(10, 1837, 50, Unsigned(bundle.get_bod_add_persist()));
            lines.Value(10, 1838, 50, Unsigned(bundle.get_bod_del_persist()));
            // The destination name is passed through Printable, so only its printable form
            // appears.
            lines.Value(10, 1840, 50, listing::Printable(bundle.get_is_name()));
            lines.Blank(1);
        });
    lines.Blank(2);
}

void CConfigListing::ListPPPCompression(CSRAMFile* image)
{
    AddUnderlinedHeading(LoadText(1574));
    PppLines lines(*this);
    if (listing::Count<CPPP_CCP_BLKRecord>(image) == 0)
    {
        // Without CCP records, a single data-compression row prints text 1131.
        lines.Value(0, 1576, 20, LoadText(1131));
        lines.Blank(2);
        return;
    }
    lines.CountHead(10);
    listing::ForEach<CPPP_CCP_BLKRecord>(
        image,
        [&](UINT instance, const CPPP_CCP_BLKRecord& ccp)
        {
            lines.StartGroup(instance);
            lines.Value(10, 1246, 40, Unsigned(ccp.get_netnum()));
            // Only the enabled bit is read. The algorithm row always names Stac-LZS, whatever the
            // flags hold.
            lines.Value(10, 1576, 40, listing::EnabledText((ccp.get_flags() & kCompressionEnabled) != 0));
            lines.Value(10, 1577, 40, LoadText(1841));
            lines.Blank(1);
        });
    lines.Blank(2);
}
