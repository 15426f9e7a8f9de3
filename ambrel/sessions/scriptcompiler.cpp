// The script compiler: scanning a script text into logical lines, splitting
// each into a keyword and arguments, and making the verbs.
#include "ambrel/sessions/scriptengine.h"

#include "ambrel/sessions/scriptresource.h"
#include "ambrel/sessions/verbbase.h"

#include <cctype>
#include <string>

namespace
{
// Compile refuses an include once m_nIncludeDepth + 1 reaches this: the top text is depth 0, so
// from depth 9 a further include only gives a warning and is skipped.
constexpr int kMaximumIncludeDepth = 10;
// Fields of a command: the keyword and seven arguments.
constexpr int kCommandFields = 8;

struct VerbKeyword
{
    UINT nKeywordID;
    CVerbBase* (*make)();
};

template <class Verb> CVerbBase* Make()
{
    return new Verb;
}

// The first entry whose keyword text matches wins; DISCONNECT makes the same verb as CLOSE. A
// keyword with no entry here, other than the include keyword, is not known to MakeVerb.
const VerbKeyword kVerbKeywords[] = {
    {IDS_KEYWORD_SEND, Make<CVerbSEND>},
    {IDS_KEYWORD_WAITFOR, Make<CVerbWAITFOR>},
    {IDS_KEYWORD_ACTNLIST, Make<CVerbACTLIST>},
    {IDS_KEYWORD_GAPTIME, Make<CVerbGAPTIME>},
    {IDS_KEYWORD_RETURN, Make<CVerbRETURN>},
    {IDS_KEYWORD_PING, Make<CVerbPING>},
    {IDS_KEYWORD_CLOSE, Make<CVerbCLOSE>},
    {IDS_KEYWORD_DISCONNECT, Make<CVerbCLOSE>},
    {IDS_KEYWORD_CONNECT, Make<CVerbCONNECT>},
    {IDS_KEYWORD_LOGIN, Make<CVerbLOGIN>},
    {IDS_KEYWORD_EXT_DISCONNECT, Make<CVerbWAITFORCLOSE>},
    {IDS_KEYWORD_PAUSE, Make<CVerbPAUSE>},
    {IDS_KEYWORD_MSG, Make<CVerbMESSAGE>},
    {IDS_KEYWORD_END, Make<CVerbEND>},
    {IDS_KEYWORD_GOTO, Make<CVerbGOTO>},
    {IDS_KEYWORD_SEND_ID, Make<CVerbSENDINTERNAL>},
    {IDS_KEYWORD_LABEL, Make<CVerbLABEL>},
};

// Uppercases only a to z, independent of locale; other bytes, including those from 0x80, come back
// unchanged.
char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
} // namespace

// Logs whatever m_strErrorText holds, so each caller formats that text first.
void CTelnetScriptEngine::AddError(int level)
{
    m_ErrorList.Add(m_strErrorText, static_cast<CErrorOb::Level>(level));
}

// The include keyword counts as known but makes no verb, so callers test bInclude before using the
// result; a returned verb is new and owned by the caller until stored in m_Verbs.
CVerbBase* CTelnetScriptEngine::MakeVerb(const CString& keyword, BOOL& bKnown, BOOL& bInclude) const
{
    bKnown = FALSE;
    bInclude = keyword == Keyword(IDS_KEYWORD_INDIRECT);
    if (bInclude)
    {
        bKnown = TRUE;
        return NULL;
    }
    for (const VerbKeyword& entry : kVerbKeywords)
        if (keyword == Keyword(entry.nKeywordID))
        {
            bKnown = TRUE;
            return entry.make();
        }
    return NULL;
}

// Starts from an empty error list and script and puts the engine into running mode before
// compiling, so a failing caller restores the mode itself, as RunScriptFile does. Messages are
// shown even after success, and the text is kept only on success.
BOOL CTelnetScriptEngine::CompileScript(const CString& text, const CString& name)
{
    m_ErrorList.ClearAll();
    ClearScript();
    m_nMode = SCRIPT_MODE_RUNNING;
    m_strErrorText.Empty();
    ShowState(SCRIPT_STATE_PARSING);
    m_nIncludeDepth = 0;
    const BOOL result = Compile(text, name);
    if (m_ErrorList.GetSize() > 0)
    {
        m_ErrorList.SetTitle(SessionString(IDS_SCRIPT_HANDLER_ERROR));
        ShowCompileErrors();
    }
    if (result)
        m_strScriptText = text;
    return result;
}

// A scanner failure ends this text with FALSE; a split failure or a failing included file returns
// FALSE at once, leaving the rest uncompiled; an unreadable include, a failing extra-commands text
// or an invalid label only mark the result FALSE, and unknown keywords or other invalid verbs are
// warnings that drop the line.
BOOL CTelnetScriptEngine::Compile(const CString& text, const CString& name)
{
    // Texts of at most two characters compile to nothing and succeed, which also covers an empty
    // extra-commands text.
    if (text.GetLength() <= 2)
        return TRUE;
    BOOL result = TRUE;
    int lineNumber = 1;
    int position = 0;
    CString line;
    for (;;)
    {
        const int scanned = ScanLine(text, line, position, lineNumber);
        if (scanned == 0)
            break;
        if (scanned < 0)
        {
            result = FALSE;
            break;
        }
        // ScanLine has set m_nLogicalLineStart to the physical line where the logical line began,
        // which messages quote instead of the current line counter.
        const int lineOfCommand = m_nLogicalLineStart;
        CString keyword;
        // SplitCommand fills the keyword and seven arguments, so args[7] and args[8] reach SetVerb
        // empty.
        CString args[9];
        if (SplitCommand(line, lineOfCommand, keyword, args[0], args[1], args[2], args[3], args[4], args[5],
                         args[6], args[7], args[8]) == 0)
            return FALSE;

        BOOL known = FALSE;
        BOOL include = FALSE;
        CVerbBase* verb = MakeVerb(keyword, known, include);
        if (include)
        {
            CString includeName = args[0];
            includeName.Trim();
            if (m_nIncludeDepth + 1 >= kMaximumIncludeDepth)
            {
                m_strErrorText.Format(SessionString(IDS_INCLUDE_TOO_DEEP), static_cast<LPCTSTR>(name),
                                      static_cast<LPCTSTR>(includeName));
                AddError(CErrorOb::Warning);
                continue;
            }
            // This include name compiles the document's extra commands rather than a file; without
            // a document the text is empty and compiles to nothing.
            if (includeName == "<1>")
            {
                CString extra;
                if (!GetExtraCommandsText(extra))
                    extra.Empty();
                ++m_nIncludeDepth;
                const BOOL compiled = Compile(extra, SessionString(IDS_EXTRA_SCRIPT_DATA));
                --m_nIncludeDepth;
                if (!compiled)
                    result = FALSE;
                continue;
            }
            CString included;
            if (!ReadScriptFile(includeName, included))
            {
                m_strErrorText.Format(SessionString(IDS_INCLUDE_NOT_OPENED), static_cast<LPCTSTR>(name),
                                      static_cast<LPCTSTR>(includeName));
                AddError(CErrorOb::Error);
                result = FALSE;
                continue;
            }
            ++m_nIncludeDepth;
            const BOOL compiled = Compile(included, includeName);
            --m_nIncludeDepth;
            if (!compiled)
                return FALSE;
            continue;
        }
        if (!known)
        {
            m_strErrorText.Format(SessionString(IDS_UNRECOGNISED_KEYWORD), lineOfCommand,
                                  static_cast<LPCTSTR>(name), static_cast<LPCTSTR>(line.Left(450)));
            AddError(CErrorOb::Warning);
            continue;
        }
        const BOOL isLabel = keyword == Keyword(IDS_KEYWORD_LABEL);
        if (verb->SetVerb(this, keyword, args[0], args[1], args[2], args[3], args[4], args[5], args[6],
                          args[7], args[8]))
        {
            m_Verbs.push_back(verb);
            // A LABEL verb's SetVerb may append a record naming itself with index -1; only such a
            // record gets the verb's position, e.g. 3 when three verbs were stored before it,
            // which is the index GotoLabel jumps to.
            if (isLabel && !m_Labels.empty() && m_Labels.back().pVerb == verb && m_Labels.back().nIndex == -1)
                m_Labels.back().nIndex = static_cast<int>(m_Verbs.size()) - 1;
            continue;
        }
        m_strErrorText.Format(SessionString(IDS_INVALID_PARAMETERS), lineOfCommand,
                              static_cast<LPCTSTR>(name), static_cast<LPCTSTR>(line.Left(500)));
        // A label that cannot be set fails the whole compile; other verbs only give a warning.
        // Either way the verb was not stored, so it is deleted here.
        AddError(isLabel ? CErrorOb::Error : CErrorOb::Warning);
        if (isLabel)
            result = FALSE;
        delete verb;
    }
    return result;
}

// Reads one logical line from position: 1 with the line, 0 when the rest holds no content (fewer
// than two characters left counts as such), -1 after a reported brace error. position and
// lineNumber are advanced past what was read.
int CTelnetScriptEngine::ScanLine(const CString& text, CString& line, int& position, int& lineNumber)
{
    line.Empty();
    const int length = text.GetLength();
    if (position + 1 >= length)
        return 0;

    std::string out;
    // inCommand: inside braces; commandContent: the braces held something; textSeen: text outside
    // braces came first; join: a {-} waits to swallow the next line end.
    bool inCommand = false;
    bool commandContent = false;
    bool textSeen = false;
    bool join = false;
    bool started = false; // something was put into the line
    int pos = position;
    m_nLogicalLineStart = lineNumber;

    auto report = [&](UINT id, int level)
    {
        m_strErrorText.Format(SessionString(id), lineNumber, out.c_str());
        AddError(level);
    };
    auto add = [&](char c)
    {
        if (!started)
        {
            started = true;
            m_nLogicalLineStart = lineNumber;
        }
        out += c;
    };
    // A character that counts as content of the line.
    auto addContent = [&](char c)
    {
        add(c);
        join = false;
        if (inCommand)
            commandContent = true;
        else if (!commandContent)
            textSeen = true;
    };
    // Swallows a CR and an LF right behind it, counting the line.
    auto swallowLineEnd = [&]
    {
        if (pos < length && text[pos] == '\r')
        {
            ++lineNumber;
            ++pos;
            if (pos < length && text[pos] == '\n')
                ++pos;
        }
    };

    bool lineEnded = false;
    while (pos < length && !lineEnded)
    {
        const char c = text[pos];
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\r')
        {
            // A CR as the last character is left unread; position stops one short of the end, and
            // the next call returns 0.
            if (pos == length - 1)
                break;
            const bool lineFeed = text[pos + 1] == '\n';
            // A lone CR still ends a physical line; it is reported only when no text has been seen
            // on this logical line.
            if (!lineFeed && !textSeen)
                report(IDS_CR_WITHOUT_LF, CErrorOb::Information);
            ++lineNumber;
            pos += lineFeed ? 2 : 1;
            // After {-} the line end is dropped and the next physical line continues this one:
            // a{-} CR LF b scans as ab followed by the next line end.
            if (join)
            {
                join = false;
                continue;
            }
            add('\r');
            if (!commandContent)
                textSeen = true;
            lineEnded = true;
        }
        else if (c == '}')
        {
            if (!inCommand)
            {
                report(IDS_MISSING_OPENING_BRACE, CErrorOb::Error);
                return -1;
            }
            inCommand = false;
            ++pos;
            // A command with content ends the logical line at its closing brace, taking one line
            // end right behind it.
            if (commandContent)
            {
                add('}');
                swallowLineEnd();
                lineEnded = true;
            }
            else
            {
                // Empty braces are skipped.
                if (!out.empty() && out.back() == '{')
                    out.pop_back();
                started = !out.empty();
                report(IDS_EMPTY_DIRECTIVE, CErrorOb::Warning);
                swallowLineEnd();
            }
        }
        else if (c == '{')
        {
            const int following = length - pos - 1;
            if (following < 2)
            {
                report(IDS_UNEXPECTED_END, CErrorOb::Warning);
                pos = length;
                break;
            }
            // Three-character escapes: {,} {{} {}} add that character as content, {-} sets join,
            // {!} is a comment with its line end, and any other {x} is warned about and dropped.
            if (text[pos + 2] == '}')
            {
                const char x = text[pos + 1];
                pos += 3;
                switch (x)
                {
                case ',':
                case '{':
                case '}':
                    addContent(x);
                    break;
                case '-':
                    join = true;
                    break;
                case '!':
                    // An empty comment: the line end behind it goes with it.
                    swallowLineEnd();
                    break;
                default:
                {
                    const std::string escape = {'{', x, '}'};
                    m_strErrorText.Format(SessionString(IDS_EMPTY_DIRECTIVE), lineNumber, escape.c_str());
                    AddError(CErrorOb::Warning);
                    break;
                }
                }
                continue;
            }
            if (following < 3)
            {
                report(IDS_UNEXPECTED_END, CErrorOb::Warning);
                pos = length;
                break;
            }
            if (text[pos + 1] == '^' && text[pos + 3] == '}')
            {
                // {^x} adds the control character of x: the letter is uppercased and 0x40
                // subtracted, so {^m} gives 0x4D - 0x40 = 0x0D.
                addContent(static_cast<char>(static_cast<unsigned char>(UpperAscii(text[pos + 2])) - 0x40));
                pos += 4;
                continue;
            }
            if (text[pos + 1] == '!')
            {
                // A comment up to and including the end of the physical line.
                pos += 2;
                while (pos < length && text[pos] != '\r')
                    ++pos;
                if (pos < length)
                {
                    ++pos;
                    if (pos < length && text[pos] == '\n')
                        ++pos;
                }
                ++lineNumber;
                continue;
            }
            // Ending before the brace leaves position on it, so the next call starts the new
            // logical line with the command.
            if (textSeen)
            {
                lineEnded = true; // the command starts the next logical line
                break;
            }
            add('{');
            inCommand = true;
            ++pos;
        }
        else if ((byte < 0x20 && c != '\t') || byte >= 0x80)
        {
            // Control bytes other than tab, and bytes from 0x80, are dropped with a warning
            // quoting the byte.
            m_strErrorText.Format(SessionString(IDS_INVALID_CONTROL_CHARACTER), c, lineNumber, out.c_str());
            AddError(CErrorOb::Warning);
            ++pos;
        }
        else
        {
            addContent(c);
            ++pos;
        }
    }

    // A command still open at the end of the text is an error; position is not advanced, and
    // Compile stops on -1.
    if (inCommand)
    {
        // Named by the line on which the command opened.
        m_strErrorText.Format(SessionString(IDS_OPEN_BRACE), m_nLogicalLineStart, out.c_str());
        AddError(CErrorOb::Error);
        return -1;
    }
    position = pos;
    if (!textSeen && !commandContent)
        return 0;
    line = CString(out.data(), static_cast<int>(out.size()));
    return 1;
}

// Text outside braces makes a SEND line with that text; a brace command gives its first field,
// uppercased, as keyword and the next seven as arguments. Returns 0 after a reported error, 1 for
// a SEND line, else the number of fields used.
int CTelnetScriptEngine::SplitCommand(const CString& line, int lineNumber, CString& keyword, CString& arg1,
                                      CString& arg2, CString& arg3, CString& arg4, CString& arg5,
                                      CString& arg6, CString& arg7, CString& arg8, CString& arg9)
{
    std::string fields[kCommandFields];
    std::string text;
    int index = 0;
    bool inBraces = false;
    bool commandStarted = false;
    bool textMode = false;
    bool plainText = false;
    const std::string whole(static_cast<LPCTSTR>(line), static_cast<size_t>(line.GetLength()));

    auto fail = [&](UINT id, int level)
    {
        m_strErrorText.Format(SessionString(id), lineNumber, whole.c_str());
        AddError(level);
        return 0;
    };

    // Every character but an opening brace; FALSE after a reported failure.
    auto handle = [&](char c) -> bool
    {
        if (c == ' ' || c == '\t')
        {
            if (inBraces)
                fields[index] += c;
            else
            {
                textMode = true;
                text += c;
            }
            return true;
        }
        if (c == '\n')
            return true;
        if (inBraces && (c == ',' || c == ':' || c == '@'))
        {
            // As the first character of a command, ':' gives the LABEL keyword and '@' the include
            // keyword: {:start} yields keyword LABEL with argument start. Elsewhere in braces they
            // are ordinary characters.
            if (c != ',' && index == 0 && fields[0].empty())
            {
                fields[0] =
                    static_cast<LPCTSTR>(Keyword(c == ':' ? IDS_KEYWORD_LABEL : IDS_KEYWORD_INDIRECT));
                index = 1;
                return true;
            }
            if (c == ',')
            {
                // A keyword and seven arguments fill kCommandFields, so an eighth comma fails the
                // line.
                if (index + 1 >= kCommandFields)
                {
                    fail(IDS_EMPTY_DIRECTIVE, CErrorOb::Error);
                    return false;
                }
                ++index;
                return true;
            }
            fields[index] += c;
            return true;
        }
        if (c == '}')
        {
            if (!inBraces)
            {
                fail(IDS_MISSING_OPENING_BRACE, CErrorOb::Error);
                return false;
            }
            inBraces = false;
            if (fields[0].empty())
            {
                fail(IDS_EMPTY_DIRECTIVE, CErrorOb::Error);
                return false;
            }
            return true;
        }
        // After a command only blanks and the kept CR may follow; any other character outside
        // braces fails the line with a warning.
        if (commandStarted && !inBraces)
        {
            if (c == '\r')
                return true;
            fail(IDS_TEXT_AFTER_COMMAND, CErrorOb::Warning);
            return false;
        }
        if (!inBraces && !textMode)
        {
            textMode = true;
            plainText = true;
        }
        if (inBraces)
            fields[index] += index == 0 ? UpperAscii(c) : c;
        else
            text += c;
        return true;
    };

    const size_t length = whole.size();
    for (size_t i = 0; i < length; ++i)
    {
        const char c = whole[i];
        if (c != '{')
        {
            if (!handle(c))
                return 0;
            continue;
        }
        if (inBraces)
            return fail(IDS_TWO_COMMANDS, CErrorOb::Error);
        // Second-level escapes.
        if (i + 3 < length && whole[i + 1] == '^' && whole[i + 3] == '}')
        {
            // ScanLine has already turned {^x}, {{} and {}} into characters, so this form arrives
            // only from escaped braces: {{}^M{}} scans as {^M}, which becomes 0x0D here. Only A to
            // Z are decoded; any other x is dropped.
            const char x = whole[i + 2];
            i += 3;
            if (x >= 'A' && x <= 'Z' && !handle(static_cast<char>(x - 0x40)))
                return 0;
            continue;
        }
        if (i + 2 < length && whole[i + 2] == '}' && (whole[i + 1] == '{' || whole[i + 1] == '}'))
        {
            const char x = whole[i + 1];
            i += 2;
            // The escaped brace is text.
            if (commandStarted)
                return fail(IDS_TEXT_AFTER_COMMAND, CErrorOb::Warning);
            if (!textMode)
                textMode = plainText = true;
            text += x;
            continue;
        }
        // Only one command per line.
        if (commandStarted)
            return fail(IDS_TWO_COMMANDS, CErrorOb::Error);
        textMode = false;
        inBraces = true;
        commandStarted = true;
        index = 0;
    }
    if (inBraces)
        return fail(IDS_OPEN_BRACE, CErrorOb::Error);

    // All nine outputs are cleared first; only the first seven can be filled, so arg8 and arg9
    // come back empty.
    CString* args[9] = {&arg1, &arg2, &arg3, &arg4, &arg5, &arg6, &arg7, &arg8, &arg9};
    for (CString* arg : args)
        arg->Empty();
    // Plain text, or a line of only blanks, becomes SEND with the collected text, whitespace and
    // the kept CR included.
    if (plainText || (!commandStarted && fields[0].empty()))
    {
        keyword = Keyword(IDS_KEYWORD_SEND);
        arg1 = CString(text.data(), static_cast<int>(text.size()));
        return 1;
    }
    keyword = CString(fields[0].data(), static_cast<int>(fields[0].size()));
    for (int field = 1; field < kCommandFields; ++field)
        *args[field - 1] = CString(fields[field].data(), static_cast<int>(fields[field].size()));
    // For {SEND,a,b} index ends at 2, so 3 is returned.
    return index + 1;
}
