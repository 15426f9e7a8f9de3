// The interface kinds that the router models name and that the editor core
// converts between. Until each kind's own settings, pages, records and
// archive come, a kind answers with its code, type name, images, circuit type
// and the channel bundle of its medium, so that every router model makes,
// saves, reopens and writes a document.
#pragma once

#include "ambrel/interfaces/plughole.h"
#include "hwcatalog/plugholemodel.h"

// What a kind answers before it is completed.
struct PlugHoleKindTraits
{
    int nKind;
    UINT nTypeNameID;
    int nImage;
    int nSelectedImage;
    int nContextMenu;
    int nCircuitType;
    BOOL bLAN;
    BOOL bTopLevel;
    // The datalink of the interface record, and the one whose hardware type
    // the plughole model gives.
    DATALINK_TYPE datalink;
    DATALINK_TYPE hardwareDatalink;
};

class CKindPlugHole : public CSinglePlugHole
{
    DECLARE_DYNAMIC(CKindPlugHole)

public:
    // The default writer for every kind until its own comes.
    int WriteToSRAM(CSRAMFile* pSRAMFile, CRouterDoc* pDoc) override;
    BOOL IsLAN() override;
    BOOL IsTopLevel() override;
    int GetCircuitType() override;
    int GetSelectedImage() override;
    int GetImage() override;
    int GetContextMenuIndex() override;
    void AddPages(CPropertySheet* pSheet) override;
    int GetSRAMDatalinkNumber() override;
    int GetSRAMHardwareType() override;
    UINT GetTypeNameID() override;
    int GetKind() override;
    // A new object of the same class, settings copied (CopySettings).
    CPlugHole* Clone() override;

protected:
    // The traits are static data of the kind; the kind's bundle is owned.
    CKindPlugHole(const PlugHoleKindTraits& traits, CChannelInfo* pInfo);

    const PlugHoleKindTraits& m_Traits;
};

#define DECLARE_PLUGHOLE_KIND(class_name)                                                                    \
    class class_name : public CKindPlugHole                                                                  \
    {                                                                                                        \
        DECLARE_SERIAL(class_name)                                                                           \
                                                                                                             \
    public:                                                                                                  \
        class_name();                                                                                        \
    };

DECLARE_PLUGHOLE_KIND(CPlugHoleEthernet)
DECLARE_PLUGHOLE_KIND(CPlugHoleFDDI)
DECLARE_PLUGHOLE_KIND(CPlugHoleTokenRing)
DECLARE_PLUGHOLE_KIND(CPlugHoleSerialPPP)
DECLARE_PLUGHOLE_KIND(CPlugHoleSerialPSL)
DECLARE_PLUGHOLE_KIND(CPlugHoleV25B)

class CFrameRelayPVC;

class CPlugHoleSimpleFrameRelay : public CKindPlugHole
{
    DECLARE_SERIAL(CPlugHoleSimpleFrameRelay)

public:
    CPlugHoleSimpleFrameRelay();
    ~CPlugHoleSimpleFrameRelay() override;
    CPlugHole* Clone() override;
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
    // The validity byte from the two indexes.
    void UpdateValidity();

    UINT m_nDLCI = 32767;
    UINT m_nFrameRelayIndex = NoParentIndex; // the Frame Relay interface
    UINT m_nUserIndex = NoParentIndex;       // the plughole that uses it
    BYTE m_bValid = FALSE;
};

// PPP over a Frame Relay PVC, stand-alone.
class CPlugHolePPPFR : public CKindPlugHole
{
    DECLARE_SERIAL(CPlugHolePPPFR)

public:
    CPlugHolePPPFR();
    ~CPlugHolePPPFR() override;
    CPlugHole* Clone() override;
    // Binds a copy of the PVC.
    void AssignPVC(const CFrameRelayPVC& pvc);

    CFrameRelayPVC* m_pPVC = NULL; // owned
};

// PPP over a Frame Relay PVC as a member of a multilink bundle.
class CPlugHolePPPFRInMP : public CKindPlugHole
{
    DECLARE_SERIAL(CPlugHolePPPFRInMP)

public:
    CPlugHolePPPFRInMP();
    CPlugHole* Clone() override;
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

// Settings shared by the bundle and the three multilink kinds of the first
// software generation (serial, ISDN dial and V.25bis dial multilink).
class CMultilinkSettings
{
public:
    virtual ~CMultilinkSettings() = default;

    CMPBandwidthOnDemand& GetBandwidthOnDemand() { return m_BandwidthOnDemand; }
    CGeneralExt& GetGeneralExt() { return m_GeneralExt; }
    CPAP& GetPAP() { return m_PAP; }
    CCHAP& GetCHAP() { return m_CHAP; }
    void SetBundleSettings(CCHAP chap, CPAP pap, CGeneralExt lcp, CMPBandwidthOnDemand bandwidth);
    // Copies the four settings of another holder.
    void CopyBundleSettings(CMultilinkSettings* pSource);

protected:
    CCHAP m_CHAP;
    CPAP m_PAP;
    CGeneralExt m_GeneralExt;
    CMPBandwidthOnDemand m_BandwidthOnDemand;
};

// The multilink bundle, owner of its member links.
class CMPBundleHeader : public CKindPlugHole, public CMultilinkSettings
{
    DECLARE_SERIAL(CMPBundleHeader)

public:
    CMPBundleHeader();
    BOOL IsMultilinkBundle() override { return TRUE; }
    CPlugHole* Clone() override;
};

// A serial line running multilink PPP (first software generation).
class CPlugHoleSerialMP : public CKindPlugHole, public CMultilinkSettings
{
    DECLARE_SERIAL(CPlugHoleSerialMP)

public:
    CPlugHoleSerialMP();
    CPlugHole* Clone() override;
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
