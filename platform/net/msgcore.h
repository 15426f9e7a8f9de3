// Internal link between the window-message core and the socket notifications;
// not part of the library's interface.
#pragma once

#include "platform/net/winmsg.h"

namespace net_detail
{
// TRUE when hWnd is a window of the calling thread.
bool IsWindowOfCurrentThread(HWND hWnd);

// Calls the window procedure of a window of the calling thread from the event
// loop, as the dispatch of a queued message would. FALSE when there is no
// such window.
BOOL DeliverMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Milliseconds of the tick clock that timers count in.
DWORD CurrentTick();
} // namespace net_detail
