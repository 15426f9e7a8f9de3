// The catalogue's dialogs on the offscreen platform, driven as a user would,
// with the stub plug-ins ("Stub Router" from the sibling slot, "Stub Router
// 2" with migration from the other) and the catalogue in a SQLite file.
#include "cfgdesk/catalogueimport.h"
#include "cfgdesk/copyconfigdlg.h"
#include "cfgdesk/hostdialogsresource.h"
#include "cfgdesk/newconfigdlg.h"
#include "cfgdesk/renamedlgs.h"
#include "cfgdesk/tests/catalogue_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using testkit::StubDocument;

CStringArray* List(std::initializer_list<const char*> texts)
{
    auto* list = new CStringArray;
    for (const char* text : texts)
        list->Add(text);
    return list;
}

class HostDialogsTest : public testkit::CatalogueFixture
{
protected:
    void SetUp() override
    {
        LoadPlugins();
        OpenCatalogue();
    }

    static bool Enabled(const CWnd& window, int nID) { return ui::driver::IsEnabled(Control(window, nID)); }
    static bool Shown(const CWnd& window, int nID) { return ui::driver::IsShown(Control(window, nID)); }
    // Index of an entry of a list or combo box, -1 when absent.
    static int IndexOf(const CWnd& window, int nID, const char* text)
    {
        std::vector<CString> items = ui::driver::Items(Control(window, nID));
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == text)
                return static_cast<int>(i);
        return -1;
    }
    static void Choose(const CWnd& window, int nID, const char* text)
    {
        int index = IndexOf(window, nID, text);
        ASSERT_GE(index, 0) << text;
        Select(window, nID, index);
    }
    // Cancels a dialog that a check kept open.
    static void CancelIfOpen(CWnd& window)
    {
        if (window.ContinueModal())
            Click(window, IDCANCEL);
    }
    // Types into a field and leaves it (its kill-focus handling runs).
    static void Enter(const CWnd& window, int nID, const char* text, int nNextID)
    {
        Type(window, nID, text);
        Focus(window, nNextID);
    }
};

// ---------------------------------------------------------------------------
// New Router Configuration

class NewDialogTest : public HostDialogsTest
{
protected:
    std::unique_ptr<CStringArray> routers{List({"R1"})};
    std::unique_ptr<CStringArray> routerTypes{List({"Stub Router 2"})};
    std::unique_ptr<CStringArray> configs{List({"Config for R1", "Config (2) for R1"})};
    std::unique_ptr<CStringArray> files{List({})};

    INT_PTR Run(CNewRouterConfigDlg& dialog, const std::function<void(CWnd&)>& script)
    {
        return RunModal([&] { return dialog.DoModal(); }, script);
    }
};

// The fixture's router R1 is recorded with type "Stub Router 2", and both configuration names
// proposed for R1 so far are already taken, so this test can check the locked type and the third
// proposal.
TEST_F(NewDialogTest, AnExistingRouterFixesTheHardwareTypeUntilItIsCleared)
{
    CNewRouterConfigDlg dialog(routers.get(), routerTypes.get(), configs.get(), files.get());
    Run(dialog,
        [&](CWnd& window)
        {
            EXPECT_EQ(ui::driver::Items(Control(window, IDC_NEW_HARDWARE_TYPE)),
                      (std::vector<CString>{"Stub Router", "Stub Router 2"}));
            EXPECT_EQ(Text(window, IDC_NEW_HARDWARE_TYPE), "");
            Choose(window, IDC_NEW_HARDWARE_TYPE, "Stub Router");
            // "r1" differs from the listed R1 only in case, yet it takes R1's recorded type and
            // locks the combo. The router lookup therefore ignores case.
            Enter(window, IDC_NEW_ROUTER_NAME, "r1", IDC_NEW_CONFIG_NAME);
            EXPECT_EQ(Text(window, IDC_NEW_HARDWARE_TYPE), "Stub Router 2");
            EXPECT_FALSE(Enabled(window, IDC_NEW_HARDWARE_TYPE));
            // Config for R1 and Config (2) for R1 are taken.
            EXPECT_EQ(Text(window, IDC_NEW_CONFIG_NAME), "Config (3) for r1");

            // Emptying the router name gives back the type the user chose before and clears the
            // proposed configuration name.
            Enter(window, IDC_NEW_ROUTER_NAME, "", IDC_NEW_CONFIG_NAME);
            EXPECT_EQ(Text(window, IDC_NEW_HARDWARE_TYPE), "Stub Router");
            EXPECT_TRUE(Enabled(window, IDC_NEW_HARDWARE_TYPE));
            EXPECT_EQ(Text(window, IDC_NEW_CONFIG_NAME), "");
            Click(window, IDCANCEL);
        });
}

TEST_F(NewDialogTest, TypingAConfigurationNameStopsTheProposalsUntilItIsEmptied)
{
    CNewRouterConfigDlg dialog(routers.get(), routerTypes.get(), configs.get(), files.get());
    Run(dialog,
        [&](CWnd& window)
        {
            // Leaving the router field proposes "Config for" plus the router name, as long as the
            // configuration field holds no name of the user's own.
            Enter(window, IDC_NEW_ROUTER_NAME, "R2", IDC_NEW_CONFIG_NAME);
            EXPECT_EQ(Text(window, IDC_NEW_CONFIG_NAME), "Config for R2");
            // Typing "Mine" marks the name as the user's own, so a later router change leaves it
            // alone. Emptying the field hands it back to the automatic proposals.
            Type(window, IDC_NEW_CONFIG_NAME, "Mine");
            Enter(window, IDC_NEW_ROUTER_NAME, "R3", IDC_NEW_CONFIG_NAME);
            EXPECT_EQ(Text(window, IDC_NEW_CONFIG_NAME), "Mine");
            Type(window, IDC_NEW_CONFIG_NAME, "");
            Enter(window, IDC_NEW_ROUTER_NAME, "R4", IDC_NEW_CONFIG_NAME);
            EXPECT_EQ(Text(window, IDC_NEW_CONFIG_NAME), "Config for R4");
            Click(window, IDCANCEL);
        });
}

// Tab from the router name into the proposed configuration name selects the
// proposal, so that typing replaces it.
TEST_F(NewDialogTest, TabIntoTheProposedNameSelectsItForTyping)
{
    CNewRouterConfigDlg dialog(routers.get(), routerTypes.get(), configs.get(), files.get());
    Run(dialog,
        [&](CWnd& window)
        {
            Type(window, IDC_NEW_ROUTER_NAME, "edge1");
            Press(window, IDC_NEW_ROUTER_NAME, VK_TAB);
            EXPECT_TRUE(HasFocus(window, IDC_NEW_CONFIG_NAME));
            EXPECT_EQ(Text(window, IDC_NEW_CONFIG_NAME), "Config for edge1");
            ui::driver::TypeKeys(Control(window, IDC_NEW_CONFIG_NAME), "main");
            EXPECT_EQ(Text(window, IDC_NEW_CONFIG_NAME), "main");

            // Shift+Tab back and Tab forward again select even a typed name, so "edge" replaces
            // "main" whole rather than being added to it.
            Press(window, IDC_NEW_CONFIG_NAME, VK_TAB, true);
            Press(window, IDC_NEW_ROUTER_NAME, VK_TAB);
            ui::driver::TypeKeys(Control(window, IDC_NEW_CONFIG_NAME), "edge");
            EXPECT_EQ(Text(window, IDC_NEW_CONFIG_NAME), "edge");
            Click(window, IDCANCEL);
        });
}

TEST_F(NewDialogTest, ANameFieldRefusesTheSeparatorsOfTheCatalogue)
{
    CNewRouterConfigDlg dialog(routers.get(), routerTypes.get(), configs.get(), files.get());
    Run(dialog,
        [&](CWnd& window)
        {
            // The name field drops the single quote, the bar and the comma but keeps the space, so
            // "a'b|c,d e" becomes "abcd e". The data file field drops *, ?, the double quote, <,
            // >, | and the single quote but keeps slashes and the dot.
            ui::driver::TypeKeys(Control(window, IDC_NEW_CONFIG_NAME), "a'b|c,d e");
            EXPECT_EQ(Text(window, IDC_NEW_CONFIG_NAME), "abcd e");
            ui::driver::TypeKeys(Control(window, IDC_NEW_DATA_FILE), "/x/y*?\"<>|'z.stb");
            EXPECT_EQ(Text(window, IDC_NEW_DATA_FILE), "/x/yz.stb");
            Click(window, IDCANCEL);
        });
}

TEST_F(NewDialogTest, BrowsingToAnUnlistedDataFileTakesOverItsNamesAndType)
{
    // The document's values read back as configuration name, router name, hardware type and
    // software version, in that order, as the checks after browsing show.
    std::string path =
        WriteDocument(install.Path("docs/rx.stb"), {"CX", "RX", "Stub Router 2", "2.0", "Standard"});
    // Queues the path that the next file dialog returns, standing for the user's choice.
    prompter.ChooseFile(path);
    CNewRouterConfigDlg dialog(routers.get(), routerTypes.get(), configs.get(), files.get());
    INT_PTR result = Run(dialog,
                         [&](CWnd& window)
                         {
                             Click(window, IDC_NEW_BROWSE_DATA_FILE);
                             // Lets pending window messages run before the fields are read back.
                             ui::driver::ProcessEvents();
                             EXPECT_EQ(Text(window, IDC_NEW_DATA_FILE), path);
                             EXPECT_EQ(Text(window, IDC_NEW_ROUTER_NAME), "RX");
                             EXPECT_EQ(Text(window, IDC_NEW_CONFIG_NAME), "CX");
                             EXPECT_EQ(Text(window, IDC_NEW_HARDWARE_TYPE), "Stub Router 2");
                             EXPECT_FALSE(Enabled(window, IDC_NEW_HARDWARE_TYPE));
                             EXPECT_TRUE(HasFocus(window, IDC_NEW_DATA_FILE));
                             Click(window, IDOK);
                         });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(Messages().empty());
    // After OK the dialog's members hold the values taken from the browsed document.
    EXPECT_EQ(dialog.m_strRouterName, "RX");
    EXPECT_EQ(dialog.m_strConfigName, "CX");
    EXPECT_EQ(dialog.m_strHardwareType, "Stub Router 2");
    EXPECT_EQ(dialog.m_strSoftwareVersion, "2.0");
    EXPECT_EQ(dialog.m_strDataFile, path.c_str());
    ASSERT_EQ(prompter.FileDialogs().size(), 1u);
    // Exactly one file dialog opened, and its filter offers every file.
    EXPECT_EQ(prompter.FileDialogs()[0].filter, "All Files (*.*)|*.*||");
}

TEST_F(NewDialogTest, AListedDataFileIsRefusedOnOk)
{
    std::string path = WriteDocument(install.Path("docs/listed.stb"), {"CL", "RL"});
    // Adding the path to files makes it a listed data file. Typing it still fills the router name
    // from the document, but OK refuses it, keeps the dialog open and puts the focus back on the
    // data file field.
    files->Add(path.c_str());
    CNewRouterConfigDlg dialog(routers.get(), routerTypes.get(), configs.get(), files.get());
    INT_PTR result = Run(dialog,
                         [&](CWnd& window)
                         {
                             Type(window, IDC_NEW_DATA_FILE, path.c_str());
                             EXPECT_EQ(Text(window, IDC_NEW_ROUTER_NAME), "RL");
                             Click(window, IDOK);
                             EXPECT_TRUE(HasFocus(window, IDC_NEW_DATA_FILE));
                             Click(window, IDCANCEL);
                         });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"The file selected is already being used by a configuration "
                                       "listed in the browser.\n Please select another filename."});
}

TEST_F(NewDialogTest, AMissingDirectoryIsCreatedOnlyWhenTheUserAgrees)
{
    std::string directory = install.Path("new/deeper");
    std::string path = directory + "/n1.stb";
    // Answers are used in order. No to the first OK's question creates nothing and keeps the
    // dialog open. Yes to the second creates the directory, including its missing parent "new",
    // and the dialog closes with IDOK.
    prompter.Answer(IDNO);
    prompter.Answer(IDYES);
    CNewRouterConfigDlg dialog(routers.get(), routerTypes.get(), configs.get(), files.get());
    INT_PTR result = Run(dialog,
                         [&](CWnd& window)
                         {
                             Choose(window, IDC_NEW_HARDWARE_TYPE, "Stub Router");
                             Enter(window, IDC_NEW_ROUTER_NAME, "N1", IDC_NEW_CONFIG_NAME);
                             Type(window, IDC_NEW_DATA_FILE, path.c_str());
                             Click(window, IDOK);
                             EXPECT_FALSE(testkit::FileExists(directory));
                             EXPECT_TRUE(HasFocus(window, IDC_NEW_DATA_FILE));
                             Click(window, IDOK);
                         });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(testkit::FileExists(directory));
    std::string question = "Create the " + directory + " directory?\n";
    EXPECT_EQ(Messages(), (std::vector<std::string>{question, question}));
    ASSERT_EQ(prompter.Messages().size(), 2u);
    EXPECT_EQ(prompter.Messages()[0].caption, "Orrindel Router Configurator");
    // Masking with 0xF0 keeps only the icon bits of the message-box type, so button flags do not
    // affect the check.
    EXPECT_EQ(prompter.Messages()[0].type & 0xF0u, MB_ICONEXCLAMATION);
}

TEST_F(NewDialogTest, TheDataFileMayHave260CharactersNotMore)
{
    const std::string directory = install.Path("long");
    ::mkdir(directory.c_str(), 0700);
    // Both sides of the limit are tried, each with a fresh dialog: a 260-character path passes and
    // a 261-character one is refused.
    for (size_t length : {260u, 261u})
    {
        // The filler is the length minus the directory, the slash and ".stb". With a 40-character
        // directory, 260 gives 215 'f's, and 40 + 1 + 215 + 4 = 260.
        std::string path = directory + "/" + std::string(length - directory.size() - 5, 'f') + ".stb";
        ASSERT_EQ(path.size(), length);
        // Clearing per pass keeps Messages to this pass's prompts only.
        prompter.Clear();
        CNewRouterConfigDlg dialog(routers.get(), routerTypes.get(), configs.get(), files.get());
        INT_PTR result = Run(dialog,
                             [&](CWnd& window)
                             {
                                 Choose(window, IDC_NEW_HARDWARE_TYPE, "Stub Router");
                                 Enter(window, IDC_NEW_ROUTER_NAME, "L1", IDC_NEW_CONFIG_NAME);
                                 Type(window, IDC_NEW_DATA_FILE, path.c_str());
                                 EXPECT_EQ(Text(window, IDC_NEW_DATA_FILE), path);
                                 Click(window, IDOK);
                                 // Only a refused OK leaves the dialog open. Cancelling it then
                                 // ends the modal loop so Run returns.
                                 CancelIfOpen(window);
                             });
        if (length == 260)
        {
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(Messages(), std::vector<std::string>{});
        }
        else
        {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(Messages(),
                      std::vector<std::string>{"The data filename field is too long. The filename "
                                               "cannot exceed 260 characters in length."});
        }
    }
}

TEST_F(NewDialogTest, TheChecksOfOkRunInOrder)
{
    // Each case is built to trip one check on OK. field is the control expected to hold the focus
    // afterwards.
    struct Case
    {
        const char* router;
        const char* config;
        const char* hardware; // nullptr: none chosen
        const char* message;
        int field;
    };
    // 81 characters, one more than the 80 that the router name allows.
    const std::string tooLong(81, 'n');
    // The cases follow the order of the checks: router name missing, router name too long,
    // configuration name already used, hardware type missing. "config for r1" collides with
    // "Config for R1", so uniqueness also ignores case.
    const Case cases[] = {
        {"", "C", "Stub Router", "Please specify a router name", IDC_NEW_ROUTER_NAME},
        {tooLong.c_str(), "C", "Stub Router",
         "The name field is too long. The name cannot exceed 80 characters in length.", IDC_NEW_ROUTER_NAME},
        {"R2", "config for r1", "Stub Router",
         "Configuration name must be unique.\nPlease choose another name.", IDC_NEW_CONFIG_NAME},
        {"R2", "C", nullptr, "Please specify a hardware type", IDC_NEW_HARDWARE_TYPE},
    };
    for (const Case& c : cases)
    {
        prompter.Clear();
        CNewRouterConfigDlg dialog(routers.get(), routerTypes.get(), configs.get(), files.get());
        Run(dialog,
            [&](CWnd& window)
            {
                if (c.hardware != nullptr)
                    Choose(window, IDC_NEW_HARDWARE_TYPE, c.hardware);
                Enter(window, IDC_NEW_ROUTER_NAME, c.router, IDC_NEW_CONFIG_NAME);
                Type(window, IDC_NEW_CONFIG_NAME, c.config);
                Click(window, IDOK);
                // The focus is not checked for the hardware combo; the other fields must hold it.
                EXPECT_TRUE(HasFocus(window, c.field) || c.field == IDC_NEW_HARDWARE_TYPE) << c.message;
                Click(window, IDCANCEL);
            });
        // Each case expects exactly one message, so OK stops at the first failing check.
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.router << "/" << c.config;
    }
}

TEST_F(NewDialogTest, ARouterOfAnotherTypeIsRefused)
{
    CNewRouterConfigDlg dialog(routers.get(), routerTypes.get(), configs.get(), files.get());
    Run(dialog,
        [&](CWnd& window)
        {
            Enter(window, IDC_NEW_ROUTER_NAME, "R1", IDC_NEW_CONFIG_NAME);
            // Driven by the router; the user cannot choose another, so the
            // router list's type is the one that passes.
            EXPECT_EQ(Text(window, IDC_NEW_HARDWARE_TYPE), "Stub Router 2");
            Click(window, IDCANCEL);
        });
    // Giving R1 a type that no loaded plug-in provides makes the second dialog refuse R1 on OK and
    // put the focus back on the router name.
    routerTypes->SetAt(0, "Vanished Type");
    prompter.Clear();
    CNewRouterConfigDlg second(routers.get(), routerTypes.get(), configs.get(), files.get());
    Run(second,
        [&](CWnd& window)
        {
            Enter(window, IDC_NEW_ROUTER_NAME, "R1", IDC_NEW_CONFIG_NAME);
            Click(window, IDOK);
            EXPECT_TRUE(HasFocus(window, IDC_NEW_ROUTER_NAME));
            Click(window, IDCANCEL);
        });
    EXPECT_EQ(Messages(), std::vector<std::string>{"Router \"R1\" is a \"Vanished Type\""});
}

TEST_F(NewDialogTest, AnotherPluginsProposalReplacesAnAutomaticNameButNotATypedOne)
{
    // Automatic data file paths are placed under this directory, in a subdirectory that changes
    // with the hardware type.
    const std::string stubData = install.Path("stubdata");
    CNewRouterConfigDlg dialog(routers.get(), routerTypes.get(), configs.get(), files.get());
    Run(dialog,
        [&](CWnd& window)
        {
            Enter(window, IDC_NEW_ROUTER_NAME, "R7", IDC_NEW_CONFIG_NAME);
            Choose(window, IDC_NEW_HARDWARE_TYPE, "Stub Router");
            // The automatic file name joins router and configuration name with a hyphen and adds
            // ".stb": "R7-Config for R7.stb".
            EXPECT_EQ(Text(window, IDC_NEW_DATA_FILE), stubData + "/halvorn/R7-Config for R7.stb");
            EXPECT_EQ(Text(window, IDC_NEW_SOFTWARE_VERSION), "1.0");
            EXPECT_EQ(ui::driver::Items(Control(window, IDC_NEW_LICENCE)),
                      (std::vector<CString>{"Standard", "Extended"}));
            // Switching type replaces the automatic data file, the software version and the
            // licence list with the new plug-in's proposals.
            Choose(window, IDC_NEW_HARDWARE_TYPE, "Stub Router 2");
            EXPECT_EQ(Text(window, IDC_NEW_DATA_FILE), stubData + "/second/R7-Config for R7.stb");
            // 1.0 is not offered for the new type: its first version is taken.
            EXPECT_EQ(Text(window, IDC_NEW_SOFTWARE_VERSION), "2.0");
            EXPECT_EQ(Text(window, IDC_NEW_LICENCE), "Standard");
            Choose(window, IDC_NEW_SOFTWARE_VERSION, "2.1");
            // Choosing version 2.1 disables the licence combo.
            EXPECT_FALSE(Enabled(window, IDC_NEW_LICENCE));

            // A typed data file path counts as the user's own, so a later type change keeps it.
            Type(window, IDC_NEW_DATA_FILE, "/srv/typed.stb");
            Choose(window, IDC_NEW_HARDWARE_TYPE, "Stub Router");
            EXPECT_EQ(Text(window, IDC_NEW_DATA_FILE), "/srv/typed.stb");
            Click(window, IDCANCEL);
        });
}

TEST_F(NewDialogTest, WithoutMigrationSupportTheMigrationFieldsAreHidden)
{
    // Loads only the two named plug-ins, and with them the three migration controls are hidden.
    // LoadPlugins() with no arguments restores the default set; there the tick box shows while its
    // file field stays disabled until ticked.
    LoadPlugins("stub_halvorn", "stub_wdl");
    CNewRouterConfigDlg dialog(routers.get(), routerTypes.get(), configs.get(), files.get());
    Run(dialog,
        [&](CWnd& window)
        {
            for (int nID : {IDC_NEW_MIGRATE, IDC_NEW_MIGRATION_FILE, IDC_NEW_BROWSE_MIGRATION})
                EXPECT_FALSE(Shown(window, nID)) << nID;
            Click(window, IDCANCEL);
        });
    LoadPlugins();
    CNewRouterConfigDlg second(routers.get(), routerTypes.get(), configs.get(), files.get());
    Run(second,
        [&](CWnd& window)
        {
            EXPECT_TRUE(Shown(window, IDC_NEW_MIGRATE));
            EXPECT_FALSE(Enabled(window, IDC_NEW_MIGRATION_FILE));
            Click(window, IDCANCEL);
        });
}

TEST_F(NewDialogTest, AMigrationFileDrivesItsFieldsUntilTheUserChoosesOthers)
{
    std::string migration = install.Path("old/r9.mig");
    // A header line followed by one key=value line each for router, hardware type, software
    // version and licence.
    testkit::WriteFileBytes(migration,
                            "MIGRATION\nRouter=R9\nHardware=Stub Router 2\nVersion=2.0\nLicence=Standard\n");
    std::string target = install.Path("docs/r9.stb");
    ::mkdir(install.Path("docs").c_str(), 0700);
    CNewRouterConfigDlg dialog(routers.get(), routerTypes.get(), configs.get(), files.get());
    INT_PTR result = Run(dialog,
                         [&](CWnd& window)
                         {
                             Click(window, IDC_NEW_MIGRATE);
                             EXPECT_TRUE(Enabled(window, IDC_NEW_MIGRATION_FILE));
                             // Typing the migration path fills router name, hardware type and
                             // version from the file and locks the type combo.
                             Type(window, IDC_NEW_MIGRATION_FILE, migration.c_str());
                             EXPECT_EQ(Text(window, IDC_NEW_ROUTER_NAME), "R9");
                             EXPECT_EQ(Text(window, IDC_NEW_HARDWARE_TYPE), "Stub Router 2");
                             EXPECT_FALSE(Enabled(window, IDC_NEW_HARDWARE_TYPE));
                             EXPECT_EQ(Text(window, IDC_NEW_SOFTWARE_VERSION), "2.0");
                             // A router name of the user's own stays.
                             Enter(window, IDC_NEW_ROUTER_NAME, "Mine", IDC_NEW_CONFIG_NAME);
                             EXPECT_EQ(Text(window, IDC_NEW_ROUTER_NAME), "Mine");
                             // Unticked, the file waits and the user's values come back.
                             Click(window, IDC_NEW_MIGRATE);
                             EXPECT_EQ(Text(window, IDC_NEW_MIGRATION_FILE), "");
                             EXPECT_TRUE(Enabled(window, IDC_NEW_HARDWARE_TYPE));
                             // Ticked again, the migration file has its say again.
                             Click(window, IDC_NEW_MIGRATE);
                             EXPECT_EQ(Text(window, IDC_NEW_MIGRATION_FILE), migration);
                             EXPECT_EQ(Text(window, IDC_NEW_ROUTER_NAME), "R9");
                             Type(window, IDC_NEW_DATA_FILE, target.c_str());
                             Click(window, IDOK);
                         });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(Messages().empty()) << (Messages().empty() ? "" : Messages()[0]);
    // OK wrote the migrated router into the new data file.
    EXPECT_NE(testkit::ReadFileBytes(target).find("Router=R9"), std::string::npos);
}

// Three refused OKs in one run: a migration path that cannot be opened, a version differing from
// the file's 2.0, then a data file that already exists.
TEST_F(NewDialogTest, MigrationChecksOnOk)
{
    std::string migration = install.Path("old/r9.mig");
    testkit::WriteFileBytes(migration,
                            "MIGRATION\nRouter=R9\nHardware=Stub Router 2\nVersion=2.0\nLicence=Standard\n");
    std::string existing =
        WriteDocument(install.Path("docs/there.stb"), {"C9", "R9", "Stub Router 2", "2.0"});
    CNewRouterConfigDlg dialog(routers.get(), routerTypes.get(), configs.get(), files.get());
    Run(dialog,
        [&](CWnd& window)
        {
            Click(window, IDC_NEW_MIGRATE);
            // Adding ".gone" yields a path that was never written, so the file cannot be opened
            // and the focus returns to the migration field.
            Type(window, IDC_NEW_MIGRATION_FILE, (migration + ".gone").c_str());
            Click(window, IDOK);
            EXPECT_TRUE(HasFocus(window, IDC_NEW_MIGRATION_FILE));
            Type(window, IDC_NEW_MIGRATION_FILE, migration.c_str());
            // Choosing 2.1 while the file holds 2.0 is refused on the next OK.
            Choose(window, IDC_NEW_SOFTWARE_VERSION, "2.1");
            Click(window, IDOK);
            Choose(window, IDC_NEW_SOFTWARE_VERSION, "2.0");
            // With 2.0 restored, pointing the data file at an existing document is refused.
            Type(window, IDC_NEW_DATA_FILE, existing.c_str());
            Click(window, IDOK);
            // Closes the dialog, which the last refusal left open.
            Click(window, IDCANCEL);
        });
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "Cannot open the migration file",
                              "The migration file contains a configuration with a software\nversion of 2.0",
                              "Cannot migrate to an existing data file"}));
}

TEST_F(NewDialogTest, Screenshot)
{
    LoadPlugins();
    CNewRouterConfigDlg dialog(routers.get(), routerTypes.get(), configs.get(), files.get());
    Run(dialog,
        [&](CWnd& window)
        {
            // Fills sample values so that the saved image shows a completed form.
            Enter(window, IDC_NEW_ROUTER_NAME, "Branch-Leeds", IDC_NEW_CONFIG_NAME);
            Choose(window, IDC_NEW_HARDWARE_TYPE, "Stub Router");
            Choose(window, IDC_NEW_LICENCE, "Extended");
            // Lets pending paints run so the image shows the current contents.
            ui::driver::ProcessEvents();
            SaveScreenshot(window, "new_router_configuration");
            Click(window, IDCANCEL);
        });
}
} // namespace
