// Driving windows as a user would, for tests and automation: clicks, typed
// text, selections, focus moves, key presses and menu choices go through the
// same path as real input, so the same notifications and checks run. Also
// the running modal dialogs, scripted popup-menu choices and window images.
#pragma once

#include "platform/ui/wnd.h"

#include <functional>
#include <string>
#include <vector>

struct MenuItemSnapshot
{
    CString text;
    UINT id;
    UINT flags;
    void* submenu;
};

namespace ui::driver
{
// The application object (QApplication) exists; tests call it first.
AFX_EXT_API void EnsureApplication();
// Handles pending events for about the given time (0: what is queued now),
// including the deferred deletion of destroyed windows' widgets.
AFX_EXT_API void ProcessEvents(int milliseconds = 0);

// The window of the innermost running modal loop, or NULL.
AFX_EXT_API CWnd* ActiveModalWindow();
// Runs doModal (a DoModal call); once the modal loop runs, script gets the
// modal window. A script that leaves the window open has it ended with
// IDABORT. Returns doModal's result. An exception that leaves the script
// ends the window with IDABORT and is thrown again from here once doModal
// has returned.
AFX_EXT_API INT_PTR RunModal(const std::function<INT_PTR()>& doModal,
                             const std::function<void(CWnd&)>& script);

// The control with the id among the window's descendants (pages included).
AFX_EXT_API CWnd* FindControl(const CWnd& window, int nID);

// ---- User actions (each notifies as the real action would)
AFX_EXT_API void Click(CWnd& button);
// Puts the focus on the control (kill-focus checks of the previous one run).
AFX_EXT_API void Focus(CWnd& control);
// Replaces the text of an edit or of a combo box's edit as typed.
AFX_EXT_API void TypeText(CWnd& control, LPCTSTR lpszText);
// Chooses an item of a list box, combo box, list control (row) or tab control.
AFX_EXT_API void SelectItem(CWnd& control, int nIndex);
AFX_EXT_API void DoubleClickItem(CWnd& control, int nIndex);
// Chooses a tree item.
AFX_EXT_API void SelectTreeItem(CWnd& tree, HTREEITEM hItem);
// Presses (and releases) a key on the control that has the focus (or the
// control given): nVirtKey with Shift, Ctrl and Alt as asked.
AFX_EXT_API void PressKey(CWnd& control, UINT nVirtKey, bool shift = false, bool ctrl = false,
                          bool alt = false);
// Types the characters one at a time as key presses on the control (it
// takes the focus first), so that WM_CHAR handlers see each of them.
AFX_EXT_API void TypeKeys(CWnd& control, LPCTSTR lpszText);
// Presses the left mouse button at ptDown of the window's client area and
// releases it at ptUp (which may lie outside the window).
AFX_EXT_API void ClickAt(CWnd& window, CPoint ptDown, CPoint ptUp);
// Moves a slider's thumb; presses an up-down control's arrow (+1 up or right).
AFX_EXT_API void MoveSlider(CWnd& slider, int nPosition);
AFX_EXT_API void ClickSpin(CWnd& spin, int nDirection);
// The close box of a top-level window.
AFX_EXT_API void CloseWindow(CWnd& window);

// ---- What the user sees
AFX_EXT_API CString WindowText(const CWnd& window);
// The standard cursor shown over the window (LoadCursor's handle), or NULL.
AFX_EXT_API HCURSOR CursorOf(const CWnd& window);
AFX_EXT_API bool IsShown(const CWnd& window);
AFX_EXT_API bool IsEnabled(const CWnd& window);
// The items as shown (list box, combo box, tab control, list control's first column).
AFX_EXT_API std::vector<CString> Items(const CWnd& control);

// ---- Popup menus
// The next TrackPopupMenu chooses nID without showing the menu (0: dismissed).
AFX_EXT_API void ChoosePopupMenuItem(UINT nID);
// The items of the last popup menu tracked.
AFX_EXT_API std::vector<MenuItemSnapshot> LastPopupMenu();
// Used by TrackPopupMenu: TRUE and the choice when one was scripted.
AFX_EXT_API bool TakePopupMenuChoice(HMENU hMenu, UINT& nID);

// ---- Images
// Saves the window as it looks now (PNG); FALSE when it cannot be written.
AFX_EXT_API bool SaveWindowImage(const CWnd& window, const std::string& path);
} // namespace ui::driver
