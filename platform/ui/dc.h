// CDC: a device context that draws on a window (CPaintDC, while it paints)
// or on a printer page. Positions are logical units of the mapping mode:
// pixels (MM_TEXT, y down) or twips, hundredths or tenths of a millimetre
// and thousandths or hundredths of an inch (y up, so points below the top
// of the page have negative y).
#pragma once

#include "platform/ui/gdi.h"
#include "platform/ui/wnd.h"

#include <memory>

class QPainter;
class QPaintDevice;
class QPointF;

// Mapping modes
#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6

// GetDeviceCaps
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113

// Background modes
#define TRANSPARENT 1
#define OPAQUE 2

// DrawText
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_NOCLIP 0x00000100
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800

struct DOCINFO
{
    int cbSize;
    LPCTSTR lpszDocName;
    LPCTSTR lpszOutput;
    LPCTSTR lpszDatatype;
    DWORD fwType;
};

class AFX_EXT_CLASS CDC : public CObject
{
    DECLARE_DYNCREATE(CDC)
public:
    CDC();
    ~CDC() override;

    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
    BOOL m_bPrinting = FALSE;

    // Draws on a paint device through a painter that the caller keeps
    // (platform/ui: paint events and printing).
    void AttachPainter(QPainter* painter, QPaintDevice* device, BOOL bPrinting);
    void DetachPainter();
    QPainter* GetPainter() const;
    QPaintDevice* GetDevice() const;

    // The DC behind a drawing request's handle (DRAWITEMSTRUCT::hDC), for
    // the time of the request.
    BOOL Attach(HDC hDC);
    HDC Detach();
    // A memory DC: it draws nothing itself, but the bitmap selected into
    // it is what BitBlt copies from it.
    BOOL CreateCompatibleDC(CDC* pDC);
    CBitmap* SelectObject(CBitmap* pBitmap);
    // Copies the part (xSrc, ySrc, nWidth, nHeight) of the bitmap selected
    // into the memory DC pSrcDC unscaled to (x, y); SRCCOPY is the only
    // raster operation.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);

    BOOL IsPrinting() const { return m_bPrinting; }
    int GetDeviceCaps(int nIndex) const;

    // ---- Coordinates
    int SetMapMode(int nMapMode);
    int GetMapMode() const { return m_nMapMode; }
    CPoint SetViewportOrg(int x, int y);
    CPoint GetViewportOrg() const { return m_viewportOrg; }
    void LPtoDP(LPPOINT lpPoints, int nCount = 1) const;
    void LPtoDP(LPRECT lpRect) const;
    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const;
    void DPtoLP(LPRECT lpRect) const;

    // ---- Drawing objects and attributes
    CFont* SelectObject(CFont* pFont);
    CFont* GetCurrentFont() const { return m_pFont; }
    COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetTextColor() const { return m_crText; }
    COLORREF SetBkColor(COLORREF crColor);
    int SetBkMode(int nBkMode);
    int SaveDC();
    BOOL RestoreDC(int nSavedDC);

    // ---- Drawing (logical units)
    BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount);
    BOOL TextOut(int x, int y, const CString& str);
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    // Fills with the brush's colour (nothing for no brush).
    void FillRect(LPCRECT lpRect, CBrush* pBrush);
    void FillRect(LPCRECT lpRect, HBRUSH hBrush);
    // The dotted rectangle of a focused item.
    void DrawFocusRect(LPCRECT lpRect);
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);
    CSize GetTextExtent(const CString& str) const;

    // ---- Printing (a printer DC only)
    int StartDoc(DOCINFO* lpDocInfo);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();

private:
    struct State;
    std::unique_ptr<State> m_state;
    int m_nMapMode = MM_TEXT;
    CPoint m_viewportOrg;
    CPoint m_current;
    CFont* m_pFont = nullptr;
    CBitmap* m_pBitmap = nullptr; // selected into a memory DC
    BOOL m_bMemory = FALSE;
    COLORREF m_crText = 0;
    COLORREF m_crBack = 0xFFFFFF;
    int m_nBkMode = OPAQUE;

    // Logical units to device pixels along one axis.
    double Scale(bool vertical) const;
    QPointF ToDevice(int x, int y) const;
};

// Raster operations of BitBlt
#define SRCCOPY 0x00CC0020UL

// A DC for measuring text in a window outside of painting (the window's
// device, no drawing).
class AFX_EXT_CLASS CClientDC : public CDC
{
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

    CWnd* m_pWnd;
};

// The DC of a window while it handles WM_PAINT (OnPaint).
class AFX_EXT_CLASS CPaintDC : public CDC
{
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    CWnd* m_pWnd;

private:
    std::unique_ptr<QPainter> m_pOwnPainter;
};
