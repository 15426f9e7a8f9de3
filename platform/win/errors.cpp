/*
 * Keeps a Win32-style last-error code for each thread, starting at ERROR_SUCCESS, and translates
 * POSIX errno values into those codes so that the file functions can report failures through
 * SetLastError.
 */
#include "platform/win/wintypes.h"

#include <cerrno>

namespace
{
// thread_local gives each thread its own code, so errors set on one thread never overwrite
// another's.
thread_local DWORD t_lastError = ERROR_SUCCESS;
}

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD dwErrCode)
{
    t_lastError = dwErrCode;
}

namespace win
{
DWORD ErrorFromErrno(int errnoValue)
{
    // Several errno values share a code; for example, EACCES, EPERM and EISDIR all become
    // ERROR_ACCESS_DENIED. Any value not listed becomes ERROR_GEN_FAILURE.
    switch (errnoValue)
    {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case EBUSY:
        return ERROR_BUSY;
    case EAGAIN:
        return ERROR_SHARING_VIOLATION;
    case EIO:
        return ERROR_GEN_FAILURE;
    case ETIMEDOUT:
        return ERROR_TIMEOUT;
    case ELOOP:
        return ERROR_BAD_PATHNAME;
    default:
        return ERROR_GEN_FAILURE;
    }
}
} // namespace win
