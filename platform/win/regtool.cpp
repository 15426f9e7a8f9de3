// regtool: reads and writes the registry file from the command line, for the
// installation scripts and for inspection.
//
//   regtool [--file PATH] set [-t TYPE] KEY NAME DATA...
//   regtool [--file PATH] get KEY NAME
//   regtool [--file PATH] delete KEY NAME
//   regtool [--file PATH] delete-key KEY          (with its subkeys)
//   regtool [--file PATH] list KEY
//   regtool [--file PATH] path
//
// KEY is ROOT\path with ROOT one of HKEY_LOCAL_MACHINE (HKLM),
// HKEY_CURRENT_USER (HKCU) or HKEY_CLASSES_ROOT (HKCR); '/' is not a
// separator. NAME "" is the key's default value. TYPE is sz (default),
// expand_sz, multi_sz (one DATA per text), dword (decimal or 0x hex) or binary
// (hex bytes, optionally separated by ',' or blanks).
#include "platform/win/registry.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Printed to stdout for --help and to stderr on misuse, so it must match every command and option
// that main and Set accept.
const char kUsage[] =
    "usage: regtool [--file PATH] set [-t sz|expand_sz|multi_sz|dword|binary] KEY NAME DATA...\n"
    "       regtool [--file PATH] get KEY NAME\n"
    "       regtool [--file PATH] delete KEY NAME\n"
    "       regtool [--file PATH] delete-key KEY\n"
    "       regtool [--file PATH] list KEY\n"
    "       regtool [--file PATH] path\n"
    "       regtool --help | --version\n";

// Exit status 2 marks a misused command line, apart from status 1, which Report gives for a failed
// registry call.
int Usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

// Splits "ROOT\path" at the first backslash. A bare root such as "HKLM" gives an empty path, which
// names the root key itself. The root name is matched regardless of ASCII case, but the path is
// passed on unchanged.
bool SplitKey(const std::string& text, HKEY& root, std::string& path)
{
    size_t slash = text.find('\\');
    std::string rootName = text.substr(0, slash);
    path = slash == std::string::npos ? std::string() : text.substr(slash + 1);
    for (char& c : rootName)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (rootName == "HKEY_LOCAL_MACHINE" || rootName == "HKLM")
        root = HKEY_LOCAL_MACHINE;
    else if (rootName == "HKEY_CURRENT_USER" || rootName == "HKCU")
        root = HKEY_CURRENT_USER;
    else if (rootName == "HKEY_CLASSES_ROOT" || rootName == "HKCR")
        root = HKEY_CLASSES_ROOT;
    else
    {
        std::fprintf(stderr, "regtool: unknown root key in \"%s\"\n", text.c_str());
        return false;
    }
    return true;
}

// Maps a registry result to an exit status: 0 on ERROR_SUCCESS, otherwise 1 after one stderr line.
// Codes without a listed reason still print their number, so they can be looked up.
int Report(LONG result, const char* what, const std::string& key)
{
    if (result == ERROR_SUCCESS)
        return 0;
    const char* reason = result == ERROR_FILE_NOT_FOUND  ? "not found"
                         : result == ERROR_ACCESS_DENIED ? "access denied"
                         : result == ERROR_BADDB         ? "the registry file is malformed"
                         : result == ERROR_DISK_FULL     ? "disk full"
                         : result == ERROR_KEY_DELETED   ? "key deleted"
                                                         : "failed";
    std::fprintf(stderr, "regtool: %s %s: %s (error %ld)\n", what, key.c_str(), reason,
                 static_cast<long>(result));
    return 1;
}

// Hex digits are gathered across all words with ',', blanks and tabs dropped, then read in pairs:
// "01,02 ff" gives "0102ff" and three bytes. An odd digit count fails, and no digits at all give
// an empty value.
bool ParseBinary(const std::vector<std::string>& words, std::string& bytes)
{
    std::string digits;
    for (const std::string& word : words)
        for (char c : word)
            if (c != ',' && c != ' ' && c != '\t')
                digits += c;
    if (digits.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < digits.size(); i += 2)
    {
        char pair[3] = {digits[i], digits[i + 1], 0};
        char* end = nullptr;
        long value = std::strtol(pair, &end, 16);
        if (*end != '\0')
            return false;
        bytes += static_cast<char>(value);
    }
    return true;
}

// argv here starts just after "set", so "-t TYPE" is recognized only right there, ahead of KEY. At
// least one DATA word is always required.
int Set(int argc, char** argv)
{
    std::string type = "sz";
    int at = 0;
    if (at + 1 < argc && std::strcmp(argv[at], "-t") == 0)
    {
        type = argv[at + 1];
        at += 2;
    }
    if (argc - at < 3)
        return Usage();
    std::string keyText = argv[at];
    std::string name = argv[at + 1];
    std::vector<std::string> data(argv + at + 2, argv + argc);
    DWORD regType = 0;
    std::string bytes;
    if (type == "sz" || type == "expand_sz")
    {
        if (data.size() != 1)
            return Usage();
        regType = type == "sz" ? REG_SZ : REG_EXPAND_SZ;
        bytes = data[0];
        // The terminating NUL is stored with the text so that the value keeps the sz or expand_sz
        // form in the file rather than falling back to hex(1) or hex(2).
        bytes += '\0';
    }
    else if (type == "multi_sz")
    {
        regType = REG_MULTI_SZ;
        for (const std::string& text : data)
        {
            bytes += text;
            bytes += '\0';
        }
        // Each text ends in its own NUL and one more NUL closes the list: "a" "b" become a\0b\0\0,
        // five bytes.
        bytes += '\0';
    }
    else if (type == "dword")
    {
        if (data.size() != 1)
            return Usage();
        char* end = nullptr;
        errno = 0;
        // Base 0 takes decimal, 0x hex and leading-zero octal: "5725" and "0x165d" both give
        // 0x165d. "-1" wraps to a huge value and fails the 32-bit range check.
        unsigned long long value = std::strtoull(data[0].c_str(), &end, 0);
        if (data[0].empty() || *end != '\0' || errno != 0 || value > 0xFFFFFFFFull)
        {
            std::fprintf(stderr, "regtool: \"%s\" is not a 32-bit number\n", data[0].c_str());
            return 2;
        }
        regType = REG_DWORD;
        DWORD number = static_cast<DWORD>(value);
        // The four bytes are copied in the host's byte order, which is the order PrintValue reads
        // back with memcpy.
        bytes.assign(reinterpret_cast<const char*>(&number), 4);
    }
    else if (type == "binary")
    {
        regType = REG_BINARY;
        if (!ParseBinary(data, bytes))
        {
            std::fprintf(stderr, "regtool: binary data must be pairs of hexadecimal digits\n");
            return 2;
        }
    }
    else
        return Usage();

    HKEY root;
    std::string path;
    if (!SplitKey(keyText, root, path))
        return 2;
    HKEY key = nullptr;
    // Creating rather than opening lets set make missing keys along the path. KEY_WRITE is enough
    // here, since a handle may do only what it was opened for.
    LONG result = RegCreateKeyEx(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    if (result != ERROR_SUCCESS)
        return Report(result, "cannot create", keyText);
    result = RegSetValueEx(key, name.c_str(), 0, regType, reinterpret_cast<const BYTE*>(bytes.data()),
                           static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
    return Report(result, "cannot set a value of", keyText);
}

// Opens the key that keyText names. Returns 0 when it is open, else the exit
// status, the failure reported.
int OpenKey(const std::string& keyText, REGSAM access, HKEY& key)
{
    HKEY root;
    std::string path;
    if (!SplitKey(keyText, root, path))
        return 2;
    return Report(RegOpenKeyEx(root, path.c_str(), 0, access, &key), "cannot open", keyText);
}

// Text types print up to the first NUL or the end of the data. A dword prints in decimal only when
// it is exactly 4 bytes. Anything else, including an empty text, prints as comma-separated hex
// bytes like the file's binary form.
void PrintValue(DWORD type, const std::vector<BYTE>& data)
{
    const char* text = reinterpret_cast<const char*>(data.data());
    size_t size = data.size();
    if ((type == REG_SZ || type == REG_EXPAND_SZ) && size > 0)
        std::printf("%.*s\n", static_cast<int>(strnlen(text, size)), text);
    else if (type == REG_MULTI_SZ)
    {
        size_t at = 0;
        // Stops at an empty text, the list's closing NUL, or the end of the data, whichever comes
        // first.
        while (at < size && text[at] != '\0')
        {
            size_t length = strnlen(text + at, size - at);
            std::printf("%.*s\n", static_cast<int>(length), text + at);
            at += length + 1;
        }
    }
    else if (type == REG_DWORD && size == 4)
    {
        DWORD number;
        std::memcpy(&number, text, 4);
        std::printf("%lu\n", static_cast<unsigned long>(number));
    }
    else
    {
        for (size_t i = 0; i < size; ++i)
            std::printf(i == 0 ? "%02x" : ",%02x", data[i]);
        std::printf("\n");
    }
}

int Get(const std::string& keyText, const std::string& name)
{
    HKEY key = nullptr;
    int status = OpenKey(keyText, KEY_READ, key);
    if (status != 0)
        return status;
    DWORD type = 0;
    DWORD size = 0;
    // First call with no buffer only learns the size and type. The second fills a buffer of that
    // size.
    LONG result = RegQueryValueEx(key, name.c_str(), nullptr, &type, nullptr, &size);
    std::vector<BYTE> data(size);
    if (result == ERROR_SUCCESS)
        result = RegQueryValueEx(key, name.c_str(), nullptr, &type, data.data(), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return Report(result, ("cannot read \"" + name + "\" of").c_str(), keyText);
    // Trims the buffer to the size the second call reports.
    data.resize(size);
    PrintValue(type, data);
    return 0;
}

int DeleteValue(const std::string& keyText, const std::string& name)
{
    HKEY key = nullptr;
    // KEY_SET_VALUE is the only right that a value deletion needs.
    int status = OpenKey(keyText, KEY_SET_VALUE, key);
    if (status != 0)
        return status;
    LONG result = RegDeleteValue(key, name.c_str());
    RegCloseKey(key);
    return Report(result, ("cannot delete \"" + name + "\" of").c_str(), keyText);
}

// Removes a key and everything below it, depth first. RegDeleteKey refuses a key that still has
// subkeys, so all children must go before the parent. The key is opened with KEY_ALL_ACCESS so it
// can be enumerated and its children opened for deletion.
LONG DeleteTree(HKEY parent, const std::string& path)
{
    HKEY key = nullptr;
    LONG result = RegOpenKeyEx(parent, path.c_str(), 0, KEY_ALL_ACCESS, &key);
    if (result != ERROR_SUCCESS)
        return result;
    char name[1024];
    // Always the first subkey: each is gone once deleted.
    while (RegEnumKey(key, 0, name, sizeof name) == ERROR_SUCCESS)
    {
        result = DeleteTree(key, name);
        if (result != ERROR_SUCCESS)
        {
            // On a child's failure the rest of the tree is left in place and that result is passed
            // up.
            RegCloseKey(key);
            return result;
        }
    }
    RegCloseKey(key);
    // The handle is closed before the key is deleted through its parent.
    return RegDeleteKey(parent, path.c_str());
}

int DeleteKey(const std::string& keyText)
{
    HKEY root;
    std::string path;
    if (!SplitKey(keyText, root, path))
        return 2;
    // An empty path would name the root itself.
    if (path.empty())
    {
        std::fprintf(stderr, "regtool: a root key cannot be deleted\n");
        return 2;
    }
    return Report(DeleteTree(root, path), "cannot delete", keyText);
}

int List(const std::string& keyText)
{
    HKEY key = nullptr;
    int status = OpenKey(keyText, KEY_READ, key);
    if (status != 0)
        return status;
    char name[1024];
    // Subkeys come first, each with a trailing backslash to set it apart from values, in the
    // registry's alphabetical order.
    for (DWORD index = 0; RegEnumKey(key, index, name, sizeof name) == ERROR_SUCCESS; ++index)
        std::printf("%s\\\n", name);
    for (DWORD index = 0;; ++index)
    {
        // The name size is in and out, so it is reset to the buffer's room before each call.
        DWORD nameSize = sizeof name;
        DWORD type = 0;
        DWORD size = 0;
        if (RegEnumValue(key, index, name, &nameSize, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            break;
        std::vector<BYTE> data(size);
        nameSize = sizeof name;
        // Second call with a buffer of the size the first call reported.
        RegEnumValue(key, index, name, &nameSize, nullptr, &type, data.data(), &size);
        data.resize(size);
        std::printf("\"%s\" = ", name);
        PrintValue(type, data);
    }
    RegCloseKey(key);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    // --help and --version are honored only as the sole argument.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
    {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
    {
        std::puts("regtool 1.0");
        return 0;
    }
    int at = 1;
    if (at + 1 < argc && std::strcmp(argv[at], "--file") == 0)
    {
        ::setenv("ROUTERCONFIG_REGISTRY", argv[at + 1], 1);
        at += 2;
    }
    if (at >= argc)
        return Usage();
    std::string command = argv[at++];
    int rest = argc - at;
    // set checks its own argument count, while the other commands need an exact count here and
    // otherwise fall through to Usage.
    if (command == "set")
        return Set(rest, argv + at);
    if (command == "get" && rest == 2)
        return Get(argv[at], argv[at + 1]);
    if (command == "delete" && rest == 2)
        return DeleteValue(argv[at], argv[at + 1]);
    if (command == "delete-key" && rest == 1)
        return DeleteKey(argv[at]);
    if (command == "list" && rest == 1)
        return List(argv[at]);
    if (command == "path" && rest == 0)
    {
        std::printf("%s\n", win::RegistryFilePath().c_str());
        return 0;
    }
    return Usage();
}
