// The servers' fuzz seeds, and inputs the fuzzer once found, run as a
// regression test.
#include "bootserve/fuzz/bootini_fuzz.h"
#include "bootserve/fuzz/server_fuzz.h"
#include "testing/fuzz_support.h"

#include <gtest/gtest.h>

namespace
{

// FuzzBootServers must return 0 for every seed. ShutDown runs once after all seeds, so server
// state carries from one seed to the next.
TEST(ServerFuzzSeeds, EverySeedIsHandled)
{
    const auto seeds = fuzzkit::Seeds(BOOTSERVE_FUZZ_SEEDS);
    // At least six seeds must be found; the message shows the searched directory when fewer were
    // read.
    ASSERT_GE(seeds.size(), 6u) << BOOTSERVE_FUZZ_SEEDS;
    for (const auto& [name, bytes] : seeds)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(0, FuzzBootServers(bytes.data(), bytes.size()));
    }
    FuzzBootServersShutDown();
}

TEST(BootIniFuzzSeeds, EverySeedIsHandled)
{
    const auto seeds = fuzzkit::Seeds(BOOTSERVE_BOOTINI_SEEDS);
    // At least five INI seeds are required, each expected to return 0.
    ASSERT_GE(seeds.size(), 5u) << BOOTSERVE_BOOTINI_SEEDS;
    for (const auto& [name, bytes] : seeds)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(0, FuzzBootIni(bytes.data(), bytes.size()));
    }
}

} // namespace
