// The document's IP routing model, the IP packet filters of its interfaces
// and the IP routing editor.
//
// What is here holds its state in memory and answers with defaults; the IP
// routing editor gives each its pages, records and archive form.
#pragma once

#include "common/ipaddress.h"
#include "platform/afx/afx.h"

class CRouterDoc;
class CSRAMFile;
class CView;

class CIPGeneral : public CObject
{
    DECLARE_DYNCREATE(CIPGeneral)

public:
    CIPGeneral() = default;

    void Serialize(CArchive& ar) override;
    virtual int WriteToSRAM(CSRAMFile* pSRAMFile, CRouterDoc* pDoc);
    // The defaults; marks the document modified.
    virtual void ResetToDefaults(CRouterDoc* pDoc);
    // Switches IP routing on or off, here and in every IP channel.
    void SetIPEnabled(CRouterDoc* pDoc, BOOL bEnabled);

    // Bits of what an in-band address change would meet (0: nothing).
    virtual int CheckInBandAddressChange(CRouterDoc* pDoc, const CString& address, const CString& mask,
                                         int interfaceNumber);
    virtual void SetInBandAddress(CRouterDoc* pDoc, const CString& address, const CString& mask,
                                  int interfaceNumber);
    // The plughole index whose IP channel carries the address, or -1.
    virtual int FindInterfaceByAddress(CRouterDoc* pDoc, const CString& address, BOOL bEnabledOnly);
    // The mask text of the channel address entry that carries the address, or NULL.
    virtual LPCTSTR GetChannelMaskText(CRouterDoc* pDoc, const CString& address);
    // The plughole index of the management interface and its address; -1 when none.
    virtual int FindInBandInterface(CRouterDoc* pDoc, CIPAddress& address);

    BOOL m_bDone = FALSE;
    BOOL m_bIPWanted = FALSE;
    // The General page's answers.
    BOOL m_bRemovePreviousAddress = FALSE;
    BOOL m_bMoveAddress = FALSE;
    BOOL m_bReplaceUnusedAddress = FALSE;
};

// An optional IP packet filter of a plughole.
class CIPPacketFilter : public CObject
{
    DECLARE_DYNCREATE(CIPPacketFilter)

public:
    CIPPacketFilter() = default;
    // A plughole's copy takes a copy of each of its filters.
    CIPPacketFilter(const CIPPacketFilter&) : CObject() {}

    // Adds the filter's records for the plughole of that slot index.
    virtual int WriteToSRAM(CSRAMFile* pSRAMFile, UINT slotIndex);
};

class CIPEditor
{
public:
    // Runs the IP routing sheet on copies; writes them back on OK.
    static BOOL Edit(CRouterDoc* pDoc, CView* pView);
};
