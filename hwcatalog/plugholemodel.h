// Interface slots of a router model (plugholes): which interface class the
// editor creates for the slot, its label, device registers and connectors, and
// the hardware type that its interface records carry for each kind of datalink.
#pragma once

#include "hwcatalog/inifile.h"

// The kinds of datalink; index of the datalink-number table and of the
// hardware types of a plughole.
enum DATALINK_TYPE : DWORD
{
    PPP = 0,
    RADUROR_SERIAL = 1,
    FRAME_RELAY = 2,
    V25_BIS = 3,
    X25 = 4,
    NO_DATALINK = 5,
    SDLC = 6,
    SDLC_RELAY = 7,
    MULTILINK_PROTOCOL = 8,
    ISDN_BASIC = 9,
    MULTILINK_PPP_DIAL = 10,
    ISDN_E1_PRIMARY = 11,
    ISDN_T1_PRIMARY = 12,
};

// Number of datalink kinds (0 to 12).
constexpr DWORD DATALINK_TYPE_COUNT = 13;

// Connector of a LAN slot: "THICKWIRE", "THINWIRE", "UTP", "AUTOSENSING", and
// 0 for any other text.
enum PLUGHOLE_CONNECTOR_TYPE : DWORD
{
    CONNECTOR_UNKNOWN = 0,
    CONNECTOR_THICKWIRE = 1,
    CONNECTOR_THINWIRE = 2,
    CONNECTOR_UTP = 3,
    CONNECTOR_AUTOSENSING = 4,
};

class AFX_EXT_CLASS CPlugholeModel : public CObject
{
public:
    // Description "Unknown Plughole", class "CPlugHoleEthernet", registers
    // "0000", no redirection, unknown connectors.
    CPlugholeModel();
    // Those values; the description is left empty.
    CPlugholeModel(const CString& className, const CString& csr, const CString& csr2, const CString& intValue,
                   const CString& int2, int redirectPort, PLUGHOLE_CONNECTOR_TYPE frontConnector,
                   PLUGHOLE_CONNECTOR_TYPE backConnector);
    ~CPlugholeModel() override;

    // The name of the interface class the editor creates for the slot.
    virtual LPCTSTR GetClassNameA() const;
    // The hardware type written into the slot's interface record when it runs
    // that kind of datalink.
    virtual DWORD GetSRAMHardwareType(DATALINK_TYPE type) const = 0;

    // Reads the port section and the type section it names.
    void InitFromDefFile(const CIniFile& file, const CString& portSection);

    LPCTSTR GetDescription() const { return m_Description; }
    LPCTSTR GetCsr() const { return m_Csr; }
    LPCTSTR GetCsr2() const { return m_Csr2; }
    LPCTSTR GetInt() const { return m_Int; }
    LPCTSTR GetInt2() const { return m_Int2; }
    BYTE GetRedirectPort() const { return m_RedirectPort; }
    PLUGHOLE_CONNECTOR_TYPE GetFrontPortConnectorType() const { return m_FrontConnectorType; }
    PLUGHOLE_CONNECTOR_TYPE GetBackPortConnectorType() const { return m_BackConnectorType; }

    void SetDescription(CString text) { m_Description = text; }
    void SetClassName(const CString& text) { m_ClassName = text; }
    void SetCsr(CString text) { m_Csr = text; }
    void SetCsr2(CString text) { m_Csr2 = text; }
    void SetInt(CString text) { m_Int = text; }
    void SetInt2(CString text) { m_Int2 = text; }
    void SetRedirectPort(BYTE redirect) { m_RedirectPort = redirect; }
    void SetFrontPortConnectorType(PLUGHOLE_CONNECTOR_TYPE type) { m_FrontConnectorType = type; }
    void SetBackPortConnectorType(PLUGHOLE_CONNECTOR_TYPE type) { m_BackConnectorType = type; }

    // The datalink number of that kind from the process-wide table (as
    // CModelList::GetSRAMDatalinkNumber).
    DWORD GetSRAMDatalinkNumber(DATALINK_TYPE type) const;

protected:
    // The section named by the port section's "Type".
    static CString GetTypeSection(const CIniFile& file, const CString& portSection);

private:
    CString m_Description;
    CString m_ClassName;
    CString m_Csr;
    CString m_Csr2;
    CString m_Int;
    CString m_Int2;
    BYTE m_RedirectPort;
    PLUGHOLE_CONNECTOR_TYPE m_FrontConnectorType;
    PLUGHOLE_CONNECTOR_TYPE m_BackConnectorType;
};

// A slot that always carries one datalink: one hardware type whatever the
// datalink kind asked for ("FixedDatalink" is "Yes").
class AFX_EXT_CLASS CFixedDatalinkPlugholeModel : public CPlugholeModel
{
public:
    CFixedDatalinkPlugholeModel();
    CFixedDatalinkPlugholeModel(const CIniFile& file, const CString& portSection);
    ~CFixedDatalinkPlugholeModel() override;

    DWORD GetSRAMHardwareType(DATALINK_TYPE type) const override;

private:
    DWORD m_SRAMHardwareType;
};

// A serial slot whose datalink the user chooses: one hardware type per
// datalink kind. Kinds the type section does not set (SDLC, SDLC relay and the
// ISDN kinds) answer 0, as does a value outside the datalink kinds.
class AFX_EXT_CLASS CMultiDatalinkPlugholeModel : public CPlugholeModel
{
public:
    CMultiDatalinkPlugholeModel();
    CMultiDatalinkPlugholeModel(const CIniFile& file, const CString& portSection);
    ~CMultiDatalinkPlugholeModel() override;

    DWORD GetSRAMHardwareType(DATALINK_TYPE type) const override;

private:
    DWORD m_SRAMHardwareTypes[DATALINK_TYPE_COUNT];
};
