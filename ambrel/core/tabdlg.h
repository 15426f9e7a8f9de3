// The system settings sheet (CTabDlg) and its page base (CTabPage), on the
// editors' page kit: the sheet has no Apply button, never closes on Enter or
// Escape, and after OK lets every page write what it holds into the
// document's models (ApplyChanges), in page order. The pages edit the models
// directly: each keeps copies of what it shows and writes them back only
// then. A page's template is one of the system sheet's resources.
#pragma once

#include "ambrel/core/pagekit.h"

class CTabPage : public CEditorPage
{
    DECLARE_DYNAMIC(CTabPage)

public:
    explicit CTabPage(UINT nIDTemplate);
    ~CTabPage() override = default;
};

class CTabDlg : public CEditorSheet
{
    DECLARE_DYNAMIC(CTabDlg)

public:
    CTabDlg(LPCTSTR pszCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    ~CTabDlg() override = default;
};
