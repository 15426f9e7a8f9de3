// The line protocol's fuzz seeds, and inputs the fuzzer once found, run as a
// regression test.
#include "snmptools/pollsvc/fuzz/protocol_fuzz.h"
#include "testing/fuzz_support.h"

#include <gtest/gtest.h>

namespace
{

TEST(ProtocolFuzzSeeds, EverySeedIsHandled)
{
    const auto seeds = fuzzkit::Seeds(POLLSVC_FUZZ_SEEDS);
    ASSERT_GE(seeds.size(), 5u) << POLLSVC_FUZZ_SEEDS;
    for (const auto& [name, bytes] : seeds)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(0, FuzzAppletProtocol(bytes.data(), bytes.size()));
    }
}

} // namespace
