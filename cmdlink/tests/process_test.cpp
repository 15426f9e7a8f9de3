// The programs cmdlink1 and cmdlink0 as a user or the server panel runs
// them: the host stand-in is started on demand, and the exit status is the
// result word.
#include "cmdlink/cmdlink.h"
#include "cmdlink/tests/fakehost.h"
#include "platform/win/win.h"
#include "testing/files.h"
#include "testing/run_program.h"
#include "testing/temporary_install.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
// Each test gets its own runtime directory, an offscreen Qt platform and a call log path. Child
// processes inherit these, so the host program started on demand writes its calls into this test's
// log. m_directory is declared first because the environment members use its path, and members are
// built in declaration order.
class CmdlinkProcessTest : public ::testing::Test
{
protected:
    CmdlinkProcessTest()
    {
        CLSID clsid{};
        ipc::ClsidFromString(cmdlinktest::kApplication1Clsid, clsid);
        // Both ProgIds name the fake host program, so the client's activation starts that program
        // as the real host would be started.
        ipc::RegisterServer(clsid, cmdlinktest::kApplication1ProgId, "Host", CMDLINK_FAKEHOST);
        ipc::ClsidFromString(cmdlinktest::kApplication0Clsid, clsid);
        ipc::RegisterServer(clsid, cmdlinktest::kApplication0ProgId, "Host", CMDLINK_FAKEHOST);
    }

    testkit::ProgramResult Run(const char* program, const std::vector<std::string>& arguments)
    {
        // The host reads its environment once at start-up and lingers briefly after its last
        // object. Waiting up to 100 × 20 ms for it to end makes the next run start a fresh host
        // with that run's settings.
        testkit::ProgramResult result = testkit::RunProgram(program, arguments);
        // The stand-in ends shortly after its last object.
        for (int attempt = 0; attempt < 100 && IsHostRunning(); ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return result;
    }
    // One program serves both classes, so checking cmdlink1's class is enough to tell whether the
    // host process is still up.
    static bool IsHostRunning()
    {
        CLSID clsid{};
        ipc::ClsidFromString(cmdlinktest::kApplication1Clsid, clsid);
        return ipc::IsClassObjectRunning(clsid);
    }
    std::string Log() const
    {
        const std::string path = m_directory / "calls.log";
        // An absent log means the host was never started or never called, and reads as empty.
        return ::access(path.c_str(), F_OK) == 0 ? testkit::ReadFileBytes(path) : "";
    }

    testkit::TemporaryDirectory m_directory;
    testkit::ScopedEnvironment m_runtime{"XDG_RUNTIME_DIR", m_directory.Path().c_str()};
    testkit::ScopedEnvironment m_platform{"QT_QPA_PLATFORM", "offscreen"};
    testkit::ScopedEnvironment m_log{"CMDLINK_FAKEHOST_LOG", (m_directory / "calls.log").c_str()};
    testkit::TemporaryInstall m_install;
};
} // namespace

// No arguments: the usage goes to standard error, the status is 0, and no host is started.
TEST_F(CmdlinkProcessTest, WithoutArgumentsTheUsageIsShownAndTheStatusIsZero)
{
    testkit::ProgramResult result = Run(CMDLINK1_PROGRAM, {});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.err.find("The above command supplied had incorrect syntax Try:"), std::string::npos);
    EXPECT_EQ(Log(), "");
}

// --help lists only the build's keywords, so cmdlink0 omits MARKLOADED, and --version prints the
// program name and version.
TEST_F(CmdlinkProcessTest, HelpAndVersion)
{
    testkit::ProgramResult help = Run(CMDLINK0_PROGRAM, {"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.out.find("Usage: cmdlink0 "), std::string::npos);
    EXPECT_EQ(help.out.find("MARKLOADED"), std::string::npos);
    testkit::ProgramResult version = Run(CMDLINK1_PROGRAM, {"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.out, "cmdlink1 1.0\n");
}

TEST_F(CmdlinkProcessTest, TheServerPanelsLoadStartsTheHostAndLoads)
{
    // As the server panel starts the older build.
    testkit::ProgramResult result = Run(CMDLINK0_PROGRAM, {"/show", "/load", "R1,Main"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // The ScriptInProgress read after LoadRouter is the client polling the script the load
    // started.
    EXPECT_EQ(Log(), "SetVisible(TRUE)\nLoadRouter(R1|Main)\nScriptInProgress\n");
}

TEST_F(CmdlinkProcessTest, ArgumentsWithBlanksAndCommasActAsOneParameterText)
{
    // The two trailing arguments are rebuilt as two quoted texts, giving MARKLOADED two parameter
    // texts instead of one comma-separated list. That sets the parameter-count bit (2), and a
    // syntax error runs none of the commands, including the valid LOAD.
    testkit::ProgramResult result = Run(CMDLINK1_PROGRAM, {"/LOAD", "r 1,c 1", "/MARKLOADED", "r 1", "c 1"});
    // The last two arguments are two texts: "r 1" "c 1" hold no comma.
    EXPECT_EQ(result.exitStatus, 2) << result.err;
    EXPECT_EQ(Log(), "");

    // The second argument is one text holding a comma, so it becomes one parameter text that
    // splits into the two paths.
    result = Run(CMDLINK1_PROGRAM,
                 {"/LOAD", "r 1,c 1", "/CONVERT", m_directory / "a.srm," + (m_directory / "a.txt")});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(Log(), "LoadRouter(r 1|c 1)\nScriptInProgress\nConvertSramToText(" + (m_directory / "a.srm") +
                         "|" + (m_directory / "a.txt") + ")\n");
}

TEST_F(CmdlinkProcessTest, TheExitStatusCarriesTheResultWord)
{
    // Both failures set their bits (0x10 and 0x08), and the queue still goes on to SHOW.
    testkit::ScopedEnvironment failing{"CMDLINK_FAKEHOST_FAIL", "LoadRouter,EditRouterIPAddress"};
    testkit::ProgramResult result = Run(CMDLINK1_PROGRAM, {"/LOAD", "a,b", "/EDIT", "1.2.3.4", "/SHOW"});
    EXPECT_EQ(result.exitStatus, 0x10 | 0x08);
    EXPECT_NE(Log().find("SetVisible(TRUE)"), std::string::npos);

    // cmdlink0 has no MARKLOADED keyword, so the status is the unknown-keyword bit alone.
    result = Run(CMDLINK0_PROGRAM, {"/MARKLOADED", "a,b"});
    EXPECT_EQ(result.exitStatus, 1);
}

TEST_F(CmdlinkProcessTest, NoRegisteredServerFailsTheRun)
{
    CLSID clsid{};
    ipc::ClsidFromString(cmdlinktest::kApplication1Clsid, clsid);
    ipc::UnregisterServer(clsid, cmdlinktest::kApplication1ProgId);
    testkit::ProgramResult result = Run(CMDLINK1_PROGRAM, {"/SHOW"});
    // With nothing registered the object cannot be created, giving the automation-failure status
    // 0x0C.
    EXPECT_EQ(result.exitStatus, 0x0C);
    EXPECT_NE(result.err.find("Could not create automation object required."), std::string::npos);
}

TEST_F(CmdlinkProcessTest, WindowWithoutADisplayIsRefused)
{
    // Clearing the platform and display variables leaves no display, so WINDOW is refused with
    // status 1, while a run without WINDOW still works headless.
    testkit::ScopedEnvironment noPlatform{"QT_QPA_PLATFORM", nullptr};
    testkit::ScopedEnvironment noDisplay{"DISPLAY", nullptr};
    testkit::ScopedEnvironment noWayland{"WAYLAND_DISPLAY", nullptr};
    testkit::ProgramResult result = Run(CMDLINK1_PROGRAM, {"/WINDOW"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find("no display"), std::string::npos);
    // Without WINDOW the messages go to standard error.
    result = Run(CMDLINK1_PROGRAM, {"/BOGUS"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find("incorrect syntax"), std::string::npos);
}

// A failed command says why on one line of standard error: the keyword, its
// parameters and the reason the client found or the host's answer implies.
TEST_F(CmdlinkProcessTest, AFailedCommandSaysWhy)
{
    // The image exists so the CONVERT and LIST_IP rows get past the client's own file checks and
    // fail at the host. The listing file is never created.
    const std::string image = m_directory / "a.srm";
    testkit::WriteFileBytes(image, "image");
    const std::string listing = m_directory / "a.txt";
    // Each status is that command's result bit: 4 convert, 128 list, 16 load, 32 load by address,
    // 8 edit, 64 script. The word is matched as a substring, so the two LIST_IP rows check the
    // prefix and the reason separately.
    const struct
    {
        std::vector<std::string> arguments;
        const char* failing; // members of the host that answer FALSE
        int status;
        std::string word;
    } cases[] = {
        {{"/CONVERT", "/nonexistent.srm,out.txt"},
         "ConvertSramToText",
         4,
         "/CONVERT /nonexistent.srm,out.txt: cannot read \"/nonexistent.srm\": No such file or directory"},
        {{"/CONVERT", image + ",/nonexistent-directory/out.txt"},
         "ConvertSramToText",
         4,
         "cannot write \"/nonexistent-directory/out.txt\""},
        {{"/CONVERT", image + "," + listing}, "ConvertSramToText", 4, "could not convert it"},
        {{"/LIST_IP", "1.2.3.4," + image + "," + listing}, "GetRouterListing", 128, "/LIST_IP 1.2.3.4,"},
        {{"/LIST_IP", "1.2.3.4," + image + "," + listing},
         "GetRouterListing",
         128,
         "no configuration at the address 1.2.3.4"},
        {{"/LOAD", "R1,Main"}, "LoadRouter", 16, "could not load configuration \"Main\" of router \"R1\""},
        {{"/LOAD_IP", "10.0.0.9"}, "LoadRouterIPAddress", 32, "no configuration at the address 10.0.0.9"},
        {{"/EDIT", "10.0.0.9"}, "EditRouterIPAddress", 8, "/EDIT 10.0.0.9: no configuration at the address"},
        {{"/SCRIPT", m_directory / "none.scp" + ",log,'void',1.2.3.4,'void'"},
         "ScriptRouter",
         64,
         "cannot read \"" + (m_directory / "none.scp") + "\""},
    };
    for (const auto& row : cases)
    {
        // Set anew for each row; because Run waits for the previous host to end, each row's host
        // starts and reads this list.
        testkit::ScopedEnvironment failing{"CMDLINK_FAKEHOST_FAIL", row.failing};
        const testkit::ProgramResult result = Run(CMDLINK1_PROGRAM, row.arguments);
        EXPECT_EQ(result.exitStatus, row.status) << row.arguments.front();
        EXPECT_NE(result.err.find("cmdlink1: /"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(row.word), std::string::npos) << result.err;
    }
}

// A registered but missing program fails to start with 0x80080005, and an unregistered class gets
// its own wording. Both end with status 0x0C.
TEST_F(CmdlinkProcessTest, AHostThatCannotBeReachedIsNamed)
{
    CLSID clsid{};
    ipc::ClsidFromString(cmdlinktest::kApplication1Clsid, clsid);
    const struct
    {
        std::string program; // empty: not registered at all
        std::string word;
    } cases[] = {
        {m_directory / "no-such-host",
         "cannot reach the configurator through "
         "OrrindelRouterConfig.Application.1: the configurator could not be started "
         "(error 0x80080005)"},
        {"", "the configurator's automation object is not registered"},
    };
    for (const auto& row : cases)
    {
        if (row.program.empty())
            ipc::UnregisterServer(clsid, cmdlinktest::kApplication1ProgId);
        else
            ipc::RegisterServer(clsid, cmdlinktest::kApplication1ProgId, "Host", row.program);
        const testkit::ProgramResult result = Run(CMDLINK1_PROGRAM, {"/SHOW"});
        EXPECT_EQ(result.exitStatus, 0x0C);
        EXPECT_NE(result.err.find(row.word), std::string::npos) << result.err;
    }
}

TEST_F(CmdlinkProcessTest, AScriptStillRunningAtThePollLimitIsSaid)
{
    // Writes the poll interval (1) and limit (2) to the user's settings key. The host then answers
    // busy for 1000 reads, so the client gives up after 2 polls, says so on standard error, still
    // runs SHOW and keeps status 0.
    HKEY hKey = nullptr;
    RegCreateKey(HKEY_CURRENT_USER, kCmdlinkSettingsKey, &hKey);
    for (const auto& [name, value] :
         {std::pair<const char*, DWORD>{"ScriptPollInterval", 1}, {"ScriptPollLimit", 2}})
        RegSetValueEx(hKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(hKey);
    testkit::ScopedEnvironment busy{"CMDLINK_FAKEHOST_BUSY", "1000"};
    const testkit::ProgramResult result = Run(CMDLINK1_PROGRAM, {"/LOAD", "R1,Main", "/SHOW"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.err.find("cmdlink1: /LOAD R1,Main: a router script is still running after 2 polls"),
              std::string::npos)
        << result.err;
    EXPECT_NE(Log().find("SetVisible(TRUE)"), std::string::npos);
}

// Options must come before the first command. An unknown option is a usage error with status 2,
// while "--r,c" after /LOAD is parameter text.
TEST_F(CmdlinkProcessTest, OptionsComeFirstAndUnknownOnesAreUsageErrors)
{
    const struct
    {
        std::vector<std::string> arguments;
        int status;
        const char* word;
    } cases[] = {
        {{"--bogus"}, 2, "cmdlink1: unknown option '--bogus'"},
        {{"--bogus", "/SHOW"}, 2, "unknown option"},
        // After a command a "--" text is a parameter.
        {{"/LOAD", "--r,c"}, 0, ""},
    };
    for (const auto& row : cases)
    {
        const testkit::ProgramResult result = Run(CMDLINK1_PROGRAM, row.arguments);
        EXPECT_EQ(result.exitStatus, row.status) << row.arguments.front() << result.err;
        EXPECT_NE(result.err.find(row.word), std::string::npos) << result.err;
    }
    // Checked after the loop because the log file is appended to across rows.
    EXPECT_NE(Log().find("LoadRouter(--r|c)"), std::string::npos) << Log();
}

// The usage names the program as installed, with no .EXE suffix.
TEST_F(CmdlinkProcessTest, TheUsageNamesTheInstalledProgram)
{
    const testkit::ProgramResult result = Run(CMDLINK0_PROGRAM, {"/BOGUS"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find("cmdlink0  /Arg [Param[,Param]]"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find(".EXE"), std::string::npos) << result.err;
}
