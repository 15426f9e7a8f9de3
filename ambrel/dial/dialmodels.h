// Dial-up and ISDN models of the router document: the ISDN interfaces, the
// dial multilink kinds, the two dial address books, the ISDN profiles and
// the ISDN call budget.
//
// What is here holds its state in memory and answers with defaults; the dial
// editor gives each its pages, records and archive form.
#pragma once

#include "ambrel/interfaces/plugholekinds.h"

class CRouterDoc;
class CSRAMFile;

// The ISDN interfaces that routers.ini names.
DECLARE_PLUGHOLE_KIND(CPlugHoleISDN)
DECLARE_PLUGHOLE_KIND(CPlugHolePRIE1ISDN)
DECLARE_PLUGHOLE_KIND(CPlugHolePRIT1ISDN)

// The dial multilink kinds of the first software generation.
class CPlugHoleDialISDNMP : public CKindPlugHole, public CMultilinkSettings
{
    DECLARE_SERIAL(CPlugHoleDialISDNMP)

public:
    CPlugHoleDialISDNMP();
    BOOL IsMultilinkBundle() override { return TRUE; }
    CPlugHole* Clone() override;
};

class CPlugHoleDialV25BMP : public CKindPlugHole, public CMultilinkSettings
{
    DECLARE_SERIAL(CPlugHoleDialV25BMP)

public:
    CPlugHoleDialV25BMP();
    BOOL IsMultilinkBundle() override { return TRUE; }
    CPlugHole* Clone() override;
};

// The ISDN and V.25bis dial address books.
class CISDNADDR : public CObject
{
    DECLARE_DYNCREATE(CISDNADDR)

public:
    void Serialize(CArchive& ar) override;
    virtual int WriteToSRAM(CSRAMFile* pSRAMFile, CRouterDoc* pDoc);
};

class CV25BAddressDoc : public CObject
{
    DECLARE_DYNCREATE(CV25BAddressDoc)

public:
    void Serialize(CArchive& ar) override;
    virtual int WriteToSRAM(CSRAMFile* pSRAMFile, CRouterDoc* pDoc);
};

class CISDNProfileDoc : public CObject
{
    DECLARE_DYNCREATE(CISDNProfileDoc)

public:
    void Serialize(CArchive& ar) override;
    void CreateDefaultProfiles();
    virtual int WriteToSRAM(CSRAMFile* pSRAMFile);

    // The router software offers call-cost saving; set before writing.
    BOOL m_bTollwise = FALSE;
    BOOL m_bDefaultProfilesCreated = FALSE;
};

class CISDNBudgetDoc : public CObject
{
    DECLARE_DYNCREATE(CISDNBudgetDoc)

public:
    void Serialize(CArchive& ar) override;
    virtual int WriteToSRAM(CSRAMFile* pSRAMFile);

    // The router software offers call-cost saving; set before writing.
    BOOL m_bTollwise = FALSE;
};
