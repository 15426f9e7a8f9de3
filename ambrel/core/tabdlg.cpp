#include "ambrel/core/tabdlg.h"

#include "ambrel/core/systemresource.h"

// ---------------------------------------------------------------------------
// CTabPage

IMPLEMENT_DYNAMIC(CTabPage, CPropertyPage)

CTabPage::CTabPage(UINT nIDTemplate) : CPropertyPage((EnsureSystemResources(), nIDTemplate), 0) {}

void CTabPage::ApplyChanges() {}

void CTabPage::DoDataExchange(CDataExchange*) {}

// ---------------------------------------------------------------------------
// CTabDlg

IMPLEMENT_DYNAMIC(CTabDlg, CPropertySheet)

CTabDlg::CTabDlg(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
}

INT_PTR CTabDlg::DoModal()
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    INT_PTR nResult = CPropertySheet::DoModal();
    if (nResult != IDOK)
        return nResult;
    // The sheet's window is gone: pages commit from their member data.
    for (int i = 0; i < GetPageCount(); ++i)
    {
        CPropertyPage* pPage = GetPage(i);
        if (pPage != NULL && pPage->IsKindOf(RUNTIME_CLASS(CTabPage)))
            static_cast<CTabPage*>(pPage)->ApplyChanges();
    }
    return nResult;
}

BOOL CTabDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        return TRUE;
    return CPropertySheet::PreTranslateMessage(pMsg);
}
