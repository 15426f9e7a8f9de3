// Plugholes: one object per interface slot of the router model and per
// logical interface built on one (circuits, devices, bundles, headings). The
// objects form a tree by array indexes: each knows its own index in the
// document's plughole array, its parent's and its children's.
//
// CPlugHole is the common base (fields, archive, child list, numbering,
// labels, MAC address, error texts and the default image writer);
// CSinglePlugHole owns one channel bundle and is the base of almost every
// kind; CNullPlugHole is the empty slot.
#pragma once

#include "common/classversion.h"
#include "common/ipaddress.h"
#include "common/macaddress.h"
#include "platform/afx/afx.h"
#include "platform/afx/afxtempl.h"

class CChannelInfo;
class CErrorList;
class CInterfacesDlg;
class CIPPacketFilter;
class CPlugHoleArray;
class CPlugholeModel;
class CPropertySheet;
class CRouterDoc;
class CSRAMFile;
class CTreeScratch;

// Kind codes (GetKind): editors and writers switch on the code, not on the
// class.
enum PlugHoleKind : int
{
    KindEthernet = 0,
    KindFDDI = 1,
    KindFrameRelay = 2,
    KindUnused3 = 3,
    KindSerialPSL = 4,
    KindTokenRing = 5,
    KindPPPOverFrameRelay = 6,
    KindISDN = 7,
    KindISDNDial = 8,
    KindV25bisDial = 9,
    KindV25bis = 10,
    KindFrameRelayPVC = 11,
    KindISDNDialRestoral = 12,
    KindISDNDialMultilink = 13,
    KindISDNDialBundleMember = 14,
    KindV25bisDialRestoral = 15,
    KindV25bisDialMultilink = 16,
    KindV25bisDialBundleMember = 17,
    KindSerialPPP = 18,
    KindSerialMultilink = 19,
    KindSerialRestoral = 20,
    KindPPPOverFrameRelayDial = 21,
    KindFrameRelayDial = 22,
    KindFrameRelaySwitchedDial = 23,
    KindEmpty = 24, // headings, empty slots and abstract bases
    KindSerialBundleMember = 25,
    KindMultilinkBundle = 26,
    KindPPPOverFrameRelayDialBundleMember = 27,
    KindPPPOverFrameRelayBundleMember = 28,
    KindPRIT1ISDN = 29,
    KindPRIE1ISDN = 30,
};

// Circuit types (GetCircuitType).
enum PlugHoleCircuitType : int
{
    CircuitLAN = 0,
    CircuitPointToPoint = 1,
    CircuitFrameRelay = 3,
};

// Index values: no parent (and a plughole in no array), the two headings of
// the interface tree, and the first value of the range kept for them.
constexpr UINT NoParentIndex = 65535;
constexpr UINT InterfacesHeadingIndex = 0xFFFE;
constexpr UINT MultilinkHeadingIndex = 0xFFFD;
constexpr UINT FirstSentinelIndex = 65435;

// String resources of the interface kinds.
#define IDS_PLUGHOLE_ADD 5406
#define IDS_PLUGHOLE_DELETE 5418
#define IDS_TYPE_PPP_FR 5403
#define IDS_TYPE_MPPP 5409
#define IDS_TYPE_ETHERNET 5410
#define IDS_TYPE_FDDI 5411
#define IDS_TYPE_FRAME_RELAY 5412
#define IDS_TYPE_PPP 5413
#define IDS_TYPE_PSL 5414
#define IDS_TYPE_TOKEN_RING 5415
#define IDS_TYPE_WRS 5421
#define IDS_TYPE_FR_PVC 5422
#define IDS_TYPE_NULL 5429
#define IDS_INTERFACE_HAS_CHILDREN 5459
#define IDS_BUNDLE_LINK_LIMIT 5463
#define IDS_TYPE_FR_SVC_DIAL 5474
#define IDS_TYPE_FR_DIAL 5475
#define IDS_TYPE_PPP_FR_DIAL 5476
#define IDS_TYPE_MP_BUNDLE 5484
#define IDS_TYPE_ISDN 4118
#define IDS_TYPE_ISDN_PRI30 4170
#define IDS_TYPE_ISDN_PRI23 4171
#define IDS_TYPE_V25B 4115
#define IDS_TYPE_ISDN_MP 4136
#define IDS_TYPE_V25B_MP 4137
#define IDS_TYPE_PPP_FR_DIAL_IN_MP 45414
#define IDS_TYPE_PPP_FR_IN_MP 45416

// Makes the interface kinds' strings loadable.
void EnsureInterfacesResources();

// Reads an object that its reader will own: a new object of a class derived
// from pBase (or null, when allowed). A reference to an object read before
// and an object of another class throw CArchiveException; nothing leaks.
CObject* ReadOwnedObject(CArchive& ar, const CRuntimeClass* pBase, bool bNullAllowed);

class CPlugHole : public CObject
{
    DECLARE_DYNAMIC(CPlugHole)

public:
    static constexpr DWORD CurrentVersion = 2;

    CPlugHole();
    explicit CPlugHole(unsigned int slotIndex);
    // Deletes the two packet filters.
    ~CPlugHole() override;

    // The stamp, then the fields; storing writes version 2, loading reads
    // versions 1 and 2 and throws CAppException "CPlugHole Invalid Class
    // Version" for any other before anything changes.
    void Serialize(CArchive& ar) override;

    virtual BOOL IsValid();
    virtual BOOL Validate(CErrorList& errors);
    // The default writer: the interface record and, when disabled, the
    // interface-disabled record; nothing while the write flag is 0.
    virtual int WriteToSRAM(CSRAMFile* pSRAMFile, CRouterDoc* pDoc);
    virtual BOOL IsLAN() = 0;
    virtual BOOL IsMultiAccess();
    virtual BOOL HasInterfaceNumber();
    virtual BOOL IsTopLevel();
    virtual int GetCircuitType() = 0;
    virtual BOOL SupportsBridging();
    virtual BOOL SupportsIPFilters();
    virtual BOOL SupportsIP();
    virtual BOOL SupportsPhaseIV();
    virtual BOOL SupportsOSI();
    virtual BOOL SupportsIPX();
    virtual BOOL IsDialCircuit();
    virtual BOOL SupportsTriggeredRIP();
    virtual BOOL IsPPPLink();
    virtual BOOL CanAddChild();
    virtual BOOL CanDelete();
    virtual CString GetAddButtonText();
    virtual CString GetDeleteButtonText();
    virtual CPlugHole* CreateChild(UINT index, int request, CTreeScratch* pScratch);

    // The child list: array indexes in order, never one twice. The adding
    // operations answer FALSE, changing nothing, for an index already held.
    virtual BOOL AddChildHead(UINT index);
    // After the node at *pPosition; at the tail when that is NULL.
    virtual BOOL InsertChildAfter(POSITION* pPosition, UINT index);
    virtual BOOL AddChild(UINT index);
    virtual BOOL RemoveChild(UINT index);
    // The index at the position (the head when NULL), advancing it.
    virtual UINT GetNextChild(POSITION& position);
    // The index n nodes from the head; NoParentIndex past the end.
    virtual UINT GetChildAt(WORD n);
    // The index at the position (set to the head when NULL), not moving it;
    // NoParentIndex for an empty list.
    virtual UINT GetChildAtPosition(POSITION& position);
    virtual int GetChildCount();
    virtual void RemoveAllChildren();

    virtual int GetSelectedImage() = 0;
    virtual int GetImage() = 0;
    virtual int GetContextMenuIndex() = 0;
    // The type name, then "/<interface number>" when the kind has one.
    virtual CString GetLabel();
    virtual int AcceptDrop(CInterfacesDlg* pDialog, CPlugHole* pDragged, CPlugHole* pDraggedParent);
    virtual BOOL OnDelete(CInterfacesDlg* pDialog, CPlugHole* pParent, BOOL bRealDelete);
    virtual BOOL CanDrag();
    virtual BOOL CanAcceptDrop(CPlugHole* pDragged);
    virtual BOOL GetDropPrompt(CPlugHole* pDragged, CString& text);
    // BOOTP loading: the base ignores it.
    virtual BOOL SupportsBootpLoad();
    virtual const CIPAddress& GetBootpLoadAddress();
    virtual void SetBootpLoadAddress(CIPAddress address);
    virtual BOOL IsBootpLoadEnabled();
    virtual void EnableBootpLoad(BOOL bEnable);
    // LAN kinds: the router MAC with the slot index added to its last byte;
    // BOOTP-loaded lines: 80-00 and the four bytes of the load address.
    virtual CMACAddress GetMACAddress();
    virtual CPlugHole* ConvertToMultilink();
    virtual CPlugHole* ConvertToBundleMember();
    virtual BOOL CanFormMultilinkBundle();
    virtual BOOL CanJoinMultilinkBundle();
    virtual BOOL IsMultilinkBundle();
    virtual BOOL IsWANRestoralPrimary();
    virtual BOOL IsWANRestoralSecondary();
    virtual CPlugHole* ConvertToWANRestoralSecondary();
    virtual BOOL IsCircuit();
    virtual UINT GetParentIndex();
    // The parent's interface number; NoParentIndex under a heading, without
    // a parent or when the parent has no number.
    virtual UINT GetParentInterfaceNumber();
    virtual void SetParentIndex(UINT index);
    // A new object of the same class with every setting copied.
    virtual CPlugHole* Clone() = 0;
    virtual CPlugHole* ConvertToStandalone();
    // Copies the CPlugHole part; the child indexes are added to this one's.
    virtual void CopyFrom(CPlugHole* pSource);
    virtual void AddPages(CPropertySheet* pSheet) = 0;
    virtual CPlugHoleArray* GetOwnerArray();
    virtual void SetOwnerArray(CPlugHoleArray* pArray);
    virtual int GetSRAMDatalinkNumber() = 0;
    virtual int GetSRAMHardwareType() = 0;
    virtual UINT GetTypeNameID() = 0;
    virtual int GetKind();
    virtual UINT GetChannelCount() = 0;
    virtual CChannelInfo* GetChannelInfo(int index) = 0;
    // "PlugHole", the clipboard format of copied plugholes.
    virtual const CString& GetClipboardFormatName();

    // Stores the document and hands it to every channel bundle.
    void SetDocument(CRouterDoc* pDoc);
    // The count of numbered entries before this one in the owner array.
    UINT GetInterfaceNumber();
    // Adds "<label padded to 22> <text>" at the level.
    void AddError(CErrorList* pErrors, int level, CString text);

    UINT GetSlotIndex() const { return m_nSlotIndex; }
    void SetSlotIndex(UINT index) { m_nSlotIndex = index; }
    CPlugholeModel* GetPlugholeModel() const { return m_pPlugholeModel; }
    void SetPlugholeModel(CPlugholeModel* pModel) { m_pPlugholeModel = pModel; }
    CRouterDoc* GetDocument() const { return m_pDocument; }
    CTreeScratch* GetTreeScratch() const { return m_pTreeScratch; }
    void SetTreeScratch(CTreeScratch* pScratch) { m_pTreeScratch = pScratch; }
    CString GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }
    BOOL IsEnabled() const { return m_bEnabled; }
    void SetEnabled(BOOL bEnabled) { m_bEnabled = bEnabled ? TRUE : FALSE; }
    BOOL GetWriteFlag() const { return m_bWrite; }
    void SetWriteFlag(BOOL bWrite) { m_bWrite = bWrite ? TRUE : FALSE; }
    POSITION GetFirstChildPosition() const { return m_Children.GetHeadPosition(); }
    // The child index at the position, advancing it; NoParentIndex and a
    // null position for an empty list.
    UINT GetNextChildIndex(POSITION& position);

    // Fields read by the editor core and the protocol editors.
    UINT m_nSlotIndex;
    UINT m_nParentIndex;
    CList<UINT, UINT> m_Children;
    // The input and output IP packet filters, owned; null when none.
    CIPPacketFilter* m_pIPFilter1;
    CIPPacketFilter* m_pIPFilter2;

protected:
    // Both flags 1, both indexes 65535, no description, children or
    // pointers.
    void InitMembers();
    void StoreV2(CArchive& ar);
    void LoadV1(CArchive& ar);
    void LoadV2(CArchive& ar);

    CClassVersion m_Version{CurrentVersion};
    BYTE m_bWrite;
    CString m_strName;
    BYTE m_bEnabled;
    CPlugholeModel* m_pPlugholeModel;
    CPlugHoleArray* m_pOwnerArray;
    CRouterDoc* m_pDocument;
    CTreeScratch* m_pTreeScratch;
};

// A plughole that owns one channel bundle: the base of almost every kind.
class CSinglePlugHole : public CPlugHole
{
    DECLARE_DYNAMIC(CSinglePlugHole)

public:
    static constexpr DWORD CurrentVersion = 1;

    CSinglePlugHole();
    explicit CSinglePlugHole(unsigned int slotIndex);
    // Deletes the channel bundle.
    ~CSinglePlugHole() override;

    // The stamp (version 1), the bundle in place, then the CPlugHole part.
    // A BOOTP load address that an older bundle still carries moves into
    // kinds that load by BOOTP.
    void Serialize(CArchive& ar) override;

    int WriteToSRAM(CSRAMFile* pSRAMFile, CRouterDoc* pDoc) override;
    BOOL IsLAN() override;
    BOOL CanDrag() override;
    UINT GetChannelCount() override;
    // The bundle, whatever the index.
    CChannelInfo* GetChannelInfo(int index) override;

    // The kind's defaults; nothing here.
    virtual void Initialize();
    // Assigns the source's bundle into this one's when both have one, then
    // copies the CPlugHole part.
    virtual void CopySettings(CSinglePlugHole* pSource);

    // Takes ownership of the bundle (the previous one is deleted).
    void SetChannelInfo(CChannelInfo* pInfo);
    void DeleteChannelInfo();

protected:
    void LoadV1(CArchive& ar);

    CChannelInfo* m_pChannelInfo = NULL;
};

// The empty slot of an array entry.
class CNullPlugHole : public CPlugHole
{
    DECLARE_SERIAL(CNullPlugHole)

public:
    static constexpr DWORD CurrentVersion = 1;

    CNullPlugHole();
    explicit CNullPlugHole(UINT slotIndex);

    // Its own stamp (version 1), then the CPlugHole part.
    void Serialize(CArchive& ar) override;

    BOOL IsValid() override;
    int WriteToSRAM(CSRAMFile* pSRAMFile, CRouterDoc* pDoc) override;
    BOOL IsLAN() override;
    BOOL IsMultiAccess() override;
    BOOL IsTopLevel() override;
    BOOL SupportsBridging() override;
    BOOL SupportsIP() override;
    BOOL SupportsPhaseIV() override;
    BOOL SupportsOSI() override;
    BOOL SupportsIPX() override;
    BOOL HasInterfaceNumber() override;
    int GetCircuitType() override;
    int GetSelectedImage() override;
    int GetImage() override;
    int GetContextMenuIndex() override;
    void AddPages(CPropertySheet* pSheet) override;
    int GetSRAMDatalinkNumber() override;
    int GetSRAMHardwareType() override;
    UINT GetTypeNameID() override;
    UINT GetChannelCount() override;
    CChannelInfo* GetChannelInfo(int index) override;
    CPlugHole* Clone() override;

protected:
    CClassVersion m_NullVersion{CurrentVersion};
};
