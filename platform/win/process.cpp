/*
 * Starts child processes with posix_spawn and hands each one out as a handle to a ProcessObject.
 * StartProcess registers that object through win::AddHandle, and GetExitCodeProcess and
 * TerminateProcess find it again by handle. Wait, ExitCode and Kill all go through the object's
 * mutex. Once m_ended is set the pid is never waited on or signalled again, so a pid reused by
 * another process is not touched.
 */
#include "platform/win/process.h"
#include "platform/win/sync.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
// Maps posix_spawn's errno onto the nearest Windows error; any other value becomes
// ERROR_GEN_FAILURE.
DWORD ErrorOfSpawn(int error)
{
    switch (error)
    {
    case ENOENT:
    case ENOTDIR:
        return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
        return ERROR_ACCESS_DENIED;
    case ENOEXEC:
        return ERROR_BAD_FORMAT;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return ERROR_GEN_FAILURE;
    }
}

// A started child. It is reaped by whoever asks for its end; a handle closed
// while the child runs hands it to a thread that waits for it, so no process
// is left behind as a zombie.
class ProcessObject : public win::KernelObject
{
public:
    explicit ProcessObject(pid_t pid) : m_pid(pid) {}

    ~ProcessObject() override
    {
        std::lock_guard lock(m_mutex);
        // An unreaped child is given to a detached thread that blocks in waitpid; the pid is
        // copied because this object is gone by then.
        if (!m_ended)
        {
            pid_t pid = m_pid;
            std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
        }
    }

    DWORD Wait(DWORD milliseconds) override
    {
        // With INFINITE, Poll blocks in waitpid and the first pass returns. Otherwise Poll does
        // not block and runs about every 2 ms; Wait(10) returns WAIT_TIMEOUT once 10 ms have
        // passed, and Wait(0) polls once.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;)
        {
            if (Poll(milliseconds == INFINITE))
                return WAIT_OBJECT_0;
            if (milliseconds != INFINITE && std::chrono::steady_clock::now() >= deadline)
                return WAIT_TIMEOUT;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    DWORD ExitCode()
    {
        // A non-blocking poll first, so a child that has just ended reports its code and not
        // STILL_ACTIVE.
        Poll(false);
        std::lock_guard lock(m_mutex);
        return m_ended ? m_exitCode : STILL_ACTIVE;
    }

    BOOL Kill()
    {
        std::lock_guard lock(m_mutex);
        if (m_ended)
            return FALSE;
        // After SIGKILL the next poll records 128 + 9 = 137 as the exit code.
        return ::kill(m_pid, SIGKILL) == 0 ? TRUE : FALSE;
    }

private:
    // TRUE once the child has ended (and was reaped).
    bool Poll(bool block)
    {
        std::lock_guard lock(m_mutex);
        if (m_ended)
            return true;
        int status = 0;
        pid_t reaped;
        // Retried when a signal interrupts waitpid.
        do
            reaped = ::waitpid(m_pid, &status, block ? 0 : WNOHANG);
        while (reaped < 0 && errno == EINTR);
        // Only WNOHANG returns 0, meaning the child still runs.
        if (reaped == 0)
            return false;
        m_ended = true;
        if (reaped < 0)
            m_exitCode = 0; // reaped elsewhere: its status is lost
        else if (WIFEXITED(status))
            m_exitCode = static_cast<DWORD>(WEXITSTATUS(status));
        else if (WIFSIGNALED(status))
            m_exitCode = 128 + static_cast<DWORD>(WTERMSIG(status));
        return true;
    }

    std::mutex m_mutex;
    pid_t m_pid;
    bool m_ended = false;
    DWORD m_exitCode = 0;
};
} // namespace

HANDLE win::StartProcess(const std::vector<std::string>& arguments, DWORD* pProcessId)
{
    if (arguments.empty() || arguments[0].empty())
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child keeps only descriptors 0 to 2; everything else this process has open is closed in
    // it.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child starts with default signal handling and no blocked signals.
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    // posix_spawn does no PATH search, so arguments[0] must be a path. The child gets this
    // process's environment.
    int error = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
    {
        SetLastError(ErrorOfSpawn(error));
        return nullptr;
    }
    // pProcessId may be null.
    if (pProcessId)
        *pProcessId = static_cast<DWORD>(pid);
    return win::AddHandle(std::make_shared<ProcessObject>(pid));
}

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode)
{
    auto process = win::FindHandleAs<ProcessObject>(hProcess);
    if (!process || !lpExitCode)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *lpExitCode = process->ExitCode();
    return TRUE;
}

BOOL TerminateProcess(HANDLE hProcess, UINT)
{
    auto process = win::FindHandleAs<ProcessObject>(hProcess);
    if (!process)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return process->Kill();
}
