// Window classes of windows that draw themselves: a class registered here
// gives the windows created with its name their cursor and background; the
// standard cursors; the update rectangle of a paint in progress.
#pragma once

#include "platform/ui/uiresources.h"
#include "platform/ui/uitypes.h"

#define CS_DBLCLKS 0x0008

#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)

// A standard cursor (hInstance NULL and an IDC_ name); NULL for anything else:
// there are no cursor resources.
AFX_EXT_API HCURSOR LoadCursor(HINSTANCE hInstance, LPCTSTR lpCursorName);

// Registers (once per set of values) a class of self-drawn windows and
// returns its name, valid while the program runs. hbrBackground is a brush
// or a system colour index plus one (COLOR_WINDOW + 1). Every window is sent
// double-click messages here, so CS_DBLCLKS is recorded only.
AFX_EXT_API LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = NULL, HBRUSH hbrBackground = NULL,
                                        HICON hIcon = NULL);

// What a registered class gives its windows.
struct AfxWndClassInfo
{
    UINT style = 0;
    HCURSOR hCursor = NULL;
    HBRUSH hbrBackground = NULL;
    HICON hIcon = NULL;
};
// The registered class of that name; FALSE for a name not registered here.
AFX_EXT_API BOOL AfxGetWndClassInfo(LPCTSTR lpszClassName, AfxWndClassInfo* pInfo);

// While the window handles WM_PAINT: the bounds of what is being painted, in
// client coordinates (TRUE); otherwise an empty rectangle (FALSE). A list
// control's WM_PAINT may widen what is painted by invalidating more of
// itself before it calls Default().
AFX_EXT_API BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase = FALSE);
