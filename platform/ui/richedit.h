// The rich edit control: multi-line text with character formats, streaming
// in and out as plain text, and change notifications by event mask.
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/gdi.h"

// Declares the rich edit control's window class name, its message numbers, the flag values and
// structures those messages carry, and the CRichEditCtrl wrapper that offers them as methods.
// Flags are single bits that combine with OR, except the ECOOP_ values, which are plain codes.
// CHARFORMAT carries both a dwMask, which says which fields count, and a dwEffects, which gives
// the on or off state of the effect bits. EDITSTREAM ties streaming to a caller's callback and
// cookie.
#define RICHEDIT_CLASS "RichEdit20A"

// Message numbers are offsets above WM_USER, so they stay clear of the lower system message range.
#define EM_EXGETSEL (WM_USER + 52)
#define EM_EXLIMITTEXT (WM_USER + 53)
#define EM_EXSETSEL (WM_USER + 55)
#define EM_GETCHARFORMAT (WM_USER + 58)
#define EM_GETEVENTMASK (WM_USER + 59)
#define EM_HIDESELECTION (WM_USER + 63)
#define EM_SETBKGNDCOLOR (WM_USER + 67)
#define EM_SETCHARFORMAT (WM_USER + 68)
#define EM_SETEVENTMASK (WM_USER + 69)
#define EM_STREAMIN (WM_USER + 73)
#define EM_STREAMOUT (WM_USER + 74)
#define EM_SETOPTIONS (WM_USER + 77)
#define EM_GETOPTIONS (WM_USER + 78)

// Event mask bits for SetEventMask, combined with OR; ENM_NONE is the empty mask. The view ORs in
// ENM_CHANGE so edits reach its EN_CHANGE handler.
#define ENM_NONE 0x00000000
#define ENM_CHANGE 0x00000001
#define ENM_UPDATE 0x00000002
#define ENM_SCROLL 0x00000004
#define ENM_KEYEVENTS 0x00010000
#define ENM_MOUSEEVENTS 0x00020000
#define ENM_SELCHANGE 0x00080000

// SFF_SELECTION is a high bit ORed onto a format, so SF_TEXT | SFF_SELECTION is 0x8001.
#define SF_TEXT 0x0001
#define SF_RTF 0x0002
#define SFF_SELECTION 0x8000

#define SCF_DEFAULT 0x0000
#define SCF_SELECTION 0x0001
#define SCF_WORD 0x0002
#define SCF_ALL 0x0004

// The low mask bits have the same values as the CFE_ effect bits, so one constant tests both the
// mask and the effects; the high bits mark the non-effect fields of CHARFORMAT.
#define CFM_BOLD 0x00000001
#define CFM_ITALIC 0x00000002
#define CFM_UNDERLINE 0x00000004
#define CFM_STRIKEOUT 0x00000008
#define CFM_PROTECTED 0x00000010
#define CFM_SIZE 0x80000000
#define CFM_COLOR 0x40000000
#define CFM_FACE 0x20000000
#define CFM_OFFSET 0x10000000
#define CFM_CHARSET 0x08000000
#define CFE_BOLD 0x0001
#define CFE_ITALIC 0x0002
#define CFE_UNDERLINE 0x0004
#define CFE_STRIKEOUT 0x0008
#define CFE_PROTECTED 0x0010
// Shares its value with CFM_COLOR, so the bit means one thing in dwMask and another in dwEffects.
#define CFE_AUTOCOLOR 0x40000000

#define ECO_AUTOWORDSELECTION 0x00000001
#define ECO_AUTOVSCROLL 0x00000040
#define ECO_AUTOHSCROLL 0x00000080
#define ECO_NOHIDESEL 0x00000100
#define ECO_READONLY 0x00000800
#define ECO_WANTRETURN 0x00001000
#define ECO_SAVESEL 0x00008000
#define ECO_SELECTIONBAR 0x01000000
// These are codes rather than bits: ECOOP_AND is 3, not ECOOP_SET | ECOOP_OR.
#define ECOOP_SET 0x0001
#define ECOOP_OR 0x0002
#define ECOOP_AND 0x0003
#define ECOOP_XOR 0x0004

// A span of character positions from cpMin to cpMax; equal values mean an empty selection, which
// the view's update handlers test.
struct CHARRANGE
{
    LONG cpMin;
    LONG cpMax;
};

struct CHARFORMAT
{
    UINT cbSize;
    DWORD dwMask;
    DWORD dwEffects;
    LONG yHeight; // twips
    LONG yOffset;
    COLORREF crTextColor;
    BYTE bCharSet;
    BYTE bPitchAndFamily;
    char szFaceName[LF_FACESIZE];
};

using EDITSTREAMCALLBACK = DWORD (*)(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb);

// dwCookie is passed back unchanged as the callback's first argument, letting one callback serve
// many sources.
struct EDITSTREAM
{
    DWORD_PTR dwCookie;
    DWORD dwError;
    EDITSTREAMCALLBACK pfnCallback;
};

// The view keeps one instance and points its m_hWnd at the view's window each time it hands it
// out.
class AFX_EXT_CLASS CRichEditCtrl : public CWnd
{
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    CRichEditCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL CanUndo() const;
    int GetLineCount() const;
    BOOL GetModify() const;
    void SetModify(BOOL bModified = TRUE);
    void GetSel(CHARRANGE& cr) const;
    void GetSel(long& nStartChar, long& nEndChar) const;
    CString GetSelText() const;
    long GetTextLength() const;
    // The first line shown at the top of the window.
    int GetFirstVisibleLine() const;
    // The position of the character in the window's client area.
    CPoint GetCharPos(long lChar) const;
    long GetLimitText() const;
    // The default of 0 is passed on like any other limit.
    void LimitText(long nChars = 0);
    int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const;
    long LineFromChar(long nIndex) const;
    int LineIndex(int nLine = -1) const;
    int LineLength(int nLine = -1) const;
    void LineScroll(int nLines, int nChars = 0);
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    void SetSel(long nStartChar, long nEndChar);
    void SetSel(CHARRANGE& cr);
    void HideSelection(BOOL bHide, BOOL bPerm);
    DWORD GetEventMask() const;
    DWORD SetEventMask(DWORD dwEventMask);
    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr);
    DWORD GetDefaultCharFormat(CHARFORMAT& cf) const;
    BOOL SetDefaultCharFormat(CHARFORMAT& cf);
    DWORD GetSelectionCharFormat(CHARFORMAT& cf) const;
    BOOL SetSelectionCharFormat(CHARFORMAT& cf);
    BOOL SetWordCharFormat(CHARFORMAT& cf);
    UINT GetOptions() const;
    void SetOptions(WORD wOp, DWORD dwFlags);
    // nFormat SF_TEXT (with SFF_SELECTION: replaces the selection); the
    // callback gives the bytes until it reports 0 bytes or an error.
    long StreamIn(int nFormat, EDITSTREAM& es);
    // The text (CR LF line ends) through the callback; returns its length.
    long StreamOut(int nFormat, EDITSTREAM& es);
    BOOL Undo();
    void EmptyUndoBuffer();
    void Clear();
    void Copy();
    void Cut();
    void Paste();
};
