// The names file: site-specific names of numbers and MAC addresses, read from
// the names file and the local names file (merged into the first), and the
// ten sections a run installs as the decoders' name tables.
#include "oxet/engine/oxet_internal.h"

#include "oxet/engine/decoders/decoder.h"
#include "platform/win/files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// One entry read from a file, waiting to be merged into its section.
struct PendingEntry
{
    // key serves number sections and address serves MAC sections. The name is held here until
    // MergeSection copies it into the context's memory.
    std::uint32_t key;
    std::uint8_t address[6];
    std::string name;
};

struct PendingSection
{
    names_section_t* section;
    std::vector<PendingEntry> entries;
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Cuts the comment ("!", "#" or "/*" outside double quotes), the line break
// and the blanks and tabs at the end.
void CutComment(char* line)
{
    // A double quote toggles quoting, so `5 "a#b" # note` keeps `5 "a#b"`. The trimming also drops
    // the CR of CRLF files.
    bool quoted = false;
    for (char* p = line; *p != '\0'; ++p)
    {
        if (*p == '"')
        {
            quoted = !quoted;
        }
        else if (!quoted && (*p == '!' || *p == '#' || (*p == '/' && p[1] == '*')))
        {
            *p = '\0';
            break;
        }
    }
    std::size_t length = std::strlen(line);
    while (length > 0 && (IsBlank(line[length - 1]) || line[length - 1] == '\n' || line[length - 1] == '\r'))
    {
        line[--length] = '\0';
    }
}

// "[ name ]": true for a header line; name gets the section name (empty for "[ ]").
bool ParseHeader(const char* line, std::string& name)
{
    // The name ends at the first blank, and anything after it is ignored. Both "[ UdpPorts ]" and
    // "[UdpPorts]" give "UdpPorts", and "[ ]" gives "]", which becomes empty.
    while (IsBlank(*line))
    {
        ++line;
    }
    if (*line != '[')
    {
        return false;
    }
    ++line;
    while (IsBlank(*line))
    {
        ++line;
    }
    const char* end = line;
    while (*end != '\0' && !IsBlank(*end))
    {
        ++end;
    }
    name.assign(line, end);
    if (!name.empty() && name.back() == ']')
    {
        name.pop_back();
    }
    return true;
}

bool IsEnd(const char* line)
{
    // Matches any line that begins with END in any case, "ENDING" included. Leading blanks are not
    // skipped, so " END" is not an end line.
    return oxet_strnicmp(line, "END", 3) == 0 && std::strlen(line) >= 3;
}

// Six groups of one or two hexadecimal digits separated by "-", ending at end.
bool ParseMac(const char* text, const char* end, std::uint8_t* address)
{
    // The loop may read a third digit only so that such a group is rejected. "0-1a-2-3-4-ff"
    // parses, but "100-1-2-3-4-5" does not, and nothing may follow the sixth group.
    for (int group = 0; group < 6; ++group)
    {
        int digits = 0;
        int value = 0;
        while (text < end && oxet_hex_value(static_cast<unsigned char>(*text)) >= 0 && digits < 3)
        {
            value = value * 16 + oxet_hex_value(static_cast<unsigned char>(*text));
            ++text;
            ++digits;
        }
        if (digits == 0 || digits > 2)
        {
            return false;
        }
        address[group] = static_cast<std::uint8_t>(value);
        if (group < 5)
        {
            if (text >= end || *text != '-')
            {
                return false;
            }
            ++text;
        }
    }
    return text == end;
}

// Only bytes 2 to 5 form the key. For example, 00-11-22-33-44-55 gives 0x22334455, and addresses
// that differ only in their first two bytes share a key.
std::uint32_t MacKey(const std::uint8_t* address)
{
    return (static_cast<std::uint32_t>(address[2]) << 24) | (static_cast<std::uint32_t>(address[3]) << 16) |
           (static_cast<std::uint32_t>(address[4]) << 8) | address[5];
}

bool SectionKindIsMac(const names_section_t* section)
{
    return section->kind == NAMES_KIND_MAC;
}

// Merges a section's entries read from one file into it: sorted once, a
// later definition of a key winning over an earlier one and over the entries
// already held.
void MergeSection(oxet_context_t* context, PendingSection& pending)
{
    // The held entries come first and the new ones follow in file order. The stable sort keeps
    // that order among equal keys, so keeping the last of each run keeps the latest definition.
    // The old array is freed and replaced, while earlier name blocks stay allocated.
    names_section_t* section = pending.section;
    if (pending.entries.empty())
    {
        return;
    }
    std::size_t textSize = 0;
    for (const PendingEntry& entry : pending.entries)
    {
        textSize += entry.name.size() + 1;
    }
    // All of this file's names for the section go into one block from the context, and the entries
    // point into it.
    char* text = static_cast<char*>(oxet_alloc(context, textSize));
    std::vector<const char*> names;
    names.reserve(pending.entries.size());
    for (const PendingEntry& entry : pending.entries)
    {
        std::memcpy(text, entry.name.c_str(), entry.name.size() + 1);
        names.push_back(text);
        text += entry.name.size() + 1;
    }

    // An upper bound on the merged count, used only to reserve space.
    std::size_t total = static_cast<std::size_t>(section->count) + pending.entries.size();
    if (SectionKindIsMac(section))
    {
        std::vector<mac_name_t> merged(section->macs, section->macs + section->count);
        for (std::size_t i = 0; i < pending.entries.size(); ++i)
        {
            mac_name_t entry{};
            std::memcpy(entry.address, pending.entries[i].address, 6);
            entry.name = names[i];
            merged.push_back(entry);
        }
        std::stable_sort(merged.begin(), merged.end(),
                         [](const mac_name_t& a, const mac_name_t& b)
                         { return std::memcmp(a.address, b.address, 6) < 0; });
        // Of equal addresses the last (the latest definition) stays.
        std::vector<mac_name_t> unique;
        unique.reserve(total);
        for (const mac_name_t& entry : merged)
        {
            if (!unique.empty() && std::memcmp(unique.back().address, entry.address, 6) == 0)
            {
                unique.back() = entry;
            }
            else
            {
                unique.push_back(entry);
            }
        }
        auto* entries = static_cast<mac_name_t*>(oxet_alloc(context, unique.size() * sizeof(mac_name_t)));
        std::copy(unique.begin(), unique.end(), entries);
        if (section->macs != nullptr)
        {
            oxet_free(context, section->macs);
        }
        section->macs = entries;
        section->count = static_cast<std::int32_t>(unique.size());
    }
    else
    {
        std::vector<value_entry_t> merged(section->numbers, section->numbers + section->count);
        for (std::size_t i = 0; i < pending.entries.size(); ++i)
        {
            merged.push_back({pending.entries[i].key, names[i]});
        }
        std::stable_sort(merged.begin(), merged.end(),
                         [](const value_entry_t& a, const value_entry_t& b) { return a.key < b.key; });
        std::vector<value_entry_t> unique;
        unique.reserve(total);
        for (const value_entry_t& entry : merged)
        {
            if (!unique.empty() && unique.back().key == entry.key)
            {
                unique.back() = entry;
            }
            else
            {
                unique.push_back(entry);
            }
        }
        auto* entries =
            static_cast<value_entry_t*>(oxet_alloc(context, unique.size() * sizeof(value_entry_t)));
        std::copy(unique.begin(), unique.end(), entries);
        if (section->numbers != nullptr)
        {
            oxet_free(context, section->numbers);
        }
        section->numbers = entries;
        section->count = static_cast<std::int32_t>(unique.size());
    }
}

// The file's path: as given, or, for a name without a directory that is not
// found here, the same name in the installed data directory.
std::FILE* OpenData(const std::string& path)
{
    // Only a name containing no '/' gets the installed data directory as a second try.
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr && path.find('/') == std::string::npos)
    {
        std::string directory = win::InstalledDataDirectory();
        if (!directory.empty())
        {
            file = std::fopen((directory + "/" + path).c_str(), "r");
        }
    }
    return file;
}

} // namespace

std::FILE* oxet_open_data_file(const std::string& path)
{
    return OpenData(path);
}

// Parses one section line, whose key is "0x" hexadecimal, decimal, or a MAC address, followed by
// the name. Returns 1 for a MAC address. A key that does not parse becomes 0xFFFFFFFF, and a
// negative decimal is cast, so -1 also gives 0xFFFFFFFF. For example, `0x11 "UDP"` gives key 17
// and name UDP. Blanks before "0x" defeat the hexadecimal form.
int names_parse_entry(char* line, std::uint32_t* key, char** name, std::uint8_t* address)
{
    int isMac = 0;
    char* p = line;
    std::memset(address, 0, 6);
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
    {
        char* end = nullptr;
        unsigned long value = std::strtoul(p + 2, &end, 16);
        *key = end == p + 2 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value);
        p = end;
    }
    else
    {
        char* word = p;
        while (IsBlank(*word))
        {
            ++word;
        }
        char* wordEnd = word;
        while (*wordEnd != '\0' && !IsBlank(*wordEnd))
        {
            ++wordEnd;
        }
        if (std::memchr(word, '-', static_cast<std::size_t>(wordEnd - word)) != nullptr)
        {
            if (ParseMac(word, wordEnd, address))
            {
                isMac = 1;
                *key = MacKey(address);
            }
            else
            {
                *key = 0xFFFFFFFFu;
            }
            p = wordEnd;
        }
        else
        {
            char* end = nullptr;
            long value = std::strtol(word, &end, 10);
            *key = end == word ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value);
            // When no number parses, the name starts after the whole word rather than at it.
            p = end == word ? wordEnd : end;
        }
    }
    while (IsBlank(*p))
    {
        ++p;
    }
    if (*p == '"')
    {
        if (p[1] == '"')
        {
            // ""name"": one pair of quotes stays around the name.
            char* close = std::strchr(p + 2, '"');
            if (close != nullptr)
            {
                close[1] = '\0';
            }
            ++p;
        }
        else
        {
            ++p;
            // A quoted name ends at its closing quote, and an unquoted one runs to the end of the
            // trimmed line.
            char* close = std::strchr(p, '"');
            if (close != nullptr)
            {
                *close = '\0';
            }
        }
    }
    *name = p;
    return isMac;
}

// Finds a section by case-insensitive name or creates it. A new section is put at the head of the
// list with its kind undecided. An empty or null name gives null, and nothing is created.
names_section_t* names_section_get(oxet_context_t* context, const char* name)
{
    if (name == nullptr || *name == '\0')
    {
        return nullptr;
    }
    for (names_section_t* section = context->names_sections; section != nullptr; section = section->next)
    {
        if (oxet_stricmp(section->name, name) == 0)
        {
            return section;
        }
    }
    auto* section = static_cast<names_section_t*>(oxet_alloc(context, sizeof(names_section_t)));
    section->kind = NAMES_KIND_UNDECIDED;
    section->name = oxet_strdup(context, name, std::strlen(name));
    section->next = context->names_sections;
    context->names_sections = section;
    return section;
}

// Collects each section's entries over the whole file, so repeated headers of one section add to
// the same pending list. The entries are merged only after the file is closed. Lines outside a
// section are ignored.
std::uint32_t names_read_file(oxet_context_t* context, const char* path)
{
    std::FILE* file = OpenData(path);
    if (file == nullptr)
    {
        return OXET_FILE_NOT_OPENED;
    }
    std::vector<PendingSection> pending;
    PendingSection* current = nullptr;
    bool inSection = false; // after a header, until "END" (a nameless one's lines are skipped)
    // A line longer than the buffer is read in pieces by fgets, and each piece is handled as a
    // line of its own.
    char line[NAMES_LINE_PIECE + 1];
    std::string header;
    while (std::fgets(line, sizeof line, file) != nullptr)
    {
        CutComment(line);
        if (line[0] == '\0')
        {
            continue;
        }
        if (ParseHeader(line, header))
        {
            names_section_t* section = names_section_get(context, header.c_str());
            inSection = true;
            current = nullptr;
            if (section != nullptr)
            {
                auto found =
                    std::find_if(pending.begin(), pending.end(),
                                 [section](const PendingSection& p) { return p.section == section; });
                if (found == pending.end())
                {
                    // current points into pending. It stays valid because pending grows only here,
                    // and current is reset and set again at every header.
                    pending.push_back({section, {}});
                    found = pending.end() - 1;
                }
                current = &*found;
            }
            continue;
        }
        if (!inSection)
        {
            continue;
        }
        if (IsEnd(line))
        {
            inSection = false;
            current = nullptr;
            continue;
        }
        if (current == nullptr)
        {
            continue;
        }
        PendingEntry entry{};
        char* name = nullptr;
        int isMac = names_parse_entry(line, &entry.key, &name, entry.address);
        names_section_t* section = current->section;
        // A section's first entry ever read, in any file, fixes its kind. Entries of the other
        // form are converted to fit it.
        if (section->kind == NAMES_KIND_UNDECIDED)
        {
            section->kind = isMac ? NAMES_KIND_MAC : NAMES_KIND_NUMBER;
        }
        if (section->kind == NAMES_KIND_NUMBER && isMac)
        {
            // A MAC address in a number section is keyed by its last four bytes.
            entry.key = MacKey(entry.address);
        }
        else if (section->kind == NAMES_KIND_MAC && !isMac)
        {
            // A number in a MAC section: the key stands for address bytes 2 to 5.
            entry.address[0] = 0;
            entry.address[1] = 0;
            entry.address[2] = static_cast<std::uint8_t>(entry.key >> 24);
            entry.address[3] = static_cast<std::uint8_t>(entry.key >> 16);
            entry.address[4] = static_cast<std::uint8_t>(entry.key >> 8);
            entry.address[5] = static_cast<std::uint8_t>(entry.key);
        }
        entry.name = name;
        current->entries.push_back(std::move(entry));
    }
    std::fclose(file);
    for (PendingSection& section : pending)
    {
        MergeSection(context, section);
    }
    return OXET_OK;
}

std::uint32_t names_load(oxet_context_t* context)
{
    std::string path;
    oxet_names_file(path);
    // The low bit of the status is taken as success.
    if (!(names_read_file(context, path.c_str()) & 1))
    {
        if ((context->flags & OXET_FLAG_QUIET) == 0)
        {
            oxet_error_text("error opening names file ", path.c_str());
        }
        return OXET_FILE_NOT_OPENED;
    }
    std::string local;
    oxet_local_names_file(local);
    // The local file is optional, and its failure is ignored. Because it is read second, its
    // entries win over the names file's on equal keys.
    if (!local.empty())
    {
        names_read_file(context, local.c_str());
    }
    return OXET_OK;
}

names_section_t* names_find_section(oxet_context_t* context, const char* name)
{
    // The names file is loaded on the first lookup. If loading fails, the list stays empty, so
    // every later lookup tries again and, unless quiet, reports again.
    if (context->names_sections == nullptr && !(names_load(context) & 1))
    {
        return nullptr;
    }
    if (name == nullptr || *name == '\0')
    {
        // A null or empty name gives the head of the section list.
        return context->names_sections;
    }
    for (names_section_t* section = context->names_sections; section != nullptr; section = section->next)
    {
        if (oxet_stricmp(section->name, name) == 0)
        {
            return section;
        }
    }
    return nullptr;
}

// Installs the decoders' name tables from the names sections. The table block is allocated once
// per context. Number tables take only non-MAC sections. The MAC tables take MAC sections, or
// sections of any kind that hold no entries. Missing sections are skipped.
void oxet_load_name_tables(oxet_context_t* context)
{
    struct Installed
    {
        const char* section;
        int table; // a runtime_table, or -1 / -2 for the unicast / multicast MAC names
    };
    static const Installed INSTALLED[] = {
        {"TraskTaskNumbers", static_cast<int>(runtime_table::trask_task_numbers)},
        {"IpProtocols", static_cast<int>(runtime_table::ip_protocols)},
        {"UdpPorts", static_cast<int>(runtime_table::udp_ports)},
        {"TcpPorts", static_cast<int>(runtime_table::tcp_ports)},
        {"IpxPorts", static_cast<int>(runtime_table::ipx_ports)},
        {"IpxProtocols", static_cast<int>(runtime_table::ipx_protocols)},
        {"EthernetProtocols", static_cast<int>(runtime_table::ethernet_protocols)},
        {"EthernetOUIs", static_cast<int>(runtime_table::ethernet_ouis)},
        {"MulticastMacNames", -2},
        {"UnicastMacNames", -1},
    };
    if (context->decode_names == nullptr)
    {
        context->decode_names = static_cast<decode_names_t*>(oxet_alloc(context, sizeof(decode_names_t)));
    }
    decode_names_t* names = context->decode_names;
    for (const Installed& installed : INSTALLED)
    {
        names_section_t* section = names_find_section(context, installed.section);
        if (section == nullptr)
        {
            if (context->names_sections == nullptr)
            {
                // The names file did not open: it was reported once, and no
                // other section can be found either.
                return;
            }
            continue;
        }
        if (installed.table < 0)
        {
            if (section->kind != NAMES_KIND_MAC && section->count > 0)
            {
                continue;
            }
            (installed.table == -1 ? set_unicast_mac_names : set_multicast_mac_names)(names, section->count,
                                                                                      section->macs);
        }
        else if (section->kind != NAMES_KIND_MAC)
        {
            set_name_table(names, static_cast<runtime_table>(installed.table), section->count,
                           section->numbers);
        }
    }
}
