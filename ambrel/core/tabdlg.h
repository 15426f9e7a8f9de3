// The system settings sheet (CTabDlg) and its page base (CTabPage). The sheet
// has no Apply button, never closes on Enter or Escape, and after OK lets
// every page write what it holds into the document's models (ApplyChanges),
// in page order. The pages edit the models directly: each keeps copies of
// what it shows and writes them back only then.
#pragma once

#include "platform/ui/ui.h"

class CTabPage : public CPropertyPage
{
    DECLARE_DYNAMIC(CTabPage)

public:
    explicit CTabPage(UINT nIDTemplate);
    ~CTabPage() override = default;

    // Called once for every page after the sheet closed with OK, whether the
    // page was shown or not.
    virtual void ApplyChanges();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CTabDlg : public CPropertySheet
{
    DECLARE_DYNAMIC(CTabDlg)

public:
    CTabDlg(LPCTSTR pszCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    ~CTabDlg() override = default;

    // Runs the sheet without an Apply button; after OK every CTabPage's
    // ApplyChanges runs in page order.
    INT_PTR DoModal() override;
    // Enter and Escape are swallowed: the sheet closes only by its buttons.
    BOOL PreTranslateMessage(MSG* pMsg) override;
};
