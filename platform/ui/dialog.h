// Dialogs from templates: modal (DoModal runs its own event loop until
// EndDialog) and modeless (Create ... DestroyWindow), and the file dialogs,
// which go through the prompter so that tests can script them.
#pragma once

#include "platform/ui/wnd.h"
#include "platform/ui/uiresources.h"
#include "platform/win/prompter.h"

class AFX_EXT_CLASS CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    ~CDialog() override;

    // Modeless: creates the window (shown when the template has WS_VISIBLE).
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    virtual BOOL CreateIndirect(const DialogResource* pTemplate, CWnd* pParentWnd = NULL);
    // Modal from a template given in code instead of a resource.
    BOOL InitModalIndirect(const DialogResource* pTemplate, CWnd* pParentWnd = NULL);

    // Shows the dialog and returns the value given to EndDialog (IDOK,
    // IDCANCEL...), or -1 when the template is missing.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    // WM_INITDIALOG: fills the controls (UpdateData(FALSE)); TRUE puts the
    // focus on the first control with a tab stop.
    virtual BOOL OnInitDialog();
    virtual void OnSetFont(CFont* pFont);
    // IDOK: reads the controls and ends with IDOK when the checks pass.
    virtual void OnOK();
    // IDCANCEL: ends with IDCANCEL.
    virtual void OnCancel();

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    // Moves the focus to the control (an edit gets its whole text selected).
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    // Dialog units to pixels in this dialog's font.
    void MapDialogRect(LPRECT lpRect) const;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    UINT m_nIDHelp = 0;
    LPCTSTR m_lpszTemplateName = nullptr;
    const DialogResource* m_lpDialogTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;

protected:
    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    virtual void PreInitDialog();
    const DialogResource* FindTemplate() const;

    DECLARE_MESSAGE_MAP()
};

// The file dialogs' parameters as the class library keeps them.
struct OPENFILENAME
{
    DWORD Flags = 0;
    LPCTSTR lpstrTitle = nullptr;
    LPCTSTR lpstrInitialDir = nullptr;
    LPCTSTR lpstrDefExt = nullptr;
    LPCTSTR lpstrFilter = nullptr;
    DWORD nFilterIndex = 0;
};

// Open and Save As dialogs, shown by the prompter (win::PromptForFile).
class AFX_EXT_CLASS CFileDialog : public CDialog
{
    DECLARE_DYNAMIC(CFileDialog)
public:
    CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = NULL, LPCTSTR lpszFileName = NULL,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = NULL,
                CWnd* pParentWnd = NULL);
    INT_PTR DoModal() override;

    CString GetPathName() const { return m_strPathName; }
    // The name without its directory.
    CString GetFileName() const;
    // The extension without its dot.
    CString GetFileExt() const;
    // The name without directory and extension.
    CString GetFileTitle() const;

    OPENFILENAME m_ofn;

private:
    BOOL m_bOpenFileDialog;
    CString m_strDefExt;
    CString m_strFileName;
    CString m_strFilter;
    CString m_strPathName;
};
