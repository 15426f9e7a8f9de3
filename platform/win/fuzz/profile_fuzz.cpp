// Fuzz target of the private-profile (INI file) functions: the bytes are the
// file; every section, key and value is read, then a write adds a key in a new
// section and another replaces the first key's value, and the rest must read
// as before. Built as a libFuzzer program with FUZZERS on (scripts/fuzz); the
// platform/win tests replay the kept seeds through the same function.
#include "platform/win/fuzz/win_fuzz.h"

#include "platform/afx/afxstr.h"
#include "platform/win/win.h"
#include "testing/fuzz_support.h"

#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr DWORD LIST_SIZE = 1 << 16;
constexpr std::size_t MAX_SECTIONS = 32;
constexpr std::size_t MAX_KEYS = 64;
constexpr const char* NEW_SECTION = "Fuzz Written Section";

std::vector<std::string> SplitList(const std::vector<char>& buffer, DWORD length)
{
    std::vector<std::string> names;
    for (DWORD i = 0; i < length;)
    {
        std::string name(&buffer[i]);
        if (name.empty())
            break;
        i += static_cast<DWORD>(name.size()) + 1;
        names.push_back(std::move(name));
    }
    return names;
}

std::string Value(const char* section, const char* key, const std::string& path)
{
    std::vector<char> buffer(LIST_SIZE);
    DWORD length = GetPrivateProfileString(section, key, "(absent)", buffer.data(), LIST_SIZE, path.c_str());
    return std::string(buffer.data(), length);
}

// Every section as its key list, each key's value and number, and its lines.
using Snapshot = std::map<std::string, std::vector<std::string>>;

Snapshot Read(const std::string& path)
{
    Snapshot snapshot;
    std::vector<char> buffer(LIST_SIZE);
    DWORD length = GetPrivateProfileSectionNames(buffer.data(), LIST_SIZE, path.c_str());
    std::vector<std::string> sections = SplitList(buffer, length);
    if (sections.size() > MAX_SECTIONS)
        sections.resize(MAX_SECTIONS);
    for (const std::string& section : sections)
    {
        std::vector<std::string>& entry = snapshot[section];
        length = GetPrivateProfileSection(section.c_str(), buffer.data(), LIST_SIZE, path.c_str());
        for (const std::string& line : SplitList(buffer, length))
            entry.push_back("line " + line);
        length =
            GetPrivateProfileString(section.c_str(), nullptr, "", buffer.data(), LIST_SIZE, path.c_str());
        std::vector<std::string> keys = SplitList(buffer, length);
        if (keys.size() > MAX_KEYS)
            keys.resize(MAX_KEYS);
        for (const std::string& key : keys)
        {
            entry.push_back(
                "key " + key + "=" + Value(section.c_str(), key.c_str(), path) + " " +
                std::to_string(GetPrivateProfileInt(section.c_str(), key.c_str(), -7, path.c_str())));
        }
    }
    return snapshot;
}

bool SameSectionName(const std::string& a, const std::string& b)
{
    return CString(a.c_str()).Trim().CompareNoCase(CString(b.c_str()).Trim()) == 0;
}

// The snapshot without the sections of the given name.
Snapshot Without(Snapshot snapshot, const std::string& name)
{
    for (auto it = snapshot.begin(); it != snapshot.end();)
        it = SameSectionName(it->first, name) ? snapshot.erase(it) : std::next(it);
    return snapshot;
}
} // namespace

int FuzzProfileFile(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzzkit::WorkFile("fuzz.ini");
    if (!fuzzkit::WriteBytes(path, data, size))
        return 0;
    const Snapshot before = Read(path);

    // A key of a new section: the sections there were read as before.
    if (WritePrivateProfileString(NEW_SECTION, "Key", "written value", path.c_str()))
    {
        if (Value(NEW_SECTION, "Key", path) != "written value")
            std::abort();
        if (Without(Read(path), NEW_SECTION) != Without(before, NEW_SECTION))
            std::abort();
    }

    // The first key of the first section gets another value.
    const Snapshot middle = Read(path);
    for (const auto& [section, entries] : middle)
    {
        std::vector<char> buffer(LIST_SIZE);
        DWORD length =
            GetPrivateProfileString(section.c_str(), nullptr, "", buffer.data(), LIST_SIZE, path.c_str());
        std::vector<std::string> keys = SplitList(buffer, length);
        if (keys.empty())
            continue;
        if (WritePrivateProfileString(section.c_str(), keys[0].c_str(), "replaced", path.c_str()))
        {
            if (Value(section.c_str(), keys[0].c_str(), path) != "replaced")
                std::abort();
            if (Without(Read(path), section) != Without(middle, section))
                std::abort();
        }
        break;
    }
    return 0;
}

#ifdef FUZZ_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzProfileFile(data, size);
}
#endif
