/*
 * Implements the exception classes. Each subclass supplies its message through GetErrorMessage,
 * and ReportError shows that message in a message box. File and archive exceptions turn a numeric
 * cause into text by table lookup and prefix the file name when one is known. errno values are
 * mapped to file causes before throwing. The throw helpers allocate a new exception for each
 * throw, except the memory exception, which reuses one static object that Delete leaves alone.
 */
#include "platform/afx/afxexcept.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

// Each line pairs a class with its base for the runtime class support that DECLARE_DYNAMIC
// declares in the header.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace
{

// Copies text into a caller's buffer of nMaxError bytes, NUL-terminated.
BOOL CopyMessage(LPCTSTR text, LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    // The help context is reset to 0; these messages carry none.
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    if (lpszError != NULL && nMaxError > 0)
    {
        // nMaxError of 0 is excluded above, so nMaxError - 1 cannot wrap. With nMaxError 4, "Out
        // of memory." becomes "Out" and a NUL.
        const std::size_t length = std::min<std::size_t>(std::strlen(text), nMaxError - 1);
        std::memcpy(lpszError, text, length);
        lpszError[length] = '\0';
    }
    // Returns TRUE even when no buffer was given, since a message exists.
    return TRUE;
}

BOOL CopyMessageWithName(const CString& fileName, LPCTSTR causeText, LPTSTR lpszError, UINT nMaxError,
                         PUINT pnHelpContext)
{
    CString message;
    // An empty name adds no prefix; otherwise the result reads like "data.bin: The disk is full."
    if (!fileName.IsEmpty())
        message = fileName + ": ";
    message += causeText;
    return CopyMessage(message, lpszError, nMaxError, pnHelpContext);
}

} // namespace

// ---------------------------------------------------------------------------
// CException

CException::~CException() = default;

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    if (lpszError != NULL && nMaxError > 0)
        *lpszError = '\0';
    // FALSE makes ReportError fall back to the resource string or the fixed text.
    return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID)
{
    // GetErrorMessage cuts longer messages to 511 bytes and a NUL to fit this buffer.
    char message[512];
    UINT helpContext = 0;
    if (GetErrorMessage(message, sizeof message, &helpContext))
        return AfxShowMessageBox(message, nType, helpContext);
    CString text;
    // The resource is tried only when nMessageID is nonzero, and a failed load also yields the
    // fixed text.
    if (nMessageID == 0 || !text.LoadString(nMessageID))
        text = "No error message is available.";
    return AfxShowMessageBox(text, nType, helpContext);
}

void CException::Delete()
{
    // Objects created with bAutoDelete FALSE, such as the static memory exception, survive Delete.
    // Any other object reaching here must have come from new.
    if (m_bAutoDelete > 0)
        delete this;
}

BOOL CMemoryException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    return CopyMessage("Out of memory.", lpszError, nMaxError, pnHelpContext);
}

BOOL CNotSupportedException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    return CopyMessage("Unsupported operation was attempted.", lpszError, nMaxError, pnHelpContext);
}

BOOL CInvalidArgException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    return CopyMessage("Invalid argument.", lpszError, nMaxError, pnHelpContext);
}

// ---------------------------------------------------------------------------
// CFileException

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName)
{
}

void CFileException::Clear()
{
    m_cause = none;
    m_lOsError = -1;
    m_strFileName.Empty();
}

int CFileException::OsErrorToException(LONG lOsError)
{
    // Unlisted values map to generic, and related errno values share a cause. For example, ENOSPC,
    // EDQUOT and EFBIG all become diskFull (13).
    switch (lOsError)
    {
    case 0:
        return none;
    case ENOENT:
    case ENXIO:
    case ENODEV:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EMLINK:
        return directoryFull;
    case ESPIPE:
    case EOVERFLOW:
        return badSeek;
    case EIO:
        return hardIO;
    case EBUSY:
    case ETXTBSY:
        return sharingViolation;
    case EAGAIN:
    case EDEADLK:
    case ENOLCK:
        return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    default:
        return generic;
    }
}

int CFileException::ErrnoToException(int nErrno)
{
    // The OS error in this library is errno, so both mappings are the same.
    return OsErrorToException(nErrno);
}

void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName)
{
    // The raw error is kept in m_lOsError next to the mapped cause. The catcher receives a pointer
    // and must call Delete.
    throw new CFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName)
{
    throw new CFileException(ErrnoToException(nErrno), nErrno, lpszFileName);
}

LPCTSTR CFileException::GetCauseText(int cause)
{
    static const char* const texts[] = {
        "No error occurred.",
        "An unspecified error occurred.",
        "The file could not be located.",
        "All or part of the path is invalid.",
        "The permitted number of open files was exceeded.",
        "The file could not be accessed.",
        "There was an attempt to use an invalid file handle.",
        "The current working directory cannot be removed.",
        "There are no more directory entries.",
        "There was an error trying to set the file pointer.",
        "There was a hardware error.",
        "SHARE.EXE was not loaded, or a shared region was locked.",
        "There was an attempt to lock a region that was already locked.",
        "The disk is full.",
        "The end of file was reached.",
    };
    // The table has one text per cause from none (0) to endOfFile (14), so a new cause needs both
    // a text here and a new upper bound. Anything outside that range returns an empty string.
    if (cause < 0 || cause > endOfFile)
        return "";
    return texts[cause];
}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    LPCTSTR text = GetCauseText(m_cause);
    // Out-of-range causes fall back to the generic text, so a cause of 42 reports "An unspecified
    // error occurred." Cause 0 still reports "No error occurred."
    if (*text == '\0')
        text = GetCauseText(generic);
    return CopyMessageWithName(m_strFileName, text, lpszError, nMaxError, pnHelpContext);
}

// ---------------------------------------------------------------------------
// CArchiveException

CArchiveException::CArchiveException(int cause, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName)
{
}

LPCTSTR CArchiveException::GetCauseText(int cause)
{
    static const char* const texts[] = {
        "No error occurred.",
        "An unexpected error occurred while accessing the archive.",
        "An attempt was made to write to an archive opened for loading.",
        "An unexpected end of file was encountered while reading the archive.",
        "An attempt was made to read from an archive opened for storing.",
        "The archive has an invalid format.",
        "The archive contained an unexpected object.",
        "The archive contains an incorrect schema.",
    };
    // Eight texts cover none (0) through badSchema (7).
    if (cause < 0 || cause > badSchema)
        return "";
    return texts[cause];
}

BOOL CArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    LPCTSTR text = GetCauseText(m_cause);
    if (*text == '\0')
        text = GetCauseText(generic);
    return CopyMessageWithName(m_strFileName, text, lpszError, nMaxError, pnHelpContext);
}

// ---------------------------------------------------------------------------
// Throwing

void AfxThrowMemoryException()
{
    // Preallocated: there may be no memory for a new one.
    static CMemoryException memoryException(FALSE);
    // Every call throws the same object, and its bAutoDelete of FALSE keeps Delete from freeing
    // it.
    throw &memoryException;
}

void AfxThrowNotSupportedException()
{
    // Each throw allocates a new object with bAutoDelete TRUE, which the catcher frees with
    // Delete.
    throw new CNotSupportedException;
}

void AfxThrowInvalidArgException()
{
    throw new CInvalidArgException;
}

void AfxThrowUserException()
{
    throw new CUserException;
}

void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
{
    throw new CFileException(cause, lOsError, lpszFileName);
}

void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}
