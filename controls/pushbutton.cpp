/*
 * Implements a bitmap push button that keeps a checked flag and a tool-tip control that adds tools
 * for a child window or for a rectangle of a window. A click that starts and ends in the client
 * area, or a released space bar, flips the flag through Toggle. SetCheck stores the flag and
 * repaints. Drawing then picks one of the loaded bitmaps from that flag and the drawing state.
 */
#include "controls/pushbutton.h"

#include "controls/controlsmodule.h"

// ---------------------------------------------------------------------------
// CPushButton

IMPLEMENT_DYNAMIC(CPushButton, CBitmapButton)

BEGIN_MESSAGE_MAP(CPushButton, CBitmapButton)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_KEYUP()
END_MESSAGE_MAP()

BOOL CPushButton::AutoLoad(UINT nID, CWnd* pParent)
{
    // The base loading's result is not checked; only whether a window exists decides the return
    // value.
    CBitmapButton::AutoLoad(nID, pParent);
    if (m_hWnd == NULL)
        return FALSE;
    CString name;
    GetWindowText(name);
    // Dropped first so that a repeated load, or a load for a button with no text, leaves no
    // earlier checked bitmap behind.
    m_bitmapChecked.DeleteObject();
    if (!name.IsEmpty())
        m_bitmapChecked.LoadBitmap(name + "P");
    return TRUE;
}

void CPushButton::SetCheck(BOOL bCheck)
{
    m_bUnchecked = !bCheck;
    Invalidate(FALSE);
}

void CPushButton::Toggle()
{
    // Passing the current unchecked flag as the new check state flips it: unchecked (TRUE) becomes
    // checked.
    SetCheck(m_bUnchecked);
}

void CPushButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    CRect rect;
    GetClientRect(rect);
    if (rect.PtInRect(point))
        m_bPressedInside = TRUE;
    CBitmapButton::OnLButtonDown(nFlags, point);
}

void CPushButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    CRect rect;
    GetClientRect(rect);
    if (m_bPressedInside && rect.PtInRect(point))
        Toggle();
    // Cleared on every release, so a later release without a press inside does not toggle.
    m_bPressedInside = FALSE;
    CBitmapButton::OnLButtonUp(nFlags, point);
}

void CPushButton::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_SPACE)
        Toggle();
    CBitmapButton::OnKeyUp(nChar, nRepCnt, nFlags);
}

CBitmap* CPushButton::ChooseBitmap(UINT nItemState)
{
    // Without a disabled bitmap, a disabled button falls through to the normal table below.
    if ((nItemState & ODS_DISABLED) && m_bitmapDisabled.GetSafeHandle() != NULL)
        return &m_bitmapDisabled;
    bool pressed = (nItemState & ODS_SELECTED) != 0;
    bool focused = (nItemState & ODS_FOCUS) != 0;
    bool checked = !m_bUnchecked;
    // Pressing shows the other state's look; with the focus, the focused
    // bitmap stands for unchecked and the "P" bitmap for checked.
    bool showChecked = checked != pressed;
    if (focused)
        return showChecked ? &m_bitmapChecked : &m_bitmapFocus;
    return showChecked ? &m_bitmapSel : &m_bitmap;
}

void CPushButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct != NULL)
        DrawBitmap(lpDrawItemStruct, ChooseBitmap(lpDrawItemStruct->itemState));
}

// ---------------------------------------------------------------------------
// CCustomToolTipCtrl

IMPLEMENT_DYNAMIC(CCustomToolTipCtrl, CToolTipCtrl)

BOOL CCustomToolTipCtrl::AddWindowTool(CWnd* pWnd, LPCTSTR lpszText)
{
    if (pWnd == NULL)
        return FALSE;
    TOOLINFO info{};
    info.cbSize = sizeof(TOOLINFO);
    // With TTF_IDISHWND the tool's id is the child window's handle and the tool belongs to its
    // parent; TTF_SUBCLASS has the control watch the tool window's mouse messages itself.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    CWnd* pParent = pWnd->GetParent();
    info.hwnd = pParent != NULL ? pParent->m_hWnd : NULL;
    info.uId = reinterpret_cast<UINT_PTR>(pWnd->m_hWnd);
    info.hinst = ControlsModuleHandle();
    info.lpszText = const_cast<LPTSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}

BOOL CCustomToolTipCtrl::AddRectTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRect, UINT nIDTool)
{
    if (pWnd == NULL || lpRect == NULL)
        return FALSE;
    TOOLINFO info{};
    info.cbSize = sizeof(TOOLINFO);
    // There is no TTF_IDISHWND here, so uId is the caller's id and rect marks the area in the
    // window's client coordinates.
    info.uFlags = TTF_SUBCLASS;
    info.hwnd = pWnd->m_hWnd;
    info.uId = nIDTool;
    info.rect = *lpRect;
    info.hinst = ControlsModuleHandle();
    info.lpszText = const_cast<LPTSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}
