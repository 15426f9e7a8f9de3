// The prompter of programs with windows: message boxes and file dialogs are
// real Qt dialogs (tests keep their scripted prompter instead).
#pragma once

#include "platform/win/prompter.h"

namespace ui
{
class AFX_EXT_CLASS GuiPrompter : public win::Prompter
{
public:
    int ShowMessageBox(const win::MessageBoxRequest& request) override;
    bool ShowFileDialog(const win::FileDialogRequest& request, std::string& path) override;
    void Beep(UINT uType) override;
};

// Makes the GUI prompter the system's (once; the application calls it).
AFX_EXT_API void InstallGuiPrompter();

// A file filter of the Windows form ("Text (*.txt)|*.txt|All Files (*.*)|*.*||")
// as Qt's name filters ("Text (*.txt)", "All Files (*)").
AFX_EXT_API std::vector<std::string> FileDialogNameFilters(const std::string& filter);
} // namespace ui
