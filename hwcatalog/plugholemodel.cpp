/*
 * Describes router slots from two sections of the definition file: the port section and the type
 * section its "Type" key names. Both reading constructors call InitFromDefFile first, which fills
 * the label, registers, redirection, connectors and class name. They then read hardware types from
 * the same type section: one "SRAMHardwareType" for a fixed slot, and one number per key of the
 * table below for a multi slot. A slot stores no datalink numbers; GetSRAMDatalinkNumber forwards
 * to the process-wide table that CModelList fills.
 */
#include "hwcatalog/plugholemodel.h"

#include "hwcatalog/definitionvalues.h"
#include "hwcatalog/modellist.h"

#include <cstring>

using hwcatalog_detail::CDefinitionSection;

namespace
{

// The match is exact and case-sensitive, so "utp" or "UTP " maps to CONNECTOR_UNKNOWN.
PLUGHOLE_CONNECTOR_TYPE ConnectorTypeFromText(LPCTSTR text)
{
    static const struct
    {
        const char* text;
        PLUGHOLE_CONNECTOR_TYPE type;
    } connectors[] = {
        {"THICKWIRE", CONNECTOR_THICKWIRE},
        {"THINWIRE", CONNECTOR_THINWIRE},
        {"UTP", CONNECTOR_UTP},
        {"AUTOSENSING", CONNECTOR_AUTOSENSING},
    };
    for (const auto& connector : connectors)
    {
        if (std::strcmp(text, connector.text) == 0)
            return connector.type;
    }
    return CONNECTOR_UNKNOWN;
}

// The hardware-type keys of a multi-datalink type section, in reading order.
const struct
{
    const char* key;
    DATALINK_TYPE type;
} kHardwareTypeKeys[] = {
    {"SRAM_PPP_HW_TYPE", PPP},
    {"SRAM_PSL_HW_Type", RADUROR_SERIAL},
    {"SRAM_FR_HW_TYPE", FRAME_RELAY},
    {"SRAM_V25BIS_HW_TYPE", V25_BIS},
    {"SRAM_X25_HW_TYPE", X25},
    {"SRAM_MP_HW_TYPE", MULTILINK_PROTOCOL},
    {"SRAM_MP_PPP_DIAL_HW_TYPE", MULTILINK_PPP_DIAL},
    {"SRAM_NO_DATALINK_HW_TYPE", NO_DATALINK},
};

} // namespace

// ---------------------------------------------------------------------------
// CPlugholeModel

CPlugholeModel::CPlugholeModel()
    : m_Description("Unknown Plughole"), m_ClassName("CPlugHoleEthernet"), m_Csr("0000"), m_Csr2("0000"),
      m_Int("0000"), m_Int2("0000"), m_RedirectPort(0), m_FrontConnectorType(CONNECTOR_UNKNOWN),
      m_BackConnectorType(CONNECTOR_UNKNOWN)
{
}

// redirectPort is narrowed to a byte, so 256 would be stored as 0.
CPlugholeModel::CPlugholeModel(const CString& className, const CString& csr, const CString& csr2,
                               const CString& intValue, const CString& int2, int redirectPort,
                               PLUGHOLE_CONNECTOR_TYPE frontConnector, PLUGHOLE_CONNECTOR_TYPE backConnector)
    : m_ClassName(className), m_Csr(csr), m_Csr2(csr2), m_Int(intValue), m_Int2(int2),
      m_RedirectPort(static_cast<BYTE>(redirectPort)), m_FrontConnectorType(frontConnector),
      m_BackConnectorType(backConnector)
{
}

CPlugholeModel::~CPlugholeModel() = default;

LPCTSTR CPlugholeModel::GetClassNameA() const
{
    return m_ClassName;
}

void CPlugholeModel::InitFromDefFile(const CIniFile& file, const CString& portSection)
{
    const CDefinitionSection port(file, portSection);
    m_Description = port.Text("Description");
    m_Csr = port.Text("csr");
    m_Csr2 = port.Text("csr2");
    m_Int = port.Text("int");
    m_Int2 = port.Text("int2");
    m_RedirectPort = port.TrueFlag("RedirectPort");
    m_FrontConnectorType = ConnectorTypeFromText(port.Text("FrontConnectorType"));
    m_BackConnectorType = ConnectorTypeFromText(port.Text("BackConnectorType"));

    // The class name comes from the type section, not the port section, so slots that share a type
    // share the interface class.
    m_ClassName = file.GetValue(GetTypeSection(file, portSection), "ClassName");
}

// Reads "Type" on each call. A reading constructor looks it up twice: once inside InitFromDefFile
// and once for the hardware types.
CString CPlugholeModel::GetTypeSection(const CIniFile& file, const CString& portSection)
{
    return file.GetValue(portSection, "Type");
}

DWORD CPlugholeModel::GetSRAMDatalinkNumber(DATALINK_TYPE type) const
{
    return CModelList::GetSRAMDatalinkNumber(type);
}

// ---------------------------------------------------------------------------
// CFixedDatalinkPlugholeModel

CFixedDatalinkPlugholeModel::CFixedDatalinkPlugholeModel()
    : CPlugholeModel("CPlugHoleEthernet", "0", "0", "0", "0", 0, CONNECTOR_UNKNOWN, CONNECTOR_UNKNOWN),
      m_SRAMHardwareType(0)
{
}

// The base is default-constructed first with its placeholder values, and InitFromDefFile then
// overwrites each of its fields.
CFixedDatalinkPlugholeModel::CFixedDatalinkPlugholeModel(const CIniFile& file, const CString& portSection)
    : m_SRAMHardwareType(0)
{
    InitFromDefFile(file, portSection);
    const CDefinitionSection type(file, GetTypeSection(file, portSection));
    m_SRAMHardwareType = type.Number("SRAMHardwareType");
}

CFixedDatalinkPlugholeModel::~CFixedDatalinkPlugholeModel() = default;

// The datalink kind is ignored: every kind gives the one number read.
DWORD CFixedDatalinkPlugholeModel::GetSRAMHardwareType(DATALINK_TYPE) const
{
    return m_SRAMHardwareType;
}

// ---------------------------------------------------------------------------
// CMultiDatalinkPlugholeModel

CMultiDatalinkPlugholeModel::CMultiDatalinkPlugholeModel()
    : CPlugholeModel("CPlugHoleEthernet", "0", "0", "0", "0", 0, CONNECTOR_UNKNOWN, CONNECTOR_UNKNOWN),
      m_SRAMHardwareTypes{}
{
}

// Each key writes the entry indexed by its kind, so "SRAM_X25_HW_TYPE" lands at index 4 whatever
// its place in the key table.
CMultiDatalinkPlugholeModel::CMultiDatalinkPlugholeModel(const CIniFile& file, const CString& portSection)
    : m_SRAMHardwareTypes{}
{
    InitFromDefFile(file, portSection);
    const CDefinitionSection type(file, GetTypeSection(file, portSection));
    for (const auto& hardwareType : kHardwareTypeKeys)
        m_SRAMHardwareTypes[hardwareType.type] = type.Number(hardwareType.key);
}

CMultiDatalinkPlugholeModel::~CMultiDatalinkPlugholeModel() = default;

DWORD CMultiDatalinkPlugholeModel::GetSRAMHardwareType(DATALINK_TYPE type) const
{
    // DATALINK_TYPE is unsigned, so one comparison covers every out-of-range value: 13 or above
    // gives 0.
    return type < DATALINK_TYPE_COUNT ? m_SRAMHardwareTypes[type] : 0;
}
