// The one clock of the system: wall time and a millisecond tick count.
//
// CTime::GetCurrentTime, COleDateTime::GetCurrentTime, the tick count of
// platform/win and its Sleep read this clock. Tests install a manual clock
// (fixed, stepping on every read, or advanced by Sleep) with AfxSetClock or
// CAfxClockOverride.
#pragma once

#include "platform/afx/afxtypes.h"

#include <ctime>
#include <mutex>

class AFX_EXT_CLASS CAfxClock
{
public:
    virtual ~CAfxClock();
    // Milliseconds since 1 January 1970 00:00:00 UTC.
    virtual LONGLONG GetWallTimeMilliseconds() = 0;
    // Milliseconds of a monotonic clock (since boot for the system clock).
    virtual ULONGLONG GetTickCountMilliseconds() = 0;
    // Waits: the system clock sleeps, a manual clock advances itself.
    virtual void Sleep(DWORD dwMilliseconds) = 0;
};

// The real clock of the machine.
class AFX_EXT_CLASS CAfxSystemClock : public CAfxClock
{
public:
    LONGLONG GetWallTimeMilliseconds() override;
    ULONGLONG GetTickCountMilliseconds() override;
    void Sleep(DWORD dwMilliseconds) override;
};

// A clock for tests: stands still unless advanced; with a step, every reading
// of the tick count or the wall time advances both by the step afterwards.
class AFX_EXT_CLASS CAfxManualClock : public CAfxClock
{
public:
    explicit CAfxManualClock(LONGLONG wallTimeMilliseconds = 0, ULONGLONG tickCount = 0,
                             ULONGLONG stepMilliseconds = 0);
    LONGLONG GetWallTimeMilliseconds() override;
    ULONGLONG GetTickCountMilliseconds() override;
    void Sleep(DWORD dwMilliseconds) override; // advances by the time slept

    void SetWallTime(time_t seconds);
    void SetWallTimeMilliseconds(LONGLONG milliseconds);
    void SetTickCount(ULONGLONG milliseconds);
    void SetStep(ULONGLONG milliseconds);
    void Advance(ULONGLONG milliseconds); // wall time and tick count

private:
    std::mutex m_mutex;
    LONGLONG m_wallTime;
    ULONGLONG m_tickCount;
    ULONGLONG m_step;
};

// Installs a clock (NULL: the system clock again); returns the previous one.
// The caller keeps ownership.
AFX_EXT_API CAfxClock* AfxSetClock(CAfxClock* pClock);
AFX_EXT_API CAfxClock* AfxGetClock();

AFX_EXT_API LONGLONG AfxGetWallTimeMilliseconds();
AFX_EXT_API time_t AfxGetWallTime();
AFX_EXT_API ULONGLONG AfxGetTickCount64();
AFX_EXT_API DWORD AfxGetTickCount(); // wraps after 49.7 days, as GetTickCount does
AFX_EXT_API void AfxSleep(DWORD dwMilliseconds);

// Installs a clock for the lifetime of this object.
class CAfxClockOverride
{
public:
    explicit CAfxClockOverride(CAfxClock* pClock) : m_pPrevious(AfxSetClock(pClock)) {}
    ~CAfxClockOverride() { AfxSetClock(m_pPrevious); }
    CAfxClockOverride(const CAfxClockOverride&) = delete;
    CAfxClockOverride& operator=(const CAfxClockOverride&) = delete;

private:
    CAfxClock* m_pPrevious;
};
