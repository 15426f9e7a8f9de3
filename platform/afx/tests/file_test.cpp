/*
 * Tests of the afx file layer on POSIX. They cover errno-to-cause mapping, CFile I/O and open
 * failures, case-insensitive lookup of backslashed paths, share modes, atomic saves through
 * CAfxSaveFile and AfxWriteFileAtomically, CStdioFile line endings and CMemFile buffers. Most
 * tests run in the FileTest fixture, which creates a private temporary directory in SetUp and
 * deletes it in TearDown. Its helpers read, write, lstat and list that directory, so a test can
 * check both the bytes on disk and that no temporary file is left over. FileCause turns an
 * expected CFileException into a plain cause number.
 */
#include "platform/afx/afx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <thread>
#include <vector>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// A fresh directory per test, removed afterwards.
class FileTest : public ::testing::Test
{
protected:
    // mkdtemp overwrites the XXXXXX in place, so the pattern must be a writable array; if creation
    // fails, the ASSERT ends the test before m_directory is set.
    void SetUp() override
    {
        char pattern[] = "/tmp/afx_file_test_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_directory = pattern;
    }
    // Runs even after a failed test; the single quotes keep the directory one shell argument, and
    // rm -rf also removes any temporary or hidden files a test left behind.
    void TearDown() override { std::system(("rm -rf '" + m_directory + "'").c_str()); }

    // The name is appended unchanged, so tests can pass backslashes or other letter case straight
    // through to afx.
    std::string Path(const std::string& name) const { return m_directory + "/" + name; }

    static std::string Contents(const std::string& path)
    {
        // Binary mode returns CR LF bytes exactly as stored; a missing file yields an empty
        // string. On a FIFO this blocks until the writer closes, which is why the FIFO tests call
        // it on a separate thread.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        // Creates or truncates the file and writes the bytes without any newline translation.
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    static mode_t ModeOf(const std::string& path)
    {
        // lstat rather than stat, so a symlink reports its own type and not its target's; 0 on
        // failure makes every S_IS* check fail for a missing path.
        struct stat info
        {
        };
        return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
    }
    // The names in the directory, so that no temporary file is left behind.
    std::vector<std::string> Entries() const
    {
        // Hidden entries such as a save's dot-prefixed temporary file are listed too, which is how
        // the tests detect leftovers; "." and ".." are skipped.
        std::vector<std::string> names;
        DIR* dir = opendir(m_directory.c_str());
        while (dirent* entry = readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.push_back(entry->d_name);
        closedir(dir);
        // Sorted so comparisons against literal vectors do not depend on readdir order.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Same filter as Entries, but only counts; used where only "one file left" matters.
    int EntryCount() const
    {
        int count = 0;
        DIR* dir = opendir(m_directory.c_str());
        while (dirent* entry = readdir(dir))
        {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                ++count;
        }
        closedir(dir);
        return count;
    }

    // Absolute path of this test's directory, set by SetUp.
    std::string m_directory;
};

// The cause of the CFileException that f throws, -1 when none.
template <class F> int FileCause(F f)
{
    // Only a CFileException pointer is caught; any other exception passes through to the test. A
    // normal return gives -1.
    try
    {
        f();
    }
    catch (CFileException* e)
    {
        const int cause = e->m_cause;
        // m_cause is copied before Delete frees the exception.
        e->Delete();
        return cause;
    }
    return -1;
}

} // namespace

// Both mapping functions must agree on every row. Codes with no specific meaning, such as EINVAL
// and EPIPE, fall to generic, and 0 maps to none.
TEST(FileExceptionTest, CausesFromErrno)
{
    struct Case
    {
        int error;
        int cause;
    };
    const Case cases[] = {
        {0, CFileException::none},
        {ENOENT, CFileException::fileNotFound},
        {ENOTDIR, CFileException::badPath},
        {ENAMETOOLONG, CFileException::badPath},
        {ELOOP, CFileException::badPath},
        {EMFILE, CFileException::tooManyOpenFiles},
        {ENFILE, CFileException::tooManyOpenFiles},
        {EACCES, CFileException::accessDenied},
        {EPERM, CFileException::accessDenied},
        {EROFS, CFileException::accessDenied},
        {EISDIR, CFileException::accessDenied},
        {EEXIST, CFileException::accessDenied},
        {EBADF, CFileException::invalidFile},
        {EMLINK, CFileException::directoryFull},
        {ESPIPE, CFileException::badSeek},
        {EIO, CFileException::hardIO},
        {EBUSY, CFileException::sharingViolation},
        {ETXTBSY, CFileException::sharingViolation},
        {EAGAIN, CFileException::lockViolation},
        {ENOLCK, CFileException::lockViolation},
        {ENOSPC, CFileException::diskFull},
        {EDQUOT, CFileException::diskFull},
        {EINVAL, CFileException::generic},
        {EPIPE, CFileException::generic},
    };
    for (const Case& c : cases)
    {
        // Streaming the errno value labels any failing row.
        EXPECT_EQ(c.cause, CFileException::OsErrorToException(c.error)) << c.error;
        EXPECT_EQ(c.cause, CFileException::ErrnoToException(c.error)) << c.error;
    }
    try
    {
        // The thrown exception carries the cause, the raw errno in m_lOsError and the file name as
        // given.
        CFileException::ThrowErrno(ENOENT, "missing.txt");
    }
    catch (CFileException* e)
    {
        EXPECT_EQ(CFileException::fileNotFound, e->m_cause);
        EXPECT_EQ(ENOENT, e->m_lOsError);
        EXPECT_EQ(CString("missing.txt"), e->m_strFileName);
        e->Delete();
    }
}

// Sequence: write 11 bytes, then seek and read around them, truncate to 5, and finally reopen with
// and without modeNoTruncate.
TEST_F(FileTest, ReadWriteSeekLength)
{
    const std::string path = Path("data.bin");
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
        file.Write("hello world", 11);
        EXPECT_EQ(11u, file.GetLength());
        EXPECT_EQ(11u, file.GetPosition());
        // Seek returns the new absolute position.
        EXPECT_EQ(6u, file.Seek(6, CFile::begin));
        char buffer[16] = {};
        // 16 bytes asked for at position 6 of 11 gives 5; the zeroed buffer keeps "world"
        // NUL-terminated.
        EXPECT_EQ(5u, file.Read(buffer, sizeof buffer)); // short at the end
        EXPECT_STREQ("world", buffer);
        // Reading at end of file returns 0 rather than throwing.
        EXPECT_EQ(0u, file.Read(buffer, 4));
        // From end: 11 - 2 = 9. The next seek is relative to 9: 9 - 5 = 4.
        EXPECT_EQ(9u, file.Seek(-2, CFile::end));
        EXPECT_EQ(4u, file.Seek(-5, CFile::current));
        file.SeekToBegin();
        EXPECT_EQ(11u, file.SeekToEnd());
        // Truncates the content to "hello", which the later Contents check confirms.
        file.SetLength(5);
        EXPECT_EQ(5u, file.GetLength());
        // A negative absolute position is reported as badSeek instead of being clamped.
        EXPECT_EQ(CFileException::badSeek, FileCause([&] { file.Seek(-100, CFile::begin); }));
        EXPECT_EQ(CString("data.bin"), file.GetFileName());
        // The title is the file name without its extension; GetFilePath returns the path as
        // opened.
        EXPECT_EQ(CString("data"), file.GetFileTitle());
        EXPECT_EQ(CString(path.c_str()), file.GetFilePath());
        file.Flush();
        file.Close();
    }
    EXPECT_EQ("hello", Contents(path));

    // modeNoTruncate keeps the content; modeCreate alone empties the file.
    {
        // modeNoTruncate keeps the 5 bytes left by SetLength.
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        EXPECT_EQ(5u, file.GetLength());
    }
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(0u, file.GetLength());
    }
}

TEST_F(FileTest, OpenFailures)
{
    // Open reports errors through the CFileException argument and returns FALSE, where the
    // constructor throws.
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(Path("missing.txt").c_str(), CFile::modeRead, &error));
    EXPECT_EQ(CFileException::fileNotFound, error.m_cause);
    EXPECT_EQ(ENOENT, error.m_lOsError);
    EXPECT_EQ(CString(Path("missing.txt").c_str()), error.m_strFileName);
    // A failed Open leaves the handle at hFileNull.
    EXPECT_EQ(CFile::hFileNull, file.m_hFile);

    WriteFile(Path("plain"), "x");
    // A path through a regular file fails with ENOTDIR, which maps to badPath.
    EXPECT_FALSE(file.Open(Path("plain/inner.txt").c_str(), CFile::modeRead, &error));
    EXPECT_EQ(CFileException::badPath, error.m_cause);
    // Opening the directory itself for reading is reported as accessDenied.
    EXPECT_FALSE(file.Open(m_directory.c_str(), CFile::modeRead, &error));
    EXPECT_EQ(CFileException::accessDenied, error.m_cause);
    // modeCreate does not create missing parent directories, so this is fileNotFound.
    EXPECT_FALSE(file.Open(Path("a/b/c.txt").c_str(), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(CFileException::fileNotFound, error.m_cause);

    // The constructor throws instead.
    EXPECT_EQ(CFileException::fileNotFound,
              FileCause([&] { CFile missing(Path("missing.txt").c_str(), CFile::modeRead); }));
}

TEST_F(FileTest, BackslashesAndCaseInsensitiveLookUp)
{
    // On-disk names use mixed case; the look-ups below spell them differently.
    ASSERT_EQ(0, mkdir(Path("Data").c_str(), 0755));
    ASSERT_EQ(0, mkdir(Path("Data/Sub").c_str(), 0755));
    WriteFile(Path("Data/Sub/File.TXT"), "content");

    // Backslashes become slashes, and each existing component is matched regardless of case; the
    // result carries the on-disk spelling.
    EXPECT_EQ(CString(Path("Data/Sub/File.TXT").c_str()),
              AfxResolvePath(Path("data\\SUB\\file.txt").c_str()));
    // A name that does not exist keeps its own case below the found directories.
    EXPECT_EQ(CString(Path("Data/Sub/New.txt").c_str()), AfxResolvePath(Path("DATA/sub/New.txt").c_str()));
    // Matching stops at the first component that does not exist ("none"); it and everything after
    // it keep the caller's case.
    EXPECT_EQ(CString(Path("Data/none/x").c_str()), AfxResolvePath(Path("data/none/x").c_str()));
    // Only separators change here; a relative path stays relative.
    EXPECT_EQ(CString("relative/x"), AfxNormalizePath("relative\\x"));

    // CFile resolves the mixed-case, backslashed path the same way and reads the 7 bytes.
    CFile file(Path("DATA\\sub\\FILE.txt").c_str(), CFile::modeRead);
    char buffer[8] = {};
    EXPECT_EQ(7u, file.Read(buffer, 7));
    EXPECT_STREQ("content", buffer);
    file.Close();

    // Creating through a differently cased directory lands in the existing one.
    {
        // Without resolution this would fail or create a new "data/SUB" tree; the access check
        // confirms the existing Data/Sub was used.
        CFile created(Path("data/SUB/made.txt").c_str(), CFile::modeCreate | CFile::modeWrite);
    }
    EXPECT_EQ(0, access(Path("Data/Sub/made.txt").c_str(), F_OK));

    EXPECT_EQ(0, AfxComparePath(Path("data/sub/file.txt").c_str(), Path("Data/Sub/File.TXT").c_str()));
    // Neither path exists on disk, yet they still compare equal, so letter case is ignored beyond
    // existing components too.
    EXPECT_EQ(0, AfxComparePath(Path("x/NEW").c_str(), Path("X/new").c_str()));
    EXPECT_NE(0, AfxComparePath(Path("Data/Sub/File.TXT").c_str(), Path("Data/Sub/made.txt").c_str()));

    CFileStatus status{};
    // m_szFullName holds the on-disk spelling, and GetStatus returns FALSE for a missing file
    // instead of throwing.
    EXPECT_TRUE(CFile::GetStatus(Path("data/sub/file.txt").c_str(), status));
    EXPECT_EQ(7u, status.m_size);
    EXPECT_STREQ(Path("Data/Sub/File.TXT").c_str(), status.m_szFullName);
    EXPECT_FALSE(CFile::GetStatus(Path("nothing").c_str(), status));

    // String helpers: name, title without extension, and directory part.
    EXPECT_EQ(CString("b.txt"), AfxGetFileName("/a/b.txt"));
    EXPECT_EQ(CString("b"), AfxGetFileTitle("/a/b.txt"));
    EXPECT_EQ(CString("/a"), AfxGetDirectory("/a/b.txt"));
    // "." is dropped and "b/.." cancels out, giving "/a/c".
    EXPECT_EQ(CString("/a/c"), AfxFullPath("/a/./b/../c"));
}

TEST_F(FileTest, RenameRemoveAndStatus)
{
    WriteFile(Path("one"), "1");
    WriteFile(Path("two"), "2");
    // Unlike plain rename(2), renaming onto an existing file is refused with accessDenied, and
    // both files keep their contents.
    EXPECT_EQ(CFileException::accessDenied,
              FileCause([&] { CFile::Rename(Path("one").c_str(), Path("two").c_str()); }));
    // The source is found case-insensitively ("ONE" names "one").
    CFile::Rename(Path("ONE").c_str(), Path("three").c_str());
    EXPECT_EQ("1", Contents(Path("three")));
    // Remove also resolves case; a second Remove of the same file then reports fileNotFound.
    CFile::Remove(Path("Three").c_str());
    EXPECT_NE(0, access(Path("three").c_str(), F_OK));
    EXPECT_EQ(CFileException::fileNotFound, FileCause([&] { CFile::Remove(Path("three").c_str()); }));

    CFileStatus status{};
    ASSERT_TRUE(CFile::GetStatus(Path("two").c_str(), status));
    // SetStatus applies the modification and access times and the readOnly attribute, which
    // GetStatus reads back.
    status.m_mtime = CTime(1000000000);
    status.m_atime = CTime(1000000000);
    status.m_attribute = CFile::readOnly;
    CFile::SetStatus(Path("two").c_str(), status);
    ASSERT_TRUE(CFile::GetStatus(Path("two").c_str(), status));
    EXPECT_EQ(1000000000, status.m_mtime.GetTime());
    EXPECT_TRUE(status.m_attribute & CFile::readOnly);
    EXPECT_FALSE(status.m_attribute & CFile::directory);
}

TEST_F(FileTest, ShareModes)
{
    const std::string path = Path("shared.txt");
    WriteFile(path, "data");
    {
        // This reader denies writers but admits other readers.
        CFile reader(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
        // Another reader may join; a writer may not.
        CFile second(path.c_str(), CFile::modeRead | CFile::shareDenyNone);
        // A writer is refused even though it denies nothing itself, because the open reader denies
        // writing.
        EXPECT_EQ(CFileException::sharingViolation,
                  FileCause([&] { CFile writer(path.c_str(), CFile::modeWrite | CFile::shareDenyNone); }));
        // Refused opens leave the file as it was.
        EXPECT_EQ(CFileException::sharingViolation,
                  FileCause(
                      [&] {
                          // The modeCreate open is refused before any truncation, so "data"
                          // survives.
                          CFile writer(path.c_str(),
                                       CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone);
                      }));
        EXPECT_EQ("data", Contents(path));
    }
    {
        // No share flags: exclusive, as the class library maps them.
        CFile exclusive(path.c_str(), CFile::modeRead);
        // An open with no share flags is exclusive, so even a reader that denies nothing is
        // refused.
        EXPECT_EQ(CFileException::sharingViolation,
                  FileCause([&] { CFile other(path.c_str(), CFile::modeRead | CFile::shareDenyNone); }));
    }
    {
        // A writer that shares everything is open for the rest of this block.
        CFile writer(path.c_str(), CFile::modeWrite | CFile::shareDenyNone);
        // A reader that denies writing cannot open while a writer has the file.
        EXPECT_EQ(CFileException::sharingViolation,
                  FileCause([&] { CFile reader(path.c_str(), CFile::modeRead | CFile::shareDenyWrite); }));
        // A reader that denies nothing may join while the writer is open.
        CFile reader(path.c_str(), CFile::modeRead | CFile::shareDenyNone);
    }
    // Everything closed: any open works again.
    CFile again(path.c_str(), CFile::modeReadWrite | CFile::shareExclusive);
}

TEST_F(FileTest, AtomicReplace)
{
    const std::string path = Path("doc.wdl");
    WriteFile(path, "old");
    chmod(path.c_str(), 0640);
    {
        // With modeAtomicReplace, writes go elsewhere until Close; the target keeps its old bytes
        // meanwhile.
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::modeAtomicReplace);
        file.Write("new content", 11);
        EXPECT_EQ("old", Contents(path)); // untouched until Close
        file.Close();
    }
    EXPECT_EQ("new content", Contents(path));
    struct stat info
    {
    };
    ASSERT_EQ(0, stat(path.c_str(), &info));
    // The replaced file keeps the 0640 mode of the file it replaced.
    EXPECT_EQ(0640u, info.st_mode & 0777); // a replaced file keeps its mode
    // One entry means no temporary file was left beside the target.
    EXPECT_EQ(1, EntryCount());

    // Destroyed without Close (a failed save): the old file stays.
    try
    {
        // The exception destroys the file without Close, so the partial write is discarded, and no
        // temporary file stays.
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::modeAtomicReplace);
        file.Write("partial", 7);
        AfxThrowUserException();
    }
    catch (CException* e)
    {
        e->Delete();
    }
    EXPECT_EQ("new content", Contents(path));
    EXPECT_EQ(1, EntryCount());

    // Owner-only files, text mode through CStdioFile, appending to the old content.
    {
        // modeNoTruncate starts from the old content, so SeekToEnd appends. modeOwnerOnly yields
        // 0600, and typeText writes each "\n" as "\r\n".
        CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite |
                                          CFile::modeAtomicReplace | CFile::modeOwnerOnly | CFile::typeText);
        file.SeekToEnd();
        file.WriteString("\nline\n");
        file.Close();
    }
    // The old "new content" had no newline, so the result is "new content" + "\r\nline\r\n".
    EXPECT_EQ("new content\r\nline\r\n", Contents(path));
    ASSERT_EQ(0, stat(path.c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777);

    // Returns 0 on success and an errno value on failure.
    EXPECT_EQ(0, AfxWriteFileAtomically(path.c_str(), "bytes", 5, TRUE));
    EXPECT_EQ("bytes", Contents(path));
    // A missing parent directory gives ENOENT and creates nothing in the test directory.
    EXPECT_EQ(ENOENT, AfxWriteFileAtomically(Path("no/such/dir/file").c_str(), "x", 1));
    EXPECT_EQ(1, EntryCount());
}

TEST_F(FileTest, StdioTextModeWritesCrLf)
{
    const std::string path = Path("text.txt");
    {
        CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        // Each "\n" becomes "\r\n"; the unterminated "no end" gets no line ending added, and raw
        // Write is translated too.
        file.WriteString("first\nsecond\n");
        file.WriteString("no end");
        file.Write("\nraw\n", 5);
    }
    EXPECT_EQ("first\r\nsecond\r\nno end\r\nraw\r\n", Contents(path));
    {
        // Text is the default mode.
        CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        // No type flag: the output shows text translation.
        file.WriteString("a\n");
    }
    EXPECT_EQ("a\r\n", Contents(path));
    {
        CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        // Binary mode writes bytes as given, so an existing "\r\n" is not doubled.
        file.WriteString("a\nb\r\n");
    }
    EXPECT_EQ("a\nb\r\n", Contents(path));
}

TEST_F(FileTest, StdioReadsLfAndCrLfAlike)
{
    const std::string path = Path("lines.txt");
    // Mixes CRLF, LF, blank lines, a lone CR inside a line, and a final line without a terminator.
    WriteFile(path, "one\r\ntwo\nthree\r\n\r\n\nlone\rcr\nlast");
    {
        CStdioFile file(path.c_str(), CFile::modeRead | CFile::typeText);
        // CRLF and LF both end a line; a lone CR stays inside the line; "last" is returned
        // although no newline follows.
        const char* expected[] = {"one", "two", "three", "", "", "lone\rcr", "last"};
        CString line;
        for (const char* text : expected)
        {
            ASSERT_TRUE(file.ReadString(line));
            EXPECT_EQ(CString(text), line);
        }
        // At end of file ReadString returns FALSE and leaves the line empty.
        EXPECT_FALSE(file.ReadString(line));
        EXPECT_TRUE(line.IsEmpty());
    }
    {
        CStdioFile file(path.c_str(), CFile::modeRead | CFile::typeBinary);
        CString line;
        ASSERT_TRUE(file.ReadString(line));
        // Binary mode keeps the CR before the LF.
        EXPECT_EQ(CString("one\r"), line);
    }
    {
        CStdioFile file(path.c_str(), CFile::modeRead);
        char buffer[5];
        // The buffer overload keeps the newline, with CRLF delivered as "\n"; it stores at most
        // size - 1 = 4 characters plus NUL.
        EXPECT_STREQ("one\n", file.ReadString(buffer, sizeof buffer));
        EXPECT_STREQ("two\n", file.ReadString(buffer, sizeof buffer));
        // "three\r\n" does not fit in 4 characters, so "thre" is returned and reading resumes at
        // "e".
        EXPECT_STREQ("thre", file.ReadString(buffer, sizeof buffer));
        char bytes[4];
        EXPECT_EQ(4u, file.Read(bytes, 4));
        // Raw Read in text mode also translates: "e\r\n\r\n\n" yields "e\n\n\n" in the first 4
        // bytes.
        EXPECT_EQ(std::string("e\n\n\n"), std::string(bytes, 4));
    }
    WriteFile(path, "");
    CStdioFile empty(path.c_str(), CFile::modeRead);
    CString line;
    // An empty file gives FALSE from the CString overload and nullptr from the buffer overload.
    EXPECT_FALSE(empty.ReadString(line));
    char buffer[4];
    EXPECT_EQ(nullptr, empty.ReadString(buffer, sizeof buffer));
}

TEST(MemFileTest, GrowsReadsShortAndSeeks)
{
    // Grow size 4; writing 6 bytes forces the buffer to grow.
    CMemFile file(4);
    file.Write("abcdef", 6);
    EXPECT_EQ(6u, file.GetLength());
    file.SeekToBegin();
    char buffer[10] = {};
    // Asking for 10 bytes returns the 6 present.
    EXPECT_EQ(6u, file.Read(buffer, sizeof buffer));
    EXPECT_STREQ("abcdef", buffer);
    EXPECT_EQ(0u, file.Read(buffer, 1));
    // Writing past the end fills the gap with zero bytes.
    file.Seek(8, CFile::begin);
    // Seeking to 8 on a 6-byte file and writing 1 byte makes the length 9, with bytes 6 and 7
    // zero.
    file.Write("z", 1);
    EXPECT_EQ(9u, file.GetLength());
    file.Seek(6, CFile::begin);
    EXPECT_EQ(3u, file.Read(buffer, 3));
    EXPECT_EQ(std::string("\0\0z", 3), std::string(buffer, 3));
    // The inner catch checks the cause and deletes the exception, then throws an int, so
    // EXPECT_THROW confirms a CFileException pointer was thrown.
    EXPECT_THROW(
        {
            try
            {
                file.Seek(-1, CFile::begin);
            }
            catch (CFileException* e)
            {
                EXPECT_EQ(CFileException::badSeek, e->m_cause);
                e->Delete();
                throw 1;
            }
        },
        int);
    // Shrinking to 2 also pulls the position back from 9 to 2.
    file.SetLength(2);
    EXPECT_EQ(2u, file.GetLength());
    EXPECT_EQ(2u, file.GetPosition());
    const UINT length = static_cast<UINT>(file.GetLength());
    // Detach hands the buffer to the caller, who frees it with std::free; the file is empty
    // afterwards.
    BYTE* data = file.Detach();
    EXPECT_EQ(0, std::memcmp(data, "ab", length));
    std::free(data);
    EXPECT_EQ(0u, file.GetLength());
}

TEST(MemFileTest, AttachedBuffers)
{
    BYTE fixed[4] = {'w', 'x', 'y', 'z'};
    {
        // With no grow size, all 4 bytes count as content and the file cannot grow.
        CMemFile file(fixed, sizeof fixed);
        EXPECT_EQ(4u, file.GetLength()); // the whole buffer is the file
        file.Write("ab", 2);
        EXPECT_THROW(
            {
                try
                {
                    // At position 2, 3 more bytes would need 5, so a CMemoryException is thrown.
                    file.Write("cde", 3);
                }
                catch (CMemoryException* e)
                {
                    e->Delete();
                    throw 1;
                }
            },
            int);
    }
    // Writes went straight into the caller's array.
    EXPECT_EQ('a', fixed[0]);
    {
        // With a grow size the file starts empty and moves to its own memory.
        CMemFile file(fixed, sizeof fixed, 16);
        // With a grow size, the attached buffer starts as an empty file.
        EXPECT_EQ(0u, file.GetLength());
        file.Write("01", 2);
        // 2 + 8 = 10 bytes exceed the 4-byte array, so the content moves to the file's own memory.
        file.Write("23456789", 8);
        EXPECT_EQ(10u, file.GetLength());
        file.SeekToBegin();
        char buffer[10];
        EXPECT_EQ(10u, file.Read(buffer, 10));
        EXPECT_EQ(0, std::memcmp(buffer, "0123456789", 10));
    }
    // The caller's buffer took the writes while they fitted.
    EXPECT_EQ(0, std::memcmp(fixed, "01yz", 4));
}

// ---- Saving over every kind of target: what each leaves on disk

TEST_F(FileTest, EachKindOfTargetIsWrittenAndKeepsWhatItIs)
{
    // One save target per case: how to build it, the errno the save should return, and the state
    // to check afterwards.
    struct Case
    {
        const char* name;
        std::function<void()> prepare; // makes the target "out"
        int error;                     // of the save
        std::function<void()> check;   // what is left on disk
    };
    const Case cases[] = {
        {"new file", [] {}, 0,
         [this]
         {
             EXPECT_EQ("saved", Contents(Path("out")));
             EXPECT_TRUE(S_ISREG(ModeOf(Path("out"))));
             EXPECT_EQ(std::vector<std::string>{"out"}, Entries());
         }},
        {"regular file", [this] { WriteFile(Path("out"), "old and longer"); }, 0,
         [this]
         {
             EXPECT_EQ("saved", Contents(Path("out")));
             EXPECT_EQ(std::vector<std::string>{"out"}, Entries());
         }},
        {"symlink to a file",
         [this]
         {
             mkdir(Path("elsewhere").c_str(), 0700);
             WriteFile(Path("elsewhere/real"), "old");
             // The relative link target is resolved from the test directory; the save writes
             // through to elsewhere/real and leaves the link itself in place.
             ASSERT_EQ(0, symlink("elsewhere/real", Path("out").c_str()));
         },
         0,
         [this]
         {
             EXPECT_TRUE(S_ISLNK(ModeOf(Path("out"))));
             EXPECT_EQ("saved", Contents(Path("elsewhere/real")));
             EXPECT_EQ((std::vector<std::string>{"elsewhere", "out"}), Entries());
         }},
        {"link to a link to a name not yet there",
         [this]
         {
             // A chain out -> middle -> final in which final does not yet exist; the save creates
             // final and keeps both links.
             ASSERT_EQ(0, symlink("middle", Path("out").c_str()));
             ASSERT_EQ(0, symlink(Path("final").c_str(), Path("middle").c_str()));
         },
         0,
         [this]
         {
             EXPECT_TRUE(S_ISLNK(ModeOf(Path("out"))));
             EXPECT_TRUE(S_ISLNK(ModeOf(Path("middle"))));
             EXPECT_EQ("saved", Contents(Path("final")));
         }},
        {"/dev/null", [this] { ASSERT_EQ(0, symlink("/dev/null", Path("out").c_str())); }, 0,
         [this]
         {
             // The link survives and /dev/null is still a character device; no temporary file was
             // left.
             EXPECT_TRUE(S_ISLNK(ModeOf(Path("out"))));
             EXPECT_TRUE(S_ISCHR(ModeOf("/dev/null")));
             EXPECT_EQ(std::vector<std::string>{"out"}, Entries());
         }},
        {"directory", [this] { mkdir(Path("out").c_str(), 0700); }, EISDIR,
         [this]
         {
             // A directory target fails with EISDIR and is left as a directory.
             EXPECT_TRUE(S_ISDIR(ModeOf(Path("out"))));
             EXPECT_EQ(std::vector<std::string>{"out"}, Entries());
         }},
        {"file without write permission",
         [this]
         {
             WriteFile(Path("out"), "kept");
             // Mode 0444: an ordinary user gets EACCES and the old bytes stay; root bypasses the
             // mode, so success is expected for root.
             chmod(Path("out").c_str(), 0444);
         },
         geteuid() == 0 ? 0 : EACCES,
         [this]
         {
             if (geteuid() != 0) // root may write anything
             {
                 EXPECT_EQ("kept", Contents(Path("out")));
             }
             EXPECT_EQ(std::vector<std::string>{"out"}, Entries());
         }},
        {"missing directory", [] {}, ENOENT, [this] { EXPECT_TRUE(Entries().empty()); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clears the directory between cases, including dot-prefixed names, so one case's
        // leftovers cannot affect the next.
        std::system(("rm -rf '" + m_directory + "'/* '" + m_directory + "'/.??*").c_str());
        c.prepare();
        // Only this case saves into a parent directory that does not exist.
        const std::string target =
            std::string(c.name) == "missing directory" ? Path("no/such/out") : Path("out");
        EXPECT_EQ(c.error, AfxWriteFileAtomically(target.c_str(), "saved", 5));
        c.check();
    }
}

TEST_F(FileTest, FifoWithAReaderIsWrittenDirectly)
{
    const std::string fifo = Path("pipe");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    std::string received;
    // The reader must already be opening the FIFO, or opening it for writing would block with no
    // reader.
    std::thread reader([&] { received = Contents(fifo); });
    // The FIFO is written through, not replaced by a regular file.
    EXPECT_EQ(0, AfxWriteFileAtomically(fifo.c_str(), "through the pipe", 16));
    reader.join();
    EXPECT_EQ("through the pipe", received);
    EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
    EXPECT_EQ(std::vector<std::string>{"pipe"}, Entries());
}

TEST_F(FileTest, DescriptorNamesWriteToTheOpenFile)
{
    // As "program /dev/stdout >> file" does: the file the descriptor has open
    // gets the bytes after what it holds, and stays the same file.
    const std::string file = Path("redirected");
    WriteFile(file, "before;");
    struct stat before
    {
    };
    ASSERT_EQ(0, stat(file.c_str(), &before));
    // An O_APPEND descriptor, named below through /dev/fd, plays the redirected output.
    const int fd = open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::string name = "/dev/fd/" + std::to_string(fd);
    // Bytes go to the file the descriptor has open, after its existing content.
    EXPECT_EQ(0, AfxWriteFileAtomically(name.c_str(), "saved", 5));
    close(fd);
    EXPECT_EQ("before;saved", Contents(file));
    struct stat after
    {
    };
    ASSERT_EQ(0, stat(file.c_str(), &after));
    // Same inode: the file was written in place, not renamed over.
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(std::vector<std::string>{"redirected"}, Entries());

    // A pipe behind the descriptor.
    int pipeEnds[2];
    // Writing through /proc/self/fd reaches the pipe; the read end then returns exactly the 5
    // bytes.
    ASSERT_EQ(0, pipe2(pipeEnds, O_CLOEXEC));
    EXPECT_EQ(0,
              AfxWriteFileAtomically(("/proc/self/fd/" + std::to_string(pipeEnds[1])).c_str(), "piped", 5));
    close(pipeEnds[1]);
    char buffer[16] = {};
    EXPECT_EQ(5, read(pipeEnds[0], buffer, sizeof buffer));
    close(pipeEnds[0]);
    EXPECT_STREQ("piped", buffer);
}

TEST_F(FileTest, PermissionsOfNewAndReplacedFiles)
{
    struct Case
    {
        bool exists;
        BOOL ownerOnly;
        BOOL keepReplacedMode;
        mode_t expected;
    };
    // A fixed umask of 022 makes the expected modes predictable; the old mask is restored after
    // the loop.
    const mode_t umaskNow = umask(022);
    // New file: 0666 & ~022 = 0644, or 0600 with ownerOnly. An existing 0640 file keeps 0640
    // unless ownerOnly forces 0600; keepReplacedMode then restores 0640.
    const Case cases[] = {
        {false, FALSE, FALSE, 0644}, {false, TRUE, FALSE, 0600}, {false, TRUE, TRUE, 0600},
        {true, FALSE, FALSE, 0640},  {true, TRUE, FALSE, 0600},  {true, TRUE, TRUE, 0640},
    };
    for (const Case& c : cases)
    {
        const std::string path = Path("mode");
        unlink(path.c_str());
        if (c.exists)
        {
            WriteFile(path, "old");
            chmod(path.c_str(), 0640);
        }
        CAfxSaveFile save;
        ASSERT_EQ(0, save.Open(path.c_str(), c.ownerOnly, c.keepReplacedMode));
        // A regular-file target is saved through a temporary file, not written directly.
        EXPECT_FALSE(save.IsDirect());
        EXPECT_EQ(1, write(save.GetDescriptor(), "x", 1));
        EXPECT_EQ(0, save.Commit());
        // Masking with 07777 also compares the setuid, setgid and sticky bits.
        EXPECT_EQ(c.expected, ModeOf(path) & 07777) << c.exists << c.ownerOnly << c.keepReplacedMode;
    }
    umask(umaskNow);
}

TEST_F(FileTest, DiscardedSaveLeavesThePreviousFile)
{
    const std::string path = Path("doc");
    WriteFile(path, "previous");
    {
        CAfxSaveFile save;
        ASSERT_EQ(0, save.Open(path.c_str(), FALSE));
        // GetTargetName returns the path that Open was given.
        EXPECT_EQ(path, std::string(save.GetTargetName()));
        EXPECT_EQ(3, write(save.GetDescriptor(), "new", 3));
        EXPECT_EQ("previous", Contents(path)); // untouched until Commit
    }
    // Destroyed without Commit: the previous content stays and no temporary file is left.
    EXPECT_EQ("previous", Contents(path));
    EXPECT_EQ(std::vector<std::string>{"doc"}, Entries());

    CAfxSaveFile unopened;
    // Commit before any Open gives EBADF, and an empty path gives ENOENT.
    EXPECT_EQ(EBADF, unopened.Commit());
    EXPECT_EQ(ENOENT, unopened.Open("", FALSE));
}

// A writer killed in the middle of a save leaves its temporary file; the next
// save into the directory removes it. Files of a live process, of another
// program or of no save at all stay.
TEST_F(FileTest, ASaveRemovesTheTemporaryFilesOfDeadWriters)
{
    const std::string path = Path("image.cfg");
    WriteFile(path, "previous");

    // A writer killed with its save open.
    int ready[2];
    ASSERT_EQ(0, pipe(ready));
    // The child opens a save, reports 'y' or 'n' through the pipe, writes partial data and waits
    // to be killed; _exit skips the test framework's exit handlers.
    const pid_t writer = fork();
    ASSERT_LE(0, writer);
    if (writer == 0)
    {
        CAfxSaveFile save;
        const char opened = save.Open(path.c_str(), TRUE) == 0 ? 'y' : 'n';
        if (write(ready[1], &opened, 1) != 1 || write(save.GetDescriptor(), "partial", 7) != 7)
            _exit(1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char opened = 'n';
    // Waiting for this byte ensures the child's save is open before it is killed.
    ASSERT_EQ(1, read(ready[0], &opened, 1));
    close(ready[0]);
    ASSERT_EQ('y', opened);
    // SIGKILL runs no destructors, so the child's temporary file stays on disk.
    kill(writer, SIGKILL);
    ASSERT_EQ(writer, waitpid(writer, nullptr, 0));
    const std::vector<std::string> left = Entries();
    ASSERT_EQ(2u, left.size()) << "the killed writer's temporary file";
    const std::string program = program_invocation_short_name;
    // Entries are sorted, so the temporary file may come before or after image.cfg.
    const std::string stale = left[0] == "image.cfg" ? left[1] : left[0];
    // The temporary name is "." + target + "." + program + "." + pid + "." + suffix.
    EXPECT_EQ(0u, stale.find(".image.cfg." + program + "." + std::to_string(writer) + "."));

    // Left alone: a live process's (the parent's), another program's, a name
    // that only looks like one.
    const std::vector<std::string> kept = {
        ".image.cfg." + program + "." + std::to_string(getppid()) + ".AbC123",
        ".image.cfg.otherprogram." + std::to_string(writer) + ".AbC123",
        ".image.cfg." + program + ".12x4.AbC123",
        "notes.txt",
    };
    // These decoys name a live process (this test's parent), another program, a non-numeric pid,
    // and an unrelated file.
    for (const std::string& name : kept)
        WriteFile(Path(name), "x");

    CAfxSaveFile save;
    // This save removes only the dead writer's temporary file; all the decoys must remain.
    ASSERT_EQ(0, save.Open(path.c_str(), TRUE));
    EXPECT_EQ(3, write(save.GetDescriptor(), "new", 3));
    EXPECT_EQ(0, save.Commit());
    EXPECT_EQ("new", Contents(path));
    std::vector<std::string> expected = kept;
    expected.push_back("image.cfg");
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> now = Entries();
    std::sort(now.begin(), now.end());
    EXPECT_EQ(expected, now);
}

TEST_F(FileTest, CFileOverAFifoNeitherHangsNorReplacesIt)
{
    const std::string fifo = Path("pipe");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    std::string received;
    // The reader starts first so that opening the FIFO for writing can complete.
    std::thread reader([&] { received = Contents(fifo); });
    {
        // Even with modeCreate and modeAtomicReplace, the data goes through the FIFO; it is not
        // replaced and the test does not hang.
        CFile file(fifo.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::modeAtomicReplace);
        file.Write("image", 5);
        file.Close();
    }
    reader.join();
    EXPECT_EQ("image", received);
    EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
}
