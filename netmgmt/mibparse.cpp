// The MIB text parser: a keyword scanner, one small reader per kind of definition, and the linking of the
// definitions into a tree under the three roots.
#include "netmgmt/mibparse.h"

#include "netmgmt/snmpexception.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{

// Token codes. Syntax tokens are stored with each definition and printed by the consistency error.
enum Token : int
{
    // Code 0 means the end of the text, and it also means "no syntax" in Record and Convention.
    // Each later group starts at a round code, so the access and status groups can be tested as
    // contiguous ranges.
    TOKEN_EOF = 0,
    // A label is any word that is neither a keyword nor all decimal digits, so "-1", "0..255" and
    // "TEXTUAL-CONVENTION" all arrive as labels.
    TOKEN_LABEL = 1,
    TOKEN_NUMBER = 2,
    TOKEN_QUOTESTRING = 3,
    TOKEN_DEFINITIONS = 10,
    TOKEN_END,
    TOKEN_SEMICOLON,
    TOKEN_OBJECT_TYPE,
    TOKEN_OBJECT_IDENTIFIER,
    TOKEN_OBJECT_GROUP,
    TOKEN_NOTIFICATION_TYPE,
    TOKEN_MODULE_IDENTITY,
    TOKEN_MODULE_COMPLIANCE,
    TOKEN_EQUALS,
    TOKEN_SYNTAX = 20,
    TOKEN_UNITS,
    TOKEN_ACCESS,
    TOKEN_MAX_ACCESS,
    TOKEN_STATUS,
    TOKEN_DESCRIPTION,
    TOKEN_REFERENCE,
    TOKEN_INDEX,
    TOKEN_DEFVAL,
    TOKEN_AUGMENTS,
    TOKEN_NUM_ENTRIES,
    TOKEN_INTEGER = 40,
    TOKEN_OCTET_STRING,
    TOKEN_NULL,
    TOKEN_BIT_STRING,
    TOKEN_SEQUENCE,
    TOKEN_OF,
    TOKEN_SIZE,
    TOKEN_NETWORK_ADDRESS,
    TOKEN_IP_ADDRESS,
    TOKEN_COUNTER,
    TOKEN_GAUGE,
    TOKEN_TIMETICKS,
    TOKEN_OPAQUE,
    TOKEN_NSAP_ADDRESS,
    TOKEN_COUNTER64,
    TOKEN_UINTEGER32,
    // The five access values must stay consecutive from here, because is_access_value tests the
    // range 60 to 64 rather than each code.
    TOKEN_READ_ONLY = 60,
    TOKEN_READ_WRITE,
    TOKEN_WRITE_ONLY,
    TOKEN_NOT_ACCESSIBLE,
    TOKEN_READ_CREATE,
    // The five status values 70 to 74 must also stay consecutive, because is_status_value tests
    // them as one range.
    TOKEN_MANDATORY = 70,
    TOKEN_OPTIONAL,
    TOKEN_OBSOLETE,
    TOKEN_DEPRECATED,
    TOKEN_CURRENT,
    TOKEN_LAST_UPDATED = 80,
    TOKEN_ORGANIZATION,
    TOKEN_CONTACT_INFO,
    TOKEN_LEFT_BRACE = 90,
    TOKEN_RIGHT_BRACE,
    TOKEN_LEFT_PAREN,
    TOKEN_RIGHT_PAREN,
    TOKEN_COMMA,
};

// One exact, case-sensitive spelling and the code the scanner returns for it; the whole table is
// searched in order for every word.
struct Keyword
{
    const char* text;
    Token token;
};

// Keywords match exactly. "OBJECT", "OCTET" and "BIT" followed by "IDENTIFIER" or "STRING" are joined by
// the scanner; the joined spellings without a blank are keywords as they stand.
constexpr Keyword keywords[] = {
    {"DEFINITIONS", TOKEN_DEFINITIONS},
    {"END", TOKEN_END},
    {"OBJECT-TYPE", TOKEN_OBJECT_TYPE},
    {"OBJECTIDENTIFIER", TOKEN_OBJECT_IDENTIFIER},
    {"OBJECT-GROUP", TOKEN_OBJECT_GROUP},
    {"NOTIFICATION-TYPE", TOKEN_NOTIFICATION_TYPE},
    {"MODULE-IDENTITY", TOKEN_MODULE_IDENTITY},
    {"MODULE-COMPLIANCE", TOKEN_MODULE_COMPLIANCE},
    {"::=", TOKEN_EQUALS},
    {"SYNTAX", TOKEN_SYNTAX},
    {"UNITS", TOKEN_UNITS},
    {"ACCESS", TOKEN_ACCESS},
    {"MAX-ACCESS", TOKEN_MAX_ACCESS},
    {"STATUS", TOKEN_STATUS},
    {"DESCRIPTION", TOKEN_DESCRIPTION},
    {"REFERENCE", TOKEN_REFERENCE},
    {"INDEX", TOKEN_INDEX},
    {"DEFVAL", TOKEN_DEFVAL},
    {"AUGMENTS", TOKEN_AUGMENTS},
    {"NUM-ENTRIES", TOKEN_NUM_ENTRIES},
    {"INTEGER", TOKEN_INTEGER},
    {"OCTETSTRING", TOKEN_OCTET_STRING},
    {"NULL", TOKEN_NULL},
    {"BITSTRING", TOKEN_BIT_STRING},
    {"SEQUENCE", TOKEN_SEQUENCE},
    {"OF", TOKEN_OF},
    {"SIZE", TOKEN_SIZE},
    {"NetworkAddress", TOKEN_NETWORK_ADDRESS},
    {"IpAddress", TOKEN_IP_ADDRESS},
    {"Counter", TOKEN_COUNTER},
    {"Gauge", TOKEN_GAUGE},
    {"TimeTicks", TOKEN_TIMETICKS},
    {"Opaque", TOKEN_OPAQUE},
    {"NsapAddress", TOKEN_NSAP_ADDRESS},
    {"Counter64", TOKEN_COUNTER64},
    {"UInteger32", TOKEN_UINTEGER32},
    {"read-only", TOKEN_READ_ONLY},
    {"read-write", TOKEN_READ_WRITE},
    {"write-only", TOKEN_WRITE_ONLY},
    {"not-accessible", TOKEN_NOT_ACCESSIBLE},
    {"read-create", TOKEN_READ_CREATE},
    {"mandatory", TOKEN_MANDATORY},
    {"optional", TOKEN_OPTIONAL},
    {"obsolete", TOKEN_OBSOLETE},
    {"deprecated", TOKEN_DEPRECATED},
    {"current", TOKEN_CURRENT},
    {"LAST-UPDATED", TOKEN_LAST_UPDATED},
    {"ORGANIZATION", TOKEN_ORGANIZATION},
    {"CONTACT-INFO", TOKEN_CONTACT_INFO},
};

// Words that join with the following word into one keyword.
struct Join
{
    // When the word after `first` is not `second`, the first word is returned alone as a plain
    // label.
    const char* first;
    const char* second;
    Token token;
};

constexpr Join joins[] = {
    {"OBJECT", "IDENTIFIER", TOKEN_OBJECT_IDENTIFIER},
    {"OCTET", "STRING", TOKEN_OCTET_STRING},
    {"BIT", "STRING", TOKEN_BIT_STRING},
};

// Syntax tokens and their MIB type codes.
constexpr std::pair<Token, int> syntax_types[] = {
    {TOKEN_OBJECT_IDENTIFIER, MIB_TYPE_OBJID},
    {TOKEN_OCTET_STRING, MIB_TYPE_OCTETSTR},
    {TOKEN_INTEGER, MIB_TYPE_INTEGER},
    {TOKEN_NETWORK_ADDRESS, MIB_TYPE_IPADDR},
    {TOKEN_IP_ADDRESS, MIB_TYPE_IPADDR},
    {TOKEN_COUNTER, MIB_TYPE_COUNTER},
    {TOKEN_GAUGE, MIB_TYPE_GAUGE},
    {TOKEN_TIMETICKS, MIB_TYPE_TIMETICKS},
    {TOKEN_OPAQUE, MIB_TYPE_OPAQUE},
    {TOKEN_NULL, MIB_TYPE_NULL},
    {TOKEN_COUNTER64, MIB_TYPE_COUNTER64},
    {TOKEN_BIT_STRING, MIB_TYPE_BITSTRING},
    {TOKEN_NSAP_ADDRESS, MIB_TYPE_NSAPADDRESS},
    {TOKEN_UINTEGER32, MIB_TYPE_UINTEGER},
};

// Linear search of the pairs. A code not listed gives MIB_TYPE_OTHER: TOKEN_LABEL for a name
// without a convention, TOKEN_SEQUENCE, and the 0 carried by records not made from an OBJECT-TYPE.
// NetworkAddress and IpAddress both give MIB_TYPE_IPADDR.
int type_of_syntax(int syntax)
{
    for (const auto& [token, type] : syntax_types)
        if (token == syntax)
            return type;
    return MIB_TYPE_OTHER;
}

// SEQUENCE is added by hand because it has no MIB type code, yet a type assignment reached through
// TEXTUAL-CONVENTION may still name it as its syntax.
bool is_syntax_keyword(int token)
{
    return token == TOKEN_SEQUENCE || type_of_syntax(token) != MIB_TYPE_OTHER;
}

bool is_access_value(int token)
{
    return token >= TOKEN_READ_ONLY && token <= TOKEN_READ_CREATE;
}

bool is_status_value(int token)
{
    return token >= TOKEN_MANDATORY && token <= TOKEN_CURRENT;
}

using Enumeration = std::vector<std::pair<int, std::string>>;

// One definition read from the text.
struct Record
{
    // Records refer to each other by label only. `parent` is looked up among node labels after the
    // whole text is read, so a parent defined later in the text is still found.
    std::string label;
    std::string parent;
    // The sub-identifier under the parent; 0 when the element naming this node carried only a
    // label.
    DWORD subid = 0;
    // The syntax token, not yet a MIB type code; MakeNode converts it. Records from object
    // identifier values and skipped definitions keep 0.
    int syntax = 0;
    Enumeration enums;
};

// A textual convention or type assignment.
struct Convention
{
    int syntax = 0; // 0: free entry
    std::string name;
    Enumeration enums;
};

// The number of convention slots; a further type assignment fails with "No more textual
// conventions possible."
constexpr std::size_t MAX_CONVENTIONS = 128;
// An object identifier value may hold at most 32 elements; the 33rd fails with "Too many elements
// in object identifier".
constexpr std::size_t MAX_OID_ELEMENTS = 32;
// Bucket count for the byte-sum hash that PendingRecords uses to decide which records count as
// redefinitions.
constexpr std::size_t BUCKETS = 128;

// One element of an object identifier value: a label, a number or both.
struct OidElement
{
    std::string label;
    bool has_label = false;
    DWORD number = 0;
    bool has_number = false;
};

// Every parse error goes through this format and reports the line the scanner has reached. That
// line can lie past the offending token when lookahead crossed a newline.
[[noreturn]] void fail_at_line(const char* message, int line)
{
    throw_snmp_exception(SNMP_EXCEPTION_CODE, "%s: On or around line %d", message, line);
}

// Reads the text in place through a view that must outlive it, and gives one token per call. One
// token of lookahead exists only to join two-word keywords. m_line counts every newline consumed,
// including those inside quoted strings and skipped braces.
class Scanner
{
public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    int Line() const { return m_line; }

    // The next token; its text in `word` (empty for quoted strings and the end of the text).
    int Next(std::string& word)
    {
        // A token read ahead by an unsuccessful join is returned first as it stands; it is not
        // tried as the start of another join.
        if (m_hasPending)
        {
            m_hasPending = false;
            word = std::move(m_pendingWord);
            return m_pendingToken;
        }
        // Only a label can start a join; keywords, numbers and punctuation pass straight through.
        int token = Raw(word);
        if (token != TOKEN_LABEL)
            return token;
        const Join* join = nullptr;
        for (const Join& candidate : joins)
            if (word == candidate.first)
                join = &candidate;
        if (join == nullptr)
            return token;
        // Example: "OCTET STRING" becomes TOKEN_OCTET_STRING with the word "OCTET STRING". "OCTET
        // foo" returns the label "OCTET" now and "foo" on the following call.
        std::string following;
        int next = Raw(following);
        if (next == TOKEN_LABEL && following == join->second)
        {
            word += ' ';
            word += following;
            return join->token;
        }
        m_hasPending = true;
        m_pendingToken = next;
        m_pendingWord = std::move(following);
        return token;
    }

    // Skips the characters up to and including the next '}' (no nesting); false at the end of the text.
    bool SkipPastBrace()
    {
        // Characters are not formed into tokens here, so only newlines are noticed. The lookahead
        // token is not consulted.
        while (m_position < m_text.size())
        {
            char c = m_text[m_position++];
            if (c == '\n')
                ++m_line;
            if (c == '}')
                return true;
        }
        return false;
    }

    [[noreturn]] void Fail(const char* message) const { fail_at_line(message, m_line); }

    [[noreturn]] void Fail(const char* message, int token, const std::string& word) const
    {
        if (token == TOKEN_EOF)
            throw_snmp_exception(SNMP_EXCEPTION_CODE, "%s(EOF): On or around line %d", message, m_line);
        throw_snmp_exception(SNMP_EXCEPTION_CODE, "%s(%s): On or around line %d", message, word.c_str(),
                             m_line);
    }

private:
    static bool IsSpace(char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }
    static bool IsPunctuation(char c)
    {
        return c == '(' || c == ')' || c == ',' || c == ';' || c == '{' || c == '}';
    }

    // Reads one token without joining. Blanks and "--" comments are skipped, then a quoted string,
    // one punctuation character or a word is taken. A word runs up to the next blank or
    // punctuation character, so "::=" is a word of its own. "a--b" stays one word, because the
    // comment test is made only where a token starts.
    int Raw(std::string& word)
    {
        word.clear();
        for (;;)
        {
            while (m_position < m_text.size() && IsSpace(m_text[m_position]))
                if (m_text[m_position++] == '\n')
                    ++m_line;
            if (m_position >= m_text.size())
                return TOKEN_EOF;
            // A word beginning with "--" starts a comment that runs to the end of the line.
            if (m_text[m_position] == '-' && m_position + 1 < m_text.size() && m_text[m_position + 1] == '-')
            {
                // Stops before the newline, so the blank loop above counts it on the next pass.
                while (m_position < m_text.size() && m_text[m_position] != '\n')
                    ++m_position;
                continue;
            }
            break;
        }
        char c = m_text[m_position++];
        // A quoted string yields no word, and its contents, newlines included, are consumed whole.
        // Keywords, braces and "::=" inside a description therefore never reach the parser.
        // Without a closing quote the string runs to the end of the text.
        if (c == '"')
        {
            while (m_position < m_text.size() && m_text[m_position] != '"')
                if (m_text[m_position++] == '\n')
                    ++m_line;
            if (m_position < m_text.size())
                ++m_position;
            return TOKEN_QUOTESTRING;
        }
        // Each punctuation character is a token even with no blank around it, so "org(3)" splits
        // into "org", "(", "3" and ")".
        if (IsPunctuation(c))
        {
            word.assign(1, c);
            switch (c)
            {
            case '(':
                return TOKEN_LEFT_PAREN;
            case ')':
                return TOKEN_RIGHT_PAREN;
            case ',':
                return TOKEN_COMMA;
            case ';':
                return TOKEN_SEMICOLON;
            case '{':
                return TOKEN_LEFT_BRACE;
            default:
                return TOKEN_RIGHT_BRACE;
            }
        }
        // The word starts at the character already consumed above.
        std::size_t start = m_position - 1;
        while (m_position < m_text.size() && !IsSpace(m_text[m_position]) &&
               !IsPunctuation(m_text[m_position]))
            ++m_position;
        std::string_view text = m_text.substr(start, m_position - start);
        // Words longer than MIB_MAX_LABEL fail here, and the message shows only their first
        // MIB_MAX_LABEL characters. Every label that reaches MakeNode is therefore within that
        // length.
        if (text.size() > static_cast<std::size_t>(MIB_MAX_LABEL))
        {
            word.assign(text.substr(0, MIB_MAX_LABEL));
            Fail("Name too long", TOKEN_LABEL, word);
        }
        word.assign(text);
        // Keywords are matched before the digit test, so "integer" in lower case is a label.
        for (const Keyword& keyword : keywords)
            if (word == keyword.text)
                return keyword.token;
        // Only a word made of digits alone is a number; a sign, a dot or a range makes it a label,
        // as in "-1" or "0..255". The word is never empty here.
        for (char digit : word)
            if (digit < '0' || digit > '9')
                return TOKEN_LABEL;
        return TOKEN_NUMBER;
    }

    std::string_view m_text;
    std::size_t m_position = 0;
    int m_line = 1;
    // The lookahead is filled only by Next after an unsuccessful join, and it holds at most one
    // token.
    bool m_hasPending = false;
    int m_pendingToken = TOKEN_EOF;
    std::string m_pendingWord;
};

// Decimal digits as an unsigned 32-bit number (wrapping as a 32-bit computation does).
DWORD number_of(const std::string& digits)
{
    // Callers pass only the words of number tokens, so every character is a digit. "4294967296"
    // wraps to 0, and the int cast in ReadEnumeration turns "4294967295" into -1.
    DWORD value = 0;
    for (char digit : digits)
        value = value * 10 + static_cast<DWORD>(digit - '0');
    return value;
}

// Reads every statement into m_records first, then links them into nodes. A definition may
// therefore name a parent that appears later in the text. A convention is looked up while reading,
// so it must appear before the OBJECT-TYPE that uses it.
class Parser
{
public:
    // All slots are made up front with syntax 0, which marks them free.
    explicit Parser(std::string_view text) : m_scanner(text) { m_conventions.resize(MAX_CONVENTIONS); }

    // A text with no definitions fails, even one holding only well-formed type assignments.
    tree* Parse()
    {
        ReadStatements();
        if (m_records.empty())
            m_scanner.Fail("Mib table is bad");
        return Link();
    }

private:
    int Next(std::string& word) { return m_scanner.Next(word); }

    // Each statement is a name followed by an operator word. `havePending` is set when a type
    // assignment read one token past its own end; that token then serves as the next statement's
    // name instead of a fresh read.
    void ReadStatements()
    {
        bool inModule = false;
        bool havePending = false;
        int token = TOKEN_EOF;
        std::string word;
        for (;;)
        {
            if (!havePending)
                token = Next(word);
            havePending = false;
            // END and DEFINITIONS must alternate. An END outside a module, or a DEFINITIONS inside
            // one, fails; the text may end inside a module.
            if (token == TOKEN_END)
            {
                if (!inModule)
                    m_scanner.Fail("Error, end before start of MIB.");
                inModule = false;
                continue;
            }
            if (token == TOKEN_EOF)
                return;
            if (token != TOKEN_LABEL)
                m_scanner.Fail(word.c_str(), TOKEN_LABEL, "is a reserved word");
            std::string name = word;
            std::string operatorWord;
            int kind = Next(operatorWord);
            // Only changes the wording of some failure messages while no definition has been read
            // yet.
            bool first = m_records.empty();
            switch (kind)
            {
            case TOKEN_OBJECT_TYPE:
                Append(ReadObjectType(name), first ? "Bad parse of object type" : "Bad parse of objecttype");
                break;
            case TOKEN_OBJECT_IDENTIFIER:
                Append(ReadObjectId(name), "Bad parse of object id");
                break;
            case TOKEN_OBJECT_GROUP:
                Append(ReadSkippedDefinition(name, true),
                       first ? "Bad parse of object group" : "Bad parse of objectgroup");
                break;
            case TOKEN_NOTIFICATION_TYPE:
                Append(ReadSkippedDefinition(name, true), "Bad parse of notification definition");
                break;
            case TOKEN_MODULE_COMPLIANCE:
                Append(ReadSkippedDefinition(name, false), "Bad parse of module compliance");
                break;
            case TOKEN_MODULE_IDENTITY:
                Append(ReadSkippedDefinition(name, false), "Bad parse of module identity");
                break;
            // `token` and `word` are passed by reference, so the type assignment can hand back the
            // token it read ahead.
            case TOKEN_EQUALS:
                havePending = ReadTypeAssignment(name, token, word);
                break;
            case TOKEN_DEFINITIONS:
                if (inModule)
                    m_scanner.Fail("Error, nested MIBS.");
                inModule = true;
                SkipModuleHeader();
                break;
            // A text that ends right after a name is accepted without a record.
            case TOKEN_EOF:
                return;
            default:
                m_scanner.Fail("Bad operator", kind, operatorWord);
            }
        }
    }

    // An empty list from a reader becomes a failure with the given message. For example, "x OBJECT
    // IDENTIFIER ::= { 1 3 }" yields no record.
    void Append(std::vector<Record> records, const char* failure)
    {
        if (records.empty())
            m_scanner.Fail(failure);
        for (Record& record : records)
            m_records.push_back(std::move(record));
    }

    // Everything up to and including the ";" that ends the IMPORTS clause.
    void SkipModuleHeader()
    {
        std::string word;
        for (int token = Next(word); token != TOKEN_SEMICOLON && token != TOKEN_EOF; token = Next(word))
        {
        }
    }

    // The braces of an object identifier value.
    std::vector<OidElement> ReadOidValue()
    {
        // Example: "{ iso org(3) dod(6) 1 }" gives four elements: iso (label), org and dod (label
        // and number), and 1 (number only). After a label, only "(" or the start of the next
        // element may follow; a comma or the end of the text fails as not valid.
        std::string word;
        int token = Next(word);
        if (token != TOKEN_LEFT_BRACE)
            m_scanner.Fail("Expected \"{\"", token, word);
        std::vector<OidElement> elements;
        token = Next(word);
        while (token != TOKEN_RIGHT_BRACE)
        {
            // The check is made before each element is read, so exactly 32 elements are accepted.
            if (elements.size() == MAX_OID_ELEMENTS)
                m_scanner.Fail("Too many elements in object identifier", token, word);
            OidElement element;
            if (token == TOKEN_LABEL)
            {
                element.label = word;
                element.has_label = true;
                token = Next(word);
                if (token == TOKEN_LEFT_PAREN)
                {
                    token = Next(word);
                    if (token != TOKEN_NUMBER)
                        m_scanner.Fail("Expected a number", token, word);
                    element.number = number_of(word);
                    element.has_number = true;
                    token = Next(word);
                    if (token != TOKEN_RIGHT_PAREN)
                        m_scanner.Fail("Unexpected a closing parenthesis", token, word);
                    token = Next(word);
                }
            }
            else if (token == TOKEN_NUMBER)
            {
                element.number = number_of(word);
                element.has_number = true;
                token = Next(word);
            }
            else
            {
                m_scanner.Fail("Not valid for object identifier", token, word);
            }
            elements.push_back(std::move(element));
        }
        return elements;
    }

    // Gives one record per labelled element that has a successor, plus the defined name under the
    // last-but-one element.
    std::vector<Record> ReadObjectId(const std::string& name)
    {
        std::string word;
        int token = Next(word);
        if (token != TOKEN_EQUALS)
            m_scanner.Fail("Bad format", token, word);
        std::vector<OidElement> elements = ReadOidValue();
        if (elements.empty())
            m_scanner.Fail("Bad object identifier");
        if (elements.size() < 2)
            m_scanner.Fail("Missing end of oid");
        std::vector<Record> records;
        // The elements before the final pair name intermediate nodes: "iso org(3) dod(6) 1" defines org and
        // dod.
        for (std::size_t i = 0; i + 2 < elements.size(); ++i)
        {
            // Every element carries a label or a number, so only this element's label decides. For
            // "{ iso org(3) dod(6) 1 }" i runs over 0 and 1, giving org under iso with 3 and dod
            // under org with 6. In "{ a 5 b 7 }" the bare 5 gives a record with an empty label
            // under "a".
            const OidElement& element = elements[i];
            const OidElement& next = elements[i + 1];
            if (element.has_label && (next.has_label || next.has_number))
            {
                Record record;
                record.parent = element.label;
                record.label = next.has_label ? next.label : std::string();
                // A successor without a number gets 0, so "{ iso org dod(6) 1 }" places org under
                // iso with 0.
                record.subid = next.has_number ? next.number : 0;
                records.push_back(std::move(record));
            }
        }
        // Continuing the example, dod and 1 place the defined name under dod with 1.
        const OidElement& parent = elements[elements.size() - 2];
        const OidElement& last = elements.back();
        if (!last.has_number)
            m_scanner.Fail("Warning: This entry is pretty silly");
        // When the last-but-one element is a bare number, the name itself is not recorded.
        if (parent.has_label)
        {
            Record record;
            record.label = name;
            record.parent = parent.label;
            record.subid = last.number;
            records.push_back(std::move(record));
        }
        return records;
    }

    // The value of an OBJECT-TYPE and of the definitions whose bodies are skipped: parent and number.
    Record ReadDefinitionValue(const std::string& name)
    {
        // Only the last two elements are used; unlike ReadObjectId, earlier elements define
        // nothing. "{ iso org(3) 1 }" here records only the name under org with 1.
        std::vector<OidElement> elements = ReadOidValue();
        if (elements.size() < 2)
            m_scanner.Fail("No end to oid");
        const OidElement& last = elements.back();
        if (!last.has_number)
            m_scanner.Fail("Warning: This entry is pretty silly");
        Record record;
        record.label = name;
        // The parent label is empty when the last-but-one element is a bare number.
        record.parent = elements[elements.size() - 2].label;
        record.subid = last.number;
        return record;
    }

    // "{" label "(" number ")" ... "}", the opening brace already read; other tokens (commas) are skipped.
    Enumeration ReadEnumeration()
    {
        // Example: "{ up(1), down(2) }" gives (1, "up") and (2, "down") in text order. "-1" is
        // scanned as a label, so "other(-1)" fails with "Expected integer".
        Enumeration enums;
        std::string word;
        for (int token = Next(word); token != TOKEN_RIGHT_BRACE; token = Next(word))
        {
            if (token == TOKEN_EOF)
                m_scanner.Fail("Expected \"}\"", token, word);
            if (token != TOKEN_LABEL)
                continue;
            std::string label = word;
            token = Next(word);
            if (token != TOKEN_LEFT_PAREN)
                m_scanner.Fail("Expected \"(\"", token, word);
            token = Next(word);
            if (token != TOKEN_NUMBER)
                m_scanner.Fail("Expected integer", token, word);
            int value = static_cast<int>(number_of(word));
            token = Next(word);
            if (token != TOKEN_RIGHT_PAREN)
                m_scanner.Fail("Expected \")\"", token, word);
            enums.emplace_back(value, std::move(label));
        }
        return enums;
    }

    // Free slots are skipped. Slots fill in definition order, so of two conventions with one name
    // the earlier is used.
    const Convention* FindConvention(const std::string& name) const
    {
        for (const Convention& convention : m_conventions)
            if (convention.syntax != 0 && convention.name == name)
                return &convention;
        return nullptr;
    }

    // Requires SYNTAX, an optional UNITS, ACCESS or MAX-ACCESS, then STATUS in that order. Then
    // any of DESCRIPTION, REFERENCE, INDEX, DEFVAL, AUGMENTS and NUM-ENTRIES may follow until
    // "::=". Each case of the syntax switch leaves in `token` the first token after the syntax.
    std::vector<Record> ReadObjectType(const std::string& name)
    {
        std::string word;
        int token = Next(word);
        if (token != TOKEN_SYNTAX)
            m_scanner.Fail("Bad format for OBJECT TYPE", token, word);
        int syntax = Next(word);
        Enumeration enums;
        // A name with a convention takes its syntax token and enumeration and is then read as if
        // that syntax were written. So "SYNTAX DisplayString (SIZE (0..255))", with DisplayString
        // an OCTET STRING convention, has its size clause read below. A name without a convention
        // stays TOKEN_LABEL.
        if (syntax == TOKEN_LABEL)
        {
            if (const Convention* convention = FindConvention(word))
            {
                syntax = convention->syntax;
                enums = convention->enums;
            }
        }
        switch (syntax)
        {
        case TOKEN_OBJECT_IDENTIFIER:
        case TOKEN_NETWORK_ADDRESS:
        case TOKEN_IP_ADDRESS:
        case TOKEN_COUNTER:
        case TOKEN_GAUGE:
        case TOKEN_TIMETICKS:
        case TOKEN_OPAQUE:
        case TOKEN_NULL:
        case TOKEN_NSAP_ADDRESS:
        case TOKEN_COUNTER64:
        case TOKEN_LABEL:
            token = Next(word);
            break;
        // In "SEQUENCE OF IfEntry" the entry name is skipped unchecked; a bare SEQUENCE takes
        // nothing further.
        case TOKEN_SEQUENCE:
            token = Next(word);
            if (token == TOKEN_OF)
            {
                Next(word);
                token = Next(word);
            }
            break;
        case TOKEN_OCTET_STRING:
            token = Next(word);
            if (token == TOKEN_LEFT_PAREN)
            {
                // The -1 slot accepts the size as a label or a number. "(SIZE (0..255))" passes
                // with "0..255" as a label, and "(SIZE (4))" passes with 4 as a number.
                const int expected[] = {TOKEN_SIZE, TOKEN_LEFT_PAREN, -1, TOKEN_RIGHT_PAREN,
                                        TOKEN_RIGHT_PAREN};
                for (int want : expected)
                {
                    token = Next(word);
                    bool fits = want < 0 ? (token == TOKEN_LABEL || token == TOKEN_NUMBER) : token == want;
                    if (!fits)
                        m_scanner.Fail("Bad syntax", token, word);
                }
                token = Next(word);
            }
            break;
        case TOKEN_INTEGER:
        case TOKEN_UINTEGER32:
        case TOKEN_BIT_STRING:
            token = Next(word);
            // An enumeration written here replaces one taken from a convention. A range in
            // parentheses, such as "(0..65535)", must be a single word or number.
            if (token == TOKEN_LEFT_BRACE)
            {
                enums = ReadEnumeration();
                token = Next(word);
            }
            else if (token == TOKEN_LEFT_PAREN)
            {
                token = Next(word);
                if (token != TOKEN_LABEL && token != TOKEN_NUMBER)
                    m_scanner.Fail("Bad syntax", token, word);
                token = Next(word);
                if (token != TOKEN_RIGHT_PAREN)
                    m_scanner.Fail("Bad syntax", token, word);
                token = Next(word);
            }
            break;
        default:
            m_scanner.Fail("Bad syntax", syntax, word);
        }
        // UNITS needs a quoted string and reports a mismatch with the DESCRIPTION message.
        if (token == TOKEN_UNITS)
        {
            token = Next(word);
            if (token != TOKEN_QUOTESTRING)
                m_scanner.Fail("Bad DESCRIPTION", token, word);
            token = Next(word);
        }
        if (token != TOKEN_ACCESS && token != TOKEN_MAX_ACCESS)
            m_scanner.Fail("Should be ACCESS", token, word);
        token = Next(word);
        if (!is_access_value(token))
            m_scanner.Fail("Bad access type", token, word);
        token = Next(word);
        if (token != TOKEN_STATUS)
            m_scanner.Fail("Should be STATUS", token, word);
        token = Next(word);
        if (!is_status_value(token))
            m_scanner.Fail("Bad status", token, word);
        // The end of the text reaches the default case, so an OBJECT-TYPE without "::=" fails as
        // "Bad format of optional clauses(EOF)".
        for (token = Next(word); token != TOKEN_EQUALS; token = Next(word))
        {
            switch (token)
            {
            case TOKEN_DESCRIPTION:
            case TOKEN_REFERENCE:
                token = Next(word);
                if (token != TOKEN_QUOTESTRING)
                    m_scanner.Fail("Bad DESCRIPTION", token, word);
                break;
            case TOKEN_INDEX:
            case TOKEN_DEFVAL:
            case TOKEN_AUGMENTS:
            case TOKEN_NUM_ENTRIES:
                token = Next(word);
                if (token != TOKEN_LEFT_BRACE)
                    m_scanner.Fail("Bad Object Identifier", token, word);
                // Brace contents are skipped as raw characters, so INDEX and DEFVAL lists may hold
                // any words.
                if (!m_scanner.SkipPastBrace())
                    m_scanner.Fail("Bad Object Identifier", TOKEN_EOF, word);
                break;
            default:
                m_scanner.Fail("Bad format of optional clauses", token, word);
            }
        }
        // The stored syntax is the token after any convention lookup.
        Record record = ReadDefinitionValue(name);
        record.syntax = syntax;
        record.enums = std::move(enums);
        std::vector<Record> records;
        records.push_back(std::move(record));
        return records;
    }

    // OBJECT-GROUP, NOTIFICATION-TYPE, MODULE-IDENTITY, MODULE-COMPLIANCE: the body up to "::=" is skipped;
    // nothing when the text ends first.
    std::vector<Record> ReadSkippedDefinition(const std::string& name, bool checkDescription)
    {
        // Quoted strings are single tokens, so a "::=" inside a DESCRIPTION cannot end the skip
        // early. With `checkDescription`, used for OBJECT-GROUP and NOTIFICATION-TYPE, a
        // DESCRIPTION must be followed by a quoted string.
        std::string word;
        int token = Next(word);
        for (; token != TOKEN_EQUALS && token != TOKEN_EOF; token = Next(word))
        {
            if (checkDescription && token == TOKEN_DESCRIPTION)
            {
                token = Next(word);
                if (token != TOKEN_QUOTESTRING)
                    m_scanner.Fail("Bad DESCRIPTION", token, word);
            }
        }
        std::vector<Record> records;
        if (token == TOKEN_EOF)
            return records;
        records.push_back(ReadDefinitionValue(name));
        return records;
    }

    // "name ::= ...": a SEQUENCE is skipped, anything else is a textual convention. Returns true when the
    // token already read (in `token` and `word`) starts the next statement.
    bool ReadTypeAssignment(const std::string& name, int& token, std::string& word)
    {
        // An ending in parentheses or braces is consumed up to its closing token, and the function
        // returns false. A bare syntax or a skipped SEQUENCE needs one more token to know it has
        // ended; that token is handed back with true.
        token = Next(word);
        if (token == TOKEN_SEQUENCE)
        {
            // "IfEntry ::= SEQUENCE { ifIndex INTEGER, ifDescr DisplayString }" is skipped to the
            // first "}" and records nothing.
            for (token = Next(word); token != TOKEN_RIGHT_BRACE; token = Next(word))
                if (token == TOKEN_EOF)
                    m_scanner.Fail("Expected \"}\"", token, word);
            token = Next(word);
            return true;
        }
        // TEXTUAL-CONVENTION is not a keyword, so it arrives as a label. Its other clauses are
        // skipped up to SYNTAX, and the token after SYNTAX becomes the syntax.
        if (token == TOKEN_LABEL && word == "TEXTUAL-CONVENTION")
        {
            for (token = Next(word); token != TOKEN_SYNTAX && token != TOKEN_EOF; token = Next(word))
            {
            }
            token = Next(word);
        }
        // Takes the first free slot. Slots are never freed, so one parse holds at most 128
        // conventions.
        Convention* convention = nullptr;
        for (Convention& entry : m_conventions)
            if (entry.syntax == 0)
            {
                convention = &entry;
                break;
            }
        if (convention == nullptr)
            m_scanner.Fail("No more textual conventions possible.");
        // Only a syntax keyword or SEQUENCE may define a convention. "MyString ::= DisplayString"
        // fails even when DisplayString is itself a convention. A stored syntax is never 0, which
        // keeps 0 meaning free.
        if (!is_syntax_keyword(token))
            m_scanner.Fail("Textual convention doesn't map to real type.", token, word);
        convention->name = name;
        convention->syntax = token;
        token = Next(word);
        if (token == TOKEN_LEFT_PAREN)
        {
            // Parentheses are counted, so "(SIZE (0..255))" runs depth 1, 2, 1, 0 and is consumed
            // whole. When the text ends inside, false is returned and the next read gives the end
            // of the text again.
            for (int depth = 1; depth > 0;)
            {
                token = Next(word);
                if (token == TOKEN_LEFT_PAREN)
                    ++depth;
                else if (token == TOKEN_RIGHT_PAREN)
                    --depth;
                else if (token == TOKEN_EOF)
                    return false;
            }
            return false;
        }
        if (token == TOKEN_LEFT_BRACE)
        {
            convention->enums = ReadEnumeration();
            return false;
        }
        // Example: "Foo ::= Counter" followed by "bar OBJECT-TYPE" reads "bar" here, and
        // ReadStatements uses it as the next name.
        return true;
    }

    // Byte sum modulo 128: "iso" gives 105 + 115 + 111 = 331, which is bucket 75. Labels with the
    // same bytes in any order always share a bucket.
    static std::size_t Bucket(std::string_view label)
    {
        unsigned sum = 0;
        for (char c : label)
            sum += static_cast<unsigned char>(c);
        return sum % BUCKETS;
    }

    // Syntax 0 or a label syntax gives MIB_TYPE_OTHER. The enumeration is chained through a
    // pointer to the last `next` field, so entries keep text order.
    static tree* MakeNode(const std::string& label, DWORD subid, int syntax, const Enumeration& enums)
    {
        tree* node = new_tree_node();
        label.copy(node->label, MIB_MAX_LABEL);
        node->subid = subid;
        node->type = type_of_syntax(syntax);
        enum_list** tail = &node->enums;
        for (const auto& [value, text] : enums)
        {
            *tail = new_enum_entry(value, text.c_str());
            tail = &(*tail)->next;
        }
        return node;
    }

    // The records still to be linked, found by label. A node's children are the records defined under its
    // label, taken the latest first. Taking stops at a record that redefines the node's own label and that
    // was defined after the next child, when that record's parent label falls into the node's label's
    // bucket: such a second definition keeps the records defined before it.
    class PendingRecords
    {
    public:
        // Indexes are pushed in text order, so each list ends with the latest definition, and
        // TakeChild pops from the back.
        explicit PendingRecords(const std::vector<Record>& records) : m_taken(records.size(), false)
        {
            for (std::size_t index = 0; index < records.size(); ++index)
            {
                const Record& record = records[index];
                m_children[record.parent].push_back(index);
                // Only a record whose own label and parent label fall into one bucket is tracked
                // as a redefinition, keyed by its own label.
                if (Bucket(record.parent) == Bucket(record.label))
                    m_redefinitions[record.label].push_back(index);
            }
        }

        // The index of the next record to link under `label`; none when there is none.
        std::optional<std::size_t> TakeChild(std::string_view label)
        {
            // Trace: node "ab" has children [3, 7] and untaken redefinition [5]. Record 7 is taken
            // first, since 5 < 7. On the next call 5 > 3 stops the taking, and 3 waits until
            // record 5 is linked; the node made from record 5 then takes 3.
            const auto children = m_children.find(label);
            if (children == m_children.end() || children->second.empty())
                return std::nullopt;
            const std::size_t child = children->second.back();
            const auto redefinitions = m_redefinitions.find(label);
            if (redefinitions != m_redefinitions.end())
            {
                std::vector<std::size_t>& later = redefinitions->second;
                // Redefinitions already linked no longer block and are dropped from the back.
                while (!later.empty() && m_taken[later.back()])
                    later.pop_back();
                if (!later.empty() && later.back() > child)
                    return std::nullopt;
            }
            // Marking the record taken removes it from Left and from the redefinition check.
            children->second.pop_back();
            m_taken[child] = true;
            return child;
        }

        // The records never linked, by bucket of their parent label, each bucket the latest first.
        std::vector<std::size_t> Left(const std::vector<Record>& records) const
        {
            // Walking down from the last index gives latest first. stable_sort then groups by
            // parent bucket without disturbing that order within a bucket.
            std::vector<std::size_t> left;
            for (std::size_t index = records.size(); index-- > 0;)
                if (!m_taken[index])
                    left.push_back(index);
            std::stable_sort(left.begin(), left.end(),
                             [&records](std::size_t a, std::size_t b)
                             { return Bucket(records[a].parent) < Bucket(records[b].parent); });
            return left;
        }

    private:
        // Keys view the labels of the records, which outlive this object.
        std::unordered_map<std::string_view, std::vector<std::size_t>> m_children;
        std::unordered_map<std::string_view, std::vector<std::size_t>> m_redefinitions;
        std::vector<bool> m_taken;
    };

    // Builds the three roots and links records under each in a depth-first walk. Each record is
    // linked at most once, to the first node with its parent label that asks for children. Roots
    // are walked joint-iso-ccitt, then ccitt, then iso.
    tree* Link()
    {
        PendingRecords pending(m_records);
        // The roots get sub-identifiers 1, 0 and 2 and syntax 0. The returned iso node heads the
        // sibling chain iso, ccitt, joint-iso-ccitt.
        tree* iso = MakeNode("iso", 1, 0, {});
        tree* ccitt = MakeNode("ccitt", 0, 0, {});
        tree* joint = MakeNode("joint-iso-ccitt", 2, 0, {});
        iso->next_sibling = ccitt;
        ccitt->next_sibling = joint;
        try
        {
            struct Frame
            {
                tree* node;
                tree* lastChild;
            };
            for (tree* root : {joint, ccitt, iso})
            {
                // Depth first: a child's own children are linked before its next sibling is placed. Nodes
                // deeper than an object identifier can be stay unlinked.
                std::vector<Frame> stack{{root, nullptr}};
                while (!stack.empty())
                {
                    std::optional<std::size_t> index;
                    // With MAX_OID_LEN frames on the stack, the top node's name already has
                    // MAX_OID_LEN sub-identifiers. It takes no children, and those records end up
                    // in the error message.
                    if (stack.size() < MAX_OID_LEN)
                        index = pending.TakeChild(stack.back().node->label);
                    if (!index)
                    {
                        stack.pop_back();
                        continue;
                    }
                    // The reference is used only before the push_back below, which may move the
                    // stack's storage.
                    Frame& frame = stack.back();
                    const Record& record = m_records[*index];
                    tree* child = MakeNode(record.label, record.subid, record.syntax, record.enums);
                    child->parent = frame.node;
                    // Children are appended in take order, latest definition first, so siblings
                    // appear in reverse text order.
                    if (frame.lastChild == nullptr)
                        frame.node->first_child = child;
                    else
                        frame.lastChild->next_sibling = child;
                    frame.lastChild = child;
                    // Pushing the child makes it the next node asked for children, so its subtree
                    // is finished before its parent takes another child.
                    stack.push_back({child, nullptr});
                }
            }
            CString left;
            for (const std::size_t index : pending.Left(m_records))
            {
                const Record& record = m_records[index];
                // Writes one line per unlinked record, e.g. "foo ::= { bar 5 } (40)" for an
                // INTEGER object whose parent "bar" never became a node; the last number is the
                // raw syntax token code.
                left.AppendFormat("%s ::= { %s %d } (%d)\n", record.label.c_str(), record.parent.c_str(),
                                  static_cast<int>(record.subid), record.syntax);
            }
            if (!left.IsEmpty())
            {
                CString message = "The mib description doesn't seem to be consistent.\n"
                                  "Some nodes couldn't be linked under the \"iso\" tree.\n"
                                  "these nodes are left:\n";
                message += left;
                // The exception is thrown as a heap pointer; the handler below catches it like any
                // other.
                throw new CSNMPException(message, SNMP_EXCEPTION_CODE);
            }
        }
        catch (...)
        {
            // Any failure here hands the partial tree, from iso, to CMIB::DeleteTree before
            // rethrowing, so the caller receives either a linked tree or an exception.
            CMIB::DeleteTree(iso);
            throw;
        }
        return iso;
    }

    Scanner m_scanner;
    std::vector<Convention> m_conventions;
    // All definitions in text order. PendingRecords holds indexes into it and views of its label
    // strings, so it must not change while linking.
    std::vector<Record> m_records;
};

} // namespace

// The text is viewed only during the call. The result is the iso root with ccitt and
// joint-iso-ccitt as its siblings; every failure is thrown rather than returned.
tree* read_mib_text(std::string_view text)
{
    Parser parser(text);
    return parser.Parse();
}
