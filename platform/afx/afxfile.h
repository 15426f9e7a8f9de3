// CFile, CStdioFile and CMemFile.
//
// Names are resolved with AfxResolvePath ('\' converted, case-insensitive
// fall-back). Share modes are kept between all openers on this machine with
// open-file-description locks on four bytes far beyond any file's data
// (shareCompat counts as shareExclusive, as on Windows).
// CFile::modeAtomicReplace saves through CAfxSaveFile (afxsave.h): a regular
// file is written as a temporary file that Close() renames over the target,
// a device or FIFO directly; an atomic file destroyed or aborted without
// Close() is discarded. CFile::modeOwnerOnly creates files 0600.
#pragma once

#include "platform/afx/afxtypes.h"
#include "platform/afx/afxstr.h"
#include "platform/afx/afxobject.h"
#include "platform/afx/afxsave.h"
#include "platform/afx/afxexcept.h"
#include "platform/afx/afxtime.h"

#include <cstdio>

struct CFileStatus
{
    CTime m_ctime; // status change time here
    CTime m_mtime;
    CTime m_atime;
    ULONGLONG m_size;
    BYTE m_attribute; // CFile::Attribute bits
    BYTE m_padding;
    TCHAR m_szFullName[MAX_PATH];
};

class AFX_EXT_CLASS CFile : public CObject
{
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        modeAtomicReplace = 0x01000000,
        modeOwnerOnly = 0x02000000,
    };
    enum Attribute
    {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20,
    };
    enum SeekPosition
    {
        begin = 0x0,
        current = 0x1,
        end = 0x2,
    };
    enum
    {
        hFileNull = -1
    };

    CFile();
    explicit CFile(int hFile); // attaches an open descriptor (not closed on delete)
    // Opens or throws CFileException.
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CFile() override;

    // FALSE on failure, with *pError filled when given.
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL);

    virtual CString GetFileName() const;  // "b.txt"
    virtual CString GetFileTitle() const; // "b"
    virtual CString GetFilePath() const;  // the full path
    virtual void SetFilePath(LPCTSTR lpszNewName);

    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin();
    ULONGLONG SeekToEnd();
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual ULONGLONG GetLength() const;

    // Reads up to nCount bytes; fewer only at the end of the file.
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);

    virtual void Flush();
    virtual void Close();
    // Closes without throwing; an atomic file is discarded.
    virtual void Abort();
    virtual CFile* Duplicate() const;

    BOOL GetStatus(CFileStatus& rStatus) const;
    static BOOL PASCAL GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus);
    // Sets the modification and access times and the read-only attribute.
    static void PASCAL SetStatus(LPCTSTR lpszFileName, const CFileStatus& status);
    static void PASCAL Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);
    static void PASCAL Remove(LPCTSTR lpszFileName);

    int m_hFile;
    BOOL m_bCloseOnDelete;
    CString m_strFileName;

protected:
    // Opens the descriptor for Open: resolves the name, creates the temporary
    // file of an atomic replace, takes the share locks. Returns the errno
    // value (0 on success) and the descriptor in m_hFile.
    int OpenDescriptor(LPCTSTR lpszFileName, UINT nOpenFlags);
    // After the descriptor is closed: renames (bCommit) or removes the
    // temporary file of an atomic replace. Returns the errno value.
    int FinishAtomicReplace(BOOL bCommit);
    [[noreturn]] void ThrowErrno(int nErrno) const;
    // Releases the share locks (closes the descriptor that holds them when it
    // is not m_hFile).
    void ReleaseShareLocks();

    UINT m_nOpenFlags;
    int m_hShareLocks = -1;              // a readable descriptor of the file that holds the locks
    CAfxSaveFile* m_pSaveFile = nullptr; // the save of modeAtomicReplace, until Close or Abort
};

// A file read and written as text lines or bytes. In text mode (the default,
// or typeText) writing turns LF into CR LF and reading turns CR LF into LF, so
// ReadString drops the CR of CR LF and the LF; typeBinary leaves bytes as they
// are.
class AFX_EXT_CLASS CStdioFile : public CFile
{
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile();
    explicit CStdioFile(FILE* pOpenStream); // attaches (not closed on delete)
    CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CStdioFile() override;

    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL) override;

    virtual void WriteString(LPCTSTR lpsz);
    // Reads up to nMax - 1 bytes of one line, keeping its LF; NULL at the end.
    virtual LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
    // Reads one line without its line end; FALSE at the end of the file.
    virtual BOOL ReadString(CString& rString);

    ULONGLONG GetPosition() const override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    void SetLength(ULONGLONG dwNewLen) override;
    ULONGLONG GetLength() const override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    void Flush() override;
    void Close() override;
    void Abort() override;
    CFile* Duplicate() const override; // not supported

    FILE* m_pStream;

private:
    int ReadChar(); // one byte after text-mode translation, EOF at the end
    [[noreturn]] void ThrowStreamError() const;
    BOOL m_bText = TRUE;
};

// A file in memory that grows by nGrowBytes as it is written. Reading beyond
// the end returns fewer bytes. A buffer attached with nGrowBytes 0 is the whole
// file and cannot grow (writing beyond it throws CMemoryException).
class AFX_EXT_CLASS CMemFile : public CFile
{
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    // The buffer stays the caller's; with nGrowBytes > 0 the file starts empty
    // and a growing file moves to memory of its own (malloc).
    void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // Hands the buffer to the caller (free() it when the file allocated it)
    // and empties the file.
    BYTE* Detach();

    ULONGLONG GetPosition() const override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    void SetLength(ULONGLONG dwNewLen) override;
    ULONGLONG GetLength() const override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    void Flush() override;
    void Close() override;
    void Abort() override;
    CFile* Duplicate() const override; // not supported

protected:
    void GrowFile(SIZE_T dwNewLen);
    void FreeBuffer();

    UINT m_nGrowBytes;
    SIZE_T m_nPosition;
    SIZE_T m_nBufferSize;
    SIZE_T m_nFileSize;
    BYTE* m_lpBuffer;
    BOOL m_bAutoDelete; // the buffer was allocated by the file
};
