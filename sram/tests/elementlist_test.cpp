// The building blocks of hand-written records: a declared fixed part, element
// lists read to the end of the body or of a fixed count, indexed accessors.
#include "sram/tests/sramtest.h"

using namespace sramtest;

namespace
{
// The entry's byte layout on the big model is port, one pad byte, flags and the label. The active
// flag is bit 0 of flags: flags 0001 lists TRUE and 8000 lists FALSE. The label takes exactly 4
// bytes, so "wxyz!" is cut to "wxyz" and "ab" is filled with zero bytes.
#define TEST_ENTRY(X)                                                                                        \
    X(FIELD, port, unsb, 1, BYTE, UINT8, "Port")                                                             \
    X(FIELD, flags, unss, 1, WORD, UINT16, "Flags")                                                          \
    X(FLAG, flags, active, 0, "Active")                                                                      \
    X(FIELD, label, char, 4, CString, CString, "Label")
SRAM_ELEMENT(CTestEntry, TEST_ENTRY);

// On the big model the PAD adds no byte after the two-byte owner. In kTwoEntries the first port
// sits at body offset 2.
#define TEST_FIXED(X)                                                                                        \
    X(FIELD, owner, unss, 1, WORD, UINT16, "Owner")                                                          \
    X(PAD)

// A fixed part and a list that runs to the end of the body.
class CTestListRecord : public CSRAMRecord
{
public:
    // Key 210/1 is also what Decode reads through BlockNumber and RecordNumber to build the raw
    // header.
    SRAM_RECORD_NUMBERS(CTestListRecord, 210, 1)
    SRAM_FIELD_MEMBERS(TEST_FIXED)
    SRAM_ELEMENT_ACCESSORS(CTestEntry, m_entries, TEST_ENTRY)
    WORD GetEntryCount() const { return m_entries.GetCount(); }

    void ProcessRecord(CByteArray& array, UINT& offset, BOOL write) override
    {
        // Only a read of an empty body stops here. It keeps owner at its default and the list
        // empty, with no length error. A write always emits the owner.
        if (!write && offset >= GetRecordEnd(array))
            return;
        // The fixed part must come first, because the list then consumes everything from the
        // current offset to the end of the body.
        SRAM_PROCESS_FIELDS(TEST_FIXED, *this, array, offset, write);
        ProcessElementList(m_entries, array, offset, write,
                           [&](CTestEntry& entry)
                           { SRAM_PROCESS_FIELDS(TEST_ENTRY, entry, array, offset, write); });
    }
    // The header has the "Block = SYMBOL(n), Record = SYMBOL(n)" form. That form is what the
    // completeness test's SymbolPairs parses out of the factory's records.
    void PrintRecord(CFile* file) override
    {
        PrintHeaderLine(file, "\nTEST Block = SR_TEST(%d), Record = SR_LIST(%d)\n", BlockNumber,
                        RecordNumber);
        SRAM_PRINT_FIELDS(TEST_FIXED, *this, file);
        // Each entry's fields are followed by one more newline, which gives the blank line between
        // entries in the expected listing.
        for (WORD i = 0; i < m_entries.GetCount(); ++i)
        {
            SRAM_PRINT_FIELDS(TEST_ENTRY, m_entries.Get(i), file);
            WriteCString("\n", file);
        }
    }

private:
    CSRAMElementList<CTestEntry> m_entries;
};

// Exactly three entries, value-first accessors.
class CTestCountRecord : public CSRAMRecord
{
public:
    SRAM_RECORD_NUMBERS(CTestCountRecord, 210, 2)
    SRAM_ELEMENT_ACCESSORS_VALUE_FIRST(m_entries, TEST_ENTRY)
    WORD GetEntryCount() const { return m_entries.GetCount(); }

    void ProcessRecord(CByteArray& array, UINT& offset, BOOL write) override
    {
        // The list processor takes no array or offset, so only the lambda's captures move through
        // the bytes. A write emits 3 entries even when the list holds fewer, padding with zeroed
        // entries without storing them. A read makes exactly 3.
        ProcessElementCount(m_entries, 3, write,
                            [&](CTestEntry& entry)
                            { SRAM_PROCESS_FIELDS(TEST_ENTRY, entry, array, offset, write); });
    }

private:
    CSRAMElementList<CTestEntry> m_entries;
};

#define TEST_NUMBER(X) X(FIELD, number, unss, 1, WORD, UINT16, "Number")
SRAM_ELEMENT(CTestNumber, TEST_NUMBER);

// A list of elements that a model may make zero bytes wide.
class CTestNumbersRecord : public CSRAMRecord
{
public:
    SRAM_RECORD_NUMBERS(CTestNumbersRecord, 210, 3)
    WORD GetCount() const { return m_numbers.GetCount(); }
    // There is no early-return guard. A body that never advances the offset is ended by the list
    // reader's own check, shown in ElementListGuard.
    void ProcessRecord(CByteArray& array, UINT& offset, BOOL write) override
    {
        ProcessElementList(m_numbers, array, offset, write,
                           [&](CTestNumber& number)
                           { SRAM_PROCESS_FIELDS(TEST_NUMBER, number, array, offset, write); });
    }

private:
    CSRAMElementList<CTestNumber> m_numbers;
};

class ElementListTest : public ::testing::Test
{
protected:
    // Field widths and alignment come from the image's model, so every record here must be given
    // m_image with SetFile before it encodes or decodes.
    ElementListTest() { m_image.SetRouterModel(BigModel()); }

    // The body is wrapped in a raw record header for the record's own key and read through
    // ReadRecord. So the test runs through the same length check as the image reader.
    template <class Record> std::unique_ptr<Record> Decode(const std::string& body)
    {
        auto record = std::make_unique<Record>();
        record->SetFile(&m_image);
        RawBytes raw(RawRecord(Record::BlockNumber, Record::RecordNumber, body));
        record->ReadRecord(raw);
        return record;
    }

    CSRAMFile m_image;
};

// owner, then per entry: port, a pad byte, flags, the 4-byte label.
const std::string kTwoEntries = Bytes({0, 5, 7, 0, 0, 1, 'a', 'b', 0, 0, 9, 0, 0x80, 0, 'w', 'x', 'y', 'z'});

TEST_F(ElementListTest, EntriesAreWrittenAfterTheFixedPart)
{
    CTestListRecord record;
    record.SetFile(&m_image);
    record.set_owner(5);
    record.set_port(0, 7);
    record.set_active(0, 1);
    record.set_label(0, "ab");
    record.set_port(1, 9);
    record.set_flags(1, 0x8000);
    record.set_label(1, "wxyz!");
    // Encode's first 6 bytes are the record header. Only the body is compared.
    EXPECT_EQ(Hex(kTwoEntries), Hex(Encode(record).substr(6)));
}

TEST_F(ElementListTest, EntriesAreReadToTheEndOfTheBody)
{
    auto record = Decode<CTestListRecord>(kTwoEntries);
    EXPECT_EQ("", std::string(record->GetLengthError()));
    ASSERT_EQ(2, record->GetEntryCount());
    EXPECT_EQ(5, record->get_owner());
    EXPECT_EQ(7, record->get_port(0));
    EXPECT_EQ(1, record->get_active(0));
    EXPECT_EQ("ab", std::string(record->get_label(0)));
    EXPECT_EQ(0x8000, record->get_flags(1));
    EXPECT_EQ(0, record->get_active(1));
    EXPECT_EQ("wxyz", std::string(record->get_label(1)));
    EXPECT_EQ("\nTEST Block = SR_TEST(210), Record = SR_LIST(1)\n"
              "Owner(owner) = 0005\n"
              "Port(port) = 07\nFlags(flags) = 0001\n      Active (active) = TRUE\nLabel(label) = ab\n\n"
              "Port(port) = 09\nFlags(flags) = 8000\n      Active (active) = FALSE\nLabel(label) = wxyz\n\n",
              Listing(*record));

    // An empty body: no fixed part, no entry.
    auto empty = Decode<CTestListRecord>("");
    EXPECT_EQ(0, empty->GetEntryCount());
    EXPECT_EQ("", std::string(empty->GetLengthError()));

    // A body that ends inside an entry still makes it, and reports the length.
    auto cut = Decode<CTestListRecord>(kTwoEntries.substr(0, 12));
    // Twelve bytes hold the owner (2), the first entry (8) and just 2 bytes of the second. The
    // partial entry still counts, and the shortfall becomes a length error.
    EXPECT_EQ(2, cut->GetEntryCount());
    EXPECT_NE("", std::string(cut->GetLengthError()));
}

TEST_F(ElementListTest, SettersGrowTheListWithZeroedEntries)
{
    CTestListRecord record;
    // Setting index 2 of an empty list grows it to 3 entries. Indexes 0 and 1 become zeroed
    // entries.
    record.set_label(2, "c");
    ASSERT_EQ(3, record.GetEntryCount());
    EXPECT_EQ(0, record.get_port(0));
    EXPECT_EQ("", std::string(record.get_label(1)));
    EXPECT_EQ("c", std::string(record.get_label(2)));
    // Beyond the list the getters give a zeroed entry's values.
    EXPECT_EQ(0, record.get_port(9));
    EXPECT_EQ(0, record.get_active(9));
    EXPECT_EQ(3, record.GetEntryCount());
}

TEST_F(ElementListTest, AFixedCountIsWrittenWithZeroedEntries)
{
    CTestCountRecord record;
    record.SetFile(&m_image);
    // The value-first accessors take the value before the index. This call sets port 7 on entry 0.
    record.set_port(7, 0);
    record.set_active(1, 0);
    const std::string zeroed = Bytes({0, 0, 0, 0, 0, 0, 0, 0});
    // One stored entry plus two zeroed 8-byte entries make 24 body bytes.
    EXPECT_EQ(Hex(Bytes({7, 0, 0, 1, 0, 0, 0, 0}) + zeroed + zeroed), Hex(Encode(record).substr(6)));
    EXPECT_EQ(1, record.GetEntryCount());

    auto read = Decode<CTestCountRecord>(Bytes({7, 0, 0, 1, 0, 0, 0, 0}) + zeroed + zeroed);
    EXPECT_EQ(3, read->GetEntryCount());
    EXPECT_EQ("", std::string(read->GetLengthError()));
}

// A model that makes the elements zero bytes wide cannot make the reader
// loop: it stops when an element consumes nothing.
TEST(ElementListGuard, ZeroWidthElementsEndTheList)
{
    ModelSpec model = ByteModel("ZERO", 301, false);
    // The model is changed only for the unss type, so that a CTestNumber consumes no byte.
    model.With(SRAM_UNSS, 0, 1);
    auto models = LoadModels({model});
    CSRAMFile image;
    image.SetRouterModel(models->GetRouterDefinitionFromMagic(301));
    CTestNumbersRecord record;
    record.SetFile(&image);
    RawBytes raw(RawRecord(210, 3, Bytes({1, 2, 3, 4})));
    record.ReadRecord(raw);
    // The reader makes one entry, sees the offset has not moved, and stops. The 4 unread bytes
    // then give the length error.
    EXPECT_EQ(1, record.GetCount());
    EXPECT_NE("", std::string(record.GetLengthError()));
}
} // namespace
