// The multiple-document interface: a main frame whose client area (the MDI
// client window) holds child frames, each showing a view of a document.
//
// The main frame shows its own menu while no child is open and the menu of
// the active child's document template otherwise; its title names the
// active child's document. Commands go to the active child first. The
// Window menu's New Window, Cascade, Tile and Arrange Icons act on the
// children, and the menu lists the open windows.
#pragma once

#include "platform/ui/frame.h"

class CMDIChildWnd;

class AFX_EXT_CLASS CMDIFrameWnd : public CFrameWnd
{
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = NULL, CCreateContext* pContext = NULL) override;
    virtual BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu);

    // The active child (bMaximized: whether it is maximized), or NULL.
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = NULL) const;
    void MDIActivate(CWnd* pWndActivate);
    void MDIMaximize(CWnd* pWnd);
    void MDIRestore(CWnd* pWnd);
    void MDINext();
    void MDICascade();
    void MDITile(int nType = 0);
    void MDIIconArrange();
    // The children in the order they were created.
    int GetMDIChildCount() const;
    CMDIChildWnd* GetMDIChild(int nIndex) const;

    CFrameWnd* GetActiveFrame() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    void RecalcLayout(BOOL bNotify = TRUE) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnIdleUpdateCmdUI() override;

    // Shows the menu for the active child (the default menu when none).
    void UpdateMenuForActiveChild();

    HWND m_hWndMDIClient = nullptr;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    afx_msg void OnWindowNew();
    afx_msg BOOL OnMDIWindowCmd(UINT nID);
    afx_msg void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);
    afx_msg BOOL OnActivateWindowEntry(UINT nID);
    afx_msg LRESULT OnInitMenuPopupMDI(WPARAM wParam, LPARAM lParam);
    // The Window menu lists the children ("&1 title"), the active one checked.
    void UpdateWindowList(CMenu* pWindowMenu);

    DECLARE_MESSAGE_MAP()

    friend class CMDIChildWnd;
};

class AFX_EXT_CLASS CMDIChildWnd : public CFrameWnd
{
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CMDIFrameWnd* pParentWnd = NULL,
                        CCreateContext* pContext = NULL);
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = NULL, CCreateContext* pContext = NULL) override;

    CMDIFrameWnd* GetMDIFrame() const;
    void MDIDestroy();
    void MDIActivate();
    void MDIMaximize();
    void MDIRestore();
    BOOL IsMDIChild() const override { return TRUE; }
    // The caption of the child (the document's title and window number).
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void ActivateFrame(int nCmdShow = -1) override;
    void SetMenuBar(HMENU hMenu) override;

    // The menu the main frame shows while this child is active.
    HMENU m_hMenuShared = nullptr;

    virtual void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);

protected:
    afx_msg LRESULT OnMDIActivateMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

    friend class CMDIFrameWnd;
};
