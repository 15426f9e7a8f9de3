// The command line's fuzz seeds, and inputs the fuzzer once found, run as a
// regression test.
#include "cmdlink/fuzz/commandline_fuzz.h"
#include "testing/fuzz_support.h"

#include <gtest/gtest.h>

namespace
{

TEST(CommandLineFuzzSeeds, EverySeedIsHandled)
{
    const auto seeds = fuzzkit::Seeds(CMDLINK_FUZZ_SEEDS);
    ASSERT_GE(seeds.size(), 10u) << CMDLINK_FUZZ_SEEDS;
    for (const auto& [name, bytes] : seeds)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(0, FuzzCommandLine(bytes.data(), bytes.size()));
    }
}

} // namespace
