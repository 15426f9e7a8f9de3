/*
 * Time, version, process-id and string calls of the Windows API are mapped onto the afx clock,
 * POSIX calls and the C string library. ExitProcess goes through a replaceable hook, which is read
 * and swapped under a mutex that is never destroyed. The string functions treat null arguments as
 * empty strings, and the formatting functions cap output at 1024 bytes.
 */
#include "platform/win/system.h"

#include "platform/afx/afxclock.h"
#include "platform/afx/afxstr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
// Allocated once and never destroyed, so it stays usable however late ExitProcess or SetExitHook
// runs during shutdown.
std::mutex& ExitHookMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

win::ExitHook& TheExitHook()
{
    static win::ExitHook* hook = new win::ExitHook;
    return *hook;
}
} // namespace

DWORD GetTickCount()
{
    return AfxGetTickCount();
}

ULONGLONG GetTickCount64()
{
    return AfxGetTickCount64();
}

void Sleep(DWORD dwMilliseconds)
{
    AfxSleep(dwMilliseconds);
}

BOOL GetVersionEx(LPOSVERSIONINFO lpVersionInformation)
{
    // Fails unless the caller has set dwOSVersionInfoSize to at least sizeof(OSVERSIONINFO).
    if (lpVersionInformation == nullptr || lpVersionInformation->dwOSVersionInfoSize < sizeof(OSVERSIONINFO))
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    lpVersionInformation->dwMajorVersion = 4;
    lpVersionInformation->dwMinorVersion = 0;
    lpVersionInformation->dwBuildNumber = 1381;
    lpVersionInformation->dwPlatformId = VER_PLATFORM_WIN32_NT;
    // An empty service-pack string.
    std::memset(lpVersionInformation->szCSDVersion, 0, sizeof lpVersionInformation->szCSDVersion);
    return TRUE;
}

DWORD GetVersion()
{
    // Worked: 1381 is 0x565, so the result is 0x05650004; low byte 4, minor 0, build in the high
    // word.
    return (1381u << 16) | (0u << 8) | 4u;
}

void ExitProcess(UINT uExitCode)
{
    win::ExitHook hook;
    {
        std::lock_guard guard(ExitHookMutex());
        // The hook is copied under the lock and called outside it, so a hook that calls
        // SetExitHook cannot deadlock; a hook that throws never reaches std::exit.
        hook = TheExitHook();
    }
    if (hook)
        hook(uExitCode);
    std::exit(static_cast<int>(uExitCode));
}

namespace win
{
ExitHook SetExitHook(ExitHook hook)
{
    std::lock_guard guard(ExitHookMutex());
    ExitHook previous = std::move(TheExitHook());
    TheExitHook() = std::move(hook);
    return previous;
}
} // namespace win

BOOL GetComputerName(LPTSTR lpBuffer, LPDWORD nSize)
{
    if (nSize == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    char host[256] = {};
    // Passing size - 1 into a zeroed buffer keeps the result terminated even if the name is cut
    // short.
    if (::gethostname(host, sizeof host - 1) != 0)
    {
        SetLastError(win::ErrorFromErrno(errno));
        return FALSE;
    }
    // For example, "box.lan" gives a length of 3, so the buffer needs 4 bytes; with *nSize 3 the
    // call fails and sets *nSize to 4.
    size_t length = std::strcspn(host, ".");
    if (lpBuffer == nullptr || *nSize <= length)
    {
        *nSize = static_cast<DWORD>(length + 1);
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return FALSE;
    }
    std::memcpy(lpBuffer, host, length);
    lpBuffer[length] = '\0';
    *nSize = static_cast<DWORD>(length);
    return TRUE;
}

DWORD GetCurrentProcessId()
{
    return static_cast<DWORD>(::getpid());
}

DWORD GetCurrentThreadId()
{
    // The kernel thread id, which differs between threads of this process.
    return static_cast<DWORD>(::syscall(SYS_gettid));
}

int lstrlen(LPCTSTR lpString)
{
    return lpString != nullptr ? static_cast<int>(std::strlen(lpString)) : 0;
}

// With iMaxLength 5 and "abcdefg", "abcd" is copied and terminated; an iMaxLength of 0 or less
// writes nothing.
LPTSTR lstrcpyn(LPTSTR lpString1, LPCTSTR lpString2, int iMaxLength)
{
    if (lpString1 == nullptr || iMaxLength <= 0)
        return lpString1;
    int count = 0;
    if (lpString2 != nullptr)
        while (count < iMaxLength - 1 && lpString2[count] != '\0')
        {
            lpString1[count] = lpString2[count];
            ++count;
        }
    lpString1[count] = '\0';
    return lpString1;
}

LPTSTR lstrcpy(LPTSTR lpString1, LPCTSTR lpString2)
{
    if (lpString1 == nullptr)
        return nullptr;
    return std::strcpy(lpString1, lpString2 != nullptr ? lpString2 : "");
}

LPTSTR lstrcat(LPTSTR lpString1, LPCTSTR lpString2)
{
    if (lpString1 == nullptr)
        return nullptr;
    return std::strcat(lpString1, lpString2 != nullptr ? lpString2 : "");
}

int lstrcmp(LPCTSTR lpString1, LPCTSTR lpString2)
{
    int result = std::strcmp(lpString1 != nullptr ? lpString1 : "", lpString2 != nullptr ? lpString2 : "");
    // Reduces strcmp's result to -1, 0 or 1.
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int lstrcmpi(LPCTSTR lpString1, LPCTSTR lpString2)
{
    return AfxCompareNoCase(lpString1, lpString2);
}

int wvsprintf(LPTSTR lpOut, LPCTSTR lpFmt, va_list arglist)
{
    if (lpOut == nullptr || lpFmt == nullptr)
        return 0;
    // If the output would be 1500 characters, 1023 are written plus a terminator, and 1023 is
    // returned; an encoding error leaves an empty string and returns 0.
    int length = std::vsnprintf(lpOut, 1024, lpFmt, arglist);
    if (length < 0)
    {
        lpOut[0] = '\0';
        return 0;
    }
    return length < 1024 ? length : 1023;
}

int wsprintf(LPTSTR lpOut, LPCTSTR lpFmt, ...)
{
    va_list arguments;
    va_start(arguments, lpFmt);
    int length = wvsprintf(lpOut, lpFmt, arguments);
    va_end(arguments);
    return length;
}
