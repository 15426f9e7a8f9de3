/*
 * Sends time queries and sleeps through one process-wide clock pointer. The free functions read
 * that pointer atomically and fall back to the static system clock while it is null. The system
 * clock reads CLOCK_REALTIME for wall time and CLOCK_MONOTONIC for ticks, and sleeps with
 * nanosleep. The manual clock keeps both readings under a mutex and moves them only when advanced,
 * slept, or read with a nonzero step. AfxSetClock swaps the pointer and returns the old one, so
 * installs nest when each caller restores what it got.
 */
#include "platform/afx/afxclock.h"

#include <atomic>
#include <cerrno>
#include <time.h>

namespace
{

CAfxSystemClock systemClock;
std::atomic<CAfxClock*> currentClock{nullptr};

} // namespace

CAfxClock::~CAfxClock() = default;

LONGLONG CAfxSystemClock::GetWallTimeMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Seconds scaled to milliseconds plus the truncated nanoseconds: 5 s and 999999999 ns give
    // 5999 ms.
    return static_cast<LONGLONG>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

ULONGLONG CAfxSystemClock::GetTickCountMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<ULONGLONG>(now.tv_sec) * 1000 + static_cast<ULONGLONG>(now.tv_nsec) / 1000000;
}

void CAfxSystemClock::Sleep(DWORD dwMilliseconds)
{
    timespec remaining{static_cast<time_t>(dwMilliseconds / 1000),
                       static_cast<long>(dwMilliseconds % 1000) * 1000000};
    // nanosleep writes the unslept time back into remaining, so after a signal the wait resumes
    // with only what is left; any other error ends it.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR)
    {
    }
}

CAfxManualClock::CAfxManualClock(LONGLONG wallTimeMilliseconds, ULONGLONG tickCount,
                                 ULONGLONG stepMilliseconds)
    : m_wallTime(wallTimeMilliseconds), m_tickCount(tickCount), m_step(stepMilliseconds)
{
}

LONGLONG CAfxManualClock::GetWallTimeMilliseconds()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns the reading before stepping: with step 10 and wall time 100, successive reads give
    // 100, 110, 120, and each read also moves the tick count by 10.
    const LONGLONG value = m_wallTime;
    m_wallTime += static_cast<LONGLONG>(m_step);
    m_tickCount += m_step;
    return value;
}

ULONGLONG CAfxManualClock::GetTickCountMilliseconds()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const ULONGLONG value = m_tickCount;
    m_wallTime += static_cast<LONGLONG>(m_step);
    m_tickCount += m_step;
    return value;
}

void CAfxManualClock::Sleep(DWORD dwMilliseconds)
{
    Advance(dwMilliseconds);
}

void CAfxManualClock::SetWallTime(time_t seconds)
{
    SetWallTimeMilliseconds(static_cast<LONGLONG>(seconds) * 1000);
}

void CAfxManualClock::SetWallTimeMilliseconds(LONGLONG milliseconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wallTime = milliseconds;
}

void CAfxManualClock::SetTickCount(ULONGLONG milliseconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tickCount = milliseconds;
}

void CAfxManualClock::SetStep(ULONGLONG milliseconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_step = milliseconds;
}

void CAfxManualClock::Advance(ULONGLONG milliseconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wallTime += static_cast<LONGLONG>(milliseconds);
    m_tickCount += milliseconds;
}

CAfxClock* AfxSetClock(CAfxClock* pClock)
{
    CAfxClock* previous = currentClock.exchange(pClock);
    return previous;
}

CAfxClock* AfxGetClock()
{
    CAfxClock* clock = currentClock.load();
    return clock != nullptr ? clock : &systemClock;
}

LONGLONG AfxGetWallTimeMilliseconds()
{
    return AfxGetClock()->GetWallTimeMilliseconds();
}

time_t AfxGetWallTime()
{
    const LONGLONG milliseconds = AfxGetWallTimeMilliseconds();
    // Floor division, so that times before 1970 round down too.
    return static_cast<time_t>(milliseconds >= 0 ? milliseconds / 1000 : -((-milliseconds + 999) / 1000));
}

ULONGLONG AfxGetTickCount64()
{
    return AfxGetClock()->GetTickCountMilliseconds();
}

DWORD AfxGetTickCount()
{
    // Keeps the low 32 bits, so 4294967296 ms reads as 0.
    return static_cast<DWORD>(AfxGetTickCount64());
}

void AfxSleep(DWORD dwMilliseconds)
{
    AfxGetClock()->Sleep(dwMilliseconds);
}
