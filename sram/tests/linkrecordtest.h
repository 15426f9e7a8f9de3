// Helpers of the bridging, WAN option, X.25 and budget record tests: one
// fixture image per group of records, written, read and written again on
// both byte orders, its listing against a reviewed golden file, and single
// records encoded and decoded against an image of either model.
#pragma once

#include "sram/tests/sramtest.h"

#include <functional>
#include <memory>
#include <string>

namespace linktest
{
using namespace sramtest;

struct ModelCase
{
    const char* suffix;
    CRouterModel* (*model)();
    friend void PrintTo(const ModelCase& c, std::ostream* out) { *out << c.suffix; }
};

inline const ModelCase kBigModel{"big", &BigModel};
inline const ModelCase kLittleModel{"little", &LittleModel};

inline std::string ModelName(const ::testing::TestParamInfo<ModelCase>& info)
{
    return info.param.suffix;
}

// The image fill builds for the model is written and compared with the
// fixture "fixtures/<stem>_<model>.srm"; the fixture is read into read (it
// must hold records records), written again byte for byte, and printed; the
// listing is compared with "golden/<stem>.txt", the same for both byte orders.
inline void CheckFixtureImage(const ModelCase& model, const std::string& stem,
                              const std::function<void(CSRAMFile&)>& fill, std::size_t records,
                              CSRAMFile& read)
{
    const testkit::TemporaryDirectory directory("sram-links");
    testkit::ScriptedPrompter prompter;
    const std::string fixtureName = "fixtures/" + stem + "_" + model.suffix + ".srm";

    const std::string written = directory / "written.srm";
    {
        CSRAMFile image;
        image.SetRouterModel(model.model());
        image.SetHostName("wendle-edge-7");
        fill(image);
        image.WriteSRAMFile(written.c_str());
    }
    ExpectMatchesFile(testkit::ReadFileBytes(written), fixtureName);

    const std::string fixture = SourcePath("sram/tests/" + fixtureName);
    ASSERT_EQ(SRAM_FILE_COMPLETE, read.ReadSRAMFile(fixture.c_str(), StandardModels()));
    EXPECT_EQ(records, read.GetRecordCount());
    const std::string again = directory / "again.srm";
    read.WriteSRAMFile(again.c_str());
    EXPECT_EQ(Hex(testkit::ReadFileBytes(fixture)), Hex(testkit::ReadFileBytes(again)));

    CSRAMFile printer;
    CMemFile listing;
    ASSERT_EQ(SRAM_FILE_COMPLETE, printer.PrintSRAMFile(fixture.c_str(), StandardModels(), &listing));
    ExpectMatchesFile(Contents(listing), "golden/" + stem + ".txt");
    EXPECT_TRUE(prompter.Texts().empty());
}

// Single records against an image of one model.
class LinkRecordTest : public ::testing::Test
{
protected:
    explicit LinkRecordTest(CRouterModel* model = BigModel()) { m_image.SetRouterModel(model); }

    // The record's body as written for the image's model.
    std::string Body(CSRAMRecord& record)
    {
        record.SetFile(&m_image);
        return Encode(record).substr(6);
    }

    // A raw record decoded by the factory against the image.
    std::unique_ptr<CSRAMRecord> Decode(BYTE block, BYTE record, const std::string& body)
    {
        RawBytes raw(RawRecord(block, record, body));
        return std::unique_ptr<CSRAMRecord>(CSRAMRecord::DecodeRecord(raw, &m_image));
    }
    template <class Record> std::unique_ptr<Record> DecodeAs(const std::string& body)
    {
        std::unique_ptr<CSRAMRecord> decoded = Decode(Record::BlockNumber, Record::RecordNumber, body);
        return std::unique_ptr<Record>(dynamic_cast<Record*>(decoded.release()));
    }

    // The record encoded and decoded again into a new object of its class.
    template <class Record> std::unique_ptr<Record> RoundTrip(Record& record)
    {
        auto decoded = DecodeAs<Record>(Body(record));
        EXPECT_EQ("", std::string(decoded->GetLengthError()));
        return decoded;
    }

    CSRAMFile m_image;
};

} // namespace linktest
