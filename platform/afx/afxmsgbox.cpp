/*
 * Routes every message box through one replaceable hook, and without a hook prints the text on
 * stderr and answers with the default button that AfxDefaultMessageBoxAnswer works out.
 */
#include "platform/afx/afxmsgbox.h"

#include <atomic>
#include <cstdio>

namespace
{

// Atomic, so one thread can swap the hook while another thread is showing a message.
std::atomic<AFX_MESSAGEBOX_HOOK> messageBoxHook{nullptr};

// Without a prompter: the text on stderr, the default button answers.
int WriteToStandardError(LPCTSTR lpszText, UINT nType, UINT)
{
    std::fprintf(stderr, "%s\n", lpszText != nullptr ? lpszText : "");
    std::fflush(stderr);
    return AfxDefaultMessageBoxAnswer(nType);
}

} // namespace

AFX_MESSAGEBOX_HOOK AfxSetMessageBoxHook(AFX_MESSAGEBOX_HOOK pfnHook)
{
    return messageBoxHook.exchange(pfnHook);
}

int AfxShowMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    AFX_MESSAGEBOX_HOOK hook = messageBoxHook.load();
    if (hook == nullptr)
        hook = WriteToStandardError;
    return hook(lpszText, nType, nIDHelp);
}

int AfxDefaultMessageBoxAnswer(UINT nType)
{
    static const int buttons[][3] = {
        {IDOK, IDOK, IDOK},                 // MB_OK
        {IDOK, IDCANCEL, IDCANCEL},         // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},       // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},            // MB_YESNOCANCEL
        {IDYES, IDNO, IDNO},                // MB_YESNO
        {IDRETRY, IDCANCEL, IDCANCEL},      // MB_RETRYCANCEL
        {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, // MB_CANCELTRYCONTINUE
    };
    UINT type = nType & MB_TYPEMASK;
    if (type > MB_CANCELTRYCONTINUE)
        type = MB_OK;
    // The MB_DEFMASK bits pick the column: MB_YESNO | MB_DEFBUTTON2 gives 0x100 >> 8 = 1 and so
    // IDNO. MB_DEFBUTTON4 gives 3 and falls back to the first button, and types above 6 are
    // treated as MB_OK.
    UINT defaultButton = (nType & MB_DEFMASK) >> 8;
    if (defaultButton > 2)
        defaultButton = 0;
    return buttons[type][defaultButton];
}
