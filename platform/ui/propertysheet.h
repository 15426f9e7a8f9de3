// Property sheets: a window with a tab per page and OK, Cancel, Apply Now and
// Help buttons; each page is a child dialog from its own template.
//
// A page's window is created the first time the page is shown. Changing the
// page asks the page being left (OnKillActive, by default its data exchange
// with checks) and keeps it when it refuses; the page shown gets OnSetActive.
// OK asks the active page the same way, then applies every page that was
// created (OnApply) and closes; Cancel asks the active page (OnQueryCancel),
// resets the created pages (OnReset) and closes. Enter presses OK and Escape
// Cancel through the sheet's PreTranslateMessage.
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

#include <memory>
#include <vector>

class QRect;

#define PSH_DEFAULT 0x00000000
#define PSH_PROPTITLE 0x00000001
#define PSH_USEHICON 0x00000002
#define PSH_USEICONID 0x00000004
#define PSH_PROPSHEETPAGE 0x00000008
#define PSH_WIZARD 0x00000020
#define PSH_USEPSTARTPAGE 0x00000040
#define PSH_NOAPPLYNOW 0x00000080
#define PSH_USECALLBACK 0x00000100
#define PSH_HASHELP 0x00000200
#define PSH_MODELESS 0x00000400

#define PSP_DEFAULT 0x00000000
#define PSP_DLGINDIRECT 0x00000001
#define PSP_USEHICON 0x00000002
#define PSP_USEICONID 0x00000004
#define PSP_USETITLE 0x00000008
#define PSP_RTLREADING 0x00000010
#define PSP_HASHELP 0x00000020

#define PSN_FIRST (0U - 200U)
#define PSN_SETACTIVE (PSN_FIRST - 0)
#define PSN_KILLACTIVE (PSN_FIRST - 1)
#define PSN_APPLY (PSN_FIRST - 2)
#define PSN_RESET (PSN_FIRST - 3)
#define PSN_HELP (PSN_FIRST - 5)
#define PSN_WIZBACK (PSN_FIRST - 6)
#define PSN_WIZNEXT (PSN_FIRST - 7)
#define PSN_WIZFINISH (PSN_FIRST - 8)
#define PSN_QUERYCANCEL (PSN_FIRST - 9)

#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1
#define PSNRET_INVALID_NOCHANGEPAGE 2

#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6

struct PROPSHEETHEADER
{
    DWORD dwSize = sizeof(PROPSHEETHEADER);
    DWORD dwFlags = PSH_DEFAULT;
    HWND hwndParent = nullptr;
    LPCTSTR pszCaption = nullptr;
    UINT nPages = 0;
    UINT nStartPage = 0;
};

struct PROPSHEETPAGE
{
    DWORD dwSize = sizeof(PROPSHEETPAGE);
    DWORD dwFlags = PSP_DEFAULT;
    LPCTSTR pszTemplate = nullptr;
    LPCTSTR pszTitle = nullptr;
    LPARAM lParam = 0;
};

struct PSHNOTIFY
{
    NMHDR hdr;
    LPARAM lParam;
};

class CPropertySheet;

// Whether pages get a Help button (set by the application when it has help).
AFX_EXT_API void AfxSetHelpEnabled(BOOL bEnabled);
AFX_EXT_API BOOL AfxHelpEnabled();

class AFX_EXT_CLASS CPropertyPage : public CDialog
{
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    explicit CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);
    ~CPropertyPage() override;
    void Construct(UINT nIDTemplate, UINT nIDCaption = 0);
    void Construct(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);

    PROPSHEETPAGE m_psp;

    // Enables the sheet's Apply Now button while any page is modified.
    void SetModified(BOOL bChanged = TRUE);
    BOOL IsModified() const { return m_bModified; }
    // OK becomes Close and Cancel is disabled.
    void CancelToClose();

    // The page is shown: TRUE to show it. The default fills the controls
    // again on every activation but the first.
    virtual BOOL OnSetActive();
    // The page is left or OK pressed: FALSE keeps the page. The default reads
    // the controls with their checks.
    virtual BOOL OnKillActive();
    virtual void OnOK();
    virtual void OnCancel();
    // OK or Apply Now: FALSE keeps the sheet open on this page. The default
    // calls OnOK.
    virtual BOOL OnApply();
    // Cancel: the default calls OnCancel.
    virtual void OnReset();
    // Cancel was pressed: FALSE refuses to close.
    virtual BOOL OnQueryCancel();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The page's tab text.
    CString GetTitle() const;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    CPropertySheet* GetParentSheet() const { return m_pSheet; }

    CString m_strCaption;
    BOOL m_bFirstSetActive = TRUE;
    BOOL m_bModified = FALSE;

private:
    friend class CPropertySheet;
    CPropertySheet* m_pSheet = nullptr;
};

class AFX_EXT_CLASS CPropertySheet : public CWnd
{
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    ~CPropertySheet() override;
    void Construct(UINT nIDCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    void Construct(LPCTSTR pszCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);

    PROPSHEETHEADER m_psh;

    // Runs the sheet; IDOK or IDCANCEL (-1 without pages).
    virtual INT_PTR DoModal();
    // Modeless: OK and Cancel destroy the window.
    virtual BOOL Create(CWnd* pParentWnd = NULL, DWORD dwStyle = static_cast<DWORD>(-1), DWORD dwExStyle = 0);

    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const;
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage);
    // The page shown (after the sheet closed: the one shown last).
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // Changes the page as the user would (the page left may refuse).
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);
    CTabCtrl* GetTabControl() const;
    // Presses OK, Cancel, Apply Now or Help (PSBTN_...).
    void PressButton(int nButton);
    void EndDialog(int nEndID);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    virtual BOOL OnInitDialog();

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

    CString m_strCaption;
    CWnd* m_pParentWnd = nullptr;
    BOOL m_bModeless = FALSE;

    DECLARE_MESSAGE_MAP()

private:
    friend class CPropertyPage;
    BOOL CreateSheetWindow(CWnd* pParentWnd, bool modal);
    // Creates the page's window when needed and shows it (PSN_SETACTIVE).
    BOOL ActivatePage(int nPage);
    BOOL KillActivePage();
    LRESULT NotifyPage(CPropertyPage* pPage, UINT nCode);
    void OnSheetOK();
    void OnSheetCancel();
    BOOL OnSheetApply();
    void OnSheetHelp();
    void EndSheet(int nResult);
    void UpdateApplyButton();
    QRect PageArea() const;

    std::vector<CPropertyPage*> m_pages;
    CPropertyPage* m_pActivePage = nullptr;
    int m_nLastActiveIndex = 0;
};
