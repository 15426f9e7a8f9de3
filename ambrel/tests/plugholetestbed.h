// The test bed of the interface kinds: a test kind (a single plughole whose
// test bundle holds an IP channel array, answering as the test sets), and a
// recording double of the Interfaces dialog that keeps its working array as
// the dialog does. Tests of kinds, pages and tree effects use it until the
// Interfaces editor exists.
#pragma once

#include "ambrel/interfaces/plugholearray.h"
#include "ambrel/protocols/protocolmodels.h"

#include <string>
#include <vector>

namespace plugholetest
{
// A bundle holding an IP channel array and nothing else.
class CTestChannelInfo : public CChannelInfo
{
    DECLARE_DYNCREATE(CTestChannelInfo)

public:
    CTestChannelInfo();
    CChannelInfo* Clone() override;
    // The channels, for tests that fill them.
    CIPChannelArray& Channels() { return *m_pIPChannels; }
};

// A single plughole whose answers the test sets. It loads by BOOTP when
// m_bBootp is set (keeping the address and flag), and it is stored and
// loaded by class name like every kind.
class CTestPlugHole : public CSinglePlugHole
{
    DECLARE_SERIAL(CTestPlugHole)

public:
    CTestPlugHole();
    explicit CTestPlugHole(UINT slotIndex);

    // The default writer, as the kinds' writers begin.
    int WriteToSRAM(CSRAMFile* pSRAMFile, CRouterDoc* pDoc) override { return CPlugHole::WriteToSRAM(pSRAMFile, pDoc); }
    BOOL IsLAN() override { return m_bLAN; }
    BOOL IsTopLevel() override { return m_bTopLevel; }
    BOOL HasInterfaceNumber() override { return m_bHasNumber; }
    BOOL SupportsIP() override { return m_bIP; }
    BOOL IsMultilinkBundle() override { return m_bBundle; }
    BOOL IsWANRestoralPrimary() override { return m_bRestoralPrimary; }
    BOOL IsValid() override;
    int GetCircuitType() override { return CircuitLAN; }
    int GetSelectedImage() override { return 3; }
    int GetImage() override { return 2; }
    int GetContextMenuIndex() override { return 11; }
    void AddPages(CPropertySheet*) override {}
    int GetSRAMDatalinkNumber() override { return m_nDatalink; }
    int GetSRAMHardwareType() override { return m_nHardwareType; }
    UINT GetTypeNameID() override { return m_nTypeNameID; }
    int GetKind() override { return m_nKind; }
    UINT GetChannelCount() override { return m_nChannels; }
    CPlugHole* Clone() override;
    CPlugHole* ConvertToStandalone() override;

    BOOL SupportsBootpLoad() override { return m_bBootp; }
    const CIPAddress& GetBootpLoadAddress() override;
    void SetBootpLoadAddress(CIPAddress address) override;
    BOOL IsBootpLoadEnabled() override;
    void EnableBootpLoad(BOOL bEnable) override;

    CTestChannelInfo& Bundle() { return *static_cast<CTestChannelInfo*>(GetChannelInfo(0)); }
    // Copies the answers of another test plughole.
    void CopyAnswers(const CTestPlugHole& source);

    BOOL m_bLAN = TRUE;
    BOOL m_bTopLevel = TRUE;
    BOOL m_bHasNumber = TRUE;
    BOOL m_bIP = TRUE;
    BOOL m_bBootp = FALSE;
    BOOL m_bBundle = FALSE;
    BOOL m_bRestoralPrimary = FALSE;
    BOOL m_bValid = TRUE;
    int m_nKind = KindEmpty;
    UINT m_nTypeNameID = IDS_TYPE_ETHERNET;
    int m_nDatalink = 5;
    int m_nHardwareType = 7;
    UINT m_nChannels = 1;
    // Counts IsValid calls.
    int m_nValidCalls = 0;
    // What a stand-alone conversion gives: a clone (default) or nothing.
    bool m_bConvertible = true;

private:
    CIPAddress m_BootpAddress;
    BOOL m_bBootpEnabled = FALSE;
};

// The Interfaces dialog's double: records every service call in order and
// keeps the working array as the dialog does (an inserted plughole takes
// the entry of its slot index).
class CRecordingInterfacesDlg : public CInterfacesDlg
{
public:
    void InsertTreeItem(CPlugHole* pPlugHole, CPlugHole* pParent) override;
    void InsertTreeItemAfter(CPlugHole* pPlugHole, CPlugHole* pParent, CPlugHole* pAfter) override;
    void DeleteTreeItem(CPlugHole* pPlugHole, CPlugHole* pParent) override;
    CPlugHole* GetInterfacesHeader() override;
    CPlugHole* GetMultilinkHeader() override;
    void RefreshAllLabels() override;

    // "Name" of a plughole in the records: "slot <index>", or the heading.
    static std::string Name(CPlugHole* pPlugHole);

    std::vector<std::string> m_calls;
};
} // namespace plugholetest
