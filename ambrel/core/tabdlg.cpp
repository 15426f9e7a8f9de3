#include "ambrel/core/tabdlg.h"

#include "ambrel/system/systemresource.h"

// ---------------------------------------------------------------------------
// CTabPage

namespace
{
// The template id, once the sheet's resources are in the chain.
UINT SystemTemplate(UINT nIDTemplate)
{
    EnsureSystemResources();
    return nIDTemplate;
}
} // namespace

IMPLEMENT_DYNAMIC(CTabPage, CEditorPage)

CTabPage::CTabPage(UINT nIDTemplate) : CEditorPage(SystemTemplate(nIDTemplate), 0) {}

// ---------------------------------------------------------------------------
// CTabDlg

IMPLEMENT_DYNAMIC(CTabDlg, CEditorSheet)

CTabDlg::CTabDlg(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CEditorSheet(pszCaption, pParentWnd, iSelectPage)
{
}
