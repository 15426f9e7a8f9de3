// CMultiEdit: a self-drawn edit whose content is a fixed sequence of fields
// separated by fixed one-character separators, driven by a format string
// ("nnn.nnn.nnn.nnn": four decimal fields of three cells separated by dots;
// "xx-xx-xx-xx-xx-xx": six hexadecimal fields of two cells). It draws its
// own text and caret, types in overtype mode within a field, jumps between
// fields and keeps a one-step undo. Placed over a dialog's edit control
// (ConnectTo), a CMultiEditHolder keeps the dialog's control id, and the
// dialog hears the usual edit notifications from it.
#pragma once

#include "platform/ui/ui.h"

#include <vector>

// One field of the format.
struct FieldType
{
    char type = 'n';       // 'n' decimal digit cells, 'x' hexadecimal digit cells
    CFont* font = nullptr; // the font the text is drawn in (not owned)
    CString text;          // at most width characters, hexadecimal letters upper case
    int width = 0;         // number of cells
    int startX = 0;        // x of the first cell in client pixels (set by every layout)
    int cellWidth = 0;     // pixels per cell
};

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

    int GetFieldCount() const { return static_cast<int>(m_fields.size()); }
    CString GetFieldText(int nField) const;
    int GetCurrentField() const { return m_nCurrentField; }
    // The caret's position in the current field (0 = before its first cell).
    int GetCaretCell() const;
    BOOL IsAllSelected() const { return m_bSelectAll; }
    CMultiEditHolder* GetHolder() const { return m_pHolder; }
    // The window that the parent notifications name (the holder, else this).
    CWnd* GetNotifyWindow();

protected:
    // Reads the format into fields and separators (once per window).
    void ParseFormatString(LPCTSTR lpszFormat);
    // Measures the cell widths with the font and makes the drawing fonts.
    void SetupFonts(CFont* pFont);
    // Puts the caret at client x (see the class comment in the source).
    void SetEditDetails(int x);
    // Caret to a cell position (0..text length) of a field.
    void MoveCaret(int nField, int nPosition);
    // The x of each field's first cell.
    void LayoutFields();
    // Fills every non-empty hexadecimal field with leading zeros.
    void PadHexFields();
    // Sends EN_CHANGE once per field that differs from its undo copy.
    void NotifyChangedFields();
    void NotifyParent(UINT nCode);
    void SetAllSelected(BOOL bSelectAll);
    void SetFieldText(int nField, const CString& text);
    // Separator i follows field i.
    CString GetSeparator(int nField) const;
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

    // Members in the order of the original layout.
    std::vector<FieldType*> m_fields;
    std::vector<CString> m_undoTexts;
    BOOL m_bSelectAll = FALSE;
    CString m_strStored;
    int m_nCurrentField = 0;
    int m_nCaretCell = -1;    // the character the caret stands before; -1 after the last
    int m_nPreviousCell = -1; // the character before the caret; -1 at the start
    BOOL m_bLastFieldEntered = FALSE;
    CRect m_rectClient;
    CFont* m_pSeparatorFont = nullptr;
    CFont* m_pDigitFont = nullptr; // the separator font
    CFont* m_pHexFont = nullptr;
    int m_nDigitCellWidth = 7;
    int m_nHexCellWidth = 9;
    std::vector<CString> m_separators;
    BOOL m_bEnable = TRUE;
    int m_nUndoCaretX = 0;
    CMultiEditHolder* m_pHolder = nullptr;
    BOOL m_bSharedFont = FALSE;
    int m_nMouseDownX = 0;

private:
    void ReleaseFonts();
    void ResetFields();
    int SeparatorWidth(int nField) const;

    std::vector<int> m_separatorWidths; // pixels, one per separator
    BOOL m_bEditPrepared = FALSE;       // an edit began since the last notification
};
