// Configuration image: reading, printing, writing and looking up generated
// images of 2,000, 20,000 and 200,000 records, half of them under one key, so
// that work growing with the square of the record count shows at once. Each
// piece of work runs next to its stdio limit on the same bytes (reading them
// with fread; reading them and writing the same text with fwrite in 64 KB
// pieces; fwrite, fsync and rename), and the summary after the benchmarks prints the ratios
// (targets: within 3x of the limit) and the growth from 20,000 to 200,000
// records. The viewer's command-line conversion (`imagelister IMAGE OUT`) is
// timed as a program next to a stdio copy of the listing it writes, with its
// peak resident memory against the listing's size.
#include "sram/sram.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The process environment, which Environment copies so that launched programs inherit it, apart
// from the variables it overrides.
extern char** environ;

namespace
{
// Written into the definition as MagicNumber and then used by Image to look the model up again, so
// both uses depend on this one constant.
constexpr DWORD kMagic = 0x57440001;
// PrintSummary's growth lines divide the 200000 result by the 20000 one, so both counts must stay
// in this list.
constexpr int kRecordCounts[] = {2000, 20000, 200000};

// A big-endian model: 2-byte types aligned to 2, 4-byte types aligned to 2.
std::string Definition()
{
    // Parallel to sizes: the key at each type index is paired with the size at the same index to
    // form the SizeXxx and AlignXxx lines.
    const char* const keys[SRAM_TYPE_COUNT] = {"Byte", "Swrd", "Lwrd", "Bitb",  "Bits", "Bitl", "Unsb",
                                               "Unss", "Unsl", "Intb", "Ints",  "Intl", "Word", "Bitw",
                                               "Unsw", "Intw", "Fwrd", "Bitf",  "Unsf", "Intf", "Twrd",
                                               "Bitt", "Unst", "Intt", "Struct"};
    // Struct gets size 0, so its alignment line below comes out as 1.
    const int sizes[SRAM_TYPE_COUNT] = {1, 2, 4, 1, 2, 4, 1, 2, 4, 1, 2, 4, 4,
                                        4, 4, 4, 2, 2, 2, 2, 1, 1, 1, 1, 0};
    std::ostringstream text;
    text << "[Routers]\nNumRouters=1\nRouter1=BENCH\n\n[BENCH]\nName=Bench\nLittleEndian=FALSE\n"
         << "CPU_Type=68360\nRAM_Size=4194304\nFirmwareFlashSize=1048576\nNonVolatileRamSize=65536\n"
         << "NumReservedCircuits=8\nMagicNumber=" << kMagic << "\nRouterBitmap=none.bmp\nRouterIcon=502\n"
         << "SRAMPacking=2\nMTU_Size=1500\n";
    for (int type = 0; type < SRAM_TYPE_COUNT; ++type)
        text << "Size" << keys[type] << "=" << sizes[type] << "\n";
    // Any type wider than one byte is aligned to 2: Lwrd, with size 4, gives AlignLwrd=2, and
    // Byte, with size 1, gives AlignByte=1.
    for (int type = 0; type < SRAM_TYPE_COUNT; ++type)
        text << "Align" << keys[type] << "=" << (sizes[type] > 1 ? 2 : 1) << "\n";
    text << "SupportedinSolobay=FALSE\nSupportedinWexbay=FALSE\nSupportedinWexlet=FALSE\n"
         << "SupportedinStackableHub=FALSE\nSupportedStandalone=TRUE\nLan_Only=FALSE\nMaxDevFRPVC=32\n"
         << "MaxDevFRPPP=8\nMaxDevX25=16\nMaxDevDIALCCT=4\nRedirectPortinSolobay=-1\n"
         << "RedirectPortinWexbay=-1\nRedirectPortinWexlet=-1\nRedirectPortinStackableHub=-1\n"
         << "RedirectPortinStandalone=-1\nNumPorts=0\n\n[Software]\nNumImages=0\n\n"
         << "[DATALINK_NUMBERS]\nPPP=4\nRADUROR_SERIAL=1\nFRAME_RELAY=2\nV25_BIS=6\nX25=7\nNO_DATALINK=0\n"
         << "SDLC=3\nSDLC_RELAY=5\nMULTILINK_PROTOCOL=8\nISDN_BASIC=9\nISDN_E1_PRIMARY=10\n"
         << "ISDN_T1_PRIMARY=11\n\n[ISDN_SWITCHES]\nNumSwitches=0\n";
    return text.str();
}

// Half users, a quarter ISDN map entries, an eighth dial circuits and an
// eighth patches.
void Fill(CSRAMFile& image, int records)
{
    image.SetHostName("bench");
    for (int i = 0; i < records; ++i)
    {
        CString text;
        text.Format("item-%d", i);
        // The branches split by remainder: even indices become users, 1 mod 4 map entries, 3 mod 8
        // circuits, and the rest (7 mod 8) patches, so 2000 records give 1000, 500, 250 and 250.
        if (i % 2 == 0)
        {
            auto* user = new CUSERRecord;
            user->set_name(text);
            user->set_password("********");
            // The index is cut to a WORD, so from 65536 on it wraps: index 70000 gives permission
            // 4464.
            user->set_permission(static_cast<WORD>(i));
            image.AddRecord(user);
        }
        else if (i % 4 == 1)
        {
            auto* map = new CCIRMAPRecord;
            map->set_is_asign(text);
            map->set_is_dial("0123456789");
            image.AddRecord(map);
        }
        else if (i % 8 == 3)
        {
            auto* circuit = new CVRTBLKRecord;
            circuit->set_vr_dest(text);
            circuit->set_vr_attrb(static_cast<WORD>(i));
            image.AddRecord(circuit);
        }
        else
        {
            auto* patch = new CPATCHRecord;
            patch->set_name(text);
            patch->set_value(static_cast<DWORD>(i));
            image.AddRecord(patch);
        }
    }
}

// The catalogue and a written image of each size, made once; the listing's
// length is measured once per image.
struct Fixture
{
    Fixture()
    {
        // mkdtemp replaces the six X characters in place, and directory keeps the resulting name.
        char pattern[] = "/tmp/sram-bench-XXXXXX";
        directory = mkdtemp(pattern);
        const std::string definition = directory + "/routers.ini";
        // The temporary stream is flushed and closed at the end of this statement, before
        // CModelList reads the file.
        std::ofstream(definition) << Definition();
        models = std::make_unique<CModelList>(CString(definition.c_str()));
    }
    ~Fixture()
    {
        // Removes everything the fixture wrote; rmdir removes the directory only once it is empty.
        for (const auto& [records, path] : paths)
            std::remove(path.c_str());
        std::remove((directory + "/routers.ini").c_str());
        std::remove(Output().c_str());
        rmdir(directory.c_str());
    }

    // Builds each image size once and caches it: later calls return the stored path, so
    // generating, writing and printing an image never happen inside a timed loop.
    const std::string& Image(int records)
    {
        auto found = paths.find(records);
        if (found != paths.end())
            return found->second;
        const std::string path = directory + "/image-" + std::to_string(records) + ".srm";
        CSRAMFile image;
        // The model is found by the same magic the definition declared.
        image.SetRouterModel(models->GetRouterDefinitionFromMagic(kMagic));
        Fill(image, records);
        image.WriteSRAMFile(path.c_str());
        CSRAMFile printer;
        // The listing is printed into memory only to capture its text for Text and PrintLimit.
        CMemFile listing(1 << 20);
        printer.PrintSRAMFile(path.c_str(), models.get(), &listing);
        std::string& text = texts[records];
        text.resize(static_cast<std::size_t>(listing.GetLength()));
        listing.SeekToBegin();
        // The string is sized from the memory file's length, then filled from its start.
        listing.Read(text.data(), static_cast<UINT>(text.size()));
        // std::map keeps references to its elements valid across later insertions, so callers may
        // hold the returned path while other sizes are added.
        return paths[records] = path;
    }
    // The printout of the image.
    const std::string& Text(int records)
    {
        // Called for its side effect: on the first use of a size, it fills texts[records].
        Image(records);
        return texts[records];
    }
    std::string Output() const { return directory + "/output"; }

    std::string directory;
    std::unique_ptr<CModelList> models;
    // Both are keyed by record count; an entry appears in paths only after its image is written
    // and its text captured.
    std::map<int, std::string> paths;
    std::map<int, std::string> texts;
};

Fixture& Shared()
{
    // Built on first use, which comes after main has started the launcher, and destroyed at exit,
    // which removes the temporary directory.
    static Fixture fixture;
    return fixture;
}

// ---- The work

void ReadImage(const std::string& path)
{
    CSRAMFile image;
    // Aborts rather than timing a read that stopped short of the whole image.
    if (image.ReadSRAMFile(path.c_str(), Shared().models.get()) != SRAM_FILE_COMPLETE)
        std::abort();
    benchmark::DoNotOptimize(image.GetRecordCount());
}

// The listing into a file, as the viewer and the listing programs print it.
void PrintImage(const std::string& path)
{
    CSRAMFile image;
    // modeCreate truncates the shared output file, so each run writes the whole listing anew.
    CFile listing(Shared().Output().c_str(), CFile::modeCreate | CFile::modeWrite);
    if (image.PrintSRAMFile(path.c_str(), Shared().models.get(), &listing) != SRAM_FILE_COMPLETE)
        std::abort();
    listing.Close();
}

void WriteImage(CSRAMFile& image)
{
    // Every write goes to the same output path and overwrites the previous run.
    image.WriteSRAMFile(Shared().Output().c_str());
}

// ---- The stdio limits

std::vector<char> ReadBytes(const std::string& path)
{
    std::vector<char> bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == NULL)
        std::abort();
    // Reads in 64 KB blocks and appends each to the vector until fread returns 0.
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(file);
    return bytes;
}

void ReadLimit(const std::string& path)
{
    benchmark::DoNotOptimize(ReadBytes(path).size());
}

// Reading the image and writing the same text, in pieces of 64 KB.
void PrintLimit(const std::string& path, const std::string& text)
{
    // The limit includes reading the image, because PrintImage also reads it before writing the
    // listing.
    benchmark::DoNotOptimize(ReadBytes(path).size());
    FILE* file = std::fopen(Shared().Output().c_str(), "wb");
    if (file == NULL)
        std::abort();
    constexpr std::size_t piece = 65536;
    // A listing of 150000 bytes goes out as 65536, 65536 and 18928 bytes.
    for (std::size_t done = 0; done < text.size(); done += piece)
        std::fwrite(text.data() + done, 1, std::min(piece, text.size() - done), file);
    std::fclose(file);
}

// The image's bytes to a temporary file, synced and renamed over the output.
void WriteLimit(const std::vector<char>& bytes)
{
    const std::string temporary = Shared().Output() + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == NULL)
        std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // fflush hands stdio's buffer to the kernel, and fsync then waits for the data to reach
    // storage before the rename.
    std::fflush(file);
    fsync(fileno(file));
    std::fclose(file);
    // On POSIX, rename replaces the output in one step, so the output holds either the old bytes
    // or the new ones.
    std::rename(temporary.c_str(), Shared().Output().c_str());
}

// ---- The viewer's command-line conversion

#ifdef IMAGELISTER_PROGRAM
struct Conversion
{
    // Wall time from spawn to reaping, and the child's peak resident size in bytes.
    double seconds = 0;
    double residentBytes = 0;
};

// Programs are started by a launcher forked while this process is still
// small: a program started from here would count this process's resident
// size (the images it holds) in its own peak.
class Launcher
{
public:
    void Start()
    {
        // Requests go from the parent to the launcher on one pipe, and replies come back on the
        // other.
        int requests[2];
        int replies[2];
        if (pipe(requests) != 0 || pipe(replies) != 0)
            std::abort();
        m_pid = fork();
        if (m_pid < 0)
            std::abort();
        if (m_pid == 0)
        {
            // The launcher keeps only the read end of requests and the write end of replies, and
            // Serve returns once the request pipe reaches end of file.
            close(requests[1]);
            close(replies[0]);
            Serve(requests[0], replies[1]);
            // _exit skips the atexit handlers, the static destructors and the stdio buffers
            // inherited from the parent.
            _exit(0);
        }
        // The parent closes the ends it does not use, so the launcher sees end of file as soon as
        // Stop closes m_requests.
        close(requests[0]);
        close(replies[1]);
        m_requests = requests[1];
        m_replies = replies[0];
    }

    void Stop()
    {
        // Covers a Stop without a Start, and a second Stop.
        if (m_pid <= 0)
            return;
        // Closing the request pipe makes the launcher's next read return 0, which ends Serve;
        // waitpid then reaps the launcher.
        close(m_requests);
        close(m_replies);
        waitpid(m_pid, NULL, 0);
        m_pid = 0;
    }

    // Runs the program to its end: its wall time and peak resident size.
    Conversion Run(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
    {
        std::string request;
        // The request is two 4-byte counts in native byte order, then each string as a 4-byte
        // length and its bytes: {"/bin/cp", "a", "b"} with 30 variables starts 3, 30, 7,
        // "/bin/cp".
        Put(request, static_cast<std::uint32_t>(argv.size()));
        Put(request, static_cast<std::uint32_t>(environment.size()));
        for (const auto* list : {&argv, &environment})
            for (const std::string& text : *list)
            {
                Put(request, static_cast<std::uint32_t>(text.size()));
                request += text;
            }
        if (!WriteAll(m_requests, request.data(), request.size()))
            std::abort();
        Reply reply{};
        // The reply is the raw Reply struct; both processes run the same binary, so its layout
        // matches.
        if (!ReadAll(m_replies, &reply, sizeof reply) || !reply.succeeded)
        {
            std::fprintf(stderr, "sram_bench: %s failed\n", argv[0].c_str());
            std::abort();
        }
        // On Linux, ru_maxrss is in kilobytes, hence the factor 1024.
        return {reply.seconds, static_cast<double>(reply.residentKilobytes) * 1024.0};
    }

private:
    struct Reply
    {
        double seconds;
        long residentKilobytes;
        bool succeeded;
    };

    static void Put(std::string& out, std::uint32_t value) { out.append(reinterpret_cast<char*>(&value), 4); }

    // Loops over partial reads; a read of 0 (end of file) or an error returns false before the
    // full length arrives.
    static bool ReadAll(int fd, void* data, std::size_t length)
    {
        auto* bytes = static_cast<char*>(data);
        while (length > 0)
        {
            const ssize_t got = read(fd, bytes, length);
            if (got <= 0)
                return false;
            bytes += got;
            length -= static_cast<std::size_t>(got);
        }
        return true;
    }

    // Loops over partial writes in the same way; a write of 0 or an error returns false.
    static bool WriteAll(int fd, const void* data, std::size_t length)
    {
        const auto* bytes = static_cast<const char*>(data);
        while (length > 0)
        {
            const ssize_t put = write(fd, bytes, length);
            if (put <= 0)
                return false;
            bytes += put;
            length -= static_cast<std::size_t>(put);
        }
        return true;
    }

    static bool ReadString(int fd, std::string& text)
    {
        // Each string arrives as a 4-byte length followed by that many bytes.
        std::uint32_t length = 0;
        if (!ReadAll(fd, &length, 4))
            return false;
        text.assign(length, '\0');
        return ReadAll(fd, text.data(), length);
    }

    static void Serve(int requests, int replies)
    {
        for (;;)
        {
            std::uint32_t counts[2];
            // A failed read here, including the end of file that Stop causes, ends the loop and
            // with it the launcher.
            if (!ReadAll(requests, counts, sizeof counts))
                return;
            std::vector<std::string> lists[2];
            for (int list = 0; list < 2; ++list)
            {
                lists[list].resize(counts[list]);
                for (std::string& text : lists[list])
                    if (!ReadString(requests, text))
                        return;
            }
            // The pointers point into the strings in lists, which outlive the spawn; posix_spawn
            // needs the NULL terminators added below.
            std::vector<char*> argv;
            std::vector<char*> envp;
            for (std::string& text : lists[0])
                argv.push_back(text.data());
            for (std::string& text : lists[1])
                envp.push_back(text.data());
            argv.push_back(NULL);
            envp.push_back(NULL);

            // Value-initialized, so a failed spawn replies with succeeded false, and Run then
            // aborts.
            Reply reply{};
            const auto start = std::chrono::steady_clock::now();
            pid_t child = 0;
            // posix_spawn takes argv[0] as a path without searching PATH, so programs must be
            // given with full paths.
            if (posix_spawn(&child, argv[0], NULL, NULL, argv.data(), envp.data()) == 0)
            {
                int status = 0;
                rusage usage{};
                // wait4 returns the rusage of this one child, so ru_maxrss is the program's own
                // peak; only a normal exit with status 0 counts as success.
                reply.succeeded = wait4(child, &status, 0, &usage) == child && WIFEXITED(status) &&
                                  WEXITSTATUS(status) == 0;
                reply.residentKilobytes = usage.ru_maxrss;
            }
            // The timing covers spawning, running and reaping, the same for imagelister and for
            // cp.
            reply.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!WriteAll(replies, &reply, sizeof reply))
                return;
        }
    }

    pid_t m_pid = 0;
    int m_requests = -1;
    int m_replies = -1;
};

Launcher& SharedLauncher()
{
    static Launcher launcher;
    return launcher;
}

// This environment with the given variables set.
std::vector<std::string> Environment(const std::vector<std::string>& variables)
{
    std::vector<std::string> environment = variables;
    for (char** entry = environ; *entry != NULL; ++entry)
    {
        // The name is everything before the first '='.
        const std::string name(*entry, std::strcspn(*entry, "="));
        // An inherited entry is dropped when a given variable starts with its name and '=': given
        // XDG_RUNTIME_DIR=/tmp/x, the inherited XDG_RUNTIME_DIR is left out, but XDG_RUNTIME_DIR2
        // stays.
        const bool replaced = std::any_of(variables.begin(), variables.end(),
                                          [&name](const std::string& variable)
                                          { return variable.compare(0, name.size() + 1, name + "=") == 0; });
        if (!replaced)
            environment.emplace_back(*entry);
    }
    return environment;
}

// `imagelister IMAGE OUT` with the bench's catalogue and an empty registry,
// without a display.
Conversion Convert(const std::string& image, const std::string& text)
{
    // The data directory is the fixture's, where routers.ini was written.
    const std::string& directory = Shared().directory;
    return SharedLauncher().Run(
        {IMAGELISTER_PROGRAM, image, text},
        Environment({"ROUTERCONFIG_DATA_DIR=" + directory, "ROUTERCONFIG_REGISTRY=" + directory + "/registry",
                     "QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + directory}));
}

// The same bytes copied by a stdio program, started the same way.
Conversion CopyLimit(const std::string& from, const std::string& to)
{
    // Started through the same launcher, so both timings carry the same spawn and wait cost.
    return SharedLauncher().Run({"/bin/cp", from, to}, Environment({}));
}
#endif

// ---- Benchmarks

void BM_ReadImage(benchmark::State& state)
{
    // The first call for a size builds the image here, outside the timed loop.
    const std::string& path = Shared().Image(static_cast<int>(state.range(0)));
    for (auto _ : state)
        ReadImage(path);
    // Items are records, so the reported rate is records per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadImage)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_ReadLimit(benchmark::State& state)
{
    const std::string& path = Shared().Image(static_cast<int>(state.range(0)));
    for (auto _ : state)
        ReadLimit(path);
}
BENCHMARK(BM_ReadLimit)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_PrintImage(benchmark::State& state)
{
    const std::string& path = Shared().Image(static_cast<int>(state.range(0)));
    for (auto _ : state)
        PrintImage(path);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrintImage)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_PrintLimit(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    const std::string& path = Shared().Image(records);
    // After Image, Text only returns the cached listing.
    const std::string& text = Shared().Text(records);
    for (auto _ : state)
        PrintLimit(path, text);
}
BENCHMARK(BM_PrintLimit)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_WriteImage(benchmark::State& state)
{
    CSRAMFile image;
    // The image is read once; only writing it is timed.
    image.ReadSRAMFile(Shared().Image(static_cast<int>(state.range(0))).c_str(), Shared().models.get());
    for (auto _ : state)
        WriteImage(image);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteImage)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_WriteLimit(benchmark::State& state)
{
    // The bytes are read once; only writing them out is timed.
    const std::vector<char> bytes = ReadBytes(Shared().Image(static_cast<int>(state.range(0))));
    for (auto _ : state)
        WriteLimit(bytes);
}
BENCHMARK(BM_WriteLimit)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// The listing's way through an image: every instance of a key by number.
void BM_FindEveryInstance(benchmark::State& state)
{
    CSRAMFile image;
    image.ReadSRAMFile(Shared().Image(20000).c_str(), Shared().models.get());
    for (auto _ : state)
    {
        // Instances are numbered from 1 to the count; the count is fetched inside every iteration,
        // so its cost is included.
        const WORD count = image.GetInstanceCount(2, 26);
        for (WORD instance = 1; instance <= count; ++instance)
            benchmark::DoNotOptimize(image.FindRecord(2, 26, instance));
    }
    // Items are instances found, so the rate is lookups per second.
    state.SetItemsProcessed(state.iterations() * image.GetInstanceCount(2, 26));
}
BENCHMARK(BM_FindEveryInstance)->Unit(benchmark::kMillisecond);

// ---- The summary

// The median of five timed runs, in seconds.
template <class Work> double Median(Work work)
{
    std::vector<double> times;
    for (int run = 0; run < 5; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // With five sorted times, index 2 is the median.
    return times[2];
}

void PrintSummary()
{
    Fixture& fixture = Shared();
    // Kept per record count so that the growth line after the loop can compare sizes.
    std::map<int, double> read, print, write;
    std::printf("\n%-8s %-6s %12s %12s %8s\n", "records", "work", "library ms", "stdio ms", "ratio");
    for (const int records : kRecordCounts)
    {
        const std::string& path = fixture.Image(records);
        const std::string& text = fixture.Text(records);
        const std::vector<char> bytes = ReadBytes(path);
        CSRAMFile image;
        // Read once, outside Median, so that the write measurement times only the write.
        image.ReadSRAMFile(path.c_str(), fixture.models.get());

        read[records] = Median([&] { ReadImage(path); });
        const double readLimit = Median([&] { ReadLimit(path); });
        print[records] = Median([&] { PrintImage(path); });
        const double printLimit = Median([&] { PrintLimit(path, text); });
        write[records] = Median([&] { WriteImage(image); });
        const double writeLimit = Median([&] { WriteLimit(bytes); });
        std::printf("%-8d %-6s %12.2f %12.2f %8.2f\n", records, "read", read[records] * 1e3, readLimit * 1e3,
                    read[records] / readLimit);
        std::printf("%-8d %-6s %12.2f %12.2f %8.2f\n", records, "print", print[records] * 1e3,
                    printLimit * 1e3, print[records] / printLimit);
        std::printf("%-8d %-6s %12.2f %12.2f %8.2f\n", records, "write", write[records] * 1e3,
                    writeLimit * 1e3, write[records] / writeLimit);
    }
    std::printf("(ratio: library time / stdio time on the same bytes; target 3 or below)\n");
    // 200000 records are ten times 20000, so linear work gives about 10 and work growing with the
    // square about 100; hence the limit of 12.
    std::printf("growth 20000 -> 200000 records: read %.2fx, print %.2fx, write %.2fx the time (limit 12)\n",
                read[200000] / read[20000], print[200000] / print[20000], write[200000] / write[20000]);

#ifdef IMAGELISTER_PROGRAM
    std::map<int, double> convert;
    std::printf("\n%-8s %-8s %12s %12s %8s %12s %12s %8s\n", "records", "work", "program ms", "cp ms",
                "ratio", "resident MB", "text MB", "ratio");
    for (const int records : kRecordCounts)
    {
        const std::string& path = fixture.Image(records);
        const std::string text = fixture.Output() + ".txt";
        std::vector<Conversion> runs;
        for (int run = 0; run < 5; ++run)
            runs.push_back(Convert(path, text));
        // Sorted by time, so runs[2] is the median time; resident is the maximum over all five
        // runs, not the value from the median run.
        std::sort(runs.begin(), runs.end(),
                  [](const Conversion& a, const Conversion& b) { return a.seconds < b.seconds; });
        double resident = 0;
        for (const Conversion& run : runs)
            resident = std::max(resident, run.residentBytes);
        convert[records] = runs[2].seconds;
        std::vector<double> copies;
        for (int run = 0; run < 5; ++run)
            copies.push_back(CopyLimit(text, fixture.Output() + ".copy").seconds);
        std::sort(copies.begin(), copies.end());
        const double copy = copies[2];
        const double textBytes = static_cast<double>(ReadBytes(text).size());
        std::printf("%-8d %-8s %12.2f %12.2f %8.2f %12.1f %12.1f %8.2f\n", records, "convert",
                    convert[records] * 1e3, copy * 1e3, convert[records] / copy, resident / 1e6,
                    textBytes / 1e6, resident / textBytes);
        // The listing and its copy are removed after each size.
        std::remove(text.c_str());
        std::remove((fixture.Output() + ".copy").c_str());
    }
    std::printf(
        "(imagelister IMAGE OUT against cp of the listing it writes, both as programs: target 5 or below at "
        "20000 records; resident memory under 3x the listing)\n");
    std::printf("growth 20000 -> 200000 records: convert %.2fx the time (limit 12)\n",
                convert[200000] / convert[20000]);
#endif
}
} // namespace

int main(int argc, char** argv)
{
    // The summary runs every piece of work: it is left out when only some
    // benchmarks are asked for.
#ifdef IMAGELISTER_PROGRAM
    SharedLauncher().Start();
#endif
    // Scanned before Initialize, because Initialize removes the benchmark flags it recognizes from
    // argv.
    bool filtered = false;
    for (int i = 1; i < argc; ++i)
        filtered = filtered || std::string(argv[i]).rfind("--benchmark_filter", 0) == 0;
    benchmark::Initialize(&argc, argv);
    // Any argument left after Initialize is unknown to the library, and the program returns 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!filtered)
        PrintSummary();
#ifdef IMAGELISTER_PROGRAM
    // Stopped after the summary, the last user of the launcher.
    SharedLauncher().Stop();
#endif
    return 0;
}
