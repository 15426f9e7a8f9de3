/*
 * Property pages and a sheet that check a page's data when focus leaves one of its controls.
 * AddPage links each custom page to its sheet; through that link a page drops hidden pages while
 * it initialises, and a page notes which control should get the focus back after Help, which
 * OnCommandHelp then restores. DoModal opens at the page that m_pStartPage names and, after OK,
 * writes the active page back there.
 */
#include "ambrel/core/custompropertysheet.h"

// ---------------------------------------------------------------------------
// CCustomPropertyPage

IMPLEMENT_DYNAMIC(CCustomPropertyPage, CEditorPage)

CCustomPropertyPage::CCustomPropertyPage() = default;

CCustomPropertyPage::CCustomPropertyPage(UINT nIDTemplate, UINT nIDCaption)
    : CEditorPage(nIDTemplate, nIDCaption)
{
}

CCustomPropertyPage::CCustomPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption)
    : CEditorPage(lpszTemplateName, nIDCaption)
{
}

int CCustomPropertyPage::SetExcludedControls(const CDWordArray& ids)
{
    // Replaces any earlier list; returns how many ids are now excluded.
    m_ExcludedControls.Copy(ids);
    return static_cast<int>(m_ExcludedControls.GetSize());
}

BOOL CCustomPropertyPage::CheckOnKillFocus(CWnd* pControl)
{
    // FALSE, with no check, when the focus is nowhere, outside this page, or on an excluded
    // control; otherwise the result of UpdateData(TRUE).
    CWnd* pFocus = GetFocus();
    if (pFocus == NULL)
        return FALSE;
    int nID = pFocus->GetDlgCtrlID();
    HWND hParent = ::GetParent(pFocus->m_hWnd);
    if (hParent != m_hWnd)
    {
        // The sheet's own buttons and tabs: the sheet validates on a page
        // change and on OK. Help gives the focus back to the control after
        // the help was shown.
        if (m_pCustomSheet != NULL && hParent != NULL && hParent == m_pCustomSheet->m_hWnd && nID == IDHELP)
            m_pCustomSheet->m_pFocusRestore = pControl;
        return FALSE;
    }
    for (INT_PTR i = 0; i < m_ExcludedControls.GetSize(); ++i)
        if (m_ExcludedControls[i] == static_cast<DWORD>(nID))
            return FALSE;
    return UpdateData(TRUE);
}

BOOL CCustomPropertyPage::OnInitDialog()
{
    RemoveHiddenPages();
    return CEditorPage::OnInitDialog();
}

void CCustomPropertyPage::RemoveHiddenPages()
{
    CCustomPropertySheet* pSheet = m_pCustomSheet;
    if (pSheet == NULL || pSheet->GetPageCount() <= 0)
        return;
    // The index moves on only past a page that is kept, because RemovePage shifts the pages after
    // it down by one.
    int i = 0;
    while (i < pSheet->GetPageCount())
    {
        auto* pPage = dynamic_cast<CCustomPropertyPage*>(pSheet->GetPage(i));
        if (pPage != NULL && !pPage->m_bShow)
            pSheet->RemovePage(i); // the next page moves to this index
        else
            ++i;
    }
}

// ---------------------------------------------------------------------------
// CCustomPropertySheet

IMPLEMENT_DYNAMIC(CCustomPropertySheet, CEditorSheet)

BEGIN_MESSAGE_MAP(CCustomPropertySheet, CEditorSheet)
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CCustomPropertySheet::CCustomPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CEditorSheet(nIDCaption, pParentWnd, iSelectPage)
{
}

CCustomPropertySheet::CCustomPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CEditorSheet(pszCaption, pParentWnd, iSelectPage)
{
}

void CCustomPropertySheet::AddPage(CPropertyPage* pPage)
{
    if (auto* pCustomPage = dynamic_cast<CCustomPropertyPage*>(pPage))
        pCustomPage->m_pCustomSheet = this;
    CEditorSheet::AddPage(pPage);
}

INT_PTR CCustomPropertySheet::DoModal()
{
    // A negative stored index opens the sheet at page 0.
    int nStart = m_pStartPage != NULL ? *m_pStartPage : 0;
    m_psh.nStartPage = static_cast<UINT>(nStart < 0 ? 0 : nStart);

    INT_PTR nResult = CEditorSheet::DoModal();
    // After Cancel, *m_pStartPage and the pointer are left as they were. After OK, the active
    // index is written back and the pointer is cleared, so the next DoModal starts at page 0
    // unless the pointer is set again.
    if (nResult != IDOK)
        return nResult;
    if (m_pStartPage != NULL)
        *m_pStartPage = GetActiveIndex();
    m_pStartPage = NULL;
    return IDOK;
}

LRESULT CCustomPropertySheet::OnCommandHelp(WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = CEditorSheet::OnCommandHelp(wParam, lParam);
    if (m_pFocusRestore != NULL)
    {
        CWnd* pControl = m_pFocusRestore;
        // Cleared before SetFocus so that one Help press restores the focus once; the window check
        // skips a control whose window has been destroyed.
        m_pFocusRestore = NULL;
        if (pControl->m_hWnd != NULL)
            pControl->SetFocus();
    }
    return lResult;
}
