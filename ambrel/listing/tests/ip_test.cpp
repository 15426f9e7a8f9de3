// The router and IP section: opening, interface addresses, routes, protocols
// with the RIP flags, access controls, EGP, table sizes, RIP tags, triggered
// RIP, OSPF, packet filters and the IP host part.
#include "ambrel/listing/tests/listingtest.h"

#include "sram/records/ifcs/interfacerecords.h"
#include "sram/records/ip/ipfilterrecords.h"
#include "sram/records/ip/iprecords.h"
#include "sram/records/ip/ospfrecords.h"
#include "sram/records/ip/riprecords.h"
#include "sram/records/snmp/iphostrecords.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace listingtest;
using testkit::Add;
using testkit::IP;

namespace
{
// Fixture for the router and IP section, run for both byte orders. Its helpers fix every field a
// test does not vary.
class IpListing : public ListingTest, public ::testing::WithParamInterface<Model>
{
protected:
    // One interface record per type, in order, so a type's place in the list is the interface
    // number that addresses name.
    static void AddInterfaces(CSRAMFile& image, std::initializer_list<short> types)
    {
        for (const short type : types)
            Add<CIFRECRecord>(image, [&](CIFRECRecord& r) { r.set_hdw_type(type); });
    }
    // Adds an address for interface ifc, with a /24 mask unless told otherwise. ifc may name an
    // interface with no record, as InterfaceAddressRows does with 12.
    static void AddAddress(CSRAMFile& image, WORD ifc, const char* address,
                           const char* mask = "255.255.255.0")
    {
        Add<CIPADDRRecord>(image,
                           [&](CIPADDRRecord& r)
                           {
                               r.set_iadd_ifc(ifc);
                               r.set_iadd_addr(IP(address));
                               r.set_iadd_mask(IP(mask));
                           });
    }
    static void AddEntry(CSRAMFile& image, WORD type, const char* source)
    {
        Add<CIPACCRRecord>(image,
                           [&](CIPACCRRecord& r)
                           {
                               r.set_ac_type(type);
                               r.set_ac_src(IP(source));
                               r.set_ac_smsk(IP("255.255.255.255"));
                               r.set_ac_dest(IP("10.9.0.0"));
                               r.set_ac_dmsk(IP("255.255.0.0"));
                               r.set_ac_lprot(6);
                               r.set_ac_hprot(17);
                               r.set_ac_lprt(20);
                               r.set_ac_hprt(1023);
                           });
    }
    // Adds an enabled packet filter. The name is set as given, so it may be empty or 17 characters
    // long; id ties it to entries from AddFilterEntry.
    static void AddFilter(CSRAMFile& image, WORD id, const char* name, BYTE direction, BYTE ifc)
    {
        Add<CPFRecord>(image,
                       [&](CPFRecord& r)
                       {
                           r.set_id(id);
                           r.set_name(name);
                           r.set_io_dir(direction);
                           r.set_ifc(ifc);
                           r.set_enabled(1);
                       });
    }
    // An entry for the filter with the same id: source /24, destination and mask all zero,
    // protocol 6 only and port 80 only.
    static void AddFilterEntry(CSRAMFile& image, WORD id, const char* source)
    {
        Add<CPF_ACTLRecord>(image,
                            [&](CPF_ACTLRecord& r)
                            {
                                r.set_id(id);
                                r.set_ac_type(1);
                                r.set_ac_src(IP(source));
                                r.set_ac_smsk(IP("255.255.255.0"));
                                r.set_ac_dest(IP("0.0.0.0"));
                                r.set_ac_dmsk(IP("0.0.0.0"));
                                r.set_ac_lprot(6);
                                r.set_ac_hprot(6);
                                r.set_ac_lprt(80);
                                r.set_ac_hprt(80);
                            });
    }
    static void AddArea(CSRAMFile& image, const char* area, WORD auth, DWORD stub, int noadv, int adv)
    {
        Add<CSPAREARecord>(image,
                           [&](CSPAREARecord& r)
                           {
                               r.set_spc_area(IP(area));
                               r.set_spc_auth(auth);
                               r.set_spc_stub(stub);
                               r.set_spc_dfcost(stub != 0 ? 10 : 0);
                               r.set_spc_nosumm(1);
                               for (int k = 0; k < noadv; ++k)
                                   r.add_spc_noadv_range(CIPAddressMask(IP("172.16.0.0"), IP("255.255.0.0")));
                               for (int k = 0; k < adv; ++k)
                               {
                                   CString address;
                                   address.Format("10.%d.0.0", k + 1);
                                   r.add_spc_range(CIPAddressMask(IP(address), IP("255.255.0.0")));
                               }
                           });
    }
    // Lists the section of the round-tripped image, so every test using it sees the records as
    // read back.
    std::string Listed(CSRAMFile& image, void (CConfigListing::*writer)(CSRAMFile*))
    {
        auto read = RoundTrip(image);
        return Section(*read, writer);
    }
    // The lines from the one starting with start up to the next empty line.
    static std::vector<std::string> BlockFrom(const std::string& text, const std::string& start)
    {
        std::vector<std::string> block;
        bool inside = false;
        // The matching line starts the block; later lines starting with start are copied like any
        // other. If start never matches, or the matching line is empty, the block comes back
        // empty.
        for (const auto& line : LinesOf(text))
        {
            if (!inside && line.compare(0, start.size(), start) == 0)
                inside = true;
            if (inside && line.empty())
                break;
            if (inside)
                block.push_back(line);
        }
        return block;
    }
};

// A kitchen-sink image: every record the section reads, with the
// interesting values.
void Populate(CSRAMFile& image)
{
    // Interfaces 0 to 3. Type 8 is the kind whose addresses the RIP list leaves out, per
    // SelfBootInterfaceAddressesAreLeftOut.
    for (short type : {56, 8, 34, 66})
        Add<CIFRECRecord>(image, [&](CIFRECRecord& r) { r.set_hdw_type(type); });
    Add<CRTIDRecord>(image, [](CRTIDRecord& r) { r.set_cfg_ipad(IP("192.168.0.1")); });
    Add<CLIPADDRecord>(image, [](CLIPADDRecord& r) { r.set_cfg_ipad(IP("10.255.0.1")); });
    const struct
    {
        WORD ifc;
        const char* address;
        DWORD flags;
    } addresses[] = {{0, "10.1.1.1", 0x00B},
                     {0, "10.1.2.1", 0x2F0},
                     {1, "10.2.1.1", 0x003},
                     {3, "10.4.1.1", 0x00F},
                     {7, "10.9.9.9", 0}};
    for (const auto& a : addresses)
    {
        Add<CIPADDRRecord>(image,
                           [&](CIPADDRRecord& r)
                           {
                               r.set_iadd_ifc(a.ifc);
                               r.set_iadd_addr(IP(a.address));
                               r.set_iadd_mask(IP("255.255.255.0"));
                           });
    }
    // Two broadcast records: style 0 with fill 16, then style 1 with fill 0.
    for (WORD k = 0; k < 2; ++k)
        Add<CIPBCSTRecord>(image,
                           [&](CIPBCSTRecord& r)
                           {
                               r.set_brd_style(k);
                               r.set_brd_fill(static_cast<WORD>(k == 0 ? 16 : 0));
                           });
    for (int k = 0; k < 4; ++k)
        Add<CRIPFLGRecord>(image, [&](CRIPFLGRecord& r) { r.set_rf_flags(addresses[k].flags); });
    Add<CNETRTRecord>(image,
                      [](CNETRTRecord& r)
                      {
                          r.set_rte_dst(IP("10.1.0.0"));
                          r.set_rte_mask(IP("255.255.0.0"));
                          r.set_rte_via(IP("10.0.0.1"));
                          r.set_rte_hop(3);
                      });
    Add<CNETRTRecord>(image,
                      [](CNETRTRecord& r)
                      {
                          r.set_rte_dst(IP("0.0.0.0"));
                          r.set_rte_mask(IP("0.0.0.0"));
                          r.set_rte_via(IP("10.0.0.254"));
                          r.set_rte_hop(255);
                      });
    Add<CIPHOM_RTRecord>(image,
                         [](CIPHOM_RTRecord& r)
                         {
                             r.set_rte_dst(IP("172.20.0.0"));
                             r.set_rte_mask(IP("255.255.0.0"));
                             r.set_rte_via(IP("10.0.0.2"));
                             r.set_rte_hop(1);
                         });
    for (const char* address : {"192.168.50.0", "192.168.51.0"})
        Add<CFILTERRecord>(image,
                           [&](CFILTERRecord& r)
                           {
                               r.set_rte_dst(IP(address));
                               r.set_rte_mask(IP("255.255.255.0"));
                           });
    Add<CBOOTPRecord>(image,
                      [](CBOOTPRecord& r)
                      {
                          r.set_btpc_hops(4);
                          r.set_btpc_secs(2);
                      });
    for (const char* server : {"10.0.0.10", "10.0.0.11"})
        Add<CBTPADDRecord>(image, [&](CBTPADDRecord& r) { r.set_cfg_ipad(IP(server)); });
    // These records keep every field at its default.
    Add<CDBRDRecord>(image);
    Add<CIPARPRecord>(image);
    Add<CENSPFRecord>(image,
                      [](CENSPFRecord& r)
                      {
                          r.set_spc_exmax(200);
                          r.set_spc_nrtrs(12);
                      });
    Add<CRIPRecord>(image, [](CRIPRecord& r) { r.set_rip_brd(255); });
    // Sets EGP and OSPF origination with AS 65 and a non-zero network. OriginationLine does not
    // table this mix, so only the golden file fixes it.
    Add<CRIPNODRecord>(image,
                       [](CRIPNODRecord& r)
                       {
                           r.set_rod_egp(1);
                           r.set_rod_ospf(1);
                           r.set_rod_dc(2);
                           r.set_rod_as(65);
                           r.set_rod_net(IP("10.0.0.0"));
                       });
    Add<CRIPACCRecord>(image, [](CRIPACCRecord& r) { r.set_cfg_ipad(IP("10.1.1.254")); });
    Add<CEGPSNRecord>(image, [](CEGPSNRecord& r) { r.set_egp_num(7); });
    Add<CEGPRADRecord>(image);
    // Type 1; of the two entries below, type 1 lists as Include and type 0 as Exclude.
    Add<CIPATYPRecord>(image, [](CIPATYPRecord& r) { r.set_ac_type(1); });
    for (WORD type : {1, 0})
        Add<CIPACCRRecord>(image,
                           [&](CIPACCRRecord& r)
                           {
                               r.set_ac_type(type);
                               r.set_ac_src(IP("10.1.1.0"));
                               r.set_ac_smsk(IP("255.255.255.0"));
                               r.set_ac_dest(IP("10.2.0.0"));
                               r.set_ac_dmsk(IP("255.255.0.0"));
                               r.set_ac_lprot(6);
                               r.set_ac_hprot(17);
                               r.set_ac_lprt(1);
                               r.set_ac_hprt(65535);
                           });
    Add<CEGPNBRRecord>(image,
                       [](CEGPNBRRecord& r)
                       {
                           r.set_egp_ngbr(IP("10.5.5.5"));
                           r.set_egp_as(5);
                       });
    Add<CEGPNBRRecord>(image,
                       [](CEGPNBRRecord& r)
                       {
                           r.set_egp_ngbr(IP("10.5.5.6"));
                           r.set_egp_as(123);
                       });
    // Interchange records for flags 1, 2, 3 and 0, with AS 101, 102, 103 and 100. AS 101 and 102
    // are those of the outgoing and incoming records that follow.
    for (WORD flag : {1, 2, 3, 0})
        Add<CE_INTRecord>(image,
                          [&](CE_INTRecord& r)
                          {
                              r.set_egp_as(static_cast<WORD>(100 + flag));
                              r.set_egp_flag(flag);
                              r.set_egp_e_cost(3);
                              r.set_egp_r_cost(4);
                          });
    Add<COUTICGRecord>(image,
                       [](COUTICGRecord& r)
                       {
                           r.set_egp_as(101);
                           r.set_egp_dest(IP("10.7.0.0"));
                           r.set_egp_cost(5);
                           r.set_egp_s_as(202);
                       });
    Add<CINPICGRecord>(image,
                       [](CINPICGRecord& r)
                       {
                           r.set_egp_as(102);
                           r.set_egp_dest(IP("10.8.0.0"));
                           r.set_egp_cost(6);
                       });
    Add<CRTBLSIZRecord>(image, [](CRTBLSIZRecord& r) { r.set_rou_table_size(5); });
    Add<CRESIZRecord>(image, [](CRESIZRecord& r) { r.set_reassembly_buf_size(18000); });
    // Two RIP tag records, the second a four-digit tag, to test the tag column's width.
    Add<CIFCTAGRecord>(image, [](CIFCTAGRecord& r) { r.set_egp_num(7); });
    Add<CIFCTAGRecord>(image, [](CIFCTAGRecord& r) { r.set_egp_num(1234); });
    Add<CTRIG_RIPRecord>(image,
                         [](CTRIG_RIPRecord& r)
                         {
                             r.set_ifc(2);
                             r.set_config_flags(3);
                             r.set_retrans_timer(5);
                             r.set_init_poll_timer(30);
                             r.set_max_initial_polls(4);
                             r.set_failed_poll_timer(150);
                         });
    // OSPF interface records for two of the addresses above, both in area 0.0.0.1. The second
    // argument of set_spc_cost picks which of two cost slots is set.
    for (const char* address : {"10.1.1.1", "10.4.1.1"})
        Add<CSPIFCRecord>(image,
                          [&](CSPIFCRecord& r)
                          {
                              r.set_spc_ipaddr(IP(address));
                              r.set_spc_area(IP("0.0.0.1"));
                              r.set_spc_cost(10, 0);
                              r.set_spc_cost(99, 1);
                              r.set_spc_rxmt(5);
                              r.set_spc_tdly(1);
                              r.set_spc_drpri(1);
                              r.set_spc_hint(10);
                              r.set_spc_dint(40);
                              r.set_spi_menb(1);
                              r.set_spi_mpint(125);
                              r.set_spi_mtmo(260);
                          });
    // BoundaryRouterSettings, which adds no such record, sees Multicast Forwarding listed as
    // Disabled.
    Add<CSPMFWDRecord>(image, [](CSPMFWDRecord& r) { r.set_spc_area(1); });
    Add<CSPAREARecord>(image,
                       [](CSPAREARecord& r)
                       {
                           r.set_spc_area(IP("0.0.0.0"));
                           r.add_spc_noadv_range(CIPAddressMask(IP("172.16.0.0"), IP("255.255.0.0")));
                           r.add_spc_range(CIPAddressMask(IP("10.1.0.0"), IP("255.255.0.0")));
                           r.add_spc_range(CIPAddressMask(IP("10.2.0.0"), IP("255.255.0.0")));
                       });
    Add<CSPAREARecord>(image,
                       [](CSPAREARecord& r)
                       {
                           r.set_spc_area(IP("0.0.0.1"));
                           r.set_spc_auth(1);
                           r.set_spc_stub(1);
                           r.set_spc_dfcost(10);
                           r.set_spc_nosumm(1);
                       });
    Add<CSPNBRDRecord>(image,
                       [](CSPNBRDRecord& r)
                       {
                           r.set_spc_ipaddr(IP("10.3.1.1"));
                           r.set_spc_poll(120);
                           r.set_spc_drnbr(1);
                           r.set_spc_nodrnbr(2);
                           r.set_spc_nipaddr(IP("10.3.1.2"));
                       });
    Add<CSPVRTLRecord>(image,
                       [](CSPVRTLRecord& r)
                       {
                           r.set_spc_nbrid(IP("192.168.0.2"));
                           r.set_spc_taid(IP("0.0.0.1"));
                           r.set_spc_rxmt(5);
                           r.set_spc_tdly(1);
                           r.set_spc_dint(40);
                       });
    // A second virtual link that sets only its neighbour id, leaving the timers at their defaults.
    Add<CSPVRTLRecord>(image, [](CSPVRTLRecord& r) { r.set_spc_nbrid(IP("192.168.0.3")); });
    // Two neighbour entries set by index; the second leaves drnbr unset.
    Add<CSPFNBRSRecord>(image,
                        [](CSPFNBRSRecord& r)
                        {
                            r.set_spc_nipaddr(0, IP("10.3.1.2"));
                            r.set_spc_ipaddr(0, IP("10.3.1.1"));
                            r.set_spc_drnbr(0, 2);
                            r.set_spc_nipaddr(1, IP("10.3.1.3"));
                            r.set_spc_ipaddr(1, IP("10.3.1.1"));
                        });
    Add<CMEMBERRecord>(image, [](CMEMBERRecord& r) { r.set_cfg_ipad(IP("224.0.1.1")); });
    Add<CSPCMPRecord>(image);
    Add<CSPASBRRecord>(image,
                       [](CSPASBRRecord& r)
                       {
                           r.set_spc_bgp(1);
                           r.set_spc_autotag(1);
                           r.set_spc_rip(1);
                           r.set_spc_sbn(1);
                           r.set_spc_od(2);
                           r.set_spc_as(65);
                           r.set_spc_net(IP("10.0.0.0"));
                           r.set_spc_dc(20);
                           r.set_spc_dt(1);
                           r.set_spc_faddr(IP("10.0.0.1"));
                       });
    // Filter 1 keeps the default direction on interface 0, while filter 2 has direction 1 on
    // interface 3. Each gets one port-80 entry below.
    Add<CPFRecord>(image,
                   [](CPFRecord& r)
                   {
                       r.set_id(1);
                       r.set_name("web-in");
                       r.set_ifc(0);
                   });
    Add<CPFRecord>(image,
                   [](CPFRecord& r)
                   {
                       r.set_id(2);
                       r.set_name("web-out");
                       r.set_io_dir(1);
                       r.set_ifc(3);
                   });
    for (WORD id : {1, 2})
        Add<CPF_ACTLRecord>(image,
                            [&](CPF_ACTLRecord& r)
                            {
                                r.set_id(id);
                                r.set_ac_type(1);
                                r.set_ac_src(IP("10.1.1.0"));
                                r.set_ac_smsk(IP("255.255.255.0"));
                                r.set_ac_lprot(6);
                                r.set_ac_hprot(6);
                                r.set_ac_lprt(80);
                                r.set_ac_hprt(80);
                            });
    // A host address plus a default gateway. HostRowsArePaddedTo55 covers the listing without a
    // gateway.
    Add<CIPHOSTRecord>(image,
                       [](CIPHOSTRecord& r)
                       {
                           r.set_iadd_addr(IP("10.1.1.1"));
                           r.set_iadd_mask(IP("255.0.0.0"));
                       });
    Add<CIPHGWADDRRecord>(image, [](CIPHGWADDRRecord& r) { r.set_defgw_addr(IP("10.1.1.254")); });
}
} // namespace

// The empty image still lists the whole section layout, held in the golden file.
TEST_P(IpListing, Empty)
{
    auto image = MakeImage(GetParam());
    ExpectGolden(Listed(*image, &CConfigListing::ListIP), "ip_empty.txt");
}

// Every record type the section reads, compared with the golden file.
TEST_P(IpListing, Populated)
{
    auto image = MakeImage(GetParam());
    Populate(*image);
    ExpectGolden(Listed(*image, &CConfigListing::ListIP), "ip_populated.txt");
}

// Interfaces 0 to 11, three addresses on 11 and one on 12, which has no record. Interface 0 has no
// address and reads IP Disabled. Only the first row of 11 carries the number; later rows leave
// that column blank. With no broadcast record each row shows Network Broadcast and Fill 1.
// Interface 12 gets no row, and its address never appears.
TEST_P(IpListing, InterfaceAddressRows)
{
    auto image = MakeImage(GetParam());
    AddInterfaces(*image, {56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56});
    for (const char* address : {"10.0.0.1", "10.0.1.1", "10.0.2.1"})
        AddAddress(*image, 11, address);
    AddAddress(*image, 12, "10.12.0.1");
    const std::string text = Listed(*image, &CConfigListing::ListIPInterfaceAddresses);
    EXPECT_EQ(" 0          IP Disabled", LineStartingWith(text, " 0"));
    EXPECT_EQ("11          10.0.0.1          255.255.255.0       Network Broadcast     Fill 1",
              LineStartingWith(text, "11"));
    EXPECT_EQ("            10.0.2.1          255.255.255.0       Network Broadcast     Fill 1",
              LineStartingWith(text, "            10.0.2"));
    EXPECT_EQ("<none>", LineStartingWith(text, "12"));
    EXPECT_EQ(std::string::npos, text.find("10.12.0.1"));
}

// rf_flags to the send clause and the lines after it, for an address of
// interface 0 (the row text is 35 characters).
TEST_P(IpListing, RipFlagLines)
{
    // 1 + 14 + 8 + 12 = 35 characters before the send clause.
    const std::string row = "0" + std::string(14, ' ') + "10.1.1.1" + std::string(12, ' ');
    const std::string indent(35, ' ');
    // The flag cases: 0x004 default only, 0x003 net and subnet, 0x008 static, and their sums. Bits
    // 0x040 to 0x200 add a second line indented 35 spaces.
    const struct
    {
        DWORD flags;
        std::vector<std::string> lines;
    } cases[] = {
        {0x000, {row + "Send No  Routes"}},
        {0x004, {row + "Send  only  Default  Routes"}},
        {0x003, {row + "Send  Net  and  Subnet  Routes"}},
        {0x00B, {row + "Send  Net ,  Subnet  and  Static  Routes"}},
        {0x00F, {row + "Send  Net ,  Subnet ,  Static  and  Default ", std::string(34, ' ') + " Routes"}},
        {0x008, {row + "Send  Static  Routes"}},
        {0x0C0, {row + "Send No  Routes", indent + "Received RIP Packets Are Ignored."}},
        {0x180, {row + "Send No  Routes", indent + "Receive No Dynamic  Net  or  Subnet  Routes "}},
        {0x100, {row + "Send No  Routes", indent + "Receive No Dynamic  Subnet  Routes "}},
        {0x030, {row + "Send No  Routes", indent + "Override  Default  and  Static  Routes"}},
        {0x020, {row + "Send No  Routes", indent + "Override  Static  Routes"}},
        {0x200, {row + "Send No  Routes", indent + " Poison Reverse Disabled. "}},
    };
    // Each case uses a fresh image: one interface, its address, a default RIP record and the flag
    // record. The block runs from the interface-0 row to the next empty line.
    for (const auto& c : cases)
    {
        auto image = MakeImage(GetParam());
        AddInterfaces(*image, {56});
        AddAddress(*image, 0, "10.1.1.1");
        Add<CRIPRecord>(*image);
        Add<CRIPFLGRecord>(*image, [&](CRIPFLGRecord& r) { r.set_rf_flags(c.flags); });
        const auto block = BlockFrom(Listed(*image, &CConfigListing::ListRIPSettings), "0 ");
        EXPECT_EQ(c.lines, block) << std::hex << c.flags;
    }
    // 35 + 40 = 75 and 35 + 44 = 79. Appending " Routes" to the fifth case would make 86, so that
    // word moves to a line indented 34 spaces.
    EXPECT_EQ(75u, cases[3].lines[0].size());
    EXPECT_EQ(79u, cases[4].lines[0].size());
}

TEST_P(IpListing, RipEndsEarlyWithoutTheInterfaceRecordOfAnAddress)
{
    // Interface 1's record is missing within the count (instances 1 and 3).
    auto image = MakeImage(GetParam());
    // AddAt sets the instance number directly, so instance 2 of the interface records is absent.
    AddAt<CIFRECRecord>(*image, 1);
    AddAt<CIFRECRecord>(*image, 3);
    AddAt<CIPADDRRecord>(*image, 1, [](CIPADDRRecord& r) { r.set_iadd_ifc(1); });
    AddAt<CRIPRecord>(*image, 1);
    // Lists the built image without RoundTrip, so the gap in instance numbers reaches the listing.
    CConfigListing listing;
    listing.ListRIPSettings(image.get());
    const std::string text = Text(listing);
    // The note appears and the accept-list heading does not, so the listing stops at the gap
    // rather than listing the rest.
    EXPECT_NE(std::string::npos,
              text.find(" \n* No Interaces Have Been Configured\n  To Display RIP Flags Information."));
    EXPECT_EQ(std::string::npos, text.find("Accept RIP Updates Always For :"));
}

// Interface 0 is type 8, so its address and its row are absent. Interface 1 has no flag record,
// and its row reads Send Net and Subnet Routes with single spaces, unlike the flag-built texts of
// RipFlagLines.
TEST_P(IpListing, SelfBootInterfaceAddressesAreLeftOut)
{
    auto image = MakeImage(GetParam());
    AddInterfaces(*image, {8, 56});
    AddAddress(*image, 0, "10.1.1.1");
    AddAddress(*image, 1, "10.2.1.1");
    Add<CRIPRecord>(*image);
    const std::string text = Listed(*image, &CConfigListing::ListRIPSettings);
    EXPECT_EQ(std::string::npos, text.find("10.1.1.1"));
    EXPECT_EQ("<none>", LineStartingWith(text, "0 "));
    EXPECT_EQ("1              10.2.1.1            Send Net and Subnet Routes", LineStartingWith(text, "1 "));
}

TEST_P(IpListing, OriginationLine)
{
    const struct
    {
        BYTE always, egp, ospf;
        WORD as;
        const char* network;
        const char* text;
    } cases[] = {
        {0, 0, 0, 5, "10.0.0.0", "Disabled"},
        {0, 0, 1, 0, "0.0.0.0", "OSPF, Cost = 2"},
        {1, 0, 1, 0, "0.0.0.0", "Always, Cost = 2"},
        {0, 1, 0, 65, "10.0.0.0", "EGPAS =  65  Network = 10.0.0.0, Cost = 2"},
        {0, 1, 0, 0, "10.0.0.0", "EGP Network = 10.0.0.0, Cost = 2"},
        {0, 1, 1, 65, "0.0.0.0", "EGPAS = 65, OSPF, Cost = 2"},
        {0, 1, 0, 0, "0.0.0.0", "EGP, Cost = 2"},
    };
    for (const auto& c : cases)
    {
        auto image = MakeImage(GetParam());
        Add<CRIPRecord>(*image);
        Add<CRIPNODRecord>(*image,
                           [&](CRIPNODRecord& r)
                           {
                               r.set_rod_alw(c.always);
                               r.set_rod_egp(c.egp);
                               r.set_rod_ospf(c.ospf);
                               r.set_rod_dc(2);
                               r.set_rod_as(c.as);
                               r.set_rod_net(IP(c.network));
                           });
        EXPECT_EQ(std::string("RIP Default Origination : ") + c.text,
                  LineStartingWith(Listed(*image, &CConfigListing::ListRIPSettings), "RIP Default"));
    }
}

// Entry 10 has type 0 and reads Exclude; entry 100 has type 7 and reads Include like type 1.
// Numbers are left-aligned in five columns, so "1.   ", "10.  " and "100. " align the fields. Type
// record 2 leaves the text after "Access Control is : " empty, as the 55-character prefix shows.
TEST_P(IpListing, AccessControlEntryNumbering)
{
    auto image = MakeImage(GetParam());
    for (int k = 1; k <= 100; ++k)
        AddEntry(*image, k == 10 ? 0 : k == 100 ? 7 : 1, "10.0.0.1");
    Add<CIPATYPRecord>(*image, [](CIPATYPRecord& r) { r.set_ac_type(2); });
    const std::string text = Listed(*image, &CConfigListing::ListIPAccessControls);
    EXPECT_EQ(" \nAccess Control is : \n\n\nList of Access Control Records", text.substr(0, 55));
    EXPECT_EQ("1.   Access Control Type      = Include", LineStartingWith(text, "1."));
    EXPECT_EQ("10.  Access Control Type      = Exclude", LineStartingWith(text, "10."));
    EXPECT_EQ("100. Access Control Type      = Include", LineStartingWith(text, "100."));
    const auto block = BlockFrom(text, "100.");
    const std::vector<std::string> expected = {
        "100. Access Control Type      = Include",
        "     Source Address           = 10.0.0.1",
        "     Source Address Mask      = 255.255.255.255",
        "     Destination Address      = 10.9.0.0",
        "     Destination Mask         = 255.255.0.0",
        "     Starting Protocol Number = 6",
        "     Ending Protocol Number   = 17",
        "     Starting Port Number     = 20",
        "     Ending Port Number       = 1023",
    };
    EXPECT_EQ(expected, block);
}

TEST_P(IpListing, AreaRangesNumberOnlyAreasWithRanges)
{
    auto image = MakeImage(GetParam());
    AddArea(*image, "0.0.0.1", 0, 0, 1, 2);
    AddArea(*image, "0.0.0.2", 1, 1, 0, 0);
    AddArea(*image, "0.0.0.3", 0, 0, 0, 1);
    const std::string text = Listed(*image, &CConfigListing::ListOSPFAreas);
    EXPECT_EQ("1      0.0.0.1          0 = None         No    Not Applicable  Not Applicable",
              LineStartingWith(text, "1 "));
    EXPECT_EQ("2      0.0.0.2          1 = Simple-pass  Yes   10              No",
              LineStartingWith(text, "2 "));
    const auto ranges = LinesOf(text.substr(text.find("Advertised")));
    const std::vector<std::string> expected = {
        "Advertised",
        "-----  ---------------  --------------- ------------------  ----------",
        "",
        "1      0.0.0.1          172.16.0.0      255.255.0.0         No",
        "                        10.1.0.0        255.255.0.0         Yes",
        "                        10.2.0.0        255.255.0.0         Yes",
        "",
        "2      0.0.0.3          10.1.0.0        255.255.0.0         Yes",
    };
    EXPECT_EQ(expected, ranges);
}

// An area with no ranges of either kind leaves out the range table and its heading.
TEST_P(IpListing, AreasWithoutRangesHaveNoRangeTable)
{
    auto image = MakeImage(GetParam());
    AddArea(*image, "0.0.0.1", 0, 0, 0, 0);
    EXPECT_EQ(std::string::npos, Listed(*image, &CConfigListing::ListOSPFAreas).find("OSPF Area Ranges"));
}

// Each case compares the lines starting four after the Import External Routes heading. Import
// lines appear only for the switches set, and the auto-tag line only in the bgp 5 case. Originate
// 3 and type 3 give empty texts. AS and network always follow on a bracketed second line.
TEST_P(IpListing, BoundaryRouterSettings)
{
    const struct
    {
        DWORD bgp;
        BYTE rip, subnets, originate, type;
        std::vector<std::string> lines;
    } cases[] = {
        {0,
         1,
         1,
         3,
         3,
         {"     Import RIP Routes", "     Import Subnets", "", "",
          "Originate Default Route       = ", "                                [65, 10.0.0.0]",
          "Default Route Cost            = [20, ]", "Default Forwarding Address    = 10.0.0.1"}},
        {5,
         0,
         0,
         0,
         2,
         {"     Import BGP Routes", "", "", "BGP Auto-Tag Generation       = Disabled",
          "Originate Default Route       = Do Not Originate Default",
          "                                [65, 10.0.0.0]",
          "Default Route Cost            = [20, Import As Type 2 Routes]",
          "Default Forwarding Address    = 10.0.0.1"}},
        {0,
         0,
         0,
         1,
         0,
         {"", "", "Originate Default Route       = Always Originate Default",
          "                                [65, 10.0.0.0]",
          "Default Route Cost            = [20, Import No Routes]",
          "Default Forwarding Address    = 10.0.0.1", "", "Multicast Forwarding          = Disabled"}},
    };
    for (const auto& c : cases)
    {
        auto image = MakeImage(GetParam());
        Add<CSPASBRRecord>(*image,
                           [&](CSPASBRRecord& r)
                           {
                               r.set_spc_bgp(c.bgp);
                               r.set_spc_rip(c.rip);
                               r.set_spc_sbn(c.subnets);
                               r.set_spc_od(c.originate);
                               r.set_spc_dt(c.type);
                               r.set_spc_as(65);
                               r.set_spc_net(IP("10.0.0.0"));
                               r.set_spc_dc(20);
                               r.set_spc_faddr(IP("10.0.0.1"));
                           });
        const auto lines = LinesOf(Listed(*image, &CConfigListing::ListOSPFGlobal));
        const auto heading = std::find(lines.begin(), lines.end(), "Import External Routes");
        ASSERT_NE(lines.end(), heading);
        // heading + 4 skips the heading and the three lines under it. The ASSERT above stops the
        // test before this if the heading is missing.
        const std::vector<std::string> after(heading + 4, heading + 4 + c.lines.size());
        EXPECT_EQ(c.lines, after);
    }
}

// Filters listed by record: duplicate names, a 17-character name and id 0 are
// each listed under their own heading with their own entries.
TEST_P(IpListing, PacketFiltersByRecord)
{
    // Filter 5 has an empty name. Entries arrive out of id order, filters 3 and 5 get none, and
    // access type 3 is set, all fixed by the golden file.
    auto image = MakeImage(GetParam());
    AddFilter(*image, 1, "dup", 0, 1);
    AddFilter(*image, 2, "dup", 2, 2);
    AddFilter(*image, 3, "seventeen-chars-x", 0, 3);
    AddFilter(*image, 0, "zero", 1, 4);
    AddFilter(*image, 5, "", 0, 5);
    AddFilterEntry(*image, 2, "10.2.0.1");
    AddFilterEntry(*image, 1, "10.1.0.1");
    AddFilterEntry(*image, 0, "10.0.0.1");
    AddFilterEntry(*image, 2, "10.2.0.2");
    Add<CIPATYPRecord>(*image, [](CIPATYPRecord& r) { r.set_ac_type(3); });
    ExpectGolden(Listed(*image, &CConfigListing::ListPacketFilters), "ip_packetfilters.txt");
}

TEST_P(IpListing, PacketFilterNotes)
{
    auto image = MakeImage(GetParam());
    // The same image grows step by step: no filter, then a filter without entries, then one entry.
    EXPECT_EQ(" \n* No Packer-Filter Record Found", Listed(*image, &CConfigListing::ListPacketFilters));
    AddFilter(*image, 1, "only", 0, 0);
    EXPECT_NE(std::string::npos,
              Listed(*image, &CConfigListing::ListPacketFilters)
                  .find("= 0\n \n* No Access Control Configured\n  for this Packet Filter"));
    AddFilterEntry(*image, 1, "10.0.0.1");
    const std::string text = Listed(*image, &CConfigListing::ListPacketFilters);
    // The size check keeps size() - 51 from wrapping. 51 is " \n" plus the 49-character closing
    // line.
    EXPECT_TRUE(text.size() > 50 &&
                text.substr(text.size() - 51) == " \nNo occurance of Access Control record Information")
        << text;
}

TEST_P(IpListing, HostRowsArePaddedTo55)
{
    auto image = MakeImage(GetParam());
    Add<CIPHOSTRecord>(*image,
                       [](CIPHOSTRecord& r)
                       {
                           r.set_iadd_addr(IP("10.1.1.1"));
                           r.set_iadd_mask(IP("255.0.0.0"));
                       });
    Add<CIPHOSTRecord>(*image,
                       [](CIPHOSTRecord& r)
                       {
                           r.set_iadd_addr(IP("192.168.100.100"));
                           r.set_iadd_mask(IP("255.255.255.255"));
                       });
    const std::string text = Listed(*image, &CConfigListing::ListIPHost);
    // 1 + 9 + 8 + 12 + 9 = 39 characters, and 16 spaces pad it to 55. Row 2, with the longest
    // address and mask, is also exactly 55.
    EXPECT_EQ("1         10.1.1.1            255.0.0.0" + std::string(16, ' '), LineStartingWith(text, "1 "));
    EXPECT_EQ(55u, LineStartingWith(text, "2 ").size());
    // No gateway record was added, so the host part ends with this note.
    EXPECT_NE(std::string::npos, text.find("\n* No Default Gateway IP-Address\n  Configured/Found."));
}

// Instances missing within a count: host-only routes and filters give an
// empty line, network routes and access-control entries nothing, addresses
// stop at the first gap.
TEST_P(IpListing, GapsWithinCounts)
{
    // One interface record, addresses 1, 2 and 4, and tag 1. Routes, host routes, filters and
    // entries exist only as instance 2.
    auto image = MakeImage(GetParam());
    AddAt<CIFRECRecord>(*image, 1);
    for (WORD instance : {1, 2, 4})
        AddAt<CIPADDRRecord>(*image, instance,
                             [&](CIPADDRRecord& r)
                             {
                                 CString address;
                                 address.Format("10.0.0.%u", instance);
                                 r.set_iadd_addr(IP(address));
                                 r.set_iadd_mask(IP("255.0.0.0"));
                             });
    AddAt<CIFCTAGRecord>(*image, 1, [](CIFCTAGRecord& r) { r.set_egp_num(9); });
    AddAt<CNETRTRecord>(*image, 2);
    AddAt<CIPHOM_RTRecord>(*image, 2);
    AddAt<CFILTERRecord>(*image, 2);
    AddAt<CIPACCRRecord>(*image, 2);

    // Uses the built image, not a round trip, so the gaps stay in place.
    const std::string addresses = Section(*image, &CConfigListing::ListIPInterfaceAddresses);
    EXPECT_NE(std::string::npos, addresses.find("10.0.0.2"));
    EXPECT_EQ(std::string::npos, addresses.find("10.0.0.4"));
    const std::string tags = Section(*image, &CConfigListing::ListRIPTags);
    EXPECT_EQ("1         10.0.0.1      9", LineStartingWith(tags, "1 "));
    // Address 2 still gets a tag row, showing 0 with a trailing space because tag instance 2 is
    // absent. No address 3, so no row 3.
    EXPECT_EQ("2         10.0.0.2      0 ", LineStartingWith(tags, "2 "));
    EXPECT_EQ("<none>", LineStartingWith(tags, "3 "));

    // Exact line counts pin where each gap yields an empty line or nothing at all.
    const auto routes = LinesOf(Section(*image, &CConfigListing::ListIPStaticRoutes));
    ASSERT_EQ(14u, routes.size());
    EXPECT_EQ("", routes[3]);
    EXPECT_EQ("Host Only Routes", routes[5]);
    EXPECT_EQ("", routes[12]);
    EXPECT_EQ("", routes[13]);
    const auto filters = LinesOf(Section(*image, &CConfigListing::ListIPRoutingFilters));
    EXPECT_EQ(6u, filters.size());
    const auto entries = LinesOf(Section(*image, &CConfigListing::ListIPAccessControls));
    ASSERT_EQ(8u, entries.size());
    EXPECT_EQ("List of Access Control Records", entries[4]);
}

// Raw big-endian records: an area with authentication 9 claiming 2 ranges, 12
// of them not advertised, holding one; an area whose body is cut short; a
// neighbour list cut inside an entry; an unknown broadcast style, interchange
// flag and switch; a filter name without its end; an entry of one byte.
using IpOddRecords = ListingTest;

TEST_F(IpOddRecords, ListSafely)
{
    using testkit::Bytes;
    using testkit::RawRecord;
    const std::string area = Bytes({0, 0, 0, 1, 0, 9, 0, 2}) + Bytes({10, 1, 0, 0, 255, 255, 0, 0}) +
                             Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12});
    // The records are joined into one byte string that RawImage reads as a big-endian image. The
    // listing then runs on it directly.
    const std::string records =
        RawRecord(3, 1, Bytes({0, 56})) + RawRecord(5, 44, Bytes({0, 0, 0, 0, 10, 0, 0, 1, 255, 0, 0, 0})) +
        RawRecord(5, 21, Bytes({0, 9, 0, 0})) + RawRecord(5, 34, area) + RawRecord(5, 34, Bytes({0, 0, 0})) +
        RawRecord(5, 66, Bytes({10, 0, 0, 1, 0, 1, 0, 0, 10, 0, 0, 2, 10, 0})) +
        RawRecord(5, 47, Bytes({0, 1, 0, 9, 0, 0, 0, 0})) + RawRecord(5, 53, Bytes({7})) +
        RawRecord(5, 69, std::string(40, 'n')) + RawRecord(5, 70, Bytes({0}));
    auto image = RawImage(Model::Big, records);
    CConfigListing listing;
    listing.ListIP(image.get());
    const std::string text = Text(listing);
    // The odd values come out as raw numbers or fallback texts, not as failures.
    EXPECT_NE(std::string::npos, text.find(" 0          10.0.0.1          255.0.0.0           9"));
    EXPECT_NE(std::string::npos, text.find("1      0.0.0.1          9                No"));
    EXPECT_NE(std::string::npos, text.find("10.1.0.0        255.255.0.0         No"));
    EXPECT_NE(std::string::npos, text.find("Unknown StatusNot Applicable"));
    EXPECT_NE(std::string::npos, text.find("Access Control is : Invalid Access Control Type"));
    // Every character must be printable ASCII or a newline, so no raw byte from the records
    // reaches the text.
    for (unsigned char c : text)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F));
}

// For each option, including the lower-case ip_only, the full listing must start with the IP
// section and a newline; find returning 0 means it is the prefix.
TEST_P(IpListing, GenerateListsTheSectionFirstUnderEveryOption)
{
    auto image = MakeImage(GetParam());
    Populate(*image);
    auto read = RoundTrip(*image);
    const std::string section = Section(*read, &CConfigListing::ListIP);
    for (const char* option : {"MULTIPROTOCOL", "IP_ONLY", "ip_only"})
    {
        const std::string all = Lines([&](CConfigListing& l) { l.Generate(read.get(), option); });
        EXPECT_EQ(0u, all.find(section + "\n")) << option;
    }
}

// Runs every IpListing TEST_P for both byte orders, named Big and Little.
INSTANTIATE_TEST_SUITE_P(Models, IpListing, ::testing::Values(Model::Big, Model::Little),
                         [](const auto& info) { return info.param == Model::Big ? "Big" : "Little"; });
