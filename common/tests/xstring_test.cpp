/*
 * Tests CXString: its constructors and assignments, DeleteSegment's clamping, FindNotOneOf, and a
 * file round trip in which LoadFromFile keeps the bytes as they are while SaveToFile normalises
 * line ends. The file tests share a TemporaryDirectory from XStringFileTest. The last test uses a
 * POSIX file-size limit to make a save fail part way.
 */
#include "common/common.h"
#include "testing/files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>

namespace
{
TEST(XString, Constructors)
{
    EXPECT_TRUE(CXString().IsEmpty());
    EXPECT_TRUE(CXString(static_cast<const char*>(nullptr)).IsEmpty());
    // nullptr selects the std::nullptr_t constructor; the cast on the line above checks the const
    // char* one.
    EXPECT_TRUE(CXString(nullptr).IsEmpty());
    EXPECT_STREQ(CXString('x', 3), "xxx");
    EXPECT_STREQ(CXString("abcdef", 3), "abc");
    EXPECT_STREQ(CXString(CString("text")), "text");
    // The first two non-ASCII characters have Windows-1252 bytes; the last has none and becomes
    // '?'.
    EXPECT_STREQ(CXString(L"caf\u00e9 \u20ac \u4e2d"), "caf\xe9 \x80 ?"); // Windows-1252, '?' outside it
    const unsigned char bytes[] = {'h', 'i', 0};
    EXPECT_STREQ(CXString(bytes), "hi");

    CXString assigned = "first";
    assigned = static_cast<const char*>(nullptr);
    EXPECT_TRUE(assigned.IsEmpty());
    assigned = CString("second");
    EXPECT_STREQ(assigned, "second");
}

TEST(XString, DeleteSegment)
{
    struct Case
    {
        const char* text;
        DWORD start;
        DWORD count;
        const char* expected;
    };
    // Start 5 equals the length, so nothing is removed; start 4 with count 0xFFFFFFFF is clamped
    // to the one character left.
    const Case cases[] = {
        {"abcde", 2, 100, "ab"},          {"abcde", 1, 2, "ade"},   {"abcde", 0, 5, ""},
        {"abcde", 3, 0, "abcde"},         {"abcde", 5, 1, "abcde"}, {"abcde", 9, 1, "abcde"},
        {"abcde", 4, 0xFFFFFFFF, "abcd"},
    };
    for (const Case& c : cases)
    {
        CXString text(c.text);
        text.DeleteSegment(c.start, c.count);
        EXPECT_STREQ(text, c.expected) << c.text << " " << c.start << " " << c.count;
    }
}

TEST(XString, FindNotOneOf)
{
    const char* lower = "abcdefghijklmnopqrstuvwxyz";
    struct Case
    {
        const char* text;
        const char* set;
        int expected;
    };
    // An empty or null set matches nothing, so the first character is found at once; an empty text
    // gives -1 whatever the set.
    const Case cases[] = {
        {"abc1", lower, 3}, {"abc", lower, -1},    {"abc", "", 0},
        {"", lower, -1},    {"  \tkey", " \t", 3}, {"abc", nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CXString(c.text).FindNotOneOf(c.set), c.expected) << c.text;
}

class XStringFileTest : public ::testing::Test
{
protected:
    testkit::TemporaryDirectory directory;
};

TEST_F(XStringFileTest, LoadFromFileKeepsBytes)
{
    std::string path = directory / "script.scp";
    // The length 23 includes the literal's terminating NUL, so the file ends in "x" and a NUL; the
    // mixed line ends and embedded NULs must survive the load unchanged.
    std::string bytes("line 1\r\nline 2\nlast\r\0x", 23);
    testkit::WriteFileBytes(path, bytes);
    CXString text = "old";
    EXPECT_EQ(text.LoadFromFile(CString(path.c_str())), 1);
    EXPECT_EQ(std::string(text.View()), bytes);

    CXString unchanged = "old";
    EXPECT_EQ(unchanged.LoadFromFile(CString((directory / "missing.scp").c_str())), 0);
    EXPECT_STREQ(unchanged, "old");
    // Opening a directory fails, and the text keeps its old value.
    EXPECT_EQ(unchanged.LoadFromFile(CString(directory.Path().c_str())), 0); // a directory
    EXPECT_STREQ(unchanged, "old");
}

TEST_F(XStringFileTest, SaveToFileWritesCrLfLineEnds)
{
    struct Case
    {
        std::string text;
        std::string written;
    };
    // A CR followed by CR or LF is dropped, each LF becomes CR LF, and a CR followed by anything
    // else becomes CR LF; for example "a\r\rb" drops the first CR and turns the second into CR LF.
    const Case cases[] = {
        {"a\r\nb\r\n", "a\r\nb\r\n"}, // each CR LF once
        {"a\nb", "a\r\nb"},
        {"a\r\r\r\nb", "a\r\nb"}, // a run of CRs before LF: one line end
        {"a\rb", "a\r\nb"},       // a lone CR
        {"a\r", "a\r\n"},
        {"a\r\rb", "a\r\nb"},
        {"\n\n", "\r\n\r\n"},
        {std::string("ab\0cd", 5), "ab"}, // up to the first NUL
        {"", ""},
    };
    std::string path = directory / "out.txt";
    for (const Case& c : cases)
    {
        // The length constructor keeps the embedded NUL, so the cut at the first NUL in SaveToFile
        // is really exercised.
        CXString text(c.text.data(), static_cast<int>(c.text.size()));
        EXPECT_EQ(text.SaveToFile(CString(path.c_str())), 1);
        EXPECT_EQ(testkit::ReadFileBytes(path), c.written);
    }

    // Loading it back gives CR LF pairs.
    CXString saved("one\ntwo\rthree");
    ASSERT_EQ(saved.SaveToFile(CString(path.c_str())), 1);
    CXString loaded;
    ASSERT_EQ(loaded.LoadFromFile(CString(path.c_str())), 1);
    // Both the lone LF and the lone CR come back as CR LF.
    EXPECT_STREQ(loaded, "one\r\ntwo\r\nthree");
}

TEST_F(XStringFileTest, SaveToMissingDirectoryFails)
{
    CXString text("x");
    EXPECT_EQ(text.SaveToFile(CString((directory / "missing/out.txt").c_str())), 0);
}

TEST_F(XStringFileTest, FailedSaveKeepsPreviousFile)
{
    std::string path = directory / "keep.txt";
    testkit::WriteFileBytes(path, "previous\r\n");

    // A file-size limit makes the write fail part way.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limited = saved;
    // 4096 bytes is far below the 100000 written below, so the write fails part way.
    limited.rlim_cur = 4096;
    // Ignoring SIGXFSZ makes the over-limit write return an error instead of killing the test
    // process.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    CXString large(std::string(100000, 'x').c_str());
    BYTE result = large.SaveToFile(CString(path.c_str()));
    // The limit and the handler are restored before any EXPECT, so later test output is not cut
    // off by the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(result, 0);
    // The failed save left the earlier contents in place.
    EXPECT_EQ(testkit::ReadFileBytes(path), "previous\r\n");
}
} // namespace
