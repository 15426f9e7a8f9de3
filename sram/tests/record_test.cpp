// The record base (framing, length errors, listing output) and the record
// factory with its unknown records.
#include "sram/tests/sramtest.h"

#include <typeinfo>

using namespace sramtest;

namespace
{
class RecordTest : public ::testing::Test
{
protected:
    RecordTest() { m_image.SetRouterModel(BigModel()); }
    CSRAMFile m_image;
};

TEST_F(RecordTest, AnEmptyBodyEncodesAsTheHeaderAlone)
{
    CMRINGRecord record;
    record.SetFile(&m_image);
    EXPECT_EQ(Hex(Bytes({2, 39, 0xFF, 0xFF, 0, 0})), Hex(Encode(record)));
}

TEST_F(RecordTest, ABodyTooLongForItsLengthIsRefused)
{
    ProbeRecord record(201, 1,
                       [](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w)
                       {
                           CString text;
                           for (int i = 0; i < 70000; i += 8)
                               r.process_char(a, w, o, text, 8);
                       });
    record.SetFile(&m_image);
    CByteArray array;
    try
    {
        record.FormatRecord(array);
        ADD_FAILURE() << "no exception";
    }
    catch (CAppException* e)
    {
        EXPECT_NE(-1, e->m_strMessage.Find("longer than 65535 bytes"));
        e->Delete();
    }
}

// Field widths are the image's router model's: a record not added to an
// image, or added to one without a model, is refused rather than encoded with
// every integer at width 0.
TEST_F(RecordTest, ARecordOutsideAnImageWithAModelIsRefused)
{
    CSRAMFile withoutModel;
    for (CSRAMFile* image : {static_cast<CSRAMFile*>(nullptr), &withoutModel})
    {
        SCOPED_TRACE(image == nullptr ? "no image" : "image without a model");
        CBAUDRATERecord record;
        if (image != nullptr)
            record.SetFile(image);
        CByteArray array;
        try
        {
            record.FormatRecord(array);
            ADD_FAILURE() << "no exception";
        }
        catch (CAppException* e)
        {
            CCaughtException caught(e);
            EXPECT_EQ(
                "Record 2/40 cannot be written: it belongs to no configuration image with a router model.",
                std::string(e->m_strMessage));
        }
    }
}

TEST_F(RecordTest, ACountOfMoreThan255EntriesIsRefused)
{
    ProbeRecord record(201, 1);
    EXPECT_EQ(255, record.ByteCount(255));
    try
    {
        record.ByteCount(256);
        ADD_FAILURE() << "no exception";
    }
    catch (CAppException* e)
    {
        EXPECT_NE(-1, e->m_strMessage.Find("room for 255"));
        e->Delete();
    }
}

// A stored body longer than the field list: the listing starts with the
// error text and the raw bytes, ten to a line.
TEST_F(RecordTest, LengthErrorTextAndDump)
{
    RawBytes raw(RawRecord(2, 40, Bytes({0, 0, 0x25, 0x80, 0xAA, 0xBB})));
    std::unique_ptr<CSRAMRecord> record(CSRAMRecord::DecodeRecord(raw, &m_image));
    ASSERT_NE(nullptr, dynamic_cast<CBAUDRATERecord*>(record.get()));
    EXPECT_EQ(0x2580u, static_cast<CBAUDRATERecord*>(record.get())->get_raw_baud());

    const std::string error =
        "   Length Error reading Block 2/2 (Dec/Hex) Record 40/28 (Dec/Hex),\n"
        "** This record definition may have changed in Router Sources.  *******\n"
        "\n"
        "002/02  040/28  255/FF  255/FF  000/00  006/06  000/00  000/00  037/25  128/80  \n"
        "170/AA  187/BB  \n";
    EXPECT_EQ(error, std::string(record->GetLengthError()));
    const std::string listing = "\nBAUDRATE Record: Block = SR_SYS(2), Type = SR_BAUDRATE(40)\n"
                                "Console baudrate(raw_baud) = 00002580\n\n";
    EXPECT_EQ(error + listing, Listing(*record));
}

TEST_F(RecordTest, LengthErrorIsShownOncePerOutput)
{
    RawBytes raw(RawRecord(2, 2, Bytes({0x01})));
    std::unique_ptr<CSRAMRecord> record(CSRAMRecord::DecodeRecord(raw, &m_image));
    const std::string error = std::string(record->GetLengthError());
    ASSERT_FALSE(error.empty());

    CMemFile first;
    CMemFile second;
    record->PrintRecord(&first);
    record->PrintRecord(&second);
    record->PrintRecord(&second);
    const std::string listing = "\nMAXP Record: Block = SR_SYS(2), Type = SR_MAXP(2)\n"
                                "Maximum number of packet buffers(maxp) = 0100\n\n";
    EXPECT_EQ(error + listing, Contents(first));
    EXPECT_EQ(error + listing + listing, Contents(second));

    // A later mismatch replaces the text and shows it again in an output
    // that already had the earlier one.
    RawBytes longer(RawRecord(2, 2, Bytes({0x01, 0x02, 0x03})));
    record->ReadRecord(longer);
    const std::string replaced = std::string(record->GetLengthError());
    EXPECT_NE(error, replaced);
    EXPECT_NE(std::string::npos, replaced.find("003/03  \n"));
    record->PrintRecord(&second);
    const std::string again = "\nMAXP Record: Block = SR_SYS(2), Type = SR_MAXP(2)\n"
                              "Maximum number of packet buffers(maxp) = 0102\n\n";
    EXPECT_EQ(error + listing + listing + replaced + again, Contents(second));

    // A decode that fits leaves the pending text as it was.
    RawBytes exact(RawRecord(2, 2, Bytes({0x00, 0x07})));
    record->ReadRecord(exact);
    EXPECT_EQ(replaced, std::string(record->GetLengthError()));
}

// Bytes of a body of exactly ten bytes fill one dump line; the dump of a
// header and a longer body has a shorter last line.
TEST_F(RecordTest, LengthErrorDumpLines)
{
    struct Case
    {
        std::string body;
        std::string dump;
    };
    const Case cases[] = {
        {Bytes({}), "002/02  002/02  255/FF  255/FF  000/00  000/00  \n"},
        {Bytes({1, 2, 3, 4}),
         "002/02  002/02  255/FF  255/FF  000/00  004/04  001/01  002/02  003/03  004/04  \n"},
        {Bytes({1, 2, 3, 4, 5}),
         "002/02  002/02  255/FF  255/FF  000/00  005/05  001/01  002/02  003/03  004/04  \n"
         "005/05  \n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Hex(c.body));
        RawBytes raw(RawRecord(2, 2, c.body));
        std::unique_ptr<CSRAMRecord> record(CSRAMRecord::DecodeRecord(raw, &m_image));
        EXPECT_EQ("   Length Error reading Block 2/2 (Dec/Hex) Record 2/2 (Dec/Hex),\n"
                  "** This record definition may have changed in Router Sources.  *******\n"
                  "\n" +
                      c.dump,
                  std::string(record->GetLengthError()));
    }
}

TEST_F(RecordTest, AnExactBodyLeavesNoLengthError)
{
    RawBytes raw(RawRecord(2, 2, Bytes({0x01, 0x02})));
    std::unique_ptr<CSRAMRecord> record(CSRAMRecord::DecodeRecord(raw, &m_image));
    EXPECT_EQ("", std::string(record->GetLengthError()));
    EXPECT_EQ(0x0102, static_cast<CMAXPRecord*>(record.get())->get_maxp());
}

// What the factory makes of a raw record, by its key.
TEST_F(RecordTest, FactoryByKey)
{
    struct Case
    {
        int block;
        int record;
        std::string body;
        const char* kind;            // "end", "unknown" or the class's printed name
        const char* shows = nullptr; // a part of the listing that the body decodes to
    };
    const Case cases[] = {
        {0, 0, Bytes({1, 2, 3}), "end"}, // the end marker, whatever its length says
        {2, 1, Bytes({'r', '1', 0}), "HOST"},
        {12, 80, std::string(60, '\0'), "VRTBLK"},
        {200, 1, Bytes({1, 2, 3}), "unknown"},
        {0, 1, Bytes({}), "unknown"},   // block 0 but not the end marker
        {2, 48, Bytes({1}), "unknown"}, // a block with records, a record no class claims
        {14, 4, Bytes({3, 1, 2, 3, 4, 5, 0x00, 0xA1}), "SNMPHEADER", "(version) = 03\n"},
        {14, 4, Bytes({3, 1, 2, 3, 4, 5, 0x00, 0xA1}), "SNMPHEADER", "(trapUdpPort) = 00A1\n"},
        {255, 255, Bytes({}), "unknown"},
        {0, 255, Bytes({0xAB}), "unknown"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.block) + "/" + std::to_string(c.record));
        RawBytes raw(RawRecord(static_cast<BYTE>(c.block), static_cast<BYTE>(c.record), c.body));
        std::unique_ptr<CSRAMRecord> record(CSRAMRecord::DecodeRecord(raw, &m_image));
        ASSERT_NE(nullptr, record);
        EXPECT_EQ(c.block, record->GetBlockNum());
        EXPECT_EQ(c.record, record->GetRecordNum());
        EXPECT_EQ(&m_image, record->GetFile());
        const std::string kind = c.kind;
        if (kind == "end")
            EXPECT_EQ(typeid(CSRAMRecord), typeid(*record));
        else if (kind == "unknown")
        {
            auto* unknown = dynamic_cast<CUnknownRecord*>(record.get());
            ASSERT_NE(nullptr, unknown);
            EXPECT_EQ(Hex(ToString(raw)), Hex(ToString(unknown->GetRecord())));
            EXPECT_EQ("", Listing(*record));
            EXPECT_EQ(Hex(ToString(raw)), Hex(Encode(*record)));
        }
        else
        {
            EXPECT_NE(std::string::npos, Listing(*record).find("\n" + kind + " Record: "));
            EXPECT_EQ("", std::string(record->GetLengthError()));
            if (c.shows != nullptr)
            {
                EXPECT_NE(std::string::npos, Listing(*record).find(c.shows)) << Listing(*record);
            }
        }
        EXPECT_EQ(RUNTIME_CLASS(CSRAMRecord), record->GetRuntimeClass());
    }
}

TEST_F(RecordTest, UnknownRecordIsWrittenBackByteForByte)
{
    // Even a header whose bytes 2 and 3 are not FF FF stays as read.
    const std::string bytes = Bytes({200, 1, 0x12, 0x34, 0, 3, 7, 8, 9});
    RawBytes raw(bytes);
    m_image.AddRecord(CSRAMRecord::DecodeRecord(raw, &m_image));
    ASSERT_NE(nullptr, m_image.FindRecord(200, 1, 1));

    const testkit::TemporaryDirectory directory("sram-unknown");
    const std::string path = directory / "image.srm";
    m_image.SetHostName("h");
    m_image.WriteSRAMFile(path.c_str());
    const std::string written = testkit::ReadFileBytes(path);
    EXPECT_EQ(Hex(Bytes({0x57, 0x44, 0, 1, 'h', 0}) + bytes + Bytes({0, 0, 0xFF, 0xFF, 0, 0, 0, 0})),
              Hex(written));
}

TEST(RecordFactory, KeysAreUniqueAndEachClassReportsItsKey)
{
    const std::vector<WORD> keys = SRAMFactoryKeys();
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.end(), std::adjacent_find(keys.begin(), keys.end())) << "a key is listed twice";
    for (WORD key : keys)
    {
        const BYTE block = static_cast<BYTE>(key >> 8);
        const BYTE number = static_cast<BYTE>(key & 0xFF);
        SCOPED_TRACE(std::to_string(block) + "/" + std::to_string(number));
        std::unique_ptr<CSRAMRecord> record(CSRAMRecord::CreateRecord(block, number));
        ASSERT_NE(nullptr, record);
        EXPECT_EQ(block, record->GetBlockNum());
        EXPECT_EQ(number, record->GetRecordNum());
        EXPECT_EQ(1, record->GetInstanceNum());
        EXPECT_EQ(nullptr, dynamic_cast<CUnknownRecord*>(record.get()));
    }
    EXPECT_EQ(nullptr, CSRAMRecord::CreateRecord(200, 1));
}

// Every record class, with its defaults, decodes from its own encoding
// without a length error and encodes to the same bytes again, on both byte
// orders.
TEST(RecordFactory, DefaultRecordsRoundTrip)
{
    for (CRouterModel* model : {BigModel(), LittleModel()})
    {
        CSRAMFile image;
        image.SetRouterModel(model);
        for (WORD key : SRAMFactoryKeys())
        {
            SCOPED_TRACE(std::string(model->GetName()) + " " + std::to_string(key >> 8) + "/" +
                         std::to_string(key & 0xFF));
            std::unique_ptr<CSRAMRecord> record(CSRAMRecord::CreateRecord(key >> 8, key & 0xFF));
            record->SetFile(&image);
            CByteArray raw;
            record->FormatRecord(raw);
            std::unique_ptr<CSRAMRecord> decoded(CSRAMRecord::DecodeRecord(raw, &image));
            EXPECT_EQ(typeid(*record), typeid(*decoded));
            EXPECT_EQ("", std::string(decoded->GetLengthError()));
            EXPECT_EQ(Hex(ToString(raw)), Hex(Encode(*decoded)));
            EXPECT_EQ(Listing(*record), Listing(*decoded));
        }
    }
}
} // namespace
