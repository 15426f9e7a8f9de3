// The page kit of the editors: a sheet without an Apply button that never
// closes on Enter or Escape and, after OK, lets every page commit what it
// holds (ApplyChanges) in tab order. The system settings sheet (CTabDlg and
// CTabPage) and the protocol editors' sheet (CCustomPropertySheet and
// CCustomPropertyPage) are built on it.
//
// A page edits copies of what it shows and writes them into the models only
// in ApplyChanges, so Cancel leaves the models untouched.
#pragma once

#include "platform/ui/ui.h"

class CEditorPage : public CPropertyPage
{
    DECLARE_DYNAMIC(CEditorPage)

public:
    CEditorPage();
    explicit CEditorPage(UINT nIDTemplate, UINT nIDCaption = 0);
    explicit CEditorPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);
    ~CEditorPage() override = default;

    // Called once for every page after the sheet closed with OK, whether the
    // page was shown or not: a derived page copies its member data into the
    // models.
    virtual void ApplyChanges();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CEditorSheet : public CPropertySheet
{
    DECLARE_DYNAMIC(CEditorSheet)

public:
    explicit CEditorSheet(UINT nIDCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    explicit CEditorSheet(LPCTSTR pszCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    ~CEditorSheet() override = default;

    // Runs the sheet without an Apply button; after OK every CEditorPage's
    // ApplyChanges runs in tab order.
    INT_PTR DoModal() override;
    // Enter and Escape are swallowed: the sheet closes only by its buttons.
    BOOL PreTranslateMessage(MSG* pMsg) override;
};
