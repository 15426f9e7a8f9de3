/*
 * Holds routers.ini in memory as a map from section name to CIniTable, each a map from key to
 * CIniPair, and answers a missing section or key with CRouterModelException. Parse reads the file
 * line by line and hands each line to AddLine with a pointer to the section being filled, which
 * each header line replaces. CIniPair and CIniTable also offer a buffer form, LoadFromBuffer, that
 * consumes one pair or one section from the front of a CXString. Values returned by the lookups
 * point into strings that the maps own.
 */
#include "hwcatalog/inifile.h"

#include "common/appexception.h"
#include "platform/win/prompter.h"

#include <new>
#include <utility>

namespace
{

// Characters of a name in the buffer form of a definition.
const char kNameCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-()";
// The extra '[' lets the pair scan stop at a section header rather than skip over it as a
// separator.
const char kNameCharactersOrSection[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-()[";

const char kOutOfMemoryText[] = "Could not allocate enough memory to open router definition file";

} // namespace

// ---------------------------------------------------------------------------
// CRouterModelException

CRouterModelException::CRouterModelException(const CString& text) : CException(FALSE), m_strMessage(text) {}

CRouterModelException::CRouterModelException(const CRouterModelException& other)
    : CException(FALSE), m_strMessage(other.m_strMessage)
{
}

CRouterModelException::~CRouterModelException() = default;

// ---------------------------------------------------------------------------
// CIniPair

CIniPair::CIniPair() : m_Name("Name"), m_Value("Value") {}

CIniPair::CIniPair(const CString& name, const CString& value) : m_Name(name), m_Value(value) {}

CIniPair::~CIniPair() = default;

BYTE CIniPair::LoadFromBuffer(CXString& text)
{
    // Worked case: "\r\n Speed = 64\r\nNext=1" skips three characters to 'S' and takes the name
    // "Speed". It then skips " = " to '6', takes "64" up to the line end, and leaves "\r\nNext=1"
    // for the next call.
    const int start = text.FindOneOf(kNameCharactersOrSection);
    if (start < 0)
        return 0;
    text.DeleteSegment(0, static_cast<DWORD>(start));
    // The '[' stays at the front so the calling section read can see where its section ends.
    if (text[0] == '[')
        return 0;

    const int nameEnd = text.FindNotOneOf(kNameCharacters);
    // A name that runs to the end of the text gives no pair, and the name stays in the buffer.
    if (nameEnd < 0)
        return 0;
    CString name = text.Left(nameEnd);
    text.DeleteSegment(0, static_cast<DWORD>(nameEnd));

    // Everything up to the value is a separator: the equals sign, blanks, line ends.
    const int valueStart = text.FindOneOf(kNameCharacters);
    // The value must start with a name character, so leading characters outside the set, such as a
    // quote, are dropped from the value.
    if (valueStart < 0)
        return 0;
    text.DeleteSegment(0, static_cast<DWORD>(valueStart));

    // The value runs to the line end; on the last line, to the end of the text.
    const int lineEnd = text.FindOneOf("\r\n");
    const int valueLength = lineEnd < 0 ? text.GetLength() : lineEnd;
    m_Value = text.Left(valueLength);
    text.DeleteSegment(0, static_cast<DWORD>(valueLength));
    // The name is stored only after a whole pair is read, so a failed read leaves the defaults
    // "Name" and "Value".
    m_Name = name;
    return 1;
}

// ---------------------------------------------------------------------------
// CIniTable

CIniTable::CIniTable() : m_Name("[UNNAMED]") {}

CIniTable::CIniTable(const CString& name) : m_Name(name) {}

CIniTable::~CIniTable() = default;

void CIniTable::AddEntry(const CString& key, const CString& value)
{
    // Assigning over an existing key frees the earlier CIniPair.
    m_Entries[key] = std::make_unique<CIniPair>(key, value);
}

LPCTSTR CIniTable::GetValueFromName(const CString& key) const
{
    const auto entry = m_Entries.find(key);
    if (entry == m_Entries.end())
    {
        CString text;
        text.Format("Name %s not found in table %s", static_cast<LPCTSTR>(key), static_cast<LPCTSTR>(m_Name));
        throw CRouterModelException(text);
    }
    return entry->second->GetValue();
}

CIniPair* CIniTable::GetEntry(DWORD n) const
{
    // Map order is key order, not file order: with keys "Speed" and "Model", n=1 gives "Model".
    // The walk costs n-1 steps.
    if (n == 0 || n > m_Entries.size())
        return NULL;
    auto entry = m_Entries.begin();
    std::advance(entry, n - 1);
    return entry->second.get();
}

BYTE CIniTable::LoadFromBuffer(CXString& text)
{
    const int open = text.Find('[');
    if (open < 0)
        return 0;
    // Anything before the first '[' is discarded along with the bracket.
    text.DeleteSegment(0, static_cast<DWORD>(open) + 1);

    const int close = text.Find(']');
    if (close < 0)
        return 0;
    // The name is everything up to the first ']'. For example, "[Routers]\r\nNumRouters=2" gives
    // "Routers" and leaves "\r\nNumRouters=2" for the pair loop.
    m_Name = text.Left(close);
    text.DeleteSegment(0, static_cast<DWORD>(close) + 1);

    for (;;)
    {
        // Pairs are read until LoadFromBuffer returns 0, at the next '[' or when no name is left.
        // A repeated key replaces the earlier pair.
        auto pair = std::make_unique<CIniPair>();
        if (!pair->LoadFromBuffer(text))
            break;
        const CString key = pair->GetName();
        m_Entries[key] = std::move(pair);
    }
    // The result only says whether text remains, so the last section of a buffer is read and still
    // returns 0.
    return text.IsEmpty() ? 0 : 1;
}

// ---------------------------------------------------------------------------
// CIniFile

CIniFile::CIniFile() = default;

CIniFile::~CIniFile() = default;

BYTE CIniFile::Parse(const CString& path)
{
    try
    {
        // Readers share the file; only writers are kept out while it is read.
        CStdioFile file(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeText);
        // Starts NULL, so key lines before the first header have no section and are ignored.
        CIniTable* currentTable = NULL;
        CString line;
        while (file.ReadString(line))
            AddLine(line, currentTable);
        file.Close();
        return 1;
    }
    catch (CFileException* e)
    {
        // The message is built before Delete because the cause is read from the exception object
        // that Delete frees.
        const CString text = "File " + path + " Error : " + CXFileException::GetCauseText(e->m_cause);
        e->Delete();
        AfxMessageBox(text, MB_OK);
        return 0;
    }
    catch (CMemoryException*)
    {
        AfxMessageBox(kOutOfMemoryText, MB_OK);
        // Rethrown after the message so the failure reaches the caller instead of returning 0.
        throw;
    }
    catch (const std::bad_alloc&)
    {
        AfxMessageBox(kOutOfMemoryText, MB_OK);
        throw;
    }
}

// One line of the file: comments ("//" at the very start) and empty lines are
// skipped, "[" starts a section, key=value lines fill the current section,
// anything else is ignored.
void CIniFile::AddLine(const CString& line, CIniTable*& currentTable)
{
    const int length = line.GetLength();
    if (length == 0)
        return;
    // "//" must be the first two characters, so a lone "/" or an indented comment is not skipped
    // and, if it holds an '=', becomes a key.
    if (length >= 2 && line[0] == '/' && line[1] == '/')
        return;

    // Examples: "[Routers]" gives "Routers", "[Routers" gives "Router", and "[" gives an empty
    // name.
    if (line[0] == '[')
    {
        // The name is the line without its first and last character, whatever
        // that last character is.
        const CString name = length >= 2 ? line.Mid(1, length - 2) : CString();
        auto table = std::make_unique<CIniTable>(name);
        // currentTable points into the map. A later header of the same name destroys the old
        // table, but by then currentTable already points at the new one.
        currentTable = table.get();
        m_Tables[name] = std::move(table);
        return;
    }

    // The line is split at the first '=', so a value may contain '='. Only the blanks next to the
    // '=' are trimmed: "  Speed = 64 " gives key "  Speed" and value "64 ".
    const int equals = line.Find('=');
    if (equals < 0 || currentTable == NULL)
        return;
    CString key = line.Left(equals);
    key.TrimRight();
    CString value = line.Mid(equals + 1);
    value.TrimLeft();
    currentTable->AddEntry(key, value);
}

const CIniTable* CIniFile::FindTable(const CString& name) const
{
    const auto table = m_Tables.find(name);
    if (table == m_Tables.end())
    {
        CString text;
        text.Format("Table %s not found", static_cast<LPCTSTR>(name));
        throw CRouterModelException(text);
    }
    return table->second.get();
}

LPCTSTR CIniFile::GetValue(const CString& section, const CString& key) const
{
    return FindTable(section)->GetValueFromName(key);
}

DWORD CIniFile::GetTableNames(CStringArray& names) const
{
    // Names come in map order and are appended after whatever the array already holds, so the
    // count includes those earlier elements.
    for (const auto& table : m_Tables)
        names.Add(table.first);
    return static_cast<DWORD>(names.GetSize());
}
