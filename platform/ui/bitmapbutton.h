// A button drawn with bitmaps: one for the normal look and optional ones for
// pressed, focused and disabled. The button must be owner-drawn
// (BS_OWNERDRAW).
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/gdi.h"

class AFX_EXT_CLASS CBitmapButton : public CButton
{
    DECLARE_DYNAMIC(CBitmapButton)
public:
    CBitmapButton() = default;

    // The bitmap resources of the four looks (NULL or missing: none; the
    // normal one is required). FALSE when the normal one cannot be loaded.
    BOOL LoadBitmaps(LPCTSTR lpszBitmapResource, LPCTSTR lpszBitmapResourceSel = NULL,
                     LPCTSTR lpszBitmapResourceFocus = NULL, LPCTSTR lpszBitmapResourceDisabled = NULL);
    BOOL LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel = 0, UINT nIDBitmapResourceFocus = 0,
                     UINT nIDBitmapResourceDisabled = 0);
    // Subclasses the dialog's button nID and loads the bitmaps named after
    // its text with "U" (normal), "D" (pressed), "F" (focused) and "X"
    // (disabled) appended, then sizes the button to the normal bitmap.
    BOOL AutoLoad(UINT nID, CWnd* pParent);
    // Makes the button as large as its normal bitmap.
    void SizeToContent();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    CBitmap m_bitmap;
    CBitmap m_bitmapSel;
    CBitmap m_bitmapFocus;
    CBitmap m_bitmapDisabled;

protected:
    // Copies the bitmap unscaled to the top left corner of the request's
    // rectangle; nothing when the bitmap is not loaded.
    static void DrawBitmap(LPDRAWITEMSTRUCT lpDrawItemStruct, CBitmap* pBitmap);
};
