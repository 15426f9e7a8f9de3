// Starting programs with an argument vector.
#include "platform/win/process.h"
#include "platform/win/sync.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace
{
// Starts the argument vector, waits up to ten seconds and returns the exit code. A failed start
// returns STILL_ACTIVE, so the caller's exit-code check fails as well.
DWORD RunToEnd(const std::vector<std::string>& arguments)
{
    HANDLE process = win::StartProcess(arguments);
    EXPECT_NE(process, nullptr);
    if (!process)
        return STILL_ACTIVE;
    // A timeout is reported here, but the exit code is still read, and it is then STILL_ACTIVE.
    EXPECT_EQ(WaitForSingleObject(process, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD code = STILL_ACTIVE;
    EXPECT_TRUE(GetExitCodeProcess(process, &code));
    CloseHandle(process);
    return code;
}
} // namespace

// The script sees its next argument as $0 and exits 7 only if that argument arrived as one
// unchanged string.
TEST(ProcessTest, ArgumentsArriveAsGivenWithoutAShell)
{
    // The script tests its first argument; a shell would have split it and
    // run what follows the semicolon.
    EXPECT_EQ(RunToEnd({"/bin/sh", "-c", "test \"$0\" = 'R1 \"x\";exit 9' && exit 7", "R1 \"x\";exit 9"}),
              7u);
}

TEST(ProcessTest, NoDescriptorOfThisProcessIsInherited)
{
    int fd = ::open("/dev/null", O_RDONLY); // deliberately without O_CLOEXEC
    // Descriptors 0 to 2 are the standard streams, so the check needs a descriptor above them.
    ASSERT_GE(fd, 3);
    // The child shell looks for the same descriptor number in its own /proc/self/fd and exits 1 if
    // it finds it.
    std::string check = "test -e /proc/self/fd/" + std::to_string(fd) + " && exit 1; exit 0";
    EXPECT_EQ(RunToEnd({"/bin/sh", "-c", check}), 0u);
    ::close(fd);
}

TEST(ProcessTest, FailuresAndTheEndOfAProcess)
{
    SetLastError(0);
    EXPECT_EQ(win::StartProcess({"/nonexistent/program"}), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // An empty vector names no program.
    EXPECT_EQ(win::StartProcess({}), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    DWORD processId = 0;
    HANDLE sleeper = win::StartProcess({"/bin/sleep", "30"}, &processId);
    ASSERT_NE(sleeper, nullptr);
    EXPECT_NE(processId, 0u);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(sleeper, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    // Sleep runs 30 seconds, so a 20 ms wait must time out.
    EXPECT_EQ(WaitForSingleObject(sleeper, 20), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_TRUE(TerminateProcess(sleeper, 1));
    EXPECT_EQ(WaitForSingleObject(sleeper, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_TRUE(GetExitCodeProcess(sleeper, &code));
    // Expects 128 plus 9, the number of SIGKILL, not the 1 passed to TerminateProcess.
    EXPECT_EQ(code, 128u + 9u);
    CloseHandle(sleeper);
}
