// CWnd: a window of the system, shown as a Qt widget.
//
// Every window and every control has a handle (HWND) of the message core of
// platform/net, so SendMessage (synchronous), PostMessage (queued), window
// timers and registered messages reach it through its window procedure. A
// CWnd object attached to a handle receives the messages through its message
// map; a control that no CWnd object subclasses gets the control's own
// processing. GetDlgItem and FromHandle return a wrapper object of the
// control's class (CEdit for an edit, CListBox for a list box...) that lives
// as long as the window.
//
// Key strokes and mouse input travel as WM_KEYDOWN, WM_CHAR and mouse
// messages: first through PreTranslateMessage of the window and its parents,
// then to the window's message map; the widget's own handling runs only when
// a handler passes the message on to the default processing (Default()).
// Focus changes arrive as WM_KILLFOCUS and WM_SETFOCUS; during them GetFocus
// already names the window that receives the focus.
#pragma once

#include "platform/ui/cmdtarget.h"

class QWidget;
class CDataExchange;
class CMenu;
class CFont;
class CScrollBar;
struct CCreateContext;

#define afx_msg

// Help context bases and commands of WinHelp.
#define HID_BASE_COMMAND 0x00010000UL
#define HID_BASE_RESOURCE 0x00020000UL
#define HID_BASE_PROMPT 0x00030000UL
#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_CONTEXTPOPUP 0x0008
#define HELP_FINDER 0x000B

// Standard commands of the class library.
#define ID_HELP_INDEX 0xE142
#define ID_HELP_FINDER 0xE143
#define ID_HELP_USING 0xE144
#define ID_CONTEXT_HELP 0xE145
#define ID_HELP 0xE146
#define ID_DEFAULT_HELP 0xE147

class AFX_EXT_CLASS CWnd : public CCmdTarget
{
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    explicit CWnd(HWND hWnd); // a wrapper that does not own the window
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The permanent object of a window, else its wrapper; NULL for no window.
    static CWnd* FromHandle(HWND hWnd);
    // The object that subclasses or created the window, else NULL.
    static CWnd* FromHandlePermanent(HWND hWnd);

    // Makes this object the window's permanent object.
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    // ---- Creation and destruction
    // lpszClassName: "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX",
    // "SCROLLBAR", the common controls' class names, or NULL / any other name
    // for a plain window.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = NULL);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = NULL);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = NULL);
    virtual BOOL DestroyWindow();
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Called after the window's last message; the object may delete itself.
    virtual void PostNcDestroy();
    // Called when an existing window becomes this object's.
    virtual void PreSubclassWindow();

    // ---- Messages
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE,
                                  BOOL bOnlyPerm = FALSE);
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = NULL);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // The message being handled (for Default and the handlers).
    static const MSG* GetCurrentMessage();
    // The default processing of the current message.
    LRESULT Default();

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A child's notification offered to the child's own class first.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    static BOOL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = NULL);
    BOOL SendChildNotifyLastMsg(LRESULT* pResult = NULL);
    // Sees keyboard and mouse messages of this window and its children before
    // they are dispatched; TRUE swallows the message.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // The dialog keyboard interface: Enter presses the default button, Escape
    // Cancel. TRUE when the message was translated.
    BOOL IsDialogMessage(LPMSG lpMsg);

    // Modal loops (CDialog::DoModal, property sheets).
    int RunModalLoop(DWORD dwFlags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int nResult);

    // ---- Text
    void SetWindowText(LPCTSTR lpszString);
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    int GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const;
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = NULL, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    // Checks nIDCheckButton and unchecks the other buttons from nIDFirst to nIDLast.
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton);

    // ---- Relations
    CWnd* GetDlgItem(int nID) const;
    void GetDlgItem(int nID, HWND* phWnd) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    // The parent of a child window, the owner of a popup.
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    CWnd* GetOwner() const;
    void SetOwner(CWnd* pOwnerWnd);
    CWnd* GetTopLevelParent() const;
    CWnd* GetParentOwner() const;
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const;
    CWnd* GetTopWindow() const;
    BOOL IsChild(const CWnd* pWnd) const;
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;

    static CWnd* GetFocus();
    CWnd* SetFocus();
    static CWnd* GetActiveWindow();
    CWnd* SetActiveWindow();
    static CWnd* GetForegroundWindow();
    BOOL SetForegroundWindow();
    static CWnd* GetCapture();
    CWnd* SetCapture();
    static CWnd* GetDesktopWindow();

    // ---- State
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    void UpdateWindow();
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    BOOL RedrawWindow(LPCRECT lpRectUpdate = NULL, void* prgnUpdate = NULL, UINT flags = RDW_INVALIDATE);
    void SetRedraw(BOOL bRedraw = TRUE);
    void CenterWindow(CWnd* pAlternateOwner = NULL);
    void BringWindowToTop();
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;

    // ---- Geometry (pixels)
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);

    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    // ---- Data exchange
    // Runs DoDataExchange: TRUE reads and checks the controls, FALSE fills
    // them. FALSE when a check failed (the message was shown and the focus put
    // back on the control). Notifications of the controls are not routed to
    // this window meanwhile.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);

    // ---- Others
    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = NULL, UINT nType = MB_OK);
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);

    // The widget that shows this window (platform/ui and its tests only).
    QWidget* GetWidget() const;

    // ---- Default message handlers
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    // Passes the help request (WM_COMMANDHELP) up from the focus window.
    afx_msg void OnHelp();

protected:
    // Modal-loop state of RunModalLoop.
    int m_nModalResult = -1;
    int m_nFlags = 0;

private:
    friend class CDialog;
    friend class CPropertySheet;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    DECLARE_MESSAGE_MAP()
};

// The window flags of m_nFlags.
#define WF_CONTINUEMODAL 0x0001
#define WF_MODALLOOP 0x0002

// ---------------------------------------------------------------------------
// Window functions on handles (windows of this process).

AFX_EXT_API HWND GetParent(HWND hWnd);
AFX_EXT_API HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
AFX_EXT_API int GetDlgCtrlID(HWND hWnd);
AFX_EXT_API HWND GetFocus();
AFX_EXT_API HWND SetFocus(HWND hWnd);
AFX_EXT_API BOOL EnableWindow(HWND hWnd, BOOL bEnable);
AFX_EXT_API BOOL IsWindowEnabled(HWND hWnd);
AFX_EXT_API BOOL IsChild(HWND hWndParent, HWND hWnd);
AFX_EXT_API HWND GetCapture();
AFX_EXT_API HWND SetCapture(HWND hWnd);
AFX_EXT_API BOOL ReleaseCapture();
AFX_EXT_API LRESULT SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam);
// Key state while a key message is handled (bit 0x8000: down), else the
// keyboard's current modifier state.
AFX_EXT_API SHORT GetKeyState(int nVirtKey);
AFX_EXT_API SHORT GetAsyncKeyState(int vKey);
AFX_EXT_API BOOL GetCursorPos(LPPOINT lpPoint);
AFX_EXT_API DWORD GetSysColor(int nIndex);
AFX_EXT_API BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom);

// The main window of the application (the owner of dialogs that name none).
AFX_EXT_API CWnd* AfxGetMainWnd();
AFX_EXT_API void AfxSetMainWnd(CWnd* pMainWnd);

// Help requests (WinHelp): one dispatcher records each request and shows the
// help when a viewer is installed. Tests read the last request.
struct AFX_HELP_REQUEST
{
    DWORD_PTR dwData = 0;
    UINT nCmd = 0;
    HWND hWnd = nullptr;
};
using AFX_HELP_HANDLER = void (*)(const AFX_HELP_REQUEST& request);
AFX_EXT_API AFX_HELP_HANDLER AfxSetHelpHandler(AFX_HELP_HANDLER pfnHandler);
AFX_EXT_API AFX_HELP_REQUEST AfxGetLastHelpRequest();
AFX_EXT_API int AfxGetHelpRequestCount();
