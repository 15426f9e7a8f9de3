// Saving the BOOTP table: a table of 500 user-entered clients (about 100 KB
// of BOOTP.INI) saved by the host, which removes every entry's old keys and
// writes them again in one locked rewrite, next to one plain copy of the same
// bytes into another file (and the flushed, renamed replacement that every
// save of a file makes). Prints the best of five runs of each and their
// ratio, and the save time of twice the table, which grows linearly.
#include "cfgdesk/bootpinifile.h"
#include "platform/win/atomicfile.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
constexpr int kRepetitions = 5;

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

struct Table
{
    CBootpClientEntryArray entries;
    CStringArray userEntered;

    explicit Table(int nEntries)
    {
        for (int i = 0; i < nEntries; ++i)
        {
            auto* pEntry = new CBootpClientEntry;
            pEntry->m_strHardwareAddress.Format("00-00-0C-%02X-%02X-%02X", i / 65536, i / 256 % 256, i % 256);
            pEntry->m_strIPAddress.Format("10.%d.%d.%d", i / 62500, i / 250 % 250, i % 250 + 1);
            pEntry->m_strSubnetMask = "255.255.0.0";
            pEntry->m_strRequestFile = "config";
            pEntry->m_strLoadFile.Format("/srv/images/r%05d.SRM", i);
            pEntry->m_strHostName.Format("router-%05d", i);
            pEntry->m_strConfigName.Format("config %05d", i);
            entries.Add(pEntry);
            userEntered.Add(pEntry->m_strHardwareAddress);
        }
    }
    ~Table()
    {
        for (INT_PTR i = 0; i < entries.GetSize(); ++i)
            delete entries[i];
    }
};

// The best time of saving the table over the file it saved before.
double BestSave(const std::string& path, int nEntries, size_t* size)
{
    std::filesystem::remove(path);
    {
        std::ofstream(path)
            << "[Server]\r\nbroadcast=1\r\n[Logging]\r\nLogDiscarded=0\r\n[BOOTP Clients]\r\n";
    }
    Table table(nEntries);
    CBootpIniFile access;
    access.SetPath(path.c_str());
    CStringArray distinct;
    CBootpClientEntryArray none;
    CStringArray noneEntered;
    access.SaveTable(none, noneEntered, table.entries, nEntries, table.userEntered, distinct);
    double best = 1e300;
    for (int i = 0; i < kRepetitions; ++i)
    {
        Clock::time_point start = Clock::now();
        if (!access.SaveTable(table.entries, table.userEntered, table.entries, nEntries, table.userEntered,
                              distinct))
        {
            std::fprintf(stderr, "bootptable_bench: the save failed\n");
            std::exit(1);
        }
        best = std::min(best, Milliseconds(Clock::now() - start));
    }
    *size = std::filesystem::file_size(path);
    return best;
}

// The best time of one plain copy of the file's bytes (read, write, close).
double BestCopy(const std::string& from, const std::string& to)
{
    double best = 1e300;
    for (int i = 0; i < kRepetitions; ++i)
    {
        Clock::time_point start = Clock::now();
        std::string bytes;
        win::ReadWholeFile(from, bytes);
        {
            std::ofstream out(to, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        best = std::min(best, Milliseconds(Clock::now() - start));
    }
    return best;
}
// The best time of replacing a file with the same bytes as every save of a
// file does here (temporary file, flush to disk, rename), without any INI work.
double BestReplace(const std::string& from, const std::string& to)
{
    std::string bytes;
    win::ReadWholeFile(from, bytes);
    double best = 1e300;
    for (int i = 0; i < kRepetitions; ++i)
    {
        Clock::time_point start = Clock::now();
        win::ReplaceFileAtomically(to, bytes, true);
        best = std::min(best, Milliseconds(Clock::now() - start));
    }
    return best;
}
} // namespace

int main()
{
    std::string directory = (std::filesystem::temp_directory_path() / "bootptable_bench.XXXXXX").string();
    if (::mkdtemp(directory.data()) == nullptr)
    {
        std::perror("bootptable_bench: mkdtemp");
        return 1;
    }
    std::string ini = directory + "/Bootp.ini";
    size_t size = 0;
    double save = BestSave(ini, 500, &size);
    double copy = BestCopy(ini, directory + "/copy.ini");
    double replace = BestReplace(ini, directory + "/replaced.ini");
    size_t doubleSize = 0;
    double saveDouble = BestSave(directory + "/Bootp2.ini", 1000, &doubleSize);
    std::printf("save of 500 user entries (%zu bytes): %.2f ms\n", size, save);
    std::printf("plain copy of the same bytes:          %.3f ms\n", copy);
    std::printf("ratio save / copy:                     %.1f\n", save / copy);
    std::printf("atomic replace of the same bytes:      %.2f ms (save / replace %.1f)\n", replace,
                save / replace);
    std::printf("save of 1000 entries (%zu bytes):     %.2f ms (x%.2f for twice the table)\n", doubleSize,
                saveDouble, saveDouble / save);
    std::filesystem::remove_all(directory);
    return 0;
}
