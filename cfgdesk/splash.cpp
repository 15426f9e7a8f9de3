/*
 * Shows a start-up splash window that paints a background bitmap with two loaded/not-loaded
 * indicator bitmaps on top. Static members hold the enable flag, the two loaded flags and the
 * single live window, so the flags can be set before or after the window exists and its next paint
 * picks them up. The window is shown once through ShowSplashScreen. It goes away when its timer
 * fires, or when a key or mouse press reaches PreTranslateAppMessage. It then deletes itself in
 * PostNcDestroy.
 */
#include "cfgdesk/splash.h"

#include "cfgdesk/cfgdeskapp.h"
#include "cfgdesk/resource.h"

#ifndef WM_NCLBUTTONDOWN
// Defined only where the platform headers lack them, so presses in the non-client area also close
// the splash.
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCMBUTTONDOWN 0x00A7
#endif

// ---------------------------------------------------------------------------
// CTransparentBitmap
//
// The pictures carry their transparent colour as transparent pixels (the
// colour of the top-left pixel when they were drawn), so copying the bitmap
// leaves the ground under those pixels as it was.

CTransparentBitmap::CTransparentBitmap() = default;
CTransparentBitmap::~CTransparentBitmap() = default;

// Reads the size once and caches both dimensions. Zero means not yet read, so a bitmap of zero
// width is queried on every call.
int CTransparentBitmap::Width()
{
    if (m_nWidth == 0)
    {
        CSize size = GetSize();
        m_nWidth = size.cx;
        m_nHeight = size.cy;
    }
    return m_nWidth;
}

int CTransparentBitmap::Height()
{
    // Width fills both cached fields, so the height is never read on its own.
    if (m_nHeight == 0)
        Width();
    return m_nHeight;
}

void CTransparentBitmap::DrawTransparent(CDC* pDC, int x, int y)
{
    CDC memDC;
    if (!memDC.CreateCompatibleDC(pDC))
        return;
    CBitmap* pOld = memDC.SelectObject(this);
    pDC->BitBlt(x, y, Width(), Height(), &memDC, 0, 0, SRCCOPY);
    // The old bitmap is put back before memDC is destroyed, so this bitmap is not left selected in
    // a device context that is going away.
    memDC.SelectObject(pOld);
}

// ---------------------------------------------------------------------------
// CSplashWnd

BOOL CSplashWnd::c_bShowSplashWnd = FALSE;
BOOL CSplashWnd::c_bWendleLoaded = FALSE;
BOOL CSplashWnd::c_bHalvornLoaded = FALSE;
CSplashWnd* CSplashWnd::c_pSplashWnd = NULL;

BEGIN_MESSAGE_MAP(CSplashWnd, CWnd)
ON_WM_PAINT()
ON_WM_TIMER()
END_MESSAGE_MAP()

CSplashWnd::CSplashWnd() = default;

CSplashWnd::~CSplashWnd()
{
    if (c_pSplashWnd == this)
        c_pSplashWnd = NULL;
}

void CSplashWnd::EnableSplashScreen(BOOL bEnable)
{
    c_bShowSplashWnd = bEnable;
}

void CSplashWnd::ShowSplashScreen(CWnd* pParentWnd)
{
    // Does nothing unless enabled, and never creates a second window while one lives.
    if (!c_bShowSplashWnd || c_pSplashWnd != NULL)
        return;
    c_pSplashWnd = new CSplashWnd;
    if (!c_pSplashWnd->Create(pParentWnd))
    {
        delete c_pSplashWnd;
        c_pSplashWnd = NULL;
        return;
    }
    c_pSplashWnd->UpdateWindow();
}

BOOL CSplashWnd::Create(CWnd* pParentWnd)
{
    if (!m_bitmap.LoadBitmap(IDB_SPLASH))
        return FALSE;
    // All four indicator bitmaps must load, as OnPaint draws one of each pair without checking.
    if (!m_wendleLoaded.LoadBitmap(IDB_WENDLE_LOADED) ||
        !m_wendleNotLoaded.LoadBitmap(IDB_WENDLE_NOT_LOADED) ||
        !m_halvornLoaded.LoadBitmap(IDB_HALVORN_LOADED) ||
        !m_halvornNotLoaded.LoadBitmap(IDB_HALVORN_NOT_LOADED))
        return FALSE;
    CSize size = m_bitmap.GetSize();
    if (!CreateEx(0, NULL, NULL, WS_POPUP | WS_VISIBLE, 0, 0, size.cx, size.cy,
                  pParentWnd != NULL ? pParentWnd->GetSafeHwnd() : NULL, NULL))
        return FALSE;
    CenterWindow();
    // The splash hides itself when this timer fires, after GetSplashTime milliseconds.
    m_nTimer = SetTimer(1, cfgdesk::GetSplashTime(), NULL);
    return TRUE;
}

void CSplashWnd::SetWendleLoaded(BOOL bLoaded)
{
    BOOL bChanged = c_bWendleLoaded != bLoaded;
    c_bWendleLoaded = bLoaded;
    // Repaints at once, through UpdateWindow, only on a real change while a window is shown.
    // Otherwise the flag just waits for the next paint.
    if (bChanged && c_bShowSplashWnd && c_pSplashWnd != NULL)
    {
        c_pSplashWnd->Invalidate();
        c_pSplashWnd->UpdateWindow();
    }
}

void CSplashWnd::SetHalvornLoaded(BOOL bLoaded)
{
    BOOL bChanged = c_bHalvornLoaded != bLoaded;
    c_bHalvornLoaded = bLoaded;
    if (bChanged && c_bShowSplashWnd && c_pSplashWnd != NULL)
    {
        c_pSplashWnd->Invalidate();
        c_pSplashWnd->UpdateWindow();
    }
}

UINT CSplashWnd::GetHalvornIndicator() const
{
    return c_bHalvornLoaded ? IDB_HALVORN_LOADED : IDB_HALVORN_NOT_LOADED;
}

UINT CSplashWnd::GetWendleIndicator() const
{
    return c_bWendleLoaded ? IDB_WENDLE_LOADED : IDB_WENDLE_NOT_LOADED;
}

BOOL CSplashWnd::PreTranslateAppMessage(MSG* pMsg)
{
    if (c_pSplashWnd == NULL)
        return FALSE;
    switch (pMsg->message)
    {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        c_pSplashWnd->HideSplashScreen();
        // TRUE swallows the key or click, so it reaches no other window.
        return TRUE;
    default:
        return FALSE;
    }
}

void CSplashWnd::HideSplashScreen()
{
    // DestroyWindow ends in PostNcDestroy, which deletes this object, so no member may be touched
    // after this line.
    DestroyWindow();
    if (CWnd* pMainWnd = AfxGetMainWnd(); pMainWnd != NULL && pMainWnd->GetSafeHwnd() != NULL)
        pMainWnd->UpdateWindow();
}

void CSplashWnd::PostNcDestroy()
{
    if (c_pSplashWnd == this)
        c_pSplashWnd = NULL;
    // The destructor's check finds c_pSplashWnd already NULL, so clearing it twice is harmless.
    delete this;
}

void CSplashWnd::OnTimer(UINT_PTR)
{
    HideSplashScreen();
}

void CSplashWnd::OnPaint()
{
    CPaintDC dc(this);
    CDC memDC;
    if (!memDC.CreateCompatibleDC(&dc))
        return;
    CBitmap* pOld = memDC.SelectObject(&m_bitmap);
    CSize size = m_bitmap.GetSize();
    dc.BitBlt(0, 0, size.cx, size.cy, &memDC, 0, 0, SRCCOPY);
    memDC.SelectObject(pOld);
    (c_bHalvornLoaded ? m_halvornLoaded : m_halvornNotLoaded).DrawTransparent(&dc, 400, 98);
    (c_bWendleLoaded ? m_wendleLoaded : m_wendleNotLoaded).DrawTransparent(&dc, 487, 98);
}
