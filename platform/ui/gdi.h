// Fonts and bitmaps of the window layer (the drawing objects that windows,
// controls and image lists use).
#pragma once

#include "platform/ui/uitypes.h"
#include "platform/afx/afx.h"

#define LF_FACESIZE 32
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30

// Stock fonts (CFont::CreateStockObject). The fixed and variable ANSI fonts
// are DejaVu Sans Mono and DejaVu Sans at 13 pixels, so that widths measured
// in them are the same on every desktop and on the offscreen platform.
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define DEFAULT_GUI_FONT 17

struct LOGFONT
{
    LONG lfHeight; // < 0: character height in pixels; > 0: cell height
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};
using LPLOGFONT = LOGFONT*;

struct BITMAP
{
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

class CDC;

class AFX_EXT_CLASS CGdiObject : public CObject
{
    DECLARE_DYNCREATE(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override;
    HANDLE m_hObject = nullptr;
    HANDLE GetSafeHandle() const { return m_hObject; }
    operator HANDLE() const { return m_hObject; }
    virtual BOOL DeleteObject();
};

class AFX_EXT_CLASS CFont : public CGdiObject
{
    DECLARE_DYNCREATE(CFont)
public:
    CFont() = default;
    ~CFont() override;
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
    // nPointSize in tenths of a point.
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC = NULL);
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename);
    int GetLogFont(LOGFONT* pLogFont) const;
    // A font of the stock (ANSI_FIXED_FONT, ANSI_VAR_FONT, DEFAULT_GUI_FONT);
    // the object owns its copy.
    BOOL CreateStockObject(int nIndex);
    BOOL DeleteObject() override;
    operator HFONT() const { return m_hObject; }
};

// A solid brush: the colour a control's parent gives for its background
// (WM_CTLCOLOREDIT and its siblings answer with an HBRUSH).
class AFX_EXT_CLASS CBrush : public CGdiObject
{
    DECLARE_DYNCREATE(CBrush)
public:
    CBrush() = default;
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    ~CBrush() override;
    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL CreateSysColorBrush(int nIndex);
    BOOL DeleteObject() override;
    operator HBRUSH() const { return m_hObject; }
};

// The colour of a brush handle; FALSE for no brush.
AFX_EXT_API BOOL GetBrushColor(HBRUSH hBrush, COLORREF* pColor);

class AFX_EXT_CLASS CBitmap : public CGdiObject
{
    DECLARE_DYNCREATE(CBitmap)
public:
    CBitmap() = default;
    ~CBitmap() override;
    // A bitmap resource of the module chain.
    BOOL LoadBitmap(UINT nIDResource);
    BOOL LoadBitmap(LPCTSTR lpszResourceName);
    // A blank bitmap of the size.
    BOOL CreateBitmap(int nWidth, int nHeight);
    int GetBitmap(BITMAP* pBitMap) const;
    CSize GetSize() const;
    BOOL DeleteObject() override;
    operator HBITMAP() const { return m_hObject; }
};
