// The image record set as a whole: every key of the factory has its own
// class that round-trips and prints; the kitchen-sink sample image (data/)
// holds a record of every class, reads and writes back byte for byte and
// lists as its reviewed golden file; the reader's fuzz seeds run as a
// regression test.
#include "sram/fuzz/read_image_fuzz.h"
#include "sram/tests/sramtest.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <typeinfo>

using namespace sramtest;

namespace
{
// Record classes per block.
const std::map<BYTE, std::size_t> kClassesPerBlock = {
    {2, 47}, {3, 33},  {4, 6},   {5, 50}, {6, 18},  {7, 6},  {8, 26},  {9, 22}, {10, 18},
    {11, 2}, {12, 28}, {13, 27}, {14, 7}, {15, 45}, {46, 4}, {47, 14}, {52, 4},
};
constexpr std::size_t kRecordClasses = 357;

// The shipped sample image, its model and its listing.
const char* const kSampleImage = "data/sample.srm";
const char* const kSampleListing = "data/kitchensink/sample.txt";
// Wendle 6800 of the shipped routers.ini: big-endian, 32-bit words aligned to
// 4, structures to 4.
constexpr DWORD kSampleMagic = 3611625088u;
// Wendle 4700: the little-endian model the fuzz seeds are also written for.
constexpr DWORD kLittleSampleMagic = 1464140912u;

BYTE BlockOf(WORD key)
{
    return static_cast<BYTE>(key >> 8);
}
BYTE RecordOf(WORD key)
{
    return static_cast<BYTE>(key & 0xFF);
}

bool Updating()
{
    const char* update = std::getenv("SRAM_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

CModelList& ShippedModels()
{
    static CModelList models(CString(SourcePath("data/routers.ini").c_str()));
    return models;
}

// A copy of a record of one image, made by encoding and decoding it with that
// image's model; the copy keeps the instance number and belongs to no image.
CSRAMRecord* CopyRecord(CSRAMRecord& record, CSRAMFile& image)
{
    CByteArray raw;
    record.SetFile(&image);
    record.FormatRecord(raw);
    CSRAMRecord* copy = CSRAMRecord::DecodeRecord(raw, &image);
    copy->SetInstanceNum(record.GetInstanceNum());
    return copy;
}

std::string ListingOf(const std::string& path, CModelList& models)
{
    CSRAMFile printer;
    CMemFile listing;
    EXPECT_EQ(SRAM_FILE_COMPLETE, printer.PrintSRAMFile(path.c_str(), &models, &listing));
    return Contents(listing);
}

// ---- Every key has its class ----

TEST(RecordSet, EveryKeyHasItsOwnClass)
{
    const std::vector<WORD> keys = SRAMFactoryKeys();
    EXPECT_EQ(kRecordClasses, keys.size());
    EXPECT_EQ(keys.size(), std::set<WORD>(keys.begin(), keys.end()).size()) << "a key is listed twice";

    std::map<BYTE, std::size_t> perBlock;
    std::set<std::string> classes;
    for (WORD key : keys)
    {
        SCOPED_TRACE(std::to_string(BlockOf(key)) + "/" + std::to_string(RecordOf(key)));
        std::unique_ptr<CSRAMRecord> record(CSRAMRecord::CreateRecord(BlockOf(key), RecordOf(key)));
        ASSERT_NE(nullptr, record);
        EXPECT_EQ(BlockOf(key), record->GetBlockNum());
        EXPECT_EQ(RecordOf(key), record->GetRecordNum());
        ++perBlock[BlockOf(key)];
        classes.insert(typeid(*record).name());
    }
    EXPECT_EQ(kClassesPerBlock, perBlock);
    EXPECT_EQ(keys.size(), classes.size()) << "two keys share a class";
}

// The "SYMBOL(number)" pairs that follow the "=" signs of a header line (a
// blank may stand before the parenthesis).
std::vector<std::pair<std::string, int>> SymbolPairs(const std::string& header)
{
    std::vector<std::pair<std::string, int>> pairs;
    for (std::size_t at = header.find('='); at != std::string::npos; at = header.find('=', at + 1))
    {
        const std::size_t start = header.find_first_not_of(' ', at + 1);
        std::size_t end = start;
        while (end < header.size() &&
               (std::isalnum(static_cast<unsigned char>(header[end])) || header[end] == '_'))
            ++end;
        const std::size_t open = end < header.size() && header[end] == ' ' ? end + 1 : end;
        const std::size_t close = header.find(')', open);
        if (end == start || open >= header.size() || header[open] != '(' || close == std::string::npos ||
            close == open + 1)
            continue;
        const std::string digits = header.substr(open + 1, close - open - 1);
        if (digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        pairs.emplace_back(header.substr(start, end - start), std::stoi(digits));
    }
    return pairs;
}

// The printout header names each record's block and record by their symbols
// (SR_...) with the numbers the factory's table holds: a symbol stands for
// one number only (one block number per block symbol, one key per record
// symbol). Records without a listing have no header.
TEST(RecordSet, HeaderSymbolsAgreeWithTheTable)
{
    std::map<std::string, int> blockOfSymbol;
    std::map<std::string, WORD> keyOfSymbol;
    for (WORD key : SRAMFactoryKeys())
    {
        SCOPED_TRACE(std::to_string(BlockOf(key)) + "/" + std::to_string(RecordOf(key)));
        std::unique_ptr<CSRAMRecord> record(CSRAMRecord::CreateRecord(BlockOf(key), RecordOf(key)));
        ASSERT_NE(nullptr, record);
        const std::string listing = Listing(*record);
        if (listing.find_first_not_of('\n') == std::string::npos)
            continue; // a record without a listing
        const std::string header = listing.substr(0, listing.find('\n', listing.find_first_not_of('\n')));
        const std::vector<std::pair<std::string, int>> pairs = SymbolPairs(header);
        ASSERT_EQ(2u, pairs.size()) << header;
        EXPECT_EQ(BlockOf(key), pairs[0].second) << header;
        EXPECT_EQ(RecordOf(key), pairs[1].second) << header;

        const auto [block, newBlock] = blockOfSymbol.emplace(pairs[0].first, pairs[0].second);
        EXPECT_EQ(block->second, pairs[0].second) << pairs[0].first << " names two blocks";
        const auto [other, newRecord] = keyOfSymbol.emplace(pairs[1].first, key);
        EXPECT_TRUE(newRecord) << pairs[1].first << " also names " << int(BlockOf(other->second)) << "/"
                               << int(RecordOf(other->second));
    }
}

class DefaultRecordsTest : public ::testing::TestWithParam<bool>
{
protected:
    testkit::TemporaryDirectory m_directory{"sram-defaults"};
    testkit::ScriptedPrompter m_prompter;
};

INSTANTIATE_TEST_SUITE_P(ByteOrders, DefaultRecordsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "Little" : "Big"; });

// A default record of every class, in one image: written, read back (each
// key's record of its own class, without a length error, listing as the
// original), and written again byte for byte.
TEST_P(DefaultRecordsTest, RoundTripThroughAnImage)
{
    const std::vector<WORD> keys = SRAMFactoryKeys();
    const std::string written = m_directory / "defaults.srm";
    std::map<WORD, std::string> listings;
    {
        CSRAMFile image;
        image.SetRouterModel(GetParam() ? LittleModel() : BigModel());
        for (WORD key : keys)
        {
            CSRAMRecord* record = CSRAMRecord::CreateRecord(BlockOf(key), RecordOf(key));
            ASSERT_NE(nullptr, record);
            listings[key] = Listing(*record);
            image.AddRecord(record);
        }
        image.WriteSRAMFile(written.c_str());
    }

    CSRAMFile read;
    ASSERT_EQ(SRAM_FILE_COMPLETE, read.ReadSRAMFile(written.c_str(), StandardModels()));
    EXPECT_EQ(keys.size(), read.GetRecordCount());
    for (WORD key : keys)
    {
        SCOPED_TRACE(std::to_string(BlockOf(key)) + "/" + std::to_string(RecordOf(key)));
        CSRAMRecord* record = read.FindRecord(BlockOf(key), RecordOf(key), 1);
        ASSERT_NE(nullptr, record);
        std::unique_ptr<CSRAMRecord> fresh(CSRAMRecord::CreateRecord(BlockOf(key), RecordOf(key)));
        EXPECT_EQ(typeid(*fresh), typeid(*record));
        EXPECT_EQ("", std::string(record->GetLengthError()));
        EXPECT_EQ(listings[key], Listing(*record));
    }
    const std::string again = m_directory / "again.srm";
    read.WriteSRAMFile(again.c_str());
    EXPECT_EQ(Hex(testkit::ReadFileBytes(written)), Hex(testkit::ReadFileBytes(again)));
    EXPECT_EQ(std::string::npos, ListingOf(written, *StandardModels()).find("Length Error"));
    EXPECT_TRUE(m_prompter.Texts().empty());
}

// ---- The kitchen-sink sample image ----

// The fixture images of the record tests (big-endian model), in path order.
std::vector<std::string> FixtureImages()
{
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SourcePath("sram/tests")))
        if (entry.is_regular_file() && entry.path().extension() == ".srm")
            paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The sample image: for every key, the records of the first fixture image
// that holds it (all its instances, values as the record tests set them), a
// default record where no fixture holds the key.
void FillKitchenSink(CSRAMFile& sink)
{
    std::vector<std::unique_ptr<CSRAMFile>> sources;
    for (const std::string& path : FixtureImages())
    {
        auto source = std::make_unique<CSRAMFile>();
        if (source->ReadSRAMFile(path.c_str(), StandardModels()) == SRAM_FILE_COMPLETE &&
            source->GetMagicNumberValue() == kBigMagic)
            sources.push_back(std::move(source));
    }
    for (WORD key : SRAMFactoryKeys())
    {
        bool taken = false;
        for (const auto& source : sources)
        {
            const WORD count = source->GetInstanceCount(BlockOf(key), RecordOf(key));
            for (WORD instance = 1; instance <= count; ++instance)
            {
                CSRAMRecord* record = source->FindRecord(BlockOf(key), RecordOf(key), instance);
                if (record == nullptr || !std::string(record->GetLengthError()).empty())
                    continue;
                sink.AddRecord(CopyRecord(*record, *source));
                taken = true;
            }
            if (taken)
                break;
        }
        if (!taken)
            sink.AddRecord(CSRAMRecord::CreateRecord(BlockOf(key), RecordOf(key)));
    }
}

// Seeds of the fuzz target: the sample's records block by block on the big-
// and the little-endian model, and damaged images.
void WriteFuzzSeeds(const std::string& sample)
{
    const std::filesystem::path seeds = SourcePath("sram/fuzz/seeds");
    std::filesystem::remove_all(seeds);
    std::filesystem::create_directories(seeds);
    CSRAMFile read;
    ASSERT_EQ(SRAM_FILE_COMPLETE, read.ReadSRAMFile(sample.c_str(), &ShippedModels()));
    std::set<BYTE> blocks;
    for (WORD key : SRAMFactoryKeys())
        blocks.insert(BlockOf(key));
    for (DWORD magic : {kSampleMagic, kLittleSampleMagic})
        for (BYTE block : blocks)
        {
            CSRAMFile image;
            image.SetRouterModel(ShippedModels().GetRouterDefinitionFromMagic(magic));
            image.SetHostName("seed");
            for (WORD key : SRAMFactoryKeys())
                if (BlockOf(key) == block)
                    for (WORD instance = 1; instance <= read.GetInstanceCount(block, RecordOf(key));
                         ++instance)
                        image.AddRecord(CopyRecord(*read.FindRecord(block, RecordOf(key), instance), read));
            image.WriteSRAMFile((seeds / ((magic == kSampleMagic ? "big-block" : "little-block") +
                                          std::to_string(block) + ".srm"))
                                    .c_str());
        }

    // Damaged images, from a small valid one: magic, "seed", one VKHA record
    // (area 5) and the end marker.
    const std::string magic = Bytes({0xD7, 0x45, 0x06, 0x80});
    const std::string head = magic + "seed" + Bytes({0});
    const std::string vkha = RawRecord(8, 11, Bytes({0, 5}));
    const std::string end = Bytes({0, 0, 0xFF, 0xFF, 0, 0, 0, 0});
    const std::pair<const char*, std::string> damaged[] = {
        {"damaged-empty", ""},
        {"damaged-magic-only", magic},
        {"damaged-unknown-magic", Bytes({1, 2, 3, 4}) + "seed" + Bytes({0}) + end},
        {"damaged-host-name-unterminated", magic + std::string(100, 'h')},
        {"damaged-cut-in-header", head + vkha.substr(0, 3)},
        {"damaged-cut-in-body", head + vkha.substr(0, 7)},
        {"damaged-no-end-marker", head + vkha},
        {"damaged-long-length", head + Bytes({8, 11, 0xFF, 0xFF, 0xFF, 0xFF, 0, 5}) + end},
        {"damaged-unknown-key", head + RawRecord(200, 1, "xyz") + vkha + end},
        {"damaged-body-too-long", head + RawRecord(8, 11, Bytes({0, 5, 0, 0})) + end},
        {"damaged-vkcacr-cut-entry",
         head + RawRecord(8, 21, Bytes({0, 1, 0, 9, 1, 1, 0x14, 0x2A, 0xFF})) + end},
        {"damaged-end-marker-only", magic + Bytes({0}) + end},
    };
    for (const auto& [name, bytes] : damaged)
        testkit::WriteFileBytes((seeds / (std::string(name) + ".srm")).string(), bytes);
}

TEST(KitchenSink, HoldsEveryClassAndRoundTrips)
{
    testkit::TemporaryDirectory directory("sram-kitchen-sink");
    testkit::ScriptedPrompter prompter;
    CRouterModel* model = ShippedModels().GetRouterDefinitionFromMagic(kSampleMagic);
    ASSERT_NE(nullptr, model);

    // Built from the record tests' fixtures, it is the shipped sample.
    const std::string written = directory / "written.srm";
    {
        CSRAMFile image;
        image.SetRouterModel(model);
        image.SetHostName("wendle-sample");
        FillKitchenSink(image);
        for (WORD key : SRAMFactoryKeys())
            EXPECT_LT(0, image.GetInstanceCount(BlockOf(key), RecordOf(key)))
                << int(BlockOf(key)) << "/" << int(RecordOf(key));
        image.WriteSRAMFile(written.c_str());
    }
    ExpectMatchesFile(testkit::ReadFileBytes(written), std::string("../../") + kSampleImage);

    // Read back: every key, no length error; written again byte for byte.
    const std::string sample = SourcePath(kSampleImage);
    CSRAMFile read;
    ASSERT_EQ(SRAM_FILE_COMPLETE, read.ReadSRAMFile(sample.c_str(), &ShippedModels()));
    EXPECT_EQ("wendle-sample", std::string(read.GetHostName()));
    for (WORD key : SRAMFactoryKeys())
    {
        const WORD count = read.GetInstanceCount(BlockOf(key), RecordOf(key));
        EXPECT_LT(0, count) << int(BlockOf(key)) << "/" << int(RecordOf(key));
        for (WORD instance = 1; instance <= count; ++instance)
            EXPECT_EQ("",
                      std::string(read.FindRecord(BlockOf(key), RecordOf(key), instance)->GetLengthError()));
    }
    const std::string again = directory / "again.srm";
    read.WriteSRAMFile(again.c_str());
    EXPECT_EQ(Hex(testkit::ReadFileBytes(sample)), Hex(testkit::ReadFileBytes(again)));

    const std::string listing = ListingOf(sample, ShippedModels());
    EXPECT_EQ(std::string::npos, listing.find("Length Error"));
    ExpectMatchesFile(listing, kSampleListing);
    EXPECT_TRUE(prompter.Texts().empty());

    if (Updating())
        WriteFuzzSeeds(sample);
}

// ---- The reader's fuzz seeds ----

TEST(FuzzSeeds, EverySeedReadsListsAndWritesBack)
{
    const std::filesystem::path directory = SRAM_FUZZ_SEEDS;
    ASSERT_TRUE(std::filesystem::is_directory(directory)) << directory;
    testkit::ScriptedPrompter prompter;
    std::vector<std::filesystem::path> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        if (entry.is_regular_file())
            seeds.push_back(entry.path());
    std::sort(seeds.begin(), seeds.end());
    for (const auto& seed : seeds)
    {
        SCOPED_TRACE(seed.filename().string());
        const std::string bytes = testkit::ReadFileBytes(seed.string());
        EXPECT_EQ("", CheckImageBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
    EXPECT_GE(seeds.size(), 40u);
    // The check answers its own message boxes.
    EXPECT_TRUE(prompter.Texts().empty());
}

} // namespace
