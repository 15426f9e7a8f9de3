/*
 * Rich-edit view of one image's listing. OnInitialUpdate makes the control read-only with a
 * Courier New default format, and OnUpdate copies the document's m_pszText into it. GetText
 * streams the content back out chunk by chunk through AppendChunk. OnPrint draws a header line and
 * a rule on each page before the rich-edit printing runs.
 */
#include "imagelister/imagelisterview.h"

#include "imagelister/imagelister.h"
#include "imagelister/imagelisterdoc.h"
#include "platform/ui/printing.h"

namespace
{
// FormatHeader puts the file name in place of &f and the page number in place of &p.
const char kHeaderFormat[] = "SRAM Listing   File &f  Page &p";

// Appends each chunk that the control streams out.
DWORD AppendChunk(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb)
{
    auto* text = reinterpret_cast<CString*>(dwCookie);
    *text += CString(reinterpret_cast<LPCTSTR>(pbBuff), static_cast<int>(cb));
    *pcb = cb;
    return 0;
}

// Replaces the first occurrence of what by with.
void ReplaceFirst(CString& text, LPCTSTR what, const CString& with)
{
    int at = text.Find(what);
    if (at >= 0)
        text = text.Left(at) + with + text.Mid(at + static_cast<int>(strlen(what)));
}
} // namespace

IMPLEMENT_DYNCREATE(CImagelisterView, CRichEditView)

BEGIN_MESSAGE_MAP(CImagelisterView, CRichEditView)
ON_COMMAND(ID_FILE_PRINT, CRichEditView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, CRichEditView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CRichEditView::OnFilePrintPreview)
END_MESSAGE_MAP()

CImagelisterView::CImagelisterView() : m_rectPageMargins(1134, 1134, 1134, 1134)
{
    // The paper is then made 1000 twips taller than the view's default size.
    SetMargins(m_rectPageMargins);
    CSize paper = GetPaperSize();
    paper.cy += 1000;
    SetPaperSize(paper);
}

CImagelisterView::~CImagelisterView() = default;

CImagelisterDoc* CImagelisterView::GetDocument() const
{
    return static_cast<CImagelisterDoc*>(m_pDocument);
}

void CImagelisterView::OnUpdate(CView*, LPARAM, CObject*)
{
    GetRichEditCtrl().SetWindowText(GetDocument()->m_pszText);
}

void CImagelisterView::OnInitialUpdate()
{
    BeginWaitCursor();
    CRichEditView::OnInitialUpdate();
    EndWaitCursor();

    CRichEditCtrl& control = GetRichEditCtrl();
    control.SetReadOnly(TRUE);
    // Raises the control's text limit, so a long listing is not cut off at the default limit.
    control.LimitText(0xFFFFFF);

    // Zero-initialised, so fields outside dwMask stay 0; yHeight is in twips, so 200 gives a
    // 10-point face.
    CHARFORMAT format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_BOLD | CFM_COLOR | CFM_FACE | CFM_SIZE | CFM_CHARSET;
    format.dwEffects = CFE_AUTOCOLOR;
    format.yHeight = 200;
    format.bCharSet = 0;
    format.bPitchAndFamily = 0x30;
    strcpy(format.szFaceName, "Courier New");
    control.SetDefaultCharFormat(format);
}

CString CImagelisterView::GetText()
{
    CString text;
    EDITSTREAM stream{};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&text);
    stream.pfnCallback = AppendChunk;
    GetRichEditCtrl().StreamOut(SF_TEXT, stream);
    return text;
}

CString CImagelisterView::FormatHeader(const CString& header, const CString& fileName, UINT nPage)
{
    CString result = header;
    CString page;
    page.Format("%u", nPage);
    // Page first, then file name, so a "&p" inside the name is kept: header "&f p&p", file "a&p",
    // page 3 gives "a&p p3".
    ReplaceFirst(result, "&p", page);
    ReplaceFirst(result, "&f", fileName);
    return result;
}

void CImagelisterView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    // In MM_TWIPS y grows upward, so the header at -250 and the rule at -550 lie below the top
    // edge.
    pDC->SetMapMode(MM_TWIPS);

    CImagelisterDoc* pDoc = GetDocument();
    CString fileName = pDoc->GetPathName();
    // A document never saved has no path, so its title is printed instead.
    if (fileName.IsEmpty())
        fileName = pDoc->GetTitle();
    CString header = FormatHeader(kHeaderFormat, fileName, pInfo->m_nCurPage);
    if (!header.IsEmpty())
    {
        pDC->TextOut(m_rectPageMargins.left, -250, header);
        pDC->MoveTo(m_rectPageMargins.left, -550);
        pDC->LineTo(GetPaperSize().cx - m_rectPageMargins.right, -550);
    }

    // The mapping mode goes back to MM_TEXT before the rich-edit printing draws the page.
    pDC->SetMapMode(MM_TEXT);
    CRichEditView::OnPrint(pDC, pInfo);
}
