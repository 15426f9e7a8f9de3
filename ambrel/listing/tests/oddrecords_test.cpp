// Images with odd records (short bodies, counts beyond the entries held,
// unknown keys) list every section without fault and with printable lines.
#include "ambrel/listing/tests/listingtest.h"

using namespace listingtest;
using testkit::Bytes;
using testkit::RawRecord;

namespace
{
class OddRecords : public ListingTest, public ::testing::WithParamInterface<Model>
{
};

bool Printable(const std::string& text)
{
    for (unsigned char c : text)
        if (c != '\n' && (c < 0x20 || c == 0x7F))
            return false;
    return true;
}
} // namespace

TEST_P(OddRecords, ListSensibly)
{
    const std::string records =
        // SNMP: a one-byte header claiming 255 communities and views, a
        // community body cut inside its name, an address list of one byte,
        // views and sub-trees with lengths beyond their 48 bytes.
        RawRecord(14, 4, Bytes({1, 1, 255})) + RawRecord(14, 5, Bytes({4, 1, 0, 'a', 0x0A, 'b'})) +
        RawRecord(14, 6, Bytes({1})) + RawRecord(14, 7, std::string(40, '\x07')) +
        RawRecord(14, 8, Bytes({0, 0x81, 0x82, 0x83}) + std::string(60, '\xFF')) +
        // Boot: empty bodies, a name with a line break.
        RawRecord(4, 1, "") + RawRecord(4, 3, std::string(10, '\0') + "line\r\nbreak") + RawRecord(4, 4, "") +
        // WAN restoral, MAC filtering and bandwidth reservation with short bodies.
        RawRecord(12, 75, Bytes({1})) + RawRecord(12, 76, Bytes({0, 1, 200})) +
        RawRecord(12, 81, Bytes({9})) + RawRecord(12, 83, Bytes({1, 1})) + RawRecord(12, 82, Bytes({1})) +
        RawRecord(12, 84, Bytes({1, 200})) + RawRecord(12, 61, Bytes({0, 0, 0})) + RawRecord(12, 62, "") +
        RawRecord(12, 63, Bytes({0, 0, 0, 1, 9})) + RawRecord(12, 64, std::string(300, '\x05')) +
        // Tollwise with short profiles, circuits and budgets.
        RawRecord(12, 106, Bytes({1, 0, 0, 5})) + RawRecord(12, 107, Bytes({0, 1, 1, 1, 1})) +
        RawRecord(52, 1, Bytes({0, 0, 0, 0, 0, 0, 0, 0x1F})) + RawRecord(52, 2, "") +
        // Keys no record class claims, and an interface record of one byte.
        RawRecord(250, 250, "unknown") + RawRecord(3, 1, Bytes({0x80}));
    for (bool endMarker : {true, false})
    {
        auto image = RawImage(GetParam(), records, endMarker);
        EXPECT_GT(image->GetRecordCount(), 20u);
        CConfigListing listing;
        listing.Generate(image.get(), "MULTIPROTOCOL");
        const std::string text = Text(listing);
        EXPECT_TRUE(Printable(text));
        EXPECT_NE(std::string::npos, text.find("EXTRA COMMANDS SCRIPT"));
        EXPECT_NE(std::string::npos, text.find("line..break"));
    }
}

INSTANTIATE_TEST_SUITE_P(Models, OddRecords, ::testing::Values(Model::Big, Model::Little),
                         [](const auto& info) { return info.param == Model::Big ? "Big" : "Little"; });
