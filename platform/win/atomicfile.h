// Whole-file reads, atomic replacement and file locks, shared by the registry
// and the private-profile functions.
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

// Replaces the file with the bytes through CAfxSaveFile (afxsave.h): a
// temporary file flushed and renamed over it, links followed, devices and
// FIFOs written directly. An existing file keeps its permissions; a new one
// is 0600 when ownerOnly. A file without write permission is not replaced
// (EACCES). Returns 0 or an errno; stamp receives the written file's stamp.
AFX_EXT_API int ReplaceFileAtomically(const std::string& path, std::string_view contents, bool ownerOnly,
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
