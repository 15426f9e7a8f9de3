/*
 * Implements the three time classes of afxtime.h. CTime holds a time_t and turns it into local or
 * UTC calendar fields through localtime_r and gmtime_r. CTimeSpan is a signed count of seconds
 * with its own small format codes. COleDateTime keeps days since 30 December 1899 as a double,
 * plus a status. It converts to and from calendar fields with integer arithmetic on the proleptic
 * Gregorian calendar rather than the C library, so years 100 to 9999 work whatever the range of
 * time_t. All strftime-style formatting goes through FormatTm in the C locale.
 */
#include "platform/afx/afxtime.h"
#include "platform/afx/afxclock.h"

#include <cmath>
#include <locale.h>
#include <string>

namespace
{

// Created on the first call and kept for the life of the process. Formatting in the C locale keeps
// month names, day names and the %c and %x forms the same whatever locale the process runs in.
locale_t CLocale()
{
    static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

// strftime in the C locale into a CString of any length.
CString FormatTm(LPCTSTR pFormat, const struct tm& fields)
{
    // A null or empty format gives an empty text without calling strftime_l.
    if (pFormat == nullptr || *pFormat == '\0')
        return CString();
    std::string buffer(256, '\0');
    for (;;)
    {
        // A result of 0 means either that the buffer was too small or that the output is empty.
        // The buffer grows 256, 1024, 4096, 16384, 65536, and a 0 at 65536 is taken as empty
        // output.
        const std::size_t length = strftime_l(buffer.data(), buffer.size(), pFormat, &fields, CLocale());
        if (length > 0)
            return CString(buffer.data(), static_cast<int>(length));
        if (buffer.size() >= 65536)
            return CString(); // the format gives an empty text
        buffer.resize(buffer.size() * 4);
    }
}

// Days from 1 January 1970 to a date of the proleptic Gregorian calendar.
long long DaysFromCivil(long long year, unsigned month, unsigned day)
{
    // Years are counted from 1 March, so 29 February falls at the end of a year. January and
    // February therefore belong to the year before.
    year -= month <= 2 ? 1 : 0;
    // An era is 400 years of 146097 days. Subtracting 399 makes negative years round down rather
    // than toward zero.
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    // The day counted from 1 March: January gives (153 * 10 + 2) / 5 = 306.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Trace: 1 January 1970 reaches 719468 before the subtraction, giving 0. 30 December 1899
    // gives -25569, the value of oleEpochDays.
    return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

// Inverse of DaysFromCivil, using the same March-based eras.
void CivilFromDays(long long days, int& year, int& month, int& day)
{
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    // The three divisions remove the leap days of the 4-, 100- and 400-year cycles before dividing
    // by 365.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<long long>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0));
}

bool IsLeapYear(int year)
{
    // Example: 1900 is not a leap year, 2000 is.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// 30 December 1899 counted from 1 January 1970.
constexpr long long oleEpochDays = -25569;
constexpr double maxOleDate = 2958465.99999999; // 31 December 9999
constexpr double minOleDate = -657434.0;        // 1 January 100

// Time of day as a DATE: negative dates keep the time as a positive fraction.
bool OleDateFromFields(int year, int month, int day, int hour, int minute, int second, DATE& date)
{
    // The year range matches minOleDate and maxOleDate. A second of 60 is rejected.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    const long long days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - oleEpochDays;
    const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    // Example: 29 December 1899 06:00 gives days -1 and time 0.25, so the DATE is -1.25.
    date = static_cast<double>(days) + (days >= 0 ? time : -time);
    return true;
}

// The time on one continuous scale, for comparisons.
double LinearFromOleDate(DATE date)
{
    // Non-negative dates already rise with time.
    if (date >= 0)
        return date;
    const double whole = std::trunc(date);
    // Example: -1.75 (29 December, 18:00) maps to -0.25 and -1.25 (29 December, 06:00) maps to
    // -0.75, so the later time compares greater.
    return whole + (whole - date);
}

struct tm LocalFields(time_t time)
{
    struct tm fields
    {
    };
    localtime_r(&time, &fields);
    return fields;
}

} // namespace

// ---------------------------------------------------------------------------
// CTimeSpan

CTimeSpan::CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept
    : m_timeSpan(static_cast<time_t>(nSecs) +
                 60 * (static_cast<time_t>(nMins) +
                       60 * (static_cast<time_t>(nHours) + 24 * static_cast<time_t>(lDays))))
{
}

// Example: a span of 93784 seconds with "%D %H:%M:%S" gives "1 02:03:04". A lone '%' at the end is
// copied as it is.
CString CTimeSpan::Format(LPCTSTR pFormat) const
{
    CString result;
    if (pFormat == nullptr)
        return result;
    for (const char* p = pFormat; *p != '\0'; ++p)
    {
        if (*p != '%' || p[1] == '\0')
        {
            result += *p;
            continue;
        }
        ++p;
        switch (*p)
        {
        case 'D':
            result.AppendFormat("%lld", static_cast<long long>(GetDays()));
            break;
        case 'H':
            result.AppendFormat("%02ld", static_cast<long>(GetHours()));
            break;
        case 'M':
            result.AppendFormat("%02ld", static_cast<long>(GetMinutes()));
            break;
        case 'S':
            result.AppendFormat("%02ld", static_cast<long>(GetSeconds()));
            break;
        default:
            result += *p; // "%%" and unknown codes: the character itself
            break;
        }
    }
    return result;
}

// ---------------------------------------------------------------------------
// CTime

CTime CTime::GetCurrentTime()
{
    return CTime(AfxGetWallTime());
}

// mktime normalises out-of-range fields, so day 32 of January becomes 1 February. A time mktime
// cannot represent leaves m_time as -1.
CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
{
    struct tm fields
    {
    };
    fields.tm_year = nYear - 1900;
    fields.tm_mon = nMonth - 1;
    fields.tm_mday = nDay;
    fields.tm_hour = nHour;
    fields.tm_min = nMin;
    fields.tm_sec = nSec;
    // Any negative nDST lets mktime decide daylight saving from the zone; any positive value
    // forces it on.
    fields.tm_isdst = nDST < 0 ? -1 : (nDST > 0 ? 1 : 0);
    m_time = mktime(&fields);
}

struct tm* CTime::GetGmtTm(struct tm* ptm) const
{
    // A null ptm gives null without any conversion.
    return ptm != nullptr ? gmtime_r(&m_time, ptm) : nullptr;
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const
{
    return ptm != nullptr ? localtime_r(&m_time, ptm) : nullptr;
}

int CTime::GetYear() const
{
    // Each getter converts the whole value again. GetLocalTm gives several fields from one
    // conversion.
    return LocalFields(m_time).tm_year + 1900;
}
int CTime::GetMonth() const
{
    return LocalFields(m_time).tm_mon + 1;
}
int CTime::GetDay() const
{
    return LocalFields(m_time).tm_mday;
}
int CTime::GetHour() const
{
    return LocalFields(m_time).tm_hour;
}
int CTime::GetMinute() const
{
    return LocalFields(m_time).tm_min;
}
int CTime::GetSecond() const
{
    return LocalFields(m_time).tm_sec;
}
int CTime::GetDayOfWeek() const
{
    // tm_wday counts Sunday as 0, so 1 is Sunday here.
    return LocalFields(m_time).tm_wday + 1;
}

CString CTime::Format(LPCTSTR pFormat) const
{
    return FormatTm(pFormat, LocalFields(m_time));
}

CString CTime::FormatGmt(LPCTSTR pFormat) const
{
    struct tm fields
    {
    };
    gmtime_r(&m_time, &fields);
    return FormatTm(pFormat, fields);
}

// ---------------------------------------------------------------------------
// COleDateTime

COleDateTime COleDateTime::GetCurrentTime()
{
    return COleDateTime(AfxGetWallTime());
}

// The negated test also marks NaN invalid. m_dt keeps the given value even when the status is
// invalid.
COleDateTime::COleDateTime(DATE dtSrc) noexcept : m_dt(dtSrc), m_status(valid)
{
    if (!(dtSrc >= minOleDate && dtSrc <= maxOleDate))
        m_status = invalid;
}

// The initial m_dt of 0 is replaced by operator=(time_t).
COleDateTime::COleDateTime(time_t timeSrc) : m_dt(0), m_status(valid)
{
    *this = timeSrc;
}

COleDateTime::COleDateTime(const CTime& timeSrc) : COleDateTime(timeSrc.GetTime()) {}

COleDateTime::COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
    : m_dt(0), m_status(valid)
{
    SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
}

COleDateTime& COleDateTime::operator=(DATE dtSrc) noexcept
{
    *this = COleDateTime(dtSrc);
    return *this;
}

COleDateTime& COleDateTime::operator=(const time_t& timeSrc)
{
    // Local calendar fields, so the zone offset is folded into the DATE. A local year outside 100
    // to 9999 leaves the value invalid with m_dt 0.
    const struct tm fields = LocalFields(timeSrc);
    SetDateTime(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min,
                fields.tm_sec);
    return *this;
}

int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    DATE date = 0;
    // On failure m_dt is reset to 0 rather than keeping the earlier value.
    if (OleDateFromFields(nYear, nMonth, nDay, nHour, nMin, nSec, date))
    {
        m_dt = date;
        m_status = valid;
    }
    else
    {
        m_dt = 0;
        m_status = invalid;
    }
    // valid and invalid are 0 and 1, which gives the documented return values.
    return m_status;
}

int COleDateTime::SetDate(int nYear, int nMonth, int nDay)
{
    return SetDateTime(nYear, nMonth, nDay, 0, 0, 0);
}

int COleDateTime::SetTime(int nHour, int nMin, int nSec)
{
    // A time alone lies on 30 December 1899.
    return SetDateTime(1899, 12, 30, nHour, nMin, nSec);
}

BOOL COleDateTime::GetFields(struct tm& fields) const
{
    // Both members are public, so m_dt is checked again even when the status says valid.
    if (m_status != valid || !(m_dt >= minOleDate && m_dt <= maxOleDate))
        return FALSE;
    long long days = static_cast<long long>(std::trunc(m_dt));
    // fabs because negative dates store the time of day as a positive fraction.
    long long seconds = std::llround(std::fabs(m_dt - static_cast<double>(days)) * 86400.0);
    // Rounding can reach a whole day: 1.9999999 rounds to 86400 seconds, so the result is 1
    // January 1900 at 00:00:00.
    if (seconds >= 86400)
    {
        seconds -= 86400;
        ++days;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    const long long unixDays = days + oleEpochDays;
    CivilFromDays(unixDays, year, month, day);
    fields = {};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = static_cast<int>(seconds / 3600);
    fields.tm_min = static_cast<int>(seconds / 60 % 60);
    fields.tm_sec = static_cast<int>(seconds % 60);
    // Example: unixDays -1 gives 3, a Wednesday. The second % 7 keeps negative remainders in 0 to
    // 6.
    fields.tm_wday = static_cast<int>(((unixDays + 4) % 7 + 7) % 7); // 1 January 1970 was a Thursday
    fields.tm_yday = static_cast<int>(unixDays - DaysFromCivil(year, 1, 1));
    // Daylight saving is unknown, since a DATE carries no zone.
    fields.tm_isdst = -1;
    return TRUE;
}

int COleDateTime::GetYear() const
{
    struct tm fields
    {
    };
    return GetFields(fields) ? fields.tm_year + 1900 : AFX_OLE_DATETIME_ERROR;
}
int COleDateTime::GetMonth() const
{
    struct tm fields
    {
    };
    return GetFields(fields) ? fields.tm_mon + 1 : AFX_OLE_DATETIME_ERROR;
}
int COleDateTime::GetDay() const
{
    struct tm fields
    {
    };
    return GetFields(fields) ? fields.tm_mday : AFX_OLE_DATETIME_ERROR;
}
int COleDateTime::GetHour() const
{
    struct tm fields
    {
    };
    return GetFields(fields) ? fields.tm_hour : AFX_OLE_DATETIME_ERROR;
}
int COleDateTime::GetMinute() const
{
    struct tm fields
    {
    };
    return GetFields(fields) ? fields.tm_min : AFX_OLE_DATETIME_ERROR;
}
int COleDateTime::GetSecond() const
{
    struct tm fields
    {
    };
    return GetFields(fields) ? fields.tm_sec : AFX_OLE_DATETIME_ERROR;
}
int COleDateTime::GetDayOfWeek() const
{
    struct tm fields
    {
    };
    return GetFields(fields) ? fields.tm_wday + 1 : AFX_OLE_DATETIME_ERROR;
}
int COleDateTime::GetDayOfYear() const
{
    struct tm fields
    {
    };
    return GetFields(fields) ? fields.tm_yday + 1 : AFX_OLE_DATETIME_ERROR;
}

// The LCID is not used. VAR_DATEVALUEONLY is tested first, so it wins when both flags are set.
CString COleDateTime::Format(DWORD dwFlags, LCID) const
{
    if (m_status == null)
        return CString();
    struct tm fields
    {
    };
    if (!GetFields(fields))
        return CString("Invalid DateTime");
    CString date;
    date.Format("%d/%d/%d", fields.tm_mon + 1, fields.tm_mday, fields.tm_year + 1900);
    // Hour 0 shows as 12 AM and hour 13 as 1 PM.
    const int hour12 = fields.tm_hour % 12 == 0 ? 12 : fields.tm_hour % 12;
    CString time;
    time.Format("%d:%02d:%02d %s", hour12, fields.tm_min, fields.tm_sec, fields.tm_hour < 12 ? "AM" : "PM");
    if (dwFlags & VAR_DATEVALUEONLY)
        return date;
    if (dwFlags & VAR_TIMEVALUEONLY)
        return time;
    // Example: 1.5 gives "12/31/1899 12:00:00 PM" and 0.25 gives "6:00:00 AM".
    const bool noDate = std::trunc(m_dt) == 0;
    const bool noTime = fields.tm_hour == 0 && fields.tm_min == 0 && fields.tm_sec == 0;
    if (noDate)
        return time;
    if (noTime)
        return date;
    return date + " " + time;
}

CString COleDateTime::Format(LPCTSTR lpszFormat) const
{
    if (m_status == null)
        return CString();
    struct tm fields
    {
    };
    if (!GetFields(fields))
        return CString("Invalid DateTime");
    return FormatTm(lpszFormat, fields);
}

bool COleDateTime::operator==(const COleDateTime& date) const noexcept
{
    // Equality also needs the same status. The ordering operators below compare only the linear
    // value and ignore the status.
    return m_status == date.m_status && m_dt == date.m_dt;
}
bool COleDateTime::operator!=(const COleDateTime& date) const noexcept
{
    return !(*this == date);
}
bool COleDateTime::operator<(const COleDateTime& date) const noexcept
{
    return LinearFromOleDate(m_dt) < LinearFromOleDate(date.m_dt);
}
bool COleDateTime::operator>(const COleDateTime& date) const noexcept
{
    return LinearFromOleDate(m_dt) > LinearFromOleDate(date.m_dt);
}
bool COleDateTime::operator<=(const COleDateTime& date) const noexcept
{
    return LinearFromOleDate(m_dt) <= LinearFromOleDate(date.m_dt);
}
bool COleDateTime::operator>=(const COleDateTime& date) const noexcept
{
    return LinearFromOleDate(m_dt) >= LinearFromOleDate(date.m_dt);
}
