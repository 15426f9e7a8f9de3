// The registration file writer: the file against a golden copy reviewed by
// hand, and what happens when the directory, the registry or the files are
// missing.
#include "registrar/registrar.h"
#include "platform/win/win.h"
#include "testing/files.h"
#include "testing/run_program.h"
#include "testing/scripted_prompter.h"
#include "testing/temporary_install.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Each test gets its own install tree with the catalogue and a host file named cfgdesk, a separate
// platform directory, Vantor given no value, and a scripted prompter that collects the message
// texts.
class RegistrarTest : public ::testing::Test
{
protected:
    RegistrarTest()
    {
        // The catalogue is copied from the source tree named by ROUTERCONFIG_SOURCE_DIR, or from
        // the current directory when that variable is unset.
        const char* source = std::getenv("ROUTERCONFIG_SOURCE_DIR");
        testkit::WriteFileBytes(
            m_install.DataPath("routers.ini"),
            testkit::ReadFileBytes(std::string(source ? source : ".") + "/data/routers.ini"));
        testkit::WriteFileBytes(m_install.Path("bin/cfgdesk"), "#!/bin/sh\n");
        // The host's InstallPath points at the install's bin directory, so the host program
        // resolves to bin/cfgdesk, the file written above.
        testkit::TemporaryInstall::SetMachineString(kRegistrarBrowserKey, "InstallPath",
                                                    m_install.BinDirectory());
        testkit::TemporaryInstall::SetMachineString(kRegistrarBrowserKey, "ImageName", "cfgdesk");
    }

    std::string Golden() const
    {
        // The golden file holds @INSTALL@ wherever a path depends on the install root; 9 is the
        // length of that marker, and each occurrence is replaced with the root.
        std::string golden = testkit::ReadFileBytes(REGISTRAR_GOLDEN);
        for (size_t at = golden.find("@INSTALL@"); at != std::string::npos; at = golden.find("@INSTALL@", at))
            golden.replace(at, 9, m_install.Root());
        return golden;
    }
    std::string Written(const testkit::TemporaryDirectory& directory) const
    {
        return testkit::ReadFileBytes(directory / kRegistrationFileName);
    }
    // A FileMode below zero means the path does not exist.
    static bool Exists(const std::string& path) { return testkit::FileMode(path) >= 0; }

    testkit::TemporaryInstall m_install;
    testkit::TemporaryDirectory m_platform;
    // Vantor is constructed with nullptr, so a test starts without that variable unless it sets
    // one itself.
    testkit::ScopedEnvironment m_vantor{"Vantor", nullptr};
    testkit::ScriptedPrompter m_prompter;
};

const char kNotIncorporated[] =
    "\r\n\r\nOrrindel Router Configurator will not be incorporated into the core.";
} // namespace

TEST_F(RegistrarTest, WritesTheGoldenFileIntoTheNamedDirectory)
{
    // The built program runs as a separate process so that its exit status and stderr can be
    // checked; an empty stderr means no message came up.
    testkit::ProgramResult result = testkit::RunProgram(REGISTRAR_PROGRAM, {m_platform.Path()});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(Written(m_platform), Golden());
}

TEST_F(RegistrarTest, AnEmptyArgumentTakesTheDirectoryOfVantor)
{
    // "[]" counts as no directory, so the directory comes from Vantor and no message is shown.
    testkit::ScopedEnvironment vantor{"Vantor", m_platform.Path().c_str()};
    EXPECT_TRUE(RunRegistrar("[]"));
    EXPECT_EQ(Written(m_platform), Golden());
    EXPECT_TRUE(m_prompter.Texts().empty());
}

TEST_F(RegistrarTest, WithoutADirectoryNoFileIsWrittenAndTheRegistryIsStillChecked)
{
    // Without a directory the first message comes up, yet the registry is still read: after the
    // browser key is deleted, a second run shows that message and then the registry error.
    EXPECT_FALSE(RunRegistrar(""));
    EXPECT_EQ(m_prompter.Texts(),
              std::vector<std::string>{"No Orrindel path or Vantor Environment specified.  Cant "
                                       "register the Router Configurator with the core.\r\n"});
    ASSERT_EQ(m_prompter.Messages().size(), 1u);
    EXPECT_EQ(m_prompter.Messages()[0].caption, "Orrindel Router Configurator - Installation");

    m_prompter.Clear();
    // With the key gone, RegOpenKeyEx fails with FILE_NOT_FOUND (2), and the message shows that
    // code and its name.
    RegDeleteKey(HKEY_LOCAL_MACHINE, kRegistrarBrowserKey);
    EXPECT_FALSE(RunRegistrar(""));
    ASSERT_EQ(m_prompter.Texts().size(), 2u);
    EXPECT_EQ(m_prompter.Texts()[1],
              std::string("Error: Unable to open Registry key.\r\nRegOpenKey=2, FILE_NOT_FOUND Error") +
                  kNotIncorporated);
}

TEST_F(RegistrarTest, AMissingBrowserKeyWritesNothing)
{
    RegDeleteKey(HKEY_LOCAL_MACHINE, kRegistrarBrowserKey);
    testkit::ProgramResult result = testkit::RunProgram(REGISTRAR_PROGRAM, {m_platform.Path()});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find("Error: Unable to open Registry key."), std::string::npos);
    EXPECT_FALSE(Exists(m_platform / kRegistrationFileName));
}

TEST_F(RegistrarTest, WithoutAnImageNameTheHostIsCfgdesk)
{
    HKEY hKey = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kRegistrarBrowserKey, 0, KEY_ALL_ACCESS, &hKey),
              ERROR_SUCCESS);
    // Without ImageName the host falls back to cfgdesk, so the file matches the same golden copy.
    RegDeleteValue(hKey, "ImageName");
    RegCloseKey(hKey);
    EXPECT_TRUE(RunRegistrar(m_platform.Path().c_str()));
    EXPECT_EQ(Written(m_platform), Golden());
}

TEST_F(RegistrarTest, AMissingHostProgramOrDirectoryIsReported)
{
    // A host name that does not exist stops the run at the access check, before any file is
    // written.
    testkit::TemporaryInstall::SetMachineString(kRegistrarBrowserKey, "ImageName", "nothere");
    EXPECT_FALSE(RunRegistrar(m_platform.Path().c_str()));
    EXPECT_EQ(m_prompter.Texts(),
              std::vector<std::string>{"Missing Orrindel Router Configurator files.\r\nRegistry "
                                       "path:  " +
                                       m_install.Path("bin/nothere") +
                                       " \r\ndid not contain expected program files"});
    EXPECT_FALSE(Exists(m_platform / kRegistrationFileName));

    m_prompter.Clear();
    testkit::TemporaryInstall::SetMachineString(kRegistrarBrowserKey, "ImageName", "cfgdesk");
    // A directory that does not exist makes the trial write fail, so the open message appears with
    // the full file path.
    const std::string missing = m_platform / "no/such";
    EXPECT_FALSE(RunRegistrar(missing.c_str()));
    EXPECT_EQ(m_prompter.Texts(),
              std::vector<std::string>{"Could not open Orrindel Registry file\r\n" + missing + "/" +
                                       kRegistrationFileName + kNotIncorporated});
}

TEST_F(RegistrarTest, AHostWithoutADirectoryGivesBareClientEntries)
{
    // A host at the root leaves the host directory empty, so the client entries name cmdlink1 with
    // no path; the identifiers have 29 and 30 characters, so the shorter gets two spaces before
    // ICON=.
    std::vector<RegistrarModel> models = {{"1.3.6.1.4.1.88801.2.15.11.3.1", "A.ico"},
                                          {"1.3.6.1.4.1.88801.2.15.11.10.1", "B.ico"}};
    const std::string text(FormatRegistrationFile("/cfg", "/cfgdesk", models));
    EXPECT_NE(text.find("EXTERNAL, cmdlink1 /SHOW /LOAD_IP $I, SINGLE\r\n"), std::string::npos);
    EXPECT_NE(text.find("EXTERNAL, cmdlink1 /SHOW /TELNET_IP $I, SINGLE\r\n"), std::string::npos);
    EXPECT_NE(text.find("EXTERNAL, /cfgdesk /C /T- /B- /I$I, SINGLE\r\n"), std::string::npos);
    EXPECT_NE(text.find("[1.3.6.1.4.1.88801.2.15.11.3.1]  ICON=/cfg/A.ico\r\n"), std::string::npos);
    EXPECT_NE(text.find("[1.3.6.1.4.1.88801.2.15.11.10.1] ICON=/cfg/B.ico\r\n"), std::string::npos);
}

TEST(RegistrarErrorNames, NamedCodesAndTheRest)
{
    // The cases cover each empty slot of the table (14, 28, 35), both ends (0 and 36) and the
    // codes just outside it (37 and -1).
    const struct
    {
        LONG code;
        const char* name;
    } cases[] = {
        {0, "SUCCESS Error"},           {2, "FILE_NOT_FOUND Error"},           {5, "ACCESS_DENIED Error"},
        {13, "INVALID_DATA Error"},     {14, "unknown error code."},           {15, "INVALID_DRIVE Error"},
        {27, "SECTOR_NOT_FOUND Error"}, {28, "unknown error code."},           {34, "WRONG_DISK Error"},
        {35, "unknown error code."},    {36, "SHARING_BUFFER_EXCEEDED Error"}, {37, "unknown error code."},
        {-1, "unknown error code."},
    };
    for (const auto& test : cases)
        EXPECT_EQ(std::string(RegistryErrorName(test.code)), test.name) << test.code;
}
