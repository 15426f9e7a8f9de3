/*
 * Tests the loading and use of router plug-in libraries. Each plug-in's path is set through an
 * "ImageName" registry value under its own key, and the libraries themselves are stubs. The stubs
 * log their calls, and the test reads that log back through the stub's exported StubCallRecord
 * function. The fixture swaps the global RouterDLLHost callbacks for ones that answer from its
 * fields, and puts the saved copy back in TearDown. Tests then load a CRouterDLLList and check
 * load order, version and skip rules, and error messages. They also check how calls fan out to
 * every plug-in or to the first that answers, toolbar merging, and the lock, open and unlock
 * sequence of opening a configuration.
 */
#include "cfgdesk/hostregistry.h"
#include "cfgdesk/routerdll.h"
#include "testing/gui_fixture.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Each plug-in is found through its own key. The Wendle key also carries the "Version" value and
// an "InstallPath" value that the tests rely on.
const char kHalvornKey[] = "SOFTWARE\\Quellmark\\Orrindel Halvorn Configurator\\CurrentVersion";
const char kWendleKey[] = "SOFTWARE\\Quellmark\\Orrindel Router Configurator\\CurrentVersion";

std::string Stub(const char* name)
{
    // Builds an absolute path into the stub build directory, e.g. "stub_wdl" gives STUB_PLUGIN_DIR
    // + "/stub_wdl.so".
    return std::string(STUB_PLUGIN_DIR) + "/" + name + ".so";
}

// The calls a loaded stub recorded, one "variant:call" a line.
std::vector<std::string> CallsOf(CRouterDLL* pDLL)
{
    std::vector<std::string> calls;
    if (pDLL == NULL)
        return calls;
    // A stub without this export, or a null list entry, gives an empty list.
    auto record = reinterpret_cast<const char* (*)()>(::GetProcAddress(pDLL->GetModule(), "StubCallRecord"));
    std::string text = record != nullptr ? record() : "";
    // Only lines ended by a newline are kept: "a\nb\n" gives {"a", "b"}, while "a\nb" gives just
    // {"a"}.
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        calls.push_back(text.substr(start, end - start));
    return calls;
}

void ClearCalls(CRouterDLL* pDLL)
{
    // A library that does not export the clear function is left as it is.
    if (auto clear = reinterpret_cast<void (*)()>(::GetProcAddress(pDLL->GetModule(), "StubClearRecord")))
        clear();
}

class RouterDLLTest : public testkit::GuiTest
{
protected:
    testkit::TemporaryInstall install;
    // Returned by the host's isInteractive callback; tests set it to FALSE to check that no
    // message is shown.
    BOOL interactive = TRUE;
    // Names are matched exactly against the name passed to isSkipped, so "Wdl" and "wdl" differ.
    std::vector<std::string> skipped;
    // Each setLoaded call appends "<name> on" or "<name> off", in call order.
    std::vector<std::string> indicators;

    // Copied when the fixture is constructed, before SetUp changes anything, so TearDown can
    // restore the host's original callbacks.
    RouterDLLHost saved = GetRouterDLLHost();

    void SetUp() override
    {
        RouterDLLHost& host = GetRouterDLLHost();
        host.isInteractive = [this] { return interactive; };
        host.setLoaded = [this](LPCTSTR name, BOOL loaded)
        { indicators.push_back(std::string(name) + (loaded ? " on" : " off")); };
        host.isSkipped = [this](LPCTSTR name)
        {
            for (const std::string& skip : skipped)
                if (skip == name)
                    return TRUE;
            return FALSE;
        };
        // The host's own install directory, for the plug-ins' help files.
        testkit::TemporaryInstall::SetMachineString(cfgdesk::kHostKey, "InstallPath",
                                                    install.DataDirectory());
    }
    void TearDown() override { GetRouterDLLHost() = saved; }

    // A nullptr leaves that plug-in's "ImageName" value as it already was in the registry.
    static void Plugins(const char* halvorn, const char* wendle)
    {
        if (halvorn != nullptr)
            testkit::TemporaryInstall::SetMachineString(kHalvornKey, "ImageName", Stub(halvorn));
        if (wendle != nullptr)
            testkit::TemporaryInstall::SetMachineString(kWendleKey, "ImageName", Stub(wendle));
    }
};

TEST_F(RouterDLLTest, BothPluginsLoadInOrderAndAreInitialised)
{
    Plugins("stub_halvorn", "stub_wdl");
    CRouterDLLList list;
    list.LoadRouterDLLs();
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_STREQ(list.GetAt(0)->GetName(), "Halvorn");
    EXPECT_STREQ(list.GetAt(1)->GetName(), "Wdl");
    // The lookup is not case sensitive: "wdl" finds the entry named "Wdl".
    EXPECT_EQ(list.FindByName("wdl"), list.GetAt(1));
    EXPECT_EQ(list.FindByName("other"), nullptr);
    EXPECT_EQ(CallsOf(list.GetAt(1)), std::vector<std::string>{"wdl:InitNavigationDLL"});
    EXPECT_EQ(indicators, (std::vector<std::string>{"Halvorn on", "Wdl on"}));
    // The help file lies in the host's InstallPath, with the library's base name and ".HLP".
    EXPECT_STREQ(list.GetAt(1)->GetHelpFile(), (install.DataDirectory() + "/stub_wdl.HLP").c_str());
    EXPECT_TRUE(Messages().empty());

    list.UnloadRouterDLLs();
    EXPECT_EQ(list.GetSize(), 0);
}

TEST_F(RouterDLLTest, SkippedPluginsAndAnOldConfiguratorLeaveTheirSlotEmpty)
{
    Plugins("stub_halvorn", "stub_wdl");
    struct Case
    {
        std::vector<std::string> skipped;
        const char* version; // nullptr: no "Version" value
        std::vector<std::string> loaded;
    };
    // The Wendle plug-in loads only from version 2.2 up, compared part by part as numbers. "2.10"
    // passes because 10 > 2, while "2.1", "1.9" and "" do not. Halvorn is not affected by the
    // version, only by being skipped.
    const Case cases[] = {
        {{"Wdl"}, "2.2", {"Halvorn"}},   {{"Halvorn"}, "2.2", {"Wdl"}},    {{"Halvorn", "Wdl"}, "2.2", {}},
        {{}, "2.1", {"Halvorn"}},        {{}, "1.9", {"Halvorn"}},         {{}, "", {"Halvorn"}},
        {{}, "3.0", {"Halvorn", "Wdl"}}, {{}, "2.10", {"Halvorn", "Wdl"}},
    };
    for (const Case& c : cases)
    {
        skipped = c.skipped;
        // The version is written again each round, so no case depends on the one before it.
        testkit::TemporaryInstall::SetMachineString(kWendleKey, "Version", c.version);
        CRouterDLLList list;
        list.LoadRouterDLLs();
        std::vector<std::string> names;
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            names.emplace_back(list.GetAt(i)->GetName());
        EXPECT_EQ(names, c.loaded) << c.version << " " << c.skipped.size();
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(RouterDLLTest, AMissingVersionKeepsTheWendlePluginOut)
{
    Plugins(nullptr, "stub_wdl");
    HKEY hKey = NULL;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kWendleKey, 0, KEY_ALL_ACCESS, &hKey), ERROR_SUCCESS);
    RegDeleteValue(hKey, "Version");
    RegCloseKey(hKey);
    // With no "Version" value at all the version check fails, and the list loads nothing.
    EXPECT_FALSE(cfgdesk::IsConfiguratorVersion22());
    CRouterDLLList list;
    list.LoadRouterDLLs();
    EXPECT_EQ(list.GetSize(), 0);
}

TEST_F(RouterDLLTest, InitialisationFailuresAndMissingLibraries)
{
    struct Case
    {
        const char* wendle;
        BOOL interactive;
        bool loaded;
        std::vector<std::string> messages;
    };
    const std::string initMessage = "An error occurred while reading the router\ninitialisation file.";
    const Case cases[] = {
        // No InitNavigationDLL: freed without a word.
        {"stub_noinit", TRUE, false, {}},
        // The error flag with TRUE: loaded, and the message shown.
        {"stub_initerror", TRUE, true, {initMessage}},
        {"stub_initerror", FALSE, true, {}},
        // FALSE: not loaded; the flag it set is still reported.
        {"stub_initfails", TRUE, false, {initMessage}},
    };
    for (const Case& c : cases)
    {
        // Messages from earlier cases are cleared, so each case compares only its own.
        prompter.Clear();
        interactive = c.interactive;
        Plugins(nullptr, c.wendle);
        CRouterDLLList list;
        list.LoadRouterDLLs();
        EXPECT_EQ(list.GetSize() == 1, c.loaded) << c.wendle;
        EXPECT_EQ(Messages(), c.messages) << c.wendle;
    }
    // Checks the caption of the last message shown, from the "stub_initfails" case.
    EXPECT_EQ(prompter.Messages().empty() ? "" : prompter.Messages().back().caption,
              std::string("Orrindel Router Configurator"));
}

TEST_F(RouterDLLTest, ALibraryThatDoesNotLoadIsReportedWithTheLoadersReason)
{
    // Relative names lie in the install directory; the reason is the loader's.
    testkit::TemporaryInstall::SetMachineString(kWendleKey, "ImageName", "missing.so");
    CRouterDLLList list;
    list.LoadRouterDLLs();
    EXPECT_EQ(list.GetSize(), 0);
    ASSERT_EQ(Messages().size(), 1u);
    std::string path = install.DataDirectory() + "/missing.so";
    EXPECT_NE(Messages()[0].find(path + ": cannot open shared object file"), std::string::npos)
        << Messages()[0];
    EXPECT_NE(Messages()[0].find("\r\nFailed to load the library(2): " + path), std::string::npos);
    EXPECT_EQ(prompter.Messages().back().caption, "Error loading library");

    // Not interactive: nothing shown.
    prompter.Clear();
    // The same failure while not interactive is still not loaded, but nothing is shown.
    interactive = FALSE;
    CRouterDLLList quiet;
    quiet.LoadRouterDLLs();
    EXPECT_TRUE(Messages().empty());

    // Without an install directory the failure stays silent.
    interactive = TRUE;
    HKEY hKey = NULL;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kWendleKey, 0, KEY_ALL_ACCESS, &hKey), ERROR_SUCCESS);
    // Once the Wendle key's InstallPath is removed, the failure is not reported even while
    // interactive.
    RegDeleteValue(hKey, "InstallPath");
    RegCloseKey(hKey);
    CRouterDLLList silent;
    silent.LoadRouterDLLs();
    EXPECT_TRUE(Messages().empty());
}

TEST_F(RouterDLLTest, MissingExportsGiveTheDefaults)
{
    Plugins(nullptr, "stub_minimal");
    CRouterDLLList list;
    list.LoadRouterDLLs();
    ASSERT_EQ(list.GetSize(), 1);
    CRouterDLL* pDLL = list.GetAt(0);
    // For exports the stub lacks, the list gives fixed defaults. Lock and unlock succeed, the
    // yes-or-no queries fail, and out-parameters become FALSE or 0. The router name is left
    // untouched, and commands, help and opening find nobody to handle them.
    EXPECT_EQ(pDLL->GetRouterTemplate("Stub Router"), nullptr);
    EXPECT_TRUE(pDLL->LockConfiguration("a.stb"));
    EXPECT_TRUE(pDLL->UnlockConfiguration("a.stb"));
    EXPECT_FALSE(pDLL->IsLoadable("x", NULL));
    EXPECT_FALSE(pDLL->ConvertSRAMToTextFile("a", "b"));
    CString filter;
    EXPECT_FALSE(pDLL->MigrationSupported(filter));
    CString name = "unchanged";
    pDLL->GetRouterNameInRouter(name, NULL);
    EXPECT_STREQ(name, "unchanged");
    BOOL running = TRUE;
    pDLL->GetScriptRunningFlag(&running, NULL);
    EXPECT_FALSE(running);
    int state = 5;
    pDLL->GetAutoScriptState(&state, NULL);
    EXPECT_EQ(state, 0);
    CString config;
    CString extra;
    EXPECT_FALSE(list.OnCmdMsg(43603, 0, NULL, NULL, NULL, NULL, config, extra));
    EXPECT_EQ(list.UseThisDLLsHelp(0x70001, 1), nullptr);
    EXPECT_EQ(list.OpenConfiguration("Stub Router", "a.stb", FALSE, FALSE), nullptr);
}

TEST_F(RouterDLLTest, FanOutsFollowTheirRules)
{
    Plugins("stub_halvorn", "stub_wdl");
    CRouterDLLList list;
    list.LoadRouterDLLs();
    ASSERT_EQ(list.GetSize(), 2);
    ClearCalls(list.GetAt(0));
    ClearCalls(list.GetAt(1));

    // An array that already holds entries: only the first plug-in is asked.
    CStringArray versions;
    // Because the array is already not empty, the second plug-in is not asked.
    versions.Add("old");
    list.GetListOfSWVersions("Other", versions);
    EXPECT_EQ(CallsOf(list.GetAt(0)), std::vector<std::string>{"halvorn:GetListOfSWVersions Other"});
    EXPECT_TRUE(CallsOf(list.GetAt(1)).empty());

    CStringArray types;
    types.Add("stale");
    list.AddListOfRouterTypes(types);
    // The test expects two entries with "Stub Router" first, so the earlier "stale" entry does not
    // stay first.
    ASSERT_EQ(types.GetSize(), 2);
    EXPECT_STREQ(types[0], "Stub Router");

    // Commands: pass 0 over every plug-in, then pass 1 until one takes it.
    ClearCalls(list.GetAt(0));
    ClearCalls(list.GetAt(1));
    CString config;
    CString extra;
    // Pass 0 reaches every plug-in. Pass 1 then stops at Halvorn, the first to take the command,
    // so Wdl never sees pass 1.
    EXPECT_TRUE(list.OnCmdMsg(43603, 0, NULL, NULL, NULL, NULL, config, extra));
    EXPECT_EQ(CallsOf(list.GetAt(0)),
              (std::vector<std::string>{"halvorn:OnCmdMsg 43603 pass 0", "halvorn:OnCmdMsg 43603 pass 1"}));
    EXPECT_EQ(CallsOf(list.GetAt(1)), std::vector<std::string>{"wdl:OnCmdMsg 43603 pass 0"});
    // A command id that no plug-in takes returns FALSE after both passes.
    EXPECT_FALSE(list.OnCmdMsg(1, 0, NULL, NULL, NULL, NULL, config, extra));

    // Help: the first plug-in that claims the context gives its file.
    EXPECT_STREQ(list.UseThisDLLsHelp(0x70001, 1), list.GetAt(0)->GetHelpFile());
    EXPECT_EQ(list.UseThisDLLsHelp(0x10001, 1), nullptr);

    // Every plug-in gets the serving flags and the new hardware type.
    ClearCalls(list.GetAt(1));
    list.SetBootpServerEnabled(0);
    list.SetTftpServerEnabled(1);
    list.SetNewRouterHW("Stub Router");
    EXPECT_EQ(CallsOf(list.GetAt(1)),
              (std::vector<std::string>{"wdl:SetBootpServerEnabled 0", "wdl:SetTftpServerEnabled 1",
                                        "wdl:SetNewRouterHW Stub Router"}));

    CString text = "x";
    // A text that no plug-in recognises is returned empty rather than left as "x".
    list.GetRouterHWFromOID("1.3.6", text);
    EXPECT_STREQ(text, "");
    CString about;
    list.GetAt(1)->GetDLLVersion(about);
    EXPECT_STREQ(about, "wdl 1.0");
}

TEST_F(RouterDLLTest, ToolButtonsGoBeforeTheStartButtonOrAtTheEnd)
{
    Plugins("stub_halvorn", "stub_wdl");
    CRouterDLLList list;
    list.LoadRouterDLLs();
    // The frame deletes itself when its window goes.
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(NULL, "Tools"));
    CToolBar bar;
    ASSERT_TRUE(bar.Create(frame));
    // An empty bar: every plug-in appends.
    EXPECT_TRUE(list.MergeTools(&bar, 0));
    // Each stub plug-in adds two buttons; the first of each pair has id 43603, at index 0 and
    // index 2.
    ASSERT_EQ(bar.GetCount(), 4);
    EXPECT_EQ(bar.GetItemID(0), 43603u);
    EXPECT_EQ(bar.GetItemID(2), 43603u);

    // With buttons: each plug-in inserts before the button at the start index.
    const UINT buttons[] = {100, 200};
    CToolBar other;
    ASSERT_TRUE(other.Create(frame));
    ASSERT_TRUE(other.SetButtons(buttons, 2));
    // With start index 1 both plug-ins insert before button 200, which ends up last at index 5 of
    // 6.
    EXPECT_TRUE(list.MergeTools(&other, 1));
    ASSERT_EQ(other.GetCount(), 6);
    EXPECT_EQ(other.GetItemID(0), 100u);
    EXPECT_EQ(other.GetItemID(1), 43603u);
    EXPECT_EQ(other.GetItemID(3), 43603u);
    EXPECT_EQ(other.GetItemID(5), 200u);

    // A start index beyond the last button: appended.
    CToolBar beyond;
    ASSERT_TRUE(beyond.Create(frame));
    ASSERT_TRUE(beyond.SetButtons(buttons, 2));
    // Index 5 is past the bar's two buttons, so the new buttons go at the end, from index 2.
    EXPECT_TRUE(list.MergeTools(&beyond, 5));
    EXPECT_EQ(beyond.GetItemID(2), 43603u);
    frame->DestroyWindow();
}

TEST_F(RouterDLLTest, OpeningAConfigurationLocksLinksAndUndoes)
{
    Plugins(nullptr, "stub_wdl");
    CRouterDLLList list;
    list.LoadRouterDLLs();
    ASSERT_EQ(list.GetSize(), 1);
    CRouterDLL* pDLL = list.GetAt(0);
    // Router documents open in child frames of the main window.
    auto* pMainFrame = new CMDIFrameWnd;
    ASSERT_TRUE(pMainFrame->Create(NULL, "Host"));
    // Router documents open in child frames of the main window, so both the application's and the
    // framework's main window must point at this frame.
    AfxGetApp()->m_pMainWnd = pMainFrame;
    AfxSetMainWnd(pMainFrame);

    // A type nobody serves: no lock is asked for.
    ClearCalls(pDLL);
    EXPECT_EQ(list.OpenConfiguration("Unknown", "a.stb", FALSE, FALSE), nullptr);
    EXPECT_EQ(CallsOf(pDLL), std::vector<std::string>{"wdl:GetRouterTemplate Unknown"});

    // A refused lock.
    EXPECT_EQ(list.OpenConfiguration("Stub Router", "locked.stb", FALSE, FALSE), nullptr);

    // A file that cannot be read: the lock is given back.
    ClearCalls(pDLL);
    std::string missing = install.Path("missing.stb");
    EXPECT_EQ(list.OpenConfiguration("Stub Router", missing.c_str(), FALSE, FALSE), nullptr);
    std::vector<std::string> calls = CallsOf(pDLL);
    ASSERT_FALSE(calls.empty());
    // The lock was granted before reading failed, so the last call gives it back.
    EXPECT_EQ(calls.back(), "wdl:UnlockConfiguration " + missing);

    // A readable one opens with its owner linked.
    std::string path = install.WriteDataFile("one.stb", "First config\n");
    ClearCalls(pDLL);
    CDocument* pDoc = list.OpenConfiguration("Stub Router", path.c_str(), FALSE, FALSE);
    ASSERT_NE(pDoc, nullptr) << testing::PrintToString(CallsOf(pDLL)) << testing::PrintToString(Messages());
    EXPECT_EQ(GetRouterDLLOfDocument(pDoc), pDLL);
    // The order is: find the template, lock the file, mark the library as first in the list, then
    // open the file.
    EXPECT_EQ(CallsOf(pDLL),
              (std::vector<std::string>{"wdl:GetRouterTemplate Stub Router", "wdl:LockConfiguration " + path,
                                        "wdl:SetFirstInDLLList", "wdl:Open " + path}));
    CString name;
    pDLL->GetRouterConfigurationName(name, pDoc);
    // The configuration name is the first line of the file that was opened.
    EXPECT_STREQ(name, "First config");
    // A second link is refused.
    CRouterDLLLink second(pDLL);
    // The document already has its owner linked, so a second link is refused.
    EXPECT_FALSE(AttachRouterDLLLink(pDoc, &second));
    pDoc->OnCloseDocument();

    // As new: no file is read.
    ClearCalls(pDLL);
    // An empty path with the last argument TRUE opens a new document and reads no file.
    pDoc = list.OpenConfiguration("Stub Router", "", FALSE, TRUE);
    ASSERT_NE(pDoc, nullptr) << testing::PrintToString(CallsOf(pDLL)) << testing::PrintToString(Messages());
    EXPECT_EQ(GetRouterDLLOfDocument(pDoc), pDLL);
    pDoc->OnCloseDocument();
    EXPECT_EQ(GetRouterDLLOfDocument(NULL), nullptr);
    // The main window is cleared before the frame is destroyed, so no later code reaches a
    // destroyed frame through the application.
    AfxGetApp()->m_pMainWnd = NULL;
    AfxSetMainWnd(NULL);
    pMainFrame->DestroyWindow();
}
} // namespace
