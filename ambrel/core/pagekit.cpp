#include "ambrel/core/pagekit.h"

// ---------------------------------------------------------------------------
// CEditorPage

IMPLEMENT_DYNAMIC(CEditorPage, CPropertyPage)

CEditorPage::CEditorPage() = default;

CEditorPage::CEditorPage(UINT nIDTemplate, UINT nIDCaption) : CPropertyPage(nIDTemplate, nIDCaption) {}

CEditorPage::CEditorPage(LPCTSTR lpszTemplateName, UINT nIDCaption)
    : CPropertyPage(lpszTemplateName, nIDCaption)
{
}

void CEditorPage::ApplyChanges() {}

void CEditorPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
}

// ---------------------------------------------------------------------------
// CEditorSheet

IMPLEMENT_DYNAMIC(CEditorSheet, CPropertySheet)

CEditorSheet::CEditorSheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage)
{
}

CEditorSheet::CEditorSheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
}

INT_PTR CEditorSheet::DoModal()
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    INT_PTR nResult = CPropertySheet::DoModal();
    if (nResult != IDOK)
        return nResult;
    // The sheet's window is gone: pages commit from their member data, which
    // the data exchange filled when each page was left or OK was pressed.
    // Pages never shown commit the data they were constructed with.
    for (int i = 0; i < GetPageCount(); ++i)
    {
        CPropertyPage* pPage = GetPage(i);
        if (pPage != NULL && pPage->IsKindOf(RUNTIME_CLASS(CEditorPage)))
            static_cast<CEditorPage*>(pPage)->ApplyChanges();
    }
    return nResult;
}

BOOL CEditorSheet::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        return TRUE;
    return CPropertySheet::PreTranslateMessage(pMsg);
}
