// Plugholes: one object per interface slot of the router model, by kind. The
// editor core creates them by class name from the router model, asks them
// about their kind, their place in the interface tree and their BOOTP loading,
// converts them between multilink forms and lets them add their records to
// the configuration image.
//
// What is here holds its state in memory and answers with defaults; the
// interface editor gives each kind its pages, records and archive form.
#pragma once

#include "common/ipaddress.h"
#include "common/macaddress.h"
#include "platform/afx/afx.h"
#include "platform/afx/afxtempl.h"

class CChannelInfo;
class CIPPacketFilter;
class CPlugHoleArray;
class CPlugholeModel;
class CRouterDoc;
class CSRAMFile;

// Kind codes that the editor core switches on (GetKind).
enum PlugHoleKind : int
{
    KindISDNDialMultilink = 13,
    KindISDNDialBundleMember = 14,
    KindV25bisDialMultilink = 16,
    KindV25bisDialBundleMember = 17,
    KindSerialMultilink = 19,
    KindPPPOverFrameRelayDial = 21,
    KindFrameRelayDial = 22,
    KindFrameRelaySwitchedDial = 23,
    KindEmpty = 24, // headings, empty slots and abstract bases
    KindSerialBundleMember = 25,
    KindMultilinkBundle = 26,
    KindPPPOverFrameRelayDialBundleMember = 27,
    KindPPPOverFrameRelayBundleMember = 28,
};

// No parent (GetParentIndex).
constexpr UINT NoParentIndex = 65535;

class CPlugHole : public CObject
{
    DECLARE_DYNCREATE(CPlugHole)

public:
    CPlugHole();
    ~CPlugHole() override;

    virtual int WriteToSRAM(CSRAMFile* pSRAMFile, CRouterDoc* pDoc);
    virtual BOOL IsLAN();
    // TRUE for the roots of the interface tree, the physical interfaces.
    virtual BOOL IsTopLevel();
    // TRUE for bundle owners.
    virtual BOOL IsMultilinkBundle();
    virtual BOOL HasInterfaceNumber();
    virtual BOOL SupportsIP();
    virtual BOOL SupportsBootpLoad();
    virtual BOOL IsBootpLoadEnabled();
    virtual void EnableBootpLoad(BOOL bEnable);
    virtual CIPAddress GetBootpLoadAddress();
    virtual void SetBootpLoadAddress(CIPAddress address);
    virtual CMACAddress GetMACAddress();
    virtual int GetKind();

    // The child index list.
    virtual int GetChildCount();
    // The index of the child at the position (the head when it is NULL),
    // advancing the position; NoParentIndex past the end.
    virtual UINT GetChildAtPosition(POSITION& position);
    virtual void AddChild(UINT index);
    virtual void RemoveChild(UINT index);
    virtual void RemoveAllChildren();
    virtual UINT GetParentIndex();

    // A new plughole of the other kind with the same slot index; NULL when
    // the kind has no such form.
    virtual CPlugHole* ConvertToMultilink();
    virtual CPlugHole* ConvertToBundleMember();
    virtual CPlugHole* ConvertToStandalone();

    virtual int GetImage();
    virtual CString GetLabel();
    virtual UINT GetTypeNameID();
    virtual int GetChannelCount();
    virtual CChannelInfo* GetChannelInfo(int index);
    virtual void SetOwnerArray(CPlugHoleArray* pArray);

    void SetDocument(CRouterDoc* pDoc) { m_pDocument = pDoc; }
    CRouterDoc* GetDocument() const { return m_pDocument; }
    void SetPlugholeModel(CPlugholeModel* pModel) { m_pPlugholeModel = pModel; }
    CPlugholeModel* GetPlugholeModel() const { return m_pPlugholeModel; }
    void SetSlotIndex(UINT index) { m_nSlotIndex = index; }
    const CString& GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }
    CPlugHoleArray* GetOwnerArray() const { return m_pOwnerArray; }

    UINT m_nSlotIndex = 0;
    UINT m_nParentIndex = NoParentIndex;
    CList<UINT, UINT> m_Children;
    // The two optional IP packet filters, owned.
    CIPPacketFilter* m_pIPFilter1 = NULL;
    CIPPacketFilter* m_pIPFilter2 = NULL;

protected:
    CRouterDoc* m_pDocument = NULL;
    CPlugholeModel* m_pPlugholeModel = NULL;
    CPlugHoleArray* m_pOwnerArray = NULL;
    CString m_strName;
    BYTE m_bBootpLoadEnabled = FALSE;
    CIPAddress m_BootpLoadAddress;
    CMACAddress m_MACAddress;
};

// The placeholder of an empty array entry.
class CNullPlugHole : public CPlugHole
{
    DECLARE_DYNCREATE(CNullPlugHole)

public:
    CNullPlugHole() = default;
    explicit CNullPlugHole(UINT slotIndex) { m_nSlotIndex = slotIndex; }
};

// The physical interfaces that routers.ini names.
class CPlugHoleEthernet : public CPlugHole
{
    DECLARE_DYNCREATE(CPlugHoleEthernet)

public:
    BOOL IsLAN() override { return TRUE; }
    BOOL IsTopLevel() override { return TRUE; }
};

class CPlugHoleFDDI : public CPlugHole
{
    DECLARE_DYNCREATE(CPlugHoleFDDI)

public:
    BOOL IsLAN() override { return TRUE; }
    BOOL IsTopLevel() override { return TRUE; }
};

class CPlugHoleTokenRing : public CPlugHole
{
    DECLARE_DYNCREATE(CPlugHoleTokenRing)

public:
    BOOL IsLAN() override { return TRUE; }
    BOOL IsTopLevel() override { return TRUE; }
};

class CPlugHoleSerialPPP : public CPlugHole
{
    DECLARE_DYNCREATE(CPlugHoleSerialPPP)

public:
    BOOL IsTopLevel() override { return TRUE; }
};

class CPlugHoleSerialPSL : public CPlugHole
{
    DECLARE_DYNCREATE(CPlugHoleSerialPSL)

public:
    BOOL IsTopLevel() override { return TRUE; }
};

class CFrameRelayPVC;

class CPlugHoleSimpleFrameRelay : public CPlugHole
{
    DECLARE_DYNCREATE(CPlugHoleSimpleFrameRelay)

public:
    ~CPlugHoleSimpleFrameRelay() override;
    BOOL IsTopLevel() override { return TRUE; }
    // Appends the PVC (the interface owns it).
    void AddPVC(CFrameRelayPVC* pPVC);

    CObArray m_PVCs; // of CFrameRelayPVC, owned
};

// One permanent virtual circuit of a Frame Relay interface.
class CFrameRelayPVC : public CObject
{
    DECLARE_DYNCREATE(CFrameRelayPVC)

public:
    CFrameRelayPVC() = default;
    CFrameRelayPVC(const CFrameRelayPVC& other);

    UINT m_nDLCI = 32767;
    UINT m_nFrameRelayIndex = NoParentIndex; // the Frame Relay interface
    UINT m_nUserIndex = NoParentIndex;       // the plughole that uses it
};

// PPP over a Frame Relay PVC, stand-alone.
class CPlugHolePPPFR : public CPlugHole
{
    DECLARE_DYNCREATE(CPlugHolePPPFR)

public:
    ~CPlugHolePPPFR() override;
    // Binds a copy of the PVC.
    void AssignPVC(const CFrameRelayPVC& pvc);

    CFrameRelayPVC* m_pPVC = NULL; // owned
};

// PPP over a Frame Relay PVC as a member of a multilink bundle.
class CPlugHolePPPFRInMP : public CPlugHole
{
    DECLARE_DYNCREATE(CPlugHolePPPFRInMP)

public:
    int GetKind() override { return KindPPPOverFrameRelayBundleMember; }
    CFrameRelayPVC& GetPVC() { return m_PVC; }

    CFrameRelayPVC m_PVC;
};

// The bundle settings: LCP (general), PAP, CHAP and bandwidth on demand.
class CGeneralExt : public CObject
{
    DECLARE_DYNCREATE(CGeneralExt)

public:
    CGeneralExt() = default;
    CGeneralExt(const CGeneralExt& other) : CObject() { *this = other; }
    CGeneralExt& operator=(const CGeneralExt& other);

    DWORD m_dwMRU = 1500;
};

class CPAP : public CObject
{
    DECLARE_DYNCREATE(CPAP)

public:
    CPAP() = default;
    CPAP(const CPAP& other) : CObject() { *this = other; }
    CPAP& operator=(const CPAP& other);

    BYTE m_bEnabled = FALSE;
};

class CCHAP : public CObject
{
    DECLARE_DYNCREATE(CCHAP)

public:
    CCHAP() = default;
    CCHAP(const CCHAP& other) : CObject() { *this = other; }
    CCHAP& operator=(const CCHAP& other);

    BYTE m_bEnabled = FALSE;
};

class CMPBandwidthOnDemand : public CObject
{
    DECLARE_DYNCREATE(CMPBandwidthOnDemand)

public:
    CMPBandwidthOnDemand() = default;
    CMPBandwidthOnDemand(const CMPBandwidthOnDemand& other) : CObject() { *this = other; }
    CMPBandwidthOnDemand& operator=(const CMPBandwidthOnDemand& other);

    DWORD m_dwBaseLinks = 1;
    DWORD m_dwMaxLinks = 1;
};

// The multilink bundle, owner of its member links.
class CMPBundleHeader : public CPlugHole
{
    DECLARE_DYNCREATE(CMPBundleHeader)

public:
    int GetKind() override { return KindMultilinkBundle; }
    BOOL IsMultilinkBundle() override { return TRUE; }
    BOOL IsTopLevel() override { return TRUE; }

    void SetBundleSettings(CCHAP chap, CPAP pap, CGeneralExt lcp, CMPBandwidthOnDemand bandwidth);
    CMPBandwidthOnDemand& GetBandwidthOnDemand() { return m_BandwidthOnDemand; }
    CGeneralExt& GetGeneralExt() { return m_GeneralExt; }
    CPAP& GetPAP() { return m_PAP; }
    CCHAP& GetCHAP() { return m_CHAP; }

protected:
    CCHAP m_CHAP;
    CPAP m_PAP;
    CGeneralExt m_GeneralExt;
    CMPBandwidthOnDemand m_BandwidthOnDemand;
};

// Settings shared by the three multilink kinds of the first software
// generation (serial, ISDN dial and V.25bis dial multilink).
class CMultilinkSettings
{
public:
    virtual ~CMultilinkSettings() = default;

    CMPBandwidthOnDemand& GetBandwidthOnDemand() { return m_BandwidthOnDemand; }
    CGeneralExt& GetGeneralExt() { return m_GeneralExt; }
    CPAP& GetPAP() { return m_PAP; }
    CCHAP& GetCHAP() { return m_CHAP; }
    // Copies the bundle's four settings.
    void CopyBundleSettings(CMPBundleHeader* pBundle);

protected:
    CCHAP m_CHAP;
    CPAP m_PAP;
    CGeneralExt m_GeneralExt;
    CMPBandwidthOnDemand m_BandwidthOnDemand;
};

// A serial line running multilink PPP (first software generation).
class CPlugHoleSerialMP : public CPlugHole, public CMultilinkSettings
{
    DECLARE_DYNCREATE(CPlugHoleSerialMP)

public:
    int GetKind() override { return KindSerialMultilink; }
    BOOL IsTopLevel() override { return TRUE; }
};

// The Frame Relay dial addresses of the document.
class CFRDialAddressDoc : public CObject
{
    DECLARE_DYNCREATE(CFRDialAddressDoc)

public:
    CFRDialAddressDoc() = default;
    void Serialize(CArchive& ar) override;
    virtual int WriteToSRAM(CSRAMFile* pSRAMFile, CRouterDoc* pDoc);
};
