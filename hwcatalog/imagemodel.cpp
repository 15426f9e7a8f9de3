/*
 * Fills a CImageModel from its image section by walking two tables that pair a key name with the
 * BYTE member it sets, so one loop per table reads or clears the flags. The reading constructor
 * first runs the default one, which zeroes each flag the tables list. It then reads, through one
 * CDefinitionSection, the version parts, the type, the first table's flags, the two text keys that
 * sit between the tables, and the second table's flags, in that order.
 */
#include "hwcatalog/imagemodel.h"

#include "hwcatalog/definitionvalues.h"

using hwcatalog_detail::CDefinitionSection;

namespace
{

// A key of the image section and the flag it fills. The member is a pointer to member, so
// this->*member writes that byte of whichever object the loop runs on.
struct ImageFlag
{
    const char* key;
    BYTE CImageModel::*member;
};

// The flags before "ISDNSwitchesNotSupported", in reading order.
const ImageFlag kProtocolFlags[] = {
    {"BandwidthReservation", &CImageModel::m_BandwidthReservation},
    {"MACFiltering", &CImageModel::m_MACFiltering},
    {"CoResSNMP", &CImageModel::m_CoResSNMP},
    {"IP", &CImageModel::m_IP},
    {"Chaosnet", &CImageModel::m_Chaosnet},
    {"XeroxPUP", &CImageModel::m_XeroxPUP},
    {"ARP", &CImageModel::m_ARP},
    {"Corvane", &CImageModel::m_Corvane},
    {"XNS", &CImageModel::m_XNS},
    {"Banyan", &CImageModel::m_Banyan},
    {"IPX", &CImageModel::m_IPX},
    {"ISOCLNP", &CImageModel::m_ISOCLNP},
    {"DVMRP", &CImageModel::m_DVMRP},
    {"BGP", &CImageModel::m_BGP},
    {"SNMP", &CImageModel::m_SNMP},
    {"OSPF", &CImageModel::m_OSPF},
    {"ApplePhase1ARP", &CImageModel::m_ApplePhase1ARP},
    {"AppletalkPhase1", &CImageModel::m_AppletalkPhase1},
    {"ApolloDomain", &CImageModel::m_ApolloDomain},
    {"SRBridge", &CImageModel::m_SRBridge},
    {"DomainARP", &CImageModel::m_DomainARP},
    {"SpanningTreeBridge", &CImageModel::m_SpanningTreeBridge},
    {"QMKPIVEL", &CImageModel::m_QMKPIVEL},
    {"SDLCRelay", &CImageModel::m_SDLCRelay},
    {"ApplePhase2ARP", &CImageModel::m_ApplePhase2ARP},
    {"AppletalkPhase2", &CImageModel::m_AppletalkPhase2},
    {"AdaptiveSRTransparent", &CImageModel::m_AdaptiveSRTransparent},
    {"TCPIPHostServices", &CImageModel::m_TCPIPHostServices},
    {"LANNetworkManager", &CImageModel::m_LANNetworkManager},
    {"DatalinkSwitching", &CImageModel::m_DatalinkSwitching},
};

// The flags after "OID", in reading order.
const ImageFlag kFeatureFlags[] = {
    {"IPPacketFiltering", &CImageModel::m_IPPacketFiltering},
    {"TollWise", &CImageModel::m_TollWise},
    {"SvcSupported", &CImageModel::m_SvcSupported},
    {"BundlePHPseudoDevices", &CImageModel::m_BundlePHPseudoDevices},
    {"TriggeredRIP", &CImageModel::m_TriggeredRIP},
    {"Multilink", &CImageModel::m_Multilink},
};

} // namespace

CImageModel::CImageModel()
{
    // Only the flags need clearing here: BYTE members have no initializer, while the CXString
    // members are left to their own constructors.
    for (const auto& flag : kProtocolFlags)
        this->*flag.member = 0;
    for (const auto& flag : kFeatureFlags)
        this->*flag.member = 0;
}

CImageModel::CImageModel(const CIniFile& file, const CString& imageSection) : CImageModel()
{
    const CDefinitionSection image(file, imageSection);
    const CString minorVersion = image.Text("MinorVersion");
    const CString majorVersion = image.Text("MajorVersion");
    // The major part comes first whatever the reading order: MajorVersion "11" and MinorVersion
    // "3" give "11.3". The casts hand Format plain character pointers through its variable
    // arguments.
    m_Version.Format("%s.%s", static_cast<LPCTSTR>(majorVersion), static_cast<LPCTSTR>(minorVersion));
    m_Type = image.Text("Type");
    // Each flag is set from the key named in its table entry. A flag listed in neither table keeps
    // the 0 from the default constructor.
    for (const auto& flag : kProtocolFlags)
        this->*flag.member = image.YesFlag(flag.key);
    // Kept as text rather than as a flag, between the two tables.
    m_ISDNSwitchesNotSupported = image.Text("ISDNSwitchesNotSupported");
    m_OID = image.Text("OID");
    for (const auto& flag : kFeatureFlags)
        this->*flag.member = image.YesFlag(flag.key);
}

CImageModel::~CImageModel() = default;
