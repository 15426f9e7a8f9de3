// The panel as a program: found by its title once its servers run, users
// attaching from another process, one copy only, and the switches that show
// nothing.
#include "loaderpanel/loaderpanel.h"
#include "loaderpanel/tests/panel_fixture.h"

#include "platform/ipc/ipc.h"
#include "testing/child_process.h"
#include "testing/run_program.h"

#include <cstdlib>

using paneltest::PanelFixture;

namespace
{
// Every process of these tests shares one private socket directory.
struct RuntimeDirectory
{
    // As a namespace-scope object this runs at static initialization, before any test starts a
    // child, so every panel process inherits the same XDG_RUNTIME_DIR; the member below is built
    // before this body runs.
    RuntimeDirectory() { ::setenv("XDG_RUNTIME_DIR", directory.Path().c_str(), 1); }
    testkit::TemporaryDirectory directory{"loaderpanel-runtime"};
} runtimeDirectory;

class Panel : public testkit::ChildProcess
{
public:
    explicit Panel(std::vector<std::string> arguments) : ChildProcess(WithProgram(std::move(arguments))) {}

private:
    static std::vector<std::string> WithProgram(std::vector<std::string> arguments)
    {
        // The program path goes first, so the given switches follow it as the child's arguments.
        arguments.insert(arguments.begin(), LOADERPANEL_PROGRAM);
        return arguments;
    }
};

class PanelProcessTest : public PanelFixture
{
protected:
    HWND WaitForPanel()
    {
        HWND panel = nullptr;
        // The lambda keeps each lookup in `panel`, so the handle returned is what the last check
        // found, null if no such window appeared.
        testkit::PumpUntil([&] { return (panel = FindWindow(nullptr, LOADERPANEL_TITLE)) != nullptr; });
        return panel;
    }
};
} // namespace

TEST_F(PanelProcessTest, UsersAttachAndASubprocessPanelEndsAtTheThirdRemove)
{
    Panel panel({"/subprocess"});
    HWND window = WaitForPanel();
    ASSERT_NE(window, nullptr);
    // RegisterWindowMessage gives every process the same number for the same string, so these
    // match the panel's own messages.
    UINT add = RegisterWindowMessage("WM_BOOTP_ADD_INSTANCE");
    UINT remove = RegisterWindowMessage("WM_BOOTP_REMOVE_INSTANCE");
    for (int user = 0; user < 3; ++user)
    {
        // Clearing the last error first means GetLastError reports only what this SendMessage set.
        SetLastError(0);
        EXPECT_EQ(SendMessage(window, add, 0, 0), 0);
        EXPECT_EQ(GetLastError(), 0u);
    }
    SendMessage(window, remove, 0, 0);
    SendMessage(window, remove, 0, 0);
    // After two of the three removes the panel must still run and its window must still exist.
    EXPECT_EQ(panel.WaitForExit(300), static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_TRUE(IsWindow(window));
    SendMessage(window, remove, 0, 0);
    // The third remove matches the third add and must end the process.
    EXPECT_NE(panel.WaitForExit(10000), static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(FindWindow(nullptr, LOADERPANEL_TITLE), nullptr);
}

TEST_F(PanelProcessTest, ASecondPanelEndsAtOnce)
{
    Panel first({});
    HWND window = WaitForPanel();
    ASSERT_NE(window, nullptr);
    Panel second({"/notftp"});
    // The second start must exit with status 0 while the first keeps its window.
    EXPECT_EQ(second.WaitForExit(10000), 0u);
    EXPECT_EQ(FindWindow(nullptr, LOADERPANEL_TITLE), window);
    // Closing the window is what ends the first panel.
    SendMessage(window, WM_CLOSE, 0, 0);
    EXPECT_NE(first.WaitForExit(10000), static_cast<DWORD>(STILL_ACTIVE));
}

TEST_F(PanelProcessTest, BothNoSwitchesShowNothing)
{
    Panel panel({"/nobootp", "/notftp"});
    EXPECT_EQ(panel.WaitForExit(10000), 0u);
    EXPECT_EQ(FindWindow(nullptr, LOADERPANEL_TITLE), nullptr);
    // A start from a shell says why it ends at once.
    testkit::ProgramResult result = testkit::RunProgram(LOADERPANEL_PROGRAM, {"/nobootp", "/notftp"});
    // A second run captures the output: the status is still 0 and stderr must explain why nothing
    // starts.
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.err.find("nothing to serve"), std::string::npos) << result.err;
}
