// One row of table Browser in memory, read from "select * from Browser" by the
// column positions of the database's schema version.
#pragma once

#include "cfgdesk/timestamp.h"

namespace cfgdesk
{
// Column positions of table Browser (versions 2 and 3 add Loadable and
// Selected to those of version 1; positions 9 and 10 are never used).
enum BrowserColumn
{
    kColumnRouterName = 0,
    kColumnConfigName = 1,
    kColumnHardwareType = 2,
    kColumnSoftwareVersion = 3,
    kColumnSoftwareLicence = 4,
    kColumnCurrent = 5,
    kColumnHardwareAddress = 6,
    kColumnIPAddress = 7,
    kColumnModDate = 8,
    kColumnFileName = 11,
    kColumnLoadable = 12,
    kColumnSelected = 13,
};

class CBrowserRecord : public CObject
{
public:
    CBrowserRecord();
    // Fills the record from a row by the positions of schema version 1, 2 or
    // 3; any other version leaves it empty.
    CBrowserRecord(const CStringArray& row, int nVersion);
    // A row of the database in use (version 2 positions).
    explicit CBrowserRecord(const CStringArray& row);
    ~CBrowserRecord() override = default;

    // Modification time := now.
    void Touch();
    // Reads a ModDate text: 32 hexadecimal digits (either case) as a stamp
    // record; else up to 10 decimal digits (also none) as seconds since 1970
    // UTC; else the modification time of the data file when it exists; else
    // now. Then refreshes the date text.
    void SetModDate(const CString& text, LPCTSTR lpszDataFile);
    // The stamp record as 32 upper-case hexadecimal digits.
    CString GetModDateText() const;
    // The stamp's tick count (the list's sort key).
    ULONGLONG GetModTime() const { return m_modTime.GetTicks(); }
    const CString& GetModDateDisplay() const { return m_strDateText; }
    const CTimeStamp& GetModTimeStamp() const { return m_modTime; }

    // A flag column's text as a number: "1" and "1.0" are both set.
    static int FlagFromText(const CString& text);

    CString m_strRouterName;
    CString m_strConfigName;
    CString m_strHardwareType;
    CString m_strSoftwareVersion;
    CString m_strSoftwareLicence;
    int m_nCurrent = 0;
    CString m_strHardwareAddress;
    CString m_strIPAddress;
    CString m_strDataFile;
    CString m_strPreviousIPAddress;
    CString m_strPreviousHardwareAddress;
    int m_nSelected = 0;
    int m_nLoadable = 0;

private:
    void RefreshDateText();

    CTimeStamp m_modTime;
    CString m_strDateText;
};
} // namespace cfgdesk
