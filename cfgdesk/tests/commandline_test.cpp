#include "cfgdesk/commandline.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> Words(CCfgdeskCommandLineInfo& info)
{
    std::vector<std::string> words;
    CString word;
    for (BOOL more = info.GetFirstWord(word); more; more = info.GetNextWord(word))
        words.emplace_back(word);
    return words;
}

struct LineCase
{
    const char* line;
    std::vector<std::string> words;
    const char* ipAddress;
    const char* userName;
    const char* password;
    BOOL bootp;
    BOOL tftp;
    BOOL registerOnly;
};

TEST(CommandLineTest, EachLineGivesItsWordsSwitchesAndFlags)
{
    const LineCase cases[] = {
        {"", {}, "", "", "", TRUE, TRUE, FALSE},
        {"   ", {}, "", "", "", TRUE, TRUE, FALSE},
        {"/I10.1.1.1", {}, "10.1.1.1", "", "", TRUE, TRUE, FALSE},
        {"  /i10.1.1.1  ", {}, "10.1.1.1", "", "", TRUE, TRUE, FALSE},
        // The values of /U /P /I keep their case.
        {"/UAdmin /PSecRet", {}, "", "Admin", "SecRet", TRUE, TRUE, FALSE},
        {"/uadmin", {}, "", "admin", "", TRUE, TRUE, FALSE},
        // A quoted path with blanks is one word; words keep their order.
        {"\"C:\\My Routers\\one.wdl\" two",
         {"C:\\My Routers\\one.wdl", "two"},
         "",
         "",
         "",
         TRUE,
         TRUE,
         FALSE},
        {"\"/home/a b/x.wdl\"", {"/home/a b/x.wdl"}, "", "", "", TRUE, TRUE, FALSE},
        // A quote without its end runs to the end of the line.
        {"\"open ended", {"open ended"}, "", "", "", TRUE, TRUE, FALSE},
        {"\"\" /B-", {}, "", "", "", FALSE, TRUE, FALSE},
        {"/C", {}, "", "", "", FALSE, FALSE, FALSE},
        {"/T- /B+", {}, "", "", "", TRUE, FALSE, FALSE},
        // A B switch whose second character is neither + nor - changes nothing.
        {"/BOOTP", {}, "", "", "", TRUE, TRUE, FALSE},
        {"/B", {}, "", "", "", TRUE, TRUE, FALSE},
        // Any switch starting with V registers only.
        {"/Verify", {}, "", "", "", TRUE, TRUE, TRUE},
        // Switches end at the next '/'; a word at a quote.
        {"/B-/T-", {}, "", "", "", FALSE, FALSE, FALSE},
        {"one\"two three\"", {"one", "two three"}, "", "", "", TRUE, TRUE, FALSE},
        // Tabs and line ends are no words.
        {"\tword\r\n", {"word"}, "", "", "", TRUE, TRUE, FALSE},
        {"/ /  /", {}, "", "", "", TRUE, TRUE, FALSE},
        // A word starting with '-' goes to the class library as a flag.
        {"-B- plain", {"plain"}, "", "", "", TRUE, TRUE, FALSE},
        {"/Xunknown word", {"word"}, "", "", "", TRUE, TRUE, FALSE},
    };
    for (const LineCase& c : cases)
    {
        CCfgdeskCommandLineInfo info;
        cfgdesk::ParseCommandLineText(info, c.line);
        EXPECT_EQ(Words(info), c.words) << c.line;
        EXPECT_STREQ(info.GetIPAddress(), c.ipAddress) << c.line;
        EXPECT_STREQ(info.GetUserName(), c.userName) << c.line;
        EXPECT_STREQ(info.GetPassword(), c.password) << c.line;
        EXPECT_EQ(info.m_bBootpEnabled, c.bootp) << c.line;
        EXPECT_EQ(info.m_bTftpEnabled, c.tftp) << c.line;
        EXPECT_EQ(info.m_bRegisterOnly, c.registerOnly) << c.line;
        EXPECT_EQ(info.m_bShowWindow, !c.registerOnly) << c.line;
    }
}

TEST(CommandLineTest, FlagsAndNamesCarryOverToLaterLinesButWordsAndAddressDoNot)
{
    CCfgdeskCommandLineInfo info;
    cfgdesk::ParseCommandLineText(info, "/B- /Uuser /Ppass /I10.0.0.1 \"first\"");
    cfgdesk::ParseCommandLineText(info, "second");
    EXPECT_FALSE(info.m_bBootpEnabled);
    EXPECT_TRUE(info.m_bTftpEnabled);
    EXPECT_STREQ(info.GetUserName(), "user");
    EXPECT_STREQ(info.GetPassword(), "pass");
    EXPECT_STREQ(info.GetIPAddress(), "");
    EXPECT_EQ(Words(info), std::vector<std::string>{"second"});

    cfgdesk::ParseCommandLineText(info, "/B+");
    EXPECT_TRUE(info.m_bBootpEnabled);
    EXPECT_TRUE(Words(info).empty());

    info.Reset();
    EXPECT_STREQ(info.GetUserName(), "");
    EXPECT_TRUE(info.m_bBootpEnabled);
}

TEST(CommandLineTest, StartUpChordsAreSwitchesOfTheirOwn)
{
    CCfgdeskCommandLineInfo info;
    cfgdesk::ParseCommandLineText(info, "/nohalvorn /NOWENDLE");
    EXPECT_TRUE(info.m_bSkipHalvorn);
    EXPECT_TRUE(info.m_bSkipWendle);
    // The whole switch counts: /N alone is the class library's.
    CCfgdeskCommandLineInfo other;
    cfgdesk::ParseCommandLineText(other, "/N /NOWEND");
    EXPECT_FALSE(other.m_bSkipHalvorn);
    EXPECT_FALSE(other.m_bSkipWendle);
}

TEST(CommandLineTest, TheClassLibrarysSwitchesReachItsInfo)
{
    CCfgdeskCommandLineInfo info;
    cfgdesk::ParseCommandLineText(info, "/Automation");
    EXPECT_TRUE(info.m_bRunAutomated);
    CCfgdeskCommandLineInfo embedded;
    cfgdesk::ParseCommandLineText(embedded, "/Embedding");
    EXPECT_TRUE(embedded.m_bRunEmbedded);
}

TEST(CommandLineTest, ArgumentsBecomeSwitchesOrQuotedWords)
{
    testkit::TemporaryDirectory directory;
    std::string existing = directory.Path() + "/catalogue.mdb";
    testkit::WriteFileBytes(existing, "x");
    std::string beside = directory.Path() + "/new.wdl";

    struct Case
    {
        std::vector<std::string> arguments;
        const char* line;
    };
    const Case cases[] = {
        {{}, ""},
        {{"/I10.1.1.1"}, "/I10.1.1.1"},
        {{"-V"}, "/V"},
        {{"-B-", "/T+"}, "/B- /T+"},
        {{"router one.wdl"}, "\"router one.wdl\""},
        // A path that exists, or whose directory exists, is a word.
        {{existing}, ""},
        {{beside}, ""},
        // A directory part of '/' alone does not make a path: /V is a switch.
        {{"/V"}, "/V"},
        {{"/nosuchdir/x"}, "/nosuchdir/x"},
        {{"", "word"}, "\"word\""},
    };
    for (const Case& c : cases)
    {
        std::string expected = c.line;
        if (c.arguments.size() == 1 && (c.arguments[0] == existing || c.arguments[0] == beside))
            expected = "\"" + c.arguments[0] + "\"";
        EXPECT_STREQ(cfgdesk::CommandLineFromArguments(c.arguments), expected.c_str())
            << (c.arguments.empty() ? "" : c.arguments[0]);
    }

    // A relative path is made absolute: the line may run in another process.
    {
        testkit::ScopedCurrentDirectory inside(directory.Path());
        EXPECT_STREQ(cfgdesk::CommandLineFromArguments({"catalogue.mdb"}),
                     ("\"" + directory.Path() + "/catalogue.mdb\"").c_str());
        EXPECT_STREQ(cfgdesk::CommandLineFromArguments({"plain word"}), "\"plain word\"");
    }

    std::vector<std::string> rejected;
    EXPECT_STREQ(cfgdesk::CommandLineFromArguments({"a\"b", "c"}, &rejected), "\"c\"");
    EXPECT_EQ(rejected, std::vector<std::string>{"a\"b"});

    // The line parses back into the same words and switches.
    CCfgdeskCommandLineInfo info;
    cfgdesk::ParseCommandLineText(info, cfgdesk::CommandLineFromArguments({"-U Name", existing, "-B-"}));
    EXPECT_STREQ(info.GetUserName(), "");
    EXPECT_FALSE(info.m_bBootpEnabled);
    EXPECT_EQ(Words(info), (std::vector<std::string>{"Name", existing}));
}
} // namespace
