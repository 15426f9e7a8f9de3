// The definition file reader's fuzz seeds, and inputs the fuzzer once found,
// run as a regression test.
#include "hwcatalog/fuzz/catalogue_fuzz.h"
#include "testing/fuzz_support.h"

#include <gtest/gtest.h>

namespace
{

TEST(CatalogueFuzzSeeds, EverySeedIsHandled)
{
    const auto seeds = fuzzkit::Seeds(HWCATALOG_FUZZ_SEEDS);
    ASSERT_GE(seeds.size(), 4u) << HWCATALOG_FUZZ_SEEDS;
    for (const auto& [name, bytes] : seeds)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(0, FuzzCatalogue(bytes.data(), bytes.size()));
    }
}

} // namespace
