/*
 * Replaces a file's contents so that a failed save leaves the old file intact, and writes devices
 * and descriptor names in place. Open or OpenBeneath choose between the two. A direct target gets
 * a descriptor on the name itself. Any other target gets a new temporary file in its directory,
 * whose mode and owner SetTemporaryMode copies from the replaced file. The caller writes to
 * GetDescriptor, then either Commit flushes, closes and renames the temporary over the target and
 * flushes the directory, or Discard closes and deletes it; the destructor discards whatever was
 * not committed.
 */
#include "platform/afx/afxsave.h"
#include "platform/afx/afxpath.h"

#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace
{
// How many links a name may pass through, as the kernel allows.
constexpr int kMaxLinks = 40;

// Parses the octal value on the "Umask:" line of /proc/self/status; when the file cannot be opened
// or has no such line, 022 is assumed, so new files default to 0644.
mode_t CurrentUmask()
{
    // Read without changing it (umask() itself would race with other threads).
    if (FILE* status = std::fopen("/proc/self/status", "r"))
    {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr)
        {
            unsigned value = 0;
            // sscanf matches the literal "Umask:" and any white space before the octal digits, so
            // only that line yields a count of 1.
            if (std::sscanf(line, "Umask: %o", &value) == 1)
            {
                std::fclose(status);
                return static_cast<mode_t>(value);
            }
        }
        std::fclose(status);
    }
    return 022;
}

// The program's name in temporary file names: a left-over file says whose it
// was ("." + target + "." + program + "." + process id + ".XXXXXX").
std::string ProgramName()
{
    // program_invocation_short_name is glibc's short name of the program; an empty name, or one
    // holding a slash that would move the pattern into another directory, is replaced by "save".
    std::string name = program_invocation_short_name != nullptr ? program_invocation_short_name : "";
    return name.empty() || name.find('/') != std::string::npos ? std::string("save") : name;
}

// Removes the temporary files that this program's processes left in the
// directory when they died in the middle of a save (a live process's, another
// program's or another user's are left alone).
void RemoveStaleTemporaries(const std::string& directory)
{
    // The sweep is best effort: an unreadable directory simply ends it.
    DIR* entries = opendir(directory.c_str());
    if (entries == nullptr)
        return;
    const std::string program = "." + ProgramName() + ".";
    const pid_t self = getpid();
    while (const dirent* entry = readdir(entries))
    {
        const std::string_view name = entry->d_name;
        // ".<target>.<program>.<pid>.XXXXXX"
        const std::size_t suffix = name.rfind('.');
        // Keeps only dot names whose last dot is followed by exactly six characters, the part
        // mkostemp or OpenBeneath's loop fills in. Example: ".notes.txt.editor.4242.a1B2c3" has
        // its last dot seven bytes before the end.
        if (name.empty() || name[0] != '.' || suffix == std::string_view::npos || name.size() - suffix != 7)
            continue;
        // The dot before that starts the process id, and there must be room for ".<program>." in
        // front of it.
        const std::size_t pidStart = name.rfind('.', suffix - 1);
        if (pidStart == std::string_view::npos || pidStart + 1 == suffix || pidStart < program.size())
            continue;
        const std::string_view digits = name.substr(pidStart + 1, suffix - pidStart - 1);
        // Only digits, and at most nine of them, so stol stays within pid_t's range.
        if (digits.find_first_not_of("0123456789") != std::string_view::npos || digits.size() > 9)
            continue;
        // This program's ".<name>." must sit right before the process id, so
        // ".notes.txt.other.4242.a1B2c3" is left to the other program.
        if (name.substr(pidStart + 1 - program.size(), program.size()) != program)
            continue;
        const pid_t owner = static_cast<pid_t>(std::stol(std::string(digits)));
        // kill with signal 0 only probes. A live process, or any answer but ESRCH such as EPERM,
        // means the owner may still be saving, so the file stays.
        if (owner == self || owner <= 0 || kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        struct stat info;
        const std::string path = directory + (directory == "/" ? "" : "/") + std::string(name);
        // AT_SYMLINK_NOFOLLOW examines the entry itself, so a link under such a name is never
        // followed; only regular files owned by the effective user are removed.
        if (fstatat(dirfd(entries), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == geteuid())
            unlink(path.c_str());
    }
    closedir(entries);
}

// Directory part without its trailing slash: "a" gives ".", "/a" gives "/", "x/y/z" gives "x/y".
std::string DirectoryOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Text after the last slash, or the whole path; "x/" gives an empty name, which OpenBeneath
// refuses.
std::string BaseNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Empty text is not a number, so "/dev/fd/" alone is not a descriptor name.
bool AllDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char ch : text)
        if (ch < '0' || ch > '9')
            return false;
    return true;
}

// A name that stands for an open descriptor of this process: /dev/stdout,
// /dev/fd/N, /proc/self/fd/N, /proc/<pid>/fd/N.
bool IsDescriptorName(std::string_view path)
{
    if (path == "/dev/stdin" || path == "/dev/stdout" || path == "/dev/stderr")
        return true;
    if (path.starts_with("/dev/fd/"))
        return AllDigits(path.substr(8));
    // Any nonempty second component is accepted. For "/proc/self/fd/3", rest becomes "/fd/3" and
    // "3" is checked.
    if (path.starts_with("/proc/"))
    {
        std::string_view rest = path.substr(6);
        const size_t slash = rest.find('/');
        if (slash == std::string_view::npos || slash == 0)
            return false;
        rest = rest.substr(slash);
        return rest.starts_with("/fd/") && AllDigits(rest.substr(4));
    }
    return false;
}

// Follows the symbolic links of a name to the name they finally reach (which
// may not exist yet). Returns 0 or errno; *passesDescriptor tells whether the
// chain went through a descriptor name.
int FollowLinks(const std::string& path, std::string& final, bool* passesDescriptor)
{
    // The starting name counts as a descriptor name too.
    final = path;
    *passesDescriptor = IsDescriptorName(path);
    for (int links = 0;; ++links)
    {
        struct stat info
        {
        };
        // lstat looks at the link itself. A missing name ends the walk with success, so a dangling
        // link yields the name the new file will be created under.
        if (lstat(final.c_str(), &info) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(info.st_mode))
            return 0;
        // After kMaxLinks hops, one more link gives ELOOP.
        if (links == kMaxLinks)
            return ELOOP;
        std::vector<char> buffer(PATH_MAX + 1);
        // readlink adds no NUL, so the string is built from length; the buffer keeps one byte
        // spare.
        const ssize_t length = readlink(final.c_str(), buffer.data(), buffer.size() - 1);
        if (length < 0)
            return errno;
        std::string target(buffer.data(), static_cast<size_t>(length));
        if (target.empty())
            return ENOENT;
        // A relative target counts from the link's own directory: "/home/u/cfg" pointing to
        // "data/cfg.ini" gives "/home/u/data/cfg.ini".
        if (target[0] != '/')
        {
            const std::string directory = DirectoryOf(final);
            target = (directory == "/" ? "/" : directory + "/") + target;
        }
        final = target;
        if (IsDescriptorName(final))
            *passesDescriptor = true;
    }
}

int SyncDirectory(const std::string& directory)
{
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    // EINVAL and EROFS are ignored for file systems where a directory cannot be flushed; any other
    // fsync failure is returned.
    if (fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        error = errno;
    close(fd);
    return error;
}
} // namespace

CAfxSaveFile::~CAfxSaveFile()
{
    // A save that was neither committed nor discarded is dropped here, which removes its temporary
    // file.
    Discard();
}

int CAfxSaveFile::Open(LPCTSTR lpszPath, BOOL bOwnerOnly, BOOL bKeepReplacedMode)
{
    // Any earlier save held by this object is dropped first.
    Discard();
    if (lpszPath == nullptr || *lpszPath == '\0')
        return ENOENT;
    const std::string path(lpszPath);

    struct stat info
    {
    };
    // stat follows links, so exists and info describe the file finally reached. Errors other than
    // ENOENT, such as EACCES on a directory on the way, stop the save.
    const bool exists = stat(path.c_str(), &info) == 0;
    if (!exists && errno != ENOENT)
        return errno;
    if (exists && S_ISDIR(info.st_mode))
        return EISDIR;

    std::string final;
    bool passesDescriptor = false;
    // The chain is resolved so the file it reaches is the one replaced; renaming over the link's
    // own name would turn the link into a regular file.
    if (const int error = FollowLinks(path, final, &passesDescriptor))
        return error;

    if (exists && (!S_ISREG(info.st_mode) || passesDescriptor))
    {
        // Devices, FIFOs and the process's own descriptors are written as
        // they are: replacing them would put a regular file in their place.
        int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
        // Without O_CREAT the name must already exist. A regular file reached through a descriptor
        // name is opened for appending, so earlier output is kept.
        if (S_ISREG(info.st_mode))
            flags |= O_APPEND;
        const int fd = open(path.c_str(), flags);
        if (fd < 0)
            return errno;
        m_fd = fd;
        m_bDirect = TRUE;
        m_strTarget = CString(final.c_str());
        return 0;
    }

    // A file the user may not write is not replaced behind its back.
    if (exists && access(final.c_str(), W_OK) != 0)
        return errno;
    // The temporary lives in the target's directory so rename stays on one file system and
    // replaces the target in one step. Example pattern: "/home/u/.cfg.ini.editor.4242.XXXXXX".
    const std::string directory = DirectoryOf(final);
    RemoveStaleTemporaries(directory);
    std::string pattern = directory;
    pattern += (pattern == "/" ? "." : "/.") + BaseNameOf(final) + "." + ProgramName() + "." +
               std::to_string(getpid()) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkostemp fills in the six X's, creates the file exclusively with mode 0600 and rewrites the
    // name in place, hence the writable copy.
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    m_fd = fd;
    m_bDirect = FALSE;
    m_strTarget = CString(final.c_str());
    m_strTemporary = CString(name.data());
    // A temporary whose mode could not be set is deleted by Discard before the error is returned.
    if (const int error = SetTemporaryMode(exists, info, bOwnerOnly, bKeepReplacedMode))
    {
        Discard();
        return error;
    }
    return 0;
}

int CAfxSaveFile::SetTemporaryMode(bool exists, const struct stat& replaced, BOOL bOwnerOnly,
                                   BOOL bKeepReplacedMode)
{
    // Example: a new file under umask 022 gets 0666 & ~022 = 0644; bOwnerOnly gives 0600.
    mode_t mode = bOwnerOnly ? 0600 : (0666 & ~CurrentUmask());
    if (exists)
    {
        // The replaced file's permission bits, set-ID and sticky bits included, win unless
        // bOwnerOnly is set without bKeepReplacedMode.
        if (!bOwnerOnly || bKeepReplacedMode)
            mode = replaced.st_mode & 07777;
        // Only a privileged process may give the file away; the mode is kept regardless.
        if (fchown(m_fd, replaced.st_uid, replaced.st_gid) != 0)
        {
        }
    }
    // fchmod runs after fchown because a change of owner may clear the set-user-ID and
    // set-group-ID bits.
    return fchmod(m_fd, mode) != 0 ? errno : 0;
}

int CAfxSaveFile::OpenBeneath(LPCTSTR lpszRoot, LPCTSTR lpszRelative, BOOL bOwnerOnly, BOOL bKeepReplacedMode)
{
    Discard();
    if (lpszRoot == nullptr || lpszRelative == nullptr)
        return ENOENT;
    const std::string relative(lpszRelative);
    const std::string base = BaseNameOf(relative);
    // An absolute name, a trailing slash (empty base) or a last component of "." or ".." cannot
    // name a file below the root.
    if (relative.empty() || relative[0] == '/' || base.empty() || base == "." || base == "..")
        return EINVAL;
    char rootBuffer[PATH_MAX];
    // realpath resolves links in the root, so it has the same canonical form that /proc reports
    // for the directory below.
    if (realpath(lpszRoot, rootBuffer) == nullptr)
        return errno;
    const std::string root(rootBuffer);

    // The directory is opened first and then checked by where its
    // descriptor really leads.
    const size_t slash = relative.find_last_of('/');
    const std::string directoryPart =
        slash == std::string::npos ? std::string(".") : relative.substr(0, slash);
    int rootFd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0)
        return errno;
    // openat follows links and ".." in the directory part; the check afterwards decides whether
    // the result is acceptable.
    const int directoryFd = openat(rootFd, directoryPart.empty() ? "." : directoryPart.c_str(),
                                   O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // errno is saved before close can change it.
    const int openError = errno;
    close(rootFd);
    if (directoryFd < 0)
        return openError;
    std::vector<char> reached(PATH_MAX + 1);
    const std::string self = "/proc/self/fd/" + std::to_string(directoryFd);
    // The /proc entry for the descriptor names the directory actually opened.
    const ssize_t length = readlink(self.c_str(), reached.data(), reached.size() - 1);
    const std::string directory = length > 0 ? std::string(reached.data(), static_cast<size_t>(length)) : "";
    // Prefix match on a component boundary: root "/srv/data" accepts "/srv/data/in" but not
    // "/srv/database". When readlink fails, the empty name fails the test.
    const bool below = directory == root ||
                       (directory.size() > root.size() && directory.compare(0, root.size(), root) == 0 &&
                        (root == "/" || directory[root.size()] == '/'));
    if (!below)
    {
        close(directoryFd);
        return EXDEV;
    }

    struct stat info
    {
    };
    // AT_SYMLINK_NOFOLLOW lets a link in the last component be seen and refused instead of
    // followed.
    const bool exists = fstatat(directoryFd, base.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    int error = !exists && errno != ENOENT ? errno : 0;
    if (error == 0 && exists)
    {
        if (S_ISLNK(info.st_mode))
            error = ELOOP;
        else if (S_ISDIR(info.st_mode))
            error = EISDIR;
        else if (!S_ISREG(info.st_mode))
            error = EINVAL;
        else if (faccessat(directoryFd, base.c_str(), W_OK, AT_EACCESS) != 0)
            error = errno;
    }
    if (error != 0)
    {
        close(directoryFd);
        return error;
    }

    RemoveStaleTemporaries(directory);
    // Same name shape as Open's pattern, so RemoveStaleTemporaries recognises these files too.
    const std::string prefix = "." + base + "." + ProgramName() + "." + std::to_string(getpid()) + ".";
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string temporary;
    int fd = -1;
    // Up to 100 random six-character suffixes; only EEXIST tries again, and any other error stops
    // the loop at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        unsigned random = 0;
        // If getentropy fails, a multiplicative mix of the attempt number and process id still
        // varies the names.
        if (getentropy(&random, sizeof random) != 0)
            random = static_cast<unsigned>(attempt) * 2654435761u ^ static_cast<unsigned>(getpid());
        temporary = prefix;
        // Each step takes one base-62 digit of random.
        for (int i = 0; i < 6; ++i, random /= 62)
            temporary += letters[random % 62];
        // O_EXCL with O_NOFOLLOW never opens an existing file or a link under the chosen name.
        fd = openat(directoryFd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
    {
        // errno still holds the last openat's error, EEXIST when every attempt collided.
        error = errno;
        close(directoryFd);
        return error;
    }
    m_fd = fd;
    m_directoryFd = directoryFd;
    m_bDirect = FALSE;
    m_strBaseName = CString(base.c_str());
    // Kept for GetTargetName only; Commit renames by m_directoryFd and m_strBaseName.
    m_strTarget = CString((directory == "/" ? "/" + base : directory + "/" + base).c_str());
    m_strTemporary = CString(temporary.c_str());
    if (const int modeError = SetTemporaryMode(exists, info, bOwnerOnly, bKeepReplacedMode))
    {
        Discard();
        return modeError;
    }
    return 0;
}

int CAfxSaveFile::Commit(struct stat* pWritten)
{
    // A save that was never opened, or was already committed or discarded, has no descriptor.
    if (m_fd < 0)
        return EBADF;
    int error = 0;
    // Pipes and terminals cannot be synced (EINVAL): nothing is lost there.
    if (fsync(m_fd) != 0 && (m_bDirect == FALSE || (errno != EINVAL && errno != EROFS)))
        error = errno;
    struct stat written
    {
    };
    // fstat runs before close so pWritten can describe the data just written; after the rename
    // this is the target's state.
    if (error == 0 && fstat(m_fd, &written) != 0)
        error = errno;
    // Closing before the rename lets a late write error stop the replacement; EINTR is not counted
    // as an error.
    if (close(m_fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    m_fd = -1;
    if (m_directoryFd >= 0)
    {
        // Inside the directory reached when the save began.
        if (error == 0 && renameat(m_directoryFd, m_strTemporary, m_directoryFd, m_strBaseName) != 0)
            error = errno;
        // On any failure the temporary is removed and the old file stays. On success the directory
        // is flushed so the rename itself survives a crash.
        if (error != 0)
            unlinkat(m_directoryFd, m_strTemporary, 0);
        else if (fsync(m_directoryFd) != 0 && errno != EINVAL && errno != EROFS)
            error = errno;
        m_strTemporary.Empty();
        close(m_directoryFd);
        m_directoryFd = -1;
    }
    else if (!m_bDirect)
    {
        // rename replaces the target in one step. On failure the temporary is deleted; on success
        // the target's directory is flushed.
        if (error == 0 && rename(m_strTemporary, m_strTarget) != 0)
            error = errno;
        if (error != 0)
            unlink(m_strTemporary);
        else
            error = SyncDirectory(DirectoryOf(std::string(m_strTarget)));
        m_strTemporary.Empty();
    }
    // pWritten is filled only on full success.
    if (error == 0 && pWritten != nullptr)
        *pWritten = written;
    return error;
}

void CAfxSaveFile::Discard()
{
    // Every step checks its state first, so Discard can run again, as the destructor does after
    // Commit or a failed Open.
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    if (!m_strTemporary.IsEmpty())
    {
        // A save below a root names its temporary relative to m_directoryFd.
        if (m_directoryFd >= 0)
            unlinkat(m_directoryFd, m_strTemporary, 0);
        else
            unlink(m_strTemporary);
    }
    m_strTemporary.Empty();
    if (m_directoryFd >= 0)
        close(m_directoryFd);
    m_directoryFd = -1;
    m_bDirect = FALSE;
}

int AfxWriteFileAtomically(LPCTSTR lpszPath, const void* pData, SIZE_T nBytes, BOOL bOwnerOnly)
{
    CAfxSaveFile save;
    // AfxResolvePath runs before Open, which takes names as they are.
    if (const int error = save.Open(AfxResolvePath(lpszPath), bOwnerOnly))
        return error;
    const char* data = static_cast<const char*>(pData);
    SIZE_T written = 0;
    // write may take fewer bytes than asked, so the loop resumes where it stopped and retries on
    // EINTR.
    while (written < nBytes)
    {
        const ssize_t result = write(save.GetDescriptor(), data + written, nBytes - written);
        if (result < 0)
        {
            if (errno == EINTR)
                continue;
            return errno; // the save is discarded
        }
        written += static_cast<SIZE_T>(result);
    }
    // Commit's result is returned; on any earlier return the destructor discards the temporary
    // file.
    return save.Commit();
}
