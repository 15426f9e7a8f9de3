/*
 * Checks the Windows API layer's system and synchronization calls: version reporting, tick count
 * and Sleep driven by an installed manual clock, ExitProcess with and without a test hook, the
 * per-thread last error, the computer name and process id compared with gethostname and getpid,
 * the string helpers, and named and unnamed mutexes shared between threads. Each test builds what
 * it needs itself, and the mutex tests close their handles so that a named mutex does not carry
 * over into another test.
 */
#include "platform/win/system.h"
#include "platform/win/sync.h"

#include "platform/afx/afxclock.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

namespace
{
TEST(SystemTest, ReportsWindowsNt4)
{
    OSVERSIONINFO info{};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionEx(&info));
    EXPECT_EQ(static_cast<DWORD>(VER_PLATFORM_WIN32_NT), info.dwPlatformId);
    EXPECT_EQ(4u, info.dwMajorVersion);
    EXPECT_EQ(0u, info.dwMinorVersion);
    // GetVersion puts the major version in the low byte, and a clear high bit marks an NT
    // platform.
    EXPECT_EQ(4u, GetVersion() & 0xFF);
    EXPECT_EQ(0u, GetVersion() & 0x80000000u); // NT

    // A zero dwOSVersionInfoSize must be refused, so filling in the size field is a precondition
    // of GetVersionEx.
    OSVERSIONINFO unsized{};
    EXPECT_FALSE(GetVersionEx(&unsized));
}

TEST(SystemTest, TickCountAndSleepFollowTheClock)
{
    // As the first expectation shows, this clock reads 1000 at the start; Sleep(250) moves it
    // forward by exactly 250, so the test needs no real waiting and its values are exact.
    CAfxManualClock clock(0, 1000);
    CAfxClockOverride installed(&clock);
    EXPECT_EQ(1000u, GetTickCount());
    Sleep(250);
    EXPECT_EQ(1250u, GetTickCount());
    // 0x100000005 is 2^32 + 5: GetTickCount keeps only the low 32 bits (5), while GetTickCount64
    // returns the whole value.
    clock.SetTickCount(0x100000005ull);
    EXPECT_EQ(5u, GetTickCount()); // wraps at 32 bits
    EXPECT_EQ(0x100000005ull, GetTickCount64());
}

TEST(SystemTest, ExitHookObservesTheExitCode)
{
    // ExitCodeOf runs the lambda with an exit hook in place, so ExitProcess(3) reports 3 and does
    // not end the test binary; a lambda that never exits yields an empty optional.
    EXPECT_EQ(3u, testkit::ExitCodeOf([] { ExitProcess(3); }));
    EXPECT_FALSE(testkit::ExitCodeOf([] {}).has_value());
}

TEST(SystemDeathTest, ExitProcessEndsTheProcessWithoutAHook)
{
    // Without a hook ExitProcess really ends the process, so it runs as a death test in a child
    // process and the exit code 7 is checked there.
    EXPECT_EXIT(ExitProcess(7), ::testing::ExitedWithCode(7), "");
}

TEST(SystemTest, LastErrorIsPerThread)
{
    // The other thread has its own last error and reads ERROR_SUCCESS (the 12345 start value shows
    // the read took place), while this thread's ERROR_MORE_DATA is still there after the join.
    SetLastError(ERROR_MORE_DATA);
    DWORD seenByOtherThread = 12345;
    std::thread other([&] { seenByOtherThread = GetLastError(); });
    other.join();
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), seenByOtherThread);
    EXPECT_EQ(static_cast<DWORD>(ERROR_MORE_DATA), GetLastError());
}

TEST(SystemTest, ComputerNameAndIds)
{
    char host[256] = {};
    // One byte is held back so the buffer stays terminated even when the name fills it;
    // GetComputerName must return only the part before the first dot.
    ASSERT_EQ(0, ::gethostname(host, sizeof host - 1));
    std::string expected(host, std::strcspn(host, "."));
    char name[256];
    DWORD size = sizeof name;
    ASSERT_TRUE(GetComputerName(name, &size));
    EXPECT_EQ(expected, name);
    EXPECT_EQ(expected.size(), size);
    // A one-byte buffer is too small: the call fails with ERROR_BUFFER_OVERFLOW and stores the
    // size needed with the terminator, so a five-letter name yields 6.
    size = 1;
    EXPECT_FALSE(GetComputerName(name, &size));
    EXPECT_EQ(static_cast<DWORD>(ERROR_BUFFER_OVERFLOW), GetLastError());
    EXPECT_EQ(expected.size() + 1, size);
    EXPECT_EQ(static_cast<DWORD>(::getpid()), GetCurrentProcessId());
}

TEST(SystemTest, StringFunctions)
{
    char buffer[8];
    // The lstrcpyn count includes the terminator: 4 copies three characters, and 1 copies none and
    // leaves an empty string.
    EXPECT_STREQ("abc", lstrcpyn(buffer, "abcdef", 4));
    EXPECT_STREQ("", lstrcpyn(buffer, "abcdef", 1));
    // lstrlen returns 0 for a null pointer.
    EXPECT_EQ(0, lstrlen(nullptr));
    EXPECT_EQ(3, lstrlen("abc"));
    EXPECT_EQ(0, lstrcmpi("Router", "rOUTER"));
    EXPECT_LT(lstrcmpi("a", "B"), 0);
    EXPECT_GT(lstrcmp("b", "a"), 0);
    char out[2048];
    EXPECT_EQ(8, wsprintf(out, "%s=%d", "count", 42));
    EXPECT_STREQ("count=42", out);
    // wsprintf stops at 1023 characters plus the terminator, so a 3000-character argument returns
    // 1023; out holds 2048 bytes, so the limit comes from wsprintf and not from the buffer.
    std::string longText(3000, 'x');
    EXPECT_EQ(1023, wsprintf(out, "%s", longText.c_str()));
    EXPECT_EQ(1023u, std::strlen(out));
}

TEST(MutexTest, NamedMutexIsSharedAndExclusive)
{
    // Creating the mutex with initial ownership makes this thread its owner; the second
    // CreateMutex with the same name opens the existing object and reports it with
    // ERROR_ALREADY_EXISTS.
    HANDLE first = CreateMutex(nullptr, TRUE, "TERMINATE_FLAG");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());
    HANDLE second = CreateMutex(nullptr, FALSE, "TERMINATE_FLAG");
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
    HANDLE opened = OpenMutex(SYNCHRONIZE, FALSE, "TERMINATE_FLAG");
    ASSERT_NE(nullptr, opened);

    // Owned by this thread: another thread times out, then gets it once released.
    DWORD whileOwned = 0;
    std::thread([&] { whileOwned = WaitForSingleObject(opened, 10); }).join();
    EXPECT_EQ(WAIT_TIMEOUT, whileOwned);
    // The owner can wait again without blocking, which counts a second hold: two releases succeed
    // and a third fails with ERROR_NOT_OWNER.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(second, 0)); // recursive for the owner
    EXPECT_TRUE(ReleaseMutex(first));
    EXPECT_TRUE(ReleaseMutex(second));
    EXPECT_FALSE(ReleaseMutex(first));
    EXPECT_EQ(static_cast<DWORD>(ERROR_NOT_OWNER), GetLastError());

    DWORD afterRelease = 0;
    BOOL releasedByOther = FALSE;
    // Once both holds are released, another thread can take and release the mutex through its own
    // handle.
    std::thread(
        [&]
        {
            afterRelease = WaitForSingleObject(opened, INFINITE);
            releasedByOther = ReleaseMutex(opened);
        })
        .join();
    EXPECT_EQ(WAIT_OBJECT_0, afterRelease);
    EXPECT_TRUE(releasedByOther);

    EXPECT_TRUE(CloseHandle(first));
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_TRUE(CloseHandle(opened));
    // A handle can be closed only once; after all three handles are closed, the name no longer
    // opens anything.
    EXPECT_FALSE(CloseHandle(opened));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
    // The name goes with the last handle.
    EXPECT_EQ(nullptr, OpenMutex(SYNCHRONIZE, FALSE, "TERMINATE_FLAG"));
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
}

TEST(MutexTest, WaitersAreExcluded)
{
    // An unnamed mutex guards a counter that is not atomic; inside counts the threads holding the
    // lock, so a nonzero value on entry would mean two holders at once.
    HANDLE mutex = CreateMutex(nullptr, FALSE, nullptr);
    int counter = 0;
    std::atomic<bool> overlap{false};
    std::atomic<int> inside{0};
    auto work = [&]
    {
        for (int i = 0; i < 1000; ++i)
        {
            // ASSERT in a lambda returns only from that lambda, so a failed wait ends that
            // thread's loop and not the whole test.
            ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(mutex, INFINITE));
            if (inside.fetch_add(1) != 0)
                overlap = true;
            ++counter;
            inside.fetch_sub(1);
            ReleaseMutex(mutex);
        }
    };
    std::thread a(work);
    std::thread b(work);
    a.join();
    b.join();
    EXPECT_FALSE(overlap);
    // Two threads each adding 1000 give 2000 only if no increment was lost.
    EXPECT_EQ(2000, counter);
    CloseHandle(mutex);
}

TEST(MutexTest, MutexOfAnEndedOwnerIsAbandoned)
{
    HANDLE mutex = CreateMutex(nullptr, FALSE, "UNDERWAY_FLAG");
    // The thread ends while it still holds the mutex, so the next wait returns WAIT_ABANDONED and
    // takes ownership, which must still be released; after that the mutex works as usual.
    std::thread([&] { WaitForSingleObject(mutex, INFINITE); }).join(); // ends holding it
    EXPECT_EQ(WAIT_ABANDONED, WaitForSingleObject(mutex, 1000));
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(mutex, 0));
    EXPECT_TRUE(ReleaseMutex(mutex));
    CloseHandle(mutex);
}

TEST(MutexTest, ClosingAnOwnedMutexWithoutReleaseIsHarmless)
{
    // The flag-access pattern: create with ownership, touch the flag, close.
    for (int i = 0; i < 100; ++i)
    {
        // Each of the 100 rounds creates with ownership and closes without a release, and the next
        // create must still succeed.
        HANDLE mutex = CreateMutex(nullptr, TRUE, "DISPLAY_REQUIRED_FLAG");
        ASSERT_NE(nullptr, mutex);
        EXPECT_TRUE(CloseHandle(mutex));
    }
    // Waiting on an arbitrary handle value that names no object fails and sets
    // ERROR_INVALID_HANDLE.
    EXPECT_EQ(WAIT_FAILED, WaitForSingleObject(reinterpret_cast<HANDLE>(0x7777), 0));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
}
} // namespace
