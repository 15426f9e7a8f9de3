// The answer to a typed character that a filtered edit refuses: the parent
// hears of it (WM_COMMAND with EN_BADINPUT) and, unless it answers -1, the
// edit beeps. Shared by the library's filtered edit and the host program's
// filtered edit and combo box (header only: the host does not load the
// library).
#pragma once

#include "platform/ui/ui.h"

// The notification (WM_COMMAND high word) of a refused character.
#define EN_BADINPUT 0x8000

inline void NotifyBadInput(CWnd& control)
{
    CWnd* pParent = control.GetParent();
    LRESULT answer = 0;
    if (pParent != NULL)
        answer = pParent->SendMessage(WM_COMMAND, MAKEWPARAM(control.GetDlgCtrlID(), EN_BADINPUT),
                                      reinterpret_cast<LPARAM>(control.m_hWnd));
    if (answer != -1)
        MessageBeep(static_cast<UINT>(-1));
}
