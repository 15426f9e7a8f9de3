/*
 * Named markers as lock files. Acquire opens or creates the file for a name and takes a
 * non-blocking exclusive flock on it. IsHeldElsewhere tries the same lock without keeping it.
 * Release unlinks the file before closing it. Both lock takers compare the locked descriptor with
 * the inode now at the path, so a file removed in between is never taken for the live one.
 * CreateFileMapping wraps a NamedMarker in a kernel-object handle, so the marker lasts as long as
 * that handle's object.
 */
#include "platform/ipc/marker.h"
#include "platform/ipc/channel.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Letters, digits, '.', '_' and '-' are kept as they are. Every other byte becomes '%' and two
// uppercase hex digits, so "a/b" becomes "m-a%2Fb" and can never reach outside the private
// directory.
BOOL MarkerPath(const std::string& name, std::string& path)
{
    std::string encoded = "m-";
    for (unsigned char c : name)
    {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
            c == '_' || c == '-')
            encoded.push_back(static_cast<char>(c));
        else
        {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            encoded += escape;
        }
    }
    return ipc::GetSocketPath(encoded, path);
}

class MarkerObject : public win::KernelObject
{
public:
    ipc::NamedMarker marker;
};
} // namespace

ipc::NamedMarker::~NamedMarker()
{
    Release();
}

DWORD ipc::NamedMarker::Acquire(const std::string& name)
{
    // Any name held before is released first, so one object holds at most one marker.
    Release();
    if (name.empty())
        return ERROR_INVALID_PARAMETER;
    std::string path;
    if (!MarkerPath(name, path))
        return GetLastError();
    // Each attempt reopens by path. After eight lost races against a holder that is releasing, it
    // gives up with ERROR_SHARING_VIOLATION.
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return win::ErrorFromErrno(errno);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        {
            int error = errno;
            ::close(fd);
            // EWOULDBLOCK means a live holder exists. m_fd stays -1, so IsHeld reports FALSE for
            // this object.
            return error == EWOULDBLOCK ? ERROR_ALREADY_EXISTS : win::ErrorFromErrno(error);
        }
        // The file may have been released and removed between open and flock;
        // then the lock is on a file nobody else can find: try again.
        struct stat opened
        {
        };
        struct stat named
        {
        };
        if (::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
            opened.st_dev == named.st_dev)
        {
            m_fd = fd;
            m_path = path;
            return ERROR_SUCCESS;
        }
        ::close(fd);
    }
    return ERROR_SHARING_VIOLATION;
}

void ipc::NamedMarker::Release()
{
    if (m_fd < 0)
        return;
    ::unlink(m_path.c_str()); // while still locked, so nobody takes the old file
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

// A missing file or a refused path gives FALSE without creating anything. O_RDONLY is enough
// because flock does not depend on the open mode.
BOOL ipc::NamedMarker::IsHeldElsewhere(const std::string& name)
{
    std::string path;
    if (!MarkerPath(name, path))
        return FALSE;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return FALSE;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        BOOL held = errno == EWOULDBLOCK;
        ::close(fd);
        return held;
    }
    // A leftover of a process that ended: removed while we hold its lock.
    struct stat opened
    {
    };
    struct stat named
    {
    };
    if (::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
        opened.st_dev == named.st_dev)
        ::unlink(path.c_str());
    ::close(fd);
    return FALSE;
}

HANDLE CreateFileMapping(HANDLE hFile, LPSECURITY_ATTRIBUTES, DWORD, DWORD, DWORD, LPCTSTR lpName)
{
    if (hFile != INVALID_HANDLE_VALUE || !lpName || !*lpName)
    {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    // With ERROR_ALREADY_EXISTS the object holds nothing, but the handle is still returned and the
    // error is left for GetLastError.
    auto object = std::make_shared<MarkerObject>();
    DWORD error = object->marker.Acquire(lpName);
    if (error != ERROR_SUCCESS && error != ERROR_ALREADY_EXISTS)
    {
        SetLastError(error);
        return nullptr;
    }
    HANDLE handle = win::AddHandle(object);
    SetLastError(error);
    return handle;
}
