// The standard controls and the simple common controls.
//
// A control object either creates its control (Create) or is attached to a
// control of a dialog template (DDX_Control, SubclassDlgItem); GetDlgItem
// returns an object of the control's class. Their operations are the
// control's messages (LB_ADDSTRING...), so SendMessage reaches the same
// behaviour. Notifications reach the parent as WM_COMMAND (BN_CLICKED,
// EN_CHANGE, LBN_SELCHANGE, CBN_SELCHANGE...) or WM_NOTIFY; selection changes
// of list and combo boxes are notified only when the user makes them.
#pragma once

#include "platform/ui/wnd.h"

// Declares the wrapper classes for the standard controls and the trackbar, up-down, progress and
// tab controls, with the message, style and notification constants and the structures these
// controls use. None of the classes has data members of its own, so the window handle inherited
// from CWnd is the only state and the operations are typed forms of the control messages. Item
// indexes are zero-based, and most failures come back as LB_ERR, CB_ERR or -1. CImageList is only
// declared here; a tab control refers to one through a pointer.
class CImageList;

// List box messages
#define LB_ADDSTRING 0x0180
// Unlike LB_ADDSTRING, insertion goes to the given index even in a sorted list box; index -1
// appends.
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_SELITEMRANGEEX 0x0183
#define LB_RESETCONTENT 0x0184
#define LB_SETSEL 0x0185
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_SELECTSTRING 0x018C
#define LB_GETTOPINDEX 0x018E
#define LB_FINDSTRING 0x018F
#define LB_GETSELCOUNT 0x0190
#define LB_GETSELITEMS 0x0191
#define LB_SETTABSTOPS 0x0192
#define LB_GETHORIZONTALEXTENT 0x0193
#define LB_SETHORIZONTALEXTENT 0x0194
#define LB_SETCOLUMNWIDTH 0x0195
#define LB_SETTOPINDEX 0x0197
#define LB_GETITEMRECT 0x0198
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_SELITEMRANGE 0x019B
#define LB_SETANCHORINDEX 0x019C
#define LB_GETANCHORINDEX 0x019D
#define LB_SETCARETINDEX 0x019E
#define LB_GETCARETINDEX 0x019F
#define LB_SETITEMHEIGHT 0x01A0
#define LB_GETITEMHEIGHT 0x01A1
// Matches the whole item text ignoring case, where LB_FINDSTRING matches a prefix.
#define LB_FINDSTRINGEXACT 0x01A2
// The result holds the nearest item index in the low word and a nonzero high word when the point
// lies outside the client area.
#define LB_ITEMFROMPOINT 0x01A9

// Combo box messages
#define CB_GETEDITSEL 0x0140
#define CB_LIMITTEXT 0x0141
// Start and end travel packed in the low and high words of lParam; a start of -1 removes the
// selection.
#define CB_SETEDITSEL 0x0142
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_FINDSTRING 0x014C
#define CB_SELECTSTRING 0x014D
// Index -1 clears the selection and the text of the edit part.
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_SETITEMHEIGHT 0x0153
#define CB_GETITEMHEIGHT 0x0154
#define CB_GETDROPPEDSTATE 0x0157
#define CB_FINDSTRINGEXACT 0x0158
#define CB_GETTOPINDEX 0x015B
#define CB_SETTOPINDEX 0x015C
#define CB_GETHORIZONTALEXTENT 0x015D
#define CB_SETHORIZONTALEXTENT 0x015E
#define CB_GETDROPPEDWIDTH 0x015F
#define CB_SETDROPPEDWIDTH 0x0160

// Button messages beyond the check state
#define BM_SETIMAGE 0x00F7
// wParam is IMAGE_BITMAP or IMAGE_ICON, choosing which kind of image is set or read.
#define BM_GETIMAGE 0x00F6
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1

// Trackbar (slider)
#define TRACKBAR_CLASS "msctls_trackbar32"
#define TBS_AUTOTICKS 0x0001
#define TBS_VERT 0x0002
#define TBS_HORZ 0x0000
// TBS_TOP and TBS_LEFT share one bit whose meaning depends on TBS_VERT; TBS_HORZ, TBS_BOTTOM and
// TBS_RIGHT are zero, so they are the defaults and cannot be tested with a mask.
#define TBS_TOP 0x0004
#define TBS_BOTTOM 0x0000
#define TBS_LEFT 0x0004
#define TBS_RIGHT 0x0000
#define TBS_BOTH 0x0008
#define TBS_NOTICKS 0x0010
#define TBM_GETPOS (WM_USER)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_SETTIC (WM_USER + 4)
#define TBM_SETPOS (WM_USER + 5)
// Packs the minimum in the low word and the maximum in the high word of lParam, so only 16-bit
// bounds fit; TBM_SETRANGEMIN and TBM_SETRANGEMAX take full values.
#define TBM_SETRANGE (WM_USER + 6)
#define TBM_SETRANGEMIN (WM_USER + 7)
#define TBM_SETRANGEMAX (WM_USER + 8)
#define TBM_CLEARTICS (WM_USER + 9)
// Ticks at a fixed interval appear only with the TBS_AUTOTICKS style.
#define TBM_SETTICFREQ (WM_USER + 20)
#define TBM_SETPAGESIZE (WM_USER + 21)
#define TBM_GETPAGESIZE (WM_USER + 22)
#define TBM_SETLINESIZE (WM_USER + 23)
#define TBM_GETLINESIZE (WM_USER + 24)
// Scroll codes a trackbar reports to its parent in the low word of WM_HSCROLL or WM_VSCROLL;
// TB_ENDTRACK follows the others when the user lets go.
#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8

// Up-down (spin button)
#define UPDOWN_CLASS "msctls_updown32"
#define UDS_WRAP 0x0001
// The position is written into the buddy window as text in the current base, and GetPos reads it
// back from there.
#define UDS_SETBUDDYINT 0x0002
#define UDS_ALIGNRIGHT 0x0004
#define UDS_ALIGNLEFT 0x0008
#define UDS_AUTOBUDDY 0x0010
#define UDS_ARROWKEYS 0x0020
#define UDS_HORZ 0x0040
#define UDS_NOTHOUSANDS 0x0080
#define UD_MAXVAL 0x7fff
// The 16-bit range is symmetric: -0x7fff is the lowest position, so -0x8000 cannot be reached.
#define UD_MINVAL (-UD_MAXVAL)
#define UDN_FIRST (0U - 721U)
// Notification codes are negative numbers wrapped to unsigned: UDN_DELTAPOS is 0U - 722U, which
// the NMHDR code field holds as -722.
#define UDN_DELTAPOS (UDN_FIRST - 1)

// Sent with UDN_DELTAPOS before the position changes: iPos is the current position and iDelta the
// proposed change.
struct NMUPDOWN
{
    NMHDR hdr;
    int iPos;
    int iDelta;
};
using LPNMUPDOWN = NMUPDOWN*;

// After an arrow has been held for nSec seconds the step becomes nInc; an array of these is
// ordered by increasing nSec.
struct UDACCEL
{
    UINT nSec;
    UINT nInc;
};

// Progress bar
#define PROGRESS_CLASS "msctls_progress32"
#define PBS_SMOOTH 0x01
#define PBS_VERTICAL 0x04

struct PBRANGE
{
    int iLow;
    int iHigh;
};

// Tab control
#define WC_TABCONTROL "SysTabControl32"
#define TCS_SCROLLOPPOSITE 0x0001
#define TCS_BOTTOM 0x0002
#define TCS_MULTISELECT 0x0004
#define TCS_FLATBUTTONS 0x0008
#define TCS_FORCEICONLEFT 0x0010
#define TCS_FORCELABELLEFT 0x0020
#define TCS_HOTTRACK 0x0040
// TCS_TABS and TCS_SINGLELINE are zero, so they hold whenever TCS_BUTTONS or TCS_MULTILINE is
// absent.
#define TCS_TABS 0x0000
#define TCS_BUTTONS 0x0100
#define TCS_SINGLELINE 0x0000
#define TCS_MULTILINE 0x0200
#define TCS_FIXEDWIDTH 0x0400
#define TCS_FOCUSONBUTTONDOWN 0x1000
#define TCS_FOCUSNEVER 0x8000
// Bits of TCITEM::mask that name the fields to read or write.
#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
#define TCIF_RTLREADING 0x0004
#define TCIF_PARAM 0x0008
#define TCIF_STATE 0x0010
#define TCN_FIRST (0U - 550U)
#define TCN_KEYDOWN (TCN_FIRST - 0)
// TCN_SELCHANGING comes first; a TRUE result from the parent refuses the change, and TCN_SELCHANGE
// follows an accepted one.
#define TCN_SELCHANGE (TCN_FIRST - 1)
#define TCN_SELCHANGING (TCN_FIRST - 2)
#define TCHT_NOWHERE 0x0001
#define TCHT_ONITEMICON 0x0002
#define TCHT_ONITEMLABEL 0x0004
// 0x0006: a hit on either the icon or the label of an item, so test it with & rather than ==.
#define TCHT_ONITEM (TCHT_ONITEMICON | TCHT_ONITEMLABEL)

// When reading, pszText must point to a buffer of cchTextMax characters; iImage indexes the
// control's image list.
struct TCITEM
{
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    LPTSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};
using LPTCITEM = TCITEM*;

// pt is in the client coordinates of the tab control; flags receives TCHT_ bits.
struct TCHITTESTINFO
{
    POINT pt;
    UINT flags;
};

// Sent as TCN_KEYDOWN with the virtual key code of the key pressed.
struct NMTCKEYDOWN
{
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};

// ---------------------------------------------------------------------------

class AFX_EXT_CLASS CStatic : public CWnd
{
    DECLARE_DYNAMIC(CStatic)
public:
    CStatic() = default;
    // nID defaults to 0xffff, so labels created without an ID share it and GetDlgItem cannot tell
    // them apart.
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);
    HBITMAP SetBitmap(HBITMAP hBitmap);
    HBITMAP GetBitmap() const;
};

class AFX_EXT_CLASS CButton : public CWnd
{
    DECLARE_DYNAMIC(CButton)
public:
    CButton() = default;
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Returns state bits such as checked, pushed and focused; SetState only gives the pushed look,
    // with no click and no notification.
    UINT GetState() const;
    void SetState(BOOL bHighlight);
    // 0 unchecked, 1 checked, 2 indeterminate for three-state buttons; DDX_Check accepts only
    // these three values.
    int GetCheck() const;
    void SetCheck(int nCheck);
    UINT GetButtonStyle() const;
    // Replaces the type bits of the style, for example turning a push button into a default push
    // button.
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
    HBITMAP SetBitmap(HBITMAP hBitmap);
    HBITMAP GetBitmap() const;
    // Clicks the button as the user would (BN_CLICKED to the parent).
    void Click();

    // An owner-drawn button (BS_OWNERDRAW) draws itself here whenever it
    // must be painted: the parent's drawing request (WM_DRAWITEM) is
    // reflected to the button when the parent does not handle it.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    // Receives the messages the parent reflects to the button, which is the path by which DrawItem
    // is reached.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class AFX_EXT_CLASS CEdit : public CWnd
{
    DECLARE_DYNAMIC(CEdit)
public:
    CEdit() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL CanUndo() const;
    int GetLineCount() const;
    BOOL GetModify() const;
    void SetModify(BOOL bModified = TRUE);
    // Start in the low word, end in the high word.
    DWORD GetSel() const;
    void GetSel(int& nStartChar, int& nEndChar) const;
    UINT GetLimitText() const;
    int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const;
    // With -1 these use the line holding the caret, or the start of the selection.
    int LineFromChar(int nIndex = -1) const;
    int LineIndex(int nLine = -1) const;
    int LineLength(int nLine = -1) const;
    void LineScroll(int nLines, int nChars = 0);
    // An edit starts with a limit of 30000 characters.
    void LimitText(int nChars = 0);
    void SetLimitText(UINT nMax);
    // With no selection the text is inserted at the caret.
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
    // Character 0 shows the text plainly again.
    void SetPasswordChar(TCHAR ch);
    TCHAR GetPasswordChar() const;
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    // nStartChar -1 removes the selection; nEndChar -1 selects to the end.
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    // Start in the low word, end in the high word, the packing GetSel(void) returns.
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
    void SetMargins(UINT nLeft, UINT nRight);
    DWORD GetMargins() const;
    BOOL Undo();
    void EmptyUndoBuffer();
    void Clear();
    void Copy();
    void Cut();
    void Paste();
};

class AFX_EXT_CLASS CListBox : public CWnd
{
    DECLARE_DYNAMIC(CListBox)
public:
    CListBox() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const;
    int GetHorizontalExtent() const;
    void SetHorizontalExtent(int cxExtent);
    int GetTopIndex() const;
    int SetTopIndex(int nIndex);
    // GetItemData and GetItemDataPtr read the same per-item value, once as a number and once as a
    // pointer.
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    void* GetItemDataPtr(int nIndex) const;
    int SetItemDataPtr(int nIndex, void* pData);
    int GetItemRect(int nIndex, LPRECT lpRect) const;
    // Positive when the item is selected, 0 when it is not, LB_ERR for an index outside the list.
    int GetSel(int nIndex) const;
    int GetText(int nIndex, LPTSTR lpszBuffer) const;
    void GetText(int nIndex, CString& rString) const;
    int GetTextLen(int nIndex) const;
    void SetColumnWidth(int cxWidth);
    // Tab stops in dialog units (none: every 32).
    BOOL SetTabStops(int nTabStops, LPINT rgTabStops);
    // Restores the default stops, every 32 dialog units.
    void SetTabStops();
    // One stop every cxEachStop dialog units.
    BOOL SetTabStops(const int& cxEachStop);
    // nIndex matters only for lists with items of variable height; otherwise every item takes the
    // height.
    int SetItemHeight(int nIndex, UINT cyItemHeight);
    int GetItemHeight(int nIndex) const;
    int GetCaretIndex() const;
    int SetCaretIndex(int nIndex, BOOL bScroll = TRUE);
    // Single selection
    int GetCurSel() const;
    // Index -1 clears the selection.
    int SetCurSel(int nSelect);
    // Multiple selection
    int SetSel(int nIndex, BOOL bSelect = TRUE);
    int GetSelCount() const;
    // Fills at most nMaxItems indexes in ascending order and returns how many it wrote;
    // GetSelCount gives the size needed.
    int GetSelItems(int nMaxItems, LPINT rgIndex) const;
    int SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem);
    // Strings
    int AddString(LPCTSTR lpszItem);
    // Returns the number of items that remain.
    int DeleteString(UINT nIndex);
    int InsertString(int nIndex, LPCTSTR lpszItem);
    void ResetContent();
    // The first item after nStartAfter (-1: from the start, wrapping round)
    // that begins with the text, ignoring case; LB_ERR when none.
    int FindString(int nStartAfter, LPCTSTR lpszItem) const;
    // Matches the whole text ignoring case, searching after nIndexStart and wrapping round like
    // FindString.
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    // Selects the item FindString would find; when nothing matches, the selection stays as it was.
    int SelectString(int nStartAfter, LPCTSTR lpszItem);
    UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const;
};

class AFX_EXT_CLASS CComboBox : public CWnd
{
    DECLARE_DYNAMIC(CComboBox)
public:
    CComboBox() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    // Start in the low word, end in the high word.
    DWORD GetEditSel() const;
    BOOL LimitText(int nMaxChars);
    BOOL SetEditSel(int nStartChar, int nEndChar);
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    void* GetItemDataPtr(int nIndex) const;
    int SetItemDataPtr(int nIndex, void* pData);
    // The buffer must hold GetLBTextLen(nIndex) characters plus the terminator.
    int GetLBText(int nIndex, LPTSTR lpszText) const;
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const;
    int SetItemHeight(int nIndex, UINT cyItemHeight);
    int GetItemHeight(int nIndex) const;
    int GetTopIndex() const;
    int SetTopIndex(int nIndex);
    int GetDroppedWidth() const;
    // The minimum width of the drop-down list in pixels.
    int SetDroppedWidth(UINT nWidth);
    void SetHorizontalExtent(UINT nExtent);
    UINT GetHorizontalExtent() const;
    // Only combo boxes with a drop-down list can show one.
    void ShowDropDown(BOOL bShowIt = TRUE);
    BOOL GetDroppedState() const;
    int AddString(LPCTSTR lpszString);
    int DeleteString(UINT nIndex);
    int InsertString(int nIndex, LPCTSTR lpszString);
    void ResetContent();
    // Case-insensitive prefix search after nStartAfter, wrapping round.
    int FindString(int nStartAfter, LPCTSTR lpszString) const;
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    int SelectString(int nStartAfter, LPCTSTR lpszString);
    // These act on the edit part, which a drop-down list does not have.
    void Clear();
    void Copy();
    void Cut();
    void Paste();
};

class AFX_EXT_CLASS CScrollBar : public CWnd
{
    DECLARE_DYNAMIC(CScrollBar)
public:
    CScrollBar() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetScrollPos() const;
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
    void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const;
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
};

class AFX_EXT_CLASS CSliderCtrl : public CWnd
{
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    CSliderCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetLineSize() const;
    // The line size is the step of the arrow keys and the page size that of Page Up and Page Down;
    // both setters return the previous size.
    int SetLineSize(int nSize);
    int GetPageSize() const;
    int SetPageSize(int nSize);
    int GetRangeMax() const;
    int GetRangeMin() const;
    void GetRange(int& nMin, int& nMax) const;
    void SetRangeMin(int nMin, BOOL bRedraw = FALSE);
    void SetRangeMax(int nMax, BOOL bRedraw = FALSE);
    // With bRedraw FALSE the control is not repainted until something else causes it.
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    int GetPos() const;
    void SetPos(int nPos);
    BOOL SetTic(int nTic);
    void SetTicFreq(int nFreq);
    void ClearTics(BOOL bRedraw = FALSE);
};

class AFX_EXT_CLASS CSpinButtonCtrl : public CWnd
{
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    CSpinButtonCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL SetAccel(int nAccel, UDACCEL* pAccel);
    UINT GetAccel(int nAccel, UDACCEL* pAccel) const;
    // Base 10 or 16, 10 at first; returns the previous base.
    int SetBase(int nBase);
    UINT GetBase() const;
    CWnd* SetBuddy(CWnd* pWndBuddy);
    CWnd* GetBuddy() const;
    // The position (read from the buddy's text with UDS_SETBUDDYINT) in the
    // low word; the high word is nonzero when the text is not a number.
    int GetPos() const;
    int SetPos(int nPos);
    // A range may run downward: the control starts with 100 as lower and 0 as upper. SetRange is
    // bound by UD_MINVAL and UD_MAXVAL, SetRange32 is not.
    void SetRange(short nLower, short nUpper);
    void SetRange32(int nLower, int nUpper);
    DWORD GetRange() const;
    void GetRange(int& lower, int& upper) const;
    void GetRange32(int& lower, int& upper) const;
};

class AFX_EXT_CLASS CProgressCtrl : public CWnd
{
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    CProgressCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // 16-bit bounds; use SetRange32 for larger ones. The range starts as 0 to 100 and the step as
    // 10.
    void SetRange(short nLower, short nUpper);
    void SetRange32(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    int GetPos() const;
    // Moves by nPos and returns the previous position.
    int OffsetPos(int nPos);
    int SetPos(int nPos);
    int SetStep(int nStep);
    // Advances by the step; past the upper end it starts again at the lower.
    int StepIt();
};

class AFX_EXT_CLASS CTabCtrl : public CWnd
{
    DECLARE_DYNAMIC(CTabCtrl)
public:
    CTabCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    CImageList* GetImageList() const;
    CImageList* SetImageList(CImageList* pImageList);
    int GetItemCount() const;
    // Fills only the fields named in the mask; set pszText and cchTextMax before asking for text.
    BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const;
    BOOL SetItem(int nItem, TCITEM* pTabCtrlItem);
    BOOL GetItemRect(int nItem, LPRECT lpRect) const;
    int GetCurSel() const;
    // Selects without notifications; returns the previous selection.
    int SetCurSel(int nItem);
    // The tab with the focus, which can differ from the selected one in a control with the
    // TCS_BUTTONS style.
    int GetCurFocus() const;
    void SetCurFocus(int nItem);
    CSize SetItemSize(CSize size);
    int GetRowCount() const;
    // Returns the new item's index, or -1 on failure.
    LONG InsertItem(int nItem, TCITEM* pTabCtrlItem);
    LONG InsertItem(int nItem, LPCTSTR lpszItem);
    LONG InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    // nMask decides which of the text, image and lParam are stored.
    LONG InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    // bLarger FALSE: the display area of a window rectangle; TRUE: the
    // window rectangle of a display area.
    void AdjustRect(BOOL bLarger, LPRECT lpRect);
    // Returns the index of the tab under pHitTestInfo->pt, or -1, and sets its flags.
    int HitTest(TCHITTESTINFO* pHitTestInfo) const;
};
