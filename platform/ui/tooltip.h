// Tool tips: a tool tip control holds tools (a window, or a rectangle of a
// window, with a text) and shows a tool's text when the mouse rests on it.
// Tools added with TTF_SUBCLASS are watched by the control itself.
#pragma once

#include "platform/ui/wnd.h"

#define TOOLTIPS_CLASS "tooltips_class32"

#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02

#define TTF_IDISHWND 0x0001 // uId is the tool's window
#define TTF_CENTERTIP 0x0002
#define TTF_RTLREADING 0x0004
#define TTF_SUBCLASS 0x0010 // the control watches the tool's mouse messages
#define TTF_TRACK 0x0020
#define TTF_ABSOLUTE 0x0080
#define TTF_TRANSPARENT 0x0100

#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_ADDTOOL (WM_USER + 4)
#define TTM_DELTOOL (WM_USER + 5)
#define TTM_GETTOOLINFO (WM_USER + 8)
#define TTM_HITTEST (WM_USER + 10)
#define TTM_GETTEXT (WM_USER + 11)
#define TTM_GETTOOLCOUNT (WM_USER + 13)

// The text is asked of the tool's window when needed (not supported: such a
// tool shows nothing).
#define LPSTR_TEXTCALLBACK (reinterpret_cast<LPTSTR>(static_cast<LONG_PTR>(-1)))

struct TOOLINFO
{
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;    // the window that holds the tool (gets its notifications)
    UINT_PTR uId; // the tool's id, or its window with TTF_IDISHWND
    RECT rect;    // client coordinates of hwnd (not with TTF_IDISHWND)
    HINSTANCE hinst;
    LPTSTR lpszText;
    LPARAM lParam;
};
using LPTOOLINFO = TOOLINFO*;

struct TTHITTESTINFO
{
    HWND hwnd;
    POINT pt;
    TOOLINFO ti;
};
using LPTTHITTESTINFO = TTHITTESTINFO*;

// A tool's description with room for its text.
class AFX_EXT_CLASS CToolInfo : public TOOLINFO
{
public:
    TCHAR szText[256];
};

class AFX_EXT_CLASS CToolTipCtrl : public CWnd
{
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl() = default;
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);

    // A tool for the window (lpRectTool NULL) or for the rectangle of it
    // with the id; the control watches it (TTF_SUBCLASS).
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = NULL,
                 UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    int GetToolCount() const;
    // The tool of the window and id (the window itself for a window tool).
    BOOL GetToolInfo(CToolInfo& ToolInfo, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    // The tool under pt (client coordinates of pWnd).
    BOOL HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFO lpToolInfo) const;
    void Activate(BOOL bActivate);
};
