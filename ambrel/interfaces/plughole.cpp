#include "ambrel/interfaces/plughole.h"

IMPLEMENT_DYNCREATE(CPlugHole, CObject)
IMPLEMENT_DYNCREATE(CNullPlugHole, CPlugHole)
IMPLEMENT_DYNCREATE(CPlugHoleEthernet, CPlugHole)
IMPLEMENT_DYNCREATE(CPlugHoleFDDI, CPlugHole)
IMPLEMENT_DYNCREATE(CPlugHoleTokenRing, CPlugHole)
IMPLEMENT_DYNCREATE(CPlugHoleSerialPPP, CPlugHole)
IMPLEMENT_DYNCREATE(CPlugHoleSerialPSL, CPlugHole)
IMPLEMENT_DYNCREATE(CPlugHoleSimpleFrameRelay, CPlugHole)
IMPLEMENT_DYNCREATE(CFrameRelayPVC, CObject)
IMPLEMENT_DYNCREATE(CPlugHolePPPFR, CPlugHole)
IMPLEMENT_DYNCREATE(CPlugHolePPPFRInMP, CPlugHole)
IMPLEMENT_DYNCREATE(CGeneralExt, CObject)
IMPLEMENT_DYNCREATE(CPAP, CObject)
IMPLEMENT_DYNCREATE(CCHAP, CObject)
IMPLEMENT_DYNCREATE(CMPBandwidthOnDemand, CObject)
IMPLEMENT_DYNCREATE(CMPBundleHeader, CPlugHole)
IMPLEMENT_DYNCREATE(CPlugHoleSerialMP, CPlugHole)
IMPLEMENT_DYNCREATE(CFRDialAddressDoc, CObject)

// ---- CPlugHole

CPlugHole::CPlugHole() = default;

CPlugHole::~CPlugHole() = default;

int CPlugHole::WriteToSRAM(CSRAMFile*, CRouterDoc*)
{
    return 0;
}

BOOL CPlugHole::IsLAN()
{
    return FALSE;
}

BOOL CPlugHole::IsTopLevel()
{
    return FALSE;
}

BOOL CPlugHole::IsMultilinkBundle()
{
    return FALSE;
}

BOOL CPlugHole::HasInterfaceNumber()
{
    return FALSE;
}

BOOL CPlugHole::SupportsIP()
{
    return FALSE;
}

BOOL CPlugHole::SupportsBootpLoad()
{
    return FALSE;
}

BOOL CPlugHole::IsBootpLoadEnabled()
{
    return m_bBootpLoadEnabled;
}

void CPlugHole::EnableBootpLoad(BOOL bEnable)
{
    m_bBootpLoadEnabled = bEnable ? TRUE : FALSE;
}

CIPAddress CPlugHole::GetBootpLoadAddress()
{
    return m_BootpLoadAddress;
}

void CPlugHole::SetBootpLoadAddress(CIPAddress address)
{
    m_BootpLoadAddress = address;
}

CMACAddress CPlugHole::GetMACAddress()
{
    return m_MACAddress;
}

int CPlugHole::GetKind()
{
    return KindEmpty;
}

int CPlugHole::GetChildCount()
{
    return static_cast<int>(m_Children.GetCount());
}

UINT CPlugHole::GetChildAtPosition(POSITION& position)
{
    if (position == NULL)
        position = m_Children.GetHeadPosition();
    if (position == NULL)
        return NoParentIndex;
    return m_Children.GetNext(position);
}

void CPlugHole::AddChild(UINT index)
{
    m_Children.AddTail(index);
}

void CPlugHole::RemoveChild(UINT index)
{
    if (POSITION position = m_Children.Find(index))
        m_Children.RemoveAt(position);
}

void CPlugHole::RemoveAllChildren()
{
    m_Children.RemoveAll();
}

UINT CPlugHole::GetParentIndex()
{
    return m_nParentIndex;
}

CPlugHole* CPlugHole::ConvertToMultilink()
{
    return NULL;
}

CPlugHole* CPlugHole::ConvertToBundleMember()
{
    return NULL;
}

CPlugHole* CPlugHole::ConvertToStandalone()
{
    return NULL;
}

int CPlugHole::GetImage()
{
    return 0;
}

CString CPlugHole::GetLabel()
{
    return m_strName;
}

UINT CPlugHole::GetTypeNameID()
{
    return 0;
}

int CPlugHole::GetChannelCount()
{
    return 0;
}

CChannelInfo* CPlugHole::GetChannelInfo(int)
{
    return NULL;
}

void CPlugHole::SetOwnerArray(CPlugHoleArray* pArray)
{
    m_pOwnerArray = pArray;
}

// ---- Frame Relay

CPlugHoleSimpleFrameRelay::~CPlugHoleSimpleFrameRelay()
{
    for (INT_PTR i = 0; i < m_PVCs.GetSize(); ++i)
        delete m_PVCs.GetAt(i);
}

void CPlugHoleSimpleFrameRelay::AddPVC(CFrameRelayPVC* pPVC)
{
    m_PVCs.Add(pPVC);
}

CFrameRelayPVC::CFrameRelayPVC(const CFrameRelayPVC& other)
    : CObject(), m_nDLCI(other.m_nDLCI), m_nFrameRelayIndex(other.m_nFrameRelayIndex),
      m_nUserIndex(other.m_nUserIndex)
{
}

CPlugHolePPPFR::~CPlugHolePPPFR()
{
    delete m_pPVC;
}

void CPlugHolePPPFR::AssignPVC(const CFrameRelayPVC& pvc)
{
    delete m_pPVC;
    m_pPVC = new CFrameRelayPVC(pvc);
}

// ---- Bundle settings

CGeneralExt& CGeneralExt::operator=(const CGeneralExt& other)
{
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

void CMPBundleHeader::SetBundleSettings(CCHAP chap, CPAP pap, CGeneralExt lcp, CMPBandwidthOnDemand bandwidth)
{
    m_CHAP = chap;
    m_PAP = pap;
    m_GeneralExt = lcp;
    m_BandwidthOnDemand = bandwidth;
}

void CMultilinkSettings::CopyBundleSettings(CMPBundleHeader* pBundle)
{
    if (pBundle == NULL)
        return;
    m_CHAP = pBundle->GetCHAP();
    m_PAP = pBundle->GetPAP();
    m_GeneralExt = pBundle->GetGeneralExt();
    m_BandwidthOnDemand = pBundle->GetBandwidthOnDemand();
}

// ---- Frame Relay dial addresses

void CFRDialAddressDoc::Serialize(CArchive&)
{
    // The archive form comes with the Frame Relay dial circuits.
}

int CFRDialAddressDoc::WriteToSRAM(CSRAMFile*, CRouterDoc*)
{
    return 0;
}
