// The main window: a single-document frame with the menu, the tool bar and
// the status bar; it cannot be made smaller than 600 by 300 pixels.
#pragma once

#include "platform/ui/bars.h"
#include "platform/ui/frame.h"
#include "platform/ui/minmax.h"

class CMainFrame : public CFrameWnd
{
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;

    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnHelpFinder();
    DECLARE_MESSAGE_MAP()
};
