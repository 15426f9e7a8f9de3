// Registry stand-in: the HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER trees, kept
// in one text file shared by every process of the system.
//
// The file is named by the environment variable ROUTERCONFIG_REGISTRY; when it
// is unset or empty, $XDG_CONFIG_HOME/routerconfig/registry (XDG_CONFIG_HOME
// defaulting to ~/.config). A missing file is an empty registry. Writers take
// an exclusive flock on "<file>.lock", re-read the file, and replace it
// atomically (temporary file in the same directory, then rename); every call
// re-reads the file when it changed, so processes see each other's writes.
// HKEY_CLASSES_ROOT is HKEY_LOCAL_MACHINE\SOFTWARE\Classes.
//
// File format (text, ASCII, LF line ends; '#' and ';' lines are comments):
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Quellmark\Orrindel Router Configurator\CurrentVersion]
//   "InstallPath"=sz:"/opt/routerconfig/share/routerconfig"
//   "Options"=expand_sz:"%HOME%\\x"
//   "Port"=dword:0000165d
//   "Stamp"=binary:01,02,ff
//   "Names"=multi_sz:"first","second"
//   ""=sz:"the key's default value"
//   "Odd"=hex(1):41,42
//
// A key line names the root and the path of the key, followed by the key's
// values; a key that holds only subkeys needs no line of its own. Characters
// outside printable ASCII and '%' in key names are written %HH. Value names
// and texts are in double quotes with \\, \" and \xHH escapes (bytes outside
// printable ASCII). sz, expand_sz and multi_sz hold the texts without their
// terminating NULs; dword holds the value in hexadecimal; binary holds the
// bytes. Data that these forms cannot state exactly (a text without its NUL,
// a dword that is not 4 bytes, other types) is written as hex(<type in
// decimal>): with its bytes. Key paths and value names compare without regard
// to ASCII case; a key's subkeys enumerate in alphabetical order, its values
// in creation order. Writes rewrite the whole file from its contents, so
// comments do not survive them. Malformed lines are skipped with a warning on
// stderr, and writes then fail with ERROR_BADDB so that a hand-edited file is
// not lost.
#pragma once

#include "platform/win/wintypes.h"

#include <string>

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))

// Value types.
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7

// Access rights of a key handle. A handle may do only what it was opened for.
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_EXECUTE KEY_READ
#define KEY_ALL_ACCESS 0xF003F

// RegCreateKeyEx options (accepted; every key is kept in the file) and dispositions.
#define REG_OPTION_RESERVED 0x0000
#define REG_OPTION_NON_VOLATILE 0x0000
#define REG_OPTION_VOLATILE 0x0001
#define REG_CREATED_NEW_KEY 0x0001
#define REG_OPENED_EXISTING_KEY 0x0002

AFX_EXT_API LONG RegOpenKeyEx(HKEY hKey, LPCTSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                              PHKEY phkResult);
AFX_EXT_API LONG RegOpenKey(HKEY hKey, LPCTSTR lpSubKey, PHKEY phkResult);
AFX_EXT_API LONG RegCreateKeyEx(HKEY hKey, LPCTSTR lpSubKey, DWORD Reserved, LPTSTR lpClass, DWORD dwOptions,
                                REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes,
                                PHKEY phkResult, LPDWORD lpdwDisposition);
AFX_EXT_API LONG RegCreateKey(HKEY hKey, LPCTSTR lpSubKey, PHKEY phkResult);
AFX_EXT_API LONG RegCloseKey(HKEY hKey);
AFX_EXT_API LONG RegFlushKey(HKEY hKey);

// Size queries: lpData NULL with lpcbData set gives the size; a buffer that is
// too small gives ERROR_MORE_DATA and the size needed.
AFX_EXT_API LONG RegQueryValueEx(HKEY hKey, LPCTSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                                 LPBYTE lpData, LPDWORD lpcbData);
AFX_EXT_API LONG RegSetValueEx(HKEY hKey, LPCTSTR lpValueName, DWORD Reserved, DWORD dwType,
                               const BYTE* lpData, DWORD cbData);
// The default (unnamed) REG_SZ value of a subkey.
AFX_EXT_API LONG RegQueryValue(HKEY hKey, LPCTSTR lpSubKey, LPTSTR lpData, PLONG lpcbData);
AFX_EXT_API LONG RegSetValue(HKEY hKey, LPCTSTR lpSubKey, DWORD dwType, LPCTSTR lpData, DWORD cbData);
AFX_EXT_API LONG RegDeleteValue(HKEY hKey, LPCTSTR lpValueName);
// Deletes a key without subkeys (ERROR_ACCESS_DENIED when it has some).
AFX_EXT_API LONG RegDeleteKey(HKEY hKey, LPCTSTR lpSubKey);

// Enumeration by index: ERROR_NO_MORE_ITEMS past the end. Name sizes are in
// characters, in with room for the NUL, out without it.
AFX_EXT_API LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPTSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                              LPTSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime);
AFX_EXT_API LONG RegEnumKey(HKEY hKey, DWORD dwIndex, LPTSTR lpName, DWORD cchName);
AFX_EXT_API LONG RegEnumValue(HKEY hKey, DWORD dwIndex, LPTSTR lpValueName, LPDWORD lpcchValueName,
                              LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
AFX_EXT_API LONG RegQueryInfoKey(HKEY hKey, LPTSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved,
                                 LPDWORD lpcSubKeys, LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen,
                                 LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen,
                                 LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime);

namespace win
{
// The registry file in use (see above).
AFX_EXT_API std::string RegistryFilePath();
} // namespace win
