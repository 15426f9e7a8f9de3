// Frames, the private directory and named markers.
#include "platform/ipc/tests/peer_process.h"
#include "testing/files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

TEST(FrameTest, FieldsReadBackAndReadsStopAtTheEnd)
{
    ipc::FrameWriter writer;
    writer.PutByte(0xAB);
    writer.PutWord(0x1234);
    writer.PutDword(0xDEADBEEF);
    writer.PutInt64(-2);
    // Built with an explicit length of three so the embedded zero byte is kept; the round trip
    // below shows that texts carry their length instead of ending at a zero.
    writer.PutText(std::string("a\0b", 3));
    // The first seven bytes show the fields packed with no padding and least significant byte
    // first: 0x1234 becomes 34 12 and 0xDEADBEEF becomes EF BE AD DE.
    EXPECT_EQ(writer.Bytes().substr(0, 7), std::string("\xAB\x34\x12\xEF\xBE\xAD\xDE", 7));

    ipc::FrameReader reader(writer.Bytes());
    BYTE byte = 0;
    WORD word = 0;
    DWORD dword = 0;
    std::int64_t wide = 0;
    std::string text;
    // Fields are read back in the order they were written, each read consuming exactly what its
    // matching put produced.
    EXPECT_TRUE(reader.GetByte(byte) && reader.GetWord(word) && reader.GetDword(dword) &&
                reader.GetInt64(wide) && reader.GetText(text));
    EXPECT_EQ(byte, 0xAB);
    EXPECT_EQ(word, 0x1234);
    EXPECT_EQ(dword, 0xDEADBEEFu);
    EXPECT_EQ(wide, -2);
    EXPECT_EQ(text, std::string("a\0b", 3));
    EXPECT_TRUE(reader.AtEnd());
    // Reading past the end fails, and from then on AtEnd is false, so a reader that has failed is
    // never taken for one that was fully consumed.
    EXPECT_FALSE(reader.GetByte(byte));
    EXPECT_FALSE(reader.AtEnd());
}

TEST(FrameTest, TextsLongerThanTheirLimitOrTheFrameFail)
{
    ipc::FrameWriter writer;
    writer.PutText("abcdef");
    std::string text;
    ipc::FrameReader limited(writer.Bytes());
    // The second argument caps the text length: six characters against a limit of five is refused
    // even though the bytes are all there.
    EXPECT_FALSE(limited.GetText(text, 5));
    // Cutting the bytes short leaves a text whose declared length runs past the end of the frame.
    std::string cut = writer.Bytes().substr(0, 7);
    ipc::FrameReader truncated(cut);
    EXPECT_FALSE(truncated.GetText(text));
    // A failed read marks the reader as failed, so a run of reads can be checked once at the end.
    EXPECT_TRUE(truncated.Failed());
}

TEST(RuntimeDirectoryTest, IsPrivateAndAWiderOneIsRefused)
{
    std::string directory;
    ASSERT_TRUE(ipc::GetRuntimeDirectory(directory));
    // The default runtime directory must be readable by its owner only.
    EXPECT_EQ(testkit::FileMode(directory), 0700);

    testkit::TemporaryDirectory other("ipc-wide");
    // Points XDG_RUNTIME_DIR at a fresh directory for this scope; the first lookup succeeds there
    // and leaves its path in directory for the chmod.
    testkit::ScopedEnvironment runtime("XDG_RUNTIME_DIR", other.Path().c_str());
    ASSERT_TRUE(ipc::GetRuntimeDirectory(directory));
    ::chmod(directory.c_str(), 0755);
    // Cleared first so the access-denied error checked below can only come from the refused
    // lookup.
    SetLastError(0);
    EXPECT_FALSE(ipc::GetRuntimeDirectory(directory));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    ipc::Channel channel;
    // Connect fails with the same error, so a widened directory blocks connections as well as
    // lookups.
    EXPECT_EQ(channel.Connect("anything"), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    if (::geteuid() == 0)
    {
        ::chmod(directory.c_str(), 0700);
        // Changing the owner needs root; the mode was restored just before, so only the ownership
        // can make this lookup fail.
        ASSERT_EQ(::chown(directory.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(ipc::GetRuntimeDirectory(directory)) << "another owner";
    }
}

TEST(NamedMarkerTest, HeldOnceAndLeftoversAreTakenOver)
{
    ipc::NamedMarker first;
    ASSERT_EQ(first.Acquire("Orrindel test/marker"), static_cast<DWORD>(ERROR_SUCCESS));
    ipc::NamedMarker second;
    // A second holder in the same process is refused with ERROR_ALREADY_EXISTS while the first one
    // holds the name.
    EXPECT_EQ(second.Acquire("Orrindel test/marker"), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(ipc::NamedMarker::IsHeldElsewhere("Orrindel test/marker"));
    first.Release();
    EXPECT_FALSE(ipc::NamedMarker::IsHeldElsewhere("Orrindel test/marker"));
    // Release frees the name at once, and the object that was refused before can now acquire it.
    EXPECT_EQ(second.Acquire("Orrindel test/marker"), static_cast<DWORD>(ERROR_SUCCESS));

    // A file without a live holder is what a dead process leaves.
    std::string directory;
    ASSERT_TRUE(ipc::GetRuntimeDirectory(directory));
    // Markers are files named m- plus the name in the runtime directory; this one is written with
    // no process holding it.
    testkit::WriteFileBytes(directory + "/m-Leftover", "");
    EXPECT_FALSE(ipc::NamedMarker::IsHeldElsewhere("Leftover"));
    // Asking about a marker that has no live holder deletes its file.
    EXPECT_FALSE(testkit::FileExists(directory + "/m-Leftover"));
    testkit::WriteFileBytes(directory + "/m-Leftover", "");
    ipc::NamedMarker taken;
    // Acquire takes over a leftover file instead of reporting the name as held.
    EXPECT_EQ(taken.Acquire("Leftover"), static_cast<DWORD>(ERROR_SUCCESS));
}

TEST(NamedMarkerTest, FileMappingNamesActAsMarkers)
{
    // INVALID_HANDLE_VALUE asks for a mapping with no file behind it; whether it is new is decided
    // by its name alone.
    HANDLE first = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 128, "Test_Mapping");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    HANDLE second = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 128, "Test_Mapping");
    ASSERT_NE(second, nullptr);
    // The same name while the first is open still returns a handle, and only GetLastError tells
    // that the name existed.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(second);
    CloseHandle(first);
    // Once both handles are closed the name is free again.
    HANDLE third = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 128, "Test_Mapping");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(third);
    // Passing null instead of INVALID_HANDLE_VALUE returns null with ERROR_NOT_SUPPORTED.
    EXPECT_EQ(CreateFileMapping(nullptr, nullptr, PAGE_READWRITE, 0, 128, "x"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
}
