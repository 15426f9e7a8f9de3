// A software image that can run on a router model: its version, licence type,
// SNMP object identifier and the protocols and features it offers. The editors
// read the members directly.
#pragma once

#include "hwcatalog/inifile.h"

class AFX_EXT_CLASS CImageModel : public CObject
{
public:
    // Empty texts, every flag 0.
    CImageModel();
    // Reads the image section; every key must be present.
    CImageModel(const CIniFile& file, const CString& imageSection);
    ~CImageModel() override;

    // "MajorVersion" + "." + "MinorVersion".
    CXString m_Version;
    // "Type": the licence type (software edition), e.g. "FULL" or "IP_ONLY".
    CXString m_Type;
    // "OID": the sysObjectID a running router of this image reports.
    CXString m_OID;

    // Feature flags, 1 when the key is exactly "Yes".
    BYTE m_BandwidthReservation;
    BYTE m_MACFiltering;
    BYTE m_CoResSNMP;
    BYTE m_IP;
    BYTE m_Chaosnet;
    BYTE m_XeroxPUP;
    BYTE m_ARP;
    BYTE m_Corvane;
    BYTE m_XNS;
    BYTE m_Banyan;
    BYTE m_IPX;
    BYTE m_ISOCLNP;
    BYTE m_DVMRP;
    BYTE m_BGP;
    BYTE m_SNMP;
    BYTE m_OSPF;
    BYTE m_ApplePhase1ARP;
    BYTE m_AppletalkPhase1;
    BYTE m_ApolloDomain;
    BYTE m_SRBridge;
    BYTE m_DomainARP;
    BYTE m_SpanningTreeBridge;
    BYTE m_QMKPIVEL;
    BYTE m_SDLCRelay;
    BYTE m_ApplePhase2ARP;
    BYTE m_AppletalkPhase2;
    BYTE m_AdaptiveSRTransparent;
    BYTE m_TCPIPHostServices;
    BYTE m_LANNetworkManager;
    BYTE m_DatalinkSwitching;

    // "ISDNSwitchesNotSupported", as written.
    CXString m_ISDNSwitchesNotSupported;

    BYTE m_IPPacketFiltering;
    BYTE m_TollWise;
    BYTE m_SvcSupported;
    BYTE m_BundlePHPseudoDevices;
    BYTE m_TriggeredRIP;
    BYTE m_Multilink;
};
