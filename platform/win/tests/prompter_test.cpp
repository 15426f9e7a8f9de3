/*
 * Checks that message boxes and file dialogs go through one replaceable prompter rather than being
 * shown directly. The default answer is derived from the button set and the MB_DEFBUTTONn bits. A
 * console prompter prints each message to stderr and returns that default. A scripted prompter
 * answers from a queue and records every request, then falls back to defaults once the queue is
 * empty. Each test installs a prompter and restores the one before it, because the current
 * prompter is shared process-wide.
 */
#include "platform/win/prompter.h"

#include "platform/afx/afxstr.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One message box type, paired with the answer expected when nobody picks a button.
struct DefaultCase
{
    UINT type;
    int answer;
};

TEST(PrompterTest, DefaultButtonOfEveryType)
{
    // A default-button index past the last button falls back to the first one, so MB_DEFBUTTON4 on
    // the three-button abort/retry/ignore box yields IDABORT.
    const DefaultCase cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_DEFBUTTON2, IDOK}, // out of range: the first
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
        {MB_RETRYCANCEL | MB_ICONSTOP, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON4, IDABORT},
    };
    for (const DefaultCase& c : cases)
    {
        // Tags any failure with the numeric type, so the failing row of the table can be found.
        SCOPED_TRACE(c.type);
        // Both entry points must agree on every row.
        EXPECT_EQ(c.answer, win::DefaultMessageBoxAnswer(c.type));
        EXPECT_EQ(c.answer, AfxDefaultMessageBoxAnswer(c.type));
    }
    // Icon bits do not change the buttons, which are listed in left-to-right order.
    EXPECT_EQ((std::vector<int>{IDYES, IDNO, IDCANCEL}),
              win::MessageBoxButtons(MB_YESNOCANCEL | MB_ICONWARNING));
}

TEST(PrompterTest, ConsolePrompterWritesToStderrAndAnswersTheDefault)
{
    win::ConsolePrompter console;
    // SetPrompter returns the prompter it replaces; it is put back before the assertions so a
    // failure cannot leave a pointer to this local installed.
    win::Prompter* previous = win::SetPrompter(&console);
    win::SetMessageBoxCaption("Configurator");
    ::testing::internal::CaptureStderr();
    // AfxMessageBox takes its caption from SetMessageBoxCaption, while MessageBox uses its own
    // caption argument; the expected text shows the chosen default in brackets for the
    // multi-button box and nothing for the single OK box.
    int first = AfxMessageBox("Save changes?", MB_YESNOCANCEL | MB_DEFBUTTON2);
    int second = MessageBox(nullptr, "Done.", "Loader", MB_OK);
    std::string written = ::testing::internal::GetCapturedStderr();
    win::SetMessageBoxCaption("");
    win::SetPrompter(previous);
    EXPECT_EQ(IDNO, first);
    EXPECT_EQ(IDOK, second);
    EXPECT_EQ("Configurator: Save changes? [No]\nLoader: Done.\n", written);

    std::string path = "unchanged";
    ::testing::internal::CaptureStderr();
    // A console cannot choose a file, so the dialog reports cancellation and the path keeps its
    // earlier contents.
    EXPECT_FALSE(console.ShowFileDialog(win::FileDialogRequest{}, path));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ("unchanged", path);
}

TEST(PrompterTest, ScriptedAnswersThenDefaults)
{
    // Constructing it installs it as the current prompter; queued answers are used in order, one
    // per message.
    testkit::ScriptedPrompter prompter;
    prompter.Answer(IDNO);
    prompter.Answer(IDCANCEL);
    // The third argument is the help id, checked below.
    EXPECT_EQ(IDNO, AfxMessageBox("First?", MB_YESNO, 4711));
    EXPECT_EQ(IDCANCEL, MessageBox(nullptr, "Second?", "Caption", MB_OKCANCEL | MB_ICONEXCLAMATION));
    // With the queue empty, the retry/cancel box gets its default, the first button.
    EXPECT_EQ(IDRETRY, AfxMessageBox("Third", MB_RETRYCANCEL));
    EXPECT_EQ(0u, prompter.PendingAnswers());

    std::vector<win::MessageBoxRequest> messages = prompter.Messages();
    ASSERT_EQ(3u, messages.size());
    EXPECT_EQ("First?", messages[0].text);
    EXPECT_EQ(static_cast<UINT>(MB_YESNO), messages[0].type);
    EXPECT_EQ(4711u, messages[0].helpId);
    EXPECT_EQ("Caption", messages[1].caption);
    EXPECT_EQ(static_cast<UINT>(MB_OKCANCEL | MB_ICONEXCLAMATION), messages[1].type);
    EXPECT_EQ((std::vector<std::string>{"First?", "Second?", "Third"}), prompter.Texts());
}

// Load-string hook that knows only id 4421; any other id fails to load.
BOOL LoadTestString(UINT id, CString& text)
{
    if (id != 4421)
        return FALSE;
    text = "Could not create the temporary file needed for script verification.";
    return TRUE;
}

TEST(PrompterTest, StringResourceMessages)
{
    testkit::ScriptedPrompter prompter;
    AFX_LOADSTRING_HOOK previous = AfxSetLoadStringHook(&LoadTestString);
    // The id overload loads the text through the hook and also uses the id as the help id when
    // none is given.
    EXPECT_EQ(IDOK, AfxMessageBox(4421, MB_ICONSTOP));
    EXPECT_EQ(IDOK, AfxMessageBox(4421, MB_OK, 99));
    // A string that fails to load still produces a message, with empty text and the id kept as
    // promptId.
    EXPECT_EQ(IDOK, AfxMessageBox(1, MB_OK));
    // Restores the hook so later tests load strings normally.
    AfxSetLoadStringHook(previous);

    std::vector<win::MessageBoxRequest> messages = prompter.Messages();
    ASSERT_EQ(3u, messages.size());
    EXPECT_EQ("Could not create the temporary file needed for script verification.", messages[0].text);
    EXPECT_EQ(4421u, messages[0].promptId);
    EXPECT_EQ(4421u, messages[0].helpId); // the help id defaults to the string's
    EXPECT_EQ(99u, messages[1].helpId);
    EXPECT_EQ("", messages[2].text);
    EXPECT_EQ(1u, messages[2].promptId);
}

TEST(PrompterTest, AfxMessagesReachThePrompter)
{
    testkit::ScriptedPrompter prompter;
    prompter.Answer(IDYES);
    // The afx entry point reaches the same prompter, with its help id passed through.
    EXPECT_EQ(IDYES, AfxShowMessageBox("From afx", MB_YESNO, 7));
    ASSERT_EQ(1u, prompter.Messages().size());
    EXPECT_EQ("From afx", prompter.Messages()[0].text);
    EXPECT_EQ(7u, prompter.Messages()[0].helpId);
}

TEST(PrompterTest, FileDialogsAreScripted)
{
    testkit::ScriptedPrompter prompter;
    // Scripts two dialogs: the first returns this path and the second is cancelled.
    prompter.ChooseFile("/tmp/out.txt");
    prompter.CancelFileDialog();

    win::FileDialogRequest request;
    request.open = false;
    request.title = "Save Summary As";
    request.defaultExtension = "TXT";
    request.filter = "Summary Text Files (*.txt) | *.txt |All Files (*.*) | *.* ||";
    request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    std::string path;
    EXPECT_TRUE(win::PromptForFile(request, path));
    EXPECT_EQ("/tmp/out.txt", path);
    EXPECT_FALSE(win::PromptForFile(request, path));
    EXPECT_FALSE(win::PromptForFile(request, path)); // nothing scripted: cancelled

    // The unscripted third call is recorded too.
    std::vector<win::FileDialogRequest> dialogs = prompter.FileDialogs();
    ASSERT_EQ(3u, dialogs.size());
    EXPECT_FALSE(dialogs[0].open);
    EXPECT_EQ("Save Summary As", dialogs[0].title);
    EXPECT_EQ(static_cast<DWORD>(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT), dialogs[0].flags);
}

TEST(PrompterTest, ScriptedPrompterRestoresThePreviousOne)
{
    // Scripted prompters nest: each one restores, on destruction, whatever was current when it was
    // built.
    win::Prompter* before = &win::CurrentPrompter();
    {
        testkit::ScriptedPrompter outer;
        {
            testkit::ScriptedPrompter inner;
            EXPECT_EQ(&inner, &win::CurrentPrompter());
        }
        EXPECT_EQ(&outer, &win::CurrentPrompter());
    }
    EXPECT_EQ(before, &win::CurrentPrompter());
}
} // namespace
