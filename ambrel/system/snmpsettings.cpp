/*
 * Implements the SNMP community and agent models: defaults, deep copies, versioned archives,
 * validation of trap address pairs and the records these models add to the configuration image.
 * CSNMP::WriteToSRAM drives the image. It adds the header, adds a community record when there are
 * communities, and has each community fill its element and append its trap addresses within the
 * room left. Afterwards it sets the header's counts from what was written. Both classes own their
 * lists and delete the elements when clearing them and on destruction.
 */
#include "ambrel/system/snmpsettings.h"

#include "ambrel/core/archiveform.h"
#include "sram/sram.h"

#include <algorithm>

IMPLEMENT_SERIAL(CSNMPCommunity, CObject, 1)
IMPLEMENT_SERIAL(CSNMPView, CObject, 1)
IMPLEMENT_SERIAL(CSNMPSubTree, CObject, 1)
IMPLEMENT_SERIAL(CSNMP, CObject, 1)

using archiveform::Exchange;

namespace
{
// One cap shared by the community count and by the trap addresses of all communities together, not
// per community.
constexpr int MaximumElements = 255;

CIPAddressMask* CopyOfPair(const CIPAddressMask& source)
{
    auto* pair = new CIPAddressMask(source);
    // The copy constructor is followed by the stored status, so the copy keeps the source's
    // validity flag.
    pair->SetAddressMaskStatus(source.GetAddressMaskStatus());
    return pair;
}
} // namespace

// ---- CSNMPCommunity ----

CSNMPCommunity::CSNMPCommunity()
{
    SetDefaults();
}

CSNMPCommunity::~CSNMPCommunity()
{
    RemoveAllTrapAddresses();
}

void CSNMPCommunity::SetDefaults()
{
    m_bFlag = TRUE;
    m_dwTrapFlags = 1;
    m_nViewIndex = 0;
    // Deletes the pair objects, so no pointer obtained from GetTrapAddress stays usable
    // afterwards.
    RemoveAllTrapAddresses();
}

void CSNMPCommunity::Reset(CSystemSettingsDoc*)
{
    SetDefaults();
}

BOOL CSNMPCommunity::RemoveAllTrapAddresses()
{
    const BOOL hadAny = m_TrapAddresses.GetSize() > 0;
    archiveform::DeleteAll(m_TrapAddresses);
    return hadAny;
}

void CSNMPCommunity::Assign(const CSNMPCommunity& source)
{
    // The version stamp is copied along with the fields.
    m_Version = source.m_Version;
    m_bFlag = source.m_bFlag;
    m_nAccess = source.m_nAccess;
    m_strName = source.m_strName;
    m_dwTrapFlags = source.m_dwTrapFlags;
    m_nViewIndex = source.m_nViewIndex;
    // Pairs already in this community are kept and the copies are appended after them, so an exact
    // copy needs a target with no trap addresses.
    for (INT_PTR i = 0; i < source.GetTrapAddressCount(); ++i)
        AddTrapAddress(CopyOfPair(*source.GetTrapAddress(i)));
}

void CSNMPCommunity::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    archiveform::SerializeStamp(ar, m_Version, CurrentVersion, "CSNMPCommunity", 1, 1);
    // Loads into a temporary, as the other models do; the exchange order below is the archive
    // layout.
    CSNMPCommunity loaded;
    CSNMPCommunity& fields = ar.IsStoring() ? *this : loaded;
    Exchange(ar, fields.m_bFlag);
    Exchange(ar, fields.m_nAccess);
    Exchange(ar, fields.m_nViewIndex);
    Exchange(ar, fields.m_dwTrapFlags);
    Exchange(ar, fields.m_strName);
    archiveform::ExchangeList<CIPAddressMask>(ar, fields.m_TrapAddresses);
    if (ar.IsStoring())
        return;
    m_bFlag = loaded.m_bFlag;
    m_nAccess = loaded.m_nAccess;
    m_nViewIndex = loaded.m_nViewIndex;
    m_dwTrapFlags = loaded.m_dwTrapFlags;
    m_strName = loaded.m_strName;
    archiveform::TakeElements(m_TrapAddresses, loaded.m_TrapAddresses);
}

BYTE CSNMPCommunity::AccessType(int accessIndex)
{
    // AccessNone and TrapsOnly map to 0, the two get-only values to 1 and the two values with sets
    // to 2; for example TrapsAndGets (2) gives 1.
    switch (accessIndex)
    {
    case GetsOnly:
    case TrapsAndGets:
        return 1;
    case GetsAndSets:
    case TrapsGetsAndSets:
        return 2;
    default:
        return 0;
    }
}

int CSNMPCommunity::WriteToSRAM(CSRAMFile* pSRAMFile, CSystemSettingsDoc*, int index, int addressLimit) const
{
    // The community record is shared by all communities; CSNMP::WriteToSRAM adds one before its
    // first call, and when no record is found one is added here.
    auto* communities = static_cast<CSNMPCOMMUNITYRecord*>(
        pSRAMFile->FindRecord(CSNMPCOMMUNITYRecord::BlockNumber, CSNMPCOMMUNITYRecord::RecordNumber, 1));
    if (communities == nullptr)
    {
        communities = new CSNMPCOMMUNITYRecord;
        pSRAMFile->AddRecord(communities);
    }
    // index also becomes the community index stored with each trap address, cast to a byte; CSNMP
    // keeps it below 255.
    const WORD element = static_cast<WORD>(index);
    communities->set_name(m_strName, element);
    // The length of the name as the record holds it (cut to the field).
    communities->set_namelen(static_cast<BYTE>(communities->get_name(element).GetLength()), element);
    communities->set_accesstype(AccessType(m_nAccess), element);
    communities->set_trapflags(m_dwTrapFlags, element);
    communities->set_viewindex(m_nViewIndex, element);

    // Trace: with a limit of 55 and 100 trap addresses only the first 55 are written; a negative
    // limit counts as 0.
    const int count = static_cast<int>(std::min<INT_PTR>(GetTrapAddressCount(), std::max(addressLimit, 0)));
    // Returning here, before the address record is looked up, means no address record is added
    // when no address is written.
    if (count == 0)
        return 0;
    auto* addresses = static_cast<CSNMPAddressRecord*>(
        pSRAMFile->FindRecord(CSNMPAddressRecord::BlockNumber, CSNMPAddressRecord::RecordNumber, 1));
    if (addresses == nullptr)
    {
        addresses = new CSNMPAddressRecord;
        pSRAMFile->AddRecord(addresses);
    }
    // Writing starts at the address record's current count.
    WORD next = addresses->get_address_count();
    for (int j = 0; j < count; ++j, ++next)
    {
        const CIPAddressMask* pair = GetTrapAddress(j);
        addresses->set_ip_addr(next, pair->GetIPAddress());
        addresses->set_ip_mask(next, pair->GetIPMask());
        addresses->set_community_index(next, static_cast<BYTE>(index));
    }
    return count;
}

// ---- CSNMP ----

CSNMP::CSNMP()
{
    SetDefaults();
}

CSNMP::~CSNMP()
{
    RemoveAllCommunities();
}

void CSNMP::SetDefaults()
{
    m_bValid = FALSE;
    m_bInUse = TRUE;
    m_bEnabled = TRUE;
    m_nSNMPVersion = 0;
    // 162 is the standard SNMP trap port.
    m_nTrapUdpPort = 162;
    RemoveAllCommunities();
    m_bSetUp = FALSE;
    m_nCommunityCount = 0;
    m_nTrapAddressCount = 0;
}

void CSNMP::Reset(CSystemSettingsDoc*)
{
    SetDefaults();
}

void CSNMP::RemoveAllCommunities()
{
    archiveform::DeleteAll(m_Communities);
}

void CSNMP::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    archiveform::SerializeStamp(ar, m_Version, CurrentVersion, "CSNMP", 1, 1);
    CSNMP loaded;
    CSNMP& fields = ar.IsStoring() ? *this : loaded;
    Exchange(ar, fields.m_bValid);
    Exchange(ar, fields.m_bInUse);
    Exchange(ar, fields.m_bEnabled);
    // The page's counters are archived, but WriteToSRAM takes its header counts from what it
    // actually writes.
    Exchange(ar, fields.m_bSetUp);
    Exchange(ar, fields.m_nCommunityCount);
    Exchange(ar, fields.m_nTrapAddressCount);
    Exchange(ar, fields.m_nSNMPVersion);
    Exchange(ar, fields.m_nTrapUdpPort);
    // Only the communities are archived; the view and subtree lists are not.
    archiveform::ExchangeList<CSNMPCommunity>(ar, fields.m_Communities);
    if (ar.IsStoring())
        return;
    m_bValid = loaded.m_bValid;
    m_bInUse = loaded.m_bInUse;
    m_bEnabled = loaded.m_bEnabled;
    m_bSetUp = loaded.m_bSetUp;
    m_nCommunityCount = loaded.m_nCommunityCount;
    m_nTrapAddressCount = loaded.m_nTrapAddressCount;
    m_nSNMPVersion = loaded.m_nSNMPVersion;
    m_nTrapUdpPort = loaded.m_nTrapUdpPort;
    archiveform::TakeElements(m_Communities, loaded.m_Communities);
}

BOOL CSNMP::Validate(CSystemSettingsDoc*, CErrorList& errors)
{
    BOOL reported = FALSE;
    for (INT_PTR i = 0; i < GetCommunityCount(); ++i)
    {
        const CSNMPCommunity* community = GetCommunity(i);
        for (INT_PTR j = 0; j < community->GetTrapAddressCount(); ++j)
        {
            if (!community->GetTrapAddress(j)->GetAddressMaskStatus())
            {
                errors.Add("SNMP Tab Page - Host Trap IP Address / Mask is not valid", CErrorOb::Error);
                reported = TRUE;
                // The break leaves only the inner loop, so the outer loop goes on to check the
                // next community.
                break;
            }
        }
    }
    m_bValid = !reported;
    return reported;
}

int CSNMP::WriteToSRAM(CSRAMFile* pSRAMFile, CSystemSettingsDoc* pDoc) const
{
    if (!m_bInUse)
        return 0;
    // The header is added first; its community and address counts are filled in at the end through
    // the same pointer, once the written counts are known.
    auto* header = new CSNMPHEADERRecord;
    header->set_version(m_nSNMPVersion);
    header->set_enabled(m_bEnabled);
    // Counts of the view and subtree lists, which these models never fill.
    header->set_numView(static_cast<BYTE>(m_Views.GetCount()));
    header->set_numSubtree(static_cast<BYTE>(m_SubTrees.GetCount()));
    header->set_trapUdpPort(m_nTrapUdpPort);
    pSRAMFile->AddRecord(header);

    const int communities = static_cast<int>(std::min<INT_PTR>(GetCommunityCount(), MaximumElements));
    int addresses = 0;
    if (communities > 0)
    {
        // The community record is added only when there is at least one community, and before any
        // community looks it up.
        pSRAMFile->AddRecord(new CSNMPCOMMUNITYRecord);
        for (int i = 0; i < communities; ++i)
            addresses += GetCommunity(i)->WriteToSRAM(pSRAMFile, pDoc, i, MaximumElements - addresses);
    }
    header->set_numCommunity(static_cast<BYTE>(communities));
    header->set_numAddr(static_cast<BYTE>(addresses));
    return 0;
}
