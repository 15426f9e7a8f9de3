// Image lists: equally sized images for list, tree and tab controls, and the
// drag image shown while the user drags an item.
#pragma once

#include "platform/ui/gdi.h"
#include "platform/ui/wnd.h"

#define ILC_MASK 0x0001
#define ILC_COLOR 0x0000
#define ILC_COLOR4 0x0004
#define ILC_COLOR8 0x0008
#define ILC_COLOR16 0x0010
#define ILC_COLOR24 0x0018
#define ILC_COLOR32 0x0020
#define ILD_NORMAL 0x0000
#define ILD_TRANSPARENT 0x0001
#define ILD_BLEND25 0x0002
#define ILD_FOCUS ILD_BLEND25
#define ILD_BLEND50 0x0004
#define ILD_SELECTED ILD_BLEND50
#define ILD_BLEND ILD_BLEND50
#define ILD_OVERLAYMASK 0x0F00
#define INDEXTOOVERLAYMASK(i) ((i) << 8)

class CDC;

class AFX_EXT_CLASS CImageList : public CObject
{
    DECLARE_DYNCREATE(CImageList)
public:
    CImageList() = default;
    ~CImageList() override;

    HIMAGELIST m_hImageList = nullptr;
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // Images cut from a bitmap resource, cx pixels wide each; crMask is the
    // transparent colour.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL DeleteImageList();

    int GetImageCount() const;
    BOOL GetIconSize(int& cx, int& cy) const;
    // Adds the bitmap's images (its width / cx of them); returns the first index.
    int Add(CBitmap* pbmImage, CBitmap* pbmMask);
    int Add(CBitmap* pbmImage, COLORREF crMask);
    BOOL Remove(int nImage);
    BOOL Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask);
    COLORREF SetBkColor(COLORREF cr);
    COLORREF GetBkColor() const;

    // Draws an image with its top left corner at pt: ILD_TRANSPARENT keeps
    // what is beneath its transparent parts (else they show the list's
    // background colour); ILD_BLEND50 and ILD_BLEND25 tint it with the
    // highlight colour. Overlay bits are accepted (no overlay images here).
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
    // The same at the size (0: the image's own), tinted with crForeground
    // (CLR_DEFAULT: the highlight colour) and on crBackground (CLR_NONE: as
    // ILD_TRANSPARENT; CLR_DEFAULT: the list's background colour).
    BOOL DrawEx(CDC* pDC, int nImage, POINT pt, SIZE size, COLORREF crBackground, COLORREF crForeground,
                UINT nStyle);

    // The drag image: shown over the window pWndLock while an item is
    // dragged; points are in that window's client coordinates.
    BOOL BeginDrag(int nImage, CPoint ptHotSpot);
    BOOL SetDragCursorImage(int nDrag, CPoint ptHotSpot);
    static BOOL DragEnter(CWnd* pWndLock, CPoint point);
    static BOOL DragMove(CPoint pt);
    static BOOL DragLeave(CWnd* pWndLock);
    static BOOL DragShowNolock(BOOL bShow);
    static void EndDrag();
    // The drag in progress (tests): shown, and its position in screen pixels.
    static BOOL IsDragShown();
    static CPoint GetDragPosition();
};
