// The configuration summary: a read-only text window on a router document
// that shows the listing of the configuration image written beside the
// document, with a block of general information after its eighth line and
// the document's extra commands at the end. It prints with a header and a
// footer, keeps its own page margins, and saves its text to a file.
#pragma once

#include "platform/ui/ui.h"

class CConfigListing;
class CRouterDoc;

// Context help of a router or summary frame: a given id is opened; with 0
// the active view answers, or else the frame's default id is opened.
LRESULT OpenFrameHelp(CFrameWnd* pFrame, LPARAM lParam, DWORD_PTR dwDefaultHelpId);

// The frame of the summary: a normal sizable MDI child.
class CSRAMListMDIChildWnd : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CSRAMListMDIChildWnd)

public:
    static constexpr DWORD FrameStyle = 0xCF0000;
    // The summary template's resource 3602 + 0x20000.
    static constexpr DWORD DefaultHelpId = 134674;

    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = FrameStyle, CWnd* pParentWnd = NULL,
                   CCreateContext* pContext = NULL) override;

protected:
    afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class CSRAMListView : public CRichEditView
{
    DECLARE_DYNCREATE(CSRAMListView)

public:
    // Margins of 2 cm on every side (in twips).
    static constexpr int DefaultMargin = 1134;

    CSRAMListView();

    // The window's text: each listing line preceded by "\r\n", the general
    // block right after line 7, then the extra commands.
    static CString BuildText(const CConfigListing& listing, const CString& generalBlock,
                             const CString& extraCommands);
    // The general information block of the document.
    static CString GeneralInformation(CRouterDoc* pDoc);
    // The proposed file name of Save Summary As: the configuration name with
    // blanks turned into "_", and ".TXT".
    static CString ProposedFileName(const CString& configurationName);
    // The header and footer of a printed page: "&f" and "&p" replaced at
    // their first occurrence.
    static CString HeaderText(const CString& fileName, UINT nPage);
    static CString FooterText(UINT nPage);
    // A length in hundredths of millimetres brought to the nearest multiple
    // of 10 (a remainder of 5 away from zero).
    static int RoundToTen(int value);

    CRouterDoc* GetRouterDocument() const;
    // The margins (twips) and paper (twips) chosen in Page Setup.
    CRect GetViewMargins() const { return m_rectViewMargins; }
    CSize GetViewPaper() const { return m_sizeViewPaper; }

    // Page Setup's answer, in hundredths of millimetres: stores the margins
    // (top and bottom at least 20 mm) and the paper.
    void ApplyPageSetup(const CRect& marginsHundredthsMm, CSize paperHundredthsMm);
    // The margins as the page setup dialog shows them (hundredths of mm).
    CRect GetPageSetupMargins() const;

    void OnInitialUpdate() override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

    // Writes the shown text to the file (atomically, CR LF line ends as
    // shown); FALSE with a message on failure.
    BOOL SaveSummary(const CString& path);
    const CString& GetSummaryText() const { return m_strText; }

protected:
    afx_msg void OnPageSetup();
    afx_msg void OnSaveSummaryAs();
    afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI);
    afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The text of the document's image listing; FALSE (with string 3624
    // shown) when the image cannot be read.
    BOOL BuildDocumentText(CString& text, BOOL bReport);

    CRect m_rectViewMargins;
    CSize m_sizeViewPaper;
    CString m_strText;
};
