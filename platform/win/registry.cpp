#include "platform/win/registry.h"

#include "platform/afx/afxtext.h"
#include "platform/win/atomicfile.h"
#include "platform/win/installedtree.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <pwd.h>
#include <string_view>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace
{
// Indexes of Tree::roots and kRootNames; HKEY_CLASSES_ROOT has none of its own, being a key below
// LocalMachine.
enum Root
{
    LocalMachine = 0,
    CurrentUser = 1,
    RootCount = 2
};

// Written as header names by FormatTree; the order must follow Root.
const char* const kRootNames[RootCount] = {"HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER"};

// HKEY_CLASSES_ROOT is this key of HKEY_LOCAL_MACHINE.
const std::vector<std::string> kClassesPath = {"SOFTWARE", "Classes"};
} // namespace

// An open key: where it is, not a pointer into the tree, since the tree is
// rebuilt whenever another process changed the file.
struct HKEY__
{
    Root root;
    // Subkey names relative to the root, as the caller spelled them; they are looked up without
    // ASCII case at each use, so a handle stays valid across reloads.
    std::vector<std::string> path;
    // The rights granted when opened; KeyView::Allows checks each call's needs against them.
    REGSAM access;
};

namespace
{
struct Value
{
    std::string name;
    DWORD type = REG_NONE;
    // Raw bytes; the string types normally include their terminating NUL.
    std::string data;
};

struct Key
{
    std::string name;
    std::map<std::string, std::unique_ptr<Key>> subkeys; // by lower-case name: alphabetical order
    std::vector<Value> values;                           // creation order

    Key* FindSubkey(std::string_view subkeyName)
    {
        // Lower-casing the name makes "Software" and "SOFTWARE" find the same child.
        auto found = subkeys.find(AfxLowerAscii(subkeyName));
        return found == subkeys.end() ? nullptr : found->second.get();
    }

    Key& AddSubkey(std::string_view subkeyName)
    {
        // An existing subkey in any case is returned and keeps its first spelling; only a new slot
        // takes subkeyName's spelling.
        auto& slot = subkeys[AfxLowerAscii(subkeyName)];
        if (!slot)
        {
            slot = std::make_unique<Key>();
            slot->name = std::string(subkeyName);
        }
        return *slot;
    }

    Value* FindValue(std::string_view valueName)
    {
        // First match without case; ParseTree and RegSetValueEx keep names unique, so at most one
        // can match.
        for (Value& value : values)
            if (AfxEqualNoCase(value.name, valueName))
                return &value;
        return nullptr;
    }
};

struct Tree
{
    Key roots[RootCount];
};

// Empty parts are dropped, so "\a\\b\" gives {a, b}; NULL and "" give no parts and name the key
// itself.
std::vector<std::string> SplitKeyPath(LPCTSTR subKey)
{
    std::vector<std::string> parts;
    if (subKey == nullptr)
        return parts;
    std::string_view rest(subKey);
    while (!rest.empty())
    {
        size_t slash = rest.find('\\');
        std::string_view part = rest.substr(0, slash);
        if (!part.empty())
            parts.emplace_back(part);
        if (slash == std::string_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }
    return parts;
}

bool IsStringType(DWORD type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// ---- text form of the file -------------------------------------------------

bool IsPlainByte(unsigned char c)
{
    // Printable ASCII, space to '~'; every other byte is escaped so each entry stays on one line
    // of the file.
    return c >= 0x20 && c < 0x7f;
}

// Backslash and quote get a backslash, any other non-printing byte becomes \x and two hex digits,
// so a newline or NUL in a name or text cannot break the line; ParseQuoted reverses it.
void AppendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (unsigned char c : text)
    {
        if (c == '\\' || c == '"')
        {
            out += '\\';
            out += static_cast<char>(c);
        }
        else if (IsPlainByte(c))
            out += static_cast<char>(c);
        else
        {
            out += "\\x";
            out += AfxHexDigit(c >> 4);
            out += AfxHexDigit(c);
        }
    }
    out += '"';
}

// Names never hold '\' because SplitKeyPath splits on it, so the header's separators stay
// unambiguous; '%' itself is escaped so ParseKeyName can tell an escape from a literal.
void AppendKeyName(std::string& out, std::string_view name)
{
    for (unsigned char c : name)
    {
        if (IsPlainByte(c) && c != '%')
            out += static_cast<char>(c);
        else
        {
            out += '%';
            out += AfxHexDigit(c >> 4);
            out += AfxHexDigit(c);
        }
    }
}

// Comma-separated hex pairs; empty data writes nothing after the colon.
void AppendHexBytes(std::string& out, std::string_view bytes)
{
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        if (i != 0)
            out += ',';
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        out += AfxHexDigit(c >> 4);
        out += AfxHexDigit(c);
    }
}

// The texts of a REG_MULTI_SZ whose bytes are exactly "a\0b\0\0" with no empty text.
bool SplitMultiString(std::string_view data, std::vector<std::string_view>& texts)
{
    // At least the last text's NUL and the list's final NUL are needed: "a\0b\0\0" gives {a, b}.
    if (data.size() < 2 || data[data.size() - 1] != '\0' || data[data.size() - 2] != '\0')
        return false;
    // Dropping the list terminator leaves every text ending in its own NUL; two NULs in a row are
    // an empty text, which the multi_sz form cannot write, so the value falls back to hex(<type>).
    data.remove_suffix(1);
    while (!data.empty())
    {
        size_t nul = data.find('\0');
        if (nul == 0)
            return false;
        texts.push_back(data.substr(0, nul));
        data.remove_prefix(nul + 1);
    }
    return !texts.empty();
}

void AppendValue(std::string& out, const Value& value)
{
    AppendQuoted(out, value.name);
    out += '=';
    std::string_view data(value.data);
    // Exactly one NUL, at the end: "abc\0" is written as sz:"abc", while "abc" or "a\0b\0" fall
    // through to the hex form so every byte comes back on reading.
    bool singleText = !data.empty() && data.back() == '\0' && data.find('\0') == data.size() - 1;
    std::vector<std::string_view> texts;
    if ((value.type == REG_SZ || value.type == REG_EXPAND_SZ) && singleText)
    {
        out += value.type == REG_SZ ? "sz:" : "expand_sz:";
        AppendQuoted(out, data.substr(0, data.size() - 1));
    }
    else if (value.type == REG_MULTI_SZ && SplitMultiString(data, texts))
    {
        out += "multi_sz:";
        for (size_t i = 0; i < texts.size(); ++i)
        {
            if (i != 0)
                out += ',';
            AppendQuoted(out, texts[i]);
        }
    }
    else if (value.type == REG_DWORD && data.size() == 4)
    {
        DWORD number = 0;
        std::memcpy(&number, data.data(), 4);
        char text[16];
        std::snprintf(text, sizeof text, "dword:%08x", number);
        out += text;
    }
    else if (value.type == REG_BINARY)
    {
        out += "binary:";
        AppendHexBytes(out, data);
    }
    else
    {
        // Any other type, or bytes that do not fit their type's form (a 3-byte REG_DWORD), keep
        // the type number and the raw bytes.
        out += "hex(" + std::to_string(value.type) + "):";
        AppendHexBytes(out, data);
    }
    out += '\n';
}

void AppendKey(std::string& out, const std::string& path, const Key& key, bool isRoot)
{
    // Keys that only lead to subkeys are implied by their subkeys' lines.
    if (!key.values.empty() || (!isRoot && key.subkeys.empty()))
    {
        out += '\n';
        out += '[';
        out += path;
        out += "]\n";
        for (const Value& value : key.values)
            AppendValue(out, value);
    }
    // Map order, so subkeys are written alphabetically by lower-case name and the same tree always
    // gives the same text.
    for (const auto& [lowerName, subkey] : key.subkeys)
    {
        // Only names below the root are escaped; the root's name is written as it stands.
        std::string subPath = path + '\\';
        AppendKeyName(subPath, subkey->name);
        AppendKey(out, subPath, *subkey, false);
    }
}

std::string FormatTree(const Tree& tree)
{
    // ParseTree skips '#' lines, so this header is written anew on each save and never kept in the
    // tree.
    std::string out = "# Registry of the router configurator.\n"
                      "# [root\\key path], then its values: \"name\"=type:data with the types\n"
                      "# sz, expand_sz, multi_sz, dword, binary and hex(<type>).\n";
    for (int root = 0; root < RootCount; ++root)
        AppendKey(out, kRootNames[root], tree.roots[root], true);
    return out;
}

// On success the text is consumed through the closing quote and in is left at the rest; on failure
// in is untouched. Only \\, \" and \xHH are escapes; any other backslash sequence or a missing
// closing quote fails.
bool ParseQuoted(std::string_view& in, std::string& out)
{
    out.clear();
    if (in.empty() || in[0] != '"')
        return false;
    size_t i = 1;
    while (i < in.size())
    {
        char c = in[i];
        if (c == '"')
        {
            in.remove_prefix(i + 1);
            return true;
        }
        if (c != '\\')
        {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 >= in.size())
            return false;
        char escaped = in[i + 1];
        if (escaped == '\\' || escaped == '"')
        {
            out += escaped;
            i += 2;
        }
        else if (escaped == 'x' && i + 3 < in.size() && AfxHexDigitValue(in[i + 2]) >= 0 &&
                 AfxHexDigitValue(in[i + 3]) >= 0)
        {
            out += static_cast<char>(AfxHexDigitValue(in[i + 2]) * 16 + AfxHexDigitValue(in[i + 3]));
            i += 4;
        }
        else
            return false;
    }
    // Reached only when the text ends before a closing quote.
    return false;
}

// A trailing '\r' is removed too, so files with CR LF line ends parse like LF files.
std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Accepts "" (no bytes) and "0a, ff"; a trailing comma or a lone digit, as in "01,2", fails.
bool ParseHexBytes(std::string_view in, std::string& out)
{
    out.clear();
    in = TrimBlanks(in);
    while (!in.empty())
    {
        if (in.size() < 2 || AfxHexDigitValue(in[0]) < 0 || AfxHexDigitValue(in[1]) < 0)
            return false;
        out += static_cast<char>(AfxHexDigitValue(in[0]) * 16 + AfxHexDigitValue(in[1]));
        in = TrimBlanks(in.substr(2));
        if (in.empty())
            break;
        if (in[0] != ',')
            return false;
        in = TrimBlanks(in.substr(1));
        if (in.empty())
            return false;
    }
    return true;
}

// Decodes %HH escapes; a name that ends up empty fails, so a header holding "\\" is malformed.
bool ParseKeyName(std::string_view in, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < in.size(); ++i)
    {
        if (in[i] != '%')
        {
            out += in[i];
            continue;
        }
        if (i + 2 >= in.size() || AfxHexDigitValue(in[i + 1]) < 0 || AfxHexDigitValue(in[i + 2]) < 0)
            return false;
        out += static_cast<char>(AfxHexDigitValue(in[i + 1]) * 16 + AfxHexDigitValue(in[i + 2]));
        i += 2;
    }
    return !out.empty();
}

// The key a [..] line names, created in the tree.
Key* ParseKeyLine(std::string_view inner, Tree& tree)
{
    std::vector<std::string_view> parts;
    while (true)
    {
        size_t slash = inner.find('\\');
        parts.push_back(inner.substr(0, slash));
        if (slash == std::string_view::npos)
            break;
        inner.remove_prefix(slash + 1);
    }
    Key* key = nullptr;
    // For HKEY_CLASSES_ROOT the two names of kClassesPath are added first, then the rest of the
    // path as for the other roots.
    size_t first = 1;
    // Root names match without case; any other first part makes the header malformed.
    if (AfxEqualNoCase(parts[0], "HKEY_LOCAL_MACHINE"))
        key = &tree.roots[LocalMachine];
    else if (AfxEqualNoCase(parts[0], "HKEY_CURRENT_USER"))
        key = &tree.roots[CurrentUser];
    else if (AfxEqualNoCase(parts[0], "HKEY_CLASSES_ROOT"))
    {
        key = &tree.roots[LocalMachine];
        for (const std::string& name : kClassesPath)
            key = &key->AddSubkey(name);
    }
    else
        return nullptr;
    for (size_t i = first; i < parts.size(); ++i)
    {
        std::string name;
        if (!ParseKeyName(parts[i], name))
            return nullptr;
        key = &key->AddSubkey(name);
    }
    return key;
}

// Example: "Count" = dword:0000001a gives name Count, type REG_DWORD and the number 26 as four
// bytes.
bool ParseValueLine(std::string_view line, Value& value)
{
    if (!ParseQuoted(line, value.name))
        return false;
    line = TrimBlanks(line);
    if (line.empty() || line[0] != '=')
        return false;
    line = TrimBlanks(line.substr(1));
    size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return false;
    std::string_view type = TrimBlanks(line.substr(0, colon));
    std::string_view data = TrimBlanks(line.substr(colon + 1));
    std::string text;
    if (type == "sz" || type == "expand_sz")
    {
        value.type = type == "sz" ? REG_SZ : REG_EXPAND_SZ;
        // Only blanks may follow the closing quote.
        if (!ParseQuoted(data, text) || !TrimBlanks(data).empty())
            return false;
        value.data = text;
        value.data += '\0';
        return true;
    }
    if (type == "multi_sz")
    {
        value.type = REG_MULTI_SZ;
        value.data.clear();
        for (;;)
        {
            // Each text must be non-empty and free of NUL, the same rule SplitMultiString applies
            // when writing.
            if (!ParseQuoted(data, text) || text.empty() || text.find('\0') != std::string::npos)
                return false;
            value.data += text;
            value.data += '\0';
            data = TrimBlanks(data);
            if (data.empty())
                break;
            if (data[0] != ',')
                return false;
            data = TrimBlanks(data.substr(1));
        }
        // The list's own terminator: multi_sz:"a","b" stores "a\0b\0\0".
        value.data += '\0';
        return true;
    }
    if (type == "dword")
    {
        // Exactly eight hex digits, as AppendValue writes them.
        if (data.size() != 8)
            return false;
        DWORD number = 0;
        for (char c : data)
        {
            if (AfxHexDigitValue(c) < 0)
                return false;
            number = number * 16 + static_cast<DWORD>(AfxHexDigitValue(c));
        }
        value.type = REG_DWORD;
        value.data.assign(reinterpret_cast<const char*>(&number), 4);
        return true;
    }
    if (type == "binary")
    {
        value.type = REG_BINARY;
        return ParseHexBytes(data, value.data);
    }
    if (type.size() > 5 && type.substr(0, 4) == "hex(" && type.back() == ')')
    {
        std::string_view number = type.substr(4, type.size() - 5);
        // At most ten decimal digits, then checked against 2^32 - 1: hex(4294967296) has ten
        // digits but fails the range check.
        if (number.empty() || number.size() > 10)
            return false;
        unsigned long long parsed = 0;
        for (char c : number)
        {
            if (c < '0' || c > '9')
                return false;
            parsed = parsed * 10 + static_cast<unsigned>(c - '0');
        }
        if (parsed > 0xffffffffull)
            return false;
        value.type = static_cast<DWORD>(parsed);
        return ParseHexBytes(data, value.data);
    }
    return false;
}

// Parses the file into the tree. Returns the number of the first malformed
// line, or 0 when every line parsed.
size_t ParseTree(std::string_view text, Tree& tree)
{
    size_t lineNumber = 0;
    size_t firstBad = 0;
    Key* current = nullptr;
    while (!text.empty())
    {
        ++lineNumber;
        size_t end = text.find('\n');
        std::string_view line = TrimBlanks(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // '#' and ';' lines are comments.
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        bool good = false;
        if (line[0] == '[')
        {
            // Reset first, so values after a bad header count as bad instead of joining the
            // previous key.
            current = nullptr;
            if (line.size() >= 2 && line.back() == ']')
                current = ParseKeyLine(line.substr(1, line.size() - 2), tree);
            good = current != nullptr;
        }
        else if (current != nullptr)
        {
            Value value;
            if (ParseValueLine(line, value))
            {
                good = true;
                if (Value* existing = current->FindValue(value.name))
                    *existing = std::move(value); // a repeated name: the last line holds
                else
                    current->values.push_back(std::move(value));
            }
        }
        // Only the first bad line is remembered; it is enough to block writing.
        if (!good && firstBad == 0)
            firstBad = lineNumber;
    }
    return firstBad;
}

// FILETIME counts 100 ns steps since 1601, which lies 11644473600 seconds before the Unix epoch:
// Unix second 0 gives 116444736000000000. A missing file gives 0, and every key reports the file's
// modification time.
void SetFileTimeFromStamp(const win::FileStamp& stamp, PFILETIME time)
{
    if (time == nullptr)
        return;
    unsigned long long ticks = 0;
    if (stamp.exists)
        ticks = (static_cast<unsigned long long>(stamp.modifiedSeconds) + 11644473600ull) * 10000000ull +
                static_cast<unsigned long long>(stamp.modifiedNanoseconds) / 100;
    time->dwLowDateTime = static_cast<DWORD>(ticks);
    time->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
}

// ---- the process's view of the file ----------------------------------------

struct Location
{
    Root root = LocalMachine;
    std::vector<std::string> path;
    REGSAM access = 0;
};

// Every member must be used with mutex held; KeyView takes it.
class Registry
{
public:
    std::mutex mutex;

    // Re-reads the file when it changed or another file is named now.
    void Refresh()
    {
        std::string path = win::RegistryFilePath();
        win::FileStamp stamp = win::StampOfFile(path);
        // The first call always loads; later calls re-read when the file's stamp changed or
        // RegistryFilePath names another file.
        if (m_loaded && path == m_path && stamp == m_stamp)
            return;
        Load(path);
    }

    // Takes the writers' lock and the newest file. ERROR_BADDB when the file
    // holds lines that would be lost by rewriting it.
    LONG BeginWrite(win::FileLock& lock)
    {
        std::string path = win::RegistryFilePath();
        // Parent directories come first because the lock file lives beside the registry file.
        int error = win::CreateParentDirectories(path);
        if (error == 0)
            error = lock.LockFile(path + ".lock");
        if (error != 0)
            return static_cast<LONG>(win::ErrorFromErrno(error));
        // Refreshing after the lock is taken brings in changes other processes finished before it,
        // so the save that follows cannot overwrite them.
        Refresh();
        if (m_readError != 0)
            return static_cast<LONG>(win::ErrorFromErrno(m_readError));
        // Lines that failed to parse are not in the tree and would vanish from a rewritten file.
        if (m_badLine != 0)
        {
            std::fprintf(stderr, "registry: %s line %zu is malformed; not writing the registry\n",
                         m_path.c_str(), m_badLine);
            return ERROR_BADDB;
        }
        return ERROR_SUCCESS;
    }

    LONG Save()
    {
        std::string text = FormatTree(m_tree);
        int error = win::ReplaceFileAtomically(m_path, text, true, &m_stamp);
        if (error != 0)
        {
            m_loaded = false; // memory no longer matches the file: read it again next time
            return static_cast<LONG>(win::ErrorFromErrno(error));
        }
        return ERROR_SUCCESS;
    }

    const win::FileStamp& Stamp() const { return m_stamp; }

    // The predefined handles map to roots with full access; any other handle must be in m_handles,
    // so a closed or unknown one gives ERROR_INVALID_HANDLE.
    LONG Resolve(HKEY handle, Location& location)
    {
        if (handle == HKEY_LOCAL_MACHINE || handle == HKEY_CURRENT_USER)
        {
            location.root = handle == HKEY_LOCAL_MACHINE ? LocalMachine : CurrentUser;
            location.path.clear();
            location.access = KEY_ALL_ACCESS;
            return ERROR_SUCCESS;
        }
        if (handle == HKEY_CLASSES_ROOT)
        {
            location.root = LocalMachine;
            location.path = kClassesPath;
            location.access = KEY_ALL_ACCESS;
            return ERROR_SUCCESS;
        }
        auto found = m_handles.find(handle);
        if (found == m_handles.end())
            return ERROR_INVALID_HANDLE;
        location.root = found->second->root;
        location.path = found->second->path;
        location.access = found->second->access;
        return ERROR_SUCCESS;
    }

    // Walks the path without case; nullptr when any part is gone, as after another process deleted
    // the key.
    Key* Find(const Location& location)
    {
        Key* key = &m_tree.roots[location.root];
        for (const std::string& name : location.path)
        {
            key = key->FindSubkey(name);
            if (key == nullptr)
                return nullptr;
        }
        return key;
    }

    // Creates each missing part and keeps the spelling of parts that exist.
    Key& Create(const Location& location)
    {
        Key* key = &m_tree.roots[location.root];
        for (const std::string& name : location.path)
            key = &key->AddSubkey(name);
        return *key;
    }

    // MAXIMUM_ALLOWED grants every right. The handle's own address is the map key, and m_handles
    // owns it until Close; the key is not checked here, callers do that first.
    HKEY Open(const Location& location, REGSAM access)
    {
        auto handle = std::make_unique<HKEY__>();
        handle->root = location.root;
        handle->path = location.path;
        handle->access = (access & MAXIMUM_ALLOWED) ? KEY_ALL_ACCESS : access;
        HKEY result = handle.get();
        m_handles.emplace(result, std::move(handle));
        return result;
    }

    LONG Close(HKEY handle)
    {
        // Predefined handles are never in m_handles and closing them succeeds; closing another
        // handle twice fails the second time.
        if (handle == HKEY_LOCAL_MACHINE || handle == HKEY_CURRENT_USER || handle == HKEY_CLASSES_ROOT)
            return ERROR_SUCCESS;
        return m_handles.erase(handle) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
    }

private:
    void Load(const std::string& path)
    {
        // Everything is reset before reading, so a failed read leaves an empty tree rather than
        // the old one.
        m_tree = Tree();
        m_path = path;
        m_badLine = 0;
        m_readError = 0;
        std::string text;
        int error = win::ReadWholeFile(path, text, &m_stamp);
        if (error == 0)
        {
            m_badLine = ParseTree(text, m_tree);
            if (m_badLine != 0)
                std::fprintf(stderr, "registry: %s line %zu is malformed and was skipped\n", path.c_str(),
                             m_badLine);
        }
        else
        {
            m_stamp = {};
            // A missing file is an empty registry that may be written; any other error blocks
            // writes through m_readError.
            if (error != ENOENT)
                m_readError = error; // an unreadable file must not be replaced by what was not read
            if (error != ENOENT)
                std::fprintf(stderr, "registry: cannot read %s: %s\n", path.c_str(), std::strerror(error));
        }
        // SOFTWARE\Classes always exists after a load, so HKEY_CLASSES_ROOT names an existing key
        // even in an empty file.
        Key* classes = &m_tree.roots[LocalMachine];
        for (const std::string& name : kClassesPath)
            classes = &classes->AddSubkey(name);
        m_loaded = true;
    }

    // False until the first load, and again after a failed save, to force a re-read.
    bool m_loaded = false;
    std::string m_path;
    win::FileStamp m_stamp;
    Tree m_tree;
    // The first malformed line's number; non-zero makes BeginWrite refuse.
    size_t m_badLine = 0;
    int m_readError = 0;
    std::unordered_map<HKEY, std::unique_ptr<HKEY__>> m_handles;
};

Registry& TheRegistry()
{
    // Never destroyed: handles may be closed by static destructors of other libraries.
    static Registry* registry = new Registry;
    return *registry;
}

// The parent's access is copied too, but Open replaces it with the access asked for.
Location Below(const Location& parent, LPCTSTR subKey)
{
    Location location = parent;
    for (std::string& name : SplitKeyPath(subKey))
        location.path.push_back(std::move(name));
    return location;
}

// The key an API function works on. The registry stays locked for the calling
// thread, and the writers' lock once taken, for as long as the view exists.
class KeyView
{
public:
    Registry& registry = TheRegistry();
    Location location;
    Key* key = nullptr; // set by Read and Write

    // The handle's location; ERROR_ACCESS_DENIED when it was not opened for access (0 asks for nothing).
    LONG Resolve(HKEY handle, REGSAM access)
    {
        LONG result = registry.Resolve(handle, location);
        if (result != ERROR_SUCCESS)
            return result;
        if (!Allows(access))
            return ERROR_ACCESS_DENIED;
        return ERROR_SUCCESS;
    }

    // The handle's key in the newest file.
    LONG Read(HKEY handle, REGSAM access)
    {
        LONG result = Resolve(handle, access);
        if (result != ERROR_SUCCESS)
            return result;
        registry.Refresh();
        return FindKey();
    }

    // The handle's key in the newest file, under the writers' lock.
    LONG Write(HKEY handle, REGSAM access)
    {
        LONG result = Resolve(handle, access);
        if (result != ERROR_SUCCESS)
            return result;
        return Write();
    }

    // Takes the writers' lock and finds the key again in the newest file.
    LONG Write()
    {
        LONG result = BeginWrite();
        if (result != ERROR_SUCCESS)
            return result;
        return FindKey();
    }

    LONG BeginWrite() { return registry.BeginWrite(m_fileLock); }

    // Every requested bit must be granted: asking KEY_SET_VALUE of a handle opened with
    // KEY_QUERY_VALUE fails.
    bool Allows(REGSAM access) const { return (location.access & access) == access; }

private:
    LONG FindKey()
    {
        key = registry.Find(location);
        return key == nullptr ? ERROR_KEY_DELETED : ERROR_SUCCESS;
    }

    // Declared after registry, which it uses, and before m_fileLock, so members are destroyed file
    // lock first, then this guard.
    std::lock_guard<std::mutex> m_guard{registry.mutex};
    win::FileLock m_fileLock; // released before the registry is unlocked
};

// Copies data into a caller's buffer with the Windows size rules.
LONG CopyData(const Value& value, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    if (lpData != nullptr && lpcbData == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (lpType != nullptr)
        *lpType = value.type;
    DWORD size = static_cast<DWORD>(value.data.size());
    if (lpcbData == nullptr)
        return ERROR_SUCCESS;
    if (lpData == nullptr)
    {
        *lpcbData = size;
        return ERROR_SUCCESS;
    }
    if (*lpcbData < size)
    {
        *lpcbData = size;
        return ERROR_MORE_DATA;
    }
    std::memcpy(lpData, value.data.data(), size);
    // A text stored without its terminating NUL still ends in the caller's
    // buffer when there is room, so it can be used as a C string.
    if (IsStringType(value.type) && *lpcbData > size && (size == 0 || value.data.back() != '\0'))
        lpData[size] = 0;
    *lpcbData = size;
    return ERROR_SUCCESS;
}

// Copies a name; sizes are characters, in with room for the NUL, out without.
LONG CopyName(const std::string& name, LPTSTR buffer, LPDWORD size)
{
    if (buffer == nullptr || size == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (*size <= name.size())
        return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

LONG OpenOrCreate(HKEY hKey, LPCTSTR lpSubKey, REGSAM samDesired, PHKEY phkResult, LPDWORD lpdwDisposition)
{
    if (phkResult == nullptr)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    // First without the writers' lock: an existing key is opened without any file write.
    KeyView parent;
    LONG result = parent.Read(hKey, 0);
    if (result != ERROR_SUCCESS)
        return result;
    Registry& registry = parent.registry;
    Location location = Below(parent.location, lpSubKey);
    if (registry.Find(location) != nullptr)
    {
        if (lpdwDisposition != nullptr)
            *lpdwDisposition = REG_OPENED_EXISTING_KEY;
        *phkResult = registry.Open(location, samDesired);
        return ERROR_SUCCESS;
    }
    // The predefined roots carry full access, so this only refuses handles opened without
    // KEY_CREATE_SUB_KEY.
    if (!parent.Allows(KEY_CREATE_SUB_KEY))
        return ERROR_ACCESS_DENIED;
    // Takes the writers' lock and finds the parent again in the newest file; a parent deleted
    // meanwhile fails with ERROR_KEY_DELETED.
    result = parent.Write();
    if (result != ERROR_SUCCESS)
        return result;
    DWORD disposition = REG_OPENED_EXISTING_KEY;
    // Another process may have created the key between the first look and the lock; it is then
    // opened and reported as existing.
    if (registry.Find(location) == nullptr)
    {
        registry.Create(location);
        // A failed save returns without a handle.
        result = registry.Save();
        if (result != ERROR_SUCCESS)
            return result;
        disposition = REG_CREATED_NEW_KEY;
    }
    if (lpdwDisposition != nullptr)
        *lpdwDisposition = disposition;
    *phkResult = registry.Open(location, samDesired);
    return ERROR_SUCCESS;
}
} // namespace

namespace win
{
std::string RegistryFilePath()
{
    // Order of choice: the ROUTERCONFIG_REGISTRY variable, the installed state directory, then
    // routerconfig/registry under the XDG config directory, e.g. HOME=/home/u gives
    // /home/u/.config/routerconfig/registry.
    const char* named = std::getenv("ROUTERCONFIG_REGISTRY");
    if (named != nullptr && *named != '\0')
        return named;
    if (std::string state = InstalledStateDirectory(); !state.empty())
        return state + "/registry";
    std::string configHome;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME counts only when absolute; otherwise HOME/.config is used.
    if (xdg != nullptr && xdg[0] == '/')
        configHome = xdg;
    else
    {
        const char* home = std::getenv("HOME");
        if (home == nullptr || *home == '\0')
        {
            struct passwd* entry = ::getpwuid(::getuid());
            // Without HOME the password entry's directory is used, and /tmp when there is none.
            home = entry != nullptr ? entry->pw_dir : "/tmp";
        }
        configHome = std::string(home) + "/.config";
    }
    return configHome + "/routerconfig/registry";
}
} // namespace win

LONG RegOpenKeyEx(HKEY hKey, LPCTSTR lpSubKey, DWORD /*ulOptions*/, REGSAM samDesired, PHKEY phkResult)
{
    if (phkResult == nullptr)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    KeyView parent;
    LONG result = parent.Read(hKey, 0);
    if (result != ERROR_SUCCESS)
        return result;
    // A NULL or empty lpSubKey names the parent itself, giving a new handle to the same key.
    Location location = Below(parent.location, lpSubKey);
    if (parent.registry.Find(location) == nullptr)
        return ERROR_FILE_NOT_FOUND;
    *phkResult = parent.registry.Open(location, samDesired);
    return ERROR_SUCCESS;
}

LONG RegOpenKey(HKEY hKey, LPCTSTR lpSubKey, PHKEY phkResult)
{
    // MAXIMUM_ALLOWED makes Open grant every right.
    return RegOpenKeyEx(hKey, lpSubKey, 0, MAXIMUM_ALLOWED, phkResult);
}

LONG RegCreateKeyEx(HKEY hKey, LPCTSTR lpSubKey, DWORD /*Reserved*/, LPTSTR /*lpClass*/, DWORD /*dwOptions*/,
                    REGSAM samDesired, LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, PHKEY phkResult,
                    LPDWORD lpdwDisposition)
{
    // RegCreateKeyEx refuses a NULL subkey, while RegCreateKey passes it on and opens hKey's own
    // key.
    if (lpSubKey == nullptr)
        return ERROR_INVALID_PARAMETER;
    return OpenOrCreate(hKey, lpSubKey, samDesired, phkResult, lpdwDisposition);
}

LONG RegCreateKey(HKEY hKey, LPCTSTR lpSubKey, PHKEY phkResult)
{
    return OpenOrCreate(hKey, lpSubKey, MAXIMUM_ALLOWED, phkResult, nullptr);
}

LONG RegCloseKey(HKEY hKey)
{
    Registry& registry = TheRegistry();
    // Closing needs only the mutex: the file is not read.
    std::lock_guard guard(registry.mutex);
    return registry.Close(hKey);
}

LONG RegFlushKey(HKEY hKey)
{
    KeyView view;
    return view.Resolve(hKey, 0); // every change is in the file already
}

LONG RegQueryValueEx(HKEY hKey, LPCTSTR lpValueName, LPDWORD /*lpReserved*/, LPDWORD lpType, LPBYTE lpData,
                     LPDWORD lpcbData)
{
    KeyView view;
    LONG result = view.Read(hKey, KEY_QUERY_VALUE);
    if (result != ERROR_SUCCESS)
        return result;
    // A NULL name reads the key's default value, whose name is "".
    Value* value = view.key->FindValue(lpValueName != nullptr ? lpValueName : "");
    if (value == nullptr)
        return ERROR_FILE_NOT_FOUND;
    return CopyData(*value, lpType, lpData, lpcbData);
}

LONG RegSetValueEx(HKEY hKey, LPCTSTR lpValueName, DWORD /*Reserved*/, DWORD dwType, const BYTE* lpData,
                   DWORD cbData)
{
    if (lpData == nullptr && cbData != 0)
        return ERROR_INVALID_PARAMETER;
    KeyView view;
    LONG result = view.Write(hKey, KEY_SET_VALUE);
    if (result != ERROR_SUCCESS)
        return result;
    std::string name = lpValueName != nullptr ? lpValueName : "";
    // A NULL lpData with cbData 0 stores empty data.
    std::string data(reinterpret_cast<const char*>(lpData), lpData != nullptr ? cbData : 0);
    Value* value = view.key->FindValue(name);
    // An unchanged value is not written, so the file and its stamp stay as they are.
    if (value != nullptr && value->type == dwType && value->data == data)
        return ERROR_SUCCESS;
    if (value == nullptr)
    {
        // A new value goes to the end, keeping RegEnumValue's creation order.
        view.key->values.push_back(Value{name, dwType, std::move(data)});
    }
    else
    {
        value->type = dwType;
        value->data = std::move(data);
    }
    return view.registry.Save();
}

LONG RegQueryValue(HKEY hKey, LPCTSTR lpSubKey, LPTSTR lpData, PLONG lpcbData)
{
    HKEY subkey = nullptr;
    LONG result = RegOpenKeyEx(hKey, lpSubKey, 0, KEY_QUERY_VALUE, &subkey);
    if (result != ERROR_SUCCESS)
        return result;
    // size carries the caller's buffer size in and the byte count out, converted between LONG and
    // DWORD.
    DWORD size = lpcbData != nullptr ? static_cast<DWORD>(*lpcbData) : 0;
    result = RegQueryValueEx(subkey, "", nullptr, nullptr, reinterpret_cast<LPBYTE>(lpData),
                             lpcbData != nullptr ? &size : nullptr);
    if (result == ERROR_FILE_NOT_FOUND)
    {
        // A key without a default value reads as an empty text.
        result = ERROR_SUCCESS;
        // One byte, the NUL of the empty text.
        size = 1;
        if (lpData != nullptr && lpcbData != nullptr)
        {
            if (*lpcbData < 1)
                result = ERROR_MORE_DATA;
            else
                lpData[0] = '\0';
        }
    }
    if (lpcbData != nullptr)
        *lpcbData = static_cast<LONG>(size);
    // The subkey opened above is closed on every path that reaches here.
    RegCloseKey(subkey);
    return result;
}

LONG RegSetValue(HKEY hKey, LPCTSTR lpSubKey, DWORD dwType, LPCTSTR lpData, DWORD /*cbData*/)
{
    // Only REG_SZ is accepted; cbData is ignored and the length is strlen plus the NUL.
    if (dwType != REG_SZ || lpData == nullptr)
        return ERROR_INVALID_PARAMETER;
    HKEY subkey = nullptr;
    // The subkey is created when missing, as RegSetValue does on Windows.
    LONG result = OpenOrCreate(hKey, lpSubKey, KEY_SET_VALUE, &subkey, nullptr);
    if (result != ERROR_SUCCESS)
        return result;
    result = RegSetValueEx(subkey, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(lpData),
                           static_cast<DWORD>(std::strlen(lpData) + 1));
    RegCloseKey(subkey);
    return result;
}

LONG RegDeleteValue(HKEY hKey, LPCTSTR lpValueName)
{
    KeyView view;
    LONG result = view.Read(hKey, KEY_SET_VALUE);
    if (result != ERROR_SUCCESS)
        return result;
    std::string name = lpValueName != nullptr ? lpValueName : "";
    // Checked without the writers' lock first, so deleting a missing value never takes the lock.
    if (view.key->FindValue(name) == nullptr)
        return ERROR_FILE_NOT_FOUND;
    // The file may change between the check and the lock, so the value is searched again in the
    // refreshed tree.
    result = view.Write();
    if (result != ERROR_SUCCESS)
        return result;
    std::vector<Value>& values = view.key->values;
    for (auto it = values.begin(); it != values.end(); ++it)
    {
        if (AfxEqualNoCase(it->name, name))
        {
            // Erasing keeps the order of the remaining values.
            values.erase(it);
            return view.registry.Save();
        }
    }
    return ERROR_FILE_NOT_FOUND;
}

LONG RegDeleteKey(HKEY hKey, LPCTSTR lpSubKey)
{
    if (lpSubKey == nullptr)
        return ERROR_INVALID_PARAMETER;
    KeyView parent;
    LONG result = parent.Resolve(hKey, 0);
    if (result != ERROR_SUCCESS)
        return result;
    Location location = Below(parent.location, lpSubKey);
    // Empty only when hKey is a root and lpSubKey names nothing below it.
    if (location.path.empty())
        return ERROR_ACCESS_DENIED; // a root cannot be deleted
    result = parent.BeginWrite();
    if (result != ERROR_SUCCESS)
        return result;
    Registry& registry = parent.registry;
    Key* key = registry.Find(location);
    if (key == nullptr)
        return ERROR_FILE_NOT_FOUND;
    // Only a key without subkeys can be deleted.
    if (!key->subkeys.empty())
        return ERROR_ACCESS_DENIED;
    // Load recreates SOFTWARE\Classes on every read, so it is never deleted; the names compare
    // without case.
    if (location.root == LocalMachine && location.path.size() == kClassesPath.size() &&
        AfxEqualNoCase(location.path[0], kClassesPath[0]) &&
        AfxEqualNoCase(location.path[1], kClassesPath[1]))
        return ERROR_ACCESS_DENIED; // HKEY_CLASSES_ROOT itself
    Location above = location;
    std::string name = above.path.back();
    above.path.pop_back();
    // The container exists because the key was just found below it.
    Key* container = registry.Find(above);
    container->subkeys.erase(AfxLowerAscii(name));
    return registry.Save();
}

LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPTSTR lpName, LPDWORD lpcchName, LPDWORD /*lpReserved*/,
                  LPTSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime)
{
    KeyView view;
    LONG result = view.Read(hKey, KEY_ENUMERATE_SUB_KEYS);
    if (result != ERROR_SUCCESS)
        return result;
    // Indexes follow the map's lower-case alphabetical order, so a key added by anyone can shift
    // the names of later indexes.
    if (dwIndex >= view.key->subkeys.size())
        return ERROR_NO_MORE_ITEMS;
    auto it = view.key->subkeys.begin();
    std::advance(it, dwIndex);
    result = CopyName(it->second->name, lpName, lpcchName);
    if (result != ERROR_SUCCESS)
        return result;
    // Keys have no class here; an empty one is returned.
    if (lpClass != nullptr && lpcchClass != nullptr && *lpcchClass > 0)
        lpClass[0] = '\0';
    if (lpcchClass != nullptr)
        *lpcchClass = 0;
    SetFileTimeFromStamp(view.registry.Stamp(), lpftLastWriteTime);
    return ERROR_SUCCESS;
}

LONG RegEnumKey(HKEY hKey, DWORD dwIndex, LPTSTR lpName, DWORD cchName)
{
    // cchName is a local copy, so the caller's size is never updated.
    return RegEnumKeyEx(hKey, dwIndex, lpName, &cchName, nullptr, nullptr, nullptr, nullptr);
}

LONG RegEnumValue(HKEY hKey, DWORD dwIndex, LPTSTR lpValueName, LPDWORD lpcchValueName,
                  LPDWORD /*lpReserved*/, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    KeyView view;
    LONG result = view.Read(hKey, KEY_QUERY_VALUE);
    if (result != ERROR_SUCCESS)
        return result;
    if (dwIndex >= view.key->values.size())
        return ERROR_NO_MORE_ITEMS;
    // Values are enumerated in creation order.
    const Value& value = view.key->values[dwIndex];
    // The name is copied before the data; when the data buffer is too small the name has already
    // been written.
    result = CopyName(value.name, lpValueName, lpcchValueName);
    if (result != ERROR_SUCCESS)
        return result;
    return CopyData(value, lpType, lpData, lpcbData);
}

LONG RegQueryInfoKey(HKEY hKey, LPTSTR lpClass, LPDWORD lpcchClass, LPDWORD /*lpReserved*/,
                     LPDWORD lpcSubKeys, LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                     LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                     PFILETIME lpftLastWriteTime)
{
    KeyView view;
    LONG result = view.Read(hKey, KEY_QUERY_VALUE);
    if (result != ERROR_SUCCESS)
        return result;
    const Key& key = *view.key;
    // Lengths exclude the NUL: subkeys "Run" and "Services" give 8.
    DWORD longestSubkey = 0;
    for (const auto& [lowerName, subkey] : key.subkeys)
        longestSubkey = std::max<DWORD>(longestSubkey, static_cast<DWORD>(subkey->name.size()));
    DWORD longestName = 0;
    DWORD largestData = 0;
    for (const Value& value : key.values)
    {
        longestName = std::max<DWORD>(longestName, static_cast<DWORD>(value.name.size()));
        largestData = std::max<DWORD>(largestData, static_cast<DWORD>(value.data.size()));
    }
    if (lpClass != nullptr && lpcchClass != nullptr && *lpcchClass > 0)
        lpClass[0] = '\0';
    if (lpcchClass != nullptr)
        *lpcchClass = 0;
    if (lpcSubKeys != nullptr)
        *lpcSubKeys = static_cast<DWORD>(key.subkeys.size());
    if (lpcbMaxSubKeyLen != nullptr)
        *lpcbMaxSubKeyLen = longestSubkey;
    if (lpcbMaxClassLen != nullptr)
        *lpcbMaxClassLen = 0;
    if (lpcValues != nullptr)
        *lpcValues = static_cast<DWORD>(key.values.size());
    if (lpcbMaxValueNameLen != nullptr)
        *lpcbMaxValueNameLen = longestName;
    if (lpcbMaxValueLen != nullptr)
        *lpcbMaxValueLen = largestData;
    if (lpcbSecurityDescriptor != nullptr)
        *lpcbSecurityDescriptor = 0;
    SetFileTimeFromStamp(view.registry.Stamp(), lpftLastWriteTime);
    return ERROR_SUCCESS;
}
