// Path rules of TFTP requests.
#include "bootserve/tftpaccess.h"
#include "bootserve/serverlib.h"

#include "platform/win/files.h"

#include <climits>
#include <sys/stat.h>
#include <cstdlib>
#include <strings.h>
#include <unistd.h>

namespace
{
// Backslashes become '/', so "boot\img" and "boot/img" reach every later check as the same name.
std::string WithSlashes(std::string name)
{
    for (char& c : name)
        if (c == '\\')
            c = '/';
    return name;
}

// Returns an empty string when realpath fails, for example when the path or one of its directories
// does not exist, so callers can read "empty" as "nothing there".
std::string RealPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// The path without "." components and repeated separators.
std::string Collapse(const std::string& path)
{
    bool absolute = !path.empty() && path[0] == '/';
    std::string result;
    size_t start = 0;
    // Each piece between slashes is kept unless it is empty or "."; a ".." piece is kept as plain
    // text. The loop runs until start passes the end, so the last piece is handled too. Example:
    // "a//./b/" gives "a/b", and "/./" gives "/".
    while (start <= path.size())
    {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        size_t length = slash - start;
        bool dot = length == 1 && path[start] == '.';
        if (length > 0 && !dot)
        {
            if (absolute || !result.empty())
                result.push_back('/');
            result.append(path, start, length);
        }
        start = slash + 1;
    }
    if (result.empty() && absolute)
        result.push_back('/');
    return result;
}

bool IsAbsolute(const std::string& name)
{
    return !name.empty() && (name[0] == '/' || name[0] == '\\');
}

// Example with root "/srv/tftp": "/srv/tftp/x" passes, while "/srv/tftp" itself and "/srv/tftpx/a"
// fail, because the character after the root must be '/'. A root of "/" admits every absolute path
// except "/" itself.
bool IsBelow(const std::string& path, const std::string& root)
{
    if (root == "/")
        return path.size() > 1 && path[0] == '/';
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

// The name as a path: absolute as it is, relative below the root; a name
// that does not exist with its exact case is found without regard to case.
std::string Locate(const std::string& name, const std::string& root)
{
    std::string local = WithSlashes(name);
    // A relative name is joined to the root, and an absolute name is kept as it is; Collapse then
    // removes the "." and empty pieces the join may have produced.
    if (local.empty() || local[0] != '/')
        local = root + "/" + local;
    return win::NativePath(Collapse(local));
}

// Below the root by its text and, where it exists, by where it leads.
bool StaysBelowRoot(const std::string& path, const std::string& root)
{
    // The text check comes first. Only a path that passes it is resolved, so links are followed
    // only for a name already inside the root.
    if (!IsBelow(path, root))
        return false;
    std::string real = RealPath(path);
    if (real.empty())
    {
        // A file still to be made: its directory must stay below the root.
        size_t slash = path.rfind('/');
        // When the last slash is the first character, as in "/new", the directory is "/" rather
        // than an empty string.
        std::string directory = RealPath(path.substr(0, slash == 0 ? 1 : slash));
        return directory.empty() || directory == root || IsBelow(directory, root);
    }
    return IsBelow(real, root);
}
} // namespace

bool HasParentComponent(const std::string& name)
{
    std::string local = WithSlashes(name);
    size_t start = 0;
    while (start <= local.size())
    {
        size_t slash = local.find('/', start);
        if (slash == std::string::npos)
            slash = local.size();
        // Only a whole component counts: "a/../b" and "..\x" are true, while "a..b" and "..." are
        // false.
        if (local.compare(start, slash - start, "..") == 0 && slash - start == 2)
            return true;
        start = slash + 1;
    }
    return false;
}

std::string TftpRootDirectory()
{
    // Defaults to "." and is resolved to an absolute path, so a relative TFTPRoot depends on the
    // process's current directory.
    std::string root = WithSlashes(ReadIniString("Server", "TFTPRoot", "."));
    return RealPath(root.empty() ? "." : root);
}

bool IsNamedInIni(const std::string& name)
{
    if (name.empty())
        return false;
    // Access keys are compared as written, and Files values after slash conversion; both
    // comparisons ignore case.
    for (const std::string& key : ReadIniKeys("Access"))
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
            return true;
    std::string wanted = WithSlashes(name);
    for (const std::string& key : ReadIniKeys("Files"))
        if (strcasecmp(WithSlashes(ReadIniString("Files", key.c_str())).c_str(), wanted.c_str()) == 0)
            return true;
    return false;
}

TftpPathCheck ResolveTftpRead(const std::string& name)
{
    TftpPathCheck check;
    if (name.empty() || HasParentComponent(name))
        return check;
    // An absolute name that the INI lists skips the root check, and check.root stays empty, so the
    // opener does no descriptor check either. An absolute name that is not listed falls through
    // and is allowed only when its path lies below the root.
    if (IsAbsolute(name) && IsNamedInIni(name))
    {
        check.allowed = true;
        check.path = Locate(name, ".");
        return check;
    }
    std::string root = TftpRootDirectory();
    if (root.empty())
        return check;
    check.path = Locate(name, root);
    check.root = root;
    check.allowed = StaysBelowRoot(check.path, root);
    return check;
}

TftpPathCheck ResolveTftpWrite(const std::string& name)
{
    TftpPathCheck check;
    if (name.empty() || HasParentComponent(name))
        return check;
    // Every absolute write name is allowed here with no root; the Access "W" letter that
    // ParseRequest demands is what limits it.
    if (IsAbsolute(name))
    {
        check.path = Locate(name, ".");
        check.allowed = true;
        return check;
    }
    std::string root = TftpRootDirectory();
    if (root.empty())
        return check;
    check.path = Locate(name, root);
    check.root = root;
    check.allowed = StaysBelowRoot(check.path, root);
    return check;
}

bool DescriptorStaysBelow(int descriptor, const std::string& root)
{
    // On Linux, the /proc/self/fd link resolves to the file the descriptor is open on. A name
    // changed after the path check therefore shows here as the file's current location.
    std::string real = RealPath("/proc/self/fd/" + std::to_string(descriptor));
    return !real.empty() && (real == root || IsBelow(real, root));
}

bool IsRegularFile(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}
