// The script compiler: logical lines and their commands, the verbs and labels
// made, and the messages with their levels and line numbers; includes from a
// temporary directory; the kept fuzz seeds.
#include "ambrel/sessions/fuzz/compile_fuzz.h"
#include "ambrel/sessions/scriptengine.h"
#include "ambrel/sessions/verbbase.h"
#include "testing/files.h"
#include "testing/fuzz_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The display and end hooks do nothing here. Each state number passed to UpdateStateText is kept,
// so a test can check which states a compile reports.
class CCompileEngine : public CTelnetScriptEngine
{
public:
    void DisplayReceivedText(const char*, int) override {}
    void UpdateStateText(int nState, const CString&) override { states.push_back(nState); }
    void OnScriptEnd(BOOL) override {}
    std::vector<int> states;
};

// "KEYWORD|arg1|arg2..." with the empty arguments at the end left out, for
// every logical line.
std::vector<std::string> SplitLines(CTelnetScriptEngine& engine, const std::string& script)
{
    std::vector<std::string> lines;
    const CString text(script.data(), static_cast<int>(script.size()));
    int position = 0;
    int lineNumber = 1;
    CString line;
    // ScanLine returns 1 while it produced a logical line, and it advances position and lineNumber
    // itself.
    while (engine.ScanLine(text, line, position, lineNumber) == 1)
    {
        CString keyword;
        CString args[9];
        // In the case table, seven arguments after the keyword still split, while eight make
        // SplitCommand fail.
        if (engine.SplitCommand(line, lineNumber, keyword, args[0], args[1], args[2], args[3], args[4],
                                args[5], args[6], args[7], args[8]) == 0)
        {
            // After a failed split the scan position can no longer be trusted, so the marker ends
            // the list.
            lines.push_back("(split failed)");
            break;
        }
        int last = 8;
        // Only trailing empty arguments are dropped. "{pause,}" becomes "PAUSE", but "MSG|5||x"
        // keeps its empty middle argument.
        while (last >= 0 && args[last].IsEmpty())
            --last;
        std::string joined = static_cast<LPCTSTR>(keyword);
        for (int i = 0; i <= last; ++i)
            joined +=
                "|" + std::string(static_cast<LPCTSTR>(args[i]), static_cast<size_t>(args[i].GetLength()));
        lines.push_back(joined);
    }
    return lines;
}

std::string Describe(CVerbBase* verb)
{
    auto* send = dynamic_cast<CVerbSEND*>(verb);
    // CVerbSENDINTERNAL passes the CVerbSEND cast, so it is kept out here and described by its
    // class name instead.
    if (send != nullptr && dynamic_cast<CVerbSENDINTERNAL*>(verb) == nullptr)
        return "SEND:" + std::string(static_cast<LPCTSTR>(send->m_strSend), send->m_strSend.GetLength());
    if (auto* label = dynamic_cast<CVerbLABEL*>(verb))
        return "LABEL:" + std::string(label->m_strLabel);
    if (auto* jump = dynamic_cast<CVerbGOTO*>(verb))
        return "GOTO:" + std::string(jump->m_strLabel);
    if (auto* pause = dynamic_cast<CVerbPAUSE*>(verb))
        return "PAUSE:" + std::to_string(pause->m_nPause);
    if (auto* gap = dynamic_cast<CVerbGAPTIME*>(verb))
        return "GAPTIME:" + std::to_string(gap->m_nGapTime);
    if (auto* message = dynamic_cast<CVerbMESSAGE*>(verb))
        return "MSG:" + std::to_string(message->m_nType) + ":" + std::string(message->m_strLabel) + ":" +
               std::string(message->GetText());
    // Verbs with no field of interest appear under their runtime class name, for example
    // "CVerbCONNECT".
    return verb->GetRuntimeClass()->m_lpszClassName;
}

std::vector<std::string> Verbs(const CTelnetScriptEngine& engine)
{
    std::vector<std::string> verbs;
    for (CVerbBase* verb : engine.GetVerbs())
        verbs.push_back(Describe(verb));
    return verbs;
}

// "level text" for every message.
std::vector<std::string> Messages(CTelnetScriptEngine& engine)
{
    std::vector<std::string> messages;
    CErrorList& list = engine.GetErrorList();
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        messages.push_back(std::to_string(list.GetErrorAt(i)->GetErrLev()) + " " +
                           std::string(list.GetErrorAt(i)->GetMsg()));
    return messages;
}

std::string Pad(const std::string& text)
{
    // Message texts end with the offending line padded with blanks to 20 characters. "{FOO}" gets
    // 15 blanks, while longer lines are left as they are.
    return text.size() >= 20 ? text : text + std::string(20 - text.size(), ' ');
}

const std::string kUnrecognised = "Script line %d in test.scp contains a command directive that has an "
                                  "unrecognised keyword : ";
const std::string kInvalid = "Script line %d in test.scp contains a command directive that has missing or "
                             "invalid parameters : ";

std::string At(std::string text, int line)
{
    // Only the first "%d" is replaced with the line number.
    text.replace(text.find("%d"), 2, std::to_string(line));
    return text;
}

// One script with what it should give: the split logical lines, the CompileScript result, the
// verbs made and the messages as "level text".
struct CompileCase
{
    const char* name;
    std::string script;
    std::vector<std::string> lines;
    BOOL result;
    std::vector<std::string> verbs;
    std::vector<std::string> messages;
};

TEST(ScriptCompiler, CompilesEachCaseOfTheLanguage)
{
    // The table shows that level-1 messages, such as an unclosed brace, a bare closing brace or a
    // LABEL without a valid name, make the result FALSE. Level-2 and level-3 messages, such as an
    // unknown keyword, leave it TRUE. Plain text becomes SEND verbs ending in CR, keywords and
    // labels are upper-cased, and CALL and KBENABLE are split but make no verb.
    const CompileCase cases[] = {
        {"escaped comma",
         "{SEND,a{,}b}\r\nx{,}y\r\n",
         {"SEND|a|b", "SEND|x,y\r"},
         TRUE,
         {"SEND:a", "SEND:x,y\r"},
         {}},
        {"blanks belong to arguments", "{SEND, a {,} b }\r\n", {"SEND| a | b "}, TRUE, {"SEND: a "}, {}},
        {"command then line end",
         "{CONNECT,10000,ScriptFail}\r\n{FOO}\r\n",
         {"CONNECT|10000|ScriptFail", "FOO"},
         TRUE,
         {"CVerbCONNECT"},
         {"2 " + At(kUnrecognised, 2) + Pad("{FOO}")}},
        {"label forms",
         "{:start}\r\nx\r\n{LABEL,Start}\r\n",
         {"LABEL|start", "SEND|x\r", "LABEL|Start"},
         FALSE,
         {"LABEL:START", "SEND:x\r"},
         {"1 " + At(kInvalid, 3) + Pad("{LABEL,Start}")}},
        {"keywords upper-cased",
         "{goto,Far}\r\n{gaptime,50}\r\n{pause,}\r\n",
         {"GOTO|Far", "GAPTIME|50", "PAUSE"},
         TRUE,
         {"GOTO:FAR", "GAPTIME:50", "PAUSE:0"},
         {}},
        {"call is not a verb",
         "{call,x}\r\n",
         {"CALL|x"},
         TRUE,
         {},
         {"2 " + At(kUnrecognised, 1) + Pad("{call,x}")}},
        {"short text", "ab", {"SEND|ab"}, TRUE, {}, {}},
        {"one character", "a", {}, TRUE, {}, {}},
        {"blanks before a command",
         "  {PAUSE,1000}\r\n",
         {"SEND|  ", "PAUSE|1000"},
         TRUE,
         {"SEND:  ", "PAUSE:1000"},
         {}},
        {"comment joins lines", "abc{!note}\r\ndef\r\n", {"SEND|abcdef\r"}, TRUE, {"SEND:abcdef\r"}, {}},
        {"join",
         "one{-}\r\ntwo\r\nthree{-} \r\n",
         {"SEND|onetwo\r", "SEND|three \r"},
         TRUE,
         {"SEND:onetwo\r", "SEND:three \r"},
         {}},
        {"seven arguments",
         "{A,1,2,3,4,5,6,7}\r\n",
         {"A|1|2|3|4|5|6|7"},
         TRUE,
         {},
         {"2 " + At(kUnrecognised, 1) + Pad("{A,1,2,3,4,5,6,7}")}},
        {"eight arguments",
         "{A,1,2,3,4,5,6,7,8}\r\n",
         {"(split failed)"},
         FALSE,
         {},
         {"1 Script line 1 contains a command directive that has no  content or is invalid. : "
          "{A,1,2,3,4,5,6,7,8} "}},
        {"control escape",
         "{SEND,abc{^M}}\r\n{SEND,x^J}\r\n",
         {"SEND|abc\r", "SEND|x^J"},
         TRUE,
         {"SEND:abc\r", "SEND:x\n"},
         {}},
        {"escaped LF in a text line", "{^J}x\r\n", {"SEND|x\r"}, TRUE, {"SEND:x\r"}, {}},
        {"second-level escape", "{{}^M{}}\r\n", {"SEND|\r\r"}, TRUE, {"SEND:\r\r"}, {}},
        {"lone LF",
         "a\nb\r\n",
         {"SEND|ab\r"},
         TRUE,
         {"SEND:ab\r"},
         {"2 Unexpected or invalid control character (\n) found in script line 1 : " + Pad("a")}},
        {"lone CR",
         "\rab\r\n",
         {"SEND|\r", "SEND|ab\r"},
         TRUE,
         {"SEND:\r", "SEND:ab\r"},
         {"3 Script line 1 has carrage return with no line feed in line : " + Pad("")}},
        {"lone CR after text",
         "ab\rcd\r\n",
         {"SEND|ab\r", "SEND|cd\r"},
         TRUE,
         {"SEND:ab\r", "SEND:cd\r"},
         {}},
        {"closing brace alone",
         "}\r\n",
         {},
         FALSE,
         {},
         {"1 Script Line 1 Missing an Opening Brace character in line : " + Pad("")}},
        {"open brace",
         "x\r\n{SEND,x\r\n",
         {"SEND|x\r"},
         FALSE,
         {"SEND:x\r"},
         {"1 Script at line 2 contains open Brace without a corresponding closing brace in line : " +
          Pad("{SEND,x\r")}},
        {"empty braces",
         "{}\r\nab\r\n",
         {"SEND|ab\r"},
         TRUE,
         {"SEND:ab\r"},
         {"2 Script line 1 contains a command directive that has no  content or is invalid. : " + Pad("")}},
        {"unknown escape",
         "{x}ab\r\n",
         {"SEND|ab\r"},
         TRUE,
         {"SEND:ab\r"},
         {"2 Script line 1 contains a command directive that has no  content or is invalid. : " +
          Pad("{x}")}},
        {"text around a command",
         "abc{PAUSE,1}def\r\n",
         {"SEND|abc", "PAUSE|1", "SEND|def\r"},
         TRUE,
         {"SEND:abc", "PAUSE:1", "SEND:def\r"},
         {}},
        {"unexpected end",
         "ab\r\n{S",
         {"SEND|ab\r"},
         TRUE,
         {"SEND:ab\r"},
         {"2 Unexpected end of script data at line 2. : " + Pad("")}},
        {"blank line sends CR",
         "\r\n\r\n{FOO}\r\n",
         {"SEND|\r", "SEND|\r", "FOO"},
         TRUE,
         {"SEND:\r", "SEND:\r"},
         {"2 " + At(kUnrecognised, 3) + Pad("{FOO}")}},
        {"messages",
         "{MSG,5,,x}\r\n{MSG,1004,,x}\r\n{MSG,1004,go,Log in}\r\n{MSG,1,,\\tA\\\\nB\\q}\r\n",
         {"MSG|5||x", "MSG|1004||x", "MSG|1004|go|Log in", "MSG|1||\\tA\\\\nB\\q"},
         TRUE,
         {"MSG:1004:GO:Log in", "MSG:1::\tA\\nB\\q"},
         {"2 " + At(kInvalid, 1) + Pad("{MSG,5,,x}"), "2 " + At(kInvalid, 2) + Pad("{MSG,1004,,x}")}},
        {"message without text",
         "{MSG,1,,}\r\n{MSG,,,x}\r\n",
         {"MSG|1", "MSG|||x"},
         TRUE,
         {},
         {"2 " + At(kInvalid, 1) + Pad("{MSG,1,,}"), "2 " + At(kInvalid, 2) + Pad("{MSG,,,x}")}},
        {"goto needs a label",
         "{GOTO}\r\n{LABEL}\r\n",
         {"GOTO", "LABEL"},
         FALSE,
         {},
         {"2 " + At(kInvalid, 1) + Pad("{GOTO}"), "1 " + At(kInvalid, 2) + Pad("{LABEL}")}},
        {"every verb keyword",
         "{WAITFOR,1,a,b}{ACTNLIST,1}{RETURN}{PING,1}{CLOSE}{DISCONNECT}{LOGIN}"
         "{EXT_DISCONNECT}{END}{SEND_ID,a,11,b}{KBENABLE}\r\n",
         {"WAITFOR|1|a|b", "ACTNLIST|1", "RETURN", "PING|1", "CLOSE", "DISCONNECT", "LOGIN", "EXT_DISCONNECT",
          "END", "SEND_ID|a|11|b", "KBENABLE"},
         TRUE,
         {"CVerbWAITFOR", "CVerbACTLIST", "CVerbRETURN", "CVerbPING", "CVerbCLOSE", "CVerbCLOSE",
          "CVerbLOGIN", "CVerbWAITFORCLOSE", "CVerbEND", "CVerbSENDINTERNAL"},
         {"2 " + At(kUnrecognised, 1) + Pad("{KBENABLE}")}},
    };
    for (const CompileCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Splitting uses its own engine, so the scan cannot change the state of the compile
        // checked next.
        CCompileEngine splitter;
        EXPECT_EQ(SplitLines(splitter, c.script), c.lines);
        CCompileEngine engine;
        EXPECT_EQ(
            engine.CompileScript(CString(c.script.data(), static_cast<int>(c.script.size())), "test.scp"),
            c.result);
        EXPECT_EQ(Verbs(engine), c.verbs);
        EXPECT_EQ(Messages(engine), c.messages);
        if (!c.messages.empty())
        {
            // The error list's title is checked only when there are messages.
            EXPECT_STREQ(engine.GetErrorList().GetTitle(), "Script Handler Error");
        }
        // The script text is kept only after a successful compile of a non-empty script. The
        // one-character case is TRUE and keeps its text even though it makes no verb.
        EXPECT_EQ(engine.GetScriptText().IsEmpty(), !c.result || c.script.size() == 0);
    }
}

TEST(ScriptCompiler, LabelsRecordTheIndexOfTheirVerb)
{
    CCompileEngine engine;
    // The verbs are SEND x, LABEL one, SEND y, LABEL two and GOTO. Each label records the index of
    // its own LABEL verb, 1 and 3.
    ASSERT_TRUE(engine.CompileScript("x\r\n{:one}\r\ny\r\n{LABEL,two}\r\n{GOTO,one}\r\n", "test.scp"));
    ASSERT_EQ(engine.GetLabels().size(), 2u);
    EXPECT_EQ(engine.GetLabels()[0].nIndex, 1);
    EXPECT_EQ(engine.GetLabels()[1].nIndex, 3);
    // Label lookup ignores case: "Two" finds TWO and moves the position to 3. An unknown label
    // returns false and leaves the position where it was.
    EXPECT_TRUE(engine.GotoLabel("Two"));
    EXPECT_EQ(engine.GetPosition(), 3);
    EXPECT_FALSE(engine.GotoLabel("three"));
    EXPECT_EQ(engine.GetPosition(), 3);
    // Compiling shows PARSING and leaves the engine running its script.
    EXPECT_EQ(engine.states, std::vector<int>{SCRIPT_STATE_PARSING});
    EXPECT_EQ(engine.GetMode(), SCRIPT_MODE_RUNNING);
}

// Each test gets its own temporary directory for the include files it writes.
class ScriptIncludes : public ::testing::Test
{
protected:
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = directory / name;
        testkit::WriteFileBytes(path, text);
        return path;
    }

    testkit::TemporaryDirectory directory{"scriptincludes"};
};

TEST_F(ScriptIncludes, IncludedVerbsTakeThePlaceOfTheIncludeLine)
{
    // Lines of a file written with LF alone are read as CR LF.
    const std::string inner = Write("inner.scp", "two\n{:inner}\n");
    CCompileEngine engine;
    // The INDIRECT form accepts blanks around the path. The "@" form points at a file that does
    // not exist.
    const std::string script = "one\r\n{INDIRECT, " + inner + " }\r\n{@" + inner + "x}\r\nthree\r\n";
    // The failed include is a level-1 message, so the result is FALSE, yet the verbs from every
    // other line are still made.
    EXPECT_FALSE(engine.CompileScript(script.c_str(), "main.scp"));
    EXPECT_EQ(Verbs(engine),
              (std::vector<std::string>{"SEND:one\r", "SEND:two\r", "LABEL:INNER", "SEND:three\r"}));
    ASSERT_EQ(engine.GetLabels().size(), 1u);
    // The included label's index counts in the whole verb list: one and two come before it, so it
    // is 2.
    EXPECT_EQ(engine.GetLabels()[0].nIndex, 2);
    EXPECT_EQ(
        Messages(engine),
        std::vector<std::string>{"1 When processing, main.scp could not open include file " + inner + "x."});
}

TEST_F(ScriptIncludes, AFileIncludingItselfIsRefusedAtTheTenthLevel)
{
    const std::string path = directory / "self.scp";
    // The file sends x and then includes itself, so every nested compile goes one level deeper.
    Write("self.scp", "x\r\n{@" + path + "}\r\n");
    CCompileEngine engine;
    EXPECT_TRUE(engine.CompileScript(("{@" + path + "}\r\ny\r\n").c_str(), "main.scp"));
    // Nine nested compiles each send x; the tenth include is refused.
    std::vector<std::string> expected(9, "SEND:x\r");
    expected.push_back("SEND:y\r");
    EXPECT_EQ(Verbs(engine), expected);
    EXPECT_EQ(Messages(engine),
              std::vector<std::string>{"2 Include files are nested too deeply. Include command in "
                                       "file " +
                                       path + " for " + path + " was disabled."});
    // Once the compile is over, the include depth is back to zero.
    EXPECT_EQ(engine.GetIncludeDepth(), 0);
}

TEST_F(ScriptIncludes, AFailingIncludeEndsTheCompilation)
{
    const std::string bad = Write("bad.scp", "}\r\n");
    CCompileEngine engine;
    // The included file has a bare closing brace, a level-1 error. It stops the whole compile, so
    // even "after" makes no verb.
    EXPECT_FALSE(engine.CompileScript(("{@" + bad + "}\r\nafter\r\n").c_str(), "main.scp"));
    EXPECT_TRUE(engine.GetVerbs().empty());
    // A directory or a device is no script.
    CCompileEngine other;
    // A device and a directory are both refused as include files.
    EXPECT_FALSE(other.CompileScript("{@/dev/zero}\r\n", "main.scp"));
    EXPECT_FALSE(other.CompileScript(("{@" + directory.Path() + "}\r\n").c_str(), "main.scp"));
}

TEST(ScriptCompiler, EveryKeptFuzzSeedCompilesSoundly)
{
    const auto seeds = fuzzkit::Seeds(SESSIONS_FUZZ_SEEDS);
    // At least five seeds must be found, so an empty or wrong seed directory cannot pass
    // unnoticed.
    EXPECT_GE(seeds.size(), 5u);
    for (const auto& [name, bytes] : seeds)
    {
        SCOPED_TRACE(name);
        // FuzzCompileScript returns 0 for every kept seed.
        EXPECT_EQ(FuzzCompileScript(bytes.data(), bytes.size()), 0);
    }
}
} // namespace
