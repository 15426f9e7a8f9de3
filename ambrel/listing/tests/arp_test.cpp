// The ARP section: refresh settings and multicast tunnel groups.
#include "ambrel/listing/tests/listingtest.h"

#include "sram/records/srt/arprecords.h"

using namespace listingtest;
using testkit::Add;
using testkit::IP;

namespace
{
// Fixture for the ARP listing tests, parameterised over Model, so each TEST_P below runs once for
// each value given in INSTANTIATE_TEST_SUITE_P at the end of the file (Big and Little).
class ArpListing : public ListingTest, public ::testing::WithParamInterface<Model>
{
protected:
    // Adds one tunnel-group record holding only a type and a group number. The listing numbers
    // group rows from 1, so a single group added here appears as row "1" (see GroupRowColumns).
    static void AddGroup(CSRAMFile& image, BYTE type, BYTE number)
    {
        Add<CTNLGRPRecord>(image,
                           [&](CTNLGRPRecord& r)
                           {
                               r.set_type(type);
                               r.set_groupno(number);
                           });
    }
    // Adds the auto-refresh record. The enabled word is passed through unchanged so that values
    // other than 0 and 1 can be tested.
    static void AddAutoRefresh(CSRAMFile& image, WORD enabled)
    {
        Add<CAUTORRecord>(image, [&](CAUTORRecord& r) { r.set_enabled(enabled); });
    }
};
} // namespace

TEST_P(ArpListing, Empty)
{
    auto image = MakeImage(GetParam());
    // The section is listed from the image RoundTrip returns, not from the one built above, so the
    // golden text reflects what was read back.
    auto read = RoundTrip(*image);
    ExpectGolden(Section(*read, &CConfigListing::ListARP), "arp_empty.txt");
}

TEST_P(ArpListing, Populated)
{
    auto image = MakeImage(GetParam());
    // The largest 16-bit timeout, types 0 to 4 and 200, and group numbers from 0 to 255 are fixed
    // here only through the golden file, so any change in how they print shows up as a golden
    // diff.
    Add<CRFTIMRecord>(*image, [](CRFTIMRecord& r) { r.set_timeval(65535); });
    AddAutoRefresh(*image, 1);
    Add<CMBASERecord>(*image, [](CMBASERecord& r) { r.set_i_lwrd(IP("239.1.2.0")); });
    AddGroup(*image, 0, 0);
    AddGroup(*image, 1, 12);
    AddGroup(*image, 2, 7);
    AddGroup(*image, 3, 255);
    AddGroup(*image, 4, 1);
    AddGroup(*image, 200, 2);
    auto read = RoundTrip(*image);
    ExpectGolden(Section(*read, &CConfigListing::ListARP), "arp_populated.txt");
}

TEST_P(ArpListing, AutoRefreshIsOnOnlyForOne)
{
    // Each case pairs a stored word with the word the listing must print. Both 2 and 256 must
    // print "Disabled", so a test for nonzero would fail this case.
    const struct
    {
        WORD enabled;
        const char* expected;
    } cases[] = {{0, "Disabled"}, {1, "Enabled"}, {2, "Disabled"}, {256, "Disabled"}};
    for (const auto& c : cases)
    {
        auto image = MakeImage(GetParam());
        AddAutoRefresh(*image, c.enabled);
        auto read = RoundTrip(*image);
        // The expected line pads "Auto Refresh" to 20 characters before "= ". Streaming c.enabled
        // tags any failure with the value under test.
        EXPECT_EQ(std::string("Auto Refresh        = ") + c.expected,
                  LineStartingWith(Section(*read, &CConfigListing::ListARPRefresh), "Auto Refresh"))
            << c.enabled;
    }
}

TEST_P(ArpListing, RefreshTimeoutZeroPrintsZero)
{
    auto image = MakeImage(GetParam());
    Add<CRFTIMRecord>(*image, [](CRFTIMRecord& r) { r.set_timeval(0); });
    auto read = RoundTrip(*image);
    // A zero timeout still prints its number rather than a placeholder.
    EXPECT_EQ("Refresh Timeout     = 0",
              LineStartingWith(Section(*read, &CConfigListing::ListARPRefresh), "Refresh Timeout"));
}

TEST_P(ArpListing, GroupRowColumns)
{
    auto image = MakeImage(GetParam());
    AddGroup(*image, 2, 7);
    auto read = RoundTrip(*image);
    // Row layout: the index is padded to 10 columns and the type word to 20, then the group number
    // follows. Type 2 lists as "Client".
    EXPECT_EQ("1         Client              7",
              LineStartingWith(Section(*read, &CConfigListing::ListARPTunnelGroups), "1 "));
}

TEST_P(ArpListing, ShortGroupRecordsList)
{
    // A group body of one byte, then one of none: the missing fields read 0.
    const std::string records = testkit::RawRecord(13, 12, testkit::Bytes({9})) +
                                testkit::RawRecord(13, 12, "") + testkit::RawRecord(13, 1, "") +
                                testkit::RawRecord(13, 11, testkit::Bytes({10}));
    // RawImage builds the image straight from these bytes, without RoundTrip, so the short bodies
    // reach the listing exactly as written.
    auto image = RawImage(GetParam(), records);
    const std::string text = Section(*image, &CConfigListing::ListARP);
    // The one-byte body supplies the group number 9 and leaves the type missing, which prints
    // "None". The empty body prints "None" and 0.
    EXPECT_EQ("1         None                9", LineStartingWith(text, "1 "));
    EXPECT_EQ("2         None                0", LineStartingWith(text, "2 "));
    EXPECT_EQ("Refresh Timeout     = 0", LineStartingWith(text, "Refresh Timeout"));
}

// The name generator gives each instantiation a readable suffix, Big or Little, instead of a
// numeric index.
INSTANTIATE_TEST_SUITE_P(Models, ArpListing, ::testing::Values(Model::Big, Model::Little),
                         [](const auto& info) { return info.param == Model::Big ? "Big" : "Little"; });
