// System settings models: general settings, hub membership and the BOOTP
// relay. Each is a member of the router document, archived with it, edited in
// place by the system settings sheet, validated after its OK and written into
// the configuration image.
#pragma once

#include "common/classversion.h"
#include "common/errorlist.h"
#include "common/ipaddress.h"
#include "common/macaddress.h"
#include "platform/afx/afx.h"

class CSRAMFile;
class CSystemSettingsDoc;

// The router's name, contact, location, console speed, in-band management
// address and default gateway.
class CGeneral : public CObject
{
    DECLARE_SERIAL(CGeneral)

public:
    static constexpr DWORD CurrentVersion = 1;

    // Console speed indexes; any other index counts as 9600.
    enum ConsoleSpeed : int
    {
        SpeedNone = -1,
        SpeedAutobaud = 0,
        Speed300,
        Speed1200,
        Speed2400,
        Speed4800,
        Speed9600,
        Speed19200,
        Speed38400,
    };

    CGeneral();
    ~CGeneral() override = default;

    void SetDefaults();
    void Reset(CSystemSettingsDoc* pDoc);
    void Serialize(CArchive& ar) override;
    // Reports the router hardware address, the in-band pair and the gateway;
    // TRUE when it reported anything.
    BOOL Validate(CSystemSettingsDoc* pDoc, CErrorList& errors);
    int WriteToSRAM(CSRAMFile* pSRAMFile, CSystemSettingsDoc* pDoc) const;

    // The image's version word of a software version text: the last digit
    // before the first '.' in the high byte, the digits after it ORed into
    // the low byte; other characters are skipped, a second '.' ends the walk.
    static WORD VersionWord(const CString& version);
    // raw_baud of a console speed index.
    static DWORD BaudRate(int speedIndex);

    BYTE m_bValid = FALSE;
    CClassVersion m_Version{CurrentVersion};
    BYTE m_bInUse = TRUE;
    BYTE m_bBridgeOnly = FALSE;
    int m_nConsoleSpeed = Speed9600;
    CString m_strRouterName;
    CString m_strContactName;
    CString m_strLocation;
    BYTE m_bGatewayConfigured = FALSE;
    CIPAddressMask m_InBandAddressMask;
    BYTE m_nInBandInterface = 0;
    CIPAddress m_DefaultGateway;
    CIPAddress m_RouteDestination;
    CIPAddress m_RouteMask;
    BYTE m_nRouteHopCount = 0; // not archived
    CMACAddress m_RouterHardwareAddress;
};

// Membership of a hub chassis and the out-of-band management address.
class CHubMembership : public CObject
{
    DECLARE_SERIAL(CHubMembership)

public:
    static constexpr DWORD CurrentVersion = 1;

    enum HubType : int
    {
        HubNone = -1,
        HubWexbay = 0,
        HubSolobay,
        HubWexlet,
        HubStackable,
    };

    enum ConnectorPosition : int
    {
        ConnectorNone = -1,
        ConnectorFront = 0,
        ConnectorBack,
    };

    CHubMembership();
    ~CHubMembership() override = default;

    void SetDefaults();
    void Reset(CSystemSettingsDoc* pDoc);
    void Serialize(CArchive& ar) override;
    BOOL Validate(CSystemSettingsDoc* pDoc, CErrorList& errors);
    int WriteToSRAM(CSRAMFile* pSRAMFile, CSystemSettingsDoc* pDoc) const;

    BYTE m_bValid = FALSE;
    CClassVersion m_Version{CurrentVersion};
    BYTE m_bInUse = TRUE;
    BYTE m_bOutOfBandConfigured = FALSE;
    CIPAddress m_OutOfBandAddress;
    BYTE m_nHubInterface = 255; // none
    BYTE m_bHubMember = FALSE;
    int m_nHubType = HubNone;
    int m_nConnectorPosition = ConnectorNone;
};

// The router's BOOTP relay.
class CBootpForwarding : public CObject
{
    DECLARE_SERIAL(CBootpForwarding)

public:
    static constexpr DWORD CurrentVersion = 1;

    CBootpForwarding();
    ~CBootpForwarding() override;

    void SetDefaults();
    void Reset(CSystemSettingsDoc* pDoc);
    void Serialize(CArchive& ar) override;
    BOOL Validate(CSystemSettingsDoc* pDoc, CErrorList& errors);
    int WriteToSRAM(CSRAMFile* pSRAMFile, CSystemSettingsDoc* pDoc) const;

    // Appends the address (the list owns it); returns its index.
    INT_PTR AddServerAddress(CIPAddress* address) { return m_ServerAddresses.Add(address); }
    void RemoveAllServerAddresses();
    INT_PTR GetServerAddressCount() const { return m_ServerAddresses.GetSize(); }
    CIPAddress* GetServerAddress(INT_PTR index) const
    {
        return static_cast<CIPAddress*>(m_ServerAddresses.GetAt(index));
    }

    BYTE m_bValid = FALSE;
    CClassVersion m_Version{CurrentVersion};
    BYTE m_bRelayEnabled = FALSE;
    BYTE m_bInUse = TRUE;
    WORD m_nMaximumHops = 4;
    WORD m_nRetryTimer = 0;     // seconds
    CObArray m_ServerAddresses; // of CIPAddress, owned
};
