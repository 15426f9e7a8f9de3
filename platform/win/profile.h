// Private-profile (INI file) functions with the Windows NT semantics: section
// and key names match exactly but without regard to ASCII case, the first
// match wins, values are trimmed of blanks and tabs (and a value in matching
// single or double quotes loses them when read as a string), ';' lines are
// comments. Blanks around the section and key names a caller passes are
// ignored. A header's name runs to the last ']' of its line; a line starting
// with '[' without any ']' is no header. Files may have CR LF, LF or CR line
// ends, mixed line by line; every rewrite writes CR LF.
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
// the directory of the registry file); a NULL name is "win.ini" there. That
// directory is created when missing; any other directory must exist.
#pragma once

#include "platform/win/wintypes.h"

// With lpAppName NULL: the section names; with lpKeyName NULL: the key names
// of the section (the default when the section is absent). Lists are NUL
// separated and end with a second NUL; an empty name is never listed; a list
// that does not fit is cut and ends in two NULs, returning nSize - 2. The
// default loses its trailing blanks, then matching quotes as a value does. A
// value or default that does not fit is cut to nSize - 1 characters,
// returning nSize - 1. Otherwise the number of characters copied without the
// final NUL.
AFX_EXT_API DWORD GetPrivateProfileString(LPCTSTR lpAppName, LPCTSTR lpKeyName, LPCTSTR lpDefault,
                                          LPTSTR lpReturnedString, DWORD nSize, LPCTSTR lpFileName);
// The value as a number: an optional sign, then "0x" (hexadecimal), "0o"
// (octal) or "0b" (binary), lower case only, else decimal; the digits of that
// base up to the first other character (0 when there are none), modulo 2^32,
// then the sign. nDefault when the key is absent or its value empty.
AFX_EXT_API UINT GetPrivateProfileInt(LPCTSTR lpAppName, LPCTSTR lpKeyName, INT nDefault, LPCTSTR lpFileName);
// The "key=value" lines of the section (comments left out), as a list.
AFX_EXT_API DWORD GetPrivateProfileSection(LPCTSTR lpAppName, LPTSTR lpReturnedString, DWORD nSize,
                                           LPCTSTR lpFileName);
AFX_EXT_API DWORD GetPrivateProfileSectionNames(LPTSTR lpszReturnBuffer, DWORD nSize, LPCTSTR lpFileName);

// Sets key=value in the first section of that name (created at the end of the
// file when missing; a new key goes after the section's last line; a replaced
// value keeps the key's spelling in the file). New sections and keys are
// written with their names trimmed. A NULL value deletes the key, a NULL key
// the section; all three NULL only flush (nothing is cached across changes).
// Section, key or value holding a line break and a key holding '=' are
// refused (ERROR_INVALID_PARAMETER), since they would change other lines'
// meaning; so is a section holding ']', which readers that end a header at
// its first ']' would take for another section. A file in a directory that
// does not exist fails with ERROR_PATH_NOT_FOUND, creating nothing.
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
