/*
 * Checks win::ProfileEditBatch, which collects WritePrivateProfileString-style changes and applies
 * them to one file in a single Apply call. Compare starts two files from the same bytes and sends
 * every change both to a batch and, one call at a time, to WritePrivateProfileString. After Apply,
 * the two files must match byte for byte. Fixed cases also pin the expected bytes, and a seeded
 * generator adds random sequences. Other tests cover refusal of a batch holding one invalid
 * change, an unwritable file, and a batch that changes nothing.
 */
#include "platform/win/profilebatch.h"

#include "platform/win/profile.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
using testkit::ReadFileBytes;
using testkit::WriteFileBytes;

// One change as WritePrivateProfileString takes it (nullptr: NULL).
struct Change
{
    // A NULL section is refused. A NULL key deletes the section, and a NULL value deletes the key.
    const char* section;
    const char* key;
    const char* value;
};

class ProfileBatchTest : public ::testing::Test
{
protected:
    testkit::TemporaryDirectory directory;
    std::string batchFile = directory / "batch.ini";
    std::string singleFile = directory / "single.ini";
    // Points the registry setting inside the test directory, as in the profile tests.
    testkit::ScopedEnvironment registry{"ROUTERCONFIG_REGISTRY", (directory / "windows/registry").c_str()};

    // Applies the changes to the same start once as a batch and once one at
    // a time; the two files must be equal. Returns the batch's file.
    std::string Compare(const std::string& start, const std::vector<Change>& changes,
                        const std::string& label)
    {
        WriteFileBytes(batchFile, start);
        WriteFileBytes(singleFile, start);
        // A fresh batch per call, so changes never carry over between cases.
        win::ProfileEditBatch batch;
        for (const Change& change : changes)
        {
            batch.WriteString(change.section, change.key, change.value);
            // The single calls' results are not checked; only the resulting bytes are compared.
            WritePrivateProfileString(change.section, change.key, change.value, singleFile.c_str());
        }
        EXPECT_TRUE(batch.Apply(batchFile.c_str())) << label;
        std::string result = ReadFileBytes(batchFile);
        EXPECT_EQ(result, ReadFileBytes(singleFile)) << label;
        return result;
    }
};

struct BatchCase
{
    const char* name;
    const char* start;
    std::vector<Change> changes;
    const char* expected;
};

TEST_F(ProfileBatchTest, GivesTheFileOfTheSameChangesOneAtATime)
{
    // The cases expect the following. A re-added key goes to the section's end. Once the last key
    // is deleted, new keys go after the key before it. A ";k" key reads back as a comment, so b
    // goes ahead of it. "[X]=1" reads back as the header of X, so b lands under it and A's c goes
    // before it. Deleting an empty file's only key leaves "[S]".
    const BatchCase cases[] = {
        {"new section and keys at the end",
         "[A]\r\na=1\r\n",
         {{"B", "x", "1"}, {"b", "y", "2"}, {"A", "c", "3"}},
         "[A]\r\na=1\r\nc=3\r\n[B]\r\nx=1\r\ny=2\r\n"},
        {"a new key goes after the last key, before trailing comments",
         "[A]\r\na=1\r\n; tail\r\n\r\n[B]\r\n",
         {{"A", "b", "2"}},
         "[A]\r\na=1\r\nb=2\r\n; tail\r\n\r\n[B]\r\n"},
        {"deleting the last key moves the insertion point back",
         "[A]\na=1\n; mid\nb=2\n",
         {{"A", "b", nullptr}, {"A", "c", "3"}},
         "[A]\r\na=1\r\nc=3\r\n; mid\r\n"},
        {"a replaced value keeps the key's spelling",
         "[a]\r\nKey = old\r\n",
         {{"A", "KEY", "new"}},
         "[a]\r\nKey=new\r\n"},
        {"the first of two sections and keys is used",
         "[A]\r\nk=1\r\nk=2\r\n[A]\r\nk=3\r\n",
         {{"A", "k", nullptr}, {"A", "j", "4"}},
         "[A]\r\nj=4\r\n[A]\r\nk=3\r\n"},
        {"deleting a section leaves its trailing comments",
         "[A]\r\na=1\r\n;c\r\n[B]\r\nb=2\r\n",
         {{"A", nullptr, nullptr}, {"B", "c", "3"}},
         ";c\r\n[B]\r\nb=2\r\nc=3\r\n"},
        {"a deleted then written key comes back at the end",
         "[A]\r\na=1\r\nb=2\r\n",
         {{"A", "a", nullptr}, {"A", "a", "1"}},
         "[A]\r\nb=2\r\na=1\r\n"},
        {"a key that reads back as a comment",
         "[A]\r\na=1\r\n",
         {{"A", ";k", "1"}, {"A", "b", "2"}},
         "[A]\r\na=1\r\nb=2\r\n;k=1\r\n"},
        {"a key that reads back as a header",
         "[A]\r\na=1\r\n",
         {{"A", "[X]", "1"}, {"X", "b", "2"}, {"A", "c", "3"}},
         "[A]\r\na=1\r\nc=3\r\n[X]=1\r\nb=2\r\n"},
        {"text lines count as the section's content",
         "[A]\r\nplain line\r\n\r\n",
         {{"A", "k", "v"}},
         "[A]\r\nplain line\r\nk=v\r\n\r\n"},
        {"keys before the first section are not in any section",
         "a=1\r\n[A]\r\n",
         {{"A", "a", "2"}},
         "a=1\r\n[A]\r\na=2\r\n"},
        {"an empty file", "", {{"S", "k", "v"}, {"S", "k", nullptr}}, "[S]\r\n"},
    };
    for (const BatchCase& c : cases)
        EXPECT_EQ(Compare(c.start, c.changes, c.name), c.expected) << c.name;
}

TEST_F(ProfileBatchTest, RandomChangeSequencesMatchOneAtATime)
{
    const char* sections[] = {"A", "b", "B", "Files", "View"};
    const char* keys[] = {"k1", "K1", "k2", "10.0.0.1", ";c", "[z]", ""};
    const char* values[] = {"1", "", "x,y", " spaced ", nullptr};
    // A fixed seed replays the same 40 sequences on every run. Every third round starts from an
    // empty file; the others start from mixed line ends, duplicate [A] sections and comments.
    std::mt19937 random(37);
    for (int round = 0; round < 40; ++round)
    {
        std::string start =
            round % 3 == 0 ? "" : "; head\r\n[A]\r\nk1=0\r\n\r\n[B]\nk2=0\n;tail\n[A]\nk1=9\n";
        std::vector<Change> changes;
        int count = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i)
        {
            const char* section = sections[random() % 5];
            // About one change in ten deletes a whole section.
            if (random() % 10 == 0)
                changes.push_back({section, nullptr, nullptr});
            else
                changes.push_back({section, keys[random() % 7], values[random() % 5]});
        }
        Compare(start, changes, "round " + std::to_string(round));
        // Once any expectation has failed, the remaining rounds are skipped.
        if (HasFailure())
            return;
    }
}

TEST_F(ProfileBatchTest, AnInvalidChangeRefusesTheWholeBatch)
{
    WriteFileBytes(batchFile, "[A]\r\na=1\r\n");
    win::ProfileEditBatch batch;
    batch.WriteString("A", "b", "2");
    // Its line break invalidates the batch, so the valid b is not written either.
    batch.WriteString("A", "c", "two\r\nlines");
    EXPECT_FALSE(batch.Apply(batchFile.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(ReadFileBytes(batchFile), "[A]\r\na=1\r\n");

    win::ProfileEditBatch noSection;
    // A key without a section also refuses the batch.
    noSection.WriteString(nullptr, "k", "v");
    EXPECT_FALSE(noSection.Apply(batchFile.c_str()));
}

TEST_F(ProfileBatchTest, AFileWithoutWritePermissionIsLeftAsItWas)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    WriteFileBytes(batchFile, "[A]\r\na=1\r\n");
    ::chmod(batchFile.c_str(), 0444);
    win::ProfileEditBatch batch;
    batch.WriteString("A", "a", "2");
    EXPECT_FALSE(batch.Apply(batchFile.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ReadFileBytes(batchFile), "[A]\r\na=1\r\n");
}

TEST_F(ProfileBatchTest, NoChangeLeavesTheFileAndCreatesNone)
{
    WriteFileBytes(batchFile, "[A]\na=1\n");
    win::ProfileEditBatch batch;
    batch.WriteString("A", "a", "1");
    batch.WriteString("B", "x", nullptr);
    batch.WriteString(nullptr, nullptr, nullptr);
    // The all-NULL change is not counted, while the same-value write and the absent-key delete
    // are.
    EXPECT_EQ(batch.GetCount(), 2);
    EXPECT_TRUE(batch.Apply(batchFile.c_str()));
    // The LF endings remain, so the file was not rewritten.
    EXPECT_EQ(ReadFileBytes(batchFile), "[A]\na=1\n");

    std::string absent = directory / "absent.ini";
    win::ProfileEditBatch removals;
    removals.WriteString("A", "a", nullptr);
    removals.WriteString("A", nullptr, nullptr);
    // Deletions against a missing file succeed and create nothing.
    EXPECT_TRUE(removals.Apply(absent.c_str()));
    EXPECT_FALSE(testkit::FileExists(absent));
}
} // namespace
