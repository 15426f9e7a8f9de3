// The PIM section: global settings, variables, groups, interfaces and group
// members.
#include "ambrel/listing/tests/listingtest.h"

#include "sram/records/ip/iprecords.h"
#include "sram/records/pim/pimrecords.h"

using namespace listingtest;
using testkit::Add;
using testkit::IP;

namespace
{
// Fixture run once per Model value; its static helpers add records to an image before each test
// lists a PIM section from it.
class PimListing : public ListingTest, public ::testing::WithParamInterface<Model>
{
protected:
    // Adds one group record with the given address and mask length and four fixed RPs in slots 0
    // to 3. MaskLengthShownExceptThirtyTwo expects the first two RPs on the group's own line and
    // the last two on an indented line below it.
    static void AddGroup(CSRAMFile& image, const char* address, BYTE masklen)
    {
        Add<CPIM_GRPRecord>(image,
                            [&](CPIM_GRPRecord& r)
                            {
                                r.set_pim_group(IP(address));
                                r.set_pim_masklen(masklen);
                                r.set_pim_rp(IP("10.1.1.1"), 0);
                                r.set_pim_rp(IP("10.1.1.2"), 1);
                                r.set_pim_rp(IP("10.1.1.3"), 2);
                                r.set_pim_rp(IP("10.1.1.4"), 3);
                            });
    }
    // Adds a variables record whose two thresholds come from the caller and whose other fields are
    // fixed, so ThresholdTexts can vary only the threshold lines.
    static void AddVariables(CSRAMFile& image, short spt, short encap)
    {
        Add<CPIM_VARSRecord>(image,
                             [&](CPIM_VARSRecord& r)
                             {
                                 r.set_pim_spt_thold(spt);
                                 r.set_pim_encap_thold(encap);
                                 r.set_pim_rpint(30);
                                 r.set_pim_rptmo(65535);
                                 r.set_pim_rpwtmo(1);
                                 r.set_pim_sgtmo(2);
                                 r.set_pim_pollint(0);
                             });
    }
};
} // namespace

// With no PIM records added, the listing of the image returned by RoundTrip must match the empty
// golden file.
TEST_P(PimListing, Empty)
{
    auto image = MakeImage(GetParam());
    auto read = RoundTrip(*image);
    ExpectGolden(Section(*read, &CConfigListing::ListPIM), "pim_empty.txt");
}

TEST_P(PimListing, Populated)
{
    auto image = MakeImage(GetParam());
    Add<CPIM_ENBLRecord>(*image,
                         [](CPIM_ENBLRecord& r)
                         {
                             r.set_pim_maxspt(100);
                             r.set_pim_maxgroups(200);
                             r.set_pim_avgoifs(3);
                         });
    // Per ThresholdTexts, the SPT threshold of 100 lists as 100 (pkts/sec) and the encap threshold
    // of -1 lists as Never.
    AddVariables(*image, 100, -1);
    AddGroup(*image, "224.0.0.0", 4);
    AddGroup(*image, "239.1.2.3", 32);
    Add<CPIM_IFCRecord>(*image,
                        [](CPIM_IFCRecord& r)
                        {
                            r.set_pim_ipaddr(IP("172.16.0.1"));
                            r.set_pim_igmp_poll(60);
                            r.set_pim_igmp_tmo(120);
                            r.set_pim_qint(30);
                            r.set_pim_qtmo(105);
                            r.set_pim_pjint(60);
                            r.set_pim_pjtmo(65535);
                        });
    // A second interface record added with no setter, so its fields are listed as Add leaves them.
    Add<CPIM_IFCRecord>(*image);
    Add<CMEMBERRecord>(*image, [](CMEMBERRecord& r) { r.set_cfg_ipad(IP("224.1.1.1")); });
    Add<CMEMBERRecord>(*image, [](CMEMBERRecord& r) { r.set_cfg_ipad(IP("239.255.255.255")); });
    auto read = RoundTrip(*image);
    ExpectGolden(Section(*read, &CConfigListing::ListPIM), "pim_populated.txt");
}

TEST_P(PimListing, ThresholdTexts)
{
    // Each case maps a threshold to its listed text: positive values show with the pkts/sec unit,
    // 0 shows Immediate, and every negative value tried, down to -32768, shows Never.
    const struct
    {
        short threshold;
        const char* text;
    } cases[] = {{100, "100 (pkts/sec)"}, {1, "1 (pkts/sec)"}, {32767, "32767 (pkts/sec)"},
                 {0, "Immediate"},        {-1, "Never"},       {-32768, "Never"}};
    for (const auto& c : cases)
    {
        // A fresh image per case keeps one case's variables record out of the next case's listing.
        auto image = MakeImage(GetParam());
        AddVariables(*image, c.threshold, c.threshold);
        auto read = RoundTrip(*image);
        const std::string text = Section(*read, &CConfigListing::ListPIMVariables);
        EXPECT_EQ(std::string("SPT Switchover           = ") + c.text,
                  LineStartingWith(text, "SPT Switchover"));
        EXPECT_EQ(std::string("Encap Termination        = ") + c.text,
                  LineStartingWith(text, "Encap Termination"));
    }
}

// A mask length is appended as /N for every value tried except 32, which lists the bare address; a
// mask length of 0 still shows as /0.
TEST_P(PimListing, MaskLengthShownExceptThirtyTwo)
{
    auto image = MakeImage(GetParam());
    AddGroup(*image, "10.0.0.0", 8);
    AddGroup(*image, "239.1.0.0", 24);
    AddGroup(*image, "239.1.2.3", 32);
    AddGroup(*image, "239.1.2.0", 0);
    auto read = RoundTrip(*image);
    const std::string text = Section(*read, &CConfigListing::ListPIMGroups);
    EXPECT_EQ("10.0.0.0/8                    10.1.1.1                      10.1.1.2",
              LineStartingWith(text, "10.0.0.0"));
    EXPECT_EQ("239.1.0.0/24                  10.1.1.1                      10.1.1.2",
              LineStartingWith(text, "239.1.0.0"));
    EXPECT_EQ("239.1.2.3                     10.1.1.1                      10.1.1.2",
              LineStartingWith(text, "239.1.2.3"));
    EXPECT_EQ("239.1.2.0/0                   10.1.1.1                      10.1.1.2",
              LineStartingWith(text, "239.1.2.0"));
    // The third and fourth RPs go on a continuation line indented 30 spaces under the group
    // column.
    EXPECT_EQ("                              10.1.1.3                      10.1.1.4",
              LineStartingWith(text, "                              10.1.1.3"));
}

TEST_P(PimListing, ShortGroupBodyReadsWhatItHolds)
{
    // A group record of 6 bytes: the address and half of the first RP.
    auto image = RawImage(GetParam(), testkit::RawRecord(46, 4, testkit::Bytes({239, 1, 2, 3, 10, 9})));
    const std::string text = Section(*image, &CConfigListing::ListPIMGroups);
    // The six bytes stop before any mask length, so the group lists as /0. Only the first 11
    // characters, the address and mask, are compared.
    EXPECT_EQ("239.1.2.3/0", LineStartingWith(text, "239.1.2.3").substr(0, 11));
}

// Runs every test above for both Model::Big and Model::Little, named Big and Little in the test
// output.
INSTANTIATE_TEST_SUITE_P(Models, PimListing, ::testing::Values(Model::Big, Model::Little),
                         [](const auto& info) { return info.param == Model::Big ? "Big" : "Little"; });
