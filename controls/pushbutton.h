// CPushButton: a bitmap button that is also a two-state push button (checked
// or not), toggled by each complete click and by the space bar, and
// CCustomToolTipCtrl: tool tips for a child window or a rectangle of one.
#pragma once

#include "platform/ui/ui.h"

class AFX_EXT_CLASS CPushButton : public CBitmapButton
{
    DECLARE_DYNAMIC(CPushButton)
public:
    CPushButton() = default;

    // The bitmap button's loading (text + "U", "D", "F", "X"), then the
    // checked look: text + "P". FALSE only when there is no such button.
    BOOL AutoLoad(UINT nID, CWnd* pParent);

    void SetCheck(BOOL bCheck);
    int GetCheck() const { return m_bUnchecked ? 0 : 1; }

    // Draws the bitmap of the state (normal, pressed, focused, checked or
    // disabled); nothing when that bitmap was not loaded.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    void Toggle();
    // The bitmap of the drawing state (possibly one that was not loaded).
    CBitmap* ChooseBitmap(UINT nItemState);

    BOOL m_bPressedInside = FALSE;
    CBitmap m_bitmapChecked;
    BOOL m_bUnchecked = TRUE;
};

class AFX_EXT_CLASS CCustomToolTipCtrl : public CToolTipCtrl
{
    DECLARE_DYNAMIC(CCustomToolTipCtrl)
public:
    CCustomToolTipCtrl() = default;

    // A tool for the child window (held by its parent); the add-tool result.
    BOOL AddWindowTool(CWnd* pWnd, LPCTSTR lpszText);
    // A tool for the rectangle (client coordinates) of the window, with the
    // tool id; the add-tool result.
    BOOL AddRectTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRect, UINT nIDTool);
};
