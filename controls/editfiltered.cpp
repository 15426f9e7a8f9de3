/*
 * CEditFiltered checks each WM_CHAR with IsRefused. A refused character goes to OnBadInput and
 * never reaches the edit, so the text does not change. CListBoxHScroll measures every string
 * passed to AddString or InsertString before adding it. Through these calls the horizontal extent
 * only grows.
 */
#include "controls/editfiltered.h"

// ---------------------------------------------------------------------------
// CEditFiltered

IMPLEMENT_DYNAMIC(CEditFiltered, CEdit)

BEGIN_MESSAGE_MAP(CEditFiltered, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

CEditFiltered::CEditFiltered() : m_strFilter(", "), m_wMode(modeRefuse) {}

void CEditFiltered::SetFilter(const CString& strCharacters)
{
    m_strFilter = strCharacters;
}

void CEditFiltered::SetFilter(const CString& strCharacters, WORD wMode)
{
    m_strFilter = strCharacters;
    m_wMode = wMode;
}

BOOL CEditFiltered::SubclassEdit(UINT nID, CWnd* pParent)
{
    return SubclassDlgItem(nID, pParent);
}

BOOL CEditFiltered::IsRefused(UINT nChar) const
{
    // Characters 0 and 0x100 or above never count as in the filter.
    bool inFilter = nChar != 0 && nChar < 0x100 && m_strFilter.Find(static_cast<TCHAR>(nChar)) >= 0;
    // Example: filter "0123456789" in accept mode: '5' passes, 'a' is refused, and backspace (8)
    // passes because it is below 32.
    if (m_wMode == modeAccept)
        return nChar >= 32 && !inFilter;
    if (m_wMode == modeRefuse)
        return inFilter;
    return FALSE;
}

void CEditFiltered::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (IsRefused(nChar))
    {
        OnBadInput();
        return;
    }
    CEdit::OnChar(nChar, nRepCnt, nFlags);
}

void CEditFiltered::OnBadInput()
{
    NotifyBadInput(*this);
}

// ---------------------------------------------------------------------------
// CListBoxHScroll

IMPLEMENT_DYNAMIC(CListBoxHScroll, CListBox)

void CListBoxHScroll::MeasureString(LPCTSTR lpszItem)
{
    CClientDC dc(this);
    CFont* pOldFont = dc.SelectObject(GetFont());
    // A NULL string measures as empty, leaving only the width of the "X" margin.
    m_nWidth = dc.GetTextExtent(CString(lpszItem != NULL ? lpszItem : "")).cx + dc.GetTextExtent("X").cx;
    dc.SelectObject(pOldFont);
    if (GetHorizontalExtent() < m_nWidth)
        SetHorizontalExtent(m_nWidth);
}

int CListBoxHScroll::AddString(LPCTSTR lpszItem)
{
    MeasureString(lpszItem);
    return CListBox::AddString(lpszItem);
}

int CListBoxHScroll::InsertString(int nIndex, LPCTSTR lpszItem)
{
    MeasureString(lpszItem);
    return CListBox::InsertString(nIndex, lpszItem);
}

void CListBoxHScroll::ResetContent()
{
    // Only the measured width is reset; the list box keeps its extent.
    m_nWidth = 0;
    CListBox::ResetContent();
}

void CListBoxHScroll::UpdateHorizontalExtent()
{
    SetHorizontalExtent(m_nWidth);
}

BOOL CListBoxHScroll::SubclassListBox(UINT nID, CWnd* pParent)
{
    return SubclassDlgItem(nID, pParent);
}
