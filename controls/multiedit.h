// CMultiEdit: a self-drawn edit whose content is a fixed sequence of fields
// separated by fixed one-character separators, driven by a format string
// ("nnn.nnn.nnn.nnn": four decimal fields of three cells separated by dots;
// "xx-xx-xx-xx-xx-xx": six hexadecimal fields of two cells). It draws its
// own text and caret, types in overtype mode within a field, jumps between
// fields and keeps a one-step undo. Placed over a dialog's edit control
// (ConnectTo), a CMultiEditHolder keeps the dialog's control id, and the
// dialog hears the usual edit notifications from it.
#pragma once

#include "controls/multieditfields.h"
#include "platform/ui/ui.h"

#include <vector>

class CMultiEdit;

// The dialog's edit control under a multi-field edit: it keeps the control
// id and passes the focus on to its edit.
class AFX_EXT_CLASS CMultiEditHolder : public CWnd
{
    DECLARE_DYNAMIC(CMultiEditHolder)
public:
    CMultiEditHolder(UINT nID, CMultiEdit* pEdit) : m_nID(nID), m_pEdit(pEdit) {}

    UINT m_nID;
    CMultiEdit* m_pEdit;

protected:
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    // The edit's background colour request goes on to the dialog.
    afx_msg LRESULT OnCtlColorEdit(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class AFX_EXT_CLASS CMultiEdit : public CWnd
{
    DECLARE_DYNAMIC(CMultiEdit)
public:
    CMultiEdit();
    ~CMultiEdit() override;

    // A child window of pParent with control id -1; pFont is measured for
    // the cell widths (NULL: the parent's font).
    BOOL Create(CFont* pFont, LPCTSTR lpszText, const RECT& rect, CWnd* pParent, LPCTSTR lpszFormat);
    // Placed over the dialog's control nID, filling its client area.
    BOOL ConnectTo(UINT nID, CWnd* pDialog, LPCTSTR lpszFormat);
    // Saving: reads the window text into value (a failing exchange returns
    // the focus here); loading: stores value and shows it. Returns 1.
    int TransferAndValidate(CDataExchange* pDX, CString& value);
    // Shares one set of fonts with every edit that calls it; call before
    // the window is created.
    void UseGlobalFont();

    // Copy, cut and paste hooks (Ctrl+C, Ctrl+X, Ctrl+V): beep here.
    virtual void EditCopy();
    virtual void EditCut();
    virtual void EditPaste();

    // Saves every field's text and the caret for EditUndo (one step).
    void PrepareEditUndo();
    void EditUndo();

    int GetFieldCount() const { return m_fields.Count(); }
    CString GetFieldText(int nField) const;
    int GetCurrentField() const { return m_fields.CurrentField(); }
    // The caret's position in the current field (0 = before its first cell).
    int GetCaretCell() const;
    BOOL IsAllSelected() const { return m_fields.AllSelected(); }
    CMultiEditHolder* GetHolder() const { return m_pHolder; }

protected:
    // Measures the cell widths with the font and makes the drawing fonts.
    void SetupFonts(CFont* pFont);
    // The caret to where the fields say it is (when this edit owns it).
    void ShowCaretAt(int x);
    // Sends EN_CHANGE once per field that differs from its undo copy, when
    // an edit began since the last notification.
    void NotifyChangedFields();
    void NotifyParent(UINT nCode);
    void SetAllSelected(BOOL bSelectAll);
    // The address edits' copy and cut into their class's store (only with
    // the whole content selected, else a beep) and paste from it (a beep
    // while the store is empty).
    void CopyToStore(std::vector<CString>& store, BOOL bCut);
    void PasteFromStore(const std::vector<CString>& store);

    afx_msg void OnPaint();
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg UINT OnGetDlgCode();
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    multiedit::Fields m_fields; // fields, separators, caret, selection and undo
    CString m_strStored;
    CRect m_rectClient;
    CFont* m_pSeparatorFont = nullptr;
    CFont* m_pDigitFont = nullptr; // the separator font
    CFont* m_pHexFont = nullptr;
    int m_nDigitCellWidth = 7;
    int m_nHexCellWidth = 9;
    std::vector<int> m_separatorWidths; // pixels, one per separator
    BOOL m_bEnable = TRUE;
    CMultiEditHolder* m_pHolder = nullptr;
    BOOL m_bSharedFont = FALSE;
    int m_nMouseDownX = 0;

private:
    void ReleaseFonts();
};
