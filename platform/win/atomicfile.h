// Whole-file reads and atomic replacement, shared by the registry and the
// private-profile functions: a file is rewritten as a temporary file in its
// directory and renamed over the old one, so a failed save never loses it.
#pragma once

#include "platform/afx/afxtypes.h"

#include <string>
#include <string_view>
#include <sys/types.h>

namespace win
{
// What identifies one version of a file: a rename gives a new inode, an edit
// in place a new time or size.
struct FileStamp
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedSeconds = 0;
    long modifiedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

AFX_EXT_API FileStamp StampOfFile(const std::string& path);

// Reads the whole file. Returns 0 or the errno of the failure (ENOENT when it
// is absent); the stamp is taken from the descriptor that was read.
AFX_EXT_API int ReadWholeFile(const std::string& path, std::string& contents, FileStamp* stamp = nullptr);

// Replaces the file with the bytes (temporary file, fsync, rename). An existing
// file keeps its permissions (and owner where allowed); a new one gets
// newFileMode. A symbolic link is followed: the file it names is replaced.
// A file without write permission is not replaced (EACCES). Returns 0 or an
// errno.
AFX_EXT_API int ReplaceFileAtomically(const std::string& path, std::string_view contents, mode_t newFileMode,
                                      FileStamp* stamp = nullptr);

// Creates the missing directories of a path's parent (mode 0700 for new ones).
AFX_EXT_API int CreateParentDirectories(const std::string& path);

// An exclusive advisory lock (flock) held for the object's lifetime.
class AFX_EXT_CLASS FileLock
{
public:
    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    // Locks a separate lock file (created 0600 when missing). Returns 0 or errno.
    int LockFile(const std::string& lockPath);
    // Locks the file itself, created empty (newFileMode) when missing, and
    // makes sure the lock is on the file the path names now: a writer that
    // renamed a new version over it in the meantime is waited for again.
    // Returns 0 or errno; *created tells whether the file was created.
    int LockTarget(const std::string& path, mode_t newFileMode, bool* created);
    void Unlock();

private:
    int m_fd = -1;
};
} // namespace win
