// Shared by the libFuzzer programs and the tests that replay their kept
// seeds (header only, no test framework).
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace fuzzkit
{
// A directory of this process for the files a fuzz input is written to: under
// $FUZZ_WORK_DIR when set (scripts/fuzz gives each program its own), else in
// memory (/dev/shm) where there is one; "fuzz-<pid>", so that the workers of
// one program never share a file. Removed when the process ends normally.
class WorkDirectory
{
public:
    WorkDirectory()
    {
        std::filesystem::path base;
        if (const char* given = std::getenv("FUZZ_WORK_DIR"); given != nullptr && *given != '\0')
            base = given;
        else if (std::filesystem::is_directory("/dev/shm"))
            base = "/dev/shm";
        else
            base = std::filesystem::temp_directory_path();
        m_path = base / ("fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_path);
    }
    ~WorkDirectory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    WorkDirectory(const WorkDirectory&) = delete;
    WorkDirectory& operator=(const WorkDirectory&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The path of a file of this process's work directory.
inline std::string WorkFile(const std::string& name)
{
    static const WorkDirectory directory;
    return (directory.Path() / name).string();
}

inline bool WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(file.flush());
}

// The kept seeds of a directory (its regular files, by name), for the tests.
inline std::vector<std::pair<std::string, std::vector<std::uint8_t>>> Seeds(const std::string& directory)
{
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> seeds;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error))
    {
        if (!entry.is_regular_file())
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
        seeds.emplace_back(entry.path().filename().string(), std::move(bytes));
    }
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}
} // namespace fuzzkit
