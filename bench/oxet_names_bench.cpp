// Loading a names file with a manuf-sized EthernetOUIs section (50,000 lines,
// in the order of the analyser's manuf file: ascending, with a few lines out
// of order and some keys defined twice) against only reading the same file
// line by line. Prints both times and their ratio; the load must stay well
// under a second.
#include "oxet/engine/oxet_internal.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{

constexpr int LINES = 50000;

std::string g_path;

void WriteNames(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    std::fputs("# generated for the benchmark\n[ EthernetOUIs ]\n", file);
    for (int line = 0; line < LINES; ++line)
    {
        // Mostly ascending, every 97th line out of order, every 501st a repeated key.
        unsigned key =
            line % 97 == 0 ? static_cast<unsigned>(LINES - line) * 7 : static_cast<unsigned>(line) * 7;
        if (line % 501 == 0 && line > 0)
        {
            key = static_cast<unsigned>(line - 1) * 7;
        }
        std::fprintf(file, "0x%06X\t\"Vendor %d Networks\"\t# block %d\n", key, line, line);
    }
    std::fputs("END\n", file);
    std::fclose(file);
}

double Seconds(void (*work)())
{
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void LoadOnce()
{
    oxet_context_t context{};
    context.flags = OXET_FLAG_QUIET;
    if (names_read_file(&context, g_path.c_str()) != OXET_OK)
    {
        std::fprintf(stderr, "oxet_names_bench: cannot read %s\n", g_path.c_str());
        std::exit(1);
    }
    oxet_cleanup(&context);
}

void ReadLines()
{
    std::FILE* file = std::fopen(g_path.c_str(), "r");
    char line[132];
    long count = 0;
    while (std::fgets(line, sizeof line, file) != nullptr)
    {
        ++count;
    }
    std::fclose(file);
    benchmark::DoNotOptimize(count);
}

void BM_LoadNames(benchmark::State& state)
{
    for (auto _ : state)
    {
        LoadOnce();
    }
}
BENCHMARK(BM_LoadNames)->Unit(benchmark::kMillisecond);

void BM_ReadLines(benchmark::State& state)
{
    for (auto _ : state)
    {
        ReadLines();
    }
}
BENCHMARK(BM_ReadLines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    std::filesystem::path directory = std::filesystem::temp_directory_path() /
                                      ("oxet-names-bench-" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(directory);
    g_path = (directory / "names.dat").string();
    WriteNames(g_path);
    double load = Seconds(LoadOnce);
    double read = Seconds(ReadLines);
    std::printf("names file of %d EthernetOUIs lines: load %.3f s, line by line %.3f s, ratio %.1f\n", LINES,
                load, read, read > 0 ? load / read : 0.0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::filesystem::remove_all(directory);
    return load < 1.0 ? 0 : 1;
}
