// Starting programs: an argument vector handed to the program as it is,
// never a command text that a shell would split or expand.
#pragma once

#include "platform/win/wintypes.h"

#include <string>
#include <vector>

#define STILL_ACTIVE 259

namespace win
{
// Starts arguments[0] (a path; no search of PATH) with the whole vector as
// its arguments, by posix_spawn: no shell, and no descriptor of this process
// other than standard input, output and error reaches the program. Returns a
// process handle (WaitForSingleObject waits for the end, GetExitCodeProcess
// reads the exit status, CloseHandle lets the process run on by itself), or
// NULL with GetLastError: ERROR_INVALID_PARAMETER for an empty vector,
// ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED or ERROR_BAD_FORMAT when the
// program cannot be run. *pProcessId receives the process id.
AFX_EXT_API HANDLE StartProcess(const std::vector<std::string>& arguments, DWORD* pProcessId = nullptr);
} // namespace win

// STILL_ACTIVE while the process runs; its exit status, or 128 + the signal
// that ended it.
AFX_EXT_API BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);
// Ends the process (SIGKILL); its exit code becomes 128 + 9.
AFX_EXT_API BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode);
