// Time synchronisation: the time host the router asks, how often, and the
// router's offset from GMT.
#pragma once

#include "common/classversion.h"
#include "common/errorlist.h"
#include "common/ipaddress.h"
#include "platform/afx/afx.h"

class CSRAMFile;
class CSystemSettingsDoc;

class CSystemDayTime : public CObject
{
    DECLARE_SERIAL(CSystemDayTime)

public:
    static constexpr DWORD CurrentVersion = 1;

    enum UpdateInterval : int
    {
        IntervalNone = -1,
        Hourly = 0,
        Every12Hours,
        Every24Hours,
        Every48Hours,
        Weekly,
    };

    CSystemDayTime();
    ~CSystemDayTime() override = default;

    // The defaults; the time host stays as it is.
    void SetDefaults();
    void Reset(CSystemSettingsDoc* pDoc);
    // Storing recomputes the minutes from the interval index and the seconds
    // from the offset text first; loading takes both as stored.
    void Serialize(CArchive& ar) override;
    BOOL Validate(CSystemSettingsDoc* pDoc, CErrorList& errors);
    // One DAYTIME record while updates are active and enabled.
    int WriteToSRAM(CSRAMFile* pSRAMFile, CSystemSettingsDoc* pDoc) const;

    // Sets the index and the minutes between updates it stands for.
    void SetUpdateInterval(int intervalIndex);
    // Sets the seconds from an offset text of sign, hours, ':' and minutes
    // ("+5:30" is 19800); an empty text leaves them. Hours and minutes are
    // read saturating and the seconds kept within 32 bits.
    void SetTimeOffset(const CString& offset);

    static int IntervalMinutes(int intervalIndex);
    static int OffsetSeconds(const CString& offset);

    BYTE m_bValid = FALSE;
    CClassVersion m_Version{CurrentVersion};
    BYTE m_bUpdatesActive = FALSE;
    BYTE m_bUpdatesEnabled = FALSE;
    CIPAddress m_TimeHost;
    int m_nUpdateInterval = Every24Hours;
    int m_nUpdateMinutes = 0;
    CString m_strOffset;
    int m_nOffsetSeconds = 0;
};
