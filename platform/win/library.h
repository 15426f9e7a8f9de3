// Loading shared libraries: a module is a shared object opened with dlopen
// (RTLD_NOW | RTLD_LOCAL, so one module's symbols never satisfy another's),
// its exports are extern "C" functions found by name with dlsym.
#pragma once

#include "platform/win/wintypes.h"

#include <string>

#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L

// The search of LoadLibraryEx: with LOAD_WITH_ALTERED_SEARCH_PATH the
// module's own directory is where its dependencies are found (the modules
// carry an $ORIGIN run path); accepted for the callers' sake.
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008

using FARPROC = void (*)();

// Opens the module: a name with '/' is a path, '\' in it taken as '/';
// a name without one goes through the ordinary search of the dynamic
// loader. NULL on failure with GetLastError ERROR_MOD_NOT_FOUND; the
// loader's own text is then win::LastLibraryError().
AFX_EXT_API HMODULE LoadLibrary(LPCTSTR lpLibFileName);
AFX_EXT_API HMODULE LoadLibraryEx(LPCTSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
// The export of that name, or NULL (ERROR_PROC_NOT_FOUND).
AFX_EXT_API FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
// Closes one opening of the module; FALSE for a NULL handle.
AFX_EXT_API BOOL FreeLibrary(HMODULE hLibModule);

namespace win
{
// The dynamic loader's text for the calling thread's last failure of
// LoadLibrary or GetProcAddress ("" after a success).
AFX_EXT_API std::string LastLibraryError();
} // namespace win
