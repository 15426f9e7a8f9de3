// The parser's fuzz seeds, and inputs the fuzzer once found, run as a regression test.
#include "netmgmt/tests/test_support.h"

#include <filesystem>
#include <fstream>
#include <iterator>

// Entry point of the fuzz target, linked into this test so every seed runs through the same code
// the fuzzer drives.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace
{

TEST(FuzzSeeds, EverySeedIsHandled)
{
    // NETMGMT_FUZZ_SEEDS must name a directory; if it is missing, the test fails here instead of
    // passing with no files.
    std::filesystem::path directory = NETMGMT_FUZZ_SEEDS;
    ASSERT_TRUE(std::filesystem::is_directory(directory)) << directory;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
    {
        if (!entry.is_regular_file())
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        Bytes data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The entry point is expected to return 0 for every input it handles.
        EXPECT_EQ(LLVMFuzzerTestOneInput(data.data(), data.size()), 0);
        ++count;
    }
    // At least ten seeds must run, so an emptied or wrong directory fails the test.
    EXPECT_GE(count, 10);
}

} // namespace
