// Window messages on the Qt Core event loop: message targets ("windows") with
// a window procedure, posted and sent messages, window and thread timers and
// registered message numbers.
//
// A window belongs to the thread that creates it; its messages are delivered
// by that thread's Qt event loop (a QCoreApplication must exist). Any thread
// may post or send to a window and ask IsWindow; the other window functions
// act on windows of the calling thread only. PostMessage
// queues a message behind the ones posted before it; SendMessage calls the
// window procedure at once on the owner thread and blocks a caller on another
// thread until the owner has handled it. Timers count in milliseconds of the
// afx tick clock: while a test has set that clock, timers fire only when the
// clock is moved past their due time.
#pragma once

#include "platform/afx/afxtypes.h"
#include "platform/win/wintypes.h"

using ATOM = WORD;
using HICON = void*;
using HCURSOR = void*;
using HBRUSH = void*;
using HMENU = void*;

using WNDPROC = LRESULT (*)(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
using TIMERPROC = void (*)(HWND hWnd, UINT message, UINT_PTR idEvent, DWORD time);

struct WNDCLASS
{
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCTSTR lpszMenuName;
    LPCTSTR lpszClassName;
};

// Passed in lParam of WM_CREATE.
struct CREATESTRUCT
{
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCTSTR lpszName;
    LPCTSTR lpszClass;
    DWORD dwExStyle;
};
using LPCREATESTRUCT = CREATESTRUCT*;

#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_NCDESTROY 0x0082
#define WM_TIMER 0x0113
#define WM_USER 0x0400
#define WM_APP 0x8000

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002

#define WS_OVERLAPPED 0x00000000L
#define WS_CAPTION 0x00C00000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW                                                                                  \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define CW_USEDEFAULT (static_cast<int>(0x80000000))

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOW 5
#define SW_MINIMIZE 6

// Indexes of GetWindowLongPtr/SetWindowLongPtr besides the extra bytes (0 and up).
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWL_STYLE (-16)
#define GWLP_USERDATA (-21)

// Window classes are kept per process, by case-insensitive name.
AFX_EXT_API ATOM RegisterClass(const WNDCLASS* lpWndClass);
AFX_EXT_API BOOL UnregisterClass(LPCTSTR lpClassName, HINSTANCE hInstance);

// Sends WM_CREATE (CREATESTRUCT in lParam) before it returns; a WM_CREATE result
// of -1 destroys the window again and gives NULL.
AFX_EXT_API HWND CreateWindowEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle,
                                int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                                HINSTANCE hInstance, LPVOID lpParam);
inline HWND CreateWindow(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, int x, int y, int nWidth,
                         int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    return CreateWindowEx(0, lpClassName, lpWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent, hMenu,
                          hInstance, lpParam);
}

// Sends WM_DESTROY and WM_NCDESTROY, kills the window's timers and drops its
// queued messages. Only the owner thread may destroy a window.
AFX_EXT_API BOOL DestroyWindow(HWND hWnd);
AFX_EXT_API BOOL IsWindow(HWND hWnd);
// WM_CLOSE destroys the window; every other message gives 0.
AFX_EXT_API LRESULT DefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
AFX_EXT_API LRESULT CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT message, WPARAM wParam,
                                   LPARAM lParam);
AFX_EXT_API LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex);
AFX_EXT_API LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
AFX_EXT_API BOOL ShowWindow(HWND hWnd, int nCmdShow);
AFX_EXT_API BOOL UpdateWindow(HWND hWnd);
AFX_EXT_API BOOL IsWindowVisible(HWND hWnd);
AFX_EXT_API BOOL SetWindowText(HWND hWnd, LPCTSTR lpString);
AFX_EXT_API int GetWindowText(HWND hWnd, LPTSTR lpString, int nMaxCount);

AFX_EXT_API BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
AFX_EXT_API LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Ends the calling thread's event loop with the exit code once the messages
// posted before it have been handled.
AFX_EXT_API void PostQuitMessage(int nExitCode);

// With a window: the timer nIDEvent of that window (replaced when it exists),
// delivered as WM_TIMER or to lpTimerFunc. Without: a thread timer whose new
// identifier is returned. 0 on failure.
AFX_EXT_API UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
AFX_EXT_API BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

// A message number from 0xC000 to 0xFFFF, the same for the same name (ASCII
// case-insensitive) on every call. 0 for an empty name.
AFX_EXT_API UINT RegisterWindowMessage(LPCTSTR lpString);

// ---------------------------------------------------------------------------
// Windows of other processes
//
// The window functions above know the windows of this process. A handler
// installed here (platform/ipc installs one) is asked about every other
// handle: PostMessage, SendMessage and IsWindow of a handle that is no window
// of this process go to it. It also hears when a top-level window (no
// WS_CHILD style) gets a title, changes it or ends, so that it can make the
// window findable by other processes.
#include <string>

namespace net
{
class AFX_EXT_CLASS ForeignWindowHandler
{
public:
    virtual ~ForeignWindowHandler();
    virtual BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual BOOL IsWindow(HWND hWnd) = 0;
    // Called on the window's thread after creation and after SetWindowText.
    virtual void TopLevelTitleChanged(HWND hWnd, const std::string& title) = 0;
    // Called on the window's thread before WM_DESTROY.
    virtual void TopLevelDestroyed(HWND hWnd) = 0;
};

// Installs the handler (NULL removes it); returns the previous one.
AFX_EXT_API ForeignWindowHandler* SetForeignWindowHandler(ForeignWindowHandler* handler);

// The name a registered message number was registered under (upper case, as
// the look-up keeps it); FALSE for a number no name was registered for.
AFX_EXT_API BOOL GetRegisteredMessageName(UINT message, std::string& name);

// The first top-level window of this process whose title equals lpszTitle
// exactly; NULL when there is none.
AFX_EXT_API HWND FindLocalTopLevelWindow(LPCTSTR lpszTitle);

// The window's title and whether it is top-level, for any thread.
AFX_EXT_API BOOL GetWindowTitle(HWND hWnd, std::string& title, BOOL* pTopLevel = nullptr);
} // namespace net
