// The routed-IP records: addresses, routes and hosts, RIP and EGP, filters
// and access control, ARP, OSPF and BGP. One fixture image per group of
// records on both byte orders, and the records whose layout or listing is
// their own (areas, non-broadcast neighbours, RIP flags, pads, keys).
#include "sram/tests/sramtest.h"

#include <functional>
#include <typeinfo>

using namespace sramtest;

namespace
{
const std::string kData = "data/iprouting/";

// Builds an address and mask pair from two dotted strings. It is used both to add OSPF area ranges
// and to compare read-back ranges with ==.
CIPAddressMask Range(const char* address, const char* mask)
{
    return CIPAddressMask(CString(address), CString(mask));
}

// ---- Fixture images: every record class of a group, lists twice ----

void FillAddressesAndRoutes(CSRAMFile& image)
{
    // A record added with no lambda keeps its default fields. The Add calls in this function
    // number 22, and that count must equal the "addresses" entry of kGroups, since the test
    // asserts GetRecordCount against it both after filling and after reading the fixture.
    Add<CIPARPRecord>(image);
    Add<CDBRDRecord>(image);
    Add<CRFC925Record>(image);
    Add<CPPMPATHRecord>(image);
    Add<CRTBLSIZRecord>(image, [](auto& r) { r.set_rou_table_size(1000); });
    Add<CRESIZRecord>(image, [](auto& r) { r.set_reassembly_buf_size(4500); });
    Add<CCHNUMRecord>(image, [](auto& r) { r.set_routing_cache_size(64); });
    Add<CBOOTPRecord>(image,
                      [](auto& r)
                      {
                          r.set_btpc_hops(4);
                          r.set_btpc_secs(10);
                      });
    // A second record of the same class becomes instance 2 of its block and number. The round trip
    // compares instance counts per key, so each duplicate here changes the fixture's shape.
    Add<CBTPADDRecord>(image, [](auto& r) { r.set_cfg_ipad(IP("10.0.0.5")); });
    Add<CBTPADDRecord>(image, [](auto& r) { r.set_cfg_ipad(IP("10.0.0.6")); });
    Add<CMEMBERRecord>(image, [](auto& r) { r.set_cfg_ipad(IP("224.0.0.9")); });
    Add<CRTIDRecord>(image, [](auto& r) { r.set_cfg_ipad(IP("192.168.1.1")); });
    Add<CLIPADDRecord>(image, [](auto& r) { r.set_cfg_ipad(IP("172.16.0.1")); });
    // Two interface addresses, each with its broadcast form.
    Add<CIPADDRRecord>(image,
                       [](auto& r)
                       {
                           r.set_iadd_ifc(1);
                           r.set_iadd_addr(IP("10.1.2.3"));
                           r.set_iadd_mask(IP("255.255.255.0"));
                       });
    Add<CIPBCSTRecord>(image, [](auto& r) { r.set_brd_style(1); });
    Add<CIPADDRRecord>(image,
                       [](auto& r)
                       {
                           r.set_iadd_ifc(2);
                           r.set_iadd_addr(IP("192.168.200.254"));
                           r.set_iadd_mask(IP("255.255.255.252"));
                       });
    Add<CIPBCSTRecord>(image, [](auto& r) { r.set_brd_fill(16); });
    // A route as the editor writes it (gateway 0.0.0.0 is a valid value), and
    // one whose pad fields hold values read from a router.
    Add<CNETRTRecord>(image,
                      [](auto& r)
                      {
                          r.set_rte_dst(IP("10.20.0.0"));
                          r.set_rte_mask(IP("255.255.0.0"));
                      });
    Add<CNETRTRecord>(image,
                      [](auto& r)
                      {
                          r.set_rte_dst(IP("0.0.0.0"));
                          r.set_rte_mask(IP("0.0.0.0"));
                          r.set_rte_via(IP("10.1.2.1"));
                          r.set_rte_hop(3);
                          r.set_pad1(0xAB);
                          r.set_pad2(0x1234);
                      });
    Add<CIPHOM_RTRecord>(image,
                         [](auto& r)
                         {
                             r.set_rte_dst(IP("172.20.0.0"));
                             r.set_rte_mask(IP("255.252.0.0"));
                             r.set_rte_via(IP("10.1.2.254"));
                             r.set_rte_hop(1);
                         });
    Add<CIPHOSTRecord>(image,
                       [](auto& r)
                       {
                           r.set_iadd_ifc(0);
                           r.set_iadd_addr(IP("10.9.9.9"));
                           r.set_iadd_mask(IP("255.255.255.0"));
                       });
    Add<CIPHGWADDRRecord>(image, [](auto& r) { r.set_defgw_addr(IP("10.9.9.1")); });
}

void FillRipAndEgp(CSRAMFile& image)
{
    // The first RIP group record sets a single field. The count of 17 for "rip" in kGroups covers
    // every Add in this function.
    Add<CRIPRecord>(image, [](auto& r) { r.set_rip_brd(255); });
    // Bits beyond the ten flags are kept.
    Add<CRIPFLGRecord>(image, [](auto& r) { r.set_rf_flags(0x80001201); });
    // 0x3FF is all ten flag bits set and nothing above them.
    Add<CRIPFLGRecord>(image, [](auto& r) { r.set_rf_flags(0x3FF); });
    Add<CIFCTAGRecord>(image, [](auto& r) { r.set_egp_num(65001); });
    Add<CIFCTAGRecord>(image, [](auto& r) { r.set_egp_num(7); });
    Add<CRIPACCRecord>(image, [](auto& r) { r.set_cfg_ipad(IP("10.1.2.200")); });
    Add<CRIPACCRecord>(image, [](auto& r) { r.set_cfg_ipad(IP("10.1.2.201")); });
    Add<CRIPNODRecord>(image,
                       [](auto& r)
                       {
                           r.set_rod_alw(1);
                           r.set_rod_ospf(1);
                           r.set_rod_dc(5);
                           r.set_rod_as(65000);
                           r.set_rod_net(IP("10.0.0.0"));
                       });
    // RIPOD shares its bytes with RIPNOD. This record uses rod_egp where the one above uses
    // rod_alw and rod_ospf.
    Add<CRIPODRecord>(image,
                      [](auto& r)
                      {
                          r.set_rod_egp(1);
                          r.set_rod_dc(2);
                          r.set_rod_as(100);
                          r.set_rod_net(IP("192.168.0.0"));
                      });
    // Every timer and retry field gets a distinct value so that a swapped or misplaced field shows
    // in the fixture bytes.
    Add<CTRIG_RIPRecord>(image,
                         [](auto& r)
                         {
                             r.set_ifc(2);
                             r.set_config_flags(0x0003);
                             r.set_retrans_timer(5);
                             r.set_max_resp_retrans(36);
                             r.set_init_poll_timer(30);
                             r.set_max_initial_polls(6);
                             r.set_failed_poll_timer(300);
                             r.set_max_failed_polls(0xFFFF);
                             r.set_btpc_hops(16);
                             r.set_btpc_secs(1);
                         });
    Add<CEGPSNRecord>(image, [](auto& r) { r.set_egp_num(64512); });
    // EGPRAD is one of the switches with an empty body, as SwitchesHaveNoBody checks.
    Add<CEGPRADRecord>(image);
    Add<CEGPNBRRecord>(image,
                       [](auto& r)
                       {
                           r.set_egp_ngbr(IP("10.5.5.5"));
                           r.set_egp_as(701);
                       });
    // The second neighbour fills its AS with all ones in 16 bits and gives its padding field a
    // non-zero value. The rewrite then also covers that pad.
    Add<CEGPNBRRecord>(image,
                       [](auto& r)
                       {
                           r.set_egp_ngbr(IP("10.5.5.6"));
                           r.set_egp_as(0xFFFF);
                           r.set_padding_field(0xBEEF);
                       });
    Add<CE_INTRecord>(image,
                      [](auto& r)
                      {
                          r.set_egp_as(701);
                          r.set_egp_flag(1);
                          r.set_egp_e_cost(3);
                          r.set_egp_r_cost(4);
                      });
    Add<COUTICGRecord>(image,
                       [](auto& r)
                       {
                           r.set_egp_as(64512);
                           r.set_egp_dest(IP("10.30.0.0"));
                           r.set_egp_cost(2);
                           r.set_egp_s_as(65001);
                       });
    Add<CINPICGRecord>(image,
                       [](auto& r)
                       {
                           r.set_egp_as(701);
                           r.set_egp_dest(IP("128.9.0.0"));
                           r.set_egp_cost(9);
                       });
}

void FillFilters(CSRAMFile& image)
{
    Add<CFILTERRecord>(image,
                       [](auto& r)
                       {
                           r.set_rte_dst(IP("10.66.0.0"));
                           r.set_rte_mask(IP("255.255.0.0"));
                           r.set_rte_via(IP("0.0.0.0"));
                       });
    Add<CFILTERRecord>(image,
                       [](auto& r)
                       {
                           r.set_rte_dst(IP("192.168.99.0"));
                           r.set_rte_mask(IP("255.255.255.0"));
                       });
    Add<CIPATYPRecord>(image, [](auto& r) { r.set_ac_type(1); });
    // Ports run from 1 to 65535 and protocols from 6 to 17, each as a low and high bound of a
    // range. The second rule below narrows both bounds to one value.
    Add<CIPACCRRecord>(image,
                       [](auto& r)
                       {
                           r.set_ac_src(IP("10.1.0.0"));
                           r.set_ac_smsk(IP("255.255.0.0"));
                           r.set_ac_dest(IP("0.0.0.0"));
                           r.set_ac_dmsk(IP("0.0.0.0"));
                           r.set_ac_type(1);
                           r.set_ac_lprt(1);
                           r.set_ac_hprt(65535);
                           r.set_ac_lprot(6);
                           r.set_ac_hprot(17);
                       });
    Add<CIPACCRRecord>(image,
                       [](auto& r)
                       {
                           r.set_ac_src(IP("10.2.0.0"));
                           r.set_ac_smsk(IP("255.255.0.0"));
                           r.set_ac_type(0);
                           r.set_ac_lprt(23);
                           r.set_ac_hprt(23);
                           r.set_ac_lprot(6);
                           r.set_ac_hprot(6);
                       });
    // A name longer than its 17 bytes is cut; a shorter one zero-filled.
    Add<CPFRecord>(image,
                   [](auto& r)
                   {
                       r.set_id(1);
                       r.set_ifc(2);
                       r.set_io_dir(1);
                       r.set_name("OutboundWebTraffic");
                       r.set_enabled(1);
                   });
    // Both PF_ACTL entries carry id 1, the id of the filter added just above. The second entry
    // sets only its destination and protocol fields.
    Add<CPF_ACTLRecord>(image,
                        [](auto& r)
                        {
                            r.set_id(1);
                            r.set_ac_src(IP("10.1.2.0"));
                            r.set_ac_smsk(IP("255.255.255.0"));
                            r.set_ac_dest(IP("0.0.0.0"));
                            r.set_ac_type(1);
                            r.set_ac_lprt(80);
                            r.set_ac_hprt(80);
                            r.set_ac_lprot(6);
                            r.set_ac_hprot(6);
                        });
    Add<CPF_ACTLRecord>(image,
                        [](auto& r)
                        {
                            r.set_id(1);
                            r.set_ac_dest(IP("10.3.0.0"));
                            r.set_ac_dmsk(IP("255.255.0.0"));
                            r.set_ac_lprot(1);
                            r.set_ac_hprot(1);
                        });
    Add<CPFRecord>(image,
                   [](auto& r)
                   {
                       r.set_id(2);
                       r.set_ifc(1);
                       r.set_name("in");
                       r.set_enabled(1);
                   });
}

void FillArp(CSRAMFile& image)
{
    Add<CRFTIMRecord>(image, [](auto& r) { r.set_timeval(1200); });
    Add<CAUTORRecord>(image, [](auto& r) { r.set_enabled(1); });
    // The hardware address is declared outside the lambda and captured by reference, hence [&] on
    // the first ARP entry only.
    const BYTE mac[6] = {0x00, 0x00, 0xA2, 0x12, 0x34, 0x56};
    Add<CARP_R1Record>(image,
                       [&](auto& r)
                       {
                           r.set_ar_iface(1);
                           r.set_ar_proto(8);
                           const BYTE address[4] = {10, 0, 0, 1};
                           // The setters take the byte first and its index second. The protocol
                           // address goes in four bytes and the hardware address in six.
                           for (WORD i = 0; i < 4; ++i)
                               r.set_ar_paddr(address[i], i);
                           for (WORD i = 0; i < 6; ++i)
                               r.set_ar_xaddr(mac[i], i);
                       });
    Add<CARP_R1Record>(image,
                       [](auto& r)
                       {
                           r.set_ar_iface(3);
                           r.set_ar_proto(0x60);
                           // The second entry writes only byte 15 of each address, leaving the
                           // earlier bytes at their defaults.
                           r.set_ar_paddr(0xFF, 15);
                           r.set_ar_xaddr(0x80, 15);
                       });
    Add<CMBASERecord>(image, [](auto& r) { r.set_i_lwrd(IP("239.192.0.0")); });
    Add<CTNLGRPRecord>(image,
                       [](auto& r)
                       {
                           r.set_groupno(1);
                           r.set_type(2);
                       });
    Add<CTNLGRPRecord>(image,
                       [](auto& r)
                       {
                           r.set_groupno(200);
                           r.set_type(1);
                       });
}

void FillOspf(CSRAMFile& image)
{
    // OSPF group. Its 12 records include two interfaces, two areas, and two non-broadcast
    // neighbour lists, one of which is empty.
    Add<CENSPFRecord>(image,
                      [](auto& r)
                      {
                          r.set_spc_exmax(500);
                          r.set_spc_nrtrs(50);
                      });
    Add<CSPCMPRecord>(image);
    Add<CSPASBRRecord>(image,
                       [](auto& r)
                       {
                           r.set_spc_egp(1);
                           r.set_spc_rip(1);
                           r.set_spc_sta(0);
                           r.set_spc_od(1);
                           r.set_spc_dt(2);
                           // 0x10000 is a value that needs more than 16 bits.
                           r.set_spc_dc(0x10000);
                           r.set_spc_dir(1);
                           r.set_spc_sbn(1);
                           r.set_spc_as(65002);
                           r.set_spc_net(IP("10.0.0.0"));
                           r.set_spc_faddr(IP("10.1.2.1"));
                           r.set_spc_bgp(1);
                           r.set_spc_autotag(1);
                       });
    // An interface with a key (listed masked) and one without.
    Add<CSPIFCRecord>(image,
                      [](auto& r)
                      {
                          r.set_spc_ipaddr(IP("10.1.2.3"));
                          r.set_spc_ipmask(IP("255.255.255.0"));
                          r.set_spc_rxmt(5);
                          r.set_spc_tdly(1);
                          r.set_spc_drpri(1);
                          r.set_spc_hint(10);
                          r.set_spc_dint(40);
                          // Eight type-of-service slots get costs 10 to 17. For example, tos 3
                          // gets cost 13.
                          for (WORD tos = 0; tos < 8; ++tos)
                              r.set_spc_cost(static_cast<WORD>(10 + tos), tos);
                          // The listing shows this key masked, as KeysAreMaskedInTheListing
                          // checks.
                          r.set_spc_key("pa55word");
                          r.set_spc_area(IP("0.0.0.1"));
                          r.set_spi_menb(1);
                          r.set_spi_migmp(1);
                          r.set_spi_mpint(125);
                          r.set_spi_mtmo(260);
                      });
    Add<CSPIFCRecord>(image,
                      [](auto& r)
                      {
                          r.set_spc_ipaddr(IP("192.168.200.254"));
                          r.set_spc_ipmask(IP("255.255.255.252"));
                          r.set_spc_cost(1, 0);
                          r.set_spc_area(IP("0.0.0.0"));
                          r.set_spi_muni(1);
                      });
    // Two areas in the router's order: ranges of both kinds, and none.
    Add<CSPAREARecord>(image,
                       [](auto& r)
                       {
                           // The instance numbers are set explicitly, so the two areas carry 1 and
                           // 2 rather than relying on the order of addition.
                           r.SetInstanceNum(1);
                           r.set_spc_area(IP("0.0.0.1"));
                           r.set_spc_auth(1);
                           // Advertised and non-advertised ranges are added interleaved. The
                           // encoder writes the non-advertised one first, so this area stores
                           // three ranges with one of them not advertised.
                           r.add_spc_range(Range("10.1.0.0", "255.255.0.0"));
                           r.add_spc_noadv_range(Range("10.9.0.0", "255.255.0.0"));
                           r.add_spc_range(Range("10.2.0.0", "255.255.0.0"));
                           r.set_spc_stub(1);
                           r.set_spc_dfcost(10);
                       });
    Add<CSPAREARecord>(image,
                       [](auto& r)
                       {
                           r.SetInstanceNum(2);
                           r.set_spc_area(IP("0.0.0.0"));
                           r.set_spc_nosumm(1);
                       });
    Add<CSPNBRDRecord>(image,
                       [](auto& r)
                       {
                           r.set_spc_ipaddr(IP("10.7.0.1"));
                           r.set_spc_poll(120);
                           r.set_spc_drnbr(1);
                           r.set_spc_nodrnbr(2);
                           r.set_spc_nipaddr(IP("10.7.0.2"));
                       });
    Add<CSPVRTLRecord>(image,
                       [](auto& r)
                       {
                           r.set_spc_nbrid(IP("192.168.255.2"));
                           r.set_spc_taid(IP("0.0.0.1"));
                           r.set_spc_rxmt(5);
                           r.set_spc_tdly(1);
                           r.set_spc_hint(10);
                           r.set_spc_dint(40);
                           r.set_spc_key("vlinkkey");
                       });
    Add<CSPMFWDRecord>(image,
                       [](auto& r)
                       {
                           r.set_spc_area(1);
                           r.set_spc_as(0);
                       });
    Add<CSPFNBRSRecord>(image,
                        [](auto& r)
                        {
                            // Three entries. Entry i gets drnbr i + 1 and nodrnbr 10 * i, so the
                            // values are 1/0, 2/10 and 3/20, and each entry gets its own neighbour
                            // address below.
                            for (WORD i = 0; i < 3; ++i)
                            {
                                r.set_spc_ipaddr(i, IP("10.7.0.1"));
                                r.set_spc_drnbr(i, static_cast<WORD>(i + 1));
                                r.set_spc_nodrnbr(i, static_cast<WORD>(10 * i));
                            }
                            r.set_spc_nipaddr(0, IP("10.7.0.2"));
                            r.set_spc_nipaddr(1, IP("10.7.0.3"));
                            r.set_spc_nipaddr(2, IP("10.7.0.4"));
                        });
    // An empty list has an empty body. NonBroadcastNeighbours shows that it decodes to no entries.
    Add<CSPFNBRSRecord>(image);
}

void FillBgp(CSRAMFile& image)
{
    Add<CBGPSYSTEMRecord>(image,
                          [](auto& r)
                          {
                              r.set_sr_AS(65010);
                              r.set_sr_pibsize(1024);
                              r.set_sr_ribsize(2048);
                              r.set_sr_tcpsgsz(536);
                          });
    // A hold timer of -1 and a segment size beyond 16 bits.
    Add<CBGPNEIGHBORRecord>(image,
                            [](auto& r)
                            {
                                r.set_sr_addr(IP("10.8.0.2"));
                                r.set_sr_inittimer(10);
                                r.set_sr_conntimer(120);
                                // The listing shows -1 as FFFFFFFF, as
                                // NeighbourTimersAndSegmentSize checks.
                                r.set_sr_htimer(-1);
                                r.set_sr_katimer(180);
                                r.set_sr_rtorigtimer(15);
                                r.set_sr_rtadtimer(30);
                                r.set_sr_AS(65020);
                                r.set_sr_mult_exit_disc(1);
                                r.set_sr_opstate(2);
                                // 70000 is beyond 65535, so the stored field must be wider than 16
                                // bits for it to come back, which the single-record test checks on
                                // both byte orders.
                                r.set_sr_tcpsgsz(70000);
                            });
    Add<CBGPNEIGHBORRecord>(image,
                            [](auto& r)
                            {
                                r.set_sr_addr(IP("10.8.0.6"));
                                r.set_sr_AS(65030);
                            });
    Add<CBGPXRULERecord>(image,
                         [](auto& r)
                         {
                             r.set_sr_net(IP("172.16.0.0"));
                             r.set_sr_mask(IP("255.240.0.0"));
                             r.set_sr_origAS(65020);
                             r.set_sr_adjAS(65020);
                             // A negative IGP metric is stored and read back through the fixture.
                             r.set_sr_igpmetric(-5);
                             r.set_sr_match(1);
                             r.set_sr_type(2);
                         });
    Add<CBGPIRULERecord>(image,
                         [](auto& r)
                         {
                             r.set_sr_net(IP("10.0.0.0"));
                             r.set_sr_mask(IP("255.0.0.0"));
                             r.set_sr_tag(7);
                             r.set_sr_adjAS(65030);
                             r.set_sr_match(2);
                             r.set_sr_type(1);
                         });
    // Two excluded AS numbers make two instances of the same record.
    Add<CBGPXASRecord>(image, [](auto& r) { r.set_sr_xAS(666); });
    Add<CBGPXASRecord>(image, [](auto& r) { r.set_sr_xAS(64999); });
    Add<CBGPORGRecord>(image,
                       [](auto& r)
                       {
                           r.set_sr_net(IP("10.1.0.0"));
                           r.set_sr_mask(IP("255.255.0.0"));
                           r.set_sr_tag(3);
                           r.set_sr_match(1);
                           r.set_sr_type(1);
                       });
    Add<CBGPAGGRRecord>(image,
                        [](auto& r)
                        {
                            r.set_sr_net(IP("10.0.0.0"));
                            r.set_sr_mask(IP("255.248.0.0"));
                        });
}

// A group of records for the parameterised test. Its name forms both the fixture names and the
// test names. Its fill function builds the records into an image. Its record count is asserted
// against both the built image and the read fixture. PrintTo lets googletest show the parameter by
// name.
struct Group
{
    const char* name;
    void (*fill)(CSRAMFile& image);
    // Must equal the number of Add calls in fill, or the first assertion of the test stops it.
    std::size_t records;
    friend void PrintTo(const Group& g, std::ostream* out) { *out << g.name; }
};

// The counts: 22, 17, 9, 7, 12 and 9 Add calls in the six fill functions above.
const Group kGroups[] = {
    {"addresses", &FillAddressesAndRoutes, 22},
    {"rip", &FillRipAndEgp, 17},
    {"filters", &FillFilters, 9},
    {"arp", &FillArp, 7},
    {"ospf", &FillOspf, 12},
    {"bgp", &FillBgp, 9},
};

// A byte order pairs its name, used in fixture and test names, with a function returning the
// router model that sets the encoding.
struct ByteOrder
{
    const char* name;
    CRouterModel* (*model)();
    friend void PrintTo(const ByteOrder& o, std::ostream* out) { *out << o.name; }
};

// Combined with the six groups, these give twelve test instances, such as "ospf_big".
const ByteOrder kByteOrders[] = {{"big", &BigModel}, {"little", &LittleModel}};

// Each instance gets its own temporary directory for written files and a scripted prompter. The
// test asserts that no prompt text was recorded.
class RoutingImageTest : public ::testing::TestWithParam<std::tuple<Group, ByteOrder>>
{
protected:
    testkit::TemporaryDirectory m_directory{"sram-iprouting"};
    testkit::ScriptedPrompter m_prompter;
};

// Combine forms every group with every byte order. The generator names each instance group_order,
// as in "bgp_little".
INSTANTIATE_TEST_SUITE_P(Groups, RoutingImageTest,
                         ::testing::Combine(::testing::ValuesIn(kGroups), ::testing::ValuesIn(kByteOrders)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// Written, read and written again byte for byte; every record comes back as
// its own class; the listing is the same on both byte orders.
TEST_P(RoutingImageTest, EveryRecordRoundTripsAndPrints)
{
    const Group& group = std::get<0>(GetParam());
    const ByteOrder& order = std::get<1>(GetParam());
    // For example, group "arp" on the big model reads "data/iprouting/arp_big.srm".
    const std::string fixtureName = kData + group.name + "_" + order.name + ".srm";

    const std::string written = m_directory / "written.srm";
    CSRAMFile image;
    // The model decides byte order and field widths, as the single-record tests show when they
    // move a record between m_big and m_little.
    image.SetRouterModel(order.model());
    // The host name goes into the image, so it is part of the fixture bytes, as in "edge-ospf".
    image.SetHostName(CString("edge-") + group.name);
    group.fill(image);
    ASSERT_EQ(group.records, image.GetRecordCount());
    image.WriteSRAMFile(written.c_str());
    // The freshly built image must equal the checked-in fixture.
    ExpectMatchesFile(testkit::ReadFileBytes(written), fixtureName);

    // From here the fixture in the source tree is read, not the file just written. Reading is
    // therefore checked against the stored bytes on their own.
    const std::string fixture = SourcePath("sram/tests/" + fixtureName);
    CSRAMFile read;
    ASSERT_EQ(SRAM_FILE_COMPLETE, read.ReadSRAMFile(fixture.c_str(), StandardModels()));
    ASSERT_EQ(group.records, read.GetRecordCount());
    // Each factory key packs the block in its high byte and the record number in its low byte. For
    // example, 5 * 256 + 44 gives block 5, number 44, the IPADDR key used in the order test.
    for (WORD key : SRAMFactoryKeys())
    {
        const WORD block = key >> 8;
        const WORD number = key & 0xFF;
        ASSERT_EQ(image.GetInstanceCount(block, number), read.GetInstanceCount(block, number));
        for (WORD instance = 1; instance <= read.GetInstanceCount(block, number); ++instance)
        {
            CSRAMRecord* record = read.FindRecord(block, number, instance);
            ASSERT_NE(nullptr, record);
            // Every read instance is compared with instance 1 of the built image. This holds
            // because all instances of one key are of one class.
            const CSRAMRecord* written = image.FindRecord(block, number, 1);
            ASSERT_NE(nullptr, written);
            EXPECT_EQ(typeid(*written), typeid(*record));
            // An empty length error means the body had the length the record expected.
            EXPECT_EQ("", std::string(record->GetLengthError()));
        }
    }
    const std::string again = m_directory / "again.srm";
    // Writing the read image again must reproduce the fixture. This holds only if every field,
    // pads included, is kept through decode and encode.
    read.WriteSRAMFile(again.c_str());
    EXPECT_EQ(Hex(testkit::ReadFileBytes(fixture)), Hex(testkit::ReadFileBytes(again)));

    // A fresh file object prints straight from the fixture path into an in-memory file. The result
    // is compared with the group's listing.
    CSRAMFile printer;
    CMemFile listing;
    ASSERT_EQ(SRAM_FILE_COMPLETE, printer.PrintSRAMFile(fixture.c_str(), StandardModels(), &listing));
    ExpectMatchesFile(Contents(listing), kData + group.name + ".txt");
    EXPECT_TRUE(m_prompter.Texts().empty());
}

// Read back, the n-th IPBCST, RIPFLG and IFCTAG go with the n-th IPADDR: the
// records of one kind keep the order in which they were added.
TEST(RoutingImageOrder, InterfaceRecordsPairByOrder)
{
    testkit::TemporaryDirectory directory("sram-iprouting-order");
    const std::string path = directory / "order.srm";
    {
        CSRAMFile image;
        image.SetRouterModel(LittleModel());
        for (WORD ifc = 1; ifc <= 3; ++ifc)
        {
            // ifc is captured by reference. Its value becomes both the interface number and the
            // RIP flags of the n-th records.
            Add<CIPADDRRecord>(image, [&](auto& r) { r.set_iadd_ifc(ifc); });
            Add<CRIPFLGRecord>(image, [&](auto& r) { r.set_rf_flags(ifc); });
            Add<CIPBCSTRecord>(image, [&](auto& r) { r.set_brd_fill(static_cast<WORD>(16 * ifc)); });
            Add<CIFCTAGRecord>(image, [&](auto& r) { r.set_egp_num(static_cast<WORD>(100 + ifc)); });
        }
        // The inner scope ends the writer before the file is read back.
        image.WriteSRAMFile(path.c_str());
    }
    CSRAMFile read;
    ASSERT_EQ(SRAM_FILE_COMPLETE, read.ReadSRAMFile(path.c_str(), StandardModels()));
    for (WORD n = 1; n <= 3; ++n)
    {
        // The keys 5/44, 5/26, 5/21 and 5/51 match the classes cast to. For n = 2, the expected
        // values are interface 2, flags 2, fill 32 and EGP number 102.
        EXPECT_EQ(n, static_cast<CIPADDRRecord*>(read.FindRecord(5, 44, n))->get_iadd_ifc());
        EXPECT_EQ(n, static_cast<CRIPFLGRecord*>(read.FindRecord(5, 26, n))->get_rf_flags());
        EXPECT_EQ(16 * n, static_cast<CIPBCSTRecord*>(read.FindRecord(5, 21, n))->get_brd_fill());
        EXPECT_EQ(100 + n, static_cast<CIFCTAGRecord*>(read.FindRecord(5, 51, n))->get_egp_num());
    }
}

// ---- Single records ----

class RoutingRecordTest : public ::testing::Test
{
protected:
    // Two images, one per byte order. A record takes its encoding from whichever one SetFile last
    // attached it to.
    RoutingRecordTest()
    {
        m_big.SetRouterModel(BigModel());
        m_little.SetRouterModel(LittleModel());
    }

    // The record decoded from the raw bytes, as its class.
    template <class Record> std::unique_ptr<Record> Decode(const std::string& raw, CSRAMFile& image)
    {
        RawBytes bytes(raw);
        // DecodeRecord hands back an owning pointer. If the cast fails, decoded still owns the
        // record and frees it, and the caller gets null. On success, release passes ownership to
        // the returned pointer.
        std::unique_ptr<CSRAMRecord> decoded(CSRAMRecord::DecodeRecord(bytes, &image));
        auto* typed = dynamic_cast<Record*>(decoded.get());
        // EXPECT_NE records a wrong class without stopping. Callers that go on to use the result
        // check it with ASSERT_NE.
        EXPECT_NE(nullptr, typed);
        if (typed != nullptr)
            decoded.release();
        return std::unique_ptr<Record>(typed);
    }
    // The record encoded and decoded again.
    template <class Record> std::unique_ptr<Record> RoundTrip(Record& record, CSRAMFile& image)
    {
        record.SetFile(&image);
        auto decoded = Decode<Record>(Encode(record), image);
        EXPECT_EQ("", std::string(decoded->GetLengthError()));
        return decoded;
    }

    CSRAMFile m_big;
    CSRAMFile m_little;
};

// Ranges are 32-bit numbers (first octet in the top byte) in the image's byte
// order, the ranges not advertised first, then the advertised ones.
TEST_F(RoutingRecordTest, AreaBodyByHand)
{
    CSPAREARecord area;
    area.set_spc_area(IP("0.0.0.1"));
    area.set_spc_auth(1);
    area.add_spc_range(Range("10.2.0.0", "255.255.0.0"));
    area.add_spc_noadv_range(Range("10.1.0.0", "255.255.0.0"));
    area.set_spc_stub(1);
    area.set_spc_dfcost(10);
    // get_spc_numrg counts both kinds, so one advertised and one non-advertised range give 2.
    // get_spc_nnoadv counts only the latter.
    EXPECT_EQ(2, area.get_spc_numrg());
    EXPECT_EQ(1u, area.get_spc_nnoadv());

    area.SetFile(&m_big);
    // Big model, 16-bit fields: auth 0 1 and numrg 0 2. Each range pair is address then mask. The
    // four-word tail carries dfcost 10 in its second word and the non-advertised count 1 in its
    // last.
    EXPECT_EQ(Hex(RawRecord(5, 34, Bytes({0,  0, 0, 1, 0,    1,    0, 2, // area, auth, numrg
                                          10, 1, 0, 0, 0xFF, 0xFF, 0, 0, // not advertised
                                          10, 2, 0, 0, 0xFF, 0xFF, 0, 0, // advertised
                                          0,  0, 0, 1, 0,    0,    0, 10, 0, 0, 0, 0, 0, 0, 0, 1}))),
              Hex(Encode(area)));
    area.SetFile(&m_little);
    EXPECT_EQ(Hex(RawRecord(5, 34, Bytes({0, 0, 0, 1,  1,  0, 2,    0,    // the area is an address
                                          0, 0, 1, 10, 0,  0, 0xFF, 0xFF, //
                                          0, 0, 2, 10, 0,  0, 0xFF, 0xFF, //
                                          1, 0, 0, 0,  10, 0, 0,    0,    0, 0, 0, 0, 1, 0, 0, 0}))),
              Hex(Encode(area)));

    for (CSRAMFile* image : {&m_big, &m_little})
    {
        // Each pass reattaches area to the image in turn, so both byte orders are decoded.
        auto read = RoundTrip(area, *image);
        ASSERT_EQ(1, read->GetNoAdvRangeCount());
        ASSERT_EQ(1, read->GetRangeCount());
        EXPECT_TRUE(read->get_spc_noadv_range(0) == Range("10.1.0.0", "255.255.0.0"));
        EXPECT_TRUE(read->get_spc_range(0) == Range("10.2.0.0", "255.255.0.0"));
        EXPECT_EQ("10.2.0.0", std::string(read->get_spc_range(0).GetIPAddress().GetIPAddress()));
        EXPECT_EQ(1, read->get_spc_range(0).GetIPAddress().GetIPAddressStatus());
        EXPECT_EQ(10u, read->get_spc_dfcost());
        EXPECT_EQ("", Listing(*read)); // an area has no listing
    }
}

// The number of ranges follows from the body's length alone; the stored
// counts only split them. Bodies on the big model: head 8 bytes, pairs of 8,
// tail 16 bytes.
TEST_F(RoutingRecordTest, AreaRangesFromTheBodyLength)
{
    // Writes a 32-bit value with its top byte first, as the big model stores it.
    auto word32 = [](DWORD v) {
        return Bytes({int(v >> 24), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)});
    };
    // pair(n) is the range 10.n.0.0 with mask 255.255.0.0. For example, pair(3) is 0A 03 00 00 FF
    // FF 00 00.
    auto pair = [&](int n) { return word32(0x0A000000u + (n << 16)) + word32(0xFFFF0000u); };
    // The tail is four words. The second holds dfcost 5 and the last holds the number of
    // non-advertised ranges.
    auto tail = [&](DWORD nnoadv) { return word32(0) + word32(5) + word32(0) + word32(nnoadv); };
    const std::string head = Bytes({0, 0, 0, 7, 0, 0, 0, 9}); // spc_numrg 9 is not used

    struct Case
    {
        const char* what;
        std::string body;
        int noadv;
        int advertised;
        bool lengthError;
    };
    // For example, "three ranges" is 8 + 24 + 16 = 48 bytes. Without head and tail, 24 bytes give
    // three pairs, and a tail count of 1 makes the first pair non-advertised. With a tail count of
    // 5 but only two pairs, both pairs are non-advertised and none are advertised. 44 bytes leave
    // 4 bytes over two whole pairs, giving a length error.
    const Case cases[] = {
        {"no range", head + tail(0), 0, 0, false},
        {"three ranges, one not advertised", head + pair(1) + pair(2) + pair(3) + tail(1), 1, 2, false},
        {"more not advertised than held", head + pair(1) + pair(2) + tail(5), 2, 0, false},
        {"half a pair more", head + pair(1) + pair(2) + Bytes({1, 2, 3, 4}) + tail(0), 0, 2, true},
        {"shorter than head and tail", head + Bytes({0, 0}), 0, 0, true},
        {"only part of the head", Bytes({0, 0, 0}), 0, 0, true},
        {"empty body", "", 0, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto area = Decode<CSPAREARecord>(RawRecord(5, 34, c.body), m_big);
        ASSERT_NE(nullptr, area);
        EXPECT_EQ(c.noadv, area->GetNoAdvRangeCount());
        EXPECT_EQ(c.advertised, area->GetRangeCount());
        EXPECT_EQ(c.lengthError, !std::string(area->GetLengthError()).empty());
    }
    // pair(1) becomes the non-advertised range, and pairs 2 and 3 become advertised ranges 0 and
    // 1.
    auto area = Decode<CSPAREARecord>(RawRecord(5, 34, head + pair(1) + pair(2) + pair(3) + tail(1)), m_big);
    EXPECT_EQ("10.1.0.0", std::string(area->get_spc_noadv_range(0).GetIPAddress().GetIPAddress()));
    EXPECT_EQ("10.3.0.0", std::string(area->get_spc_range(1).GetIPAddress().GetIPAddress()));
    // The stored range count comes back as stored, 9, even though three ranges were read.
    EXPECT_EQ(9, area->get_spc_numrg());
    EXPECT_EQ(5u, area->get_spc_dfcost());
    // Beyond the list: an empty range, nothing read out of bounds.
    EXPECT_EQ("0.0.0.0", std::string(area->get_spc_range(7).GetIPAddress().GetIPAddress()));
}

// A model whose 32-bit fields have no width gives no ranges (and no division
// by zero).
TEST_F(RoutingRecordTest, AreaOnAModelWithoutLongWidth)
{
    // A one-byte model under its own magic. The flag argument is passed as false.
    ModelSpec model = ByteModel("NOLONG", 0x57449001, false);
    // Gives the 32-bit type width 0 and alignment 1, as the later SRAM_STRUCT call with alignment
    // 4 suggests by its argument order.
    model.With(SRAM_UNSL, 0, 1);
    auto models = LoadModels({model});
    CSRAMFile image;
    image.SetRouterModel(models->GetRouterDefinitionFromMagic(0x57449001));
    // Any 40-byte body. The all-0x01 bytes would form ranges on a model that had a 32-bit width.
    auto area = Decode<CSPAREARecord>(RawRecord(5, 34, std::string(40, '\x01')), image);
    ASSERT_NE(nullptr, area);
    EXPECT_EQ(0, area->GetRangeCount());
    EXPECT_EQ(0, area->GetNoAdvRangeCount());
}

// Entries run to the end of the body; there is no count.
TEST_F(RoutingRecordTest, NonBroadcastNeighbours)
{
    CSPFNBRSRecord neighbours;
    // Setting fields at index 0 creates entry 0, so the count becomes 1. Setting index 1 below
    // makes it 2.
    neighbours.set_spc_drnbr(0, 5);
    neighbours.set_spc_nodrnbr(0, 7);
    EXPECT_EQ(1, neighbours.get_neighbor_count());
    EXPECT_EQ(5, neighbours.get_spc_drnbr(0));
    neighbours.set_spc_ipaddr(1, IP("10.0.0.1"));
    neighbours.set_spc_nipaddr(1, IP("10.0.0.2"));
    EXPECT_EQ(2, neighbours.get_neighbor_count());

    neighbours.SetFile(&m_big);
    const std::string body = Bytes({0,  0, 0, 0, 0, 5, 0, 7, 0,  0, 0, 0, //
                                    10, 0, 0, 1, 0, 0, 0, 0, 10, 0, 0, 2});
    EXPECT_EQ(Hex(RawRecord(5, 66, body)), Hex(Encode(neighbours)));
    EXPECT_EQ(2, RoundTrip(neighbours, m_big)->get_neighbor_count());
    EXPECT_EQ(2, RoundTrip(neighbours, m_little)->get_neighbor_count());
    // A third entry: twelve fields, still no count.
    neighbours.set_spc_ipaddr(2, IP("10.0.0.3"));
    EXPECT_EQ(3, neighbours.get_neighbor_count());
    neighbours.SetFile(&m_big);
    EXPECT_EQ(Hex(RawRecord(5, 66, body + Bytes({10, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0}))),
              Hex(Encode(neighbours)));
    for (CSRAMFile* image : {&m_big, &m_little})
    {
        auto three = RoundTrip(neighbours, *image);
        EXPECT_EQ(3, three->get_neighbor_count());
        EXPECT_EQ("10.0.0.3", std::string(three->get_spc_ipaddr(2).GetIPAddress()));
    }

    // An empty body: no entries, only the header line.
    auto empty = Decode<CSPFNBRSRecord>(RawRecord(5, 66, ""), m_big);
    EXPECT_EQ(0, empty->get_neighbor_count());
    // With no entries only the header line is listed. Its wording differs from the RIPFLG header.
    EXPECT_EQ("\nIP Block = SR_IP(5), Record = SR_SPFNBRS(66)\n", Listing(*empty));

    // A body ending inside an entry still gives that entry, and a length error.
    auto cut = Decode<CSPFNBRSRecord>(RawRecord(5, 66, body.substr(0, 17)), m_big);
    EXPECT_EQ(2, cut->get_neighbor_count());
    EXPECT_EQ("10.0.0.1", std::string(cut->get_spc_ipaddr(1).GetIPAddress()));
    EXPECT_EQ("0.0.0.0", std::string(cut->get_spc_nipaddr(1).GetIPAddress()));
    EXPECT_NE("", std::string(cut->GetLengthError()));
}

TEST_F(RoutingRecordTest, RipFlags)
{
    CRIPFLGRecord flags;
    // rs_sta is bit 0x008. Clearing it from 0x3FF leaves 0x3F7, while rs_nopoison (0x200) stays
    // set.
    flags.set_rs_sta(1);
    EXPECT_EQ(0x008u, flags.get_rf_flags());
    flags.set_rf_flags(0x3FF);
    flags.set_rs_sta(0);
    EXPECT_EQ(0x3F7u, flags.get_rf_flags());
    EXPECT_EQ(0, flags.get_rs_sta());
    EXPECT_EQ(1, flags.get_rs_nopoison());

    // 0xFFFFFC00 | 0x201 is 0xFFFFFE01. The bits above the ten flags must come back from the
    // little-endian round trip.
    flags.set_rf_flags(0xFFFFFC00 | 0x201);
    EXPECT_EQ(0xFFFFFE01u, RoundTrip(flags, m_little)->get_rf_flags());
    // The listing prints the whole word but names only the ten low bits. Of 0x201, that is rs_net
    // (0x001) and rs_nopoison (0x200).
    EXPECT_EQ("\nRIPFLG Record: Block = SR_IP(5), Type = SR_RIPFLG(26)\n"
              "RIP Flags(rf_flags) = FFFFFE01\n"
              "      Send net routes (rs_net) = TRUE\n"
              "      Send subnet routes (rs_sub) = FALSE\n"
              "      Propogate default GW (rs_def) = FALSE\n"
              "      Send static (and direct) routes (rs_sta) = FALSE\n"
              "      Override default GW (rs_odf) = FALSE\n"
              "      Override static routes (rs_osr) = FALSE\n"
              "      Disable RIP input processing (rs_ioff) = FALSE\n"
              "      Disable dynamic net input (rs_dnoff) = FALSE\n"
              "      Disable dynamic subnet input (rs_dsoff) = FALSE\n"
              "      Disable poison reverse (rs_nopoison) = TRUE\n"
              "\n",
              Listing(flags));
}

// RIPOD and RIPNOD share their bytes; RIPOD lists its conditions as switches.
TEST_F(RoutingRecordTest, DefaultOriginationInTwoForms)
{
    CRIPNODRecord numbers;
    CRIPODRecord switches;
    numbers.set_rod_alw(1);
    switches.set_rod_alw(1);
    numbers.set_rod_as(300);
    switches.set_rod_as(300);
    numbers.SetFile(&m_little);
    switches.SetFile(&m_little);
    // substr(2) drops the block and record-number bytes, where the two classes differ by record
    // number. The rest must be identical.
    EXPECT_EQ(Hex(Encode(numbers).substr(2)), Hex(Encode(switches).substr(2)));
    EXPECT_NE(std::string::npos, Listing(switches).find("Originate Default Always ?(rod_alw) = TRUE\n"));
    EXPECT_NE(std::string::npos, Listing(numbers).find("Originate Default Always ?(rod_alw) = 01\n"));
}

// A structure pad before the entry of PF_ACTL and before the key of SPIFC:
// zero bytes when the offset is not at the structure alignment.
TEST_F(RoutingRecordTest, StructurePads)
{
    CPF_ACTLRecord entry;
    entry.set_id(0x0102);
    entry.set_ac_src(IP("10.0.0.1"));
    entry.SetFile(&m_little); // unss 2 wide, structures aligned to 4
    EXPECT_EQ(Hex(Bytes({2, 1, 0, 0, 10, 0, 0, 1})), Hex(Encode(entry).substr(6, 8)));
    EXPECT_EQ("10.0.0.1", std::string(RoundTrip(entry, m_little)->get_ac_src().GetIPAddress()));
    entry.SetFile(&m_big); // structures and unsl aligned to 2
    // On the big model, id 01 02 is followed straight by the address, with no pad, since 2 is
    // already aligned.
    EXPECT_EQ(Hex(Bytes({1, 2, 10, 0, 0, 1})), Hex(Encode(entry).substr(6, 6)));
    EXPECT_EQ("10.0.0.1", std::string(RoundTrip(entry, m_big)->get_ac_src().GetIPAddress()));

    // The filter's name is 17 bytes: cut without a terminating zero, or
    // filled with zeros; an empty name is 17 zero bytes.
    const struct
    {
        const char* name;
        std::string stored;
    } names[] = {
        {"", std::string(17, '\0')},
        {"in", std::string("in") + std::string(15, '\0')},
        {"OutboundWebTraffi", "OutboundWebTraffi"},
        {"OutboundWebTraffic", "OutboundWebTraffi"},
    };
    for (const auto& n : names)
    {
        SCOPED_TRACE(n.name);
        CPFRecord filter;
        filter.set_name(n.name);
        filter.set_enabled(1);
        filter.SetFile(&m_big);
        const std::string body = Encode(filter).substr(6);
        // The body is id 2 + ifc 1 + io_dir 1 + name 17 + enabled 1 = 22 bytes. The name starts at
        // offset 4 and enabled sits at 21.
        ASSERT_EQ(2u + 1u + 1u + 17u + 1u, body.size());
        EXPECT_EQ(Hex(n.stored), Hex(body.substr(4, 17)));
        EXPECT_EQ(1, body[21]);
        // c_str stops at the first zero. "in" compares as "in", and the 17-character cut name
        // compares whole.
        EXPECT_EQ(std::string(n.stored.c_str()), std::string(RoundTrip(filter, m_big)->get_name()));
    }

    // Every type one byte wide, structures aligned to 4: SPIFC reaches 21 after
    // its costs, so three zero bytes stand before the key.
    ModelSpec model = ByteModel("PAD4", 0x57449002, false);
    // Structures aligned to 4 on a model whose other types are one byte wide.
    model.With(SRAM_STRUCT, 0, 4);
    auto models = LoadModels({model});
    CSRAMFile image;
    image.SetRouterModel(models->GetRouterDefinitionFromMagic(0x57449002));
    CSPIFCRecord ifc;
    for (WORD tos = 0; tos < 8; ++tos)
        ifc.set_spc_cost(static_cast<WORD>(0x70 + tos), tos);
    ifc.set_spc_key("k");
    ifc.SetFile(&image);
    const std::string body = Encode(ifc).substr(6);
    // Byte 20 is the last cost, 0x77. Bytes 21 to 23 are the pad, and the key starts at 24, the
    // next multiple of 4, as 'k' followed by a zero.
    EXPECT_EQ(Hex(Bytes({0x77, 0, 0, 0, 'k', 0})), Hex(body.substr(20, 6)));
    auto read = RoundTrip(ifc, image);
    EXPECT_EQ("k", std::string(read->get_spc_key()));
    EXPECT_EQ(0x77, read->get_spc_cost(7));
}

// Keys go into the image as given and are listed masked when set.
TEST_F(RoutingRecordTest, KeysAreMaskedInTheListing)
{
    CSPIFCRecord ifc;
    CSPVRTLRecord link;
    // An unset key lists as empty, with no mask.
    EXPECT_NE(std::string::npos, Listing(ifc).find("Authentication password(spc_key) = \n"));
    EXPECT_NE(std::string::npos, Listing(link).find("Authentication Key(spc_key) = \n"));
    ifc.set_spc_key("topsecret"); // cut to 8 bytes in the image
    link.set_spc_key("vk");
    EXPECT_NE(std::string::npos, Listing(ifc).find("Authentication password(spc_key) = ********\n"));
    // The mask is eight asterisks both for the 9-character key and for the 2-character "vk", so
    // the listing does not show a key's length.
    EXPECT_NE(std::string::npos, Listing(link).find("Authentication Key(spc_key) = ********\n"));
    EXPECT_EQ(std::string::npos, Listing(ifc).find("topsecret"));
    ifc.SetFile(&m_big);
    // Only the first 8 bytes are stored, so "topsecre" appears in the encoded image and comes back
    // from decoding.
    EXPECT_NE(std::string::npos, Encode(ifc).find("topsecre"));
    EXPECT_EQ("topsecre", std::string(RoundTrip(ifc, m_big)->get_spc_key()));
}

TEST_F(RoutingRecordTest, NeighbourTimersAndSegmentSize)
{
    CBGPNEIGHBORRecord neighbour;
    neighbour.set_sr_htimer(-1);
    neighbour.set_sr_katimer(180);
    neighbour.set_sr_tcpsgsz(70000);
    // Both models must carry -1 and 70000 through encode and decode unchanged.
    for (CSRAMFile* image : {&m_big, &m_little})
    {
        auto read = RoundTrip(neighbour, *image);
        EXPECT_EQ(-1, read->get_sr_htimer());
        EXPECT_EQ(70000u, read->get_sr_tcpsgsz());
    }
    const std::string listing = Listing(neighbour);
    EXPECT_NE(std::string::npos, listing.find("HoldTime Timer(sr_htimer) = FFFFFFFF\n"));
    // Timers list as eight hex digits. For example, 180 shows as 000000B4.
    EXPECT_NE(std::string::npos, listing.find("KeepAlive Timer(sr_katimer) = 000000B4\n"));
}

// The switches have an empty body and list their header alone.
TEST_F(RoutingRecordTest, SwitchesHaveNoBody)
{
    std::unique_ptr<CSRAMRecord> switches[] = {
        std::make_unique<CIPARPRecord>(),  std::make_unique<CDBRDRecord>(),
        std::make_unique<CRFC925Record>(), std::make_unique<CPPMPATHRecord>(),
        std::make_unique<CEGPRADRecord>(), std::make_unique<CSPCMPRecord>(),
    };
    for (auto& record : switches)
    {
        record->SetFile(&m_little);
        // Each switch is block 5, its own record number, 0xFF 0xFF and two zero bytes, with
        // nothing after.
        EXPECT_EQ(Hex(Bytes({5, record->GetRecordNum(), 0xFF, 0xFF, 0, 0})), Hex(Encode(*record)));
    }
    // switches[5] is the SPCMP record, number 50. Its listing is the header line between two empty
    // lines.
    EXPECT_EQ("\nSPCMP Record: Block = SR_IP(5), Type = SR_SPCMP(50)\n\n", Listing(*switches[5]));

    // Unlike a switch, a fresh route has a body: three addresses 0.0.0.0 and
    // three zero numbers; the gateway 0.0.0.0 comes back as a stored value.
    CNETRTRecord route;
    route.SetFile(&m_big);
    // 16 zero bytes on the big model. The three addresses take 12 of them, and the rest hold the
    // hop count and pads.
    EXPECT_EQ(Hex(RawRecord(5, 45, std::string(16, '\0'))), Hex(Encode(route)));
    // A round trip on the other byte order. The route is encoded from m_little, so the check also
    // covers the little layout.
    auto read = RoundTrip(route, m_little);
    EXPECT_EQ("0.0.0.0", std::string(read->get_rte_via().GetIPAddress()));
    EXPECT_EQ(0, read->get_rte_hop());
    EXPECT_EQ(0, read->get_pad2());
}
} // namespace
