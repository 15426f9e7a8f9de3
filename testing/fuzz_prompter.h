// Message boxes and file dialogs answered silently while a fuzz input runs
// (header only; for the fuzz checks of code that reports through prompts).
#pragma once

#include "platform/win/prompter.h"

namespace fuzzkit
{
class SilentPrompter : public win::Prompter
{
public:
    SilentPrompter() : m_previous(win::SetPrompter(this)) {}
    ~SilentPrompter() override { win::SetPrompter(m_previous); }
    SilentPrompter(const SilentPrompter&) = delete;
    SilentPrompter& operator=(const SilentPrompter&) = delete;

    int ShowMessageBox(const win::MessageBoxRequest& request) override
    {
        return win::DefaultMessageBoxAnswer(request.type);
    }
    bool ShowFileDialog(const win::FileDialogRequest&, std::string&) override { return false; }

private:
    win::Prompter* m_previous;
};
} // namespace fuzzkit
