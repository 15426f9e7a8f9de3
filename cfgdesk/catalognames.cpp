/*
 * Implements the rules shared by the catalogue's dialogs and its import. It offers
 * case-insensitive look-ups in name lists, generated configuration names that no list entry uses,
 * and a test of router and configuration names against kNameRefused and kMaxNameLength. It also
 * tests files and directories through stat. The path helpers build on each other:
 * DeepestExistingDirectory walks up with IsExistingDirectory, PluginDataDirectory passes a
 * plug-in's proposed data file to it, and BrowseForDataFile starts the open dialog there.
 * ConfirmDataFileDirectory relies on DataFileDirectoryPart to decide whether a missing directory
 * must be offered for creation.
 */
#include "cfgdesk/catalognames.h"

#include "cfgdesk/filename.h"
#include "cfgdesk/hostdialogsresource.h"
#include "cfgdesk/hostedits.h"
#include "cfgdesk/routerdll.h"
#include "platform/win/files.h"

#include <sys/stat.h>

namespace cfgdesk
{
int FindNoCase(const CStringArray& list, const CString& text)
{
    // A linear scan where the first match wins, so when the list holds duplicates the lowest index
    // is returned.
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i].CompareNoCase(text) == 0)
            return static_cast<int>(i);
    return -1;
}

CString MakeUniqueConfigName(const CString& strRouterName, const CStringArray& configNames)
{
    if (strRouterName.IsEmpty())
        return CString();
    // The loop ends at the first free candidate, so a list of n names needs at most n+1 tries.
    // Example: router R with {"Config for R", "config (2) for r"} gives "Config (3) for R",
    // because case is ignored.
    for (int n = 1;; ++n)
    {
        CString candidate = "Config";
        // Number 1 gets no suffix, so the first candidate is plain "Config for R".
        if (n >= 2)
            candidate.AppendFormat(" (%d)", n);
        candidate += " for " + strRouterName;
        if (!ContainsNoCase(configNames, candidate))
            return candidate;
    }
}

BOOL IsAcceptableName(const CString& strName)
{
    if (strName.IsEmpty() || strName.GetLength() > kMaxNameLength)
        return FALSE;
    // Each refused character is looked for on its own, and any single occurrence rejects the whole
    // name.
    for (const char* refused = kNameRefused; *refused != '\0'; ++refused)
        if (strName.Find(*refused) >= 0)
            return FALSE;
    return TRUE;
}

void SetPrintableFilter(CHostEditFiltered& edit, LPCTSTR lpszRefused)
{
    edit.SelectFilterSet(9);
    edit.AdjustFilter(lpszRefused, 1);
}

namespace
{
BOOL StatOf(const CString& strPath, struct stat& info)
{
    // An empty path is refused without making a system call.
    if (strPath.IsEmpty())
        return FALSE;
    return ::stat(win::NativePath(static_cast<LPCTSTR>(strPath)).c_str(), &info) == 0;
}
} // namespace

BOOL IsPlainFile(const CString& strPath)
{
    struct stat info;
    return StatOf(strPath, info) && S_ISREG(info.st_mode);
}

BOOL IsExistingDirectory(const CString& strPath)
{
    struct stat info;
    return StatOf(strPath, info) && S_ISDIR(info.st_mode);
}

CString DeepestExistingDirectory(const CString& strPath)
{
    CString path = strPath;
    // Backslashes become '/' so that one separator search covers both forms, and the returned path
    // uses '/'.
    path.Replace('\\', '/');
    while (!path.IsEmpty())
    {
        if (IsExistingDirectory(path))
            return path;
        int separator = path.ReverseFind('/');
        if (separator < 0)
            return CString();
        // Example: for "a/b/c" where only "a" exists, "a/b/c" fails, then "a/b" fails, then "a" is
        // returned. For "/x" the path is cut to "/" and the root is tested once. A name with no
        // separator such as "x" gives an empty result.
        path = separator == 0 ? CString("/") : path.Left(separator);
        if (separator == 0)
            return IsExistingDirectory(path) ? path : CString();
    }
    return CString();
}

CString FullPathOf(const CString& strPath)
{
    return CFileName(strPath).GetFullPath();
}

CString DataFileDirectoryPart(const CString& strPath)
{
    // The later of the two separator kinds counts, so "C:\a/b.cfg" gives "C:\a". A separator at
    // position 0, as in "/x", or no separator at all gives an empty result.
    int separator = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
    if (separator <= 0)
        return CString();
    CString directory = strPath.Left(separator);
    // A directory part with no separator of its own, such as "C:" from "C:\x.cfg" or "dir" from
    // "dir/x.cfg", is also treated as no directory.
    if (directory.Find('\\') < 0 && directory.Find('/') < 0)
        return CString();
    return directory;
}

UINT OpenFailureMessage(int nCause)
{
    // Causes not listed here, including none, all map to IDS_OPEN_OTHER.
    switch (nCause)
    {
    case CFileException::generic:
        return IDS_OPEN_GENERIC;
    case CFileException::badPath:
        return IDS_OPEN_BAD_PATH;
    case CFileException::accessDenied:
        return IDS_OPEN_ACCESS_DENIED;
    case CFileException::hardIO:
        return IDS_OPEN_HARDWARE_ERROR;
    case CFileException::diskFull:
        return IDS_OPEN_DISK_FULL;
    default:
        return IDS_OPEN_OTHER;
    }
}

CString TemplateFileFilter(CDocTemplate* pTemplate)
{
    CString filter;
    CString filterName;
    CString filterExtension;
    // The template's entry is added only when both its name and its extension are non-empty. That
    // gives "Name|*ext|" followed by the loaded all-files text; otherwise the all-files text
    // stands alone.
    if (pTemplate != NULL && pTemplate->GetDocString(filterName, CDocTemplate::filterName) &&
        pTemplate->GetDocString(filterExtension, CDocTemplate::filterExt) && !filterName.IsEmpty() &&
        !filterExtension.IsEmpty())
        filter = filterName + "|*" + filterExtension + "|";
    CString allFiles;
    allFiles.LoadString(IDS_ALL_FILES_FILTER);
    return filter + allFiles;
}

CString PluginDataDirectory(CRouterDLL* pPlugin)
{
    if (pPlugin == NULL)
        return CString();
    // Both place-holder names are 81 underscores. The proposal's trailing components, its file
    // name among them, are dropped by walking up to a directory that exists.
    CString placeholder('_', kPlaceholderNameLength);
    CString proposal;
    pPlugin->AutoGenDataFileName(proposal, placeholder, placeholder);
    return DeepestExistingDirectory(proposal);
}
} // namespace cfgdesk

namespace cfgdesk
{
BOOL BrowseForDataFile(CWnd* pParent, CRouterDLL* pServing, CMultiDocTemplate* pTemplate, CString& rPath)
{
    CString directory = PluginDataDirectory(pServing);
    // The process's current directory is changed here and is not restored afterwards; the dialog
    // starts from it.
    if (!directory.IsEmpty())
        ::SetCurrentDirectory(directory);
    CFileDialog dialog(TRUE, NULL, NULL, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NONETWORKBUTTON,
                       TemplateFileFilter(pTemplate), pParent);
    // Cancelling leaves rPath as it was.
    if (dialog.DoModal() != IDOK)
        return FALSE;
    rPath = dialog.GetPathName();
    return TRUE;
}

BOOL ConfirmDataFileDirectory(HWND hOwner, const CString& strDataFile, UINT nExtraType)
{
    CString directory = DataFileDirectoryPart(strDataFile);
    // Nothing is asked when the path has no directory part or when its directory already exists.
    if (directory.IsEmpty() || IsExistingDirectory(directory))
        return TRUE;
    CString question;
    question.Format(IDS_CREATE_DIRECTORY, static_cast<LPCTSTR>(directory));
    CString caption;
    caption.LoadString(IDS_CATALOGUE_CAPTION);
    // Any answer other than Yes returns FALSE and creates nothing. nExtraType is ORed into the
    // message box flags.
    if (::MessageBox(hOwner, question, caption, MB_YESNO | MB_ICONEXCLAMATION | nExtraType) != IDYES)
        return FALSE;
    // TRUE follows from the user's answer alone; the result of CreateDirectories is not looked at.
    CFileName(strDataFile).CreateDirectories();
    return TRUE;
}
} // namespace cfgdesk
