// Every kept seed of the image reader's fuzz target lists without fault.
#include "ambrel/listing/fuzz/list_image_fuzz.h"

#include "testing/files.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(ListingFuzzSeeds, EverySeedLists)
{
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(LISTING_FUZZ_SEEDS))
    {
        const std::string bytes = testkit::ReadFileBytes(entry.path().string());
        EXPECT_EQ("", CheckListingBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
            << entry.path().filename();
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
}
