/*
 * Implements the base interface (plughole) and two of its forms: a single-channel plughole that
 * owns one channel info, and the null plughole. A plughole sits in a CPlugHoleArray. Its slot
 * index is used as its position there, its parent and children are indices into the same array,
 * and its interface number is counted from the slots before it. Loading goes through versioned
 * stamps, and owned objects are read by ReadOwnedObject, which throws archive exceptions for bad
 * classes or references. WriteToSRAM emits a hardware record and, when the interface is off, a
 * disabled record. Most capability queries return fixed defaults here for the kinds to override.
 */
#include "ambrel/interfaces/plughole.h"

#include "ambrel/core/archiveform.h"
#include "ambrel/system/general.h"
#include "ambrel/core/configurationcontext.h"
#include "ambrel/interfaces/plugholearray.h"
#include "ambrel/ip/ipgeneral.h"
#include "ambrel/protocols/protocolmodels.h"
#include "common/errorlist.h"
#include "hwcatalog/plugholemodel.h"
#include "sram/records/ifcs/interfacerecords.h"
#include "sram/records/sys/systemrecords.h"
#include "sram/sramfile.h"

#include <cstdio>
#include <memory>

IMPLEMENT_DYNAMIC(CPlugHole, CObject)
IMPLEMENT_DYNAMIC(CSinglePlugHole, CPlugHole)
IMPLEMENT_SERIAL(CNullPlugHole, CPlugHole, 1)

namespace
{
// Registers the interfaces string table first so that LoadString can find the id.
CString LoadInterfacesString(UINT nID)
{
    EnsureInterfacesResources();
    CString text;
    text.LoadString(nID);
    return text;
}

// A register text of the plughole model, read as hexadecimal; 0 when it does
// not parse.
unsigned long ParseHex(LPCTSTR text)
{
    unsigned long value = 0;
    // For example, "3E0" and "0x3E0" both give 0x3E0, because %lx accepts an optional 0x; null,
    // empty or non-hex text gives 0.
    if (text == NULL || std::sscanf(text, "%lx", &value) != 1)
        return 0;
    return value;
}

// Reads one owned packet filter: a new object of the filter class, or null.
CIPPacketFilter* ReadFilter(CArchive& ar)
{
    // A null reference is accepted, so a plughole may have no filter.
    return static_cast<CIPPacketFilter*>(ReadOwnedObject(ar, RUNTIME_CLASS(CIPPacketFilter), true));
}
} // namespace

// Reads one object that the caller will own. The class tag must name a creatable class derived
// from pBase. A null reference returns NULL only when bNullAllowed; otherwise it, or a reference
// to an object already read, throws badIndex, so one object never gets two owners. The unique_ptr
// frees the new object if its Serialize throws.
CObject* ReadOwnedObject(CArchive& ar, const CRuntimeClass* pBase, bool bNullAllowed)
{
    UINT schema = 0;
    DWORD tag = 0;
    CRuntimeClass* pClass = ar.ReadClass(NULL, &schema, &tag);
    if (pClass == NULL)
    {
        // A null reference, or one to an object read before: that one has
        // its owner already.
        if (tag == 0 && bNullAllowed)
            return NULL;
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    }
    if (!pClass->IsDerivedFrom(pBase) || pClass->m_pfnCreateObject == NULL)
        AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
    std::unique_ptr<CObject> object(pClass->CreateObject());
    if (object == nullptr)
        AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
    // Mapping the object before its Serialize keeps the archive's load indices aligned with the
    // stored ones, so back-references inside it resolve.
    ar.MapObject(object.get());
    // This lets the object's Serialize read the stored schema through GetObjectSchema.
    ar.SetObjectSchema(schema);
    object->Serialize(ar);
    return object.release();
}

// ---- CPlugHole

CPlugHole::CPlugHole()
{
    InitMembers();
}

CPlugHole::CPlugHole(unsigned int slotIndex)
{
    InitMembers();
    m_nSlotIndex = slotIndex;
}

CPlugHole::~CPlugHole()
{
    // The plughole owns both packet filters.
    delete m_pIPFilter1;
    delete m_pIPFilter2;
}

// Defaults: written and enabled, with no slot, parent, model, owner, document, children or
// filters.
void CPlugHole::InitMembers()
{
    m_bWrite = TRUE;
    m_strName.Empty();
    m_bEnabled = TRUE;
    m_nSlotIndex = NoParentIndex;
    m_nParentIndex = NoParentIndex;
    m_pPlugholeModel = NULL;
    m_pOwnerArray = NULL;
    m_Children.RemoveAll();
    m_pDocument = NULL;
    m_pTreeScratch = NULL;
    m_pIPFilter1 = NULL;
    m_pIPFilter2 = NULL;
}

void CPlugHole::Serialize(CArchive& ar)
{
    // A stamp of 1 takes the first-layout reader; any other value stores or loads the current
    // layout.
    switch (archiveform::SerializeStamp(ar, m_Version, CurrentVersion, "CPlugHole", 1, 2))
    {
    case 1:
        LoadV1(ar);
        break;
    default:
        if (ar.IsStoring())
            StoreV2(ar);
        else
            LoadV2(ar);
        break;
    }
}

void CPlugHole::StoreV2(CArchive& ar)
{
    // LoadV2 reads the fields back in this order: flags, slot, parent, name, child count and
    // indices, then the two filters (each may be null).
    ar << m_bWrite << m_bEnabled << static_cast<DWORD>(m_nSlotIndex) << static_cast<DWORD>(m_nParentIndex);
    ar << m_strName;
    ar.WriteCount(static_cast<DWORD>(m_Children.GetCount()));
    for (POSITION position = m_Children.GetHeadPosition(); position != NULL;)
        ar << static_cast<DWORD>(m_Children.GetNext(position));
    ar.WriteObject(m_pIPFilter1);
    ar.WriteObject(m_pIPFilter2);
}

// The first layout has no parent, children or filters, so those members keep their current values.
void CPlugHole::LoadV1(CArchive& ar)
{
    BYTE bWrite = 0;
    BYTE bEnabled = 0;
    DWORD slotIndex = 0;
    CString name;
    ar >> bWrite >> bEnabled >> slotIndex >> name;
    m_bWrite = bWrite;
    m_bEnabled = bEnabled;
    m_nSlotIndex = slotIndex;
    m_strName = name;
}

// Everything is read into locals and assigned only after the last read. A throw partway through
// therefore leaves the plughole unchanged and frees any filter already read. The old filters are
// deleted and replaced.
void CPlugHole::LoadV2(CArchive& ar)
{
    BYTE bWrite = 0;
    BYTE bEnabled = 0;
    DWORD slotIndex = 0;
    DWORD parentIndex = 0;
    CString name;
    ar >> bWrite >> bEnabled >> slotIndex >> parentIndex >> name;
    CList<UINT, UINT> children;
    // A duplicate child index keeps its first occurrence only, so 3, 5, 3 loads as 3, 5.
    for (DWORD count = ar.ReadCount(); count > 0; --count)
    {
        DWORD child = 0;
        ar >> child;
        if (children.Find(child) == NULL)
            children.AddTail(child);
    }
    std::unique_ptr<CIPPacketFilter> input(ReadFilter(ar));
    std::unique_ptr<CIPPacketFilter> output(ReadFilter(ar));
    m_bWrite = bWrite;
    m_bEnabled = bEnabled;
    m_nSlotIndex = slotIndex;
    m_nParentIndex = parentIndex;
    m_strName = name;
    m_Children.RemoveAll();
    m_Children.AddTail(&children);
    delete m_pIPFilter1;
    delete m_pIPFilter2;
    m_pIPFilter1 = input.release();
    m_pIPFilter2 = output.release();
}

BOOL CPlugHole::IsValid()
{
    return TRUE;
}

BOOL CPlugHole::Validate(CErrorList&)
{
    return TRUE;
}

// Returns 0 without writing when the plughole is not marked for writing or there is no file. The
// kinds in the first case group also get register and interrupt values parsed from the plughole
// model. Bundle members and dial devices return before any record is added. Otherwise the record
// gets the datalink number and goes to the file, followed by a disabled record when the interface
// is off.
int CPlugHole::WriteToSRAM(CSRAMFile* pSRAMFile, CRouterDoc*)
{
    if (!m_bWrite || pSRAMFile == NULL)
        return 0;
    // If the bundle-member case returns early, the unique_ptr frees the unused record.
    auto record = std::make_unique<CIFRECRecord>();
    record->set_hdw_type(static_cast<short>(GetSRAMHardwareType()));
    switch (GetKind())
    {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
    case 10:
    case 18:
    case 29:
    case 30:
        if (m_pPlugholeModel != NULL)
        {
            // Register texts that do not parse are written as 0.
            record->set_hdw_csr(static_cast<DWORD>(ParseHex(m_pPlugholeModel->GetCsr())));
            record->set_hdw_csr2(static_cast<DWORD>(ParseHex(m_pPlugholeModel->GetCsr2())));
            // Interrupt values are narrowed to one byte.
            record->set_hdw_int(static_cast<BYTE>(ParseHex(m_pPlugholeModel->GetInt())));
            record->set_hdw_int2(static_cast<BYTE>(ParseHex(m_pPlugholeModel->GetInt2())));
        }
        break;
    case KindISDNDialBundleMember:
    case KindV25bisDialBundleMember:
    case KindPPPOverFrameRelayDial:
    case KindPPPOverFrameRelayDialBundleMember:
    case KindPPPOverFrameRelayBundleMember:
        // Bundle members and dial devices have no hardware of their own.
        return 0;
    default:
        break;
    }
    record->set_hdw_dlink(static_cast<short>(GetSRAMDatalinkNumber()));
    pSRAMFile->AddRecord(record.release());
    if (!m_bEnabled)
    {
        auto* disabled = new CINTDISRecord;
        // Only the low byte of the slot index is kept.
        disabled->set_srintno(static_cast<BYTE>(m_nSlotIndex));
        pSRAMFile->AddRecord(disabled);
    }
    return 0;
}

BOOL CPlugHole::IsMultiAccess()
{
    return FALSE;
}

BOOL CPlugHole::HasInterfaceNumber()
{
    return TRUE;
}

BOOL CPlugHole::IsTopLevel()
{
    return TRUE;
}

BOOL CPlugHole::SupportsBridging()
{
    return TRUE;
}

BOOL CPlugHole::SupportsIPFilters()
{
    // Follows SupportsIP, so a kind that turns IP off also loses filters unless it overrides this.
    return SupportsIP();
}

BOOL CPlugHole::SupportsIP()
{
    return TRUE;
}

BOOL CPlugHole::SupportsPhaseIV()
{
    return TRUE;
}

BOOL CPlugHole::SupportsOSI()
{
    return TRUE;
}

BOOL CPlugHole::SupportsIPX()
{
    return TRUE;
}

BOOL CPlugHole::IsDialCircuit()
{
    return FALSE;
}

BOOL CPlugHole::SupportsTriggeredRIP()
{
    return FALSE;
}

BOOL CPlugHole::IsPPPLink()
{
    return FALSE;
}

BOOL CPlugHole::CanAddChild()
{
    return FALSE;
}

BOOL CPlugHole::CanDelete()
{
    return FALSE;
}

CString CPlugHole::GetAddButtonText()
{
    return LoadInterfacesString(IDS_PLUGHOLE_ADD);
}

CString CPlugHole::GetDeleteButtonText()
{
    return LoadInterfacesString(IDS_PLUGHOLE_DELETE);
}

CPlugHole* CPlugHole::CreateChild(UINT, int, CTreeScratch*)
{
    return NULL;
}

// The child list never holds an index twice; a duplicate is refused with FALSE and the list is
// unchanged.
BOOL CPlugHole::AddChildHead(UINT index)
{
    if (m_Children.Find(index) != NULL)
        return FALSE;
    m_Children.AddHead(index);
    return TRUE;
}

// Inserts after *pPosition, or at the tail when no position is given.
BOOL CPlugHole::InsertChildAfter(POSITION* pPosition, UINT index)
{
    if (m_Children.Find(index) != NULL)
        return FALSE;
    if (pPosition == NULL || *pPosition == NULL)
        m_Children.AddTail(index);
    else
        m_Children.InsertAfter(*pPosition, index);
    return TRUE;
}

BOOL CPlugHole::AddChild(UINT index)
{
    if (m_Children.Find(index) != NULL)
        return FALSE;
    m_Children.AddTail(index);
    return TRUE;
}

BOOL CPlugHole::RemoveChild(UINT index)
{
    POSITION position = m_Children.Find(index);
    if (position == NULL)
        return FALSE;
    m_Children.RemoveAt(position);
    return TRUE;
}

// A NULL position always means start at the head, so a loop must stop once GetNext has set it to
// NULL rather than call again. An empty list gives NoParentIndex.
UINT CPlugHole::GetNextChild(POSITION& position)
{
    if (position == NULL)
        position = m_Children.GetHeadPosition();
    if (position == NULL)
        return NoParentIndex;
    return m_Children.GetNext(position);
}

// n is zero-based; an index out of range gives NoParentIndex.
UINT CPlugHole::GetChildAt(WORD n)
{
    POSITION position = m_Children.FindIndex(n);
    return position != NULL ? m_Children.GetAt(position) : NoParentIndex;
}

// Like GetNextChild, but it does not advance the position.
UINT CPlugHole::GetChildAtPosition(POSITION& position)
{
    if (position == NULL)
        position = m_Children.GetHeadPosition();
    if (position == NULL)
        return NoParentIndex;
    return m_Children.GetAt(position);
}

int CPlugHole::GetChildCount()
{
    return static_cast<int>(m_Children.GetCount());
}

void CPlugHole::RemoveAllChildren()
{
    m_Children.RemoveAll();
}

// Unlike GetNextChild, NULL here means the end and gives NoParentIndex.
UINT CPlugHole::GetNextChildIndex(POSITION& position)
{
    if (position == NULL)
        return NoParentIndex;
    return m_Children.GetNext(position);
}

// For example, a kind named "Eth" with two numbered entries before it is labelled "Eth/2".
CString CPlugHole::GetLabel()
{
    CString label = LoadInterfacesString(GetTypeNameID());
    if (HasInterfaceNumber())
    {
        CString number;
        number.Format("/%d", static_cast<int>(GetInterfaceNumber()));
        label += number;
    }
    return label;
}

int CPlugHole::AcceptDrop(CInterfacesDlg*, CPlugHole*, CPlugHole*)
{
    return 0;
}

BOOL CPlugHole::OnDelete(CInterfacesDlg*, CPlugHole*, BOOL)
{
    return TRUE;
}

BOOL CPlugHole::CanDrag()
{
    return FALSE;
}

BOOL CPlugHole::CanAcceptDrop(CPlugHole*)
{
    return FALSE;
}

BOOL CPlugHole::GetDropPrompt(CPlugHole*, CString&)
{
    return FALSE;
}

BOOL CPlugHole::SupportsBootpLoad()
{
    return FALSE;
}

const CIPAddress& CPlugHole::GetBootpLoadAddress()
{
    // The single empty address returned by every kind that has no BOOTP load.
    static const CIPAddress none;
    return none;
}

void CPlugHole::SetBootpLoadAddress(CIPAddress)
{
}

BOOL CPlugHole::IsBootpLoadEnabled()
{
    return FALSE;
}

void CPlugHole::EnableBootpLoad(BOOL)
{
}

// A LAN interface takes the router's hardware address from the document's general settings and
// adds the slot index to the last byte, wrapping at 256; for example, an address ending in 0x10 on
// slot 3 gives 0x13. Without a document the LAN case starts from zeros. An interface with BOOTP
// load enabled gets 0x80, 0x00 and then the load address's bytes. Any other interface gets all
// zeros.
CMACAddress CPlugHole::GetMACAddress()
{
    BYTE bytes[6] = {0, 0, 0, 0, 0, 0};
    if (IsLAN())
    {
        CGeneral* pGeneral = m_pDocument != NULL ? GetConfigurationContext(m_pDocument)->GetGeneral() : NULL;
        if (pGeneral != NULL)
            pGeneral->m_RouterHardwareAddress.GetMACAddress(bytes);
        bytes[5] = static_cast<BYTE>(bytes[5] + static_cast<BYTE>(m_nSlotIndex));
    }
    else if (SupportsBootpLoad() && IsBootpLoadEnabled())
    {
        bytes[0] = 0x80;
        bytes[1] = 0x00;
        GetBootpLoadAddress().GetIPAddressBytes(bytes + 2);
    }
    CMACAddress address;
    address.SetMACAddress(bytes);
    return address;
}

CPlugHole* CPlugHole::ConvertToMultilink()
{
    return NULL;
}

CPlugHole* CPlugHole::ConvertToBundleMember()
{
    return NULL;
}

BOOL CPlugHole::CanFormMultilinkBundle()
{
    return FALSE;
}

BOOL CPlugHole::CanJoinMultilinkBundle()
{
    return FALSE;
}

BOOL CPlugHole::IsMultilinkBundle()
{
    return FALSE;
}

BOOL CPlugHole::IsWANRestoralPrimary()
{
    return FALSE;
}

BOOL CPlugHole::IsWANRestoralSecondary()
{
    return FALSE;
}

CPlugHole* CPlugHole::ConvertToWANRestoralSecondary()
{
    return NULL;
}

BOOL CPlugHole::IsCircuit()
{
    return FALSE;
}

UINT CPlugHole::GetParentIndex()
{
    return m_nParentIndex;
}

// Returns NoParentIndex when there is no owner array, the parent index is above 255, or the slot
// is out of range or empty. It also does so when the parent has no interface number.
UINT CPlugHole::GetParentInterfaceNumber()
{
    const UINT parent = GetParentIndex();
    if (m_pOwnerArray == NULL || parent > 255)
        return NoParentIndex;
    CPlugHole* pParent = parent < static_cast<UINT>(m_pOwnerArray->GetSize())
                             ? static_cast<CPlugHole*>(m_pOwnerArray->GetAt(parent))
                             : NULL;
    if (pParent == NULL || !pParent->HasInterfaceNumber())
        return NoParentIndex;
    return pParent->GetInterfaceNumber();
}

void CPlugHole::SetParentIndex(UINT index)
{
    m_nParentIndex = index;
}

CPlugHole* CPlugHole::ConvertToStandalone()
{
    // By default the standalone form is a plain clone.
    return Clone();
}

// Copies the base fields from the source; a null source or the plughole itself is ignored. The
// model, document, owner array and tree scratch pointers are shared with the source, while the
// filters are deep-copied so each plughole owns its own.
void CPlugHole::CopyFrom(CPlugHole* pSource)
{
    if (pSource == NULL || pSource == this)
        return;
    m_bWrite = pSource->m_bWrite;
    m_strName = pSource->m_strName;
    m_bEnabled = pSource->m_bEnabled;
    m_nSlotIndex = pSource->m_nSlotIndex;
    m_nParentIndex = pSource->m_nParentIndex;
    m_pPlugholeModel = pSource->m_pPlugholeModel;
    m_pDocument = pSource->m_pDocument;
    m_pOwnerArray = pSource->m_pOwnerArray;
    // Children are merged, not replaced: a target holding 1, 2 and a source holding 2, 4 give 1,
    // 2, 4.
    for (POSITION position = pSource->m_Children.GetHeadPosition(); position != NULL;)
    {
        const UINT child = pSource->m_Children.GetNext(position);
        if (m_Children.Find(child) == NULL)
            m_Children.AddTail(child);
    }
    m_pTreeScratch = pSource->m_pTreeScratch;
    delete m_pIPFilter1;
    delete m_pIPFilter2;
    // The old filters were deleted just above, so the source's filters are always copied, never
    // shared.
    m_pIPFilter1 = pSource->m_pIPFilter1 != NULL ? new CIPPacketFilter(*pSource->m_pIPFilter1) : NULL;
    m_pIPFilter2 = pSource->m_pIPFilter2 != NULL ? new CIPPacketFilter(*pSource->m_pIPFilter2) : NULL;
}

CPlugHoleArray* CPlugHole::GetOwnerArray()
{
    return m_pOwnerArray;
}

void CPlugHole::SetOwnerArray(CPlugHoleArray* pArray)
{
    m_pOwnerArray = pArray;
}

int CPlugHole::GetKind()
{
    return KindEmpty;
}

const CString& CPlugHole::GetClipboardFormatName()
{
    static const CString format("PlugHole");
    return format;
}

void CPlugHole::SetDocument(CRouterDoc* pDoc)
{
    m_pDocument = pDoc;
    // The document is also passed to each channel's info; channels without an info are skipped.
    for (UINT i = 0; i < GetChannelCount(); ++i)
    {
        if (CChannelInfo* pInfo = GetChannelInfo(static_cast<int>(i)))
            pInfo->SetDocument(pDoc);
    }
}

// Counts the entries before this slot in the owner array that have an interface number; empty
// slots are skipped. For example, if slot 1 has no number, slot 3 gets 2. A slot beyond the
// array's size counts the whole array, and with no owner array the result is 0.
UINT CPlugHole::GetInterfaceNumber()
{
    if (m_pOwnerArray == NULL)
        return 0;
    UINT number = 0;
    const INT_PTR end = std::min<INT_PTR>(static_cast<INT_PTR>(m_nSlotIndex), m_pOwnerArray->GetSize());
    for (INT_PTR i = 0; i < end; ++i)
    {
        auto* pEntry = static_cast<CPlugHole*>(m_pOwnerArray->GetAt(i));
        if (pEntry != NULL && pEntry->HasInterfaceNumber())
            ++number;
    }
    return number;
}

// The message is the label padded to 22 columns, a space, then the text; a null list is ignored.
void CPlugHole::AddError(CErrorList* pErrors, int level, CString text)
{
    if (pErrors == NULL)
        return;
    CString message;
    message.Format("%-22s %s", static_cast<LPCTSTR>(GetLabel()), static_cast<LPCTSTR>(text));
    pErrors->Add(message, static_cast<CErrorOb::Level>(level));
}

// ---- CSinglePlugHole

CSinglePlugHole::CSinglePlugHole()
{
    CSinglePlugHole::Initialize();
}

CSinglePlugHole::CSinglePlugHole(unsigned int slotIndex) : CPlugHole(slotIndex)
{
    CSinglePlugHole::Initialize();
}

CSinglePlugHole::~CSinglePlugHole()
{
    delete m_pChannelInfo;
}

// The stamp is local and has one version, so loading always goes through LoadV1. The channel info
// is written before the base part, matching the order LoadV1 reads.
void CSinglePlugHole::Serialize(CArchive& ar)
{
    CClassVersion stamp;
    archiveform::SerializeStamp(ar, stamp, CurrentVersion, "CSinglePlugHole", 1, 1);
    if (ar.IsStoring())
    {
        if (m_pChannelInfo != NULL)
            m_pChannelInfo->Serialize(ar);
        CPlugHole::Serialize(ar);
        return;
    }
    LoadV1(ar);
}

// After reading the channel info, any BOOTP load setting it carried is moved onto the plughole if
// the kind supports it. With no channel info, only the base part is read, as on the store side.
void CSinglePlugHole::LoadV1(CArchive& ar)
{
    if (m_pChannelInfo != NULL)
    {
        m_pChannelInfo->Serialize(ar);
        if (m_pChannelInfo->HasLegacyBootpLoad() && SupportsBootpLoad())
        {
            SetBootpLoadAddress(CIPAddress(m_pChannelInfo->GetLegacyBootpLoadAddress()));
            EnableBootpLoad(m_pChannelInfo->IsLegacyBootpLoadEnabled());
        }
    }
    CPlugHole::Serialize(ar);
}

int CSinglePlugHole::WriteToSRAM(CSRAMFile*, CRouterDoc*)
{
    return 0;
}

BOOL CSinglePlugHole::IsLAN()
{
    return FALSE;
}

BOOL CSinglePlugHole::CanDrag()
{
    return TRUE;
}

UINT CSinglePlugHole::GetChannelCount()
{
    return 1;
}

CChannelInfo* CSinglePlugHole::GetChannelInfo(int)
{
    return m_pChannelInfo;
}

void CSinglePlugHole::Initialize()
{
}

// The channel settings are assigned first, then the base fields.
void CSinglePlugHole::CopySettings(CSinglePlugHole* pSource)
{
    if (pSource == NULL)
        return;
    if (m_pChannelInfo != NULL && pSource->GetChannelInfo(0) != NULL)
        m_pChannelInfo->Assign(pSource->GetChannelInfo(0));
    CopyFrom(pSource);
}

// Takes ownership of pInfo and frees the old info. Passing the current pointer does nothing, so it
// is not freed.
void CSinglePlugHole::SetChannelInfo(CChannelInfo* pInfo)
{
    if (pInfo == m_pChannelInfo)
        return;
    delete m_pChannelInfo;
    m_pChannelInfo = pInfo;
}

void CSinglePlugHole::DeleteChannelInfo()
{
    delete m_pChannelInfo;
    m_pChannelInfo = NULL;
}

// ---- CNullPlugHole

CNullPlugHole::CNullPlugHole() = default;

CNullPlugHole::CNullPlugHole(UINT slotIndex) : CPlugHole(slotIndex)
{
}

void CNullPlugHole::Serialize(CArchive& ar)
{
    // The null plughole's own stamp comes before the base part, in both directions.
    archiveform::SerializeStamp(ar, m_NullVersion, CurrentVersion, "CNullPlugHole", 1, 1);
    CPlugHole::Serialize(ar);
}

BOOL CNullPlugHole::IsValid()
{
    return TRUE;
}

int CNullPlugHole::WriteToSRAM(CSRAMFile* pSRAMFile, CRouterDoc* pDoc)
{
    // A null plughole writes only what the base writes.
    CPlugHole::WriteToSRAM(pSRAMFile, pDoc);
    return 0;
}

BOOL CNullPlugHole::IsLAN()
{
    return FALSE;
}

BOOL CNullPlugHole::IsMultiAccess()
{
    return FALSE;
}

BOOL CNullPlugHole::IsTopLevel()
{
    return FALSE;
}

BOOL CNullPlugHole::SupportsBridging()
{
    return FALSE;
}

BOOL CNullPlugHole::SupportsIP()
{
    return FALSE;
}

BOOL CNullPlugHole::SupportsPhaseIV()
{
    return FALSE;
}

BOOL CNullPlugHole::SupportsOSI()
{
    return FALSE;
}

BOOL CNullPlugHole::SupportsIPX()
{
    return FALSE;
}

BOOL CNullPlugHole::HasInterfaceNumber()
{
    return TRUE;
}

int CNullPlugHole::GetCircuitType()
{
    return CircuitLAN;
}

int CNullPlugHole::GetSelectedImage()
{
    return 0;
}

int CNullPlugHole::GetImage()
{
    return 1;
}

int CNullPlugHole::GetContextMenuIndex()
{
    return 0;
}

void CNullPlugHole::AddPages(CPropertySheet*)
{
}

int CNullPlugHole::GetSRAMDatalinkNumber()
{
    return 0;
}

int CNullPlugHole::GetSRAMHardwareType()
{
    return 38;
}

UINT CNullPlugHole::GetTypeNameID()
{
    return IDS_TYPE_NULL;
}

UINT CNullPlugHole::GetChannelCount()
{
    return 0;
}

CChannelInfo* CNullPlugHole::GetChannelInfo(int)
{
    return NULL;
}

// The clone shares the model, document and owner array with this plughole but gets its own
// filters.
CPlugHole* CNullPlugHole::Clone()
{
    auto* pClone = new CNullPlugHole;
    pClone->CopyFrom(this);
    return pClone;
}
