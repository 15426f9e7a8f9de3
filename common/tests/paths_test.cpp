/*
 * Checks how install, file and web paths are resolved: a registry install path comes first, then
 * the data directory setting, then a data directory beside the program. Each test builds a
 * TemporaryInstall, which supplies a data directory and, unless constructed with false, an install
 * path pointing at it. Values written with SetMachineString or SetMachineDword then change what
 * the lookups see. GetAmbrelFilePath joins a bare file name to the install path and returns any
 * name holding a separator or a drive unchanged.
 */
#include "common/common.h"
#include "platform/win/files.h"
#include "platform/win/registry.h"
#include "testing/temporary_install.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Key holding the "Web Directory" value that GetAmbrelWebPath reads.
const char* const webKey = AMBREL_SNMP_KEY;

TEST(AmbrelPaths, WithInstallPath)
{
    testkit::TemporaryInstall install;
    const std::string data = install.DataDirectory();
    EXPECT_EQ(std::string(GetAmbrelInstallPath()), data);

    struct Case
    {
        const char* name;
        std::string expected;
    };
    // A name with no separator gets the install path and "/" in front; a name with a backslash, a
    // slash or a drive comes back as given. An empty name still gets the joining "/", so "" gives
    // data + "/".
    const Case cases[] = {
        {"routers.ini", data + "/routers.ini"},           {"LDR_CONF.SCP", data + "/LDR_CONF.SCP"},
        {"C:\\CFG\\routers.ini", "C:\\CFG\\routers.ini"}, // a path comes back unchanged
        {".\\ExtraTxt.Tmp", ".\\ExtraTxt.Tmp"},           {"/etc/routers.ini", "/etc/routers.ini"},
        {"sub/routers.ini", "sub/routers.ini"},           {"", data + "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(GetAmbrelFilePath(c.name)), c.expected) << c.name;
}

TEST(AmbrelPaths, WithoutInstallPath)
{
    testkit::TemporaryInstall install(false);
    // The data directory setting stands in for the registry.
    EXPECT_EQ(std::string(GetAmbrelInstallPath()), install.DataDirectory());
    // Nothing sets the web directory value here, so the web path is empty.
    EXPECT_TRUE(GetAmbrelWebPath().IsEmpty());
    EXPECT_EQ(std::string(GetAmbrelFilePath("routers.ini")), install.DataPath("routers.ini"));
    EXPECT_STREQ(GetAmbrelFilePath("a\\routers.ini"), "a\\routers.ini");
    {
        // Without the setting: <prefix>/share/routerconfig beside the program
        // when it runs from <prefix>/bin, else nothing.
        testkit::ScopedEnvironment unset("ROUTERCONFIG_DATA_DIR", nullptr);
        // With the environment setting unset, the result depends on where the test binary runs, so
        // it is compared with win::InstalledDataDirectory rather than with a fixed path.
        EXPECT_EQ(std::string(GetAmbrelInstallPath()), win::InstalledDataDirectory());
        if (win::InstalledDataDirectory().empty())
        {
            // With no install path at all, a bare name comes back unchanged.
            EXPECT_STREQ(GetAmbrelFilePath("routers.ini"), "routers.ini");
        }
    }
    // The registry's value comes first.
    testkit::TemporaryInstall::SetMachineString(AMBREL_CONFIGURATOR_KEY, "InstallPath", "/opt/cfg");
    // The registry value wins even though the data directory setting is still present.
    EXPECT_STREQ(GetAmbrelInstallPath(), "/opt/cfg");
}

TEST(AmbrelPaths, InstallPathWithSeparatorAtTheEnd)
{
    testkit::TemporaryInstall install;
    testkit::TemporaryInstall::SetMachineString(AMBREL_CONFIGURATOR_KEY, "InstallPath", "/opt/cfg/");
    // The trailing "/" of the install path is not doubled when joining.
    EXPECT_STREQ(GetAmbrelFilePath("routers.ini"), "/opt/cfg/routers.ini");
}

TEST(AmbrelPaths, LongValuesAreReadWhole)
{
    testkit::TemporaryInstall install;
    // 601 characters, longer than MAX_PATH, so a fixed-size read would cut it short.
    std::string longPath = "/" + std::string(600, 'd');
    testkit::TemporaryInstall::SetMachineString(AMBREL_CONFIGURATOR_KEY, "InstallPath", longPath);
    EXPECT_EQ(std::string(GetAmbrelInstallPath()), longPath);
    EXPECT_EQ(std::string(GetAmbrelFilePath("routers.ini")), longPath + "/routers.ini");
}

TEST(AmbrelPaths, ValueOfAnotherTypeCountsAsMissing)
{
    testkit::TemporaryInstall install(false);
    // A DWORD where a string is expected is ignored, not converted.
    testkit::TemporaryInstall::SetMachineDword(AMBREL_CONFIGURATOR_KEY, "InstallPath", 7);
    // As without the value: the data directory setting is used.
    EXPECT_EQ(std::string(GetAmbrelInstallPath()), install.DataDirectory());
    EXPECT_EQ(std::string(GetAmbrelFilePath("routers.ini")), install.DataPath("routers.ini"));
}

TEST(AmbrelPaths, WebPath)
{
    testkit::TemporaryInstall install;
    EXPECT_TRUE(GetAmbrelWebPath().IsEmpty());
    testkit::TemporaryInstall::SetMachineString(webKey, "Web Directory", "/srv/www/routers");
    EXPECT_STREQ(GetAmbrelWebPath(), "/srv/www/routers");
}

TEST(AmbrelPaths, RegistryNamesAreTheInstallersNames)
{
    // These strings must match what the installer writes; changing them means an existing install
    // is no longer found.
    EXPECT_STREQ(AMBREL_CONFIGURATOR_KEY,
                 "SOFTWARE\\Quellmark\\Orrindel Router Configurator\\CurrentVersion");
    EXPECT_STREQ(AMBREL_INSTALL_PATH_VALUE, "InstallPath");
    EXPECT_STREQ(AMBREL_SNMP_KEY, "Software\\Quellmark\\Orrindel Router Configurator\\CurrentVersion\\SNMP");
    EXPECT_STREQ(AMBREL_WEB_DIRECTORY_VALUE, "Web Directory");
}
} // namespace
