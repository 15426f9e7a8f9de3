/*
 * Tests for the definition file reader. CIniFile parses a file into named CIniTable sections of
 * CIniPair key/value entries, and these tests pin down how lines split, how duplicates and line
 * ends are handled, and what the prompter shows when a file is missing, unreadable or too large.
 * Most tests write text to a temporary file through ParseText and then query it with GetValue,
 * FindTable or GetTableNames. A failed look-up throws CRouterModelException, which ErrorOf turns
 * into its message. The last tests call CIniTable and CIniPair LoadFromBuffer directly, and these
 * calls consume the text they read from the buffer.
 */
#include "hwcatalog/tests/testsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <new>
#include <set>
#include <sys/resource.h>
#include <unistd.h>

using namespace hwcatalog_test;

namespace
{

// Parses the text as a definition file; the file must be readable.
void ParseText(CIniFile& file, const std::string& text)
{
    // Parse must return 1. A fatal assertion inside this helper ends only the helper, so the
    // calling test goes on querying whatever the file object holds.
    const testkit::TemporaryDirectory directory("hwcatalog-test");
    testkit::WriteFileBytes(directory / "test.ini", text);
    ASSERT_EQ(file.Parse((directory / "test.ini").c_str()), 1);
}

// Runs the look-up and returns the message of the CRouterModelException it throws, or "(no
// exception)" when it returns normally. Exceptions of other types pass through to the test.
std::string ErrorOf(const std::function<void()>& lookup)
{
    try
    {
        lookup();
    }
    catch (const CRouterModelException& e)
    {
        // The message is converted to LPCTSTR so that a std::string can be built from it.
        return static_cast<LPCTSTR>(e.m_strMessage);
    }
    return "(no exception)";
}

// One line placed under an [S] header. The value is what GetValue must return for key, and NULL
// means the look-up must throw.
struct KeyLineCase
{
    const char* line;
    const char* key;
    const char* value; // NULL: the key is not there
};

// The key keeps its leading blanks but loses the blanks before '=', and the value loses its
// leading blanks and tabs. "Pair=a=b" gives key Pair and value "a=b". Key matching is case
// sensitive, so "case" misses "Case".
const KeyLineCase kKeyLines[] = {
    {"NumImages = 3", "NumImages", "3"},
    {"Flag=\tTRUE", "Flag", "TRUE"},
    {"Flag=TRUE ", "Flag", "TRUE "}, // trailing blanks stay part of the value
    {"  Indented=1", "  Indented", "1"},
    {"  Indented=1", "Indented", NULL},
    {"Pair=a=b", "Pair", "a=b"},
    {"Empty=", "Empty", ""},
    {"NoEquals", "NoEquals", NULL},
    {"//Comment=1", "//Comment", NULL},
    {" //Comment=1", " //Comment", "1"}, // only a comment at the very start counts
    {"Case=1", "case", NULL},
};

TEST(IniFile, KeyLinesSplitAtTheFirstEqualsSign)
{
    for (const KeyLineCase& c : kKeyLines)
    {
        CIniFile file;
        // Each case gets its own file, so a key from an earlier case cannot satisfy a later
        // look-up.
        ParseText(file, std::string("[S]\n") + c.line + "\n");
        // For a NULL case the message must name the key exactly as it was asked for, for example
        // "Name case not found in table S".
        if (c.value != NULL)
            EXPECT_STREQ(file.GetValue("S", c.key), c.value) << c.line;
        else
            EXPECT_EQ(ErrorOf([&] { file.GetValue("S", c.key); }),
                      std::string("Name ") + c.key + " not found in table S")
                << c.line;
    }
}

// The reader drops the first and last characters of the header line whatever they are. "[Routers]
// " therefore gives "Routers]", "[A]x" gives "A]", and the one-character "[" gives the same empty
// name as "[]".
TEST(IniFile, SectionNameIsTheLineWithoutItsFirstAndLastCharacter)
{
    const struct
    {
        const char* line;
        const char* name;
    } cases[] = {
        {"[Routers]", "Routers"}, {"[Routers] ", "Routers]"}, {"[A]x", "A]"}, {"[]", ""}, {"[", ""},
    };
    for (const auto& c : cases)
    {
        CIniFile file;
        ParseText(file, std::string(c.line) + "\nKey=1\n");
        EXPECT_STREQ(file.GetValue(c.name, "Key"), "1") << c.line;
    }
}

// Text before the first header and lines without '=' are dropped silently. Only table S remains,
// holding one entry.
TEST(IniFile, LinesOutsideSectionsAndWithoutEqualsSignsAreIgnored)
{
    // The prompter records every message text shown while it exists. An empty record at the end
    // proves the parse showed none.
    testkit::ScriptedPrompter prompter;
    CIniFile file;
    // An indented comment is an ordinary line, ignored for want of an equals sign.
    ParseText(file, "Lost=1\n\n[S]\njust words\n // indented comment\n// comment\nKept=2\n");
    CStringArray names;
    EXPECT_EQ(file.GetTableNames(names), 1u);
    EXPECT_STREQ(names[0], "S");
    EXPECT_EQ(file.FindTable("S")->GetNumberOfEntries(), 1u);
    EXPECT_STREQ(file.GetValue("S", "Kept"), "2");
    EXPECT_TRUE(prompter.Texts().empty()); // without message
}

// A second [S] replaces the whole earlier table instead of merging with it. First is gone, while T
// is untouched.
TEST(IniFile, LaterSectionReplacesEarlierOneOfTheSameName)
{
    CIniFile file;
    ParseText(file, "[S]\nFirst=1\n[T]\nOther=1\n[S]\nSecond=2\n");
    EXPECT_STREQ(file.GetValue("S", "Second"), "2");
    EXPECT_EQ(ErrorOf([&] { file.GetValue("S", "First"); }), "Name First not found in table S");
}

// A repeated key within one section leaves a single entry that holds the last value.
TEST(IniFile, LaterKeyOfTheSameNameWins)
{
    CIniFile file;
    ParseText(file, "[S]\nKey=first\nKey=second\n");
    EXPECT_STREQ(file.GetValue("S", "Key"), "second");
    EXPECT_EQ(file.FindTable("S")->GetNumberOfEntries(), 1u);
}

// On GetValue, the missing table is reported before any key is considered, so the message names
// the table and not the key.
TEST(IniFile, MissingSectionAndKeyAreNamed)
{
    CIniFile file;
    ParseText(file, "[Routers]\nNumRouters=1\n");
    EXPECT_EQ(ErrorOf([&] { file.FindTable("Software"); }), "Table Software not found");
    EXPECT_EQ(ErrorOf([&] { file.GetValue("Software", "NumImages"); }), "Table Software not found");
    EXPECT_EQ(ErrorOf([&] { file.GetValue("Routers", "Router1"); }),
              "Name Router1 not found in table Routers");
}

// The CR before each LF must end up in no key or value. Flag must compare as exactly "TRUE".
TEST(IniFile, CrLfAndLfLineEndsReadTheSame)
{
    CIniFile lf;
    CIniFile crlf;
    ParseText(lf, "// comment\n[S]\nKey = value\nFlag=TRUE\n");
    ParseText(crlf, "// comment\r\n[S]\r\nKey = value\r\nFlag=TRUE\r\n");
    EXPECT_STREQ(crlf.GetValue("S", "Key"), lf.GetValue("S", "Key"));
    EXPECT_STREQ(crlf.GetValue("S", "Flag"), "TRUE");
}

TEST(IniFile, MissingFileIsReportedAndParseFails)
{
    const testkit::TemporaryDirectory directory("hwcatalog-test");
    const std::string path = directory / "missing.ini";
    testkit::ScriptedPrompter prompter;
    CIniFile file;
    // Parse returns 0, and exactly one message naming the full path is shown.
    EXPECT_EQ(file.Parse(path.c_str()), 0);
    EXPECT_EQ(prompter.Texts(),
              std::vector<std::string>{"File " + path + " Error : The file could not be located."});
}

TEST(IniFile, UnreadableFileIsReportedAndParseFails)
{
    const testkit::TemporaryDirectory directory("hwcatalog-test");
    testkit::ScriptedPrompter prompter;
    CIniFile file;
    // Only the text up to " Error : " is fixed; the reason after it is not checked.
    EXPECT_EQ(file.Parse(directory.Path().c_str()), 0); // a directory is no definition file
    const std::vector<std::string> texts = prompter.Texts();
    ASSERT_EQ(texts.size(), 1u);
    // rfind(prefix, 0) == 0 holds only when the text starts with the prefix.
    EXPECT_EQ(texts[0].rfind("File " + directory.Path() + " Error : ", 0), 0u) << texts[0];
}

// Limits the process's address space to what it uses now and the room given.
bool LimitAddressSpace(std::size_t room)
{
    // The first field of /proc/self/statm is the program's total size in pages. Multiplied by the
    // page size, it gives the bytes in use now. The function returns false when that field cannot
    // be read or when setrlimit fails.
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    if (!(statm >> pages))
        return false;
    const std::size_t used = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Soft and hard limits are equal, so the process cannot raise the limit again. For example,
    // 12000 pages of 4096 bytes is about 47 MiB in use, and with 48 MiB of room the limit becomes
    // about 95 MiB.
    const struct rlimit limit = {used + room, used + room};
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

// The limit is set inside an EXPECT_EXIT child, so the test runner itself keeps its full address
// space. Child exit codes: 0 means success, 2 means the parse ended without a memory exception, 3
// means the limit could not be set, and 4 means the messages were wrong.
TEST(IniFileDeathTest, RunningOutOfMemoryIsReportedAndPassedOn)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator does not report an address-space limit as an exception";
#endif
    const testkit::TemporaryDirectory directory("hwcatalog-test");
    const std::string path = directory / "huge.ini";
    // A sparse file of one line, far longer than the memory the reader is given.
    const int descriptor = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    ASSERT_GE(descriptor, 0);
    // 512 << 20 is 512 MiB. ftruncate extends the file without writing any data, so the whole file
    // is a hole that reads back as zero bytes with no line end.
    ASSERT_EQ(ftruncate(descriptor, off_t(512) << 20), 0);
    close(descriptor);

    EXPECT_EXIT(
        {
            testkit::ScriptedPrompter prompter;
            int outcome = 2; // no memory exception
            if (!LimitAddressSpace(std::size_t(48) << 20))
                std::_Exit(3);
            try
            {
                CIniFile file;
                // The return value is ignored, because only the exception counts.
                file.Parse(path.c_str());
            }
            catch (const std::bad_alloc&)
            {
                outcome = 0;
            }
            catch (CMemoryException* e)
            {
                // The catch clause owns the thrown object and releases it with Delete.
                e->Delete();
                outcome = 0;
            }
            const std::vector<std::string> expected = {
                "Could not allocate enough memory to open router definition file"};
            if (outcome == 0 && prompter.Texts() != expected)
                outcome = 4;
            std::_Exit(outcome);
        },
        ::testing::ExitedWithCode(0), "");
}

// (i * 7919) % 251 + 1 stays within 1 to 251, so no byte is zero. Since 251 is prime and does not
// divide 7919, every value in that range appears, including line ends, '[', ']' and '='.
TEST(IniFile, BinaryGarbageIsReadWithoutHarm)
{
    std::string garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 7919) % 251 + 1);
    CIniFile file;
    ParseText(file, garbage);
    CStringArray names;
    // Nothing about the content is asserted; the test passes as long as parsing and listing
    // return.
    file.GetTableNames(names); // whatever came out is readable; nothing crashed
    SUCCEED();
}

// GetEntry counts from 1, so 0 and count + 1 both give nullptr. The entry order is not fixed, so
// only the set of names is compared.
TEST(IniTable, EntriesCountFromOne)
{
    CIniTable table("S");
    table.AddEntry("b", "2");
    table.AddEntry("a", "1");
    table.AddEntry("c", "3");
    EXPECT_EQ(table.GetEntry(0), nullptr);
    EXPECT_EQ(table.GetEntry(4), nullptr);
    std::set<std::string> keys;
    for (DWORD n = 1; n <= table.GetNumberOfEntries(); ++n)
        keys.insert(table.GetEntry(n)->GetName());
    EXPECT_EQ(keys, (std::set<std::string>{"a", "b", "c"}));
}

// GetTableNames appends to the array and returns its total size, counting the entry that was
// already there. The order of A and B is not asserted.
TEST(IniTable, GetTableNamesAppendsAndCountsWhatWasThere)
{
    CIniFile file;
    ParseText(file, "[A]\nx=1\n[B]\ny=2\n");
    CStringArray names;
    names.Add("earlier");
    EXPECT_EQ(file.GetTableNames(names), 3u);
    std::set<std::string> added{static_cast<LPCTSTR>(names[1]), static_cast<LPCTSTR>(names[2])};
    EXPECT_EQ(added, (std::set<std::string>{"A", "B"}));
}

TEST(IniTable, DefaultsOfTheObjects)
{
    EXPECT_STREQ(CIniTable().GetTableName(), "[UNNAMED]");
    EXPECT_STREQ(CIniPair().GetName(), "Name");
    EXPECT_STREQ(CIniPair().GetValue(), "Value");
}

// LoadFromBuffer skips to the first '[', takes the header up to ']', reads pairs until the next
// '[', and removes what it read from the buffer. It returns 1 when another section follows and 0
// when the buffer is used up. The leading quote of Name's value is dropped, and the line end
// closes the value.
TEST(IniTable, LoadFromBufferReadsOneSectionAtATime)
{
    CXString buffer("junk [First]\r\n  Name = \"Quoted value\r\nOther=x\r\n[Second]\r\nLast=tail");
    CIniTable first;
    EXPECT_EQ(first.LoadFromBuffer(buffer), 1);
    EXPECT_STREQ(first.GetTableName(), "First");
    EXPECT_STREQ(first.GetValueFromName("Name"), "Quoted value"); // the value starts at a name character
    EXPECT_STREQ(first.GetValueFromName("Other"), "x");
    // After the first call, the buffer must begin exactly at the next header.
    EXPECT_EQ(std::string(buffer).rfind("[Second]", 0), 0u);

    CIniTable second;
    // 0 means no section follows; the table is still filled.
    EXPECT_EQ(second.LoadFromBuffer(buffer), 0);
    EXPECT_STREQ(second.GetTableName(), "Second");
    EXPECT_STREQ(second.GetValueFromName("Last"), "tail"); // the last line keeps its value
    EXPECT_TRUE(buffer.IsEmpty());
}

// Leading blanks are consumed, but a '[' stops the pair without consuming the header. A name with
// no value returns 0, and so does text that holds only blanks and line ends.
TEST(IniPair, LoadFromBufferStopsAtSectionsAndAtTheEnd)
{
    CXString buffer("  [Section]\nKey=1\n");
    CIniPair pair;
    EXPECT_EQ(pair.LoadFromBuffer(buffer), 0);
    EXPECT_EQ(std::string(buffer), "[Section]\nKey=1\n");

    CXString onlyName("JustAName");
    EXPECT_EQ(pair.LoadFromBuffer(onlyName), 0);

    CXString empty("  \r\n ");
    EXPECT_EQ(pair.LoadFromBuffer(empty), 0);

    // Separators of any kind lead to the value, which starts at a name
    // character and runs to the line end.
    CXString quoted("Key = \"quoted\" text\r\nNext=2\r\n");
    EXPECT_EQ(pair.LoadFromBuffer(quoted), 1);
    EXPECT_STREQ(pair.GetName(), "Key");
    // Only the leading quote is skipped. The inner quote and the text after it stay in the value.
    EXPECT_STREQ(pair.GetValue(), "quoted\" text");
    // On success, the line end and everything after it stay in the buffer for the next call.
    EXPECT_EQ(std::string(quoted), "\r\nNext=2\r\n");

    // A value without a line end after it keeps its text, and the text is used up.
    CXString lastLine("Key=value");
    EXPECT_EQ(pair.LoadFromBuffer(lastLine), 1);
    EXPECT_STREQ(pair.GetName(), "Key");
    EXPECT_STREQ(pair.GetValue(), "value");
    EXPECT_TRUE(lastLine.IsEmpty());
}

// A buffer with no '[' at all returns 0, and so does one whose '[' has no ']' after it. Both
// buffers are fed to the same table object.
TEST(IniTable, LoadFromBufferWithoutSectionHeader)
{
    CXString noOpen("Key=1\n");
    CXString noClose("[Broken\nKey=1\n");
    CIniTable table;
    EXPECT_EQ(table.LoadFromBuffer(noOpen), 0);
    EXPECT_EQ(table.LoadFromBuffer(noClose), 0);
}

} // namespace
