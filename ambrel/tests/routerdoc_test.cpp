// The router document's life with the host: closing with and without saving,
// a save that fails, loading, loadability, resets, BOOTP registration, the
// host's release callback and the document's file names.
#include "ambrel/core/ambrelresource.h"
#include "ambrel/system/general.h"
#include "ambrel/system/snmpsettings.h"
#include "ambrel/system/systemdaytime.h"
#include "ambrel/system/users.h"
#include "ambrel/ip/ipgeneral.h"
#include "ambrel/protocols/protocolmodels.h"
#include "ambrel/tests/routerdoctest.h"

#include <filesystem>
#include <functional>

using namespace ambreltest;

namespace
{
// Host message codes as the tests expect them in host.m_received: Saving when a save is made,
// Discarded when the user declines to save, and QuietErrors when the host is asked whether to
// report a failed save.
constexpr UINT Saving = 5;
constexpr UINT Discarded = 10;
constexpr UINT QuietErrors = 25;

class RouterDocLife : public RouterDocTest
{
protected:
    // A new document, saved once under the path, then modified.
    void MakeModified(CRouterDoc& doc, const std::string& path)
    {
        // A failed OnNewDocument stops the calling test, because ASSERT inside a void helper
        // returns from it.
        ASSERT_TRUE(doc.OnNewDocument());
        doc.m_strConfigurationName = "branch";
        // FALSE keeps the path out of the recent-file list; the file itself is not written here.
        doc.SetPathName(path.c_str(), FALSE);
        doc.SetModifiedFlag();
        // Messages sent while the document was set up are dropped, so the expectations see only
        // what closing sends.
        host.m_received.clear();
    }
};
} // namespace

TEST_F(RouterDocLife, SaveModifiedAsksAndActsOnTheAnswer)
{
    const struct
    {
        int answer;
        BOOL result;
        BOOL modifiedAfter;
        std::vector<UINT> messages;
        bool fileWritten;
    } cases[] = {
        {IDYES, TRUE, FALSE, {Saving}, true},
        {IDNO, TRUE, FALSE, {Discarded}, false},
        {IDCANCEL, FALSE, TRUE, {}, false},
    };
    for (const auto& c : cases)
    {
        const std::string path = Path("close.wdl");
        // Every case uses the same path, so a file written by an earlier case is removed first.
        testkit::RemoveTree(path);
        CRouterDoc doc;
        MakeModified(doc, path);
        prompter.Clear();
        prompter.Answer(c.answer);
        EXPECT_EQ(c.result, doc.SaveModified()) << c.answer;
        EXPECT_EQ(c.modifiedAfter, doc.IsModified()) << c.answer;
        EXPECT_EQ(c.messages, host.m_received) << c.answer;
        EXPECT_EQ(c.fileWritten, testkit::FileExists(path)) << c.answer;
        // Each answer follows exactly one question, headed by the configuration name.
        ASSERT_EQ(1u, prompter.Messages().size());
        EXPECT_EQ("branch\nConfiguration is not saved.\nDo you wish to save before closing.",
                  prompter.Texts()[0]);
        // Only the button and icon bits are compared, so other style flags may vary.
        EXPECT_EQ(MB_YESNOCANCEL | MB_ICONQUESTION,
                  prompter.Messages()[0].type & (MB_TYPEMASK | MB_ICONMASK));
    }
}

TEST_F(RouterDocLife, UnmodifiedDocumentClosesWithoutAsking)
{
    CRouterDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    // Unmodified means TRUE at once, with no question and no save.
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(prompter.Texts().empty());
}

TEST_F(RouterDocLife, AFailedSaveKeepsTheDocumentOpenAndModified)
{
    // The directory is gone: no file can be created in it, whoever runs the test.
    const std::string directory = Path("gone");
    std::filesystem::create_directories(directory);
    const std::string path = directory + "/r.wdl";
    CRouterDoc doc;
    MakeModified(doc, path);
    // The path was set while the directory existed; removing the directory afterwards makes the
    // save fail.
    testkit::RemoveTree(directory);

    prompter.Answer(IDYES);
    EXPECT_FALSE(doc.SaveModified());
    EXPECT_TRUE(doc.IsModified());
    // The host heard of the save, then was asked whether to report its failure.
    EXPECT_EQ((std::vector<UINT>{Saving, QuietErrors}), host.m_received);
    // The question before saving and the report of the failed save.
    EXPECT_EQ(2u, prompter.Texts().size());

    // A direct save under the current path fails for the same reason and leaves the flag set.
    EXPECT_FALSE(doc.SaveUnderCurrentPath());
    EXPECT_TRUE(doc.IsModified());

    // Loading stops before the image and the load window.
    doc.m_pGeneral->m_bValid = TRUE;
    doc.ValidateAndLoad();
    EXPECT_FALSE(doc.m_pExtraCmdData->m_bLoadRunning);
    EXPECT_TRUE(doc.m_pExtraCmdData->m_Calls.empty());
    EXPECT_FALSE(testkit::FileExists(path + ".SRM"));
}

TEST_F(RouterDocLife, ValidateAndLoadSavesWritesTheImageAndOpensTheLoadWindow)
{
    const std::string path = Path("load.wdl");
    CRouterDoc doc;
    MakeModified(doc, path);
    doc.m_strSoftwareVersion = "3.1";
    doc.m_strLicenceType = "FULL";
    // The save comes first, clearing the modified flag, then the image is written, then the load
    // window opens.
    doc.ValidateAndLoad();
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(testkit::FileExists(path));
    EXPECT_TRUE(testkit::FileExists(path + ".SRM"));
    EXPECT_TRUE(doc.m_pExtraCmdData->m_bLoadRunning);
    EXPECT_EQ(std::vector<std::string>{"OpenLoadWindow"}, doc.m_pExtraCmdData->m_Calls);
}

TEST_F(RouterDocLife, StartLoadOnceWhileALoadRuns)
{
    CRouterDoc doc;
    // Needs no configuration: the first call opens the load window and marks the load as running,
    // and the second call is refused while that load runs.
    EXPECT_TRUE(doc.StartLoad());
    EXPECT_FALSE(doc.StartLoad());
    EXPECT_EQ(std::vector<std::string>{"OpenLoadWindow"}, doc.m_pExtraCmdData->m_Calls);
}

TEST_F(RouterDocLife, LoadableOnlyWithValidGeneralSettingsAndDoneInterfaces)
{
    CRouterDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_FALSE(doc.IsLoadable());
    doc.m_pGeneral->m_bValid = TRUE;
    EXPECT_FALSE(doc.IsLoadable());
    // Both conditions together make the document loadable.
    doc.m_PlugHoleArray.m_bInterfacesDone = TRUE;
    EXPECT_TRUE(doc.IsLoadable());

    // A wanted protocol must be done.
    const struct
    {
        const char* what;
        std::function<void(CRouterDoc&, BOOL)> wanted;
        std::function<void(CRouterDoc&)> done;
    } protocols[] = {
        {"bridging", [](CRouterDoc& d, BOOL w) { d.m_pBridgeGeneral->m_bWanted = w; },
         [](CRouterDoc& d) { d.m_pBridgeGeneral->m_bDone = TRUE; }},
        {"IP", [](CRouterDoc& d, BOOL w) { d.m_pIPGeneral->m_bIPWanted = w; },
         [](CRouterDoc& d) { d.m_pIPGeneral->m_bDone = TRUE; }},
        {"IPX", [](CRouterDoc& d, BOOL w) { d.m_pIPXGeneral->m_bWanted = w; },
         [](CRouterDoc& d) { d.m_pIPXGeneral->m_bDone = TRUE; }},
        {"phase IV/OSI", [](CRouterDoc& d, BOOL w) { d.m_pCorvaneOSI->m_bWanted = w; },
         [](CRouterDoc& d) { d.m_pCorvaneOSI->m_bDone = TRUE; }},
    };
    // The wanted flags are never cleared, so each round checks one more wanted protocol on top of
    // the ones already done.
    for (const auto& p : protocols)
    {
        p.wanted(doc, TRUE);
        EXPECT_FALSE(doc.IsLoadable()) << p.what;
        p.done(doc);
        EXPECT_TRUE(doc.IsLoadable()) << p.what;
    }
}

TEST_F(RouterDocLife, ResetsAskFirstAndResetOnlyOnYes)
{
    CRouterDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_pGeneral->m_strRouterName = "edge";
    doc.m_pGeneral->m_bValid = TRUE;
    doc.m_pSystemDayTime->m_bUpdatesEnabled = TRUE;

    // No leaves every setting as it was.
    prompter.Answer(IDNO);
    doc.OnCmdMsg(ID_RESET_SYSTEM, CN_COMMAND, NULL, NULL);
    EXPECT_STREQ("edge", doc.m_pGeneral->m_strRouterName);

    prompter.Answer(IDYES);
    doc.OnCmdMsg(ID_RESET_SYSTEM, CN_COMMAND, NULL, NULL);
    // Yes resets the general settings and marks the document modified, while the time settings
    // keep their values.
    EXPECT_STRNE("edge", doc.m_pGeneral->m_strRouterName);
    EXPECT_FALSE(doc.m_pGeneral->m_bValid);
    EXPECT_TRUE(doc.m_pSystemDayTime->m_bUpdatesEnabled); // time settings stay
    EXPECT_TRUE(doc.IsModified());

    const struct
    {
        UINT command;
        const char* feature;
    } resets[] = {
        {ID_RESET_SYSTEM, "General System Information"},
        {ID_RESET_BRIDGING, "Bridging"},
        {ID_RESET_IP, "IP Routing"},
        {ID_RESET_IPX, "IPX Routing"},
        {ID_RESET_PHASE_IV, "Corvane IV Routing"},
        {ID_RESET_OSI, "Corvane OSI"},
    };
    // Each reset asks first with the name of its feature; answering No keeps the document
    // unchanged for the next round.
    for (const auto& r : resets)
    {
        prompter.Clear();
        prompter.Answer(IDNO);
        doc.OnCmdMsg(r.command, CN_COMMAND, NULL, NULL);
        ASSERT_EQ(1u, prompter.Texts().size());
        EXPECT_EQ(std::string("Do you really want to remove all ") + r.feature, prompter.Texts()[0]);
    }

    doc.m_pCorvaneOSI->m_bDone = TRUE;
    prompter.Answer(IDYES);
    // The OSI reset clears the done flag that the OSI model keeps.
    doc.OnCmdMsg(ID_RESET_OSI, CN_COMMAND, NULL, NULL);
    EXPECT_FALSE(doc.m_pCorvaneOSI->m_bDone);
}

TEST_F(RouterDocLife, ResetCommandsAreEnabledByTheWantedFlags)
{
    CRouterDoc doc;
    // Defaults to TRUE, so a command that the document does not disable reads as enabled.
    struct CRecordingCmdUI : CCmdUI
    {
        void Enable(BOOL bOn) override { m_bEnabled = bOn; }
        BOOL m_bEnabled = TRUE;
    };
    auto enabled = [&](UINT command)
    {
        CRecordingCmdUI state;
        state.m_nID = command;
        doc.OnCmdMsg(command, CN_UPDATE_COMMAND_UI, &state, NULL);
        return state.m_bEnabled;
    };
    EXPECT_FALSE(enabled(ID_RESET_BRIDGING));
    // Bridging reset is enabled by the bridge-only flag in the general settings, not by a bridging
    // wanted flag.
    doc.m_pGeneral->m_bBridgeOnly = TRUE;
    EXPECT_TRUE(enabled(ID_RESET_BRIDGING));
    EXPECT_FALSE(enabled(ID_RESET_IP));
    doc.m_pIPGeneral->m_bIPWanted = TRUE;
    EXPECT_TRUE(enabled(ID_RESET_IP));
    EXPECT_FALSE(enabled(ID_RESET_OSI));
    doc.m_pCorvaneOSI->m_bWanted = TRUE;
    EXPECT_TRUE(enabled(ID_RESET_OSI));
    EXPECT_TRUE(enabled(ID_RESET_PHASE_IV));
    EXPECT_TRUE(enabled(ID_LOAD_OPTIONS));
    // Load options are disabled while a load runs.
    doc.m_pExtraCmdData->m_bLoadRunning = TRUE;
    EXPECT_FALSE(enabled(ID_LOAD_OPTIONS));
}

TEST_F(RouterDocLife, RegisterForBootpAsksBeforeOverwritingAConflict)
{
    const std::string path = Path("bootp.wdl");
    CRouterDoc doc;
    MakeModified(doc, path);
    doc.m_pGeneral->m_strRouterName = "edge";
    CBootpServerLink* link = GetBootpServerLink();
    // The fake link reports this text as a conflict when an entry is added.
    link->m_strConflict = "00-A0-24-01-02-03 is router core/main";

    prompter.Answer(IDNO);
    // No to the overwrite question leaves registration failed, with no image written; the prompt
    // names router and configuration as "edge/branch".
    EXPECT_FALSE(doc.RegisterForBootp(TRUE));
    EXPECT_EQ((std::vector<std::string>{"Remove 1", "Add 1"}), link->m_Calls);
    ASSERT_EQ(1u, prompter.Texts().size());
    EXPECT_EQ(
        "Error updating BOOTP database for edge/branch. Reason: \r\n00-A0-24-01-02-03 is router core/main"
        "\r\n\r\nDo you really want to overwrite the existing entry ?",
        prompter.Texts()[0]);
    EXPECT_FALSE(testkit::FileExists(path + ".SRM"));

    link->m_Calls.clear();
    prompter.Answer(IDYES);
    // Yes overwrites the entry; registration then succeeds and the image is written.
    EXPECT_TRUE(doc.RegisterForBootp(FALSE));
    EXPECT_EQ((std::vector<std::string>{"Add 1", "Add 0"}), link->m_Calls);
    EXPECT_TRUE(testkit::FileExists(path + ".SRM"));

    link->m_Calls.clear();
    EXPECT_TRUE(doc.UnregisterFromBootp());
    doc.RemoveFromBootpAndWeb();
    // Both unregistering and removal from BOOTP and the web make the same single call on the link.
    EXPECT_EQ((std::vector<std::string>{"Remove 1", "Remove 1"}), link->m_Calls);
}

TEST_F(RouterDocLife, ReleaseCallbackRunsOnceWhenTheDocumentGoes)
{
    // Static because the callbacks are captureless lambdas, which cannot reach a local variable.
    static std::vector<DWORD_PTR> released;
    released.clear();
    {
        CRouterDoc doc;
        doc.SetCleanupCallback(42, [](DWORD_PTR context) { released.push_back(context); });
    }
    {
        CRouterDoc withoutLink;
        withoutLink.SetCleanupCallback(0, [](DWORD_PTR context) { released.push_back(context); });
    }
    // Each document runs its callback once when it is destroyed, and only the one given context 42
    // reports anything.
    EXPECT_EQ(std::vector<DWORD_PTR>{42}, released);
}

TEST_F(RouterDocLife, FileNamesOfTheDocument)
{
    const struct
    {
        const char* path;
        const char* withoutExtension;
    } cases[] = {
        {"/data/r.wdl", "/data/r"},           {"/data/r.wdl.bak", "/data/r"},
        {"/conf.d/router", "/conf.d/router"}, {"/conf.d/.hidden", "/conf.d/.hidden"},
        {"/data/noext", "/data/noext"},
    };
    for (const auto& c : cases)
    {
        CRouterDoc doc;
        doc.m_strPathName = c.path;
        EXPECT_STREQ(c.withoutExtension, doc.GetPathWithoutExtension()) << c.path;
        // The image name appends ".SRM" to the whole path, extension included.
        EXPECT_EQ(std::string(c.path) + ".SRM", std::string(doc.GetSRAMFileName())) << c.path;
    }
}
