// The sizes a top-level window may be tracked to (WM_GETMINMAXINFO).
#pragma once

#include "platform/ui/wnd.h"

struct MINMAXINFO
{
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};
using LPMINMAXINFO = MINMAXINFO*;

// void OnGetMinMaxInfo(MINMAXINFO* lpMMI)
#define ON_WM_GETMINMAXINFO()                                                                                \
    AFX_WM_ENTRY(WM_GETMINMAXINFO, AFX_THIS(t)->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(c.lParam)))

// Asks the window for its tracking sizes (WM_GETMINMAXINFO) and applies the
// minimum and maximum to it; a window calls it once it has been created.
AFX_EXT_API void AfxApplyMinMaxInfo(CWnd* pWnd);
