#include "platform/win/profile.h"

#include "platform/win/files.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
#define S(literal) std::string(literal, sizeof(literal) - 1)

using testkit::ReadFileBytes;
using testkit::WriteFileBytes;

class ProfileTest : public ::testing::Test
{
protected:
    testkit::TemporaryDirectory directory;
    std::string file = directory / "test.ini";
    testkit::ScopedEnvironment registry{"ROUTERCONFIG_REGISTRY", (directory / "windows/registry").c_str()};

    std::string Read(const char* section, const char* key, const char* fallback = "", DWORD size = 256,
                     DWORD* count = nullptr)
    {
        std::vector<char> buffer(size + 1, '#');
        DWORD copied = GetPrivateProfileString(section, key, fallback, buffer.data(), size, file.c_str());
        if (count != nullptr)
            *count = copied;
        return std::string(buffer.data(), copied);
    }

    // The list a NULL section or key gives, as the bytes up to and including the two NULs.
    std::string List(const char* section, DWORD size, DWORD* count)
    {
        std::vector<char> buffer(size, '#');
        *count = GetPrivateProfileString(section, nullptr, "", buffer.data(), size, file.c_str());
        return std::string(buffer.data(), size);
    }
};

struct ReadCase
{
    const char* name;
    const char* text;
    const char* section;
    const char* key;
    const char* fallback;
    const char* expected;
};

const ReadCase kReadCases[] = {
    {"exact", "[Files]\r\nboot=abc\r\n", "Files", "boot", "", "abc"},
    {"section case", "[FILES]\r\nboot=abc\r\n", "files", "boot", "", "abc"},
    {"key case", "[Files]\r\nBOOT=abc\r\n", "Files", "Boot", "", "abc"},
    {"first section wins", "[A]\r\nk=1\r\n[a]\r\nk=2\r\n", "A", "k", "", "1"},
    {"key only in later duplicate section", "[A]\r\nx=1\r\n[A]\r\nk=2\r\n", "A", "k", "none", "none"},
    {"first key wins", "[A]\r\nk=1\r\nK=2\r\n", "A", "k", "", "1"},
    {"blanks trimmed", "[A]\r\n  k \t=  some value \t\r\n", "A", "k", "", "some value"},
    {"header blanks", "  [ A ]  \r\nk=1\r\n", "A", "k", "", "1"},
    {"double quotes stripped", "[A]\r\nk=\" padded \"\r\n", "A", "k", "", " padded "},
    {"single quotes stripped", "[A]\r\nk='x'\r\n", "A", "k", "", "x"},
    {"unmatched quotes kept", "[A]\r\nk=\"x'\r\n", "A", "k", "", "\"x'"},
    {"lone quote kept", "[A]\r\nk=\"\r\n", "A", "k", "", "\""},
    {"empty value", "[A]\r\nk=\r\n", "A", "k", "dflt", ""},
    {"equals in value", "[A]\r\nk=a=b\r\n", "A", "k", "", "a=b"},
    {"missing key", "[A]\r\nk=1\r\n", "A", "other", "dflt", "dflt"},
    {"missing section", "[A]\r\nk=1\r\n", "B", "k", "dflt", "dflt"},
    {"default trailing blanks dropped", "", "A", "k", "dflt  \t", "dflt"},
    {"default leading blanks kept", "", "A", "k", "  dflt", "  dflt"},
    {"null default", "", "A", "k", nullptr, ""},
    {"LF-only file", "[A]\nk=lf\nj=2\n", "A", "k", "", "lf"},
    {"no final line end", "[A]\r\nk=last", "A", "k", "", "last"},
    {"comment is no key", "[A]\r\n;k=hidden\r\n", "A", "k", "dflt", "dflt"},
    {"comment inside section", "[A]\r\n; note\r\nk=1\r\n", "A", "k", "", "1"},
    {"key before any section", "k=0\r\n[A]\r\nk=1\r\n", "A", "k", "", "1"},
    {"name prefix does not match", "[Routers]\r\nk=1\r\n[RoutersOld]\r\nk=2\r\n", "RoutersOld", "k", "", "2"},
    {"key prefix does not match", "[A]\r\nNamed=1\r\nName=2\r\n", "A", "Name", "", "2"},
    {"windows-1252 bytes", "[A]\r\nk=caf\xe9\r\n", "A", "k", "", "caf\xe9"},
};

class ProfileReadTest : public ProfileTest, public ::testing::WithParamInterface<ReadCase>
{
};

TEST_P(ProfileReadTest, ReadsAsWindowsNtDoes)
{
    const ReadCase& c = GetParam();
    WriteFileBytes(file, c.text);
    DWORD count = 0;
    EXPECT_EQ(c.expected, Read(c.section, c.key, c.fallback, 256, &count));
    EXPECT_EQ(std::string(c.expected).size(), count);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileReadTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info)
                         {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST_F(ProfileTest, MissingFileGivesTheDefault)
{
    EXPECT_EQ("dflt", Read("A", "k", "dflt"));
    EXPECT_EQ(7u, GetPrivateProfileInt("A", "k", 7, file.c_str()));
}

TEST_F(ProfileTest, ValueTruncationKeepsSizeMinusOne)
{
    WriteFileBytes(file, "[A]\r\nk=seven77\r\n");
    DWORD count = 0;
    EXPECT_EQ("seve", Read("A", "k", "", 5, &count));
    EXPECT_EQ(4u, count);
    EXPECT_EQ("dflt", Read("A", "missing", "dflt-long", 5, &count));
    EXPECT_EQ(4u, count);
    EXPECT_EQ("", Read("A", "k", "", 1, &count));
    EXPECT_EQ(0u, count);
    char untouched = '#';
    EXPECT_EQ(0u, GetPrivateProfileString("A", "k", "", &untouched, 0, file.c_str()));
    EXPECT_EQ('#', untouched);
}

TEST_F(ProfileTest, SectionAndKeyNamesAreDoubleNulLists)
{
    WriteFileBytes(
        file, "; header comment\r\n[One]\r\na=1\r\nB = 2\r\n;c=3\r\ntext line\r\n[two]\r\n[ONE]\r\nz=9\r\n");
    DWORD count = 0;
    // Section names once each, in file order, first spelling.
    EXPECT_EQ(S("One\0two\0\0"), List(nullptr, 9, &count));
    EXPECT_EQ(8u, count);
    EXPECT_EQ(S("a\0B\0\0"), List("one", 5, &count));
    EXPECT_EQ(4u, count);
    // An empty section gives an empty list.
    EXPECT_EQ(S("\0\0"), List("Two", 2, &count));
    EXPECT_EQ(0u, count);
    // A missing section gives the default.
    char buffer[16];
    EXPECT_EQ(7u,
              GetPrivateProfileString("Missing", nullptr, "Unknown", buffer, sizeof buffer, file.c_str()));
    EXPECT_STREQ("Unknown", buffer);

    EXPECT_EQ(8u, GetPrivateProfileSectionNames(buffer, sizeof buffer, file.c_str()));
    EXPECT_EQ(S("One\0two\0\0"), std::string(buffer, 9));
}

TEST_F(ProfileTest, ListTruncationEndsInTwoNuls)
{
    WriteFileBytes(file, "[abc]\n[def]\n");
    DWORD count = 0;
    // Whole list: "abc\0def\0\0" is 9 bytes.
    EXPECT_EQ(S("abc\0def\0\0"), List(nullptr, 9, &count));
    EXPECT_EQ(8u, count);
    EXPECT_EQ(S("abc\0d\0\0"), List(nullptr, 7, &count));
    EXPECT_EQ(5u, count);
    EXPECT_EQ(S("ab\0\0"), List(nullptr, 4, &count));
    EXPECT_EQ(2u, count);
    EXPECT_EQ(S("\0\0"), List(nullptr, 2, &count));
    EXPECT_EQ(0u, count);
    EXPECT_EQ(S("\0"), List(nullptr, 1, &count));
    EXPECT_EQ(0u, count);
}

TEST_F(ProfileTest, SectionLines)
{
    WriteFileBytes(file, "[A]\r\n k = 1 \r\n; comment\r\nword\r\nq=\"x\"\r\n[B]\r\n");
    char buffer[64];
    DWORD count = GetPrivateProfileSection("a", buffer, sizeof buffer, file.c_str());
    EXPECT_EQ(S("k=1\0word\0q=\"x\"\0\0"), std::string(buffer, count + 1));
    EXPECT_EQ(0u, GetPrivateProfileSection("Missing", buffer, sizeof buffer, file.c_str()));
    EXPECT_EQ(S("\0\0"), std::string(buffer, 2));
}

struct IntCase
{
    const char* value;
    int expected;
};

TEST_F(ProfileTest, IntegersAreReadLikeAtoi)
{
    const IntCase cases[] = {
        {"42", 42},
        {"-7", -7},
        {"+5", 5},
        {"12abc", 12},
        {"abc", 0},
        {"", -1},
        {"\"15\"", 15},
        {"4294967297", 1},
        {" 8 ", 8},
        {"0x10", 0},
        {"-2147483648", INT32_MIN},
    };
    std::string text = "[N]\r\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        text += "k" + std::to_string(i) + "=" + cases[i].value + "\r\n";
    WriteFileBytes(file, text);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].value);
        std::string key = "K" + std::to_string(i);
        EXPECT_EQ(cases[i].expected,
                  static_cast<int>(GetPrivateProfileInt("n", key.c_str(), -1, file.c_str())));
    }
    EXPECT_EQ(-3, static_cast<int>(GetPrivateProfileInt("N", "missing", -3, file.c_str())));
}

TEST_F(ProfileTest, NewFileIsWrittenWithCrLfAndOwnerOnly)
{
    EXPECT_TRUE(WritePrivateProfileString("BOOTP Clients", "router1", "00-00-0C-01-02-03", file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("BOOTP Clients", "router2", "x", file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("Files", "a", "b", file.c_str()));
    EXPECT_EQ("[BOOTP Clients]\r\nrouter1=00-00-0C-01-02-03\r\nrouter2=x\r\n[Files]\r\na=b\r\n",
              ReadFileBytes(file));
    EXPECT_EQ(0600, testkit::FileMode(file));
}

TEST_F(ProfileTest, RewriteKeepsCommentsAndOtherLinesAndWritesCrLf)
{
    WriteFileBytes(file, "; settings\n[A]\nk=1\n; about j\nj = 2\n\n[B]\nx=1\n");
    EXPECT_TRUE(WritePrivateProfileString("a", "J", "3", file.c_str()));
    EXPECT_EQ("; settings\r\n[A]\r\nk=1\r\n; about j\r\nJ=3\r\n\r\n[B]\r\nx=1\r\n", ReadFileBytes(file));
    EXPECT_EQ("3", Read("A", "j"));
}

TEST_F(ProfileTest, NewKeyGoesAfterTheSectionsLastLine)
{
    WriteFileBytes(file, "[A]\r\nk=1\r\n\r\n; about B\r\n[B]\r\nx=1\r\n");
    EXPECT_TRUE(WritePrivateProfileString("A", "n", "2", file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("B", "y", "2", file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("C", "z", "3", file.c_str()));
    EXPECT_EQ("[A]\r\nk=1\r\nn=2\r\n\r\n; about B\r\n[B]\r\nx=1\r\ny=2\r\n[C]\r\nz=3\r\n",
              ReadFileBytes(file));
}

TEST_F(ProfileTest, UnchangedValueLeavesTheFileAlone)
{
    WriteFileBytes(file, "[A]\nk=1\n");
    EXPECT_TRUE(WritePrivateProfileString("A", "k", "1", file.c_str()));
    EXPECT_EQ("[A]\nk=1\n", ReadFileBytes(file));
}

TEST_F(ProfileTest, NullValueDeletesTheKeyAndNullKeyTheSection)
{
    WriteFileBytes(file, "[A]\r\nk=1\r\nj=2\r\nK=3\r\n\r\n[B]\r\nk=1\r\n[a]\r\nk=4\r\n");
    EXPECT_TRUE(WritePrivateProfileString("A", "k", nullptr, file.c_str()));
    EXPECT_EQ("[A]\r\nj=2\r\n\r\n[B]\r\nk=1\r\n[a]\r\nk=4\r\n", ReadFileBytes(file));
    EXPECT_EQ("gone", Read("A", "k", "gone"));

    EXPECT_TRUE(WritePrivateProfileString("A", "missing", nullptr, file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("Missing", "k", nullptr, file.c_str()));
    EXPECT_EQ("[A]\r\nj=2\r\n\r\n[B]\r\nk=1\r\n[a]\r\nk=4\r\n", ReadFileBytes(file));

    // Every section of the name goes, so none shows through afterwards.
    EXPECT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, file.c_str()));
    EXPECT_EQ("\r\n[B]\r\nk=1\r\n", ReadFileBytes(file));
    EXPECT_EQ("gone", Read("A", "j", "gone"));

    EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, file.c_str())); // flush
}

TEST_F(ProfileTest, DeletingFromAMissingFileCreatesNothing)
{
    EXPECT_TRUE(WritePrivateProfileString("A", "k", nullptr, file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, file.c_str()));
    EXPECT_FALSE(testkit::FileExists(file));
}

TEST_F(ProfileTest, InputThatWouldAddLinesIsRefused)
{
    WriteFileBytes(file, "[A]\r\nk=1\r\n");
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "1\r\n[Injected]\r\nx=1", file.c_str()));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    EXPECT_FALSE(WritePrivateProfileString("A", "k=x", "1", file.c_str()));
    EXPECT_FALSE(WritePrivateProfileString("A]x", "k", "1", file.c_str()));
    EXPECT_FALSE(WritePrivateProfileString("A\n", "k", "1", file.c_str()));
    EXPECT_FALSE(WritePrivateProfileSection("A", "k=1\nx=2\0", file.c_str()));
    EXPECT_FALSE(WritePrivateProfileString(nullptr, "k", "1", file.c_str()));
    EXPECT_EQ("[A]\r\nk=1\r\n", ReadFileBytes(file));
}

TEST_F(ProfileTest, WriteSectionReplacesCreatesAndDeletes)
{
    WriteFileBytes(file, "[A]\r\nold=1\r\n; note\r\nother=2\r\n\r\n[B]\r\nb=1\r\n");
    EXPECT_TRUE(WritePrivateProfileSection("a", "x=1\0y=2\0", file.c_str()));
    EXPECT_EQ("[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nb=1\r\n", ReadFileBytes(file));
    EXPECT_TRUE(WritePrivateProfileSection("C", "c=3\0", file.c_str()));
    EXPECT_TRUE(WritePrivateProfileSection("B", nullptr, file.c_str()));
    EXPECT_EQ("[A]\r\nx=1\r\ny=2\r\n\r\n[C]\r\nc=3\r\n", ReadFileBytes(file));
    EXPECT_TRUE(WritePrivateProfileSection("A", "\0", file.c_str()));
    EXPECT_EQ("[A]\r\n\r\n[C]\r\nc=3\r\n", ReadFileBytes(file));
}

TEST_F(ProfileTest, RewriteKeepsPermissionsAndFollowsLinks)
{
    WriteFileBytes(file, "[A]\nk=1\n");
    ASSERT_EQ(0, ::chmod(file.c_str(), 0640));
    std::string link = directory / "link.ini";
    ASSERT_EQ(0, ::symlink(file.c_str(), link.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("A", "k", "2", link.c_str()));
    EXPECT_EQ(0640, testkit::FileMode(file));
    struct stat info;
    ASSERT_EQ(0, ::lstat(link.c_str(), &info));
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ("[A]\r\nk=2\r\n", ReadFileBytes(file));
}

TEST_F(ProfileTest, ReadOnlyFileIsNotWritten)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    WriteFileBytes(file, "[A]\r\nk=1\r\n");
    ASSERT_EQ(0, ::chmod(file.c_str(), 0444));
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "2", file.c_str()));
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
    EXPECT_EQ("1", Read("A", "k"));
}

TEST_F(ProfileTest, ReadsSeeChangesMadeBehindTheirBack)
{
    WriteFileBytes(file, "[A]\nk=1\n");
    EXPECT_EQ("1", Read("A", "k"));
    WriteFileBytes(file, "[A]\nk=22\n");
    EXPECT_EQ("22", Read("A", "k"));
    ::unlink(file.c_str());
    EXPECT_EQ("dflt", Read("A", "k", "dflt"));
}

TEST_F(ProfileTest, BackslashesAndCaseFindTheExistingFile)
{
    WriteFileBytes(directory / "Data/BOOTP.INI", "[Files]\r\nx=1\r\n");
    std::string windowsName = directory.Path() + "\\data\\bootp.ini";
    char buffer[8];
    EXPECT_EQ(1u, GetPrivateProfileString("Files", "x", "", buffer, sizeof buffer, windowsName.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("Files", "y", "2", windowsName.c_str()));
    EXPECT_EQ("[Files]\r\nx=1\r\ny=2\r\n", ReadFileBytes(directory / "Data/BOOTP.INI"));
    EXPECT_FALSE(testkit::FileExists(directory / "data"));
}

TEST_F(ProfileTest, BareNamesLiveInTheWindowsDirectory)
{
    EXPECT_TRUE(WritePrivateProfileString("A", "k", "v", "SecCon.INI"));
    EXPECT_EQ("[A]\r\nk=v\r\n", ReadFileBytes(directory / "windows/SecCon.INI"));
    EXPECT_TRUE(WriteProfileString("windows", "device", "none"));
    char buffer[8];
    EXPECT_EQ(4u, GetProfileString("Windows", "Device", "", buffer, sizeof buffer));
    EXPECT_EQ(4u, GetPrivateProfileString("windows", "device", "", buffer, sizeof buffer,
                                          (directory / "windows/win.ini").c_str()));
    EXPECT_EQ(5u, GetProfileInt("windows", "missing", 5));
}

TEST_F(ProfileTest, ConcurrentWritersLoseNothing)
{
    constexpr int kProcesses = 4;
    constexpr int kKeysEach = 15;
    std::vector<pid_t> children;
    for (int process = 0; process < kProcesses; ++process)
    {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            int failures = 0;
            for (int i = 0; i < kKeysEach; ++i)
            {
                std::string section = "Section" + std::to_string(i % 3);
                std::string key = "p" + std::to_string(process) + "k" + std::to_string(i);
                failures += !WritePrivateProfileString(section.c_str(), key.c_str(), "1", file.c_str());
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children)
    {
        int status = 0;
        ASSERT_EQ(child, ::waitpid(child, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int process = 0; process < kProcesses; ++process)
        for (int i = 0; i < kKeysEach; ++i)
        {
            std::string section = "Section" + std::to_string(i % 3);
            std::string key = "p" + std::to_string(process) + "k" + std::to_string(i);
            EXPECT_EQ(1u, GetPrivateProfileInt(section.c_str(), key.c_str(), 0, file.c_str())) << key;
        }
}

TEST_F(ProfileTest, MalformedInputIsReadWithoutHarm)
{
    std::string text = S("[Unclosed\r\nk=1\r\n]\r\n[]\r\n=empty key\r\n\0binary\xff\r\n[");
    text += std::string(100000, 'x');
    WriteFileBytes(file, text);
    EXPECT_EQ("1", Read("Unclosed", "k"));
    EXPECT_EQ("empty key", Read("", ""));
    DWORD count = 0;
    List(nullptr, 64, &count);
    EXPECT_GT(count, 0u);
    EXPECT_TRUE(WritePrivateProfileString("Unclosed", "k", "2", file.c_str()));
    EXPECT_EQ("2", Read("Unclosed", "k"));
}
} // namespace
