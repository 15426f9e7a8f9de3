/*
 * Keeps the system time settings: a time host, an update interval held as an index plus a minute
 * count, and an offset held as text plus seconds. The setters keep each derived field in step with
 * its source, and Serialize derives both again before storing. Loading reads every field into a
 * temporary object and copies them over only after all reads, so a read that throws leaves the
 * object as it was. Validate checks the time host, and WriteToSRAM emits one record only when
 * updates are both active and enabled.
 */
#include "ambrel/system/systemdaytime.h"

#include "ambrel/core/archiveform.h"
#include "sram/sram.h"

#include <algorithm>
#include <cstdint>
#include <limits>

IMPLEMENT_SERIAL(CSystemDayTime, CObject, 1)

using archiveform::Exchange;

CSystemDayTime::CSystemDayTime()
{
    SetDefaults();
}

// m_nUpdateMinutes stays 0 beside the Every24Hours index until SetUpdateInterval or a store
// derives it (1440).
void CSystemDayTime::SetDefaults()
{
    m_bValid = FALSE;
    m_bUpdatesActive = FALSE;
    m_bUpdatesEnabled = FALSE;
    m_nUpdateInterval = Every24Hours;
    m_nUpdateMinutes = 0;
    m_strOffset = "+00:00";
    m_nOffsetSeconds = 0;
}

void CSystemDayTime::Reset(CSystemSettingsDoc*)
{
    SetDefaults();
}

// An unknown index gives 0 minutes.
int CSystemDayTime::IntervalMinutes(int intervalIndex)
{
    switch (intervalIndex)
    {
    case Hourly:
        return 60;
    case Every12Hours:
        return 720;
    case Every24Hours:
        return 1440;
    case Every48Hours:
        return 2880;
    case Weekly:
        return 10080;
    default:
        return 0;
    }
}

void CSystemDayTime::SetUpdateInterval(int intervalIndex)
{
    m_nUpdateInterval = intervalIndex;
    m_nUpdateMinutes = IntervalMinutes(intervalIndex);
}

// This parses "[+|-]H[:M]" into seconds. For example, "-05:30" gives sign -1, hours 5 and minutes
// 30, so -(5*60+30)*60 = -19800. Parsing stops at the first character that is neither a digit nor
// ':'. Minutes are not limited to 59, so "+1:90" gives 9000. A lone "-" gives 0, because position
// stays 0 and the sign ends the loop. SetTimeOffset never passes an empty string.
int CSystemDayTime::OffsetSeconds(const CString& offset)
{
    // Each part saturates well above any real offset and below what could
    // overflow the product.
    constexpr std::int64_t partLimit = 100000000;
    std::int64_t sign = 1;
    int position = 0;
    if (offset[0] == '-')
        sign = -1;
    if ((offset[0] == '-' || offset[0] == '+') && offset.GetLength() > 1)
        position = 1;
    std::int64_t hours = 0;
    std::int64_t minutes = 0;
    bool inMinutes = false;
    for (; position < offset.GetLength(); ++position)
    {
        const char character = offset[position];
        if (character == ':')
        {
            inMinutes = true;
            continue;
        }
        if (character < '0' || character > '9')
            break;
        std::int64_t& part = inMinutes ? minutes : hours;
        part = std::min(part * 10 + (character - '0'), partLimit);
    }
    // The worst case, (1e8*60+1e8)*60, is about 6.1e10. That fits in 64 bits and is then clamped
    // to the int range.
    const std::int64_t seconds = sign * (hours * 60 + minutes) * 60;
    return static_cast<int>(std::clamp<std::int64_t>(seconds, std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max()));
}

void CSystemDayTime::SetTimeOffset(const CString& offset)
{
    m_strOffset = offset;
    // An empty offset keeps the previous seconds value.
    if (!offset.IsEmpty())
        m_nOffsetSeconds = OffsetSeconds(offset);
}

void CSystemDayTime::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    archiveform::SerializeStamp(ar, m_Version, CurrentVersion, "CSystemDayTime", 1, 1);
    if (ar.IsStoring())
    {
        // Before storing, the derived fields are computed again, so the minutes and seconds
        // written always agree with the index and the text.
        SetUpdateInterval(m_nUpdateInterval);
        SetTimeOffset(m_strOffset);
    }
    CSystemDayTime loaded;
    CSystemDayTime& fields = ar.IsStoring() ? *this : loaded;
    Exchange(ar, fields.m_bValid);
    Exchange(ar, fields.m_bUpdatesActive);
    Exchange(ar, fields.m_bUpdatesEnabled);
    Exchange(ar, fields.m_nUpdateInterval);
    Exchange(ar, fields.m_nUpdateMinutes);
    Exchange(ar, fields.m_strOffset);
    Exchange(ar, fields.m_nOffsetSeconds);
    Exchange(ar, fields.m_TimeHost);
    if (ar.IsStoring())
        return;
    m_bValid = loaded.m_bValid;
    m_bUpdatesActive = loaded.m_bUpdatesActive;
    m_bUpdatesEnabled = loaded.m_bUpdatesEnabled;
    m_nUpdateInterval = loaded.m_nUpdateInterval;
    m_nUpdateMinutes = loaded.m_nUpdateMinutes;
    m_strOffset = loaded.m_strOffset;
    m_nOffsetSeconds = loaded.m_nOffsetSeconds;
    m_TimeHost = loaded.m_TimeHost;
}

BOOL CSystemDayTime::Validate(CSystemSettingsDoc*, CErrorList& errors)
{
    BOOL reported = FALSE;
    if (!m_TimeHost.ValidateIPAddress())
    {
        errors.Add("System Time Tab Page - Time Host - IP Address entered is not valid", CErrorOb::Error);
        reported = TRUE;
    }
    // The return value is inverted: TRUE means an error was reported. m_bValid records the
    // opposite.
    m_bValid = !reported;
    return reported;
}

int CSystemDayTime::WriteToSRAM(CSRAMFile* pSRAMFile, CSystemSettingsDoc*) const
{
    if (!m_bUpdatesActive || !m_bUpdatesEnabled)
        return 0;
    auto* record = new CDAYTIMERecord;
    record->set_host(m_TimeHost, 0);
    record->set_update(m_nUpdateMinutes, 0);
    for (WORD i = 1; i < 8; ++i)
    {
        record->set_host(CIPAddress(CString("0.0.0.0")), i);
        record->set_update(0, i);
    }
    record->set_zone(m_nOffsetSeconds);
    pSRAMFile->AddRecord(record);
    // This returns 0 whether or not a record was written.
    return 0;
}
