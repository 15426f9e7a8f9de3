/*
 * Checks the profile (INI) functions against byte-exact files: string, integer, section and
 * section-name reads, string and section writes, and the win.ini variants. ProfileTest gives every
 * test a fresh temporary directory and points ROUTERCONFIG_REGISTRY inside it. Each test writes
 * raw bytes with WriteFileBytes, calls the API, and compares returned text, counts and the file's
 * bytes afterwards. Three tables (reads, lists, writes) run as parameterized suites whose test
 * names come from RowName. Other tests cover truncation, integer parsing, paths, permissions,
 * links, concurrent writers and malformed input. Bare file names are expected to land in the
 * windows folder under the test directory.
 */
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
// Builds the string from the literal's full size, so embedded NULs survive; the "- 1" drops the
// literal's own terminator. For example, S("a\0\0") is 3 bytes.
#define S(literal) std::string(literal, sizeof(literal) - 1)

using testkit::ReadFileBytes;
using testkit::WriteFileBytes;

class ProfileTest : public ::testing::Test
{
protected:
    // Declared before file and registry, because members are initialized in declaration order and
    // both are built from it.
    testkit::TemporaryDirectory directory;
    std::string file = directory / "test.ini";
    // Puts the registry variable inside this test's directory for the fixture's lifetime.
    testkit::ScopedEnvironment registry{"ROUTERCONFIG_REGISTRY", (directory / "windows/registry").c_str()};

    // The buffer has one byte more than the size the call is told, so a terminator written at
    // index size stays in bounds. The '#' fill shows untouched bytes.
    std::string Read(const char* section, const char* key, const char* fallback = "", DWORD size = 256,
                     DWORD* count = nullptr)
    {
        std::vector<char> buffer(size + 1, '#');
        // The returned count excludes the terminating NUL, so the result is just the copied
        // characters.
        DWORD copied = GetPrivateProfileString(section, key, fallback, buffer.data(), size, file.c_str());
        if (count != nullptr)
            *count = copied;
        return std::string(buffer.data(), copied);
    }

    // The list a NULL section or key gives, as the bytes up to and including the two NULs.
    std::string List(const char* section, DWORD size, DWORD* count)
    {
        // Exactly size bytes, all returned. Callers can then see both the double-NUL list and any
        // '#' bytes the call left alone.
        std::vector<char> buffer(size, '#');
        *count = GetPrivateProfileString(section, nullptr, "", buffer.data(), size, file.c_str());
        return std::string(buffer.data(), size);
    }
};

// A table row's name as a test name.
std::string RowName(const char* name)
{
    // Test names may hold only letters, digits and underscores, so "LF-only file" becomes
    // "LF_only_file".
    std::string row = name;
    for (char& c : row)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return row;
}

// One read row: file bytes, query, default (nullptr passes a NULL default) and expected text.
struct ReadCase
{
    const char* name;
    const char* text;
    const char* section;
    const char* key;
    const char* fallback;
    const char* expected;
};

// Among other things, the rows expect the following. Only the first section of a name is searched,
// so a key in a later duplicate is not found. Lines may end in CR, LF or CR LF. Matching quotes
// around a value or default are stripped. A default loses trailing but not leading blanks. A
// header runs to its last ']'. A line starting '[' without a closing bracket is an ordinary line.
// Keys before any header, and keys under "[]", belong to no named section.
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
    {"CR-only file", "[A]\rk=cr\rj=2\r", "A", "k", "", "cr"},
    {"CR-only file without final line end", "[A]\rk=1\rj=last", "A", "j", "", "last"},
    {"mixed line ends", "[A]\nk=1\r\n[B]\rj=2\r", "B", "j", "", "2"},
    {"lone CR inside a CR LF file", "[A]\r\nk=a\rj=b\r\n", "A", "j", "", "b"},
    {"value before a lone CR", "[A]\r\nk=a\rj=b\r\n", "A", "k", "", "a"},
    {"caller blanks", "[Files]\r\nkey2=x\r\n", " Files ", "  key2  ", "", "x"},
    {"caller tabs", "[Files]\r\nkey2=x\r\n", "\tFiles\t", "\tkey2 ", "", "x"},
    {"unclosed bracket is an ordinary line", "[A]\r\n[B\r\nk=1\r\n", "A", "k", "", "1"},
    {"unclosed bracket opens no section", "[A]\r\n[B\r\nk=1\r\n", "B", "k", "none", "none"},
    {"unclosed bracket with equals is a key", "[A]\r\n[B=2\r\n", "A", "[B", "", "2"},
    {"header runs to the last bracket", "[Two]]\r\nk=1\r\n", "Two]", "k", "", "1"},
    {"header is not cut at its first bracket", "[Two]]\r\nk=1\r\n", "Two", "k", "none", "none"},
    {"bracket inside a header", "[a]b]\r\nk=1\r\n", "A]B", "k", "", "1"},
    {"empty header keeps its keys apart", "[]\r\nk=0\r\n[Files]\r\nk=1\r\n", "Files", "k", "", "1"},
    {"default in double quotes", "", "A", "k", "\"abc\"", "abc"},
    {"default in single quotes", "", "A", "k", "'abc'", "abc"},
    {"default quotes after trailing blanks", "", "A", "k", "\"abc\"  \t", "abc"},
    {"default blanks inside quotes kept", "", "A", "k", "\" a \"", " a "},
    {"default unmatched quotes kept", "", "A", "k", "\"abc'", "\"abc'"},
    {"quoted default of a missing section", "", "A", nullptr, "\"Unknown\"", "Unknown"},
};

class ProfileReadTest : public ProfileTest, public ::testing::WithParamInterface<ReadCase>
{
};

// The count must equal the expected length, for example 3 for "abc".
TEST_P(ProfileReadTest, ReadsAsWindowsNtDoes)
{
    const ReadCase& c = GetParam();
    WriteFileBytes(file, c.text);
    DWORD count = 0;
    EXPECT_EQ(c.expected, Read(c.section, c.key, c.fallback, 256, &count));
    EXPECT_EQ(std::string(c.expected).size(), count);
}

// The lambda turns each row's name into its test name.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileReadTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return RowName(info.param.name); });

TEST_F(ProfileTest, MissingFileGivesTheDefault)
{
    // With no file at all, both the string and the integer calls give their defaults.
    EXPECT_EQ("dflt", Read("A", "k", "dflt"));
    EXPECT_EQ(7u, GetPrivateProfileInt("A", "k", 7, file.c_str()));
}

// With size 5, four characters and a NUL fit, so the count is 4. A default is cut the same way
// ("dflt-long" becomes "dflt"). Size 1 leaves only the NUL, and size 0 writes nothing.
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

// Expectations: "[ONE]" is not listed a second time. The comment ";c=3" and "text line", which has
// no '=', give no keys. z belongs to the later ONE section, so it is not among the keys of "one".
TEST_F(ProfileTest, SectionAndKeyNamesAreDoubleNulLists)
{
    WriteFileBytes(
        file, "; header comment\r\n[One]\r\na=1\r\nB = 2\r\n;c=3\r\ntext line\r\n[two]\r\n[ONE]\r\nz=9\r\n");
    DWORD count = 0;
    // Section names once each, in file order, first spelling.
    EXPECT_EQ(S("One\0two\0\0"), List(nullptr, 9, &count));
    // "One\0two\0\0" is 9 bytes, and the count leaves out the final NUL.
    EXPECT_EQ(8u, count);
    EXPECT_EQ(S("a\0B\0\0"), List("one", 5, &count));
    EXPECT_EQ(4u, count);
    // An empty section gives an empty list.
    EXPECT_EQ(S("\0\0"), List("Two", 2, &count));
    EXPECT_EQ(0u, count);
    // A missing section gives the default.
    char buffer[16];
    // "Unknown" is 7 characters, returned because no section "Missing" exists.
    EXPECT_EQ(7u,
              GetPrivateProfileString("Missing", nullptr, "Unknown", buffer, sizeof buffer, file.c_str()));
    EXPECT_STREQ("Unknown", buffer);

    // The section-name call must give the same list as a NULL section.
    EXPECT_EQ(8u, GetPrivateProfileSectionNames(buffer, sizeof buffer, file.c_str()));
    EXPECT_EQ(S("One\0two\0\0"), std::string(buffer, 9));
}

// When the list does not fit, size minus 2 bytes of names are kept and two NULs follow. Size 7
// gives "abc\0d" plus NUL NUL, count 5, and size 4 gives count 2. A list that fits returns size
// minus 1, here 8.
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

struct ListCase
{
    const char* name;
    const char* text;
    // NULL asks for section names; otherwise the call lists that section's key names.
    const char* section; // NULL: the section names
    // The buffer size handed to the call.
    DWORD size;
    std::string expected; // the list up to and including its two NULs
    // The expected return value, which excludes the final NUL.
    DWORD count;
};

// Empty or blank headers and empty keys are never listed. The cut rows follow the size-minus-2
// rule: size 6 keeps "abc\0" and adds two NULs, count 4. In "names cut after an empty header", the
// "[]" takes no room, so it cuts like the two-name list.
const ListCase kListCases[] = {
    {"empty header not listed", "[]\r\n[Files]\r\nk=1\r\n[Server]\r\n", nullptr, 32, S("Files\0Server\0\0"),
     13},
    {"blank header not listed", "[ ]\r\n[A]\r\n", nullptr, 32, S("A\0\0"), 2},
    {"only an empty header", "[]\r\nk=1\r\n", nullptr, 32, S("\0\0"), 0},
    {"empty header between", "[A]\r\n[]\r\n[B]\r\n", nullptr, 32, S("A\0B\0\0"), 4},
    {"CR-only names", "[A]\rk=1\r[B]\r", nullptr, 32, S("A\0B\0\0"), 4},
    {"unclosed bracket not listed", "[A]\r\n[B\r\n", nullptr, 32, S("A\0\0"), 2},
    {"header to the last bracket", "[Two]]\r\n", nullptr, 32, S("Two]\0\0"), 5},
    {"empty key not listed", "[A]\r\n=x\r\nk=1\r\n", "A", 32, S("k\0\0"), 2},
    {"keys after an unclosed bracket", "[A]\r\nk=1\r\n[B\r\nj=2\r\n", "A", 32, S("k\0j\0\0"), 4},
    {"keys of a CR-only section", "[A]\rk=1\rj=2\r", " a ", 32, S("k\0j\0\0"), 4},
    {"names cut in a name", "[abc]\r\n[def]\r\n", nullptr, 8, S("abc\0de\0\0"), 6},
    {"names cut after a name", "[abc]\r\n[def]\r\n", nullptr, 6, S("abc\0\0\0"), 4},
    {"names cut at a NUL", "[abc]\r\n[def]\r\n", nullptr, 5, S("abc\0\0"), 3},
    {"names cut to one character", "[abc]\r\n[def]\r\n", nullptr, 3, S("a\0\0"), 1},
    {"names cut after an empty header", "[]\r\n[abc]\r\n[def]\r\n", nullptr, 7, S("abc\0d\0\0"), 5},
    {"keys cut", "[A]\r\nkey1=1\r\nkey2=2\r\n", "A", 7, S("key1\0\0\0"), 5},
    {"keys cut in a key", "[A]\r\nkey1=1\r\nkey2=2\r\n", "A", 9, S("key1\0ke\0\0"), 7},
};

class ProfileListTest : public ProfileTest, public ::testing::WithParamInterface<ListCase>
{
};

TEST_P(ProfileListTest, ListsAsWindowsNtDoes)
{
    const ListCase& c = GetParam();
    WriteFileBytes(file, c.text);
    DWORD count = 0;
    // The whole buffer: the list, then bytes the call must leave alone.
    EXPECT_EQ(c.expected + std::string(c.size - c.expected.size(), '#'), List(c.section, c.size, &count));
    EXPECT_EQ(c.count, count);
    // The section-name call is checked only on rows listing sections, and only over the list's own
    // bytes.
    if (c.section == nullptr)
    {
        std::vector<char> buffer(c.size, '#');
        EXPECT_EQ(c.count, GetPrivateProfileSectionNames(buffer.data(), c.size, file.c_str()));
        EXPECT_EQ(c.expected, std::string(buffer.data(), c.expected.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileListTest, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return RowName(info.param.name); });

TEST_F(ProfileTest, SectionLines)
{
    WriteFileBytes(file, "[A]\r\n k = 1 \r\n; comment\r\nword\r\nq=\"x\"\r\n[B]\r\n");
    char buffer[64];
    // Lines come trimmed around '=' (" k = 1 " becomes "k=1"). Lines without '=' stay, and quotes
    // are kept, unlike a string read. Comments drop out. The count excludes the final NUL, so
    // count + 1 takes both NULs.
    DWORD count = GetPrivateProfileSection("a", buffer, sizeof buffer, file.c_str());
    EXPECT_EQ(S("k=1\0word\0q=\"x\"\0\0"), std::string(buffer, count + 1));
    // A missing section gives 0 and an empty double-NUL list.
    EXPECT_EQ(0u, GetPrivateProfileSection("Missing", buffer, sizeof buffer, file.c_str()));
    EXPECT_EQ(S("\0\0"), std::string(buffer, 2));
}

struct IntCase
{
    // The value text written after '='.
    const char* value;
    int expected;
};

TEST_F(ProfileTest, IntegersAreReadLikeAtoi)
{
    // The rows expect atoi-like parsing. "" gives -1, the default passed below. "4294967297" wraps
    // through 32 bits to 1. "0o19" stops at 9, giving 1. An upper-case prefix such as "0X10" stops
    // after the 0. "08" shows a leading zero alone picks no octal base. Surrounding quotes are
    // stripped before parsing.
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
        {"-2147483648", INT32_MIN},
        // A lower-case prefix chooses the base; digits stop at the first
        // character that is no digit of it.
        {"0x10", 16},
        {"0x1F", 31},
        {"0xfF", 255},
        {"-0x10", -16},
        {"+0x10", 16},
        {"0o17", 15},
        {"0o19", 1},
        {"0b101", 5},
        {"0b102", 2},
        {"-0b11", -3},
        {"0X10", 0},
        {"0O17", 0},
        {"0B101", 0},
        {"0x", 0},
        {"0xg", 0},
        {"-", 0},
        {"0", 0},
        {"08", 8},
        {"00x10", 0},
        {"0xFFFFFFFF", -1},
        {"0x100000001", 1},
        {"-0x80000000", INT32_MIN},
        {"\"0x20\"", 32},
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
    // Blanks and tabs around the caller's section and key are trimmed.
    EXPECT_EQ(42, static_cast<int>(GetPrivateProfileInt(" N\t", "\tk0 ", -1, file.c_str())));
}

TEST_F(ProfileTest, NewFileIsWrittenWithCrLfAndOwnerOnly)
{
    // New keys go at the end of their section and a new section at the end of the file, all with
    // CR LF. The file is created with owner-only mode 0600.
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
    // Every line, not only the changed one, is written back with CR LF. Comments and the blank
    // line stay. The changed line loses its blanks around '=' ("j = 2" becomes "j=3").
    EXPECT_TRUE(WritePrivateProfileString("a", "J", "3", file.c_str()));
    // The key keeps the file's spelling.
    EXPECT_EQ("; settings\r\n[A]\r\nk=1\r\n; about j\r\nj=3\r\n\r\n[B]\r\nx=1\r\n", ReadFileBytes(file));
    EXPECT_EQ("3", Read("A", "j"));
}

TEST_F(ProfileTest, NewKeyGoesAfterTheSectionsLastLine)
{
    WriteFileBytes(file, "[A]\r\nk=1\r\n\r\n; about B\r\n[B]\r\nx=1\r\n");
    // A new key goes right after the section's last key, ahead of blank and comment lines before
    // the next header.
    EXPECT_TRUE(WritePrivateProfileString("A", "n", "2", file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("B", "y", "2", file.c_str()));
    // An absent section is appended at the end.
    EXPECT_TRUE(WritePrivateProfileString("C", "z", "3", file.c_str()));
    EXPECT_EQ("[A]\r\nk=1\r\nn=2\r\n\r\n; about B\r\n[B]\r\nx=1\r\ny=2\r\n[C]\r\nz=3\r\n",
              ReadFileBytes(file));
}

struct WriteCase
{
    const char* name;
    const char* before; // NULL: no file
    const char* section;
    const char* key;
    // NULL deletes the key. A NULL key deletes the section.
    const char* value;
    const char* after;
};

// "LF then CR is two line ends" leaves a blank line. "[Two]]" names the section "Two]", so writing
// "Two" appends a new section. A line starting '[' without a closing bracket is an ordinary line
// inside the section before it.
const WriteCase kWriteCases[] = {
    {"caller blanks update the existing key", "[Files]\r\nkey1=a\r\nkey2=b\r\n", " Files ", "  key2  ", "c",
     "[Files]\r\nkey1=a\r\nkey2=c\r\n"},
    {"caller tabs update the existing key", "[Files]\r\nkey1=a\r\n", "\tFiles", "key1\t", "c",
     "[Files]\r\nkey1=c\r\n"},
    {"new section and key trimmed", nullptr, " New ", "\tk ", "v", "[New]\r\nk=v\r\n"},
    {"new key trimmed", "[A]\r\nx=1\r\n", "A", " y\t", "2", "[A]\r\nx=1\r\ny=2\r\n"},
    {"key spelling kept", "[Files]\r\nBootFile=a\r\n", "Files", "BOOTFILE", "b", "[Files]\r\nBootFile=b\r\n"},
    {"key spelling kept without its blanks", "[A]\r\n  Name = a\r\n", "a", " NAME ", "b",
     "[A]\r\nName=b\r\n"},
    {"section spelling kept", "[Files]\r\nk=1\r\n", "FILES", "j", "2", "[Files]\r\nk=1\r\nj=2\r\n"},
    {"CR-only file rewritten with CR LF", "[A]\rk=1\r; note\r\r[B]\rx=2\r", "B", "x", "3",
     "[A]\r\nk=1\r\n; note\r\n\r\n[B]\r\nx=3\r\n"},
    {"mixed line ends rewritten with CR LF", "[A]\rk=1\nj=2\r\n", "A", "j", "3", "[A]\r\nk=1\r\nj=3\r\n"},
    {"LF then CR is two line ends", "[A]\nk=1\n\rj=2\n", "A", "j", "3", "[A]\r\nk=1\r\n\r\nj=3\r\n"},
    {"delete key with caller blanks", "[A]\r\nk=1\r\nj=2\r\n", " A ", " k ", nullptr, "[A]\r\nj=2\r\n"},
    {"delete section with caller blanks", "[A]\r\nk=1\r\n[B]\r\nx=1\r\n", "\ta ", nullptr, nullptr,
     "[B]\r\nx=1\r\n"},
    {"key after an unclosed bracket stays in its section", "[A]\r\nk=1\r\n[B\r\nx=1\r\n", "A", "x", "2",
     "[A]\r\nk=1\r\n[B\r\nx=2\r\n"},
    {"new key goes after an unclosed bracket", "[A]\r\nk=1\r\n[B\r\n[C]\r\n", "A", "j", "2",
     "[A]\r\nk=1\r\n[B\r\nj=2\r\n[C]\r\n"},
    {"section to the last bracket is another section", "[Two]]\r\nk=1\r\n", "Two", "k", "5",
     "[Two]]\r\nk=1\r\n[Two]\r\nk=5\r\n"},
    {"empty header before the section", "[]\r\n[Files]\r\nk=1\r\n", "Files", "k", "2",
     "[]\r\n[Files]\r\nk=2\r\n"},
};

class ProfileWriteTest : public ProfileTest, public ::testing::WithParamInterface<WriteCase>
{
};

TEST_P(ProfileWriteTest, WritesAsWindowsNtDoes)
{
    const WriteCase& c = GetParam();
    // With a NULL before, no file exists and the write must create it.
    if (c.before != nullptr)
        WriteFileBytes(file, c.before);
    EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, file.c_str()));
    EXPECT_EQ(c.after, ReadFileBytes(file));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileWriteTest, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return RowName(info.param.name); });

// Directories the caller names must exist; nothing is created.
TEST_F(ProfileTest, WriteIntoAMissingDirectoryFails)
{
    // A regular file used as a directory component must fail like a missing directory.
    WriteFileBytes(directory / "plain.txt", "x");
    struct Case
    {
        const char* name;         // below the test directory
        const char* mustBeAbsent; // below the test directory
    };
    // Backslashes act as separators too, so "\\missing\\test.ini" must not create "/missing"
    // either.
    const Case cases[] = {
        {"/missing/test.ini", "/missing"},
        {"/missing/deeper/test.ini", "/missing"},
        {"\\missing\\test.ini", "/missing"},
        {"/plain.txt/test.ini", "/plain.txt/test.ini"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each name starts with a separator, so plain concatenation gives the full path.
        std::string name = directory.Path() + c.name;
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", name.c_str()));
        EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());
        SetLastError(0);
        // Unlike a delete in an existing directory, a delete here reports ERROR_PATH_NOT_FOUND.
        EXPECT_FALSE(WritePrivateProfileString("A", "k", nullptr, name.c_str()));
        EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileSection("A", "k=v\0", name.c_str()));
        EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());
        // No directory or file may be left behind by any of the three calls.
        EXPECT_FALSE(testkit::FileExists(directory.Path() + c.mustBeAbsent));
    }
    EXPECT_EQ("x", ReadFileBytes(directory / "plain.txt"));
}

// The Windows directory always exists on Windows, so it is made when missing.
TEST_F(ProfileTest, MissingWindowsDirectoryIsCreated)
{
    // The windows folder must not exist yet, so the next write has to create it.
    ASSERT_FALSE(testkit::FileExists(directory / "windows"));
    EXPECT_TRUE(WritePrivateProfileString("A", "k", "v", "BrowseVw.ini"));
    EXPECT_EQ("[A]\r\nk=v\r\n", ReadFileBytes(directory / "windows/BrowseVw.ini"));
}

TEST_F(ProfileTest, UnchangedValueLeavesTheFileAlone)
{
    WriteFileBytes(file, "[A]\nk=1\n");
    // The LF endings survive, which shows the file was not rewritten.
    EXPECT_TRUE(WritePrivateProfileString("A", "k", "1", file.c_str()));
    EXPECT_EQ("[A]\nk=1\n", ReadFileBytes(file));
}

TEST_F(ProfileTest, NullValueDeletesTheKeyAndNullKeyTheSection)
{
    WriteFileBytes(file, "[A]\r\nk=1\r\nj=2\r\nK=3\r\n\r\n[B]\r\nk=1\r\n[a]\r\nk=4\r\n");
    // Both k and K go from the first A section, but the later [a] section keeps its k.
    EXPECT_TRUE(WritePrivateProfileString("A", "k", nullptr, file.c_str()));
    EXPECT_EQ("[A]\r\nj=2\r\n\r\n[B]\r\nk=1\r\n[a]\r\nk=4\r\n", ReadFileBytes(file));
    // The later [a] still holds k=4, yet the read falls back, because only the first section of a
    // name is searched.
    EXPECT_EQ("gone", Read("A", "k", "gone"));

    // Deleting an absent key or section succeeds and leaves the bytes as they were.
    EXPECT_TRUE(WritePrivateProfileString("A", "missing", nullptr, file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("Missing", "k", nullptr, file.c_str()));
    EXPECT_EQ("[A]\r\nj=2\r\n\r\n[B]\r\nk=1\r\n[a]\r\nk=4\r\n", ReadFileBytes(file));

    // Every section of the name goes, so none shows through afterwards.
    EXPECT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, file.c_str()));
    // The blank line after A's keys stays and becomes the file's first line.
    EXPECT_EQ("\r\n[B]\r\nk=1\r\n", ReadFileBytes(file));
    EXPECT_EQ("gone", Read("A", "j", "gone"));

    EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, file.c_str())); // flush
}

TEST_F(ProfileTest, DeletingFromAMissingFileCreatesNothing)
{
    // Deletes on a file that does not exist succeed without creating it.
    EXPECT_TRUE(WritePrivateProfileString("A", "k", nullptr, file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, file.c_str()));
    EXPECT_FALSE(testkit::FileExists(file));
}

TEST_F(ProfileTest, InputThatWouldAddLinesIsRefused)
{
    WriteFileBytes(file, "[A]\r\nk=1\r\n");
    // A value with line breaks would add lines, so the call is refused with
    // ERROR_INVALID_PARAMETER.
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "1\r\n[Injected]\r\nx=1", file.c_str()));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    // Refused as well: '=' in a key, ']' or a line end in a section name, a line end inside a
    // section entry, and a key without a section. The error code is checked only for the first
    // call.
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
    // The whole body of the first "a" section is replaced, comment and all. The blank line before
    // [B] stays.
    EXPECT_TRUE(WritePrivateProfileSection("a", "x=1\0y=2\0", file.c_str()));
    EXPECT_EQ("[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nb=1\r\n", ReadFileBytes(file));
    EXPECT_TRUE(WritePrivateProfileSection("C", "c=3\0", file.c_str()));
    // Deleting B removes its header and keys. C, just appended after B, remains.
    EXPECT_TRUE(WritePrivateProfileSection("B", nullptr, file.c_str()));
    EXPECT_EQ("[A]\r\nx=1\r\ny=2\r\n\r\n[C]\r\nc=3\r\n", ReadFileBytes(file));
    // An empty list keeps the header with no keys under it.
    EXPECT_TRUE(WritePrivateProfileSection("A", "\0", file.c_str()));
    EXPECT_EQ("[A]\r\n\r\n[C]\r\nc=3\r\n", ReadFileBytes(file));
}

TEST_F(ProfileTest, RewriteKeepsPermissionsAndFollowsLinks)
{
    WriteFileBytes(file, "[A]\nk=1\n");
    ASSERT_EQ(0, ::chmod(file.c_str(), 0640));
    std::string link = directory / "link.ini";
    ASSERT_EQ(0, ::symlink(file.c_str(), link.c_str()));
    // The write goes through the link to its target. The link stays a link, and the target keeps
    // mode 0640.
    EXPECT_TRUE(WritePrivateProfileString("A", "k", "2", link.c_str()));
    EXPECT_EQ(0640, testkit::FileMode(file));
    struct stat info;
    ASSERT_EQ(0, ::lstat(link.c_str(), &info));
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ("[A]\r\nk=2\r\n", ReadFileBytes(file));
}

TEST_F(ProfileTest, ReadOnlyFileIsNotWritten)
{
    // Mode bits do not stop root, so the test would mean nothing there.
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
    // Each read must see the file as it is now, including after an unlink.
    EXPECT_EQ("1", Read("A", "k"));
    WriteFileBytes(file, "[A]\nk=22\n");
    EXPECT_EQ("22", Read("A", "k"));
    ::unlink(file.c_str());
    EXPECT_EQ("dflt", Read("A", "k", "dflt"));
}

TEST_F(ProfileTest, BackslashesAndCaseFindTheExistingFile)
{
    WriteFileBytes(directory / "Data/BOOTP.INI", "[Files]\r\nx=1\r\n");
    // Backslash separators and a case-insensitive match of each path part find Data/BOOTP.INI.
    std::string windowsName = directory.Path() + "\\data\\bootp.ini";
    char buffer[8];
    EXPECT_EQ(1u, GetPrivateProfileString("Files", "x", "", buffer, sizeof buffer, windowsName.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("Files", "y", "2", windowsName.c_str()));
    EXPECT_EQ("[Files]\r\nx=1\r\ny=2\r\n", ReadFileBytes(directory / "Data/BOOTP.INI"));
    // The write reused the existing file, so no lower-case "data" folder appears.
    EXPECT_FALSE(testkit::FileExists(directory / "data"));
}

TEST_F(ProfileTest, BareNamesLiveInTheWindowsDirectory)
{
    // Names without a directory resolve to the windows folder, and WriteProfileString uses win.ini
    // there.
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
        // Each child writes its own 15 keys across three sections of one shared file. All 60 must
        // be there afterwards, so no writer may overwrite another's change.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // A forked child cannot report through gtest, so it counts failures and reports them
            // in its exit status.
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
        // A child killed by a signal or exiting 1 fails here.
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
    // The file holds an unclosed header, a lone ']', an empty header, an empty key, a NUL and a
    // 0xff byte. It ends in '[' followed by 100000 x's with no line end.
    std::string text = S("[Unclosed\r\nk=1\r\n]\r\n[]\r\n=empty key\r\n\0binary\xff\r\n[");
    text += std::string(100000, 'x');
    WriteFileBytes(file, text);
    // "[Unclosed" is no header, so its key stands before any section.
    EXPECT_EQ("none", Read("Unclosed", "k", "none"));
    // The "[]" header and the "=empty key" line can still be read with empty names.
    EXPECT_EQ("empty key", Read("", ""));
    DWORD count = 0;
    EXPECT_EQ(S("\0\0"), List(nullptr, 2, &count)); // "[]" is never listed
    EXPECT_EQ(0u, count);
    // With no such header, the write appends a real "[Unclosed]" section, which the following read
    // finds.
    EXPECT_TRUE(WritePrivateProfileString("Unclosed", "k", "2", file.c_str()));
    EXPECT_EQ("2", Read("Unclosed", "k"));
    // Exactly this one name is listed; "[]" and the long unterminated bracket line give none.
    EXPECT_EQ(S("Unclosed\0\0"), List(nullptr, 10, &count));
}
} // namespace
