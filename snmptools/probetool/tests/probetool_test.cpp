// The SNMP tester's dialog, offscreen, against the system's snmpd: the MIB tree and the fields a selection
// fills, Get, Walk with its prefix rule, Set with its warning, and the About item.
#include "snmptools/probetool/probedlg.h"
#include "testing/gui_fixture.h"
#include "testing/testing.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
// A writable value the suite's agent serves from an override; the Set tests change it and read it
// back.
const char kBudgetStatus[] = ".1.3.6.1.4.1.88801.2.18.20.3.1.1.1.0";
// A label path below the private subtree, typed into the Variable field to exercise the walk
// prefix rule and the Set dialog's name.
const char kSysPath[] =
    ".iso.org.dod.internet.private.enterprises.quellmark.qmkRouters.orrindel.orrindelMibs."
    "tollwise.tolwObjects.tolwSys";

// Exposes the protected tree and window menu so tests can find items and read menu entries.
class CTestProbeDlg : public CProbeDlg
{
public:
    using CProbeDlg::m_treeMIB;
    using CProbeDlg::m_windowMenu;
};

class ProbetoolTest : public testkit::GuiTest
{
protected:
    // One agent serves the whole suite: the first override is read-write so Set can change it, and
    // the second is read-only.
    static void SetUpTestSuite()
    {
        s_agent = std::make_unique<testkit::SnmpAgent>(
            std::string("override -rw ") + kBudgetStatus +
            " integer 2\n"
            "override .1.3.6.1.4.1.88801.2.18.20.3.1.1.2.0 integer 30\n");
    }
    // The agent is released once, after the last test.
    static void TearDownTestSuite() { s_agent.reset(); }

    void SetUp() override
    {
        // Stops each test early, with the agent's own text, when the agent could not be started.
        ASSERT_TRUE(s_agent->Failure().empty()) << s_agent->Failure();
        // Points the MIB setting at the compiled MIB for each test; AMissingMibLeavesTheTreeEmpty
        // points it elsewhere.
        testkit::TemporaryInstall::SetMachineString(SNMP_SETTINGS_KEY, "MIB", COMPILED_MIB);
    }

    // The tree item reached by the labels from the root.
    static HTREEITEM FindItem(CTreeCtrl& tree, const std::vector<std::string>& labels)
    {
        // Matches one label per level, taking the first sibling with that text, then descends into
        // its children. A miss at any level gives NULL, and so does an empty label list.
        HTREEITEM hItem = NULL;
        HTREEITEM hLevel = tree.GetRootItem();
        for (const std::string& label : labels)
        {
            hItem = NULL;
            for (HTREEITEM h = hLevel; h != NULL; h = tree.GetNextSiblingItem(h))
                if (tree.GetItemText(h) == label.c_str())
                {
                    hItem = h;
                    break;
                }
            if (hItem == NULL)
                return NULL;
            hLevel = tree.GetChildItem(hItem);
        }
        return hItem;
    }

    // Points the dialog at the agent.
    static void Target(CWnd& window, const char* community = "public")
    {
        // Loopback host and the agent's port; the Set tests pass "private" as the community.
        Type(window, IDC_HOST, "127.0.0.1");
        Type(window, IDC_PORT, std::to_string(s_agent->Port()).c_str());
        Type(window, IDC_COMMUNITY, community);
    }

    static std::string AgentValue(const std::string& oid)
    {
        // -Oqv prints the value alone followed by a line end, so an integer 4 reads back as "4\n".
        return s_agent->Tool("snmpget", {"-v1", "-c", "public", "-Oqv", s_agent->Endpoint(), oid}).out;
    }

    testkit::TemporaryInstall m_install;
    static inline std::unique_ptr<testkit::SnmpAgent> s_agent;
};

TEST_F(ProbetoolTest, StartsWithTheFieldsDefaults)
{
    CTestProbeDlg dialog;
    RunModal([&] { return dialog.DoModal(); },
             [&](CWnd& window)
             {
                 EXPECT_EQ(Text(window, IDC_HOST), "0.0.0.0");
                 EXPECT_EQ(Text(window, IDC_COMMUNITY), "public");
                 EXPECT_EQ(Text(window, IDC_VARIABLE), "system.sysUpTime");
                 EXPECT_EQ(Text(window, IDC_INSTANCE), "0");
                 EXPECT_FALSE(IsChecked(window, IDC_SNMPV2));
                 // Seven preset variables and fifteen type names, indexed by MIB type code.
                 EXPECT_EQ(ui::driver::Items(Control(window, IDC_VARIABLE)).size(), 7u);
                 std::vector<CString> types = ui::driver::Items(Control(window, IDC_TYPE));
                 ASSERT_EQ(types.size(), 15u);
                 EXPECT_EQ(types[8], "Timeticks");
                 EXPECT_EQ(types[14], "Unsigned Integer");
                 // The tree is filled from the compiled MIB down to nodes below enterprises.
                 EXPECT_NE(FindItem(dialog.m_treeMIB,
                                    {"iso", "org", "dod", "internet", "private", "enterprises", "quellmark"}),
                           nullptr);
                 Click(window, IDCANCEL);
             });
    // No message box appeared, so the MIB loaded.
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ProbetoolTest, SelectingSysUpTimeAndGettingIt)
{
    CTestProbeDlg dialog;
    RunModal([&] { return dialog.DoModal(); },
             [&](CWnd& window)
             {
                 HTREEITEM hItem = FindItem(dialog.m_treeMIB, {"iso", "org", "dod", "internet", "mgmt",
                                                               "mib-2", "system", "sysUpTime"});
                 ASSERT_NE(hItem, nullptr);
                 ui::driver::SelectTreeItem(dialog.m_treeMIB, hItem);
                 // Built from the node's ancestors, with a leading dot on both the numeric and the
                 // label path.
                 EXPECT_EQ(Text(window, IDC_SUBID), ".1.3.6.1.2.1.1.3");
                 EXPECT_EQ(Text(window, IDC_VARIABLE), ".iso.org.dod.internet.mgmt.mib-2.system.sysUpTime");
                 // The node's type code picks this entry of the Type list.
                 EXPECT_EQ(Text(window, IDC_TYPE), "Timeticks");

                 Target(window);
                 Click(window, IDC_GET);
                 std::string output = Text(window, IDC_OUTPUT);
                 // The Get result is the library's value text, ended by the line end
                 // SendGetRequestResult adds.
                 EXPECT_EQ(output.rfind("Timeticks: (", 0), 0u) << output;
                 EXPECT_EQ(output.substr(output.size() - 2), "\r\n");
                 dialog.m_treeMIB.EnsureVisible(hItem);
                 SaveScreenshot(window, "probetool");
                 Click(window, IDCANCEL);
             });
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ProbetoolTest, GetAppendsTheInstance)
{
    CTestProbeDlg dialog;
    RunModal([&] { return dialog.DoModal(); },
             [&](CWnd& window)
             {
                 Target(window);
                 Type(window, IDC_VARIABLE, "system.sysName");
                 Click(window, IDC_GET);
                 // The agent's name comes back quoted, on one line.
                 EXPECT_EQ(Text(window, IDC_OUTPUT),
                           "\"" + std::string(testkit::SnmpAgent::kName) + "\"\r\n");
                 // No instance 5: the agent answers noSuchName.
                 Type(window, IDC_INSTANCE, "5");
                 Click(window, IDC_GET);
                 // A failed request replaces the output rather than adding to it.
                 EXPECT_EQ(Text(window, IDC_OUTPUT), "Failed!");
                 Click(window, IDCANCEL);
             });
}

TEST_F(ProbetoolTest, WalkShowsNamesBelowThePrefix)
{
    CTestProbeDlg dialog;
    RunModal([&] { return dialog.DoModal(); },
             [&](CWnd& window)
             {
                 Target(window);
                 Type(window, IDC_VARIABLE, "system");
                 Click(window, IDC_WALK);
                 std::string output = Text(window, IDC_OUTPUT);
                 // Walking "system" strips "system." from each name, so the first line starts with
                 // sysDescr.0.
                 EXPECT_EQ(output.rfind("sysDescr.0\t", 0), 0u) << output;
                 EXPECT_NE(
                     output.find("\r\nsysName.0\t\"" + std::string(testkit::SnmpAgent::kName) + "\"\r\n"),
                     std::string::npos)
                     << output;

                 // Below the private subtree, the prefix is the rest of the variable.
                 Type(window, IDC_VARIABLE, kSysPath);
                 Click(window, IDC_WALK);
                 output = Text(window, IDC_OUTPUT);
                 // The first name under the private path comes back relative to it, with its
                 // integer shown by its enumeration label.
                 EXPECT_EQ(output.rfind("tolwSysBudgetStatus.0\tthresholdReached(2)\r\n"
                                        "tolwSysBudgetPeriod.0\t",
                                        0),
                           0u)
                     << output;

                 // Names outside the prefix are shown whole.
                 Type(window, IDC_VARIABLE, ".1.3.6.1.2.1.1.5");
                 Click(window, IDC_WALK);
                 // A numeric variable never matches the label names, so the prefix strips nothing,
                 // and only the one entry under it is listed.
                 EXPECT_EQ(Text(window, IDC_OUTPUT),
                           "system.sysName.0\t\"" + std::string(testkit::SnmpAgent::kName) + "\"\r\n");
                 Click(window, IDCANCEL);
             });
}

TEST_F(ProbetoolTest, SetShowsDone)
{
    CTestProbeDlg dialog;
    // Answers the Set warning with OK.
    prompter.Answer(IDOK);
    RunModal([&] { return dialog.DoModal(); },
             [&](CWnd& window)
             {
                 Target(window, "private");
                 Type(window, IDC_VARIABLE, std::string(kSysPath).append(".tolwSysBudgetStatus").c_str());
                 std::string name;
                 bool integerChosen = false;
                 // The Set click opens the nested modal dialog, and the comma expression returns
                 // IDOK for RunModal.
                 RunModal([&] { return Click(window, IDC_SET), IDOK; },
                          [&](CWnd& set)
                          {
                              name = Text(set, IDC_SET_NAME);
                              integerChosen = IsChecked(set, IDC_SET_INTEGER);
                              Type(set, IDC_SET_VALUE, "4");
                              Click(set, IDOK);
                          });
                 // The name box shows the variable as typed, and Integer is chosen by default, so
                 // "4" is sent as a number.
                 EXPECT_EQ(name, std::string(kSysPath) + ".tolwSysBudgetStatus");
                 EXPECT_TRUE(integerChosen);
                 EXPECT_EQ(Text(window, IDC_OUTPUT), "Done!");
                 Click(window, IDCANCEL);
             });
    // The warning is the only message box.
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"Warning! Setting variables on any system can be dangerous."});
    // The agent holds the new value.
    EXPECT_EQ(AgentValue(kBudgetStatus), "4\n");
}

TEST_F(ProbetoolTest, CancelSendsNothing)
{
    // Read before the dialog so the value can be compared after both cancelled Sets.
    const std::string before = AgentValue(kBudgetStatus);
    CTestProbeDlg dialog;
    prompter.Answer(IDCANCEL); // the warning
    prompter.Answer(IDOK);     // the warning of the second Set
    RunModal([&] { return dialog.DoModal(); },
             [&](CWnd& window)
             {
                 Target(window, "private");
                 Type(window, IDC_VARIABLE, std::string(kSysPath).append(".tolwSysBudgetStatus").c_str());
                 // Cancelling the warning neither opens the Set dialog nor changes the output.
                 Click(window, IDC_SET);
                 EXPECT_EQ(Text(window, IDC_OUTPUT), "");
                 // Cancel on the Set Variable dialog.
                 RunModal([&] { return Click(window, IDC_SET), IDCANCEL; },
                          [&](CWnd& set)
                          {
                              Type(set, IDC_SET_VALUE, "5");
                              Click(set, IDCANCEL);
                          });
                 // Cancelling Set Variable sends nothing either.
                 EXPECT_EQ(Text(window, IDC_OUTPUT), "");
                 Click(window, IDCANCEL);
             });
    // Both warnings, and no other message.
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_EQ(AgentValue(kBudgetStatus), before);
}

TEST_F(ProbetoolTest, AFieldThatDoesNotValidateSendsNothing)
{
    CTestProbeDlg dialog;
    RunModal([&] { return dialog.DoModal(); },
             [&](CWnd& window)
             {
                 Target(window);
                 // A non-number in the integer Instance field makes UpdateData(TRUE) fail, so Get
                 // sends nothing and the output stays empty.
                 Type(window, IDC_INSTANCE, "x");
                 Click(window, IDC_GET);
                 EXPECT_EQ(Text(window, IDC_OUTPUT), "");
                 Click(window, IDCANCEL);
             });
    ASSERT_EQ(Messages().size(), 1u); // the data exchange's own complaint
}

TEST_F(ProbetoolTest, AnExceptionShowsItsMessage)
{
    CTestProbeDlg dialog;
    RunModal([&] { return dialog.DoModal(); },
             [&](CWnd& window)
             {
                 Target(window);
                 // Resolving an unknown label throws, and RunOnSession shows the exception's
                 // message with the stop icon.
                 Type(window, IDC_VARIABLE, "system.noSuchLabel");
                 Click(window, IDC_GET);
                 Click(window, IDCANCEL);
             });
    EXPECT_EQ(Messages(), std::vector<std::string>{"sub-identifier not found: noSuchLabel"});
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_NE(prompter.Messages()[0].type & MB_ICONSTOP, 0u);
}

TEST_F(ProbetoolTest, AMissingMibLeavesTheTreeEmpty)
{
    testkit::TemporaryDirectory empty("probetool-nomib");
    // The MIB setting names a file that does not exist in an empty directory, which is also made
    // current.
    testkit::TemporaryInstall::SetMachineString(SNMP_SETTINGS_KEY, "MIB", empty / "none.mib");
    testkit::ScopedCurrentDirectory directory(empty.Path());
    CTestProbeDlg dialog;
    RunModal([&] { return dialog.DoModal(); },
             [&](CWnd& window)
             {
                 // Loading failed, so the tree stays empty, and one message box reported the
                 // failure.
                 EXPECT_EQ(dialog.m_treeMIB.GetCount(), 0u);
                 Click(window, IDCANCEL);
             });
    ASSERT_EQ(Messages().size(), 1u);
}

TEST_F(ProbetoolTest, TheWindowMenuOffersTheAboutBox)
{
    CTestProbeDlg dialog;
    std::string version;
    RunModal([&] { return dialog.DoModal(); },
             [&](CWnd& window)
             {
                 // A separator and the About item, which sits at position 1.
                 ASSERT_EQ(dialog.m_windowMenu.GetMenuItemCount(), 2u);
                 CString text;
                 dialog.m_windowMenu.GetMenuString(1, text, MF_BYPOSITION);
                 EXPECT_EQ(text, "&About probetool...");
                 // Sending the WM_SYSCOMMAND id directly opens the About box, as the context menu
                 // would.
                 RunModal([&] { return window.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX), IDOK; },
                          [&](CWnd& about)
                          {
                              CString title;
                              about.GetWindowText(title);
                              EXPECT_EQ(title, "About probetool");
                              version = Text(about, IDC_ABOUT_VERSION);
                              Click(about, IDOK);
                          });
                 Click(window, IDCANCEL);
             });
    // Read inside the About box, and checked after all dialogs are closed.
    EXPECT_EQ(version, "probetool Version 1.0");
}
} // namespace
