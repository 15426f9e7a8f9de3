// A prompter for tests: records every message box and file dialog and gives
// the scripted answers in order; with no answer left, a message box gets its
// default button and a file dialog is cancelled. It installs itself for its
// lifetime.
#pragma once

#include "platform/win/prompter.h"

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testkit
{
class AFX_EXT_CLASS ScriptedPrompter : public win::Prompter
{
public:
    ScriptedPrompter();
    ~ScriptedPrompter() override;
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    // Queues the answer of the next message box (IDYES, IDCANCEL...).
    void Answer(int answer);
    // Queues the next file dialog's outcome: a chosen path, or cancel.
    void ChooseFile(const std::string& path);
    void CancelFileDialog();

    int ShowMessageBox(const win::MessageBoxRequest& request) override;
    bool ShowFileDialog(const win::FileDialogRequest& request, std::string& path) override;
    void Beep(UINT uType) override;

    std::vector<win::MessageBoxRequest> Messages() const;
    // The texts of the messages shown, in order.
    std::vector<std::string> Texts() const;
    std::vector<win::FileDialogRequest> FileDialogs() const;
    // The number of beeps sounded (MessageBeep).
    int Beeps() const;
    // Scripted answers not yet used.
    size_t PendingAnswers() const;
    size_t PendingFileChoices() const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    win::Prompter* m_previous;
    std::deque<int> m_answers;
    std::deque<std::optional<std::string>> m_fileChoices;
    std::vector<win::MessageBoxRequest> m_messages;
    std::vector<win::FileDialogRequest> m_fileDialogs;
    int m_beeps = 0;
};
} // namespace testkit
