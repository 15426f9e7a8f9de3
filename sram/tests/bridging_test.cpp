// Bridging records of block 13: a fixture image holding every one of them on
// both byte orders, the port maps, the flag words, the masked link passwords,
// and the records whose list runs to the end of their body.
#include "sram/tests/linkrecordtest.h"

using namespace linktest;

namespace
{
CMACAddress Mac(const char* text)
{
    return CMACAddress(CString(text));
}

// Every bridging record class; two ports, two filters of one kind, two
// NetBIOS filter records (one without entries).
void FillBridgingImage(CSRAMFile& image)
{
    // Each Add call gets a lambda that fills one record of the named class. There are 25 calls,
    // the count passed to CheckFixtureImage below. Records of one kind are later found by their
    // position among these calls, counting from 1.
    Add<CSRTBDG_ENBLRecord>(image, [](auto& r) { r.set_bdg_enabled(1); });
    Add<CSRTBRIDGERecord>(image,
                          [](auto& r)
                          {
                              r.set_addr(Mac("0000C0A1B2C3"));
                              r.set_prio(0x8000);
                              r.set_bdg_opts(0x000301A5); // bits above 7 pass through
                              r.set_srb_bn(7);
                              r.set_sr_tbsgnm(0x0FFE);
                              r.set_sr_intsgnm(0x0ABC);
                              r.set_sr_nseg(3);
                              r.set_sr_mtu(4399);
                              r.set_sr_arehopc(7);
                              r.set_sr_stehopc(6);
                              // port_cnt is 2, the number of CSRTPORTRecord calls that follow.
                              r.set_port_cnt(2);
                              r.set_mxage(20);
                              r.set_htime(2);
                              r.set_fwd_delay(15);
                          });
    Add<CSRTPORTRecord>(image,
                        [](auto& r)
                        {
                            r.set_pnum(1);
                            r.set_prio(128);
                            r.set_ifnum(0);
                            r.set_pcost(100);
                            r.set_dbsz(1024);
                            r.set_sr_sgnm(0x0A1);
                            r.set_sr_mtu(1500);
                            r.set_port_opts(0x0105);
                            r.set_circuit_id(0);
                            r.set_cname("ethernet-0");
                        });
    // The second port sets only some of its fields. The test later reads back just its port_opts
    // and cname.
    Add<CSRTPORTRecord>(image,
                        [](auto& r)
                        {
                            r.set_pnum(2);
                            r.set_ifnum(3);
                            r.set_port_opts(0x0100); // only the bit without a flag
                            r.set_circuit_id(12);
                            r.set_cname("a-circuit-name-longer-than-24"); // cut to 24
                        });
    Add<CSRT_DBASERecord>(image,
                          [](auto& r)
                          {
                              r.set_perm_entry_cnt(64);
                              r.set_rsvd_entry_cnt(16);
                              r.set_filt_dbase_sz(4096);
                              r.set_hash_table_sz(1024);
                              r.set_filtering_age(300);
                              r.set_resolution(5);
                          });
    // Port 0 is bit 0 of map word 0, and port 33 is bit 1 of word 1. The test reads port 33 back
    // from this first DSAP filter.
    Add<CSRTDSAP_FLTRecord>(image,
                            [](auto& r)
                            {
                                r.set_lsap(0xF0);
                                r.set_filter(1);
                                SetPortInMap(r, 0, 1);
                                SetPortInMap(r, 33, 1);
                            });
    // Port 255 is bit 31 of word 7, the last bit the map holds. Its lsap of 0xE0 is what tells
    // this second DSAP filter apart on read-back.
    Add<CSRTDSAP_FLTRecord>(image,
                            [](auto& r)
                            {
                                r.set_lsap(0xE0);
                                r.set_filter(1);
                                SetPortInMap(r, 255, 1);
                            });
    Add<CETH_FILTER_RECRecord>(image,
                               [](auto& r)
                               {
                                   r.set_ethtype(0x8137);
                                   r.set_filter(1);
                                   r.set_pad(1);
                                   // Port 2 is bit 2 of map word 0.
                                   SetPortInMap(r, 2, 1);
                               });
    Add<CSRTSNAP_FLTRecord>(image,
                            [](auto& r)
                            {
                                const BYTE protid[] = {0x00, 0x00, 0x0C, 0x01, 0x02};
                                // The five protid bytes are set one index at a time.
                                for (WORD i = 0; i < 5; ++i)
                                    r.set_protid(protid[i], i);
                                r.set_filter(1);
                                // Port 64 is bit 0 of map word 2.
                                SetPortInMap(r, 64, 1);
                            });
    Add<CSRTSRTBLRecord>(image,
                         [](auto& r)
                         {
                             r.set_addr(Mac("400012345678"));
                             r.set_ncaddr(Mac("0200482C6A1E"));
                             r.set_inpn(1);
                             r.set_direction(1);
                             // length is 6, the number of rif bytes the loop below writes.
                             r.set_length(6);
                             r.set_mtu(3);
                             r.set_rtype(2);
                             const BYTE rif[] = {0x06, 0xB0, 0x00, 0xA1, 0x0F, 0xF0};
                             for (WORD i = 0; i < 6; ++i)
                                 r.set_rif(rif[i], i);
                         });
    // The fl_num values 3 and 4 of the list, name and byte records are the same values the first
    // NetBIOS filter below passes to set_flist.
    Add<CNBFLISTRecord>(image,
                        [](auto& r)
                        {
                            r.set_type(1);
                            r.set_dflt(1);
                            r.set_fl_num(3);
                            r.set_name("printers");
                        });
    Add<CNBFNAMERecord>(image,
                        [](auto& r)
                        {
                            r.set_fl_num(3);
                            r.set_inc_ex(1);
                            r.set_last_flag(1);
                            r.set_last_char(0x20);
                            r.set_num_chars(0x0F);
                            r.set_hostname("PRINTSERVER-OF-THE-THIRD-FLOOR-WEST"); // cut to 33
                        });
    Add<CNBFBYTERecord>(image,
                        [](auto& r)
                        {
                            r.set_fl_num(4);
                            r.set_offset(12);
                            r.set_inc_ex(0);
                            r.set_num_bytes(2);
                            r.set_pattern(0xF0, 0);
                            r.set_pattern(0xF1, 1);
                            r.set_mask(0xFF, 0);
                            r.set_mask(0x0F, 1);
                        });
    Add<CNBFILTERRecord>(image,
                         [](auto& r)
                         {
                             r.set_num_bytes(16);
                             r.set_port(1);
                             r.set_io(0);
                             r.set_flist(0, 3);
                             r.set_op(0, 1);
                             r.set_flist(1, 4);
                             r.set_op(1, 3);
                         });
    // This second NetBIOS filter gets no list entries. The test reads it back as a count of 0 with
    // no length error.
    Add<CNBFILTERRecord>(image,
                         [](auto& r)
                         {
                             r.set_num_bytes(4);
                             r.set_port(2);
                             r.set_io(1);
                         });
    Add<CNBENDISRecord>(image, [](auto& r) { r.set_onoff(1); });
    Add<CLNMLINKPWDSRecord>(image,
                            [](auto& r)
                            {
                                r.set_rem_cfg_upd_ena(1);
                                // Passwords go in at indices 0, 2 and 3. Index 1 stays empty, so
                                // the listing shows it blank.
                                r.set_password("link0pw", 0);
                                r.set_password("a-password-too-long", 2); // cut to 8
                                r.set_password("x", 3);
                                // Spare index 3 gets a value. Each spare takes four bytes of the
                                // body, as the size check in the password test shows.
                                r.set_spares(0xDEADBEEF, 3);
                            });
    // None of the DLS records below is read back field by field in this file.
    Add<CDLS_GLOBRecord>(image,
                         [](auto& r)
                         {
                             r.set_srb_seg_num(0xFFE);
                             r.set_max_dls_sessions(1000);
                             r.set_enabled(1);
                             r.set_age(1200);
                             r.set_resl(60);
                             r.set_wait_icr(20);
                             r.set_wait_llcr(15);
                             r.set_wait_sdlcr(30);
                             r.set_local_conv_enabled(1);
                             r.set_mac_addr_set(1);
                             r.set_llc_send_disc(1);
                             r.set_dls_mac_addr(Mac("4000000000A1"));
                             r.set_dls_pool_size(0x100000);
                             r.set_llc_pool_size(8192);
                             r.set_sdlc_pool_size(4096);
                             r.set_join_group_interval(900);
                             r.set_tcpim_connect_mode(1);
                             r.set_tcpim_rcv_bufsiz(0x4000);
                             r.set_mac_cache_size(128);
                         });
    Add<CDLS_LCFGRecord>(image,
                         [](auto& r)
                         {
                             r.set_sap(4);
                             r.set_n2(8);
                             r.set_n3(1);
                             r.set_t1(1);
                             r.set_t2(1);
                             r.set_ti(30);
                             r.set_tw(2);
                             r.set_rw(2);
                             r.set_nw(1);
                             r.set_acc(0);
                         });
    Add<CDLS_LSICFGRecord>(image,
                           [](auto& r)
                           {
                               r.set_sap(4);
                               r.set_iface(1);
                           });
    Add<CDLS_SDLCRecord>(image,
                         [](auto& r)
                         {
                             r.set_src_addr(Mac("400000000001"));
                             r.set_dest_addr(Mac("400000000002"));
                             r.set_idblk(0x017);
                             r.set_idnum(0x00012345);
                             r.set_iface(2);
                             r.set_link_addr(0xC1);
                             r.set_dest_sap(4);
                             r.set_src_sap(4);
                             r.set_role(1);
                             r.set_circ_type(0);
                             r.set_enabled(1);
                         });
    Add<CDLS_GROUPRecord>(image,
                          [](auto& r)
                          {
                              // The group address is built from dotted text, the same way Mac
                              // builds MAC addresses.
                              r.set_addr(CIPAddress(CString("10.1.2.3")));
                              r.set_xmit_bufsiz(0x2000);
                              r.set_maximum_segment_size(1460);
                              r.set_cnn_options(0x0003);
                              r.set_group_num(5);
                              r.set_group_role(2);
                              r.set_rcv_bufsiz(0x4000);
                              r.set_nbr_pri(1);
                          });
    Add<CBAN_PORT_RECRecord>(image,
                             [](auto& r)
                             {
                                 r.set_addr(Mac("4FFF00000000"));
                                 r.set_ncpaddr(Mac("400000003745"));
                                 r.set_port(1);
                                 r.set_switch_traffic(1);
                             });
    Add<CSRT_PERM_DBASERecord>(image,
                               [](auto& r)
                               {
                                   r.set_address(Mac("0000C0123456"));
                                   r.set_count2(5); // kept as stored: the list holds two
                                   r.set_ncaddress(Mac("0000032C6A00"));
                                   r.set_flag(2);
                                   // The per-entry setters take the entry index first. Entry 0
                                   // gets inpn 1, count1 1 and pmap word 0 = 4, which is port 2.
                                   r.set_inpn(0, 1);
                                   r.set_count1(0, 1);
                                   r.set_pmap(0, 0x00000004, 0);
                                   // Entry 1 gets word 0 = 3, which is ports 0 and 1. It also gets
                                   // word 7 = 0x80000000, which is port 255, the bit the test
                                   // checks.
                                   r.set_inpn(1, 2);
                                   r.set_count1(1, 2);
                                   r.set_pmap(1, 0x00000003, 0);
                                   r.set_pmap(1, 0x80000000, 7);
                               });
    Add<CSRTFAGAMAPRecord>(image,
                           [](auto& r)
                           {
                               r.set_prsize(5);
                               r.set_lsap(0xAA);
                               const BYTE snap[] = {0x00, 0x00, 0x0C, 0x01, 0x02};
                               r.set_snap(snap);
                               // fagacnt is 2, matching the pairs set at indices 0 and 1.
                               r.set_fagacnt(2);
                               r.set_ga(0, Mac("030000000001"));
                               r.set_fa(0, Mac("C00000000080"));
                               r.set_ga(1, Mac("030000200000"));
                               r.set_fa(1, Mac("C00000000004"));
                           });
}

// Every test of this suite runs once per ModelCase. The cases are the two byte orders given below.
class BridgingImageTest : public ::testing::TestWithParam<ModelCase>
{
};

// ModelName gives each run its label, so a failure shows which byte order it came from.
INSTANTIATE_TEST_SUITE_P(ByteOrders, BridgingImageTest, ::testing::Values(kBigModel, kLittleModel),
                         ModelName);

TEST_P(BridgingImageTest, EveryRecordRoundTripsAndPrints)
{
    CSRAMFile read;
    // CheckFixtureImage takes the model, a name, the filler, the count 25 and the CSRAMFile that
    // the rest of the test queries. ASSERT_NO_FATAL_FAILURE ends the test if a fatal assertion
    // failed inside it.
    ASSERT_NO_FATAL_FAILURE(CheckFixtureImage(GetParam(), "bridging", FillBridgingImage, 25, read));

    // Read back through the factory into the classes that know the fields.
    auto* filter = dynamic_cast<CSRTDSAP_FLTRecord*>(read.FindRecord(13, 18, 1));
    // FindRecord(13, 18, 1) is the first DSAP filter, whose port 33 bit was set in
    // FillBridgingImage.
    ASSERT_NE(nullptr, filter);
    EXPECT_EQ(1, IsPortInMap(*filter, 33));
    // The third FindRecord argument counts records of one kind from 1, in Add order. Position 2 is
    // the second DSAP filter, the one with lsap 0xE0.
    EXPECT_EQ(0xE0, dynamic_cast<CSRTDSAP_FLTRecord*>(read.FindRecord(13, 18, 2))->get_lsap());
    auto* bridge = dynamic_cast<CSRTBRIDGERecord*>(read.FindRecord(13, 16, 1));
    ASSERT_NE(nullptr, bridge);
    // All of bdg_opts comes back, including 0x00030100, which lies above the eight flag bits.
    EXPECT_EQ(0x000301A5u, bridge->get_bdg_opts());
    // GetMACAddress gives the twelve hex digits with no separators, the same form Mac takes.
    EXPECT_EQ("0000C0A1B2C3", std::string(bridge->get_addr().GetMACAddress()));
    auto* port = dynamic_cast<CSRTPORTRecord*>(read.FindRecord(13, 17, 2));
    ASSERT_NE(nullptr, port);
    EXPECT_EQ(0x0100, port->get_port_opts());
    // The 29-character name keeps only its first 24 characters, so the read-back ends at "th".
    EXPECT_EQ("a-circuit-name-longer-th", std::string(port->get_cname()));
    auto* passwords = dynamic_cast<CLNMLINKPWDSRecord*>(read.FindRecord(13, 34, 1));
    ASSERT_NE(nullptr, passwords);
    // The password at index 2 keeps only its first 8 characters.
    EXPECT_EQ("a-passwo", std::string(passwords->get_password(2)));
    auto* perm = dynamic_cast<CSRT_PERM_DBASERecord*>(read.FindRecord(13, 21, 1));
    ASSERT_NE(nullptr, perm);
    // Two entries were written, while count2 reads back as the 5 stored. The entry count and
    // count2 stay separate.
    EXPECT_EQ(2, perm->GetEntryCount());
    EXPECT_EQ(5, perm->get_count2());
    // Entry 1's port-map bit 255 comes from word 7 = 0x80000000, set in the fixture.
    EXPECT_EQ(1, GetPortMapBit(perm->GetEntry(1)->pmap, 255));
    auto* empty = dynamic_cast<CNBFILTERRecord*>(read.FindRecord(13, 28, 2));
    ASSERT_NE(nullptr, empty);
    // The second NetBIOS filter holds no entries and reports no length error.
    EXPECT_EQ(0, empty->get_filter_list_count());
    EXPECT_EQ("", std::string(empty->GetLengthError()));
}

// ---- Single records ----

class BridgingRecordTest : public LinkRecordTest
{
};

class BridgingLittleRecordTest : public LinkRecordTest
{
protected:
    BridgingLittleRecordTest() : LinkRecordTest(LittleModel()) {}
};

TEST(BridgePortMap, PortNIsBitNMod32OfWordNDiv32)
{
    // Port N is bit N mod 32 of word N / 32. For example, 33 gives word 1, bit 1, which is the
    // value 2.
    CSRTSNAP_FLTRecord filter;
    SetPortInMap(filter, 0, 1);
    SetPortInMap(filter, 33, 1);
    EXPECT_EQ(1u, filter.get_pmap(0));
    EXPECT_EQ(2u, filter.get_pmap(1));
    SetPortInMap(filter, 255, 1);
    // Port 255 gives word 7, bit 31. Its neighbour 254 (bit 30) stays clear.
    EXPECT_EQ(0x80000000u, filter.get_pmap(7));
    EXPECT_EQ(1, IsPortInMap(filter, 255));
    EXPECT_EQ(0, IsPortInMap(filter, 254));

    // A port beyond the map changes nothing and is never in it.
    SetPortInMap(filter, 256, 1);
    // Port 256 would be word 8, past the eight words. So the set above leaves the map alone, and
    // the query gives 0.
    EXPECT_EQ(0, IsPortInMap(filter, 256));
    // Clearing port 33 zeroes word 1 again, since no other bit in it was set.
    SetPortInMap(filter, 33, 0);
    EXPECT_EQ(0u, filter.get_pmap(1));
    // Words 2 to 6 were never touched by any port above.
    for (WORD word = 2; word < 7; ++word)
        EXPECT_EQ(0u, filter.get_pmap(word));
}

TEST(BridgeFlags, SettersChangeTheirBitOnly)
{
    CSRTBRIDGERecord bridge;
    // set_srt_stp_stp owns bit 6, the value 0x40.
    bridge.set_srt_stp_stp(1);
    EXPECT_EQ(0x40u, bridge.get_bdg_opts());
    bridge.set_bdg_opts(0xFFFFFFFF);
    // Clearing that bit in an all-ones word gives 0xFFFFFFBF, so the setter changes no other bit.
    // srt_dls_enb still reads 1.
    bridge.set_srt_stp_stp(0);
    EXPECT_EQ(0xFFFFFFBFu, bridge.get_bdg_opts());
    EXPECT_EQ(0, bridge.get_srt_stp_stp());
    EXPECT_EQ(1, bridge.get_srt_dls_enb());

    CSRTPORTRecord port;
    port.set_port_opts(0x0100);
    // set_srt_sr sets bit 3 (0x08) and keeps bit 8 of 0x0100, giving 0x0108.
    port.set_srt_sr(1);
    EXPECT_EQ(0x0108, port.get_port_opts());
}

TEST_F(BridgingRecordTest, BridgeOptionFlagLines)
{
    CSRTBRIDGERecord bridge;
    // 0xA5 sets bits 0, 2, 5 and 7. The listing prints the eight flags from bit 0 upward, TRUE
    // where the bit is set. srb_bn was never set and prints 00 right after them.
    bridge.set_bdg_opts(0xA5);
    const std::string listing = Listing(bridge);
    EXPECT_NE(std::string::npos,
              listing.find("Bridge options(bdg_opts) = 000000A5\n"
                           "      Bridge enable (srt_bdg_enable) = TRUE\n"
                           "      SRB Virtual segment enabled (srt_vs_enable) = FALSE\n"
                           "      FA<=>GA Conversion enabled (srt_fagaconv) = TRUE\n"
                           "      LF bit interpretation; basic = 1 (srt_lfbit_basic) = FALSE\n"
                           "      SR-TB Conversion enabled (srt_srtb_conv) = FALSE\n"
                           "      IBM 8209 STP enabled (srt_8209_stp) = TRUE\n"
                           "      STP enabled (srt_stp_stp) = FALSE\n"
                           "      DLS enabled (srt_dls_enb) = TRUE\n"
                           "SRB bridge number(srb_bn) = 00\n"));
}

// The passwords go to the image as typed; the listing masks every non-empty one.
TEST_F(BridgingRecordTest, LinkPasswordsAreStoredButNotListed)
{
    CLNMLINKPWDSRecord record;
    record.set_password("secret12", 0);
    record.set_password("toolongpass", 1);
    const std::string body = Body(record);
    // The body is 2 leading bytes, then four 8-byte passwords, then four 4-byte spares: 2 + 32 +
    // 16 = 50 bytes.
    EXPECT_EQ(2u + 4 * 8 + 4 * 4, body.size());
    // From offset 2 the passwords lie back to back with no terminator. "secret12" fills its 8
    // bytes exactly, "toolongpass" becomes "toolongp", and the two unset slots are zero bytes.
    EXPECT_EQ("secret12toolongp" + std::string(16, '\0'), body.substr(2, 32));
    const std::string listing = Listing(record);
    EXPECT_NE(std::string::npos, listing.find("   Links Password (password) = \n   [0]  = ********\n"
                                              "   [1]  = ********\n   [2]  = \n   [3]  = \n"));
    // The stored text never appears in the listing.
    EXPECT_EQ(std::string::npos, listing.find("secret"));
}

// Texts longer than their field are cut to it; shorter ones are filled out
// with zero bytes, and reading stops at the first zero byte.
TEST_F(BridgingRecordTest, FilterListNameFillsSixteenBytes)
{
    struct Case
    {
        const char* name;
        std::string stored;
        const char* readBack;
    };
    // "printers" has 8 characters, so 8 zero bytes fill out the 16-byte field. The 27-character
    // name keeps its first 16 characters and reads back as exactly those 16.
    const Case cases[] = {
        {"printers", "printers" + std::string(8, '\0'), "printers"},
        {"a-filter-list-name-too-long", "a-filter-list-na", "a-filter-list-na"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CNBFLISTRecord record;
        record.set_type(1);
        record.set_fl_num(3);
        record.set_name(c.name);
        const std::string body = Body(record);
        // Four bytes carrying type 1 and fl_num 3 come ahead of the 16-byte name field.
        EXPECT_EQ(Hex(Bytes({1, 0, 0, 3}) + c.stored), Hex(body));
        auto read = DecodeAs<CNBFLISTRecord>(body);
        ASSERT_NE(nullptr, read);
        EXPECT_EQ(c.readBack, std::string(read->get_name()));
    }
}

// Hand-computed bodies of the permanent database entry: on the big-endian
// model the long words are aligned to 2, on the little-endian one to 4.
TEST_F(BridgingRecordTest, PermanentDatabaseBodyBigEndian)
{
    // On the big-endian layout: address is at 0-5, count2 at 6-7 and ncaddress at 8-13. flag is at
    // 14-17 with no pad, since 14 is even. inpn is at 18, count1 at 19 and pmap word 0 at 20. The
    // 24 zero bytes are words 1 to 6, and word 7 ends the 52-byte body.
    CSRT_PERM_DBASERecord record;
    record.set_address(Mac("0000C0123456"));
    record.set_count2(7);
    record.set_ncaddress(Mac("000003482C6A"));
    record.set_flag(0x01020304);
    record.set_inpn(0, 3);
    record.set_count1(0, 2);
    record.set_pmap(0, 0x11, 0);
    record.set_pmap(0, 0x80000000, 7);
    EXPECT_EQ(Hex(Bytes({0x00, 0x00, 0xC0, 0x12, 0x34, 0x56, 0x00, 0x07, 0x00, 0x00, 0x03, 0x48,
                         0x2C, 0x6A, 0x01, 0x02, 0x03, 0x04, 0x03, 0x02, 0x00, 0x00, 0x00, 0x11}) +
                  std::string(24, '\0') + Bytes({0x80, 0x00, 0x00, 0x00})),
              Hex(Body(record)));
}

TEST_F(BridgingLittleRecordTest, PermanentDatabaseBodyLittleEndian)
{
    // Here count2 is written 07 00. Two pad bytes at 14-15 move flag to 16, written 04 03 02 01.
    // inpn and count1 at 20-21 are followed by two more pad bytes, so pmap word 0 starts at 24.
    // The body is 56 bytes in all.
    CSRT_PERM_DBASERecord record;
    record.set_address(Mac("0000C0123456"));
    record.set_count2(7);
    record.set_ncaddress(Mac("000003482C6A"));
    record.set_flag(0x01020304);
    record.set_inpn(0, 3);
    record.set_count1(0, 2);
    record.set_pmap(0, 0x11, 0);
    record.set_pmap(0, 0x80000000, 7);
    EXPECT_EQ(
        Hex(Bytes({0x00, 0x00, 0xC0, 0x12, 0x34, 0x56, 0x07, 0x00, 0x00, 0x00, 0x03, 0x48, 0x2C, 0x6A,
                   0x00, 0x00, 0x04, 0x03, 0x02, 0x01, 0x03, 0x02, 0x00, 0x00, 0x11, 0x00, 0x00, 0x00}) +
            std::string(24, '\0') + Bytes({0x00, 0x00, 0x00, 0x80})),
        Hex(Body(record)));
}

// count2 never sizes the list: every entry read is kept and written, and the
// count goes back as it was stored.
TEST_F(BridgingRecordTest, PermanentDatabaseKeepsEveryEntryWhateverItsCount)
{
    // Each entry is 34 bytes: inpn 1 and count1 1, then eight zero pmap words.
    const std::string entry = Bytes({0x01, 0x01}) + std::string(32, '\0');
    // The 18-byte head is 6 zero address bytes, count2 0x0009, and 10 zero bytes for ncaddress and
    // flag. 18 + 2 × 34 = 86 bytes, with no partial entry left over.
    const std::string body =
        std::string(6, '\0') + Bytes({0x00, 0x09}) + std::string(10, '\0') + entry + entry;
    auto record = DecodeAs<CSRT_PERM_DBASERecord>(body);
    ASSERT_NE(nullptr, record);
    // The body ends exactly after the second entry, so no length error is recorded.
    EXPECT_EQ("", std::string(record->GetLengthError()));
    EXPECT_EQ(2, record->GetEntryCount());
    EXPECT_EQ(9, record->get_count2());
    // Writing the record again gives the same bytes, count2 of 9 included.
    EXPECT_EQ(Hex(body), Hex(Body(*record)));

    // The listing shows each entry with the stored count ahead of it and the
    // addresses in their dashed form.
    EXPECT_EQ("\nSRT Block = SR_SRT (13), Record = SR_SRTPERM_DB(21)\n"
              "Physical Address Entry(address) = 00-00-00-00-00-00\n"
              "Non-Canonical Address Format(ncaddress) = 00-00-00-00-00-00\n"
              "Flag Identityfing Type of Entry(flag) = 00000000\n"
              "Number of IO Port Map Pairs(count) = 0009\n"
              "Input Port Number(inpn) = 01\n"
              "Number of Entries in Output pmap(count) = 01\n"
              "\n"
              "Number of IO Port Map Pairs(count) = 0009\n"
              "Input Port Number(inpn) = 01\n"
              "Number of Entries in Output pmap(count) = 01\n"
              "\n",
              Listing(*record));
}

TEST_F(BridgingRecordTest, FaGaMapBodyAndSnapText)
{
    CSRTFAGAMAPRecord record;
    record.set_prsize(5);
    record.set_lsap(0xAA);
    record.set_ethtype(0x0800); // a member only: no byte of the body
    const BYTE snap[] = {0x00, 0x00, 0x0C, 0x01, 0x02};
    record.set_snap(snap);
    // fagacnt is 7, but only pair 0 gets set. The body carries that one pair, and fagacnt is
    // written as 00 07.
    record.set_fagacnt(7);
    record.set_ga(0, Mac("030000000001"));
    record.set_fa(0, Mac("C00000000080"));
    // prsize, one pad byte to the structure alignment of 2, lsap, snap, fagacnt, the pair.
    const std::string body = Bytes({0x05, 0x00, 0xAA, 0x00, 0x00, 0x0C, 0x01, 0x02, 0x00, 0x07, 0x03,
                                    0x00, 0x00, 0x00, 0x00, 0x01, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x80});
    EXPECT_EQ(Hex(body), Hex(Body(record)));

    auto read = DecodeAs<CSRTFAGAMAPRecord>(body);
    ASSERT_NE(nullptr, read);
    // The body has no byte for ethtype, so a decoded record reads 0 there.
    EXPECT_EQ(0, read->get_ethtype());
    EXPECT_EQ(0x0C, read->get_snap(2));
    // GetPairCount is 1 while fagacnt reads 7. The one pair present in the body is counted, not
    // the stored value.
    EXPECT_EQ(1, read->GetPairCount());
    EXPECT_EQ("\nSRT Block = SR_SRT (13), Record = SR_SRTFAGAMAP(23)\n"
              "Size of Protocol Field(prsize) = 05\n"
              "1 Byte LSAP(lsap) = AA\n"
              "2 Byte Ethernet Type Value(ethtype) = 0000\n"
              "6 Bytes of SNAP Header(snap) = 00000C0102\n"
              "Count of Entries in FA<=>GA Table(fagacnt) = 0007\n"
              "6 Byte Group Address in Canonical Format(ga) = 03-00-00-00-00-01\n"
              "6 Byte Functional Address in Non-Canonical Format(fa) = C0-00-00-00-00-80\n"
              "\n",
              Listing(*read));
}

TEST_F(BridgingLittleRecordTest, FaGaMapPadsToTheStructureAlignment)
{
    CSRTFAGAMAPRecord record;
    record.set_prsize(5);
    record.set_lsap(0xAA);
    // fagacnt 0x0102 is written low byte first on this model.
    record.set_fagacnt(0x0102);
    // prsize is followed by three pad bytes, putting lsap at offset 4. The five unset snap bytes
    // at 5-9 are zero, and fagacnt takes 10-11. With no pairs, the body is 12 bytes.
    EXPECT_EQ(Hex(Bytes({0x05, 0x00, 0x00, 0x00, 0xAA, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x01})),
              Hex(Body(record)));
}

TEST_F(BridgingRecordTest, PairSettersAppendAndFillGaps)
{
    CSRTFAGAMAPRecord record;
    // Indices 0 to 2 each append a pair, since each equals the current count.
    for (WORD i = 0; i < 3; ++i)
        record.set_ga(i, Mac("030000000001"));
    // Index 3 again equals the count, so it appends a fourth pair.
    record.set_ga(3, Mac("030000000004"));
    EXPECT_EQ(4, record.GetPairCount());
    // set_fa on the existing pair 3 fills that pair's fa without adding a pair.
    record.set_fa(3, Mac("C00000000004"));
    EXPECT_EQ(4, record.GetPairCount());
    EXPECT_EQ("C00000000004", std::string(record.get_fa(3).GetMACAddress()));

    // An index past the end makes zeroed pairs up to it, never a hole.
    record.set_ga(6, Mac("030000000007"));
    // With 4 pairs present, index 6 adds zeroed pairs 4 and 5 before setting pair 6, giving 7.
    EXPECT_EQ(7, record.GetPairCount());
    EXPECT_EQ("000000000000", std::string(record.get_ga(5).GetMACAddress()));
    // Reading a pair beyond the list gives a zeroed one.
    EXPECT_EQ("000000000000", std::string(record.get_fa(40).GetMACAddress()));
}

TEST_F(BridgingRecordTest, NetBIOSFilterEntriesRunToTheEndOfTheBody)
{
    struct Case
    {
        const char* name;
        std::string body;
        WORD entries;
        bool lengthError;
    };
    // The fixed head is num_bytes 0x0030, port 2 and io 1. Every byte after it belongs to the
    // entry list.
    const std::string fixed = Bytes({0x00, 0x30, 0x02, 0x01});
    // Entries are 4 bytes each. 20 bytes give 5 entries. 6 bytes give one whole entry plus 2 bytes
    // of a second, counted as 2 with a length error.
    const Case cases[] = {
        {"no entries", fixed, 0, false},
        {"five entries", fixed + std::string(20, '\x01'), 5, false},
        // The last entry is cut: it is made all the same, and the record
        // shows its length error.
        {"cut entry", fixed + std::string(6, '\x01'), 2, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto record = DecodeAs<CNBFILTERRecord>(c.body);
        ASSERT_NE(nullptr, record);
        EXPECT_EQ(c.entries, record->get_filter_list_count());
        // num_bytes reads 0x0030 (48) in all three cases. It does not decide how many entries are
        // read.
        EXPECT_EQ(0x0030, record->get_num_bytes());
        EXPECT_EQ(c.lengthError, !std::string(record->GetLengthError()).empty());
    }

    auto empty = DecodeAs<CNBFILTERRecord>(fixed);
    // With no entries, the listing ends after the io line.
    EXPECT_EQ("\nSRT Block = SR_SRT (13), Record = SR_NBFILTER(28)\n"
              "Number of Bytes of this variable length config record(num_bytes) = 0030\n"
              "Port Number for this record(port) = 02\n"
              "0 = Input OR 1 = Output(io) = 01\n",
              Listing(*empty));
}

} // namespace
