#include "ambrel/dial/dialmodels.h"

#include "ambrel/core/configurationcontext.h"
#include "hwcatalog/routermodel.h"

#include <map>
#include <string>

IMPLEMENT_DYNCREATE(CPlugHoleISDN, CPlugHole)
IMPLEMENT_DYNCREATE(CPlugHolePRIE1ISDN, CPlugHole)
IMPLEMENT_DYNCREATE(CPlugHolePRIT1ISDN, CPlugHole)
IMPLEMENT_DYNCREATE(CPlugHoleDialISDNMP, CPlugHole)
IMPLEMENT_DYNCREATE(CPlugHoleDialV25BMP, CPlugHole)
IMPLEMENT_DYNCREATE(CISDNADDR, CObject)
IMPLEMENT_DYNCREATE(CV25BAddressDoc, CObject)
IMPLEMENT_DYNCREATE(CISDNProfileDoc, CObject)
IMPLEMENT_DYNCREATE(CISDNBudgetDoc, CObject)

// The archive forms and records of these models come with the dial editor.

void CISDNADDR::Serialize(CArchive&) {}

int CISDNADDR::WriteToSRAM(CSRAMFile*, CRouterDoc*)
{
    return 0;
}

void CV25BAddressDoc::Serialize(CArchive&) {}

int CV25BAddressDoc::WriteToSRAM(CSRAMFile*, CRouterDoc*)
{
    return 0;
}

void CISDNProfileDoc::Serialize(CArchive&) {}

void CISDNProfileDoc::CreateDefaultProfiles()
{
    m_bDefaultProfilesCreated = TRUE;
}

int CISDNProfileDoc::WriteToSRAM(CSRAMFile*)
{
    return 0;
}

void CISDNBudgetDoc::Serialize(CArchive&) {}

int CISDNBudgetDoc::WriteToSRAM(CSRAMFile*)
{
    return 0;
}

namespace
{
std::map<std::string, BYTE>& LinkLimits()
{
    static std::map<std::string, BYTE> limits;
    return limits;
}
} // namespace

BYTE GetBundleLinkLimit(CRouterDoc* pDoc)
{
    CRouterModel* pRouterModel = pDoc != NULL ? GetConfigurationContext(pDoc)->GetRouterModel() : NULL;
    if (pRouterModel == NULL)
        return 0;
    auto found = LinkLimits().find(pRouterModel->GetName());
    return found != LinkLimits().end() ? found->second : 0;
}

void SetBundleLinkLimit(const CString& routerModelName, BYTE limit)
{
    LinkLimits()[static_cast<LPCTSTR>(routerModelName)] = limit;
}
