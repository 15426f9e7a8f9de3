// The clipboard of the process and global memory blocks, as the Windows API
// offers them: registered formats carry the system's own payloads (archives
// of copied objects); text (CF_TEXT) is shared with the desktop's clipboard.
#pragma once

#include "platform/ui/uitypes.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_UNICODETEXT 13
#define CF_HDROP 15

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// Global memory: a block of bytes behind a handle; NULL when it cannot be had.
AFX_EXT_API HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
AFX_EXT_API LPVOID GlobalLock(HGLOBAL hMem);
AFX_EXT_API BOOL GlobalUnlock(HGLOBAL hMem);
AFX_EXT_API SIZE_T GlobalSize(HGLOBAL hMem);
// NULL on success, the handle when it is not a block.
AFX_EXT_API HGLOBAL GlobalFree(HGLOBAL hMem);

// The same number for the same name (ASCII case-insensitive), from 0xC000.
AFX_EXT_API UINT RegisterClipboardFormat(LPCTSTR lpszFormat);
AFX_EXT_API int GetClipboardFormatName(UINT format, LPTSTR lpszFormatName, int cchMaxCount);

AFX_EXT_API BOOL OpenClipboard(HWND hWndNewOwner);
AFX_EXT_API BOOL CloseClipboard();
AFX_EXT_API BOOL EmptyClipboard();
// The clipboard owns hMem afterwards. Needs the clipboard open.
AFX_EXT_API HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
// The block stays the clipboard's. Needs the clipboard open.
AFX_EXT_API HANDLE GetClipboardData(UINT uFormat);
AFX_EXT_API BOOL IsClipboardFormatAvailable(UINT format);
AFX_EXT_API int CountClipboardFormats();
// The format after format (0: the first); 0 after the last.
AFX_EXT_API UINT EnumClipboardFormats(UINT format);
AFX_EXT_API HWND GetClipboardOwner();
AFX_EXT_API HWND GetOpenClipboardWindow();
