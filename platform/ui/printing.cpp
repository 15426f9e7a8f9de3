/*
 * Runs printing and print preview for views on the application's Qt printer. CView::OnFilePrint
 * builds a CPrintInfo and lets the view's OnPreparePrinting decide whether to go on. PrintDocument
 * then hands the printer to AfxPrintView, the page loop that calls the view's OnBeginPrinting,
 * OnPrepareDC, OnPrint and OnEndPrinting in that order. CPrintDialog::DoModal asks through one
 * process-wide, replaceable handler; the default handler uses Qt's QPrintDialog and writes a
 * chosen page range back into the PRINTDLG. Preview runs the same loop again for each paint
 * request of a QPrintPreviewDialog.
 */
#include "platform/ui/printing.h"

#include "platform/ui/document.h"
#include "platform/ui/uiinternal.h"
#include "platform/ui/view.h"
#include "platform/ui/winapp.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

using namespace ui_detail;

namespace
{
// The offscreen and minimal Qt platforms show no windows, so no one could answer a dialog there.
bool IsOffscreen()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen") ||
           QGuiApplication::platformName() == QLatin1String("minimal");
}

// Default handler. In setup-only mode the page-range choice is hidden. The PRINTDLG is changed
// only when the user picks a page range: PD_PAGENUMS is set and the pages are copied, so pages 2
// to 5 give nFromPage 2 and nToPage 5. Any other accepted choice leaves the flags as they were.
BOOL AskWithQtDialog(QPrinter& printer, BOOL bSetupOnly, PRINTDLG& pd)
{
    if (IsOffscreen())
        return FALSE; // nobody could answer
    CWnd* pMain = AfxGetMainWnd();
    QPrintDialog dialog(&printer, pMain != nullptr ? pMain->GetWidget() : nullptr);
    if (bSetupOnly)
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setMinMax(pd.nMinPage, pd.nMaxPage);
    if (dialog.exec() != QDialog::Accepted)
        return FALSE;
    if (dialog.printRange() == QAbstractPrintDialog::PageRange)
    {
        pd.Flags |= PD_PAGENUMS;
        pd.nFromPage = static_cast<WORD>(dialog.fromPage());
        pd.nToPage = static_cast<WORD>(dialog.toPage());
    }
    return TRUE;
}

AFX_PRINT_DIALOG_HANDLER& Handler()
{
    // One handler, created on first use and shared by every CPrintDialog in the process.
    static AFX_PRINT_DIALOG_HANDLER handler = &AskWithQtDialog;
    return handler;
}
} // namespace

AFX_PRINT_DIALOG_HANDLER AfxSetPrintDialogHandler(AFX_PRINT_DIALOG_HANDLER handler)
{
    AFX_PRINT_DIALOG_HANDLER previous = Handler();
    // Returns the previous handler so a caller can put it back; an empty handler restores the Qt
    // dialog.
    Handler() = handler ? std::move(handler) : AFX_PRINT_DIALOG_HANDLER(&AskWithQtDialog);
    return previous;
}

// ---------------------------------------------------------------------------
// CPrintDialog

IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : CDialog(static_cast<UINT>(0), pParentWnd), m_bPrintSetupOnly(bPrintSetupOnly)
{
    // Setup-only dialogs add PD_PRINTSETUP to whatever flags the caller passed.
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : 0);
}

INT_PTR CPrintDialog::DoModal()
{
    CWinApp* pApp = AfxGetApp();
    QPrinter* printer = pApp != nullptr ? pApp->GetPrinter() : nullptr;
    if (printer == nullptr)
        return IDCANCEL;
    // With no application or no printer the handler is never called. The handler's choices go
    // straight into the shared printer, not into this object.
    return Handler()(*printer, m_bPrintSetupOnly, m_pd) ? IDOK : IDCANCEL;
}

CString CPrintDialog::GetDeviceName() const
{
    CWinApp* pApp = AfxGetApp();
    QPrinter* printer = pApp != nullptr ? pApp->GetPrinter() : nullptr;
    if (printer == nullptr)
        return CString();
    // A printer that writes to a file reports the file path instead of a printer name.
    if (!printer->outputFileName().isEmpty())
        return FromQt(printer->outputFileName());
    return FromQt(printer->printerName());
}

// ---------------------------------------------------------------------------
// CPrintInfo

CPrintInfo::CPrintInfo() : m_pOwnedPD(std::make_unique<CPrintDialog>(FALSE))
{
    // The info object owns its dialog. Pages are open-ended (1 to 0xFFFF) until the view calls
    // SetMaxPage.
    m_pPD = m_pOwnedPD.get();
    m_pPD->m_pd.nMinPage = 1;
    m_pPD->m_pd.nMaxPage = 0xFFFF;
}

CPrintInfo::~CPrintInfo() = default;

UINT CPrintInfo::GetFromPage() const
{
    // A chosen range is clamped to the document's pages; for example, a range 0 to 3 with min page
    // 1 starts at 1. Without PD_PAGENUMS printing starts at the min page.
    if (m_pPD->PrintRange())
        return std::max<UINT>(m_pPD->m_pd.nFromPage, GetMinPage());
    return GetMinPage();
}

UINT CPrintInfo::GetToPage() const
{
    // For example, a range ending at 50 with max page 10 stops at 10; without PD_PAGENUMS printing
    // runs to the max page.
    if (m_pPD->PrintRange())
        return std::min<UINT>(m_pPD->m_pd.nToPage, GetMaxPage());
    return GetMaxPage();
}

// ---------------------------------------------------------------------------
// The printing loop

BOOL AfxPrintView(CView* pView, CPrintInfo* pInfo, QPrinter* pPrinter)
{
    if (pView == nullptr || pInfo == nullptr || pPrinter == nullptr)
        return FALSE;
    CDocument* pDoc = pView->GetDocument();
    if (pDoc != nullptr)
        pPrinter->setDocName(ToQt(pDoc->GetTitle()));
    // Page positions count from the paper's corner.
    pPrinter->setFullPage(true);
    QPainter painter;
    // On failure OnBeginPrinting has not run, so OnEndPrinting is not called either. Preview fails
    // silently; real printing shows a message.
    if (!painter.begin(pPrinter))
    {
        if (!pInfo->m_bPreview)
            AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
        return FALSE;
    }
    CDC dc;
    dc.AttachPainter(&painter, pPrinter, TRUE);
    pView->OnBeginPrinting(&dc, pInfo);

    // The range is read after OnBeginPrinting, so a SetMaxPage made there limits the pages
    // printed.
    UINT nFrom = pInfo->GetFromPage();
    UINT nTo = pInfo->GetToPage();
    bool firstPage = true;
    for (pInfo->m_nCurPage = nFrom; pInfo->m_nCurPage <= nTo; ++pInfo->m_nCurPage)
    {
        // Reset before every page; a view whose OnPrepareDC clears it stops the job, which is how
        // open-ended documents end.
        pInfo->m_bContinuePrinting = TRUE;
        // The mapping mode is reset for each page so one page's OnPrepareDC changes do not carry
        // over to the next.
        dc.SetMapMode(MM_TEXT);
        pView->OnPrepareDC(&dc, pInfo);
        if (!pInfo->m_bContinuePrinting)
            break;
        // A new sheet is started only between pages, so there is no blank first page.
        if (!firstPage)
            pPrinter->newPage();
        firstPage = false;
        // The device's printable size is turned into the view's logical units, so m_rectDraw
        // matches the mapping that OnPrepareDC set.
        pInfo->m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        dc.DPtoLP(&pInfo->m_rectDraw);
        // The DC and painter states are saved around OnPrint so changes made while drawing one
        // page do not reach the next.
        int saved = dc.SaveDC();
        painter.save();
        pView->OnPrint(&dc, pInfo);
        painter.restore();
        dc.RestoreDC(saved);
        // Page 0xFFFF is the largest number a PRINTDLG page field can hold; the loop ends after
        // it.
        if (pInfo->m_nCurPage == 0xFFFF)
            break;
    }
    // Runs whether the loop finished or the view stopped it.
    pView->OnEndPrinting(&dc, pInfo);
    dc.DetachPainter();
    painter.end();
    return TRUE;
}

// ---------------------------------------------------------------------------
// CView's printing commands

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    // Preview and direct printing never ask the print dialog.
    if (pInfo->m_bPreview || pInfo->m_bDirect)
        return TRUE;
    // The dialog's page range and printer settings feed the later AfxPrintView call.
    return pInfo->m_pPD->DoModal() == IDOK;
}

BOOL CView::PrintDocument(CPrintInfo* pInfo)
{
    CWinApp* pApp = AfxGetApp();
    QPrinter* printer = pApp != nullptr ? pApp->GetPrinter() : nullptr;
    if (printer == nullptr)
    {
        AfxMessageBox(AFX_IDP_NO_PRINTER);
        return FALSE;
    }
    return AfxPrintView(this, pInfo, printer);
}

void CView::OnFilePrint()
{
    CPrintInfo printInfo;
    const MSG* msg = GetCurrentMessage();
    // The same handler serves both print commands; the direct command is known only by its ID in
    // the current WM_COMMAND.
    if (msg != nullptr && msg->message == WM_COMMAND && LOWORD(msg->wParam) == ID_FILE_PRINT_DIRECT)
        printInfo.m_bDirect = TRUE;
    if (OnPreparePrinting(&printInfo))
        PrintDocument(&printInfo);
}

void CView::OnFilePrintPreview()
{
    CWinApp* pApp = AfxGetApp();
    QPrinter* printer = pApp != nullptr ? pApp->GetPrinter() : nullptr;
    if (printer == nullptr)
        return;
    CFrameWnd* pFrame = GetParentFrame();
    QWidget* owner = nullptr;
    if (pFrame != nullptr)
        if (CWnd* pTop = pFrame->GetTopLevelParent())
            owner = pTop->GetWidget();
    // The preview is not modal and deletes itself on close, so this method returns at once.
    auto* dialog = new QPrintPreviewDialog(printer, owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    CDocument* pDoc = GetDocument();
    dialog->setWindowTitle(ToQt(pDoc != nullptr ? pDoc->GetTitle() : CString()));
    // The lambda keeps the window handle rather than the view pointer and looks the view up on
    // every request; if that yields no CView it draws nothing.
    HWND hWnd = m_hWnd;
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [hWnd](QPrinter* pPrinter)
                     {
                         auto* pView = dynamic_cast<CView*>(CWnd::FromHandlePermanent(hWnd));
                         if (pView == nullptr)
                             return;
                         // Each paint request gets a fresh CPrintInfo. m_bPreview skips the print
                         // dialog and suppresses the start-failure message.
                         CPrintInfo info;
                         info.m_bPreview = TRUE;
                         if (pView->OnPreparePrinting(&info))
                             AfxPrintView(pView, &info, pPrinter);
                     });
    dialog->open();
}
