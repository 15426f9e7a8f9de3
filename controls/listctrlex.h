// CListCtrlEx: a report list that draws its rows itself, so that the
// selection covers the whole row (and, with client-width selection, reaches
// the right edge of the client area) and texts that do not fit their column
// end in "...". CListCtrlExDrag adds reordering by the user: dragging a row
// onto another, or cutting a row (Ctrl+X, Shift+Delete) and pasting it onto
// another (Ctrl+V, Shift+Insert). The parent is asked before a drag and told
// after every move, so that it can keep its own ordered data in line.
#pragma once

#include "platform/ui/ui.h"

// Messages to the parent (sent; wParam and lParam are 0).
#define WM_DRAGLIST_REORDERED (WM_USER + 1)  // a row was moved (drop or paste)
#define WM_DRAGLIST_QUERYDRAG (WM_USER + 2)  // a drag begins; 0 refuses it
#define WM_DRAGLIST_DRAGMOVE (WM_USER + 3)   // the pointer moved during a drag
#define WM_DRAGLIST_DELETEKEY (WM_USER + 11) // Delete without Ctrl or Shift on a selected row

// The clipboard format of a cut row.
#define DRAGLIST_CLIPBOARD_FORMAT "DragListClipboard"

class AFX_EXT_CLASS CListCtrlEx : public CListCtrl
{
    DECLARE_DYNCREATE(CListCtrlEx)
public:
    CListCtrlEx();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Subclasses the dialog's list and turns it into an owner-drawn report
    // with full-row and client-width selection.
    BOOL SubclassListCtrl(UINT nID, CWnd* pParent);

    BOOL SetFullRowSel(BOOL bFullRowSel);
    BOOL GetFullRowSel() const { return m_bFullRowSel; }
    void SetClientWidthSel(BOOL bClientWidthSel) { m_bClientWidthSel = bClientWidthSel; }
    BOOL GetClientWidthSel() const { return m_bClientWidthSel; }

    // The first selected row, -1 for none.
    int GetCurSel() const;
    // Selects, focuses and shows the row (its index, -1 when that fails);
    // -1 clears the selection (0).
    int SetCurSel(int nIndex);

    // The text to draw in a cell of the width: the text itself when it fits
    // with the offset, else the longest start of it (one character at least)
    // that fits with "..." appended.
    static CString MakeShortString(CDC* pDC, LPCTSTR lpszLong, int nColumnLen, int nOffset);
    void RepaintSelectedItems();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnPaint();
    afx_msg LRESULT OnSetImageList(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetTextColor(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetTextBkColor(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetBkColor(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The number of columns the list reports.
    int GetColumnCount() const;

    BOOL m_bFullRowSel = TRUE;
    BOOL m_bClientWidthSel = TRUE;
    int m_cxStateImageOffset = 0;
    COLORREF m_clrText;
    COLORREF m_clrTextBk;
    COLORREF m_clrBkgnd;

private:
    // Presses and double clicks pass on only when they hit a row.
    bool HitsRow(CPoint point) const;
    void RepaintOnFocusChange(CWnd* pOther);
};

// The payload of a cut row: its item data and its index.
class AFX_EXT_CLASS CDragListClipboard : public CObject
{
    DECLARE_SERIAL(CDragListClipboard)
public:
    CDragListClipboard() = default;
    CDragListClipboard(DWORD dwItemData, DWORD dwItemIndex)
        : m_dwItemData(dwItemData), m_dwItemIndex(dwItemIndex)
    {
    }
    void Serialize(CArchive& ar) override;

    DWORD m_dwItemData = 0;
    DWORD m_dwItemIndex = 0;
};

class AFX_EXT_CLASS CListCtrlExDrag : public CListCtrlEx
{
    DECLARE_DYNCREATE(CListCtrlExDrag)
public:
    CListCtrlExDrag() = default;
    ~CListCtrlExDrag() override;

    // Plain subclassing of the dialog's list (no styles added).
    BOOL SubclassListCtrl(UINT nID, CWnd* pParent);
    // Moves row nFrom to index nTo (counted in the list without it), tells
    // the parent and selects it.
    void ReorderList(int nFrom, int nTo);
    // Cut: the first selected row's payload to the clipboard, the row marked cut.
    void CopyToClipboard();
    // Paste: the row named by the clipboard's payload moves to the first
    // selected row. A payload that is not a row of this list is refused
    // ("Archive exception") and the list stays as it was.
    void PasteFromClipboard();

    virtual void EndDrag(CPoint point);

    BOOL IsDragging() const { return m_bDragging; }
    // The clipboard format's number.
    static UINT GetClipboardFormat();

protected:
    afx_msg void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

    BOOL m_bDragging = FALSE;
    BOOL m_bOutside = FALSE;
    BOOL m_bFocusLost = FALSE;
    int m_nDragIndex = -1;
    int m_nDropTarget = -1;
    CPoint m_ptHotSpot;
    CPoint m_ptOrigin;
    CPoint m_ptImageOffset;
    std::unique_ptr<CImageList> m_pDragImage; // made per drag, gone with the control
    std::unique_ptr<CDragListClipboard> m_pClipboard;

private:
    void OnButtonUp(UINT message, UINT nFlags, CPoint point);
    // Ends a drag: drop highlights off, image and capture released.
    void FinishDrag();
    void ClearDropHighlights();
    // Whether the selected rows form one unbroken run.
    bool SelectionIsOneRun() const;
};
