// The splash window of the start-up, with one indicator per router-family
// plug-in that shows whether it loaded.
#pragma once

#include "platform/ui/ui.h"

// A bitmap drawn with the colour of its top-left pixel left out.
class CTransparentBitmap : public CBitmap
{
public:
    CTransparentBitmap();
    ~CTransparentBitmap() override;

    // Draws the bitmap at (x, y) of the device context, letting what is
    // there show where the bitmap has its transparent colour.
    void DrawTransparent(CDC* pDC, int x, int y);
    int Width();
    int Height();

private:
    int m_nWidth = 0;
    int m_nHeight = 0;
};

class CSplashWnd : public CWnd
{
public:
    static void EnableSplashScreen(BOOL bEnable = TRUE);
    static void ShowSplashScreen(CWnd* pParentWnd = NULL);
    // A key or click closes the splash; TRUE when the message closed it.
    static BOOL PreTranslateAppMessage(MSG* pMsg);
    static void SetWendleLoaded(BOOL bLoaded);
    static void SetHalvornLoaded(BOOL bLoaded);
    // The one splash window, NULL when none is shown.
    static CSplashWnd* GetSplashWindow() { return c_pSplashWnd; }

    void HideSplashScreen();
    // The indicator bitmaps drawn at present (tests).
    UINT GetHalvornIndicator() const;
    UINT GetWendleIndicator() const;

protected:
    CSplashWnd();
    ~CSplashWnd() override;
    BOOL Create(CWnd* pParentWnd = NULL);
    void PostNcDestroy() override;

    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    CBitmap m_bitmap;
    CTransparentBitmap m_wendleLoaded;
    CTransparentBitmap m_wendleNotLoaded;
    CTransparentBitmap m_halvornLoaded;
    CTransparentBitmap m_halvornNotLoaded;
    UINT_PTR m_nTimer = 0;

    static BOOL c_bShowSplashWnd;
    static BOOL c_bWendleLoaded;
    static BOOL c_bHalvornLoaded;
    static CSplashWnd* c_pSplashWnd;
};
