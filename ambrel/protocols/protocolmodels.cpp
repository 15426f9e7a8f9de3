/*
 * Registers the protocol settings, channel and channel-bundle classes with the MFC runtime and
 * gives them their basic behaviour. The general-settings classes mostly keep nothing on archive or
 * SRAM, and their Reset-style calls flag the owning document as modified through MarkModified.
 * CChannelInfo owns pointers to up to five protocol channels, deletes them when destroyed, and
 * reads or writes them in one fixed order through ExchangeChannels, after a version stamp picks
 * the routine. The bundle classes come from IMPLEMENT_CHANNEL_INFO, which decides the IP array and
 * the starting enabled state and clones by default construction plus Assign.
 */
#include "ambrel/protocols/protocolmodels.h"

#include "ambrel/core/archiveform.h"
#include "ambrel/core/configurationcontext.h"

// DYNCREATE lets MFC create these classes from their runtime class. SERIAL, with schema 1, also
// lets them be read and written as objects through CArchive. CChannelInfo, under
// IMPLEMENT_DYNAMIC, gets type information only and cannot be created that way.
IMPLEMENT_DYNCREATE(CBridgeGeneral, CObject)
IMPLEMENT_DYNCREATE(CCorvaneGeneral, CObject)
IMPLEMENT_DYNCREATE(COSIGeneral, CObject)
IMPLEMENT_DYNCREATE(CCorvaneOSICompatibility, CObject)
IMPLEMENT_DYNCREATE(CIPXGeneral, CObject)
IMPLEMENT_SERIAL(CIPChannel, CObject, 1)
IMPLEMENT_SERIAL(CIPChannelArray, CObArray, 1)
IMPLEMENT_SERIAL(CBridgeChannel, CProtocolChannel, 1)
IMPLEMENT_SERIAL(CPPPBridgeChannel, CBridgeChannel, 1)
IMPLEMENT_SERIAL(CVeskIVChannel, CProtocolChannel, 1)
IMPLEMENT_SERIAL(COSIChannel, CProtocolChannel, 1)
IMPLEMENT_SERIAL(CIPXChannel, CProtocolChannel, 1)
IMPLEMENT_DYNAMIC(CChannelInfo, CObject)
IMPLEMENT_DYNCREATE(CEthernetChannelInfo, CChannelInfo)
IMPLEMENT_DYNCREATE(CFDDIChannelInfo, CChannelInfo)
IMPLEMENT_DYNCREATE(CTokenRingChannelInfo, CChannelInfo)
IMPLEMENT_DYNCREATE(CPSLChannelInfo, CChannelInfo)
IMPLEMENT_DYNCREATE(CPPPChannelInfo, CChannelInfo)
IMPLEMENT_DYNCREATE(CFrameRelayChannelInfo, CChannelInfo)
IMPLEMENT_DYNCREATE(CFrameRelayPPPChannelInfo, CChannelInfo)
IMPLEMENT_DYNCREATE(CFrameRelayPVCChannelInfo, CChannelInfo)
IMPLEMENT_DYNCREATE(CNullPlugholeChannelInfo, CChannelInfo)
IMPLEMENT_DYNCREATE(CPlainChannelInfo, CChannelInfo)

// The archive forms, records and editors of these protocols come with their
// editors.

namespace
{
// Flags the document's configuration as modified. A null document is skipped, so these calls also
// work on objects not yet tied to a document.
void MarkModified(CRouterDoc* pDoc)
{
    if (pDoc != NULL)
        GetConfigurationContext(pDoc)->SetModifiedFlag();
}
} // namespace

void CBridgeGeneral::Serialize(CArchive&) {}

int CBridgeGeneral::WriteToSRAM(CSRAMFile*, CRouterDoc*)
{
    return 0;
}

int CBridgeGeneral::Validate(CRouterDoc*, CErrorList&)
{
    // Marks the step done and returns 0 without adding anything to the error list.
    m_bDone = TRUE;
    return 0;
}

void CBridgeGeneral::Reset(CRouterDoc* pDoc)
{
    // Clears the done flag that Validate sets, so validation has to run again.
    m_bDone = FALSE;
    MarkModified(pDoc);
}

void CBridgeGeneral::SetWanted(CRouterDoc*, BOOL bWanted)
{
    // Stores exactly TRUE or FALSE, so any nonzero input later compares equal to TRUE.
    m_bWanted = bWanted ? TRUE : FALSE;
}

void CBridgeGeneral::AssignPortNumbers(CPlugHoleArray*) {}

void CCorvaneGeneral::Reset(CRouterDoc* pDoc)
{
    MarkModified(pDoc);
}

void CCorvaneGeneral::SetDefaultCircuitNames(CRouterDoc* pDoc)
{
    m_bDefaultCircuitNames = TRUE;
    MarkModified(pDoc);
}

void COSIGeneral::Reset(CRouterDoc* pDoc)
{
    MarkModified(pDoc);
}

// Both parts are created here and owned by this object; the destructor deletes them.
CCorvaneOSICompatibility::CCorvaneOSICompatibility()
    : m_pCorvaneGeneral(new CCorvaneGeneral), m_pOSIGeneral(new COSIGeneral)
{
}

CCorvaneOSICompatibility::~CCorvaneOSICompatibility()
{
    delete m_pCorvaneGeneral;
    delete m_pOSIGeneral;
}

void CCorvaneOSICompatibility::Serialize(CArchive&) {}

int CCorvaneOSICompatibility::WriteToSRAM(CSRAMFile*, CRouterDoc*)
{
    return 0;
}

void CCorvaneOSICompatibility::SetWanted(CRouterDoc*, BOOL bWanted)
{
    m_bWanted = bWanted ? TRUE : FALSE;
}

void CIPXGeneral::Serialize(CArchive&) {}

int CIPXGeneral::WriteToSRAM(CSRAMFile*, CRouterDoc*)
{
    return 0;
}

void CIPXGeneral::Reset(CRouterDoc* pDoc)
{
    m_bDone = FALSE;
    MarkModified(pDoc);
}

void CIPXGeneral::SetWanted(CRouterDoc*, BOOL bWanted)
{
    m_bWanted = bWanted ? TRUE : FALSE;
}

BOOL CBridgingEditor::Edit(CRouterDoc*, CView*)
{
    return FALSE;
}

BOOL CIPXEditor::Edit(CRouterDoc*, CView*)
{
    return FALSE;
}

BOOL CCorvaneOSIEditor::Edit(CRouterDoc*, CView*)
{
    return FALSE;
}

void CIPChannel::Serialize(CArchive& ar)
{
    m_AddressMask.Serialize(ar);
}

void CIPChannel::Assign(const CIPChannel& source)
{
    m_AddressMask = source.m_AddressMask;
}

CIPChannelArray::~CIPChannelArray()
{
    DeleteAll();
}

void CIPChannelArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        archiveform::ExchangeObjectArray<CIPChannel>(ar, *this);
        return;
    }
    // Loading fills a separate array first and only then hands its elements over through
    // TakeElements. If reading throws part way, this array is left as it was.
    CIPChannelArray loaded;
    archiveform::ExchangeObjectArray<CIPChannel>(ar, loaded);
    archiveform::TakeElements(*this, loaded);
}

void CIPChannelArray::Assign(const CIPChannelArray& source)
{
    // Deep copy: the old channels are deleted, then each source channel is copied into a newly
    // allocated CIPChannel that this array owns.
    DeleteAll();
    for (INT_PTR i = 0; i < source.GetSize(); ++i)
    {
        auto* channel = new CIPChannel;
        channel->Assign(*source.GetChannel(i));
        Add(channel);
    }
}

void CIPChannelArray::DeleteAll()
{
    archiveform::DeleteAll(*this);
}

// ---- Protocol channels

void CBridgeChannel::Assign(const CProtocolChannel& source)
{
    CProtocolChannel::Assign(source);
    // DYNAMIC_DOWNCAST yields NULL when the source is not a CBridgeChannel, so the name is copied
    // only between bridge channels. The const_cast exists only because the macro takes a non-const
    // pointer.
    if (auto* bridge = DYNAMIC_DOWNCAST(CBridgeChannel, const_cast<CProtocolChannel*>(&source)))
        m_strName = bridge->m_strName;
}

void CVeskIVChannel::Assign(const CProtocolChannel& source)
{
    CProtocolChannel::Assign(source);
    // Same pattern: the association is copied only from another CVeskIVChannel.
    if (auto* phaseIV = DYNAMIC_DOWNCAST(CVeskIVChannel, const_cast<CProtocolChannel*>(&source)))
        m_dwAssociation = phaseIV->m_dwAssociation;
}

void CVeskIVChannel::SetDefaults()
{
    CProtocolChannel::SetDefaults();
    m_dwAssociation = 0;
}

// ---- Channel bundles

CChannelInfo::CChannelInfo()
{
    // A qualified call, so the CChannelInfo version runs even if SetDefaults is overridden.
    CChannelInfo::SetDefaults();
}

CChannelInfo::~CChannelInfo()
{
    // The bundle owns each channel. Deleting a null pointer does nothing, so absent channels need
    // no check.
    delete m_pBridgeChannel;
    delete m_pPhaseIVChannel;
    delete m_pOSIChannel;
    delete m_pIPChannels;
    delete m_pIPXChannel;
}

void CChannelInfo::Serialize(CArchive& ar)
{
    // The version returned by the stamp picks the routine. Only the default case has a storing
    // path; version 1 reads only when loading, while versions 2 and 3 always read.
    switch (archiveform::SerializeStamp(ar, m_Version, CurrentVersion, "CChannelInfo", 1, 4))
    {
    case 1:
        if (ar.IsLoading())
            LoadV1(ar);
        break;
    case 2:
        LoadV2(ar);
        break;
    case 3:
        LoadV3(ar);
        break;
    default:
        if (ar.IsStoring())
            StoreV4(ar);
        else
            LoadV4(ar);
        break;
    }
}

void CChannelInfo::StoreV4(CArchive& ar)
{
    ExchangeChannels(ar, true);
}

// Exchanges m_bEnabled, then each present channel in the order bridge, phase IV, OSI, IP array,
// IPX. A null channel adds no bytes, so a stream loads back correctly only into a bundle that owns
// the same channels. With bPhaseIV false, the phase-IV channel is skipped.
void CChannelInfo::ExchangeChannels(CArchive& ar, bool bPhaseIV)
{
    if (ar.IsStoring())
        ar << m_bEnabled;
    else
        ar >> m_bEnabled;
    if (m_pBridgeChannel != NULL)
        m_pBridgeChannel->Serialize(ar);
    if (m_pPhaseIVChannel != NULL && bPhaseIV)
        m_pPhaseIVChannel->Serialize(ar);
    if (m_pOSIChannel != NULL)
        m_pOSIChannel->Serialize(ar);
    if (m_pIPChannels != NULL)
        m_pIPChannels->Serialize(ar);
    if (m_pIPXChannel != NULL)
        m_pIPXChannel->Serialize(ar);
}

void CChannelInfo::LoadV1(CArchive& ar)
{
    ExchangeChannels(ar, true);
}

void CChannelInfo::LoadV2(CArchive& ar)
{
    ExchangeChannels(ar, true);
    // Version 2 streams carry a legacy BOOTP flag and address after the channels;
    // m_bLegacyBootpLoadPresent records that they were read.
    ar >> m_bLegacyBootpLoadEnabled;
    m_LegacyBootpLoadAddress.Serialize(ar);
    m_bLegacyBootpLoadPresent = TRUE;
}

void CChannelInfo::LoadV3(CArchive& ar)
{
    // A phase-IV channel bound to an association carries no bytes here.
    ExchangeChannels(ar, m_pPhaseIVChannel != NULL && m_pPhaseIVChannel->GetAssociation() == 0);
}

void CChannelInfo::LoadV4(CArchive& ar)
{
    ExchangeChannels(ar, true);
}

void CChannelInfo::Assign(const CChannelInfo* pSource)
{
    // A null source or self-assignment does nothing.
    if (pSource == NULL || pSource == this)
        return;
    // The document pointer is shared, not copied. Each channel is copied only when both bundles
    // have it, and the legacy BOOTP fields are not copied.
    m_pDocument = pSource->m_pDocument;
    m_bEnabled = pSource->m_bEnabled;
    if (m_pBridgeChannel != NULL && pSource->m_pBridgeChannel != NULL)
        m_pBridgeChannel->Assign(*pSource->m_pBridgeChannel);
    if (m_pPhaseIVChannel != NULL && pSource->m_pPhaseIVChannel != NULL)
        m_pPhaseIVChannel->Assign(*pSource->m_pPhaseIVChannel);
    if (m_pOSIChannel != NULL && pSource->m_pOSIChannel != NULL)
        m_pOSIChannel->Assign(*pSource->m_pOSIChannel);
    if (m_pIPChannels != NULL && pSource->m_pIPChannels != NULL)
        m_pIPChannels->Assign(*pSource->m_pIPChannels);
    if (m_pIPXChannel != NULL && pSource->m_pIPXChannel != NULL)
        m_pIPXChannel->Assign(*pSource->m_pIPXChannel);
}

int CChannelInfo::WriteToSRAM(CSRAMFile*, UINT, CRouterDoc*, UINT)
{
    // The channels' records come with their protocol writers.
    return 0;
}

void CChannelInfo::SetDefaults()
{
    // New bundles start enabled with no legacy BOOTP data; the generated constructors may then
    // turn m_bEnabled off.
    m_bEnabled = TRUE;
    m_bLegacyBootpLoadEnabled = FALSE;
    m_bLegacyBootpLoadPresent = FALSE;
}

void CChannelInfo::SetDocument(CRouterDoc* pDoc)
{
    m_pDocument = pDoc;
}

namespace
{
// Makes a default-constructed Bundle, so the clone owns the same channels as any new bundle of
// that class, then copies the source into it. The caller owns the result.
template <class Bundle> CChannelInfo* CloneBundle(const Bundle* pSource)
{
    auto* pClone = new Bundle;
    pClone->Assign(pSource);
    return pClone;
}
} // namespace

// Defines the constructor and Clone of one bundle class. bIP decides whether the bundle owns an IP
// channel array, and bEnabled overrides the TRUE that the base constructor's SetDefaults stored.
#define IMPLEMENT_CHANNEL_INFO(class_name, bIP, bEnabled)                                                    \
    class_name::class_name()                                                                                 \
    {                                                                                                        \
        if (bIP)                                                                                             \
            m_pIPChannels = new CIPChannelArray;                                                             \
        m_bEnabled = (bEnabled);                                                                             \
    }                                                                                                        \
    CChannelInfo* class_name::Clone()                                                                        \
    {                                                                                                        \
        return CloneBundle(this);                                                                            \
    }

// For example, CFrameRelayPVCChannelInfo owns no IP array and starts disabled.
// CFrameRelayPPPChannelInfo owns an IP array but also starts disabled.
IMPLEMENT_CHANNEL_INFO(CEthernetChannelInfo, true, TRUE)
IMPLEMENT_CHANNEL_INFO(CFDDIChannelInfo, true, TRUE)
IMPLEMENT_CHANNEL_INFO(CTokenRingChannelInfo, true, TRUE)
IMPLEMENT_CHANNEL_INFO(CPSLChannelInfo, true, TRUE)
IMPLEMENT_CHANNEL_INFO(CPPPChannelInfo, true, TRUE)
IMPLEMENT_CHANNEL_INFO(CFrameRelayChannelInfo, true, TRUE)
IMPLEMENT_CHANNEL_INFO(CFrameRelayPPPChannelInfo, true, FALSE)
IMPLEMENT_CHANNEL_INFO(CFrameRelayPVCChannelInfo, false, FALSE)
IMPLEMENT_CHANNEL_INFO(CNullPlugholeChannelInfo, false, TRUE)
IMPLEMENT_CHANNEL_INFO(CPlainChannelInfo, false, TRUE)
