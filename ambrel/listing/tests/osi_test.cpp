// The ISO OSI section: adjacencies, aliases, prefixes, general information,
// summary addresses, phase IV prefix, PVCs, subnets, integrated IS-IS and
// permitted neighbours.
#include "ambrel/listing/tests/listingtest.h"

#include "sram/records/iso/osicircuitrecords.h"
#include "sram/records/iso/osiglobalrecords.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

using namespace listingtest;
using testkit::Add;
using testkit::IP;

namespace
{
// std::getline drops the empty piece after a final '\n': "a\nb\n" gives two lines and an empty
// text none, while blank lines inside are kept.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The first line starting with start; empty when there is none.
std::string LineStarting(const std::string& text, const std::string& start)
{
    // rfind with position 0 only tests whether line begins with start.
    for (const auto& line : SplitLines(text))
        if (line.rfind(start, 0) == 0)
            return line;
    return std::string();
}

// Bytes 0x11, 0x22, ... for an array of n bytes.
BYTE Pattern(WORD index)
{
    // The value cycles through 15 nonzero multiples of 0x11: index 0 gives 0x11, 14 gives 0xFF and
    // 15 starts again at 0x11, so no byte of a pattern fill is zero.
    return static_cast<BYTE>(0x11 * ((index % 15) + 1));
}

// The hex expected for the first count pattern bytes, two uppercase digits each: count 3 gives
// "112233"; the three-byte buffer holds two digits and the terminator.
std::string PatternHex(WORD count)
{
    std::string text;
    char byte[3];
    for (WORD k = 0; k < count; ++k)
    {
        std::snprintf(byte, sizeof(byte), "%02X", Pattern(k));
        text += byte;
    }
    return text;
}

// Builds a MAC address from twelve hex digits without separators, the form every caller passes.
CMACAddress Mac(const char* text)
{
    return CMACAddress(CString(text));
}

// Fixture for the OSI listing tests, run on each Model; the static helpers fill one record each
// with fixed values, and Listed lists one section of the image after a write and read.
class OsiListing : public ListingTest, public ::testing::WithParamInterface<Model>
{
protected:
    // length is how many add4 bytes form the area part of the network entity title, 3 giving
    // "112233"; domidlen is the system ID length, which SystemIdLength shows stopping the title's
    // system ID at 8 bytes.
    static void AddGlobal(CSRAMFile& image, BYTE domidlen, BYTE length = 3)
    {
        Add<CISGLOBRecord>(image,
                           [&](CISGLOBRecord& r)
                           {
                               r.set_iso_enable(1);
                               r.set_istype(2);
                               r.set_domidlen(domidlen);
                               r.set_nsynareas(3);
                               r.set_lspbufsz(1492, 0);
                               r.set_lspbufsz(512, 1);
                               r.set_nisadjs(50);
                               r.set_nesadjs(200);
                               r.set_nareas(50);
                               r.set_nes_area(500);
                               r.set_niradd(100);
                               r.set_neradd(101);
                               r.set_nlsus(102);
                               r.set_ei_chksum(1);
                               r.set_ei_init_op(0);
                               r.set_ii_auth(1);
                               r.set_length(length);
                               for (WORD k = 0; k < 18; ++k)
                                   r.set_add4(Pattern(k), k);
                               // Eight system ID bytes A0 to A7; the title shows the first
                               // domidlen of them, at most 8.
                               for (WORD k = 0; k < 8; ++k)
                                   r.set_sys_id(static_cast<BYTE>(0xA0 + k), k);
                               r.set_vkValg(1, 0);
                               r.set_vkValg(2, 1);
                           });
    }
    // type selects the subnet kind the row shows: 0 LAN, 1 SL, 2 X25, 3 FRL and 4 a blank kind,
    // per the SubnetRows cases; state defaults to 1, shown as ON.
    static void AddSubnet(CSRAMFile& image, BYTE ifNum, BYTE type, WORD state = 1)
    {
        Add<CISSUBRecord>(image,
                          [&](CISSUBRecord& r)
                          {
                              r.set_if_num(ifNum);
                              r.set_type(type);
                              r.set_u_state(state);
                          });
    }
    // The fixed flags and timers are what a subnet row shows after its state and kind: ON OFF YES
    // NO, then the metric and the hello timers 10 and 3.
    static void AddCircuit(CSRAMFile& image, BYTE ifNum, BYTE metric)
    {
        Add<CISCCTRecord>(image,
                          [&](CISCCTRecord& r)
                          {
                              r.set_if_num(ifNum);
                              r.set_ei_enb(1);
                              r.set_ii_enb(0);
                              r.set_l2_only(1);
                              r.set_ext_dom(0);
                              r.set_def_metric(metric);
                              r.set_ei_hello_tmr(10);
                              r.set_ii_hello_tmr(3);
                          });
    }
    // prefix always holds 20 pattern bytes and bytelen decides how many are shown; add2 copies at
    // most 20 characters of the string, embedded zero bytes included.
    static void AddPrefix(CSRAMFile& image, BYTE ifNum, BYTE bytelen, const std::string& add2)
    {
        Add<CISPFXRecord>(image,
                          [&](CISPFXRecord& r)
                          {
                              r.set_if_num(ifNum);
                              r.set_metric_type(1);
                              r.set_def_metric(20);
                              r.set_u_state(1);
                              r.set_bytelen(bytelen);
                              for (WORD k = 0; k < 20; ++k)
                                  r.set_prefix(Pattern(k), k);
                              for (WORD k = 0; k < add2.size() && k < 20; ++k)
                                  r.set_add2(static_cast<BYTE>(add2[k]), k);
                          });
    }
    // alias is cut at 17 characters and verifier at 40; nsap always holds 20 pattern bytes, of
    // which nsapLen decides how many print as the node ID.
    static void AddNeighbor(CSRAMFile& image, const std::string& alias, const std::string& verifier,
                            BYTE nsapLen)
    {
        Add<CPMNBRRecord>(image,
                          [&](CPMNBRRecord& r)
                          {
                              for (WORD k = 0; k < alias.size() && k < 17; ++k)
                                  r.set_alias(static_cast<BYTE>(alias[k]), k);
                              for (WORD k = 0; k < verifier.size() && k < 40; ++k)
                                  r.set_verifier(static_cast<BYTE>(verifier[k]), k);
                              r.set_nsap_len(nsapLen);
                              for (WORD k = 0; k < 20; ++k)
                                  r.set_nsap(Pattern(k), k);
                          });
    }

    // Same as RoundTripSection, so every section here sees the image as read back from a file.
    std::string Listed(CSRAMFile& image, void (CConfigListing::*writer)(CSRAMFile*))
    {
        auto read = RoundTrip(image);
        return Section(*read, writer);
    }
};
} // namespace

// An image with no OSI records must match the golden text.
TEST_P(OsiListing, Empty)
{
    auto image = MakeImage(GetParam());
    ExpectGolden(Listed(*image, &CConfigListing::ListOSI), "osi_empty.txt");
}

// Fills every OSI record kind the section lists, with lengths at zero, at their array size and
// beyond, so the golden file pins each edge at once.
TEST_P(OsiListing, Populated)
{
    auto image = MakeImage(GetParam());
    Add<CVKVENABLERecord>(*image);
    AddGlobal(*image, 6);
    // Area addresses of length 3, 0 and the full 18 bytes.
    for (BYTE length : {3, 0, 18})
        Add<CISAADDRecord>(*image,
                           [&](CISAADDRecord& r)
                           {
                               r.set_length(length);
                               for (WORD k = 0; k < 18; ++k)
                                   r.set_add1(Pattern(k), k);
                           });
    Add<CISESARecord>(*image,
                      [](CISESARecord& r)
                      {
                          r.set_if_num(1);
                          r.set_nsap_len(3);
                          for (WORD k = 0; k < 18; ++k)
                              r.set_nsap_add(Pattern(k), k);
                          for (WORD k = 0; k < 8; ++k)
                              r.set_nsap_sys_id(static_cast<BYTE>(0xB0 + k), k);
                          r.set_mac_addr(Mac("0000A2112233"));
                      });
    // Length 18 uses the whole address, and no system ID bytes are set on this adjacency.
    Add<CISESARecord>(*image,
                      [](CISESARecord& r)
                      {
                          r.set_if_num(12);
                          r.set_nsap_len(18);
                          for (WORD k = 0; k < 18; ++k)
                              r.set_nsap_add(Pattern(k), k);
                          r.set_mac_addr(Mac("FFFFFFFFFFFF"));
                      });
    Add<CISALIASRecord>(*image,
                        [](CISALIASRecord& r)
                        {
                            r.set_name("SIXTEEN-CHARS-AB");
                            r.set_keylen(20);
                            for (WORD k = 0; k < 20; ++k)
                                r.set_key(Pattern(k), k);
                            // The largest WORD offset.
                            r.set_offset(65535);
                        });
    Add<CISALIASRecord>(*image,
                        [](CISALIASRecord& r)
                        {
                            r.set_name("short");
                            // A key length of 0 with no key bytes set.
                            r.set_keylen(0);
                            r.set_offset(4);
                        });
    // Interface 1 is a LAN with two subnet records, 2 X.25, 3 frame relay, 4
    // a serial line, 5 has no subnet.
    AddSubnet(*image, 1, 0);
    // Interface 2's subnet is disabled (state 0).
    AddSubnet(*image, 2, 2, 0);
    AddSubnet(*image, 1, 0);
    AddSubnet(*image, 3, 3);
    AddSubnet(*image, 4, 1);
    // Interface 6 has a kind code outside the 0 to 4 that SubnetRows covers, and interface 7 a LAN
    // subnet with no circuit.
    AddSubnet(*image, 6, 9);
    AddSubnet(*image, 7, 0);
    AddCircuit(*image, 1, 10);
    // A second circuit on interface 1; subnet rows take the first one, metric 10.
    AddCircuit(*image, 1, 99);
    AddCircuit(*image, 2, 98);
    AddCircuit(*image, 4, 11);
    AddCircuit(*image, 6, 12);
    // The explicit length keeps the zero bytes, so add2 gets all 10 characters.
    AddPrefix(*image, 1, 0, std::string("\x00\x00\xA2\x11\x22\x33rest", 10));
    AddPrefix(*image, 2, 20, "x121address1234");
    // bytelen 21 is past the 20-byte prefix.
    AddPrefix(*image, 3, 21, std::string(20, 'F'));
    AddPrefix(*image, 5, 1, "");
    AddPrefix(*image, 4, 2, "abc");
    Add<CISLANRecord>(*image,
                      [](CISLANRecord& r)
                      {
                          r.set_if_num(3);
                          r.set_ii_mcst1(Mac("0180C2000014"));
                          r.set_ii_mcst2(Mac("0180C2000015"));
                          r.set_all_is(Mac("09002B000005"));
                          r.set_all_es(Mac("09002B000004"));
                          r.set_pri(64, 0);
                          r.set_pri(127, 1);
                      });
    Add<CISPVCRecord>(*image,
                      [](CISPVCRecord& r)
                      {
                          r.set_if_num(2);
                          r.set_u_state(1);
                          r.set_ii_enb(1);
                          r.set_l2_only(1);
                          r.set_ext_dom(0);
                          r.set_def_metric(20);
                          r.set_ii_hello_tmr(10);
                          const char address[] = "abc123";
                          for (WORD k = 0; k < 6; ++k)
                              r.set_add3(static_cast<BYTE>(address[k]), k);
                      });
    // All 20 add3 bytes are letters, so the address fills its array with no zero byte.
    Add<CISPVCRecord>(*image,
                      [](CISPVCRecord& r)
                      {
                          r.set_if_num(3);
                          r.set_u_state(0);
                          r.set_l2_only(2);
                          r.set_ext_dom(1);
                          for (WORD k = 0; k < 20; ++k)
                              r.set_add3(static_cast<BYTE>('a' + k), k);
                      });
    Add<CDIISUMADDRecord>(*image,
                          [](CDIISUMADDRecord& r)
                          {
                              r.set_addr(IP("192.168.100.100"));
                              r.set_mask(IP("255.255.255.255"));
                              r.set_def_metric(63);
                          });
    Add<CDIISUMADDRecord>(*image,
                          [](CDIISUMADDRecord& r)
                          {
                              r.set_addr(IP("10.0.0.0"));
                              r.set_mask(IP("255.0.0.0"));
                              r.set_def_metric(0);
                          });
    Add<CISIVINFORecord>(*image,
                         [](CISIVINFORecord& r)
                         {
                             r.set_nsap_len(3);
                             r.set_nsap(0x49, 0);
                             r.set_nsap(0x00, 1);
                             r.set_nsap(0x2A, 2);
                         });
    Add<CDIIGLOBRecord>(*image, [](CDIIGLOBRecord& r) { r.set_dii_enable(1); });
    Add<CI3GLOBRecord>(*image,
                       [](CI3GLOBRecord& r)
                       {
                           r.set_i3imprip(1);
                           r.set_i3impegp(0);
                           r.set_i3origdefrte(1);
                           r.set_i3odrmetric(20);
                           r.set_i3odrmtype(1);
                           r.set_i3compare(0);
                       });
    Add<CI3GLOB2Record>(*image, [](CI3GLOB2Record& r) { r.set_i3impbgp(1); });
    // A 17-character alias fills its array; the second neighbour has an empty verifier and a node
    // ID length of 0.
    AddNeighbor(*image, "SEVENTEEN-CHARS-X", "secret", 20);
    AddNeighbor(*image, "short", "", 0);
    const std::string text = Listed(*image, &CConfigListing::ListOSI);
    ExpectGolden(text, "osi_populated.txt");
    // The verifier text is absent from the whole section, not only from its own line.
    EXPECT_EQ(std::string::npos, text.find("secret"));
}

// Checks how the global record's system ID length limits the system ID in adjacency rows and in
// the network entity title; without a global record the adjacency shows 6 bytes.
TEST_P(OsiListing, SystemIdLength)
{
    const struct
    {
        int domidlen; // -1: no global record
        const char* systemId;
        const char* title;
    } cases[] = {
        {-1, "B0B1B2B3B4B5", nullptr},
        {0, "", "Network-Entity-Title = 112233:"},
        {6, "B0B1B2B3B4B5", "Network-Entity-Title = 112233:A0A1A2A3A4A5"},
        {8, "B0B1B2B3B4B5B6B7", "Network-Entity-Title = 112233:A0A1A2A3A4A5A6A7"},
        {9, "B0B1B2B3B4B5B6B7", "Network-Entity-Title = 112233:A0A1A2A3A4A5A6A7"},
    };
    for (const auto& c : cases)
    {
        auto image = MakeImage(GetParam());
        if (c.domidlen >= 0)
            AddGlobal(*image, static_cast<BYTE>(c.domidlen));
        Add<CISESARecord>(*image,
                          [](CISESARecord& r)
                          {
                              // nsap_len 0 leaves the row's address column empty, so only padding
                              // separates the interface number from the system ID.
                              r.set_if_num(0);
                              r.set_nsap_len(0);
                              for (WORD k = 0; k < 8; ++k)
                                  r.set_nsap_sys_id(static_cast<BYTE>(0xB0 + k), k);
                              r.set_mac_addr(Mac("000000000001"));
                          });
        auto read = RoundTrip(*image);
        const auto adjacency = SplitLines(Section(*read, &CConfigListing::ListOSIManualAdjacencies));
        // Three heading lines come before the single adjacency row at index 3.
        ASSERT_EQ(4u, adjacency.size());
        // The system ID starts in column 47 and the MAC in column 64: with domidlen 6 the row so
        // far is 1 + 45 + 12 = 58 characters and gets 5 spaces of padding.
        const std::string row = "0" + std::string(45, ' ') + c.systemId;
        EXPECT_EQ(row + std::string(63 - row.size(), ' ') + "00-00-00-00-00-01", adjacency[3]) << c.domidlen;
        const std::string general = Section(*read, &CConfigListing::ListOSIGeneral);
        if (c.title != nullptr)
        {
            EXPECT_EQ(c.title, LineStarting(general, "Network-Entity-Title")) << c.domidlen;
            // The length line prints the stored value, 9 included, though the title stops at 8
            // bytes.
            EXPECT_EQ("System ID Length  = " + std::to_string(c.domidlen),
                      LineStarting(general, "System ID"));
        }
    }
}

// Every count-prefixed byte field prints at most its 20 stored bytes: counts 0, 20, 21 and 255
// give 0, 20, 20 and 20 pattern bytes in each of the four sections.
TEST_P(OsiListing, ByteCountsStopAtTheirFields)
{
    for (BYTE count : {0, 20, 21, 255})
    {
        auto image = MakeImage(GetParam());
        Add<CISALIASRecord>(*image,
                            [&](CISALIASRecord& r)
                            {
                                r.set_name("a");
                                r.set_keylen(count);
                                for (WORD k = 0; k < 20; ++k)
                                    r.set_key(Pattern(k), k);
                                r.set_offset(7);
                            });
        AddPrefix(*image, 0, count, "");
        AddNeighbor(*image, "n", "", count);
        Add<CISIVINFORecord>(*image,
                             [&](CISIVINFORecord& r)
                             {
                                 r.set_nsap_len(count);
                                 for (WORD k = 0; k < 20; ++k)
                                     r.set_nsap(Pattern(k), k);
                             });
        auto read = RoundTrip(*image);
        // min keeps counts above 20 at the 20 bytes the fields hold.
        const std::string shown = PatternHex(std::min<WORD>(count, 20));

        const auto alias = SplitLines(Section(*read, &CConfigListing::ListOSIAliases));
        ASSERT_EQ(4u, alias.size());
        // The alias row puts the key at column 30 and the offset at column 72: count 20 gives 8 +
        // 21 + 40 = 69 characters and 2 spaces before "7".
        const std::string row = "1      a" + std::string(21, ' ') + shown;
        EXPECT_EQ(row + std::string(71 - row.size(), ' ') + "7", alias[3]) << int(count);

        // A zero length prints "<DEFAULT>" here, while the other three fields print nothing.
        EXPECT_EQ("          Address Prefix = " + (count == 0 ? std::string("<DEFAULT>") : shown),
                  LineStarting(Section(*read, &CConfigListing::ListOSIPrefixAddresses),
                               "          Address Prefix"));
        EXPECT_EQ(
            "          Node ID   = " + shown,
            LineStarting(Section(*read, &CConfigListing::ListOSIPermittedNeighbors), "          Node ID"));
        // The phase IV section is this single line, with no heading.
        EXPECT_EQ("Local Phase IV Prefix = " + shown, Section(*read, &CConfigListing::ListOSIPhaseIVPrefix));
    }
}

TEST_P(OsiListing, SubnetRowsTakeTheFirstCircuitOfTheirInterface)
{
    const struct
    {
        BYTE type;
        bool circuit;
        const char* row; // nullptr: no row
    } cases[] = {
        {0, true, "1         ON     LAN  ON    OFF   YES   NO       10     10           3"},
        {1, true, "1         ON     SL   ON    OFF   YES   NO       10     10           3"},
        {2, true, "1         ON     X25  -     -     -     -        -      -            -"},
        {3, false, "1         ON     FRL  -     -     -     -        -      -            -"},
        {4, true, "1         ON          ON    OFF   YES   NO       10     10           3"},
        {0, false, nullptr},
        {1, false, nullptr},
    };
    for (const auto& c : cases)
    {
        auto image = MakeImage(GetParam());
        AddSubnet(*image, 1, c.type);
        // Added first, so a row that took the first circuit regardless of interface would show
        // metric 50.
        AddCircuit(*image, 2, 50);
        if (c.circuit)
        {
            AddCircuit(*image, 1, 10);
            // The second interface-1 circuit, metric 20, must not replace the first one's values.
            AddCircuit(*image, 1, 20);
        }
        const auto lines = SplitLines(Listed(*image, &CConfigListing::ListOSISubnets));
        ASSERT_GE(lines.size(), 4u);
        if (c.row != nullptr)
            EXPECT_EQ(c.row, lines[4]) << int(c.type);
        else
            EXPECT_EQ("", lines[4]) << int(c.type);
    }
}

// Across the three cases State reads Enabled only when all three records exist, the BGP import
// line appears only with both the IP and BGP records, and the last two lines come in the other
// order when the IP record is absent.
TEST_P(OsiListing, IntegratedIsisVariants)
{
    const struct
    {
        bool dual, ip, bgp;
        std::vector<std::string> lines;
    } cases[] = {
        {true,
         false,
         true,
         {"State  = Disabled", "", "Import RIP Routes = OFF", "Import EGP Routes = OFF", "",
          "Originate Default Route                 = OFF", "Originated Default Route Metric         = 20",
          "Originated Default Route Metric Type    = EXTERNAL",
          "Compare Other IP Routes To Metric Type  = EXTERNAL"}},
        {false,
         true,
         false,
         {"State  = Disabled", "", "Import RIP Routes = OFF", "Import EGP Routes = OFF", "",
          "Originate Default Route                 = OFF", "Originated Default Route Metric         = 20",
          "Compare Other IP Routes To Metric Type  = EXTERNAL",
          "Originated Default Route Metric Type    = EXTERNAL"}},
        {true,
         true,
         true,
         {"State  = Enabled", "", "Import RIP Routes = OFF", "Import EGP Routes = OFF",
          "Import BGP Routes = ON", "", "Originate Default Route                 = OFF",
          "Originated Default Route Metric         = 20",
          "Compare Other IP Routes To Metric Type  = EXTERNAL",
          "Originated Default Route Metric Type    = EXTERNAL"}},
    };
    for (const auto& c : cases)
    {
        auto image = MakeImage(GetParam());
        if (c.dual)
            Add<CDIIGLOBRecord>(*image, [](CDIIGLOBRecord& r) { r.set_dii_enable(1); });
        if (c.ip)
            Add<CI3GLOBRecord>(*image,
                               [](CI3GLOBRecord& r)
                               {
                                   // These match the values printed without this record, so only
                                   // the line order and the BGP line tell the cases apart.
                                   r.set_i3odrmetric(20);
                                   r.set_i3odrmtype(1);
                                   r.set_i3compare(1);
                               });
        if (c.bgp)
            Add<CI3GLOB2Record>(*image, [](CI3GLOB2Record& r) { r.set_i3impbgp(1); });
        EXPECT_EQ(c.lines, SplitLines(Listed(*image, &CConfigListing::ListOSIISISGlobal)));
    }
}

// Any stored verifier prints as eight asterisks whatever its length, even one whose only nonzero
// byte is the last of 40; an empty verifier prints nothing after "= ".
TEST_P(OsiListing, VerifiersNeverPrintInClear)
{
    const struct
    {
        std::string verifier;
        const char* shown;
    } cases[] = {
        {"", ""},
        {"pw", "********"},
        {std::string(40, 'V'), "********"},
        {std::string(39, '\0') + "\x01", "********"},
    };
    for (const auto& c : cases)
    {
        auto image = MakeImage(GetParam());
        // A 17-character alias fills the alias array, and nsap length 0 leaves the node ID empty.
        AddNeighbor(*image, std::string(17, 'N'), c.verifier, 0);
        const auto lines = SplitLines(Listed(*image, &CConfigListing::ListOSIPermittedNeighbors));
        // Two heading lines, then the name, verifier and node ID lines.
        ASSERT_EQ(5u, lines.size());
        EXPECT_EQ("1         Name      = " + std::string(17, 'N'), lines[2]);
        EXPECT_EQ(std::string("          Verifier  = ") + c.shown, lines[3]);
        EXPECT_EQ("          Node ID   = ", lines[4]);
    }
}

// The phase V enable record on its own prints its state first, while the OSI part keeps its
// defaults: state Disabled, ending with the link-state level 2 algorithm.
TEST_P(OsiListing, PhaseVAloneKeepsTheDefaultGeneralInformation)
{
    auto image = MakeImage(GetParam());
    Add<CVKVENABLERecord>(*image);
    const auto lines = SplitLines(Listed(*image, &CConfigListing::ListOSIGeneral));
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ("CorvaneV State is Enabled", lines[0]);
    EXPECT_EQ("OSI State = Disabled", lines[2]);
    EXPECT_EQ("Level 2 Algorithm                  = LINK STATE", lines.back());
}

// Every test runs once per model, named Big and Little.
INSTANTIATE_TEST_SUITE_P(Models, OsiListing, ::testing::Values(Model::Big, Model::Little),
                         [](const auto& info) { return info.param == Model::Big ? "Big" : "Little"; });
