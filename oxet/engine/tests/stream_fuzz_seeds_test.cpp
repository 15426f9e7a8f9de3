// The fuzz seeds of the trace input readers and of the definition files, and
// inputs the fuzzers once found, run as a regression test.
#include "oxet/engine/fuzz/definitions_fuzz.h"
#include "oxet/engine/fuzz/stream_fuzz.h"
#include "testing/fuzz_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{

// Keeps an environment variable's value and puts it back.
class KeptEnvironment
{
public:
    // Saves the variable's current value, or that it was unset, so the destructor can restore it.
    // Whatever the test body does to the variable therefore does not leak into later tests in the
    // same process.
    explicit KeptEnvironment(const char* name) : m_name(name)
    {
        if (const char* value = std::getenv(name))
            m_value = value;
    }
    ~KeptEnvironment()
    {
        // A variable that was unset at construction is unset again rather than set to an empty
        // string.
        if (m_value)
            ::setenv(m_name, m_value->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    KeptEnvironment(const KeptEnvironment&) = delete;
    KeptEnvironment& operator=(const KeptEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object. Every caller here passes a
    // string literal.
    const char* m_name;
    std::optional<std::string> m_value;
};

TEST(StreamFuzzSeeds, EverySeedIsHandled)
{
    KeptEnvironment names("OXET_NAMES");
    const auto seeds = fuzzkit::Seeds(OXET_STREAM_FUZZ_SEEDS);
    // Fails before the loop when fewer seeds are found, so an empty or misplaced seed location
    // cannot pass without running anything. The message prints that location.
    ASSERT_GE(seeds.size(), 6u) << OXET_STREAM_FUZZ_SEEDS;
    for (const auto& [name, bytes] : seeds)
    {
        SCOPED_TRACE(name);
        ::testing::internal::CaptureStdout();
        // Anything the fuzz entry point prints is captured and thrown away, which keeps the test
        // log short. A nonzero result fails the test, and the scoped trace names the seed.
        const int result = FuzzTraceStream(bytes.data(), bytes.size());
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(0, result);
    }
}

TEST(DefinitionsFuzzSeeds, EverySeedIsHandled)
{
    // Each of the five variables is restored when the array is destroyed at the end of the test.
    KeptEnvironment kept[] = {KeptEnvironment("OXET_TRACEPOINTS"), KeptEnvironment("OXET_EVENTS"),
                              KeptEnvironment("OXET_EVENTS_000"), KeptEnvironment("OXET_NAMES"),
                              KeptEnvironment("OXET_LOCAL_NAMES")};
    const auto seeds = fuzzkit::Seeds(OXET_DEFINITIONS_FUZZ_SEEDS);
    ASSERT_GE(seeds.size(), 4u) << OXET_DEFINITIONS_FUZZ_SEEDS;
    for (const auto& [name, bytes] : seeds)
    {
        SCOPED_TRACE(name);
        ::testing::internal::CaptureStdout();
        const int result = FuzzDefinitionFiles(bytes.data(), bytes.size());
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(0, result);
    }
}

} // namespace
