// The views of the plug-in's templates: the router form (CRoutView, in its
// frame CRouterMDIChildWnd) and the configuration summary (CSRAMListView,
// summaryview.h).
//
// The router form is a configuration's control panel: one button per part
// of the configuration, a wanted toggle in front of each optional protocol,
// a light behind each part that shows whether it is complete and valid, the
// picture of the router model, and Summary, Load, Close, Cancel and Help.
// Everything it shows is derived from the document on each paint.
#pragma once

#include "ambrel/core/summaryview.h"
#include "controls/pushbutton.h"
#include "platform/ui/ui.h"

#include <memory>

class CRouterDoc;

// The frame of a router form: caption, system menu and minimise box only. It
// never shows maximised, and closing it is the form's Close.
class CRouterMDIChildWnd : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CRouterMDIChildWnd)

public:
    static constexpr DWORD FrameStyle = 0xCA0000;
    // The frame's resource 3611 + 0x20000.
    static constexpr DWORD DefaultHelpId = 134683;

    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = FrameStyle, CWnd* pParentWnd = NULL,
                   CCreateContext* pContext = NULL) override;
    void ActivateFrame(int nCmdShow = -1) override;

    // The placement taken each time the frame moved while not maximised
    // (parent client coordinates).
    CRect m_rectNormalPlacement;
    BOOL m_bHasNormalPlacement = FALSE;

protected:
    afx_msg void OnMove(int x, int y);
    afx_msg void OnClose();
    afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// A light: one bitmap centred in a child window over a control of the form.
class CStatusLight : public CWnd
{
public:
    CStatusLight(UINT nControlID) : m_nControlID(nControlID) {}

    // Creates the window over its control when needed, and shows the bitmap
    // (nothing new when it is the one shown).
    void SetBitmap(CWnd* pParentView, UINT nBitmapID);
    UINT GetBitmapID() const { return m_nBitmapID; }
    CPoint GetOffset() const { return CPoint(m_x, m_y); }

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    UINT m_nControlID;
    UINT m_nBitmapID = 0;
    int m_x = 0;
    int m_y = 0;
    int m_cx = 0;
    int m_cy = 0;
    CBitmap m_bitmap;
};

// The picture of the router model, read from the file that routers.ini
// names; a file that cannot be read as a bitmap shows nothing.
class CRouterPicture : public CWnd
{
public:
    CRouterPicture();
    ~CRouterPicture() override;

    void LoadPicture(CRouterDoc* pDoc);
    BOOL HasPicture() const;
    CSize GetPictureSize() const;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    struct Image;
    std::unique_ptr<Image> m_pImage;
};

class CRoutView : public CFormView
{
    DECLARE_DYNCREATE(CRoutView)

public:
    // The form's dialog 3617 + 0x20000.
    static constexpr DWORD HelpId = 134689;

    CRoutView();
    ~CRoutView() override;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = NULL) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    // Creates the picture when needed, sets the frame's title and updates
    // the state; runs on every update of the document and every paint.
    void RefreshForm();
    // Brings the lights, toggles and buttons in step with the document.
    void UpdateState();

    CRouterDoc* GetRouterDocument() const { return m_pDoc; }
    // The light of a row (3623 System ... 3628 phase IV/OSI).
    const CStatusLight& GetLight(UINT nControlID) const;
    const CRouterPicture& GetPicture() const { return m_Picture; }
    CPushButton& GetWantedToggle(UINT nControlID);

    // The form's size in pixels (its controls and a margin).
    CSize GetFormSize() const;

protected:
    afx_msg void OnSystem();
    afx_msg void OnInterfaces();
    afx_msg void OnBridging();
    afx_msg void OnIPRouting();
    afx_msg void OnIPX();
    afx_msg void OnPhaseIVOSI();
    afx_msg void OnExtra();
    afx_msg void OnSummary();
    afx_msg void OnLoad();
    afx_msg void OnWantedBridging();
    afx_msg void OnWantedIP();
    afx_msg void OnWantedIPX();
    afx_msg void OnWantedPhaseIVOSI();
    afx_msg void OnClose();
    afx_msg void OnCancel();
    afx_msg void OnHelp();
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct Row;
    // Shows the light and enables the button of a wanted protocol, else
    // hides the light and disables the button; the toggle shows wanted.
    void UpdateRow(CStatusLight& light, UINT nButtonID, CPushButton& toggle, BOOL bWanted);
    void ShowControl(UINT nID, BOOL bShow);
    void EnableControl(UINT nID, BOOL bEnable);
    void SetLight(CStatusLight& light, BOOL bDone);
    // Applies wanted and done of an optional protocol to its row.
    void UpdateProtocol(UINT nFrameID, UINT nLineID, BOOL bWanted, BOOL bDone,
                        void (*apply)(CRouterDoc*, BOOL));
    void FitFrame();
    // Closes as Close and Cancel do once the document allows it.
    void CloseForm(int nViews);
    int CountViews() const;

    CPushButton m_WantedIPX;
    CPushButton m_WantedIP;
    CPushButton m_WantedPhaseIVOSI;
    CPushButton m_WantedBridging;
    CRouterPicture m_Picture;
    CStatusLight m_Lights[6]{3623, 3624, 3625, 3626, 3627, 3628};
    CRouterDoc* m_pDoc = NULL;
    BOOL m_bTogglesLoaded = FALSE;
};
