// The archive reader's fuzz seeds, and inputs the fuzzer once found, run as a
// regression test.
#include "platform/afx/fuzz/archive_fuzz.h"
#include "testing/fuzz_support.h"

#include <gtest/gtest.h>

namespace
{

TEST(ArchiveFuzzSeeds, EverySeedIsHandled)
{
    const auto seeds = fuzzkit::Seeds(AFX_FUZZ_SEEDS);
    ASSERT_GE(seeds.size(), 6u) << AFX_FUZZ_SEEDS;
    for (const auto& [name, bytes] : seeds)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(0, FuzzArchive(bytes.data(), bytes.size()));
    }
}

} // namespace
