/*
 * Filesystem and process-state helpers for tests. TemporaryDirectory makes a unique directory with
 * mkdtemp and deletes it through RemoveTree when destroyed. Whole-file reads and writes throw
 * std::runtime_error on failure. ScopedEnvironment and ScopedCurrentDirectory save process-wide
 * state in their constructors and put it back in their destructors, so nested ones restore in
 * reverse order.
 */
#include "testing/files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace testkit
{
TemporaryDirectory::TemporaryDirectory(std::string_view prefix)
{
    // TMPDIR is used only when absolute; unset, empty or relative values fall back to /tmp.
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base == '/' ? base : "/tmp") + "/" + std::string(prefix) + "-XXXXXX";
    // mkdtemp overwrites the XXXXXX in place, so it needs a writable NUL-terminated copy;
    // "/tmp/routerconfig-test-XXXXXX" becomes something like "/tmp/routerconfig-test-k3Fq9z".
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary directory " + pattern + ": " +
                                 std::strerror(errno));
    m_path = name.data();
}

TemporaryDirectory::~TemporaryDirectory()
{
    RemoveTree(m_path);
}

// Plain concatenation: a leading "/" in relative yields a double slash, and ".." is kept.
std::string TemporaryDirectory::operator/(std::string_view relative) const
{
    return m_path + "/" + std::string(relative);
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, std::string_view bytes)
{
    std::filesystem::path target(path);
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves out failed, so this one check covers opening and writing.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

bool FileExists(const std::string& path)
{
    struct stat info;
    // lstat, so a dangling symbolic link still counts as existing.
    return ::lstat(path.c_str(), &info) == 0;
}

int FileMode(const std::string& path)
{
    struct stat info;
    // stat follows links, so this is the target's mode; any failure, a dangling link included,
    // gives -1. A 0644 file gives 0644, with setuid, setgid and sticky bits kept.
    if (::stat(path.c_str(), &info) != 0)
        return -1;
    return static_cast<int>(info.st_mode & 07777);
}

void RemoveTree(const std::string& path)
{
    std::error_code ignored;
    // Read-only directories would keep their entries: give write back first.
    std::filesystem::path root(path);
    // Directories are walked only to restore owner permissions first; errors are ignored, and a
    // plain file goes straight to remove_all.
    if (std::filesystem::is_directory(root, ignored))
        for (auto it = std::filesystem::recursive_directory_iterator(root, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
            if (it->is_directory(ignored))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
    // The error_code overload never throws, so a missing path is silently fine.
    std::filesystem::remove_all(root, ignored);
}

ScopedEnvironment::ScopedEnvironment(std::string name, const char* value) : m_name(std::move(name))
{
    // The old value is copied before setenv, since setenv may invalidate the pointer getenv
    // returned.
    const char* old = std::getenv(m_name.c_str());
    m_hadValue = old != nullptr;
    if (m_hadValue)
        m_oldValue = old;
    if (value != nullptr)
        ::setenv(m_name.c_str(), value, 1);
    else
        ::unsetenv(m_name.c_str());
}

ScopedEnvironment::~ScopedEnvironment()
{
    // Distinguishes a variable that was unset from one set to an empty string.
    if (m_hadValue)
        ::setenv(m_name.c_str(), m_oldValue.c_str(), 1);
    else
        ::unsetenv(m_name.c_str());
}

ScopedCurrentDirectory::ScopedCurrentDirectory(const std::string& directory)
{
    // A current directory longer than PATH_MAX makes getcwd fail and the constructor throw.
    char current[PATH_MAX];
    if (::getcwd(current, sizeof current) == nullptr)
        throw std::runtime_error("cannot read the current directory");
    m_previous = current;
    // Throwing here skips the destructor, and the current directory is left unchanged.
    if (::chdir(directory.c_str()) != 0)
        throw std::runtime_error("cannot change to " + directory);
}

ScopedCurrentDirectory::~ScopedCurrentDirectory()
{
    // A failed chdir back is ignored.
    if (::chdir(m_previous.c_str()) != 0)
    {
        // Nothing sensible to do in a destructor; the next test starts elsewhere.
    }
}
} // namespace testkit
