// Files dropped on a window: a window that accepts them receives
// WM_DROPFILES with a drop handle, reads the paths with DragQueryFile and
// gives the handle back with DragFinish. A drop the handler did not finish
// is freed once the message returns.
#pragma once

#include "platform/ui/wnd.h"

#include <string>
#include <vector>

// Lets the window take local files dragged onto it (fAccept FALSE stops it).
AFX_EXT_API void DragAcceptFiles(HWND hWnd, BOOL fAccept);
// iFile 0xFFFFFFFF: the number of files. Otherwise copies path iFile (cut to
// fit cch with its NUL) and returns its length; lpszFile NULL gives the
// length it needs without the NUL. 0 for an unknown handle or index.
AFX_EXT_API UINT DragQueryFile(HDROP hDrop, UINT iFile, LPTSTR lpszFile, UINT cch);
// Where the drop happened, in the window's client coordinates.
AFX_EXT_API BOOL DragQueryPoint(HDROP hDrop, LPPOINT lppt);
AFX_EXT_API void DragFinish(HDROP hDrop);

namespace ui::driver
{
// Drops the paths on the window as the desktop's drag and drop would: the
// window must accept files; FALSE when it does not.
AFX_EXT_API bool DropFiles(CWnd& window, const std::vector<std::string>& paths);
// Holds the modifier keys that GetKeyState reports; ReleaseKeys lets them
// go (from then on GetKeyState reports none held, whatever keys the tests
// pressed before, until the next HoldKeys).
AFX_EXT_API void HoldKeys(bool ctrl, bool alt, bool shift = false);
AFX_EXT_API void ReleaseKeys();
} // namespace ui::driver
