/*
 * Tests CTime, CTimeSpan, COleDateTime and the replaceable clock. The fixture forces TZ to UTC for
 * each test and afterwards restores the caller's TZ, or its absence. It calls tzset each time so
 * the C library rereads the zone, which makes local formatting match the expected strings. The
 * clock test installs a manual clock through a scoped override and checks that ticks and wall time
 * come from it only while the override lives.
 */
#include "platform/afx/afx.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace
{
// Times in these tests are UTC, whatever the machine's zone.
class TimeTest : public ::testing::Test
{
protected:
    // Records whether TZ existed at all, because an unset variable and a set one must be restored
    // differently.
    void SetUp() override
    {
        const char* zone = std::getenv("TZ");
        m_hadZone = zone != nullptr;
        if (m_hadZone)
            m_zone = zone;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override
    {
        if (m_hadZone)
            setenv("TZ", m_zone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_hadZone = false;
    std::string m_zone;
};
} // namespace

TEST_F(TimeTest, CTimeFieldsAndFormat)
{
    // GetTime counts seconds since the epoch; Format and FormatGmt agree because the zone is UTC.
    const CTime time(2024, 2, 29, 13, 5, 9);
    EXPECT_EQ(1709211909, time.GetTime());
    EXPECT_EQ(2024, time.GetYear());
    EXPECT_EQ(2, time.GetMonth());
    EXPECT_EQ(29, time.GetDay());
    EXPECT_EQ(13, time.GetHour());
    EXPECT_EQ(5, time.GetMinute());
    EXPECT_EQ(9, time.GetSecond());
    // 5 for Thursday means the count starts at 1 for Sunday.
    EXPECT_EQ(5, time.GetDayOfWeek()); // Thursday
    EXPECT_EQ(CString("2024-02-29 13:05:09 Thu Feb"), time.Format("%Y-%m-%d %H:%M:%S %a %b"));
    EXPECT_EQ(CString("29/02/24 01 PM"), time.FormatGmt("%d/%m/%y %I %p"));
    EXPECT_EQ(CString(""), time.Format(""));
    struct tm fields
    {
    };
    ASSERT_NE(nullptr, time.GetGmtTm(&fields));
    // tm_year counts from 1900: 2024 - 1900 = 124.
    EXPECT_EQ(124, fields.tm_year);
}

TEST_F(TimeTest, SpansAndArithmetic)
{
    const CTimeSpan span(1, 2, 3, 4);
    // 93784 = 1*86400 + 2*3600 + 3*60 + 4. The total hours are 24 + 2 = 26 and the total minutes
    // 26*60 + 3 = 1563, while GetHours and GetMinutes give only the remainders.
    EXPECT_EQ(93784, span.GetTotalSeconds());
    EXPECT_EQ(1, span.GetDays());
    EXPECT_EQ(2, span.GetHours());
    EXPECT_EQ(3, span.GetMinutes());
    EXPECT_EQ(4, span.GetSeconds());
    EXPECT_EQ(26, span.GetTotalHours());
    EXPECT_EQ(1563, span.GetTotalMinutes());
    // %D is the whole day count, and %% is a literal percent sign.
    EXPECT_EQ(CString("1 days 02:03:04 100%"), span.Format("%D days %H:%M:%S 100%%"));

    const CTime start(2000, 1, 1, 0, 0, 0);
    const CTime later = start + span;
    EXPECT_EQ(span, later - start);
    EXPECT_EQ(start, later - span);
    EXPECT_TRUE(start < later);
    EXPECT_TRUE(later >= start);
    EXPECT_EQ(CString("2000-01-02 02:03:04"), later.Format("%Y-%m-%d %H:%M:%S"));
    CTime moving = start;
    moving += CTimeSpan(0, 0, 0, 60);
    EXPECT_EQ(1, moving.GetMinute());
    // A single-argument CTimeSpan is a number of seconds, so 60 undoes the minute added above.
    moving -= CTimeSpan(60);
    EXPECT_EQ(start, moving);
}

TEST_F(TimeTest, SettableClock)
{
    // The first argument is wall time in milliseconds; the second is the starting tick count,
    // 5000.
    CAfxManualClock clock(946684800000LL, 5000); // 1 January 2000 00:00:00.000
    {
        CAfxClockOverride use(&clock);
        EXPECT_EQ(CTime(2000, 1, 1, 0, 0, 0), CTime::GetCurrentTime());
        EXPECT_EQ(5000u, AfxGetTickCount());
        // 1500 ms moves the ticks from 5000 to 6500 and the wall time on by one whole second.
        AfxSleep(1500); // a manual clock advances instead of waiting
        EXPECT_EQ(6500u, AfxGetTickCount64());
        EXPECT_EQ(946684801, AfxGetWallTime());
        // With a step of 10, each read returns the current count and then advances it, so two
        // reads give 6500 and then 6510.
        clock.SetStep(10);
        EXPECT_EQ(6500u, AfxGetTickCount());
        EXPECT_EQ(6510u, AfxGetTickCount());
        clock.SetStep(0);
        clock.SetWallTime(0);
        // 0xFFFFFFFF + 2 cut to 32 bits is 1, while the 64-bit count keeps the full value.
        clock.SetTickCount(0xFFFFFFFFull + 2);
        EXPECT_EQ(1u, AfxGetTickCount()); // the 32-bit count wraps
        // COleDateTime also takes its current time from the override, so wall time 0 gives the
        // epoch year.
        const COleDateTime now = COleDateTime::GetCurrentTime();
        EXPECT_EQ(1970, now.GetYear());
        EXPECT_EQ(&clock, AfxGetClock());
    }
    // The system clock is back.
    EXPECT_NE(&clock, AfxGetClock());
    EXPECT_GT(CTime::GetCurrentTime().GetYear(), 2020);
    const ULONGLONG before = AfxGetTickCount64();
    EXPECT_GE(AfxGetTickCount64(), before);
}

TEST_F(TimeTest, OleDateTimeValues)
{
    COleDateTime date;
    EXPECT_EQ(COleDateTime::valid, date.GetStatus());
    // m_dt counts days from a zero point two days before this date, so the value is 2.0.
    EXPECT_EQ(0, date.SetDateTime(1900, 1, 1, 0, 0, 0));
    EXPECT_DOUBLE_EQ(2.0, date.m_dt);
    // Below zero the integer part picks the day and the fraction still runs forward, so noon half
    // a day before the zero point is -1.5, not -0.5.
    EXPECT_EQ(0, date.SetDateTime(1899, 12, 29, 12, 0, 0));
    EXPECT_DOUBLE_EQ(-1.5, date.m_dt);
    EXPECT_EQ(29, date.GetDay());
    EXPECT_EQ(12, date.GetHour());

    EXPECT_EQ(0, date.SetDateTime(1582, 10, 15, 13, 2, 3));
    EXPECT_EQ(1582, date.GetYear());
    EXPECT_EQ(10, date.GetMonth());
    EXPECT_EQ(15, date.GetDay());
    EXPECT_EQ(13, date.GetHour());
    EXPECT_EQ(2, date.GetMinute());
    EXPECT_EQ(3, date.GetSecond());
    EXPECT_EQ(6, date.GetDayOfWeek()); // a Friday
    // 288 = 273 days through September plus 15.
    EXPECT_EQ(288, date.GetDayOfYear());
    // The default format is month/day/year with a 12-hour clock and no leading zero on the hour;
    // the VAR_ flags keep only the date or only the time.
    EXPECT_EQ(CString("10/15/1582 1:02:03 PM"), date.Format(0, LANG_USER_DEFAULT));
    EXPECT_EQ(CString("10/15/1582"), date.Format(VAR_DATEVALUEONLY));
    EXPECT_EQ(CString("1:02:03 PM"), date.Format(VAR_TIMEVALUEONLY));
    EXPECT_EQ(CString("1582-10-15 13:02:03"), date.Format("%Y-%m-%d %H:%M:%S"));

    date.SetDate(2024, 12, 31);
    EXPECT_EQ(CString("12/31/2024"), date.Format());
    // 366 because the year is a leap year.
    EXPECT_EQ(366, date.GetDayOfYear());
    // After SetTime the value has no date part, so the default Format shows only the time.
    date.SetTime(0, 30, 0);
    EXPECT_EQ(CString("12:30:00 AM"), date.Format());

    // Fields out of range make the value invalid.
    EXPECT_EQ(COleDateTime::invalid, date.SetDateTime(2023, 2, 29, 0, 0, 0));
    EXPECT_EQ(COleDateTime::invalid, date.GetStatus());
    // Once a value is invalid, getters return AFX_OLE_DATETIME_ERROR and Format returns a fixed
    // message. Years below 100 and hour 24 are also invalid, and the null status formats as "".
    EXPECT_EQ(AFX_OLE_DATETIME_ERROR, date.GetYear());
    EXPECT_EQ(CString("Invalid DateTime"), date.Format());
    EXPECT_EQ(COleDateTime::invalid, date.SetDateTime(99, 1, 1, 0, 0, 0));
    EXPECT_EQ(COleDateTime::invalid, date.SetDateTime(2000, 1, 1, 24, 0, 0));
    date.SetStatus(COleDateTime::null);
    EXPECT_EQ(CString(""), date.Format());

    const COleDateTime earlier(1899, 12, 29, 18, 0, 0);
    const COleDateTime later(1899, 12, 30, 6, 0, 0);
    EXPECT_TRUE(earlier < later);
    EXPECT_TRUE(later > earlier);
    EXPECT_TRUE(COleDateTime(2.0) == COleDateTime(1900, 1, 1, 0, 0, 0));

    // 86400 * 365 seconds after the epoch is exactly one non-leap year later.
    const COleDateTime fromTime(static_cast<time_t>(86400 * 365));
    EXPECT_EQ(CString("1/1/1971"), fromTime.Format());
    const COleDateTime fromCTime(CTime(2001, 2, 3, 4, 5, 6));
    EXPECT_EQ(CString("2/3/2001 4:05:06 AM"), fromCTime.Format());
}
