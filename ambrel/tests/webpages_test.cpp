// The web pages of routers with the call-cost feature: the router page made
// from the template, the configuration's row in the index page, and how
// both follow saving, renaming and a router name change.
#include "ambrel/system/general.h"
#include "ambrel/tests/ambreltest.h"
#include "ambrel/tests/routerdoctest.h"
#include "common/ambrelpaths.h"
#include "testing/run_program.h"

#include <algorithm>
#include <filesystem>

using namespace ambreltest;

namespace
{
// Drives CRouterDoc's web page upkeep against a per-test web directory. SetUp fills it with copies
// of the shipped template and index page and points the machine setting at it. Saving,
// SetConfigurationName, SetRouterName and RemoveWebPages are each run, then the files are read
// back. An index row runs from a "<!-- Router name path -->" marker to "<!-- End-->", and a router
// page is named "Router" plus the safe name plus ".html". Failures reach the test's prompter as
// kError or as "Error deleting router from web pages", and the saves themselves still succeed.
const char kError[] = "Error whilst trying to update HTML files";

int Count(const std::string& text, const std::string& part)
{
    // Counts non-overlapping matches by resuming after each one: Count("aaaa", "aa") is 2.
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class WebPages : public RouterDocTest
{
protected:
    void SetUp() override
    {
        RouterDocTest::SetUp();
        // Fresh copies in each test, so every test starts from the shipped index.
        web = Path("web");
        std::filesystem::create_directories(web);
        for (const char* name : {"router.template", "Tollwise.html"})
            testkit::WriteFileBytes(web + "/" + name,
                                    testkit::ReadFileBytes(SourceFile(std::string("data/web/") + name)));
        // The document looks up its web directory through this setting. An empty value, as used
        // later, turns the pages off.
        testkit::TemporaryInstall::SetMachineString(AMBREL_SNMP_KEY, AMBREL_WEB_DIRECTORY_VALUE, web);
    }

    // A configuration of a router whose software has the feature.
    void MakeDocument(CRouterDoc& doc, const char* configurationName = "Main Office/2")
    {
        ASSERT_TRUE(doc.OnNewDocument());
        // This software version with the FULL licence makes IsTollwiseSupported true, which the
        // assert below checks. A different licence turns it off.
        doc.m_strSoftwareVersion = "3.0";
        doc.m_strLicenceType = "FULL";
        doc.m_strConfigurationName = configurationName;
        doc.m_pGeneral->m_strRouterName = "hq-gw";
        doc.m_pGeneral->m_InBandAddressMask.SetAddressMask("10.1.1.1", "255.255.255.0");
        ASSERT_TRUE(doc.IsTollwiseSupported());
    }

    std::string Index() const { return testkit::ReadFileBytes(web + "/Tollwise.html"); }
    std::string Page(const std::string& name) const { return testkit::ReadFileBytes(web + "/" + name); }
    bool Exists(const std::string& name) const { return testkit::FileExists(web + "/" + name); }

    // tidy reports no errors (warnings, such as images without alt, are
    // left to the pages' authors).
    void ExpectTidy(const std::string& name) const
    {
        testkit::ProgramResult result =
            testkit::RunProgram("/usr/bin/tidy", {"-errors", "-quiet", web + "/" + name});
        // tidy exits with 1 for warnings and 2 for errors, so this check passes on warnings only.
        EXPECT_LT(result.exitStatus, 2) << name << "\n" << result.err;
    }

    std::string web;
};
} // namespace

TEST_F(WebPages, SafeNamesReplaceAllButLettersAndDigits)
{
    CString marker;
    CString safe;
    CRouterDoc::GetWebNames("Main Office/2", "/d/a.wdl", marker, safe);
    // Each character that is not a letter or digit becomes '_'.
    EXPECT_STREQ("Main_Office_2", safe);
    EXPECT_STREQ("<!-- Router Main Office/2 /d/a.wdl -->", marker);
    EXPECT_STREQ("RouterMain_Office_2.html", CRouterDoc::GetRouterPageName("Main Office/2"));
    // Longer names than the old 255-character buffer keep every character.
    const CString longName(std::string(300, 'x').c_str());
    // "Router" (6) plus ".html" (5) adds 11 to the 300 characters.
    EXPECT_EQ(300 + 11, CRouterDoc::GetRouterPageName(longName).GetLength());
    CRouterDoc::GetWebNames("a<b&\"c\"", "/p", marker, safe);
    // The marker escapes <, & and " in the name; the safe name replaces each of them.
    EXPECT_STREQ("<!-- Router a&lt;b&amp;&quot;c&quot; /p -->", marker);
    EXPECT_STREQ("a_b__c_", safe);
}

TEST_F(WebPages, SavingWritesThePageAndTheRow)
{
    CRouterDoc doc;
    MakeDocument(doc);
    const std::string path = Path("main.wdl");
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    ASSERT_TRUE(Exists("RouterMain_Office_2.html"));
    std::string index = Index();
    // The temporary install's path varies; the golden file holds a fixed one.
    std::string page = Page("RouterMain_Office_2.html");
    // The replacement text does not contain the path, so searching from the start again after each
    // replace ends.
    for (std::string* text : {&index, &page})
        for (size_t at = text->find(path); at != std::string::npos; at = text->find(path))
            text->replace(at, path.size(), "/configs/main.wdl");
    ExpectMatchesGolden(page, "web/RouterMain_Office_2.html");
    ExpectMatchesGolden(index, "web/Tollwise.html");
    ExpectTidy("RouterMain_Office_2.html");
    ExpectTidy("Tollwise.html");
    // No temporary index file is left once the save is done.
    EXPECT_FALSE(Exists("Tollwise.new"));
    EXPECT_TRUE(prompter.Texts().empty());
}

TEST_F(WebPages, SavingTwiceKeepsOneRowAndAnotherPathAddsOne)
{
    CRouterDoc doc;
    MakeDocument(doc);
    const std::string path = Path("main.wdl");
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    const std::string once = Index();
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    // Saving the same name and path again replaces the row, so the index is byte for byte the
    // same.
    EXPECT_EQ(once, Index());
    EXPECT_EQ(1, Count(Index(), "<!-- Router Main Office/2 "));

    ASSERT_TRUE(doc.OnSaveDocument(Path("other.wdl").c_str()));
    // A row is keyed by name and path: the other path adds a second row with its own End marker.
    EXPECT_EQ(2, Count(Index(), "<!-- Router Main Office/2 "));
    EXPECT_EQ(2, Count(Index(), "<!-- End-->"));
    // New rows go above the body marker: the first row stays first.
    EXPECT_LT(Index().find("main.wdl"), Index().find("other.wdl"));
}

TEST_F(WebPages, RenamingMovesThePageAndTheRow)
{
    CRouterDoc doc;
    MakeDocument(doc);
    const std::string path = Path("main.wdl");
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    doc.SetPathName(path.c_str(), FALSE);

    // With a path set, renaming moves the page to its new safe name and rewrites the row.
    doc.SetConfigurationName("Branch 7");
    EXPECT_FALSE(Exists("RouterMain_Office_2.html"));
    EXPECT_TRUE(Exists("RouterBranch_7.html"));
    EXPECT_EQ(0, Count(Index(), "Main Office/2"));
    EXPECT_EQ(1, Count(Index(), "<!-- Router Branch 7 "));
    EXPECT_EQ(1, Count(Page("RouterBranch_7.html"), "Config: Branch 7</H1>"));

    // The same name again changes nothing.
    const std::string before = Index();
    // The page is deleted first, so a rewrite would bring it back. It stays gone, which shows the
    // same name is a no-op.
    testkit::RemoveTree(web + "/RouterBranch_7.html");
    doc.SetConfigurationName("Branch 7");
    EXPECT_FALSE(Exists("RouterBranch_7.html"));
    EXPECT_EQ(before, Index());
}

TEST_F(WebPages, ARouterNameChangeRewritesPageAndRow)
{
    CRouterDoc doc;
    MakeDocument(doc);
    const std::string path = Path("main.wdl");
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    doc.SetPathName(path.c_str(), FALSE);

    doc.SetRouterName("edge-1");
    EXPECT_STREQ("edge-1", doc.m_pGeneral->m_strRouterName);
    EXPECT_EQ(1, Count(Index(), ">Router edge-1</a>"));
    EXPECT_EQ(0, Count(Index(), "hq-gw"));
    EXPECT_EQ(1, Count(Page("RouterMain_Office_2.html"), "<H1>Router: edge-1<BR>"));
    // Still one End marker, so the row was replaced, not added.
    EXPECT_EQ(1, Count(Index(), "<!-- End-->"));
}

TEST_F(WebPages, RemovingTakesOutTheRowAndThePage)
{
    CRouterDoc doc;
    MakeDocument(doc);
    const std::string path = Path("main.wdl");
    // Captured before the save, so equality below shows removal restores the index exactly.
    const std::string empty = Index();
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    doc.RemoveWebPages("Main Office/2", path.c_str());
    EXPECT_FALSE(Exists("RouterMain_Office_2.html"));
    // The untouched lines come back with the index page's own line ends.
    EXPECT_EQ(empty, Index());
}

// A new or copied configuration has no page yet: taking out its pages is no
// error, and a page that cannot be deleted still is one.
TEST_F(WebPages, RemovingPagesThatWereNeverWrittenIsNoError)
{
    CRouterDoc doc;
    MakeDocument(doc);
    const std::string empty = Index();
    doc.RemoveWebPages("Main Office/2", Path("main.wdl").c_str());
    EXPECT_EQ(empty, Index());
    EXPECT_TRUE(prompter.Texts().empty());

    // A directory with content where the page would be cannot be deleted, so the error is
    // reported.
    std::filesystem::create_directories(web + "/RouterMain_Office_2.html/inside");
    doc.RemoveWebPages("Main Office/2", Path("main.wdl").c_str());
    EXPECT_EQ(std::vector<std::string>{"Error deleting router from web pages"}, prompter.Texts());
}

TEST_F(WebPages, AnIndexWithoutTheBodyMarkerGetsNoNewRow)
{
    testkit::WriteFileBytes(web + "/Tollwise.html", "<HTML>\r\n<BODY>\r\n</BODY>\r\n</HTML>\r\n");
    CRouterDoc doc;
    MakeDocument(doc);
    const std::string path = Path("main.wdl");
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    // Without the body marker, no row is added, and no message is shown.
    EXPECT_EQ("<HTML>\r\n<BODY>\r\n</BODY>\r\n</HTML>\r\n", Index());

    // A row that exists is still replaced in place.
    testkit::WriteFileBytes(web + "/Tollwise.html", "<TABLE>\r\n<!-- Router Main Office/2 " + path +
                                                        " -->\r\nold\r\n<!-- End-->\r\n</TABLE>\r\n");
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    EXPECT_EQ(0, Count(Index(), "old"));
    EXPECT_EQ(1, Count(Index(), "<TD>Main Office/2</TD>"));
    // The existing row is rewritten where it was, straight after "<TABLE>\r\n".
    EXPECT_EQ(0u, Index().find("<TABLE>\r\n<!-- Router Main Office/2 "));
    EXPECT_TRUE(prompter.Texts().empty());
}

TEST_F(WebPages, ARowWithoutItsEndLeavesTheIndexUnchanged)
{
    CRouterDoc doc;
    MakeDocument(doc);
    const std::string path = Path("main.wdl");
    const std::string broken = "<TABLE>\r\n<!-- Router Main Office/2 " + path +
                               " -->\r\n<TR>\r\n<!-- Tollwise Body-->\r\n</TABLE>\r\n";
    testkit::WriteFileBytes(web + "/Tollwise.html", broken);
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str())); // the document is still saved
    // A row marker with no End makes the update fail as a whole: the index and temporary file are
    // untouched, and one stop-icon message appears.
    EXPECT_EQ(broken, Index());
    EXPECT_FALSE(Exists("Tollwise.new"));
    ASSERT_EQ(1u, prompter.Messages().size());
    EXPECT_EQ(kError, prompter.Texts()[0]);
    EXPECT_EQ(static_cast<UINT>(MB_ICONSTOP), prompter.Messages()[0].type & MB_ICONMASK);

    prompter.Clear();
    doc.RemoveWebPages("Main Office/2", path.c_str());
    EXPECT_EQ(broken, Index());
    EXPECT_EQ(std::vector<std::string>{"Error deleting router from web pages"}, prompter.Texts());
}

TEST_F(WebPages, AMissingTemplateOrIndexIsReported)
{
    CRouterDoc doc;
    MakeDocument(doc);
    // No index page: kError is shown and no temporary file is left.
    testkit::RemoveTree(web + "/Tollwise.html");
    ASSERT_TRUE(doc.OnSaveDocument(Path("main.wdl").c_str()));
    EXPECT_EQ(std::vector<std::string>{kError}, prompter.Texts());
    EXPECT_FALSE(Exists("Tollwise.new"));

    prompter.Clear();
    testkit::RemoveTree(web + "/RouterMain_Office_2.html");
    // No template and no existing page: kError is shown and no page is written.
    testkit::RemoveTree(web + "/router.template");
    ASSERT_TRUE(doc.OnSaveDocument(Path("main.wdl").c_str()));
    EXPECT_EQ(std::vector<std::string>{kError}, prompter.Texts());
    EXPECT_FALSE(Exists("RouterMain_Office_2.html"));
}

TEST_F(WebPages, NamesWithMarkupCharactersAreEscaped)
{
    CRouterDoc doc;
    MakeDocument(doc, "R&D <lab> \"2\"");
    doc.m_pGeneral->m_strRouterName = "a<b>&c";
    const std::string path = Path("lab.wdl");
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    // A second save must find the escaped marker of its own row, so the count stays at 1.
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    const std::string index = Index();
    EXPECT_EQ(1, Count(index, "<!-- Router R&amp;D &lt;lab&gt; &quot;2&quot; "));
    EXPECT_EQ(1, Count(index, "<TD>R&amp;D &lt;lab&gt; &quot;2&quot;</TD>"));
    EXPECT_EQ(1, Count(index, ">Router a&lt;b&gt;&amp;c</a>"));
    EXPECT_EQ(0, Count(index, "<lab>"));
    // Safe name: '&', '<', '>', '"' and each space become '_', giving "R_D__lab___2_".
    const std::string page = Page("RouterR_D__lab___2_.html");
    EXPECT_EQ(1,
              Count(page, "<H1>Router: a&lt;b&gt;&amp;c<BR>Config: R&amp;D &lt;lab&gt; &quot;2&quot;</H1>"));
    ExpectTidy("Tollwise.html");
    ExpectTidy("RouterR_D__lab___2_.html");

    // Removal with the document's own name clears every escaped occurrence.
    doc.RemoveWebPages(doc.m_strConfigurationName, path.c_str());
    EXPECT_EQ(0, Count(Index(), "lab"));
}

TEST_F(WebPages, ApostrophesAreEscapedForSingleQuotedAttributes)
{
    CRouterDoc doc;
    MakeDocument(doc, "Pat's office");
    doc.m_pGeneral->m_strRouterName = "o'hare";
    const std::string path = Path("pat.wdl");
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    const std::string index = Index();
    // Apostrophes become &#39;, so the index holds no raw apostrophe.
    EXPECT_EQ(1, Count(index, "<!-- Router Pat&#39;s office "));
    EXPECT_EQ(1, Count(index, "<TD>Pat&#39;s office</TD>"));
    EXPECT_EQ(1, Count(index, ">Router o&#39;hare</a>"));
    EXPECT_EQ(0, Count(index, "'"));
    EXPECT_EQ(
        1, Count(Page("RouterPat_s_office.html"), "<H1>Router: o&#39;hare<BR>Config: Pat&#39;s office</H1>"));
    ExpectTidy("Tollwise.html");

    doc.RemoveWebPages(doc.m_strConfigurationName, path.c_str());
    EXPECT_EQ(0, Count(Index(), "Pat"));
}

TEST_F(WebPages, WithoutTheFeatureOrTheDirectoryNothingIsTouched)
{
    const std::string index = Index();
    CRouterDoc doc;
    MakeDocument(doc);
    doc.m_strLicenceType = "NO_SUCH_LICENCE";
    ASSERT_FALSE(doc.IsTollwiseSupported());
    ASSERT_TRUE(doc.OnSaveDocument(Path("main.wdl").c_str()));
    doc.SetPathName(Path("main.wdl").c_str(), FALSE);
    doc.SetRouterName("x");
    doc.SetConfigurationName("y");
    doc.RemoveWebPages("y", Path("main.wdl").c_str());
    EXPECT_EQ(index, Index());
    // Only the two files copied in SetUp are in the directory.
    EXPECT_EQ(2,
              std::distance(std::filesystem::directory_iterator(web), std::filesystem::directory_iterator()));

    doc.m_strLicenceType = "FULL";
    // With the feature back on but an empty directory setting, saving changes nothing and shows
    // nothing.
    testkit::TemporaryInstall::SetMachineString(AMBREL_SNMP_KEY, AMBREL_WEB_DIRECTORY_VALUE, "");
    ASSERT_TRUE(doc.OnSaveDocument(Path("main.wdl").c_str()));
    EXPECT_EQ(index, Index());
    EXPECT_TRUE(prompter.Texts().empty());
}

TEST_F(WebPages, TheRowShowsLoadabilityAndTheCurrentFlag)
{
    CRouterDoc doc;
    MakeDocument(doc);
    const std::string path = Path("main.wdl");
    ASSERT_FALSE(doc.IsLoadable());
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    // A new document is not loadable, and its row shows notload.gif.
    EXPECT_EQ(1, Count(Index(), "notload.gif\"></TD>"));

    doc.m_pGeneral->m_bValid = TRUE;
    doc.m_PlugHoleArray.m_bInterfacesDone = TRUE;
    // A valid general model plus finished interfaces make the document loadable. After that, the
    // row's image follows m_bCurrent: notcur.gif, then iscurr.gif.
    ASSERT_TRUE(doc.IsLoadable());
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    EXPECT_EQ(1, Count(Index(), "<TD><img src=\"notcur.gif\"></TD>"));
    doc.m_bCurrent = TRUE;
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    EXPECT_EQ(1, Count(Index(), "<TD><img src=\"iscurr.gif\"></TD>"));
}
