// The validation window: a modeless dialog that lists the messages of a
// CErrorList, one line per message with its level as prefix.
#pragma once

#include "common/errorlist.h"
#include "platform/ui/ui.h"

// The dialog resource, its list box and its Close button.
#define IDD_VALIDATION 1001
#define IDC_VALIDATION_LIST 1001
#define ID_CLOSE_VALIDATION 41001

class AFX_EXT_CLASS CErrorDlg : public CDialog
{
public:
    CErrorDlg();
    ~CErrorDlg() override;

    // Shows the list in a new window (an earlier one is destroyed), titled
    // with the list's title, or "Validation - " and the caption.
    void Display(const char* lpszCaption, CErrorList& list);

    CListBox m_listBox;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnCloseValidation();

    DECLARE_MESSAGE_MAP()
};
