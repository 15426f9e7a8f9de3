// Free data file names for new documents, the files deleted with a
// document, and the plug-in's start when routers.ini cannot be read.
#include "routerplugin/pluginexports.h"
#include "ambrel/core/datafiles.h"
#include "ambrel/core/pluginstate.h"
#include "platform/ui/ui.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <ctime>

namespace
{
// Drives GenerateDataFileName and DeleteDocumentFiles against a temporary installation, with the
// wall clock pinned by a manual clock so the first candidate name can be predicted, and with any
// message boxes captured by a scripted prompter. StartAt places the clock, Candidate builds the
// expected path in the install's data directory, and Generate runs the generator on an empty name.
// The last test starts the plug-in through InitNavigationDLL with no readable routers.ini and
// checks that the failed start leaves neither a model list nor a template behind.
class DataFilesTest : public ::testing::Test
{
protected:
    // The override makes the code under test read the manual clock for the fixture's whole life.
    // Resetting the name step means a step advanced by an earlier test cannot change this test's
    // first stride.
    DataFilesTest() : override(&clock) { ResetDataFileNameStep(); }

    // Sets the clock so that the first candidate is rf<n>.wdl.
    void StartAt(DWORD n)
    {
        // The zeroed tm plus a fixed day goes through mktime as local time with daylight saving
        // off, and n seconds are added to it. The low 24 bits of the resulting clock value then
        // equal n.
        std::tm epoch{};
        epoch.tm_year = 1996 - 1900;
        epoch.tm_mon = 3;
        epoch.tm_mday = 29;
        epoch.tm_isdst = 0;
        clock.SetWallTime(std::mktime(&epoch) + static_cast<time_t>(n));
    }

    std::string Candidate(DWORD n) const
    {
        char name[32];
        // Only the low 24 bits are printed, as six lowercase hex digits, so 0x1FFFFFA gives
        // /rffffffa.wdl.
        std::snprintf(name, sizeof name, "/rf%06x.wdl", static_cast<unsigned>(n & 0xFFFFFF));
        return install.DataDirectory() + name;
    }

    std::string Generate()
    {
        CString name;
        GenerateDataFileName(name);
        // An empty CString asks for a fresh name. The result is empty when generation stops with a
        // message.
        return static_cast<LPCTSTR>(name);
    }

    testkit::TemporaryInstall install;
    testkit::ScriptedPrompter prompter;
    CAfxManualClock clock;
    CAfxClockOverride override;
};
} // namespace

TEST_F(DataFilesTest, TakesTheFirstCandidateThatDoesNotExist)
{
    // With no file present, the very first candidate is taken.
    StartAt(0x123456);
    EXPECT_EQ(Candidate(0x123456), Generate());

    // Taken candidates step by 17, then by a further 1418.
    ResetDataFileNameStep();
    // Creating the candidate on disk forces the generator to step past it.
    testkit::WriteFileBytes(Candidate(0x123456), "");
    EXPECT_EQ(Candidate(0x123456 + 17), Generate());

    ResetDataFileNameStep();
    testkit::WriteFileBytes(Candidate(0x123456 + 17), "");
    EXPECT_EQ(Candidate(0x123456 + 17 + 1418), Generate());
    // Skipping taken candidates is silent and shows no prompt.
    EXPECT_TRUE(prompter.Texts().empty());
}

TEST_F(DataFilesTest, CandidatesWrapWithinTwentyFourBits)
{
    // Bit 24 is set as well, but only fffffa is printed. Stepping 17 gives 0xFFFFFA + 17 =
    // 0x100000B, whose low 24 bits are 0x00000B.
    StartAt(0x1FFFFFA);
    testkit::WriteFileBytes(Candidate(0xFFFFFA), "");
    EXPECT_EQ(Candidate(0xFFFFFA + 17), Generate());
    // The helper's masking maps 0x100000B to the same name as 0x00000B, which is the wrap itself.
    EXPECT_EQ(Candidate(0x00000B), Candidate(0xFFFFFA + 17));
}

TEST_F(DataFilesTest, AGivenNameStays)
{
    CString name = "/somewhere/mine.wdl";
    // A non-empty name is kept as it is and no candidate is built.
    GenerateDataFileName(name);
    EXPECT_STREQ("/somewhere/mine.wdl", name);
}

TEST_F(DataFilesTest, AnInstallPathNamingAFileStopsWithItsReason)
{
    const std::string file = install.Path("not-a-directory");
    testkit::WriteFileBytes(file, "x");
    // InstallPath now names a regular file, so any path below it fails with ENOTDIR.
    testkit::TemporaryInstall::SetMachineString(testkit::kConfiguratorKey, "InstallPath", file);
    StartAt(0x42);
    // Generation yields an empty name and exactly one prompt, and that prompt carries the system's
    // error text.
    EXPECT_EQ("", Generate());
    ASSERT_EQ(1u, prompter.Texts().size());
    EXPECT_NE(std::string::npos, prompter.Texts()[0].find("Not a directory")) << prompter.Texts()[0];
}

TEST_F(DataFilesTest, DeletesTheDocumentAndTheCompanionsThatExist)
{
    CStringArray extensions;
    for (const char* extension : {"SRM", "SRV", "SRX"})
        extensions.Add(extension);
    const std::string path = install.Path("r.wdl");
    for (const char* suffix : {"", ".SRM", ".SRX"})
        testkit::WriteFileBytes(path + suffix, "x");
    // A file that only shares the prefix must survive, because only the document name plus each
    // listed extension is removed.
    testkit::WriteFileBytes(install.Path("r.wdl.keep"), "x");

    // An empty path removes nothing.
    DeleteDocumentFiles(CString(), extensions);
    EXPECT_TRUE(testkit::FileExists(path));

    DeleteDocumentFiles(path.c_str(), extensions);
    // SRV was never created, and its absence must not stop the other files from being removed.
    for (const char* suffix : {"", ".SRM", ".SRV", ".SRX"})
        EXPECT_FALSE(testkit::FileExists(path + suffix)) << suffix;
    EXPECT_TRUE(testkit::FileExists(install.Path("r.wdl.keep")));
}

TEST_F(DataFilesTest, AnUnreadableRoutersIniFailsTheStartWithoutEndingTheHost)
{
    // The host application object exists before the start, so templates would have a list to join.
    CWinApp host("cfgdesk");
    BOOL error = FALSE;
    // No routers.ini has been written yet, so the start fails and sets the out flag.
    EXPECT_FALSE(InitNavigationDLL(&error));
    EXPECT_TRUE(error);
    EXPECT_EQ(nullptr, GetModelList());
    // The host's list holds no template of the plug-in it will not keep.
    EXPECT_EQ(nullptr, host.GetFirstDocTemplatePosition());
    ASSERT_FALSE(prompter.Texts().empty());
    EXPECT_EQ("Failed to open Router Definition File", prompter.Texts().back());

    // An incomplete file is refused the same way.
    prompter.Clear();
    // Only the section and a count are given, with no router entries.
    install.WriteDataFile("routers.ini", "[Routers]\r\nNumRouters=3\r\n");
    error = FALSE;
    EXPECT_FALSE(InitNavigationDLL(&error));
    EXPECT_TRUE(error);
    EXPECT_EQ(nullptr, GetModelList());
    // Frees whatever the failed starts left, so that later tests begin without it.
    ReleasePluginObjects();
}
