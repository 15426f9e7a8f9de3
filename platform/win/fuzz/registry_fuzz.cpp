// Fuzz target of the registry file reader: the bytes are the registry file;
// every key and value of both trees is read, then a value is written. A file
// with malformed lines must refuse the write and stay as it was; otherwise the
// rewritten file must read as before, with the new value. Built as a
// libFuzzer program with FUZZERS on (scripts/fuzz); the platform/win tests
// replay the kept seeds through the same function.
#include "platform/win/fuzz/win_fuzz.h"

#include "platform/win/registry.h"
#include "platform/afx/afxstr.h"
#include "platform/win/win.h"
#include "testing/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr int MAX_DEPTH = 8;
constexpr DWORD MAX_ENTRIES = 64;
constexpr const char* WRITTEN_KEY = "Fuzz Written Key";

// Appends the key's values and, below it, its subkeys.
void Walk(HKEY key, const std::string& path, int depth, std::string& out)
{
    for (DWORD index = 0; index < MAX_ENTRIES; ++index)
    {
        char name[16384];
        DWORD nameLength = sizeof name;
        DWORD type = 0;
        std::vector<BYTE> value(1 << 16);
        DWORD valueLength = static_cast<DWORD>(value.size());
        LONG result = RegEnumValue(key, index, name, &nameLength, nullptr, &type, value.data(), &valueLength);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        out += path + " value " + std::to_string(result) + " " + std::string(name, nameLength) + " " +
               std::to_string(type) + ":";
        if (result == ERROR_SUCCESS)
            out.append(reinterpret_cast<const char*>(value.data()), valueLength);
        out += "\n";
    }
    if (depth >= MAX_DEPTH)
        return;
    for (DWORD index = 0; index < MAX_ENTRIES; ++index)
    {
        char name[16384];
        DWORD nameLength = sizeof name;
        LONG result = RegEnumKeyEx(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr);
        if (result != ERROR_SUCCESS)
            break;
        const std::string subkeyName(name, nameLength);
        // The key the check writes is left out, so that before and after compare.
        if (depth == 0 && CString(subkeyName.c_str()).CompareNoCase(WRITTEN_KEY) == 0)
            continue;
        out += path + " key " + subkeyName + "\n";
        // A name holding a NUL (written %00 in the file) cannot be passed on as
        // a C string: it would name another key.
        if (subkeyName.find('\0') != std::string::npos)
            continue;
        HKEY subkey = nullptr;
        if (RegOpenKeyEx(key, subkeyName.c_str(), 0, KEY_READ, &subkey) == ERROR_SUCCESS)
        {
            Walk(subkey, path + "\\" + subkeyName, depth + 1, out);
            RegCloseKey(subkey);
        }
    }
}

std::string ReadAll()
{
    std::string out;
    Walk(HKEY_LOCAL_MACHINE, "HKLM", 0, out);
    Walk(HKEY_CURRENT_USER, "HKCU", 0, out);
    return out;
}

std::string FileText(const std::string& path)
{
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb"))
    {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            text.append(buffer, got);
        std::fclose(file);
    }
    return text;
}
} // namespace

int FuzzRegistryFile(const std::uint8_t* data, std::size_t size)
{
    // Two names in turn, so that the registry reads each input afresh.
    static int turn = 0;
    const std::string path = fuzzkit::WorkFile(++turn % 2 ? "registry-a" : "registry-b");
    std::remove(path.c_str());
    if (!fuzzkit::WriteBytes(path, data, size))
        return 0;
    ::setenv("ROUTERCONFIG_REGISTRY", path.c_str(), 1);
    const std::string before = ReadAll();
    const std::string text = FileText(path);

    HKEY key = nullptr;
    LONG result =
        RegCreateKeyEx(HKEY_CURRENT_USER, WRITTEN_KEY, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (result == ERROR_SUCCESS)
    {
        const char value[] = "written";
        result = RegSetValueEx(key, "Value", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
        RegCloseKey(key);
    }
    if (result != ERROR_SUCCESS)
    {
        // Refused: the file is as it was.
        if (FileText(path) != text)
            std::abort();
        return 0;
    }
    if (ReadAll() != before)
        std::abort();
    HKEY opened = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, WRITTEN_KEY, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        std::abort();
    char read[64] = {};
    DWORD type = 0;
    DWORD length = sizeof read - 1;
    const LONG queried =
        RegQueryValueEx(opened, "Value", nullptr, &type, reinterpret_cast<BYTE*>(read), &length);
    RegCloseKey(opened);
    if (queried != ERROR_SUCCESS || type != REG_SZ || std::string(read) != "written")
        std::abort();
    return 0;
}

#ifdef FUZZ_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzRegistryFile(data, size);
}
#endif
