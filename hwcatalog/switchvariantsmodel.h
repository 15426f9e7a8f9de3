// An ISDN switch variant: the exchange type an ISDN interface connects to, and
// which interface settings that type needs. The editors read the members
// directly.
#pragma once

#include "hwcatalog/inifile.h"

class AFX_EXT_CLASS CSwitchVariantsModel : public CObject
{
public:
    // Empty texts, numbers and flags 0.
    CSwitchVariantsModel();
    // Reads one "Switch%d" section; every key must be present.
    CSwitchVariantsModel(const CIniFile& file, const CString& switchSection);
    ~CSwitchVariantsModel() override;

    // "Type": the name shown to the user.
    CXString m_Type;
    CXString m_Description;
    int m_Retries;
    int m_Timeout;

    // 1 when the key is exactly "Yes".
    BOOL m_PowerDetect;
    BOOL m_Multipoint;
    BOOL m_SPID;
    BOOL m_DN0;
    BOOL m_DN1;
    BOOL m_TEI;
    BOOL m_TEIChan;
    BOOL m_RetriesFixed;
    BOOL m_TimeoutFixed;
    BOOL m_BasicRate;
    BOOL m_PrimaryRate;
};
