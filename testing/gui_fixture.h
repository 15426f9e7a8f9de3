// A GoogleTest fixture for windows, dialogs and property sheets on Qt's
// offscreen platform (header only: the testing library does not link Qt or
// GoogleTest; the test links platform_ui).
//
// It makes the application object, installs a scripted prompter (every
// message box is recorded and answered by script), and drives controls as a
// user would, so that the notifications and checks the code relies on run:
//
//     TEST_F(MyDialogTest, RefusesAnEmptyName)
//     {
//         CMyDialog dialog;
//         INT_PTR result = RunModal([&] { return dialog.DoModal(); }, [&](CWnd& window) {
//             Type(window, IDC_NAME, "");
//             Click(window, IDOK);
//             EXPECT_EQ(Messages().back(), "Please enter a name.");
//             Click(window, IDCANCEL);
//         });
//         EXPECT_EQ(result, IDCANCEL);
//     }
//
// A modeless dialog or sheet (Create) is driven directly; screenshots go to
// screenshots/ under the test's working directory in the build tree.
#pragma once

#include "platform/ui/ui.h"
#include "testing/scripted_prompter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace testkit
{
class GuiTest : public ::testing::Test
{
protected:
    GuiTest() { ui::driver::EnsureApplication(); }
    ~GuiTest() override { ui::driver::ProcessEvents(); }

    ScriptedPrompter prompter;

    // The control with the id in the window or its pages; a missing control
    // fails the test.
    static CWnd& Control(const CWnd& window, int nID)
    {
        CWnd* control = ui::driver::FindControl(window, nID);
        if (control == nullptr)
            throw std::runtime_error("no control " + std::to_string(nID));
        return *control;
    }

    static void Type(const CWnd& window, int nID, const char* text)
    {
        ui::driver::TypeText(Control(window, nID), text);
    }
    static void Click(const CWnd& window, int nID) { ui::driver::Click(Control(window, nID)); }
    static void Focus(const CWnd& window, int nID) { ui::driver::Focus(Control(window, nID)); }
    static void Select(const CWnd& window, int nID, int index)
    {
        ui::driver::SelectItem(Control(window, nID), index);
    }
    static void Press(const CWnd& window, int nID, UINT vk, bool shift = false, bool ctrl = false)
    {
        ui::driver::PressKey(Control(window, nID), vk, shift, ctrl);
    }
    // Plays keys on a control as a user types them: characters are typed one
    // at a time; {LEFT} {RIGHT} {UP} {DEL} {BS} are keys and {^C} (any
    // letter) a Ctrl chord.
    static void PlayKeys(CWnd& control, const std::string& keys)
    {
        for (size_t i = 0; i < keys.size(); ++i)
        {
            if (keys[i] != '{')
            {
                ui::driver::TypeKeys(control, std::string(1, keys[i]).c_str());
                continue;
            }
            size_t end = keys.find('}', i);
            if (end == std::string::npos)
                throw std::runtime_error("unterminated key in " + keys);
            std::string token = keys.substr(i + 1, end - i - 1);
            i = end;
            static const std::pair<const char*, UINT> named[] = {
                {"LEFT", VK_LEFT}, {"RIGHT", VK_RIGHT}, {"UP", VK_UP}, {"DEL", VK_DELETE}, {"BS", VK_BACK}};
            bool found = false;
            for (const auto& [name, vk] : named)
                if (token == name)
                {
                    ui::driver::PressKey(control, vk);
                    found = true;
                }
            if (!found && token.size() == 2 && token[0] == '^')
            {
                ui::driver::PressKey(control, static_cast<UINT>(token[1]), false, true);
                found = true;
            }
            if (!found)
                throw std::runtime_error("unknown key " + token);
        }
    }
    static std::string Text(const CWnd& window, int nID)
    {
        return static_cast<const char*>(ui::driver::WindowText(Control(window, nID)));
    }
    static bool HasFocus(const CWnd& window, int nID) { return ::GetFocus() == Control(window, nID).m_hWnd; }
    static bool IsChecked(const CWnd& window, int nID)
    {
        return Control(window, nID).SendMessage(BM_GETCHECK) == BST_CHECKED;
    }

    // Runs a modal dialog or sheet; script drives it and should close it. An
    // exception from the script (a missing control, a thrown CException)
    // closes the dialog and fails the test with its message; the result is
    // then IDABORT.
    static INT_PTR RunModal(const std::function<INT_PTR()>& doModal, const std::function<void(CWnd&)>& script)
    {
        try
        {
            return ui::driver::RunModal(doModal, script);
        }
        catch (const std::exception& e)
        {
            ADD_FAILURE() << "the dialog script failed: " << e.what();
        }
        catch (CException* e)
        {
            char message[512] = "";
            e->GetErrorMessage(message, sizeof message);
            e->Delete();
            ADD_FAILURE() << "the dialog script failed: " << message;
        }
        catch (...)
        {
            ADD_FAILURE() << "the dialog script failed with an unknown exception";
        }
        return IDABORT;
    }

    // The texts of the message boxes shown so far.
    std::vector<std::string> Messages() const { return prompter.Texts(); }

    // Saves the window's image as screenshots/<name>.png under the working
    // directory (the build tree); returns the path.
    static std::string SaveScreenshot(const CWnd& window, const std::string& name)
    {
        std::filesystem::path directory = std::filesystem::current_path() / "screenshots";
        if (const char* configured = std::getenv("ROUTERCONFIG_SCREENSHOT_DIR");
            configured != nullptr && *configured)
            directory = configured;
        std::filesystem::path file = directory / (name + ".png");
        EXPECT_TRUE(ui::driver::SaveWindowImage(window, file.string())) << file;
        return file.string();
    }
};
} // namespace testkit
