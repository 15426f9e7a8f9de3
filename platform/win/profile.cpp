/*
 * Reads and writes INI-style profile files behind the Windows profile calls, keeping each file as
 * its list of lines plus an index of sections and keys that Index derives from those lines. Reads
 * go through a process-wide cache keyed by path, which reuses a parsed Profile while the file's
 * stamp stays equal. Each write goes through ModifyProfile: lock the file, read and parse it
 * afresh, apply one change to the lines, re-index, replace the file whole and put the result into
 * the cache. ProfileEditBatch records several changes and applies them in one such pass through
 * BatchModel, which follows the same line rules using hash tables and linked lists.
 */
#include "platform/win/profile.h"
#include "platform/win/profilebatch.h"

#include "platform/afx/afxtext.h"
#include "platform/win/atomicfile.h"
#include "platform/win/files.h"

#include <cerrno>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace
{
// Strips only spaces and tabs, so a stray CR or other whitespace stays part of the text. The
// result views the same characters, so the source must outlive it.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// ---- the parsed file ----------------------------------------------------------

struct Entry
{
    std::string key;   // trimmed
    std::string value; // trimmed, quotes kept
    // Index into Profile::lines; it goes stale as soon as lines are inserted or erased, which is
    // why ModifyProfile re-indexes after a change.
    size_t line;
};

// A section covers header up to end; lines after lastContent are trailing blanks and comments,
// which deletion leaves in place and insertion stays ahead of. entries and textLines are both in
// line order, and GetPrivateProfileSection merges them on that basis.
struct Section
{
    std::string name;
    size_t header;      // line of "[name]"
    size_t lastContent; // last key or text line, or the header
    size_t end;         // first line after the section
    std::vector<Entry> entries;
    std::vector<size_t> textLines; // lines that are neither keys nor comments
};

// lines is what Format writes back; sections is derived from lines by Index and must be rebuilt
// whenever lines change.
struct Profile
{
    std::vector<std::string> lines; // without their line ends
    std::vector<Section> sections;

    // Case-insensitive and first match wins, so a later section of the same name is invisible to
    // reads and to SetKey, although DeleteSection removes all of them.
    const Section* FindSection(std::string_view name) const
    {
        for (const Section& section : sections)
            if (AfxEqualNoCase(section.name, name))
                return &section;
        return nullptr;
    }

    static const Entry* FindEntry(const Section& section, std::string_view key)
    {
        for (const Entry& entry : section.entries)
            if (AfxEqualNoCase(entry.key, key))
                return &entry;
        return nullptr;
    }
};

enum class LineKind
{
    Blank,
    Comment,
    Header,
    Entry,
    Text
};

// name and value are written only for Header and Entry lines and otherwise keep earlier contents.
// Examples: "[ Main ] x" is the header "Main", since text after the last ']' is dropped; "; a=b"
// is a comment because ';' is tested first; "[a=b" has no ']' and so is an entry with key "[a".
LineKind Classify(std::string_view line, std::string& name, std::string& value)
{
    std::string_view text = Trim(line);
    if (text.empty())
        return LineKind::Blank;
    if (text[0] == ';')
        return LineKind::Comment;
    // A header's name runs to the last ']' of the line; a '[' line without
    // any ']' is an ordinary line of the section it stands in.
    size_t close = text[0] == '[' ? text.rfind(']') : std::string_view::npos;
    if (close != std::string_view::npos)
    {
        // For "[]" the close is at 1, so the substring is empty and the header's name is "".
        name = std::string(Trim(text.substr(1, close - 1)));
        return LineKind::Header;
    }
    size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return LineKind::Text;
    // The key ends at the first '=', so the value may hold more: "a = b=c" gives key "a" and value
    // "b=c".
    name = std::string(Trim(text.substr(0, equals)));
    value = std::string(Trim(text.substr(equals + 1)));
    return LineKind::Entry;
}

// Keys and text lines before the first header belong to no section and are not indexed, so reads
// never see them, but they stay in lines and are written back.
void Index(Profile& profile)
{
    profile.sections.clear();
    Section* current = nullptr;
    std::string name;
    std::string value;
    for (size_t i = 0; i < profile.lines.size(); ++i)
    {
        switch (Classify(profile.lines[i], name, value))
        {
        case LineKind::Header:
            if (current != nullptr)
                current->end = i;
            // lastContent starts at the header, so a key added to an empty section goes directly
            // after it; end starts one past the header and moves when the next header or the end
            // of the file is reached.
            profile.sections.push_back(Section{name, i, i, i + 1, {}, {}});
            current = &profile.sections.back();
            break;
        case LineKind::Entry:
            if (current != nullptr)
            {
                current->entries.push_back(Entry{name, value, i});
                current->lastContent = i;
            }
            break;
        case LineKind::Text:
            if (current != nullptr)
            {
                current->textLines.push_back(i);
                current->lastContent = i;
            }
            break;
        case LineKind::Blank:
        case LineKind::Comment:
            break;
        }
    }
    if (current != nullptr)
        current->end = profile.lines.size();
}

// Lines end in CR LF, LF or CR alone, each line on its own.
Profile Parse(std::string_view text)
{
    Profile profile;
    while (!text.empty())
    {
        size_t end = text.find_first_of("\r\n");
        // With no break left, end is npos and substr takes the rest of the text as the last line.
        profile.lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        size_t next = end + 1;
        // CR LF counts as one break; "a\r\r\nb" gives "a", "" and "b". A final break adds no empty
        // line, since the loop stops once the text is empty.
        if (text[end] == '\r' && next < text.size() && text[next] == '\n')
            ++next;
        text.remove_prefix(next);
    }
    Index(profile);
    return profile;
}

// Every line, the last one included, gets CR LF, so a rewritten file has uniform CR LF line ends
// and always ends with a break.
std::string Format(const Profile& profile)
{
    std::string text;
    for (const std::string& line : profile.lines)
    {
        text += line;
        text += "\r\n";
    }
    return text;
}

// ---- reading through a cache that checks the file's stamp ----------------------

class ProfileCache
{
public:
    // The stamp is taken before the lock and the miss path reads and parses outside it, so two
    // threads may both parse and the later Put wins. Callers receive a shared pointer to a const
    // Profile, so a later Put never changes a profile that is still in use.
    std::shared_ptr<const Profile> Get(const std::string& path)
    {
        win::FileStamp stamp = win::StampOfFile(path);
        {
            std::lock_guard guard(m_mutex);
            auto found = m_entries.find(path);
            if (found != m_entries.end() && found->second.stamp == stamp)
                return found->second.profile;
        }
        std::string text;
        win::FileStamp readStamp;
        auto profile = std::make_shared<Profile>();
        // The stamp cached is the one ReadWholeFile gives for the bytes it read, not the one taken
        // above, so a change between the two calls is noticed at the next Get. A failed read
        // caches an empty profile under a default stamp, which serves again only while StampOfFile
        // returns an equal stamp.
        if (win::ReadWholeFile(path, text, &readStamp) == 0)
            *profile = Parse(text);
        else
            readStamp = {};
        Put(path, readStamp, profile);
        return profile;
    }

    void Put(const std::string& path, const win::FileStamp& stamp, std::shared_ptr<const Profile> profile)
    {
        std::lock_guard guard(m_mutex);
        // At 32 paths, a new path clears the whole map instead of evicting one entry; replacing an
        // existing path never clears.
        if (m_entries.size() >= 32 && m_entries.find(path) == m_entries.end())
            m_entries.clear();
        m_entries[path] = CacheEntry{stamp, std::move(profile)};
    }

private:
    struct CacheEntry
    {
        win::FileStamp stamp;
        std::shared_ptr<const Profile> profile;
    };
    std::mutex m_mutex;
    std::map<std::string, CacheEntry> m_entries;
};

ProfileCache& Cache()
{
    static ProfileCache* cache = new ProfileCache; // outlives static destructors that may still read
    return *cache;
}

// ---- copying results with the Windows buffer rules -----------------------------

DWORD CopyString(std::string_view text, LPTSTR buffer, DWORD size)
{
    // Returns 0 and writes nothing when there is no room at all.
    if (buffer == nullptr || size == 0)
        return 0;
    // Cuts to size - 1 characters and always adds the NUL; for "hello" with size 4 the buffer gets
    // "hel" and 3 is returned.
    size_t count = text.size() < size ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<DWORD>(count);
}

// items each followed by a NUL, then one more NUL.
DWORD CopyList(const std::vector<std::string>& items, LPTSTR buffer, DWORD size)
{
    if (buffer == nullptr || size == 0)
        return 0;
    std::string list;
    for (const std::string& item : items)
    {
        list += item;
        list += '\0';
    }
    // With no items the list is the two NULs alone, so the caller still sees an empty, properly
    // ended list.
    if (list.empty())
        list += '\0';
    list += '\0';
    if (list.size() <= size)
    {
        std::memcpy(buffer, list.data(), list.size());
        // The count leaves out the final NUL; for an empty list both NULs go uncounted, giving 0.
        return static_cast<DWORD>(list.size() - 1 - (items.empty() ? 1 : 0));
    }
    if (size < 2)
    {
        buffer[0] = '\0';
        return 0;
    }
    // On overflow the list is cut to size - 2 characters, possibly in the middle of an item, and
    // closed with two NULs; with size 4 and "ab\0c\0\0" the buffer holds "ab\0\0" and 2 is
    // returned, which equals size - 2.
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

// Removes one pair of matching outer quotes, double or single; a lone quote character and
// mismatched ends such as 'a" are kept as they are.
std::string_view StripQuotes(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The default without its trailing blanks, then without matching quotes as a
// stored value; leading blanks stay.
std::string_view DefaultText(LPCTSTR lpDefault)
{
    // A null default reads as an empty string.
    std::string_view text = lpDefault != nullptr ? lpDefault : "";
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return StripQuotes(text);
}

// An empty name ("[]", "=value") is never listed: in a double-NUL list it
// would end the list and hide every later name.
void AddUnique(std::vector<std::string>& names, const std::string& name)
{
    if (name.empty())
        return;
    // Names differing only in case collapse to the first spelling seen.
    for (const std::string& known : names)
        if (AfxEqualNoCase(known, name))
            return;
    names.push_back(name);
}

// An optional sign, then "0x" (hexadecimal), "0o" (octal) or "0b" (binary),
// lower case only, else decimal; the digits of that base up to the first
// other character. The number wraps modulo 2^32 before the sign applies, as
// the 32-bit conversion of Windows does.
UINT ParseProfileNumber(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
    {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Text of fewer than two characters, such as "0", stays decimal.
    UINT base = 10;
    if (text.size() >= 2 && text[0] == '0')
    {
        switch (text[1])
        {
        case 'x':
            base = 16;
            break;
        case 'o':
            base = 8;
            break;
        case 'b':
            base = 2;
            break;
        default:
            break;
        }
        if (base != 10)
            text.remove_prefix(2);
    }
    // Example "0b102": base 2, digits 1 and 0, then 2 is not below the base and ends the number,
    // giving 2. "0x" alone leaves no digits and gives 0.
    UINT number = 0;
    for (char c : text)
    {
        const int value = AfxHexDigitValue(c);
        const UINT digit = value >= 0 ? static_cast<UINT>(value) : base;
        if (digit >= base)
            break;
        number = number * base + digit;
    }
    // Example "-0x10": 16 in hexadecimal, then 0u - 16 is 4294967280, which a caller casting to
    // int reads as -16.
    return negative ? 0u - number : number;
}

// ---- writing --------------------------------------------------------------------

bool HasLineBreak(LPCTSTR text)
{
    // A null pointer counts as having no break, so optional key and value pointers can be passed
    // straight in.
    return text != nullptr && std::strpbrk(text, "\r\n") != nullptr;
}

// The Windows directory, where a bare file name lives, always exists on
// Windows and is created when missing; a directory the caller names must
// exist already. Returns 0 or an errno value.
int EnsureDirectory(LPCTSTR lpFileName, const std::string& path)
{
    if (lpFileName == nullptr || std::strpbrk(lpFileName, "/\\") == nullptr)
        return win::CreateParentDirectories(path);
    // With no '/' in the path, find_last_of gives npos and npos + 1 wraps to 0, so the directory
    // is empty and falls back to the current one.
    std::string directory = path.substr(0, path.find_last_of('/') + 1);
    if (directory.empty())
        directory = ".";
    struct stat info;
    if (::stat(directory.c_str(), &info) != 0)
        return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

// Runs one change under the file's lock on the newest contents. The change
// returns whether it altered the lines. Returns FALSE with the last error set
// when the file cannot be locked, read or replaced.
template <typename Change> BOOL ModifyProfile(LPCTSTR lpFileName, Change change)
{
    std::string path = win::ProfileFilePath(lpFileName);
    int error = EnsureDirectory(lpFileName, path);
    if (error != 0)
    {
        // A missing or non-directory parent is reported as ERROR_PATH_NOT_FOUND; other errno
        // values are translated.
        SetLastError(error == ENOENT || error == ENOTDIR ? ERROR_PATH_NOT_FOUND : win::ErrorFromErrno(error));
        return FALSE;
    }
    win::FileLock lock;
    bool created = false;
    // created reports whether locking made the file, so each path below that ends without writing
    // removes it again and leaves no empty file behind.
    error = lock.LockTarget(path, 0600, &created);
    if (error != 0)
    {
        SetLastError(win::ErrorFromErrno(error));
        return FALSE;
    }
    std::string text;
    // Read under the lock and not through the cache, so the change works on the newest contents
    // even if another process wrote meanwhile.
    error = win::ReadWholeFile(path, text);
    if (error != 0)
    {
        SetLastError(win::ErrorFromErrno(error));
        return FALSE;
    }
    auto profile = std::make_shared<Profile>(Parse(text));
    // A change that alters nothing returns TRUE without rewriting the file.
    if (!change(*profile))
    {
        if (created)
            ::unlink(path.c_str());
        return TRUE;
    }
    // The change edits only lines; the sections must match them before this profile goes into the
    // cache.
    Index(*profile);
    win::FileStamp stamp;
    error = win::ReplaceFileAtomically(path, Format(*profile), true, &stamp);
    if (error != 0)
    {
        if (created)
            ::unlink(path.c_str());
        SetLastError(win::ErrorFromErrno(error));
        return FALSE;
    }
    // Caching the stamp of the written file lets the next read reuse this profile without reading
    // the file again.
    Cache().Put(path, stamp, profile);
    return TRUE;
}

// Indexes of the sections named so, first one first.
std::vector<size_t> SectionsNamed(const Profile& profile, std::string_view name)
{
    std::vector<size_t> found;
    for (size_t i = 0; i < profile.sections.size(); ++i)
        if (AfxEqualNoCase(profile.sections[i].name, name))
            found.push_back(i);
    return found;
}

// Removes the lines first up to but not including end; later line numbers shift down, so callers
// erase from the back.
void EraseLines(Profile& profile, size_t first, size_t end)
{
    profile.lines.erase(profile.lines.begin() + static_cast<std::ptrdiff_t>(first),
                        profile.lines.begin() + static_cast<std::ptrdiff_t>(end));
}

bool DeleteSection(Profile& profile, std::string_view name)
{
    std::vector<size_t> found = SectionsNamed(profile, name);
    // From the last so that earlier line numbers stay valid. Blank lines and
    // comments after a section's last line stay with what follows.
    for (auto it = found.rbegin(); it != found.rend(); ++it)
    {
        const Section& section = profile.sections[*it];
        // Erases from the header through lastContent, so the section's keys and text lines go
        // along with any blanks and comments between them.
        EraseLines(profile, section.header, section.lastContent + 1);
    }
    return !found.empty();
}

// Only the first section of that name is searched; every line in it with that key goes, last
// first, while keys in later sections of the same name stay.
bool DeleteKey(Profile& profile, std::string_view section, std::string_view key)
{
    const Section* found = profile.FindSection(section);
    if (found == nullptr)
        return false;
    std::vector<size_t> lines;
    for (const Entry& entry : found->entries)
        if (AfxEqualNoCase(entry.key, key))
            lines.push_back(entry.line);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        EraseLines(profile, *it, *it + 1);
    return !lines.empty();
}

// A replaced value keeps the key's spelling in the file.
bool SetKey(Profile& profile, std::string_view sectionName, std::string_view key, std::string_view value)
{
    std::string line = std::string(key) + "=" + std::string(value);
    const Section* section = profile.FindSection(sectionName);
    if (section == nullptr)
    {
        // A missing section is appended at the end of the file, followed by the new key.
        profile.lines.push_back("[" + std::string(sectionName) + "]");
        profile.lines.push_back(line);
        return true;
    }
    if (const Entry* entry = Profile::FindEntry(*section, key))
    {
        line = entry->key + "=" + std::string(value);
        // The comparison is on the whole line, so "Width = 10" set to 10 becomes "Width=10",
        // differs, and is rewritten; only an identical line returns false and spares the write.
        if (profile.lines[entry->line] == line)
            return false;
        profile.lines[entry->line] = line;
        return true;
    }
    // The new key goes after the last key or text line, ahead of trailing blanks and comments; in
    // an empty section that is right after the header.
    profile.lines.insert(profile.lines.begin() + static_cast<std::ptrdiff_t>(section->lastContent + 1), line);
    return true;
}

// "k=v\0k2=v2\0\0" -> its lines.
std::vector<std::string> SplitList(LPCTSTR list)
{
    std::vector<std::string> items;
    // Stops at the first empty item, so "a\0\0b\0\0" yields only "a"; the pointer must not be
    // null.
    while (*list != '\0')
    {
        items.emplace_back(list);
        list += items.back().size() + 1;
    }
    return items;
}

// Puts items in place of the section's lines, one item per line and written as given; a missing
// section is appended at the end of the file with the items.
bool ReplaceSection(Profile& profile, std::string_view sectionName, const std::vector<std::string>& items)
{
    const Section* section = profile.FindSection(sectionName);
    if (section == nullptr)
    {
        profile.lines.push_back("[" + std::string(sectionName) + "]");
        profile.lines.insert(profile.lines.end(), items.begin(), items.end());
        return true;
    }
    // The section's own lines go; blank lines and comments after its last
    // line stay with what follows.
    size_t first = section->header + 1;
    size_t end = section->lastContent + 1;
    std::vector<std::string> old(profile.lines.begin() + static_cast<std::ptrdiff_t>(first),
                                 profile.lines.begin() + static_cast<std::ptrdiff_t>(end));
    // Lines identical to the items leave the file unwritten.
    if (old == items)
        return false;
    EraseLines(profile, first, end);
    profile.lines.insert(profile.lines.begin() + static_cast<std::ptrdiff_t>(first), items.begin(),
                         items.end());
    return true;
}

// ---- a batch of changes on one copy ------------------------------------------
//
// The same rules as DeleteSection, DeleteKey and SetKey above, on a model
// that finds sections and keys through hash tables and inserts lines into
// lists, so that a batch costs the size of the file plus the size of the batch.

std::string Fold(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

struct BatchLine
{
    std::string text;
    bool content = false; // a key or text line, not a blank or a comment
    std::string key;      // trimmed, for key lines
};
using BatchLines = std::list<BatchLine>;

// lines holds everything after the header line, whose text is kept in header. Because lines is a
// std::list, the iterators in lastContent and keys stay valid when other lines are inserted or
// erased. Each keys vector lists a key's lines in file order, and its front is the line that reads
// see.
struct BatchSection
{
    bool hasHeader = false; // false: the lines before the first section, or a deleted section's tail
    std::string header;
    BatchLines lines;
    BatchLines::iterator lastContent; // lines.end(): none, a new key goes first
    std::unordered_map<std::string, std::vector<BatchLines::iterator>> keys;
};

// m_sections keeps every section in file order, including deleted ones, whose leftover lines still
// print in place; new sections go at the end.
class BatchModel
{
public:
    explicit BatchModel(const std::vector<std::string>& lines) { Build(lines); }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const auto& section : m_sections)
        {
            if (section->hasHeader)
                lines.push_back(section->header);
            for (const BatchLine& line : section->lines)
                lines.push_back(line.text);
        }
        return lines;
    }

    // Returns whether the change altered the lines.
    bool Apply(const win::ProfileEditBatch::Edit& edit)
    {
        // An edit without a key deletes the section, one without a value deletes the key, anything
        // else sets the key.
        if (!edit.hasKey)
            return DeleteSection(edit.section);
        if (!edit.hasValue)
            return DeleteKey(edit.section, edit.key);
        bool changed = SetKey(edit.section, edit.key, edit.value);
        if (m_rebuild)
        {
            // A written line that reads back as something else (a key
            // beginning with ';' or '['): the file is read again as a whole.
            Build(Lines());
            m_rebuild = false;
        }
        return changed;
    }

private:
    // Reads lines the way Index does, except that lines before the first header go into a
    // headerless section whose entries are kept but not indexed as keys.
    void Build(const std::vector<std::string>& lines)
    {
        m_sections.clear();
        m_byName.clear();
        BatchSection* current = NewSection(false, std::string());
        std::string name;
        std::string value;
        for (const std::string& text : lines)
        {
            switch (Classify(text, name, value))
            {
            case LineKind::Header:
                current = NewSection(true, text);
                // Same-named sections queue in file order, so the front is the one FindSection
                // returns, as in Profile::FindSection.
                m_byName[Fold(name)].push_back(current);
                break;
            case LineKind::Entry:
            {
                // Blank and comment lines are appended without moving lastContent, so they count
                // as trailing lines.
                auto it = current->lines.insert(current->lines.end(), BatchLine{text, true, name});
                current->lastContent = it;
                if (current->hasHeader)
                    current->keys[Fold(name)].push_back(it);
                break;
            }
            case LineKind::Text:
                current->lastContent = current->lines.insert(current->lines.end(), BatchLine{text, true, {}});
                break;
            case LineKind::Blank:
            case LineKind::Comment:
                current->lines.push_back(BatchLine{text, false, {}});
                break;
            }
        }
    }

    // Each section lives on the heap so the raw pointers in m_byName survive growth of m_sections,
    // and its lines list, and thus its end() iterator, stays put.
    BatchSection* NewSection(bool hasHeader, const std::string& header)
    {
        m_sections.push_back(std::make_unique<BatchSection>());
        BatchSection* section = m_sections.back().get();
        section->hasHeader = hasHeader;
        section->header = header;
        section->lastContent = section->lines.end();
        return section;
    }

    BatchSection* FindSection(const std::string& name)
    {
        auto found = m_byName.find(Fold(name));
        // Returns the first section of the name in file order, or null when none is left.
        return found == m_byName.end() || found->second.empty() ? nullptr : found->second.front();
    }

    // Every section of the name loses its header and lines through lastContent; what remains
    // becomes headerless. Erasing the name from m_byName makes a later SetKey create a new section
    // at the end, as the line-based SetKey does after DeleteSection.
    bool DeleteSection(const std::string& name)
    {
        auto found = m_byName.find(Fold(name));
        if (found == m_byName.end() || found->second.empty())
            return false;
        // Each section goes from its header to its last key or text line;
        // blank lines and comments after that stay with what follows.
        for (BatchSection* section : found->second)
        {
            section->hasHeader = false;
            // An empty section has no content to erase; only its header goes.
            if (section->lastContent != section->lines.end())
                section->lines.erase(section->lines.begin(), std::next(section->lastContent));
            section->lastContent = section->lines.end();
            section->keys.clear();
        }
        m_byName.erase(found);
        return true;
    }

    bool DeleteKey(const std::string& sectionName, const std::string& key)
    {
        BatchSection* section = FindSection(sectionName);
        if (section == nullptr)
            return false;
        auto found = section->keys.find(Fold(key));
        if (found == section->keys.end() || found->second.empty())
            return false;
        // Erasing each of the key's lines leaves other iterators valid; only a lost lastContent
        // needs finding again.
        bool lastContentErased = false;
        for (BatchLines::iterator it : found->second)
        {
            lastContentErased = lastContentErased || it == section->lastContent;
            section->lines.erase(it);
        }
        section->keys.erase(found);
        if (lastContentErased)
        {
            section->lastContent = section->lines.end();
            // Walks back to the last remaining key or text line; with none, lastContent is end()
            // and a new key goes first, as the line-based model does with the header as
            // lastContent.
            for (auto it = section->lines.end(); it != section->lines.begin();)
            {
                --it;
                if (it->content)
                {
                    section->lastContent = it;
                    break;
                }
            }
        }
        return true;
    }

    bool SetKey(const std::string& sectionName, const std::string& key, const std::string& value)
    {
        std::string line = key + "=" + value;
        BatchSection* section = FindSection(sectionName);
        if (section == nullptr)
        {
            section = NewSection(true, "[" + sectionName + "]");
            std::string name;
            std::string ignored;
            // If "[name]" would not read back as a header of exactly this name, the whole model is
            // rebuilt after this edit.
            if (Classify(section->header, name, ignored) != LineKind::Header || name != sectionName)
                m_rebuild = true;
            m_byName[Fold(sectionName)].push_back(section);
            Insert(*section, key, line);
            return true;
        }
        auto found = section->keys.find(Fold(key));
        if (found != section->keys.end() && !found->second.empty())
        {
            // The front line is the first with this key, matching Profile::FindEntry; later
            // duplicates are left alone.
            BatchLine& entry = *found->second.front();
            line = entry.key + "=" + value;
            if (entry.text == line)
                return false;
            entry.text = line;
            CheckReadsBack(line, entry.key);
            return true;
        }
        Insert(*section, key, line);
        return true;
    }

    void Insert(BatchSection& section, const std::string& key, const std::string& line)
    {
        // After the last content line, or first in the list when the section has none, which
        // places the line straight after the header.
        auto position = section.lastContent == section.lines.end() ? section.lines.begin()
                                                                   : std::next(section.lastContent);
        auto it = section.lines.insert(position, BatchLine{line, true, key});
        section.keys[Fold(key)].push_back(it);
        section.lastContent = it;
        CheckReadsBack(line, key);
    }

    // Example: key "[x]" gives the line "[x]=1", which reads as the header "x", and key ";x" gives
    // a comment; either sets m_rebuild so the model matches what reading the file would give.
    void CheckReadsBack(const std::string& line, const std::string& key)
    {
        std::string name;
        std::string value;
        if (Classify(line, name, value) != LineKind::Entry || name != key)
            m_rebuild = true;
    }

    std::vector<std::unique_ptr<BatchSection>> m_sections;
    std::unordered_map<std::string, std::vector<BatchSection*>> m_byName; // in file order
    // Set by SetKey and CheckReadsBack, cleared by Apply once it has rebuilt.
    bool m_rebuild = false;
};
} // namespace

// A null section name lists the section names, a null key lists the first matching section's keys,
// anything else copies that key's value without outer quotes or the default; the count returned
// excludes the final NUL.
DWORD GetPrivateProfileString(LPCTSTR lpAppName, LPCTSTR lpKeyName, LPCTSTR lpDefault,
                              LPTSTR lpReturnedString, DWORD nSize, LPCTSTR lpFileName)
{
    // Without a buffer nothing is read and 0 is returned.
    if (lpReturnedString == nullptr || nSize == 0)
        return 0;
    std::shared_ptr<const Profile> profile = Cache().Get(win::ProfileFilePath(lpFileName));
    if (lpAppName == nullptr)
    {
        std::vector<std::string> names;
        for (const Section& section : profile->sections)
            AddUnique(names, section.name);
        return CopyList(names, lpReturnedString, nSize);
    }
    // Names are trimmed because Classify stores trimmed names, so " Main " finds [Main].
    const Section* section = profile->FindSection(Trim(lpAppName));
    if (lpKeyName == nullptr)
    {
        if (section == nullptr)
            return CopyString(DefaultText(lpDefault), lpReturnedString, nSize);
        std::vector<std::string> keys;
        for (const Entry& entry : section->entries)
            AddUnique(keys, entry.key);
        return CopyList(keys, lpReturnedString, nSize);
    }
    const Entry* entry = section != nullptr ? Profile::FindEntry(*section, Trim(lpKeyName)) : nullptr;
    if (entry == nullptr)
        return CopyString(DefaultText(lpDefault), lpReturnedString, nSize);
    return CopyString(StripQuotes(entry->value), lpReturnedString, nSize);
}

UINT GetPrivateProfileInt(LPCTSTR lpAppName, LPCTSTR lpKeyName, INT nDefault, LPCTSTR lpFileName)
{
    if (lpAppName == nullptr || lpKeyName == nullptr)
        return static_cast<UINT>(nDefault);
    std::shared_ptr<const Profile> profile = Cache().Get(win::ProfileFilePath(lpFileName));
    const Section* section = profile->FindSection(Trim(lpAppName));
    const Entry* entry = section != nullptr ? Profile::FindEntry(*section, Trim(lpKeyName)) : nullptr;
    if (entry == nullptr)
        return static_cast<UINT>(nDefault);
    std::string_view text = StripQuotes(entry->value);
    // An empty value such as "Key=" or Key="" gives the default, while a value such as "x1" gives
    // 0, since ParseProfileNumber stops at its first character.
    if (text.empty())
        return static_cast<UINT>(nDefault);
    return ParseProfileNumber(text);
}

// Two cursors walk the section's lines, merging entries and text lines in file order; blank lines
// and comments are skipped, and a null or missing section yields an empty list.
DWORD GetPrivateProfileSection(LPCTSTR lpAppName, LPTSTR lpReturnedString, DWORD nSize, LPCTSTR lpFileName)
{
    if (lpReturnedString == nullptr || nSize == 0)
        return 0;
    std::vector<std::string> lines;
    if (lpAppName != nullptr)
    {
        std::shared_ptr<const Profile> profile = Cache().Get(win::ProfileFilePath(lpFileName));
        if (const Section* section = profile->FindSection(Trim(lpAppName)))
        {
            size_t nextEntry = 0;
            size_t nextText = 0;
            for (size_t line = section->header + 1; line < section->end; ++line)
            {
                if (nextEntry < section->entries.size() && section->entries[nextEntry].line == line)
                {
                    const Entry& entry = section->entries[nextEntry++];
                    // Rejoined without the file's spacing and with quotes kept: Width = "10" comes
                    // out as Width="10".
                    lines.push_back(entry.key + "=" + entry.value);
                }
                else if (nextText < section->textLines.size() && section->textLines[nextText] == line)
                {
                    lines.emplace_back(Trim(profile->lines[line]));
                    ++nextText;
                }
            }
        }
    }
    return CopyList(lines, lpReturnedString, nSize);
}

// A null section name makes GetPrivateProfileString list the section names.
DWORD GetPrivateProfileSectionNames(LPTSTR lpszReturnBuffer, DWORD nSize, LPCTSTR lpFileName)
{
    return GetPrivateProfileString(nullptr, nullptr, nullptr, lpszReturnBuffer, nSize, lpFileName);
}

// Line breaks, ']' in the section name and '=' in the key are rejected because the written line
// would then read back as something else; then a null key deletes the section, a null string
// deletes the key and anything else sets it.
BOOL WritePrivateProfileString(LPCTSTR lpAppName, LPCTSTR lpKeyName, LPCTSTR lpString, LPCTSTR lpFileName)
{
    if (lpAppName == nullptr)
    {
        if (lpKeyName == nullptr && lpString == nullptr)
            return TRUE; // flush: every write is in the file already
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (HasLineBreak(lpAppName) || HasLineBreak(lpKeyName) || HasLineBreak(lpString) ||
        std::strchr(lpAppName, ']') != nullptr ||
        (lpKeyName != nullptr && std::strchr(lpKeyName, '=') != nullptr))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string section(Trim(lpAppName));
    if (lpKeyName == nullptr)
        return ModifyProfile(lpFileName, [&](Profile& profile) { return DeleteSection(profile, section); });
    std::string key(Trim(lpKeyName));
    if (lpString == nullptr)
        return ModifyProfile(lpFileName, [&](Profile& profile) { return DeleteKey(profile, section, key); });
    // The value is written untrimmed; reads trim it later.
    std::string value = lpString;
    return ModifyProfile(lpFileName, [&](Profile& profile) { return SetKey(profile, section, key, value); });
}

// A null string deletes the section; otherwise the double-NUL list replaces its lines, with each
// item checked for line breaks only.
BOOL WritePrivateProfileSection(LPCTSTR lpAppName, LPCTSTR lpString, LPCTSTR lpFileName)
{
    if (lpAppName == nullptr || HasLineBreak(lpAppName) || std::strchr(lpAppName, ']') != nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string section(Trim(lpAppName));
    if (lpString == nullptr)
        return ModifyProfile(lpFileName, [&](Profile& profile) { return DeleteSection(profile, section); });
    std::vector<std::string> items = SplitList(lpString);
    for (const std::string& item : items)
    {
        if (HasLineBreak(item.c_str()))
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    return ModifyProfile(lpFileName,
                         [&](Profile& profile) { return ReplaceSection(profile, section, items); });
}

// These forms pass a null file name to ProfileFilePath, and on writes EnsureDirectory treats it
// like a bare name.
DWORD GetProfileString(LPCTSTR lpAppName, LPCTSTR lpKeyName, LPCTSTR lpDefault, LPTSTR lpReturnedString,
                       DWORD nSize)
{
    return GetPrivateProfileString(lpAppName, lpKeyName, lpDefault, lpReturnedString, nSize, nullptr);
}

UINT GetProfileInt(LPCTSTR lpAppName, LPCTSTR lpKeyName, INT nDefault)
{
    return GetPrivateProfileInt(lpAppName, lpKeyName, nDefault, nullptr);
}

BOOL WriteProfileString(LPCTSTR lpAppName, LPCTSTR lpKeyName, LPCTSTR lpString)
{
    return WritePrivateProfileString(lpAppName, lpKeyName, lpString, nullptr);
}

namespace win
{
// Validates as WritePrivateProfileString does, but records an invalid edit instead of failing, so
// Apply refuses the whole batch before the file is touched; a flush is not recorded at all.
void ProfileEditBatch::WriteString(LPCTSTR lpAppName, LPCTSTR lpKeyName, LPCTSTR lpString)
{
    if (lpAppName == nullptr && lpKeyName == nullptr && lpString == nullptr)
        return; // a flush: every change is in the file once applied
    Edit edit;
    edit.valid = lpAppName != nullptr && !HasLineBreak(lpAppName) && !HasLineBreak(lpKeyName) &&
                 !HasLineBreak(lpString) && std::strchr(lpAppName, ']') == nullptr &&
                 (lpKeyName == nullptr || std::strchr(lpKeyName, '=') == nullptr);
    if (edit.valid)
    {
        edit.section = std::string(Trim(lpAppName));
        edit.hasKey = lpKeyName != nullptr;
        if (edit.hasKey)
            edit.key = std::string(Trim(lpKeyName));
        // A string with a null key is ignored; the edit deletes the section.
        edit.hasValue = edit.hasKey && lpString != nullptr;
        if (edit.hasValue)
            edit.value = lpString;
    }
    m_edits.push_back(std::move(edit));
}

// Any invalid edit fails the batch with ERROR_INVALID_PARAMETER, and an empty batch returns TRUE
// without opening the file; otherwise all edits run in recorded order within one ModifyProfile.
BOOL ProfileEditBatch::Apply(LPCTSTR lpFileName) const
{
    for (const Edit& edit : m_edits)
    {
        if (!edit.valid)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    if (m_edits.empty())
        return TRUE;
    return ModifyProfile(lpFileName,
                         [&](Profile& profile)
                         {
                             BatchModel model(profile.lines);
                             bool changed = false;
                             for (const Edit& edit : m_edits)
                                 changed = model.Apply(edit) || changed;
                             if (changed)
                                 profile.lines = model.Lines();
                             return changed;
                         });
}
} // namespace win
