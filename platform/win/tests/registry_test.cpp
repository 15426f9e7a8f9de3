/*
 * Tests a registry API that keeps its data in a text file named by ROUTERCONFIG_REGISTRY. The
 * fixture points that variable at a fresh temporary file for each test. The tests cover byte-exact
 * round trips of all value kinds and the on-disk text format. They also cover the Windows
 * size-query and error-code rules, case-insensitive paths and names, enumeration order, deletion,
 * access masks and handle lifetime. Sharing is checked through the regtool helper process and
 * forked writers. Other tests check damaged or read-only files, and how the default file path is
 * chosen.
 */
#include "platform/win/registry.h"

#include "testing/testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/win/files.h"

namespace
{
// The bytes of a literal, embedded NULs included.
#define S(literal) std::string(literal, sizeof(literal) - 1)

using testkit::ReadFileBytes;
using testkit::ScopedEnvironment;
using testkit::TemporaryDirectory;
using testkit::WriteFileBytes;

// Members are initialised in declaration order, so the temporary directory exists before the file
// path is built and the variable is set. Destruction runs in reverse, so the variable is restored
// before the directory is removed.
class RegistryTest : public ::testing::Test
{
protected:
    TemporaryDirectory directory;
    std::string file = directory / "registry";
    ScopedEnvironment environment{"ROUTERCONFIG_REGISTRY", file.c_str()};

    // On failure this records a non-fatal error and still returns the key, which may then be null.
    HKEY Create(HKEY root, const char* path, REGSAM access = KEY_ALL_ACCESS)
    {
        HKEY key = nullptr;
        EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyEx(root, path, 0, nullptr, 0, access, nullptr, &key, nullptr));
        return key;
    }

    // ASSERT inside a void helper ends only this helper, not the calling test.
    static void Set(HKEY key, const char* name, DWORD type, const std::string& data)
    {
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueEx(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                                               static_cast<DWORD>(data.size())));
    }

    // Type and bytes of a value, read with a size query first.
    static std::pair<DWORD, std::string> Get(HKEY key, const char* name)
    {
        DWORD type = 0;
        DWORD size = 0;
        EXPECT_EQ(ERROR_SUCCESS, RegQueryValueEx(key, name, nullptr, &type, nullptr, &size));
        // The first query leaves the needed byte count in size, so the buffer is sized exactly.
        std::string data(size, '\0');
        EXPECT_EQ(ERROR_SUCCESS,
                  RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size));
        // Trims the buffer in case the second query reports fewer bytes than the first.
        data.resize(size);
        return {type, data};
    }

    // Makes this process read the registry from the file again, as a new process would.
    void ReloadFromFile()
    {
        std::string copy = directory / "registry-copy";
        WriteFileBytes(copy, ReadFileBytes(file));
        ::setenv("ROUTERCONFIG_REGISTRY", copy.c_str(), 1);
        // The open's result is ignored; the call only makes the switched path take effect before
        // it is switched back.
        HKEY probe = nullptr;
        RegOpenKeyEx(HKEY_CURRENT_USER, "", 0, KEY_READ, &probe); // loads the copy
        RegCloseKey(probe);
        ::setenv("ROUTERCONFIG_REGISTRY", file.c_str(), 1);
    }
};

// A value to store: its name, registry type and raw bytes exactly as written.
struct TypedValue
{
    const char* name;
    DWORD type;
    std::string data;
};

// The four bytes of the value in the machine's byte order, the layout REG_DWORD data uses.
std::string Dword(DWORD value)
{
    return std::string(reinterpret_cast<const char*>(&value), 4);
}

const std::vector<TypedValue>& AllKinds()
{
    // Covers the default value (empty name), text with and without a terminator, a two-byte
    // REG_DWORD, empty binary data, a type number with no named constant, and a name with quotes,
    // a backslash and a high byte. All must come back unchanged.
    static const std::vector<TypedValue> values = {
        {"InstallPath", REG_SZ, S("/opt/routerconfig/share\0")},
        {"", REG_SZ, S("the default value\0")},
        {"Expand", REG_EXPAND_SZ, S("%HOME%\\data\0")},
        {"Names", REG_MULTI_SZ, S("first\0second\0\0")},
        {"Port", REG_DWORD, Dword(5701)},
        {"Big", REG_DWORD, Dword(0xFFFFFFFFu)},
        {"Stamp", REG_BINARY, S("\x01\x00\xff\x7f")},
        {"Empty binary", REG_BINARY, std::string()},
        {"Empty text", REG_SZ, S("\0")},
        {"No terminator", REG_SZ, std::string("abc")},
        {"Short dword", REG_DWORD, S("\x01\x02")},
        {"Quad", 11, S("\x01\x02\x03\x04\x05\x06\x07\x08")},
        {"Odd \"name\" with \\ and \xe9", REG_SZ, S("line\r\nbreak \"quoted\" \\ caf\xe9\x01\0")},
        {"Empty multi", REG_MULTI_SZ, S("\0\0")},
    };
    return values;
}

TEST_F(RegistryTest, EveryValueTypeRoundTripsThroughTheFile)
{
    HKEY key = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Quellmark\\Test");
    for (const TypedValue& value : AllKinds())
        Set(key, value.name, value.type, value.data);
    RegCloseKey(key);
    // Reading only after a reload shows that the file, not in-memory state, holds every type and
    // byte.
    ReloadFromFile();

    ASSERT_EQ(ERROR_SUCCESS,
              RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Quellmark\\Test", 0, KEY_READ, &key));
    for (const TypedValue& value : AllKinds())
    {
        SCOPED_TRACE(value.name);
        // Get returns the stored type and the exact bytes.
        auto [type, data] = Get(key, value.name);
        EXPECT_EQ(value.type, type);
        EXPECT_EQ(value.data, data);
    }
    RegCloseKey(key);
}

TEST_F(RegistryTest, FileFormIsReadableText)
{
    // The expected text shows the format: a bracketed full key path, then quoted names with a type
    // prefix. sz is shown without its terminator, a dword as eight lowercase hex digits (0x165d
    // becomes 0000165d), multi_sz as a comma-separated quoted list without the closing empty
    // string, and binary as comma-separated hex bytes.
    HKEY key =
        Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Quellmark\\Orrindel Router Configurator\\CurrentVersion");
    Set(key, "InstallPath", REG_SZ, S("/opt/rc\0"));
    Set(key, "Port", REG_DWORD, Dword(0x165d));
    Set(key, "Names", REG_MULTI_SZ, S("a\0b\0\0"));
    // The literal converts to a two-byte string with no terminator.
    Set(key, "Stamp", REG_BINARY, "\x01\xff");
    RegCloseKey(key);
    RegCloseKey(Create(HKEY_CURRENT_USER, "Odd%Key\xe9"));

    std::string text = ReadFileBytes(file);
    EXPECT_NE(std::string::npos, text.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quellmark\\Orrindel Router "
                                           "Configurator\\CurrentVersion]\n"
                                           "\"InstallPath\"=sz:\"/opt/rc\"\n"
                                           "\"Port\"=dword:0000165d\n"
                                           "\"Names\"=multi_sz:\"a\",\"b\"\n"
                                           "\"Stamp\"=binary:01,ff\n"))
        << text;
    // Key names are percent-escaped with lowercase hex: '%' becomes %25 and the byte 0xe9 becomes
    // %e9.
    EXPECT_NE(std::string::npos, text.find("[HKEY_CURRENT_USER\\Odd%25Key%e9]\n")) << text;
    // The file is readable and writable by its owner only.
    EXPECT_EQ(0600, testkit::FileMode(file));
}

TEST_F(RegistryTest, SizeQueries)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Sizes");
    Set(key, "Text", REG_SZ, S("hello\0"));
    DWORD size = 0;
    DWORD type = 0;
    // A null data pointer with a size asks for the needed length, which counts the stored
    // terminator: 5 letters plus NUL gives 6.
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueEx(key, "Text", nullptr, &type, nullptr, &size));
    EXPECT_EQ(6u, size);
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);

    char small[4] = "xyz";
    size = sizeof small;
    // Too small a buffer fails with ERROR_MORE_DATA and still reports the 6 bytes needed.
    EXPECT_EQ(ERROR_MORE_DATA,
              RegQueryValueEx(key, "Text", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size));
    EXPECT_EQ(6u, size);

    char exact[6];
    size = sizeof exact;
    EXPECT_EQ(ERROR_SUCCESS,
              RegQueryValueEx(key, "Text", nullptr, nullptr, reinterpret_cast<BYTE*>(exact), &size));
    EXPECT_STREQ("hello", exact);

    // Existence and type only.
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueEx(key, "text", nullptr, &type, nullptr, nullptr));
    // A data buffer without a size to bound it is rejected.
    EXPECT_EQ(ERROR_INVALID_PARAMETER,
              RegQueryValueEx(key, "Text", nullptr, nullptr, reinterpret_cast<BYTE*>(exact), nullptr));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueEx(key, "Missing", nullptr, nullptr, nullptr, &size));
    RegCloseKey(key);
}

// The stored value is three bytes with no NUL; the reported size stays 3, yet a NUL is written
// after it because the buffer has room. Filling the buffer with 'x' first proves that NUL came
// from the call.
TEST_F(RegistryTest, TextStoredWithoutTerminatorIsTerminatedWhenThereIsRoom)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Sizes");
    Set(key, "Bare", REG_SZ, "abc");
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    DWORD size = sizeof buffer;
    EXPECT_EQ(ERROR_SUCCESS,
              RegQueryValueEx(key, "Bare", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size));
    EXPECT_EQ(3u, size);
    EXPECT_STREQ("abc", buffer);
    RegCloseKey(key);
}

TEST_F(RegistryTest, PathsAndNamesIgnoreCase)
{
    HKEY key = Create(HKEY_LOCAL_MACHINE, "Software\\Quellmark\\Case");
    Set(key, "InstallPath", REG_SZ, S("x\0"));
    RegCloseKey(key);
    ASSERT_EQ(ERROR_SUCCESS,
              RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\QUELLMARK\\case", 0, KEY_READ, &key));
    // Value names match regardless of case too.
    EXPECT_EQ(S("x\0"), Get(key, "INSTALLPATH").second);
    RegCloseKey(key);

    // The first spelling of a key is the one enumerated.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_LOCAL_MACHINE, "software\\quellmark", 0, KEY_READ, &key));
    char name[32];
    EXPECT_EQ(ERROR_SUCCESS, RegEnumKey(key, 0, name, sizeof name));
    EXPECT_STREQ("Case", name);
    RegCloseKey(key);
}

TEST_F(RegistryTest, CreateReportsDisposition)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyEx(HKEY_CURRENT_USER, "A\\B\\C", 0, nullptr, REG_OPTION_NON_VOLATILE,
                                            KEY_ALL_ACCESS, nullptr, &key, &disposition));
    // The first call creates all three levels at once; the second, spelled in another case, finds
    // the same key.
    EXPECT_EQ(static_cast<DWORD>(REG_CREATED_NEW_KEY), disposition);
    RegCloseKey(key);
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyEx(HKEY_CURRENT_USER, "a\\b\\c", 0, nullptr, REG_OPTION_NON_VOLATILE,
                                            KEY_ALL_ACCESS, nullptr, &key, &disposition));
    EXPECT_EQ(static_cast<DWORD>(REG_OPENED_EXISTING_KEY), disposition);
    RegCloseKey(key);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyEx(HKEY_CURRENT_USER, "A\\X", 0, KEY_READ, &key));
    // A failed open writes null to the output handle, replacing the earlier closed handle.
    EXPECT_EQ(nullptr, key);
}

// Subkeys come back sorted by name, values in creation order. ERROR_NO_MORE_ITEMS marks the end,
// and each returned name length excludes the NUL.
TEST_F(RegistryTest, EnumerationOrderAndEnd)
{
    HKEY parent = Create(HKEY_CURRENT_USER, "Enum");
    for (const char* name : {"beta", "Alpha", "gamma"})
        RegCloseKey(Create(parent, name));
    for (const char* name : {"zeta", "eta", "Theta"})
        Set(parent, name, REG_DWORD, Dword(1));

    std::vector<std::string> keys;
    char name[64];
    for (DWORD index = 0;; ++index)
    {
        DWORD size = sizeof name;
        FILETIME written{};
        LONG result = RegEnumKeyEx(parent, index, name, &size, nullptr, nullptr, nullptr, &written);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(ERROR_SUCCESS, result);
        EXPECT_EQ(std::strlen(name), size);
        // Every enumerated subkey carries a last-write time.
        EXPECT_NE(0u, written.dwHighDateTime);
        keys.push_back(name);
    }
    EXPECT_EQ((std::vector<std::string>{"Alpha", "beta", "gamma"}), keys);

    std::vector<std::string> values;
    for (DWORD index = 0;; ++index)
    {
        DWORD size = sizeof name;
        DWORD type = 0;
        DWORD data = 0;
        DWORD dataSize = sizeof data;
        LONG result = RegEnumValue(parent, index, name, &size, nullptr, &type, reinterpret_cast<BYTE*>(&data),
                                   &dataSize);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(ERROR_SUCCESS, result);
        EXPECT_EQ(1u, data);
        values.push_back(name);
    }
    EXPECT_EQ((std::vector<std::string>{"zeta", "eta", "Theta"}), values); // creation order

    DWORD tiny = 4; // "Alpha" needs 6 with its NUL
    EXPECT_EQ(ERROR_MORE_DATA, RegEnumKeyEx(parent, 0, name, &tiny, nullptr, nullptr, nullptr, nullptr));
    tiny = 4;
    EXPECT_EQ(ERROR_MORE_DATA, RegEnumValue(parent, 0, name, &tiny, nullptr, nullptr, nullptr, nullptr));

    // The trailing underscore keeps this count apart from the values vector above.
    DWORD subkeys = 0, longestSubkey = 0, values_ = 0, longestName = 0, largestData = 0;
    EXPECT_EQ(ERROR_SUCCESS,
              RegQueryInfoKey(parent, nullptr, nullptr, nullptr, &subkeys, &longestSubkey, nullptr, &values_,
                              &longestName, &largestData, nullptr, nullptr));
    EXPECT_EQ(3u, subkeys);
    // Lengths exclude the NUL: "Alpha" and "gamma" have 5 characters, "Theta" has 5, and the
    // largest data is one 4-byte dword.
    EXPECT_EQ(5u, longestSubkey);
    EXPECT_EQ(3u, values_);
    EXPECT_EQ(5u, longestName);
    EXPECT_EQ(4u, largestData);
    RegCloseKey(parent);
}

TEST_F(RegistryTest, DeleteValuesAndKeys)
{
    HKEY parent = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Del");
    HKEY child = Create(parent, "Child");
    RegCloseKey(Create(child, "Grandchild"));
    Set(parent, "Value", REG_SZ, S("v\0"));

    // Deleting a value matches its name regardless of case; a second delete finds nothing.
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteValue(parent, "VALUE"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteValue(parent, "Value"));

    // Only a key without subkeys can be deleted.
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKey(parent, "Child"));
    // A multi-level relative path may name the key to delete.
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKey(parent, "Child\\Grandchild"));
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKey(parent, "child"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteKey(parent, "Child"));

    // A handle to a deleted key reports it.
    DWORD size = 0;
    // The handle stays valid after its key is deleted, but every read or write through it reports
    // ERROR_KEY_DELETED.
    EXPECT_EQ(ERROR_KEY_DELETED, RegQueryValueEx(child, "x", nullptr, nullptr, nullptr, &size));
    EXPECT_EQ(ERROR_KEY_DELETED, RegSetValueEx(child, "x", 0, REG_DWORD, nullptr, 0));
    RegCloseKey(child);
    RegCloseKey(parent);
}

// KEY_READ allows no setting, deleting or creating of subkeys, and KEY_WRITE allows no querying.
TEST_F(RegistryTest, HandlesMayOnlyDoWhatTheyWereOpenedFor)
{
    RegCloseKey(Create(HKEY_CURRENT_USER, "Rights"));
    HKEY reader = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "Rights", 0, KEY_READ, &reader));
    DWORD one = 1;
    EXPECT_EQ(ERROR_ACCESS_DENIED,
              RegSetValueEx(reader, "x", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4));
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteValue(reader, "x"));
    HKEY child = nullptr;
    EXPECT_EQ(ERROR_ACCESS_DENIED,
              RegCreateKeyEx(reader, "Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr));
    RegCloseKey(reader);

    HKEY writer = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "Rights", 0, KEY_WRITE, &writer));
    EXPECT_EQ(ERROR_SUCCESS, RegSetValueEx(writer, "x", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4));
    DWORD size = 4;
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegQueryValueEx(writer, "x", nullptr, nullptr, nullptr, &size));
    RegCloseKey(writer);
}

TEST_F(RegistryTest, InvalidHandles)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Handles");
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(key));
    // Once closed, a handle is rejected by every call, including a second close.
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(key));
    DWORD size = 0;
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegQueryValueEx(key, "x", nullptr, nullptr, nullptr, &size));
    // Closing a predefined root succeeds and leaves it usable.
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(HKEY_LOCAL_MACHINE)); // predefined keys stay open
}

TEST_F(RegistryTest, ClassesRootIsTheMachineClassesKey)
{
    HKEY key = nullptr;
    // HKEY_CLASSES_ROOT maps to HKEY_LOCAL_MACHINE\SOFTWARE\Classes, as the open below shows.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKey(HKEY_CLASSES_ROOT, ".wdl", &key));
    RegCloseKey(key);
    // RegSetValue writes the key's unnamed default value, stored with its terminator.
    EXPECT_EQ(ERROR_SUCCESS, RegSetValue(HKEY_CLASSES_ROOT, ".wdl", REG_SZ, "Router.Document", 0));
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\.wdl", 0, KEY_READ, &key));
    EXPECT_EQ(S("Router.Document\0"), Get(key, nullptr).second);
    RegCloseKey(key);

    char text[32];
    LONG size = sizeof text;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValue(HKEY_CLASSES_ROOT, ".wdl", text, &size));
    EXPECT_STREQ("Router.Document", text);
    // The size counts the terminator: 15 characters plus NUL.
    EXPECT_EQ(16, size);
    // A key without a default value reads as an empty text.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKey(HKEY_CLASSES_ROOT, "Empty", &key));
    RegCloseKey(key);
    size = sizeof text;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValue(HKEY_CLASSES_ROOT, "Empty", text, &size));
    EXPECT_STREQ("", text);
    // A missing default value reads as empty text, but a missing key is an error.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValue(HKEY_CLASSES_ROOT, "Missing", text, &size));
}

// Handles opened separately on one key share its state, so each sees the other's writes at once.
TEST_F(RegistryTest, TwoHandlesSeeEachOthersWrites)
{
    HKEY first = Create(HKEY_CURRENT_USER, "Shared");
    HKEY second = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "shared", 0, KEY_ALL_ACCESS, &second));
    Set(first, "Value", REG_DWORD, Dword(7));
    EXPECT_EQ(Dword(7), Get(second, "Value").second);
    Set(second, "Value", REG_DWORD, Dword(8));
    EXPECT_EQ(Dword(8), Get(first, "Value").second);
    RegCloseKey(first);
    RegCloseKey(second);
}

// regtool is expected next to the running test program.
std::string RegtoolPath()
{
    return win::ProgramDirectory() + "/regtool";
}

// Runs regtool through the shell, with each argument in single quotes so backslashes and spaces
// pass through unchanged. Returns the exit code, or -1 if the pipe cannot be opened or the process
// did not exit normally. Only stdout is captured.
int RunRegtool(const std::vector<std::string>& arguments, std::string* output = nullptr)
{
    std::string command = "'" + RegtoolPath() + "'";
    for (const std::string& argument : arguments)
        command += " '" + argument + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buffer[256];
    std::string text;
    while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        text.append(buffer, got);
    int status = ::pclose(pipe);
    if (output != nullptr)
        *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(RegistryTest, AnotherProcessSeesWritesBothWays)
{
    // regtool is a second process working on the same file.
    ASSERT_EQ(0, RunRegtool({"set", "HKLM\\SOFTWARE\\Quellmark\\Tool", "InstallPath", "/opt/tool"}));
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Quellmark\\Tool", 0, KEY_ALL_ACCESS, &key));
    EXPECT_EQ(S("/opt/tool\0"), Get(key, "InstallPath").second);

    Set(key, "Port", REG_DWORD, Dword(4998));
    std::string output;
    // regtool accepts HKLM or the full root name, matches path and value names regardless of case,
    // and prints a dword in decimal.
    EXPECT_EQ(0, RunRegtool({"get", "HKEY_LOCAL_MACHINE\\software\\quellmark\\tool", "port"}, &output));
    EXPECT_EQ("4998\n", output);

    // -t picks the type; the dword text may be hex, so 0x10 is stored as 16.
    ASSERT_EQ(0, RunRegtool({"set", "-t", "dword", "HKLM\\SOFTWARE\\Quellmark\\Tool", "Port", "0x10"}));
    EXPECT_EQ(Dword(16), Get(key, "Port").second);
    ASSERT_EQ(0, RunRegtool({"set", "-t", "multi_sz", "HKLM\\SOFTWARE\\Quellmark\\Tool", "List", "a", "b"}));
    EXPECT_EQ(S("a\0b\0\0"), Get(key, "List").second);
    ASSERT_EQ(0, RunRegtool({"set", "-t", "binary", "HKLM\\SOFTWARE\\Quellmark\\Tool", "Bytes", "01,ff"}));
    EXPECT_EQ("\x01\xff", Get(key, "Bytes").second);

    EXPECT_EQ(0, RunRegtool({"delete", "HKLM\\SOFTWARE\\Quellmark\\Tool", "Port"}));
    DWORD size = 0;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueEx(key, "Port", nullptr, nullptr, nullptr, &size));
    // Exit code 1 means the value is missing; 2 means bad input, such as a number that does not
    // parse or an unknown root.
    EXPECT_EQ(1, RunRegtool({"get", "HKLM\\SOFTWARE\\Quellmark\\Tool", "Port"}));
    EXPECT_EQ(2, RunRegtool({"set", "-t", "dword", "HKLM\\X", "N", "many"}));
    EXPECT_EQ(2, RunRegtool({"get", "HKEY_NOWHERE\\X", "N"}));

    RegCloseKey(Create(key, "Sub\\Deeper"));
    EXPECT_EQ(0, RunRegtool({"list", "HKLM\\SOFTWARE\\Quellmark\\Tool"}, &output));
    // list shows direct subkeys with a trailing backslash, then each value; multi_sz strings go on
    // separate lines.
    EXPECT_EQ("Sub\\\n\"InstallPath\" = /opt/tool\n\"List\" = a\nb\n\"Bytes\" = 01,ff\n", output);
    // Unlike RegDeleteKey, regtool's delete-key removes a key that still has subkeys below it.
    EXPECT_EQ(0, RunRegtool({"delete-key", "HKLM\\SOFTWARE\\Quellmark\\Tool"}));
    EXPECT_EQ(ERROR_KEY_DELETED, RegQueryValueEx(key, "InstallPath", nullptr, nullptr, nullptr, &size));
    RegCloseKey(key);
}

// Several forked processes add values to one key at the same time; the final count proves no
// process overwrote another's additions to the shared file.
TEST_F(RegistryTest, ConcurrentWritersLoseNothing)
{
    constexpr int kProcesses = 4;
    constexpr int kValuesEach = 15;
    std::vector<pid_t> children;
    for (int process = 0; process < kProcesses; ++process)
    {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child reports any failed call through its exit status and ends with _exit, so it
        // never returns into the test framework.
        if (child == 0)
        {
            int failures = 0;
            for (int i = 0; i < kValuesEach; ++i)
            {
                HKEY key = nullptr;
                std::string name = "Writer" + std::to_string(process) + "-" + std::to_string(i);
                DWORD value = static_cast<DWORD>(process * 100 + i);
                failures += RegCreateKey(HKEY_CURRENT_USER, "Concurrent", &key) != ERROR_SUCCESS;
                failures += RegSetValueEx(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&value),
                                          4) != ERROR_SUCCESS;
                RegCloseKey(key);
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children)
    {
        int status = 0;
        ASSERT_EQ(child, ::waitpid(child, &status, 0));
        // Every child must have exited normally with status 0.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "Concurrent", 0, KEY_READ, &key));
    DWORD count = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             &count, nullptr, nullptr, nullptr, nullptr));
    // 4 processes writing 15 values each should leave 60 values.
    EXPECT_EQ(static_cast<DWORD>(kProcesses * kValuesEach), count);
    RegCloseKey(key);
}

TEST_F(RegistryTest, MalformedFileIsReadButNotOverwritten)
{
    // Lines that parse are loaded, while a dword without eight digits, an unknown root section and
    // an unterminated string are skipped.
    const std::string text = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Good]\n"
                             "\"Name\"=sz:\"value\"\n"
                             "\"Broken\"=dword:12\n"
                             "[HKEY_ELSEWHERE\\X]\n"
                             "\"Unterminated\"=sz:\"abc\n";
    WriteFileBytes(file, text);
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Good", 0, KEY_ALL_ACCESS, &key));
    EXPECT_EQ(S("value\0"), Get(key, "Name").second);
    DWORD size = 0;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueEx(key, "Broken", nullptr, nullptr, nullptr, &size));
    DWORD one = 1;
    // Once the file has failed to parse, writes are refused with ERROR_BADDB, so it is never
    // rewritten with the skipped lines lost.
    EXPECT_EQ(ERROR_BADDB, RegSetValueEx(key, "New", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4));
    RegCloseKey(key);
    // The file must still be byte-for-byte as written.
    EXPECT_EQ(text, ReadFileBytes(file));
}

TEST_F(RegistryTest, ReadOnlyFileIsNotReplaced)
{
    // Root ignores file modes, so the refusal checked below cannot happen there.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    HKEY key = Create(HKEY_CURRENT_USER, "Locked");
    ASSERT_EQ(0, ::chmod(file.c_str(), 0444));
    DWORD one = 1;
    // When the file cannot be written the set fails, and the query below shows the value was not
    // kept in memory either.
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegSetValueEx(key, "x", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4));
    DWORD size = 0;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueEx(key, "x", nullptr, nullptr, nullptr, &size));
    RegCloseKey(key);
}

TEST_F(RegistryTest, CommentsBlankLinesAndCarriageReturnsAreAccepted)
{
    // Comments starting with '#' or ';', blank lines, CRLF line ends and spaces around '=' are all
    // accepted when reading.
    WriteFileBytes(file,
                   "# comment\r\n; another\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n  \"A\" = dword:00000002  \r\n");
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "K", 0, KEY_READ, &key));
    EXPECT_EQ(Dword(2), Get(key, "A").second);
    RegCloseKey(key);
}

TEST_F(RegistryTest, MissingFileIsAnEmptyRegistryAndDirectoriesAreCreated)
{
    std::string nested = directory / "deeper/still/registry";
    ScopedEnvironment elsewhere("ROUTERCONFIG_REGISTRY", nested.c_str());
    HKEY key = nullptr;
    // A file that does not exist reads as an empty registry rather than an error.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Quellmark", 0, KEY_READ, &key));
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Quellmark", &key));
    RegCloseKey(key);
    // The first write creates the missing parent directories.
    EXPECT_TRUE(testkit::FileExists(nested));
}

// With the variable unset, the path is XDG_CONFIG_HOME/routerconfig/registry; without that either,
// it is HOME/.config/routerconfig/registry.
TEST(RegistryPathTest, DefaultsToTheUsersConfigurationDirectory)
{
    ScopedEnvironment noFile("ROUTERCONFIG_REGISTRY", nullptr);
    {
        ScopedEnvironment config("XDG_CONFIG_HOME", "/somewhere/config");
        EXPECT_EQ("/somewhere/config/routerconfig/registry", win::RegistryFilePath());
    }
    ScopedEnvironment noConfig("XDG_CONFIG_HOME", nullptr);
    ScopedEnvironment home("HOME", "/home/someone");
    EXPECT_EQ("/home/someone/.config/routerconfig/registry", win::RegistryFilePath());
}
} // namespace

namespace
{
// A temporary install points the registry at its own file, seeds InstallPath with its data
// directory, and on destruction removes its root and restores ROUTERCONFIG_REGISTRY.
TEST(TemporaryInstallTest, SeedsTheRegistryAndRestoresEverything)
{
    const char* before = std::getenv("ROUTERCONFIG_REGISTRY");
    // An unset variable is compared as an empty string.
    std::string registryBefore = before != nullptr ? before : "";
    std::string root;
    {
        testkit::TemporaryInstall install;
        root = install.Root();
        EXPECT_EQ(install.RegistryFile(), win::RegistryFilePath());
        EXPECT_EQ(install.DataDirectory(), win::InstalledDataDirectory());
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS,
                  RegOpenKeyEx(HKEY_LOCAL_MACHINE, testkit::kConfiguratorKey, 0, KEY_READ, &key));
        char path[1024];
        DWORD size = sizeof path;
        EXPECT_EQ(ERROR_SUCCESS, RegQueryValueEx(key, "InstallPath", nullptr, nullptr,
                                                 reinterpret_cast<BYTE*>(path), &size));
        EXPECT_EQ(install.DataDirectory(), path);
        RegCloseKey(key);
        EXPECT_EQ("x", ReadFileBytes(install.WriteDataFile("routers.ini", "x")));
    }
    EXPECT_FALSE(testkit::FileExists(root));
    const char* after = std::getenv("ROUTERCONFIG_REGISTRY");
    EXPECT_EQ(registryBefore, after != nullptr ? after : "");
}
} // namespace
