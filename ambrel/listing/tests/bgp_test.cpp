// The BGP section: speaker, neighbours, the policy family, aggregations and
// the no-receive AS list.
#include "ambrel/listing/tests/listingtest.h"

#include "sram/records/ip/bgprecords.h"

using namespace listingtest;
using testkit::Add;
using testkit::IP;

namespace
{
// Fixture for the BGP listing tests, run once for each Model value listed at the end of the file.
class BgpListing : public ListingTest, public ::testing::WithParamInterface<Model>
{
protected:
    // AS 65001, connect timer 120, hold timer -90 and keep-alive 30 are fixed. Only the address,
    // state, init timer and segment size vary, so a row differs from its neighbours only in those
    // columns. The negative hold timer prints signed as "-90".
    static void AddNeighbor(CSRAMFile& image, const char* address, BYTE opstate, int initTimer, DWORD segment)
    {
        Add<CBGPNEIGHBORRecord>(image,
                                [&](CBGPNEIGHBORRecord& r)
                                {
                                    r.set_sr_addr(IP(address));
                                    r.set_sr_opstate(opstate);
                                    r.set_sr_AS(65001);
                                    r.set_sr_inittimer(initTimer);
                                    r.set_sr_conntimer(120);
                                    r.set_sr_htimer(-90);
                                    r.set_sr_katimer(30);
                                    r.set_sr_tcpsgsz(segment);
                                });
    }

    // Sets the fields the three policy records share.
    template <class Record>
    static void Policy(Record& r, BYTE type, const char* net, const char* mask, BYTE match)
    {
        // Called with three different record types, so the template compiles once per type. Each
        // type must offer setters with these exact names.
        r.set_sr_type(type);
        r.set_sr_net(IP(net));
        r.set_sr_mask(IP(mask));
        r.set_sr_match(match);
    }

    // The same three rows in each member of the policy family.
    static void AddPolicies(CSRAMFile& image)
    {
        // Types 0, 1 and 7 print INCL, EXCL and EXCL. Matches 0, 1 and 9 print Exact, Range and
        // Range. The AS values 0 and 65535 cover the ends of a WORD, and the metrics -1 and
        // 2147483647 check that IGP metrics print as signed ints.
        const struct
        {
            BYTE type;
            const char* net;
            const char* mask;
            BYTE match;
            WORD as;
            int metric;
        } rows[] = {{0, "10.0.0.0", "255.0.0.0", 0, 100, 5},
                    {1, "192.168.100.200", "255.255.255.255", 1, 65535, -1},
                    {7, "0.0.0.0", "0.0.0.0", 9, 0, 2147483647}};
        for (const auto& row : rows)
        {
            // This record feeds the receive-policy columns: the AS goes into both OrgAS and AdjAS,
            // and the metric goes into IGP Metric.
            Add<CBGPXRULERecord>(image,
                                 [&](CBGPXRULERecord& r)
                                 {
                                     Policy(r, row.type, row.net, row.mask, row.match);
                                     r.set_sr_origAS(row.as);
                                     r.set_sr_adjAS(row.as);
                                     r.set_sr_igpmetric(row.metric);
                                 });
            // This record feeds the send-policy columns, AdjAS and Tag, both taken from the row's
            // AS value.
            Add<CBGPIRULERecord>(image,
                                 [&](CBGPIRULERecord& r)
                                 {
                                     Policy(r, row.type, row.net, row.mask, row.match);
                                     r.set_sr_adjAS(row.as);
                                     r.set_sr_tag(row.as);
                                 });
            // This record feeds the originate-policy Tag column, again from the row's AS value.
            Add<CBGPORGRecord>(image,
                               [&](CBGPORGRecord& r)
                               {
                                   Policy(r, row.type, row.net, row.mask, row.match);
                                   r.set_sr_tag(row.as);
                               });
        }
    }
};
} // namespace

TEST_P(BgpListing, Empty)
{
    auto image = MakeImage(GetParam());
    auto read = RoundTrip(*image);
    const std::string text = Section(*read, &CConfigListing::ListBGP);
    ExpectGolden(text, "bgp_empty.txt");
    // With no speaker record the protocol reads Disabled, and the AS and segment size print
    // "Undefined" rather than 0. Each label is padded to 28 characters before "= ".
    EXPECT_EQ("BGP Protocol                = Disabled", LineStartingWith(text, "BGP Protocol"));
    EXPECT_EQ("AS Number for This Speaker  = Undefined", LineStartingWith(text, "AS Number"));
    EXPECT_EQ("TCP Segment Size            = Undefined", LineStartingWith(text, "TCP Segment"));
}

TEST_P(BgpListing, Populated)
{
    auto image = MakeImage(GetParam());
    Add<CBGPSYSTEMRecord>(*image,
                          [](CBGPSYSTEMRecord& r)
                          {
                              r.set_sr_AS(65000);
                              r.set_sr_tcpsgsz(65535);
                          });
    AddNeighbor(*image, "10.1.1.1", 1, 30, 4096);
    // A segment size of 2147483648 lies outside the int range; the neighbour rows print it signed
    // as -2147483648.
    AddNeighbor(*image, "255.255.255.255", 2, -1234567, 2147483648u);
    AddPolicies(*image);
    Add<CBGPAGGRRecord>(*image,
                        [](CBGPAGGRRecord& r)
                        {
                            r.set_sr_net(IP("172.16.0.0"));
                            r.set_sr_mask(IP("255.240.0.0"));
                        });
    // Two no-receive AS entries, added highest first, check that rows follow record order and not
    // AS order.
    Add<CBGPXASRecord>(*image, [](CBGPXASRecord& r) { r.set_sr_xAS(65535); });
    Add<CBGPXASRecord>(*image, [](CBGPXASRecord& r) { r.set_sr_xAS(1); });
    auto read = RoundTrip(*image);
    ExpectGolden(Section(*read, &CConfigListing::ListBGP), "bgp_populated.txt");
}

TEST_P(BgpListing, SpeakerWithASZeroIsEnabled)
{
    auto image = MakeImage(GetParam());
    // A speaker record left at its defaults is enough to make the protocol read Enabled, and its
    // zero AS and segment size print as "0". Compare Empty, where the missing record gives
    // "Undefined".
    Add<CBGPSYSTEMRecord>(*image);
    auto read = RoundTrip(*image);
    const std::string text = Section(*read, &CConfigListing::ListBGPSystem);
    EXPECT_EQ("BGP Protocol                = Enabled\n"
              "AS Number for This Speaker  = 0\n"
              "TCP Segment Size            = 0",
              text);
}

TEST_P(BgpListing, NeighborRows)
{
    // Only opstate 1 prints Enabled; 0 and 2 print Disabled. Columns are 17 wide for the address,
    // 10 for the state, 11 for the AS and 8 for each timer. For example "30" plus six spaces fills
    // its 8 columns before "120".
    const struct
    {
        BYTE opstate;
        int initTimer;
        DWORD segment;
        const char* row;
    } cases[] = {
        {1, 30, 4096, "10.1.1.1         Enabled   65001      30      120     -90     4096"},
        {0, 30, 4096, "10.1.1.1         Disabled  65001      30      120     -90     4096"},
        {2, 30, 4096, "10.1.1.1         Disabled  65001      30      120     -90     4096"},
        // A timer of eight characters runs into the next column.
        {1, -1234567, 4096, "10.1.1.1         Enabled   65001      -1234567120     -90     4096"},
        // The segment size is shown signed.
        {1, 0, 2147483648u, "10.1.1.1         Enabled   65001      0       120     -90     -2147483648"},
    };
    for (const auto& c : cases)
    {
        auto image = MakeImage(GetParam());
        AddNeighbor(*image, "10.1.1.1", c.opstate, c.initTimer, c.segment);
        auto read = RoundTrip(*image);
        const std::vector<std::string> lines = LinesOf(Section(*read, &CConfigListing::ListBGPNeighbors));
        ASSERT_EQ(10u, lines.size());
        EXPECT_EQ("", lines[7]);
        EXPECT_EQ(c.row, lines[8]);
        EXPECT_EQ("", lines[9]);
    }
}

TEST_P(BgpListing, PolicyFamilyRows)
{
    auto image = MakeImage(GetParam());
    AddPolicies(*image);
    auto read = RoundTrip(*image);
    const struct
    {
        // Each member of the policy family is printed by its own CConfigListing method taking the
        // image, so the loop below can call each one through this pointer.
        void (CConfigListing::*writer)(CSRAMFile*);
        const char* header;
        const char* rule;
        const char* rows[3];
    } members[] = {
        {&CConfigListing::ListBGPReceivePolicies,
         "Index  Type  Prefix           Mask             Match  OrgAS   AdjAS  IGP Metric",
         "------ ----- ---------------  ---------------  ------ ------- ------ ----------",
         {"1      INCL  10.0.0.0         255.0.0.0        Exact  100     100    5",
          "2      EXCL  192.168.100.200  255.255.255.255  Range  65535   65535  -1",
          "3      EXCL  0.0.0.0          0.0.0.0          Range  0       0      2147483647"}},
        {&CConfigListing::ListBGPSendPolicies,
         "Index  Type  Prefix           Mask             Match  AdjAS   Tag",
         "------ ----- ---------------  ---------------  ------ ------- ------ ",
         {"1      INCL  10.0.0.0         255.0.0.0        Exact  100     100",
          "2      EXCL  192.168.100.200  255.255.255.255  Range  65535   65535",
          "3      EXCL  0.0.0.0          0.0.0.0          Range  0       0"}},
        {&CConfigListing::ListBGPOriginatePolicies,
         "Index  Type  Prefix           Mask             Match  Tag",
         "------ ----- ---------------  ---------------  ------ ------- ",
         {"1      INCL  10.0.0.0         255.0.0.0        Exact  100",
          "2      EXCL  192.168.100.200  255.255.255.255  Range  65535",
          "3      EXCL  0.0.0.0          0.0.0.0          Range  0"}},
    };
    for (const auto& member : members)
    {
        const std::vector<std::string> lines = LinesOf(Section(*read, member.writer));
        // Thirteen lines: two title lines, two empty lines, the header, the dash rule, three rows
        // each preceded by an empty line, and one trailing empty line (2 + 2 + 1 + 1 + 6 + 1).
        ASSERT_EQ(13u, lines.size());
        EXPECT_EQ("", lines[2]);
        EXPECT_EQ("", lines[3]);
        EXPECT_EQ(member.header, lines[4]);
        EXPECT_EQ(member.rule, lines[5]);
        for (int row = 0; row < 3; ++row)
        {
            EXPECT_EQ("", lines[6 + 2 * row]);
            EXPECT_EQ(member.rows[row], lines[7 + 2 * row]);
        }
        EXPECT_EQ("", lines[12]);
    }
}

TEST_P(BgpListing, NoReceiveASRowsFollowTheRuleDirectly)
{
    auto image = MakeImage(GetParam());
    Add<CBGPXASRecord>(*image, [](CBGPXASRecord& r) { r.set_sr_xAS(7); });
    Add<CBGPXASRecord>(*image, [](CBGPXASRecord& r) { r.set_sr_xAS(65535); });
    auto read = RoundTrip(*image);
    // Unlike the policy rows, these rows have no empty line after the dash rule or between rows.
    // The count column is 8 wide, so "1" plus seven spaces precedes the AS 7.
    EXPECT_EQ("AS-PATH with the Following ASs will be discarded :\n"
              "==================================================\n"
              "\n"
              "\n"
              "Count   AS Number\n"
              "------  ----------\n"
              "1       7\n"
              "2       65535",
              Section(*read, &CConfigListing::ListBGPNoReceiveAS));
}

// The same Big and Little instantiation as the other listing suites.
INSTANTIATE_TEST_SUITE_P(Models, BgpListing, ::testing::Values(Model::Big, Model::Little),
                         [](const auto& info) { return info.param == Model::Big ? "Big" : "Little"; });
