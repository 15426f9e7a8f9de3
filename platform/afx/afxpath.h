// File names as the system meets them: '/' is the separator, '\' in names read
// from stored files is converted, and a name that does not exist with its exact
// case is looked up case-insensitively in its directory, as Windows finds it.
#pragma once

#include "platform/afx/afxtypes.h"
#include "platform/afx/afxstr.h"

// '\' -> '/'.
AFX_EXT_API CString AfxNormalizePath(LPCTSTR lpszPath);

// The existing file or directory that lpszPath names: the path with '\'
// converted, each component that does not exist with its exact case replaced
// by the directory entry that matches it ignoring ASCII case (the first in
// byte order when several do). Components from the first one that has no
// match on are kept as given, so the result is the name to create.
AFX_EXT_API CString AfxResolvePath(LPCTSTR lpszPath);

// Compares two paths as the system does: resolved, then exactly when both
// exist, else ignoring ASCII case. 0 when they name the same file.
AFX_EXT_API int AfxComparePath(LPCTSTR lpszPath1, LPCTSTR lpszPath2);

// The absolute form of a path (relative paths are taken from the current
// directory; "." and ".." components are removed textually).
AFX_EXT_API CString AfxFullPath(LPCTSTR lpszPath);

// The last component ("b.txt" of "/a/b.txt") and that name without extension.
AFX_EXT_API CString AfxGetFileName(LPCTSTR lpszPath);
AFX_EXT_API CString AfxGetFileTitle(LPCTSTR lpszPath);
// The directory part without its trailing '/' ("" for a bare name, "/" for root).
AFX_EXT_API CString AfxGetDirectory(LPCTSTR lpszPath);
