// The IPX section: general settings, interfaces and timers, SAP filters,
// access controls, the tunnel, MAC address translation, keepalive and NetBIOS
// filtering.
#include "ambrel/listing/tests/listingtest.h"

#include "sram/records/ifcs/interfacerecords.h"
#include "sram/records/ipx/ipxrecords.h"
#include "sram/records/srt/arprecords.h"

#include <cstring>
#include <vector>

using namespace listingtest;
using testkit::Add;
using testkit::MAC;

namespace
{
// Tests the IPX part of the configuration listing by building a configuration image for each
// model, adding IPX-related records, writing and reading the image back with RoundTrip, and
// checking the text that CConfigListing prints. The fixture helpers turn compact Interface and
// ArpEntry rows into records in a fixed order: one interface record, one IPX interface record and
// usually one Get Nearest Server record per row. Later per-interface records such as keepalive and
// NetBIOS are added in the same row order, so the listing pairs them with interfaces by position.
// Some tests compare a whole section with a golden file, and others pick single lines by their
// leading index and compare exact fixed-width text.
struct Interface
{
    // Written to the interface record; the encapsulation test shows 57 and 7 print token ring
    // names, 66 and 56 Ethernet, 67 FDDI, and 40 or 0 "Not Applicable".
    short hardwareType;
    DWORD net;
    // The frame code, read together with hardwareType; token ring codes also choose the MSB or LSB
    // bit-order text.
    WORD encapsulation;
    // A value of 1 also sets the Get Nearest Server flag to 1; any other value clears it.
    int enabled;
    // The RIP timer interval; the timer test shows values outside 1..1440 print as 1.
    WORD rip;
    WORD sap;
    WORD splitHorizon;
};

// One permanent ARP record; the split test shows that entries with iface 255 and proto 7 are
// listed as tunnel ends and entries with neither value as MAC translations.
struct ArpEntry
{
    BYTE iface;
    BYTE proto;
    // Written byte by byte at successive indexes; an empty vector leaves the address as the record
    // has it.
    std::vector<BYTE> paddr;
    std::vector<BYTE> xaddr;
};

// Runs each test once per Model value, so both the Big and Little image layouts must round-trip to
// the same listing text.
class IpxListing : public ListingTest, public ::testing::WithParamInterface<Model>
{
protected:
    // Interface, IPX interface and Get Nearest Server records, one of each
    // per interface, in interface order.
    static void AddInterfaces(CSRAMFile& image, const std::vector<Interface>& interfaces,
                              bool nearestServer = true)
    {
        // The three records are interleaved per interface, so the Nth record of each kind
        // describes interface N.
        for (const Interface& ifc : interfaces)
        {
            Add<CIFRECRecord>(image, [&](CIFRECRecord& r) { r.set_hdw_type(ifc.hardwareType); });
            Add<CIPXINTRecord>(image,
                               [&](CIPXINTRecord& r)
                               {
                                   r.set_xpi_net(ifc.net);
                                   r.set_xpi_encaps(ifc.encapsulation);
                                   r.set_xpi_enb(ifc.enabled);
                                   r.set_xpi_ripintval(ifc.rip);
                                   r.set_xpi_sapintval(ifc.sap);
                                   r.set_xpi_splithorizon(ifc.splitHorizon);
                               });
            // Leaving this record out lets a test give an interface fewer Get Nearest Server
            // records than interface records.
            if (nearestServer)
                Add<CIPXDGNSRecord>(image, [&](CIPXDGNSRecord& r) { r.set_dgns(ifc.enabled == 1 ? 1 : 0); });
        }
    }

    static void AddArpEntries(CSRAMFile& image, const std::vector<ArpEntry>& entries)
    {
        for (const ArpEntry& entry : entries)
            Add<CARP_R1Record>(image,
                               [&](CARP_R1Record& r)
                               {
                                   r.set_ar_iface(entry.iface);
                                   r.set_ar_proto(entry.proto);
                                   // The index k is passed to the setter, so byte k of paddr lands
                                   // at position k of the record's address.
                                   for (WORD k = 0; k < entry.paddr.size(); ++k)
                                       r.set_ar_paddr(entry.paddr[k], k);
                                   for (WORD k = 0; k < entry.xaddr.size(); ++k)
                                       r.set_ar_xaddr(entry.xaddr[k], k);
                               });
    }

    // Builds a fresh image for the current model with only these interfaces, including their Get
    // Nearest Server records, and returns just the interface section of the listing.
    std::string Interfaces(const std::vector<Interface>& interfaces)
    {
        auto image = MakeImage(GetParam());
        AddInterfaces(*image, interfaces);
        auto read = RoundTrip(*image);
        return Section(*read, &CConfigListing::ListIPXInterfaces);
    }
};

// Mixes tunnel ends (255, 7) with entries matching only one of those values, which are listed
// nowhere, so both listing filters are exercised. The two tunnel ends print as 1 and 2 in record
// order.
const std::vector<ArpEntry> kArpEntries = {
    {255, 7, {}, {10, 1, 2, 3}},
    {2, 8, {192, 168, 1, 1}, {0x00, 0x0A, 0xFF, 0x01, 0x23, 0x45}},
    {255, 8, {1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}},
    {2, 7, {2, 2, 2, 2}, {2, 2, 2, 2, 2, 2}},
    {0, 0, {10, 0, 0, 1}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {255, 7, {}, {172, 16, 0, 9}},
};
} // namespace

TEST_P(IpxListing, Empty)
{
    // An image with no IPX records checks the section's headers and empty-state notes against the
    // golden file.
    auto image = MakeImage(GetParam());
    auto read = RoundTrip(*image);
    ExpectGolden(Section(*read, &CConfigListing::ListIPX), "ipx_empty.txt");
}

TEST_P(IpxListing, Populated)
{
    auto image = MakeImage(GetParam());
    // Every global record is present once, with table sizes at negative, zero and 16-bit extreme
    // values, so their formatting is fixed by the golden file.
    Add<CIPXENBRecord>(*image, [](CIPXENBRecord& r) { r.set_onoff(1); });
    Add<CIPXHSTRecord>(*image, [](CIPXHSTRecord& r) { r.set_xa_byte(MAC("000AFF012345")); });
    Add<CIWGLOBALSRecord>(*image,
                          [](CIWGLOBALSRecord& r)
                          {
                              r.set_nodeid(0xABC);
                              r.set_name("CENTRAL-1");
                          });
    Add<CIPXTSZRecord>(*image, [](CIPXTSZRecord& r) { r.set_tblsz(-1); });
    Add<CIPXALTSZRecord>(*image, [](CIPXALTSZRecord& r) { r.set_alt_tblsz(256); });
    Add<CIPXMALTSRecord>(*image, [](CIPXMALTSRecord& r) { r.set_ent_tblsz(0); });
    Add<CIPXSSZRecord>(*image, [](CIPXSSZRecord& r) { r.set_tblsz(32767); });
    Add<CIPXLCSZRecord>(*image, [](CIPXLCSZRecord& r) { r.set_remotecache_tblsz(-32768); });
    // Ethernet, token ring (IPX off), FDDI, two dial circuits (the second with
    // IPX off), and a dial circuit without its Get Nearest Server record.
    AddInterfaces(*image, {{66, 0x1F, 1, 1, 0, 1440, 0},
                           {57, 0xABCDEF01, 22, 0, 1, 1, 3},
                           {67, 0, 0, 1, 1441, 1, 2},
                           {40, 0x40, 23, 1, 30, 60, 1},
                           {41, 0x41, 0, 0, 1, 1, 0}});
    // A sixth interface without its Get Nearest Server record, so the listing must cope with one
    // fewer such record than interfaces.
    AddInterfaces(*image, {{41, 0x42, 0, 1, 1, 1, 0}}, false);
    // Six keepalive records, one per interface in order; a timeout of 0 lands on the fourth
    // interface, which is a dial circuit.
    for (const auto& [enabled, timeout] :
         std::vector<std::pair<BYTE, WORD>>{{1, 1}, {1, 2}, {1, 3}, {1, 0}, {1, 5}, {0, 15}})
        Add<CIPXKEEPALIVERecord>(*image,
                                 [&](CIPXKEEPALIVERecord& r)
                                 {
                                     r.set_enabled(enabled);
                                     r.set_timeout(timeout);
                                 });
    // One NetBIOS flag per interface, in the same order as the interfaces.
    for (WORD dnetb : {1, 1, 1, 1, 1, 0})
        Add<CIPXDNETBRecord>(*image, [&](CIPXDNETBRecord& r) { r.set_dnetb(dnetb); });
    Add<CIPXSFTRecord>(*image, [](CIPXSFTRecord& r) { r.set_sf_type(1); });
    Add<CIPXSFRRecord>(*image,
                       [](CIPXSFRRecord& r)
                       {
                           r.set_st_type(0x278);
                           r.set_st_hops(5);
                       });
    Add<CIPXSFRRecord>(*image,
                       [](CIPXSFRRecord& r)
                       {
                           r.set_st_type(0xABCD);
                           r.set_st_hops(15);
                           r.set_st_server("PRINT_SERVER");
                       });
    Add<CIPXATYPRecord>(*image, [](CIPXATYPRecord& r) { r.set_ac_type(1); });
    // Types 0, 1, 2 and 4 share the same addresses and socket ranges, so only the type column
    // differs between rows.
    for (WORD type : {0, 1, 2, 4})
        Add<CIPXACCRRecord>(*image,
                            [&](CIPXACCRRecord& r)
                            {
                                r.set_ac_type(type);
                                r.set_ac_dnet(0xFFFFFFFF);
                                r.set_ac_dst(MAC("FFFFFFFFFFFF"));
                                r.set_ac_dlsock(0x451);
                                r.set_ac_dhsock(0x453);
                                r.set_ac_snet(0);
                                r.set_ac_src(MAC("00000C123456"));
                                r.set_ac_slsock(0);
                                r.set_ac_shsock(0xFFFF);
                            });
    Add<CIPXIPRecord>(*image,
                      [](CIPXIPRecord& r)
                      {
                          r.set_xip_net(0xC0FFEE);
                          r.set_xip_opt(3);
                          r.set_xip_ripintval(1);
                          r.set_xip_sapintval(2);
                      });
    AddArpEntries(*image, kArpEntries);
    auto read = RoundTrip(*image);
    ExpectGolden(Section(*read, &CConfigListing::ListIPX), "ipx_populated.txt");
}

// Unknown codes fall back by hardware type: Ethernet 5 and 17 print as 802.3, FDDI 0 and 20 as
// SNAP, and hardware 7 codes 0 and 16 print "TOKEN_RING " with a blank bit order.
TEST_P(IpxListing, EncapsulationByHardwareTypeAndCode)
{
    const struct
    {
        short hardwareType;
        WORD code;
        const char* text;
    } cases[] = {
        {57, 14, "TOKEN_RING MSB"},  {57, 22, "TOKEN_RING LSB"}, {57, 23, "TOKEN_RING_SNAP"},
        {7, 6, "TOKEN_RING MSB"},    {7, 0, "TOKEN_RING "},      {7, 16, "TOKEN_RING "},
        {66, 0, "ETHERNET_802.3 "},  {66, 1, "ETHERNET_II    "}, {66, 2, "ETHERNET_802.2 "},
        {56, 3, "ETHERNET_SNAP  "},  {66, 5, "ETHERNET_802.3 "}, {66, 17, "ETHERNET_802.3 "},
        {67, 4, "FDDI_802.2     "},  {67, 5, "FDDI_SNAP      "}, {67, 0, "FDDI_SNAP      "},
        {67, 20, "FDDI_SNAP      "}, {40, 1, "Not Applicable"},  {0, 0, "Not Applicable"},
    };
    std::vector<Interface> interfaces;
    for (const auto& c : cases)
        interfaces.push_back({c.hardwareType, 1, c.code, 1, 1, 1, 0});
    const std::string text = Interfaces(interfaces);
    for (std::size_t k = 0; k < std::size(cases); ++k)
    {
        // The cell from column 37 up to the next one at 52.
        std::string cell = cases[k].text;
        // The cell is fixed width, so each expected name is padded to 15 characters; "FDDI_802.2"
        // gains five spaces.
        cell.resize(15, ' ');
        // Finds row k by its "k " prefix; the streamed pair names the failing case.
        EXPECT_EQ(cell, LineStartingWith(text, std::to_string(k) + " ").substr(37, 15))
            << cases[k].hardwareType << "/" << cases[k].code;
    }
}

TEST_P(IpxListing, SnapFrameTypeAddsTheBitOrderLine)
{
    // Token ring with code 23 and Ethernet with code 7 take the SNAP and 802.3 frame names and
    // carry their bit order onto the next line.
    const std::vector<std::string> lines =
        LinesOf(Interfaces({{57, 0x10, 23, 1, 1, 1, 0}, {66, 0x11, 7, 1, 1, 1, 0}}));
    const std::string continuation = std::string(37, ' ');
    std::vector<std::string> rows;
    // Stopping at size minus one keeps lines[k + 1] valid; each interface appears in both the
    // interface table and the timer table, which gives four rows.
    for (std::size_t k = 0; k + 1 < lines.size(); ++k)
        if (lines[k].rfind("0 ", 0) == 0 || lines[k].rfind("1 ", 0) == 0)
            rows.push_back(lines[k] + "\n" + lines[k + 1]);
    ASSERT_EQ(4u, rows.size()); // two interface rows, two timer rows
    // Only the interface-table rows are checked; the bit order sits below the frame column,
    // indented by 37 spaces.
    EXPECT_EQ("0          10              Enabled   TOKEN_RING_SNAPDisabled     Heuristic\n" + continuation +
                  "LSB",
              rows[0]);
    EXPECT_EQ("1          11              Enabled   ETHERNET_802.3 Disabled     Heuristic\n" + continuation +
                  "MSB",
              rows[1]);
}

TEST_P(IpxListing, TimerIntervalsOutsideOneTo1440PrintOne)
{
    const struct
    {
        WORD value;
        const char* text;
    } cases[] = {{0, "1"}, {1, "1"}, {1440, "1440"}, {1441, "1"}, {65535, "1"}};
    for (const auto& c : cases)
    {
        const std::string text = Interfaces({{66, 0x1F, 0, 1, c.value, c.value, 0}});
        const std::vector<std::string> lines = LinesOf(text);
        // The timer row is the last line but one.
        ASSERT_GE(lines.size(), 2u);
        // The row gives index and net, then the RIP value padded to 15 characters, then the SAP
        // value; 1440 gives "1440", eleven spaces and "1440".
        EXPECT_EQ("0          1F              " + std::string(c.text) +
                      std::string(15 - std::strlen(c.text), ' ') + c.text,
                  lines[lines.size() - 2])
            << c.value;
    }
}

TEST_P(IpxListing, DisabledInterfaceOnlyInTheInterfaceTable)
{
    // A disabled interface still gets an interface row, but the timer header stays empty.
    const std::string text = Interfaces({{66, 0x1F, 0, 0, 1, 1, 0}});
    EXPECT_EQ("0          1F              Disabled  ETHERNET_802.3 Enabled      Heuristic",
              LineStartingWith(text, "0 "));
    EXPECT_EQ("RIP/SAP Timer Intervals :", LineStartingWith(text, "RIP/SAP"));
    // Counts every line starting with "0 "; one shows the timer table gave the disabled interface
    // no row.
    EXPECT_EQ(1u,
              [&]
              {
                  std::size_t rows = 0;
                  for (const std::string& line : LinesOf(text))
                      rows += line.rfind("0 ", 0) == 0;
                  return rows;
              }());
}

TEST_P(IpxListing, InterfacesWithoutIpxRecords)
{
    auto image = MakeImage(GetParam());
    // An interface record with no IPX interface record after it makes the table print its
    // not-enabled note between blank lines.
    Add<CIFRECRecord>(*image, [](CIFRECRecord& r) { r.set_hdw_type(66); });
    auto read = RoundTrip(*image);
    const std::vector<std::string> lines = LinesOf(Section(*read, &CConfigListing::ListIPXInterfaces));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ("", lines[lines.size() - 3]);
    EXPECT_EQ("* No IPX Interface Enabled", lines[lines.size() - 2]);
    EXPECT_EQ("", lines[lines.size() - 1]);
}

TEST_P(IpxListing, ArpEntriesSplitByInterfaceAndProtocol)
{
    auto image = MakeImage(GetParam());
    AddArpEntries(*image, kArpEntries);
    auto read = RoundTrip(*image);
    const std::string tunnel = Section(*read, &CConfigListing::ListIPXTunnel);
    EXPECT_EQ("1      10.1.2.3", LineStartingWith(tunnel, "1 "));
    EXPECT_EQ("2      172.16.0.9", LineStartingWith(tunnel, "2 "));
    EXPECT_EQ("<none>", LineStartingWith(tunnel, "3 "));
    const std::string translation = Section(*read, &CConfigListing::ListIPXPermanentARP);
    EXPECT_EQ("1      2          8                192.168.1.1     ->  00-0A-FF-01-23-45",
              LineStartingWith(translation, "1 "));
    EXPECT_EQ("2      0          0                10.0.0.1        ->  FF-FF-FF-FF-FF-FF",
              LineStartingWith(translation, "2 "));
    EXPECT_EQ("<none>", LineStartingWith(translation, "3 "));
}

TEST_P(IpxListing, OnlyTunnelEnds)
{
    auto image = MakeImage(GetParam());
    // With only a tunnel end, the translation section has no entries, so it prints its note with
    // no column header.
    AddArpEntries(*image, {{255, 7, {}, {10, 1, 2, 3}}});
    auto read = RoundTrip(*image);
    const std::string translation = Section(*read, &CConfigListing::ListIPXPermanentARP);
    EXPECT_EQ("MAC Address Translation Configuration\n"
              "=====================================\n"
              "\n"
              "\n"
              "\n"
              "* No ARP Entries Have Been Found.\n"
              "\n"
              "\n",
              translation);
}

TEST_P(IpxListing, DialCircuitsCountListedInterfaces)
{
    auto image = MakeImage(GetParam());
    // Hardware 40 and 41 are the dial circuits. Only the enabled ones, interfaces 3 and 5, are
    // listed for keepalive; disabled interface 4 is skipped.
    AddInterfaces(*image, {{66, 1, 0, 1, 1, 1, 0},
                           {66, 2, 0, 1, 1, 1, 0},
                           {66, 3, 0, 1, 1, 1, 0},
                           {40, 0x30, 0, 1, 1, 1, 0},
                           {41, 0x31, 0, 0, 1, 1, 0},
                           {41, 0x50, 0, 1, 1, 1, 0}});
    for (WORD timeout : {1, 1, 1, 0, 9, 15})
        Add<CIPXKEEPALIVERecord>(*image,
                                 [&](CIPXKEEPALIVERecord& r)
                                 {
                                     r.set_enabled(1);
                                     r.set_timeout(timeout);
                                 });
    auto read = RoundTrip(*image);
    const std::string keepalive = Section(*read, &CConfigListing::ListIPXKeepalive);
    // Row 1 is interface 3: its net 0x30 prints as 30, and its keepalive record, fourth by
    // position, has a timeout of 0, shown as "None". Row 2 is interface 5 with net 50 and a
    // timeout of 15.
    EXPECT_EQ("1      3            30               Enabled        None", LineStartingWith(keepalive, "1 "));
    EXPECT_EQ("2      5            50               Enabled        15", LineStartingWith(keepalive, "2 "));
    EXPECT_EQ("<none>", LineStartingWith(keepalive, "3 "));
    // No NetBIOS records: nothing listed, the note without a header.
    EXPECT_EQ("NetBIOS Information\n"
              "===================\n"
              "\n"
              "\n"
              "* No IPX NetBIOS Configuration\n"
              "  Found on this Router.",
              Section(*read, &CConfigListing::ListIPXNetBIOS));
}

TEST_P(IpxListing, AccessControlStateAndTypes)
{
    const struct
    {
        // A state of -1 skips the access type record entirely.
        int state; // -1: no record
        const char* line;
    } states[] = {{-1, "IPX Access-Control is Disabled"},
                  {0, "IPX Access-Control is Disabled"},
                  {1, "IPX Access-Control is Enabled"},
                  {2, "IPX Access-Control is "}};
    for (const auto& c : states)
    {
        auto image = MakeImage(GetParam());
        // A state of 2 prints the sentence with no state word after "is ".
        if (c.state >= 0)
            Add<CIPXATYPRecord>(*image,
                                [&](CIPXATYPRecord& r) { r.set_ac_type(static_cast<BYTE>(c.state)); });
        auto read = RoundTrip(*image);
        // Only the first line of the section is compared; the streamed state names the failing
        // case.
        EXPECT_EQ(c.line, LinesOf(Section(*read, &CConfigListing::ListIPXAccessControls))[0]) << c.state;
    }
}

// Names each instance "Big" or "Little" in test output.
INSTANTIATE_TEST_SUITE_P(Models, IpxListing, ::testing::Values(Model::Big, Model::Little),
                         [](const auto& info) { return info.param == Model::Big ? "Big" : "Little"; });
