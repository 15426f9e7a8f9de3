// winoxet's own dialog bases: a property sheet that reopens at the page of
// its last OK and gives the focus back to a field after a help request, an
// edit that accepts only the characters of a set (typed or pasted), and the
// property page that validates as soon as one of its fields is left.
#pragma once

#include "platform/afx/afxcoll.h"
#include "platform/ui/controls.h"
#include "platform/ui/propertysheet.h"

class COxetPropertyPage;

class COxetPropertySheet : public CPropertySheet
{
    DECLARE_DYNAMIC(COxetPropertySheet)
public:
    COxetPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);

    // Pages are added here so that they know their sheet.
    void AddPage(COxetPropertyPage* pPage);
    INT_PTR DoModal() override;
    BOOL DestroyWindow() override;
    // Query (TRUE): the index of the page remembered for this sheet class (0
    // when none). Store (FALSE): remembers pClass; returns 0.
    int RememberActivePage(BOOL bQuery, CRuntimeClass* pClass);

    // A control to get the focus back after the next help command.
    CWnd* m_pFocusWnd = NULL;
    // The runtime class of the page active when the window was last destroyed.
    CRuntimeClass* m_pActivePageClass = NULL;

protected:
    afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class COxetEditFiltered : public CEdit
{
public:
    COxetEditFiltered();

    BOOL SubclassEdit(UINT nID, CWnd* pParent);
    // One of the seven preset sets, in accepting mode.
    void SelectFilterSet(int nIndex);
    // Tells the parent (a command with the id and 0x8000) and beeps unless
    // the parent answers -1.
    virtual void OnBadInput();

    CString m_strFilter;
    int m_nFilterMode = 0; // 0 accept the set, 1 refuse it
    CStringArray m_astrFilterSets;

protected:
    // Whether a typed character passes.
    BOOL Accepts(UINT nChar, BOOL bTyped) const;
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnPaste(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class COxetPropertyPage : public CPropertyPage
{
    DECLARE_DYNCREATE(COxetPropertyPage)
public:
    COxetPropertyPage();
    explicit COxetPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);

    void SetNoValidateIds(const CDWordArray& ids);
    BOOL IsNoValidateId(UINT nID) const;
    // Called when one of the page's fields has lost the focus: TRUE only when
    // the page was validated and passed.
    BOOL OnFieldKillFocus(CWnd* pField);

    COxetPropertySheet* m_pSheet = NULL;
    CDWordArray m_adwNoValidateIds;

protected:
    // A data exchange without its checks (the page's own refreshes).
    BOOL UpdateDataNoValidate(BOOL bSaveAndValidate);

    // The system's open-file dialog of a Browse button, without an owner
    // window and with the first filter chosen; the path, or "" when cancelled.
    static CString BrowseForFile(LPCTSTR lpszTitle, LPCTSTR lpszDefExt, LPCTSTR lpszFilter, DWORD dwFlags);

    // Control states: enabled, and shown and enabled together.
    BOOL IsControlEnabled(int nID) const;
    void EnableControl(int nID, BOOL bEnable);
    void ShowControl(int nID, BOOL bShow);
    void SetControlText(int nID, LPCTSTR lpszText);

    // Exchanges of controls that may be disabled: a disabled control shows
    // an empty text, an unchecked box or no chosen radio button, and what it
    // holds when reading is dropped. Each returns TRUE when the value was
    // read from an enabled control (the caller then writes it into its
    // record). A required text that is empty is refused with the message
    // while m_bValidate holds.
    BOOL ExchangeText(CDataExchange* pDX, int nID, CString& value, LPCTSTR lpszRequired = NULL);
    BOOL ExchangeRadio(CDataExchange* pDX, int nID, int& value);
    BOOL ExchangeCheck(CDataExchange* pDX, int nID, BOOL& value);

    BOOL m_bValidate = TRUE;
};
