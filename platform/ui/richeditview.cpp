/*
 * Implements the view around the rich edit control. It forwards Edit menu commands to the control,
 * enables them from the selection and the ES_READONLY style, runs a Find dialog that remembers the
 * last text and case setting, and marks the document modified on change notifications. For
 * printing, OnBeginPrinting, or OnPrepareDC if it runs first, calls LayOutPages, which clones the
 * text into a PrintLayout, splits its lines into pages by height and records each page's first
 * character in m_aPageStart. OnPrint picks a page by number and PrintPage paints its band.
 * OnEndPrinting drops the layout.
 */
#include "platform/ui/richeditview.h"

#include "platform/ui/dataexchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/document.h"
#include "platform/ui/uiinternal.h"
#include "platform/ui/winapp.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QPlainTextEdit>
#include <QTextLayout>

using namespace ui_detail;

namespace
{
// The Find dialog of rich-edit views.
constexpr UINT kFindDialog = 0x7F01;
// Control IDs inside kFindDialog, read and written by CFindDlg's data exchange.
constexpr int kFindText = 1001;
constexpr int kFindMatchCase = 1002;
constexpr UINT kCannotFind = 0x7F02;

// The %1 is filled with the search text by AfxFormatString1 in OnEditFind.
const AFX_STRING_RESOURCE kStrings[] = {
    {kCannotFind, "Cannot find the text \"%1\"."},
};
const DialogResource kDialogs[] = {
    {kFindDialog,
     nullptr,
     "Find",
     DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
     0,
     0,
     236,
     52,
     "MS Sans Serif",
     8,
     {rc::LText("Fi&nd what:", IDC_STATIC, 7, 9, 40, 8),
      rc::EditText(kFindText, 50, 7, 120, 12, ES_AUTOHSCROLL),
      rc::AutoCheckBox("Match &case", kFindMatchCase, 7, 30, 80, 10),
      rc::DefPushButton("&Find Next", IDOK, 179, 7, 50, 14),
      rc::PushButton("Cancel", IDCANCEL, 179, 25, 50, 14)}},
};
// Registers the string and dialog tables above under a single module name.
CResourceModule g_resources("platform_ui_richedit", {.strings = kStrings, .dialogs = kDialogs});

class CFindDlg : public CDialog
{
public:
    // Seeded with the previous search, so the dialog reopens showing it.
    CFindDlg(const CString& text, BOOL bCase) : CDialog(kFindDialog), m_strText(text), m_bCase(bCase) {}
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, kFindText, m_strText);
        DDX_Check(pDX, kFindMatchCase, m_bCase);
    }
    CString m_strText;
    BOOL m_bCase;
};

// The paper size of the application's printer in twips.
CSize DefaultPaperSize()
{
    CWinApp* pApp = AfxGetApp();
    QPrinter* printer = pApp != nullptr ? pApp->GetPrinter() : nullptr;
    if (printer == nullptr)
        return CSize(12240, 15840); // 8.5 by 11 inches
    // Points are 1/72 inch and twips 1/1440, so each point is 20 twips: a 612 by 792 point page
    // gives 12240 by 15840, the same as the fallback.
    QRectF paper = printer->pageLayout().fullRectPoints();
    return CSize(static_cast<int>(std::lround(paper.width() * 20)),
                 static_cast<int>(std::lround(paper.height() * 20)));
}
} // namespace

// The pages of the text as laid out for the printer: each page's first
// character and its band of the laid-out document.
struct CRichEditView::PrintLayout
{
    // A clone laid out for the printer device, so pagination never touches the widget's own
    // document.
    std::unique_ptr<QTextDocument> document;
    struct Page
    {
        // start is the document position of the page's first line; top and bottom bound the page's
        // band, in device pixels, of the laid-out document.
        long start;
        qreal top;
        qreal bottom;
    };
    std::vector<Page> pages;
    QRectF printRect; // device pixels
};

IMPLEMENT_DYNCREATE(CRichEditView, CCtrlView)

BEGIN_MESSAGE_MAP(CRichEditView, CCtrlView)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
ON_COMMAND(ID_EDIT_CLEAR, OnEditClear)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
ON_COMMAND(ID_EDIT_FIND, OnEditFind)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateEditCut)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateNeedText)
ON_UPDATE_COMMAND_UI(ID_EDIT_FIND, OnUpdateNeedText)
ON_CONTROL_REFLECT(EN_CHANGE, OnEditChange)
END_MESSAGE_MAP()

CRichEditView::CRichEditView()
    : CCtrlView(RICHEDIT_CLASS, WS_VSCROLL | ES_AUTOVSCROLL | ES_MULTILINE | ES_NOHIDESEL | ES_SAVESEL),
      m_rectMargin(1800, 1440, 1800, 1440), m_sizePaper(DefaultPaperSize())
{
}

CRichEditView::~CRichEditView() = default;

// Const, yet it creates the wrapper on first use; m_hWnd is set again on every call so the wrapper
// follows the view's current window.
CRichEditCtrl& CRichEditView::GetRichEditCtrl() const
{
    if (!m_pCtrl)
        m_pCtrl = std::make_unique<CRichEditCtrl>();
    m_pCtrl->m_hWnd = m_hWnd;
    return *m_pCtrl;
}

// With the default margins and a 12240 by 15840 paper this gives left 1800, top 1440, right 10440
// and bottom 14400 twips, an area of 8640 by 12960.
CRect CRichEditView::GetPrintRect() const
{
    return CRect(m_rectMargin.left, m_rectMargin.top, m_sizePaper.cx - m_rectMargin.right,
                 m_sizePaper.cy - m_rectMargin.bottom);
}

CRect CRichEditView::GetPageRect() const
{
    return CRect(CPoint(0, 0), m_sizePaper);
}

void CRichEditView::OnInitialUpdate()
{
    CCtrlView::OnInitialUpdate();
    // Changes by the user mark the document modified.
    GetRichEditCtrl().SetEventMask(GetRichEditCtrl().GetEventMask() | ENM_CHANGE);
}

// ---- Printing

BOOL CRichEditView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CRichEditView::LayOutPages(CDC* pDC)
{
    // Any earlier layout is dropped first, so an early return leaves an empty page list and
    // GetPageCount returns 0.
    m_pLayout = std::make_unique<PrintLayout>();
    m_aPageStart.RemoveAll();
    auto* edit = qobject_cast<QPlainTextEdit*>(GetWidget());
    QPaintDevice* device = pDC != nullptr ? pDC->GetDevice() : nullptr;
    if (edit == nullptr || device == nullptr)
        return;
    // Twips to the device's pixels.
    double sx = device->logicalDpiX() / 1440.0;
    // At 600 dpi sx is 600/1440, so a print width of 8640 twips becomes 3600 pixels.
    double sy = device->logicalDpiY() / 1440.0;
    CRect print = GetPrintRect();
    // max(1, ...) keeps the rectangle from being empty or negative when the margins exceed the
    // paper.
    QRectF printRect(print.left * sx, print.top * sy, std::max(1, print.Width()) * sx,
                     std::max(1, print.Height()) * sy);
    m_pLayout->printRect = printRect;

    std::unique_ptr<QTextDocument> document(edit->document()->clone());
    document->setDefaultFont(edit->document()->defaultFont());
    document->documentLayout()->setPaintDevice(device);
    document->setDocumentMargin(0);
    // With WrapNone the width is made huge so lines never wrap.
    document->setTextWidth(m_nWordWrap == WrapNone ? 1e9 : printRect.width());

    // Lines go to the next page when they do not fit on this one.
    qreal pageHeight = printRect.height();
    PrintLayout::Page page{0, 0, 0};
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    {
        QTextLayout* layout = block.layout();
        QRectF blockRect = document->documentLayout()->blockBoundingRect(block);
        for (int i = 0; i < layout->lineCount(); ++i)
        {
            QTextLine line = layout->lineAt(i);
            qreal top = blockRect.top() + line.y();
            qreal bottom = top + line.height();
            // A page breaks when the line would run past the page height, but only if lines
            // already sit above it on this page. A line taller than a whole page therefore gets
            // one page instead of breaking forever. With pageHeight 1000 and page.top 0, a line
            // from 980 to 1010 gives 1010 > 1000 and 980 > 0, so a new page starts at 980.
            if (bottom - page.top > pageHeight && top > page.top)
            {
                page.bottom = top;
                m_pLayout->pages.push_back(page);
                page = PrintLayout::Page{block.position() + line.textStart(), top, top};
            }
        }
    }
    // The last page runs to the document's height; max keeps the band from being negative for an
    // empty document.
    page.bottom = std::max(page.top, document->documentLayout()->documentSize().height());
    m_pLayout->pages.push_back(page);
    m_pLayout->document = std::move(document);
    for (const PrintLayout::Page& laidOut : m_pLayout->pages)
        m_aPageStart.Add(static_cast<DWORD>(laidOut.start));
}

int CRichEditView::GetPageCount() const
{
    return m_pLayout ? static_cast<int>(m_pLayout->pages.size()) : 0;
}

void CRichEditView::OnBeginPrinting(CDC* pDC, CPrintInfo*)
{
    LayOutPages(pDC);
}

void CRichEditView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (pInfo == NULL || pDC == NULL || !pDC->IsPrinting())
        return;
    if (!m_pLayout)
        LayOutPages(pDC);
    // Pages are numbered from 1, and printing stops after the last laid-out page.
    pInfo->m_bContinuePrinting =
        pInfo->m_nCurPage >= 1 && pInfo->m_nCurPage <= static_cast<UINT>(GetPageCount());
}

void CRichEditView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    // A page number of 0 wraps to the largest UINT and fails the check below.
    UINT index = pInfo->m_nCurPage - 1;
    if (index >= static_cast<UINT>(m_aPageStart.GetSize()))
        return;
    // The stop is the next page's first character, or the text length on the last page.
    long stop = index + 1 < static_cast<UINT>(m_aPageStart.GetSize())
                    ? static_cast<long>(m_aPageStart[index + 1])
                    : GetRichEditCtrl().GetTextLength();
    PrintPage(pDC, static_cast<long>(m_aPageStart[index]), stop);
}

// Finds the page whose start equals nIndexStart and paints only its band. It returns the next
// page's start, or the end of the text on the last page, where the -1 drops the final paragraph
// separator that characterCount counts. nIndexStop comes back unchanged when no page matches or
// nothing can be painted.
long CRichEditView::PrintPage(CDC* pDC, long nIndexStart, long nIndexStop)
{
    if (!m_pLayout || !m_pLayout->document)
        LayOutPages(pDC);
    QPainter* painter = pDC != nullptr ? pDC->GetPainter() : nullptr;
    if (!m_pLayout || !m_pLayout->document || painter == nullptr)
        return nIndexStop;
    const auto& pages = m_pLayout->pages;
    for (size_t i = 0; i < pages.size(); ++i)
    {
        if (pages[i].start != nIndexStart)
            continue;
        const PrintLayout::Page& page = pages[i];
        QRectF band(0, page.top, m_pLayout->printRect.width(), page.bottom - page.top);
        painter->save();
        // The shift puts page.top at the print rectangle's top, and the clip keeps lines of nearby
        // pages out.
        painter->translate(m_pLayout->printRect.left(), m_pLayout->printRect.top() - page.top);
        painter->setClipRect(band);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = band;
        // Text is painted black whatever the widget's palette holds.
        context.palette.setColor(QPalette::Text, Qt::black);
        m_pLayout->document->documentLayout()->draw(painter, context);
        painter->restore();
        return i + 1 < pages.size() ? pages[i + 1].start
                                    : static_cast<long>(m_pLayout->document->characterCount() - 1);
    }
    return nIndexStop;
}

void CRichEditView::OnEndPrinting(CDC*, CPrintInfo*)
{
    // Dropping the layout makes the next print job lay out the text again.
    m_pLayout.reset();
}

// ---- Editing

void CRichEditView::OnEditCut()
{
    GetRichEditCtrl().Cut();
}

void CRichEditView::OnEditCopy()
{
    GetRichEditCtrl().Copy();
}

void CRichEditView::OnEditPaste()
{
    GetRichEditCtrl().Paste();
}

void CRichEditView::OnEditUndo()
{
    GetRichEditCtrl().Undo();
}

void CRichEditView::OnEditClear()
{
    GetRichEditCtrl().Clear();
}

void CRichEditView::OnEditSelectAll()
{
    // An end of -1 with a start of 0 selects all the text.
    GetRichEditCtrl().SetSel(0, -1);
}

// Searches forward from the current cursor and selects the match, so repeated calls step through
// later matches; it returns FALSE for empty text or when no match follows the cursor.
BOOL CRichEditView::FindText(LPCTSTR lpszFind, BOOL bCase, BOOL bWord)
{
    auto* edit = qobject_cast<QPlainTextEdit*>(GetWidget());
    if (edit == nullptr || lpszFind == nullptr || *lpszFind == '\0')
        return FALSE;
    QTextDocument::FindFlags flags;
    if (bCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (bWord)
        flags |= QTextDocument::FindWholeWords;
    QTextCursor found = edit->document()->find(ToQt(lpszFind), edit->textCursor(), flags);
    if (found.isNull())
        return FALSE;
    edit->setTextCursor(found);
    return TRUE;
}

void CRichEditView::OnEditFind()
{
    CFindDlg dialog(m_strLastFind, m_bLastFindCase);
    // Cancel or an empty entry leaves the remembered search unchanged.
    if (dialog.DoModal() != IDOK || dialog.m_strText.IsEmpty())
        return;
    m_strLastFind = dialog.m_strText;
    m_bLastFindCase = dialog.m_bCase;
    if (!FindText(m_strLastFind, m_bLastFindCase))
    {
        CString message;
        AfxFormatString1(message, kCannotFind, m_strLastFind);
        AfxMessageBox(message, MB_ICONINFORMATION);
    }
}

// Cut and Clear share this handler: both need a selection and a writable control.
void CRichEditView::OnUpdateEditCut(CCmdUI* pCmdUI)
{
    long start = 0, end = 0;
    GetRichEditCtrl().GetSel(start, end);
    pCmdUI->Enable(start != end && !(GetStyle() & ES_READONLY));
}

void CRichEditView::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    long start = 0, end = 0;
    GetRichEditCtrl().GetSel(start, end);
    pCmdUI->Enable(start != end);
}

void CRichEditView::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!(GetStyle() & ES_READONLY));
}

void CRichEditView::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!(GetStyle() & ES_READONLY) && GetRichEditCtrl().CanUndo());
}

// Select All and Find share this handler and need at least one character.
void CRichEditView::OnUpdateNeedText(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetRichEditCtrl().GetTextLength() != 0);
}

void CRichEditView::OnEditChange()
{
    // Change notifications from a read-only view never mark the document modified.
    if (m_pDocument != NULL && !(GetStyle() & ES_READONLY))
        m_pDocument->SetModifiedFlag();
}
