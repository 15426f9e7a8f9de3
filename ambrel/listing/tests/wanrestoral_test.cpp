// The WAN restoral section with its MAC filtering and bandwidth reservation groups.
#include "ambrel/listing/tests/listingtest.h"

#include "sram/records/ifcs/interfacerecords.h"
#include "sram/records/wan/isdnelementrecords.h"
#include "sram/records/wan/wanoptionrecords.h"

using namespace listingtest;
using testkit::Add;

namespace
{
// Fixture for the WAN restoral section and its groups. Helpers add records, and each test
// round-trips the image for both Model values before listing it.
class WanRestoralListing : public ListingTest, public ::testing::WithParamInterface<Model>
{
protected:
    // Adds an interface record with only its hardware type set.
    void AddInterface(CSRAMFile& image, short type)
    {
        Add<CIFRECRecord>(image, [&](CIFRECRecord& r) { r.set_hdw_type(type); });
    }
    // Adds one primary-secondary pair record holding option bits, the primary and secondary
    // numbers, a retry count and the callBack value.
    void AddPair(CSRAMFile& image, WORD options, BYTE primary, BYTE secondary, BYTE retry, WORD callBack)
    {
        Add<CWRSMAPRecord>(image,
                           [&](CWRSMAPRecord& r)
                           {
                               r.set_wr_opts(options);
                               r.set_wr_pnetno(primary);
                               r.set_wr_snetno(secondary);
                               r.set_wr_retry(retry);
                               r.set_wr_scall(callBack);
                           });
    }
    // Adds the global record that the pairs listing depends on: options, the default stabilization
    // time and the default first stabilization time. Both times are listed one lower than stored,
    // never below zero.
    void AddGlobals(CSRAMFile& image, WORD options, WORD stabilization, WORD first)
    {
        Add<CWRSBLKRecord>(image,
                           [&](CWRSBLKRecord& r)
                           {
                               r.set_wr_opts(options);
                               r.set_wr_def_stab(stabilization);
                               r.set_wr_def_up(first);
                           });
    }
    // Adds an enable record, two filter lists, two filters and three filter items. List 2 has
    // action 1 and tag 5, which the Populated test finds as TAG(5).
    void AddMacFilters(CSRAMFile& image)
    {
        Add<CMCF_ENABRecord>(image);
        Add<CMCF_FLSTRecord>(image,
                             [](CMCF_FLSTRecord& r)
                             {
                                 r.set_flid(1);
                                 r.set_name("servers");
                                 r.set_action(0);
                             });
        Add<CMCF_FLSTRecord>(image,
                             [](CMCF_FLSTRecord& r)
                             {
                                 r.set_flid(2);
                                 r.set_name("tagged");
                                 r.set_action(1);
                                 r.set_tag(5);
                             });
        Add<CMCF_FILTRecord>(image,
                             [](CMCF_FILTRecord& r)
                             {
                                 r.set_def_action(2);
                                 r.set_ena(1);
                                 r.set_io_dir(1);
                                 r.set_ifc(3);
                                 r.set_cache(512);
                             });
        // A second filter with only a default tag and a direction set.
        Add<CMCF_FILTRecord>(image,
                             [](CMCF_FILTRecord& r)
                             {
                                 r.set_def_tag(7);
                                 r.set_io_dir(2);
                             });
        Add<CMCF_FITMRecord>(image,
                             [](CMCF_FITMRecord& r)
                             {
                                 r.set_ctype(1);
                                 r.set_length(3);
                                 // Byte values 00, A0 and C9 with a full mask are listed as
                                 // 0-A0-C9. The bytes are joined by hyphens and are not padded to
                                 // two digits.
                                 const BYTE value[] = {0x00, 0xA0, 0xC9};
                                 for (WORD k = 0; k < 3; ++k)
                                 {
                                     r.set_val(value[k], k);
                                     r.set_msk(0xFF, k);
                                 }
                             });
        Add<CMCF_FITMRecord>(image,
                             [](CMCF_FITMRecord& r)
                             {
                                 r.set_ctype(3);
                                 // Length 8 with values 1 to 8. The listing is expected to stop
                                 // after six bytes, so 1-2-3-4-5-6 appears but 1-2-3-4-5-6-7 does
                                 // not.
                                 r.set_length(8);
                                 for (WORD k = 0; k < 8; ++k)
                                     r.set_val(static_cast<BYTE>(k + 1), k);
                             });
        // An item with only its type set.
        Add<CMCF_FITMRecord>(image, [](CMCF_FITMRecord& r) { r.set_ctype(2); });
    }
    void AddBandwidth(CSRAMFile& image)
    {
        // Interface 1 is added disabled with a total of 75, circuit 10 and 3 classes. Interface 2
        // is enabled with a negative total of -5, circuit 20 and 4 classes.
        for (int k = 1; k <= 2; ++k)
            Add<CBWRecord>(image,
                           [&](CBWRecord& r)
                           {
                               r.set_interfaceno(k);
                               r.set_enabled(k - 1);
                               r.set_total_bw(k == 1 ? 75 : -5);
                               r.set_circ(k * 10);
                               r.set_num_classes(k + 2);
                           });
        Add<CCLASSRecord>(image,
                          [](CCLASSRecord& r)
                          {
                              r.set_name("voice");
                              r.set_bw_percent(40);
                              r.set_circ(3);
                          });
        Add<CSRAM_PROT_ELEMENTRecord>(image,
                                      [](CSRAM_PROT_ELEMENTRecord& r)
                                      {
                                          r.set_interfaceno(1);
                                          // Fills every element slot; class k with priority k % 5
                                          // gives priorities that cycle from 0 to 4.
                                          for (WORD k = 0; k < CSRAM_PROT_ELEMENTRecord::ElementCount; ++k)
                                          {
                                              r.set_class(k, static_cast<BYTE>(k));
                                              r.set_prio(k, static_cast<BYTE>(k % 5));
                                          }
                                      });
        Add<CSRAM_FILT_ELEMENTRecord>(image,
                                      [](CSRAM_FILT_ELEMENTRecord& r)
                                      {
                                          r.set_interfaceno(2);
                                          // Classes start at 1 here, and priorities run 3, 2, 1, 0
                                          // and then repeat.
                                          for (WORD k = 0; k < CSRAM_FILT_ELEMENTRecord::ElementCount; ++k)
                                          {
                                              r.set_class(k, static_cast<BYTE>(k + 1));
                                              r.set_prio(k, static_cast<BYTE>(3 - k % 4));
                                          }
                                      });
    }
};
} // namespace

TEST_P(WanRestoralListing, Empty)
{
    auto image = MakeImage(GetParam());
    auto read = RoundTrip(*image);
    ExpectGolden(Section(*read, &CConfigListing::ListWANRestoral), "wanrestoral_empty.txt");
}

TEST_P(WanRestoralListing, Populated)
{
    auto image = MakeImage(GetParam());
    AddInterface(*image, 56);
    AddInterface(*image, 34);
    // All option bits are set; a stored 31 should list as 30 and a stored 0 as 0.
    AddGlobals(*image, 0xFFFF, 31, 0);
    // Options 0xFFFE hold every bit except bit 0, and the second pair's 0x0001 holds only bit 0.
    // The second pair also takes the largest BYTE as its secondary and the largest WORD as its
    // call back.
    AddPair(*image, 0xFFFE, 0, 1, 3, 15);
    AddPair(*image, 0x0001, 1, 255, 0, 65535);
    AddMacFilters(*image);
    AddBandwidth(*image);
    auto read = RoundTrip(*image);
    const std::string text = Section(*read, &CConfigListing::ListWANRestoral);
    ExpectGolden(text, "wanrestoral_populated.txt");
    EXPECT_NE(std::string::npos, text.find("Default Stabilization Time         = 30 [seconds]\n"));
    // Stablization is matched as the listing spells it.
    EXPECT_NE(std::string::npos, text.find("Default First Stablization Time    = 0 [seconds]\n"));
    EXPECT_NE(std::string::npos, text.find("Secondary Interface Type      = Unconfigured\n"));
    EXPECT_NE(std::string::npos, text.find("TAG(5)"));
    EXPECT_NE(std::string::npos, text.find("0-A0-C9"));
    EXPECT_NE(std::string::npos, text.find("1-2-3-4-5-6 "));
    EXPECT_EQ(std::string::npos, text.find("1-2-3-4-5-6-7"));
}

// A pair without a global record is not listed at all. The globals listing is exactly the
// not-found note followed by two blank lines.
TEST_P(WanRestoralListing, PairsWithoutGlobalsAreNotListed)
{
    auto image = MakeImage(GetParam());
    AddPair(*image, 1, 0, 1, 3, 15);
    auto read = RoundTrip(*image);
    const std::string text = Section(*read, &CConfigListing::ListWANRestoralGlobals);
    EXPECT_EQ("* No WAN Restoral Configuration Found.\n\n\n", text);
}

TEST_P(WanRestoralListing, StabilizationTimesPrintWithoutTheStoredOne)
{
    // Each pair gives a stored value and the expected text. 0 and 1 both give 0, 31 gives 30 and
    // 65535 gives 65534, so the listing subtracts one and clamps at zero.
    for (const auto& [stored, shown] :
         {std::pair<WORD, const char*>{0, "0"}, {1, "0"}, {31, "30"}, {65535, "65534"}})
    {
        auto image = MakeImage(GetParam());
        // Options 0 leave restoral disabled, which every case checks.
        AddGlobals(*image, 0, stored, stored);
        auto read = RoundTrip(*image);
        const std::string text = Section(*read, &CConfigListing::ListWANRestoralGlobals);
        EXPECT_NE(std::string::npos, text.find(std::string("= ") + shown + " [seconds]")) << stored;
        EXPECT_NE(std::string::npos, text.find("WAN Restoral                       = Disabled"));
    }
}

// Adds a filter and an item, but no enable record and no filter lists.
TEST_P(WanRestoralListing, FilterListsMissingEndTheMacGroup)
{
    auto image = MakeImage(GetParam());
    Add<CMCF_FILTRecord>(*image);
    Add<CMCF_FITMRecord>(*image);
    auto read = RoundTrip(*image);
    const std::string text = Section(*read, &CConfigListing::ListMACFiltering);
    // rfind with start position 0 can only match at index 0, so this is a starts-with check.
    EXPECT_EQ(0u, text.rfind("\n\nMAC Filtering is Disabled\n", 0));
    // Ends-with check: the note's last occurrence must finish exactly at the end of the text, with
    // no newline after it.
    EXPECT_EQ(text.size() - std::string("\n* No MAC Filter Lists Have Been Found.").size(),
              text.rfind("\n* No MAC Filter Lists Have Been Found."));
}

TEST_P(WanRestoralListing, NoPairsNoteIsFollowedByFourEmptyLines)
{
    auto image = MakeImage(GetParam());
    auto read = RoundTrip(*image);
    // The whole listing is compared, so the four newlines after the note are part of the expected
    // output.
    EXPECT_EQ("* No Primary-Secondary Pairs Defined.\n\n\n\n",
              Section(*read, &CConfigListing::ListWANRestoralPairs));
}

TEST_P(WanRestoralListing, NoProtocolRecordsNoteIsFollowedByThreeEmptyLines)
{
    auto image = MakeImage(GetParam());
    auto read = RoundTrip(*image);
    const std::string text = Section(*read, &CConfigListing::ListBandwidthProtocols);
    // Ends-with check on the note and its three newlines.
    EXPECT_EQ(text.size() - std::string("* No Protocol Types Defined.\n\n\n").size(),
              text.rfind("* No Protocol Types Defined.\n\n\n"));
}

// Names each instance Big or Little.
INSTANTIATE_TEST_SUITE_P(Models, WanRestoralListing, ::testing::Values(Model::Big, Model::Little),
                         [](const auto& info) { return info.param == Model::Big ? "Big" : "Little"; });
