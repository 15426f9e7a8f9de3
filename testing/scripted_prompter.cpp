/*
 * Installs itself as the process's prompter when constructed and hands the previous one back when
 * destroyed, so instances must end in reverse order of creation. Tests queue answers and file
 * choices, and each ShowMessageBox or ShowFileDialog records its request and takes the front of
 * its queue, first in first out. One mutex guards all the state, so dialogs raised on other
 * threads can be scripted and inspected at the same time.
 */
#include "testing/scripted_prompter.h"

namespace testkit
{
ScriptedPrompter::ScriptedPrompter() : m_previous(win::SetPrompter(this)) {}

ScriptedPrompter::~ScriptedPrompter()
{
    win::SetPrompter(m_previous);
}

void ScriptedPrompter::Answer(int answer)
{
    std::lock_guard guard(m_mutex);
    m_answers.push_back(answer);
}

void ScriptedPrompter::ChooseFile(const std::string& path)
{
    std::lock_guard guard(m_mutex);
    m_fileChoices.emplace_back(path);
}

void ScriptedPrompter::CancelFileDialog()
{
    std::lock_guard guard(m_mutex);
    // A nullopt entry cancels one dialog and is used up like a path.
    m_fileChoices.emplace_back(std::nullopt);
}

int ScriptedPrompter::ShowMessageBox(const win::MessageBoxRequest& request)
{
    std::lock_guard guard(m_mutex);
    m_messages.push_back(request);
    // With nothing queued the request is still recorded, and the default for its type is returned.
    if (m_answers.empty())
        return win::DefaultMessageBoxAnswer(request.type);
    int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

bool ScriptedPrompter::ShowFileDialog(const win::FileDialogRequest& request, std::string& path)
{
    std::lock_guard guard(m_mutex);
    m_fileDialogs.push_back(request);
    if (m_fileChoices.empty())
        return false;
    // Copied before pop_front, which destroys the front element.
    std::optional<std::string> choice = m_fileChoices.front();
    m_fileChoices.pop_front();
    // A queued cancel returns false and leaves path unchanged.
    if (!choice)
        return false;
    path = *choice;
    return true;
}

void ScriptedPrompter::Beep(UINT)
{
    std::lock_guard guard(m_mutex);
    ++m_beeps;
}

int ScriptedPrompter::Beeps() const
{
    std::lock_guard guard(m_mutex);
    return m_beeps;
}

std::vector<win::MessageBoxRequest> ScriptedPrompter::Messages() const
{
    std::lock_guard guard(m_mutex);
    return m_messages;
}

std::vector<std::string> ScriptedPrompter::Texts() const
{
    std::lock_guard guard(m_mutex);
    std::vector<std::string> texts;
    for (const auto& message : m_messages)
        texts.push_back(message.text);
    return texts;
}

std::vector<win::FileDialogRequest> ScriptedPrompter::FileDialogs() const
{
    std::lock_guard guard(m_mutex);
    return m_fileDialogs;
}

size_t ScriptedPrompter::PendingAnswers() const
{
    std::lock_guard guard(m_mutex);
    return m_answers.size();
}

size_t ScriptedPrompter::PendingFileChoices() const
{
    std::lock_guard guard(m_mutex);
    return m_fileChoices.size();
}

// Resets the queues and the records only; the prompter stays installed.
void ScriptedPrompter::Clear()
{
    std::lock_guard guard(m_mutex);
    m_answers.clear();
    m_fileChoices.clear();
    m_messages.clear();
    m_fileDialogs.clear();
    m_beeps = 0;
}
} // namespace testkit
