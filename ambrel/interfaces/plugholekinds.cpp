/*
 * Gives the interface kinds their shared behaviour through one base class. Each kind's constructor
 * passes the base a static traits record and a newly created channel info object, and the base
 * answers the kind, type name, images, menu, circuit, LAN, top-level and datalink queries from
 * that record. Cloning creates an object of the source's exact runtime class and lets CopySettings
 * carry the common settings; kinds with more state (PVCs or bundle settings) then copy that
 * themselves. The bundle settings classes copy field by field in their assignment operators, which
 * their copy constructors reuse.
 */
#include "ambrel/interfaces/plugholekinds.h"

#include "ambrel/protocols/protocolmodels.h"
#include "hwcatalog/modellist.h"

// The base is registered as dynamic only, so it has no CreateObject; the concrete kinds below are
// serial at schema 1, and NewCopy depends on them being creatable.
IMPLEMENT_DYNAMIC(CKindPlugHole, CSinglePlugHole)
IMPLEMENT_SERIAL(CPlugHoleEthernet, CKindPlugHole, 1)
IMPLEMENT_SERIAL(CPlugHoleFDDI, CKindPlugHole, 1)
IMPLEMENT_SERIAL(CPlugHoleTokenRing, CKindPlugHole, 1)
IMPLEMENT_SERIAL(CPlugHoleSerialPPP, CKindPlugHole, 1)
IMPLEMENT_SERIAL(CPlugHoleSerialPSL, CKindPlugHole, 1)
IMPLEMENT_SERIAL(CPlugHoleV25B, CKindPlugHole, 1)
IMPLEMENT_SERIAL(CPlugHoleSimpleFrameRelay, CKindPlugHole, 1)
IMPLEMENT_DYNCREATE(CFrameRelayPVC, CObject)
IMPLEMENT_SERIAL(CPlugHolePPPFR, CKindPlugHole, 1)
IMPLEMENT_SERIAL(CPlugHolePPPFRInMP, CKindPlugHole, 1)
IMPLEMENT_DYNCREATE(CGeneralExt, CObject)
IMPLEMENT_DYNCREATE(CPAP, CObject)
IMPLEMENT_DYNCREATE(CCHAP, CObject)
IMPLEMENT_DYNCREATE(CMPBandwidthOnDemand, CObject)
IMPLEMENT_SERIAL(CMPBundleHeader, CKindPlugHole, 1)
IMPLEMENT_SERIAL(CPlugHoleSerialMP, CKindPlugHole, 1)
IMPLEMENT_DYNCREATE(CFRDialAddressDoc, CObject)

namespace
{
// kind, type name, image, selected image, context menu, circuit type, LAN,
// top level, datalink, hardware datalink.
const PlugHoleKindTraits kEthernet{KindEthernet, IDS_TYPE_ETHERNET, 2, 3, 11, CircuitLAN, TRUE, TRUE,
                                   NO_DATALINK, NO_DATALINK};
const PlugHoleKindTraits kFDDI{KindFDDI, IDS_TYPE_FDDI, 4, 5, 11, CircuitLAN, TRUE, TRUE, NO_DATALINK, NO_DATALINK};
const PlugHoleKindTraits kTokenRing{KindTokenRing, IDS_TYPE_TOKEN_RING, 10, 11, 11, CircuitLAN, TRUE, TRUE,
                                    NO_DATALINK, NO_DATALINK};
// The point-to-point kinds name one datalink for both the record and the hardware type, while the
// LAN kinds above use NO_DATALINK for both.
const PlugHoleKindTraits kSerialPPP{KindSerialPPP, IDS_TYPE_PPP, 14, 15, 3, CircuitPointToPoint, FALSE, TRUE, PPP, PPP};
const PlugHoleKindTraits kSerialPSL{KindSerialPSL, IDS_TYPE_PSL, 6, 7, 4, CircuitPointToPoint, FALSE, TRUE,
                                    RADUROR_SERIAL, RADUROR_SERIAL};
const PlugHoleKindTraits kV25B{KindV25bis, IDS_TYPE_V25B, 8, 9, 10, CircuitPointToPoint, FALSE, TRUE, V25_BIS, V25_BIS};
const PlugHoleKindTraits kFrameRelay{KindFrameRelay, IDS_TYPE_FRAME_RELAY, 12, 13, 2, CircuitFrameRelay, FALSE, TRUE,
                                     FRAME_RELAY, FRAME_RELAY};
// Both PPP over Frame Relay kinds are marked as not top level, unlike every other kind here.
const PlugHoleKindTraits kPPPFR{KindPPPOverFrameRelay, IDS_TYPE_PPP_FR, 36, 37, 6, CircuitPointToPoint, FALSE, FALSE,
                                PPP, PPP};
const PlugHoleKindTraits kPPPFRInMP{KindPPPOverFrameRelayBundleMember, IDS_TYPE_PPP_FR_IN_MP, 24, 25, 6,
                                    CircuitPointToPoint, FALSE, FALSE, PPP, PPP};
// The bundle shares images 14 and 15 with serial PPP and serial multilink, so the tree shows these
// three kinds alike.
const PlugHoleKindTraits kBundle{KindMultilinkBundle, IDS_TYPE_MP_BUNDLE, 14, 15, 20, CircuitPointToPoint, FALSE,
                                 TRUE, MULTILINK_PROTOCOL, MULTILINK_PROTOCOL};
const PlugHoleKindTraits kSerialMP{KindSerialMultilink, IDS_TYPE_MPPP, 14, 15, 15, CircuitPointToPoint, FALSE, TRUE,
                                   MULTILINK_PROTOCOL, MULTILINK_PROTOCOL};

// A new object of the plughole's class with the settings copied.
template <class Kind> Kind* NewCopy(Kind* pSource)
{
    // The runtime class comes from the object, not from Kind, so cloning through a base pointer
    // still yields the derived class.
    auto* pClone = static_cast<Kind*>(pSource->GetRuntimeClass()->CreateObject());
    pClone->CopySettings(pSource);
    return pClone;
}
} // namespace

// ---- CKindPlugHole

CKindPlugHole::CKindPlugHole(const PlugHoleKindTraits& traits, CChannelInfo* pInfo) : m_Traits(traits)
{
    SetChannelInfo(pInfo);
}

int CKindPlugHole::WriteToSRAM(CSRAMFile* pSRAMFile, CRouterDoc* pDoc)
{
    // Passes straight to the plughole base writer, so every kind writes the same record until it
    // gets its own writer.
    return CPlugHole::WriteToSRAM(pSRAMFile, pDoc);
}

BOOL CKindPlugHole::IsLAN()
{
    return m_Traits.bLAN;
}

BOOL CKindPlugHole::IsTopLevel()
{
    return m_Traits.bTopLevel;
}

int CKindPlugHole::GetCircuitType()
{
    return m_Traits.nCircuitType;
}

int CKindPlugHole::GetSelectedImage()
{
    return m_Traits.nSelectedImage;
}

int CKindPlugHole::GetImage()
{
    return m_Traits.nImage;
}

int CKindPlugHole::GetContextMenuIndex()
{
    return m_Traits.nContextMenu;
}

// Adds no pages, so these kinds contribute nothing to the property sheet.
void CKindPlugHole::AddPages(CPropertySheet*)
{
}

int CKindPlugHole::GetSRAMDatalinkNumber()
{
    // For the LAN kinds this maps NO_DATALINK, since their traits name no datalink.
    return CModelList::GetSRAMDatalinkNumber(m_Traits.datalink);
}

int CKindPlugHole::GetSRAMHardwareType()
{
    // Without a plughole model the hardware type is 0; otherwise the model maps the hardware
    // datalink from the traits.
    return m_pPlugholeModel != NULL ? static_cast<int>(m_pPlugholeModel->GetSRAMHardwareType(m_Traits.hardwareDatalink))
                                    : 0;
}

UINT CKindPlugHole::GetTypeNameID()
{
    return m_Traits.nTypeNameID;
}

int CKindPlugHole::GetKind()
{
    return m_Traits.nKind;
}

CPlugHole* CKindPlugHole::Clone()
{
    // Kind is deduced as CKindPlugHole here, so only what CopySettings copies reaches the clone;
    // kinds with extra state override Clone.
    return NewCopy(this);
}

// ---- The kinds

CPlugHoleEthernet::CPlugHoleEthernet() : CKindPlugHole(kEthernet, new CEthernetChannelInfo) {}
CPlugHoleFDDI::CPlugHoleFDDI() : CKindPlugHole(kFDDI, new CFDDIChannelInfo) {}
CPlugHoleTokenRing::CPlugHoleTokenRing() : CKindPlugHole(kTokenRing, new CTokenRingChannelInfo) {}
CPlugHoleSerialPPP::CPlugHoleSerialPPP() : CKindPlugHole(kSerialPPP, new CPPPChannelInfo) {}
CPlugHoleSerialPSL::CPlugHoleSerialPSL() : CKindPlugHole(kSerialPSL, new CPSLChannelInfo) {}
CPlugHoleV25B::CPlugHoleV25B() : CKindPlugHole(kV25B, new CPPPChannelInfo) {}

CPlugHoleSimpleFrameRelay::CPlugHoleSimpleFrameRelay() : CKindPlugHole(kFrameRelay, new CFrameRelayChannelInfo) {}

CPlugHoleSimpleFrameRelay::~CPlugHoleSimpleFrameRelay()
{
    // The PVCs are owned, so each one is deleted here; the CObArray holds only the pointers.
    for (INT_PTR i = 0; i < m_PVCs.GetSize(); ++i)
        delete m_PVCs.GetAt(i);
}

CPlugHole* CPlugHoleSimpleFrameRelay::Clone()
{
    auto* pClone = NewCopy(this);
    // Each PVC is copied rather than shared, so the source and the clone each delete only their
    // own PVCs.
    for (INT_PTR i = 0; i < m_PVCs.GetSize(); ++i)
        pClone->AddPVC(new CFrameRelayPVC(*static_cast<CFrameRelayPVC*>(m_PVCs.GetAt(i))));
    return pClone;
}

void CPlugHoleSimpleFrameRelay::AddPVC(CFrameRelayPVC* pPVC)
{
    m_PVCs.Add(pPVC);
}

CFrameRelayPVC::CFrameRelayPVC(const CFrameRelayPVC& other)
    : CObject(), m_nDLCI(other.m_nDLCI), m_nFrameRelayIndex(other.m_nFrameRelayIndex),
      m_nUserIndex(other.m_nUserIndex), m_bValid(other.m_bValid)
{
}

void CFrameRelayPVC::UpdateValidity()
{
    // Valid only when both indexes are set; for example, Frame Relay index 3 with user index
    // NoParentIndex gives FALSE.
    m_bValid = m_nFrameRelayIndex != NoParentIndex && m_nUserIndex != NoParentIndex ? TRUE : FALSE;
}

CPlugHolePPPFR::CPlugHolePPPFR() : CKindPlugHole(kPPPFR, new CFrameRelayPPPChannelInfo) {}

CPlugHolePPPFR::~CPlugHolePPPFR()
{
    delete m_pPVC;
}

CPlugHole* CPlugHolePPPFR::Clone()
{
    auto* pClone = NewCopy(this);
    // A source without a PVC leaves the clone's pointer NULL.
    if (m_pPVC != NULL)
        pClone->AssignPVC(*m_pPVC);
    return pClone;
}

void CPlugHolePPPFR::AssignPVC(const CFrameRelayPVC& pvc)
{
    // Any PVC already held is deleted before the copy is stored, and the caller keeps its own
    // argument.
    delete m_pPVC;
    m_pPVC = new CFrameRelayPVC(pvc);
}

CPlugHolePPPFRInMP::CPlugHolePPPFRInMP() : CKindPlugHole(kPPPFRInMP, new CNullPlugholeChannelInfo) {}

CPlugHole* CPlugHolePPPFRInMP::Clone()
{
    auto* pClone = NewCopy(this);
    // The PVC is held by value, so its four fields are copied one by one into the clone.
    pClone->m_PVC.m_nDLCI = m_PVC.m_nDLCI;
    pClone->m_PVC.m_nFrameRelayIndex = m_PVC.m_nFrameRelayIndex;
    pClone->m_PVC.m_nUserIndex = m_PVC.m_nUserIndex;
    pClone->m_PVC.m_bValid = m_PVC.m_bValid;
    return pClone;
}

// ---- Bundle settings

CGeneralExt& CGeneralExt::operator=(const CGeneralExt& other)
{
    // MRU is the only setting carried.
    m_dwMRU = other.m_dwMRU;
    return *this;
}

CPAP& CPAP::operator=(const CPAP& other)
{
    m_bEnabled = other.m_bEnabled;
    return *this;
}

CCHAP& CCHAP::operator=(const CCHAP& other)
{
    m_bEnabled = other.m_bEnabled;
    return *this;
}

CMPBandwidthOnDemand& CMPBandwidthOnDemand::operator=(const CMPBandwidthOnDemand& other)
{
    m_dwBaseLinks = other.m_dwBaseLinks;
    m_dwMaxLinks = other.m_dwMaxLinks;
    return *this;
}

// The parameters are taken by value, so each one is copied through its operator= before being
// assigned.
void CMultilinkSettings::SetBundleSettings(CCHAP chap, CPAP pap, CGeneralExt lcp, CMPBandwidthOnDemand bandwidth)
{
    m_CHAP = chap;
    m_PAP = pap;
    m_GeneralExt = lcp;
    m_BandwidthOnDemand = bandwidth;
}

void CMultilinkSettings::CopyBundleSettings(CMultilinkSettings* pSource)
{
    // A NULL source leaves the current settings unchanged.
    if (pSource == NULL)
        return;
    SetBundleSettings(pSource->m_CHAP, pSource->m_PAP, pSource->m_GeneralExt, pSource->m_BandwidthOnDemand);
}

CMPBundleHeader::CMPBundleHeader() : CKindPlugHole(kBundle, new CPPPChannelInfo) {}

CPlugHole* CMPBundleHeader::Clone()
{
    auto* pClone = NewCopy(this);
    // The four bundle settings are copied after CopySettings, through the CMultilinkSettings base.
    pClone->CopyBundleSettings(this);
    return pClone;
}

CPlugHoleSerialMP::CPlugHoleSerialMP() : CKindPlugHole(kSerialMP, new CPPPChannelInfo) {}

CPlugHole* CPlugHoleSerialMP::Clone()
{
    auto* pClone = NewCopy(this);
    pClone->CopyBundleSettings(this);
    return pClone;
}

// ---- Frame Relay dial addresses

void CFRDialAddressDoc::Serialize(CArchive&)
{
    // The archive form comes with the Frame Relay dial circuits.
}

int CFRDialAddressDoc::WriteToSRAM(CSRAMFile*, CRouterDoc*)
{
    // Writes nothing and reports 0.
    return 0;
}
