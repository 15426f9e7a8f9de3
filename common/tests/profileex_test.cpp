#include "common/common.h"
#include "testing/files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class ProfileExTest : public ::testing::Test
{
protected:
    std::string Path() const { return directory / "test.ini"; }
    void Write(const std::string& bytes) const { testkit::WriteFileBytes(Path(), bytes); }
    std::string Read() const { return testkit::ReadFileBytes(Path()); }

    std::string ReadString(const char* section, const char* key, const char* defaultValue = "default",
                           DWORD size = 256) const
    {
        std::vector<char> buffer(size + 1, 'X');
        DWORD copied =
            GetPrivateProfileStringEx(section, key, defaultValue, buffer.data(), size, Path().c_str());
        EXPECT_EQ(copied, std::char_traits<char>::length(buffer.data()));
        return buffer.data();
    }

    testkit::TemporaryDirectory directory;
};

TEST_F(ProfileExTest, Reads)
{
    Write("[RoutersOld]\r\nName=old\r\n"
          "[Routers]\r\n  Name  =  first value  \r\nNameX=other\r\nCount=12abc\r\nSeven=abcdefg\r\n"
          "Letters=abc\r\nNegative=-7\r\nEmpty=\r\n"
          "[Other]\r\nName=other section\r\n"
          "[Longer]\r\nNameX=longer key\r\nName=exact key\r\n"
          "[OnlyLonger]\r\nNameX=longer key\r\n");
    struct Case
    {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"Routers", "Name", "first value"}, // blanks around key, "=" and value dropped
        {"routers", "NAME", "first value"}, // names match without regard to case
        {"RoutersOld", "Name", "old"},
        {"Routers", "Nam", "default"}, // whole names only
        {"Routers", "Missing", "default"},
        {"Missing", "Name", "default"},
        {"Other", "Name", "other section"},
        {"Routers", "Empty", ""},
        // A key followed directly by another letter is another key.
        {"Longer", "Name", "exact key"},
        {"OnlyLonger", "Name", "default"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadString(c.section, c.key), c.expected) << c.section << " " << c.key;

    EXPECT_EQ(ReadString("Routers", "Name", "default", 5), "firs"); // size - 1 characters
    EXPECT_EQ(ReadString("Routers", "Seven", "default", 5), "abcd");
    EXPECT_EQ(GetPrivateProfileIntEx("Routers", "Count", 5, Path().c_str()), 12);
    EXPECT_EQ(GetPrivateProfileIntEx("Routers", "Negative", 5, Path().c_str()), -7);
    EXPECT_EQ(GetPrivateProfileIntEx("Routers", "Missing", 5, Path().c_str()), 5);
    EXPECT_EQ(GetPrivateProfileIntEx("Routers", "Empty", 5, Path().c_str()), 5);
    // As the system function: a value without leading digits reads as 0.
    EXPECT_EQ(GetPrivateProfileIntEx("Routers", "Letters", 5, Path().c_str()), 0);
}

TEST_F(ProfileExTest, MissingFileGivesDefaults)
{
    EXPECT_EQ(ReadString("Routers", "Name", "fallback"), "fallback");
    EXPECT_EQ(GetPrivateProfileIntEx("Routers", "Count", 3, Path().c_str()), 3);
}

TEST_F(ProfileExTest, Writes)
{
    struct Case
    {
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    };
    const Case cases[] = {
        // An existing key's line is replaced.
        {"[A]\r\nk=1\r\n[B]\r\nk=2\r\n", "a", "k", "9", "[A]\r\nk=9\r\n[B]\r\nk=2\r\n"},
        // A new key goes into its section, before the next section.
        {"[A]\r\nk=1\r\n[B]\r\nk=2\r\n", "a", "n", "3", "[A]\r\nk=1\r\nn=3\r\n[B]\r\nk=2\r\n"},
        // A missing section is added at the end with the line.
        {"[A]\r\nk=1\r\n", "C", "x", "y", "[A]\r\nk=1\r\n[C]\r\nx=y\r\n"},
        // A NULL value removes the key; removing a missing key changes nothing.
        {"[A]\r\nk=1\r\nm=2\r\n", "A", "k", nullptr, "[A]\r\nm=2\r\n"},
        {"[A]\r\nk=1\r\n", "A", "zz", nullptr, "[A]\r\nk=1\r\n"},
        // A NULL key removes the section.
        {"[A]\r\nk=1\r\n[B]\r\nk=2\r\n", "A", nullptr, nullptr, "[B]\r\nk=2\r\n"},
    };
    for (const Case& c : cases)
    {
        Write(c.before);
        EXPECT_NE(WritePrivateProfileStringEx(c.section, c.key, c.value, Path().c_str()), 0) << c.before;
        EXPECT_EQ(Read(), c.after) << c.before;
    }
}

TEST_F(ProfileExTest, WriteCreatesTheFileAndFlushes)
{
    EXPECT_NE(WritePrivateProfileStringEx("Ambrel Routers", "R1", "conf", Path().c_str()), 0);
    EXPECT_EQ(ReadString("Ambrel Routers", "R1"), "conf");
    EXPECT_NE(WritePrivateProfileStringEx(nullptr, nullptr, nullptr, Path().c_str()), 0);
}

} // namespace
