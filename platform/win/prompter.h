// The prompter: every message box and file dialog of the system goes through
// one replaceable object. The GUI installs one that shows real dialogs; tests
// install a scripted one (testing/); programs without a GUI keep the console
// prompter, which writes the text to stderr and answers the default button.
// The prompter is also afx's message-box hook, so CException::ReportError
// reaches it.
#pragma once

#include "platform/win/wintypes.h"
#include "platform/afx/afxmsgbox.h"

#include <string>
#include <vector>

// Options of the file dialogs, with their Windows values.
#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000
#define OFN_NONETWORKBUTTON 0x00020000
#define OFN_EXPLORER 0x00080000
#define OFN_NODEREFERENCELINKS 0x00100000
#define OFN_LONGNAMES 0x00200000

namespace win
{
struct MessageBoxRequest
{
    HWND owner = nullptr;
    std::string text;
    std::string caption; // empty: the application's title
    UINT type = MB_OK;   // buttons, icon and default button (MB_*)
    UINT helpId = 0;
    UINT promptId = 0; // the string resource of the text, when it came from one
};

struct FileDialogRequest
{
    bool open = true; // an Open dialog, else a Save As dialog
    HWND owner = nullptr;
    std::string title; // empty: the dialog's usual title
    std::string defaultExtension;
    std::string fileName; // initial name (may be a pattern such as "*.SCP")
    std::string filter;   // "Text (*.txt)|*.txt|All Files (*.*)|*.*||"
    DWORD flags = 0;      // OFN_*
    std::string initialDirectory;
};

class AFX_EXT_CLASS Prompter
{
public:
    virtual ~Prompter();
    // Returns the button chosen (IDOK, IDCANCEL, IDYES...).
    virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
    // Returns true with the chosen path, or false when the user cancelled.
    virtual bool ShowFileDialog(const FileDialogRequest& request, std::string& path) = 0;
    // The standard beep of a refused input (MessageBeep); silent by default.
    virtual void Beep(UINT uType);
};

// Writes each message to stderr ("caption: text", and the answer when there
// is a choice) and answers the default button; file dialogs are cancelled.
class AFX_EXT_CLASS ConsolePrompter : public Prompter
{
public:
    int ShowMessageBox(const MessageBoxRequest& request) override;
    bool ShowFileDialog(const FileDialogRequest& request, std::string& path) override;
};

// Installs a prompter (NULL: the console prompter); returns the previous one.
// The caller keeps ownership and uninstalls it before destroying it.
AFX_EXT_API Prompter* SetPrompter(Prompter* prompter);
AFX_EXT_API Prompter& CurrentPrompter();

// The buttons of a message-box type in order (MB_YESNO: IDYES, IDNO), and the
// answer of its default button (MB_DEFBUTTONn; the first when out of range).
AFX_EXT_API std::vector<int> MessageBoxButtons(UINT type);
AFX_EXT_API int DefaultMessageBoxAnswer(UINT type);
// The name of an answer: "OK", "Cancel", "Yes"...
AFX_EXT_API const char* MessageBoxAnswerName(int answer);

// The caption of message boxes that name none (the application's title).
AFX_EXT_API void SetMessageBoxCaption(const std::string& caption);
AFX_EXT_API std::string MessageBoxCaption();

// Asks for a file through the prompter.
AFX_EXT_API bool PromptForFile(const FileDialogRequest& request, std::string& path);
} // namespace win

AFX_EXT_API int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The text is the string resource nIDPrompt; the help id defaults to it.
AFX_EXT_API int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));
AFX_EXT_API int MessageBox(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType);
// Sounds the beep through the prompter (the GUI rings the display's bell,
// the scripted prompter of tests counts it).
AFX_EXT_API BOOL MessageBeep(UINT uType);
