// Messages that the plug-in sends to the host's main window, synchronously.
#pragma once

#include "platform/ui/ui.h"

// A document is being saved (lParam: the document).
#define WM_HOST_CONFIG_SAVING (WM_USER + 5)
// The user declined to save a modified document (lParam: the document).
#define WM_HOST_CONFIG_DISCARDED (WM_USER + 10)
// A load into the router succeeded.
#define WM_HOST_CONFIG_LOADED (WM_USER + 15)
#define WM_HOST_SET_STATUS_TEXT (WM_USER + 20)
// Non-zero while the host works through configurations in a batch: file
// errors are then not reported.
#define WM_HOST_QUERY_QUIET_ERRORS (WM_USER + 25)
// A document the plug-in opened itself needs its owner link (wParam: the
// hardware type text, lParam: the document).
#define WM_HOST_ATTACH_DLL_LINK (WM_USER + 30)
#define WM_HOST_FOR_EACH_CONFIG (WM_USER + 35)
// The command sent when a document's script state changes.
#define ID_SCRIPT_STATE_CHANGED 40308

// Sends the message to the main window of the application; 0 without one.
LRESULT SendToHostWindow(UINT message, WPARAM wParam, LPARAM lParam);
