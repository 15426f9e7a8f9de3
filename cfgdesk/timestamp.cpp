/*
 * Keeps a calendar date and time together with its tick count, in 100-nanosecond units from 15
 * October 1582, and a 16-byte record. The record holds those ticks, node fields and a
 * version-and-zone word. Setting the fields, through a constructor or SetFromTime, runs
 * ComputeTicks, which also writes the record. SetFromRecord goes the other way: it reads ticks and
 * node fields, rebuilds the fields with ComputeDateTime and rewrites the record, so the record
 * follows every change made here. Day counts come from two civil-calendar helpers measured from 1
 * January 1970, and two helpers convert bytes to and from uppercase hex text.
 */
#include "cfgdesk/timestamp.h"

#include "platform/afx/afxtext.h"

#include <cstring>

namespace cfgdesk
{
namespace
{
// Days from 1 March of year 0 in the proleptic Gregorian calendar, shifted so
// that 1 January 1970 is day 0; and back.
LONGLONG DaysFromCivil(LONGLONG year, unsigned month, unsigned day)
{
    // January and February count as months 13 and 14 of the year before, so a leap day is the last
    // day of its shifted year. For 1 January 1970 the year becomes 1969, era 4, year of era 369
    // and day of year 306, giving 584388 + 135080 - 719468 = 0.
    year -= month <= 2 ? 1 : 0;
    // Floor division, so years below 0 fall in the era below.
    const LONGLONG era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<LONGLONG>(dayOfEra) - 719468;
}

// The inverse of DaysFromCivil: day 0 gives year 1970, month 1, day 1.
void CivilFromDays(LONGLONG days, LONGLONG& year, unsigned& month, unsigned& day)
{
    days += 719468;
    const LONGLONG era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Subtracting the day counts of 4, 100 and 400 years removes the leap days before dividing by
    // 365.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    year = static_cast<LONGLONG>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

// Tick 0 falls on this day; every tick count measures days from it.
const LONGLONG kBaseDays = DaysFromCivil(CTimeStamp::kBaseYear, CTimeStamp::kBaseMonth, CTimeStamp::kBaseDay);
} // namespace

// The arguments run from second up to year.
CTimeStamp::CTimeStamp(int nSecond, int nMinute, int nHour, int nDay, int nMonth, int nYear)
    : m_nYear(nYear), m_nMonth(nMonth), m_nDay(nDay), m_nHour(nHour), m_nMinute(nMinute), m_nSecond(nSecond)
{
    ComputeTicks();
}

CTimeStamp::CTimeStamp(const CTimeStamp& other)
    : CObject(), m_nYear(other.m_nYear), m_nMonth(other.m_nMonth), m_nDay(other.m_nDay),
      m_nHour(other.m_nHour), m_nMinute(other.m_nMinute), m_nSecond(other.m_nSecond),
      m_ullTicks(other.m_ullTicks), m_dwNode(other.m_dwNode), m_wNodeContinuation(other.m_wNodeContinuation),
      m_wVersionAndZone(other.m_wVersionAndZone)
{
    std::memcpy(m_record, other.m_record, sizeof m_record);
}

CTimeStamp& CTimeStamp::operator=(const CTimeStamp& other)
{
    m_nYear = other.m_nYear;
    m_nMonth = other.m_nMonth;
    m_nDay = other.m_nDay;
    m_nHour = other.m_nHour;
    m_nMinute = other.m_nMinute;
    m_nSecond = other.m_nSecond;
    m_ullTicks = other.m_ullTicks;
    m_dwNode = other.m_dwNode;
    m_wNodeContinuation = other.m_wNodeContinuation;
    m_wVersionAndZone = other.m_wVersionAndZone;
    std::memcpy(m_record, other.m_record, sizeof m_record);
    return *this;
}

void CTimeStamp::SetFromTime(const CTime& time)
{
    struct tm local = {};
    time.GetLocalTm(&local);
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted.
    m_nYear = local.tm_year + 1900;
    m_nMonth = local.tm_mon + 1;
    m_nDay = local.tm_mday;
    m_nHour = local.tm_hour;
    m_nMinute = local.tm_min;
    m_nSecond = local.tm_sec;
    ComputeTicks();
}

// pnLength may be NULL. The record is rewritten on every change, so it is returned as it stands.
const BYTE* CTimeStamp::GetRecord(int* pnLength) const
{
    if (pnLength != NULL)
        *pnLength = kRecordSize;
    return m_record;
}

void CTimeStamp::SetFromRecord(const BYTE* pRecord)
{
    ULONGLONG ticks = 0;
    for (int i = 7; i >= 0; --i)
        ticks = (ticks << 8) | pRecord[i];
    m_ullTicks = ticks;
    m_dwNode = static_cast<DWORD>(pRecord[8]) | static_cast<DWORD>(pRecord[9]) << 8 |
               static_cast<DWORD>(pRecord[10]) << 16 | static_cast<DWORD>(pRecord[11]) << 24;
    m_wNodeContinuation = static_cast<WORD>(pRecord[12] | pRecord[13] << 8);
    const WORD wVersionAndZone = static_cast<WORD>(pRecord[14] | pRecord[15] << 8);
    // Only the zone bits come from the record while the version nibble stays this stamp's own, so
    // 0x203C read over 0x1000 becomes 0x103C.
    m_wVersionAndZone = static_cast<WORD>((m_wVersionAndZone & 0xF000) | (wVersionAndZone & 0x0FFF));
    ComputeDateTime();
    // Rewritten so the record holds the masked word rather than the bytes that were given.
    WriteRecord();
}

// Ticks from the base date: whole days (the days of 1582 from 15 October,
// then every year from 1583 on), then the time of day.
void CTimeStamp::ComputeTicks()
{
    const LONGLONG days =
        DaysFromCivil(m_nYear, static_cast<unsigned>(m_nMonth), static_cast<unsigned>(m_nDay)) - kBaseDays;
    const LONGLONG seconds =
        ((days * kHoursPerDay + m_nHour) * kMinutesPerHour + m_nMinute) * kSecondsPerMinute + m_nSecond;
    // For 1582-10-16 00:00:01 this is one day, 86401 seconds and 864010000000 ticks.
    m_ullTicks = static_cast<ULONGLONG>(seconds) * kTicksPerSecond;
    WriteRecord();
}

void CTimeStamp::ComputeDateTime()
{
    ULONGLONG seconds = m_ullTicks / kTicksPerSecond;
    m_nSecond = static_cast<int>(seconds % kSecondsPerMinute);
    seconds /= kSecondsPerMinute;
    m_nMinute = static_cast<int>(seconds % kMinutesPerHour);
    seconds /= kMinutesPerHour;
    m_nHour = static_cast<int>(seconds % kHoursPerDay);
    const LONGLONG days = static_cast<LONGLONG>(seconds / kHoursPerDay);
    LONGLONG year = 0;
    unsigned month = 0;
    unsigned day = 0;
    // Days are counted from the base date, so 78 days of ticks gives 1 January 1583.
    CivilFromDays(kBaseDays + days, year, month, day);
    m_nYear = static_cast<int>(year);
    m_nMonth = static_cast<int>(month);
    m_nDay = static_cast<int>(day);
}

// Every multi-byte field goes low byte first: ticks in bytes 0-7, node in 8-11, its continuation
// in 12-13, version and zone in 14-15.
void CTimeStamp::WriteRecord()
{
    for (int i = 0; i < 8; ++i)
        m_record[i] = static_cast<BYTE>(m_ullTicks >> (8 * i));
    for (int i = 0; i < 4; ++i)
        m_record[8 + i] = static_cast<BYTE>(m_dwNode >> (8 * i));
    m_record[12] = static_cast<BYTE>(m_wNodeContinuation);
    m_record[13] = static_cast<BYTE>(m_wNodeContinuation >> 8);
    m_record[14] = static_cast<BYTE>(m_wVersionAndZone);
    m_record[15] = static_cast<BYTE>(m_wVersionAndZone >> 8);
}

// Always TRUE; each byte gives its high digit then its low one in uppercase, so 0x9F becomes "9F".
BOOL BytesToHex(CString& rOut, const BYTE* pBytes, int nCount)
{
    static const char kDigits[] = "0123456789ABCDEF";
    rOut.Empty();
    for (int i = 0; i < nCount; ++i)
    {
        rOut += kDigits[pBytes[i] >> 4];
        rOut += kDigits[pBytes[i] & 0x0F];
    }
    return TRUE;
}

BOOL HexToBytes(LPCTSTR lpszText, BYTE* pBuffer, int* pnSize)
{
    // The odd-length check and the digit check both run before any byte is written, so a refused
    // text leaves the buffer and *pnSize untouched.
    const size_t length = std::strlen(lpszText);
    if (length % 2 != 0)
        return FALSE;
    for (size_t i = 0; i < length; ++i)
    {
        if (AfxHexDigitValue(lpszText[i]) < 0)
            return FALSE;
    }
    const int count = static_cast<int>(length / 2);
    // Only as many bytes as the buffer holds are written, but *pnSize gets the full count, so 14
    // digits into a 4-byte buffer report 7.
    for (int i = 0; i < count && i < *pnSize; ++i)
        pBuffer[i] =
            static_cast<BYTE>(AfxHexDigitValue(lpszText[2 * i]) << 4 | AfxHexDigitValue(lpszText[2 * i + 1]));
    *pnSize = count;
    return TRUE;
}
} // namespace cfgdesk
