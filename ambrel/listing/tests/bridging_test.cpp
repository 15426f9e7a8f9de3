// The BRIDGING CONFIGURATION section: the source-routing bridge, protocol
// filters, permanent database, address mappings, NETBIOS filtering, LNM and
// data-link switching.
#include "ambrel/listing/tests/listingtest.h"

#include "sram/records/ifcs/interfacerecords.h"
#include "sram/records/srt/bridgelistrecords.h"
#include "sram/records/srt/bridgingrecords.h"

#include <initializer_list>
#include <string>
#include <vector>

using namespace listingtest;
using testkit::Add;
using testkit::MAC;

namespace
{
// Bits of port_opts.
constexpr WORD kEnabled = 1u << 0;
// The bit that marks a port as transparent. A port with only this bit and kEnabled counts as "T"
// in BehaviourAndSpanningTree.
constexpr WORD kTransparent = 1u << 2;
constexpr WORD kSourceRoute = 1u << 3;
// Both kind bits together mark a dual port. One enabled dual port on its own gives the behaviour
// "SRT".
constexpr WORD kDual = kTransparent | kSourceRoute;
// Bits of bdg_opts.
constexpr DWORD kConversion = 1u << 4;
constexpr DWORD kIBM8209 = 1u << 5;
// With this bit set, STP Participation reads "Disabled" whatever the behaviour, as the last two
// BehaviourAndSpanningTree cases show.
constexpr DWORD kSpanningTreeOff = 1u << 6;

// Fixture for the bridging listing tests, run once for each Model value listed at the end of the
// file. Its helpers build the records the section reads.
class BridgingListing : public ListingTest, public ::testing::WithParamInterface<Model>
{
protected:
    // Adds the enable record and the bridge record together. The enable word defaults to 1 because
    // only the value 1 lists the bridge as Enabled (OnlyTheValueOneEnablesTheBridge).
    static void AddBridge(CSRAMFile& image, DWORD options, WORD enabled = 1)
    {
        Add<CSRTBDG_ENBLRecord>(image, [&](CSRTBDG_ENBLRecord& r) { r.set_bdg_enabled(enabled); });
        Add<CSRTBRIDGERecord>(image, [&](CSRTBRIDGERecord& r) { r.set_bdg_opts(options); });
    }
    // Returns the added port record so that a caller can set more fields after adding it, as
    // PortBlock does.
    static CSRTPORTRecord& AddPort(CSRAMFile& image, BYTE number, WORD options)
    {
        return Add<CSRTPORTRecord>(image,
                                   [&](CSRTPORTRecord& r)
                                   {
                                       r.set_pnum(number);
                                       r.set_port_opts(options);
                                   });
    }
    // Numbers the ports 1, 2, 3 and so on in the order their options are given.
    static void AddPorts(CSRAMFile& image, std::initializer_list<WORD> options)
    {
        BYTE number = 1;
        for (WORD option : options)
            AddPort(image, number++, option);
    }
    // Sets the map bit of each listed port through SetPortMapBit. Port numbers from 0 to 255 are
    // used by the tests.
    static void SetPorts(DWORD (&pmap)[SRT_PORTMAP_WORDS], std::initializer_list<WORD> ports)
    {
        for (WORD port : ports)
            SetPortMapBit(pmap, port, 1);
    }
    // Type 0 lists as "Byte" and type 1 as "Name". A default of 1 prints "Inclusive" and 0 prints
    // "Exclusive" (NetBIOSAssignments, NetBIOSByteListSelection).
    static void AddList(CSRAMFile& image, BYTE type, BYTE byDefault, WORD number, const char* name)
    {
        Add<CNBFLISTRecord>(image,
                            [&](CNBFLISTRecord& r)
                            {
                                r.set_type(type);
                                r.set_dflt(byDefault);
                                r.set_fl_num(number);
                                r.set_name(name);
                            });
    }
    // List numbers fill the flist slots from 0 in the given order. An empty list leaves every slot
    // at its default. Direction 0 prints "Input" and 1 prints "Output".
    static void AddAssignment(CSRAMFile& image, BYTE port, BYTE direction, std::initializer_list<WORD> lists)
    {
        Add<CNBFILTERRecord>(image,
                             [&](CNBFILTERRecord& r)
                             {
                                 r.set_port(port);
                                 r.set_io(direction);
                                 WORD i = 0;
                                 for (WORD list : lists)
                                     r.set_flist(i++, list);
                             });
    }
    // Always fills all 16 pattern bytes with first, first+1 and so on, and all 16 mask bytes with
    // 0xFF. Only count decides how many of them print, so the pattern for first 0x10 and count 9
    // reads 0x10 to 0x18.
    static void AddByteItem(CSRAMFile& image, WORD list, BYTE include, WORD offset, BYTE count, BYTE first)
    {
        Add<CNBFBYTERecord>(image,
                            [&](CNBFBYTERecord& r)
                            {
                                r.set_fl_num(list);
                                r.set_inc_ex(include);
                                r.set_offset(offset);
                                r.set_num_bytes(count);
                                for (WORD k = 0; k < 16; ++k)
                                {
                                    r.set_pattern(static_cast<BYTE>(first + k), k);
                                    r.set_mask(0xFF, k);
                                }
                            });
    }
    // The SNAP bytes are copied into a zeroed SnapLength array, so any byte not given stays 0.
    // pairsHeld pairs are written independently of count. Pair j gets group C0...0(j+1) and
    // functional 03...0(j+1); for j = 0 that is C00000000001 and 030000000001.
    static void AddMapping(CSRAMFile& image, BYTE size, std::initializer_list<BYTE> snap, WORD count,
                           WORD pairsHeld)
    {
        Add<CSRTFAGAMAPRecord>(image,
                               [&](CSRTFAGAMAPRecord& r)
                               {
                                   r.set_prsize(size);
                                   BYTE bytes[CSRTFAGAMAPRecord::SnapLength] = {};
                                   int k = 0;
                                   for (BYTE b : snap)
                                       bytes[k++] = b;
                                   r.set_snap(bytes);
                                   r.set_fagacnt(count);
                                   for (WORD j = 0; j < pairsHeld; ++j)
                                   {
                                       CString group;
                                       group.Format("C000000000%02X", j + 1);
                                       CString functional;
                                       functional.Format("0300000000%02X", j + 1);
                                       r.set_ga(j, MAC(group));
                                       r.set_fa(j, MAC(functional));
                                   }
                               });
    }

    // Every kind of record of the section, with the values worth seeing.
    static void Populate(CSRAMFile& image)
    {
        // Builds one image holding every record kind of the section, so the golden file covers the
        // whole section.
        Add<CSRTBDG_ENBLRecord>(image, [](CSRTBDG_ENBLRecord& r) { r.set_bdg_enabled(1); });
        Add<CSRTBRIDGERecord>(image,
                              [](CSRTBRIDGERecord& r)
                              {
                                  r.set_addr(MAC("00A0C9123456"));
                                  r.set_prio(32768);
                                  r.set_bdg_opts(0x1B6); // 1:N, FA<=>GA, SR-TB, 8209, DLS, UB
                                  r.set_srb_bn(10);
                                  r.set_sr_tbsgnm(0xABC);
                                  r.set_sr_intsgnm(0x12F);
                                  r.set_sr_nseg(3);
                                  r.set_sr_mtu(1500);
                                  r.set_sr_arehopc(7);
                                  r.set_sr_stehopc(6);
                                  r.set_port_cnt(3);
                                  r.set_mxage(20);
                                  r.set_htime(2);
                                  r.set_fwd_delay(15);
                              });
        Add<CSRTPORTRecord>(image,
                            [](CSRTPORTRecord& r)
                            {
                                r.set_pnum(10);
                                r.set_prio(8);
                                r.set_ifnum(0);
                                r.set_pcost(100);
                                r.set_dbsz(1024);
                                r.set_sr_sgnm(0xAB);
                                r.set_sr_mtu(4472);
                                // Port 10 is enabled and transparent, with two further option bits
                                // set; those bits are checked only through the golden file.
                                r.set_port_opts(kEnabled | kTransparent | (1u << 5) | (1u << 8));
                                r.set_cname("wan-one");
                            });
        Add<CSRTPORTRecord>(image,
                            [](CSRTPORTRecord& r)
                            {
                                r.set_pnum(2);
                                r.set_prio(128);
                                r.set_ifnum(1);
                                r.set_pcost(10);
                                r.set_port_opts(kEnabled | kDual | (1u << 6) | (1u << 10) | (1u << 11));
                            });
        Add<CSRTPORTRecord>(image,
                            [](CSRTPORTRecord& r)
                            {
                                r.set_pnum(3);
                                r.set_ifnum(7);
                                // This port lacks kEnabled, so it counts as disabled.
                                r.set_port_opts(kSourceRoute | (1u << 1) | (1u << 15));
                            });
        Add<CSRT_DBASERecord>(image,
                              [](CSRT_DBASERecord& r)
                              {
                                  r.set_perm_entry_cnt(2);
                                  r.set_rsvd_entry_cnt(1);
                                  r.set_filt_dbase_sz(4096);
                                  r.set_hash_table_sz(512);
                                  r.set_filtering_age(300);
                                  r.set_resolution(5);
                              });
        Add<CSRTDSAP_FLTRecord>(image,
                                [](CSRTDSAP_FLTRecord& r)
                                {
                                    r.set_lsap(0xF0);
                                    r.set_filter(1);
                                    // The map selects ports 0, 31, 32 and 255, which PortMaps
                                    // expects to print as " 0,  31,  32,  255".
                                    SetPorts(r.pmap, {0, 31, 32, 255});
                                });
        Add<CETH_FILTER_RECRecord>(image, [](CETH_FILTER_RECRecord& r) { r.set_ethtype(0x8137); });
        Add<CSRTSNAP_FLTRecord>(image,
                                [](CSRTSNAP_FLTRecord& r)
                                {
                                    const BYTE id[] = {0x00, 0x00, 0xF8, 0x80, 0x9B};
                                    for (WORD k = 0; k < 5; ++k)
                                        r.set_protid(id[k], k);
                                    r.set_filter(2);
                                    SetPorts(r.pmap, {5});
                                });
        Add<CSRT_PERM_DBASERecord>(image,
                                   [](CSRT_PERM_DBASERecord& r)
                                   {
                                       r.set_address(MAC("0000C0FFEE01"));
                                       // Flag 0x44 lists as "PERMANENT/SAF" and 0x18 as
                                       // "REGISTERED, RESERVED" (PermanentEntryTypes).
                                       r.set_flag(0x44);
                                   });
        Add<CSRT_PERM_DBASERecord>(image,
                                   [](CSRT_PERM_DBASERecord& r)
                                   {
                                       r.set_address(MAC("0000C0FFEE02"));
                                       r.set_flag(0x18);
                                   });
        // Protocol sizes 1, 2 and 5 list as DSAP, ETHER and SNAP in Mappings. Size 7, with no
        // pairs and a count of 2, is fixed only by the golden file.
        AddMapping(image, 7, {}, 2, 0);
        AddMapping(image, 1, {0xF0}, 2, 2);
        AddMapping(image, 5, {0xAA, 0xAA, 0x03, 0x00, 0x80}, 1, 1);
        AddMapping(image, 2, {0x80, 0xD5}, 0, 0);

        Add<CNBENDISRecord>(image, [](CNBENDISRecord& r) { r.set_onoff(1); });
        AddList(image, 0, 1, 5, "bytes-a");
        AddList(image, 1, 0, 6, "names-b");
        AddList(image, 0, 0, 7, "bytes-c");
        // List 99 has no list record here.
        AddAssignment(image, 2, 0, {99});
        AddAssignment(image, 3, 1, {7, 5});
        AddByteItem(image, 5, 1, 12, 2, 0xF0);
        AddByteItem(image, 7, 0, 1, 1, 0x01);
        AddByteItem(image, 5, 0, 300, 9, 0x10);
        // Only slots 0 and 2 hold passwords. The listing shows asterisks in place of their text.
        Add<CLNMLINKPWDSRecord>(image,
                                [](CLNMLINKPWDSRecord& r)
                                {
                                    r.set_password("secret1", 0);
                                    r.set_password("x", 2);
                                });

        Add<CDLS_GLOBRecord>(image,
                             [](CDLS_GLOBRecord& r)
                             {
                                 r.set_srb_seg_num(26);
                                 r.set_max_dls_sessions(500);
                                 r.set_enabled(1);
                                 r.set_age(600);
                                 r.set_resl(60);
                                 r.set_wait_icr(30);
                                 r.set_wait_llcr(10);
                                 r.set_wait_sdlcr(12);
                                 r.set_mac_addr_set(1);
                                 r.set_dls_mac_addr(MAC("4000000000AB"));
                                 r.set_llc_send_disc(1);
                                 r.set_llc_pool_size(16384);
                                 r.set_sdlc_pool_size(2048);
                                 // 0xFFFFFFFF prints unsigned as 4294967295 (DLSwGlobalValues).
                                 r.set_join_group_interval(0xFFFFFFFF);
                                 r.set_tcpim_connect_mode(0);
                                 r.set_tcpim_rcv_bufsiz(65535);
                                 r.set_mac_cache_size(256);
                             });
        Add<CDLS_LCFGRecord>(image,
                             [](CDLS_LCFGRecord& r)
                             {
                                 r.set_sap(0xF0);
                                 r.set_n2(8);
                                 r.set_n3(3);
                                 r.set_t1(2);
                                 r.set_t2(1);
                                 r.set_ti(30);
                                 r.set_tw(7);
                                 r.set_rw(7);
                                 r.set_nw(1);
                                 r.set_acc(65535);
                             });
        Add<CDLS_LSICFGRecord>(image,
                               [](CDLS_LSICFGRecord& r)
                               {
                                   r.set_sap(0x04);
                                   r.set_iface(2);
                               });
        Add<CDLS_SDLCRecord>(image,
                             [](CDLS_SDLCRecord& r)
                             {
                                 r.set_iface(1);
                                 r.set_link_addr(0xC1);
                                 r.set_enabled(1);
                                 r.set_idblk(0x17);
                                 r.set_idnum(0xABCDE);
                                 r.set_src_sap(0);
                                 r.set_dest_sap(0);
                                 r.set_src_addr(MAC("400000000001"));
                                 r.set_dest_addr(MAC("400000000002"));
                             });
        Add<CDLS_GROUPRecord>(image,
                              [](CDLS_GROUPRecord& r)
                              {
                                  r.set_group_num(1);
                                  r.set_group_role(1);
                                  r.set_xmit_bufsiz(8192);
                                  r.set_maximum_segment_size(1460);
                                  r.set_cnn_options(1);
                              });
        Add<CDLS_GROUPRecord>(image,
                              [](CDLS_GROUPRecord& r)
                              {
                                  r.set_group_num(2);
                                  r.set_group_role(3);
                              });
        Add<CBAN_PORT_RECRecord>(image,
                                 [](CBAN_PORT_RECRecord& r)
                                 {
                                     r.set_port(4);
                                     r.set_addr(MAC("400000000010"));
                                     r.set_ncpaddr(MAC("400000000020"));
                                     r.set_switch_traffic(1);
                                 });
    }

    // Lists one section after RoundTripSection, so each check sees the records as they were read
    // back.
    std::string Listed(CSRAMFile& image, void (CConfigListing::*writer)(CSRAMFile*))
    {
        return RoundTripSection(image, writer);
    }
};

// Pads with spaces up to width and never cuts. Longer text comes back unchanged, which lets
// expected lines overrun a column as the listing does; for example Padded("abc", 5) gives "abc  ".
std::string Padded(const std::string& text, std::size_t width)
{
    return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
}

// An underlined heading and its two empty lines, as text.
std::string Heading(const std::string& text)
{
    // The underline has as many '=' as the heading has characters. The two '\n' after it form the
    // two empty lines.
    return text + "\n" + std::string(text.size(), '=') + "\n\n\n";
}
} // namespace

TEST_P(BridgingListing, Empty)
{
    auto image = MakeImage(GetParam());
    ExpectGolden(Listed(*image, &CConfigListing::ListBridging), "bridging_empty.txt");
}

TEST_P(BridgingListing, Populated)
{
    auto image = MakeImage(GetParam());
    Populate(*image);
    const std::string text = Listed(*image, &CConfigListing::ListBridging);
    ExpectGolden(text, "bridging_populated.txt");
    // The "0" row shows slot 0's password as eight asterisks, and the "1" row, an empty slot,
    // shows only its padded index. The plain password text must not occur anywhere in the section.
    EXPECT_EQ(Padded("0", 16) + "********", LineStartingWith(text, "0   "));
    EXPECT_EQ(Padded("1", 16), LineStartingWith(text, "1               "));
    EXPECT_EQ(std::string::npos, text.find("secret1"));
}

// The behaviour and spanning-tree words from the enabled ports' kinds and the
// bridge's options.
TEST_P(BridgingListing, BehaviourAndSpanningTree)
{
    struct Case
    {
        std::vector<WORD> ports;
        DWORD options;
        const char* behaviour;
        const char* spanningTree;
    };
    // Shorthands for enabled transparent, enabled source-route and enabled dual ports.
    const WORD T = kEnabled | kTransparent;
    const WORD S = kEnabled | kSourceRoute;
    const WORD D = kEnabled | kDual;
    // The cases show how the kinds combine. T with S alone is "Unknown", but two of each is "STB
    // and SRB". Any D makes "SRT". Ports without kEnabled, or enabled ports without a kind bit,
    // leave "Unknown". With kConversion, D gives "ADAPTIVE ART" and no ports gives "SR<->TB".
    const Case cases[] = {
        {{}, 0, "Unknown", "IEEE802.1d"},
        {{T, S}, 0, "Unknown", "IEEE802.1d"},
        {{T, T}, 0, "STB", "IEEE802.1d"},
        {{S, S}, 0, "SRB", "IBM-SRB proprietary"},
        {{T, T, S, S},
         0,
         "STB and SRB",
         "IEEE802.1d on TB ports only, Manual STE settings on SR ports in effect"},
        {{D}, 0, "SRT", "IEEE802.1d on all ports"},
        {{D, T, T, S, S}, 0, "SRT", "IEEE802.1d on all ports"},
        {{D}, kConversion, "ADAPTIVE ART", "IEEE802.1d"},
        {{D}, kConversion | kIBM8209, "ADAPTIVE ART", "IEEE802.1d and IBM-8209"},
        {{T, T, S, S}, kConversion, "SR<->TB", "IEEE802.1d on TB ports only"},
        {{}, kConversion | kIBM8209, "SR<->TB", "IEEE802.1d on TB ports and IBM-8209 on SR ports"},
        {{kDual, kTransparent, kTransparent}, 0, "Unknown", "IEEE802.1d"},
        {{kEnabled, kEnabled, T}, 0, "Unknown", "IEEE802.1d"},
        {{T, T}, kSpanningTreeOff, "STB", "Disabled"},
        {{D}, kConversion | kSpanningTreeOff, "ADAPTIVE ART", "Disabled"},
    };
    for (const Case& c : cases)
    {
        auto image = MakeImage(GetParam());
        AddBridge(*image, c.options);
        BYTE number = 1;
        for (WORD option : c.ports)
            AddPort(*image, number++, option);
        const std::string text = Listed(*image, &CConfigListing::ListSRTBridge);
        // Tags any failure with the expected behaviour word.
        SCOPED_TRACE(c.behaviour);
        // The behaviour label is padded to 17 characters and the STP label to 25, so the two lines
        // differ in width.
        EXPECT_EQ(Padded("Bridge Behaviour", 17) + "= " + c.behaviour,
                  LineStartingWith(text, "Bridge Behaviour"));
        EXPECT_EQ(Padded("STP Participation", 25) + "= " + c.spanningTree,
                  LineStartingWith(text, "STP Participation"));
    }
}

TEST_P(BridgingListing, BridgeWithoutEnableRecord)
{
    auto image = MakeImage(GetParam());
    // A bridge record without its enable record produces only the note from ListSRTBridge. The
    // whole section still prints translation information, the port count and UB-encapsulation from
    // the bridge record.
    Add<CSRTBRIDGERecord>(*image, [](CSRTBRIDGERecord& r) { r.set_port_cnt(2); });
    auto read = RoundTrip(*image);
    EXPECT_EQ("\n* Bridge Found Not To Be Enabled.", Section(*read, &CConfigListing::ListSRTBridge));
    const std::string text = Section(*read, &CConfigListing::ListBridging);
    EXPECT_TRUE(Contains(text, "\n* Bridge Found Not To Be Enabled.\n\n\nTranslation Information\n"));
    EXPECT_TRUE(Contains(text, "\nNumber of ports added = 2\n"));
    EXPECT_TRUE(Contains(text, "\nUB-Encapsulation    = Disabled\n"));
}

TEST_P(BridgingListing, OnlyTheValueOneEnablesTheBridge)
{
    for (const auto& [value, word] :
         {std::pair<WORD, const char*>{1, "Enabled"}, {2, "Disabled"}, {0, "Disabled"}})
    {
        auto image = MakeImage(GetParam());
        AddBridge(*image, 0, value);
        // The two spaces after "Bridge" keep the match away from "Bridge Behaviour", "Bridge
        // Priority" and "Bridge Number".
        EXPECT_EQ(Padded("Bridge", 17) + "= " + word,
                  LineStartingWith(Listed(*image, &CConfigListing::ListSRTBridge), "Bridge  "));
    }
}

TEST_P(BridgingListing, MissingBridgeNotes)
{
    auto image = MakeImage(GetParam());
    // A port record alone, with no bridge record, produces the three "not found" notes checked
    // below.
    AddPort(*image, 1, kEnabled);
    const std::string text = Listed(*image, &CConfigListing::ListBridging);
    EXPECT_TRUE(
        Contains(text, "%\n\n\n\n* Bridge Configuration\n  Not Found.\n\n\nTranslation Information\n"));
    EXPECT_TRUE(Contains(text, "* No Bridge Configuration Found To\n  Display Translation Information.\n"));
    EXPECT_TRUE(
        Contains(text, "* No SRT Bridge Configuration Found\n  To Display The Number Of Ports.\n\n\n\nPort"));
}

// Ports 1, 2 and 4: the behaviour walk stops before the gap, the port blocks
// go up to the count (3) and skip the missing one.
TEST_P(BridgingListing, PortGap)
{
    auto image = MakeImage(GetParam());
    // AddAt places each record at an explicit instance, so instance 3 stays empty.
    AddAt<CSRTBDG_ENBLRecord>(*image, 1, [](CSRTBDG_ENBLRecord& r) { r.set_bdg_enabled(1); });
    AddAt<CSRTBRIDGERecord>(*image, 1);
    for (WORD instance : {1, 2})
        AddAt<CSRTPORTRecord>(*image, instance,
                              [&](CSRTPORTRecord& r)
                              {
                                  r.set_pnum(static_cast<BYTE>(instance));
                                  r.set_port_opts(kEnabled | kTransparent);
                              });
    AddAt<CSRTPORTRecord>(*image, 4,
                          [](CSRTPORTRecord& r)
                          {
                              r.set_pnum(4);
                              r.set_port_opts(kEnabled | kDual);
                          });
    // Three port records are present, so the count is 3 even though the highest instance used is
    // 4.
    ASSERT_EQ(3, image->GetInstanceCount(13, 17));
    EXPECT_EQ(0x01u, CConfigListing::GetBridgeBehaviour(image.get(), FALSE));
    EXPECT_EQ(0x05u, CConfigListing::GetBridgeBehaviour(image.get(), TRUE));
    const std::string ports = Section(*image, &CConfigListing::ListBridgePorts);
    EXPECT_TRUE(Contains(ports, "\nPort = 1\n"));
    EXPECT_TRUE(Contains(ports, "\nPort = 2\n"));
    EXPECT_FALSE(Contains(ports, "Port = 4"));
}

TEST_P(BridgingListing, PortBlock)
{
    auto image = MakeImage(GetParam());
    AddBridge(*image, 0);
    // Port 10 with priority 8 gives the port ID "08:10" in decimal and "08-0A" in hexadecimal, the
    // priority first and then the port number (10 = 0x0A).
    CSRTPORTRecord& port = AddPort(*image, 10, kEnabled | kTransparent | (1u << 5));
    port.set_prio(8);
    port.set_ifnum(3);
    // The port's segment prints in lower case as "0xabc", while the bridge's internal segment
    // prints "0xABC" (BridgeNumbersInHexadecimal).
    port.set_sr_sgnm(0xABC);
    // This port has no kEnabled bit, so its state, STP participation and STP state all read
    // Disabled. kSourceRoute alone gives "SRB Only".
    AddPort(*image, 2, kSourceRoute | (1u << 15) | (1u << 11) | (1u << 1));
    const std::string text = Listed(*image, &CConfigListing::ListBridgePorts);
    // The block opens with three newlines and an underlined "Port = 10". Path Cost is padded to 15
    // characters, unlike the 25 used for the labels above it.
    const std::string first =
        "\n\n\nPort = 10\n=========\n\n\n" + Padded("Port ID", 25) + Padded("= [Decimal]", 17) + "08:10\n" +
        Padded(std::string(27, ' ') + "[Hexadecimal]", 42) + "08-0A\n\n" + Padded("Port State", 25) +
        "= Enabled\n" + Padded("Interface", 25) + "= 3\n" + Padded("STP Participation", 25) + "= Enabled\n" +
        Padded("Behaviour", 25) + "= STB Only\n" + Padded("STP State is", 25) + "= Enabled\n" +
        Padded("SRB : Segment Number", 25) + "= 0xabc\n" + Padded(std::string(21, ' ') + "MTU", 25) +
        "= 0\n" + Padded(std::string(21, ' ') + "STE", 25) +
        "= Enabled\n\n"
        "Duplicate Frames Allowed :\n\n" +
        std::string(15, ' ') + "STE = Yes\n" + std::string(15, ' ') + "TSF = No\n\n" +
        Padded("Path Cost", 15) + "= 0\nDatabase Size for Interface = 0\n";
    EXPECT_TRUE(Contains(text, first)) << text;
    const std::string second = Padded("Port State", 25) + "= Disabled\n" + Padded("Interface", 25) +
                               "= Tunnel\n" + Padded("STP Participation", 25) + "= Disabled\n" +
                               Padded("Behaviour", 25) + "= SRB Only\n" + Padded("STP State is", 25) +
                               "= Disabled\n";
    EXPECT_TRUE(Contains(text, second)) << text;
    // For the second port, Path Cost follows its STE line after two empty lines, with no
    // "Duplicate Frames Allowed" block in between.
    EXPECT_TRUE(Contains(text, Padded(std::string(21, ' ') + "STE", 25) + "= Disabled\n\n\n" +
                                   Padded("Path Cost", 15)));
}

TEST_P(BridgingListing, BridgeNumbersInHexadecimal)
{
    auto image = MakeImage(GetParam());
    Add<CSRTBDG_ENBLRecord>(*image, [](CSRTBDG_ENBLRecord& r) { r.set_bdg_enabled(1); });
    Add<CSRTBRIDGERecord>(*image,
                          [](CSRTBRIDGERecord& r)
                          {
                              // Each number prints in its own style: the priority as decimal and
                              // "0x" hex (32768/0x8000), the bridge number as bare hex "AF", the
                              // internal segment as "0xABC", and the TB segment as "0xF" with no
                              // leading zero.
                              r.set_prio(32768);
                              r.set_srb_bn(0xAF);
                              r.set_sr_intsgnm(0xabc);
                              r.set_sr_tbsgnm(0x0F);
                          });
    const std::string text = Listed(*image, &CConfigListing::ListSRTBridge);
    EXPECT_EQ(Padded("Bridge Priority", 25) + "= 32768/0x8000", LineStartingWith(text, "Bridge Priority"));
    EXPECT_EQ(Padded("Bridge Number", 25) + "= AF", LineStartingWith(text, "Bridge Number"));
    EXPECT_EQ(Padded("Internal Segment", 25) + "= 0xABC", LineStartingWith(text, "Internal Segment"));
    EXPECT_EQ(Padded("TB-Virutal Segment", 20) + "= 0xF", LineStartingWith(text, "TB-Virutal Segment"));
}

// Port maps list the ports from 0; exactly 256 port records make every map
// "All Ports".
TEST_P(BridgingListing, PortMaps)
{
    // The filter lines are indented by five spaces, with "Port Map" padded to 25 characters.
    const std::string filterPrefix = "     " + Padded("Port Map", 25) + "= ";
    {
        auto image = MakeImage(GetParam());
        Add<CSRTDSAP_FLTRecord>(*image, [](CSRTDSAP_FLTRecord& r) { SetPorts(r.pmap, {0, 31, 32, 255}); });
        // A second filter with an empty map, whose Port Map line ends right after "= ".
        Add<CSRTDSAP_FLTRecord>(*image);
        const std::string text = Listed(*image, &CConfigListing::ListDSAPFilters);
        const auto lines = LinesOf(text);
        ASSERT_EQ(10u, lines.size());
        // Each port number follows a space, and the numbers are joined by ", ", so 0, 31, 32 and
        // 255 print as " 0,  31,  32,  255".
        EXPECT_EQ(filterPrefix + " 0,  31,  32,  255", lines[3]);
        EXPECT_EQ(filterPrefix, lines[8]);
    }
    for (const auto& [ports, allPorts] : {std::pair<int, bool>{255, false}, {256, true}, {257, false}})
    {
        auto image = MakeImage(GetParam());
        for (int k = 0; k < ports; ++k)
            Add<CSRTPORTRecord>(*image);
        Add<CETH_FILTER_RECRecord>(*image, [](CETH_FILTER_RECRecord& r) { SetPorts(r.pmap, {1}); });
        const std::string text = Listed(*image, &CConfigListing::ListEthernetTypeFilters);
        // Only 256 port records turn the one-port map into "All Ports". With 255 or 257 records
        // the map still lists its single port, " 1".
        EXPECT_EQ(filterPrefix + (allPorts ? "All Ports" : " 1"), LineStartingWith(text, filterPrefix))
            << ports;
    }
}

TEST_P(BridgingListing, FiltersOfOneKindOnly)
{
    auto image = MakeImage(GetParam());
    // Only the fifth protocol byte is set, so the type prints "000000-00AB": three bytes, a dash,
    // then two bytes.
    Add<CSRTSNAP_FLTRecord>(*image, [](CSRTSNAP_FLTRecord& r) { r.set_protid(0xAB, 4); });
    const std::string text = Listed(*image, &CConfigListing::ListProtocolFilters);
    // The two missing kinds each print their note and three empty lines, followed by the next
    // heading.
    EXPECT_EQ(Heading("DSAP Filter Configuration") + "* No DSAP Filter Configuration Found.\n\n\n\n" +
                  Heading("Ethernet Type Protocol Filter Configuration") +
                  "* No Ethernet Protocol Filters Found.\n\n\n\n" + Heading("SNAP Filter Configuration") +
                  Padded("1.", 5) + Padded("Protocol Class", 25) + "= SNAP\n     " +
                  Padded("Protocol Type", 25) + "= 000000-00AB\n     " + Padded("Protocol State", 25) +
                  "= Enabled\n     " + Padded("Port Map", 25) + "= \n",
              text);
}

TEST_P(BridgingListing, PermanentEntryTypes)
{
    // The results follow from a few bits. 0x04 prints "PERMENANT" as spelled here, unless 0x40 is
    // also set, which gives "PERMANENT/SAF". 0x40 alone stays FREE. 0x1C carries 0x04, so it
    // prints like 0x04 despite its 0x08 and 0x10. 0xFFFFFFA3 has none of 0x04, 0x08, 0x10 or 0x40,
    // so it is FREE.
    const std::pair<DWORD, const char*> cases[] = {
        {0x00, "FREE"},          {0x40, "FREE"},       {0x04, "PERMENANT"},
        {0x44, "PERMANENT/SAF"}, {0x1C, "PERMENANT"},  {0x5C, "PERMANENT/SAF"},
        {0x08, "RESERVED"},      {0x10, "REGISTERED"}, {0x18, "REGISTERED, RESERVED"},
        {0xFFFFFFA3, "FREE"},
    };
    auto image = MakeImage(GetParam());
    // All ten entries share one image and are numbered from 1 in the order added. No address is
    // set, so every row shows 00-00-00-00-00-00.
    for (const auto& [flag, type] : cases)
        Add<CSRT_PERM_DBASERecord>(*image, [&](CSRT_PERM_DBASERecord& r) { r.set_flag(flag); });
    const std::string text = Listed(*image, &CConfigListing::ListPermanentDatabase);
    int instance = 1;
    for (const auto& [flag, type] : cases)
    {
        const std::string count = std::to_string(instance++);
        // Padding the count to 10 keeps the prefix of row "1" from also matching row "10".
        const std::string line = LineStartingWith(text, Padded(count, 10));
        EXPECT_EQ(Padded(count, 10) + "00-00-00-00-00-00" + std::string(8, ' ') + type, line) << flag;
    }
}

TEST_P(BridgingListing, Mappings)
{
    auto image = MakeImage(GetParam());
    // Sizes 0 and 255 give "Bad Data" lines. The size-2 mapping holds no pairs. The size-5 mapping
    // announces 9 pairs and holds 2, and the size-1 mapping announces 1 and holds 3; their rows
    // follow below.
    AddMapping(*image, 0, {}, 3, 0);
    AddMapping(*image, 255, {}, 0, 1);
    AddMapping(*image, 2, {0x81, 0x37}, 0, 0);
    AddMapping(*image, 5, {1, 2, 3, 4, 5}, 9, 2);
    AddMapping(*image, 1, {0xE0}, 1, 3);
    const std::string text = Listed(*image, &CConfigListing::ListSRTMappings);
    const std::string header = "List of Mappings of Various Protocols\n";
    // Both bad mappings are reported, each followed by an empty line, at the very start of the
    // text and before the header.
    EXPECT_EQ(0u, text.find("Bad Data in SRT Mapping : Protocol Size = 0, Protocol = 0000, Count = 3\n\n"
                            "Bad Data in SRT Mapping : Protocol Size = 255, Protocol = 0000, Count = 0\n\n" +
                            header));
    // The header appears only once.
    EXPECT_EQ(text.find(header), text.rfind(header));
    const std::string afterRule = "----- ----- -------------- -------------------- --------------------\n\n";
    // Rows are numbered by the mapping's place among all five records, bad ones included, so SNAP
    // is "4" and DSAP is "5". SNAP prints two pairs and DSAP one, and continuation pairs are
    // indented 27 spaces.
    const std::string pairs = Padded("4", 6) + Padded("SNAP", 6) + Padded("010203-0405", 15) +
                              Padded("C0-00-00-00-00-01", 21) + "03:00:00:00:00:01\n" + std::string(27, ' ') +
                              Padded("C0-00-00-00-00-02", 21) + "03:00:00:00:00:02\n\n" + Padded("5", 6) +
                              Padded("DSAP", 6) + Padded("E0", 15) + Padded("C0-00-00-00-00-01", 21) +
                              "03:00:00:00:00:01\n";
    // The ETHER mapping without pairs leaves only its empty line.
    EXPECT_TRUE(Contains(text, afterRule + "\n" + pairs)) << text;
    // The pair rows end the text.
    EXPECT_EQ(text.size(), text.find(pairs) + pairs.size());
}

TEST_P(BridgingListing, NetBIOSAssignments)
{
    auto image = MakeImage(GetParam());
    // List "first" (number 5) is a byte list and list "second" (number 6) a name list.
    AddList(*image, 0, 1, 5, "first");
    AddList(*image, 1, 0, 6, "second");
    AddAssignment(*image, 1, 0, {6, 5});
    AddAssignment(*image, 2, 1, {});
    AddAssignment(*image, 3, 2, {77, 78});
    AddAssignment(*image, 4, 0, {6, 6});
    const std::string text = Listed(*image, &CConfigListing::ListNetBIOSFiltering);
    // Assignment 1 names 6 then 5 but prints "first" before "second", in list-record order.
    // Assignment 4 names 6 twice and prints it once. Assignment 2 (no lists) and assignment 3
    // (lists 77 and 78, which do not exist) print no row.
    const std::string rows = Padded("1", 10) + Padded("1", 15) + Padded("Input", 15) + "first\n\nsecond\n\n" +
                             Padded("4", 10) + Padded("4", 15) + Padded("Input", 15) + "second\n";
    // The rows end the text: rfind must land exactly text.size() - rows.size() characters in.
    EXPECT_EQ(text.size() - rows.size(), text.rfind(rows)) << text;
    // With no on/off record, filtering reads Disabled.
    EXPECT_TRUE(Contains(text, "\nNETBIOS Filtering is Disabled\n"));
    // The list table pads the index to 10 and the name to 20, then gives the kind from the list's
    // type.
    EXPECT_TRUE(Contains(text, Padded("1", 10) + Padded("first", 20) + "Byte\n\n" + Padded("2", 10) +
                                   Padded("second", 20) + "Name\n\n"));
}

TEST_P(BridgingListing, NetBIOSAssignmentsWithoutLists)
{
    auto image = MakeImage(GetParam());
    // An on/off value of 2 reads Enabled here.
    Add<CNBENDISRecord>(*image, [](CNBENDISRecord& r) { r.set_onoff(2); });
    AddAssignment(*image, 7, 1, {5});
    AddAssignment(*image, 8, 0, {});
    const std::string text = Listed(*image, &CConfigListing::ListNetBIOSFiltering);
    EXPECT_TRUE(Contains(text, "\nNETBIOS Filtering is Enabled\n"));
    EXPECT_TRUE(Contains(text, "\n* No NETBIOS Filters Have Been Found.\n"));
    // With no list records at all, each assignment row says "No Filter Lists Found.", even the one
    // naming list 5. These rows have no empty line between them.
    const std::string rows = Padded("1", 10) + Padded("7", 15) + Padded("Output", 15) +
                             "No Filter Lists Found.\n" + Padded("2", 10) + Padded("8", 15) +
                             Padded("Input", 15) + "No Filter Lists Found.";
    EXPECT_EQ(text.size() - rows.size(), text.rfind(rows)) << text;
    // The byte-filter subsection shows only the note when no list exists.
    EXPECT_EQ("* No NETBIOS Filters Have Been Found.",
              Listed(*image, &CConfigListing::ListNetBIOSByteFilters));
}

// The byte list shown is the first, in instance order, that the lowest
// assignment naming any list refers to; its items are numbered among
// themselves.
TEST_P(BridgingListing, NetBIOSByteListSelection)
{
    // Lists "five" and "six" with one item of five and three of six; the
    // assignments decide which list is shown.
    auto imageWith = [&](std::initializer_list<std::initializer_list<WORD>> assignments)
    {
        // Three lists, 5 and 6 byte lists and 7 a name list, with one item for list 5 and three
        // for list 6. Each inner braced list becomes one input assignment on ports 1, 2, 3 and so
        // on.
        auto image = MakeImage(GetParam());
        AddList(*image, 0, 1, 5, "five");
        AddList(*image, 0, 0, 6, "six");
        AddList(*image, 1, 1, 7, "seven");
        BYTE port = 1;
        for (const auto& lists : assignments)
            AddAssignment(*image, port++, 0, lists);
        AddByteItem(*image, 5, 1, 0, 1, 0xA0);
        AddByteItem(*image, 6, 1, 4, 0, 0xB0);
        AddByteItem(*image, 6, 0, 65535, 9, 0x01);
        AddByteItem(*image, 6, 1, 8, 200, 0x20);
        return Listed(*image, &CConfigListing::ListNetBIOSByteFilters);
    };

    // Assignment 1 names only list 40, which has no record, so it selects nothing. Assignment 2
    // names 6 then 5, and five wins because its record comes first.
    const std::string five = imageWith({{40}, {6, 5}, {7}});
    EXPECT_EQ(Padded("BYTE Filter-List Name", 30) + "= five",
              LineStartingWith(five, "BYTE Filter-List Name"));
    EXPECT_EQ(Padded("BYTE Filter-List Default", 30) + "= Inclusive",
              LineStartingWith(five, "BYTE Filter-List Default"));
    // Item columns: index 10 wide, kind 19, offset 10, pattern 20, then the mask.
    EXPECT_EQ(Padded("1", 10) + Padded("Inclusive", 19) + Padded("0", 10) + Padded("0xA0", 20) + "0xFF",
              LineStartingWith(five, "1 "));
    // List five holds a single item, so no row 2 is expected.
    EXPECT_EQ("<none>", LineStartingWith(five, "2 "));

    // Items 2 to 4 of the image are six's items 1 to 3: no bytes print "0x",
    // a pattern of 9 bytes runs into the mask's column, more than 16 bytes
    // print 16.
    const std::string six = imageWith({{}, {6}, {5}});
    EXPECT_EQ(Padded("BYTE Filter-List Default", 30) + "= Exclusive",
              LineStartingWith(six, "BYTE Filter-List Default"));
    // With a count of 0, both pattern and mask print a bare "0x".
    EXPECT_EQ(Padded("1", 10) + Padded("Inclusive", 19) + Padded("4", 10) + Padded("0x", 20) + "0x",
              LineStartingWith(six, "1 "));
    // Nine pattern bytes make "0x" plus 18 hex digits, exactly the 20 columns, so the mask follows
    // with no space.
    EXPECT_EQ(Padded("2", 10) + Padded("Exclusive", 19) + Padded("65535", 10) + "0x010203040506070809" +
                  "0xFFFFFFFFFFFFFFFFFF",
              LineStartingWith(six, "2 "));
    // A count of 200 prints 16 bytes: "0x" and 32 digits for the pattern, then 32 'F's for the
    // mask.
    EXPECT_EQ(Padded("3", 10) + Padded("Inclusive", 19) + Padded("8", 10) +
                  "0x202122232425262728292A2B2C2D2E2F0x" + std::string(32, 'F'),
              LineStartingWith(six, "3 "));

    // A name list selected first shows its name and default and no item.
    const std::string seven = imageWith({{7}, {5}});
    EXPECT_EQ(Padded("BYTE Filter-List Name", 30) + "= seven",
              LineStartingWith(seven, "BYTE Filter-List Name"));
    EXPECT_EQ("<none>", LineStartingWith(seven, "1 "));
}

TEST_P(BridgingListing, NetBIOSByteListNeedsAnAssignment)
{
    auto image = MakeImage(GetParam());
    AddList(*image, 0, 1, 5, "five");
    AddByteItem(*image, 5, 1, 0, 1, 0xA0);
    // Without any assignment nothing is selected, and the subsection prints nothing at all.
    EXPECT_EQ("", Listed(*image, &CConfigListing::ListNetBIOSByteFilters));
    auto withoutItems = MakeImage(GetParam());
    AddList(*withoutItems, 1, 1, 5, "names");
    AddAssignment(*withoutItems, 1, 0, {5});
    // A selected name list prints its header lines, then the "No Byte-Filters Configured." note.
    EXPECT_EQ("\n" + Padded("BYTE Filter-List Name", 30) + "= names\n" +
                  Padded("BYTE Filter-List Default", 30) + "= Inclusive\n\n\n\n* No Byte-Filters Configured.",
              Listed(*withoutItems, &CConfigListing::ListNetBIOSByteFilters));
}

TEST_P(BridgingListing, LNMPasswordsAreMasked)
{
    auto image = MakeImage(GetParam());
    Add<CLNMLINKPWDSRecord>(*image,
                            [](CLNMLINKPWDSRecord& r)
                            {
                                r.set_password("12345678", 1);
                                r.set_password("a", 3);
                            });
    // Slots 0 to 3 each get a row, followed by an empty line except the last. A set slot prints
    // eight asterisks whatever its length ("12345678" and "a" alike), and an empty slot prints
    // only its index padded to 16.
    EXPECT_EQ("Reporting Link  Password\n--------------- ---------------\n\n" + Padded("0", 16) + "\n\n" +
                  Padded("1", 16) + "********\n\n" + Padded("2", 16) + "\n\n" + Padded("3", 16) +
                  "********\n",
              Listed(*image, &CConfigListing::ListLNM));
    auto empty = MakeImage(GetParam());
    // Without the password record the subsection is only this two-line note.
    EXPECT_EQ("* No LAN Network Management Link\n  Passwords Configured.",
              Listed(*empty, &CConfigListing::ListLNM));
}

TEST_P(BridgingListing, DLSwGlobalValues)
{
    struct Case
    {
        std::function<void(CDLS_GLOBRecord&)> fill;
        const char* label;
        const char* value;
    };
    // Each case sets one field of a record whose other fields are left as created. Enabled 2
    // prints an empty value. The segment prints in hex ("1A") but 0 as "0". The address shows only
    // when mac_addr_set is 1. Connect mode 0 and 9 print different words. The 32-bit counts print
    // unsigned.
    const Case cases[] = {
        {[](CDLS_GLOBRecord& r) { r.set_enabled(2); }, "DLSw State", ""},
        {[](CDLS_GLOBRecord& r) { r.set_enabled(1); }, "DLSw State", "Enabled"},
        {[](CDLS_GLOBRecord& r) { r.set_srb_seg_num(26); }, "SRB Segment Number", "1A"},
        {[](CDLS_GLOBRecord& r) { r.set_srb_seg_num(0); }, "SRB Segment Number", "0"},
        {[](CDLS_GLOBRecord& r)
         {
             r.set_mac_addr_set(2);
             r.set_dls_mac_addr(MAC("400000000001"));
         },
         "SDLC MAC Address", "No MAC Address Set Found"},
        {[](CDLS_GLOBRecord& r)
         {
             r.set_mac_addr_set(1);
             r.set_dls_mac_addr(MAC("400000000001"));
         },
         "SDLC MAC Address", "40:00:00:00:00:01"},
        {[](CDLS_GLOBRecord& r) { r.set_tcpim_connect_mode(0); }, "Automatic TCP Connection",
         "CONNECT WHEN NEEDED"},
        {[](CDLS_GLOBRecord& r) { r.set_tcpim_connect_mode(9); }, "Automatic TCP Connection",
         "ALWAYS CONNECT"},
        {[](CDLS_GLOBRecord& r) { r.set_llc_send_disc(3); }, "LLC2 Send Disconnect", "Enabled"},
        {[](CDLS_GLOBRecord& r) { r.set_tcpim_rcv_bufsiz(65535); }, "TCP Receive Buffer Size", "65535"},
        {[](CDLS_GLOBRecord& r) { r.set_wait_sdlcr(7); }, "Wait Timer for SLDC Test Response", "7 Seconds"},
        {[](CDLS_GLOBRecord& r) { r.set_join_group_interval(0xFFFFFFFF); }, "Join Group Interval",
         "4294967295 Seconds"},
        {[](CDLS_GLOBRecord& r) { r.set_llc_pool_size(0x80000000); }, "LLC Per-Session Memory Allotment",
         "2147483648"},
    };
    for (const Case& c : cases)
    {
        auto image = MakeImage(GetParam());
        Add<CDLS_GLOBRecord>(*image, c.fill);
        const std::string text = Listed(*image, &CConfigListing::ListDLSwGlobals);
        // DLSw global labels are padded to 40 characters before "= ".
        EXPECT_EQ(Padded(c.label, 40) + "= " + c.value, LineStartingWith(text, c.label));
    }
}

TEST_P(BridgingListing, DLSwStationsAndGroups)
{
    auto image = MakeImage(GetParam());
    // With both SAPs zero, the source SAP prints "AUTO" while the destination prints "0". Enabled
    // 2 reads Disabled.
    Add<CDLS_SDLCRecord>(*image,
                         [](CDLS_SDLCRecord& r)
                         {
                             r.set_src_sap(0);
                             r.set_dest_sap(0);
                             r.set_enabled(2);
                         });
    // A source SAP of 0x0C prints as bare hex "C".
    Add<CDLS_SDLCRecord>(*image, [](CDLS_SDLCRecord& r) { r.set_src_sap(0x0C); });
    // Roles 0, 3 and 255 print PEER, 1 prints CLIENT and 2 prints SERVER.
    for (BYTE role : {0, 1, 2, 3, 255})
        Add<CDLS_GROUPRecord>(*image, [&](CDLS_GROUPRecord& r) { r.set_group_role(role); });
    const std::string stations = Listed(*image, &CConfigListing::ListDLSwSDLC);
    const auto lines = LinesOf(stations);
    ASSERT_EQ(23u, lines.size());
    EXPECT_EQ(Padded("", 7) + Padded("State", 25) + "= Disabled", lines[5]);
    EXPECT_EQ(Padded("", 7) + Padded("Source SAP", 25) + "= AUTO", lines[8]);
    EXPECT_EQ(Padded("", 7) + Padded("Destination SAP", 25) + "= 0", lines[9]);
    EXPECT_EQ(Padded("", 7) + Padded("Source SAP", 25) + "= C", lines[18]);
    const std::string groups = Listed(*image, &CConfigListing::ListDLSwGroups);
    const char* roles[] = {"PEER", "CLIENT", "SERVER", "PEER", "PEER"};
    for (int k = 0; k < 5; ++k)
    {
        const std::string count = std::to_string(k + 1);
        // Group rows pad the count, group number and role to 10, the next two zero fields to 20,
        // then give the state.
        EXPECT_EQ(Padded(count, 10) + Padded("0", 10) + Padded(roles[k], 10) + Padded("0", 20) +
                      Padded("0", 20) + "Disabled",
                  LineStartingWith(groups, Padded(count, 10)));
    }
}

// The section sits between the interface and the serial-line sections of the
// whole listing.
TEST_P(BridgingListing, PlaceInTheWholeListing)
{
    auto image = MakeImage(GetParam());
    auto read = RoundTrip(*image);
    // Lines collects whatever the callback writes, here the whole listing rather than one section.
    const std::string text = Lines([&](CConfigListing& l) { l.Generate(read.get(), "IP_ONLY"); });
    const auto interfaces = text.find("%   INTERFACE CONFIGURATION");
    const auto bridging = text.find("%   BRIDGING CONFIGURATION");
    const auto serial = text.find("%   SERIAL LINE CONFIGURATION");
    ASSERT_NE(std::string::npos, bridging);
    // An interface banner that is missing would give npos, the largest value, and fail this
    // comparison.
    EXPECT_LT(interfaces, bridging);
    EXPECT_LT(bridging, serial);
}

// Counts announced beyond the entries held, odd sizes and values, short
// bodies: the section lists what the records hold.
TEST_P(BridgingListing, OddRecords)
{
    using testkit::Bytes;
    using testkit::RawRecord;
    const std::string records =
        // A mapping announcing 1000 pairs and holding one and a half, an
        // unknown protocol size, a body cut inside its SNAP bytes.
        RawRecord(13, 23, Bytes({1, 0, 0xF0, 0xF0, 0, 0, 0, 0, 0x03, 0xE8}) + std::string(18, '\x11')) +
        RawRecord(13, 23, Bytes({9, 0, 0, 1, 2, 3, 4, 5, 0, 2})) + RawRecord(13, 23, Bytes({5, 0, 0, 1})) +
        // Assignments announcing more bytes than they hold, one cut short.
        RawRecord(13, 28, Bytes({0x7F, 0xFF, 1, 1, 0, 5, 0, 0})) + RawRecord(13, 28, Bytes({0, 40, 2})) +
        RawRecord(13, 25, Bytes({0, 1, 0, 5}) + "list\x0A\x07name-longer-than-its-field") +
        // A byte item announcing 255 bytes, short DLSw and LNM records.
        RawRecord(13, 27, Bytes({0, 5, 0, 0, 1, 255}) + std::string(40, '\x22')) +
        RawRecord(13, 34, Bytes({0, 1}) + "pass\x0A") + RawRecord(13, 51, Bytes({0, 26, 1})) +
        RawRecord(13, 56, Bytes({1})) + RawRecord(13, 58, "") + RawRecord(13, 54, Bytes({1, 2})) +
        RawRecord(13, 17, Bytes({1, 2})) + RawRecord(13, 16, Bytes({0})) + RawRecord(13, 15, Bytes({0})) +
        RawRecord(13, 21, Bytes({1, 2, 3})) + RawRecord(13, 18, Bytes({0xF0}));
    // The raw bytes go straight into the image, so every cut and oversized body reaches the
    // listing as written.
    auto image = RawImage(GetParam(), records);
    const std::string text = Section(*image, &CConfigListing::ListBridging);
    // Whatever bytes the bodies hold, the section text may contain only newlines and characters
    // from 0x20 to 0x7E.
    for (unsigned char c : text)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F));
    // The mapping with protocol size 9 is reported as bad data. Its count is not checked.
    EXPECT_TRUE(Contains(text, "\nBad Data in SRT Mapping : Protocol Size = 9, Protocol = 0000, Count = "));
    // Even a short password body prints slot 0 masked, and its text never appears.
    EXPECT_TRUE(Contains(text, "\n0               ********\n"));
    EXPECT_FALSE(Contains(text, "pass"));
    EXPECT_TRUE(Contains(text, "DLSw State"));
}

// The shipped sample image: the section stands between the interface and
// the serial-line sections of the text file, its link passwords masked.
class BridgingExport : public ListingTest
{
};

TEST_F(BridgingExport, SampleImage)
{
    // The listing goes through the text-file writer, so lines in the file end with "\r\n", unlike
    // the "\n" of section text.
    const std::string out = TempPath("sample.txt");
    // WriteListingTextFile must report success before the file is read.
    ASSERT_TRUE(WriteListingTextFile(SourcePath("data/sample.srm").c_str(), out.c_str()));
    const std::string text = testkit::ReadFileBytes(out);
    const auto interfaces = text.find("\r\n%   INTERFACE CONFIGURATION");
    const auto bridging = text.find("\r\n%   BRIDGING CONFIGURATION");
    const auto serial = text.find("\r\n%   SERIAL LINE CONFIGURATION");
    ASSERT_NE(std::string::npos, bridging);
    EXPECT_LT(interfaces, bridging);
    EXPECT_LT(bridging, serial);
    // In the sample, slot 0 holds a password shown masked and slot 1 is empty.
    EXPECT_TRUE(Contains(text, "\r\n0               ********\r\n\r\n1               \r\n"));
    // Neither link password stored in the sample may appear in plain text.
    EXPECT_FALSE(Contains(text, "link0pw"));
    EXPECT_FALSE(Contains(text, "a-passwo"));
}

// The same Big and Little instantiation as the other listing suites.
INSTANTIATE_TEST_SUITE_P(Models, BridgingListing, ::testing::Values(Model::Big, Model::Little),
                         [](const auto& info) { return info.param == Model::Big ? "Big" : "Little"; });
