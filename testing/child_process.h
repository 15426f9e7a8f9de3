// A program a test starts as a second process; killed when the object goes.
#pragma once

#include "platform/win/process.h"
#include "platform/win/sync.h"

#include <string>
#include <vector>

namespace testkit
{
class ChildProcess
{
public:
    // arguments[0] is the program's path.
    explicit ChildProcess(const std::vector<std::string>& arguments)
    {
        m_process = win::StartProcess(arguments, &m_processId);
    }
    ~ChildProcess()
    {
        if (m_process)
        {
            TerminateProcess(m_process, 1);
            WaitForSingleObject(m_process, 5000);
            CloseHandle(m_process);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    HANDLE Handle() const { return m_process; }
    DWORD ProcessId() const { return m_processId; }
    // The exit code once the process ended within the time, else STILL_ACTIVE.
    DWORD WaitForExit(DWORD milliseconds)
    {
        DWORD code = STILL_ACTIVE;
        if (m_process && WaitForSingleObject(m_process, milliseconds) == WAIT_OBJECT_0)
            GetExitCodeProcess(m_process, &code);
        return code;
    }

private:
    HANDLE m_process = nullptr;
    DWORD m_processId = 0;
};
} // namespace testkit
