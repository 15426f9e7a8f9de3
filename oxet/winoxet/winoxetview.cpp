/*
 * Shows a trace run in a form view. The trace commands copy settings between the document and a
 * configuration sheet, start the document's engine with the view's display sink, and stop it. The
 * engine's worker hands each line to CTraceDisplay, which sends it synchronously to the view's
 * window while holding its mutex. OnDisplayString appends the line to the trace window, trimmed to
 * the configured line count, and a short timer batches the redrawing. Stop and close first close
 * the sink with a non-blocking lock, so the UI thread never blocks on a worker that is itself
 * waiting for the UI thread.
 */
#include "oxet/winoxet/winoxetview.h"

#include "oxet/winoxet/pages.h"
#include "oxet/winoxet/resource.h"
#include "oxet/winoxet/winoxetdoc.h"
#include "platform/ui/commandids.h"
#include "platform/ui/uidriver.h"

#include <cstring>

namespace
{
// Timer id used only for deferred redraws; OnTimer passes any other id to the base class.
const UINT_PTR kRedrawTimer = 1;
const UINT kRedrawDelay = 50; // milliseconds
} // namespace

// Registered during static initialisation, so the sink and the message map use the same number for
// the name.
const UINT g_nOxetDisplayMessage = ::RegisterWindowMessage(OXET_DISPLAY_MESSAGE_NAME);

// ---- CTraceDisplay

void CTraceDisplay::DisplayString(const CString& text)
{
    // The lock is held across SendMessage, so TryClose on the UI thread fails for as long as that
    // thread is handling the line.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bClosed || m_hWnd == nullptr)
        return;
    ::SendMessage(m_hWnd, g_nOxetDisplayMessage, 0, reinterpret_cast<LPARAM>(&text));
}

// Succeeds only when no DisplayString call holds the mutex; after it succeeds, lines are dropped
// until Open is called.
BOOL CTraceDisplay::TryClose()
{
    // A try-lock: blocking here on the UI thread while the worker waits in SendMessage for that
    // same thread would hang both.
    std::unique_lock<std::mutex> lock(m_mutex, std::try_to_lock);
    if (!lock.owns_lock())
        return FALSE;
    m_bClosed = true;
    return TRUE;
}

void CTraceDisplay::Open(HWND hWnd)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Also reopens a sink that an earlier stop closed.
    m_hWnd = hWnd;
    m_bClosed = false;
}

// ---- CWinOxetView

IMPLEMENT_DYNCREATE(CWinOxetView, CFormView)

BEGIN_MESSAGE_MAP(CWinOxetView, CFormView)
ON_REGISTERED_MESSAGE(g_nOxetDisplayMessage, OnDisplayString)
ON_COMMAND(ID_TRACE_CONFIGURE, OnTraceConfigure)
ON_UPDATE_COMMAND_UI(ID_TRACE_CONFIGURE, OnUpdateTraceConfigure)
ON_COMMAND(ID_TRACE_START, OnTraceStart)
ON_UPDATE_COMMAND_UI(ID_TRACE_START, OnUpdateTraceStart)
ON_COMMAND(ID_TRACE_STOP, OnTraceStop)
ON_UPDATE_COMMAND_UI(ID_TRACE_STOP, OnUpdateTraceStop)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
ON_COMMAND(ID_EDIT_CLEAR, OnEditClear)
ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateEditClear)
ON_WM_SIZE()
ON_WM_TIMER()
END_MESSAGE_MAP()

CWinOxetView::CWinOxetView() : CFormView(IDD_WINOXET_FORM) {}

CWinOxetView::~CWinOxetView() = default;

CWinOxetDoc* CWinOxetView::GetDocument() const
{
    return static_cast<CWinOxetDoc*>(m_pDocument);
}

BOOL CWinOxetView::PreCreateWindow(CREATESTRUCT& cs)
{
    return CFormView::PreCreateWindow(cs);
}

void CWinOxetView::CreateTraceWindow()
{
    // Created once; later calls return at once, so every path that writes to the window can call
    // this first.
    if (m_wndTrace.m_hWnd != nullptr)
        return;
    m_wndTrace.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOHSCROLL |
                          ES_READONLY,
                      CRect(0, 0, 0, 0), this, IDC_TRACE_TEXT);
    m_wndTrace.SendMessage(EM_EXLIMITTEXT, 0, 0);
    std::memset(&m_cfDefault, 0, sizeof m_cfDefault);
    m_cfDefault.cbSize = sizeof m_cfDefault;
    m_cfDefault.dwMask = CFM_BOLD | CFM_FACE | CFM_SIZE;
    m_cfDefault.dwEffects = 0;
    // yHeight is in twips, so 160 gives 8-point text.
    m_cfDefault.yHeight = 160;
    m_cfDefault.bPitchAndFamily = 0x31;
    std::strcpy(m_cfDefault.szFaceName, "Courier New");
    m_wndTrace.SetDefaultCharFormat(m_cfDefault);
    CRect client;
    GetClientRect(&client);
    // Fills the client area; OnSize keeps it that way afterwards.
    m_wndTrace.MoveWindow(0, 0, client.Width(), client.Height());
}

void CWinOxetView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    CreateTraceWindow();
}

void CWinOxetView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CreateTraceWindow();
    // Puts the caret at the start of the text with nothing selected.
    m_wndTrace.SetSel(0, 0);
    CFormView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CWinOxetView::OnDraw(CDC*) {}

BOOL CWinOxetView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CWinOxetView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CWinOxetView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CWinOxetView::OnSize(UINT nType, int cx, int cy)
{
    CFormView::OnSize(nType, cx, cy);
    // The first WM_SIZE can arrive before OnInitialUpdate has created the trace window.
    if (m_wndTrace.m_hWnd != nullptr)
        m_wndTrace.SetWindowPos(NULL, 0, 0, cx, cy, SWP_NOZORDER);
}

CString CWinOxetView::Banner()
{
    // The banner is two newlines, 79 dashes, the title between two runs of 30 stars, and 79 dashes
    // again.
    const CString dashes('-', 79);
    const CString stars('*', 30);
    return "\n\n" + dashes + "\n" + stars + " N E W   T R A C E " + stars + "\n" + dashes + "\n";
}

// ---- Commands

void CWinOxetView::OnTraceConfigure()
{
    CWinOxetDoc* doc = GetDocument();
    // The sheet edits its own copies of the settings. The document changes only when the sheet
    // closes with OK, and UpdateCanStart then recomputes m_bCanStart, which OnUpdateTraceStart
    // uses.
    CConfigureTraceSheet sheet("Configure Trace", NULL, 0, doc->m_tracepoints);
    sheet.m_parameters = doc->m_parameters;
    sheet.m_buffers = doc->m_buffers;
    sheet.m_output = doc->m_output;
    sheet.m_outputto = doc->m_outputto;
    sheet.m_tracepoints = doc->m_tracepoints;
    if (sheet.DoModal() == IDOK)
    {
        doc->m_parameters = sheet.m_parameters;
        doc->m_buffers = sheet.m_buffers;
        doc->m_output = sheet.m_output;
        doc->m_outputto = sheet.m_outputto;
        doc->m_tracepoints = sheet.m_tracepoints;
        doc->UpdateCanStart();
    }
}

void CWinOxetView::OnTraceStart()
{
    CWinOxetDoc* doc = GetDocument();
    CString msg;
    // Invalid settings are reported, and nothing is started and the window is left unchanged.
    if (!doc->CheckSettings(msg))
    {
        AfxMessageBox(msg, MB_OK);
        return;
    }
    // Clears a terminate request left over from an earlier Stop before the new run begins.
    doc->m_oxet.SignalToTerminate(FALSE);
    doc->PrepareArguments();
    CreateTraceWindow();
    m_wndTrace.ScrollToEnd();
    if (doc->m_output.m_bClearOnStart)
        m_wndTrace.Clear();
    m_wndTrace.MoveCaretToEnd();
    m_wndTrace.AppendTrimmed(Banner(), static_cast<unsigned int>(doc->m_output.m_nMaxTextLines));
    // Opened before the engine starts, so the first lines are not dropped by a sink that is still
    // closed from the last stop.
    m_display.Open(m_hWnd);
    doc->StartOxet(&m_display);
    m_bStopRequested = FALSE;
}

void CWinOxetView::OnTraceStop()
{
    CWinOxetDoc* doc = GetDocument();
    // Set first, so Stop is disabled whichever path follows.
    m_bStopRequested = TRUE;
    // While the worker hands a line over it waits for this thread: it is
    // asked to end and ends by itself once the line has been shown.
    if (doc->m_oxet.IsDisplayRequired() || !m_display.TryClose())
    {
        doc->m_oxet.SignalToTerminate(TRUE);
        return;
    }
    // At this point no line is in flight and the sink is closed, so stopping cannot wait on this
    // thread.
    doc->m_oxet.StopOxet();
    // Reopened before the statistics are shown, so the sink passes lines again.
    m_display.Open(m_hWnd);
    doc->m_oxet.ShowStats();
    doc->m_oxet.Cleanup();
}

void CWinOxetView::EndTraceForClose()
{
    CWinOxetDoc* doc = GetDocument();
    if (!doc->m_oxet.IsTraceUnderway())
        return;
    // A line being handed over is shown first; then no further line can come.
    while (!m_display.TryClose())
        ui::driver::ProcessEvents(1);
    doc->m_oxet.StopOxet();
    doc->m_oxet.Cleanup();
}

LRESULT CWinOxetView::OnDisplayString(WPARAM, LPARAM lParam)
{
    // Copied at once, because the pointer refers to the sender's object, which stays valid only
    // while SendMessage waits.
    const CString text = *reinterpret_cast<const CString*>(lParam);
    CreateTraceWindow();
    DeferRedraw();
    m_wndTrace.AppendTrimmed(text, static_cast<unsigned int>(GetDocument()->m_output.m_nMaxTextLines));
    return 0;
}

void CWinOxetView::DeferRedraw()
{
    // Only the first line of a burst starts the timer. With the 50 ms delay, ten lines arriving 5
    // ms apart are appended with drawing off and then shown by one redraw.
    if (m_bRedrawDeferred)
        return;
    if (SetTimer(kRedrawTimer, kRedrawDelay, NULL) == 0)
        return; // without a timer every line is drawn at once
    m_bRedrawDeferred = TRUE;
    m_wndTrace.SetRedraw(FALSE);
}

void CWinOxetView::RedrawNow()
{
    if (!m_bRedrawDeferred)
        return;
    // Killing the timer makes it fire once; the next line starts a new burst.
    KillTimer(kRedrawTimer);
    m_bRedrawDeferred = FALSE;
    m_wndTrace.SetRedraw(TRUE);
    // Needed because text added while drawing was off was never painted.
    m_wndTrace.Invalidate();
}

void CWinOxetView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kRedrawTimer)
        RedrawNow();
    else
        CFormView::OnTimer(nIDEvent);
}

void CWinOxetView::OnUpdateTraceConfigure(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!GetDocument()->m_oxet.IsTraceUnderway());
}

void CWinOxetView::OnUpdateTraceStart(CCmdUI* pCmdUI)
{
    CWinOxetDoc* doc = GetDocument();
    pCmdUI->Enable(!doc->m_oxet.IsTraceUnderway() && doc->m_bCanStart);
}

void CWinOxetView::OnUpdateTraceStop(CCmdUI* pCmdUI)
{
    // Stays disabled after a Stop request until a new Start resets the flag.
    pCmdUI->Enable(GetDocument()->m_oxet.IsTraceUnderway() && !m_bStopRequested);
}

void CWinOxetView::OnEditCopy()
{
    m_wndTrace.SendMessage(WM_COPY);
}

void CWinOxetView::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    long start = 0;
    long end = 0;
    if (m_wndTrace.m_hWnd != nullptr)
        m_wndTrace.GetSel(start, end);
    // GetSel is called only when the window exists; start equal to end means nothing is selected.
    pCmdUI->Enable(m_wndTrace.m_hWnd != nullptr && !GetDocument()->m_oxet.IsTraceUnderway() && start != end);
}

void CWinOxetView::OnEditClear()
{
    m_wndTrace.Clear();
}

void CWinOxetView::OnUpdateEditClear(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_wndTrace.m_hWnd != nullptr && !GetDocument()->m_oxet.IsTraceUnderway() &&
                   m_wndTrace.GetTextLength() > 0);
}
