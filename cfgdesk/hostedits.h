// The host program's own masked and filtered edits: it does not load
// CONTROLS. CMultiEdit subclasses the dialog's edit control and draws its
// fields over it (no holder window), with the typing, key and text rules
// of the library's multi-field edit; the differences are the host's own:
// a strict format, EN_UPDATE and EN_CHANGE after every change, copy, cut and
// paste through the system clipboard as text (a pasted text must fill every
// field), Ctrl+A and a context menu. CIpEdit and CMacEdit check addresses
// with the host's messages. CHostEditFiltered refuses typed and pasted
// characters by one of ten preset sets; CComboBoxFiltered filters a combo
// box's edit part.
#pragma once

#include "controls/badinput.h"
#include "controls/multieditfields.h"
#include "platform/ui/ui.h"

#include <memory>
#include <vector>

namespace cfgdesk
{
class CMultiEditCanvas;

class CMultiEdit : public CEdit
{
    DECLARE_DYNAMIC(CMultiEdit)

public:
    CMultiEdit();
    ~CMultiEdit() override;

    // Subclasses the dialog's edit nID and reads the format (it must begin
    // with 'n' or 'x', and every separator be followed by one).
    virtual BOOL ConnectTo(UINT nID, CWnd* pDialog, LPCTSTR lpszFormat);
    // Saving reads the window text (a failing exchange returns the focus
    // here); loading shows the value. Returns 1.
    virtual int TransferAndValidate(CDataExchange* pDX, CString& value);
    // A text that gives exactly one acceptable part per field.
    virtual BOOL IsValidText(const CString& text) const;
    // Not empty, not wider than the field, hexadecimal digits (decimal in an
    // 'n' field) only.
    virtual BOOL CheckFieldText(const CString& text, int nField) const;
    // The check of the address kind (the IP edit's); passes here.
    virtual BOOL ValidateIpEdit();

    int GetFieldCount() const { return m_fields.Count(); }
    CString GetFieldText(int nField) const;
    int GetCurrentField() const { return m_fields.CurrentField(); }
    BOOL IsAllSelected() const { return m_fields.AllSelected(); }

    // Draws the fields (the drawing surface over the edit calls it).
    void PaintFields(CDC* pDC, const CRect& rectClient);

protected:
    void EditCopy();
    void EditCut();
    void EditPaste();
    void EditUndo();
    void EditDelete();
    void SelectAll();
    // EN_UPDATE, the repaint, then EN_CHANGE.
    void NotifyChange();
    void ShowCaretAt(int x);

    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCut(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCopy(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPaste(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMenuUndo();
    afx_msg void OnMenuCut();
    afx_msg void OnMenuCopy();
    afx_msg void OnMenuPaste();
    afx_msg void OnMenuDelete();
    afx_msg void OnMenuSelectAll();
    DECLARE_MESSAGE_MAP()

    multiedit::Fields m_fields;
    CFont m_digitFont; // also the separator font
    CFont m_hexFont;
    int m_nDigitCellWidth = 7;
    int m_nHexCellWidth = 9;
    std::vector<int> m_separatorWidths;
    BOOL m_bEnable = TRUE;
    int m_nMouseDownX = 0;
    UINT m_nControlId = 0;
    std::unique_ptr<CMultiEditCanvas> m_pCanvas;
};

class CIpEdit : public CMultiEdit
{
    DECLARE_DYNAMIC(CIpEdit)

public:
    CIpEdit() = default;
    BOOL ConnectTo(UINT nID, CWnd* pDialog);
    // Loading returns 1; saving checks every field (an empty address fails
    // with "There is a field missing from the IP address").
    int TransferAndValidate(CDataExchange* pDX, CString& address) override;
    BOOL ValidateIpEdit() override;

    void SetIsMask(BOOL bMask) { m_bMask = bMask; }
    BOOL GetIsMask() const { return m_bMask; }

private:
    BOOL m_bMask = FALSE;
};

class CMacEdit : public CMultiEdit
{
    DECLARE_DYNAMIC(CMacEdit)

public:
    CMacEdit() = default;
    BOOL ConnectTo(UINT nID, CWnd* pDialog);
    // 0 for an empty address ("-----"), 1 when loading or when all six
    // fields are filled.
    int TransferAndValidate(CDataExchange* pDX, CString& address) override;
};

class CHostEditFiltered : public CEdit
{
    DECLARE_DYNAMIC(CHostEditFiltered)

public:
    enum
    {
        kPresetCount = 10,
    };

    // Preset set 3 (letters, digits, '_', '-', '$'), mode 0.
    CHostEditFiltered();

    // Mode 0: only the filter's characters (and control characters) are
    // typed; any other mode: the filter's characters are refused.
    void SetFilter(const CString& strCharacters) { m_strFilter = strCharacters; }
    void SetFilter(const CString& strCharacters, int nMode);
    CString GetFilter() const { return m_strFilter; }
    void SetMode(int nMode) { m_nMode = nMode; }
    int GetMode() const { return m_nMode; }
    // Filter = the preset set, mode 0.
    void SelectFilterSet(int nIndex);
    // Removes the characters from the filter; when nMode is the current
    // mode, appends them again (mode 0 allows them there, mode 1 on a mode-0
    // filter forbids them).
    void AdjustFilter(const CString& strCharacters, int nMode);
    static CString GetPresetSet(int nIndex);

    BOOL SubclassEdit(UINT nID, CWnd* pParent);
    // A typed character that the filter refuses.
    BOOL IsRefused(UINT nChar) const;
    // The characters of a pasted text that the filter accepts (control
    // characters get no exception here).
    CString AcceptedText(const CString& strText) const;
    // Tells the parent (EN_BADINPUT) and, unless it answers -1, beeps.
    virtual void OnBadInput();

protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnPaste(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    friend class CComboBoxFiltered;
    CString m_strFilter;
    int m_nMode = 0;
    std::vector<CString> m_presets;
};

// A combo box whose edit part is filtered. The combo box's edit part has no
// window of its own here: its typed and pasted characters reach the combo
// box, which filters them with the member edit's filter.
class CComboBoxFiltered : public CComboBox
{
    DECLARE_DYNAMIC(CComboBoxFiltered)

public:
    CComboBoxFiltered() = default;
    BOOL SubclassEdit(UINT nID, CWnd* pDialog);

    CHostEditFiltered m_edit; // the filter of the edit part

protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnPaste(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
} // namespace cfgdesk
