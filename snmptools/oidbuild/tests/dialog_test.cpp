// The MIB Compiler dialog, offscreen: Compile... writes the .mib beside the chosen text and shows the
// result; the window menu's About item.
#include "snmptools/oidbuild/oidbuilddlg.h"
#include "testing/gui_fixture.h"
#include "testing/testing.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// The using-declaration opens the protected menu to the tests and adds nothing else, so the dialog
// behaves as the real one.
class CTestOidbuildDlg : public COidbuildDlg
{
public:
    using COidbuildDlg::m_windowMenu;
};

class OidbuildDialogTest : public testkit::GuiTest
{
protected:
    // Same member order as CompilerTest: the work directory is current for each test and restored
    // before it is removed.
    OidbuildDialogTest() : m_directory(m_work.Path()) {}

    void WriteTemplate() const
    {
        // The copy goes into the current directory, the first place CompileMib looks for the
        // template.
        std::string source = std::string(std::getenv("ROUTERCONFIG_SOURCE_DIR")) + "/data/mibs/template.txt";
        testkit::WriteFileBytes(m_work / "template.txt", testkit::ReadFileBytes(source));
    }

    // Runs the dialog, presses Compile... and returns the result field's text.
    std::string Compile()
    {
        std::string result;
        CTestOidbuildDlg dialog;
        // The second function drives the open dialog. Clicking Compile... runs both file dialogs,
        // answered in order by the choices queued on prompter, and the result is read before Exit
        // closes the window.
        RunModal([&] { return dialog.DoModal(); },
                 [&](CWnd& window)
                 {
                     Click(window, IDC_COMPILE);
                     result = Text(window, IDC_RESULT);
                     Click(window, IDCANCEL);
                 });
        return result;
    }

    testkit::TemporaryInstall m_install;
    testkit::TemporaryDirectory m_work;
    testkit::ScopedCurrentDirectory m_directory;
};

TEST_F(OidbuildDialogTest, CompileWritesTheMibBesideTheChosenText)
{
    WriteTemplate();
    // A dot in the folder name and an uppercase .TXT check that only the file's extension is
    // replaced.
    std::string folder = m_work / "My.Mibs";
    testkit::WriteFileBytes(folder + "/ROUTER.TXT", "R DEFINITIONS ::= BEGIN IMPORTS ; END\n"
                                                    "r OBJECT IDENTIFIER ::= { enterprises 7 }\n");
    // One queued choice per file dialog: the source first, then the output.
    prompter.ChooseFile(folder + "/ROUTER.TXT");
    prompter.ChooseFile(folder + "/ROUTER.mib");

    EXPECT_EQ(Compile(), "Compilation ok\r\nWritten to " + folder + "/ROUTER.mib");

    EXPECT_TRUE(testkit::FileExists(folder + "/ROUTER.mib"));
    // The file dialogs are recorded in the order shown: the open dialog for the source at 0 and
    // the save dialog at 1.
    std::vector<win::FileDialogRequest> requests = prompter.FileDialogs();
    ASSERT_EQ(requests.size(), 2u);
    // The output is proposed beside the source.
    EXPECT_FALSE(requests[1].open);
    EXPECT_EQ(requests[1].fileName, folder + "/ROUTER.mib");
    EXPECT_EQ(requests[1].defaultExtension, "mib");
    const win::FileDialogRequest& request = requests[0];
    EXPECT_TRUE(request.open);
    EXPECT_EQ(request.defaultExtension, "txt");
    EXPECT_EQ(request.fileName, "qmk.txt");
    EXPECT_EQ(request.filter, "Text files (*.txt)|*.txt||");
    EXPECT_NE(request.flags & OFN_HIDEREADONLY, 0u);
    // A success shows no message box.
    EXPECT_TRUE(Messages().empty());
}

TEST_F(OidbuildDialogTest, TheOutputMayGoElsewhere)
{
    WriteTemplate();
    testkit::WriteFileBytes(m_work / "router.txt", "R DEFINITIONS ::= BEGIN IMPORTS ; END\n"
                                                   "r OBJECT IDENTIFIER ::= { enterprises 7 }\n");
    const std::string output = m_work / "compiled/qmk.mib";
    // Writing keep creates the compiled folder, so the chosen output lands in an existing
    // directory.
    testkit::WriteFileBytes(m_work / "compiled/keep", "");
    prompter.ChooseFile(m_work / "router.txt");
    prompter.ChooseFile(output);

    EXPECT_EQ(Compile(), "Compilation ok\r\nWritten to " + output);
    EXPECT_TRUE(testkit::FileExists(output));
    // When another place is chosen, nothing is written beside the source.
    EXPECT_FALSE(testkit::FileExists(m_work / "router.mib"));
}

TEST_F(OidbuildDialogTest, CancellingTheOutputChoiceCompilesNothing)
{
    WriteTemplate();
    testkit::WriteFileBytes(m_work / "router.txt", "R DEFINITIONS ::= BEGIN IMPORTS ; END\n");
    prompter.ChooseFile(m_work / "router.txt");
    // The save dialog is cancelled, so OnCompile returns before CompileMib and the result field
    // stays empty, although both dialogs were shown.
    prompter.CancelFileDialog();

    EXPECT_EQ(Compile(), "");
    EXPECT_EQ(prompter.FileDialogs().size(), 2u);
    EXPECT_FALSE(testkit::FileExists(m_work / "router.mib"));
}

TEST_F(OidbuildDialogTest, ShowsAFailureInTheResultField)
{
    // No template is written, so compilation stops at the template before the missing source is
    // looked at. The failure goes to the field and not to a message box.
    prompter.ChooseFile(m_work / "router.txt");
    prompter.ChooseFile(m_work / "router.mib");

    EXPECT_EQ(Compile(), "Compilation failed: Failed to open template");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(OidbuildDialogTest, CancellingTheChoiceCompilesNothing)
{
    WriteTemplate();
    // Cancelling the open dialog ends OnCompile before the save dialog appears.
    prompter.CancelFileDialog();

    EXPECT_EQ(Compile(), "");
    EXPECT_EQ(prompter.FileDialogs().size(), 1u);
}

TEST_F(OidbuildDialogTest, TheWindowMenuOffersTheAboutBox)
{
    CTestOidbuildDlg dialog;
    RunModal([&] { return dialog.DoModal(); },
             [&](CWnd& window)
             {
                 // OnInitDialog has run by now, so the menu holds exactly the separator and the
                 // About item.
                 ASSERT_EQ(dialog.m_windowMenu.GetMenuItemCount(), 2u);
                 EXPECT_EQ(dialog.m_windowMenu.GetMenuState(0, MF_BYPOSITION) & MF_SEPARATOR,
                           static_cast<UINT>(MF_SEPARATOR));
                 EXPECT_EQ(dialog.m_windowMenu.GetMenuItemID(1), static_cast<UINT>(IDM_ABOUTBOX));
                 CString text;
                 dialog.m_windowMenu.GetMenuString(1, text, MF_BYPOSITION);
                 EXPECT_EQ(text, "&About oidbuild...");
                 Click(window, IDCANCEL);
             });
}

TEST_F(OidbuildDialogTest, TheAboutBoxShowsNameAndVersion)
{
    // The About box is run on its own, not through the window menu.
    CAboutDlg about;
    std::string caption;
    std::string version;
    RunModal([&] { return about.DoModal(); },
             [&](CWnd& window)
             {
                 CString title;
                 window.GetWindowText(title);
                 caption = static_cast<const char*>(title);
                 version = Text(window, IDC_ABOUT_VERSION);
                 Click(window, IDOK);
             });
    EXPECT_EQ(caption, "About oidbuild");
    EXPECT_EQ(version, "oidbuild Version 1.0");
}

} // namespace
