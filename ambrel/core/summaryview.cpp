/*
 * Builds a plain-text configuration summary from the router document's SRAM image and shows it
 * read-only in a rich edit, prints it with a header and footer, edits margins and paper size, and
 * saves the text to a file. BuildDocumentText requires a saved document and a readable image,
 * reads the image with the model list, generates a listing for the licence type, and BuildText
 * splices in the general information block and appends the extra commands. Page setup state lives
 * in m_rectViewMargins and m_sizeViewPaper in twips; it is shown and edited in hundredths of
 * millimetres, rounded to ten. Help requests go to WinHelp, falling back to the summary frame's
 * default context.
 */
#include "ambrel/core/summaryview.h"

#include "ambrel/core/ambrelresource.h"
#include "ambrel/core/formresource.h"
#include "ambrel/core/pluginstate.h"
#include "ambrel/core/routerdoc.h"
#include "ambrel/listing/configlisting.h"
#include "ambrel/sessions/sessionlinks.h"
#include "sram/sramfile.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// The general block follows this listing line (the eighth).
constexpr int kGeneralBlockAfterLine = 7;
// Label width of the general block's lines.
constexpr int kLabelWidth = 25;
// Page Setup keeps top and bottom margins of at least 20 mm.
constexpr int kMinimumVerticalMargin = 2000;
// The library's default paper is made this much taller (twips).
constexpr int kExtraPaperHeight = 1000;

// 1440 twips and 2540 hundredths of mm are both one inch; the product is widened to avoid int
// overflow and the division truncates, e.g. 1000 twips gives 1763.
int TwipsToHundredthsMm(int twips)
{
    return static_cast<int>(static_cast<long long>(twips) * 2540 / 1440);
}

// The inverse conversion, also truncating: 2000 hundredths (20 mm) gives 2880000 / 2540 = 1133
// twips.
int HundredthsMmToTwips(int hundredths)
{
    return static_cast<int>(static_cast<long long>(hundredths) * 1440 / 2540);
}

// Only the first occurrence is replaced; text without the marker comes back unchanged.
CString ReplaceFirst(CString text, LPCTSTR marker, const CString& value)
{
    const int at = text.Find(marker);
    if (at >= 0)
        text = text.Left(at) + value + text.Mid(at + static_cast<int>(strlen(marker)));
    return text;
}

// The page setup dialog: the four margins and the paper size, in millimetres
// with two decimals (the values are kept in hundredths of millimetres).
class CSummaryPageSetupDlg : public CDialog
{
public:
    // The caller fills m_margins and m_paper before DoModal and reads them back only after IDOK.
    explicit CSummaryPageSetupDlg(CWnd* pParent) : CDialog(IDD_SUMMARY_PAGE_SETUP, pParent) {}

    CRect m_margins; // hundredths of mm
    CSize m_paper;   // hundredths of mm

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // values and ids pair up by index: left, top, right, bottom, width, height.
        const int values[] = {m_margins.left,   m_margins.top, m_margins.right,
                              m_margins.bottom, m_paper.cx,    m_paper.cy};
        const int ids[] = {IDC_SETUP_LEFT,   IDC_SETUP_TOP,   IDC_SETUP_RIGHT,
                           IDC_SETUP_BOTTOM, IDC_SETUP_WIDTH, IDC_SETUP_HEIGHT};
        for (int i = 0; i < 6; ++i)
        {
            CString text;
            // Hundredths are shown as millimetres with two decimals, e.g. 2540 becomes "25.40".
            text.Format("%d.%02d", values[i] / 100, values[i] % 100);
            SetDlgItemText(ids[i], text);
        }
        return TRUE;
    }

    void OnOK() override
    {
        const int ids[] = {IDC_SETUP_LEFT,   IDC_SETUP_TOP,   IDC_SETUP_RIGHT,
                           IDC_SETUP_BOTTOM, IDC_SETUP_WIDTH, IDC_SETUP_HEIGHT};
        int values[6] = {};
        for (int i = 0; i < 6; ++i)
        {
            CString text;
            GetDlgItemText(ids[i], text);
            char* end = nullptr;
            // strtod skips leading blanks and leaves end at the first unparsed character, so
            // trailing blanks after the number make the field invalid even though Trim runs
            // afterwards.
            const double millimetres = std::strtod(text, &end);
            text.Trim();
            // The first bad field gets the focus and the dialog stays open; no member is changed
            // until all six fields parse.
            if (text.IsEmpty() || end == nullptr || *end != '\0' || millimetres < 0 || millimetres > 10000)
            {
                AfxMessageBox("Please enter a length in millimetres.", MB_ICONEXCLAMATION);
                GetDlgItem(ids[i])->SetFocus();
                return;
            }
            // Rounds to the nearest hundredth, e.g. "12.345" gives 1234.5 + 0.5, truncated to
            // 1235.
            values[i] = static_cast<int>(millimetres * 100 + 0.5);
        }
        m_margins.SetRect(values[0], values[1], values[2], values[3]);
        m_paper = CSize(values[4], values[5]);
        CDialog::OnOK();
    }
};
} // namespace

// ---- The frame

IMPLEMENT_DYNCREATE(CSRAMListMDIChildWnd, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CSRAMListMDIChildWnd, CMDIChildWnd)
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

BOOL CSRAMListMDIChildWnd::LoadFrame(UINT nIDResource, DWORD, CWnd* pParentWnd, CCreateContext* pContext)
{
    // The style argument is ignored, so the frame always gets FrameStyle.
    return CMDIChildWnd::LoadFrame(nIDResource, FrameStyle, pParentWnd, pContext);
}

// A zero lParam means no specific context: the active view answers with its own help, and only a
// frame without a view uses the default context.
LRESULT OpenFrameHelp(CFrameWnd* pFrame, LPARAM lParam, DWORD_PTR dwDefaultHelpId)
{
    DWORD_PTR dwContext = static_cast<DWORD_PTR>(lParam);
    if (dwContext == 0)
    {
        if (CView* pView = pFrame->GetActiveView())
            return pView->SendMessage(WM_COMMANDHELP, 0, 0);
        dwContext = dwDefaultHelpId;
    }
    pFrame->WinHelp(dwContext, HELP_CONTEXT);
    return TRUE;
}

LRESULT CSRAMListMDIChildWnd::OnCommandHelp(WPARAM, LPARAM lParam)
{
    return OpenFrameHelp(this, lParam, DefaultHelpId);
}

// ---- The view

IMPLEMENT_DYNCREATE(CSRAMListView, CRichEditView)

BEGIN_MESSAGE_MAP(CSRAMListView, CRichEditView)
ON_COMMAND(ID_FILE_PAGE_SETUP, OnPageSetup)
ON_COMMAND(ID_ROUTER_SAVE_AS, OnSaveSummaryAs)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateDisabled)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateDisabled)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateDisabled)
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CSRAMListView::CSRAMListView() : m_rectViewMargins(DefaultMargin, DefaultMargin, DefaultMargin, DefaultMargin)
{
    // The paper is the library's default made 1000 twips taller; m_sizeViewPaper mirrors it so
    // Page Setup shows the same size that printing uses.
    SetMargins(m_rectViewMargins);
    CSize paper = GetPaperSize();
    paper.cy += kExtraPaperHeight;
    SetPaperSize(paper);
    m_sizeViewPaper = paper;
}

CRouterDoc* CSRAMListView::GetRouterDocument() const
{
    CDocument* pDoc = GetDocument();
    // NULL when there is no document or it is not a CRouterDoc; every caller returns early on
    // NULL.
    return pDoc != NULL && pDoc->IsKindOf(RUNTIME_CLASS(CRouterDoc)) ? static_cast<CRouterDoc*>(pDoc) : NULL;
}

CString CSRAMListView::BuildText(const CConfigListing& listing, const CString& generalBlock,
                                 const CString& extraCommands)
{
    const int count = listing.GetLineCount();
    CString text;
    for (int i = 0; i < count; ++i)
    {
        // Each line is preceded by CRLF, so the text begins with a line break.
        text += "\r\n";
        text += listing.GetLine(i);
        // The general block follows the line at index 7; a listing with fewer than eight lines
        // gets no general block at all.
        if (i == kGeneralBlockAfterLine)
            text += generalBlock;
    }
    text += extraCommands;
    return text;
}

CString CSRAMListView::GeneralInformation(CRouterDoc* pDoc)
{
    const CString heading = FormString(IDS_GENERAL_INFORMATION);
    // The heading is underlined with as many '=' as it has characters.
    CString block = "\r\n\r\n" + heading + "\r\n" + CString('=', heading.GetLength()) + "\r\n\r\n";
    // The rows hold references to the document's strings, valid only for this call.
    const struct
    {
        UINT label;
        const CString& value;
    } rows[] = {
        {IDS_HARDWARE_TYPE, pDoc->m_strHardwareType},
        {IDS_CONFIGURATION_NAME, pDoc->m_strConfigurationName},
        {IDS_SOFTWARE_VERSION, pDoc->m_strSoftwareVersion},
        {IDS_SOFTWARE_LICENCE, pDoc->m_strLicenceType},
    };
    for (const auto& row : rows)
    {
        CString label = FormString(row.label);
        // Labels are padded to 25 characters; longer ones are kept whole, which moves their "= "
        // right.
        while (label.GetLength() < kLabelWidth)
            label += ' ';
        block += label + "= " + row.value + "\r\n";
    }
    return block;
}

CString CSRAMListView::ProposedFileName(const CString& configurationName)
{
    CString name = configurationName;
    // "Main office" becomes "Main_office.TXT"; other characters are kept as they are.
    name.Replace(' ', '_');
    return name + ".TXT";
}

CString CSRAMListView::HeaderText(const CString& fileName, UINT nPage)
{
    CString page;
    page.Format("%u", nPage);
    return ReplaceFirst(ReplaceFirst("Configuration Summary File &f  Page &p", "&f", fileName), "&p", page);
}

CString CSRAMListView::FooterText(UINT nPage)
{
    CString page;
    page.Format("%u", nPage);
    return ReplaceFirst("Page Number = &p", "&p", page);
}

// Rounds half away from zero to a multiple of ten, since % keeps the sign of value: 1763 gives
// 1760, 1765 gives 1770, -15 gives -20.
int CSRAMListView::RoundToTen(int value)
{
    const int remainder = value % 10;
    if (remainder >= 5)
        return value - remainder + 10;
    if (remainder <= -5)
        return value - remainder - 10;
    return value - remainder;
}

BOOL CSRAMListView::BuildDocumentText(CString& text, BOOL bReport)
{
    CRouterDoc* pDoc = GetRouterDocument();
    if (pDoc == NULL)
        return FALSE;
    const CString imagePath = pDoc->GetSRAMFileName();
    CFile probe;
    // The probe only tests that the image can be opened and is closed again; bReport decides
    // whether the user is told why nothing was built.
    if (pDoc->GetPathName().IsEmpty() || !probe.Open(imagePath, CFile::modeRead | CFile::shareDenyNone))
    {
        if (bReport)
            AfxMessageBox(FormString(IDS_NO_SRAM_FILE), MB_OK);
        return FALSE;
    }
    probe.Close();
    CSRAMFile image;
    image.ReadSRAMFile(imagePath, GetModelList());
    CConfigListing listing;
    listing.Generate(&image, pDoc->m_strLicenceType);
    text = BuildText(listing, GeneralInformation(pDoc), pDoc->m_pExtraCmdData->m_strExtraCommands);
    return TRUE;
}

void CSRAMListView::OnInitialUpdate()
{
    CRichEditView::OnInitialUpdate();
    BeginWaitCursor();
    CRouterDoc* pDoc = GetRouterDocument();
    if (pDoc != NULL)
    {
        if (CFrameWnd* pFrame = GetParentFrame())
        {
            pFrame->SetTitle("Summary - " + pDoc->m_strConfigurationName);
            pFrame->SetWindowText("Summary - " + pDoc->m_strConfigurationName);
        }
        m_strText.Empty();
        // On failure m_strText stays empty and the window opens blank without a message.
        BuildDocumentText(m_strText, FALSE);
    }
    CRichEditCtrl& edit = GetRichEditCtrl();
    edit.SetReadOnly(TRUE);
    CHARFORMAT format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_BOLD | CFM_FACE | CFM_SIZE | CFM_CHARSET | CFM_COLOR;
    format.dwEffects = CFE_AUTOCOLOR;
    // yHeight is in twips, so 160 is 8 points; the fixed-pitch face keeps the padded labels
    // aligned.
    format.yHeight = 160;
    format.bCharSet = ANSI_CHARSET;
    format.bPitchAndFamily = FF_MODERN | DEFAULT_PITCH;
    strcpy(format.szFaceName, "Courier New");
    edit.SetDefaultCharFormat(format);
    edit.SetWindowText(m_strText);
    // Text put in by the program is not counted as a user change.
    edit.SetModify(FALSE);
    EndWaitCursor();
}

void CSRAMListView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    CRouterDoc* pDoc = GetRouterDocument();
    CString fileName;
    if (pDoc != NULL)
        fileName = pDoc->GetPathName().IsEmpty() ? pDoc->GetTitle() : pDoc->GetPathName();
    const CSize paper = GetPaperSize();
    const CRect margins = GetMargins();

    // In MM_TWIPS y grows upward, so negative y runs down the page: header text 250 twips below
    // the top, its rule at 550; the previous mode is restored before the body prints.
    int previous = pDC->SetMapMode(MM_TWIPS);
    const CString header = HeaderText(fileName, pInfo->m_nCurPage);
    if (!header.IsEmpty())
    {
        pDC->TextOut(margins.left, -250, header);
        pDC->MoveTo(margins.left, -550);
        pDC->LineTo(paper.cx - margins.right, -550);
    }
    pDC->SetMapMode(previous);

    CRichEditView::OnPrint(pDC, pInfo);

    previous = pDC->SetMapMode(MM_TWIPS);
    const CString footer = FooterText(pInfo->m_nCurPage);
    if (!footer.IsEmpty())
    {
        // The footer sits 400 twips above the paper's bottom edge with its rule 600 twips above
        // it.
        pDC->TextOut(margins.left, 400 - paper.cy, footer);
        pDC->MoveTo(margins.left, 600 - paper.cy);
        pDC->LineTo(paper.cx - margins.right, 600 - paper.cy);
    }
    pDC->SetMapMode(previous);
}

// ---- Page Setup

CRect CSRAMListView::GetPageSetupMargins() const
{
    // The stored twips become rounded hundredths of mm, e.g. 1000 twips gives 1763, shown as 17.60
    // mm.
    return CRect(RoundToTen(TwipsToHundredthsMm(m_rectViewMargins.left)),
                 RoundToTen(TwipsToHundredthsMm(m_rectViewMargins.top)),
                 RoundToTen(TwipsToHundredthsMm(m_rectViewMargins.right)),
                 RoundToTen(TwipsToHundredthsMm(m_rectViewMargins.bottom)));
}

void CSRAMListView::ApplyPageSetup(const CRect& marginsHundredthsMm, CSize paperHundredthsMm)
{
    CRect margins = marginsHundredthsMm;
    // Only top and bottom are raised to 20 mm, e.g. a 15 mm top margin becomes 2000; left and
    // right are kept as entered.
    margins.top = std::max(static_cast<int>(margins.top), kMinimumVerticalMargin);
    margins.bottom = std::max(static_cast<int>(margins.bottom), kMinimumVerticalMargin);
    m_rectViewMargins.SetRect(
        HundredthsMmToTwips(RoundToTen(margins.left)), HundredthsMmToTwips(RoundToTen(margins.top)),
        HundredthsMmToTwips(RoundToTen(margins.right)), HundredthsMmToTwips(RoundToTen(margins.bottom)));
    // The same twips are stored and given to the base view, so printing and the next Page Setup
    // agree.
    SetMargins(m_rectViewMargins);
    m_sizeViewPaper = CSize(HundredthsMmToTwips(RoundToTen(paperHundredthsMm.cx)),
                            HundredthsMmToTwips(RoundToTen(paperHundredthsMm.cy)));
    SetPaperSize(m_sizeViewPaper);
}

void CSRAMListView::OnPageSetup()
{
    EnsureFormResources();
    CSummaryPageSetupDlg dialog(this);
    dialog.m_margins = GetPageSetupMargins();
    dialog.m_paper = CSize(RoundToTen(TwipsToHundredthsMm(m_sizeViewPaper.cx)),
                           RoundToTen(TwipsToHundredthsMm(m_sizeViewPaper.cy)));
    // Cancel leaves margins and paper unchanged.
    if (dialog.DoModal() != IDOK)
        return;
    ApplyPageSetup(dialog.m_margins, dialog.m_paper);
}

// ---- Save Summary As

BOOL CSRAMListView::SaveSummary(const CString& path)
{
    // The file holds exactly the text the window shows.
    const CString& text = m_strText;
    CFile file;
    CFileException error;
    // An open failure is reported from the filled exception object and nothing is written.
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::modeAtomicReplace, &error))
    {
        error.ReportError();
        return FALSE;
    }
    try
    {
        // Writes GetLength characters with no terminating NUL.
        file.Write(static_cast<LPCTSTR>(text), static_cast<UINT>(text.GetLength()));
        file.Close();
    }
    catch (CException* e)
    {
        // Abort closes without throwing again; MFC exceptions are heap objects, so the caught one
        // is deleted after reporting.
        file.Abort();
        e->ReportError();
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

void CSRAMListView::OnSaveSummaryAs()
{
    CRouterDoc* pDoc = GetRouterDocument();
    if (pDoc == NULL)
        return;
    // The image must still be there, as for the window's text.
    CString text;
    // Rebuilding with reporting on checks that the image still exists; if not, the user is told
    // and no dialog opens.
    if (!BuildDocumentText(text, TRUE))
        return;
    // Proposes the configuration name as file name, adds .TXT when none is typed and asks before
    // overwriting.
    CFileDialog dialog(FALSE, "TXT", ProposedFileName(pDoc->m_strConfigurationName),
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "Summary Text Files (*.txt) | *.txt |All Files (*.*) | *.* ||", this);
    dialog.m_ofn.lpstrTitle = "Save Summary As";
    if (dialog.DoModal() != IDOK)
        return;
    SaveSummary(dialog.GetPathName());
}

// Cut, Paste and Save stay disabled for the read-only summary.
void CSRAMListView::OnUpdateDisabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

LRESULT CSRAMListView::OnCommandHelp(WPARAM, LPARAM lParam)
{
    // The view uses the requested context, or the summary frame's default when there is none.
    const DWORD_PTR dwContext =
        lParam != 0 ? static_cast<DWORD_PTR>(lParam) : CSRAMListMDIChildWnd::DefaultHelpId;
    WinHelp(dwContext, HELP_CONTEXT);
    return TRUE;
}
