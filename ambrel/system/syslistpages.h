// The list pages of the system settings sheet: BOOTP Relay (server
// addresses), SNMP (communities and their trap hosts), Users and BOOTP
// EasyStart (remote loading per interface).
//
// The first three work on copies of the model's list elements: an item whose
// name is being edited must have a name that is neither empty nor another
// item's before the user moves on, new items get numbered default names,
// and ApplyChanges hands the copies to the model. A page destroyed without
// ApplyChanges deletes its copies.
#pragma once

#include "ambrel/core/listpagemodel.h"
#include "ambrel/core/tabdlg.h"
#include "common/ipaddress.h"
#include "controls/addressedit.h"
#include "controls/editfiltered.h"
#include "controls/listctrlex.h"

#include <vector>

class CBootpForwarding;
class CRouterDoc;
class CSNMP;
class CSNMPCommunity;
class CUserData;
class CUsers;

// Marks the page's own changes of control texts for its lifetime, so that
// the page's change handlers leave them alone.
class CPageTextChange
{
public:
    explicit CPageTextChange(BOOL& bFlag) : m_bFlag(bFlag), m_bPrevious(bFlag) { m_bFlag = TRUE; }
    ~CPageTextChange() { m_bFlag = m_bPrevious; }
    CPageTextChange(const CPageTextChange&) = delete;
    CPageTextChange& operator=(const CPageTextChange&) = delete;

private:
    BOOL& m_bFlag;
    BOOL m_bPrevious;
};

class CBootpTabPg : public CTabPage
{
    DECLARE_DYNAMIC(CBootpTabPg)

public:
    explicit CBootpTabPg(CBootpForwarding* pModel);
    ~CBootpTabPg() override;

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    void ApplyChanges() override;

    CListPageModel<CIPAddress> m_Addresses;
    CIpEdit m_AddressEdit;
    int m_bEnabled = FALSE;
    UINT m_nMaximumHops = 0;
    UINT m_nRetryTimer = 0;
    CString m_strAddress;
    int m_nEditing = -1;
    CBootpForwarding* m_pModel;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnNewAddress();
    afx_msg void OnDelete();
    afx_msg void OnSelectionChange();
    afx_msg void OnAddressChange();

    DECLARE_MESSAGE_MAP()

private:
    // The check of the entry being edited; FALSE after its message.
    BOOL CheckName();
    void EnableAddressControls(BOOL bEnable);
};

class CSNMPTabpg : public CTabPage
{
    DECLARE_DYNAMIC(CSNMPTabpg)

public:
    static constexpr int MaximumCommunities = 254;
    static constexpr int MaximumTrapAddresses = 254;

    explicit CSNMPTabpg(CSNMP* pModel);
    ~CSNMPTabpg() override;

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    void ApplyChanges() override;

    CListPageModel<CSNMPCommunity> m_Communities;
    CObArray m_TrapAddresses; // of CIPAddressMask: the loaded community's, owned
    int m_nEditingCommunity = -1;
    int m_nEditingAddress = -1;
    int m_nLoadedCommunity = -1;
    CIpEdit m_AddressEdit;
    CIpEdit m_MaskEdit;
    CEditFiltered m_NameEdit;
    CListBoxHScroll m_CommunityList;
    int m_nAccess = 1;
    int m_bEnabled = TRUE;
    CString m_strAddress;
    CString m_strMask;
    CString m_strName;
    BYTE m_nCommunityCount = 0;
    BYTE m_nTrapAddressCount = 0;
    CSNMP* m_pModel;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnNewCommunity();
    afx_msg void OnDeleteCommunity();
    afx_msg void OnCommunitySelection();
    afx_msg void OnNameSetFocus();
    afx_msg void OnNameChange();
    afx_msg void OnAccess(UINT nID);
    afx_msg void OnEnabled();
    afx_msg void OnNewAddress();
    afx_msg void OnDeleteAddress();
    afx_msg void OnAddressSelection();
    afx_msg void OnAddressChange();
    afx_msg void OnMaskChange();
    afx_msg void OnAddressKillFocus();

    DECLARE_MESSAGE_MAP()

private:
    CSNMPCommunity* GetCommunity(INT_PTR index) const;
    CIPAddressMask* GetTrapAddress(INT_PTR index) const
    {
        return static_cast<CIPAddressMask*>(m_TrapAddresses.GetAt(index));
    }
    static BOOL SendsTraps(int nAccess) { return nAccess != 1 && nAccess != 3; }
    // The checks; each returns the id of its message, 0 when it passes.
    UINT CheckName(BOOL bSilent = FALSE);
    UINT CheckWorkingAddresses();
    void LoadTrapAddresses(int nCommunity);
    void StoreBack();
    // Before another community is shown or added: drops the trap addresses
    // of a community that sends no traps, checks the working addresses and
    // a pending rename (a failed address check selects the loaded community
    // again when bReselect), then stores the working addresses back. FALSE
    // after a refusal's message.
    BOOL LeaveLoadedCommunity(BOOL bReselect);
    // The selected trap address takes both edit texts; its index, -1 when
    // none is selected or the page itself changed the text.
    int TakeEditsIntoSelectedPair();
    void DropTrapAddressesOfSilentCommunity();
    void ClearAddressFields();
    void EnableCommunityControls(BOOL bEnable);
    void EnableAddressControls(BOOL bEnable, BOOL bNewAddress);
    void ShowCommunity(int nCommunity);

    // Set while the page itself changes a control's text.
    BOOL m_bShowing = FALSE;
};

class CUserTabpg : public CTabPage
{
    DECLARE_DYNAMIC(CUserTabpg)

public:
    static constexpr int MaximumUsers = 50;

    explicit CUserTabpg(CUsers* pModel);
    ~CUserTabpg() override;

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    void ApplyChanges() override;

    CListPageModel<CUserData> m_Users;
    CEditFiltered m_NameEdit;
    CString m_strName;
    CString m_strPassword;
    CString m_strVerify;
    int m_nAccess = 0;
    int m_bConsoleLogin = FALSE;
    int m_nEditing = -1;
    BOOL m_bAdministratorPresent = FALSE;
    CUsers* m_pModel;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnNewUser();
    afx_msg void OnDelete();
    afx_msg void OnSelectionChange();
    afx_msg void OnNameSetFocus();
    afx_msg void OnPasswordKillFocus();
    afx_msg void OnNameChange();
    afx_msg void OnPasswordChange();
    afx_msg void OnMonitor();
    afx_msg void OnOperator();
    afx_msg void OnAdministrator();
    afx_msg void OnConsoleLogin();

    DECLARE_MESSAGE_MAP()

private:
    CUserData* GetUser(INT_PTR index) const;
    CListBox* List();
    // The selected user takes the access level.
    void OnAccess(int nAccess);
    BOOL CheckName();
    BOOL CheckPassword();
    void EnableUserControls(BOOL bEnable);
    void UpdateConsoleLogin();
    void ShowUser(int nUser);

    // Set while the page itself changes a control's text.
    BOOL m_bShowing = FALSE;
};

// One interface of the EasyStart page.
struct CBootpLoadRow
{
    CString strInterface;
    CIPAddress address;
    BYTE bEnabled = FALSE;
    CString strDescription;
    int nPlugHole = -1;
};

class CBootpTabPage : public CTabPage
{
    DECLARE_DYNAMIC(CBootpTabPage)

public:
    explicit CBootpTabPage(CRouterDoc* pDoc);
    ~CBootpTabPage() override = default;

    BOOL OnInitDialog() override;
    void ApplyChanges() override;

    int m_bEnable = FALSE;
    CString m_strAddress;
    CString m_strDescription;
    CRouterDoc* m_pDocument;
    std::vector<CBootpLoadRow> m_Rows;
    CListCtrlEx m_List;
    CIpEdit m_AddressEdit;
    BOOL m_bEmptyPage = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnItemChanging(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnEnable();
    afx_msg void OnAddressChange();
    afx_msg void OnAddressKillFocus();
    afx_msg void OnDescriptionKillFocus();

    DECLARE_MESSAGE_MAP()

private:
    CBootpLoadRow* SelectedRow();
    void ShowRow(int nRow);
};
