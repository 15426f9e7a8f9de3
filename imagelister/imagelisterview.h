// The view of an image: its listing in a read-only rich-edit view, printed
// with a header line on every page.
#pragma once

#include "platform/ui/richeditview.h"

class CImagelisterDoc;

class CImagelisterView : public CRichEditView
{
    DECLARE_DYNCREATE(CImagelisterView)
protected:
    CImagelisterView();

public:
    ~CImagelisterView() override;

    CImagelisterDoc* GetDocument() const;

    // The control's content as plain text (CR LF line ends).
    CString GetText();
    // The header with the first "&p" replaced by the page number, then the
    // first "&f" by the file name.
    static CString FormatHeader(const CString& header, const CString& fileName, UINT nPage);

    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnInitialUpdate() override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

    // Page margins in twips.
    CRect m_rectPageMargins;

protected:
    DECLARE_MESSAGE_MAP()
};
