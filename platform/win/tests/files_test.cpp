/*
 * These tests check the file functions against a fresh temporary directory per test. They cover
 * case-insensitive path resolution and backslash conversion, file attributes derived from
 * permission bits, and the error codes left in GetLastError. They also exercise copying and
 * moving, temporary names, module and program paths, and directories chosen through environment
 * variables.
 */
#include "platform/win/files.h"

#include "testing/testing.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <vector>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using testkit::FileExists;
using testkit::ReadFileBytes;
using testkit::WriteFileBytes;

// Each test gets its own temporary directory, and paths are built from it with operator/.
class FilesTest : public ::testing::Test
{
protected:
    testkit::TemporaryDirectory directory;
};

TEST_F(FilesTest, NativePathConvertsSeparatorsAndFindsOtherCase)
{
    WriteFileBytes(directory / "Data/Scripts/LDR_CONF.SCP", "x");
    std::string root = directory.Path();
    // Backslashes become slashes, and each existing component is given its on-disk case.
    EXPECT_EQ(root + "/Data/Scripts/LDR_CONF.SCP", win::NativePath(root + "\\data\\scripts\\ldr_conf.scp"));
    EXPECT_EQ(root + "/Data/Scripts/LDR_CONF.SCP", win::NativePath(root + "/Data/Scripts/LDR_CONF.SCP"));
    // Parts that exist in no case are kept as written: the name to create.
    EXPECT_EQ(root + "/Data/Scripts/New/File.txt", win::NativePath(root + "\\DATA\\scripts\\New\\File.txt"));
    // A relative path that does not exist comes back with only its separators changed.
    EXPECT_EQ("relative/name", win::NativePath("relative\\name"));
}

TEST_F(FilesTest, FileAttributes)
{
    WriteFileBytes(directory / "plain.ini", "x");
    WriteFileBytes(directory / "locked.ini", "x");
    ASSERT_EQ(0, ::chmod((directory / "locked.ini").c_str(), 0444));
    // A writable regular file reports ARCHIVE only, and "PLAIN.ini" finds plain.ini by case.
    EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE),
              GetFileAttributes((directory / "PLAIN.ini").c_str()));
    EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY),
              GetFileAttributes((directory / "locked.ini").c_str()));
    // A directory reports DIRECTORY alone.
    EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY), GetFileAttributes(directory.Path().c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributes((directory / "missing").c_str()));
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
    // Going through a file as if it were a directory gives ERROR_PATH_NOT_FOUND rather than
    // ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributes((directory / "plain.ini/below").c_str()));
    EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());

    // FILE_ATTRIBUTE_NORMAL clears read-only; setting READONLY removes every write bit, leaving
    // mode 0444.
    EXPECT_TRUE(SetFileAttributes((directory / "locked.ini").c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE),
              GetFileAttributes((directory / "locked.ini").c_str()));
    EXPECT_TRUE(SetFileAttributes((directory / "plain.ini").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(0444, testkit::FileMode(directory / "plain.ini") & 0777);
}

TEST_F(FilesTest, DirectoriesAndDeletion)
{
    std::string sub = directory / "Sub";
    EXPECT_TRUE(CreateDirectory(sub.c_str(), nullptr));
    EXPECT_FALSE(CreateDirectory((directory / "sub").c_str(), nullptr)); // found in other case
    EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
    // A missing parent ("a") is not created, so the call fails with ERROR_PATH_NOT_FOUND.
    EXPECT_FALSE(CreateDirectory((directory / "a/b").c_str(), nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());

    WriteFileBytes(sub + "/file", "x");
    EXPECT_FALSE(RemoveDirectory(sub.c_str()));
    EXPECT_EQ(static_cast<DWORD>(ERROR_DIR_NOT_EMPTY), GetLastError());
    ASSERT_EQ(0, ::chmod((sub + "/file").c_str(), 0444));
    // The directory is writable, so POSIX alone would allow the unlink; the refusal comes from the
    // file's read-only mode, as on Windows.
    EXPECT_FALSE(DeleteFile((sub + "/FILE").c_str()));
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
    ASSERT_EQ(0, ::chmod((sub + "/file").c_str(), 0644));
    EXPECT_TRUE(DeleteFile((sub + "/FILE").c_str()));
    EXPECT_FALSE(DeleteFile((sub + "/file").c_str()));
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
    // DeleteFile refuses a directory.
    EXPECT_FALSE(DeleteFile(sub.c_str()));
    EXPECT_TRUE(RemoveDirectory(sub.c_str()));
}

TEST_F(FilesTest, CopyAndMove)
{
    std::string source = directory / "source.bin";
    std::string target = directory / "target.bin";
    // The bytes include NUL and CR LF, so any text translation would show in the copy.
    WriteFileBytes(source, std::string("\0\1\2\r\n", 5));
    ASSERT_EQ(0, ::chmod(source.c_str(), 0640));

    EXPECT_TRUE(CopyFile(source.c_str(), target.c_str(), TRUE));
    EXPECT_EQ(std::string("\0\1\2\r\n", 5), ReadFileBytes(target));
    // The copy keeps the source's mode bits.
    EXPECT_EQ(0640, testkit::FileMode(target));
    WriteFileBytes(source, "new");
    // With bFailIfExists TRUE, an existing target gives ERROR_FILE_EXISTS.
    EXPECT_FALSE(CopyFile(source.c_str(), target.c_str(), TRUE));
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_EXISTS), GetLastError());
    EXPECT_TRUE(
        CopyFile(source.c_str(), (directory / "TARGET.bin").c_str(), FALSE)); // the existing file, by case
    EXPECT_EQ("new", ReadFileBytes(target));
    EXPECT_FALSE(CopyFile((directory / "missing").c_str(), target.c_str(), FALSE));
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());

    // MoveFile never overwrites, and it reports ERROR_ALREADY_EXISTS rather than CopyFile's code.
    EXPECT_FALSE(MoveFile(source.c_str(), target.c_str()));
    EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
    EXPECT_TRUE(MoveFile(source.c_str(), (directory / "moved.bin").c_str()));
    EXPECT_FALSE(FileExists(source));
    EXPECT_TRUE(MoveFileEx((directory / "moved.bin").c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ("new", ReadFileBytes(target));
    int entries = 0; // no temporary files are left beside the target
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory.Path()))
        ++entries;
    // source.bin moved to moved.bin, and moved.bin then replaced target.bin, so only target.bin
    // remains.
    EXPECT_EQ(1, entries);
}

TEST_F(FilesTest, TemporaryNames)
{
    char path[MAX_PATH];
    DWORD length = GetTempPath(sizeof path, path);
    ASSERT_GT(length, 0u);
    EXPECT_EQ('/', path[length - 1]);
    char tiny[2];
    // A too-small buffer gets the required size, terminator included: length + 1.
    EXPECT_EQ(length + 1, GetTempPath(sizeof tiny, tiny));

    char first[MAX_PATH];
    char second[MAX_PATH];
    // A unique number of 0 creates the file; only the leading "SRM" of the prefix is checked.
    UINT number = GetTempFileName(directory.Path().c_str(), "SRMfile", 0, first);
    EXPECT_NE(0u, number);
    EXPECT_NE(0u, GetTempFileName(directory.Path().c_str(), "SRM", 0, second));
    EXPECT_STRNE(first, second);
    EXPECT_TRUE(FileExists(first));
    EXPECT_EQ(0u, std::string(first).find(directory.Path() + "/SRM"));
    EXPECT_EQ(".TMP", std::string(first).substr(std::strlen(first) - 4));

    // A nonzero unique number is returned as given and written in hex ("abc1A.TMP"), and no file
    // is created.
    EXPECT_EQ(0x1Au, GetTempFileName(directory.Path().c_str(), "abc", 0x1A, first));
    EXPECT_EQ(directory / "abc1A.TMP", first);
    EXPECT_FALSE(FileExists(first));
    // A missing directory gives 0.
    EXPECT_EQ(0u, GetTempFileName((directory / "missing").c_str(), "x", 0, first));
}

TEST_F(FilesTest, ProgramLocation)
{
    char path[PATH_MAX];
    DWORD length = GetModuleFileName(nullptr, path, sizeof path);
    char expected[PATH_MAX] = {};
    // The program's path, as the kernel reports it, is the reference.
    ASSERT_GT(::readlink("/proc/self/exe", expected, sizeof expected - 1), 0);
    EXPECT_EQ(std::strlen(expected), length);
    EXPECT_STREQ(expected, path);
    EXPECT_EQ(win::ProgramPath(), expected);

    char small[4];
    // A 4-byte buffer gets 3 characters and a terminator; the call returns the buffer size and
    // sets ERROR_INSUFFICIENT_BUFFER.
    EXPECT_EQ(4u, GetModuleFileName(nullptr, small, sizeof small));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
    EXPECT_EQ(std::string(expected).substr(0, 3), small);

    // A loaded library, by its handle or by an address inside it.
    void* library = ::dlopen("libplatform_win.so", RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD returns a handle only for a library that is already loaded, so this asserts that
    // the test links it.
    ASSERT_NE(nullptr, library);
    EXPECT_GT(GetModuleFileName(library, path, sizeof path), 0u);
    EXPECT_NE(std::string::npos, std::string(path).find("/libplatform_win.so"));
    ::dlclose(library);
    // Cleared so the next check cannot pass on the previous result.
    path[0] = '\0';
    // An address inside the library, here an exported function, resolves to the library's file.
    EXPECT_GT(GetModuleFileName(reinterpret_cast<HMODULE>(reinterpret_cast<void*>(&GetFileAttributes)), path,
                                sizeof path),
              0u);
    EXPECT_NE(std::string::npos, std::string(path).find("/libplatform_win.so"));
}

TEST_F(FilesTest, InstalledDataDirectory)
{
    {
        // The environment variable takes precedence over any derived path.
        testkit::ScopedEnvironment data("ROUTERCONFIG_DATA_DIR", "/opt/rc/share/routerconfig");
        EXPECT_EQ("/opt/rc/share/routerconfig", win::InstalledDataDirectory());
    }
    // A nullptr value unsets the variable for the rest of the test. Without it, a program in a
    // "bin" directory maps to the sibling share/routerconfig, and any other location gives an
    // empty string.
    testkit::ScopedEnvironment none("ROUTERCONFIG_DATA_DIR", nullptr);
    std::string program = win::ProgramDirectory();
    std::string expected;
    if (program.size() > 4 && program.substr(program.size() - 4) == "/bin")
        expected = program.substr(0, program.size() - 4) + "/share/routerconfig";
    EXPECT_EQ(expected, win::InstalledDataDirectory());
}

TEST_F(FilesTest, CurrentDirectoryAndFileSearch)
{
    WriteFileBytes(directory / "qmk.mib", "x");
    testkit::ScopedCurrentDirectory inside(directory.Path());
    char current[PATH_MAX];
    DWORD length = GetCurrentDirectory(sizeof current, current);
    EXPECT_EQ(std::strlen(current), length);

    OFSTRUCT found;
    // OF_EXIST finds the file by case, returns 1 and stores the on-disk name in szPathName.
    EXPECT_EQ(1, OpenFile("QMK.MIB", &found, OF_EXIST));
    EXPECT_EQ(std::string(current) + "/qmk.mib", found.szPathName);
    EXPECT_EQ(HFILE_ERROR, OpenFile("absent.mib", &found, OF_EXIST));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, found.nErrCode);
    // Without OF_EXIST the call returns HFILE_ERROR even for an existing file.
    EXPECT_EQ(HFILE_ERROR, OpenFile("qmk.mib", &found, 0));

    WriteFileBytes(directory / "Sub/inner.txt", "x");
    // The relative name is resolved by case before the directory changes.
    EXPECT_TRUE(SetCurrentDirectory("SUB"));
    EXPECT_TRUE(testkit::FileExists("inner.txt"));
    EXPECT_FALSE(SetCurrentDirectory("nowhere"));
    EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());
}

TEST(ProfilePathTest, BareNamesGoToTheRegistrysDirectory)
{
    testkit::ScopedEnvironment registry("ROUTERCONFIG_REGISTRY", "/nonexistent/prefix/var/registry");
    // The Windows directory is the parent of the registry file's path.
    EXPECT_EQ("/nonexistent/prefix/var", win::WindowsDirectory());
    EXPECT_EQ("/nonexistent/prefix/var/BOOTP.INI", win::ProfileFilePath("BOOTP.INI"));
    EXPECT_EQ("/nonexistent/prefix/var/win.ini", win::ProfileFilePath(nullptr));
    // Bare names, and null as win.ini, go to that directory; a name with a directory part stays
    // relative, with its separators converted.
    EXPECT_EQ("./BOOTP.INI", win::ProfileFilePath(".\\BOOTP.INI"));
    char buffer[64];
    // 23 is the length of "/nonexistent/prefix/var".
    EXPECT_EQ(23u, GetWindowsDirectory(buffer, sizeof buffer));
    EXPECT_STREQ("/nonexistent/prefix/var", buffer);
}
} // namespace
