// Handling the window messages that wait, without waiting for more: what a
// long-running handler on the GUI thread does between its steps so that
// windows, timers and socket notifications stay alive.
#pragma once

#include "platform/afx/afxtypes.h"

namespace net
{
// Removes and dispatches every message of the calling thread that is waiting
// now (posted and sent messages, due timers, socket notifications) and
// returns without waiting for further ones. Messages that arrive while it
// dispatches may be handled in the same call. Needs the thread's event loop
// (a QCoreApplication); without one it does nothing.
AFX_EXT_API void DispatchPendingMessages();
} // namespace net
