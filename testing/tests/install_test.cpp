// The installation the run command leaves: desktop entries and icons for the
// window programs, and the registry values it seeds with what each of them
// makes work, in a prefix of the test's own.
#include "testing/files.h"
#include "testing/run_program.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
std::string SourceDirectory()
{
    const char* source = std::getenv("ROUTERCONFIG_SOURCE_DIR");
    return source != nullptr ? source : ".";
}

// The text of a registry value, as regtool reads it.
std::string RegistryValue(const std::string& registry, const std::string& key, const std::string& value)
{
    testkit::ProgramResult result =
        testkit::RunProgram(REGTOOL_PROGRAM, {"--file", registry, "get", key, value});
    std::string text = result.out;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return result.exitStatus == 0 ? text : std::string();
}

bool HasLine(const std::string& text, const std::string& line)
{
    return ("\n" + text).find("\n" + line + "\r\n") != std::string::npos ||
           ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

const char* const kWindowPrograms[] = {"cfgdesk",   "imagelister", "winoxet",
                                       "probetool", "loaderpanel", "oidbuild"};

TEST(Installation, EveryWindowProgramHasAValidDesktopEntryAndIcon)
{
    testkit::TemporaryDirectory prefix{"install-test"};
    testkit::ProgramResult written =
        testkit::RunProgram(CMAKE_PROGRAM, {"-DSOURCE_DIR=" + SourceDirectory(),
                                            "-DBIN_DIR=" + prefix / "bin", "-DSHARE_DIR=" + prefix / "share",
                                            "-P", SourceDirectory() + "/cmake/DesktopEntries.cmake"});
    ASSERT_EQ(written.exitStatus, 0) << written.err;
    for (const char* program : kWindowPrograms)
    {
        SCOPED_TRACE(program);
        const std::string entry = prefix / "share/applications/" + std::string(program) + ".desktop";
        ASSERT_TRUE(testkit::FileExists(entry));
        testkit::ProgramResult checked = testkit::RunProgram("/usr/bin/desktop-file-validate", {entry});
        EXPECT_EQ(checked.exitStatus, 0) << checked.out << checked.err;
        EXPECT_EQ(checked.out.find("error"), std::string::npos) << checked.out;
        const std::string text = testkit::ReadFileBytes(entry);
        // The program of the prefix, quoted, whether or not the prefix is on the PATH.
        EXPECT_NE(text.find("\nExec=\"" + prefix / "bin/" + program + "\""), std::string::npos) << text;
        const std::string icon =
            prefix / "share/icons/hicolor/scalable/apps/routerconfig-" + program + ".svg";
        EXPECT_TRUE(HasLine(text, "Icon=" + icon)) << text;
        EXPECT_TRUE(testkit::FileExists(icon));
    }
}

// A prefix as cmake --install leaves it, as far as the run command and the
// checks need: regtool (with the build's libraries beside it), the data
// directory, and a host program for registrar to find.
class RunCommandSeeds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        const fs::path built = fs::path(REGTOOL_PROGRAM).parent_path();
        fs::create_directories(prefix / "bin");
        fs::copy_file(REGTOOL_PROGRAM, prefix / "bin/regtool");
        fs::create_directory_symlink(built.parent_path() / "lib", prefix / "lib");
        testkit::WriteFileBytes(prefix / "bin/cfgdesk", "#!/bin/sh\nexit 0\n");
        fs::permissions(prefix / "bin/cfgdesk", fs::perms::owner_all);
        fs::create_directories(prefix / "share/routerconfig");
        fs::copy(SourceDirectory() + "/data", prefix / "share/routerconfig", fs::copy_options::recursive);
        // The run command's own environment: nothing of the test's registry,
        // no display, and a make variable that must not reach the programs.
        testkit::ScopedEnvironment noRegistry("ROUTERCONFIG_REGISTRY", nullptr);
        testkit::ScopedEnvironment noOdbc("ODBCINI", nullptr);
        testkit::ScopedEnvironment noDisplay("DISPLAY", nullptr);
        testkit::ScopedEnvironment noWayland("WAYLAND_DISPLAY", nullptr);
        testkit::ScopedEnvironment makePrefix("PREFIX", "/somewhere/else");
        run = testkit::RunProgram("/bin/bash", {SourceDirectory() + "/scripts/run", prefix.Path()});
    }

    std::string Value(const std::string& key, const std::string& value) const
    {
        return RegistryValue(registry, key, value);
    }

    testkit::TemporaryDirectory prefix{"run-seeds"};
    std::string registry = prefix / "var/registry";
    testkit::ProgramResult run;
};

TEST_F(RunCommandSeeds, EachSeededValueMakesItsFeatureWork)
{
    ASSERT_EQ(run.exitStatus, 0) << run.out << run.err;
    const std::string data = prefix / "share/routerconfig";
    const std::string configurator =
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\Quellmark\\Orrindel Router Configurator\\CurrentVersion";
    const std::string host =
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\Quellmark\\Orrindel Router Browser\\CurrentVersion";
    const std::string bootp =
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\Quellmark\\Orrindel BOOTP Server\\CurrentVersion";

    // The data directory holds the router catalogue.
    EXPECT_EQ(Value(configurator, "InstallPath"), data);
    EXPECT_TRUE(testkit::FileExists(Value(configurator, "InstallPath") + "/routers.ini"));
    EXPECT_EQ(Value(host, "InstallPath"), data);

    // BOOTP > Display BOOTP Database: the server's directory with a table
    // that has its clients' section, the standard ports and logging on.
    const std::string bootpDirectory = Value(bootp, "InstallPath");
    ASSERT_FALSE(bootpDirectory.empty());
    const std::string table = testkit::ReadFileBytes(bootpDirectory + "/BOOTP.INI");
    for (const char* line : {"[BOOTP Clients]", "BOOTPServerPort=67", "BOOTPClientPort=68", "TFTPPort=69",
                             "[Logging]", "Enabled=1"})
        EXPECT_TRUE(HasLine(table, line)) << line;
    EXPECT_EQ(::access(bootpDirectory.c_str(), W_OK), 0);

    // Saved configurations write their web pages into a writable copy of the templates.
    const std::string web = Value(configurator + "\\SNMP", "Web Directory");
    ASSERT_FALSE(web.empty());
    EXPECT_NE(web.rfind(data, 0), 0u); // not inside the installed data
    EXPECT_TRUE(testkit::FileExists(web + "/router.template"));
    EXPECT_TRUE(testkit::FileExists(web + "/Tollwise.html"));
    EXPECT_EQ(::access(web.c_str(), W_OK), 0);

    // registrar DIRECTORY finds the host program from the host's ImageName.
    EXPECT_TRUE(testkit::FileExists(Value(host, "InstallPath") + "/" + Value(host, "ImageName")));
    testkit::TemporaryDirectory platform{"run-seeds-platform"};
    {
        testkit::ScopedEnvironment useRegistry("ROUTERCONFIG_REGISTRY", registry.c_str());
        testkit::ProgramResult registered = testkit::RunProgram(REGISTRAR_PROGRAM, {platform.Path()});
        EXPECT_EQ(registered.exitStatus, 0) << registered.out << registered.err;
    }
    EXPECT_TRUE(testkit::FileExists(platform / "RtrConfg.REG"));
}

TEST_F(RunCommandSeeds, TheInstalledProgramsFindTheRegistryWithNothingSet)
{
    ASSERT_EQ(run.exitStatus, 0) << run.out << run.err;
    testkit::ScopedEnvironment noRegistry("ROUTERCONFIG_REGISTRY", nullptr);
    testkit::ProgramResult read = testkit::RunProgram(
        prefix / "bin/regtool",
        {"get", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Quellmark\\Orrindel Router Configurator\\CurrentVersion",
         "InstallPath"});
    EXPECT_EQ(read.exitStatus, 0) << read.err;
    EXPECT_NE(read.out.find(prefix / "share/routerconfig"), std::string::npos) << read.out;
}
} // namespace
