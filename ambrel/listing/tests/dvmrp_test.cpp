// The DVMRP section: state and virtual interfaces.
#include "ambrel/listing/tests/listingtest.h"

#include "sram/records/dvmrp/dvmrprecords.h"

using namespace listingtest;
using testkit::Add;
using testkit::IP;

namespace
{
class DvmrpListing : public ListingTest, public ::testing::WithParamInterface<Model>
{
protected:
    // Adds one CDVVIFRecord with the given type, enabled flag, cost and threshold. Source and
    // destination are fixed, so only the type decides which address columns show.
    static void AddInterface(CSRAMFile& image, BYTE type, BYTE enabled, BYTE cost, BYTE threshold)
    {
        Add<CDVVIFRecord>(image,
                          [&](CDVVIFRecord& r)
                          {
                              r.set_type(type);
                              r.set_enabled(enabled);
                              r.set_cost(cost);
                              r.set_thresh(threshold);
                              r.set_src(IP("10.0.0.1"));
                              r.set_dst(IP("192.168.200.254"));
                          });
    }
};
} // namespace

TEST_P(DvmrpListing, Empty)
{
    auto image = MakeImage(GetParam());
    auto read = RoundTrip(*image);
    ExpectGolden(Section(*read, &CConfigListing::ListDVMRP), "dvmrp_empty.txt");
}

// CDVONRecord is added with default fields; InterfacesListedWithDVMRPOff shows the section reading
// Disabled without it. The four interfaces cover types 1, 2, 3 and 0.
TEST_P(DvmrpListing, Populated)
{
    auto image = MakeImage(GetParam());
    Add<CDVONRecord>(*image);
    AddInterface(*image, 1, 1, 1, 1);
    AddInterface(*image, 2, 0, 255, 0);
    AddInterface(*image, 3, 7, 10, 64);
    AddInterface(*image, 0, 1, 2, 3);
    auto read = RoundTrip(*image);
    ExpectGolden(Section(*read, &CConfigListing::ListDVMRP), "dvmrp_populated.txt");
}

TEST_P(DvmrpListing, TypeNamesAndAddressColumns)
{
    const struct
    {
        BYTE type;
        const char* row;
    } cases[] = {
        {1, "1      PHYINT  ON     1       1          10.0.0.1         Not Applicable"},
        {2, "1      TUNNEL  ON     1       1          10.0.0.1         192.168.200.254"},
        {3, "1      MOSPF   ON     1       1          Not Applicable   Not Applicable"},
        {0, "1              ON     1       1          10.0.0.1         192.168.200.254"},
        {4, "1              ON     1       1          10.0.0.1         192.168.200.254"},
    };
    for (const auto& c : cases)
    {
        auto image = MakeImage(GetParam());
        AddInterface(*image, c.type, 1, 1, 1);
        auto read = RoundTrip(*image);
        // LineStartingWith picks the row by its leading interface number 1 and a space.
        EXPECT_EQ(c.row, LineStartingWith(Section(*read, &CConfigListing::ListDVMRPInterfaces), "1 "))
            << int(c.type);
    }
}

TEST_P(DvmrpListing, InterfacesListedWithDVMRPOff)
{
    auto image = MakeImage(GetParam());
    AddInterface(*image, 1, 0, 255, 0);
    auto read = RoundTrip(*image);
    const std::string text = Section(*read, &CConfigListing::ListDVMRP);
    EXPECT_EQ("DVMRP is = Disabled", LineStartingWith(text, "DVMRP is"));
    EXPECT_EQ("1      PHYINT  OFF    255     0          10.0.0.1         Not Applicable",
              LineStartingWith(text, "1 "));
}

INSTANTIATE_TEST_SUITE_P(Models, DvmrpListing, ::testing::Values(Model::Big, Model::Little),
                         [](const auto& info) { return info.param == Model::Big ? "Big" : "Little"; });
