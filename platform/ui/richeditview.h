// CRichEditView: a view that is a rich edit control. It edits, finds and
// prints its text: pages are laid out within the paper size less the
// margins (both in twips), with the control's default character format.
#pragma once

#include "platform/ui/printing.h"
#include "platform/ui/richedit.h"
#include "platform/ui/view.h"

#include <memory>
#include <vector>

class AFX_EXT_CLASS CRichEditView : public CCtrlView
{
    DECLARE_DYNCREATE(CRichEditView)
public:
    CRichEditView();
    ~CRichEditView() override;

    enum WordWrapType
    {
        WrapNone,
        WrapToWindow,
        WrapToTargetDevice
    };

    CRichEditCtrl& GetRichEditCtrl() const;

    // ---- Page set-up (twips)
    void SetMargins(const CRect& rectMargin) { m_rectMargin = rectMargin; }
    CRect GetMargins() const { return m_rectMargin; }
    void SetPaperSize(CSize sizePaper) { m_sizePaper = sizePaper; }
    CSize GetPaperSize() const { return m_sizePaper; }
    // The area the text is printed in: the paper less the margins.
    CRect GetPrintRect() const;
    CRect GetPageRect() const;

    // ---- Printing
    // Prints the text from nIndexStart on the page of pDC; returns the index
    // of the first character of the next page (the text's length after the
    // last page).
    long PrintPage(CDC* pDC, long nIndexStart, long nIndexStop);
    // The number of pages of the last layout (after OnBeginPrinting).
    int GetPageCount() const;

    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = NULL) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnInitialUpdate() override;

    // Finds the text after the selection and selects it; FALSE when it is
    // not there.
    BOOL FindText(LPCTSTR lpszFind, BOOL bCase = TRUE, BOOL bWord = FALSE);

    int m_nWordWrap = WrapToWindow;
    CRect m_rectMargin;
    CSize m_sizePaper;
    CDWordArray m_aPageStart;

protected:
    afx_msg void OnEditCut();
    afx_msg void OnEditCopy();
    afx_msg void OnEditPaste();
    afx_msg void OnEditUndo();
    afx_msg void OnEditClear();
    afx_msg void OnEditSelectAll();
    afx_msg void OnEditFind();
    afx_msg void OnUpdateEditCut(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNeedText(CCmdUI* pCmdUI);
    afx_msg void OnEditChange();

    DECLARE_MESSAGE_MAP()

private:
    struct PrintLayout;
    std::unique_ptr<PrintLayout> m_pLayout;
    mutable std::unique_ptr<CRichEditCtrl> m_pCtrl;
    CString m_strLastFind;
    BOOL m_bLastFindCase = FALSE;

    void LayOutPages(CDC* pDC);
};
