// BrowseVw.ini: the catalogue list's layout between runs (which logical
// columns are shown, their widths, the sort column and the current-only
// filter). It is a small keyword file of the host's own:
//
//   VERSION 1
//
//   SORT COLUMN 2
//   CURRENT LOAD ONLY NO
//
//   COLUMN ENABLED CURRENT YES
//   COLUMN WIDTH CURRENT 32
//   ...                             (each of the eleven columns)
//
// Lines end in CR LF. The reader takes any white space or control character
// as a separator and keywords in either case. The file is outside input: a
// value the list cannot use (a sort column outside 0 to 10, a width below 0
// or above 10000, one of columns 0 to 4 hidden, a number word with other
// characters, a file over 64 KB) makes the whole file invalid, so that a file
// is applied completely or not at all. Sort directions are not kept.
#pragma once

#include "platform/afx/afx.h"

#include <string_view>

namespace cfgdesk
{
inline constexpr int kViewColumnCount = 11;
// The largest file the reader accepts, and the widest column.
inline constexpr size_t kViewSettingsMaxSize = 64 * 1024;
inline constexpr int kViewColumnMaxWidth = 10000;
// The file name, in the host's install directory.
inline constexpr const char* kViewSettingsFile = "BrowseVw.ini";

// The column keys of the file, by logical column.
extern const char* const kViewColumnKeys[kViewColumnCount];

struct CViewSettings
{
    // The defaults: widths 32, 32, 100, 100, 140, 70, 70, 100, 130, 70, 150;
    // columns 0 to 4 shown; sorted by router name (2); all rows listed.
    CViewSettings();

    int widths[kViewColumnCount];
    BOOL shown[kViewColumnCount];
    BOOL currentOnly;
    int sortColumn;

    bool operator==(const CViewSettings& other) const;
};

// Applies the statements of the text to rSettings; FALSE (rSettings then
// undefined) when the text is not a valid settings file.
BOOL ParseViewSettings(std::string_view text, CViewSettings& rSettings);
// The file's text: 27 lines, each ended by CR LF.
CString FormatViewSettings(const CViewSettings& settings);

// The whole file, applied over rSettings; FALSE when it cannot be read or is
// invalid (rSettings then holds the defaults).
BOOL ReadViewSettingsFile(const CString& strPath, CViewSettings& rSettings);
// Writes the file atomically; FALSE when it could not be written.
BOOL WriteViewSettingsFile(const CString& strPath, const CViewSettings& settings);
} // namespace cfgdesk
