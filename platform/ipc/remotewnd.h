// Windows of other processes.
//
// Once EnableWindowSharing has run, every top-level window of this process
// that has a title can be found by other processes of the same user while it
// exists: it listens on a socket of the private directory (see channel.h)
// whose name carries a hash of its title. A window becomes findable when its
// thread is back in its event loop after the window got its title, so that a
// process that waits for the window to appear knows its creator finished
// starting up (what WaitForInputIdle told on Windows).
//
// FindWindow gives a handle for a window of another process; SendMessage,
// PostMessage and IsWindow (platform/net) accept it:
// - SendMessage waits for the window procedure's result. When no answer comes
//   within the "SendTimeout" setting it gives 0 with ERROR_TIMEOUT; a window
//   that no longer exists gives 0 with ERROR_INVALID_WINDOW_HANDLE.
// - PostMessage queues the message; messages posted by one thread to one
//   window arrive in the order they were posted.
// - Only the message number and the integer wParam and lParam cross. A
//   registered message (RegisterWindowMessage) travels by its name and arrives
//   as the receiver's number for that name. Messages whose parameters the
//   system treats as addresses are refused by the receiver: it accepts
//   registered messages, WM_USER to 0xBFFF, WM_NULL, WM_CLOSE, WM_QUIT,
//   WM_COMMAND and WM_SYSCOMMAND (ERROR_ACCESS_DENIED for a sent message, a
//   posted one is dropped).
// Sockets left behind by processes that ended without closing their windows
// are removed by the FindWindow that meets them.
#pragma once

#include "platform/net/winmsg.h"

#define ERROR_INVALID_WINDOW_HANDLE 1400L

// The window whose title equals lpWindowName exactly (windows of this process
// first, then those of other processes); NULL when none exists. The class
// name is not compared: pass NULL.
AFX_EXT_API HWND FindWindow(LPCTSTR lpClassName, LPCTSTR lpWindowName);

namespace ipc
{
// Makes titled top-level windows findable and routes the window functions of
// platform/net to windows of other processes. Idempotent; AfxWinInit calls it.
AFX_EXT_API void EnableWindowSharing();
// The process id of a window (of this or another process); 0 when unknown.
AFX_EXT_API DWORD GetWindowProcessId(HWND hWnd);
} // namespace ipc
