// Trace decoding speed. From the decoder tests' frames (oxet/engine/tests/frames) it writes
// 1,000,000-record analysis files (one per packet type, in the frames' proportions) and runs the
// oxet program over them, verbose and brief, to an -o file; the frames that the packet analyser
// also decodes go into pcap files of as many packets, read with `tshark -r -V` (a full tree)
// and plain `tshark -r`. Prints the times and the ratios oxet/tshark (below 1: oxet is faster).
// Then Google Benchmark measures decode_record itself, brief and verbose, over the same frames.
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/oxet_internal.h"
#include "oxet/engine/tests/frames_file.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// RECORDS is the record count of each set of analysis files and also the packet count for tshark.
constexpr int RECORDS = 1000000;

using oxet_frames::Frame;

std::vector<Frame> LoadFrames()
{
    // OXET_BENCH_FRAMES is a path supplied at build time.
    return oxet_frames::ReadFrames(OXET_BENCH_FRAMES);
}

// PutWord writes little-endian, so 0x0100 becomes the bytes 00 01 00 00. It needs at + 4 <=
// out.size().
void PutWord(std::string& out, std::size_t at, std::uint32_t value)
{
    for (int index = 0; index < 4; ++index)
    {
        out[at + static_cast<std::size_t>(index)] = static_cast<char>(value >> (8 * index));
    }
}

// One trace record as the analysis file keeps it: the 68-byte header, then the data.
std::string Record(const Frame& frame, std::uint32_t sequence)
{
    // The words at 0, 4 and 8 are fixed, and the sequence sits at offset 45, unaligned. The data
    // length is stored twice, at 49 and 51, as 16-bit little-endian, so lengths above 65535 keep
    // only their low 16 bits. frame.words 2, 0 and 1 go to 56, 60 and 64.
    std::string record(68, '\0');
    PutWord(record, 0, 8);
    PutWord(record, 4, 0x0100);
    PutWord(record, 8, 1);
    PutWord(record, 45, sequence);
    std::uint32_t length = static_cast<std::uint32_t>(frame.data.size());
    record[49] = static_cast<char>(length), record[50] = static_cast<char>(length >> 8);
    record[51] = static_cast<char>(length), record[52] = static_cast<char>(length >> 8);
    PutWord(record, 56, frame.words[2]);
    PutWord(record, 60, frame.words[0]);
    PutWord(record, 64, frame.words[1]);
    record.append(frame.data.begin(), frame.data.end());
    return record;
}

// The time includes shell startup. A nonzero status is printed, but the time is still returned and
// added to the totals.
double Seconds(const std::string& command)
{
    auto start = std::chrono::steady_clock::now();
    int status = std::system(command.c_str());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (status != 0)
    {
        std::printf("  (failed: %s)\n", command.c_str());
    }
    return seconds;
}

// main sets this from argv[0], so the oxet program is expected next to this benchmark.
std::string g_programDirectory;

// The comparison with the packet analyser, printed before the micro-benchmarks.
void CompareWithTheAnalyser()
{
    std::vector<Frame> frames = LoadFrames();
    // Returning here avoids the modulo by frames.size() below when there are no frames.
    if (frames.empty())
    {
        std::printf("no frames in %s\n", OXET_BENCH_FRAMES);
        return;
    }
    std::string directory =
        std::filesystem::temp_directory_path() / ("oxet-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    std::string oxet = g_programDirectory + "/oxet";

    // Analysis files per packet type, and pcap text per link type for the analyser's frames.
    std::map<std::string, std::string> analysis;
    std::map<int, std::string> pcapText;
    // These pointers point into frames, which lives until this function returns.
    std::vector<const Frame*> linked;
    for (const Frame& frame : frames)
    {
        if (frame.link >= 0)
        {
            linked.push_back(&frame);
        }
    }
    for (int index = 0; index < RECORDS; ++index)
    {
        // Frames are taken round robin: with three frames, record i uses frame i % 3. Each packet
        // type therefore gets records in proportion to its frames, appended to one file per type,
        // with sequences counted from 1.
        const Frame& frame = frames[static_cast<std::size_t>(index) % frames.size()];
        analysis[frame.type] += Record(frame, static_cast<std::uint32_t>(index + 1));
    }
    std::map<std::string, std::string> linkedAnalysis;
    // This second set cycles only through the linked frames, for the same number of records as the
    // analyser's packets.
    for (int index = 0; !linked.empty() && index < RECORDS; ++index)
    {
        const Frame& frame = *linked[static_cast<std::size_t>(index) % linked.size()];
        linkedAnalysis[frame.type] += Record(frame, static_cast<std::uint32_t>(index + 1));
        std::string& text = pcapText[frame.link];
        // Each pcap text line is a text2pcap hex dump line: offset 000000, then " xx" per byte, so
        // each line starts a new packet. pair holds the space, two digits and the NUL.
        text += "000000";
        char pair[4];
        for (std::uint8_t byte : frame.data)
        {
            std::snprintf(pair, sizeof pair, " %02x", byte);
            text += pair;
        }
        text += '\n';
    }
    // For each type, the file is written and oxet runs with -T set to that type; out.lis is
    // overwritten every time and the times are summed. An empty mode gives the brief run.
    auto runOxet = [&](const std::map<std::string, std::string>& files, const char* mode)
    {
        double total = 0;
        for (const auto& [type, content] : files)
        {
            std::string path = directory + "/" + type + ".dat";
            std::ofstream(path, std::ios::binary) << content;
            total += Seconds(oxet + " -a " + mode + " -T " + type + " -o " + directory + "/out.lis " + path +
                             " >/dev/null 2>&1");
        }
        return total;
    };
    // The order in which C++ evaluates the two runOxet calls is unspecified. Both finish before
    // the line is printed.
    std::printf("oxet over %d records of all %zu test frames: verbose %.3f s, brief %.3f s\n", RECORDS,
                frames.size(), runOxet(analysis, "-v"), runOxet(analysis, ""));
    // A short replay ends as soon as its run has: the best of five runs over five records.
    {
        std::string shortFile;
        for (int index = 0; index < 5; ++index)
            shortFile += Record(frames[static_cast<std::size_t>(index) % frames.size()],
                                static_cast<std::uint32_t>(index + 1));
        std::string path = directory + "/short.dat";
        std::ofstream(path, std::ios::binary) << shortFile;
        double best = 1e9;
        // The minimum is taken, not the median, so the figure reflects the fastest of the five
        // starts.
        for (int run = 0; run < 5; ++run)
            best = std::min(
                best, Seconds(oxet + " -a -o " + directory + "/short.lis " + path + " >/dev/null 2>&1"));
        std::printf("oxet -a over 5 records: %.1f ms wall (target: well under 100 ms)\n", best * 1000);
    }
    if (linked.empty())
    {
        std::printf("no test frame has a pcap link type: no comparison with the packet analyser\n");
        return;
    }
    if (std::system("command -v tshark >/dev/null 2>&1 && command -v text2pcap >/dev/null 2>&1") != 0)
    {
        std::printf("tshark or text2pcap not installed (scripts/setup installs them): no comparison\n");
        return;
    }
    double oxetVerbose = runOxet(linkedAnalysis, "-v");
    double oxetBrief = runOxet(linkedAnalysis, "");
    double tsharkVerbose = 0;
    double tsharkPlain = 0;
    for (const auto& [link, text] : pcapText)
    {
        std::string textPath = directory + "/link" + std::to_string(link) + ".txt";
        std::string pcap = directory + "/link" + std::to_string(link) + ".pcap";
        std::ofstream(textPath) << text;
        // text2pcap's -l sets the file's link type. Its conversion time is not counted.
        Seconds("text2pcap -q -l " + std::to_string(link) + " " + textPath + " " + pcap + " >/dev/null 2>&1");
        tsharkVerbose += Seconds("tshark -n -r " + pcap + " -V >/dev/null 2>&1");
        tsharkPlain += Seconds("tshark -n -r " + pcap + " >/dev/null 2>&1");
    }
    std::printf("the %zu frames the analyser decodes, %d packets:\n", linked.size(), RECORDS);
    std::printf("  oxet -a -v   %8.3f s    tshark -r -V  %8.3f s    ratio %.3f\n", oxetVerbose, tsharkVerbose,
                oxetVerbose / tsharkVerbose);
    std::printf("  oxet -a      %8.3f s    tshark -r     %8.3f s    ratio %.3f\n", oxetBrief, tsharkPlain,
                oxetBrief / tsharkPlain);
    std::filesystem::remove_all(directory);
}

// CountLine adds each line's length to the size_t behind sink, so the decoder's output work is
// kept but nothing is printed.
int CountLine(void* sink, const char* line)
{
    *static_cast<std::size_t*>(sink) += std::char_traits<char>::length(line);
    return 1;
}

void DecodeFrames(benchmark::State& state, bool verbose)
{
    // Being static, the frames are read once and shared by both benchmarks.
    static const std::vector<Frame> frames = LoadFrames();
    std::size_t written = 0;
    decode_options_t options;
    options.emit = CountLine;
    options.sink = &written;
    options.verbose = verbose;
    std::int64_t records = 0;
    for (auto _ : state)
    {
        for (const Frame& frame : frames)
        {
            // The table lookup runs for every frame on every iteration, so its cost is part of the
            // timing.
            options.table = packet_type_lookup(frame.type.c_str(), nullptr);
            decode_record(
                {frame.data.data(), frame.data.size(), frame.words[0], frame.words[1], frame.words[2]},
                options);
        }
        records += static_cast<std::int64_t>(frames.size());
    }
    benchmark::DoNotOptimize(written);
    // kIsRate divides the record total by the elapsed time, which gives records per second.
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}

void BM_DecodeBrief(benchmark::State& state)
{
    DecodeFrames(state, false);
}
BENCHMARK(BM_DecodeBrief);

void BM_DecodeVerbose(benchmark::State& state)
{
    DecodeFrames(state, true);
}
BENCHMARK(BM_DecodeVerbose);

} // namespace

int main(int argc, char** argv)
{
    // argv[0] without a slash gives an empty parent path, which becomes ".".
    g_programDirectory = std::filesystem::path(argv[0]).parent_path().string();
    if (g_programDirectory.empty())
    {
        g_programDirectory = ".";
    }
    // The comparison runs before benchmark::Initialize, so it runs whatever benchmark flags are
    // passed.
    CompareWithTheAnalyser();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
