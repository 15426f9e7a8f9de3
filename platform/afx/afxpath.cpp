/*
 * Converts backslashes to slashes and resolves, against directory listings, each path component
 * that does not exist as spelt, case-insensitively. The comparison, absolute-path and
 * name-splitting helpers are built on top of this. AfxResolvePath walks the components left to
 * right and tries the exact name before scanning a directory. AfxComparePath resolves both paths
 * first, while AfxFullPath works on the text alone.
 */
#include "platform/afx/afxpath.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

bool Exists(const std::string& path)
{
    struct stat status
    {
    };
    // lstat does not follow links, so a dangling symbolic link still counts as existing.
    return lstat(path.c_str(), &status) == 0;
}

// Empty components are dropped, so "/a//b/" gives {"a", "b"}, and callers add the slashes back
// themselves.
std::vector<std::string> SplitComponents(const std::string& path)
{
    std::vector<std::string> components;
    std::size_t start = 0;
    while (start <= path.size())
    {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > start)
            components.push_back(path.substr(start, end - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return components;
}

// The entry of a directory that matches name ignoring ASCII case (the first in
// byte order), or "" when none does.
std::string FindNoCase(const std::string& directory, const std::string& name)
{
    // An empty directory means the first component of a relative path, so it is looked up in the
    // current directory.
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr)
        return std::string();
    std::string best;
    while (dirent* entry = readdir(dir))
    {
        const char* entryName = entry->d_name;
        if (AfxCompareNoCase(entryName, name.c_str()) == 0 && (best.empty() || best.compare(entryName) > 0))
            best = entryName;
    }
    closedir(dir);
    return best;
}

} // namespace

CString AfxNormalizePath(LPCTSTR lpszPath)
{
    CString path(lpszPath);
    path.Replace('\\', '/');
    return path;
}

CString AfxResolvePath(LPCTSTR lpszPath)
{
    const CString normalized = AfxNormalizePath(lpszPath);
    const std::string path(static_cast<LPCTSTR>(normalized));
    // An existing path is returned unchanged, with no directory scans.
    if (path.empty() || Exists(path))
        return normalized;

    const bool absolute = path[0] == '/';
    const bool trailingSlash = path.size() > 1 && path.back() == '/';
    std::string resolved = absolute ? "/" : "";
    const std::vector<std::string> components = SplitComponents(path);
    bool searching = true;
    for (std::size_t i = 0; i < components.size(); ++i)
    {
        const std::string& component = components[i];
        std::string next = component;
        // "." and ".." are never matched, and other components are scanned only when the resolved
        // prefix plus the exact name is missing. For example, with data/file.txt on disk,
        // "Data\File.TXT" first turns "Data" into "data", and then the missing "data/File.TXT"
        // becomes "data/file.txt".
        if (searching && component != "." && component != ".." && !Exists(resolved + component))
        {
            std::string match = FindNoCase(resolved, component);
            if (match.empty())
                searching = false; // the rest is kept as given
            else
                next = match;
        }
        resolved += next;
        if (i + 1 < components.size())
            resolved += '/';
    }
    // Splitting dropped the trailing slash, so it is added back here.
    if (trailingSlash && !resolved.empty() && resolved.back() != '/')
        resolved += '/';
    return CString(resolved);
}

int AfxComparePath(LPCTSTR lpszPath1, LPCTSTR lpszPath2)
{
    const CString path1 = AfxResolvePath(lpszPath1);
    const CString path2 = AfxResolvePath(lpszPath2);
    if (path1 == path2)
        return 0;
    struct stat status1
    {
    };
    struct stat status2
    {
    };
    // stat follows links, so two names that lead to one file compare equal by device and inode.
    if (stat(path1, &status1) == 0 && stat(path2, &status2) == 0)
    {
        if (status1.st_dev == status2.st_dev && status1.st_ino == status2.st_ino)
            return 0;
        return path1.Compare(path2);
    }
    // When either path is missing, only the spelling can be compared, and case is ignored.
    return path1.CompareNoCase(path2);
}

CString AfxFullPath(LPCTSTR lpszPath)
{
    std::string path(static_cast<LPCTSTR>(AfxNormalizePath(lpszPath)));
    if (path.empty() || path[0] != '/')
    {
        std::string directory;
        // If getcwd fails, the directory is empty and a relative path is taken from the root.
        if (char* cwd = getcwd(nullptr, 0))
        {
            directory = cwd;
            std::free(cwd);
        }
        path = directory + "/" + path;
    }
    std::vector<std::string> kept;
    for (const std::string& component : SplitComponents(path))
    {
        if (component == ".")
            continue;
        if (component == "..")
        {
            // A ".." at the root is dropped, so "/../a" gives "/a".
            if (!kept.empty())
                kept.pop_back();
            continue;
        }
        kept.push_back(component);
    }
    std::string full;
    for (const std::string& component : kept)
        full += "/" + component;
    return CString(full.empty() ? std::string("/") : full);
}

CString AfxGetFileName(LPCTSTR lpszPath)
{
    const CString path = AfxNormalizePath(lpszPath);
    return path.Mid(path.ReverseFind('/') + 1);
}

CString AfxGetFileTitle(LPCTSTR lpszPath)
{
    const CString name = AfxGetFileName(lpszPath);
    const int dot = name.ReverseFind('.');
    // dot > 0 keeps a leading dot, so ".profile" stays whole while "a.tar.gz" gives "a.tar".
    return dot > 0 ? name.Left(dot) : name;
}

CString AfxGetDirectory(LPCTSTR lpszPath)
{
    const CString path = AfxNormalizePath(lpszPath);
    const int slash = path.ReverseFind('/');
    if (slash < 0)
        return CString();
    // A slash at index 0 means the parent is the root, so "/a" gives "/".
    if (slash == 0)
        return CString("/");
    return path.Left(slash);
}
