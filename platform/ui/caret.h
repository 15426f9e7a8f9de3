// The caret: the one blinking text cursor of the thread, owned by the window
// that created it (a window that draws its own text shows where typing goes
// with it). Positions are in the owner's client pixels. The caret is hidden
// when created; ShowCaret and HideCaret count, as the system's do.
#pragma once

#include "platform/ui/wnd.h"

// A solid caret of the size (hBitmap is not used: carets are solid here).
AFX_EXT_API BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight);
AFX_EXT_API BOOL DestroyCaret();
// NULL: the caret of the calling window's thread, whatever its owner.
AFX_EXT_API BOOL ShowCaret(HWND hWnd);
AFX_EXT_API BOOL HideCaret(HWND hWnd);
AFX_EXT_API BOOL SetCaretPos(int x, int y);
AFX_EXT_API BOOL GetCaretPos(LPPOINT lpPoint);

// The caret's owner (NULL without a caret) and whether it is shown now
// (tests and screenshots).
AFX_EXT_API HWND AfxGetCaretOwner();
AFX_EXT_API BOOL AfxIsCaretShown();
