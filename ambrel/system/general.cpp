/*
 * Implements the three system settings models declared beside it. Each has a SetDefaults called by
 * its constructor and by Reset, and a Serialize that checks a version stamp and then exchanges its
 * fields in a fixed order. Validate adds messages to an error list and sets m_bValid to the
 * opposite of its result. WriteToSRAM appends records to the configuration image only when the
 * model is in use. Loading reads into a default-constructed temporary and copies the fields over
 * only after every read has returned, so a read that throws leaves the object as it was.
 */
#include "ambrel/system/general.h"

#include "ambrel/core/archiveform.h"
#include "ambrel/system/systemdocument.h"
#include "sram/sram.h"

IMPLEMENT_SERIAL(CGeneral, CObject, 1)
IMPLEMENT_SERIAL(CHubMembership, CObject, 1)
IMPLEMENT_SERIAL(CBootpForwarding, CObject, 1)

using archiveform::Exchange;

namespace
{
// Copies a pair with the validity it holds (assignment would recompute it).
void CopyPair(CIPAddressMask& target, const CIPAddressMask& source)
{
    // Assignment comes first, then the source's stored status overwrites whatever assignment
    // computed, so the copy is marked valid or invalid exactly as the source was.
    target = source;
    target.SetAddressMaskStatus(source.GetAddressMaskStatus());
}
} // namespace

// ---- CGeneral ----

CGeneral::CGeneral()
{
    SetDefaults();
}

void CGeneral::SetDefaults()
{
    m_bValid = FALSE;
    m_bInUse = TRUE;
    m_bBridgeOnly = FALSE;
    m_nConsoleSpeed = Speed9600;
    m_strRouterName.Empty();
    // The placeholder is not empty, so WriteToSRAM writes it as a contact record until the user
    // replaces or clears it; the same holds for the location below.
    m_strContactName = "[Not Configured]";
    m_strLocation = "[Not Configured]";
    m_bGatewayConfigured = FALSE;
    m_InBandAddressMask.SetAddressMask("0.0.0.0", "0.0.0.0");
    m_nInBandInterface = 0;
    m_DefaultGateway = CString("0.0.0.0");
    m_RouteDestination = CString("0.0.0.0");
    m_RouteMask = CString("0.0.0.0");
    // Serialize does not exchange this field, so a load leaves the current hop count in place and
    // a freshly constructed model writes its static route with 0 hops.
    m_nRouteHopCount = 0;
    m_RouterHardwareAddress.SetMACAddress("00-00-00-00-00-00");
}

void CGeneral::Reset(CSystemSettingsDoc*)
{
    SetDefaults();
}

void CGeneral::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    // The stamp is handled on this object itself, before any field and not on the temporary.
    archiveform::SerializeStamp(ar, m_Version, CurrentVersion, "CGeneral", 1, 1);
    CGeneral loaded;
    // When storing, fields is this object; when loading, it is the temporary, so nothing in this
    // object changes until every Exchange below has returned.
    CGeneral& fields = ar.IsStoring() ? *this : loaded;
    // The exchange order is the archive layout and differs from the declaration order; reordering
    // or inserting a line would read existing archives into the wrong fields.
    Exchange(ar, fields.m_bValid);
    Exchange(ar, fields.m_bInUse);
    Exchange(ar, fields.m_bBridgeOnly);
    Exchange(ar, fields.m_nConsoleSpeed);
    Exchange(ar, fields.m_nInBandInterface);
    Exchange(ar, fields.m_strRouterName);
    Exchange(ar, fields.m_strContactName);
    Exchange(ar, fields.m_strLocation);
    Exchange(ar, fields.m_bGatewayConfigured);
    Exchange(ar, fields.m_InBandAddressMask);
    Exchange(ar, fields.m_DefaultGateway);
    Exchange(ar, fields.m_RouteDestination);
    Exchange(ar, fields.m_RouteMask);
    Exchange(ar, fields.m_RouterHardwareAddress);
    if (ar.IsStoring())
        return;
    m_bValid = loaded.m_bValid;
    m_bInUse = loaded.m_bInUse;
    m_bBridgeOnly = loaded.m_bBridgeOnly;
    m_nConsoleSpeed = loaded.m_nConsoleSpeed;
    m_nInBandInterface = loaded.m_nInBandInterface;
    m_strRouterName = loaded.m_strRouterName;
    m_strContactName = loaded.m_strContactName;
    m_strLocation = loaded.m_strLocation;
    m_bGatewayConfigured = loaded.m_bGatewayConfigured;
    // CopyPair keeps the loaded validity flag rather than one recomputed by assignment.
    CopyPair(m_InBandAddressMask, loaded.m_InBandAddressMask);
    m_DefaultGateway = loaded.m_DefaultGateway;
    m_RouteDestination = loaded.m_RouteDestination;
    m_RouteMask = loaded.m_RouteMask;
    m_RouterHardwareAddress = loaded.m_RouterHardwareAddress;
}

BOOL CGeneral::Validate(CSystemSettingsDoc*, CErrorList& errors)
{
    // Counting from the list's size on entry makes the result reflect only this method's messages,
    // not errors already in the list.
    const INT_PTR before = errors.GetSize();
    CString dashed;
    m_RouterHardwareAddress.GetMACAddressWithDashes(dashed);
    // The all-zero form that SetDefaults sets is rejected as well, so a model left at its defaults
    // always fails this check.
    if (!m_RouterHardwareAddress.GetMACAddressStatus() || dashed == "00-00-00-00-00-00")
        errors.Add("General Tab Page - Router Hardware Address - MAC Address is not valid", CErrorOb::Error);
    if (!m_InBandAddressMask.GetAddressMaskStatus())
        errors.Add("General Tab Page - In Band Management IP Address / Mask is not valid", CErrorOb::Error);
    if (!m_DefaultGateway.ValidateIPAddress())
        errors.Add("General Tab Page - Gateway - IP Address entered is not valid", CErrorOb::Error);
    // TRUE means problems were found; m_bValid holds the opposite.
    const BOOL reported = errors.GetSize() > before;
    m_bValid = !reported;
    return reported;
}

WORD CGeneral::VersionWord(const CString& version)
{
    // Trace for "3.12": '3' sets 0x0300, '.' switches to the low byte, '1' ORs it to 0x0301 and
    // '2' ORs it to 0x0303. For "10.2" the '0' replaces the '1', giving 0x0002. An empty text
    // gives 0.
    WORD word = 0;
    bool afterPoint = false;
    for (int i = 0; i < version.GetLength(); ++i)
    {
        const char character = version[i];
        if (character == '.')
        {
            if (afterPoint)
                break;
            afterPoint = true;
        }
        else if (character >= '0' && character <= '9')
        {
            const WORD digit = static_cast<WORD>(character - '0');
            // Before the point each digit overwrites the whole word, so only the last one
            // survives; after it, digits are ORed together, not added.
            word = afterPoint ? static_cast<WORD>(word | digit) : static_cast<WORD>(digit << 8);
        }
    }
    return word;
}

DWORD CGeneral::BaudRate(int speedIndex)
{
    // Indexed by ConsoleSpeed: index 0 (autobaud) gives a raw rate of 0 and index 5 (Speed9600)
    // gives 9600.
    static const DWORD rates[] = {0, 300, 1200, 2400, 4800, 9600, 19200, 38400};
    if (speedIndex >= 0 && speedIndex < static_cast<int>(std::size(rates)))
        return rates[speedIndex];
    // Out-of-range indexes, SpeedNone among them, fall back to 9600; WriteToSRAM never passes
    // SpeedNone.
    return 9600;
}

int CGeneral::WriteToSRAM(CSRAMFile* pSRAMFile, CSystemSettingsDoc* pDoc) const
{
    // A model not in use adds no record at all, not even the version.
    if (!m_bInUse)
        return 0;
    if (!m_strRouterName.IsEmpty())
    {
        auto* host = new CHOSTRecord;
        host->set_hostname(m_strRouterName);
        pSRAMFile->AddRecord(host);
    }
    auto* version = new CVERSRecord;
    // The version record is written for every model in use; without a document the empty text
    // makes its word 0.
    version->set_version(VersionWord(pDoc != nullptr ? pDoc->GetSoftwareVersion() : CString()));
    pSRAMFile->AddRecord(version);
    if (!m_strContactName.IsEmpty())
    {
        auto* contact = new CCONTACTRecord;
        contact->set_contact(m_strContactName);
        pSRAMFile->AddRecord(contact);
    }
    if (!m_strLocation.IsEmpty())
    {
        auto* location = new CLOCATIONRecord;
        location->set_location(m_strLocation);
        pSRAMFile->AddRecord(location);
    }
    // SpeedNone leaves the console speed out of the image entirely.
    if (m_nConsoleSpeed != SpeedNone)
    {
        auto* baud = new CBAUDRATERecord;
        baud->set_raw_baud(BaudRate(m_nConsoleSpeed));
        pSRAMFile->AddRecord(baud);
    }
    const BOOL inBandValid = m_InBandAddressMask.GetAddressMaskStatus();
    // Bridge and router modes exclude each other: the bridge path returns before any router record
    // is added.
    if (m_bBridgeOnly)
    {
        // A bridge is managed as an IP host: its address and gateway.
        if (inBandValid)
        {
            auto* host = new CIPHOSTRecord;
            host->set_iadd_ifc(m_nInBandInterface);
            host->set_iadd_addr(m_InBandAddressMask.GetIPAddress());
            host->set_iadd_mask(m_InBandAddressMask.GetIPMask());
            pSRAMFile->AddRecord(host);
            // The gateway record needs a valid in-band pair as well as a valid gateway address;
            // m_bGatewayConfigured is not consulted on this path.
            if (m_DefaultGateway.ValidateIPAddress())
            {
                auto* gateway = new CIPHGWADDRRecord;
                gateway->set_defgw_addr(m_DefaultGateway);
                pSRAMFile->AddRecord(gateway);
            }
        }
        return 0;
    }
    // A routing router: the in-band address is its router ID and the gateway
    // a static route (by default the default route).
    if (inBandValid)
    {
        auto* routerID = new CRTIDRecord;
        routerID->set_cfg_ipad(m_InBandAddressMask.GetIPAddress());
        pSRAMFile->AddRecord(routerID);
        // A static route needs the configured flag and all three addresses valid; if any check
        // fails the route is dropped without a message, while the router ID record stays.
        if (m_bGatewayConfigured && m_RouteDestination.ValidateIPAddress() &&
            m_RouteMask.ValidateIPAddress() && m_DefaultGateway.ValidateIPAddress())
        {
            auto* route = new CNETRTRecord;
            route->set_rte_dst(m_RouteDestination);
            route->set_rte_mask(m_RouteMask);
            route->set_rte_via(m_DefaultGateway);
            route->set_rte_hop(m_nRouteHopCount);
            pSRAMFile->AddRecord(route);
        }
    }
    return 0;
}

// ---- CHubMembership ----

CHubMembership::CHubMembership()
{
    SetDefaults();
}

void CHubMembership::SetDefaults()
{
    m_bValid = FALSE;
    m_bInUse = TRUE;
    m_bOutOfBandConfigured = FALSE;
    m_OutOfBandAddress = CString("0.0.0.0");
    m_nHubInterface = 255;
    m_bHubMember = FALSE;
    m_nHubType = HubNone;
    m_nConnectorPosition = ConnectorNone;
}

void CHubMembership::Reset(CSystemSettingsDoc*)
{
    SetDefaults();
}

void CHubMembership::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    archiveform::SerializeStamp(ar, m_Version, CurrentVersion, "CHubMembership", 1, 1);
    CHubMembership loaded;
    CHubMembership& fields = ar.IsStoring() ? *this : loaded;
    Exchange(ar, fields.m_bValid);
    Exchange(ar, fields.m_bInUse);
    Exchange(ar, fields.m_bOutOfBandConfigured);
    // The archive order again differs from the declaration order, so it must not be rearranged.
    Exchange(ar, fields.m_bHubMember);
    Exchange(ar, fields.m_nHubType);
    Exchange(ar, fields.m_nConnectorPosition);
    Exchange(ar, fields.m_nHubInterface);
    Exchange(ar, fields.m_OutOfBandAddress);
    if (ar.IsStoring())
        return;
    m_bValid = loaded.m_bValid;
    m_bInUse = loaded.m_bInUse;
    m_bOutOfBandConfigured = loaded.m_bOutOfBandConfigured;
    m_bHubMember = loaded.m_bHubMember;
    m_nHubType = loaded.m_nHubType;
    m_nConnectorPosition = loaded.m_nConnectorPosition;
    m_nHubInterface = loaded.m_nHubInterface;
    m_OutOfBandAddress = loaded.m_OutOfBandAddress;
}

BOOL CHubMembership::Validate(CSystemSettingsDoc*, CErrorList& errors)
{
    BOOL reported = FALSE;
    // Only a hub member's out-of-band address is checked; a non-member's address is not examined.
    if (m_bHubMember && !m_OutOfBandAddress.ValidateIPAddress())
    {
        errors.Add("Hub Tab Page - Out Band Management - IP Address entered is not valid", CErrorOb::Error);
        reported = TRUE;
    }
    m_bValid = !reported;
    return reported;
}

int CHubMembership::WriteToSRAM(CSRAMFile* pSRAMFile, CSystemSettingsDoc*) const
{
    // The configured flag, not hub membership, decides whether the record is written, and an
    // invalid address is skipped here without any message.
    if (!m_bInUse || !m_bOutOfBandConfigured || !m_OutOfBandAddress.ValidateIPAddress())
        return 0;
    auto* record = new COBM_ADDRRecord;
    record->set_obm_addr(m_OutOfBandAddress);
    pSRAMFile->AddRecord(record);
    return 0;
}

// ---- CBootpForwarding ----

CBootpForwarding::CBootpForwarding()
{
    SetDefaults();
}

CBootpForwarding::~CBootpForwarding()
{
    // The list owns its addresses, so they are deleted along with the model.
    RemoveAllServerAddresses();
}

void CBootpForwarding::SetDefaults()
{
    m_bValid = FALSE;
    m_bRelayEnabled = FALSE;
    m_bInUse = TRUE;
    m_nMaximumHops = 4;
    m_nRetryTimer = 0;
    // Clearing deletes the address objects, so no pointer obtained from GetServerAddress stays
    // usable after SetDefaults or Reset.
    RemoveAllServerAddresses();
}

void CBootpForwarding::Reset(CSystemSettingsDoc*)
{
    SetDefaults();
}

void CBootpForwarding::RemoveAllServerAddresses()
{
    archiveform::DeleteAll(m_ServerAddresses);
}

void CBootpForwarding::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    archiveform::SerializeStamp(ar, m_Version, CurrentVersion, "CBootpForwarding", 1, 1);
    CBootpForwarding loaded;
    CBootpForwarding& fields = ar.IsStoring() ? *this : loaded;
    Exchange(ar, fields.m_bValid);
    Exchange(ar, fields.m_bInUse);
    Exchange(ar, fields.m_bRelayEnabled);
    Exchange(ar, fields.m_nMaximumHops);
    Exchange(ar, fields.m_nRetryTimer);
    // In the archive, the server list follows the scalar fields.
    archiveform::ExchangeList<CIPAddress>(ar, fields.m_ServerAddresses);
    if (ar.IsStoring())
        return;
    m_bValid = loaded.m_bValid;
    m_bInUse = loaded.m_bInUse;
    m_bRelayEnabled = loaded.m_bRelayEnabled;
    m_nMaximumHops = loaded.m_nMaximumHops;
    m_nRetryTimer = loaded.m_nRetryTimer;
    archiveform::TakeElements(m_ServerAddresses, loaded.m_ServerAddresses);
}

BOOL CBootpForwarding::Validate(CSystemSettingsDoc*, CErrorList& errors)
{
    BOOL reported = FALSE;
    // The loop stops at the first bad address, so at most one message is added however many
    // entries are bad.
    for (INT_PTR i = 0; i < GetServerAddressCount(); ++i)
    {
        if (!GetServerAddress(i)->ValidateIPAddress())
        {
            errors.Add("BOOTp Tab Page - Server  IP Address entered is not valid", CErrorOb::Error);
            reported = TRUE;
            break;
        }
    }
    m_bValid = !reported;
    return reported;
}

int CBootpForwarding::WriteToSRAM(CSRAMFile* pSRAMFile, CSystemSettingsDoc*) const
{
    if (!m_bInUse)
        return 0;
    // The relay record depends on relaying being enabled, but the server addresses below are
    // written whenever the model is in use.
    if (m_bRelayEnabled)
    {
        auto* relay = new CBOOTPRecord;
        relay->set_btpc_hops(m_nMaximumHops);
        relay->set_btpc_secs(m_nRetryTimer);
        pSRAMFile->AddRecord(relay);
    }
    for (INT_PTR i = 0; i < GetServerAddressCount(); ++i)
    {
        auto* server = new CBTPADDRecord;
        // One record per server, in list order, after the relay record when there is one.
        server->set_cfg_ipad(*GetServerAddress(i));
        pSRAMFile->AddRecord(server);
    }
    return 0;
}
