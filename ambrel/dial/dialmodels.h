// Dial-up and ISDN models of the router document: the ISDN interfaces, the
// dial multilink kinds, the two dial address books, the ISDN profiles and
// the ISDN call budget.
//
// What is here holds its state in memory and answers with defaults; the dial
// editor gives each its pages, records and archive form.
#pragma once

#include "ambrel/interfaces/plughole.h"

class CRouterDoc;
class CSRAMFile;

// The ISDN interfaces that routers.ini names.
class CPlugHoleISDN : public CPlugHole
{
    DECLARE_DYNCREATE(CPlugHoleISDN)

public:
    BOOL IsTopLevel() override { return TRUE; }
};

class CPlugHolePRIE1ISDN : public CPlugHole
{
    DECLARE_DYNCREATE(CPlugHolePRIE1ISDN)

public:
    BOOL IsTopLevel() override { return TRUE; }
};

class CPlugHolePRIT1ISDN : public CPlugHole
{
    DECLARE_DYNCREATE(CPlugHolePRIT1ISDN)

public:
    BOOL IsTopLevel() override { return TRUE; }
};

// The dial multilink kinds of the first software generation.
class CPlugHoleDialISDNMP : public CPlugHole, public CMultilinkSettings
{
    DECLARE_DYNCREATE(CPlugHoleDialISDNMP)

public:
    int GetKind() override { return KindISDNDialMultilink; }
};

class CPlugHoleDialV25BMP : public CPlugHole, public CMultilinkSettings
{
    DECLARE_DYNCREATE(CPlugHoleDialV25BMP)

public:
    int GetKind() override { return KindV25bisDialMultilink; }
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

// The number of multilink member links that the document's router model
// allows; 0 for models without a limit of their own.
BYTE GetBundleLinkLimit(CRouterDoc* pDoc);
// Gives a router model (by name) its link limit.
void SetBundleLinkLimit(const CString& routerModelName, BYTE limit);
