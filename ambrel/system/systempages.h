// The single-record pages of the system settings sheet: General Information,
// Hub and System Time. Each copies what it shows from the document's models
// and writes it back only in ApplyChanges, after the sheet's OK.
#pragma once

#include "ambrel/core/tabdlg.h"
#include "controls/addressedit.h"
#include "controls/editfiltered.h"

class CGeneral;
class CHubMembership;
class CRouterDoc;
class CRouterModel;
class CSystemDayTime;
class CHubTabPg;

// TRUE for the texts of an address that was not entered: empty, "0.0.0.0"
// or "..." (the text of an empty address edit).
BOOL IsEmptyAddressText(const CString& text);
// The class mask of an address text by its first number: below 128
// "255.0.0.0", below 192 "255.255.0.0", else "255.255.255.0".
CString ClassMaskText(const CString& address);
// The first number of an address text (0 when there is none).
int FirstOctet(const CString& address);

class CGeneralTabpg : public CTabPage
{
    DECLARE_DYNAMIC(CGeneralTabpg)

public:
    // Answer bits of CIPGeneral::CheckInBandAddressChange.
    enum : int
    {
        AddressInUse = 1,
        MaximumAddresses = 2,
        MoveUnusedAddress = 4,
        ReplaceUnusedAddress = 8,
        RemovePreviousAddress = 16,
        InterfaceTooLarge = 32,
        NullInterfaceAddress = 64,
    };

    CGeneralTabpg(CRouterDoc* pDoc, CHubTabPg* pHubPage);
    ~CGeneralTabpg() override = default;

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    void ApplyChanges() override;
    // Writes a mask into the mask edit when the address was changed: the
    // mask of an IP channel that carries the address, else the class mask
    // while the mask is empty.
    void SuggestMask();

    CString m_strRouterHardwareAddress;
    CString m_strInBandAddress;
    CString m_strInBandMask;
    CString m_strDefaultGateway;
    CString m_strInterfaceNumber;
    CMacEdit m_HardwareAddressEdit;
    CIpEdit m_AddressEdit;
    CIpEdit m_MaskEdit;
    CIpEdit m_GatewayEdit;
    CEditFiltered m_InterfaceEdit;
    int m_nConsoleSpeed = -1;
    CString m_strContact;
    CString m_strLocation;
    int m_bBridgeOnly = FALSE;
    UINT m_nInterfaceNumber = 0;
    CGeneral* m_pGeneral;
    CRouterDoc* m_pDocument;
    CHubTabPg* m_pHubPage;
    BOOL m_bAddressEdited = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnBridgeOnly();
    afx_msg void OnAddressChange();
    afx_msg void OnAddressKillFocus();

    DECLARE_MESSAGE_MAP()

private:
    void CopyFromModel();
    // The answers of the IP model about the in-band address; FALSE keeps the
    // user on the page.
    BOOL CheckWithIPModel();
    // A message box with OK, then the focus on the control; FALSE.
    BOOL Refuse(const CString& message, int nIDFocus);
};

class CHubTabPg : public CTabPage
{
    DECLARE_DYNAMIC(CHubTabPg)

public:
    CHubTabPg(CRouterDoc* pDoc, CTabDlg* pSheet);
    ~CHubTabPg() override = default;

    BOOL OnInitDialog() override;
    void ApplyChanges() override;

    // The hub type of a list text (-1 when none matches) and the text of a
    // hub type.
    static int HubTypeOfText(const CString& text);
    static CString TextOfHubType(int nHubType);
    // The router model's redirect port in that chassis; -1 for none.
    int RedirectPort(int nHubType) const;

    CString m_strOutOfBandAddress;
    CIpEdit m_AddressEdit;
    int m_bHubMember = FALSE;
    int m_nConnectorPosition = -1;
    int m_nHubType = -1;
    int m_nHubInterface = 255;
    CHubMembership* m_pHubMembership;
    CRouterDoc* m_pDocument;
    CRouterModel* m_pRouterModel;
    CTabDlg* m_pSheet;
    // The General page, whose in-band address must differ from this page's.
    class CGeneralTabpg* m_pGeneralPage = NULL;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnHubMember();
    afx_msg void OnHubTypeChange();

    DECLARE_MESSAGE_MAP()

private:
    void EnableSetUp(BOOL bEnable);
};

class CSystemTimeTabpg : public CTabPage
{
    DECLARE_DYNAMIC(CSystemTimeTabpg)

public:
    explicit CSystemTimeTabpg(CSystemDayTime* pModel);
    ~CSystemTimeTabpg() override = default;

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    void ApplyChanges() override;

    CString m_strTimeHost;
    CIpEdit m_HostEdit;
    CString m_strOffset;
    int m_bUpdatesEnabled = FALSE;
    int m_nInterval = -1;
    UINT m_nHours = 0;
    UINT m_nMinutes = 0;
    int m_nSign = 0; // 0 plus, 1 minus
    CSystemDayTime* m_pModel;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnUpdatesEnabled();
    afx_msg void OnOffsetKillFocus();

    DECLARE_MESSAGE_MAP()

private:
    void EnableTimeControls(BOOL bEnable);
};
