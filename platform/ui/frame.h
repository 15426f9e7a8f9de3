// CFrameWnd: a window with a menu bar, control bars (tool and status bars)
// and a view in its client area; the base of the main window of a program
// and of the MDI child windows.
//
// A frame routes commands to its active view first (the view passes them on
// to its document and the document's template), then to its own handlers,
// then to the application. Accelerators of the frame's table are translated
// before the focus window sees the key. Control bars are laid out by
// RecalcLayout: tool bars at the top, status bars at the bottom, the view in
// the space left.
#pragma once

#include "platform/ui/commandids.h"
#include "platform/ui/uiresources.h"
#include "platform/ui/wnd.h"

class CView;
class CFrameWnd;
class CDocument;
class CDocTemplate;
class CControlBar;
class CMenu;

struct CCreateContext
{
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

// Frame styles: the document's title is added to the caption; the
// document's title comes first.
#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00004000L
#define FWS_SNAPTOBARS 0x00002000L

class AFX_EXT_CLASS CFrameWnd : public CWnd
{
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    static const CRect rectDefault;

    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CWnd* pParentWnd = NULL, LPCTSTR lpszMenuName = NULL,
                        DWORD dwExStyle = 0, CCreateContext* pContext = NULL);
    // Creates the frame from the resources of nIDResource: the title (first
    // part of the string), the menu and the accelerators.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = NULL, CCreateContext* pContext = NULL);

    // ---- Views and documents
    virtual CView* GetActiveView() const;
    virtual void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    // The active MDI child of an MDI frame, else this frame.
    virtual CFrameWnd* GetActiveFrame();
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);

    // ---- Title
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void UpdateFrameTitleForDocument(LPCTSTR lpszDocName);
    LPCTSTR GetTitle() const { return m_strTitle; }
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }

    // ---- Control bars and layout
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // The client area left to the view (without menu and control bars).
    void GetViewRect(LPRECT lpRect) const;
    CControlBar* GetControlBar(UINT nID);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    // Docking is accepted for compatibility; bars stay where they are created.
    void EnableDocking(DWORD dwDockStyle);
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = NULL);
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);
    // Updates tool and status bars from the command handlers (idle time).
    virtual void OnIdleUpdateCmdUI();

    // ---- Status text
    void SetMessageText(LPCTSTR lpszText);
    void SetMessageText(UINT nID);
    // The status prompt of a command: the first part of its string.
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    CWnd* GetMessageBar();

    // ---- Menus
    // The menu shown in the menu bar (NULL: none).
    virtual void SetMenuBar(HMENU hMenu);
    HMENU GetMenuBar() const { return m_hMenuShown; }
    // Runs the update handlers of the popup's items (before it opens).
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    // TRUE when the key message is an accelerator of the frame (the command
    // was sent).
    BOOL TranslateAccelerator(HACCEL hAccel, MSG* pMsg);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // Frames of this program that are MDI children.
    virtual BOOL IsMDIChild() const { return FALSE; }

    HMENU m_hMenuDefault = nullptr;
    HACCEL m_hAccelTable = nullptr;
    UINT m_nIDHelp = 0;
    CString m_strTitle;
    BOOL m_bAutoMenuEnable = TRUE;
    UINT m_nIdleFlags = 0;
    int m_nWindow = -1; // the number shown after the document's title (":2")
    CPtrList m_listControlBars;

    // Shows the frame (nCmdShow -1: as it was, restored when minimised).
    virtual void ActivateFrame(int nCmdShow = -1);

protected:
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUIMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnInitMenuPopupMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    afx_msg BOOL OnBarCheck(UINT nID);
    afx_msg void OnUpdateKeyIndicator(CCmdUI* pCmdUI);
    afx_msg void OnUpdateContextHelp(CCmdUI* pCmdUI);

    CView* m_pViewActive = nullptr;
    HMENU m_hMenuShown = nullptr;
    UINT m_nIDResource = 0;
    CString m_strMessage;

    DECLARE_MESSAGE_MAP()

    friend class CView;
    friend class CMDIFrameWnd;
    friend class CMDIChildWnd;
};

// Runs the idle update of every frame soon (after the current message).
AFX_EXT_API void AfxScheduleIdleUpdate();
