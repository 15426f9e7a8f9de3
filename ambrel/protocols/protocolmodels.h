// The document's bridging, phase-IV and OSI, and IPX models, their editors,
// and the channel bundle that each interface holds.
//
// What is here holds its state in memory and answers with defaults; the
// protocol editors give each its pages, records and archive form.
#pragma once

#include "ambrel/system/protocolchannel.h"
#include "common/classversion.h"
#include "common/errorlist.h"
#include "common/ipaddress.h"
#include "platform/afx/afx.h"

class CPlugHoleArray;
class CRouterDoc;
class CSRAMFile;
class CView;

class CBridgeGeneral : public CObject
{
    DECLARE_DYNCREATE(CBridgeGeneral)

public:
    void Serialize(CArchive& ar) override;
    virtual int WriteToSRAM(CSRAMFile* pSRAMFile, CRouterDoc* pDoc);
    // Non-zero when it found errors; sets the done flag when it found none.
    virtual int Validate(CRouterDoc* pDoc, CErrorList& errors);
    // The defaults, and every plughole's bridge channel; marks the document modified.
    virtual void Reset(CRouterDoc* pDoc);
    void SetWanted(CRouterDoc* pDoc, BOOL bWanted);
    // Gives every bridging plughole without a port number the lowest free one.
    void AssignPortNumbers(CPlugHoleArray* pArray);

    BYTE m_bWanted = FALSE;
    BYTE m_bDone = FALSE;
};

class CCorvaneGeneral : public CObject
{
    DECLARE_DYNCREATE(CCorvaneGeneral)

public:
    // Each marks the document modified.
    virtual void Reset(CRouterDoc* pDoc);
    virtual void SetDefaultCircuitNames(CRouterDoc* pDoc);

    BOOL m_bDefaultCircuitNames = FALSE;
};

class COSIGeneral : public CObject
{
    DECLARE_DYNCREATE(COSIGeneral)

public:
    // Marks the document modified.
    virtual void Reset(CRouterDoc* pDoc);
};

class CCorvaneOSICompatibility : public CObject
{
    DECLARE_DYNCREATE(CCorvaneOSICompatibility)

public:
    CCorvaneOSICompatibility();
    ~CCorvaneOSICompatibility() override;

    void Serialize(CArchive& ar) override;
    virtual int WriteToSRAM(CSRAMFile* pSRAMFile, CRouterDoc* pDoc);
    void SetWanted(CRouterDoc* pDoc, BOOL bWanted);

    // Owned; a caller may put an object of a derived class in their place.
    CCorvaneGeneral* m_pCorvaneGeneral;
    COSIGeneral* m_pOSIGeneral;
    BOOL m_bWanted = FALSE;
    BOOL m_bDone = FALSE;
};

class CIPXGeneral : public CObject
{
    DECLARE_DYNCREATE(CIPXGeneral)

public:
    void Serialize(CArchive& ar) override;
    virtual int WriteToSRAM(CSRAMFile* pSRAMFile, CRouterDoc* pDoc);
    virtual void Reset(CRouterDoc* pDoc);
    void SetWanted(CRouterDoc* pDoc, BOOL bWanted);

    BOOL m_bWanted = FALSE;
    BOOL m_bDone = FALSE;
};

class CBridgingEditor
{
public:
    static BOOL Edit(CRouterDoc* pDoc, CView* pView);
};

class CIPXEditor
{
public:
    static BOOL Edit(CRouterDoc* pDoc, CView* pView);
};

class CCorvaneOSIEditor
{
public:
    static BOOL Edit(CRouterDoc* pDoc, CView* pView);
};

// One IP channel of an interface: its address and mask.
class CIPChannel : public CObject
{
    DECLARE_SERIAL(CIPChannel)

public:
    CIPChannel() = default;
    // Stores or loads the address and mask.
    void Serialize(CArchive& ar) override;
    virtual void Assign(const CIPChannel& source);

    CIPAddressMask m_AddressMask;
};

// The IP channels of one interface, one per address; owns them.
class CIPChannelArray : public CObArray
{
    DECLARE_SERIAL(CIPChannelArray)

public:
    CIPChannelArray() = default;
    ~CIPChannelArray() override;
    // The class library's object array form: count, then each channel with
    // its class record. Loading replaces the channels only once all are read.
    void Serialize(CArchive& ar) override;
    // Replaces the channels by copies of the source's.
    void Assign(const CIPChannelArray& source);
    void DeleteAll();
    CIPChannel* GetChannel(INT_PTR index) const { return static_cast<CIPChannel*>(GetAt(index)); }
};

// The protocol channels of one interface. Each concrete bridge, phase-IV,
// OSI and IPX channel completes its settings, pages and records with its
// protocol editor.
class CBridgeChannel : public CProtocolChannel
{
    DECLARE_SERIAL(CBridgeChannel)

public:
    CBridgeChannel() = default;
    void Assign(const CProtocolChannel& source) override;
    const CString& GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }

protected:
    CString m_strName;
};

class CPPPBridgeChannel : public CBridgeChannel
{
    DECLARE_SERIAL(CPPPBridgeChannel)
};

class CVeskIVChannel : public CProtocolChannel
{
    DECLARE_SERIAL(CVeskIVChannel)

public:
    CVeskIVChannel() = default;
    void Assign(const CProtocolChannel& source) override;
    void SetDefaults() override;
    DWORD GetAssociation() const { return m_dwAssociation; }
    void SetAssociation(DWORD association) { m_dwAssociation = association; }

protected:
    // Not archived; 0 after the defaults.
    DWORD m_dwAssociation = 0;
};

class COSIChannel : public CProtocolChannel
{
    DECLARE_SERIAL(COSIChannel)
};

class CIPXChannel : public CProtocolChannel
{
    DECLARE_SERIAL(CIPXChannel)
};

// The bundle of protocol channels of one interface: an enabled flag and the
// channels of its medium (any of them may be absent), archived in place
// inside its plughole's archive. The per-medium bundle classes decide which
// channels exist.
class CChannelInfo : public CObject
{
    DECLARE_DYNAMIC(CChannelInfo)

public:
    static constexpr DWORD CurrentVersion = 4;

    ~CChannelInfo() override;

    // The stamp, then the enabled flag and each present channel's own form.
    // Loading reads versions 1 to 4; any other throws CAppException
    // "CChannelInfo Invalid Class Version" before anything changes. Version
    // 2 also carries a BOOTP load flag and address, kept apart for the
    // plughole to take.
    void Serialize(CArchive& ar) override;

    // A new bundle of the same class assigned from this one.
    virtual CChannelInfo* Clone() = 0;
    // Copies the document, the enabled flag and the settings of each channel
    // that both bundles hold (the IP channels deeply).
    virtual void Assign(const CChannelInfo* pSource);
    // When enabled, the present channels' records for the plughole.
    virtual int WriteToSRAM(CSRAMFile* pSRAMFile, UINT slotIndex, CRouterDoc* pDoc, UINT circuit);
    // Enabled, no legacy BOOTP load setting; the channels stay as they are.
    virtual void SetDefaults();
    virtual void SetDocument(CRouterDoc* pDoc);

    CRouterDoc* GetDocument() const { return m_pDocument; }
    CBridgeChannel* GetBridgeChannel() const { return m_pBridgeChannel; }
    CVeskIVChannel* GetPhaseIVChannel() const { return m_pPhaseIVChannel; }
    COSIChannel* GetOSIChannel() const { return m_pOSIChannel; }
    CIPChannelArray* GetIPChannels() const { return m_pIPChannels; }
    CIPXChannel* GetIPXChannel() const { return m_pIPXChannel; }
    BOOL IsEnabled() const { return m_bEnabled; }
    void SetEnabled(BOOL bEnabled) { m_bEnabled = bEnabled ? TRUE : FALSE; }
    BOOL HasLegacyBootpLoad() const { return m_bLegacyBootpLoadPresent; }
    BOOL IsLegacyBootpLoadEnabled() const { return m_bLegacyBootpLoadEnabled; }
    const CIPAddress& GetLegacyBootpLoadAddress() const { return m_LegacyBootpLoadAddress; }

protected:
    CChannelInfo();

    void StoreV4(CArchive& ar);
    void LoadV1(CArchive& ar);
    void LoadV2(CArchive& ar);
    void LoadV3(CArchive& ar);
    void LoadV4(CArchive& ar);
    // Stores or loads the enabled flag and the channels in archive order; the
    // phase-IV channel only when bPhaseIV.
    void ExchangeChannels(CArchive& ar, bool bPhaseIV);

    CClassVersion m_Version{CurrentVersion};
    CRouterDoc* m_pDocument = NULL;
    BYTE m_bEnabled = TRUE;
    // Owned; null where the medium has no such channel.
    CBridgeChannel* m_pBridgeChannel = NULL;
    CVeskIVChannel* m_pPhaseIVChannel = NULL;
    COSIChannel* m_pOSIChannel = NULL;
    CIPChannelArray* m_pIPChannels = NULL;
    CIPXChannel* m_pIPXChannel = NULL;
    CIPAddress m_LegacyBootpLoadAddress;
    BYTE m_bLegacyBootpLoadEnabled = FALSE;
    BYTE m_bLegacyBootpLoadPresent = FALSE;
};

// The bundles of the media. Until their protocol channels are completed each
// creates only its IP channel array, where the medium carries IP.
#define DECLARE_CHANNEL_INFO(class_name)                                                                     \
    class class_name : public CChannelInfo                                                                   \
    {                                                                                                        \
        DECLARE_DYNCREATE(class_name)                                                                        \
                                                                                                             \
    public:                                                                                                  \
        class_name();                                                                                        \
        CChannelInfo* Clone() override;                                                                      \
    };

DECLARE_CHANNEL_INFO(CEthernetChannelInfo)
DECLARE_CHANNEL_INFO(CFDDIChannelInfo)
DECLARE_CHANNEL_INFO(CTokenRingChannelInfo)
DECLARE_CHANNEL_INFO(CPSLChannelInfo)
DECLARE_CHANNEL_INFO(CPPPChannelInfo)
DECLARE_CHANNEL_INFO(CFrameRelayChannelInfo)
DECLARE_CHANNEL_INFO(CFrameRelayPPPChannelInfo)
DECLARE_CHANNEL_INFO(CFrameRelayPVCChannelInfo)
// Multilink members: an IPX channel only, once the IPX channels exist.
DECLARE_CHANNEL_INFO(CNullPlugholeChannelInfo)
// A bundle without protocol channels (serial bundle members).
DECLARE_CHANNEL_INFO(CPlainChannelInfo)

#undef DECLARE_CHANNEL_INFO
