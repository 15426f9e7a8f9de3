// Printing: the print job's state (CPrintInfo), the print dialog, and how
// the print and print-setup dialogs are answered.
//
// Views print through the application's printer (CWinApp::GetPrinter), a
// Qt printer set up by File > Print Setup and by the print dialog; a printer
// with an output file name writes PDF. Print preview shows the same pages in
// Qt's preview window.
#pragma once

#include "platform/ui/dc.h"
#include "platform/ui/dialog.h"

#include <functional>
#include <memory>

class QPrinter;
class CView;

// The print dialog's settings.
struct PRINTDLG
{
    DWORD Flags = 0;
    WORD nFromPage = 1;
    WORD nToPage = 0xFFFF;
    WORD nMinPage = 1;
    WORD nMaxPage = 0xFFFF;
    WORD nCopies = 1;
};

#define PD_ALLPAGES 0x00000000
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_PRINTTOFILE 0x00000020
#define PD_PRINTSETUP 0x00000040
#define PD_RETURNDC 0x00000100
#define PD_USEDEVMODECOPIES 0x00040000
#define PD_DISABLEPRINTTOFILE 0x00080000
#define PD_HIDEPRINTTOFILE 0x00100000

class AFX_EXT_CLASS CPrintDialog : public CDialog
{
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS |
                                          PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                          CWnd* pParentWnd = NULL);
    // Asks through the print-dialog handler; the application's printer
    // takes the choices. IDOK or IDCANCEL.
    INT_PTR DoModal() override;

    BOOL PrintAll() const { return (m_pd.Flags & (PD_PAGENUMS | PD_SELECTION)) == 0; }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    int GetFromPage() const { return m_pd.nFromPage; }
    int GetToPage() const { return m_pd.nToPage; }
    int GetCopies() const { return m_pd.nCopies; }
    CString GetDeviceName() const;

    PRINTDLG m_pd;
    BOOL m_bPrintSetupOnly;
};

class AFX_EXT_CLASS CPrintInfo
{
public:
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT nMinPage) { m_pPD->m_pd.nMinPage = static_cast<WORD>(nMinPage); }
    void SetMaxPage(UINT nMaxPage) { m_pPD->m_pd.nMaxPage = static_cast<WORD>(nMaxPage); }
    UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
    // The pages to print: the dialog's range, within the document's pages.
    UINT GetFromPage() const;
    UINT GetToPage() const;

    CPrintDialog* m_pPD;
    BOOL m_bDirect = FALSE;
    BOOL m_bPreview = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    CString m_strPageDesc;
    LPVOID m_lpUserData = nullptr;
    // The printable area of the page in logical units (set per page).
    CRect m_rectDraw;

private:
    std::unique_ptr<CPrintDialog> m_pOwnedPD;
};

// Answers print dialogs: the printer to set up (output file, page size...),
// whether only the setup is asked, and the dialog's settings (page range).
// TRUE is OK. The default asks the user with Qt's dialogs; where there is no
// display (the offscreen platform) it answers Cancel.
using AFX_PRINT_DIALOG_HANDLER = std::function<BOOL(QPrinter& printer, BOOL bSetupOnly, PRINTDLG& pd)>;
AFX_EXT_API AFX_PRINT_DIALOG_HANDLER AfxSetPrintDialogHandler(AFX_PRINT_DIALOG_HANDLER handler);

// Runs a view's printing loop on the printer (the printer's document is
// opened and closed here); FALSE when printing could not start.
AFX_EXT_API BOOL AfxPrintView(CView* pView, CPrintInfo* pInfo, QPrinter* pPrinter);
