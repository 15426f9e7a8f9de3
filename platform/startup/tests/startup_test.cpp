// The start-up checks in the process, and every windowed program of the suite
// started without a display.
#include "platform/startup/startup.h"
#include "testing/files.h"
#include "testing/run_program.h"
#include "testing/temporary_install.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One row of the option table: the arguments after the program name, the optionsFirst setting, the
// status to expect, and the text each stream must contain.
struct OptionsCase
{
    std::vector<std::string> arguments;
    bool optionsFirst;
    int status;
    const char* out; // what standard output must hold ("" for nothing)
    // The err text is checked only with find, so "" puts no demand on standard error, while an
    // empty out also requires standard output to be empty.
    const char* err;
};

// Traces: {"/X","--version"} skips "/X" because optionsFirst is false, then answers 0 with "demo
// 2.5\n". {"--","--help"} stops at "--", so --help is never seen. With optionsFirst, "/LOAD" ends
// the scan before "--a,b" is refused, but "--nope" comes before "/LOAD" and gets status 2.
const OptionsCase kOptionsCases[] = {
    {{}, false, startup::kContinue, "", ""},
    {{"--help"}, false, 0, "Usage: demo", ""},
    {{"/X", "--version"}, false, 0, "demo 2.5\n", ""},
    {{"--bogus"}, false, 2, "", "demo: unknown option '--bogus' (try 'demo --help')"},
    {{"-x", "file"}, false, startup::kContinue, "", ""},
    {{"--", "--help"}, false, startup::kContinue, "", ""},
    {{"/LOAD", "--a,b"}, true, startup::kContinue, "", ""},
    {{"--nope", "/LOAD"}, true, 2, "", "unknown option '--nope'"},
};

TEST(StartupTest, StandardOptions)
{
    const startup::ProgramOptions options{"demo", "Usage: demo [FILE]\n", "2.5", false};
    for (const OptionsCase& row : kOptionsCases)
    {
        // argv[0] is the program name, which the scan skips because it starts at index 1. The
        // row's strings live in the static table, so their c_str pointers stay valid for the call.
        std::vector<char*> argv{const_cast<char*>("demo")};
        for (const std::string& argument : row.arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        startup::ProgramOptions rowOptions = options;
        rowOptions.optionsFirst = row.optionsFirst;
        // Both streams are captured around this one call, so each row's output is checked on its
        // own.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status =
            startup::AnswerStandardOptions(rowOptions, static_cast<int>(argv.size()), argv.data());
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string label = row.arguments.empty() ? "(none)" : row.arguments.front();
        EXPECT_EQ(status, row.status) << label;
        EXPECT_NE(out.find(row.out), std::string::npos) << label << ": " << out;
        EXPECT_NE(err.find(row.err), std::string::npos) << label << ": " << err;
        // find("") always succeeds, so a row that expects no output is checked here for an empty
        // standard output.
        if (*row.out == '\0')
        {
            EXPECT_EQ(out, "") << label;
        }
    }
}

// One combination of the three display variables, with the two answers expected for it.
struct DisplayCase
{
    const char* display;
    const char* wayland;
    const char* platform;
    bool hasDisplay;
    bool showsWindows;
};

TEST(StartupTest, DisplayFromTheEnvironment)
{
    // The rows show that "offscreen" has a display but reaches no user, that "minimal" wins over
    // DISPLAY ":0", that "xcb" counts as a real platform, and that three empty strings count as no
    // display at all.
    const DisplayCase cases[] = {
        {nullptr, nullptr, nullptr, false, false},
        {":0", nullptr, nullptr, true, true},
        {nullptr, "wayland-0", nullptr, true, true},
        {nullptr, nullptr, "offscreen", true, false},
        {":0", nullptr, "minimal", true, false},
        {nullptr, nullptr, "xcb", true, true},
        {"", "", "", false, false},
    };
    for (const DisplayCase& row : cases)
    {
        // The variables are declared inside the loop body, so every row sets all three for its own
        // checks.
        testkit::ScopedEnvironment display{"DISPLAY", row.display};
        testkit::ScopedEnvironment wayland{"WAYLAND_DISPLAY", row.wayland};
        testkit::ScopedEnvironment platform{"QT_QPA_PLATFORM", row.platform};
        EXPECT_EQ(startup::HasDisplay(), row.hasDisplay) << row.display << row.wayland << row.platform;
        EXPECT_EQ(startup::ShowsWindowsToUser(), row.showsWindows)
            << row.display << row.wayland << row.platform;
    }
}

TEST(StartupTest, NoDisplayMessageAndOffscreenFallback)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(startup::ReportNoDisplay("demo", "demo -x runs without one"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "demo: no display to show the window on (DISPLAY is not set); demo -x runs without one\n");

    // With no display variable set, the fallback must leave QT_QPA_PLATFORM as "offscreen".
    testkit::ScopedEnvironment display{"DISPLAY", nullptr};
    testkit::ScopedEnvironment wayland{"WAYLAND_DISPLAY", nullptr};
    testkit::ScopedEnvironment platform{"QT_QPA_PLATFORM", nullptr};
    startup::UseOffscreenPlatformWithoutDisplay();
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "offscreen");
}

// Each windowed program: --help and --version answer without a display, an
// unknown option is a usage error, and a start that needs a window says
// "no display" and ends with 1 (never Qt's abort).
struct ProgramCase
{
    const char* program;
    std::vector<std::string> arguments;
    int status;
    const char* stream; // "out" or "err"
    // A substring that the chosen stream must contain.
    const char* word;
};

// Every program in a test sees no display variables and has its own XDG_RUNTIME_DIR. m_directory
// must stay declared before m_runtime, because members are constructed in declaration order and
// m_runtime reads the directory's path.
class WindowedProgramsTest : public ::testing::Test
{
protected:
    testkit::TemporaryDirectory m_directory;
    testkit::ScopedEnvironment m_runtime{"XDG_RUNTIME_DIR", m_directory.Path().c_str()};
    testkit::ScopedEnvironment m_display{"DISPLAY", nullptr};
    testkit::ScopedEnvironment m_wayland{"WAYLAND_DISPLAY", nullptr};
    testkit::ScopedEnvironment m_platform{"QT_QPA_PLATFORM", nullptr};
    testkit::TemporaryInstall m_install;
};

TEST_F(WindowedProgramsTest, WithoutADisplay)
{
    // Some rows need a window only through an argument: cmdlink1 is given "/WINDOW", and
    // loaderpanel still needs one with "/nobootp". cmdlink0 is checked only for --version, and
    // oidbuild prints a lower-case "usage:".
    const std::vector<ProgramCase> cases = {
        {CFGDESK_PROGRAM, {}, 1, "err", "no display"},
        {CFGDESK_PROGRAM, {"--help"}, 0, "out", "Usage: cfgdesk"},
        {CFGDESK_PROGRAM, {"--version"}, 0, "out", "cfgdesk 1.0"},
        {CFGDESK_PROGRAM, {"--bogus"}, 2, "err", "unknown option"},
        {CMDLINK1_PROGRAM, {"/WINDOW"}, 1, "err", "no display"},
        {CMDLINK1_PROGRAM, {"--help"}, 0, "out", "Usage: cmdlink1"},
        {CMDLINK0_PROGRAM, {"--version"}, 0, "out", "cmdlink0 1.0"},
        {CMDLINK1_PROGRAM, {"--bogus"}, 2, "err", "unknown option"},
        {IMAGELISTER_PROGRAM, {}, 1, "err", "no display"},
        {IMAGELISTER_PROGRAM, {"--help"}, 0, "out", "Usage: imagelister"},
        {IMAGELISTER_PROGRAM, {"--version"}, 0, "out", "imagelister 1.0"},
        {IMAGELISTER_PROGRAM, {"--bogus"}, 2, "err", "unknown option"},
        {WINOXET_PROGRAM, {}, 1, "err", "no display"},
        {WINOXET_PROGRAM, {"--help"}, 0, "out", "Usage: winoxet"},
        {WINOXET_PROGRAM, {"--version"}, 0, "out", "winoxet 1.0"},
        {WINOXET_PROGRAM, {"--bogus"}, 2, "err", "unknown option"},
        {OIDBUILD_PROGRAM, {}, 1, "err", "no display"},
        {OIDBUILD_PROGRAM, {"--help"}, 0, "out", "usage: oidbuild"},
        {OIDBUILD_PROGRAM, {"--version"}, 0, "out", "oidbuild 1.0"},
        {OIDBUILD_PROGRAM, {"--bogus"}, 2, "err", "unknown option"},
        {LOADERPANEL_PROGRAM, {}, 1, "err", "no display"},
        {LOADERPANEL_PROGRAM, {"/nobootp"}, 1, "err", "no display"},
        {LOADERPANEL_PROGRAM, {"--help"}, 0, "out", "Usage: loaderpanel"},
        {LOADERPANEL_PROGRAM, {"--version"}, 0, "out", "loaderpanel 1.0"},
        {LOADERPANEL_PROGRAM, {"--bogus"}, 2, "err", "unknown option"},
        {PROBETOOL_PROGRAM, {}, 1, "err", "no display"},
        {PROBETOOL_PROGRAM, {"--help"}, 0, "out", "Usage: probetool"},
        {PROBETOOL_PROGRAM, {"--version"}, 0, "out", "probetool 1.0"},
        {PROBETOOL_PROGRAM, {"--bogus"}, 2, "err", "unknown option"},
    };
    for (const ProgramCase& row : cases)
    {
        // Each row starts the installed program as a separate process and collects its exit status
        // and both streams.
        const testkit::ProgramResult result = testkit::RunProgram(row.program, row.arguments);
        const std::string label =
            std::string(row.program) + " " + (row.arguments.empty() ? "" : row.arguments.front());
        EXPECT_EQ(result.exitStatus, row.status) << label << "\n" << result.err;
        // The row's stream field picks which captured text must contain the word; any value other
        // than "out" means standard error.
        const std::string& text = std::string(row.stream) == "out" ? result.out : result.err;
        EXPECT_NE(text.find(row.word), std::string::npos) << label << ": " << text;
    }
}
} // namespace
