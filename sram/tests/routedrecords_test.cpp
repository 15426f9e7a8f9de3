// The records of the routed protocols read back from routers: DVMRP and PIM,
// XNS, OSI routing, IPv6, phase-IV, AppleTalk and IPX. One fixture image per
// group on both byte orders (written, read, written again byte for byte,
// listed against a reviewed golden file), then the irregular layouts with
// hand-computed bytes.
#include "sram/tests/sramtest.h"

#include <functional>

using namespace sramtest;

namespace
{
// An IPv6 address with prefix as the image carries it: the 16 bytes from the
// text and the prefix length.
CIPV6Address IPv6(const char* text, BYTE prefix)
{
    // Builds the address from the text, then stores the same text, the prefix length and a valid
    // flag. A record field holding it encodes the 16 address bytes followed by the prefix byte, as
    // IPv6AddressLayoutAndFlags shows.
    CIPV6Address address(CString(text), CIPV6AddressType::IPV6_HOST_ADDRESS);
    address.SetIPAddressStr(CString(text));
    address.SetIPPrefixVal(prefix);
    address.SetValidAddress(1);
    return address;
}

// Returns only the 16 address bytes, for fields such as sr_addr that carry no prefix. The 128
// passed to IPv6 is dropped with the rest of the address object.
CIPV6AddressVal IPv6Value(const char* text)
{
    return IPv6(text, 128).GetIPAddressVal();
}

// Sets bytes 0, 1, 2... of an array field through its setter.
template <class Record, class Setter>
void SetBytes(Record& record, Setter setter, std::initializer_list<int> bytes)
{
    // Indexes start at 0 and follow the list order. {0x49, 0x00, 0x01} sets elements 0 to 2 and
    // leaves every later element as it was. Each int is cut to a BYTE before the setter gets it.
    WORD index = 0;
    for (int value : bytes)
        (record.*setter)(static_cast<BYTE>(value), index++);
}

// Records go into the image in the order written here. The round-trip test expects the written
// image to equal the checked-in fixture byte for byte on both byte orders. Changing or reordering
// a value here therefore needs both fixture images and the golden listing regenerated.
void FillMulticast(CSRAMFile& image)
{
    // Added with defaults only. PimTrailingBytesAreFields shows its encoded header ends in a body
    // length of 0.
    Add<CDVONRecord>(image);
    Add<CDVVIFRecord>(image,
                      [](auto& r)
                      {
                          r.set_type(0);
                          r.set_cost(1);
                          r.set_thresh(1);
                          r.set_enabled(1);
                          r.set_src(IP("192.168.10.1"));
                      });
    // A second VIF of type 1 also sets dst, which the first leaves zero, so the image holds two
    // instances of one record type.
    Add<CDVVIFRecord>(image,
                      [](auto& r)
                      {
                          r.set_type(1);
                          r.set_cost(4);
                          r.set_thresh(16);
                          r.set_enabled(1);
                          r.set_src(IP("10.1.1.1"));
                          r.set_dst(IP("10.9.9.9"));
                      });
    Add<CPIM_ENBLRecord>(image,
                         [](auto& r)
                         {
                             r.set_pim_maxgroups(256);
                             r.set_pim_maxspt(64);
                             r.set_pim_avgoifs(4);
                             // Elements 0 and 25 of b get different non-zero patterns, so the
                             // first and the last element the listing shows both carry data.
                             r.set_b(0xA5, 0);
                             r.set_b(0x5A, 25);
                         });
    Add<CPIM_IFCRecord>(image,
                        [](auto& r)
                        {
                            r.set_pim_ipaddr(IP("192.168.10.1"));
                            r.set_pim_igmp_poll(125);
                            r.set_pim_igmp_tmo(270);
                            r.set_pim_qint(30);
                            r.set_pim_qtmo(105);
                            r.set_pim_pjint(60);
                            r.set_pim_pjtmo(210);
                        });
    Add<CPIM_VARSRecord>(image,
                         [](auto& r)
                         {
                             // -1 exercises the sign. PimTrailingBytesAreFields expects it back as
                             // -1 after a round trip and listed as FFFFFFFF.
                             r.set_pim_spt_thold(-1);
                             r.set_pim_encap_thold(1000);
                             r.set_pim_rpint(30);
                             r.set_pim_rptmo(90);
                             r.set_pim_rpwtmo(60);
                             r.set_pim_sgtmo(210);
                             r.set_pim_pollint(60);
                             r.set_b(1, 17);
                         });
    // Only two RP slots are filled. The listing in PimTrailingBytesAreFields shows four slots, so
    // slots 2 and 3 stay 0.0.0.0.
    Add<CPIM_GRPRecord>(image,
                        [](auto& r)
                        {
                            r.set_pim_group(IP("239.1.0.0"));
                            r.set_pim_rp(IP("10.0.0.1"), 0);
                            r.set_pim_rp(IP("10.0.0.2"), 1);
                            r.set_pim_masklen(16);
                        });
}

// The second interface record is left at its default enable flag, and the table size is negative.
void FillXns(CSRAMFile& image)
{
    Add<CXNENBRecord>(image, [](auto& r) { r.set_onoff(1); });
    Add<CXNINTRecord>(image,
                      [](auto& r)
                      {
                          r.set_xi_net(0x00000A01);
                          r.set_xi_enb(1);
                      });
    // Only the network number is set here, unlike the record above, so the image has one enabled
    // and one default interface.
    Add<CXNINTRecord>(image, [](auto& r) { r.set_xi_net(0x00000A02); });
    Add<CXNXSMRecord>(image, [](auto& r) { r.set_onoff(1); });
    // A negative table size has to come back as the same signed value on both byte orders.
    Add<CXNTSZRecord>(image, [](auto& r) { r.set_tblsz(-300); });
    Add<CXNHSTRecord>(image,
                      [](auto& r) {
                          // Six bytes fill xnsaddr from element 0. XnsHostBytesWidenOneByOne shows
                          // these bytes widened one by one on a model with a two-byte unsb.
                          SetBytes(r, &CXNHSTRecord::set_xnsaddr, {0x02, 0x60, 0x8C, 0x12, 0x34, 0x56});
                      });
    Add<CXNSTIMERecord>(image,
                        [](auto& r)
                        {
                            r.set_xt_net(0x12345678);
                            SetBytes(r, &CXNSTIMERecord::set_xt_host, {0xAA, 0x00, 0x04, 0x00, 0x01, 0x0C});
                        });
}

// The ISGLOB record has nearly every field set. It is followed by two area addresses of different
// lengths, the password record, and the DII, VKV and I3 records.
void FillOsiGlobal(CSRAMFile& image)
{
    Add<CISGLOBRecord>(image,
                       [](auto& r)
                       {
                           r.set_iso_enable(TRUE);
                           r.set_istype(2);
                           r.set_domidlen(3);
                           r.set_nsynareas(3);
                           r.set_lspbufsz(1492, 0);
                           r.set_lspbufsz(1492, 1);
                           r.set_nisadjs(32);
                           r.set_nesadjs(128);
                           r.set_nareas(8);
                           r.set_nes_area(256);
                           r.set_niradd(64);
                           r.set_neradd(64);
                           r.set_nlsus(100);
                           r.set_ei_chksum(TRUE);
                           r.set_ii_auth(1);
                           // length 3 matches the three add4 bytes set next. The remaining add4
                           // elements stay zero.
                           r.set_length(3);
                           SetBytes(r, &CISGLOBRecord::set_add4, {0x49, 0x00, 0x01});
                           SetBytes(r, &CISGLOBRecord::set_sys_id, {0x00, 0x00, 0x0C, 0x12, 0x34, 0x56});
                           r.set_csnp_tmr(10);
                           r.set_psnp_tmr(2);
                           r.set_mnlspgen_tmr(30);
                           r.set_mxlspgen_tmr(900);
                           r.set_mnlspxmt_tmr(5);
                           r.set_mnbrlspxmt_tmr(33);
                           r.set_wtg_tmr(60);
                           r.set_driih(3);
                           r.set_vkValg(1, 0);
                           r.set_ei_pollesh(50);
                       });
    // length names how many add1 bytes count. OsiAreaAddressesAreWholeArrays shows all 18 elements
    // are written regardless.
    Add<CISAADDRecord>(image,
                       [](auto& r)
                       {
                           r.set_length(3);
                           SetBytes(r, &CISAADDRecord::set_add1, {0x49, 0x00, 0x01});
                       });
    Add<CISAADDRecord>(image,
                       [](auto& r)
                       {
                           r.set_length(5);
                           SetBytes(r, &CISAADDRecord::set_add1, {0x39, 0x84, 0x0F, 0x80, 0x11});
                       });
    Add<CISIVINFORecord>(image,
                         [](auto& r)
                         {
                             r.set_nsap_len(20);
                             SetBytes(r, &CISIVINFORecord::set_nsap,
                                      {0x49, 0x00, 0x01, 0xAA, 0x00, 0x04, 0x00, 0x05, 0x04, 0x21});
                         });
    // The passwords go into the image as given. The golden listing shows only masks for them, as
    // OsiPasswordsAreStoredButNotListed checks.
    Add<CISPWDRecord>(image,
                      [](auto& r)
                      {
                          r.set_type(1);
                          r.set_xmt_pwd("domain-secret");
                          r.set_nrcvpwds(2);
                          r.set_rcv_pwd("rx-one", 0);
                          r.set_rcv_pwd("rx-two", 1);
                      });
    Add<CDIIGLOBRecord>(image, [](auto& r) { r.set_dii_enable(TRUE); });
    Add<CDIISUMADDRecord>(image,
                          [](auto& r)
                          {
                              r.set_if_num(2);
                              r.set_addr(IP("172.16.0.0"));
                              r.set_mask(IP("255.255.0.0"));
                              r.set_def_metric(10);
                              r.set_del_metric(0x80);
                              r.set_exp_metric(0x80);
                              r.set_err_metric(0x80);
                          });
    Add<CVKVENABLERecord>(image);
    Add<CI3GLOBRecord>(image,
                       [](auto& r)
                       {
                           r.set_i3compare(1);
                           r.set_i3imprip(TRUE);
                           r.set_i3origdefrte(TRUE);
                           r.set_i3odrmtype(2);
                           r.set_i3odrmetric(20);
                       });
    Add<CI3GLOB2Record>(image, [](auto& r) { r.set_i3impbgp(1); });
}

// The circuit fields ISCCT and ISPVC share.
template <class Circuit> void FillCircuit(Circuit& r)
{
    // Being a template, this compiles only for record types that have every setter below.
    // OsiCircuitListings fills ISCCT and ISPVC through it and compares the field lines both
    // produce.
    r.set_if_num(1);
    r.set_ii_enb(TRUE);
    r.set_ei_enb(TRUE);
    r.set_ei_hello_tmr(10);
    r.set_ii_hello_tmr(3);
    r.set_def_metric(20);
    r.set_del_metric(0x80);
    r.set_exp_metric(0x80);
    r.set_err_metric(0x80);
    r.set_u_state(1);
    r.set_type(3);
    r.set_xmt_pwd("circuit-pass");
    r.set_nrcvpwds(1);
    r.set_rcv_pwd("circuit-pass", 0);
}

// Interface numbers 1 to 4 recur across these records. The subnet, LAN, circuit and ES records
// share interface 1.
void FillOsiCircuits(CSRAMFile& image)
{
    Add<CISSUBRecord>(image,
                      [](auto& r)
                      {
                          r.set_if_num(1);
                          r.set_type(1);
                          r.set_u_state(1);
                      });
    // The second subnet record leaves u_state unset, so the fixture holds one subnet with the
    // state set and one at its default.
    Add<CISSUBRecord>(image,
                      [](auto& r)
                      {
                          r.set_if_num(3);
                          r.set_type(4);
                      });
    // MAC takes twelve hex digits. OsiMulticastAddressesReadAsUpperCaseDigits shows these fields
    // listed as the same upper-case digits.
    Add<CISLANRecord>(image,
                      [](auto& r)
                      {
                          r.set_if_num(1);
                          r.set_ii_mcst1(MAC("0180C2000014"));
                          r.set_ii_mcst2(MAC("0180C2000015"));
                          r.set_all_is(MAC("09002B000005"));
                          r.set_all_es(MAC("09002B000004"));
                          r.set_pri(64, 0);
                          r.set_pri(65, 1);
                      });
    // ISCCT gets the shared circuit fields plus its padding field. OsiCircuitListings uses the
    // line for that padding field as the end of the common part.
    Add<CISCCTRecord>(image,
                      [](auto& r)
                      {
                          FillCircuit(r);
                          r.set_padding_1(0);
                      });
    // The PVC record is filled field by field here, not through FillCircuit, so the fixture also
    // covers l2_only and the node and circuit ids.
    Add<CISPVCRecord>(image,
                      [](auto& r)
                      {
                          r.set_if_num(3);
                          r.set_ii_enb(TRUE);
                          r.set_l2_only(TRUE);
                          r.set_ii_hello_tmr(10);
                          r.set_def_metric(30);
                          r.set_u_state(1);
                          // add3 holds characters as bytes. SetBytes casts each char to a BYTE.
                          SetBytes(r, &CISPVCRecord::set_add3, {'0', '1', '6'});
                          r.set_node_type(5);
                          r.set_node_id(1025);
                          r.set_cct_id(7);
                      });
    Add<CISPPCCTRecord>(image,
                        [](auto& r)
                        {
                            r.set_if_num(4);
                            r.set_ii_enb(1);
                            r.set_ext_dom(1);
                            r.set_ii_hello_tmr(10);
                            r.set_def_metric(25);
                            r.set_u_state(1);
                            r.set_domain_area_type(3);
                            r.set_xmt_pwd("dial-pass");
                            r.set_type(1);
                            SetBytes(r, &CISPPCCTRecord::set_alias, {'h', 'q'});
                            r.set_recall_tmr(30);
                            r.set_dir(2);
                            r.set_max_call_attempts(3);
                            r.set_imin_tmr(5);
                            r.set_linkint_enb(1);
                            // A non-zero byte anywhere in xmt_ver makes the listing mask every
                            // verifier element. The golden listing therefore shows masks here, not
                            // these four bytes.
                            SetBytes(r, &CISPPCCTRecord::set_xmt_ver, {0x11, 0x22, 0x33, 0x44});
                            r.set_xplct_rcv_ver(0);
                            r.set_rsrv_tmr(60);
                            r.set_idle_tmr(300);
                            r.set_max_dasvc(2);
                        });
    Add<CISESARecord>(image,
                      [](auto& r)
                      {
                          r.set_if_num(1);
                          r.set_nsap_len(3);
                          SetBytes(r, &CISESARecord::set_nsap_add, {0x49, 0x00, 0x01});
                          SetBytes(r, &CISESARecord::set_nsap_sys_id, {0x08, 0x00, 0x2B, 0x01, 0x02, 0x03});
                          r.set_mac_addr(MAC("08002B010203"));
                      });
    Add<CISPFXRecord>(image,
                      [](auto& r)
                      {
                          r.set_if_num(2);
                          SetBytes(r, &CISPFXRecord::set_prefix, {0x39, 0x84, 0x0F});
                          r.set_niblen(6);
                          r.set_bytelen(3);
                          r.set_map_type(1);
                          r.set_metric_type(1);
                          r.set_def_metric(40);
                          r.set_del_metric(0x80);
                          r.set_exp_metric(0x80);
                          r.set_err_metric(0x80);
                          SetBytes(r, &CISPFXRecord::set_add2, {'3', '1', '1', '0', '4', '2'});
                          r.set_u_state(1);
                      });
    // keylen 2 matches the two key bytes set above.
    Add<CISALIASRecord>(image,
                        [](auto& r)
                        {
                            SetBytes(r, &CISALIASRecord::set_key, {'h', 'q'});
                            r.set_name("headquarters");
                            r.set_keylen(2);
                            r.set_offset(0);
                        });
    // The verifier has non-zero bytes, so PhaseIV-style masking applies:
    // OsiPasswordsAreStoredButNotListed expects 40 masked elements for this record type.
    Add<CPMNBRRecord>(image,
                      [](auto& r)
                      {
                          SetBytes(r, &CPMNBRRecord::set_alias, {'h', 'q'});
                          r.set_nsap_len(10);
                          SetBytes(r, &CPMNBRRecord::set_nsap,
                                   {0x49, 0x00, 0x01, 0x08, 0x00, 0x2B, 0x01, 0x02, 0x03, 0x00});
                          SetBytes(r, &CPMNBRRecord::set_verifier, {0xDE, 0xAD, 0xBE, 0xEF});
                      });
}

// Prefixes and routes go through CIPV6Address with their prefix lengths. Tunnel endpoints, the
// aggregation interface and the BGP neighbour interface take IPv4 addresses instead.
void FillIPv6(CSRAMFile& image)
{
    Add<CIPV6GlobalRecord>(image,
                           [](auto& r)
                           {
                               r.set_max_rtes(1024);
                               r.set_max_psrs(64);
                               r.set_max_pathsplits(2);
                           });
    Add<CIPV6IfdRecord>(image,
                        [](auto& r)
                        {
                            r.set_adv_reach_timer(30000);
                            r.set_retrans_timer(1000);
                            r.set_max_advert_interval(600);
                            r.set_min_advert_interval(200);
                            r.set_advert_lifetime(1800);
                            r.set_mtu_size(1500);
                            r.set_flags(0x0021);
                            r.set_if_number(0);
                            r.set_cur_hoplimit(64);
                        });
    Add<CIPV6PfxdRecord>(image,
                         [](auto& r)
                         {
                             r.set_pref_lifetime(604800);
                             r.set_valid_lifetime(2592000);
                             r.set_if_number(0);
                             r.set_pfxd_onlink(1);
                             r.set_pfxd_autonomous(1);
                             // The address and its prefix length 64 are written together as one
                             // 17-byte block.
                             r.set_pfxd_addr(IPv6("2001:db8:10::1", 64));
                         });
    Add<CIPV6rteRecord>(image,
                        [](auto& r)
                        {
                            r.set_metric(1);
                            r.set_if_number(0);
                            r.set_addr(IPv6("2001:db8:20::", 48));
                            r.set_nexthop(IPv6("fe80::1", 128));
                        });
    // The second route is ::/0 with a MAC next-hop and RIP announcement flags.
    // IPv6AddressLayoutAndFlags reads this fixture back and expects the two routes as instances 1
    // and 2, with metrics 1 and 5.
    Add<CIPV6rteRecord>(image,
                        [](auto& r)
                        {
                            r.set_metric(5);
                            r.set_mac_addr(MAC("00000C123456"));
                            r.set_if_number(1);
                            r.set_rte_mac_address(1);
                            r.set_rte__rip_announce(1);
                            r.set_addr(IPv6("::", 0));
                            r.set_nexthop(IPv6("fe80::2", 128));
                        });
    Add<CIPV6tnlRecord>(image,
                        [](auto& r)
                        {
                            r.set_nexthop(IP("198.51.100.7"));
                            r.set_metric(2);
                            r.set_tnl_rip_announce(1);
                            r.set_addr(IPv6("2001:db8:30::", 48));
                        });
    Add<CIPV6FilterRecord>(image, [](auto& r) { r.set_addr(IPv6("2001:db8:bad::", 48)); });
    Add<CIPV6RIPTnlRecord>(image, [](auto& r) { r.set_endpoint(IP("198.51.100.7")); });
    Add<CIPV6RIPAggRecord>(image,
                           [](auto& r)
                           {
                               r.set_aggregation(IPv6("2001:db8::", 32));
                               r.set_metric(3);
                               r.set_tag(100);
                               r.set_interface_no(IP("2.0.0.0"));
                               r.set_ripagg_rip_announce(1);
                           });
    Add<CBGPV6XRULERecord>(image,
                           [](auto& r)
                           {
                               r.set_sr_prefix(IPv6("2001:db8:40::", 48));
                               r.set_sr_origAS(65001);
                               r.set_sr_adjAS(65002);
                               // -1 checks the signed round trip. IPv6AddressLayoutAndFlags
                               // expects it listed as FFFFFFFF.
                               r.set_sr_igpmetric(-1);
                               r.set_sr_match(1);
                               r.set_sr_type(2);
                           });
    Add<CBGPV6IRULERecord>(image,
                           [](auto& r)
                           {
                               r.set_sr_prefix(IPv6("2001:db8:50::", 48));
                               r.set_sr_tag(7);
                               r.set_sr_adjAS(65003);
                               r.set_sr_match(2);
                               r.set_sr_type(1);
                           });
    Add<CBGPV6ORULERecord>(image,
                           [](auto& r)
                           {
                               r.set_sr_prefix(IPv6("2001:db8:60::", 48));
                               r.set_sr_tag(9);
                               r.set_sr_match(1);
                               r.set_sr_type(1);
                           });
    Add<CBGPV6AGGRecord>(image, [](auto& r) { r.set_sr_prefix(IPv6("2001:db8::", 32)); });
    Add<CBGPV6XASRecord>(image, [](auto& r) { r.set_sr_xAS(64512); });
    Add<CBGPV6NEIGHBORRecord>(image,
                              [](auto& r)
                              {
                                  // sr_addr takes the bare 16-byte value, so no prefix byte
                                  // follows it in the body.
                                  r.set_sr_addr(IPv6Value("2001:db8:ffff::2"));
                                  r.set_sr_inittimer(5);
                                  r.set_sr_conntimer(120);
                                  r.set_sr_htimer(90);
                                  r.set_sr_katimer(30);
                                  r.set_sr_rtorigtimer(15);
                                  r.set_sr_rtadtimer(30);
                                  r.set_sr_AS(65010);
                                  r.set_sr_mult_exit_disc(1);
                                  r.set_sr_opstate(1);
                                  r.set_sr_tcpsgsz(1024);
                                  r.set_sr_interface(IP("198.51.100.9"));
                              });
}

// Most records hold a single value. The per-circuit records pair an interface or circuit number
// with a value.
void FillPhaseIV(CSRAMFile& image)
{
    Add<CVKNNRecord>(image, [](auto& r) { r.set_vkNN(1023); });
    Add<CVKNARecord>(image, [](auto& r) { r.set_vkNA(63); });
    Add<CVKMCRecord>(image, [](auto& r) { r.set_vkmc(1022); });
    Add<CVKMHRecord>(image, [](auto& r) { r.set_vkmh(30); });
    Add<CVKMVRecord>(image, [](auto& r) { r.set_vkmv(63); });
    Add<CVKAMCRecord>(image, [](auto& r) { r.set_vkamc(1022); });
    Add<CVKAMHRecord>(image, [](auto& r) { r.set_vkamh(30); });
    Add<CVKBCT1Record>(image, [](auto& r) { r.set_vkbct1(40); });
    Add<CVKNBRARecord>(image, [](auto& r) { r.set_tot_vkcnr(33); });
    Add<CVKNBEARecord>(image, [](auto& r) { r.set_vknbea(64); });
    Add<CVKHARecord>(image, [](auto& r) { r.set_vkhomearea(5); });
    Add<CVKHNRecord>(image, [](auto& r) { r.set_vkhomenode(42); });
    Add<CVKCCSTRecord>(image,
                       [](auto& r)
                       {
                           r.set_interfaceno(1);
                           r.set_vkccst(4);
                       });
    // A second cost record for interface 2 puts two instances of one type into the image.
    Add<CVKCCSTRecord>(image,
                       [](auto& r)
                       {
                           r.set_interfaceno(2);
                           r.set_vkccst(10);
                       });
    Add<CVKCT3Record>(image,
                      [](auto& r)
                      {
                          r.set_circuit(1);
                          r.set_timer(15);
                      });
    Add<CVKCNRRecord>(image,
                      [](auto& r)
                      {
                          r.set_interfaceno(1);
                          r.set_vkcnr(10);
                      });
    Add<CVKSTRecord>(image, [](auto& r) { r.set_vkstate(1); });
    Add<CVKCPRIRecord>(image,
                       [](auto& r)
                       {
                           r.set_interfaceno(1);
                           r.set_vkpriority(64);
                       });
    Add<CVKCENARecord>(image,
                       [](auto& r)
                       {
                           r.set_interfaceno(1);
                           r.set_vkpresent(1);
                       });
    Add<CVKTYPRecord>(image,
                      [](auto& r)
                      {
                          r.set_rtr_level(2);
                          r.set_rtr_extension(1);
                      });
    Add<CVKCACRRecord>(image,
                       [](auto& r)
                       {
                           r.set_dac_circuit(1);
                           r.set_dac_count(2);
                           r.set_dac_type(1);
                           r.set_dac_enabled(1);
                           // 5.42 to anything in area 7, and anything from area 9 to 5.*.
                           r.set_dac_src(0, (5 << 10) | 42);
                           // (5 << 10) | 42 is 0x142A. With source mask 0xFFFF it matches that one
                           // address exactly. A 0xFC00 mask keeps only the top six bits, so
                           // destination 7 << 10 = 0x1C00 matches any address whose top bits hold
                           // 7. PhaseIVAccessControlList decodes these same words.
                           r.set_dac_smsk(0, 0xFFFF);
                           r.set_dac_dst(0, 7 << 10);
                           r.set_dac_dmsk(0, 0xFC00);
                           r.set_dac_src(1, 9 << 10);
                           r.set_dac_smsk(1, 0xFC00);
                           r.set_dac_dst(1, 5 << 10);
                           r.set_dac_dmsk(1, 0xFC00);
                       });
    // set_df_areas takes the value first and the index second, so elements 5 and 63 are set to 1.
    // PhaseIVFixedRecords shows element 63 landing at body offset 67.
    Add<CVKCAFIRecord>(image,
                       [](auto& r)
                       {
                           r.set_df_circuit(1);
                           r.set_df_enable(1);
                           r.set_df_areas(1, 5);
                           r.set_df_areas(1, 63);
                       });
    Add<CVKCAFORecord>(image,
                       [](auto& r)
                       {
                           r.set_df_circuit(2);
                           // df_enable occupies body bytes 2 and 3, as PhaseIVFixedRecords shows,
                           // so -1 fills both with FF.
                           r.set_df_enable(-1);
                           r.set_df_areas(1, 7);
                       });
    Add<CVKMPSRecord>(image, [](auto& r) { r.set_vkmps(2); });
    Add<CVKCROUTETYPERecord>(image,
                             [](auto& r)
                             {
                                 r.set_interfaceno(1);
                                 r.set_vkcroutetype(3);
                             });
    Add<CVKCMRCRecord>(image,
                       [](auto& r)
                       {
                           r.set_interfaceno(1);
                           r.set_value(8);
                       });
    Add<CVKCRCTRecord>(image,
                       [](auto& r)
                       {
                           r.set_interfaceno(1);
                           r.set_value(120);
                       });
}

// The phase-1 APL and phase-2 AP2 records share block 6 and differ only by type, as
// AppleTalkZoneNames checks.
void FillAppleTalk(CSRAMFile& image)
{
    Add<CAPLENBRecord>(image, [](auto& r) { r.set_onoff(1); });
    Add<CAPLINTRecord>(image,
                       [](auto& r)
                       {
                           r.set_api_net(100);
                           r.set_api_node(12);
                           r.set_api_enb(1);
                           r.set_api_hdr(2);
                           r.set_api_zone("Engineering");
                       });
    Add<CAPLXSMRecord>(image, [](auto& r) { r.set_onoff(1); });
    Add<CAPLTSZRecord>(image, [](auto& r) { r.set_tblsz(512); });
    Add<CAPLTKDRecord>(image);
    Add<CAP2SPLITHORRecord>(image,
                            [](auto& r)
                            {
                                r.set_interfaceno(2);
                                r.set_use_split_horizon(1);
                            });
    Add<CAP2CHSZRecord>(image, [](auto& r) { r.set_cache_size(128); });
    Add<CAP2IPENBRecord>(image, [](auto& r) { r.set_ap2ipenb(1); });
    Add<CAP2ENBRecord>(image, [](auto& r) { r.set_onoff(1); });
    Add<CAP2INTRecord>(image,
                       [](auto& r)
                       {
                           r.set_NetRange_first(1000);
                           r.set_NetRange_last(1009);
                           r.set_Node(85);
                           r.set_enabled(1);
                           r.set_laptyp(2);
                           r.set_iface(0);
                       });
    // A single-network range, first equal to last, on interface 1, with enabled left at its
    // default.
    Add<CAP2INTRecord>(image,
                       [](auto& r)
                       {
                           r.set_NetRange_first(2000);
                           r.set_NetRange_last(2000);
                           r.set_Node(1);
                           r.set_iface(1);
                       });
    Add<CAP2XSMRecord>(image);
    Add<CAP2TSZRecord>(image, [](auto& r) { r.set_tblsize(1024); });
    Add<CAP2ZNMRecord>(image,
                       [](auto& r)
                       {
                           r.set_iface(0);
                           r.set_defaultzone(1);
                           r.set_ZoneName("Engineering");
                       });
    Add<CAP2ZNMRecord>(image,
                       [](auto& r)
                       {
                           r.set_iface(0);
                           // A name of exactly 34 characters fills the field without a NUL.
                           r.set_ZoneName("Research and Development, Floor 12");
                       });
    Add<CAP2XLATERecord>(image, [](auto& r) { r.set_onoff(1); });
    Add<CAP2FIERecord>(image,
                       [](auto& r)
                       {
                           r.set_interfaceno(1);
                           r.set_direction(1);
                           r.set_type(2);
                           r.set_clusion(1);
                       });
    Add<CAP2ZFILTRecord>(image,
                         [](auto& r)
                         {
                             r.set_interfaceno(1);
                             r.set_direction(1);
                             r.set_zonename("Guests");
                         });
    Add<CAP2NFILTRecord>(image,
                         [](auto& r)
                         {
                             r.set_interfaceno(1);
                             r.set_direction(2);
                             r.set_first(3000);
                             r.set_last(3099);
                         });
    // The encap value and address are the only fields set on this record.
    Add<CAP2_IPRecord>(image,
                       [](auto& r)
                       {
                           r.set_ipaddr(IP("192.0.2.44"));
                           r.set_encap(1);
                       });
}

// Per-interface records get explicit instance numbers. Most others keep the instance number Add
// gives them.
void FillIpx(CSRAMFile& image)
{
    Add<CIPXENBRecord>(image, [](auto& r) { r.set_onoff(TRUE); });
    Add<CIPXTSZRecord>(image, [](auto& r) { r.set_tblsz(1000); });
    Add<CIPXSSZRecord>(image, [](auto& r) { r.set_tblsz(500); });
    // Per-interface records carry the interface number plus 1 as instance,
    // added out of order on purpose.
    for (int interface : {1, 0})
    {
        // Add returns a reference to the record held by the image. The pointer is kept only to set
        // the instance number after the lambda has filled it.
        auto* ipxint = &Add<CIPXINTRecord>(image,
                                           [interface](auto& r)
                                           {
                                               r.set_xpi_net(0x00C0FFEE + interface);
                                               r.set_xpi_encaps(interface == 0 ? 1 : 3);
                                               r.set_xpi_enb(TRUE);
                                               r.set_xpi_ripintval(60);
                                               r.set_xpi_sapintval(60);
                                               r.set_xpi_splithorizon(1);
                                           });
        // interface + 1 gives instance 2 first and then 1.
        // IpxInterfaceRecordsAreWrittenInInterfaceOrder expects writing to put such records in
        // instance order.
        ipxint->SetInstanceNum(static_cast<WORD>(interface + 1));
    }
    Add<CIPXHSTRecord>(image, [](auto& r) { r.set_xa_byte(MAC("0000A2123456")); });
    Add<CIPXSFRRecord>(image,
                       [](auto& r)
                       {
                           r.set_st_type(4);
                           r.set_st_server("FILESERVER-1");
                           r.set_st_hops(3);
                       });
    Add<CIPXSFTRecord>(image, [](auto& r) { r.set_sf_type(1); });
    Add<CIPXACCRRecord>(image,
                        [](auto& r)
                        {
                            r.set_ac_dnet(0x00C0FFEE);
                            r.set_ac_dst(MAC("FFFFFFFFFFFF"));
                            r.set_ac_dlsock(0x0451);
                            r.set_ac_dhsock(0x0453);
                            r.set_ac_snet(0x00000BAD);
                            r.set_ac_src(MAC("00001B2C3D4E"));
                            r.set_ac_type(0);
                        });
    Add<CIPXATYPRecord>(image, [](auto& r) { r.set_ac_type(1); });
    // The diagnostics records use the same interface + 1 numbering, again added as 2 then 1. The
    // lambda ignores interface, so both bodies are identical.
    for (int interface : {1, 0})
        Add<CIPXDGNSRecord>(image, [](auto& r) { r.set_dgns(TRUE); })
            .SetInstanceNum(static_cast<WORD>(interface + 1));
    Add<CIWGLOBALSRecord>(image,
                          [](auto& r)
                          {
                              r.set_nodeid(0x00010203);
                              r.set_name("WENDLE_IPXWAN_NODE");
                          });
    Add<CIWCFGRecord>(image,
                      [](auto& r)
                      {
                          r.set_ifc_num(1);
                          r.set_enabled(TRUE);
                          r.set_conn_time(60);
                          r.set_retry_time(20);
                      });
    Add<CIPXNCSZRecord>(image, [](auto& r) { r.set_netcache_tblsz(256); });
    Add<CIPXLCSZRecord>(image, [](auto& r) { r.set_remotecache_tblsz(128); });
    Add<CIPXALTSZRecord>(image, [](auto& r) { r.set_alt_tblsz(16); });
    // -1 as a table size checks the signed value in both byte orders.
    Add<CIPXMALTSRecord>(image, [](auto& r) { r.set_ent_tblsz(-1); });
    Add<CIPXIPRecord>(image,
                      [](auto& r)
                      {
                          r.set_xip_net(0x0000FEED);
                          r.set_xip_opt(0x8001);
                          r.set_xip_ripintval(60);
                          r.set_xip_sapintval(60);
                      });
    // Keepalive and DNETB each appear once here, with instance 2 and 1 set explicitly.
    Add<CIPXKEEPALIVERecord>(image,
                             [](auto& r)
                             {
                                 r.set_enabled(1);
                                 r.set_timeout(30);
                             })
        .SetInstanceNum(2);
    Add<CIPXDNETBRecord>(image, [](auto& r) { r.set_dnetb(1); }).SetInstanceNum(1);
    Add<CDDSENBRecord>(image, [](auto& r) { r.set_sr_ddsenb(1); });
    Add<CDDSHSTRecord>(image, [](auto& r) { r.set_sr_ddshst(0x0A0B0C0D); });
    Add<CDDSNETRecord>(image,
                       [](auto& r)
                       {
                           r.set_dd_iface(2);
                           r.set_dd_enab(1);
                           r.set_dd_netad(0xC0000201);
                       });
}

// One parameter of the image test. PrintTo makes gtest show only the group name in its messages.
struct GroupCase
{
    const char* name; // fixture and golden file stem under data/routed/
    // Called after the router model is set, so the records are added to an image that already
    // knows its byte order.
    void (*fill)(CSRAMFile& image);
    // Overwritten by GroupCases, so the false in the table below has no effect.
    bool littleEndian;
    friend void PrintTo(const GroupCase& c, std::ostream* out) { *out << c.name; }
};

class RoutedImageTest : public ::testing::TestWithParam<GroupCase>
{
protected:
    // Each test gets its own temporary directory for the images it writes.
    testkit::TemporaryDirectory m_directory{"sram-routed"};
    // Collects any prompt the code under test raises. The image test expects none.
    testkit::ScriptedPrompter m_prompter;
};

std::vector<GroupCase> GroupCases()
{
    // Each group appears once here; the loops below emit it twice, big-endian first, giving 16
    // cases.
    const GroupCase groups[] = {
        {"multicast", &FillMulticast, false},
        {"xns", &FillXns, false},
        {"osi_global", &FillOsiGlobal, false},
        {"osi_circuits", &FillOsiCircuits, false},
        {"ipv6", &FillIPv6, false},
        {"phaseiv", &FillPhaseIV, false},
        {"appletalk", &FillAppleTalk, false},
        {"ipx", &FillIpx, false},
    };
    std::vector<GroupCase> cases;
    for (bool little : {false, true})
        for (GroupCase group : groups)
        {
            // group is a copy, so setting the byte order leaves the table untouched.
            group.littleEndian = little;
            cases.push_back(group);
        }
    return cases;
}

// Test names join the stem and the byte order, e.g. ipx_Little for the IPX group on the
// little-endian model.
INSTANTIATE_TEST_SUITE_P(Groups, RoutedImageTest, ::testing::ValuesIn(GroupCases()),
                         [](const ::testing::TestParamInfo<GroupCase>& info) {
                             return std::string(info.param.name) +
                                    (info.param.littleEndian ? "_Little" : "_Big");
                         });

// Written, read and written again byte for byte; the listing is the same on
// both byte orders.
TEST_P(RoutedImageTest, EveryRecordRoundTripsAndPrints)
{
    const GroupCase& group = GetParam();
    // For example data/routed/xns_big.srm for the XNS group on the big-endian model.
    const std::string fixture =
        std::string("data/routed/") + group.name + (group.littleEndian ? "_little.srm" : "_big.srm");
    const std::string written = m_directory / "written.srm";
    std::size_t records = 0;
    {
        CSRAMFile image;
        image.SetRouterModel(group.littleEndian ? LittleModel() : BigModel());
        image.SetHostName("wendle-edge-7");
        group.fill(image);
        // Counted before writing, to compare with the count read back from the fixture.
        records = image.GetRecordCount();
        image.WriteSRAMFile(written.c_str());
    }
    // The freshly written image must match the checked-in fixture, so a fill function and its two
    // fixtures change together.
    ExpectMatchesFile(testkit::ReadFileBytes(written), fixture);

    // The fixture is read from the source tree, not from the temporary directory.
    const std::string path = SourcePath("sram/tests/" + fixture);
    CSRAMFile read;
    // Reading gets the whole set of standard models, not one model, so the model is picked from
    // that set when the file is read.
    ASSERT_EQ(SRAM_FILE_COMPLETE, read.ReadSRAMFile(path.c_str(), StandardModels()));
    EXPECT_EQ(records, read.GetRecordCount());
    const std::string again = m_directory / "again.srm";
    read.WriteSRAMFile(again.c_str());
    // Compared as hex so a failure shows readable bytes. Any difference means a field was not
    // read, or not written back, as it was stored.
    EXPECT_EQ(Hex(testkit::ReadFileBytes(path)), Hex(testkit::ReadFileBytes(again)));

    CSRAMFile printer;
    CMemFile listing;
    // A separate CSRAMFile prints straight from the fixture path into an in-memory file.
    ASSERT_EQ(SRAM_FILE_COMPLETE, printer.PrintSRAMFile(path.c_str(), StandardModels(), &listing));
    const std::string text = Contents(listing);
    EXPECT_EQ(std::string::npos, text.find("Length Error"));
    // One golden listing serves both byte orders, so every record must print identically whether
    // read from the big or the little image.
    ExpectMatchesFile(text, std::string("data/routed/") + group.name + ".txt");
    // No prompt may be raised while writing, reading or printing.
    EXPECT_TRUE(m_prompter.Texts().empty());
}

// Records on one model, encoded and decoded through the factory.
class RoutedRecordTest : public ::testing::Test
{
protected:
    // Every record test encodes for BigModel() unless it builds its own image.
    RoutedRecordTest() { m_image.SetRouterModel(BigModel()); }

    // Setting the file lets the record encode with that image's model. The first six bytes are the
    // header: block, type, two 0xFF bytes and a two-byte body length, as in {7, 1, 0xFF, 0xFF, 0,
    // 1} for a one-byte XNS body.
    std::string Body(CSRAMRecord& record, CSRAMFile& image)
    {
        record.SetFile(&image);
        return Encode(record).substr(6);
    }
    std::string Body(CSRAMRecord& record) { return Body(record, m_image); }

    // The factory picks the record class from the header. The decoded record stays owned by
    // decoded until the cast is known to succeed.
    template <class Record> std::unique_ptr<Record> Decode(const std::string& raw, CSRAMFile& image)
    {
        RawBytes bytes(raw);
        std::unique_ptr<CSRAMRecord> decoded(CSRAMRecord::DecodeRecord(bytes, &image));
        auto* typed = dynamic_cast<Record*>(decoded.get());
        EXPECT_NE(nullptr, typed);
        // On a successful cast, ownership moves to the typed pointer. Otherwise decoded deletes
        // the record of the wrong type, and a null pointer goes back after the failed expectation.
        if (typed != nullptr)
            decoded.release();
        return std::unique_ptr<Record>(typed);
    }
    template <class Record> std::unique_ptr<Record> Decode(const std::string& raw)
    {
        return Decode<Record>(raw, m_image);
    }
    // The record encoded and decoded again, without a length error.
    template <class Record> std::unique_ptr<Record> RoundTrip(Record& record)
    {
        // Both encoding and decoding use m_image's model.
        record.SetFile(&m_image);
        auto decoded = Decode<Record>(Encode(record));
        // An empty length error means the decoder found the body length it expected for the
        // encoded record.
        EXPECT_EQ("", std::string(decoded->GetLengthError()));
        return decoded;
    }

    CSRAMFile m_image;
};

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::size_t CountOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    // The search resumes one character past each match, so overlapping matches count: "aa" occurs
    // twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// ---- DVMRP and PIM ----

TEST_F(RoutedRecordTest, PimTrailingBytesAreFields)
{
    CPIM_ENBLRecord enable;
    enable.set_pim_maxgroups(0x0102);
    enable.set_b(0x7F, 25);
    const std::string body = Body(enable);
    // pim_maxgroups gives 01 02, followed by four zero bytes for the two 16-bit fields pim_maxspt
    // and pim_avgoifs. Then comes b: 25 zeros and 0x7F at element 25, making 6 + 26 = 32 bytes.
    EXPECT_EQ(Hex(Bytes({1, 2, 0, 0, 0, 0}) + std::string(25, '\0') + Bytes({0x7F})), Hex(body));
    const std::string listing = Listing(enable);
    EXPECT_TRUE(Contains(listing, "Average OIFs per SG(pim_avgoifs) = 0000\n"
                                  "   32 Bytes of Data Spreaded all over it (b) = \n   [0]  = 00"));
    EXPECT_TRUE(Contains(listing, "\n   [25]  = 7F\n\n"));
    // The listing ends b at element 25, the last one in the body.
    EXPECT_FALSE(Contains(listing, "[26]"));

    CPIM_VARSRecord vars;
    vars.set_pim_spt_thold(-1);
    // The first four body bytes are FF FF followed by two zeros. The listing still shows FFFFFFFF,
    // and reading returns -1.
    EXPECT_EQ(Hex(Bytes({0xFF, 0xFF, 0, 0})), Hex(Body(vars).substr(0, 4)));
    EXPECT_EQ(-1, RoundTrip(vars)->get_pim_spt_thold());
    EXPECT_TRUE(Contains(Listing(vars), "SPT Switchover Threshold(pim_spt_thold) = FFFFFFFF\n"));
    EXPECT_TRUE(Contains(Listing(vars), "RP-Poll Interval(pim_pollint) = 0000\n    (b) = \n   [0]  = 00"));

    CPIM_GRPRecord group;
    group.set_pim_rp(IP("10.0.0.1"), 0);
    group.set_pim_masklen(24);
    // 4 bytes of group address, four RPs of 4 bytes, one masklen byte and 7 bytes of b: 28 bytes.
    // masklen 24 lists as hex 18.
    EXPECT_EQ(4u + 16u + 1u + 7u, Body(group).size());
    EXPECT_TRUE(Contains(Listing(group), "IP Address of Group(pim_group) = 0.0.0.0\n"
                                         "   RP List (pim_rp) = \n   [0]  = 10.0.0.1\n   [1]  = 0.0.0.0\n"
                                         "   [2]  = 0.0.0.0\n   [3]  = 0.0.0.0\n"
                                         "IP Address Prefix Length(pim_masklen) = 18\n    (b) = "));

    CDVONRecord on;
    on.SetFile(&m_image);
    // DVON has no fields, so its header ends in length 0 and its listing is only the header line.
    EXPECT_EQ(Hex(Bytes({11, 3, 0xFF, 0xFF, 0, 0})), Hex(Encode(on)));
    EXPECT_EQ("\nDVON Record: Block = SR_DVMRP(11), Type = SR_DVON(3)\n\n", Listing(on));
}

// ---- XNS ----

TEST_F(RoutedRecordTest, XnsSwitchesShareTheirBody)
{
    CXNENBRecord enable;
    CXNXSMRecord checksum;
    enable.set_onoff(1);
    checksum.set_onoff(1);
    // Both switch records carry only onoff, so their bodies match. Only the type byte, 1 against
    // 3, tells them apart.
    EXPECT_EQ(Body(enable), Body(checksum));
    EXPECT_EQ(Hex(Bytes({7, 1, 0xFF, 0xFF, 0, 1, 1})), Hex(Encode(enable)));
    EXPECT_EQ(Hex(Bytes({7, 3, 0xFF, 0xFF, 0, 1, 1})), Hex(Encode(checksum)));
    EXPECT_TRUE(Contains(Listing(checksum), "\nXNXSM Record: Block = SR_XNS(7), Type = SR_XNXSM(3)\n"));

    CXNSTIMERecord time;
    time.set_xt_net(0x01020304);
    SetBytes(time, &CXNSTIMERecord::set_xt_host, {0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6});
    // On this model xt_net is written most significant byte first, followed by the six host bytes
    // in index order.
    EXPECT_EQ(Hex(Bytes({1, 2, 3, 4, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6})), Hex(Body(time)));
    EXPECT_TRUE(Contains(Listing(time), "XNS Network Number(xt_net) = 01020304\n"
                                        "   XNS Protocol Network Address (xt_host) = \n   [0]  = A1"));
    EXPECT_TRUE(Contains(Listing(time), "\n   [5]  = A6\n\n"));
}

// On a model where unsb is two bytes wide and aligned to 2, each host byte
// is widened and aligned on its own.
TEST(RoutedRecordWidths, XnsHostBytesWidenOneByOne)
{
    ModelSpec wide = ByteModel("WIDE", 501, false);
    // Only unsb changes: two bytes wide, aligned to 2.
    wide.With(SRAM_UNSB, 2, 2);
    auto models = LoadModels({wide});
    CSRAMFile image;
    image.SetRouterModel(models->GetRouterDefinitionFromMagic(501));
    CXNHSTRecord host;
    SetBytes(host, &CXNHSTRecord::set_xnsaddr, {1, 2, 3, 4, 5, 6});
    host.SetFile(&image);
    // Each host byte becomes a zero byte followed by its value, so 6 bytes grow to 12.
    EXPECT_EQ(Hex(Bytes({0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6})), Hex(Encode(host).substr(6)));

    // The IPX access-control addresses go the same way, byte by byte.
    CIPXACCRRecord access;
    access.set_ac_dst(MAC("0A0B0C0D0E0F"));
    access.SetFile(&image);
    const std::string encoded = Encode(access);
    // Found by searching the whole encoded record rather than at an offset. The expected 12 bytes
    // are the six MAC bytes widened the same way.
    EXPECT_NE(std::string::npos, encoded.find(Bytes({0, 0x0A, 0, 0x0B, 0, 0x0C, 0, 0x0D, 0, 0x0E, 0, 0x0F})));
    RawBytes raw(encoded);
    std::unique_ptr<CSRAMRecord> decoded(CSRAMRecord::DecodeRecord(raw, &image));
    auto* read = dynamic_cast<CIPXACCRRecord*>(decoded.get());
    ASSERT_NE(nullptr, read);
    EXPECT_EQ("", std::string(read->GetLengthError()));
    // Reading narrows each widened pair back to the original byte.
    EXPECT_TRUE(read->get_ac_dst() == MAC("0A0B0C0D0E0F"));
}

// ---- OSI routing ----

TEST_F(RoutedRecordTest, OsiAreaAddressesAreWholeArrays)
{
    CISAADDRecord area;
    area.set_length(3);
    SetBytes(area, &CISAADDRecord::set_add1, {0x49, 0x00, 0x01});
    // The length byte 3 and the three set bytes are followed by fifteen zeros. add1 is written as
    // all 18 elements whatever length says.
    EXPECT_EQ(Hex(Bytes({3, 0x49, 0, 1}) + std::string(15, '\0')), Hex(Body(area)));
    const std::string listing = Listing(area);
    // All 18 elements are listed too, one indexed line each.
    EXPECT_EQ(18u, CountOf(listing, "\n   ["));
    EXPECT_TRUE(Contains(listing, "   Area address (add1) = \n   [0]  = 49\n   [1]  = 00\n   [2]  = 01\n"));
    EXPECT_TRUE(Contains(listing, "\n   [17]  = 00\n\n"));

    CISGLOBRecord global;
    SetBytes(global, &CISGLOBRecord::set_sys_id, {0x00, 0x00, 0x0C, 0x12, 0x34, 0x56});
    // sys_id lists eight elements, the last two zero, although only six bytes were set.
    EXPECT_TRUE(Contains(Listing(global),
                         "   System ID (sys_id) = \n   [0]  = 00\n   [1]  = 00\n   [2]  = 0C\n"
                         "   [3]  = 12\n   [4]  = 34\n   [5]  = 56\n   [6]  = 00\n"
                         "   [7]  = 00\n"));
    // lspbufsz holds two 16-bit values. Setting element 1 leaves element 0 at 0000.
    global.set_lspbufsz(0x05D4, 1);
    EXPECT_TRUE(
        Contains(Listing(global), "   LSP buffer size (lspbufsz) = \n   [0]  = 0000\n   [1]  = 05D4\n"));
}

// Passwords are written as given (cut to 16 characters) and listed masked;
// all three receive passwords are carried whatever nrcvpwds says.
TEST_F(RoutedRecordTest, OsiPasswordsAreStoredButNotListed)
{
    CISPWDRecord passwords;
    passwords.set_xmt_pwd("abcdefghijklmnopqrst");
    passwords.set_nrcvpwds(1);
    passwords.set_rcv_pwd("rx", 0);
    const std::string body = Body(passwords);
    // The type byte, 16 bytes of xmt_pwd, the nrcvpwds byte and three 16-byte receive passwords:
    // 66 bytes.
    ASSERT_EQ(1u + 16u + 1u + 48u, body.size());
    EXPECT_EQ("abcdefghijklmnop", body.substr(1, 16));
    // From offset 18 comes "rx" padded with zeros to 16 bytes, then two empty 16-byte passwords,
    // although nrcvpwds is 1.
    EXPECT_EQ(std::string("rx") + std::string(14, '\0') + std::string(32, '\0'), body.substr(18));
    // The 20-character password comes back cut to its first 16 characters.
    EXPECT_EQ("abcdefghijklmnop", std::string(RoundTrip(passwords)->get_xmt_pwd()));

    const std::string listing = Listing(passwords);
    // Neither password text appears anywhere in the listing.
    EXPECT_FALSE(Contains(listing, "abcdef"));
    EXPECT_FALSE(Contains(listing, "rx"));
    EXPECT_TRUE(Contains(listing, "Transmit password(xmt_pwd) = ********\n"));
    EXPECT_TRUE(Contains(
        listing, "   Receive passwords (rcv_pwd) = \n   [0]  = ********\n   [1]  = \n   [2]  = \n\n"));

    // Verifiers: every element masked once any byte is set; zeros otherwise.
    CISPPCCTRecord circuit;
    // With every byte zero, the verifier is listed as plain 00 values.
    EXPECT_TRUE(Contains(Listing(circuit), "   Transmit Verifier (xmt_ver) = \n   [0]  = 00\n"));
    // A single byte at the last index, 39, is enough to mask every element.
    circuit.set_xmt_ver(0x5A, 39);
    const std::string masked = Listing(circuit);
    EXPECT_TRUE(Contains(masked, "   Transmit Verifier (xmt_ver) = \n   [0]  = ********\n"));
    EXPECT_TRUE(Contains(masked, "\n   [39]  = ********\n   Receive Verifier (rcv_ver) = \n   [0]  = 00\n"));
    EXPECT_FALSE(Contains(masked, "5A"));
    // Masking affects only the listing. The byte survives encoding and decoding.
    EXPECT_EQ(0x5A, RoundTrip(circuit)->get_xmt_ver(39));

    CPMNBRRecord neighbour;
    neighbour.set_verifier(0x01, 0);
    // One set byte masks all 40 verifier elements of the neighbour record.
    EXPECT_EQ(40u, CountOf(Listing(neighbour), "  = ********"));
}

// ISPVC lists the circuit fields exactly as ISCCT does; ISPPCCT's flags are
// numbers and its state reads "On or Off".
TEST_F(RoutedRecordTest, OsiCircuitListings)
{
    CISCCTRecord circuit;
    CISPVCRecord pvc;
    FillCircuit(circuit);
    FillCircuit(pvc);
    // The field lines after the header line, up to ISCCT's own last field.
    const std::string cct = Listing(circuit);
    // Listings begin with a newline, so searching from position 1 finds the end of the header
    // line.
    const std::size_t fieldsStart = cct.find('\n', 1) + 1;
    // The common part runs from the first field line up to the padding line, which belongs to
    // ISCCT.
    const std::string common = cct.substr(fieldsStart, cct.find("Dummy Padding Field") - fieldsStart);
    EXPECT_TRUE(Contains(common, "On of Off(u_state) = 01\n"));
    EXPECT_TRUE(Contains(common, "IS-IS enable flag(ii_enb) = TRUE\n"));
    const std::string listed = Listing(pvc);
    // The same number of characters right after ISPVC's header line must match exactly.
    EXPECT_EQ(common, listed.substr(listed.find('\n', 1) + 1, common.size()));
    EXPECT_TRUE(Contains(listed, "\nISPVC Record: Block = SR_ISO(10), Type = SR_ISPVC(17)\n"));

    CISPPCCTRecord switched;
    switched.set_ii_enb(1);
    switched.set_u_state(1);
    // Unlike the other two circuit records, ISPPCCT lists ii_enb as a number rather than TRUE or
    // FALSE.
    EXPECT_TRUE(Contains(Listing(switched), "IS-IS Enable Flag(ii_enb) = 01\n"));
    EXPECT_TRUE(Contains(Listing(switched), "On or Off(u_state) = 01\n"));
    // Verifiers travel whole whatever xplct_rcv_ver says.
    switched.set_rcv_ver(0xEE, 39);
    // A zero xplct_rcv_ver still lets the receive verifier be written and read back whole.
    switched.set_xplct_rcv_ver(0);
    EXPECT_EQ(0xEE, RoundTrip(switched)->get_rcv_ver(39));
}

// Structure pads (OSI) and the IPv6 address block: with a structure alignment
// of 4 the pad bytes are zero and skipped when reading; with 1 there are none.
TEST(RoutedRecordPads, PadsFollowTheStructureAlignment)
{
    // 16-bit words aligned to 2 and 32-bit words to 4, so that the fields
    // before each pad end off the structure alignment.
    ModelSpec aligned = ByteModel("ALIGN4", 511, false);
    // Magic 511 gets structure alignment 4.
    aligned.With(SRAM_UNSS, 2, 2).With(SRAM_UNSL, 4, 4).With(SRAM_STRUCT, 0, 4);
    ModelSpec packed = ByteModel("ALIGN1", 512, true);
    // Magic 512 has the same field widths but structure alignment 1.
    packed.With(SRAM_UNSS, 2, 2).With(SRAM_UNSL, 4, 4).With(SRAM_STRUCT, 0, 1);
    auto models = LoadModels({aligned, packed});
    struct Case
    {
        std::function<CSRAMRecord*()> make;
        std::size_t markAt4; // body offset of a marked field with alignment 4 and with 1
        std::size_t markAt1;
        BYTE mark;
    };
    // Each case marks the field right after a pad. markAt4 minus markAt1 is the pad width: 3 for
    // ISESA, 1 for ISGLOB and 2 for the IPv6 prefix.
    const Case cases[] = {
        // if_num, three pad bytes, then nsap_len.
        {[]
         {
             auto* r = new CISESARecord;
             r->set_if_num(9);
             r->set_nsap_len(0x33);
             return r;
         },
         4, 1, 0x33},
        // Three bytes, a pad byte, ten words and three bytes through ii_auth end at 27.
        {[]
         {
             auto* r = new CISGLOBRecord;
             r->set_ii_auth(1);
             r->set_length(0x44);
             return r;
         },
         28, 27, 0x44},
        // IPv6 prefix after 4 + 4 + 1 + 1 bytes: the address block starts at 12.
        {[]
         {
             // The fields before the address end at 10. Alignment 4 rounds the block start up to
             // 12, while alignment 1 leaves it at 10.
             auto* r = new CIPV6PfxdRecord;
             r->set_flags(7);
             CIPV6Address address;
             // Only the first address byte is set, so the byte at the block start is the 0x20
             // mark.
             address.GetIPAddressVal().SetAt(0, 0x20);
             r->set_pfxd_addr(address);
             return r;
         },
         12, 10, 0x20},
    };
    for (const Case& c : cases)
    {
        for (DWORD magic : {511u, 512u})
        {
            SCOPED_TRACE(magic);
            CSRAMFile image;
            image.SetRouterModel(models->GetRouterDefinitionFromMagic(magic));
            std::unique_ptr<CSRAMRecord> record(c.make());
            record->SetFile(&image);
            const std::string encoded = Encode(*record);
            const std::string body = encoded.substr(6);
            // The offset depends on which model the image got.
            const std::size_t at = magic == 511 ? c.markAt4 : c.markAt1;
            ASSERT_LT(at, body.size());
            EXPECT_EQ(c.mark, static_cast<BYTE>(body[at]));
            // Only the aligned model has a pad, and the byte just before the mark must be a zero
            // pad byte.
            if (magic == 511)
            {
                EXPECT_EQ(0, body[at - 1]);
            }
            RawBytes raw(encoded);
            std::unique_ptr<CSRAMRecord> decoded(CSRAMRecord::DecodeRecord(raw, &image));
            EXPECT_EQ("", std::string(decoded->GetLengthError()));
            // Matching listings show that reading skipped the pad bytes and recovered every field.
            EXPECT_EQ(Listing(*record), Listing(*decoded));
        }
    }
}

TEST_F(RoutedRecordTest, OsiMulticastAddressesReadAsUpperCaseDigits)
{
    // Body: if_num 1, then ii_mcst1 in six bytes written with lower-case hex, then 18 zero bytes
    // for the next three MAC fields, then the two priority bytes 64, 64.
    const std::string body =
        Bytes({1}) + Bytes({0x01, 0x80, 0xc2, 0, 0, 0x14}) + std::string(18, '\0') + Bytes({64, 64});
    auto lan = Decode<CISLANRecord>(RawRecord(10, 11, body));
    EXPECT_EQ("", std::string(lan->GetLengthError()));
    // MAC fields list as twelve upper-case hex digits, and a zero address as twelve zeros.
    EXPECT_TRUE(Contains(Listing(*lan), "ISIS multicast address 1(ii_mcst1) = 0180C2000014\n"
                                        "ISIS multicast address 2(ii_mcst2) = 000000000000\n"));
}

// ---- IPv6 ----

TEST_F(RoutedRecordTest, IPv6AddressLayoutAndFlags)
{
    CIPV6FilterRecord filter;
    CBGPV6AGGRecord aggregate;
    filter.set_addr(IPv6("2001:db8::", 32));
    aggregate.set_sr_prefix(IPv6("2001:db8::", 32));
    const std::string body = Body(filter);
    // The body is the 16 address bytes followed by the prefix length, 32.
    EXPECT_EQ(Hex(Bytes({0x20, 0x01, 0x0d, 0xb8}) + std::string(12, '\0') + Bytes({32})), Hex(body));
    EXPECT_EQ(Hex(body), Hex(Body(aggregate)));
    // Both records share block 47 and the 17-byte body; only the type, 6 or 12, differs.
    EXPECT_EQ(Hex(Bytes({47, 6, 0xFF, 0xFF, 0, 17}) + body), Hex(Encode(filter)));
    EXPECT_EQ(Hex(Bytes({47, 12, 0xFF, 0xFF, 0, 17}) + body), Hex(Encode(aggregate)));
    EXPECT_TRUE(
        Contains(Listing(filter),
                 "Address(addr) = 20,  1,  d, b8,  0,  0,  0,  0,  0,  0,  0  0,  0,  0,  0,  0 / 032\n"));
    auto decoded = RoundTrip(aggregate);
    // The prefix length and the fourth address byte, 0xB8 from 2001:db8, come back through
    // decoding.
    EXPECT_EQ(32, decoded->get_sr_prefix().GetIPPrefixVal());
    EXPECT_EQ(0xB8, decoded->get_sr_prefix().GetIPAddressVal()[3]);

    CIPV6IfdRecord interface;
    interface.set_flags(0x0021);
    const std::string listing = Listing(interface);
    EXPECT_TRUE(Contains(listing, "IPV6 Interface Flags(flags) = 0021\n"
                                  "      Interface enabled at startup (ifd_enabled) = TRUE\n"
                                  "      Default router on this interface (ifd_defrtr) = FALSE\n"
                                  "      Managed addressing (ifd_maddr) = FALSE\n"
                                  "      Other addressing (ifd_oaddr) = FALSE\n"
                                  "      Send RAs on interface (ifd_send_ra) = FALSE\n"
                                  "      Send RIP on this interface (ifd_enable_rip) = TRUE\n"
                                  "Interface number(if_number) = 00\n"));
    // Bits above the listed flags are kept. Setting ifd_send_ra on 0xFFC0 adds 0x10, giving
    // 0xFFD0, and the whole word survives a round trip.
    interface.set_flags(0xFFC0);
    interface.set_ifd_send_ra(1);
    EXPECT_EQ(0xFFD0, interface.get_flags());
    EXPECT_EQ(0xFFD0, RoundTrip(interface)->get_flags());

    // Two routes read from an image stay two, numbered 1 and 2 in file order.
    CSRAMFile image;
    ASSERT_EQ(
        SRAM_FILE_COMPLETE,
        image.ReadSRAMFile(SourcePath("sram/tests/data/routed/ipv6_big.srm").c_str(), StandardModels()));
    // Block 47, type 4 is the route record. FillIPv6 added two of them, with metrics 1 and 5, in
    // that order.
    ASSERT_EQ(2, image.GetInstanceCount(47, 4));
    EXPECT_EQ(1, static_cast<CIPV6rteRecord*>(image.FindRecord(47, 4, 1))->get_metric());
    EXPECT_EQ(5, static_cast<CIPV6rteRecord*>(image.FindRecord(47, 4, 2))->get_metric());

    CIPV6rteRecord route;
    route.set_rte__rip_announce(1);
    EXPECT_TRUE(Contains(Listing(route), "      Announce in RIP (rte__rip_announce) = TRUE\n"));

    CBGPV6XRULERecord rule;
    rule.set_sr_igpmetric(-1);
    EXPECT_TRUE(Contains(Listing(rule), "IGP Metric(sr_igpmetric) = FFFFFFFF\n"));
    EXPECT_EQ(-1, RoundTrip(rule)->get_sr_igpmetric());

    CBGPV6NEIGHBORRecord neighbour;
    neighbour.set_sr_addr(IPv6Value("fe80::1"));
    // sr_addr starts the body. fe 80, thirteen zeros and 01 make 16 bytes, with no prefix byte
    // after them.
    EXPECT_EQ(Hex(Bytes({0xfe, 0x80}) + std::string(13, '\0') + Bytes({1})),
              Hex(Body(neighbour).substr(0, 16)));
    EXPECT_TRUE(Contains(Listing(neighbour), "Address of the Neighbor(sr_addr) = fe, 80,  0,  0,  0,  0,  0, "
                                             " 0,  0,  0,  0  0,  0,  0,  0,  1\n"));
}

// ---- Phase IV ----

TEST_F(RoutedRecordTest, PhaseIVFixedRecords)
{
    CVKHARecord area;
    area.set_vkhomearea(5);
    area.SetFile(&m_image);
    // Block 8, type 11, body length 2, then the value 5 in two bytes.
    EXPECT_EQ(Hex(Bytes({8, 11, 0xFF, 0xFF, 0, 2, 0, 5})), Hex(Encode(area)));

    CVKSTRecord state;
    state.set_vkstate(1);
    // vkstate lists as TRUE or FALSE rather than as a number.
    EXPECT_TRUE(Contains(Listing(state), "\nCorvane layer state(vkstate) = TRUE\n"));
    state.set_vkstate(0);
    EXPECT_TRUE(Contains(Listing(state), "\nCorvane layer state(vkstate) = FALSE\n"));

    CVKCAFIRecord inbound;
    inbound.set_df_circuit(3);
    inbound.set_df_enable(1);
    inbound.set_df_areas(1, 63);
    const std::string body = Body(inbound);
    // 2 bytes of df_circuit, 2 of df_enable and 64 area bytes make 68. Element 63 lands at offset
    // 4 + 63 = 67.
    ASSERT_EQ(68u, body.size());
    EXPECT_EQ(Hex(Bytes({0, 3, 0, 1})), Hex(body.substr(0, 4)));
    EXPECT_EQ(1, body[67]);
    const std::string listing = Listing(inbound);
    // All 64 area elements are listed.
    EXPECT_EQ(64u, CountOf(listing, "\n   ["));
    EXPECT_TRUE(
        Contains(listing, "Enable/Disable(df_enable) = 0001\n   Mask, 0 unused (df_areas) = \n   [0]  = 00"));
    EXPECT_TRUE(Contains(listing, "\n   [63]  = 01\n\n"));
    CVKCAFORecord outbound;
    // The outbound label differs from the inbound one only by its lower-case "mask".
    EXPECT_TRUE(Contains(Listing(outbound), "   mask, 0 unused (df_areas) = "));
}

// The access-control list: entries up to the end of the body, whatever
// dac_count says; its own header; entries ended by CR LF.
TEST_F(RoutedRecordTest, PhaseIVAccessControlList)
{
    // The fixed part: dac_circuit 1 and dac_count 9 as 16-bit words, dac_type as one 0xFF byte,
    // and dac_enabled 1.
    const std::string fixed = Bytes({0, 1, 0, 9, 0xFF, 1});
    // Two 8-byte entries of four words each, src, smsk, dst and dmsk. The first is 0x142A, 0xFFFF,
    // 0x1C00, 0xFC00.
    const std::string entries =
        Bytes({0x14, 0x2A, 0xFF, 0xFF, 0x1C, 0, 0xFC, 0, 0x24, 0, 0xFC, 0, 0x14, 0, 0xFC, 0});
    auto list = Decode<CVKCACRRecord>(RawRecord(8, 21, fixed + entries));
    EXPECT_EQ("", std::string(list->GetLengthError()));
    // The 16 entry bytes give two entries, although dac_count says 9.
    EXPECT_EQ(2, list->GetEntryCount());
    EXPECT_EQ(9, list->get_dac_count());
    EXPECT_EQ(0x142A, list->get_dac_src(0));
    EXPECT_EQ(0xFC00, list->get_dac_dmsk(1));
    // Encoding reproduces the input exactly, the stale count of 9 included.
    EXPECT_EQ(Hex(RawRecord(8, 21, fixed + entries)), Hex(Encode(*list)));
    // Each entry ends with "\n\r\n". dac_type's single 0xFF byte lists as FFFFFFFF.
    EXPECT_EQ("\nVK Block = SR_VK (8), Record = SR_VKCACR (21)\n"
              "Circuit Number(dac_circuit) = 0001\n"
              "Number of dac Entries(dac_count) = 0009\n"
              "Type - incl/excl(dac_type) = FFFFFFFF\n"
              "(State - Enabled/Disabled) = 01\n"
              "Source Result(dac_src) = 142A\nSource Mask(dac_smsk) = FFFF\n"
              "Destination Result(dac_dst) = 1C00\nDestination Mask(dac_dmsk) = FC00\n\r\n"
              "Source Result(dac_src) = 2400\nSource Mask(dac_smsk) = FC00\n"
              "Destination Result(dac_dst) = 1400\nDestination Mask(dac_dmsk) = FC00\n\r\n",
              Listing(*list));

    // A body of length 0 reads nothing, not even the fixed part.
    auto empty = Decode<CVKCACRRecord>(RawRecord(8, 21, ""));
    // An empty body raises no length error and leaves every fixed field at zero.
    EXPECT_EQ("", std::string(empty->GetLengthError()));
    EXPECT_EQ(0, empty->GetEntryCount());
    EXPECT_EQ(0, empty->get_dac_circuit());

    // Without entries the body is the fixed part and the listing ends with dac_enabled.
    CVKCACRRecord fresh;
    fresh.set_dac_enabled(1);
    // Two zero words, the zero dac_type byte and dac_enabled: six bytes.
    EXPECT_EQ(Hex(Bytes({0, 0, 0, 0, 0, 1})), Hex(Body(fresh)));
    const std::string listing = Listing(fresh);
    // Searching back from size - 2 skips the final newline and finds the start of the last line.
    EXPECT_EQ("(State - Enabled/Disabled) = 01\n",
              listing.substr(listing.rfind('\n', listing.size() - 2) + 1));

    // A setter makes the entry it names.
    fresh.set_dac_dst(0, 0x0C01);
    // Setting a field of entry 0 creates that entry, with its other fields at zero.
    EXPECT_EQ(1, fresh.GetEntryCount());
    EXPECT_EQ(0x0C01, fresh.get_dac_dst(0));
    EXPECT_EQ(0, fresh.get_dac_src(0));

    // A body that ends inside an entry keeps the entry and reports the length.
    auto cut = Decode<CVKCACRRecord>(RawRecord(8, 21, fixed + entries.substr(0, 11)));
    // 6 fixed bytes plus 11 entry bytes: the first entry whole and three bytes of the second. The
    // second entry's src 0x2400 is complete, so it is kept, and the short body is reported.
    EXPECT_EQ(2, cut->GetEntryCount());
    EXPECT_EQ(0x2400, cut->get_dac_src(1));
    EXPECT_NE("", std::string(cut->GetLengthError()));
}

TEST_F(RoutedRecordTest, PhaseIVRecord20IsUnknown)
{
    RawBytes raw(RawRecord(8, 20, Bytes({1, 2})));
    std::unique_ptr<CSRAMRecord> decoded(CSRAMRecord::DecodeRecord(raw, &m_image));
    // Type 20 in block 8 has no record class of its own and falls back to CUnknownRecord.
    EXPECT_NE(nullptr, dynamic_cast<CUnknownRecord*>(decoded.get()));
}

// ---- AppleTalk ----

TEST_F(RoutedRecordTest, AppleTalkZoneNames)
{
    const CString full("Research and Development, Floor 12");
    ASSERT_EQ(34, full.GetLength());
    CAP2ZNMRecord zone;
    zone.set_ZoneName(full);
    // After two leading bytes, the 34 characters fill the name field with no terminating NUL.
    EXPECT_EQ(std::string(full), Body(zone).substr(2));
    EXPECT_EQ(std::string(full), std::string(RoundTrip(zone)->get_ZoneName()));
    zone.set_ZoneName("Lab");
    // Shorter names are padded with zeros to the same 34 bytes.
    EXPECT_EQ(std::string("Lab") + std::string(31, '\0'), Body(zone).substr(2));

    CAP2ZFILTRecord filter;
    filter.set_zonename(full);
    // The filter's name field holds only 32 bytes, so the same name is cut.
    EXPECT_EQ(std::string(full).substr(0, 32), Body(filter).substr(2));

    CAPLINTRecord phase1;
    CAP2INTRecord phase2;
    phase1.SetFile(&m_image);
    phase2.SetFile(&m_image);
    // The first encoded byte is the block, 6 for both the APL and the AP2 interface records.
    EXPECT_EQ(6, Encode(phase1)[0]);
    EXPECT_EQ(6, Encode(phase2)[0]);
    EXPECT_TRUE(Contains(Listing(phase1), "\nAPLINT Record: Block = SR_APL(6), Type = SR_APLINT(2)\n"));
    EXPECT_TRUE(Contains(Listing(phase2), "\nAP2INT Record: Block = SR_AP2(6), Type = SR_AP2INT(11)\n"));
}

// ---- IPX ----

TEST_F(RoutedRecordTest, IpxAddressesAndFlags)
{
    CIPXHSTRecord host;
    host.set_xa_byte(MAC("0000A2123456"));
    // The six MAC bytes make up the whole body, in order.
    EXPECT_EQ(Hex(Bytes({0, 0, 0xA2, 0x12, 0x34, 0x56})), Hex(Body(host)));
    EXPECT_TRUE(RoundTrip(host)->get_xa_byte() == MAC("0000A2123456"));

    CIPXACCRRecord access;
    access.set_ac_dst(MAC("FFFFFFFFFFFF"));
    access.set_ac_src(MAC("00001B2C3D4E"));
    const std::string body = Body(access);
    EXPECT_EQ(std::string(6, '\xFF'), body.substr(4, 6));
    // ac_src starts at 18 = 4 + 6 + 2 + 2 + 4, after ac_dnet, ac_dst, the two sockets and ac_snet.
    EXPECT_EQ(Hex(Bytes({0, 0, 0x1B, 0x2C, 0x3D, 0x4E})), Hex(body.substr(18, 6)));

    CIPXINTRecord interface;
    // Any non-zero xpi_enb lists as TRUE.
    interface.set_xpi_enb(7);
    EXPECT_TRUE(Contains(Listing(interface), "Interface enabled(xpi_enb) = TRUE\n"));

    const CString name(std::string(48, 'S').c_str());
    CIPXSFRRecord service;
    service.set_st_server(name);
    // The 48-character name fills the 48 bytes after the two leading bytes and reads back whole.
    EXPECT_EQ(std::string(name), Body(service).substr(2, 48));
    EXPECT_EQ(std::string(name), std::string(RoundTrip(service)->get_st_server()));
}

// The per-interface records go out in interface order (their instance
// numbers), whatever order they were added in.
TEST_F(RoutedRecordTest, IpxInterfaceRecordsAreWrittenInInterfaceOrder)
{
    testkit::TemporaryDirectory directory("sram-ipx-order");
    const std::string path = directory / "order.srm";
    {
        CSRAMFile image;
        image.SetRouterModel(BigModel());
        // Each interface gets three records, added in the order 2, 0, 1. Each record has instance
        // interface + 1 and stores its interface number as its value.
        for (int interface : {2, 0, 1})
        {
            Add<CIPXDGNSRecord>(image, [&](auto& r) { r.set_dgns(interface); }).SetInstanceNum(interface + 1);
            Add<CIPXDNETBRecord>(image, [&](auto& r) { r.set_dnetb(interface); })
                .SetInstanceNum(interface + 1);
            Add<CIPXKEEPALIVERecord>(image, [&](auto& r) { r.set_timeout(interface); })
                .SetInstanceNum(interface + 1);
        }
        image.WriteSRAMFile(path.c_str());
    }
    CSRAMFile read;
    ASSERT_EQ(SRAM_FILE_COMPLETE, read.ReadSRAMFile(path.c_str(), StandardModels()));
    for (WORD instance = 1; instance <= 3; ++instance)
    {
        SCOPED_TRACE(instance);
        // Instance i must hold the value i - 1, proving that each record read back under an
        // instance is the one written with it. The records are block 9, types 11, 20 and 19.
        EXPECT_EQ(instance - 1, static_cast<CIPXDGNSRecord*>(read.FindRecord(9, 11, instance))->get_dgns());
        EXPECT_EQ(instance - 1, static_cast<CIPXDNETBRecord*>(read.FindRecord(9, 20, instance))->get_dnetb());
        EXPECT_EQ(instance - 1,
                  static_cast<CIPXKEEPALIVERecord*>(read.FindRecord(9, 19, instance))->get_timeout());
    }
}

} // namespace
