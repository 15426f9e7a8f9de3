// Exceptions of the class library. They are thrown as pointers to new objects
// (`throw new CFileException(...)`, or the AfxThrow... functions); the
// catcher takes `CException* e` and calls `e->Delete()`.
#pragma once

#include "platform/afx/afxtypes.h"
#include "platform/afx/afxstr.h"
#include "platform/afx/afxobject.h"
#include "platform/afx/afxmsgbox.h"

// Deletes a caught exception.
#define DELETE_EXCEPTION(e)                                                                                  \
    do                                                                                                       \
    {                                                                                                        \
        if ((e) != NULL)                                                                                     \
            (e)->Delete();                                                                                   \
    } while (0)

class AFX_EXT_CLASS CException : public CObject
{
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
    ~CException() override;

    // Copies the message (at most nMaxError - 1 bytes and a NUL) and sets the
    // help context; FALSE when the exception has no message.
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const;
    // Shows the message (or the string resource nMessageID, or "No error
    // message is available.") through AfxShowMessageBox; returns the answer.
    virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0);

    // Deletes the object when it was allocated for throwing.
    void Delete();

    BOOL m_bAutoDelete;
};

// Owns an exception caught by pointer and deletes it when the catch block is
// left by any path (its end, a return, another exception thrown from it):
//     catch (CFileException* e)
//     {
//         CCaughtException caught(e);
//         ...
//     }
// Release() hands the exception on instead, to rethrow it:
// `throw caught.Release();`.
template <class TException = CException> class CCaughtException
{
public:
    explicit CCaughtException(TException* exception) noexcept : m_pException(exception) {}
    ~CCaughtException()
    {
        if (m_pException != NULL)
            m_pException->Delete();
    }
    CCaughtException(const CCaughtException&) = delete;
    CCaughtException& operator=(const CCaughtException&) = delete;

    TException* Get() const noexcept { return m_pException; }
    TException* operator->() const noexcept { return m_pException; }
    TException* Release() noexcept
    {
        TException* exception = m_pException;
        m_pException = NULL;
        return exception;
    }

private:
    TException* m_pException;
};

class AFX_EXT_CLASS CMemoryException : public CException
{
    DECLARE_DYNAMIC(CMemoryException)
public:
    CMemoryException() = default;
    explicit CMemoryException(BOOL bAutoDelete) : CException(bAutoDelete) {}
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;
};

class AFX_EXT_CLASS CNotSupportedException : public CException
{
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    CNotSupportedException() = default;
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;
};

class AFX_EXT_CLASS CInvalidArgException : public CException
{
    DECLARE_DYNAMIC(CInvalidArgException)
public:
    CInvalidArgException() = default;
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;
};

// Thrown after the user was told about a problem: callers stop quietly.
class AFX_EXT_CLASS CUserException : public CException
{
    DECLARE_DYNAMIC(CUserException)
public:
    CUserException() = default;
};

class AFX_EXT_CLASS CFileException : public CException
{
    DECLARE_DYNAMIC(CFileException)
public:
    enum
    {
        none = 0,
        generic = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszArchiveName = NULL);

    // Sets every member again (reused exception objects).
    void Clear();

    // The OS error here is errno; both map it to a cause.
    static int PASCAL OsErrorToException(LONG lOsError);
    static int PASCAL ErrnoToException(int nErrno);
    [[noreturn]] static void PASCAL ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = NULL);
    [[noreturn]] static void PASCAL ThrowErrno(int nErrno, LPCTSTR lpszFileName = NULL);

    // "The end of file was reached." for endOfFile...; "" outside 1 to 14 (0:
    // "No error occurred.").
    static LPCTSTR PASCAL GetCauseText(int cause);

    // The cause text, preceded by "<file name>: " when the name is known.
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class AFX_EXT_CLASS CArchiveException : public CException
{
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum
    {
        none = 0,
        generic = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };

    explicit CArchiveException(int cause = none, LPCTSTR lpszArchiveName = NULL);

    static LPCTSTR PASCAL GetCauseText(int cause);
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] AFX_EXT_API void AFXAPI AfxThrowMemoryException();
[[noreturn]] AFX_EXT_API void AFXAPI AfxThrowNotSupportedException();
[[noreturn]] AFX_EXT_API void AFXAPI AfxThrowInvalidArgException();
[[noreturn]] AFX_EXT_API void AFXAPI AfxThrowUserException();
[[noreturn]] AFX_EXT_API void AFXAPI AfxThrowFileException(int cause, LONG lOsError = -1,
                                                           LPCTSTR lpszFileName = NULL);
[[noreturn]] AFX_EXT_API void AFXAPI AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName = NULL);
