// The client's command language: tokenizer, parameter splitting, the
// command line rebuilt from arguments, the usage text and the exit status.
#include "cmdlink/commandtable.h"
#include "testing/files.h"

#include <gtest/gtest.h>

namespace
{
// Drives GetNextCommand as a caller would: each call starts at nStart, fills the token and sets
// nStop past it, and nStop becomes the next start.
std::vector<std::pair<std::string, std::string>> Tokens(const char* line)
{
    std::vector<std::pair<std::string, std::string>> tokens;
    CmdlinkToken token;
    int nStart = 0;
    int nStop = 0;
    while (GetNextCommand(line, nStart, token, nStop))
    {
        // A tokenizer that returned true without moving forward would make this loop endless, so
        // each step must advance.
        EXPECT_GT(nStop, nStart) << line;
        nStart = nStop;
        tokens.emplace_back(std::string(token.strKeyword), std::string(token.strParameters));
    }
    return tokens;
}

using TokenList = std::vector<std::pair<std::string, std::string>>;
} // namespace

// Keywords come back upper case ("/load" gives "LOAD"), quotes are removed, "//" turns into a
// comma, empty items between commas stay in the text, anything before the first slash is skipped,
// a slash inside quotes starts no keyword, and a lone "/" yields no token.
TEST(CmdlinkTokenizer, CutsLinesIntoKeywordsAndParameterTexts)
{
    const struct
    {
        const char* line;
        TokenList expected;
    } cases[] = {
        {"", {}},
        {"no slash at all", {}},
        {"/SHOW /LOAD \"Router One\",\"Config A\"", {{"SHOW", ""}, {"LOAD", "Router One,Config A"}}},
        {"/load a//b", {{"LOAD", "a,b"}}},
        {"/load a,,b", {{"LOAD", "a,,b"}}},
        {"/SHOW/LOAD x,y", {{"SHOW", ""}, {"LOAD", "x,y"}}},
        {"/cmd \"/C /T- /B-\"", {{"CMD", "/C /T- /B-"}}},
        {"/HIDE ignored", {{"HIDE", "ignored"}}},
        // Outside quotes blanks in parameters are dropped.
        {"/LOAD a b ,\tc", {{"LOAD", "ab,c"}}},
        {"junk before /show", {{"SHOW", ""}}},
        // A slash after a blank ends an empty keyword: it is yielded and fails the look-up.
        {"/ /LOAD a,b", {{"", ""}, {"LOAD", "a,b"}}},
        {"/", {}},
        {"/Load_Ip 10.1.2.3", {{"LOAD_IP", "10.1.2.3"}}},
        {"/SCRIPT s,'void',i,10.0.0.1,'void'", {{"SCRIPT", "s,'void',i,10.0.0.1,'void'"}}},
        // Two slashes inside a keyword become a comma there.
        {"/LO//AD", {{"LO,AD", ""}}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Tokens(test.line), test.expected) << test.line;
}

// Splitting drops empty pieces, so "a,,b" gives two and ",a," gives one, while blanks inside a
// piece survive ("r 1" stays whole).
TEST(CmdlinkTokenizer, SplitsParametersAtCommasWithoutEmptyPieces)
{
    EXPECT_EQ(SplitParameters("a,,b").size(), 2u);
    EXPECT_EQ(SplitParameters(",a,").size(), 1u);
    EXPECT_TRUE(SplitParameters("").empty());
    std::vector<CString> pieces = SplitParameters("r 1,c 1");
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], "r 1");
    EXPECT_EQ(pieces[1], "c 1");
}

// The look-up runs against the build's variant and answers -1 when the keyword is absent.
// MARKLOADED exists only in cmdlink1's table, and HasWindowKeyword finds /WINDOW in any case but
// not inside quotes.
TEST(CmdlinkTable, KeywordsOfEachBuild)
{
    EXPECT_EQ(FindKeyword(GetCmdlink1Variant(), "MARKLOADED"), KW_MARKLOADED);
    EXPECT_EQ(FindKeyword(GetCmdlink0Variant(), "MARKLOADED"), -1);
    EXPECT_EQ(FindKeyword(GetCmdlink0Variant(), "CMD"), KW_CMD);
    EXPECT_EQ(FindKeyword(GetCmdlink1Variant(), "show"), -1); // the tokenizer makes keywords upper case
    EXPECT_EQ(FindKeyword(GetCmdlink1Variant(), ""), -1);
    EXPECT_TRUE(HasWindowKeyword(GetCmdlink1Variant(), "/show /Window"));
    EXPECT_FALSE(HasWindowKeyword(GetCmdlink1Variant(), "/show \"/WINDOW\""));
}

// The usage text starts with the offending line, then names the build's program and lists each
// keyword with its parameter pattern and a help line. WINDOW comes first for cmdlink1, and
// cmdlink0's text leaves MARKLOADED out.
TEST(CmdlinkTable, UsageListsTheBuildsKeywords)
{
    CString usage1 = FormatUsage(GetCmdlink1Variant(), "/BAD");
    EXPECT_EQ(usage1.Find("/BAD\r\nThe above command supplied had incorrect syntax Try:\r\ncmdlink1  /Arg "
                          "[Param[,Param]]  [/Arg [Param[,Param]]]\r\nWhere the following arguments are "
                          "legal...\r\n\r\nWINDOW   \r\n  Runs the application with a visible window\r\n"),
              0);
    EXPECT_NE(
        usage1.Find("MARKLOADED  %s, %s\r\n  Mark the router (param1) with configuration name (param2) as "
                    "loaded\r\n"),
        -1);
    CString usage0 = FormatUsage(GetCmdlink0Variant(), "");
    EXPECT_NE(usage0.Find("cmdlink0  /Arg"), -1);
    EXPECT_EQ(usage0.Find("MARKLOADED"), -1);
    EXPECT_NE(usage0.Find("CMD  %s\r\n  Provide a new command line for the Router Configurator to use.\r\n"),
              -1);
}

// Arguments are joined with single blanks. A command such as "/show" or "/no/such/directory/x"
// stays bare, while texts with commas or blanks, empty texts, and paths to an existing file or
// into an existing directory are quoted, so a path is read as a parameter and not as a keyword.
TEST(CmdlinkCommandLine, ArgumentsAreRebuiltIntoOneLine)
{
    testkit::TemporaryDirectory directory;
    testkit::WriteFileBytes(directory / "r1.txt", "x");
    const std::string existing = directory / "r1.txt";
    const std::string inExistingDirectory = directory / "r2.srm";
    const struct
    {
        std::vector<std::string> arguments;
        std::string expected;
    } cases[] = {
        {{}, ""},
        {{"/show", "/load", "R1,Main"}, "/show /load \"R1,Main\""},
        {{"/LOAD", "r 1,c 1"}, "/LOAD \"r 1,c 1\""},
        {{"/SHOW/LOAD", "a,b"}, "/SHOW/LOAD \"a,b\""},
        {{"/CONVERT", existing + "," + inExistingDirectory},
         "/CONVERT \"" + existing + "," + inExistingDirectory + "\""},
        // Absolute paths are parameters, not commands.
        {{"/CONVERT", existing, inExistingDirectory},
         "/CONVERT \"" + existing + "\" \"" + inExistingDirectory + "\""},
        {{"/SCRIPT", "a,'void',c"}, "/SCRIPT \"a,'void',c\""},
        {{"/CMD", "/C /T-"}, "/CMD \"/C /T-\""},
        {{"/no/such/directory/x"}, "/no/such/directory/x"},
        {{"/LOAD,x"}, "\"/LOAD,x\""},
        {{""}, "\"\""},
    };
    for (const auto& test : cases)
        EXPECT_EQ(std::string(RebuildCommandLine(test.arguments)), test.expected);
}

// Most result bits pass straight through: unknown keyword 1, parameter count 2, convert 4, edit 8,
// load 0x10, list and script 0xC0 together. An automation failure becomes 0x0C, the same bits as
// convert plus edit, so 0x1C is an automation failure together with a failed load.
TEST(CmdlinkCommandLine, ExitStatusHoldsEveryResultBit)
{
    const struct
    {
        DWORD result;
        int status;
    } cases[] = {
        {0, 0},
        {RESULT_UNKNOWN_KEYWORD, 1},
        {RESULT_PARAMETER_COUNT | RESULT_UNKNOWN_KEYWORD, 3},
        {RESULT_LOAD_FAILED, 0x10},
        {RESULT_LIST_IP_FAILED | RESULT_SCRIPT_FAILED, 0xC0},
        {RESULT_CONVERT_FAILED, 0x04},
        {RESULT_EDIT_FAILED, 0x08},
        {RESULT_AUTOMATION_FAILED, 0x0C},
        {RESULT_AUTOMATION_FAILED | RESULT_LOAD_FAILED, 0x1C},
    };
    for (const auto& test : cases)
        EXPECT_EQ(ExitStatusOfResult(test.result), test.status) << test.result;
}
