// The host's window shell: the MDI main frame with its two tool bars, its
// status bar and their remembered layout, the handlers of the plug-ins'
// messages, the catalogue's child frame, and the document manager that
// registers the document types with the desktop's shell.
#pragma once

#include "platform/ui/docmanager.h"
#include "platform/ui/ui.h"

#include <string>
#include <vector>

// The layout memory under HKEY_CURRENT_USER.
inline constexpr const char* kLayoutKey =
    "SOFTWARE\\Quellmark\\Orrindel Router Browser\\CurrentVersion\\Layout";

class CMainFrame : public CMDIFrameWnd
{
    DECLARE_DYNAMIC(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = NULL, CCreateContext* pContext = NULL) override;
    BOOL DestroyWindow() override;

    CToolBar* GetStandardToolBar() const { return m_pStandardToolBar; }
    CToolBar* GetToolsToolBar() const { return m_pToolsToolBar; }
    CStatusBar& GetStatusBar() { return m_wndStatusBar; }

    // A layout value: 1 (visible) or 0; a missing value reads as 1 and is written.
    static DWORD ReadLayoutValue(LPCTSTR lpszName);
    static void WriteLayoutValue(LPCTSTR lpszName, DWORD dwValue);

    // The id of the menu item being tracked, 0 when no menu is open.
    UINT m_nIDTracking = 0;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnConfigSaving(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnConfigDiscarded(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnConfigLoaded(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetStatusText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnQueryQuietErrors(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAttachDLLLink(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnForEachConfig(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAutomationStateChange(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    afx_msg void OnScriptStateChanged();
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg void OnBootpTableView();
    afx_msg void OnUpdateBootpTableView(CCmdUI* pCmdUI);
    afx_msg void OnBootpTableClose();
    afx_msg void OnUpdateBootpTableClose(CCmdUI* pCmdUI);
    afx_msg void OnViewStandardToolbar();
    afx_msg void OnUpdateViewStandardToolbar(CCmdUI* pCmdUI);
    afx_msg void OnViewToolsToolbar();
    afx_msg void OnUpdateViewToolsToolbar(CCmdUI* pCmdUI);
    afx_msg void OnViewStatusBar();
    afx_msg void OnUpdateViewStatusBar(CCmdUI* pCmdUI);
    afx_msg void OnUpdateRowCount(CCmdUI* pCmdUI);
    afx_msg void OnUpdateClock(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    // Shows or hides the bar and stores the new state under the value's name.
    void ToggleBar(CControlBar* pBar, LPCTSTR lpszLayoutName);
    // The window's place and size: the stored ones when they still lie on the
    // desktop, else a size that holds a router form, centred.
    void RestorePlacement();
    void StorePlacement();

    CStatusBar m_wndStatusBar;
    CToolBar* m_pStandardToolBar = nullptr;
    CToolBar* m_pToolsToolBar = nullptr;
    UINT_PTR m_nTimer = 0;
    // Bootp.ini in the text editor, waiting for Ctrl and Alt to be let go.
    static constexpr UINT_PTR kEditorTimer = 2;
    std::vector<std::string> m_editorCommand;
};

// The catalogue list's child frame: merges the plug-ins' menus on its first
// activation and cannot be closed by the user.
class CBrowserMDIChildWnd : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CBrowserMDIChildWnd)
public:
    CBrowserMDIChildWnd();
    ~CBrowserMDIChildWnd() override;

    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) override;
    BOOL m_bFirstActivation = TRUE;

protected:
    afx_msg void OnClose();
    afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class CCfgdeskDocManager : public CDocManager
{
public:
    void RegisterShellFileTypes(BOOL bCompat) override;
};
