/*
 * Builds a record from a row of text columns laid out by version 1 to 3. It copies the named
 * columns, starts the previous hardware and IP addresses equal to the values read, and reads the
 * loadable and selected flags only from version 2. SetModDate chooses the modification time and
 * RefreshDateText turns it into display text.
 */
#include "cfgdesk/browserrecord.h"

#include "platform/win/files.h"

#include <cstdlib>
#include <sys/stat.h>

namespace cfgdesk
{
namespace
{
const CString& Column(const CStringArray& row, int nPosition)
{
    static const CString empty;
    // A row too short for the position yields the empty string instead of indexing past its end.
    return nPosition < row.GetSize() ? row[nPosition] : empty;
}

BOOL IsDecimalSeconds(const CString& text)
{
    // Accepts at most ten characters, all 0 to 9, so "12345" passes while a sign, space or point
    // rejects the text.
    if (text.GetLength() > 10)
        return FALSE;
    for (int i = 0; i < text.GetLength(); ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return FALSE;
    }
    return TRUE;
}

// The data file's modification time; FALSE when the file does not exist.
BOOL GetFileModificationTime(LPCTSTR lpszPath, CTime& rTime)
{
    if (lpszPath == NULL || *lpszPath == '\0')
        return FALSE;
    // Uses the standard stat call on the path converted by win::NativePath.
    struct stat status;
    if (stat(win::NativePath(lpszPath).c_str(), &status) != 0)
        return FALSE;
    rTime = CTime(status.st_mtime);
    return TRUE;
}
} // namespace

CBrowserRecord::CBrowserRecord()
    : m_modTime(0, 0, 0, CTimeStamp::kBaseDay, CTimeStamp::kBaseMonth, CTimeStamp::kBaseYear)
{
}

CBrowserRecord::CBrowserRecord(const CStringArray& row, int nVersion) : CBrowserRecord()
{
    // Any other version leaves the default base-day time and empty fields.
    if (nVersion < 1 || nVersion > 3)
        return;
    m_strRouterName = Column(row, kColumnRouterName);
    m_strConfigName = Column(row, kColumnConfigName);
    m_strHardwareType = Column(row, kColumnHardwareType);
    m_strSoftwareVersion = Column(row, kColumnSoftwareVersion);
    m_strSoftwareLicence = Column(row, kColumnSoftwareLicence);
    m_nCurrent = FlagFromText(Column(row, kColumnCurrent));
    m_strHardwareAddress = Column(row, kColumnHardwareAddress);
    m_strPreviousHardwareAddress = m_strHardwareAddress;
    m_strIPAddress = Column(row, kColumnIPAddress);
    m_strPreviousIPAddress = m_strIPAddress;
    m_strDataFile = Column(row, kColumnFileName);
    if (nVersion >= 2)
    {
        m_nLoadable = FlagFromText(Column(row, kColumnLoadable));
        m_nSelected = FlagFromText(Column(row, kColumnSelected));
    }
    SetModDate(Column(row, kColumnModDate), m_strDataFile);
}

CBrowserRecord::CBrowserRecord(const CStringArray& row) : CBrowserRecord(row, 2) {}

int CBrowserRecord::FlagFromText(const CString& text)
{
    // Parsed as a number and truncated: "1.9" gives 1, and text that does not parse gives 0.
    return static_cast<int>(std::strtod(text, NULL));
}

void CBrowserRecord::Touch()
{
    m_modTime.SetFromTime(CTime::GetCurrentTime());
    RefreshDateText();
}

void CBrowserRecord::SetModDate(const CString& text, LPCTSTR lpszDataFile)
{
    BYTE record[CTimeStamp::kRecordSize];
    int nSize = CTimeStamp::kRecordSize;
    CTime fileTime;
    // The time comes from the first source that works: a hex record exactly twice the record size
    // long, then decimal seconds, then the data file's modification time, then the current time.
    if (text.GetLength() == 2 * CTimeStamp::kRecordSize && HexToBytes(text, record, &nSize) &&
        nSize == CTimeStamp::kRecordSize)
        m_modTime.SetFromRecord(record);
    else if (IsDecimalSeconds(text))
        m_modTime.SetFromTime(CTime(static_cast<time_t>(std::strtoll(text, NULL, 10))));
    else if (GetFileModificationTime(lpszDataFile, fileTime))
        m_modTime.SetFromTime(fileTime);
    else
        m_modTime.SetFromTime(CTime::GetCurrentTime());
    RefreshDateText();
}

CString CBrowserRecord::GetModDateText() const
{
    int nLength = 0;
    const BYTE* pRecord = m_modTime.GetRecord(&nLength);
    CString text;
    BytesToHex(text, pRecord, nLength);
    return text;
}

void CBrowserRecord::RefreshDateText()
{
    COleDateTime dateTime(m_modTime.GetYear(), m_modTime.GetMonth(), m_modTime.GetDay(), m_modTime.GetHour(),
                          m_modTime.GetMinute(), m_modTime.GetSecond());
    // The display text changes only when the date is valid; otherwise the earlier text stays.
    if (dateTime.GetStatus() == COleDateTime::valid)
        m_strDateText = dateTime.Format(0, LANG_USER_DEFAULT);
}
} // namespace cfgdesk
