/*
 * Gives IP routing its minimal behaviour: archiving and record writing do nothing, lookups report
 * not found (-1 or NULL), and the editor returns FALSE without editing. Only ResetToDefaults,
 * SetIPEnabled and CheckInBandAddressChange change any state.
 */
#include "ambrel/ip/ipgeneral.h"

#include "ambrel/core/configurationcontext.h"

IMPLEMENT_DYNCREATE(CIPGeneral, CObject)
IMPLEMENT_DYNCREATE(CIPPacketFilter, CObject)

// The archive form, records and editor of IP routing come with the IP
// routing editor.

void CIPGeneral::Serialize(CArchive&) {}

int CIPGeneral::WriteToSRAM(CSRAMFile*, CRouterDoc*)
{
    return 0;
}

void CIPGeneral::ResetToDefaults(CRouterDoc* pDoc)
{
    // Clears the done flag, and marks the configuration modified only when a document is given.
    m_bDone = FALSE;
    if (pDoc != NULL)
        GetConfigurationContext(pDoc)->SetModifiedFlag();
}

void CIPGeneral::SetIPEnabled(CRouterDoc*, BOOL bEnabled)
{
    // Any nonzero value is stored as TRUE.
    m_bIPWanted = bEnabled ? TRUE : FALSE;
}

int CIPGeneral::CheckInBandAddressChange(CRouterDoc*, const CString&, const CString&, int)
{
    // Clears all three address-change choices, so the caller never removes, moves or replaces an
    // address; the result is always 0.
    m_bRemovePreviousAddress = FALSE;
    m_bMoveAddress = FALSE;
    m_bReplaceUnusedAddress = FALSE;
    return 0;
}

void CIPGeneral::SetInBandAddress(CRouterDoc*, const CString&, const CString&, int) {}

int CIPGeneral::FindInterfaceByAddress(CRouterDoc*, const CString&, BOOL)
{
    return -1;
}

LPCTSTR CIPGeneral::GetChannelMaskText(CRouterDoc*, const CString&)
{
    return NULL;
}

int CIPGeneral::FindInBandInterface(CRouterDoc*, CIPAddress&)
{
    return -1;
}

int CIPPacketFilter::WriteToSRAM(CSRAMFile*, UINT)
{
    return 0;
}

BOOL CIPEditor::Edit(CRouterDoc*, CView*)
{
    return FALSE;
}
