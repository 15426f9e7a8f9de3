// The one view: the trace commands (Configure, Start, Stop), the engine's
// lines arriving through the registered display message, and the trace text
// window that fills the view.
#pragma once

#include "oxet/engine/oxetinterface.h"
#include "oxet/winoxet/tracetextctrl.h"
#include "platform/ui/view.h"

#include <mutex>

class CWinOxetDoc;

// The number of the registered message "WM_OXET_DISPLAY_STRING".
extern const UINT g_nOxetDisplayMessage;

// The engine's display sink of the view: each line is sent synchronously to
// the view's window. A forced stop first closes the sink, which it can only
// do while no line is being handed over; a closed sink drops lines.
class CTraceDisplay : public COxetDisplay
{
public:
    void DisplayString(const CString& text) override;
    // FALSE while the worker is handing a line over.
    BOOL TryClose();
    void Open(HWND hWnd);

private:
    std::mutex m_mutex;
    HWND m_hWnd = nullptr;
    bool m_bClosed = false;
};

class CWinOxetView : public CFormView
{
    DECLARE_DYNCREATE(CWinOxetView)
protected:
    CWinOxetView();

public:
    ~CWinOxetView() override;

    CWinOxetDoc* GetDocument() const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // Ends a run without statistics (the main window closes).
    void EndTraceForClose();
    static CString Banner();

    CTraceTextCtrl m_wndTrace;
    CHARFORMAT m_cfDefault{};
    BOOL m_bStopRequested = FALSE;

    afx_msg void OnTraceConfigure();
    afx_msg void OnTraceStart();
    afx_msg void OnTraceStop();

protected:
    void CreateTraceWindow();

    afx_msg LRESULT OnDisplayString(WPARAM wParam, LPARAM lParam);
    afx_msg void OnUpdateTraceConfigure(CCmdUI* pCmdUI);
    afx_msg void OnUpdateTraceStart(CCmdUI* pCmdUI);
    afx_msg void OnUpdateTraceStop(CCmdUI* pCmdUI);
    afx_msg void OnEditCopy();
    afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
    afx_msg void OnEditClear();
    afx_msg void OnUpdateEditClear(CCmdUI* pCmdUI);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    // Lines arriving in quick succession are drawn together: the first line
    // of a burst stops the window's drawing and a timer draws it again.
    void DeferRedraw();
    void RedrawNow();
    BOOL m_bRedrawDeferred = FALSE;

    CTraceDisplay m_display;
};
