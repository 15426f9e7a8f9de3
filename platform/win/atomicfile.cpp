/*
 * Implements whole-file reads, replacement through CAfxSaveFile, parent-directory creation and
 * flock locks on top of plain POSIX calls. Every function returns 0 or an errno value. A FileStamp
 * built from stat identifies one version of a file, so callers can compare a stamp from a read
 * with a later one to detect change. The lock's only state is its descriptor, and closing it drops
 * the flock, so Unlock, the destructor and each new lock call release any earlier lock first.
 */
#include "platform/win/atomicfile.h"

#include "platform/afx/afxsave.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace win
{
namespace
{
// exists is set here because a failed stat yields a default stamp, whose exists is false.
FileStamp StampFromStat(const struct stat& info)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modifiedSeconds = info.st_mtim.tv_sec;
    stamp.modifiedNanoseconds = info.st_mtim.tv_nsec;
    return stamp;
}

int WriteAll(int fd, std::string_view bytes)
{
    // write may accept fewer bytes than asked, so the loop resumes from where it stopped. EINTR is
    // retried, and the errno of the first real failure is returned.
    while (!bytes.empty())
    {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return 0;
}

// "a/b" gives "a", "/a" gives "/", and "a" gives ".".
std::string DirectoryOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// The file a path finally names, following symbolic links, so that replacing
// it keeps the link. Paths that do not resolve are used as they are.
std::string FinalTarget(const std::string& path)
{
    struct stat info;
    // A path that is not a link, or cannot be lstat'ed, is returned unchanged. realpath follows
    // the whole chain of links; if it fails, as for a dangling link, the path itself is used.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr)
        return resolved;
    return path;
}
} // namespace

FileStamp StampOfFile(const std::string& path)
{
    struct stat info;
    // A missing or unreadable file gives a default stamp, which compares equal to any other such
    // stamp.
    if (::stat(path.c_str(), &info) != 0)
        return {};
    return StampFromStat(info);
}

int ReadWholeFile(const std::string& path, std::string& contents, FileStamp* stamp)
{
    contents.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat info;
    if (::fstat(fd, &info) != 0)
    {
        int error = errno;
        ::close(fd);
        return error;
    }
    // A directory can be opened read-only, so it is rejected explicitly here.
    if (S_ISDIR(info.st_mode))
    {
        ::close(fd);
        return EISDIR;
    }
    // Reads in 64 KiB chunks until read returns 0 at end of file; EINTR is retried and any other
    // failure closes the descriptor.
    std::vector<char> buffer(65536);
    for (;;)
    {
        ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            int error = errno;
            ::close(fd);
            return error;
        }
        if (got == 0)
            break;
        contents.append(buffer.data(), static_cast<size_t>(got));
    }
    if (stamp != nullptr)
    {
        // The stamp of what was read: taken after reading, so a writer that
        // changed the file in place meanwhile leaves a different stamp.
        if (::fstat(fd, &info) == 0)
            *stamp = StampFromStat(info);
        else
            *stamp = {};
    }
    ::close(fd);
    return 0;
}

int ReplaceFileAtomically(const std::string& path, std::string_view contents, bool ownerOnly,
                          FileStamp* stamp)
{
    CAfxSaveFile save;
    // Open, write and commit run in order, and the first failure skips the later steps.
    int error = save.Open(path.c_str(), ownerOnly, TRUE);
    if (error == 0)
        error = WriteAll(save.GetDescriptor(), contents);
    struct stat written;
    if (error == 0)
        error = save.Commit(&written);
    if (error != 0)
        return error; // the save is discarded
    // Taken from the stat that Commit fills in, so it describes the file now in place.
    if (stamp != nullptr)
        *stamp = StampFromStat(written);
    return 0;
}

// Recurses up to the nearest existing ancestor, then creates the missing directories downwards.
// For /a/b/c/f with only /a present, it makes /a/b and then /a/b/c. An ancestor that exists but is
// not a directory gives ENOTDIR.
int CreateParentDirectories(const std::string& path)
{
    std::string directory = DirectoryOf(path);
    struct stat info;
    if (::stat(directory.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    int error = CreateParentDirectories(directory);
    if (error != 0)
        return error;
    // EEXIST is accepted in case another process created the directory between the stat and mkdir.
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
        return errno;
    return 0;
}

FileLock::~FileLock()
{
    Unlock();
}

void FileLock::Unlock()
{
    if (m_fd >= 0)
    {
        ::close(m_fd); // closing the descriptor releases the flock
        m_fd = -1;
    }
}

int FileLock::LockFile(const std::string& lockPath)
{
    // Releasing first means the object never holds two descriptors.
    Unlock();
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    // Blocks until the exclusive lock is granted; interrupted waits are retried.
    while (::flock(fd, LOCK_EX) != 0)
    {
        if (errno != EINTR)
        {
            int error = errno;
            ::close(fd);
            return error;
        }
    }
    m_fd = fd;
    return 0;
}

int FileLock::LockTarget(const std::string& requestedPath, mode_t newFileMode, bool* created)
{
    Unlock();
    // The lock goes on the file a link points to, the same file that a replacement through the
    // link writes.
    std::string path = FinalTarget(requestedPath);
    if (created != nullptr)
        *created = false;
    for (;;)
    {
        // Trying O_EXCL first tells whether this call created the file; on EEXIST the existing
        // file is opened instead.
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, newFileMode);
        bool madeNow = fd >= 0;
        if (fd < 0)
        {
            if (errno != EEXIST)
                return errno;
            fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            if (fd < 0)
            {
                if (errno == ENOENT)
                    continue; // removed between the two opens
                return errno;
            }
        }
        while (::flock(fd, LOCK_EX) != 0)
        {
            if (errno != EINTR)
            {
                int error = errno;
                ::close(fd);
                return error;
            }
        }
        struct stat locked;
        struct stat current;
        // After the wait, the locked descriptor must still be the file the path names. If the path
        // was replaced, or removed so that stat fails, the loop retries. created is reported only
        // for the file that was created in the successful pass.
        if (::fstat(fd, &locked) == 0 && ::stat(path.c_str(), &current) == 0 &&
            locked.st_dev == current.st_dev && locked.st_ino == current.st_ino)
        {
            m_fd = fd;
            if (created != nullptr && madeNow)
                *created = true;
            return 0;
        }
        // Another writer replaced the file while we waited: lock the new one.
        ::close(fd);
    }
}
} // namespace win
