// Saving a file without destroying what its name stands for. Every writer of
// the system (documents, images, listings, INI files, the registry, TFTP
// uploads) goes through CAfxSaveFile:
//
// - a regular file, or a name that does not exist yet, is written as a
//   temporary file in the same directory, flushed to disk and renamed over
//   the target, and the directory is flushed; a failed save leaves the
//   previous file as it was;
// - a symbolic link is followed to the file it finally names, which is
//   replaced in its own directory, so the link stays a link;
// - a character device, FIFO or socket (/dev/null, a named pipe) is written
//   directly, without a temporary file; so is a name that stands for an open
//   descriptor of this process (/dev/stdout, /dev/fd/N, /proc/self/fd/N),
//   whose file is appended to, as the shell's redirection opened it;
// - a directory is refused (EISDIR), and so is an existing file the user may
//   not write (EACCES), which is never replaced behind its back.
//
// A file that holds secrets (bOwnerOnly) is written 0600, a replaced one too
// unless the caller keeps its mode (bKeepReplacedMode); otherwise a replaced
// file keeps its permissions and a new one gets 0666 less the umask. A
// replaced file keeps its owner where the process may set it.
#pragma once

#include "platform/afx/afxstr.h"
#include "platform/afx/afxtypes.h"

#include <sys/stat.h>

class AFX_EXT_CLASS CAfxSaveFile
{
public:
    CAfxSaveFile() = default;
    CAfxSaveFile(const CAfxSaveFile&) = delete;
    CAfxSaveFile& operator=(const CAfxSaveFile&) = delete;
    // Discards a save that was not committed.
    ~CAfxSaveFile();

    // Prepares the save of lpszPath (taken as it is: callers resolve names
    // first). Returns 0, or the errno value with nothing changed on disk.
    int Open(LPCTSTR lpszPath, BOOL bOwnerOnly, BOOL bKeepReplacedMode = FALSE);
    // Prepares the save of lpszRelative below the directory lpszRoot, for
    // names that come from outside: the directories on the way may be links,
    // but the one reached must lie below the root (EXDEV otherwise), and a
    // link in the last component is refused (ELOOP), as is anything but a
    // regular file (EINVAL) or a directory (EISDIR). The temporary file is
    // made and renamed inside the directory reached, by its descriptor, so
    // a link put in place meanwhile changes nothing.
    int OpenBeneath(LPCTSTR lpszRoot, LPCTSTR lpszRelative, BOOL bOwnerOnly, BOOL bKeepReplacedMode = FALSE);
    // Where the bytes go until Commit.
    int GetDescriptor() const { return m_fd; }
    // TRUE when the target is written directly (device, FIFO, descriptor).
    BOOL IsDirect() const { return m_bDirect; }
    // The file that is replaced or written: the path with links followed.
    const CString& GetTargetName() const { return m_strTarget; }

    // Flushes the bytes and, for a replacement, renames the temporary file
    // over the target and flushes the directory. pWritten receives the state
    // of the file written. Returns 0 or the errno value; on failure the
    // previous file is left as it was.
    int Commit(struct stat* pWritten = nullptr);
    // Drops what was written: the temporary file is removed.
    void Discard();

private:
    // Gives the temporary file its mode and owner: those of the replaced file
    // or the new file's.
    int SetTemporaryMode(bool exists, const struct stat& replaced, BOOL bOwnerOnly, BOOL bKeepReplacedMode);

    int m_fd = -1;
    int m_directoryFd = -1; // the directory of a save below a root
    CString m_strBaseName;  // the target's name in that directory
    BOOL m_bDirect = FALSE;
    CString m_strTarget;
    CString m_strTemporary; // a path, or a name in m_directoryFd's directory
};

// Writes the bytes to lpszPath through CAfxSaveFile (the name resolved as
// AfxResolvePath does). Returns 0 on success, else the errno value.
AFX_EXT_API int AfxWriteFileAtomically(LPCTSTR lpszPath, const void* pData, SIZE_T nBytes,
                                       BOOL bOwnerOnly = FALSE);
