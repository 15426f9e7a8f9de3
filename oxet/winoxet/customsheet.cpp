/*
 * Keeps one process-wide list that maps each sheet runtime class to the page class active when
 * such a sheet last closed with OK, and reopens the sheet at that page. When a field loses the
 * focus, a page tells its sheet if the focus went to the sheet's Help button, so the sheet can
 * give the focus back after help. The filtered edit checks each typed key and each pasted byte
 * against its current character set and calls OnBadInput for refused keys. The page helpers show,
 * hide and exchange controls so that a disabled control never feeds its value back into the page's
 * record.
 */
#include "oxet/winoxet/customsheet.h"

#include "platform/ui/clipboard.h"
#include "platform/ui/dataexchange.h"
#include "platform/ui/dialog.h"
#include "platform/win/prompter.h"

#include <vector>

namespace
{
// Process-wide memory of the page last closed with OK, per sheet class.
struct RememberedPage
{
    CRuntimeClass* sheetClass;
    CRuntimeClass* pageClass;
};
// A function-local static, built on first use and kept for the process; entries are never removed.
std::vector<RememberedPage>& RememberedPages()
{
    static std::vector<RememberedPage> pages;
    return pages;
}
} // namespace

// ---- COxetPropertySheet

IMPLEMENT_DYNAMIC(COxetPropertySheet, CPropertySheet)

BEGIN_MESSAGE_MAP(COxetPropertySheet, CPropertySheet)
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

COxetPropertySheet::COxetPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
}

void COxetPropertySheet::AddPage(COxetPropertyPage* pPage)
{
    pPage->m_pSheet = this;
    CPropertySheet::AddPage(pPage);
}

int COxetPropertySheet::RememberActivePage(BOOL bQuery, CRuntimeClass* pClass)
{
    std::vector<RememberedPage>& pages = RememberedPages();
    CRuntimeClass* sheetClass = GetRuntimeClass();
    RememberedPage* entry = nullptr;
    // A linear search by sheet class. The first call for a class adds an entry with no page class
    // yet, so a query before any OK gives 0.
    for (RememberedPage& page : pages)
        if (page.sheetClass == sheetClass)
        {
            entry = &page;
            break;
        }
    if (entry == nullptr)
    {
        pages.push_back({sheetClass, nullptr});
        entry = &pages.back();
    }
    if (!bQuery)
    {
        entry->pageClass = pClass;
        return 0;
    }
    // A remembered class that matches none of this sheet's pages also gives 0.
    for (int i = 0; i < GetPageCount(); ++i)
        if (entry->pageClass != nullptr && GetPage(i)->GetRuntimeClass() == entry->pageClass)
            return i;
    return 0;
}

INT_PTR COxetPropertySheet::DoModal()
{
    // The start page is set before the sheet window is created.
    m_psh.nStartPage = static_cast<UINT>(RememberActivePage(TRUE, nullptr));
    INT_PTR result = CPropertySheet::DoModal();
    // Only OK stores the page, so a cancelled sheet keeps the page of the last OK. The stored
    // class is the one DestroyWindow recorded.
    if (result == IDOK)
        RememberActivePage(FALSE, m_pActivePageClass);
    return result;
}

BOOL COxetPropertySheet::DestroyWindow()
{
    // Recorded before the base call, while the active page still exists.
    if (CPropertyPage* page = GetActivePage())
        m_pActivePageClass = page->GetRuntimeClass();
    return CPropertySheet::DestroyWindow();
}

LRESULT COxetPropertySheet::OnCommandHelp(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = CPropertySheet::OnCommandHelp(wParam, lParam);
    // m_pFocusWnd is set only by OnFieldKillFocus when a field lost the focus to the Help button.
    // It is cleared here so the focus goes back once per help request.
    if (m_pFocusWnd != NULL)
    {
        m_pFocusWnd->SetFocus();
        m_pFocusWnd = NULL;
    }
    return result;
}

// ---- COxetEditFiltered

BEGIN_MESSAGE_MAP(COxetEditFiltered, CEdit)
ON_WM_CHAR()
ON_MESSAGE(WM_PASTE, OnPaste)
END_MESSAGE_MAP()

COxetEditFiltered::COxetEditFiltered()
{
    for (const char* set :
         {"0123456789", "0123456789abcdefABCDEF",
          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.$", "0123456789.",
          "0123456789abcdefABCDEF:-/+", "0123456789.*", "0123456789abcdefABCDEF:-/+*"})
        m_astrFilterSets.Add(set);
    // Set 2 (letters, digits and _-.$) applies until SelectFilterSet picks another; the order of
    // the list above fixes the indices 0 to 6.
    m_strFilter = m_astrFilterSets[2];
}

BOOL COxetEditFiltered::SubclassEdit(UINT nID, CWnd* pParent)
{
    return SubclassDlgItem(nID, pParent);
}

void COxetEditFiltered::SelectFilterSet(int nIndex)
{
    // An out-of-range index leaves both the set and the mode unchanged. A valid one also puts the
    // edit back into accepting mode.
    if (nIndex < 0 || nIndex >= m_astrFilterSets.GetSize())
        return;
    m_strFilter = m_astrFilterSets[nIndex];
    m_nFilterMode = 0;
}

BOOL COxetEditFiltered::Accepts(UINT nChar, BOOL bTyped) const
{
    const char character = static_cast<char>(nChar);
    // A NUL character counts as outside every set.
    const BOOL bInSet = character != '\0' && m_strFilter.Find(character) >= 0;
    // In refusing mode every character outside the set passes, control keys included.
    if (m_nFilterMode == 1)
        return !bInSet;
    // Typed control keys (backspace...) pass, and so do bytes 128 to 255,
    // which count as negative.
    return bInSet || (bTyped && static_cast<signed char>(character) < 32);
}

// With set 0, typing 'a' is refused and goes to OnBadInput, while backspace (8) passes as a typed
// control key. A refused key never reaches CEdit, so the text stays unchanged.
void COxetEditFiltered::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (Accepts(nChar, TRUE))
    {
        CEdit::OnChar(nChar, nRepCnt, nFlags);
        return;
    }
    OnBadInput();
}

void COxetEditFiltered::OnBadInput()
{
    CWnd* parent = GetParent();
    LRESULT answer = 0;
    if (parent != NULL)
        answer = parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0x8000),
                                     reinterpret_cast<LPARAM>(m_hWnd));
    if (answer != -1)
        ::MessageBeep(static_cast<UINT>(-1));
}

LRESULT COxetEditFiltered::OnPaste(WPARAM, LPARAM)
{
    // This handler replaces the default paste. When the clipboard holds no text or cannot be
    // opened, nothing is pasted.
    if (!::IsClipboardFormatAvailable(CF_TEXT) || !::OpenClipboard(m_hWnd))
        return 0;
    if (HANDLE data = ::GetClipboardData(CF_TEXT))
    {
        if (auto* text = static_cast<const char*>(::GlobalLock(data)))
        {
            CString kept;
            for (const char* p = text; *p != '\0'; ++p)
                if (Accepts(static_cast<BYTE>(*p), FALSE))
                    kept += *p;
            // The filtered text replaces the selection as one undoable step; when nothing passed,
            // the selection is simply deleted.
            ReplaceSel(kept, TRUE);
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return 0;
}

// ---- COxetPropertyPage

IMPLEMENT_DYNCREATE(COxetPropertyPage, CPropertyPage)

COxetPropertyPage::COxetPropertyPage() = default;

COxetPropertyPage::COxetPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption)
    : CPropertyPage(lpszTemplateName, nIDCaption)
{
}

void COxetPropertyPage::SetNoValidateIds(const CDWordArray& ids)
{
    // Replaces the whole list, which IsNoValidateId then scans linearly.
    m_adwNoValidateIds.RemoveAll();
    m_adwNoValidateIds.Append(ids);
}

BOOL COxetPropertyPage::IsNoValidateId(UINT nID) const
{
    for (INT_PTR i = 0; i < m_adwNoValidateIds.GetSize(); ++i)
        if (m_adwNoValidateIds[i] == nID)
            return TRUE;
    return FALSE;
}

BOOL COxetPropertyPage::OnFieldKillFocus(CWnd* pField)
{
    // Any focus-back request left by an earlier field is dropped first.
    if (m_pSheet != NULL)
        m_pSheet->m_pFocusWnd = NULL;
    CWnd* focus = CWnd::GetFocus();
    if (focus == NULL)
        return FALSE;
    // The focus left the page, so nothing is validated. The field is kept for OnCommandHelp only
    // when the focus went to the sheet's Help button.
    if (focus != this && !IsChild(focus))
    {
        if (m_pSheet != NULL && focus->GetParent() == m_pSheet && focus->GetDlgCtrlID() == IDHELP)
            m_pSheet->m_pFocusWnd = pField;
        return FALSE;
    }
    // Moving to a listed control skips the check of the field just left.
    if (IsNoValidateId(static_cast<UINT>(focus->GetDlgCtrlID())))
        return FALSE;
    // Otherwise the full exchange runs with its checks, so leaving one field validates the whole
    // page.
    return UpdateData(TRUE);
}

BOOL COxetPropertyPage::UpdateDataNoValidate(BOOL bSaveAndValidate)
{
    // m_bValidate is set back to TRUE afterwards, whatever it held before.
    m_bValidate = FALSE;
    BOOL result = UpdateData(bSaveAndValidate);
    m_bValidate = TRUE;
    return result;
}

BOOL COxetPropertyPage::IsControlEnabled(int nID) const
{
    CWnd* control = GetDlgItem(nID);
    return control != NULL && control->IsWindowEnabled();
}

void COxetPropertyPage::EnableControl(int nID, BOOL bEnable)
{
    if (CWnd* control = GetDlgItem(nID))
        control->EnableWindow(bEnable);
}

void COxetPropertyPage::ShowControl(int nID, BOOL bShow)
{
    if (CWnd* control = GetDlgItem(nID))
    {
        // A hidden control is also disabled, so the Exchange helpers treat it as empty and drop
        // what it holds.
        control->EnableWindow(bShow);
        control->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    }
}

void COxetPropertyPage::SetControlText(int nID, LPCTSTR lpszText)
{
    if (CWnd* control = GetDlgItem(nID))
        control->SetWindowText(lpszText);
}

BOOL COxetPropertyPage::ExchangeText(CDataExchange* pDX, int nID, CString& value, LPCTSTR lpszRequired)
{
    // On writes a disabled control gets an empty text; on reads its text goes into a throwaway
    // string.
    if (!IsControlEnabled(nID))
    {
        CString placeholder;
        DDX_Text(pDX, nID, placeholder);
        return FALSE;
    }
    DDX_Text(pDX, nID, value);
    // Writing to the control reads nothing, so FALSE.
    if (!pDX->m_bSaveAndValidate)
        return FALSE;
    // m_bValidate is FALSE during UpdateDataNoValidate, which lets an empty required field
    // through.
    if (lpszRequired != NULL && m_bValidate && value.IsEmpty())
    {
        AfxMessageBox(lpszRequired, MB_OK);
        pDX->Fail();
    }
    return TRUE;
}

BOOL COxetPropertyPage::ExchangeRadio(CDataExchange* pDX, int nID, int& value)
{
    if (!IsControlEnabled(nID))
    {
        // -1 leaves every button of the group unchosen on writes.
        int placeholder = -1;
        DDX_Radio(pDX, nID, placeholder);
        return FALSE;
    }
    DDX_Radio(pDX, nID, value);
    return pDX->m_bSaveAndValidate;
}

BOOL COxetPropertyPage::ExchangeCheck(CDataExchange* pDX, int nID, BOOL& value)
{
    // A disabled box is always shown unchecked, whatever value holds.
    int state = IsControlEnabled(nID) ? (value ? 1 : 0) : 0;
    DDX_Check(pDX, nID, state);
    if (!IsControlEnabled(nID))
        return FALSE;
    if (pDX->m_bSaveAndValidate)
        value = state != 0;
    return pDX->m_bSaveAndValidate;
}

CString COxetPropertyPage::BrowseForFile(LPCTSTR lpszTitle, LPCTSTR lpszDefExt, LPCTSTR lpszFilter,
                                         DWORD dwFlags)
{
    CFileDialog dialog(TRUE, lpszDefExt, "", dwFlags, lpszFilter, NULL);
    dialog.m_ofn.lpstrTitle = lpszTitle;
    dialog.m_ofn.nFilterIndex = 1;
    if (dialog.DoModal() != IDOK)
        return CString();
    return dialog.GetPathName();
}
