// File names and file operations of the Windows API stand-in.
//
// Every function that takes a file name accepts '\' as well as '/' and, when
// the name does not exist with its exact case, finds it case-insensitively
// directory by directory (as Windows would). Drive letters have no meaning.
#pragma once

#include "platform/win/wintypes.h"

#include <string>
#include <string_view>

#define INVALID_FILE_ATTRIBUTES (static_cast<DWORD>(0xFFFFFFFFu))
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100

#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_COPY_ALLOWED 0x00000002
#define MOVEFILE_WRITE_THROUGH 0x00000008

// OpenFile is offered for its existence test only (OF_EXIST); the path buffer
// is large enough for any Linux path, not the 128 bytes of Windows.
#define OF_EXIST 0x00004000
#define OFS_MAXPATHNAME 4096
struct OFSTRUCT
{
    BYTE cBytes;
    BYTE fFixedDisk;
    WORD nErrCode;
    WORD Reserved1;
    WORD Reserved2;
    CHAR szPathName[OFS_MAXPATHNAME];
};
using LPOFSTRUCT = OFSTRUCT*;

namespace win
{
// '\' -> '/', then the case-insensitive look-up of a name that does not exist
// as written. Components that exist in no case are kept as written.
AFX_EXT_API std::string NativePath(std::string_view path);

// The Windows directory of this system: the directory that holds the registry
// file (see registry.h), where INI files named without a directory live.
AFX_EXT_API std::string WindowsDirectory();
// The file the private-profile functions use for a name (NULL: "win.ini").
AFX_EXT_API std::string ProfileFilePath(LPCTSTR fileName);

// The running program's file (/proc/self/exe) and its directory.
AFX_EXT_API std::string ProgramPath();
AFX_EXT_API std::string ProgramDirectory();
// The installed data directory: $ROUTERCONFIG_DATA_DIR when set; otherwise
// <prefix>/share/routerconfig when the program runs from <prefix>/bin;
// otherwise empty.
AFX_EXT_API std::string InstalledDataDirectory();
} // namespace win

// hModule NULL: the program; otherwise a handle of a loaded shared library
// (or an address inside one). Returns the length copied, or nSize with the
// name cut and ERROR_INSUFFICIENT_BUFFER when it does not fit.
AFX_EXT_API DWORD GetModuleFileName(HMODULE hModule, LPTSTR lpFilename, DWORD nSize);
AFX_EXT_API UINT GetWindowsDirectory(LPTSTR lpBuffer, UINT uSize);
AFX_EXT_API DWORD GetCurrentDirectory(DWORD nBufferLength, LPTSTR lpBuffer);
AFX_EXT_API BOOL SetCurrentDirectory(LPCTSTR lpPathName);

// $TMPDIR (or /tmp) with a trailing '/'; the size needed when the buffer is short.
AFX_EXT_API DWORD GetTempPath(DWORD nBufferLength, LPTSTR lpBuffer);
// uUnique 0: creates a new empty file (mkstemp) named from the first three
// characters of the prefix, returns a non-zero number; otherwise only forms
// the name from uUnique in hexadecimal. lpTempFileName holds MAX_PATH bytes.
AFX_EXT_API UINT GetTempFileName(LPCTSTR lpPathName, LPCTSTR lpPrefixString, UINT uUnique,
                                 LPTSTR lpTempFileName);

// Regular files carry FILE_ATTRIBUTE_ARCHIVE, plus READONLY when the owner may
// not write; directories FILE_ATTRIBUTE_DIRECTORY.
AFX_EXT_API DWORD GetFileAttributes(LPCTSTR lpFileName);
// Only FILE_ATTRIBUTE_READONLY has an effect (the write permissions).
AFX_EXT_API BOOL SetFileAttributes(LPCTSTR lpFileName, DWORD dwFileAttributes);
AFX_EXT_API BOOL CreateDirectory(LPCTSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
AFX_EXT_API BOOL RemoveDirectory(LPCTSTR lpPathName);
// Fails on read-only files, as on Windows.
AFX_EXT_API BOOL DeleteFile(LPCTSTR lpFileName);
// The copy is written beside the target and renamed into place.
AFX_EXT_API BOOL CopyFile(LPCTSTR lpExistingFileName, LPCTSTR lpNewFileName, BOOL bFailIfExists);
// Fails when the target exists; moves files across file systems by copying.
AFX_EXT_API BOOL MoveFile(LPCTSTR lpExistingFileName, LPCTSTR lpNewFileName);
AFX_EXT_API BOOL MoveFileEx(LPCTSTR lpExistingFileName, LPCTSTR lpNewFileName, DWORD dwFlags);

// OF_EXIST only: a name without a directory is searched for in the program's
// directory, the current directory, the Windows directory and PATH; the full
// path goes to szPathName. Returns 1, or HFILE_ERROR.
AFX_EXT_API HFILE OpenFile(LPCSTR lpFileName, LPOFSTRUCT lpReOpenBuff, UINT uStyle);
