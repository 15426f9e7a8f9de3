// Private-profile (INI file) functions with the Windows NT semantics: section
// and key names match exactly but without regard to ASCII case, the first
// match wins, values are trimmed of blanks and tabs (and a value in matching
// single or double quotes loses them when read as a string), ';' lines are
// comments. Files may have LF or CR LF line ends; every rewrite writes CR LF.
//
// A write rebuilds the file and renames it over the old one under an
// exclusive flock of the file, so processes writing the same file (BOOTP.INI)
// never lose each other's changes; the file keeps its permissions, a new one
// is created owner-only (0600). Reads see every change made through these
// functions at once, from any process.
//
// File names: '\' separates directories as '/' does, and a name that does not
// exist with its exact case is looked up without regard to case. A name
// without any directory part is in the Windows directory (GetWindowsDirectory:
// the directory of the registry file); a NULL name is "win.ini" there.
#pragma once

#include "platform/win/wintypes.h"

// With lpAppName NULL: the section names; with lpKeyName NULL: the key names
// of the section (the default when the section is absent). Lists are NUL
// separated and end with a second NUL; a list that does not fit is cut and
// ends in two NULs, returning nSize - 2. A value (or the default, trailing
// blanks removed) that does not fit is cut to nSize - 1 characters, returning
// nSize - 1. Otherwise the number of characters copied without the final NUL.
AFX_EXT_API DWORD GetPrivateProfileString(LPCTSTR lpAppName, LPCTSTR lpKeyName, LPCTSTR lpDefault,
                                          LPTSTR lpReturnedString, DWORD nSize, LPCTSTR lpFileName);
// The value as a decimal number (optional sign, leading digits; 0 when it has
// none), nDefault when the key is absent or its value empty.
AFX_EXT_API UINT GetPrivateProfileInt(LPCTSTR lpAppName, LPCTSTR lpKeyName, INT nDefault, LPCTSTR lpFileName);
// The "key=value" lines of the section (comments left out), as a list.
AFX_EXT_API DWORD GetPrivateProfileSection(LPCTSTR lpAppName, LPTSTR lpReturnedString, DWORD nSize,
                                           LPCTSTR lpFileName);
AFX_EXT_API DWORD GetPrivateProfileSectionNames(LPTSTR lpszReturnBuffer, DWORD nSize, LPCTSTR lpFileName);

// Sets key=value in the first section of that name (created at the end of the
// file when missing; a new key goes after the section's last line). A NULL
// value deletes the key, a NULL key the section; all three NULL only flush
// (nothing is cached across changes). Section, key or value holding a line
// break, a key holding '=' and a section holding ']' are refused
// (ERROR_INVALID_PARAMETER), since they would change other lines' meaning.
AFX_EXT_API BOOL WritePrivateProfileString(LPCTSTR lpAppName, LPCTSTR lpKeyName, LPCTSTR lpString,
                                           LPCTSTR lpFileName);
// Replaces the lines of the section by the list of "key=value" texts
// (NUL separated, ending in two NULs); a NULL list deletes the section.
AFX_EXT_API BOOL WritePrivateProfileSection(LPCTSTR lpAppName, LPCTSTR lpString, LPCTSTR lpFileName);

// The same on "win.ini" of the Windows directory.
AFX_EXT_API DWORD GetProfileString(LPCTSTR lpAppName, LPCTSTR lpKeyName, LPCTSTR lpDefault,
                                   LPTSTR lpReturnedString, DWORD nSize);
AFX_EXT_API UINT GetProfileInt(LPCTSTR lpAppName, LPCTSTR lpKeyName, INT nDefault);
AFX_EXT_API BOOL WriteProfileString(LPCTSTR lpAppName, LPCTSTR lpKeyName, LPCTSTR lpString);
