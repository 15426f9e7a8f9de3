// Rules the catalogue's dialogs and its import share: name limits and the
// characters names refuse, generated configuration names, look-ups in the
// name lists, and the file-system tests they make of data files.
#pragma once

#include "platform/ui/ui.h"

class CRouterDLL;

namespace cfgdesk
{
class CHostEditFiltered;

// Router and configuration names are at most this long (the column widths).
inline constexpr int kMaxNameLength = 80;
// Data file paths are at most this long.
inline constexpr int kMaxDataFileLength = 260;
// Characters a router or configuration name refuses: they would break the
// catalogue's "router,configuration" values and the client's lists.
inline constexpr const char* kNameRefused = "'|,";
// Characters a file name refuses.
inline constexpr const char* kFileNameRefused = "*?\"<>|'";
// The length of each place-holder name from which a plug-in's proposal
// shows the directory it uses.
inline constexpr int kPlaceholderNameLength = 81;

// The index of the text in the list (ASCII case ignored), -1 when absent.
int FindNoCase(const CStringArray& list, const CString& text);
inline BOOL ContainsNoCase(const CStringArray& list, const CString& text)
{
    return FindNoCase(list, text) >= 0;
}

// "Config for R", "Config (2) for R", ...: the first that the list lacks
// (ASCII case ignored); empty for an empty router name.
CString MakeUniqueConfigName(const CString& strRouterName, const CStringArray& configNames);

// A name that the catalogue accepts: not empty, at most 80 characters, none
// of the refused characters.
BOOL IsAcceptableName(const CString& strName);

// The filter of the name fields: every printable character but those given.
void SetPrintableFilter(CHostEditFiltered& edit, LPCTSTR lpszRefused);

// An existing regular file (a FIFO, device or directory is not).
BOOL IsPlainFile(const CString& strPath);
// An existing directory.
BOOL IsExistingDirectory(const CString& strPath);
// The deepest existing directory on the path, trailing components removed
// one at a time; empty when none exists.
CString DeepestExistingDirectory(const CString& strPath);
// The absolute form (from the current directory), '\' read as '/'.
CString FullPathOf(const CString& strPath);
// The text up to the last '/' or '\'; empty when that text is empty or holds
// no separator itself (a name in the current directory or the root).
CString DataFileDirectoryPart(const CString& strPath);

// The message of a failed open (a CFileException cause).
UINT OpenFailureMessage(int nCause);
// The open-file dialog's filter of a template's documents, followed by all
// files.
CString TemplateFileFilter(CDocTemplate* pTemplate);

// The proposal of the plug-in for two place-holder names; its deepest
// existing directory. Empty without a plug-in.
CString PluginDataDirectory(CRouterDLL* pPlugin);

// The open-file dialog for a data file: it starts in the serving plug-in's
// directory, with the template's filter; TRUE with the path chosen.
BOOL BrowseForDataFile(CWnd* pParent, CRouterDLL* pServing, CMultiDocTemplate* pTemplate, CString& rPath);
// A data file whose directory is missing: asks "Create the %s directory?"
// and creates it on Yes. FALSE when the user declined.
BOOL ConfirmDataFileDirectory(HWND hOwner, const CString& strDataFile, UINT nExtraType = 0);
} // namespace cfgdesk
