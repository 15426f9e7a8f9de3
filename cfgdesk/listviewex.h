// CListViewEx: the host's list view with full-row selection. The list is
// forced into owner-drawn report mode and paints each row itself: the whole
// row is highlighted up to the right edge of the client area, texts that do
// not fit their cell end in "...", and the cells after the first come from
// GetCellText, so that a derived view shows texts and images straight from
// its own records. Columns 0 and 1 are held at the image width. It draws
// its rows as the dialog list of CONTROLS does, without loading it.
#pragma once

#include "platform/ui/ui.h"

namespace cfgdesk
{
class CListViewEx : public CListView
{
    DECLARE_DYNCREATE(CListViewEx)

public:
    CListViewEx();
    ~CListViewEx() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    // The text of a cell of column nColumn (1 and up) of the row whose item
    // data is given; with isImage set to 1 the value is instead an index into
    // the small image list (INT_PTR). NULL: the cell stays empty.
    virtual LPCTSTR GetCellText(DWORD_PTR dwItemData, int nColumn, int& isImage);

    // Images of rows and cells at width x height (else 16 x 16).
    void SetImageSize(BOOL bUseImageSize, int nWidth, int nHeight);
    BOOL GetFullRowSel() const { return m_bFullRowSelection; }
    // The first selected row, -1 for none.
    int GetCurSel() const;
    // Selects, focuses and shows the row (its index, -1 when that fails);
    // -1 clears the selection (0).
    int SetCurSel(int nIndex);
    static CString MakeShortString(CDC* pDC, LPCTSTR lpszLong, int nCellWidth, int nOffset);
    void RepaintSelectedItems();

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnPaint();
    afx_msg LRESULT OnSetImageList(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL m_bFullRowSelection = FALSE;
    BOOL m_bClientWidthHighlight = TRUE;
    int m_nImageHeight = 16;
    int m_nImageWidth = 16;
    BOOL m_bUseImageSize = TRUE;
    int m_nStateImageOffset = 0;

private:
    void RepaintOnFocusChange(CWnd* pOther);
};
} // namespace cfgdesk
