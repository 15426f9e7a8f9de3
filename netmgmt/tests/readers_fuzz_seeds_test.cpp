// The kept seeds of the file readers' fuzz programs (MIB text, compiled MIB,
// party files), and inputs the fuzzers once found, run as a regression test.
#include "netmgmt/fuzz/readers_fuzz.h"
#include "testing/fuzz_support.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(ReaderFuzzSeeds, EverySeedOfEveryReaderIsHandled)
{
    const struct
    {
        const char* seeds;
        int (*check)(const std::uint8_t*, std::size_t);
    } readers[] = {
        {"mib-text-seeds", FuzzMibText},
        {"mib-file-seeds", FuzzCompiledMib},
        {"party-files-seeds", FuzzPartyFiles},
    };
    for (const auto& reader : readers)
    {
        const auto seeds = fuzzkit::Seeds(std::string(NETMGMT_READER_SEEDS) + "/" + reader.seeds);
        EXPECT_GE(seeds.size(), 3u) << reader.seeds;
        for (const auto& [name, bytes] : seeds)
        {
            SCOPED_TRACE(std::string(reader.seeds) + "/" + name);
            EXPECT_EQ(0, reader.check(bytes.data(), bytes.size()));
        }
    }
}

} // namespace
