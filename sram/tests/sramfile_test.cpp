// The configuration image: framing, record order and numbering, reading,
// printing and writing, and what the reader does with damaged files.
#include "sram/tests/sramtest.h"

using namespace sramtest;

namespace
{
// Eight bytes that close every image. The tests below treat the first six as the marker's header,
// which ends the walk, and the last two as closing bytes. Anything after all eight is counted as
// trailing bytes.
const std::string kEndMarker = Bytes({0, 0, 0xFF, 0xFF, 0, 0, 0, 0});

std::string Magic(DWORD magic)
{
    // Emits the magic number most significant byte first. Images use this order even under a
    // little-endian model, since only record bodies follow the model's byte order.
    return Bytes({static_cast<int>(magic >> 24), static_cast<int>((magic >> 16) & 0xFF),
                  static_cast<int>((magic >> 8) & 0xFF), static_cast<int>(magic & 0xFF)});
}

// A record of an unclaimed block whose body is one byte.
CSRAMRecord* Marked(BYTE block, BYTE record, BYTE mark, WORD instance = 1)
{
    // The probe's callback is used both to write and to read its body: one unsigned byte holding
    // mark. The block numbers used with it are ones no standard record claims, so reading them
    // back gives unknown records.
    auto* probe = new ProbeRecord(block, record,
                                  [mark](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w)
                                  {
                                      // A local copy gives the call a modifiable value, because a
                                      // by-value capture is const inside a lambda that is not
                                      // mutable.
                                      BYTE value = mark;
                                      r.process_unsb(a, w, o, value);
                                  });
    // Must be set before AddRecord, which files the record under block, record and instance as
    // they stand.
    probe->SetInstanceNum(instance);
    return probe;
}

// The one-byte body of a record (an unknown record after reading).
int MarkOf(const CSRAMRecord* record)
{
    // Gives -1 unless the record was read back as an unknown record, so a record decoded as some
    // known type fails the comparison visibly.
    const auto* unknown = dynamic_cast<const CUnknownRecord*>(record);
    // A stored unknown record holds its six-byte header followed by its body. A size of 7
    // therefore means a one-byte body, found at index 6.
    return unknown != nullptr && unknown->GetRecord().GetSize() == 7 ? unknown->GetRecord()[6] : -1;
}

class SRAMFileTest : public ::testing::Test
{
protected:
    // Every path lives in the fixture's temporary directory, so tests never see each other's
    // files.
    std::string Path(const std::string& name) const { return m_directory / name; }
    // Writes the image and returns the exact bytes on disk, so tests can compare whole images with
    // hand-built byte strings.
    std::string Write(CSRAMFile& image, const std::string& name = "image.srm")
    {
        image.WriteSRAMFile(Path(name).c_str());
        return testkit::ReadFileBytes(Path(name));
    }
    // Puts hand-made or damaged bytes on disk for the reader and returns the path.
    std::string WriteBytes(const std::string& bytes, const std::string& name = "input.srm")
    {
        testkit::WriteFileBytes(Path(name), bytes);
        return Path(name);
    }

    testkit::TemporaryDirectory m_directory{"sram-file"};
    // Collects the message texts the code under test reports. Tests read them back with Texts()
    // and reset them with Clear() between cases.
    testkit::ScriptedPrompter m_prompter;
};

TEST_F(SRAMFileTest, AnEmptyImage)
{
    CSRAMFile image;
    // A new image has the placeholder host name and big-endian order until a model or a read sets
    // them.
    EXPECT_EQ("[not configured]", std::string(image.GetHostName()));
    EXPECT_EQ(SRAM_BIG_ENDIAN, image.GetEndianness());
    EXPECT_EQ(SRAM_LITTLE_ENDIAN, CSRAMFile(SRAM_LITTLE_ENDIAN).GetEndianness());
    image.SetRouterModel(BigModel());
    // With no records, the output is the magic, the placeholder name with its NUL, and the end
    // marker.
    EXPECT_EQ(Hex(Magic(kBigMagic) + "[not configured]" + Bytes({0}) + kEndMarker), Hex(Write(image)));
}

TEST_F(SRAMFileTest, TheModelGivesSizesByteOrderAndMagic)
{
    CSRAMFile image;
    image.SetRouterModel(LittleModel());
    EXPECT_EQ(SRAM_LITTLE_ENDIAN, image.GetEndianness());
    EXPECT_EQ(4, image.GetSize(SRAM_UNSL));
    EXPECT_EQ(4, image.GetAlignment(SRAM_STRUCT));
    EXPECT_EQ(2, image.GetPacking());
    // GetMagicNumber renders the 32-bit value as signed decimal. For example, 0xFFFFFFFF shows as
    // -1 and 0x80000000 as -2147483648, while 0x7FFFFFFF stays positive.
    EXPECT_EQ(std::to_string(kLittleMagic), std::string(image.GetMagicNumber()));
    image.SetMagicNumber(0xFFFFFFFF);
    EXPECT_EQ("-1", std::string(image.GetMagicNumber()));
    image.SetMagicNumber(0x80000000);
    EXPECT_EQ("-2147483648", std::string(image.GetMagicNumber()));
    image.SetMagicNumber(0x7FFFFFFF);
    EXPECT_EQ("2147483647", std::string(image.GetMagicNumber()));
}

// Blocks ascending, record numbers ascending, instances ascending, equal
// instances in the order added.
TEST_F(SRAMFileTest, RecordsAreWrittenInKeyOrder)
{
    CSRAMFile image;
    image.SetRouterModel(BigModel());
    image.SetHostName("r");
    image.AddRecord(Marked(205, 3, 1));
    image.AddRecord(Marked(202, 1, 2));
    image.AddRecord(Marked(205, 1, 3));
    image.AddRecord(Marked(205, 1, 4, 3));
    image.AddRecord(Marked(205, 1, 5, 2));
    image.AddRecord(Marked(205, 1, 6));
    // A null record is ignored; the count below stays at 6.
    image.AddRecord(nullptr);
    std::string expected = Magic(kBigMagic) + Bytes({'r', 0});
    // Expected order of the three 205/1 records. Marks 3 and 6 both carry the default instance 1
    // and keep the order they were added. Mark 5 (instance 2) follows, then mark 4 (instance 3).
    // Block 202 comes first and record 205/3 comes last.
    for (auto [block, record, mark] :
         {std::tuple{202, 1, 2}, {205, 1, 3}, {205, 1, 6}, {205, 1, 5}, {205, 1, 4}, {205, 3, 1}})
        expected += RawRecord(static_cast<BYTE>(block), static_cast<BYTE>(record), Bytes({mark}));
    EXPECT_EQ(Hex(expected + kEndMarker), Hex(Write(image)));
    EXPECT_EQ(6u, image.GetRecordCount());
    // Counts records, not instance numbers. Four records share 205/1, but their numbers are 1, 1,
    // 2 and 3, because AddRecord does not renumber.
    EXPECT_EQ(4, image.GetInstanceCount(205, 1));
    EXPECT_EQ(0, image.GetInstanceCount(205, 2));
    EXPECT_EQ(0, image.GetInstanceCount(9, 1));
    // No record carries instance 4, although the count is 4.
    EXPECT_EQ(nullptr, image.FindRecord(205, 1, 4));
    EXPECT_EQ(nullptr, image.FindRecord(300, 1, 1));
    EXPECT_EQ(nullptr, image.FindRecord(205, 300, 1));
    // AddRecord ties the record to the image, which GetFile then returns.
    EXPECT_EQ(&image, image.FindRecord(205, 1, 1)->GetFile());
}

TEST_F(SRAMFileTest, RecordsOfOneKeyAreNumberedInFileOrder)
{
    CSRAMFile written;
    written.SetRouterModel(BigModel());
    written.AddRecord(Marked(203, 7, 10));
    written.AddRecord(Marked(203, 7, 11));
    Write(written);

    CSRAMFile image;
    // Reading numbers records of one key 1, 2 and so on in the order they appear in the file.
    EXPECT_EQ(SRAM_FILE_COMPLETE, image.ReadSRAMFile(Path("image.srm").c_str(), StandardModels()));
    ASSERT_EQ(2, image.GetInstanceCount(203, 7));
    EXPECT_EQ(10, MarkOf(image.FindRecord(203, 7, 1)));
    EXPECT_EQ(11, MarkOf(image.FindRecord(203, 7, 2)));
    // The model is picked from the standard models by the image's magic number.
    EXPECT_EQ(BigModel(), image.GetRouterModel());

    // A second read adds the same records again, numbered after the first.
    EXPECT_EQ(SRAM_FILE_COMPLETE, image.ReadSRAMFile(Path("image.srm").c_str(), StandardModels()));
    ASSERT_EQ(4, image.GetInstanceCount(203, 7));
    EXPECT_EQ(10, MarkOf(image.FindRecord(203, 7, 3)));
    EXPECT_EQ(11, MarkOf(image.FindRecord(203, 7, 4)));
    EXPECT_TRUE(m_prompter.Texts().empty());
}

// Instance numbers are kept in 16 bits: more than 255 records of one key keep
// their order and their numbers.
TEST_F(SRAMFileTest, ManyRecordsOfOneKeyKeepTheirNumbers)
{
    CSRAMFile written;
    written.SetRouterModel(BigModel());
    for (int i = 0; i < 300; ++i)
        written.AddRecord(Marked(204, 1, static_cast<BYTE>(i)));
    Write(written);

    CSRAMFile image;
    ASSERT_EQ(SRAM_FILE_COMPLETE, image.ReadSRAMFile(Path("image.srm").c_str(), StandardModels()));
    ASSERT_EQ(300, image.GetInstanceCount(204, 1));
    // These indices straddle the 255/256 boundary of a byte. For example, i = 256 is instance 257
    // with mark 0.
    for (int i : {0, 254, 255, 256, 299})
    {
        const CSRAMRecord* record = image.FindRecord(204, 1, static_cast<WORD>(i + 1));
        ASSERT_NE(nullptr, record) << i;
        EXPECT_EQ(i + 1, record->GetInstanceNum());
        EXPECT_EQ(i & 0xFF, MarkOf(record));
    }
    // Rewriting what was read reproduces the file byte for byte.
    EXPECT_EQ(Hex(testkit::ReadFileBytes(Path("image.srm"))), Hex(Write(image, "again.srm")));
}

// A record read is decoded when it is first asked for, but always as the
// image it came from was laid out: changing the router model, reading another
// image into the same object or adding records first changes nothing.
TEST_F(SRAMFileTest, RecordsReadDecodeAsTheirImageWasLaidOut)
{
    CSRAMFile written;
    written.SetRouterModel(BigModel());
    for (DWORD value : {0x01020304u, 0x0A0B0C0Du})
    {
        auto* patch = new CPATCHRecord;
        patch->set_value(value);
        patch->set_name("big");
        written.AddRecord(patch);
    }
    Write(written, "big.srm");
    // The same two records are written again under a little-endian model, so the two files differ
    // only in layout and magic.
    written.SetRouterModel(LittleModel());
    Write(written, "little.srm");

    auto Value = [](const CSRAMFile& image, WORD instance)
    {
        // Block 2, record 30 is where a PATCH record is filed. Returns 0 when nothing of that type
        // is found there.
        const auto* patch = dynamic_cast<const CPATCHRecord*>(image.FindRecord(2, 30, instance));
        return patch != nullptr ? patch->get_value() : 0u;
    };

    CSRAMFile image;
    ASSERT_EQ(SRAM_FILE_COMPLETE, image.ReadSRAMFile(Path("big.srm").c_str(), StandardModels()));
    // Instance 1 is decoded before the model changes and instance 2 after. Both still decode as
    // big-endian.
    EXPECT_EQ(0x01020304u, Value(image, 1)); // one looked at before, one after
    image.SetRouterModel(LittleModel());
    EXPECT_EQ(0x0A0B0C0Du, Value(image, 2));

    CSRAMFile twice;
    ASSERT_EQ(SRAM_FILE_COMPLETE, twice.ReadSRAMFile(Path("big.srm").c_str(), StandardModels()));
    auto* added = new CPATCHRecord;
    added->set_value(7);
    // Given instance 2 by hand, so it shares a number with the second record read from big.srm.
    added->SetInstanceNum(2);
    twice.AddRecord(added);
    // After three records, the little image's records are numbered 4 and 5, and they are decoded
    // as little-endian.
    ASSERT_EQ(SRAM_FILE_COMPLETE, twice.ReadSRAMFile(Path("little.srm").c_str(), StandardModels()));
    ASSERT_EQ(5, twice.GetInstanceCount(2, 30));
    EXPECT_EQ(0x01020304u, Value(twice, 4));
    EXPECT_EQ(0x0A0B0C0Du, Value(twice, 5));
    // The most recent read decides the image's byte order.
    EXPECT_EQ(SRAM_LITTLE_ENDIAN, twice.GetEndianness());

    // Written and read again: the record added with instance 2 follows the
    // one read as 2, and every value is kept.
    Write(twice, "both.srm");
    CSRAMFile both;
    ASSERT_EQ(SRAM_FILE_COMPLETE, both.ReadSRAMFile(Path("both.srm").c_str(), StandardModels()));
    std::vector<DWORD> values;
    for (WORD instance = 1; instance <= both.GetInstanceCount(2, 30); ++instance)
        values.push_back(Value(both, instance));
    // Written in key order (instances 1, 2, 2, 4, 5, with the hand-added record after the read
    // instance 2), then renumbered 1 to 5 on reading.
    EXPECT_EQ((std::vector<DWORD>{0x01020304u, 0x0A0B0C0Du, 7u, 0x01020304u, 0x0A0B0C0Du}), values);
}

// Only the record bodies follow the model's byte order.
TEST_F(SRAMFileTest, LittleEndianImageKeepsMagicAndLengthsBigEndian)
{
    CSRAMFile image;
    image.SetRouterModel(LittleModel());
    // An empty host name is written as its NUL alone.
    image.SetHostName("");
    auto* maxp = new CMAXPRecord;
    maxp->set_maxp(0x1234);
    image.AddRecord(maxp);
    // The MAXP value 0x1234 appears as 34 12 in the body. The magic and RawRecord's header are
    // built exactly as for big images.
    EXPECT_EQ(Hex(Magic(kLittleMagic) + Bytes({0}) + RawRecord(2, 2, Bytes({0x34, 0x12})) + kEndMarker),
              Hex(Write(image)));
}

TEST_F(SRAMFileTest, HostNameIsCutTo79Characters)
{
    CSRAMFile image;
    image.SetRouterModel(BigModel());
    image.SetHostName(CString(std::string(100, 'h').c_str()));
    const std::string written = Write(image);
    // 100 characters become 79 plus a NUL, 80 bytes in all. Reading gives back the cut name.
    EXPECT_EQ(Magic(kBigMagic) + std::string(79, 'h') + Bytes({0}) + kEndMarker, written);

    CSRAMFile read;
    EXPECT_EQ(SRAM_FILE_COMPLETE, read.ReadSRAMFile(Path("image.srm").c_str(), StandardModels()));
    EXPECT_EQ(std::string(79, 'h'), std::string(read.GetHostName()));
}

TEST_F(SRAMFileTest, UnknownMagicNumberStopsSilently)
{
    const std::string path =
        WriteBytes(Magic(0x01020304) + Bytes({'x', 0}) + RawRecord(2, 2, Bytes({0, 1})) + kEndMarker);
    CSRAMFile image;
    // An unrecognised magic ends the read before the host name, with no records, no model and no
    // message, but the magic is kept.
    EXPECT_EQ(SRAM_FILE_UNKNOWN_MAGIC, image.ReadSRAMFile(path.c_str(), StandardModels()));
    EXPECT_EQ(0u, image.GetRecordCount());
    EXPECT_EQ(nullptr, image.GetRouterModel());
    EXPECT_EQ(std::to_string(0x01020304), std::string(image.GetMagicNumber()));
    EXPECT_EQ("[not configured]", std::string(image.GetHostName()));
    // With no model list at all, no magic can match, so the result is the same status.
    EXPECT_EQ(SRAM_FILE_UNKNOWN_MAGIC, image.ReadSRAMFile(path.c_str(), nullptr));
    EXPECT_TRUE(m_prompter.Texts().empty());

    // An image that held something keeps its records and host name, and
    // loses its router model.
    CSRAMFile held;
    held.SetRouterModel(BigModel());
    held.SetHostName("kept");
    held.AddRecord(Marked(203, 1, 5));
    // A failed read does not clear records or the host name that were already held, but it drops
    // the model.
    EXPECT_EQ(SRAM_FILE_UNKNOWN_MAGIC, held.ReadSRAMFile(path.c_str(), StandardModels()));
    EXPECT_EQ(1u, held.GetRecordCount());
    EXPECT_NE(nullptr, held.FindRecord(203, 1, 1));
    EXPECT_EQ("kept", std::string(held.GetHostName()));
    EXPECT_EQ(nullptr, held.GetRouterModel());
    EXPECT_EQ(std::to_string(0x01020304), std::string(held.GetMagicNumber()));
}

TEST_F(SRAMFileTest, AMissingFileStopsSilently)
{
    CSRAMFile image;
    EXPECT_EQ(SRAM_FILE_NOT_OPENED, image.ReadSRAMFile(Path("missing.srm").c_str(), StandardModels()));
    EXPECT_TRUE(m_prompter.Texts().empty());
}

// A file that ends before its end marker: the records read so far stay and
// the end of the file is reported.
TEST_F(SRAMFileTest, TruncatedFilesKeepWhatWasRead)
{
    const std::string start = Magic(kBigMagic) + Bytes({'r', 0});
    const std::string first = RawRecord(2, 2, Bytes({0, 7}));
    const std::string second = RawRecord(2, 3, Bytes({0, 9}));
    struct Case
    {
        const char* name;
        std::string bytes;
        std::size_t records;
    };
    // Each case cuts the file at one point. RawRecord's six-byte header plus a two-byte body makes
    // each record eight bytes. So substr(0, 3) stops mid-header, and substr(0, 7) stops one byte
    // short of the body's end. The count is the number of records wholly read before the cut.
    const Case cases[] = {
        {"inside the magic number", Magic(kBigMagic).substr(0, 3), 0},
        {"inside the host name", Magic(kBigMagic) + "rout", 0},
        {"after the host name", start, 0},
        {"inside a header", start + first + second.substr(0, 3), 1},
        {"inside a body", start + first + second.substr(0, 7), 1},
        {"without an end marker", start + first + second, 2},
        {"inside the end marker", start + first + kEndMarker.substr(0, 4), 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Messages from the previous case are cleared so each case sees exactly one.
        m_prompter.Clear();
        const std::string path = WriteBytes(c.bytes);
        CSRAMFile image;
        EXPECT_EQ(SRAM_FILE_TRUNCATED, image.ReadSRAMFile(path.c_str(), StandardModels()));
        EXPECT_EQ(c.records, image.GetRecordCount());
        // Every truncation point gives the same single end-of-file message.
        EXPECT_EQ(std::vector<std::string>{"Cannot Open File. The end of file was reached."},
                  m_prompter.Texts());
    }
}

// The end marker's header ends the walk; the two bytes after it are not read.
TEST_F(SRAMFileTest, TheWalkStopsAtTheEndMarkerHeader)
{
    // Only the marker's six-byte header follows the record; its two closing bytes are absent, yet
    // the read is complete.
    const std::string path = WriteBytes(Magic(kBigMagic) + Bytes({'r', 0}) + RawRecord(2, 2, Bytes({0, 7})) +
                                        Bytes({0, 0, 0xFF, 0xFF, 0, 0}));
    CSRAMFile image;
    EXPECT_EQ(SRAM_FILE_COMPLETE, image.ReadSRAMFile(path.c_str(), StandardModels()));
    EXPECT_EQ(1u, image.GetRecordCount());
    EXPECT_TRUE(m_prompter.Texts().empty());
}

// What follows the end marker's header beyond its two closing bytes is a
// sign of damage: counted for both walks, the walk itself unchanged.
TEST_F(SRAMFileTest, BytesAfterTheEndMarkerAreCounted)
{
    const std::string head = Magic(kBigMagic) + Bytes({'r', 0}) + RawRecord(2, 2, Bytes({0, 7}));
    const struct
    {
        const char* name;
        std::string tail;
        ULONGLONG trailing;
    } cases[] = {
        {"the marker's header alone", Bytes({0, 0, 0xFF, 0xFF, 0, 0}), 0},
        {"the whole marker", kEndMarker, 0},
        {"one byte more", kEndMarker + Bytes({0}), 1},
        {"a record after the marker", kEndMarker + RawRecord(2, 3, Bytes({0, 9})) + kEndMarker, 16},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = WriteBytes(head + c.tail);
        CSRAMFile image;
        EXPECT_EQ(SRAM_FILE_COMPLETE, image.ReadSRAMFile(path.c_str(), StandardModels()));
        EXPECT_EQ(1u, image.GetRecordCount());
        EXPECT_EQ(c.trailing, image.GetTrailingByteCount());
        CSRAMFile printer;
        CMemFile listing;
        // Printing walks the file the same way and keeps the same trailing count.
        EXPECT_EQ(SRAM_FILE_COMPLETE, printer.PrintSRAMFile(path.c_str(), StandardModels(), &listing));
        EXPECT_EQ(c.trailing, printer.GetTrailingByteCount());
    }
    EXPECT_TRUE(m_prompter.Texts().empty());
}

TEST_F(SRAMFileTest, AHostNameWithoutItsNulIsMalformed)
{
    // The name field is 80 bytes. If no NUL appears within them, the header is malformed, even
    // though a NUL follows at byte 81.
    const std::string path = WriteBytes(Magic(kBigMagic) + std::string(80, 'h') + Bytes({0}) + kEndMarker);
    CSRAMFile image;
    EXPECT_EQ(SRAM_FILE_MALFORMED, image.ReadSRAMFile(path.c_str(), StandardModels()));
    EXPECT_EQ(0u, image.GetRecordCount());
    EXPECT_EQ(
        std::vector<std::string>{
            "Cannot Open File. The host name of the configuration image is not terminated."},
        m_prompter.Texts());
}

TEST_F(SRAMFileTest, PrintingKeepsNoRecord)
{
    CSRAMFile written;
    written.SetRouterModel(BigModel());
    written.SetHostName("printer");
    auto* maxp = new CMAXPRecord;
    maxp->set_maxp(0x40);
    written.AddRecord(maxp);
    written.AddRecord(new CMRINGRecord);
    Write(written);

    CSRAMFile image;
    CMemFile output;
    EXPECT_EQ(SRAM_FILE_COMPLETE, image.PrintSRAMFile(Path("image.srm").c_str(), StandardModels(), &output));
    // Each record is listed as a heading line with block and type names and numbers, then its
    // fields, with MAXP shown as four hex digits. A blank line follows each record.
    EXPECT_EQ("\nMAXP Record: Block = SR_SYS(2), Type = SR_MAXP(2)\n"
              "Maximum number of packet buffers(maxp) = 0040\n\n"
              "\nMRING Record: Block = SR_SYS(2), Type = SR_MRING(39)\n\n",
              Contents(output));
    // Printing lists records without keeping them, but it still takes the host name and model from
    // the file.
    EXPECT_EQ(0u, image.GetRecordCount());
    EXPECT_EQ("printer", std::string(image.GetHostName()));
    EXPECT_EQ(BigModel(), image.GetRouterModel());
}

// A listing output that fails: the walk ends with the file error's message.
TEST_F(SRAMFileTest, AFailingListingOutputIsReported)
{
    class FullDisk : public CMemFile
    {
    public:
        // Every write to the listing throws a disk-full file exception.
        void Write(const void*, UINT) override { AfxThrowFileException(CFileException::diskFull); }
    };
    CSRAMFile written;
    written.SetRouterModel(BigModel());
    written.AddRecord(new CMRINGRecord);
    Write(written);

    CSRAMFile image;
    FullDisk output;
    EXPECT_EQ(SRAM_FILE_ERROR, image.PrintSRAMFile(Path("image.srm").c_str(), StandardModels(), &output));
    EXPECT_EQ(std::vector<std::string>{"Cannot Open File. The disk is full."}, m_prompter.Texts());
}

// The message of each file error cause; a cause outside the table adds no text.
TEST_F(SRAMFileTest, EachFileErrorCauseHasItsText)
{
    class FailingOutput : public CMemFile
    {
    public:
        explicit FailingOutput(int cause) : m_cause(cause) {}
        void Write(const void*, UINT) override { AfxThrowFileException(m_cause); }

    private:
        int m_cause;
    };
    CSRAMFile written;
    written.SetRouterModel(BigModel());
    written.AddRecord(new CMRINGRecord);
    auto* maxp = new CMAXPRecord;
    maxp->set_maxp(1);
    written.AddRecord(maxp);
    Write(written);

    struct Case
    {
        int cause;
        const char* text;
    };
    // File exception causes 1 to 14 each map to a sentence after the common prefix. Causes 0 and
    // 15 give the prefix alone.
    const Case cases[] = {
        {1, "An unspecified error occurred."},
        {2, "The file could not be located."},
        {3, "All or part of the path is invalid."},
        {4, "The permitted number of open files was exceeded."},
        {5, "The file could not be accessed."},
        {6, "There was an attempt to use an invalid file handle."},
        {7, "The current working directory cannot be removed."},
        {8, "There are no more directory entries."},
        {9, "There was an error trying to set the file pointer."},
        {10, "There was a hardware error."},
        {11, "SHARE.EXE was not loaded, or a shared region was locked."},
        {12, "There was an attempt to lock a region that was already locked."},
        {13, "The disk is full."},
        {14, "The end of file was reached."},
        {0, ""},
        {15, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cause);
        m_prompter.Clear();
        CSRAMFile image;
        FailingOutput output(c.cause);
        // Only the message is checked here, not the returned status.
        image.PrintSRAMFile(Path("image.srm").c_str(), StandardModels(), &output);
        EXPECT_EQ(std::vector<std::string>{std::string("Cannot Open File. ") + c.text}, m_prompter.Texts());
    }
}

// Memory exhausted while printing: the message, and the exception goes on to
// the caller.
TEST_F(SRAMFileTest, MemoryExhaustionIsReportedAndPassedOn)
{
    class NoMemory : public CMemFile
    {
    public:
        // A memory exception is reported without the "Cannot Open File." prefix and then rethrown,
        // unlike file errors.
        void Write(const void*, UINT) override { AfxThrowMemoryException(); }
    };
    CSRAMFile written;
    written.SetRouterModel(BigModel());
    written.AddRecord(new CMRINGRecord);
    Write(written);

    CSRAMFile image;
    NoMemory output;
    bool passedOn = false;
    try
    {
        image.PrintSRAMFile(Path("image.srm").c_str(), StandardModels(), &output);
    }
    catch (CMemoryException* e)
    {
        passedOn = true;
        // MFC exceptions are thrown as heap pointers and freed with Delete.
        e->Delete();
    }
    EXPECT_TRUE(passedOn);
    EXPECT_EQ(std::vector<std::string>{"Cannot get the sufficient memory to carry out the operation."},
              m_prompter.Texts());
}

// An image and a listing much longer than the pieces the file is read and
// the listing written in: every record is read, written again to the same
// bytes, and listed whole in file order.
TEST_F(SRAMFileTest, ALongImageIsReadWrittenAndListedWhole)
{
    // Each MAXP record is 8 bytes, so 20000 of them make about 160000 bytes. That passes the 128
    // KiB check below.
    constexpr int kCount = 20000;
    CSRAMFile written;
    written.SetRouterModel(BigModel());
    written.SetHostName("long");
    for (int i = 0; i < kCount; ++i)
    {
        auto* maxp = new CMAXPRecord;
        maxp->set_maxp(static_cast<WORD>(i));
        written.AddRecord(maxp);
    }
    const std::string bytes = Write(written);
    ASSERT_GT(bytes.size(), 128u * 1024);

    CSRAMFile image;
    ASSERT_EQ(SRAM_FILE_COMPLETE, image.ReadSRAMFile(Path("image.srm").c_str(), StandardModels()));
    EXPECT_EQ("long", std::string(image.GetHostName()));
    ASSERT_EQ(kCount, image.GetInstanceCount(2, 2));
    EXPECT_EQ(Hex(bytes), Hex(Write(image, "again.srm")));

    CMemFile expected;
    for (WORD instance = 1; instance <= kCount; ++instance)
        image.FindRecord(2, 2, instance)->PrintRecord(&expected);
    CSRAMFile printer;
    CMemFile listing;
    ASSERT_EQ(SRAM_FILE_COMPLETE,
              printer.PrintSRAMFile(Path("image.srm").c_str(), StandardModels(), &listing));
    EXPECT_GT(listing.GetLength(), 256u * 1024);
    EXPECT_EQ(Contents(expected), Contents(listing));
    EXPECT_TRUE(m_prompter.Texts().empty());
}

// A truncated image listed to an output that fails: the output's failure is
// what is reported, as it came first.
TEST_F(SRAMFileTest, AFailingListingOutputIsReportedBeforeATruncation)
{
    class FullDisk : public CMemFile
    {
    public:
        void Write(const void*, UINT) override { AfxThrowFileException(CFileException::diskFull); }
    };
    CSRAMFile written;
    written.SetRouterModel(BigModel());
    written.AddRecord(new CMRINGRecord);
    auto* maxp = new CMAXPRecord;
    maxp->set_maxp(1);
    written.AddRecord(maxp);
    const std::string bytes = Write(written);
    // Cutting the last 10 bytes removes the end marker and more, so the walk would end in a
    // truncation. The first listing write throws before the walk gets that far.
    const std::string path = WriteBytes(bytes.substr(0, bytes.size() - 10));

    CSRAMFile image;
    FullDisk output;
    EXPECT_EQ(SRAM_FILE_ERROR, image.PrintSRAMFile(path.c_str(), StandardModels(), &output));
    EXPECT_EQ(std::vector<std::string>{"Cannot Open File. The disk is full."}, m_prompter.Texts());
}

TEST_F(SRAMFileTest, WritingWithoutAModelIsRefused)
{
    CSRAMFile image;
    try
    {
        // Without a model there is no layout or magic, so the write throws CAppException and no
        // file is created.
        image.WriteSRAMFile(Path("image.srm").c_str());
        ADD_FAILURE() << "no exception";
    }
    catch (CAppException* e)
    {
        e->Delete();
    }
    EXPECT_FALSE(testkit::FileExists(Path("image.srm")));
}

// A write that fails leaves the previous image where it was.
TEST_F(SRAMFileTest, AFailedWriteKeepsThePreviousFile)
{
    const std::string previous = WriteBytes("previous image", "image.srm");
    CSRAMFile image;
    image.SetRouterModel(BigModel());
    // The body is 8750 eight-character fields, 70000 bytes in all, which makes the write throw
    // CAppException.
    image.AddRecord(new ProbeRecord(201, 1,
                                    [](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w)
                                    {
                                        CString text;
                                        for (int i = 0; i < 70000; i += 8)
                                            r.process_char(a, w, o, text, 8);
                                    }));
    try
    {
        image.WriteSRAMFile(previous.c_str());
        ADD_FAILURE() << "no exception";
    }
    catch (CAppException* e)
    {
        e->Delete();
    }
    // The failed write left the earlier file's contents untouched.
    EXPECT_EQ("previous image", testkit::ReadFileBytes(previous));

    try
    {
        // A path in a missing directory also throws, as some CException.
        image.WriteSRAMFile(Path("no/such/directory/image.srm").c_str());
        ADD_FAILURE() << "no exception";
    }
    catch (CException* e)
    {
        e->Delete();
    }
}

TEST_F(SRAMFileTest, WrittenImagesAreOwnerOnly)
{
    CSRAMFile image;
    image.SetRouterModel(BigModel());
    Write(image);
    // Written images can be read and written by their owner only.
    EXPECT_EQ(0600, testkit::FileMode(Path("image.srm")));
}

// Damaged images (every prefix of a fixture, and bytes overwritten at
// pseudo-random places) read and print without crashing or hanging.
TEST_F(SRAMFileTest, DamagedImagesAreReadSafely)
{
    const std::string fixture = testkit::ReadFileBytes(SourcePath("sram/tests/fixtures/system_little.srm"));
    std::vector<std::string> damaged;
    // Every third prefix length, from the empty file up to one byte short of the whole fixture.
    for (std::size_t length = 0; length < fixture.size(); length += 3)
        damaged.push_back(fixture.substr(0, length));
    unsigned seed = 12345;
    const auto next = [&seed]
    {
        // A linear congruential step. Only bits 16 to 30 are returned, giving values from 0 to
        // 32767.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int i = 0; i < 300; ++i)
    {
        std::string bytes = fixture;
        const int changes = 1 + static_cast<int>(next() % 4);
        for (int c = 0; c < changes; ++c)
            bytes[4 + next() % (bytes.size() - 4)] = static_cast<char>(next() & 0xFF);
        damaged.push_back(bytes);
    }
    for (const std::string& bytes : damaged)
    {
        const std::string path = WriteBytes(bytes);
        CSRAMFile image;
        const SRAM_FILE_STATUS read = image.ReadSRAMFile(path.c_str(), StandardModels());
        // Relies on the status values being declared in order from SRAM_FILE_COMPLETE to
        // SRAM_FILE_ERROR.
        EXPECT_GE(read, SRAM_FILE_COMPLETE);
        EXPECT_LE(read, SRAM_FILE_ERROR);
        CMemFile listing;
        CSRAMFile printer;
        printer.PrintSRAMFile(path.c_str(), StandardModels(), &listing);
        // Only images read completely are written back out.
        if (read == SRAM_FILE_COMPLETE)
            image.WriteSRAMFile(Path("rewritten.srm").c_str());
    }
}
} // namespace
