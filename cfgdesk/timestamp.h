// The host's timestamp: a local date and time kept as a count of 100-ns ticks
// since 15 October 1582 00:00, inside a 16-byte stamp record (tick count,
// node, version and zone) whose hexadecimal text is a catalogue row's
// modification date.
#pragma once

#include "platform/afx/afx.h"

namespace cfgdesk
{
class CTimeStamp : public CObject
{
public:
    static constexpr int kBaseYear = 1582;
    static constexpr int kBaseMonth = 10;
    static constexpr int kBaseDay = 15;
    static constexpr int kDaysPerWeek = 7;
    static constexpr int kHoursPerDay = 24;
    static constexpr int kMinutesPerHour = 60;
    static constexpr int kSecondsPerMinute = 60;
    static constexpr ULONGLONG kTicksPerSecond = 10000000;
    // Days from the base date to the following 1 January.
    static constexpr int kDaysToNextYear = 78;
    static constexpr int kRecordSize = 16;

    CTimeStamp(int nSecond, int nMinute, int nHour, int nDay, int nMonth, int nYear);
    ~CTimeStamp() override = default;

    // The local calendar time of a time value.
    void SetFromTime(const CTime& time);
    // The 16-byte record: tick count (64-bit little-endian), node (32 bits,
    // all ones), node continuation (16 bits, all ones), version and zone (16
    // bits: version in bits 12 to 15, a signed zone offset in bits 0 to 11).
    const BYTE* GetRecord(int* pnLength = NULL) const;
    // Takes tick count, node fields and zone from a record, keeps the
    // version, and recomputes the date and time (a zone offset is ignored).
    void SetFromRecord(const BYTE* pRecord);

    ULONGLONG GetTicks() const { return m_ullTicks; }
    int GetYear() const { return m_nYear; }
    int GetMonth() const { return m_nMonth; }
    int GetDay() const { return m_nDay; }
    int GetHour() const { return m_nHour; }
    int GetMinute() const { return m_nMinute; }
    int GetSecond() const { return m_nSecond; }

    CTimeStamp(const CTimeStamp& other);
    CTimeStamp& operator=(const CTimeStamp& other);

private:
    void ComputeTicks();
    void ComputeDateTime();
    void WriteRecord();

    int m_nYear;
    int m_nMonth;
    int m_nDay;
    int m_nHour;
    int m_nMinute;
    int m_nSecond;
    ULONGLONG m_ullTicks = 0;
    DWORD m_dwNode = 0xFFFFFFFF;
    WORD m_wNodeContinuation = 0xFFFF;
    WORD m_wVersionAndZone = 0x1000;
    BYTE m_record[kRecordSize] = {};
};

// Two upper-case hexadecimal digits per byte, high nibble first. TRUE.
BOOL BytesToHex(CString& rOut, const BYTE* pBytes, int nCount);
// FALSE when the text has an odd length or a character that is not a
// hexadecimal digit (the buffer is then untouched); otherwise converts each
// pair into a byte, drops the bytes beyond *pnSize, sets *pnSize to half the
// text's length and returns TRUE.
BOOL HexToBytes(LPCTSTR lpszText, BYTE* pBuffer, int* pnSize);
} // namespace cfgdesk
