/*
 * Implements the modeless validation dialog from a built-in dialog template registered under
 * COMMON_UI. Display creates a fresh window, titles it and fills its list box with one prefixed
 * line per CErrorList message. DoDataExchange binds m_listBox while the window is being created,
 * so the list box is usable once Create returns. Close destroys only the window, and the
 * destructor destroys any window still open.
 */
#include "common/ui/errordlg.h"

namespace
{
// Sizes are in dialog units; the list box's tab stops line up the text that follows each level
// prefix.
const DialogResource kDialogs[] = {
    {IDD_VALIDATION,
     nullptr,
     "",
     DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
     0,
     0,
     249,
     142,
     "MS Sans Serif",
     8,
     {
         rc::ListBox(IDC_VALIDATION_LIST, 5, 7, 238, 112,
                     LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL |
                         WS_HSCROLL | WS_TABSTOP),
         rc::DefPushButton("Close", ID_CLOSE_VALIDATION, 100, 123, 50, 14),
     }},
};

CResourceModule g_resources("COMMON_UI", {.dialogs = kDialogs});

// Pixels per character of the horizontal scroll range.
constexpr int kPixelsPerCharacter = 7;

// Each prefix ends in a tab so that messages align at the list box's tab stop; an unknown level
// gets only the tab.
const char* LevelPrefix(int level)
{
    switch (level)
    {
    case CErrorOb::Error:
        return "ERROR:\t";
    case CErrorOb::Warning:
        return "Warning:\t";
    case CErrorOb::Information:
        return "Info\t";
    default:
        return "\t";
    }
}
} // namespace

BEGIN_MESSAGE_MAP(CErrorDlg, CDialog)
ON_COMMAND(ID_CLOSE_VALIDATION, OnCloseValidation)
END_MESSAGE_MAP()

CErrorDlg::CErrorDlg() : CDialog(static_cast<UINT>(IDD_VALIDATION)) {}

CErrorDlg::~CErrorDlg()
{
    // Otherwise the window would stay open with no object behind it.
    if (m_hWnd != nullptr)
        DestroyWindow();
}

void CErrorDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VALIDATION_LIST, m_listBox);
}

void CErrorDlg::Display(const char* lpszCaption, CErrorList& list)
{
    // Destroying the old window first lets Create make a new one on the same object.
    if (m_hWnd != nullptr)
        DestroyWindow();
    if (!Create(IDD_VALIDATION, nullptr))
        return;

    CString title = list.GetTitle();
    if (title.IsEmpty())
        title = CString("Validation - ") + (lpszCaption != nullptr ? lpszCaption : "");
    SetWindowText(title);
    // With SWP_NOMOVE and SWP_NOSIZE this only shows the window above non-topmost windows, keeping
    // the template's position and size.
    SetWindowPos(&wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);

    int longest = 0;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
    {
        const CErrorOb* message = list.GetErrorAt(i);
        CString line = CString(LevelPrefix(message->GetErrLev())) + message->GetMsg();
        m_listBox.AddString(line);
        longest = std::max(longest, line.GetLength());
    }
    // An estimate from character counts, not measured text: the longest line of 24 characters
    // gives 168 pixels, and a tab counts as one character.
    m_listBox.SetHorizontalExtent(kPixelsPerCharacter * longest);
}

void CErrorDlg::OnCloseValidation()
{
    // The dialog is modeless: the window goes, the object stays.
    DestroyWindow();
}
