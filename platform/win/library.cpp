/*
 * Maps the loader functions onto dlopen, dlsym and dlclose and keeps the loader's error text per
 * thread beside the Windows error code. Each failing LoadLibraryEx or GetProcAddress sets both,
 * and each success clears the text. LoadLibrary forwards to LoadLibraryEx, which ignores its file
 * handle and flags.
 */
#include "platform/win/library.h"

#include <dlfcn.h>

#include <algorithm>

namespace
{
thread_local std::string t_lastLibraryError;

void RecordFailure(DWORD code)
{
    // dlerror may return null when the loader has no text, which leaves an empty message.
    const char* text = ::dlerror();
    t_lastLibraryError = text != nullptr ? text : "";
    SetLastError(code);
}
} // namespace

HMODULE LoadLibrary(LPCTSTR lpLibFileName)
{
    return LoadLibraryEx(lpLibFileName, nullptr, 0);
}

HMODULE LoadLibraryEx(LPCTSTR lpLibFileName, HANDLE, DWORD)
{
    if (lpLibFileName == nullptr || *lpLibFileName == '\0')
    {
        t_lastLibraryError = "no library name";
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string name(lpLibFileName);
    std::replace(name.begin(), name.end(), '\\', '/');
    ::dlerror();
    // The dlerror call just before this line clears older text, so that RecordFailure reports this
    // failure.
    void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        RecordFailure(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    t_lastLibraryError.clear();
    return handle;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName)
{
    if (hModule == nullptr || lpProcName == nullptr)
    {
        t_lastLibraryError = "no module or no name";
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    ::dlerror();
    void* symbol = ::dlsym(hModule, lpProcName);
    if (symbol == nullptr)
    {
        RecordFailure(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    t_lastLibraryError.clear();
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE hLibModule)
{
    if (hLibModule == nullptr)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // dlclose returns 0 on success; its error text is not recorded here.
    return ::dlclose(hLibModule) == 0;
}

namespace win
{
std::string LastLibraryError()
{
    return t_lastLibraryError;
}
} // namespace win
