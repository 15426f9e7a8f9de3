/*
 * Implements MFC-style file classes over POSIX descriptors. CFile opens a resolved path with
 * open(2) and enforces Windows-like share modes through open-file-description locks on four marks
 * beyond the data. With modeAtomicReplace, CFile sends its writes through a CAfxSaveFile.
 * CStdioFile wraps the CFile descriptor in a FILE stream from fdopen and adds CR LF translation in
 * text mode, while CMemFile keeps the content in a growable heap buffer or a caller buffer. Close
 * and Abort finish any atomic save, release the share-lock descriptor and then close the data
 * descriptor. Errors are thrown as CFileException built from errno, except in Abort and the
 * destructors, which swallow them.
 */
#include "platform/afx/afxfile.h"
#include "platform/afx/afxpath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CStdioFile, CFile)
IMPLEMENT_DYNAMIC(CMemFile, CFile)

namespace
{

// Share modes between openers: each opener holds shared locks on the marks of
// its access and of what it denies, then checks that no other opener holds a
// mark that conflicts. The marks lie far beyond any file's data.
constexpr off_t shareMarkBase = static_cast<off_t>(1) << 62;
// Offsets added to shareMarkBase, so the four marks are bytes 2^62 to 2^62+3 of the file.
enum ShareMark
{
    markAccessRead = 0,
    markAccessWrite = 1,
    markDenyRead = 2,
    markDenyWrite = 3,
};

// 1 locked, 0 held by another, -1 locking not supported here.
int HoldMark(int fd, int mark)
{
    struct flock lock
    {
    };
    // A read lock, so any number of openers can hold the same mark at once; only a write lock on
    // the byte makes this fail.
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = shareMarkBase + mark;
    lock.l_len = 1;
    // OFD locks belong to the open file description, not the process, so two opens within one
    // process still see each other's marks.
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return 1;
    // EAGAIN and EACCES mean a conflicting lock exists; any other errno, such as from a file
    // system without locks, is reported as -1.
    return (errno == EAGAIN || errno == EACCES) ? 0 : -1;
}

// Whether another opener holds the mark.
bool MarkHeldByOther(int fd, int mark)
{
    struct flock lock
    {
    };
    // Asking about a write lock reports any read lock held by another description; this
    // description's own marks never conflict, so they are not reported.
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = shareMarkBase + mark;
    lock.l_len = 1;
    // A failed query is treated as "not held", so the open is allowed rather than refused.
    if (fcntl(fd, F_OFD_GETLK, &lock) != 0)
        return false;
    return lock.l_type != F_UNLCK;
}

// Takes the share locks; returns 0 or EBUSY for a sharing violation.
int TakeShareLocks(int fd, UINT nOpenFlags)
{
    // The low two bits select access: 0 is read, 1 is write and 2 is read-write; OpenDescriptor
    // has already rejected 3.
    const UINT access = nOpenFlags & 3;
    const bool read = access == CFile::modeRead || access == CFile::modeReadWrite;
    const bool write = access == CFile::modeWrite || access == CFile::modeReadWrite;
    bool denyRead = false;
    bool denyWrite = false;
    // Bits 0x70 hold the share mode; shareCompat (0) and shareExclusive (0x10) both reach the
    // default case.
    switch (nOpenFlags & 0x70)
    {
    case CFile::shareDenyNone:
        break;
    case CFile::shareDenyRead:
        denyRead = true;
        break;
    case CFile::shareDenyWrite:
        denyWrite = true;
        break;
    default: // shareCompat and shareExclusive
        denyRead = true;
        denyWrite = true;
        break;
    }
    // First publish what this opener does. For example, modeRead|shareDenyWrite holds
    // markAccessRead and markDenyWrite.
    const std::pair<bool, int> holds[] = {{read, markAccessRead},
                                          {write, markAccessWrite},
                                          {denyRead, markDenyRead},
                                          {denyWrite, markDenyWrite}};
    for (const auto& [wanted, mark] : holds)
    {
        if (!wanted)
            continue;
        const int held = HoldMark(fd, mark);
        // A -1 can come after earlier marks were taken; those marks stay held on fd until it is
        // closed.
        if (held < 0)
            return 0; // no locks on this file system: nothing to enforce
        if (held == 0)
            return EBUSY;
    }
    // Then check the other openers. Continuing the example, a later modeWrite|shareDenyNone opener
    // takes markAccessWrite, finds markDenyWrite held and gets EBUSY. If it had opened first, the
    // shareDenyWrite opener would find markAccessWrite held and be refused instead.
    const std::pair<bool, int> checks[] = {{read, markDenyRead},
                                           {write, markDenyWrite},
                                           {denyRead, markAccessRead},
                                           {denyWrite, markAccessWrite}};
    for (const auto& [wanted, mark] : checks)
    {
        if (wanted && MarkHeldByOther(fd, mark))
            return EBUSY;
    }
    return 0;
}

// Copies the whole content of one descriptor to another (from the start).
int CopyContent(int from, int to)
{
    // Reads in 64 KiB chunks at an explicit offset, so the position of `from` is left alone, while
    // `to` is written at its current position.
    char buffer[65536];
    off_t offset = 0;
    for (;;)
    {
        const ssize_t got = pread(from, buffer, sizeof buffer, offset);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return 0;
        ssize_t done = 0;
        // write may accept fewer bytes than asked, so the rest of the chunk is retried until all
        // of it is written.
        while (done < got)
        {
            const ssize_t put = write(to, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0)
            {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += put;
        }
        offset += got;
    }
}

// Converts stat data to CFileStatus. Only directory, readOnly and hidden are ever set among the
// attribute bits.
void FillStatus(const struct stat& info, const CString& fullName, CFileStatus& rStatus)
{
    rStatus.m_ctime = CTime(info.st_ctime);
    rStatus.m_mtime = CTime(info.st_mtime);
    rStatus.m_atime = CTime(info.st_atime);
    rStatus.m_size = static_cast<ULONGLONG>(info.st_size);
    rStatus.m_attribute = CFile::normal;
    if (S_ISDIR(info.st_mode))
        rStatus.m_attribute |= CFile::directory;
    // Read-only means only that the owner write bit is clear; group and other bits are ignored
    // here.
    if ((info.st_mode & S_IWUSR) == 0)
        rStatus.m_attribute |= CFile::readOnly;
    const CString name = AfxGetFileName(fullName);
    // Dot files count as hidden. ".profile" is hidden, while "." (length 1) and ".." are not.
    if (name.GetLength() > 1 && name[0] == '.' && name != "..")
        rStatus.m_attribute |= CFile::hidden;
    rStatus.m_padding = 0;
    // The full name is cut to MAX_PATH-1 bytes so the terminating NUL always fits.
    const std::size_t length =
        std::min<std::size_t>(static_cast<std::size_t>(fullName.GetLength()), MAX_PATH - 1);
    std::memcpy(rStatus.m_szFullName, static_cast<LPCTSTR>(fullName), length);
    rStatus.m_szFullName[length] = '\0';
}

} // namespace

// ---------------------------------------------------------------------------
// CFile

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE), m_nOpenFlags(0) {}

// Wraps a descriptor that is already open; m_bCloseOnDelete stays FALSE, so the caller keeps
// ownership.
CFile::CFile(int hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE), m_nOpenFlags(0) {}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : CFile()
{
    // Open is virtual, but during this constructor it resolves to CFile::Open.
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile()
{
    // A default-constructed or attached object, or one already closed, has nothing to close here.
    if (m_hFile != hFileNull && m_bCloseOnDelete)
    {
        if (m_pSaveFile != nullptr)
        {
            // Abort discards the save rather than committing it, so a file dropped without Close
            // never replaces the target.
            Abort(); // an atomic file is kept only by an explicit Close
            return;
        }
        // Close can throw, and a destructor must not throw, so the exception is deleted.
        try
        {
            Close();
        }
        catch (CException* e)
        {
            e->Delete();
        }
    }
}

int CFile::OpenDescriptor(LPCTSTR lpszFileName, UINT nOpenFlags)
{
    // Stored even when the open fails.
    m_nOpenFlags = nOpenFlags;
    // A null or empty name fails with ENOENT before anything is resolved.
    if (lpszFileName == NULL || *lpszFileName == '\0')
        return ENOENT;
    const UINT access = nOpenFlags & 3;
    if (access == 3)
        return EINVAL;
    const CString resolved = AfxResolvePath(lpszFileName);
    m_strFileName = AfxFullPath(resolved);

    int flags = O_CLOEXEC;
    flags |= access == modeRead ? O_RDONLY : (access == modeWrite ? O_WRONLY : O_RDWR);
    if (nOpenFlags & modeCreate)
        flags |= O_CREAT;
    // Existing content is cut only for modeCreate without modeNoTruncate; a plain modeWrite open
    // keeps the old bytes and writes over them from offset 0.
    const bool truncate = (nOpenFlags & modeCreate) != 0 && (nOpenFlags & modeNoTruncate) == 0;
    const mode_t mode = (nOpenFlags & modeOwnerOnly) ? 0600 : 0666;

    // Read-only opens ignore modeAtomicReplace. An atomic open takes no share locks, and
    // m_hShareLocks stays -1.
    if ((nOpenFlags & modeAtomicReplace) != 0 && access != modeRead)
    {
        // The save takes the writes; the target stays until Close.
        struct stat existing
        {
        };
        const bool exists = stat(resolved, &existing) == 0;
        // A missing target is allowed only with modeCreate; any other stat error, or a missing
        // file without modeCreate, is returned as the errno from stat.
        if (!exists && (errno != ENOENT || (nOpenFlags & modeCreate) == 0))
            return errno;
        auto* save = new CAfxSaveFile;
        int error = save->Open(resolved, (nOpenFlags & modeOwnerOnly) != 0);
        // Without truncation the new file must start as a copy of the target, so existing bytes
        // survive the replace. A direct save writes the target itself and needs no copy.
        if (error == 0 && !save->IsDirect() && exists && !truncate)
        {
            const int from = open(resolved, O_RDONLY | O_CLOEXEC);
            error = from < 0 ? errno : CopyContent(from, save->GetDescriptor());
            if (from >= 0)
                close(from);
            // The copy leaves the save's offset at the end; rewinding makes writes start at byte
            // 0, as for a normal open.
            if (error == 0 && lseek(save->GetDescriptor(), 0, SEEK_SET) < 0)
                error = errno;
        }
        // The file object keeps a descriptor of its own for its reads and writes.
        const int fd = error == 0 ? fcntl(save->GetDescriptor(), F_DUPFD_CLOEXEC, 0) : -1;
        // The duplicate shares its file offset with the save's descriptor, so the rewind above
        // also applies to m_hFile.
        if (error == 0 && fd < 0)
            error = errno;
        if (error != 0)
        {
            delete save; // removes the temporary file
            return error;
        }
        m_pSaveFile = save;
        m_hFile = fd;
        return 0;
    }

    // O_CREAT is combined with mode, so 0600 or 0666 before the umask applies only when a file is
    // created.
    const int fd = open(resolved, flags, mode);
    if (fd < 0)
        return errno;
    struct stat info
    {
    };
    // open succeeds on a directory with O_RDONLY, so directories are refused here with EISDIR.
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode))
    {
        close(fd);
        return EISDIR;
    }
    // Share check before truncating, so that a refused open changes nothing.
    // Read locks need a readable descriptor: a write-only file gets one more.
    int lockFd = fd;
    // If this second open fails, lockFd is negative and the file opens with no share locks.
    if (access == modeWrite)
        lockFd = open(resolved, O_RDONLY | O_CLOEXEC);
    // When TakeShareLocks returns 0 because locking is unsupported, the open goes on with no
    // enforcement.
    if (lockFd >= 0)
    {
        if (const int error = TakeShareLocks(lockFd, nOpenFlags))
        {
            if (lockFd != fd)
                close(lockFd);
            close(fd);
            return error;
        }
    }
    // When lockFd equals fd, the locks go away with m_hFile itself when it is closed.
    m_hShareLocks = lockFd;
    m_hFile = fd;
    // Runs only after the share check, so a refused modeCreate open leaves an existing 100-byte
    // file at 100 bytes.
    if (truncate && access != modeRead && ftruncate(fd, 0) != 0)
    {
        const int error = errno;
        ReleaseShareLocks();
        close(fd);
        m_hFile = hFileNull;
        return error;
    }
    return 0;
}

// Closes only a separate lock descriptor. If locks sit on m_hFile, they go away when the caller
// closes m_hFile.
void CFile::ReleaseShareLocks()
{
    if (m_hShareLocks >= 0 && m_hShareLocks != m_hFile)
        close(m_hShareLocks);
    m_hShareLocks = -1;
}

// With no atomic save open, this returns 0 and does nothing.
int CFile::FinishAtomicReplace(BOOL bCommit)
{
    if (m_pSaveFile == nullptr)
        return 0;
    // Commit errors are returned; a discard (bCommit FALSE) always reports 0.
    const int error = bCommit ? m_pSaveFile->Commit() : 0;
    delete m_pSaveFile; // discards what was not committed
    m_pSaveFile = nullptr;
    return error;
}

void CFile::ThrowErrno(int nErrno) const
{
    CFileException::ThrowErrno(nErrno, m_strFileName);
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Abort, not Close: an atomic save still open on this object is discarded, and close errors
    // are ignored.
    if (m_hFile != hFileNull)
        Abort();
    const int error = OpenDescriptor(lpszFileName, nOpenFlags);
    if (error != 0)
    {
        m_hFile = hFileNull;
        if (pError != NULL)
        {
            pError->m_cause = CFileException::ErrnoToException(error);
            pError->m_lOsError = error;
            // Reports the name as passed, not the resolved full path kept in m_strFileName.
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    // Only a successful Open makes the destructor close the file.
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

CString CFile::GetFileName() const
{
    return AfxGetFileName(m_strFileName);
}

CString CFile::GetFileTitle() const
{
    return AfxGetFileTitle(m_strFileName);
}

CString CFile::GetFilePath() const
{
    return m_strFileName;
}

void CFile::SetFilePath(LPCTSTR lpszNewName)
{
    m_strFileName = lpszNewName;
}

ULONGLONG CFile::GetPosition() const
{
    const off_t position = lseek(m_hFile, 0, SEEK_CUR);
    if (position < 0)
        ThrowErrno(errno);
    return static_cast<ULONGLONG>(position);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    // Any nFrom other than begin or current is treated as end.
    const int whence = nFrom == begin ? SEEK_SET : (nFrom == current ? SEEK_CUR : SEEK_END);
    const off_t position = lseek(m_hFile, static_cast<off_t>(lOff), whence);
    if (position < 0)
    {
        // lseek gives EINVAL for an invalid whence or a negative result, for example Seek(-1,
        // begin); this is reported as badSeek rather than a generic errno exception.
        if (errno == EINVAL)
            AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
        ThrowErrno(errno);
    }
    return static_cast<ULONGLONG>(position);
}

void CFile::SeekToBegin()
{
    Seek(0, begin);
}

ULONGLONG CFile::SeekToEnd()
{
    return Seek(0, end);
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    if (ftruncate(m_hFile, static_cast<off_t>(dwNewLen)) != 0)
        ThrowErrno(errno);
}

ULONGLONG CFile::GetLength() const
{
    struct stat info
    {
    };
    if (fstat(m_hFile, &info) != 0)
        ThrowErrno(errno);
    return static_cast<ULONGLONG>(info.st_size);
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    char* buffer = static_cast<char*>(lpBuf);
    UINT done = 0;
    // Loops because read may return fewer bytes; a short total means end of file was reached.
    while (done < nCount)
    {
        const ssize_t got = read(m_hFile, buffer + done, nCount - done);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        if (got == 0)
            break;
        done += static_cast<UINT>(got);
    }
    return done;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    const char* buffer = static_cast<const char*>(lpBuf);
    UINT done = 0;
    // write may be partial, so the loop goes on until all nCount bytes are written, retrying after
    // EINTR.
    while (done < nCount)
    {
        const ssize_t put = write(m_hFile, buffer + done, nCount - done);
        if (put < 0)
        {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        done += static_cast<UINT>(put);
    }
}

void CFile::Flush()
{
    if (m_hFile == hFileNull)
        return;
    // fsync fails with EINVAL or EROFS on descriptors that cannot be synced, such as pipes; those
    // errors are not reported.
    if (fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS)
        ThrowErrno(errno);
}

void CFile::Close()
{
    int error = 0;
    if (m_hFile != hFileNull)
    {
        // Commits the atomic save while m_hFile is still open. A commit error takes priority over
        // a close error.
        error = FinishAtomicReplace(TRUE);
        ReleaseShareLocks();
        // A close interrupted by EINTR is not reported.
        if (close(m_hFile) != 0 && error == 0 && errno != EINTR)
            error = errno;
    }
    // State is reset before throwing, so the object is closed even when Close throws.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    if (error != 0)
        ThrowErrno(error);
}

void CFile::Abort()
{
    if (m_hFile != hFileNull)
    {
        FinishAtomicReplace(FALSE);
        ReleaseShareLocks();
        close(m_hFile);
    }
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
}

CFile* CFile::Duplicate() const
{
    if (m_pSaveFile != nullptr)
        AfxThrowNotSupportedException();
    // The new descriptor shares the file offset and status flags with this one. Share locks and
    // atomic saves are not carried over, so atomic files are refused above.
    const int fd = fcntl(m_hFile, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        ThrowErrno(errno);
    CFile* pFile = new CFile(fd);
    pFile->m_bCloseOnDelete = TRUE;
    pFile->m_strFileName = m_strFileName;
    pFile->m_nOpenFlags = m_nOpenFlags;
    return pFile;
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
    struct stat info
    {
    };
    // A closed file returns FALSE.
    if (m_hFile == hFileNull || fstat(m_hFile, &info) != 0)
        return FALSE;
    FillStatus(info, m_strFileName, rStatus);
    return TRUE;
}

BOOL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus)
{
    const CString resolved = AfxResolvePath(lpszFileName);
    struct stat info
    {
    };
    // stat follows symbolic links, so a link reports its target's times and size, while the hidden
    // flag comes from the link's own name.
    if (resolved.IsEmpty() || stat(resolved, &info) != 0)
        return FALSE;
    FillStatus(info, AfxFullPath(resolved), rStatus);
    return TRUE;
}

void CFile::SetStatus(LPCTSTR lpszFileName, const CFileStatus& status)
{
    const CString resolved = AfxResolvePath(lpszFileName);
    struct stat info
    {
    };
    if (stat(resolved, &info) != 0)
        CFileException::ThrowErrno(errno, lpszFileName);
    // A zero time means "leave unset". If only one is given, it is used for both: m_mtime=T with
    // m_atime=0 sets both times to T.
    if (status.m_mtime.GetTime() != 0 || status.m_atime.GetTime() != 0)
    {
        timespec times[2];
        times[0].tv_sec = status.m_atime.GetTime() != 0 ? status.m_atime.GetTime() : status.m_mtime.GetTime();
        times[0].tv_nsec = 0;
        times[1].tv_sec = status.m_mtime.GetTime() != 0 ? status.m_mtime.GetTime() : status.m_atime.GetTime();
        times[1].tv_nsec = 0;
        if (utimensat(AT_FDCWD, resolved, times, 0) != 0)
            CFileException::ThrowErrno(errno, lpszFileName);
    }
    mode_t mode = info.st_mode & 07777;
    // readOnly clears every write bit; not readOnly sets only the owner write bit, and group and
    // other bits stay as they were.
    if (status.m_attribute & readOnly)
        mode &= static_cast<mode_t>(~(S_IWUSR | S_IWGRP | S_IWOTH));
    else
        mode |= S_IWUSR;
    // chmod runs only when the permission bits change; attributes other than readOnly are ignored.
    if (mode != (info.st_mode & 07777) && chmod(resolved, mode) != 0)
        CFileException::ThrowErrno(errno, lpszFileName);
}

void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName)
{
    const CString oldName = AfxResolvePath(lpszOldName);
    const CString newName = AfxResolvePath(lpszNewName);
    // As on Windows, an existing file of the new name is not replaced.
    if (renameat2(AT_FDCWD, oldName, AT_FDCWD, newName, RENAME_NOREPLACE) == 0)
        return;
    // EINVAL or ENOSYS means the file system or kernel lacks RENAME_NOREPLACE. The fallback checks
    // with lstat, so even a dangling link named newName blocks the rename, and then calls rename.
    if (errno == EINVAL || errno == ENOSYS)
    {
        struct stat info
        {
        };
        if (lstat(newName, &info) == 0)
            CFileException::ThrowErrno(EEXIST, lpszOldName);
        if (rename(oldName, newName) == 0)
            return;
    }
    CFileException::ThrowErrno(errno, lpszOldName);
}

void CFile::Remove(LPCTSTR lpszFileName)
{
    const CString name = AfxResolvePath(lpszFileName);
    // An empty resolved name is reported as ENOENT, because errno would not describe it.
    if (name.IsEmpty() || unlink(name) != 0)
        CFileException::ThrowErrno(name.IsEmpty() ? ENOENT : errno, lpszFileName);
}

// ---------------------------------------------------------------------------
// CStdioFile

CStdioFile::CStdioFile() : m_pStream(NULL) {}

// Shares the stream's descriptor. With m_bCloseOnDelete FALSE, neither destructor closes the
// stream.
CStdioFile::CStdioFile(FILE* pOpenStream) : m_pStream(pOpenStream)
{
    m_hFile = pOpenStream != NULL ? fileno(pOpenStream) : hFileNull;
    m_bCloseOnDelete = FALSE;
}

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_pStream(NULL)
{
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

// Close and Abort set m_hFile to hFileNull, so the ~CFile that runs after this one finds nothing
// to close.
CStdioFile::~CStdioFile()
{
    if (m_pStream != NULL && m_bCloseOnDelete)
    {
        if (m_pSaveFile != nullptr)
        {
            Abort();
            return;
        }
        try
        {
            Close();
        }
        catch (CException* e)
        {
            e->Delete();
        }
    }
}

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    if (m_pStream != NULL)
        Abort();
    // Text is the default; only typeBinary turns it off, and the type bits are removed before
    // CFile::Open.
    m_bText = (nOpenFlags & typeBinary) == 0;
    if (!CFile::Open(lpszFileName, nOpenFlags & ~(typeText | typeBinary), pError))
        return FALSE;
    const UINT access = nOpenFlags & 3;
    // fdopen does not truncate, even with "w"; any truncation has already been done by
    // OpenDescriptor.
    const char* mode = access == modeRead ? "r" : (access == modeWrite ? "w" : "r+");
    m_pStream = fdopen(m_hFile, mode);
    if (m_pStream == NULL)
    {
        const int error = errno;
        // CFile::Abort closes the descriptor and discards any atomic save, since no stream owns it
        // yet.
        CFile::Abort();
        if (pError != NULL)
        {
            pError->m_cause = CFileException::ErrnoToException(error);
            pError->m_lOsError = error;
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    return TRUE;
}

void CStdioFile::ThrowStreamError() const
{
    // A short fread or fwrite may leave errno at 0, so EIO is used. clearerr resets the stream so
    // that later calls do not see the old error.
    const int error = errno != 0 ? errno : EIO;
    clearerr(m_pStream);
    CFileException::ThrowErrno(error, m_strFileName);
}

int CStdioFile::ReadChar()
{
    int ch = getc(m_pStream);
    if (ch == EOF)
    {
        if (ferror(m_pStream))
            ThrowStreamError();
        return EOF;
    }
    // CR LF becomes LF and a lone CR is kept: "a\r\nb" reads as 'a','\n','b', and "a\rb" reads as
    // 'a','\r','b'. A CR at end of file is returned as is.
    if (m_bText && ch == '\r')
    {
        const int next = getc(m_pStream);
        if (next == '\n')
            return '\n';
        if (next != EOF)
            ungetc(next, m_pStream);
        else if (ferror(m_pStream))
            ThrowStreamError();
    }
    return ch;
}

void CStdioFile::WriteString(LPCTSTR lpsz)
{
    if (lpsz != NULL)
        Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax)
{
    if (lpsz == NULL || nMax == 0)
        return NULL;
    UINT count = 0;
    // Keeps one byte for the NUL. With nMax 4 and the line "hello\n", the first call gives "hel"
    // and the next gives "lo\n".
    while (count + 1 < nMax)
    {
        const int ch = ReadChar();
        if (ch == EOF)
            break;
        lpsz[count++] = static_cast<char>(ch);
        if (ch == '\n')
            break;
    }
    lpsz[count] = '\0';
    // NULL only when nothing was read and there was room to read; nMax 1 always returns an empty
    // string.
    return count == 0 && nMax > 1 ? NULL : lpsz;
}

BOOL CStdioFile::ReadString(CString& rString)
{
    std::string line;
    bool any = false;
    for (;;)
    {
        const int ch = ReadChar();
        if (ch == EOF)
            break;
        // An empty line "\n" yields an empty string and TRUE, as does a last line without LF. In
        // binary mode a CR before the LF stays in the string.
        any = true;
        if (ch == '\n')
            break;
        line += static_cast<char>(ch);
    }
    rString = CString(line);
    return any ? TRUE : FALSE;
}

ULONGLONG CStdioFile::GetPosition() const
{
    // ftello counts buffered data, so the result is the byte offset in the file and not the
    // translated count of text-mode reads.
    const off_t position = ftello(m_pStream);
    if (position < 0)
        CFileException::ThrowErrno(errno, m_strFileName);
    return static_cast<ULONGLONG>(position);
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom)
{
    const int whence = nFrom == begin ? SEEK_SET : (nFrom == current ? SEEK_CUR : SEEK_END);
    if (fseeko(m_pStream, static_cast<off_t>(lOff), whence) != 0)
    {
        if (errno == EINVAL)
            AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
        CFileException::ThrowErrno(errno, m_strFileName);
    }
    return GetPosition();
}

void CStdioFile::SetLength(ULONGLONG dwNewLen)
{
    // Buffered writes must reach the descriptor before ftruncate, or they would land after the new
    // length later.
    if (fflush(m_pStream) != 0)
        ThrowStreamError();
    CFile::SetLength(dwNewLen);
}

ULONGLONG CStdioFile::GetLength() const
{
    // Flushing first makes fstat's size include bytes still in the stream buffer.
    if (fflush(m_pStream) != 0)
        CFileException::ThrowErrno(errno, m_strFileName);
    return CFile::GetLength();
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    char* buffer = static_cast<char*>(lpBuf);
    // Binary mode uses fread directly; a short count is an error only when the stream's error flag
    // is set, otherwise end of file.
    if (!m_bText)
    {
        const std::size_t got = fread(buffer, 1, nCount, m_pStream);
        if (got < nCount && ferror(m_pStream))
            ThrowStreamError();
        return static_cast<UINT>(got);
    }
    UINT done = 0;
    // Text mode reads byte by byte through ReadChar, so nCount counts translated bytes, and one CR
    // LF fills a single byte.
    while (done < nCount)
    {
        const int ch = ReadChar();
        if (ch == EOF)
            break;
        buffer[done++] = static_cast<char>(ch);
    }
    return done;
}

void CStdioFile::Write(const void* lpBuf, UINT nCount)
{
    const char* buffer = static_cast<const char*>(lpBuf);
    if (!m_bText)
    {
        if (fwrite(buffer, 1, nCount, m_pStream) != nCount)
            ThrowStreamError();
        return;
    }
    // Text mode: each LF goes out as CR LF.
    UINT start = 0;
    // Runs to i == nCount to flush the tail. "a\nb" writes "a", "\r\n" and then "b"; an input
    // "\r\n" comes out as "\r\r\n".
    for (UINT i = 0; i <= nCount; ++i)
    {
        if (i == nCount || buffer[i] == '\n')
        {
            if (i > start && fwrite(buffer + start, 1, i - start, m_pStream) != i - start)
                ThrowStreamError();
            if (i < nCount && fwrite("\r\n", 1, 2, m_pStream) != 2)
                ThrowStreamError();
            start = i + 1;
        }
    }
}

void CStdioFile::Flush()
{
    if (m_pStream != NULL && fflush(m_pStream) != 0)
        ThrowStreamError();
}

void CStdioFile::Close()
{
    int error = 0;
    if (m_pStream != NULL)
    {
        // If the flush fails, the atomic save is discarded rather than committed with missing
        // data.
        if (fflush(m_pStream) != 0)
            error = errno;
        if (error == 0)
            error = FinishAtomicReplace(TRUE);
        else
            FinishAtomicReplace(FALSE);
        ReleaseShareLocks();
        // fclose also closes m_hFile, which is the stream's descriptor, so close is not called on
        // it again.
        if (fclose(m_pStream) != 0 && error == 0)
            error = errno;
    }
    m_pStream = NULL;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    if (error != 0)
        CFileException::ThrowErrno(error, m_strFileName);
}

void CStdioFile::Abort()
{
    if (m_pStream != NULL)
    {
        FinishAtomicReplace(FALSE);
        ReleaseShareLocks();
        fclose(m_pStream);
    }
    m_pStream = NULL;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
}

CFile* CStdioFile::Duplicate() const
{
    AfxThrowNotSupportedException();
}

// ---------------------------------------------------------------------------
// CMemFile

CMemFile::CMemFile(UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(NULL),
      m_bAutoDelete(TRUE)
{
}

// The delegated constructor sets everything to empty, and Attach then takes the buffer.
CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : CMemFile(nGrowBytes)
{
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile()
{
    FreeBuffer();
}

void CMemFile::FreeBuffer()
{
    // Only a buffer allocated here is freed; an attached buffer is just dropped.
    if (m_lpBuffer != NULL && m_bAutoDelete)
        std::free(m_lpBuffer);
    m_lpBuffer = NULL;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    FreeBuffer();
    m_lpBuffer = lpBuffer;
    m_nBufferSize = lpBuffer != NULL ? nBufferSize : 0;
    m_nGrowBytes = nGrowBytes;
    // With nGrowBytes 0 the whole buffer is the content; otherwise the file starts empty, with the
    // buffer as room to write.
    m_nFileSize = nGrowBytes == 0 ? m_nBufferSize : 0;
    m_nPosition = 0;
    // The caller's buffer is never freed here; GrowFile copies out of it before the file grows.
    m_bAutoDelete = FALSE;
}

BYTE* CMemFile::Detach()
{
    BYTE* buffer = m_lpBuffer;
    m_lpBuffer = NULL;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
    // Resets ownership, so later growth allocates fresh memory that this object owns; m_nGrowBytes
    // is kept.
    m_bAutoDelete = TRUE;
    return buffer;
}

void CMemFile::GrowFile(SIZE_T dwNewLen)
{
    if (dwNewLen <= m_nBufferSize)
        return;
    if (m_nGrowBytes == 0)
        AfxThrowMemoryException();
    SIZE_T newSize = m_nBufferSize;
    // Each step is at least m_nGrowBytes or half the current size. With grow 1024 and 3000 bytes
    // needed, the size goes 0, 1024, 2048, 3072.
    while (newSize < dwNewLen)
    {
        const SIZE_T step = std::max<SIZE_T>(m_nGrowBytes, newSize / 2);
        if (newSize > SIZE_MAX - step)
            AfxThrowMemoryException();
        newSize += step;
    }
    BYTE* buffer = NULL;
    if (m_bAutoDelete)
    {
        // If realloc fails, the old buffer stays valid and owned, and the exception below leaves
        // the file unchanged.
        buffer = static_cast<BYTE*>(std::realloc(m_lpBuffer, newSize));
    }
    else
    {
        // The caller's buffer stays the caller's: continue in memory of our own.
        buffer = static_cast<BYTE*>(std::malloc(newSize));
        // Only the bytes of the file are copied; the rest of the new buffer is filled later by
        // writes or memset.
        if (buffer != NULL && m_nFileSize > 0)
            std::memcpy(buffer, m_lpBuffer, m_nFileSize);
    }
    if (buffer == NULL)
        AfxThrowMemoryException();
    m_lpBuffer = buffer;
    m_nBufferSize = newSize;
    m_bAutoDelete = TRUE;
}

ULONGLONG CMemFile::GetPosition() const
{
    return m_nPosition;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LONGLONG base = 0;
    // nFrom values other than current and end seek from 0.
    if (nFrom == current)
        base = static_cast<LONGLONG>(m_nPosition);
    else if (nFrom == end)
        base = static_cast<LONGLONG>(m_nFileSize);
    // A result below 0 or above LLONG_MAX throws badSeek with OS error -1.
    if ((lOff < 0 && base + lOff < 0) || (lOff > 0 && base > LLONG_MAX - lOff))
        AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    // The position may go past the end. With size 10, Seek(5, end) gives 15, and a following
    // 1-byte Write zero-fills bytes 10 to 14 and makes the size 16.
    m_nPosition = static_cast<SIZE_T>(base + lOff);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG dwNewLen)
{
    if (dwNewLen > m_nBufferSize)
        GrowFile(static_cast<SIZE_T>(dwNewLen));
    // Bytes added by growing the file read back as zero.
    if (dwNewLen > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, static_cast<SIZE_T>(dwNewLen) - m_nFileSize);
    m_nFileSize = static_cast<SIZE_T>(dwNewLen);
    // Shrinking below the position moves the position to the new end.
    if (m_nPosition > m_nFileSize)
        m_nPosition = m_nFileSize;
}

ULONGLONG CMemFile::GetLength() const
{
    return m_nFileSize;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    if (m_nPosition >= m_nFileSize || nCount == 0)
        return 0;
    const SIZE_T count = std::min<SIZE_T>(nCount, m_nFileSize - m_nPosition);
    std::memcpy(lpBuf, m_lpBuffer + m_nPosition, count);
    m_nPosition += count;
    return static_cast<UINT>(count);
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    // Guards the position arithmetic against wrapping before the end offset is computed.
    if (m_nPosition > SIZE_MAX - nCount)
        AfxThrowMemoryException();
    const SIZE_T end = m_nPosition + nCount;
    if (end > m_nBufferSize)
        GrowFile(end);
    // Fills a gap left by seeking past the end, so the file never holds stale bytes.
    if (m_nPosition > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = end;
    if (m_nPosition > m_nFileSize)
        m_nFileSize = m_nPosition;
}

void CMemFile::Flush() {}

void CMemFile::Close()
{
    FreeBuffer();
    // With a zero buffer and zero grow, any later Write or growing SetLength throws
    // CMemoryException from GrowFile.
    m_nGrowBytes = 0;
}

void CMemFile::Abort()
{
    // Same as Close; a memory file has nothing to commit or flush.
    Close();
}

CFile* CMemFile::Duplicate() const
{
    AfxThrowNotSupportedException();
}
