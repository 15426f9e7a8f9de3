/*
 * Keeps a path as the text it was given and derives its parts by scanning that text for the last
 * '\' or '/', without touching the file system. Full paths and every equality operator go through
 * the platform's normalize, full-path and resolve helpers, so two spellings of one file compare
 * equal. CreateDirectories takes the directory prefixes from GetDirectoriesOnPath, past any root
 * prefix, and creates the missing ones in that order. Serialize keeps the class version ahead of
 * the name in the archive.
 */
#include "cfgdesk/filename.h"

#include "platform/afx/afxpath.h"
#include "platform/win/files.h"

namespace cfgdesk
{
IMPLEMENT_SERIAL(CFileName, CObject, 1)

namespace
{
bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Scans from the end: "a/b\c.txt" gives 3. A name with no separator gives -1, which the callers
// read as having no directory part.
int FindLastSeparator(const CString& name)
{
    for (int i = name.GetLength() - 1; i >= 0; --i)
    {
        if (IsSeparator(name[i]))
            return i;
    }
    return -1;
}

// The length of a prefix that names a root rather than a directory to create:
// "C:\", "\\server\" or a leading separator; 0 when there is none.
int RootPrefixLength(const CString& name)
{
    const int length = name.GetLength();
    // Any character before the colon counts as a drive, so "C:\x" gives 3.
    if (length >= 3 && name[1] == ':' && IsSeparator(name[2]))
        return 3;
    // A network prefix runs to the separator after the server name, so "\\srv\share" gives 6. With
    // no such separator the whole name is root.
    if (length >= 2 && IsSeparator(name[0]) && IsSeparator(name[1]))
    {
        for (int i = 2; i < length; ++i)
        {
            if (IsSeparator(name[i]))
                return i + 1;
        }
        return length;
    }
    if (length >= 1 && IsSeparator(name[0]))
        return 1;
    return 0;
}
} // namespace

CFileName::CFileName()
{
    SetDefaults();
}

CFileName::CFileName(const CString& name) : m_strName(name) {}

CFileName::CFileName(const CFileName& other)
    : CObject(), m_version(other.m_version), m_strName(other.m_strName)
{
}

void CFileName::SetDefaults()
{
    m_strName.Empty();
}

CString CFileName::GetName() const
{
    return m_strName;
}

CString CFileName::GetFullPath() const
{
    return AfxResolvePath(AfxFullPath(AfxNormalizePath(m_strName)));
}

CString CFileName::GetShortPath() const
{
    return GetFullPath();
}

CString CFileName::GetDirectory() const
{
    int separator = FindLastSeparator(m_strName);
    // The separator itself is dropped: "C:\a\f.txt" gives "C:\a", and "C:\f.txt" gives "C:".
    return separator < 0 ? m_strName : m_strName.Left(separator);
}

CString CFileName::GetPathWithoutExtension() const
{
    int dot = m_strName.ReverseFind('.');
    // A dot counts only after the last separator, so "a.b\c" stays whole and "a\b.txt" gives
    // "a\b".
    return dot > FindLastSeparator(m_strName) ? m_strName.Left(dot) : m_strName;
}

void CFileName::GetDirectoriesOnPath(const CString& name, CStringArray& rDirectories)
{
    rDirectories.RemoveAll();
    const int last = FindLastSeparator(name);
    // Trace for "C:\a\b\f.txt": the scan starts at 3, keeps "C:\a\" at index 4 and "C:\a\b" at the
    // last separator, index 6. A separator right after another adds nothing.
    for (int i = RootPrefixLength(name); i <= last; ++i)
    {
        if (!IsSeparator(name[i]))
            continue;
        if (i == last)
            rDirectories.Add(name.Left(i));
        else if (i > 0 && !IsSeparator(name[i - 1]))
            rDirectories.Add(name.Left(i + 1));
    }
}

BOOL CFileName::CreateDirectories() const
{
    CStringArray directories;
    GetDirectoriesOnPath(m_strName, directories);
    // Order matters because CreateDirectory makes one level, so a parent must exist before its
    // child. The first failure stops the loop and leaves the levels already made.
    for (INT_PTR i = 0; i < directories.GetSize(); ++i)
    {
        // Any existing entry, file or directory, is passed over.
        if (GetFileAttributes(directories[i]) != INVALID_FILE_ATTRIBUTES)
            continue;
        if (!CreateDirectory(directories[i], NULL))
            return FALSE;
    }
    return TRUE;
}

BOOL CFileName::Exists() const
{
    return GetFileAttributes(m_strName) != INVALID_FILE_ATTRIBUTES;
}

BOOL CFileName::DirectoryExists() const
{
    return GetFileAttributes(GetDirectory()) != INVALID_FILE_ATTRIBUTES;
}

CString CFileName::GetFileName() const
{
    int separator = FindLastSeparator(m_strName);
    return separator < 0 ? m_strName : m_strName.Mid(separator + 1);
}

CString CFileName::GetTitle() const
{
    CString fileName = GetFileName();
    // The last dot of the file name ends the title, so "b.tar.gz" gives "b.tar".
    int dot = fileName.ReverseFind('.');
    return dot < 0 ? fileName : fileName.Left(dot);
}

CString CFileName::GetQuoted() const
{
    return "\"" + m_strName + "\"";
}

CFileName& CFileName::operator=(const CString& name)
{
    m_strName = name;
    return *this;
}

BOOL CFileName::IsEqual(const CFileName& other) const
{
    // Both full paths are built afresh on each call.
    return AfxComparePath(GetFullPath(), other.GetFullPath()) == 0;
}

CFileName& CFileName::operator=(const CFileName& other)
{
    // Only the name is assigned; the version stays this object's own.
    if (this != &other)
        m_strName = other.m_strName;
    return *this;
}

CFileName& CFileName::operator=(LPCTSTR lpszName)
{
    m_strName = lpszName;
    return *this;
}

BOOL CFileName::operator==(const CString& name) const
{
    return IsEqual(CFileName(name));
}

BOOL CFileName::operator==(const CFileName& other) const
{
    return IsEqual(other);
}

BOOL CFileName::operator!=(const CString& name) const
{
    return !IsEqual(CFileName(name));
}

BOOL CFileName::operator!=(const CFileName& other) const
{
    return !IsEqual(other);
}

void CFileName::Serialize(CArchive& ar)
{
    SerializeClassVersion(ar, m_version, "CUniqueObject Invalid Class Version");
    if (ar.IsStoring())
        ar << m_strName;
    else
        ar >> m_strName;
}
} // namespace cfgdesk
