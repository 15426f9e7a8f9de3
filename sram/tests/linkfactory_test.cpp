// The bridging, WAN option, X.25, budget and profile records in the factory's
// table, and what each of them does with bodies that are malformed.
#include "sram/tests/linkrecordtest.h"

#include <algorithm>
#include <vector>

using namespace linktest;

namespace
{
// Pairs one block number with the record numbers that the factory should build classes for in that
// block.
struct BlockKeys
{
    BYTE block;
    std::vector<BYTE> records;
};

// Block 15 gets every record from 1 to 45, so the four blocks hold 22 + 15 + 45 + 4 = 86 keys, the
// count checked at the end of the next test.
std::vector<BlockKeys> LinkKeys()
{
    std::vector<BYTE> x25;
    for (BYTE record = 1; record <= 45; ++record)
        x25.push_back(record);
    return {
        {13, {15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 30, 34, 51, 52, 53, 54, 56, 58}},
        {12, {61, 62, 63, 64, 70, 71, 75, 76, 81, 82, 83, 84, 90, 106, 107}},
        {15, x25},
        {52, {1, 2, 3, 4}},
    };
}

TEST(LinkRecordFactory, EveryKeyMakesItsClass)
{
    const std::vector<WORD> keys = SRAMFactoryKeys();
    std::size_t count = 0;
    for (const BlockKeys& block : LinkKeys())
    {
        for (BYTE record : block.records)
        {
            SCOPED_TRACE(testing::Message() << int(block.block) << "/" << int(record));
            ++count;
            // The factory key packs block and record into one word, so 13/15 becomes 13 * 256 + 15
            // = 3343; binary_search answers correctly only if the key list is in ascending order.
            EXPECT_TRUE(std::binary_search(keys.begin(), keys.end(), WORD(block.block * 256 + record)));
            std::unique_ptr<CSRAMRecord> made(CSRAMRecord::CreateRecord(block.block, record));
            ASSERT_NE(nullptr, made);
            EXPECT_EQ(block.block, made->GetBlockNum());
            EXPECT_EQ(record, made->GetRecordNum());
            // Every header line names the numbers of the class.
            CString numbers;
            numbers.Format("(%d)", record);
            const std::string listing = Listing(*made);
            // The listing must begin with a newline, and its header runs up to the next newline;
            // that header must contain the record number in parentheses, such as "(15)" for 13/15.
            EXPECT_EQ(0u, listing.find('\n'));
            EXPECT_NE(std::string::npos, listing.substr(0, listing.find('\n', 1)).find(std::string(numbers)));
        }
    }
    EXPECT_EQ(86u, count);
}

class MalformedBodyTest : public ::testing::TestWithParam<ModelCase>
{
};

// Runs every malformed-body case once per byte order, and the test names take the model's suffix.
INSTANTIATE_TEST_SUITE_P(ByteOrders, MalformedBodyTest, ::testing::Values(kBigModel, kLittleModel),
                         ModelName);

// Bodies cut short, overlong, or filled with 0xFF: each record decodes
// without reading past its bytes, reports the mismatch, prints and encodes
// again.
TEST_P(MalformedBodyTest, OddBodiesNeverCrash)
{
    CSRAMFile image;
    image.SetRouterModel(GetParam().model());
    const std::string bodies[] = {std::string(), std::string(3, '\xFF'), std::string(301, '\xFF'),
                                  std::string(4000, '\x01')};
    for (const BlockKeys& block : LinkKeys())
    {
        for (BYTE record : block.records)
        {
            std::unique_ptr<CSRAMRecord> made(CSRAMRecord::CreateRecord(block.block, record));
            // Field widths come from the image's router model, so the record must belong to the
            // image before it is encoded.
            made->SetFile(&image);
            // The encoded size minus the six header bytes is the body length that the default
            // record writes.
            const std::size_t regular = Encode(*made).size() - 6;
            for (const std::string& body : bodies)
            {
                SCOPED_TRACE(testing::Message()
                             << int(block.block) << "/" << int(record) << " body " << body.size());
                RawBytes raw(RawRecord(block.block, record, body));
                std::unique_ptr<CSRAMRecord> decoded(CSRAMRecord::DecodeRecord(raw, &image));
                ASSERT_NE(nullptr, decoded);
                // Only bodies shorter than the regular size must report a length error.
                if (body.size() < regular)
                {
                    EXPECT_NE("", std::string(decoded->GetLengthError()));
                }
                EXPECT_FALSE(Listing(*decoded).empty());
                EXPECT_GE(Encode(*decoded).size(), 6u);
            }
        }
    }
}

} // namespace
