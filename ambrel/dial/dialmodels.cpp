/*
 * Gives the dial and ISDN interface kinds their fixed traits and constructors, and gives the dial
 * address books, ISDN profiles and call budget their minimal bodies. Each kind is a CKindPlugHole
 * built from a constant traits record and a new channel info: a null one for the three ISDN
 * interfaces and a PPP one for the two multilink kinds. The multilink kinds clone by copying both
 * the plughole settings and the bundle settings. The serialize and write methods here do nothing,
 * and the write methods return 0.
 */
#include "ambrel/dial/dialmodels.h"

#include "ambrel/core/configurationcontext.h"
#include "hwcatalog/routermodel.h"

#include "ambrel/protocols/protocolmodels.h"

namespace
{
// kind, type name, image, selected image, context menu, circuit type, LAN,
// top level, datalink, hardware datalink.
const PlugHoleKindTraits kISDN{KindISDN, IDS_TYPE_ISDN, 18, 19, 7, CircuitPointToPoint, FALSE, TRUE,
                               NO_DATALINK, ISDN_BASIC};
// The two primary-rate kinds share basic ISDN's images, menu and circuit type; they differ only in
// kind, type name and hardware datalink.
const PlugHoleKindTraits kPRIE1{KindPRIE1ISDN, IDS_TYPE_ISDN_PRI30, 18, 19, 7, CircuitPointToPoint, FALSE, TRUE,
                                NO_DATALINK, ISDN_E1_PRIMARY};
const PlugHoleKindTraits kPRIT1{KindPRIT1ISDN, IDS_TYPE_ISDN_PRI23, 18, 19, 7, CircuitPointToPoint, FALSE, TRUE,
                                NO_DATALINK, ISDN_T1_PRIMARY};
// The multilink kinds are not top level, use the multilink protocol as both datalinks, and have
// their own images and menu.
const PlugHoleKindTraits kISDNMP{KindISDNDialMultilink, IDS_TYPE_ISDN_MP, 24, 25, 8, CircuitPointToPoint, FALSE, FALSE,
                                 MULTILINK_PROTOCOL, MULTILINK_PROTOCOL};
const PlugHoleKindTraits kV25BMP{KindV25bisDialMultilink, IDS_TYPE_V25B_MP, 22, 23, 9, CircuitPointToPoint, FALSE,
                                 FALSE, MULTILINK_PROTOCOL, MULTILINK_PROTOCOL};
} // namespace

CPlugHoleISDN::CPlugHoleISDN() : CKindPlugHole(kISDN, new CNullPlugholeChannelInfo) {}
CPlugHolePRIE1ISDN::CPlugHolePRIE1ISDN() : CKindPlugHole(kPRIE1, new CNullPlugholeChannelInfo) {}
CPlugHolePRIT1ISDN::CPlugHolePRIT1ISDN() : CKindPlugHole(kPRIT1, new CNullPlugholeChannelInfo) {}
CPlugHoleDialISDNMP::CPlugHoleDialISDNMP() : CKindPlugHole(kISDNMP, new CPPPChannelInfo) {}
CPlugHoleDialV25BMP::CPlugHoleDialV25BMP() : CKindPlugHole(kV25BMP, new CPPPChannelInfo) {}

// A clone starts from the default constructor's traits and channel info, then takes this object's
// plughole settings and its bundle settings; without CopyBundleSettings the copy would lose the
// bundle's settings.
CPlugHole* CPlugHoleDialISDNMP::Clone()
{
    auto* pClone = new CPlugHoleDialISDNMP;
    pClone->CopySettings(this);
    pClone->CopyBundleSettings(this);
    return pClone;
}

CPlugHole* CPlugHoleDialV25BMP::Clone()
{
    auto* pClone = new CPlugHoleDialV25BMP;
    pClone->CopySettings(this);
    pClone->CopyBundleSettings(this);
    return pClone;
}

IMPLEMENT_SERIAL(CPlugHoleISDN, CKindPlugHole, 1)
IMPLEMENT_SERIAL(CPlugHolePRIE1ISDN, CKindPlugHole, 1)
IMPLEMENT_SERIAL(CPlugHolePRIT1ISDN, CKindPlugHole, 1)
IMPLEMENT_SERIAL(CPlugHoleDialISDNMP, CKindPlugHole, 1)
IMPLEMENT_SERIAL(CPlugHoleDialV25BMP, CKindPlugHole, 1)
IMPLEMENT_DYNCREATE(CISDNADDR, CObject)
IMPLEMENT_DYNCREATE(CV25BAddressDoc, CObject)
IMPLEMENT_DYNCREATE(CISDNProfileDoc, CObject)
IMPLEMENT_DYNCREATE(CISDNBudgetDoc, CObject)

// The archive forms and records of these models come with the dial editor.

void CISDNADDR::Serialize(CArchive&) {}

// Adds no records to the file.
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

// Only marks the defaults as created; no profile is added.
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
