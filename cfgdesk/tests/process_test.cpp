// The host program as processes: registration only, the hand-over of a
// second start's command line to the running instance, and the start-up's
// command-line additions.
#include "cfgdesk/hostregistry.h"
#include "platform/ipc/marker.h"
#include "platform/win/registry.h"
#include "platform/win/system.h"
#include "testing/child_process.h"
#include "testing/run_program.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char kWendleKey[] = "SOFTWARE\\Quellmark\\Orrindel Router Configurator\\CurrentVersion";

class HostProcessTest : public ::testing::Test
{
protected:
    testkit::TemporaryInstall install;
    testkit::ScopedEnvironment odbcIni{"ODBCINI", install.Path("var/odbc.ini").c_str()};
    testkit::ScopedEnvironment runtime{"XDG_RUNTIME_DIR", install.Path("run").c_str()};
    testkit::ScopedEnvironment stubLog{"ROUTERCONFIG_STUB_LOG", install.Path("stub.log").c_str()};
    testkit::ScopedEnvironment platform{"QT_QPA_PLATFORM", "offscreen"};

    HostProcessTest()
    {
        ::mkdir(install.Path("run").c_str(), 0700);
        testkit::WriteFileBytes(install.DataPath("nbrowser.mdb"), testkit::ReadFileBytes(EMPTY_CATALOGUE));
        testkit::TemporaryInstall::SetMachineString(cfgdesk::kHostKey, "InstallPath",
                                                    install.DataDirectory());
        testkit::TemporaryInstall::SetMachineString(kWendleKey, "ImageName",
                                                    std::string(STUB_PLUGIN_DIR) + "/stub_wdl.so");
    }

    // A catalogue with one configuration: a start with an empty one offers
    // the New Router Configuration dialog, which holds handed-over lines
    // until it is closed.
    void ListOneConfiguration()
    {
        std::string path = install.Path("routers/r1.stb");
        testkit::WriteFileBytes(path, "C1\nRouter=R1\n");
        std::string sql =
            "insert into Browser (RouterName, ConfigName, HWType, SWVer, SWLic, ModDate, FileName) "
            "values ('R1', 'C1', 'Stub Router', '1.0', 'Standard', '', '" +
            path + "')";
        ASSERT_EQ(std::system(("sqlite3 '" + install.DataPath("nbrowser.mdb") + "' \"" + sql + "\"").c_str()),
                  0);
    }

    std::vector<std::string> StubLog() const
    {
        std::vector<std::string> lines;
        std::string text = testkit::FileExists(install.Path("stub.log"))
                               ? testkit::ReadFileBytes(install.Path("stub.log"))
                               : std::string();
        for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
    int LogCount(const std::string& line) const
    {
        std::vector<std::string> lines = StubLog();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    // Waits up to the time for the condition.
    static bool WaitFor(const std::function<bool()>& condition, DWORD milliseconds = 20000)
    {
        ULONGLONG deadline = GetTickCount64() + milliseconds;
        while (!condition())
        {
            if (GetTickCount64() > deadline)
                return false;
            Sleep(50);
        }
        return true;
    }

    static std::string HostValue(const char* name)
    {
        CString value;
        return cfgdesk::ReadRegistryString(HKEY_LOCAL_MACHINE, cfgdesk::kHostKey, name, value)
                   ? std::string(value)
                   : "<none>";
    }

    static std::string ClassesDefault(const char* key)
    {
        char value[256] = "";
        LONG size = sizeof value;
        return RegQueryValue(HKEY_CLASSES_ROOT, key, value, &size) == ERROR_SUCCESS ? std::string(value)
                                                                                    : "<none>";
    }
};

TEST_F(HostProcessTest, RegisterOnlyRegistersAndKeepsTheAdditions)
{
    testkit::TemporaryInstall::SetMachineString(cfgdesk::kHostKey, "CommandLineAdditions", "/T-");
    testkit::ProgramResult result = testkit::RunProgram(CFGDESK_PROGRAM, {"/V"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(ClassesDefault("OrrindelRouterConfig.Application.1\\CLSID"),
              "{5C3E7A21-4B9D-4E62-9A17-3F0D2C6B8E41}");
    EXPECT_EQ(ClassesDefault("CLSID\\{5C3E7A21-4B9D-4E62-9A17-3F0D2C6B8E41}\\ProgID"),
              "OrrindelRouterConfig.Application.1");
    // The plug-in's document type, for the shell.
    EXPECT_NE(ClassesDefault("Stub.Document\\shell\\open\\command").find(" \"%1\""), std::string::npos);
    EXPECT_EQ(HostValue("CommandLineAdditions"), "/T-");
    EXPECT_EQ(LogCount("wdl:InitNavigationDLL"), 1);
    EXPECT_EQ(LogCount("wdl:SetTftpServerEnabled 0"), 0);
}

TEST_F(HostProcessTest, ASecondStartHandsItsLineOverAndEnds)
{
    ListOneConfiguration();
    testkit::TemporaryInstall::SetMachineString(cfgdesk::kHostKey, "CommandLineAdditions", "/T-");
    testkit::ChildProcess first({CFGDESK_PROGRAM});
    // The additions run as part of the first line, and go.
    ASSERT_TRUE(WaitFor([&] { return LogCount("wdl:SetTftpServerEnabled 0") == 1; }))
        << ::testing::PrintToString(StubLog());
    ASSERT_TRUE(WaitFor([&] { return HostValue("CommandLineAdditions") == "<none>"; }));
    EXPECT_EQ(LogCount("wdl:SetBootpServerEnabled 1"), 1);

    testkit::ProgramResult second = testkit::RunProgram(CFGDESK_PROGRAM, {"/B-", "/I10.1.1.1"});
    EXPECT_EQ(second.exitStatus, 0) << second.err;
    EXPECT_TRUE(WaitFor([&] { return LogCount("wdl:SetBootpServerEnabled 0") == 1; }));
    // The second start loaded no plug-in of its own.
    EXPECT_EQ(LogCount("wdl:InitNavigationDLL"), 1);
    // The flags of the first line stay: TFTP serving is still off.
    EXPECT_EQ(LogCount("wdl:SetTftpServerEnabled 0"), 2);
    EXPECT_EQ(first.WaitForExit(0), static_cast<DWORD>(STILL_ACTIVE));
}

TEST_F(HostProcessTest, ALineDuringASlowStartUpArrivesWhenTheStartEnds)
{
    ListOneConfiguration();
    testkit::ScopedEnvironment delay("ROUTERCONFIG_STUB_INIT_DELAY", "1500");
    testkit::ChildProcess first({CFGDESK_PROGRAM});
    // The first start holds its marker once its plug-in initialises.
    ASSERT_TRUE(WaitFor([&] { return LogCount("wdl:InitNavigationDLL") == 1; }));
    testkit::ScopedEnvironment noDelay("ROUTERCONFIG_STUB_INIT_DELAY", "");
    testkit::ProgramResult second = testkit::RunProgram(CFGDESK_PROGRAM, {"/C"});
    EXPECT_EQ(second.exitStatus, 0) << second.err;
    ASSERT_TRUE(WaitFor([&] { return LogCount("wdl:SetBootpServerEnabled 0") == 1; }));
    // The first start's own line ran before the handed-over one.
    std::vector<std::string> log = StubLog();
    auto own = std::find(log.begin(), log.end(), "wdl:SetBootpServerEnabled 1");
    auto handedOver = std::find(log.begin(), log.end(), "wdl:SetBootpServerEnabled 0");
    EXPECT_LT(own, handedOver);
    EXPECT_EQ(LogCount("wdl:SetTftpServerEnabled 0"), 1);
}

TEST_F(HostProcessTest, AnUnreachableInstanceIsReportedAfterTheWait)
{
    // This process holds the running host's marker but serves nothing.
    ipc::NamedMarker marker;
    ASSERT_EQ(marker.Acquire("Orrindel_Router_Browser"), static_cast<DWORD>(ERROR_SUCCESS));
    testkit::TemporaryInstall::SetMachineDword(cfgdesk::kHostKey, "HandOverTimeout", 300);
    testkit::ProgramResult result = testkit::RunProgram(CFGDESK_PROGRAM, {"/I10.1.1.1"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find("Could not contact running application instance"), std::string::npos)
        << result.err;
    EXPECT_TRUE(StubLog().empty());
}

TEST_F(HostProcessTest, AStartWaitingOnAnEndingInstanceTakesItsPlace)
{
    ListOneConfiguration();
    // An instance on its way out: it holds the marker but offers no object.
    auto ending = std::make_unique<ipc::NamedMarker>();
    ASSERT_EQ(ending->Acquire("Orrindel_Router_Browser"), static_cast<DWORD>(ERROR_SUCCESS));
    testkit::TemporaryInstall::SetMachineDword(cfgdesk::kHostKey, "HandOverTimeout", 60000);
    testkit::ChildProcess second({CFGDESK_PROGRAM});
    Sleep(300); // usually long enough for the start to be waiting; either way it must run
    EXPECT_TRUE(StubLog().empty());
    ending.reset();
    // The marker is free: the waiting start runs as the instance.
    EXPECT_TRUE(WaitFor([&] { return LogCount("wdl:SetBootpServerEnabled 1") == 1; }))
        << ::testing::PrintToString(StubLog());
    EXPECT_EQ(second.WaitForExit(0), static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_TRUE(ipc::NamedMarker::IsHeldElsewhere("Orrindel_Router_Browser"));
}

// A registry that names no catalogue, fresh or the user's default one: the
// start ends with its message (on stderr without a display), never an abort.
TEST_F(HostProcessTest, AStartWithAnEmptyRegistrySaysWhyItEnds)
{
    struct Case
    {
        const char* name;
        const char* registry; // nullptr: the default file
    };
    for (const Case& c : {Case{"fresh", "fresh/registry"}, Case{"default", nullptr}})
    {
        SCOPED_TRACE(c.name);
        std::string registry = c.registry != nullptr ? install.Path(c.registry) : std::string();
        if (c.registry != nullptr)
            testkit::WriteFileBytes(registry, "");
        testkit::ScopedEnvironment useRegistry("ROUTERCONFIG_REGISTRY",
                                               c.registry != nullptr ? registry.c_str() : nullptr);
        testkit::ScopedEnvironment configHome("XDG_CONFIG_HOME", install.Path("config").c_str());
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{}, std::vector<std::string>{"/V"}})
        {
            testkit::ProgramResult result = testkit::RunProgram(CFGDESK_PROGRAM, arguments);
            EXPECT_EQ(result.exitStatus, 1) << result.err;
            EXPECT_NE(result.err.find("ODBC Data source connect failed"), std::string::npos) << result.err;
        }
    }
}

TEST_F(HostProcessTest, WithoutAPluginTheStartEnds)
{
    testkit::TemporaryInstall::SetMachineString(kWendleKey, "Version", "2.1");
    testkit::ProgramResult result = testkit::RunProgram(CFGDESK_PROGRAM, {});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find(
                  "No router DLLs were loaded during application startup.\nApplication will terminate."),
              std::string::npos)
        << result.err;
    // Also when the plug-in is skipped by its switch.
    testkit::TemporaryInstall::SetMachineString(kWendleKey, "Version", "2.2");
    result = testkit::RunProgram(CFGDESK_PROGRAM, {"-NOWENDLE"});
    EXPECT_EQ(result.exitStatus, 1);
    // Or by the environment.
    {
        testkit::ScopedEnvironment skip("ROUTERCONFIG_SKIP_PLUGINS", "Halvorn, wdl");
        result = testkit::RunProgram(CFGDESK_PROGRAM, {});
        EXPECT_EQ(result.exitStatus, 1);
    }
    EXPECT_TRUE(StubLog().empty());
}

TEST_F(HostProcessTest, HelpAndVersionNeedNoDisplay)
{
    testkit::ProgramResult help = testkit::RunProgram(CFGDESK_PROGRAM, {"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.out.find("Usage: cfgdesk"), std::string::npos);
    testkit::ProgramResult bad = testkit::RunProgram(CFGDESK_PROGRAM, {"--bogus"});
    EXPECT_EQ(bad.exitStatus, 2);
    EXPECT_NE(bad.err.find("unknown option '--bogus'"), std::string::npos);
}
} // namespace
