// The INI-file and registry-file readers' fuzz seeds, and inputs the fuzzer
// once found, run as a regression test.
#include "platform/win/fuzz/win_fuzz.h"
#include "platform/win/registry.h"
#include "testing/fuzz_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

struct FuzzCase
{
    const char* directory;
    int (*check)(const std::uint8_t*, std::size_t);
};

TEST(WinFuzzSeeds, EverySeedIsHandled)
{
    // The registry check names its own registry file; the test's is kept.
    const std::string registry = win::RegistryFilePath();
    for (const FuzzCase& entry :
         {FuzzCase{"profile", FuzzProfileFile}, FuzzCase{"registry", FuzzRegistryFile}})
    {
        SCOPED_TRACE(entry.directory);
        const auto seeds = fuzzkit::Seeds(std::string(WIN_FUZZ_SEEDS) + "/" + entry.directory);
        EXPECT_GE(seeds.size(), 3u);
        for (const auto& [name, bytes] : seeds)
        {
            SCOPED_TRACE(name);
            EXPECT_EQ(0, entry.check(bytes.data(), bytes.size()));
        }
    }
    ::setenv("ROUTERCONFIG_REGISTRY", registry.c_str(), 1);
}

} // namespace
