// The catalogue document's dialog operations and import, in this process:
// the main frame, the catalogue document and its list view over a SQLite
// catalogue, the stub plug-ins, and every dialog and message box scripted.
#include "cfgdesk/cataloguedoc.h"
#include "cfgdesk/bootptableview.h"
#include "cfgdesk/commandline.h"
#include "cfgdesk/hostdialogsresource.h"
#include "cfgdesk/mainfrm.h"
#include "cfgdesk/resource.h"
#include "cfgdesk/tests/catalogue_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <unistd.h>

#include <string>
#include <vector>

namespace
{
using testkit::StubDocument;
using Rows = std::vector<std::vector<std::string>>;

// Drives the catalogue document's copy, rename, software, new-configuration and import operations
// end to end, then checks the SQLite Browser table, the document files on disk and the list view's
// rows. Each test first writes stub documents and rows with Listed or WriteDocument, then calls
// StartCatalogue so the view reads those rows. Then it runs one document call inside RunDialogs,
// whose scripted callbacks fill and click each modal dialog in turn. Message boxes are answered
// from the prompter queue, and their texts are read back through Messages(). The application
// object theApp persists across tests, so SetUp and TearDown reset the state that one test could
// leave for the next.
class CatalogueDocumentTest : public testkit::CatalogueFixture
{
protected:
    CMainFrame* pFrame = nullptr;
    // Built after the base fixture, so install already exists; SetUp creates this directory, and
    // Listed writes stub documents into it.
    std::string docs = install.Path("docs");
    // Screenshots go beside the test's start directory, wherever it moves.
    std::string startDirectory = std::filesystem::current_path().string();
    // Initialised after startDirectory because members are built in declaration order; reordering
    // the two would read an empty string here. The variable stays set for the lifetime of the
    // fixture object.
    testkit::ScopedEnvironment screenshots{"ROUTERCONFIG_SCREENSHOT_DIR",
                                           (startDirectory + "/screenshots").c_str()};

    void SetUp() override
    {
        // Plug-ins and the catalogue must be ready before any template or document is created,
        // because StartCatalogue's document reads the Browser table.
        LoadPlugins();
        OpenCatalogue();
        ::mkdir(docs.c_str(), 0700);
        // theApp outlives each test, so the two templates are created and registered once only;
        // registering them again would give the application duplicate templates.
        if (theApp.m_pCatalogueTemplate == nullptr)
        {
            theApp.m_pCatalogueTemplate =
                new CMultiDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CUip_cfgdeskDoc),
                                      RUNTIME_CLASS(CBrowserMDIChildWnd), RUNTIME_CLASS(CUip_cfgdeskView));
            theApp.AddDocTemplate(theApp.m_pCatalogueTemplate);
            theApp.m_pBootpTableTemplate =
                new CMultiDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CBOOTPTableDoc),
                                      RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CBOOTPTableView));
            theApp.AddDocTemplate(theApp.m_pBootpTableTemplate);
        }
        // These are reset for every test so that a busy flag or queued command line left by an
        // earlier test cannot change how this one runs.
        theApp.m_bInteractive = TRUE;
        theApp.m_bBusy = FALSE;
        theApp.m_commandQueue.RemoveAll();
    }

    // Runs even when a test failed part-way, so it must cope with pFrame never having been
    // created.
    void TearDown() override
    {
        // A test may have moved into a directory that goes with the installation.
        std::filesystem::current_path(startDirectory);
        // Documents are closed before the frame is destroyed, and the main-window pointers are
        // cleared so that nothing later reaches a destroyed frame. Pending events are processed so
        // the destruction finishes before the next test.
        if (pFrame != nullptr)
        {
            theApp.CloseAllDocuments(FALSE);
            pFrame->DestroyWindow();
            theApp.m_pMainWnd = NULL;
            AfxSetMainWnd(NULL);
            pFrame = nullptr;
            ui::driver::ProcessEvents();
        }
        // Called last, after the working directory has been restored, because the base fixture's
        // own teardown runs against the installation.
        CatalogueFixture::TearDown();
    }

    // The main frame and the catalogue, its rows read from the table.
    void StartCatalogue()
    {
        // The frame must be the application's main window before the template opens a document, so
        // the new child window has a frame to attach to. OpenDocumentFile(NULL) makes a new,
        // untitled catalogue document.
        pFrame = new CMainFrame;
        ASSERT_TRUE(pFrame->LoadFrame(IDR_MAINFRAME));
        theApp.m_pMainWnd = pFrame;
        AfxSetMainWnd(pFrame);
        theApp.m_pCatalogueTemplate->OpenDocumentFile(NULL);
        pFrame->ShowWindow(SW_SHOW);
        // An ASSERT here returns only from this helper, so the calling test then goes on to its
        // next statement.
        ASSERT_NE(Catalogue(), nullptr);
        ASSERT_NE(View(), nullptr);
    }

    CUip_cfgdeskDoc* Catalogue() const { return theApp.GetCatalogueDocument(); }
    CUip_cfgdeskView* View() const
    {
        // Null when no catalogue document is open, which keeps the helper usable before
        // StartCatalogue or after the document has closed.
        return Catalogue() != nullptr ? Catalogue()->GetCatalogueView() : nullptr;
    }

    // A stub document in the docs directory, listed as a row.
    std::string Listed(const std::string& file, const StubDocument& document)
    {
        // The row copies the stub's router, configuration, hardware, version and licence, so the
        // table and the file agree at the start. The returned full path is what the FileName
        // column holds.
        std::string path = WriteDocument(docs + "/" + file, document);
        InsertRow(document.router, document.config, document.hardware, path, document.version,
                  document.licence);
        return path;
    }

    // The table's names and files, in configuration order.
    static Rows Names()
    {
        // Query returns every value as text, one inner vector per row, in the selected column
        // order.
        return Query("select RouterName, ConfigName, HWType, FileName from Browser order by ConfigName");
    }
    // The view's rows as router/configuration pairs, in configuration order.
    std::vector<std::string> ViewNames() const
    {
        // Each entry is "router/configuration". The sort orders whole strings, so "R1/Config (2)
        // for R1" comes before "R1/Config for R1", and comparisons do not depend on the view's own
        // row order.
        std::vector<std::string> names;
        for (INT_PTR i = 0; i < View()->GetRowCount(); ++i)
            names.push_back(std::string(View()->GetRow(i)->m_strRouterName) + "/" +
                            static_cast<LPCTSTR>(View()->GetRow(i)->m_strConfigName));
        std::sort(names.begin(), names.end());
        return names;
    }

    // A stub export of the sibling slot's plug-in (the one that serves "Stub Router").
    template <class Function> static Function Export(const char* name)
    {
        // Returns nullptr when no plug-in under that name is loaded or the export is missing, so
        // callers must check before calling through it.
        CRouterDLL* pDLL = theApp.m_routerDLLs.FindByName("Halvorn");
        return pDLL != nullptr ? reinterpret_cast<Function>(::GetProcAddress(pDLL->GetModule(), name))
                               : nullptr;
    }
};

// ---------------------------------------------------------------------------
// Copy

TEST_F(CatalogueDocumentTest, ACopyIsProposedUnderTheNextFreeNameAndStoredWithAFullPath)
{
    // Two names are already taken for R1, so the dialog is expected to propose "Config (3) for R1"
    // next. R9 is listed with Stub Router 2 hardware so that it can later be refused as a copy
    // target.
    std::string source = Listed("c1.stb", {"Config for R1", "R1"});
    Listed("c2.stb", {"Config (2) for R1", "R1"});
    Listed("r9.stb", {"Main", "R9", "Stub Router 2", "2.0"});
    StartCatalogue();
    // Captured before the copy so the test can check that the copy's ModDate equals the source's
    // modification date.
    std::string sourceDate = static_cast<LPCTSTR>(
        View()->FindRow("Config for R1", CUip_cfgdeskView::kColumnConfig)->GetModDateText());
    // The file exists but no row lists it; the dialog must still refuse it as a target.
    WriteDocument(docs + "/exists.stb", {"Elsewhere", "R7"});
    // The data-file field gets relative names later, so they resolve against docs; TearDown moves
    // back to the start directory.
    ASSERT_EQ(::chdir(docs.c_str()), 0);

    int dialogs = RunDialogs([&] { Catalogue()->CopyConfiguration("Config for R1"); },
                             {[&](CWnd& window)
                              {
                                  EXPECT_EQ(Text(window, IDC_COPY_SOURCE_ROUTER), "R1");
                                  EXPECT_EQ(Text(window, IDC_COPY_ROUTER_NAME), "R1");
                                  EXPECT_EQ(Text(window, IDC_COPY_CONFIG_NAME), "Config (3) for R1");
                                  EXPECT_EQ(Text(window, IDC_COPY_DATA_FILE),
                                            install.Path("stubdata") + "/halvorn/R1-Config (3) for R1.stb");
                                  // R9's hardware differs from the source's, so OK is refused with
                                  // the first expected message and focus goes back to the router
                                  // field.
                                  Type(window, IDC_COPY_ROUTER_NAME, "R9");
                                  Click(window, IDOK);
                                  EXPECT_TRUE(HasFocus(window, IDC_COPY_ROUTER_NAME));
                                  Type(window, IDC_COPY_ROUTER_NAME, "R1");
                                  // The relative name resolves to docs/exists.stb, an existing
                                  // file, so OK is refused again and focus moves to the data-file
                                  // field.
                                  Type(window, IDC_COPY_DATA_FILE, "exists.stb");
                                  Click(window, IDOK);
                                  EXPECT_TRUE(HasFocus(window, IDC_COPY_DATA_FILE));
                                  Type(window, IDC_COPY_DATA_FILE, "copy.stb");
                                  SaveScreenshot(window, "copy_router_configuration");
                                  Click(window, IDOK);
                              }});
    // One dialog means both refusals kept the same dialog open instead of closing it and opening
    // another.
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Router \"R9\" is a \"Stub Router 2\"",
                                        "You have entered a name for a file that exists. Please supply a "
                                        "name for a file that does not exist."}));
    // The relative "copy.stb" typed into the dialog is expected to be stored as this full path.
    const std::string copy = docs + "/copy.stb";
    EXPECT_EQ(
        Query("select RouterName, HWType, SWVer, FileName, ModDate from Browser where ConfigName = 'Config "
              "(3) for R1'"),
        (Rows{{"R1", "Stub Router", "1.0", copy, sourceDate}}));
    ASSERT_TRUE(testkit::FileExists(copy));
    // Each stub document begins with its configuration name on the first line; "Config (3) for
    // R1\n" is 18 bytes long.
    EXPECT_EQ(testkit::ReadFileBytes(copy).substr(0, 18), "Config (3) for R1\n");
    // The source keeps its row and its file.
    EXPECT_EQ(testkit::ReadFileBytes(source).substr(0, 14), "Config for R1\n");
    EXPECT_EQ(ViewNames(), (std::vector<std::string>{"R1/Config (2) for R1", "R1/Config (3) for R1",
                                                     "R1/Config for R1", "R9/Main"}));
}

TEST_F(CatalogueDocumentTest, ACopyIntoAMissingDirectoryAsksFirst)
{
    Listed("c1.stb", {"C1", "R1"});
    StartCatalogue();
    // Neither fresh nor fresh/dir exists under the installation, so the copy has to ask before
    // creating the directory.
    std::string target = install.Path("fresh/dir/copy.stb");
    // The first question is answered no, the second yes, in queue order.
    prompter.Answer(IDNO);
    prompter.Answer(IDYES);
    RunDialogs([&] { Catalogue()->CopyConfiguration("C1"); }, {[&](CWnd& window)
                                                               {
                                                                   Type(window, IDC_COPY_DATA_FILE,
                                                                        target.c_str());
                                                                   Click(window, IDOK);
                                                                   // After the no answer the dialog is still modal, so
                                                                   // the second OK can ask again.
                                                                   EXPECT_TRUE(window.ContinueModal());
                                                                   Click(window, IDOK);
                                                               }});
    std::string question = "Create the " + install.Path("fresh/dir") + " directory?\n";
    EXPECT_EQ(Messages(), (std::vector<std::string>{question, question}));
    // Source C1 on router R1 gets the proposed name "Config for R1", and its row points at the
    // file inside the directory created after the yes answer.
    EXPECT_EQ(Query("select FileName from Browser where ConfigName = 'Config for R1'"), (Rows{{target}}));
}

// ---------------------------------------------------------------------------
// Rename

TEST_F(CatalogueDocumentTest, AConfigurationRenamedToItsOwnNamePassesAndAnotherIsRenamedEverywhere)
{
    // Its path is kept so the test can check that the rename also rewrites the document's first
    // line.
    std::string file = Listed("c1.stb", {"C1", "R1"});
    Listed("c2.stb", {"C2", "R1"});
    StartCatalogue();
    RunDialogs([&] { Catalogue()->RenameConfiguration("C1"); },
               {[&](CWnd& window)
                {
                    // Renaming to the unchanged current name must close the dialog with no message
                    // and leave both rows as they are.
                    EXPECT_EQ(Text(window, IDC_RENAME_CURRENT), "C1");
                    EXPECT_EQ(Text(window, IDC_RENAME_NEW), "C1");
                    Click(window, IDOK);
                    EXPECT_FALSE(window.ContinueModal());
                }});
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Query("select ConfigName from Browser order by ConfigName"), (Rows{{"C1"}, {"C2"}}));

    RunDialogs([&] { Catalogue()->RenameConfiguration("C1"); },
               {[&](CWnd& window)
                {
                    // "c2" differs from the existing "C2" only in case, yet it is refused, so the
                    // uniqueness check ignores case.
                    Type(window, IDC_RENAME_NEW, "c2");
                    Click(window, IDOK);
                    EXPECT_TRUE(HasFocus(window, IDC_RENAME_NEW));
                    Type(window, IDC_RENAME_NEW, "C3");
                    SaveScreenshot(window, "rename_router_configuration");
                    Click(window, IDOK);
                }});
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"Configuration name must be unique.\nPlease choose another name."});
    EXPECT_EQ(Query("select ConfigName from Browser order by ConfigName"), (Rows{{"C2"}, {"C3"}}));
    EXPECT_EQ(testkit::ReadFileBytes(file).substr(0, 3), "C3\n");
    EXPECT_EQ(ViewNames(), (std::vector<std::string>{"R1/C2", "R1/C3"}));
}

// R1 has two configurations and R2 has one, so a rename must reach both of R1's rows and leave
// R2's row alone.
TEST_F(CatalogueDocumentTest, RenamingARouterRenamesEveryConfigurationButACaseChangeDoesNothing)
{
    std::string first = Listed("a.stb", {"A", "R1"});
    std::string second = Listed("b.stb", {"B", "R1"});
    Listed("c.stb", {"C", "R2"});
    StartCatalogue();
    RunDialogs([&] { Catalogue()->RenameRouter("R1", View()->GetRows()); },
               {[&](CWnd& window)
                {
                    EXPECT_EQ(Text(window, IDC_RENAME_NEW), "R1");
                    // A case-only change: OK closes the dialog, but the stored name stays "R1", as
                    // the query below shows.
                    Type(window, IDC_RENAME_NEW, "r1");
                    Click(window, IDOK);
                }});
    EXPECT_EQ(Query("select RouterName from Browser order by ConfigName"), (Rows{{"R1"}, {"R1"}, {"R2"}}));

    RunDialogs([&] { Catalogue()->RenameRouter("R1", View()->GetRows()); },
               {[&](CWnd& window)
                {
                    // "r2" matches the existing R2 apart from case, so it is refused and the
                    // dialog stays open.
                    Type(window, IDC_RENAME_NEW, "r2");
                    Click(window, IDOK);
                    EXPECT_TRUE(window.ContinueModal());
                    Type(window, IDC_RENAME_NEW, "Core");
                    SaveScreenshot(window, "rename_router");
                    Click(window, IDOK);
                }});
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "A router with this name already exists.\nPlease choose another name."});
    EXPECT_EQ(Query("select RouterName from Browser order by ConfigName"),
              (Rows{{"Core"}, {"Core"}, {"R2"}}));
    EXPECT_EQ(ViewNames(), (std::vector<std::string>{"Core/A", "Core/B", "R2/C"}));
    // The rename reaches each document file, which must now contain a Router=Core line.
    EXPECT_NE(testkit::ReadFileBytes(first).find("Router=Core\n"), std::string::npos);
    EXPECT_NE(testkit::ReadFileBytes(second).find("Router=Core\n"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Software

TEST_F(CatalogueDocumentTest, AChangedLicenceAsksItsQuestionAndIsWritten)
{
    Listed("a.stb", {"A", "R1"});
    StartCatalogue();
    // The first licence question is answered no, which keeps the dialog open; the second is
    // answered yes.
    prompter.Answer(IDNO);
    prompter.Answer(IDYES);
    BOOL bChanged = FALSE;
    RunDialogs([&] { bChanged = Catalogue()->ChangeRouterSoftware("A"); },
               {[&](CWnd& window)
                {
                    EXPECT_EQ(Text(window, IDC_SOFTWARE_VERSION), "1.0");
                    EXPECT_EQ(Text(window, IDC_SOFTWARE_NEW_LICENCE), "Standard");
                    // The licence is picked by name rather than by a fixed position, so the test
                    // does not depend on how the combo box orders its items.
                    int index = -1;
                    std::vector<CString> items = ui::driver::Items(Control(window, IDC_SOFTWARE_NEW_LICENCE));
                    for (size_t i = 0; i < items.size(); ++i)
                        if (items[i] == "Extended")
                            index = static_cast<int>(i);
                    // Stops this callback if the plug-in offers no "Extended" licence, since
                    // Select would then get -1.
                    ASSERT_GE(index, 0);
                    Select(window, IDC_SOFTWARE_NEW_LICENCE, index);
                    SaveScreenshot(window, "change_router_software");
                    Click(window, IDOK);
                    EXPECT_TRUE(window.ContinueModal());
                    Click(window, IDOK);
                }});
    EXPECT_TRUE(bChanged);
    const std::string question =
        "You have changed the Software License. You must have the correct Software on the Bridge Router "
        "before "
        "attempting to load a new configuration file.\n Do you want to continue with the license change?";
    EXPECT_EQ(Messages(), (std::vector<std::string>{question, question}));
    EXPECT_EQ(Query("select SWVer, SWLic from Browser"), (Rows{{"1.0", "Extended"}}));
    // The view's row must pick up the new licence as well as the table, without the catalogue
    // being reopened.
    EXPECT_EQ(View()->GetRow(0)->m_strSoftwareLicence, "Extended");
}

TEST_F(CatalogueDocumentTest, SoftwareDialogCases)
{
    // Version 2.1 of Stub Router 2 with an empty licence field.
    Listed("s.stb", {"S", "R5", "Stub Router 2", "2.1", ""});
    StartCatalogue();
    // 2.1 offers no licence: the list is empty and disabled.
    prompter.Answer(IDYES);
    // Starts TRUE so the check below shows the call really returned TRUE rather than leaving the
    // value unchanged.
    BOOL bChanged = TRUE;
    RunDialogs([&] { bChanged = Catalogue()->ChangeRouterSoftware("S"); },
               {[&](CWnd& window)
                {
                    // The dialog opens with 2.1 already chosen, and its licence list is expected
                    // to be empty and disabled.
                    EXPECT_TRUE(ui::driver::Items(Control(window, IDC_SOFTWARE_NEW_LICENCE)).empty());
                    EXPECT_FALSE(ui::driver::IsEnabled(Control(window, IDC_SOFTWARE_NEW_LICENCE)));
                    EXPECT_EQ(Text(window, IDC_SOFTWARE_NEW_VERSION), "2.1");
                    Click(window, IDOK);
                }});
    // Answering yes to the "not changed" question still counts as a change.
    EXPECT_TRUE(bChanged);
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"The Software License and Version have not changed.\nDo you "
                                       "want to modify the configuration anyway?"});

    // The row left the table meanwhile: 532, and the dialog stays open.
    prompter.Clear();
    // The view still holds row S while the table is now empty.
    Query("delete from Browser");
    prompter.Answer(IDYES);
    RunDialogs([&] { bChanged = Catalogue()->ChangeRouterSoftware("S"); },
               {[&](CWnd& window)
                {
                    Select(window, IDC_SOFTWARE_NEW_VERSION, 0);
                    Click(window, IDOK);
                    EXPECT_TRUE(window.ContinueModal());
                    // Cancel after the refused OK makes ChangeRouterSoftware return FALSE.
                    Click(window, IDCANCEL);
                }});
    EXPECT_FALSE(bChanged);
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[1],
              "An error occurred while reading records from the database.\nQuit application and retry.");
}

// ---------------------------------------------------------------------------
// New configuration through the document

TEST_F(CatalogueDocumentTest, ANewConfigurationIsCreatedAndListed)
{
    StartCatalogue();
    // TRUE is the start-up form of the call, which the last statement of this test shows is
    // offered only once.
    int dialogs = RunDialogs([&] { Catalogue()->NewConfiguration(TRUE); },
                             {[&](CWnd& window)
                              {
                                  Select(window, IDC_NEW_HARDWARE_TYPE, 0);
                                  Type(window, IDC_NEW_ROUTER_NAME, "N1");
                                  // The configuration name is never typed; the row expected below
                                  // still carries "Config for N1".
                                  Focus(window, IDC_NEW_CONFIG_NAME);
                                  // A full path, unlike the copy test, so no change of working
                                  // directory is needed.
                                  Type(window, IDC_NEW_DATA_FILE, (docs + "/n1.stb").c_str());
                                  Click(window, IDOK);
                              }});
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(Names(), (Rows{{"N1", "Config for N1", "Stub Router", docs + "/n1.stb"}}));
    EXPECT_TRUE(testkit::FileExists(docs + "/n1.stb"));
    // Offered once only at start.
    EXPECT_EQ(RunDialogs([&] { Catalogue()->NewConfiguration(TRUE); }, {}), 0);
}

// ---------------------------------------------------------------------------
// Import

TEST_F(CatalogueDocumentTest, ADirectoryTreeImportsItsDocumentsAndOffersTheRefusedOnes)
{
    // RX is listed as a Stub Router 2 in docs, while other.stb below names RX with the stub's
    // default hardware.
    Listed("known.stb", {"Known", "RX", "Stub Router 2", "2.0"});
    StartCatalogue();
    const std::string root = install.Path("tree");
    // Router names of 80 and 81 characters: the import keeps the 80-character one and offers the
    // 81-character one.
    const std::string name80(80, 'a'), name81(81, 'b');
    WriteDocument(root + "/top.stb", {"Top", "R1"});
    WriteDocument(root + "/sub/deeper/deep.stb", {"Deep", "R1"});
    WriteDocument(root + "/sub/second.stb", {"Second", "R2", "Stub Router 2", "2.0"});
    WriteDocument(root + "/sub/n80.stb", {"C80", name80});
    WriteDocument(root + "/sub/n81.stb", {"C81", name81});
    WriteDocument(root + "/other.stb", {"Other", "RX"});
    WriteDocument(root + "/comma.stb", {"Comma", "R,1"});
    // Made read-only after it is written; it ends up among the offered files.
    std::string readOnly = WriteDocument(root + "/ro.stb", {"ReadOnly", "R1"});
    ::chmod(readOnly.c_str(), 0444);
    // The empty file, the FIFO and the symlink back to the root are each walked past without a
    // dialog. The loop does not import top.stb twice.
    testkit::WriteFileBytes(root + "/empty.stb", "");
    ASSERT_EQ(::mkfifo((root + "/fifo").c_str(), 0600), 0);
    ASSERT_EQ(::symlink(root.c_str(), (root + "/sub/loop").c_str()), 0);

    std::vector<std::string> offered;
    // Each refused file opens a new-configuration dialog with its path filled in. Cancelling
    // records the path and imports nothing for it.
    auto cancel = [&](CWnd& window)
    {
        offered.push_back(Text(window, IDC_NEW_DATA_FILE));
        Click(window, IDCANCEL);
    };
    // Five callbacks are supplied, but only four dialogs open, so one callback is left unused.
    int dialogs = RunDialogs([&] { Catalogue()->ImportDirectory(root.c_str()); },
                             {cancel, cancel, cancel, cancel, cancel});
    EXPECT_EQ(dialogs, 4);
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<std::string>{root + "/comma.stb", root + "/other.stb", root + "/ro.stb",
                                                 root + "/sub/n81.stb"}));
    // Rows are sorted by configuration name: C80, Deep, Known, Second, Top. Each new row keeps the
    // router, hardware and full path read from its document.
    EXPECT_EQ(Names(), (Rows{{name80, "C80", "Stub Router", root + "/sub/n80.stb"},
                             {"R1", "Deep", "Stub Router", root + "/sub/deeper/deep.stb"},
                             {"RX", "Known", "Stub Router 2", docs + "/known.stb"},
                             {"R2", "Second", "Stub Router 2", root + "/sub/second.stb"},
                             {"R1", "Top", "Stub Router", root + "/top.stb"}}));
    // The imported row takes its version from the document, not a default.
    EXPECT_EQ(Query("select SWVer from Browser where ConfigName = 'Second'"), (Rows{{"2.0"}}));
    // The listed row plus the four imports; the view is refreshed without being reopened.
    EXPECT_EQ(View()->GetRowCount(), 5);
}

TEST_F(CatalogueDocumentTest, TheCommandLinesDirectoryImportsAfterYes)
{
    StartCatalogue();
    const std::string root = install.Path("tree");
    WriteDocument(root + "/one.stb", {"One", "R1"});
    // The line as a start with the directory as its argument hands it over.
    const CString line = cfgdesk::CommandLineFromArguments({root});
    // Each queued line asks its question; the first is answered no, and nothing is imported.
    prompter.Answer(IDNO);
    theApp.QueueCommandLine(line);
    EXPECT_TRUE(Names().empty());
    prompter.Answer(IDYES);
    theApp.QueueCommandLine(line);
    EXPECT_EQ(Names(), (Rows{{"R1", "One", "Stub Router", root + "/one.stb"}}));
    // The same question is asked both times; the second copy is checked in full.
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[1],
              "Import configurations from directory:\n\n" + root +
                  "\n\nNOTE: All router configuration files under this directory will be imported.");
}

class CatalogueDatabaseImportTest : public CatalogueDocumentTest
{
protected:
    // Another catalogue file with rows (router, configuration, file) and
    // schema version.
    std::string OtherCatalogue(const std::vector<std::vector<std::string>>& rows, int version = 3)
    {
        // Always the same path, so each call overwrites any catalogue an earlier call made in the
        // same test.
        std::string path = install.Path("other/Other.MDB");
        testkit::WriteFileBytes(path, testkit::ReadFileBytes(EMPTY_CATALOGUE));
        // Every row stores version 1.5 and licence Old, so a row whose values survive the import
        // shows that the stored values were used.
        std::string sql = "update AmbrelDbVer set Ver = " + std::to_string(version) + ";";
        for (const auto& row : rows)
            sql += "insert into Browser (RouterName, ConfigName, HWType, SWVer, SWLic, FileName) values ('" +
                   row[0] + "', '" + row[1] + "', 'Stub Router', '1.5', 'Old', '" + row[2] + "');";
        // The statements are run by the sqlite3 command-line tool inside double quotes, so a
        // doubled apostrophe in a name becomes one apostrophe in the stored value: O''Neil is
        // stored as O'Neil.
        EXPECT_EQ(std::system(("sqlite3 '" + path + "' \"" + sql + "\"").c_str()), 0);
        return path;
    }
};

TEST_F(CatalogueDatabaseImportTest, RowsImportWithTheirStoredNamesAndRefusedOnesAreOffered)
{
    // This file is both listed here and named by a row of the other catalogue, so the import must
    // leave its existing row unchanged.
    std::string listed = Listed("listed.stb", {"Listed", "R1"});
    StartCatalogue();
    // A document with empty names takes the stored row's names R3/Stored and its 1.5/Old software.
    std::string nameless = WriteDocument(docs + "/nameless.stb", {"", "", "Stub Router", "", ""});
    // This document carries its own names, so the row's "Ignored" configuration name is not used,
    // and the document's 1.0/Standard values are kept.
    std::string fine = WriteDocument(docs + "/fine.stb", {"Fine", "R2"});
    std::string quoted = WriteDocument(docs + "/quoted.stb", {"", ""});
    // The R4 row points at a file that does not exist; it is skipped with no dialog and no
    // message.
    std::string database = OtherCatalogue({{"R1", "Listed", listed},
                                           {"R3", "Stored", nameless},
                                           {"R2", "Ignored", fine},
                                           {"O''Neil", "Q", quoted},
                                           {"R4", "Gone", docs + "/gone.stb"}});
    std::vector<std::string> offered;
    auto cancel = [&](CWnd& window)
    {
        offered.push_back(Text(window, IDC_NEW_DATA_FILE));
        Click(window, IDCANCEL);
    };
    int dialogs =
        RunDialogs([&] { Catalogue()->ImportDatabase(database.c_str()); }, {cancel, cancel, cancel});
    // A file the catalogue lists already stays as it is listed; the row
    // whose names the catalogue refuses (an apostrophe) is offered.
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(offered, (std::vector<std::string>{quoted}));
    // Three rows: Fine and Listed keep the document values 1.0/Standard, and only Stored takes the
    // other catalogue's 1.5/Old.
    EXPECT_EQ(Query("select RouterName, ConfigName, SWVer, SWLic from Browser order by ConfigName"),
              (Rows{{"R2", "Fine", "1.0", "Standard"},
                    {"R1", "Listed", "1.0", "Standard"},
                    {"R3", "Stored", "1.5", "Old"}}));
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(CatalogueDatabaseImportTest, AnUnknownSchemaOrAForeignFileImportsNothing)
{
    StartCatalogue();
    std::string fine = WriteDocument(docs + "/fine.stb", {"Fine", "R2"});
    // Schema version 7 is refused as a whole, so even a row with a valid document is not imported.
    Catalogue()->ImportDatabase(OtherCatalogue({{"R2", "Fine", fine}}, 7).c_str());
    EXPECT_TRUE(Names().empty());
    std::string foreign = install.Path("other/foreign.mdb");
    // The length argument of 18 keeps the three embedded NUL bytes; built from the literal alone,
    // the string would stop at the first NUL.
    testkit::WriteFileBytes(foreign, std::string("Standard Jet DB\0\0\0", 18) + std::string(2000, 'x'));
    Catalogue()->ImportDatabase(foreign.c_str());
    testkit::WriteFileBytes(install.Path("other/empty.mdb"), "");
    // A zero-byte file is refused like the foreign one; none of the three calls adds a row or
    // shows a message.
    Catalogue()->ImportDatabase(install.Path("other/empty.mdb").c_str());
    EXPECT_TRUE(Names().empty());
    EXPECT_TRUE(Messages().empty());
}
} // namespace

namespace
{
TEST_F(CatalogueDocumentTest, ARouterRenameKeepsTheNextLoadSelection)
{
    Listed("a.stb", {"A", "R1"});
    Listed("b.stb", {"B", "R1"});
    // Row A is marked selected and loadable in the table before the catalogue reads it.
    Query("update Browser set Selected = 1, Loadable = 1 where ConfigName = 'A'");
    // The stub plug-in's script hook sets the answer it gives to a named query; the first test
    // after StartCatalogue shows A read back as selected.
    auto answer = Export<void (*)(const char*, int)>("StubScriptAnswer");
    ASSERT_NE(answer, nullptr);
    answer("IsLoadable A", 1);
    StartCatalogue();
    ASSERT_EQ(View()->FindRow("A", CUip_cfgdeskView::kColumnConfig)->m_nSelected, 1);
    RunDialogs([&] { Catalogue()->RenameRouter("R1", View()->GetRows()); }, {[&](CWnd& window)
                                                                             {
                                                                                 Type(window, IDC_RENAME_NEW,
                                                                                      "Core");
                                                                                 Click(window, IDOK);
                                                                             }});
    // Query reads the numeric Selected column as text, so the values appear as "1.0" and "0.0".
    // Only A stays selected after the router rename.
    EXPECT_EQ(Query("select RouterName, Selected from Browser order by ConfigName"),
              (Rows{{"Core", "1.0"}, {"Core", "0.0"}}));
    cfgdesk::CBrowserRecord* pRow = View()->FindRow("A", CUip_cfgdeskView::kColumnConfig);
    ASSERT_NE(pRow, nullptr);
    EXPECT_EQ(pRow->m_strRouterName, "Core");
    EXPECT_EQ(pRow->m_nSelected, 1);
    // The plug-in stays loaded for the rest of the process, so the scripted answer is set back
    // before the next test.
    answer("IsLoadable A", 0);
}
} // namespace
