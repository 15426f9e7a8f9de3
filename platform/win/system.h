// Time, version, process and string functions of the Windows API stand-in.
#pragma once

#include "platform/win/wintypes.h"

#include <cstdarg>
#include <functional>

// The tick count and Sleep read afx's one clock (AfxSetClock), so a test's
// manual clock drives them.
AFX_EXT_API DWORD GetTickCount();
AFX_EXT_API ULONGLONG GetTickCount64();
AFX_EXT_API void Sleep(DWORD dwMilliseconds);

#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2

struct OSVERSIONINFO
{
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
};
using OSVERSIONINFOA = OSVERSIONINFO;
using LPOSVERSIONINFO = OSVERSIONINFO*;
using POSVERSIONINFO = OSVERSIONINFO*;

// The system reports itself as Windows NT 4.0 (build 1381): no Windows 95
// limits apply. dwOSVersionInfoSize must be set, as on Windows.
AFX_EXT_API BOOL GetVersionEx(LPOSVERSIONINFO lpVersionInformation);
// Major version in the low byte, minor in the next, build in the high word
// (high bit clear: Windows NT).
AFX_EXT_API DWORD GetVersion();

// Ends the process through the exit hook (default: std::exit). Library code
// that ends the process calls this, so tests can observe the exit code.
[[noreturn]] AFX_EXT_API void ExitProcess(UINT uExitCode);

namespace win
{
// Called by ExitProcess with the exit code. A test's hook throws (it must not
// return); if it returns, the process exits anyway.
using ExitHook = std::function<void(UINT exitCode)>;
// Installs a hook (empty: the default); returns the previous one.
AFX_EXT_API ExitHook SetExitHook(ExitHook hook);
} // namespace win

#define MAX_COMPUTERNAME_LENGTH 15
// The host name up to its first '.'. *nSize: in, the buffer's size; out, the
// length copied, or the size needed (ERROR_BUFFER_OVERFLOW).
AFX_EXT_API BOOL GetComputerName(LPTSTR lpBuffer, LPDWORD nSize);
AFX_EXT_API DWORD GetCurrentProcessId();
AFX_EXT_API DWORD GetCurrentThreadId();

// String functions of the API (NULL counts as the empty string where Windows does).
AFX_EXT_API int lstrlen(LPCTSTR lpString);
// Copies at most iMaxLength - 1 characters and always terminates.
AFX_EXT_API LPTSTR lstrcpyn(LPTSTR lpString1, LPCTSTR lpString2, int iMaxLength);
AFX_EXT_API LPTSTR lstrcpy(LPTSTR lpString1, LPCTSTR lpString2);
AFX_EXT_API LPTSTR lstrcat(LPTSTR lpString1, LPCTSTR lpString2);
AFX_EXT_API int lstrcmp(LPCTSTR lpString1, LPCTSTR lpString2);
// ASCII case-insensitive, independent of the locale.
AFX_EXT_API int lstrcmpi(LPCTSTR lpString1, LPCTSTR lpString2);
// printf formatting into a buffer of at most 1024 bytes, as wsprintf limits it.
AFX_EXT_API int wsprintf(LPTSTR lpOut, LPCTSTR lpFmt, ...) __attribute__((format(printf, 2, 3)));
AFX_EXT_API int wvsprintf(LPTSTR lpOut, LPCTSTR lpFmt, va_list arglist);
