// CEditFiltered: an edit that refuses typed characters by a character set,
// and CListBoxHScroll: a list box whose horizontal scroll range grows to fit
// the strings added to it.
#pragma once

#include "controls/badinput.h"
#include "platform/ui/ui.h"

class AFX_EXT_CLASS CEditFiltered : public CEdit
{
    DECLARE_DYNAMIC(CEditFiltered)
public:
    // Mode 0: only characters of the filter are accepted (control
    // characters always pass); mode 1: characters of the filter are refused.
    // Any other mode refuses nothing.
    enum
    {
        modeAccept = 0,
        modeRefuse = 1,
    };

    CEditFiltered();

    void SetFilter(const CString& strCharacters);
    void SetFilter(const CString& strCharacters, WORD wMode);
    CString GetFilter() const { return m_strFilter; }
    void SetMode(WORD wMode) { m_wMode = wMode; }
    WORD GetMode() const { return m_wMode; }

    BOOL SubclassEdit(UINT nID, CWnd* pParent);

    // Called for every refused character: tells the parent (EN_BADINPUT)
    // and, unless the parent answers -1, beeps.
    virtual void OnBadInput();

    // Whether a typed character is refused.
    BOOL IsRefused(UINT nChar) const;

protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    CString m_strFilter;
    WORD m_wMode;
};

class AFX_EXT_CLASS CListBoxHScroll : public CListBox
{
    DECLARE_DYNAMIC(CListBoxHScroll)
public:
    CListBoxHScroll() = default;

    // Measure the text (plus an "X") in the list box's font, raise the
    // horizontal extent to it when smaller, then add or insert.
    int AddString(LPCTSTR lpszItem);
    int InsertString(int nIndex, LPCTSTR lpszItem);
    // Removes the strings; the extent stays.
    void ResetContent();
    // Sets the extent to the width measured for the last string added.
    void UpdateHorizontalExtent();

    BOOL SubclassListBox(UINT nID, CWnd* pParent);

private:
    void MeasureString(LPCTSTR lpszItem);

    int m_nWidth = 0;
};
