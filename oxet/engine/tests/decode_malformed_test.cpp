// Malformed input for every packet type: empty data, one byte, all zeros, all
// ones, and every test frame cut at each length, brief and verbose, with and
// without a level range. Each case must end with what was decoded, a report
// or a dump (the sanitizer builds check the reads), and none may hang: a
// watchdog ends the test when one case runs for too long.
#include "decode_test_support.h"

#include <atomic>
#include <chrono>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace oxet_test
{
namespace
{

// Aborts the process when one case runs longer than the limit.
class Watchdog
{
public:
    explicit Watchdog(std::chrono::seconds limit) : m_limit(limit), m_thread([this] { Watch(); }) {}
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    void Start(std::string what)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_case = std::move(what);
        ++m_count;
    }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_done)
        {
            unsigned long seen = m_count;
            if (m_wake.wait_for(lock, m_limit, [&] { return m_done || m_count != seen; }))
            {
                continue;
            }
            std::fprintf(stderr, "decode case ran longer than %lld s: %s\n",
                         static_cast<long long>(m_limit.count()), m_case.c_str());
            std::abort();
        }
    }

    std::chrono::seconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::string m_case;
    unsigned long m_count = 0;
    bool m_done = false;
    std::thread m_thread;
};

struct LevelRange
{
    const char* name; // nullptr: the default range
    std::uint16_t low = 1;
    std::uint16_t high = 65534;
};

std::vector<LevelRange> Ranges()
{
    std::vector<LevelRange> ranges{{nullptr}};
    for (const char* name : {"IP", "DATALINK+", "ICC-"})
    {
        LevelRange range{name};
        EXPECT_EQ(1, protocol_level_lookup(name, &range.low, &range.high)) << name;
        ranges.push_back(range);
    }
    return ranges;
}

bool HexDumpLine(const std::string& line)
{
    bool digit = false;
    for (char character : line)
    {
        if (std::isxdigit(static_cast<unsigned char>(character)))
        {
            digit = true;
        }
        else if (character != ' ')
        {
            return false;
        }
    }
    return digit;
}

// One case: the record comes back unchanged (DecodeLines checks), what is
// left is no more than the data, and bytes left over end the output as a dump.
void CheckCase(Watchdog& watchdog, const decode_table_t* table, const Frame& frame, std::size_t length,
               bool verbose, const LevelRange& range)
{
    std::string what = frame.source + " as " + (table != nullptr ? table->name : "(none)") + " cut at " +
                       std::to_string(length) + (verbose ? " verbose" : " brief") + " -p " +
                       (range.name != nullptr ? range.name : "(default)");
    watchdog.Start(what);
    DecodeSetup setup;
    setup.verbose = verbose;
    setup.low = range.low;
    setup.high = range.high;
    setup.word0 = frame.words[0];
    setup.word1 = frame.words[1];
    setup.word2 = frame.words[2];
    Bytes data(frame.data.begin(), frame.data.begin() + static_cast<std::ptrdiff_t>(length));
    Decoded decoded = DecodeLines(table, data, setup);
    ASSERT_LE(decoded.rest, data.size()) << what;
    if (decoded.rest != 0)
    {
        ASSERT_FALSE(decoded.lines.empty()) << what;
        EXPECT_TRUE(HexDumpLine(decoded.lines.back()))
            << what << ": ends with \"" << decoded.lines.back() << "\"";
    }
}

TEST(DecodeMalformed, FixedInputsUnderEveryPacketType)
{
    Watchdog watchdog(std::chrono::seconds(20));
    std::vector<LevelRange> ranges = Ranges();
    Frame fixed[5];
    fixed[0].source = "empty";
    fixed[1].source = "one byte";
    fixed[1].data = {0x5A};
    fixed[2].source = "zeros";
    fixed[2].data.assign(256, 0x00);
    fixed[3].source = "ones";
    fixed[3].data.assign(256, 0xFF);
    fixed[4].source = "ones with every record word set";
    fixed[4].data.assign(256, 0xFF);
    fixed[4].words[0] = fixed[4].words[1] = fixed[4].words[2] = 0xFFFFFFFF;
    for (int index = 0; index < OXET_PACKET_TYPE_COUNT; ++index)
    {
        for (const Frame& frame : fixed)
        {
            for (bool verbose : {false, true})
            {
                for (const LevelRange& range : ranges)
                {
                    CheckCase(watchdog, packet_type_root(index), frame, frame.data.size(), verbose, range);
                }
            }
        }
    }
}

TEST(DecodeMalformed, EveryTestFrameCutAtEachLength)
{
    Watchdog watchdog(std::chrono::seconds(20));
    std::vector<LevelRange> ranges = Ranges();
    std::vector<Frame> frames = LoadFrames();
    ASSERT_FALSE(frames.empty());
    for (const Frame& frame : frames)
    {
        const decode_table_t* table = packet_type_lookup(frame.type.c_str(), nullptr);
        for (std::size_t length = 0; length <= frame.data.size(); ++length)
        {
            for (bool verbose : {false, true})
            {
                for (const LevelRange& range : ranges)
                {
                    CheckCase(watchdog, table, frame, length, verbose, range);
                }
            }
        }
    }
}

} // namespace
} // namespace oxet_test
