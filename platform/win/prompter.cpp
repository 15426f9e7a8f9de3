/*
 * Routes every message box, beep and file dialog through one process-wide Prompter pointer that
 * SetPrompter swaps atomically; while none is installed, a console prompter stands in.
 * AfxMessageBox and MessageBox each build a MessageBoxRequest and pass it to CurrentPrompter, and
 * a static object installs AfxHook so afx's own messages take the same path. The fallback caption
 * lives under its own mutex and is read when a request names no caption. MessageBoxButtons and
 * DefaultMessageBoxAnswer turn the MB_* bits of a type into the answer a console run gives.
 */
#include "platform/win/prompter.h"

#include "platform/afx/afxstr.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace win
{
namespace
{
ConsolePrompter& TheConsolePrompter()
{
    static ConsolePrompter* console = new ConsolePrompter; // usable from static destructors
    return *console;
}

// NULL means nothing is installed and readers fall back to the console prompter; atomic so
// SetPrompter and CurrentPrompter need no lock between threads.
std::atomic<Prompter*> g_prompter{nullptr};

// Heap objects that are never freed, like the console prompter, so the caption functions keep
// working during static destruction.
std::mutex& CaptionMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

std::string& Caption()
{
    static std::string* caption = new std::string;
    return *caption;
}

// afx shows its messages (CException::ReportError...) through this hook.
int AfxHook(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    return AfxMessageBox(lpszText, nType, nIDHelp);
}

// A static object whose constructor installs AfxHook, so afx's messages reach the prompter without
// any call by the program.
struct InstallAfxHook
{
    InstallAfxHook() { AfxSetMessageBoxHook(&AfxHook); }
} g_installAfxHook;
} // namespace

Prompter::~Prompter() = default;

// Silent unless a prompter overrides it.
void Prompter::Beep(UINT) {}

int ConsolePrompter::ShowMessageBox(const MessageBoxRequest& request)
{
    // No one is asked: MB_YESNOCANCEL | MB_DEFBUTTON2 answers IDNO at once.
    int answer = DefaultMessageBoxAnswer(request.type);
    std::string caption = request.caption.empty() ? MessageBoxCaption() : request.caption;
    if (!caption.empty())
        std::fprintf(stderr, "%s: ", caption.c_str());
    std::fprintf(stderr, "%s", request.text.c_str());
    // The answer is printed only when there was a choice; an MB_OK box prints just its text.
    if (MessageBoxButtons(request.type).size() > 1)
        std::fprintf(stderr, " [%s]", MessageBoxAnswerName(answer));
    std::fprintf(stderr, "\n");
    return answer;
}

bool ConsolePrompter::ShowFileDialog(const FileDialogRequest& request, std::string& /*path*/)
{
    // The path is left untouched and the dialog counts as cancelled.
    std::fprintf(stderr, "%s dialog%s%s: no window system, cancelled\n", request.open ? "Open" : "Save As",
                 request.title.empty() ? "" : " ", request.title.c_str());
    return false;
}

Prompter* SetPrompter(Prompter* prompter)
{
    // The console prompter is returned instead of NULL, so installing the returned pointer again
    // restores the earlier behaviour.
    Prompter* previous = g_prompter.exchange(prompter);
    return previous != nullptr ? previous : &TheConsolePrompter();
}

Prompter& CurrentPrompter()
{
    Prompter* prompter = g_prompter.load();
    return prompter != nullptr ? *prompter : TheConsolePrompter();
}

std::vector<int> MessageBoxButtons(UINT type)
{
    switch (type & MB_TYPEMASK)
    {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE:
        return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default:
        return {IDOK};
    }
}

int DefaultMessageBoxAnswer(UINT type)
{
    std::vector<int> buttons = MessageBoxButtons(type);
    // The default-button number sits in bits 8 and up: MB_DEFBUTTON2 gives index 1, so MB_YESNO |
    // MB_DEFBUTTON2 answers IDNO, while MB_OK | MB_DEFBUTTON2 is out of range and answers IDOK.
    size_t index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons[0];
}

const char* MessageBoxAnswerName(int answer)
{
    switch (answer)
    {
    case IDOK:
        return "OK";
    case IDCANCEL:
        return "Cancel";
    case IDABORT:
        return "Abort";
    case IDRETRY:
        return "Retry";
    case IDIGNORE:
        return "Ignore";
    case IDYES:
        return "Yes";
    case IDNO:
        return "No";
    case IDTRYAGAIN:
        return "Try Again";
    case IDCONTINUE:
        return "Continue";
    default:
        return "?";
    }
}

void SetMessageBoxCaption(const std::string& caption)
{
    std::lock_guard guard(CaptionMutex());
    Caption() = caption;
}

std::string MessageBoxCaption()
{
    std::lock_guard guard(CaptionMutex());
    return Caption();
}

bool PromptForFile(const FileDialogRequest& request, std::string& path)
{
    return CurrentPrompter().ShowFileDialog(request, path);
}
} // namespace win

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    win::MessageBoxRequest request;
    // A std::string cannot be built from a null pointer, so a NULL text becomes empty.
    request.text = lpszText != nullptr ? lpszText : "";
    request.type = nType;
    request.helpId = nIDHelp;
    return win::CurrentPrompter().ShowMessageBox(request);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text;
    // When the resource cannot be loaded the text is emptied, so the box shows no text.
    if (!AfxLoadString(nIDPrompt, text))
        text.Empty();
    win::MessageBoxRequest request;
    request.text = static_cast<LPCTSTR>(text);
    request.type = nType;
    // (UINT)-1 is the default argument, meaning no help id was given; the prompt's id is then
    // used.
    request.helpId = nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp;
    request.promptId = nIDPrompt;
    return win::CurrentPrompter().ShowMessageBox(request);
}

int MessageBox(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType)
{
    win::MessageBoxRequest request;
    request.owner = hWnd;
    request.text = lpText != nullptr ? lpText : "";
    // An empty caption makes the console prompter fall back to MessageBoxCaption.
    request.caption = lpCaption != nullptr ? lpCaption : "";
    request.type = uType;
    return win::CurrentPrompter().ShowMessageBox(request);
}

BOOL MessageBeep(UINT uType)
{
    // Always reports success; whether anything sounds is the prompter's choice.
    win::CurrentPrompter().Beep(uType);
    return TRUE;
}
