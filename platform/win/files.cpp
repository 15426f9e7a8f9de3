/*
 * Provides Win32-style file, directory and path functions on top of POSIX calls. Caller paths go
 * through win::NativePath before use. Failures set the thread's last error and return FALSE or 0,
 * and string results reach caller buffers under CopyOut's size rules. Copies are written to a
 * temporary file beside the target and then linked or renamed into place, so the target never
 * holds a partial copy. The Windows directory is the directory of the registry file, and the
 * program's own path comes from /proc/self/exe.
 */
#include "platform/win/files.h"
#include "platform/win/installedtree.h"

#include "platform/win/registry.h"
#include "platform/afx/afxpath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// lstat is used so that a dangling link still counts as existing.
bool Exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// An empty directory gives the name alone, and no slash is doubled: "/tmp/" joined with "a" gives
// "/tmp/a".
std::string Join(const std::string& directory, std::string_view name)
{
    if (directory.empty())
        return std::string(name);
    if (directory.back() == '/')
        return directory + std::string(name);
    return directory + "/" + std::string(name);
}

std::string ParentOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Copies a text into a caller's buffer: the length without the NUL, or the
// size needed (with the NUL) when it does not fit.
DWORD CopyOut(const std::string& text, LPTSTR buffer, DWORD size)
{
    // For "abc", a size of 3 returns 4 and writes nothing, while a size of 4 copies "abc" plus its
    // NUL and returns 3. A NULL buffer always returns the size needed.
    if (buffer == nullptr || size <= text.size())
        return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

// Records the errno's Win32 code and returns FALSE, so failure paths stay one line.
BOOL Fail(int errnoValue)
{
    SetLastError(win::ErrorFromErrno(errnoValue));
    return FALSE;
}

BOOL FailWith(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

// Copies src into a new temporary file beside target; returns its name or empty.
std::string CopyToTemporary(const std::string& source, const std::string& target, int& error)
{
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
    {
        error = errno;
        return {};
    }
    struct stat info;
    if (::fstat(in, &info) != 0 || S_ISDIR(info.st_mode))
    {
        error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(in);
        return {};
    }
    // The temporary file is created in the target's directory, so the later rename or link stays
    // on one file system. mkostemp fills in the XXXXXX and creates the file exclusively.
    std::string pattern = ParentOf(target) + "/.copy.XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int out = ::mkostemp(name.data(), O_CLOEXEC);
    if (out < 0)
    {
        error = errno;
        ::close(in);
        return {};
    }
    error = 0;
    std::vector<char> buffer(65536);
    for (;;)
    {
        ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            error = errno;
            break;
        }
        if (got == 0)
            break;
        // Short writes are resumed, and an error ends both loops.
        for (ssize_t done = 0; done < got;)
        {
            ssize_t put = ::write(out, buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
            {
                error = errno;
                break;
            }
            done += put;
        }
        if (error != 0)
            break;
    }
    ::fchmod(out, info.st_mode & 07777);
    // fsync before close means the data is on disk before the rename or link exposes it.
    if (error == 0 && ::fsync(out) != 0)
        error = errno;
    if (::close(out) != 0 && error == 0)
        error = errno;
    ::close(in);
    // On any failure the partial copy is removed, and the caller gets an empty name and the errno.
    if (error != 0)
    {
        ::unlink(name.data());
        return {};
    }
    return std::string(name.data());
}

bool IsReadOnlyFile(const std::string& path)
{
    struct stat info;
    // Read-only means a regular file without the owner write bit; a directory or a missing path
    // never counts.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0;
}

BOOL CopyInto(const std::string& source, const std::string& target, bool failIfExists)
{
    // rename would replace a read-only target, so it is refused up front with ERROR_ACCESS_DENIED.
    if (!failIfExists && IsReadOnlyFile(target))
        return FailWith(ERROR_ACCESS_DENIED);
    int error = 0;
    std::string temporary = CopyToTemporary(source, target, error);
    if (temporary.empty())
        return Fail(error);
    if (failIfExists)
    {
        // link() fails when the target exists, so no existing file is replaced.
        int result = ::link(temporary.c_str(), target.c_str());
        // errno is saved before unlink, which could overwrite it; the temporary name is removed
        // either way.
        int linkError = errno;
        ::unlink(temporary.c_str());
        if (result != 0)
            return linkError == EEXIST ? FailWith(ERROR_FILE_EXISTS) : Fail(linkError);
        return TRUE;
    }
    // rename replaces any existing target in one step.
    if (::rename(temporary.c_str(), target.c_str()) != 0)
    {
        int renameError = errno;
        ::unlink(temporary.c_str());
        return Fail(renameError);
    }
    return TRUE;
}

// Matches only paths that stat resolves to something other than a directory; links are followed.
// Otherwise it returns empty.
std::string SearchableName(const std::string& directory, const std::string& name)
{
    std::string path = win::NativePath(Join(directory, name));
    struct stat info;
    if (::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
        return path;
    return {};
}

// With a working directory of /work, "./x.ini" becomes "/work/x.ini". If getcwd fails, the path is
// returned unchanged.
std::string AbsolutePath(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    char directory[PATH_MAX];
    if (::getcwd(directory, sizeof directory) == nullptr)
        return path;
    std::string relative = path;
    if (relative.rfind("./", 0) == 0)
        relative.erase(0, 2);
    return Join(directory, relative);
}
} // namespace

namespace win
{
std::string NativePath(std::string_view path)
{
    CString resolved = AfxResolvePath(std::string(path).c_str());
    // The resolved bytes are taken with the CString's explicit length.
    return std::string(static_cast<LPCTSTR>(resolved), static_cast<size_t>(resolved.GetLength()));
}

std::string WindowsDirectory()
{
    // The Windows directory follows wherever the registry file lives.
    return ParentOf(RegistryFilePath());
}

std::string ProfileFilePath(LPCTSTR fileName)
{
    // NULL means "win.ini" and backslashes become slashes. A bare name is placed in the Windows
    // directory, while "conf\\app.ini" stays relative as "conf/app.ini".
    std::string name = fileName != nullptr ? fileName : "win.ini";
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.find('/') == std::string::npos)
        name = Join(WindowsDirectory(), name);
    return NativePath(name);
}

std::string ProgramPath()
{
    std::vector<char> buffer(PATH_MAX);
    for (;;)
    {
        // readlink adds no NUL and silently truncates. A length equal to the buffer size may be a
        // truncation, so the buffer is doubled and the read repeated.
        ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return {};
        if (static_cast<size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

std::string ProgramDirectory()
{
    std::string program = ProgramPath();
    return program.empty() ? std::string() : ParentOf(program);
}

std::string InstalledDataDirectory()
{
    const char* named = std::getenv("ROUTERCONFIG_DATA_DIR");
    // A non-empty environment override wins. Otherwise the program must sit in a directory named
    // bin, and the data directory lies under that directory's parent, below share.
    if (named != nullptr && *named != '\0')
        return named;
    std::string directory = ProgramDirectory();
    size_t slash = directory.find_last_of('/');
    if (slash == std::string::npos || directory.substr(slash + 1) != "bin")
        return {};
    return Join(ParentOf(directory), "share/routerconfig");
}

std::string InstalledStateDirectory()
{
    std::string directory = ProgramDirectory();
    size_t slash = directory.find_last_of('/');
    if (slash == std::string::npos || directory.substr(slash + 1) != "bin")
        return {};
    std::string state = Join(ParentOf(directory), "var");
    struct stat status
    {
    };
    // The state directory is <prefix>/var, used only when it holds a regular file named registry;
    // otherwise the result is empty.
    if (::stat(Join(state, "registry").c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    return state;
}
} // namespace win

DWORD GetModuleFileName(HMODULE hModule, LPTSTR lpFilename, DWORD nSize)
{
    std::string path;
    if (hModule == nullptr)
        path = win::ProgramPath();
    else
    {
        // A dlopen handle is one of the process's link maps; anything else is
        // taken as an address inside a loaded module.
        void* self = ::dlopen(nullptr, RTLD_NOW | RTLD_NOLOAD);
        struct link_map* map = nullptr;
        if (self != nullptr && ::dlinfo(self, RTLD_DI_LINKMAP, &map) == 0)
        {
            while (map != nullptr && map->l_prev != nullptr)
                map = map->l_prev;
            for (; map != nullptr; map = map->l_next)
            {
                if (static_cast<void*>(map) == hModule)
                {
                    path =
                        (map->l_name != nullptr && *map->l_name != '\0') ? map->l_name : win::ProgramPath();
                    break;
                }
            }
        }
        if (self != nullptr)
            ::dlclose(self);
        Dl_info info;
        // Used when the handle matched no link map: dladdr finds the module containing the
        // address.
        if (path.empty() && ::dladdr(hModule, &info) != 0 && info.dli_fname != nullptr)
            path = info.dli_fname;
        if (path.empty())
        {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
    }
    if (path.empty())
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    if (lpFilename == nullptr || nSize == 0)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // On truncation, nSize-1 bytes and a NUL are written and nSize is returned with
    // ERROR_INSUFFICIENT_BUFFER. A 20-character path in a 10-byte buffer keeps 9 characters and
    // returns 10. On success, the length without the NUL is returned.
    if (path.size() >= nSize)
    {
        std::memcpy(lpFilename, path.data(), nSize - 1);
        lpFilename[nSize - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::memcpy(lpFilename, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

UINT GetWindowsDirectory(LPTSTR lpBuffer, UINT uSize)
{
    return CopyOut(win::WindowsDirectory(), lpBuffer, uSize);
}

DWORD GetCurrentDirectory(DWORD nBufferLength, LPTSTR lpBuffer)
{
    char directory[PATH_MAX];
    if (::getcwd(directory, sizeof directory) == nullptr)
    {
        SetLastError(win::ErrorFromErrno(errno));
        return 0;
    }
    return CopyOut(directory, lpBuffer, nBufferLength);
}

BOOL SetCurrentDirectory(LPCTSTR lpPathName)
{
    if (lpPathName == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    if (::chdir(win::NativePath(lpPathName).c_str()) != 0)
        return Fail(errno == ENOENT ? ENOTDIR : errno);
    return TRUE;
}

DWORD GetTempPath(DWORD nBufferLength, LPTSTR lpBuffer)
{
    std::string directory = "/tmp";
    const char* named = std::getenv("TMPDIR");
    struct stat info;
    // TMPDIR is used only when it is absolute and names an existing directory; the result always
    // ends in a slash.
    if (named != nullptr && named[0] == '/' && ::stat(named, &info) == 0 && S_ISDIR(info.st_mode))
        directory = named;
    if (directory.back() != '/')
        directory += '/';
    return CopyOut(directory, lpBuffer, nBufferLength);
}

UINT GetTempFileName(LPCTSTR lpPathName, LPCTSTR lpPrefixString, UINT uUnique, LPTSTR lpTempFileName)
{
    if (lpTempFileName == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string directory = win::NativePath(lpPathName != nullptr && *lpPathName != '\0' ? lpPathName : ".");
    // Only the first three prefix characters are kept, and separators are rejected so that the
    // name stays inside the directory.
    std::string prefix = lpPrefixString != nullptr ? std::string(lpPrefixString).substr(0, 3) : std::string();
    if (prefix.find_first_of("/\\") != std::string::npos)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string name;
    // With a non-zero uUnique, only its low 16 bits are used, in hex, and no file is created:
    // prefix "abc" with 0x1234ABCD gives "abcABCD.TMP" and returns 0xABCD.
    UINT number = uUnique & 0xFFFF;
    if (uUnique != 0)
    {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%X", number);
        name = Join(directory, prefix + hex + ".TMP");
    }
    else
    {
        std::string pattern = Join(directory, prefix + "XXXXXX.TMP");
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        // A suffix length of 4 keeps ".TMP" after the six generated characters, and the file is
        // created exclusively.
        int fd = ::mkostemps(buffer.data(), 4, O_CLOEXEC);
        if (fd < 0)
        {
            SetLastError(win::ErrorFromErrno(errno == ENOENT ? ENOTDIR : errno));
            return 0;
        }
        ::close(fd);
        name = buffer.data();
        number = 0;
        // The six generated characters start 10 from the end, ahead of ".TMP". They are hashed,
        // folded to 16 bits and ORed with 1, so the result is never 0, the failure value.
        for (char c : name.substr(name.size() - 10, 6))
            number = number * 31 + static_cast<unsigned char>(c);
        number = (number & 0xFFFF) | 1;
    }
    if (name.size() >= MAX_PATH)
    {
        // Only the file this call created is removed; a name built from uUnique was never created.
        if (uUnique == 0)
            ::unlink(name.c_str());
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return 0;
    }
    std::memcpy(lpTempFileName, name.c_str(), name.size() + 1);
    return number;
}

DWORD GetFileAttributes(LPCTSTR lpFileName)
{
    if (lpFileName == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    struct stat info;
    if (::stat(win::NativePath(lpFileName).c_str(), &info) != 0)
    {
        SetLastError(errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : win::ErrorFromErrno(errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    // stat follows links. A directory reports only FILE_ATTRIBUTE_DIRECTORY; anything else is
    // ARCHIVE, plus READONLY when the owner write bit is missing.
    if (S_ISDIR(info.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    DWORD attributes = FILE_ATTRIBUTE_ARCHIVE;
    if ((info.st_mode & S_IWUSR) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes;
}

BOOL SetFileAttributes(LPCTSTR lpFileName, DWORD dwFileAttributes)
{
    if (lpFileName == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    std::string path = win::NativePath(lpFileName);
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return Fail(errno);
    mode_t mode = info.st_mode & 07777;
    // READONLY clears all three write bits, while clearing it adds back only the owner's: 0664
    // becomes 0444, which then becomes 0644. chmod is skipped when the mode is unchanged.
    mode =
        (dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~static_cast<mode_t>(0222)) : (mode | S_IWUSR);
    if (mode != (info.st_mode & 07777) && ::chmod(path.c_str(), mode) != 0)
        return Fail(errno);
    return TRUE;
}

BOOL CreateDirectory(LPCTSTR lpPathName, LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/)
{
    if (lpPathName == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    // The requested 0777 is still reduced by the process umask.
    if (::mkdir(win::NativePath(lpPathName).c_str(), 0777) != 0)
    {
        if (errno == ENOENT)
            return FailWith(ERROR_PATH_NOT_FOUND);
        return Fail(errno);
    }
    return TRUE;
}

BOOL RemoveDirectory(LPCTSTR lpPathName)
{
    if (lpPathName == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    if (::rmdir(win::NativePath(lpPathName).c_str()) != 0)
        return Fail(errno);
    return TRUE;
}

BOOL DeleteFile(LPCTSTR lpFileName)
{
    if (lpFileName == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    std::string path = win::NativePath(lpFileName);
    struct stat info;
    // lstat is used so that a link itself is deleted, not its target. ENOTDIR is reported as a
    // missing file.
    if (::lstat(path.c_str(), &info) != 0)
        return Fail(errno == ENOTDIR ? ENOENT : errno);
    // Directories and read-only regular files are refused, although unlink could remove a
    // read-only file.
    if (S_ISDIR(info.st_mode) || IsReadOnlyFile(path))
        return FailWith(ERROR_ACCESS_DENIED);
    if (::unlink(path.c_str()) != 0)
        return Fail(errno);
    return TRUE;
}

BOOL CopyFile(LPCTSTR lpExistingFileName, LPCTSTR lpNewFileName, BOOL bFailIfExists)
{
    if (lpExistingFileName == nullptr || lpNewFileName == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    return CopyInto(win::NativePath(lpExistingFileName), win::NativePath(lpNewFileName),
                    bFailIfExists != FALSE);
}

BOOL MoveFileEx(LPCTSTR lpExistingFileName, LPCTSTR lpNewFileName, DWORD dwFlags)
{
    if (lpExistingFileName == nullptr || lpNewFileName == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    std::string source = win::NativePath(lpExistingFileName);
    std::string target = win::NativePath(lpNewFileName);
    struct stat info;
    if (::lstat(source.c_str(), &info) != 0)
        return Fail(errno == ENOTDIR ? ENOENT : errno);
    bool replace = (dwFlags & MOVEFILE_REPLACE_EXISTING) != 0;
    // Without the replace flag, RENAME_NOREPLACE makes the rename fail with EEXIST instead of
    // overwriting.
    int result = replace ? ::rename(source.c_str(), target.c_str())
                         : ::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (result != 0 && !replace && errno == EINVAL)
    {
        // A file system without the no-replace rename: test, then rename.
        if (Exists(target))
            return FailWith(ERROR_ALREADY_EXISTS);
        result = ::rename(source.c_str(), target.c_str());
    }
    if (result == 0)
        return TRUE;
    if (errno == EEXIST)
        return FailWith(ERROR_ALREADY_EXISTS);
    // Across file systems, only regular files are moved, and only with MOVEFILE_COPY_ALLOWED: the
    // file is copied, without overwriting unless replacing, and the source is then unlinked.
    if (errno == EXDEV && (dwFlags & MOVEFILE_COPY_ALLOWED) != 0 && S_ISREG(info.st_mode))
    {
        if (!CopyInto(source, target, !replace))
            return FALSE;
        if (::unlink(source.c_str()) != 0)
            return Fail(errno);
        return TRUE;
    }
    return Fail(errno);
}

BOOL MoveFile(LPCTSTR lpExistingFileName, LPCTSTR lpNewFileName)
{
    // Allows copying across file systems but never replaces an existing target.
    return MoveFileEx(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

HFILE OpenFile(LPCSTR lpFileName, LPOFSTRUCT lpReOpenBuff, UINT uStyle)
{
    // Only the OF_EXIST query is served; every other style fails with ERROR_INVALID_PARAMETER.
    if (lpFileName == nullptr || lpReOpenBuff == nullptr || uStyle != OF_EXIST)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HFILE_ERROR;
    }
    std::memset(lpReOpenBuff, 0, sizeof *lpReOpenBuff);
    // cBytes is a single byte, so the size is capped at 255.
    lpReOpenBuff->cBytes = static_cast<BYTE>(sizeof(OFSTRUCT) > 255 ? 255 : sizeof(OFSTRUCT));
    std::string name = lpFileName;
    std::replace(name.begin(), name.end(), '\\', '/');
    std::string found;
    // A name containing a slash is checked as given. A bare name is searched in the program
    // directory, the current directory, the Windows directory and then each non-empty PATH entry,
    // and the first match wins.
    if (name.find('/') != std::string::npos)
        found = SearchableName("", name);
    else
    {
        std::vector<std::string> directories = {win::ProgramDirectory(), ".", win::WindowsDirectory()};
        if (const char* path = std::getenv("PATH"))
        {
            std::string_view rest(path);
            while (!rest.empty())
            {
                size_t colon = rest.find(':');
                std::string_view part = rest.substr(0, colon);
                if (!part.empty())
                    directories.emplace_back(part);
                // When no colon remains, the last entry consumes the rest of the string.
                rest.remove_prefix(colon == std::string_view::npos ? rest.size() : colon + 1);
            }
        }
        for (const std::string& directory : directories)
        {
            if (!directory.empty())
                found = SearchableName(directory, name);
            if (!found.empty())
                break;
        }
    }
    if (found.empty())
    {
        lpReOpenBuff->nErrCode = ERROR_FILE_NOT_FOUND;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return HFILE_ERROR;
    }
    // A relative match is made absolute before it is stored, and it must leave room for the NUL
    // within OFS_MAXPATHNAME.
    found = AbsolutePath(found);
    if (found.size() >= OFS_MAXPATHNAME)
    {
        lpReOpenBuff->nErrCode = ERROR_FILENAME_EXCED_RANGE;
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return HFILE_ERROR;
    }
    std::memcpy(lpReOpenBuff->szPathName, found.c_str(), found.size() + 1);
    // Success is a non-zero value; no file is opened or left open.
    return 1;
}
