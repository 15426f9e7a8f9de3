/*
 * CTestPlugHole answers every query from public fields that a test sets. It clones by copying
 * those answers first and then the base settings, and it lets BOOTP load be read or changed only
 * while m_bBootp is set. CRecordingInterfacesDlg appends one line of text to m_calls for each
 * service call. Only an insert changes its working array, where the plughole is stored at its slot
 * index.
 */
#include "ambrel/tests/plugholetestbed.h"

namespace plugholetest
{
IMPLEMENT_DYNCREATE(CTestChannelInfo, CChannelInfo)
IMPLEMENT_SERIAL(CTestPlugHole, CSinglePlugHole, 1)

CTestChannelInfo::CTestChannelInfo()
{
    // Each test bundle gets its own channel array, and Channels() dereferences that array without
    // checking it.
    m_pIPChannels = new CIPChannelArray;
}

CChannelInfo* CTestChannelInfo::Clone()
{
    auto* pClone = new CTestChannelInfo;
    // The clone is built with its own array first, and Assign then copies this bundle into it.
    pClone->Assign(this);
    return pClone;
}

CTestPlugHole::CTestPlugHole()
{
    // Both constructors install a fresh test bundle, which Bundle() reads back as channel info 0.
    SetChannelInfo(new CTestChannelInfo);
}

CTestPlugHole::CTestPlugHole(UINT slotIndex) : CSinglePlugHole(slotIndex)
{
    SetChannelInfo(new CTestChannelInfo);
}

BOOL CTestPlugHole::IsValid()
{
    // The call is counted before the answer is given, so tests can see how often validity was
    // asked even when m_bValid is FALSE.
    ++m_nValidCalls;
    return m_bValid;
}

// The private BOOTP address and flag are copied with the answers. m_nValidCalls is left alone, so
// a clone starts counting from zero.
void CTestPlugHole::CopyAnswers(const CTestPlugHole& source)
{
    m_bLAN = source.m_bLAN;
    m_bTopLevel = source.m_bTopLevel;
    m_bHasNumber = source.m_bHasNumber;
    m_bIP = source.m_bIP;
    m_bBootp = source.m_bBootp;
    m_bBundle = source.m_bBundle;
    m_bRestoralPrimary = source.m_bRestoralPrimary;
    m_bValid = source.m_bValid;
    m_nKind = source.m_nKind;
    m_nTypeNameID = source.m_nTypeNameID;
    m_nDatalink = source.m_nDatalink;
    m_nHardwareType = source.m_nHardwareType;
    m_nChannels = source.m_nChannels;
    m_bConvertible = source.m_bConvertible;
    m_BootpAddress = source.m_BootpAddress;
    m_bBootpEnabled = source.m_bBootpEnabled;
}

CPlugHole* CTestPlugHole::Clone()
{
    auto* pClone = new CTestPlugHole;
    pClone->CopyAnswers(*this);
    // The default constructor has already given the clone its own bundle. The answers are copied
    // first, then CopySettings copies the base part from this plughole.
    pClone->CopySettings(this);
    return pClone;
}

CPlugHole* CTestPlugHole::ConvertToStandalone()
{
    // With m_bConvertible false the conversion returns NULL and allocates nothing. Otherwise the
    // clone, not this plughole, becomes a serial PPP kind under the interfaces heading.
    if (!m_bConvertible)
        return NULL;
    auto* pStandalone = static_cast<CTestPlugHole*>(Clone());
    pStandalone->m_nKind = KindSerialPPP;
    pStandalone->SetParentIndex(InterfacesHeadingIndex);
    return pStandalone;
}

const CIPAddress& CTestPlugHole::GetBootpLoadAddress()
{
    // Without BOOTP the base class answers, and the stored address is ignored.
    return m_bBootp ? m_BootpAddress : CSinglePlugHole::GetBootpLoadAddress();
}

void CTestPlugHole::SetBootpLoadAddress(CIPAddress address)
{
    // The call is ignored without BOOTP, so the stored address keeps its default.
    if (m_bBootp)
        m_BootpAddress = address;
}

BOOL CTestPlugHole::IsBootpLoadEnabled()
{
    // Both flags are needed, so clearing m_bBootp hides a load that was enabled without resetting
    // the stored flag.
    return m_bBootp && m_bBootpEnabled;
}

void CTestPlugHole::EnableBootpLoad(BOOL bEnable)
{
    // Only TRUE or FALSE is stored, so any nonzero BOOL reads back as TRUE.
    if (m_bBootp)
        m_bBootpEnabled = bEnable ? TRUE : FALSE;
}

std::string CRecordingInterfacesDlg::Name(CPlugHole* pPlugHole)
{
    // Both header getters return NULL, so a heading parent of either kind is recorded as
    // "Interfaces". Slot 3 gives "slot 3".
    if (pPlugHole == NULL)
        return "Interfaces";
    return "slot " + std::to_string(pPlugHole->GetSlotIndex());
}

void CRecordingInterfacesDlg::InsertTreeItem(CPlugHole* pPlugHole, CPlugHole* pParent)
{
    // The call is recorded before the slot check, e.g. "insert slot 2 under Interfaces". A slot at
    // or past the array size is recorded but not stored, and the array is never grown here.
    m_calls.push_back("insert " + Name(pPlugHole) + " under " + Name(pParent));
    const UINT slot = pPlugHole->GetSlotIndex();
    if (slot < static_cast<UINT>(m_WorkingArray.GetSize()))
    {
        pPlugHole->SetOwnerArray(&m_WorkingArray);
        m_WorkingArray.SetAt(static_cast<INT_PTR>(slot), pPlugHole);
    }
}

// The call is only recorded, and the working array is left as it was.
void CRecordingInterfacesDlg::InsertTreeItemAfter(CPlugHole* pPlugHole, CPlugHole* pParent, CPlugHole* pAfter)
{
    m_calls.push_back("insert " + Name(pPlugHole) + " under " + Name(pParent) + " after " + Name(pAfter));
}

// Deletion is only recorded: the plughole stays in the working array.
void CRecordingInterfacesDlg::DeleteTreeItem(CPlugHole* pPlugHole, CPlugHole* pParent)
{
    m_calls.push_back("delete " + Name(pPlugHole) + " under " + Name(pParent));
}

CPlugHole* CRecordingInterfacesDlg::GetInterfacesHeader()
{
    m_calls.push_back("interfaces header");
    return NULL;
}

CPlugHole* CRecordingInterfacesDlg::GetMultilinkHeader()
{
    m_calls.push_back("multilink header");
    return NULL;
}

void CRecordingInterfacesDlg::RefreshAllLabels()
{
    m_calls.push_back("refresh labels");
}
} // namespace plugholetest
